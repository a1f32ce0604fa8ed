#pragma once
// Exports of prepared pages.
//
// TReportPDFExport writes the pages as PDF with the engine's own writer (fonts always embedded,
// as subsets), or with cairo's PDF surface when Cairo is set or the writer cannot write a font. A
// file export writes a temporary file beside the target and renames it only when the whole PDF
// is written, so a failure never leaves a partial or truncated PDF under the target name (an
// older file of that name stays as it was). A stream export writes the complete PDF into the
// stream at the end, or nothing. A report with no prepared pages raises EReportError, as does a
// folder that does not exist or cannot be written.
//
// TReportImageExport renders one page as a PNG image (white background) for previews.

#include <ostream>
#include <string>

#include "platform/report/Report.h"

class TReportPDFExport {
 public:
  std::string FileName;
  std::string Author, Creator, Producer, Title, Subject, Keywords;
  // Kept for callers; fonts are always embedded and backgrounds drawn.
  bool EmbeddedFonts = true;
  bool Background = true;
  bool PrintOptimized = true;
  bool ShowDialog = false;
  bool ShowProgress = false;
  // Each page repeated this many times, collated (print spooling).
  int Copies = 1;
  // cairo's PDF surface instead of our writer: the referee of the tests (same pages, same text).
  bool Cairo = false;

  // To FileName.
  void Export(const TReport& report) const;
  void ExportToStream(const TReport& report, std::ostream& out) const;
  std::string ExportToString(const TReport& report) const;
};

class TReportImageExport {
 public:
  double Resolution = 96;  // dots per inch

  // PNG bytes of page `index` (0-based).
  std::string RenderPage(const TReport& report, int index) const;
  // Writes every page as <prefix>-<n>.png (n from 1); returns the file names.
  std::vector<std::string> ExportPages(const TReport& report, const std::string& prefix) const;
};

// Writes `bytes` to `fileName` through a temporary file and a rename.
void GravarArquivoAtomico(const std::string& fileName, const std::string& bytes,
                          const std::string& what);
