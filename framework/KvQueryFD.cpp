/*
 * Adds key generation and row deletion to the shared query base, over a connection pointer fixed
 * at construction.
 */
#include "framework/KvQueryFD.h"

#include <stdexcept>

#include "framework/internal/Nomes.h"

TKvQueryFD::TKvQueryFD(KvTipos::TFDPointerConnection iConexao)
    : TKvQueryBase("Erro. "), FConexao(iConexao) {}

int64_t TKvQueryFD::GetID(const std::string& iNomeProcedure) {
  try {
    TDBConnection& c = Exige();
    const std::string nome = kv_interno::NomeProcedimento(c, iNomeProcedure);
    // a selectable procedure is read as a table, an executable one (the suite's GERA_ID_) run
    const TDBValue v = kv_interno::ProcedimentoSelecionavel(c, iNomeProcedure)
                           ? PrimeiroValor("select * from " + nome)
                           : PrimeiroValor("execute procedure " + nome);
    // Covers both no row and a null first column; the catch below adds the procedure's name to
    // this message too.
    if (v.IsNull()) throw std::runtime_error("o procedimento não devolveu a chave.");
    return v.AsInteger();
  } catch (const std::exception& e) {
    throw std::runtime_error("Erro ao gerar a chave com " + iNomeProcedure + ": " + e.what());
  }
}

bool TKvQueryFD::Excluir(TKvTransacao* iTransacao) {
  try {
    // Removes the row from the data set only; the database row goes with Gravar, together with any
    // other edits still pending.
    FData().Delete();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Erro. ") + e.what());
  }
  // Kept outside the try because Gravar prefixes its own failures; inside it "Erro. " would appear
  // twice.
  return Gravar(iTransacao);
}
