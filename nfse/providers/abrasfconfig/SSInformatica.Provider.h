#pragma once
// SSInformatica: ABRASF 2.03 under the ABRASF service's nfse:<op>Request, header and data
// escaped, every call authenticated by a WS-Security UsernameToken in the SOAP header, made
// anew for each request (a nonce from a cryptographic source, the current time); only the RPS
// is signed.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace ssinformatica {
// The namespaces and types of the WS-Security 1.0 standard.
inline constexpr const char* kWsse =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr const char* kWsu =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
inline constexpr const char* kPasswordText =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
    "#PasswordText";
inline constexpr const char* kBase64Binary =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0"
    "#Base64Binary";
// The token's Id: Base64 of the SHA-1 of nonce, created and password, in this order.
std::string IdToken(const std::string& ANonce, const std::string& ACriado,
                    const std::string& ASenha);
// The security header of a user, a nonce number, the created time and the issuer's CNPJ.
std::string CabecalhoSeguranca(const std::string& AUsuario, unsigned ANumero,
                               const std::string& ACriado, const std::string& ACnpj);
// A number from 0 to 99999998 from the system's cryptographic source.
unsigned NumeroAleatorio();
}  // namespace ssinformatica

class TRAZeROVaZWebserviceSSInformatica203
    : public configurados::TCliente<TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::PrefixosNamespace> {
 public:
  using TCliente::TCliente;
  // The security header of this call, built when read.
  std::string DadosUsuario() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;
};

class TRAVeZAZaProviderSSInformatica203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SSInformatica203,
                             TNFSeR_SSInformatica203, TRAZeROVaZWebserviceSSInformatica203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

void RegistrarProvedorSSInformatica();
