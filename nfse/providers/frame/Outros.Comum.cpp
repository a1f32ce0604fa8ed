/*
 * Sends an operation whose SOAP header may come from the provider, and offers text helpers for
 * replies and namespace declarations. Chamar asks the virtual Corpo and CabecalhoSoap for the two
 * parts, picks the matching Executar overload and reduces an empty result to an empty string. The
 * constant request table is handed out as a span, and its rows reach Chamar through the table
 * lookup of the client that returns it.
 */
#include "nfse/providers/frame/Outros.Comum.h"

#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/ZUZaUtil.h"

namespace abrasf2outros {

std::string TCliente::Chamar(const TOperacaoSoap& AOp, const std::string& ACab,
                             const std::string& AMSG) {
  FPMsgOrig = AMSG;
  // Corpo runs before CabecalhoSoap, an order that matters to a provider whose overrides share
  // state.
  const std::string corpo = Corpo(AOp, ACab, AMSG);
  const std::string cabecalho = CabecalhoSoap();
  std::string r;
  // The provider's own header takes precedence: when it is not empty, ACab is not sent as SOAP
  // header even if the row asks for it.
  if (!cabecalho.empty())
    r = Executar(AOp.SoapAction, corpo, cabecalho, AOp.Caminho, AOp.NameSpaces);
  else if (AOp.CabecalhoNoHeaderSoap)
    r = Executar(AOp.SoapAction, corpo, ACab, AOp.Caminho, AOp.NameSpaces);
  else
    r = Executar(AOp.SoapAction, corpo, AOp.Caminho, AOp.NameSpaces);
  return ResultadoVazio(r) ? std::string() : r;
}

std::optional<std::string> PrimeiroTexto(const std::string& AXml, const std::string& ANome) {
  TZUZaXmlDocument d;
  try {
    d.LoadFromXml(AXml);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!d.Root()) return std::nullopt;
  // An explicit stack replaces recursion, so the depth of the document does not consume call
  // stack.
  std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
  while (!pilha.empty()) {
    const TZUZaXmlNode* n = pilha.back();
    pilha.pop_back();
    // The root itself is a candidate too, and a match ends the search even when its text is empty.
    if (TextoIgualSemCaixa(n->LocalName(), ANome)) return n->Content();
    // Children are pushed last to first, so the first one is popped next and the walk keeps
    // document order.
    for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
  }
  return std::nullopt;
}

std::string SemCopiasDaDeclaracao(const std::string& ATexto) {
  const size_t ini = ATexto.find("<?");
  if (ini == std::string::npos) return ATexto;
  const size_t fim = ATexto.find("?>", ini);
  if (fim == std::string::npos) return ATexto;
  // Only exact copies of the first declaration go: a second one that differs, say in its encoding,
  // stays in the text.
  return SubstituirTexto(ATexto, ATexto.substr(ini, fim + 2 - ini), "");
}

namespace {

using enum TMetodo;

// Fields not written keep the defaults of TOperacaoTabela, which give separate header and data
// parts, both escaped. The nfse prefix in each Elemento is bound by the declaration in NameSpaces,
// so the two must change together.
const TLinhaOperacao kRequestAbrasf[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const TLinhaOperacao> LinhasRequestAbrasf() { return kRequestAbrasf; }

std::string DeclaracaoPadrao(const std::string& ANameSpace, bool AEspaco) {
  // The namespace is escaped because it lands inside a quoted attribute, where a raw ampersand or
  // quote would break the start tag.
  return std::string(AEspaco ? " " : "") + "xmlns=\"" + EscaparXml(ANameSpace) + "\"";
}

}  // namespace abrasf2outros
