#pragma once
// The signing certificate of the emission benches: a fresh self-signed RSA-2048 key of the test
// company (CNPJ 11222333000181), as the PKCS#12 bytes the signer loads.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

#include "platform/crypto/OpenSSLUtil.h"

namespace bench {

inline std::string PfxDeTeste(const std::string& senha) {
  EVP_PKEYPtr key(EVP_RSA_gen(2048));
  X509Ptr cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 0x0A0201);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
  X509_NAME* n = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("EMPRESA TESTE:11222333000181"),
                             -1, -1, 0);
  X509_set_issuer_name(cert.get(), n);
  X509_set_pubkey(cert.get(), key.get());
  X509_sign(cert.get(), key.get(), EVP_sha256());
  return GravarPKCS12(cert.get(), key.get(), {}, senha);
}

}  // namespace bench
