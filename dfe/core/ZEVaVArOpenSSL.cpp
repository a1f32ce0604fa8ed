/*
 * Loads a certificate from PKCS#12 bytes or from bare DER through OpenSSL, then hashes, signs and
 * verifies streams with it. A PFX load fills the private key, the X509 and the certificate data
 * read from it; signing needs the key, verifying a signature only the X509, and both load on
 * demand. After a public-only load the key is null, so signatures can be checked but signing has
 * to load again. The store context is made from the same PFX on first request and kept until
 * DescarregarCertificado drops everything.
 */
#include "dfe/core/ZEVaVArOpenSSL.h"

#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <cstdio>

#include "dfe/core/ZEVaVArWinCrypt.h"

namespace {

// These are the names EVP_get_digestbyname looks up. A name the library does not offer, such as
// "sha" in OpenSSL 3, gives a null digest there, and the callers turn that into an exception
// carrying this name.
const char* NomeDigest(TSSLDgst d) {
  switch (d) {
    case TSSLDgst::dgstMD2:
      return "md2";
    case TSSLDgst::dgstMD4:
      return "md4";
    case TSSLDgst::dgstMD5:
      return "md5";
    case TSSLDgst::dgstRMD160:
      return "rmd160";
    case TSSLDgst::dgstSHA:
      return "sha";
    case TSSLDgst::dgstSHA1:
      return "sha1";
    case TSSLDgst::dgstSHA256:
      return "sha256";
    case TSSLDgst::dgstSHA512:
      return "sha512";
  }
  return "";
}

// XN_FLAG_SEP_CPLUS_SPC puts ", " between the name's parts and " + " inside a multi-valued one.
// SetSubjectName and SetIssuerName receive this text, so another flag changes what they have to
// parse.
std::string NomeX509(X509_NAME* nome) {
  BIOPtr bio(BIO_new(BIO_s_mem()));
  X509_NAME_print_ex(bio.get(), nome, 0, XN_FLAG_SEP_CPLUS_SPC);
  std::string out;
  char buf[1024];
  int n;
  while ((n = BIO_read(bio.get(), buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

// The bytes after the marker of an other-name OID in an extension value; see the ICP-Brasil
// alternative names (2.16.76.1.3.3 the company's CNPJ, 2.16.76.1.3.1 the holder's data).
std::string ValorOutroNome(X509* cert, const std::string& marca) {
  for (int i = 0;; ++i) {
    X509_EXTENSION* ext = X509_get_ext(cert, i);
    // X509_get_ext gives null past the last index, which ends the search with an empty result.
    if (ext == nullptr) return {};
    ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(ext);
    std::string v(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)),
                  static_cast<size_t>(ASN1_STRING_length(data)));
    size_t p = v.find(marca);
    if (p == std::string::npos) continue;
    p += marca.size();
    if (p >= v.size()) return {};
    // The byte after the marker is the length of the wrapped value. For A0 10 04 0E and 14 digits,
    // n is 16 and val becomes 04 0E plus the digits; the next step sees tag 4 (OCTET STRING),
    // drops two bytes and keeps the 14 that the inner length states.
    size_t n = static_cast<unsigned char>(v[p]);
    std::string val = v.substr(p + 1, n);
    if (val.size() > 2 && val[0] == 4) val = val.substr(2, static_cast<unsigned char>(val[1]));
    size_t a = 0, b = val.size();
    while (a < b && static_cast<unsigned char>(val[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(val[b - 1]) <= ' ') --b;
    return val.substr(a, b - a);
  }
}

}  // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { Clear(); }

TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

void TDFeOpenSSL::Clear() {
  TDFeSSLCryptClass::Clear();
  FVersion.clear();
  FOldVersion = false;
}

void* TDFeOpenSSL::GetCertContextWinApi() {
  // Loading first makes an unusable PFX fail with the usual certificate message before any import
  // is tried.
  CarregarCertificadoSeNecessario();
  if (!FCertContextWinApi) {
    std::string pfx = FpDFeSSL.DadosPFX();
    std::string senha = FpDFeSSL.Senha();
    try {
      PFXDataToCertContextWinApi(pfx, senha, FStoreWinApi, FCertContextWinApi);
    } catch (...) {
      // The local password copy is wiped on the failure path as well as after success.
      LimparSegredo(senha);
      throw;
    }
    LimparSegredo(senha);
  }
  // The pointer stays owned by this object and dies with DescarregarCertificado; callers must not
  // free it.
  return FCertContextWinApi.get();
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
  // The old key and certificate are both dropped whatever the outcome, so a failed load cannot
  // leave the previous key usable for signing.
  FPrivKey.reset();
  TConteudoPKCS12 c;
  std::string senha = FpDFeSSL.Senha();
  bool ok = LerPKCS12(FpDFeSSL.DadosPFX(), senha, c);
  LimparSegredo(senha);
  FCert.reset();
  if (ok) {
    FPrivKey = std::move(c.Chave);
    FCert = std::move(c.Certificado);
    LerInfoCertificado(FCert.get());
  }
  if (!FCert)
    throw EZEVaVArException(
        "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
}

void TDFeOpenSSL::LerInfoCertificado(X509* cert) {
  FpDadosCertificado.Clear();
  FpDadosCertificado.NumeroSerie = NumeroSerieHexa(cert);
  FpDadosCertificado.ThumbPrint = ThumbprintSHA1(cert);
  FpDadosCertificado.SetSubjectName(NomeX509(X509_get_subject_name(cert)));
  // The subject comes first because it may already have supplied the CNPJ; the alternative names
  // are only a fallback.
  if (FpDadosCertificado.CNPJ.empty()) {
    // 01 03 03 are the last three arcs of 2.16.76.1.3.3, and A0 is the tag that opens the value.
    std::string cnpj = ValorOutroNome(cert, std::string("\x01\x03\x03\xA0", 4)).substr(0, 14);
    if (cnpj.empty()) {
      std::string titular = ValorOutroNome(cert, std::string("\x01\x03\x01\xA0", 4));
      // The holder data starts with eight characters of birth date, then the 11 of the CPF:
      // "0101198011144477735" gives "11144477735".
      if (titular.size() > 8) cnpj = titular.substr(8, 11);
    }
    FpDadosCertificado.CNPJ = cnpj;
  }
  FpDadosCertificado.DataVenc = DataDoAsn1(X509_get0_notAfter(cert));
  FpDadosCertificado.SetIssuerName(NomeX509(X509_get_issuer_name(cert)));
  FpDadosCertificado.DERBase64 = Base64Codificar(DERDoCertificado(cert));
  FpDadosCertificado.Tipo = TSSLTipoCertificado::tpcA1;
}

std::string TDFeOpenSSL::Versao() { return OpenSSLVersion(); }

std::string TDFeOpenSSL::OpenSSLVersion() {
  OpenSSLOldVersion();
  return OpenSSL_version(OPENSSL_VERSION);
}

bool TDFeOpenSSL::OpenSSLOldVersion() {
  if (FVersion.empty()) {
    unsigned long n = OpenSSL_version_num();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%09lX", n);
    std::string h = buf;
    FVersion = h.substr(0, 2) + "." + h.substr(2, 2) + "." + h.substr(4, 2) + "." + h.substr(6);
    int a = std::stoi(h.substr(0, 2), nullptr, 16), b = std::stoi(h.substr(2, 2), nullptr, 16),
        c = std::stoi(h.substr(4, 2), nullptr, 16);
    FOldVersion = a < 1 || (a == 1 && (b < 1 || (b == 1 && c < 0)));
  }
  return FOldVersion;
}

std::string TDFeOpenSSL::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  const char* nome = NomeDigest(Digest);
  const EVP_MD* md = EVP_get_digestbyname(nome);
  if (md == nullptr) throw EZEVaVArException(std::string("Erro ao carregar Digest: ") + nome);
  if (Assina && !FPrivKey) CarregarCertificado();
  // The key can still be missing after a load that raised nothing, so it is tested again before
  // use.
  if (Assina && !FPrivKey)
    throw EZEVaVArException("Certificado sem Chave Privada, não é possível assinar");
  EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
  if (EVP_DigestInit(ctx.get(), md) != 1) {
    // OpenSSL queues errors per thread; emptying the queue keeps this one out of a later,
    // unrelated message.
    ERR_clear_error();
    throw EZEVaVArException(std::string("Erro ao carregar Digest: ") + nome);
  }
  LerBlocos(AStream, [&](const char* p, size_t n) { EVP_DigestUpdate(ctx.get(), p, n); });
  if (Assina) {
    std::string sig;
    if (!AssinarFinal(ctx.get(), FPrivKey.get(), sig)) {
      std::string e = ErroOpenSSL();
      throw EZEVaVArException("Erro ao assinar com o Certificado: " + e);
    }
    return sig;
  }
  return DigestFinal(ctx.get());
}

bool TDFeOpenSSL::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                              bool Assinado) {
  const char* nome = NomeDigest(Digest);
  const EVP_MD* md = EVP_get_digestbyname(nome);
  if (md == nullptr) throw EZEVaVArException(std::string("Erro ao carregar Digest: ") + nome);
  // Only the certificate is required here, so one loaded by CarregarCertificadoPublico is enough
  // to verify.
  if (Assinado && !FCert) CarregarCertificado();
  EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
  if (EVP_DigestInit(ctx.get(), md) != 1) {
    ERR_clear_error();
    throw EZEVaVArException(std::string("Erro ao carregar Digest: ") + nome);
  }
  LerBlocos(AStream, [&](const char* p, size_t n) { EVP_DigestUpdate(ctx.get(), p, n); });
  if (Assinado) return VerificarFinal(ctx.get(), FCert.get(), Hash);
  // equality: a digest merely contained in a longer text does not match
  return Hash == DigestFinal(ctx.get());
}

void TDFeOpenSSL::DescarregarCertificado() {
  FPrivKey.reset();
  FCert.reset();
  // The context goes before the store it was imported into.
  FCertContextWinApi.reset();
  FStoreWinApi.reset();
  TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  // Unloading first means a false return leaves no certificate or key from an earlier load.
  DescarregarCertificado();
  std::string der;
  if (!Base64Decodificar(DadosX509Base64, der)) return false;
  FCert = CertificadoDoDER(der);
  if (!FCert) return false;
  LerInfoCertificado(FCert.get());
  return true;
}
