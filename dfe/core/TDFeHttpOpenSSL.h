#pragma once
// TDFeHttpOpenSSL: the HTTP back end for the setting httpOpenSSL. It sends through our transport
// and presents the client certificate from the crypto back end's PFX bytes and the facade's
// password (held in memory only). The server is verified against the trusted roots and its host
// name; the protocol is the facade's SSLType, which must be TLS 1.2 or newer: an older choice
// fails before any traffic with "<library version>, não suporta <SSLType>".
//
// A transfer failure raises EZEVaVArException with the composed "Erro Interno" lines; a reply
// with any status returns normally and `Enviar` judges it.

#include <memory>
#include <mutex>

#include "dfe/core/TDFeSSLHttpClass.h"

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpOpenSSL(TDFeSSL* ADFeSSL);
  std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const override;
  std::string NomeClasse() const override { return "TDFeHttpOpenSSL"; }

  void PrepararConexao() override;
  std::string GetLastErrorDesc() const override;
  void Execute() override;
  void Abortar() override;

  // The request as it will be sent (after PrepararConexao); for the tests of the settings.
  const THttpRequisicao& Requisicao() const { return FReq; }

 private:
  THttpRequisicao FReq;
  std::string LastErrorMsg;
  std::string FDescricaoSocket;
  std::shared_ptr<THttpCliente> FCliente;
  std::mutex FMutex;
};
