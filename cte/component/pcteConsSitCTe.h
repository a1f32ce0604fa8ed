#pragma once
// The CT-e query by key: the request "consSitCTe" (TConsSitCTe) and the reader of its answer
// "retConsSitCTe" (TRetConsSitCTe): the authorisation protocol, an old-style cancellation and the
// processed events of the document.
//
// TConsSitCTe::GerarXML never raises: problems (a key that is not a valid access key) are alerts
// and the result is false while there is any. TRetConsSitCTe::LerXml is false when the answer has
// no retConsSitCTe or cannot be read; it never raises.

#include <memory>
#include <string>

#include "cte/component/pcteRetEventoCTe.h"
#include "cte/model/pcteProcCTe.h"
#include "dfe/xml/pcnGerador.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/ZUDEdAzuvavEzez.h"

namespace cte {

class TConsSitCTe {
 public:
  TGerador Gerador;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
  std::string chCTe;
  std::string Versao;
  bool GerarXML();
};

class TRetCancCTe {
 public:
  std::string versao;
  std::string Id;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chCTe;
  TDateTime dhRecbto;
  std::string nProt;
};

class TRetEventoCTeCollectionItem {
 public:
  TRetEventoCTe RetEventoCTe;
};
class TRetEventoCTeCollection : public ZUDEdAzuvavEzez<TRetEventoCTeCollectionItem> {};

class TRetConsSitCTe {
 public:
  TLeitor Leitor;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chCTe;
  TProcCTe protCTe;
  TRetCancCTe retCancCTe;
  TRetEventoCTeCollection procEventoCTe;
  std::string XMLprotCTe;
  bool LerXml();
};

}  // namespace cte
