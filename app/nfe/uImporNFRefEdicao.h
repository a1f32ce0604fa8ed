#pragma once
// TfrmImporNFRefEdicao ("Notas Fiscais Referenciadas"): one document an imported invoice
// references (a row of Tdm::cdsImpNFRef the list appended or put in edit): the NF-e access key
// and its emission date (for the operator; not sent). "&Confirma" requires a key of 44 digits
// with a valid check digit ("Chave informada é inválida.", the key edit takes the focus) and
// applies the row ("Erro ao gravar os dados. " + cause on failure, the dialog stays open).
// Closing without confirming drops the row.

#include "app/nfe/internal/TDialogoFilho.h"

class QLineEdit;
class Tdm;

class TfrmImporNFRefEdicao : public TDialogoFilho {
 public:
  explicit TfrmImporNFRefEdicao(Tdm& dm, QWidget* parent = nullptr);
  void btnOKClick() override;

  QLineEdit *edtChave = nullptr, *edtDataEmissao = nullptr;
};
