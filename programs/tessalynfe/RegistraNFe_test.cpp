// The management grid's "Informar Data de Emissão NF-e" as the main program wires it: the
// operator right-clicks the row, chooses the entry, types the new date and confirms; the invoice
// not issued yet takes it and the grid shows it.
#include "programs/tessalynfe/RegistraNFe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/uinfodataemissaonfe.h"
#include "app/nfe/unfe.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"
#include "programs/tessalynfe/uprincipal.h"

namespace {

TEST(RegistraNFe, InformarDataDeEmissaoFromTheGridChangesTheDateOfANotIssuedInvoice) {
  TNFeBanco b;
  TMensagensGravadas msgs;
  b.Alterar("NF", "NF_ID", 1, {{"NF_DATA_LANCAMENTO", Data(2026, 12, 12)}});
  tessalynfe::TfrmPrincipal principal;  // registers the invoice screens
  principal.IniciaAoMostrar = false;
  TfrmNFe t(*b.dm);
  ASSERT_TRUE(operador::ExibeAtiva(&t));
  EXPECT_TRUE(operador::DigitaData(t.edtDe, QDate(2026, 12, 12)));
  EXPECT_TRUE(operador::DigitaData(t.edtAte, QDate(2026, 12, 12)));
  operador::Clica(t.btnAtualizar);
  ASSERT_EQ(t.gridPrincipal->model()->rowCount(), 1);

  QDate mostrada;
  TRoteiro r;
  r.Quando<TfrmInfoDataEmissaoNFe>("data de emissão", [&](TfrmInfoDataEmissaoNFe& d) {
    mostrada = d.edtDataEmissao->date();
    ASSERT_TRUE(operador::ExibeAtiva(d.edtDataEmissao));
    d.edtDataEmissao->setFocus(Qt::TabFocusReason);
    d.edtDataEmissao->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d.edtDataEmissao, "20122026");
    EXPECT_EQ(d.edtDataEmissao->date(), QDate(2026, 12, 20));
    msgs.Respostas = {TMsgResposta::mrSim};
    operador::Clica(d.btnConfirma);
    EXPECT_FALSE(d.isVisible());
  });
  r.Inicia();
  // the right button on the row, then the entry of the grid's menu
  QTableView& g = *t.gridPrincipal;
  const QPoint ponto = g.visualRect(g.model()->index(0, 2)).center();
  QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
  ASSERT_TRUE(
      operador::EscolheNoMenuDeContexto(g.viewport(), ponto, t.popGrid, t.InformarDataEmissao1));
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());

  EXPECT_EQ(mostrada, QDate(2026, 12, 10));  // the dialog opened on the invoice's own date
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Data de emissão alterada com sucesso!");
  EXPECT_EQ(Coluna(b, "select nf_data_emissao from nf where nf_id = 1").AsDateTime(),
            TDateTime::EncodeDate(2026, 12, 20));
  EXPECT_EQ(dmNFe->cdsGridNFe.FieldByName("NF_DATA_EMISSAO").AsDateTime(),
            TDateTime::EncodeDate(2026, 12, 20));
}

}  // namespace
