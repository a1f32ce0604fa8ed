// The Script program: applies the update scripts of its "Script" folder to the suite's database.
#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "platform/ui/TTraducoes.h"
#include "programs/script/uprincipal.h"

int main(int argc, char** argv) {
  PreparaLocalidadeBrasileira();  // the Brazilian locale on any machine
  QApplication app(argc, argv);
  app.setStyle(QStyleFactory::create("Fusion"));
  CarregaTraducoesQt();  // Qt's own dialogs and the locale in the system's language
  script::TfrmPrincipal form;
  form.show();
  // offscreen and some window managers never activate the window: start anyway
  QTimer::singleShot(500, &form, [&form] { form.Inicia(); });
  app.exec();
  return form.Resultado;
}
