/*
 * Reads CFOP rows through one query that stays open between calls, so Campo answers from the row
 * the last find left there.
 */
#include "app/core/acCFOP.h"

#include "platform/data/TSQLQuery.h"

TacCFOP::TacCFOP(TDBConnection& conexao, const std::string& codigo)
    : query_(std::make_unique<TSQLQuery>(conexao)) {
  if (!codigo.empty()) findCodigo(codigo);
}

TacCFOP::~TacCFOP() = default;

bool TacCFOP::find(const std::string& pCondicao, const TParams& params) {
  query_->Close();
  query_->SetSQL("select c.* from cfop c where " + pCondicao);
  // The statement's own markers drive the loop, so values are matched by name and their order in
  // `params` does not matter.
  for (int i = 0; i < query_->Params.Count(); ++i)
    query_->Params[i].Value = params.ParamByName(query_->Params[i].Name).Value;
  query_->Open();
  return !query_->IsEmpty();
}

bool TacCFOP::findCodigo(const std::string& codigo) {
  TParams p;
  p.Add("pCodigo").SetAsString(codigo);
  return find("c.cfop_codigo = :pCodigo", p);
}

std::string TacCFOP::Campo(const std::string& nome) const {
  if (!query_->Active() || query_->IsEmpty()) return "";
  return query_->FieldByName(nome).AsString();
}
