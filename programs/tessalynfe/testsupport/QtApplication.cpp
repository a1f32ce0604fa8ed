// The test program's application object, made before any test so that the window tests find
// a widget application (the data layer would otherwise make a plain one). Offscreen, its one
// screen is 1366 x 768 (testdata/tela-1366x768.json). As the program starts: the Brazilian
// locale, the style and Qt's translation, here on a machine whose locale is C.
#include <QApplication>

#include "platform/ui/TEstilo.h"
#include "platform/ui/TTraducoes.h"

namespace {
int argc = 1;
char arg0[] = "tessalynfe_test";
char* argv[] = {arg0, nullptr};
QApplication* const app = [] {
  // the main program's windows are tested on the screen an operator has: 1366 x 768
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (plataforma.isEmpty() || plataforma == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TESSALY_SOURCE_DIR
                               "/programs/tessalynfe/testdata/tela-1366x768.json");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the browser engine's screens
  qputenv("LC_ALL", "C");
  PreparaLocalidadeBrasileira();
  auto* a = new QApplication(argc, argv);
  QApplication::setStyle(CriaEstiloPrograma());
  CarregaTraducoesQt();
  return a;
}();
}  // namespace
