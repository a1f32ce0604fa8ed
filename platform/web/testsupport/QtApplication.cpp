// The test program's application object, made before any test; the browser engine shares its
// drawing contexts, which must be said before the application exists.
#include <QApplication>

namespace {
int argc = 1;
char arg0[] = "platform_web_test";
char* argv[] = {arg0, nullptr};
QApplication* const app = [] {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return new QApplication(argc, argv);
}();
}  // namespace
