/*
 * Drives the price-table screen through simulated clicks and typing and checks the datasets on
 * screen and the rows in the database. The fixture seeds three products, a client group and one
 * price table with one item and one state; every test builds on that state. Adding products takes
 * three steps that the helpers mirror: the picker is answered from a timer, a worker copies the
 * choice, and the test pumps events until the screen stops waiting. The first test calls the
 * worker function directly, and the others go through the form.
 */
#include "app/core/utabelapreco.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <chrono>
#include <set>
#include <thread>

#include "app/core/testsupport/RegistroTeste.h"
#include "app/core/ucadprodutos.h"
#include "app/core/udmCustVerdanta.h"

namespace {

using TProd = TfrmTabelaPreco::TProdutoEscolhido;

class TabelaPrecoTest : public TBaseRegistroTeste {
 protected:
  // Seeds rows with key 1 in the price-table tables and restarts the three sequences at 10, so
  // keys generated during a test can't collide with them. NewTableSearchAndDelete relies on this
  // restart too: it looks up the table it saves as key 11.
  void Cadastros() override {
    for (const char* sql :
         {"insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
          "prod_situacao) values (10, 5, 'A-1', 'Arroz', 'A')",
          "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
          "prod_situacao) values (11, 5, 'F-1', 'Feijão', 'A')",
          "insert into produtos (prod_id, prod_fk_empresa, prod_codigo, prod_descricao, "
          "prod_situacao) values (12, 5, 'M-1', 'Milho', 'A')",
          "insert into grupo_clientes (grpcli_id, grpcli_fk_empresa, grpcli_descricao) values "
          "(1, 5, 'Atacado')",
          "insert into tabela_preco (tp_id, tp_descricao, tp_situacao, tp_fk_empresa) values "
          "(1, 'Varejo SP', 'A', 5)",
          "insert into tabela_preco_valores (tpv_id, tpv_fk_tabela_preco, tpv_fk_produto, "
          "tpv_valor_pj, tpv_valor_pf) values (1, 1, 10, 5.25, 6.10)",
          "insert into tabela_preco_rel_uf (tpuf_id, tpuf_fk_tabela_preco, tpuf_fk_uf) values "
          "(1, 1, 26)",
          "alter sequence gen_tab_preco restart with 10",
          "alter sequence gen_tab_preco_vr restart with 10",
          "alter sequence gen_tab_preco_uf restart with 10"})
      Exec(sql);
  }
  // Polls for at most 500 rounds of 10 ms, about 5 seconds. Events must be processed here because
  // the worker's result is handled on the interface thread, which is this one; sleeping alone
  // would never end the wait. A timeout returns silently, so callers have to check the outcome
  // themselves.
  static void Espera(TfrmTabelaPreco& f) {
    for (int i = 0; i < 500 && f.aguarde(); ++i) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Opens the first table of the list for editing.
  void AbreTabela(TfrmTabelaPreco& f) {
    // A failed ASSERT leaves only this helper, not the calling test. The list is refreshed before
    // Locate because the record must be in the dataset to be found, and the row is chosen by key 1
    // rather than by its position.
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    operador::Clica(f.rbTodos);
    operador::Clica(f.btnAtualizar);
    ASSERT_TRUE(f.Dados().cdsTabelaPreco.Locate("TP_ID", {TDBValue::Integer(1)}));
    operador::Clica(f.btnAlterar);
  }
  // Ticks the products of `codigos` in the picker that "Adicionar Produto" opens.
  // Waits for the picker to be open: the click that opens it may first let queued work run.
  static void NoPicker(std::vector<std::string> codigos, bool confirma, int tentativas = 500) {
    // Must be called before the click on btnAdicionarProduto, since the picker is answered while
    // that click is still running. The lambda captures by value because this function has returned
    // by the time it fires. Each retry waits another 10 ms; when the tries run out, the null check
    // reports the failure.
    QTimer::singleShot(10, [codigos, confirma, tentativas] {
      if ((!frmCadProdutos || !frmCadProdutos->isVisible()) && tentativas > 0)
        return NoPicker(codigos, confirma, tentativas - 1);
      ASSERT_NE(frmCadProdutos, nullptr);
      TfrmCadProdutos& p = *frmCadProdutos;
      operador::Clica(p.rbTodos);
      operador::Clica(p.btnAtualizar);
      TClientDataSet& d = p.DataSet();
      for (const auto& c : codigos) {
        ASSERT_TRUE(d.Locate("PROD_CODIGO", {TDBValue::Text(c)})) << c;
        // RecNo counts from 1 and MarcaLinha is given a row counted from 0, so the first record
        // becomes row 0.
        p.MarcaLinha(d.RecNo() - 1);
      }
      operador::Clica(confirma ? p.btnSelecionar : p.btnFechar);
    });
  }
  // Turns each item into one string such as "A-1 5.25/6.1" (the seeded 6.10 loses its last zero).
  // Sorting makes the comparison independent of the dataset's order. The walk leaves the dataset's
  // cursor at the end.
  std::vector<std::string> Itens(TfrmTabelaPreco& f) {
    std::vector<std::string> r;
    TClientDataSet& p = f.Dados().cdsTabPrecoProduto;
    for (p.First(); !p.Eof(); p.Next())
      r.push_back(p.FieldByName("PROD_CODIGO").AsString() + " " +
                  p.FieldByName("TPV_VALOR_PJ").AsString() + "/" +
                  p.FieldByName("TPV_VALOR_PF").AsString());
    std::sort(r.begin(), r.end());
    return r;
  }
};

// Calls CopiaProdutos without a form, handing it database, user and password instead of a
// connection. An empty return string means success, and the new items come back in the last
// argument.
TEST_F(TabelaPrecoTest, WorkerMakesOneItemPerNewProductOnItsOwnConnection) {
  const TDBConnection& c = dm_.FDConexao;
  struct Row {
    const char* name;
    std::vector<TProd> escolhidos;
    std::vector<std::string> existentes;
    std::vector<std::string> esperados;
  } rows[] = {
      {"all new", {{11, "F-1", "Feijão"}, {12, "M-1", "Milho"}}, {}, {"F-1", "M-1"}},
      {"already in the table", {{10, "A-1", "Arroz"}, {11, "F-1", "Feijão"}}, {"A-1"}, {"F-1"}},
      {"chosen twice", {{11, "F-1", "Feijão"}, {11, "F-1", "Feijão"}}, {}, {"F-1"}},
      {"nothing new", {{10, "A-1", "Arroz"}}, {"A-1"}, {}}};
  // Lives outside the loop on purpose: a key handed out in one case and again in a later one fails
  // the insert, so uniqueness is checked across calls as well as within one.
  std::set<int64_t> chaves;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<TfrmTabelaPreco::TItemNovo> itens;
    EXPECT_EQ(TfrmTabelaPreco::CopiaProdutos(c.Database, c.User_Name, c.Password, r.escolhidos,
                                             r.existentes, itens),
              "");
    std::vector<std::string> codigos;
    for (const auto& i : itens) {
      codigos.push_back(i.Produto.PROD_COD);
      EXPECT_TRUE(chaves.insert(i.TPV_ID).second) << "keys are never reused";
    }
    EXPECT_EQ(codigos, r.esperados);
  }
  EXPECT_FALSE(dm_.FDConexao.InTransaction()) << "the screen's connection is not used";
  std::vector<TfrmTabelaPreco::TItemNovo> itens;
  // A database file that doesn't exist must come back as error text with no items, not as an
  // exception.
  const std::string erro =
      TfrmTabelaPreco::CopiaProdutos((pasta_.Folder() / "nao-existe.fdb").string(), c.User_Name,
                                     c.Password, {{11, "F-1", "Feijão"}}, {}, itens);
  EXPECT_FALSE(erro.empty());
  EXPECT_TRUE(itens.empty());
}

// Follows a product from the picker through the worker to the grid and, only after Gravar, to the
// database. It also checks which thread ran the copy and which one took the result.
TEST_F(TabelaPrecoTest, PickerFeedsTheTableThroughTheWorker) {
  TfrmTabelaPreco f(dm_);
  f.show();
  AbreTabela(f);
  ASSERT_TRUE(f.tsDados->isVisible());
  EXPECT_EQ(Itens(f), (std::vector<std::string>{"A-1 5.25/6.1"}));

  // closed without ticking: nothing added, no waiting panel
  NoPicker({}, false);
  EXPECT_EQ(Clica(f.btnAdicionarProduto), "");
  EXPECT_FALSE(f.aguarde());
  EXPECT_FALSE(f.pnCarregando->isVisible());
  EXPECT_EQ(Itens(f).size(), 1u);

  // A-1 is ticked although the table already holds it: it must keep 5.25/6.1 and not appear twice,
  // while the two new products arrive with both prices at zero.
  NoPicker({"A-1", "F-1", "M-1"}, true);
  EXPECT_EQ(Clica(f.btnAdicionarProduto), "");
  // These checks come before events are pumped again, because handling the worker's result is what
  // ends the wait. Calling Espera first would make them fail.
  EXPECT_TRUE(f.aguarde()) << "the copy runs while the screen waits";
  EXPECT_TRUE(f.pnCarregando->isVisible());
  EXPECT_FALSE(f.tsDados->isEnabled());
  Espera(f);
  // Turns any message shown during the copy into a failure carrying its text, so an error of the
  // worker is reported by its cause and not just as missing items.
  for (const auto& m : msgs_.Exibidas) ADD_FAILURE() << m.Texto;
  EXPECT_FALSE(f.aguarde());
  EXPECT_FALSE(f.pnCarregando->isVisible());
  EXPECT_TRUE(f.tsDados->isEnabled());
  EXPECT_EQ(f.threadConclusao, std::this_thread::get_id()) << "result on the interface thread";
  EXPECT_NE(f.threadTrabalho, std::this_thread::get_id()) << "the copy ran on a worker";
  EXPECT_EQ(Itens(f), (std::vector<std::string>{"A-1 5.25/6.1", "F-1 0/0", "M-1 0/0"}));
  EXPECT_TRUE(f.Dados().cdsTempProd.IsEmpty());
  EXPECT_EQ(Valor("select count(*) from tabela_preco_valores"), "1") << "nothing before Gravar";

  EXPECT_EQ(Clica(f.btnGravar), "");
  // The inner select is ordered by product so that list() joins the codes in a fixed order.
  EXPECT_EQ(Valor("select list(p.prod_codigo, ',') from (select * from tabela_preco_valores "
                  "order by tpv_fk_produto) v join produtos p on p.prod_id = v.tpv_fk_produto "
                  "where v.tpv_fk_tabela_preco = 1"),
            "A-1,F-1,M-1");
  EXPECT_EQ(Valor("select count(*) from tabela_preco_valores where tpv_valor_pj = 0 and "
                  "tpv_valor_pf = 0 and tpv_fk_produto in (11, 12)"),
            "2");
  EXPECT_EQ(Valor("select tpv_valor_pj from tabela_preco_valores where tpv_fk_produto = 10"),
            "5.25");
}

// Counts the states step by step: 1 seeded, 2 after RJ, then 27 once the rest are added, which is
// Brazil's 26 states plus the Federal District. SP is refused because the seeded row already
// stands for it.
TEST_F(TabelaPrecoTest, StatesAreAddedOnceAndCancelDropsEverything) {
  TfrmTabelaPreco f(dm_);
  f.show();
  AbreTabela(f);
  TClientDataSet& r = f.Dados().cdsUFTabPreco;
  EXPECT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(Clica(f.btnAdicionarUF), "Informe a UF antes de adicionar!");
  ASSERT_TRUE(operador::EscolheComMouse(f.edtUF, "SP"));
  ASSERT_EQ(f.edtUF->currentText().toStdString(), "SP");
  EXPECT_EQ(Clica(f.btnAdicionarUF), "UF já adicionada!");
  EXPECT_EQ(f.edtUF->findText("EX"), -1);
  ASSERT_TRUE(operador::EscolheComMouse(f.edtUF, "RJ"));
  ASSERT_EQ(f.edtUF->currentText().toStdString(), "RJ");
  EXPECT_EQ(Clica(f.btnAdicionarUF), "");
  EXPECT_EQ(r.RecordCount(), 2);
  EXPECT_EQ(Clica(f.btnAdicionarTodasUF), "");
  EXPECT_EQ(r.RecordCount(), 27) << "only the missing ones, never EX";
  EXPECT_FALSE(r.Locate("UF_SIGLA", {TDBValue::Text("EX")}));
  NoPicker({"F-1"}, true);
  Clica(f.btnAdicionarProduto);
  Espera(f);
  EXPECT_EQ(Itens(f).size(), 2u);
  // Cancelling must discard both the added states and the item from the worker. Reopening the
  // table proves it, since the counts return to the seeded 1 and 1.
  Clica(f.btnCancelar);
  EXPECT_TRUE(f.tsLista->isVisible());
  AbreTabela(f);
  EXPECT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(Itens(f), (std::vector<std::string>{"A-1 5.25/6.1"}));
  Clica(f.btnAdicionarTodasUF);
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_EQ(Valor("select count(*) from tabela_preco_rel_uf where tpuf_fk_tabela_preco = 1"), "27");
}

// Saves a new table, searches among the two that then exist, and deletes the seeded one.
TEST_F(TabelaPrecoTest, NewTableSearchAndDelete) {
  TfrmTabelaPreco f(dm_);
  f.show();
  Clica(f.btnNovo);
  ASSERT_TRUE(f.tsDados->isVisible());
  EXPECT_EQ(Clica(f.btnGravar), "Informe uma descrição para Tabela de Preço.");
  operador::Digita(f.edtDescricao, "Atacado RJ");
  ASSERT_TRUE(operador::EscolheComMouse(f.edtGrupoCliente, "Atacado"));
  ASSERT_EQ(f.edtGrupoCliente->currentText().toStdString(), "Atacado");
  operador::Reescreve(f.edtObservacoes, "Só para clientes com CNPJ");
  EXPECT_EQ(Clica(f.btnGravar), "");
  // Joins the columns into one value so that a single comparison covers them all. In SQL a null in
  // any of them makes the whole string null, so an unset column fails the test as well.
  EXPECT_EQ(Valor("select tp_descricao || '/' || tp_situacao || '/' || tp_fk_empresa || '/' || "
                  "tp_fk_grupo_cliente || '/' || tp_observacoes from tabela_preco where tp_id = "
                  "11"),
            "Atacado RJ/A/5/1/Só para clientes com CNPJ");

  // Each case runs against two tables, key 1 "Varejo SP" and key 11 "Atacado RJ". The texts "1 or
  // 1=1" and a lone quote must be taken as plain search text: they find nothing and raise no
  // message.
  struct Row {
    const char* name;
    const char* campo;
    const char* modo;
    const char* texto;
    int linhas;
  } rows[] = {{"all", "Nenhum", "rbTodos", "", 2},
              {"id that is not a number", "ID", "rbComecaCom", "1 or 1=1", 0},
              {"id", "ID", "rbComecaCom", "11", 1},
              {"description starts with", "Descrição", "rbComecaCom", "Var", 1},
              {"description contains, a quote", "Descrição", "rbContem", "'", 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(operador::EscolheComMouse(f.cbCampo, QString::fromUtf8(r.campo)));
    ASSERT_EQ(f.cbCampo->currentText().toStdString(), r.campo);
    operador::Clica(std::string(r.modo) == "rbTodos"    ? f.rbTodos
                    : std::string(r.modo) == "rbContem" ? f.rbContem
                                                        : f.rbComecaCom);
    if (*r.texto) operador::Digita(f.edtPesquisa, QString::fromUtf8(r.texto));
    // Messages pile up in msgs_.Exibidas, so an unchanged count is what shows that the search ran
    // without a database error.
    const size_t antes = msgs_.Exibidas.size();
    operador::Clica(f.btnAtualizar);
    EXPECT_EQ(msgs_.Exibidas.size(), antes) << "no database error";
    EXPECT_EQ(f.Dados().cdsTabelaPreco.RecordCount(), r.linhas);
  }

  // deleting a table takes its items and states with it
  operador::Clica(f.rbTodos);
  operador::Clica(f.btnAtualizar);
  ASSERT_TRUE(f.Dados().cdsTabelaPreco.Locate("TP_ID", {TDBValue::Integer(1)}));
  // The answer to the confirmation has to be queued before the click, because the question is
  // asked and answered while the click runs. Afterwards only "Atacado RJ" remains, and as it has
  // no items or states, both child tables must be empty.
  msgs_.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Clica(f.btnExcluir), "");
  EXPECT_EQ(Valor("select count(*) from tabela_preco"), "1");
  EXPECT_EQ(Valor("select count(*) from tabela_preco_valores"), "0");
  EXPECT_EQ(Valor("select count(*) from tabela_preco_rel_uf"), "0");
}

}  // namespace
