#pragma once
// TfrmNfeDadosAdicao ("Importação - Dados Adição"): one addition of the item's import
// declaration (a row of `cdsNFImportacao`). "&Confirmar" posts it (applied with the item); a
// blank addition number raises "Número da Adição não foi preenchido.".

#include "app/nfe/uexportacao.h"

class TfrmNfeDadosAdicao : public TDialogoFilho {
 public:
  explicit TfrmNfeDadosAdicao(TdmNFe& dmNFe, QWidget* parent = nullptr);
  void btnOKClick() override;
  QLineEdit *edtNumeroAdicao, *edtCodigoFabricante, *edtSeqItem, *edtValorDesconto, *edtDrawBack;
};
