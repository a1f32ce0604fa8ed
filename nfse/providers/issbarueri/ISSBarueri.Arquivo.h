#pragma once
// Barueri's remittance file and the notes it gives back. TNFSeW_ISSBarueri writes one note as
// the lines of a fixed-width remittance file (header 1, RPS 2, withholdings 3, trailer 9; the
// provider ends each line with CR LF). TNFSeR_ISSBarueri reads either a return file (records 1
// to 4) or an issued note in XML into one TNFSe.
//
// Widths count characters, not bytes. A text longer than its field keeps its first characters;
// a number keeps its last ones (a cut number would be another number). A line break inside a
// text becomes "|", the mark the return file uses for it, so a record stays one line. The
// withholding totals add the withheld values only, as the records 3 do.

#include <string>
#include <vector>

#include "nfse/core/TNFSeRClass.h"
#include "nfse/core/TNFSeWClass.h"

namespace issbarueri {
// The text cut to and filled up to the width (blanks on the right).
std::string CampoTexto(const std::string& ATexto, int ALargura);
// The number filled on the left up to the width, its last characters kept when longer.
std::string CampoNumero(const std::string& ATexto, int ALargura, char AFill = '0');
// The amount in cents, rounded, fifteen digits: 1234.56 -> "000000000123456".
std::string CampoValor(const TDecimal& AValor);
// The remittance lines of a note (without line ends).
std::vector<std::string> RegistrosRemessa(const TNFSe& ANFSe);
// The header's remittance identifier: the RPS number, or for a cancellation the current
// "yyyymmddzzz".
std::string IdentificadorRemessa(const TNFSe& ANFSe);
std::string DataHoraMilissegundos();
}  // namespace issbarueri

class TNFSeW_ISSBarueri : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TNFSeW_ISSBarueri"; }
  bool GerarXml() override;
};

class TNFSeR_ISSBarueri : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_ISSBarueri"; }
  // Raises "Arquivo XML não carregado." for an empty text and "Arquivo XML vazio." for XML
  // without a root; a return file never raises: a record too short reads as blanks, a record
  // 4 before any record 3 goes to the service values alone.
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);

 private:
  void LerRegistro(const std::string& ALinha);
};

namespace issbarueri {
// Characters of a record by position (1-based), trimmed; blanks past its end.
std::string Posicao(const std::string& ALinha, int APos, int ALargura);
// The header's remittance identifier: the line from "PMB002" on, without it, trimmed.
std::string Identificador(const std::string& ALinha);
// The issue date and time of a return record 2.
TDateTime DataRegistro2(const std::string& ALinha);
// "yyyy-mm-ddThh:nn:ss.zzz" read by positions; raises for a text that is no date.
TDateTime LerDataIso(const std::string& ATexto);
}  // namespace issbarueri
