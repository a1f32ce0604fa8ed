/*
 * Sends one request through a shared THttpCliente. PrepararConexao rebuilds FReq from the facade
 * and must come first; Execute adds method and body, has AntesDePostar attach certificate and
 * content type, then stores the outcome. Abortar may come from another thread, and the mutex
 * guards only the transport pointer.
 */
#include "dfe/core/TDFeHttpIndy.h"

#include "platform/ZUZaUtil.h"

TDFeHttpIndy::TDFeHttpIndy(TDFeSSL* ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FTransporte(std::make_shared<THttpCliente>()) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpIndy::CriarNovo() const {
  return std::make_unique<TDFeHttpIndy>(FpDFeSSL);
}

void TDFeHttpIndy::PrepararConexao() {
  TDFeSSLHttpClass::PrepararConexao();
  FReq = THttpRequisicao();
  FProxy.clear();
  if (FpDFeSSL && !FpDFeSSL->ProxyHost().empty()) {
    FProxy = FpDFeSSL->ProxyHost() + ":" + FpDFeSSL->ProxyPort();
    FReq.ProxyHost = FpDFeSSL->ProxyHost();
    FReq.ProxyPort = FpDFeSSL->ProxyPort();
    FReq.ProxyUser = FpDFeSSL->ProxyUser();
    FReq.ProxyPass = FpDFeSSL->ProxyPass();
  }
  FReq.URL = URL;
  FMimeType = MimeType;
  if (!SoapAction.empty()) FReq.Headers.push_back("SOAPAction: \"" + SoapAction + "\"");
  for (const auto& l : FHeaderReq.Linhas) FReq.Headers.push_back(l);
  FReq.TimeOut = FpDFeSSL ? FpDFeSSL->TimeOut() : 0;
  if (FpDFeSSL) FReq.LimiteResposta = FpDFeSSL->LimiteResposta();
  FReq.SSLType = FpDFeSSL ? FpDFeSSL->SSLType() : TSSLType::LT_TLSv1_2;
  FReq.CAFile = ArquivoCA();
}

void TDFeHttpIndy::AntesDePostar(THttpRequisicao& req) {
  try {
    req.Certificado = CertificadoCliente(false);
  } catch (...) {
    FInternalErrorCode = kCertificadoClienteInutil;  // refused before any connection
    throw;
  }
  req.ProxyUser = Trim(req.ProxyUser);
  req.ProxyPass = Trim(req.ProxyPass);
  if (!FMimeType.empty()) {
    std::vector<std::string> h;
    for (const auto& l : req.Headers) {
      // The 13 characters are the length of "Content-Type:"; earlier headers of that name are
      // dropped so that just one is sent.
      if (!TextoIgualSemCaixa(l.substr(0, 13), "Content-Type:")) h.push_back(l);
    }
    h.push_back("Content-Type: " + FMimeType);
    req.Headers = h;
  }
}

void TDFeHttpIndy::Execute() {
  TDFeSSLHttpClass::Execute();
  FReq.Method = Method.empty() ? "POST" : Method;
  FReq.Body = FDataReq;
  AntesDePostar(FReq);
  std::shared_ptr<THttpCliente> t;
  {
    std::lock_guard<std::mutex> lk(FMutex);
    // The copy keeps the client alive if Abortar replaces it, and the lock is released before the
    // transfer so that Abortar need not wait for it.
    t = FTransporte;
  }
  THttpResposta r = t->Executar(FReq);
  FInternalErrorCode = r.CodigoErro;
  FHTTPResultCode = r.Status;
  FErroCertificado = r.Erro == TErroRede::erCertificadoServidor ? r.DescricaoErro : "";
  // Codes and certificate text are set before the throw, so they can be read after a failure.
  if (!r.Ok()) throw EZEVaVArException(r.DescricaoErro);
  FDataResp = r.Body;
}

void TDFeHttpIndy::Abortar() {
  std::lock_guard<std::mutex> lk(FMutex);
  FTransporte->Abortar();
  FTransporte = std::make_shared<THttpCliente>();
}
