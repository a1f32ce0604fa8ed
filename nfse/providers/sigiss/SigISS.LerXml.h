#pragma once
// TNFSeR_SigISS (both layouts; TNFSeR_SigISS103 reads the same): a SigISS note (the query's
// DadosNota, or its fields at the root), a note mirror (EspelhoNfse with its Nfse) or the
// provider's own RPS (GerarNota, or a DescricaoRps / DadosPrestador pair) into a TNFSe. The
// document element decides the kind, never a text found inside. Dates are read in their own
// formats: a date that does not parse raises (no date is ever made up), and the integer codes
// of the RPS (situacao, tomador_tipo) are checked against their ranges: an unknown one is an
// alert and the field keeps its value.

#include <string>

#include "nfse/core/TNFSeRClass.h"

namespace sigiss {
// The day, month and year of an RFC 822 date-time text ("Tue, 01 Dec 2026 10:00:00 -0300", or
// the date alone, the weekday optional); zero for an empty text. Raises for anything else.
TDateTime DataRfc822(const std::string& ATexto);
}  // namespace sigiss

class TNFSeR_SigISS : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_SigISS"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerXmlNfse(No ARaiz);
  void LerXmlEspelho(No ARaiz);
  void LerXmlRps(No ARaiz);
  void LerDadosPrestador(No ANo);
  void LerDescricaoRps(No ANo);
  // The city's name (and its state when empty) from the address's IBGE code.
  static void BuscarCidade(TEndereco& AEndereco);
};

class TNFSeR_SigISS103 : public TNFSeR_SigISS {
 public:
  using TNFSeR_SigISS::TNFSeR_SigISS;
  std::string NomeClasse() const override { return "TNFSeR_SigISS103"; }
};
