#pragma once
// The RPS writer of Sigep: dates with time, the item with its dot and without the leading zero,
// the exigibility in two characters, Status "CO" and Tipo "R1" whatever the note says, and the
// elements the service does not take left out.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Sigep200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Sigep200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Sigep200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Sigep200"; }

 protected:
  void DefinirRegrasEscrita() override;
  No EscreverStatusRps() override {
    return Texto("#9", "Status", 2, 2, 1, "CO", "Indicador de Status");
  }
  No EscreverTipoRps() override { return Texto("#3", "Tipo", 2, 2, 1, "R1", "Tipo do RPS"); }
};
