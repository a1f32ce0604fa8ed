#pragma once
// TDFeHttpIndy: the HTTP back end for the setting httpIndy, over our transport in the role of the
// SOAP request/response transport: proxy as "host:port", connect and receive time-outs from the
// facade, the certificate context as client certificate and the request's Content-Type replaced
// by MimeType before the post.
//
// The real HTTP status of the reply is reported (a SOAP fault or a 500 is therefore a failure for
// `Enviar`, whatever the body). Transport errors pass to `Enviar` with their own text; a server
// certificate that did not verify is explained in `GetLastErrorDesc` too (host, issuer, remedy).
// `Abortar` ends the transfer in progress and gives the back end a fresh transport; the aborted
// one lives until the sending thread leaves it.

#include <memory>
#include <mutex>

#include "dfe/core/TDFeSSLHttpClass.h"

class TDFeHttpIndy : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpIndy(TDFeSSL* ADFeSSL);
  std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const override;
  std::string NomeClasse() const override { return "TDFeHttpIndy"; }

  void PrepararConexao() override;
  void Execute() override;
  void Abortar() override;
  std::string GetLastErrorDesc() const override { return FErroCertificado; }

  const std::string& Proxy() const { return FProxy; }  // "host:port" as the transport got it

 private:
  void AntesDePostar(THttpRequisicao& req);

  std::string FMimeType;
  std::string FProxy;
  std::string FErroCertificado;
  THttpRequisicao FReq;
  std::shared_ptr<THttpCliente> FTransporte;
  std::mutex FMutex;
};
