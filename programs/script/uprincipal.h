#pragma once
// TfrmPrincipal of the Script program: a window with the log memo `edtScript`. At its first
// activation it connects, applies the script files, and three seconds after the last one it
// closes the application; later activations do nothing.

#include <QWidget>
#include <memory>

#include "app/script/udm.h"

class QPlainTextEdit;

namespace script {

class TfrmPrincipal : public QWidget {
 public:
  explicit TfrmPrincipal(QWidget* parent = nullptr);
  ~TfrmPrincipal() override;

  QPlainTextEdit* edtScript = nullptr;
  script::Tdm& dm() { return *dm_; }
  // The whole run (also called by the first activation): 0 when every file ran, 1 after a
  // failed file, -1 without a connection.
  int Executa();
  int EsperaFinalMs = 3000;
  // Exit status of the program: 0 when every file ran, 1 without a connection or after a
  // failed file.
  int Resultado = 0;
  // Starts the run once (the first activation, or the program when no activation comes).
  void Inicia();

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void Loga(const std::string& linha);
  std::unique_ptr<script::Tdm> dm_;
  bool executou_ = false;
};

}  // namespace script
