// The registers as an operator uses them: typed key by key, left with Tab, saved and closed with
// the mouse and Escape. Escape asks before it throws typed changes away; a saved row is listed
// whatever the search in use; the NCM takes its eight digits with or without dots; the
// fiscal-operation list has titles; a masked field takes every digit whereever it was clicked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "app/core/testsupport/RegistroTeste.h"
#include "app/core/ucadNCM.h"
#include "app/core/ucaddestinatario.h"
#include "app/core/ucadempresa.h"
#include "app/core/ucadlocalretirada.h"
#include "app/core/ucadoperacaofiscal.h"
#include "app/core/ucadprodutos.h"
#include "app/core/ucadtransportadora.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

namespace op = operador;

class Operador : public TBaseRegistroTeste {
 protected:
  void Cadastros() override {
    Exec(
        "insert into ncm (ncm_id, ncm_codigo, ncm_nome, ncm_status) values (2, '2202.10.00', "
        "'Refrigerantes', 'A')");
    Exec("alter sequence gen_produto restart with 100");
    Exec("alter sequence gen_ncm restart with 10");
  }
  static QLineEdit* Edit(TfrmCadastro& f, const char* nome) {
    return qobject_cast<QLineEdit*>(f.Controle(nome));
  }
  static QComboBox* Combo(TfrmCadastro& f, const char* nome) {
    return qobject_cast<QComboBox*>(f.Controle(nome));
  }
  // The questions asked since `antes`, in order.
  std::vector<std::string> Perguntas(size_t antes) const {
    std::vector<std::string> r;
    for (size_t i = antes; i < msgs_.Exibidas.size(); ++i)
      if (msgs_.Exibidas[i].Botoes == TMsgBotoes::mbSimNao) r.push_back(msgs_.Exibidas[i].Texto);
    return r;
  }
  // The product being typed: code, description, NCM, origin and unit chosen with the mouse.
  void DigitaProduto(TfrmCadProdutos& f, const char* codigo) {
    op::Clica(f.btnNovo);
    op::Digita(Edit(f, "edtCodProduto"), codigo);
    op::Digita(Edit(f, "edtDescricaoProduto"), "Mesa de jantar");
    ASSERT_TRUE(op::EscolheComMouse(Combo(f, "edtNCM"), "2202"));
    ASSERT_TRUE(op::EscolheComMouse(Combo(f, "edtOrigemMercadoria"), "0 -"));
    ASSERT_TRUE(op::EscolheComMouse(Combo(f, "edtUnidade"), "UN"));
  }
  std::string Produtos() {
    return Valor("select count(*) from produtos where prod_fk_empresa = 5");
  }
};

TEST_F(Operador, EscapeAsksBeforeThrowingTypedChangesAway) {
  TfrmCadProdutos f(dm_);
  ASSERT_TRUE(op::ExibeAtiva(&f));
  // nothing typed: Escape on the list closes at once
  size_t antes = msgs_.Exibidas.size();
  op::Tecla(Qt::Key_Escape, &f);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(Perguntas(antes).empty());

  ASSERT_TRUE(op::ExibeAtiva(&f));
  ASSERT_NO_FATAL_FAILURE(DigitaProduto(f, "MES-01"));
  // "Não": the form stays with what was typed
  antes = msgs_.Exibidas.size();
  msgs_.Respostas.push_back(TMsgResposta::mrNao);
  op::Tecla(Qt::Key_Escape);
  EXPECT_EQ(Perguntas(antes), std::vector<std::string>{TMensagem::kSairSemGravar});
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.tsDados->isVisible());
  EXPECT_EQ(Edit(f, "edtCodProduto")->text().toStdString(), "MES-01");
  EXPECT_EQ(Edit(f, "edtDescricaoProduto")->text().toStdString(), "Mesa de jantar");
  // "Sim": the form closes and nothing stays behind
  msgs_.Respostas.push_back(TMsgResposta::mrSim);
  op::Tecla(Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(Produtos(), "0");

  // opened for a change and left untouched: no question
  ASSERT_TRUE(op::ExibeAtiva(&f));
  ASSERT_NO_FATAL_FAILURE(DigitaProduto(f, "MES-01"));
  op::Clica(f.btnGravar);
  ASSERT_TRUE(f.tsLista->isVisible()) << Ultima(0);
  op::Clica(f.btnAlterar);
  ASSERT_TRUE(f.tsDados->isVisible());
  antes = msgs_.Exibidas.size();
  op::Tecla(Qt::Key_Escape);
  EXPECT_TRUE(Perguntas(antes).empty());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(Valor("select prod_descricao from produtos where prod_codigo = 'MES-01'"),
            "Mesa de jantar");
}

TEST_F(Operador, TheListShowsTheRowJustSaved) {
  TfrmCadProdutos f(dm_);
  ASSERT_TRUE(op::ExibeAtiva(&f));
  // the search the form opens with ("Começa com", no text) lists nothing
  ASSERT_TRUE(f.rbComecaCom->isChecked());
  EXPECT_EQ(f.grid->model()->rowCount(), 0);
  ASSERT_NO_FATAL_FAILURE(DigitaProduto(f, "MES-01"));
  op::Clica(f.btnGravar);
  ASSERT_TRUE(f.tsLista->isVisible()) << Ultima(0);
  QAbstractItemModel* m = f.grid->model();
  ASSERT_EQ(m->rowCount(), 1);
  int coluna = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == "Código") coluna = c;
  ASSERT_GE(coluna, 0);
  EXPECT_EQ(m->data(m->index(0, coluna)).toString().toStdString(), "MES-01");
  EXPECT_EQ(f.grid->currentIndex().row(), 0);
  EXPECT_TRUE(f.rbTodos->isChecked());
}

TEST_F(Operador, TheNCMTakesItsEightDigitsWithOrWithoutDots) {
  struct Row {
    const char* name;
    const char* digitado;
    const char* gravado;  // null: refused
  } const rows[] = {
      {"without dots", "94036000", "9403.60.00"},
      {"with dots", "9403.60.90", "9403.60.90"},
      {"seven digits", "9403600", nullptr},
  };
  TfrmCadNCM f(dm_);
  ASSERT_TRUE(op::ExibeAtiva(&f));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    op::Clica(f.btnNovo);
    const size_t antes = msgs_.Exibidas.size();
    op::Digita(Edit(f, "edtCodigo"), row.digitado);
    // Tab led to the description, typed next; a refused code keeps the focus on itself
    EXPECT_EQ(QApplication::focusWidget(),
              row.gravado ? f.Controle("edtDescricao") : f.Controle("edtCodigo"));
    op::Digita(Edit(f, "edtDescricao"), "Outros móveis de madeira");
    op::Clica(f.btnGravar);
    if (row.gravado) {
      EXPECT_EQ(Ultima(antes), "");
      EXPECT_TRUE(f.tsLista->isVisible());
      EXPECT_EQ(
          Valor(std::string("select ncm_nome from ncm where ncm_codigo = '") + row.gravado + "'"),
          "Outros móveis de madeira");
    } else {
      EXPECT_EQ(Ultima(antes), "Código do NCM inválido. Informe um NCM com 8 dígitos válido.");
      EXPECT_TRUE(f.tsDados->isVisible());
      // what was typed is all still there
      EXPECT_EQ(Edit(f, "edtCodigo")->text().toStdString(), row.digitado);
      EXPECT_EQ(Edit(f, "edtDescricao")->text().toStdString(), "Outros móveis de madeira");
      msgs_.Respostas.push_back(TMsgResposta::mrSim);
      op::Clica(f.btnCancelar);
    }
  }
  EXPECT_EQ(Valor("select count(*) from ncm"), "3");
}

// The NCM list shows its rates as amounts are written here (13,45), not as stored (13.45000).
TEST_F(Operador, TheNCMListShowsItsRatesWithADecimalComma) {
  Exec("update ncm set ncm_aliq_nac = 13.45, ncm_aliq_imp = 1234.125 where ncm_id = 2");
  TfrmCadNCM f(dm_);
  ASSERT_TRUE(op::ExibeAtiva(&f));
  op::Clica(f.rbTodos);
  op::Clica(f.btnAtualizar);
  QAbstractItemModel* m = f.grid->model();
  ASSERT_EQ(m->rowCount(), 1);
  std::map<std::string, std::string> linha;
  for (int c = 0; c < m->columnCount(); ++c)
    linha[m->headerData(c, Qt::Horizontal).toString().toStdString()] =
        m->data(m->index(0, c)).toString().toStdString();
  EXPECT_EQ(linha["Código"], "2202.10.00");
  EXPECT_EQ(linha["Alíquota Nacional"], "13,45");
  EXPECT_EQ(linha["Alíquota Importação"], "1.234,125");
}

TEST_F(Operador, TheFiscalOperationListHasTitles) {
  Exec(
      "insert into operacao_fiscal (of_id, of_fk_empresa, of_descricao, of_situacao, "
      "of_tipo_operacao, of_finalidade_nfe) values (1, 5, 'Venda de mercadoria', 'A', 'S', '1')");
  TfrmCadOperacaoFiscal f(dm_);
  ASSERT_TRUE(op::ExibeAtiva(&f));
  op::Clica(f.rbTodos);
  op::Clica(f.btnAtualizar);
  QHeaderView* h = f.grid->horizontalHeader();
  QAbstractItemModel* m = f.grid->model();
  std::vector<std::string> titulos;
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (!h->isSectionHidden(c))
      titulos.push_back(m->headerData(c, Qt::Horizontal).toString().toStdString());
  }
  EXPECT_EQ(titulos,
            (std::vector<std::string>{"Situação", "ID", "Natureza da Operação", "Operação"}));
}

// The operator clicks in the right-hand empty part of each masked field and types its digits:
// none is lost and the mask holds them all.
TEST_F(Operador, EachMaskedFieldTakesItsDigitsAfterAClickInItsEmptyPart) {
  using Abre = std::function<std::unique_ptr<TfrmCadastro>(Tdm&)>;
  struct Row {
    const char* name;
    Abre abre;
    const char* campo;
    const char* digitos;
    const char* espera;
  } const rows[] = {
      {"company CNPJ", [](Tdm& d) { return std::make_unique<TfrmCadEmpresa>(d); }, "edtCNPJ",
       "12345678000195", "12.345.678/0001-95"},
      {"company CEP", [](Tdm& d) { return std::make_unique<TfrmCadEmpresa>(d); }, "edtCEP",
       "01310100", "01310-100"},
      {"recipient CEP", [](Tdm& d) { return std::make_unique<TfrmCadDestinatario>(d); }, "edtCEP",
       "20040002", "20040-002"},
      {"recipient delivery CEP", [](Tdm& d) { return std::make_unique<TfrmCadDestinatario>(d); },
       "edtEntregaCEP", "20040002", "20040-002"},
      {"carrier CEP", [](Tdm& d) { return std::make_unique<TfrmCadTransportadora>(d); }, "edtCEP",
       "30130010", "30130-010"},
      {"pick-up place CEP", [](Tdm& d) { return std::make_unique<TfrmCadLocalRetirada>(d); },
       "edtCEP", "80010000", "80010-000"},
      {"fiscal operation CFOP", [](Tdm& d) { return std::make_unique<TfrmCadOperacaoFiscal>(d); },
       "edtCFOP", "5102", "5.102"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<TfrmCadastro> f = row.abre(dm_);
    ASSERT_TRUE(op::ExibeAtiva(f.get()));
    op::Clica(f->btnNovo);
    QLineEdit* e = f->findChild<QLineEdit*>(row.campo);
    ASSERT_NE(e, nullptr);
    // the page that holds it, chosen by its tab
    for (QWidget* w = e; w && w != f.get(); w = w->parentWidget())
      if (auto* abas = qobject_cast<QTabWidget*>(
              w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        if (abas->indexOf(w) >= 0) op::ClicaAba(abas, abas->tabText(abas->indexOf(w)));
    ASSERT_TRUE(e->isVisible());
    op::ClicaNaDireita(e);
    QTest::keyClicks(e, row.digitos);
    EXPECT_EQ(e->text().toStdString(), row.espera);
    msgs_.Respostas.push_back(TMsgResposta::mrSim);
    op::Clica(f->btnCancelar);
  }
}

}  // namespace
