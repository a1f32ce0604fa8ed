#pragma once
// The printer dialog (Qt Print Support's) answered as an operator does, with the mouse and the
// keyboard. Header-only; the test links Qt Test and Qt Print Support.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <string>
#include <utility>

#include "platform/ui/testsupport/Operador.h"

namespace teste {

// The printer dialog as the operator answers it: `impressora` chosen with the mouse, the copies
// typed (`paginas` from-to typed in the options, when given), then "Imprimir". What the dialog
// showed chosen goes to `preescolhida` and `copiasMostradas`.
struct TRespostaImpressao {
  QString impressora;
  const char* copias = "1";
  std::pair<int, int> paginas = {0, 0};
  std::string preescolhida, copiasMostradas;
  TRespostaImpressao(QString i, const char* c, std::pair<int, int> p = {0, 0})
      : impressora(std::move(i)), copias(c), paginas(p) {}
  void operator()(QDialog& d) {
    ASSERT_NE(dynamic_cast<QPrintDialog*>(&d), nullptr) << d.windowTitle().toStdString();
    auto* impressoras = d.findChild<QComboBox*>("printers");
    auto* nCopias = d.findChild<QSpinBox*>("copies");
    ASSERT_TRUE(impressoras && nCopias);
    preescolhida = impressoras->currentText().toStdString();
    copiasMostradas = std::to_string(nCopias->value());
    ASSERT_TRUE(operador::EscolheComMouse(impressoras, impressora));
    if (paginas.first > 0) {
      for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text().remove('&').startsWith("Opções")) operador::Clica(b);
      auto* faixa = d.findChild<QRadioButton*>("printRange");
      auto* de = d.findChild<QSpinBox*>("from");
      auto* ate = d.findChild<QSpinBox*>("to");
      ASSERT_TRUE(faixa && de && ate);
      ASSERT_TRUE(faixa->isVisible());
      operador::Clica(faixa);
      ate->selectAll();
      QTest::keyClicks(ate, QString::number(paginas.second));
      de->selectAll();
      QTest::keyClicks(de, QString::number(paginas.first));
      QTest::keyClick(de, Qt::Key_Tab);
    }
    nCopias->selectAll();
    QTest::keyClicks(nCopias, copias);
    QTest::keyClick(nCopias, Qt::Key_Tab);
    auto* caixa = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(caixa, nullptr);
    operador::Clica(caixa->button(QDialogButtonBox::Ok));
  }
};

}  // namespace teste
