#pragma once
// Test helpers of the screens that run work in the background: waiting on the event loop, and
// screenshots for a person to look at.

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace teste_tela {

// Runs the event loop until `pronto` or the limit.
inline bool Espera(const std::function<bool()>& pronto, int ms = 60000) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pronto()) {
    if (std::chrono::steady_clock::now() > fim) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Saves the widget as <TESSALY_CAPTURAS>/<nome>.png when that variable names a folder.
inline void Captura(QWidget& w, const std::string& nome) {
  const char* pasta = std::getenv("TESSALY_CAPTURAS");
  if (!pasta) return;
  std::filesystem::create_directories(pasta);
  w.grab().save(QString::fromStdString(std::string(pasta) + "/" + nome + ".png"));
}

}  // namespace teste_tela
