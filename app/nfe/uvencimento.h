#pragma once
// TfrmVencimento ("Vencimento NF-e"): one instalment of the invoice (a row of `cdsNFVenc` the
// summary appended or put in edit). "&Confirma" refuses a value of zero or less and a value that
// would take the instalments above the invoice total (`iValorTotal` is the sum of the other
// instalments), then applies the row. A row the database refuses keeps the dialog open with the
// error ("Ocorreu um erro ao gravar vencimento. " + cause).

#include "app/nfe/uexportacao.h"
#include "platform/Decimal.h"

class TfrmVencimento : public TDialogoFilho {
 public:
  explicit TfrmVencimento(TdmNFe& dmNFe, QWidget* parent = nullptr);
  void btnOKClick() override;
  void SetiValorTotal(const TDecimal& v) { iValorTotal_ = v; }
  QLineEdit *edtNumeroParcela, *edtNumeroFatura, *edtDataVencimento, *edtValorParcela;

 private:
  TdmNFe& dmNFe_;
  TDecimal iValorTotal_;
};

namespace uvencimento {
// A typed amount: "1.234,56" (thousands "." and decimal ",") or "1234.56".
std::optional<TDecimal> LeValor(const std::string& texto);
}  // namespace uvencimento
