// The NF-e writer on whole documents: a typical 100-item invoice and one at the layout's limit of
// 990 items, each item with GTIN, CEST, ICMS with ST, IPI, PIS and COFINS, plus transport,
// instalments and payments; one GerarXml per iteration, key and signature group included.
//
// Target: the 100-item invoice under 0.5 ms on one core. Release build, one pinned core of a
// shared machine under load: 0.32-0.35 ms (990 items: 3.5-5 ms), 4.4 M instructions per
// GerarXml under callgrind; it was 0.76 ms CPU (0.96 ms wall) and 9.1 M instructions. Of what
// remains, about half is the generator's per-field work (format, size checks, one append of the
// composed element to the output text), a fifth the groups and their alert chain, 7% the accent
// removal of the texts that have accents, and the rest the writer's own code.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/NFeBench.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"

namespace {

using nfe_bench::PreencherNFe;

void BM_GerarXmlNFe(benchmark::State& state) {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  TNFe NFe;
  PreencherNFe(NFe, static_cast<int>(state.range(0)));
  TNFeW W(NFe);
  std::size_t bytes = 0;
  for (auto _ : state) {
    W.GerarXml();
    bytes = W.Gerador.ArquivoFormatoXML.size();
    benchmark::DoNotOptimize(W.Gerador.ArquivoFormatoXML.data());
  }
  if (!W.Gerador.ListaDeAlertas.empty()) state.SkipWithError(W.Gerador.ListaDeAlertas[0].c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["itens"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_GerarXmlNFe)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace
