#pragma once
// The NF-e service calls. TNFeWebService adapts the SOAP call base (TDFeWebService) to the NF-e:
// address, namespace, action and version come from the service address table through the NF-e
// component, the SOAP header is dropped at layout 4.00, the component reports the call's status
// while it runs and is back to idle afterwards, also after an error. Every NF-e service derives
// from it: it sets Status, Layout, ArqEnv and ArqResp in its Clear, names its WSDL service and
// action in DefinirServicoEAction, builds its message in DefinirDadosMsg and reads the reply in
// TratarResposta (locating it with LocalizarRetorno).
//
// TNFeStatusServico asks the state's status service whether the NF-e services are in operation:
// Executar is true for cStat 107, false (with the reply's text in Msg) for any other status;
// transport and reply errors raise with the prefix "WebService Consulta Status serviço:".
//
// TWebServices is the container the component owns, one object per service.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArWebService.h"
#include "nfe/component/ZUZaNFeConfiguracoes.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "platform/DateTime.h"

class TZUZaNFe;
class TNFeRecepcao;
class TNFeRetRecepcao;
class TNFeRecibo;
class TNFeConsulta;
class TNFeInutilizacao;
class TNFeEnvEvento;
class TDistribuicaoDFe;
class TNFeConsultaCadastro;
class TAdministrarCSCNFCe;
class TNFeEnvioWebService;

class TNFeWebService : public TDFeWebService {
 public:
  explicit TNFeWebService(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeWebService"; }
  void Clear() override;

  TStatusZUZaNFe Status() const { return FPStatus; }
  TLayOut Layout() const { return FPLayout; }
  // The model of an access key: its digits 21-22 when they are 55 or 65, else the configured one.
  TpcnModeloDF ModeloDFDaChave(const std::string& AChave) const;

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void TransmitirEnvelope() override;
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;
  // RetWS := the first non-empty content of the named result elements, in order.
  void LocalizarRetorno(const std::vector<std::string>& Elementos);
  // Service and action of the table, or AServico / AServico + ASufixo at 4.00 when the address
  // table gave none; older layouts always take AServicoAntigo (+ ASufixoAntigo).
  void DefinirServicoEActionNFe(const std::string& AServico4, const std::string& ASufixo4,
                                const std::string& AServicoAntigo,
                                const std::string& ASufixoAntigo);

  TZUZaNFe& NFe() const { return *FPNFe; }
  TConfiguracoesNFe& ConfiguracoesNFe() const { return *FPConfiguracoesNFe; }

  TStatusZUZaNFe FPStatus = TStatusZUZaNFe::stIdle;
  TLayOut FPLayout = TLayOut::LayNfeStatusServico;

 private:
  TZUZaNFe* FPNFe;
  TConfiguracoesNFe* FPConfiguracoesNFe;
  TSSLType FOldSSLType = TSSLType::LT_TLSv1_2;
  std::string FOldHeaderElement;
};

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeStatusServico"; }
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

  // Host of the virtual authority's server whose receipt times may come an hour off.
  std::string HostSVRS = "svrs.rs.gov.br";
  // The clock the receipt-time correction compares with: the configured state's wall clock, as
  // SEFAZ writes its times, whatever zone the machine runs in (tests set it).
  std::function<TDateTime()> Agora;

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;
};

class TWebServices {
 public:
  explicit TWebServices(TZUZaNFe* AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TZUZaNFe& ZUZaNFe() const { return *FZUZaNFe; }
  TNFeStatusServico& StatusServico() const { return *FStatusServico; }
  // Events and number voiding (ZUZaNFeWSEventos.h).
  TNFeInutilizacao& Inutilizacao() const { return *FInutilizacao; }
  TNFeEnvEvento& EnvEvento() const { return *FEnvEvento; }
  TDistribuicaoDFe& DistribuicaoDFe() const { return *FDistribuicaoDFe; }
  TNFeConsultaCadastro& ConsultaCadastro() const { return *FConsultaCadastro; }
  TAdministrarCSCNFCe& AdministrarCSCNFCe() const { return *FAdministrarCSCNFCe; }
  TNFeEnvioWebService& EnvioWebService() const { return *FEnvioWebService; }
  // Voids the range: the CNPJ's digits (a CNPJ or CPF), the justification through its checking
  // setter; a rejection raises with the reply's reason.
  void Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                 int Serie, int NumeroInicial, int NumeroFinal);

  // --- authorisation road (ZUZaNFeWSAutorizacao.h) ---
  TNFeRecepcao& Enviar() const { return *FEnviar; }
  TNFeRetRecepcao& Retorno() const { return *FRetorno; }
  TNFeRecibo& Recibo() const { return *FRecibo; }
  TNFeConsulta& Consulta() const { return *FConsulta; }
  // Sends the batch and, unless the reply was synchronous, polls its receipt. A false call
  // raises its Msg; Enviar().FalhaEnvio() / Retorno().FalhaEnvio() tell a request that may have
  // reached SEFAZ from one that never left.
  bool Envia(int64_t ALote, bool ASincrono = false, bool AZipado = false);
  bool Envia(const std::string& ALote, bool ASincrono = false, bool AZipado = false);

 private:
  TZUZaNFe* FZUZaNFe;
  std::unique_ptr<TNFeStatusServico> FStatusServico;
  std::unique_ptr<TNFeRecepcao> FEnviar;
  std::unique_ptr<TNFeRetRecepcao> FRetorno;
  std::unique_ptr<TNFeRecibo> FRecibo;
  std::unique_ptr<TNFeConsulta> FConsulta;
  std::unique_ptr<TNFeInutilizacao> FInutilizacao;
  std::unique_ptr<TNFeEnvEvento> FEnvEvento;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
  std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
  std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
  std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
};
