#pragma once
// What the NF-e and the NFS-e component set-ups share: the failure raised before anything of the
// component changes when the system configuration has no certificate, with the operator's text,
// and the configuration's transport choice.

#include <stdexcept>
#include <string>

#include "platform/net/TSSLType.h"

class EConfiguracaoZuza : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* MsgCertificadoNaoInformado =
    "Certificado digital não informado na configuração do sistema!\r"
    "Para informar: Tela Inicial -> Menu Gerenciamento -> Configuração do Sistema.";

// CONFIG_SSLTYPE "0" to "7": all versions, SSL 2, SSL 3, TLS 1.0, 1.1, 1.2, 1.3, SSH 2; any other
// text TLS 1.2. The transport refuses the choices below TLS 1.2 before any traffic.
inline TSSLType TipoSSLConfiguracao(const std::string& codigo) {
  static constexpr TSSLType tipos[] = {
      TSSLType::LT_all,     TSSLType::LT_SSLv2,   TSSLType::LT_SSLv3,   TSSLType::LT_TLSv1,
      TSSLType::LT_TLSv1_1, TSSLType::LT_TLSv1_2, TSSLType::LT_TLSv1_3, TSSLType::LT_SSHv2};
  if (codigo.size() == 1 && codigo[0] >= '0' && codigo[0] <= '7') return tipos[codigo[0] - '0'];
  return TSSLType::LT_TLSv1_2;
}
