#pragma once
// PublicSoft: ABRASF 2 messages in RPC-encoded calls ("urn:" + the message's name), whose SOAP
// header carries the environment, a token and the city code (the issuer's password setting).
// The token comes from its token service (asked with the issuer's access key): the provider keeps
// the last one a token reply gave (one provider per component, so per component), and a failed
// token reply leaves it as it was. A reply in plain text becomes one server message.

#include <optional>
#include <string>

#include "nfse/providers/abrasf2outros/Outros.Comum.h"

NFSE_ESCRITOR_LEITOR_PADRAO(TNFSeW_PublicSoft203, TNFSeR_PublicSoft203);

class TRAZeROVaZWebservicePublicSoft203 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;
  // The token the header carries on the calls other than the token request.
  std::string TokenGerado;
  // True while the token request is sent: its header carries the issuer's access key.
  bool SetHeaderTokenPrefeitura = false;
  std::string GerarToken(const std::string& ACab, const std::string& AMSG) override;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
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
