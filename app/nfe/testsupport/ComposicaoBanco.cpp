/*
 * Turns the plain invoice database of TNFeBanco into one a composition screen can work with, and
 * imitates the operator's input on widgets. The registers are mostly updates of rows with id 1, so
 * the TNFeBanco constructor must have inserted them first. The widget helpers change the value and
 * then emit the signals by hand, and Coluna reads back what reached the database.
 */
#include "app/nfe/testsupport/ComposicaoBanco.h"

#include <gtest/gtest.h>

#include "platform/data/TSQLQuery.h"

void CadastrosComposicao(TNFeBanco& b) {
  // keys past the rows the test database inserted by hand
  for (const char* g : {"GEN_NF", "GEN_NF_PRODUTO", "GEN_NF_PAGAMENTO"})
    TSQLQuery::Exec(b.dm->FDConexao, std::string("alter sequence ") + g + " restart with 100", {});
  b.Alterar("OPERACAO_FISCAL", "OF_ID", 1,
            {{"OF_SITUACAO", Txt("A")},
             {"OF_FINALIDADE_NFE", Txt("1")},
             {"OF_NF_VENDA_CONSUMIDOR_FINAL", Txt("S")},
             {"OF_NF_IMPORT_EXPORT", Txt("N")},
             {"OF_ICMS_FK_STB", Txt("00")},
             {"OF_ICMS_ALIQUOTA", Num("18")},
             {"OF_MOD_BASE_ICMS", Txt("V")},
             {"OF_IPI_FK_STB", Txt("53")},
             {"OF_IPI_FK_ENQUADRAMENTO", Int(1)},
             {"OF_IPI_TIPO_TRIBUTACAO", Txt("A")},
             {"OF_PIS_FK_STB", Txt("01")},
             {"OF_PIS_ALIQUOTA", Num("1.65")},
             {"OF_PIS_TIPO_TRIBUTACAO", Txt("A")},
             {"OF_COFINS_FK_STB", Txt("01")},
             {"OF_COFINS_ALIQUOTA", Num("7.6")},
             {"OF_COFINS_TIPO_TRIBUTACAO", Txt("A")}});
  b.Inserir("OPERACAO_FISCAL_CFOP",
            {{"OFCFOP_ID", Int(1)}, {"OFCFOP_FK_OF", Int(1)}, {"OFCFOP_FK_CFOP", Txt("5.102")}});
  b.Alterar("PRODUTOS", "PROD_ID", 1,
            {{"PROD_VALOR_UNITARIO", Num("12.50")},
             {"PROD_FK_UNIDADE", Int(1)},
             {"PROD_FK_ORIGEM_MERCADORIA", Txt("0")}});
  b.Alterar("DESTINATARIO", "DEST_ID", 1,
            {{"DEST_SITUACAO", Txt("A")},
             {"DEST_FK_MUNICIPIO", Int(3830)},
             {"DEST_LOGRADOURO", Txt("AV PAULISTA")},
             {"DEST_NUMERO", Txt("1000")},
             {"DEST_BAIRRO", Txt("BELA VISTA")},
             {"DEST_CEP", Txt("01310100")}});
}

// A key missing from the list fails the test, but ASSERT_GE returns only from this function: the
// caller goes on with the old selection and no signal emitted.
void Escolhe(QComboBox* c, const std::string& chave) {
  const int i = c->findData(QString::fromStdString(chave));
  ASSERT_GE(i, 0) << c->objectName().toStdString() << " sem " << chave;
  c->setCurrentIndex(i);
  // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice.
  Q_EMIT c->activated(i);
}

// setText emits textChanged but not textEdited, hence the two signals by hand, in the order typing
// and leaving give them.
void Digita(QLineEdit* e, const std::string& t) {
  e->setText(QString::fromStdString(t));
  Q_EMIT e->textEdited(e->text());
  Q_EMIT e->editingFinished();
}

// A null in the column and a query without rows give the same result, so a test that must tell
// them apart should count rows.
TDBValue Coluna(TNFeBanco& b, const std::string& sql) {
  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  TSQLQuery::Fetch(b.dm->FDConexao, sql, {}, defs, rows);
  return rows.empty() ? TDBValue() : rows[0][0];
}
