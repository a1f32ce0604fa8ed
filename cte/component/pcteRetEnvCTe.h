#pragma once
// The replies of the CT-e reception service.
//
// TretEnvCTe: the reply to a batch sent for asynchronous processing ("retEnviCte" or
// "retEnviCTe"): whether the batch was received, its receipt number and the mean processing time.
//
// TRetRecepcaoSincCTe: the reply to a document sent on its own (a synchronous CT-e "retCTe", a
// CT-e OS "retCTeOS", a GTV-e "retGTVe"; "retEnviOS", "retConsReciCTe" and "retConsSitCTe" are
// read alike), with the document's protocol when it carries one. The root is found by its name,
// whatever its case, so no text of the reply is rewritten before reading.
//
// The caller puts the reply into Leitor.Arquivo and calls LerXml, which never raises: false when
// the root is absent or a field cannot be read (what was read before stays). Missing elements read
// as empty, 0 and the zero date.

#include <string>

#include "cte/model/pcteProcCTe.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"

namespace cte {

class TInfREC {
 public:
  std::string nRec;    // the receipt to poll with
  TDateTime dhRecbto;  // the reply's own moment of receipt
  int tMed = 0;        // mean processing time, in seconds
};

class TretEnvCTe {
 public:
  TLeitor Leitor;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TInfREC infRec;

  bool LerXml();
};

class TRetRecepcaoSincCTe {
 public:
  TLeitor Leitor;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  std::string chCTe;       // the protocol's key
  TProcCTe protCTe;        // the protocol's fields; cStat 0 without a protocol
  std::string XMLprotCTe;  // the whole protCTe element as received

  bool LerXml();
};

}  // namespace cte
