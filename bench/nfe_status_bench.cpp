// 100 status calls in a row against the loopback SEFAZ (dfe/core/testsupport), as the
// emission screen's connectivity test and a batch's receipt polling make them: one TZUZaNFe,
// the test PKI's client certificate, request and reply files not saved. Each benchmark makes
// 100 calls and reports the median call (mediana_ms) besides Google Benchmark's mean.
//
//   Componente_*    the whole call: message, envelope, HTTPS with the client certificate, reply
//                   reading. The component resumes the TLS session of its previous call.
//   Transporte_*    the same request bytes through the transport alone (THttpCliente), with and
//                   without session reuse: what the network and TLS cost.
//   NossoLado       the component with the send replaced by a canned reply: our side alone.
//
// Figures (2026-12-16, shared 8-core VM under a load average of 10-12, Release, pinned to one
// core; the loopback server is Python and takes most of each call; two runs):
//   median per call            TLS 1.2                TLS 1.3
//   transport, no reuse        5.9 / 7.2 ms           6.5 / 8.9 ms
//   transport, reuse           5.5 / 6.8 ms (*)       4.0 / 4.4 ms
//   component (reuse on)       5.0 / 7.3 ms (*)       4.2 / 5.3 ms
//   our side alone             0.008 ms median (0.045 ms mean: the first call loads the table)
// (*) Python's server refuses the TLS 1.2 session libcurl offers, so every TLS 1.2 call makes a
// full handshake; with TLS 1.3 the session is resumed and a call costs about a third less.
// Our side (message, envelope, reply reading, logs) is well under 1% of a call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/Vezes.h"
#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/net/THttpCliente.h"

namespace {

teste_sefaz::TSefazTeste& Sefaz() {
  static teste_sefaz::TSefazTeste s;
  return s;
}

void Mediana(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["mediana_ms"] = ms[ms.size() / 2];
}

template <typename F>
void Medir(benchmark::State& state, F&& chamada) {
  std::vector<double> ms;
  ms.reserve(100);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    chamada();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Mediana(state, ms);
}

void Componente(benchmark::State& state, TSSLType tipo) {
  TZUZaNFe nfe;
  Sefaz().Apontar(nfe);
  nfe.Configuracoes().Geral().SetSalvar(false);
  nfe.Configuracoes().WebServices().SetSalvar(false);
  nfe.Configuracoes().WebServices().SetSSLType(tipo);
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  if (!st.Executar()) state.SkipWithError("status sem 107");
  Medir(state, [&] {
    if (!st.Executar()) state.SkipWithError("status sem 107");
  });
}

void Transporte(benchmark::State& state, TSSLType tipo, bool reuso) {
  // The request of a status call, as the component sends it.
  TZUZaNFe nfe;
  Sefaz().Apontar(nfe);
  nfe.Configuracoes().Geral().SetSalvar(false);
  nfe.Configuracoes().WebServices().SetSalvar(false);
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  st.Executar();
  THttpRequisicao r;
  r.Method = "POST";
  r.URL = st.URL();
  r.CAFile = teste_rede::Pki().P("ca.pem");
  r.Certificado = TCertificadoCliente::DePKCS12(teste_rede::Pki().PfxBytes("cliente"),
                                                teste_rede::Pki().SenhaPfx);
  r.Headers = {"Content-Type: application/soap+xml; charset=utf-8",
               "SOAPAction: \"" + st.SoapAction() + "\""};
  r.Body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + st.EnvelopeSoap();
  r.TimeOut = 10000;
  r.SSLType = tipo;
  THttpCliente c;
  c.SetReutilizarSessaoTLS(reuso);
  c.Executar(r);
  Medir(state, [&] {
    if (c.Executar(r).Status != 200) state.SkipWithError("sem 200");
  });
}

void BM_Status_Componente_TLS12(benchmark::State& s) { Componente(s, TSSLType::LT_TLSv1_2); }
void BM_Status_Componente_TLS13(benchmark::State& s) { Componente(s, TSSLType::LT_TLSv1_3); }
void BM_Status_Transporte_TLS12_SemReuso(benchmark::State& s) {
  Transporte(s, TSSLType::LT_TLSv1_2, false);
}
void BM_Status_Transporte_TLS12_ComReuso(benchmark::State& s) {
  Transporte(s, TSSLType::LT_TLSv1_2, true);
}
void BM_Status_Transporte_TLS13_SemReuso(benchmark::State& s) {
  Transporte(s, TSSLType::LT_TLSv1_3, false);
}
void BM_Status_Transporte_TLS13_ComReuso(benchmark::State& s) {
  Transporte(s, TSSLType::LT_TLSv1_3, true);
}

void BM_Status_NossoLado(benchmark::State& state) {
  TZUZaNFe nfe;
  Sefaz().Apontar(nfe);
  nfe.Configuracoes().Geral().SetSalvar(false);
  nfe.Configuracoes().WebServices().SetSalvar(false);
  const std::string resposta =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
      "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
      "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
      teste_sefaz::RetConsStatServ(107, "Servico em Operacao") +
      "</nfeResultMsg></soap:Body></soap:Envelope>";
  nfe.OnTransmit = [&](const std::string&, const std::string&, const std::string&,
                       const std::string&, std::string& Resposta, int& Http, int& Interno) {
    Resposta = resposta;
    Http = 200;
    Interno = 0;
  };
  TNFeStatusServico& st = nfe.WebServices().StatusServico();
  Medir(state, [&] {
    if (!st.Executar()) state.SkipWithError("status sem 107");
  });
}

}  // namespace

BENCHMARK(BM_Status_Componente_TLS12)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Status_Componente_TLS13)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Status_Transporte_TLS12_SemReuso)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Status_Transporte_TLS12_ComReuso)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Status_Transporte_TLS13_SemReuso)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Status_Transporte_TLS13_ComReuso)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Status_NossoLado)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
