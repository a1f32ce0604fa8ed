#pragma once
// TDFeHttpWinHttp: the HTTP back end for the settings httpWinINet and httpWinHttp. It owns one
// request engine (TZUZaWinINetReqResp or TZUZaWinHTTPReqResp, chosen by the library it was made
// for) and feeds it, at each request, the facade's proxy, TLS choice, time-out and certificate
// (its certificate context) and the request of the back end. Failures of the engine reach
// `Enviar` (and so the caller) as the composed "Erro Interno" text, whose fourth line is the
// engine's error text.

#include <memory>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/TZUZaWinReqResp.h"

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
 public:
  TDFeHttpWinHttp(TDFeSSL* ADFeSSL, TSSLHttpLib ALib);
  std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const override;
  std::string NomeClasse() const override { return "TDFeHttpWinHttp"; }

  void PrepararConexao() override;
  std::string GetLastErrorDesc() const override;
  void Execute() override;
  void Abortar() override;

  TZUZaWinReqResp& ReqResp() { return *FReqResp; }

 private:
  TSSLHttpLib FLib;
  std::unique_ptr<TZUZaWinReqResp> FReqResp;
};
