#include "platform/ui/TAjusteTela.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

void Encaixa(QWidget* w) {
  if (!w->isVisible()) return;
  QScreen* s = w->screen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  QRect moldura = w->frameGeometry();
  const QSize margens = moldura.size() - w->size();
  const QSize maximo = area.size() - margens;
  // a maximised window is the window manager's to size (without one it is only moved)
  const bool maximizada = w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
  if (!maximizada && (w->width() > maximo.width() || w->height() > maximo.height())) {
    w->resize(std::max(std::min(w->width(), maximo.width()), w->minimumWidth()),
              std::max(std::min(w->height(), maximo.height()), w->minimumHeight()));
    moldura = w->frameGeometry();
  }
  QPoint p = moldura.topLeft();
  if (moldura.right() > area.right()) p.setX(area.right() - moldura.width() + 1);
  if (moldura.bottom() > area.bottom()) p.setY(area.bottom() - moldura.height() + 1);
  p.setX(std::max(p.x(), area.left()));
  p.setY(std::max(p.y(), area.top()));
  if (p != moldura.topLeft()) w->move(p);
}

// A dialog opens once in the middle of the window it belongs to: its parent's, else the active
// one (a screen opened from the main window without a parent), else the screen; one the program
// placed itself stays where it was put.
void Centraliza(QWidget* w) {
  constexpr const char* kCentrada = "tessaly.centrada";
  if (w->property(kCentrada).toBool()) return;
  w->setProperty(kCentrada, true);
  if (w->testAttribute(Qt::WA_Moved) || (w->windowState() & ~Qt::WindowActive) != 0) return;
  QWidget* dono = w->parentWidget() ? w->parentWidget()->window() : QApplication::activeWindow();
  if (dono == w || (dono && !dono->isVisible())) dono = nullptr;
  QScreen* s = dono ? dono->screen() : w->screen();
  if (!s) return;
  const QRect alvo = dono ? dono->frameGeometry() : s->availableGeometry();
  // placed: the dialog's own guess (its show event, after this) and the window manager keep it
  w->move(alvo.center() - QPoint(w->width() / 2, w->height() / 2));
}

class TAjusteTela : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show && e->type() != QEvent::Resize) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType tipo = w->windowType();
    if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen || tipo == Qt::Desktop)
      return false;
    if (e->type() == QEvent::Show && tipo == Qt::Dialog) Centraliza(w);
    // after the event: the window system has placed the window by then
    QPointer<QWidget> janela(w);
    QTimer::singleShot(0, this, [janela] {
      if (janela) Encaixa(janela);
    });
    return false;
  }
};

}  // namespace

void AjustaJanelasATela() {
  static TAjusteTela* ajuste = nullptr;
  if (ajuste || !qApp) return;
  ajuste = new TAjusteTela;
  ajuste->setParent(qApp);
  qApp->installEventFilter(ajuste);
}
