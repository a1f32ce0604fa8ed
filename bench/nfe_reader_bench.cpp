// The NF-e reader on a whole authorised-invoice file: a typical 100-item nfeProc (each item with
// GTIN, CEST, ICMS with ST, IPI, PIS and COFINS, plus transport, instalments, payments, signature
// and protocol), written once by the writer and read back into a note in every iteration.
//
// Measured here (release build, one core of a shared, loaded machine): 0.37 to 0.72 ms per read
// of the 98 KB nfeProc, about 5.7 million instructions (callgrind), against 4.4 to 6.7 ms and
// 22.9 million before the reader found its groups and fields in an element index. The target,
// under 1 ms, is met. What remains: building the index (a third), finding and converting the
// fields (most of the rest, about a tenth of it the code-table conversions) and resetting the
// reused items.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/NFeBench.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeR.h"
#include "nfe/model/pcnNFeW.h"

namespace {

using nfe_bench::PreencherNFe;

void BM_LerXmlNFeProc(benchmark::State& state) {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  TNFe Origem;
  PreencherNFe(Origem, static_cast<int>(state.range(0)));
  Origem.procNFe.nProt = "135240000000001";
  Origem.procNFe.cStat = 100;
  Origem.procNFe.xMotivo = "Autorizado o uso da NF-e";
  TNFeW W(Origem);
  W.GerarXml();
  Origem.procNFe.chNFe = W.ChaveNFe();
  W.GerarXml();
  const std::string xml = W.Gerador.ArquivoFormatoXML;

  TNFe NFe;
  TNFeR R(NFe);
  for (auto _ : state) {
    R.Leitor.Arquivo = xml;
    R.LerXml();
    benchmark::DoNotOptimize(NFe.Det.Count());
  }
  if (NFe.Det.Count() != state.range(0) || NFe.procNFe.nProt.empty())
    state.SkipWithError("nota lida incompleta");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
  state.counters["itens"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LerXmlNFeProc)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
