#pragma once
// The RPS writers of the family: the ABRASF 1.00 writer with each one's rules (Publica's with
// the instalments too).

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/frame/Classes.h"

namespace unitario {
void RegrasISSRecife(TNFSeW_ABRASFv1& w);
void RegrasISSRio(TNFSeW_ABRASFv1& w);
void RegrasThema(TNFSeW_ABRASFv1& w);
}  // namespace unitario

class TNFSeW_ISSRecife final
    : public TEscritorRegras<TNFSeW_ISSRecife, TNFSeW_ABRASFv1, unitario::RegrasISSRecife> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_ISSRio final
    : public TEscritorRegras<TNFSeW_ISSRio, TNFSeW_ABRASFv1, unitario::RegrasISSRio> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Thema final
    : public TEscritorRegras<TNFSeW_Thema, TNFSeW_ABRASFv1, unitario::RegrasThema> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// Publica's RPS also carries its payment instalments.
class TNFSeW_Publica : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Publica(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_Publica::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Publica"; }

 protected:
  void DefinirRegrasEscrita() override;
  // CondicaoPagamento only for a note with instalments; every one is written, an alert beyond 10.
  No EscreverCondicaoPagamento() override;
  TListaNos EscreverParcelas() override;
};
