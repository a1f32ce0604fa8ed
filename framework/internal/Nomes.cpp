/*
 * Turns names given by callers into quoted identifiers that can be joined into a statement. Each
 * lookup folds the name with Dobrado, binds it as a value in a query on a system table through
 * Procura, and quotes the result with Aspas. An empty answer from Procura means "not found", which
 * the Nome functions turn into an exception and the two yes-or-no functions into false.
 */
#include "framework/internal/Nomes.h"

#include <stdexcept>

#include "framework/internal/Leitura.h"
#include "framework/internal/Texto.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace kv_interno {

namespace {

constexpr std::size_t kMaximoNome = 31;

std::string Aspas(const std::string& nome) {
  std::string r = "\"";
  // An inner quote is doubled, so it cannot end the identifier early: A"B becomes "A""B".
  for (char ch : nome) r += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return r + "\"";
}

// The stored name, or "" when the system table has no such row (nor can have: the engine's
// names are at most 31 bytes).
std::string Procura(TDBConnection& c, const char* sql, const std::vector<TDBValue>& valores) {
  // One value of 32 bytes or more settles the answer without a query.
  for (const auto& v : valores)
    if (v.AsString().size() > kMaximoNome) return "";
  // The system tables pad their names with blanks, which would otherwise end up inside the quotes.
  return Trim(Primeiro(c, sql, valores).AsString());
}

}  // namespace

std::string Dobrado(const std::string& nome) { return MaiusculasASCII(Trim(nome)); }

std::string NomeTabela(TDBConnection& c, const std::string& tabela) {
  const std::string n =
      Procura(c, "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$RELATION_NAME = ?",
              {TDBValue::Text(Dobrado(tabela))});
  if (n.empty())
    throw std::invalid_argument("Tabela \"" + tabela + "\" não encontrada no banco de dados.");
  return Aspas(n);
}

std::string NomeCampo(TDBConnection& c, const std::string& tabela, const std::string& campo,
                      bool asterisco) {
  if (asterisco && Trim(campo) == "*") return "*";
  const std::string n = Procura(c,
                                "select RDB$FIELD_NAME from RDB$RELATION_FIELDS where "
                                "RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?",
                                {TDBValue::Text(Dobrado(tabela)), TDBValue::Text(Dobrado(campo))});
  // An unknown table also ends here, since no row matches the pair.
  if (n.empty())
    throw std::invalid_argument("Campo \"" + campo + "\" não encontrado na tabela \"" +
                                Dobrado(tabela) + "\".");
  return Aspas(n);
}

bool ProcedimentoExiste(TDBConnection& c, const std::string& procedimento) {
  return !Procura(c, "select RDB$PROCEDURE_NAME from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?",
                  {TDBValue::Text(Dobrado(procedimento))})
              .empty();
}

bool ProcedimentoSelecionavel(TDBConnection& c, const std::string& procedimento) {
  // The engine stores 1 for a selectable procedure. An unknown one gives "" and so false as well;
  // ProcedimentoExiste tells the two apart.
  return Procura(c, "select RDB$PROCEDURE_TYPE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?",
                 {TDBValue::Text(Dobrado(procedimento))}) == "1";
}

std::string NomeProcedimento(TDBConnection& c, const std::string& procedimento) {
  if (!ProcedimentoExiste(c, procedimento))
    throw std::invalid_argument("Procedimento \"" + procedimento +
                                "\" não encontrado no banco de dados.");
  // The lookup compared for equality with the folded name, so that name can be quoted without
  // reading it again.
  return Aspas(Dobrado(procedimento));
}

std::string NomeGatilho(TDBConnection& c, const std::string& gatilho) {
  const std::string n =
      Procura(c, "select RDB$TRIGGER_NAME from RDB$TRIGGERS where RDB$TRIGGER_NAME = ?",
              {TDBValue::Text(Dobrado(gatilho))});
  if (n.empty())
    throw std::invalid_argument("Gatilho \"" + gatilho + "\" não encontrado no banco de dados.");
  return Aspas(n);
}

}  // namespace kv_interno
