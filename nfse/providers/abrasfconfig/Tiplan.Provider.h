#pragma once
// Tiplan: ABRASF 1 under <op>Request in its service namespace with the message escaped in
// inputXML; ABRASF 2.03 under nfse:<op>Request with header and message escaped, ABRASF's
// service namespace with a trailing "/" and SOAPActions with a single one.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace tiplan {
// The 1.x services' namespace, on the provider's domain (configuration).
inline constexpr const char* kServico = "http://www.nfse.tiplan.com.br/";
}  // namespace tiplan

class TRAZeROVaZWebserviceTiplan : public configurados::TCliente<TPassoLimpeza::DesfazerEscape> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAZeROVaZWebserviceTiplan203
    : public configurados::TCliente<TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderTiplan : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Tiplan,
                                                       TNFSeR_Tiplan, TRAZeROVaZWebserviceTiplan> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderTiplan203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Tiplan203, TNFSeR_Tiplan203,
                             TRAZeROVaZWebserviceTiplan203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  // ABRASF's package takes one RPS per GerarNfse, this service up to three.
  void ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
};

void RegistrarProvedoresTiplan();
