/*
 * Builds the login window in code and carries a login from the typed fields to an open session.
 * btnConfirmarClick finds the user, checks password and status, asks for a new password where the
 * initial one is still in use, and then accepts the dialog. loginValido and usuarioLogado are
 * shared with the rest of the program; a rejected login leaves the first false and the second
 * empty. Accepting, leaving and closing go through done, which ends the program unless loginValido
 * is true.
 */
#include "app/core/ulogin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/acSenha.h"
#include "app/core/utrocasenha.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TLayoutUsuario.h"
#include "platform/ui/TMensagem.h"

TfrmLogin::TfrmLogin(TDBConnection& conexao, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      conn_(conexao) {
  setObjectName("frmLogin");
  // a maximised window with the fields in its middle
  auto* fora = new QVBoxLayout(this);
  auto* raiz = new QHBoxLayout;
  fora->addStretch();
  fora->addLayout(raiz);
  fora->addStretch();
  raiz->addStretch();

  auto* campos = new QVBoxLayout;
  campos->addWidget(new QLabel("Login"));
  edtLogin = new QLineEdit;
  edtLogin->setObjectName("edtLogin");
  edtLogin->setMaxLength(25);
  campos->addWidget(edtLogin);
  campos->addWidget(new QLabel("Senha"));
  edtSenha = new QLineEdit;
  edtSenha->setObjectName("edtSenha");
  edtSenha->setMaxLength(25);
  edtSenha->setEchoMode(QLineEdit::Password);
  campos->addWidget(edtSenha);
  btnConfirmar = new QPushButton("&ENTRAR");
  btnConfirmar->setObjectName("btnConfirmar");
  btnConfirmar->setMinimumSize(120, 36);
  // With autoDefault off on both buttons, the dialog does not choose one for the Enter key;
  // eventFilter decides what Enter does.
  btnConfirmar->setAutoDefault(false);
  // a rectangle with elliptic corners of 20 x 20 pixels
  btnConfirmar->setStyleSheet(
      "QPushButton#btnConfirmar { border: 1px solid #4a6da7; border-radius: 10px; }");
  btnSair = new QPushButton("SAIR");
  btnSair->setObjectName("btnSair");
  btnSair->setAutoDefault(false);
  campos->addWidget(btnConfirmar);
  campos->addWidget(btnSair);
  campos->addStretch();

  pnMostraSenha = new QFrame;
  pnMostraSenha->setObjectName("pnMostraSenha");
  pnMostraSenha->setFrameShape(QFrame::StyledPanel);
  auto* dica = new QVBoxLayout(pnMostraSenha);
  lblUsuarioPadrao = new QLabel("[ USUÁRIO = ADMIN ]");
  lblUsuarioPadrao->setObjectName("lblUsuarioPadrao");
  dica->addWidget(lblUsuarioPadrao);
  dica->addWidget(new QLabel("Para acesso ao sistema utilize o usuário e senha ao lado."));
  lblSenhaInicial = new QLabel;
  lblSenhaInicial->setObjectName("lblSenhaInicial");
  lblSenhaInicial->setTextInteractionFlags(Qt::TextSelectableByMouse);
  dica->addWidget(lblSenhaInicial);
  chkNaoMostra = new QCheckBox("Não exibir mais");
  chkNaoMostra->setObjectName("chkNaoMostra");
  dica->addWidget(chkNaoMostra);

  raiz->addLayout(campos);
  raiz->addWidget(pnMostraSenha);
  raiz->addStretch();
  setWindowState(Qt::WindowMaximized);

  edtLogin->installEventFilter(this);
  edtSenha->installEventFilter(this);
  // Exceptions must not escape into Qt's event loop, so they end here as a message and the window
  // stays open for another try.
  connect(btnConfirmar, &QPushButton::clicked, this, [this] {
    try {
      btnConfirmarClick();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    }
  });
  connect(btnSair, &QPushButton::clicked, this, [this] { reject(); });
  connect(chkNaoMostra, &QCheckBox::toggled, this, [this](bool m) { chkNaoMostraClick(m); });
}

// Installed on the two edit fields only, so an object other than edtLogin is the password.
// Returning true stops the key there, before the dialog handles Enter itself.
bool TfrmLogin::eventFilter(QObject* o, QEvent* e) {
  // Enter moves to the next field; on the password it logs in
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (o == edtLogin)
        edtSenha->setFocus();
      else
        btnConfirmar->click();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void TfrmLogin::showEvent(QShowEvent* e) {
  setWindowTitle(QString::fromStdString(std::string(kNomePrograma) + "Login"));
  tentativas_ = 0;
  // unreadable preferences only cost the defaults: the window opens, the cause is logged
  bool naoMostra = false;
  try {
    naoMostra = TLayoutUsuario::LeBool(TLayoutUsuario::ArquivoUsrIni(TacUtils::PathEXE()), "Geral",
                                       "NaoMostra", false);
  } catch (const std::exception& ex) {
    qWarning("Login: preferência \"NaoMostra\" não lida: %s", ex.what());
  }
  // Has to run before the panel's visibility is worked out, since the next statement asks whether
  // this label is hidden. isHidden is used because isVisible would still be false while the window
  // is not yet shown.
  MostraSenhaInicial();
  // while the initial password is in use, the hint says where it is, whatever the preference
  pnMostraSenha->setVisible(!naoMostra || !lblSenhaInicial->isHidden());
  std::string ultimo;
  try {
    ultimo = TacUtils::leKey("nomeUsuario", "");
  } catch (const std::exception& ex) {
    qWarning("Login: último usuário não lido: %s", ex.what());
  }
  edtLogin->setText(QString::fromStdString(ultimo));
  // the name remembered is selected: typed again, it replaces itself instead of doubling
  edtLogin->selectAll();
  QDialog::showEvent(e);
  // the hint and the initial password shown above change the height after Qt placed the dialog:
  // it is centred on the screen again at its final size, as a desktop program's login opens
  adjustSize();
  if (const QScreen* tela = screen()) {
    QRect quadro = frameGeometry();
    quadro.moveCenter(tela->availableGeometry().center());
    move(quadro.topLeft());
  }
  // once shown: the dialog's own first focus would otherwise win over the password's
  QTimer::singleShot(0, this, [this] {
    // With no remembered name the focus stays on the login field.
    if (!edtLogin->text().isEmpty() && !edtSenha->hasFocus()) edtSenha->setFocus();
  });
}

// Shows the setting's name and the file that holds it, not the password itself. If the settings
// cannot be read, the value stays empty and the label is hidden.
void TfrmLogin::MostraSenhaInicial() {
  std::string inicial, arquivo;
  try {
    inicial = TacUtils::leKey(TacUsuario::kSenhaInicial, "");
    arquivo = TacUtils::ArquivoConfiguracao();
  } catch (const std::exception& e) {
    qWarning("Login: configuração não lida: %s", e.what());
  }
  lblSenhaInicial->setVisible(!inicial.empty());
  lblSenhaInicial->setText(
      QString::fromStdString("Senha inicial de ADMIN: o valor \"" +
                             std::string(TacUsuario::kSenhaInicial) + "\" do arquivo\n" + arquivo +
                             "\n(o comando de execução indica o mesmo ao criar o usuário)."));
}

void TfrmLogin::chkNaoMostraClick(bool marcado) {
  // Clearing the box writes nothing; only ticking it stores the preference.
  if (!marcado) return;
  TMensagem::Exibe(TMensagem::kConfirmacao,
                   "Você poderá alterar o usuário e senha há qualquer momento.\rBasta entrar no "
                   "cadastro de usuário para realizar as alterações desejadas.",
                   TMsgIcone::miInformacao);
  try {
    TLayoutUsuario::EscreveBool(TLayoutUsuario::ArquivoUsrIni(TacUtils::PathEXE()), "Geral",
                                "NaoMostra", true);
  } catch (const std::exception& e) {
    TMensagem::Atencao(std::string("Não foi possível gravar a preferência. ") + e.what(),
                       TMsgIcone::miAviso);
  }
  // The panel goes away even if the preference could not be written; in that case it is back at
  // the next start.
  pnMostraSenha->hide();
}

void TfrmLogin::btnConfirmarClick() {
  // Both fields are trimmed, so blanks around a password do not count. The checks for empty fields
  // come before the counter, so a forgotten field costs no attempt.
  const std::string login = Trim(edtLogin->text().toStdString());
  const std::string senha = Trim(edtSenha->text().toStdString());
  if (login.empty()) {
    edtLogin->setFocus();
    throw EfrmLogin("Informe o Login antes de continuar!");
  }
  if (senha.empty()) {
    edtSenha->setFocus();
    throw EfrmLogin("Informe a Senha antes de continuar!");
  }
  // Counts before checking: presses 1 to 3 go on to the password check, while the fourth makes 4 >
  // 3 and ends the program even if the password is right.
  if (++tentativas_ > kMaxTentativas) {
    TMensagem::Atencao(
        "Você excedeu o número de tentativas para entrar no sistema.\rPor favor comunique o "
        "administrador do sistema.",
        TMsgIcone::miErro);
    usuarioLogado.reset();
    TAplicacao::Terminate();
    // Calls the base version directly, because Terminate has already been called and the override
    // could call it again.
    QDialog::done(QDialog::Rejected);
    return;
  }
  try {
    usuarioLogado.reset();
    usuarioLogado = std::make_unique<TacUsuario>(conn_);
    loginValido = usuarioLogado->find("u.usu_login = :login", {{"login", TDBValue::Text(login)}});
    bool regravar = false;
    // The password is checked only when a row was found, and the status only when the password
    // matched. All three failures give the same message, so the operator is not told which one it
    // was.
    if (loginValido)
      loginValido = TacSenha::Confere(senha, usuarioLogado->getSenhaUsuario(),
                                      usuarioLogado->getIdUsuario(), regravar);
    if (loginValido) loginValido = usuarioLogado->getSituacaoUsuario() == "A";
    if (!loginValido) {
      TMensagem::Atencao("Login ou senha incorretos.\rPor favor tente novamente.");
      edtLogin->setFocus();
      usuarioLogado.reset();
      return;
    }
    // Confere sets regravar when the stored form has to be replaced. It is done here because the
    // typed password is at hand.
    if (regravar) usuarioLogado->gravaSenha(senha);
    if (TacUsuario::SenhaInicialEmUso(usuarioLogado->getLoginUsuario(), senha)) {
      // the initial password opens only the change of password
      TfrmTrocaSenha troca(*usuarioLogado, senha, this);
      // loginValido is already true at this point, so it has to be reset; otherwise closing the
      // window later would count as a valid login. The press still counts as an attempt.
      if (troca.exec() != QDialog::Accepted) {
        loginValido = false;
        usuarioLogado.reset();
        edtSenha->clear();
        edtSenha->setFocus();
        return;
      }
      MostraSenhaInicial();
    } else if (usuarioLogado->getLoginUsuario() == TacUsuario::kLoginPadrao) {
      // changed elsewhere (the user register): the initial password is no longer in use
      try {
        // A failure here is only logged, since the login itself has succeeded.
        TacUsuario::EncerraSenhaInicial();
      } catch (const std::exception& e) {
        qWarning("Login: senha inicial não removida da configuração: %s", e.what());
      }
    }
    // Still inside the try: if the name cannot be stored, the login is undone and reported as an
    // error.
    TacUtils::escreveKey("nomeUsuario", usuarioLogado->getLoginUsuario());
    QCoreApplication::processEvents();
    accept();
  } catch (const std::exception& e) {
    // Clears both shared values before raising, so a half-finished login is not left behind for
    // the rest of the program.
    usuarioLogado.reset();
    loginValido = false;
    throw EfrmLogin(std::string("Ocorreu um erro ao tentar logar no sistema. ") + e.what());
  }
}

void TfrmLogin::done(int r) {
  if (!loginValido) TAplicacao::Terminate();
  QDialog::done(r);
}
