// The test program's application object, made before any test so that the window tests find
// a widget application (the data layer would otherwise make a plain one); for the manual's
// pictures, made as the program makes it. The browser engine
// shares its drawing contexts, which must be said before the application exists.
#include <QApplication>

#include "platform/ui/testsupport/AplicacaoDeTeste.h"

namespace {
int argc = 1;
char arg0[] = "app_received_test";
char* argv[] = {arg0, nullptr};
QApplication* const app = [] {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return teste::CriaAplicacaoDeTeste(argc, argv);
}();
}  // namespace
