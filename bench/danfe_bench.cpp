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
// A process's first DANFE in a thread of its own (bench/primeiro_danfe.sh, 5 processes each,
// pinned, load average 25-33): cold 128 ms wall / 126 ms CPU (median; 195 M instructions), after
// the background warm-up 11.3 ms wall / 9.5 ms CPU (about 33 M instructions: the warm-up's note
// has other texts, whose layouts the first real note still makes). Before the font map became
// the process's, every new thread's first print was a cold one, whatever the process had printed.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <sstream>
#include <thread>

#include "bench/NFeBench.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeDANFeAquecimento.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"

namespace {

const std::string kRetrato = std::string(TESSALY_SOURCE_DIR) + "/Report/DANFeRetrato.fr3";

// The DANFE of `n` with the portrait template, and the size of its PDF.
void Preparar(TZUZaNFeDANFEFR& danfe, TZUZaNFeDANFeNotas& notas, TNFe& n) {
  notas.NotasFiscais = {&n};
  danfe.SetZUZaNFe(&notas);
  danfe.MostraPreview = false;
  danfe.SetFastFile(kRetrato);
}
size_t Pdf(TZUZaNFeDANFEFR& danfe, TNFe& n) {
  std::ostringstream pdf;
  danfe.ImprimirDANFEPDF(pdf, &n);
  return pdf.str().size();
}

void BM_Danfe(benchmark::State& state) {
  TNFe n;
  nfe_bench::XmlNotaDeReferencia(n, static_cast<int>(state.range(0)));
  TZUZaNFeDANFeNotas notas;
  TZUZaNFeDANFEFR danfe;
  Preparar(danfe, notas, n);
  size_t bytes = 0;
  int paginas = 0;
  for (auto _ : state) {
    bytes = Pdf(danfe, n);
    paginas = danfe.DadosRelatorio().frxReport().PreparedPageCount();
    benchmark::DoNotOptimize(bytes);
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["paginas"] = paginas;
  state.counters["pico_RSS_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// A process's first DANFE (one page), printed in a thread of its own as the emission prints:
// alone in its process (--benchmark_filter=BM_PrimeiroDanfe/0), or after the warm-up the
// program runs in the background once its login window shows (/1), as the program does.
// One iteration a process; bench/primeiro_danfe.sh runs the processes.
void BM_PrimeiroDanfe(benchmark::State& state) {
  if (state.range(0) == 1) std::thread([] { AquecerDANFE({kRetrato}); }).join();
  TNFe n;
  nfe_bench::XmlNotaDeReferencia(n, 1);
  for (auto _ : state) {
    std::thread([&] {
      TZUZaNFeDANFeNotas notas;
      TZUZaNFeDANFEFR danfe;
      Preparar(danfe, notas, n);
      benchmark::DoNotOptimize(Pdf(danfe, n));
    }).join();
  }
}

}  // namespace

BENCHMARK(BM_Danfe)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimeiroDanfe)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
