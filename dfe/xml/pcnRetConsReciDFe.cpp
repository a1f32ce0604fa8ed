/*
 * Reads a batch-receipt reply into TRetConsReciDFe: first the batch fields, then, for status 104,
 * one item per protocol group. The suffix given to the constructor completes the tag names, so the
 * same code serves several document types. Each rExtrai call moves Leitor.Grupo, and the fields
 * that follow it are read from there.
 */
#include "dfe/xml/pcnRetConsReciDFe.h"

#include <exception>

#include "dfe/xml/pcnRetConsStatServ.h"

namespace {

std::string Motivo(int cStat, const std::string& texto, bool comoRecebido) {
  return cStat == 302 && !comoRecebido ? std::string(kMotivoUsoDenegado302) : texto;
}

}  // namespace

bool TRetConsReciDFe::LerXML() {
  using enum TpcnTipoCampo;
  try {
    Leitor.Grupo = Leitor.Arquivo;
    const std::string raiz = "retConsReci" + FtagGrupoMsg;
    if (Leitor.rExtrai(1, raiz).empty()) return false;
    // Stands after the check of the group, so a text with another root does not cost the caller
    // the protocols already read.
    FProtDFe.Clear();  // a second reading replaces the protocols, it does not repeat them
    versao = Leitor.rAtributo("versao", raiz);
    tpAmb = LerTipoAmbiente(Leitor.rCampo(tcStr, "tpAmb").AsString(), tpAmbInformado);
    verAplic = Leitor.rCampo(tcStr, "verAplic").AsString();
    nRec = Leitor.rCampo(tcStr, "nRec").AsString();
    cStat = Leitor.rCampo(tcInt, "cStat").AsInteger();
    // Needs cStat from the line above, since Motivo replaces the text by the fixed reason when the
    // status is 302.
    xMotivo = Motivo(cStat, Leitor.rCampo(tcStr, "xMotivo").AsString(), MotivoComoRecebido);
    cUF = Leitor.rCampo(tcInt, "cUF").AsInteger();
    cMsg = Leitor.rCampo(tcInt, "cMsg").AsInteger();
    xMsg = Leitor.rCampo(tcStr, "xMsg").AsString();

    if (cStat == 104) {
      const std::string prot = "prot" + FtagGrupoMsg;
      for (int i = 1;; ++i) {
        const std::string grupo = Leitor.rExtrai(2, prot, "", i);
        if (grupo.empty()) break;
        TProtDFeCollectionItem& item = FProtDFe.New();
        // Stored before the next cut, so an item without infProt still keeps its received text and
        // its place in the list, with the other fields at their defaults.
        item.XMLprotDFe = grupo;
        if (Leitor.rExtrai(3, "infProt").empty()) continue;
        item.Id = Leitor.rAtributo("Id", "infProt");
        item.tpAmb = LerTipoAmbiente(Leitor.rCampo(tcStr, "tpAmb").AsString(), item.tpAmbInformado);
        item.verAplic = Leitor.rCampo(tcStr, "verAplic").AsString();
        item.chDFe = Leitor.rCampo(tcStr, "ch" + FtagGrupoMsg).AsString();
        // A malformed date ends the whole reading: this item keeps what was set above, and later
        // protocols are not added.
        item.dhRecbto = Leitor.rCampo(tcDatHor, "dhRecbto").AsDateTime();
        item.nProt = Leitor.rCampo(tcStr, "nProt").AsString();
        item.digVal = Leitor.rCampo(tcStr, "digVal").AsString();
        item.cStat = Leitor.rCampo(tcInt, "cStat").AsInteger();
        item.xMotivo =
            Motivo(item.cStat, Leitor.rCampo(tcStr, "xMotivo").AsString(), MotivoComoRecebido);
        item.cMSg = Leitor.rCampo(tcInt, "cMsg").AsInteger();
        item.xMsg = Leitor.rCampo(tcStr, "xMsg").AsString();
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
