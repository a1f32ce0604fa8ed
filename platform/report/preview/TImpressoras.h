#pragma once
// The printer set-up of the print path (SetReportPrintSetupHandler): the printers come from the
// system's print service through Qt Print Support (CUPS on Linux). No printer at all, or a
// printer named that is not there, stops the print with a message that says so; when the report
// asks for the printer dialog, the operator picks the printer, the copies and the pages there
// (the printer and copies asked come preselected), everything the dialog offers reaches the job
// (EscolhasDoDialogo), and cancelling it prints nothing.

#include <string>
#include <vector>

class QPrinter;
class TReport;
struct TReportPrintJob;

extern const char* const kSemImpressora;

// The printers the system has, and its default one (empty when none is set).
std::vector<std::string> ImpressorasInstaladas();
std::string ImpressoraPadrao();

bool ConfiguraImpressao(TReport& report, TReportPrintJob& job);
// The printer, copies, pages and CUPS options the dialog left in `impressora`, into the job.
void EscolhasDoDialogo(QPrinter& impressora, TReportPrintJob& job);
