#pragma once
// TfrmConsultaDFe ("Consulta DF-e"): runs the national DF-e distribution of the active company
// (TConsultaDistribuicaoDFe, NF-e then CT-e) on a worker with a connection of its own and follows
// it in a log that a 100 ms timer copies from the shared progress text until the end marker.
// "Interromper" only asks the run to stop; the run then ends through its end step, which gives
// the buttons back on the interface thread, fills the progress bar (or, when the run failed, leaves
// it where the run stopped, saying it was not concluded) and, when the run failed (the service
// out of reach, a refusal, a set-up fault), tells the operator why in a message box. One
// run at a time; the screen does not close while one goes on.

#include <QDialog>
#include <functional>
#include <thread>

#include "app/received/TProgressoDFe.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TdmDFe;
class TConsultaDistribuicaoDFe;

// The progress text, stop request and awareness letter shared with the worker.
extern TProgressoDFe ProgressoDFe;

class TfrmConsultaDFe : public QDialog {
 public:
  explicit TfrmConsultaDFe(TdmDFe& dmDFe, QWidget* parent = nullptr);
  ~TfrmConsultaDFe() override;

  void btnConsultarDFeClick();
  void btnInterromperClick();
  void Timer1Timer();
  bool Executando() const { return executando_; }

  QLabel *Label46 = nullptr, *lblEmpresaAtiva = nullptr;
  QPushButton *btnConsultarDFe = nullptr, *btnInterromper = nullptr, *btnFechar = nullptr,
              *btnMinimizar = nullptr, *btnMaximizar = nullptr;
  QPlainTextEdit* MemoConsulta = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QTimer* Timer1 = nullptr;

  // Tests: adjusts the run (servers, pauses) before it starts, on the worker.
  std::function<void(TConsultaDistribuicaoDFe&)> Preparar;
  // Called on the interface thread when a run has ended (the list behind shows what it stored).
  std::function<void()> AoConcluir;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void FimConsulta();
  TdmDFe& dm_;
  std::thread worker_;
  bool executando_ = false;
};
