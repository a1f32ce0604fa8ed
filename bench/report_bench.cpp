// One DANFE-sized page: a header with the access key as Code 128 and a QR code, 50 item rows,
// rendered to PDF in memory. The target is under 20 ms per document.
#include <benchmark/benchmark.h>

#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

namespace {

// Each bracketed or expr reference names a data set and a field, which must match the names
// BM_DocumentoPdf declares. The item columns are 20 + 110 + 20 + 48 = 198 mm wide, within the
// 198.9 mm between the side margins. In height, 297 less the margins and the 52 mm header leaves
// 229 mm, so 50 rows of 4 mm (200 mm) fit on one page as long as no description stretches its row.
const char* kTemplate = R"(<report name="Documento">
<page width="210" height="297" margin-left="6" margin-top="8" margin-right="5.1" margin-bottom="8">
  <band type="PageHeader" name="PageHeader1" height="52">
    <text name="Emitente" left="0" top="0" width="120" height="6" size="10" bold="true">[Identificacao."XNome"]</text>
    <text name="Chave" left="0" top="7" width="120" height="5" frame="all">[Identificacao."Chave"]</text>
    <barcode name="Barras" left="0" top="13" width="120" height="14" expr='Identificacao."Id"'/>
    <qrcode name="ImgQrCode" left="150" top="0" width="40" height="40" expr='Identificacao."URL"'/>
    <text name="Paginas" left="0" top="45" width="198" height="5" align="right">Folha [Page] de [TotalPages]</text>
  </band>
  <band type="MasterData" name="Itens" dataset="DadosProdutos" height="4">
    <text name="CProd" left="0" top="0" width="20" height="4" size="6" frame="all">[DadosProdutos."CProd"]</text>
    <text name="XProd" left="20" top="0" width="110" height="4" size="6" frame="all" stretch="true">[DadosProdutos."XProd"]</text>
    <text name="QCom" left="130" top="0" width="20" height="4" size="6" frame="all" align="right" number-format=",0.0000">[DadosProdutos."QCom"]</text>
    <text name="VProd" left="150" top="0" width="48" height="4" size="6" frame="all" align="right" number-format=",0.00">[DadosProdutos."VProd"]</text>
  </band>
</page>
</report>)";

void BM_DocumentoPdf(benchmark::State& state) {
  // Both data sets are declared before the report, so they are destroyed after it.
  TReportDataSet ident("Identificacao"), itens("DadosProdutos");
  ident.AddField("XNome", TReportFieldType::ftString, 60);
  ident.AddField("Chave", TReportFieldType::ftString, 60);
  ident.AddField("Id", TReportFieldType::ftString, 44);
  ident.AddField("URL", TReportFieldType::ftString, 1000);
  // The fields are declared before CreateDataSet, and a row is filled between its Append and its
  // Post. This set holds a single row, the header's.
  ident.CreateDataSet();
  ident.Append();
  ident.SetField("XNome", "Indústria e Comércio São João Ltda");
  ident.SetField("Chave", "3523 1012 3456 7800 0199 5500 1000 0001 2310 0000 1236");
  // The same 44 digits as in Chave, without the spaces that part them in groups of four; they fill
  // the field's declared size exactly.
  ident.SetField("Id", "35231012345678000199550010000001231000001236");
  ident.SetField("URL",
                 "https://www.fazenda.sp.gov.br/nfce/"
                 "qrcode?p=35231012345678000199650010000001231000001236|2|1|1|ABCDEF0123456789");
  ident.Post();
  itens.AddField("CProd", TReportFieldType::ftString, 60);
  itens.AddField("XProd", TReportFieldType::ftString, 120);
  itens.AddField("QCom", TReportFieldType::ftFloat);
  itens.AddField("VProd", TReportFieldType::ftFloat);
  itens.CreateDataSet();
  for (int i = 1; i <= 50; ++i) {
    itens.Append();
    itens.SetField("CProd", std::to_string(1000 + i));
    itens.SetField("XProd", "Produto de número " + std::to_string(i) + " com descrição média");
    itens.SetField("QCom", TDecimal(i));
    // The product is exact decimal arithmetic: row 50 holds 123.45 * 50 = 6172.50.
    itens.SetField("VProd", TDecimal::FromString("123.45") * TDecimal(i));
    itens.Post();
  }
  TReport r;
  r.LoadFromText(kTemplate);
  r.AddDataSet(ident);
  r.AddDataSet(itens);
  TReportPDFExport pdf;
  size_t bytes = 0;
  // The template is parsed and the rows are filled once, above, so the time covers only the layout
  // and the PDF export. PrepareReport runs again in each iteration because the layout is part of
  // what is measured.
  for (auto _ : state) {
    r.PrepareReport();
    bytes = pdf.ExportToString(r).size();
    benchmark::DoNotOptimize(bytes);
  }
  // Both counters describe the last document made, not a sum over the iterations.
  state.counters["paginas"] = r.PreparedPageCount();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DocumentoPdf)->Unit(benchmark::kMillisecond);

}  // namespace
