#pragma once
// Certificates on tokens and smart cards (A3) through their PKCS#11 module, over libp11: the
// smart-card store of the certificate store stand-in. The private key never leaves the device:
// the key a context gets after the PIN is an OpenSSL key whose signatures the token computes, so
// XML signatures and TLS client authentication use it like any other key.
//
// The module is a setting (DefinirModulo), else $TESSALY_PKCS11_MODULO, else OpenSC's. A module
// is loaded once per process and kept until the end: PKCS#11 allows one initialisation per
// process, and the keys handed out must stay valid while any facade holds them. The PIN is
// passed to the token and kept nowhere.

#include <string>
#include <vector>

#include "platform/crypto/CertStore.h"

enum class TResultadoToken {
  Ok,
  ModuloIndisponivel,  // the module file is missing or does not load
  SemToken,            // no token or card in any slot of the module
  PinErrado,
  PinBloqueado,
  SemChave,  // the token holds no private key for the certificate
  Falha,     // any other answer of the module (its code in `codigo`)
};

namespace pkcs11 {

inline constexpr const char* kModuloPadrao = "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so";

void DefinirModulo(const std::string& caminho);  // "" goes back to the default
std::string Modulo();

// Every certificate of the tokens present, as contexts without key (marked as hardware keys,
// not exportable): a token shows its certificates without the PIN.
TResultadoToken ListarCertificados(std::vector<TCertContextPtr>& out, unsigned long& codigo);

// Logs in to the context's token with the PIN (unless it is logged in already) and gives the
// certificate's private key; an empty PIN only looks for a key the token gives without login.
TResultadoToken ChavePrivada(const TCertContext& ctx, const std::string& pin, EVP_PKEYPtr& chave,
                             unsigned long& codigo);

// Ends the login on the context's token (failures ignored).
void Sair(const TCertContext& ctx);

// Whether the context's certificate came from a token.
bool DoToken(const TCertContext& ctx);

}  // namespace pkcs11
