#pragma once
// Drawing of prepared pages on a cairo context (user units: points) and the text measure that
// layout uses for stretched text. Both lay text out the same way (pango, 72 units per inch,
// hinting off), so that measured and drawn heights agree on every surface.

#include <cairo.h>

#include <memory>

#include "platform/report/Report.h"

constexpr double kPontosPorMm = 72.0 / 25.4;

class TReportTextMeasurer {
 public:
  TReportTextMeasurer();
  ~TReportTextMeasurer();
  // Height in mm that the item's text needs at its width (gaps included). A text that surely
  // fits one line (no break, every character at most one em wide) takes the font's line height
  // without a layout; other answers are remembered, as reports repeat the same texts.
  double Height(const TReportPreparedItem& item);

 private:
  double Medir(const TReportPreparedItem& item);
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// Draws the page at the current transformation (points, origin at the paper's top-left).
void DesenharPagina(cairo_t* cr, const TReportPreparedPage& page);
