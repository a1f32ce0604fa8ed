#pragma once
// The company's A3 certificate (a token or smart card, read through its PKCS#11 module) in the
// set-up of the document components: the certificate is chosen by serial number from the
// smart-card store, the PIN (kept enciphered in the configuration, as the certificate file's
// password is) is the facade's password, and the store back end signs and connects, since only it
// reaches a token. The module is the settings file's "moduloPKCS11", else OpenSC's.

#include <string>

#include "dfe/core/ZEVaVAr.h"

// Sets the process-wide module from the settings file.
void AplicarModuloPKCS11();

// Points the component at the token's certificate; the PIN as stored (enciphered, "" for none).
void UsarCertificadoA3(TZEVaVAr& comp, const std::string& serie, const std::string& pinCifrado);

// Back to the user's certificate store, for a component set up again without A3.
void UsarStoreDoUsuario(TZEVaVAr& comp);
