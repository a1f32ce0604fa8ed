/*
 * Drives the product register through simulated clicks and typing, then reads the tables with SQL
 * to see what was really stored. Most tests follow one path: press Novo or Alterar, fill controls
 * found by name, press Gravar or Cancelar, then compare the message shown, the in-memory datasets
 * and the database rows. Forms built in a test share the data module `dm_` and the message log
 * `msgs_`, so datasets and messages outlive a form. Two tests leave the form out and exercise the
 * unique index and its upgrade script directly.
 */
#include "app/core/ucadprodutos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <tuple>

#include "app/core/testsupport/RegistroTeste.h"
#include "platform/data/TSQLScript.h"

namespace {

// The tests work as company 5. Rows for company 6 are there to show that codes and counts stay
// separate between companies.
class ProdutosTest : public TBaseRegistroTeste {
 protected:
  void Cadastros() override {
    // NCM 3004 allows the medicine page and 2202 does not. RJ gets a rate of 2 so that a copied
    // state rate can be told from the 0 of the other states. Product 900 uses P-001 under company
    // 6, so it must not block or be counted for company 5. Restarting the sequence at 100 leaves
    // the lower ids free for rows that tests insert by hand.
    for (const char* sql :
         {"insert into ncm (ncm_id, ncm_codigo, ncm_nome, ncm_status) values (1, '3004.90.99', "
          "'Medicamentos', 'A')",
          "insert into ncm (ncm_id, ncm_codigo, ncm_nome, ncm_status) values (2, '2202.10.00', "
          "'Refrigerantes', 'A')",
          "insert into ncm (ncm_id, ncm_codigo, ncm_nome, ncm_status) values (3, '3003.10.00', "
          "'Inativo', 'I')",
          "update uf set uf_percent_fcp = 2 where uf_sigla = 'RJ'",
          "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
          "prod_situacao, prod_tipo_produto) values (900, 6, 'P-001', 'Outra empresa', 'A', 'O')",
          "alter sequence gen_produto restart with 100"})
      Exec(sql);
  }
  // Selects a combo item by the start of its text, because the items show a code followed by a
  // name. An ASSERT here leaves this helper but not the calling test, so a failed choice is
  // reported and the test goes on with the old selection.
  static void Escolhe(QWidget* w, const std::string& inicio) {
    auto* c = static_cast<QComboBox*>(w);
    int i = -1;
    // There is no break, so the last matching item wins; a prefix has to be specific enough to
    // match one entry. With no match `i` stays -1 and the next check stops the helper.
    for (int k = 0; k < c->count(); ++k)
      if (c->itemText(k).startsWith(QString::fromStdString(inicio))) i = k;
    ASSERT_GE(i, 0) << inicio;
    ASSERT_TRUE(operador::EscolheComMouse(c, c->itemText(i))) << inicio;
    // The mouse helper is given a text, not a position, so the index is read back to prove that
    // the intended entry became current.
    ASSERT_EQ(c->currentIndex(), i) << inicio;
  }
  // A product with every required field, as the operator types it.
  void Preenche(TfrmCadProdutos& f, const std::string& codigo, const std::string& ncm = "2202") {
    // The description is built from the code: P-001 gives "Produto P-001". A later test relies on
    // this to recognise a row whose code was corrected afterwards. The product type is not
    // touched, so the default set by Novo applies.
    Digita(f.Controle("edtCodProduto"), codigo);
    Digita(f.Controle("edtDescricaoProduto"), "Produto " + codigo);
    Escolhe(f.Controle("edtNCM"), ncm);
    Escolhe(f.Controle("edtOrigemMercadoria"), "0 -");
    Escolhe(f.Controle("edtUnidade"), "UN");
  }
  // Limited to company 5, so the seeded product 900 does not count and a test that inserts nothing
  // starts from 0.
  int Produtos() {
    return std::stoi(Valor("select count(*) from produtos where prod_fk_empresa = 5"));
  }
  // Counts the rows of all products, so a leftover FCP row is noticed even if its product is gone.
  int LinhasFCP() { return std::stoi(Valor("select count(*) from produtos_uf_fcp")); }
};

TEST_F(ProdutosTest, NovoWritesNothingUntilSaved) {
  struct Row {
    const char* name;
    // The way this row abandons the edit. The third entry does nothing, which leaves the clean-up
    // to the form's destructor.
    std::function<void(TfrmCadProdutos&)> fim;
  } rows[] = {{"cancel", [](TfrmCadProdutos& f) { operador::Clica(f.btnCancelar); }},
              {"form closed", [](TfrmCadProdutos& f) { operador::Clica(f.btnFechar); }},
              {"form destroyed while editing", [](TfrmCadProdutos&) {}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    {
      // The form lives in an inner block so that it is destroyed before the counts after the block
      // are read. Without that, the third row would check the tables while the edit was still
      // open.
      TfrmCadProdutos f(dm_);
      f.show();
      operador::Clica(f.btnNovo);
      ASSERT_EQ(dm_.cdsProduto.State(), TDataSetState::dsInsert);
      // the FCP page shows the states the procedure makes, before anything is stored
      EXPECT_EQ(dm_.cdsProdFCP.RecordCount(), 27);
      // All required fields are filled in, so the zero counts that follow come from Gravar not
      // being pressed and not from a refused, incomplete product.
      Preenche(f, "X-1");
      EXPECT_EQ(Produtos(), 0);
      EXPECT_EQ(LinhasFCP(), 0);
      r.fim(f);
    }
    EXPECT_EQ(Produtos(), 0);
    EXPECT_EQ(LinhasFCP(), 0);
  }
  // Novo then Gravar without a code: the message, and the row is still there to complete
  TfrmCadProdutos f(dm_);
  f.show();
  operador::Clica(f.btnNovo);
  EXPECT_EQ(Clica(f.btnGravar), "Informe o Código do Produto antes de gravar.");
  // Still dsInsert: a missing field is reported while the new row is open, so the operator goes on
  // with the same row instead of starting again.
  EXPECT_EQ(dm_.cdsProduto.State(), TDataSetState::dsInsert);
  EXPECT_EQ(Produtos(), 0);
}

TEST_F(ProdutosTest, RequiredFieldsInOrder) {
  TfrmCadProdutos f(dm_);
  f.show();
  operador::Clica(f.btnNovo);
  // The rows build on each other and cannot be reordered. Each step fills the field that the
  // previous message asked for, so the next click must report the next gap: code, description,
  // NCM, origin, unit, then no message.
  struct Row {
    const char* name;
    std::function<void()> passo;
    std::string mensagem;
  } rows[] = {{"no code", [] {}, "Informe o Código do Produto antes de gravar."},
              {"no description", [&] { Digita(f.Controle("edtCodProduto"), "A1"); },
               "Informe a Descrição do Produto antes de gravar."},
              {"no NCM", [&] { Digita(f.Controle("edtDescricaoProduto"), "Água"); },
               "Informe o NCM do Produto antes de gravar."},
              {"no origin", [&] { Escolhe(f.Controle("edtNCM"), "2202"); },
               "Informe o Código CST - Origem da Mercadoria antes de gravar."},
              {"no unit", [&] { Escolhe(f.Controle("edtOrigemMercadoria"), "0 -"); },
               "Informe a Unidade do Produto antes de gravar."},
              {"complete", [&] { Escolhe(f.Controle("edtUnidade"), "UN"); }, ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    r.passo();
    EXPECT_EQ(Clica(f.btnGravar), r.mensagem);
  }
  // Six clicks on Gravar leave one product: the five refused ones stored nothing.
  EXPECT_EQ(Produtos(), 1);
}

TEST_F(ProdutosTest, TaxDefaultsAndPerStateFCPStoredTogether) {
  TfrmCadProdutos f(dm_);
  f.show();
  operador::Clica(f.btnNovo);
  Preenche(f, "REF-350");
  Escolhe(f.Controle("edtCSTIPI"), "50");
  Digita(f.Controle("edtAliquotaIPI"), "5.5");
  Escolhe(f.Controle("edtCSTPis"), "01");
  Digita(f.Controle("edtAliquotaPIS"), "1.65");
  Escolhe(f.Controle("edtCSTCofins"), "01");
  Digita(f.Controle("edtAliquotaCOFINS"), "7.6");
  Digita(f.Controle("edtValorUnitario"), "3.12345");
  // the FCP grid: RJ starts with the state's rate and is changed to 3.5
  TClientDataSet& fcp = dm_.cdsProdFCP;
  // Locate also makes RJ the current record. The RecNo() calls below depend on that to find the
  // grid row.
  ASSERT_TRUE(fcp.Locate("UF_SIGLA", {TDBValue::Text("RJ")}));
  EXPECT_EQ(fcp.FieldByName("PRODFCP_ALIQUOTA").AsDecimal(), TDecimal::FromString("2"));
  auto* m = f.gridFCP->model();
  int col = -1, colUF = -1;
  // Columns are found by caption, so the test does not depend on their order; -1 means that the
  // caption is missing.
  for (int c = 0; c < m->columnCount(); ++c) {
    if (m->headerData(c, Qt::Horizontal).toString() == "Alíquota %") col = c;
    if (m->headerData(c, Qt::Horizontal).toString() == "UF") colUF = c;
  }
  ASSERT_GE(col, 0);
  ASSERT_GE(colUF, 0);
  EXPECT_EQ(m->columnCount(), 2);
  EXPECT_FALSE(m->flags(m->index(fcp.RecNo() - 1, colUF)) & Qt::ItemIsEditable) << "read-only";
  // RecNo() counts from 1 and model rows from 0, hence the minus one. The value goes in through
  // the model, the same way an edited cell would reach the dataset.
  ASSERT_TRUE(m->setData(m->index(fcp.RecNo() - 1, col), "3.5"));
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_TRUE(f.tsLista->isVisible());

  const std::string id = Valor("select prod_id from produtos where prod_codigo = 'REF-350'");
  // Situation, type, interstate ICMS rate and maximum medicine price were not typed, so their rows
  // check the defaults. The others check typed or chosen values; NCM 2202, for example, is stored
  // as its id, 2.
  struct Row {
    const char* coluna;
    const char* esperado;
  } rows[] = {{"prod_fk_empresa", "5"},
              {"prod_situacao", "A"},
              {"prod_tipo_produto", "O"},
              {"prod_aliq_inter_icms", "0"},
              {"prod_vr_max_med", "0"},
              {"prod_fk_cst_ipi", "50"},
              {"prod_aliq_ipi", "5.5"},
              {"prod_fk_cst_pis", "01"},
              {"prod_aliq_pis", "1.65"},
              {"prod_aliq_cofins", "7.6"},
              {"prod_valor_unitario", "3.12345"},
              {"prod_fk_origem_mercadoria", "0"},
              {"prod_fk_ncm", "2"},
              {"prod_fk_unidade", "1"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.coluna);
    EXPECT_EQ(Valor(std::string("select ") + r.coluna + " from produtos where prod_id = " + id),
              r.esperado);
  }
  EXPECT_EQ(dm_.getAliqProdFCP(std::stoll(id), "RJ"), TDecimal::FromString("3.5"));
  // SP has no rate in the seed data, so its 0 shows that RJ's 3.5 was written to one state and not
  // to the whole set.
  EXPECT_EQ(dm_.getAliqProdFCP(std::stoll(id), "SP"), TDecimal::FromString("0"));
  EXPECT_EQ(Valor("select count(*) from produtos_uf_fcp where prodfcp_fk_produto = " + id), "27");

  // Alterar: a changed rate is written on Gravar, Cancelar drops it
  operador::Clica(f.rbTodos);
  // The list has to be loaded with all products first; otherwise Locate might have no row to find
  // for Alterar.
  operador::Clica(f.btnAtualizar);
  ASSERT_TRUE(dm_.cdsProduto.Locate("PROD_ID", {TDBValue::Integer(std::stoll(id))}));
  operador::Clica(f.btnAlterar);
  ASSERT_EQ(dm_.cdsProduto.State(), TDataSetState::dsEdit);
  ASSERT_TRUE(fcp.Locate("UF_SIGLA", {TDBValue::Text("SP")}));
  ASSERT_TRUE(f.gridFCP->model()->setData(f.gridFCP->model()->index(fcp.RecNo() - 1, col), "1"));
  operador::Clica(f.btnCancelar);
  // The rate is read through the data module and not from the grid's dataset, so it shows that the
  // cancelled 1 was not stored.
  EXPECT_EQ(dm_.getAliqProdFCP(std::stoll(id), "SP"), TDecimal::FromString("0"));
  ASSERT_TRUE(dm_.cdsProduto.Locate("PROD_ID", {TDBValue::Integer(std::stoll(id))}));
  operador::Clica(f.btnAlterar);
  ASSERT_EQ(dm_.cdsProduto.State(), TDataSetState::dsEdit);
  // Alterar is a new edit, so SP is located again before RecNo() is used; a row number kept from
  // the cancelled edit might point to another state.
  ASSERT_TRUE(fcp.Locate("UF_SIGLA", {TDBValue::Text("SP")}));
  ASSERT_TRUE(f.gridFCP->model()->setData(f.gridFCP->model()->index(fcp.RecNo() - 1, col), "1"));
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_EQ(dm_.getAliqProdFCP(std::stoll(id), "SP"), TDecimal::FromString("1"));
  // Changing SP must leave the other states alone: RJ keeps the 3.5 of the first save and does not
  // fall back to the state's 2.
  EXPECT_EQ(dm_.getAliqProdFCP(std::stoll(id), "RJ"), TDecimal::FromString("3.5"));
}

TEST_F(ProdutosTest, DuplicateCodesRefusedOnExitOnSaveAndByTheDatabase) {
  TSQLQuery::Exec(dm_.FDConexao,
                  "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
                  "prod_situacao) values (50, 5, 'P-001', 'Existente', 'A')",
                  {});
  const std::string msg = "Já existe um produto cadastro com o código informado.";
  TfrmCadProdutos f(dm_);
  f.show();
  operador::Clica(f.btnNovo);
  Preenche(f, "P-001");
  auto* codigo = static_cast<QLineEdit*>(f.Controle("edtCodProduto"));
  // Filling the form may already have shown the duplicate message when the code lost focus.
  // Remembering the count here makes the check look at messages raised from this point on.
  size_t antes = msgs_.Exibidas.size();
  codigo->setFocus(Qt::MouseFocusReason);  // back into the code, then out with Tab
  operador::Tecla(Qt::Key_Tab, codigo);
  EXPECT_EQ(Ultima(antes), msg) << "leaving the field";
  EXPECT_EQ(Clica(f.btnGravar), msg) << "saving anyway";
  // The one product is row 50, inserted by SQL above; neither attempt added another.
  EXPECT_EQ(Produtos(), 1);

  // a code of another company is accepted
  Digita(codigo, "P-002");
  antes = msgs_.Exibidas.size();
  codigo->setFocus(Qt::MouseFocusReason);  // back into the code, then out with Tab
  operador::Tecla(Qt::Key_Tab, codigo);
  EXPECT_EQ(Ultima(antes), "");
  // another station stores the same code between the check and the save: the database refuses
  // it, the message is the same, and the row stays to be corrected
  TSQLQuery::Exec(dm_.FDConexao,
                  "insert into produtos (prod_id, prod_fk_empresa, prod_codigo) values (51, 5, "
                  "'P-002')",
                  {});
  EXPECT_EQ(Clica(f.btnGravar), msg) << "the check before saving";
  // the database alone: the data module's check looks at another company for a moment
  dm_.idEmpresa = "7";
  EXPECT_EQ(Clica(f.btnGravar), msg) << "the constraint";
  dm_.idEmpresa = "5";
  // The state is dsEdit and no longer dsInsert because the row had been posted in memory before
  // the database refused it. UpdateStatus must still be usInserted, or the next Gravar would try
  // to update a product that does not exist.
  EXPECT_EQ(dm_.cdsProduto.State(), TDataSetState::dsEdit) << "still being edited";
  EXPECT_EQ(dm_.cdsProduto.UpdateStatus(), TUpdateStatus::usInserted);
  EXPECT_EQ(Valor("select count(*) from produtos_uf_fcp"), "0") << "the FCP rows went back too";
  Digita(codigo, "P-003");
  EXPECT_EQ(Clica(f.btnGravar), "");
  // Only the code was typed again. The old description proves that the same row was saved after
  // the correction, not a fresh one.
  EXPECT_EQ(Valor("select prod_descricao from produtos where prod_codigo = 'P-003'"),
            "Produto P-001");
  // Exactly one set of 27: the refused save left no rows behind and the retry did not double them.
  EXPECT_EQ(Valor("select count(*) from produtos_uf_fcp"), "27");
}

TEST_F(ProdutosTest, DatabaseConstraintKeepsOneCodePerCompany) {
  TSQLQuery::Exec(dm_.FDConexao,
                  "insert into produtos (prod_id, prod_fk_empresa, prod_codigo) values (60, 5, "
                  "'Z')",
                  {});
  EXPECT_THROW(TSQLQuery::Exec(dm_.FDConexao,
                               "insert into produtos (prod_id, prod_fk_empresa, prod_codigo) "
                               "values (61, 5, 'Z')",
                               {}),
               EDatabaseError);
  // The same code under company 6 must pass, since the key is company plus code.
  TSQLQuery::Exec(dm_.FDConexao,
                  "insert into produtos (prod_id, prod_fk_empresa, prod_codigo) values (62, 6, "
                  "'Z')",
                  {});
  // rows without a code (left by older versions) do not collide
  TSQLQuery::Exec(dm_.FDConexao, "insert into produtos (prod_id, prod_fk_empresa) values (63, 5)",
                  {});
  // Both rows have company 5 and a null code, so this second insert is the one that would fail if
  // null counted as a repeated value.
  TSQLQuery::Exec(dm_.FDConexao, "insert into produtos (prod_id, prod_fk_empresa) values (64, 5)",
                  {});
}

TEST_F(ProdutosTest, UniqueCodeScriptKeepsEveryRowAndRunsAgain) {
  // Runs the script from the source tree inside one transaction, so the test exercises the file
  // itself and not a copy of its statements.
  auto Roda = [&] {
    std::ifstream in(std::string(TESSALY_SOURCE_DIR) + "/Script/0410_produtos_codigo_unico.sql");
    std::stringstream ss;
    ss << in.rdbuf();
    dm_.FDConexao.StartTransaction();
    TSQLScript::Execute(dm_.FDConexao, ss.str());
    dm_.FDConexao.Commit();
  };
  Roda();  // already applied: nothing changes
  // a database of an older version: no index, repeated codes and rows without a code
  TSQLQuery::Exec(dm_.FDConexao, "drop index UQ_PRODUTOS_EMPRESA_CODIGO", {});
  for (const char* sql : {"insert into produtos (prod_id, prod_fk_empresa, prod_codigo) values "
                          "(70, 5, 'REPETIDO')",
                          "insert into produtos (prod_id, prod_fk_empresa, prod_codigo) values "
                          "(71, 5, 'REPETIDO')",
                          "insert into produtos (prod_id, prod_fk_empresa, prod_codigo) values "
                          "(72, 6, 'REPETIDO')",
                          "insert into produtos (prod_id, prod_fk_empresa) values (73, 5)",
                          "insert into produtos (prod_id, prod_fk_empresa) values (74, 5)"})
    TSQLQuery::Exec(dm_.FDConexao, sql, {});
  Roda();
  // Row 70 keeps its code, and 71, the later one in the same company, gets its own id as a suffix:
  // REPETIDO-DUP71. Row 72 belongs to company 6 and is left alone, as are the two without a code.
  // Coalesce turns null into "-" so that those rows still appear in the list.
  EXPECT_EQ(Valor("select list(prod_id || '=' || coalesce(prod_codigo, '-'), ',') from (select * "
                  "from produtos where prod_id between 70 and 79 order by prod_id)"),
            "70=REPETIDO,71=REPETIDO-DUP71,72=REPETIDO,73=-,74=-");
  // A refused duplicate shows that the script put the index back and did not merely rename codes.
  EXPECT_THROW(TSQLQuery::Exec(dm_.FDConexao,
                               "insert into produtos (prod_id, prod_fk_empresa, prod_codigo) "
                               "values (75, 5, 'REPETIDO')",
                               {}),
               EDatabaseError);
  // A further run on repaired data must not raise an error or need the index to be absent.
  Roda();
}

TEST_F(ProdutosTest, MedicinePageFollowsTypeAndNCM) {
  TfrmCadProdutos f(dm_);
  f.show();
  const int med = f.pgcDados->indexOf(f.tsMedicamento);
  struct Row {
    const char* name;
    const char* ncm;
    const char* tipo;
    bool pagina;
    std::string aviso;
  } rows[] = {{"medicine with 3004", "3004", "Medicamentos", true, ""},
              {"medicine with 2202", "2202", "Medicamentos", false,
               "Para informar dados adicionais do medicamento, o ncm cadastrado deve-se iniciar "
               "com.\r3001\r3002\r3003\r3004\r3005\r3006"},
              {"other types keep the page hidden", "3004", "Outros", false, ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    operador::Clica(f.btnNovo);
    Escolhe(f.Controle("edtNCM"), r.ncm);
    // The NCM choice above also runs the type rules, so the count is taken after it. What follows
    // is then due to the change of type.
    size_t antes = msgs_.Exibidas.size();
    Escolhe(f.Controle("edtTipoProduto"), r.tipo);
    EXPECT_EQ(f.pgcDados->isTabVisible(med), r.pagina);
    std::string aviso;
    // Filtered by title, so an unrelated message does not pass for the medicine warning. With no
    // match `aviso` stays empty, which is what the first and third rows expect.
    for (size_t i = antes; i < msgs_.Exibidas.size(); ++i)
      if (msgs_.Exibidas[i].Titulo == "Informações Adicionais Medicamentos")
        aviso = msgs_.Exibidas[i].Texto;
    EXPECT_EQ(aviso, r.aviso);
    operador::Clica(f.btnCancelar);
  }
  // 3007 lies just past the accepted range of 3001 to 3006. The next check shows that the four
  // leading digits are enough without the rest of the code.
  EXPECT_FALSE(TfrmCadProdutos::NCMMedicamento("3007.00.00"));
  EXPECT_TRUE(TfrmCadProdutos::NCMMedicamento("3001"));

  // a medicine cannot be saved without its ANVISA code
  operador::Clica(f.btnNovo);
  Preenche(f, "MED-1", "3004");
  Escolhe(f.Controle("edtTipoProduto"), "Medicamentos");
  EXPECT_EQ(Clica(f.btnGravar), "Informe o Código de Medicamento da ANVISA antes de gravar.");
  // The refusal also brings the medicine page to the front, where the missing field is.
  EXPECT_EQ(f.pgcDados->currentIndex(), med);
  Digita(f.Controle("edtCodAnvisaMed"), "1234567890123");
  Digita(f.Controle("edtValorMaximoMed"), "19.90");
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_EQ(Valor("select prod_cod_anvisa || '/' || prod_vr_max_med from produtos where "
                  "prod_codigo = 'MED-1'"),
            "1234567890123/19.90");

  // paper type shows RECOPI; changing to another type clears it
  operador::Clica(f.btnNovo);
  Preenche(f, "PAPEL");
  Escolhe(f.Controle("edtTipoProduto"), "Operacao Papel Imune");
  EXPECT_TRUE(f.gbRecopi->isVisible());
  Digita(f.Controle("edtNumeroRecopi"), "20120101123456789012");
  Escolhe(f.Controle("edtTipoProduto"), "Outros");
  EXPECT_FALSE(f.gbRecopi->isVisible());
  // Hiding the group is not enough: the field itself must be null, or the number would be saved
  // with a product of another type.
  EXPECT_TRUE(dm_.cdsProduto.FieldByName("PROD_NUMERO_RECOPI").IsNull());
  operador::Clica(f.btnCancelar);
}

TEST_F(ProdutosTest, BatchesNeedEveryFieldAndAreStoredWithTheProduct) {
  TfrmCadProdutos f(dm_);
  f.show();
  operador::Clica(f.btnNovo);
  Preenche(f, "MED-2", "3004");
  Escolhe(f.Controle("edtTipoProduto"), "Medicamentos");
  Digita(f.Controle("edtCodAnvisaMed"), "1");
  Digita(f.edtLote, "L1");
  Digita(f.edtDataFabricacao, "01/02/2026");
  Digita(f.edtDataVencimento, "01/02/2028");
  // Quantity is the one field left empty, and the message names just that one. The batch must not
  // enter the dataset half filled.
  EXPECT_EQ(Clica(f.btnGravarLote), "Os Seguintes Campos:  Quantidade  São obrigatórios!");
  EXPECT_EQ(dm_.cdsLoteMed.RecordCount(), 0);
  // Brazilian format: the point groups thousands and the comma marks decimals, so this is 1234.5.
  // When the batch is edited it comes back as 1234,5, without grouping.
  Digita(f.edtQuantidade, "1.234,5");
  EXPECT_EQ(Clica(f.btnGravarLote), "");
  ASSERT_EQ(dm_.cdsLoteMed.RecordCount(), 1);
  EXPECT_EQ(f.edtLote->text(), "");
  EXPECT_EQ(Valor("select count(*) from prod_lote_med"), "0") << "nothing before Gravar";
  // editing the batch before the product is saved
  operador::Clica(f.btnEditarLote);
  // The same button adds a batch or saves a changed one, and its caption tells the operator which.
  // It must return to "&Gravar Lote" afterwards, or the next batch would appear to overwrite this
  // one.
  EXPECT_EQ(f.btnGravarLote->text(), "Salvar alteracoes");
  EXPECT_EQ(f.edtQuantidade->text().toStdString(), "1234,5");
  Digita(f.edtQuantidade, "10");
  EXPECT_EQ(Clica(f.btnGravarLote), "");
  EXPECT_EQ(f.btnGravarLote->text(), "&Gravar Lote");
  EXPECT_EQ(Clica(f.btnGravar), "");
  // The join proves that the batch was linked to the new product's id. The quantity is the edited
  // 10, shown with the column's three decimals, and the dates typed day first come back in the
  // right order.
  EXPECT_EQ(Valor("select prodlt_med_lote || '/' || prodlt_med_qtd || '/' || prodlt_med_data_fab "
                  "|| '/' || prodlt_med_data_val from prod_lote_med l join produtos p on "
                  "p.prod_id = l.prodlt_med_fk_prod where p.prod_codigo = 'MED-2'"),
            "L1/10.000/2026-02-01/2028-02-01");
}

TEST_F(ProdutosTest, ListSearchRules) {
  TSQLQuery::Exec(dm_.FDConexao,
                  "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
                  "prod_situacao) values (10, 5, 'AG-1', 'Água mineral', 'A')",
                  {});
  TSQLQuery::Exec(dm_.FDConexao,
                  "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
                  "prod_situacao) values (11, 5, 'SU-1', 'Suco de uva', 'I')",
                  {});
  TfrmCadProdutos f(dm_);
  f.show();
  struct Row {
    const char* name;
    const char* modo;
    const char* campo;
    const char* filtro;
    const char* texto;
    int linhas;
  } rows[] = {
      {"starts with and no text lists nothing", "rbComecaCom", "Descrição Produto", "Todos", "", 0},
      {"all products of the company", "rbTodos", "Nenhum", "Todos", "", 2},
      {"all, active only", "rbTodos", "Nenhum", "Ativo", "", 1},
      {"description starts with", "rbComecaCom", "Descrição Produto", "Todos", "Ág", 1},
      {"code contains, quote typed", "rbContem", "Código Produto", "Todos", "'", 0},
      {"no field, no status", "rbContem", "Nenhum", "Todos", "x", 0},
      {"no field, inactive", "rbContem", "Nenhum", "Inativo", "x", 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // One form serves all rows, so mode, field, status and text are set each time; otherwise a row
    // would inherit the previous search.
    operador::Clica(f.findChild<QRadioButton*>(r.modo));
    ASSERT_TRUE(operador::EscolheComMouse(f.cbCampo, r.campo));
    ASSERT_TRUE(operador::EscolheComMouse(f.cbFiltro, r.filtro));
    Digita(f.edtPesquisa, r.texto);
    operador::Clica(f.btnAtualizar);
    EXPECT_EQ(dm_.cdsProduto.RecordCount(), r.linhas);
  }
}

TEST_F(ProdutosTest, SingleAndMultiChoicePickers) {
  for (const char* sql :
       {"insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
        "prod_situacao) values (10, 5, 'A-1', 'Arroz', 'A')",
        "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
        "prod_situacao) values (11, 5, 'F-1', 'Feijão', 'A')",
        "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
        "prod_situacao) values (12, 5, 'M-1', 'Milho', 'I')"})
    TSQLQuery::Exec(dm_.FDConexao, sql, {});
  auto Todos = [](TfrmCadProdutos& f) {
    operador::Clica(f.rbTodos);
    operador::Clica(f.btnAtualizar);
  };
  auto Linha = [&](int64_t id) {
    dm_.cdsProduto.Locate("PROD_ID", {TDBValue::Integer(id)});
    return dm_.cdsProduto.RecNo() - 1;
  };
  {
    TfrmCadProdutos f(dm_);
    std::string escolha;
    // ChamaForm does not return until the picker closes, so the operator's steps are queued
    // beforehand and run from its event loop.
    QTimer::singleShot(0, [&] {
      Todos(f);
      // Choosing the inactive product shows a message and leaves the picker open, which lets the
      // next selection work in the same call.
      f.grid->selectRow(Linha(12));
      EXPECT_EQ(Clica(f.btnSelecionar),
                "O Item selecionado está inativo, por favor selecione outro item.");
      f.grid->selectRow(Linha(11));
      operador::Clica(f.btnSelecionar);
    });
    EXPECT_EQ(f.ChamaForm(true), "11");
    QTimer::singleShot(0, [&] { operador::Clica(f.btnFechar); });
    EXPECT_EQ(f.ChamaForm(true), "") << "closed without choosing, after an earlier choice";
  }
  TClientDataSet alvo;
  // The three fields that ChamaForm expects in the caller's set; the set must be created before it
  // is passed in.
  for (auto [nome, tipo, tamanho] : {std::tuple{"PROD_ID", TFieldType::ftInteger, 0},
                                     std::tuple{"PROD_COD", TFieldType::ftString, 60},
                                     std::tuple{"PROD_DESCRICAO", TFieldType::ftString, 120}}) {
    TFieldDef d;
    d.Name = nome;
    d.DataType = tipo;
    d.Size = tamanho;
    alvo.AddFieldDef(d);
  }
  alvo.CreateDataSet();
  {
    TfrmCadProdutos f(dm_);
    QTimer::singleShot(0, [&] {
      Todos(f);
      // Ticks 10, 11 and 12; the second call for 11 removes its tick. Of the remaining 10 and 12,
      // the latter is inactive, so one row is appended.
      for (int64_t id : {10, 11, 12}) f.MarcaLinha(Linha(id));
      f.MarcaLinha(Linha(11));  // unticked again
      EXPECT_TRUE(f.Marcado(10));
      operador::Clica(f.btnSelecionar);
    });
    EXPECT_TRUE(f.ChamaForm(alvo));
  }
  ASSERT_EQ(alvo.RecordCount(), 1) << "the inactive product is left out";
  EXPECT_EQ(alvo.FieldByName("PROD_COD").AsString(), "A-1");
  EXPECT_EQ(alvo.FieldByName("PROD_DESCRICAO").AsString(), "Arroz");
  {
    TfrmCadProdutos f(dm_);
    QTimer::singleShot(0, [&] {
      Todos(f);
      f.MarcaLinha(Linha(11));
      operador::Clica(f.btnFechar);
    });
    EXPECT_FALSE(f.ChamaForm(alvo)) << "closed without Selecionar";
  }
  // The row from the earlier choice is still the only one: closing with a product ticked appends
  // nothing.
  EXPECT_EQ(alvo.RecordCount(), 1);
  // Ticks are kept outside the product dataset, so marking rows must not leave pending changes
  // that a later save could write.
  EXPECT_EQ(dm_.cdsProduto.ChangeCount(), 0) << "ticks are never stored";
}

}  // namespace
