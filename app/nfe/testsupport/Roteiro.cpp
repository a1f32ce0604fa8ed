#include "app/nfe/testsupport/Roteiro.h"

#include <chrono>
#include <thread>

void TRoteiro::Inicia() {
  QTimer::singleShot(0, contexto_.get(), [this] { Verifica(); });
}

void TRoteiro::Aborta(const std::string& motivo) {
  Falhas.push_back(motivo);
  passos_.clear();
  for (int k = 0; k < 20; ++k) {
    QWidget* w = QApplication::activeModalWidget();
    auto* d = qobject_cast<QDialog*>(w);
    if (!d) break;
    d->done(QDialog::Rejected);
    d->hide();
  }
}

void TRoteiro::Verifica() {
  if (passos_.empty()) return;
  QWidget* w = QApplication::activeModalWidget();
  if (!w || !passos_.front().casa(w)) {
    if (++tentativas_ > 1000) {
      Aborta("tela não apareceu: " + passos_.front().nome);
      return;
    }
    QTimer::singleShot(10, contexto_.get(), [this] { Verifica(); });
    return;
  }
  tentativas_ = 0;
  TPasso p = std::move(passos_.front());
  passos_.pop_front();
  QTimer::singleShot(0, contexto_.get(), [this] { Verifica(); });
  try {
    p.faz(w);
  } catch (const std::exception& e) {
    Aborta(p.nome + ": " + e.what());
  }
}
