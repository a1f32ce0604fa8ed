/*
 * Runs the dialog modally and inspects it from a timer, since exec() blocks the test until the
 * dialog closes.
 */
#include "app/received/TfrmConsultaCNPJEdge.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

TEST(ConsultaCNPJ, ShowsTheCNPJSaysTheLookupIsNotAvailableAndCloses) {
  TfrmConsultaCNPJEdge f;
  f.SetCNPJConsultar("11.222.333/0001-81");
  EXPECT_EQ(f.windowTitle().toStdString(), "Consultar dados na Receita Federal");
  EXPECT_EQ(f.CNPJConsultar(), "11.222.333/0001-81");
  bool visivel = false;
  QTimer::singleShot(0, [&] {
    visivel = f.isVisible();
    EXPECT_EQ(f.lblCNPJ->text().toStdString(), "CNPJ: 11.222.333/0001-81");
    EXPECT_EQ(f.lblAviso->text().toStdString(), TfrmConsultaCNPJEdge::kIndisponivel);
    f.btnCancelar->click();
  });
  // If the click fails to close the dialog, this ends exec() with 99 and the comparison below
  // fails instead of the test hanging.
  QTimer::singleShot(5000, &f, [&] { f.done(99); });
  EXPECT_EQ(f.exec(), QDialog::Rejected);
  EXPECT_TRUE(visivel);
}
