/*
 * Reads the answer to a number voiding in three searches, each begun by putting the whole text
 * back into Leitor.Grupo. The first takes the request's Id, the second the answer's fields and the
 * last the justification. The fields depend on the group extracted just before them, so the order
 * matters.
 */
#include "cte/component/pcteRetInutCTe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"

namespace cte {

bool TRetInutCTe::LerXml() {
  using enum TpcnTipoCampo;
  try {
    TLeitor& L = Leitor;
    L.Grupo = L.Arquivo;
    if (!L.rExtrai(1, "inutCTe").empty()) Id = L.rAtributo("Id", "infInut");
    L.Grupo = L.Arquivo;
    std::string resposta = L.rExtrai(1, "retInutCTe");
    if (resposta.empty()) {
      L.Grupo = L.Arquivo;
      // A bare infInut is accepted as the answer too; versao then keeps its earlier value.
      resposta = L.rExtrai(1, "infInut");
      if (resposta.empty()) return false;
    } else {
      versao = L.rAtributo("versao", "retInutCTe");
    }
    bool informado = false;
    tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
    verAplic = L.rCampo(tcStr, "verAplic").AsString();
    cStat = L.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
    cUF = L.rCampo(tcInt, "cUF").AsInteger();
    // With any other status, the range, nProt and dhRecbto stay as they were, zero or empty on a
    // new object.
    if (cStat == 102) {
      ano = L.rCampo(tcInt, "ano").AsInteger();
      CNPJ = L.rCampo(tcStr, "CNPJ").AsString();
      Modelo = L.rCampo(tcInt, "mod").AsInteger();
      Serie = L.rCampo(tcInt, "serie").AsInteger();
      nCTIni = L.rCampo(tcInt, "nCTIni").AsInteger();
      nCTFin = L.rCampo(tcInt, "nCTFin").AsInteger();
      dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
      nProt = L.rCampo(tcStr, "nProt").AsString();
    }
    L.Grupo = L.Arquivo;
    if (!L.rExtrai(1, "infInut").empty()) xJust = L.rCampo(tcStr, "xJust").AsString();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
