#pragma once
// What every back end of the engine draws alike, in points from the paper's top-left (y
// downwards): the walk over a page's items, an item's box, the edges of its frame, where its
// picture goes and the dark modules of its codes. The cairo canvas and the PDF writer emit what
// it gives with their own operators, so the two cannot place anything differently.
//
// The walk and the module loops are templates over the back end's calls: the PDF writer emits
// tens of thousands of rectangles a page, and a call through a pointer each would show.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/report/Report.h"

constexpr double kPontosPorMm = 72.0 / 25.4;

// A colour 0xRRGGBB as components from 0 to 1.
struct TReportRgb {
  double R, G, B;
};
inline TReportRgb ReportRgb(uint32_t c) {
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}

struct TReportBox {
  double X = 0, Y = 0, W = 0, H = 0;
};

// Whether a picture item has pixels to draw, and a code item modules.
inline bool TemImagem(const TReportPreparedItem& it) {
  return it.Image && it.Image->Width() > 0 && it.Image->Height() > 0;
}
inline bool TemModulos(const TReportPreparedItem& it) {
  if (it.Kind == TReportPreparedItem::TKind::ikBarcode)
    return it.Bars && it.Bars->Width > 0 && it.Bars->Height > 0;
  return it.QR && it.QR->Size > 0;
}

// Where a picture goes in its item's box: drawn at (X, Y) scaled by (Sx, Sy) to W x H points,
// clipped to the box.
struct TReportImagePlace {
  TReportBox Caixa;
  double X = 0, Y = 0, Sx = 1, Sy = 1, W = 0, H = 0;
};
// For an item that TemImagem.
TReportImagePlace PosicionarImagem(const TReportPreparedItem& it, const TReportBox& caixa);

// The frame's edges to stroke: the whole box as one rectangle when all four are on, otherwise
// each edge that is on as a segment (top, bottom, left, right).
template <typename FRetangulo, typename FSegmento>
void ArestasMoldura(const TReportFrame& f, const TReportBox& b, FRetangulo&& retangulo,
                    FSegmento&& segmento) {
  if (f.Left && f.Top && f.Right && f.Bottom) {
    retangulo(b);
    return;
  }
  if (f.Top) segmento(b.X, b.Y, b.X + b.W, b.Y);
  if (f.Bottom) segmento(b.X, b.Y + b.H, b.X + b.W, b.Y + b.H);
  if (f.Left) segmento(b.X, b.Y, b.X, b.Y + b.H);
  if (f.Right) segmento(b.X + b.W, b.Y, b.X + b.W, b.Y + b.H);
}

// The dark rectangles of a bar code or a QR code item that TemModulos, scaled to its box: bars as
// the shape gives them; a QR code's modules square, centred in the box with its quiet zone, a row's
// adjacent dark modules as one rectangle.
template <typename FRetangulo>
void ModulosCodigo(const TReportPreparedItem& it, const TReportBox& b, FRetangulo&& retangulo) {
  if (it.Kind == TReportPreparedItem::TKind::ikBarcode) {
    double sx = b.W / it.Bars->Width, sy = b.H / it.Bars->Height;
    for (const auto& r : it.Bars->Bars)
      retangulo(TReportBox{b.X + r.X * sx, b.Y + r.Y * sy, r.W * sx, r.H * sy});
    return;
  }
  int n = it.QR->Size;
  int side = n + 2 * it.QuietZone;
  double m = std::min(b.W, b.H) / side;
  double ox = b.X + (b.W - m * side) / 2 + it.QuietZone * m,
         oy = b.Y + (b.H - m * side) / 2 + it.QuietZone * m;
  const auto& dark = it.QR->Dark;
  for (int r = 0; r < n; ++r) {
    size_t linha = static_cast<size_t>(r) * n;
    int c = 0;
    while (c < n) {
      if (!dark[linha + c]) {
        ++c;
        continue;
      }
      int e = c;
      while (e < n && dark[linha + e]) ++e;
      retangulo(TReportBox{ox + c * m, oy + r * m, (e - c) * m, m});
      c = e;
    }
  }
}

// Walks the page's items in order, calling on the back end `b`:
//   Linha(it, x0, y0, x1, y1, quadrada)  a line item; `quadrada` is the cap it takes, square
//                                        once a frame was drawn (the drawing state carries it)
//   Preencher(it, caixa)                 an item's fill, before its frame
//   Moldura(it, caixa)                   an item's frame, when it strokes anything
//   Texto(it, caixa)                     a text item, after its frame
//   Imagem(it, caixa)                    a picture item, after its frame
//   Codigo(it, caixa)                    a bar code or QR code item, after its frame
// (a picture or a code is passed on even when empty: covering what came before it is the back
// end's business, and some keep strokes waiting until then).
template <typename TBackEnd>
void PercorrerPagina(const TReportPreparedPage& page, TBackEnd& b) {
  using TKind = TReportPreparedItem::TKind;
  bool quadrada = false;
  double ox = page.LeftMargin * kPontosPorMm, oy = page.TopMargin * kPontosPorMm;
  for (const auto& it : page.Items) {
    TReportBox caixa{ox + it.X * kPontosPorMm, oy + it.Y * kPontosPorMm, it.W * kPontosPorMm,
                     it.H * kPontosPorMm};
    if (it.Kind == TKind::ikLine) {
      b.Linha(it, caixa.X, caixa.Y, caixa.X + caixa.W, caixa.Y + caixa.H, quadrada);
      continue;
    }
    if (it.Fill) b.Preencher(it, caixa);
    if (it.Frame.Any() && it.Frame.Width > 0) {
      b.Moldura(it, caixa);
      quadrada = true;
    }
    switch (it.Kind) {
      case TKind::ikText:
        b.Texto(it, caixa);
        break;
      case TKind::ikImage:
        b.Imagem(it, caixa);
        break;
      case TKind::ikBarcode:
      case TKind::ikQRCode:
        b.Codigo(it, caixa);
        break;
      case TKind::ikLine:
      case TKind::ikRect:
        break;
    }
  }
}
