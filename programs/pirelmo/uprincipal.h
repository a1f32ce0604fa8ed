#pragma once
// TfrmPrincipal of the Pirelmo program: a borderless status window. At its first activation it
// asks for a destination address, connects, loads the company's e-mail account, sends one fixed
// test message and reports the outcome in a box; later activations do nothing. The address
// prompt and the boxes go through the dialog service.

#include <QRect>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include "dfe/core/TVUDiDezu.h"
#include "programs/pirelmo/udm.h"

class QLabel;
class QPushButton;

class TfrmPrincipal : public QWidget {
 public:
  // `idEmpresa`: the program's one argument (empty when none was given).
  explicit TfrmPrincipal(std::string idEmpresa, QWidget* parent = nullptr);
  ~TfrmPrincipal() override;

  QLabel* lblTitulo = nullptr;
  QPushButton* btnOK = nullptr;
  pirelmo::Tdm& dm() { return *dm_; }
  TVUDiDezu& SMTP() { return smtp_; }

  // The pauses between the status texts (tests set 0).
  int PausaMs = 500;
  // Exit status: 0 sent; 1 failed (the box was shown); 2 nothing sent (no address, no account).
  int Resultado = 2;

  // The calling window's place from the program's arguments ("--janela=x,y,w,h"); an empty
  // rectangle when none was given or it cannot be read.
  static QRect JanelaChamadora(const QStringList& argumentos);
  // Puts this window centred on `janela` (on the screen when empty), wholly inside the screen.
  void CentralizaEm(const QRect& janela);

  void Executa();
  void Inicia();  // the run once (first activation, or the program when none comes)
  void ConectaBancoDados(const std::string& caminho);
  bool CarregaDadosConfiguracao(const std::string& idEmpresa);
  bool ConfiguraSMTP();
  void ConfiguraEmail(const std::string& remetente, const std::string& destino);
  void btnOKClick();

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void Mostra(const std::string& texto, int pausaMs);
  std::string idEmpresa_;
  std::unique_ptr<pirelmo::Tdm> dm_;
  TVUDiDezu smtp_;
  bool executou_ = false;
};
