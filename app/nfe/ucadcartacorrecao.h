#pragma once
// TfrmCadCorrecao: the dialog "Motivo Carta Correção" in which a new correction letter gets its
// invoice and text, or a waiting letter its text changed. It edits the current row of the
// letters' data set (in insert or edit state when it opens) and stores it on "Gravar";
// closing without storing cancels the pending row.
//
// The invoice comes from a picker (OnBuscaNFe, for invoices of this system or imported ones) or
// is typed: then number and key are required and the key must be 44 digits with a right check
// digit.

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TClientDataSet;

// The first failing check of a letter, in the dialog's order; empty when it may be stored.
std::string VerificaCartaCorrecao(const std::string& correcao, bool manual,
                                  const std::string& chave, const std::string& numero);

class TfrmCadCorrecao : public QDialog {
 public:
  TfrmCadCorrecao(TClientDataSet& cdsCartaCorrecao, QWidget* parent = nullptr);

  enum TOrigem { orSistema = 0, orImportada = 1, orManual = 2 };

  QRadioButton* rbSistema = nullptr;
  QRadioButton* rbImportada = nullptr;
  QRadioButton* rbManual = nullptr;
  QPushButton* btnLocalizaNF = nullptr;
  QLineEdit* edtNumero = nullptr;
  QLineEdit* edtEmissao = nullptr;
  QLineEdit* edtDestinatario = nullptr;
  QLineEdit* edtChave = nullptr;
  QLineEdit* edtNatureza = nullptr;
  QPlainTextEdit* edtCorrecao = nullptr;
  QPushButton* btnGravar = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Lets the operator pick an invoice of the origin and writes it into the current row; false
  // when none was picked. Unset: the search button stays disabled.
  std::function<bool(TOrigem)> OnBuscaNFe;

  TOrigem Origem() const;
  void SetOrigem(TOrigem o);
  void btnLocalizaNFClick();
  void btnGravarClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void MostraLinha();
  TClientDataSet& cds_;
  bool gravado_ = false;
};
