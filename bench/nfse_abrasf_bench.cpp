// The ABRASF 2.04 RPS on its way out: the writer through the provider (the note's GerarXML),
// the enveloped signature of InfDeclaracaoPrestacaoServico (RSA-2048 of the test PKI) and the
// validation against the ABRASF 2.04 schema, for one RPS (in GerarNfseEnvio) and for a batch of
// 50 (each RPS signed, the EnviarLoteRpsSincronoEnvio validated once). A text that does not
// validate stops the benchmark with an error.
//
// Also the municipality lookup over the built-in services table (5,571 municipalities): a new
// component's first lookup (the table read from the resource, then the city and its provider's
// section) and a later one on the same component, each creating the provider with its addresses.
//
// Run: build/release/bench/nfse_abrasf_bench --benchmark_repetitions=5 (taskset -c N to pin).
//
// The floor of the RPS is its bare RSA-2048 signatures (SHA-1, the same key by a signer of its
// own: bench/AssinaturaNua.h), one or 50, made
// after each iteration with the timer paused: the counter "x_RSA" is the work's CPU time over
// theirs. Figures of one run: bench/README.md.
//
// Figures (2026-12-16, Release, the shared 8-core VM under a load average of 24, medians of 5
// repetitions): one RPS 0.67 ms CPU (1.5 ms wall), a batch of 50 26.6 ms CPU (45 ms wall), of
// which the 50 RSA-2048 signatures are most. Lookup (2026-12-17, same VM, load average 21): the
// first 5.4 ms CPU (6.0 ms wall), a later one 1.0 ms CPU (1.1 ms wall).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AssinaturaNua.h"
#include "bench/NFSeBench.h"
#include "bench/Piso.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

const std::string kNs = kNameSpaceABRASFv2;

class TProviderBench : public TRAVeZAZaProviderABRASFv2 {
 public:
  using TRAVeZAZaProviderABRASFv2::TRAVeZAZaProviderABRASFv2;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    auto w = std::make_unique<TNFSeW_ABRASFv2>(shared_from_this(), aNFSe);
    w->NrOcorrCodigoNBS = 0;
    w->NrOcorrDiscriminacao_1 = w->NrOcorrCodigoMunic_1 = -1;
    w->NrOcorrDiscriminacao_2 = w->NrOcorrCodigoMunic_2 = 1;
    w->TagTomador = "TomadorServico";
    return w;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeR_ABRASFv2>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo) override {
    return nullptr;
  }
};

struct Ambiente {
  TRAZeROVaZ comp;
  TDFeSSL ssl;
  std::string schema =
      std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/abrasf_v2.04/nfse_v2_04.xsd";
  Ambiente() {
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         CriarProvider<TProviderBench>);
    comp.Configuracoes().WebServices().Params() = {"[4205407]", "Nome=Florianópolis", "UF=SC",
                                                   "Provedor=Betha"};
    comp.Configuracoes().Geral().SetCodigoMunicipio(4205407);
    comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve204);
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
    ssl.SetSenha(teste_rede::Pki().SenhaPfx);
    ssl.CarregarCertificado();
    for (int k = 0; k < 50; ++k) bench_nfse::PreencherNota(comp.NotasFiscais().New().NFSe(), k);
  }
  // Write, sign and strip the declaration of note k.
  std::string Rps(int k) {
    std::string xml = ssl.Assinar(comp.NotasFiscais()[k].GerarXML(), "Rps",
                                  "InfDeclaracaoPrestacaoServico", "", "", "", "Id");
    return abrasf::SemDeclaracao(xml);
  }
};

Ambiente& Amb() {
  static Ambiente a;
  return a;
}

// `n` bare signatures: what the signer's RSA costs, without the XML around it.
void Assinaturas(int n) {
  static bench::TAssinaturasNuas piso(Amb().ssl.DadosPFX(), Amb().ssl.Senha());
  piso(n);
}

void BM_UmRps(benchmark::State& state) {
  Ambiente& a = Amb();
  std::string msg;
  bench::TRazao razao(state, "x_RSA");
  for (auto _ : state) {
    bool ok = true;
    razao.Iteracao(
        [&] {
          std::string envio =
              "<GerarNfseEnvio xmlns=\"" + kNs + "\">" + a.Rps(0) + "</GerarNfseEnvio>";
          ok = a.ssl.Validar(envio, a.schema, msg);
        },
        [] { Assinaturas(1); });
    if (!ok) {
      state.SkipWithError(msg.c_str());
      break;
    }
  }
}
BENCHMARK(BM_UmRps)->Unit(benchmark::kMillisecond);

void BM_LoteDe50(benchmark::State& state) {
  Ambiente& a = Amb();
  std::string msg;
  bench::TRazao razao(state, "x_RSA");
  for (auto _ : state) {
    bool ok = true;
    razao.Iteracao(
        [&] {
          std::string lista;
          for (int k = 0; k < 50; ++k) lista += a.Rps(k);
          std::string envio = "<EnviarLoteRpsSincronoEnvio xmlns=\"" + kNs +
                              "\"><LoteRps Id=\"Lote_1\" versao=\"2.04\"><NumeroLote>1</NumeroLote>"
                              "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                              "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
                              "<QuantidadeRps>50</QuantidadeRps><ListaRps>" +
                              lista + "</ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>";
          ok = a.ssl.Validar(envio, a.schema, msg);
        },
        [] { Assinaturas(50); });
    if (!ok) {
      state.SkipWithError(msg.c_str());
      break;
    }
  }
}
BENCHMARK(BM_LoteDe50)->Unit(benchmark::kMillisecond);

// Divinópolis (MG) names Betha, whose addresses are those of the provider's section.
constexpr int kDivinopolis = 3122306;

void BM_PrimeiraBuscaDoMunicipio(benchmark::State& state) {
  Amb();  // the provider registered
  for (auto _ : state) {
    TRAZeROVaZ comp;
    comp.Configuracoes().Arquivos().SetIniServicos("/nao/existe.ini");
    comp.Configuracoes().Geral().SetCodigoMunicipio(kDivinopolis);
    if (!comp.Provider() || comp.Provider()->ConfigWebServices().Producao.Recepcionar.empty()) {
      state.SkipWithError("Divinópolis sem provedor na tabela embutida");
      break;
    }
  }
}
BENCHMARK(BM_PrimeiraBuscaDoMunicipio)->Unit(benchmark::kMillisecond);

void BM_OutraBuscaDoMunicipio(benchmark::State& state) {
  Amb();
  TRAZeROVaZ comp;
  comp.Configuracoes().Arquivos().SetIniServicos("/nao/existe.ini");
  comp.Configuracoes().Geral().SetCodigoMunicipio(kDivinopolis);
  for (auto _ : state) comp.Configuracoes().Geral().SetCodigoMunicipio(kDivinopolis);
}
BENCHMARK(BM_OutraBuscaDoMunicipio)->Unit(benchmark::kMillisecond);

}  // namespace
