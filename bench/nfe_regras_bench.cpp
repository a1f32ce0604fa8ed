// The local business rules over a typical 100-item invoice (GTIN, ICMS with ST, IPI, PIS and
// COFINS per item, three instalments, one payment), once on a note that passes every rule and
// once on the same note with two broken rules in every item, where the texts are built.
//
// Target: the passing 100-item invoice under 0.2 ms on one core. Release build, one pinned core
// of the shared machine: 0.055 ms (990 items: 0.58 ms; 100 items with 200 rejections: 0.060 ms),
// from 0.12 ms while rule 528 divided per item. What remains is mostly the GTIN checks and the
// sums of the totals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/NFeBench.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/component/ZUZaNFeRegrasNegocios.h"
#include "platform/ZUZaUtil.h"

namespace {

void AtualizarChave(TNFe& n) {
  const TIde& I = n.Ide;
  const std::string doc = PreencherEsquerda(SomenteNumeros(n.Emit.CNPJCPF), 14, '0');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%s%02d%03d%09d%s%08d", I.cUF, I.dEmi.Year() % 100,
                I.dEmi.Month(), doc.c_str(), I.modelo, I.serie, I.nNF,
                TipoEmissaoParaCodigo(I.tpEmis).c_str(), I.cNF);
  int digito = 0;
  CalcularDigitoChaveAcesso(digito, buf);
  n.infNFe.ID = std::string("NFe") + buf + std::to_string(digito);
}

// The bench note made to pass: an interstate sale with totals that are the items' sums.
void PreencherNotaValida(TNFe& n, int itens) {
  nfe_bench::PreencherNFe(n, itens);
  n.Ide.cNF = 12345670;  // the bench note's code is one of the forbidden ones
  n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
  n.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  n.Ide.indFinal = TpcnConsumidorFinal::cfNao;
  n.Ide.indPres = TpcnPresencaComprador::pcPresencial;
  n.Emit.IE = "110042490114";
  n.Dest.indIEDest = TpcnindIEDest::inIsento;
  TICMSTot& t = n.Total.ICMSTot;
  for (const TDetCollectionItem& d : n.Det) {
    t.vBC += d.Imposto.ICMS.vBC;
    t.vICMS += d.Imposto.ICMS.vICMS;
    t.vBCST += d.Imposto.ICMS.vBCST;
    t.vST += d.Imposto.ICMS.vICMSST;
    t.vProd += d.Prod.vProd;
    t.vIPI += d.Imposto.IPI.vIPI;
    t.vPIS += d.Imposto.PIS.vPIS;
    t.vCOFINS += d.Imposto.COFINS.vCOFINS;
  }
  t.vNF = t.vProd + t.vST + t.vIPI;
  n.Cobr.Fat.vOrig = t.vNF;
  n.Cobr.Fat.vLiq = t.vNF;
  const TDecimal parcela = t.vNF.Div(3, 2);
  for (TDupCollectionItem& u : n.Cobr.Dup) u.vDup = parcela;
  n.Cobr.Dup[2].vDup = t.vNF - parcela - parcela;
  n.pag[0].vPag = t.vNF;
  AtualizarChave(n);
}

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

void BM_RegrasNFeValida(benchmark::State& state) {
  TNFe n;
  PreencherNotaValida(n, static_cast<int>(state.range(0)));
  Medir(state, n, 0);
}
BENCHMARK(BM_RegrasNFeValida)->Arg(100)->Arg(990)->Unit(benchmark::kMicrosecond);

void BM_RegrasNFeComRejeicoes(benchmark::State& state) {
  TNFe n;
  PreencherNotaValida(n, static_cast<int>(state.range(0)));
  for (TDetCollectionItem& d : n.Det) {
    d.Prod.NCM = "6109";
    d.Prod.cEANTrib = "SEM GTIN";
  }
  Medir(state, n, 2 * static_cast<std::size_t>(n.Det.Count()));
}
BENCHMARK(BM_RegrasNFeComRejeicoes)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
