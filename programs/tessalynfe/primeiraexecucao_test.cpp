// The first run of a new installation, as the operator goes through it: the database created
// from the scripts, the login with the initial password and its change, the company selection
// with no company, "Cadastrar Empresa" with the real register (address filled from the CEP),
// the company saved, selected, and the main window with the company's title. On an X server
// (tools/test.sh runs it under xvfb-run) each step is also captured; with TESSALY_CAPTURAS set
// to a folder the pictures are written there, each step's dialog also alone ("<step>-janela").
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/CEPFalso.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/ucadempresa.h"
#include "app/core/udm.h"
#include "app/core/ulogin.h"
#include "app/core/uselempresa.h"
#include "app/core/utrocasenha.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"
#include "platform/ui/testsupport/Operador.h"
#include "programs/tessalynfe/uprincipal.h"

namespace fs = std::filesystem;

namespace {

// Answers the modal windows in turn; a step that opens another modal window leaves the timer
// free to answer that one.
class TRoteiro {
 public:
  // Each tick only schedules a zero-delay call, and the step runs there, outside the timeout
  // handler. A step may sit in a nested event loop for as long as the window it opened stays up,
  // and the ticks that answer that window must go on meanwhile.
  TRoteiro() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (agendado_ || passos_.empty() || !QApplication::activeModalWidget()) return;
      agendado_ = true;
      QTimer::singleShot(0, [this] {
        // Cleared before the step runs: left set, it would stop the ticks from scheduling the step
        // for a window opened inside this one.
        agendado_ = false;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || passos_.empty()) return;
        auto passo = passos_.front();
        // Taken off the queue before the call, so that a nested run finds the following step at
        // the front. A step that returns false goes back to the front, which keeps the order.
        passos_.pop_front();
        if (!passo(w)) passos_.push_front(passo);  // not its window yet
      });
    });
    timer_.start(20);
  }
  void Passo(std::function<bool(QWidget*)> p) { passos_.push_back(std::move(p)); }
  bool Terminou() const { return passos_.empty(); }

 private:
  QTimer timer_;
  bool agendado_ = false;
  std::deque<std::function<bool(QWidget*)>> passos_;
};

// The ASSERT macros return from this helper only; the calling step carries on with its next field
// after a failure.
void Digita(TfrmCadastro& f, const char* controle, const char* texto) {
  auto* e = qobject_cast<QLineEdit*>(f.Controle(controle));
  ASSERT_NE(e, nullptr) << controle;
  ASSERT_TRUE(operador::MostraAba(e)) << controle;
  operador::Digita(e, QString::fromUtf8(texto), false);
}

void Escolhe(TfrmCadastro& f, const char* controle, const char* texto) {
  auto* c = qobject_cast<QComboBox*>(f.Controle(controle));
  ASSERT_NE(c, nullptr) << controle;
  ASSERT_GE(c->findText(QString::fromUtf8(texto)), 0) << controle << ": " << texto;
  ASSERT_TRUE(operador::MostraAba(c)) << controle;
  ASSERT_TRUE(operador::EscolheComMouse(c, QString::fromUtf8(texto))) << controle << ": " << texto;
  ASSERT_EQ(c->currentText(), QString::fromUtf8(texto)) << controle;
}

}  // namespace

TEST(PrimeiraExecucao, NewDatabaseToTheMainWindowThroughTheCompanyRegister) {
  const bool x11 = QGuiApplication::platformName() == "xcb";
  // Without an X server the steps still run and only the pictures are skipped, unless the variable
  // demands one.
  if (!x11 && qEnvironmentVariableIsSet("TESSALY_EXIGE_X11")) FAIL() << "servidor X não disponível";
  LimpaContexto();
  TAplicacao::Reinicia();
  TSuiteFolder pasta;
  TMensagensGravadas msgs;
  TCEPFalso cep;
  // Keyed by the same CEP the register step types. Street, district, city and state reach the
  // register only through this answer; the house number is typed by the step.
  cep.Enderecos["87013000"] = {
      {"87013000", "Avenida", "Avenida Brasil", "", "Zona 01", "Maringá", "PR", "4115200"}};
  fs::create_directories(pasta.Folder() / "Script");
  for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
    if (e.path().extension() == ".sql")
      fs::copy_file(e.path(), pasta.Folder() / "Script" / e.path().filename());
  ASSERT_TRUE(tessalynfe::PreparaBasePadrao());
  // The login step types this same text, so the two must change together.
  TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");

  const QString capturas = qEnvironmentVariable("TESSALY_CAPTURAS");
  QScreen* tela = QGuiApplication::primaryScreen();
  int capturadas = 0;
  auto captura = [&](const char* nome) {
    if (!x11) return;
    QElapsedTimer t;
    t.start();
    // Events are pumped for 300 ms so the window is painted before the grab. The script's timer
    // runs here too, so the next step may be tried on the current window; its cast fails and it is
    // queued again.
    while (t.elapsed() < 300) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    QImage img = tela->grabWindow(0).toImage();
    EXPECT_FALSE(img.isNull()) << nome;
    // Counted before the folder is looked at, so the total checked at the end is the same with or
    // without saved files.
    ++capturadas;
    if (capturas.isEmpty()) return;
    img.save(capturas + "/" + nome + ".png");
    // the dialog of the step alone, for the manual
    if (QWidget* janela = QApplication::activeModalWidget())
      janela->grab().save(capturas + "/" + nome + "-janela.png");
  };

  tessalynfe::TfrmPrincipal f;
  // Set before the window is shown: the start has to wait for the explicit call to Inicia, after
  // all steps are queued.
  f.IniciaAoMostrar = false;
  TfrmFundo fundo(&f);
  frmFundo = &fundo;
  if (x11) {
    f.setGeometry(tela->availableGeometry());
    f.show();
  }
  TRoteiro roteiro;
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
  // Each starts at the opposite of what is expected at the end, so a selection step that never ran
  // fails the checks instead of passing them by default.
  bool cadastrarVisivel = false, selecionarAntes = true, selecionarDepois = false;
  int linhasDepois = 0;
  roteiro.Passo([&](QWidget* w) {
    auto* s = dynamic_cast<TfrmSelEmpresa*>(w);
    if (!s) return false;
    cadastrarVisivel = s->btnCadastrarEmpresa->isVisible() && s->btnCadastrarEmpresa->isEnabled();
    selecionarAntes = s->btnSelecionar->isEnabled();
    captura("3-selecao-sem-empresa");
    // This click returns only after the register has been closed. The step queued next runs inside
    // it, which is why pictures 4 and 5 are taken before 6 and the button and row count are read
    // again below.
    operador::Clica(s->btnCadastrarEmpresa);  // the register's steps follow
    selecionarDepois = s->btnSelecionar->isEnabled();
    linhasDepois = s->gridSelEmpresa->model()->rowCount();
    captura("6-selecao-com-empresa");
    operador::Clica(s->btnSelecionar);
    return true;
  });
  roteiro.Passo([&](QWidget* w) {
    auto* c = dynamic_cast<TfrmCadEmpresa*>(w);
    if (!c) return false;
    EXPECT_EQ(frmCadEmpresa, c);
    captura("4-cadastro-de-empresa-lista");
    operador::Clica(c->btnNovo);
    Digita(*c, "edtRazao", "Indústria Nova Esperança Ltda");
    Digita(*c, "edtNomeFantasia", "Nova Esperança");
    Digita(*c, "edtCNPJ", "12345678000195");
    Digita(*c, "edtIE", "ISENTO");
    Digita(*c, "edtTelefone", "4430001234");
    Digita(*c, "edtCEP", "87013000");
    operador::Clica(c->btnBuscaEndereco);
    // the lookup answers in the background
    QElapsedTimer espera;
    espera.start();
    // The loop keeps handling events so the answer can be delivered, and gives up after 30
    // seconds. The step then goes on, and a missing address shows in the final checks.
    while (TZUZaCEP::BuscasEmAndamento() > 0 && espera.elapsed() < 30000) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    Digita(*c, "edtNumero", "1500");
    Escolhe(*c, "edtTributacao", "Simples Nacional");
    Digita(*c, "edtAliquotaSimples", "4");
    captura("5-cadastro-de-empresa-dados");
    operador::Clica(c->btnGravar);
    // Being back on the list tab is the sign that the save was accepted; otherwise the last
    // recorded message is printed as the reason.
    EXPECT_TRUE(c->tsLista->isVisible())
        << (msgs.Exibidas.empty() ? "" : msgs.Exibidas.back().Texto);
    operador::Clica(c->btnFechar);
    return true;
  });
  // The whole script plays inside this call: the modal windows it opens run the event loop that
  // drives the timer, so every step must already be queued.
  ASSERT_TRUE(f.Inicia());
  EXPECT_TRUE(roteiro.Terminou());
  captura("7-janela-principal");

  // Exactly one message is allowed, the notice about having no company. A complaint from the
  // register or the login would make it two and fail here.
  ASSERT_EQ(msgs.Exibidas.size(), 1u) << msgs.Exibidas.back().Texto;
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Não existe nenhuma empresa cadastrada no sistema!\rAntes de continuar cadastre uma "
            "empresa!");
  EXPECT_TRUE(cadastrarVisivel);
  EXPECT_FALSE(selecionarAntes);
  EXPECT_TRUE(selecionarDepois);
  EXPECT_EQ(linhasDepois, 1);
  EXPECT_EQ(f.windowTitle().toStdString(),
            "Tessaly NF-e  - [ Indústria Nova Esperança Ltda ] | [ Nova Esperança ]");
  // The step typed the bare digits 12345678000195; the context holds them with the mask. The state
  // below was never typed and comes from the CEP answer.
  EXPECT_EQ(cnpjEmpresa, "12.345.678/0001-95");
  EXPECT_EQ(ufEmpresa, "PR");
  EXPECT_EQ(regimeTributarioEmpresa, "S");
  EXPECT_EQ(frmCadEmpresa, nullptr);
  // Reads the saved row rather than the screen. The inner join gives no row when the company's
  // municipality is not linked, so the count of 1 checks that link as well.
  TSQLQuery q(dm->FDConexao);
  q.SetSQL(
      "select e.emp_logradouro || ', ' || e.emp_numero || ' - ' || e.emp_bairro || ' - ' || "
      "m.mi_nome || ' ' || e.emp_cep from empresa e join municipios_ibge m on m.mi_id = "
      "e.emp_fk_municipio");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Rows()[0][0].AsString(), "Avenida Brasil, 1500 - Zona 01 - Maringá 87013000");
  if (x11) {
    EXPECT_EQ(capturadas, 7);
  }
  // The global points at a local of this test and must not outlive it.
  frmFundo = nullptr;
  delete dm;
  dm = nullptr;
  LimpaContexto();
}
