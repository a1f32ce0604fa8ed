#pragma once
// TinutNFe: the number-voiding request inutNFe (a range of numbers of one model and series that
// will never be used), and the reader of a stored request or authorised voiding file
// (procInutNFe). The voiding service fills it, calls GerarXML and signs infInut.
//
// Id: "ID" + cUF (2) + the year's last two digits + the issuer's CNPJ (for state 51 a CPF, then
// with "000" in front) + model (2) + series (3) + first and last number (9 each): 43 characters.
// The justification is prepared for XML once: the signed text reads back as the operator typed
// it (a line break becomes ";").
//
// GerarXML never raises for content: problems become alert lines in Gerador.ListaDeAlertas
// (never emptied by it) and the result is false, with the request still complete. LerXML lets
// file errors pass; LerXMLFromString never raises.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"
#include "dfe/xml/pcnLeitor.h"
#include "dfe/xml/pcnSignature.h"
#include "nfe/component/pcnRetInutNFe.h"

class TinutNFe {
 public:
  TGerador Gerador;
  TLeitor Leitor;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  int cUF = 0;
  int ano = 0;  // two or four digits; GerarXML leaves two
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  std::string xJust;
  std::string ID;  // computed by GerarXML
  std::string Versao;
  TRetInutNFe RetInutNFe;
  TSignature signature;
  std::string XML;  // the text last read by LerXMLFromString

  bool GerarXML();
  // The Id's digits followed by "-ped-inu.xml".
  std::string ObterNomeArquivo() const;
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);
};
