#pragma once
// PublicSoft: ABRASF 2 messages in RPC-encoded calls ("urn:" + the message's name), whose SOAP
// header carries the environment, a token and the city code (the issuer's password setting).
// The token comes from its token service (asked with the issuer's access key): the provider keeps
// the last one a token reply gave (one provider per component, so per component), and a failed
// token reply leaves it as it was. A reply in plain text becomes one server message.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

class TNFSeW_PublicSoft203 final : public TEscritorRegras<TNFSeW_PublicSoft203, TNFSeW_ABRASFv2> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_PublicSoft203 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebservicePublicSoft203 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;
  // The token the header carries on the calls other than the token request.
  std::string TokenGerado;
  // True while the token request is sent: its header carries the issuer's access key.
  bool SetHeaderTokenPrefeitura = false;
  std::string GerarToken(const std::string& ACab, const std::string& AMSG) override;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  std::string CabecalhoSoap() override { return MontarCabecalhoToken(); }
  std::string TratarXmlRetornado(const std::string& ARetorno) override;

 private:
  std::string MontarCabecalhoToken();
};

class TRAVeZAZaProviderPublicSoft203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_PublicSoft203, TNFSeR_PublicSoft203,
                             TRAZeROVaZWebservicePublicSoft203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The token in force (empty until a token reply gave one).
  const std::string& TokenGerado() const { return FTokenGerado; }

 protected:
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) override;

 private:
  std::string FTokenGerado;
};

void RegistrarProvedorPublicSoft();
