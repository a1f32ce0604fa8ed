#pragma once
// A software token (SoftHSM2) for the tests of A3 certificates: made once per test process in a
// folder of its own, initialised with the outside tools (softhsm2-util and OpenSC's pkcs11-tool)
// with a key and its certificate, and set as the PKCS#11 module. SoftHSM2 reads its
// configuration when the module is first loaded, so the token is made before any use of it.
// The module answering every login as a blocked card (p11bloqueado.c) is P11_BLOQUEADO, given
// by the build.

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/crypto/TokenPKCS11.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"

namespace teste_token {

inline constexpr const char* kModuloSoftHSM = "/usr/lib/softhsm/libsofthsm2.so";
inline constexpr const char* kPin = "4321";
inline constexpr const char* kRotulo = "TESSALY";

struct TTokenTeste {
  std::string Pasta;
  std::string Modulo = kModuloSoftHSM;
  std::string Serie;  // of the certificate, as the store shows it
};

// The token holding the key (PKCS#8 PEM, unencrypted) and certificate (PEM) given at the first
// call; later calls give the same token.
inline const TTokenTeste& Token(const std::string& chavePem, const std::string& certPem) {
  static const TTokenTeste t = [&] {
    TTokenTeste r;
    char modelo[] = "/tmp/tessaly-token-XXXXXX";
    if (mkdtemp(modelo) == nullptr) throw std::runtime_error("mkdtemp");
    r.Pasta = modelo;
    const std::string conf = r.Pasta + "/softhsm2.conf";
    teste::Executar("mkdir -p " + r.Pasta + "/tokens && printf 'directories.tokendir = %s\\n" +
                    "objectstore.backend = file\\nlog.level = ERROR\\n' " + r.Pasta + "/tokens > " +
                    conf);
    setenv("SOFTHSM2_CONF", conf.c_str(), 1);
    const std::string pin = kPin;
    teste::Executar("softhsm2-util --init-token --free --label " + std::string(kRotulo) +
                    " --so-pin 87654321 --pin " + pin);
    teste::Executar("softhsm2-util --import " + chavePem + " --token " + kRotulo +
                    " --label empresa --id 01 --pin " + pin);
    teste::Executar("openssl x509 -in " + certPem + " -outform DER -out " + r.Pasta + "/cert.der");
    teste::Executar("pkcs11-tool --module " + r.Modulo + " --token-label " + kRotulo +
                    " --login --pin " + pin + " --write-object " + r.Pasta +
                    "/cert.der --type cert --id 01 --label empresa");
    pkcs11::DefinirModulo(r.Modulo);
    std::vector<TCertContextPtr> certs;
    unsigned long codigo = 0;
    if (pkcs11::ListarCertificados(certs, codigo) != TResultadoToken::Ok || certs.size() != 1)
      throw std::runtime_error("token de teste sem o certificado");
    r.Serie = certs[0]->NumeroSerie();
    return r;
  }();
  return t;
}

}  // namespace teste_token
