#pragma once
// TReport: one report of the engine. It loads a template (from a file or from its text), reads the
// data sets registered with it by name, prepares pages (bands that do not fit move to the next
// page; "Page" and "TotalPages" count the pages of each preparation: TotalPages alone in texts
// that do not stretch is written once the pages are laid out, read any other way it makes the
// engine lay out twice), and hands the prepared pages to the PDF and PNG exports, the preview
// handler and the print sink.
//
// Preparation appends to or replaces the prepared pages only when it succeeds: a template that
// names a data set, field or variable the report does not have fails with EReportError naming
// it, before any page changes. Prepared pages keep their margins apart from their content, so
// callers may change a page's margins after preparation (the content moves with the margin).
//
// OnBeforePrint is called for every band and object just before it is laid out (more than once
// when the engine lays out twice, or when a band moves to a new page); the handler may change
// the design object it receives (visibility, text, picture, a band's Child), and such changes
// last until the template is loaded again.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/ReportCodes.h"
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportTemplate.h"

class IReportPrintSink;

// One laid-out thing on a prepared page; X/Y from the top-left of the printable area, mm.
struct TReportPreparedItem {
  enum class TKind { ikText, ikLine, ikRect, ikImage, ikBarcode, ikQRCode };
  TKind Kind = TKind::ikRect;
  std::string Name;  // the design object's name
  double X = 0, Y = 0, W = 0, H = 0;
  TReportFrame Frame;
  std::optional<uint32_t> Fill;
  // text
  std::string Text;
  TReportFont Font;
  TReportHAlign HAlign = TReportHAlign::haLeft;
  TReportVAlign VAlign = TReportVAlign::vaTop;
  bool WordWrap = true;
  double GapX = 0, GapY = 0;
  int Rotation = 0;  // degrees counter-clockwise
  // line
  double LineWidth = 0.2;
  uint32_t Color = 0x000000;
  // picture
  std::shared_ptr<const TReportImage> Image;
  bool Stretch = true, KeepAspect = true, Center = true, Smooth = true;
  // codes
  std::shared_ptr<const TReportBarShape> Bars;
  std::shared_ptr<const TReportQRMatrix> QR;
  int QuietZone = 0;
};

struct TReportPreparedPage {
  double PaperWidth = 210, PaperHeight = 297;
  double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;
  std::vector<TReportPreparedItem> Items;
};

class TReport {
 public:
  TReport();
  ~TReport();
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  // Template. A failed load keeps the previous template. Variables start as the template
  // declares them, PrinterName as the template names it (empty when it names none).
  void LoadFromFile(const std::string& fileName);
  void LoadFromText(std::string_view text);
  bool Loaded() const { return tpl_ != nullptr; }
  const TReportTemplate* Template() const { return tpl_.get(); }
  // Design object by name (without regard to case), or null.
  TReportComponent* FindObject(std::string_view name) const;
  template <typename T>
  T* FindObject(std::string_view name) const {
    return dynamic_cast<T*>(FindObject(name));
  }

  // Data sets the template may read; not owned, they must outlive the preparation.
  void ClearDataSets() { dataSets_.clear(); }
  void AddDataSet(TReportDataSet& ds) { dataSets_.push_back(&ds); }
  TReportDataSet* FindDataSet(std::string_view name) const;
  const std::vector<TReportDataSet*>& DataSets() const { return dataSets_; }

  // Report variables hold expressions ("'S'" is the text S). A bad expression raises
  // EReportError naming the variable.
  void SetVariable(const std::string& name, const std::string& expression);
  bool HasVariable(const std::string& name) const;
  void ClearVariables() { variables_.clear(); }

  std::function<void(TReportComponent& sender)> OnBeforePrint;

  // Settings kept for the print path.
  int Copies = 1;
  std::string PrinterName;       // empty or "Padrão": the default printer
  bool ShowPrintDialog = false;  // the printer dialog before printing (see ReportPrint.h)
  bool ShowProgress = false;
  std::string FileName;  // the report's file name (template file, or set by callers)

  // Lays out the loaded template. With ClearLastReport the prepared pages are replaced,
  // otherwise the new pages are appended. True when pages were prepared.
  bool PrepareReport(bool ClearLastReport = true);
  int PreparedPageCount() const { return static_cast<int>(pages_.size()); }
  TReportPreparedPage& PreparedPage(int i);
  const TReportPreparedPage& PreparedPage(int i) const;
  const std::vector<TReportPreparedPage>& PreparedPages() const { return pages_; }
  void ClearPreparedPages() {
    pages_.clear();
    reserva_.clear();
  }

  // Hands the prepared pages to the preview handler installed by the user interface (see
  // ReportPrint.h); without one, the PDF goes to the preview folder.
  void ShowPreparedReport();
  // Sends the prepared pages to this report's print sink, or the process's one; false when the
  // operator gave up in the printer dialog.
  bool Print();
  std::shared_ptr<IReportPrintSink> PrintSink;

 private:
  friend class TReportEngine;
  std::unique_ptr<TReportTemplate> tpl_;
  std::vector<TReportDataSet*> dataSets_;
  struct TVariable {
    std::string Name;
    TReportExpression Expression;
  };
  std::map<std::string, TVariable> variables_;  // by upper-case name
  std::vector<TReportPreparedPage> pages_;
  // the item storage of pages replaced, for the next preparation's pages: a large document
  // printed again does not grow the heap and give it back each time
  std::vector<std::vector<TReportPreparedItem>> reserva_;
};
