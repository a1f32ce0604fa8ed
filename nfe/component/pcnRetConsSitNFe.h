#pragma once
// TRetConsSitNFe: reader of the consultation reply retConsSitNFe: the invoice's situation, its
// authorisation protocol, the cancellation data of the older layouts and every authorised event
// registered for it (each procEventoNFe read by TRetEventoNFe). The authorisation service also
// reads a synchronous authorisation reply with it, hence nRec.
//
// Each reading starts from an empty protocol, cancellation record and event list: nothing of an
// earlier reply survives into the next. The caller puts the reply into Leitor.Arquivo and calls
// LerXml, which never raises: false when the root is absent (then nothing changes) or a field
// cannot be read (what was read stays). An absent or unknown environment code reads as
// production with tpAmbInformado false.

#include <memory>
#include <string>

#include "dfe/xml/pcnLeitor.h"
#include "nfe/component/pcnRetEnvEventoNFe.h"
#include "nfe/model/pcnProcNFe.h"
#include "platform/ZUDEdAzuvavEzez.h"

// Cancellation data of the older layouts (infCanc).
class TRetCancNFe {
 public:
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  TDateTime dhRecbto;
  int cStat = 0;
  int cUF = 0;
  std::string chNFE;
  std::string verAplic;
  std::string nProt;
  std::string xMotivo;
};

class TRetEventoNFeCollectionItem {
 public:
  TRetEventoNFe RetEventoNFe;
};
class TRetEventoNFeCollection : public ZUDEdAzuvavEzez<TRetEventoNFeCollectionItem> {};

class TRetConsSitNFe {
 public:
  TLeitor Leitor;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  std::string chNfe;
  TProcNFe protNFe;  // the authorisation protocol; empty when the reply carries none
  TRetCancNFe retCancNFe;
  std::string nRec;
  std::string XMLprotNFe;  // the protNFe element exactly as received

  // Created by the first LerXml; null before it.
  TRetEventoNFeCollection* procEventoNFe() { return FprocEventoNFe.get(); }

  bool LerXml();

 private:
  std::unique_ptr<TRetEventoNFeCollection> FprocEventoNFe;
};
