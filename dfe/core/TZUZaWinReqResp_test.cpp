#include "dfe/core/TZUZaWinReqResp.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/ServidorHttpsTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"

using teste_rede::LerArquivo;

namespace {

using teste_rede::Pki;

TEST(TZUZaWinReqResp, UrlIsSplitAndHostLineFollowsThePort) {
  struct Row {
    const char* name;
    std::string url, prot, host, port, uri, hostLine;
  } rows[] = {
      {"https without port", "https://nfe.sefaz.exemplo/ws/Status.asmx", "https",
       "nfe.sefaz.exemplo", "443", "/ws/Status.asmx", "Host: nfe.sefaz.exemplo"},
      {"https on 8443", "HTTPS://h.exemplo:8443/a", "HTTPS", "h.exemplo", "8443", "/a",
       "Host: h.exemplo:8443"},
      {"plain http on 443", "http://h.exemplo:443/a", "http", "h.exemplo", "443", "/a",
       "Host: h.exemplo:443"},
      {"no path gives /", "https://h.exemplo", "https", "h.exemplo", "443", "/", "Host: h.exemplo"},
      {"query stays in the URI", "https://h.exemplo/x/y?wsdl&a=1", "https", "h.exemplo", "443",
       "/x/y?wsdl&a=1", "Host: h.exemplo"},
      {"user and password are dropped", "https://u:s@h.exemplo/a", "https", "h.exemplo", "443",
       "/a", "Host: h.exemplo"},
      {"no protocol is http", "h.exemplo/a", "http", "h.exemplo", "80", "/a", "Host: h.exemplo"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TZUZaWinHTTPReqResp r;
    r.SetURL(row.url);
    EXPECT_EQ(r.Prot(), row.prot);
    EXPECT_EQ(r.Host(), row.host);
    EXPECT_EQ(r.Port(), row.port);
    EXPECT_EQ(r.URI(), row.uri);
    r.MimeType = "application/soap+xml; charset=utf-8";
    r.SOAPAction = "urn:a\"b";
    EXPECT_EQ(r.BuildRequestHeaders(),
              row.hostLine +
                  "\r\nContent-Type: application/soap+xml; charset=utf-8; charset=utf-8"
                  "\r\nAccept-Charset: utf-8\r\nSOAPAction: \"urn:a\"\"b\"");
  }
}

TEST(TZUZaWinReqResp, ErrorTexts) {
  TZUZaWinINetReqResp r;
  EXPECT_EQ(r.GetWinInetError(12002), "Erro: 12002 - TimeOut de Requisição");
  EXPECT_EQ(r.GetWinInetError(12999), "Erro: 12999 - ");
  EXPECT_EQ(r.GetWinInetError(0), "");
  EXPECT_EQ(r.TimeOut, 10000);
  EXPECT_EQ(r.MimeType, "text/html");
  EXPECT_EQ(r.Method(), "GET");
  r.SetMethod("post");
  EXPECT_EQ(r.Method(), "POST");
  r.ProxyHost = "p";
  r.ProxyPort = "0";
  EXPECT_EQ(r.ProxyHostAndPort(), "p");
  r.ProxyPort = "3128";
  EXPECT_EQ(r.ProxyHostAndPort(), "p:3128");
}

class TZUZaWinReqRespServidor : public teste::TServidorHttpsTeste {
 protected:
  static void Preparar(TZUZaWinReqResp& r, const std::string& url) {
    r.SetURL(url);
    r.CertContext = TCertificadoCliente::DePKCS12(Pki().PfxBytes("cliente"), Pki().SenhaPfx);
    r.TimeOut = 5000;
  }
};

TEST_F(TZUZaWinReqRespServidor, RedirectsOnlyToHttpsOnTheSameHostAndWithoutTheBody) {
  struct Row {
    const char* name;
    std::string para;
    int status;
    int redirecoes;
    std::string metodo;  // method that reached /eco, empty when /eco was not reached
  } rows[] = {
      {"302 after POST is followed as GET on the same host", "/redir/302?para=" + Base() + "/eco",
       200, 1, "GET"},
      {"307 keeps the method but not the body", "/redir/307?para=" + Base() + "/eco", 200, 1,
       "POST"},
      {"a relative location replaces the last segment", "/dir/r302?para=eco", 200, 1, "GET"},
      {"to plain http is refused", "/redir/302?para=http://127.0.0.1:1/eco", 302, 1, ""},
      {"to another host is refused",
       "/redir/307?para=https://localhost:" + std::to_string(servidor->Porta) + "/eco", 307, 1, ""},
      {"the eleventh redirect is returned", "/loop", 302, 10, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TZUZaWinHTTPReqResp r;
    Preparar(r, Base() + row.para);
    std::string resp;
    r.Execute("<nfe assinada/>", resp);
    EXPECT_EQ(r.HttpResultCode(), row.status);
    EXPECT_EQ(r.Redirections(), row.redirecoes);
    if (!row.metodo.empty()) {
      EXPECT_NE(resp.find("\"method\": \"" + row.metodo + "\""), std::string::npos) << resp;
      EXPECT_NE(resp.find("\"body\": \"\""), std::string::npos) << resp;  // never re-posted
    }
  }
}

TEST_F(TZUZaWinReqRespServidor, TraceHoldsNoSecrets) {
  char tmpl[] = "/tmp/tessaly-trace-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  TZUZaWinHTTPReqResp r;
  Preparar(r, Base() + "/eco");
  r.LogFile = dir + "/trace.log";
  r.HeaderReq.Add("Authorization", "Basic c2VncmVkbzpzZW5oYQ==");
  r.ProxyUser = "usuario-proxy";
  r.ProxyPass = "senha-proxy";
  r.ProxyHost = "127.0.0.1";
  r.ProxyPort = "1";  // nothing listens there: the request fails, the trace stays
  std::string resp;
  EXPECT_THROW(r.Execute("<a/>", resp), EZUZaWinReqResp);
  std::string trace = LerArquivo(r.LogFile);
  EXPECT_NE(trace.find("OpenSession, URL: " + Base() + "/eco, Proxy: 127.0.0.1:1"),
            std::string::npos);
  EXPECT_NE(trace.find("  SendData: 4 bytes\r\n<a/>"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("Authorization"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("c2VncmVkbzpzZW5oYQ"), std::string::npos);
  EXPECT_EQ(trace.find("usuario-proxy"), std::string::npos);
  EXPECT_EQ(trace.find("senha-proxy"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(TZUZaWinReqRespServidor, TimeOutAndAbortTexts) {
  TZUZaWinHTTPReqResp r;
  Preparar(r, Base() + "/lento/3000");
  r.TimeOut = 300;
  std::string resp;
  try {
    r.Execute(resp);
    FAIL();
  } catch (const EZUZaWinReqResp& e) {
    EXPECT_EQ(std::string(e.what()),
              "Falha ao Receber Resposta. Erro: 12002 - TimeOut de Requisição");
    EXPECT_EQ(r.InternalErrorCode(), 12002);
  }
}

}  // namespace
