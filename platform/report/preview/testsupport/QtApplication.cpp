// The test program's application object, made before any test: the preview is a window. With
// Qt's translation loaded, as the programs do, the printer dialog speaks Portuguese.
#include <QApplication>

#include "platform/ui/TTraducoes.h"

namespace {
int argc = 1;
char arg0[] = "platform_report_preview_test";
char* argv[] = {arg0, nullptr};
QApplication* const app = [] {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  auto* a = new QApplication(argc, argv);
  CarregaTraducoesQt();
  return a;
}();
}  // namespace
