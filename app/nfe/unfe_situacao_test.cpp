// The management grid draws each invoice's status as its picture, 20 pixels from the cell's left
// edge and centred in its height, with no text; checked on the pixels of the grid painted
// offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QTableView>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/unfe.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TFiguras.h"
#include "platform/ui/TMensagem.h"

namespace {

// One invoice per status is stored, the real screen is shown with its initial filter, and a single
// grab of the grid is compared, row by row, with the pictures TFiguras gives for the dataset's own
// values.
TEST(SituacaoGridNFe, EveryStatusCellShowsItsPictureAtTwentyPixels) {
  TNFeBanco banco;
  TMensagensGravadas msgs;
  tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
  const QDate hoje = HojeDaMaquina();
  const TDBValue lancamento = Data(hoje.year(), hoje.month(), hoje.day());
  // Invoice 1 is updated rather than inserted, so status "0" uses that row and the loop below adds
  // ids 2 to 6.
  banco.Alterar("NF", "NF_ID", 1, {{"NF_EMITIDA", Txt("0")}, {"NF_DATA_LANCAMENTO", lancamento}});
  int64_t id = 2;
  for (const char* s : {"1", "2", "4", "5", "9"})
    banco.Inserir("NF", {{"NF_ID", Int(id++)},
                         {"NF_FK_EMPRESA", Int(1)},
                         {"NF_EMITIDA", Txt(s)},
                         {"NF_DEST_ID", Int(1)},
                         {"NF_DATA_LANCAMENTO", lancamento}});
  TfrmNFe f(*banco.dm);
  f.resize(1200, 600);
  f.show();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  QTableView* g = f.gridPrincipal;
  auto* m = static_cast<TDataSetModel*>(g->model());
  // Stays -1 when no column shows the field, and the assertion then stops the test before the
  // index is used.
  int coluna = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->FieldOfColumn(c)->FieldName() == "NF_EMITIDA") coluna = c;
  ASSERT_GE(coluna, 0);
  // One updated row plus five inserted; a row lost to the filter would otherwise leave its status
  // unchecked.
  ASSERT_EQ(m->rowCount(), 6);
  // The viewport is grabbed, not the whole table, because visualRect gives viewport coordinates,
  // without the headers.
  const QImage tela = g->viewport()->grab().toImage();
  // Cell positions are logical and image pixels physical: at a ratio of 2, logical x 20 is read at
  // pixel 40.
  const qreal dpr = tela.devicePixelRatio();
  const char* captura = std::getenv("TESSALY_CAPTURA");
  if (captura) f.grab().save(QString("%1/situacao-gerenciamento.png").arg(captura));
  TClientDataSet& grid = dmNFe->cdsGridNFe;
  for (int linha = 0; linha < m->rowCount(); ++linha) {
    const std::string s = grid.ValueAt(linha, grid.FieldByName("NF_EMITIDA").Index()).AsString();
    SCOPED_TRACE(s);
    const QImage figura = TFiguras::SituacaoNFe(s).toImage();
    const QRect cel = g->visualRect(m->index(linha, coluna));
    // Integer division: a 16-pixel picture in a 29-pixel cell starts 6 below its top.
    const int topo = cel.top() + (cel.height() - figura.height()) / 2;
    // every opaque pixel of the picture is where the picture was drawn
    int conferidos = 0;
    for (int y = 0; y < figura.height(); ++y)
      for (int x = 0; x < figura.width(); ++x) {
        const QColor esperado = figura.pixelColor(x, y);
        // Translucent pixels blend with the cell's background, so they have no fixed colour to
        // expect.
        if (esperado.alpha() < 255) continue;
        const QColor visto = tela.pixelColor(static_cast<int>((cel.left() + 20 + x) * dpr),
                                             static_cast<int>((topo + y) * dpr));
        // The three channel differences are summed: 4+4+4 passes, 5+4+4 fails.
        ASSERT_LE(std::abs(visto.red() - esperado.red()) +
                      std::abs(visto.green() - esperado.green()) +
                      std::abs(visto.blue() - esperado.blue()),
                  12)
            << x << "," << y;
        ++conferidos;
      }
    // Without this, an empty picture would skip the loops and pass.
    EXPECT_GT(conferidos, 20);
    // nothing of it left of the offset: no text, no picture
    const QColor fundo = tela.pixelColor(static_cast<int>((cel.left() + 2) * dpr),
                                         static_cast<int>((topo + 8) * dpr));
    for (int x = 0; x < 19; ++x) {
      const QColor c = tela.pixelColor(static_cast<int>((cel.left() + x) * dpr),
                                       static_cast<int>((topo + 8) * dpr));
      EXPECT_EQ(c, fundo) << x;
    }
  }
  // the status filter shows the same pictures
  EXPECT_EQ(
      f.cbSituacao->itemIcon(2).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
      TFiguras::SituacaoNFe("1").toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
