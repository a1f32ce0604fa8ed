#include "platform/ui/TfrmFundo.h"

#include <QPalette>

TfrmFundo* frmFundo = nullptr;

TfrmFundo::TfrmFundo(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
  setObjectName("frmFundo");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  setWindowOpacity(kOpacidade / 255.0);
  setWindowState(Qt::WindowMaximized);
}

void ExecutaSobreFundo(const std::function<void()>& passo) {
  TfrmFundo* f = frmFundo;
  if (f) f->showMaximized();
  struct Esconde {
    TfrmFundo* f;
    ~Esconde() {
      if (f) f->hide();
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
