#pragma once
// Small owners and helpers over OpenSSL 3 shared by the certificate store stand-in and the crypto
// back ends: owning pointers, the error-queue text, Base64 and hexadecimal, and PKCS#12 reading
// that accepts both current files (AES/PBKDF2) and the legacy ones older exporters write
// (RC2-40, 3DES): the legacy provider is loaded the first time such a file needs it.

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"

struct TOpenSSLFree {
  void operator()(X509* p) const { X509_free(p); }
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(PKCS12* p) const { PKCS12_free(p); }
  void operator()(BIO* p) const { BIO_free_all(p); }
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
using X509Ptr = std::unique_ptr<X509, TOpenSSLFree>;
using EVP_PKEYPtr = std::unique_ptr<EVP_PKEY, TOpenSSLFree>;
using PKCS12Ptr = std::unique_ptr<PKCS12, TOpenSSLFree>;
using BIOPtr = std::unique_ptr<BIO, TOpenSSLFree>;
using EVP_MD_CTXPtr = std::unique_ptr<EVP_MD_CTX, TOpenSSLFree>;

// Up-referenced copies (the original stays with its owner).
X509Ptr DuplicarX509(X509* cert);
EVP_PKEYPtr DuplicarChave(EVP_PKEY* key);

// A digest's implementation fetched once for the process ("SHA1", "SHA256", ...), or `legado`
// (EVP_sha1() and its kind) when no provider has it: the legacy ones are looked up in the
// provider's store again at every use, which costs more than the digest of a short text.
const EVP_MD* DigestBuscado(const char* nome, const EVP_MD* legado);

// Text of the OpenSSL error queue (emptied), "" when it holds nothing.
std::string ErroOpenSSL();

// The ends of a digest fed in pieces (EVP_DigestUpdate) over a context already initialised:
// the digest bytes; the key's signature (false, error queue left for the caller, when the key
// cannot sign); whether the signature verifies with the certificate's public key (the queue
// emptied either way).
std::string DigestFinal(EVP_MD_CTX* ctx);
bool AssinarFinal(EVP_MD_CTX* ctx, EVP_PKEY* chave, std::string& assinatura);
bool VerificarFinal(EVP_MD_CTX* ctx, X509* cert, std::string_view assinatura);

std::string Base64Codificar(std::string_view bytes);  // standard alphabet, no line breaks
// Blanks and line breaks are skipped; false for anything that is not Base64.
bool Base64Decodificar(std::string_view text, std::string& bytes);
std::string ParaHexa(std::string_view bytes);  // two upper-case digits a byte

// Loads the legacy and default providers once per process (thread-safe).
void CarregarProvedorLegado();

struct TConteudoPKCS12 {
  X509Ptr Certificado;
  EVP_PKEYPtr Chave;
  std::vector<X509Ptr> Cadeia;
};
// True when the bytes are a DER PKCS#12 structure.
bool EhPKCS12(std::string_view der);
// True when the password opens the file's integrity seal (an empty password also tries "no
// password", as Windows does).
bool SenhaPKCS12Confere(std::string_view der, std::string_view senha);
// Opens the file with the password; false when it is not a PKCS#12, the password is wrong or it
// holds no certificate. Legacy algorithms load the legacy provider and try again.
bool LerPKCS12(std::string_view der, std::string_view senha, TConteudoPKCS12& out);
// Writes a PKCS#12 protected by the password with current algorithms (AES-256, PBKDF2, SHA-256
// MAC). An empty password is refused by the callers: keys never leave in the clear.
std::string GravarPKCS12(X509* cert, EVP_PKEY* key, const std::vector<X509*>& cadeia,
                         std::string_view senha);

// Whether cert leads, through the intermediates given, to one of the authority certificates
// filed in `pasta` (PEM or DER files, any name; an intermediate authority filed there is trusted
// as well). Validity dates are not looked at: a note is verified long after it was signed. ""
// when it does, and when the folder is not given or holds no certificate (then there is no
// check at all); otherwise OpenSSL's reason.
std::string VerificarCadeiaCertificado(X509* cert, const std::vector<X509*>& intermediarios,
                                       const std::string& pasta);

// The DER encoding of a certificate.
std::string DERDoCertificado(X509* cert);
X509Ptr CertificadoDoDER(std::string_view der);
// The SHA-1 of the DER, upper-case hexadecimal.
std::string ThumbprintSHA1(X509* cert);
// The serial number's bytes, most significant first, two upper-case digits each.
std::string NumeroSerieHexa(X509* cert);

// A certificate time as local date and time; no date (0) when absent or unreadable.
TDateTime DataDoAsn1(const ASN1_TIME* t);

// Wipes a secret held in a string before it is released.
void LimparSegredo(std::string& s);
