// The combo-box loaders, on Firebird (embedded and server), their variants as a table.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "framework/KvConexao.h"
#include "framework/TClassUtils.h"
#include "framework/testsupport/BaseERP.h"

namespace {

using kv::TClassUtils;
using KvTipos::TTipoMovimento;

// Checks the loaders against a real database, comparing the items, selection, drop-down count and
// width they leave in a box. The fixture adds a few rows per register, chosen so that filters,
// null values and sorting show in the result. One test runs a table of cases, each on a fresh box;
// the other follows a single box through growing, shrinking and failing lists, then turns to years
// and months. The pool has to be registered before a pooled loader is expected to fill anything.
std::vector<std::string> Itens(const QComboBox& c) {
  std::vector<std::string> v;
  for (int i = 0; i < c.count(); ++i) v.push_back(c.itemText(i).toStdString());
  return v;
}

class TCombos : public TTesteERP {
 protected:
  void SetUp() override {
    TTesteERP::SetUp();
    // A skip raised in the base SetUp only ends that function, so it is checked here before erp_
    // is used.
    if (IsSkipped()) return;
    // The rows are meant to expose mistakes: the banks stand out of alphabetical order with one
    // inactive, a cost centre has a null status, and one entry code has a null in the column that
    // tells whether it calculates. Changing a text also changes the widths expected below.
    erp_->Executa({
        "insert into BANCOS values (1, 'Banco B', 1)",
        "insert into BANCOS values (2, 'Banco A', 1)",
        "insert into BANCOS values (3, 'Banco Inativo', 2)",
        "insert into CONFIG_EMP (CONFEMP_FK_EMPRESA, CONFEMP_TAB_EST_DEPOSITO) values (1, 1)",
        "insert into CONFIG_EMP (CONFEMP_FK_EMPRESA, CONFEMP_TAB_EST_DEPOSITO) values (2, 1)",
        "insert into EST_DEPOSITO values (1, 'Central', 1, 1)",
        "insert into SIT_OPERAC_SIMPLES values (1, '101 - Tributada com permissão de crédito')",
        "insert into SIT_OPERAC_SIMPLES values (2, '102 - Sem permissão de crédito')",
        "insert into SIT_OPERAC_SIMPLES values (3, '900 - Outros')",
        "insert into SIT_TRIBUT_PIS_COFINS values (1, '01', '01 - Tributável', 'S', 'S')",
        "insert into SIT_TRIBUT_PIS_COFINS values (2, '49', '49 - Outras saídas', 'S', 'N')",
        "insert into SIT_TRIBUT_PIS_COFINS values (3, '50', '50 - Crédito', 'E', 'S')",
        "insert into SIT_TRIBUT_PIS_COFINS values (4, '98', '98 - Outras entradas', 'E', null)",
        "insert into CENTRO_CUSTO values (1, 'Vendas externas da filial', 1, 1)",
        "insert into CENTRO_CUSTO values (2, 'Compras', null, 1)",
        "insert into CENTRO_CUSTO_REL_PERFIL values (1, 2, 5)",
        "insert into SPED_TIPO_ITEM values ('01', 'Matéria-prima')",
        "insert into SPED_TIPO_ITEM values ('00', 'Mercadoria para revenda')",
        "insert into TIPO_PAG_RECEB values (1, 'Boleto a receber', 'R', 1)",
        "insert into TIPO_PAG_RECEB values (2, 'Fornecedores', 'P', 1)",
    });
  }
};

TEST_P(TCombos, VariantsDropDownCountsAndWidths) {
  erp_->RegistraPool();
  struct Row {
    const char* name;
    // Calls the overload under test. The cases that use c_ go through the connection, the others
    // through the pool.
    std::function<void(QComboBox&)> carrega;
    std::vector<std::string> itens;
    int indice;
    // Rows plus two, not counting an empty first item: two banks give 4, and no rows give 2.
    int contagem;
    int largura;  // -1: not set
  } rows[] = {
      {"standard, pooled",
       [](QComboBox& b) { TClassUtils::LoadComboBanco(&b); },
       {"", "Banco A", "Banco B"},
       -1,
       4,
       -1},
      {"standard, with a connection",
       [&](QComboBox& b) { TClassUtils::LoadComboBanco(c_, &b); },
       {"", "Banco A", "Banco B"},
       -1,
       4,
       -1},
      {"single row selected",
       [&](QComboBox& b) { TClassUtils::LoadComboDeposito(c_, &b, 1); },
       {"Central"},
       0,
       3,
       -1},
      {"first row selected, three rows",
       [&](QComboBox& b) { TClassUtils::LoadComboCSOSN(c_, &b); },
       {"101 - Tributada com permissão de crédito", "102 - Sem permissão de crédito",
        "900 - Outros"},
       0,
       5,
       -1},
      {"no rows, first row selected",
       [&](QComboBox& b) { TClassUtils::LoadComboCSTOrigem(c_, &b); },
       {},
       -1,
       2,
       -1},
      {"no rows, standard",
       [](QComboBox& b) { TClassUtils::LoadComboGrupoCliente(&b); },
       {""},
       -1,
       2,
       -1},
      {"the dropped width follows the longest item",
       [&](QComboBox& b) { TClassUtils::LoadComboCentroCusto(c_, &b, 1, 0); },
       {"", "Compras", "Vendas externas da filial"},
       -1,
       4,
       7 * 25},
      {"a profile filter",
       [](QComboBox& b) { TClassUtils::LoadComboCentroCusto(&b, 1, 5); },
       {"", "Compras"},
       -1,
       3,
       7 * 7},
      {"exit codes of an invoiced movement",
       [](QComboBox& b) { TClassUtils::LoadComboCSTPISCofins(&b, TTipoMovimento::tmSaida, true); },
       {"", "01 - Tributável", "49 - Outras saídas"},
       -1,
       4,
       7 * 18},
      {"entry codes not invoiced leave out those that calculate",
       [](QComboBox& b) {
         // tmOutrasEntradas becomes "E", which leaves codes 50 and 98; 50 calculates and is
         // dropped, while 98 has a null there and stays. Its text is 20 characters long.
         TClassUtils::LoadComboCSTPISCofins(&b, TTipoMovimento::tmOutrasEntradas, false);
       },
       {"", "98 - Outras entradas"},
       -1,
       3,
       7 * 20},
      {"\"T\" as text is an entry",
       [](QComboBox& b) { TClassUtils::LoadComboCSTPISCofins(&b, "T", true); },
       {"", "50 - Crédito", "98 - Outras entradas"},
       -1,
       4,
       7 * 20},
      {"a lower-case e is an exit",
       [](QComboBox& b) { TClassUtils::LoadComboCSTPISCofins(&b, "e", true); },
       {"", "01 - Tributável", "49 - Outras saídas"},
       -1,
       4,
       7 * 18},
      {"code and description joined",
       [](QComboBox& b) { TClassUtils::LoadComboTipoItem(&b); },
       {"", "00|Mercadoria para revenda", "01|Matéria-prima"},
       -1,
       4,
       -1},
      {"receivable kinds",
       [](QComboBox& b) { TClassUtils::LoadComboTipoPagtoRec(&b, "R"); },
       {"", "Boleto a receber"},
       -1,
       3,
       -1},
      {"a lower-case r lists payables",
       [](QComboBox& b) { TClassUtils::LoadComboTipoPagtoRec(&b, "r"); },
       {"", "Fornecedores"},
       -1,
       3,
       -1},
      {"a quote in the state runs a valid statement",
       [](QComboBox& b) { TClassUtils::LoadComboMunicipio(&b, "S'P"); },
       {""},
       -1,
       2,
       -1},
      {"municipalities with a connection: always 20 lines",
       [&](QComboBox& b) { TClassUtils::LoadComboMunicipio(c_, &b, "AC"); },
       {},
       -1,
       20,
       -1},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new box for each case, so no item, count or width carries over from the one before.
    QComboBox b;
    b.view()->setMinimumWidth(0);
    // A value no case expects, so a loader that never set the count would fail the comparison.
    b.setMaxVisibleItems(99);
    r.carrega(b);
    // The municipalities are counted in the database instead of being listed in the table, whose
    // items stay empty for this case. The one added is the empty first item.
    if (std::string(r.name).rfind("municipalities", 0) == 0) {
      EXPECT_EQ(b.count(),
                std::stoi(erp_->Valor("select count(*) from MUNICIPIOS_IBGE m join UF u "
                                      "on u.UF_ID = m.MI_FK_UF where u.UF_SIGLA = 'AC'")) +
                    1);
    } else {
      EXPECT_EQ(Itens(b), r.itens);
    }
    EXPECT_EQ(b.currentIndex(), r.indice);
    EXPECT_EQ(b.maxVisibleItems(), r.contagem);
    // Cases with -1 say nothing about the width, so it is not compared for them.
    if (r.largura >= 0) EXPECT_EQ(b.view()->minimumWidth(), r.largura);
  }
}

TEST_P(TCombos, ManyRowsYearsMonthsAndFailures) {
  std::vector<std::string> sql;
  // Twenty rows, 10 to 29, the point where the count reaches its ceiling.
  for (int i = 10; i < 30; ++i)
    sql.push_back("insert into SEGMENTO_MERCADO values (" + std::to_string(i) + ", 'Segmento " +
                  std::to_string(i) + "')");
  erp_->Executa(sql);
  QComboBox b;
  TClassUtils::LoadComboSegmentoMercado(c_, &b);
  // Twenty rows and the empty item.
  EXPECT_EQ(b.count(), 21);
  EXPECT_EQ(b.maxVisibleItems(), 22) << "20 rows";
  erp_->Executa({"delete from SEGMENTO_MERCADO where SEGM_ID = 10"});
  TClassUtils::LoadComboSegmentoMercado(c_, &b);
  // One row fewer falls under the ceiling, so the count is 19 + 2. The same box is reused, which
  // also shows that loading replaces the items instead of adding to them.
  EXPECT_EQ(b.maxVisibleItems(), 21) << "19 rows";

  // a failing statement leaves the box as it was: raised with a connection, silent pooled
  erp_->Executa({"drop table SEGMENTO_MERCADO"});
  EXPECT_THROW(TClassUtils::LoadComboSegmentoMercado(c_, &b), EDatabaseError);
  // Still the 19 rows and the empty item of the last good load, since the statement failed before
  // the box was cleared.
  EXPECT_EQ(b.count(), 20);
  // Registered only now, as the loads above all use the connection.
  erp_->RegistraPool();
  TClassUtils::LoadComboSegmentoMercado(&b);
  EXPECT_EQ(b.count(), 20);
  // Not a combo box, so both overloads must leave it alone without raising anything.
  QLineEdit outro("x");
  TClassUtils::LoadComboBanco(&outro);
  TClassUtils::LoadComboBanco(c_, &outro);
  EXPECT_EQ(outro.text().toStdString(), "x");

  // Fixes the current year at 2026 so that the default range can be compared with constants.
  TClassUtils::SetRelogio([] { return TDateTime::EncodeDate(2026, 3, 1); });
  QComboBox anos;
  TClassUtils::LoadComboAno(&anos, 0, 0, false);
  // The empty item and the eleven years from 2016 to 2026.
  ASSERT_EQ(anos.count(), 12);
  EXPECT_EQ(anos.itemText(1).toStdString(), "2016");
  EXPECT_EQ(anos.itemText(11).toStdString(), "2026");
  EXPECT_EQ(anos.currentIndex(), 0);
  TClassUtils::LoadComboAno(&anos, 0, 0, true);
  EXPECT_EQ(anos.itemText(1).toStdString(), "2026");
  // A start after the end leaves just the empty item.
  TClassUtils::LoadComboAno(&anos, 2030, 2020, false);
  EXPECT_EQ(Itens(anos), (std::vector<std::string>{""}));
  // The clock is set through a static method and would outlast this test, so it is put back before
  // going on.
  TClassUtils::SetRelogio(nullptr);
  QComboBox meses;
  TClassUtils::LoadComboMes(&meses, 3, 5);
  EXPECT_EQ(Itens(meses), (std::vector<std::string>{"", "Março", "Abril", "Maio"}));
  // The end month plus one, 5 + 1, although the box holds only four items.
  EXPECT_EQ(meses.maxVisibleItems(), 6);
  EXPECT_EQ(meses.currentIndex(), -1);
  TClassUtils::LoadComboMes(&meses, 1, 12);
  EXPECT_EQ(meses.count(), 13);
  EXPECT_EQ(meses.maxVisibleItems(), 13);
}

// Cases written with TEST_P run only once they are instantiated with parameters, so both tests
// depend on this line.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TCombos);

}  // namespace
