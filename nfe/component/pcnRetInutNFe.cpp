/*
 * Reads a voiding reply in successive extractions from one text: the request for its Id, the reply
 * for its result fields, then infInut for the reason.
 */
#include "nfe/component/pcnRetInutNFe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"

bool TRetInutNFe::LerXml() {
  using enum TpcnTipoCampo;
  try {
    TLeitor& L = Leitor;
    L.Grupo = L.Arquivo;
    if (!L.rExtrai(1, "inutNFe").empty()) Id = L.rAtributo("Id");

    std::string raiz = "retInutNFe";
    // A text without the retInutNFe wrapper is accepted when it has infInut; raiz keeps the name
    // that matched, because versao is an attribute of that element.
    if (L.rExtrai(1, raiz).empty()) {
      raiz = "infInut";
      if (L.rExtrai(1, raiz).empty()) return false;
    }
    versao = L.rAtributo("versao", raiz);
    tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), tpAmbInformado);
    verAplic = L.rCampo(tcStr, "verAplic").AsString();
    cStat = L.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
    cUF = L.rCampo(tcInt, "cUF").AsInteger();
    ano = L.rCampo(tcInt, "ano").AsInteger();
    CNPJ = L.rCampo(tcStr, "CNPJ").AsString();
    if (cUF == 51 && CNPJ.empty()) CNPJ = L.rCampo(tcStr, "CPF").AsString();
    Modelo = L.rCampo(tcInt, "mod").AsInteger();
    Serie = L.rCampo(tcInt, "serie").AsInteger();
    nNFIni = L.rCampo(tcInt, "nNFIni").AsInteger();
    nNFFin = L.rCampo(tcInt, "nNFFin").AsInteger();
    dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
    nProt = L.rCampo(tcStr, "nProt").AsString();

    // A missing infInut is no failure here: xJust keeps its value and the result is still true.
    if (!L.rExtrai(1, "infInut").empty()) xJust = L.rCampo(tcStr, "xJust").AsString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
