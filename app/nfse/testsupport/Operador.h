#pragma once
// The operator's hands on the NFS-e screens: typing into a line edit (replacing what it held)
// and leaving it, choosing an item of a combo box by keyboard, and clicking a button, which
// answers the text of the first "Atenção" box the click showed. Header-only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace teste_nfse_telas {

// The platform's operator hands, with the texts of these tests.
inline void Teclas(QWidget* w, const QString& texto) { operador::Teclas(w, texto); }

// Types over what the box held and leaves it with Tab.
inline void Digita(QLineEdit* e, const std::string& texto) {
  ASSERT_NE(e, nullptr);
  operador::Digita(e, QString::fromStdString(texto));
}

inline void DigitaMemo(QPlainTextEdit* m, const std::string& texto) {
  operador::Teclas(m, QString::fromStdString(texto));
}

// Chooses the item whose text starts with `texto` with the arrow keys, as the operator does.
inline void Escolhe(QComboBox* c, const std::string& texto) {
  ASSERT_NE(c, nullptr);
  const int alvo = c->findText(QString::fromStdString(texto), Qt::MatchStartsWith);
  ASSERT_GE(alvo, 0) << c->objectName().toStdString() << ": " << texto;
  c->setFocus();
  QTest::keyClick(c, Qt::Key_Home);
  for (int i = 0; i < alvo; ++i) QTest::keyClick(c, Qt::Key_Down);
  ASSERT_EQ(c->currentIndex(), alvo);
  if (alvo == 0) Q_EMIT c->activated(0);  // Home on the first item changes nothing
}

inline std::string Clica(TMensagensGravadas& msgs, QPushButton* b) {
  const size_t antes = msgs.Exibidas.size();
  QTest::mouseClick(b, Qt::LeftButton);
  for (size_t i = antes; i < msgs.Exibidas.size(); ++i)
    if (msgs.Exibidas[i].Titulo == "Atenção" && msgs.Exibidas[i].Botoes == TMsgBotoes::mbOK)
      return msgs.Exibidas[i].Texto;
  return "";
}

}  // namespace teste_nfse_telas
