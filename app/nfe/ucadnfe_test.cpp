// The composition screens driven as an operator drives them, offscreen over the test database:
// header, item, summary, payment, and the stored rows checked against the totals pass and the
// official schema.

#include "app/nfe/ucadnfe.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/TCalculoNFe.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/uinfopagamento.h"
#include "app/nfe/uprodutosnfe.h"
#include "app/nfe/uresumonfe.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/component/ZUZaNFeRegrasNegocios.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

// Expected amounts are written as decimal text, so "3.83" is compared as that decimal and not as a
// binary floating-point literal.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// Invoice `id` numbered as the emission numbers it, built into `nota`.
void MontaNota(TNFeBanco& b, const std::string& id, const std::string& numero, TNFe& nota) {
  // The stored row is altered before CarregaNF, because the header builder works on the row that
  // was loaded; numbering it afterwards would leave the note with the old values. `id` must be
  // numeric text, since std::stoll throws on an empty one.
  b.Alterar("NF", "NF_ID", std::stoll(id),
            {{"NF_NUMERO", Txt(numero)},
             {"NF_SERIE", Txt("1")},
             {"NF_AMBIENTE", Txt("H")},
             {"NF_DATA_EMISSAO", Data(2026, 12, 10)}});
  b.dmNFe->CarregaNF(id);
  PreparaNotaComponente(nota, true);
  b.dmNFe->GerandoCabecalhoNFe(TpcnTipoEmissao::teNormal, nota, "");
}

// The summary's steps: one payment of the whole invoice in cash, then "&Gravar"; `confere` and
// `conferePagamento` look at the summary and at the payment dialog first.
void PagaAVista(TRoteiro& r, std::function<void(TfrmResumoNFe&)> confere = {},
                std::function<void(TfrmInfoPagamento&)> conferePagamento = {}) {
  // These steps only get registered here and run later, inside the modal forms, so both callbacks
  // are captured by value; a reference would outlive this call's parameters. An empty callback is
  // skipped. The payment step runs while btnIncluirPagamentoClick has its dialog open, which is
  // why "&Gravar" comes after it.
  r.Quando<TfrmResumoNFe>("resumo", [confere](TfrmResumoNFe& s) {
     if (confere) confere(s);
     s.btnIncluirPagamentoClick();
     s.btnGravarClick();
   }).Quando<TfrmInfoPagamento>("pagamento", [conferePagamento](TfrmInfoPagamento& p) {
    if (conferePagamento) conferePagamento(p);
    Escolhe(p.edtFormaPagamento, "01");
    p.btnOKClick();
  });
}

// A new invoice composed through the steps of `r`, every step taken and no message shown: its id.
std::string CompoeNova(TNFeBanco& b, TRoteiro& r, const TMensagensGravadas& msgs) {
  // The script has to be started before ChamaForm, which runs modally and returns only when a step
  // has closed the form.
  r.Inicia();
  {
    TfrmCadNFe f(*b.dm, *b.dmNFe);
    f.ChamaForm("I");
  }
  // Completo() being false with no recorded failure means that some step never found its form,
  // hence the fallback text.
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  for (const auto& m : msgs.Exibidas) ADD_FAILURE() << "mensagem: " << m.Texto;
  // The highest id is the new invoice only if one was really inserted. Otherwise this answers the
  // id of an older row, so a caller that needs proof compares it with the id read beforehand.
  return Coluna(b, "select max(nf_id) from nf").AsString();
}

// The recipient clicked in the open list stays chosen and fills the header (the list used to be
// reloaded when the focus came back from it, which dropped the choice); Escape then saves the
// header as the close button does.
TEST(TfrmCadNFe, TheRecipientChosenWithTheMouseSticks) {
  namespace op = operador;
  TNFeBanco b;
  CadastrosComposicao(b);
  TMensagensGravadas msgs;
  // coalesce gives "0" for an empty table, so the later comparison works with or without earlier
  // invoices.
  const std::string antes = Coluna(b, "select coalesce(max(nf_id), 0) from nf").AsString();
  TRoteiro r;
  r.Quando<TfrmCadNFe>("cabeçalho", [&](TfrmCadNFe& f) {
    // A failing ASSERT_ inside a step returns from the lambda only; the test body after ChamaForm
    // still runs.
    ASSERT_TRUE(
        op::EscolheComMouse(f.edtOperacao, f.edtOperacao->itemText(f.edtOperacao->findData("1"))));
    // findData answers -1 for an absent id and itemText(-1) is empty, so the check for an empty
    // name below catches a recipient missing from the list.
    const QString destinatario =
        f.edtComboDestinatario->itemText(f.edtComboDestinatario->findData("1"));
    ASSERT_FALSE(destinatario.isEmpty());
    ASSERT_TRUE(op::EscolheComMouse(f.edtComboDestinatario, destinatario));
    // The shown text, the id behind it and the header filled from it are checked apart, because a
    // reload of the list could lose one and keep the others.
    EXPECT_EQ(f.edtComboDestinatario->currentText().toStdString(), destinatario.toStdString());
    EXPECT_EQ(f.edtComboDestinatario->currentData().toString().toStdString(), "1");
    EXPECT_FALSE(f.edtRazao->text().isEmpty());
    op::Tecla(Qt::Key_Escape, &f);
    EXPECT_FALSE(f.isVisible());
  });
  const std::string id = CompoeNova(b, r, msgs);
  // Without this the next query could pass on an invoice that existed before the test.
  ASSERT_NE(id, antes);
  EXPECT_EQ(Coluna(b, "select nf_dest_id from nf where nf_id = " + id).AsString(), "1");
}

// "Data Saída" is a date box like the others: the digits typed read as the date, and a date that
// does not exist is refused in words, the stored one kept. "Hora Saída" is the issuer's clock
// (Bahia's, the machine running in UTC), as the documents take it.
TEST(TfrmCadNFe, TheExitDateTakesTypedDigitsAndTheExitTimeIsTheIssuers) {
  namespace op = operador;
  TNFeBanco b;
  CadastrosComposicao(b);
  ufEmpresa = "BA";
  b.dmNFe->Agora = TdmNFe::AgoraDoEmitente;  // the program's own clock, not the tests' fixed one
  // Puts the clock back on every way out of the test, including an early ASSERT_ return. It adds
  // the steady time elapsed to the instant saved: a test that took 2 s restores `real` + 2000 ms.
  // The steady clock is monotonic, so moving the wall time does not disturb the measure. It must
  // be constructed before DefinirRelogio, or it would save the fake instant.
  struct TRelogio {
    const int64_t real = RelogioUnixMs();
    const std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
    ~TRelogio() {
      DefinirRelogio(real + std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - inicio)
                                .count());
    }
  } relogio;
  DefinirRelogio(*InstanteIsoUnixMs("2026-12-17T23:40:03Z"));
  TMensagensGravadas msgs;
  TRoteiro r;
  r.Quando<TfrmCadNFe>("cabeçalho", [&](TfrmCadNFe& f) {
    TClientDataSet& nf = b.dmNFe->cdsNF;
    // 23:40:03 UTC less Bahia's three hours is 20:40:03. Only hour and minute are compared, since
    // the seconds may advance while the form opens.
    EXPECT_EQ(f.edtHoraSaida->text().toStdString().substr(0, 5), "20:40");
    op::Digita(f.edtDataSaida, "17122026");
    EXPECT_EQ(f.edtDataSaida->text().toStdString(), "17/12/2026");
    // Tested for null first, because the conversion below would otherwise compare a date that was
    // never stored.
    ASSERT_FALSE(nf.FieldByName("NF_DATA_SAIDA").IsNull());
    EXPECT_EQ(telanfe::DataBR(nf.FieldByName("NF_DATA_SAIDA").AsDateTime()), "17/12/2026");
    EXPECT_TRUE(msgs.Exibidas.empty());
    // One case per kind of refusal: "32132026" fills the whole mask with a day and a month that do
    // not exist, while "3112" stops after the month and leaves the year as blanks. The message
    // quotes the text as it stood in the box.
    struct TCaso {
      const char* digitado;
      const char* mostrado;
    } recusadas[] = {{"32132026", "32/13/2026"}, {"3112", "31/12/____"}};
    for (const auto& c : recusadas) {
      SCOPED_TRACE(c.digitado);
      // Emptied for each case, so that the count of one below refers to this case alone.
      msgs.Exibidas.clear();
      op::Digita(f.edtDataSaida, c.digitado);
      ASSERT_EQ(msgs.Exibidas.size(), 1u);
      EXPECT_EQ(msgs.Exibidas[0].Texto, std::string("\"Data Saída\": a data ") + c.mostrado +
                                            " não existe ou está incompleta. Informe dia, mês e "
                                            "ano (dd/mm/aaaa).");
      // The refusal must restore the box as well as keep the field; checking one of them would not
      // show that the two still agree.
      EXPECT_EQ(f.edtDataSaida->text().toStdString(), "17/12/2026");
      EXPECT_EQ(telanfe::DataBR(nf.FieldByName("NF_DATA_SAIDA").AsDateTime()), "17/12/2026");
    }
    // CompoeNova reports any message still recorded as a failure, so the refusals expected above
    // are dropped before the form closes.
    msgs.Exibidas.clear();
    Escolhe(f.edtOperacao, "1");
    Escolhe(f.edtComboDestinatario, "1");
    op::Tecla(Qt::Key_Escape, &f);
  });
  const std::string id = CompoeNova(b, r, msgs);
  EXPECT_EQ(
      telanfe::DataBR(Coluna(b, "select nf_data_saida from nf where nf_id = " + id).AsDateTime()),
      "17/12/2026");
  // This column joins the typed day with the issuer's time, so both halves are checked:
  // 17/12/2026, and 20 * 100 + 40 = 2040 for the time, seconds left out.
  const TDateTime saida =
      Coluna(b, "select nf_data_hora_saida from nf where nf_id = " + id).AsDateTime();
  int h = 0, m = 0, sg = 0, ms = 0;
  saida.DecodeTime(h, m, sg, ms);
  EXPECT_EQ(telanfe::DataBR(saida), "17/12/2026");
  EXPECT_EQ(h * 100 + m, 2040);
}

TEST(TfrmCadNFe, ComposesAnInvoiceWhoseStoredTotalsBuildAValidNote) {
  // The UTC offset is fixed by hand on the shared instance, so the note's timestamps do not follow
  // the zone of the machine running the test.
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  TNFeBanco b;
  CadastrosComposicao(b);
  TMensagensGravadas msgs;
  TdmNFe& d = *b.dmNFe;
  std::string totalItem;
  TRoteiro r;
  r.Quando<TfrmCadNFe>("cabeçalho", [&](TfrmCadNFe& f) {
     // Starting values of a new invoice. With presence "1" the intermediary does not apply, so its
     // box must be hidden before anything is touched.
     EXPECT_EQ(f.edtModelo->currentData().toString().toStdString(), "55");
     EXPECT_EQ(f.edtPresencaComprador->currentData().toString().toStdString(), "1");
     EXPECT_TRUE(f.edtIntermediador->isHidden());
     Escolhe(f.edtOperacao, "1");
     Escolhe(f.edtComboDestinatario, "1");
     f.btnOKClick();
     EXPECT_TRUE(f.Estagio2());
     // The "item" step below runs while this call has the item dialog open. The item is therefore
     // already posted when the next call computes the totals.
     f.btnIncluirClick();
     f.btnResumoNFeClick();
   }).Quando<TfrmProdutoNFe>("item", [&](TfrmProdutoNFe& p) {
    // Product 001 costs 12.50: 2 * 12.50 = 25.00, less 15 % (3.75), gives 21.25. These three
    // numbers come back in the dialog, the summary, the payment and the stored rows.
    Digita(p.edtProduto, "001");
    Digita(p.edtQuantidade, "2");
    Digita(p.edtPercDesconto, "15");
    // Copied out here because the dialog is gone by the time the test body can compare it.
    totalItem = p.edtValorTotal->text().toStdString();
    p.btnOKClick();
  });
  // Registered before Inicia. The payment dialog must propose the full 21,25 by itself, since the
  // step types no amount.
  PagaAVista(
      r, [](TfrmResumoNFe& s) { EXPECT_EQ(s.edtTotalNF->text().toStdString(), "21,25"); },
      [](TfrmInfoPagamento& p) { EXPECT_EQ(p.edtValorPagamento->text().toStdString(), "21,25"); });
  r.Inicia();
  {
    TfrmCadNFe f(*b.dm, d);
    f.ChamaForm("I");
  }
  for (const auto& m : msgs.Exibidas) ADD_FAILURE() << "mensagem: " << m.Texto;
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  EXPECT_EQ(totalItem, "21,25");

  const std::string id = Coluna(b, "select max(nf_id) from nf").AsString();
  // Invoice 1 comes with the test database, so an id of "1" would mean that nothing was inserted.
  ASSERT_NE(id, "1");
  EXPECT_EQ(Coluna(b, "select nfprod_total_desconto from nf_produto where nfprod_fk_nf = " + id)
                .AsDecimal(),
            D("3.75"));
  EXPECT_EQ(
      Coluna(b, "select nfprod_valor_total from nf_produto where nfprod_fk_nf = " + id).AsDecimal(),
      D("21.25"));
  // Issuer and recipient are both in SP, so the operation takes a code of the in-state group (5),
  // stored with its dot.
  EXPECT_EQ(
      Coluna(b, "select nfprod_fk_cfop from nf_produto where nfprod_fk_nf = " + id).AsString(),
      "5.102");
  EXPECT_EQ(Coluna(b, "select nfpag_valor_pagamento from nf_pagamento where nfpag_fk_nf = " + id)
                .AsDecimal(),
            D("21.25"));
  // Composing and paying must not mark the invoice as issued; this form edits only those not yet
  // issued.
  EXPECT_EQ(Coluna(b, "select nf_emitida from nf where nf_id = " + id).AsString(), "0");

  // the totals the pass gives for the same item
  TNFCalculo nf;
  // The inputs are set by hand and go through the free calculation functions, without the form or
  // the database. The product total is already net of the discount, 21.25, as the form stores it.
  nf.NF_VALOR_TOTAL_PRODUTOS = D("21.25");
  nf.NF_DEST_UF = "SP";
  TItemCalculoNFe it;
  it.NFPROD_QUANTIDADE = D("2");
  it.NFPROD_VALOR_TOTAL = D("21.25");
  it.NFPROD_CST_ICMS = "00";
  it.NFPROD_CST_IPI = "53";
  it.NFPROD_CST_PIS = "01";
  it.NFPROD_CST_COFINS = "01";
  it.NFPROD_MOD_BASE_ICMS = "V";
  it.NFPROD_TIPO_TRIB_IPI = it.NFPROD_TIPO_TRIB_PIS = it.NFPROD_TIPO_TRIB_COFINS = "A";
  it.NFPROD_ALIQ_ICMS = D("18");
  it.NFPROD_ALIQ_PIS = D("1.65");
  it.NFPROD_ALIQ_COFINS = D("7.6");
  std::vector<TItemCalculoNFe> itens = {it};
  TOperacaoCalculoNFe of;
  of.OF_NF_IMPORT_EXPORT = "N";
  of.OF_TIPO_OPERACAO = "S";
  of.OF_NF_VENDA_CONSUMIDOR_FINAL = "S";
  TContextoCalculoNFe ctx;
  ctx.ufEmpresa = "SP";
  // The order matters: the first call works out each item's taxes, SomaItensNFe adds them up, and
  // the second call carries the sums to the invoice. Summing earlier would add items not yet
  // calculated.
  CalculandoTotais(nf, itens, of, ctx, {});
  GravaTotalNF(nf, SomaItensNFe(itens), of, ctx);
  const std::string sel = " from nf where nf_id = " + id;
  struct {
    const char* coluna;
    TDecimal esperado;
  } const totais[] = {{"nf_valor_total_produtos", nf.NF_VALOR_TOTAL_PRODUTOS},
                      {"nf_icms_base", nf.NF_ICMS_BASE},
                      {"nf_icms_valor", nf.NF_ICMS_VALOR},
                      {"nf_total_pis", nf.NF_TOTAL_PIS},
                      {"nf_total_cofins", nf.NF_TOTAL_COFINS},
                      {"nf_valor_total_nf", nf.NF_VALOR_TOTAL_NF}};
  // The trace names the column, as all six comparisons fail on the same source line.
  for (const auto& t : totais) {
    SCOPED_TRACE(t.coluna);
    EXPECT_EQ(Coluna(b, std::string("select ") + t.coluna + sel).AsDecimal(), t.esperado);
  }
  // Fixed amounts as well, because a mistake in the shared calculation would otherwise match
  // itself in the loop above. ICMS, PIS and COFINS are inside the price and leave the total at
  // 21.25; the ICMS is 18 % of 21.25 = 3.825, rounded to 3.83.
  EXPECT_EQ(nf.NF_VALOR_TOTAL_NF.Valor(), D("21.25"));
  EXPECT_EQ(nf.NF_ICMS_VALOR.Valor(), D("3.83"));

  // numbered as the emission numbers it, the stored invoice builds a note SEFAZ accepts
  TNFe nota;
  MontaNota(b, id, "2", nota);
  ASSERT_EQ(nota.Det.Count(), 1);
  EXPECT_EQ(nota.Total.ICMSTot.vProd, D("21.25"));
  EXPECT_EQ(nota.Total.ICMSTot.vNF, D("21.25"));
  // An empty answer means the schema raised no objection; otherwise the failure prints its text.
  EXPECT_EQ(EsquemaDaNota(nota), "");
  TParametrosRegrasNFe p;
  // 35 is the IBGE code of São Paulo, the issuer's state used in the calculation above.
  // Environment and emission type are copied from the note, so these rules compare like with like.
  p.UFCodigo = 35;
  p.Ambiente = nota.Ide.tpAmb;
  p.FormaEmissao = nota.Ide.tpEmis;
  // The same day as the emission date written by MontaNota, so rules that compare the two dates do
  // not depend on when the test runs.
  p.DataHoraAtual = TDateTime::EncodeDateTime(2026, 12, 10, 10, 30, 0);
  std::string erros;
  EXPECT_TRUE(ValidarRegrasNFe(nota, p, erros)) << erros;
}

// The product's "Informar o valor aproximado dos impostos" reaches the note for a final
// consumer, whichever of the operation's two final-consumer controls made the invoice one.
TEST(TfrmCadNFe, ApproximateTaxesReachTheNoteWhicheverFinalConsumerControlWasUsed) {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  struct Row {
    const char* name;
    const char* venda;  // "Venda a Consumidor Final"
    const char* plain;  // "NF-e de Consumidor Final (devolução e outras)"
    bool informa;
  } const rows[] = {
      {"sale to a final consumer", "S", "N", true},
      {"plain final-consumer control", "N", "S", true},
      {"not a final consumer", "N", "N", false},
  };
  int numero = 10;
  // Every row builds its own TNFeBanco and alters the registers before the form opens, since the
  // operation and the product are read from them during composition.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TNFeBanco b;
    CadastrosComposicao(b);
    b.Alterar("OPERACAO_FISCAL", "OF_ID", 1,
              {{"OF_NF_VENDA_CONSUMIDOR_FINAL", Txt(row.venda)},
               {"OF_NF_DEVOLUCAO_CONS_FINAL", Txt(row.plain)}});
    // The product asks for the tax information in all three rows, so the operation's two controls
    // are the only thing that varies.
    b.Alterar("PRODUTOS", "PROD_ID", 1, {{"PROD_INFORMAR_VALOR_IMPOSTO_NF", Txt("S")}});
    TMensagensGravadas msgs;
    bool visivel = false, marcado = false;
    TRoteiro r;
    r.Quando<TfrmCadNFe>("cabeçalho", [&](TfrmCadNFe& f) {
       Escolhe(f.edtOperacao, "1");
       Escolhe(f.edtComboDestinatario, "1");
       f.btnOKClick();
       f.btnIncluirClick();
       f.btnResumoNFeClick();
     }).Quando<TfrmProdutoNFe>("item", [&](TfrmProdutoNFe& p) {
      Digita(p.edtProduto, "001");
      // isHidden reads the widget's own flag, so the answer does not change if a parent happens
      // not to be showing. Both flags are copied because the dialog no longer exists when they are
      // compared.
      visivel = !p.cbInformarValoraproximadoImpostos->isHidden();
      marcado = p.cbInformarValoraproximadoImpostos->isChecked();
      p.btnOKClick();
    });
    PagaAVista(r);
    r.Inicia();
    {
      TfrmCadNFe f(*b.dm, *b.dmNFe);
      f.ChamaForm("I");
    }
    ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
    EXPECT_EQ(visivel, row.informa);
    EXPECT_EQ(marcado, row.informa);
    const std::string id = Coluna(b, "select max(nf_id) from nf").AsString();
    TNFe nota;
    MontaNota(b, id, std::to_string(numero++), nota);
    ASSERT_EQ(nota.Det.Count(), 1);
    // 13.45 % of the NCM on 12.50
    const TDecimal esperado = row.informa ? D("1.68") : D("0");
    // No quantity is typed, so the base is one unit: 12.50 * 13.45 % = 1.68125, which gives 1.68.
    // With a single item the invoice total must equal the item's value.
    EXPECT_EQ(nota.Det[0].Imposto.vTotTrib, esperado);
    EXPECT_EQ(nota.Total.ICMSTot.vTotTrib, esperado);
    EXPECT_EQ(nota.Ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal, row.informa);
  }
}

// Runs a handler directly and answers the text it raised, or "" when it raised nothing, so
// comparing with "" asserts success. Only exceptions derived from std::exception are caught;
// EfrmCadNFe is one through std::runtime_error.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Opens invoice 1 for change as the management grid does (its row under the cursor).
void AbreNota1(TNFeBanco& b) {
  // Mode "A" edits the row under the grid's cursor, so the grid must be loaded and positioned
  // before the form is prepared.
  b.dmNFe->CarregaGridNFe();
  ASSERT_TRUE(b.dmNFe->cdsGridNFe.Locate("NF_ID", {Int(1)}));
}

// A service item through the real forms: its service list, states and municipalities are
// offered, the item is stored with them, and the builder turns it into an ISSQN group that the
// official schema accepts.
TEST(TfrmCadNFe, ComposesAServiceInvoiceWhoseItemBuildsAValidISSQNGroup) {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  TNFeBanco b;
  CadastrosComposicao(b);
  // Turns operation 1 into a service at 5 % ISS; must precede the form, which reads the operation
  // when it is chosen.
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_SERVICO", Txt("S")}, {"OF_ALIQ_ISS", Num("5")}});
  // The state and municipality lists are keyed by the tables' own ids, not by the abbreviation or
  // the IBGE code, so the ids are looked up.
  const std::string sp = Coluna(b, "select uf_id from uf where uf_sigla = 'SP'").AsString();
  const std::string rj = Coluna(b, "select uf_id from uf where uf_sigla = 'RJ'").AsString();
  const std::string saoPaulo =
      Coluna(b, "select mi_id from municipios_ibge where mi_codigo = '3550308'").AsString();
  const std::string campinas =
      Coluna(b, "select mi_id from municipios_ibge where mi_codigo = '3509502'").AsString();
  TMensagensGravadas msgs;
  TdmNFe& d = *b.dmNFe;
  int listaServicos = 0, municipiosSP = 0, municipiosRJ = 0;
  // Starts as "?" so that the empty text expected later proves the field was read and found
  // cleared, not that the step was skipped.
  std::string municipioAposTrocarUF = "?";
  TRoteiro r;
  r.Quando<TfrmCadNFe>("cabeçalho", [&](TfrmCadNFe& f) {
     Escolhe(f.edtOperacao, "1");
     Escolhe(f.edtComboDestinatario, "1");
     // Boxes of a stage 2 tab can be filled while only the header is showing, because they already
     // exist. The "5" chosen here is what the note must later carry as RTISSMEEPP.
     Escolhe(f.edtRegimeEspecial, "5");
     Digita(f.edtDataPrestacao, "10/12/2026");
     f.btnOKClick();
     ASSERT_TRUE(f.Estagio2());
     f.btnIncluirClick();
     f.btnResumoNFeClick();
   }).Quando<TfrmProdutoNFe>("item", [&](TfrmProdutoNFe& p) {
    Digita(p.edtProduto, "001");
    Digita(p.edtQuantidade, "2");
    Digita(p.edtValorUnitario, "12,50");  // the decimal comma, as the operator types it
    listaServicos = p.edtListaServico->count();
    Escolhe(p.edtListaServico, "101");
    // Each choice of state reloads the municipality list, so the count is taken straight after it:
    // 92 for RJ, 645 for SP.
    Escolhe(p.edtUFServico, rj);
    municipiosRJ = p.edtMunicipioServico->count();
    Escolhe(p.edtUFServico, sp);
    municipiosSP = p.edtMunicipioServico->count();
    Escolhe(p.edtMunicipioServico, campinas);
    Escolhe(p.edtUFServico, rj);  // Campinas is not in RJ
    // Read from the dataset, not the box: what matters is that the old municipality is gone from
    // the row that would be saved. The state and municipality are then chosen again, so the item
    // ends up consistent.
    municipioAposTrocarUF = d.cdsNFProd.FieldByName("NFPROD_FK_MUNICIPIO").AsString();
    Escolhe(p.edtUFServico, sp);
    Escolhe(p.edtMunicipioServico, saoPaulo);
    Escolhe(p.edtISSDevido, "O");
    Escolhe(p.edtExigibilidade, "1 - Exígivel");
    Escolhe(p.edtIncentivoFiscal, "N");
    Escolhe(p.edtUFImposto, sp);
    Escolhe(p.edtMunicipioImposto, saoPaulo);
    p.btnOKClick();
  });
  PagaAVista(r);
  r.Inicia();
  {
    TfrmCadNFe f(*b.dm, d);
    f.ChamaForm("I");
  }
  for (const auto& m : msgs.Exibidas) ADD_FAILURE() << "mensagem: " << m.Texto;
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  EXPECT_EQ(listaServicos, 199);  // the service list without its vetoed sub-items
  EXPECT_EQ(municipiosSP, 645);
  EXPECT_EQ(municipiosRJ, 92);
  EXPECT_EQ(municipioAposTrocarUF, "");

  const std::string id = Coluna(b, "select max(nf_id) from nf").AsString();
  ASSERT_NE(id, "1");
  const std::string item = " from nf_produto where nfprod_fk_nf = " + id;
  EXPECT_EQ(Coluna(b, "select nfprod_fk_list_serv" + item).AsString(), "101");
  EXPECT_EQ(Coluna(b, "select nfprod_fk_municipio" + item).AsString(), saoPaulo);
  EXPECT_EQ(Coluna(b, "select nfprod_fk_municipio_imp" + item).AsString(), saoPaulo);
  EXPECT_EQ(Coluna(b, "select nfprod_fk_uf" + item).AsString(), sp);
  // 2 * 12.50 = 25 is the base and 5 % of it is 1.25; with one item, the invoice row repeats both
  // figures.
  EXPECT_EQ(Coluna(b, "select nfprod_valor_iss" + item).AsDecimal(), D("1.25"));
  EXPECT_EQ(Coluna(b, "select nf_valor_iss from nf where nf_id = " + id).AsDecimal(), D("1.25"));
  EXPECT_EQ(Coluna(b, "select nf_base_iss from nf where nf_id = " + id).AsDecimal(), D("25"));

  TNFe nota;
  MontaNota(b, id, "3", nota);
  ASSERT_EQ(nota.Det.Count(), 1);
  const TISSQN& iss = nota.Det[0].Imposto.ISSQN;
  // The builder translates what the row stores: list id 101 becomes "01.01", and the
  // municipality's table id becomes the IBGE code 3550308.
  EXPECT_EQ(iss.cListServ, "01.01");
  EXPECT_EQ(iss.cMunFG, 3550308);
  EXPECT_EQ(iss.vBC, D("25"));
  EXPECT_EQ(iss.vISSQN, D("1.25"));
  EXPECT_EQ(iss.indISSRet, TpcnindISSRet::iirNao);
  EXPECT_EQ(iss.indIncentivo, TpcnindIncentivo::iiNao);
  EXPECT_EQ(nota.Total.ISSQNtot.vServ, D("25"));
  EXPECT_EQ(nota.Total.ISSQNtot.vISS, D("1.25"));
  EXPECT_EQ(nota.Total.ISSQNtot.cRegTrib, TpcnRegTribISSQN::RTISSMEEPP);
  EXPECT_EQ(EsquemaDaNota(nota), "");

  // the stored item opened again shows its states and municipalities
  d.CarregaNF(id);
  d.CarregaProdutosNF(id);
  // The two loads above leave the cursor on the only item, which is the one mode "A" opens.
  // Prepara does this without a modal run, so the test calls FormClose itself at the end.
  TfrmProdutoNFe aberto(*b.dm, d);
  aberto.Prepara("A");
  EXPECT_EQ(aberto.edtUFServico->currentText().toStdString(), "SP");
  EXPECT_EQ(aberto.edtMunicipioServico->currentData().toString().toStdString(), saoPaulo);
  EXPECT_EQ(aberto.edtUFImposto->currentText().toStdString(), "SP");
  EXPECT_EQ(aberto.edtMunicipioImposto->currentData().toString().toStdString(), saoPaulo);
  aberto.FormClose();
}
TEST(TfrmCadNFe, AnInactiveRecipientIsRefusedBeforeTheFormOpens) {
  TNFeBanco b;
  CadastrosComposicao(b);
  b.Alterar("DESTINATARIO", "DEST_ID", 1, {{"DEST_SITUACAO", Txt("I")}});
  TMensagensGravadas msgs;
  AbreNota1(b);
  bool abriu = false;
  TRoteiro r;
  // This step must never run. If the form did open, cancelling it lets ChamaForm return, so the
  // test fails on `abriu` instead of waiting. Completo() is not checked, as the step is meant to
  // stay pending.
  r.Quando<TfrmCadNFe>("não abre", [&](TfrmCadNFe& f) {
    abriu = true;
    f.btnCancelarClick();
  });
  r.Inicia();
  TfrmCadNFe f(*b.dm, *b.dmNFe);
  f.ChamaForm("A");
  EXPECT_FALSE(abriu);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Destinatário com a situação inativa!");
  // Refusing the recipient must also leave the invoice row out of edit state.
  EXPECT_EQ(b.dmNFe->cdsNF.State(), TDataSetState::dsBrowse);
}

TEST(TfrmCadNFe, HeaderChecksStopContinueWithTheirMessages) {
  TNFeBanco b;
  CadastrosComposicao(b);
  TMensagensGravadas msgs;
  TfrmCadNFe f(*b.dm, *b.dmNFe);
  f.Prepara("I");
  // The form is not run modally, so its activation is called by hand. Handlers called directly
  // raise their error; only the buttons turn it into a message box.
  f.FormActivate();
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "Informe a Operação Fiscal que deseja usar!");
  Escolhe(f.edtOperacao, "1");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "Informe o Destinatário!");
  // a SUFRAMA sale needs a recipient of the free-trade states, compared in any case
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_NF_ZONA_FRANCA_MANAUS", Txt("S")}});
  // The operation was loaded when it was chosen, so the change just made in the table is not seen
  // until it is loaded again.
  f.CarregaDadosOperacaoFiscal();
  Escolhe(f.edtComboDestinatario, "1");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }),
            "Destinatário da NF, não percente a um estado que permite Suframa.");
  // Lower case on purpose: "am" must pass the state check and so reach the next one, the
  // recipient's SUFRAMA code.
  b.dmNFe->cdsNF.FieldByName("NF_DEST_UF").SetAsString("am");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "Código suframa do destinatário está inválida.");
  // The one row is the invoice that came with the test database.
  EXPECT_EQ(Coluna(b, "select count(*) from nf").AsInteger(), 1);  // nothing was saved
  f.btnCancelarClick();
  EXPECT_EQ(Coluna(b, "select count(*) from nf").AsInteger(), 1);
}

TEST(TfrmCadNFe, AnInvoiceThatCannotBeSavedStopsTheItemAndAsksBeforeClosing) {
  TNFeBanco b;
  CadastrosComposicao(b);
  TMensagensGravadas msgs;
  AbreNota1(b);
  TfrmCadNFe f(*b.dm, *b.dmNFe);
  f.Prepara("A");
  TClientDataSet& nf = b.dmNFe->cdsNF;
  // a state longer than its column: the database refuses the row
  nf.FieldByName("NF_DEST_UF").SetAsString("SPX");
  bool abriuItem = false;
  TRoteiro r;
  r.Quando<TfrmProdutoNFe>("não abre", [&](TfrmProdutoNFe& p) {
    abriuItem = true;
    p.btnCancelarClick();
  });
  r.Inicia();
  const std::string erro = Erro([&] { f.btnIncluirClick(); });
  // rfind from position 0 tests the beginning only, because the database's own cause follows the
  // fixed text.
  EXPECT_EQ(erro.rfind("Erro ao gravar dados no banco! ", 0), 0u) << erro;
  EXPECT_FALSE(abriuItem);

  // Answers the question that follows the failure box. The earlier error left no message, as it
  // was raised to the test, so exactly two are recorded.
  msgs.Respostas = {TMsgResposta::mrNao};
  f.btnFecharClick();
  ASSERT_EQ(msgs.Exibidas.size(), 2u);
  EXPECT_EQ(msgs.Exibidas[0].Texto.rfind("Ocorreu um erro ao gravar informações. ", 0), 0u);
  EXPECT_EQ(msgs.Exibidas[1].Texto,
            "As informações não gravadas serão perdidas.\rDeseja realmente fechar a NF-e?");
  EXPECT_GT(nf.ChangeCount(), 0);  // kept for the operator to correct
  msgs.Respostas = {TMsgResposta::mrSim};
  // With "yes" the pending change is discarded and the form closes; the stored state is still the
  // one from before the edit.
  f.btnFecharClick();
  EXPECT_EQ(nf.ChangeCount(), 0);
  EXPECT_EQ(Coluna(b, "select nf_dest_uf from nf where nf_id = 1").AsString(), "SP");
}

TEST(TfrmCadNFe, TheAccountantsAuthorisationIsAddedOnce) {
  TNFeBanco b;
  CadastrosComposicao(b);
  // Both values are needed for the accountant's authorisation to be added when the header is
  // saved, so they are set before the form is prepared.
  b.Alterar(
      "CONFIGURACAO_SISTEMA", "CONFIG_FK_EMPRESA", 1,
      {{"CONFIG_AUTORIZA_BAIXA_XML", Txt("S")}, {"CONFIG_CNPJ_CONTABIL", Txt("11222333000181")}});
  TMensagensGravadas msgs;
  AbreNota1(b);
  TfrmCadNFe f(*b.dm, *b.dmNFe);
  f.Prepara("A");
  f.FormActivate();
  f.btnOKClick();
  f.btnPesqDestinatario1Click();  // back to stage 1 (nothing chosen)
  EXPECT_FALSE(f.Estagio2());
  // Continuing a second time goes through the same step again; the count of one below shows that
  // the existing CNPJ was recognised.
  f.btnOKClick();
  EXPECT_EQ(
      Coluna(b, "select count(*) from nf_xml_autorizacao where nfxmlauto_fk_nf = 1").AsInteger(),
      1);
  // a typed authorisation: digits only, valid, not repeated
  struct {
    const char* nome;
    // nullopt stands for a cancelled prompt, which ends quietly, while an empty text is an answer
    // and is refused.
    std::optional<std::string> resposta;
    const char* erro;
  } const casos[] = {
      {"Letras", std::string("12a"), "Digite apenas números..."},
      {"Vazio", std::string(""), "Digite apenas números..."},
      {"CPFInvalido", std::string("11144477736"), "O CPF digitado é inválido. Tente novamente."},
      {"Repetido", std::string("11222333000181"), "CNPJ ou CPF já informado."},
      {"DozeDigitosSemVerificacao", std::string("123456789012"), ""},
      {"Cancelado", std::nullopt, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    msgs.Textos = {c.resposta};
    EXPECT_EQ(Erro([&] { f.BitBtn2Click(); }), c.erro);
  }
  // The accountant's row plus the twelve-digit entry. That one is accepted because it has neither
  // the 11 digits of a CPF nor the 14 of a CNPJ, so no check digits are verified; the other cases
  // add nothing.
  EXPECT_EQ(
      Coluna(b, "select count(*) from nf_xml_autorizacao where nfxmlauto_fk_nf = 1").AsInteger(),
      2);
}

TEST(TfrmCadNFe, PresenceAndIntermediaryRules) {
  TNFeBanco b;
  CadastrosComposicao(b);
  TMensagensGravadas msgs;
  TfrmCadNFe f(*b.dm, *b.dmNFe);
  f.Prepara("I");
  f.show();
  f.FormActivate();
  Escolhe(f.edtOperacao, "1");
  Escolhe(f.edtComboDestinatario, "1");
  Escolhe(f.edtPresencaComprador, "2");
  f.edtPresencaCompradorChange();
  EXPECT_FALSE(f.edtIntermediador->isHidden());
  // Showing the box starts it at "0", and the CNPJ stays hidden until "1" is chosen.
  EXPECT_EQ(f.edtIntermediador->currentData().toString().toStdString(), "0");
  EXPECT_TRUE(f.edtCNPJIntermediador->isHidden());
  Escolhe(f.edtIntermediador, "1");
  f.edtIntermediadorChange();
  EXPECT_FALSE(f.edtCNPJIntermediador->isHidden());
  // the checks run from September 2021 on (the test clock is December 2026)
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "O CNPJ do Intermediador é obrigatório.");
  // Typed as bare digits; leaving the box formats them. The next attempt then stops at the name,
  // which shows that the CNPJ check has passed.
  Digita(f.edtCNPJIntermediador, "11222333000181");
  f.edtCNPJIntermediadorExit();
  EXPECT_EQ(f.edtCNPJIntermediador->text().toStdString(), "11.222.333/0001-81");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "O Nome/ Identificação do Intermediador é obrigatório.");
  Digita(f.edtNomeIntermediador, "MERCADO DIGITAL");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "");
  // The id is taken from the row in memory, which the successful "&Continuar" has just saved.
  const std::string id = b.dmNFe->cdsNF.FieldByName("NF_ID").AsString();
  EXPECT_EQ(Coluna(b, "select nf_intermediador from nf where nf_id = " + id).AsString(), "1");
  // presence "5" always stores intermediary "0"
  f.MostraCabecalho();
  // The row still holds intermediary "1" from the first save, so the "0" read below can only come
  // from the presence rule.
  Escolhe(f.edtPresencaComprador, "5");
  f.edtPresencaCompradorChange();
  EXPECT_TRUE(f.edtIntermediador->isHidden());
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "");
  EXPECT_EQ(Coluna(b, "select nf_intermediador from nf where nf_id = " + id).AsString(), "0");
  EXPECT_EQ(Coluna(b, "select nf_indicador_presenca_comp from nf where nf_id = " + id).AsString(),
            "5");
  f.btnFecharClick();
}

}  // namespace
