/*
 * Drives the Equiplano provider through the component and checks both what it sends and what it
 * makes of the replies. The service tests register the provider, call PrepararEquiplano, put a
 * reply in place and run one of the component's operations, then read the recorded request and the
 * response object under WebService(). A second fixture needs no service and only writes and reads
 * RPS XML, while the plain tests cover the service code split, the joining of reply and RPS, and
 * the choice of class by city. The notes come from PreencherNota, so the expected amounts and
 * texts below depend on that shared filling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/equiplano/Equiplano.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

// The other folder constants are built from this one. Constants of one source file are initialised
// in the order they are written, so it has to stay first.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/equiplano/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";
const std::string kEsquemas = kFonte + "/Schemas/NFSe/Equiplano/1.00/";

// The last value is the municipality code that the city test at the end passes to
// SetCodigoMunicipio. The provider and version are used again when PrepararEquiplano selects the
// provider.
const TAlvo kEquiplano{TnfseProvedor::proEquiplano, TVersaoNFSe::ve100, "Equiplano", "Equiplano",
                       4100806};

// The same name is the key under which a reply is queued and under which the recorded requests are
// looked up, so both sides must use it unchanged.
const char* const kEnvio = "esRecepcionarLoteRps";

// The answer document inside the operation's return, as markup.
std::string Retorno(const std::string& AOperacao, const std::string& AResposta) {
  // AResposta goes in as it is, without escaping, so callers must pass well-formed XML and escape
  // their own text, as the "&amp;" in the query by RPS does. The element names derive from
  // AOperacao: "esConsultarLoteRps" gives "esConsultarLoteRpsResponse".
  return teste_proprio::Envelope("<ns:" + AOperacao + "Response xmlns:ns=\"" + equiplano::kServico +
                                 "\"><ns:return>" + AResposta + "</ns:return></ns:" + AOperacao +
                                 "Response>");
}

// Fixture for the tests that exchange messages. SetUp only registers the provider; each test calls
// PrepararEquiplano itself before it uses the component.
class TEquiplanoTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // The base fixture is set up first. Registration has to come before a provider is selected,
  // since it is what ties proEquiplano to its class.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresEquiplano();
  }
  // Leaves the component with Equiplano selected, the entity code set and the certificate in use
  // for HTTP. The steps depend on their order.
  void PrepararEquiplano() {
    Preparar(kEquiplano);
    // the city's entity code on the provider's side
    comp.Configuracoes().WebServices().Params().push_back("Params=CodigoCidade:350");
    // Selected after the parameter was added, so that the provider is configured with 350 as its
    // entity code. That value is expected later in idEntidade.
    comp.SetProvedor(kEquiplano.Provedor, kEquiplano.Versao);
    // This setting belongs to the provider object, not to the component's configuration, so it is
    // made after SetProvedor has chosen that object.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  // Leaves the component holding exactly one note, RPS 45 of series 1. The inline replies refer to
  // it: nrRps 45 matches this note and 46 does not. Tests that loop call it again, because a query
  // may have loaded an NFS-e into the previous note.
  void NotaPropria() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().IdentificacaoRps.Serie = "1";
    // The shared note has a deduction, and the writer puts this justification beside it as
    // dsJustificativaDeducao.
    n.NFSe().Servico.Valores.JustificativaDeducao = "Material";
    n.NFSe().Tomador.Endereco.xPais = "Brasil";
    // Comes last so that the XML includes the fields set above. The NFS-e is later built from this
    // RPS and the reply, so a field changed after this call would be missing from it.
    n.GerarXML();  // the RPS as it was sent
  }
  // ANome is the short name of a stored reply: "enviar" is looked up as "Equiplano-enviar" in the
  // respostas folder. Retorno serves the replies written inside the tests instead.
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "Equiplano-" + ANome));
  }
  using TProvedorSoapFixture::Resposta;
};

// The batch: signed over lote, valid against the package, golden, the issuer named by CNPJ,
// registration and entity code, the hostile texts carried unchanged, the version "1" beside it.
TEST_F(TEquiplanoTeste, TheBatchIsSignedValidAndGolden) {
  PrepararEquiplano();
  // The reply has to be queued before Emitir, which sends the request and reads its answer within
  // the same call.
  Servidor().Responder(kEnvio, {R("enviar")});
  NotaPropria();
  // The first argument is the batch number and comes back below as nrLote 15.
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "1234567");
  EXPECT_EQ(r.Data.IsoDateTime(), "2026-12-01T10:00:00");
  const auto q = Servidor().Requisicoes(kEnvio);
  // Fatal on purpose: the lines below index q[0], which must not be touched when nothing was sent.
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "Equiplano-lote.txt");
  EXPECT_EQ(teste_provedor::Acao(q[0]), "urn:esRecepcionarLoteRps");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "nrVersaoXml"), "1");
  // The message travels escaped inside the xml element. From here on m is used as a document of
  // its own: checked against the schema, searched for signatures and parsed.
  const std::string m = teste_provedor::Parte(q[0].Corpo, "xml");
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, kEsquemas + "esRecepcionarLoteRpsEnvio_v01.xsd"), "");
  int assinaturas = 0;
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(m, {"lote"}, assinaturas), "");
  // The count is checked apart from the verification result, which pins the batch to exactly one
  // signature; signing each RPS as well would fail here.
  EXPECT_EQ(assinaturas, 1);
  TZUZaXmlDocument d;
  d.LoadFromXml(m);
  proprio::No lote = proprio::Filho(d.Root(), "lote");
  proprio::No prestador = proprio::Filho(lote, "prestador");
  EXPECT_EQ(proprio::Texto(lote, "nrLote"), "15");
  EXPECT_EQ(proprio::Texto(lote, "qtRps"), "1");
  EXPECT_EQ(proprio::Texto(prestador, "nrCnpj"), "11222333000181");
  EXPECT_EQ(proprio::Texto(prestador, "isOptanteSimplesNacional"), "1");
  EXPECT_EQ(proprio::Texto(prestador, "idEntidade"), "350");
  proprio::No rps = proprio::Filho(proprio::Filho(lote, "listaRps"), "rps");
  // The text has been escaped once for the message and again for the envelope. Finding the
  // original after parsing shows that neither step lost or doubled an escape.
  EXPECT_EQ(proprio::Texto(proprio::Filho(rps, "tomador"), "nmTomador"), teste_nfse::kTextoHostil);
  const std::vector<proprio::No> servicos =
      proprio::Filhos(proprio::Filho(rps, "listaServicos"), "servico");
  // The shared note has two items and each becomes a servico of its own. The check is fatal
  // because servicos[0] is read next.
  ASSERT_EQ(servicos.size(), 2u);
  EXPECT_EQ(proprio::Texto(servicos[0], "dsDiscriminacaoServico"), teste_nfse::kTextoHostil);
}

// The other five requests: signed, valid, golden, each with its SOAP action.
TEST_F(TEquiplanoTeste, QueriesAndCancellationAreSignedValidAndGolden) {
  PrepararEquiplano();
  // Each row starts with the case name, which the loop uses to pick its extra checks, and the SOAP
  // operation, which gives the expected action "urn:" plus that name. The query by RPS is the one
  // row that ends in rps instead of prestador.
  const std::vector<TCaso> casos = {
      {"situacao", "esConsultarSituacaoLoteRps", "situacao", "xml",
       "esConsultarSituacaoLoteRpsEnvio_v01.xsd", "prestador"},
      {"consulta-lote", "esConsultarLoteRps", "lote", "xml", "esConsultarLoteRpsEnvio_v01.xsd",
       "prestador"},
      {"por-rps", "esConsultarNfsePorRps", "rps", "xml", "esConsultarNfsePorRpsEnvio_v01.xsd",
       "rps"},
      {"nfse", "esConsultarNfse", "nfse", "xml", "esConsultarNfseEnvio_v01.xsd", "prestador"},
      {"cancelar", "esCancelarNfse", "cancelar", "xml", "esCancelarNfseEnvio_v01.xsd", "prestador"},
  };
  // A reference, so each pass of the loop sees the response objects as the latest call left them.
  const TWebServices& w = comp.WebService();
  for (const TCaso& c : casos) {
    // A fresh note for each case, so that an NFS-e loaded by one query cannot influence the next.
    NotaPropria();
    const std::string m = Conferir(kEquiplano, c, kRespostas, kGolden, kEsquemas);
    EXPECT_EQ(teste_provedor::Acao(Servidor().Requisicoes(c.Operacao).at(0)), "urn:" + c.Operacao);
    EXPECT_NE(m.find("<idEntidade>350</idEntidade>"), std::string::npos) << m;
    if (c.Nome == "situacao") EXPECT_EQ(w.ConsultaSituacao.Situacao, "4");
    if (c.Nome == "cancelar") {
      EXPECT_EQ(w.CancelaNFSe.RetCancelamento.Situacao, "true");
      EXPECT_EQ(teste_provedor::Parte(m, "dsMotivoCancelamento"), teste_nfse::kTextoHostil);
    }
    if (c.Nome == "situacao" || c.Nome == "consulta-lote")
      EXPECT_EQ(teste_provedor::Parte(m, "nrProtocolo"), "1234567");  // the protocol only
    if (c.Nome == "nfse") EXPECT_EQ(w.ConsultaNFSe.NumeroNota, "123");
    // The checks that follow concern the note loaded by the query by RPS. The count must still be
    // 1: the reply fills the existing note and does not add another.
    if (c.Nome != "por-rps") continue;
    // the note of the reply joins the RPS sent: what the RPS said stays
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    const TNFSe& n = comp.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "123");
    EXPECT_EQ(n.CodigoVerificacao, "CV123");
    EXPECT_EQ(n.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
    EXPECT_EQ(n.Servico.ItemServico.Count(), 2);
  }
}

// The batch end to end: sent, the batch queried, the note loaded into the RPS sent and saved
// as "-nfse.xml".
TEST_F(TEquiplanoTeste, BatchEndToEnd) {
  PrepararEquiplano();
  Servidor().Responder(kEnvio, {R("enviar")});
  Servidor().Responder("esConsultarLoteRps", {R("lote")});
  // Makes Emitir query the batch itself once it is sent, which is why this test never calls
  // ConsultarLoteRps.
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  // Up to five attempts are allowed, yet exactly one query is expected below: a reply that already
  // brings the note must end the retries.
  comp.Configuracoes().WebServices().SetTentativas(5);
  NotaPropria();
  comp.Emitir("15", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "1234567");
  EXPECT_EQ(Servidor().Requisicoes("esConsultarLoteRps").size(), 1u);
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.CodigoVerificacao, "CV123");
  EXPECT_EQ(l.NumeroRps, "45");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.DataEmissao.IsoDateTime(), "2026-12-02T10:00:00");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, TDecimal::FromString("500"));
  // The file name starts with the NFS-e number from the reply, 123, and not with the RPS number
  // 45.
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);
}

// Missing inputs: the errors, nothing sent. A batch status with only the batch number sends it.
TEST_F(TEquiplanoTeste, MissingInputsSendNothing) {
  PrepararEquiplano();
  // Keeps the cancellation from being followed by a query, so that its own errors are what is
  // examined.
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  // Starts from an empty record, since any request found further down counts as a failure.
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  comp.ConsultarSituacao("", "");
  comp.ConsultarLoteRps("", "");
  comp.ConsultarNFSePorRps("", "1", "1");
  comp.ConsultarNFSePorNumero("");
  // Has a reason but no note number, so the missing number is what yields X108. The later
  // semMotivo is the reverse, a number without a reason, and yields X110.
  TInfCancelamento semNumero;
  semNumero.MotCancelamento = "Erro";
  comp.CancelarNFSe(semNumero);
  // Each service keeps its own response object, so all five calls can run first and be checked
  // here afterwards.
  const std::pair<const TNFSeWebserviceResponse*, std::vector<std::string>> casos[] = {
      {&w.ConsultaSituacao, {"X101", "X111"}},
      {&w.ConsultaLoteRps, {"X101", "X111"}},
      {&w.ConsultaNFSeporRps, {"X102"}},
      {&w.ConsultaNFSe, {"X108"}},
      {&w.CancelaNFSe, {"X108"}},
  };
  // Compares the whole list of codes in order, so an extra error fails as much as a missing one.
  for (const auto& [r, codigos] : casos) {
    std::vector<std::string> c;
    for (const auto& e : r->Erros) c.push_back(e.Codigo);
    EXPECT_EQ(c, codigos) << Erros(*r);
  }
  TInfCancelamento semMotivo;
  semMotivo.NumeroNFSe = "123";
  comp.CancelarNFSe(semMotivo);
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X110");
  // A complete note is in place, which leaves the empty batch number as the thing to complain
  // about.
  NotaPropria();
  comp.Emitir("", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_NE(Erros(w.Emite).find("Número do Lote não informado."), std::string::npos)
      << Erros(w.Emite);
  // Reports each request that went out by its service name, instead of only a count.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;

  // From here a request is expected. With an empty protocol and batch 15, the message must carry
  // nrLoteRps and leave nrProtocolo out altogether.
  Servidor().Responder("esConsultarSituacaoLoteRps", {R("situacao")});
  comp.ConsultarSituacao("", "15");
  const auto q = Servidor().Requisicoes("esConsultarSituacaoLoteRps");
  ASSERT_EQ(q.size(), 1u);
  const std::string m = teste_provedor::Parte(q[0].Corpo, "xml");
  EXPECT_EQ(teste_provedor::Parte(m, "nrLoteRps"), "15");
  EXPECT_EQ(m.find("nrProtocolo"), std::string::npos);
}

// The query by RPS judges its replies as every provider of the frame does; the server's erro
// lines are errors with their codes, a note of another RPS or none is no success.
TEST_F(TEquiplanoTeste, TheQueryByRpsJudgesItsReplies) {
  PrepararEquiplano();
  const std::string op = "esConsultarNfsePorRps";
  const std::string raiz = "esConsultarNfsePorRpsResposta";
  // Wraps the content in the operation's answer root, so each case below spells out only what
  // differs.
  auto resposta = [&](const std::string& AConteudo) {
    return Retorno(op, "<" + raiz + ">" + AConteudo + "</" + raiz + ">");
  };
  const std::string nota =
      "<nrNfse>123</nrNfse><cdAutenticacao>CV123</cdAutenticacao>"
      "<dtEmissaoNfs>2026-12-02T10:00:00</dtEmissaoNfs>";
  // Starts with the cases shared by the providers of the frame and adds Equiplano's own. A row
  // holds a name, the reply, the expected success, the error codes and the message texts.
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  casos.push_back({"two errors",
                   resposta("<mensagemRetorno><listaErros><erro><cdMensagem>E1</cdMensagem>"
                            "<dsMensagem>RPS não encontrado</dsMensagem></erro><erro>"
                            "<cdMensagem>E2</cdMensagem><dsMensagem>Consulte &amp; tente"
                            "</dsMensagem></erro></listaErros></mensagemRetorno>"),
                   false,
                   {"E1", "E2"},
                   {"RPS não encontrado", "Consulte & tente"}});
  // The erro stands directly under mensagemRetorno here, the second place where errors are looked
  // for when there is no listaErros.
  casos.push_back({"an error without the list",
                   resposta("<mensagemRetorno><erro><cdMensagem>E3</cdMensagem><dsMensagem>Falha"
                            "</dsMensagem></erro></mensagemRetorno>"),
                   false,
                   {"E3"},
                   {"Falha"}});
  // An empty mensagemRetorno is not an error in itself; X203 comes from the reply having no note.
  casos.push_back({"no note", resposta("<mensagemRetorno/>"), false, {"X203"}, {}});
  casos.push_back({"the note of another RPS",
                   resposta("<nfse>" + nota + "<nrRps>46</nrRps></nfse>"),
                   false,
                   {"X203"},
                   {}});
  casos.push_back(
      {"the note", resposta("<nfse>" + nota + "<nrRps>45</nrRps></nfse>"), true, {}, {}});
  // The callback runs once for each case. It clears the notes first, so a note loaded by an
  // earlier case cannot satisfy a later one, and then asks for RPS 45; a reply about RPS 46
  // therefore ends in X203.
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    comp.NotasFiscais().Clear();
    comp.ConsultarNFSePorRps("45", "1", "1");
    return comp.WebService().ConsultaNFSeporRps;
  });
}

// The batch query: a single note of another RPS than the last note's fills the reply but
// stores nothing; a list without notes is "X203".
TEST_F(TEquiplanoTeste, TheBatchQueryStoresOnlyTheNoteOfItsRps) {
  PrepararEquiplano();
  const std::string op = "esConsultarLoteRps";
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {Retorno(op,
                         "<esConsultarLoteRpsResposta><nfse><nrNfse>9</nrNfse><cdAutenticacao>"
                         "CV9</cdAutenticacao><dtEmissaoNfs>2026-12-02</dtEmissaoNfs><nrRps>46"
                         "</nrRps></nfse></esConsultarLoteRpsResposta>")};
  // Connects d to the component. The second half of the test only assigns new Respostas and does
  // not install again, so d must stay alive for as long as queries are made.
  d.Instalar(comp);
  NotaPropria();
  comp.ConsultarLoteRps("1234567", "");
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  // The mismatch between RPS 46 in the reply and RPS 45 in the note is not a failure here, unlike
  // in the query by RPS: the response is filled and only the note is left alone.
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.NumeroNota, "9");
  EXPECT_EQ(l.NumeroRps, "46");
  EXPECT_EQ(l.CodigoVerificacao, "CV9");
  // Both the note's number and its NFS-e XML must be untouched, which shows that nothing was
  // stored in part.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "");
  EXPECT_TRUE(comp.NotasFiscais()[0].XmlNfse().empty());

  d.Respostas = {
      Retorno(op, "<esConsultarLoteRpsResposta><listaNfse/></esConsultarLoteRpsResposta>")};
  // l is a reference to the same response object, so the checks below see this second query. One
  // error in total also shows that nothing is left over from the first.
  comp.ConsultarLoteRps("1234567", "");
  EXPECT_FALSE(l.Sucesso);
  ASSERT_EQ(l.Erros.Count(), 1);
  EXPECT_EQ(l.Erros[0].Codigo, "X203");
}

// --- writer and reader -----------------------------------------------------------------------

TEST(EquiplanoCodigo, TheServiceCodeSplitsIntoItemAndSubItem) {
  // The dots do not decide the split: "7.02.1" has the digits 7021 and gives 70 and 21, just as
  // "105" gives 1 and 5. Leading zeros add nothing, so "01.05" equals "1.05", and "0.9" is refused
  // like "9".
  struct {
    const char* Codigo;
    bool Ok;
    int Item, SubItem;
  } casos[] = {
      {"1.01", true, 1, 1}, {"14.01", true, 14, 1}, {"01.05", true, 1, 5},
      {"105", true, 1, 5},  {"1.1", true, 1, 1},    {"7.02.1", true, 70, 21},
      {"9", false, 0, 0},   {"0.9", false, 0, 0},   {"", false, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    // Starting at -1 proves that both outputs are written even on refusal, where they must come
    // back as 0.
    int item = -1, sub = -1;
    EXPECT_EQ(equiplano::DividirCodigoServico(c.Codigo, item, sub), c.Ok);
    EXPECT_EQ(item, c.Item);
    EXPECT_EQ(sub, c.SubItem);
  }
}

// Fixture for writing and reading XML alone: it selects the provider directly and prepares no
// service, folder or certificate. Each test gets a new component.
class TEquiplanoEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistrarProvedoresEquiplano();
    comp.SetProvedor(TnfseProvedor::proEquiplano, TVersaoNFSe::ve100);
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on having a
    // provider.
    ASSERT_NE(comp.Provider(), nullptr);
  }
  TRAZeROVaZ comp;
};

TEST_F(TEquiplanoEscrita, WriterEdgeCases) {
  // Each case changes one aspect of a freshly filled note through Mudar and lists just the
  // elements that this affects.
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;  // element, text ("-": absent)
    bool Alerta;
  } casos[] = {
      {"one item: the note's totals",
       [](TNFSe& n) {
         // Removing the second of the two items leaves one line, which then takes its amounts from
         // the note: 500.00 for the service and, less the deduction of 10.00, a base of 490.00.
         // The code 14.01 is split into 14 and 1.
         n.Servico.ItemServico.Delete(1);
         n.Servico.ItemListaServico = "14.01";
       },
       {{"nrServicoItem", "14"},
        {"nrServicoSubItem", "1"},
        {"vlServico", "500.00"},
        {"vlBaseCalculo", "490.00"}},
       false},
      {"no deduction: no deducao",
       [](TNFSe& n) { n.Servico.Valores.ValorDeducoes = TDecimal(); },
       {{"deducao", "-"}},
       false},
      {"a deduction in every line",
       [](TNFSe& n) { n.Servico.Valores.JustificativaDeducao = "Material"; },
       {{"vlDeducao", "10.00"}, {"dsJustificativaDeducao", "Material"}},
       false},
      {"taker without document",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = ""; },
       {{"tomador", "-"}},
       false},
      {"taker without name",
       [](TNFSe& n) { n.Tomador.RazaoSocial = ""; },
       {{"tomador", "-"}},
       false},
      {"a foreign taker",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.DocEstrangeiro = "P123"; },
       {{"tpDocumento", "3"}, {"dsDocumentoEstrangeiro", "P123"}},
       false},
      {"a taker's CPF",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
       {{"tpDocumento", "1"}, {"nrDocumento", "12345678909"}},
       false},
      {"withheld",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {{"isIssRetido", "1"}},
       false},
      {"a code below 10: an alert, no crash",
       [](TNFSe& n) {
         n.Servico.ItemServico.Delete(1);
         // DividirCodigoServico refuses "9". The writer must still produce an rps, with no value
         // for nrServicoItem and an alert that names the element.
         n.Servico.ItemListaServico = "9";
       },
       {{"nrServicoItem", ""}},
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    c.Mudar(n.NFSe());
    const std::string xml = n.GerarXML();
    ASSERT_NE(xml.find("<rps"), std::string::npos);
    TZUZaXmlDocument d;
    d.LoadFromXml(xml);
    for (const auto& [tag, texto] : c.Esperado) {
      const std::string achado = teste_provedor::Parte(xml, tag);
      // The search text has no closing bracket, so an element with attributes is found too. It
      // would also match a longer name with the same beginning, which matters when adding a case
      // marked as absent.
      const bool existe = xml.find("<" + tag) != std::string::npos;
      if (texto == "-")
        EXPECT_FALSE(existe) << tag;
      else
        EXPECT_EQ(achado, texto) << tag;
    }
    // Checked in both directions: the cases without an alert must not mention nrServicoItem.
    // Alerts about other elements are not looked at.
    EXPECT_EQ(n.Alertas().find("nrServicoItem") != std::string::npos, c.Alerta) << n.Alertas();
  }
}

// Write, then read back: every field the layout carries is the same.
TEST_F(TEquiplanoEscrita, WriteThenReadGivesTheSameNote) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  const std::string xml = n.GerarXML();
  // n is still compared after this second note is added, so adding a note must leave references to
  // earlier ones valid.
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  // what the RPS does not carry (the issuer and the regime go in the batch, once), the name the
  // municipality's code gives, and the base of the lines, which the fixture's items leave empty
  EXPECT_EQ(
      teste_proprio::Diferencas(n.NFSe(), lida.NFSe(),
                                teste_proprio::CamposExceto({"RegimeEspecialTributacao",
                                                             "OptanteSimplesNacional",
                                                             "OutrasInformacoes",
                                                             "Intermediario.RazaoSocial",
                                                             "Intermediario.CpfCnpj",
                                                             "Intermediario.InscricaoMunicipal",
                                                             "Prestador.CpfCnpj",
                                                             "Prestador.InscricaoMunicipal",
                                                             "Prestador.RazaoSocial",
                                                             "Prestador.NomeFantasia",
                                                             "Prestador.TipoLogradouro",
                                                             "Prestador.Endereco",
                                                             "Prestador.Numero",
                                                             "Prestador.Complemento",
                                                             "Prestador.Bairro",
                                                             "Prestador.CodigoMunicipio",
                                                             "Prestador.xMunicipio",
                                                             "Prestador.UF",
                                                             "Prestador.CEP",
                                                             "Prestador.Telefone",
                                                             "Prestador.Email",
                                                             "Tomador.NomeFantasia",
                                                             "Tomador.InscricaoMunicipal",
                                                             "Tomador.TipoLogradouro",
                                                             "Tomador.xMunicipio",
                                                             "Servico.CodigoMunicipio",
                                                             "Valores.OutrasRetencoes",
                                                             "Valores.OutrosDescontos",
                                                             "Valores.BaseCalculo",
                                                             "ItemServico"})),
      "");
  // a line is its total at quantity 1: the lines still add up to the note
  const TDadosServico& s = lida.NFSe().Servico;
  ASSERT_EQ(s.ItemServico.Count(), 2);
  EXPECT_EQ(s.ItemServico[0].ValorTotal, TDecimal::FromString("100"));
  // The layout carries item and sub-item as separate numbers, 1 and 5, and the reader puts them
  // back together with two digits each.
  EXPECT_EQ(s.ItemServico[0].ItemListaServico, "01.05");
  EXPECT_EQ(s.ItemServico[0].Descricao, teste_nfse::kTextoHostil);
  EXPECT_EQ(s.ItemServico[1].ValorISS, TDecimal::FromString("20"));
  // The note's description is not stored by itself in the RPS; on reading it is the lines'
  // descriptions joined in order with nothing between them.
  EXPECT_EQ(s.Discriminacao, std::string(teste_nfse::kTextoHostil) + "Manutencao");
}

// The NFS-e of a reply keeps its own part up to the RPS fields, then the RPS sent.
TEST(EquiplanoNfse, TheNoteJoinsTheReplyAndTheRps) {
  // Both inputs have nrRps, and the result must have it once. The element x stands for the content
  // that only the RPS has.
  const std::string rps = std::string("<rps xmlns=\"") + equiplano::kEsquema +
                          "\"><nrRps>45</nrRps><nrEmissorRps>1</nrEmissorRps><x>rps</x></rps>";
  const std::string resposta =
      "<r><nfse><nrNfse>1</nrNfse><cdAutenticacao>C</cdAutenticacao><nrRps>45</nrRps>"
      "<y>resposta</y></nfse></r>";
  // The reply is kept up to nrRps, so its y is dropped, and the RPS goes on from nrEmissorRps. The
  // namespace moves from rps to compNfse, and the inner nfse declares none.
  EXPECT_EQ(equiplano::MontarXmlNfse(rps, resposta),
            std::string("<compNfse xmlns=\"") + equiplano::kEsquema +
                "\"><nfse><nrNfse>1</nrNfse><cdAutenticacao>C</cdAutenticacao><nrRps>45</nrRps>"
                "<nrEmissorRps>1</nrEmissorRps><x>rps</x></nfse></compNfse>");
}

// Any version of the services table selects Equiplano's class; its city carries the entity code.
TEST(EquiplanoTabela, CitiesSelectTheClassWithTheirEntityCode) {
  // This test uses no fixture, so it registers the provider itself before the table's choice can
  // be turned into an object.
  RegistrarProvedoresEquiplano();
  TRAZeROVaZ comp;
  // Set before the provider is selected, because the address expected below is the one for
  // production.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  g.SetCodigoMunicipio(4100806);
  EXPECT_EQ(g.Provedor(), TnfseProvedor::proEquiplano);
  comp.SetProvedor(g.Provedor(), g.Versao());
  // The pointer does not own the provider. It is not used again after the next SetProvedor, which
  // may put another object in its place.
  auto* p = dynamic_cast<TRAVeZAZaProviderEquiplano*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  // No parameter was added by hand here, unlike in PrepararEquiplano, so 350 can only come from
  // the services table.
  EXPECT_EQ(p->CodigoCidade(), "350");
  EXPECT_EQ(p->ObterUrlServico(TMetodo::tmConsultarNFSe),
            "https://www.esnfs.com.br:8444/enfsws/services/Enfs");
  // A version other than the city's own must lead to the same class, since the registration does
  // not depend on the version.
  comp.SetProvedor(TnfseProvedor::proEquiplano, TVersaoNFSe::ve204);
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderEquiplano*>(comp.Provider().get()), nullptr);
}

}  // namespace
