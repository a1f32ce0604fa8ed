#pragma once
// Drawing of prepared pages on a cairo context (user units: points) and the text measure that
// layout uses for stretched text. Both lay text out the same way (pango, 72 units per inch,
// hinting off), so that measured and drawn heights agree on every surface.

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <mutex>

#include "platform/report/Report.h"
#include "platform/report/internal/ReportGeometry.h"

// Pango's objects may not be used by two threads at once: the process's one font map, its
// layouts and measures (kept from report to report, so that a print warms them for every
// thread that prints after it) are used only while this lock is held.
std::recursive_mutex& TravaTextos();

class TReportTextMeasurer {
 public:
  TReportTextMeasurer();
  ~TReportTextMeasurer();
  // Height in mm that the item's text needs at its width (gaps included). A text that surely
  // fits one line (no break, every character at most one em wide) takes the font's line height
  // without a layout; other answers are remembered (for the process, from report to report), as
  // reports repeat the same texts.
  double Height(const TReportPreparedItem& item);

 private:
  double Medir(const TReportPreparedItem& item);
  struct TImpl;
  TImpl* impl_;  // the process's
};

// A text item laid out as it is drawn: kept by everything that shapes it (reports repeat their
// labels on every page and document). Sizes in pango units.
struct TReportTextLayout {
  PangoLayout* Layout = nullptr;
  int W = 0, H = 0;          // logical size
  PangoRectangle Tinta{};    // ink
  int Linhas = 0, Base = 0;  // lines, and the first one's baseline from the top
  // The one line of a one-line text, held (asking the layout for it checks the context every
  // time), and its logical extent's start and width.
  PangoLayoutLine* Linha = nullptr;
  int LinhaX = 0, LinhaW = 0;
};
// For writers that draw without a cairo surface (the layout is the one cairo would draw); the
// caller holds TravaTextos() while it uses the layout.
const TReportTextLayout& ReportTextLayout(const TReportPreparedItem& item);

// Where a text item's layout goes, in points from the paper's top-left, for the item drawn in
// `caixa`: the layout's top-left, and whether it needs the clip to its box (turned texts always
// do, in the frame the matrix gives; others only when their ink leaves the box).
struct TReportTextPlace {
  double X = 0, Y = 0;
  bool Clip = true;
  TReportBox Corte;                       // the item's box
  double Matrix[6] = {1, 0, 0, 1, 0, 0};  // xx, yx, xy, yy, x0, y0 (turned texts)
};
TReportTextPlace PosicionarTexto(const TReportPreparedItem& it, const TReportTextLayout& l,
                                 const TReportBox& caixa);

// Draws the page at the current transformation (points, origin at the paper's top-left).
void DesenharPagina(cairo_t* cr, const TReportPreparedPage& page);
