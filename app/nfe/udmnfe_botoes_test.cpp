// The management grid's controls follow its current row through the NF-e data module's
// data-change handler, and only while the management screen is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uinfolote.h"
#include "app/nfe/uinfopagamento.h"
#include "app/nfe/unfe.h"
#include "app/nfe/uprodutosnfe.h"
#include "app/nfe/uresumonfe.h"
#include "app/nfe/uvencimento.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

// The expected states as a string of flags, in the order of TEstadoGridNFe's members.
std::string Flags(const TEstadoGridNFe& e) {
  // Position in the string is position in this list, so the order here, in `esperado` and in the
  // `estado` lambda below must stay the same. For example "11000100000011" means change, delete,
  // print, clone and copy are on and the other nine are off.
  std::string r;
  for (bool b : {e.btnAlterar, e.btnExcluir, e.btnCancelar, e.Danfe1, e.Etiqueta1, e.btnImprimir,
                 e.popConsultarNFe, e.EnviarNFeemitidaFSDA1, e.SalvarDanfe1, e.SalvarXML1,
                 e.EnviarXMLporEMail1, e.SalvarXMLCancelado1, e.ClonarNotaFiscal1,
                 e.CopiarConteudodaColuna1})
    r += b ? '1' : '0';
  return r;
}

// `vazio`, `s`, `e` and `t` go to EstadoGridNFe in that order: empty grid, invoice status,
// environment ("P" or "H") and emission form.
struct TLinha {
  const char* name;
  bool vazio;
  const char *s, *e, *t;
  // alterar excluir cancelar danfe simplificado imprimir consultar fsda salvarDanfe salvarXML
  // email xmlCancelado clonar copiar
  const char* esperado;
};

// Compare rows that differ in one input to see what it decides. With status "1" and "P", going
// from form "1" to "2" turns 00111110111011 into 00111101111011: the seventh flag (consult) goes
// off and the eighth (FS-DA re-send) comes on, and nothing else moves.
const TLinha kLinhas[] = {
    {"empty grid disables everything", true, "1", "P", "1", "00000000000000"},
    {"not issued: edit and delete only", false, "0", "P", "1", "11000100000011"},
    {"not released behaves as not issued", false, "9", "P", "1", "11000100000011"},
    {"authorised: cancel, print, consult, files, e-mail", false, "1", "P", "1", "00111110111011"},
    // the screen never deletes an invoice SEFAZ knows, homologation included: no button for it
    {"authorised in homologation is not deletable", false, "1", "H", "1", "00111110111011"},
    {"cancelled in homologation is not deletable", false, "2", "H", "1", "00010110111111"},
    {"authorised FS-DA: re-send instead of consult", false, "1", "P", "2", "00111101111011"},
    {"cancelled: DANFE, files, e-mail and the cancellation XML", false, "2", "P", "1",
     "00010110111111"},
    {"in processing: only consult", false, "4", "P", "1", "00000110000011"},
    {"in processing in contingency SVC still consults", false, "4", "P", "3", "00000110000011"},
    {"in processing FS-DA: no consult", false, "4", "P", "2", "00000100000011"},
    {"denied: DANFE and XML files, no e-mail", false, "5", "P", "1", "00000110110011"},
    {"not issued in homologation", false, "0", "H", "1", "11000100000011"},
};

// EstadoGridNFe is called on the class, without a module object, database or screen, so the table
// checks the rule alone. EXPECT lets the loop go on after a mismatch, and the trace names the row
// that failed.
TEST(EstadoGridNFe, EveryControlFollowsStatusEnvironmentAndEmissionForm) {
  for (const auto& l : kLinhas) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(Flags(TdmNFe::EstadoGridNFe(l.vazio, l.s, l.e, l.t)), l.esperado);
  }
}

// Two invoices with opposite rights are loaded, one not issued and one cancelled, so that moving
// between them has to change the controls. The second half destroys a screen and goes on using its
// data module.
TEST(EstadoGridNFe, TheOpenScreenFollowsTheCurrentRowAndAClosedOneIsLeftAlone) {
  TNFeBanco banco;
  TMensagensGravadas msgs;
  tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
  const QDate hoje = HojeDaMaquina();
  const TDBValue lancamento = Data(hoje.year(), hoje.month(), hoje.day());
  // Both invoices carry today's launch date. They are therefore listed when the screen opens, and
  // the later filter on future days leaves both out.
  banco.Alterar(
      "NF", "NF_ID", 1,
      {{"NF_EMITIDA", Txt("0")}, {"NF_AMBIENTE", Txt("P")}, {"NF_DATA_LANCAMENTO", lancamento}});
  banco.Inserir("NF", {{"NF_ID", Int(2)},
                       {"NF_FK_EMPRESA", Int(1)},
                       {"NF_EMITIDA", Txt("2")},
                       {"NF_AMBIENTE", Txt("P")},
                       {"NF_TIPO_EMISSAO", Txt("1")},
                       {"NF_DEST_ID", Int(1)},
                       {"NF_DATA_LANCAMENTO", lancamento}});
  // Held by pointer so that the test can destroy this screen at a chosen moment, after the global
  // module pointer has been changed.
  auto tela = std::make_unique<TfrmNFe>(*banco.dm);
  tela->show();
  // Gives Qt the chance to deliver the pending events of show() before the screen's state is
  // examined.
  QApplication::processEvents();
  ASSERT_NE(dmNFe, nullptr);
  TfrmNFe& f = *tela;
  // Reads the live controls in the same order as Flags, so its strings can be compared with those
  // of kLinhas. isEnabled() also turns false when a parent widget is disabled, which suits a
  // screen that is really shown.
  auto estado = [&f] {
    std::string r;
    for (bool b : {f.btnAlterar->isEnabled(), f.btnExcluir->isEnabled(), f.btnCancelar->isEnabled(),
                   f.Danfe1->isEnabled(), f.Etiqueta1->isEnabled(), f.btnImprimir->isEnabled(),
                   f.popConsultarNFe->isEnabled(), f.EnviarNFeemitidaFSDA1->isEnabled(),
                   f.SalvarDanfe1->isEnabled(), f.SalvarXML1->isEnabled(),
                   f.EnviarXMLporEMail1->isEnabled(), f.SalvarXMLCancelado1->isEnabled(),
                   f.ClonarNotaFiscal1->isEnabled(), f.CopiarConteudodaColuna1->isEnabled()})
      r += b ? '1' : '0';
    return r;
  };
  // ASSERT rather than EXPECT: if the row can't be selected, the flags would describe another row
  // and the comparison after it would mean nothing.
  ASSERT_TRUE(f.Seleciona(1));
  EXPECT_EQ(estado(), "11000100000011");
  ASSERT_TRUE(f.Seleciona(2));
  EXPECT_EQ(estado(), "00010110111111");
  // the wait panel gives the buttons back as the row allows, not all of them
  f.Setaguarde(true);
  EXPECT_FALSE(f.btnAlterar->isEnabled());
  f.Setaguarde(false);
  // Invoice 2 is still the current row. A panel that simply enabled everything on closing would
  // give fourteen ones here instead of the cancelled invoice's 00010110111111.
  EXPECT_EQ(estado(), "00010110111111");
  // a filter with no rows leaves nothing to act on
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  // The period from today plus 5 to today plus 6 holds neither invoice, whatever day the test runs
  // on.
  EXPECT_TRUE(operador::DigitaData(f.edtDe, hoje.addDays(5)));
  EXPECT_TRUE(operador::DigitaData(f.edtAte, hoje.addDays(6)));
  operador::Clica(f.btnAtualizar);
  EXPECT_TRUE(dmNFe->cdsGridNFe.IsEmpty());
  // The same fourteen zeros as the empty grid row of kLinhas, reached this time through the filter
  // and the handler.
  EXPECT_EQ(estado(), "00000000000000");
  // once the screen is gone the handler does nothing, whatever the data set does
  TdmNFe outro(*banco.dm);
  // The new screen has to attach itself to `outro`, so the global is redirected before `segunda`
  // is built. The inner block then ends the screen's life while the module lives on, which is the
  // situation under test.
  dmNFe = &outro;
  {
    TfrmNFe segunda(*banco.dm);
    EXPECT_TRUE(static_cast<bool>(outro.BotoesGridNFe));
  }
  // The handler belongs to the screen but is stored in the module, so it must be emptied when the
  // screen goes. Otherwise the reload and the direct call that follow would reach destroyed
  // widgets.
  EXPECT_FALSE(static_cast<bool>(outro.BotoesGridNFe));
  outro.CarregaGridNFe();
  outro.dsGridNFeDataChange();
  // `outro` is a local object, so the global must stop pointing at it before the test returns. The
  // first screen is then destroyed with the pointer already null, and must leave it so.
  dmNFe = nullptr;
  tela.reset();
  EXPECT_EQ(dmNFe, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Composition, item and summary screens
// ---------------------------------------------------------------------------------------------

// The widget's own state, whatever its tab or panel: "1" enabled (or shown), "0" not.
std::string Ligados(std::initializer_list<QWidget*> ws) {
  // WA_ForceDisabled is set only when the widget itself was disabled, not when a parent was.
  // isEnabled() would report "0" for each button on a disabled tab or panel and hide what the
  // handler decided.
  std::string r;
  for (QWidget* w : ws) r += w->testAttribute(Qt::WA_ForceDisabled) ? '0' : '1';
  return r;
}

// A row of one of the invoice's child tables that belongs to invoice 1 only when `na1`: the
// others point at an invoice that does not exist, so the screens never load them.
void Pertence(TNFeBanco& b, const char* tabela, const char* chave, const char* fk, bool na1) {
  // This moves the row whose key is 1 and creates nothing, so the table must already hold that
  // row. Passing false takes it away from invoice 1 again, which lets a loop of cases reuse one
  // row.
  b.Alterar(tabela, chave, 1, {{fk, Int(na1 ? 1 : 99)}});
}

// GoogleTest builds a new fixture object for each TEST_F, so the rows below are seeded again and
// no test relies on what another one changed.
class Telas : public ::testing::Test {
 protected:
  Telas() {
    CadastrosComposicao(b);
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
    // The child rows start out attached to 99. A test that says nothing about them sees empty
    // lists, and Pertence brings in just the ones a case needs.
    b.Inserir("NF_REFERENCIADA",
              {{"NFREF_ID", Int(1)},
               {"NFREF_FK_NF", Int(99)},
               {"NFREF_CHAVE_NFE", Txt("35261212345678000195550010000000011000000015")}});
    b.Inserir("NF_XML_AUTORIZACAO", {{"NFXMLAUTO", Int(1)},
                                     {"NFXMLAUTO_FK_NF", Int(99)},
                                     {"NFXMLAUTO_CNPJ", Txt("11222333000181")}});
    b.Inserir("NF_EXPORTACAO", {{"NFEXP_ID", Int(1)},
                                {"NFEXP_FK_NF", Int(99)},
                                {"NFEXP_FK_NFPROD", Int(1)},
                                {"NFEXP_NUMERO_DRAWBACK", Txt("20260001")}});
    b.Inserir("NF_IMPORTACAO", {{"NFIMP_ID", Int(1)},
                                {"NFIMP_FK_NF", Int(99)},
                                {"NFIMP_FK_NF_PROD", Int(1)},
                                {"NFIMP_NUMERO_ADICAO", Txt("1")},
                                {"NFIMP_SEQ_ITEM", Int(1)}});
    // A batch hangs from an item, not from the invoice, so the 99 here stands for an item number
    // and the tests relink it through NFPRODLOTE_FK_NF_PROD.
    b.Inserir("NF_PROD_LOTE", {{"NFPRODLOTE_ID", Int(1)},
                               {"NFPRODLOTE_FK_NF_PROD", Int(99)},
                               {"NFPRODLOTE_NUMERO_LOTE", Txt("L-01")},
                               {"NFPRODLOTE_QTDE", Num("1")}});
    // Rows inserted by hand use key 1. Starting the sequences at 100 keeps the keys drawn when a
    // screen adds a row from colliding with them.
    for (const char* g : {"GEN_NF_VENC", "GEN_NF_XML_AUTORIZADO", "GEN_NF_PROD_LOTE"})
      TSQLQuery::Exec(b.dm->FDConexao, std::string("alter sequence ") + g + " restart with 100",
                      {});
  }
  TNFeBanco b;
  TMensagensGravadas msgs;
};

std::string Estado(TfrmCadNFe& f) {
  // The item and reference lists give two flags each and the authorisation list one, for delete,
  // so "11001" reads as item on, reference off, authorisation on.
  return Ligados(
      {f.btnAlterar, f.btnExcluir, f.btnAlteraNFRef, f.btnExcluirNFRef, f.btnExcluiAutorizacao});
}

TEST_F(Telas, CompositionChangeAndDeleteNeedRowsInTheirList) {
  struct {
    const char* name;
    bool item, referencia, autorizacao;
    // item (change, delete), reference (change, delete), authorisation (delete)
    const char* esperado;
  } const casos[] = {
      {"nothing composed yet", false, false, false, "00000"},
      {"an item", true, false, false, "11000"},
      {"a referenced document", false, true, false, "00110"},
      {"an XML-download party", false, false, true, "00001"},
      {"all three lists", true, true, true, "11111"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // The links are changed before anything is loaded, and a new screen is built in each pass, so
    // no list or button state comes over from the case before.
    Pertence(b, "NF_PRODUTO", "NFPROD_ID", "NFPROD_FK_NF", c.item);
    Pertence(b, "NF_REFERENCIADA", "NFREF_ID", "NFREF_FK_NF", c.referencia);
    Pertence(b, "NF_XML_AUTORIZACAO", "NFXMLAUTO", "NFXMLAUTO_FK_NF", c.autorizacao);
    b.dmNFe->CarregaGridNFe();
    ASSERT_TRUE(b.dmNFe->cdsGridNFe.Locate("NF_ID", {Int(1)}));
    TfrmCadNFe f(*b.dm, *b.dmNFe);
    // Opening in mode "A" does not load the lists. They come in when btnOKClick saves the header
    // and takes the screen to its second stage, which is why Estagio2 is asserted before the
    // buttons are read.
    f.Prepara("A");
    f.btnOKClick();
    ASSERT_TRUE(f.Estagio2());
    EXPECT_EQ(Estado(f), c.esperado);
  }
  // a closed screen is left alone, whatever its lists do
  EXPECT_FALSE(static_cast<bool>(b.dmNFe->BotoesCadNFe));
  // Both loads change lists that the destroyed screens used to follow. With no handler installed
  // they must simply fill the data sets.
  b.dmNFe->CarregaProdutosNF("1");
  b.dmNFe->getNFAutorizacao("1");
}

TEST_F(Telas, CompositionButtonsFollowRowsAddedAndDeletedThroughTheScreen) {
  b.dmNFe->CarregaGridNFe();
  ASSERT_TRUE(b.dmNFe->cdsGridNFe.Locate("NF_ID", {Int(1)}));
  TfrmCadNFe f(*b.dm, *b.dmNFe);
  EXPECT_EQ(Estado(f), "00000");  // nothing loaded before the header is saved
  f.Prepara("A");
  f.btnOKClick();
  EXPECT_EQ(Estado(f), "11000");
  // The text is queued before the click because the screen asks for it while BitBtn2Click runs.
  // The same goes for the answers queued ahead of each deletion.
  msgs.Textos = {std::string("11222333000181")};
  f.BitBtn2Click();
  EXPECT_EQ(Estado(f), "11001");
  msgs.Respostas = {TMsgResposta::mrSim};
  f.btnExcluiAutorizacaoClick();
  EXPECT_EQ(Estado(f), "11000");
  msgs.Respostas = {TMsgResposta::mrSim};
  f.btnExcluirClick();
  // The flags only show that the list on screen is empty. The count confirms that the item has
  // also left the table.
  EXPECT_EQ(Coluna(b, "select count(*) from nf_produto where nfprod_fk_nf = 1").AsInteger(), 0);
  EXPECT_EQ(Estado(f), "00000");
  // The step for the item screen must be registered and started before btnIncluirClick, since that
  // call opens the screen and the step is what fills it in and confirms it. Completo() then proves
  // that the step really ran.
  TRoteiro r;
  r.Quando<TfrmProdutoNFe>("item", [](TfrmProdutoNFe& p) {
    Digita(p.edtProduto, "001");
    p.btnOKClick();
  });
  r.Inicia();
  f.btnIncluirClick();
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  EXPECT_EQ(Estado(f), "11000");
}

// The total (label, value) shown, then change and delete of export, addition and batch enabled.
std::string Estado(TfrmProdutoNFe& f) {
  // isHidden() reports an explicit hide, whereas isVisible() would be false for both widgets as
  // long as the window itself is not on screen.
  std::string r;
  for (QWidget* w :
       {static_cast<QWidget*>(f.lblTotalProduto), static_cast<QWidget*>(f.edtValorTotal)})
    r += w->isHidden() ? '0' : '1';
  return r + Ligados({f.btnAlterarDrawBack, f.btnExcluirDrawBack, f.btnAlterarImportacao,
                      f.btnExcluirImportacao, f.btnAlterarLote, f.btnExcluirLote});
}

TEST_F(Telas, ItemTotalAndChildButtonsFollowTheItemAndItsTabs) {
  struct {
    const char* name;
    const char* modo;
    const char* importExport;
    const char* tipoOperacao;
    const char* total;
    bool exportacao, adicao, lote;
    // export rows left in the data set by the item shown before
    bool exportacaoAnterior;
    // total shown (label, value), export (change, delete), addition (change, delete), batch
    // (change, delete)
    const char* esperado;
  } const casos[] = {
      {"a new item has no total yet", "I", "N", "S", "100", false, false, false, false, "00000000"},
      {"a stored item shows its total", "A", "N", "S", "100", false, false, false, false,
       "11000000"},
      {"a stored item of total 0 hides it", "A", "N", "S", "0", false, false, false, false,
       "00000000"},
      {"export tab with a detail", "A", "S", "S", "100", true, false, false, false, "11110000"},
      {"export tab without details", "A", "S", "S", "100", false, false, false, false, "11000000"},
      {"addition tab with an addition", "A", "S", "E", "100", false, true, false, false,
       "11001100"},
      {"an export detail never enables a hidden tab", "A", "N", "S", "100", true, false, false,
       true, "11000000"},
      {"batches whatever the tabs", "A", "N", "S", "100", false, false, true, false, "11000011"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // The import/export flag together with the operation type picks the tab: "S" with "S" gives
    // export, "S" with "E" gives additions, and "N" gives neither.
    b.Alterar(
        "OPERACAO_FISCAL", "OF_ID", 1,
        {{"OF_NF_IMPORT_EXPORT", Txt(c.importExport)}, {"OF_TIPO_OPERACAO", Txt(c.tipoOperacao)}});
    b.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_VALOR_TOTAL", Num(c.total)}});
    Pertence(b, "NF_EXPORTACAO", "NFEXP_ID", "NFEXP_FK_NF", c.exportacao);
    Pertence(b, "NF_IMPORTACAO", "NFIMP_ID", "NFIMP_FK_NF", c.adicao);
    b.Alterar("NF_PROD_LOTE", "NFPRODLOTE_ID", 1,
              {{"NFPRODLOTE_FK_NF_PROD", Int(c.lote ? 1 : 99)}});
    // Rows of the previous case would otherwise stay in these two data sets. `exportacaoAnterior`
    // then loads an export detail on purpose, to show that leftover rows do not light the buttons
    // of a hidden tab.
    for (TClientDataSet* s : {&b.dmNFe->cdsNFExportacao, &b.dmNFe->cdsNFImportacao}) s->Close();
    if (c.exportacaoAnterior) {
      ASSERT_TRUE(b.dmNFe->CarregaExportacao("1", "1"));
    }
    b.dmNFe->CarregaNF("1");
    b.dmNFe->CarregaProdutosNF("1");
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    f.Prepara(c.modo);
    EXPECT_EQ(Estado(f), c.esperado);
    f.FormClose();
  }
  EXPECT_FALSE(static_cast<bool>(b.dmNFe->BotoesProdutoNFe));
  EXPECT_FALSE(static_cast<bool>(b.dmNFe->AbasProdutoNFe));
  b.dmNFe->CarregaProdLote("1");
}

TEST_F(Telas, ItemButtonsFollowWhatTheOperatorDoesOnTheScreen) {
  b.dmNFe->CarregaNF("1");
  b.dmNFe->CarregaProdutosNF("1");
  {
    // The inner block destroys this screen before the next one is built, as both would install
    // their handlers in the same module.
    TfrmProdutoNFe f(*b.dm, *b.dmNFe);
    f.Prepara("I");
    EXPECT_EQ(Estado(f), "00000000");
    Digita(f.edtProduto, "001");  // 1 × 12.50
    EXPECT_EQ(Estado(f), "11000000");
    // The total becomes 0 × 12.50 = 0, so the label and the value disappear again even though a
    // product is chosen.
    Digita(f.edtQuantidade, "0");
    EXPECT_EQ(Estado(f), "00000000");
    f.FormClose();
  }
  // batches added and deleted through the grid's buttons
  b.Alterar("PRODUTOS", "PROD_ID", 1, {{"PROD_CONTROLA_LOTE", Txt("S")}});
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1, {{"OF_NF_IMPORT_EXPORT", Txt("S")}});
  Pertence(b, "NF_EXPORTACAO", "NFEXP_ID", "NFEXP_FK_NF", true);
  TfrmProdutoNFe f(*b.dm, *b.dmNFe);
  f.Prepara("A");
  EXPECT_EQ(Estado(f), "11110000");
  TRoteiro r;
  // The step captures `this` to queue the answer from inside the batch screen, just before the
  // click that asks for it.
  r.Quando<TfrmInfoLote>("lote", [this](TfrmInfoLote& d) {
    Digita(d.edtNumeroLote, "L-02");
    Digita(d.edtQuantidade, "5");
    Digita(d.edtDataFabricacao, "01112026");
    Digita(d.edtDataValidade, "01112027");
    msgs.Respostas = {TMsgResposta::mrSim};
    d.btnOKClick();
  });
  r.Inicia();
  f.btnIncluirLoteClick();
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  // The last two flags come on for the new batch while the export pair stays as it was, so each
  // list governs its own buttons.
  EXPECT_EQ(Estado(f), "11110011");
  msgs.Respostas = {TMsgResposta::mrSim};
  f.btnExcluirLoteClick();
  EXPECT_EQ(Estado(f), "11110000");
  msgs.Respostas = {TMsgResposta::mrSim};
  f.btnExcluirDrawBackClick();
  EXPECT_EQ(Estado(f), "11000000");
  // cancelling the item brings the deleted detail back, and its buttons with it
  f.FormClose();
  EXPECT_EQ(Estado(f), "11110000");
}

std::string Estado(TfrmResumoNFe& s) {
  return Ligados({s.btnAlterar, s.btnExcluir, s.btnAlterarPagamento, s.btnExcluirPagamento});
}

TEST_F(Telas, SummaryChangeAndDeleteNeedInstalmentsAndPayments) {
  // The instalment is inserted here and not in the fixture, so the next test begins without it.
  b.Inserir("NF_VENCIMENTO", {{"NFVENC_ID", Int(1)},
                              {"NFVENC_FK_NF", Int(99)},
                              {"NFVENC_NUMERO_PARC", Int(1)},
                              {"NFVENC_NUMERO_FATURA", Txt("001")},
                              {"NFVENC_VALOR_PARCELA", Num("100")}});
  b.dmNFe->CarregaNF("1");
  struct {
    const char* name;
    bool vencimento, pagamento;
    // instalment (change, delete), payment (change, delete)
    const char* esperado;
  } const casos[] = {
      {"neither", false, false, "0000"},
      {"an instalment", true, false, "1100"},
      {"a payment", false, true, "0011"},
      {"both", true, true, "1111"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    Pertence(b, "NF_VENCIMENTO", "NFVENC_ID", "NFVENC_FK_NF", c.vencimento);
    Pertence(b, "NF_PAGAMENTO", "NFPAG_ID", "NFPAG_FK_NF", c.pagamento);
    // CarregaNF ran once before the loop because only child rows change between cases. FormShow on
    // a new screen is what has to pick up the relinked instalment and payment.
    TfrmResumoNFe s(*b.dm, *b.dmNFe);
    s.FormShow();
    EXPECT_EQ(Estado(s), c.esperado);
  }
  EXPECT_FALSE(static_cast<bool>(b.dmNFe->BotoesResumoNFe));
  b.dmNFe->CarregaPagamentosNF("1");
}

TEST_F(Telas, SummaryButtonsFollowRowsAddedAndDeletedThroughTheScreen) {
  b.dmNFe->CarregaNF("1");
  TfrmResumoNFe s(*b.dm, *b.dmNFe);
  s.FormShow();
  EXPECT_EQ(Estado(s), "0011");
  msgs.Respostas = {TMsgResposta::mrSim};
  s.btnExcluirPagamentoClick();
  EXPECT_EQ(Estado(s), "0000");
  TRoteiro r;
  // The steps are chained in the order in which the screens open: payment first, then instalment.
  // Completo() is therefore checked only after both insert clicks.
  r.Quando<TfrmInfoPagamento>("pagamento", [](TfrmInfoPagamento& p) {
     Escolhe(p.edtFormaPagamento, "01");
     p.btnOKClick();
   }).Quando<TfrmVencimento>("vencimento", [](TfrmVencimento& v) { v.btnOKClick(); });
  r.Inicia();
  s.btnIncluirPagamentoClick();
  EXPECT_EQ(Estado(s), "0011");
  s.btnIncluirClick();
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  EXPECT_EQ(Estado(s), "1111");
  msgs.Respostas = {TMsgResposta::mrSim};
  s.btnExcluirClick();
  // The count has no invoice filter, so 0 means the whole table is empty and not merely that the
  // row was detached.
  EXPECT_EQ(Coluna(b, "select count(*) from nf_vencimento").AsInteger(), 0);
  EXPECT_EQ(Estado(s), "0011");
}

}  // namespace
