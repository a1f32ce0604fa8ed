#pragma once
// TConsSitNFe: the consultation request consSitNFe, asking for the situation of one NF-e by its
// access key. The caller sets Versao, tpAmb and chNFe, calls GerarXML and sends
// Gerador.ArquivoFormatoXML.
//
// Never raises: problems (a key of the wrong size, for one) become alert lines in
// Gerador.ListaDeAlertas, which GerarXML does not empty, and the result is false.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"

class TConsSitNFe {
 public:
  TGerador Gerador;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string chNFe;  // written as given
  std::string Versao;

  bool GerarXML();
  // The key's digits followed by "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};
