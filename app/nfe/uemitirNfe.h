#pragma once
// TfrmEmitirNFe ("Emitir NF-e"): the emission screen. It shows the invoices the operator marked,
// lets him choose the emission type (normal or a contingency, which asks for a justification)
// and runs the emission (TEmissaoNFe) in a worker thread with its own connection, while the
// screen shows a progress bar with the invoice being sent. At the end the grid shows the new
// states and a double-click on an invoice lists its problems.
//
// Use (the management grid's "Emitir"):
//   TfrmEmitirNFe f(dm, idsMarcados);
//   f.exec();
// and, for the one invoice issued in FS-DA that is to be sent to SEFAZ now:
//   TfrmEmitirNFe f(dm, {idNF});
//   f.ChamaFormEmissaoFSDA();
// The screen runs once; it cannot be closed while the run is going on. The worker never touches
// the screen's data: it reports through queued calls on the interface thread.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/nfe/TEmissaoNFe.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;
class Tdm;

class TfrmEmitirNFe : public QDialog {
 public:
  TfrmEmitirNFe(Tdm& dm, std::vector<int64_t> idsNF, QWidget* parent = nullptr);
  ~TfrmEmitirNFe() override;

  QLabel *lblTitulo, *lblEmpresaAtiva, *pnHomologacao, *lblTipoEmissao, *lblInfo2;
  QComboBox* cbTipoEmissao;
  QTableWidget* gridEmissaoNFe;
  QPushButton *btnEmitir, *btnEnviarNFe, *btnFechar, *btnFecharTitulo;
  QWidget* pnCarregando2;
  QProgressBar* Gauge1;

  void btnEmitirClick();
  // Re-send mode: the type stays "Normal", "Enviar NF-e FS-DA" takes the place of "Emitir NF-e";
  // shows the screen modally.
  int ChamaFormEmissaoFSDA();
  void PreparaEmissaoFSDA();
  void btnEnviarNFeClick();
  void gridEmissaoNFeDblClick(int linha);
  // Reasons of the run for one invoice.
  std::vector<std::string> FiltraErros(int64_t idNF) const;

  bool Executando() const { return executando_; }
  bool Concluida() const { return concluida_; }
  const std::vector<TErroEmissao>& Erros() const { return erros_; }
  const std::vector<int64_t>& IdsNF() const { return ids_; }

  // Called in the worker on the run before it starts (tests point it at their SEFAZ).
  std::function<void(TEmissaoNFe&)> PreparaEmissao;
  // Called on the interface thread when the run has finished and the screen is usable again.
  std::function<void()> OnConcluido;

 protected:
  // `importadas`: the ids are imported invoices (IMPORT_NF), sent by TransmiteImportadas.
  TfrmEmitirNFe(Tdm& dm, std::vector<int64_t> ids, bool importadas, QWidget* parent);
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void CarregaGrid();
  void Setaguarde(bool ligado);
  void Progresso(int atual, int total, int64_t idNF);
  // The wait for SEFAZ's processing, counted down in seconds; 0 puts the invoice's line back.
  void Aguardando(int segundos);
  void Completa(std::vector<TErroEmissao> erros);
  void Inicia(bool reenvio, tpNFeEmissao tipo, const std::string& justificativa);

  Tdm& dm_;
  std::vector<int64_t> ids_;
  std::vector<TErroEmissao> erros_;
  std::thread worker_;
  bool executando_ = false;
  QString progresso_;  // the line of the invoice being sent
  bool concluida_ = false;
  bool reenvio_ = false;
  bool importadas_ = false;
};
