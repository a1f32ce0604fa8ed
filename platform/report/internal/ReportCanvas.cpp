#include "platform/report/internal/ReportCanvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// One font map for the process, used under TravaTextos(): its fontsets and metrics (what a
// process's first print spends most of its time on) then serve every thread. Like the caches
// below, it is never destroyed, as a thread may still print while the process ends.
PangoFontMap* FontMap() {
  static PangoFontMap* map = pango_cairo_font_map_new();
  return map;
}

PangoContext* NovoContexto() {
  PangoContext* ctx = pango_font_map_create_context(FontMap());
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(ctx, fo);
  cairo_font_options_destroy(fo);
  pango_cairo_context_set_resolution(ctx, 72.0);
  pango_context_set_round_glyph_positions(ctx, FALSE);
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
      case TReportHAlign::haCenter:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
      case TReportHAlign::haRight:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
      case TReportHAlign::haJustify:
        pango_layout_set_justify(layout, TRUE);
        break;
      default:
        break;
    }
  }
  pango_layout_set_text(layout, it.Text.data(), static_cast<int>(it.Text.size()));
}

void Cor(cairo_t* cr, uint32_t c) {
  TReportRgb k = ReportRgb(c);
  cairo_set_source_rgb(cr, k.R, k.G, k.B);
}

// The page's strokes of one width, colour and cap, drawn as one path: a DANFE page has hundreds
// of frames, and the PDF surface's cost grows with the number of drawing operations. Strokes
// wait until something opaque (a fill, a picture, a code) is drawn, or the page ends, so
// whatever covered a frame before still covers it.
class TTracos {
 public:
  explicit TTracos(cairo_t* cr) : cr_(cr) {}
  void Estilo(double largura, uint32_t cor, bool quadrada) {
    if (!segs_.empty() && (largura != largura_ || cor != cor_ || quadrada != quadrada_))
      Descarregar();
    largura_ = largura;
    cor_ = cor;
    quadrada_ = quadrada;
  }
  void Retangulo(const TReportBox& r) { segs_.push_back({true, r.X, r.Y, r.W, r.H}); }
  void Linha(double x0, double y0, double x1, double y1) {
    segs_.push_back({false, x0, y0, x1, y1});
  }
  void Descarregar() {
    if (segs_.empty()) return;
    cairo_new_path(cr_);
    for (const auto& s : segs_) {
      if (s.Retangulo) {
        cairo_rectangle(cr_, s.A, s.B, s.C, s.D);
      } else {
        cairo_move_to(cr_, s.A, s.B);
        cairo_line_to(cr_, s.C, s.D);
      }
    }
    Cor(cr_, cor_);
    cairo_set_line_width(cr_, largura_);
    cairo_set_line_cap(cr_, quadrada_ ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr_);
    segs_.clear();
  }

 private:
  struct TSeg {
    bool Retangulo;
    double A, B, C, D;
  };
  cairo_t* cr_;
  std::vector<TSeg> segs_;
  double largura_ = 0;
  uint32_t cor_ = 0;
  bool quadrada_ = false;
};

}  // namespace

// The text caches' keys and generations (named: the measurer's state holds them).
namespace report_canvas {

// What a text's layout or height depends on: the font, the box's line width (a turned text's
// is its box's height), gaps, alignment, wrapping and the text; or the font alone.
struct TChaveTexto {
  std::string Fonte;
  double Tamanho = 0, Largura = 0, GapX = 0, GapY = 0;
  uint8_t Estilo = 0, Alinhamento = 0;
  bool Quebra = false;
  std::string Texto;
};

uint8_t EstiloDe(const TReportFont& f) {
  return static_cast<uint8_t>((f.Bold ? 1 : 0) | (f.Italic ? 2 : 0) | (f.Underline ? 4 : 0));
}
double LarguraDe(const TReportPreparedItem& it) { return it.Rotation != 0 ? it.H : it.W; }

uint64_t Misturar(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// A report's texts are short (a number, a label): eight bytes at a time and the tail in two
// overlapping loads, with no setup. Equal hashes are compared in full, so this only spreads them.
uint64_t HashCurto(std::string_view s) {
  const size_t n = s.size();
  const char* p = s.data();
  auto ler = [p](size_t i, size_t bytes) {
    uint64_t v = 0;
    std::memcpy(&v, p + i, bytes);  // a constant size: a load, not a call
    return v;
  };
  uint64_t h = n * 0x9E3779B97F4A7C15ull;
  auto misturar = [&h](uint64_t v) {
    h = (h ^ v) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  };
  size_t i = 0;
  for (; i + 8 < n; i += 8) misturar(ler(i, 8));
  const size_t resto = n - i;  // 0 to 8 bytes
  if (resto >= 4)
    misturar(ler(i, 4) | ler(n - 4, 4) << 32);
  else if (resto > 0)
    misturar(static_cast<uint64_t>(static_cast<unsigned char>(p[i])) |
             static_cast<uint64_t>(static_cast<unsigned char>(p[i + resto / 2])) << 8 |
             static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// The key's hash, made from the item without building the key.
uint64_t HashTexto(const TReportPreparedItem& it, bool soFonte) {
  uint64_t h = HashCurto(it.Font.Name);
  h = Misturar(h, Bits(it.Font.Size) ^ EstiloDe(it.Font));
  if (soFonte) return h;
  h = Misturar(h, Bits(LarguraDe(it)));
  h = Misturar(h, Bits(it.GapX) * 31 + Bits(it.GapY));
  h = Misturar(h, static_cast<uint64_t>(it.HAlign) * 2 + (it.WordWrap ? 1 : 0));
  return Misturar(h, HashCurto(it.Text));
}
bool MesmoTexto(const TChaveTexto& k, const TReportPreparedItem& it, bool soFonte) {
  if (k.Tamanho != it.Font.Size || k.Estilo != EstiloDe(it.Font) || k.Fonte != it.Font.Name)
    return false;
  if (soFonte) return true;
  return k.Largura == LarguraDe(it) && k.GapX == it.GapX && k.GapY == it.GapY &&
         k.Alinhamento == static_cast<uint8_t>(it.HAlign) && k.Quebra == it.WordWrap &&
         k.Texto == it.Text;
}
TChaveTexto ChaveTexto(const TReportPreparedItem& it, bool soFonte) {
  TChaveTexto k;
  k.Fonte = it.Font.Name;
  k.Tamanho = it.Font.Size;
  k.Estilo = EstiloDe(it.Font);
  if (soFonte) return k;
  k.Largura = LarguraDe(it);
  k.GapX = it.GapX;
  k.GapY = it.GapY;
  k.Alinhamento = static_cast<uint8_t>(it.HAlign);
  k.Quebra = it.WordWrap;
  k.Texto = it.Text;
  return k;
}

// Values by text key, in two generations: a full newer one becomes the older, and the older
// one's values are dropped (`soltar` frees each), so the texts in use stay without holding
// every text a long report ever printed. A value found in the older one moves to the newer.
// Lookups hash the item's fields and compare them, with no key built but for a new value.
template <class V>
class TTextos {
 public:
  TTextos(size_t geracao, bool soFonte, void (*soltar)(V&) = nullptr)
      : geracao_(geracao), soFonte_(soFonte), soltar_(soltar) {}
  ~TTextos() {
    Limpar(atual_);
    Limpar(anterior_);
  }
  TTextos(const TTextos&) = delete;
  TTextos& operator=(const TTextos&) = delete;

  V* Achar(const TReportPreparedItem& it, uint64_t h) {
    if (auto e = Em(atual_, it, h); e != atual_.end()) return &e->second.Valor;
    auto e = Em(anterior_, it, h);
    if (e == anterior_.end()) return nullptr;
    auto no = anterior_.extract(e);
    AbrirLugar();
    return &atual_.insert(std::move(no))->second.Valor;
  }
  V& Guardar(const TReportPreparedItem& it, uint64_t h, V v) {
    AbrirLugar();
    return atual_.emplace(h, TEntrada{ChaveTexto(it, soFonte_), std::move(v)})->second.Valor;
  }

 private:
  struct TEntrada {
    TChaveTexto Chave;
    V Valor;
  };
  using TMapa = std::unordered_multimap<uint64_t, TEntrada>;
  typename TMapa::iterator Em(TMapa& m, const TReportPreparedItem& it, uint64_t h) {
    auto [a, b] = m.equal_range(h);
    for (; a != b; ++a)
      if (MesmoTexto(a->second.Chave, it, soFonte_)) return a;
    return m.end();
  }
  void AbrirLugar() {
    if (atual_.size() < geracao_) return;
    Limpar(anterior_);
    std::swap(atual_, anterior_);
  }
  void Limpar(TMapa& m) {
    if (soltar_)
      for (auto& [k, e] : m) soltar_(e.Valor);
    m.clear();
  }
  size_t geracao_;
  bool soFonte_;
  void (*soltar_)(V&);
  TMapa atual_, anterior_;
};

}  // namespace report_canvas

namespace {

using report_canvas::HashTexto;
using report_canvas::TTextos;

// A laid-out text as drawn: reports repeat their labels on every page and every document, so
// layouts are kept per thread, by everything that shapes them. Two generations keep the texts
// in use without holding every text a long report ever printed.
class TLayouts {
 public:
  ~TLayouts() {
    if (ctx_) g_object_unref(ctx_);
  }
  // The context for `cr`. Layouts depend on the target's kind (its font options) and the
  // matrix; a change of either updates the context and drops the layouts (pango counts every
  // update on a new surface as a change, so the test is ours).
  // The context as measured, for writers that draw no cairo surface.
  PangoContext* Contexto() {
    if (!ctx_) ctx_ = NovoContexto();
    return ctx_;
  }
  PangoContext* Contexto(cairo_t* cr) {
    if (!ctx_) ctx_ = NovoContexto();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_surface_type_t tipo = cairo_surface_get_type(cairo_get_target(cr));
    if (!pronto_ || tipo != tipo_ || m.xx != m_.xx || m.yx != m_.yx || m.xy != m_.xy ||
        m.yy != m_.yy || m.x0 != m_.x0 || m.y0 != m_.y0) {
      pango_cairo_update_context(cr, ctx_);
      textos_ = std::make_unique<TTextos<TReportTextLayout>>(kGeracao, false, Soltar);
      pronto_ = true;
      tipo_ = tipo;
      m_ = m;
    }
    return ctx_;
  }
  const TReportTextLayout& Layout(const TReportPreparedItem& it) {
    Contexto();
    uint64_t h = HashTexto(it, false);
    if (TReportTextLayout* l = textos_->Achar(it, h)) return *l;
    TReportTextLayout l;
    l.Layout = pango_layout_new(ctx_);
    ConfigurarLayout(l.Layout, it);
    pango_layout_get_extents(l.Layout, &l.Tinta, nullptr);
    pango_layout_get_size(l.Layout, &l.W, &l.H);
    l.Linhas = pango_layout_get_line_count(l.Layout);
    if (l.Linhas == 1) {
      l.Linha = pango_layout_line_ref(pango_layout_get_line_readonly(l.Layout, 0));
      PangoRectangle log;
      pango_layout_line_get_extents(l.Linha, nullptr, &log);
      l.LinhaX = log.x;
      l.LinhaW = log.width;
    }
    l.Base = pango_layout_get_baseline(l.Layout);
    return textos_->Guardar(it, h, l);
  }

 private:
  static void Soltar(TReportTextLayout& l) {
    if (l.Linha) pango_layout_line_unref(l.Linha);
    g_object_unref(l.Layout);
  }
  static constexpr size_t kGeracao = 2000;
  PangoContext* ctx_ = nullptr;
  bool pronto_ = false;
  cairo_surface_type_t tipo_ = CAIRO_SURFACE_TYPE_IMAGE;
  cairo_matrix_t m_{};
  std::unique_ptr<TTextos<TReportTextLayout>> textos_ =
      std::make_unique<TTextos<TReportTextLayout>>(kGeracao, false, Soltar);
};

TLayouts& Layouts() {
  static TLayouts* layouts = new TLayouts;
  return *layouts;
}

// The page's items on a cairo context, in the order and places the page walk gives.
class TDesenho {
 public:
  explicit TDesenho(cairo_t* cr) : cr_(cr), tracos_(cr) {}
  // The strokes still waiting, at the page's end.
  void Terminar() { tracos_.Descarregar(); }

  void Linha(const TReportPreparedItem& it, double x0, double y0, double x1, double y1,
             bool quadrada) {
    tracos_.Estilo(it.LineWidth * kPontosPorMm, it.Color, quadrada);
    tracos_.Linha(x0, y0, x1, y1);
  }
  void Preencher(const TReportPreparedItem& it, const TReportBox& b) {
    tracos_.Descarregar();
    Cor(cr_, *it.Fill);
    cairo_rectangle(cr_, b.X, b.Y, b.W, b.H);
    cairo_fill(cr_);
  }
  void Moldura(const TReportPreparedItem& it, const TReportBox& b) {
    tracos_.Estilo(it.Frame.Width * kPontosPorMm, it.Frame.Color, true);
    ArestasMoldura(
        it.Frame, b, [&](const TReportBox& r) { tracos_.Retangulo(r); },
        [&](double x0, double y0, double x1, double y1) { tracos_.Linha(x0, y0, x1, y1); });
  }
  void Texto(const TReportPreparedItem& it, const TReportBox& b) {
    if (it.Text.empty()) return;
    const TReportTextLayout& l = Layouts().Layout(it);
    TReportTextPlace p = PosicionarTexto(it, l, b);
    Cor(cr_, it.Font.Color);
    if (!p.Clip) {
      cairo_move_to(cr_, p.X, p.Y);
      pango_cairo_show_layout(cr_, l.Layout);
      return;
    }
    Recortar(p.Corte);
    if (it.Rotation != 0) {
      cairo_matrix_t m{p.Matrix[0], p.Matrix[1], p.Matrix[2],
                       p.Matrix[3], p.Matrix[4], p.Matrix[5]};
      cairo_transform(cr_, &m);
    }
    cairo_move_to(cr_, p.X, p.Y);
    pango_cairo_show_layout(cr_, l.Layout);
    cairo_restore(cr_);
  }
  void Imagem(const TReportPreparedItem& it, const TReportBox& b) {
    tracos_.Descarregar();
    if (!TemImagem(it)) return;
    TReportImagePlace p = PosicionarImagem(it, b);
    const TReportImage& img = *it.Image;
    int stride = img.Width() * 4;
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.Pixels().data())),
        CAIRO_FORMAT_ARGB32, img.Width(), img.Height(), stride);
    if (!img.JpegData().empty()) {
      // The PDF takes the original JPEG stream; the copy lives as long as the surface needs it.
      auto* copy = new std::string(img.JpegData());
      cairo_surface_set_mime_data(
          s, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(copy->data()),
          copy->size(), [](void* d) { delete static_cast<std::string*>(d); }, copy);
    }
    Recortar(p.Caixa);
    cairo_translate(cr_, p.X, p.Y);
    cairo_scale(cr_, p.Sx, p.Sy);
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             it.Smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
  }
  void Codigo(const TReportPreparedItem& it, const TReportBox& b) {
    tracos_.Descarregar();
    if (!TemModulos(it)) return;
    Cor(cr_, it.Color);
    ModulosCodigo(it, b, [&](const TReportBox& r) { cairo_rectangle(cr_, r.X, r.Y, r.W, r.H); });
    cairo_fill(cr_);
  }

 private:
  // Saves the state and clips to `r` (the caller restores).
  void Recortar(const TReportBox& r) {
    cairo_save(cr_);
    cairo_rectangle(cr_, r.X, r.Y, r.W, r.H);
    cairo_clip(cr_);
  }

  cairo_t* cr_;
  TTracos tracos_;
};

}  // namespace

std::recursive_mutex& TravaTextos() {
  static std::recursive_mutex* trava = new std::recursive_mutex;
  return *trava;
}

const TReportTextLayout& ReportTextLayout(const TReportPreparedItem& item) {
  static TLayouts* semSuperficie = new TLayouts;
  return semSuperficie->Layout(item);
}

TReportTextPlace PosicionarTexto(const TReportPreparedItem& it, const TReportTextLayout& l,
                                 const TReportBox& caixa) {
  TReportTextPlace p;
  double tw = static_cast<double>(l.W) / PANGO_SCALE, th = static_cast<double>(l.H) / PANGO_SCALE;
  double gx = it.GapX * kPontosPorMm, gy = it.GapY * kPontosPorMm;
  double x = caixa.X, y = caixa.Y, w = caixa.W, h = caixa.H;
  p.Corte = caixa;
  // A turned text is laid out in its own frame: the box's height is its line width.
  if (it.Rotation != 0) {
    std::swap(w, h);
    x = 0;
    y = 0;
  }
  double tx = x + gx, ty = y + gy;
  if (!it.WordWrap) {
    double inner = w - 2 * gx;
    if (it.HAlign == TReportHAlign::haCenter)
      tx += (inner - tw) / 2;
    else if (it.HAlign == TReportHAlign::haRight)
      tx += inner - tw;
  }
  double innerH = h - 2 * gy;
  if (it.VAlign == TReportVAlign::vaCenter)
    ty += (innerH - th) / 2;
  else if (it.VAlign == TReportVAlign::vaBottom)
    ty += innerH - th;
  p.X = tx;
  p.Y = ty;
  if (it.Rotation == 90) {
    double m[6] = {0, -1, 1, 0, p.Corte.X, p.Corte.Y + p.Corte.H};
    std::copy(m, m + 6, p.Matrix);
  } else if (it.Rotation == 270) {
    double m[6] = {0, 1, -1, 0, p.Corte.X + p.Corte.W, p.Corte.Y};
    std::copy(m, m + 6, p.Matrix);
  } else {
    // The clip only matters when the ink leaves the box; most texts sit well inside theirs.
    double ix = tx + static_cast<double>(l.Tinta.x) / PANGO_SCALE;
    double iy = ty + static_cast<double>(l.Tinta.y) / PANGO_SCALE;
    double iw = static_cast<double>(l.Tinta.width) / PANGO_SCALE;
    double ih = static_cast<double>(l.Tinta.height) / PANGO_SCALE;
    p.Clip = !(ix >= p.Corte.X && iy >= p.Corte.Y && ix + iw <= p.Corte.X + p.Corte.W &&
               iy + ih <= p.Corte.Y + p.Corte.H);
  }
  return p;
}

using report_canvas::HashTexto;
using report_canvas::TTextos;

struct TReportTextMeasurer::TImpl {
  PangoContext* Ctx = NovoContexto();
  PangoLayout* Layout = pango_layout_new(Ctx);
  TTextos<double> Alturas{10000, false};     // by font, box and text
  TTextos<double> AlturaLinha{10000, true};  // one line, by font
  ~TImpl() {
    g_object_unref(Layout);
    g_object_unref(Ctx);
  }
};

// One for the process, kept from report to report: heights depend only on font, box and text,
// and documents repeat theirs.
TReportTextMeasurer::TReportTextMeasurer() {
  static TImpl* impl = new TImpl;
  impl_ = impl;
}
TReportTextMeasurer::~TReportTextMeasurer() = default;

namespace {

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
  std::lock_guard<std::recursive_mutex> trava(TravaTextos());
  if (CabeEmUmaLinha(item)) {
    uint64_t h = HashTexto(item, true);
    double* l = impl_->AlturaLinha.Achar(item, h);
    if (!l) {
      TReportPreparedItem uma = item;
      uma.Text = "Ág";
      uma.W = 1000;
      uma.Rotation = 0;
      l = &impl_->AlturaLinha.Guardar(item, h, Medir(uma) - 2 * uma.GapY);
    }
    return *l + 2 * item.GapY;
  }
  uint64_t h = HashTexto(item, false);
  if (double* a = impl_->Alturas.Achar(item, h)) return *a;
  return impl_->Alturas.Guardar(item, h, Medir(item));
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
  std::lock_guard<std::recursive_mutex> trava(TravaTextos());
  Layouts().Contexto(cr);
  TDesenho desenho(cr);
  PercorrerPagina(page, desenho);
  desenho.Terminar();
}
