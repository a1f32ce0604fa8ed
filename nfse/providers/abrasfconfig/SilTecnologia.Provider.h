#pragma once
// SilTecnologia: the message in CDATA inside one part "xml" of operations in the ABRASF 2
// service namespace, an empty SOAPAction, the reply in "return". Layout 1.00 (no client
// certificate, the batch signed) and 2.03 (batch, queries, cancellation and the single RPS
// signed); a 2.03 emission answered with plain text in "return" is an error with that text.

#include <optional>
#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceSilTecnologia
    : public configurados::TCliente<TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAZeROVaZWebserviceSilTecnologia203
    : public configurados::TCliente<TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml,
                                    TPassoLimpeza::EspacosEntreTags> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderSilTecnologia
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_SilTecnologia, TNFSeR_SilTecnologia,
                             TRAZeROVaZWebserviceSilTecnologia> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  // Its cancellation is read from "return" alone: the reply document inside it is analysed.
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

class TRAVeZAZaProviderSilTecnologia203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SilTecnologia203,
                             TNFSeR_SilTecnologia203, TRAZeROVaZWebserviceSilTecnologia203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  // Its signed queries are off ABRASF's package (which has no signature there): the rest is
  // validated.
  void ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
};

namespace siltecnologia {
// The text of the first element named "return" (any case) of a reply that is no ABRASF
// reply; none when there is no such element or it holds markup.
std::optional<std::string> TextoDoReturn(const std::string& ARetorno);
// The one element inside a "return" document element; the text as it is otherwise.
std::string SemReturn(const std::string& ARetorno);
}  // namespace siltecnologia

void RegistrarProvedoresSilTecnologia();
