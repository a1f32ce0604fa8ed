#pragma once
// TEmissaoNFe: the emission run of the emission screen, without the screen, and the one place
// where the authorisation road learns an invoice's fate. For each invoice in turn it claims it
// (TReservaNFe), numbers it (NumeraNFe), has the builder fill the component's document,
// generates, checks and signs it, stores it as in processing, sends it to SEFAZ, settles the
// outcome through the status table of TDesfechoNFe and stores it, and then writes the outputs:
// the XML file in the document folder ("NFe/<CNPJ digits>/"), the XML copies, the DANFE PDFs and
// the hand-off to Lumeport. The consultations of the management grid and of the imported
// invoices, the completion at the next start and the cancellations left in doubt settle through
// the same code (Liquida).
//
// It works on a connection, a data module and an NF-e component of its own, made inside the
// thread that calls Executa: the screen runs it in a worker thread and never shares its data
// sets with it.
//
// Promises:
// - An invoice is taken for sending by an update guarded by its status ("0"/"9" -> "4") with
//   this run as owner; every later write names the status it expects and the owner, and checks
//   that it touched the row. Two programs never send the same invoice; a claim of another run
//   that is still alive is left alone.
// - Each invoice not issued yet first passes the local check (ConfereNFe): one that fails it
//   gets a row per problem at once and is neither numbered, stamped nor sent.
// - A number once given stays with the invoice, also when it is rejected (by the rules or by
//   SEFAZ): the next send uses the same number and key. Only the operator gives a new number
//   (NovaNumeracaoNFe), as after a 539.
// - The invoice is stored as in processing ("4") with its signed XML before anything leaves. An
//   invoice SEFAZ may hold stays in processing until SEFAZ settles it: a lost reply, an accepted
//   batch not yet processed, 204 and 539 are settled by a consultation by key; 217 for an invoice
//   whose batch SEFAZ accepted asks the receipt, and for one whose reply was lost sends the same
//   signed text again (never another text under that key).
// - A protocol is stored only when its key and digest are the note's; one of another key or
//   digest leaves the invoice in processing and is reported.
// - A cancellation registered at SEFAZ is stored as such wherever it is found; an invoice whose
//   cancellation was left in doubt never goes through the authorised outputs again.
// - Status, protocol and XML are stored in one transaction; a failure to store is reported and
//   the invoice stays in processing, never looking unsent.
// - A settled invoice gets its files before its row says so (GravaDesfecho): a process that
//   dies on the way leaves it in processing with its signed XML, and the next consultation
//   (CompletaEmProcessamento, which the management screen runs when it opens) completes it.
// - A set-up error (no certificate, no database) stops the run with its message before any
//   invoice is touched. A failing copy or PDF, or an e-mail program missing beside the program
//   when the automatic e-mail is on, is reported for that invoice and the run goes on;
//   an unexpected exception of one invoice is reported and the run goes on with the next. A
//   dropped database connection is opened again once; when that fails too the rest of the run
//   is reported as not processed.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/TReservaNFe.h"
#include "dfe/xml/pcnConversao.h"
#include "platform/DateTime.h"

class Tdm;
class TdmNFe;
class TZUZaNFe;
class TZUZaNFeDANFEFR;
class NotaFiscal;
class TDBConnection;

// The emission types of the screen's combo box, in its order.
enum class tpNFeEmissao { tpnfeNormal, tpnfeFSDA, tpnfeSVCAN, tpnfeSVCSP };

// NF_TIPO_EMISSAO of a type: "1".."4".
std::string TPNFETOSTR(tpNFeEmissao t);
TpcnTipoEmissao FormaEmissaoNFe(tpNFeEmissao t);

// One problem of the run: the invoice (0: the run itself) and the reason shown to the operator.
struct TErroEmissao {
  int64_t idNF = 0;
  std::string Motivo;
};

// NF_TIPO_EMISSAO "1".."4" as a type; any other text gives `padrao`.
tpNFeEmissao TipoEmissaoGravado(const std::string& nfTipoEmissao, tpNFeEmissao padrao);

// Named steps of the storing of an outcome, in their order (tests stop a process at one):
// "enviada" (SEFAZ answered the send, nothing of the answer stored), "consultada" (the outcome
// is settled, nothing of it written), "xml" (the XML file in the document folder written),
// "copias-xml", "danfe" (the copies and the PDFs written), "gravando" (the row's update sent,
// not committed), "gravada" (committed; the e-mail program not started yet).
using TPassoGravacao = std::function<void(const char* passo)>;

// The DANFE settings of the emission's outputs and of the management screen: no preview,
// whole-number decimal format with ",0.00" masks, border 1, the installation's system credit.
void PreparaDanfeNFe(TZUZaNFeDANFEFR& danfe);

// The texts of the run.
extern const char* const MsgLoteEmProcessamento;  // "Lote em Processamento. Aguarde ..."
extern const char* const MsgConsumoIndevido;      // "Consumo Indevido. Aguarde ..."

class TEmissaoNFe {
 public:
  // `caminhoBase`: the database location the run connects to; `idEmpresa`: the active company.
  TEmissaoNFe(std::string caminhoBase, std::string idEmpresa);

  // Called in the run's thread before each invoice (1-based position, count, invoice id).
  std::function<void(int atual, int total, int64_t idNF)> OnProgresso;
  // Called in the run's thread while it waits for SEFAZ to process a sent batch (the pause before
  // the receipt query and between queries): once a second with the whole seconds still to wait,
  // and with 0 when the wait is over.
  std::function<void(int segundos)> OnAguardando;
  // Called right after every component set-up (tests point the component at their server).
  std::function<void(TZUZaNFe&)> AposConfigurar;
  // The numeric code of a new key (tests fix it); unset: the builder's random code.
  std::function<int(int nNF)> CodigoNumerico;
  // The clock of the stamps and of the builder (tests fix it); unset: the issuer's, the wall
  // clock of the component's zone for its state (DataHoraAtualNoFusoConfigurado).
  std::function<TDateTime()> Agora;
  // Called at each named step of the storing (TPassoGravacao); unset: nothing.
  TPassoGravacao AoPasso;
  // Read between invoices: when set, the run stops before the next one (by default the
  // program's end, SIGTERM).
  const std::atomic<bool>* Pare;

  // Emits the invoices in the given order and answers the problems of the run (empty when
  // every invoice was authorised or issued in FS-DA with all its outputs).
  std::vector<TErroEmissao> Executa(const std::vector<int64_t>& idsNF, tpNFeEmissao tipo,
                                    const std::string& justificativa);
  // Sends to SEFAZ an invoice issued in FS-DA (situation "1", type "2", no protocol yet) with
  // the stored document as it was printed. It stays issued in FS-DA whatever the reply: an
  // authorisation adds its protocol, a rejection or a lost reply is reported.
  std::vector<TErroEmissao> ReenviaFSDA(int64_t idNF);
  // Settles each of the company's invoices left in processing ("4"), in id order, that no live
  // run holds: one that sent nothing goes back to not issued; the others are settled with SEFAZ
  // (Liquida). Those SEFAZ has not settled stay in processing and are reported, as is a failed
  // consultation. `pare`, when given, is read between invoices. `desfechos`, when given,
  // receives how each invoice settled here ended, for the operator ("ID NF: 1  -  NF-e nº 42:
  // autorizada (Autorizado o uso da NF-e)"); one still in doubt is among the problems only.
  std::vector<TErroEmissao> CompletaEmProcessamento(const std::atomic<bool>* pare = nullptr,
                                                    std::vector<std::string>* desfechos = nullptr);
  // The management grid's consultation of invoice idNF: settles one in processing (Liquida),
  // stores a cancellation SEFAZ registered for an authorised one, and otherwise only reports.
  // `mensagem` receives SEFAZ's answer for the operator (empty when it did not answer).
  std::vector<TErroEmissao> ConsultaNFe(int64_t idNF, std::string& mensagem);
  // The settling itself, on the caller's connection and set-up component (the cancellation
  // screens): an invoice in processing is claimed (a fresh claim of another run is reported and
  // left alone) and settled with SEFAZ by the status table; an authorised or pending one that
  // SEFAZ reports cancelled is stored cancelled; anything else is only reported. `dono`: the
  // owner of a claim the caller holds on the invoice (empty: a claim of its own).
  std::vector<TErroEmissao> Liquida(Tdm& dm, TZUZaNFe& zuza, int64_t id, bool importada,
                                    std::string& mensagem, const std::string& dono = "");

  // The same road for imported invoices (IMPORT_NF, ids IMPNF_ID): the document is the one read
  // from the imported file, completed here (type, environment, dates, purpose, references, the
  // fixes SEFAZ demands) and renumbered on every run when the configuration numbers imported
  // invoices (CONFIG_NUM_NF_IMPORT "S"); every outcome is stored on the invoice's own row, with
  // the imported-invoice statuses (denied "6"), a settled one in the order of GravaDesfechoNFe
  // (files, then the row, then the e-mail). Only invoices not issued ("0") are sent.
  std::vector<TErroEmissao> TransmiteImportadas(const std::vector<int64_t>& idsImpNF,
                                                tpNFeEmissao tipo,
                                                const std::string& justificativa);
  std::vector<TErroEmissao> ReenviaFSDAImportada(int64_t idImpNF);
  // Consults an imported invoice at SEFAZ by the key of its stored XML and settles it: one in
  // processing ("4") gets its outcome (authorised with all its outputs, denied, or back to not
  // issued when SEFAZ does not know the key); an issued or pending one that SEFAZ reports
  // cancelled is stored cancelled ("2") with the event. Anything else is only reported.
  // `mensagem` receives SEFAZ's answer for the operator (empty when it did not answer).
  std::vector<TErroEmissao> ConsultaImportada(int64_t idImpNF, std::string& mensagem);

 private:
  struct TContexto;
  struct TSessao;
  struct TResposta;
  std::vector<TErroEmissao> Roda(const std::vector<int64_t>& ids, tpNFeEmissao tipo,
                                 const std::string& justificativa, bool importadas);
  std::vector<TErroEmissao> Reenvia(int64_t id, bool importada);
  void EmiteNFe(TContexto& c, int64_t idNF);
  void EmiteImportada(TContexto& c, int64_t idImpNF);
  // The common end of both: the file in the work folder, the local rules when asked, then the
  // FS-DA issue, or the signature, the storing as in processing and the send.
  void Transmite(TContexto& c, int64_t id, NotaFiscal& nota, bool regrasDeNegocio);
  // Sends the note and settles what came back; `podeReenviar`: a 217 after a lost reply may send
  // the same text once more.
  void Envia(TContexto& c, int64_t id, NotaFiscal& nota, bool podeReenviar);
  // Acts on a verdict of the status table.
  void Resolve(TContexto& c, int64_t id, NotaFiscal& nota, const TResposta& r, bool podeReenviar);
  // Consults the note by key; false (reported) when the consultation failed.
  bool Consulta(TContexto& c, int64_t id, NotaFiscal& nota, TResposta& r);
  // The settling of an invoice in processing the run holds.
  void LiquidaPendente(TContexto& c, int64_t id, const std::string& xml,
                       const std::string& tipoGravado, const std::string& pendencia,
                       const std::string& recibo);
  void LiquidaCancelamento(TContexto& c, int64_t id, NotaFiscal& nota);
  void NumeroEmUso(TContexto& c, int64_t id, const TResposta& r);
  void GravaCancelada(TContexto& c, int64_t id, const TGuarda& guarda);
  // The consultation of one invoice on a session of its own (ConsultaNFe, ConsultaImportada).
  std::vector<TErroEmissao> ConsultaNaSessao(int64_t id, bool importada, std::string& mensagem);
  // The set-up of a run's connection and component; null (reported) when it failed.
  std::unique_ptr<TSessao> Abre(TpcnTipoEmissao forma, std::vector<TErroEmissao>& erros);
  void Configura(Tdm& dm, TZUZaNFe& zuza, TpcnTipoEmissao forma);

  std::string caminhoBase_;
  std::string idEmpresa_;
};

// Storing of one outcome of invoice idNF in one transaction of the connection, guarded by the
// status (and owner) it expects: situation "0" (not issued: protocol, receipt time and stored XML
// emptied; number, series and key kept) or any other (key, situation, receipt time, protocol,
// emission type and XML). Raises EDatabaseError with "Erro ao gravar a situação da NF-e. "
// followed by the database's message, or by "A NF-e foi alterada por outro processo." when the
// row is not in the state the guard expects; nothing is then changed. `passo` is told "gravando"
// between the update and the commit.
void GravaAutorizacaoNFe(Tdm& dm, int64_t idNF, const std::string& pChave,
                         const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                         const std::string& pNumeroProtocolo, const std::string& pXML,
                         tpNFeEmissao pTipoEmissao, const TGuarda& guarda,
                         const TPassoGravacao& passo = {});

// The same for an imported invoice (IMPORT_NF row idImpNF). Situation "0" empties the emission
// stamps, protocols, justifications and stored XML; number, series and key stay (the file's, or
// the ones the run gave, which the next run uses again).
void GravaAutorizacaoImpNF(Tdm& dm, int64_t idImpNF, const std::string& pChave,
                           const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                           const std::string& pNumeroProtocolo, const std::string& pXML,
                           tpNFeEmissao pTipoEmissao, const TGuarda& guarda,
                           const TPassoGravacao& passo = {});

// A cancellation SEFAZ registered, stored on the invoice's row in one transaction guarded like
// the above: status "2", the event's protocol, date and XML, the claim released. Raises
// EDatabaseError ("Erro ao gravar cancelamento. " + reason) when it cannot.
void GravaCancelamentoNFe(TDBConnection& conexao, const TTabelaNota& tabela, int64_t id,
                          const std::string& protocolo, const std::string& xmlEvento,
                          const TDateTime& dataHora, const TGuarda& guarda);

// Writes again, from the stored row, the XML file of every authorised invoice of company
// `idEmpresa` whose file is missing in the document folder ("NFe/<CNPJ of the key>/" of the
// program folder), or only of invoice `idNF` when given, and removes the work file written
// before the send ("TEMP-<key>-NF-e.xml") once the file is there; answers one line per file
// written or failed.
std::vector<TErroEmissao> RegravaXmlAusentes(TDBConnection& conexao, const std::string& idEmpresa,
                                             int64_t idNF = 0);
// The same at the start of a run or after a consultation: only the files that still cannot be
// written are added to `erros`.
void ArquivosQueFaltavam(TDBConnection& conexao, const std::string& idEmpresa, int64_t idNF,
                         std::vector<TErroEmissao>& erros);

// Gives a not issued invoice ("0"/"9") a new number and key at its next emission, as the
// operator asks after SEFAZ said the number is another key's (539): number, series, key and the
// key SEFAZ named are emptied. False when the invoice is in any other status or has no number.
bool NovaNumeracaoNFe(TDBConnection& conexao, int64_t idNF);
