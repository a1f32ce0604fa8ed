/*
 * Wraps OpenSSL calls in C++ strings and owning pointers: digests and signatures, base64 and
 * hexadecimal text, PKCS#12 reading and writing, certificate fields and chain checks. OpenSSL's
 * error queue belongs to the thread, so functions such as VerificarFinal and LerPKCS12 clear it
 * after a failure, to keep stale entries out of a later ErroOpenSSL. PKCS#12 reading goes from
 * LerEstrutura (decoding) to SenhaDoSelo (password) to PKCS12_parse, and loads the legacy provider
 * only when that last step fails. The password copies made on the way are wiped with LimparSegredo
 * once OpenSSL is done with them.
 */
#include "platform/crypto/OpenSSLUtil.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/x509_vfy.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

X509Ptr DuplicarX509(X509* cert) {
  if (cert == nullptr) return nullptr;
  // Adds a reference instead of copying: both owners see the same object, and each must release
  // its own.
  X509_up_ref(cert);
  return X509Ptr(cert);
}

EVP_PKEYPtr DuplicarChave(EVP_PKEY* key) {
  if (key == nullptr) return nullptr;
  EVP_PKEY_up_ref(key);
  return EVP_PKEYPtr(key);
}

// Fetches a digest once per name and then serves it from the map, which owns it: callers must not
// free the result. A failed fetch is stored as null too, so later calls go straight to legado
// without another attempt.
const EVP_MD* DigestBuscado(const char* nome, const EVP_MD* legado) {
  static std::mutex m;
  // kept for the process, past the static destructors (the digests outlive their users)
  static auto* buscados = new std::map<std::string, EVP_MD*, std::less<>>;
  std::lock_guard<std::mutex> l(m);
  auto it = buscados->find(std::string_view(nome));
  if (it == buscados->end()) {
    EVP_MD* md = EVP_MD_fetch(nullptr, nome, nullptr);
    if (md == nullptr) ERR_clear_error();
    it = buscados->emplace(nome, md).first;
  }
  return it->second != nullptr ? it->second : legado;
}

std::string ErroOpenSSL() {
  std::string out;
  unsigned long e;
  while ((e = ERR_get_error()) != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!out.empty()) out += "; ";
    out += buf;
  }
  return out;
}

std::string DigestFinal(EVP_MD_CTX* ctx) {
  unsigned char buf[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal(ctx, buf, &len);
  return std::string(reinterpret_cast<char*>(buf), len);
}

bool AssinarFinal(EVP_MD_CTX* ctx, EVP_PKEY* chave, std::string& assinatura) {
  // EVP_PKEY_get_size is an upper bound; EVP_SignFinal reports the real length, to which the
  // buffer is then cut.
  assinatura.assign(static_cast<size_t>(EVP_PKEY_get_size(chave)), '\0');
  unsigned int len = 0;
  if (EVP_SignFinal(ctx, reinterpret_cast<unsigned char*>(assinatura.data()), &len, chave) != 1)
    return false;
  assinatura.resize(len);
  return true;
}

bool VerificarFinal(EVP_MD_CTX* ctx, X509* cert, std::string_view assinatura) {
  EVP_PKEYPtr pub(X509_get_pubkey(cert));
  int r = EVP_VerifyFinal(ctx, reinterpret_cast<const unsigned char*>(assinatura.data()),
                          static_cast<unsigned int>(assinatura.size()), pub.get());
  ERR_clear_error();
  // EVP_VerifyFinal gives 0 for a wrong signature and a negative value on other errors; only 1
  // counts as verified.
  return r == 1;
}

std::string Base64Codificar(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
  // EVP_EncodeBlock also writes a terminating NUL, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Blanks and line breaks are skipped, other characters outside the alphabet are rejected; empty
// text decodes to empty bytes and counts as success.
bool Base64Decodificar(std::string_view text, std::string& bytes) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '/' || c == '=';
    if (!ok) return false;
    clean += c;
  }
  bytes.clear();
  if (clean.empty()) return true;
  if (clean.size() % 4 != 0) return false;
  // "QQ==" has pad 2 and its first '=' at 2, so it passes; "Q===" also has pad 2, but its first
  // '=' is at 1 and it is refused.
  size_t pad = 0;
  if (clean.back() == '=') ++pad;
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++pad;
  // '=' only as padding at the end
  if (clean.find('=') < clean.size() - pad) return false;
  bytes.assign(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" decodes to 3, and taking off pad leaves
  // the one real byte.
  bytes.resize(static_cast<size_t>(n) - pad);
  return true;
}

std::string ParaHexa(std::string_view bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

namespace {
OSSL_PROVIDER* g_padrao = nullptr;
OSSL_PROVIDER* g_legado = nullptr;
void DescarregarProvedores() {
  if (g_legado != nullptr) OSSL_PROVIDER_unload(g_legado);
  if (g_padrao != nullptr) OSSL_PROVIDER_unload(g_padrao);
  g_legado = g_padrao = nullptr;
}
}  // namespace

// Loads once per process, however often it is called; a provider that fails to load stays null,
// which DescarregarProvedores allows for.
void CarregarProvedorLegado() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Loading any provider explicitly stops the implicit default one: load both.
    g_padrao = OSSL_PROVIDER_load(nullptr, "default");
    g_legado = OSSL_PROVIDER_load(nullptr, "legacy");
    ERR_clear_error();
    // runs before OpenSSL's own clean-up, which was registered earlier
    std::atexit(DescarregarProvedores);
  });
}

namespace {

PKCS12Ptr LerEstrutura(std::string_view der) {
  if (der.empty()) return nullptr;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  PKCS12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(der.size())));
  ERR_clear_error();
  return p12;
}

// The password form that opens the seal: the text, or (for an empty text) no password at all.
bool SenhaDoSelo(PKCS12* p12, std::string_view senha, const char*& pass, int& len,
                 std::string& guarda) {
  // pass will point into guarda, so the caller must keep guarda unchanged until it is done with
  // pass, and wipe it after that.
  guarda.assign(senha);
  // Without a MAC there is nothing to try the password on; it is handed on as given, and
  // PKCS12_parse is what can still refuse it.
  if (PKCS12_mac_present(p12) == 0) {
    pass = guarda.c_str();
    len = static_cast<int>(guarda.size());
    return true;
  }
  if (PKCS12_verify_mac(p12, guarda.c_str(), static_cast<int>(guarda.size())) == 1) {
    pass = guarda.c_str();
    len = static_cast<int>(guarda.size());
    ERR_clear_error();
    return true;
  }
  // PKCS#12 derives different keys from an empty password and from an absent one, so both forms
  // are tried.
  if (senha.empty() && PKCS12_verify_mac(p12, nullptr, 0) == 1) {
    pass = nullptr;
    len = 0;
    ERR_clear_error();
    return true;
  }
  ERR_clear_error();
  return false;
}

}  // namespace

bool EhPKCS12(std::string_view der) { return LerEstrutura(der) != nullptr; }

bool SenhaPKCS12Confere(std::string_view der, std::string_view senha) {
  PKCS12Ptr p12 = LerEstrutura(der);
  if (!p12) return false;
  const char* pass;
  int len;
  std::string guarda;
  bool ok = SenhaDoSelo(p12.get(), senha, pass, len, guarda);
  LimparSegredo(guarda);
  return ok;
}

bool LerPKCS12(std::string_view der, std::string_view senha, TConteudoPKCS12& out) {
  out = TConteudoPKCS12{};
  PKCS12Ptr p12 = LerEstrutura(der);
  if (!p12) return false;
  const char* pass;
  int len;
  std::string guarda;
  if (!SenhaDoSelo(p12.get(), senha, pass, len, guarda)) {
    LimparSegredo(guarda);
    return false;
  }
  (void)len;
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    if (PKCS12_parse(p12.get(), pass, &key, &cert, &ca) == 1) {
      out.Chave.reset(key);
      out.Certificado.reset(cert);
      if (ca != nullptr) {
        // Each X509 pointer passes to Cadeia, so sk_X509_free releases only the stack;
        // sk_X509_pop_free would lead to a double free.
        for (int i = 0; i < sk_X509_num(ca); ++i) out.Cadeia.emplace_back(sk_X509_value(ca, i));
        sk_X509_free(ca);
      }
      break;
    }
    ERR_clear_error();
    // The seal opened but the bags did not: an RC2/3DES file that needs the legacy provider.
    if (tentativa == 0) CarregarProvedorLegado();
  }
  LimparSegredo(guarda);
  return out.Certificado != nullptr;
}

std::string GravarPKCS12(X509* cert, EVP_PKEY* key, const std::vector<X509*>& cadeia,
                         std::string_view senha) {
  STACK_OF(X509)* ca = sk_X509_new_null();
  // sk_X509_push takes no reference: the stack borrows the caller's certificates, and sk_X509_free
  // leaves them alone.
  for (X509* c : cadeia) sk_X509_push(ca, c);
  std::string pass(senha);
  PKCS12Ptr p12(PKCS12_create(pass.c_str(), nullptr, key, cert, ca, 0, 0, 0, 0, 0));
  LimparSegredo(pass);
  sk_X509_free(ca);
  if (!p12) return {};
  unsigned char* buf = nullptr;
  int n = i2d_PKCS12(p12.get(), &buf);
  if (n <= 0) return {};
  std::string out(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
  OPENSSL_free(buf);
  return out;
}

std::string DERDoCertificado(X509* cert) {
  unsigned char* buf = nullptr;
  int n = i2d_X509(cert, &buf);
  if (n <= 0) return {};
  std::string out(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
  OPENSSL_free(buf);
  return out;
}

X509Ptr CertificadoDoDER(std::string_view der) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  X509Ptr c(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!c) ERR_clear_error();
  return c;
}

// Gives 40 upper-case hexadecimal digits, or an empty text on failure. TCertStore uses it to tell
// equal certificates, and container names include it.
std::string ThumbprintSHA1(X509* cert) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (X509_digest(cert, EVP_sha1(), md, &n) != 1) return {};
  return ParaHexa(std::string_view(reinterpret_cast<char*>(md), n));
}

// The ASN1_INTEGER data holds the magnitude without the sign byte: a serial of 128 gives "80" here
// but "0080" from TCertContext::NumeroSerie.
std::string NumeroSerieHexa(X509* cert) {
  const ASN1_INTEGER* sn = X509_get0_serialNumber(cert);
  if (sn == nullptr) return {};
  return ParaHexa(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(sn)),
                                   static_cast<size_t>(ASN1_STRING_length(sn))));
}

TDateTime DataDoAsn1(const ASN1_TIME* t) {
  std::tm tm{};
  // ASN1_TIME_to_tm reads a UTCTime year 50..99 as 19xx and 00..49 as 20xx (RFC 5280).
  if (t == nullptr || ASN1_TIME_to_tm(t, &tm) != 1) return TDateTime();
  // The fields are in UTC, so timegm is used, not mktime, which would read them as local time;
  // localtime_r then converts. At UTC-3, 01:00 becomes 22:00 of the previous day.
  std::time_t utc = timegm(&tm);
  std::tm local{};
  localtime_r(&utc, &local);
  if (!TDateTime::IsValidDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday))
    return TDateTime();
  return TDateTime::EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec);
}

void LimparSegredo(std::string& s) {
  // OPENSSL_cleanse is not removed by the optimiser, as a plain memset before a free may be;
  // clear() alone only resets the length.
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

namespace {
// The certificates of one file: every PEM block, or else the whole file as DER.
std::vector<X509Ptr> CertificadosDoArquivo(const std::string& bytes) {
  std::vector<X509Ptr> r;
  BIOPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  while (bio) {
    X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    if (c == nullptr) break;
    r.emplace_back(c);
  }
  ERR_clear_error();
  if (r.empty()) {
    if (X509Ptr c = CertificadoDoDER(bytes)) r.push_back(std::move(c));
    ERR_clear_error();
  }
  return r;
}
}  // namespace

// Empty text means that the chain verified or that there was nothing to check (no folder, no
// certificate in it, or a null cert); any other text is the reason.
std::string VerificarCadeiaCertificado(X509* cert, const std::vector<X509*>& intermediarios,
                                       const std::string& pasta) {
  if (pasta.empty() || cert == nullptr) return {};
  std::error_code ec;
  if (!std::filesystem::is_directory(pasta, ec)) return {};
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  if (!store) return "sem memória";
  int confiaveis = 0;
  for (const auto& e : std::filesystem::directory_iterator(pasta, ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (const X509Ptr& c : CertificadosDoArquivo(bytes))
      if (X509_STORE_add_cert(store.get(), c.get()) == 1) ++confiaveis;
    ERR_clear_error();
  }
  if (confiaveis == 0) return {};
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> cadeia(
      sk_X509_new_null(), [](STACK_OF(X509) * s) { sk_X509_free(s); });
  // Intermediates only help to build the path; trust comes from the folder's certificates alone.
  for (X509* i : intermediarios)
    if (i != nullptr) sk_X509_push(cadeia.get(), i);
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(),
                                                                      X509_STORE_CTX_free);
  if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), cert, cadeia.get()) != 1) {
    ERR_clear_error();
    return "sem memória";
  }
  // Validity dates are not checked, and a folder certificate may end the chain even when it is not
  // self-signed.
  X509_STORE_CTX_set_flags(ctx.get(), X509_V_FLAG_NO_CHECK_TIME | X509_V_FLAG_PARTIAL_CHAIN);
  const bool ok = X509_verify_cert(ctx.get()) == 1;
  const int erro = X509_STORE_CTX_get_error(ctx.get());
  ERR_clear_error();
  return ok ? std::string() : std::string(X509_verify_cert_error_string(erro));
}
