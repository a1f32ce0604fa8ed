#include "platform/report/Report.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/internal/ReportCanvas.h"

namespace {

// Parsed templates by text and folder: programs print the same few templates again and again,
// and a copy costs a small part of a parse. Each load still gets its own copy, since before-print
// handlers change objects until the next load. Templates that read picture files are not kept
// (a copy could not tell the pictures changed).
std::unique_ptr<TReportTemplate> Modelo(std::string_view text, const std::string& dir) {
  struct TEntrada {
    size_t Hash;
    std::string Dir, Text;
    std::unique_ptr<TReportTemplate> Modelo;
  };
  static std::mutex mutex;
  static std::deque<TEntrada> cache;
  constexpr size_t kMaximo = 16;
  size_t hash = std::hash<std::string_view>{}(text) ^ (std::hash<std::string>{}(dir)*31);
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& e : cache)
      if (e.Hash == hash && e.Dir == dir && e.Text == text) return e.Modelo->Clone();
  }
  auto t = TReportTemplate::Parse(text, dir);
  if (t->ReadsFiles()) return t;
  auto copia = t->Clone();
  std::lock_guard<std::mutex> lock(mutex);
  if (cache.size() >= kMaximo) cache.pop_front();
  cache.push_back({hash, dir, std::string(text), std::move(t)});
  return copia;
}

}  // namespace

TReport::TReport() = default;
TReport::~TReport() = default;

void TReport::LoadFromFile(const std::string& fileName) {
  std::ifstream f(fileName, std::ios::binary);
  if (!f || std::filesystem::is_directory(fileName))
    throw EReportError("Arquivo de modelo de relatório \"" + fileName + "\" não encontrado.");
  std::ostringstream ss;
  ss << f.rdbuf();
  std::string dir = std::filesystem::path(fileName).parent_path().string();
  tpl_ = Modelo(ss.str(), dir);
  FileName = fileName;
  PrinterName = tpl_->PrinterName;
  variables_.clear();
  for (const auto& [name, expr] : tpl_->Variables) SetVariable(name, expr);
}

void TReport::LoadFromText(std::string_view text) {
  tpl_ = Modelo(text, std::filesystem::current_path().string());
  FileName.clear();
  PrinterName = tpl_->PrinterName;
  variables_.clear();
  for (const auto& [name, expr] : tpl_->Variables) SetVariable(name, expr);
}

TReportComponent* TReport::FindObject(std::string_view name) const {
  return tpl_ ? tpl_->FindObject(name) : nullptr;
}

TReportDataSet* TReport::FindDataSet(std::string_view name) const {
  return AcharDataSet(dataSets_, name);
}

void TReport::SetVariable(const std::string& name, const std::string& expression) {
  if (Trim(name).empty()) throw EReportError("Variável de relatório sem nome.");
  TVariable v{name, {}};
  try {
    v.Expression = TReportExpression::Parse(expression);
  } catch (const EReportExpressionError& e) {
    throw EReportError("Expressão inválida na variável \"" + name + "\": " + e.what() + ".");
  }
  variables_[Maiusculas(name)] = std::move(v);
}

bool TReport::HasVariable(const std::string& name) const {
  return variables_.count(Maiusculas(name)) > 0;
}

TReportPreparedPage& TReport::PreparedPage(int i) {
  if (i < 0 || i >= PreparedPageCount())
    throw EReportError("Página " + std::to_string(i + 1) + " não existe no relatório preparado.");
  return pages_[i];
}
const TReportPreparedPage& TReport::PreparedPage(int i) const {
  return const_cast<TReport*>(this)->PreparedPage(i);
}

namespace {

bool Builtin(const std::string& v) {
  static const char* names[] = {"Page", "Page#", "TotalPages", "TotalPages#",
                                "Line", "Line#", "Date",       "Time"};
  for (const char* n : names)
    if (TextoIgualSemCaixa(v, n)) return true;
  return false;
}

std::string NormalizarQuebras(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A band laid out: its items are the current page's from `Inicio` on, at the band's own
// heights until placed.
struct TBandInstance {
  size_t Inicio = 0;
  double Height = 0;
};

}  // namespace

class TReportEngine : public IReportExprContext {
 public:
  explicit TReportEngine(TReport& r) : r_(r), t_(*r.tpl_) {}

  std::vector<TReportPreparedPage> Run() {
    Validate();
    if (t_.UsesTotalPages() && TotalSoEmTextosFixos()) {
      // One pass: the total's place is kept in each text and written once the pages are known.
      // Where something else read it after all (a handler may change an object), the pages,
      // now counted, are laid out again.
      totalDepois_ = true;
      Pass(0);
      const int total = static_cast<int>(out_.size());
      totalDepois_ = false;
      if (!totalLido_) {
        EscreverTotal(total);
        return std::move(out_);
      }
      out_.clear();
      Pass(total);
      return std::move(out_);
    }
    // A first pass that only counts the pages, when the template prints their total.
    contando_ = t_.UsesTotalPages();
    Pass(0);
    if (contando_) {
      int total = static_cast<int>(out_.size());
      out_.clear();
      contando_ = false;
      Pass(total);
    }
    return std::move(out_);
  }

  TReportValue Field(const std::string& dataSet, const std::string& field) override {
    const TReportValue* v = ValorDoCampo(dataSet, field);
    return v ? *v : TReportValue();
  }

  // The field's value in its set's current row, where the set keeps it; null for a closed set.
  const TReportValue* ValorDoCampo(const std::string& dataSet, const std::string& field) {
    // a band reads one set field after field: the last one found is asked first
    if (!ultimoDs_ || dataSet != ultimoNomeDs_) {
      ultimoDs_ = r_.FindDataSet(dataSet);
      if (!ultimoDs_)
        throw EReportError("O conjunto de dados \"" + dataSet + "\", usado pelo objeto \"" +
                           *object_ + "\", não foi registrado no relatório.");
      ultimoNomeDs_ = dataSet;
    }
    TReportDataSet* ds = ultimoDs_;
    if (!ds->Active()) return nullptr;
    int i = ds->FieldIndex(field);
    if (i < 0)
      throw EReportError("O campo \"" + field + "\" do conjunto de dados \"" + ds->Name +
                         "\", usado pelo objeto \"" + *object_ + "\", não existe.");
    return &ds->FieldValue(i);
  }

  TReportValue Variable(const std::string& name) override {
    if (TextoIgualSemCaixa(name, "Page") || TextoIgualSemCaixa(name, "Page#"))
      return TReportValue(page_);
    if (TextoIgualSemCaixa(name, "TotalPages") || TextoIgualSemCaixa(name, "TotalPages#")) {
      // read where the one pass keeps no place for it: the pages are laid out again
      if (totalDepois_) totalLido_ = true;
      return TReportValue(totalPages_);
    }
    if (TextoIgualSemCaixa(name, "Line") || TextoIgualSemCaixa(name, "Line#"))
      return TReportValue(lines_.empty() ? 0 : lines_.back());
    if (TextoIgualSemCaixa(name, "Date")) return TReportValue(TDateTime::Today());
    // machine clock: the printing's own time, as the template's "Date"
    if (TextoIgualSemCaixa(name, "Time")) return TReportValue(TDateTime::Now().TimeOnly());
    auto it = r_.variables_.find(Maiusculas(name));
    if (it == r_.variables_.end())
      throw EReportError("A variável \"" + name + "\", usada pelo objeto \"" + *object_ +
                         "\", não existe no relatório.");
    if (++depth_ > 16) {
      depth_ = 0;
      throw EReportError("Referência circular na variável \"" + name + "\" do relatório.");
    }
    TReportValue v = it->second.Expression.Evaluate(*this);
    --depth_;
    return v;
  }

 private:
  // Everything a template names must exist before anything is laid out.
  void Validate() {
    auto checkRefs = [&](const std::string& obj, const std::vector<TReportFieldRef>& fields,
                         const std::vector<std::string>& vars) {
      for (const auto& f : fields) {
        TReportDataSet* ds = r_.FindDataSet(f.DataSet);
        if (!ds)
          throw EReportError("O conjunto de dados \"" + f.DataSet + "\", usado pelo objeto \"" +
                             obj + "\", não foi registrado no relatório.");
        if (ds->Active() && ds->FieldIndex(f.Field) < 0)
          throw EReportError("O campo \"" + f.Field + "\" do conjunto de dados \"" + ds->Name +
                             "\", usado pelo objeto \"" + obj + "\", não existe.");
      }
      for (const auto& v : vars)
        if (!Builtin(v) && !r_.HasVariable(v))
          throw EReportError("A variável \"" + v + "\", usada pelo objeto \"" + obj +
                             "\", não existe no relatório.");
    };
    auto checkExpr = [&](const std::string& obj, const TReportExpression& e) {
      checkRefs(obj, e.Fields(), e.Variables());
    };
    for (const auto& [key, var] : r_.variables_) checkExpr("variável " + var.Name, var.Expression);
    for (TReportComponent* c : t_.Components()) {
      checkExpr(c->Name, c->VisibleIf);
      switch (c->ObjectType()) {
        case TReportObjectType::otText: {
          std::vector<TReportFieldRef> f;
          std::vector<std::string> v;
          static_cast<TReportText*>(c)->Parsed().CollectRefs(f, v);
          checkRefs(c->Name, f, v);
          break;
        }
        case TReportObjectType::otPicture:
          checkExpr(c->Name, static_cast<TReportPicture*>(c)->Expression);
          break;
        case TReportObjectType::otBarcode:
          checkExpr(c->Name, static_cast<TReportBarcode*>(c)->Expression);
          break;
        case TReportObjectType::otQRCode:
          checkExpr(c->Name, static_cast<TReportQRCode*>(c)->Expression);
          break;
        case TReportObjectType::otBand: {
          auto* b = static_cast<TReportBand*>(c);
          checkExpr(c->Name, b->Condition);
          if (!b->DataSetName.empty() && !r_.FindDataSet(b->DataSetName))
            throw EReportError("O conjunto de dados \"" + b->DataSetName +
                               "\", usado pelo objeto \"" + b->Name +
                               "\", não foi registrado no relatório.");
          if (!b->Child.empty()) ChildOf(*b);
          break;
        }
        default:
          break;
      }
    }
  }

  TReportBand* ChildOf(const TReportBand& b) {
    TReportBand* c = t_.FindBand(b.Child);
    if (!c || c->BandType != TReportBandType::btChild)
      throw EReportError("A banda filha \"" + b.Child + "\" da banda \"" + b.Name +
                         "\" não existe no modelo.");
    return c;
  }

  void Pass(int totalPages) {
    totalPages_ = totalPages;
    page_ = 0;
    for (auto* ds : r_.dataSets_) ds->First();
    for (const auto& dp : t_.Pages) {
      Before(*dp);
      if (!Visible(*dp)) continue;
      dpage_ = dp.get();
      firstOfDesignPage_ = true;
      NewPage();
      for (TReportBand* b : dp->Body) DataBand(*b);
      if (dp->Summary) PrintBand(*dp->Summary);
      FinishPage();
    }
  }

  void Before(TReportComponent& c) {
    if (!r_.OnBeforePrint) return;
    object_ = &c.Name;
    r_.OnBeforePrint(c);
  }

  bool Visible(TReportComponent& c) {
    if (!c.Visible) return false;
    if (c.VisibleIf.Empty()) return true;
    object_ = &c.Name;
    return Guard(c, [&] { return c.VisibleIf.EvaluateCondition(*this); });
  }

  template <typename F>
  auto Guard(const TReportComponent& c, F&& f) -> decltype(f()) {
    object_ = &c.Name;
    try {
      return f();
    } catch (const EReportExpressionError& e) {
      throw EReportError("Erro na expressão do objeto \"" + c.Name + "\": " + e.what() + ".");
    }
  }

  double Printable() const {
    return dpage_->PaperHeight - dpage_->TopMargin - dpage_->BottomMargin;
  }
  // The footer's room is kept only on pages where it prints (its visible-if may name the page).
  double FooterReserve() {
    if (!dpage_->PageFooter) return 0;
    TReportBand& f = *dpage_->PageFooter;
    return Visible(f) ? f.Height : 0;
  }

  void NewPage() {
    if (page_ > 0 && pageOpen_) FinishPage();
    TReportPreparedPage p;
    p.PaperWidth = dpage_->PaperWidth;
    p.PaperHeight = dpage_->PaperHeight;
    p.LeftMargin = dpage_->LeftMargin;
    p.TopMargin = dpage_->TopMargin;
    p.RightMargin = dpage_->RightMargin;
    p.BottomMargin = dpage_->BottomMargin;
    // pages of one document hold about as many items: room for a quarter more than the
    // fullest so far, so that a page's items are seldom moved as it fills
    maisItens_ = std::max(maisItens_, out_.empty() ? size_t{0} : out_.back().Items.size());
    if (!contando_) {
      if (!r_.reserva_.empty()) {
        p.Items = std::move(r_.reserva_.back());
        r_.reserva_.pop_back();
      }
      p.Items.reserve(std::max<size_t>(256, maisItens_ + maisItens_ / 4));
    }
    out_.push_back(std::move(p));
    pageOpen_ = true;
    ++page_;
    curY_ = 0;
    bodyStart_ = 0;
    avail_ = Printable() - FooterReserve();
    if (dpage_->Overlay) {
      TReportBand& o = *dpage_->Overlay;
      Before(o);
      if (Visible(o)) {
        TBandInstance inst = Layout(o);
        Place(inst, 0);
      }
    }
    if (firstOfDesignPage_) {
      firstOfDesignPage_ = false;
      if (dpage_->Title) PrintBand(*dpage_->Title);
    }
    if (dpage_->PageHeader) PrintBand(*dpage_->PageHeader, false);
    for (TReportBand* h : reprint_) PrintBand(*h, false);
    bodyStart_ = curY_;
  }

  void FinishPage() {
    if (!pageOpen_) return;
    pageOpen_ = false;
    if (!dpage_->PageFooter) return;
    TReportBand& f = *dpage_->PageFooter;
    Before(f);
    if (!Visible(f)) return;
    TBandInstance inst = Layout(f);
    Place(inst, Printable() - inst.Height);
  }

  void Place(TBandInstance& inst, double y) {
    auto& items = out_.back().Items;
    for (size_t i = inst.Inicio; i < items.size(); ++i) items[i].Y += y;
  }
  // A band that goes to the next page leaves nothing on this one.
  void Descartar(const TBandInstance& inst) {
    auto& items = out_.back().Items;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(inst.Inicio), items.end());
  }

  // Prints a band at the current position; moves it to a new page when it does not fit.
  bool PrintBand(TReportBand& b, bool mayBreak = true, int depth = 0) {
    if (depth > 16)
      throw EReportError("Referência circular de bandas filhas a partir de \"" + b.Name + "\".");
    Before(b);
    if (!Visible(b)) return false;
    if (mayBreak && b.StartNewPage && curY_ > bodyStart_) NewPage();
    TBandInstance inst = Layout(b);
    if (mayBreak && curY_ + inst.Height > avail_ + 1e-9 && curY_ > bodyStart_) {
      Descartar(inst);
      NewPage();
      inst = Layout(b);  // page numbers may have changed
    }
    Place(inst, curY_);
    curY_ += inst.Height;
    if (!b.Child.empty()) PrintBand(*ChildOf(b), mayBreak, depth + 1);
    return true;
  }

  void DataBand(TReportBand& b) {
    // A data band switched off takes its header, footer, groups and details with it; a
    // visible-if only hides the rows it is false for.
    Before(b);
    if (!b.Visible) return;
    TReportDataSet* ds = nullptr;
    if (!b.DataSetName.empty()) {
      ds = r_.FindDataSet(b.DataSetName);
      if (!ds->Active() || ds->RecordCount() == 0) return;
      ds->First();
    }
    lines_.push_back(0);
    size_t reprintMark = reprint_.size();
    if (b.Header && PrintBand(*b.Header) && b.Header->Reprint) reprint_.push_back(b.Header);
    size_t n = b.GroupHeaders.size();
    std::vector<TReportValue> gv(n);
    std::vector<size_t> groupMark(n, reprint_.size());
    size_t from = 0;
    for (;;) {
      for (size_t i = from; i < n; ++i) {
        TReportBand& g = *b.GroupHeaders[i];
        gv[i] = Guard(g, [&] { return g.Condition.Evaluate(*this); });
        groupMark[i] = reprint_.size();
        if (PrintBand(g) && g.Reprint) reprint_.push_back(&g);
      }
      ++lines_.back();
      PrintBand(b);
      for (TReportBand* d : b.Details) DataBand(*d);
      if (!ds) {
        GroupFooters(b, 0, groupMark);
        break;
      }
      ds->Next();
      size_t changed = n;
      if (ds->Eof()) {
        changed = 0;
      } else {
        for (size_t i = 0; i < n; ++i) {
          TReportBand& g = *b.GroupHeaders[i];
          TReportValue v = Guard(g, [&] { return g.Condition.Evaluate(*this); });
          if (!(v == gv[i])) {
            changed = i;
            break;
          }
        }
      }
      if (changed < n) {
        // footers see the last row of their group
        bool eof = ds->Eof();
        ds->Prior();
        GroupFooters(b, changed, groupMark);
        ds->Next();
        if (eof) break;
        from = changed;
      } else {
        if (ds->Eof()) break;
        from = n;
      }
    }
    reprint_.resize(reprintMark);
    if (b.Footer) {
      if (ds) ds->SetRecNo(ds->RecordCount());  // the footer sees the last row
      PrintBand(*b.Footer);
      if (ds) ds->Next();
    }
    lines_.pop_back();
  }

  void GroupFooters(TReportBand& b, size_t downTo, const std::vector<size_t>& groupMark) {
    for (size_t i = b.GroupHeaders.size(); i-- > downTo;) {
      if (reprint_.size() > groupMark[i]) reprint_.resize(groupMark[i]);
      if (b.GroupFooters[i]) PrintBand(*b.GroupFooters[i]);
    }
  }

  static void Acrescentar(std::string& out, const TReportValue& v, const TReportText& t) {
    if (v.IsText())
      out += v.Text();
    else if (v.IsNumber() && !t.NumberFormat.empty())
      out += FormatarNumeroMascara(v.Number(), t.NumberFormat);
    else if (v.IsDateTime() && !t.DateFormat.empty())
      out += FormatarDataHoraMascara(v.DateTime(), t.DateFormat);
    else
      out += v.AsString();
  }

  std::string TextOf(TReportText& t) {
    std::string out;
    for (const auto& seg : t.Parsed().Segments()) {
      if (seg.Expression.Empty()) {
        out += seg.Literal;
        continue;
      }
      // a field alone is read where its set keeps it, not copied out first
      const std::string *conjunto, *campo, *variavel;
      if (totalDepois_ && seg.Expression.SoVariavel(variavel) && EhTotal(*variavel) &&
          !MudaAltura(t)) {
        comTotal_.emplace(t.Name, &t);
        out += kLugarDoTotal;
        continue;
      }
      if (seg.Expression.SoCampo(conjunto, campo)) {
        object_ = &t.Name;
        const TReportValue* v = ValorDoCampo(*conjunto, *campo);
        Acrescentar(out, v ? *v : kNulo, t);
        continue;
      }
      Acrescentar(out, Guard(t, [&] { return seg.Expression.Evaluate(*this); }), t);
    }
    if (out.find('\r') == std::string::npos) return out;
    return NormalizarQuebras(std::move(out));
  }

  static bool EhTotal(const std::string& nome) {
    return TextoIgualSemCaixa(nome, "TotalPages") || TextoIgualSemCaixa(nome, "TotalPages#");
  }
  static bool UsaTotal(const TReportExpression& e) {
    for (const auto& v : e.Variables())
      if (EhTotal(v)) return true;
    return false;
  }

  // Whether the pages' total can be written after one pass: it stands alone ("[TotalPages]")
  // in texts whose height never depends on their text, and nothing else (a condition, a
  // variable, a picture or a code, a text that stretches) reads it. Otherwise the pages are
  // counted by a first pass. The texts that print it are kept by name as they are laid out.
  bool TotalSoEmTextosFixos() {
    for (const auto& [key, var] : r_.variables_)
      if (UsaTotal(var.Expression)) return false;
    for (TReportComponent* c : t_.Components()) {
      if (UsaTotal(c->VisibleIf)) return false;
      switch (c->ObjectType()) {
        case TReportObjectType::otText: {
          auto* t = static_cast<TReportText*>(c);
          bool usa = false;
          for (const auto& seg : t->Parsed().Segments()) {
            if (!UsaTotal(seg.Expression)) continue;
            const std::string* nome;
            if (!seg.Expression.SoVariavel(nome) || !EhTotal(*nome)) return false;
            usa = true;
          }
          if (usa && MudaAltura(*t)) return false;
          break;
        }
        case TReportObjectType::otPicture:
          if (UsaTotal(static_cast<TReportPicture*>(c)->Expression)) return false;
          break;
        case TReportObjectType::otBarcode:
          if (UsaTotal(static_cast<TReportBarcode*>(c)->Expression)) return false;
          break;
        case TReportObjectType::otQRCode:
          if (UsaTotal(static_cast<TReportQRCode*>(c)->Expression)) return false;
          break;
        case TReportObjectType::otBand:
          if (UsaTotal(static_cast<TReportBand*>(c)->Condition)) return false;
          break;
        default:
          break;
      }
    }
    return true;
  }

  // The total in each place kept for it, as the text writes a number, and a text that shrinks
  // to its box shrunk now that its text is whole.
  void EscreverTotal(int total) {
    for (auto& pagina : out_)
      for (auto& it : pagina.Items) {
        if (it.Kind != TReportPreparedItem::TKind::ikText) continue;
        auto obj = comTotal_.find(it.Name);
        if (obj == comTotal_.end() || it.Text.find(kLugarDoTotal) == std::string::npos) continue;
        std::string numero;
        Acrescentar(numero, TReportValue(total), *obj->second);
        it.Text = SubstituirTexto(it.Text, kLugarDoTotal, numero);
        if (obj->second->Shrink) Encolher(it);
      }
  }

  std::shared_ptr<const TReportImage> PictureOf(TReportPicture& p) {
    if (!p.Expression.Empty()) {
      TReportValue v = Guard(p, [&] { return p.Expression.Evaluate(*this); });
      std::string data = v.IsBytes() ? v.Bytes().Data : v.IsText() ? v.Text() : std::string();
      if (!data.empty()) {
        if (p.CacheImage && p.CacheKey == data) return p.CacheImage;
        try {
          auto img = TReportImage::IsImageData(data) ? TReportImage::FromBytes(data)
                                                     : TReportImage::FromFile(data);
          p.CacheKey = data;
          p.CacheImage = img;
          return img;
        } catch (const EReportError& e) {
          throw EReportError("Imagem do objeto \"" + p.Name + "\": " + e.what());
        }
      }
    }
    return p.Picture;
  }

  TBandInstance Layout(TReportBand& b) {
    TBandInstance inst;
    std::vector<bool> grow;
    inst.Height = b.Height;
    // laid out on the page itself: no item is moved to it afterwards
    auto& items = out_.back().Items;
    inst.Inicio = items.size();
    if (!contando_) grow.reserve(b.Objects.size());
    for (auto& obj : b.Objects) {
      TReportView& v = *obj;
      Before(v);
      if (!Visible(v)) continue;
      if (contando_ && !MudaAltura(v)) {
        // counting the pages: only where the object ends matters
        inst.Height = std::max(inst.Height, v.Top + v.Height);
        continue;
      }
      // the pass that counts pages keeps no item
      std::optional<TReportPreparedItem> contado;
      TReportPreparedItem& it = contando_ ? contado.emplace() : items.emplace_back();
      it.Name = v.Name;
      it.X = v.Left;
      it.Y = v.Top;
      it.W = v.Width;
      it.H = v.Height;
      it.Frame = v.Frame;
      it.Fill = v.Fill;
      switch (v.ObjectType()) {
        case TReportObjectType::otText: {
          auto& t = static_cast<TReportText&>(v);
          it.Kind = TReportPreparedItem::TKind::ikText;
          it.Text = TextOf(t);
          it.Font = t.Font;
          it.HAlign = t.HAlign;
          it.VAlign = t.VAlign;
          it.WordWrap = t.WordWrap;
          it.GapX = t.GapX;
          it.GapY = t.GapY;
          it.Rotation = t.Rotation;
          if (t.Stretch && !it.Text.empty() && it.Rotation == 0)
            it.H = std::max(it.H, measurer_.Height(it));
          // a text still waiting for the pages' total shrinks once it has it
          if (t.Shrink && !it.Text.empty() &&
              !(totalDepois_ && it.Text.find(kLugarDoTotal) != std::string::npos))
            Encolher(it);
          break;
        }
        case TReportObjectType::otLine: {
          auto& l = static_cast<TReportLine&>(v);
          it.Kind = TReportPreparedItem::TKind::ikLine;
          it.LineWidth = l.LineWidth;
          it.Color = l.Color;
          it.Frame = {};
          break;
        }
        case TReportObjectType::otRect:
          it.Kind = TReportPreparedItem::TKind::ikRect;
          break;
        case TReportObjectType::otPicture: {
          auto& p = static_cast<TReportPicture&>(v);
          it.Kind = TReportPreparedItem::TKind::ikImage;
          it.Image = PictureOf(p);
          it.Stretch = p.Stretch;
          it.KeepAspect = p.KeepAspect;
          it.Center = p.Center;
          it.Smooth = p.Smooth && !(it.Image && it.Image->Pixelated());
          break;
        }
        case TReportObjectType::otBarcode: {
          auto& bc = static_cast<TReportBarcode&>(v);
          it.Kind = TReportPreparedItem::TKind::ikBarcode;
          std::string data = Guard(bc, [&] { return bc.Expression.Evaluate(*this); }).AsString();
          // a page header's code (the access key) is the same on every page: made once
          TCodigoFeito& feito = codigos_[&bc];
          if (!feito.Barras || feito.Tipo != bc.BarType || feito.Dados != data) {
            try {
              feito.Barras = std::make_shared<TReportBarShape>(GerarCodigoBarras(bc.BarType, data));
            } catch (const EReportError& e) {
              throw EReportError("Objeto \"" + bc.Name + "\": " + e.what());
            }
            feito.Tipo = bc.BarType;
            feito.Dados = std::move(data);
          }
          it.Bars = feito.Barras;
          it.Color = bc.Color;
          break;
        }
        case TReportObjectType::otQRCode: {
          auto& q = static_cast<TReportQRCode&>(v);
          it.Kind = TReportPreparedItem::TKind::ikQRCode;
          std::string data = Guard(q, [&] { return q.Expression.Evaluate(*this); }).AsString();
          try {
            it.QR = std::make_shared<TReportQRMatrix>(GerarQRCode(data, q.Level));
          } catch (const EReportError& e) {
            throw EReportError("Objeto \"" + q.Name + "\": " + e.what());
          }
          it.QuietZone = q.QuietZone;
          it.Color = q.Color;
          break;
        }
        default:
          break;
      }
      inst.Height = std::max(inst.Height, it.Y + it.H);
      if (!contando_) grow.push_back(v.GrowToBand);
    }
    for (size_t i = inst.Inicio; i < items.size(); ++i)
      if (grow[i - inst.Inicio]) items[i].H = std::max(items[i].H, inst.Height - items[i].Y);
    return inst;
  }

  // Whether laying the object out may make it taller than its design: a text that stretches to
  // its lines. Nothing else changes a band's height (a shrunk text keeps its box, a picture or a
  // code fits its own), so the pass that counts the pages lays out only these.
  static bool MudaAltura(const TReportView& v) {
    if (v.ObjectType() != TReportObjectType::otText) return false;
    const auto& t = static_cast<const TReportText&>(v);
    return t.Stretch && t.Rotation == 0;
  }

  // Smaller font, a quarter point at a time, until the text's height fits its box.
  void Encolher(TReportPreparedItem& it) {
    TReportPreparedItem m = it;
    if (m.Rotation != 0) {
      std::swap(m.W, m.H);
      m.Rotation = 0;
    }
    while (m.Font.Size > kReportMenorFonte && measurer_.Height(m) > m.H + 1e-6) m.Font.Size -= 0.25;
    if (m.Font.Size < kReportMenorFonte) m.Font.Size = kReportMenorFonte;
    it.Font.Size = m.Font.Size;
  }

  TReport& r_;
  const TReportTemplate& t_;
  std::vector<TReportPreparedPage> out_;
  const TReportPage* dpage_ = nullptr;
  TReportTextMeasurer measurer_;
  std::vector<TReportBand*> reprint_;
  std::vector<int> lines_;
  const std::string* object_ = &kSemObjeto;  // the object being laid out, for errors
  static inline const std::string kSemObjeto;
  static inline const TReportValue kNulo;
  // Where a text of the one pass prints the pages' total (no text of a document holds a NUL).
  static inline const std::string kLugarDoTotal{"\0TotalPages\0", 12};
  bool totalDepois_ = false, totalLido_ = false;
  std::unordered_map<std::string, const TReportText*> comTotal_;
  struct TCodigoFeito {
    std::string Tipo, Dados;
    std::shared_ptr<const TReportBarShape> Barras;
  };
  std::unordered_map<const TReportBarcode*, TCodigoFeito> codigos_;
  TReportDataSet* ultimoDs_ = nullptr;
  std::string ultimoNomeDs_;
  size_t maisItens_ = 0;  // the most items a page of this run held
  int page_ = 0, totalPages_ = 0, depth_ = 0;
  double curY_ = 0, avail_ = 0, bodyStart_ = 0;
  bool pageOpen_ = false, firstOfDesignPage_ = false;
  bool contando_ = false;  // the first of two passes: the pages' number is all it gives
};

bool TReport::PrepareReport(bool ClearLastReport) {
  if (!tpl_) throw EReportError("Nenhum modelo de relatório foi carregado.");
  TReportEngine engine(*this);
  auto pages = engine.Run();
  bool any = !pages.empty();
  if (ClearLastReport) {
    reserva_.clear();
    for (auto& p : pages_) {
      p.Items.clear();
      reserva_.push_back(std::move(p.Items));
    }
    pages_.clear();
  }
  for (auto& p : pages) pages_.push_back(std::move(p));
  return any;
}
