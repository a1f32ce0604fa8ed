/*
 * Edits one payment row and, on confirmation, checks it against the invoice in `cdsNF` before
 * writing it. The constructor binds the form combo and the value box to the row; btnOKClick reads
 * the value from the box text, stores it in the row, compares it with the invoice totals and
 * applies the update itself. SetiVrPagamento has to supply the sum of the other payments
 * beforehand, or the total check sees this payment alone.
 */
#include "app/nfe/uinfopagamento.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "app/nfe/TCalculoNFe.h"
#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uvencimento.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

namespace {
using telanfe::Combo;
using telanfe::Edit;
using telanfe::Par;
}  // namespace

namespace {
// Pairs of caption and stored code. The codes are text with a leading zero, such as "01", and
// btnOKClick compares them as text, so they must keep two characters.
const std::vector<std::pair<std::string, std::string>> kFormas = {
    {"01 - DINHEIRO", "01"},
    {"02 - CHEQUE", "02"},
    {"03 - CARTÃO DE CRÉDITO", "03"},
    {"04 - CARTÃO DÉBITO", "04"},
    {"05 - CRÉDITO LOJA", "05"},
    {"10 - VALE ALIMENTAÇÃO", "10"},
    {"11 - VALE REFEIÇÃO", "11"},
    {"12 - VALE PRESENTE", "12"},
    {"13 - VALE COMBUSTÍVEL", "13"},
    {"15 - BOLETO BANCÁRIO", "15"},
    {"16 - DEPÓSITO BANCÁRIO", "16"},
    {"17 - PAGAMENTO INSTANTÂNEO (PIX)", "17"},
    {"18 - TRANSFERÊNCIA BANCÁRIA, CARTEIRA DIGITAL", "18"},
    {"19 - PROGRAMA DE FIDELIDADE, CASHBACK, CRÉDITO VIRTUAL", "19"},
    {"90 - SEM PAGAMENTO", "90"},
    {"99 - OUTROS", "99"}};
}  // namespace

TfrmInfoPagamento::TfrmInfoPagamento(TdmNFe& dmNFe, QWidget* parent)
    : TDialogoFilho(dmNFe.cdsPagamento, "frmInfoPagamento", "Informações de Pagamentos",
                    "&Confirma", parent),
      dmNFe_(dmNFe) {
  AplicaSozinho = true;
  edtFormaPagamento = Combo(corpo_, "edtFormaPagamento", 380);
  Par(grade_, 0, 0, "Forma de Pagamento", edtFormaPagamento);
  edtValorPagamento = Edit(corpo_, "edtValorPagamento");
  Par(grade_, 1, 0, "Valor do Pagamento", edtValorPagamento);
  ctl_->Liga(edtFormaPagamento, "NFPAG_FORMA_PAGTO", kFormas);
  ctl_->Liga(edtValorPagamento, "NFPAG_VALOR_PAGAMENTO");
  Termina();
}

void TfrmInfoPagamento::btnOKClick() {
  const std::string forma = calculodados::Texto(ds_, "NFPAG_FORMA_PAGTO");
  if (forma.empty() || edtFormaPagamento->currentIndex() < 0) {
    edtFormaPagamento->setFocus();
    throw EfrmDetalheNFe("Informe a forma de pagamento.");
  }
  // This notice does not stop the entry. Hoje is a replaceable function, so the date test can be
  // run for another day.
  if (Hoje() < TDateTime::EncodeDate(2021, 4, 5) &&
      (forma == "16" || forma == "17" || forma == "18" || forma == "19"))
    TMensagem::Atencao(
        "As formas de pagamento 16, 17, 18 e 19 serão habilitados pelo Sefaz a partir de "
        "05/04/2021. Se o lançamento da nota não for alterado e a nota for emitida antes do dia "
        "05/04/2021, no XML será substituído por \"15 - Boleto Bancário\".",
        TMsgIcone::miInformacao);
  // An empty box leaves `v` at zero and goes on to the checks below; text that cannot be read as a
  // value is refused here.
  const auto lido = uvencimento::LeValor(edtValorPagamento->text().toStdString());
  const TDecimal v = lido ? *lido : TDecimal();
  if (!lido && !edtValorPagamento->text().trimmed().isEmpty()) {
    edtValorPagamento->setFocus();
    throw EfrmDetalheNFe("Valor do pagamento inválido.");
  }
  if (Editando()) ds_.FieldByName("NFPAG_VALOR_PAGAMENTO").SetAsDecimal(v);
  TClientDataSet& nf = dmNFe_.cdsNF;
  // Zero is accepted when the invoice has no products value; otherwise the payment must be above
  // zero.
  if (calculodados::Valor(nf, "NF_VALOR_TOTAL_PRODUTOS").Sign() > 0 && v.Sign() <= 0) {
    edtValorPagamento->setFocus();
    throw EfrmDetalheNFe("Valor do pagamento inválido.");
  }
  // Amounts are rounded to two decimals before comparing, and an exact match passes. With 60.00 in
  // other payments and a total of 100.00, 40.00 gives a difference of 0 and is accepted, while
  // 40.01 gives 0.01 and is refused.
  if (ArredondaPar(ArredondaPar(v, 2) + ArredondaPar(iVrPagamento_, 2), 2) -
          ArredondaPar(calculodados::Valor(nf, "NF_VALOR_TOTAL_NF"), 2) >
      TDecimal()) {
    edtValorPagamento->setFocus();
    throw EfrmDetalheNFe("A soma dos pagamentos está maior que o valor total da NF.");
  }
  try {
    if (Editando()) ds_.Post();
    // Apply errors come back as a count, so they are turned into an exception to share the catch
    // below with a failing Post or Refresh.
    if (ds_.ApplyUpdates(0) > 0) {
      const auto& e = ds_.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    ds_.MergeChangeLog();
    ds_.Refresh();
  } catch (const std::exception& e) {
    // Post may have succeeded before the apply failed. Reopening the pending row for editing lets
    // the next confirmation store a corrected value and post again.
    if (ds_.ChangeCount() > 0 && !Editando() && !ds_.IsEmpty()) ds_.Edit();
    throw EfrmDetalheNFe(std::string("Erro ao gravar dados do pagamento. ") + e.what());
  }
  close();
}
