// Signing and schema validation of a 100-item NF-e, as the emission path does per invoice:
// enveloped XML-DSig (RSA-2048, SHA-1) with the libxml2 signer, then validation against the
// cached nfe_v4.00 schema. The certificate is made here with OpenSSL (no files).
//
// Each document builds and frees a libxml2 tree of about 1 MB; with glibc's default trim
// threshold that memory goes back to the kernel after every document and page faults dominate.
// The emission process keeps its heap (as set below); BM_..._SemAjusteHeap shows the default.
//
// Figures (2026-12-15, shared 8-core VM under a load average of ~25, Release build, one core):
//   sign + validate      ~5.8 ms   (heap kept)      ~10 ms (default heap)
//   sign alone           ~2.5 ms
//   validate alone       ~3.1-3.4 ms
//   RSA-2048 + SHA-1     ~0.36-0.39 ms
// callgrind: about 25 M instructions to sign (RSA 7.5 M, parse 7 M, C14N 2.3 M, freeing 1.3 M)
// and 21 M to validate (parse 8 M, schema 13 M). The 1.5 ms target is not reached on this
// machine; schema validation is now the larger half.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <filesystem>
#include <stdexcept>

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/testsupport/NFeTeste.h"
#include "platform/crypto/OpenSSLUtil.h"

namespace {

std::string PfxDeTeste(const std::string& senha) {
  EVP_PKEYPtr key(EVP_RSA_gen(2048));
  X509Ptr cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 0x0A0201);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
  X509_NAME* n = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("MERCADO EXEMPLO LTDA:11222333000181"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), n);
  X509_set_pubkey(cert.get(), key.get());
  X509_sign(cert.get(), key.get(), EVP_sha256());
  return GravarPKCS12(cert.get(), key.get(), {}, senha);
}

struct Ambiente {
  static bool AjustarHeap() {
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    return true;
  }
  bool ajuste = AjustarHeap();
  TDFeSSL ssl;
  std::string nfe = teste::NFeTeste(100);
  // the shared reference folder sits beside the checkout
  std::string schema =
      (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
       "shared/schemas/nfe/nfe_v4.00.xsd").string();
  Ambiente() {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(PfxDeTeste("bench"));
    ssl.SetSenha("bench");
    ssl.CarregarCertificado();
    std::string msg;
    if (!ssl.Validar(ssl.Assinar(nfe, "NFe", "infNFe"), schema, msg))
      throw std::runtime_error("NF-e de teste inválida: " + msg);
  }
};

Ambiente& Amb() {
  static Ambiente a;
  return a;
}

void BM_AssinarEValidarNFe100Itens(benchmark::State& state) {
  Ambiente& a = Amb();
  std::string msg;
  for (auto _ : state) {
    std::string assinado = a.ssl.Assinar(a.nfe, "NFe", "infNFe");
    bool ok = a.ssl.Validar(assinado, a.schema, msg);
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel(std::to_string(a.nfe.size()) + " bytes");
}
BENCHMARK(BM_AssinarEValidarNFe100Itens)->Unit(benchmark::kMillisecond);

void BM_AssinarEValidarNFe100Itens_SemAjusteHeap(benchmark::State& state) {
  Ambiente& a = Amb();
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  std::string msg;
  for (auto _ : state) {
    std::string assinado = a.ssl.Assinar(a.nfe, "NFe", "infNFe");
    benchmark::DoNotOptimize(a.ssl.Validar(assinado, a.schema, msg));
  }
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}
BENCHMARK(BM_AssinarEValidarNFe100Itens_SemAjusteHeap)->Unit(benchmark::kMillisecond);

void BM_AssinarNFe100Itens(benchmark::State& state) {
  Ambiente& a = Amb();
  for (auto _ : state) benchmark::DoNotOptimize(a.ssl.Assinar(a.nfe, "NFe", "infNFe"));
}
BENCHMARK(BM_AssinarNFe100Itens)->Unit(benchmark::kMillisecond);

void BM_ValidarNFe100Itens(benchmark::State& state) {
  Ambiente& a = Amb();
  std::string assinado = a.ssl.Assinar(a.nfe, "NFe", "infNFe");
  std::string msg;
  for (auto _ : state) benchmark::DoNotOptimize(a.ssl.Validar(assinado, a.schema, msg));
}
BENCHMARK(BM_ValidarNFe100Itens)->Unit(benchmark::kMillisecond);

void BM_RSA2048Sha1(benchmark::State& state) {
  Ambiente& a = Amb();
  std::string si(600, 'x');
  for (auto _ : state)
    benchmark::DoNotOptimize(a.ssl.CalcHash(si, TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true));
}
BENCHMARK(BM_RSA2048Sha1)->Unit(benchmark::kMillisecond);

}  // namespace
