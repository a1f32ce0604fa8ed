#pragma once
// TProcCTe: the authority's authorisation protocol of one transport document, as the document
// keeps it (TCTe::procCTe) and the query replies keep theirs, and the builder of the processed
// file: the signed CTe, CTeOS or GTVe followed by its protCTe under cteProc, cteOSProc or
// GTVeProc, chosen by the model digits of the document's key.
//
// GerarXML takes the document and the protocol texts as given (XML_CTe, XML_prot) or, when both
// are empty, loads the document from PathCTe and takes the protocol from a receipt reply
// (PathRetConsReciCTe), a situation reply (PathRetConsSitCTe) or the protocol fields. Every problem
// is an alert line in Gerador.ListaDeAlertas (IDs "XR01", "XR04", "XR06"); it returns true only
// when it wrote the file into Gerador.ArquivoFormatoXML and no alert remains, and a false run
// leaves the output empty. The protocol it attaches carries the document's own key; field texts
// are escaped. Only a file that exists but cannot be read raises (ETextFile, ELeitorException).

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"
#include "platform/DateTime.h"

namespace cte {

class TProcCTe {
 public:
  TProcCTe();

  TGerador Gerador;  // receives the file and the alerts
  std::string PathCTe;
  std::string PathRetConsReciCTe;
  std::string PathRetConsSitCTe;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chCTe;
  TDateTime dhRecbto;
  std::string nProt;  // empty: the document has no protocol
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Id;      // of infProt; empty when none
  std::string Versao;  // versao of the envelope and of a rebuilt protCTe
  int cMsg = 0;
  std::string xMsg;
  std::string XML_CTe;
  std::string XML_prot;

  // Copies the paths, the protocol fields and the texts; not the generator.
  void Assign(const TProcCTe& Source);

  // Builds the file. After a file-mode run XML_CTe, XML_prot, chCTe and nProt hold what was
  // found, so a second call joins those texts again.
  bool GerarXML();

 private:
  std::string ProtocoloDoRecibo();
  std::string ProtocoloDaSituacao();
  std::string ProtocoloDosCampos() const;
};

}  // namespace cte
