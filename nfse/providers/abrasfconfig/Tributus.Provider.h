#pragma once
// Tributus: ABRASF 2.04 under api:<op>Request, header and data in CDATA, the issuer's
// authorisation key in the address ("?tokenAuth="), percent-encoded (the frame masks it in every
// saved copy and error text); the RPS, the batch and the cancellation signed, Ids named "id".

#include <memory>
#include <optional>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace tributus {
// The service's namespace (configuration); its SOAPActions are it and the operation's name.
inline constexpr const char* kServico = "https://www.tributosmunicipais.com.br/nfse/api/";
inline constexpr const char* kXmlDsig = "http://www.w3.org/2000/09/xmldsig#";
// The address with the key: any query the services table wrote is replaced by
// "?tokenAuth=" and the trimmed key, percent-encoded.
std::string UrlComChave(const std::string& AURL, const std::string& AChave);
}  // namespace tributus

class TRAZeROVaZWebserviceTributus204 : public configurados::TCliente<> {
 public:
  using TCliente::TCliente;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
};

class TRAVeZAZaProviderTributus204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Tributus204, TNFSeR_Tributus204,
                             TRAZeROVaZWebserviceTributus204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
};

void RegistrarProvedorTributus();
