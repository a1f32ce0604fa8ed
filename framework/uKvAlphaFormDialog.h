#pragma once
// TKvAlphaFormDialog: the translucent overlay the framework's messages are shown over. It lives
// for one message: once shown it opens the message dialog (TKvFormDialog, through
// ExecutaDialogo) with its caption, kind, messages and default button, takes the dialog's
// Resultado and closes itself. A program-wide flag keeps a second dialog from opening while
// one shows (the overlay's activation that the dialog's closing causes); the dialog is freed
// and the flag cleared also when showing it raises.

#include <QDialog>
#include <string>

#include "framework/KvTipos.h"

class TKvFormDialog;

class TKvAlphaFormDialog : public QDialog {
 public:
  explicit TKvAlphaFormDialog(QWidget* owner = nullptr);

  KvTipos::TTipoMensagem TipoMensagem = KvTipos::TTipoMensagem::tmErro;
  std::string Mensagem01, Mensagem02, Mensagem03;
  bool FocoSim = false;
  int Resultado = 0;

  // The activation handler: shows the message dialog unless one is showing.
  void FormActivate();

  // Whether a message dialog is showing, and that dialog (null otherwise).
  static bool Exibindo();
  static TKvFormDialog* FormDialog();

 protected:
  void showEvent(QShowEvent* e) override;
};
