#pragma once
// TfrmTrocaSenha: the change of password that a login with the administrator's initial
// password leads into before anything else opens. The new password is typed twice; it follows
// the user register's rule (not empty once trimmed, at most 25 characters) and must differ from
// the initial one. "&Gravar" stores it as a salted hash (TacSenha), removes the initial password
// from the settings and accepts; "&Cancelar" rejects, and the login form stays open.
//
// btnGravarClick raises EfrmTrocaSenha with the operator-facing text; the button shows it in an
// "Atenção" box and the dialog stays open.

#include <QDialog>
#include <stdexcept>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TacUsuario;

class EfrmTrocaSenha : public std::runtime_error {
 public:
  explicit EfrmTrocaSenha(const std::string& msg) : std::runtime_error(msg) {}
};

class TfrmTrocaSenha : public QDialog {
 public:
  TfrmTrocaSenha(TacUsuario& usuario, const std::string& senhaInicial, QWidget* parent = nullptr);

  QLabel* lblExplicacao = nullptr;
  QLineEdit* edtNovaSenha = nullptr;
  QLineEdit* edtConfirmaSenha = nullptr;
  QPushButton* btnGravar = nullptr;
  QPushButton* btnCancelar = nullptr;

  void btnGravarClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  TacUsuario& usuario_;
  std::string inicial_;
};
