/*
 * Runs whole SOAP calls through TDFeWebService subclasses against a local HTTPS server process,
 * and feeds ConteudoElemento with strings directly. The fixture starts one server per test, points
 * the component at a temporary folder and gives it a client certificate; the server logs what it
 * receives in that same folder. A test then sets the public switches of TStatusTeste, calls
 * Executar, and compares three things: the object's getters, the files saved under docs, and the
 * server's log. Since the log is how a test learns what was really sent, tests that count requests
 * need it to hold their own requests alone.
 */
#include "dfe/core/ZEVaVArWebService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"

using teste_rede::LerArquivo;
using teste_rede::TPkiTeste;
using teste_rede::TProcessoServidor;

namespace {

using teste::Falha;

using teste_rede::Pki;

// Used three ways: as the service namespace of the envelope, as the stem of the SOAP action, and
// in the start tag TratarResposta looks for in the reply.
const char* kServico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
// Has no XML declaration: the saved request file is expected to be kDecl followed by this text,
// while the envelope embeds it bare.
const char* kDados =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";

// A status call as the NF-e services make it.
class TStatusTeste : public TDFeWebService {
 public:
  // The two names become the middle of the saved file names: with the default stamp,
  // 20261215170509-ped-sta.xml and 20261215170509-ped-sta-soap.xml for the request,
  // 20261215170509-sta.xml and 20261215170509-sta-soap.xml for the reply.
  explicit TStatusTeste(TZEVaVAr* AOwner) : TDFeWebService(AOwner) {
    FPArqEnv = "ped-sta";
    FPArqResp = "sta";
  }
  std::string NomeClasse() const override { return "TStatusTeste"; }
  std::string Url;
  std::string Acao = std::string(kServico) + "/nfeStatusServicoNF";
  bool SemCabecalho = false;
  // Makes the data step raise after the URL step has succeeded, to show which later steps still
  // run.
  bool FalharDados = false;
  // Counts the calls of EncerrarServico; a call that got past its preparation must leave exactly
  // 1, whether it succeeded or raised.
  int Encerrou = 0;

 protected:
  // Leaving Url empty is how a test provokes the "URL não definida" error. The version set here is
  // the one GerarVersaoDadosSoap writes into the SOAP header.
  void DefinirURL() override {
    FPURL = Url;
    FPVersaoServico = "4.00";
  }
  void DefinirServicoEAction() override {
    FPServico = kServico;
    FPSoapAction = Acao;
    // Clearing the header element name is what makes the envelope come out without its
    // soap12:Header part.
    if (SemCabecalho) FPHeaderElement.clear();
  }
  void DefinirDadosMsg() override {
    if (FalharDados) LevantarErro("dados ruins");
    FPDadosMsg = kDados;
  }
  std::string GerarVersaoDadosSoap() override {
    return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
  }
  // Cuts the inner message out by its exact start tag, so the reply must use this prefix-free form
  // and the kServico namespace. True means cStat 107; another status gives false without raising.
  bool TratarResposta() override {
    FPRetWS = TextoEntre(FPRetornoWS, "<nfeResultMsg xmlns=\"" + std::string(kServico) + "\">",
                         "</nfeResultMsg>");
    // Must follow the assignment of FPRetWS: an empty reply is reported here as an error, before
    // the fields of a message that is not there are read.
    ExigirRetorno();
    FPMsg = TextoEntre(FPRetWS, "<xMotivo>", "</xMotivo>");
    return TextoEntre(FPRetWS, "<cStat>", "</cStat>") == "107";
  }
  // A fixed stamp makes the saved file names predictable; a test that wants a bad name changes
  // Carimbo.
  std::string CarimboArquivo() override { return Carimbo; }
  void EncerrarServico() override { ++Encerrou; }

 public:
  std::string Carimbo = "20261215170509";
};

// Overrides nothing but its name, so Executar stops at the first mandatory step without an
// implementation, and the error text shows which one that is.
class TVazio : public TDFeWebService {
 public:
  using TDFeWebService::TDFeWebService;
  std::string NomeClasse() const override { return "TVazio"; }
};

class ZEVaVArWebServiceTest : public ::testing::Test {
 protected:
  // The server has to be running before a test builds an address, because Url reads the port from
  // it.
  void SetUp() override {
    // A writable array is needed, since mkdtemp replaces the six X characters in place.
    char tmpl[] = "/tmp/tessaly-ws-XXXXXX";
    dir = mkdtemp(tmpl);
    std::vector<std::string> args = teste_rede::ArgsServidorHttps(Pki());
    args.insert(args.end(),
                {"--soap", "testdata/retConsStatServ-soap.xml", "--log", dir + "/servidor.log"});
    servidor = std::make_unique<TProcessoServidor>(teste_rede::ScriptServidorHttps(), args);
    // This setting belongs to the class and not to the component, so it outlives the fixture;
    // TearDown sets it again for that reason.
    TDFeSSLHttpClass::DefinirArquivoCA(Pki().P("ca.pem"));
    TConfiguracoes& c = comp.Configuracoes();
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    c.Certificados().SetDadosPFX(Pki().PfxBytes("cliente"));
    c.Certificados().SetSenha(Pki().SenhaPfx);
    c.Arquivos().SetPathSalvar(dir + "/docs");
    c.WebServices().SetSalvar(true);
    c.WebServices().SetTimeOut(5000);
  }
  void TearDown() override {
    TDFeSSLHttpClass::DefinirArquivoCA("");
    // The server goes before the folder, as it writes its log there.
    servidor.reset();
    std::filesystem::remove_all(dir);
  }
  std::string Url(const std::string& p) {
    return "https://127.0.0.1:" + std::to_string(servidor->Porta) + p;
  }
  std::string Arq(const std::string& n) { return LerArquivo(dir + "/docs/" + n); }
  bool Existe(const std::string& n) { return std::filesystem::exists(dir + "/docs/" + n); }
  // The log has one line per request, so the number of line breaks is the number of requests that
  // arrived.
  int Recebidas() {
    std::string log = LerArquivo(dir + "/servidor.log");
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }

  TZEVaVAr comp;
  std::string dir;
  std::unique_ptr<TProcessoServidor> servidor;
};

// The whole expected envelope, compared byte for byte: attribute order, the prefix and the absence
// of blanks between elements all count. It carries no XML declaration; that is expected in front
// of it in the sent body and in the saved file.
const std::string kEnvelope =
    std::string(
        "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header><nfeCabecMsg "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><cUF>35</cUF>"
        "<versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">") +
    kDados + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST_F(ZEVaVArWebServiceTest, StatusCallSendsTheExactEnvelopeAndSavesTheFourFiles) {
  TStatusTeste ws(&comp);
  ws.Url = Url("/sefaz");
  ASSERT_TRUE(ws.Executar());
  EXPECT_EQ(ws.Msg(), "Serviço em Operação");
  EXPECT_EQ(ws.EnvelopeSoap(), kEnvelope);
  std::string resposta = LerArquivo("testdata/retConsStatServ-soap.xml");
  EXPECT_EQ(ws.RetornoWS(), resposta);

  // What the server received: the envelope as UTF-8 with its declaration, the SOAP action and
  // the company certificate.
  std::string log = LerArquivo(dir + "/servidor.log");
  // The log holds the body in Base64, which lets the test compare the exact bytes, accents and
  // declaration included.
  EXPECT_NE(log.find("\"body\": \"" + CodificarBase64(kDecl + kEnvelope) + "\""), std::string::npos)
      << log;
  // The action travels between double quotes, and the log escapes those quotes once more, hence
  // the layers of backslashes.
  EXPECT_NE(log.find("[\"SOAPAction\", \"\\\"" + ws.Acao + "\\\"\"]"), std::string::npos) << log;
  EXPECT_NE(log.find("[\"Content-Type\", \"application/soap+xml; charset=utf-8\"]"),
            std::string::npos);
  EXPECT_NE(log.find("\"subject\": \"commonName=EMPRESA TESTE LTDA:11222333000181,"),
            std::string::npos);

  EXPECT_EQ(Arq("20261215170509-ped-sta.xml"), kDecl + kDados);
  EXPECT_EQ(Arq("20261215170509-ped-sta-soap.xml"), kDecl + kEnvelope);
  // The two reply files differ: the extracted message gets a declaration put in front, while the
  // SOAP reply is kept exactly as it was received.
  EXPECT_EQ(Arq("20261215170509-sta.xml"), kDecl + ws.RetWS());
  EXPECT_EQ(Arq("20261215170509-sta-soap.xml"), resposta);
  EXPECT_EQ(ws.Encerrou, 1);
}

// A receipt or key that names the files comes from a reply or a caller: one that cannot name a
// file names none; the log says so and the time names the four files, all in the save folder.
TEST_F(ZEVaVArWebServiceTest, APrefixThatNamesNoFileGivesWayToTheTime) {
  std::vector<std::string> log;
  comp.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  // The first three values hold path separators; the last has digits alone but, at 300 characters,
  // is too long for a file name.
  for (const std::string& carimbo :
       {std::string("../../x"), std::string("/x"), std::string("a/b"), std::string(300, '7')}) {
    SCOPED_TRACE(carimbo.substr(0, 10));
    // Starts each row without files, so that the four counted below belong to this row.
    std::filesystem::remove_all(dir + "/docs");
    log.clear();
    TStatusTeste ws(&comp);
    ws.Url = Url("/sefaz");
    ws.Carimbo = carimbo;
    ASSERT_TRUE(ws.Executar());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Nome de arquivo inválido: " + ValorParaMensagem(carimbo)),
              log.end());
    std::vector<std::string> nomes;
    // The walk starts at the parent of docs, so a file written beside that folder is seen and
    // fails the pattern; one written further out leaves fewer than four.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename() != "servidor.log")
        nomes.push_back(e.path().lexically_relative(dir).string());
    ASSERT_EQ(nomes.size(), 4u);
    // The pattern wants a 14-digit stamp beginning with 20, such as 20261215170509, followed by
    // one of the four endings.
    for (const std::string& n : nomes)
      EXPECT_TRUE(std::regex_match(n, std::regex("docs/20[0-9]{12}-(ped-sta|sta)(-soap)?\\.xml")))
          << n;
  }
}

TEST_F(ZEVaVArWebServiceTest, ExpiredCertificateSendsNothing) {
  comp.Configuracoes().Certificados().SetDadosPFX(Pki().PfxBytes("cliente-expirado"));
  TStatusTeste ws(&comp);
  ws.Url = Url("/sefaz");
  // The expected date is read from the certificate itself, so the test goes on working when the
  // test certificates are generated again.
  TDateTime venc = comp.SSL().CertDataVenc();
  int a, m, d;
  venc.DecodeDate(a, m, d);
  char data[16];
  // Day, month and year with leading zeros: 5, 3 and 2020 give 05/03/2020.
  snprintf(data, sizeof data, "%02d/%02d/%04d", d, m, a);
  EXPECT_EQ(Falha([&] { ws.Executar(); }),
            "\r\nData de Validade do Certificado já expirou: " + std::string(data));
  EXPECT_EQ(Recebidas(), 0);
  // The request files are saved before the send step, where the expiry is found, so they exist
  // although nothing left; the reply files do not.
  EXPECT_TRUE(Existe("20261215170509-ped-sta.xml"));
  EXPECT_TRUE(Existe("20261215170509-ped-sta-soap.xml"));
  EXPECT_FALSE(Existe("20261215170509-sta.xml"));
  EXPECT_FALSE(Existe("20261215170509-sta-soap.xml"));
  EXPECT_EQ(ws.Encerrou, 1);
}

// The expected sends are 1 plus the smaller of the retries asked for and MaxRetentativas, which
// stays at 3: one retry gives 2 sends, a hundred give 1 + 3 = 4, none gives 1.
TEST_F(ZEVaVArWebServiceTest, RetriesAskedByTheErrorHandlerAreBounded) {
  struct Row {
    const char* name;
    int retentarVezes;  // how many calls answer Retentar
    bool tratar;
    int envios;
    std::string erro;
  } rows[] = {
      {"retry once, then give up: exactly one more send", 1, false, 2, "erro"},
      {"a handler that always retries stops after the bound", 100, false, 4, "erro"},
      {"treated: the reply is empty and the subclass reports it", 0, true, 1,
       "\r\nErro ao obter resposta do webservice."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Removing the log makes Recebidas count this row alone; it needs the server to create the
    // file again at its next request.
    std::filesystem::remove(dir + "/servidor.log");
    int chamadas = 0;
    comp.OnTransmitError = [&](int HttpError, int, const std::string& URL, const std::string&,
                               const std::string&, bool& Retentar, bool& Tratado) {
      EXPECT_EQ(HttpError, 500);
      EXPECT_EQ(URL, Url("/status/500"));
      // The counter rises before the comparison: with retentarVezes 1 the first failure asks for a
      // retry (1 <= 1) and the second does not (2 <= 1 is false).
      Retentar = ++chamadas <= row.retentarVezes;
      Tratado = row.tratar;
    };
    TStatusTeste ws(&comp);
    // Shortens the wait between sends, which would otherwise be a second each.
    ws.IntervaloRetentativas = 10;
    ws.Url = Url("/status/500");
    std::string erro = Falha([&] { ws.Executar(); });
    // The value "erro" is a marker for the full HTTP error text, which has to be built here
    // because it contains the server's port.
    if (row.erro == "erro") {
      EXPECT_EQ(erro, "\r\nErro Interno: 0\r\nErro HTTP: 500\r\nURL: " + Url("/status/500") +
                          "\r\n\r\ncorpo 500");
    } else {
      EXPECT_EQ(erro, row.erro);
    }
    EXPECT_EQ(Recebidas(), row.envios);
  }
}

TEST_F(ZEVaVArWebServiceTest, EnvelopeWithoutHeaderAndRequestWithoutSoapAction) {
  TStatusTeste ws(&comp);
  ws.Url = Url("/sefaz");
  ws.SemCabecalho = true;
  // An asterisk as action means that none is sent: SoapAction() ends up empty and the request has
  // no such header.
  ws.Acao = "*";
  ASSERT_TRUE(ws.Executar());
  EXPECT_EQ(ws.EnvelopeSoap(),
            "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
                std::string(kDados) + "</nfeDadosMsg></soap12:Body></soap12:Envelope>");
  EXPECT_EQ(ws.SoapAction(), "");
  EXPECT_EQ(LerArquivo(dir + "/servidor.log").find("SOAPAction"), std::string::npos);
}

TEST_F(ZEVaVArWebServiceTest, StepsThatFailAndWhatRunsAfterThem) {
  TStatusTeste semUrl(&comp);
  EXPECT_EQ(Falha([&] { semUrl.Executar(); }), "URL não definida para: TStatusTeste");
  // Without a URL the call fails before the part that guarantees EncerrarServico, so the count
  // stays 0; the failing data step below lies inside that part and gives 1.
  EXPECT_EQ(semUrl.Encerrou, 0);

  TStatusTeste dados(&comp);
  dados.Url = Url("/sefaz");
  dados.FalharDados = true;
  EXPECT_EQ(Falha([&] { dados.Executar(); }), "dados ruins");
  EXPECT_EQ(dados.Encerrou, 1);

  TVazio vazio(&comp);
  EXPECT_EQ(Falha([&] { vazio.Executar(); }), "DefinirURL não implementado para: TVazio");

  // A log handler that treats errors turns them into a false result.
  std::vector<std::string> linhas;
  // Marks a line as treated when it starts with "ERRO: "; rfind with position 0 tests the
  // beginning alone. Other lines, such as "Inicio TStatusTeste", pass untreated.
  comp.OnGerarLog = [&](const std::string& l, bool& t) {
    linhas.push_back(l);
    t = l.rfind("ERRO: ", 0) == 0;
  };
  TStatusTeste tratado(&comp);
  tratado.Url = Url("/status/500");
  EXPECT_FALSE(tratado.Executar());
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.front(), "Inicio TStatusTeste");
  EXPECT_EQ(linhas.back().rfind("ERRO: \r\nErro Interno: 0\r\nErro HTTP: 500", 0), 0u);
}

// Opens two protected members of the base to the test.
class TCarimbo : public TVazio {
 public:
  using TVazio::TVazio;
  // The qualified call takes the base stamp directly, without virtual dispatch, so the time-based
  // default is what gets tested.
  std::string Carimbo() { return TDFeWebService::CarimboArquivo(); }
  void Log(const std::string& m) { RegistrarLog(m, true); }
};

TEST_F(ZEVaVArWebServiceTest, WriterOptionsStampAndShownLog) {
  TConfiguracoes& c = comp.Configuracoes();
  c.Geral().SetFormatoAlerta("%TAG%: %MSG%");
  c.Geral().SetRetirarAcentos(false);
  c.Geral().SetIdentarXML(true);
  c.WebServices().SetQuebradeLinha(";");
  TCarimbo ws(&comp);
  TGeradorOpcoes o;
  ws.AplicarOpcoesGerador(o);
  EXPECT_EQ(o.FormatoAlerta, "%TAG%: %MSG%");
  EXPECT_FALSE(o.RetirarAcentos);
  EXPECT_TRUE(o.RetirarEspacos);
  EXPECT_TRUE(o.IdentarXML);
  EXPECT_EQ(o.QuebraLinha, ";");
  EXPECT_TRUE(std::regex_match(ws.Carimbo(), std::regex("20[0-9]{12}")));

  std::vector<std::string> vistas;
  // The hook is static and the lambda refers to a local vector, so it must be taken off before the
  // test ends; a later call would write to a vector that no longer exists.
  TDFeWebService::ExibirMensagem = [&](const std::string& m) { vistas.push_back(m); };
  // Logged before Visualizar is switched on, so it must not reach the hook.
  ws.Log("oculta");
  c.WebServices().SetVisualizar(true);
  ws.Log("mostrada");
  TDFeWebService::ExibirMensagem = nullptr;
  EXPECT_EQ(vistas, std::vector<std::string>{"mostrada"});
}

}  // namespace

namespace {

// The reply is read by the parser: what legal XML puts around or inside the element never
// changes which element is taken nor where its content ends.
TEST(ConteudoElemento, TakesTheElementTheParserReads) {
  // Mixes UTF-8 bytes with a character reference: content handed back unchanged keeps &#233; as
  // written, while a parse and rewrite could turn it into the letter.
  const std::string status =
      "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
      "<cStat>107</cStat><xMotivo>Servi\xC3\xA7o em Opera\xC3\xA7\xC3\xA3o &#233;</xMotivo>"
      "</retConsStatServ>";
  const std::string envelope =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>";
  // Each row places the name nfeResultMsg, or characters that look like markup, where a plain text
  // search would go wrong. The last four rows expect an empty string, for an empty element, a
  // missing one, broken XML and a DOCTYPE.
  const struct {
    const char* name;
    std::string xml, esperado;
  } rows[] = {
      {"a SOAP reply, its bytes unchanged",
       envelope + "<nfeResultMsg xmlns=\"w\">" + status +
           "</nfeResultMsg></soap:Body></soap:Envelope>",
       status},
      {"a prefixed element", "<r xmlns:w=\"w\"><w:nfeResultMsg>" + status + "</w:nfeResultMsg></r>",
       status},
      {"a blank before > in the end tag", "<nfeResultMsg>" + status + "</nfeResultMsg >", status},
      {"/> in an attribute value of the start tag",
       "<nfeResultMsg x=\"a/>\">" + status + "</nfeResultMsg>", status},
      {"the name in an attribute value before it",
       "<r><x v=\"a:nfeResultMsg &gt;\"/><nfeResultMsg>" + status + "</nfeResultMsg></r>", status},
      {"the element in a comment before it",
       "<r><!-- <nfeResultMsg>falso</nfeResultMsg> --><nfeResultMsg>" + status +
           "</nfeResultMsg></r>",
       status},
      {"the element in CDATA before it",
       "<r><d><![CDATA[<nfeResultMsg>falso</nfeResultMsg>]]></d><nfeResultMsg>" + status +
           "</nfeResultMsg></r>",
       status},
      {"a nested element of the same name",
       "<nfeResultMsg><nfeResultMsg>" + status + "</nfeResultMsg><b/></nfeResultMsg>",
       "<nfeResultMsg>" + status + "</nfeResultMsg><b/>"},
      {"> and quotes in attribute values inside",
       "<nfeResultMsg><a v=\"1>2\" w='&quot;>'>x</a></nfeResultMsg>",
       "<a v=\"1>2\" w='&quot;>'>x</a>"},
      {"an escaped reply gives its characters",
       "<nfeResultMsg>&lt;retConsStatServ versao=\"4.00\"&gt;&lt;cStat&gt;107&lt;/cStat&gt;"
       "&lt;/retConsStatServ&gt;</nfeResultMsg>",
       "<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>"},
      {"a reply in CDATA gives its characters",
       "<nfeResultMsg><![CDATA[" + status + "]]></nfeResultMsg>",
       "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
       "<cStat>107</cStat><xMotivo>Servi\xC3\xA7o em Opera\xC3\xA7\xC3\xA3o &#233;</xMotivo>"
       "</retConsStatServ>"},
      {"an empty element", "<r><nfeResultMsg/></r>", ""},
      {"no such element", "<r><nfeResultMsgX>" + status + "</nfeResultMsgX></r>", ""},
      {"a text that is not well-formed", "<nfeResultMsg><a>1</nfeResultMsg>", ""},
      {"a DOCTYPE", "<!DOCTYPE r [<!ENTITY e \"x\">]><nfeResultMsg><a>&e;</a></nfeResultMsg>", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ConteudoElemento(row.xml, "nfeResultMsg"), row.esperado);
  }
}

// A reply in an encoding the bytes cannot be scanned in is given as the parser serialises it.
TEST(ConteudoElemento, Utf16ReplyIsSerialised) {
  const std::string texto =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><nfeResultMsg><a v=\"1\">x</a><b/>"
      "</nfeResultMsg></r>";
  // The byte order mark of little-endian UTF-16. The text is plain ASCII, so appending a zero byte
  // to each character completes the encoding.
  std::string utf16 = "\xFF\xFE";
  for (const char c : texto) {
    utf16 += c;
    utf16 += '\0';
  }
  // The empty element b comes back as a start and an end tag, which shows that the parser wrote
  // the content and the bytes were not copied.
  EXPECT_EQ(ConteudoElemento(utf16, "nfeResultMsg"), "<a v=\"1\">x</a><b></b>");
}

}  // namespace
