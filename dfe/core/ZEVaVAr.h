#pragma once
// TZEVaVAr: the base of every fiscal-document component (NF-e, CT-e, NFS-e). It owns the
// component's settings (TConfiguracoes), its certificate, signing and transport facade (TDFeSSL),
// the cached list of schema files and the in-memory service address table, and offers saving an
// XML text to a file, logging through one event, turning errors into EZEVaVArException, choosing
// the schema file of a service version, looking service addresses up, and sending a document by
// e-mail through a linked mail component.
//
// Errors: GerarException always ends the operation. It logs "ERRO: " + text through OnGerarLog
// and then raises EZEVaVArException; when the handler marked the line as treated the exception
// says so (Tratado()), so callers that answer with a Boolean (Gravar) return false — nothing
// carries on as if it had succeeded.
//
// The settings are created on first access through the virtual CriarConfiguracoes, so a derived
// component gets its own settings root; do not reach Configuracoes() from inside a constructor.
// The linked MAIL and Integrador objects are not owned; clear a link before freeing its object.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArConfiguracoes.h"
#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "platform/IniFile.h"

class TVUDiDezu;
class TZUZaIntegrador;

// Log event: the handler may set Tratado (starts false).
using TZUZaGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
// Replaces the HTTPS send.
using TZEVaVArOnTransmit =
    std::function<void(const std::string& Dados, const std::string& URL,
                       const std::string& SoapAction, const std::string& MimeType,
                       std::string& Resposta, int& HTTPResultCode, int& InternalErrorCode)>;
// Asked after a failed send.
using TZEVaVArOnTransmitError = std::function<void(
    int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
    const std::string& SoapAction, bool& Retentar, bool& Tratado)>;
using TNotifyEvent = std::function<void(void* Sender)>;

class TZEVaVAr {
 public:
  TZEVaVAr();
  virtual ~TZEVaVAr();
  TZEVaVAr(const TZEVaVAr&) = delete;
  TZEVaVAr& operator=(const TZEVaVAr&) = delete;

  // --- links and events ---
  TVUDiDezu* MAIL() const { return FMAIL; }
  void SetMAIL(TVUDiDezu* AValue) { FMAIL = AValue; }
  TZUZaIntegrador* Integrador() const { return FIntegrador; }
  void SetIntegrador(TZUZaIntegrador* AValue) { FIntegrador = AValue; }
  TZEVaVArOnTransmit OnTransmit;
  TZEVaVArOnTransmitError OnTransmitError;
  TNotifyEvent OnStatusChange;
  TZUZaGravarLog OnGerarLog;

  // Kept by the facade: the handler called before every signature.
  const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const;
  void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar AValue);

  TDFeSSL& SSL() const { return *FSSL; }
  TConfiguracoes& Configuracoes() const;

  // --- files, log, errors ---
  // Saves the text as the whole content of the file (folder: that of NomeArquivo, else aPath,
  // else Arquivos.PathSalvar; created when missing). False only when the error was treated.
  bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML,
              const std::string& aPath = "", bool ConteudoEhUTF8 = true);
  // The bytes Gravar writes for the text (UTF-8, with its declaration).
  static std::string BytesXml(const std::string& ConteudoXML, bool ConteudoEhUTF8 = true);
  // What Gravar writes for a UTF-8 text at that full path, without the component's log and
  // events: for a thread of its own. Raises what the writing raises.
  static void GravarXmlInteiro(const std::string& Caminho, const std::string& ConteudoXML);
  // Writes the bytes as the whole file (written beside and renamed; its folder created when
  // missing); failures as Gravar's.
  bool GravarArquivo(const std::string& Caminho, const std::string& Bytes);
  void FazerLog(const std::string& Msg, bool& Tratado);
  [[noreturn]] void GerarException(const std::string& Msg);
  [[noreturn]] void GerarException(const std::string& Msg, const std::exception& E);

  // --- e-mail through the linked mail component ---
  virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem = nullptr,
                           const std::vector<std::string>* sCC = nullptr,
                           const std::vector<std::string>* Anexos = nullptr,
                           const std::string* StreamNFe = nullptr, const std::string& NomeArq = "",
                           const std::vector<std::string>* sReplyTo = nullptr,
                           const std::vector<std::string>* sBCC = nullptr);

  // --- document kind ---
  virtual std::string GetNomeModeloDFe() const { return ""; }
  virtual std::string GetNameSpaceURI() const { return ""; }

  // --- schemas and versions ---
  virtual std::string SchemaDoServico(const std::string& /*NomeServico*/) const { return ""; }
  virtual std::string VersaoDoNomeSchema(const std::string& NomeSchema) const;
  virtual std::string VersaoParaTexto(double Versao) const;        // "4.00"; empty for 0 or less
  virtual double TextoParaVersao(const std::string& Texto) const;  // "." or ","; 0 if not a number
  // Full path of the schema file for NomeSchema and the requested Versao; the version becomes the
  // one of the file chosen (0 when none). Raises when the schema folder holds no XSD file.
  virtual std::string CaminhoArquivoSchema(const std::string& NomeSchema, double& Versao);

  // --- service address table ---
  // The section ModeloDFe_UF_P|H, following "Usar" redirects; a key for the requested version,
  // else the highest one below it, else the bare service key. Raises EZEVaVArException for an
  // empty model or state, a missing section, a section with neither address nor redirect, and a
  // redirect loop (detected, never followed); the texts name WebServices.ResourceName.
  virtual void CarregarParamsServicos(bool ApenasSeNaoCarregado = true);
  std::string LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico,
                                      double& Versao);
  void LerDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                   std::string& Servico);
  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                          TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                          double& Versao, std::string& URL, std::string& Servico,
                          std::string& SoapAction);
  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                          TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                          double& Versao, std::string& URL);
  virtual double LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                   TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                   double VersaoBase);
  virtual std::string LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase);

  const TIniFile& IniParams() const { return FPIniParams; }
  bool IniParamsCarregado() const { return FPIniParamsCarregado; }

 protected:
  virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();

  std::string FPSeparadorVersaoSchema = "_v";

 private:
  void AlimentarSSL();
  // Runs a write: any failure becomes GerarException("Erro ao salvar.", ...); false when the log
  // handler treated it.
  bool Salvando(const std::function<void()>& AGravar);
  static void GravarXmlNaPasta(const std::string& pasta, const std::string& nome,
                               const std::string& ConteudoXML, bool ConteudoEhUTF8);

  TVUDiDezu* FMAIL = nullptr;
  TZUZaIntegrador* FIntegrador = nullptr;
  std::unique_ptr<TDFeSSL> FSSL;
  std::vector<std::string> FListaDeSchemas;
  std::string FPathSchemas;
  mutable std::unique_ptr<TConfiguracoes> FPConfiguracoes;
  TIniFile FPIniParams;
  bool FPIniParamsCarregado = false;
};
