#pragma once
// TRAVeZAZaProviderSigISSWeb: SigISSWeb's REST service. A JSON login ("rest/login") gives a
// bearer token, held per component (proprio::TTokenAcesso) and sent as the "Authorization" header
// of the emission ("rest/nfes", one flat RPS in ISO-8859-1) and of the cancellation
// ("rest/nfes/cancela", or the cancellation address of the services table with the note's
// number, series and reason percent-encoded into it; "cancelamentoNfseLote" inside
// "wsn:executar"), each call on its own path, method and content type. A path goes under a base
// address ending in "/", else under the root of the address's host. Only a login the service
// accepted sets the token; without one nothing else is sent ("X121"). A reply that is not XML
// becomes one server message; an empty one is "X201" and one that does not parse "X999", neither a
// success, nor is a reply without the service's result.
//
// The cancellation request and its reading, the message list and the taxation codes, which
// CTAConsult shares, are in the own-layout base (proprio/SigISSWeb.Comum.h).

#include <memory>
#include <string>

#include "nfse/core/TRAZeROVaZWebservice.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/Proprio.Rest.h"
#include "nfse/providers/proprio/SigISSWeb.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TRAZeROVaZWebserviceSigISSWeb : public proprio::TClienteRest {
 public:
  TRAZeROVaZWebserviceSigISSWeb(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                                const std::string& AMethod, const std::string& AMimeType,
                                std::string AToken)
      : TClienteRest(AOwner, AMetodo, AURL, AMethod, AMimeType), FToken(std::move(AToken)) {}
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string GerarToken(const std::string& ACab, const std::string& AMSG) override;

  // The token goes in the "Authorization" header (all but the login).
  bool AjustaSetHeader = false;

 protected:
  void IncluirCabecalhosHttp(THeaderList& AHeaders) override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;

 private:
  std::string FToken;
};

class TRAVeZAZaProviderSigISSWeb
    : public sigissweb::TComCodigosTributacao<TRAVeZAZaProviderProprio> {
 public:
  using TComCodigosTributacao::TComCodigosTributacao;
  void DefinirConfiguracao() override;
  // The content of the "notafiscal" element.
  std::string AjustarTagRps(const std::string& AXml) override {
    return sigissweb::ConteudoDoElemento(AXml, "notafiscal");
  }
  // The token in force (empty until a login gave one).
  std::string Token() const { return FToken.Valor(); }

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) override;

 private:
  // Path, method and content type of the request being built.
  void Endereco(const std::string& APath, const std::string& AMethod, const std::string& AMime);
  std::string FpPath, FpMethod, FpMimeType;
  std::string FpUrl;  // a whole address of the request being built, over the path
  proprio::TTokenAcesso FToken;
};

// Registers proSigISSWeb (every version) with the provider manager.
void RegistrarProvedorSigISSWeb();
