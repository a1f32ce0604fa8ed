/*
 * Fixes a picture's scale first, then its size and position, leaving any overflow for the back end
 * to clip.
 */
#include "platform/report/internal/ReportGeometry.h"

TReportImagePlace PosicionarImagem(const TReportPreparedItem& it, const TReportBox& caixa) {
  const TReportImage& img = *it.Image;
  TReportImagePlace p;
  p.Caixa = caixa;
  if (it.Stretch) {
    p.Sx = caixa.W / img.Width();
    p.Sy = caixa.H / img.Height();
    // A 200 x 100 picture in a 100 x 100 box: min(0.5, 1) gives 100 x 50.
    if (it.KeepAspect) p.Sx = p.Sy = std::min(p.Sx, p.Sy);
  } else {
    p.Sx = p.Sy = kPontosPorMm * 25.4 / 96.0;  // natural size at 96 dpi
  }
  p.W = img.Width() * p.Sx;
  p.H = img.Height() * p.Sy;
  p.X = caixa.X;
  p.Y = caixa.Y;
  if (it.Center) {
    // Negative for a picture larger than the box, so it overflows both sides equally.
    p.X += (caixa.W - p.W) / 2;
    p.Y += (caixa.H - p.H) / 2;
  }
  return p;
}
