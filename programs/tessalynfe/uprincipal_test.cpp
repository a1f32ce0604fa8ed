#include "programs/tessalynfe/uprincipal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <deque>
#include <fstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "app/core/ulogin.h"
#include "app/core/uselempresa.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;

namespace {

// Answers the modal windows of the start-up in turn, as the operator would.
class TRoteiro {
 public:
  TRoteiro() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (w && !passos_.empty() && passos_.front()(w)) passos_.pop_front();
    });
    timer_.start(20);
  }
  void Login(const std::string& login, const std::string& senha) {
    passos_.push_back([=](QWidget* w) {
      auto* f = dynamic_cast<TfrmLogin*>(w);
      if (!f) return false;
      f->edtLogin->setText(QString::fromStdString(login));
      f->edtSenha->setText(QString::fromStdString(senha));
      f->btnConfirmar->click();
      return true;
    });
  }
  void Empresa(int linha) {
    passos_.push_back([=](QWidget* w) {
      auto* f = dynamic_cast<TfrmSelEmpresa*>(w);
      if (!f) return false;
      f->gridSelEmpresa->selectRow(linha);
      f->btnSelecionar->click();
      return true;
    });
  }
  bool Terminou() const { return passos_.empty(); }

 private:
  QTimer timer_;
  std::deque<std::function<bool(QWidget*)>> passos_;
};

class PrincipalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LimpaContexto();
    TAplicacao::Reinicia();
  }
  void TearDown() override {
    delete dm;
    dm = nullptr;
    LimpaContexto();
    TAplicacao::Reinicia();
  }
  static void Empresa(TDBConnection& c, int id, const std::string& razao,
                      const std::string& fantasia) {
    TSQLQuery::Exec(
        c,
        "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao, emp_numero_registro) "
        "values (?, ?, ?, 'A', ?)",
        {TDBValue::Integer(id), TDBValue::Text(razao), TDBValue::Text(fantasia),
         TDBValue::Text("REG" + std::to_string(id))});
  }
  static std::unique_ptr<TDBConnection> Conecta(const fs::path& db) {
    auto c = std::make_unique<TDBConnection>();
    TacUtils::conecta(*c, db.string());
    return c;
  }

  TSuiteFolder pasta_;
  TMensagensGravadas msgs_;
};

}  // namespace

TEST_F(PrincipalTest, FirstRunCreatesTheDefaultDatabaseFromTheScriptsAndOpensTheLogin) {
  fs::create_directories(pasta_.Folder() / "Script");
  for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
    if (e.path().extension() == ".sql")
      fs::copy_file(e.path(), pasta_.Folder() / "Script" / e.path().filename());
  ASSERT_TRUE(PreparaBasePadrao());
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  ASSERT_TRUE(fs::exists(base));
  EXPECT_TRUE(fs::is_empty(pasta_.Folder() / "Script"));  // every script ran
  EXPECT_TRUE(PreparaBasePadrao());                       // an existing database is left as it is

  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "primeira-9");
  {
    auto c = Conecta(base);
    Empresa(*c, 1, "Primeira Ltda", "Primeira");
  }
  TRoteiro roteiro;
  roteiro.Login("ADMIN", "primeira-9");
  roteiro.Empresa(0);
  TfrmPrincipal f;
  EXPECT_TRUE(f.Inicia());
  EXPECT_TRUE(roteiro.Terminou());
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e  - [ Primeira Ltda ] | [ Primeira ]");
  EXPECT_EQ(TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN"), base.string());
}

TEST_F(PrincipalTest, StartUpLogsInSelectsTheCompanyAndChangesIt) {
  fs::create_directories(pasta_.Folder() / "Base");
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(base);
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
  {
    auto c = Conecta(base);
    Empresa(*c, 1, "Alfa Comércio Ltda", "Alfa");
    Empresa(*c, 2, "Beta Serviços SA", "Beta");
  }
  TRoteiro roteiro;
  roteiro.Login("ADMIN", "inicial-1");
  roteiro.Empresa(0);
  TfrmPrincipal f;
  ASSERT_TRUE(f.Inicia());
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_EQ(idEmpresa, "1");
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e  - [ Alfa Comércio Ltda ] | [ Alfa ]");
  EXPECT_EQ(f.lblInfoPrincipal->text().toStdString(),
            "Versão:  [ 3.00 ]     Usuário:  ADMINISTRADOR     Atualização:  [ 3.18 ]");
  // screens of later work stay disabled; hidden entries cannot be reached
  EXPECT_TRUE(f.acConfiguracao->isEnabled());
  EXPECT_TRUE(f.acMudaEmpresa->isEnabled());
  EXPECT_FALSE(f.acGerenciarNFe->isEnabled());
  EXPECT_FALSE(f.acCadProdutos->isEnabled());
  EXPECT_FALSE(f.acCadSTBICMS->isVisible());
  EXPECT_FALSE(f.MenuIntegracao->menuAction()->isVisible());
  EXPECT_TRUE(f.acDFeManifesto->isVisible());
  EXPECT_EQ(f.acGerenciarNFe->shortcut(), QKeySequence(Qt::Key_F10));
  // a screen registered later is enabled once a company is selected
  bool aberta = false;
  f.RegistraTela(f.acGerenciarNFe, [&] { aberta = true; });
  EXPECT_TRUE(f.acGerenciarNFe->isEnabled());
  f.acGerenciarNFe->trigger();
  EXPECT_TRUE(aberta);

  roteiro.Empresa(1);
  f.acMudaEmpresaExecute();
  EXPECT_EQ(idEmpresa, "2");
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e  - [ Beta Serviços SA ] | [ Beta ]");
  EXPECT_EQ(f.lblInfoPrincipal->text().toStdString(),
            "Versão:  [ 3.00 ]     Usuário:  ADMINISTRADOR     Atualização:  [ 3.18 ]");
}

TEST_F(PrincipalTest, BackupOnCloseUsesTheEngineAndSkipsAMissingFolder) {
  fs::create_directories(pasta_.Folder() / "Base");
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(base);
  const fs::path copias = pasta_.Folder() / "copias";
  fs::create_directories(copias);
  {
    auto c = Conecta(base);
    Empresa(*c, 1, "Alfa", "A");
    TSQLQuery::Exec(*c,
                    "insert into configuracao_sistema (config_fk_empresa, config_copia_seguranca, "
                    "config_local_copia_seg) values (1, 'S', ?)",
                    {TDBValue::Text(copias.string())});
  }
  TfrmPrincipal f;
  dm = new Tdm("TessalyNFe");
  ASSERT_TRUE(dm->VerificaConexaoBancoDados());
  caminhoBaseDados = dm->caminhoBaseDados;
  idEmpresa = dm->idEmpresa = "1";
  ASSERT_TRUE(f.ProcessaCopiaSeguranca())
      << (msgs_.Exibidas.empty() ? "" : msgs_.Exibidas[0].Texto);
  int copiasFeitas = 0;
  for (const auto& e : fs::directory_iterator(copias)) {
    EXPECT_EQ(e.path().extension(), ".fbk");
    EXPECT_GT(fs::file_size(e.path()), 0u);
    ++copiasFeitas;
  }
  EXPECT_EQ(copiasFeitas, 1);

  TSQLQuery::Exec(dm->FDConexao, "update configuracao_sistema set config_local_copia_seg = ?",
                  {TDBValue::Text((pasta_.Folder() / "nao-existe").string())});
  EXPECT_FALSE(f.ProcessaCopiaSeguranca());
  EXPECT_TRUE(msgs_.Exibidas.empty());
}

TEST_F(PrincipalTest, LbrValueDecidesTheIntermediaryChecks) {
  struct Row {
    const char* name;
    const char* antes;  // nullptr: missing
    bool esperado;
    const char* depois;
  } rows[] = {
      {"missing value is written as P1", nullptr, false, "P1"},
      {"lower-case p2 counts", "p2", true, "p2"},
      {"P2", "P2", true, "P2"},
      {"another value is left alone", "X9", false, "X9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TSuiteFolder pasta;
    if (row.antes) TacUtils::escreveKey("lbr", row.antes);
    TfrmPrincipal f;
    EXPECT_EQ(validaIntermediadorSempre, row.esperado);
    EXPECT_EQ(TacUtils::leKey("lbr", "NNN"), row.depois);
  }
}
