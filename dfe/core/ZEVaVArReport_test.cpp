#include "dfe/core/ZEVaVArReport.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/report/Report.h"
#include "platform/report/ReportDataSet.h"

// The template gets the sets in order and the print settings; Impressora is the printer whether
// or not the template names one.
TEST(TZEVaVArReport, HandsTheTemplateItsDataSetsAndPrintSettings) {
  TZEVaVArReport cfg;
  cfg.SetNumCopias(3);
  cfg.MostraSetup = true;
  cfg.MostraStatus = false;
  cfg.Impressora = "Laser";
  TReportDataSet a("Identificacao"), b("Itens");
  TReport r;
  TReportDataSet velho("Velho");
  r.AddDataSet(velho);
  r.ShowProgress = true;

  cfg.EntregarAoRelatorio(r, {&b, &a});
  EXPECT_EQ(r.DataSets(), (std::vector<TReportDataSet*>{&b, &a}));
  EXPECT_EQ(r.Copies, 3);
  EXPECT_TRUE(r.ShowPrintDialog);
  EXPECT_FALSE(r.ShowProgress);
  EXPECT_EQ(r.PrinterName, "Laser");

  r.PrinterName = "Da Matriz";
  cfg.EntregarAoRelatorio(r, {&a});
  EXPECT_EQ(r.DataSets(), (std::vector<TReportDataSet*>{&a}));
  EXPECT_EQ(r.PrinterName, "Laser");
  cfg.Impressora.clear();
  cfg.EntregarAoRelatorio(r, {&a});
  EXPECT_EQ(r.PrinterName, "");
}
