#include "platform/ui/TRotuloResumido.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

// A text far wider than the screen in a footer beside two buttons: the window keeps the width
// it was given, the label draws what fits ending in "…" (its line breaks as blanks) and keeps the
// whole text; as the operator widens or narrows the window the label draws more or less of it,
// never past its width; a short text is drawn whole. The text is the program's (a provider's
// refusal): the operator has no hand in it, only in the window's size.
TEST(RotuloResumido, ALongTextNeverWidensItsWindow) {
  QWidget janela;
  auto* h = new QHBoxLayout(&janela);
  auto* rotulo = new TRotuloResumido;
  h->addWidget(rotulo, 1);
  h->addWidget(new QPushButton("RESUMO"));
  h->addWidget(new QPushButton("Fechar"));
  QString longo = "Provedor: Não é possível emitir NFS-e para o município da empresa.\r\r";
  for (int i = 0; i < 40; ++i) longo += "O que fazer: marque a opção na aba NFS-e. ";
  rotulo->setText(longo);
  janela.resize(800, 40);
  janela.show();
  EXPECT_LE(janela.minimumSizeHint().width(), 400);
  EXPECT_EQ(janela.width(), 800);
  EXPECT_LE(rotulo->sizeHint().width(), 490);
  EXPECT_EQ(rotulo->text(), longo);
  const QString visivel = rotulo->Visivel();
  EXPECT_TRUE(visivel.endsWith(QString::fromUtf8("…"))) << visivel.toStdString();
  EXPECT_TRUE(visivel.startsWith("Provedor: Não é possível emitir")) << visivel.toStdString();
  EXPECT_FALSE(visivel.contains('\r'));
  EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(visivel), rotulo->contentsRect().width());

  // the operator drags the window wider, then narrower
  QString antes = visivel;
  for (const int largura : {1200, 500}) {
    SCOPED_TRACE(largura);
    janela.resize(largura, 40);
    QApplication::processEvents();
    EXPECT_EQ(janela.width(), largura);
    const QString agora = rotulo->Visivel();
    EXPECT_TRUE(agora.endsWith(QString::fromUtf8("…"))) << agora.toStdString();
    EXPECT_TRUE(agora.startsWith("Provedor:")) << agora.toStdString();
    EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(agora), rotulo->contentsRect().width());
    if (largura > 800)
      EXPECT_GT(agora.size(), antes.size());
    else
      EXPECT_LT(agora.size(), visivel.size());
    EXPECT_EQ(rotulo->text(), longo);
    antes = agora;
  }

  rotulo->setText("Provedor: Betha");
  EXPECT_EQ(rotulo->Visivel(), "Provedor: Betha");
}
