/*
 * Drives EL's providers through the TRAZeROVaZ component and checks both what leaves it and what
 * it makes of the replies. The TELTeste cases script replies on a loopback service, run one
 * component call, then compare the recorded requests with golden files and the response object
 * with the expected result. Replies have to be scripted before the call, and PrepararEL has to run
 * first, since it selects the provider that the rest works on. The TELEscrita cases need no
 * service: they write a note to XML, or read one, and inspect the outcome. The last cases turn to
 * the 2.04 layout and to how a version or a city selects its class.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/el/EL.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

// The paths below are built from one another while the program starts. Within one source file such
// constants are initialised from top to bottom, so each has to stay below the one it uses.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/el/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kConformidade = kPasta + "conformidade/";
const std::string kGolden = kPasta + "golden/";
const std::string kEsquemaEL = kFonte + "/Schemas/NFSe/EL/1.00/el-nfse.xsd";
// Holds characters that XML must escape (&, < and >), so a password written raw into the request
// would break the document or come back changed.
const std::string kSenha = "S3nh@&<1>";

const TAlvo kEL{TnfseProvedor::proEL, TVersaoNFSe::ve100, "EL", "EL", 4205407};
const TAlvo kEL204{TnfseProvedor::proEL, TVersaoNFSe::ve204, "EL", "el204", 4205407};

// These three names serve twice: as the key under which a reply is scripted and as the value
// Ordem() is compared with.
const char* const kAbrir = "autenticarContribuinte";
const char* const kLote = "EnviarLoteRpsEnvio";
const char* const kFechar = "finalizarSessao";

// Builds only the reply element, without a SOAP envelope, so most callers wrap the result
// themselves. AConteudo goes in as it stands: text in it must already be escaped, as in "Senha
// inválida &amp; bloqueada".
std::string ComRetorno(const std::string& AOperacao, const std::string& AConteudo) {
  return "<ns2:" + AOperacao + "Response xmlns:ns2=\"" + el::kServico + "\">" + AConteudo +
         "</ns2:" + AOperacao + "Response>";
}

class TELTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // Registration has to come before a provider is selected, and the base SetUp has to run as well
  // because this override replaces it.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresEL();
  }
  // Preparar runs first because the next line already dereferences the provider. The password is
  // the one the session's opening must carry, so a test that skips this would send a different
  // opening.
  void PrepararEL(const TAlvo& a = kEL) {
    Preparar(a);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
    comp.Configuracoes().Geral().Emitente.WSSenha = kSenha;
  }
  // AQuantas notes of the own layout, RPS 123, 124, ...
  void NotasProprias(int AQuantas = 1) {
    // Emptying the list first lets a test call this again between emissions without the earlier
    // notes joining the next batch. The numbers rise from 123, so six notes are RPS 123 to 128 and
    // none repeats.
    comp.NotasFiscais().Clear();
    for (int i = 0; i < AQuantas; ++i) {
      TNotaFiscal& n = comp.NotasFiscais().New();
      teste_proprio::PreencherNota(n.NFSe());
      n.NFSe().IdentificacaoRps.Numero = std::to_string(123 + i);
    }
  }
  // ANome is the file name without its "EL-" prefix. The envelope is added here; tests that bypass
  // the service take the bare text from Resposta instead.
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "EL-" + ANome));
  }
  // Scripts a session in which every step succeeds. A test that needs one step to fail calls this
  // first and then scripts that operation again, as the refused closing does.
  void SessaoNormal() {
    Servidor().Responder(kAbrir, {R("abrir")});
    Servidor().Responder(kLote, {R("enviar")});
    Servidor().Responder(kFechar, {R("fechar")});
  }
  // The services of the requests received, in order.
  std::vector<std::string> Ordem() {
    // Comparing the whole list catches a missing request, an extra one and a wrong order in a
    // single check.
    std::vector<std::string> r;
    for (const auto& q : Servidor().Requisicoes()) r.push_back(q.Servico);
    return r;
  }
  // The result refers to the component's own response object, not to a copy, so a reference kept
  // from one emission must not be relied on after the next.
  const TNFSeEmiteResponse& Emitir(const std::string& ALote = "15") {
    comp.Emitir(ALote, TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  }
};

// --- emission inside the session -------------------------------------------------------------

// Open, batch, close, in that order: the password in the opening, the server's identifier in
// the batch and in the closing, the batch identifier of 13 characters, every request golden,
// the batch document valid against EL's package, the hostile texts carried unchanged.
TEST_F(TELTeste, EmissionOpensTheSessionSendsTheBatchAndClosesIt) {
  PrepararEL();
  // Turns on the saving of requests and replies, which the search for secrets at the end of this
  // test depends on.
  comp.Configuracoes().WebServices().SetSalvar(true);
  SessaoNormal();
  NotasProprias();
  const TNFSeEmiteResponse& r = Emitir("15");
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "1234567");
  EXPECT_EQ(Ordem(), (std::vector<std::string>{kAbrir, kLote, kFechar}));
  const auto q = Servidor().Requisicoes();
  // Stops the test here if a request is missing, because the lines below index all three.
  ASSERT_EQ(q.size(), 3u);
  teste_nfse::ConferirGolden(q[0], kGolden + "EL-abrir.txt");
  teste_nfse::ConferirGolden(q[1], kGolden + "EL-lote.txt");
  teste_nfse::ConferirGolden(q[2], kGolden + "EL-fechar.txt");
  // The own layout sends an empty SOAPAction with each request, whereas the 2.04 tests expect the
  // namespace followed by the operation.
  for (const auto& x : q) EXPECT_EQ(teste_provedor::Acao(x), "");
  // The comparison is with the plain password, so it holds only if the text was escaped exactly
  // once on its way into the request.
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "senha"), kSenha);
  EXPECT_EQ(teste_provedor::Parte(q[1].Corpo, "hashIdentificador"), "H4SH-SESSAO-01");
  EXPECT_EQ(teste_provedor::Parte(q[2].Corpo, "hashIdentificador"), "H4SH-SESSAO-01");

  // The batch travels as text inside "arquivo", so it is taken out and treated as a document of
  // its own, first against the schema and then field by field.
  const std::string lote = teste_provedor::Parte(q[1].Corpo, "arquivo");
  // The check returns the validation messages, so an empty text means that the document is valid.
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(lote, kEsquemaEL), "");
  // The nodes taken below belong to this document, which therefore has to outlive them.
  TZUZaXmlDocument d;
  d.LoadFromXml(lote);
  proprio::No raiz = d.Root();
  EXPECT_EQ(proprio::Texto(raiz, "Id"), "0000000000015");
  EXPECT_EQ(proprio::Texto(raiz, "QuantidadeRps"), "1");
  proprio::No rps = proprio::Filho(proprio::Filho(raiz, "ListaRps"), "Rps");
  // Number and series are joined and filled up to 15 characters: "123" and "A1" make 5, so 10
  // zeros go in front. The batch identifier above is 13 long and has no series.
  EXPECT_EQ(proprio::Texto(rps, "Id"), "0000000000123A1");
  EXPECT_EQ(proprio::Texto(proprio::Filho(rps, "DadosTomador"), "RazaoSocial"),
            teste_nfse::kTextoHostil);
  EXPECT_EQ(proprio::Texto(rps, "Observacao"), teste_nfse::kTextoHostil);
  // the identifier lives only as long as its session
  auto* p = dynamic_cast<TRAVeZAZaProviderEL*>(comp.Provider().get());
  // The cast also proves that version 1.00 selected this class; without the stop, the next line
  // would dereference null.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->HashSessao(), "");
  EXPECT_EQ(comp.SegredoSessao, "");
  // neither the password nor the session's identifier reaches a saved copy
  int copias = 0;
  // Walks all folders below the documents directory, so a copy saved under any subfolder is
  // searched too.
  for (const auto& f : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!f.is_regular_file()) continue;
    ++copias;
    const std::string t = teste_rede::LerArquivo(f.path().string());
    // "S3nh@" is the part of the password in front of the first character that escaping changes,
    // so it finds the password in a copy whether it was escaped or not.
    for (const char* segredo : {"H4SH-SESSAO-01", "S3nh@", "S3nh@&amp;&lt;1&gt;"})
      EXPECT_EQ(t.find(segredo), std::string::npos) << f.path() << " guarda " << segredo;
  }
  // Without this floor the search above would pass on an empty directory, having read nothing.
  EXPECT_GE(copias, 5);
}

// The batch end to end: the session around it, then the batch query, whose note is loaded into
// the RPS sent and saved as "-nfse.xml".
TEST_F(TELTeste, BatchEndToEnd) {
  PrepararEL();
  SessaoNormal();
  Servidor().Responder("ConsultarLoteRpsEnvio", {R("lote")});
  // With this set, the one call to Emitir goes on to the batch query by itself, after the session
  // is closed.
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  NotasProprias();
  // The note in the scripted reply belongs to RPS 45, and the returned note is matched to the RPS
  // sent by that number. It also differs from the note's own number, 123, so mixing up the two
  // would show.
  comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero = "45";
  const TNFSeEmiteResponse& r = Emitir("15");
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(Ordem(), (std::vector<std::string>{kAbrir, kLote, kFechar, "ConsultarLoteRpsEnvio"}));
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  // The protocol comes from the batch's reply and has to reach the query without the test passing
  // it on.
  EXPECT_EQ(teste_provedor::Parte(Servidor().Requisicoes("ConsultarLoteRpsEnvio").at(0).Corpo,
                                  "numeroProtocolo"),
            "1234567");
  // Still one note: the returned data went into the RPS that was sent and was not added as a
  // second entry.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.CodigoVerificacao, "CV123ABCDEFGHIJ");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "45");
  // what the RPS said stays in the note
  EXPECT_EQ(n.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  EXPECT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.Valores.ValorServicos, TDecimal::FromString("500"));
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);
}

// The batch identifier: the number, zeros in front up to 13 characters; a longer one as is.
TEST(ELLote, TheBatchIdentifierHasThirteenCharacters) {
  // "15" takes eleven zeros, twelve digits take one and thirteen take none. Seventeen digits are
  // kept whole, unlike the RPS identifier, which is cut to its length.
  EXPECT_EQ(el::IdLote("15"), "0000000000015");
  EXPECT_EQ(el::IdLote("123456789012"), "0123456789012");
  EXPECT_EQ(el::IdLote("1234567890123"), "1234567890123");
  EXPECT_EQ(el::IdLote("12345678901234567"), "12345678901234567");
}

// An opening that fails stops the batch, with the reason in the emission's reply, and no
// closing is sent for a session that was not opened.
TEST_F(TELTeste, AFailedOpeningStopsTheBatch) {
  // Codigo is compared in each case, even when empty, because a message from the server carries no
  // code. An empty Descricao means that the text is not checked. The cases separate two kinds of
  // useless reply: a reply element with nothing inside gives X201, while one with content but no
  // usable "return" gives X220. A missing batch number is refused before the opening, so its list
  // of requests is empty.
  struct {
    const char* Nome;
    std::string Lote;
    std::vector<TRespostaNFSe> Abertura;
    std::string Codigo, Descricao;
    std::vector<std::string> Pedidos;
  } casos[] = {
      {"no batch number", "", {R("abrir")}, "X111", "Número do Lote não informado.", {}},
      {"HTTP error", "15", {TRespostaNFSe::ComEnvelope("erro", 500)}, "X999", "", {kAbrir}},
      {"empty reply",
       "15",
       {TRespostaNFSe::SemCorpo()},
       "X201",
       "WebService retornou um XML vazio.",
       {kAbrir}},
      {"server message",
       "15",
       {TRespostaNFSe::ComEnvelope(
           ComRetorno(kAbrir,
                      "<return><mensagens><mensagens>Senha inválida &amp; bloqueada</mensagens>"
                      "</mensagens></return>"))},
       "",
       "Senha inválida & bloqueada",
       {kAbrir}},
      {"a reply element holding nothing",
       "15",
       {TRespostaNFSe::ComEnvelope(ComRetorno(kAbrir, ""))},
       "X201",
       "",
       {kAbrir}},
      {"no return",
       "15",
       {TRespostaNFSe::ComEnvelope(ComRetorno(kAbrir, "<status>1</status>"))},
       "X220",
       "",
       {kAbrir}},
      {"empty return",
       "15",
       {TRespostaNFSe::ComEnvelope(ComRetorno(kAbrir, "<return/>"))},
       "X220",
       "",
       {kAbrir}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    PrepararEL();
    // Drops the requests of the case before, which Ordem() would otherwise still report.
    Servidor().Limpar();
    Servidor().Responder(kAbrir, c.Abertura);
    // Neither the batch nor the closing should be asked for here. They are answered all the same,
    // so that a request sent by mistake shows up as an extra entry in Ordem().
    Servidor().Responder(kLote, {R("enviar")});
    Servidor().Responder(kFechar, {R("fechar")});
    NotasProprias();
    const TNFSeEmiteResponse& r = Emitir(c.Lote);
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
    EXPECT_EQ(r.Erros[0].Codigo, c.Codigo);
    if (!c.Descricao.empty()) EXPECT_EQ(r.Erros[0].Descricao, c.Descricao);
    // Only the start of the text is fixed for a connection error, so the rest is left unchecked.
    if (c.Codigo == "X999") EXPECT_EQ(r.Erros[0].Descricao.rfind("Erro de Conexão: ", 0), 0u);
    EXPECT_EQ(Ordem(), c.Pedidos);
    EXPECT_TRUE(r.Protocolo.empty());
  }
}

// A second emission whose opening gives no identifier sends nothing more: never the first
// session's identifier, never an empty one.
TEST_F(TELTeste, NoStaleOrEmptyIdentifierIsEverSent) {
  PrepararEL();
  // The two replies are served in turn: the first emission gets an identifier, the second a reply
  // element with nothing in it.
  Servidor().Responder(kAbrir, {R("abrir"), TRespostaNFSe::ComEnvelope(ComRetorno(kAbrir, ""))});
  Servidor().Responder(kLote, {R("enviar")});
  Servidor().Responder(kFechar, {R("fechar")});
  NotasProprias();
  EXPECT_TRUE(Emitir("15").Sucesso);
  // Fresh notes for the second emission, so that it does not start from RPS the first one already
  // handled.
  NotasProprias();
  const TNFSeEmiteResponse& r = Emitir("16");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(Ordem(), (std::vector<std::string>{kAbrir, kLote, kFechar, kAbrir}));
  // Only the first emission got past its opening, so its batch and its closing are the two
  // requests examined here.
  for (const auto& q : Servidor().Requisicoes())
    if (q.Servico != kAbrir)
      EXPECT_EQ(teste_provedor::Parte(q.Corpo, "hashIdentificador"), "H4SH-SESSAO-01");
}

// Six notes are one too many: X003, and the session opened for them is closed.
TEST_F(TELTeste, SixNotesAreRefusedInsideTheSessionWhichIsClosed) {
  PrepararEL();
  SessaoNormal();
  NotasProprias(6);
  const TNFSeEmiteResponse& r = Emitir("15");
  EXPECT_FALSE(r.Sucesso);
  // X003 has to come first, but further errors may follow it, so the count is only a lower bound.
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0].Codigo, "X003");
  // The limit is checked once the session is open. That is why the batch is missing from the list
  // while the closing is still sent.
  EXPECT_EQ(Ordem(), (std::vector<std::string>{kAbrir, kFechar}));
}

// A closing the server refuses does not undo a batch it took: the reason is an alert.
TEST_F(TELTeste, AFailedClosingIsAnAlertBesideTheBatchsResult) {
  PrepararEL();
  SessaoNormal();
  Servidor().Responder(
      kFechar,
      {TRespostaNFSe::ComEnvelope(ComRetorno(kFechar,
                                             "<return><mensagens>Sessão expirada</mensagens>"
                                             "</return>"))});
  NotasProprias();
  const TNFSeEmiteResponse& r = Emitir("15");
  // Success and protocol come from the batch's reply alone; the closing that follows may add an
  // alert but must not overwrite them.
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "1234567");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas[0].Descricao, "Sessão expirada");
}

// The batch's reply: a reply without "return", or without a protocol, is no success.
TEST_F(TELTeste, TheBatchReplyIsASuccessOnlyWithItsProtocol) {
  PrepararEL();
  // The bare reply elements are used here, without an envelope, because these cases hand replies
  // to the component directly instead of through the loopback service.
  const std::string abrir = Resposta(kRespostas, "EL-abrir");
  const std::string fechar = Resposta(kRespostas, "EL-fechar");
  // Codigos lists the code of each expected error in order. Messages from the server have none, so
  // {"", ""} stands for two messages: one nested in a second "mensagens" and one directly inside
  // it. Both forms have to be read.
  struct {
    const char* Nome;
    std::string Lote;
    bool Sucesso;
    std::vector<std::string> Codigos;
  } casos[] = {
      {"no return", ComRetorno(kLote, "<status>1</status>"), false, {"X212"}},
      {"return without protocol",
       ComRetorno(kLote, "<return><numeroLote>15</numeroLote></return>"),
       false,
       {"X212"}},
      {"messages",
       ComRetorno(kLote,
                  "<return><mensagens><mensagens>RPS inválido</mensagens>"
                  "</mensagens><mensagens>Lote vazio</mensagens></return>"),
       false,
       {"", ""}},
      {"protocol", Resposta(kRespostas, "EL-enviar"), true, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Lives for one case only, so Enviados starts empty each time, and the next case installs its
    // own before it emits. The replies are listed in the order of the session: opening, batch,
    // closing.
    teste_proprio::TRespostasDiretas d;
    d.Respostas = {abrir, c.Lote, fechar};
    d.Instalar(comp);
    NotasProprias();
    const TNFSeEmiteResponse& r = Emitir("15");
    EXPECT_EQ(r.Sucesso, c.Sucesso) << Erros(r);
    std::vector<std::string> codigos;
    for (const auto& e : r.Erros) codigos.push_back(e.Codigo);
    EXPECT_EQ(codigos, c.Codigos);
    // Three in each case, the failed ones included: a batch that is refused still has its session
    // closed.
    EXPECT_EQ(d.Enviados.size(), 3u);
  }
}

// --- queries and cancellation ----------------------------------------------------------------

TEST_F(TELTeste, QueriesAndCancellationAreGolden) {
  PrepararEL();
  // The schema name stays empty for these requests, whereas the 2.04 cases further down give one.
  const std::vector<TCaso> casos = {
      {"situacao", "ConsultarSituacaoLoteRpsEnvio", "situacao", "ConsultarSituacaoLoteRpsEnvio", "",
       ""},
      {"consulta-lote", "ConsultarLoteRpsEnvio", "lote", "ConsultarLoteRpsEnvio", "", ""},
      {"por-rps", "ConsultarNfseRpsEnvio", "rps", "ConsultarNfseRpsEnvio", "", ""},
      {"nfse", "ConsultarNfseEnvio", "nfse", "ConsultarNfseEnvio", "", ""},
      {"cancelar", "CancelarNfseEnvio", "cancelar", "CancelarNfseEnvio", "", ""},
  };
  // A reference, so the checks in the loop see what the request just made has left in the
  // component.
  const TWebServices& w = comp.WebService();
  for (const TCaso& c : casos) {
    Conferir(kEL, c, kRespostas, kGolden, "");
    if (c.Nome == "situacao") EXPECT_EQ(w.ConsultaSituacao.Situacao, "4");
    if (c.Nome == "cancelar") EXPECT_EQ(w.CancelaNFSe.Situacao, "C");
    if (c.Nome == "nfse") EXPECT_EQ(w.ConsultaNFSe.NumeroNota, "123");
    // The checks below concern only the query by RPS; the other cases are done at this point.
    if (c.Nome != "por-rps") continue;
    // the query by RPS loads its note into the component
    const TNFSeConsultaNFSeporRpsResponse& rps = w.ConsultaNFSeporRps;
    EXPECT_EQ(rps.NumeroNota, "123");
    EXPECT_EQ(rps.idNota, "CV123ABCDEFGHIJ");
    ASSERT_GE(rps.Resumos.Count(), 1);
    EXPECT_EQ(rps.Resumos[0].NumeroRps, "45");
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV123ABCDEFGHIJ");
  }
}

// Missing inputs: the error, nothing sent.
TEST_F(TELTeste, MissingInputsSendNothing) {
  PrepararEL();
  TWebServices& w = comp.WebService();
  // The batch number given here does not make up for the missing protocol: both batch queries
  // still answer X101.
  comp.ConsultarSituacao("", "1");
  comp.ConsultarLoteRps("", "1");
  comp.ConsultarNFSePorRps("", "1", "1");
  comp.ConsultarNFSePorNumero("");
  // Left as constructed, without a note number, which is what the cancellation is refused for.
  TInfCancelamento ic;
  comp.CancelarNFSe(ic);
  const std::pair<const TNFSeWebserviceResponse*, const char*> casos[] = {
      {&w.ConsultaSituacao, "X101"}, {&w.ConsultaLoteRps, "X101"}, {&w.ConsultaNFSeporRps, "X102"},
      {&w.ConsultaNFSe, "X108"},     {&w.CancelaNFSe, "X108"},
  };
  for (const auto& [r, codigo] : casos) {
    ASSERT_EQ(r->Erros.Count(), 1) << Erros(*r);
    EXPECT_EQ(r->Erros[0].Codigo, codigo);
  }
  // Checked once, after all five calls, so a request from any of them would fail it.
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// The query by RPS judges its replies as every provider of the frame does, and a note of another
// RPS, or none, is no success.
TEST_F(TELTeste, TheQueryByRpsJudgesItsReplies) {
  PrepararEL();
  const std::string op = "ConsultarNfseRpsEnvio";
  // Starts from the cases shared by the providers of this frame and adds those that depend on EL's
  // own reply layout.
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  // The note without its RPS number, which each case adds for itself: the query asks for 45, so
  // the same note succeeds with 45 and gives X203 with 46.
  const std::string nota =
      "<numero>123</numero><idNota>CV123ABCDEFGHIJ</idNota>"
      "<dataProcessamento>2026-12-02T10:00:00</dataProcessamento>";
  casos.push_back({"two messages",
                   teste_proprio::Envelope(ComRetorno(
                       op,
                       "<return><mensagens><mensagens>RPS não encontrado</mensagens>"
                       "</mensagens><mensagens>Consulte &amp; tente</mensagens></return>")),
                   false,
                   {"", ""},
                   {"RPS não encontrado", "Consulte & tente"}});
  casos.push_back({"return without a note",
                   teste_proprio::Envelope(ComRetorno(op, "<return/>")),
                   false,
                   {"X203"},
                   {}});
  casos.push_back({"no return",
                   teste_proprio::Envelope(ComRetorno(op, "<status>1</status>")),
                   false,
                   {"X203"},
                   {}});
  casos.push_back({"the note of another RPS",
                   teste_proprio::Envelope(
                       ComRetorno(op, "<return><nfeRpsNotaFiscal>" + nota +
                                          "<rpsNumero>46</rpsNumero></nfeRpsNotaFiscal></return>")),
                   false,
                   {"X203"},
                   {}});
  casos.push_back({"the note, inside nfeRpsNotaFiscal",
                   teste_proprio::Envelope(
                       ComRetorno(op, "<return><nfeRpsNotaFiscal>" + nota +
                                          "<rpsNumero>45</rpsNumero></nfeRpsNotaFiscal></return>")),
                   true,
                   {},
                   {}});
  // The reader must find the note both inside "nfeRpsNotaFiscal" and, as here, directly in
  // "return".
  casos.push_back({"the note, in return itself",
                   teste_proprio::Envelope(
                       ComRetorno(op, "<return>" + nota + "<rpsNumero>45</rpsNumero></return>")),
                   true,
                   {},
                   {}});
  // The return type is written out so that the lambda yields a reference to the component's
  // response; a deduced type would make a copy.
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    // A note loaded by an earlier case must not be there when the next reply is judged.
    comp.NotasFiscais().Clear();
    comp.ConsultarNFSePorRps("45", "1", "1");
    return comp.WebService().ConsultaNFSeporRps;
  });
}

// --- writer and reader -----------------------------------------------------------------------

class TELEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistrarProvedoresEL();
    // No service is started for these tests: writing and reading need only the selected provider.
    comp.SetProvedor(TnfseProvedor::proEL, TVersaoNFSe::ve100);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the provider
    // without checking it again.
    ASSERT_NE(comp.Provider(), nullptr);
  }
  // The note written; its RPS document.
  std::string Escrever(TNotaFiscal& n) { return n.GerarXML(); }
  TRAZeROVaZ comp;
};

// Each case starts from the same filled note, changes at most a few fields and names the elements
// it expects. Cases that change nothing pin down the values of the filled note itself.
TEST_F(TELEscrita, WriterEdgeCases) {
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // element path, text
  } casos[] = {
      {"the RPS identifier", [](TNFSe&) {}, {{"Id", "0000000000123A1"}}},
      {"a long number and series lose their leading characters",
       [](TNFSe& n) {
         // Fourteen digits and a series of two make 16 characters, one more than fit. The
         // identifier keeps the last 15, so the leading 9 goes and the series survives. The
         // substituted RPS is cut at the other end and keeps its first 15.
         n.IdentificacaoRps.Numero = "98765432109876";
         n.IdentificacaoRps.Serie = "AB";
       },
       {{"Id", "8765432109876AB"}}},
      {"same municipality: 2", [](TNFSe&) {}, {{"LocalPrestacao", "2"}}},
      {"another municipality: 1",
       [](TNFSe& n) { n.Servico.CodigoMunicipio = "1100106"; },
       {{"LocalPrestacao", "1"}}},
      {"no service municipality: 1",
       [](TNFSe& n) { n.Servico.CodigoMunicipio = ""; },
       {{"LocalPrestacao", "1"}}},
      {"a CNPJ is 2, a CPF 1",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
       {{"DadosPrestador/IdentificacaoPrestador/IndicacaoCpfCnpj", "2"},
        {"DadosTomador/IdentificacaoTomador/IndicacaoCpfCnpj", "1"},
        {"DadosTomador/IdentificacaoTomador/CpfCnpj", "12345678909"}}},
      {"5 % as a fraction", [](TNFSe&) {}, {{"Servicos/Servico/Aliquota", "0.0500"}}},
      {"a regime without EL code is 0",
       [](TNFSe& n) { n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retLucroReal; },
       {{"DadosPrestador/RegimeEspecialTributacao", "0"}}},
      {"the other retentions under the writer's name",
       [](TNFSe&) {},
       {{"Valores/ValorOutrasRetencoes", "1.2500"}}},
      {"an item's ValorServico is its total",
       [](TNFSe&) {},
       {{"Servicos/Servico/ValorServico", "100.0000"}, {"Servicos/Servico/Quantidade", "2.00"}}},
      {"ISS withheld is 2",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {{"IssRetido", "2"}}},
      {"the substituted RPS keeps its first 15 characters",
       [](TNFSe& n) { n.RpsSubstituido.Numero = "1234567890123456"; },
       {{"RpsSubstituido/Id", "123456789012345"}}},
      {"a short substituted RPS gets zeros in front",
       [](TNFSe&) {},
       {{"RpsSubstituido/Id", "0000000000122A1"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    c.Mudar(n.NFSe());
    TZUZaXmlDocument d;
    d.LoadFromXml(Escrever(n));
    for (const auto& [caminho, texto] : c.Esperado) {
      // Follows the path one element at a time. For "Servicos/Servico/Aliquota" the first turn
      // goes to "Servicos" and leaves "Servico/Aliquota"; the turn that finds no slash takes the
      // last name and empties the rest, which ends the loop. A missing element gives null and ends
      // it early.
      proprio::No no = d.Root();
      std::string resto = caminho;
      while (no && !resto.empty()) {
        const size_t barra = resto.find('/');
        no = proprio::Filho(no, resto.substr(0, barra));
        // The test for npos is needed: npos + 1 wraps to 0, so substr would return the whole rest
        // again and the path would never get shorter.
        resto = barra == std::string::npos ? "" : resto.substr(barra + 1);
      }
      ASSERT_NE(no, nullptr) << caminho;
      EXPECT_EQ(Trim(no->Content()), texto) << caminho;
    }
  }
}

// The intermediary only with a name or a document; 51 items are all written, with one alert.
TEST_F(TELEscrita, IntermediaryAndItemLimit) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  // The filled note comes with an intermediary, so it is replaced by a blank one to start from
  // neither name nor document.
  n.NFSe().Intermediario = TDadosIntermediario();
  std::string xml = Escrever(n);
  EXPECT_EQ(xml.find("IdentificacaoIntermediario"), std::string::npos) << xml;
  n.NFSe().Intermediario.RazaoSocial = "So o nome";
  xml = Escrever(n);
  // "RazaoSocial" directly after the opening element shows that no empty identification is written
  // when only the name is known.
  EXPECT_NE(xml.find("<IdentificacaoIntermediario><RazaoSocial>So o nome"), std::string::npos)
      << xml;
  EXPECT_EQ(n.Alertas().find("Máximo 50"), std::string::npos);

  TItemServicoCollection& itens = n.NFSe().Servico.ItemServico;
  // Taken by value, so the item being copied does not depend on what New() does to the collection
  // as it grows.
  const TItemServicoCollectionItem copia = itens[0];
  while (itens.Count() < 51) itens.New() = copia;
  TZUZaXmlDocument d;
  d.LoadFromXml(Escrever(n));
  // The limit of 50 is a warning, not a cut: the item beyond it is written too.
  EXPECT_EQ(proprio::Filhos(proprio::Filho(d.Root(), "Servicos"), "Servico").size(), 51u);
  EXPECT_NE(n.Alertas().find("Número de ocorrências maior que o máximo permitido - Máximo 50"),
            std::string::npos)
      << n.Alertas();
}

// Write, then read back: every field the layout carries is the same.
TEST_F(TELEscrita, WriteThenReadGivesTheSameNote) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  const std::string xml = Escrever(n);
  // n is still read after this second New(), so the collection has to leave its earlier notes in
  // place when it grows.
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  // what the layout does not carry back: the substituted RPS is one joined identifier
  EXPECT_EQ(teste_proprio::Diferencas(n.NFSe(), lida.NFSe(), teste_proprio::CamposExceto({})), "");
  EXPECT_EQ(lida.NFSe().Servico.ItemServico.Count(), 2);
}

// The document element says whether a text is an RPS or a note, and the note part of a reply
// is read: its situation, its identifiers and the note it carries.
TEST_F(TELEscrita, TheReaderTakesItsPathFromTheDocumentElement) {
  // Tipo is the kind of document the reader must report, and Conferir checks the note it filled.
  struct {
    const char* Nome;
    std::string Xml;
    TtpXML Tipo;
    std::function<void(const TNFSe&)> Conferir;
  } casos[] = {
      {"an RPS that mentions <Nfse in its remarks",
       "<Rps><Id>0000000000123A1</Id><Observacao>ver &lt;Nfse&gt; anterior</Observacao>"
       "<IdentificacaoRps><Numero>123</Numero><Serie>A1</Serie><Tipo>1</Tipo></IdentificacaoRps>"
       "</Rps>",
       TtpXML::txmlRPS,
       [](const TNFSe& n) {
         // The remark contains "<Nfse>" only as escaped text. It must neither turn the RPS into a
         // note nor come back still escaped.
         EXPECT_EQ(n.OutrasInformacoes, "ver <Nfse> anterior");
         EXPECT_EQ(n.IdentificacaoRps.Numero, "123");
       }},
      {"a cancelled note part",
       "<notasFiscais><numero>77</numero><idRps>R1</idRps><rpsNumero>12</rpsNumero>"
       "<situacao>C</situacao><idNota><idNota>CHAVE77</idNota></idNota></notasFiscais>",
       TtpXML::txmlNFSe,
       [](const TNFSe& n) {
         EXPECT_EQ(n.Numero, "77");
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         // The value comes from the inner of the two nested "idNota" elements and goes before
         // "idRps", which is R1 here.
         EXPECT_EQ(n.CodigoVerificacao, "CHAVE77");
         EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
       }},
      {"an active note part",
       "<r><nfeRpsNotaFiscal><numero>78</numero><idRps>R2</idRps>"
       "<situacao>A</situacao></nfeRpsNotaFiscal></r>",
       TtpXML::txmlNFSe,
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         // With no "idNota" in the reply, "idRps" takes its place.
         EXPECT_EQ(n.CodigoVerificacao, "R2");
       }},
      {"a situation not given is no cancellation",
       "<notasFiscais><numero>79</numero></notasFiscais>", TtpXML::txmlNFSe,
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal); }},
      {"the Nfse's status decides over the part's situation",
       "<r><notasFiscais><numero>80</numero><situacao>C</situacao></notasFiscais><Nfse>"
       "<Status>1</Status><IdentificacaoNfse><Numero>5</Numero><Serie>A</Serie></IdentificacaoNfse>"
       "<Servicos><Servico><Quantidade>2</Quantidade><ValorServico>10.00</ValorServico>"
       "<Aliquota>0.02</Aliquota></Servico></Servicos>"
       "<Valores><ValorServicos>10</ValorServicos><OutrasRetencoes>1.5</OutrasRetencoes>"
       "</Valores></Nfse></r>",
       TtpXML::txmlNFSe,
       [](const TNFSe& n) {
         // The part says C, the Nfse says 1, and the Nfse wins. The number still comes from the
         // part (80), while the Nfse's own number, 5, goes to InfID.
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_EQ(n.Numero, "80");
         EXPECT_EQ(n.InfID.ID, "5");
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, TDecimal::FromString("10"));
         // The item's value is its total, so the unit value is derived: 10 for a quantity of 2
         // gives 5.
         EXPECT_EQ(n.Servico.ItemServico[0].ValorUnitario, TDecimal::FromString("5"));
         // The rate travels as a fraction and is kept as a percentage: 0.02 is read as 2, the
         // reverse of the writer's 5 to 0.0500.
         EXPECT_EQ(n.Servico.ItemServico[0].Aliquota, TDecimal::FromString("2"));
         EXPECT_EQ(n.Servico.Valores.OutrasRetencoes, TDecimal::FromString("1.5"));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNotaFiscal& n = comp.NotasFiscais().New();
    // Starts as a kind that no case expects, so the check below passes only if the reader really
    // sets it.
    TtpXML tipo = TtpXML::txmlEspelho;
    std::string tratado, alertas;
    ASSERT_TRUE(comp.Provider()->LerXML(c.Xml, n.NFSe(), tipo, tratado, alertas));
    EXPECT_EQ(tipo, c.Tipo);
    c.Conferir(n.NFSe());
  }
}

// --- ABRASF 2.04 and the services table ------------------------------------------------------

TEST_F(TELTeste, Layout204RequestsAreGoldenAndValid) {
  SemIntermediario = true;  // the ABRASF fixture's intermediary has no municipality
  PrepararEL(kEL204);
  const std::string e = "abrasf_v2.04/nfse_v2_04.xsd";
  const std::vector<TCaso> casos = {
      {"sincrono", "RecepcionarLoteRpsSincrono", "sincrono", "nfseDadosMsg", e, ""},
      {"por-rps", "ConsultarNfsePorRps", "rps", "nfseDadosMsg", e, ""},
      {"cancelar", "CancelarNfse", "cancelar", "nfseDadosMsg", e, ""},
  };
  for (const TCaso& c : casos) {
    Conferir(kEL204, c, kConformidade, kGolden, kFonte + "/Schemas/NFSe/");
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(kNameSpaceABRASFv2) + "/" + c.Operacao);
    // Header and message are separate arguments of the operation; the header has to give version
    // 2.04 in both its attribute and its element.
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "nfseCabecMsg"),
              "<cabecalho versao=\"2.04\" xmlns=\"" + std::string(kNameSpaceABRASFv2) +
                  "\"><versaoDados>2.04</versaoDados></cabecalho>");
  }
}

// The 2.04 operations without a golden request go out as their rows say: the action, the
// operation element with its request element and the message in CDATA.
TEST_F(TELTeste, Layout204OtherOperationsGoAsTheirRows) {
  SemIntermediario = true;
  PrepararEL(kEL204);
  for (const char* nome : {"lote", "gerar", "consulta-lote", "prestado", "tomado"}) {
    SCOPED_TRACE(nome);
    // Looks up the operation behind the short name in the shared table, so the names in this loop
    // have to match the ones listed there.
    const std::string op = [&] {
      for (const teste_provedor::TOp& o : teste_provedor::kOpsAbrasf2)
        if (std::string(o.Nome) == nome) return std::string(o.Op);
      return std::string();
    }();
    // Cleared in each turn, so that exactly one request can be demanded below.
    Servidor().Limpar();
    Rodar(nome);
    const auto q = Servidor().Requisicoes(op);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(kNameSpaceABRASFv2) + "/" + op);
    // Only the opening of the body is compared: operation, request element and the start of the
    // header's CDATA. The response is not examined here.
    EXPECT_NE(q[0].Corpo.find("<nfse:" + op + "><nfse:" + op + "Request><nfseCabecMsg><![CDATA["),
              std::string::npos)
        << q[0].Corpo;
  }
  Servidor().Limpar();
  // The substitution goes through the component directly, not through Rodar, so the notes left by
  // the loop are removed and one is loaded for it.
  comp.NotasFiscais().Clear();
  CarregarNota();
  comp.SubstituirNFSe("501", "", "1", "Erro na emissao");
  const auto q = Servidor().Requisicoes("SubstituirNfse");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(kNameSpaceABRASFv2) + "/SubstituirNfse");
  EXPECT_NE(q[0].Corpo.find("<nfse:SubstituirNfse><nfse:SubstituirNfseRequest><nfseCabecMsg>"),
            std::string::npos)
      << q[0].Corpo;
}

// Every registered version of EL has its class; another version has none. A city of the
// services table on 2.04 selects that class with its address.
TEST(ELTabela, VersionsAndCitiesSelectTheirClass) {
  // These are plain tests without a fixture, so the registration has to be done here.
  RegistrarProvedoresEL();
  {
    TRAZeROVaZ comp;
    comp.SetProvedor(TnfseProvedor::proEL, TVersaoNFSe::ve100);
    EXPECT_NE(dynamic_cast<TRAVeZAZaProviderEL*>(comp.Provider().get()), nullptr);
    // A version without a class leaves the component with no provider at all, not with the one
    // selected just before.
    comp.SetProvedor(TnfseProvedor::proEL, TVersaoNFSe::ve203);
    EXPECT_EQ(comp.Provider(), nullptr);
  }
  TRAZeROVaZ comp;
  // The address expected at the end is the production one, so the environment has to be set before
  // it is asked for.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  // The city code alone fills in provider and version from the services table; both are then
  // handed to the component to create the class.
  g.SetCodigoMunicipio(1100205);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proEL);
  comp.SetProvedor(g.Provedor(), g.Versao());
  auto* p = dynamic_cast<TRAVeZAZaProviderEL204*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionar),
            "https://nfse-backend.portovelho.ro.gov.br/producao/NfseWSService?wsdl");
}

}  // namespace
