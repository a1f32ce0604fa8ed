// The INI form of a note read into the model: the typical 100-item invoice of the NF-e benches
// (each item with GTIN, CEST, ICMS with ST, IPI, PIS and COFINS, plus transport, instalments and
// a payment), written once as INI text and read into a new note in every iteration, as the
// collection reads a note handed over by another program.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/NFeBench.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/component/ZUZaNFeIni.h"
#include "nfe/model/pcnNFeW.h"

namespace {

using nfe_bench::PreencherNFe;

std::string IniDe(int itens) {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  TNFe Origem;
  PreencherNFe(Origem, itens);
  TNFeW W(Origem);
  W.GerarXml();
  return GerarNFeIni(Origem);
}

void BM_LerNFeIni(benchmark::State& state) {
  const std::string ini = IniDe(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_LerNFeIni)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_GerarNFeIni(benchmark::State& state) {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  TNFe Origem;
  PreencherNFe(Origem, static_cast<int>(state.range(0)));
  TNFeW W(Origem);
  W.GerarXml();
  for (auto _ : state) benchmark::DoNotOptimize(GerarNFeIni(Origem));
}
BENCHMARK(BM_GerarNFeIni)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
