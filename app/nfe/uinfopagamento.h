#pragma once
// TfrmInfoPagamento ("Informações de Pagamentos"): one payment of the invoice (a row of
// `cdsPagamento`). "&Confirma" requires a payment form, a value above zero when the invoice has a
// products value, and a value that keeps the payments within the invoice total (`iVrPagamento`
// is the sum of the other payments); then applies the row. A refused row keeps the dialog open
// ("Erro ao gravar dados do pagamento. " + cause).

#include <functional>

#include "app/nfe/uexportacao.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

class QComboBox;

class TfrmInfoPagamento : public TDialogoFilho {
 public:
  explicit TfrmInfoPagamento(TdmNFe& dmNFe, QWidget* parent = nullptr);
  void btnOKClick() override;
  void SetiVrPagamento(const TDecimal& v) { iVrPagamento_ = v; }
  QComboBox* edtFormaPagamento;
  QLineEdit* edtValorPagamento;
  std::function<TDateTime()> Hoje = [] { return TDateTime::Today(); };

 private:
  TdmNFe& dmNFe_;
  TDecimal iVrPagamento_;
};
