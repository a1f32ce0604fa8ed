#pragma once
// TRetInutNFe: reader of the number-voiding reply retInutNFe, and of the reply part of an
// authorised voiding file procInutNFe (whose request part gives xJust).
//
// The caller puts the text into Leitor.Arquivo and calls LerXml, which never raises: false when
// the text holds neither retInutNFe nor infInut, or a field cannot be read (what was read stays).
// An absent or unknown environment code reads as production with tpAmbInformado false.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"

class TRetInutNFe {
 public:
  std::string versao;
  std::string Id;  // the request's Id, when the text holds the request
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string verAplic;
  TLeitor Leitor;
  int cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;  // for state 51 the CPF when no CNPJ was given
  int Modelo = 0;
  int Serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  TDateTime dhRecbto;
  std::string nProt;  // the voiding protocol

  bool LerXml();
};
