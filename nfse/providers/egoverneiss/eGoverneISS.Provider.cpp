/*
 * Builds the requests for four SOAP operations and turns their replies into results, errors and
 * stored notes. Each request is composed as text in ArquivoEnvio. Each reply is handled by a
 * lambda given to proprio::Analisar, which first collects the messages and then answers whether a
 * result was there. FCodigoLote carries the lot code from an emission to the next lot query, so
 * these two steps depend on their order.
 */
#include "nfse/providers/egoverneiss/eGoverneISS.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace egoverneiss {
namespace {

using proprio::Filho;
using proprio::No;
using proprio::Texto;

// Every element named ANome under ANo, in document order.
void Todos(No ANo, const std::string& ANome, std::vector<No>& AAchados) {
  // Goes down depth first but not into a match, so an element of the same name inside another is
  // not listed twice over. A null node ends the loop at once and adds nothing.
  for (int i = 0; ANo && i < ANo->Childrens().Count(); ++i) {
    No f = &ANo->Childrens()[i];
    if (f->LocalName() == ANome)
      AAchados.push_back(f);
    else
      Todos(f, ANome, AAchados);
  }
}

}  // namespace
}  // namespace egoverneiss

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The envelope binds the service contract and the data contracts the message uses.
const TLinhaOperacao keGoverneISS[] = {
    {tmRecepcionar,
     {.Elemento = "tem:EmitirEmLote",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:request",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/INotaFiscalEletronicaServico/EmitirEmLote",
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\"",
                     "xmlns:eis=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Negocio.WebServices.Mensagem\"",
                     "xmlns:eis1=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Prestador\"",
                     "xmlns:eis2=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Contribuinte\""}}},
    {tmGerar,
     {.Elemento = "tem:Emitir",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:request",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/INotaFiscalEletronicaServico/Emitir",
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\"",
                     "xmlns:eis=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Negocio.WebServices.Mensagem\"",
                     "xmlns:eis1=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Prestador\"",
                     "xmlns:eis2=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Contribuinte\""}}},
    {tmConsultarLote,
     {.Elemento = "tem:ConsultarLote",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:request",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/INotaFiscalEletronicaServico/ConsultarLote",
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\"",
                     "xmlns:eis=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Negocio.WebServices.Mensagem\"",
                     "xmlns:eis1=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Prestador\"",
                     "xmlns:eis2=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Contribuinte\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tem:Cancelar",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:request",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/INotaFiscalEletronicaServico/Cancelar",
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\"",
                     "xmlns:eis=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Negocio.WebServices.Mensagem\"",
                     "xmlns:eis1=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Prestador\"",
                     "xmlns:eis2=\"http://schemas.datacontract.org/2004/07/"
                     "Eissnfe.Dominio.DataTransferObject.Contribuinte\""}}},
};

}  // namespace

// The span points at a static table, which lives as long as the program. It has one row each for
// sending a lot, sending one note, querying a lot and cancelling.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceeGoverneISS::Tabela() const {
  return keGoverneISS;
}

// The readers below look elements up by bare names such as CodigoLote, so the prefixes are taken
// off the reply first.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceeGoverneISS::PassosLimpeza() const {
  return {TPassoLimpeza::PrefixosNamespace};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProvidereGoverneISS::DefinirConfiguracao() {
  // The base class goes first, because the settings below replace its own.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso)};
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  // This mode decides more than the operation: MontarMensagemEmite and AnalisarRetornoEmite both
  // branch on it, for the wrapping of the notes and for the name of the result element.
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  DefinirNameSpaceUnico("");
  // Has to be the prefix that the table's envelope binds to the message namespace.
  ConfigMsgDados().Prefixo = "eis";
  // The messages are fragments whose prefixes are bound only on the envelope; the lot query, for
  // one, is two elements side by side with no common root.
  ConfigSchemas().Validar = false;
}

// Swaps the root, with its declarations, for a bare tag, since the envelope already declares the
// prefixes. MontarMensagemEmite replaces exactly this text, so the two must change together.
std::string TRAVeZAZaProvidereGoverneISS::AjustarTagRps(const std::string& AXml) {
  return "<eis:NotaFiscal>" + egoverneiss::ConteudoDaRaiz(AXml) + "</eis:NotaFiscal>";
}

// Read from the configuration at each call, so a changed key is used in the next request.
std::string TRAVeZAZaProvidereGoverneISS::ChaveAcesso() {
  return RAVeZAZa().Configuracoes().Geral().Emitente.WSChaveAcesso;
}

void TRAVeZAZaProvidereGoverneISS::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                       TNFSeParamsResponse& P) {
  // A note sent alone already has the right element, so it goes out as it is.
  if (R.ModoEnvio != TmodoEnvio::meLoteAssincrono) {
    R.ArquivoEnvio = P.Xml;
    return;
  }
  // the tags the adjustment wrote, not a text that looks like them
  std::string notas = SubstituirTexto(P.Xml, "<eis:NotaFiscal>", "<eis1:NotaFiscalLoteDTO>");
  // Just the outer pair of tags is renamed; the fields inside already carry eis1 or eis2.
  notas = SubstituirTexto(notas, "</eis:NotaFiscal>", "</eis1:NotaFiscalLoteDTO>");
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // The key and the contact address are stated once for the whole lot, ahead of the notes.
  R.ArquivoEnvio = "<eis:Notas>" + proprio::Tag("eis1:ChaveAutenticacao", e.WSChaveAcesso) +
                   proprio::Tag("eis1:EmailContato", e.DadosEmitente.Email) + "<eis1:Notas>" +
                   notas + "</eis1:Notas></eis:Notas>";
}

void TRAVeZAZaProvidereGoverneISS::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                           TNFSeWebserviceResponse& R,
                                                           const std::string&,
                                                           const std::string& AItem) {
  for (egoverneiss::No x : proprio::Filhos(ANode, AItem)) {
    const std::string mensagem = egoverneiss::Texto(x, "Mensagem");
    // Only an explicit "false" means success, so a result without the Erro element is an error.
    // Its text is MensagemErro, else Mensagem, else the fixed sentence, so an error never goes out
    // without words.
    if (egoverneiss::Texto(x, "Erro") != "false") {
      std::string d = egoverneiss::Texto(x, "MensagemErro");
      if (d.empty()) d = mensagem;
      if (d.empty()) d = "Ocorreu um erro, sem retorno do provedor";
      // The code stays empty because only texts are read from the reply.
      R.Erros.Adicionar("", d);
    } else if (!mensagem.empty()) {
      R.Alertas.Adicionar("", mensagem);
    }
  }
}

bool TRAVeZAZaProvidereGoverneISS::LerNotas(TNFSeWebserviceResponse& R,
                                            const TZUZaXmlNode* AResultado,
                                            const std::string& AItem) {
  std::vector<egoverneiss::No> notas;
  // Searches at any depth below the result, so elements that wrap the notes do not matter.
  egoverneiss::Todos(AResultado, AItem, notas);
  TNotasFiscais& lista = RAVeZAZa().NotasFiscais();
  // the reply names no RPS: the note of a batch of one receives the one note, else a new note
  const bool uma = notas.size() == 1 && lista.Count() == 1;
  for (egoverneiss::No x : notas) {
    const std::string erro = egoverneiss::Texto(x, "MensagemErro");
    if (!erro.empty()) R.Erros.Adicionar("", erro);
    // Every note found gets a summary, even a failed one. R itself has room for one number, code
    // and link, so with several notes it ends up with those of the last.
    TNFSeResumoCollectionItem& s = R.Resumos.New();
    s.NumeroNota = R.NumeroNota = egoverneiss::Texto(x, "Numero");
    s.CodigoVerificacao = R.CodigoVerificacao = egoverneiss::Texto(x, "Autenticador");
    s.Link = R.Link = SubstituirTexto(egoverneiss::Texto(x, "Link"), "&amp;", "&");
    // A failed or unnumbered note stops here: it is in the summaries, but no XML is stored for it.
    if (!erro.empty() || s.NumeroNota.empty()) continue;
    // The number is tried first, so a reply read a second time updates the note that already has
    // it instead of adding another.
    TNotaFiscal* nota = lista.FindByNFSe(s.NumeroNota);
    if (!nota && uma) nota = &lista[0];
    GravarXmlNfse(CarregarXmlNfse(R, nota, x->OuterXml()));
  }
  // Tells whether notes were found, not whether they succeeded; their errors are already in
  // R.Erros.
  return !notas.empty();
}

void TRAVeZAZaProvidereGoverneISS::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // Cleared before the reply is read, so a failed emission cannot leave an older lot's code for
  // the next query.
  FCodigoLote.clear();
  const std::string resultado =
      R.ModoEnvio == TmodoEnvio::meLoteAssincrono ? "EmitirEmLoteResult" : "EmitirResult";
  proprio::Analisar(R, proprio::kSemProtocolo, [&](egoverneiss::No raiz) {
    // The messages are taken before the result is looked for, so they are kept even when the
    // lambda returns false.
    ColetarMensagensRetorno(raiz, R, "", resultado);
    egoverneiss::No res = egoverneiss::Filho(raiz, resultado);
    if (!res) return false;
    // the code of its own element, never digits taken out of a message
    FCodigoLote = SomenteNumeros(egoverneiss::Texto(res, "CodigoLote"));
    // A reply without a code leaves the lot number and protocol of R as they were.
    if (!FCodigoLote.empty()) R.NumeroLote = R.Protocolo = FCodigoLote;
    // Called on its own line, so the notes are read even when the lot code alone would settle the
    // answer.
    const bool notas = LerNotas(R, res, "NotaFiscalGerada");
    return notas || !FCodigoLote.empty();
  });
}

void TRAVeZAZaProvidereGoverneISS::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // The code remembered from the last emission wins over the lot number in the request, which is
  // used when there is none.
  const std::string codigo = FCodigoLote.empty() ? R.NumeroLote : FCodigoLote;
  if (codigo.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  R.ArquivoEnvio =
      proprio::Tag("eis:ChaveAutenticacao", ChaveAcesso()) + proprio::Tag("eis:CodigoLote", codigo);
  // The code serves one query only; the next goes back to the number it is given, unless another
  // emission comes first.
  FCodigoLote.clear();
}

void TRAVeZAZaProvidereGoverneISS::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](egoverneiss::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "ConsultarLoteResult");
    egoverneiss::No geradas =
        egoverneiss::Filho(egoverneiss::Filho(raiz, "ConsultarLoteResult"), "NotasGeradas");
    // A reply without NotasGeradas, or with an empty one, counts as having no note. The messages
    // collected above remain in R.
    return geradas && LerNotas(R, geradas, "NotaFiscalLoteGeradaDTO");
  });
}

void TRAVeZAZaProvidereGoverneISS::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // Returns with the error and without a message, since the service identifies the note by its
  // number alone.
  if (R.InfCancelamento.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  // Environment code 2 is written as "true", and any other code as "false".
  const bool homologacao = RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2;
  R.ArquivoEnvio = proprio::Tag("eis:ChaveAutenticacao", ChaveAcesso()) +
                   proprio::Tag("eis:Homologacao", homologacao ? "true" : "false") +
                   proprio::Tag("eis:NumeroNota", R.InfCancelamento.NumeroNFSe);
}

void TRAVeZAZaProvidereGoverneISS::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](egoverneiss::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "CancelarResult");
    // The presence of the result is enough here, because a refusal inside it has already been
    // added to the errors by ColetarMensagensRetorno.
    return egoverneiss::Filho(raiz, "CancelarResult") != nullptr;
  });
}

// Has to run before a component selects this provider, as the manager creates it through the
// factory registered here.
void RegistrarProvedoreGoverneISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proeGoverneISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvidereGoverneISS>);
}
