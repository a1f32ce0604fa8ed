#include "platform/ui/testsupport/Operador.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

namespace operador {

bool ExibeAtiva(QWidget* w) {
  QWidget* janela = w->window();
  janela->show();
  janela->activateWindow();
  return QTest::qWaitForWindowActive(janela, 5000);
}

namespace {
// Keys and focus go to the active window only: a window just opened may not be active yet.
void Ativa(QWidget* w) {
  QWidget* janela = w->window();
  if (janela->isActiveWindow()) return;
  janela->activateWindow();
  (void)QTest::qWaitForWindowActive(janela, 5000);
}
// The keys of `texto` on `w`, one by one.
void Escreve(QWidget* w, const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() < 128)
      QTest::keyClick(w, c.toLatin1());
    else  // a letter of its own key ("ó", "ç"): no key code, only its text
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}
}  // namespace

void Digita(QLineEdit* e, const QString& texto, bool sai) {
  Ativa(e);
  e->setFocus(Qt::TabFocusReason);
  e->selectAll();
  if (!e->text().isEmpty() || e->hasSelectedText()) QTest::keyClick(e, Qt::Key_Backspace);
  e->home(false);
  Escreve(e, texto);
  if (sai) QTest::keyClick(e, Qt::Key_Tab);
}

void Digita(QAbstractSpinBox* e, const QString& texto) {
  Ativa(e);
  e->setFocus(Qt::TabFocusReason);
  e->selectAll();
  Escreve(e, texto);
  QTest::keyClick(e, Qt::Key_Tab);
}

bool DigitaData(QDateEdit* e, const QDate& d) {
  Ativa(e);
  e->setFocus(Qt::TabFocusReason);
  QString digitos;
  for (int i = 0; i < e->sectionCount(); ++i) {
    switch (e->sectionAt(i)) {
      case QDateTimeEdit::DaySection:
        digitos += d.toString("dd");
        break;
      case QDateTimeEdit::MonthSection:
        digitos += d.toString("MM");
        break;
      case QDateTimeEdit::YearSection:
        digitos += d.toString("yyyy");
        break;
      default:
        break;
    }
  }
  e->setSelectedSection(e->sectionAt(0));
  Escreve(e, digitos);
  // a day the month shown did not have (31 over September) is kept back: the month now takes it
  if (e->date() != d) {
    e->setSelectedSection(e->sectionAt(0));
    Escreve(e, digitos);
  }
  QTest::keyClick(e, Qt::Key_Tab);
  return e->date() == d;
}

void Teclas(QWidget* w, const QString& texto) {
  Ativa(w);
  w->setFocus(Qt::TabFocusReason);
  // A closed list searches the letters typed within a short interval together, and a person who
  // types into it anew does so later than that: the hand comes back only then.
  auto* c = qobject_cast<QComboBox*>(w);
  static QElapsedTimer relogio;
  if (!relogio.isValid()) relogio.start();
  constexpr const char* kUltimaTecla = "operador.ultimaTecla";
  if (c && !c->isEditable() && c->property(kUltimaTecla).isValid()) {
    const qint64 falta = c->property(kUltimaTecla).toLongLong() +
                         QApplication::keyboardInputInterval() + 20 - relogio.elapsed();
    if (falta > 0) QTest::qWait(static_cast<int>(falta));
  }
  if (c && !c->isEditable() && texto.size() > 1) {
    // The letters of one typing go together however long the form takes over each (a loaded
    // machine, the sanitisers): the first starts a search, the rest join it.
    Escreve(w, texto.left(1));
    const int intervalo = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(3600 * 1000);
    Escreve(w, texto.mid(1));
    QApplication::setKeyboardInputInterval(intervalo);
  } else {
    Escreve(w, texto);
  }
  if (c) c->setProperty(kUltimaTecla, relogio.elapsed());
}

void Reescreve(QWidget* w, const QString& texto) {
  Ativa(w);
  w->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_Delete);
  Teclas(w, texto);
}

bool ClicaAba(QTabWidget* t, const QString& titulo) {
  for (int i = 0; i < t->count(); ++i)
    if (t->tabText(i) == titulo) {
      Ativa(t);
      QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
      return t->currentIndex() == i;
    }
  return false;
}

bool MostraAba(QWidget* w) {
  std::vector<std::pair<QTabWidget*, int>> abas;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* t = qobject_cast<QTabWidget*>(p))
      for (int i = 0; i < t->count(); ++i)
        if (t->widget(i) == w || t->widget(i)->isAncestorOf(w)) abas.emplace_back(t, i);
  for (auto a = abas.rbegin(); a != abas.rend(); ++a)
    if (a->first->currentIndex() != a->second && !ClicaAba(a->first, a->first->tabText(a->second)))
      return false;
  return true;
}

bool EscolheComMouse(QComboBox* c, const QString& texto) {
  Ativa(c);
  c->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(c, Qt::LeftButton);
  QAbstractItemView* lista = c->view();
  if (!lista->isVisible()) c->showPopup();  // styles that open the list on press only
  QApplication::processEvents();
  int linha = -1;
  for (int i = 0; i < c->count() && linha < 0; ++i)
    if (c->itemText(i).startsWith(texto)) linha = i;
  for (int i = 0; i < c->count() && linha < 0; ++i)
    if (c->itemText(i).contains(texto)) linha = i;
  if (linha < 0) {
    c->hidePopup();
    return false;
  }
  const QModelIndex indice = lista->model()->index(linha, c->modelColumn(), lista->rootIndex());
  lista->scrollTo(indice);
  // the entry's height, the middle of the open list's width (the entries may be wider than a
  // narrow combo's list, whose window shows only its left part)
  const QPoint meio =
      lista->viewport()->mapFrom(lista->window(), QPoint(lista->window()->width() / 2, 0));
  const QPoint ponto(std::min(meio.x(), lista->visualRect(indice).center().x()),
                     lista->visualRect(indice).center().y());
  // The list takes a release as the end of the click that opened it while the pointer is still
  // where that press was and a double click would not be over: a hand first moves away, then
  // to the entry (the list follows it), then clicks.
  // Away along the entry's own row: an entry the list passes over becomes its current one and is
  // scrolled into view, which would move the entry from under the point.
  const QPoint pressao = c->mapToGlobal(c->rect().center());
  const QRect area = lista->viewport()->rect().adjusted(1, 0, -1, 0);
  QPoint longe(area.left(), ponto.y());
  const QPoint direita(area.right(), ponto.y());
  if ((lista->viewport()->mapToGlobal(direita) - pressao).manhattanLength() >
      (lista->viewport()->mapToGlobal(longe) - pressao).manhattanLength())
    longe = direita;
  QTest::mouseMove(lista->viewport(), longe);
  QApplication::processEvents();
  QTest::mouseMove(lista->viewport(), ponto);
  QApplication::processEvents();
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
  QApplication::processEvents();
  if (lista->isVisible()) {
    // the click was not taken (a list that sits under the press point all over): only time lets
    // it take one
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseMove(lista->viewport(), ponto);
    QApplication::processEvents();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
    QApplication::processEvents();
  }
  return c->currentIndex() == linha;
}

void ClicaNaDireita(QLineEdit* e) {
  Ativa(e);
  QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 6, e->height() / 2));
}

void Clica(QAbstractButton* b) {
  Ativa(b);
  // a check box or a radio button takes the click on its box and text only, and a wide one's
  // middle may be past them: the operator clicks the box
  const bool caixa = qobject_cast<QCheckBox*>(b) != nullptr;
  if (caixa || qobject_cast<QRadioButton*>(b)) {
    QStyleOptionButton o;
    o.initFrom(b);
    const QRect r = b->style()->subElementRect(
        caixa ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &o, b);
    QTest::mouseClick(b, Qt::LeftButton, {}, r.center());
    return;
  }
  QTest::mouseClick(b, Qt::LeftButton);
}

bool EscolheNoMenuDeContexto(QWidget* w, const QPoint& ponto, QMenu* menu, QAction* acao) {
  Ativa(w);
  QContextMenuEvent direito(QContextMenuEvent::Mouse, ponto, w->mapToGlobal(ponto));
  QApplication::sendEvent(w, &direito);
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000)) return false;
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(acao).center());
  QApplication::processEvents();
  return true;
}

void Tecla(int tecla, QWidget* w) {
  QWidget* alvo = w ? w : QApplication::focusWidget();
  if (!alvo) alvo = QApplication::activeWindow();
  if (!alvo) return;
  Ativa(alvo);
  QTest::keyClick(alvo, static_cast<Qt::Key>(tecla));
}

}  // namespace operador
