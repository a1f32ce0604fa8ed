#pragma once
// SafeWeb: ABRASF 2.00 by asynchronous batch (batch, batch query, queries by range and by RPS,
// cancellation, substitution), .NET-style operations with the escaped header and message in
// "cabecalho" and a lower-case message element; its header names the environment, the issuer's
// user as Cnpj and the city, as they stand when the provider is made.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Outros.Comum.h"

// The RPS with dates and times, rates in two decimals always, the Id "rps" + number + series on
// the RPS and none on the declaration.
class TNFSeW_SafeWeb200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_SafeWeb200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_SafeWeb200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_SafeWeb200"; }

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdRps() override;
  void DefinirIdDeclaracao() override { NFSe().InfID.ID.clear(); }
};

class TNFSeR_SafeWeb200 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceSafeWeb200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderSafeWeb200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SafeWeb200, TNFSeR_SafeWeb200,
                             TRAZeROVaZWebserviceSafeWeb200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorSafeWeb();
