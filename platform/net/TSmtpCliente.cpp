/*
 * Drives one libcurl easy handle through login, sending and goodbye, on a multi handle that keeps
 * the connection open between the steps. Each step calls ConfigurarBase, adds its own options and
 * runs through Rodar, which turns the result into the stored error fields. Protocol state comes
 * from the verbose trace: OnDebug hands it to Trafego, which records the last command, the last
 * reply, the RCPT count and the EHLO keywords. Logout leaves easy_ null, which makes the next
 * Enviar or Quit log in first.
 */
#include "platform/net/TSmtpCliente.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/net/internal/CurlGlobal.h"
#include "platform/net/internal/CurlLoop.h"

namespace {

struct Upload {
  const std::string* data;
  size_t pos = 0;
  net_internal::Atividade* atividade;
};

// Hands over the message in slices: 10 bytes through a 4-byte buffer go out as 4, 4 and 2, and a
// further call returns 0, libcurl's end of data.
size_t OnRead(char* buf, size_t size, size_t n, void* ud) {
  auto* u = static_cast<Upload*>(ud);
  size_t resta = u->data->size() - u->pos;
  size_t k = std::min(resta, size * n);
  memcpy(buf, u->data->data() + u->pos, k);
  u->pos += k;
  return k;
}

// Claims the whole block, since a smaller count would make libcurl fail the transfer; the replies
// are read from the trace instead.
size_t Descartar(char*, size_t size, size_t n, void*) { return size * n; }

int OnDebug(CURL*, curl_infotype tipo, char* data, size_t size, void* ud) {
  static_cast<TSmtpCliente*>(ud)->Trafego(static_cast<int>(tipo), data, size);
  return 0;
}

std::string Maiusculas(std::string s) {
  // The cast to unsigned char keeps toupper defined for bytes above 127, which may be negative as
  // char.
  for (auto& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TSmtpCliente::TSmtpCliente() { net_internal::CurlGlobal(); }

TSmtpCliente::~TSmtpCliente() { Logout(); }

bool TSmtpCliente::TemCapacidade(const std::string& nome) const {
  std::string n = Maiusculas(nome);
  for (const auto& c : capacidades_) {
    // Matches the whole entry or the keyword before a space: "AUTH" finds "AUTH PLAIN LOGIN", but
    // "SIZ" does not find "SIZE 100".
    if (c == n || c.rfind(n + " ", 0) == 0) return true;
  }
  return false;
}

void TSmtpCliente::Trafego(int tipo, const char* data, size_t size) {
  if (tipo == CURLINFO_HEADER_OUT) {
    std::string cmd(data, size);
    while (!cmd.empty() && (cmd.back() == '\n' || cmd.back() == '\r')) cmd.pop_back();
    std::string up = Maiusculas(cmd);
    // While ultimoComando_ is "AUTH", an outgoing line counts as a SASL answer and stays hidden,
    // until a 235 reply or the start of another step clears the mark.
    if (up.rfind("AUTH", 0) == 0 || ultimoComando_.rfind("AUTH", 0) == 0) {
      // Authentication lines (and the SASL answers after them) never leave this object.
      ultimoComando_ = up.rfind("AUTH", 0) == 0 ? "AUTH" : ultimoComando_;
      return;
    }
    // QUIT closes whatever happened; the command that failed stays the one to report.
    emQuit_ = up == "QUIT";
    if (!emQuit_) ultimoComando_ = cmd;
    if (up.rfind("EHLO", 0) == 0) novoEhlo_ = true;
    if (up.rfind("RCPT TO", 0) == 0) ++rcptEnviados_;
    if (OnComando && (up.rfind("MAIL FROM", 0) == 0 || up.rfind("RCPT TO", 0) == 0 ||
                      up == "DATA" || up == "QUIT")) {
      OnComando(cmd);
    }
  } else if (tipo == CURLINFO_HEADER_IN) {
    // A trace block may end in mid-line, so only text up to a line feed is taken and the rest
    // waits in entrada_ for the next block.
    entrada_.append(data, size);
    size_t p;
    while ((p = entrada_.find('\n')) != std::string::npos) {
      std::string linha = entrada_.substr(0, p);
      entrada_.erase(0, p + 1);
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      // The reply to a QUIT that libcurl sends by itself is dropped, so the reply that made the
      // step fail stays in ultimaResposta_; saindo_ lifts this for Quit.
      if (linha.empty() || (emQuit_ && !saindo_)) continue;
      ultimaResposta_ = linha;
      if (ultimoComando_.rfind("AUTH", 0) == 0 && linha.rfind("235", 0) == 0)
        ultimoComando_.clear();
      if (novoEhlo_ && linha.rfind("250", 0) == 0 && linha.size() >= 4) {
        // The first 250 line greets and only empties the old list. After "250-mail", "250-SIZE
        // 100" and "250 DSN" the list holds "SIZE 100" and "DSN"; the space after the code marks
        // the last line.
        if (ehloLinhas_ == 0) capacidades_.clear();
        if (ehloLinhas_ > 0) capacidades_.push_back(Maiusculas(linha.substr(4)));
        ++ehloLinhas_;
        if (linha[3] == ' ') {
          novoEhlo_ = false;
          ehloLinhas_ = 0;
        }
      }
    }
  }
}

namespace {
CURLcode OnSslCtxSmtp(CURL*, void* sslctx, void* ud) {
  // A false return stops the connection with a code for which Rodar puts the TConfiancaTLS message
  // in descricaoErro_.
  return static_cast<TSmtpCliente*>(ud)->PrepararTLS(sslctx) ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}
}  // namespace

bool TSmtpCliente::PrepararTLS(void* sslctx) {
  return TConfiancaTLS::Preparar(static_cast<ssl_ctx_st*>(sslctx), Config.CAFile, &tls_);
}

std::string TSmtpCliente::Url() const {
  std::string porta = Config.Port.empty() ? (Config.SSL ? "465" : "25") : Config.Port;
  return std::string(Config.SSL ? "smtps://" : "smtp://") + Config.Host + ":" + porta;
}

void TSmtpCliente::ConfigurarBase(void* handle) {
  CURL* h = static_cast<CURL*>(handle);
  // Reset drops the previous step's options, such as CUSTOMREQUEST or UPLOAD, but keeps open
  // connections, so the common options have to be set again here.
  curl_easy_reset(h);
  curl_easy_setopt(h, CURLOPT_URL, Url().c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Trafego depends on this: libcurl calls the debug function only in verbose mode.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, OnDebug);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Descartar);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  // The diagnosis of an earlier connection must not describe this one.
  tls_ = {};
  // No certificate file or folder is named to libcurl itself; the trusted authorities enter
  // through OnSslCtxSmtp.
  curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, OnSslCtxSmtp);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
  // This is for connections that start plain: CURLUSESSL_ALL fails the step, instead of going on
  // in clear text, when the server does not offer STARTTLS.
  if (Config.TLS && !Config.SSL)
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!Config.Username.empty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, Config.Username.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, Config.Password.c_str());
  }
  int t = Config.TimeOut > 0 ? Config.TimeOut : 60000;
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t));
  // libcurl calls the progress function only with NOPROGRESS off; Rodar supplies the Atividade it
  // marks.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, net_internal::OnProgresso);
}

bool TSmtpCliente::Rodar(void* handle) {
  CURL* h = static_cast<CURL*>(handle);
  char errbuf[CURL_ERROR_SIZE] = {0};
  net_internal::Atividade atividade;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &atividade);
  int t = Config.TimeOut > 0 ? Config.TimeOut : 60000;
  CURLcode r = net_internal::Rodar(static_cast<CURLM*>(multi_), h, t, atividade, abortar_, errbuf);
  // The handle outlives errbuf, a local array, so the pointer is withdrawn before returning.
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
  codigoErro_ = static_cast<int>(r);
  descricaoErro_ = r == CURLE_OK ? "" : (errbuf[0] ? errbuf : curl_easy_strerror(r));
  switch (r) {
    case CURLE_COULDNT_CONNECT:
      falhaConexao_ = TFalhaConexao::Recusada;
      break;
    case CURLE_PEER_FAILED_VERIFICATION: {
      // a chain that verified (or one refused for its name only) is not for this host name
      long verificacao = X509_V_OK;
      curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verificacao);
      // (the library checks the name itself and says so: "... target host name '...'")
      const bool nome = verificacao == X509_V_OK || verificacao == X509_V_ERR_HOSTNAME_MISMATCH ||
                        descricaoErro_.find("host name") != std::string::npos;
      falhaConexao_ = nome ? TFalhaConexao::NomeServidor : TFalhaConexao::NaoConfiavel;
      break;
    }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
      falhaConexao_ = TFalhaConexao::TLS;
      break;
    // A time-out or a refused recipient lands here: CausaConexao then gives "", and descricaoErro_
    // holds the detail.
    default:
      falhaConexao_ = TFalhaConexao::Nenhuma;
  }
  // This comes after the switch because the "host name" search there needs libcurl's own text,
  // which is replaced here.
  if (r == CURLE_PEER_FAILED_VERIFICATION || r == CURLE_SSL_CACERT_BADFILE ||
      r == CURLE_SSL_ISSUER_ERROR)
    descricaoErro_ = TConfiancaTLS::Mensagem(Config.Host, tls_);
  return r == CURLE_OK;
}

std::string TSmtpCliente::CausaConexao() const {
  const std::string servidor = "\"" + Config.Host + "\"";
  switch (falhaConexao_) {
    case TFalhaConexao::Recusada:
      return "O servidor SMTP " + servidor + " recusou a conexão: confira o SMTP e a porta.";
    // the certificate's own description is the operator's already (TConfiancaTLS)
    case TFalhaConexao::NaoConfiavel:
      return "O certificado do servidor SMTP " + servidor + " não é confiável. " + descricaoErro_;
    case TFalhaConexao::NomeServidor:
      return "O certificado do servidor SMTP não é do nome " + servidor +
             ": confira o nome do SMTP. " + descricaoErro_;
    case TFalhaConexao::TLS:
      return "Não foi possível estabelecer a conexão segura (SSL/TLS) com o servidor SMTP " +
             servidor + ": confira a porta e a criptografia (" + descricaoErro_ + ").";
    case TFalhaConexao::Nenhuma:
      break;
  }
  return "";
}

bool TSmtpCliente::Login() {
  emQuit_ = false;
  ultimaResposta_.clear();
  ultimoComando_.clear();
  codigoErro_ = 0;
  falhaConexao_ = TFalhaConexao::Nenhuma;
  descricaoErro_.clear();
  if (!Config.Username.empty() && !Config.SSL && !Config.TLS) {
    // Never hand the password to a connection anyone on the way can read.
    codigoErro_ = CURLE_LOGIN_DENIED;
    descricaoErro_ = "Autenticação recusada: a conexão não usa SSL nem TLS";
    return false;
  }
  if (!multi_) multi_ = curl_multi_init();
  if (!easy_) easy_ = curl_easy_init();
  ConfigurarBase(easy_);
  // A bare NOOP after the greeting: connects, secures and authenticates, and nothing else.
  curl_easy_setopt(static_cast<CURL*>(easy_), CURLOPT_CUSTOMREQUEST, "NOOP");
  bool ok = Rodar(easy_);
  // Dropping the handles makes the next Enviar or Quit start with a fresh Login.
  if (!ok) Logout();
  return ok;
}

bool TSmtpCliente::Enviar(const std::string& from, const std::vector<std::string>& rcpts,
                          const std::string& data) {
  ultimoComando_.clear();
  emQuit_ = false;
  // If the second of three addresses is refused, the count stops at 2 and UltimoComando is that
  // RCPT TO, which points to rcpts[1].
  rcptEnviados_ = 0;
  if (!easy_ && !Login()) return false;
  CURL* h = static_cast<CURL*>(easy_);
  ConfigurarBase(h);
  curl_slist* lista = nullptr;
  for (const auto& r : rcpts) lista = curl_slist_append(lista, ("<" + r + ">").c_str());
  std::string mailFrom = "<" + from + ">";
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, lista);
  // The handle reads u and data through pointers while Rodar runs, so both have to live until it
  // returns.
  Upload u{&data, 0, nullptr};
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, OnRead);
  curl_easy_setopt(h, CURLOPT_READDATA, &u);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
  bool ok = Rodar(h);
  // The handle keeps a pointer to the list, not a copy, so it is detached before the list is
  // freed.
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
  curl_slist_free_all(lista);
  return ok;
}

bool TSmtpCliente::Quit() {
  if (!easy_ && !Login()) return false;
  ultimoComando_.clear();
  emQuit_ = false;
  ConfigurarBase(easy_);
  // the goodbye as a command of its own, so its reply is read and checked
  curl_easy_setopt(static_cast<CURL*>(easy_), CURLOPT_CUSTOMREQUEST, "QUIT");
  saindo_ = true;
  // A completed transfer is not enough: the reply kept by Trafego has to start with 221.
  const bool ok = Rodar(easy_) && ultimaResposta_.rfind("221", 0) == 0;
  saindo_ = false;
  Logout();
  return ok;
}

void TSmtpCliente::Logout() {
  // Cleaning the handles ends the session with QUIT on a connection that is still open.
  if (easy_) {
    // The easy handle goes before the multi handle it ran on, and the nulls make a repeated
    // Logout, as from the destructor after Quit, do nothing.
    curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
  }
  if (multi_) {
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
  }
}
