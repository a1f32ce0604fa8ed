#pragma once
// TRAZeROVaZProvider: the base of every NFS-e provider. It owns the five configuration objects
// with their common defaults and the municipality's addresses from the services table, runs the
// service flow of every service (build, sign, validate, send, analyse the reply; the component's
// status kept up to date) over per-service hooks, signs and validates requests, converts the
// note's enumerations to the ABRASF codes, and offers the helpers providers build requests with.
//
// A provider is made by CriarProvider<T>(component): construction, then DefinirConfiguracao of
// the most derived class, so its defaults and the table's values are in place before use.
//
// Errors are data: what a hook finds, signing ("X801") and validation ("X800", "X001") problems
// and every failure of the send or of the client ("X999" "Erro de Conexão: ...") become items of
// the reply's Erros, and the flow stops at the first step after which Erros is not empty. What
// raises reaches the caller: a missing schema file, a hook's own exception, a reply analysis
// that raises outside the guarded send. A failure is never Sucesso.
//
// The hooks a provider does not override report "X001" "Serviço não implementado pelo
// Provedor." (MontarPedido) or do nothing (MontarMensagem, AnalisarRetorno), so a provider
// writes only the services it serves. Values from outside that a hook puts into a request go
// through EscaparXml (or the DOM writer).

#include <functional>
#include <memory>
#include <string>

#include "nfse/core/IRAZeROVaZProvider.h"
#include "nfse/core/TConfigGeral.h"
#include "nfse/core/TNFSeRClass.h"
#include "nfse/core/TNFSeWClass.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TRAZeROVaZWebservice.h"
#include "platform/NomeArquivo.h"

class TRAZeROVaZ;
namespace nfse {
class TNotaFiscal;
}
using nfse::TNotaFiscal;

// The core's own error codes and texts.
namespace nfse_erros {
inline constexpr const char* X001 = "Serviço não implementado pelo Provedor.";
inline constexpr const char* X002 = "Nenhum RPS adicionado ao componente.";
inline constexpr const char* X004 = "Nenhum Evento adicionado ao componente";
inline constexpr const char* X101 = "Número do Protocolo não informado.";
inline constexpr const char* X102 = "Número do RPS não informado.";
inline constexpr const char* X107 = "Pedido de Cancelamento não informado.";
inline constexpr const char* X108 = "Número da NFSe não informado.";
inline constexpr const char* X109 = "Código de Cancelamento não informado.";
inline constexpr const char* X110 = "Motivo do Cancelamento não informado.";
inline constexpr const char* X112 = "Série da NFSe não informada.";
inline constexpr const char* X117 = "Código de Verificação/Validação não informado.";
inline constexpr const char* X118 = "Chave da NFSe não informada.";
inline constexpr const char* X126 = "Chave da DPS não informada.";
inline constexpr const char* X201 = "WebService retornou um XML vazio.";
inline constexpr const char* X202 = "Lista de NFSe não encontrada! (ListaNfse)";
inline constexpr const char* X203 = "Não foi retornado nenhuma NFSe.";
inline constexpr const char* X204 = "Confirmação do Cancelamento não encontrada.";
inline constexpr const char* X205 = "Retorno da Substituição não encontrado.";
inline constexpr const char* X206 = "Nfse Substituida não encontrada.";
inline constexpr const char* X207 = "Nfse Substituidora não encontrada.";
inline constexpr const char* X209 = "Retorno do Cancelamento não encontrado.";
inline constexpr const char* X210 = "Nfse do Cancelamento não encontrada.";
inline constexpr const char* X211 = "Não foi retornado nenhum Evento.";
inline constexpr const char* X212 = "Não foi retornado o número do Protocolo do lote.";
// "Conjunto de RPS transmitidos (máximo de N RPS) excedido. Quantidade atual: Q" (DPS for the
// national standard).
std::string X003(int MaxRps, int Quantidade, const std::string& Documento = "RPS");
}  // namespace nfse_erros

class TRAZeROVaZProvider : public IRAZeROVaZProvider,
                           public std::enable_shared_from_this<TRAZeROVaZProvider> {
 public:
  // Raises EZEVaVArException "Componente RAZeROVaZ não informado" without a component.
  explicit TRAZeROVaZProvider(TRAZeROVaZ* AOwner);
  ~TRAZeROVaZProvider() override;
  TRAZeROVaZProvider(const TRAZeROVaZProvider&) = delete;
  TRAZeROVaZProvider& operator=(const TRAZeROVaZProvider&) = delete;

  // --- IRAZeROVaZProvider ---
  bool GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) override;
  bool LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& ATipo, std::string& aXmlTratado,
              std::string& aAlerts) override;
  void GeraLote() override;
  void Emite() override;
  void ConsultaSituacao() override;
  void ConsultaLoteRps() override;
  void ConsultaNFSeporRps() override;
  void ConsultaNFSe() override;
  void CancelaNFSe() override;
  void SubstituiNFSe() override;
  void GerarToken() override;
  void EnviarEvento() override;
  void ConsultarEvento() override;
  void ConsultarDFe() override;
  void ConsultarParam() override;
  TConfigGeral& ConfigGeral() override { return FConfigGeral; }
  TConfigWebServices& ConfigWebServices() override { return FConfigWebServices; }
  TConfigMsgDados& ConfigMsgDados() override { return FConfigMsgDados; }
  TConfigAssinar& ConfigAssinar() override { return FConfigAssinar; }
  TConfigSchemas& ConfigSchemas() override { return FConfigSchemas; }
  std::string GetSchemaPath() override;

  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;
  std::string SimNaoDescricao(TnfseSimNao t) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) override;
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
  std::string TipoPessoaToStr(TTipoPessoa t) override;
  TTipoPessoa StrToTipoPessoa(bool& ok, const std::string& s) override;
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) override;
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const std::string& s) override;
  std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) override;
  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, const std::string& s) override;
  std::string SituacaoTribToStr(TSituacaoTrib t) override;
  TSituacaoTrib StrToSituacaoTrib(bool& ok, const std::string& s) override;
  std::string TributacaoToStr(TTributacao t) override;
  TTributacao StrToTributacao(bool& ok, const std::string& s) override;
  std::string TributacaoDescricao(TTributacao t) override;
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) override;

  // Sets the common defaults, then the municipality's addresses (LerUrlsMunicipio). A family's
  // or provider's override calls the inherited one first.
  virtual void DefinirConfiguracao();
  virtual void LerUrlsMunicipio();

  // --- the replies of the services (the component's) ---
  TNFSeEmiteResponse& GerarResponse();
  TNFSeEmiteResponse& EmiteResponse();
  TNFSeConsultaSituacaoResponse& ConsultaSituacaoResponse();
  TNFSeConsultaLoteRpsResponse& ConsultaLoteRpsResponse();
  TNFSeConsultaNFSeporRpsResponse& ConsultaNFSeporRpsResponse();
  TNFSeConsultaNFSeResponse& ConsultaNFSeResponse();
  TNFSeCancelaNFSeResponse& CancelaNFSeResponse();
  TNFSeSubstituiNFSeResponse& SubstituiNFSeResponse();
  TNFSeGerarTokenResponse& GerarTokenResponse();
  TNFSeEnviarEventoResponse& EnviarEventoResponse();
  TNFSeConsultarEventoResponse& ConsultarEventoResponse();
  TNFSeConsultarDFeResponse& ConsultarDFeResponse();
  TNFSeConsultarParamResponse& ConsultarParamResponse();

  TRAZeROVaZ& RAVeZAZa() const { return *FAOwner; }
  const std::string& DefaultNameSpaceURI() const { return FDefaultNameSpaceURI; }

  // --- helpers of the providers ---
  // The address of the method's service in the current environment (empty for tmGerarLote and
  // tmTodos).
  std::string ObterUrlServico(TMetodo AMetodo);
  // <prefix>Cnpj> with the 14 digits, or <prefix>Cpf> with any other count; empty without digits.
  std::string MontarTagCpfCnpj(const std::string& ACpfCnpj, const std::string& APrefixo);
  // <prefix>InscricaoMunicipal> with the registration escaped; empty when it is empty.
  std::string MontarTagInscricaoMunicipal(const std::string& AInscMun, const std::string& APrefixo);
  // The ABRASF header element (namespace: the argument, else XmlRps.xmlns).
  std::string MontarDadosCabecalho(const std::string& ANameSpace);
  void DefinirSchemaUnico(const std::string& ASchema);
  void DefinirNameSpaceUnico(const std::string& ANameSpace);
  // Everything up to the first ">" becomes "<" + PrefixoTS + ":Rps>".
  virtual std::string AjustarTagRps(const std::string& AXml);
  // ' Id="Lote_<number>"' (escaped), empty without Identificador.
  virtual std::string AtributoIdLote(const std::string& ANumLote);
  // ' Id="Canc_<a><b><c>"' (escaped), empty without Identificador.
  virtual std::string AtributoIdCancelamento(const std::string& ACNPJ, const std::string& AIM,
                                             const std::string& ANumero);
  // Puts a server's NFS-e into the component: into ANota, or a new note of the list. What the
  // reader could not convert becomes alerts of the reply R, so the caller sees them. A note that
  // was not asked for is not taken: one whose RPS (as the reader loads it) is not the RPS a
  // query by RPS asked for, or whose number (or access key) is not the one a query by number or
  // key asked for. R gets "X203" with what came back, and the note returned is a scratch one
  // outside the list, which GravarXmlNfse never saves.
  TNotaFiscal& CarregarXmlNfse(TNFSeWebserviceResponse& R, TNotaFiscal* ANota,
                               const std::string& AXml);
  // A note's RPS for a request: written with the secrets the layout asks for, shaped by AAjustar
  // and signed under ADocElemento when AAssinar; the note keeps (and GravarXmlRps saves) it with
  // the secrets masked, and the text returned is the one only the request carries.
  std::string RpsParaEnvio(TNotaFiscal& ANota, bool AAssinar, const std::string& ADocElemento,
                           const std::function<std::string(std::string)>& AAjustar = {});
  // The copies of a note's RPS and NFS-e, of the national DANFSe and of an event, in the
  // configured folders, through the component's GravarCopia (secrets masked). Their names come
  // from the note's number and series (GetNumID) or an identifier a reply gave: one that cannot
  // name a file (NomeArquivoSeguro) is reported in the running service's Alertas as "X214"
  // "Nome de arquivo inválido: ..." and nothing is written (GravarXmlNfse leaves NomeArq empty).
  void GravarXmlRps(TNotaFiscal& ANota);
  void GravarXmlNfse(TNotaFiscal& ANota);
  void GravarPdfNfse(const std::string& ANome, const std::string& ABytes);
  void GravarXmlEvento(const std::string& ANome, const std::string& ABytes);

  std::string PrefixoTS;

  // One public operation of a web-service client (header text, message) -> result.
  using TOperacaoCliente = std::string (TRAZeROVaZWebservice::*)(const std::string&,
                                                                 const std::string&);

 protected:
  virtual std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) = 0;
  virtual std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) = 0;
  virtual std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) = 0;

  // Schema validation of the reply's request.
  virtual void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo);
  void DefinirNameSpaceValidacao(TMetodo aMetodo);

  // Signing: ArquivoEnvio signed under the document element, the Id element referenced.
  // Failures become "X801" "Erro ao Assinar: ...".
  void AssinarDocumento(TNFSeWebserviceResponse& Response, const std::string& docElemento,
                        const std::string& infElemento);

  // --- the hooks of each service ---
#define NFSE_GANCHOS(Servico, TResposta)                                             \
  virtual void MontarPedido##Servico(TResposta& Response);                           \
  virtual void MontarMensagem##Servico(TResposta& Response, TNFSeParamsResponse& P); \
  virtual void AssinarPedido##Servico(TResposta& Response);                          \
  virtual void AnalisarRetorno##Servico(TResposta& Response);
  NFSE_GANCHOS(Emite, TNFSeEmiteResponse)
  NFSE_GANCHOS(ConsultaSituacao, TNFSeConsultaSituacaoResponse)
  NFSE_GANCHOS(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
  NFSE_GANCHOS(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
  NFSE_GANCHOS(ConsultaNFSe, TNFSeConsultaNFSeResponse)
  NFSE_GANCHOS(CancelaNFSe, TNFSeCancelaNFSeResponse)
  NFSE_GANCHOS(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
  NFSE_GANCHOS(GerarToken, TNFSeGerarTokenResponse)
  NFSE_GANCHOS(EnviarEvento, TNFSeEnviarEventoResponse)
  NFSE_GANCHOS(ConsultarEvento, TNFSeConsultarEventoResponse)
  NFSE_GANCHOS(ConsultarDFe, TNFSeConsultarDFeResponse)
  NFSE_GANCHOS(ConsultarParam, TNFSeConsultarParamResponse)
#undef NFSE_GANCHOS

 private:
  // The common template: status, build, sign, validate, guarded send, reply. Escolher, when
  // given, runs right after the build and may change the method and the client operation (the
  // note query takes both from what its build hook decided).
  template <class TResposta>
  void ExecutarServico(TResposta& R, TStatusRAVeZAZa Status, TMetodo Metodo,
                       void (TRAZeROVaZProvider::*Montar)(TResposta&),
                       void (TRAZeROVaZProvider::*Assinar)(TResposta&),
                       void (TRAZeROVaZProvider::*Analisar)(TResposta&), TOperacaoCliente Chamar,
                       const std::function<void(TRAZeROVaZWebservice&)>& Preparar,
                       const std::function<void(TMetodo&, TOperacaoCliente&)>& Escolher = {});
  // The guarded send; it records in R how far the request went (Envio, CodigoHttp).
  bool Enviar(TNFSeWebserviceResponse& R, TMetodo Metodo, TOperacaoCliente Chamar,
              const std::function<void(TRAZeROVaZWebservice&)>& Preparar);
  void ResolverModoEnvio(TNFSeEmiteResponse& R);
  static TMetodo MetodoDoModo(TmodoEnvio AModo);
  std::string PastaEmitente(bool Eventos);
  void NomeRecusado(const ENomeArquivoInvalido& E);

  TConfigGeral FConfigGeral;
  TConfigWebServices FConfigWebServices;
  TConfigMsgDados FConfigMsgDados;
  TConfigAssinar FConfigAssinar;
  TConfigSchemas FConfigSchemas;
  std::string FDefaultNameSpaceURI;
  TRAZeROVaZ* FAOwner;
  // The reply of the service running, which a refused file name is reported in.
  TNFSeWebserviceResponse* FRespostaAtual = nullptr;
  // What the running service asked for, which the notes of its reply must be (CarregarXmlNfse).
  struct TPedidoNota {
    enum class TTipo { Nenhum, Rps, Numero } Tipo = TTipo::Nenhum;
    std::string Valor;  // the RPS or the number (or key) asked for
  };
  TPedidoNota FPedido;
  class TPedidoEmCurso;
  // Why the note read was not asked for (empty when it was).
  std::string NotaNaoPedida(const TNotaFiscal& ALida) const;
  // The last note of a reply that was not taken.
  std::unique_ptr<TNotaFiscal> FNotaRecusada;
};

// Makes a provider of class T for the component and runs its DefinirConfiguracao (the factory
// the provider registers with the provider manager).
template <class T>
std::shared_ptr<IRAZeROVaZProvider> CriarProvider(TRAZeROVaZ& AOwner) {
  auto p = std::make_shared<T>(&AOwner);
  p->DefinirConfiguracao();
  return p;
}

// The text with "&", "<", ">", '"' and "'" as entities: a value from outside can never become
// markup of a request.
std::string EscaparXml(const std::string& ATexto);
