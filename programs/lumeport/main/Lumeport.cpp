// The Lumeport program: e-mails one invoice's, imported invoice's or correction letter's XML
// and PDF, without a window. Arguments: the record id, an unused value, an address or "-", and
// "TRUE" for a correction letter. The exit status is one of lumeport::TCodigoSaida.
#include <QCoreApplication>

#include "programs/lumeport/uprincipal.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  lumeport::TfrmPrincipal run;
  std::vector<std::string> args(argv + 1, argv + argc);
  return run.Executa(args);
}
