/*
 * Runs a dialog with its own exec() or through the installed executor, and holds the executor that
 * answers from a queue. A dialog opened while events are being processed re-enters that executor,
 * so the inner one ends before the outer one.
 */
#include "platform/ui/TDialogoModal.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace {

IExecutorDialogos* instalado = nullptr;

// Rounds of posted events: showing posts the activation work, which may post a close.
constexpr int kRodadas = 4;

void Processa(QDialog& d) {
  for (int i = 0; i < kRodadas && d.isVisible(); ++i) QCoreApplication::processEvents();
}

QAbstractButton* Botao(QDialog& d, const std::string& legenda) {
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
    QString t = b->text();
    t.remove('&');
    if (b->isVisible() && b->isEnabled() && t.toStdString() == legenda) return b;
  }
  return nullptr;
}

}  // namespace

void InstalaExecutorDialogos(IExecutorDialogos* executor) { instalado = executor; }

int ExecutaDialogo(QDialog& dialogo) {
  return instalado ? instalado->Executa(dialogo) : dialogo.exec();
}

int TRespostasDialogos::Executa(QDialog& d) {
  Exibidos.push_back(d.windowTitle().toStdString());
  // A dialog run a second time would otherwise still hold its former result.
  d.setResult(0);
  d.show();
  Processa(d);
  // Returning here leaves the queue untouched, so a dialog that closes itself uses up no answer.
  if (!d.isVisible()) return d.result();  // it answered and closed itself
  if (AoExibir) AoExibir(d);
  std::string resposta;
  if (!Respostas.empty()) {
    resposta = Respostas.front();
    Respostas.pop_front();
  }
  // An empty queue leaves this empty too, so both cases close the window.
  if (resposta.empty()) {
    d.close();
  } else if (QAbstractButton* b = Botao(d, resposta)) {
    b->click();
  } else {
    Falhas.push_back("sem o botão \"" + resposta + "\" em \"" + Exibidos.back() + "\"");
    d.close();
  }
  Processa(d);
  if (d.isVisible()) {
    Falhas.push_back("\"" + Exibidos.back() + "\" não fechou");
    d.hide();
  }
  return d.result();
}
