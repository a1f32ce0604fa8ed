#include "nfe/component/pcnRetConsSitNFe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"

namespace {

bool Entre(int v, std::initializer_list<int> lista) {
  for (int x : lista)
    if (x == v) return true;
  return false;
}

}  // namespace

bool TRetConsSitNFe::LerXml() {
  using enum TpcnTipoCampo;
  try {
    TLeitor& L = Leitor;
    L.Grupo = L.Arquivo;
    if (L.rExtrai(1, "retConsSitNFe").empty()) return false;

    // A reply speaks only for itself: no protocol, cancellation or event of an earlier one stays.
    protNFe.Assign(TProcNFe());
    XMLprotNFe.clear();
    retCancNFe = TRetCancNFe();
    FprocEventoNFe = std::make_unique<TRetEventoNFeCollection>();

    versao = L.rAtributo("versao", "retConsSitNFe");
    tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), tpAmbInformado);
    verAplic = L.rCampo(tcStr, "verAplic").AsString();
    nRec = L.rCampo(tcStr, "nRec").AsString();
    cStat = L.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
    cUF = L.rCampo(tcInt, "cUF").AsInteger();
    dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
    chNfe = L.rCampo(tcStr, "chNFe").AsString();

    if (Entre(cStat, {100, 101, 104, 110, 150, 151, 155, 301, 302, 303})) {
      const std::string prot = L.rExtrai(1, "protNFe");
      if (!prot.empty()) {
        XMLprotNFe = prot;
        if (!L.rExtrai(2, "infProt").empty()) {
          bool informado = false;
          protNFe.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
          protNFe.verAplic = L.rCampo(tcStr, "verAplic").AsString();
          protNFe.chNFe = L.rCampo(tcStr, "chNFe").AsString();
          protNFe.dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
          protNFe.nProt = L.rCampo(tcStr, "nProt").AsString();
          protNFe.digVal = L.rCampo(tcStr, "digVal").AsString();
          protNFe.cStat = L.rCampo(tcInt, "cStat").AsInteger();
          protNFe.xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
          protNFe.cMsg = L.rCampo(tcInt, "cMsg").AsInteger();
          protNFe.xMsg = L.rCampo(tcStr, "xMsg").AsString();
        }
      }
    }

    if (Entre(cStat, {101, 151, 155}) && !L.rExtrai(1, "infCanc").empty()) {
      bool informado = false;
      retCancNFe.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
      retCancNFe.verAplic = L.rCampo(tcStr, "verAplic").AsString();
      retCancNFe.cStat = L.rCampo(tcInt, "cStat").AsInteger();
      retCancNFe.xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
      retCancNFe.cUF = L.rCampo(tcInt, "cUF").AsInteger();
      retCancNFe.chNFE = L.rCampo(tcStr, "chNFe").AsString();
      retCancNFe.dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
      retCancNFe.nProt = L.rCampo(tcStr, "nProt").AsString();
    }

    for (int i = 1;; ++i) {
      const std::string grupo = L.rExtrai(1, "procEventoNFe", "", i);
      if (grupo.empty()) break;
      TRetEventoNFe& r = FprocEventoNFe->New().RetEventoNFe;
      r.Leitor.Arquivo = grupo;
      r.XML = grupo;
      r.LerXml();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
