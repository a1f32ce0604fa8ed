#pragma once
// The RPS writers of ISSNet. 1.00: every element in the "tc" types namespace, the rate as a
// fraction and the item without dot or leading zero (unless the city's parameters say
// "NaoDividir100" or "NaoFormatarItemServico"), the issuer in a CpfCnpj group, the service's
// city as MunicipioPrestacaoServico, the taker's city and state as Cidade and Estado. 2.04: the
// taker as TomadorServico (with an address abroad), the description and city at their second
// place, the country only for a taker abroad, the ISS and rate always for an optant or a MEI.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

namespace remodelados {
// ISSNet codes an item as its number without dot or leading zero (1.05 is 105, 14.01 is
// 1401) and a group of the list by its own number: the group of an item text that names no
// subitem ("12", "12.", "7"), else empty.
std::string GrupoISSNet(const std::string& AItem);
}  // namespace remodelados

class TNFSeW_ISSNet : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_ISSNet(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_ISSNet::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ISSNet"; }

 protected:
  void DefinirRegrasEscrita() override;
  No EscreverPrestador() override;
  No EscreverServico() override;
  No EscreverMunicipioServico() override;
  TListaNos EscreverCidadeUfEndereco() override;
};

class TNFSeW_ISSNet204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ISSNet204(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_ISSNet204::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ISSNet204"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
};
