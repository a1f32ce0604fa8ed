/*
 * Builds the dialog for one instalment and, on confirmation, checks the typed amount, writes it to
 * the row, compares the sum with the invoice total and sends the row to the database. Each refusal
 * is an exception, which leaves the dialog open; close is reached only after everything has
 * succeeded.
 */
#include "app/nfe/uvencimento.h"

#include <QGridLayout>
#include <QLineEdit>

#include "app/nfe/TCalculoNFe.h"
#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TDBControles.h"

namespace {
using telanfe::Edit;
using telanfe::LigaData;
using telanfe::Par;
}  // namespace

namespace uvencimento {
// Blank text and text that is not a number both give no value, which btnOKClick refuses just as it
// does zero.
std::optional<TDecimal> LeValor(const std::string& texto) {
  const auto t = NumeroDigitado(texto);
  if (!t || t->empty()) return std::nullopt;
  return TDecimal::Parse(*t);
}
}  // namespace uvencimento

TfrmVencimento::TfrmVencimento(TdmNFe& dmNFe, QWidget* parent)
    : TDialogoFilho(dmNFe.cdsNFVenc, "frmVencimento", "Vencimento NF-e", "&Confirma", parent),
      dmNFe_(dmNFe) {
  AplicaSozinho = true;
  edtNumeroParcela = Edit(corpo_, "edtNumeroParcela");
  edtNumeroParcela->setEnabled(false);
  Par(grade_, 0, 0, "Número Parcela", edtNumeroParcela);
  edtNumeroFatura = Edit(corpo_, "edtNumeroFatura");
  edtNumeroFatura->setEnabled(false);
  Par(grade_, 0, 1, "Número Fatura", edtNumeroFatura);
  edtDataVencimento = Edit(corpo_, "edtDataVencimento");
  Par(grade_, 1, 0, "Data de Vencimento", edtDataVencimento);
  edtValorParcela = Edit(corpo_, "edtValorParcela");
  Par(grade_, 1, 1, "Valor da Parcela", edtValorParcela);
  ctl_->Liga(edtNumeroParcela, "NFVENC_NUMERO_PARC");
  ctl_->Liga(edtNumeroFatura, "NFVENC_NUMERO_FATURA");
  ctl_->Liga(edtDataVencimento, "NFVENC_DATA_VENCIMENTO");
  ctl_->Liga(edtValorParcela, "NFVENC_VALOR_PARCELA");
  LigaData(edtDataVencimento, ds_, "NFVENC_DATA_VENCIMENTO", "Data de Vencimento");
  Termina();
}

void TfrmVencimento::btnOKClick() {
  const auto v = uvencimento::LeValor(edtValorParcela->text().toStdString());
  if (!v || v->Sign() <= 0) {
    edtValorParcela->setFocus();
    throw EfrmDetalheNFe("Valor da parcela inválido.");
  }
  if (Editando()) ds_.FieldByName("NFVENC_VALOR_PARCELA").SetAsDecimal(*v);
  const TDecimal total = calculodados::Valor(dmNFe_.cdsNF, "NF_VALOR_TOTAL_NF");
  // Each amount is rounded to 2 places before comparing. With a total of 100.00 and 66.67 in the
  // other instalments, 33.33 passes (difference 0) and 33.34 is refused (0.01).
  if (ArredondaPar(ArredondaPar(*v, 2) + ArredondaPar(iValorTotal_, 2), 2) -
          ArredondaPar(total, 2) >
      TDecimal()) {
    edtValorParcela->setFocus();
    throw EfrmDetalheNFe("A soma das parcelas está maior que o valor total da NF.");
  }
  try {
    if (Editando()) ds_.Post();
    // Errors reported by ApplyUpdates are turned into an exception, so they share the handling
    // below with a failing Post. The change log is merged only after a clean apply.
    if (ds_.ApplyUpdates(0) > 0) {
      const auto& e = ds_.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    ds_.MergeChangeLog();
    ds_.Refresh();
  } catch (const std::exception& e) {
    // the row goes back to edit so the operator can correct it
    if (ds_.ChangeCount() > 0 && !Editando() && !ds_.IsEmpty()) ds_.Edit();
    throw EfrmDetalheNFe(std::string("Ocorreu um erro ao gravar vencimento. ") + e.what());
  }
  close();
}
