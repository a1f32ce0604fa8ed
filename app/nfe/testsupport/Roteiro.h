#pragma once
// Test helper: drives modal screens as an operator would. Each step names the screen class it
// waits for and what to do on it; the steps run in order, each when its screen is the active
// modal window (a step may open the next screen, whose step then runs inside it; a window whose
// step is still running is never handed to the next step). A step that
// raises, or a screen that never comes, is recorded in Falhas and the open modal windows are
// closed, and so is every modal window that opens after it, so a broken run fails instead of
// hanging.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/nfe/testsupport/TelaTeste.h"

class TRoteiro {
 public:
  template <class T>
  TRoteiro& Quando(const std::string& nome, std::function<void(T&)> f) {
    passos_.push_back({nome, [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                       [f](QWidget* w) { f(*dynamic_cast<T*>(w)); }});
    return *this;
  }
  void Inicia();
  bool Completo() const { return passos_.empty() && Falhas.empty(); }
  std::vector<std::string> Falhas;

 private:
  struct TPasso {
    std::string nome;
    std::function<bool(QWidget*)> casa;
    std::function<void(QWidget*)> faz;
  };
  void Verifica();
  void Aborta(const std::string& motivo);
  void FechaModais();
  std::deque<TPasso> passos_;
  // the windows of the steps running now (a step runs inside the step that opened its window)
  std::vector<QWidget*> emCurso_;
  // when the awaited screen was first missed: a loaded machine may take a while to show it
  std::chrono::steady_clock::time_point desde_{};
  bool esperando_ = false;
  bool abortado_ = false;
  // the timers' context: none fires after the run is gone
  std::unique_ptr<QObject> contexto_ = std::make_unique<QObject>();
};

using teste_tela::Espera;
