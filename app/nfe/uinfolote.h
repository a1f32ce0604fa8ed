#pragma once
// TfrmInfoLote ("Lote Produto"): one batch of the item (a row of `cdsProdLote`). "&Confirma"
// checks number, quantity and dates, asks the operator to confirm the batch and posts it
// (applied with the item). Every failure is shown and keeps the dialog open.

#include "app/nfe/uexportacao.h"

class TfrmInfoLote : public TDialogoFilho {
 public:
  explicit TfrmInfoLote(TdmNFe& dmNFe, QWidget* parent = nullptr);
  void btnOKClick() override;
  QLineEdit *edtNumeroLote, *edtQuantidade, *edtDataFabricacao, *edtDataValidade, *edtCodAgregado;
};
