#pragma once
// TZUZaNFe: the NF-e component. On the DF-e base component it adds the NF-e settings
// (TConfiguracoesNFe), the collection of notes (NotasFiscais), the container of SEFAZ service
// calls (WebServices), a link to a DANFE report and a status reported while a call runs, and
// the NF-e rules: which status codes mean authorised, processed or cancelled, which schema a
// message needs, the contingency key, and the NFC-e QR-code and consultation addresses.
//
// Failures: NF-e specific faults raise DEVUrIDeZiruzivez (an EZEVaVArException); the base's
// GerarException logs and raises the rest. GetURLQRCode refuses to build a QR code without a
// configured CSC — it never signs the QR code with a made-up code.
// One component serves one thread at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "dfe/core/ZEVaVAr.h"
#include "nfe/component/ZUZaNFeConfiguracoes.h"
#include "nfe/component/pcnEnvEventoNFe.h"
#include "nfe/component/pcnInutNFe.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnNFe.h"
#include "platform/Decimal.h"

class TNotasFiscais;
class TWebServices;
class TZEVaVArDANFeReport;
class TZUZaNFeFonteDANFe;

// The NF-e component's error: an EZEVaVArException with nothing added.
class DEVUrIDeZiruzivez : public EZEVaVArException {
 public:
  using EZEVaVArException::EZEVaVArException;
};

// The holder in which the application prepares correction letters.
class TCartaCorrecao {
 public:
  TEventoNFe CCe;
};

class TZUZaNFe : public TZEVaVAr {
 public:
  TZUZaNFe();
  ~TZUZaNFe() override;

  TConfiguracoesNFe& Configuracoes() const {
    return static_cast<TConfiguracoesNFe&>(TZEVaVAr::Configuracoes());
  }
  TNotasFiscais& NotasFiscais() const { return *FNotasFiscais; }
  TWebServices& WebServices() const { return *FWebServices; }
  TCartaCorrecao& CartaCorrecao() const { return *FCartaCorrecao; }
  TEventoNFe& EventoNFe() const { return *FEventoNFe; }
  TinutNFe& InutNFe() const { return *FInutNFe; }

  // --- events and voiding ---
  // Sends the events of EventoNFe (1 to 20) as batch idLote: sequence 0 becomes 1, the
  // configured environment, and with notes loaded the key must be a loaded note's, which also
  // gives CNPJ, key and a cancellation's protocol when the event has none. False never: a batch
  // not processed raises with the reply's reason; each event's own result is on its
  // RetInfEvento (a rejected event keeps cStat and xMotivo there).
  bool EnviarEvento(int64_t idLote);
  // Sends the correction letters prepared in CartaCorrecao().CCe.
  bool EnviarCartaCorrecao(int64_t idLote);
  // Cancels every loaded note: each key is consulted first and the event carries the
  // authorisation protocol of that reply (a failed consultation raises its reason). A failed send
  // raises with the transport's message, a rejected batch with the reply's reason.
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  // Documents of interest to ACNPJCPF from the national distribution; a failure raises with
  // the reply's reason. The variants fill one of last NSU, NSU or key.
  bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                       const std::string& ANSU, const std::string& AchNFe = "");
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
  bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF,
                                  const std::string& AchNFe);
  // Consults (ioConsultaCSC), creates (ioNovoCSC) or revokes (ioRevogaCSC) an NFC-e CSC; a
  // refusal raises with the reply's reason.
  bool AdministrarCSC(const std::string& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                      const std::string& ACodigoCSC);
  // Voids the range of the configured model; raises on rejection.
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                  int ANumInicial, int ANumFinal);
  // The linked report (not owned). Linking gives the report this component's notes, event
  // message and voiding reply (FonteDANFe); a report linked elsewhere or freed clears the link,
  // and so does this component when it is freed first.
  TZEVaVArDANFeReport* DANFE() const { return FDANFE; }
  void SetDANFE(TZEVaVArDANFeReport* AValue);
  TZUZaNFeFonteDANFe& FonteDANFe() const { return *FFonteDANFe; }
  // The event and voiding reports of the linked DANFE; raise "Componente DANFE não associado."
  // without one.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();
  // The event message of EventoNFe, generated first when it never was: the stream is emptied and
  // receives its text. True.
  bool GravarStream(std::string& AStream);
  // E-mails the events through the linked mail component: the event PDF written by the linked
  // DANFE (ImprimirEventoPDF) joins Anexos, and the XML goes as "<digits of the first event's
  // Id>-procEventoNFe.xml": the first event's distribution text (procEventoNFe as registered, or
  // as read from its stored file), or, for an event never registered, the event message
  // (GravarStream). Nothing is sent when something is missing: no mail component
  // (DEVUrIDeZiruzivez "Componente VUDiDezu não associado"), no event ("ERRO: Nenhum Evento
  // adicionado ao Lote"), no DANFE ("Componente DANFE não associado.") or no PDF written.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                         const std::vector<std::string>* sMensagem = nullptr,
                         const std::vector<std::string>* sCC = nullptr,
                         const std::vector<std::string>* Anexos = nullptr,
                         const std::vector<std::string>* sReplyTo = nullptr);
  // Why the printing that Enviar was asked for failed; empty when it printed (or was not asked).
  const std::string& ErroImpressao() const { return FErroImpressao; }

  TStatusZUZaNFe Status() const { return FStatus; }
  // Only a change is stored and announced through OnStatusChange.
  void SetStatus(TStatusZUZaNFe stNewStatus);

  // --- status codes ---
  // Authorised: 100 and 150. A denied note (110, 301, 302, 303) is processed, not confirmed:
  // its protocol is merged and its file saved, but it is neither printed nor a success.
  bool CstatConfirmada(int AValue) const;
  // Processed: authorised or denied (100, 110, 150, 301, 302, 303).
  bool CstatProcessado(int AValue) const;
  bool CstatCancelada(int AValue) const;  // 101, 135, 151, 155
  bool CstatDenegada(int AValue) const;   // 110, 301, 302, 303

  bool EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo) const;
  TSchemaNFe IdentificaSchema(const std::string& AXML) const;
  // Full path of the layout's schema file for the version (empty when none).
  std::string GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
  std::string GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico) const;
  // The 36-digit key of the contingency form.
  std::string GerarChaveContingencia(const TNFe& FNFe) const;

  // Address, namespace and action of the layout's service for the configured model, state (or
  // the SVC authorizer of the emission form), environment and layout version.
  void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL,
                          std::string& Servico, std::string& SoapAction);
  using TZEVaVAr::LerServicoDeParams;
  // The service version as "4.00".
  std::string LerVersaoDeParams(TLayOut LayOutServico);
  using TZEVaVAr::LerVersaoDeParams;

  TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode,
                                       TpcnVersaoDF AVersaoXML) const;
  std::string GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao);
  // The NFC-e QR-code text. Raises DEVUrIDeZiruzivez when no CSC is configured.
  std::string GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                           const std::string& Destinatario, const TDateTime& DataHoraEmissao,
                           const TDecimal& ValorTotalNF, const TDecimal& ValorTotalICMS,
                           const std::string& DigestValue, double Versao);

  // --- authorisation road ---
  // Signs, validates and sends the loaded notes as one batch (1 to 50), synchronously or by
  // receipt polling, and merges each protocol into its note. With Imprimir and a linked DANFE,
  // each authorised note is printed; a printing failure never turns an authorisation into an
  // error: it is logged and kept in ErroImpressao. True only when every note of the
  // batch was authorised; each note keeps its own outcome (NotaFiscal::cStat/Msg and
  // WebServices().Enviar()/Retorno() Resultados). Errors raise; whether the batch may have
  // reached SEFAZ is in WebServices().Enviar().FalhaEnvio() (and Retorno()'s for the polling).
  bool Enviar(int64_t ALote, bool Imprimir = false, bool Sincrono = false, bool Zipado = false);
  bool Enviar(const std::string& ALote, bool Imprimir = false, bool Sincrono = false,
              bool Zipado = false);
  // With a key: empties the notes and consults that key once. Without: consults every loaded
  // note by its key, merging the reply. True when every call succeeded.
  bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);

  // --- overrides of the base ---
  std::string GetNomeModeloDFe() const override;
  std::string GetNameSpaceURI() const override;
  std::string SchemaDoServico(const std::string& NomeServico) const override;
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr,
                   const std::vector<std::string>* sCC = nullptr,
                   const std::vector<std::string>* Anexos = nullptr,
                   const std::string* StreamNFe = nullptr, const std::string& NomeArq = "",
                   const std::vector<std::string>* sReplyTo = nullptr,
                   const std::vector<std::string>* sBCC = nullptr) override;

  static constexpr const char* kNameSpaceNFe = "http://www.portalfiscal.inf.br/nfe";

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

 private:
  std::string ProtocoloConsultado(const std::string& chave);
  TZEVaVArDANFeReport* FDANFE = nullptr;
  std::unique_ptr<TZUZaNFeFonteDANFe> FFonteDANFe;
  std::string FErroImpressao;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
  std::unique_ptr<TEventoNFe> FEventoNFe;
  std::unique_ptr<TinutNFe> FInutNFe;
  TStatusZUZaNFe FStatus = TStatusZUZaNFe::stIdle;
  std::unique_ptr<TWebServices> FWebServices;
};
