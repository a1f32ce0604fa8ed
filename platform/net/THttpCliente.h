#pragma once
// THttpCliente: one HTTP or HTTPS exchange over libcurl, the transport under every HTTP engine of
// the document library. It sends exactly the request it is given (no redirect is followed: the
// engines decide), verifies the server's certificate and host name against the authorities
// TConfiancaTLS trusts (plus the request's extra file), never below TLS 1.2, presents an in-memory
// client certificate (never written to disk) and honours time-outs to the millisecond. `Abortar`
// may be called from another thread: it wakes the transfer, which then ends as erAbortado; no
// thread is killed and no socket is closed under the transfer's feet.
//
// A reply body is bounded while it arrives (`LimiteResposta`, kLimiteRespostaHttp at most): one
// that declares a larger size is refused before its body is read, one that streams past the bound
// is cut there, and neither leaves a body behind (erRespostaGrande).
//
// Failures never raise: the reply says what went wrong (`Erro`, `CodigoErro`, `DescricaoErro`); a
// server certificate that did not verify is described for the operator (host, issuer, remedy).
// Only a PKCS#12 that cannot be read raises ENetError, when the certificate is built.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/TSSLType.h"

struct x509_st;
struct TDiagnosticoTLS;
struct evp_pkey_st;

class ENetError : public std::runtime_error {
 public:
  explicit ENetError(const std::string& msg) : std::runtime_error(msg) {}
};

// The client certificate with its private key (and the chain that came with it), held in memory.
class TCertificadoCliente {
 public:
  // From PKCS#12 bytes; legacy-encrypted files (RC2, 3DES) load too. Raises ENetError with
  // "Certificado inválido ou senha incorreta" when the bytes or the password do not open.
  static std::shared_ptr<TCertificadoCliente> DePKCS12(const std::string& pfx,
                                                       const std::string& senha);
  // From objects already loaded elsewhere; each is referenced (up-ref), not taken over.
  static std::shared_ptr<TCertificadoCliente> DeObjetos(x509_st* cert, evp_pkey_st* key,
                                                        const std::vector<x509_st*>& cadeia = {});
  ~TCertificadoCliente();
  TCertificadoCliente(const TCertificadoCliente&) = delete;
  TCertificadoCliente& operator=(const TCertificadoCliente&) = delete;

  x509_st* Cert() const { return cert_; }
  evp_pkey_st* Key() const { return key_; }
  const std::vector<x509_st*>& Cadeia() const { return cadeia_; }

 private:
  TCertificadoCliente() = default;
  x509_st* cert_ = nullptr;
  evp_pkey_st* key_ = nullptr;
  std::vector<x509_st*> cadeia_;
};

// Kind of a transport failure, so that each engine can word it its own way.
// The largest reply body any exchange takes.
inline constexpr std::size_t kLimiteRespostaHttp = 64u * 1024u * 1024u;

enum class TErroRede {
  erNenhum,
  erTimeOut,
  erNomeNaoResolvido,
  erConexaoFalhou,
  erConexaoEncerrada,
  erCertificadoServidor,  // server certificate not trusted, expired or for another name
  erCanalSeguro,          // TLS handshake failed
  erCertificadoCliente,   // client certificate or key unusable
  erAbortado,
  erProxy,
  erProtocolo,       // bad or unsupported URL
  erRespostaGrande,  // the reply body is larger than LimiteResposta
  erOutro
};

struct THttpRequisicao {
  std::string Method = "GET";  // GET and POST natively; others as a custom verb
  std::string URL;
  std::vector<std::string> Headers;  // "Name: value" lines, sent as given (a "Host:" line wins;
                                     // "Name:" goes as an empty header)
  std::string Body;                  // bytes; sent when not empty
  std::shared_ptr<const TCertificadoCliente> Certificado;  // none: no client certificate
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;  // no host: direct connection
  std::string SemProxyPara;  // hosts reached without the proxy, comma separated
  // Milliseconds for connecting (TLS handshake included) and for each wait for data; 0 or less:
  // no limit of ours.
  int TimeOut = 0;
  TSSLType SSLType = TSSLType::LT_TLSv1_2;
  // PEM file of authorities trusted besides the system store and the installed ICP-Brasil chain
  std::string CAFile;
  std::string UserAgent;
  // Bytes of reply body taken at most; 0 or more than kLimiteRespostaHttp: kLimiteRespostaHttp.
  std::size_t LimiteResposta = kLimiteRespostaHttp;
  // A request that may be sent twice without harm (a query). With the client's TLS sessions kept
  // (SetReutilizarSessaoTLS), it goes over the connection the client's previous such request to
  // the same server left open, and goes again over a new one when that connection proves closed
  // before any reply. Any other request connects anew and leaves no connection behind.
  bool Repetivel = false;
};

struct THttpResposta {
  int Status = 0;                    // 0 when no reply was received
  std::vector<std::string> Headers;  // lines of the final reply, status line first, no CR LF
  std::string Body;
  TErroRede Erro = TErroRede::erNenhum;
  int CodigoErro = 0;  // the library's code, 0 on success
  std::string DescricaoErro;
  // erCertificadoServidor: the chain verified, but the certificate is of another name
  bool CertificadoDeOutroNome = false;
  bool Ok() const { return Erro == TErroRede::erNenhum; }
};

class THttpCliente {
 public:
  THttpCliente();
  ~THttpCliente();
  THttpCliente(const THttpCliente&) = delete;
  THttpCliente& operator=(const THttpCliente&) = delete;

  // One exchange; blocks the calling thread until the reply, a failure, the time-out or an abort.
  THttpResposta Executar(const THttpRequisicao& req);
  // Ends the exchange in progress quickly (any thread). Called while idle, it makes the next
  // `Executar` end at once as aborted, so an abort that races the start is not lost.
  void Abortar();

  // Off by default. On, an exchange resumes the TLS session of this client's previous one with
  // the same server (no full handshake), and a request marked Repetivel reuses the connection of
  // the previous one; a different client-certificate object, or none, or another extra trusted
  // file, always starts a new session on a new connection, so neither is ever used for another
  // certificate or trust. One thread at a time, as for Executar.
  void SetReutilizarSessaoTLS(bool AValue);

 private:
  std::mutex mtx_;
  void* multi_ = nullptr;  // the running transfer's handle set, while Executar runs
  std::atomic<bool> abortar_{false};
  bool reutilizarSessao_ = false;
  void* share_ = nullptr;  // TLS sessions and kept connections of this client (CURLSH)
  std::shared_ptr<const TCertificadoCliente> certSessao_;  // held: its address is the key
  std::string caSessao_;                                   // the extra trusted file of the share
  // What the server's chain showed. A kept connection's context points here, not into one
  // exchange, so it never points at an exchange that ended.
  std::unique_ptr<TDiagnosticoTLS> diag_;
};
