#pragma once
// The operator's manual as a PDF, from its Markdown chapters: every "*.md" of a folder in the
// order of their names, one chapter each ("# " title), each chapter on a page of its own. The
// figures ("![legenda](figuras/nome.png)") are the pictures of the screens the tests take; one
// that is missing is said in its place, and named in the result. Qt renders the Markdown
// (QTextDocument) and writes the PDF (QPdfWriter): A4, numbered pages. The file is written whole
// or not at all. Needs a QGuiApplication (fonts); an offscreen one will do.

#include <filesystem>
#include <string>
#include <vector>

struct TManualGerado {
  int Paginas = 0;
  std::vector<std::string> Capitulos;        // the chapters' titles, in order
  std::vector<std::string> Figuras;          // every figure placed, "nome.png", in order
  std::vector<std::string> FigurasAusentes;  // the figures not found, "nome.png"
};

// Throws std::runtime_error (Portuguese) when the folder holds no chapter or the PDF cannot be
// written.
TManualGerado GeraManual(const std::filesystem::path& textos, const std::filesystem::path& figuras,
                         const std::filesystem::path& pdf);
