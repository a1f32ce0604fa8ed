#include "dfe/core/ZEVaVArFalhaEnvio.h"

namespace {

// libcurl failures (the OpenSSL and SOAP-transport engines) that end before any byte of the
// request can have left: bad URL, name not resolved, connection refused, TLS handshake or
// certificate refused, the client certificate unusable.
bool CodigoCurlAntesDoEnvio(int codigo) {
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

// The certificate-store engine's codes of the same failures: bad URL, name not resolved,
// connection failed, server certificate refused (untrusted root, other name or expired), TLS
// handshake failed, the client certificate without its key. A time-out (12002), a connection
// closed or reset (12030, 12031), an abort (12017) or an invalid answer (12152) may come after
// the request left.
bool CodigoRepositorioAntesDoEnvio(int codigo) {
  switch (codigo) {
    case 12005:
    case 12006:
    case 12007:
    case 12029:
    case 12037:
    case 12038:
    case 12044:
    case 12045:
    case 12157:
    case 12169:
    case 12175:
    case 12185:
    case 12186:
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
  if (SSL.CertificadoRecusadoNoEnvio()) return true;
  if (SSL.HTTPResultCode() != 0) return false;
  const int codigo = SSL.InternalErrorCode();
  return CodigoCurlAntesDoEnvio(codigo) || CodigoRepositorioAntesDoEnvio(codigo);
}

std::string MotivoDaFalhaDeRede(const TDFeSSL& SSL) {
  if (SSL.HTTPResultCode() != 0) return "";
  switch (SSL.InternalErrorCode()) {
    case 6:
    case 12007:
      return "o endereço do serviço não pôde ser resolvido (sem rede?)";
    case 5:
      return "o endereço do proxy não pôde ser resolvido (sem rede?)";
    case 7:
    case 12029:
      return "a conexão com o serviço não pôde ser feita (sem rede, ou o serviço está fora do ar?)";
    case 28:
    case 12002:
      return "o serviço não respondeu dentro do tempo limite";
    default:
      return "";
  }
}
