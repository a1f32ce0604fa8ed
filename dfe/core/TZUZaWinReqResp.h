#pragma once
// TZUZaWinReqResp: one HTTP or HTTPS request with an optional client certificate, proxy, TLS
// choice, one time-out for every phase and the following of redirects, as the two Windows request
// engines did it (`TZUZaWinHTTPReqResp`, `TZUZaWinINetReqResp`); here both run over our own
// transport (platform/net), so the engines differ only in agent, proxy bypass and whether SSLType
// is applied.
//
// Safety: the server's certificate is always verified (never below TLS 1.2); a redirect is
// followed only to HTTPS on the same host, and without the body, so a signed document is never
// posted anywhere else (a refused redirect is returned as the result for the caller to judge);
// the trace file never holds the Authorization header, passwords or the proxy user.
//
// Failures raise EZUZaWinReqResp with the step's Portuguese text and the error text of
// InternalErrorCode (the classic error codes, 12002 "TimeOut de Requisição" and so on). A
// completed request with any status is no failure here. `Abortar` may be called from another
// thread; the request then ends with "Conexão foi abortada".

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "platform/net/THttpCliente.h"

class EZUZaWinReqResp : public std::runtime_error {
 public:
  explicit EZUZaWinReqResp(const std::string& Msg) : std::runtime_error(Msg) {}
};

class TZUZaWinReqResp {
 public:
  TZUZaWinReqResp();
  virtual ~TZUZaWinReqResp();
  TZUZaWinReqResp(const TZUZaWinReqResp&) = delete;
  TZUZaWinReqResp& operator=(const TZUZaWinReqResp&) = delete;

  std::shared_ptr<const TCertificadoCliente> CertContext;  // client certificate; none: empty
  THeaderList HeaderReq, HeaderResp;
  std::string LogFile;
  std::string SOAPAction;
  std::string MimeType;
  std::string Charsets;
  std::string Data;
  std::string ProxyHost, ProxyPass, ProxyPort, ProxyUser;
  bool EncodeDataToUTF8 = false;
  TSSLType SSLType = TSSLType::LT_all;
  int TimeOut = 10000;                               // every phase; 0 or less: the transport's own
  std::size_t LimiteResposta = kLimiteRespostaHttp;  // bytes of reply body taken at most

  const std::string& Method() const { return FMethod; }
  void SetMethod(const std::string& AValue);  // upper-cased
  const std::string& URL() const { return FURL; }
  void SetURL(const std::string& AValue);  // split into Prot, Host, Port, URI
  const std::string& URI() const { return FURI; }
  const std::string& Prot() const { return FProt; }
  const std::string& Host() const { return FHost; }
  const std::string& Port() const { return FPort; }
  uint16_t PortNumber() const;
  std::string ProxyHostAndPort() const;
  bool UseSSL() const;
  bool UseCertificate() const { return UseSSL() && CertContext != nullptr; }
  int HttpResultCode() const { return FHttpResultCode; }
  int InternalErrorCode() const { return FInternalErrorCode; }
  int Redirections() const { return FRedirections; }

  void Clear();
  // The whole request; the response body goes into Resp.
  void Execute(std::string& Resp);
  void Execute(const std::string& AData, std::string& Resp);
  virtual void Abortar();
  std::string GetWinInetError(int ErrorCode) const;
  // Host, Content-Type, Accept-Charset and SOAPAction put into HeaderReq; the lines, CR LF.
  std::string BuildRequestHeaders();

 protected:
  virtual std::string Agente() const = 0;
  virtual bool AplicaSSLType() const = 0;
  virtual std::string NomeMotor() const = 0;  // for the trace

 private:
  void Log(const std::string& Linha);
  void FindIEProxy();
  bool AdjustForRedirection();
  [[noreturn]] void Falhar(const std::string& Passo, const THttpResposta& r);

  std::string FMethod = "GET";
  std::string FURL, FURI = "/", FProt = "http", FHost = "localhost", FPort = "80";
  int FHttpResultCode = 0;
  int FInternalErrorCode = 0;
  int FRedirections = 0;
  std::string FUltimaDescricao;  // the transport's text of the last failure
  std::mutex FMutex;
  std::shared_ptr<THttpCliente> FCliente;
};

class TZUZaWinHTTPReqResp : public TZUZaWinReqResp {
 protected:
  std::string Agente() const override { return "WinHTTP ZUZa/1.0"; }
  bool AplicaSSLType() const override { return true; }
  std::string NomeMotor() const override { return "WinHTTP"; }
};

// The TLS protocols are those of the system (SSLType is not applied).
class TZUZaWinINetReqResp : public TZUZaWinReqResp {
 protected:
  std::string Agente() const override { return "WinINet ZUZa/1.0"; }
  bool AplicaSSLType() const override { return false; }
  std::string NomeMotor() const override { return "WinINet"; }
};
