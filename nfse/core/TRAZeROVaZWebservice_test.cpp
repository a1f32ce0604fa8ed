/*
 * Drives the web-service clients end to end: a component emits a batch through a test provider,
 * whose client sends it to a local test server, and the tests compare the bytes the server
 * received, the response object, the saved files and the log. The fixture registers the provider,
 * points the component at the server and records waits instead of sleeping. A test picks the
 * transport with Usar and the message with Mensagem, scripts the reply with Responder, then calls
 * Emitir. Script and settings must be in place before Emitir, which returns with the outcome
 * already in the response. Two plain tests at the end need no server.
 */
#include "nfse/core/TRAZeROVaZWebservice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ProviderTeste.h"

namespace {

using teste_nfse::TNFSeServidorFixture;
using teste_nfse::TProviderTeste;
using teste_nfse::TRespostaNFSe;

// A provider client over transport T: Recepcionar posts the message wrapped in
// <nfse:RecepcionarLoteRps> (SOAP) or as it is, and takes the RecepcionarResposta element.
template <class T>
class TClienteServico : public T {
 public:
  using T::T;
  // False sends the message as it is, which the JSON and form tests need to compare the content
  // with the bare message.
  bool Embrulhar = true;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override {
    // Set before the wrapper is added: the saved request file is expected to hold the bare
    // message, while the envelope file holds the wrapped one. "this->" is required because the
    // base class depends on T.
    this->FPMsgOrig = AMSG;
    std::string msg =
        Embrulhar ? "<nfse:RecepcionarLoteRps>" + AMSG + "</nfse:RecepcionarLoteRps>" : AMSG;
    // The namespace declared here is what binds the "nfse:" prefix of the wrapper; it is expected
    // on the Envelope element.
    return this->Executar("urn:RecepcionarLoteRps", msg, ACabecalho, {"RecepcionarResposta"},
                          {"xmlns:nfse=\"http://nfse.teste\""});
  }
  // Sends the message without a wrapper and names neither a result element nor a namespace. It
  // exists for the test that a token reply is not saved.
  std::string GerarToken(const std::string& ACabecalho, const std::string& AMSG) override {
    this->FPMsgOrig = AMSG;
    return this->Executar("urn:GerarToken", AMSG, ACabecalho, {}, {});
  }
};

// One value per transport class; a new transport needs a value here and a case in Usar.
enum class TTransporte { Soap11, Soap12, NoSoap, Rest, Rest2, Multi1, Multi2 };

// Holds one component and a pointer to its provider. The defaults suit the commonest test: SOAP
// 1.1, a small batch message, credentials set and file saving off.
class TWebserviceTeste : public TNFSeServidorFixture {
 protected:
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    // Registration comes before SetProvedor below: the provider pointer is null until this factory
    // runs, and the lines after SetProvedor dereference it.
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         [this](TRAZeROVaZ& c) {
                                           auto p = std::make_shared<TProviderTeste>(&c);
                                           p->DefinirConfiguracao();
                                           provider = p.get();
                                           return p;
                                         });
    Servidor().Apontar(comp);
    // Takes the place of the real wait between resends, so a test can check the intervals without
    // spending the seconds.
    comp.Aguardar = [this](unsigned ms) { esperas.push_back(ms); };
    comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve100);
    // The messages here are fragments such as "<Lote>...</Lote>", so schema validation is switched
    // off.
    provider->ConfigSchemas().Validar = false;
    comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    // Both switches are off by default; tests about saved files turn them on for themselves.
    comp.Configuracoes().Geral().SetSalvar(false);
    comp.Configuracoes().WebServices().SetSalvar(false);
    comp.Configuracoes().Geral().Emitente.WSUser = "usuario";
    comp.Configuracoes().Geral().Emitente.WSSenha = "s3nh@";
    Usar(TTransporte::Soap11);
    Mensagem("<Lote><Numero>1</Numero></Lote>");
  }
  void TearDown() override {
    // The registry outlives the fixture and its factory captures "this", so the entry must go
    // before the fixture does; left behind, it would write through a dangling pointer.
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TNFSeServidorFixture::TearDown();
  }

  // The client of the next emissions: transport, URL and whether SOAP wraps the message.
  void Usar(TTransporte t, const std::string& caminho = "/ws/nfse", bool embrulhar = true) {
    // The address is built now and captured by value, as are the transport and the flag, because
    // the factory runs later, when Usar has already returned.
    std::string url = Servidor().Base() + caminho;
    provider->FabricaCliente =
        [t, url, embrulhar](TProviderTeste& p, TMetodo m) -> std::unique_ptr<TRAZeROVaZWebservice> {
      TRAZeROVaZ* c = &p.RAVeZAZa();
      // Embrulhar belongs to TClienteServico<T> and not to the common base, so it must be set
      // while the concrete type is still known; the pointer is converted to the base type
      // afterwards.
      auto fazer = [&](auto cli) {
        cli->Embrulhar = embrulhar;
        return std::unique_ptr<TRAZeROVaZWebservice>(std::move(cli));
      };
      switch (t) {
        case TTransporte::Soap11:
          return fazer(std::make_unique<TClienteServico<TRAZeROVaZWebserviceSoap11>>(c, m, url));
        case TTransporte::Soap12:
          return fazer(std::make_unique<TClienteServico<TRAZeROVaZWebserviceSoap12>>(c, m, url));
        case TTransporte::NoSoap:
          return fazer(std::make_unique<TClienteServico<TRAZeROVaZWebserviceNoSoap>>(c, m, url));
        case TTransporte::Rest:
          return fazer(std::make_unique<TClienteServico<TRAZeROVaZWebserviceRest>>(c, m, url));
        case TTransporte::Rest2:
          return fazer(std::make_unique<TClienteServico<TRAZeROVaZWebserviceRest2>>(c, m, url));
        case TTransporte::Multi1:
          return fazer(std::make_unique<TClienteServico<TRAZeROVaZWebserviceMulti1>>(c, m, url));
        case TTransporte::Multi2:
          return fazer(std::make_unique<TClienteServico<TRAZeROVaZWebserviceMulti2>>(c, m, url));
      }
      // Reached for no listed transport, since each case returns; it gives the lambda a value on
      // the remaining path.
      return nullptr;
    };
  }
  void Mensagem(const std::string& xml) {
    // Assigning to the same key replaces the hook, so a test's own message takes over from the one
    // SetUp installed. The text is captured by value and outlives the caller's string.
    provider->Ganchos["MontarPedidoEmite"] = [xml](TNFSeWebserviceResponse& r) {
      r.ArquivoEnvio = xml;
    };
  }
  // Returns a reference to the component's own response object, not a copy. A second emission in
  // the same test works on the same object, so what the first one left must be checked before it.
  TNFSeEmiteResponse& Emitir(const std::string& lote = "1") {
    comp.Emitir(lote, TmodoEnvio::meLoteAssincrono, false);
    return comp.WebService().Emite;
  }
  // Code and description of the first error, or "" when there is none. Comparing with "" therefore
  // asserts success and prints the error text on failure. Further errors are not shown, so tests
  // that care about their number check Count.
  static std::string Erro(const TNFSeWebserviceResponse& r) {
    return r.Erros.Count() ? r.Erros[0].Codigo + " " + r.Erros[0].Descricao : "";
  }

  TRAZeROVaZ comp;
  // Not owned: it points at the provider handed to the component as a shared pointer, and is valid
  // as long as that provider lives.
  TProviderTeste* provider = nullptr;
  std::vector<unsigned> esperas;
};

// Carries its own namespace declaration and no XML declaration, so the extracted result can be
// compared with it as plain text.
const std::string kResposta =
    "<RecepcionarResposta xmlns=\"http://nfse.teste\"><Protocolo>P1</Protocolo>"
    "</RecepcionarResposta>";

TEST_F(TWebserviceTeste, Soap11EnvelopeAndHeaders) {
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComCorpo(kResposta)});
  provider->ConfigMsgDados().DadosCabecalho = "<cabecalho versao=\"1\"/>";
  TNFSeEmiteResponse& r = Emitir();
  ASSERT_EQ(Erro(r), "");
  EXPECT_TRUE(r.Sucesso);
  // The result is the element alone, without Envelope and Body, and with its namespace declaration
  // unchanged.
  EXPECT_EQ(r.ArquivoRetorno, kResposta);
  auto req = Servidor().Requisicoes("RecepcionarLoteRps");
  // A fatal check, because the lines below index the first request.
  ASSERT_EQ(req.size(), 1u);
  // The provider's header text goes into soapenv:Header unescaped, and the client's namespace is
  // declared once, on the Envelope.
  const std::string envelope =
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:nfse=\"http://nfse.teste\"><soapenv:Header><cabecalho versao=\"1\"/>"
      "</soapenv:Header><soapenv:Body><nfse:RecepcionarLoteRps><Lote><Numero>1</Numero></Lote>"
      "</nfse:RecepcionarLoteRps></soapenv:Body></soapenv:Envelope>";
  EXPECT_EQ(req[0].Corpo, envelope);
  // The recorded envelope equals the sent body here because this message holds no credential; with
  // one, the two differ by the mask.
  EXPECT_EQ(r.EnvelopeEnvio, envelope);
  EXPECT_EQ(req[0].Metodo, "POST");
  EXPECT_EQ(req[0].Caminho, "/ws/nfse");
  EXPECT_EQ(req[0].Cabecalho("SOAPAction"), "urn:RecepcionarLoteRps");
  EXPECT_EQ(req[0].Cabecalho("Content-Type"), "text/xml; charset=utf-8");
  // The subject the server saw in the client's certificate, which shows that the certificate was
  // presented on the connection.
  EXPECT_EQ(req[0].Sujeito,
            "commonName=EMPRESA TESTE LTDA:11222333000181,organizationName=ICP-Brasil,"
            "countryName=BR");
}

TEST_F(TWebserviceTeste, Soap12EnvelopeAndContentType) {
  // No DadosCabecalho is set in this test, hence the empty soapenv:Header element in the expected
  // body.
  Usar(TTransporte::Soap12);
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComCorpo(kResposta)});
  TNFSeEmiteResponse& r = Emitir();
  ASSERT_EQ(Erro(r), "");
  auto req = Servidor().Requisicoes();
  ASSERT_EQ(req.size(), 1u);
  EXPECT_EQ(req[0].Corpo,
            "<soapenv:Envelope xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\" "
            "xmlns:nfse=\"http://nfse.teste\"><soapenv:Header/><soapenv:Body>"
            "<nfse:RecepcionarLoteRps><Lote><Numero>1</Numero></Lote></nfse:RecepcionarLoteRps>"
            "</soapenv:Body></soapenv:Envelope>");
  // SOAP 1.2 carries the action as a parameter of the content type, so the separate SOAPAction
  // header is expected to be empty.
  EXPECT_EQ(req[0].Cabecalho("Content-Type"),
            "application/soap+xml; charset=utf-8;action=\"urn:RecepcionarLoteRps\"");
  EXPECT_EQ(req[0].Cabecalho("SOAPAction"), "");
  EXPECT_EQ(r.ArquivoRetorno, kResposta);
}

TEST_F(TWebserviceTeste, TheCedillaInUtf8OrWindows1252) {
  struct Caso {
    const char* nome;
    TTransporte t;
    std::string esperado;  // the bytes of "Manutenção" on the wire
  };
  // The same word in both encodings: "ç" is C3 A7 in UTF-8 and E7 in Windows-1252, "ã" is C3 A3
  // and E3. The last escape ends at "o" because that letter is not a hexadecimal digit; a letter
  // from a to f there would be read as part of the number.
  const std::string kUtf8 = "Manuten\xC3\xA7\xC3\xA3o", kCp1252 = "Manuten\xE7\xE3o";
  const Caso casos[] = {
      {"SOAP 1.1", TTransporte::Soap11, kUtf8},
      {"SOAP 1.2", TTransporte::Soap12, kUtf8},
      {"bare post", TTransporte::NoSoap, kUtf8},
      {"REST", TTransporte::Rest, kCp1252},
      {"form with credentials", TTransporte::Multi1, kCp1252},
      {"form of one file", TTransporte::Multi2, kCp1252},
  };
  Mensagem("<Lote><Servico>Manutenção</Servico></Lote>");
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(kResposta)});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Empties the server's record between transports, so that the count of one request below holds
    // for each round; the reply is then scripted again.
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(kResposta)});
    Usar(c.t, "/ws/nfse", false);
    TNFSeEmiteResponse& r = Emitir();
    ASSERT_EQ(Erro(r), "");
    auto req = Servidor().Requisicoes();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_NE(req[0].Corpo.find(c.esperado), std::string::npos) << req[0].Corpo;
    // Both accented letters of the message begin with C3 in UTF-8, so one such byte would betray a
    // body that was left, even partly, in UTF-8.
    if (c.esperado == kCp1252)
      EXPECT_EQ(req[0].Corpo.find("\xC3"), std::string::npos);  // no UTF-8 byte at all
  }
}

TEST_F(TWebserviceTeste, FaultsEmptyRepliesAndStatusesAreConnectionErrors) {
  struct Caso {
    const char* nome;
    TRespostaNFSe resposta;
    std::string erro;
  };
  const std::string url = Servidor().Base() + "/ws/nfse";
  // The text expected before the message of a failure with status 500. The address holds the test
  // server's base, so it is built at run time.
  const std::string cab500 =
      "X999 Erro de Conexão: Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + url + "\r\n\r\n";
  // A fault under status 500 gets the status heading and then "code - message". Under status 200
  // the heading is absent, and an empty fault code is reported as 999. An empty reply is an error
  // even with status 200. For the dropped connection the expected text is left empty, which makes
  // the loop check the code alone.
  const Caso casos[] = {
      {"a fault at the root",
       TRespostaNFSe::ComEnvelope(
           "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Fault xmlns:soap="
           "\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>Client"
           "</faultcode><faultstring>Lote inválido</faultstring></soap:Fault>",
           500),
       cab500 + "Client - Lote inválido"},
      {"a fault in the Body, status 500",
       TRespostaNFSe::ComCorpo("<soap:Fault><faultcode>Server</faultcode>"
                               "<faultstring>Indisponível</faultstring></soap:Fault>",
                               500),
       cab500 + "Server - Indisponível"},
      {"a fault in the Body, status 200",
       TRespostaNFSe::ComCorpo("<soap:Fault><faultcode></faultcode><faultstring>x</faultstring>"
                               "</soap:Fault>"),
       "X999 Erro de Conexão: 999 - x"},
      {"an empty reply", TRespostaNFSe::SemCorpo(),
       "X999 Erro de Conexão: Erro Interno: 0\r\nErro HTTP: 200\r\nURL: " + url +
           "\r\n\r\nWebService retornou um XML vazio."},
      {"a status outside 2xx", TRespostaNFSe::ComEnvelope("fora do ar", 503, "text/plain"),
       "X999 Erro de Conexão: Erro Interno: 0\r\nErro HTTP: 503\r\nURL: " + url +
           "\r\n\r\nErro HTTP: 503"},
      {"a dropped connection", TRespostaNFSe::Queda(), ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Servidor().Responder("RecepcionarLoteRps", {c.resposta});
    // Cleared on each round, so the count at the end covers this emission alone.
    provider->Chamadas.clear();
    TNFSeEmiteResponse& r = Emitir();
    EXPECT_FALSE(r.Sucesso);
    if (!c.erro.empty()) {
      EXPECT_EQ(Erro(r), c.erro);
    } else {
      ASSERT_EQ(r.Erros.Count(), 1);
      EXPECT_EQ(r.Erros[0].Codigo, "X999");
    }
    // After a failed call the provider must not go on to read a reply: its reading step is
    // expected zero times.
    EXPECT_EQ(
        std::count(provider->Chamadas.begin(), provider->Chamadas.end(), "AnalisarRetornoEmite"),
        0);
  }
}

TEST_F(TWebserviceTeste, ResendsAreBoundedAndATreatedFailureStillFails) {
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComEnvelope("x", 503, "text/plain")});
  int perguntas = 0;
  // Asks for a resend after every failure, so that MaxRetentativas and not the handler ends the
  // loop.
  comp.OnTransmitError = [&](int http, int, const std::string&, const std::string& dados,
                             const std::string&, bool& retentar, bool&) {
    ++perguntas;
    EXPECT_EQ(http, 503);
    EXPECT_EQ(dados.find("s3nh@"), std::string::npos);
    retentar = true;
  };
  TNFSeEmiteResponse& r = Emitir();
  // With MaxRetentativas at 3 the server sees 1 + 3 = 4 sends. The handler is asked after the last
  // failure too, so 4 questions, but there are 3 waits, one before each resend.
  EXPECT_EQ(Servidor().Requisicoes().size(), 4u);  // the first send and three resends
  EXPECT_EQ(perguntas, 4);
  EXPECT_EQ(esperas, (std::vector<unsigned>{1000, 1000, 1000}));
  EXPECT_EQ(r.Erros.Count(), 1);

  Servidor().Limpar();
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComEnvelope("x", 503, "text/plain")});
  // This handler marks the failure as treated and asks for no resend; the response must still
  // report it as an error.
  comp.OnTransmitError = [](int, int, const std::string&, const std::string&, const std::string&,
                            bool&, bool& tratado) { tratado = true; };
  TNFSeEmiteResponse& t = Emitir();
  EXPECT_FALSE(t.Sucesso);
  ASSERT_EQ(t.Erros.Count(), 1);
  EXPECT_EQ(t.Erros[0].Codigo, "X999");
}

TEST_F(TWebserviceTeste, SavedFilesAreNamedByKindAndHideThePassword) {
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  Mensagem("<Lote><Senha>s3nh@</Senha></Lote>");
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComCorpo(kResposta)});
  // The dot and the slash are dropped from the batch number, so "12.345/6" names the files
  // "123456-...".
  TNFSeEmiteResponse& r = Emitir("12.345/6");
  ASSERT_EQ(Erro(r), "");
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(Servidor().Docs()))
    nomes.push_back(e.path().filename().string());
  // The directory is listed in no fixed order, so the names are sorted before the comparison.
  // "-soap.xml" comes before ".xml" because "-" precedes "." in ASCII.
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"123456-env-lot-soap.xml", "123456-env-lot.xml",
                                             "123456-rec-soap.xml", "123456-rec.xml"}));
  // The saved copy gains an XML declaration that the message itself does not have.
  EXPECT_EQ(Doc("123456-env-lot.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Lote><Senha>********</Senha></Lote>");
  EXPECT_EQ(Doc("123456-env-lot-soap.xml").find("s3nh@"), std::string::npos);
  EXPECT_NE(Doc("123456-env-lot-soap.xml").find("<Senha>********</Senha>"), std::string::npos);
  EXPECT_EQ(Doc("123456-rec.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kResposta);
  EXPECT_EQ(r.EnvelopeEnvio.find("s3nh@"), std::string::npos);
  // The server got the password itself.
  EXPECT_NE(Servidor().Requisicoes()[0].Corpo.find("<Senha>s3nh@</Senha>"), std::string::npos);
}

// A batch number or protocol that cannot name a file names none: the log says so, and the time
// names the call's files, in the save folder.
TEST_F(TWebserviceTeste, APrefixThatNamesNoFileGivesWayToTheTime) {
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  std::vector<std::string> log;
  comp.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComCorpo(kResposta)});
  // PrefixoArquivoNFSe does not list the semicolon among the characters it drops, so this prefix
  // arrives intact and has to be refused.
  TNFSeEmiteResponse& r = Emitir("x;rm");
  ASSERT_EQ(Erro(r), "");
  // One log line is expected for the whole call, although four files are then written.
  EXPECT_EQ(log, std::vector<std::string>{"Nome de arquivo inválido: \"x;rm\""});
  std::vector<std::string> nomes;
  // The walk is recursive and keeps relative paths, so a file that landed in a subfolder would
  // fail both the count and the pattern.
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs()))
    nomes.push_back(e.path().lexically_relative(Servidor().Docs()).string());
  ASSERT_EQ(nomes.size(), 4u);
  // "20" and twelve digits make a fourteen-digit time stamp, followed by the same kind names that
  // a batch number would get.
  for (const std::string& n : nomes)
    EXPECT_TRUE(std::regex_match(n, std::regex("20[0-9]{12}-(env-lot|rec)(-soap)?\\.xml"))) << n;
}

// The reply of a token call is the token: only the request is saved.
TEST_F(TWebserviceTeste, ATokenReplyIsNotSaved) {
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  provider->Ganchos["MontarPedidoGerarToken"] = [](TNFSeWebserviceResponse& r) {
    r.ArquivoEnvio = "<PedidoToken/>";
  };
  // The reply is the credential itself, in an element of its own; nothing in the component's
  // settings holds this value beforehand.
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope("<Token>tok-secreto-77</Token>")});
  comp.GerarToken();
  ASSERT_EQ(Erro(comp.WebService().GerarToken), "");
  std::vector<std::string> nomes;
  // With no batch number the files are named by the time; the fourteen digits are replaced by "T"
  // so the names can be compared. The two reply files must be absent from the list.
  for (const auto& e : std::filesystem::directory_iterator(Servidor().Docs()))
    nomes.push_back(
        std::regex_replace(e.path().filename().string(), std::regex("^[0-9]{14}"), "T"));
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"T-ped-token-soap.xml", "T-ped-token.xml"}));
}

TEST_F(TWebserviceTeste, ThePhraseAndTheTokensAreMaskedToo) {
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  // a password of 6 characters or more: one shorter is masked only where it stands alone, not
  // as a word of the fault's text (TRAZeROVaZCopias)
  comp.Configuracoes().Geral().Emitente.WSSenha = "s3nh@-1";
  // Set unescaped, while the message carries it as "fr4se &amp; secreta": the mask has to find the
  // escaped form as well.
  comp.Configuracoes().Geral().Emitente.WSFraseSecr = "fr4se & secreta";
  comp.WebService().GerarToken.Token = "tok-123";
  // The token of another service's response is masked as well, even though this call is an
  // emission.
  comp.WebService().EnviarEvento.Token = "ev-tok-9";
  Mensagem(
      "<Lote><Senha>s3nh@-1</Senha><Frase>fr4se &amp; secreta</Frase><Token>tok-123</Token>"
      "<Outro>ev-tok-9</Outro></Lote>");
  const std::string mascarado =
      "<Lote><Senha>********</Senha><Frase>********</Frase><Token>********</Token>"
      "<Outro>********</Outro></Lote>";
  // The server's fault repeats what it got.
  Servidor().Responder("RecepcionarLoteRps",
                       {TRespostaNFSe::ComCorpo(
                           "<soap:Fault><faultcode>Client</faultcode><faultstring>Senha s3nh@-1 e "
                           "token tok-123 recusados</faultstring></soap:Fault>",
                           500)});
  std::vector<std::string> log;
  comp.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  TNFSeEmiteResponse& r = Emitir("3");
  ASSERT_EQ(r.Erros.Count(), 1);
  // The description begins with the heading of internal error, status and address; the last line
  // break ends it, and the 2 skips that CR LF, leaving the fault's own text.
  EXPECT_EQ(r.Erros[0].Descricao.substr(r.Erros[0].Descricao.rfind("\r\n") + 2),
            "Client - Senha ******** e token ******** recusados");
  EXPECT_EQ(Doc("3-env-lot.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + mascarado);
  EXPECT_NE(r.EnvelopeEnvio.find(mascarado), std::string::npos) << r.EnvelopeEnvio;
  // Gathers the places where a secret could surface: the saved envelope, the recorded envelope,
  // the error text and the log.
  std::string salvos = Doc("3-env-lot-soap.xml") + r.EnvelopeEnvio + r.Erros[0].Descricao;
  for (const std::string& l : log) salvos += l;
  // Leading parts of the secrets are searched, so a value masked halfway would be found too.
  for (const char* segredo : {"s3nh@", "fr4se", "tok-123", "ev-tok-9"}) {
    SCOPED_TRACE(segredo);
    EXPECT_EQ(salvos.find(segredo), std::string::npos);
  }
  EXPECT_NE(Servidor().Requisicoes()[0].Corpo.find("<Frase>fr4se &amp; secreta</Frase>"),
            std::string::npos);
}

TEST_F(TWebserviceTeste, ANonXmlMessageIsSavedAsJson) {
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  // Unwrapped, because the wrapper's markup would make the message look like XML and the file
  // would not be saved as JSON.
  Usar(TTransporte::Rest2, "/api/lote", false);
  Mensagem("lote 7 em texto");
  Servidor().Responder("lote",
                       {TRespostaNFSe::ComEnvelope("{\"ok\":true}", 200, "application/json")});
  TNFSeEmiteResponse& r = Emitir("7");
  ASSERT_EQ(Erro(r), "");
  EXPECT_EQ(Doc("7-env-lot.json"), "lote 7 em texto");
  // The password is masked in the saved body, while the user name stays readable.
  EXPECT_EQ(Doc("7-env-lot-soap.json"),
            "{\"xml\":\"lote 7 em texto\",\"usuario\":\"usuario\",\"senha\":\"********\"}");
  EXPECT_EQ(Doc("7-rec-soap.json"), "{\"ok\":true}");
  EXPECT_EQ(Doc("7-rec.json"), "{\"ok\":true}");
}

TEST_F(TWebserviceTeste, JsonBodyThatPythonReads) {
  Usar(TTransporte::Rest2, "/api/lote", false);
  // The blanks around the user name are trimmed before it is sent, as the check of "usuario" below
  // shows.
  comp.Configuracoes().Geral().Emitente.WSUser = "  usuario  ";
  // A quote, a backslash, a line break and a non-ASCII letter: characters that would break or
  // change the JSON if the password were pasted in unescaped.
  const std::string senha = "a\"b\\c\r\nd ç";
  comp.Configuracoes().Geral().Emitente.WSSenha = senha;
  const std::string xml = "<Lote a=\"1\">\r\n<Texto>\"ç\"\\</Texto></Lote>";
  Mensagem(xml);
  Servidor().Responder("lote", {TRespostaNFSe::ComEnvelope("<RecepcionarResposta/>")});
  TNFSeEmiteResponse& r = Emitir();
  ASSERT_EQ(Erro(r), "");
  auto req = Servidor().Requisicoes("lote");
  ASSERT_EQ(req.size(), 1u);
  ASSERT_TRUE(req[0].Json.is_object()) << req[0].Corpo;
  EXPECT_EQ(req[0].Json["xml"], xml);
  EXPECT_EQ(req[0].Json["usuario"], "usuario");
  EXPECT_EQ(req[0].Json["senha"], senha);
  EXPECT_EQ(req[0].Cabecalho("Content-Type"), "application/json");
  nlohmann::json envio = nlohmann::json::parse(r.EnvelopeEnvio);
  EXPECT_EQ(envio["senha"], "********");
  EXPECT_EQ(envio["xml"], xml);
}

TEST_F(TWebserviceTeste, MultipartFormsThatPythonReads) {
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope("<RecepcionarResposta/>")});
  Usar(TTransporte::Multi1, "/upload", false);
  TNFSeEmiteResponse& r = Emitir("77");
  ASSERT_EQ(Erro(r), "");
  auto req = Servidor().Requisicoes();
  ASSERT_EQ(req.size(), 1u);
  ASSERT_TRUE(req[0].Multipart) << req[0].Corpo;
  // The order matters to the checks below: user, password, then the message as a file. That file
  // bears the name the saved request would have, made from batch number 77.
  ASSERT_EQ(req[0].Partes.size(), 3u);
  EXPECT_EQ(req[0].Partes[0].Nome, "login");
  EXPECT_EQ(req[0].Partes[0].Conteudo, "usuario");
  EXPECT_EQ(req[0].Partes[1].Nome, "senha");
  EXPECT_EQ(req[0].Partes[1].Conteudo, "s3nh@");
  EXPECT_EQ(req[0].Partes[2].Nome, "f1");
  EXPECT_EQ(req[0].Partes[2].Arquivo, "77-env-lot.xml");
  EXPECT_EQ(req[0].Partes[2].ContentType, "text/xml");
  EXPECT_EQ(req[0].Partes[2].Conteudo, "<Lote><Numero>1</Numero></Lote>");
  EXPECT_EQ(r.EnvelopeEnvio.find("s3nh@"), std::string::npos);

  Servidor().Limpar();
  Servidor().Responder("*", {TRespostaNFSe::ComEnvelope("<RecepcionarResposta/>")});
  Usar(TTransporte::Multi2, "/upload", false);
  ASSERT_EQ(Erro(Emitir("77")), "");
  req = Servidor().Requisicoes();
  ASSERT_EQ(req.size(), 1u);
  ASSERT_EQ(req[0].Partes.size(), 1u);
  // In this form the file name serves as the field name too.
  EXPECT_EQ(req[0].Partes[0].Nome, "77-env-lot.xml");
  EXPECT_EQ(req[0].Partes[0].Arquivo, "77-env-lot.xml");
  EXPECT_EQ(req[0].Partes[0].Conteudo, "<Lote><Numero>1</Numero></Lote>");

  // A line break in a field would let it write parts of its own.
  Servidor().Limpar();
  Usar(TTransporte::Multi1, "/upload", false);
  // The part after the line break begins with two hyphens, as a multipart boundary line does. The
  // field is refused before sending, which is why no reply is scripted and no request may arrive.
  comp.Configuracoes().Geral().Emitente.WSSenha = "x\r\n--fim";
  EXPECT_EQ(Erro(Emitir()), "X999 Erro de Conexão: Campo do formulário com quebra de linha: senha");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// A reply the note readers would refuse is refused before the provider reads it, with the
// reason: a NUL byte, an encoding libxml2 does not know.
TEST_F(TWebserviceTeste, AReplyTheReadersRefuseIsX999WithTheReason) {
  struct Caso {
    const char* nome;
    std::string corpo, tipo, erro;
  };
  // Positions count from 1: the XML keeps 40 characters before the NUL, so it stands at 41; the
  // JSON has 7 before it, so 8. The NUL is added as a separate character because a string built
  // from a plain literal would end there.
  const Caso casos[] = {
      {"a NUL byte in XML", kResposta.substr(0, 40) + std::string(1, '\0') + kResposta.substr(40),
       "text/xml", "X999 Erro de Conexão: Erro ao ler o XML: caractere nulo na posição 41"},
      {"an encoding libxml2 does not know",
       "<?xml version=\"1.0\" encoding=\"x-nenhuma\"?>" + kResposta, "text/xml",
       "X999 Erro de Conexão: Erro ao ler o XML: codificação não suportada: \"x-nenhuma\""},
      {"a NUL byte in JSON", std::string("{\"a\":\"b") + '\0' + "\"}", "application/json",
       "X999 Erro de Conexão: Erro ao ler o retorno: caractere nulo na posição 8"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComEnvelope(c.corpo, 200, c.tipo)});
    // Starts the count afresh, so that the zero below refers to this reply and not to an earlier
    // round.
    provider->Chamadas.clear();
    TNFSeEmiteResponse& r = Emitir();
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(Erro(r), c.erro);
    EXPECT_EQ(
        std::count(provider->Chamadas.begin(), provider->Chamadas.end(), "AnalisarRetornoEmite"),
        0);
  }
}

TEST_F(TWebserviceTeste, CredentialsNeedTheUserAndPassword) {
  Usar(TTransporte::Rest2, "/api/lote", false);
  // A single blank is trimmed away and then counts as missing, so the call stops before anything
  // is sent.
  comp.Configuracoes().Geral().Emitente.WSUser = " ";
  EXPECT_EQ(Erro(Emitir()),
            "X999 Erro de Conexão: O provedor  necessita que a propriedade: "
            "Configuracoes.Geral.Emitente.WSUser seja informada.");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

TEST_F(TWebserviceTeste, CredentialsAreNeverSentOverPlainHttp) {
  // Builds the client directly, since Usar would put the test server's own address in it. Rest2
  // carries user and password in the body, which is what triggers the refusal over http.
  provider->FabricaCliente = [](TProviderTeste& p, TMetodo m) {
    return std::unique_ptr<TRAZeROVaZWebservice>(
        std::make_unique<TClienteServico<TRAZeROVaZWebserviceRest2>>(&p.RAVeZAZa(), m,
                                                                     "http://127.0.0.1:9/api"));
  };
  comp.Configuracoes().Geral().SetSalvar(true);
  EXPECT_EQ(Erro(Emitir("5")),
            "X999 Erro de Conexão: Credenciais não são enviadas sem criptografia (https): "
            "http://127.0.0.1:9/api");
  // The refusal comes before the request is saved, unlike the expired certificate below, whose
  // request file does exist.
  EXPECT_FALSE(std::filesystem::exists(Servidor().Docs() + "5-env-lot.xml"));
}

TEST_F(TWebserviceTeste, AnExpiredCertificateStopsTheCall) {
  // Points the component at the server a second time, now with the expired client certificate in
  // place of the one SetUp chose.
  Servidor().Apontar(comp, "cliente-expirado");
  comp.Configuracoes().Geral().SetSalvar(true);
  Servidor().Responder("*", {TRespostaNFSe::ComCorpo(kResposta)});
  TNFSeEmiteResponse& r = Emitir("9");
  std::string e = Erro(r);
  // A prefix check: rfind with position 0 matches at the very start or not at all. The text after
  // the colon is left open.
  EXPECT_EQ(e.rfind("X999 Erro de Conexão: Data de Validade do Certificado já expirou: ", 0), 0u)
      << e;
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  EXPECT_TRUE(std::filesystem::exists(Servidor().Docs() + "9-env-lot.xml"));  // saved first
}

TEST_F(TWebserviceTeste, ResultElementAndHtmlCode) {
  Servidor().Responder("RecepcionarLoteRps",
                       {TRespostaNFSe::ComCorpo("<RecepcionarResposta><outputXML>texto</outputXML>"
                                                "<codigo_html>&lt;b&gt;oi&lt;/b&gt;</codigo_html>"
                                                "</RecepcionarResposta>")});
  // The client overrides Recepcionar and GerarToken alone, so a single-note emission reaches the
  // base class's refusal.
  comp.Emitir("1", TmodoEnvio::meUnitario, false);  // GerarNFSe is not served by this client
  EXPECT_EQ(Erro(comp.WebService().Emite),
            "X999 Erro de Conexão: Serviço não implementado para este provedor.");
  TNFSeEmiteResponse& r = Emitir();
  ASSERT_EQ(Erro(r), "");
  // The result is the whole named element; the outputXML inside it is not unwrapped, and the
  // escaped markup stays escaped.
  EXPECT_EQ(r.ArquivoRetorno,
            "<RecepcionarResposta><outputXML>texto</outputXML><codigo_html>&lt;b&gt;oi&lt;/b&gt;"
            "</codigo_html></RecepcionarResposta>");
  // Unescaping happens in this separate step, which works on the recorded reply envelope and
  // leaves ArquivoRetorno as it was.
  EXPECT_EQ(ExtrairHtmlRetorno(r.EnvelopeRetorno), "<codigo_html><b>oi</b></codigo_html>");
}

TEST(TRAZeROVaZWebservice, BaseURL) {
  // Without a scheme the text up to the first slash is taken, so "host/caminho/x" gives "host/".
  // An address with no slash after the host comes back as it is, with none added.
  const std::pair<std::string, std::string> casos[] = {
      {"https://host.gov.br/ws/servico.asmx", "https://host.gov.br/"},
      {"host/caminho/x", "host/"},
      {"https://host", "https://host"},
      {"", ""}};
  for (const auto& [url, base] : casos) {
    SCOPED_TRACE(url);
    // No owner is needed here: BaseURL works from the address alone.
    TRAZeROVaZWebservice w(nullptr, TMetodo::tmRecepcionar, url);
    EXPECT_EQ(w.BaseURL(), base);
  }
}

TEST(TRAZeROVaZWebservice, AbsoluteAddresses) {
  EXPECT_TRUE(UrlAbsoluta("https://h/x"));
  EXPECT_TRUE(UrlAbsoluta("http://127.0.0.1:8080"));
  for (const char* u : {"", "/x", "https://", "https:///x", "ftp://h", "h/x"})
    EXPECT_FALSE(UrlAbsoluta(u)) << u;
}

}  // namespace
