#pragma once
// Fisco: SOAP 1.2 (the action in the content type), the ABRASF 2.03 message as CDATA in
// "nfse:xml"; the ABRASF namespace declarations the schema validation needs leave the request
// after it.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "nfse/providers/abrasf2descricao/Descricao.GravarXml.h"
#include "nfse/providers/abrasf2descricao/Descricao.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace fisco {
// The address of the ABRASF services on the provider's host: their namespace and action stem.
inline constexpr const char* kServico =
    "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx";
}  // namespace fisco

class TRAZeROVaZWebserviceFisco203 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap12> {
 public:
  TRAZeROVaZWebserviceFisco203(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TRAZeROVaZWebserviceTabela(AOwner, AMetodo, AURL, "POST", "application/soap+xml") {}
  std::string SoapAction() const { return std::string(fisco::kServico) + "/"; }
  std::string NameSpace() const;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderFisco203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Fisco203, TNFSeR_Fisco203,
                             TRAZeROVaZWebserviceFisco203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  // Validated with the ABRASF namespace, sent without its default declarations; a request that
  // failed validation is left as it is (it is not sent).
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

// Registers proFisco, every version.
void RegistrarProvedorFisco();
