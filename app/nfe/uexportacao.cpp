/*
 * Builds the export-details dialog over the current row of cdsNFExportacao and checks it before
 * posting. The constructor places four edits and ties each one to a field through ctl_; confirming
 * goes through btnOKClick, which hands over to Confirma of the base dialog.
 */
#include "app/nfe/uexportacao.h"

#include <QGridLayout>
#include <QLineEdit>

#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TDBControles.h"

namespace {
using telanfe::Edit;
using telanfe::Par;
}  // namespace

TfrmExportacao::TfrmExportacao(TdmNFe& dmNFe, QWidget* parent)
    : TDialogoFilho(dmNFe.cdsNFExportacao, "frmExportacao", "Exportação", "&Confirmar", parent) {
  edtNumeroDrawBack = Edit(corpo_, "edtNumeroDrawBack", 160);
  Par(grade_, 0, 0, "Número DrawBack", edtNumeroDrawBack);
  edtNumeroRegistro = Edit(corpo_, "edtNumeroRegistro", 160);
  Par(grade_, 0, 1, "Número Registro Exportação", edtNumeroRegistro);
  edtQuantidade = Edit(corpo_, "edtQuantidade");
  Par(grade_, 1, 0, "Quant. Efetiva Exportação", edtQuantidade);
  edtChaveNFe = Edit(corpo_, "edtChaveNFe", 340);
  Par(grade_, 2, 0, "Chave NF-e Recebida Exportação", edtChaveNFe, 2);
  ctl_->Liga(edtNumeroDrawBack, "NFEXP_NUMERO_DRAWBACK");
  ctl_->Liga(edtNumeroRegistro, "NFEXP_INDIRETA_NUM_REG");
  ctl_->Liga(edtQuantidade, "NFEXP_IDIRETA_QUANTIDADE");
  ctl_->Liga(edtChaveNFe, "NFEXP_INDIRETA_CHAVE_NFE");
  Termina();
}

void TfrmExportacao::btnOKClick() {
  // Spaces alone count as blank. The focus moves before the throw, because nothing after it runs:
  // Confirma is not reached and the row stays unposted.
  if (edtNumeroDrawBack->text().trimmed().isEmpty()) {
    edtNumeroDrawBack->setFocus();
    throw EfrmDetalheNFe("Número do DrawBack é obrigatório!");
  }
  Confirma();
}
