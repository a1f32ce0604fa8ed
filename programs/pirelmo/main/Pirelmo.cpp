// The Pirelmo program: sends one test message with a company's e-mail account.
// Arguments: the company id, and "--janela=x,y,w,h", the calling window's place (the progress
// box shows centred on it; on the screen without it). Exit status: 0 sent, 1 failed (reported in a
// box), 2 nothing sent.
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "platform/ui/TTraducoes.h"
#include "programs/pirelmo/uprincipal.h"

int main(int argc, char** argv) {
  PreparaLocalidadeBrasileira();  // the Brazilian locale on any machine
  QApplication app(argc, argv);
  app.setStyle(QStyleFactory::create("Fusion"));
  CarregaTraducoesQt();  // Qt's own dialogs and the locale in the system's language
  TfrmPrincipal form(argc > 1 ? argv[1] : "");
  form.CentralizaEm(TfrmPrincipal::JanelaChamadora(app.arguments()));
  form.show();
  // offscreen and some window managers never activate the window: start anyway
  QTimer::singleShot(500, &form, [&form] { form.Inicia(); });
  app.exec();
  return form.Resultado;
}
