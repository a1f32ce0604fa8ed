#pragma once
// TfrmExportacao ("Exportação"): the export details of one item (a row of `cdsNFExportacao` the
// item form appended or put in edit). "&Confirmar" posts the row, which is applied with the
// item; a blank drawback number raises EfrmDetalheNFe "Número do DrawBack é obrigatório!".

#include <stdexcept>

#include "app/nfe/internal/TDialogoFilho.h"

class QLineEdit;
class TdmNFe;

class EfrmDetalheNFe : public std::runtime_error {
 public:
  explicit EfrmDetalheNFe(const std::string& msg) : std::runtime_error(msg) {}
};

class TfrmExportacao : public TDialogoFilho {
 public:
  explicit TfrmExportacao(TdmNFe& dmNFe, QWidget* parent = nullptr);
  void btnOKClick() override;
  QLineEdit *edtNumeroDrawBack, *edtNumeroRegistro, *edtQuantidade, *edtChaveNFe;
};
