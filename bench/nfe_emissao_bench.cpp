// The emission of the benchmark invoice (bench/nfe-1-item.xml and its 100- and 990-item forms,
// the document other NF-e libraries measured), step by step and as a whole, at 1, 100 and 990
// items, and the reading of its 100-item authorised file:
//   BM_Construir                 fill the model and write the XML (key included)
//   BM_Assinar                   enveloped XML-DSig (RSA-2048, SHA-1) of the written text
//   BM_Validar                   schema validation of a signed text read afresh, as when a stored
//                                note is checked (not the reading the signer keeps)
//   BM_AssinarEValidar           sign, then validate what was signed (the emission flow)
//   BM_ConstruirAssinarValidar   all three: what the other libraries' figures measure
//   BM_LerNFeProc                the NF-e reader on the 100-item nfeProc (note and protocol)
//   BM_PrimeiraValidacao         a process's first validation, the schema compiled for it
// Before timing, the 1-item note must have the digest of bench/nfe-1-item.xml, and the 1- and
// 100-item notes the digests the other libraries give; a benchmark whose document is not
// the benchmark invoice, or does not validate, stops with an error.
//
// Run: build/release/bench/nfe_emissao_bench (taskset -c N to pin one core).
//
// Figures (2026-12-16, Release, one pinned core of the shared 8-core VM under a load average of
// 13-22, CPU-time medians of two runs of 5 and 7 repetitions; 1 / 100 / 990 items):
//   build                    0.012-0.014 / 0.31-0.37 / 3.5-5.0 ms
//   sign                     0.35-0.38 / 0.71-0.89 / 4.5-5.7 ms   (RSA-2048 alone 0.30-0.34 ms)
//   validate (fresh text)    0.028-0.044 / 0.53-0.63 / 5.4-7.5 ms
//   sign + validate          0.38-0.42 / 1.21-1.36 / 9.4-10.4 ms
//   build + sign + validate  0.42-0.46 / 1.63-1.92 / 14.1-16.5 ms (targets 0.5 / 3 / 30: met;
//                            wall time 0.46-0.54 / 1.9-2.2 / 16.5-18.2 ms on the shared core)
//   read the 100-item nfeProc 0.46-0.61 ms (target 0.5: met in one run of the two); since the
//                            reader's element index took over its three text searches, 5.19 M
//                            instructions a read against 6.47 M (callgrind, -20%), which makes
//                            it 0.37-0.49 ms on those figures (side by side on the same core
//                            under a load of 29-32: 0.45-0.75 ms against 0.54-0.93 ms)
//   read the 100-item nfeProc, since the reader keeps the last value of each code conversion,
//                            guesses the next tag by its parent, remakes reused items in place
//                            and inlines its field lookups (2026-12-16, one pinned core, CPU-time
//                            medians of 9 repetitions, rounds alternating with the earlier
//                            build): 0.474-0.477 -> 0.331-0.377 ms under a load of 9-11,
//                            0.495-0.775 -> 0.345-0.402 ms under 5.7-13; callgrind 5.30 M ->
//                            3.71 M instructions for a process's first read, 5.39 M -> 3.55 M
//                            for each later one (-30% / -34%)
//   first validation 6.4-7.7 ms: the quick test's compile 5.9-6.7 ms; libxml2's parse of the
//   schema, 5.9-6.4 ms more, now waits for a note the quick test leaves to libxml2.
// Since the signer digests the signed text in place (the writer's output is canonical already),
// in instructions (callgrind, one call; 1 / 100 / 990 items), before -> after:
//   sign                     6.74 M -> 6.67 M / 13.0 M -> 11.1 M / 69.4 M -> 51.0 M (RSA-2048 is
//                            6.2 M of each, SHA-1 over the 816 KB 9.7 M)
//   build + sign + validate  7.09 M -> 7.02 M / 22.7 M -> 20.8 M / 163 M -> 145 M
// Side by side on one pinned core under a load average of 27-32 (CPU-time medians, two
// alternating rounds): sign 0.40-0.47 -> 0.39-0.52 / 0.89-1.14 -> 0.78-0.92 / 5.1-6.8 ->
// 4.1-5.0 ms; build + sign + validate 0.52-0.70 -> 0.68-0.69 / 2.1-3.0 -> 1.8-2.8 / 15.5-21.9 ->
// 14.7-19.9 ms (too loaded to read more than the instructions' direction).
// Since the quick schema test keeps each content model's verdict by type and list of children
// (items repeat their structure), finds a child's declaration through a table per type and
// matches patterns on the UTF-8 text, and the light reader builds its elements in place
// (2026-12-17), in instructions (callgrind, one call; 1 / 100 / 990 items), before -> after:
//   validate (fresh text)    0.297 M -> 0.270 M / 7.73 M -> 3.99 M / 74.6 M -> 37.5 M (the light
//                            read 20.4 M -> 18.8 M of it; the schema test 54.3 M -> 18.8 M)
//   sign                     6.67 M -> 6.67 M / 11.11 M -> 10.95 M / 50.96 M -> 49.42 M
//   build + sign + validate  7.02 M -> 6.99 M / 20.75 M -> 17.02 M / 144.1 M -> 107.1 M (build
//                            unchanged, 0.142 / 4.00 / 38.8 M; RSA-2048 is 6.2 M of each sign)
//   first validation         64.8 M -> 62.9 M; reading the 100-item nfeProc 3.71 M, unchanged
// Side by side on one pinned core under a load average of 7.0-14.1 (CPU-time medians of 7
// repetitions, two alternating rounds; this core gave RSA-2048 twice its usual time):
//   validate                 0.036 -> 0.032 / 0.76-0.81 -> 0.43 / 7.7-8.0 -> 4.0-4.1 ms
//   sign                     0.78-0.79 -> 0.77 / 1.21-1.24 -> 1.14-1.15 / 5.3-7.7 -> 5.0-5.1 ms
//   sign + validate          0.79 -> 0.81-0.82 / 1.72-1.79 -> 1.37-1.40 / 11.0-11.1 -> 7.5 ms
//   build + sign + validate  0.84-0.85 -> 0.85 / 2.16-2.25 -> 1.84-2.00 / 16.1-16.5 -> 13.0-14.5 ms
//   build 0.017-0.021 -> 0.017 / 0.43-0.44 -> 0.44-0.45 / 5.2-5.7 -> 4.6-4.7 ms; nfeProc read
//   0.325-0.327 -> 0.323-0.362 ms; first validation 8.6-9.2 -> 8.5-12.0 ms (the instructions
//   above say which of these moves are the load's). Scaled by instructions from 0.36 / 1.30 /
//   10.1 ms, build + sign + validate comes to about 0.36 / 1.07 / 7.5 ms: the 990-item goal of
//   8 ms is met; at 1 item RSA-2048 alone is most of the 0.3 ms.
// Since the signer reads its own copy of the text once, with room for the signature, grows that
// reading in place, takes the end tag from it and writes a plain signature without a libxml2
// template, the light reader keeps its open elements on a fixed stack and the writer reserves
// about a note's size (2026-12-17), in instructions (callgrind, one call; 1 / 100 / 990 items),
// before -> after:
//   build                    0.140 M -> 0.138 M / 4.02 M -> 3.91 M / 39.0 M -> 38.0 M
//   sign                     6.67 M -> 6.45 M / 10.95 M -> 9.41 M / 49.4 M -> 36.0 M
//   validate (fresh text)    0.269 M -> 0.264 M / 4.03 M -> 3.85 M / 37.9 M -> 36.1 M
//   sign + validate          6.85 M -> 6.64 M / 13.04 M -> 11.49 M / 68.6 M -> 55.2 M
//   build + sign + validate  6.99 M -> 6.77 M / 17.06 M -> 15.40 M / 107.6 M -> 93.2 M
//   first validation 62.6 M and the nfeProc read 3.56-3.59 M, unchanged (the test key is drawn
//   anew by each run, and the read follows its Base64)
// Side by side on one pinned core under a load average of 1.1-4.4 (CPU-time medians of 7
// repetitions; before in two rounds, after in the first, the second having run as the core's
// load rose, RSA-2048 alone 0.28 -> 0.36 ms): build + sign + validate 0.359-0.371 -> 0.341 /
// 1.05-1.09 -> 0.96 / 8.22-8.75 -> 7.78 ms; sign 0.31-0.33 -> 0.29 / 0.60-0.63 -> 0.44 / 3.2 ->
// 2.0 ms; sign + validate 0.34-0.35 -> 0.31 / 0.77-0.80 -> 0.63 / 5.0-5.1 -> 3.7 ms.
// RSA-2048 alone is 0.28 ms of the 1-item note here (openssl speed: 0.33 ms a signature under
// load), which leaves the 0.3 ms goal for the 1-item note out of reach of the rest (0.06 ms).
// Against the figures others published for the same invoice (build + sign + validate, 1 / 100
// items; another machine, not this run): a PHP library 12 / 334 ms (26-29x / 174-205x ours), two
// Node libraries 56 / 215 ms (122-133x / 112-132x) and 49 / 160 ms (107-117x / 83-98x).
#include <benchmark/benchmark.h>
#include <libxml/xmlschemas.h>
#include <malloc.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/CertificadoBench.h"
#include "bench/NFeBench.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeR.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace {

const std::string kFonte = TESSALY_SOURCE_DIR;

std::string Entre(const std::string& s, const std::string& de, const std::string& ate) {
  const size_t a = s.find(de);
  if (a == std::string::npos) return {};
  const size_t b = s.find(ate, a + de.size());
  return b == std::string::npos ? std::string() : s.substr(a + de.size(), b - a - de.size());
}

std::string Construir(int itens) {
  TNFe nfe;
  return nfe_bench::XmlNotaDeReferencia(nfe, itens);
}

struct Ambiente {
  static bool AjustarHeap() {
    // the emission process keeps its heap between notes
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    return true;
  }
  bool ajuste = AjustarHeap();
  TDFeSSL ssl;
  std::string schema = kFonte + "/Schemas/NFe/nfe_v4.00.xsd";
  std::string texto[3], assinado[3];  // 1, 100 and 990 items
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
      const int itens[3] = {1, 100, 990};
      for (int k = 0; k < 3; ++k) {
        texto[k] = Construir(itens[k]);
        assinado[k] = ssl.Assinar(texto[k], "NFe", "infNFe");
        std::string msg;
        if (!ssl.Validar(assinado[k], schema, msg))
          throw std::runtime_error(std::to_string(itens[k]) + " itens: inválida: " + msg);
      }
      std::ifstream f(kFonte + "/bench/nfe-1-item.xml", std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      std::string referencia = s.str();
      while (!referencia.empty() && referencia.back() == '\n') referencia.pop_back();
      // our writer puts versao before Id; canonicalisation sorts attributes, so the digests of
      // both texts are the same
      const std::string daReferencia = ssl.Assinar(referencia, "NFe", "infNFe");
      if (Entre(daReferencia, "<DigestValue>", "</") != Entre(assinado[0], "<DigestValue>", "</"))
        throw std::runtime_error("1 item: não é a nota de referência");
      if (Entre(assinado[0], "<DigestValue>", "</") != nfe_bench::kDigestReferencia1)
        throw std::runtime_error("1 item: DigestValue diferente do de referência");
      if (Entre(assinado[1], "<DigestValue>", "</") != nfe_bench::kDigestReferencia100)
        throw std::runtime_error("100 itens: DigestValue diferente do de referência");
    } catch (const std::exception& e) {
      erro = e.what();
    }
  }
};

Ambiente& Amb() {
  static Ambiente a;
  return a;
}

int Indice(int itens) { return itens == 1 ? 0 : itens == 100 ? 1 : 2; }

void Rotular(benchmark::State& state, const std::string& texto) {
  state.counters["itens"] = static_cast<double>(state.range(0));
  state.SetLabel(std::to_string(texto.size()) + " bytes");
}

void BM_Construir(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  const int itens = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Construir(itens));
  Rotular(state, a.texto[Indice(itens)]);
}
BENCHMARK(BM_Construir)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_Assinar(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  const std::string& texto = a.texto[Indice(static_cast<int>(state.range(0)))];
  for (auto _ : state) benchmark::DoNotOptimize(a.ssl.Assinar(texto, "NFe", "infNFe"));
  Rotular(state, texto);
}
BENCHMARK(BM_Assinar)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_Validar(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  const int k = Indice(static_cast<int>(state.range(0)));
  // the reading the signer keeps is of another text: every validation reads its text afresh
  a.ssl.Assinar(a.texto[k == 0 ? 1 : 0], "NFe", "infNFe");
  std::string msg;
  bool ok = true;
  for (auto _ : state) ok = a.ssl.Validar(a.assinado[k], a.schema, msg) && ok;
  if (!ok) state.SkipWithError(msg.c_str());
  Rotular(state, a.assinado[k]);
}
BENCHMARK(BM_Validar)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_AssinarEValidar(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  const std::string& texto = a.texto[Indice(static_cast<int>(state.range(0)))];
  std::string msg;
  bool ok = true;
  for (auto _ : state)
    ok = a.ssl.Validar(a.ssl.Assinar(texto, "NFe", "infNFe"), a.schema, msg) && ok;
  if (!ok) state.SkipWithError(msg.c_str());
  Rotular(state, texto);
}
BENCHMARK(BM_AssinarEValidar)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_ConstruirAssinarValidar(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  const int itens = static_cast<int>(state.range(0));
  std::string msg;
  bool ok = true;
  for (auto _ : state)
    ok = a.ssl.Validar(a.ssl.Assinar(Construir(itens), "NFe", "infNFe"), a.schema, msg) && ok;
  if (!ok) state.SkipWithError(msg.c_str());
  Rotular(state, a.texto[Indice(itens)]);
}
BENCHMARK(BM_ConstruirAssinarValidar)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_LerNFeProc(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  const std::string& nota = a.assinado[Indice(static_cast<int>(state.range(0)))];
  const std::string chave = Entre(nota, "Id=\"NFe", "\"");
  const std::string proc =
      "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nota +
      "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
      "<chNFe>" +
      chave +
      "</chNFe><dhRecbto>2026-12-15T10:00:05-03:00</dhRecbto><nProt>135260000000001</nProt>"
      "<digVal>" +
      Entre(nota, "<DigestValue>", "</") +
      "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
      "</nfeProc>";
  TNFe nfe;
  TNFeR r(nfe);
  for (auto _ : state) {
    r.Leitor.Arquivo = proc;
    r.LerXml();
    benchmark::DoNotOptimize(nfe.Det.Count());
  }
  if (nfe.Det.Count() != state.range(0) || nfe.procNFe.nProt.empty() ||
      nfe.procNFe.digValDivergente || nfe.procNFe.protocoloDeOutraChave)
    state.SkipWithError("nfeProc lido incompleto");
  Rotular(state, proc);
}
BENCHMARK(BM_LerNFeProc)->Arg(100)->Unit(benchmark::kMillisecond);

// The first validation of a process: the schema enters the cache (the quick test's compile; a
// note it passes needs no libxml2 schema), then the 100-item note is validated.
void BM_PrimeiraValidacao(benchmark::State& state) {
  Ambiente& a = Amb();
  if (!a.erro.empty()) return state.SkipWithError(a.erro.c_str());
  a.ssl.Assinar(a.texto[0], "NFe", "infNFe");
  std::string msg;
  bool ok = true;
  for (auto _ : state) {
    EsvaziarCacheSchemas();
    ok = a.ssl.Validar(a.assinado[1], a.schema, msg) && ok;
  }
  if (!ok) state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_PrimeiraValidacao)->Unit(benchmark::kMillisecond);

// The two compiles of the schema files on their own: the quick test's, and libxml2's (which a
// first validation no longer pays unless the quick test leaves a note to libxml2).
void BM_CompilarTesteRapido(benchmark::State& state) {
  Ambiente& a = Amb();
  for (auto _ : state) benchmark::DoNotOptimize(CompilarSchema(a.schema));
}
BENCHMARK(BM_CompilarTesteRapido)->Unit(benchmark::kMillisecond);

void BM_AnalisarSchemaLibXml2(benchmark::State& state) {
  Ambiente& a = Amb();
  for (auto _ : state) {
    xmlSchemaParserCtxtPtr c = xmlSchemaNewParserCtxt(a.schema.c_str());
    xmlSchemaPtr s = xmlSchemaParse(c);
    xmlSchemaFreeParserCtxt(c);
    if (s == nullptr) return state.SkipWithError("schema inválido");
    xmlSchemaFree(s);
  }
}
BENCHMARK(BM_AnalisarSchemaLibXml2)->Unit(benchmark::kMillisecond);

void BM_RSA2048Sha1(benchmark::State& state) {
  Ambiente& a = Amb();
  std::string si(600, 'x');
  for (auto _ : state)
    benchmark::DoNotOptimize(
        a.ssl.CalcHash(si, TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true));
}
BENCHMARK(BM_RSA2048Sha1)->Unit(benchmark::kMillisecond);

}  // namespace
