/*
 * Tests the GeisWeb provider from both ends: whole exchanges against a test server, and the RPS
 * writer and note reader on their own. The first fixture registers the provider, prepares the
 * component and queues replies built by Retorno and Nfse; the tests then run an operation and
 * check the request that reached the server, the response object and the notes loaded. The second
 * fixture needs no server and compares what is written with what is read back. The same sample
 * values run through all of it, RPS 45 and note 123 above all, so changing one affects several
 * expectations.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/geisweb/GeisWeb.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_proprio::TCasoRetorno;
using teste_provedor::TAlvo;

// The source directory comes from the build, so the test data is found from any working directory.
// The constants below are built from this one and must stay after it.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/geisweb/testdata/";
const std::string kGolden = kPasta + "golden/";
const std::string kEsquemas = kFonte + "/Schemas/NFSe/GeisWeb/1.00/";

const TAlvo kGeisWeb{TnfseProvedor::proGeisWeb, TVersaoNFSe::ve100, "GeisWeb", "GeisWeb", 3507308};

// The reply of an operation as the service sends it: the document escaped in the operation's
// string part.
std::string Retorno(const std::string& AOperacao, const std::string& ADocumento) {
  // The operation's "Resposta" name appears twice, as the string part and, escaped inside it, as
  // the root of the document, which matches the two-step Caminho of the provider's table.
  // ADocumento is escaped once here, so it has to be well-formed XML by itself.
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" " +
         std::string(kNameSpaceXsi) + " " + kNameSpaceXsd + "><SOAP-ENV:Body><ns1:" + AOperacao +
         "Response xmlns:ns1=\"urn:geis\"><" + AOperacao + "Resposta xsi:type=\"xsd:string\">" +
         EscaparConteudo("<" + AOperacao + "Resposta>" + ADocumento + "</" + AOperacao +
                         "Resposta>") +
         "</" + AOperacao + "Resposta></ns1:" + AOperacao +
         "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A note of the replies.
std::string Nfse(const std::string& ANumero, const std::string& ARps) {
  // The values are chosen for the reader's checks: the city ends in its code, the dates are day
  // first, and 500.00 less 5.50 and 10.00 gives a net value of 484.50. The link is escaped twice,
  // as the service sends it, so one level is still there after parsing.
  return "<Nfse><IdentificacaoNfse><NumeroNfse>" + ANumero + "</NumeroNfse><CodigoVerificacao>CV" +
         ANumero + "</CodigoVerificacao><NumeroRps>" + ARps +
         "</NumeroRps></IdentificacaoNfse><DataEmissao>01/12/2026</DataEmissao><DataLancamento>"
         "02/12/2026</DataLancamento><Servico><Valores><ValorServicos>500.00</ValorServicos>"
         "<IssRetido>10.00</IssRetido></Valores><CodigoServico>105</CodigoServico>"
         "<TipoLancamento>N</TipoLancamento><Discriminacao>Tom &amp; Filhos</Discriminacao>"
         "</Servico><TomadorServico><RazaoSocial>Cliente</RazaoSocial><Endereco><Cidade>Campinas "
         "3509502</Cidade></Endereco></TomadorServico><OutrosImpostos><Inss>5.50</Inss>"
         "</OutrosImpostos><LinkConsulta>https://nf.exemplo/?n=" +
         ANumero + "&amp;amp;c=1</LinkConsulta></Nfse>";
}

// The message a request carries: the text of the operation's string part.
std::string Mensagem(const std::string& AEnvelope, const std::string& AOperacao) {
  // Parsing the envelope already undoes the escape of the string part, so the content is the
  // message itself. Operation and part bear the same name, hence the two equal steps. An envelope
  // without the part gives an empty text, which then fails the caller's comparison.
  TZUZaXmlDocument d;
  d.LoadFromXml(AEnvelope);
  proprio::No op = proprio::Filho(proprio::Filho(d.Root(), "Body"), AOperacao);
  proprio::No parte = proprio::Filho(op, AOperacao);
  return parte ? parte->Content() : "";
}

class TGeisWebTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and the provider is registered before any test selects it.
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorGeisWeb();
    // the package imports its signature schema from the provider's site: a catalog points
    // xmllint at the copy beside it
    Catalogo = ::testing::TempDir() + "geisweb-catalogo.xml";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the variable below points to it. The signature schema is listed both as a system
    // identifier and as a URI, so either kind of lookup finds the local copy.
    std::ofstream(Catalogo)
        << "<?xml version=\"1.0\"?><catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">"
           "<system systemId=\"http://www.geisweb.com.br/xsd/xmldsig-core-schema.xsd\" "
           "uri=\"file://"
        << kEsquemas << "xmldsig-core-schema.xsd\"/><uri name=\"http://www.geisweb.com.br/xsd/"
        << "xmldsig-core-schema.xsd\" uri=\"file://" << kEsquemas
        << "xmldsig-core-schema.xsd\"/></catalog>";
    // Applies to the whole process, so TearDown has to remove it again or later tests would
    // inherit the catalog.
    setenv("XML_CATALOG_FILES", Catalogo.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XML_CATALOG_FILES");
    TProvedorSoapFixture::TearDown();
  }
  void PrepararGeis(TpcnTipoAmbiente AAmbiente = TpcnTipoAmbiente::taHomologacao) {
    // The alias is put in the parameters before the provider is selected, and the certificate
    // option is set last because it belongs to the provider that SetProvedor leaves in place.
    Preparar(kGeisWeb);
    comp.Configuracoes().WebServices().Params().push_back("Params=AliasCidade:bofete");
    comp.Configuracoes().WebServices().SetAmbiente(AAmbiente);
    comp.SetProvedor(kGeisWeb.Provedor, kGeisWeb.Versao);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  void NotaPropria() {
    // Clearing first leaves exactly one note, which the later count of notes relies on.
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    // The same number as the NumeroRps in the replies: this is how the returned note finds the RPS
    // that was sent.
    n.NFSe().IdentificacaoRps.Numero = "45";
    // This text must come back unchanged after being written, signed, escaped and parsed, so it
    // exercises each escaping step.
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Valores.Aliquota = teste_proprio::D("5");
    n.NFSe().Servico.UFPrestacao = "RO";
    n.NFSe().RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSimplesNacional;
  }
  std::string Catalogo;
};

// Every request as the server receives it: the RPC-encoded operation, the message escaped in
// its string part, the action and namespace of the environment's path; the batch's RPS signed
// and the messages valid against the package.
TEST_F(TGeisWebTeste, RequestsAreGoldenSignedAndValid) {
  // Both environments appear, so the path is checked once as the table has it and once as
  // AjustarLinha rewrites it. Nome also selects the golden file.
  struct {
    std::string Nome, Operacao, Esquema;
    TpcnTipoAmbiente Ambiente;
    std::string Caminho;
  } casos[] = {
      {"sincrono", "EnviaLoteRps", "envio_lote_rps.xsd", TpcnTipoAmbiente::taHomologacao,
       "homologacao/modelo"},
      {"sincrono-producao", "EnviaLoteRps", "envio_lote_rps.xsd", TpcnTipoAmbiente::taProducao,
       "producao/bofete"},
      {"consulta-lote", "ConsultaLoteRps", "consulta_lote_rps.xsd", TpcnTipoAmbiente::taHomologacao,
       "homologacao/modelo"},
      {"nfse", "ConsultaNfse", "consulta_nfse.xsd", TpcnTipoAmbiente::taProducao,
       "producao/bofete"},
      {"cancelar", "CancelaNfse", "cancela_nfse.xsd", TpcnTipoAmbiente::taHomologacao,
       "homologacao/modelo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    PrepararGeis(c.Ambiente);
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    // Drops the requests of the previous case, so the count below covers this one alone.
    Servidor().Limpar();
    // Each operation has its own shape of success: the batch wraps the note in another element,
    // the batch query returns an Rps, and the cancellation adds a batch number. The Rps here has
    // no IdentificacaoNfse, so it also covers the fallback for the RPS number.
    const std::string doc =
        c.Operacao == "EnviaLoteRps"
            ? "<EnviaLoteRPSResposta>" + Nfse("123", "45") + "</EnviaLoteRPSResposta>"
        : c.Operacao == "ConsultaLoteRps"
            ? "<Rps><IdentificacaoRps><NumeroRps>45</NumeroRps></IdentificacaoRps></Rps>"
        : c.Operacao == "CancelaNfse" ? "<NumeroLote>7</NumeroLote>" + Nfse("123", "45")
                                      : Nfse("123", "45");
    Servidor().Responder(c.Operacao, {TRespostaNFSe::ComEnvelope(Retorno(c.Operacao, doc))});
    NotaPropria();
    TWebServices& w = comp.WebService();
    // Points to the response object of the operation under test; the emission is the default and
    // the other branches redirect it.
    const TNFSeWebserviceResponse* r = &w.Emite;
    if (c.Operacao == "EnviaLoteRps") {
      // The automatic mode is used on purpose: it has to end in the synchronous batch.
      comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    } else if (c.Operacao == "ConsultaLoteRps") {
      comp.ConsultarLoteRps("", "15");
      r = &w.ConsultaLoteRps;
    } else if (c.Operacao == "ConsultaNfse") {
      comp.ConsultarNFSePorNumero("123");
      r = &w.ConsultaNFSe;
    } else {
      TInfCancelamento ic;
      ic.NumeroNFSe = "123";
      comp.CancelarNFSe(ic);
      r = &w.CancelaNFSe;
    }
    EXPECT_TRUE(r->Sucesso) << Erros(*r);
    const auto q = Servidor().Requisicoes(c.Operacao);
    // A fatal check, because q[0] is read right after it.
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + "GeisWeb-" + c.Nome + ".txt");
    // Built from the provider's base and the expected path, apart from the table, so a wrong row
    // or a wrong replacement shows up. In production the path reads "producao/bofete".
    const std::string url =
        std::string("urn:") + geisweb::kBase + c.Caminho + "/webservice/GeisWebServiceImpl.php";
    EXPECT_EQ(teste_provedor::Acao(q[0]), url + "#" + c.Operacao);
    EXPECT_NE(q[0].Corpo.find("xmlns:geis=\"" + url + "\""), std::string::npos);
    // the message travels escaped: its start tag with "&lt;" and "&gt;"
    EXPECT_NE(q[0].Corpo.find("&lt;" + c.Operacao), std::string::npos) << q[0].Corpo;
    // From here on the checks concern the message inside, as the service would see it after
    // unescaping.
    const std::string m = Mensagem(q[0].Corpo, c.Operacao);
    EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, kEsquemas + c.Esquema), "");
    TZUZaXmlDocument d;
    d.LoadFromXml(m);
    EXPECT_EQ(proprio::Texto(d.Root(), "CnpjCpf"), "11222333000181");
    // The remaining checks concern the signed RPS and the loaded note, which the batch alone has.
    if (c.Operacao != "EnviaLoteRps") continue;
    EXPECT_EQ(proprio::Texto(d.Root(), "NumeroLote"), "15");
    proprio::No rps = proprio::Filho(d.Root(), "Rps");
    ASSERT_NE(rps, nullptr);
    // the RPS is signed whole (no Id): it verifies as the document it was signed as
    int assinaturas = 0;
    EXPECT_EQ(teste_provedor::VerificarAssinaturas(rps->OuterXml(), {}, assinaturas), "");
    // The number of signatures is checked apart from their validity, so an RPS without any cannot
    // pass.
    EXPECT_EQ(assinaturas, 1);
    EXPECT_EQ(proprio::Texto(proprio::Filho(rps, "Servico"), "Discriminacao"),
              teste_nfse::kTextoHostil);
    EXPECT_EQ(proprio::Texto(proprio::Filho(rps, "TomadorServico"), "RazaoSocial"),
              teste_nfse::kTextoHostil);
    EXPECT_EQ(proprio::Texto(rps, "DataEmissao"), "01/12/2026");
    // the note of the reply loaded into the RPS sent, with the reply's number
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
    // One escape is undone by the parser and the last one by the provider's replacement, which
    // leaves a plain "&".
    EXPECT_EQ(w.Emite.Link, "https://nf.exemplo/?n=123&c=1");
  }
}

// The note query's three forms and its checks.
TEST_F(TGeisWebTeste, TheNoteQueryChoosesItsForm) {
  PrepararGeis();
  TRAZeROVaZ& k = comp;
  // The commas and the order of the empty elements count, as the whole message is compared as
  // text.
  struct {
    const char* Nome;
    std::function<void()> Rodar;
    std::string Criterios;  // empty: X108
  } casos[] = {
      {"one number", [&] { k.ConsultarNFSePorFaixa("15", "15", 2); },
       "<NumeroNfse>15</NumeroNfse><DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>"},
      {"a range", [&] { k.ConsultarNFSePorFaixa("10", "20", 2); },
       "<NumeroNfse/><DtInicial/><DtFinal/><NumeroInicial>10</NumeroInicial>"
       "<NumeroFinal>20</NumeroFinal>"},
      {"a number without digits and no dates: no criteria",
       [&] { k.ConsultarNFSePorFaixa("x", "", 2); }, ""},
      {"a period without number: X108",
       [&] {
         // A query by period brings dates but no first number, so it stops at the check for the
         // number.
         k.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                                   TDateTime::EncodeDate(2026, 12, 31), 2);
       },
       "X108"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Done for each case, so the refused one can prove that nothing was sent.
    Servidor().Limpar();
    Servidor().Responder("ConsultaNfse",
                         {TRespostaNFSe::ComEnvelope(Retorno("ConsultaNfse", Nfse("15", "45")))});
    c.Rodar();
    const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
    const auto q = Servidor().Requisicoes("ConsultaNfse");
    // "X108" marks a case that must be refused before sending. An empty text is a request that
    // does go out, with no criteria between the provider's number and the page.
    if (c.Criterios == "X108") {
      ASSERT_EQ(r.Erros.Count(), 1);
      EXPECT_EQ(r.Erros[0].Codigo, "X108");
      EXPECT_TRUE(q.empty());
      continue;
    }
    ASSERT_EQ(q.size(), 1u) << Erros(r);
    // Compared in full, so the order of the elements is part of the test. The page of the call, 2,
    // must appear in each form.
    EXPECT_EQ(Mensagem(q[0].Corpo, "ConsultaNfse"),
              "<ConsultaNfse><CnpjCpf>11222333000181</CnpjCpf><Consulta><CnpjCpfPrestador>"
              "11222333000181</CnpjCpfPrestador>" +
                  c.Criterios + "<Pagina>2</Pagina></Consulta></ConsultaNfse>");
  }
}

// How the replies are judged: Msg lines are errors (and load no note), a missing result is
// the service's own error.
TEST_F(TGeisWebTeste, RepliesAreJudged) {
  PrepararGeis();
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  // Two lines, to show that each becomes an error of its own and in order. The escaped "&" has to
  // read as a plain one in the description.
  const std::string msgs =
      "<Msg><Erro>E12</Erro><Status>CNPJ &amp; inscrição não conferem</Status></Msg>"
      "<Msg><Erro>E40</Erro><Status>Lote repetido</Status></Msg>";
  // The cases common to the providers of this frame come first and GeisWeb's own are added after
  // them; the other three operations do the same.
  std::vector<TCasoRetorno> emite = teste_proprio::ComunsDaMoldura();
  emite.push_back({"nota",
                   Retorno("EnviaLoteRps", "<EnviaLoteRPSResposta>" + Nfse("123", "45") +
                                               "</EnviaLoteRPSResposta>"),
                   true,
                   {},
                   {}});
  emite.push_back({"duas mensagens",
                   Retorno("EnviaLoteRps", msgs),
                   false,
                   {"E12", "E40"},
                   {"CNPJ & inscrição não conferem", "Lote repetido"}});
  // The first result is complete and the second is empty: one missing note is enough to fail the
  // reply.
  emite.push_back({"a segunda sem Nfse",
                   Retorno("EnviaLoteRps", "<EnviaLoteRPSResposta>" + Nfse("123", "45") +
                                               "</EnviaLoteRPSResposta><EnviaLoteRPSResposta/>"),
                   false,
                   {"X203"},
                   {"Não foi retornado nenhuma NFSe."}});
  // A reply with neither errors nor a result must not count as success.
  emite.push_back(
      {"nenhuma resposta", Retorno("EnviaLoteRps", "<Situacao>1</Situacao>"), false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, emite, [&]() -> const TNFSeWebserviceResponse& {
    // Made anew for each reply, since a successful one writes its number into the note and would
    // spoil the next case.
    NotaPropria();
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = comp.WebService().Emite;
    // The layout has no element for a correction, so the field must stay empty.
    for (const auto& e : r.Erros)
      if (e.Codigo == "E12") EXPECT_EQ(e.Correcao, "");
    // a reply with a server's error line loads no note
    if (r.Erros.Count() > 0 && r.Erros[0].Codigo == "E12")
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "");
    return r;
  });

  // The batch query has its own code for an empty reply, X208, where the other operations give
  // X203.
  std::vector<TCasoRetorno> lote = teste_proprio::ComunsDaMoldura();
  lote.push_back({"sem Rps",
                  Retorno("ConsultaLoteRps", "<Situacao>1</Situacao>"),
                  false,
                  {"X208"},
                  {"Não foi retornado nenhum Rps."}});
  lote.push_back({"mensagens", Retorno("ConsultaLoteRps", msgs), false, {"E12", "E40"}, {}});
  teste_proprio::ConferirRetornos(comp, lote, [&]() -> const TNFSeWebserviceResponse& {
    comp.ConsultarLoteRps("", "15");
    return comp.WebService().ConsultaLoteRps;
  });

  std::vector<TCasoRetorno> nfse = teste_proprio::ComunsDaMoldura();
  nfse.push_back(
      {"sem Nfse", Retorno("ConsultaNfse", "<Situacao>1</Situacao>"), false, {"X203"}, {}});
  // Errors and a note in the same reply: the errors win and the note is not loaded, which the
  // count in the lambda below confirms.
  nfse.push_back({"erro e nota",
                  Retorno("ConsultaNfse", msgs + Nfse("123", "45")),
                  false,
                  {"E12", "E40"},
                  {}});
  teste_proprio::ConferirRetornos(comp, nfse, [&]() -> const TNFSeWebserviceResponse& {
    // Starts from no notes, so the count is 1 after a success and 0 after any failure.
    comp.NotasFiscais().Clear();
    comp.ConsultarNFSePorNumero("123");
    EXPECT_EQ(comp.NotasFiscais().Count(), comp.WebService().ConsultaNFSe.Sucesso ? 1 : 0);
    return comp.WebService().ConsultaNFSe;
  });

  std::vector<TCasoRetorno> cancela = teste_proprio::ComunsDaMoldura();
  cancela.push_back({"cancelada",
                     Retorno("CancelaNfse", "<NumeroLote>7</NumeroLote>" + Nfse("123", "45")),
                     true,
                     {},
                     {}});
  cancela.push_back(
      {"sem Nfse", Retorno("CancelaNfse", "<NumeroLote>7</NumeroLote>"), false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, cancela, [&]() -> const TNFSeWebserviceResponse& {
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    comp.CancelarNFSe(ic);
    // The batch number is expected whenever the reply brought one, also in the case without Nfse,
    // which ends with the single error X203. That holds because the provider reads it before it
    // looks for notes.
    EXPECT_EQ(
        comp.WebService().CancelaNFSe.NumeroLote,
        comp.WebService().CancelaNFSe.Erros.Count() <= 1 &&
                comp.WebService().CancelaNFSe.ArquivoRetorno.find("NumeroLote") != std::string::npos
            ? "7"
            : "");
    return comp.WebService().CancelaNFSe;
  });
}

// Missing inputs and the services GeisWeb does not have: nothing sent.
TEST_F(TGeisWebTeste, MissingInputsSendNothing) {
  PrepararGeis();
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  // A protocol without a batch number is not enough for this service.
  comp.ConsultarLoteRps("1234", "");
  ASSERT_EQ(w.ConsultaLoteRps.Erros.Count(), 1);
  EXPECT_EQ(w.ConsultaLoteRps.Erros[0].Codigo, "X111");
  comp.ConsultarNFSePorNumero("");
  ASSERT_EQ(w.ConsultaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.ConsultaNFSe.Erros[0].Codigo, "X108");
  // A cancellation with default values has no note number.
  comp.CancelarNFSe(TInfCancelamento());
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X108");
  // The provider offers neither a status query nor a query by RPS, so these calls throw instead of
  // filling an error list.
  EXPECT_THROW(comp.ConsultarSituacao("1", "1"), EZEVaVArException);
  EXPECT_THROW(comp.ConsultarNFSePorRps("45", "1", "1"), EZEVaVArException);
  // Looks at the requests of all operations; any one that got through is reported by its service
  // name.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

// --- writer, reader and codes ------------------------------------------------------------------

class TGeisWebEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistrarProvedorGeisWeb();
    // A version different from the one in the server tests, to prove that the registration holds
    // for it too.
    comp.SetProvedor(TnfseProvedor::proGeisWeb, TVersaoNFSe::ve203);  // whatever the version
    // A fatal failure here keeps the test body from running, so the tests can use the provider
    // without checking it again.
    ASSERT_NE(comp.Provider(), nullptr);
  }
  TRAZeROVaZ comp;
};

TEST_F(TGeisWebEscrita, RegimeCodes) {
  IRAZeROVaZProvider& p = *comp.Provider();
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retImune), "4");
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retOutros),
            "6 - Outros/Sem Vinculo");
  // A regime the layout has no code for gives an empty text and not some default.
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retLucroReal), "");
  bool ok = false;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "2"),
            TnfseRegimeEspecialTributacao::retMicroempresarioIndividual);
  EXPECT_TRUE(ok);
  // "3" lies between valid codes and is still refused. Just ok is checked, since the value
  // returned has no meaning then.
  p.StrToRegimeEspecialTributacao(ok, "3");
  EXPECT_FALSE(ok);
  // an RPS of a regime without code: the empty element and its alert
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  n.NFSe().RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retLucroReal;
  TZUZaXmlDocument d;
  d.LoadFromXml(n.GerarXML());
  EXPECT_EQ(proprio::Texto(proprio::Filho(proprio::Filho(d.Root(), "PrestadorServico"),
                                          "IdentificacaoPrestador"),
                           "Regime"),
            "");
  // The empty element alone would be easy to miss, so the writer must also name the field in the
  // note's alerts.
  EXPECT_NE(n.Alertas().find("Regime"), std::string::npos) << n.Alertas();
}

// Write, then read back: every field the layout carries is the same.
TEST_F(TGeisWebEscrita, WriteThenReadGivesTheSameNote) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  // A date without a time of day, because the layout carries the day alone and a time would be
  // lost on the way back.
  n.NFSe().DataEmissao = TDateTime::EncodeDate(2026, 12, 1);
  n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  n.NFSe().Servico.ItemListaServico = "105";
  n.NFSe().Servico.UFPrestacao = "RO";
  n.NFSe().RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSimplesNacional;
  const std::string xml = n.GerarXML();
  // A second note of the same component. The first is still used through its reference afterwards,
  // so adding one must not move those already there.
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  EXPECT_EQ(lida.NFSe().Servico.Discriminacao, teste_nfse::kTextoHostil);
  EXPECT_EQ(lida.NFSe().Servico.ItemListaServico, "105");
  EXPECT_EQ(lida.NFSe().Servico.UFPrestacao, "RO");
  EXPECT_EQ(lida.NFSe().RegimeEspecialTributacao,
            TnfseRegimeEspecialTributacao::retSimplesNacional);
  // Limited to the fields the layout carries; the others would differ without being an error. An
  // empty result means no difference, and otherwise the text names the fields.
  EXPECT_EQ(teste_proprio::Diferencas(n.NFSe(), lida.NFSe(),
                                      {"Rps.Numero",
                                       "DataEmissao",
                                       "Servico.CodigoMunicipio",
                                       "Prestador.CpfCnpj",
                                       "Prestador.InscricaoMunicipal",
                                       "Tomador.CpfCnpj",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Numero",
                                       "Tomador.Bairro",
                                       "Tomador.CodigoMunicipio",
                                       "Tomador.UF",
                                       "Tomador.CEP",
                                       "Valores.ValorServicos",
                                       "Valores.BaseCalculo",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorCsll",
                                       "Valores.ValorIr",
                                       "Valores.ValorInss"}),
            "");
}

// A note of a reply: its number, the taker's city reduced to its code, the net value from the
// INSS and the withheld ISS, the link once unescaped.
TEST_F(TGeisWebEscrita, ANoteOfAReplyIsRead) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  // The note is read directly, without envelope or unescaping, so these checks depend on the
  // reader alone.
  n.LerXML(Nfse("123", "45"));
  const TNFSe& f = n.NFSe();
  EXPECT_EQ(f.Numero, "123");
  EXPECT_EQ(f.CodigoVerificacao, "CV123");
  EXPECT_EQ(f.IdentificacaoRps.Numero, "45");
  // "01/12/2026" is the first of December: reading the month first would give 12 January.
  EXPECT_EQ(f.DataEmissao.IsoDate(), "2026-12-01");
  EXPECT_EQ(f.dhRecebimento.IsoDate(), "2026-12-02");
  // "Campinas 3509502" is reduced to the code at its end.
  EXPECT_EQ(f.Tomador.Endereco.xMunicipio, "3509502");
  EXPECT_EQ(f.Servico.Discriminacao, "Tom & Filhos");
  // 500.00 less the INSS of 5.50 and the withheld ISS of 10.00. The INSS comes in OutrosImpostos,
  // after the service values, so the net value can be right only if it is taken once both are
  // read.
  EXPECT_EQ(f.Servico.Valores.ValorLiquidoNfse, teste_proprio::D("484.5"));
  EXPECT_EQ(f.Link, "https://nf.exemplo/?n=123&c=1");
  // The reply says nothing of a cancellation, so the note counts as a normal one.
  EXPECT_EQ(f.SituacaoNfse, TStatusNFSe::snNormal);
}

}  // namespace
