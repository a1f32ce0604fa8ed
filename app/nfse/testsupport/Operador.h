#pragma once
// The operator's hands on the NFS-e screens: typing into a line edit (replacing what it held)
// and leaving it, choosing an item of a combo box by keyboard, and clicking a button, which
// answers the text of the first "Atenção" box the click showed. Header-only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "platform/ui/TMensagem.h"

namespace teste_nfse_telas {

// Types the text key by key (any character, as a keyboard layout would give it).
inline void Teclas(QWidget* w, const QString& texto) {
  for (const QChar ch : texto) {
    const int tecla = ch.unicode() < 128 ? QChar(ch).toUpper().unicode() : 0;
    QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
    QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &aperta);
    QApplication::sendEvent(w, &solta);
  }
}

inline void Digita(QLineEdit* e, const std::string& texto) {
  ASSERT_NE(e, nullptr);
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  Teclas(e, QString::fromStdString(texto));
  // leaving the box, as Tab does
  QTest::keyClick(e, Qt::Key_Enter);
  Q_EMIT e->editingFinished();
}

inline void DigitaMemo(QPlainTextEdit* m, const std::string& texto) {
  m->setFocus();
  Teclas(m, QString::fromStdString(texto));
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
