// The test program's application object, made before any test so that the window tests find
// a widget application (the data layer would otherwise make a plain one). Offscreen, its one
// screen is 1366 x 768 (testdata/tela-1366x768.json).
#include <QApplication>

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
  return new QApplication(argc, argv);
}();
}  // namespace
