// The Ginfes batch on its way out, through the provider's own steps: the RPS written (the
// provider's writer), the batch built, its LoteRps signed (RSA-2048 of the test PKI) and the
// message validated against the Ginfes package's schema, for a batch of one RPS and of 50. A
// request that does not validate stops the benchmark with an error.
//
// Run: build/release/bench/nfse_ginfes_bench --benchmark_repetitions=5 (taskset -c N to pin).
//
// Figures (2026-12-17, Release, the shared 8-core VM under a load average of 21, medians of 5
// repetitions): one RPS 1.9 ms CPU (5.1 ms wall), a batch of 50 29.9 ms CPU (157 ms wall); one
// signature per batch (the RPS are not signed), so the writing and the schema check of the 50
// RPS are most of it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/NFSeBench.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

class TGinfesBench : public TRAVeZAZaProviderGinfes {
 public:
  using TRAVeZAZaProviderGinfes::TRAVeZAZaProviderGinfes;
  // Build, sign and validate as the emission does; the errors of the steps.
  int Preparar(TNFSeEmiteResponse& R) {
    MontarPedidoEmite(R);
    if (R.Erros.Count() == 0) AssinarPedidoEmite(R);
    if (R.Erros.Count() == 0) ValidarEnvioXsd(R, TMetodo::tmRecepcionar);
    return R.Erros.Count();
  }
};

struct Ambiente {
  TRAZeROVaZ comp;
  std::shared_ptr<TGinfesBench> prov;
  explicit Ambiente(int notas) {
    TConfiguracoesNFSe& c = comp.Configuracoes();
    c.WebServices().Params() = {"[1500800]", "Nome=Ananindeua", "UF=PA", "Provedor=Ginfes"};
    c.Geral().Emitente.CNPJ = "11222333000181";
    c.Geral().Emitente.InscMun = "12345";
    c.Geral().SetCodigoMunicipio(1500800);
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
    c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
    c.Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe");
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGinfes, std::nullopt,
                                         CriarProvider<TGinfesBench>);
    comp.SetProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100);
    prov = std::dynamic_pointer_cast<TGinfesBench>(comp.Provider());
    for (int k = 0; k < notas; ++k) {
      TNFSe& n = comp.NotasFiscais().New().NFSe();
      bench_nfse::PreencherNota(n, k, "1500800", "PA", "67000000");
      n.DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    }
  }
};

void Lote(benchmark::State& state, int notas) {
  Ambiente a(notas);
  for (auto _ : state) {
    TNFSeEmiteResponse r;
    r.NumeroLote = "1";
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.MaxRps = 50;
    for (auto& n : a.comp.NotasFiscais()) n.SetXmlRps("");
    if (a.prov->Preparar(r) != 0) {
      state.SkipWithError((r.Erros[0].Codigo + " " + r.Erros[0].Descricao).c_str());
      break;
    }
  }
}

void BM_GinfesUmRps(benchmark::State& state) { Lote(state, 1); }
BENCHMARK(BM_GinfesUmRps)->Unit(benchmark::kMillisecond);

void BM_GinfesLoteDe50(benchmark::State& state) { Lote(state, 50); }
BENCHMARK(BM_GinfesLoteDe50)->Unit(benchmark::kMillisecond);

}  // namespace
