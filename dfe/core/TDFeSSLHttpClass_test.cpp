/*
 * Runs the engines against test HTTPS servers and checks the reply, the composed error text and
 * the timing that a caller of the facade sees. Several tests loop over kMotores with a new facade
 * for each engine, so one expectation holds for all of them unless a branch on the library narrows
 * it. The extra trusted file and the installed chain belong to the whole process, so a test that
 * changes them has to put them back, in its body or in TearDown. The last test sends nothing and
 * compares the shipped chain file with the lists kept beside it.
 */
#include "dfe/core/TDFeSSLHttpClass.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <chrono>
#include <functional>
#include <set>

#include "dfe/core/TDFeHttpIndy.h"
#include "dfe/core/TDFeHttpOpenSSL.h"
#include "dfe/core/TDFeHttpWinHttp.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "dfe/core/testsupport/ServidorHttpsTeste.h"
#include "platform/net/TConfiancaTLS.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

using teste::Falha;

using teste_rede::Pki;

class TDFeSSLHttpClassTest : public teste::TServidorHttpsTeste {
 protected:
  static std::string Url(const std::string& p) { return Base() + p; }
  // Gives a facade what a send to the test server needs: the client's PFX with its password, the
  // engine under test and a time-out of 5 s, which holds until a test sets a shorter one.
  static void Preparar(TDFeSSL& ssl, TSSLHttpLib lib) {
    InstalarFabricaHttpDFe();
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetDadosPFX(Pki().PfxBytes("cliente"));
    ssl.SetSenha(Pki().SenhaPfx);
    ssl.SetSSLHttpLib(lib);
    ssl.SetTimeOut(5000);
  }
};

// Run alone (as the test runner does), this shows the factory is in place without any call.
TEST_F(TDFeSSLHttpClassTest, FactoryIsInPlaceOnceTheHttpLayerIsLinked) {
  TDFeSSL ssl;
  ssl.SetSSLHttpLib(TSSLHttpLib::httpWinINet);
  auto* e = dynamic_cast<TDFeHttpWinHttp*>(&ssl.SSLHttpClass());
  ASSERT_NE(e, nullptr);
  // Both Windows settings give the same back-end class, so the request engine inside it is what
  // tells them apart.
  EXPECT_NE(dynamic_cast<TZUZaWinINetReqResp*>(&e->ReqResp()), nullptr);
  ssl.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  e = dynamic_cast<TDFeHttpWinHttp*>(&ssl.SSLHttpClass());
  ASSERT_NE(e, nullptr);
  EXPECT_NE(dynamic_cast<TZUZaWinHTTPReqResp*>(&e->ReqResp()), nullptr);
}

struct Motor {
  const char* nome;
  TSSLHttpLib lib;
  const char* classe;
};
// Two rows expect the same class name, because one class serves both Windows libraries. A new
// engine added here is picked up by every test that loops over the table.
const Motor kMotores[] = {{"WinHTTP", TSSLHttpLib::httpWinHttp, "TDFeHttpWinHttp"},
                          {"WinINet", TSSLHttpLib::httpWinINet, "TDFeHttpWinHttp"},
                          {"OpenSSL", TSSLHttpLib::httpOpenSSL, "TDFeHttpOpenSSL"},
                          {"SOAP transport", TSSLHttpLib::httpIndy, "TDFeHttpIndy"}};

TEST_F(TDFeSSLHttpClassTest, EveryEngineSendsWithTheCompanyCertificate) {
  for (const auto& m : kMotores) {
    SCOPED_TRACE(m.nome);
    TDFeSSL ssl;
    Preparar(ssl, m.lib);
    auto* e = dynamic_cast<TDFeSSLHttpClass*>(&ssl.SSLHttpClass());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->NomeClasse(), m.classe);
    std::string r = ssl.Enviar("<env/>", Url("/eco"), "urn:acao", "", "Bearer x");
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    // The /eco reply describes the request as the server received it. The subject in it shows that
    // the client certificate was really presented in the handshake, not merely configured.
    EXPECT_NE(r.find("\"subject\": \"commonName=EMPRESA TESTE LTDA:11222333000181,"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("[\"Authorization\", \"Bearer x\"]"), std::string::npos) << r;
    // The action is passed in bare and must arrive wrapped in double quotes.
    EXPECT_NE(r.find("[\"SOAPAction\", \"\\\"urn:acao\\\"\"]"), std::string::npos) << r;
    EXPECT_NE(r.find("\"method\": \"POST\""), std::string::npos) << r;
    EXPECT_NE(r.find("\"body\": \"PGVudi8+\""), std::string::npos) << r;
    // An empty body is a GET.
    std::string g = ssl.Enviar("", Url("/eco"), "");
    EXPECT_NE(g.find("\"method\": \"GET\""), std::string::npos) << g;
  }
}

TEST_F(TDFeSSLHttpClassTest, StatusAndRefusalsComposeTheInternalErrorText) {
  for (const auto& m : kMotores) {
    SCOPED_TRACE(m.nome);
    TDFeSSL ssl;
    Preparar(ssl, m.lib);
    // 201 and 202 lie inside the accepted range of 200 to 202, and 203 is the first value above
    // it. In the error text the two line breaks in a row enclose the engine's description, which
    // is empty here because the transfer itself worked.
    EXPECT_EQ(ssl.Enviar("<a/>", Url("/status/201"), "a"), "corpo 201");
    EXPECT_EQ(ssl.Enviar("<a/>", Url("/status/202"), "a"), "corpo 202");
    EXPECT_EQ(
        Falha([&] { ssl.Enviar("<a/>", Url("/status/203"), "a"); }),
        "Erro Interno: 0\r\nErro HTTP: 203\r\nURL: " + Url("/status/203") + "\r\n\r\ncorpo 203");
    EXPECT_EQ(
        Falha([&] { ssl.Enviar("<a/>", Url("/status/500"), "a"); }),
        "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + Url("/status/500") + "\r\n\r\ncorpo 500");
    // A SOAP fault: a failure with validation; returned as it came without.
    std::string fault = Falha([&] { ssl.Enviar("<a/>", Url("/fault"), "a"); });
    // The first 31 characters are the two code lines: 15 for "Erro Interno: 0", 2 for the line
    // break and 14 for "Erro HTTP: 500". What follows depends on the reply and is searched
    // separately.
    EXPECT_EQ(fault.substr(0, 31), "Erro Interno: 0\r\nErro HTTP: 500");
    EXPECT_NE(fault.find("<soap:Text xml:lang=\"pt\">Falha no servidor</soap:Text>"),
              std::string::npos);
    // The status alone would pass here, so this failure comes from the scan of the body for a
    // Fault element.
    std::string fault200 = Falha([&] { ssl.Enviar("<a/>", Url("/fault200"), "a"); });
    EXPECT_EQ(fault200.substr(0, 31), "Erro Interno: 0\r\nErro HTTP: 200") << fault200;
    // With validation off the same reply is returned as the result, and the 500 stays readable
    // through HTTPResultCode.
    std::string semValidar = ssl.Enviar("<a/>", Url("/fault"), "a", "", "", false);
    EXPECT_EQ(semValidar.rfind("<?xml", 0), 0u);
    EXPECT_EQ(ssl.HTTPResultCode(), 500);

    // Without the certificate the server refuses the handshake.
    ssl.SetUseCertificateHTTP(false);
    std::string semCert = Falha([&] { ssl.Enviar("<a/>", Url("/eco"), "a"); });
    EXPECT_EQ(semCert.rfind("Erro Interno: ", 0), 0u) << semCert;
    // No reply was received, so the HTTP status stays 0. The internal code differs between
    // engines, so just its label is checked above.
    EXPECT_NE(semCert.find("\r\nErro HTTP: 0\r\nURL: " + Url("/eco") + "\r\n"), std::string::npos)
        << semCert;
    ssl.SetUseCertificateHTTP(true);

    // A server whose certificate no trusted root signed.
    TDFeSSLHttpClass::DefinirArquivoCA(Pki().P("outra-ca.pem"));
    std::string estranho = Falha([&] { ssl.Enviar("<a/>", Url("/eco"), "a"); });
    EXPECT_NE(estranho.find("\r\nErro HTTP: 0\r\nURL: "), std::string::npos) << estranho;
    // The exact code and its text are expected from the two Windows engines alone; the explanation
    // checked after this branch is common to all four.
    if (m.lib == TSSLHttpLib::httpWinHttp || m.lib == TSSLHttpLib::httpWinINet) {
      EXPECT_EQ(estranho.rfind("Erro Interno: 12045\r\nErro HTTP: 0\r\nURL: " + Url("/eco") +
                                   "\r\nErro: 12045 - Certificado raiz não é confiável pelo "
                                   "provedor de confiança\r\n",
                               0),
                0u)
          << estranho;
    }
    // Every engine says which host, which issuer and what to do.
    EXPECT_NE(estranho.find("O servidor 127.0.0.1 apresentou um certificado emitido por \"CN=AC "
                            "Teste Tessaly\", autoridade certificadora em que este computador não "
                            "confia."),
              std::string::npos)
        << estranho;
    EXPECT_NE(estranho.find("\"Certificados confiáveis adicionais\", na Configuração do Sistema"),
              std::string::npos)
        << estranho;
    TDFeSSLHttpClass::DefinirArquivoCA(Pki().P("ca.pem"));
  }
}

TEST_F(TDFeSSLHttpClassTest, EngineOfNoLibraryTransfersNothing) {
  TDFeSSL ssl;
  InstalarFabricaHttpDFe();
  // Choosing another library first makes httpNone a real change of engine, whichever one the
  // facade starts with.
  ssl.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
  ssl.SetSSLHttpLib(TSSLHttpLib::httpNone);
  ssl.SetUseCertificateHTTP(false);
  // The base Execute just resets the reply, so the status stays 0, falls outside 200 to 202 and
  // fails validation. Description and body are both empty, which is why the text ends in two line
  // breaks.
  EXPECT_EQ(Falha([&] { ssl.Enviar("<a/>", "https://127.0.0.1:1/x", "a"); }),
            "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: https://127.0.0.1:1/x\r\n\r\n");
}

TEST_F(TDFeSSLHttpClassTest, OpenSSLRefusesProtocolsBelowTls12BeforeSending) {
  TDFeSSL ssl;
  Preparar(ssl, TSSLHttpLib::httpOpenSSL);
  ssl.SetSSLType(TSSLType::LT_TLSv1_1);
  // HTTP status 0 shows that no reply was read. The library's version text is asked for at run
  // time, so the expectation follows whichever OpenSSL is linked.
  EXPECT_EQ(Falha([&] { ssl.Enviar("<a/>", Url("/eco"), "a"); }),
            "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: " + Url("/eco") + "\r\n" +
                OpenSSL_version(OPENSSL_VERSION) + ", não suporta LT_TLSv1_1\r\n");
  ssl.SetSSLType(TSSLType::LT_TLSv1_3);
  // The same facade sends normally once the protocol is raised, so the refusal leaves nothing
  // behind that blocks later requests.
  EXPECT_EQ(ssl.Enviar("<a/>", Url("/status/200"), "a"), "corpo 200");
}

TEST_F(TDFeSSLHttpClassTest, SoapTransportProxyTextKeepsTheColon) {
  TDFeSSL ssl;
  ssl.SetProxyHost("proxy.local");
  // The engine is built directly and only prepared, so the address is never contacted. No port was
  // set, and the colon must remain even so.
  TDFeHttpIndy indy(&ssl);
  indy.URL = "https://x/y";
  indy.PrepararConexao();
  EXPECT_EQ(indy.Proxy(), "proxy.local:");
}

TEST_F(TDFeSSLHttpClassTest, ThreadPathKeepsAuthorizationAndMillisecondDeadline) {
  for (const auto& m : kMotores) {
    SCOPED_TRACE(m.nome);
    TDFeSSL ssl;
    Preparar(ssl, m.lib);
    // From here on the sends of this facade go through EnviarPorThread and its worker.
    ssl.SetTimeOutPorThread(true);
    std::string r = ssl.Enviar("<env/>", Url("/eco"), "urn:a", "", "Bearer x");
    EXPECT_NE(r.find("[\"Authorization\", \"Bearer x\"]"), std::string::npos) << r;

    // 800 ms is not rounded down to nothing, nor left to the server's 3 s (the margin is for
    // the handshake on a loaded machine).
    ssl.SetTimeOut(800);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Falha([&] { ssl.Enviar("<env/>", Url("/lento/3000"), "a"); }),
              "Timeout - Não foi possível obter a resposta do servidor");
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    // The lower bound allows 50 ms below the 800 ms deadline. The upper bound stays under the
    // server's 3000 ms, so passing it proves that the caller did not wait for the slow reply.
    EXPECT_GE(ms, 750);
    EXPECT_LT(ms, 2500);

    ssl.SetTimeOut(5000);
    // The worker's Enviar composes the usual text, and the calling thread puts its own prefix
    // before it.
    EXPECT_EQ(Falha([&] { ssl.Enviar("<env/>", Url("/status/500"), "a"); }),
              "Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " +
                  Url("/status/500") + "\r\n\r\ncorpo 500");
    // Without a thread an empty body becomes a GET; here the constructor of TDFeSendThread refuses
    // it before any worker starts.
    EXPECT_EQ(Falha([&] { ssl.Enviar("", Url("/eco"), "a"); }),
              "TDFeSendThread, parâmetros inválidos");
    // The facade sends again at once: the aborted worker left nothing behind.
    EXPECT_EQ(ssl.Enviar("<a/>", Url("/status/200"), "a"), "corpo 200");
  }
}

// A SEFAZ whose certificate comes from an ICP-Brasil-like chain (root, intermediate, server: the
// leaf alone on the wire), reached by every engine.
class CadeiaInstaladaTest : public ::testing::Test {
 protected:
  // One server is started for the whole suite and shared by its tests; TearDownTestSuite deletes
  // it.
  static void SetUpTestSuite() { sefaz = new teste_sefaz::TSefazTeste("servidor-icp"); }
  static void TearDownTestSuite() {
    delete sefaz;
    sefaz = nullptr;
  }
  // Both settings outlive the facade, so they are emptied after each test, even one that stopped
  // early.
  void TearDown() override {
    TConfiancaTLS::DefinirCadeiaInstalada("");
    TDFeSSLHttpClass::DefinirArquivoCA("");
  }
  static std::string Url(const std::string& host) {
    return "https://" + host + ":" + std::to_string(sefaz->Porta()) + "/ws/NFeStatusServico4";
  }
  static inline teste_sefaz::TSefazTeste* sefaz = nullptr;
};

TEST_F(CadeiaInstaladaTest, SefazIsTrustedThroughTheInstalledChainAndItsOwnNameOnly) {
  const std::string consulta =
      "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
      "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
      "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2"
      "</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ></nfeDadosMsg></soap12:Body>"
      "</soap12:Envelope>";
  const std::string semConfianca =
      "O servidor localhost apresentou um certificado emitido por \"CN=AC Intermediaria "
      "Teste,O=ICP-Brasil-like test root,C=BR\", autoridade certificadora em que este computador "
      "não confia.";
  const std::string outroNome =
      "O certificado apresentado pelo servidor 127.0.0.1 é de outro nome (localhost), emitido por "
      "\"CN=AC Intermediaria Teste,O=ICP-Brasil-like test root,C=BR\".";
  // This path must not exist: one case uses it as the installed chain and another as the extra
  // file, and each expects its own message.
  const std::string ausente = Pki().P("nao-existe.pem");
  const std::string real = std::string(TESSALY_SOURCE_DIR) + "/data/icp-brasil/icp-brasil.pem";
  struct Caso {
    const char* nome;
    std::string cadeia, extra, host, espera;  // espera "": answered
  } casos[] = {
      {"system store only", "", "", "localhost", semConfianca},
      {"the test root alone does not make the intermediate known", Pki().P("icp-raiz.pem"), "",
       "localhost", "emitido por \"CN=AC Intermediaria Teste"},
      {"root and intermediate in the installed chain", Pki().P("icp-cadeia.pem"), "", "localhost",
       ""},
      {"the same chain, another host name", Pki().P("icp-cadeia.pem"), "", "127.0.0.1", outroNome},
      {"the chain through the operator's extra file", "", Pki().P("icp-cadeia.pem"), "localhost",
       ""},
      {"the real ICP-Brasil chain does not vouch for the test one", real, "", "localhost",
       semConfianca},
      {"the real chain installed and the test one added", real, Pki().P("icp-cadeia.pem"),
       "localhost", ""},
      {"an installed chain that is missing is named", ausente, "", "localhost",
       "A cadeia ICP-Brasil que acompanha o programa não foi encontrada em \"" + ausente + "\""},
      {"an extra file that is missing refuses even a trusted server", Pki().P("icp-cadeia.pem"),
       ausente, "localhost",
       "Certificados confiáveis adicionais: o arquivo de certificados \"" + ausente +
           "\" não foi encontrado."},
      {"an extra file without certificates", Pki().P("icp-cadeia.pem"), Pki().P("icp-raiz.key"),
       "localhost", "não contém certificado em formato PEM"},
  };
  for (const auto& m : kMotores) {
    // The OpenSSL engine runs all ten cases. The other three run the first, third and fourth: no
    // trust, full trust and a wrong host name. That makes 10 + 3 x 3 = 19 sends.
    for (const auto& c : casos) {
      // Trust is the transport's: the other engines are shown to pass on its words.
      if (m.lib != TSSLHttpLib::httpOpenSSL && &c != &casos[0] && &c != &casos[2] &&
          &c != &casos[3])
        continue;
      SCOPED_TRACE(std::string(m.nome) + ": " + c.nome);
      // Trust is set before the facade is made, and both values are written for each case, so an
      // empty one also removes what the previous case left.
      TConfiancaTLS::DefinirCadeiaInstalada(c.cadeia);
      TDFeSSLHttpClass::DefinirArquivoCA(c.extra);
      TDFeSSL ssl;
      InstalarFabricaHttpDFe();
      ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
      ssl.SetDadosPFX(Pki().PfxBytes("cliente"));
      ssl.SetSenha(Pki().SenhaPfx);
      ssl.SetSSLHttpLib(m.lib);
      ssl.SetTimeOut(5000);
      // The empty expectation needs its own branch: searching for "" succeeds in any text, so the
      // check below would prove nothing.
      if (c.espera.empty()) {
        std::string r = ssl.Enviar(consulta, Url(c.host), "");
        EXPECT_NE(r.find("<cStat>107</cStat>"), std::string::npos) << r;
      } else {
        std::string erro = Falha([&] { ssl.Enviar(consulta, Url(c.host), ""); });
        EXPECT_NE(erro.find(c.espera), std::string::npos) << erro;
      }
    }
  }
}

// The chain that ships: the 176 authorities of the data folder, their fingerprints as its
// README and its table list them.
TEST(CadeiaIcpBrasil, TheShippedFileHoldsTheAuthoritiesItsReadmeLists) {
  const std::string dir = std::string(TESSALY_SOURCE_DIR) + "/data/";
  const auto certs = TConfiancaTLS::Conteudo(dir + "icp-brasil/icp-brasil.pem");
  // ASSERT stops here on a wrong count, so the comparisons below do not run on a partial list.
  ASSERT_EQ(certs.size(), 176u);
  std::set<std::string> raizes, todas;
  for (const auto& c : certs) {
    EXPECT_TRUE(c.AC) << c.Assunto;
    todas.insert(c.Sha256);
    if (c.Raiz) {
      raizes.insert(c.Sha256);
      EXPECT_NE(c.Assunto.find("O=ICP-Brasil"), std::string::npos) << c.Assunto;
    }
  }
  // A set drops duplicates, so the full size shows that no authority appears twice in the file.
  EXPECT_EQ(todas.size(), 176u);
  // The README's line of root fingerprints: "v5 `<hex>`, v6 `<hex>`, ...".
  const std::string readme = teste_rede::LerArquivo(dir + "README.md");
  const size_t ini = readme.find("- Root fingerprints (SHA-256):");
  ASSERT_NE(ini, std::string::npos);
  const std::string linha = readme.substr(ini, readme.find('\n', ini) - ini);
  std::set<std::string> doReadme;
  // p stands on an opening backtick. The 64 digits follow and the closing backtick is at p + 65,
  // so the next search starts at p + 66; starting earlier would take the closing mark for an
  // opening one.
  for (size_t p = linha.find('`'); p != std::string::npos; p = linha.find('`', p + 66)) {
    doReadme.insert(linha.substr(p + 1, 64));
  }
  // Checking the number first catches a README line that was parsed wrongly, before the sets are
  // compared.
  EXPECT_EQ(doReadme.size(), 6u);
  EXPECT_EQ(raizes, doReadme);
  // Every row of the table is a certificate of the file, and no other.
  const std::string csv = teste_rede::LerArquivo(dir + "icp-brasil/icp-brasil.csv");
  // The search starts at the first line break, which skips the heading row, and takes the first 64
  // characters of each later row. After the final line break fewer than 64 characters remain, so
  // the loop ends without adding a short entry.
  std::set<std::string> daTabela;
  for (size_t p = csv.find('\n'); p != std::string::npos && p + 65 < csv.size();
       p = csv.find('\n', p + 1))
    daTabela.insert(csv.substr(p + 1, 64));
  // Equality works in both directions: a row without a certificate and a certificate without a row
  // both fail.
  EXPECT_EQ(daTabela, todas);
}

}  // namespace
