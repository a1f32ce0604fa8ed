#pragma once
// What SigISSWeb's layout shares with CTAConsult's (namespace sigissweb): the cancellation
// request ("cancelamentoNfseLote") and its reading, the server's message list, the body of the
// one "wsn:executar" operation and the taxation codes "1" to "9".

#include <string>

#include "dfe/xml/ZUZaXmlBase.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "platform/DateTime.h"

namespace sigissweb {

inline constexpr const char* kNameSpaceCancelamento = "http://ws.sigissweb.com.br/cancelamento";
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
// The row of the one operation of the service: "wsn:executar", declaring its prefix, holding
// arg0 (the header) and arg1 (the message), both escaped.
extern const TOperacaoSoap kExecutar;
// Its body; without ADeclarar the wsn prefix is not declared on it.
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
