#pragma once
// TfrmLogin: the login window that the start-up opens once, before any company is chosen. On
// success it leaves `loginValido` true and `usuarioLogado` set and closes; three failed attempts
// and a fourth press of "&ENTRAR", or closing it without a valid login, end the program
// (TAplicacao::Terminate). A login with the administrator's initial password (the settings value
// "senhaInicialAdmin", which the hint panel points to) leads into TfrmTrocaSenha first; cancelling
// it is a login that did not happen. Passwords are checked against the salted hash of TacSenha; a
// row still holding the old reversible form logs in once and is stored again as a hash.
//
// btnConfirmarClick raises EfrmLogin with the operator-facing text (empty fields, or
// "Ocorreu um erro ao tentar logar no sistema. " + the cause); the button shows it in an
// "Atenção" box.

#include <QDialog>
#include <stdexcept>

class QLineEdit;
class QPushButton;
class QFrame;
class QLabel;
class QCheckBox;
class TDBConnection;

class EfrmLogin : public std::runtime_error {
 public:
  explicit EfrmLogin(const std::string& msg) : std::runtime_error(msg) {}
};

class TfrmLogin : public QDialog {
 public:
  explicit TfrmLogin(TDBConnection& conexao, QWidget* parent = nullptr);

  QLineEdit* edtLogin = nullptr;
  QLineEdit* edtSenha = nullptr;
  QPushButton* btnConfirmar = nullptr;
  QPushButton* btnSair = nullptr;
  QFrame* pnMostraSenha = nullptr;
  QLabel* lblUsuarioPadrao = nullptr;
  // Where the administrator's initial password is, while it is still in the settings.
  QLabel* lblSenhaInicial = nullptr;
  QCheckBox* chkNaoMostra = nullptr;

  void btnConfirmarClick();
  int Tentativas() const { return tentativas_; }

  static constexpr int kMaxTentativas = 3;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void chkNaoMostraClick(bool marcado);
  void MostraSenhaInicial();
  TDBConnection& conn_;
  int tentativas_ = 0;
};
