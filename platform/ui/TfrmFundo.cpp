#include "platform/ui/TfrmFundo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

TfrmFundo* frmFundo = nullptr;

TfrmFundo::TfrmFundo(QWidget* janela) : QWidget(janela) {
  setObjectName("frmFundo");
  // a layer only: clicks on it go nowhere, the modal screen has the input anyway
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
  if (janela) janela->installEventFilter(this);
}

void TfrmFundo::Mostra() {
  if (parentWidget()) setGeometry(parentWidget()->rect());
  raise();
  show();
  QCoreApplication::processEvents();  // painted before the modal screen takes over
}

void TfrmFundo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, kOpacidade));
}

bool TfrmFundo::eventFilter(QObject* o, QEvent* e) {
  if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(o, e);
}

namespace {
// Screens open screens: the dimmer goes only when the outermost one has closed.
int abertas = 0;
}  // namespace

void ExecutaSobreFundo(const std::function<void()>& passo) {
  TfrmFundo* f = frmFundo;
  if (f) f->Mostra();
  ++abertas;
  struct Esconde {
    TfrmFundo* f;
    ~Esconde() {
      if (--abertas == 0 && f) f->hide();
    }
  } esconde{f};
  passo();
}

int ExecutaModal(QDialog& form, bool comFundo) {
  int r = 0;
  if (!comFundo) return form.exec();
  ExecutaSobreFundo([&] { r = form.exec(); });
  return r;
}
