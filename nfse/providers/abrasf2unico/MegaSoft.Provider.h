#pragma once
// MegaSoft: the 2.x writer in its layout 1.00, only the single note and the query by RPS (every
// other service stopped by its "***" schemas), header and data escaped under ws:<op>Request.
// Its query by RPS goes with the RPS number alone.

#include <span>
#include <string>

#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

namespace megasoft {
// The message namespace (configuration).
inline constexpr const char* kNameSpace = "http://megasoftarrecadanet.com.br/xsd/nfse_v01.xsd";
}  // namespace megasoft

class TRAZeROVaZWebserviceMegaSoft200
    : public abrasf2unico::TCliente<TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
                                    TPassoLimpeza::QuebrasDeLinha,
                                    TPassoLimpeza::EspacosEntreTags> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderMegaSoft200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_MegaSoft200, TNFSeR_MegaSoft200,
                             TRAZeROVaZWebserviceMegaSoft200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                        TNFSeParamsResponse& P) override;
};

void RegistrarProvedorMegaSoft();
