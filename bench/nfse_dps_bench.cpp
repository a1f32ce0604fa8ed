// The national DPS on its way out, through the national provider's own steps: the note (read
// from the writer's fixture of layout 1.01) written as a DPS, its infDPS signed (RSA-2048 of the
// test PKI, SHA-1) and validated against DPS_v1.01.xsd (not yet packed as the service takes it:
// gzip and Base64 in JSON). A request that does not validate stops the benchmark with an error.
//
// Its floor is one bare RSA-2048 signature with the same key (by a signer of its own:
// bench/AssinaturaNua.h), made after each emission with the timer paused: the counter "x_RSA" is
// the emission's CPU time over the signature's, as the CT-e's (bench/cte_emissao_bench.cpp).
//
// Run: build/release/bench/nfse_dps_bench (taskset -c N to pin). Figures: bench/README.md.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AssinaturaNua.h"
#include "bench/Piso.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

class TDpsBench : public TRAVeZAZaProviderPadraoNacional {
 public:
  using TRAVeZAZaProviderPadraoNacional::TRAVeZAZaProviderPadraoNacional;
  // Build, sign and validate as the emission does; the errors of the steps.
  int Preparar(TNFSeEmiteResponse& R) {
    MontarPedidoEmite(R);
    if (R.Erros.Count() == 0) AssinarPedidoEmite(R);
    // the schema's check alone: the packing for the service (gzip, Base64, JSON) comes after
    if (R.Erros.Count() == 0) TRAVeZAZaProviderProprio::ValidarEnvioXsd(R, TMetodo::tmGerar);
    return R.Erros.Count();
  }
};

struct Ambiente {
  TRAZeROVaZ comp;
  std::shared_ptr<TDpsBench> prov;
  std::string erro;
  Ambiente() {
    TConfiguracoesNFSe& c = comp.Configuracoes();
    c.WebServices().Params() = {"[3550308]", "Nome=São Paulo", "UF=SP", "Provedor=PadraoNacional",
                                "Versao=1.01"};
    c.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    TTimeZoneConf& fuso = c.WebServices().TimeZoneConf();
    fuso.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    fuso.SetTimeZoneStr("-03:00");
    c.Geral().Emitente.CNPJ = "11222333000181";
    c.Geral().Emitente.InscMun = "12345";
    c.Geral().SetCodigoMunicipio(3550308);
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
    c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
    c.Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe");
    c.Arquivos().SetSalvar(false);
    RegistrarProvedorPadraoNacional();
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPadraoNacional, std::nullopt,
                                         CriarProvider<TDpsBench>);
    comp.SetProvedor(TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve101);
    prov = std::dynamic_pointer_cast<TDpsBench>(comp.Provider());
    if (!prov || !comp.NotasFiscais().LoadFromFile(std::string(TESSALY_SOURCE_DIR) +
                                                   "/nfse/providers/padraonacional/testdata/"
                                                   "dps_v1.01_ibscbs.xml"))
      erro = "DPS não lida";
  }
};

Ambiente& Amb() {
  static Ambiente a;
  return a;
}

// One bare signature: what the signer's RSA costs, without the XML around it.
void Assinatura() {
  static bench::TAssinaturasNuas piso(teste_rede::Pki().PfxBytes("cliente"),
                                      teste_rede::Pki().SenhaPfx);
  piso();
}

void BM_ConstruirAssinarValidarDPS(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  bench::TRazao razao(state, "x_RSA");
  std::string falha;
  for (auto _ : state) {
    razao.Iteracao(
        [&] {
          TNFSeEmiteResponse r;
          r.ModoEnvio = TmodoEnvio::meUnitario;
          r.MaxRps = 1;
          for (auto& n : a.comp.NotasFiscais()) n.SetXmlRps("");
          if (a.prov->Preparar(r) != 0) falha = r.Erros[0].Codigo + " " + r.Erros[0].Descricao;
        },
        Assinatura);
    if (!falha.empty()) return state.SkipWithError(falha.c_str());
  }
}
BENCHMARK(BM_ConstruirAssinarValidarDPS)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
