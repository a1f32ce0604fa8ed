/*
 * Tests the main window against real databases in a temporary program folder, from the first
 * creation of the database to the backup on close. The start-up blocks in modal dialogs, so a test
 * first queues its answers in a TRoteiro, whose timer gives each to the dialog it belongs to, and
 * only then calls Inicia. The fixture resets the global context and the data module around each
 * test, since the window shares them and does not delete them. The last test needs an X server and
 * compares real screenshots.
 */
#include "programs/tessalynfe/uprincipal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <deque>
#include <fstream>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/uconfigbase.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "app/core/ulogin.h"
#include "app/core/uselempresa.h"
#include "app/core/utrocasenha.h"
#include "app/nfe/ucartacorrecao.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;
using tessalynfe::PreparaBasePadrao;
using tessalynfe::TfrmPrincipal;

namespace {

// Answers the modal windows of the start-up in turn, as the operator would.
class TRoteiro {
 public:
  // A step runs outside the timer's own call: a step that opens another modal window (the login
  // opens the change of password) leaves the timer free to answer that one.
  TRoteiro() {
    // Polls for an active modal window, because the code under test is blocked in that window's
    // exec and only events still run. While a step is scheduled, agendado_ keeps further ticks
    // from scheduling a second one.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (agendado_ || passos_.empty() || !QApplication::activeModalWidget()) return;
      agendado_ = true;
      QTimer::singleShot(0, [this] {
        // Cleared before the step runs, not after it. A step may stay blocked in a further dialog
        // that it opened, and the timer has to be able to schedule the answer to that one
        // meanwhile.
        agendado_ = false;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || passos_.empty()) return;
        // The step is copied and removed before it is called. When the click in Login opens the
        // change of password, the call has not returned yet, and the front of the queue must
        // already be the TrocaSenha step.
        auto passo = passos_.front();
        passos_.pop_front();
        // A step returns false when the active window is not the one it waits for; it then goes
        // back to the front, which keeps the order, and is tried again on a later tick.
        if (!passo(w)) passos_.push_front(passo);  // not its window yet
      });
    });
    timer_.start(20);
  }
  // The texts are captured by value, since the step runs long after this call has returned.
  void Login(const std::string& login, const std::string& senha) {
    passos_.push_back([=](QWidget* w) {
      auto* f = dynamic_cast<TfrmLogin*>(w);
      if (!f) return false;
      operador::Digita(f->edtLogin, QString::fromStdString(login));
      operador::Digita(f->edtSenha, QString::fromStdString(senha));
      operador::Clica(f->btnConfirmar);
      return true;
    });
  }
  // Types the new password into both fields, as the dialog asks for a confirmation.
  void TrocaSenha(const std::string& nova) {
    passos_.push_back([=](QWidget* w) {
      auto* f = dynamic_cast<TfrmTrocaSenha*>(w);
      if (!f) return false;
      operador::Digita(f->edtNovaSenha, QString::fromStdString(nova));
      operador::Digita(f->edtConfirmaSenha, QString::fromStdString(nova));
      operador::Clica(f->btnGravar);
      return true;
    });
  }
  // Selects by row in the grid, counted from 0, not by the id of the company.
  void Empresa(int linha) {
    passos_.push_back([=](QWidget* w) {
      auto* f = dynamic_cast<TfrmSelEmpresa*>(w);
      if (!f) return false;
      f->gridSelEmpresa->selectRow(linha);
      operador::Clica(f->btnSelecionar);
      return true;
    });
  }
  // For windows without a helper of their own. The function must return false, without touching
  // the window, when it is given another one.
  void Passo(std::function<bool(QWidget*)> p) { passos_.push_back(std::move(p)); }
  // True when no step is left waiting. A dialog that never appeared leaves its step in the queue,
  // so this shows that each expected window did come up.
  bool Terminou() const { return passos_.empty(); }

 private:
  QTimer timer_;
  bool agendado_ = false;
  std::deque<std::function<bool(QWidget*)>> passos_;
};

class PrincipalTest : public ::testing::Test {
 protected:
  // The context and the application state are global, so whatever an earlier test left is cleared
  // before the window is built.
  void SetUp() override {
    LimpaContexto();
    TAplicacao::Reinicia();
  }
  void TearDown() override {
    // The window never deletes dm, so the fixture does. The pointer is set to null because Inicia
    // creates a new module only when it finds none. This runs while pasta_ still exists, before
    // the folder of the database goes away.
    delete dm;
    dm = nullptr;
    LimpaContexto();
    TAplicacao::Reinicia();
  }
  static void Empresa(TDBConnection& c, int id, const std::string& razao,
                      const std::string& fantasia) {
    // Inserts the company with situation 'A' and a registration number made from its id, for
    // example "REG2" for id 2.
    TSQLQuery::Exec(
        c,
        "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao, emp_numero_registro) "
        "values (?, ?, ?, 'A', ?)",
        {TDBValue::Integer(id), TDBValue::Text(razao), TDBValue::Text(fantasia),
         TDBValue::Text("REG" + std::to_string(id))});
  }
  // Gives a connection of the test's own for preparing data. The tests that use it keep it in a
  // block, so it is closed before the window opens the same database.
  static std::unique_ptr<TDBConnection> Conecta(const fs::path& db) {
    auto c = std::make_unique<TDBConnection>();
    TacUtils::conecta(*c, db.string());
    return c;
  }

  TSuiteFolder pasta_;
  // Collects the messages that the program would show, so the tests can read their texts and the
  // script need not answer them.
  TMensagensGravadas msgs_;
};

}  // namespace

// Follows the first run from end to end, with the scripts in the folder beside the program, up to
// the title of the main window.
TEST_F(PrincipalTest, FirstRunCreatesTheDefaultDatabaseFromTheScriptsAndOpensTheLogin) {
  fs::create_directories(pasta_.Folder() / "Script");
  for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
    if (e.path().extension() == ".sql")
      fs::copy_file(e.path(), pasta_.Folder() / "Script" / e.path().filename());
  // No location is stored yet, so the default file is the one that gets built.
  ASSERT_TRUE(PreparaBasePadrao());
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  ASSERT_TRUE(fs::exists(base));
  EXPECT_TRUE(fs::is_empty(pasta_.Folder() / "Script"));  // every script ran
  EXPECT_TRUE(PreparaBasePadrao());                       // an existing database is left as it is

  // Fixes the initial password in advance, so that the scripted login knows it. It has to be
  // stored before Inicia creates the user.
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "primeira-9");
  {
    auto c = Conecta(base);
    // A new database has no company, and the script below needs row 0 to exist in the selection.
    Empresa(*c, 1, "Primeira Ltda", "Primeira");
  }
  TRoteiro roteiro;
  roteiro.Login("ADMIN", "primeira-9");
  roteiro.TrocaSenha("minha-senha-1");
  roteiro.Empresa(0);
  TfrmPrincipal f;
  // the operator at the terminal reads the initial password there
  std::ostringstream terminal;
  // The stream is put back right after the call and before any check, so that std::clog never
  // keeps pointing at the local buffer once the test ends. This is why the result goes into a
  // variable first.
  std::streambuf* antes = std::clog.rdbuf(terminal.rdbuf());
  const bool iniciou = f.Inicia();
  std::clog.rdbuf(antes);
  EXPECT_TRUE(iniciou);
  EXPECT_NE(
      terminal.str().find("Usuário ADMIN criado. Senha inicial: primeira-9 (valor "
                          "\"senhaInicialAdmin\" de " +
                          TacUtils::ArquivoConfiguracao() + ", até a troca no primeiro acesso)\n"),
      std::string::npos)
      << terminal.str();
  EXPECT_TRUE(roteiro.Terminou());
  EXPECT_TRUE(msgs_.Exibidas.empty());
  // The two spaces before the dash come from the join in AtualizaTitulo: the program name ends in
  // a space and " - " adds another.
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e  - [ Primeira Ltda ] | [ Primeira ]");
  // The start-up has stored the location it used, although no test step wrote it.
  EXPECT_EQ(TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN"), base.string());
  // The fallback text comes back only when the key has no value, so this shows that the initial
  // password was removed once it had been changed.
  EXPECT_EQ(TacUtils::leKey(TacUsuario::kSenhaInicial, "<nenhuma>"), "<nenhuma>");
}

// After an update emptied the program's Script folder and the default database was removed
// (its name already in the settings), a direct start builds the database whole again from the
// scripts the program carries; a database elsewhere that is missing is named, and the location
// dialog shows it for the operator to correct.
TEST_F(PrincipalTest, ARemovedDatabaseIsBuiltAgainAndAMissingOneElsewhereIsNamed) {
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  fs::create_directories(pasta_.Folder() / "Script");  // emptied by the updater
  // The folder is empty, so this build depends on the scripts that the program carries itself.
  ASSERT_TRUE(PreparaBasePadrao());
  ASSERT_TRUE(fs::exists(base));
  // With the setting equal to the default path, PreparaBasePadrao must not take it for the
  // operator's own location; the second build below depends on that comparison.
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, base.string());  // as a first start does
  fs::remove(base);
  ASSERT_TRUE(PreparaBasePadrao());
  ASSERT_TRUE(fs::exists(base));
  {
    auto c = Conecta(base);
    TSQLQuery q(*c);
    // Counts the rows of a table that the scripts fill, which shows that their data was loaded and
    // not just the empty file created.
    q.SetSQL("select count(*) from municipios_ibge");
    q.Open();
    EXPECT_EQ(q.Rows().at(0).at(0).AsInteger(), 5571);
  }

  // Neither this file nor its folder exists, and the path is absolute, which is what makes Inicia
  // name it in a message.
  const std::string longe = (pasta_.Folder() / "outra" / "Empresa.fdb").string();
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, longe);
  EXPECT_TRUE(PreparaBasePadrao());  // another location is the operator's: nothing is made
  EXPECT_FALSE(fs::exists(longe));
  std::string mostrado;
  TRoteiro roteiro;
  // Reads the path the dialog offers and then cancels. The cancel leaves the connection closed, so
  // Inicia returns false below.
  roteiro.Passo([&](QWidget* w) {
    auto* f = dynamic_cast<TfrmConfigBase*>(w);
    if (!f) return false;
    mostrado = f->edtArquivo->text().toStdString();
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    return true;
  });
  TfrmPrincipal f;
  EXPECT_FALSE(f.Inicia());
  EXPECT_TRUE(roteiro.Terminou());
  EXPECT_EQ(mostrado, longe);
  // Stops the test here if there is no message, because the next line reads the first element.
  ASSERT_FALSE(msgs_.Exibidas.empty());
  EXPECT_EQ(msgs_.Exibidas[0].Texto,
            "O arquivo do banco de dados não foi encontrado: " + longe +
                "\nIndique onde ele está ou restaure uma cópia de segurança.");
}

// Covers the normal start with two companies, the state of the menu after it, the opening of a
// screen and the change to the second company.
TEST_F(PrincipalTest, StartUpLogsInSelectsTheCompanyAndChangesIt) {
  fs::create_directories(pasta_.Folder() / "Base");
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  // Starts from a ready database at the default location, so no scripts have to run in this test.
  TSuiteFolder::CopySuiteDatabase(base);
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
  {
    auto c = Conecta(base);
    Empresa(*c, 1, "Alfa Comércio Ltda", "Alfa");
    Empresa(*c, 2, "Beta Serviços SA", "Beta");
  }
  TRoteiro roteiro;
  roteiro.Login("ADMIN", "inicial-1");
  roteiro.TrocaSenha("minha-senha-1");
  roteiro.Empresa(0);
  TfrmPrincipal f;
  ASSERT_TRUE(f.Inicia());
  EXPECT_TRUE(msgs_.Exibidas.empty());
  // The first row of the selection is the company with id 1; the checks below depend on that
  // order.
  EXPECT_EQ(idEmpresa, "1");
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e  - [ Alfa Comércio Ltda ] | [ Alfa ]");
  EXPECT_EQ(f.lblInfoPrincipal->text().toStdString(),
            "Versão:  [ 3.00 ]     Usuário:  ADMINISTRADOR     Atualização:  [ 3.18 ]");
  // screens of later work stay disabled; hidden entries cannot be reached
  EXPECT_TRUE(f.acConfiguracao->isEnabled());
  EXPECT_TRUE(f.acMudaEmpresa->isEnabled());
  EXPECT_TRUE(f.acGerenciarNFe->isEnabled());   // the management grid is registered
  EXPECT_TRUE(f.acCartaCorrecao->isEnabled());  // and the correction letters
  EXPECT_TRUE(f.acCadServicos->isEnabled());    // the service register
  EXPECT_TRUE(f.acNFSe->isEnabled());           // and the NFS-e list
  EXPECT_FALSE(f.acCadSTBICMS->isVisible());
  EXPECT_TRUE(f.MenuIntegracao->menuAction()->isVisible());
  EXPECT_TRUE(f.acDFeManifesto->isVisible());
  EXPECT_EQ(f.acGerenciarNFe->shortcut(), QKeySequence(Qt::Key_F10));
  std::string carta;
  // Queued before the action is triggered, because trigger returns only when the window has been
  // closed. The three parts joined in carta check the title, the company shown and that the window
  // was given its data module.
  roteiro.Passo([&](QWidget* w) {
    auto* t = dynamic_cast<TfrmCartaCorrecao*>(w);
    if (!t) return false;
    carta = t->windowTitle().toStdString() + "|" + t->lblEmpresa->text().toStdString() + "|" +
            (t->dmNFe() ? "dmNFe" : "");
    operador::Clica(t->btnFechar);
    return true;
  });
  f.acCartaCorrecao->trigger();
  EXPECT_TRUE(roteiro.Terminou());
  EXPECT_EQ(carta,
            "Tessaly NF-e Carta de Correção Eletrônica|Empresa ativa: [ Alfa Comércio Ltda ] | "
            "[ Alfa ]|dmNFe");
  // a screen registered later is enabled once a company is selected
  bool aberta = false;
  // Replaces the screen that the constructor registered. The invoice flag is already true by now,
  // so the action is still enabled after the call, and the trigger below has to reach the new
  // function.
  f.RegistraTela(f.acGerenciarNFe, [&] { aberta = true; });
  EXPECT_TRUE(f.acGerenciarNFe->isEnabled());
  f.acGerenciarNFe->trigger();
  EXPECT_TRUE(aberta);

  // Row 1 is the second company. The step has to be waiting before the next call, which blocks in
  // the selection.
  roteiro.Empresa(1);
  f.acMudaEmpresaExecute();
  EXPECT_EQ(idEmpresa, "2");
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e  - [ Beta Serviços SA ] | [ Beta ]");
  // The status line was cleared during the change and is the same as before: another company does
  // not log the user out.
  EXPECT_EQ(f.lblInfoPrincipal->text().toStdString(),
            "Versão:  [ 3.00 ]     Usuário:  ADMINISTRADOR     Atualização:  [ 3.18 ]");
}

// Calls the backup directly, without the start-up or a close, once with a folder that exists and
// once with one that does not.
TEST_F(PrincipalTest, BackupOnCloseUsesTheEngineAndSkipsAMissingFolder) {
  fs::create_directories(pasta_.Folder() / "Base");
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(base);
  const fs::path copias = pasta_.Folder() / "copias";
  fs::create_directories(copias);
  {
    auto c = Conecta(base);
    Empresa(*c, 1, "Alfa", "A");
    // The two values that switch the copy on: 'S' and a folder, stored for company 1.
    TSQLQuery::Exec(*c,
                    "insert into configuracao_sistema (config_fk_empresa, config_copia_seguranca, "
                    "config_local_copia_seg) values (1, 'S', ?)",
                    {TDBValue::Text(copias.string())});
  }
  TfrmPrincipal f;
  // Sets by hand what Inicia would have left behind and the backup needs: the open data module,
  // the path of the database and the id of the company, the last both in the context and in the
  // module.
  dm = new Tdm("TessalyNFe");
  ASSERT_TRUE(dm->VerificaConexaoBancoDados());
  caminhoBaseDados = dm->caminhoBaseDados;
  idEmpresa = dm->idEmpresa = "1";
  // On failure the recorded message is added to the output, since the method turns exceptions into
  // a message and false.
  ASSERT_TRUE(f.ProcessaCopiaSeguranca())
      << (msgs_.Exibidas.empty() ? "" : msgs_.Exibidas[0].Texto);
  int copiasFeitas = 0;
  for (const auto& e : fs::directory_iterator(copias)) {
    EXPECT_EQ(e.path().extension(), ".fbk");
    EXPECT_GT(fs::file_size(e.path()), 0u);
    ++copiasFeitas;
  }
  // Exactly one file: a second one would mean that work files were left beside the copy.
  EXPECT_EQ(copiasFeitas, 1);
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Titulo, "Confirmação");
  // Only one entry exists, as checked above, so the first is the copy. Its path must be the one
  // that the message gives to the operator.
  const fs::directory_entry copia = *fs::directory_iterator(copias);
  EXPECT_EQ(msgs_.Exibidas[0].Texto, "Cópia de segurança gravada em:\r" + copia.path().string());
  msgs_.Exibidas.clear();

  // Changes only the folder. The method loads the settings again on each call, so it sees the new
  // value although dm has already read the old one.
  TSQLQuery::Exec(dm->FDConexao, "update configuracao_sistema set config_local_copia_seg = ?",
                  {TDBValue::Text((pasta_.Folder() / "nao-existe").string())});
  // A missing folder counts as no backup, not as an error: the result is false and no message
  // appears.
  EXPECT_FALSE(f.ProcessaCopiaSeguranca());
  EXPECT_TRUE(msgs_.Exibidas.empty());
}

// Checks both the flag and the text left in the settings, since only a missing value may be
// written.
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
    // Made anew for each row, and before the setting is written.
    TSuiteFolder pasta;
    if (row.antes) TacUtils::escreveKey("lbr", row.antes);
    // The constructor reads the value, so the setting has to be in place before this line.
    TfrmPrincipal f;
    EXPECT_EQ(validaIntermediadorSempre, row.esperado);
    EXPECT_EQ(TacUtils::leKey("lbr", "NNN"), row.depois);
  }
}

// Checks the pictures as drawn and not only that they were set: their place beside the text, their
// colours and that no two are alike.
TEST_F(PrincipalTest, ShortcutPanelShowsAPictureBesideEachLabel) {
  TfrmPrincipal f;
  // Must be set before show, or the first showing would start the login and block the test.
  f.IniciaAoMostrar = false;
  f.resize(1000, 700);
  // The constructor hides this frame; it is shown here so that its shortcut gets a real size from
  // the layout.
  f.pnManifesto->show();
  f.show();
  std::vector<QImage> figuras;
  for (const char* nome : {"lblAtalhoProdutos", "lblAtalhoDestinatario", "lblAtalhoGerenciarNFE",
                           "lblAtalhoNFSe", "lblAtalhoManifesto"}) {
    SCOPED_TRACE(nome);
    auto* l = f.findChild<QLabel*>(nome);
    ASSERT_NE(l, nullptr);
    // The picture is found by the name that the label derives, so "lblAtalhoNFSe" leads to
    // "imgAtalhoNFSe".
    auto* img = l->findChild<QLabel*>(QString(nome).replace("lbl", "img"));
    ASSERT_NE(img, nullptr);
    ASSERT_FALSE(img->pixmap().isNull());
    // the picture stands left of the text and inside the label, which is tall enough for it
    EXPECT_LE(img->geometry().right(), l->contentsRect().left());
    // The label asks for at least 40 pixels: the 32 of the picture and a margin of 4 above and
    // below.
    EXPECT_GE(l->height(), img->height());
    EXPECT_TRUE(l->rect().contains(img->geometry()));
    // as drawn on the panel (a disabled shortcut greys it: then as painted)
    const QImage i =
        l->isEnabled() ? l->grab().toImage().copy(img->geometry()) : img->pixmap().toImage();
    // Counts pixels that are clearly coloured and not too dark. Grey, black and white have a
    // saturation of 0, so an empty square counts none, while a picture of 32 by 32 has 1024 pixels
    // and needs more than 60 such ones.
    int cores = 0;
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x) {
        const QColor c = i.pixelColor(x, y);
        if (c.saturation() > 80 && c.value() > 60) ++cores;
      }
    EXPECT_GT(cores, 60) << "a picture, not an empty square";
    figuras.push_back(img->pixmap().toImage());
  }
  // Compares each pair once; the five shortcuts make ten comparisons.
  for (size_t a = 0; a < figuras.size(); ++a)
    for (size_t b = a + 1; b < figuras.size(); ++b) EXPECT_NE(figuras[a], figuras[b]) << a << b;
  // the disabled shortcut greys its picture with it
  EXPECT_FALSE(f.lblAtalhoGerenciarNFE->findChild<QLabel*>("imgAtalhoGerenciarNFE")->isEnabled());
}

// Every shortcut follows its action: it looks clickable and answers a click exactly while the
// action is enabled ("DF-e Manifesto" looked clickable with its action disabled).
TEST_F(PrincipalTest, EachShortcutFollowsItsActionsState) {
  // No company is selected in this test, so the states are set directly on the actions.
  TfrmPrincipal f;
  f.IniciaAoMostrar = false;
  // as a selected company shows it (a hidden action is never enabled)
  f.acDFeManifesto->setVisible(true);
  f.pnManifesto->show();
  f.show();
  int vezes = 0;
  // Counts how often the action really fires, which is what a click must not cause while it is
  // disabled.
  QObject::connect(f.acDFeManifesto, &QAction::triggered, [&vezes] { ++vezes; });
  struct Row {
    const char* atalho;
    QAction* acao;
  } const rows[] = {{"lblAtalhoManifesto", f.acDFeManifesto},
                    {"lblAtalhoGerenciarNFE", f.acGerenciarNFe},
                    {"lblAtalhoNFSe", f.acNFSe},
                    {"lblAtalhoProdutos", f.acCadProdutos},
                    {"lblAtalhoDestinatario", f.acCadDestinatario}};
  // First compares the state left by the constructor, then switches the action off, on and off
  // again, so that both directions of the change are seen.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.atalho);
    auto* l = f.findChild<QLabel*>(row.atalho);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->isEnabled(), row.acao->isEnabled());
    for (const bool ligada : {false, true, false}) {
      row.acao->setEnabled(ligada);
      EXPECT_EQ(l->isEnabled(), ligada);
    }
  }
  // a click on the disabled shortcut does nothing
  f.acDFeManifesto->setEnabled(false);
  // Two things hold the click back: Qt does not deliver mouse input to a disabled widget, and the
  // shortcut itself asks the action before triggering it.
  QTest::mouseClick(f.findChild<QLabel*>("lblAtalhoManifesto"), Qt::LeftButton);
  EXPECT_EQ(vezes, 0);
}

// Covers a database without any company, where the only way forward is to register one from inside
// the selection.
TEST_F(PrincipalTest, NewDatabaseLeadsFromTheInitialPasswordToTheCompanyRegisterAndTheMainWindow) {
  fs::create_directories(pasta_.Folder() / "Base");
  const fs::path base = pasta_.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(base);
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
  TRoteiro roteiro;
  roteiro.Login("ADMIN", "inicial-1");
  roteiro.TrocaSenha("minha-senha-1");
  // Each flag starts at the opposite of what is expected, so a step that never ran fails the
  // checks at the end.
  bool cadastrarVisivel = false, selecionarAntes = true, selecionarDepois = false;
  roteiro.Passo([&](QWidget* w) {
    auto* s = dynamic_cast<TfrmSelEmpresa*>(w);
    if (!s) return false;
    cadastrarVisivel = s->btnCadastrarEmpresa->isVisible() && s->btnCadastrarEmpresa->isEnabled();
    selecionarAntes = s->btnSelecionar->isEnabled();
    // The click runs the registered function before it returns, so the state of the select button
    // can be read on the next line.
    operador::Clica(s->btnCadastrarEmpresa);  // the register (below) stores one company
    selecionarDepois = s->btnSelecionar->isEnabled();
    operador::Clica(s->btnSelecionar);
    return true;
  });
  TfrmPrincipal f;
  // the company register, as its screen will do once it exists
  f.RegistraTela(f.acCadempresa, [] {
    // Stands in for the register screen by storing one company. It is registered before Inicia,
    // because SelecionaEmpresa offers the register only if it finds one.
    TSQLQuery::Exec(dm->FDConexao,
                    "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao) values "
                    "(1, 'Nova Empresa Ltda', 'Nova', 'A')",
                    {});
  });
  EXPECT_TRUE(f.Inicia());
  EXPECT_TRUE(roteiro.Terminou());
  // The single message is the notice about the empty company list; storing the company and
  // selecting it add no other.
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Texto,
            "Não existe nenhuma empresa cadastrada no sistema!\rAntes de continuar cadastre uma "
            "empresa!");
  EXPECT_TRUE(cadastrarVisivel);
  EXPECT_FALSE(selecionarAntes);
  EXPECT_TRUE(selecionarDepois);
  EXPECT_EQ(idEmpresa, "1");
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e  - [ Nova Empresa Ltda ] | [ Nova ]");
  EXPECT_EQ(TacUtils::leKey(TacUsuario::kSenhaInicial, "<nenhuma>"), "<nenhuma>");
}

// The first run on a real X server without a compositor (tools/test.sh runs it under xvfb-run):
// login with the initial password, its change, the company selection with its way forward, the
// main window and a screen over the dimmer, whose main window must stay visible behind it. With
// TESSALY_CAPTURAS set to a folder, a screenshot of each step is written there.
TEST_F(PrincipalTest, FirstRunOnAPlainXServer) {
  if (QGuiApplication::platformName() != "xcb") {
    // With this variable set, a missing X server is a failure. Without it the test is only
    // skipped, so an ordinary run without a display still passes.
    if (qEnvironmentVariableIsSet("TESSALY_EXIGE_X11")) FAIL() << "servidor X não disponível";
    GTEST_SKIP() << "sem servidor X (corre sob xvfb-run em tools/test.sh)";
  }
  fs::create_directories(pasta_.Folder() / "Base");
  TSuiteFolder::CopySuiteDatabase(pasta_.Folder() / "Base" / "TessalyNFe.fdb");
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
  const QString capturas = qEnvironmentVariable("TESSALY_CAPTURAS");
  QScreen* tela = QGuiApplication::primaryScreen();
  // Waits while handling events. A plain sleep would leave the windows unpainted, and the
  // screenshots would show an old state.
  auto espera = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
  };
  auto captura = [&](const char* nome) {
    espera(300);
    // Window 0 is the whole screen, so the picture includes the dialogs and the dimmer as they lie
    // over the main window. It is returned even when no folder is set for saving.
    QImage img = tela->grabWindow(0).toImage();
    if (!capturas.isEmpty()) img.save(capturas + "/" + nome + ".png");
    return img;
  };

  TfrmPrincipal f;
  f.IniciaAoMostrar = false;
  // Declared after f, so it is destroyed first and leaves its parent in time. In the other order f
  // would try to delete an object that lives on the stack.
  TfrmFundo fundo(&f);
  frmFundo = &fundo;
  // as the program shows it: no window manager maximises it here
  f.MostraNaTela();
  espera(300);
  EXPECT_EQ(f.geometry(), tela->availableGeometry());
  {
    QMenuBar* menu = f.menuBar();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_GE(menu->mapToGlobal(QPoint(0, 0)).y(), tela->geometry().top());
    // every menu in view, none behind an extension arrow
    const QList<QAction*> menus = menu->actions();
    ASSERT_FALSE(menus.isEmpty());
    // The right edge of the last menu has to lie within the bar, which means that none was moved
    // out of view for lack of width.
    EXPECT_LE(menu->actionGeometry(menus.back()).right(), menu->width());
  }
  f.RegistraTela(f.acCadempresa, [] {
    TSQLQuery::Exec(dm->FDConexao,
                    "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_fantasia, emp_situacao) "
                    "values (1, '12345678000195', 'Nova Empresa Ltda', 'Nova', 'A')",
                    {});
  });
  TRoteiro roteiro;
  // The steps are written out here, not taken from the helpers, because the screenshot has to fall
  // between the typing and the click that closes the window.
  roteiro.Passo([&](QWidget* w) {
    auto* l = dynamic_cast<TfrmLogin*>(w);
    if (!l) return false;
    operador::Digita(l->edtLogin, "ADMIN");
    operador::Digita(l->edtSenha, "inicial-1");
    captura("1-login");
    operador::Clica(l->btnConfirmar);
    return true;
  });
  roteiro.Passo([&](QWidget* w) {
    auto* t = dynamic_cast<TfrmTrocaSenha*>(w);
    if (!t) return false;
    operador::Digita(t->edtNovaSenha, "minha-senha-1");
    operador::Digita(t->edtConfirmaSenha, "minha-senha-1");
    captura("2-troca-de-senha");
    operador::Clica(t->btnGravar);
    return true;
  });
  roteiro.Passo([&](QWidget* w) {
    auto* s = dynamic_cast<TfrmSelEmpresa*>(w);
    if (!s) return false;
    // Taken before and after the company is stored, so the pictures show the selection first
    // without and then with a company.
    captura("3-selecao-sem-empresa");
    operador::Clica(s->btnCadastrarEmpresa);
    captura("4-selecao-com-empresa");
    operador::Clica(s->btnSelecionar);
    return true;
  });
  ASSERT_TRUE(f.Inicia());
  EXPECT_TRUE(roteiro.Terminou());
  // Serves as the reference for the brightness comparison below, so it is taken with no dialog
  // open.
  const QImage principal = captura("5-janela-principal");

  // a screen over the dimmer: the main window shows through it, darker, never black
  const QPoint canto(tela->availableGeometry().right() - 4, tela->availableGeometry().bottom() - 4);
  QImage sobreFundo;
  // Takes the picture while the configuration is open over the dimmer, then leaves it with reject,
  // which ends the modal call started by the trigger below.
  roteiro.Passo([&](QWidget* w) {
    auto* c = dynamic_cast<TfrmConfigSistema*>(w);
    if (!c) return false;
    sobreFundo = captura("6-configuracao-sobre-o-fundo");
    c->reject();
    return true;
  });
  f.acConfiguracao->trigger();
  EXPECT_TRUE(roteiro.Terminou());
  ASSERT_FALSE(sobreFundo.isNull());
  // Both screenshots are read at the same point, four pixels inside the bottom right corner of the
  // available area.
  const QColor antes = principal.pixelColor(canto), durante = sobreFundo.pixelColor(canto);
  // The main window has to be light there; with a dark start the darkening could not be told from
  // a black screen.
  EXPECT_GT(antes.lightness(), 150) << antes.name().toStdString();
  // The expected value is that of black laid over the window at the dimmer's opacity. If that were
  // 102 of 255, a lightness of 240 would become 240 * 153 / 255 = 144, and the check accepts a
  // difference of up to 12.
  EXPECT_NEAR(durante.lightness(), antes.lightness() * (255 - TfrmFundo::kOpacidade) / 255, 12)
      << durante.name().toStdString();
  // The global pointer is cleared before the local dimmer is destroyed, so that no later test
  // finds it pointing at a dead object.
  frmFundo = nullptr;
}
