/*
 * Reads a distribution reply held as text and fills typed fields from it. LerXml takes the header
 * of the reply, then walks the docZip entries; each payload goes through Base64, decompression and
 * a byte check before LerDocumento sorts it into the parts of its list item. The Leitor member
 * stays on the reply while a separate reader works on each document. The small helpers read tags
 * from whatever group their reader last extracted, so the order of the extraction calls decides
 * where a tag is looked up.
 */
#include "dfe/xml/pcnRetDistDFeInt.h"

#include <exception>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TpcnTipoCampo;

const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A group that already begins with "<?xml" is returned unchanged, so the text never gets two
// declarations.
std::string ComDeclaracao(const std::string& grupo) {
  return grupo.compare(0, 5, "<?xml") == 0 ? grupo : kDeclaracao + grupo;
}

std::string Texto(TLeitor& l, const std::string& tag) { return l.rCampo(tcStr, tag).AsString(); }
int Inteiro(TLeitor& l, const std::string& tag) { return l.rCampo(tcInt, tag).AsInteger(); }
TDateTime DataHora(TLeitor& l, const std::string& tag) {
  return l.rCampo(tcDatHor, tag).AsDateTime();
}

// The ok flag is dropped here, so callers see an unknown code only through the value the converter
// returns.
TpcnTpEvento TipoEvento(TLeitor& l, const std::string& tpDFe) {
  bool ok = false;
  return TextoParaTipoEventoDFe(ok, Texto(l, "tpEvento"), tpDFe);
}

TpcnTipoNFe TipoNFe(TLeitor& l) {
  bool ok = false;
  return CodigoParaTipoNFe(ok, Texto(l, "tpNF"));
}

}  // namespace

bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo) {
  try {
    Leitor.CarregarArquivo(CaminhoArquivo);
  } catch (const std::exception& e) {
    throw ERetDistDFeIntException(e.what());
  }
  return LerXml();
}

// When the reply group is missing, the header fields and FdocZip keep what an earlier reading
// left, because both are touched only after that test. XML is replaced in either case.
bool TRetDistDFeInt::LerXml() {
  XML = Leitor.Arquivo;
  Leitor.Grupo = Leitor.Arquivo;
  try {
    // Runs before the first extraction, so a refused reply leaves the header fields and the
    // documents as they were.
    ConferirBytesXml(Leitor.Arquivo);
    if (Leitor.rExtrai(1, "retDistDFeInt").empty()) return false;
    FdocZip.Clear();  // a second reading replaces the documents, it does not repeat them
    versao = Leitor.rAtributo("versao", "retDistDFeInt");
    tpAmb = LerTipoAmbiente(Texto(Leitor, "tpAmb"), tpAmbInformado);
    verAplic = Texto(Leitor, "verAplic");
    cStat = Inteiro(Leitor, "cStat");
    xMotivo = Texto(Leitor, "xMotivo");
    dhResp = DataHora(Leitor, "dhResp");
    ultNSU = Texto(Leitor, "ultNSU");
    maxNSU = Texto(Leitor, "maxNSU");

    // Entries are counted from 1 and the first empty one ends the loop. A reply with no docZip
    // therefore gives an empty list and still returns true.
    for (int i = 1;; ++i) {
      const std::string grupo = Leitor.rExtrai(2, "docZip", "", i);
      if (grupo.empty()) break;
      // The item joins the list before anything is read into it, and NSU comes before schema,
      // whose conversion can raise. A failing entry can thus still be identified by its NSU.
      TdocZipCollectionItem& item = FdocZip.New();
      item.NSU = Leitor.rAtributo("NSU");
      item.schema = TextoParaSchemaDFe(Leitor.rAtributo("schema"));

      // The payload lies between the first '>' and the closing tag. In <docZip
      // NSU="7">QUJD</docZip>, inicio is 15 and fim is 20, so 4 characters are taken from position
      // 16. An entry without a closing tag gives an empty payload.
      const auto inicio = grupo.find('>');
      const auto fim = grupo.find("</docZip");
      item.InfZip = inicio != std::string::npos && fim != std::string::npos && fim > inicio
                        ? grupo.substr(inicio + 1, fim - inicio - 1)
                        : std::string();
      // InfZip is already stored, so it survives a failure here. The bytes are checked in their
      // delivered encoding, before the conversion to UTF-8.
      const std::string bytes = Descompactar(DecodificarBase64(item.InfZip), LimiteDescompactacao);
      ConferirBytesXml(bytes);
      LerDocumento(item, TextoParaUTF8(bytes));
    }
    return true;
  } catch (const std::exception& e) {
    throw ERetDistDFeIntException(e.what());
  }
}

// The groups present in the text decide which part of Item is filled; Item.schema is not
// consulted. FtpDFe completes the tag names, so "CTe" looks for resCTe, chCTe and procEventoCTe.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& Item, const std::string& Documento) {
  TLeitor l;
  l.Arquivo = Documento;
  l.Grupo = Documento;
  const std::string& tp = FtpDFe;

  // Summary of a document.
  std::string grupo = l.rExtrai(1, "res" + tp);
  if (!grupo.empty()) {
    Item.XML = ComDeclaracao(grupo);
    TresDFe& r = Item.resDFe;
    r.chDFe = Texto(l, "ch" + tp);
    r.CNPJCPF = l.rCampoCNPJCPF();
    r.xNome = Texto(l, "xNome");
    r.IE = Texto(l, "IE");
    r.dhEmi = DataHora(l, "dhEmi");
    r.tpNF = TipoNFe(l);
    r.vNF = l.rCampo(tcDe2, "vNF").AsDecimal();
    r.digVal = Texto(l, "digVal");
    r.dhRecbto = DataHora(l, "dhRecbto");
    r.nProt = Texto(l, "nProt");
    bool ok = false;
    // cSitNFe or cSitCTe, by the document family
    const TSituacaoDFe sit = CodigoParaSituacaoDFe(ok, Texto(l, "cSit" + tp));
    // The flag separates a situation that was read as authorised from the default used for a
    // missing or unknown code.
    r.cSitDFeInformado = ok;
    r.cSitDFe = ok ? sit : TSituacaoDFe::snAutorizado;
  }

  // Summary of an event.
  grupo = l.rExtrai(1, "resEvento");
  if (!grupo.empty()) {
    Item.XML = ComDeclaracao(grupo);
    TresEvento& r = Item.resEvento;
    r.cOrgao = Inteiro(l, "cOrgao");
    r.CNPJCPF = l.rCampoCNPJCPF();
    r.chDFe = Texto(l, "ch" + tp);
    r.dhEvento = DataHora(l, "dhEvento");
    r.tpEvento = TipoEvento(l, tp);
    r.nSeqEvento = Inteiro(l, "nSeqEvento");
    r.xEvento = Texto(l, "xEvento");
    r.dhRecbto = DataHora(l, "dhRecbto");
    r.nProt = Texto(l, "nProt");
  }

  // Full document with its protocol.
  const std::string minusculo = Minusculas(tp);
  // For "NFe" the names tried are nfeProc, nfeOSProc and GTVeProc. The first one found ends the
  // search, and grupo stays empty when none matches.
  for (const std::string& nome :
       {minusculo + "Proc", minusculo + "OSProc", std::string("GTVeProc")}) {
    grupo = l.rExtrai(1, nome);
    if (!grupo.empty()) break;
  }
  if (!grupo.empty()) {
    Item.XML = ComDeclaracao(grupo);
    TresDFe& r = Item.resDFe;
    // the transport documents spell their info group "infCte"
    const std::string inf = tp == "CTe" ? std::string("infCte") : "inf" + tp;
    const std::string infGrupo = l.rExtrai(2, inf);
    // The key follows the family name inside the Id attribute: the marker Id="NFe has 7
    // characters, and the 44 after it are the access key. Without the marker chDFe stays empty.
    const std::string marca = "Id=\"" + tp;
    const auto p = infGrupo.find(marca);
    if (p != std::string::npos) r.chDFe = infGrupo.substr(p + marca.size(), 44);

    // Narrowing to emit first matters because an NF-e also has xNome and IE under its recipient.
    if (!l.rExtrai(2, "emit").empty()) {
      r.CNPJCPF = l.rCampoCNPJCPF();
      r.xNome = Texto(l, "xNome");
      r.IE = Texto(l, "IE");
    }
    if (!l.rExtrai(2, "ide").empty()) {
      r.dhEmi = DataHora(l, "dhEmi");
      // dEmi holds a date alone and is tried only when dhEmi gave no value.
      if (r.dhEmi.IsZero()) r.dhEmi = l.rCampo(tcDat, "dEmi").AsDateTime();
      r.tpNF = TipoNFe(l);
    }
    l.rExtrai(2, "total");
    r.vNF = l.rCampo(tcDe2, "vNF").AsDecimal();
    // A transport document states its value as vTPrest inside vPrest. A vNF that is really zero
    // takes this path too.
    if (r.vNF.IsZero()) {
      l.rExtrai(2, "vPrest");
      r.vNF = l.rCampo(tcDe2, "vTPrest").AsDecimal();
    }
    if (!l.rExtrai(2, "infProt").empty()) {
      r.digVal = Texto(l, "digVal");
      r.dhRecbto = DataHora(l, "dhRecbto");
      r.nProt = Texto(l, "nProt");
      const int status = Inteiro(l, "cStat");
      // Any other status, such as 150, leaves the default authorised value with the flag false.
      const bool conhecido = status == 100 || status == 101 || status == 110 || status == 132;
      if (status == 100) r.cSitDFe = TSituacaoDFe::snAutorizado;
      if (status == 101) r.cSitDFe = TSituacaoDFe::snCancelado;
      if (status == 110) r.cSitDFe = TSituacaoDFe::snDenegado;
      if (status == 132) r.cSitDFe = TSituacaoDFe::snEncerrado;
      if (conhecido) r.cSitDFeInformado = true;
    }
  }

  // Full event with its registration.
  grupo = l.rExtrai(1, "procEvento" + tp);
  if (!grupo.empty()) {
    Item.XML = ComDeclaracao(grupo);
    TprocEvento& e = Item.procEvento;
    // These fields are read while the reader still covers the whole event; the extractions below
    // narrow it to detEvento and then to the registration.
    e.Id = l.rAtributo("Id");
    e.cOrgao = Inteiro(l, "cOrgao");
    e.tpAmb = LerTipoAmbiente(Texto(l, "tpAmb"), e.tpAmbInformado);
    e.CNPJ = Texto(l, "CNPJ");
    e.chDFe = Texto(l, "ch" + tp);
    e.dhEvento = DataHora(l, "dhEvento");
    e.tpEvento = TipoEvento(l, tp);
    e.nSeqEvento = Inteiro(l, "nSeqEvento");
    e.verEvento = Texto(l, "verEvento");

    if (!l.rExtrai(2, "detEvento").empty()) {
      TprocEvento_DetEvento& d = e.detEvento;
      // The fields directly under detEvento come before the level 3 groups, since CTe has an nProt
      // of its own and would otherwise supply it.
      d.versao = l.rAtributo("versao", "detEvento");
      d.nProt = Texto(l, "nProt");
      d.xJust = Texto(l, "xJust");
      d.xCorrecao = Texto(l, "xCorrecao");
      d.descEvento = Texto(l, "descEvento");
      d.tpAutor = Inteiro(l, "tpAutor");
      d.verAplic = Texto(l, "verAplic");
      if (!l.rExtrai(3, "CTe").empty()) {
        d.CTe.chCTe = Texto(l, "chCTe");
        bool ok = false;
        d.CTe.modal = CodigoParaModal(ok, Texto(l, "modal"));
        d.CTe.dhEmi = DataHora(l, "dhEmi");
        d.CTe.nProt = Texto(l, "nProt");
        d.CTe.dhRecbto = DataHora(l, "dhRecbto");
      }
      if (!l.rExtrai(3, "emit").empty()) {
        d.emit.CNPJ = Texto(l, "CNPJ");
        d.emit.IE = Texto(l, "IE");
        d.emit.xNome = Texto(l, "xNome");
      }
      // The group is extracted in the loop condition, so an item is added only when there is one
      // to read.
      for (int i = 1; !l.rExtrai(3, "itensAverbados", "", i).empty(); ++i) {
        TitensAverbadosCollectionItem& a = d.itensAverbados.New();
        a.dhEmbarque = DataHora(l, "dhEmbarque");
        a.dhAverbacao = DataHora(l, "dhAverbacao");
        a.nDue = Texto(l, "nDue");
        a.nItem = Inteiro(l, "nItem");
        a.nItemDue = Inteiro(l, "nItemDue");
        a.qItem = Inteiro(l, "qItem");
        a.motAlteracao = Inteiro(l, "motAlteracao");
      }
    }

    // The registration is looked for as retEvento first, then with the family name, as in
    // retEventoCTe. The test below looks at Grupo because either call may have filled it.
    if (l.rExtrai(2, "retEvento").empty()) l.rExtrai(2, "retEvento" + tp);
    if (!l.Grupo.empty()) {
      TprocEvento_RetInfEvento& r = e.RetinfEvento;
      r.Id = l.rAtributo("Id");
      r.tpAmb = LerTipoAmbiente(Texto(l, "tpAmb"), r.tpAmbInformado);
      r.verAplic = Texto(l, "verAplic");
      r.cOrgao = Inteiro(l, "cOrgao");
      r.cStat = Inteiro(l, "cStat");
      r.xMotivo = Texto(l, "xMotivo");
      r.chDFe = Texto(l, "ch" + tp);
      r.tpEvento = TipoEvento(l, tp);
      r.xEvento = Texto(l, "xEvento");
      r.nSeqEvento = Inteiro(l, "nSeqEvento");
      r.CNPJDest = Texto(l, "CNPJDest");
      r.dhRegEvento = DataHora(l, "dhRegEvento");
      r.nProt = Texto(l, "nProt");
    }
  }
}
