/*
 * Checks the WebFisco family from both ends. The SOAP tests run the component against a loopback
 * service with canned replies, comparing the requests with golden files and the responses with the
 * expected errors and notes; the writer and reader tests need no service and work on the generated
 * XML. Retorno and Nota build the replies, PrepararFamilia sets provider and issuer, and
 * NotaPropria puts a single RPS in the list. That RPS has the number 45 because the canned note
 * answers for RPS 45, which is how a queried note finds its way back to the one sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "nfse/providers/webfisco/FGMaiss.Provider.h"
#include "nfse/providers/webfisco/Facundo.Provider.h"
#include "nfse/providers/webfisco/PriMax.Provider.h"
#include "nfse/providers/webfisco/WebFisco.Provider.h"
#include "platform/ZUZaUtil.h"

// The family has no official schema package: its messages are checked by their golden files
// and parsed trees.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_proprio::TCasoRetorno;
using teste_provedor::TAlvo;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/webfisco/testdata/";
const std::string kGolden = kPasta + "golden/";
// Holds characters XML must escape, so the tests can tell its raw form from its escaped one,
// s&amp;&lt;1&gt;.
const std::string kSenha = "s&<1>";

const TAlvo kWebFisco{TnfseProvedor::proWebFisco, TVersaoNFSe::ve100, "WebFisco", "WebFisco",
                      3505302};
// The name is also the first part of the golden files' names, as in Facundo-gerar-producao.txt.
// This target shares its municipality with WebFisco's.
const TAlvo kFacundo{TnfseProvedor::proFacundo, TVersaoNFSe::ve100, "Facundo", "Facundo", 3505302};
const TAlvo kFGMaiss{TnfseProvedor::proFGMaiss, TVersaoNFSe::ve100, "FGMaiss", "FGMaiss", 3300456};
const TAlvo kPriMax{TnfseProvedor::proPriMax, TVersaoNFSe::ve100, "PriMax", "PriMax", 3518602};

// The item of a return, as the service answers.
std::string Retorno(const std::string& AOperacao, const std::string& AItem) {
  return teste_proprio::Envelope("<ns1:" + AOperacao +
                                 "Response xmlns:ns1=\"urn:wsnfe\"><return><item>" + AItem +
                                 "</item></return></ns1:" + AOperacao + "Response>");
}

// A note as the query returns it.
std::string Nota(const std::string& ANumero, const std::string& ARps,
                 const std::string& AOkk = "OK") {
  // AOkk is apart from the note's data so that a case can send a full note under an error okk. The
  // link is escaped twice on purpose, the customer's name once.
  return "<okk>" + AOkk + "</okk><nfenumero>" + ANumero + "</nfenumero><nfenumerorps>" + ARps +
         "</nfenumerorps><nfedata>2026-12-01</nfedata><nfehora>10:15:00</nfehora>"
         "<nfeautenticacao>AB12</nfeautenticacao><nfestatus>NAO</nfestatus>"
         "<nfelink>https://nf.exemplo/?a=1&amp;amp;b=2</nfelink><emitentecnpj>11222333000181"
         "</emitentecnpj><destinatariorsocial>Tom &amp; Filhos</destinatariorsocial>"
         "<destinatariocnpj>44555666000199</destinatariocnpj><nfevalor>500.00</nfevalor>"
         "<nfevaliss>25.00</nfevaliss><nfenumfatura1>1</nfenumfatura1><nfedatfatura1>10/12/2026"
         "</nfedatfatura1><nfevalfatura1>500.00</nfevalfatura1><nfeitemserv1>105</nfeitemserv1>"
         "<nfealiqserv1>5.00</nfealiqserv1><nfevalserv1>500.00</nfevalserv1>"
         "<nfedescricaoservicos>Sistemas</nfedescricaoservicos>";
}

// Keeps the family's providers registered for each test and gives it a prepared issuer and RPS
// over the base fixture's loopback service.
class TWebFiscoTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresWebFisco();
  }
  // Homologation unless the case says otherwise. It can be called again within one test, as the
  // loop over the providers does.
  void PrepararFamilia(const TAlvo& a,
                       TpcnTipoAmbiente AAmbiente = TpcnTipoAmbiente::taHomologacao) {
    Preparar(a);
    comp.Configuracoes().WebServices().SetAmbiente(AAmbiente);
    // Set by hand, since the municipality alone would not tell Facundo from WebFisco.
    comp.SetProvedor(a.Provedor, a.Versao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.WSUser = "usu01";
    g.Emitente.WSSenha = kSenha;
    // Punctuated on purpose: the requests are expected to carry it exactly so.
    g.CNPJPrefeitura = "46.634.101/0001-15";
    // Has to follow SetProvedor, which puts the provider in place; DefinirConfiguracao leaves this
    // flag false.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  // Clears the list first, so a test may call it before each case and still issue one note.
  void NotaPropria() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    // Gathers the ampersand, the angle brackets, the quotes and the end of a CDATA section, each
    // of which would break a message that did not escape it.
    n.NFSe().Tomador.RazaoSocial = "Tom & Filhos <Ltda> \"X\" ]]>";  // 60 characters at most
    // The two items get different codes so that a swap of item1 and item2 in the message would
    // show.
    n.NFSe().Servico.ItemServico[0].ItemListaServico = "105";
    n.NFSe().Servico.ItemServico[1].ItemListaServico = "107";
    n.NFSe().Servico.ItemListaServico = "105";
    n.NFSe().Servico.Valores.Aliquota = teste_proprio::D("5");
    n.NFSe().Prestador.ValorReceitaBruta = teste_proprio::D("120000");
    n.NFSe().Prestador.Anexo = "III";
    n.NFSe().Prestador.DataInicioAtividade = TDateTime::EncodeDate(2020, 3, 2);
  }
};

// Every request as the server receives it, per provider and environment: the RPC envelope with
// its xsi and xsd declarations, the message as the body, the action on the provider's address.
TEST_F(TWebFiscoTeste, RequestsAreGoldenPerProviderAndEnvironment) {
  struct {
    const TAlvo* Alvo;
    TpcnTipoAmbiente Ambiente;
    std::string Servico, Operacao, Acao;
  } casos[] = {
      {&kWebFisco, TpcnTipoAmbiente::taHomologacao, "gerar", "EnvNfe",
       "https://www.webfisco.com.br/issqn/wservice/wsnfe_teste_homologacao.php/EnvNfe"},
      {&kWebFisco, TpcnTipoAmbiente::taProducao, "gerar", "EnvNfe",
       "https://www.webfisco.com.br/issqn/wservice/wsnfeenvia.php/EnvNfe"},
      {&kWebFisco, TpcnTipoAmbiente::taHomologacao, "nfse", "ConsultaNfe",
       "https://www.webfisco.com.br/issqn/wservice/wsnfeconsultaxml.php/ConsultaNfe"},
      {&kWebFisco, TpcnTipoAmbiente::taProducao, "cancelar", "CancelaNfe",
       "https://www.webfisco.com.br/issqn/wservice/wsnfecancela.php/CancelaNfe"},
      {&kFacundo, TpcnTipoAmbiente::taProducao, "gerar", "EnvNfe",
       "https://www.facundo.com.br/issqn/wservice/wsnfeenvia.php/EnvNfe"},
      {&kFGMaiss, TpcnTipoAmbiente::taHomologacao, "nfse", "ConsultaNfe",
       "https://www.fgmaiss.com.br/issqn/wservice/wsnfeconsultaxml.php/ConsultaNfe"},
      {&kPriMax, TpcnTipoAmbiente::taHomologacao, "cancelar", "CancelaNfe",
       "https://www.primax.com.br/issqn/wservice/wsnfecancela.php/CancelaNfe"},
  };
  for (const auto& c : casos) {
    const std::string nome = std::string(c.Alvo->Nome) + "-" + c.Servico +
                             (c.Ambiente == TpcnTipoAmbiente::taProducao ? "-producao" : "");
    SCOPED_TRACE(nome);
    PrepararFamilia(*c.Alvo, c.Ambiente);
    // Kept off so that the cancellation is judged alone, without a query after it.
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    // Drops the requests of the case before; the count of one further down depends on it.
    Servidor().Limpar();
    // Each service has its own idea of success: the query needs OK with a note number, the
    // cancellation a link, the issuing a bare OK.
    const std::string item = c.Servico == "nfse"       ? Nota("123", "45")
                             : c.Servico == "cancelar" ? "<okk>https://nf.exemplo/c</okk>"
                                                       : "<okk>OK</okk>";
    Servidor().Responder(c.Operacao, {TRespostaNFSe::ComEnvelope(Retorno(c.Operacao, item))});
    NotaPropria();
    TWebServices& w = comp.WebService();
    // Points at the response of the call made below, so that one set of checks serves the three
    // services.
    const TNFSeWebserviceResponse* r = &w.Emite;
    if (c.Servico == "gerar") {
      comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    } else if (c.Servico == "nfse") {
      comp.ConsultarNFSePorNumero("123");
      r = &w.ConsultaNFSe;
    } else {
      TInfCancelamento ic;
      ic.NumeroNFSe = "123";
      // The same difficult text serves as the reason here and as the service description in the
      // issued note; both must come back whole from the parsed request.
      ic.MotCancelamento = teste_nfse::kTextoHostil;
      comp.CancelarNFSe(ic);
      r = &w.CancelaNFSe;
    }
    EXPECT_TRUE(r->Sucesso) << Erros(*r);
    const auto q = Servidor().Requisicoes(c.Operacao);
    // Fatal, because q[0] is read next.
    ASSERT_EQ(q.size(), 1u);
    // The golden file fixes the request's exact text; the parsed checks below fix what the values
    // mean once unescaped.
    teste_nfse::ConferirGolden(q[0], kGolden + nome + ".txt");
    EXPECT_EQ(teste_provedor::Acao(q[0]), c.Acao);
    TZUZaXmlDocument d;
    d.LoadFromXml(q[0].Corpo);
    // The node belongs to d, which has to live as long as m is read.
    proprio::No m = proprio::Filho(proprio::Filho(d.Root(), "Body"), c.Operacao);
    ASSERT_NE(m, nullptr) << q[0].Corpo;
    EXPECT_EQ(proprio::Texto(m, "usuario"), "usu01");
    EXPECT_EQ(proprio::Texto(m, "pass"), kSenha);
    const bool homologacao = c.Ambiente == TpcnTipoAmbiente::taHomologacao;
    // In homologation the writer replaces both identities in the issued note, while the query and
    // the cancellation below carry the configured ones in either environment.
    if (c.Servico == "gerar") {
      // the test identities in homologation; the issuer is optant
      EXPECT_EQ(proprio::Texto(m, "prf"),
                homologacao ? webfisco::kCnpjPrefeituraTeste : "46.634.101/0001-15");
      EXPECT_EQ(proprio::Texto(m, "usr"),
                homologacao ? webfisco::kCnpjOptanteTeste : "11222333000181");
      EXPECT_EQ(proprio::Texto(m, "cnpjn"), "Tom & Filhos <Ltda> \"X\" ]]>");
      EXPECT_EQ(proprio::Texto(m, "txt"), teste_nfse::kTextoHostil);
      EXPECT_EQ(proprio::Texto(m, "item1"), "105");
      EXPECT_EQ(proprio::Texto(m, "item2"), "107");
      // The layout has three item places and the note two items: the third is still written, with
      // an empty code and a zero rate.
      EXPECT_EQ(proprio::Texto(m, "item3"), "");
      EXPECT_EQ(proprio::Texto(m, "aliq3"), "0.00");
      EXPECT_EQ(proprio::Texto(m, "val2"), "400.00");
      EXPECT_EQ(proprio::Texto(m, "iteser1"), "105");
      // Dates go out day first: 2 March 2020 is 02/03/2020.
      EXPECT_EQ(proprio::Texto(m, "ssdtini"), "02/03/2020");
      EXPECT_EQ(proprio::Texto(m, "descoutros"), "2.00");
      EXPECT_EQ(proprio::Texto(m, "dat"), "01/12/2026");
    } else {
      EXPECT_EQ(proprio::Texto(m, "prf"), "46.634.101/0001-15");
      EXPECT_EQ(proprio::Texto(m, "ctr"), "123");
      // The test sets no document type for either call; 1 is what then goes out.
      EXPECT_EQ(proprio::Texto(m, "tipo"), "1");
      if (c.Servico == "cancelar") EXPECT_EQ(proprio::Texto(m, "obs"), teste_nfse::kTextoHostil);
    }
  }
}

// The family end to end on the loopback service: the note issued, queried (loaded into the RPS
// sent and saved as "-nfse.xml") and cancelled; the RPS and the copies keep no password.
TEST_F(TWebFiscoTeste, IssueQueryAndCancelEndToEnd) {
  // A clone is used, so the issuing, the query and the cancellation inherited from WebFisco are
  // run through another provider's factories.
  PrepararFamilia(kPriMax);
  // Both switches are on so that there are files to search for the password at the end.
  comp.Configuracoes().WebServices().SetSalvar(true);
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  // The three replies are set beforehand, each under its operation, so the calls below can follow
  // one another on the same list.
  Servidor().Responder("EnvNfe", {TRespostaNFSe::ComEnvelope(Retorno("EnvNfe", "<okk>OK</okk>"))});
  Servidor().Responder("ConsultaNfe",
                       {TRespostaNFSe::ComEnvelope(Retorno("ConsultaNfe", Nota("123", "45")))});
  Servidor().Responder("CancelaNfe",
                       {TRespostaNFSe::ComEnvelope(
                           Retorno("CancelaNfe", "<okk>https://nf.exemplo/?c=1&amp;d=2</okk>"))});
  NotaPropria();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  EXPECT_EQ(comp.WebService().Emite.Situacao, "OK");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  // The request does carry the password, as the golden test shows; the XML kept in the note must
  // have the mask in its place.
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find(kSenha), std::string::npos);
  EXPECT_NE(comp.NotasFiscais()[0].XmlRps().find(TRAZeROVaZ::kMascaraSegredo), std::string::npos);

  comp.ConsultarNFSePorNumero("123");
  const TNFSeConsultaNFSeResponse& c = comp.WebService().ConsultaNFSe;
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.NumeroNota, "123");
  EXPECT_EQ(c.NumeroRps, "45");
  EXPECT_EQ(c.CodigoVerificacao, "AB12");
  // Two levels of escaping are gone: the parser undid one and the provider the other.
  EXPECT_EQ(c.Link, "https://nf.exemplo/?a=1&b=2");
  EXPECT_EQ(c.Data.IsoDateTime(), "2026-12-01T10:15:00");
  // Still one: nfenumerorps 45 matched the RPS issued above, so the reply was loaded into it.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "123");
  // The RPS had a longer name, so this value can have come from the reply alone.
  EXPECT_EQ(n.Tomador.RazaoSocial, "Tom & Filhos");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, teste_proprio::D("500"));
  // The RPS had two items and the reply has one: the list was replaced, not added to.
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "Sistemas");
  ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 1);
  // nfedatfatura1 is 10/12/2026, day first, hence 10 December and not 12 October.
  EXPECT_EQ(n.CondicaoPagamento.Parcelas[0].DataVencimento.IsoDate(), "2026-12-10");
  // The saved note is named after its own number, 123, not after the RPS number.
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);

  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.MotCancelamento = "Erro";
  comp.CancelarNFSe(ic);
  const TNFSeCancelaNFSeResponse& k = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  // The service's answer was a link, which is what turns into SIM.
  EXPECT_EQ(k.RetCancelamento.Sucesso, "SIM");
  EXPECT_EQ(k.RetCancelamento.Link, "https://nf.exemplo/?c=1&d=2");

  // Goes through every file saved below the documents folder and looks for the password in both
  // forms, since a copy may hold it escaped as XML or as plain text.
  int copias = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    ++copias;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    EXPECT_EQ(t.find("s&amp;&lt;1&gt;"), std::string::npos) << e.path();
    EXPECT_EQ(t.find(kSenha), std::string::npos) << e.path();
  }
  // Without a minimum, a run that saved no file would pass the loop above.
  EXPECT_GE(copias, 4);
}

// How each service's replies are judged: okk "OK" only is a success, an error reply loads no
// note, a cancellation without a link is a refusal with the server's text.
TEST_F(TWebFiscoTeste, RepliesAreJudged) {
  PrepararFamilia(kWebFisco);
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  // A case holds a name, the reply, whether it succeeds, and the error codes and descriptions
  // expected. The cases shared by other providers come first and the family's own are added after
  // them.
  std::vector<TCasoRetorno> emite = teste_proprio::ComunsDaMoldura();
  emite.push_back({"OK", Retorno("EnvNfe", "<okk>OK</okk>"), true, {}, {}});
  emite.push_back({"recusa",
                   Retorno("EnvNfe", "<okk>Usuario invalido &amp; bloqueado</okk>"),
                   false,
                   {""},
                   {"Usuario invalido & bloqueado"}});
  // Only capitals count as success; the server's lower-case text comes back as the error's
  // description.
  emite.push_back(
      {"okk minúsculo não é OK", Retorno("EnvNfe", "<okk>ok</okk>"), false, {""}, {"ok"}});
  // With no okk there is no text of the server to report, so the issuing's own error, X221, stands
  // in.
  emite.push_back({"sem okk", Retorno("EnvNfe", "<x>1</x>"), false, {"X221"}, {}});
  // The lambda makes one call per case and returns the component's own response by reference. The
  // note is made anew each time, so no case sees what the one before left in it.
  teste_proprio::ConferirRetornos(comp, emite, [&]() -> const TNFSeWebserviceResponse& {
    NotaPropria();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });

  std::vector<TCasoRetorno> consulta = teste_proprio::ComunsDaMoldura();
  consulta.push_back({"nota", Retorno("ConsultaNfe", Nota("123", "45")), true, {}, {}});
  // The reply has a complete note, number and all, yet the okk decides: an error line and nothing
  // loaded.
  consulta.push_back({"okk de erro com nota",
                      Retorno("ConsultaNfe", Nota("123", "45", "Nota inexistente")),
                      false,
                      {""},
                      {"Nota inexistente"}});
  // The opposite case: the okk is right but there is no nfenumero, so the query ends with X203.
  consulta.push_back({"OK sem nota", Retorno("ConsultaNfe", "<okk>OK</okk>"), false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, consulta, [&]() -> const TNFSeWebserviceResponse& {
    // An empty list makes the count below telling: with no RPS to match, a note that is loaded has
    // to be added, and one that is refused leaves zero.
    comp.NotasFiscais().Clear();
    comp.ConsultarNFSePorNumero("123");
    // only a success brings a note
    EXPECT_EQ(comp.NotasFiscais().Count(), comp.WebService().ConsultaNFSe.Sucesso ? 1 : 0);
    return comp.WebService().ConsultaNFSe;
  });

  std::vector<TCasoRetorno> cancela = teste_proprio::ComunsDaMoldura();
  // One link for each beginning the provider accepts.
  for (const char* link : {"https://nf.exemplo/c", "http://nf.exemplo/c", "www.nf.exemplo/c"})
    cancela.push_back(
        {link, Retorno("CancelaNfe", std::string("<okk>") + link + "</okk>"), true, {}, {}});
  cancela.push_back({"mensagem em vez do link",
                     Retorno("CancelaNfe", "<okk>Nota ja cancelada</okk>"),
                     false,
                     {""},
                     {"Nota ja cancelada"}});
  // An empty okk is neither a link nor a message: no line comes from the server and X209 is the
  // error.
  cancela.push_back({"okk vazio", Retorno("CancelaNfe", "<okk></okk>"), false, {"X209"}, {}});
  teste_proprio::ConferirRetornos(comp, cancela, [&]() -> const TNFSeWebserviceResponse& {
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.MotCancelamento = "Erro";
    comp.CancelarNFSe(ic);
    const TNFSeCancelaNFSeResponse& k = comp.WebService().CancelaNFSe;
    // RetCancelamento is checked just for replies with an okk, since a shared case may end before
    // it is filled.
    if (k.ArquivoRetorno.find("okk") != std::string::npos) {
      EXPECT_EQ(k.RetCancelamento.Sucesso, k.Sucesso ? "SIM" : "NÃO");
      // The refusal's text must not remain where a caller expects an address.
      if (!k.Sucesso) EXPECT_EQ(k.RetCancelamento.Link, "");
    }
    return comp.WebService().CancelaNFSe;
  });
}

// Missing inputs, a note without service items and the services the family does not have: the
// error lines, nothing sent.
TEST_F(TWebFiscoTeste, MissingInputsSendNothing) {
  PrepararFamilia(kWebFisco);
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  // The check at the end counts from here, over all the calls of the test.
  Servidor().Limpar();
  TWebServices& w = comp.WebService();
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  // The whole list of codes is compared, not just the first, so each call must give exactly one
  // error and keep none of the call before.
  auto codigos = [](const TNFSeWebserviceResponse& r) {
    std::vector<std::string> c;
    for (const auto& e : r.Erros) c.push_back(e.Codigo);
    return c;
  };
  comp.ConsultarNFSePorNumero("");
  EXPECT_EQ(codigos(w.ConsultaNFSe), std::vector<std::string>{"X108"});
  // One input is taken away at a time and put back before the next, so each code can be tied to
  // its own cause: X119 to the user, X120 to the password.
  g.Emitente.WSUser = "";
  comp.ConsultarNFSePorNumero("123");
  EXPECT_EQ(codigos(w.ConsultaNFSe), std::vector<std::string>{"X119"});
  g.Emitente.WSUser = "usu01";
  g.Emitente.WSSenha = "";
  comp.ConsultarNFSePorNumero("123");
  EXPECT_EQ(codigos(w.ConsultaNFSe), std::vector<std::string>{"X120"});
  g.Emitente.WSSenha = "senha";
  TInfCancelamento semNumero;
  semNumero.MotCancelamento = "Erro";
  comp.CancelarNFSe(semNumero);
  EXPECT_EQ(codigos(w.CancelaNFSe), std::vector<std::string>{"X108"});
  // The number is given now, so the missing reason alone is reported.
  TInfCancelamento semMotivo;
  semMotivo.NumeroNFSe = "123";
  comp.CancelarNFSe(semMotivo);
  EXPECT_EQ(codigos(w.CancelaNFSe), std::vector<std::string>{"X110"});
  NotaPropria();
  // The note is otherwise complete, which leaves the missing items as the one reason to refuse it.
  comp.NotasFiscais()[0].NFSe().Servico.ItemServico.Clear();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  // Fatal, because the first error is read next.
  ASSERT_EQ(w.Emite.Erros.Count(), 1) << Erros(w.Emite);
  EXPECT_EQ(w.Emite.Erros[0].Codigo, "X130");
  EXPECT_EQ(w.Emite.Erros[0].Descricao, "Nenhum item de serviço informado.");
  EXPECT_FALSE(w.Emite.Sucesso);
  // The table has no row for a batch query; asking for one raises an exception instead of leaving
  // an error line.
  EXPECT_THROW(comp.ConsultarLoteRps("1", "1"), EZEVaVArException);
  // Any request recorded since the clearing fails the test, and its service is printed to show
  // which call got through.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
}

// --- writer and reader -----------------------------------------------------------------------

class TWebFiscoEscrita : public ::testing::Test {
 protected:
  // No service is needed here: the tests call the writer and the reader through the notes. The
  // fatal check at the end keeps a test from running without a provider.
  void SetUp() override {
    RegistrarProvedoresWebFisco();
    // In homologation the writer would put the test identities in prf and usr.
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    comp.Configuracoes().Geral().Emitente.WSUser = "usu01";
    comp.SetProvedor(TnfseProvedor::proWebFisco, TVersaoNFSe::ve100);
    ASSERT_NE(comp.Provider(), nullptr);
  }
  TRAZeROVaZ comp;
};

// Each case changes one thing in the same prepared note and lists the elements that must follow
// from it. Mudar runs after the note is filled, so its change is the last word. The prepared
// note's service is in 1100205: incidence there gives loc 0000, while incidence in 1100106 gives
// loc 1100205.
TEST_F(TWebFiscoEscrita, WriterEdgeCases) {
  struct {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    std::vector<std::pair<std::string, std::string>> Esperado;
  } casos[] = {
      {"one item: the other two empty and zero",
       [](TNFSe& n) { n.Servico.ItemServico.Delete(1); },
       {{"item1", "105"},
        {"aliq1", "5.00"},
        {"val1", "50.00"},
        {"item2", ""},
        {"item3", ""},
        {"aliq2", "0.00"},
        {"val3", "0.00"}}},
      {"not optant: no Simples Nacional block",
       [](TNFSe& n) { n.OptanteSimplesNacional = TnfseSimNao::snNao; },
       {{"iteser1", ""},
        {"alqser1", "0.00"},
        {"valser1", "0.00"},
        {"ssrecbr", "0.00"},
        {"ssanexo", ""},
        {"ssdtini", " "}}},
      {"same municipality of incidence: 0000",
       [](TNFSe& n) { n.Servico.MunicipioIncidencia = 1100205; },
       {{"loc", "0000"}}},
      {"another municipality: the service's",
       [](TNFSe& n) { n.Servico.MunicipioIncidencia = 1100106; },
       {{"loc", "1100205"}}},
      {"ISS withheld",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {{"ret", "SIM"}}},
      {"no other discount: empty",
       [](TNFSe& n) { n.Servico.Valores.OutrosDescontos = TDecimal(); },
       {{"descoutros", ""}, {"sslimite", "NAO"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().Servico.ItemServico[0].ItemListaServico = "105";
    n.NFSe().Servico.ItemServico[1].ItemListaServico = "107";
    c.Mudar(n.NFSe());
    TZUZaXmlDocument d;
    d.LoadFromXml(n.GerarXML());
    EXPECT_EQ(d.Root()->Name(), "EnvNfe");
    for (const auto& [tag, valor] : c.Esperado) {
      proprio::No f = proprio::Filho(d.Root(), tag);
      // An element without a value is still written, so a missing node is an error and not the
      // same as an empty one.
      ASSERT_NE(f, nullptr) << tag;
      // The content is compared as it stands, without trimming: ssdtini of an issuer that is not
      // optant is one space, not an empty text.
      EXPECT_EQ(f->Content(), valor) << tag;
    }
  }
  // every element typed as text, always written, in the layout's count
  comp.NotasFiscais().Clear();
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  TZUZaXmlDocument d;
  d.LoadFromXml(n.GerarXML());
  const TZUZaXmlNode* raiz = d.Root();
  // The count is fixed by the layout, not by the note: empty places are written too. An element
  // added to or dropped from the writer shows here first.
  EXPECT_EQ(raiz->Childrens().Count(), 154);
  for (int i = 0; i < raiz->Childrens().Count(); ++i) {
    const TZUZaXmlAttribute* a = raiz->Childrens()[i].Attributes().Items("type");
    // Fatal, because the attribute is read next; the message names the element that lacks it.
    ASSERT_NE(a, nullptr) << raiz->Childrens()[i].Name();
    EXPECT_EQ(a->Content(), "xsd:string");
  }
  // a password longer than its element: the alert names the element, never the password
  comp.Configuracoes().Geral().Emitente.WSSenha = "senha-longa";
  comp.SetProvedor(TnfseProvedor::proWebFisco, TVersaoNFSe::ve100);
  n.GerarXML();
  EXPECT_NE(n.Alertas().find("pass"), std::string::npos) << n.Alertas();
  EXPECT_EQ(n.Alertas().find("senha-longa"), std::string::npos) << n.Alertas();
  // a note without items writes nothing
  n.NFSe().Servico.ItemServico.Clear();
  // This empty result is why the provider refuses such a note before it builds the request.
  EXPECT_EQ(n.GerarXML(), "");
}

// Write, then read back: every field the layout carries is the same.
TEST_F(TWebFiscoEscrita, WriteThenReadGivesTheSameNote) {
  // n is still read after the second New() below, so the list has to keep its notes in place as it
  // grows.
  TNotaFiscal& n = comp.NotasFiscais().New();
  teste_proprio::PreencherNota(n.NFSe());
  n.NFSe().Servico.ItemServico[0].ItemListaServico = "105";
  n.NFSe().Servico.ItemServico[1].ItemListaServico = "107";
  // Written with its dot, unlike the items' codes, to show that the text comes back as it was
  // given.
  n.NFSe().Servico.ItemListaServico = "1.05";
  n.NFSe().Prestador.ValorReceitaBruta = teste_proprio::D("120000");
  n.NFSe().Prestador.DataInicioAtividade = TDateTime::EncodeDate(2020, 3, 2);
  // A day without a time, because dat writes the day alone; a time of day could not come back from
  // it.
  n.NFSe().DataEmissao = TDateTime::EncodeDate(2026, 12, 1);
  const std::string xml = n.GerarXML();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  // These three are checked one by one, apart from the list of fields compared below.
  EXPECT_EQ(lida.NFSe().Prestador.ValorReceitaBruta, teste_proprio::D("120000"));
  EXPECT_EQ(lida.NFSe().Prestador.DataInicioAtividade.IsoDate(), "2020-03-02");
  EXPECT_EQ(lida.NFSe().Servico.ItemListaServico, "1.05");
  // The names are the fields to compare; an empty text means that none of them differs.
  EXPECT_EQ(teste_proprio::Diferencas(n.NFSe(), lida.NFSe(),
                                      {"Rps.Numero",
                                       "DataEmissao",
                                       "OptanteSimplesNacional",
                                       "IssRetido",
                                       "Tomador.CpfCnpj",
                                       "Tomador.InscricaoMunicipal",
                                       "Tomador.RazaoSocial",
                                       "Tomador.Endereco",
                                       "Tomador.Numero",
                                       "Tomador.Complemento",
                                       "Tomador.Bairro",
                                       "Tomador.xMunicipio",
                                       "Tomador.UF",
                                       "Tomador.CEP",
                                       "Tomador.Telefone",
                                       "Tomador.Email",
                                       "Valores.ValorServicos",
                                       "Valores.ValorPis",
                                       "Valores.ValorCofins",
                                       "Valores.ValorInss",
                                       "Valores.ValorIss",
                                       "Valores.ValorIssRetido",
                                       "Valores.OutrosDescontos"}),
            "");
  // Two, though the layout has three places: the empty third must not be read back as an item.
  ASSERT_EQ(lida.NFSe().Servico.ItemServico.Count(), 2);
  EXPECT_EQ(lida.NFSe().Servico.ItemServico[0].Descricao, teste_nfse::kTextoHostil);
  // The amount written as 400.00 in val2, so the second item keeps its place and its value.
  EXPECT_EQ(lida.NFSe().Servico.ItemServico[1].ValorUnitario, teste_proprio::D("400"));
}

// The four providers from one implementation, each for its municipality of the services table.
TEST(WebFiscoTabela, EachProviderIsItsOwnClass) {
  // Registered here because these checks use no fixture.
  RegistrarProvedoresWebFisco();
  struct {
    int Municipio;
    TnfseProvedor Provedor;
    std::function<bool(IRAZeROVaZProvider*)> Classe;
  } casos[] = {
      {3505302, TnfseProvedor::proWebFisco,
       [](IRAZeROVaZProvider* p) {
         return dynamic_cast<TRAVeZAZaProviderWebFisco*>(p) != nullptr;
       }},
      {3518602, TnfseProvedor::proPriMax,
       [](IRAZeROVaZProvider* p) { return dynamic_cast<TRAVeZAZaProviderPriMax*>(p) != nullptr; }},
  };
  // Follows the path of a real configuration: the municipality gives the provider, and the
  // provider its class.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Municipio);
    TRAZeROVaZ comp;
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.SetCodigoMunicipio(c.Municipio);
    EXPECT_EQ(g.Provedor(), c.Provedor);
    comp.SetProvedor(g.Provedor(), g.Versao());
    EXPECT_TRUE(c.Classe(comp.Provider().get()));
  }
  // These two are chosen directly, without a municipality. Version ve203 differs from the ve100
  // used elsewhere, and the single-note mode shows that WebFisco's configuration reaches the
  // clones.
  for (TnfseProvedor p : {TnfseProvedor::proFacundo, TnfseProvedor::proFGMaiss}) {
    TRAZeROVaZ comp;
    comp.SetProvedor(p, TVersaoNFSe::ve203);  // whatever the version
    ASSERT_NE(comp.Provider(), nullptr);
    EXPECT_EQ(comp.Provider()->ConfigGeral().ModoEnvio, TmodoEnvio::meUnitario);
  }
}

}  // namespace
