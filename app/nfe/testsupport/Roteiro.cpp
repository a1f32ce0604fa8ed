#include "app/nfe/testsupport/Roteiro.h"

#include <algorithm>
#include <chrono>
#include <thread>

void TRoteiro::Inicia() {
  QTimer::singleShot(0, contexto_.get(), [this] { Verifica(); });
}

void TRoteiro::Aborta(const std::string& motivo) {
  Falhas.push_back(motivo);
  passos_.clear();
  if (!abortado_) {
    abortado_ = true;
    QTimer::singleShot(10, contexto_.get(), [this] { Verifica(); });
  }
  FechaModais();
}

void TRoteiro::FechaModais() {
  for (int k = 0; k < 20; ++k) {
    QWidget* w = QApplication::activeModalWidget();
    auto* d = qobject_cast<QDialog*>(w);
    if (!d) break;
    d->done(QDialog::Rejected);
    d->hide();
  }
}

void TRoteiro::Verifica() {
  if (abortado_) {
    // the code under test may still open screens no step awaits: they are closed too
    FechaModais();
    QTimer::singleShot(10, contexto_.get(), [this] { Verifica(); });
    return;
  }
  if (passos_.empty()) return;
  QWidget* w = QApplication::activeModalWidget();
  // a step that waits for its window lets events run: the window it works on is still the
  // active one, and no later step of the same screen class may take it over
  const bool ocupada = std::find(emCurso_.begin(), emCurso_.end(), w) != emCurso_.end();
  if (ocupada) esperando_ = false;
  if (!w || ocupada || !passos_.front().casa(w)) {
    const auto agora = std::chrono::steady_clock::now();
    if (!esperando_) {
      esperando_ = true;
      desde_ = agora;
    } else if (agora - desde_ > std::chrono::seconds(60)) {
      Aborta("tela não apareceu: " + passos_.front().nome);
      return;
    }
    QTimer::singleShot(10, contexto_.get(), [this] { Verifica(); });
    return;
  }
  esperando_ = false;
  TPasso p = std::move(passos_.front());
  passos_.pop_front();
  QTimer::singleShot(0, contexto_.get(), [this] { Verifica(); });
  emCurso_.push_back(w);
  try {
    p.faz(w);
  } catch (const std::exception& e) {
    Aborta(p.nome + ": " + e.what());
  }
  emCurso_.erase(std::find(emCurso_.begin(), emCurso_.end(), w));
}
