#pragma once
// TfrmPesquisaNFeArqImportado: the picker of an authorised imported invoice (IMPORT_NF) for a
// new correction letter; see upesquisanfecartacorrecao.h.

#include "app/nfe/upesquisanfecartacorrecao.h"

class TfrmPesquisaNFeArqImportado : public TfrmPesquisaNFe {
 public:
  TfrmPesquisaNFeArqImportado(TdmNFe& dmNFe, TClientDataSet& carta, QWidget* parent = nullptr);
};
