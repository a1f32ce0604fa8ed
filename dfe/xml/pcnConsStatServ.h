#pragma once
// TConsStatServ: the service-status request of NF-e and CT-e ("consStatServ" + suffix). The
// caller fills tpAmb and cUF, calls GerarXML and sends Gerador.ArquivoFormatoXML.
//
// Never raises: problems become alert lines in Gerador.ListaDeAlertas (which GerarXML does not
// empty), and GerarXML answers false while that list holds any; the message is written anyway.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"

class TConsStatServ {
 public:
  // AVersao "4.00"; ANamespace the whole declaration (xmlns="..."), empty for none; ATagGrupoMsg
  // the family's suffix of the root ("" for NF-e, "Cte"/"CTe" for CT-e); AGerarcUF asks for cUF.
  TConsStatServ(const std::string& AVersao, const std::string& ANamespace,
                const std::string& ATagGrupoMsg, bool AGerarcUF);

  TGerador Gerador;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  int cUF = 0;

  bool GerarXML();
  // The current local time as YYYYMMDDhhnnss followed by "-ped-sta.xml".
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao;
  std::string FNamespace;
  std::string FtagGrupoMsg;
  bool FGerarcUF;
};

// YYYYMMDDhhnnss of a date-time, each part zero-filled: the stamp of request file names.
std::string CarimboNomeArquivo(const TDateTime& DataHora);
