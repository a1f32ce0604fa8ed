#pragma once
// TRetInutCTe: reader of the CT-e number-voiding answer retInutCTe, and of the answer part of a
// processed voiding file (whose request part gives Id and xJust).
//
// The caller puts the text into Leitor.Arquivo and calls LerXml, which never raises: false when
// the text holds neither retInutCTe nor infInut, or a field cannot be read (what was read stays).
// The range, protocol and moment are read only from an accepted voiding (102).

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"

namespace cte {

class TRetInutCTe {
 public:
  TLeitor Leitor;
  std::string versao;
  std::string Id;  // the request's Id, when the text holds the request
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nCTIni = 0;
  int nCTFin = 0;
  TDateTime dhRecbto;
  std::string nProt;

  bool LerXml();
};

}  // namespace cte
