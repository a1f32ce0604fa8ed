// The NF-e reader on a whole authorised-invoice file: a typical 100-item nfeProc (each item with
// GTIN, CEST, ICMS with ST, IPI, PIS and COFINS, plus transport, instalments, payments, signature
// and protocol), written once by the writer and read back into a note in every iteration.
//
// Measured here (release build, one core of a shared machine under a load of about 17): 6 to
// 8 ms per 100-item nfeProc of 280 KB, about 35 million instructions (callgrind). The target is
// under 1 ms: most of what remains is the text reader's group extraction, which copies every
// group it cuts out three times, and the case-folding lookups of the code tables.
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
