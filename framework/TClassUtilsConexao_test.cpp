// Connection builders, pools and keys of the framework, on Firebird (embedded and server).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/acClassUtils.h"
#include "framework/KvConexao.h"
#include "framework/TClassUtils.h"
#include "framework/testsupport/BaseERP.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TSQLQuery.h"

namespace {

using kv::TClassUtils;

// Only text is compared, so no database is opened. The disk matters just for the two local rows,
// whose file must not exist on the machine.
TEST(TClassUtilsConexao, PoolDefinitionsAndAuditPaths) {
  TSuiteFolder pasta;
  EXPECT_EQ(TClassUtils::ParametrosPool("srv:/dados/base.fdb"),
            (std::vector<std::string>{
                "Database=srv:/dados/base.fdb", "User_Name=TESSALY", "Password=", "SQLDialect=3",
                "CharacterSet=WIN1252", "DriverID=FB", "Pooled=True", "POOL_CleanupTimeout=45000",
                "POOL_ExpireTimeout=90000", "POOL_MaximumItems=100000", "AutoCommitUpdates=False"}))
      << "the suite's own account, no password in the list";
  EXPECT_EQ(TClassUtils::ParametrosPoolAuditoria("/dados/base.fdb"),
            (std::vector<std::string>{"Database=/dados/Auditoria.fdb", "User_Name=TESSALY",
                                      "Password=", "CharacterSet=WIN1252", "DriverID=FB",
                                      "Pooled=True", "POOL_CleanupTimeout=45000",
                                      "POOL_ExpireTimeout=90000", "POOL_MaximumItems=0"}));
  // Pairs of input and expected audit path. The second and third rows take the forward-slash
  // branch, the local rows take the disk check and come back empty, and the last shows that
  // another host's path is returned unchecked.
  const std::pair<const char*, const char*> auditoria[] = {
      {"server:C:\\Dados\\Base.fdb", "server:C:\\Dados\\Auditoria.fdb"},
      {"server:/opt/dados/base.fdb", "server:/opt/dados/Auditoria.fdb"},
      {"/opt/dados/base.fdb", "/opt/dados/Auditoria.fdb"},
      {"localhost:C:\\Dados\\Base.fdb", ""},  // no such file on this machine
      {"127.0.0.1:C:\\Dados\\Base.fdb", ""},
      {"outro:C:\\Dados\\Base.fdb", "outro:C:\\Dados\\Auditoria.fdb"},  // not checked
  };
  for (const auto& [de, para] : auditoria) {
    SCOPED_TRACE(de);
    EXPECT_EQ(TClassUtils::ajustaPathDB(de), para);
  }
  EXPECT_EQ(TClassUtils::CaminhoAuditoria("srv:/opt/dados/base.fdb"),
            "srv:/opt/dados/Auditoria.fdb");
}

// The builders fill in Params before they connect, so the lists can be examined after the failure.
// The expected messages need a system without the MSSQL driver.
TEST(TClassUtilsConexao, SqlServerListsAreBuiltAndTheirConnectionFails) {
  TSuiteFolder pasta;
  TKvConexao c;
  EXPECT_EQ(MensagemDe([&] {
              TClassUtils::ConfiguraConexaoSQLSeverFireDac(c, "srv", "ERP", true, "u", "p");
            }),
            "ERRO: Driver MSSQL não disponível neste sistema.");
  EXPECT_EQ(c.Params, (std::vector<std::string>{"DriverID=MSSQL", "Database=ERP", "OSAuthent=Yes",
                                                "Server=srv"}))
      << "operating-system authentication sends neither user nor password";
  // Wrapped only to absorb the exception; the message was checked above, and this call is made for
  // the list it leaves in c.
  MensagemDe(
      [&] { TClassUtils::ConfiguraConexaoSQLSeverFireDac(c, "srv", "ERP", false, "u", "p"); });
  EXPECT_EQ(c.Params, (std::vector<std::string>{"DriverID=MSSQL", "Database=ERP", "OSAuthent=No",
                                                "Server=srv", "Password=p", "User_Name=u"}));
  EXPECT_EQ(
      MensagemDe([&] { TClassUtils::ConfiguraConexaoSQLSever(c, "ERP", "srv", true, "u", "p"); }),
      "Ocorreu algum erro ao tentar se conectar ao Banco de dados com a seguinte "
      "mensagem:\r\nDriver MSSQL não disponível neste sistema.");
  EXPECT_EQ(c.ConnectionName, "MSSQLConnection");
  EXPECT_EQ(c.DriverName, "MSSQL");
  // Stops the test when the size differs, because the checks below index up to 22. They are
  // positional, so an entry inserted in the builder's list shifts them.
  ASSERT_EQ(c.Params.size(), 23u);
  EXPECT_EQ(c.Params[10], "HostName=srv");
  EXPECT_EQ(c.Params[15], "OSAuthentication=True");
  EXPECT_EQ(c.Params[16], "OS Authentication=True");
  EXPECT_EQ(c.Params[18], "User_Name=u") << "added under operating-system authentication too";
  EXPECT_EQ(c.Params[22], "Prepare SQL=False");
  EXPECT_FALSE(c.Connected());
}

// Gives the parameterised tests their database through erp_. The macro at the end of the file
// supplies the parameters.
class TConexoes : public TTesteERP {};

// Each builder is called with an empty or blank user name and must come out with the suite's
// account. Paths that do not exist then show how each one reports a failure.
TEST_P(TConexoes, BuildersConnectWithTheSuitesAccount) {
  TKvConexao c;
  EXPECT_TRUE(TClassUtils::ConfiguraConexao(c, erp_->Base().Local(), "", ""));
  EXPECT_TRUE(c.Connected());
  EXPECT_EQ(c.ConnectionName, "FBConnection");
  EXPECT_EQ(c.Params.front(), "DriverName=Firebird");
  EXPECT_EQ(c.Param("User_Name"), "TESSALY") << "never an administrator";
  // The list names VendorLib twice, and both entries are expected at their own positions, 13 and
  // 18.
  EXPECT_EQ(c.Params[13], "VendorLib=gds32.dll");
  EXPECT_EQ(c.Params[18], "VendorLib=fbclient.dll");
  EXPECT_EQ(erp_->Valor("select count(*) from FAT_NF"), "0");

  TKvConexao fd;
  // Three blanks stand for no user name, since the builder trims before deciding.
  EXPECT_TRUE(TClassUtils::ConfiguraConexaoFirebirdFireDac(fd, erp_->Base().Local(), "   ", ""));
  EXPECT_EQ(fd.Param("User_Name"), "TESSALY");
  EXPECT_EQ(fd.Params.back(), "Port=3050");

  const std::string erro = MensagemDe([&] {
    TClassUtils::ConfiguraConexaoFirebirdFireDac(fd, erp_->Base().LocalAoLado("nada.fdb"), "", "");
  });
  // Only the start is compared, because the rest of the message is the engine's own text.
  EXPECT_EQ(erro.rfind("ERRO:\r\n", 0), 0u) << erro;
  TDBConnection db;
  EXPECT_TRUE(TClassUtils::conecta(db, erp_->Base().Local()));
  EXPECT_EQ(MensagemDe([&] { TClassUtils::conecta(db, erp_->Base().LocalAoLado("nada.fdb")); }),
            "Não foi possível a conexão com o banco de dados, \rpor favor entre em contato com o "
            "suporte técnico.");
  // Starts empty on purpose: the method has to create the connection itself.
  std::unique_ptr<TKvConexao> direta;
  EXPECT_TRUE(TClassUtils::getConectaFiredac(direta, erp_->Base().Local()));
}

// The order of the steps matters: the first attempt has to run before RegistraPool, since the
// definitions are kept in the manager's single instance.
TEST_P(TConexoes, PooledConnectionsComeBackToThePool) {
  TKvConexao c;
  EXPECT_FALSE(TClassUtils::getConexao(c, TClassUtils::kPool)) << "no definition registered";
  erp_->RegistraPool();
  // It throws instead of returning false because the definitions are registered outside the
  // method's try.
  EXPECT_THROW(TClassUtils::conectaPoolConexao(TFDManager::Instancia(), erp_->Base().Local(),
                                               TClassUtils::kPool),
               EDatabaseError)
      << "a name registered already";
  EXPECT_TRUE(TFDManager::Instancia().IsConnectionDef(TClassUtils::kPoolAuditoria));
  EXPECT_FALSE(TClassUtils::getConexao(c, "OUTRO"));
  ASSERT_TRUE(TClassUtils::getConexao(c, TClassUtils::kPool));
  // Kept only to compare addresses after c is closed and opened again.
  TDBConnection* primeira = c.Conexao();
  c.Close();
  EXPECT_EQ(TFDManager::Instancia().Ociosas(TClassUtils::kPool), 1);
  ASSERT_TRUE(TClassUtils::getConexao(c, TClassUtils::kPool));
  EXPECT_EQ(c.Conexao(), primeira) << "the idle one is taken again";
  EXPECT_EQ(TFDManager::Instancia().Ociosas(TClassUtils::kPool), 0);
  // Leaves a transaction open on purpose, to show that closing still returns the connection to the
  // pool as an idle one.
  c.Conexao()->StartTransaction();
  c.Close();
  EXPECT_EQ(TFDManager::Instancia().Ociosas(TClassUtils::kPool), 1)
      << "its transaction rolled back, it is idle again";

  std::unique_ptr<TKvConexao> conexao;
  std::unique_ptr<TKvTransacao> transacao;
  // Both pointers are empty, so the call has to create them, and the transaction must point at the
  // very connection obtained.
  ASSERT_TRUE(TClassUtils::getConexao(conexao, transacao));
  EXPECT_EQ(transacao->Connection, conexao->Conexao());
  transacao->StartTransaction();
  EXPECT_TRUE(transacao->Active());
  transacao->Commit();
}

// The keys run a, a + 1, a + 2: each successful call takes one, in either case of the name, and
// the failed call without a pool in between takes none.
TEST_P(TConexoes, KeysComeFromTheProceduresOrRaise) {
  const int64_t a = TClassUtils::getID(&erp_->Conexao(), "GERA_ID_NF");
  EXPECT_EQ(TClassUtils::getID(&erp_->Conexao(), "gera_id_nf"), a + 1);
  // Has to come before RegistraPool, as it expects the pool to be missing.
  EXPECT_EQ(MensagemDe([&] { TClassUtils::getID("GERA_ID_NF"); }),
            "Erro ao gerar a chave com GERA_ID_NF: sem conexão com o banco de dados.");
  erp_->RegistraPool();
  EXPECT_EQ(TClassUtils::getID("GERA_ID_NF"), a + 2);
  EXPECT_EQ(MensagemDe([&] { TClassUtils::getID("GERA_ID_NADA"); }),
            "Erro ao gerar a chave com GERA_ID_NADA: Procedimento \"GERA_ID_NADA\" não "
            "encontrado no banco de dados.");
  // The whole text, semicolon included, is looked up as one procedure name; it is not found, so
  // nothing of it runs.
  EXPECT_EQ(MensagemDe([&] { TClassUtils::getID(&erp_->Conexao(), "GERA_ID_NF; drop table NF"); }),
            "Erro ao gerar a chave com GERA_ID_NF; drop table NF: Procedimento \"GERA_ID_NF; drop "
            "table NF\" não encontrado no banco de dados.");
}

// The null entry in the list must be skipped. Binding b to no connection afterwards also closes
// it, although it was open with a row.
TEST_P(TConexoes, DataSetsAreBoundToAConnection) {
  TClientDataSet a, b;
  b.SetCommandText("select count(*) N from FAT_NF");
  TClassUtils::ConectaSQL({&a, &b, nullptr}, &erp_->Conexao());
  EXPECT_EQ(a.Connection(), &erp_->Conexao());
  b.Open();
  EXPECT_EQ(b.FieldByName("N").AsInteger(), 0);
  TClassUtils::ConectaFiredac({&b}, nullptr);
  EXPECT_FALSE(b.Active());
  EXPECT_EQ(b.Connection(), nullptr);
}

// Instantiates the fixture's tests for the embedded engine and for the server; without it the
// TEST_P bodies would have no parameters to run with.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TConexoes);

}  // namespace
