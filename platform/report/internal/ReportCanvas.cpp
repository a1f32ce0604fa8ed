#include "platform/report/internal/ReportCanvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace {

// One font map per thread: pango's maps are not shared between threads.
PangoFontMap* FontMap() {
  thread_local struct TMap {
    PangoFontMap* Map = pango_cairo_font_map_new();
    ~TMap() { g_object_unref(Map); }
  } map;
  return map.Map;
}

PangoContext* NovoContexto() {
  PangoContext* ctx = pango_font_map_create_context(FontMap());
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(ctx, fo);
  cairo_font_options_destroy(fo);
  pango_cairo_context_set_resolution(ctx, 72.0);
  return ctx;
}

void ConfigurarLayout(PangoLayout* layout, const TReportPreparedItem& it) {
  PangoFontDescription* fd = pango_font_description_new();
  pango_font_description_set_family(fd, it.Font.Name.c_str());
  pango_font_description_set_size(fd, static_cast<gint>(it.Font.Size * PANGO_SCALE));
  pango_font_description_set_weight(fd, it.Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(fd, it.Font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, fd);
  pango_font_description_free(fd);
  if (it.Font.Underline) {
    PangoAttrList* al = pango_attr_list_new();
    pango_attr_list_insert(al, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, al);
    pango_attr_list_unref(al);
  }
  double boxW = it.Rotation != 0 ? it.H : it.W;
  double inner = std::max(0.0, boxW - 2 * it.GapX) * kPontosPorMm;
  if (it.WordWrap) {
    pango_layout_set_width(layout, static_cast<int>(inner * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    switch (it.HAlign) {
      case TReportHAlign::haCenter: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
      case TReportHAlign::haRight: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
      case TReportHAlign::haJustify: pango_layout_set_justify(layout, TRUE); break;
      default: break;
    }
  }
  pango_layout_set_text(layout, it.Text.data(), static_cast<int>(it.Text.size()));
}

void Cor(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

void Moldura(cairo_t* cr, const TReportPreparedItem& it, double x, double y) {
  if (it.Fill) {
    Cor(cr, *it.Fill);
    cairo_rectangle(cr, x, y, it.W * kPontosPorMm, it.H * kPontosPorMm);
    cairo_fill(cr);
  }
  if (!it.Frame.Any() || it.Frame.Width <= 0) return;
  Cor(cr, it.Frame.Color);
  cairo_set_line_width(cr, it.Frame.Width * kPontosPorMm);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  double w = it.W * kPontosPorMm, h = it.H * kPontosPorMm;
  if (it.Frame.Left && it.Frame.Top && it.Frame.Right && it.Frame.Bottom) {
    cairo_rectangle(cr, x, y, w, h);
  } else {
    if (it.Frame.Top) { cairo_move_to(cr, x, y); cairo_line_to(cr, x + w, y); }
    if (it.Frame.Bottom) { cairo_move_to(cr, x, y + h); cairo_line_to(cr, x + w, y + h); }
    if (it.Frame.Left) { cairo_move_to(cr, x, y); cairo_line_to(cr, x, y + h); }
    if (it.Frame.Right) { cairo_move_to(cr, x + w, y); cairo_line_to(cr, x + w, y + h); }
  }
  cairo_stroke(cr);
}

void Texto(cairo_t* cr, PangoContext* ctx, const TReportPreparedItem& it, double x, double y) {
  if (it.Text.empty()) return;
  pango_cairo_update_context(cr, ctx);
  PangoLayout* layout = pango_layout_new(ctx);
  ConfigurarLayout(layout, it);
  int lw, lh;
  pango_layout_get_size(layout, &lw, &lh);
  double tw = static_cast<double>(lw) / PANGO_SCALE, th = static_cast<double>(lh) / PANGO_SCALE;
  double gx = it.GapX * kPontosPorMm, gy = it.GapY * kPontosPorMm;
  double w = it.W * kPontosPorMm, h = it.H * kPontosPorMm;
  double clipW = w, clipH = h, cx = x, cy = y;
  // A turned text is laid out in its own frame: the box's height is its line width.
  if (it.Rotation != 0) {
    std::swap(w, h);
    x = 0;
    y = 0;
  }
  double tx = x + gx, ty = y + gy;
  if (!it.WordWrap) {
    double inner = w - 2 * gx;
    if (it.HAlign == TReportHAlign::haCenter) tx += (inner - tw) / 2;
    else if (it.HAlign == TReportHAlign::haRight) tx += inner - tw;
  }
  double innerH = h - 2 * gy;
  if (it.VAlign == TReportVAlign::vaCenter) ty += (innerH - th) / 2;
  else if (it.VAlign == TReportVAlign::vaBottom) ty += innerH - th;
  cairo_save(cr);
  cairo_rectangle(cr, cx, cy, clipW, clipH);
  cairo_clip(cr);
  if (it.Rotation == 90) {
    cairo_translate(cr, cx, cy + clipH);
    cairo_rotate(cr, -M_PI / 2);
  } else if (it.Rotation == 270) {
    cairo_translate(cr, cx + clipW, cy);
    cairo_rotate(cr, M_PI / 2);
  }
  Cor(cr, it.Font.Color);
  cairo_move_to(cr, tx, ty);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

void Imagem(cairo_t* cr, const TReportPreparedItem& it, double x, double y) {
  if (!it.Image || it.Image->Width() == 0 || it.Image->Height() == 0) return;
  const TReportImage& img = *it.Image;
  int stride = img.Width() * 4;
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.Pixels().data())), CAIRO_FORMAT_ARGB32,
      img.Width(), img.Height(), stride);
  if (!img.JpegData().empty()) {
    // The PDF takes the original JPEG stream; the copy lives as long as the surface needs it.
    auto* copy = new std::string(img.JpegData());
    cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(copy->data()),
                                copy->size(), [](void* p) { delete static_cast<std::string*>(p); }, copy);
  }
  double w = it.W * kPontosPorMm, h = it.H * kPontosPorMm;
  double sx = 1, sy = 1;
  if (it.Stretch) {
    sx = w / img.Width();
    sy = h / img.Height();
    if (it.KeepAspect) sx = sy = std::min(sx, sy);
  } else {
    sx = sy = kPontosPorMm * 25.4 / 96.0;  // natural size at 96 dpi
  }
  double dw = img.Width() * sx, dh = img.Height() * sy;
  double ox = x, oy = y;
  if (it.Center) {
    ox += (w - dw) / 2;
    oy += (h - dh) / 2;
  }
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, ox, oy);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), it.Smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void Barras(cairo_t* cr, const TReportPreparedItem& it, double x, double y) {
  if (!it.Bars || it.Bars->Width <= 0 || it.Bars->Height <= 0) return;
  double w = it.W * kPontosPorMm, h = it.H * kPontosPorMm;
  double sx = w / it.Bars->Width, sy = h / it.Bars->Height;
  Cor(cr, it.Color);
  for (const auto& b : it.Bars->Bars) cairo_rectangle(cr, x + b.X * sx, y + b.Y * sy, b.W * sx, b.H * sy);
  cairo_fill(cr);
}

void QRCode(cairo_t* cr, const TReportPreparedItem& it, double x, double y) {
  if (!it.QR || it.QR->Size == 0) return;
  double w = it.W * kPontosPorMm, h = it.H * kPontosPorMm;
  int side = it.QR->Size + 2 * it.QuietZone;
  double m = std::min(w, h) / side;
  double ox = x + (w - m * side) / 2 + it.QuietZone * m, oy = y + (h - m * side) / 2 + it.QuietZone * m;
  Cor(cr, it.Color);
  int n = it.QR->Size;
  for (int r = 0; r < n; ++r) {
    int c = 0;
    while (c < n) {
      if (!it.QR->Dark[static_cast<size_t>(r) * n + c]) {
        ++c;
        continue;
      }
      int e = c;
      while (e < n && it.QR->Dark[static_cast<size_t>(r) * n + e]) ++e;
      cairo_rectangle(cr, ox + c * m, oy + r * m, (e - c) * m, m);
      c = e;
    }
  }
  cairo_fill(cr);
}

}  // namespace

struct TReportTextMeasurer::TImpl {
  PangoContext* Ctx = NovoContexto();
  PangoLayout* Layout = pango_layout_new(Ctx);
  std::unordered_map<std::string, double> Alturas;      // by font, width and text
  std::unordered_map<std::string, double> AlturaLinha;  // one line, by font
  ~TImpl() {
    g_object_unref(Layout);
    g_object_unref(Ctx);
  }
};

TReportTextMeasurer::TReportTextMeasurer() : impl_(std::make_unique<TImpl>()) {}
TReportTextMeasurer::~TReportTextMeasurer() = default;

namespace {

std::string ChaveFonte(const TReportPreparedItem& it) {
  std::string k = it.Font.Name;
  k += '|';
  k += std::to_string(it.Font.Size);
  k += it.Font.Bold ? 'B' : '-';
  k += it.Font.Italic ? 'I' : '-';
  k += it.Font.Underline ? 'U' : '-';
  return k;
}

// Whether the text cannot need a second line: no break, and its characters, each taken as one
// em wide (wider than any glyph of a text face), fit the inner width.
bool CabeEmUmaLinha(const TReportPreparedItem& it) {
  size_t chars = 0;
  for (unsigned char c : it.Text) {
    if (c == '\n' || c == '\r' || c == '\t') return false;
    if ((c & 0xC0) != 0x80) ++chars;
  }
  double boxW = it.Rotation != 0 ? it.H : it.W;
  double inner = std::max(0.0, boxW - 2 * it.GapX) * kPontosPorMm;
  return it.WordWrap && static_cast<double>(chars) * it.Font.Size <= inner;
}

}  // namespace

double TReportTextMeasurer::Height(const TReportPreparedItem& item) {
  std::string fonte = ChaveFonte(item);
  if (CabeEmUmaLinha(item)) {
    auto l = impl_->AlturaLinha.find(fonte);
    if (l == impl_->AlturaLinha.end()) {
      TReportPreparedItem uma = item;
      uma.Text = "Ág";
      uma.W = 1000;
      uma.Rotation = 0;
      l = impl_->AlturaLinha.emplace(fonte, Medir(uma) - 2 * uma.GapY).first;
    }
    return l->second + 2 * item.GapY;
  }
  std::string chave = fonte + '|' + std::to_string(item.Rotation != 0 ? item.H : item.W) + '|' +
                      std::to_string(item.GapX) + '|' + std::to_string(item.GapY) + '|' +
                      (item.WordWrap ? "w|" : "n|") + item.Text;
  auto a = impl_->Alturas.find(chave);
  if (a != impl_->Alturas.end()) return a->second;
  if (impl_->Alturas.size() > 50000) impl_->Alturas.clear();
  double h = Medir(item);
  impl_->Alturas.emplace(std::move(chave), h);
  return h;
}

double TReportTextMeasurer::Medir(const TReportPreparedItem& item) {
  pango_layout_set_attributes(impl_->Layout, nullptr);
  pango_layout_set_justify(impl_->Layout, FALSE);
  pango_layout_set_alignment(impl_->Layout, PANGO_ALIGN_LEFT);
  pango_layout_set_width(impl_->Layout, -1);
  ConfigurarLayout(impl_->Layout, item);
  int w, h;
  pango_layout_get_size(impl_->Layout, &w, &h);
  return static_cast<double>(h) / PANGO_SCALE / kPontosPorMm + 2 * item.GapY;
}

void DesenharPagina(cairo_t* cr, const TReportPreparedPage& page) {
  PangoContext* ctx = NovoContexto();
  double ox = page.LeftMargin * kPontosPorMm, oy = page.TopMargin * kPontosPorMm;
  for (const auto& it : page.Items) {
    double x = ox + it.X * kPontosPorMm, y = oy + it.Y * kPontosPorMm;
    switch (it.Kind) {
      case TReportPreparedItem::TKind::ikText:
        Moldura(cr, it, x, y);
        Texto(cr, ctx, it, x, y);
        break;
      case TReportPreparedItem::TKind::ikLine:
        Cor(cr, it.Color);
        cairo_set_line_width(cr, it.LineWidth * kPontosPorMm);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + it.W * kPontosPorMm, y + it.H * kPontosPorMm);
        cairo_stroke(cr);
        break;
      case TReportPreparedItem::TKind::ikRect: Moldura(cr, it, x, y); break;
      case TReportPreparedItem::TKind::ikImage:
        Moldura(cr, it, x, y);
        Imagem(cr, it, x, y);
        break;
      case TReportPreparedItem::TKind::ikBarcode:
        Moldura(cr, it, x, y);
        Barras(cr, it, x, y);
        break;
      case TReportPreparedItem::TKind::ikQRCode:
        Moldura(cr, it, x, y);
        QRCode(cr, it, x, y);
        break;
    }
  }
  g_object_unref(ctx);
}
