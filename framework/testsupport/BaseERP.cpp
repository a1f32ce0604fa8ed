#include "framework/testsupport/BaseERP.h"

#include <filesystem>

#include "app/core/acClassUtils.h"
#include "platform/data/TSQLQuery.h"

TBaseERP::TBaseERP(TTipoBase tipo) : base_(tipo, "erp.fdb") {
  const auto modelo = pasta_.Folder() / "modelo.fdb";
  TSuiteFolder::CopySuiteDatabase(modelo);
  base_.CopiaDe(modelo.string());
  std::filesystem::remove(modelo);
  // the suite's account and its password, as an installation keeps them
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, base_.Usuario());
  if (!base_.Senha().empty()) TacUtils::GravaSenhaBanco(base_.Senha());
  c_ = base_.Conecta();
}

TBaseERP::~TBaseERP() { c_.reset(); }

void TBaseERP::Executa(const std::vector<std::string>& sql) {
  for (const auto& s : sql) TSQLQuery::Exec(*c_, s, {});
}

std::string TBaseERP::Valor(const std::string& sql) {
  TSQLQuery q(*c_);
  q.SetSQL(sql);
  q.Open();
  return q.IsEmpty() ? "" : q.Rows()[0][0].AsString();
}
