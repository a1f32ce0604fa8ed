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
// CTAConsult shares the cancellation request and its reading, the message list and the
// taxation codes (namespace sigissweb).

#include <memory>
#include <string>

#include "nfse/core/TRAVeZAZaProviderProprio.h"
#include "nfse/core/TRAZeROVaZWebservice.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/Proprio.Rest.h"

namespace sigissweb {

inline constexpr const char* kNameSpaceCancelamento = "http://ws.sigissweb.com.br/cancelamento";
inline constexpr const char* kNameSpaceWS = "http://ws.sigissweb.com.br/";
inline constexpr const char* X119 = "Emitente.WSUser não informado.";
inline constexpr const char* X120 = "Emitente.WSSenha não informada.";
inline constexpr const char* X122 = "Data Emissão da NFSe não informada.";
inline constexpr const char* X213 = "Não foi retornado nenhum Token.";

// The reply's "erros"/"erro" list (code, description) into Erros; the lines added.
int ColetarErros(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R);
// The cancellation request ("cancelamentoNfseLote" in ANameSpace) into ArquivoEnvio, its values
// escaped; false, with the first missing input in Erros ("X108", "X118", "X122"), when none.
bool MontarCancelamento(TRAZeROVaZProvider& AProvider, TNFSeCancelaNFSeResponse& R,
                        const std::string& ANameSpace);
// The cancellation reply: "protocolo" and "codigoStatus", or the server's messages.
void AnalisarCancelamento(TNFSeCancelaNFSeResponse& R);
// The body of the one operation of the service: "wsn:executar" holding arg0 (the header) and
// arg1 (the message), both escaped; with ADeclarar the wsn prefix is declared on it.
std::string CorpoExecutar(const std::string& ACabecalho, const std::string& AMensagem,
                          bool ADeclarar);
// APath in place of the service of an address that names one ("…/rest/nfes"); under any other
// address.
std::string Resolver(const std::string& ABase, const std::string& APath);
// The taxation codes "1" to "9".
std::string TributacaoToStr(TTributacao t);
TTributacao StrToTributacao(bool& ok, const std::string& s);
std::string TributacaoDescricao(TTributacao t);
// "YYYY-MM-DDTHH:NN:SS".
std::string DataHora(const TDateTime& AData);
// The children of the document element of AXml when it is named ANome (letter case aside);
// otherwise AXml as it is.
std::string ConteudoDoElemento(const std::string& AXml, const std::string& ANome);

// A provider base with those taxation codes.
template <class TBase>
class TComCodigosTributacao : public TBase {
 public:
  using TBase::TBase;
  std::string TributacaoToStr(TTributacao t) override { return sigissweb::TributacaoToStr(t); }
  TTributacao StrToTributacao(bool& ok, const std::string& s) override {
    return sigissweb::StrToTributacao(ok, s);
  }
  std::string TributacaoDescricao(TTributacao t) override {
    return sigissweb::TributacaoDescricao(t);
  }
};

}  // namespace sigissweb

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
