#include "dfe/core/TDFeSSLHttpClass.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <chrono>
#include <functional>

#include "dfe/core/TDFeHttpIndy.h"
#include "dfe/core/TDFeHttpOpenSSL.h"
#include "dfe/core/TDFeHttpWinHttp.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/ServidorHttpsTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

using teste::Falha;

using teste_rede::Pki;

class TDFeSSLHttpClassTest : public teste::TServidorHttpsTeste {
 protected:
  static std::string Url(const std::string& p) { return Base() + p; }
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
    EXPECT_NE(r.find("\"subject\": \"commonName=EMPRESA TESTE LTDA:11222333000181,"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("[\"Authorization\", \"Bearer x\"]"), std::string::npos) << r;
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
    EXPECT_EQ(fault.substr(0, 31), "Erro Interno: 0\r\nErro HTTP: 500");
    EXPECT_NE(fault.find("<soap:Text xml:lang=\"pt\">Falha no servidor</soap:Text>"),
              std::string::npos);
    std::string fault200 = Falha([&] { ssl.Enviar("<a/>", Url("/fault200"), "a"); });
    EXPECT_EQ(fault200.substr(0, 31), "Erro Interno: 0\r\nErro HTTP: 200") << fault200;
    std::string semValidar = ssl.Enviar("<a/>", Url("/fault"), "a", "", "", false);
    EXPECT_EQ(semValidar.rfind("<?xml", 0), 0u);
    EXPECT_EQ(ssl.HTTPResultCode(), 500);

    // Without the certificate the server refuses the handshake.
    ssl.SetUseCertificateHTTP(false);
    std::string semCert = Falha([&] { ssl.Enviar("<a/>", Url("/eco"), "a"); });
    EXPECT_EQ(semCert.rfind("Erro Interno: ", 0), 0u) << semCert;
    EXPECT_NE(semCert.find("\r\nErro HTTP: 0\r\nURL: " + Url("/eco") + "\r\n"), std::string::npos)
        << semCert;
    ssl.SetUseCertificateHTTP(true);

    // A server whose certificate no trusted root signed.
    TDFeSSLHttpClass::DefinirArquivoCA(Pki().P("outra-ca.pem"));
    std::string estranho = Falha([&] { ssl.Enviar("<a/>", Url("/eco"), "a"); });
    EXPECT_NE(estranho.find("\r\nErro HTTP: 0\r\nURL: "), std::string::npos) << estranho;
    if (m.lib == TSSLHttpLib::httpWinHttp || m.lib == TSSLHttpLib::httpWinINet) {
      EXPECT_EQ(estranho, "Erro Interno: 12045\r\nErro HTTP: 0\r\nURL: " + Url("/eco") +
                              "\r\nErro: 12045 - Certificado raiz não é confiável pelo provedor "
                              "de confiança\r\n");
    }
    TDFeSSLHttpClass::DefinirArquivoCA(Pki().P("ca.pem"));
  }
}

TEST_F(TDFeSSLHttpClassTest, EngineOfNoLibraryTransfersNothing) {
  TDFeSSL ssl;
  InstalarFabricaHttpDFe();
  ssl.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
  ssl.SetSSLHttpLib(TSSLHttpLib::httpNone);
  ssl.SetUseCertificateHTTP(false);
  EXPECT_EQ(Falha([&] { ssl.Enviar("<a/>", "https://127.0.0.1:1/x", "a"); }),
            "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: https://127.0.0.1:1/x\r\n\r\n");
}

TEST_F(TDFeSSLHttpClassTest, OpenSSLRefusesProtocolsBelowTls12BeforeSending) {
  TDFeSSL ssl;
  Preparar(ssl, TSSLHttpLib::httpOpenSSL);
  ssl.SetSSLType(TSSLType::LT_TLSv1_1);
  EXPECT_EQ(Falha([&] { ssl.Enviar("<a/>", Url("/eco"), "a"); }),
            "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: " + Url("/eco") + "\r\n" +
                OpenSSL_version(OPENSSL_VERSION) + ", não suporta LT_TLSv1_1\r\n");
  ssl.SetSSLType(TSSLType::LT_TLSv1_3);
  EXPECT_EQ(ssl.Enviar("<a/>", Url("/status/200"), "a"), "corpo 200");
}

TEST_F(TDFeSSLHttpClassTest, SoapTransportProxyTextKeepsTheColon) {
  TDFeSSL ssl;
  ssl.SetProxyHost("proxy.local");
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
    ssl.SetTimeOutPorThread(true);
    std::string r = ssl.Enviar("<env/>", Url("/eco"), "urn:a", "", "Bearer x");
    EXPECT_NE(r.find("[\"Authorization\", \"Bearer x\"]"), std::string::npos) << r;

    // 800 ms is not rounded down to nothing, nor up to a second.
    ssl.SetTimeOut(800);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Falha([&] { ssl.Enviar("<env/>", Url("/lento/3000"), "a"); }),
              "Timeout - Não foi possível obter a resposta do servidor");
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    EXPECT_GE(ms, 750);
    EXPECT_LT(ms, 1600);

    ssl.SetTimeOut(5000);
    EXPECT_EQ(Falha([&] { ssl.Enviar("<env/>", Url("/status/500"), "a"); }),
              "Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " +
                  Url("/status/500") + "\r\n\r\ncorpo 500");
    EXPECT_EQ(Falha([&] { ssl.Enviar("", Url("/eco"), "a"); }),
              "TDFeSendThread, parâmetros inválidos");
    // The facade sends again at once: the aborted worker left nothing behind.
    EXPECT_EQ(ssl.Enviar("<a/>", Url("/status/200"), "a"), "corpo 200");
  }
}

}  // namespace
