#pragma once
// ABase: ABRASF 2.01 by asynchronous batch (batch, batch query, query by RPS, cancellation; the
// other services are not served). Its operations and their parts carry the prefix nfs of its
// service namespace; the query by RPS reads the note's RPS from InfNfse/IdentificacaoRps.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/ABase.GravarXml.h"
#include "nfse/providers/abrasf2x/ABase.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace abase {
// The schema namespace (a configuration value of the provider).
inline constexpr const char* kEsquema = "http://nfse.abase.com.br/nfse.xsd";
}  // namespace abase

class TRAZeROVaZWebserviceABase201 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderABase201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ABase201, TNFSeR_ABase201,
                             TRAZeROVaZWebserviceABase201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
};

void RegistrarProvedorABase();
