/*
 * Tests the pictures by their pixels: size, transparency, colour and difference from one another.
 * The delegate is painted onto an image without a view, and the test then looks for the disc in
 * one cell and for text in the other.
 */
#include "platform/ui/TFiguras.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

namespace {

// Pixels that are neither transparent nor white nor grey: the picture's colour.
int Coloridos(const QImage& i) {
  int n = 0;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) {
      const QColor c = i.pixelColor(x, y);
      // The alpha limit drops the faint edge pixels left by antialiasing; the saturation limit
      // drops white, black and greys.
      if (c.alpha() > 200 && c.saturation() > 80) ++n;
    }
  return n;
}

}  // namespace

TEST(Figuras, EveryStatusHasItsOwnPictureAndUnknownOnesHaveNone) {
  std::vector<QImage> vistas;
  for (const char* s : {"0", "1", "2", "4", "5", "9"}) {
    SCOPED_TRACE(s);
    const QPixmap p = TFiguras::SituacaoNFe(s);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QSize(TFiguras::kTamanhoSituacao, TFiguras::kTamanhoSituacao));
    // Compares with each picture seen so far, so two codes with the same colour and mark would
    // fail here.
    for (const QImage& v : vistas) EXPECT_NE(p.toImage(), v);
    vistas.push_back(p.toImage());
  }
  // "3" lies between known codes but has no entry in the table.
  EXPECT_TRUE(TFiguras::SituacaoNFe("3").isNull());
  EXPECT_TRUE(TFiguras::SituacaoNFe("").isNull());
  EXPECT_NE(TFiguras::SituacaoCadastro(true).toImage(),
            TFiguras::SituacaoCadastro(false).toImage());
  EXPECT_EQ(TFiguras::SituacaoCadastroValor("A").toImage(),
            TFiguras::SituacaoCadastro(true).toImage());
  EXPECT_TRUE(TFiguras::SituacaoCadastroValor("X").isNull());
  // the corners stay transparent: the picture is a disc on the cell's own background
  const QImage a = TFiguras::SituacaoCadastro(true).toImage();
  EXPECT_EQ(a.pixelColor(0, 0).alpha(), 0);
  // A disc 16 pixels across covers about 200 pixels, so a limit of 100 leaves room for the white
  // mark and the soft edge.
  EXPECT_GT(Coloridos(a), 100);
}

TEST(Figuras, ShortcutPicturesAreDrawnAtTheAskedSize) {
  for (auto f :
       {TFiguraAtalho::faProdutos, TFiguraAtalho::faDestinatario, TFiguraAtalho::faGerenciarNFe,
        TFiguraAtalho::faManifesto, TFiguraAtalho::faGerenciarNFSe}) {
    SCOPED_TRACE(static_cast<int>(f));
    for (int t : {32, 48}) {
      const QPixmap p = TFiguras::Atalho(f, t);
      EXPECT_EQ(p.size(), QSize(t, t));
      // A tenth of the area must be coloured: 102 pixels at size 32 and 230 at size 48. An empty
      // or badly scaled drawing falls short.
      EXPECT_GT(Coloridos(p.toImage()), t * t / 10);
    }
  }
}

TEST(Figuras, DelegatePlacesThePictureAtItsOffsetAndDrawsNoText) {
  QStandardItemModel m(1, 2);
  m.setData(m.index(0, 0), "A", Qt::EditRole);
  m.setData(m.index(0, 1), "I", Qt::EditRole);
  TDelegateFigura d(TFiguras::SituacaoCadastroValor, 20, 1);
  // Both cells hold values that have a picture, so this column test alone decides that the second
  // is drawn as text.
  d.Coluna = [](const QModelIndex& i) { return i.column() == 0; };
  QImage img(120, 20, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  QStyleOptionViewItem o;
  o.rect = QRect(0, 0, 60, 20);
  // An enabled cell gets the normal text colour; the dark pixels counted later depend on it.
  o.state = QStyle::State_Enabled;
  d.paint(&p, o, m.index(0, 0));
  o.rect = QRect(60, 0, 60, 20);
  d.paint(&p, o, m.index(0, 1));  // not a picture column: its text as usual
  p.end();
  // the disc (green) from x = 20 and y = 1 on, nothing before
  auto verde = [&](int x, int y) {
    const QColor c = img.pixelColor(x, y);
    // On the white ground green equals red, so this is false there; on the disc, 160 against 40
    // makes it true.
    return c.green() > c.red() + 60;
  };
  EXPECT_TRUE(verde(20 + 3, 1 + 4));
  // The picture's column 8 and row 1, close to the top of the disc.
  EXPECT_TRUE(verde(20 + 8, 1 + 1));
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) ASSERT_FALSE(verde(x, y)) << x << "," << y;
  // Row 0 is just above the picture, which starts at y = 1, so this pins the vertical offset.
  EXPECT_FALSE(verde(20 + 8, 0));
  // the second cell shows its text, not a picture
  int escuros = 0;
  for (int x = 60; x < 120; ++x)
    for (int y = 0; y < 20; ++y)
      if (img.pixelColor(x, y).lightness() < 100) ++escuros;
  EXPECT_GT(escuros, 0);
  // Had "I" been drawn as a picture, its red disc would be counted here.
  EXPECT_EQ(Coloridos(img.copy(60, 0, 60, 20)), 0);
}

TEST(Figuras, ManifestSituationsAreDiscsOfTheirColourAndOtherLettersHaveNone) {
  const struct {
    const char* letra;
    QColor cor;
  } casos[] = {{"S", QColor(36, 212, 23)},   {"F", QColor(22, 64, 201)},
               {"D", QColor(168, 168, 168)}, {"C", QColor(212, 13, 13)},
               {"N", QColor(255, 31, 158)},  {"O", QColor(230, 255, 5)}};
  std::vector<QImage> vistas;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.letra);
    const QImage i = TFiguras::SituacaoManifesto(c.letra).toImage();
    ASSERT_EQ(i.size(), QSize(TFiguras::kTamanhoSituacao, TFiguras::kTamanhoSituacao));
    EXPECT_EQ(i.pixelColor(0, 0).alpha(), 0);
    // a pixel of the disc above every mark
    EXPECT_EQ(i.pixelColor(8, 3).rgb(), c.cor.rgb());
    // Six distinct images also show that the kept pictures do not share a key.
    for (const QImage& v : vistas) EXPECT_NE(i, v);
    vistas.push_back(i);
  }
  EXPECT_TRUE(TFiguras::SituacaoManifesto("X").isNull());
  EXPECT_TRUE(TFiguras::SituacaoManifesto("").isNull());
}
