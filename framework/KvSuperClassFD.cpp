/*
 * Gives an entity a reader over its own connection or the caller's, opened from a pool definition
 * when needed. The connection is prepared before the reader is made, because the reader keeps the
 * pointer it is handed then. getMemTable works through a reader of its own, so the rows held by
 * Reader stay as they are.
 */
#include "framework/KvSuperClassFD.h"

#include "framework/TClassUtils.h"
#include "platform/ZUZaUtil.h"

bool TKvSuperClassFD::Prepara(TKvConexao& c, const std::string& nomeDefinicao) {
  if (!kv::TClassUtils::getConexao(c, nomeDefinicao)) return false;
  c.AutoCommit = false;  // the entity commits its own work
  return true;
}

TKvSuperClassFD::TKvSuperClassFD(const std::string& pNomePoolConexao)
    : propria_(std::make_unique<TKvConexao>()) {
  // propria_ owns the connection and FConexao only points to it; with the other constructor
  // FConexao points to the caller's, which must outlive the entity.
  FConexao = propria_.get();
  Prepara(*FConexao, pNomePoolConexao);
  Reader = std::make_unique<TKvQueryFD>(FConexao->Conexao());
}

TKvSuperClassFD::TKvSuperClassFD(TKvConexao& pFDConnection) : FConexao(&pFDConnection) {
  if (!FConexao->Connected()) Prepara(*FConexao, kv::TClassUtils::kPool);
  Reader = std::make_unique<TKvQueryFD>(FConexao->Conexao());
}

// The reader holds a pointer to the connection, so it is released while the connection still
// exists.
TKvSuperClassFD::~TKvSuperClassFD() { Reader.reset(); }

std::unique_ptr<TClientDataSet> TKvSuperClassFD::getMemTable(const std::string& iSelect) {
  if (Trim(iSelect).empty()) return nullptr;
  TKvQueryFD leitor(FConexao->Conexao());
  leitor.LoadData(iSelect, false);
  TClientDataSet& origem = leitor.FData();
  // Made without a connection, so the copy does not depend on the reader, which ends with this
  // call.
  auto tabela = std::make_unique<TClientDataSet>();
  // The fields have to be defined before CreateDataSet, and in the source's order, because the
  // values are copied by position.
  for (int i = 0; i < origem.FieldCount(); ++i) {
    TField& f = origem.Fields(i);
    tabela->AddFieldDef({f.FieldName(), f.DataType(), f.Size(), f.Scale(), f.Origin(), false});
  }
  tabela->CreateDataSet();
  for (origem.First(); !origem.Eof(); origem.Next()) {
    tabela->Append();
    for (int i = 0; i < origem.FieldCount(); ++i)
      tabela->Fields(i).SetValue(origem.Fields(i).Value());
    tabela->Post();
  }
  // The loop leaves the cursor on the last row added; the caller gets the table at its first.
  tabela->First();
  return tabela;
}
