// 100 one-item notes authorised one after another in synchronous mode, as the emission screen
// sends them: load the note, sign, validate against the schema, send to the loopback SEFAZ
// (dfe/core/testsupport), merge the protocol (key and digest checked), build and save the
// nfeProc, and settle the note by its outcome (the road's status table). Each benchmark makes 100
// emissions and reports the median one (mediana_ms).
//
//   Loopback    the whole emission against the loopback SEFAZ over HTTPS.
//   NossoLado   the same with the send replaced by the canned reply: our side alone.
//
// The note is the benchmark invoice (1 item, bench/NFeBench.h), built through the model and the
// writer once; its signed digest is checked before timing. The notes share its key (the
// server's answer is fixed), which changes nothing of the work done per note.
//
// Figures on the benchmark invoice (2026-12-16, Release, shared 8-core VM under a load average
// of 21): whole emission median 16.2 ms per note (CPU 6.0 ms mean); our side alone median 8.2 ms
// (CPU 1.7 ms mean), 8.3 M instructions an Enviar (callgrind, mean of the 100). The other
// libraries published no authorisation figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/nfe/TDesfechoNFe.h"
#include "bench/NFeBench.h"
#include "bench/Vezes.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"

namespace {

teste_sefaz::TSefazTeste& Sefaz() {
  static teste_sefaz::TSefazTeste s;
  return s;
}

const std::string& Nota() {
  static std::string n = [] {
    TNFe nfe;
    return nfe_bench::XmlNotaDeReferencia(nfe, 1);
  }();
  return n;
}

std::string Resposta(TZUZaNFe& nfe) {
  // The protocol of the fixture's note, with the digest its signature gets.
  nfe.NotasFiscais().Clear();
  nfe.NotasFiscais().LoadFromString(Nota());
  nfe.NotasFiscais().Assinar();
  NotaFiscal& n = nfe.NotasFiscais()[0];
  std::string k = n.NumID();
  return "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2"
         "</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>104</cStat><xMotivo>Lote processado"
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto><protNFe "
         "versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>" +
         k +
         "</chNFe><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto><nProt>135260000000001</nProt>"
         "<digVal>" +
         n.NFe().signature.DigestValue +
         "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
         "</protNFe></retEnviNFe>";
}

void Emitir(benchmark::State& state, bool canned) {
  TZUZaNFe nfe;
  Sefaz().Apontar(nfe);
  nfe.Configuracoes().WebServices().SetSalvar(false);
  nfe.Configuracoes().Geral().SetSalvar(false);
  nfe_bench::FusoDaNotaDeReferencia(nfe.Configuracoes().WebServices().TimeZoneConf());
  std::string corpo = Resposta(nfe);
  if (nfe.NotasFiscais()[0].NFe().signature.DigestValue != nfe_bench::kDigestReferencia1)
    return state.SkipWithError("não é a nota de referência");
  Sefaz().Responder("enviNFe", {teste_sefaz::TRespostaSefaz::ComCorpo(corpo)});
  if (canned) {
    const std::string env =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">" +
        corpo + "</nfeResultMsg></soap:Body></soap:Envelope>";
    nfe.OnTransmit = [env](const std::string&, const std::string&, const std::string&,
                           const std::string&, std::string& R, int& Http, int& Interno) {
      R = env;
      Http = 200;
      Interno = 0;
    };
  }
  std::vector<double> ms;
  int lote = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromString(Nota());
    if (!nfe.Enviar(++lote, false, true)) state.SkipWithError("nota não autorizada");
    // the road settles the note by its own outcome (the status table)
    const auto& res = nfe.WebServices().Enviar().Resultados();
    if (res.empty() || VereditoDaNota(res[0]) != TVeredito::vAutorizada)
      state.SkipWithError("nota não assentada como autorizada");
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["mediana_ms"] = ms[ms.size() / 2];
}

void BM_Autorizacao_Loopback(benchmark::State& s) { Emitir(s, false); }
void BM_Autorizacao_NossoLado(benchmark::State& s) { Emitir(s, true); }

}  // namespace

BENCHMARK(BM_Autorizacao_Loopback)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Autorizacao_NossoLado)
    ->Apply(bench::Vezes<100>)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
