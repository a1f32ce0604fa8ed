/*
 * Reads a report template from XML into a tree of pages, bands and views, refusing unknown
 * elements and attributes with an EReportError, and makes deep copies of that tree. Parse checks
 * the text and loads the XML, then TReportTemplateParser walks it from Root through Page and Band
 * to View, registering each component by name before reading its children. Pages, Bands, SubBands
 * and Objects own the components, while Title, Body, Header, Details and the like are raw pointers
 * to owned bands. Clone therefore copies the owned components first and then translates the raw
 * pointers through a map from original to copy.
 */
#include "platform/report/ReportTemplate.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cassert>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportCodes.h"

// text_ is replaced only after the parse succeeded, so a bad expression leaves the object with its
// previous text and parsed form.
void TReportText::SetText(std::string_view text) {
  try {
    parsed_ = TReportTextTemplate::Parse(text);
  } catch (const EReportExpressionError& e) {
    throw EReportError("Expressão inválida no objeto \"" + Name + "\": " + e.what() + ".");
  }
  text_ = std::string(text);
}

TReportComponent* TReportTemplate::FindObject(std::string_view name) const {
  // Register stores the keys through the same Maiusculas call, so names are found whatever their
  // case.
  auto it = byName_.find(Maiusculas(name));
  return it == byName_.end() ? nullptr : it->second;
}

TReportBand* TReportTemplate::FindBand(std::string_view name) const {
  // A page or a view with this name also gives null; the type test is what makes the cast valid.
  auto* c = FindObject(name);
  return c && c->ObjectType() == TReportObjectType::otBand ? static_cast<TReportBand*>(c) : nullptr;
}

namespace {

std::string Attr(xmlAttr* a) {
  // The returned buffer belongs to the caller and is freed after the copy. A null result, as an
  // empty attribute can give, becomes an empty string.
  xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

std::string NodeName(xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// Attributes every view accepts; View adds those of the object's own type to a copy of this set.
const std::set<std::string> kViewAttrs = {
    "name",       "left",  "top",         "width",       "height", "visible",
    "visible-if", "frame", "frame-width", "frame-color", "fill",   "grow-to-band"};

}  // namespace

// Fills the template given to it, which stays half built when something throws; Parse then
// discards it. One instance serves one document, because the numbering of unnamed objects and the
// list of unmatched group footers last as long as the parser.
class TReportTemplateParser {
 public:
  TReportTemplateParser(TReportTemplate& t, std::string baseDir)
      : t_(t), baseDir_(std::move(baseDir)) {}

  void Root(xmlNode* root) {
    if (NodeName(root) != "report")
      Fail("o elemento raiz deve ser <report>, não <" + NodeName(root) + ">", root);
    auto attrs = Attrs(root, {"name", "printer"}, "report");
    t_.Name = Get(attrs, "name");
    t_.PrinterName = Get(attrs, "printer");
    // Variables and pages may come in any order. Blank text and comments between elements are
    // skipped by the Element test, here and in the other walks over children.
    for (xmlNode* n = root->children; n; n = n->next) {
      if (!Element(n)) continue;
      std::string el = NodeName(n);
      if (el == "variable") {
        auto a = Attrs(n, {"name", "value"}, "variable");
        std::string name = Get(a, "name");
        if (name.empty()) Fail("variável sem nome", n);
        std::string value = Get(a, "value");
        try {
          // Parsed only to report a bad expression now, with its line. The result is thrown away
          // and the text itself is stored.
          TReportExpression::Parse(value);
        } catch (const EReportExpressionError& e) {
          Fail("expressão inválida na variável \"" + name + "\": " + e.what(), n);
        }
        t_.Variables.emplace_back(name, value);
      } else if (el == "page") {
        Page(n);
      } else {
        Fail("elemento desconhecido <" + el + "> no relatório", n);
      }
    }
    if (t_.Pages.empty()) Fail("o relatório não tem nenhuma página (<page>)", root);
  }

 private:
  using AttrMap = std::map<std::string, std::string>;

  static bool Element(xmlNode* n) { return n->type == XML_ELEMENT_NODE; }

  [[noreturn]] void Fail(const std::string& what, xmlNode* n) {
    throw EReportError("Modelo de relatório inválido: " + what + " (linha " +
                       std::to_string(n ? n->line : 0) + ").");
  }

  AttrMap Attrs(xmlNode* n, const std::set<std::string>& allowed, const std::string& objName) {
    AttrMap m;
    for (xmlAttr* a = n->properties; a; a = a->next) {
      std::string k = reinterpret_cast<const char*>(a->name);
      // An unknown attribute is an error and not ignored, so a misspelt "widht" is reported
      // instead of leaving the width at its default.
      if (!allowed.count(k))
        Fail("atributo desconhecido \"" + k + "\" no objeto \"" + objName + "\"", n);
      m[k] = Attr(a);
    }
    return m;
  }
  static std::string Get(const AttrMap& m, const std::string& k, const std::string& def = "") {
    auto it = m.find(k);
    return it == m.end() ? def : it->second;
  }
  // Returns the default for a missing attribute; a present one must be a whole, finite number from
  // -10000 to 10000, in which blanks around it are allowed. Sign rules are left to the callers.
  double Num(const AttrMap& m, const std::string& k, double def, xmlNode* n,
             const std::string& obj) {
    auto it = m.find(k);
    if (it == m.end()) return def;
    std::string s = Trim(it->second);
    double v = 0;
    // from_chars ignores the locale and takes a point as the decimal sign. With "12,5" it stops at
    // the comma, p is not at the end, and the value is refused. It also accepts "inf" and "nan",
    // which is why isfinite is needed.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || !std::isfinite(v) ||
        std::abs(v) > 10000)
      Fail("valor numérico inválido \"" + it->second + "\" no atributo \"" + k + "\" do objeto \"" +
               obj + "\"",
           n);
    return v;
  }
  bool Bool(const AttrMap& m, const std::string& k, bool def, xmlNode* n, const std::string& obj) {
    // The match is exact: "True" or " true" is refused, not taken as false.
    auto it = m.find(k);
    if (it == m.end()) return def;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    Fail("valor lógico inválido \"" + it->second + "\" no atributo \"" + k + "\" do objeto \"" +
             obj + "\" (use true ou false)",
         n);
  }
  // Colours are 0xRRGGBB numbers, given as one of the names below in lower case or as # and six
  // hexadecimal digits.
  uint32_t Color(const AttrMap& m, const std::string& k, uint32_t def, xmlNode* n,
                 const std::string& obj) {
    auto it = m.find(k);
    if (it == m.end()) return def;
    const std::string& s = it->second;
    static const std::map<std::string, uint32_t> names = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},   {"green", 0x008000},
        {"blue", 0x0000FF},  {"gray", 0x808080},  {"silver", 0xC0C0C0}};
    if (auto c = names.find(s); c != names.end()) return c->second;
    if (s.size() == 7 && s[0] == '#') {
      uint32_t v = 0;
      // "#FF8000" gives 0xFF8000. In "#12G456" the parse stops after "12", so p is short of the
      // end and the colour is refused.
      auto [p, ec] = std::from_chars(s.data() + 1, s.data() + 7, v, 16);
      if (ec == std::errc() && p == s.data() + 7) return v;
    }
    Fail("cor inválida \"" + s + "\" no atributo \"" + k + "\" do objeto \"" + obj + "\"", n);
  }
  // Turns the expression error, which knows nothing of the XML, into a template error with the
  // object's name and line.
  TReportExpression Expr(const std::string& text, xmlNode* n, const std::string& obj) {
    try {
      return TReportExpression::Parse(text);
    } catch (const EReportExpressionError& e) {
      Fail("expressão inválida no objeto \"" + obj + "\": " + e.what(), n);
    }
  }
  // Must be called for an expression once it is stored, so that the template knows it depends on
  // the total page count. The flag is only ever raised, never cleared.
  void Note(const TReportExpression& e) {
    for (const auto& v : e.Variables())
      if (TextoIgualSemCaixa(v, "TotalPages") || TextoIgualSemCaixa(v, "TotalPages#"))
        t_.usesTotalPages_ = true;
  }

  // Pages, bands and views share one set of names, compared without case. Call this before Common
  // and the attribute readers, so that their messages can show a name.
  void Register(TReportComponent* c, xmlNode* n, const std::string& kind) {
    // Each kind has its own counter: two unnamed texts become "text1" and "text2", an unnamed page
    // "Page1". If the template already uses the generated name, the test below refuses it as
    // repeated.
    if (c->Name.empty()) c->Name = kind + std::to_string(++auto_[kind]);
    std::string key = Maiusculas(c->Name);
    if (t_.byName_.count(key)) Fail("nome de objeto repetido \"" + c->Name + "\"", n);
    // The raw pointer stays good when the unique_ptr is moved into its owner's list later, because
    // the component itself does not move.
    t_.byName_[key] = c;
    t_.all_.push_back(c);
    c->Line = n->line;
  }

  void Common(TReportComponent& c, const AttrMap& a, xmlNode* n) {
    c.Visible = Bool(a, "visible", true, n, c.Name);
    // An empty visible-if counts as none and leaves VisibleIf as it was constructed.
    std::string vi = Get(a, "visible-if");
    if (!vi.empty()) {
      c.VisibleIf = Expr(vi, n, c.Name);
      Note(c.VisibleIf);
    }
  }

  void Page(xmlNode* n) {
    auto page = std::make_unique<TReportPage>();
    // The name is first read without checks, so that a message about an unknown attribute can
    // already say which page it is on.
    auto a = Attrs(n,
                   {"name", "width", "height", "margin-left", "margin-top", "margin-right",
                    "margin-bottom", "visible", "visible-if"},
                   Get(AttrsLoose(n), "name", "page"));
    page->Name = Get(a, "name");
    Register(page.get(), n, "Page");
    Common(*page, a, n);
    // With all the defaults, 210 by 297 and margins of 10, an area of 190 by 277 is left for the
    // bands.
    page->PaperWidth = Num(a, "width", 210, n, page->Name);
    page->PaperHeight = Num(a, "height", 297, n, page->Name);
    page->LeftMargin = Num(a, "margin-left", 10, n, page->Name);
    page->TopMargin = Num(a, "margin-top", 10, n, page->Name);
    page->RightMargin = Num(a, "margin-right", 10, n, page->Name);
    page->BottomMargin = Num(a, "margin-bottom", 10, n, page->Name);
    // The margins must leave some room: left and right margins of 105 on a width of 210 are
    // refused, since their sum equals the width.
    if (page->PaperWidth <= 0 || page->PaperHeight <= 0 ||
        page->LeftMargin + page->RightMargin >= page->PaperWidth ||
        page->TopMargin + page->BottomMargin >= page->PaperHeight || page->LeftMargin < 0 ||
        page->RightMargin < 0 || page->TopMargin < 0 || page->BottomMargin < 0)
      Fail("tamanho de página ou margens inválidos na página \"" + page->Name + "\"", n);
    for (xmlNode* c = n->children; c; c = c->next) {
      if (!Element(c)) continue;
      if (NodeName(c) != "band")
        Fail("elemento desconhecido <" + NodeName(c) + "> na página \"" + page->Name +
                 "\" (só <band>)",
             c);
      auto band = Band(c, nullptr);
      TReportBand* b = band.get();
      // Fills a slot that may hold one band per page; a second band of the same type finds it
      // taken and fails.
      auto only = [&](TReportBand*& slot) {
        if (slot)
          Fail("mais de uma banda " + BandTypeName(b->BandType) + " na página \"" + page->Name +
                   "\"",
               c);
        slot = b;
      };
      switch (b->BandType) {
        case TReportBandType::btReportTitle:
          only(page->Title);
          break;
        case TReportBandType::btPageHeader:
          only(page->PageHeader);
          break;
        case TReportBandType::btPageFooter:
          only(page->PageFooter);
          break;
        case TReportBandType::btReportSummary:
          only(page->Summary);
          break;
        case TReportBandType::btOverlay:
          only(page->Overlay);
          break;
        case TReportBandType::btMasterData:
          // Master bands may repeat, and Body keeps them in document order.
          page->Body.push_back(b);
          break;
        // A Child band gets no slot on the page. It is kept in Bands and can be found by its name.
        case TReportBandType::btChild:
          break;
        // The types left over, such as DetailData, Header and GroupFooter, have a meaning only
        // inside a data band, where Band handles them.
        default:
          Fail("banda " + BandTypeName(b->BandType) + " \"" + b->Name +
                   "\" fora de uma banda de dados",
               c);
      }
      // Ownership moves here; b and the slot set above still point to the same band.
      page->Bands.push_back(std::move(band));
    }
    t_.Pages.push_back(std::move(page));
  }

  // Reads the attributes without checking them, to get a name for messages before the strict check
  // by Attrs.
  static AttrMap AttrsLoose(xmlNode* n) {
    AttrMap m;
    for (xmlAttr* a = n->properties; a; a = a->next)
      m[reinterpret_cast<const char*>(a->name)] = Attr(a);
    return m;
  }

  // The reverse of the type table in Band, used for messages. A new band type needs an entry in
  // both.
  static std::string BandTypeName(TReportBandType t) {
    switch (t) {
      case TReportBandType::btReportTitle:
        return "ReportTitle";
      case TReportBandType::btPageHeader:
        return "PageHeader";
      case TReportBandType::btPageFooter:
        return "PageFooter";
      case TReportBandType::btReportSummary:
        return "ReportSummary";
      case TReportBandType::btOverlay:
        return "Overlay";
      case TReportBandType::btChild:
        return "Child";
      case TReportBandType::btMasterData:
        return "MasterData";
      case TReportBandType::btDetailData:
        return "DetailData";
      case TReportBandType::btHeader:
        return "Header";
      case TReportBandType::btFooter:
        return "Footer";
      case TReportBandType::btGroupHeader:
        return "GroupHeader";
      case TReportBandType::btGroupFooter:
        return "GroupFooter";
    }
    return "?";
  }

  // Builds one band with its views, calling itself for the bands nested in a data band. It does
  // not judge its own position: Page and the switch below decide which types may stand where.
  std::unique_ptr<TReportBand> Band(xmlNode* n, TReportBand* parent) {
    auto loose = AttrsLoose(n);
    std::string objName = Get(loose, "name", "band");
    auto a = Attrs(n,
                   {"type", "name", "height", "dataset", "condition", "group", "child", "new-page",
                    "reprint", "visible", "visible-if"},
                   objName);
    auto band = std::make_unique<TReportBand>();
    std::string type = Get(a, "type");
    static const std::map<std::string, TReportBandType> types = {
        {"ReportTitle", TReportBandType::btReportTitle},
        {"PageHeader", TReportBandType::btPageHeader},
        {"PageFooter", TReportBandType::btPageFooter},
        {"ReportSummary", TReportBandType::btReportSummary},
        {"Child", TReportBandType::btChild},
        {"MasterData", TReportBandType::btMasterData},
        {"DetailData", TReportBandType::btDetailData},
        {"Header", TReportBandType::btHeader},
        {"Footer", TReportBandType::btFooter},
        {"GroupHeader", TReportBandType::btGroupHeader},
        {"GroupFooter", TReportBandType::btGroupFooter},
        {"Overlay", TReportBandType::btOverlay}};
    // A missing type reads as an empty string, which is not in the table, so the attribute is in
    // effect required.
    auto it = types.find(type);
    if (it == types.end())
      Fail("tipo de banda desconhecido \"" + type + "\" no objeto \"" + objName + "\"", n);
    band->BandType = it->second;
    band->Name = Get(a, "name");
    Register(band.get(), n, type);
    Common(*band, a, n);
    band->Height = Num(a, "height", 0, n, band->Name);
    if (band->Height < 0) Fail("altura negativa na banda \"" + band->Name + "\"", n);
    band->DataSetName = Get(a, "dataset");
    band->Child = Get(a, "child");
    band->GroupName = Get(a, "group");
    band->StartNewPage = Bool(a, "new-page", false, n, band->Name);
    band->Reprint = Bool(a, "reprint", false, n, band->Name);
    // Only these two types may name a dataset or hold other bands.
    bool dataBand = band->BandType == TReportBandType::btMasterData ||
                    band->BandType == TReportBandType::btDetailData;
    // The value is tested here, not the presence, so an empty dataset attribute passes on any
    // band.
    if (!band->DataSetName.empty() && !dataBand)
      Fail("atributo \"dataset\" só vale em banda de dados (objeto \"" + band->Name + "\")", n);
    // A GroupHeader needs a condition that is not empty. On other types the mere presence of the
    // attribute is refused, even when it is empty.
    if (band->BandType == TReportBandType::btGroupHeader) {
      std::string cond = Get(a, "condition");
      if (cond.empty())
        Fail("banda GroupHeader \"" + band->Name + "\" sem condição (\"condition\")", n);
      band->Condition = Expr(cond, n, band->Name);
    } else if (a.count("condition")) {
      Fail("atributo \"condition\" só vale em GroupHeader (objeto \"" + band->Name + "\")", n);
    }
    for (xmlNode* c = n->children; c; c = c->next) {
      if (!Element(c)) continue;
      std::string el = NodeName(c);
      if (el == "band") {
        if (!dataBand) Fail("banda dentro da banda \"" + band->Name + "\", que não é de dados", c);
        auto sub = Band(c, band.get());
        TReportBand* s = sub.get();
        switch (s->BandType) {
          case TReportBandType::btHeader:
            // Header and Footer are single slots, so a second one is an error and does not replace
            // the first.
            if (band->Header) Fail("mais de uma banda Header em \"" + band->Name + "\"", c);
            band->Header = s;
            break;
          case TReportBandType::btFooter:
            if (band->Footer) Fail("mais de uma banda Footer em \"" + band->Name + "\"", c);
            band->Footer = s;
            break;
          case TReportBandType::btGroupHeader:
            band->GroupHeaders.push_back(s);
            // Adds an empty place for the footer, so that both lists keep the same length and
            // index i always means the same group. It stays null when the group has no footer.
            band->GroupFooters.push_back(nullptr);
            break;
          case TReportBandType::btGroupFooter:
            // A footer may come before its header in the XML, so it is set aside and paired once
            // all children have been read.
            pendingFooters_.push_back({band.get(), s, c});
            break;
          case TReportBandType::btDetailData:
            band->Details.push_back(s);
            break;
          // Types that belong to the page, such as PageHeader or MasterData, and also Child, are
          // refused inside a data band.
          default:
            Fail("banda " + BandTypeName(s->BandType) + " \"" + s->Name +
                     "\" não pode ficar dentro de \"" + band->Name + "\"",
                 c);
        }
        band->SubBands.push_back(std::move(sub));
      } else {
        band->Objects.push_back(View(c));
      }
    }
    // Group footers pair with their headers by name, or with the only header there is.
    for (auto it2 = pendingFooters_.begin(); it2 != pendingFooters_.end();) {
      // A nested band pairs and removes its own footers before it returns, so entries of another
      // owner belong to an enclosing band that is still being read. They are left for it.
      if (it2->Owner != band.get()) {
        ++it2;
        continue;
      }
      int idx = -1;
      // With headers "G1" and "G2", a footer with group "g2" gets index 1. A footer without a
      // group matches only when there is exactly one header; with two, idx stays -1 and the
      // template is refused.
      for (size_t i = 0; i < band->GroupHeaders.size(); ++i)
        if (it2->Footer->GroupName.empty()
                ? band->GroupHeaders.size() == 1
                : TextoIgualSemCaixa(band->GroupHeaders[i]->Name, it2->Footer->GroupName))
          idx = static_cast<int>(i);
      // The second test refuses two footers for the same header.
      if (idx < 0 || band->GroupFooters[idx])
        Fail("banda GroupFooter \"" + it2->Footer->Name +
                 "\" sem GroupHeader correspondente (atributo \"group\")",
             it2->Node);
      band->GroupFooters[idx] = it2->Footer;
      it2 = pendingFooters_.erase(it2);
    }
    (void)parent;
    return band;
  }

  // Builds one view: the element name picks the class and its extra attributes, then the common
  // attributes are read, and the switch at the end reads those of the type.
  std::unique_ptr<TReportView> View(xmlNode* n) {
    std::string el = NodeName(n);
    auto loose = AttrsLoose(n);
    std::string objName = Get(loose, "name", el);
    std::unique_ptr<TReportView> v;
    std::set<std::string> allowed = kViewAttrs;
    if (el == "text") {
      allowed.insert({"font", "size", "bold", "italic", "underline", "color", "align", "valign",
                      "wrap", "stretch", "number-format", "date-format", "gap-x", "gap-y",
                      "rotation", "shrink"});
      v = std::make_unique<TReportText>();
    } else if (el == "line") {
      allowed.insert({"line-width", "color"});
      v = std::make_unique<TReportLine>();
    } else if (el == "rect") {
      v = std::make_unique<TReportRect>();
    } else if (el == "picture") {
      allowed.insert({"file", "expr", "stretch", "keep-aspect", "center", "smooth"});
      v = std::make_unique<TReportPicture>();
    } else if (el == "barcode") {
      allowed.insert({"expr", "type", "color"});
      v = std::make_unique<TReportBarcode>();
    } else if (el == "qrcode") {
      allowed.insert({"expr", "level", "quiet-zone", "color"});
      v = std::make_unique<TReportQRCode>();
    } else {
      Fail("tipo de objeto desconhecido \"" + el + "\"" +
               (loose.count("name") ? " no objeto \"" + loose["name"] + "\"" : std::string()),
           n);
    }
    // The strict check has to wait until the type is known, because the allowed set depends on it.
    auto a = Attrs(n, allowed, objName);
    v->Name = Get(a, "name");
    Register(v.get(), n, el);
    // A reference into the view, filled in by Register, so the messages below show the generated
    // name when the template gave none.
    const std::string& nm = v->Name;
    Common(*v, a, n);
    v->Left = Num(a, "left", 0, n, nm);
    v->Top = Num(a, "top", 0, n, nm);
    v->Width = Num(a, "width", 0, n, nm);
    v->Height = Num(a, "height", 0, n, nm);
    if (v->Width < 0 || v->Height < 0)
      Fail("largura ou altura negativa no objeto \"" + nm + "\"", n);
    if (a.count("frame")) {
      std::string f = a["frame"];
      // A frame attribute replaces the sides as a whole, so all are cleared first; "none" and an
      // empty value stop there.
      v->Frame.Left = v->Frame.Top = v->Frame.Right = v->Frame.Bottom = false;
      if (f == "all") {
        v->Frame.Left = v->Frame.Top = v->Frame.Right = v->Frame.Bottom = true;
      } else if (f != "none" && !f.empty()) {
        size_t b = 0;
        // The <= lets a trailing comma count: "left," yields "left" and then an empty side, which
        // is refused. Blanks around a side are trimmed, so "left, top" works.
        while (b <= f.size()) {
          size_t e = f.find(',', b);
          if (e == std::string::npos) e = f.size();
          std::string side = Trim(f.substr(b, e - b));
          if (side == "left")
            v->Frame.Left = true;
          else if (side == "top")
            v->Frame.Top = true;
          else if (side == "right")
            v->Frame.Right = true;
          else if (side == "bottom")
            v->Frame.Bottom = true;
          else
            Fail("borda inválida \"" + side + "\" no objeto \"" + nm + "\"", n);
          b = e + 1;
        }
      }
    }
    // The object's own initial values serve as defaults here, so they are stated in one place
    // only.
    v->Frame.Width = Num(a, "frame-width", v->Frame.Width, n, nm);
    v->Frame.Color = Color(a, "frame-color", v->Frame.Color, n, nm);
    // Without the attribute, Fill is not touched and keeps its initial value.
    if (a.count("fill")) v->Fill = Color(a, "fill", 0xFFFFFF, n, nm);
    v->GrowToBand = Bool(a, "grow-to-band", false, n, nm);

    bool hasChildElements = false;
    for (xmlNode* c = n->children; c; c = c->next)
      if (Element(c)) hasChildElements = true;
    // For a text object this matters most: xmlNodeGetContent below would otherwise mix the text of
    // nested elements into the expression text.
    if (hasChildElements) Fail("o objeto \"" + nm + "\" não pode conter outros elementos", n);

    switch (v->ObjectType()) {
      case TReportObjectType::otText: {
        auto* t = static_cast<TReportText*>(v.get());
        t->Font.Name = Get(a, "font", t->Font.Name);
        t->Font.Size = Num(a, "size", t->Font.Size, n, nm);
        // Num lets zero and negative numbers through, so the font size needs its own limit.
        if (t->Font.Size <= 0) Fail("tamanho de fonte inválido no objeto \"" + nm + "\"", n);
        t->Font.Bold = Bool(a, "bold", false, n, nm);
        t->Font.Italic = Bool(a, "italic", false, n, nm);
        t->Font.Underline = Bool(a, "underline", false, n, nm);
        t->Font.Color = Color(a, "color", 0x000000, n, nm);
        std::string al = Get(a, "align", "left");
        if (al == "left")
          t->HAlign = TReportHAlign::haLeft;
        else if (al == "center")
          t->HAlign = TReportHAlign::haCenter;
        else if (al == "right")
          t->HAlign = TReportHAlign::haRight;
        else if (al == "justify")
          t->HAlign = TReportHAlign::haJustify;
        else
          Fail("alinhamento inválido \"" + al + "\" no objeto \"" + nm + "\"", n);
        std::string va = Get(a, "valign", "top");
        if (va == "top")
          t->VAlign = TReportVAlign::vaTop;
        else if (va == "center")
          t->VAlign = TReportVAlign::vaCenter;
        else if (va == "bottom")
          t->VAlign = TReportVAlign::vaBottom;
        else
          Fail("alinhamento vertical inválido \"" + va + "\" no objeto \"" + nm + "\"", n);
        t->WordWrap = Bool(a, "wrap", true, n, nm);
        t->Stretch = Bool(a, "stretch", false, n, nm);
        t->NumberFormat = Get(a, "number-format");
        t->DateFormat = Get(a, "date-format");
        t->GapX = Num(a, "gap-x", t->GapX, n, nm);
        t->GapY = Num(a, "gap-y", t->GapY, n, nm);
        t->Rotation = static_cast<int>(Num(a, "rotation", 0, n, nm));
        if (t->Rotation != 0 && t->Rotation != 90 && t->Rotation != 270)
          Fail("rotação inválida no objeto \"" + nm + "\" (0, 90 ou 270)", n);
        t->Shrink = Bool(a, "shrink", false, n, nm);
        if (t->Shrink && t->Stretch)
          Fail("o objeto \"" + nm + "\" não pode ter stretch e shrink ao mesmo tempo", n);
        // Gathers the whole text of the element, including CDATA sections. The buffer belongs to
        // the caller.
        xmlChar* content = xmlNodeGetContent(n);
        std::string text = content ? reinterpret_cast<const char*>(content) : "";
        xmlFree(content);
        try {
          t->SetText(text);
        } catch (const EReportError&) {
          // SetText has already wrapped the expression error in a message without a line. The text
          // is parsed again to get the original error, which Fail reports with the line; the
          // rethrow is for an EReportError that had some other cause.
          try {
            TReportTextTemplate::Parse(text);
          } catch (const EReportExpressionError& e) {
            Fail("expressão inválida no objeto \"" + nm + "\": " + e.what(), n);
          }
          throw;
        }
        std::vector<TReportFieldRef> f;
        std::vector<std::string> vars;
        // Only the variable names are used here. They get the same test as in Note, which takes a
        // single expression and not a text with expressions in it.
        t->Parsed().CollectRefs(f, vars);
        for (const auto& var : vars)
          if (TextoIgualSemCaixa(var, "TotalPages") || TextoIgualSemCaixa(var, "TotalPages#"))
            t_.usesTotalPages_ = true;
        break;
      }
      case TReportObjectType::otLine: {
        auto* l = static_cast<TReportLine*>(v.get());
        l->LineWidth = Num(a, "line-width", l->LineWidth, n, nm);
        l->Color = Color(a, "color", 0x000000, n, nm);
        break;
      }
      case TReportObjectType::otPicture: {
        auto* p = static_cast<TReportPicture*>(v.get());
        p->Stretch = Bool(a, "stretch", true, n, nm);
        p->KeepAspect = Bool(a, "keep-aspect", true, n, nm);
        p->Center = Bool(a, "center", true, n, nm);
        p->Smooth = Bool(a, "smooth", true, n, nm);
        // Neither expr nor file is required, and a picture may have both.
        if (a.count("expr")) {
          p->Expression = Expr(a["expr"], n, nm);
          Note(p->Expression);
        }
        if (a.count("file")) {
          std::filesystem::path f(a["file"]);
          // With a base folder "/modelos", "img/logo.png" is read from "/modelos/img/logo.png". An
          // absolute path is used as it is, and with no base folder a relative one depends on the
          // working directory.
          if (f.is_relative() && !baseDir_.empty()) f = std::filesystem::path(baseDir_) / f;
          try {
            p->Picture = TReportImage::FromFile(f.string());
            // Raised only after an image has really been loaded while parsing; a picture that has
            // just an expression does not raise it.
            t_.readsFiles_ = true;
          } catch (const EReportError& e) {
            Fail("imagem do objeto \"" + nm + "\": " + e.what(), n);
          }
        }
        break;
      }
      case TReportObjectType::otBarcode: {
        auto* b = static_cast<TReportBarcode*>(v.get());
        b->BarType = Get(a, "type", "code128");
        // Checked while parsing, so an unknown type is reported with its line and not first met
        // when the report runs.
        if (!TipoCodigoBarrasValido(b->BarType))
          Fail("tipo de código de barras desconhecido \"" + b->BarType + "\" no objeto \"" + nm +
                   "\"",
               n);
        if (!a.count("expr")) Fail("código de barras \"" + nm + "\" sem expressão (\"expr\")", n);
        b->Expression = Expr(a["expr"], n, nm);
        Note(b->Expression);
        b->Color = Color(a, "color", 0x000000, n, nm);
        break;
      }
      case TReportObjectType::otQRCode: {
        auto* q = static_cast<TReportQRCode*>(v.get());
        if (!a.count("expr")) Fail("QR Code \"" + nm + "\" sem expressão (\"expr\")", n);
        q->Expression = Expr(a["expr"], n, nm);
        Note(q->Expression);
        std::string lv = Get(a, "level", "M");
        if (lv != "L" && lv != "M" && lv != "Q" && lv != "H")
          Fail("nível de correção inválido \"" + lv + "\" no objeto \"" + nm + "\" (L, M, Q ou H)",
               n);
        // The test above allows just four values of one letter, so the first character is the
        // whole level.
        q->Level = lv[0];
        double qz = Num(a, "quiet-zone", 1, n, nm);
        // Must be a whole number from 0 to 10: 4 is accepted, 1.5 differs from its integer part
        // and is refused.
        if (qz < 0 || qz > 10 || qz != static_cast<int>(qz))
          Fail("zona de silêncio inválida no objeto \"" + nm + "\"", n);
        q->QuietZone = static_cast<int>(qz);
        q->Color = Color(a, "color", 0x000000, n, nm);
        break;
      }
      // A rect ends here, having nothing beyond the common attributes.
      default:
        break;
    }
    return v;
  }

  // A group footer waiting for its header. It owns nothing: SubBands of the owner holds the
  // footer, and the XML node is kept for the line in an error message.
  struct TPendingFooter {
    TReportBand* Owner;
    TReportBand* Footer;
    xmlNode* Node;
  };
  TReportTemplate& t_;
  std::string baseDir_;
  // The last number given to an unnamed component, by kind.
  std::map<std::string, int> auto_;
  std::vector<TPendingFooter> pendingFooters_;
};

std::unique_ptr<TReportTemplate> TReportTemplate::Parse(std::string_view xml,
                                                        const std::string& baseDir) {
  if (Trim(xml).empty()) throw EReportError("Modelo de relatório inválido: texto vazio.");
  // The limit also keeps the size within an int, which the call to xmlCtxtReadMemory needs.
  if (xml.size() > 64u * 1024 * 1024)
    throw EReportError("Modelo de relatório inválido: texto grande demais.");
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw EReportError("Modelo de relatório inválido: memória insuficiente.");
  // No network, no entity expansion, no DTD loading; errors come back here, not on stderr.
  xmlDocPtr doc =
      xmlCtxtReadMemory(ctxt, xml.data(), static_cast<int>(xml.size()), "modelo", "UTF-8",
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    std::string msg = "XML mal formado";
    int line = 0;
    // The error belongs to the context, so its text and line are copied before the context is
    // freed.
    xmlErrorPtr err = xmlCtxtGetLastError(ctxt);
    if (err && err->message) {
      msg += ": " + Trim(err->message);
      line = err->line;
    }
    xmlFreeParserCtxt(ctxt);
    throw EReportError("Modelo de relatório inválido: " + msg + " (linha " + std::to_string(line) +
                       ").");
  }
  xmlFreeParserCtxt(ctxt);
  // The document does not need its context any more, but must live until Root has finished. The
  // guard frees it on every way out, also when Root throws.
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> guard(doc, xmlFreeDoc);
  // Attr asks libxml2 to replace entity references in attribute values, so a template that brings
  // its own declarations is turned away before any value is read.
  if (doc->intSubset || doc->extSubset)
    throw EReportError("Modelo de relatório inválido: declaração DOCTYPE não é aceita.");
  auto t = std::make_unique<TReportTemplate>();
  TReportTemplateParser p(*t, baseDir);
  p.Root(xmlDocGetRootElement(doc));
  return t;
}

namespace {

// Copies by the real type, because a copy made as TReportView would lose the fields of the derived
// class. A new view type needs a case here as well as in View.
std::unique_ptr<TReportView> CopiarObjeto(const TReportView& v) {
  switch (v.ObjectType()) {
    case TReportObjectType::otText:
      return std::make_unique<TReportText>(static_cast<const TReportText&>(v));
    case TReportObjectType::otLine:
      return std::make_unique<TReportLine>(static_cast<const TReportLine&>(v));
    case TReportObjectType::otRect:
      return std::make_unique<TReportRect>(static_cast<const TReportRect&>(v));
    case TReportObjectType::otPicture:
      return std::make_unique<TReportPicture>(static_cast<const TReportPicture&>(v));
    case TReportObjectType::otBarcode:
      return std::make_unique<TReportBarcode>(static_cast<const TReportBarcode&>(v));
    case TReportObjectType::otQRCode:
      return std::make_unique<TReportQRCode>(static_cast<const TReportQRCode&>(v));
    default:
      break;
  }
  assert(false && "object type a band cannot hold");
  return nullptr;
}

// Copies a band and what it owns; `map` learns where every copied component went.
std::unique_ptr<TReportBand> CopiarBanda(
    const TReportBand& b, std::unordered_map<const TReportComponent*, TReportComponent*>& map) {
  auto n = std::make_unique<TReportBand>();
  // Copies the common part in one step. The band's own fields are copied one by one, because its
  // lists of unique_ptr cannot be copied; a field added to TReportBand must be added here too, or
  // clones will lack it.
  static_cast<TReportComponent&>(*n) = static_cast<const TReportComponent&>(b);
  n->BandType = b.BandType;
  n->Height = b.Height;
  n->DataSetName = b.DataSetName;
  n->Condition = b.Condition;
  n->GroupName = b.GroupName;
  n->Child = b.Child;
  n->StartNewPage = b.StartNewPage;
  n->Reprint = b.Reprint;
  map[&b] = n.get();
  for (const auto& o : b.Objects) {
    n->Objects.push_back(CopiarObjeto(*o));
    // Views go into the map as well, since Clone looks up every registered component there.
    map[o.get()] = n->Objects.back().get();
  }
  // Must come before the pointers below are translated: Header, Footer, the group lists and
  // Details point to sub-bands, and map.at throws for one that has not been copied yet.
  for (const auto& s : b.SubBands) n->SubBands.push_back(CopiarBanda(*s, map));
  auto band = [&](TReportBand* p) { return p ? static_cast<TReportBand*>(map.at(p)) : nullptr; };
  n->Header = band(b.Header);
  n->Footer = band(b.Footer);
  for (auto* g : b.GroupHeaders) n->GroupHeaders.push_back(band(g));
  // Null entries are kept, so each footer still has the index of its header.
  for (auto* g : b.GroupFooters) n->GroupFooters.push_back(band(g));
  for (auto* d : b.Details) n->Details.push_back(band(d));
  return n;
}

}  // namespace

// Builds an independent tree without reading the XML or the picture files again. No raw pointer in
// the copy may lead back to the original, which can be destroyed first.
std::unique_ptr<TReportTemplate> TReportTemplate::Clone() const {
  auto t = std::make_unique<TReportTemplate>();
  t->Name = Name;
  t->PrinterName = PrinterName;
  t->Variables = Variables;
  t->usesTotalPages_ = usesTotalPages_;
  t->readsFiles_ = readsFiles_;
  std::unordered_map<const TReportComponent*, TReportComponent*> map;
  // One entry is expected for each registered component, so the map need not grow while it is
  // filled.
  map.reserve(all_.size());
  for (const auto& p : Pages) {
    auto n = std::make_unique<TReportPage>();
    // As with bands, the common part is assigned whole and the page's own fields follow by hand; a
    // new page field needs a line here.
    static_cast<TReportComponent&>(*n) = static_cast<const TReportComponent&>(*p);
    n->PaperWidth = p->PaperWidth;
    n->PaperHeight = p->PaperHeight;
    n->LeftMargin = p->LeftMargin;
    n->TopMargin = p->TopMargin;
    n->RightMargin = p->RightMargin;
    n->BottomMargin = p->BottomMargin;
    map[p.get()] = n.get();
    // All bands of the page are copied before the slots below are looked up in the map.
    for (const auto& b : p->Bands) n->Bands.push_back(CopiarBanda(*b, map));
    auto band = [&](TReportBand* b) { return b ? static_cast<TReportBand*>(map.at(b)) : nullptr; };
    n->Title = band(p->Title);
    n->PageHeader = band(p->PageHeader);
    n->PageFooter = band(p->PageFooter);
    n->Summary = band(p->Summary);
    n->Overlay = band(p->Overlay);
    for (auto* b : p->Body) n->Body.push_back(band(b));
    t->Pages.push_back(std::move(n));
  }
  t->all_.reserve(all_.size());
  // Keeps the order of registration. A component that the copying above missed makes map.at throw
  // here, instead of leaving a pointer into the original.
  for (auto* c : all_) t->all_.push_back(map.at(c));
  // The keys are already in upper case and are copied as they are; only the pointers change.
  for (const auto& [k, c] : byName_) t->byName_.emplace_hint(t->byName_.end(), k, map.at(c));
  return t;
}
