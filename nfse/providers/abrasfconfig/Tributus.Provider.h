#pragma once
// Tributus: ABRASF 2.04 under api:<op>Request, header and data in CDATA, the issuer's
// authorisation key in the address ("?tokenAuth="), percent-encoded (the frame masks it in every
// saved copy and error text); the RPS, the batch and the cancellation signed, Ids named "id".

#include <memory>
#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace tributus {
// The address with the key: any query the services table wrote is replaced by
// "?tokenAuth=" and the trimmed key, percent-encoded.
std::string UrlComChave(const std::string& AURL, const std::string& AChave);
}  // namespace tributus

class TRAZeROVaZWebserviceTributus204 : public configurados::TCliente<> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderTributus204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Tributus204, TNFSeR_Tributus204,
                             TRAZeROVaZWebserviceTributus204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
};

void RegistrarProvedorTributus();
