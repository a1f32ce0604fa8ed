/*
 * Runs THttpCliente against real HTTPS server processes on the loopback address. The fixture makes
 * the test certificates and starts two servers once for the suite, and the tests share them. A
 * test takes a ready request from the fixture, changes the fields under study, sends it through a
 * client of its own and judges the reply. Session and connection reuse can't be seen from the
 * client's side, so those tests read them from the JSON echo the server returns. The timing and
 * memory checks use wide margins rather than exact values.
 */
#include "platform/net/THttpCliente.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/PicoMemoria.h"

using teste_rede::TPkiTeste;
using teste_rede::TProcessoServidor;

namespace {

class THttpClienteTest : public ::testing::Test {
 protected:
  // The order matters: both servers are started with paths taken from pki, so it must exist first.
  // TearDownTestSuite goes the other way and deletes pki last.
  static void SetUpTestSuite() {
    pki = new TPkiTeste();
    const std::string script = teste_rede::ScriptServidorHttps();
    servidor = new TProcessoServidor(script, teste_rede::ArgsServidorHttps(*pki));
    // Same script, but with a certificate issued for another name, so that only the host name
    // check can fail.
    outroNome = new TProcessoServidor(script, {"--cert", pki->P("servidor-outro-nome.pem"), "--key",
                                               pki->P("servidor-outro-nome.key")});
  }
  static void TearDownTestSuite() {
    delete servidor;
    delete outroNome;
    delete pki;
  }
  static std::string Url(const std::string& path, TProcessoServidor* s = nullptr) {
    return "https://127.0.0.1:" + std::to_string((s ? s : servidor)->Porta) + path;
  }
  // Each call parses the PFX again and so gives a new certificate object. THttpCliente compares
  // that pointer, not the contents, so two requests from here never share a session or connection
  // unless a test copies Certificado from one to the other.
  static THttpRequisicao Req(const std::string& path) {
    THttpRequisicao r;
    r.URL = Url(path);
    r.CAFile = pki->P("ca.pem");
    r.Certificado = TCertificadoCliente::DePKCS12(pki->PfxBytes("cliente"), pki->SenhaPfx);
    r.TimeOut = 5000;
    return r;
  }
  static TPkiTeste* pki;
  static TProcessoServidor* servidor;
  static TProcessoServidor* outroNome;
};
TPkiTeste* THttpClienteTest::pki = nullptr;
TProcessoServidor* THttpClienteTest::servidor = nullptr;
TProcessoServidor* THttpClienteTest::outroNome = nullptr;

TEST_F(THttpClienteTest, PostWithClientCertificateReachesServerUnchanged) {
  THttpRequisicao r = Req("/eco");
  r.Method = "POST";
  // The explicit length keeps the embedded NUL, which would otherwise end the string. Ten bytes
  // run up to the "a" of the closing tag, without its ">".
  r.Body = std::string("<a>\xC3\xA7\0b</a>", 10);
  r.Headers = {"Content-Type: application/soap+xml; charset=utf-8", "SOAPAction: \"urn:x\""};
  THttpCliente c;
  THttpResposta resp = c.Executar(r);
  ASSERT_TRUE(resp.Ok()) << resp.DescricaoErro;
  EXPECT_EQ(resp.Status, 200);
  ASSERT_FALSE(resp.Headers.empty());
  EXPECT_EQ(resp.Headers[0].rfind("HTTP/1.", 0), 0u);
  // The server's echo, checked field by field (a tiny JSON, no parser needed for these keys).
  EXPECT_NE(resp.Body.find("\"method\": \"POST\""), std::string::npos) << resp.Body;
  // Base64 of those ten bytes: "w6cA" is C3 A7 00, so neither the UTF-8 pair nor the NUL was
  // altered on the way.
  EXPECT_NE(resp.Body.find("\"body\": \"PGE+w6cAYjwvYQ==\""), std::string::npos) << resp.Body;
  // The quotes inside the header value appear escaped because the match is made on the raw JSON
  // text.
  EXPECT_NE(resp.Body.find("[\"SOAPAction\", \"\\\"urn:x\\\"\"]"), std::string::npos) << resp.Body;
  // The subject the server saw proves that OnSslCtx presented the certificate from the PFX.
  EXPECT_NE(resp.Body.find("\"subject\": \"commonName=EMPRESA TESTE LTDA:11222333000181,"
                           "organizationName=ICP-Brasil,countryName=BR\""),
            std::string::npos)
      << resp.Body;
}

TEST_F(THttpClienteTest, TlsSessionResumedOnlyWhenAskedAndForTheSameCertificate) {
  THttpRequisicao r = Req("/eco");
  r.SSLType = TSSLType::LT_TLSv1_3;
  // A missing key reads as "not resumed", so the Ok check is what tells a failed exchange from a
  // full handshake.
  auto retomada = [](const THttpResposta& resp) {
    EXPECT_TRUE(resp.Ok()) << resp.DescricaoErro;
    return resp.Body.find("\"retomada\": true") != std::string::npos;
  };
  THttpCliente semReuso;
  EXPECT_FALSE(retomada(semReuso.Executar(r)));
  EXPECT_FALSE(retomada(semReuso.Executar(r)));

  THttpCliente c;
  c.SetReutilizarSessaoTLS(true);
  EXPECT_FALSE(retomada(c.Executar(r)));
  // The request is not Repetivel, so this goes over a new connection; what is reused is the TLS
  // session held in the client's share.
  EXPECT_TRUE(retomada(c.Executar(r)));
  // A resumed handshake does not send the certificate again, yet the server must still know the
  // client's identity.
  EXPECT_NE(c.Executar(r).Body.find("\"subject\": \"commonName=EMPRESA TESTE LTDA:"),
            std::string::npos);
  // Another certificate object: a full handshake presents it.
  THttpRequisicao outro = Req("/eco");
  outro.SSLType = TSSLType::LT_TLSv1_3;
  // Same PFX, different object: Executar discards the share and builds another, so the first
  // exchange is a full handshake and the next one resumes.
  EXPECT_FALSE(retomada(c.Executar(outro)));
  EXPECT_TRUE(retomada(c.Executar(outro)));
  // Switching reuse off frees the share at once, and the session just resumed goes with it.
  c.SetReutilizarSessaoTLS(false);
  EXPECT_FALSE(retomada(c.Executar(outro)));
}

TEST_F(THttpClienteTest, OnlyARepeatableRequestKeepsItsConnection) {
  // The echo names the client's port: the same port, the same connection.
  auto porta = [](const THttpResposta& resp) {
    EXPECT_TRUE(resp.Ok()) << resp.DescricaoErro;
    const std::size_t p = resp.Body.find("\"porta\": ");
    if (p == std::string::npos) return std::string("?");
    // The key with its quotes, colon and space is 9 characters long. With p = 20 the digits start
    // at 29; if they end before 34, the length is 34 - 20 - 9 = 5.
    return resp.Body.substr(p + 9, resp.Body.find_first_not_of("0123456789", p + 9) - p - 9);
  };
  THttpRequisicao consulta = Req("/eco");
  consulta.Repetivel = true;
  THttpRequisicao envio = Req("/eco");
  // The same certificate object keeps the share in place. With a new one the port would change for
  // that reason, and the test would prove nothing about Repetivel.
  envio.Certificado = consulta.Certificado;
  envio.Method = "POST";
  envio.Body = "<lote/>";

  THttpCliente semReuso;  // sessions not kept: nothing is kept
  EXPECT_NE(porta(semReuso.Executar(consulta)), porta(semReuso.Executar(consulta)));

  THttpCliente c;
  c.SetReutilizarSessaoTLS(true);
  const std::string primeira = porta(c.Executar(consulta));
  EXPECT_EQ(porta(c.Executar(consulta)), primeira);
  // A request that must not go twice never takes the kept connection, nor leaves its own.
  const std::string doEnvio = porta(c.Executar(envio));
  EXPECT_NE(doEnvio, primeira);
  EXPECT_NE(porta(c.Executar(envio)), doEnvio);
  // The two sends in between bypassed the kept connection without closing it, so the query finds
  // it still open.
  EXPECT_EQ(porta(c.Executar(consulta)), primeira);

  // The server closes the connection after its reply without saying so: the next query goes
  // over a new one and is answered.
  THttpRequisicao fecha = consulta;
  fecha.URL = Url("/eco?fechar=1");
  // Only the path differs, so this request still travels on the kept connection; the close comes
  // after its reply.
  EXPECT_EQ(porta(c.Executar(fecha)), primeira);
  const std::string nova = porta(c.Executar(consulta));
  EXPECT_NE(nova, primeira);
  EXPECT_EQ(porta(c.Executar(consulta)), nova);

  // Another certificate object or another extra trusted file: another connection.
  THttpRequisicao outroCert = Req("/eco");
  outroCert.Repetivel = true;
  const std::string doOutro = porta(c.Executar(outroCert));
  EXPECT_NE(doOutro, nova);
  teste::TPastaTemporaria pasta;
  outroCert.CAFile = (pasta.Pasta() / "ca-copia.pem").string();
  // The copy has the same contents under another path. The client compares the file name, so this
  // is enough to start a new share.
  std::filesystem::copy_file(pki->P("ca.pem"), outroCert.CAFile);
  EXPECT_NE(porta(c.Executar(outroCert)), doOutro);
}

TEST_F(THttpClienteTest, RefusalsOfCertificatesOnEitherSide) {
  struct Row {
    const char* name;
    std::function<void(THttpRequisicao&)> ajuste;
    TErroRede esperado;
  } rows[] = {
      {"no client certificate is refused by the server",
       [](THttpRequisicao& r) { r.Certificado.reset(); }, TErroRede::erConexaoEncerrada},
      {"client certificate of a stranger CA is refused",
       [](THttpRequisicao& r) {
         r.Certificado =
             TCertificadoCliente::DePKCS12(pki->PfxBytes("cliente-estranho"), pki->SenhaPfx);
       },
       TErroRede::erConexaoEncerrada},
      {"server signed by a CA we do not trust",
       [](THttpRequisicao& r) { r.CAFile = pki->P("outra-ca.pem"); },
       TErroRede::erCertificadoServidor},
      {"system roots do not know the test CA", [](THttpRequisicao& r) { r.CAFile.clear(); },
       TErroRede::erCertificadoServidor},
      {"server certificate for another name",
       [](THttpRequisicao& r) { r.URL = Url("/eco", outroNome); },
       TErroRede::erCertificadoServidor},
  };
  // A new client per row, so no state from an earlier refusal can affect the next one.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    THttpRequisicao r = Req("/eco");
    row.ajuste(r);
    THttpCliente c;
    THttpResposta resp = c.Executar(r);
    // A refused handshake may surface while connecting or at the first read (TLS 1.3).
    if (row.esperado == TErroRede::erConexaoEncerrada) {
      // Classificar yields erConexaoEncerrada for a failed read or write and erCanalSeguro for a
      // failed handshake; either is right here.
      EXPECT_TRUE(resp.Erro == TErroRede::erConexaoEncerrada ||
                  resp.Erro == TErroRede::erCanalSeguro)
          << resp.DescricaoErro;
    } else {
      EXPECT_EQ(resp.Erro, row.esperado) << resp.DescricaoErro;
    }
    // No HTTP reply arrived in any of these cases, so the status keeps its zero.
    EXPECT_EQ(resp.Status, 0);
    EXPECT_FALSE(resp.DescricaoErro.empty());
  }
  // the trust of one request is never another's: the shared store follows the files named, so
  // the test CA is trusted again, and only where it is named
  for (const char* ca : {"ca.pem", "outra-ca.pem", "ca.pem"}) {
    SCOPED_TRACE(ca);
    THttpRequisicao r = Req("/eco");
    r.CAFile = pki->P(ca);
    THttpCliente c;
    EXPECT_EQ(c.Executar(r).Erro,
              std::string(ca) == "ca.pem" ? TErroRede::erNenhum : TErroRede::erCertificadoServidor);
  }
}

TEST_F(THttpClienteTest, WrongPfxPasswordRaises) {
  try {
    TCertificadoCliente::DePKCS12(pki->PfxBytes("cliente"), "errada");
    // Reached only if nothing was thrown. DePKCS12 raises after its second attempt, made with the
    // legacy provider loaded, has failed too.
    FAIL();
  } catch (const ENetError& e) {
    EXPECT_EQ(std::string(e.what()), "Certificado inválido ou senha incorreta");
  }
}

TEST_F(THttpClienteTest, StatusAndRedirectAreReturnedNotJudged) {
  THttpCliente c;
  THttpResposta r500 = c.Executar(Req("/status/500"));
  // Ok speaks of the transport alone: a 500 that arrived whole is a success at this level.
  ASSERT_TRUE(r500.Ok()) << r500.DescricaoErro;
  EXPECT_EQ(r500.Status, 500);
  EXPECT_EQ(r500.Body, "corpo 500");

  // Had the redirect been followed, the result would be that of the second address, not the 302
  // with its Location line.
  THttpResposta r302 = c.Executar(Req("/redir/302?para=https://127.0.0.1:1/outro"));
  ASSERT_TRUE(r302.Ok()) << r302.DescricaoErro;
  EXPECT_EQ(r302.Status, 302);
  bool temLocation = false;
  for (const auto& h : r302.Headers) temLocation |= h == "Location: https://127.0.0.1:1/outro";
  EXPECT_TRUE(temLocation);
}

TEST_F(THttpClienteTest, TimeOutBelowOneSecondHolds) {
  THttpRequisicao r = Req("/lento/3000");
  r.TimeOut = 300;
  THttpCliente c;
  auto t0 = std::chrono::steady_clock::now();
  THttpResposta resp = c.Executar(r);
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  EXPECT_EQ(resp.Erro, TErroRede::erTimeOut) << resp.DescricaoErro;
  // The lower bound shows that the client did wait; 50 ms of slack allow for timer rounding.
  EXPECT_GE(ms, 250);
  // Well short of the server's 3 s; the margin absorbs the handshake on a loaded machine.
  EXPECT_LT(ms, 2500);
}

TEST_F(THttpClienteTest, AbortFromAnotherThreadEndsTransferQuickly) {
  THttpCliente c;
  THttpResposta resp;
  auto t0 = std::chrono::steady_clock::now();
  // The worker writes resp, and this thread reads it only after join, so no lock is needed.
  std::thread w([&] { resp = c.Executar(Req("/lento/4000")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  c.Abortar();
  w.join();
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  EXPECT_EQ(resp.Erro, TErroRede::erAbortado);
  // This text can only come through errbuf, which Executar prefers to the library's own English
  // description.
  EXPECT_EQ(resp.DescricaoErro, "Conexão foi abortada");
  EXPECT_LT(ms, 3000);  // the server would answer after 4 s
  // The client is usable again afterwards.
  EXPECT_EQ(c.Executar(Req("/status/200")).Status, 200);
}

TEST_F(THttpClienteTest, AbortBeforeStartIsNotLost) {
  THttpCliente c;
  // No transfer is running, so there is nothing to wake and just the flag is set. Executar clears
  // it after its run, not before, which is why the next call sees it.
  c.Abortar();
  EXPECT_EQ(c.Executar(Req("/status/200")).Erro, TErroRede::erAbortado);
}

TEST_F(THttpClienteTest, Tls13CanBeRequired) {
  THttpRequisicao r = Req("/status/200");
  // VersaoTLS turns this into a minimum of TLS 1.3, so a reply at all means that version was
  // agreed.
  r.SSLType = TSSLType::LT_TLSv1_3;
  THttpCliente c;
  EXPECT_EQ(c.Executar(r).Status, 200);
}

TEST_F(THttpClienteTest, AReplyPastTheBoundIsRefusedWhileItArrives) {
  constexpr std::size_t k512MiB = 512u * 1024u * 1024u, k1MiB = 1024u * 1024u;
  struct Caso {
    const char* nome;
    std::string path;
    // Zero asks for the default of 64 MiB, that is 67108864 bytes.
    std::size_t limite;
  } casos[] = {
      {"512 MiB declared: refused before the body", "/grande/" + std::to_string(k512MiB), 0},
      {"512 MiB streamed without a size: cut at the bound", "/fluxo/" + std::to_string(k512MiB),
       k1MiB},
      {"streamed past the default bound", "/fluxo/" + std::to_string(k512MiB), 0},
      {"a bound above the transport's is the transport's", "/grande/" + std::to_string(k512MiB),
       2 * kLimiteRespostaHttp},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    THttpRequisicao r = Req(c.path);
    r.LimiteResposta = c.limite;
    THttpCliente cliente;
    // Created before the exchange, so that its growth is measured from here.
    teste::TPicoMemoria memoria;
    THttpResposta resp = cliente.Executar(r);
    EXPECT_EQ(resp.Erro, TErroRede::erRespostaGrande);
    const std::size_t limite =
        c.limite == 0 || c.limite > kLimiteRespostaHttp ? kLimiteRespostaHttp : c.limite;
    EXPECT_EQ(resp.DescricaoErro,
              "Resposta do servidor maior que o limite de " + std::to_string(limite) + " bytes");
    EXPECT_TRUE(resp.Body.empty());
    // Holding the whole 512 MiB body would far exceed this, while the 64 MiB bound plus overhead
    // fits.
    EXPECT_LT(memoria.AcimaDoInicioMB(), 200.0);
  }
  // Up to the bound a reply is whole.
  THttpRequisicao r = Req("/grande/" + std::to_string(k1MiB));
  // Body size equal to the bound: OnBody refuses only what exceeds the remaining room, so 1048576
  // of 1048576 bytes pass.
  r.LimiteResposta = k1MiB;
  THttpCliente cliente;
  THttpResposta resp = cliente.Executar(r);
  ASSERT_TRUE(resp.Ok()) << resp.DescricaoErro;
  EXPECT_EQ(resp.Body, std::string(k1MiB, 'x'));
  // The same size with no length declared takes the other path, where the body is gathered in
  // blocks and joined at the end.
  r.URL = Url("/fluxo/" + std::to_string(k1MiB));
  resp = cliente.Executar(r);
  ASSERT_TRUE(resp.Ok()) << resp.DescricaoErro;
  EXPECT_EQ(resp.Body.size(), k1MiB);
}

}  // namespace
