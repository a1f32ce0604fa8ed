#pragma once
// TEmissaoNFe: the emission run of the emission screen, without the screen. For each invoice in
// turn it numbers it (NumeraNFe), has the builder fill the component's document, generates,
// checks and signs it, stores it as in processing, sends it to SEFAZ, classifies the outcome by
// the meaning of its code and stores it, and then writes the outputs: the XML file in the
// document folder ("NFe/<CNPJ digits>/"), the XML copies, the DANFE PDFs and the hand-off to
// Lumeport.
//
// It works on a connection, a data module and an NF-e component of its own, made inside the
// thread that calls Executa: the screen runs it in a worker thread and never shares its data
// sets with it.
//
// Promises:
// - Each invoice not issued yet first passes the local check (ConfereNFe): one that fails it
//   gets a row per problem at once and is neither numbered, stamped nor sent.
// - A number once given stays with the invoice, also when it is rejected (by the rules or by
//   SEFAZ): the next send uses the same number and key.
// - The invoice is stored as in processing ("4") with its signed XML before anything leaves; a
//   reply that may have been lost (time-out, dropped connection after the request left) keeps it
//   there and the invoice is consulted by key: authorised (100) is stored with its protocol, not
//   found (217) is sent again under the same number and key.
// - Status, protocol and XML are stored in one transaction; a failure to store is reported and
//   the invoice stays in processing, never looking unsent.
// - A settled invoice gets its files before its row says so (GravaDesfechoNFe): a process that
//   dies on the way leaves it in processing with its signed XML, and the next consultation
//   (CompletaEmProcessamento, which the management screen runs when it opens) completes it.
// - A set-up error (no certificate, no database) stops the run with its message before any
//   invoice is touched. A failing copy or PDF, or an e-mail program missing beside the program
//   when the automatic e-mail is on, is reported for that invoice and the run goes on;
//   an unexpected exception of one invoice is reported and the run goes on with the next.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/pcnConversao.h"
#include "platform/DateTime.h"

class Tdm;
class TdmNFe;
class TZUZaNFe;
class TZUZaNFeDANFEFR;
class NotaFiscal;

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
  // Called right after every component set-up (tests point the component at their server).
  std::function<void(TZUZaNFe&)> AposConfigurar;
  // The numeric code of a new key (tests fix it); unset: the builder's random code.
  std::function<int(int nNF)> CodigoNumerico;
  // The clock of the stamps and of the builder (tests fix it); unset: the issuer's, the wall
  // clock of the component's zone for its state (DataHoraAtualNoFusoConfigurado).
  std::function<TDateTime()> Agora;
  // Called at each named step of the storing (TPassoGravacao); unset: nothing.
  TPassoGravacao AoPasso;

  // Emits the invoices in the given order and answers the problems of the run (empty when
  // every invoice was authorised or issued in FS-DA with all its outputs).
  std::vector<TErroEmissao> Executa(const std::vector<int64_t>& idsNF, tpNFeEmissao tipo,
                                    const std::string& justificativa);
  // Sends to SEFAZ an invoice issued in FS-DA (situation "1", type "2", no protocol yet) with
  // the stored document as it was printed. It stays issued in FS-DA whatever the reply: an
  // authorisation adds its protocol, a rejection or a lost reply is reported.
  std::vector<TErroEmissao> ReenviaFSDA(int64_t idNF);
  // Consults SEFAZ by key for each of the company's invoices left in processing ("4" with their
  // XML stored), in id order, and completes those SEFAZ settled: authorised or denied with all
  // their outputs (GravaDesfechoNFe), an unknown key (217) back to not issued with its number
  // and key kept. The others stay in processing and are reported, as is a failed consultation.
  // `pare`, when given, is read between invoices.
  std::vector<TErroEmissao> CompletaEmProcessamento(const std::atomic<bool>* pare = nullptr);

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
  std::vector<TErroEmissao> Roda(const std::vector<int64_t>& ids, tpNFeEmissao tipo,
                                 const std::string& justificativa, bool importadas);
  std::vector<TErroEmissao> Reenvia(int64_t id, bool importada);
  void EmiteNFe(TContexto& c, int64_t idNF);
  void EmiteImportada(TContexto& c, int64_t idImpNF);
  // The common end of both: the file in the work folder, the local rules when asked, then the
  // FS-DA issue, or the signature, the storing as in processing and the send.
  void Transmite(TContexto& c, int64_t id, NotaFiscal& nota, bool regrasDeNegocio);
  bool EnviaEClassifica(TContexto& c, int64_t idNF, NotaFiscal& nota, bool podeReenviar);
  void ConsultaEmDuvida(TContexto& c, int64_t idNF, NotaFiscal& nota, bool podeReenviar);
  struct TSessao;
  // The set-up of a run's connection and component; null (reported) when it failed.
  std::unique_ptr<TSessao> Abre(TpcnTipoEmissao forma, std::vector<TErroEmissao>& erros);
  void Configura(Tdm& dm, TZUZaNFe& zuza, TpcnTipoEmissao forma);
  // The consultation of an invoice from its stored XML and the storing of what SEFAZ settled.
  enum class TConsultaGravada { cgResolvida, cgDesconhecida, cgFalhou, cgIlegivel };
  TConsultaGravada ConsultaGravada(TContexto& c, int64_t idNF, const std::string& xml,
                                   const std::string& tipoGravado);
  void Desfecho(TContexto& c, int64_t idNF, NotaFiscal& nota, int cStat,
                const std::string& xMotivo);

  std::string caminhoBase_;
  std::string idEmpresa_;
};

// Storing of one outcome of invoice idNF in one transaction of the connection: situation "0"
// (not issued: protocol and receipt time emptied; number, series and key kept) or any other
// (key, situation, receipt time, protocol, emission type and XML). Raises EDatabaseError with
// "Erro ao gravar a situação da NF-e. " followed by the database's message; nothing is then
// changed. `passo` is told "gravando" between the update and the commit.
void GravaAutorizacaoNFe(Tdm& dm, int64_t idNF, const std::string& pChave,
                         const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                         const std::string& pNumeroProtocolo, const std::string& pXML,
                         tpNFeEmissao pTipoEmissao, const TPassoGravacao& passo = {});

// The same for an imported invoice (IMPORT_NF row idImpNF). Situation "0" empties the emission
// stamps, protocols, justifications and stored XML; number, series and key are emptied too when
// `limpaNumeracao` (they were given by the run and the next run gives new ones), and kept
// otherwise (they are the file's).
void GravaAutorizacaoImpNF(Tdm& dm, int64_t idImpNF, const std::string& pChave,
                           const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                           const std::string& pNumeroProtocolo, const std::string& pXML,
                           tpNFeEmissao pTipoEmissao, bool limpaNumeracao,
                           const TPassoGravacao& passo = {});

// The outcome SEFAZ settled for invoice idNF, authorised or denied, with the note as the
// component holds it after SEFAZ's answer (its protocol group filled), as the emission and the
// management screen's consultation both store it, in this order:
// 1. the outputs: the XML file in the component's document folder (key + "-NF-e.xml", denied
//    "-Denegada-NF-e.xml"), its copy in every XML copy folder ("-NF-e.xml", denied
//    "-Denegada-NFe.xml") and, authorised, the DANFE PDF in every DANFE copy folder; each file
//    is written whole under a temporary name and renamed;
// 2. the row, in one transaction: situation "1" or "5", key, protocol, receipt time, `tipo`
//    and the XML the files hold;
// 3. when the configuration asks for it, the e-mail program with the invoice's id.
// A process that dies before step 2 commits leaves the invoice in processing with its signed
// XML: the next consultation finds it settled and does every step again (the files are
// replaced). One that dies after the commit leaves only the e-mail unsent. A failing output is
// appended to `erros` and does not stop the storing; a failure to store raises EDatabaseError
// (the invoice stays in processing).
void GravaDesfechoNFe(Tdm& dm, int64_t idNF, NotaFiscal& nota, bool autorizada, tpNFeEmissao tipo,
                      std::vector<TErroEmissao>& erros, const TPassoGravacao& passo = {});
