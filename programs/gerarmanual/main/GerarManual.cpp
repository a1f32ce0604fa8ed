// GerarManual <capítulos> <figuras> <manual.pdf>: the operator's manual, from the Markdown
// chapters of a folder and the screens' pictures of another, into a PDF. The figures not found
// are named (the manual says so in their place); an error ends it with 1.
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "programs/gerarmanual/TManual.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "uso: GerarManual <capítulos> <figuras> <manual.pdf>\n");
    return 2;
  }
  // fonts only: no screen
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    const TManualGerado r = GeraManual(argv[1], argv[2], argv[3]);
    for (const std::string& f : r.FigurasAusentes)
      std::fprintf(stderr, "GerarManual: figura não gerada: %s\n", f.c_str());
    std::printf("%s: %d páginas, %zu capítulos, %zu figuras\n", argv[3], r.Paginas,
                r.Capitulos.size(), r.Figuras.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "GerarManual: %s\n", e.what());
    return 1;
  }
  return 0;
}
