#pragma once
// The design objects of a report template: pages, bands and the objects on them, as the XML
// template describes them. Templates are data: nothing in them is executed; expressions are the
// small language of ReportExpression.h. Positions and sizes are millimetres.
//
// Template format (UTF-8 XML):
//   <report name="..." printer="...">                        (printer: the template's own choice)
//     <variable name="PossuiNFe" value="'N'"/>               (an expression; callers may replace
//     it) <page name="Page1" width="210" height="297" margin-left="6" margin-top="8"
//           margin-right="5.1" margin-bottom="8">
//       <band type="ReportTitle|PageHeader|PageFooter|ReportSummary|Overlay|Child|MasterData"
//             name="..." height="20" dataset="DadosProdutos" child="ChildName" visible="true"
//             visible-if="expr" new-page="false">
//         objects: <text>, <line>, <rect>, <picture>, <barcode>, <qrcode>
//         inside a MasterData or DetailData band: <band type="Header|Footer|DetailData|
//             GroupHeader|GroupFooter"> (GroupHeader: condition="expr"; GroupFooter:
//             group="GroupHeaderName"; Header and GroupHeader: reprint="true" repeats them on
//             a new page; an Overlay band is drawn at the top of each page, under the
//             other bands, and takes no room: a stub along the page's side, a watermark)
//       </band>
//     </page>
//   </report>
// Common object attributes: name, left, top, width, height, visible, visible-if, frame ("all",
// "none" or "left,top,right,bottom"), frame-width, frame-color, fill ("#RRGGBB"), grow-to-band
// (the object's height follows its band's laid-out height).
// <text>: its content is the text with [expression]s; font, size (points), bold, italic,
//   underline, color, align (left|center|right|justify), valign (top|center|bottom), wrap,
//   stretch (grow with the text), shrink (smaller font until the text fits), rotation (0, 90
//   or 270), number-format (",0.00"), date-format ("dd/mm/yyyy"), gap-x, gap-y.
//   <line>: line-width, color. <rect>: frame defaults to "all". <picture>: file (beside
//   the template), expr (bytes or a file name), stretch, keep-aspect, center, smooth.
//   <barcode>: expr, type (code128|ean13|itf), color. <qrcode>: expr, level (L|M|Q|H),
//   quiet-zone (modules), color.
// Any other element or attribute is an error naming it, the object and the line.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/report/ReportExpression.h"
#include "platform/report/ReportImage.h"

enum class TReportObjectType {
  otPage,
  otBand,
  otText,
  otLine,
  otRect,
  otPicture,
  otBarcode,
  otQRCode
};

enum class TReportBandType {
  btReportTitle,
  btPageHeader,
  btPageFooter,
  btReportSummary,
  btChild,
  btMasterData,
  btDetailData,
  btHeader,
  btFooter,
  btGroupHeader,
  btGroupFooter,
  btOverlay
};

enum class TReportHAlign { haLeft, haCenter, haRight, haJustify };
enum class TReportVAlign { vaTop, vaCenter, vaBottom };

struct TReportFont {
  std::string Name = "Sans";
  double Size = 8;  // points
  bool Bold = false, Italic = false, Underline = false;
  uint32_t Color = 0x000000;  // 0xRRGGBB
};

struct TReportFrame {
  bool Left = false, Top = false, Right = false, Bottom = false;
  double Width = 0.2;  // mm
  uint32_t Color = 0x000000;
  bool Any() const { return Left || Top || Right || Bottom; }
};

// The smallest font a shrinking text goes down to; below it the text keeps that size.
inline constexpr double kReportMenorFonte = 4.0;

class TReportComponent {
 public:
  explicit TReportComponent(TReportObjectType t) : type_(t) {}
  virtual ~TReportComponent() = default;
  TReportObjectType ObjectType() const { return type_; }

  std::string Name;
  bool Visible = true;
  TReportExpression VisibleIf;  // empty: always
  int Line = 0;                 // line of the template, for messages

 private:
  TReportObjectType type_;
};

class TReportView : public TReportComponent {
 public:
  using TReportComponent::TReportComponent;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  TReportFrame Frame;
  std::optional<uint32_t> Fill;
  // Grows to the bottom of its band as laid out (frames of a row whose other cells stretched).
  bool GrowToBand = false;
};

class TReportText : public TReportView {
 public:
  TReportText() : TReportView(TReportObjectType::otText) {}
  // Replaces the text; a bad expression raises EReportError naming the object.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }
  const TReportTextTemplate& Parsed() const { return parsed_; }

  TReportFont Font;
  TReportHAlign HAlign = TReportHAlign::haLeft;
  TReportVAlign VAlign = TReportVAlign::vaTop;
  bool WordWrap = true;
  bool Stretch = false;
  std::string NumberFormat, DateFormat;
  double GapX = 0.5, GapY = 0.3;
  // Degrees counter-clockwise: 0, 90 (read upwards) or 270 (read downwards).
  int Rotation = 0;
  // Font made smaller, down to kReportMenorFonte points, until the text fits its box.
  bool Shrink = false;

 private:
  std::string text_;
  TReportTextTemplate parsed_;
};

class TReportLine : public TReportView {
 public:
  TReportLine() : TReportView(TReportObjectType::otLine) {}
  double LineWidth = 0.2;
  uint32_t Color = 0x000000;
};

class TReportRect : public TReportView {
 public:
  TReportRect() : TReportView(TReportObjectType::otRect) {
    Frame.Left = Frame.Top = Frame.Right = Frame.Bottom = true;
  }
};

class TReportPicture : public TReportView {
 public:
  TReportPicture() : TReportView(TReportObjectType::otPicture) {}
  // Set by a before-print handler (a logo, a QR code) or loaded from `file`; an expression,
  // when given, wins when it yields a value.
  std::shared_ptr<const TReportImage> Picture;
  TReportExpression Expression;
  bool Stretch = true, KeepAspect = true, Center = true, Smooth = true;

  // Decoding cache for the expression's value.
  mutable std::string CacheKey;
  mutable std::shared_ptr<const TReportImage> CacheImage;
};

class TReportBarcode : public TReportView {
 public:
  TReportBarcode() : TReportView(TReportObjectType::otBarcode) {}
  TReportExpression Expression;
  std::string BarType = "code128";
  uint32_t Color = 0x000000;
};

class TReportQRCode : public TReportView {
 public:
  TReportQRCode() : TReportView(TReportObjectType::otQRCode) {}
  TReportExpression Expression;
  char Level = 'M';
  int QuietZone = 1;
  uint32_t Color = 0x000000;
};

class TReportBand : public TReportComponent {
 public:
  TReportBand() : TReportComponent(TReportObjectType::otBand) {}
  TReportBandType BandType = TReportBandType::btMasterData;
  double Height = 0;
  std::string DataSetName;      // MasterData, DetailData
  TReportExpression Condition;  // GroupHeader
  std::string GroupName;        // GroupFooter: its GroupHeader
  std::string Child;            // name of the Child band printed after this one; may change
  bool StartNewPage = false;
  bool Reprint = false;
  std::vector<std::unique_ptr<TReportView>> Objects;

  // Of a MasterData/DetailData band.
  TReportBand* Header = nullptr;
  TReportBand* Footer = nullptr;
  std::vector<TReportBand*> GroupHeaders;  // outermost first
  std::vector<TReportBand*> GroupFooters;  // parallel to GroupHeaders; entries may be null
  std::vector<TReportBand*> Details;
  std::vector<std::unique_ptr<TReportBand>> SubBands;  // owns the above
};

class TReportPage : public TReportComponent {
 public:
  TReportPage() : TReportComponent(TReportObjectType::otPage) {}
  double PaperWidth = 210, PaperHeight = 297;
  double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;

  std::vector<std::unique_ptr<TReportBand>> Bands;  // owns the page-level bands
  TReportBand* Title = nullptr;
  TReportBand* PageHeader = nullptr;
  TReportBand* PageFooter = nullptr;
  TReportBand* Summary = nullptr;
  TReportBand* Overlay = nullptr;  // drawn at the top of each page, taking no room
  std::vector<TReportBand*> Body;  // MasterData bands in template order
};

class TReportTemplate {
 public:
  // `baseDir` is where relative picture files are looked for. EReportError on anything the
  // format does not admit: "Modelo de relatório inválido: ...".
  static std::unique_ptr<TReportTemplate> Parse(std::string_view xml, const std::string& baseDir);
  // A deep copy: changes to its objects leave this one as it is (pictures and parsed
  // expressions, which nothing changes in place, are shared).
  std::unique_ptr<TReportTemplate> Clone() const;
  // Whether it read picture files beside it when parsed (a copy cannot tell they changed).
  bool ReadsFiles() const { return readsFiles_; }

  std::string Name;
  std::string PrinterName;
  std::vector<std::unique_ptr<TReportPage>> Pages;
  std::vector<std::pair<std::string, std::string>> Variables;  // name, expression

  TReportComponent* FindObject(std::string_view name) const;
  TReportBand* FindBand(std::string_view name) const;
  // Every component, in template order.
  const std::vector<TReportComponent*>& Components() const { return all_; }
  bool UsesTotalPages() const { return usesTotalPages_; }

 private:
  friend class TReportTemplateParser;
  std::vector<TReportComponent*> all_;
  std::map<std::string, TReportComponent*> byName_;  // upper-case names
  bool usesTotalPages_ = false;
  bool readsFiles_ = false;
};
