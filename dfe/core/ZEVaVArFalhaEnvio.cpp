#include "dfe/core/ZEVaVArFalhaEnvio.h"

namespace {

// libcurl failures that end before any byte of the request can have left: bad URL, name not
// resolved, connection refused, TLS handshake or certificate refused.
bool CodigoAntesDoEnvio(int codigo) {
  switch (codigo) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 7:
    case 35:
    case 53:
    case 54:
    case 58:
    case 59:
    case 60:
    case 64:
    case 66:
    case 77:
    case 80:
    case 83:
    case 90:
    case 91:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool FalhaAntesDoEnvio(const std::exception& Erro, const TDFeSSL& SSL) {
  const std::string m = Erro.what();
  if (m.rfind("Data de Validade do Certificado", 0) == 0) return true;
  // a protocol below TLS 1.2 is refused before any traffic
  if (m.find(", não suporta LT_") != std::string::npos) return true;
  return SSL.HTTPResultCode() == 0 && CodigoAntesDoEnvio(SSL.InternalErrorCode());
}
