#include "app/nfe/unfedadosadicao.h"

#include <QGridLayout>
#include <QLineEdit>

#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TDBControles.h"

namespace {
using telanfe::Edit;
using telanfe::Par;
}  // namespace

TfrmNfeDadosAdicao::TfrmNfeDadosAdicao(TdmNFe& dmNFe, QWidget* parent)
    : TDialogoFilho(dmNFe.cdsNFImportacao, "frmNfeDadosAdicao", "Importação - Dados Adição",
                    "&Confirmar", parent) {
  edtNumeroAdicao = Edit(corpo_, "edtNumeroAdicao");
  edtNumeroAdicao->setMaxLength(3);
  Par(grade_, 0, 0, "Número da Adição", edtNumeroAdicao);
  edtSeqItem = Edit(corpo_, "edtSeqItem");
  edtSeqItem->setMaxLength(3);
  Par(grade_, 0, 1, "Seq.do Item", edtSeqItem);
  edtCodigoFabricante = Edit(corpo_, "edtCodigoFabricante", 300);
  edtCodigoFabricante->setMaxLength(60);
  Par(grade_, 1, 0, "Código Fabricante", edtCodigoFabricante, 2);
  edtValorDesconto = Edit(corpo_, "edtValorDesconto");
  Par(grade_, 2, 0, "Valor do Desconto", edtValorDesconto);
  edtDrawBack = Edit(corpo_, "edtDrawBack");
  Par(grade_, 2, 1, "Número DrawBack", edtDrawBack);
  ctl_->Liga(edtNumeroAdicao, "NFIMP_NUMERO_ADICAO");
  ctl_->Liga(edtCodigoFabricante, "NFIMP_COD_FABRICANTE");
  ctl_->Liga(edtSeqItem, "NFIMP_SEQ_ITEM");
  ctl_->Liga(edtValorDesconto, "NFIMP_VALOR_DESCONTO");
  ctl_->Liga(edtDrawBack, "NFIMP_DRAWBACK");
  Termina();
}

void TfrmNfeDadosAdicao::btnOKClick() {
  if (edtNumeroAdicao->text().trimmed().isEmpty()) {
    edtNumeroAdicao->setFocus();
    throw EfrmDetalheNFe("Número da Adição não foi preenchido.");
  }
  Confirma();
}
