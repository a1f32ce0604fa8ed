/*
 * Drives the rate matrix form through its widgets against a test database, then compares the
 * screen with the table. A test starts from four stored pairs, clicks Atualizar, waits in Espera,
 * types with Digita and clicks Gravar. Celula reads the grid's model while Aliquota reads the
 * stored row by its id, so a value that is only typed is told apart from one that is saved.
 * Atualizar has to come before Digita, because the grid has no model until the first reading. What
 * the form says to the operator is checked through msgs.Exibidas.
 */
#include "app/received/urelacaoicms.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/nfe/testsupport/NFeBanco.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace {

class RelacaoICMSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // the tests' own pairs (SP 26, RJ 19, MG 11, AC 1 in the state register), in place of the
    // interstate rates the scripts seed (app/script/dados_fiscais_test.cpp checks those)
    TSQLQuery::Exec(banco.dm->FDConexao, "delete from uf_relacao_icms", {});
    Par(1, "SP", "RJ", "12");
    Par(2, "SP", "SP", "18");
    Par(3, "RJ", "SP", "12");
    Par(4, "MG", "SP", "12.3456");
  }
  // The subselects turn the state codes into uf_id values, so the pairs don't depend on the keys
  // the states received. The id is chosen by the caller because Aliquota finds the row by it
  // later.
  void Par(int id, const char* origem, const char* destino, const char* aliquota) {
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "insert into uf_relacao_icms (uficms_id, uficms_fk_uf_origem, "
                    "uficms_fk_uf_destino, uficms_aliquota) values (?, (select uf_id from uf "
                    "where uf_sigla = ?), (select uf_id from uf where uf_sigla = ?), ?)",
                    {Int(id), Txt(origem), Txt(destino), Num(aliquota)});
  }
  std::string Aliquota(int id) {
    TSQLQuery q(banco.dm->FDConexao);
    q.SetSQL("select uficms_aliquota from uf_relacao_icms where uficms_id = :p");
    q.Params.ParamByName("p").SetAsInteger(id);
    q.Open();
    // Normalized drops trailing zeros, so a stored 7.50 compares as "7.5" and 18.00 as "18". The
    // row has to exist: the first one is taken without a check.
    return q.Rows()[0][0].AsDecimal().Normalized().ToString();
  }
  static void Espera(TfrmRelacaoICMS& f) {
    QElapsedTimer t;
    t.start();
    // The form finishes its work through the event loop, so waiting must keep pumping events, in
    // slices of up to 20 ms. After 60 seconds the loop gives up and the assertion below fails
    // instead of the test hanging.
    while ((f.Ocupado() || f.Aguarde()) && t.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(f.Ocupado());
  }
  // The cell as the grid shows it.
  static std::string Celula(TfrmRelacaoICMS& f, const std::string& origem,
                            const std::string& destino) {
    QAbstractItemModel* m = f.gridRelacao->model();
    // The two marker texts keep a grid not yet read and a pair without a cell apart from a cell
    // that is there but empty, which gives "".
    if (!m) return "<sem grade>";
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->headerData(r, Qt::Vertical).toString().toStdString() == origem)
        for (int c = 1; c < m->columnCount(); ++c)
          if (m->headerData(c, Qt::Horizontal).toString().toStdString() == destino)
            return m->index(r, c).data().toString().toStdString();
    return "<ausente>";
  }
  // Types into the cell as the operator does: F2, the whole text replaced, Enter.
  static void Digita(TfrmRelacaoICMS& f, const std::string& origem, const std::string& destino,
                     const char* texto) {
    // Rows and columns are found by their header texts. Column 0 holds the origin state itself, so
    // the search for the destination starts at 1.
    QAbstractItemModel* m = f.gridRelacao->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->headerData(r, Qt::Vertical).toString().toStdString() == origem)
        for (int c = 1; c < m->columnCount(); ++c)
          if (m->headerData(c, Qt::Horizontal).toString().toStdString() == destino) {
            // the operator scrolls to the cell and clicks it
            f.gridRelacao->scrollTo(m->index(r, c));
            // The click makes the cell current, and F2 then opens the editor on the current cell.
            // Without the scroll before it, visualRect could give no usable point for a cell
            // outside the visible area.
            QTest::mouseClick(f.gridRelacao->viewport(), Qt::LeftButton, Qt::NoModifier,
                              f.gridRelacao->visualRect(m->index(r, c)).center());
            QTest::keyClick(f.gridRelacao, Qt::Key_F2);
            QLineEdit* editor = nullptr;
            // An editor from an earlier cell may still exist as a hidden child of the viewport, so
            // only a visible one counts.
            for (QLineEdit* e : f.gridRelacao->viewport()->findChildren<QLineEdit*>())
              if (e->isVisible()) editor = e;
            ASSERT_NE(editor, nullptr) << "no editor";
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClicks(editor, texto);
            QTest::keyClick(editor, Qt::Key_Return);
            // the delegate commits and closes on its next turn of the loop
            QCoreApplication::processEvents();
            // processEvents alone may leave objects marked with deleteLater in place; sending the
            // DeferredDelete events removes the closed editor before the next cell is typed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
          }
    FAIL() << "cell not found";
  }

  TNFeBanco banco;
  TMensagensGravadas msgs;
};

TEST_F(RelacaoICMSTest, LoadsTheMatrixEditsSavesAndReadsItBack) {
  TfrmRelacaoICMS f(*banco.dm);
  f.show();
  QApplication::setActiveWindow(&f);
  EXPECT_EQ(f.gridRelacao->model(), nullptr) << "nothing is read before Atualizar";
  f.btnAtualizar->click();
  Espera(f);
  TClientDataSet& t = *f.cdsTempICMS();
  // The four stored pairs have only three origins, yet there are 27 records: a state without a
  // rate still gets its row. The 28 fields are the UF column and 27 destinations.
  ASSERT_EQ(t.RecordCount(), 27);
  ASSERT_EQ(t.FieldCount(), 28);
  std::string colunas;
  for (int i = 0; i < t.FieldCount(); ++i) colunas += t.Fields(i).FieldName() + " ";
  EXPECT_EQ(colunas,
            "UF AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP "
            "TO ");
  EXPECT_EQ(Celula(f, "SP", "RJ"), "12.00");
  EXPECT_EQ(Celula(f, "MG", "SP"), "12.3456");
  if (const char* captura = std::getenv("TESSALY_CAPTURA"))
    f.grab().save(QString("%1/icms-carregado.png").arg(captura));
  EXPECT_EQ(Celula(f, "AC", "AC"), "");
  EXPECT_TRUE(f.btnGravar->isEnabled());

  // The comma is taken as the decimal separator: "7,5" shows as "7.50" in the grid and is stored
  // as 7.5.
  Digita(f, "SP", "RJ", "7,5");
  Digita(f, "AC", "AC", "4");  // a pair that is not stored
  EXPECT_EQ(Celula(f, "SP", "RJ"), "7.50");
  f.btnGravar->click();
  Espera(f);
  // The text after << is evaluated only when the expectation fails, so Exibidas[0] is not reached
  // while the list is empty.
  EXPECT_TRUE(msgs.Exibidas.empty()) << msgs.Exibidas[0].Texto;
  EXPECT_EQ(Aliquota(1), "7.5");
  EXPECT_EQ(Aliquota(4), "12.3456") << "an unchanged rate is not rewritten";
  TSQLQuery n(banco.dm->FDConexao);
  n.SetSQL("select count(*) from uf_relacao_icms");
  n.Open();
  EXPECT_EQ(n.Rows()[0][0].AsInteger(), 4) << "no pair is created";

  // Reading again replaces what was typed: SP x RJ comes back from the table, and the 4 typed for
  // AC x AC is gone because no row held it.
  f.btnAtualizar->click();
  Espera(f);
  EXPECT_EQ(Celula(f, "SP", "RJ"), "7.50");
  EXPECT_EQ(Celula(f, "AC", "AC"), "");

  // an emptied cell of a stored pair stops the save before anything is written
  Digita(f, "RJ", "SP", "13");
  // RJ x SP was given a valid 13 just before, so the stored 12 checked at the end shows that one
  // empty cell holds back the good changes too.
  Digita(f, "SP", "SP", "");
  EXPECT_EQ(Celula(f, "SP", "SP"), "");
  f.btnGravar->click();
  Espera(f);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Titulo, "Atenção");
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Erro. Informe a alíquota de SP x SP: a célula está vazia. Nada foi gravado.");
  EXPECT_EQ(Aliquota(2), "18");
  EXPECT_EQ(Aliquota(3), "12");
}

TEST_F(RelacaoICMSTest, ARateChangedByAnotherUserSinceTheReadingIsReportedAndNothingWritten) {
  TfrmRelacaoICMS f(*banco.dm);
  f.show();
  QApplication::setActiveWindow(&f);
  f.btnGravar->click();  // before any reading: nothing to write, nothing said
  Espera(f);
  EXPECT_TRUE(msgs.Exibidas.empty());
  f.btnAtualizar->click();
  Espera(f);
  Digita(f, "RJ", "SP", "11");
  Digita(f, "SP", "SP", "17");
  // Plays the other user: SP x SP was read as 18 and typed as 17, but the table now says 19. The
  // save must notice that 19 is not the 18 it read and leave the row alone.
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update uf_relacao_icms set uficms_aliquota = 19 where uficms_id = 2", {});
  f.btnGravar->click();
  Espera(f);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Erro. A alíquota foi alterada por outro usuário desde a leitura (SP x SP). Nada foi "
            "gravado: clique em Atualizar e informe os valores novamente.");
  EXPECT_EQ(Aliquota(2), "19");
  EXPECT_EQ(Aliquota(3), "12") << "the other change of the save is not written either";
  EXPECT_EQ(Celula(f, "RJ", "SP"), "11.00") << "what was typed stays on the screen";
}

}  // namespace
