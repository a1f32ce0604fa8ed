#include "platform/report/internal/ReportPdf.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/report/internal/ReportCanvas.h"
#include "platform/report/internal/ReportGeometry.h"

namespace {

// Numbers as PDF wants them: fixed point, at most three decimals, no exponent. A page holds
// tens of thousands of them: one append each.
// v rounded to thousandths, half away from zero (without libm's call: a page has tens of
// thousands of numbers).
long long Milesimos(double v) {
  double m = v * 1000.0;
  return static_cast<long long>(m < 0 ? m - 0.5 : m + 0.5);
}
double Arredondar3(double v) { return static_cast<double>(Milesimos(v)) / 1000.0; }

void Num(std::string& o, double v) {
  long long m = Milesimos(v);
  char buf[32];
  char* e = buf + sizeof buf;
  char* p = e;
  bool neg = m < 0;
  if (neg) m = -m;
  long long i = m / 1000;
  int f = static_cast<int>(m % 1000);
  if (f) {
    int casas = 3;
    while (f % 10 == 0) {
      f /= 10;
      --casas;
    }
    for (int k = 0; k < casas; ++k, f /= 10) *--p = static_cast<char>('0' + f % 10);
    *--p = '.';
  }
  do {
    *--p = static_cast<char>('0' + i % 10);
    i /= 10;
  } while (i);
  if (neg && m) *--p = '-';
  o.append(p, static_cast<size_t>(e - p));
}

void Nums(std::string& o, std::initializer_list<double> vs) {
  for (double v : vs) {
    Num(o, v);
    o += ' ';
  }
}

void Hex4(std::string& o, unsigned v) {
  static const char* d = "0123456789ABCDEF";
  const char h[4] = {d[(v >> 12) & 15], d[(v >> 8) & 15], d[(v >> 4) & 15], d[v & 15]};
  o.append(h, 4);
}

// A two-byte code in a literal string, as the text operators show it: half the bytes of its
// hexadecimal form; the string's delimiters, the escape and CR (a line end in a string reads
// as LF) escaped.
void Cid2(std::string& o, unsigned v) {
  for (unsigned char b : {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}) {
    if (b == '(' || b == ')' || b == '\\') {
      o += '\\';
      o += static_cast<char>(b);
    } else if (b == '\r') {
      o += "\\r";
    } else {
      o += static_cast<char>(b);
    }
  }
}

// A stream's data in zlib's format (FlateDecode). libdeflate compresses a whole buffer at once in
// about half zlib's time, and smaller. Its compressors are the process's, used under
// TravaTextos() like the writer itself.
std::string Comprimir(const std::string& in, int nivel) {
  static libdeflate_compressor* compressores[13] = {};
  libdeflate_compressor*& c = compressores[std::clamp(nivel, 1, 12)];
  if (!c) c = libdeflate_alloc_compressor(std::clamp(nivel, 1, 12));
  if (!c) throw EReportError("Falha ao gerar o PDF: memória insuficiente.");
  std::string out(libdeflate_zlib_compress_bound(c, in.size()), '\0');
  size_t n = libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size());
  if (n == 0) throw EReportError("Falha ao gerar o PDF: compressão.");
  out.resize(n);
  return out;
}

// UTF-8 to UTF-16BE code units.
std::vector<unsigned> Utf16(const std::string& s) {
  std::vector<unsigned> u;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned cp;
    int n;
    if (c < 0x80)
      cp = c, n = 1;
    else if ((c >> 5) == 6)
      cp = c & 0x1F, n = 2;
    else if ((c >> 4) == 14)
      cp = c & 0x0F, n = 3;
    else
      cp = c & 0x07, n = 4;
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      u.push_back(0xD800 + (cp >> 10));
      u.push_back(0xDC00 + (cp & 0x3FF));
    } else {
      u.push_back(cp);
    }
  }
  return u;
}

std::string TextoPdf(const std::string& s) {
  std::string o = "<FEFF";
  for (unsigned u : Utf16(s)) Hex4(o, u);
  return o + ">";
}

int16_t I16(const char* p) {
  return static_cast<int16_t>((static_cast<unsigned char>(p[0]) << 8) |
                              static_cast<unsigned char>(p[1]));
}

// Faces prepared for subsetting, for the process (used under TravaTextos()). The preparation (the
// font's tables read and indexed) costs about ten subsets, so a face is prepared once it has been
// subset a few times: a program that prints one document pays nothing more, a batch soon gains.
hb_face_t* ParaSubconjunto(hb_face_t* face) {
  struct TFace {
    hb_face_t* Ref = nullptr;
    hb_face_t* Preparada = nullptr;
    int Usos = 0;
  };
  struct TCache {
    std::unordered_map<hb_face_t*, TFace> Faces;
    void Limpar() {
      for (auto& [k, v] : Faces) {
        if (v.Preparada) hb_face_destroy(v.Preparada);
        hb_face_destroy(v.Ref);
      }
      Faces.clear();
    }
    ~TCache() { Limpar(); }
  };
  static TCache* cache = new TCache;
  auto it = cache->Faces.find(face);
  if (it == cache->Faces.end()) {
    if (cache->Faces.size() >= 32) cache->Limpar();
    it = cache->Faces.emplace(face, TFace{hb_face_reference(face), nullptr, 0}).first;
  }
  TFace& f = it->second;
  if (!f.Preparada && ++f.Usos >= 4) f.Preparada = hb_subset_preprocess(face);
  return f.Preparada ? f.Preparada : face;
}

// One font of the document: the glyphs used, under identifiers of ours (CIDs) that also
// carry the text each stands for.
struct TFonte {
  hb_face_t* Face = nullptr;
  std::vector<unsigned> Gid{0};        // by CID
  std::vector<std::string> Texto{""};  // by CID
  std::map<std::pair<unsigned, std::string>, unsigned> Cid;
  std::string Recurso;
  hb_font_t* Metricas = nullptr;  // at the font's own units
  std::vector<double> Avancos;    // by CID, NaN until asked

  // A glyph standing for a text of at most four bytes (one character, nearly always) is found
  // by a number made of both, without building the text.
  std::unordered_map<uint64_t, unsigned> Curtos;

  unsigned CidDe(unsigned gid, const char* texto, size_t n) {
    if (n > 4) return CidDe(gid, std::string(texto, n));
    uint64_t k = static_cast<uint64_t>(gid) << 35 | static_cast<uint64_t>(n) << 32;
    for (size_t i = 0; i < n; ++i)
      k |= static_cast<uint64_t>(static_cast<unsigned char>(texto[i])) << (8 * i);
    // a document's glyphs are few: most are found in a slot of their own before the map
    TRecente& r = Recentes[(k ^ (k >> 35) * 0x9E3779B1u) % Recentes.size()];
    if (r.Chave == k) return r.Cid;
    auto it = Curtos.find(k);
    unsigned c;
    if (it != Curtos.end()) {
      c = it->second;
    } else {
      c = CidDe(gid, std::string(texto, n));
      Curtos.emplace(k, c);
    }
    r = {k, c};
    return c;
  }
  struct TRecente {
    uint64_t Chave = UINT64_MAX;  // no glyph's key: gids are below 2^16
    unsigned Cid = 0;
  };
  std::array<TRecente, 512> Recentes{};

  unsigned CidDe(unsigned gid, const std::string& texto) {
    auto k = std::make_pair(gid, texto);
    auto it = Cid.find(k);
    if (it != Cid.end()) return it->second;
    unsigned c = static_cast<unsigned>(Gid.size());
    if (c > 0xFFFF) throw EReportPdfSemSuporte("glifos demais numa fonte");
    Gid.push_back(gid);
    Texto.push_back(texto);
    Cid.emplace(std::move(k), c);
    return c;
  }
};

struct TImagemPdf {
  std::string Recurso;
  int Obj = 0;
};

class TEscritor {
 public:
  explicit TEscritor(const TReportPdfInfo& info) : info_(info) {}
  ~TEscritor() {
    for (auto& [run, c] : corridas_) g_object_unref(c.Dono);
    for (auto& [font, f] : fontesPango_) g_object_unref(font);
    for (auto& f : fontes_) {
      if (f.Metricas) hb_font_destroy(f.Metricas);
      hb_face_destroy(f.Face);
    }
  }

  std::string Escrever(const TReport& report, int copies) {
    out_ = "%PDF-1.5\n%\xC2\xB5\xC2\xB6\n";
    std::vector<int> paginas;
    // Objects 1 and 2 are the catalogue and the page tree, written last.
    obj_.assign(3, 0);
    for (int c = 0; c < copies; ++c)
      for (const auto& page : report.PreparedPages()) paginas.push_back(Pagina(page));
    for (size_t i = 0; i < fontes_.size(); ++i) EscreverFonte(fontes_[i], fonteObj_[i]);
    Iniciar(2);
    out_ += "<< /Type /Pages /Kids [";
    for (int p : paginas) {
      out_ += std::to_string(p);
      out_ += " 0 R ";
    }
    out_ += "] /Count " + std::to_string(paginas.size()) + " >>\nendobj\n";
    Iniciar(1);
    out_ += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    int infoObj = Novo();
    Iniciar(infoObj);
    out_ += "<< ";
    auto campo = [&](const char* k, const std::string& v) {
      if (v.empty()) return;
      out_ += k;
      out_ += ' ';
      out_ += TextoPdf(v);
      out_ += ' ';
    };
    campo("/Title", info_.Title);
    campo("/Author", info_.Author);
    campo("/Subject", info_.Subject);
    campo("/Keywords", info_.Keywords);
    campo("/Creator", info_.Creator);
    campo("/Producer", info_.Producer);
    std::string d;
    for (char ch : info_.CreationDate)
      if (ch >= '0' && ch <= '9') d += ch;
    if (d.size() >= 14) out_ += "/CreationDate (D:" + d.substr(0, 14) + ") ";
    out_ += ">>\nendobj\n";
    size_t xref = out_.size();
    out_ += "xref\n0 " + std::to_string(obj_.size()) + "\n0000000000 65535 f \n";
    char buf[32];
    for (size_t i = 1; i < obj_.size(); ++i) {
      std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", static_cast<size_t>(obj_[i]));
      out_ += buf;
    }
    out_ += "trailer\n<< /Size " + std::to_string(obj_.size()) + " /Root 1 0 R /Info " +
            std::to_string(infoObj) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  int Novo() {
    obj_.push_back(0);
    return static_cast<int>(obj_.size() - 1);
  }
  void Iniciar(int n) {
    obj_[n] = out_.size();
    out_ += std::to_string(n);
    out_ += " 0 obj\n";
  }
  void Fluxo(int n, const std::string& dados, int nivel, const std::string& extra = "") {
    std::string z = Comprimir(dados, nivel);
    Iniciar(n);
    out_ += "<< /Length " + std::to_string(z.size()) + " /Filter /FlateDecode " + extra +
            ">>\nstream\n";
    out_ += z;
    out_ += "\nendstream\nendobj\n";
  }

  // Graphics state of the page being written, to leave out what does not change.
  struct TEstado {
    int64_t Preenche = -1, Traco = -1;
    double Largura = -1;
    int Ponta = -1;
    // The text font and size: text state, which outlives the text object that sets it.
    size_t Fonte = SIZE_MAX;
    double Tamanho = 0;
  };

  void Cor(uint32_t c, const char* op) {
    TReportRgb k = ReportRgb(c);
    Nums(c_, {k.R, k.G, k.B});
    c_ += op;
  }
  void CorPreenche(uint32_t c) {
    if (est_.Preenche == c) return;
    est_.Preenche = c;
    Cor(c, "rg\n");
  }
  void EstiloTraco(double largura, uint32_t cor, int ponta) {
    if (est_.Traco != cor) {
      est_.Traco = cor;
      Cor(cor, "RG\n");
    }
    if (est_.Largura != largura) {
      est_.Largura = largura;
      Num(c_, largura);
      c_ += " w\n";
    }
    if (est_.Ponta != ponta) {
      est_.Ponta = ponta;
      c_ += ponta == 2 ? "2 J\n" : "0 J\n";
    }
  }
  // Saving and restoring the state forgets what we knew of it.
  void Salvar() {
    FecharTexto();
    c_ += "q\n";
    salvo_ = est_;
  }
  void Restaurar() {
    FecharTexto();
    c_ += "Q\n";
    est_ = salvo_;
  }

  // Texts one after another share one text object (BT..ET), which anything else closes.
  void AbrirTexto() {
    if (textoAberto_) return;
    c_ += "BT\n";
    textoAberto_ = true;
    linhaPosta_ = false;
  }
  void FecharTexto() {
    if (!textoAberto_) return;
    c_ += "ET\n";
    textoAberto_ = false;
  }
  // The start of the next glyphs, at (x, y) of our user space: in a text object's first text
  // by its matrix, then by a move from the last start (the start kept as the reader adds the
  // moves up, so no rounding gathers).
  void PosicionarGlifos(double x, double y) {
    double rx = Arredondar3(x), ry = Arredondar3(y);
    if (!linhaPosta_) {
      c_ += "1 0 0 -1 ";
      Nums(c_, {rx, ry});
      c_ += "Tm ";
      linhaX_ = rx;
      linhaY_ = ry;
      linhaPosta_ = true;
      return;
    }
    double dx = Arredondar3(rx - linhaX_);
    double dy = Arredondar3(linhaY_ - ry);
    Nums(c_, {dx, dy});
    c_ += "Td ";
    linhaX_ += dx;
    linhaY_ -= dy;
  }

  // Strokes of one width, colour and cap wait and are drawn as one path, as the screen draws
  // them: until something opaque (a fill, a picture, a code) is drawn or the page ends. In the
  // path, level or upright segments that meet on one line become one (a column's edges down a
  // page of items are one line): the same ink, a fraction of the operators.
  void Tracar(double largura, uint32_t cor, int ponta) {
    if (!tracos_.empty() && (largura != tracoLargura_ || cor != tracoCor_ || ponta != tracoPonta_))
      DescarregarTracos();
    tracoLargura_ = largura;
    tracoCor_ = cor;
    tracoPonta_ = ponta;
  }
  void DescarregarTracos() {
    if (tracos_.empty()) return;
    FecharTexto();
    EstiloTraco(tracoLargura_, tracoCor_, tracoPonta_);
    OrdenarTracos();
    for (size_t i = 0; i < tracos_.size(); ++i) {
      TTraco t = tracos_[i];
      if (t.Tipo == TTraco::kRetangulo) {
        Retangulo(c_, {t.A, t.B, t.C, t.D}, "re\n");
        continue;
      }
      if (t.Tipo == TTraco::kEmPe || t.Tipo == TTraco::kDeitado) {
        bool emPe = t.Tipo == TTraco::kEmPe;
        // the segment runs from (A, B) to (C, D) with B <= D (upright) or A <= C (level)
        for (; i + 1 < tracos_.size(); ++i) {
          const TTraco& u = tracos_[i + 1];
          if (u.Tipo != t.Tipo) break;
          if (emPe ? (u.A != t.A || u.B > t.D + 1e-6) : (u.B != t.B || u.A > t.C + 1e-6)) break;
          if (emPe)
            t.D = std::max(t.D, u.D);
          else
            t.C = std::max(t.C, u.C);
        }
      }
      Segmento(c_, t.A, t.B, t.C, t.D, "l\n");
    }
    c_ += "S\n";
    tracos_.clear();
  }
  // Rectangles, upright segments by x then top, level ones by y then left, the others; as they
  // came where those are the same. A page's segments stand on a few lines (its columns and
  // rows) and come mostly in order along each: each segment gets its line's place (rectangles
  // 0, the upright lines, the level ones, the others last), every segment is put in its line's
  // place in the order it came, and a line is sorted only when it is not in order already.
  void OrdenarTracos() {
    const size_t n = tracos_.size();
    linhaDe_.assign(n, 0);
    uint32_t base = 1, primeiraDeitada = 1;
    for (int tipo : {TTraco::kEmPe, TTraco::kDeitado}) {
      linhas_.clear();
      onde_.clear();
      for (size_t i = 0; i < n; ++i) {
        const TTraco& t = tracos_[i];
        if (t.Tipo != tipo) continue;
        const double c = tipo == TTraco::kEmPe ? t.A : t.B;
        auto [it, nova] = linhas_.try_emplace(c, static_cast<uint32_t>(onde_.size()));
        if (nova) onde_.emplace_back(c, it->second);
        linhaDe_[i] = it->second;
      }
      std::sort(onde_.begin(), onde_.end());
      posicao_.assign(onde_.size(), 0);
      for (size_t k = 0; k < onde_.size(); ++k)
        posicao_[onde_[k].second] = static_cast<uint32_t>(k);
      for (size_t i = 0; i < n; ++i)
        if (tracos_[i].Tipo == tipo) linhaDe_[i] = base + posicao_[linhaDe_[i]];
      base += static_cast<uint32_t>(onde_.size());
      if (tipo == TTraco::kEmPe) primeiraDeitada = base;
    }
    const uint32_t outros = base;
    inicio_.assign(outros + 2, 0);
    for (size_t i = 0; i < n; ++i) {
      if (tracos_[i].Tipo == TTraco::kOutro) linhaDe_[i] = outros;
      ++inicio_[linhaDe_[i] + 1];
    }
    for (size_t k = 1; k < inicio_.size(); ++k) inicio_[k] += inicio_[k - 1];
    ordenados_.resize(n);
    posicao_.assign(inicio_.begin(), inicio_.end() - 1);  // the next place in each line
    for (size_t i = 0; i < n; ++i) ordenados_[posicao_[linhaDe_[i]]++] = tracos_[i];
    for (uint32_t l = 1; l < outros; ++l) {
      auto a = ordenados_.begin() + inicio_[l], b = ordenados_.begin() + inicio_[l + 1];
      auto ao = l < primeiraDeitada ? +[](const TTraco& x, const TTraco& y) { return x.B < y.B; }
                                    : +[](const TTraco& x, const TTraco& y) { return x.A < y.A; };
      if (!std::is_sorted(a, b, ao)) std::stable_sort(a, b, ao);
    }
    std::swap(tracos_, ordenados_);
  }
  void Tracar(const TReportBox& r) { tracos_.push_back({TTraco::kRetangulo, r.X, r.Y, r.W, r.H}); }
  void Tracar(double x0, double y0, double x1, double y1) {
    if (x0 == x1) {
      if (y0 > y1) std::swap(y0, y1);
      tracos_.push_back({TTraco::kEmPe, x0, y0, x1, y1});
    } else if (y0 == y1) {
      if (x0 > x1) std::swap(x0, x1);
      tracos_.push_back({TTraco::kDeitado, x0, y0, x1, y1});
    } else {
      tracos_.push_back({TTraco::kOutro, x0, y0, x1, y1});
    }
  }
  // Saves the state and clips to `r` (the caller restores).
  void Recortar(const TReportBox& r) {
    Salvar();
    Retangulo(r, "re W n\n");
  }

  // A rectangle and the operator that follows it, on the page or in the strokes' path.
  void Retangulo(const TReportBox& r, const char* op) {
    FecharTexto();
    Retangulo(c_, r, op);
  }
  static void Retangulo(std::string& o, const TReportBox& r, const char* op) {
    Nums(o, {r.X, r.Y, r.W, r.H});
    o += op;
  }
  static void Segmento(std::string& o, double x0, double y0, double x1, double y1, const char* op) {
    Nums(o, {x0, y0});
    o += "m ";
    Nums(o, {x1, y1});
    o += op;
  }

  // The page walk's calls.
  template <typename TBackEnd>
  friend void ::PercorrerPagina(const TReportPreparedPage& page, TBackEnd& b);

  void Linha(const TReportPreparedItem& it, double x0, double y0, double x1, double y1,
             bool quadrada) {
    Tracar(it.LineWidth * kPontosPorMm, it.Color, quadrada ? 2 : 0);
    Tracar(x0, y0, x1, y1);
  }
  void Preencher(const TReportPreparedItem& it, const TReportBox& b) {
    DescarregarTracos();
    FecharTexto();
    CorPreenche(*it.Fill);
    Retangulo(b, "re f\n");
  }
  void Moldura(const TReportPreparedItem& it, const TReportBox& b) {
    Tracar(it.Frame.Width * kPontosPorMm, it.Frame.Color, 2);
    ArestasMoldura(
        it.Frame, b, [&](const TReportBox& r) { Tracar(r); },
        [&](double x0, double y0, double x1, double y1) { Tracar(x0, y0, x1, y1); });
  }

  size_t Fonte(PangoFont* font) {
    hb_font_t* hf = pango_font_get_hb_font(font);
    hb_face_t* face = hf ? hb_font_get_face(hf) : nullptr;
    if (!face) throw EReportPdfSemSuporte("fonte sem face");
    for (size_t i = 0; i < fontes_.size(); ++i)
      if (fontes_[i].Face == face) return i;
    hb_blob_t* glyf = hb_face_reference_table(face, HB_TAG('g', 'l', 'y', 'f'));
    bool tt = hb_blob_get_length(glyf) > 0;
    hb_blob_destroy(glyf);
    if (!tt) throw EReportPdfSemSuporte("fonte que não é TrueType");
    TFonte f;
    f.Face = hb_face_reference(face);
    f.Recurso = "/F" + std::to_string(fontes_.size() + 1);
    fontes_.push_back(std::move(f));
    fonteObj_.push_back(Novo());
    return fontes_.size() - 1;
  }

  // A pango font's face in the document and its size, asked of pango once per font (its
  // description is built anew at each asking). The font is held while the writer is.
  struct TFontePango {
    size_t Fonte;
    double Tamanho;
  };
  const TFontePango& FontePango(PangoFont* font) {
    if (auto it = fontesPango_.find(font); it != fontesPango_.end()) return it->second;
    TFontePango fp{Fonte(font), 0};
    PangoFontDescription* fd = pango_font_describe_with_absolute_size(font);
    fp.Tamanho = static_cast<double>(pango_font_description_get_size(fd)) / PANGO_SCALE;
    pango_font_description_free(fd);
    g_object_ref(font);
    return fontesPango_.emplace(font, fp).first->second;
  }

  void Texto(const TReportPreparedItem& it, const TReportBox& b) {
    if (it.Text.empty()) return;
    const TReportTextLayout& l = ReportTextLayout(it);
    TReportTextPlace p = PosicionarTexto(it, l, b);
    if (p.Clip) {
      Recortar(p.Corte);
      if (it.Rotation != 0) {
        Nums(c_, {p.Matrix[0], p.Matrix[1], p.Matrix[2], p.Matrix[3], p.Matrix[4], p.Matrix[5]});
        c_ += "cm\n";
      }
    }
    CorPreenche(it.Font.Color);
    // The clip in the layout's frame (a turned text's frame is its box, turned).
    TReportBox corte = it.Rotation != 0 ? TReportBox{0, 0, p.Corte.H, p.Corte.W} : p.Corte;
    AbrirTexto();
    auto sublinhar = [&](PangoLayoutRun* run, double rx, double base, double largura) {
      if (it.Font.Underline) sublinhados_.push_back({run->item->analysis.font, rx, base, largura});
    };
    const TReportBox* recorte = p.Clip ? &corte : nullptr;
    PangoLayoutLine* linha = l.Linha;
    if (linha && linha->resolved_dir == PANGO_DIRECTION_LTR) {
      // One line left to right, the common case: placed as pango's iterator places it, without
      // building the iterator (it measures every line and run first).
      int largura = pango_layout_get_width(l.Layout), x = l.LinhaX;
      if (largura >= 0) {
        PangoAlignment a = pango_layout_get_alignment(l.Layout);
        if (a == PANGO_ALIGN_CENTER)
          x += (largura - l.LinhaW) / 2;
        else if (a == PANGO_ALIGN_RIGHT)
          x += largura - l.LinhaW;
      }
      double base = p.Y + static_cast<double>(l.Base) / PANGO_SCALE;
      for (GSList* r = linha->runs; r; r = r->next) {
        auto* run = static_cast<PangoLayoutRun*>(r->data);
        double rx = p.X + static_cast<double>(x) / PANGO_SCALE;
        int w = Corrida(l.Layout, run, rx, base, recorte);
        sublinhar(run, rx, base, static_cast<double>(w) / PANGO_SCALE);
        x += w;
      }
    } else {
      PangoLayoutIter* iter = pango_layout_get_iter(l.Layout);
      do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        PangoRectangle log;
        pango_layout_iter_get_run_extents(iter, nullptr, &log);
        double rx = p.X + static_cast<double>(log.x) / PANGO_SCALE,
               base = p.Y + static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        Corrida(l.Layout, run, rx, base, recorte);
        sublinhar(run, rx, base, static_cast<double>(log.width) / PANGO_SCALE);
      } while (pango_layout_iter_next_run(iter));
      pango_layout_iter_free(iter);
    }
    for (const auto& s : sublinhados_) {
      PangoFontMetrics* m = pango_font_get_metrics(s.Font, nullptr);
      double pos = static_cast<double>(pango_font_metrics_get_underline_position(m)) / PANGO_SCALE;
      double esp = static_cast<double>(pango_font_metrics_get_underline_thickness(m)) / PANGO_SCALE;
      pango_font_metrics_unref(m);
      Retangulo({s.X, s.Base - pos, s.W, esp}, "re f\n");
    }
    sublinhados_.clear();
    if (p.Clip) Restaurar();
  }

  // A run's glyphs as the PDF shows them: pieces, each with its start (from the run's) and its
  // text-showing operator. A document's runs keep their pieces one after another in one list,
  // and the operators in one text (TPecas): a run made is not four allocations.
  struct TPedaco {
    double X, Y;
    size_t Inicio, Fim;  // the operator, in its TPecas' text
  };
  struct TPecas {
    std::vector<TPedaco> Pedacos;
    std::string Mostras;
    void Limpar() {
      Pedacos.clear();
      Mostras.clear();
    }
  };
  struct TCorridaPdf {
    size_t Fonte = 0;
    double Tamanho = 0;
    size_t Pedaco0 = 0, NPedacos = 0;  // in its TPecas
    int Largura = 0;                   // pango units, the glyphs' advances
    PangoLayout* Dono = nullptr;       // held while the run is kept
  };

  // One run of glyphs: one font, positioned as pango placed them. A run seen before in the
  // document (labels repeat on every page, values down the columns) is written as it was then:
  // its pieces do not depend on where it stands, unless a clip leaves glyphs out.
  // Gives the run's width (pango units).
  int Corrida(PangoLayout* layout, PangoLayoutRun* run, double x, double base,
              const TReportBox* corte) {
    if (run->glyphs->num_glyphs == 0) return 0;
    if (corte) {
      pecasCortadas_.Limpar();
      MontarCorrida(run, pango_layout_get_text(layout), x, base, corte, corridaCortada_,
                    pecasCortadas_);
      EscreverCorrida(corridaCortada_, pecasCortadas_, x, base);
      return pango_glyph_string_get_width(run->glyphs);
    }
    const TCorridaPdf& c = CorridaFeita(layout, run);
    EscreverCorrida(c, pecas_, x, base);
    return c.Largura;
  }
  // The pieces of a run not clipped, made the first time the document shows it; its width is
  // kept with them, so that a run shown again is not read from pango's glyphs.
  const TCorridaPdf& CorridaFeita(PangoLayout* layout, PangoLayoutRun* run) {
    auto [pos, nova] = corridas_.try_emplace(run);
    if (nova) {
      // the layout (and so the run) lives while the document is written
      pos->second.Dono = static_cast<PangoLayout*>(g_object_ref(layout));
      MontarCorrida(run, pango_layout_get_text(layout), 0, 0, nullptr, pos->second, pecas_);
      pos->second.Largura = pango_glyph_string_get_width(run->glyphs);
    }
    return pos->second;
  }
  void EscreverCorrida(const TCorridaPdf& c, const TPecas& pecas, double x, double base) {
    if (c.NPedacos == 0) return;
    if (est_.Fonte != c.Fonte || est_.Tamanho != c.Tamanho) {
      est_.Fonte = c.Fonte;
      est_.Tamanho = c.Tamanho;
      c_ += fontes_[c.Fonte].Recurso;
      c_ += ' ';
      Num(c_, c.Tamanho);
      c_ += " Tf\n";
      fontesPagina_.push_back(c.Fonte);
    }
    for (size_t i = c.Pedaco0; i < c.Pedaco0 + c.NPedacos; ++i) {
      const TPedaco& p = pecas.Pedacos[i];
      PosicionarGlifos(x + p.X, base + p.Y);
      c_.append(pecas.Mostras, p.Inicio, p.Fim - p.Inicio);
    }
  }

  // The run's pieces. Glyphs wholly outside the clip are left out, as cairo leaves them: a
  // reader would find them in the text otherwise.
  void MontarCorrida(PangoLayoutRun* run, const char* texto, double x, double base,
                     const TReportBox* corte, TCorridaPdf& c, TPecas& pecas) {
    c.Pedaco0 = pecas.Pedacos.size();
    c.NPedacos = 0;
    PangoGlyphString* gs = run->glyphs;
    const TFontePango& fp = FontePango(run->item->analysis.font);
    c.Fonte = fp.Fonte;
    TFonte& f = fontes_[c.Fonte];
    const double tamanho = fp.Tamanho;
    c.Tamanho = tamanho;
    if (tamanho <= 0) return;
    // The text of each glyph: a cluster's text goes with its first glyph.
    cidsRun_.assign(static_cast<size_t>(gs->num_glyphs), 0);
    PangoGlyphItemIter gi;
    for (bool ok = pango_glyph_item_iter_init_start(&gi, run, texto); ok;
         ok = pango_glyph_item_iter_next_cluster(&gi)) {
      // Left to right the cluster's glyphs are [start, end); right to left, (end, start].
      int a = gi.start_glyph, b = gi.end_glyph;
      if (a > b) {
        a = gi.end_glyph + 1;
        b = gi.start_glyph + 1;
      }
      const char* t = texto + gi.start_index;
      size_t nt = static_cast<size_t>(gi.end_index - gi.start_index);
      bool primeiro = true;
      for (int g = a; g < b; ++g) {
        PangoGlyph glyph = gs->glyphs[g].glyph;
        if (glyph == PANGO_GLYPH_EMPTY) {
          cidsRun_[g] = UINT32_MAX;
          continue;
        }
        unsigned gid = (glyph & PANGO_GLYPH_UNKNOWN_FLAG) ? 0 : glyph;
        cidsRun_[g] = f.CidDe(gid, t, primeiro ? nt : 0);
        primeiro = false;
      }
    }
    double pen = 0;       // where pango puts the next glyph, from the run's start
    double esperado = 0;  // where the text position is after the last glyph shown
    std::string& m = pecas.Mostras;
    bool aberto = false;
    auto fechar = [&] {
      m += ")] TJ\n";
      pecas.Pedacos.back().Fim = m.size();
      aberto = false;
    };
    for (int g = 0; g < gs->num_glyphs; ++g) {
      const PangoGlyphInfo& gl = gs->glyphs[g];
      double gx = pen + static_cast<double>(gl.geometry.x_offset) / PANGO_SCALE;
      double gy = static_cast<double>(gl.geometry.y_offset) / PANGO_SCALE;
      pen += static_cast<double>(gl.geometry.width) / PANGO_SCALE;
      if (cidsRun_[g] == UINT32_MAX) continue;
      if (corte) {
        PangoRectangle tinta;
        pango_font_get_glyph_extents(run->item->analysis.font, gl.glyph, &tinta, nullptr);
        double ix = x + gx + static_cast<double>(tinta.x) / PANGO_SCALE,
               iy = base + gy + static_cast<double>(tinta.y) / PANGO_SCALE;
        double iw = static_cast<double>(tinta.width) / PANGO_SCALE,
               ih = static_cast<double>(tinta.height) / PANGO_SCALE;
        if (ix >= corte->X + corte->W || iy >= corte->Y + corte->H || ix + iw <= corte->X ||
            iy + ih <= corte->Y)
          continue;
      }
      unsigned cid = cidsRun_[g];
      double avanco = Avanco(f, cid) * tamanho / 1000.0;
      if (!aberto || gl.geometry.y_offset != 0 || std::abs(gx - esperado) > 50) {
        if (aberto) fechar();
        pecas.Pedacos.push_back({gx, gy, m.size(), m.size()});
        ++c.NPedacos;
        m += "[(";
        aberto = true;
      } else if (std::abs(gx - esperado) > 0.0005) {
        m += ") ";
        Num(m, -(gx - esperado) * 1000.0 / tamanho);
        m += " (";
      }
      Cid2(m, cid);
      esperado = gx + avanco;
      if (gl.geometry.y_offset != 0) fechar();
    }
    if (aberto) fechar();
  }

  // Advance of a CID's glyph in thousandths of an em, from the font's own metrics, as the
  // font's widths in the PDF give it (to 0.001).
  double Avanco(TFonte& f, unsigned cid) {
    if (cid >= f.Avancos.size())
      f.Avancos.resize(f.Gid.size(), std::numeric_limits<double>::quiet_NaN());
    double& a = f.Avancos[cid];
    if (!std::isnan(a)) return a;
    if (!f.Metricas) f.Metricas = hb_font_create(f.Face);
    a = static_cast<double>(hb_font_get_glyph_h_advance(f.Metricas, f.Gid[cid])) * 1000.0 /
        hb_face_get_upem(f.Face);
    a = std::round(a * 1000.0) / 1000.0;
    return a;
  }

  // The picture's object, written once per document and smoothing.
  int ObjetoImagem(const TReportImage& img, bool suave) {
    auto chave = std::make_pair(&img, suave);
    auto it = imagens_.find(chave);
    if (it != imagens_.end()) return it->second.Obj;
    int n = Novo();
    std::string extra = "/Type /XObject /Subtype /Image /Width " + std::to_string(img.Width()) +
                        " /Height " + std::to_string(img.Height()) + " /BitsPerComponent 8 " +
                        (suave ? "/Interpolate true " : "");
    bool alfa = false;
    for (uint32_t px : img.Pixels())
      if ((px >> 24) != 0xFF) {
        alfa = true;
        break;
      }
    if (alfa) {
      std::string a;
      a.reserve(img.Pixels().size());
      for (uint32_t px : img.Pixels()) a += static_cast<char>(px >> 24);
      int sm = Novo();
      Fluxo(sm, a, 6,
            "/Type /XObject /Subtype /Image /Width " + std::to_string(img.Width()) + " /Height " +
                std::to_string(img.Height()) + " /BitsPerComponent 8 /ColorSpace /DeviceGray ");
      extra += "/SMask " + std::to_string(sm) + " 0 R ";
    }
    int comps = alfa ? 0 : ComponentesJpeg(img.JpegData());
    if (comps == 1 || comps == 3) {
      const std::string& j = img.JpegData();
      Iniciar(n);
      out_ += "<< " + extra + "/ColorSpace " + (comps == 1 ? "/DeviceGray" : "/DeviceRGB") +
              " /Filter /DCTDecode /Length " + std::to_string(j.size()) + " >>\nstream\n";
      out_ += j;
      out_ += "\nendstream\nendobj\n";
    } else {
      std::string rgb;
      rgb.reserve(img.Pixels().size() * 3);
      for (uint32_t px : img.Pixels()) {
        unsigned a = px >> 24;
        for (int s : {16, 8, 0}) {
          unsigned c = (px >> s) & 0xFF;
          // cairo keeps pixels premultiplied; the PDF wants them straight.
          if (a != 0xFF) c = a ? std::min(255u, (c * 255 + a / 2) / a) : 0;
          rgb += static_cast<char>(c);
        }
      }
      Fluxo(n, rgb, 6, extra + "/ColorSpace /DeviceRGB ");
    }
    imagens_[chave] = {"/Im" + std::to_string(imagens_.size() + 1), n};
    return n;
  }

  // Colour components of a baseline or progressive JPEG, or 0 when it cannot be told.
  static int ComponentesJpeg(const std::string& j) {
    if (j.size() < 4 || static_cast<unsigned char>(j[0]) != 0xFF ||
        static_cast<unsigned char>(j[1]) != 0xD8)
      return 0;
    size_t i = 2;
    while (i + 9 < j.size()) {
      if (static_cast<unsigned char>(j[i]) != 0xFF) return 0;
      unsigned m = static_cast<unsigned char>(j[i + 1]);
      size_t len =
          (static_cast<unsigned char>(j[i + 2]) << 8) | static_cast<unsigned char>(j[i + 3]);
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
        return static_cast<unsigned char>(j[i + 9]);
      i += 2 + len;
    }
    return 0;
  }

  void Imagem(const TReportPreparedItem& it, const TReportBox& b) {
    DescarregarTracos();
    if (!TemImagem(it)) return;
    TReportImagePlace p = PosicionarImagem(it, b);
    const TReportImage& img = *it.Image;
    imagensPagina_.push_back(ObjetoImagem(img, it.Smooth));
    Recortar(p.Caixa);
    Nums(c_, {p.W, 0, 0, -p.H, p.X, p.Y + p.H});
    c_ += "cm ";
    c_ += imagens_[std::make_pair(&img, it.Smooth)].Recurso;
    c_ += " Do\n";
    Restaurar();
  }

  void Codigo(const TReportPreparedItem& it, const TReportBox& b) {
    DescarregarTracos();
    if (!TemModulos(it)) return;
    FecharTexto();
    CorPreenche(it.Color);
    ModulosCodigo(it, b, [&](const TReportBox& r) { Retangulo(r, "re\n"); });
    c_ += "f\n";
  }

  int Pagina(const TReportPreparedPage& page) {
    c_.clear();
    est_ = {};
    textoAberto_ = false;
    tracos_.clear();
    fontesPagina_.clear();
    imagensPagina_.clear();
    double pw = page.PaperWidth * kPontosPorMm, ph = page.PaperHeight * kPontosPorMm;
    // Our user space is cairo's: points from the paper's top-left, y downwards.
    c_ += "1 0 0 -1 0 ";
    Num(c_, ph);
    c_ += " cm\n";
    PercorrerPagina(page, *this);
    DescarregarTracos();
    FecharTexto();
    int conteudo = Novo();
    Fluxo(conteudo, c_, 1);
    int n = Novo();
    Iniciar(n);
    out_ += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Nums(out_, {pw, ph});
    out_ += "] /Contents " + std::to_string(conteudo) + " 0 R /Resources << ";
    std::sort(fontesPagina_.begin(), fontesPagina_.end());
    fontesPagina_.erase(std::unique(fontesPagina_.begin(), fontesPagina_.end()),
                        fontesPagina_.end());
    if (!fontesPagina_.empty()) {
      out_ += "/Font << ";
      for (size_t fi : fontesPagina_)
        out_ += fontes_[fi].Recurso + " " + std::to_string(fonteObj_[fi]) + " 0 R ";
      out_ += ">> ";
    }
    if (!imagensPagina_.empty()) {
      out_ += "/XObject << ";
      for (const auto& [k, im] : imagens_)
        if (std::find(imagensPagina_.begin(), imagensPagina_.end(), im.Obj) != imagensPagina_.end())
          out_ += im.Recurso + " " + std::to_string(im.Obj) + " 0 R ";
      out_ += ">> ";
    }
    out_ += ">> >>\nendobj\n";
    return n;
  }

  std::string NomePostScript(hb_face_t* face) {
    char buf[128];
    unsigned len = sizeof buf;
    unsigned n =
        hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &len, buf);
    std::string s;
    for (unsigned i = 0; i < std::min(n, static_cast<unsigned>(sizeof buf - 1)); ++i) {
      char c = buf[i];
      if (c > 32 && c < 127 && c != '/' && c != '(' && c != ')' && c != '<' && c != '>' &&
          c != '[' && c != ']' && c != '{' && c != '}' && c != '%' && c != '#')
        s += c;
    }
    return s.empty() ? "Fonte" : s;
  }

  void EscreverFonte(TFonte& f, int tipo0) {
    hb_subset_input_t* in = hb_subset_input_create_or_fail();
    if (!in) throw EReportError("Falha ao gerar o PDF: memória insuficiente.");
    hb_set_t* glifos = hb_subset_input_glyph_set(in);
    for (unsigned g : f.Gid) hb_set_add(glifos, g);
    // The glyphs are shaped already: the layout tables and the hinting are of no use in the
    // PDF, and the closure over the layout tables is most of a subset's cost.
    hb_set_t* fora = hb_subset_input_set(in, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t t :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
          HB_TAG('k', 'e', 'r', 'n'), HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'),
          HB_TAG('M', 'A', 'T', 'H'), HB_TAG('h', 'd', 'm', 'x'), HB_TAG('V', 'D', 'M', 'X'),
          HB_TAG('L', 'T', 'S', 'H'), HB_TAG('g', 'a', 's', 'p')})
      hb_set_add(fora, t);
    hb_subset_input_set_flags(in, HB_SUBSET_FLAGS_NO_HINTING);
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(ParaSubconjunto(f.Face), in);
    hb_subset_input_destroy(in);
    if (!plan) throw EReportPdfSemSuporte("subconjunto da fonte");
    const hb_map_t* novo = hb_subset_plan_old_to_new_glyph_mapping(plan);
    std::vector<unsigned> gidNovo(f.Gid.size());
    for (size_t c = 0; c < f.Gid.size(); ++c) {
      hb_codepoint_t v = hb_map_get(novo, f.Gid[c]);
      gidNovo[c] = v == HB_MAP_VALUE_INVALID ? 0 : v;
    }
    hb_face_t* sub = hb_subset_plan_execute_or_fail(plan);
    hb_subset_plan_destroy(plan);
    if (!sub) throw EReportPdfSemSuporte("subconjunto da fonte");
    hb_blob_t* blob = hb_face_reference_blob(sub);
    unsigned len = 0;
    const char* dados = hb_blob_get_data(blob, &len);
    std::string arquivo(dados, len);
    hb_blob_destroy(blob);
    hb_face_destroy(sub);

    unsigned upem = hb_face_get_upem(f.Face);
    double k = 1000.0 / upem;
    hb_blob_t* head = hb_face_reference_table(f.Face, HB_TAG('h', 'e', 'a', 'd'));
    hb_blob_t* hhea = hb_face_reference_table(f.Face, HB_TAG('h', 'h', 'e', 'a'));
    unsigned lh = 0, lhh = 0;
    const char* ph = hb_blob_get_data(head, &lh);
    const char* phh = hb_blob_get_data(hhea, &lhh);
    double bb[4] = {0, 0, 1000, 1000}, asc = 800, desc = -200;
    if (lh >= 44)
      for (int i = 0; i < 4; ++i) bb[i] = I16(ph + 36 + 2 * i) * k;
    if (lhh >= 8) {
      asc = I16(phh + 4) * k;
      desc = I16(phh + 6) * k;
    }
    hb_blob_destroy(head);
    hb_blob_destroy(hhea);

    std::string tag;
    unsigned h = static_cast<unsigned>(std::hash<std::string>{}(arquivo));
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    std::string nome = "/" + tag + "+" + NomePostScript(f.Face);

    int cid = Novo(), desc_ = Novo(), arq = Novo(), mapa = Novo(), uni = Novo();
    Iniciar(tipo0);
    out_ += "<< /Type /Font /Subtype /Type0 /BaseFont " + nome +
            " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cid) +
            " 0 R] /ToUnicode " + std::to_string(uni) + " 0 R >>\nendobj\n";
    Iniciar(cid);
    out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + nome +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
            "/FontDescriptor " +
            std::to_string(desc_) + " 0 R /CIDToGIDMap " + std::to_string(mapa) + " 0 R /W [0 [";
    for (size_t c = 0; c < f.Gid.size(); ++c) {
      Num(out_, Avanco(f, static_cast<unsigned>(c)));
      out_ += ' ';
    }
    out_ += "]] >>\nendobj\n";
    Iniciar(desc_);
    out_ += "<< /Type /FontDescriptor /FontName " + nome + " /Flags 4 /FontBBox [";
    Nums(out_, {std::round(bb[0]), std::round(bb[1]), std::round(bb[2]), std::round(bb[3])});
    out_ += "] /ItalicAngle 0 /Ascent ";
    Num(out_, std::round(asc));
    out_ += " /Descent ";
    Num(out_, std::round(desc));
    out_ += " /CapHeight ";
    Num(out_, std::round(asc));
    out_ += " /StemV 80 /FontFile2 " + std::to_string(arq) + " 0 R >>\nendobj\n";
    Fluxo(arq, arquivo, 6, "/Length1 " + std::to_string(arquivo.size()) + " ");
    std::string m;
    m.reserve(f.Gid.size() * 2);
    for (unsigned g : gidNovo) {
      m += static_cast<char>(g >> 8);
      m += static_cast<char>(g & 0xFF);
    }
    Fluxo(mapa, m, 6);
    std::string cm =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << "
        "/Registry (Adobe) "
        "/Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<unsigned, std::vector<unsigned>>> pares;
    for (size_t c = 1; c < f.Gid.size(); ++c)
      if (!f.Texto[c].empty()) pares.emplace_back(static_cast<unsigned>(c), Utf16(f.Texto[c]));
    for (size_t i = 0; i < pares.size(); i += 100) {
      size_t n = std::min<size_t>(100, pares.size() - i);
      cm += std::to_string(n) + " beginbfchar\n";
      for (size_t j = i; j < i + n; ++j) {
        cm += '<';
        Hex4(cm, pares[j].first);
        cm += "> <";
        for (unsigned u : pares[j].second) Hex4(cm, u);
        cm += ">\n";
      }
      cm += "endbfchar\n";
    }
    cm += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    Fluxo(uni, cm, 6);
  }

  struct TSublinhado {
    PangoFont* Font;
    double X, Base, W;
  };

  const TReportPdfInfo& info_;
  std::string out_, c_;
  std::vector<size_t> obj_;
  std::vector<TFonte> fontes_;
  std::vector<int> fonteObj_;
  std::map<std::pair<const TReportImage*, bool>, TImagemPdf> imagens_;
  std::vector<size_t> fontesPagina_;
  std::vector<int> imagensPagina_;
  std::vector<unsigned> cidsRun_;
  std::vector<TSublinhado> sublinhados_;
  TEstado est_, salvo_;
  bool textoAberto_ = false, linhaPosta_ = false;
  double linhaX_ = 0, linhaY_ = 0;  // the start the last glyphs were placed from
  struct TTraco {
    enum TTipo { kRetangulo, kEmPe, kDeitado, kOutro } Tipo;
    double A, B, C, D;  // a rectangle's box, or a segment's ends
  };
  std::vector<TTraco> tracos_;  // the strokes' path, waiting
  // the sort's working room, kept from page to page
  std::vector<TTraco> ordenados_;
  std::vector<uint32_t> linhaDe_, posicao_, inicio_;
  std::vector<std::pair<double, uint32_t>> onde_;
  // a coordinate's bits mixed (zero's two signs alike, as == has them)
  struct THashCoordenada {
    size_t operator()(double v) const {
      uint64_t b = 0;
      if (v != 0) std::memcpy(&b, &v, sizeof b);
      b *= 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(b ^ (b >> 31));
    }
  };
  std::unordered_map<double, uint32_t, THashCoordenada> linhas_;
  double tracoLargura_ = 0;
  uint32_t tracoCor_ = 0;
  int tracoPonta_ = 0;
  std::unordered_map<PangoLayoutRun*, TCorridaPdf> corridas_;
  TPecas pecas_;  // the pieces of the runs above
  std::unordered_map<PangoFont*, TFontePango> fontesPango_;
  TCorridaPdf corridaCortada_;
  TPecas pecasCortadas_;
};

}  // namespace

std::string EscreverPdf(const TReport& report, const TReportPdfInfo& info, int copies) {
  // the layouts the writer reads and the faces it subsets are the process's
  std::lock_guard<std::recursive_mutex> trava(TravaTextos());
  TEscritor e(info);
  return e.Escrever(report, copies < 1 ? 1 : copies);
}
