#pragma once
// TNFeEnvioWebService: sends a message the caller built (XMLEnvio) to the URL and SOAP action
// the caller gives, through the common call (certificate, envelope, log), and hands back the
// SOAP body of the reply in RetWS without reading it. Executar is true when a reply body came;
// a failed send, or a reply without a body, raises with the prefix "WebService: <action>". It
// has no status and no file prefixes of its own, so no request or reply file is saved.

#include <string>

#include "nfe/component/ZUZaNFeWebServices.h"

class TNFeEnvioWebService : public TNFeWebService {
 public:
  explicit TNFeEnvioWebService(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeEnvioWebService"; }
  void Clear() override;

  std::string XMLEnvio;
  std::string URLEnvio;
  std::string SoapActionEnvio;
  const std::string& Versao() const { return FVersao; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  std::string GerarVersaoDadosSoap() override;
  bool TratarResposta() override;
  std::string TextoErro(const std::exception& E) override;

 private:
  std::string FVersao;
};
