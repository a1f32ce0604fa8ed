#pragma once
// The CT-e service calls. TCTeWebService adapts the SOAP call base (TDFeWebService) to the CT-e:
// address, namespace, action and version come from the CT-e service-address table through the
// component (the configured model, the section of the emission form, the environment and the
// layout), the SOAP header "cteCabecMsg" is sent in layouts 2.00 and 3.00 and none in 4.00, the
// company's certificate is presented, and the component reports the call's status while it runs
// and is back to idle afterwards, also after an error.
//
// TCTeStatusServico asks whether the CT-e services are in operation: Executar is true for cStat
// 107 and 113 (in operation with a scheduled stop), false (with the reply's text in Msg) for any
// other; transport and reply errors raise with the prefix "WebService Consulta Status serviço:".
//
// TCTeEnvioWebService posts a message the caller built, unchanged, to the caller's address with
// the caller's action; the reply's SOAP body goes to RetWS. It succeeds only on an answer: a SOAP
// fault, an HTTP error or a reply without a body raise with the sender's text and the cause (the
// base's transport checks the code and the fault, and the server's certificate and host on every
// call).
//
// TWebServices is the set of calls the component owns; the authorisation road (reception and
// receipt polling) is in ZUZaCTeWSEnvio.h, the number voiding and register query in
// ZUZaCTeWSInutilizacao.h.

#include <cstdint>
#include <memory>
#include <string>

#include "cte/component/ZUZaCTeConfiguracoes.h"
#include "cte/model/pcteConversaoCTe.h"
#include "dfe/core/ZEVaVArWebService.h"
#include "platform/DateTime.h"

namespace cte {

class TZUZaCTe;
class TCTeRecepcao;
class TCTeRetRecepcao;
class TCTeRecibo;
class TCTeInutilizacao;
class TCTeConsultaCadastro;
class TDistribuicaoDFe;
class TCTeConsulta;
class TCTeEnvEvento;

class TCTeWebService : public TDFeWebService {
 public:
  explicit TCTeWebService(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeWebService"; }
  void Clear() override;

  TStatusZUZaCTe Status() const { return FPStatus; }
  TLayOutCTe Layout() const { return FPLayout; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;

  TZUZaCTe& CTe() const { return *FPCTe; }
  TConfiguracoesCTe& ConfiguracoesCTe() const { return *FPConfiguracoesCTe; }
  bool Em400() const;

  TStatusZUZaCTe FPStatus = TStatusZUZaCTe::stCTeIdle;
  TLayOutCTe FPLayout = TLayOutCTe::LayCTeStatusServico;

 private:
  TZUZaCTe* FPCTe;
  TConfiguracoesCTe* FPConfiguracoesCTe;
};

class TCTeStatusServico : public TCTeWebService {
 public:
  explicit TCTeStatusServico(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeStatusServico"; }
  void Clear() override;

  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  int TMed = 0;
  TDateTime dhRetorno;
  std::string xObs;

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoErro(const std::exception& E) override;
};

class TCTeEnvioWebService : public TCTeWebService {
 public:
  explicit TCTeEnvioWebService(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeEnvioWebService"; }
  void Clear() override;

  std::string XMLEnvio;
  std::string URLEnvio;
  std::string SoapActionEnvio;
  const std::string& Versao() const { return FVersao; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  std::string GerarVersaoDadosSoap() override;
  bool TratarResposta() override;
  std::string TextoErro(const std::exception& E) override;

 private:
  std::string FVersao;
};

class TWebServices {
 public:
  explicit TWebServices(TZUZaCTe* AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TZUZaCTe& ZUZaCTe() const { return *FZUZaCTe; }
  TCTeStatusServico& StatusServico() const { return *FStatusServico; }
  TCTeEnvioWebService& EnvioWebService() const { return *FEnvioWebService; }
  // distribution, events and consultation
  TDistribuicaoDFe& DistribuicaoDFe() const { return *FDistribuicaoDFe; }
  TCTeConsulta& Consulta() const { return *FConsulta; }
  TCTeEnvEvento& EnvEvento() const { return *FEnvEvento; }

  // --- authorisation road, voiding and register ---
  TCTeRecepcao& Enviar() const { return *FEnviar; }
  TCTeRetRecepcao& Retorno() const { return *FRetorno; }
  TCTeRecibo& Recibo() const { return *FRecibo; }
  TCTeInutilizacao& Inutilizacao() const { return *FInutilizacao; }
  TCTeConsultaCadastro& ConsultaCadastro() const { return *FConsultaCadastro; }
  // Sends the loaded documents and, unless the answer was final, polls the receipt. A false
  // call raises its Msg; Enviar().FalhaEnvio() / Retorno().FalhaEnvio() tell a request that may
  // have reached SEFAZ from one that never left.
  bool Envia(int64_t ALote, bool ASincrono = false);
  bool Envia(const std::string& ALote, bool ASincrono = false);
  // The reception alone (a CT-e OS); a false call raises its Msg.
  bool EnviaOS(int64_t ALote);
  bool EnviaOS(const std::string& ALote);
  // Voids the range; raises for an invalid CNPJ, a justification that is missing or short, a
  // request with alerts and any answer but 102.
  void Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                 int Serie, int NumeroInicial, int NumeroFinal);

 private:
  TZUZaCTe* FZUZaCTe;
  std::unique_ptr<TCTeStatusServico> FStatusServico;
  std::unique_ptr<TCTeEnvioWebService> FEnvioWebService;
  std::unique_ptr<TCTeRecepcao> FEnviar;
  std::unique_ptr<TCTeRetRecepcao> FRetorno;
  std::unique_ptr<TCTeRecibo> FRecibo;
  std::unique_ptr<TCTeInutilizacao> FInutilizacao;
  std::unique_ptr<TCTeConsultaCadastro> FConsultaCadastro;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
  std::unique_ptr<TCTeConsulta> FConsulta;
  std::unique_ptr<TCTeEnvEvento> FEnvEvento;
};

}  // namespace cte
