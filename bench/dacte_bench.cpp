// The DACTE of the reader's authorised road CT-e (cte/model/testdata), from the template file to
// the PDF in memory: the whole cycle of ImprimirDACTePDF (thirty data sets, template, layout in
// two passes, QR code and bar code, PDF) for one page. Target: within 10 ms, as the DANFE.
//
// Figures (2026-12-16, Release, the shared 8-core VM under a load average of 22, 5 repetitions):
// 3.7 ms CPU (3.4-4.0), 4.3 ms wall per page, a PDF of 25 KiB; target met.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/model/pcteCTeR.h"

namespace {

void BM_Dacte(benchmark::State& state) {
  std::ifstream f(std::string(TESSALY_SOURCE_DIR) + "/cte/model/testdata/leitor_cteProc_v4.00.xml",
                  std::ios::binary);
  std::ostringstream xml;
  xml << f.rdbuf();
  cte::TCTe c;
  cte::TCTeR r(c);
  r.Leitor.Arquivo = xml.str();
  r.LerXml();
  TZUZaCTeDACTeConhecimentos docs;
  docs.Conhecimentos = {&c};
  TZUZaCTeDACTEFR dacte;
  dacte.SetZUZaCTE(&docs);
  dacte.MostraPreview = false;
  dacte.FastFile = std::string(TESSALY_SOURCE_DIR) + "/Report/DACTE_Retrato.fr3";
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream pdf;
    dacte.ImprimirDACTePDF(pdf, &c);
    bytes = pdf.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["paginas"] = dacte.frxReport().PreparedPageCount();
}

}  // namespace

BENCHMARK(BM_Dacte)->Unit(benchmark::kMillisecond);
