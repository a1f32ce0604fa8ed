#pragma once
// Names of tables, columns, procedures and triggers that callers hand to the framework: each is
// looked up in the engine's system tables (as the engine folds an unquoted name: the letters a
// to z in upper case) and enters a statement only as the quoted name found there. A name that is
// not there raises std::invalid_argument with the Portuguese text below.

#include <string>

class TDBConnection;

namespace kv_interno {

// "\"TABELA\""; raises "Tabela \"x\" não encontrada no banco de dados."
std::string NomeTabela(TDBConnection& c, const std::string& tabela);
// "\"CAMPO\"" of the table; "*" stays "*" when `asterisco`. Raises "Campo \"x\" não encontrado
// na tabela \"T\"."
std::string NomeCampo(TDBConnection& c, const std::string& tabela, const std::string& campo,
                      bool asterisco = false);
// Raise "Procedimento \"x\" não encontrado no banco de dados." and "Gatilho \"x\" não
// encontrado no banco de dados."
std::string NomeProcedimento(TDBConnection& c, const std::string& procedimento);
std::string NomeGatilho(TDBConnection& c, const std::string& gatilho);
bool ProcedimentoExiste(TDBConnection& c, const std::string& procedimento);
// Whether the procedure returns rows (SUSPEND), rather than one set of outputs.
bool ProcedimentoSelecionavel(TDBConnection& c, const std::string& procedimento);
// The folded name (ASCII upper case, blanks trimmed) without quotes.
std::string Dobrado(const std::string& nome);

}  // namespace kv_interno
