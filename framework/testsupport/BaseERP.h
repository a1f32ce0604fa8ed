#pragma once
// Test helper: a database of the suite's scripts (the wider ERP's tables included) for one
// test, embedded or on the run's server, with a connection of the suite's account and a
// program folder of its own whose settings point the framework's pool at it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/testsupport/SuiteDatabase.h"
#include "framework/KvTipos.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/testsupport/BaseTeste.h"

class TBaseERP {
 public:
  explicit TBaseERP(TTipoBase tipo);
  ~TBaseERP();

  TDBConnection& Conexao() { return *c_; }
  const TBaseTeste& Base() const { return base_; }
  const TSuiteFolder& Pasta() const { return pasta_; }
  // Registers the framework's pools ("TESSALYPOOL" and its audit one) for this database; the
  // manager forgets them with the object.
  void RegistraPool();
  // Fixture statements, each committed on its own.
  void Executa(const std::vector<std::string>& sql);
  // The first column of the first row of a selection, as text ("" without a row).
  std::string Valor(const std::string& sql);

 private:
  TSuiteFolder pasta_;
  TBaseTeste base_;
  std::unique_ptr<TDBConnection> c_;
};

// The fixture of the tests that run on both kinds of database: a TBaseERP per test and its
// connection (the server half skips without a server).
class TTesteERP : public TTesteBase {
 protected:
  void SetUp() override;
  std::unique_ptr<TBaseERP> erp_;
  KvTipos::TPointerConnection c_ = nullptr;
};

// The message of what the step raised; "" when it raised nothing.
std::string MensagemDe(const std::function<void()>& passo);
