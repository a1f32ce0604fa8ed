/*
 * Sends one request through a THttpCliente that lives as long as the object, so TLS sessions can
 * be resumed. PrepararConexao fills the whole of FReq, body, method and URL included, so these
 * must be set before it runs; Execute only sends it and stores codes, reply and headers. Failures
 * are thrown, with their text kept for GetLastErrorDesc.
 */
#include "dfe/core/TDFeHttpOpenSSL.h"

#include <openssl/crypto.h>

#include <cstdio>

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL* ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FCliente(std::make_shared<THttpCliente>()) {
  // A component calls the same authority many times in a row (batch, receipt polling): the TLS
  // session of the previous call is resumed while the certificate stays the same.
  FCliente->SetReutilizarSessaoTLS(true);
}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::CriarNovo() const {
  return std::make_unique<TDFeHttpOpenSSL>(FpDFeSSL);
}

void TDFeHttpOpenSSL::PrepararConexao() {
  TDFeSSLHttpClass::PrepararConexao();
  FReq = THttpRequisicao();
  LastErrorMsg.clear();
  // Cleared with LastErrorMsg, so GetLastErrorDesc does not report the previous call's failure.
  FDescricaoSocket.clear();
  if (FpDFeSSL) {
    FReq.ProxyHost = FpDFeSSL->ProxyHost();
    FReq.ProxyPort = FpDFeSSL->ProxyPort();
    FReq.ProxyUser = FpDFeSSL->ProxyUser();
    FReq.ProxyPass = FpDFeSSL->ProxyPass();
  }
  if (!MimeType.empty()) FReq.Headers.push_back("Content-Type: " + MimeType);
  FReq.UserAgent = "Synapse OpenSSL ZUZa/1.0";
  if (!SoapAction.empty()) FReq.Headers.push_back("SOAPAction: \"" + SoapAction + "\"");
  for (const auto& l : FHeaderReq.Linhas) FReq.Headers.push_back(l);
  try {
    FReq.Certificado = CertificadoCliente(true);
  } catch (...) {
    FInternalErrorCode = kCertificadoClienteInutil;  // refused before any connection
    throw;
  }

  TSSLType tipo = FpDFeSSL ? FpDFeSSL->SSLType() : TSSLType::LT_TLSv1_2;
  switch (tipo) {
    case TSSLType::LT_SSLv2:
    case TSSLType::LT_SSLv3:
    case TSSLType::LT_TLSv1:
    case TSSLType::LT_TLSv1_1: {
      // Protocols below TLS 1.2 are not offered: refused before any traffic.
      char buf[256];
      snprintf(buf, sizeof buf, "%s, não suporta %s", OpenSSL_version(OPENSSL_VERSION),
               TSSLTypeToStr(tipo).c_str());
      // Stored before the throw; with FDescricaoSocket empty, GetLastErrorDesc returns this text.
      LastErrorMsg = buf;
      throw EZEVaVArException(LastErrorMsg);
    }
    default:
      break;
  }
  FReq.SSLType = tipo;
  FReq.CAFile = ArquivoCA();
  FReq.TimeOut = FpDFeSSL ? FpDFeSSL->TimeOut() : 0;
  if (FpDFeSSL) FReq.LimiteResposta = FpDFeSSL->LimiteResposta();
  // Without a facade the request is not marked as repeatable.
  FReq.Repetivel = FpDFeSSL && FpDFeSSL->EnvioRepetivel();
  FReq.Body = FDataReq;
  FReq.Method = Method;
  FReq.URL = URL;
}

void TDFeHttpOpenSSL::Execute() {
  TDFeSSLHttpClass::Execute();
  std::shared_ptr<THttpCliente> cliente;
  {
    std::lock_guard<std::mutex> lk(FMutex);
    // Copied under the lock and used outside it, so Abortar can reach the client while Executar is
    // running.
    cliente = FCliente;
  }
  THttpResposta r = cliente->Executar(FReq);
  FHTTPResultCode = r.Status;
  FInternalErrorCode = r.CodigoErro;
  FDescricaoSocket = r.DescricaoErro;
  if (!r.Ok()) {
    char buf[64];
    snprintf(buf, sizeof buf, "Erro Interno: %d\r\nErro HTTP: %d\r\n", FInternalErrorCode,
             FHTTPResultCode);
    // FDescricaoSocket was set just above, so GetLastErrorDesc adds the transport's own text, or
    // the earlier LastErrorMsg if that is empty.
    LastErrorMsg = std::string(buf) + "URL: " + URL + "\r\n" + GetLastErrorDesc();
    throw EZEVaVArException(LastErrorMsg);
  }
  FDataResp = r.Body;
  FHeaderResp.Linhas = r.Headers;
}

std::string TDFeHttpOpenSSL::GetLastErrorDesc() const {
  // The transport's description comes first; LastErrorMsg serves when there is none, as when a
  // protocol was refused before sending.
  return FDescricaoSocket.empty() ? LastErrorMsg : FDescricaoSocket;
}

void TDFeHttpOpenSSL::Abortar() {
  std::lock_guard<std::mutex> lk(FMutex);
  // The same client stays in use after an abort, and with it the session reuse set in the
  // constructor.
  FCliente->Abortar();
}
