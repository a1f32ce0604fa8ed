// TessalyNFe, the main program: the application, the main window and the dimmer, then the
// message loop. The program reads no command-line arguments.
#include <QApplication>
#include <QStyleFactory>
#include <iostream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"
#include "programs/tessalynfe/uprincipal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QStyle* s = QStyleFactory::create("Fusion")) QApplication::setStyle(s);
  try {
    if (!tessalynfe::PreparaBasePadrao([](const std::string& l) { std::clog << l << "\n"; }))
      std::clog << "Não foi possível criar o banco de dados padrão.\n";
  } catch (const std::exception& e) {
    std::clog << e.what() << "\n";
  }
  tessalynfe::TfrmPrincipal principal;
  TfrmFundo fundo(&principal);
  frmFundo = &fundo;
  principal.showMaximized();
  int r = TAplicacao::Terminated() ? 0 : app.exec();
  frmFundo = nullptr;
  LimpaContexto();
  return r;
}
