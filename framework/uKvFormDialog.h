#pragma once
// TKvFormDialog: the framework's message dialog (errors, questions, notices). Its title, picture
// and buttons follow TipoMensagem: a question shows "Sim" and "Não", the others "Ok". Showing it
// resets Resultado to 0 and writes the three messages into the label (Texto); "Sim" sets
// Resultado to 1, every other way out (Ok, Não, the window's close button) leaves 0. Creating
// it writes the three pictures into the framework's temporary folder when they are missing.

#include <QDialog>
#include <string>

#include "framework/KvTipos.h"

class QFrame;
class QLabel;
class QMenu;
class QPushButton;

class TKvFormDialog : public QDialog {
 public:
  explicit TKvFormDialog(QWidget* owner = nullptr);

  KvTipos::TTipoMensagem TipoMensagem() const { return tipo_; }
  void SetTipoMensagem(KvTipos::TTipoMensagem t);
  std::string Mensagem01, Mensagem02, Mensagem03;
  bool FocoBotaoSim = false;
  int Resultado = 0;

  // The label's text for the messages set (lines end with CR LF).
  std::string Texto() const;
  // The picture files of the three kinds, in PathTemp.
  static std::string ArquivoFigura(KvTipos::TTipoMensagem t);

  QLabel* pnTitulo;
  QLabel* Image1;
  QLabel* lblMensagem;
  QMenu* PopupMenu1;
  QAction* Copiar1;
  QFrame* Panel3;
  QPushButton* btnOK;
  QPushButton* btnSim;
  QPushButton* btnNao;

  void btnSimClick();
  void btnNaoClick();
  void btnOKClick();
  void Copiar1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormActivate();
  KvTipos::TTipoMensagem tipo_ = KvTipos::TTipoMensagem::tmErro;
};
