#pragma once
// The application object of a test program whose screens are photographed for the operator's
// manual (TESSALY_CAPTURAS or TESSALY_CAPTURA naming a folder): made as the program makes it, with
// the Brazilian locale, the program's style and Qt's translation, so that the pictures show what
// the operator sees. Without those variables a plain QApplication: the tests keep Qt's defaults.
// Header-only.

#include <QApplication>

#include "platform/ui/TEstilo.h"
#include "platform/ui/TTraducoes.h"

namespace teste {

inline QApplication* CriaAplicacaoDeTeste(int& argc, char** argv) {
  const bool capturas =
      qEnvironmentVariableIsSet("TESSALY_CAPTURAS") || qEnvironmentVariableIsSet("TESSALY_CAPTURA");
  if (capturas) PreparaLocalidadeBrasileira();
  auto* app = new QApplication(argc, argv);
  if (capturas) {
    QApplication::setStyle(CriaEstiloPrograma());
    CarregaTraducoesQt();
  }
  return app;
}

}  // namespace teste
