#pragma once
// ExecutaDialogo: runs a dialog form modally through one executor, as TMensagem does for the
// message boxes. The program's default is the dialog's own exec(). A test installs
// TRespostasDialogos, which answers each dialog without a blocking loop: it shows the dialog,
// lets the work the dialog posted on showing run (so a dialog that opens another one from its
// activation does so, and that one is answered in turn), then presses the visible button whose
// caption, without its "&", is the next answer, and returns the dialog's result. An empty
// answer, or none left, closes the dialog with the window's close button.

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class IExecutorDialogos {
 public:
  virtual ~IExecutorDialogos() = default;
  virtual int Executa(QDialog& dialogo) = 0;
};

// Installs the executor (null restores exec()); the caller keeps it.
void InstalaExecutorDialogos(IExecutorDialogos* executor);
int ExecutaDialogo(QDialog& dialogo);

class TRespostasDialogos : public IExecutorDialogos {
 public:
  TRespostasDialogos() { InstalaExecutorDialogos(this); }
  ~TRespostasDialogos() override { InstalaExecutorDialogos(nullptr); }
  int Executa(QDialog& dialogo) override;

  // Button captions ("Sim", "Não", "Ok"), one per dialog that waits for an answer.
  std::deque<std::string> Respostas;
  // The caption of every dialog shown, in the order they were shown.
  std::vector<std::string> Exibidos;
  // Called with each dialog once it shows, before it is answered (tests look at it here).
  std::function<void(QDialog&)> AoExibir;
  // Answers that named no visible button, and dialogs that did not close when answered.
  std::vector<std::string> Falhas;
};
