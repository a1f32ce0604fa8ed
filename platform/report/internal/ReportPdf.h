#pragma once
// The engine's own PDF writer: prepared pages straight to PDF operators, text as the glyphs
// pango laid out (the same layouts the cairo drawing shows), fonts embedded as TrueType subsets
// with a ToUnicode map, so that text extraction gives back the laid-out text. cairo's PDF
// surface draws the same pages too, and stays the referee of this writer in the tests.
//
// Raises EReportPdfSemSuporte for what it does not write (a font that is not TrueType); the
// export then falls back to cairo.

#include <string>

#include "platform/report/Report.h"

struct TReportPdfInfo {
  std::string Title, Author, Subject, Keywords, Creator, Producer;
  std::string CreationDate;  // ISO date and time
};

class EReportPdfSemSuporte : public EReportError {
 public:
  using EReportError::EReportError;
};

// Every prepared page, each repeated `copies` times (collated).
std::string EscreverPdf(const TReport& report, const TReportPdfInfo& info, int copies);
