// The item forms over the stored invoice of the test database: the item total, the CFOP against
// the recipient's state, the refusals, the item's children coming back when the item is
// cancelled, the batch dialog, and the complementary item of a regime "C" company.

#include "app/nfe/uprodutosnfe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uexportacao.h"
#include "app/nfe/uinfolote.h"
#include "app/nfe/unfedadosadicao.h"
#include "app/nfe/uprodutosnfecomplemento.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

// Parses the text as an exact decimal, so an expected value such as 0.52 never passes through a
// binary double.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// Turns an exception into its text, so one comparison covers both outcomes: an expected "" means
// that the call finished without raising.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The datasets in `b` outlive the forms, so a test can close or destroy a form and still look at
// what it left in cdsNFProd and in the table. Each test gets a fresh fixture.
class Item : public ::testing::Test {
 protected:
  Item() { CadastrosComposicao(b); }
  // The state is written to the table before CarregaNF because the form reads the invoice from the
  // loaded dataset. Calling it again reloads both datasets, which lets a loop change the state
  // from case to case.
  void Abre(const std::string& ufDestinatario = "SP") {
    b.Alterar("NF", "NF_ID", 1, {{"NF_DEST_UF", Txt(ufDestinatario)}});
    b.dmNFe->CarregaNF("1");
    b.dmNFe->CarregaProdutosNF("1");
  }
  TClientDataSet& Prod() { return b.dmNFe->cdsNFProd; }
  TNFeBanco b;
  TMensagensGravadas msgs;
};

TEST_F(Item, TheTotalIsNetOfTheItemDiscountRoundedAtEachStep) {
  Abre();
  // Row by row: 2 × 12.50 = 25.00, less 15% (3.75), gives 21.25. 1 × 10.30 less 5% (0.515, stored
  // as 0.52) gives 9.785 and so 9.79, whereas taking off the rounded 0.52 would give 9.78: the
  // total comes from the unrounded discount. 3 × 0.333 = 0.999 becomes 1.00.
  struct {
    const char* nome;
    const char* quantidade;
    const char* unitario;
    const char* desconto;
    const char* totalDesconto;
    const char* total;
    const char* mostrado;  // as the form shows it
  } const casos[] = {
      {"DescontoExato", "2", "12.50", "15", "3.75", "21.25", "21,25"},
      {"TotalDoDescontoSemArredondar", "1", "10.30", "5", "0.52", "9.79", "9,79"},
      {"SemDesconto", "3", "0.333", "0", "0.00", "1.00", "1,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    // Prepara does the opening steps without the modal loop, so the test can go on typing into the
    // fields from here.
    f.Prepara("I");
    Digita(f.edtProduto, "001");
    // Leaving the product field already fills quantity 1 and the registered price, so a total
    // exists before the operator types one.
    EXPECT_EQ(Prod().FieldByName("NFPROD_QUANTIDADE").AsDecimal(), D("1"));
    EXPECT_EQ(Prod().FieldByName("NFPROD_VALOR_TOTAL").AsDecimal(), D("12.50"));
    Digita(f.edtQuantidade, c.quantidade);
    Digita(f.edtValorUnitario, c.unitario);
    Digita(f.edtPercDesconto, c.desconto);
    EXPECT_EQ(Prod().FieldByName("NFPROD_TOTAL_DESCONTO").AsDecimal(), D(c.totalDesconto));
    EXPECT_EQ(Prod().FieldByName("NFPROD_VALOR_TOTAL").AsDecimal(), D(c.total));
    EXPECT_EQ(f.edtValorTotal->text().toStdString(), c.mostrado);
    // Cancels the appended row. Without it the next pass would append over an item still being
    // inserted.
    f.FormClose();
  }
  EXPECT_EQ(Prod().RecordCount(), 1);  // the cancelled items left nothing
  EXPECT_EQ(Coluna(b, "select count(*) from nf_produto").AsInteger(), 1);
}

// An item refused by its checks and left with Escape is stored nowhere: not at once, and not
// with the next item either; the form asked before throwing the typed item away.
TEST_F(Item, AnItemLeftWithEscapeAfterARefusalIsNotStored) {
  namespace op = operador;
  // an operation without IPI and PIS situations: the operator has to choose them on the item
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1,
            {{"OF_IPI_FK_STB", TDBValue()}, {"OF_PIS_FK_STB", TDBValue()}});
  Abre();
  // Taken before the form opens, because Prepara("I") appends a row at once.
  const int antes = Prod().RecordCount();
  TRoteiro r;
  std::vector<std::string> vistas;
  // ChamaForm blocks in its modal run, so what the operator does is registered beforehand and
  // played while the form is open.
  r.Quando<TfrmProdutoNFe>("item recusado", [&](TfrmProdutoNFe& f) {
    op::Digita(f.edtProduto, "001");
    EXPECT_EQ(QApplication::focusWidget(), f.edtQuantidade);
    op::Clica(f.btnOK);
    // The answer is queued before the key is sent, because Escape asks its question while the key
    // is still being handled.
    msgs.Respostas.push_back(TMsgResposta::mrSim);
    op::Tecla(Qt::Key_Escape, &f);
    for (const auto& m : msgs.Exibidas) vistas.push_back(m.Texto);
  });
  r.Inicia();
  {
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    f.ChamaForm("I");
  }
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  EXPECT_EQ(vistas,
            (std::vector<std::string>{"Selecione CST IPI para Item.", TMensagem::kSairSemGravar}));
  // Three places are checked: the rows in memory, the change log and the table. The change log
  // matters most here, since a leftover entry would be stored by the next item's apply.
  EXPECT_EQ(Prod().RecordCount(), antes);
  EXPECT_EQ(Prod().ChangeCount(), 0);
  EXPECT_EQ(Coluna(b, "select count(*) from nf_produto").AsInteger(), 1);
  // the next item, complete, is stored alone
  msgs.Exibidas.clear();
  TRoteiro r2;
  r2.Quando<TfrmProdutoNFe>("item completo", [&](TfrmProdutoNFe& f) {
    op::Digita(f.edtProduto, "001");
    // The operation was stripped of its IPI and PIS situations above, so these two have to be
    // chosen by hand for the item to pass.
    ASSERT_TRUE(op::EscolheComMouse(f.edtCSTIPI, "53"));
    ASSERT_TRUE(op::EscolheComMouse(f.edtCSTPIS, "01"));
    op::Clica(f.btnOK);
  });
  r2.Inicia();
  {
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    f.ChamaForm("I");
  }
  ASSERT_TRUE(r2.Completo()) << (r2.Falhas.empty() ? "passos restantes" : r2.Falhas.front());
  // A message here would mean that the complete item was refused or failed to apply; its text
  // becomes the failure.
  for (const auto& m : msgs.Exibidas) ADD_FAILURE() << m.Texto;
  // The row stored from the start plus the complete item; the refused one would make three.
  EXPECT_EQ(Coluna(b, "select count(*) from nf_produto").AsInteger(), 2);
  // The refused item had no PIS situation, so a row without one would betray that it was stored
  // after all.
  EXPECT_EQ(Coluna(b,
                   "select count(*) from nf_produto where nfprod_cst_pis is null or "
                   "nfprod_cst_pis = ''")
                .AsInteger(),
            0);
}

TEST_F(Item, TheCFOPMustMatchTheRecipientsState) {
  b.Inserir("OPERACAO_FISCAL_CFOP",
            {{"OFCFOP_ID", Int(2)}, {"OFCFOP_FK_OF", Int(1)}, {"OFCFOP_FK_CFOP", Txt("6.102")}});
  b.Inserir("OPERACAO_FISCAL_CFOP",
            {{"OFCFOP_ID", Int(3)}, {"OFCFOP_FK_OF", Int(1)}, {"OFCFOP_FK_CFOP", Txt("1.102")}});
  // A recipient in SP makes the operation internal and refuses a CFOP starting with 6; one in RJ
  // makes it interstate and refuses one starting with 5. The 1.102 case shows that a leading 1
  // passes with a recipient in RJ.
  struct {
    const char* nome;
    const char* uf;
    const char* cfop;
    const char* erro;
  } const casos[] = {
      {"EstadualCom6", "SP", "6.102", "O CFOP informado é inválido para operação estadual."},
      {"InterestadualCom5", "RJ", "5.102",
       "O CFOP informado é inválido para operação interestadual."},
      {"InterestadualCom1", "RJ", "1.102", ""},
      {"EstadualCom5", "SP", "5.102", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Abre(c.uf);
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    f.Prepara("I");
    EXPECT_EQ(Prod().FieldByName("NFPROD_FK_CFOP").AsString(), "");  // three linked: no default
    Digita(f.edtProduto, "001");
    Escolhe(f.edtCFOP, c.cfop);
    // In the cases that expect "" the item is really stored, and the FormClose that follows leaves
    // it alone; in the refused cases that same call throws the item away.
    EXPECT_EQ(Erro([&] { f.btnOKClick(); }), c.erro);
    f.FormClose();
  }
  // Item 1 plus the two accepted cases. Those two cost 12.50 each and so account for 25.00 of the
  // invoice total checked next.
  EXPECT_EQ(Coluna(b, "select count(*) from nf_produto").AsInteger(), 3);
  EXPECT_EQ(Coluna(b, "select nf_valor_total_produtos from nf where nf_id = 1").AsDecimal(),
            D("125.00"));
}

TEST_F(Item, RefusalsOfTheItem) {
  Abre();
  struct {
    const char* nome;
    std::function<void(TfrmProdutoNFe&)> prepara;
    const char* erro;
  } const casos[] = {
      {"SemProduto", [](TfrmProdutoNFe&) {}, "Informe o item antes de continuar."},
      {"QuantidadeNegativa", [](TfrmProdutoNFe& f) { Digita(f.edtQuantidade, "-2"); },
       "A quantidade não pode ser negativa."},
      {"UnitarioNegativo", [](TfrmProdutoNFe& f) { Digita(f.edtValorUnitario, "-12.50"); },
       "O valor unitário não pode ser negativo."},
      {"QuantidadeZero", [](TfrmProdutoNFe& f) { Digita(f.edtQuantidade, "0"); },
       "Informe a quantidade antes de continuar."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    f.Prepara("I");
    // The product goes in first because it fills quantity 1 and the price. The value typed by the
    // case is then the one thing wrong, and typing it earlier would have it overwritten.
    if (std::string(c.nome) != "SemProduto") Digita(f.edtProduto, "001");
    c.prepara(f);
    EXPECT_EQ(Erro([&] { f.btnOKClick(); }), c.erro);
    f.FormClose();
  }
  EXPECT_EQ(Coluna(b, "select count(*) from nf_produto").AsInteger(), 1);
}

TEST_F(Item, ChildrenDeletedOnACancelledItemComeBack) {
  // The operation must be marked for import and export, or the tab checked below would stay
  // hidden.
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_NF_IMPORT_EXPORT", Txt("S")}});
  b.Inserir("NF_EXPORTACAO", {{"NFEXP_ID", Int(1)},
                              {"NFEXP_FK_NF", Int(1)},
                              {"NFEXP_FK_NFPROD", Int(1)},
                              {"NFEXP_NUMERO_DRAWBACK", Txt("20260001")}});
  Abre();
  TfrmProdutoNFe f(*b.dm, *b.dmNFe);
  f.Prepara("A");
  EXPECT_TRUE(f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.tbsExportacao)));
  TClientDataSet& e = b.dmNFe->cdsNFExportacao;
  ASSERT_EQ(e.RecordCount(), 1);
  // Answers the confirmation that the delete button asks for.
  msgs.Respostas = {TMsgResposta::mrSim};
  f.btnExcluirDrawBackClick();
  EXPECT_EQ(e.RecordCount(), 0);
  // The deletion exists just in the dataset's change log at this point, so closing without saving
  // can restore the row, and the table never lost it.
  f.FormClose();
  EXPECT_EQ(e.RecordCount(), 1);
  EXPECT_EQ(Coluna(b, "select count(*) from nf_exportacao").AsInteger(), 1);
}

// The export and import-addition rows of an item: "Confirmar" with the number left blank says
// what is missing, keeps the dialog open on that field and posts nothing; typed, the row is
// confirmed and stored with the item.
TEST_F(Item, ExportAndAdditionRowsAreConfirmedOnlyWithTheirNumber) {
  namespace op = operador;
  // Pointers to members let one loop drive both dialogs: each case names its button, its tab and
  // the field that must receive the number.
  struct Caso {
    const char* nome;
    const char* tipoOperacao;
    QPushButton* TfrmProdutoNFe::*novo;
    QWidget* TfrmProdutoNFe::*aba;
    const char* mensagem;
    const char* campo;
    const char* numero;
  } const casos[] = {
      {"exportação", "S", &TfrmProdutoNFe::btnNovoDrawBack, &TfrmProdutoNFe::tbsExportacao,
       "Número do DrawBack é obrigatório!", "NFEXP_NUMERO_DRAWBACK", "20260002"},
      {"adição", "E", &TfrmProdutoNFe::btnNovoImportacao, &TfrmProdutoNFe::tbsDadosAdicao,
       "Número da Adição não foi preenchido.", "NFIMP_NUMERO_ADICAO", "7"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    b.Alterar("OPERACAO_FISCAL", "OF_ID", 1,
              {{"OF_NF_IMPORT_EXPORT", Txt("S")}, {"OF_TIPO_OPERACAO", Txt(c.tipoOperacao)}});
    Abre();
    msgs.Exibidas.clear();
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    f.Prepara("A");
    // The form is really shown and its tab brought to the front, because simulated clicks and
    // keyboard focus need visible widgets.
    f.show();
    f.PageControl1->setCurrentWidget(f.*c.aba);
    const bool exportacao = std::string(c.tipoOperacao) == "S";
    TClientDataSet& ds = exportacao ? b.dmNFe->cdsNFExportacao : b.dmNFe->cdsNFImportacao;
    // The child dataset may still be closed here, which counts as no rows.
    const int antes = ds.Active() ? ds.RecordCount() : 0;
    TRoteiro r;
    // Runs inside the dialog. The first confirmation must leave one message, the focus on the
    // number and the row still in insert; the second, with the number typed, closes the dialog.
    auto confere = [&](TDialogoFilho& d, QLineEdit* numero) {
      op::Clica(d.btnOK);
      ASSERT_EQ(msgs.Exibidas.size(), 1u);
      EXPECT_EQ(msgs.Exibidas[0].Texto, c.mensagem);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), numero);
      EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
      op::Digita(numero, c.numero, false);
      op::Clica(d.btnOK);
      EXPECT_FALSE(d.isVisible());
    };
    if (exportacao)
      r.Quando<TfrmExportacao>(c.nome, [&](TfrmExportacao& d) { confere(d, d.edtNumeroDrawBack); });
    else
      r.Quando<TfrmNfeDadosAdicao>(c.nome,
                                   [&](TfrmNfeDadosAdicao& d) { confere(d, d.edtNumeroAdicao); });
    // Started before the click, since the click does not return until the dialog is closed.
    r.Inicia();
    op::Clica(f.*c.novo);
    ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
    // Still one message: the second confirmation raised none.
    EXPECT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    ASSERT_EQ(ds.RecordCount(), antes + 1);
    ds.Last();
    EXPECT_EQ(ds.FieldByName(c.campo).AsString(), c.numero);
    if (exportacao) {
      // stored with the item
      Escolhe(f.edtCSTIPI, "53");
      Escolhe(f.edtEnquadramentoLegal, "1");
      Escolhe(f.edtCFOP, "5.102");
      EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "");
      EXPECT_EQ(Coluna(b, "select nfexp_numero_drawback from nf_exportacao").AsString(), c.numero);
    } else {
      // The addition is checked in memory and then dropped together with the item.
      f.FormClose();
    }
  }
}

TEST_F(Item, ClosingTheBatchDialogKeepsBatchesConfirmedBefore) {
  b.Alterar("PRODUTOS", "PROD_ID", 1, {{"PROD_CONTROLA_LOTE", Txt("S")}});
  Abre();
  TfrmProdutoNFe f(*b.dm, *b.dmNFe);
  f.Prepara("A");
  TClientDataSet& l = b.dmNFe->cdsProdLote;
  // Stands in for the button that opens the batch dialog: it leaves a row in insert, tied to item
  // 1 and with quantity zero, for the dialog to edit.
  auto novo = [&] {
    l.Append();
    l.FieldByName("NFPRODLOTE_ID").SetAsInteger(b.dm->geraID("GERA_ID_NF_PROD_LOTE"));
    l.FieldByName("NFPRODLOTE_FK_NF_PROD").SetAsInteger(1);
    l.FieldByName("NFPRODLOTE_QTDE").SetAsDecimal(TDecimal());
  };
  novo();
  {
    TfrmInfoLote d(*b.dmNFe);
    Digita(d.edtNumeroLote, "L-01");
    // Digits are typed without separators: 01112026 is shown as 01/11/2026 in the confirmation
    // text below.
    Digita(d.edtDataFabricacao, "01112026");
    Digita(d.edtDataValidade, "01112027");
    // The quantity is still the zero set by `novo`, so the dialog refuses it.
    EXPECT_EQ(Erro([&] { d.btnOKClick(); }), "Quantidade inválida.");
    Digita(d.edtQuantidade, "5");
    msgs.Respostas = {TMsgResposta::mrNao};
    EXPECT_EQ(Erro([&] { d.btnOKClick(); }), "");
    EXPECT_EQ(l.State(), TDataSetState::dsInsert);  // "No" leaves the row unposted
    msgs.Respostas = {TMsgResposta::mrSim};
    d.btnOKClick();
    EXPECT_EQ(msgs.Exibidas.back().Texto,
              "Dados do Lote: \rNúmero Lote: L-01\rQuantidade: 5\rData de Fabricação: "
              "01/11/2026\rData de Vencimento: 01/11/2027\rConfirmar a Entrada?");
  }
  novo();
  {
    TfrmInfoLote d(*b.dmNFe);
    Digita(d.edtNumeroLote, "L-02");
    d.FormClose();
  }
  // L-01 was posted but not yet applied when the second dialog closed. Closing may cancel just its
  // own unposted row; cancelling the pending changes of the dataset would lose L-01 too.
  EXPECT_EQ(l.RecordCount(), 1);
  EXPECT_EQ(l.FieldByName("NFPRODLOTE_NUMERO_LOTE").AsString(), "L-01");
  Escolhe(f.edtCSTIPI, "53");
  Escolhe(f.edtEnquadramentoLegal, "1");
  Escolhe(f.edtCFOP, "5.102");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "");
  // The batch reaches the table when the item is saved, not when its dialog is confirmed.
  EXPECT_EQ(Coluna(b, "select nfprodlote_numero_lote from nf_prod_lote").AsString(), "L-01");
}

TEST_F(Item, ARegimeCComplementaryItemCarriesTheCSTTheBuilderReads) {
  // Set before Prepara, which decides from this global whether the form works with the CST or the
  // CSOSN.
  regimeTributarioEmpresa = "C";
  // The operation does carry a CSOSN (101), so the empty NFPROD_CSOSN expected below proves that
  // it was deliberately not copied.
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1,
            {{"OF_NF_COMPLEMENTAR", Txt("S")}, {"OF_ICMS_FK_STB_SN", Txt("101")}});
  Abre();
  TfrmProdutoNFeComplemento f(*b.dm, *b.dmNFe);
  f.Prepara("I");
  // isHidden and not isVisible: the form is never shown here, so isVisible would be false for both
  // combos.
  EXPECT_FALSE(f.edtCSTICMS->isHidden());
  EXPECT_TRUE(f.edtCSOSN->isHidden());
  EXPECT_EQ(Prod().FieldByName("NFPROD_CST_ICMS").AsString(), "00");
  EXPECT_EQ(Prod().FieldByName("NFPROD_CSOSN").AsString(), "");
  EXPECT_EQ(Prod().FieldByName("NFPROD_FK_CFOP").AsString(), "5.102");  // the only one linked
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "Informe o item antes de continuar.");
  Digita(f.edtProduto, "001");
  Digita(f.edtValorICMS, "4.50");
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "");
  // Excluding id 1 leaves the new item, whose generated key the test does not know.
  EXPECT_EQ(Coluna(b, "select nfprod_cst_icms from nf_produto where nfprod_id <> 1").AsString(),
            "00");
  EXPECT_EQ(Coluna(b, "select nfprod_valor_icms from nf_produto where nfprod_id <> 1").AsDecimal(),
            D("4.50"));
}

}  // namespace
