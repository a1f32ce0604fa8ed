/*
 * Keeps the progress text and the failure reasons as two growing strings behind one mutex; readers
 * get a copy, so they hold the lock only while copying.
 */
#include "app/received/TProgressoDFe.h"

#include <QString>

void TProgressoDFe::AdicionaLog(const std::string& linha) {
  // QString's upper case follows the locale-independent Unicode mapping: "ciência" -> "CIÊNCIA".
  const std::string alta = QString::fromStdString(linha).toUpper().toStdString();
  std::lock_guard<std::mutex> g(FTrava);
  FTexto += "\r\n";
  FTexto += alta;
}

std::string TProgressoDFe::TextoProgresso() const {
  std::lock_guard<std::mutex> g(FTrava);
  return FTexto;
}

void TProgressoDFe::Limpar() {
  std::lock_guard<std::mutex> g(FTrava);
  FTexto.clear();
  FFalhas.clear();
}

void TProgressoDFe::Falha(const std::string& motivo) {
  std::lock_guard<std::mutex> g(FTrava);
  // The separator goes in only when text is already there: "a" then "b" gives "a\rb", with no
  // trailing CR.
  if (!FFalhas.empty()) FFalhas += "\r";
  FFalhas += motivo;
}

std::string TProgressoDFe::Falhas() const {
  std::lock_guard<std::mutex> g(FTrava);
  return FFalhas;
}
