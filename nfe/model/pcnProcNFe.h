#pragma once
// TProcNFe: the authority's authorisation protocol of one NF-e, as the document keeps it
// (TNFe::procNFe), and the builder of the authorised-invoice file nfeProc: the signed NFe followed
// by its protNFe, under one root with the NF-e namespace.
//
// GerarXML takes the NF-e and the protocol texts as given (XML_NFe, XML_prot) or builds them from
// an NF-e file and either a batch-receipt reply, a situation reply or the protocol fields. It never
// raises: every problem is an alert line in Gerador.ListaDeAlertas. It promises that the protocol
// it attaches is one whose chNFe is the NF-e's own key, that it returns false whenever it wrote no
// file (an alert then says which part was missing), and that field texts are escaped.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"
#include "platform/DateTime.h"

class TProcNFe {
 public:
  // The declaration is no group the alerts should name.
  TProcNFe() { Gerador.FIgnorarTagNivel = "|?xml version|"; }

  TGerador Gerador;  // receives the file and the alerts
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
  // Set by the NF-e reader: whether tpAmb held a known code (absent or unknown reads as
  // production); whether the protocol's digVal is not the digest of the note it came with (it
  // authorised another text); whether the text held a protocol of another key, which is never
  // taken.
  bool tpAmbInformado = false;
  bool digValDivergente = false;
  bool protocoloDeOutraChave = false;

  // Copies every field of the protocol and the texts; not the generator.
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
    tpAmbInformado = Source.tpAmbInformado;
    digValDivergente = Source.digValDivergente;
    protocoloDeOutraChave = Source.protocoloDeOutraChave;
  }

  // Builds the file into Gerador.ArquivoFormatoXML. With XML_NFe or XML_prot already set, those
  // two texts are joined as they are; otherwise the NF-e is loaded from PathNFe and the protocol
  // taken from the one reply path that is set, or built from the fields when neither is. The
  // texts found are left in XML_NFe, XML_prot, chNFe and nProt for the caller to inspect. True
  // only when the file was written and no alert remains.
  bool GerarXML();
};
