/*
 * Claims invoice rows through single guarded updates, where a count of one changed row means the
 * claim was won. The Reserva methods put this run's owner text and the server time into the row,
 * Libera takes them out, and DevolveAutorizada ends a cancellation that was not registered.
 * TTabelaNota supplies the column names, so the same statements serve both tables. Owner texts
 * carry host, process id and process start, which lets ReservaPendente tell an abandoned claim
 * from a live one.
 */
#include "app/core/TReservaNFe.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLQuery.h"

// Works on substrings without regard to ASCII case: "Deadlock" and "update conflicts with
// concurrent update" both match. The unsigned char parameter keeps accented bytes within the range
// tolower accepts.
bool ConflitoDeTrava(const std::string& msg) {
  std::string m = msg;
  std::transform(m.begin(), m.end(), m.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return m.find("deadlock") != std::string::npos || m.find("conflict") != std::string::npos ||
         m.find("lock") != std::string::npos;
}

// Filled by position, so the order must follow the fields of TTabelaNota: two names swapped still
// compile, and the statements then write the wrong column. The last entry is a status value, not a
// column.
const TTabelaNota kTabelaNF = {"nf",
                               "nf_id",
                               "nf_emitida",
                               "nf_fk_empresa",
                               "nf_chave_nfe",
                               "nf_protocolo_autorizacao",
                               "nf_xml_autorizado",
                               "nf_tipo_emissao",
                               "nf_reserva_dono",
                               "nf_reserva_data",
                               "nf_pendencia",
                               "nf_chave_conflito",
                               "nf_justificativa_cancelamento",
                               "nf_protocolo_cancelamento",
                               "nf_data_hora_rec_canc",
                               "nf_xml_cancelamento",
                               "5"};
const TTabelaNota kTabelaImpNF = {"import_nf",
                                  "impnf_id",
                                  "impnf_situacao",
                                  "impnf_fk_empresa",
                                  "impnf_chave_nfe",
                                  "impnf_protocolo_autorizacao",
                                  "impnf_xml_autorizado",
                                  "impnf_tipo_emissao",
                                  "impnf_reserva_dono",
                                  "impnf_reserva_data",
                                  "impnf_pendencia",
                                  "impnf_chave_conflito",
                                  "impnf_just_cancelamento",
                                  "impnf_protocolo_cancelamento",
                                  "impnf_data_hora_cancelamento",
                                  "impnf_xml_cancelado",
                                  "6"};

// The markers must match what Valores pushes, in the same order and under the same test on Dono:
// status, then owner. With an empty owner there is one marker and one value.
std::string TGuarda::Sql(const TTabelaNota& t) const {
  std::string s = std::string(" and ") + t.Situacao + " = ?";
  if (!Dono.empty()) s += std::string(" and ") + t.Dono + " = ?";
  return s;
}

void TGuarda::Valores(std::vector<TDBValue>& v) const {
  v.push_back(TDBValue::Text(Situacao));
  if (!Dono.empty()) v.push_back(TDBValue::Text(Dono));
}

namespace {

std::string Maquina() {
  // Zeroed and offered one byte short, so the name ends in a null even when it is cut.
  char b[256] = {};
  if (gethostname(b, sizeof b - 1) != 0) return "?";
  return b;
}

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks since boot; empty when
// there is no such process.
std::string InicioDoProcesso(long pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string linha;
  if (!std::getline(f, linha)) return "";
  // the command name (field 2) may hold blanks: count from its closing parenthesis
  const size_t p = linha.rfind(')');
  if (p == std::string::npos) return "";
  std::istringstream in(linha.substr(p + 1));
  std::string campo;
  // The text after the parenthesis starts at field 3, so the twentieth word read is field 22.
  for (int i = 3; i <= 22 && in >> campo; ++i)
    if (i == 22) return campo;
  return "";
}

const std::string& EsteProcesso() {
  // Built on the first call and kept, so the claims of one process share the same prefix.
  static const std::string s =
      Maquina() + ":" + std::to_string(getpid()) + ":" + InicioDoProcesso(getpid());
  return s;
}

}  // namespace

std::string TReservaNFe::DonoNovo() {
  // Atomic, so threads asking at the same time get different numbers; the first owner ends in
  // ":1", the next in ":2".
  static std::atomic<unsigned> seq{0};
  return EsteProcesso() + ":" + std::to_string(++seq);
}

bool TReservaNFe::DonoAusente(const std::string& dono, int64_t idadeSegundos) {
  if (dono.empty()) return true;
  // host:pid:start:run
  std::vector<std::string> p;
  std::stringstream in(dono);
  for (std::string c; std::getline(in, c, ':');) p.push_back(c);
  // Processes can be looked up only on this PC, so elsewhere age decides: at 900 seconds the claim
  // still holds, at 901 it is gone. A claim of a process still running here does not expire by
  // age.
  if (p.size() < 3 || p[0] != Maquina()) return idadeSegundos > PrazoSegundos;
  long pid = 0;
  try {
    pid = std::stol(p[1]);
  } catch (const std::exception&) {
    return idadeSegundos > PrazoSegundos;
  }
  // gone, or its id now names another process
  return InicioDoProcesso(pid) != p[2];
}

// The connection and the table are kept by reference and must outlive this object.
TReservaNFe::TReservaNFe(TDBConnection& conexao, const TTabelaNota& tabela, std::string dono)
    : c_(conexao), t_(tabela), dono_(dono.empty() ? DonoNovo() : std::move(dono)) {}

bool TReservaNFe::ReservaEnvio(int64_t id) {
  const std::string sql = std::string("update ") + t_.Tabela + " set " + t_.Situacao + " = '4', " +
                          t_.Pendencia + " = 'E', " + t_.Dono + " = ?, " + t_.Data +
                          " = current_timestamp, " + t_.Xml + " = null, " + t_.Protocolo +
                          " = null where " + t_.Id + " = ? and " + t_.Situacao + " in ('0', '9')";
  // Status test and change are one statement, so of two runs only one can get the count 1.
  // Emptying the XML matters to Libera, which takes an empty one at status "4" as nothing sent.
  return TSQLQuery::Exec(c_, sql, {TDBValue::Text(dono_), TDBValue::Integer(id)}) == 1;
}

// With the XML still stored, a later Libera leaves the row at "4" with "C" pending, open to
// ReservaPendente; DevolveAutorizada is what brings it back to "1".
bool TReservaNFe::ReservaCancelamento(int64_t id, const std::string& justificativa) {
  const std::string sql = std::string("update ") + t_.Tabela + " set " + t_.Situacao + " = '4', " +
                          t_.Pendencia + " = 'C', " + t_.Dono + " = ?, " + t_.Data +
                          " = current_timestamp, " + t_.Justificativa + " = ? where " + t_.Id +
                          " = ? and " + t_.Situacao + " = '1'";
  return TSQLQuery::Exec(
             c_, sql,
             {TDBValue::Text(dono_), TDBValue::Text(justificativa), TDBValue::Integer(id)}) == 1;
}

bool TReservaNFe::ReservaPendente(int64_t id, std::string* outro) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  // The age comes from the server's clock alone, so differing PC clocks do not matter. A claim
  // without a time counts as 0 seconds old.
  TSQLQuery::Fetch(c_,
                   std::string("select ") + t_.Dono + ", datediff(second from coalesce(" + t_.Data +
                       ", current_timestamp) to current_timestamp) from " + t_.Tabela + " where " +
                       t_.Id + " = ? and " + t_.Situacao + " = '4'",
                   {TDBValue::Integer(id)}, campos, linhas);
  if (linhas.empty()) return false;
  const std::string atual = linhas[0][0].IsNull() ? "" : linhas[0][0].AsString();
  // Already this owner's: nothing is written, so the claim's time is not renewed.
  if (atual == dono_) return true;
  if (!atual.empty() && !DonoAusente(atual, linhas[0][1].AsInteger())) {
    if (outro) *outro = atual;
    return false;
  }
  // compare and swap on the owner seen: of two runs taking it over, one wins
  std::string sql = std::string("update ") + t_.Tabela + " set " + t_.Dono + " = ?, " + t_.Data +
                    " = current_timestamp where " + t_.Id + " = ? and " + t_.Situacao +
                    " = '4' and ";
  std::vector<TDBValue> v = {TDBValue::Text(dono_), TDBValue::Integer(id)};
  // In SQL a comparison "= ?" is never true for a null column, so a row without an owner needs its
  // own condition.
  if (atual.empty()) {
    sql += std::string(t_.Dono) + " is null";
  } else {
    sql += std::string(t_.Dono) + " = ?";
    v.push_back(TDBValue::Text(atual));
  }
  return TSQLQuery::Exec(c_, sql, v) == 1;
}

// Guarded by owner and not by status, so it fits any outcome. At "4" without XML the row becomes
// "0" with nothing pending; at "4" with XML it keeps status and pending mark; at "1" it keeps the
// status and loses the mark. The CASE tests need the status from before the update, which is what
// standard SQL gives them.
void TReservaNFe::Libera(int64_t id) {
  TSQLQuery::Exec(c_,
                  std::string("update ") + t_.Tabela + " set " + t_.Situacao + " = case when " +
                      t_.Situacao + " = '4' and " + t_.Xml + " is null then '0' else " +
                      t_.Situacao + " end, " + t_.Pendencia + " = case when " + t_.Situacao +
                      " = '4' and " + t_.Xml + " is not null then " + t_.Pendencia +
                      " else null end, " + t_.Dono + " = null, " + t_.Data + " = null where " +
                      t_.Id + " = ? and " + t_.Dono + " = ?",
                  {TDBValue::Integer(id), TDBValue::Text(dono_)});
}

bool DevolveAutorizada(TDBConnection& conexao, const TTabelaNota& t, int64_t id,
                       const TGuarda& guarda) {
  // The id goes first because its marker precedes those of the guard.
  std::vector<TDBValue> v = {TDBValue::Integer(id)};
  guarda.Valores(v);
  return TSQLQuery::Exec(conexao,
                         std::string("update ") + t.Tabela + " set " + t.Situacao + " = '1', " +
                             t.Pendencia + " = null, " + t.Dono + " = null, " + t.Data +
                             " = null where " + t.Id + " = ?" + guarda.Sql(t),
                         v) == 1;
}
