// The Ginfes batch on its way out, through the provider's own steps: the RPS written (the
// provider's writer), the batch built, its LoteRps signed (RSA-2048 of the test PKI) and the
// message validated against the Ginfes package's schema, for a batch of one RPS and of 50. A
// request that does not validate stops the benchmark with an error.
//
//   BM_GinfesUmRps, BM_GinfesLoteDe50  build, sign and validate: the path from building the
//                                      request to sending it
//   BM_GinfesEnvioDe50                 the emission's whole service (its send answered at once
//                                      in the process) with the per-RPS files on, as the
//                                      emission runs by default; its floor, run after each
//                                      iteration, is the same service without the files:
//                                      "x_sem_arquivos" is this thread's CPU time over the
//                                      floor's, "x_sem_arquivos_parede" the wall time's (the
//                                      files are written by a thread of their own while the
//                                      request goes, and waited for as the service ends;
//                                      those of the last iteration are removed first, the
//                                      timer paused: an emission writes new RPS numbers)
//
// Run: build/release/bench/nfse_ginfes_bench --benchmark_repetitions=5 (taskset -c N to pin).
// Figures of one run: bench/README.md.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/NFSeBench.h"
#include "bench/Piso.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

// The service answering the batch at once, with its protocol.
class TEnvioImediato : public TRAZeROVaZWebservice {
 public:
  using TRAZeROVaZWebservice::TRAZeROVaZWebservice;
  std::string Recepcionar(const std::string&, const std::string&) override {
    return "<ns3:EnviarLoteRpsResposta "
           "xmlns:ns3=\"http://www.ginfes.com.br/servico_enviar_lote_rps_resposta_v03.xsd\">"
           "<ns3:NumeroLote>1</ns3:NumeroLote><ns3:DataRecebimento>2026-12-01T09:30:00"
           "</ns3:DataRecebimento><ns3:Protocolo>123456</ns3:Protocolo>"
           "</ns3:EnviarLoteRpsResposta>";
  }
};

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

 protected:
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    return std::make_unique<TEnvioImediato>(&RAVeZAZa(), AMetodo, "http://127.0.0.1:9/");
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
  void Limpar() {
    for (auto& n : comp.NotasFiscais()) n.SetXmlRps("");
  }
  // The emission's service of the batch, as the component's Emitir starts it; its errors.
  int Enviar() {
    Limpar();
    TNFSeEmiteResponse& r = prov->EmiteResponse();
    r.Clear();
    r.NumeroLote = "1";
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    prov->Emite();
    return r.Erros.Count();
  }
};

void Lote(benchmark::State& state, int notas) {
  Ambiente a(notas);
  // the path from building to sending writes no file
  a.comp.Configuracoes().Arquivos().SetSalvar(false);
  for (auto _ : state) {
    TNFSeEmiteResponse r;
    r.NumeroLote = "1";
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.MaxRps = 50;
    a.Limpar();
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

void BM_GinfesEnvioDe50(benchmark::State& state) {
  Ambiente a(50);
  TArquivosConfNFSe& arquivos = a.comp.Configuracoes().Arquivos();
  bench::TRazao razao(state, "x_sem_arquivos");
  double parede = 0, paredePiso = 0;
  using Relogio = std::chrono::steady_clock;
  std::string falha;
  for (auto _ : state) {
    // every emission writes files of new RPS numbers: those of the last iteration go first
    state.PauseTiming();
    for (const auto& n : a.comp.NotasFiscais())
      if (!n.NomeArqRps.empty()) std::filesystem::remove(n.NomeArqRps);
    state.ResumeTiming();
    razao.Iteracao(
        [&] {
          const auto t0 = Relogio::now();
          arquivos.SetSalvar(true);
          const int erros = a.Enviar();
          parede += std::chrono::duration<double>(Relogio::now() - t0).count();
          const TNFSeEmiteResponse& r = a.prov->EmiteResponse();
          if (erros != 0 || r.Alertas.Count() != 0) {
            const auto& e = erros != 0 ? r.Erros[0] : r.Alertas[0];
            falha = e.Codigo + " " + e.Descricao;
          }
        },
        [&] {
          const auto t0 = Relogio::now();
          arquivos.SetSalvar(false);
          a.Enviar();
          paredePiso += std::chrono::duration<double>(Relogio::now() - t0).count();
        });
    if (!falha.empty()) {
      state.SkipWithError(falha.c_str());
      break;
    }
  }
  if (paredePiso > 0) state.counters["x_sem_arquivos_parede"] = parede / paredePiso;
}
BENCHMARK(BM_GinfesEnvioDe50)->Unit(benchmark::kMillisecond);

}  // namespace
