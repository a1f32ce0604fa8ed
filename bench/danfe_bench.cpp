// The DANFE of a one-item note and of a 990-item note, from the template file to the PDF in
// memory: the whole cycle of ImprimirDANFEPDF (data sets, template, layout in two passes, PDF).
// Targets: one page within 10 ms, 990 items within 100 ms. The counters give the PDF size and
// the process's peak resident memory after the runs.
//
// Measured (Release, one pinned core of a machine shared by other builds, load about 28 on 8
// cores, so CPU time is the figure to read): one page 3.9 ms CPU (was 18.8 ms), 990 items
// (15 pages) 97 ms CPU (was 504 ms); peak RSS 31 and 58 MiB (was 27 and 44: the layouts,
// heights and parsed templates kept between documents). In instructions (callgrind, per
// document after the first few): one page 12.0 M (was 77 M), 990 items 475 M (was 4.5 G). Of
// the 990 items, about a third goes to the data sets and the layout, a fifth to compressing
// the page streams, the rest to writing the pages.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <sstream>

#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/testsupport/DANFeFixtures.h"

namespace {

void Danfe(benchmark::State& state, TFixtureDANFe tipo) {
  TNFe n;
  PreencherNotaDANFe(n, tipo);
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

void BM_DanfeUmaPagina(benchmark::State& state) { Danfe(state, TFixtureDANFe::fdUmItem); }
void BM_Danfe990Itens(benchmark::State& state) { Danfe(state, TFixtureDANFe::fdNoveNoventaItens); }

}  // namespace

BENCHMARK(BM_DanfeUmaPagina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Danfe990Itens)->Unit(benchmark::kMillisecond);
