// The NF-e writer on whole documents: a typical 100-item invoice and one at the layout's limit of
// 990 items, each item with GTIN, CEST, ICMS with ST, IPI, PIS and COFINS, plus transport,
// instalments and payments; one GerarXml per iteration, key and signature group included.
//
// Target: the 100-item invoice under 0.5 ms on one core. Release build, one pinned core of the
// shared machine, both builds measured side by side: 0.30-0.31 ms (990 items: 3.1-3.9 ms), from
// 0.69-0.72 ms (7.5-8.2 ms); under heavy load 0.34-0.37 ms, more when the core's sibling is
// busy. Callgrind over GerarXml: 4.1 M instructions, from 9.1 M. Of what remains, a little over
// half is the generator's per-field work (format, size checks, one append of the composed
// element to the output text), a quarter the groups and their alert chain, and a fifth the
// writer's own code.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/NFeBench.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"

namespace {

using nfe_bench::PreencherNotaDeReferencia;

void BM_GerarXmlNFe(benchmark::State& state) {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  TNFe NFe;
  PreencherNotaDeReferencia(NFe, static_cast<int>(state.range(0)));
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
