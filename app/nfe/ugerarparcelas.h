#pragma once
// TfrmGerarVencimentos ("Gerar Vencimentos"): divides a value into equal instalments, shows
// them in an in-memory grid (`cdsParcelas`) and, on "&Confirma", stores them as the invoice's
// instalments in one apply. The first instalment takes what rounding leaves.
//
// The sum is checked again on "&Confirma" (generating twice leaves twice the rows): instalments
// above the invoice total are refused with "A soma dos vencimento está maior que o valor total
// da NF." and nothing is stored. A failed apply keeps the dialog open with
// "Ocorreu um erro ao gravar vencimento. " + cause, and nothing is left pending.

#include <QDialog>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Decimal.h"
#include "platform/data/TClientDataSet.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class Tdm;
class TdmNFe;

class TfrmGerarVencimentos : public QDialog {
 public:
  TfrmGerarVencimentos(Tdm& dm, TdmNFe& dmNFe, QWidget* parent = nullptr);
  ~TfrmGerarVencimentos() override;

  void SetiValorTotal(const TDecimal& v) { iValorTotal_ = v; }
  void SetParcelaGerada(bool g) { ParcelaGerada_ = g; }
  bool ParcelaGerada() const { return ParcelaGerada_; }
  // The value to divide.
  void SetValor(const TDecimal& v);

  void FormShow();
  void btnGerarParcelasClick();
  void btnLimparClick();
  void btnOKClick();
  void btnCancelarClick();

  // The instalment values of V in N parts.
  static std::vector<TDecimal> Divide(const TDecimal& V, int N);

  TClientDataSet cdsParcelas;
  QLabel* lblEmpresaAtiva = nullptr;
  QPushButton* btnFecharTopo = nullptr;
  QSpinBox *edtNumeroParcelas, *edtIntervalo;
  QDateEdit* edtPrimeiroVencimento;
  QLineEdit* edtValor;
  QTableView* gridParcelas;
  QPushButton *btnGerarParcelas, *btnLimpar, *btnOK, *btnCancelar;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Botoes();
  Tdm& dm_;
  TdmNFe& dmNFe_;
  TDecimal iValorTotal_;
  bool ParcelaGerada_ = false;
  int ouvinte_ = 0;
  QObject* modelo_ = nullptr;
};
