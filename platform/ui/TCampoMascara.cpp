#include "platform/ui/TCampoMascara.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>

namespace {

// Positions of the mask the operator fills (not the literal separators).
QList<bool> Editaveis(const QString& mascara) {
  const QString m = mascara.section(';', 0, 0);
  QList<bool> r;
  bool escapado = false;
  for (const QChar c : m) {
    if (escapado) {
      r.append(false);
      escapado = false;
      continue;
    }
    switch (c.unicode()) {
      case '\\':
        escapado = true;
        break;
      case '>':
      case '<':
      case '!':
        break;  // case switches take no position
      case 'A':
      case 'a':
      case 'N':
      case 'n':
      case 'X':
      case 'x':
      case '9':
      case '0':
      case 'D':
      case 'd':
      case '#':
      case 'H':
      case 'h':
      case 'B':
      case 'b':
        r.append(true);
        break;
      default:
        r.append(false);
    }
  }
  return r;
}

// Runs after the press has placed the cursor where the mouse was.
class TCliqueMascara : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override {
    if (ev->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) {
      auto* e = static_cast<QLineEdit*>(o);
      const int livre = PrimeiraPosicaoLivre(e);
      if (!e->hasSelectedText() && e->cursorPosition() > livre) e->setCursorPosition(livre);
    }
    return false;
  }
};

}  // namespace

int PrimeiraPosicaoLivre(const QLineEdit* e) {
  const QList<bool> ed = Editaveis(e->inputMask());
  const QString mostra = e->displayText();
  const QString m = e->inputMask();
  const int sep = m.lastIndexOf(';');
  const QChar branco = sep >= 0 && sep + 1 < m.size() ? m.at(sep + 1) : QChar(' ');
  int livre = 0;
  for (int i = 0; i < mostra.size() && i < ed.size(); ++i)
    if (ed[i] && mostra.at(i) != branco) livre = i + 1;
  // past a separator: the edit moves a cursor put on one back to the digit before it
  while (livre < ed.size() && !ed[livre]) ++livre;
  return livre;
}

void DefineMascara(QLineEdit* e, const QString& mascara) {
  e->setInputMask(mascara);
  if (e->findChild<QObject*>("cliqueMascara", Qt::FindDirectChildrenOnly)) return;
  auto* f = new TCliqueMascara(e);
  f->setObjectName("cliqueMascara");
  e->installEventFilter(f);
}
