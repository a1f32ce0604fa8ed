#pragma once
// TNFSeW_Conam: one TNFSe as Conam's flat record "Reg20Item" (no namespace, no prefix): the
// note's values with "," as decimal separator, the taker, the place of service when it is the
// provider's, up to three e-mail addresses, and the Reg30 group of the federal taxes whose rate
// is above zero. Every field but the optional groups is written, also when empty, so a missing
// value shows as an alert. A taker document "CONSUMIDOR" or "EXTERIOR" stands for a taker
// without a Brazilian document: the city, state, postcode and registration follow from it.
//
// The writer raises nothing; bad values become alerts.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace conam {
// A city name as the layout takes it: "'" as a blank, in upper case.
std::string Cidade(const std::string& AMunicipio);
// "dd/mm/yyyy"; empty for no date.
std::string FormatarData(const TDateTime& AData);
}  // namespace conam

class TNFSeW_Conam : public TNFSeWClass {
 public:
  TNFSeW_Conam(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_Conam"; }
  bool GerarXml() override;

  // The Reg30Item elements written for the last note and the sum of their TributoValor.
  int QtdReg30 = 0;
  TDecimal ValReg30;

 protected:
  void DefinirRegrasEscrita() override { TNFSeWClass::DefinirRegrasEscrita(); }

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMin, int AMax, const std::string& AValor,
           const std::string& ADescricao = "");
  No Valor(const std::string& ATag, int AMax, const TDecimal& AValor);
  void EscreverTomador(TZUZaXmlNode& ARaiz, const std::string& ADocumento);
  void EscreverLocalPrestacao(TZUZaXmlNode& ARaiz);
  No EscreverReg30();
  No EscreverReg30Item(const std::string& ASigla, const TDecimal& AAliquota,
                       const TDecimal& AValor);
};
