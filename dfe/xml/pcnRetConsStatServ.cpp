/*
 * Reads a service-status reply field by field into TRetConsStatServ and turns environment codes
 * into their enum value. LerTipoAmbiente is also called by the batch-receipt reader.
 */
#include "dfe/xml/pcnRetConsStatServ.h"

#include <exception>

// The converted value counts only if the conversion reports success. Code 3, for example, gives
// production with Informado false, so callers must look at the flag to tell it from a real 1.
TpcnTipoAmbiente LerTipoAmbiente(const std::string& Codigo, bool& Informado) {
  bool ok = false;
  TpcnTipoAmbiente t = CodigoParaTipoAmbiente(ok, Codigo);
  Informado = ok;
  return ok ? t : TpcnTipoAmbiente::taProducao;
}

bool TRetConsStatServ::LerXml() {
  using enum TpcnTipoCampo;
  try {
    Leitor.Grupo = Leitor.Arquivo;
    if (Leitor.rExtrai(1, "retConsStatServ" + FtagGrupoMsg).empty()) return false;
    versao = Leitor.rAtributo("versao", "retConsStatServ" + FtagGrupoMsg);
    tpAmb = LerTipoAmbiente(Leitor.rCampo(tcStr, "tpAmb").AsString(), tpAmbInformado);
    verAplic = Leitor.rCampo(tcStr, "verAplic").AsString();
    cStat = Leitor.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = Leitor.rCampo(tcStr, "xMotivo").AsString();
    cUF = Leitor.rCampo(tcInt, "cUF").AsInteger();
    dhRecbto = Leitor.rCampo(tcDatHor, "dhRecbto").AsDateTime();
    tMed = Leitor.rCampo(tcInt, "tMed").AsInteger();
    dhRetorno = Leitor.rCampo(tcDatHor, "dhRetorno").AsDateTime();
    xObs = Leitor.rCampo(tcStr, "xObs").AsString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
