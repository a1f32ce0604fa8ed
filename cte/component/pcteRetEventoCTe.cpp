/*
 * Reads a text that may hold an event, the reply to one, or both, in two passes over the same
 * Leitor. Each rExtrai call picks a group at a given depth, an empty result meaning it is absent,
 * and the rCampo calls that follow take their values from that group, so the order of calls
 * decides which element a value comes from. The first pass fills InfEvento and signature; the
 * second appends an item to retEvento for each result and copies its status to the object's own
 * fields. An exception in either pass ends the reading with false.
 */
#include "cte/component/pcteRetEventoCTe.h"

#include <exception>

#include "cte/component/internal/CTeEventosTexto.h"
#include "dfe/xml/pcnRetConsStatServ.h"

namespace cte {

using ctews::Codigo;

namespace {}  // namespace

bool TRetEventoCTe::LerXml() {
  using enum TpcnTipoCampo;
  // Only this flag is reset. A second call on the same object appends to retEvento and to the
  // lists of detEvento after the earlier items, so read each text with a fresh object.
  FEncontrado = false;
  try {
    TLeitor& L = Leitor;
    std::string raiz = "eventoCTe";
    // The root is extracted again below under the name that was settled on, which leaves level 1
    // on the event for the level 2 searches.
    if (L.rExtrai(1, raiz).empty()) raiz = "evento";
    if (!L.rExtrai(1, raiz).empty()) {
      // Set before any field is read, so a date that fails to parse further down cannot undo it.
      FEncontrado = true;
      if (!L.rExtrai(2, "infEvento").empty()) {
        TInfEvento& e = InfEvento;
        bool informado = false;
        e.Id = L.rAtributo("Id", "infEvento");
        e.cOrgao(L.rCampo(tcInt, "cOrgao").AsInteger());
        e.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
        e.CNPJ = L.rCampoCNPJCPF();
        e.chCTe = L.rCampo(tcStr, "chCTe").AsString();
        e.dhEvento = L.rCampo(tcDatHor, "dhEvento").AsDateTime();
        e.tpEvento = Codigo(TextoParaTipoEventoCTe, L.rCampo(tcStr, "tpEvento").AsString());
        e.nSeqEvento = L.rCampo(tcInt, "nSeqEvento").AsInteger();
        // One flat list serves every kind of event. The element of the kind, such as
        // evPrestDesacordo, is not extracted; its fields are asked for straight from detEvento.
        if (!L.rExtrai(3, "detEvento").empty()) {
          TDetEvento& d = e.detEvento;
          e.versaoEvento = L.rAtributo("versaoEvento", "detEvento");
          d.descEvento = L.rCampo(tcStr, "descEvento").AsString();
          d.nProt = L.rCampo(tcStr, "nProt").AsString();
          d.xJust = L.rCampo(tcStr, "xJust").AsString();
          d.vICMS = L.rCampo(tcDe2, "vICMS").AsDecimal();
          d.vICMSST = L.rCampo(tcDe2, "vICMSST").AsDecimal();
          d.vTPrest = L.rCampo(tcDe2, "vTPrest").AsDecimal();
          d.vCarga = L.rCampo(tcDe2, "vCarga").AsDecimal();
          d.toma = Codigo(TextoParaTomador, L.rCampo(tcStr, "toma").AsString());
          d.UF = L.rCampo(tcStr, "UF").AsString();
          d.CNPJCPF = L.rCampoCNPJCPF();
          d.IE = L.rCampo(tcStr, "IE").AsString();
          d.modal = Codigo(CodigoParaModal, L.rCampo(tcStr, "modal").AsString());
          d.UFIni = L.rCampo(tcStr, "UFIni").AsString();
          d.UFFim = L.rCampo(tcStr, "UFFim").AsString();
          d.xOBS = L.rCampo(tcStr, "xObs").AsString();
          d.dhEntrega = L.rCampo(tcDatHor, "dhEntrega").AsDateTime();
          d.nDoc = L.rCampo(tcStr, "nDoc").AsString();
          d.xNome = L.rCampo(tcStr, "xNome").AsString();
          d.latitude = L.rCampo(tcDe6, "latitude").AsDouble();
          d.longitude = L.rCampo(tcDe6, "longitude").AsDouble();
          d.hashEntrega = L.rCampo(tcStr, "hashEntrega").AsString();
          d.dhHashEntrega = L.rCampo(tcDatHor, "dhHashEntrega").AsDateTime();
          d.nProtCE = L.rCampo(tcStr, "nProtCE").AsString();
          d.dhTentativaEntrega = L.rCampo(tcDatHor, "dhTentativaEntrega").AsDateTime();
          d.nTentativa = L.rCampo(tcInt, "nTentativa").AsInteger();
          d.tpMotivo = Codigo(TextoParaTpMotivo, L.rCampo(tcStr, "tpMotivo").AsString());
          d.xJustMotivo = L.rCampo(tcStr, "xJustMotivo").AsString();
          d.hashTentativaEntrega = L.rCampo(tcStr, "hashTentativaEntrega").AsString();
          d.dhHashTentativaEntrega = L.rCampo(tcDatHor, "dhHashTentativaEntrega").AsDateTime();
          d.nProtIE = L.rCampo(tcStr, "nProtIE").AsString();
          // Occurrences count from 1 and the first empty one ends the loop: with two corrections,
          // i = 1 and 2 append items and i = 3 stops. The loops come after the plain fields of
          // detEvento because they move the reader to level 4.
          for (int i = 1; !L.rExtrai(4, "infCorrecao", "", i).empty(); ++i) {
            TInfCorrecaoCollectionItem& c = d.infCorrecao.New();
            c.grupoAlterado = L.rCampo(tcStr, "grupoAlterado").AsString();
            c.campoAlterado = L.rCampo(tcStr, "campoAlterado").AsString();
            c.valorAlterado = L.rCampo(tcStr, "valorAlterado").AsString();
            c.nroItemAlterado = L.rCampo(tcInt, "nroItemAlterado").AsInteger();
          }
          for (int i = 1; !L.rExtrai(4, "infGTV", "", i).empty(); ++i) {
            TInfGTVCollectionItem& g = d.infGTV.New();
            g.nDoc = L.rCampo(tcStr, "nDoc").AsString();
            g.id = L.rCampo(tcStr, "id").AsString();
            g.serie = L.rCampo(tcStr, "serie").AsString();
            g.subserie = L.rCampo(tcStr, "subserie").AsString();
            g.dEmi = L.rCampo(tcDat, "dEmi").AsDateTime();
            g.nDV = L.rCampo(tcInt, "nDV").AsInteger();
            g.qCarga = L.rCampo(tcDe4, "qCarga").AsDecimal();
            g.placa = L.rCampo(tcStr, "placa").AsString();
            g.UF = L.rCampo(tcStr, "UF").AsString();
            g.RNTRC = L.rCampo(tcStr, "RNTRC").AsString();
            // From here the reader goes down to level 5, so the fields of infGTV itself, UF among
            // them, must be read above; below, UF would be that of rem or dest.
            for (int k = 1; !L.rExtrai(5, "infEspecie", "", k).empty(); ++k) {
              TInfEspecieCollectionItem& s = g.infEspecie.New();
              s.tpEspecie = Codigo(TextoParaEspecie, L.rCampo(tcStr, "tpEspecie").AsString());
              s.vEspecie = L.rCampo(tcDe2, "vEspecie").AsDecimal();
            }
            // Shared by rem and dest, which have the same fields. A missing group returns early
            // and leaves p as New() made it, instead of reading the fields from the group
            // extracted before.
            auto parte = [&](const char* grupo, TInfRemDest& p) {
              if (L.rExtrai(5, grupo).empty()) return;
              p.CNPJCPF = L.rCampoCNPJCPF();
              p.IE = L.rCampo(tcStr, "IE").AsString();
              p.UF = L.rCampo(tcStr, "UF").AsString();
              p.xNome = L.rCampo(tcStr, "xNome").AsString();
            };
            parte("rem", g.rem);
            parte("dest", g.dest);
          }
          for (int i = 1; !L.rExtrai(4, "infEntrega", "", i).empty(); ++i)
            d.infEntrega.New().chNFe = L.rCampo(tcStr, "chNFe").AsString();
        }
        // Signature is a sibling of infEvento, hence level 2 again. Being inside the infEvento
        // branch, it is read only for an event that has that group.
        if (!L.rExtrai(2, "Signature").empty()) {
          signature.URI = L.rAtributo("URI", "Reference");
          signature.DigestValue = L.rCampo(tcStr, "DigestValue").AsString();
          signature.SignatureValue = L.rCampo(tcStr, "SignatureValue").AsString();
          signature.X509Certificate = L.rCampo(tcStr, "X509Certificate").AsString();
        }
      }
    }

    raiz = "retEnvEvento";
    // Each test uses the current name, so the first root found stays. For a retEventoCTe text the
    // first test fails and changes the name, the second succeeds and the third leaves it alone.
    if (L.rExtrai(1, raiz).empty()) raiz = "retEventoCTe";
    if (L.rExtrai(1, raiz).empty()) raiz = "retEvento";
    // Without a reply the result rests on the first pass: true for a lone event, false when
    // neither was found.
    if (L.rExtrai(1, raiz).empty()) return FEncontrado;
    FEncontrado = true;
    versao = L.rAtributo("versao", raiz);
    bool algum = false;
    for (int i = 1;; ++i) {
      // A processed event has an infEvento in the event and another in the reply; having level 1
      // on the reply root keeps this search to the second.
      const std::string grupo = L.rExtrai(2, "infEvento", "", i);
      if (grupo.empty()) break;
      algum = true;
      TRetInfEvento& r = retEvento.New().RetInfEvento;
      bool informado = false;
      r.XML = grupo;
      r.Id = L.rAtributo("Id", "infEvento");
      r.tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
      r.verAplic = L.rCampo(tcStr, "verAplic").AsString();
      r.cOrgao = L.rCampo(tcInt, "cOrgao").AsInteger();
      r.cStat = L.rCampo(tcInt, "cStat").AsInteger();
      r.xMotivo = L.rCampo(tcStr, "xMotivo").AsString();
      r.chCTe = L.rCampo(tcStr, "chCTe").AsString();
      r.tpEvento = Codigo(TextoParaTipoEventoCTe, L.rCampo(tcStr, "tpEvento").AsString());
      r.xEvento = L.rCampo(tcStr, "xEvento").AsString();
      r.nSeqEvento = L.rCampo(tcInt, "nSeqEvento").AsInteger();
      r.dhRegEvento = L.rCampo(tcDatHor, "dhRegEvento").AsDateTime();
      r.nProt = L.rCampo(tcStr, "nProt").AsString();
      // The object's own status is overwritten on each turn, so it ends as that of the last
      // result: after 135 and then 136, cStat is 136. Look in retEvento for the status of each
      // event.
      tpAmb = r.tpAmb;
      cStat = r.cStat;
      xMotivo = r.xMotivo;
    }
    // The item added here has default values, and tpAmb, cStat and xMotivo keep what they held
    // before the call.
    if (!algum) retEvento.New();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
