#pragma once
// TinutCTe: the CT-e number-voiding request inutCTe (a range of numbers of one model and series
// that will never be used), and the reader of a stored request or processed voiding file. The
// voiding service fills it, calls GerarXML and signs infInut.
//
// ID: "ID" + cUF (2) + the issuer's CNPJ (14) + model (2) + series (3) + first and last number
// (9 each): 41 characters; the year is not part of it. A value longer than its width is never
// cut to fit: it gives an alert (its field's and "ID de inutilização inválido"), and the voiding
// service refuses a request with alerts before signing it.
//
// GerarXML never raises for content: problems become alert lines in Gerador.ListaDeAlertas and
// the result is false, with the request still complete. LerXML lets file errors pass;
// LerXMLFromString never raises.

#include <string>

#include "cte/component/pcteRetInutCTe.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"
#include "dfe/xml/pcnLeitor.h"
#include "dfe/xml/pcnSignature.h"

namespace cte {

class TinutCTe {
 public:
  TGerador Gerador;
  TLeitor Leitor;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  int cUF = 0;
  int ano = 0;  // two or four digits; GerarXML leaves two
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nCTIni = 0;
  int nCTFin = 0;
  std::string xJust;
  std::string ID;  // built by GerarXML
  TRetInutCTe RetInutCTe;
  std::string Versao;
  TSignature signature;

  bool GerarXML();
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);
};

}  // namespace cte
