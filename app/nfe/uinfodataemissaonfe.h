#pragma once
// TfrmInfoDataEmissaoNFe ("Informa Data Emissão NF-e"): changes the emission date of one invoice
// that has not been issued yet ("0", or "9" not released). An invoice SEFAZ has seen (in
// processing, authorised, denied, cancelled) keeps its date: its key and XML carry it.

#include <QDialog>
#include <cstdint>
#include <string>

#include "platform/DateTime.h"

class QDateEdit;
class QLabel;
class QPushButton;
class Tdm;

class TfrmInfoDataEmissaoNFe : public QDialog {
 public:
  explicit TfrmInfoDataEmissaoNFe(Tdm& dm, QWidget* parent = nullptr);

  // Keeps the invoice id, sets the picker to iData and shows the dialog modally.
  void ChamaForm(const TDateTime& iData, const std::string& idNota);

  QLabel *lblTitulo, *lblEmpresaAtiva, *lblDataEmissao;
  QDateEdit* edtDataEmissao;
  QPushButton *btnConfirma, *btnCancelar, *btnFecharTitulo;

  void btnConfirmaClick();
  bool Alterada() const { return alterada_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Tdm& dm_;
  std::string idNota_;
  bool alterada_ = false;
};
