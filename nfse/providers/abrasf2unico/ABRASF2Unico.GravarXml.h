#pragma once
// The writers of this folder's providers: the ABRASF 2 RPS under each provider's rules.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/frame/Classes.h"

// The rules of the writers below (after their base's).
namespace abrasf2unico {
void RegrasISSJoinville204(TNFSeW_ABRASFv2& w);
void RegrasLibre204(TNFSeW_ABRASFv2& w);
void RegrasISSPortoVelho200(TNFSeW_ABRASFv2& w);
void RegrasISSDigital200(TNFSeW_ABRASFv2& w);
void RegrasISSe201(TNFSeW_ABRASFv2& w);
void RegrasISSVitoria200(TNFSeW_ABRASFv2& w);
void RegrasLink3200(TNFSeW_ABRASFv2& w);
}  // namespace abrasf2unico

// The taker as TomadorServico with its foreign address, rates with two decimals; the item with
// its leading zero, as its package's list of items writes it ("01.05").
class TNFSeW_ISSJoinville204 final : public TEscritorRegras<TNFSeW_ISSJoinville204, TNFSeW_ABRASFv2,
                                                            abrasf2unico::RegrasISSJoinville204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Libre204 final
    : public TEscritorRegras<TNFSeW_Libre204, TNFSeW_ABRASFv2, abrasf2unico::RegrasLibre204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_ISSCamacari201 final : public TEscritorRegras<TNFSeW_ISSCamacari201, TNFSeW_ABRASFv2> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// The special regime always written, with the provider's own codes.
class TNFSeW_ISSPortoVelho200 final
    : public TEscritorRegras<TNFSeW_ISSPortoVelho200, TNFSeW_ABRASFv2,
                             abrasf2unico::RegrasISSPortoVelho200> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Mitra200 final : public TEscritorRegras<TNFSeW_Mitra200, TNFSeW_ABRASFv2> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// The issuer's password and secret phrase always in Prestador (masked in every stored copy).
class TNFSeW_ISSDigital200 final : public TEscritorRegras<TNFSeW_ISSDigital200, TNFSeW_ABRASFv2,
                                                          abrasf2unico::RegrasISSDigital200> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_ISSe201 final
    : public TEscritorRegras<TNFSeW_ISSe201, TNFSeW_ABRASFv2, abrasf2unico::RegrasISSe201> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_ISSVitoria200 final : public TEscritorRegras<TNFSeW_ISSVitoria200, TNFSeW_ABRASFv2,
                                                          abrasf2unico::RegrasISSVitoria200> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Link3200 final
    : public TEscritorRegras<TNFSeW_Link3200, TNFSeW_ABRASFv2, abrasf2unico::RegrasLink3200> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// MegaSoft: layout 1.00 on the 2.x writer; dates with time; no series, type, status, contact,
// CEP or UF; several groups left out.
class TNFSeW_MegaSoft200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_MegaSoft200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_MegaSoft200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_MegaSoft200"; }

 protected:
  void DefinirRegrasEscrita() override;
  No EscreverContatoTomador() override { return nullptr; }
  No EscreverStatusRps() override { return nullptr; }
};

// ModernizacaoPublica: the RPS identifier carries the RPS type ("rps0012U1").
class TNFSeW_ModernizacaoPublica202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ModernizacaoPublica202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_ModernizacaoPublica202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ModernizacaoPublica202"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    GerarIDRps = true;
  }
  void DefinirIdRps() override;
};
