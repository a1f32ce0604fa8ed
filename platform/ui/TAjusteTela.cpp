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

class TAjusteTela : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show && e->type() != QEvent::Resize) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType tipo = w->windowType();
    if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen || tipo == Qt::Desktop)
      return false;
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
