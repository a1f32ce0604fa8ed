/*
 * Builds AssessorPublico's requests, sends them and judges the replies. For each service a
 * MontarPedido or MontarMensagem method leaves the message in R.ArquivoEnvio, or an error in
 * R.Erros when an input is missing; the client's method then wraps it with the operation's number
 * and the login in Executar, and the matching AnalisarRetorno method reads the answer. Replies
 * share one shape, a Mensagem element holding either plain text or an NFSE with INCONSISTENCIA or
 * NOTA children, so the judging methods lean on Mensagem, ColetarMensagensRetorno and
 * CarregarNotas.
 */
#include "nfse/providers/assessorpublico/AssessorPublico.Provider.h"

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace assessorpublico {

// The conversion to Windows-1252 must come before the hash, because the digest depends on the
// bytes: "ç" is hashed as one byte and not as its two in UTF-8. Minusculas works on the
// hexadecimal result, never on the password, whose case counts.
std::string DigestSenha(TRAZeROVaZ& AComp, const std::string& ASenha) {
  if (ASenha.empty()) return "d41d8cd98f00b204e9800998ecf8427e";  // the digest of no bytes
  return Minusculas(
      AComp.SSL().CalcHash(UTF8ParaWin1252(ASenha), TSSLDgst::dgstMD5, TSSLHashOutput::outHexa));
}

namespace {
// The first element named ANome (case and prefix ignored), the root included.
proprio::No Procurar(proprio::No ANo, const std::string& ANome) {
  // Depth first in document order, so a parent wins over a descendant of the same name. The node
  // returned belongs to the searched document and lives no longer than it does.
  if (!ANo) return nullptr;
  if (TextoIgualSemCaixa(ANo->LocalName(), ANome)) return ANo;
  for (int i = 0; i < ANo->Childrens().Count(); ++i)
    if (proprio::No r = Procurar(&ANo->Childrens()[i], ANome)) return r;
  return nullptr;
}
// The reply's Mensagem: the root's child, or the first one inside the operation's result.
proprio::No Mensagem(proprio::No ARaiz) {
  // The direct child is tried first; the deep search covers a reply in which Mensagem is still
  // wrapped in other elements. Null when there is none at all, which every caller has to handle.
  proprio::No m = proprio::Filho(ARaiz, "Mensagem");
  return m ? m : Procurar(ARaiz, "Mensagem");
}
// "MM" and "yyyy" of a moment.
std::string DoisDigitos(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

}  // namespace assessorpublico

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// One operation for all: its number, the login and the message go inside (Executar).
const TLinhaOperacao kAssessorPublico[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:Nfse.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "nfseaction/ANFSE.Execute",
      .NameSpaces = {"xmlns:nfse=\"nfse\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:Nfse.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "nfseaction/ANFSE.Execute",
      .NameSpaces = {"xmlns:nfse=\"nfse\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:Nfse.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "nfseaction/ANFSE.Execute",
      .NameSpaces = {"xmlns:nfse=\"nfse\""}}},
    {tmConsultarNFSe,
     {.Elemento = "nfse:Nfse.Execute",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "nfseaction/ANFSE.Execute",
      .NameSpaces = {"xmlns:nfse=\"nfse\""}}},
};

}  // namespace

// Executar looks its method up in this table, so a service added to the client needs its own row
// here even though the present rows differ in nothing but the method.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceAssessorPublico::Tabela() const {
  return kAssessorPublico;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceAssessorPublico::PassosLimpeza() const {
  // The result arrives as escaped text inside the SOAP reply. Unescaping comes first because an
  // XML declaration inside the result can be recognised and removed only once it is markup again.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::QuebrasDeLinha};
}

// The password leaves here only as its digest, computed anew for each request from the current
// configuration.
std::string TRAZeROVaZWebserviceAssessorPublico::MontarCredenciais() {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return proprio::Tag("nfse:Usuario", e.WSUser) +
         proprio::Tag("nfse:Senha", assessorpublico::DigestSenha(*FPDFeOwner, e.WSSenha));
}

std::string TRAZeROVaZWebserviceAssessorPublico::Executar(TMetodo AMetodo, int AOperacao,
                                                          const std::string& AMSG) {
  // Dereferenced without a test: the method passed must have a row in Tabela(). The four callers
  // below all do.
  const TOperacaoSoap op = *Operacao(AMetodo);
  // not through Chamar: the request saved is the message alone, without the login
  FPMsgOrig = AMSG;
  // The body is Operacao, Usuario, Senha and Webxml, in that order. The message travels as the
  // content of Webxml.
  const std::string corpo =
      MontarCorpoOperacao(op, "",
                          proprio::Tag("nfse:Operacao", std::to_string(AOperacao)) +
                              MontarCredenciais() + proprio::Tag("nfse:Webxml", AMSG));
  const std::string r =
      TRAZeROVaZWebserviceSoap11::Executar(op.SoapAction, corpo, op.Caminho, op.NameSpaces);
  // A reply whose result counts as empty is handed on as an empty string, so the caller sees no
  // answer instead of an envelope with nothing in it.
  return ResultadoVazio(r) ? std::string() : r;
}

std::string TRAZeROVaZWebserviceAssessorPublico::Recepcionar(const std::string&,
                                                             const std::string& AMSG) {
  // The service tells requests apart by this number, not by the SOAP action: 1 emits, 2 cancels, 3
  // queries a batch and 4 queries a note.
  return Executar(tmRecepcionar, 1, AMSG);
}
std::string TRAZeROVaZWebserviceAssessorPublico::Cancelar(const std::string&,
                                                          const std::string& AMSG) {
  return Executar(tmCancelarNFSe, 2, AMSG);
}
std::string TRAZeROVaZWebserviceAssessorPublico::ConsultarLote(const std::string&,
                                                               const std::string& AMSG) {
  return Executar(tmConsultarLote, 3, AMSG);
}
std::string TRAZeROVaZWebserviceAssessorPublico::ConsultarNFSe(const std::string&,
                                                               const std::string& AMSG) {
  return Executar(tmConsultarNFSe, 4, AMSG);
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderAssessorPublico::DefinirConfiguracao() {
  // The base runs first because the settings below override what it leaves.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  // Together with the batch mode this fits the dialect, where the notes travel inside NOTAS and
  // the services are itemised.
  g.DetalharServico = true;
  ConfigMsgDados().UsarNumLoteConsLote = true;
  DefinirNameSpaceUnico("");
  // With no schema validation here, a wrong value has to be caught by the writer's alerts or by
  // the service's own reply.
  ConfigSchemas().Validar = false;
}

// Rebuilds the NOTA from its children alone, which drops whatever wrapped it and any attributes on
// it. When there is no NOTA the loop does not run and the result is an empty NOTA element.
std::string TRAVeZAZaProviderAssessorPublico::AjustarTagRps(const std::string& AXml) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  proprio::No nota = assessorpublico::Procurar(doc.Root(), "NOTA");
  std::string r;
  for (int i = 0; nota && i < nota->Childrens().Count(); ++i) r += nota->Childrens()[i].OuterXml();
  return "<NOTA>" + r + "</NOTA>";
}

std::string TRAVeZAZaProviderAssessorPublico::Documento(const std::string& AIdentificacao,
                                                        const std::string& AResto) {
  return "<NFSE><IDENTIFICACAO>" + AIdentificacao + "</IDENTIFICACAO>" + AResto + "</NFSE>";
}

std::string TRAVeZAZaProviderAssessorPublico::Inscricao() {
  return proprio::Tag("INSCRICAO", RAVeZAZa().Configuracoes().Geral().Emitente.InscMun);
}

namespace assessorpublico {
namespace {
// The notes with the batch's number in their LOTE (written before the batch had one).
std::string ComLote(std::string AXml, const std::string& ALote) {
  // With batch 15 both spellings of the empty element become "<LOTE>15</LOTE>"; a LOTE that
  // already has content matches neither and stays. The search resumes after the inserted text, so
  // the loop ends even if that text matches the pattern again.
  const std::string lote = proprio::Tag("LOTE", ALote);
  for (const std::string vazio : {"<LOTE></LOTE>", "<LOTE/>"})
    for (size_t k = AXml.find(vazio); k != std::string::npos; k = AXml.find(vazio, k + lote.size()))
      AXml.replace(k, vazio.size(), lote);
  return AXml;
}
}  // namespace
}  // namespace assessorpublico

void TRAVeZAZaProviderAssessorPublico::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                           TNFSeParamsResponse& P) {
  // the competence is the notes' (their first one's), not the moment the batch goes
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // Starts as the zero date, which stands for "not found yet" in the two steps below.
  TDateTime comp;
  if (notas.Count() > 0) {
    const TNFSe& n = notas[0].NFSe();
    // A note without a competence lends its issue date. Only the first note is asked, and its
    // month is declared for the whole batch.
    comp = n.Competencia.IsZero() ? n.DataEmissao : n.Competencia;
  }
  if (comp.IsZero()) {
    // no note gives one: the issuer's today, not the machine's
    const TConfiguracoesNFSe& c = RAVeZAZa().Configuracoes();
    // The time zone comes from the issuer's state, which matters around midnight at a month's end,
    // when another zone may already be in the next month.
    comp =
        DataHoraAtualDaSiglaUF(c.Geral().Emitente.DadosEmitente.UF, c.WebServices().TimeZoneConf());
  }
  // A competence of 2026-11-01 gives MESCOMP 11 and ANOCOMP 2026; March would give 03, since the
  // month has two digits. The batch number goes into the notes here, at the last step, through
  // ComLote.
  R.ArquivoEnvio =
      Documento(proprio::Tag("MESCOMP", assessorpublico::DoisDigitos(comp.Month())) +
                    proprio::Tag("ANOCOMP", std::to_string(comp.Year())) + Inscricao() +
                    proprio::Tag("VERSAO", "1.00"),
                "<NOTAS>" + assessorpublico::ComLote(P.Xml, R.NumeroLote) + "</NOTAS>");
}

void TRAVeZAZaProviderAssessorPublico::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                               TNFSeWebserviceResponse& R,
                                                               const std::string& AGrupo,
                                                               const std::string& AItem) {
  if (!ANode) return;
  // When the group is named but absent, the items are looked for directly under the node, so an
  // INCONSISTENCIA is found with or without its NFSE wrapper. Errors are appended: what R.Erros
  // already holds stays.
  proprio::No g = AGrupo.empty() ? nullptr : proprio::Filho(ANode, AGrupo);
  if (!g) g = ANode;
  for (proprio::No i : proprio::Filhos(g, AItem)) {
    TNFSeEventoCollectionItem& e = R.Erros.New();
    e.Descricao = proprio::Texto(i, "ERRO");
  }
}

void TRAVeZAZaProviderAssessorPublico::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemProtocolo, [&](proprio::No raiz) {
    proprio::No m = assessorpublico::Mensagem(raiz);
    if (!m) return false;
    // Inconsistencies are collected before the protocol is looked for, so a refusal reports the
    // service's own texts and no protocol is taken from it.
    ColetarMensagensRetorno(m, R, "NFSE", "INCONSISTENCIA");
    if (R.Erros.Count() > 0) return false;
    // the protocol is the message's own text: a message holding elements carries none
    if (m->Childrens().Count() > 0) return false;
    // " 987 " gives "987". A message of blanks alone leaves the protocol empty and counts as a
    // failure.
    R.Protocolo = Trim(m->Content());
    return !R.Protocolo.empty();
  });
}

void TRAVeZAZaProviderAssessorPublico::MontarPedidoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& R) {
  // Returning before ArquivoEnvio is filled, with the error recorded, is what keeps the request
  // from being sent. The other request builders do the same.
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  R.ArquivoEnvio = Documento(Inscricao() + proprio::Tag("LOTE", R.NumeroLote));
}

bool TRAVeZAZaProviderAssessorPublico::CarregarNotas(TNFSeWebserviceResponse& R,
                                                     proprio::No ARaiz) {
  proprio::No m = assessorpublico::Mensagem(ARaiz);
  // Unlike the emission, a query reply without Mensagem is an exception; the reply then carries
  // error X999 instead of the "no note" one.
  if (!m) throw std::runtime_error("Mensagem não encontrada no retorno.");
  ColetarMensagensRetorno(m, R, "NFSE", "INCONSISTENCIA");
  proprio::No nfse = proprio::Filho(m, "NFSE");
  const std::vector<proprio::No> notas =
      nfse ? proprio::Filhos(nfse, "NOTA") : std::vector<proprio::No>{};
  if (notas.empty()) {
    // X203 is added only when the service gave no reason itself, so its own inconsistencies are
    // not followed by a generic line.
    if (R.Erros.Count() == 0) R.Erros.Adicionar("X203", nfse_erros::X203);
    return false;
  }
  for (proprio::No x : notas) {
    // COD is the note's number, the same element the reader puts in Numero, so a note already in
    // the component is matched by it. The outer XML makes NOTA the root of the text that is
    // loaded.
    TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByNFSe(proprio::Texto(x, "COD"));
    GravarXmlNfse(CarregarXmlNfse(R, nota, x->OuterXml()));
  }
  // Notes and inconsistencies can come together: the notes are then loaded and saved, yet the
  // query still counts as failed.
  return R.Erros.Count() == 0;
}

void TRAVeZAZaProviderAssessorPublico::AnalisarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) { return CarregarNotas(R, raiz); });
}

void TRAVeZAZaProviderAssessorPublico::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  // The batch number is checked first, so with both inputs missing X111 is the one reported.
  if (c.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  if (c.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = Documento(Inscricao() + proprio::Tag("LOTE", c.NumeroLote) +
                             proprio::Tag("SEQUENCIA", c.NumeroIniNFSe));
}

void TRAVeZAZaProviderAssessorPublico::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) { return CarregarNotas(R, raiz); });
}

void TRAVeZAZaProviderAssessorPublico::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  // The checks stop at the first missing input, in the order RPS number, batch, reason. NumeroRps
  // is a number, so 0 stands for "not given".
  if (c.NumeroRps == 0) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  if (c.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  // The note is identified by its batch and RPS number, for example LOTE 15 and SEQUENCIA 45; the
  // NFS-e number does not go into the request.
  R.ArquivoEnvio = Documento(Inscricao() + proprio::Tag("LOTE", c.NumeroLote) +
                             proprio::Tag("SEQUENCIA", std::to_string(c.NumeroRps)) +
                             proprio::Tag("OBSERVACAO", c.MotCancelamento));
}

void TRAVeZAZaProviderAssessorPublico::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](proprio::No raiz) {
    proprio::No m = assessorpublico::Mensagem(raiz);
    // A Mensagem that is present must hold the NFSE itself; the wider search applies only to
    // replies without any Mensagem. So "<Mensagem>?</Mensagem>" is no cancellation.
    proprio::No nfse = m ? proprio::Filho(m, "NFSE") : assessorpublico::Procurar(raiz, "NFSE");
    if (!nfse) return false;
    // The node is already the NFSE, so no group is named. An NFSE without any INCONSISTENCIA
    // counts as a cancellation, whatever else it holds.
    ColetarMensagensRetorno(nfse, R, "", "INCONSISTENCIA");
    return R.Erros.Count() == 0;
  });
}

// Has to run before a component is set up for this provider.
void RegistrarProvedorAssessorPublico() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAssessorPublico, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAssessorPublico>);
}
