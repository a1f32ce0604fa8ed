#pragma once
// The printer set-up of the print path (SetReportPrintSetupHandler): the printers come from the
// system's print service through Qt Print Support (CUPS on Linux). No printer at all, or a
// printer named that is not there, stops the print with a message that says so; when the report
// asks for the printer dialog, the operator picks the printer and the copies there (the printer
// and copies asked come preselected), and cancelling it prints nothing.

#include <string>
#include <vector>

class TReport;
struct TReportPrintJob;

extern const char* const kSemImpressora;

// The printers the system has, and its default one (empty when none is set).
std::vector<std::string> ImpressorasInstaladas();
std::string ImpressoraPadrao();

bool ConfiguraImpressao(TReport& report, TReportPrintJob& job);
