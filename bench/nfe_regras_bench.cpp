// The local business rules over the benchmark invoice (bench/NFeBench.h, the document other
// NF-e libraries measured) at 1, 100 and 990 items, once as it is and once with two broken
// rules in every item (a short NCM, a GTIN for sale with none for tax), where the texts are
// built. As it is, the invoice breaks one rule, as SEFAZ would find too: its issuer's state
// registration 111111111119 fails São Paulo's check digit (209). The other libraries check no
// local rules, so these figures have no peer; they are of the same document as theirs.
//
// Figures (2026-12-16, Release, the shared 8-core VM under a load average of 20-28; 1 / 100 /
// 990 items): CPU 2.1-3.6 us / 22-30 us / 260-390 us (target for 100 items: 0.2 ms, met); in
// instructions (callgrind) 26.6 k / 241 k / 2.17 M a check. With two rejections in each of the
// 100 items: 42-72 us.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/NFeBench.h"
#include "nfe/component/ZUZaNFeRegrasNegocios.h"

namespace {

TParametrosRegrasNFe Parametros(const TNFe& n) {
  TParametrosRegrasNFe p;
  p.UFCodigo = 35;
  p.Ambiente = TpcnTipoAmbiente::taHomologacao;
  p.DataHoraAtual = n.Ide.dEmi.AddMinutes(30);
  return p;
}

void Medir(benchmark::State& state, TNFe& n, std::size_t esperadas) {
  const TParametrosRegrasNFe p = Parametros(n);
  std::string erros;
  const std::size_t achadas = ListarRegrasNFe(n, p).size();
  if (achadas != esperadas) {
    ValidarRegrasNFe(n, p, erros);
    state.SkipWithError(("regras inesperadas: " + erros).c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ValidarRegrasNFe(n, p, erros));
    benchmark::DoNotOptimize(erros.data());
  }
  state.counters["itens"] = static_cast<double>(n.Det.Count());
  state.counters["rejeicoes"] = static_cast<double>(achadas);
}

// The invoice's own rejection: 209, its issuer's state registration.
constexpr std::size_t kRejeicoesDaReferencia = 1;

void BM_RegrasNotaDeReferencia(benchmark::State& state) {
  TNFe n;
  nfe_bench::XmlNotaDeReferencia(n, static_cast<int>(state.range(0)));
  Medir(state, n, kRejeicoesDaReferencia);
}
BENCHMARK(BM_RegrasNotaDeReferencia)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMicrosecond);

void BM_RegrasComRejeicoesPorItem(benchmark::State& state) {
  TNFe n;
  nfe_bench::XmlNotaDeReferencia(n, static_cast<int>(state.range(0)));
  for (TDetCollectionItem& d : n.Det) {
    d.Prod.NCM = "6109";
    d.Prod.cEAN = "7891000315507";
  }
  Medir(state, n, kRejeicoesDaReferencia + 2 * static_cast<std::size_t>(n.Det.Count()));
}
BENCHMARK(BM_RegrasComRejeicoesPorItem)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
