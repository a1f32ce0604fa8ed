#pragma once
// Printing and preview of prepared reports.
//
// A print sink receives a finished PDF of the prepared pages. Two exist:
// - TReportLpPrintSink hands the file to CUPS through `lp` (argument vector, never a shell):
//   `lp [-d printer] -n copies -t title [-P pages] [-o option]... -- file`; the printer name is
//   the report's PrinterName, where empty or "Padrão" means the default printer. The job's
//   queue and number, as the print service answered, come back in the job. A refused job is an
//   EReportError saying why in the operator's words (lp's own text only when no known reason
//   fits).
// - TReportSpoolPrintSink writes the PDF into a folder (copies collated into the file), for
//   machines without a printer and for tests.
// The process-wide sink follows the print setting: TReportPrintSettings::Destino "lp", "spool"
// or "auto" (lp when it is on the PATH, otherwise the spool folder).
//
// A real printer needs CUPS with a queue for it (its name is what PrinterName holds), `lp` on the
// PATH (package cups-client) and the PDF filters of cups-filters; nothing else changes here.
//
// Preview: the user interface installs a preview handler (the preview window); without one,
// ShowPreparedReport writes the PDF into the preview folder.
//
// Printer set-up: before a job goes to a printer (any sink but the spool folder), the set-up
// handler the user interface installs checks that the printer exists and, when the report asks
// for it (ShowPrintDialog), shows the printer dialog, where the operator may change the printer,
// the copies, the pages and what else the dialog offers (each reaches the job); false means the
// operator gave up, and nothing is printed. After a job the print service took, the printed
// handler is told (the interface confirms it to the operator).

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/report/Report.h"

struct TReportPrintJob {
  std::string Title;    // job title
  std::string Printer;  // empty: the default printer
  int Copies = 1;
  std::string Pages;                 // CUPS page list ("2-3,5"); empty: every page
  std::vector<std::string> Options;  // CUPS job options "name=value" (page-set=odd, ...)
  // What the print service answered: the queue and the job's number (0 when none was given).
  std::string Queue;
  int Number = 0;
};

class IReportPrintSink {
 public:
  virtual ~IReportPrintSink() = default;
  // `pdf` holds one copy of the document; the sink fills the job's answer.
  virtual void Print(const std::string& pdf, TReportPrintJob& job) = 0;
};

class TReportSpoolPrintSink : public IReportPrintSink {
 public:
  explicit TReportSpoolPrintSink(std::string folder) : Folder(std::move(folder)) {}
  std::string Folder;
  // Files written, in order.
  std::vector<std::string> Written;
  void Print(const std::string& pdf, TReportPrintJob& job) override;
};

class TReportLpPrintSink : public IReportPrintSink {
 public:
  explicit TReportLpPrintSink(std::string command = "lp") : Command(std::move(command)) {}
  std::string Command;
  void Print(const std::string& pdf, TReportPrintJob& job) override;
  // The argument vector given to the command (for the file `file`). Options and pages that are
  // not a plain CUPS word are left out (lp splits an option's text at its blanks).
  std::vector<std::string> Arguments(const TReportPrintJob& job, const std::string& file) const;
  // Why lp refused a job, from what it said (its C-locale texts), in the operator's words.
  static std::string MotivoRecusa(const std::string& saidaLp);
};

struct TReportPrintSettings {
  std::string Destino = "auto";  // "auto", "lp" or "spool"
  std::string ComandoLp = "lp";
  std::string PastaSpool;    // empty: <temp>/tessaly-spool
  std::string PastaPreview;  // empty: <temp>/tessaly-preview
};

// Process-wide settings and sink; setting either replaces the sink made from the settings.
void SetReportPrintSettings(const TReportPrintSettings& s);
TReportPrintSettings ReportPrintSettings();
void SetReportPrintSink(std::shared_ptr<IReportPrintSink> sink);
std::shared_ptr<IReportPrintSink> ReportPrintSink();

using TReportPreviewHandler = std::function<void(TReport&)>;
void SetReportPreviewHandler(TReportPreviewHandler handler);
using TReportPrintSetupHandler = std::function<bool(TReport&, TReportPrintJob&)>;
void SetReportPrintSetupHandler(TReportPrintSetupHandler handler);
// Told of every job a printer's sink (not the spool folder) handed over.
using TReportPrintedHandler = std::function<void(const TReport&, const TReportPrintJob&)>;
void SetReportPrintedHandler(TReportPrintedHandler handler);

// A job title / file name from a report's settings: the file-name part of FileName without
// extension, or "Relatorio".
std::string NomeTrabalhoImpressao(const TReport& report);
