#pragma once
// TfrmCancelamentoNFSe ("Cancelamento NFS-e"): asks the provider to cancel one issued note and
// stores the outcome through TEmissaoNFSe::Cancela: the note is claimed for the cancellation, and
// when the provider confirms it is stored as cancelled ("2") with the cancellation code (the
// national event's Id) and the moment of the cancellation (NFS_DATA_CANCELAMENTO); the emission
// date stays as the municipality gave it. Only an issued note ("1") is sent. The cancellation
// data carry the note's own RPS series, the national event the note's stored key. A refusal, or a
// send that never left, leaves the note issued with the provider's errors listed, and the form
// stays open for another try; a reply lost after the request left is settled by the consultation
// of the note, and the note stays in doubt when that settles nothing.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/nfse/internal/RegistroNFSe.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class Tdm;
class TRAZeROVaZ;
class TProvedorDaNota;

class TfrmCancelamentoNFSe : public QDialog {
 public:
  TfrmCancelamentoNFSe(Tdm& dm, int64_t idNota, QWidget* parent = nullptr);
  ~TfrmCancelamentoNFSe() override;

  void FormShow();        // raises the set-up's failure
  void btnEmitirClick();  // raises with the operator's text
  bool ExigeJustificativa() const;

  // Called right after the component's set-up (tests point it at their service).
  std::function<void(TRAZeROVaZ&)> AposConfigurar;

  QLabel *lblEmpresaAtiva, *pnAmbiente, *lblDados;
  // Shown instead of the reason's box where the provider takes no reason text, with why.
  QLabel* lblSemJustificativa;
  QWidget* pnMotivo;  // the reason list, of the providers that take one
  QRadioButton* rbCodigo[3];
  QButtonGroup* rgCodCancelamento;
  QGroupBox* gbJustificativa;
  QPlainTextEdit* edtJustificativa;
  QComboBox* edtMotivoCancelamento;
  QPushButton *btnEmitir, *btnCancelar, *btnFechar;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Tdm& dm_;
  int64_t id_;
  nfse_interno::TRegistro nota_;
  std::unique_ptr<TRAZeROVaZ> comp_;
  std::unique_ptr<TProvedorDaNota> destino_;
  bool configurado_ = false;
};
