#pragma once
// TEmissaoNFSe: the emission of the marked service invoices, one RPS per note, each sent alone
// through the NFS-e component to the provider of the company's municipality. It runs on a
// connection of its own (the batch screen starts it in a worker thread) and reports each note's
// position and every problem.
//
// Per note, in the order given:
//  - the RPS number: a note that has none yet takes the configuration's next one
//    (CONFIG_NUM_RPS + 1) in one transaction that advances the configuration and stores the
//    number with the note (NFS_RPS_RESERVADO), so no number is ever given twice; a note that
//    already has one (a send that failed or was lost) is sent again with the same RPS, which is
//    how the municipality recognises a repeated send;
//  - its own batch number (GEN_NFS_LOTE) and the RPS Id "Rps" + number;
//  - the RPS from the note, its service lines, the company and its activity (MontaRps);
//  - the verdict: authorised ("1") only when the reply succeeded, lists no error and gives a
//    note number; then the number, RPS, series, date, verification code, protocol, batch, reply
//    and note XML are stored in one statement guarded by status "0". Anything else leaves the
//    note "0" with the reply's errors reported; a note the municipality issued whose row is no
//    longer "0" in the database is reported with its number.
// A configuration fault of the component (no provider, no certificate) ends the run at that
// note with its message; notes stored before stay stored.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/nfse/internal/RegistroNFSe.h"

class Tdm;
class TRAZeROVaZ;
class TNFSe;
class TNFSeWebserviceResponse;

struct TErroNFSe {
  int64_t idNFS = 0;  // 0: a problem of the run, not of one note
  std::string Motivo;
};

// "Código  : c\r\nMensagem: d\r\nCorreção: x\r\n---------" of each error line of a reply.
std::vector<std::string> MotivosResposta(const TNFSeWebserviceResponse& r);

// The RPS of one note (rows of NFS, its lines with SERV_* of their services, the company row of
// PesquisaEmpresa, the activity row, CONFIG_AMBIENTE_NFSE) numbered `numero` in `serie`, issued
// at `agora` (the issuer's clock, carrying its offset: DataHoraAtualNoFusoConfigurado).
void MontaRps(TNFSe& rps, const nfse_interno::TRegistro& nota,
              const std::vector<nfse_interno::TRegistro>& linhas,
              const nfse_interno::TRegistro& empresa, const nfse_interno::TRegistro& atividade,
              bool producao, const std::string& numero, const std::string& serie,
              const TDateTime& agora);

class TEmissaoNFSe {
 public:
  // `caminhoBase`: the database location the run connects to; `idEmpresa`: the active company.
  TEmissaoNFSe(std::string caminhoBase, std::string idEmpresa);

  std::function<void(int atual, int total, int64_t idNFS)> OnProgresso;
  // Called right after the component's set-up (tests point it at their service).
  std::function<void(TRAZeROVaZ&)> AposConfigurar;
  // Read between notes: when set, the run stops before the next one.
  const std::atomic<bool>* Pare = nullptr;

  std::vector<TErroNFSe> Executa(const std::vector<int64_t>& idsNFS);
  // The same on a connection and component the caller set up.
  std::vector<TErroNFSe> Executa(Tdm& dm, TRAZeROVaZ& comp, const std::vector<int64_t>& idsNFS);

 private:
  void EmiteNota(Tdm& dm, TRAZeROVaZ& comp, int64_t id, std::vector<TErroNFSe>& erros);
  std::string caminhoBase_;
  std::string idEmpresa_;
};
