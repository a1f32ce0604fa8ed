#include "platform/ui/TCampoMascara.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/testsupport/Operador.h"

namespace {

namespace op = operador;

struct TCaso {
  const char* nome;
  const char* mascara;
  const char* antes;  // typed before the click ("" = empty field)
  const char* digitos;
  const char* espera;  // text() after the click and the digits
};

// A click in the right-hand empty part, then digits: none falls off the mask.
TEST(TCampoMascara, AClickPastTheTypedTextLosesNoDigit) {
  const TCaso casos[] = {
      {"empty CNPJ", "99.999.999/9999-99;_", "", "12345678000195", "12.345.678/0001-95"},
      {"empty CEP", "99999-999;_", "", "01310100", "01310-100"},
      {"empty CFOP", "9.999;_", "", "5102", "5.102"},
      {"empty date", "99/99/9999;_", "", "31122026", "31/12/2026"},
      {"half-typed CEP, the rest after the hyphen", "99999-999;_", "01310", "100", "01310-100"},
      {"half-typed CNPJ", "99.999.999/9999-99;_", "1234", "5678000195", "12.345.678/0001-95"},
  };
  QWidget janela;
  auto* l = new QVBoxLayout(&janela);
  auto* outro = new QLineEdit(&janela);
  auto* e = new QLineEdit(&janela);
  l->addWidget(outro);
  l->addWidget(e);
  janela.resize(400, 80);
  ASSERT_TRUE(op::ExibeAtiva(&janela));
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    DefineMascara(e, c.mascara);
    e->clear();
    outro->setFocus();
    if (*c.antes) {
      op::ClicaNaDireita(e);
      QTest::keyClicks(e, c.antes);
      outro->setFocus();
    }
    op::ClicaNaDireita(e);
    EXPECT_EQ(e->cursorPosition(), PrimeiraPosicaoLivre(e));
    QTest::keyClicks(e, c.digitos);
    EXPECT_EQ(e->text().toStdString(), c.espera);
  }
}

// A click inside the typed digits keeps its place: the operator is mending one of them.
TEST(TCampoMascara, AClickInsideTheTypedTextStaysWhereItWas) {
  QLineEdit e;
  DefineMascara(&e, "99999-999;_");
  DefineMascara(&e, "99999-999;_");  // twice: still one click rule
  e.resize(300, 30);
  ASSERT_TRUE(op::ExibeAtiva(&e));
  QTest::keyClicks(&e, "01310100");
  QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(3, e.height() / 2));
  EXPECT_EQ(e.cursorPosition(), 0);
  QTest::keyClick(&e, Qt::Key_Delete);
  QTest::keyClicks(&e, "9");
  EXPECT_EQ(e.text().toStdString(), "91310-100");
}

}  // namespace
