#pragma once
// TfrmEmissaoNFSeLote ("Emissão NFS-e"): emits the service invoices the operator marked in the
// list. "Emitir NFS-e" runs TEmissaoNFSe in a worker thread with its own connection while a
// progress bar shows the note being sent; at the end the grid shows each note's status as the
// database holds it ("AGUARDANDO ENVIO", "NFS-E AUTORIZADA", "EM DÚVIDA" for a note the
// municipality may have issued without the reply arriving, or "ERRO" for a note of this run
// whose send failed) and a double-click on a note lists its problems. The screen runs once and
// cannot be closed while the run goes on; the buttons come back when it ends, also after a
// failure of the run, whose message is shown.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/nfse/TEmissaoNFSe.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class Tdm;

class TfrmEmissaoNFSeLote : public QDialog {
 public:
  TfrmEmissaoNFSeLote(Tdm& dm, std::vector<int64_t> ids, QWidget* parent = nullptr);
  ~TfrmEmissaoNFSeLote() override;

  void btnEmitirClick();
  void gridEmissaoNFSeDblClick(int linha);
  std::vector<std::string> FiltraErros(int64_t idNFS) const;

  bool Executando() const { return executando_; }
  bool Concluida() const { return concluida_; }
  const std::vector<TErroNFSe>& Erros() const { return erros_; }

  // Called in the worker on the run before it starts (tests point it at their service).
  std::function<void(TEmissaoNFSe&)> PreparaEmissao;
  // Called on the interface thread when the run has finished.
  std::function<void()> OnConcluido;

  QLabel *lblEmpresaAtiva, *pnAmbiente, *lblInfo;
  QTableWidget* gridEmissaoNFSe;
  QProgressBar* Gauge1;
  QPushButton *btnEmitir, *btnCancelar, *btnFechar;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void CarregaGrid();
  void Progresso(int atual, int total, int64_t id);
  void Completa(std::vector<TErroNFSe> erros);

  Tdm& dm_;
  std::vector<int64_t> ids_;
  std::vector<TErroNFSe> erros_;
  std::set<int64_t> comErro_;
  // What the operator is told when the company's municipality has no provider; empty else.
  std::string semProvedor_;
  std::thread worker_;
  bool executando_ = false;
  bool concluida_ = false;
};
