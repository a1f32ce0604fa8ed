/*
 * Writes the query for one CT-e key and reads the answer into plain fields. The reading goes from
 * the outside in: first the answer's own status, then the protocol, the cancellation and the
 * events, each cut out of the same Leitor. The status read first decides which of the later parts
 * are looked for. A TRetConsSitCTe can be read again, but only the three statuses and the event
 * list are reset.
 */
#include "cte/component/pcteConsSitCTe.h"

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "platform/ZUZaUtil.h"

namespace cte {

using enum TpcnTipoCampo;

bool TConsSitCTe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ListaDeAlertas.clear();
  // The name goes in with its attributes, while the closing call below takes the bare name. Versao
  // is escaped because it lands inside an attribute.
  Gerador.wGrupo("consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"" +
                 CodificarEntidadesXML(Versao) + "\"");
  Gerador.wCampo(tcStr, "EP03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(tcStr, "EP04", "xServ", 9, 9, 1, std::string("CONSULTAR"), "Descrição do serviço");
  Gerador.wCampo(tcEsp, "EP05", "chCTe", 44, 44, 1, SomenteNumeros(chCTe), "Chave do CTe");
  // The alert does not stop the writing: the request is complete even when the result is false.
  if (!ValidarChaveAcesso(chCTe))
    Gerador.wAlerta("EP05", "chCTe", "Chave do CTe", "Chave do CTe inválida");
  Gerador.wGrupo("/consSitCTe");
  return Gerador.ListaDeAlertas.empty();
}

bool TRetConsSitCTe::LerXml() {
  // Cleared before anything can fail, so that a failed read does not leave the status of an
  // earlier answer.
  cStat = 0;
  protCTe.cStat = 0;
  retCancCTe.cStat = 0;
  try {
    TLeitor& L = Leitor;
    if (L.rExtrai(1, "retConsSitCTe").empty()) return false;
    bool informado = false;
    versao = L.rAtributo("versao", "retConsSitCTe");
    tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
    verAplic = L.rCampo(tcStr, "verAplic").AsString();
    cStat = L.rCampo(tcInt, "cStat").AsInteger();
    xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
    cUF = L.rCampo(tcInt, "cUF").AsInteger();

    // With any other status the protocol is not looked for and protCTe.cStat stays 0.
    if (cStat == 100 || cStat == 101 || cStat == 104 || cStat == 110 || cStat == 129 ||
        cStat == 301) {
      const std::string prot = L.rExtrai(1, "protCTe");
      if (!prot.empty()) {
        // The raw text is kept even when the protocol has no infProt to read.
        XMLprotCTe = prot;
        if (!L.rExtrai(2, "infProt").empty()) {
          protCTe.Id = L.rAtributo("Id", "infProt");
          protCTe.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
          protCTe.verAplic = L.rCampo(tcStr, "verAplic").AsString();
          protCTe.chCTe = L.rCampo(tcStr, "chCTe").AsString();
          protCTe.dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
          protCTe.nProt = L.rCampo(tcStr, "nProt").AsString();
          protCTe.digVal = L.rCampo(tcStr, "digVal").AsString();
          protCTe.cStat = L.rCampo(tcInt, "cStat").AsInteger();
          protCTe.xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
          protCTe.cMsg = L.rCampo(tcInt, "cMsg").AsInteger();
          protCTe.xMsg = L.rCampo(tcStr, "xMsg").AsString();
          chCTe = protCTe.chCTe;
        }
      }
    }
    // Comes after the protocol, so when both parts are there the cancellation's key is the one
    // left in chCTe.
    if (cStat == 101 && !L.rExtrai(1, "infCanc").empty()) {
      TRetCancCTe& c = retCancCTe;
      c.Id = L.rAtributo("Id", "infCanc");
      c.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
      c.verAplic = L.rCampo(tcStr, "verAplic").AsString();
      c.cStat = L.rCampo(tcInt, "cStat").AsInteger();
      c.xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
      c.cUF = L.rCampo(tcInt, "cUF").AsInteger();
      c.chCTe = L.rCampo(tcStr, "chCTe").AsString();
      c.dhRecbto = L.rCampo(tcDatHor, "dhRecbto").AsDateTime();
      c.nProt = L.rCampo(tcStr, "nProt").AsString();
      chCTe = c.chCTe;
    }
    procEventoCTe.Clear();
    for (int i = 1;; ++i) {
      // Occurrences are counted from 1, and the first empty one ends the list.
      const std::string ev = L.rExtrai(1, "procEventoCTe", "", i);
      if (ev.empty()) break;
      TRetEventoCTe& r = procEventoCTe.New().RetEventoCTe;
      r.Leitor.Arquivo = ev;
      r.XML = ev;
      // The result is not looked at: an event that cannot be read keeps its place in the list,
      // with its text in XML.
      r.LerXml();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
