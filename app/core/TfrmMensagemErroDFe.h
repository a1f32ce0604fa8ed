#pragma once
// TfrmMensagemErroDFe ("Mensagem Erro"): a small borderless window titled "Mensagem de
// Retorno" that shows, read-only, the message of the current row of an error list (its field
// "Mesagem"); the list's screen filters it to one document before opening the window. The
// window follows the list's current row while it is open.

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;
class TClientDataSet;

class TfrmMensagemErroDFe : public QDialog {
 public:
  explicit TfrmMensagemErroDFe(TClientDataSet& dsErro, QWidget* parent = nullptr);
  ~TfrmMensagemErroDFe() override;

  QLabel *lblTitulo, *lblEmpresaAtiva;
  QPushButton* btnFechar;
  QTextEdit* memMensagem;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Mostra();
  TClientDataSet& ds_;
  int listener_ = 0;
};
