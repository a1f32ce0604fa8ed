#pragma once
// The choices of back end shared by the component settings and the certificate,
// signing and transport facade. Ordinals (stored in the settings INI) follow the declaration
// order and must not change.

#include <cstdint>

#include "platform/net/TSSLType.h"  // TLS version handed to the HTTP engines

// Preset of the three back ends; kept by the general settings, not by the facade.
enum class TSSLLib : uint8_t {
  libNone,
  libOpenSSL,
  libCapicom,
  libCapicomDelphiSoap,
  libWinCrypt,
  libCustom
};
enum class TSSLCryptLib : uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib : uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib : uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
