/*
 * Carries one request from the base class's buffers and the facade's settings into an owned
 * request engine, runs it and copies the outcome back. Enviar in the base drives it: HTTPMethod
 * calls Execute here, and that fills the engine through PrepararConexao before sending. Status and
 * internal code come back on success and on failure alike.
 */
#include "dfe/core/TDFeHttpWinHttp.h"

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL* ADFeSSL, TSSLHttpLib ALib)
    : TDFeSSLHttpClass(ADFeSSL), FLib(ALib) {
  if (ALib == TSSLHttpLib::httpWinINet) {
    FReqResp = std::make_unique<TZUZaWinINetReqResp>();
  } else {
    FReqResp = std::make_unique<TZUZaWinHTTPReqResp>();
  }
}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::CriarNovo() const {
  return std::make_unique<TDFeHttpWinHttp>(FpDFeSSL, FLib);
}

void TDFeHttpWinHttp::PrepararConexao() {
  TDFeSSLHttpClass::PrepararConexao();
  TZUZaWinReqResp& e = *FReqResp;
  e.Clear();
  if (FpDFeSSL) {
    e.ProxyHost = FpDFeSSL->ProxyHost();
    e.ProxyPort = FpDFeSSL->ProxyPort();
    e.ProxyUser = FpDFeSSL->ProxyUser();
    e.ProxyPass = FpDFeSSL->ProxyPass();
    e.SSLType = FpDFeSSL->SSLType();
    e.TimeOut = FpDFeSSL->TimeOut();
    e.LimiteResposta = FpDFeSSL->LimiteResposta();
  }
  e.SetURL(URL);
  e.SetMethod(Method);
  e.MimeType = MimeType;
  e.SOAPAction = SoapAction;
  for (const auto& l : FHeaderReq.Linhas) e.HeaderReq.AddLinha(l);
  try {
    // False skips the PFX branch, so the certificate comes from the crypto back end's context.
    e.CertContext = CertificadoCliente(false);
  } catch (...) {
    FInternalErrorCode = 12186;  // the certificate's key could not be had: nothing left
    throw;
  }
  if (!FDataReq.empty()) e.Data = FDataReq;
}

void TDFeHttpWinHttp::Execute() {
  // Stays outside the try: a failed preparation must keep its 12186, which the catch below would
  // overwrite with the engine's code.
  TDFeSSLHttpClass::Execute();
  try {
    FReqResp->Execute(FDataResp);
  } catch (...) {
    FHTTPResultCode = FReqResp->HttpResultCode();
    FInternalErrorCode = FReqResp->InternalErrorCode();
    throw;
  }
  FHTTPResultCode = FReqResp->HttpResultCode();
  FInternalErrorCode = FReqResp->InternalErrorCode();
  FHeaderResp.Linhas = FReqResp->HeaderResp.Linhas;
}

std::string TDFeHttpWinHttp::GetLastErrorDesc() const {
  // The text is looked up by the stored code, so FInternalErrorCode must be set before this is
  // called.
  return FReqResp->GetWinInetError(FInternalErrorCode);
}

void TDFeHttpWinHttp::Abortar() { FReqResp->Abortar(); }
