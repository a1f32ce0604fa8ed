#pragma once
// TKvQueryFD: the query wrapper of the entity classes over a connection taken as it is now (a
// pooled one, for TKvSuperClassFD), with the reads and writes of TKvQueryBase (KvQuery.h), key
// generation and row deletion; its writes prefix their failures with "Erro. ".

#include <string>

#include "framework/KvQuery.h"

class TKvQueryFD : public TKvQueryBase {
 public:
  // The connection itself, as it is now.
  explicit TKvQueryFD(KvTipos::TFDPointerConnection iConexao);
  TClientDataSet& FData() { return Dados(); }

  // "select * from" the selectable key procedure (an executable one is executed): its first
  // column. Raises "Erro ao gerar a
  // chave com <proc>: ..." on any failure, never answers 0.
  int64_t GetID(const std::string& iNomeProcedure);
  // Deletes the current row of FData and writes it as Gravar does.
  bool Excluir(TKvTransacao* iTransacao = nullptr);

 protected:
  TDBConnection* Conexao() const override { return FConexao; }

 private:
  TDBConnection* FConexao;
};
