#pragma once
// TKvSuperClassFD: a base of the framework's entity classes over a connection of its own taken
// from a pooled definition, or a caller's connection (prepared under "TESSALYPOOL" when it is
// not connected yet), with a TKvQueryFD as its reader. A connection that cannot be had leaves the
// reader without one: its reads raise.

#include <memory>
#include <string>

#include "framework/KvConexao.h"
#include "framework/KvQueryFD.h"

class TKvSuperClassFD {
 public:
  explicit TKvSuperClassFD(const std::string& pNomePoolConexao);
  explicit TKvSuperClassFD(TKvConexao& pFDConnection);
  virtual ~TKvSuperClassFD();

  // A new in-memory table with the rows of the statement, the caller's; null for a blank one
  // (no database touched). The reader's errors reach the caller.
  std::unique_ptr<TClientDataSet> getMemTable(const std::string& iSelect);
  TKvConexao* Conexao() const { return FConexao; }

  // Connection definition name, no login prompt, no automatic commit, every row fetched, the
  // pool's limit; true when it connected, false for any failure.
  static bool Prepara(TKvConexao& c, const std::string& nomeDefinicao);

 protected:
  TKvConexao* FConexao;
  std::unique_ptr<TKvQueryFD> Reader;

 private:
  std::unique_ptr<TKvConexao> propria_;
};
