// The INI form of a note read into the model and written from it: the benchmark invoice of
// 100 items (bench/NFeBench.h, the document other NF-e libraries measured), written once as
// INI text and read into a new note in every iteration, as the collection reads a note handed
// over by another program. The read note is checked once to write the same XML as the invoice.
//
// Figures (2026-12-16, Release, the shared 8-core VM under a load average of 20-28; 1 / 100
// items): read 0.019-0.030 / 0.79-1.38 ms CPU, 0.24 M / 10.4 M instructions (callgrind); written
// 0.028-0.056 / 1.3-4.4 ms CPU, 15.2 M instructions for 100 items. The other libraries have no
// INI form.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/NFeBench.h"
#include "nfe/component/ZUZaNFeIni.h"
#include "nfe/model/pcnNFeW.h"

namespace {

std::string IniDe(int itens) {
  TNFe Origem;
  nfe_bench::XmlNotaDeReferencia(Origem, itens);
  return GerarNFeIni(Origem);
}

void BM_LerNFeIni(benchmark::State& state) {
  const std::string ini = IniDe(static_cast<int>(state.range(0)));
  {
    // what the INI carries is the whole invoice: written again, the same XML
    TNFe Origem, Lida;
    const std::string xml =
        nfe_bench::XmlNotaDeReferencia(Origem, static_cast<int>(state.range(0)));
    LerNFeIniTexto(Lida, ini);
    TNFeW W(Lida);
    W.GerarXml();
    if (W.Gerador.ArquivoFormatoXML != xml)
      return state.SkipWithError("a nota lida do INI não é a nota de referência");
  }
  int lidos = 0;
  for (auto _ : state) {
    TNFe NFe;
    LerNFeIniTexto(NFe, ini);
    lidos = NFe.Det.Count();
    benchmark::DoNotOptimize(lidos);
  }
  if (lidos != state.range(0)) state.SkipWithError("nota lida incompleta");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ini.size()));
  state.counters["itens"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LerNFeIni)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_GerarNFeIni(benchmark::State& state) {
  TNFe Origem;
  nfe_bench::XmlNotaDeReferencia(Origem, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GerarNFeIni(Origem));
}
BENCHMARK(BM_GerarNFeIni)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
