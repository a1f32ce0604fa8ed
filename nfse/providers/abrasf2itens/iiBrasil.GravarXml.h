#pragma once
// The iiBrasil RPS: ABRASF 2.04 with the taker as TomadorServico (its foreign address and update
// flags), rates with two places, no country, exigibility, incidence, special regime, Simples or
// incentive, the identifier "Rps" + the number's digits + the series, and the note's lodging rooms
// (Quartos) as the declaration's last group.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_iiBrasil204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_iiBrasil204(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_iiBrasil204::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_iiBrasil204"; }

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdRps() override;
  No EscreverQuartos() override;
  TListaNos EscreverItensQuarto() override;
};
