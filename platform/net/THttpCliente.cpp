#include "platform/net/THttpCliente.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/net/TConfiancaTLS.h"
#include "platform/net/internal/CurlGlobal.h"
#include "platform/net/internal/CurlLoop.h"

// ---------------------------------------------------------------- client certificate

namespace {

// Kept for the life of the process once loaded.
OSSL_PROVIDER* provLegado = nullptr;
OSSL_PROVIDER* provPadrao = nullptr;

bool ParsePKCS12(const std::string& pfx, const std::string& senha, EVP_PKEY** key, X509** cert,
                 STACK_OF(X509) * *ca) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pfx.data());
  PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(pfx.size()));
  if (!p12) return false;
  int ok = PKCS12_parse(p12, senha.c_str(), key, cert, ca);
  PKCS12_free(p12);
  return ok == 1;
}

}  // namespace

std::shared_ptr<TCertificadoCliente> TCertificadoCliente::DePKCS12(const std::string& pfx,
                                                                   const std::string& senha) {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  bool ok = ParsePKCS12(pfx, senha, &key, &cert, &ca);
  if (!ok) {
    // Files exported by older Windows use RC2 or 3DES, which only the legacy provider offers.
    static std::once_flag legado;
    std::call_once(legado, [] {
      provLegado = OSSL_PROVIDER_load(nullptr, "legacy");
      provPadrao = OSSL_PROVIDER_load(nullptr, "default");
    });
    ok = ParsePKCS12(pfx, senha, &key, &cert, &ca);
  }
  ERR_clear_error();
  if (!ok || !key || !cert) {
    EVP_PKEY_free(key);
    X509_free(cert);
    sk_X509_pop_free(ca, X509_free);
    throw ENetError("Certificado inválido ou senha incorreta");
  }
  std::shared_ptr<TCertificadoCliente> c(new TCertificadoCliente());
  c->cert_ = cert;
  c->key_ = key;
  for (int i = 0; ca && i < sk_X509_num(ca); ++i) c->cadeia_.push_back(sk_X509_value(ca, i));
  sk_X509_free(ca);  // the items now belong to cadeia_
  return c;
}

std::shared_ptr<TCertificadoCliente> TCertificadoCliente::DeObjetos(
    x509_st* cert, evp_pkey_st* key, const std::vector<x509_st*>& cadeia) {
  if (!cert || !key) throw ENetError("Certificado inválido ou senha incorreta");
  std::shared_ptr<TCertificadoCliente> c(new TCertificadoCliente());
  X509_up_ref(cert);
  EVP_PKEY_up_ref(key);
  c->cert_ = cert;
  c->key_ = key;
  for (X509* x : cadeia) {
    X509_up_ref(x);
    c->cadeia_.push_back(x);
  }
  return c;
}

TCertificadoCliente::~TCertificadoCliente() {
  X509_free(cert_);
  EVP_PKEY_free(key_);
  for (X509* x : cadeia_) X509_free(x);
}

// ---------------------------------------------------------------- transfer

namespace {

struct Transfer {
  THttpResposta* resp = nullptr;
  const TCertificadoCliente* cert = nullptr;
  CURL* easy = nullptr;
  net_internal::Atividade atividade;
  bool headersNovos = true;
  std::size_t limite = kLimiteRespostaHttp;
  bool excedeu = false;
  // A body of unknown size arrives in blocks and is joined once at the end: a string grown by
  // doubling would hold one and a half times the bound when the bound is hit.
  std::vector<std::string> blocos;
  std::size_t recebidos = 0;
  bool reservado = false;  // the declared size is reserved in the body itself
  std::string caExtra;     // the request's extra trusted file
  TDiagnosticoTLS* tls = nullptr;
};

constexpr std::size_t kBloco = 1u << 20;

size_t OnBody(char* data, size_t size, size_t n, void* ud) {
  auto* t = static_cast<Transfer*>(ud);
  const std::size_t total = size * n;
  if (total > t->limite - t->recebidos) {
    // Returning less than was given ends the transfer: nothing more is read or kept.
    t->excedeu = true;
    return 0;
  }
  if (t->recebidos == 0) {
    curl_off_t declarado = -1;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declarado);
    if (declarado > 0) {
      t->resp->Body.reserve(static_cast<std::size_t>(declarado));
      t->reservado = true;
    }
  }
  t->recebidos += total;
  if (t->reservado) {
    t->resp->Body.append(data, total);
  } else {
    for (std::size_t feito = 0; feito < total;) {
      if (t->blocos.empty() || t->blocos.back().size() == kBloco) {
        t->blocos.emplace_back();
        t->blocos.back().reserve(kBloco);
      }
      std::string& b = t->blocos.back();
      const std::size_t parte = std::min(total - feito, kBloco - b.size());
      b.append(data + feito, parte);
      feito += parte;
    }
  }
  t->atividade.Marcar();
  return total;
}

size_t OnHeader(char* data, size_t size, size_t n, void* ud) {
  auto* t = static_cast<Transfer*>(ud);
  std::string line(data, size * n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  t->atividade.Marcar();
  if (line.empty()) {
    t->headersNovos = true;  // the next status line (after a 100 Continue) starts a new block
    return size * n;
  }
  if (t->headersNovos && line.rfind("HTTP/", 0) == 0) {
    t->resp->Headers.clear();
    t->headersNovos = false;
  }
  t->resp->Headers.push_back(line);
  return size * n;
}

CURLcode OnSslCtx(CURL*, void* sslctx, void* ud) {
  auto* t = static_cast<Transfer*>(ud);
  SSL_CTX* ctx = static_cast<SSL_CTX*>(sslctx);
  if (!TConfiancaTLS::Preparar(ctx, t->caExtra, t->tls)) return CURLE_SSL_CACERT_BADFILE;
  if (!t->cert) return CURLE_OK;
  if (SSL_CTX_use_certificate(ctx, t->cert->Cert()) != 1 ||
      SSL_CTX_use_PrivateKey(ctx, t->cert->Key()) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
    ERR_clear_error();
    return CURLE_SSL_CERTPROBLEM;
  }
  for (X509* x : t->cert->Cadeia()) SSL_CTX_add1_chain_cert(ctx, x);
  return CURLE_OK;
}

TErroRede Classificar(CURLcode c) {
  switch (c) {
    case CURLE_OK:
      return TErroRede::erNenhum;
    case CURLE_OPERATION_TIMEDOUT:
      return TErroRede::erTimeOut;
    case CURLE_COULDNT_RESOLVE_HOST:
      return TErroRede::erNomeNaoResolvido;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TErroRede::erProxy;
    case CURLE_COULDNT_CONNECT:
      return TErroRede::erConexaoFalhou;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return TErroRede::erConexaoEncerrada;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return TErroRede::erCertificadoServidor;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
      return TErroRede::erCanalSeguro;
    case CURLE_SSL_CERTPROBLEM:
      return TErroRede::erCertificadoCliente;
    case CURLE_ABORTED_BY_CALLBACK:
      return TErroRede::erAbortado;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return TErroRede::erProtocolo;
    default:
      return TErroRede::erOutro;
  }
}

long VersaoTLS(TSSLType t) {
  switch (t) {
    case TSSLType::LT_TLSv1_3:
      return CURL_SSLVERSION_TLSv1_3;
    case TSSLType::LT_all:
    case TSSLType::LT_SSHv2:
      return CURL_SSLVERSION_TLSv1_2;
    default:
      // A fixed older protocol is raised to TLS 1.2, never below it.
      return static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2);
  }
}

std::string HostDe(const std::string& url) {
  std::string r = url;
  if (CURLU* u = curl_url()) {
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host)
      r = host;
    curl_free(host);
    curl_url_cleanup(u);
  }
  return r;
}

}  // namespace

THttpCliente::THttpCliente() : diag_(std::make_unique<TDiagnosticoTLS>()) {
  net_internal::CurlGlobal();
}
THttpCliente::~THttpCliente() {
  // closes the kept connections while the diagnostic they point at still exists
  if (share_) curl_share_cleanup(static_cast<CURLSH*>(share_));
}

void THttpCliente::SetReutilizarSessaoTLS(bool AValue) {
  reutilizarSessao_ = AValue;
  if (!AValue && share_) {
    curl_share_cleanup(static_cast<CURLSH*>(share_));
    share_ = nullptr;
    certSessao_.reset();
    caSessao_.clear();
  }
}

void THttpCliente::Abortar() {
  std::lock_guard<std::mutex> lk(mtx_);
  abortar_ = true;
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

THttpResposta THttpCliente::Executar(const THttpRequisicao& req) {
  THttpResposta resp;
  Transfer t;
  *diag_ = TDiagnosticoTLS();
  t.tls = diag_.get();
  t.resp = &resp;
  t.cert = req.Certificado.get();
  CURL* h = curl_easy_init();
  t.easy = h;
  t.limite = req.LimiteResposta == 0 || req.LimiteResposta > kLimiteRespostaHttp
                 ? kLimiteRespostaHttp
                 : req.LimiteResposta;

  CURLM* m = curl_multi_init();
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;

  curl_easy_setopt(h, CURLOPT_URL, req.URL.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, net_internal::OnProgresso);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t.atividade);
  curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // A reply that announces a larger body is refused before the body is read.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limite));
  if (!req.UserAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, req.UserAgent.c_str());

  // The server is always verified; only the set of trusted roots is a setting.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_SSLVERSION, VersaoTLS(req.SSLType));
  // The system store, the installed chain and the extra file, added to each connection's own
  // store from certificates read once (TConfiancaTLS); the library loads none of its own.
  t.caExtra = req.CAFile;
  curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, OnSslCtx);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &t);
  bool manter = false;
  if (reutilizarSessao_) {
    // The library cannot tell in-memory certificates nor our trust apart: sessions and
    // connections are kept per certificate and extra trusted file.
    if (!share_ || certSessao_ != req.Certificado || caSessao_ != req.CAFile) {
      if (share_) curl_share_cleanup(static_cast<CURLSH*>(share_));
      share_ = curl_share_init();
      if (share_) {
        curl_share_setopt(static_cast<CURLSH*>(share_), CURLSHOPT_SHARE,
                          CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(static_cast<CURLSH*>(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
      }
      certSessao_ = req.Certificado;
      caSessao_ = req.CAFile;
    }
    if (share_) {
      curl_easy_setopt(h, CURLOPT_SHARE, static_cast<CURLSH*>(share_));
      manter = req.Repetivel;
    }
  }
  // The library sends a request again, unasked, when a kept connection turns out closed before
  // the reply: only a request that may go twice takes a kept connection or leaves one behind.
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, manter ? 0L : 1L);
  curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, manter ? 0L : 1L);

  std::string proxy;
  if (!req.ProxyHost.empty()) {
    proxy = req.ProxyHost;
    if (!req.ProxyPort.empty()) proxy += ":" + req.ProxyPort;
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
    if (!req.ProxyUser.empty()) curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, req.ProxyUser.c_str());
    if (!req.ProxyPass.empty()) curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, req.ProxyPass.c_str());
    if (!req.SemProxyPara.empty()) curl_easy_setopt(h, CURLOPT_NOPROXY, req.SemProxyPara.c_str());
  } else {
    curl_easy_setopt(h, CURLOPT_PROXY, "");  // no proxy from the environment behind our back
  }

  if (req.TimeOut > 0)
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.TimeOut));

  bool temContentType = false;
  for (const auto& l : req.Headers) {
    // "Name:" with no value is sent as an empty header ("Name;" to curl), not dropped: a SOAP
    // 1.1 service may require an empty SOAPAction
    const size_t dp = l.find(':');
    const bool vazio = dp != std::string::npos && dp > 0 &&
                       l.find_first_not_of(" \t", dp + 1) == std::string::npos;
    const std::string linha = vazio ? l.substr(0, dp) + ";" : l;
    headers = curl_slist_append(headers, linha.c_str());
    if (l.size() >= 13 && strncasecmp(l.c_str(), "Content-Type:", 13) == 0) temContentType = true;
  }
  headers = curl_slist_append(headers, "Expect:");
  if (!temContentType) headers = curl_slist_append(headers, "Content-Type:");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

  if (req.Method == "GET" && req.Body.empty()) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (req.Method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    if (!req.Body.empty() || req.Method == "POST") {
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.Body.size()));
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.Body.data());
    }
    if (req.Method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, req.Method.c_str());
  }

  {
    std::lock_guard<std::mutex> lk(mtx_);
    multi_ = m;
  }
  CURLcode resultado = net_internal::Rodar(m, h, req.TimeOut, t.atividade, abortar_, errbuf);
  {
    std::lock_guard<std::mutex> lk(mtx_);
    multi_ = nullptr;
    abortar_ = false;
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  resp.Status = static_cast<int>(status);
  resp.Erro = Classificar(resultado);
  resp.CodigoErro = static_cast<int>(resultado);
  if (resultado != CURLE_OK)
    resp.DescricaoErro = errbuf[0] ? errbuf : curl_easy_strerror(resultado);
  if (resp.Erro == TErroRede::erCertificadoServidor) {
    // the operator's words replace the library's English ones
    resp.DescricaoErro = TConfiancaTLS::Mensagem(HostDe(req.URL), *t.tls);
    resp.CertificadoDeOutroNome = TConfiancaTLS::SoONome(*t.tls);
  }
  if (t.excedeu || resultado == CURLE_FILESIZE_EXCEEDED) {
    t.blocos.clear();
    resp.Erro = TErroRede::erRespostaGrande;
    resp.DescricaoErro =
        "Resposta do servidor maior que o limite de " + std::to_string(t.limite) + " bytes";
    std::string().swap(resp.Body);  // what was read of it is not kept
  }
  if (!t.blocos.empty()) {
    resp.Body.reserve(t.recebidos);
    for (std::string& b : t.blocos) {
      resp.Body += b;
      std::string().swap(b);
    }
  }
  curl_multi_cleanup(m);
  curl_easy_cleanup(h);
  curl_slist_free_all(headers);
  return resp;
}
