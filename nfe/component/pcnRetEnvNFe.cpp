/*
 * Fills the object's fields from the retEnviNFe element of the caller's text, with exceptions
 * derived from std::exception turned into a false result.
 */
#include "nfe/component/pcnRetEnvNFe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"

bool TretEnvNFe::LerXml() {
  using enum TpcnTipoCampo;
  try {
    TLeitor& L = Leitor;
    L.Grupo = L.Arquivo;
    if (L.rExtrai(1, "retEnviNFe").empty()) return false;
    versao = L.rAtributo("versao", "retEnviNFe");
    tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), tpAmbInformado);
    verAplic = L.rCampo(tcStr, "verAplic").AsString();
    cStat = L.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
    cUF = L.rCampo(tcInt, "cUF").AsInteger();
    infRec.nRec = L.rCampo(tcStr, "nRec").AsString();
    infRec.dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
    infRec.tMed = L.rCampo(tcInt, "tMed").AsInteger();
    // True means only that the reply was readable: a rejection such as cStat 225 also ends here,
    // so callers must look at cStat.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
