#pragma once
// TretEnvNFe: reader of the authorisation service's reply retEnviNFe to a batch sent for
// asynchronous processing: whether the batch was received, its receipt number and the average
// processing time. (A synchronous reply, with the protNFe itself, is read by TRetConsSitNFe.)
//
// The caller puts the reply into Leitor.Arquivo and calls LerXml, which never raises: false when
// the root is absent (nothing changes) or a field cannot be read (what was read stays). Missing
// elements read as empty, 0 and the zero date. An absent or unknown environment code reads as
// production with tpAmbInformado false.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"

class TInfREC {
 public:
  std::string nRec;    // the receipt to poll with
  TDateTime dhRecbto;  // the reply's own moment of receipt
  int tMed = 0;        // average processing time, in seconds
};

class TretEnvNFe {
 public:
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  int cStat = 0;
  TLeitor Leitor;
  int cUF = 0;
  std::string verAplic;
  std::string xMotivo;
  TInfREC infRec;

  bool LerXml();
};
