/*
 * Runs SQL for the entity classes: single-value reads, loads into a cached-update data set, direct
 * statements and the write-back of edited rows. The statements run inside EmTransacao, which
 * settles whether the transaction is the caller's or one made for the step. The data set dados_ is
 * the shared state: Carrega replaces it after a successful load, the caller edits it through
 * Dados, and Gravar sends the pending changes. Blank arguments are refused outside the try blocks,
 * so their messages carry no prefix.
 */
#include "framework/KvQuery.h"

#include <stdexcept>

#include "framework/internal/Leitura.h"
#include "framework/internal/Nomes.h"
#include "framework/internal/Transacao.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace {

constexpr const char* kErroLeitura =
    "Ocorreu algum erro ao buscar as informações no banco de dados: ";

// The step in the given transaction (started when it is not active, left open) or in one of
// its own on the connection.
template <class F>
void EmTransacao(TDBConnection& c, TKvTransacao* dada, F&& passo) {
  if (dada) {
    // A transaction given without a connection is bound to this one before it is started. Nothing
    // here commits it or rolls it back, even when the step throws: that stays with the caller.
    if (!dada->Connection) dada->Connection = &c;
    if (!dada->Active()) dada->StartTransaction();
    passo();
    return;
  }
  kv_interno::TTransacaoPropria t(&c);
  passo();
  // Reached only when the step returns; an exception from it skips the commit.
  t.Commit();
}

// The first column of the first row of a selection; empty without a row.
TDBValue Primeiro(TDBConnection& c, const std::string& sql, TKvTransacao* dada = nullptr) {
  TDBValue v;
  EmTransacao(c, dada, [&] { v = kv_interno::Primeiro(c, sql); });
  return v;
}

}  // namespace

TDBConnection& TKvQueryBase::Exige() const {
  TDBConnection* c = Conexao();
  // The null test has to come first. Count and LastRegister call this inside their try, so the
  // message reaches their callers behind the reading prefix.
  if (!c || !c->Connected())
    throw std::runtime_error("Conexão com o banco de dados não está aberta.");
  return *c;
}

TDBValue TKvQueryBase::PrimeiroValor(const std::string& sql) { return Primeiro(Exige(), sql); }

TClientDataSet& TKvQueryBase::Dados() {
  // Made on first use, so the data set can be reached before a load; it takes the connection held
  // at that moment.
  if (!dados_) dados_ = std::make_unique<TClientDataSet>(Conexao());
  return *dados_;
}

int64_t TKvQueryBase::Count(const std::string& Key, const std::string& Table,
                            const std::string& Conditions) {
  try {
    TDBConnection& c = Exige();
    // The table name is looked up before the statement is put together, so a text such as "FAT_NF;
    // delete from FAT_NF" raises here and is not run.
    const std::string tabela = kv_interno::NomeTabela(c, Table);
    std::string sql = "select Count(" + kv_interno::NomeCampo(c, Table, Key, true) +
                      ") Qtde_Total from " + tabela;
    if (!Trim(Conditions).empty()) sql += " where " + Conditions;
    return Primeiro(c, sql).AsInteger();
  } catch (const std::exception& e) {
    throw std::runtime_error(kErroLeitura + std::string(e.what()));
  }
}

std::string TKvQueryBase::LastRegister(const std::string& Key, const std::string& Field,
                                       const std::string& Table, const std::string& Conditions) {
  try {
    TDBConnection& c = Exige();
    const std::string tabela = kv_interno::NomeTabela(c, Table);
    // The inner select finds the highest key and the outer one fetches Field for it. With keys 1
    // and 2 for company 1 and key 3 for company 2, the condition FNF_FK_EMPRESA = 1 gives key 2
    // and that row's FNF_NUMERO, 20.
    const std::string chave = kv_interno::NomeCampo(c, Table, Key);
    // the conditions choose among the rows, so the highest key is one of those they keep
    std::string sql = "select " + kv_interno::NomeCampo(c, Table, Field) + " from " + tabela +
                      " where " + chave + " = (select max(" + chave + ") from " + tabela +
                      " where " + chave + " > 0";
    // The parentheses keep an "or" inside the conditions from undoing the test for a positive key.
    if (!Trim(Conditions).empty()) sql += " and (" + Conditions + ")";
    sql += ")";
    std::vector<TRow> linhas;
    EmTransacao(c, nullptr, [&] { linhas = kv_interno::Le(c, sql); });
    // With no row kept, max is null, the comparison matches nothing and the list is empty. A null
    // Field in a row that was found gives its own text, not "Tabela Vazia".
    return linhas.empty() ? "Tabela Vazia" : linhas[0][0].AsString();
  } catch (const std::exception& e) {
    throw std::runtime_error(kErroLeitura + std::string(e.what()));
  }
}

bool TKvQueryBase::Carrega(const std::string& sql) {
  TDBConnection* c = Conexao();
  // A null connection is answered with false, not raised as in Exige, and the rows loaded before
  // stay in place.
  if (!c) return false;
  try {
    // Filled aside and moved into dados_ only after it has opened, so a failed load leaves the
    // earlier rows as they were.
    auto ds = std::make_unique<TClientDataSet>(c);
    // The event passes no action, so a local one fills the parameter; KvReconcileError throws each
    // time, and the value is not read afterwards.
    ds->OnReconcileError = [](TClientDataSet& d, const std::string& m, TUpdateKind k) {
      TReconcileAction a = TReconcileAction::raSkip;
      KvReconcileError(d, m, k, a);
    };
    ds->SetCommandText(sql);
    EmTransacao(*c, nullptr, [&] {
      ds->Open();
      // Makes the rows as read the baseline, so that Gravar sends only edits made after the load.
      ds->MergeChangeLog();
    });
    // The former data set is destroyed here; a reference taken from Data or FData before the load
    // must not be used after it.
    dados_ = std::move(ds);
    return !dados_->IsEmpty();
  } catch (const std::exception& e) {
    throw std::runtime_error(kErroLeitura + std::string(e.what()));
  }
}

bool TKvQueryBase::LoadData(const std::string& Fields, const std::string& Tables,
                            const std::string& Conditions, bool) {
  if (Trim(Conditions).empty()) throw std::runtime_error("Valor para pesquisa não informado.");
  return Carrega("select " + Fields + " from " + Tables + " where " + Conditions);
}

bool TKvQueryBase::LoadData(const std::string& StrLivre, bool) {
  if (Trim(StrLivre).empty()) throw std::runtime_error("String de pesquisa não informada.");
  return Carrega(StrLivre);
}

bool TKvQueryBase::ExecutaSQL(const std::string& aSQL, TKvTransacao* pTransacao) {
  if (Trim(aSQL).empty()) throw std::runtime_error("Comando SQL não informado.");
  try {
    TDBConnection& c = Exige();
    EmTransacao(c, pTransacao, [&] { TSQLQuery::ExecDirect(c, aSQL); });
    return true;
  } catch (const std::exception& e) {
    // The prefix is "" for TKvQuery and "Erro. " for TKvQueryFD.
    throw std::runtime_error(prefixo_ + e.what());
  }
}

bool TKvQueryBase::Gravar(TKvTransacao* pTransacao) {
  try {
    TDBConnection& c = Exige();
    int falhas = 0;
    // The 0 allows no refused row. On a data set loaded by Carrega a refusal arrives as an
    // exception from KvReconcileError, which passes through EmTransacao before its commit.
    EmTransacao(c, pTransacao, [&] { falhas = Dados().ApplyUpdates(0); });
    return falhas == 0;
  } catch (const std::exception& e) {
    throw std::runtime_error(prefixo_ + e.what());
  }
}

void TKvQueryBase::KvReconcileError(TClientDataSet&, const std::string& E, TUpdateKind,
                                    TReconcileAction& Action) {
  // Set before the throw, so the caller's variable holds raCancel even though the function does
  // not return.
  Action = TReconcileAction::raCancel;
  // every refused row is reported: a change dropped in silence is a change lost
  throw std::runtime_error(
      "Ocorreu algum erro ao tentar salvar os dados com a seguinte mensagem: " + E);
}

// The address of the caller's variable is kept, so that variable must outlive this object.
TKvQuery::TKvQuery(KvTipos::TPointerConnection& aSQLConnection)
    : TKvQueryBase(""), FSQLConnection(&aSQLConnection) {}
