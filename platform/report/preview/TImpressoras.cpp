#include "platform/report/preview/TImpressoras.h"

#include <QApplication>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <algorithm>

#include "platform/ZUZaUtil.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrint.h"
#include "platform/ui/TDialogoModal.h"

namespace {
// The print engine's list of CUPS options (Qt Print Support's own key for them).
const auto kOpcoesCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);
}  // namespace

const char* const kSemImpressora =
    "Nenhuma impressora está instalada neste computador. Instale uma impressora ou salve o "
    "documento em PDF.";

std::vector<std::string> ImpressorasInstaladas() {
  std::vector<std::string> r;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) r.push_back(n.toStdString());
  return r;
}

std::string ImpressoraPadrao() { return QPrinterInfo::defaultPrinterName().toStdString(); }

bool ConfiguraImpressao(TReport& report, TReportPrintJob& job) {
  const std::vector<std::string> nomes = ImpressorasInstaladas();
  if (nomes.empty()) throw EReportError(kSemImpressora);
  const bool padrao = Trim(job.Printer).empty() || job.Printer == "Padrão";
  std::string nome = padrao ? ImpressoraPadrao() : job.Printer;
  if (!padrao && std::find(nomes.begin(), nomes.end(), nome) == nomes.end())
    throw EReportError("A impressora \"" + job.Printer + "\" não está instalada neste computador.");
  if (!report.ShowPrintDialog) {
    // lp without a printer needs a default one; say so before the print service does
    if (padrao && nome.empty())
      throw EReportError(
          "Nenhuma impressora padrão está definida neste computador. Escolha a impressora "
          "do documento.");
    return true;
  }
  // windows live in the interface's thread only
  if (QThread::currentThread() != QApplication::instance()->thread())
    throw EReportError("A escolha da impressora só pode ser feita pela tela.");
  QPrinter impressora(QPrinter::HighResolution);
  impressora.setPrinterName(QString::fromStdString(nome.empty() ? nomes.front() : nome));
  impressora.setCopyCount(job.Copies < 1 ? 1 : job.Copies);
  impressora.setDocName(QString::fromStdString(job.Title));
  QPrintDialog dialogo(&impressora, QApplication::activeWindow());
  dialogo.setWindowTitle("Imprimir");
  // the document goes as laid out: no selection, current page, paper or file here; what the
  // dialog still offers (pages, page set, order) goes to the print service with the job
  dialogo.setOptions(QAbstractPrintDialog::PrintPageRange);
  if (ExecutaDialogo(dialogo) != QDialog::Accepted) return false;
  EscolhasDoDialogo(impressora, job);
  return true;
}

void EscolhasDoDialogo(QPrinter& impressora, TReportPrintJob& job) {
  job.Printer = impressora.printerName().toStdString();
  job.Copies = std::max(1, impressora.copyCount());
  job.Pages.clear();
  job.Options.clear();
  // "Páginas de ... a ...": the application's range, which the print service takes as pages
  if (impressora.printRange() == QPrinter::PageRange) {
    const QPageRanges r = impressora.pageRanges();
    if (!r.isEmpty())
      job.Pages = r.toString().toStdString();
    else if (impressora.fromPage() > 0)
      job.Pages = std::to_string(impressora.fromPage()) + "-" +
                  std::to_string(std::max(impressora.fromPage(), impressora.toPage()));
  }
  // what the dialog hands the print service itself: a list of names and values (Qt's CUPS
  // options: "page-ranges", "page-set", "outputorder", "number-up", ...)
  if (QPrintEngine* motor = impressora.printEngine()) {
    const QStringList l = motor->property(kOpcoesCups).toStringList();
    for (int i = 0; i + 1 < l.size(); i += 2)
      job.Options.push_back((l[i] + "=" + l[i + 1]).toStdString());
  }
  auto tem = [&](const char* nome) {
    return std::any_of(job.Options.begin(), job.Options.end(), [&](const std::string& o) {
      return o.rfind(std::string(nome) + "=", 0) == 0;
    });
  };
  if (impressora.pageOrder() == QPrinter::LastPageFirst && !tem("outputorder"))
    job.Options.push_back("outputorder=reverse");
  if (job.Copies > 1 && !tem("collate"))
    job.Options.push_back(impressora.collateCopies() ? "collate=true" : "collate=false");
  if (!tem("sides")) {
    switch (impressora.duplex()) {
      case QPrinter::DuplexLongSide:
        job.Options.push_back("sides=two-sided-long-edge");
        break;
      case QPrinter::DuplexShortSide:
        job.Options.push_back("sides=two-sided-short-edge");
        break;
      default:
        break;
    }
  }
  if (impressora.colorMode() == QPrinter::GrayScale && !tem("print-color-mode"))
    job.Options.push_back("print-color-mode=monochrome");
}
