#pragma once
// The operator's manual behind F1 ("Ajuda → Manual do Sistema"): "Manual Tessaly NFe.pdf" in the
// program's folder, which the build makes from docs/manual/. AbreManual opens it in the system's
// PDF viewer: xdg-open, when the desktop names an application for PDF files
// (`xdg-mime query default application/pdf`). Where none is named (no desktop, no viewer
// installed, no xdg-utils) the program shows it itself, in TfrmManual, run through
// ExecutaDialogo. A manual missing from the folder is an error in words (std::runtime_error).

#include <QDialog>
#include <string>

class QPdfDocument;
class QPdfView;
class QPushButton;

namespace tessalynfe {

inline constexpr const char* kArquivoManual = "Manual Tessaly NFe.pdf";

// The program's own viewer of the manual: its pages one under the other, as wide as the window.
class TfrmManual : public QDialog {
 public:
  // Throws std::runtime_error when the file is not a PDF that can be read.
  explicit TfrmManual(const std::string& pdf, QWidget* parent = nullptr);
  int Paginas() const;

  QPdfView* vista = nullptr;
  QPushButton* btnFechar = nullptr;

 private:
  QPdfDocument* documento_ = nullptr;
};

// Opens the manual of the program's folder (TacUtils::PathEXE()).
void AbreManual(QWidget* parent);

}  // namespace tessalynfe
