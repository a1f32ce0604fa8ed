#pragma once
// What the ABRASF 1.x and 2.x providers share to read replies and build messages: children by
// local name, tags, the namespace and prefix rule, and the analysis frame (X201 for an empty
// reply, X999 for anything that raises, Sucesso = no errors at the end).

#include <string>

#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TConfigGeral.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/core/TRAZeROVaZWebservice.h"

class TRAZeROVaZ;

namespace abrasf {

using No = const TZUZaXmlNode*;

inline No Filho(No n, const std::string& nome) {
  return n ? n->Childrens().FindAnyNs(nome) : nullptr;
}
std::string Texto(No n, const std::string& nome);
TDateTime Data(No n, const std::string& nome, TZUZaTipoCampo tipo);
TDecimal Valor(No n, const std::string& nome, TZUZaTipoCampo tipo = TZUZaTipoCampo::tcDe2);
int Inteiro(No n, const std::string& nome);
// A municipality code as an integer, 0 when it is not one.
int CodigoInteiro(const std::string& s);
// Every "&amp;" left in a text as "&" (names some servers escape twice).
std::string SemAmp(const std::string& s);
inline std::string Tag(const std::string& p, const std::string& nome, const std::string& conteudo) {
  return "<" + p + nome + ">" + conteudo + "</" + p + nome + ">";
}
std::string DataIso(TDateTime d);
// The competence of a note: a date of the layout, or a year and month ("2012-01", "2012/01"),
// as several municipal systems write it, which stands for the first day of that month. Zero
// when missing; the XML layer's error for any other text that is no date.
TDateTime Competencia(No n, const std::string& nome);
// A reader given a whole batch or reply where it expects one note: raises EZEVaVArException
// "O XML é um lote ou uma resposta (<raiz>) com N <ATipo>: esperava-se um só documento." when
// ARaiz holds elements named AElemento (InfNfse, InfRps, ...) below the place where the note was
// looked for. Nothing when it holds none.
void RecusarLote(No ARaiz, const std::string& AElemento, const std::string& ATipo);

// The prefixes and declarations of a message element E: P1 and its declaration from E's
// namespace and Prefixo; P2 (and a second declaration) for the RPS types when their namespace
// differs from ANameSpaceRps (E's own when empty). NameSpaceElemento is the first declaration.
struct TPrefixos {
  std::string P1, P2, NameSpace, NameSpaceElemento;
};
TPrefixos Prefixos(const TConfigMsgDados& m, const TDocElement& E,
                   const std::string& ANameSpaceRps = "");
// The parts a request builder hands its message writer: P1, P2 and the declaration of p, the
// envelope element's name and the content built so far.
TNFSeParamsResponse Parametros(const TPrefixos& p, const std::string& ATagEnvio = "",
                               const std::string& AXml = "");
// The parts of a batch request (ATagEnvio): the RPS list on one line as content, the batch
// element's declaration when the layout repeats it, its version and Id attributes.
TNFSeParamsResponse ParametrosLote(TRAZeROVaZProvider& AProvider, const TPrefixos& p,
                                   const std::string& ATagEnvio, const std::string& ALista,
                                   const std::string& ANumeroLote);
// LoteRps (in P1, with the attributes of ParametrosLote): the batch number, the issuer's
// identification as given, the number of RPS and the RPS list (in P2).
std::string GrupoLoteRps(const TNFSeParamsResponse& P, const std::string& ANumeroLote,
                         const std::string& AIdentificacao, int AQuantidade);
// The parts of a query by batch protocol (E's prefixes, envelope ATagEnvio); X101 and false
// without the protocol.
template <class TResposta>
bool ParametrosPorProtocolo(TResposta& R, const TConfigMsgDados& m, const TDocElement& E,
                            const std::string& ATagEnvio, TNFSeParamsResponse& P) {
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return false;
  }
  P = Parametros(Prefixos(m, E), ATagEnvio);
  return true;
}
// The parts of a cancellation (CancelarNFSe's prefixes, p, and the Id attribute); X108 without
// the note number, X109 without the cancellation code, and false.
bool ParametrosCancelamento(TRAZeROVaZProvider& AProvider, TNFSeCancelaNFSeResponse& R,
                            TPrefixos& p, TNFSeParamsResponse& P);
// When the provider asks for a reason: MotivoCancelamento (in APrefixo) into P.Motivo, X110 and
// false without one.
bool MotivoCancelamento(TRAZeROVaZProvider& AProvider, TNFSeCancelaNFSeResponse& R,
                        const std::string& APrefixo, TNFSeParamsResponse& P);
// The parts of a query by RPS; X102 and false without the RPS number.
bool ParametrosConsultaPorRps(TNFSeConsultaNFSeporRpsResponse& R, const TConfigMsgDados& m,
                              TNFSeParamsResponse& P);
// The request text: the envelope element (P1 + TagEnvio, with its declaration) around ACorpo.
inline std::string Envelope(const TNFSeParamsResponse& P, const std::string& ACorpo) {
  return "<" + P.Prefixo + P.TagEnvio + P.NameSpace + ">" + ACorpo + "</" + P.Prefixo + P.TagEnvio +
         ">";
}
// IdentificacaoRps (in P1) with the number, series and type (in P2) of a query by RPS.
std::string IdentificacaoRps(const TNFSeConsultaNFSeporRpsResponse& R,
                             const TNFSeParamsResponse& P);

// A query by RPS answered with the note of another RPS: "X203", so the answer is no success,
// and false: the caller loads no note. Called before the note is loaded, on a place of the RPS
// the reader may not load (the core compares the one it loads: CarregarXmlNfse). True when the
// RPS is the one asked for, or when either is empty.
bool ConferirRpsRetornado(TNFSeWebserviceResponse& R, const std::string& APedido,
                          const std::string& ARetornado);

// One server message M (Codigo, Mensagem, Correcao) into the reply: nothing without a text, an
// alert when its code holds "L000" (the batch was taken), an error otherwise.
void AdicionarMensagem(No M, TNFSeWebserviceResponse& R);

// The reply's XML parsed and handed to corpo (its root); see above.
template <class F>
void Analisar(TNFSeWebserviceResponse& R, F corpo) {
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
  } else {
    try {
      TZUZaXmlDocument doc;
      doc.LoadFromXml(PrepararXmlRetorno(R.ArquivoRetorno));
      corpo(doc.Root());
    } catch (const std::exception& e) {
      R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
  R.Sucesso = R.Erros.Count() == 0;
}

// Idles the component and raises EZEVaVArException "Serviço não implementado para este
// provedor." (the services a layout does not have).
[[noreturn]] void NaoOferecido(TRAZeROVaZ& AComponente);

// The note's RPS text for a batch: UTF-8 declared, on one line (the signing and saving are the
// provider's), then without declaration.
std::string RpsEmUmaLinha(const std::string& AXml);
std::string SemDeclaracao(const std::string& AXml);

}  // namespace abrasf
