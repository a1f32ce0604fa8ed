/*
 * Drives the imported-invoice screen with mouse and keyboard against a test database, and checks
 * the grid, the buttons, the messages and the stored rows. The fixture inserts invoices, opens the
 * screen and offers helpers that click rows and marks or read the grid's dataset. Messages are
 * recorded in msgs, where a test also queues the answers to questions. Dialogs are reached through
 * the screen's hooks or, in the last test, through the real modal run with the help of a timer.
 * Rows inserted after the screen is open need "Atualizar" before they can be clicked.
 */
#include "app/nfe/ugerarqnfe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/uimportandonfe.h"
#include "app/nfe/utransmitirnfe.h"
#include "platform/DateTime.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

namespace op = operador;

std::string Fixture(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/app/nfe/testdata/" + nome;
}

class GerArqNFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Numbering of imported notes is off ('N'), so an import keeps the number and key of its file;
    // the import tests count on this when they look for "123".
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_certificado_digital = '01', "
                    "config_num_nf_import = 'N' where config_fk_empresa = 1",
                    {});
    hoje = TDateTime::Today();
  }
  // One imported invoice of company 1 entered today.
  void Nota(int64_t id, const std::string& numero, const std::string& situacao,
            const std::string& ambiente = "P", const std::string& natureza = "VENDA",
            const std::string& chave = "", int diasAtras = 0) {
    // The entry date is counted back from hoje, so with diasAtras 0 the invoice falls inside the
    // screen's default period whatever day the tests run on.
    banco.Inserir("IMPORT_NF",
                  {{"IMPNF_ID", Int(id)},
                   {"IMPNF_FK_EMPRESA", Int(1)},
                   {"IMPNF_NUMERO", Txt(numero)},
                   {"IMPNF_SERIE", Txt("1")},
                   {"IMPNF_CHAVE_NFE", Txt(chave)},
                   {"IMPNF_SITUACAO", Txt(situacao)},
                   {"IMPNF_AMBIENTE", Txt(ambiente)},
                   {"IMPNF_TIPO_EMISSAO", Txt("1")},
                   {"IMPNF_FINALIDADE_NFE", Txt("1")},
                   {"IMPNF_NATUREZA_OPERACAO", Txt(natureza)},
                   {"IMPNF_VALOR_TOTAL_NF", Num("10.00")},
                   {"IMPNF_DATA_LANCAMENTO", TDBValue::Date(hoje.AddDays(-diasAtras))}});
  }
  TfrmGerArqNFe& Abre() {
    form = std::make_unique<TfrmGerArqNFe>(*banco.dm);
    EXPECT_TRUE(op::ExibeAtiva(form.get()));
    return *form;
  }
  // Reads the values by index, in list order, so the current row, which some tests check, does not
  // move.
  std::vector<int64_t> Ids() {
    std::vector<int64_t> r;
    TClientDataSet& c = banco.dm->cdsGridImpNF;
    for (int i = 0; i < c.RecordCount(); ++i)
      r.push_back(c.ValueAt(i, c.FieldByName("IMPNF_ID").Index()).AsInteger());
    return r;
  }
  bool Marcada(int64_t id) {
    TClientDataSet& c = banco.dm->cdsGridImpNF;
    for (int i = 0; i < c.RecordCount(); ++i)
      if (c.ValueAt(i, c.FieldByName("IMPNF_ID").Index()).AsInteger() == id) {
        const TDBValue v = c.ValueAt(i, c.FieldByName("SELECIONE").Index());
        return !v.IsNull() && v.AsBoolean();
      }
    return false;
  }
  void VaiPara(int64_t id) { ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(id)})); }
  // A click on the invoice's row, in the column `titulo` (the first one when empty).
  void ClicaLinha(TfrmGerArqNFe& f, int64_t id, const QString& titulo = QString()) {
    // The ASSERT inside VaiPara returns from VaiPara alone; this wrapper ends the click as well,
    // so a missing invoice cannot lead to a click on another row.
    ASSERT_NO_FATAL_FAILURE(VaiPara(id));
    const int linha = banco.dm->cdsGridImpNF.RecNo() - 1;
    QTableView* g = f.gridPrincipal;
    int coluna = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
      if (!titulo.isEmpty() && g->model()->headerData(c, Qt::Horizontal).toString() == titulo)
        coluna = c;
    const QModelIndex i = g->model()->index(linha, coluna);
    // A cell out of view has no place inside the viewport, so the scroll comes first, or the click
    // would miss it.
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
  }
  // Ticks (or unticks) the invoice's mark with a click in its "Selecione" cell.
  void ClicaMarca(TfrmGerArqNFe& f, int64_t id) { ClicaLinha(f, id, "Selecione"); }
  // Counts in the database itself, so a delete is proved on the stored rows and not on the grid's
  // copy.
  int64_t Conta(const std::string& sql) {
    TSQLQuery q(banco.dm->FDConexao);
    q.SetSQL(sql);
    q.Open();
    return q.Rows().at(0).at(0).AsInteger();
  }

  // Members are destroyed in reverse order, so form goes before banco, whose data module it refers
  // to; with form declared above banco the screen would outlive its data.
  TNFeBanco banco;
  TMensagensGravadas msgs;
  TDateTime hoje;
  std::unique_ptr<TfrmGerArqNFe> form;
};

TEST_F(GerArqNFeTest, FiltersByStatusPeriodAndSearch) {
  Nota(1, "10", "0", "P", "VENDA DE MERCADORIA", "35200112345678000195550010000000011876543215");
  Nota(2, "11", "1", "P", "DEVOLUCAO", "35261211222333000181550010000001231000001238");
  Nota(3, "110", "2");
  Nota(4, "12", "0", "P", "VENDA", "", 10);  // outside the default period
  Nota(5, "13", "6");
  auto& f = Abre();
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3, 5}));
  // The cases share one screen and run in order: the status, field and text left by one are where
  // the next begins. For "11" the numbers are 10, 11, 110, 12 and 13, so invoices 2 and 3 match;
  // with the cancelled status kept, 3 is left. The key of invoice 2 holds "1231000" near its end,
  // so "contains" finds it and "starts with" does not.
  struct {
    const char* nome;
    int situacao;
    const char* campo;
    const char* texto;
    bool contem;
    std::vector<int64_t> ids;
  } casos[] = {
      {"status not issued", 1, "Nenhum", "", false, {1}},
      {"status cancelled", 3, "Nenhum", "", false, {3}},
      {"status denied", 5, "Nenhum", "", false, {5}},
      {"number starts with, no period", 0, "Número NF", "11", false, {2, 3}},
      {"number keeps the status filter", 3, "Número NF", "11", false, {3}},
      {"id applies no period", 0, "ID", "4", false, {4}},
      {"nature starts with, in period", 0, "Natureza Operação", "VENDA", false, {1, 3, 5}},
      {"key contains", 0, "Chave NF-e", "1231000", true, {2}},
      {"key starts with misses the middle", 0, "Chave NF-e", "1231000", false, {}},
      {"wildcards are plain text", 0, "Chave NF-e", "%", true, {}},
      {"quote in the text", 0, "Natureza Operação", "x' or '1'='1", true, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // the status chosen with the mouse (a search by number or id locks the filters: the field
    // goes back to "Nenhum" first), then the field, the text typed, the mode clicked when the
    // field offers it, and "Pesquisar" (or "Atualizar" where there is none)
    if (f.cbSituacao->currentIndex() != c.situacao) {
      if (!f.gbFiltro->isEnabled()) ASSERT_TRUE(op::EscolheComMouse(f.cbPesquisa, "Nenhum"));
      ASSERT_TRUE(op::EscolheComMouse(f.cbSituacao, f.cbSituacao->itemText(c.situacao)));
    }
    if (f.cbPesquisa->currentText() != c.campo)
      ASSERT_TRUE(op::EscolheComMouse(f.cbPesquisa, c.campo));
    // The widgets on show depend on the field, e.g. rbContem is hidden for "Número NF", so each is
    // touched just when it is visible.
    if (f.edtPesquisa->isVisible()) op::Digita(f.edtPesquisa, c.texto, false);
    QRadioButton* modo = c.contem ? f.rbContem : f.rbComecaCom;
    if (modo->isVisible()) op::Clica(modo);
    op::Clica(f.btnPesquisa->isVisible() ? f.btnPesquisa : f.btnAtualizar);
    EXPECT_EQ(Ids(), c.ids);
  }
  ASSERT_TRUE(op::EscolheComMouse(f.cbPesquisa, "Número NF"));
  EXPECT_FALSE(f.gbFiltro->isEnabled());
  EXPECT_TRUE(f.btnPesquisa->isVisibleTo(&f));
  EXPECT_FALSE(f.rbContem->isVisibleTo(&f));
  ASSERT_TRUE(op::EscolheComMouse(f.cbPesquisa, "Chave NF-e"));
  EXPECT_TRUE(f.gbFiltro->isEnabled());
  EXPECT_TRUE(f.rbContem->isVisibleTo(&f));
}

TEST_F(GerArqNFeTest, SelectAllInvertsMarksOfNotIssuedRowsOnlyAndMarksAreNeverStored) {
  Nota(1, "1", "0");
  Nota(2, "2", "1");
  Nota(3, "3", "0");
  auto& f = Abre();
  ClicaMarca(f, 3);
  ClicaMarca(f, 2);  // issued: no mark
  EXPECT_TRUE(Marcada(3));
  EXPECT_FALSE(Marcada(2));
  // 3 is marked and 1 is not, so the inversion marks 1 and clears 3; 2 is issued and stays out of
  // it.
  f.cbkSelecionaTodos->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.cbkSelecionaTodos, Qt::Key_Space);
  EXPECT_TRUE(Marcada(1));
  EXPECT_FALSE(Marcada(2));
  EXPECT_FALSE(Marcada(3));
  EXPECT_EQ(banco.dm->cdsGridImpNF.FieldByName("IMPNF_ID").AsInteger(), 2);  // back where it was
  EXPECT_EQ(banco.dm->cdsGridImpNF.ChangeCount(), 0);

  // transmission takes the marked rows into the working set
  int transmissoes = 0;
  std::vector<int64_t> lote;
  // The hook stands in for the modal dialog, which would block the test, and notes the batch the
  // form was given.
  f.OnTransmitir = [&](TfrmTransmitirNFe& t) {
    ++transmissoes;
    lote = t.IdsNF();
  };
  op::Clica(f.btnEmitir);
  EXPECT_EQ(transmissoes, 1);
  EXPECT_EQ(lote, std::vector<int64_t>{1});
  TClientDataSet& imp = banco.dm->cdsImpNF;
  ASSERT_EQ(imp.RecordCount(), 1);
  EXPECT_EQ(imp.FieldByName("IMPNF_ID").AsInteger(), 1);
  EXPECT_EQ(imp.FieldByName("STATUS").AsString(), "NÃO EMITIDA");

  op::Clica(f.btnAtualizar);  // a new list starts without marks
  msgs.Exibidas.clear();
  op::Clica(f.btnEmitir);
  ASSERT_EQ(msgs.Exibidas.size(), 1u) << "no marked row";
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Selecione ao menos um NF-e para transmitir.");
  EXPECT_EQ(transmissoes, 1);
}

TEST_F(GerArqNFeTest, DeleteFollowsStatusAndEnvironment) {
  Nota(1, "1", "0");
  Nota(2, "2", "1");       // authorised in production
  Nota(3, "3", "2");       // cancelled in production
  Nota(4, "4", "1", "H");  // homologation: any status
  banco.Inserir("IMPORT_NF_REF", {{"IMPNFREF_ID", Int(1)}, {"IMPNFREF_FK_IMPORTNF", Int(1)}});
  auto& f = Abre();
  struct {
    int64_t id;
    bool permitido;
  } casos[] = {{2, false}, {3, false}, {1, true}, {4, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    ClicaLinha(f, c.id);
    EXPECT_EQ(f.btnExcluir->isEnabled(), c.permitido);
    msgs.Exibidas.clear();
    // A Yes is queued for each case. Where no question comes up it is cleared further down, so
    // that it cannot answer the question of the next case.
    msgs.Respostas.push_back(TMsgResposta::mrSim);
    op::Clica(f.btnExcluir);
    if (c.permitido) {
      ASSERT_FALSE(msgs.Exibidas.empty());
      EXPECT_EQ(msgs.Exibidas.back().Texto, "Registro excluído com sucesso!");
    } else {
      EXPECT_TRUE(msgs.Exibidas.empty()) << "a disabled button does nothing";
      // the guard behind the disabled button, for any other way in
      try {
        // Calling the handler directly passes by the disabled button; it must refuse on its own by
        // throwing, and the count below shows the row still stored.
        f.btnExcluirClick();
        ADD_FAILURE() << "deleted";
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Esta NF-e não pode ser excluída: somente NF-e não emitida ou transmitida em "
                  "homologação.");
      }
      msgs.Respostas.clear();
    }
    EXPECT_EQ(Conta("select count(*) from import_nf where impnf_id = " + std::to_string(c.id)),
              c.permitido ? 0 : 1);
  }
  // The one reference belonged to invoice 1, so it must go along with it.
  EXPECT_EQ(Conta("select count(*) from import_nf_ref"), 0);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{2, 3}));

  // answering No keeps the row
  Nota(5, "5", "0");
  op::Clica(f.btnAtualizar);
  ClicaLinha(f, 5);
  // No answer is queued this time, so the question does not get a Yes.
  op::Clica(f.btnExcluir);
  EXPECT_EQ(Conta("select count(*) from import_nf where impnf_id = 5"), 1);
}

TEST_F(GerArqNFeTest, ButtonsFollowTheCurrentRow) {
  auto& f = Abre();
  // With an empty list there is no row to delete, while transmitting works on marks and importing
  // needs no row.
  EXPECT_FALSE(f.btnExcluir->isEnabled());
  EXPECT_TRUE(f.btnEmitir->isEnabled());
  EXPECT_TRUE(f.btnImportar->isEnabled());
  Nota(1, "1", "0");
  Nota(2, "2", "2");
  op::Clica(f.btnAtualizar);
  ClicaLinha(f, 1);
  EXPECT_TRUE(f.ReferenciarNotas1->isEnabled());
  EXPECT_FALSE(f.btnCancelar->isEnabled());
  ClicaLinha(f, 2);
  EXPECT_TRUE(f.SalvarXMLCancelado1->isEnabled());
  EXPECT_TRUE(f.btnImprimirDanfe->isEnabled());
  EXPECT_FALSE(f.ReferenciarNotas1->isEnabled());
}

TEST_F(GerArqNFeTest, ImportOpensTheDialogAndRefreshesTheList) {
  // The import refuses notes whose issuer is not the active company, so company 1 takes the CNPJ
  // found in the fixture file.
  banco.Alterar("EMPRESA", "EMP_ID", 1, {{"EMP_CNPJ", Txt("11222333000181")}});  // the file's
  auto& f = Abre();
  EXPECT_TRUE(Ids().empty());
  f.OnImportar = [](TfrmImportandoNFe& d) {
    d.Arquivos = {Fixture("importar_nfe.xml")};  // the chooser has a test of its own
    op::Clica(d.btnImportar);
  };
  op::Clica(f.btnImportar);
  ASSERT_EQ(Ids().size(), 1u);
  EXPECT_EQ(banco.dm->cdsGridImpNF.FieldByName("IMPNF_NUMERO").AsString(), "123");
  EXPECT_EQ(banco.dm->cdsGridImpNF.FieldByName("FINALIDADE").AsString(), "NF-E NORMAL");
}

// The import through the screen's own modal dialog, as the operator does: the new invoice is in
// the grid as soon as it is stored (the dialog still open) and after it closes, without
// "Atualizar".
TEST_F(GerArqNFeTest, ANewImportShowsInTheGridWhenTheDialogCloses) {
  banco.Alterar("EMPRESA", "EMP_ID", 1, {{"EMP_CNPJ", Txt("11222333000181")}});
  auto& f = Abre();
  ASSERT_EQ(f.gridPrincipal->model()->rowCount(), 0);
  bool visto = false;
  int linhasComODialogo = -1, escolhida = -1;
  // The click on btnImportar does not return while the modal dialog is open, so this runs from a
  // timer inside the dialog's own event loop and looks again every 20 ms until the dialog is the
  // active modal window. The locals captured by reference are still alive then, as the test is
  // waiting in that click.
  std::function<void()> responde = [&] {
    auto* d = dynamic_cast<TfrmImportandoNFe*>(QApplication::activeModalWidget());
    if (!d) {
      QTimer::singleShot(20, responde);
      return;
    }
    visto = true;
    d->Arquivos = {Fixture("importar_nfe.xml")};
    op::Clica(d->btnImportar);
    // behind the dialog still open, the new row is there and chosen
    linhasComODialogo = f.gridPrincipal->model()->rowCount();
    escolhida = f.gridPrincipal->currentIndex().row();
    // Ends the modal run, which lets the click that opened it return; without it the test would
    // hang.
    op::Clica(d->btnFechar);
  };
  QTimer::singleShot(0, responde);
  op::Clica(f.btnImportar);
  ASSERT_TRUE(visto);
  EXPECT_EQ(linhasComODialogo, 1);
  EXPECT_EQ(escolhida, 0);
  QAbstractItemModel* m = f.gridPrincipal->model();
  ASSERT_EQ(m->rowCount(), 1);
  bool achou = false;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->index(0, c).data().toString() == "123") achou = true;
  EXPECT_TRUE(achou);
  EXPECT_TRUE(f.gridPrincipal->viewport()->isVisible());
}

}  // namespace
