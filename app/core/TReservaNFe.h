#pragma once
// Claims on invoices: before a program sends an invoice to SEFAZ (or cancels it) it takes the row
// with an update guarded by the status it expects, and checks that the update touched the row;
// the claim carries its owner (this run of this process on this PC) and the database server's
// time. A row another run holds is left alone while that claim is fresh; a claim whose owner is
// gone (a process of this PC that no longer runs, or a claim of another PC older than
// TReservaNFe::PrazoSegundos) may be taken over. Every later write of the run names the status it
// expects and its owner (Guarda), so a stale program never overwrites what another stored.
//
// Status while claimed: "4" (in processing). NF_PENDENCIA / IMPNF_PENDENCIA tells what SEFAZ may
// hold while the invoice is in processing: "E" its authorisation, "C" its cancellation. A claimed
// invoice whose stored XML is empty has sent nothing: releasing it gives it "0" back.
//
// Failures of the database raise EDatabaseError; a lost claim is a false answer, never an
// exception.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/TDBValue.h"

class TDBConnection;

// The two tables an invoice lives in, by the names of the columns the road writes.
struct TTabelaNota {
  const char* Tabela;
  const char* Id;
  const char* Situacao;
  const char* Empresa;
  const char* Chave;
  const char* Protocolo;
  const char* Xml;
  const char* TipoEmissao;
  const char* Dono;
  const char* Data;
  const char* Pendencia;
  const char* Conflito;
  const char* Justificativa;  // of the cancellation
  const char* CancProtocolo;
  const char* CancData;
  const char* CancXml;
  const char* Denegada;  // the status of a denied invoice: "5" (NF), "6" (IMPORT_NF)
};
extern const TTabelaNota kTabelaNF;
extern const TTabelaNota kTabelaImpNF;

// What a write of the run expects to find: the status and, when not empty, the owner.
struct TGuarda {
  std::string Situacao;
  std::string Dono;
  // " and <status> = ?[ and <owner> = ?]" and its values, to follow "where <id> = ?".
  std::string Sql(const TTabelaNota& t) const;
  void Valores(std::vector<TDBValue>& v) const;
};

// The database's message is that of a lock conflict with a concurrent transaction (a claim or a
// numbering of another run holding the row).
bool ConflitoDeTrava(const std::string& msg);

class TReservaNFe {
 public:
  // `dono`: the owner written into the claims; empty: this run's own (DonoNovo).
  TReservaNFe(TDBConnection& conexao, const TTabelaNota& tabela, std::string dono = "");

  // A claim of another PC older than this is taken over (a process of this PC is asked whether
  // it still runs).
  static constexpr int PrazoSegundos = 15 * 60;
  // A new owner: "<host>:<process id>:<process start>:<run>", unique per call.
  static std::string DonoNovo();
  // Whether the owner of a claim `idadeSegundos` old is gone.
  static bool DonoAusente(const std::string& dono, int64_t idadeSegundos);

  const std::string& Dono() const { return dono_; }
  TGuarda Guarda(const char* situacao = "4") const { return {situacao, dono_}; }

  // Takes a not issued invoice ("0", "9") for sending: "4", pending "E", the stored XML and
  // protocol emptied. False when it is in any other status (another run took it first).
  bool ReservaEnvio(int64_t id);
  // Takes an authorised invoice ("1") for cancelling: "4", pending "C", the justification
  // stored; its XML stays.
  bool ReservaCancelamento(int64_t id, const std::string& justificativa);
  // Takes an invoice in processing ("4") that is free, already this owner's, or whose owner is
  // gone. False when it is not in processing or a fresh claim of another holds it (`outro` then
  // names that owner).
  bool ReservaPendente(int64_t id, std::string* outro = nullptr);
  // Lets the invoice go: one claimed that sent nothing (no XML stored) goes back to "0"; any
  // other keeps its status. Only this owner's claim is touched.
  void Libera(int64_t id);

 private:
  TDBConnection& c_;
  const TTabelaNota& t_;
  std::string dono_;
};

// A cancellation the tax authority (or the municipality) did not register: the invoice in
// processing for it is authorised again ("1"), the claim released. False when the row was not in
// the state the guard expects.
bool DevolveAutorizada(TDBConnection& conexao, const TTabelaNota& tabela, int64_t id,
                       const TGuarda& guarda);
