#pragma once
// TConsReciDFe: the batch-receipt query of NF-e and CT-e ("consReci" + suffix), which asks for the
// protocols of a batch sent asynchronously. The caller fills tpAmb and nRec and calls GerarXML.
//
// Never raises: problems (a receipt number that is not 15 digits, say) become alert lines in
// Gerador.ListaDeAlertas, and GerarXML answers false while that list holds any.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"

class TConsReciDFe {
 public:
  // ATagGrupoMsg: "NFe" gives consReciNFe, "CTe" consReciCTe.
  TConsReciDFe(const std::string& AVersao, const std::string& ANamespace,
               const std::string& ATagGrupoMsg);

  TGerador Gerador;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string nRec;

  bool GerarXML();
  // The digits of nRec followed by "-ped-rec.xml".
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao;
  std::string FNamespace;
  std::string FtagGrupoMsg;
};
