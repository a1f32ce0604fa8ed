#pragma once
// What the providers with an XML layout of their own share (beside their provider base,
// TRAVeZAZaProviderProprio.h): reading a reply (children by local name, typed values), the analysis
// frame, the server's message lists, request elements and a client whose table rows also serve the
// session and token operations. The session around an emission is Proprio.Sessao.h. How to
// build a provider on it: nfse/providers/README.md.
//
// The analysis frame is the same for every service of every such provider: an empty reply is
// "X201" alone, a reply that does not parse (or whose reading raises) "X999" "Erro de Conexão:
// ...", and Sucesso is true only when no error was found and the reply holds the result the
// service exists for. A reply with no message and no result is a failure in the provider's own
// words (TFalta), never a silent success.

#include <optional>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace proprio {

// Children by local name and their typed values, as the ABRASF providers read them: the
// trimmed text (empty when missing); dates and values zero when missing or empty, a text that is
// no value of the type raises (the frame reports it as "X999").
using abrasf::Filho;
using abrasf::No;
using abrasf::Texto;
using abrasf::Valor;
inline TDateTime Data(No n, const std::string& nome,
                      TZUZaTipoCampo tipo = TZUZaTipoCampo::tcDatHor) {
  return abrasf::Data(n, nome, tipo);
}
std::vector<No> Filhos(No n, const std::string& nome);
// The first element named ANome (case and prefix ignored) of the tree, ANo included; none for
// a null node.
No Procurar(No ANo, const std::string& ANome);
// The children of an element as markup (its own tags and declarations dropped); empty for none.
std::string Interno(No ANo);

// The error a reply without messages gets when it lacks the service's result.
struct TFalta {
  std::string Codigo, Descricao;
};
// The usual ones.
inline const TFalta kSemProtocolo{"X212", nfse_erros::X212};
inline const TFalta kSemNota{"X203", nfse_erros::X203};
inline const TFalta kSemCancelamento{"X209", nfse_erros::X209};
inline const TFalta kSemSituacao{"X221", "Situação do lote não retornada."};

// The reply's XML parsed and handed to corpo(root), which reads it and returns whether the
// result is there. See above for the rest.
template <class F>
void Analisar(TNFSeWebserviceResponse& R, const TFalta& AFalta, F corpo) {
  abrasf::Analisar(R, [&](No raiz) {
    if (!corpo(raiz) && R.Erros.Count() == 0) R.Erros.Adicionar(AFalta.Codigo, AFalta.Descricao);
  });
}

// Where a reply's messages stand and what each one carries.
struct TListaMensagens {
  std::string Grupo;  // the list element among the node's children; absent: the node itself
  std::string Item;   // one message
  // Children of an item; an empty name is not read. Without a Descricao child (or with an
  // empty one) the description is the item's own text.
  std::string Codigo, Descricao, Correcao;
  bool Alertas = false;  // the lines go to Alertas instead of Erros
};
// One line per message of the list, in the reply's order; an item with neither code nor
// description is no message. The lines added.
int ColetarMensagens(No ANo, TNFSeWebserviceResponse& R, const TListaMensagens& L);

// "<nome>valor</nome>" with the value escaped: a value from outside never becomes markup.
std::string Tag(const std::string& ANome, const std::string& AValor);
// The digits of the issuer's CNPJ or CPF.
std::string CnpjEmitente(TRAZeROVaZProvider& AProvider);
// "<ANome>" + the content of the first element ANome of the text (the root included; letter
// case and prefix ignored; empty when there is none) + "</ANome>": an RPS as it goes into a
// batch, without the namespace and attributes of its own element. A text that does not parse
// raises.
std::string ElementoSemNamespace(const std::string& AXml, const std::string& ANome);
// A note query that logs in with a user and password: "X108" without its first number, else
// "X119" without Emitente.WSUser, else "X120" without Emitente.WSSenha (one line only); true
// when none is missing.
bool NumeroUsuarioESenha(TRAZeROVaZProvider& AProvider, TNFSeConsultaNFSeResponse& R);
// A cancellation with a reason: "X108" without the note number, else "X110" without the
// reason; true when neither is missing.
bool NumeroEMotivo(TNFSeCancelaNFSeResponse& R);

// The client of a table (TRAZeROVaZWebserviceTabela) whose rows also serve the login session
// and token operations (tmAbrirSessao, tmFecharSessao, tmGerarToken, tmTeste).
template <class TTransporte>
class TCliente : public TRAZeROVaZWebserviceTabela<TTransporte> {
 public:
  using TRAZeROVaZWebserviceTabela<TTransporte>::TRAZeROVaZWebserviceTabela;

#define PROPRIO_OPERACAO(Metodo, TM)                                                 \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override {    \
    if (auto op = this->Operacao(TMetodo::TM)) return this->Chamar(*op, ACab, AMSG); \
    return TTransporte::Metodo(ACab, AMSG);                                          \
  }
  PROPRIO_OPERACAO(AbrirSessao, tmAbrirSessao)
  PROPRIO_OPERACAO(FecharSessao, tmFecharSessao)
  PROPRIO_OPERACAO(GerarToken, tmGerarToken)
  PROPRIO_OPERACAO(TesteEnvio, tmTeste)
#undef PROPRIO_OPERACAO

 protected:
  // A SOAP fault is a fault also where the whole reply is the result (a row without a path).
  std::string ObterConteudoRetorno(const std::string& ARetorno,
                                   const std::vector<std::string>& ATag) override {
    std::string r = TRAZeROVaZWebserviceTabela<TTransporte>::ObterConteudoRetorno(ARetorno, ATag);
    if (!ATag.empty() || r.find('<') == std::string::npos) return r;
    TZUZaXmlDocument doc;
    try {
      doc.LoadFromXml(r);
    } catch (const std::exception&) {
      return r;  // what does not parse the analysis reports
    }
    this->VerificarFalhaSoap(doc);
    return r;
  }
};

}  // namespace proprio
