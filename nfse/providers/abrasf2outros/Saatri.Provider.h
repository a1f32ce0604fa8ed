#pragma once
// Saatri: ABRASF 2.01, ten services as "nfse:" + Op + "Request" elements under the ABRASF service
// namespace (actions under "/Infse/"), with a WS-Security UsernameToken header (the issuer's user
// and password, as PasswordText) and no client certificate; the RPS carries an Id of its own.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace saatri {
// The WS-Security 1.0 extension and utility namespaces and its UsernameToken password type.
inline constexpr const char* kWsse =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr const char* kWsu =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
inline constexpr const char* kPasswordText =
    "http://docs.oasis-open.org/wss/2004/01/"
    "oasis-200401-wss-username-token-profile-1.0#PasswordText";
}  // namespace saatri

// The RPS with ValorIss and the rate always, the taker's NIF when filled, and the Ids
// "rps" + number + series + type and "Declaracao_" + the provider's document.
class TNFSeW_Saatri201 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Saatri201(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Saatri201::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Saatri201"; }

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdRps() override;
  void DefinirIdDeclaracao() override;
};

class TNFSeR_Saatri201 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceSaatri201 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape};
  }
  std::string CabecalhoSoap() override { return MontarCabecalhoSeguranca(); }

 private:
  std::string MontarCabecalhoSeguranca();
};

class TRAVeZAZaProviderSaatri201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Saatri201, TNFSeR_Saatri201,
                             TRAZeROVaZWebserviceSaatri201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override { return abrasf2x::PastaPacoteABRASF(*this, "2.01"); }
};

void RegistrarProvedorSaatri();
