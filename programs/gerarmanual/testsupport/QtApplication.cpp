// The test program's application object, made before any test: the manual's layout needs the
// fonts of a GUI application (offscreen).
#include <QGuiApplication>

namespace {
int argc = 1;
char arg0[] = "gerarmanual_test";
char* argv[] = {arg0, nullptr};
QGuiApplication* const app = [] {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return new QGuiApplication(argc, argv);
}();
}  // namespace
