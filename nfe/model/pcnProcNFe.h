#pragma once
// TProcNFe: the authority's authorisation protocol of one NF-e, as the document keeps it
// (TNFe::procNFe) and the writer wraps it into nfeProc. This holds the protocol record only; the
// builder of the stand-alone authorised-invoice file (its generator, the file paths and GerarXML)
// belongs with the NF-e reader and is added to this class there.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "platform/DateTime.h"

class TProcNFe {
 public:
  std::string PathNFe;
  std::string PathRetConsReciNFe;
  std::string PathRetConsSitNFe;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chNFe;
  TDateTime dhRecbto;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Versao;
  int cMsg = 0;
  std::string xMsg;
  std::string XML_NFe;
  std::string XML_prot;

  // Copies every field of the protocol.
  void Assign(const TProcNFe& Source) {
    if (this == &Source) return;
    PathNFe = Source.PathNFe;
    PathRetConsReciNFe = Source.PathRetConsReciNFe;
    PathRetConsSitNFe = Source.PathRetConsSitNFe;
    tpAmb = Source.tpAmb;
    verAplic = Source.verAplic;
    chNFe = Source.chNFe;
    dhRecbto = Source.dhRecbto;
    nProt = Source.nProt;
    digVal = Source.digVal;
    cStat = Source.cStat;
    xMotivo = Source.xMotivo;
    Versao = Source.Versao;
    cMsg = Source.cMsg;
    xMsg = Source.xMsg;
    XML_NFe = Source.XML_NFe;
    XML_prot = Source.XML_prot;
  }
};
