#pragma once
// TNFSeR_NFSeBrasil: the notes NFSeBrasil returns (dates day first, the RPS as NumeroRps, the
// competence as year and month digits, amounts in either decimal form under names of their
// own, the parties as PrestadorServico and TomadorServico); RPS are read as ABRASF 1.00's.
// A returned note's RPS keeps the series it carries (series "1" when it carries none).

#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

class TNFSeR_NFSeBrasil : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string NomeClasse() const override { return "TNFSeR_NFSeBrasil"; }
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);

  // "1.234,56", "1234.56", "12,5": the number; 0 for an empty or other text.
  static TDecimal LerValor(const std::string& ATexto);
  // "202612": the first day of that month; zero when empty; raises for any other text.
  static TDateTime LerCompetencia(const std::string& ATexto);

 private:
  void LerInfNfse(No ANode);
  void LerIdentificacaoRps(No AInf);
  void LerServico(No AInf);
  void LerValores(No AServico);
  void LerPrestadorServico(No AInf);
  void LerIdentificacaoPrestador(No APrestador);
  void LerTomadorServico(No AInf);
  void LerIdentificacaoTomador(No ATomador);
};
