#include "platform/ui/TRotuloResumido.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

// A text far wider than the screen in a footer beside two buttons: the window keeps the width
// it was given, the label draws what fits ending in "…" (its line breaks as blanks) and keeps the
// whole text; a short text is drawn whole.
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

  rotulo->setText("Provedor: Betha");
  EXPECT_EQ(rotulo->Visivel(), "Provedor: Betha");
}
