#pragma once
// TAdmCSCNFCe: the request admCscNFCe of the NFC-e security-code (CSC) administration: list the
// active codes, ask for a new one, or revoke one (idCsc and codigoCsc are written only then).
//
// Never raises: problems (a CNPJ root that is not eight characters, a revocation without its
// 16-character code) become alert lines in Gerador.ListaDeAlertas, which GerarXML does not
// empty, and the result is false.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"

class TAdmCSCNFCe {
 public:
  TGerador Gerador;
  std::string Versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  TpcnIndOperacao indOP = TpcnIndOperacao::ioConsultaCSC;
  std::string raizCNPJ;  // the first eight digits of the issuer's CNPJ
  int idCsc = 0;
  std::string codigoCsc;

  bool GerarXML();
  // The current local time as YYYYMMDDhhnnss followed by "-ped-csc.xml".
  std::string ObterNomeArquivo() const;
};
