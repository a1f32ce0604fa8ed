/*
 * Drives the login dialog as an operator would, against a copy of the suite database, and checks
 * what it leaves behind. A LoginTest case inserts users or lets the default one be created, types
 * credentials through Entra, then looks at the recorded messages, the globals loginValido and
 * usuarioLogado, the dialog result and the terminated flag of TAplicacao. Those globals outlive a
 * test, so the fixture resets them before and after. Where the login leads into a change of
 * password, Troca has to be armed before Entra, because the click inside Entra does not return
 * until that modal dialog is answered. One case needs no database and exercises TacSenha directly.
 */
#include "app/core/ulogin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/acSenha.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "app/core/utrocasenha.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

const char* kIncorretos = "Login ou senha incorretos.\rPor favor tente novamente.";
const char* kExcedeu =
    "Você excedeu o número de tentativas para entrar no sistema.\rPor favor comunique o "
    "administrador do sistema.";

class LoginTest : public ::testing::Test {
 protected:
  // The copied file and the setting with its path must be in place before the connection is tried.
  // A failed ASSERT here makes gtest skip the test body, so no case runs without a database.
  void SetUp() override {
    TSuiteFolder::CopySuiteDatabase(pasta_.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta_.Folder() / "t.fdb").string());
    ASSERT_TRUE(dm_.VerificaConexaoBancoDados());
    TAplicacao::Reinicia();
    LimpaContexto();
  }
  void TearDown() override {
    LimpaContexto();
    TAplicacao::Reinicia();
  }
  // Takes the password in its stored form, not as typed: the caller passes a TacSenha::Gera hash
  // or the old reversible text, and so decides which path the login takes. The name becomes "Nome
  // " plus the login, so "MARIA" is expected later as "Nome MARIA".
  void Usuario(int id, const std::string& login, const std::string& senhaArmazenada,
               const std::string& status) {
    TSQLQuery::Exec(conn_,
                    "insert into usuario (usu_id, usu_nome, usu_login, usu_senha, usu_status) "
                    "values (?, ?, ?, ?, ?)",
                    {TDBValue::Integer(id), TDBValue::Text("Nome " + login), TDBValue::Text(login),
                     TDBValue::Text(senhaArmazenada), TDBValue::Text(status)});
  }
  // Reads the column straight from the table, so a test sees what the login really wrote and not a
  // value held by an object. The user must exist.
  std::string SenhaDe(int id) {
    TSQLQuery q(conn_);
    q.SetSQL("select usu_senha from usuario where usu_id = :id");
    q.Params.ParamByName("id").SetAsInteger(id);
    q.Open();
    return q.FieldByName("USU_SENHA").AsString();
  }
  // Types the credentials and presses "&ENTRAR" as the operator does.
  void Entra(TfrmLogin& f, const std::string& login, const std::string& senha) {
    operador::Digita(f.edtLogin, QString::fromStdString(login));
    operador::Digita(f.edtSenha, QString::fromStdString(senha));
    operador::Clica(f.btnConfirmar);
  }

  // Answers the change of password that the login opens, one step per try, as the operator.
  void Troca(std::deque<std::function<void(TfrmTrocaSenha&)>> passos) {
    // The steps wait in passos_ and the timer plays them from inside the modal dialog's own event
    // loop, the only place where code can run while the login is blocked. Meant for one call per
    // test, since each call adds another connection to timer_.
    passos_ = std::move(passos);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* t = dynamic_cast<TfrmTrocaSenha*>(QApplication::activeModalWidget());
      // A tick that comes before the dialog is up, or after the last step, does nothing; the next
      // one looks again 10 ms later.
      if (!t || passos_.empty()) return;
      // Copied and removed before it runs: a step clicks buttons and may let events through, and a
      // tick arriving meanwhile must not play the same step twice.
      auto passo = passos_.front();
      passos_.pop_front();
      passo(*t);
    });
    timer_.start(10);
  }
  static std::function<void(TfrmTrocaSenha&)> Digita(const std::string& nova,
                                                     const std::string& confirma) {
    // Captures by value, because the strings passed in are gone by the time the timer runs the
    // step.
    return [=](TfrmTrocaSenha& t) {
      operador::Digita(t.edtNovaSenha, QString::fromStdString(nova));
      operador::Digita(t.edtConfirmaSenha, QString::fromStdString(confirma));
      operador::Clica(t.btnGravar);
    };
  }
  // Returns the raw text of the settings file, so a test can prove that a password appears nowhere
  // in it, not just that its key is unset. A file that cannot be opened gives an empty string.
  std::string Configuracao() {
    std::ifstream in(TacUtils::ArquivoConfiguracao());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // The order of these members matters: dm_ is destroyed before pasta_, whose folder holds the
  // database file it is connected to, and conn_ refers into dm_, so it has to follow it.
  TSuiteFolder pasta_;
  Tdm dm_{"TessalyNFe"};
  TDBConnection& conn_ = dm_.FDConexao;
  TMensagensGravadas msgs_;
  QTimer timer_;
  std::deque<std::function<void(TfrmTrocaSenha&)>> passos_;
};

}  // namespace

TEST_F(LoginTest, RightPasswordLogsInAndRemembersTheLogin) {
  Usuario(7, "MARIA", TacSenha::Gera("s3gr3d0"), "A");
  TfrmLogin f(conn_);
  f.show();
  // The blanks around the login are deliberate: the user is still found, and the setting checked
  // below holds "MARIA" without them.
  Entra(f, "  MARIA ", "s3gr3d0");
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_TRUE(loginValido);
  ASSERT_TRUE(usuarioLogado);
  EXPECT_EQ(usuarioLogado->getNomeUsuario(), "Nome MARIA");
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_FALSE(TAplicacao::Terminated());
  EXPECT_EQ(TacUtils::leKey("nomeUsuario", ""), "MARIA");
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e Login");
}

// The second start: the login remembered is filled in and the password has the focus; typed
// again over the remembered name, the login stays itself ("ADMIN", not "ADMINADMIN").
TEST_F(LoginTest, TheRememberedLoginIsNotDoubledWhenTypedAgain) {
  Usuario(7, "ADMIN", TacSenha::Gera("s3gr3d0"), "A");
  // Stored before the dialog is built, to stand for a login remembered by an earlier start.
  TacUtils::escreveKey("nomeUsuario", "ADMIN");
  TfrmLogin f(conn_);
  // The window must be active, not just visible, since QApplication::focusWidget() returns null
  // while the application has no active window.
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  QTest::qWait(50);  // the focus moves once the window is up
  EXPECT_EQ(f.edtLogin->text().toStdString(), "ADMIN");
  EXPECT_EQ(QApplication::focusWidget(), f.edtSenha);
  // back to the login with Shift+Tab, as the operator goes back, and typed again
  QTest::keyClick(f.edtSenha, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), f.edtLogin);
  // Typed without clearing the field first. Text inserted beside the remembered name would give
  // "ADMINADMIN", so an unchanged "ADMIN" shows that it was replaced.
  QTest::keyClicks(f.edtLogin, "ADMIN");
  EXPECT_EQ(f.edtLogin->text().toStdString(), "ADMIN");
  // Return in the login field only moves on to the password; Return in the password field
  // confirms.
  QTest::keyClick(f.edtLogin, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.edtSenha);
  QTest::keyClicks(f.edtSenha, "s3gr3d0");
  QTest::keyClick(f.edtSenha, Qt::Key_Return);
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_TRUE(loginValido);
  EXPECT_EQ(f.lblUsuarioPadrao->text().toStdString(), "[ USUÁRIO = ADMIN ]");
}

TEST_F(LoginTest, RefusedLoginsStayOnTheFormWithTheMessageAndEmptyFieldsCountNoAttempt) {
  Usuario(1, "ATIVO", TacSenha::Gera("certa"), "A");
  Usuario(2, "INATIVO", TacSenha::Gera("certa"), "I");
  struct Row {
    const char* name;
    const char* login;
    const char* senha;
  } rows[] = {
      {"wrong password", "ATIVO", "errada"},
      {"password compared with its case", "ATIVO", "CERTA"},
      {"inactive user with the right password", "INATIVO", "certa"},
      {"unknown login", "NINGUEM", "certa"},
      {"quote in the login is a value, not SQL", "AT'IVO' or ''='", "certa"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    msgs_.Exibidas.clear();
    // A new form for each row keeps the attempts apart. On a single form the fourth row would be
    // the fourth attempt, which gives the kExcedeu text and ends the program.
    TfrmLogin f(conn_);
    f.show();
    Entra(f, row.login, row.senha);
    ASSERT_EQ(msgs_.Exibidas.size(), 1u);
    EXPECT_EQ(msgs_.Exibidas[0].Titulo, "Atenção");
    EXPECT_EQ(msgs_.Exibidas[0].Texto, kIncorretos);
    EXPECT_EQ(msgs_.Exibidas[0].Icone, TMsgIcone::miAviso);
    EXPECT_FALSE(loginValido);
    EXPECT_FALSE(usuarioLogado);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(TAplicacao::Terminated());
  }
  msgs_.Exibidas.clear();
  TfrmLogin f(conn_);
  f.show();
  // Fields holding only blanks count as empty. Each gets its own message, and neither press raises
  // Tentativas().
  Entra(f, "  ", "x");
  Entra(f, "ADMIN", " ");
  ASSERT_EQ(msgs_.Exibidas.size(), 2u);
  EXPECT_EQ(msgs_.Exibidas[0].Texto, "Informe o Login antes de continuar!");
  EXPECT_EQ(msgs_.Exibidas[1].Texto, "Informe a Senha antes de continuar!");
  EXPECT_EQ(f.Tentativas(), 0);
}

TEST_F(LoginTest, FourthAttemptEndsTheProgramEvenWithTheRightPassword) {
  Usuario(1, "ADMIN", TacSenha::Gera("certa"), "A");
  TfrmLogin f(conn_);
  f.show();
  // Three wrong passwords bring three messages and leave the program running. The fourth press
  // ends it although "certa" is right, so the limit outranks the password, and its message is the
  // one at index 3.
  for (int i = 0; i < 3; ++i) Entra(f, "ADMIN", "errada");
  EXPECT_FALSE(TAplicacao::Terminated());
  Entra(f, "ADMIN", "certa");
  ASSERT_EQ(msgs_.Exibidas.size(), 4u);
  EXPECT_EQ(msgs_.Exibidas[3].Texto, kExcedeu);
  EXPECT_EQ(msgs_.Exibidas[3].Icone, TMsgIcone::miErro);
  EXPECT_TRUE(TAplicacao::Terminated());
  EXPECT_FALSE(loginValido);
  EXPECT_FALSE(usuarioLogado);
  EXPECT_FALSE(f.isVisible());

  // closing the form without a login ends the program too
  TAplicacao::Reinicia();
  TfrmLogin g(conn_);
  g.show();
  operador::Clica(g.btnSair);
  EXPECT_TRUE(TAplicacao::Terminated());
}

TEST_F(LoginTest, OldReversiblePasswordLogsInOnceAndIsStoredAgainAsAHash) {
  // The reversible form is made with the user's id as text, "12", which must match the id of the
  // row for the login to read it back.
  Usuario(12, "JOSE", TacUtils::CriptDecript("E", "antiga", "12"), "A");
  {
    TfrmLogin f(conn_);
    f.show();
    Entra(f, "JOSE", "antiga");
    EXPECT_TRUE(loginValido);
  }
  std::string nova = SenhaDe(12);
  EXPECT_TRUE(TacSenha::EhHash(nova));
  // Starts as true so that the check after Confere proves the call cleared it: a password stored
  // as a hash needs no further rewriting.
  bool regravar = true;
  EXPECT_TRUE(TacSenha::Confere("antiga", nova, "12", regravar));
  EXPECT_FALSE(regravar);
  EXPECT_FALSE(TacSenha::Confere("outra", nova, "12", regravar));
}

TEST_F(LoginTest, EmptyDatabaseGetsTheDefaultLoginWithThePasswordOfTheSetting) {
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-123");
  // The setting has to be written before this call, which takes the first password from it. The
  // result tells whether a user was created: true the first time, false once ADMIN is there.
  EXPECT_TRUE(TacUsuario::CriaUsuarioPadrao(conn_));
  EXPECT_FALSE(TacUsuario::CriaUsuarioPadrao(conn_));  // only once
  TacUsuario u(conn_);
  ASSERT_TRUE(u.find("u.usu_login = :l", {{"l", TDBValue::Text("ADMIN")}}));
  EXPECT_EQ(u.getSituacaoUsuario(), "A");
  bool regravar = false;
  EXPECT_TRUE(TacSenha::Confere("inicial-123", u.getSenhaUsuario(), u.getIdUsuario(), regravar));
  TfrmLogin f(conn_);
  f.show();
  Troca({Digita("outra-123", "outra-123")});  // the first login changes it
  Entra(f, "ADMIN", "inicial-123");
  EXPECT_TRUE(loginValido);
}

TEST(TacSenha, WithoutASettingTheFirstPasswordIsDrawnAtRandom) {
  std::string a = TacSenha::Aleatoria(10), b = TacSenha::Aleatoria(10);
  EXPECT_EQ(a.size(), 10u);
  EXPECT_NE(a, b);
  // The same password hashed twice gives different texts, so stored hashes cannot be compared as
  // strings; Confere has to be used.
  EXPECT_NE(TacSenha::Gera(a), TacSenha::Gera(a));  // salted
  bool regravar = false;
  // A malformed hash and an empty stored value must both count as a mismatch, without an exception
  // reaching the caller.
  EXPECT_FALSE(TacSenha::Confere(a, "PBKDF2$x$00$00", "1", regravar));
  EXPECT_FALSE(TacSenha::Confere(a, "", "1", regravar));
}

TEST_F(LoginTest, InitialPasswordLeadsIntoAChangeAndThenLeavesTheSettings) {
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
  ASSERT_TRUE(TacUsuario::CriaUsuarioPadrao(conn_));
  {
    TfrmLogin f(conn_);
    f.show();
    // the hint says where the first password is
    EXPECT_TRUE(f.pnMostraSenha->isVisible());
    EXPECT_TRUE(f.lblSenhaInicial->isVisible());
    EXPECT_EQ(f.lblSenhaInicial->text().toStdString(),
              "Senha inicial de ADMIN: o valor \"senhaInicialAdmin\" do arquivo\n" +
                  TacUtils::ArquivoConfiguracao() +
                  "\n(o comando de execução indica o mesmo ao criar o usuário).");
    // Four tries in one login: blank, confirmation that differs, the initial password again, and
    // finally a valid pair. The first three each leave a message and keep the change open for the
    // next step; the fourth leaves none.
    Troca({Digita("  ", "  "), Digita("Nova-Senha-7", "Nova-Senha-8"),
           Digita("inicial-1", "inicial-1"), Digita("Nova-Senha-7", "Nova-Senha-7")});
    Entra(f, "ADMIN", "inicial-1");
    // An empty queue shows that the change of password really took place and used up every step.
    EXPECT_TRUE(passos_.empty());
    std::vector<std::string> textos;
    for (const auto& m : msgs_.Exibidas) textos.push_back(m.Texto);
    EXPECT_EQ(textos,
              (std::vector<std::string>{"Informe a nova senha antes de gravar.",
                                        "A confirmação não confere com a nova senha.",
                                        "A nova senha deve ser diferente da senha inicial."}));
    EXPECT_TRUE(loginValido);
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  // stored as a salted hash; the initial password is gone from the settings file
  TacUsuario admin(conn_);
  ASSERT_TRUE(admin.find("u.usu_login = :l", {{"l", TDBValue::Text("ADMIN")}}));
  const std::string guardada = admin.getSenhaUsuario();
  bool regravar = false;
  EXPECT_TRUE(TacSenha::EhHash(guardada));
  EXPECT_TRUE(TacSenha::Confere("Nova-Senha-7", guardada, admin.getIdUsuario(), regravar));
  // The marker passed as default comes back only when the setting yields no value, which a default
  // of "" could not tell from an empty one.
  EXPECT_EQ(TacUtils::leKey(TacUsuario::kSenhaInicial, "<nenhuma>"), "<nenhuma>");
  EXPECT_EQ(Configuracao().find("inicial-1"), std::string::npos);

  // the initial password opens nothing now; the new one opens without a change
  msgs_.Exibidas.clear();
  // Still true from the first login; cleared so that the last checks speak for the second form
  // alone.
  loginValido = false;
  TfrmLogin g(conn_);
  g.show();
  EXPECT_FALSE(g.lblSenhaInicial->isVisible());
  Entra(g, "ADMIN", "inicial-1");
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Texto, kIncorretos);
  // No step is queued any more, so a change of password opened here would stay unanswered. Getting
  // past this line shows that none was asked for.
  Entra(g, "ADMIN", "Nova-Senha-7");
  EXPECT_TRUE(loginValido);
  EXPECT_EQ(g.result(), QDialog::Accepted);
}

TEST_F(LoginTest, CancellingTheChangeOfTheInitialPasswordIsNoLogin) {
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
  ASSERT_TRUE(TacUsuario::CriaUsuarioPadrao(conn_));
  TfrmLogin f(conn_);
  f.show();
  Troca({[](TfrmTrocaSenha& t) { operador::Clica(t.btnCancelar); }});
  Entra(f, "ADMIN", "inicial-1");
  EXPECT_TRUE(passos_.empty());
  EXPECT_FALSE(loginValido);
  EXPECT_FALSE(usuarioLogado);
  EXPECT_TRUE(f.isVisible()) << "back on the login";
  EXPECT_FALSE(TAplicacao::Terminated());
  // The setting survives a cancelled change, since the initial password is still the valid one and
  // is needed at the next try.
  EXPECT_EQ(TacUtils::leKey(TacUsuario::kSenhaInicial, ""), "inicial-1");
}

TEST_F(LoginTest, InitialPasswordChangedElsewhereLeavesTheSettingsAtTheNextLogin) {
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
  ASSERT_TRUE(TacUsuario::CriaUsuarioPadrao(conn_));
  // Writes the new hash directly, as a change made outside the login would, so the setting still
  // holds an initial password that no longer opens anything. The next good login asks for no
  // change and removes it.
  TSQLQuery::Exec(conn_, "update usuario set usu_senha = ? where usu_login = 'ADMIN'",
                  {TDBValue::Text(TacSenha::Gera("do-cadastro"))});
  TfrmLogin f(conn_);
  f.show();
  Entra(f, "ADMIN", "do-cadastro");
  EXPECT_TRUE(loginValido);
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_EQ(TacUtils::leKey(TacUsuario::kSenhaInicial, "<nenhuma>"), "<nenhuma>");
}
