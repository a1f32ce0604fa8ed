// The summary's instalments and payments over the stored invoice of the test database (total
// 100.00, one cash payment of 100.00): the split of a value, the limits against the invoice
// total, the renumbering after a deletion and the question when no payment was given.

#include "app/nfe/uresumonfe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/ugerarparcelas.h"
#include "app/nfe/uinfopagamento.h"
#include "app/nfe/uvencimento.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

// Builds the exact decimal from text, so amounts such as 33.34 are compared without binary
// rounding.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// googletest builds a new fixture object for each test, so every test starts from its own load of
// invoice 1. The message recorder is a member too: it exists before a test body runs, and a
// question asked by a form is answered from `Respostas` and kept in `Exibidas`.
class Resumo : public ::testing::Test {
 protected:
  Resumo() {
    CadastrosComposicao(b);
    for (const char* g : {"GEN_NF_VENC"})
      TSQLQuery::Exec(b.dm->FDConexao, std::string("alter sequence ") + g + " restart with 100",
                      {});
    b.dmNFe->CarregaNF("1");
  }
  // Reads the instalments of invoice 1 straight from the table, not from the client dataset, so a
  // test sees what was stored and not what is merely pending. Each entry is "number duplicate
  // value". The order is by due date first, so a numbering that did not follow the dates would
  // show up in the comparison.
  std::vector<std::string> Parcelas() {
    std::vector<std::string> r;
    std::vector<TFieldDef> defs;
    std::vector<TRow> rows;
    TSQLQuery::Fetch(b.dm->FDConexao,
                     "select nfvenc_numero_parc, nfvenc_numero_fatura, nfvenc_valor_parcela from "
                     "nf_vencimento where nfvenc_fk_nf = 1 order by nfvenc_data_vencimento, "
                     "nfvenc_numero_parc",
                     {}, defs, rows);
    for (const auto& row : rows)
      r.push_back(row[0].AsString() + " " + row[1].AsString() + " " + row[2].AsDecimal().Format(2));
    return r;
  }
  // Runs the action and returns the text it raised, or "" when it raised nothing. Handlers report
  // refusals by exception, so an expected "" means the action was accepted.
  std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  TNFeBanco b;
  TMensagensGravadas msgs;
};

// The instalments after the first get the value divided by n and rounded to cents, and the first
// takes what is left. For 100.00 in 3, two times 33.33 leaves 33.34. For 0.05 in 3, 0.0167 rounds
// up to 0.02, so the first gets 0.05 - 0.04 = 0.01: the rest can also be a shortage.
TEST(TfrmGerarVencimentos, DividesAValueGivingTheRoundingRestToTheFirst) {
  struct {
    const char* nome;
    const char* valor;
    int n;
    std::vector<const char*> partes;
  } const casos[] = {
      {"CentavoQueSobraVaiParaAPrimeira", "100.00", 3, {"33.34", "33.33", "33.33"}},
      {"DivisaoExata", "90.00", 3, {"30.00", "30.00", "30.00"}},
      {"UmaParcela", "21.25", 1, {"21.25"}},
      {"FaltaNaPrimeira", "0.05", 3, {"0.01", "0.02", "0.02"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto v = TfrmGerarVencimentos::Divide(D(c.valor), c.n);
    // The size is asserted, not just expected, because the loop below indexes both vectors by the
    // same k.
    ASSERT_EQ(v.size(), c.partes.size());
    for (size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k], D(c.partes[k]));
  }
}

// Goes through the whole road: the summary opens the generator, the script fills it in, and the
// rows are then read back from the table.
TEST_F(Resumo, GeneratedInstalmentsAreStoredNumberedWithTheirDuplicates) {
  TRoteiro r;
  r.Quando<TfrmGerarVencimentos>("gerador", [](TfrmGerarVencimentos& g) {
    EXPECT_EQ(g.edtValor->text().toStdString(), "100.00");
    operador::Digita(g.edtNumeroParcelas, "3");
    EXPECT_EQ(g.edtNumeroParcelas->value(), 3);
    EXPECT_TRUE(operador::DigitaData(g.edtPrimeiroVencimento, QDate(2027, 1, 10)));
    operador::Clica(g.btnGerarParcelas);
    EXPECT_EQ(g.cdsParcelas.RecordCount(), 3);
    operador::Clica(g.btnOK);
  });
  // The script is started before the click, because btnGerarParcelasClick returns only once the
  // generator dialog has been dealt with.
  r.Inicia();
  TfrmResumoNFe s(*b.dm, *b.dmNFe);
  s.FormShow();
  s.btnGerarParcelasClick();
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas.front());
  EXPECT_EQ(Parcelas(), (std::vector<std::string>{"1 001 33.34", "2 002 33.33", "3 003 33.33"}));
  // The due dates advance by 30 days, not by calendar month: 10 January, 9 February, 11 March.
  // Monthly steps would have ended on 10 March.
  EXPECT_EQ(Coluna(b, "select max(nfvenc_data_vencimento) from nf_vencimento").AsDateTime(),
            TDateTime::EncodeDate(2027, 3, 11));

  // the instalments reach the total: neither a new one nor a new split is accepted
  EXPECT_EQ(Erro([&] { s.btnIncluirClick(); }), "A soma das parcelas já atingiu valor total NF.");
  EXPECT_EQ(Erro([&] { s.btnGerarParcelasClick(); }),
            "A soma das parcelas já atingiu valor total NF.");

  // deleting the second renumbers the third; its duplicate number stays
  b.dmNFe->cdsNFVenc.SetRecNo(2);
  msgs.Respostas = {TMsgResposta::mrSim};
  s.btnExcluirClick();
  EXPECT_EQ(Parcelas(), (std::vector<std::string>{"1 001 33.34", "2 003 33.33"}));
}

// Each press of the generate button adds to the list instead of replacing it: 100 in 2, pressed
// twice, gives four rows of 50.00, or 200.00 against an invoice of 100.00. The limit is enforced
// at OK, which must then leave the dialog open and write nothing.
TEST_F(Resumo, GeneratingTwiceCannotStoreMoreThanTheInvoiceTotal) {
  TfrmGerarVencimentos g(*b.dm, *b.dmNFe);
  g.SetiValorTotal(TDecimal());
  ASSERT_TRUE(operador::ExibeAtiva(&g));  // showing it starts it afresh
  // The value has to be set after the form is shown, since showing it would discard a value given
  // earlier.
  g.SetValor(D("100"));
  operador::Digita(g.edtNumeroParcelas, "2");
  EXPECT_EQ(g.edtNumeroParcelas->value(), 2);
  operador::Clica(g.btnGerarParcelas);
  operador::Clica(g.btnGerarParcelas);
  EXPECT_EQ(g.cdsParcelas.RecordCount(), 4);
  // Empties the record so that the single message expected below can only come from the OK click.
  msgs.Exibidas.clear();
  operador::Clica(g.btnOK);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "A soma dos vencimento está maior que o valor total da NF.");
  EXPECT_TRUE(g.isVisible());
  EXPECT_TRUE(Parcelas().empty());
  // Besides the table, the dataset must hold no pending change that a later apply could store. A
  // closed dataset is taken as having none, and is not asked for its count.
  EXPECT_EQ(b.dmNFe->cdsNFVenc.Active() ? b.dmNFe->cdsNFVenc.ChangeCount() : 0, 0);
}

// `outras` is the sum of the other instalments, and the invoice total is 100.00. With 60 already
// taken, 40,01 makes 100.01 and is refused, while 40,00 reaches the total exactly and is accepted.
// Zero and negative values are refused on their own account, whatever is left.
TEST_F(Resumo, AnInstalmentIsCheckedAgainstWhatTheOthersLeave) {
  TClientDataSet& v = b.dmNFe->cdsNFVenc;
  // Opens the instalments of the invoice, so that the loop has a dataset to append to.
  b.dmNFe->CarregaVencimentoNF("1");
  struct {
    const char* nome;
    const char* outras;
    const char* digitado;
    const char* erro;
  } const casos[] = {
      {"Zero", "0", "0", "Valor da parcela inválido."},
      {"Negativo", "0", "-5", "Valor da parcela inválido."},
      {"AcimaDoQueResta", "60", "40,01", "A soma das parcelas está maior que o valor total da NF."},
      {"ExatamenteOQueResta", "60", "40,00", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The dialog edits the row the caller has left in insert, so the key, invoice, number and date
    // are filled in here before it is created.
    v.Append();
    v.FieldByName("NFVENC_ID").SetAsInteger(b.dm->geraID("GERA_ID_NF_VENC"));
    v.FieldByName("NFVENC_FK_NF").SetAsInteger(1);
    v.FieldByName("NFVENC_NUMERO_PARC").SetAsInteger(1);
    v.FieldByName("NFVENC_DATA_VENCIMENTO").SetAsDateTime(TDateTime::EncodeDate(2027, 1, 1));
    TfrmVencimento f(*b.dmNFe);
    f.SetiValorTotal(D(c.outras));
    Digita(f.edtValorParcela, c.digitado);
    EXPECT_EQ(Erro([&] { f.btnOKClick(); }), c.erro);
    // Closing ends the case for its row. The list checked after the loop has one entry, so the
    // three refused rows must not survive their dialogs.
    f.FormClose();
  }
  // The two blanks surround an empty duplicate number, which this test never fills in.
  EXPECT_EQ(Parcelas(), (std::vector<std::string>{"1  40.00"}));
}

// Covers both guards: the summary refuses to open a new payment when the total is reached, and the
// payment dialog refuses a value that would pass it.
TEST_F(Resumo, PaymentsStayWithinTheInvoiceTotal) {
  TfrmResumoNFe s(*b.dm, *b.dmNFe);
  s.FormShow();
  // the stored cash payment already covers the total
  EXPECT_EQ(Erro([&] { s.btnIncluirPagamentoClick(); }),
            "A soma dos pagamentos já atingiu valor total NF.");
  TClientDataSet& p = b.dmNFe->cdsPagamento;
  // The stored payment itself is put in edit, so its own 100.00 must not count against the new
  // value. With zero set as the sum below, 100.01 is too much and 100.00 just fits.
  p.Edit();
  TfrmInfoPagamento f(*b.dmNFe);
  f.SetiVrPagamento(TDecimal());
  Digita(f.edtValorPagamento, "100.01");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }),
            "A soma dos pagamentos está maior que o valor total da NF.");
  Digita(f.edtValorPagamento, "0");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "Valor do pagamento inválido.");
  Escolhe(f.edtFormaPagamento, "17");
  Digita(f.edtValorPagamento, "100.00");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "");
  // Read from the table, which shows that OK stores the payment and does not leave it pending in
  // the dataset.
  EXPECT_EQ(Coluna(b, "select nfpag_forma_pagto from nf_pagamento where nfpag_id = 1").AsString(),
            "17");
  EXPECT_TRUE(msgs.Exibidas.empty());  // no warning about forms 16 to 19 after April 2021
}

// A payment typed and left with Escape: asked about, then dropped, and no row stays in insert for
// the next payment's append to post.
TEST_F(Resumo, APaymentLeftWithEscapeAsksAndIsDropped) {
  namespace op = operador;
  // Without the stored payment the dataset starts empty, so the zero counts at the end can only
  // mean that the typed payment was dropped.
  TSQLQuery::Exec(b.dm->FDConexao, "delete from nf_pagamento", {});
  TClientDataSet& p = b.dmNFe->cdsPagamento;
  b.dmNFe->CarregaPagamentosNF("1");
  p.Append();
  TfrmInfoPagamento f(*b.dmNFe);
  ASSERT_TRUE(op::ExibeAtiva(&f));
  ASSERT_TRUE(op::EscolheComMouse(f.edtFormaPagamento, "01 -"));
  op::Digita(f.edtValorPagamento, "50,00");
  // "Não": the payment stays as typed
  msgs.Respostas = {TMsgResposta::mrNao};
  op::Tecla(Qt::Key_Escape, &f);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas.back().Texto, TMensagem::kSairSemGravar);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.edtValorPagamento->text().toStdString(), "50,00");
  // "Sim": dropped
  msgs.Respostas = {TMsgResposta::mrSim};
  op::Tecla(Qt::Key_Escape, &f);
  // The record was not cleared, so two messages mean that the second Escape asked again.
  EXPECT_EQ(msgs.Exibidas.size(), 2u);
  EXPECT_FALSE(f.isVisible());
  // Back in browse state: the insert was cancelled, not merely hidden along with the window.
  EXPECT_EQ(p.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(p.RecordCount(), 0);
  EXPECT_EQ(Coluna(b, "select count(*) from nf_pagamento").AsInteger(), 0);
}

// The summary keeps the size it opened with: through an instalment typed in its dialog, and
// through "maximise" clicked twice.
TEST_F(Resumo, TheSummaryKeepsItsSize) {
  namespace op = operador;
  TSQLQuery::Exec(b.dm->FDConexao, "delete from nf_vencimento", {});
  TfrmResumoNFe s(*b.dm, *b.dmNFe);
  ASSERT_TRUE(op::ExibeAtiva(&s));
  // Layout and resize events are handled by the event loop, so a few rounds are run before
  // measuring. The same wait precedes each later comparison.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QRect antes = s.geometry();
  TRoteiro r;
  // Accepts the dialog with the values it proposes. The point is the return to the summary, not
  // the instalment.
  r.Quando<TfrmVencimento>("vencimento", [](TfrmVencimento& v) { v.btnOKClick(); });
  r.Inicia();
  op::Clica(s.btnIncluir);
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(s.geometry(), antes);
  // The first click must change the geometry, otherwise the second comparison would pass with a
  // button that does nothing.
  op::Clica(s.btnMaximizar);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_NE(s.geometry(), antes);
  op::Clica(s.btnMaximizar);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(s.geometry(), antes);
  EXPECT_FALSE(s.isMaximized());
}

TEST_F(Resumo, FinishingWithoutPaymentsAsksFirst) {
  TSQLQuery::Exec(b.dm->FDConexao, "delete from nf_pagamento", {});
  TfrmResumoNFe s(*b.dm, *b.dmNFe);
  s.FormShow();
  // The flag is a global that outlives each form and test, so it is reset here to keep an earlier
  // true from being taken for this form's result.
  ResumoFinalizado = false;
  msgs.Respostas = {TMsgResposta::mrNao};
  s.btnGravarClick();
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Não houve a informação de pagamento da NF-e.\rEssa informação é obrigatória para "
            "emissão da Nota.\rDeseja realmente finalizar a NF-e sem informar os pagamentos?");
  EXPECT_FALSE(ResumoFinalizado);
  // The same form is used again: answering no leaves it ready for another attempt, and yes then
  // finishes the invoice with no payment stored.
  msgs.Respostas = {TMsgResposta::mrSim};
  s.btnGravarClick();
  EXPECT_TRUE(ResumoFinalizado);
}

}  // namespace
