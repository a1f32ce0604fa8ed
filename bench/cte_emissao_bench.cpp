// The emission of a road CT-e of layout 4.00 (the writer's fixture: issuer, sender, addressee,
// ICMS 00, cargo, an RNTRC and a collection order) carrying 1 and 100 NF-e, as a whole:
//   BM_ConstruirAssinarValidarCTe  write the XML (key and hashCSRT included), sign it (RSA-2048,
//                                  SHA-1) and validate the signed text against cte_v4.00.xsd and
//                                  its modal part against cteModalRodoviario_v4.00.xsd
// with the NF-e's BM_ConstruirAssinarValidar (bench/nfe_emissao_bench.cpp) as its measure: run
// both on the same core, side by side. A document that does not validate stops with an error.
//
// Run: build/release/bench/cte_emissao_bench (taskset -c N to pin one core).
//
// Its floor is one bare RSA-2048 signature (SHA-1) with the same key (by a signer of its own:
// bench/AssinaturaNua.h), made after each emission with the timer paused (and on its own in
// BM_RSA2048Sha1): the counter "x_RSA" is the emission's CPU time over the signatures'.
//
// Figures: bench/README.md (before and after the CT-e layouts got the quick schema test).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/AssinaturaNua.h"
#include "bench/CertificadoBench.h"
#include "bench/Piso.h"
#include "cte/model/pcteCTeR.h"
#include "cte/model/pcteCTeW.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"

namespace {

const std::string kFonte = TESSALY_SOURCE_DIR;
const char kNS[] = " xmlns=\"http://www.portalfiscal.inf.br/cte\"";

std::string Ler(const std::string& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The rodo element of a CT-e on its own, in the CT-e namespace, as the modal schema takes it.
std::string Modal(const std::string& xml) {
  const std::size_t ini = xml.find("<rodo>"), fim = xml.find("</rodo>");
  if (ini == std::string::npos || fim == std::string::npos) return {};
  return "<rodo" + std::string(kNS) + xml.substr(ini + 5, fim + 7 - ini - 5);
}

struct Ambiente {
  static bool AjustarHeap() {
    // the emission process keeps its heap between documents, as the NF-e bench's does
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    return true;
  }
  bool ajuste = AjustarHeap();
  TDFeSSL ssl;
  std::string esquema = kFonte + "/Schemas/CTe/cte_v4.00.xsd";
  std::string esquemaModal = kFonte + "/Schemas/CTe/cteModalRodoviario_v4.00.xsd";
  cte::TCTe documento[2];  // 1 and 100 NF-e
  std::string bytes[2];
  std::string erro;

  Ambiente() {
    InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(bench::PfxDeTeste("bench"));
    ssl.SetSenha("bench");
    ssl.CarregarCertificado();
    try {
      const std::string fixture = Ler(kFonte + "/cte/model/testdata/escritor/cte57_rodo_v4.00.xml");
      for (int k = 0; k < 2; ++k) {
        cte::TCTeR r(documento[k]);
        r.Leitor.Arquivo = fixture;
        r.LerXml();
        // the other 99 NF-e of the same issuer, numbers 2 to 100, each key with its digit
        for (int n = 2; k == 1 && n <= 100; ++n) {
          std::string chave =
              "3524011144477700016155001" + std::to_string(1000000000 + n).substr(1) + "112345678";
          int digito = 0;
          CalcularDigitoChaveAcesso(digito, chave);
          chave += std::to_string(digito);
          documento[k].infCTeNorm.infDoc.infNFe.New().chave = chave;
        }
        bytes[k] = std::to_string(Emitir(k, true).size()) + " bytes";
      }
    } catch (const std::exception& e) {
      erro = e.what();
    }
  }

  // Writes, signs and validates the document; raises when any step fails.
  std::string Emitir(int k, bool conferir) {
    cte::TCTeW W(documento[k]);
    W.IdCSRT = 1;
    W.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    if (!W.GerarXml() && conferir) throw std::runtime_error(W.Gerador.ListaDeAlertas[0]);
    std::string assinado = ssl.Assinar(W.Gerador.ArquivoFormatoXML, "CTe", "infCte");
    std::string msg;
    if (!ssl.Validar(Modal(assinado), esquemaModal, msg) || !ssl.Validar(assinado, esquema, msg))
      throw std::runtime_error("inválido: " + msg);
    return assinado;
  }
};

Ambiente& Amb() {
  static Ambiente a;
  return a;
}

// One bare signature: what the signer's RSA costs, without the XML around it.
void Assinatura() {
  static bench::TAssinaturasNuas piso(Amb().ssl.DadosPFX(), Amb().ssl.Senha());
  piso();
}

void BM_ConstruirAssinarValidarCTe(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  const int k = state.range(0) == 1 ? 0 : 1;
  bench::TRazao razao(state, "x_RSA");
  try {
    for (auto _ : state)
      razao.Iteracao([&] { benchmark::DoNotOptimize(a.Emitir(k, false)); }, Assinatura);
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  state.counters["documentos"] = static_cast<double>(state.range(0));
  state.SetLabel(a.bytes[k]);
}
BENCHMARK(BM_ConstruirAssinarValidarCTe)
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RSA2048Sha1(benchmark::State& state) {
  if (!Amb().erro.empty()) return state.SkipWithError(Amb().erro.c_str());
  for (auto _ : state) Assinatura();
}
BENCHMARK(BM_RSA2048Sha1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
