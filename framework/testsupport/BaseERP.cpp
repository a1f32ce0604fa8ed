/*
 * Builds a private copy of the suite's database for a test and opens a connection to it. The
 * constructor copies the model, stores the account in the settings, then connects; TTesteERP does
 * this in SetUp for each parameter value.
 */
#include "framework/testsupport/BaseERP.h"

#include <filesystem>

#include "app/core/acClassUtils.h"
#include "framework/KvConexao.h"
#include "framework/TClassUtils.h"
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

TBaseERP::~TBaseERP() {
  // The connection goes first, then the manager's pools; the database and folder members are
  // destroyed only after this body.
  c_.reset();
  TFDManager::Instancia().Fecha();
}

void TBaseERP::RegistraPool() {
  kv::TClassUtils::conectaPoolConexao(TFDManager::Instancia(), base_.Local(),
                                      kv::TClassUtils::kPool);
}

void TBaseERP::Executa(const std::vector<std::string>& sql) {
  for (const auto& s : sql) TSQLQuery::ExecDirect(*c_, s);  // procedure bodies name ":variables"
}

std::string TBaseERP::Valor(const std::string& sql) {
  TSQLQuery q(*c_);
  q.SetSQL(sql);
  q.Open();
  return q.IsEmpty() ? "" : q.Rows()[0][0].AsString();
}

void TTesteERP::SetUp() {
  TTesteBase::SetUp();
  // A skip raised in the base SetUp returns only from that function, so without this check the
  // database would still be built.
  if (IsSkipped()) return;
  erp_ = std::make_unique<TBaseERP>(GetParam());
  c_ = &erp_->Conexao();
}

std::string MensagemDe(const std::function<void()>& passo) {
  try {
    passo();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}
