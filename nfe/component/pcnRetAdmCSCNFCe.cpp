#include "nfe/component/pcnRetAdmCSCNFCe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"

bool TRetAdmCSCNFCe::LerXml() {
  using enum TpcnTipoCampo;
  try {
    TLeitor& L = Leitor;
    L.Grupo = L.Arquivo;
    if (L.rExtrai(1, "retAdmCscNFCe").empty()) return false;
    versao = L.rAtributo("versao", "retAdmCscNFCe");
    tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), tpAmbInformado);
    bool ok = false;
    indOP = CodigoParaIndOperacao(ok, L.rCampo(tcStr, "indOp").AsString());
    cStat = L.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
    int achados = 0;
    for (int i = 1; !L.rExtrai(2, "dadosCsc", "", i).empty(); ++i) {
      TRetdadosCscCollectionItem& item = dadosCsc.New();
      item.idCsc = L.rCampo(tcInt, "idCsc").AsInteger();
      item.codigoCsc = L.rCampo(tcStr, "codigoCsc").AsString();
      ++achados;
    }
    if (achados == 0) dadosCsc.New();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
