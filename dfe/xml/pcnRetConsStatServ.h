#pragma once
// TRetConsStatServ: reader of the service-status reply ("retConsStatServ" + suffix). The caller
// puts the reply into Leitor.Arquivo and calls LerXml.
//
// LerXml never raises: false when the reply group is missing (nothing is changed then) or a
// field cannot be read (the fields read before it keep their values). An environment code that is
// absent or unknown leaves tpAmb at production, as callers expect, with tpAmbInformado false.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"

class TRetConsStatServ {
 public:
  explicit TRetConsStatServ(const std::string& ATagGrupoMsg = "") : FtagGrupoMsg(ATagGrupoMsg) {}

  TLeitor Leitor;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;  // the reply carried a known environment code
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  int tMed = 0;
  TDateTime dhRetorno;
  std::string xObs;

  bool LerXml();

 private:
  std::string FtagGrupoMsg;
};

// An environment code read from a reply: the value (production when absent or unknown) and
// whether the code was one of the table's.
TpcnTipoAmbiente LerTipoAmbiente(const std::string& Codigo, bool& Informado);
