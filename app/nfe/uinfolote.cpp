/*
 * Builds the batch entry dialog and checks it before posting. The constructor ties each edit box
 * to a NFPRODLOTE_ field of the row in `ds_`, so btnOKClick reads the row for its checks and uses
 * the boxes mainly for focus. A failed check leaves by exception; a passed one leads to a
 * question, and a yes hands over to Confirma.
 */
#include "app/nfe/uinfolote.h"

#include <QGridLayout>
#include <QLineEdit>

#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

namespace {
using telanfe::DataBR;
using telanfe::Edit;
using telanfe::LigaData;
using telanfe::Par;
}  // namespace

TfrmInfoLote::TfrmInfoLote(TdmNFe& dmNFe, QWidget* parent)
    : TDialogoFilho(dmNFe.cdsProdLote, "frmInfoLote", "Lote Produto", "&Confirma", parent) {
  edtNumeroLote = Edit(corpo_, "edtNumeroLote", 160);
  Par(grade_, 0, 0, "Número do Lote", edtNumeroLote);
  edtQuantidade = Edit(corpo_, "edtQuantidade");
  Par(grade_, 0, 1, "Quantidade", edtQuantidade);
  edtDataFabricacao = Edit(corpo_, "edtDataFabricacao");
  Par(grade_, 1, 0, "Data de Fabricação", edtDataFabricacao);
  edtDataValidade = Edit(corpo_, "edtDataValidade");
  Par(grade_, 1, 1, "Data de Vencimento", edtDataValidade);
  edtCodAgregado = Edit(corpo_, "edtCodAgregado");
  Par(grade_, 2, 0, "Código Agregado", edtCodAgregado);
  ctl_->Liga(edtNumeroLote, "NFPRODLOTE_NUMERO_LOTE");
  ctl_->Liga(edtQuantidade, "NFPRODLOTE_QTDE");
  ctl_->Liga(edtDataFabricacao, "NFPRODLOTE_DATA_FABRICACAO");
  ctl_->Liga(edtDataValidade, "NFPRODLOTE_DATA_VALIDADE");
  ctl_->Liga(edtCodAgregado, "NFPRODLOTE_COD_AGREGADO");
  LigaData(edtDataFabricacao, ds_, "NFPRODLOTE_DATA_FABRICACAO", "Data de Fabricação");
  LigaData(edtDataValidade, ds_, "NFPRODLOTE_DATA_VALIDADE", "Data de Vencimento");
  Termina();
}

void TfrmInfoLote::btnOKClick() {
  // Throws after moving the focus, so it does not return: each check below can assume that the
  // earlier ones passed.
  auto falha = [](QLineEdit* e, const char* m) {
    e->setFocus();
    throw EfrmDetalheNFe(m);
  };
  // The number must be present both in the row and on screen; a box holding just blanks counts as
  // empty.
  if (calculodados::Texto(ds_, "NFPRODLOTE_NUMERO_LOTE").empty() ||
      edtNumeroLote->text().trimmed().isEmpty())
    falha(edtNumeroLote, "Informe o Número do Lote.");
  if (calculodados::Valor(ds_, "NFPRODLOTE_QTDE").IsZero())
    falha(edtQuantidade, "Quantidade inválida.");
  // Both dates are tested for null before AsDateTime reads them below, so a missing date gets its
  // own message and focus.
  if (ds_.FieldByName("NFPRODLOTE_DATA_FABRICACAO").IsNull())
    falha(edtDataFabricacao, "Data de Fabricação inválida.");
  if (ds_.FieldByName("NFPRODLOTE_DATA_VALIDADE").IsNull())
    falha(edtDataValidade, "Data de Validade inválida.");
  // a typed text that is no date fails here, shown to the operator instead of swallowed
  const std::string fab = DataBR(ds_.FieldByName("NFPRODLOTE_DATA_FABRICACAO").AsDateTime());
  const std::string val = DataBR(ds_.FieldByName("NFPRODLOTE_DATA_VALIDADE").AsDateTime());
  const std::string texto =
      "Dados do Lote: \rNúmero Lote: " + calculodados::Texto(ds_, "NFPRODLOTE_NUMERO_LOTE") +
      "\rQuantidade: " + calculodados::Texto(ds_, "NFPRODLOTE_QTDE") +
      "\rData de Fabricação: " + fab + "\rData de Vencimento: " + val + "\rConfirmar a Entrada?";
  // A no returns before Confirma: nothing is posted and the operator can go on correcting the same
  // row.
  if (!TMensagem::Pergunta(texto)) return;
  Confirma();
}
