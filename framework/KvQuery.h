#pragma once
// TKvQuery (and TKvQueryFD, KvQueryFD.h): ad-hoc SQL work of the framework's entity classes on a
// caller's connection, with the loaded rows in a cached-update data set (Data, FData) that Gravar
// writes back. The caller hands over SQL fragments (fields, tables, conditions, whole statements)
// and keeps them its own: the table and key names of Count and LastRegister, and the procedure of
// GetID, are checked against the database first.
//
// Each operation runs in a transaction of its own when neither the caller nor a transaction
// given has one open (committed at its end, rolled back on failure), and in that transaction
// otherwise (left open). Failures raise std::runtime_error: the reads "Ocorreu algum erro ao
// buscar as informações no banco de dados: " and the cause (a read never answers 0 or "" for a
// failure); a row the database refuses while Gravar writes stops the whole write (nothing is
// written) with "Ocorreu algum erro ao tentar salvar os dados com a seguinte mensagem: " and the
// database's text, as TKvQuery raises it (TKvQueryFD prefixes "Erro. ").

#include <memory>
#include <string>

#include "framework/KvConexao.h"
#include "framework/KvTipos.h"
#include "platform/data/TClientDataSet.h"

enum class TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

class TKvQueryBase {
 public:
  virtual ~TKvQueryBase() = default;

  int64_t Count(const std::string& Key, const std::string& Table, const std::string& Conditions);
  // Field of the row with the highest positive key among those that meet the conditions;
  // "Tabela Vazia" when there is none.
  std::string LastRegister(const std::string& Key, const std::string& Field,
                           const std::string& Table, const std::string& Conditions);
  // "select Fields from Tables where Conditions"; blank conditions raise "Valor para pesquisa
  // não informado." before touching the database. True when a row came back; false without a
  // connection.
  bool LoadData(const std::string& Fields, const std::string& Tables, const std::string& Conditions,
                bool shwMessage);
  // The statement itself; a blank one raises "String de pesquisa não informada.".
  bool LoadData(const std::string& StrLivre, bool shwMessage);
  // A blank statement raises "Comando SQL não informado.".
  bool ExecutaSQL(const std::string& aSQL, TKvTransacao* pTransacao = nullptr);
  bool Gravar(TKvTransacao* pTransacao = nullptr);
  // The handler of a refused row: the change is dropped and the refusal raised.
  static void KvReconcileError(TClientDataSet& DataSet, const std::string& E,
                               TUpdateKind UpdateKind, TReconcileAction& Action);

 protected:
  TKvQueryBase(const std::string& prefixoEscrita) : prefixo_(prefixoEscrita) {}
  virtual TDBConnection* Conexao() const = 0;
  TDBConnection& Exige() const;
  TClientDataSet& Dados();
  // The first column of the first row of a selection (null without a row).
  TDBValue PrimeiroValor(const std::string& sql);
  std::unique_ptr<TClientDataSet> dados_;

 private:
  bool Carrega(const std::string& sql);
  std::string prefixo_;
};

class TKvQuery : public TKvQueryBase {
 public:
  // The caller's connection variable: the connection it holds when each operation runs.
  explicit TKvQuery(KvTipos::TPointerConnection& aSQLConnection);
  TClientDataSet& Data() { return Dados(); }

 protected:
  TDBConnection* Conexao() const override { return *FSQLConnection; }

 private:
  KvTipos::TPointerConnection* FSQLConnection;
};
