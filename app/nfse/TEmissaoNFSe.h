#pragma once
// TEmissaoNFSe: the emission of the marked service invoices, one RPS per note, each sent alone
// through the NFS-e component to the provider of the company's municipality, and the one place
// where the service-invoice road learns a note's fate: the emission, the list's consultation,
// the settling of the notes in doubt when the list opens, and the cancellation all settle through
// the status table of TDesfechoNFSe. It runs on a connection of its own (the batch screen starts
// it in a worker thread) or on the caller's, and reports each note's position and every problem.
//
// Promises:
// - A note is taken for sending by an update guarded by its status ("0" -> "4", pending "E") with
//   this run as owner (TReservaNFe over table NFS); every later write names the status it expects
//   and the owner. Two programs never send the same note; a claim of another run still alive is
//   left alone.
// - The RPS number: a note that has none yet takes the configuration's next one (CONFIG_NUM_RPS +
//   1) in one transaction that advances the configuration and stores the number with the note
//   (NFS_RPS_RESERVADO), so no number is ever given twice; a note that has one is sent again
//   under it, which is how the municipality recognises a repeated send. Its own batch number
//   (GEN_NFS_LOTE) and the RPS Id "Rps" + number.
// - Before anything leaves, the note stores the RPS it sends (NFS_XML_RPS), the identity it goes
//   out under (NFS_ID_DPS, the national DPS Id) and its batch: a note in "4" with that text may be
//   at the municipality and stays in doubt until a consultation by that identity settles it; one
//   without it sent nothing and goes back to "0".
// - Issued ("1") only when the service gave the note's number; then number, RPS, series, date,
//   verification code, protocol, batch, key, reply and note XML are stored in one guarded
//   statement. A refusal of the service's own (or a send that never left) gives "0" back with the
//   reply's errors; a refusal naming a duplicate, or of an RPS that went out before, and any
//   reply lost after the request left (time-out, dropped connection, 5xx, an unreadable or empty
//   answer) are settled by the consultation: the note the service holds is stored, "0" comes back
//   only when the service says it holds none, anything else leaves the note in doubt, reported.
// - A configuration fault of the component (no provider, no certificate) ends the run at that
//   note with its message; notes stored before stay stored, and the note being sent is in doubt
//   only when its request may have left.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/nfse/TDesfechoNFSe.h"
#include "app/nfse/internal/RegistroNFSe.h"

class Tdm;
class TRAZeROVaZ;
class TNFSe;
struct TTabelaNota;

struct TErroNFSe {
  int64_t idNFS = 0;  // 0: a problem of the run, not of one note
  std::string Motivo;
};

// Table NFS by the names of the columns the claims write.
extern const TTabelaNota kTabelaNFS;

// The RPS of one note (rows of NFS, its lines with SERV_* of their services, the company row of
// PesquisaEmpresa, the activity row, CONFIG_AMBIENTE_NFSE) numbered `numero` in `serie`, issued
// at `agora` (the issuer's clock, carrying its offset: DataHoraAtualNoFusoConfigurado).
void MontaRps(TNFSe& rps, const nfse_interno::TRegistro& nota,
              const std::vector<nfse_interno::TRegistro>& linhas,
              const nfse_interno::TRegistro& empresa, const nfse_interno::TRegistro& atividade,
              bool producao, const std::string& numero, const std::string& serie,
              const TDateTime& agora);

// What a cancellation sent (`envia` of Cancela points Resposta at the component's reply before it
// sends): the reply, and for a success the moment and the protocol it gave.
struct TEnvioCancelamento {
  const TNFSeWebserviceResponse* Resposta = nullptr;
  TDateTime Momento;
  std::string Protocolo;
};

// The occurrences of a note (table NFS_OCORRENCIAS): one recorded at `momento`, and all of them
// as "DD/MM/YYYY hh:mm - text", oldest first.
void RegistraOcorrenciaNFSe(Tdm& dm, int64_t idNFS, const std::string& texto,
                            const TDateTime& momento);
std::vector<std::string> OcorrenciasNFSe(Tdm& dm, int64_t idNFS);

class TEmissaoNFSe {
 public:
  // `caminhoBase`: the database location the run connects to; `idEmpresa`: the active company.
  TEmissaoNFSe(std::string caminhoBase, std::string idEmpresa);

  std::function<void(int atual, int total, int64_t idNFS)> OnProgresso;
  // Called right after the component's set-up (tests point it at their service).
  std::function<void(TRAZeROVaZ&)> AposConfigurar;
  // Read between notes: when set, the run stops before the next one.
  const std::atomic<bool>* Pare = nullptr;
  // The clock of the stamps a service did not give (emission, cancellation); unset: now.
  std::function<TDateTime()> Agora;
  // Called at each named step of a note's send (tests stop a process at one): "enviada" (the
  // service answered, nothing of the answer stored), "gravada" (the outcome stored).
  std::function<void(const char* passo)> AoPasso;

  std::vector<TErroNFSe> Executa(const std::vector<int64_t>& idsNFS);
  // The same on a connection and component the caller set up.
  std::vector<TErroNFSe> Executa(Tdm& dm, TRAZeROVaZ& comp, const std::vector<int64_t>& idsNFS);

  // Settles each of the company's notes in doubt ("4") that no live run holds, in id order, on a
  // connection and component of its own; those the service does not settle stay in doubt and are
  // reported.
  std::vector<TErroNFSe> CompletaEmDuvida();
  std::vector<TErroNFSe> CompletaEmDuvida(Tdm& dm, TRAZeROVaZ& comp);
  // The settling of one note in doubt on the caller's connection and set-up component: claimed (a
  // fresh claim of another run is reported and left alone) and asked by its identity; a note that
  // sent nothing goes back to "0". `mensagem` receives the outcome for the operator. `dono`: the
  // owner of a claim the caller holds.
  std::vector<TErroNFSe> Liquida(Tdm& dm, TRAZeROVaZ& comp, int64_t id, std::string& mensagem,
                                 const std::string& dono = "");
  // The list's consultation of one note: one in doubt is settled (Liquida); an issued one is asked
  // by its key or RPS, its XML stored when the row has none and a cancellation the service holds
  // stored; one not issued whose RPS went out is asked whether the service holds it, and stored
  // issued when it does. `mensagem` receives the outcome ("Nota Fiscal Autorizada!", "Nota
  // Fiscal Cancelada!", ...); what the service did not answer comes back as problems.
  std::vector<TErroNFSe> Consulta(Tdm& dm, TRAZeROVaZ& comp, int64_t id, std::string& mensagem);
  // The cancellation of an issued note: claimed ("1" -> "4", pending "C", the justification
  // stored), sent by `envia` through the component, and stored as the service holds it: cancelled
  // ("2") on success; issued again ("1") when nothing left or the service refused it and does not
  // show it cancelled; a lost reply is settled by the consultation, and left in doubt when that
  // settles nothing. `mensagem` receives the outcome; the refusal's errors come back as problems.
  // "Liberar RPS": a note in doubt whose RPS the service holds for another service's note
  // (NFS_RPS_OCUPADO, "number|value" of that note) keeps its data, gives its RPS up for good
  // (table NFS_RPS_LIBERADO: no send takes that number again) and goes back to "0", to take the
  // next RPS at its next emission; its old identity (protocol, batch, DPS Id, what it sent) is
  // forgotten and the release recorded in its occurrences. False, with `mensagem` saying why,
  // when the note is not (or no longer) so or another program holds it.
  bool LiberaRps(Tdm& dm, int64_t id, std::string& mensagem);
  std::vector<TErroNFSe> Cancela(Tdm& dm, TRAZeROVaZ& comp, int64_t id,
                                 const std::string& justificativa,
                                 const std::function<void(TEnvioCancelamento&)>& envia,
                                 std::string& mensagem);

 private:
  struct TCaso;
  void EmiteNota(Tdm& dm, TRAZeROVaZ& comp, int64_t id, std::vector<TErroNFSe>& erros);
  std::vector<TErroNFSe> LiquidaNota(Tdm& dm, TRAZeROVaZ& comp, int64_t id, std::string& mensagem,
                                     const std::string& dono, bool relataOutro);
  // Stores what the consultation found for a note this run holds in doubt.
  void Desfecho(TCaso& k, const TNotaDoServico& q, bool duplicada);
  void DesfechoCancelamento(TCaso& k, const TNotaDoServico& q,
                            const std::vector<std::string>& recusa);
  bool GravaEmitida(TCaso& k, const TNotaDoServico& n);
  TDateTime Momento(TRAZeROVaZ& comp) const;
  void Passo(const char* passo) const {
    if (AoPasso) AoPasso(passo);
  }
  std::string caminhoBase_;
  std::string idEmpresa_;
};
