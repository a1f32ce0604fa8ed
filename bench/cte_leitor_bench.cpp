// The CT-e reader over a batch of 100 authorised CT-e (cteProc of layout 4.00 as the writer and
// the authority write them: no blanks between tags, a road modal, two NF-e with their units,
// previous documents, billing, the signature and the protocol), as the received-documents
// screens load a download. The time per document is the counter "s_por_documento"; the median
// of the repetitions is the figure to report. Its floor is libxml2's own parse of the same texts
// into trees, run after each batch with the timer paused (and on its own in BM_LibXml2Lote): the
// counter "x_libxml2" is the reader's CPU time over that parse's.
//
// Run: build/release/bench/cte_leitor_bench (taskset -c N to pin one core). The figures before
// and after the reader moved onto the light reading are in bench/README.md.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Piso.h"
#include "cte/model/pcteCTeR.h"
#include "platform/ZUZaUtil.h"

namespace {

constexpr int kDocumentos = 100;
constexpr char kChave[] = "35240111222333000181570010000010011102030406";

const std::vector<std::string>& Lote() {
  static const std::vector<std::string> lote = [] {
    std::ifstream f(
        std::string(TESSALY_SOURCE_DIR) + "/cte/model/testdata/leitor_cteProc_v4.00.xml",
        std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string compacto = std::regex_replace(s.str(), std::regex(">\\s+<"), "><");
    std::vector<std::string> r;
    for (int n = 0; n < kDocumentos; ++n) {
      // each document its own number and key
      std::string chave = kChave;
      const std::string numero = std::to_string(100000000 + 1001 + n).substr(1);
      chave.replace(25, 9, numero);
      std::string xml = SubstituirTexto(compacto, kChave, chave);
      r.push_back(
          SubstituirTexto(xml, "<nCT>1001</nCT>", "<nCT>" + std::to_string(1001 + n) + "</nCT>"));
    }
    return r;
  }();
  return lote;
}

// libxml2's parse of the batch into trees, each freed.
void AnalisarLote() {
  for (const std::string& xml : Lote()) {
    xmlDocPtr d = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    benchmark::DoNotOptimize(d);
    xmlFreeDoc(d);
  }
}

void ContarDocumentos(benchmark::State& state) {
  state.counters["s_por_documento"] = benchmark::Counter(
      kDocumentos, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kDocumentos);
}

void BM_LerLoteDeCTe(benchmark::State& state) {
  const std::vector<std::string>& lote = Lote();
  bench::TRazao razao(state, "x_libxml2");
  for (auto _ : state) {
    razao.Iteracao(
        [&] {
          for (const std::string& xml : lote) {
            cte::TCTe documento;
            cte::TCTeR leitor(documento);
            leitor.Leitor.Arquivo = xml;
            leitor.LerXml();
            benchmark::DoNotOptimize(documento.ide.nCT);
          }
        },
        AnalisarLote);
  }
  ContarDocumentos(state);
}
BENCHMARK(BM_LerLoteDeCTe)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The floor: libxml2 parsing the same batch (no reading of values).
void BM_LibXml2Lote(benchmark::State& state) {
  Lote();
  for (auto _ : state) AnalisarLote();
  ContarDocumentos(state);
}
BENCHMARK(BM_LibXml2Lote)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
