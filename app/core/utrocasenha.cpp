/*
 * Builds the dialog that replaces the initial password and carries out the change. A click on the
 * store button, or Enter in the confirmation field, leads to btnGravarClick, which checks the
 * input, stores the password through the user object, ends the initial password and accepts.
 * Rejected input is thrown as an exception, which the button's handler turns into a message while
 * the dialog stays open.
 */
#include "app/core/utrocasenha.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/acClassUsuario.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TMensagem.h"

// Keeps a reference to the user, which must outlive the dialog, but its own copy of the initial
// password. The window flags ask for a title bar without a close button.
TfrmTrocaSenha::TfrmTrocaSenha(TacUsuario& usuario, const std::string& senhaInicial,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      usuario_(usuario),
      inicial_(senhaInicial) {
  setObjectName("frmTrocaSenha");
  setWindowTitle("Troca da senha inicial");
  auto* raiz = new QVBoxLayout(this);
  lblExplicacao = new QLabel(
      "A senha inicial do administrador vale só para o primeiro acesso.\n"
      "Informe a nova senha, que passa a ser a senha do usuário " +
      QString::fromStdString(usuario.getLoginUsuario()) + ".");
  lblExplicacao->setObjectName("lblExplicacao");
  raiz->addWidget(lblExplicacao);
  auto* campos = new QFormLayout;
  edtNovaSenha = new QLineEdit;
  edtNovaSenha->setObjectName("edtNovaSenha");
  edtConfirmaSenha = new QLineEdit;
  edtConfirmaSenha->setObjectName("edtConfirmaSenha");
  for (QLineEdit* e : {edtNovaSenha, edtConfirmaSenha}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(25);
    e->installEventFilter(this);
  }
  campos->addRow("Nova senha", edtNovaSenha);
  campos->addRow("Confirme a nova senha", edtConfirmaSenha);
  raiz->addLayout(campos);
  auto* botoes = new QHBoxLayout;
  btnGravar = new QPushButton("&Gravar");
  btnGravar->setObjectName("btnGravar");
  btnCancelar = new QPushButton("&Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  // Stops QDialog from making either button react to Enter by itself; eventFilter decides what
  // Enter does.
  for (auto* b : {btnGravar, btnCancelar}) b->setAutoDefault(false);
  botoes->addStretch();
  botoes->addWidget(btnGravar);
  botoes->addWidget(btnCancelar);
  raiz->addLayout(botoes);
  connect(btnGravar, &QPushButton::clicked, this, [this] {
    try {
      btnGravarClick();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what(), TMsgIcone::miAviso);
    }
  });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Returning true swallows Enter, so the dialog's own key handling doesn't see it as well.
bool TfrmTrocaSenha::eventFilter(QObject* o, QEvent* e) {
  // Enter moves to the confirmation, and there it stores
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (o == edtNovaSenha)
        edtConfirmaSenha->setFocus();
      else
        btnGravar->click();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// The trimmed text is what gets checked and stored, while the two fields are compared as typed: "
// abc " in both stores "abc", but " abc" against "abc" is refused.
void TfrmTrocaSenha::btnGravarClick() {
  const std::string nova = Trim(edtNovaSenha->text().toStdString());
  if (nova.empty()) {
    edtNovaSenha->setFocus();
    throw EfrmTrocaSenha("Informe a nova senha antes de gravar.");
  }
  if (edtConfirmaSenha->text().toStdString() != edtNovaSenha->text().toStdString()) {
    edtConfirmaSenha->clear();
    edtConfirmaSenha->setFocus();
    throw EfrmTrocaSenha("A confirmação não confere com a nova senha.");
  }
  if (nova == inicial_) {
    edtNovaSenha->clear();
    edtConfirmaSenha->clear();
    edtNovaSenha->setFocus();
    throw EfrmTrocaSenha("A nova senha deve ser diferente da senha inicial.");
  }
  try {
    usuario_.gravaSenha(nova);
  } catch (const std::exception& e) {
    throw EfrmTrocaSenha(std::string("Erro ao gravar a senha. ") + e.what());
  }
  // the password is stored: the initial one must not open the system again
  try {
    // A failure here only warns, because the new password is already stored; the dialog is
    // accepted either way.
    TacUsuario::EncerraSenhaInicial();
  } catch (const std::exception& e) {
    TMensagem::Atencao(std::string("A nova senha foi gravada, mas a senha inicial não pôde ser "
                                   "removida do arquivo de configuração. ") +
                           e.what(),
                       TMsgIcone::miAviso);
  }
  accept();
}
