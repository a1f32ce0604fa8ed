// The screen-driving helper of the tests: a step that lets events run while it works keeps its
// window from the next step of the same screen class.
#include "app/nfe/testsupport/Roteiro.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

TEST(Roteiro, AStepThatLetsEventsRunKeepsItsWindowFromTheNextStep) {
  std::vector<QDialog*> vistas;
  TRoteiro r;
  for (const char* nome : {"primeira", "segunda"})
    r.Quando<QDialog>(nome, [&](QDialog& d) {
      vistas.push_back(&d);
      // as a step waiting for its window to become active does on a loaded machine
      QTest::qWait(200);
      d.accept();
    });
  r.Inicia();
  QDialog a, b;
  a.exec();
  // a window no step is left for is closed, so that a failure does not hang
  QTimer::singleShot(5000, &b, &QDialog::reject);
  b.exec();
  EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  EXPECT_EQ(vistas, (std::vector<QDialog*>{&a, &b}));
}

}  // namespace
