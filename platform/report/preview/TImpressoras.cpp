#include "platform/report/preview/TImpressoras.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <algorithm>

#include "platform/ZUZaUtil.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrint.h"
#include "platform/ui/TDialogoModal.h"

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
  // the document goes whole, as laid out, to the print service: printer and copies are the
  // choices; no page range, selection, paper or file here
  dialogo.setOptions({});
  if (ExecutaDialogo(dialogo) != QDialog::Accepted) return false;
  job.Printer = impressora.printerName().toStdString();
  job.Copies = std::max(1, impressora.copyCount());
  return true;
}
