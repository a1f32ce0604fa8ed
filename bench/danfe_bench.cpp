// The DANFE of the benchmark invoice (bench/NFeBench.h, the document other NF-e libraries
// measured) at 1, 100 and 990 items, from the template file to the PDF in memory: the whole
// cycle of ImprimirDANFEPDF (data sets, template, layout in two passes, PDF). Targets: one page
// within 10 ms, 990 items within 100 ms. The counters give the pages, the PDF size and the
// process's peak resident memory after the runs. The invoice is not yet authorised: its DANFE
// is the one printed before the protocol (homologation, no protocol line).
//
// Figures (2026-12-16, Release, the shared 8-core VM under a load average of 20-28, so CPU time
// and instructions are the figures to read; 1 / 100 / 990 items): CPU 1.8-2.3 / 7.4-11.2 /
// 44-91 ms (1, 2 and 15 pages; targets met); in instructions (callgrind, per document after the
// first): 11.5 M / 50.9 M / 420 M, the first document 191 M (templates and fonts read). The other
// libraries published no DANFE figures for this invoice.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <sstream>

#include "bench/NFeBench.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"

namespace {

void BM_Danfe(benchmark::State& state) {
  TNFe n;
  nfe_bench::XmlNotaDeReferencia(n, static_cast<int>(state.range(0)));
  TZUZaNFeDANFeNotas notas;
  notas.NotasFiscais = {&n};
  TZUZaNFeDANFEFR danfe;
  danfe.SetZUZaNFe(&notas);
  danfe.MostraPreview = false;
  danfe.SetFastFile(std::string(TESSALY_SOURCE_DIR) + "/Report/DANFeRetrato.fr3");
  size_t bytes = 0;
  int paginas = 0;
  for (auto _ : state) {
    std::ostringstream pdf;
    danfe.ImprimirDANFEPDF(pdf, &n);
    bytes = pdf.str().size();
    paginas = danfe.DadosRelatorio().frxReport().PreparedPageCount();
    benchmark::DoNotOptimize(bytes);
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["paginas"] = paginas;
  state.counters["pico_RSS_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

}  // namespace

BENCHMARK(BM_Danfe)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);
