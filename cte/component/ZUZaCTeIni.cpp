/*
 * Turns a CT-e document into INI text and INI text back into a document, for the model 57 CT-e,
 * the CT-e OS and the GTV-e. TEscritorCTe walks the document and emits numbered sections;
 * TLeitorCTe looks up the same sections and walks each list until its key is missing, so the two
 * classes must agree on section names, keys and the key that drives each list. Reading starts with
 * the identification, because the layout version and the model decide how later groups are read.
 * The free functions wrap both directions and turn INI errors into the component's exception, and
 * the methods at the end connect them to a document and to the collection.
 */
#include "cte/component/ZUZaCTeIni.h"

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "dfe/core/NFeIniCampos.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

using namespace nfeini;

namespace cte {

namespace {

// The models that switch on the OS and GTV branches of the writer. The reader also compares with
// kMod67, to keep the two kinds of road group apart.
constexpr int kMod67 = 67;
constexpr int kMod64 = 64;

// Text made only of blanks counts as empty too, so the writer does not emit a list entry or a
// group for it.
bool Vazio(const std::string& s) { return TrimView(s).empty(); }

// Keeps the time from a date-and-time text: ten characters of date and one separator are skipped,
// so "05/03/2024 14:30:00" gives "14:30:00". The formatted text must have at least 11 characters,
// since substr throws on a start beyond the end. HoraDe puts a date back in front when reading.
std::string Hora(const TDateTime& d) { return FormatarDataHoraIni(d).substr(11); }

// Names built from more numbers than the shared helpers take.
std::string Nome4(std::string_view base, int a, int b, int c, int d) {
  // The inner call makes a stem that already carries the first two numbers and the outer one adds
  // the rest: "lacUnidCarga" with 1, 2, 3, 4 gives lacUnidCarga001002003004.
  return Nome(Nome(base, a, b), c, d);
}

// =============================================================================================
// Writing

class TEscritorCTe {
 public:
  // Keeps a reference to the document and does not copy it, so the document must outlive the
  // writer. OS and GTV are fixed here from ide.modelo; for any other model both are false and the
  // plain CT-e sections are written.
  explicit TEscritorCTe(const TCTe& C)
      : C(C), OS(C.ide.modelo == kMod67), GTV(C.ide.modelo == kMod64) {}

  std::string Gerar();

 private:
  void Str(const std::string& s, std::string_view k, std::string_view v) { W.Str(s, k, v); }
  void Int(const std::string& s, std::string_view k, long long v) { W.Int(s, k, v); }
  void Dec(const std::string& s, std::string_view k, const TDecimal& v) { W.Dec(s, k, v); }
  void Data(const std::string& s, std::string_view k, const TDateTime& v) { W.Data(s, k, v); }
  void DataHora(const std::string& s, std::string_view k, const TDateTime& v) {
    W.DataHora(s, k, v);
  }

  void Endereco(const std::string& s, const TEndereco& e);
  // The address of the issuer, of a railway and of a GTV-e's places: without a country.
  template <typename TEnder>
  void EnderecoSimples(const std::string& s, const TEnder& e) {
    // A template because the address types differ but share these field names. LerEnderecoSimples
    // is the reading counterpart: a key added here has to be added there as well.
    Str(s, "xLgr", e.xLgr);
    Str(s, "nro", e.nro);
    Str(s, "xCpl", e.xCpl);
    Str(s, "xBairro", e.xBairro);
    Int(s, "cMun", e.cMun);
    Str(s, "xMun", e.xMun);
    Int(s, "CEP", e.CEP);
    Str(s, "UF", e.UF);
  }
  void Local(const std::string& s, const TLocColeta& l);
  void Ide();
  void Compl();
  void Partes();
  void Impostos();
  void Carga();
  void Documentos();
  template <typename TLista>
  void Unidades(std::string_view, int i, const TLista& transp,
                const TinfUnidCargaCollection& carga);
  void Anteriores();
  void Seguro();
  void Rodo();
  void Modais();
  void Cobranca();
  void Referencias();
  void GTVe();
  void Fim();

  const TCTe& C;
  const bool OS, GTV;
  nfeini::TEscritor W;
};

// The address of a party that may be abroad: the simple address followed by the country.
void TEscritorCTe::Endereco(const std::string& s, const TEndereco& e) {
  EnderecoSimples(s, e);
  Int(s, "cPais", e.cPais);
  Str(s, "xPais", e.xPais);
}

void TEscritorCTe::Local(const std::string& s, const TLocColeta& l) {
  // With no identification, name, street or town there is no place to describe, and the section is
  // left out. Other fields, such as a number or a district, do not bring it into being alone.
  if (Vazio(l.CNPJCPF) && Vazio(l.xNome) && Vazio(l.xLgr) && Vazio(l.xMun)) return;
  Str(s, "CNPJCPF", l.CNPJCPF);
  Str(s, "xNome", l.xNome);
  Str(s, "xLgr", l.xLgr);
  Str(s, "nro", l.nro);
  Str(s, "xCpl", l.xCpl);
  Str(s, "xBairro", l.xBairro);
  Int(s, "cMun", l.cMun);
  Str(s, "xMun", l.xMun);
  Str(s, "UF", l.UF);
}

void TEscritorCTe::Ide() {
  // The key is written for whoever reads the INI; TLeitorCTe takes just versao from this section.
  Str("infCTe", "Id", C.infCTe.Id);
  // VersaoStr gives the XML attribute, versao="4.00": the first eight characters are the name, the
  // equals sign and the opening quote, and pop_back removes the closing quote, leaving 4.00.
  std::string versao = C.infCTe.VersaoStr().substr(8);
  versao.pop_back();
  Str("infCTe", "versao", versao);

  const TIde& i = C.ide;
  const std::string s = "ide";
  Int(s, "cCT", i.cCT);
  Int(s, "CFOP", i.CFOP);
  Str(s, "natOp", i.natOp);
  // Enumerations go out through a ...ParaTexto or ...ParaCodigo function and come back through its
  // inverse, here TextoParaFormaPagamento. Changing one side alone would make the reader refuse or
  // misread the value.
  Str(s, "forPag", FormaPagamentoParaTexto(i.forPag));
  Int(s, "mod", i.modelo);
  Int(s, "serie", i.serie);
  Int(s, "nCT", i.nCT);
  DataHora(s, "dhEmi", i.dhEmi);
  Str(s, "tpImp", TipoImpressaoParaCodigo(i.tpImp));
  Str(s, "tpemis", TipoEmissaoParaCodigo(i.tpEmis));
  // the environment too: a file read on another machine keeps it
  Str(s, "tpAmb", TipoAmbienteParaCodigo(i.tpAmb));
  Str(s, "procEmi", ProcessoEmissaoParaCodigo(i.procEmi));
  Str(s, "verProc", i.verProc);
  DataHora(s, "dhCont", i.dhCont);
  Str(s, "xJust", i.xJust);
  Str(s, "tpCTe", TipoCTeParaTexto(i.tpCTe));
  Str(s, "refCTe", i.refCTe);
  Int(s, "cMunEnv", i.cMunEnv);
  Str(s, "xMunEnv", i.xMunEnv);
  Str(s, "UFEnv", i.UFEnv);
  Str(s, "modal", ModalParaCodigo(i.modal));
  Str(s, "tpServ", TipoServicoParaTexto(i.tpServ));
  Int(s, "cMunIni", i.cMunIni);
  Str(s, "xMunIni", i.xMunIni);
  Str(s, "UFIni", i.UFIni);
  Int(s, "cMunFim", i.cMunFim);
  Str(s, "xMunFim", i.xMunFim);
  Str(s, "UFFim", i.UFFim);
  Str(s, "retira", RetiraParaTexto(i.retira));
  Str(s, "xDetRetira", i.xDetRetira);
  Str(s, "indGlobalizado", IndicadorParaCodigo(i.indGlobalizado));
  Str(s, "indIEToma", IndIEDestParaCodigo(i.indIEToma));
  Int(s, "cUF", i.cUF);
  // The departure and arrival times belong to the GTV-e alone, so other models do not show the two
  // keys. The reader asks for them in any model and takes what an absent key gives.
  if (GTV) {
    DataHora(s, "dhSaidaOrig", i.dhSaidaOrig);
    DataHora(s, "dhChegadaDest", i.dhChegadaDest);
  }

  Str("toma3", "toma", TomadorParaTexto(i.toma03.Toma));

  // Written whether or not the document uses this group. The reader takes it only when xNome is
  // filled, so a blank toma4 does not come back as a taker.
  const TToma4& t = i.toma4;
  const std::string t4 = "toma4";
  Str(t4, "toma", TomadorParaTexto(t.toma));
  Str(t4, "CNPJCPF", t.CNPJCPF);
  Str(t4, "IE", t.IE);
  Str(t4, "xNome", t.xNome);
  Str(t4, "xFant", t.xFant);
  Str(t4, "fone", t.fone);
  Endereco(t4, t.enderToma);
  Str(t4, "email", t.email);

  // The reader's loops stop at kLimite3, so entries beyond it would be lost on the way back. The
  // count is therefore checked before any entry of the list is written; the same pattern repeats
  // for the other lists.
  nfeini::TEscritor::ConferirLimite(i.infPercurso.Count(), kLimite3, "infPercurso");
  // The counter advances only for entries that are written. With SP, blank, MG the sections are
  // infPercurso001 = SP and infPercurso002 = MG; numbering the blank one would leave a gap at
  // which the reader stops.
  int n = 0;
  for (const TinfPercursoCollectionItem& p : i.infPercurso)
    if (!Vazio(p.UFPer)) Str(Nome("infPercurso", ++n), "UFPer", p.UFPer);

  // The CT-e OS carries its taker as a whole group of its own, in the section toma. The reader
  // takes it when CNPJCPF is filled.
  if (OS) {
    const TToma& o = C.toma;
    const std::string s2 = "toma";
    Str(s2, "CNPJCPF", o.CNPJCPF);
    Str(s2, "IE", o.IE);
    Str(s2, "xNome", o.xNome);
    Str(s2, "xFant", o.xFant);
    Str(s2, "fone", o.fone);
    Endereco(s2, o.enderToma);
    Str(s2, "email", o.email);
  }
}

void TEscritorCTe::Compl() {
  const TCompl& c = C.Compl;
  const std::string s = "compl";
  Str(s, "xCaracAd", c.xCaracAd);
  Str(s, "xCaracSer", c.xCaracSer);
  Str(s, "xEmi", c.xEmi);
  Str(s, "xOrig", c.fluxo.xOrig);
  Str(s, "xDest", c.fluxo.xDest);
  Str(s, "xRota", c.fluxo.xRota);
  // TipoData tells which of the three date groups is in use, and tpPer is taken from that group.
  // Only its dates are written: tdNoPeriodo gives dIni and dFim, the three single-date kinds give
  // dProg, and tdSemData gives none. The reader switches on TipoData in the same way, so it must
  // go out together with tpPer.
  const TEntrega& e = c.Entrega;
  using D = TpcteTipoDataPeriodo;
  using H = TpcteTipoHorarioIntervalo;
  Str(s, "TipoData", TipoDataPeriodoParaTexto(e.TipoData));
  switch (e.TipoData) {
    case D::tdSemData:
      Str(s, "tpPer", TipoDataPeriodoParaTexto(e.semData.tpPer));
      break;
    case D::tdNaData:
    case D::tdAteData:
    case D::tdApartirData:
      Str(s, "tpPer", TipoDataPeriodoParaTexto(e.comData.tpPer));
      Data(s, "dProg", e.comData.dProg);
      break;
    case D::tdNoPeriodo:
      Str(s, "tpPer", TipoDataPeriodoParaTexto(e.noPeriodo.tpPer));
      Data(s, "dIni", e.noPeriodo.dIni);
      Data(s, "dFim", e.noPeriodo.dFim);
      break;
    default:
      // No group belongs to this kind, so the kind itself stands for tpPer.
      Str(s, "tpPer", TipoDataPeriodoParaTexto(e.TipoData));
      break;
  }
  Str(s, "TipoHora", TipoHorarioIntervaloParaTexto(e.TipoHora));
  // The same scheme as the dates: the kind picks the group, and just the times of that group are
  // written, without their date part.
  switch (e.TipoHora) {
    case H::thSemHorario:
      Str(s, "tpHor", TipoHorarioIntervaloParaTexto(e.semHora.tpHor));
      break;
    case H::thNoHorario:
    case H::thAteHorario:
    case H::thApartirHorario:
      Str(s, "tpHor", TipoHorarioIntervaloParaTexto(e.comHora.tpHor));
      Str(s, "hProg", Hora(e.comHora.hProg));
      break;
    case H::thNoIntervalo:
      Str(s, "tpHor", TipoHorarioIntervaloParaTexto(e.noInter.tpHor));
      Str(s, "hIni", Hora(e.noInter.hIni));
      Str(s, "hFim", Hora(e.noInter.hFim));
      break;
    default:
      Str(s, "tpHor", TipoHorarioIntervaloParaTexto(e.TipoHora));
      break;
  }
  Str(s, "origCalc", c.origCalc);
  Str(s, "destCalc", c.destCalc);
  Str(s, "xObs", c.xObs);

  nfeini::TEscritor::ConferirLimite(c.fluxo.pass.Count(), kLimite3, "PASS");
  int n = 0;
  for (const TPassCollectionItem& p : c.fluxo.pass)
    if (!Vazio(p.xPass)) Str(Nome("PASS", ++n), "xPass", p.xPass);
  // Shared by the two observation lists, which differ in nothing but the section stem. Entries
  // without xCampo are skipped and not counted, because the reader ends the list at an empty field
  // name.
  const auto obs = [this](const char* base, const TObsContCollection& lista) {
    nfeini::TEscritor::ConferirLimite(lista.Count(), kLimite3, base);
    int k = 0;
    for (const TObsContCollectionItem& o : lista) {
      if (Vazio(o.xCampo)) continue;
      const std::string s2 = Nome(base, ++k);
      Str(s2, "xCampo", o.xCampo);
      Str(s2, "xTexto", o.xTexto);
    }
  };
  obs("ObsCont", c.ObsCont);
  obs("ObsFisco", c.ObsFisco);
}

// Writes the parties, each in a section of its own. The pickup and delivery places follow the
// sender and the recipient they belong to, and may be absent.
void TEscritorCTe::Partes() {
  const TEmit& e = C.emit;
  const std::string s = "emit";
  Str(s, "CNPJ", e.CNPJ);
  Str(s, "IE", e.IE);
  Str(s, "IEST", e.IEST);
  Str(s, "xNome", e.xNome);
  Str(s, "xFant", e.xFant);
  Str(s, "CRT", CRTParaTexto(e.CRT));
  EnderecoSimples(s, e.enderEmit);
  Str(s, "fone", e.enderEmit.fone);

  const TRem& r = C.rem;
  Str("rem", "CNPJCPF", r.CNPJCPF);
  Str("rem", "IE", r.IE);
  Str("rem", "xNome", r.xNome);
  Str("rem", "xFant", r.xFant);
  Str("rem", "fone", r.fone);
  Endereco("rem", r.enderReme);
  Str("rem", "Email", r.email);
  Local("locColeta", r.locColeta);

  const TDest& d = C.dest;
  Str("Dest", "CNPJCPF", d.CNPJCPF);
  Str("Dest", "IE", d.IE);
  Str("Dest", "xNome", d.xNome);
  Str("Dest", "fone", d.fone);
  Str("Dest", "ISUF", d.ISUF);
  Endereco("Dest", d.enderDest);
  Str("Dest", "email", d.email);
  Local("locEnt", d.locEnt);

  // The GTV-e has no dispatcher or receiver section; the return must stay after the recipient,
  // which it does have.
  if (GTV) return;
  // p is generic because the two parties have different types with the same field names. The
  // address comes separately, since its member is named differently in each.
  const auto parte = [this](const std::string& s2, const auto& p, const TEndereco& ender) {
    Str(s2, "CNPJCPF", p.CNPJCPF);
    Str(s2, "IE", p.IE);
    Str(s2, "xNome", p.xNome);
    Str(s2, "fone", p.fone);
    Endereco(s2, ender);
    Str(s2, "email", p.email);
  };
  parte("Exped", C.exped, C.exped.enderExped);
  parte("Receb", C.receb, C.receb.enderReceb);
}

void TEscritorCTe::Impostos() {
  Dec("vPrest", "vTPrest", C.vPrest.vTPrest);
  Dec("vPrest", "vRec", C.vPrest.vRec);
  Dec("Imp", "vTotTrib", C.imp.vTotTrib);
  Str("Imp", "infAdFisco", C.imp.infAdFisco);
  nfeini::TEscritor::ConferirLimite(C.vPrest.Comp.Count(), kLimite3, "Comp");
  // The counter advances for each component, also one without a name: the reader continues past an
  // empty xNome and stops only where the key is absent or says FIM.
  int n = 0;
  for (const TCompCollectionItem& c : C.vPrest.Comp) {
    const std::string s = Nome("Comp", ++n);
    Str(s, "xNome", c.xNome);
    Dec(s, "vComp", c.vComp);
  }

  // One section, the one of the document's situation, so reading it back gives that situation.
  const TICMS& i = C.imp.ICMS;
  using S = TpcnCSTIcms;
  // SituTrib chooses the section and the values come from the matching group, so a document whose
  // SituTrib and filled group disagree is written from the group SituTrib names.
  switch (i.SituTrib) {
    case S::cst20:
      Str("ICMS20", "CST", CSTIcmsParaCodigo(i.ICMS20.CST));
      Dec("ICMS20", "pRedBC", i.ICMS20.pRedBC);
      Dec("ICMS20", "vBC", i.ICMS20.vBC);
      Dec("ICMS20", "pICMS", i.ICMS20.pICMS);
      Dec("ICMS20", "vICMS", i.ICMS20.vICMS);
      break;
    case S::cst40:
    case S::cst41:
    case S::cst45:
    case S::cst51:
      // Four situations share this section and differ in the CST alone. The reader copies that CST
      // into SituTrib, so a document of situation 41 comes back as 41 and not as 40.
      Str("ICMS45", "CST", CSTIcmsParaCodigo(i.ICMS45.CST));
      break;
    case S::cst60:
      Str("ICMS60", "CST", CSTIcmsParaCodigo(i.ICMS60.CST));
      Dec("ICMS60", "vBCSTRet", i.ICMS60.vBCSTRet);
      Dec("ICMS60", "vICMSSTRet", i.ICMS60.vICMSSTRet);
      Dec("ICMS60", "pICMSSTRet", i.ICMS60.pICMSSTRet);
      Dec("ICMS60", "vCred", i.ICMS60.vCred);
      break;
    case S::cst90:
      Str("ICMS90", "CST", CSTIcmsParaCodigo(i.ICMS90.CST));
      Dec("ICMS90", "pRedBC", i.ICMS90.pRedBC);
      Dec("ICMS90", "vBC", i.ICMS90.vBC);
      Dec("ICMS90", "pICMS", i.ICMS90.pICMS);
      Dec("ICMS90", "vICMS", i.ICMS90.vICMS);
      Dec("ICMS90", "vCred", i.ICMS90.vCred);
      break;
    case S::cstICMSOutraUF:
      Str("ICMSOutraUF", "CST", CSTIcmsParaCodigo(i.ICMSOutraUF.CST));
      Dec("ICMSOutraUF", "pRedBCOutraUF", i.ICMSOutraUF.pRedBCOutraUF);
      Dec("ICMSOutraUF", "vBCOutraUF", i.ICMSOutraUF.vBCOutraUF);
      Dec("ICMSOutraUF", "pICMSOutraUF", i.ICMSOutraUF.pICMSOutraUF);
      Dec("ICMSOutraUF", "vICMSOutraUF", i.ICMSOutraUF.vICMSOutraUF);
      break;
    case S::cstICMSSN:
      Str("ICMSSN", "CST", CSTIcmsParaCodigo(i.ICMSSN.CST));
      // Written as a constant because the reader recognises this group by indSN being 1, not by
      // the CST.
      Int("ICMSSN", "indSN", 1);
      break;
    // cst00 comes here, and so does a situation without a case of its own.
    default:
      Str("ICMS00", "CST", CSTIcmsParaCodigo(i.ICMS00.CST));
      Dec("ICMS00", "vBC", i.ICMS00.vBC);
      Dec("ICMS00", "pICMS", i.ICMS00.pICMS);
      Dec("ICMS00", "vICMS", i.ICMS00.vICMS);
      break;
  }

  // Written even when all values are zero; the reader then leaves the group of the new document
  // untouched.
  const TICMSUFFim& f = C.imp.ICMSUFFim;
  const std::string s = "ICMSUFFim";
  Dec(s, "vBCUFFim", f.vBCUFFim);
  Dec(s, "pFCPUFFim", f.pFCPUFFim);
  Dec(s, "pICMSUFFim", f.pICMSUFFim);
  Dec(s, "pICMSInter", f.pICMSInter);
  Dec(s, "pICMSInterPart", f.pICMSInterPart);
  Dec(s, "vFCPUFFim", f.vFCPUFFim);
  Dec(s, "vICMSUFFim", f.vICMSUFFim);
  Dec(s, "vICMSUFIni", f.vICMSUFIni);

  // The federal taxes are written for the CT-e OS only, while the reader looks for the section in
  // any model.
  if (OS) {
    const TinfTribFed& t = C.imp.infTribFed;
    Dec("infTribFed", "vPIS", t.vPIS);
    Dec("infTribFed", "vCOFINS", t.vCOFINS);
    Dec("infTribFed", "vIR", t.vIR);
    Dec("infTribFed", "vINSS", t.vINSS);
    Dec("infTribFed", "vCSLL", t.vCSLL);
  }
}

void TEscritorCTe::Carga() {
  const TInfCTeNorm& n = C.infCTeNorm;
  const TInfCarga& c = n.infCarga;
  Dec("infCarga", "vCarga", c.vCarga);
  Str("infCarga", "proPred", c.proPred);
  Str("infCarga", "xOutCat", c.xOutCat);
  Dec("infCarga", "vCargaAverb", c.vCargaAverb);
  nfeini::TEscritor::ConferirLimite(c.infQ.Count(), kLimite3, "infQ");
  // One counter serves both numbered lists of this method, so it has to go back to zero before the
  // second one.
  int k = 0;
  for (const TInfQCollectionItem& q : c.infQ) {
    const std::string s = Nome("infQ", ++k);
    Str(s, "cUnid", UnidMedParaCodigo(q.cUnid));
    Str(s, "tpMed", q.tpMed);
    Dec(s, "qCarga", q.qCarga);
  }
  // The service and the referenced documents exist for the CT-e OS alone, and they stand beside
  // the cargo, not in place of it.
  if (OS) {
    Str("infServico", "xDescServ", n.infServico.xDescServ);
    Dec("infServico", "qCarga", n.infServico.qCarga);
    nfeini::TEscritor::ConferirLimite(n.infDocRef.Count(), kLimite3, "infDocRef");
    k = 0;
    for (const TinfDocRefCollectionItem& d : n.infDocRef) {
      const std::string s = Nome("infDocRef", ++k);
      // nDoc first, also beside a BP-e key: the reader walks the list by it
      Str(s, "nDoc", d.nDoc);
      // A referenced BP-e is identified by its key, so the series, date and value are not written.
      // The reader makes the same cut when it finds the key.
      if (!Vazio(d.chBPe)) {
        Str(s, "chBPe", d.chBPe);
        continue;
      }
      Str(s, "serie", d.serie);
      Str(s, "subserie", d.subserie);
      Data(s, "dEmi", d.dEmi);
      Dec(s, "vDoc", d.vDoc);
    }
  }
}

template <typename TLista>
void TEscritorCTe::Unidades(std::string_view, int i, const TLista& transp,
                            const TinfUnidCargaCollection& carga) {
  // Writes a list of cargo units and their seals. The naming is passed in because the same
  // structure hangs from two places, a transport unit or the document itself, and the section
  // names carry one number more in the first case.
  const auto cargas = [this](const TinfUnidCargaCollection& lista, auto nome, auto nomeLacre) {
    nfeini::TEscritor::ConferirLimite(lista.Count(), kLimite3, "infUnidCarga");
    int k = 0;
    for (const TinfUnidCargaCollectionItem& u : lista) {
      ++k;
      const std::string s = nome(k);
      Str(s, "tpUnidCarga", UnidCargaParaCodigo(u.tpUnidCarga));
      Str(s, "idUnidCarga", u.idUnidCarga);
      Dec(s, "qtdRat", u.qtdRat);
      nfeini::TEscritor::ConferirLimite(u.lacUnidCarga.Count(), kLimite3, "lacUnidCarga");
      int l = 0;
      for (const TLacreCollectionItem& lac : u.lacUnidCarga)
        Str(nomeLacre(k, ++l), "nLacre", lac.nLacre);
    }
  };
  nfeini::TEscritor::ConferirLimite(transp.Count(), kLimite3, "infUnidTransp");
  int j = 0;
  for (const TinfUnidTranspCollectionItem& t : transp) {
    // Section names hold the whole path: document i, then transport unit j. Unit 2 of document 1
    // is infUnidTransp001002.
    const std::string s = Nome("infUnidTransp", i, ++j);
    Str(s, "tpUnidTransp", UnidTranspParaCodigo(t.tpUnidTransp));
    Str(s, "idUnidTransp", t.idUnidTransp);
    Dec(s, "qtdRat", t.qtdRat);
    nfeini::TEscritor::ConferirLimite(t.lacUnidTransp.Count(), kLimite3, "lacUnidTransp");
    int k = 0;
    for (const TLacreCollectionItem& lac : t.lacUnidTransp)
      Str(Nome("lacUnidTransp", i, j, ++k), "nLacre", lac.nLacre);
    // The lambdas read i and j by reference, which works because cargas runs to its end before j
    // moves on. Cargo unit 3 in transport unit 2 of document 1 is infUnidCarga001002003, and its
    // first seal lacUnidCarga001002003001.
    cargas(
        t.infUnidCarga, [&](int k2) { return Nome("infUnidCarga", i, j, k2); },
        [&](int k2, int l) { return Nome4("lacUnidCarga", i, j, k2, l); });
  }
  // Cargo units that hang directly from the document have one number less: unit 3 of document 1 is
  // infUnidCarga001003. The length of the name is what tells the two levels apart.
  cargas(
      carga, [&](int k2) { return Nome("infUnidCarga", i, k2); },
      [&](int k2, int l) { return Nome("lacUnidCarga", i, k2, l); });
}

// Writes the transported documents in three lists, by paper invoice, by NF-e key and by other
// document, and lets Unidades write the units under each entry. The counter restarts for each
// list, and its value is the first number in the unit sections.
void TEscritorCTe::Documentos() {
  const TInfDoc& d = C.infCTeNorm.infDoc;
  nfeini::TEscritor::ConferirLimite(d.infNF.Count(), kLimite3, "infNF");
  int i = 0;
  for (const TInfNFCollectionItem& nf : d.infNF) {
    const std::string s = Nome("infNF", ++i);
    Str(s, "nRoma", nf.nRoma);
    Str(s, "nPed", nf.nPed);
    Str(s, "mod", ModeloNFParaCodigo(nf.modelo));
    Str(s, "serie", nf.serie);
    Str(s, "nDoc", nf.nDoc);
    Data(s, "dEmi", nf.dEmi);
    Dec(s, "vBC", nf.vBC);
    Dec(s, "vICMS", nf.vICMS);
    Dec(s, "vBCST", nf.vBCST);
    Dec(s, "vST", nf.vST);
    Dec(s, "vProd", nf.vProd);
    Dec(s, "vNF", nf.vNF);
    Int(s, "nCFOP", nf.nCFOP);
    Dec(s, "nPeso", nf.nPeso);
    Str(s, "PIN", nf.PIN);
    Data(s, "dPrev", nf.dPrev);
    Unidades("infNF", i, nf.infUnidTransp, nf.infUnidCarga);
  }
  nfeini::TEscritor::ConferirLimite(d.infNFe.Count(), kLimite3, "infNFe");
  i = 0;
  for (const TInfNFeCollectionItem& nfe : d.infNFe) {
    const std::string s = Nome("infNFe", ++i);
    Str(s, "chave", nfe.chave);
    Str(s, "PIN", nfe.PIN);
    Data(s, "dPrev", nfe.dPrev);
    Unidades("infNFe", i, nfe.infUnidTransp, nfe.infUnidCarga);
  }
  nfeini::TEscritor::ConferirLimite(d.infOutros.Count(), kLimite3, "infOutros");
  i = 0;
  for (const TInfOutrosCollectionItem& o : d.infOutros) {
    const std::string s = Nome("infOutros", ++i);
    Str(s, "tpDoc", TipoDocumentoParaTexto(o.tpDoc));
    Str(s, "descOutros", o.descOutros);
    Str(s, "nDoc", o.nDoc);
    Data(s, "dEmi", o.dEmi);
    Dec(s, "vDocFisc", o.vDocFisc);
    Data(s, "dPrev", o.dPrev);
    Unidades("infOutros", i, o.infUnidTransp, o.infUnidCarga);
  }
}

// The reader keeps at most two groups of previous documents per issuer, one of paper documents
// and one of keys: the writer gathers them so.
void TEscritorCTe::Anteriores() {
  const TEmiDocAntCollection& lista = C.infCTeNorm.docAnt.emiDocAnt;
  nfeini::TEscritor::ConferirLimite(lista.Count(), kLimite3, "emiDocAnt");
  int c = 0;
  for (const TEmiDocAntCollectionItem& e : lista) {
    const std::string s = Nome("emiDocAnt", ++c);
    Str(s, "CNPJCPF", e.CNPJCPF);
    Str(s, "IE", e.IE);
    Str(s, "UF", e.UF);
    Str(s, "xNome", e.xNome);
    // Both counters live outside the loop over the groups, so numbering runs on from one group to
    // the next. An issuer with two groups of 2 and 1 paper documents gives idDocAntPap001001 to
    // idDocAntPap001003, which the reader gathers into one group of three.
    int pap = 0, ele = 0;
    for (const TIdDocAntCollectionItem& id : e.idDocAnt) {
      for (const TIdDocAntPapCollectionItem& p : id.idDocAntPap) {
        // Checked entry by entry, because the total spans several groups and no single Count()
        // gives it.
        nfeini::TEscritor::ConferirLimite(pap + 1, kLimite3, "idDocAntPap");
        const std::string s2 = Nome("idDocAntPap", c, ++pap);
        Str(s2, "tpDoc", TipoDocumentoAnteriorParaTexto(p.tpDoc));
        Str(s2, "serie", p.serie);
        Str(s2, "subser", p.subser);
        Str(s2, "nDoc", p.nDoc);
        Data(s2, "dEmi", p.dEmi);
      }
      for (const TIdDocAntEleCollectionItem& k : id.idDocAntEle) {
        // The key may sit in either of two fields: the reader fills chave as well for the layout
        // 2.00. Whichever is filled goes out under the one key chCTe.
        const std::string& chave = Vazio(k.chCTe) ? k.chave : k.chCTe;
        nfeini::TEscritor::ConferirLimite(ele + 1, kLimite3, "idDocAntEle");
        Str(Nome("idDocAntEle", c, ++ele), "chCTe", chave);
      }
    }
  }
}

void TEscritorCTe::Seguro() {
  const TSegCollection& lista = C.infCTeNorm.seg;
  nfeini::TEscritor::ConferirLimite(lista.Count(), kLimite3, "Seg");
  int k = 0;
  for (const TSegCollectionItem& g : lista) {
    // The section name tells the reader how much to expect: Seg carries three fields, infSeg also
    // the endorsement number and the cargo value.
    const std::string s = Nome(OS ? "Seg" : "infSeg", ++k);
    Str(s, "respSeg", RspSegParaTexto(g.respSeg));
    Str(s, "xSeg", g.xSeg);
    Str(s, "nApol", g.nApol);
    if (OS) continue;
    Str(s, "nAver", g.nAver);
    Dec(s, "vCarga", g.vCarga);
  }
}

// The road modal of a CT-e; its vehicle sections share their names with the CT-e OS's.
void TEscritorCTe::Rodo() {
  const TRodo& r = C.infCTeNorm.rodo;
  // RNTRC is what makes the reader accept the whole road group, including the lists below. Without
  // it the section has no use on the way back.
  if (!Vazio(r.RNTRC)) {
    Str("Rodo", "RNTRC", r.RNTRC);
    Data("Rodo", "dPrev", r.dPrev);
    Str("Rodo", "lota", LotacaoParaTexto(r.lota));
    Str("Rodo", "CIOT", r.CIOT);
  }
  nfeini::TEscritor::ConferirLimite(r.occ.Count(), kLimite3, "occ");
  int k = 0;
  for (const TOccCollectionItem& o : r.occ) {
    const std::string s = Nome("occ", ++k);
    Str(s, "serie", o.serie);
    Int(s, "nOcc", o.nOcc);
    Data(s, "dEmi", o.dEmi);
    Str(s, "CNPJ", o.emiOcc.CNPJ);
    Str(s, "cInt", o.emiOcc.cInt);
    Str(s, "IE", o.emiOcc.IE);
    Str(s, "UF", o.emiOcc.UF);
    Str(s, "fone", o.emiOcc.fone);
  }
  nfeini::TEscritor::ConferirLimite(r.valePed.Count(), kLimite3, "valePed");
  k = 0;
  for (const TValePedCollectionItem& v : r.valePed) {
    const std::string s = Nome("valePed", ++k);
    Str(s, "CNPJForn", v.CNPJForn);
    Str(s, "nCompra", v.nCompra);
    Str(s, "CNPJPg", v.CNPJPg);
    Dec(s, "vValePed", v.vValePed);
  }
  nfeini::TEscritor::ConferirLimite(r.veic.Count(), kLimite3, "veic");
  k = 0;
  // Two subjects share this section, the vehicle and its owner. UF and tpProp are the vehicle's;
  // the owner's are kept apart as PropUF and ProptpProp, while the owner's document goes under
  // plain CNPJ.
  for (const TVeicCollectionItem& v : r.veic) {
    const std::string s = Nome("veic", ++k);
    Str(s, "cInt", v.cInt);
    Str(s, "RENAVAM", v.RENAVAM);
    Str(s, "placa", v.placa);
    Int(s, "tara", v.tara);
    Int(s, "capKG", v.capKG);
    Int(s, "capM3", v.capM3);
    Str(s, "tpProp", TipoPropriedadeParaTexto(v.tpProp));
    Str(s, "tpVeic", TipoVeiculoParaTexto(v.tpVeic));
    Str(s, "tpRod", TipoRodadoParaCodigo(v.tpRod));
    Str(s, "tpCar", TipoCarroceriaParaCodigo(v.tpCar));
    Str(s, "UF", v.UF);
    Str(s, "CNPJ", v.Prop.CNPJCPF);
    Str(s, "RNTRC", v.Prop.RNTRC);
    Str(s, "xNome", v.Prop.xNome);
    Str(s, "IE", v.Prop.IE);
    Str(s, "PropUF", v.Prop.UF);
    Str(s, "ProptpProp", TipoProprietarioParaCodigo(v.Prop.tpProp));
  }
  nfeini::TEscritor::ConferirLimite(r.lacRodo.Count(), kLimite3, "lacre");
  k = 0;
  for (const TLacreCollectionItem& l : r.lacRodo) Str(Nome("lacre", ++k), "nLacre", l.nLacre);
  nfeini::TEscritor::ConferirLimite(r.moto.Count(), kLimite3, "moto");
  k = 0;
  for (const TMotoCollectionItem& m : r.moto) {
    const std::string s = Nome("moto", ++k);
    Str(s, "xNome", m.xNome);
    Str(s, "CPF", m.CPF);
  }
}

// Writes the road group, then the section of the transport mode in ide.modal, then the dangerous
// goods and new vehicles, which do not depend on the mode.
void TEscritorCTe::Modais() {
  const TInfCTeNorm& n = C.infCTeNorm;
  // The CT-e OS uses the veic sections for its own vehicle, so writing both road groups would put
  // two different vehicles under veic001.
  if (!OS) Rodo();
  int k = 0;

  const TRodoOS& ro = n.rodoOS;
  // The same test as the reader's: either registration number makes the group. Written on any
  // other condition, it could come out and not be read back.
  if (OS && (!Vazio(ro.TAF) || !Vazio(ro.NroRegEstadual))) {
    Str("RodoOS", "TAF", ro.TAF);
    Str("RodoOS", "NroRegEstadual", ro.NroRegEstadual);
    if (!Vazio(ro.veic.placa)) {
      // The group holds one vehicle, so the number is fixed and no list is walked. The reader
      // finds it through placa, which is why a vehicle without a plate is not written.
      const std::string s = "veic001";
      Str(s, "placa", ro.veic.placa);
      Str(s, "RENAVAM", ro.veic.RENAVAM);
      Str(s, "UF", ro.veic.UF);
      Str(s, "CNPJCPF", ro.veic.prop.CNPJCPF);
      Str(s, "TAF", ro.veic.prop.TAF);
      Str(s, "NroRegEstadual", ro.veic.prop.NroRegEstadual);
      Str(s, "xNome", ro.veic.prop.xNome);
      Str(s, "IE", ro.veic.prop.IE);
      Str(s, "propUF", ro.veic.prop.UF);
      Str(s, "tpProp", TipoProprietarioParaCodigo(ro.veic.prop.tpProp));
    }
    // without a kind there is no group, and the reader's default kind would invent one
    if (ro.infFretamento.tpFretamento != TtpFretamento::tfNenhum) {
      Str("infFretamento", "tpFretamento", TpFretamentoParaTexto(ro.infFretamento.tpFretamento));
      DataHora("infFretamento", "dhViagem", ro.infFretamento.dhViagem);
    }
  }

  // Just the mode of the document is written, even when other mode groups hold data. The reader
  // does not look at the mode: it takes each group whose identifying key is filled.
  const TpcteModal modal = C.ide.modal;
  if (modal == TpcteModal::mdAereo) {
    const TAereo& a = n.aereo;
    const std::string s = "aereo";
    Int(s, "nMinu", a.nMinu);
    Str(s, "nOCA", a.nOCA);
    Data(s, "dPrevAereo", a.dPrevAereo);
    Str(s, "xLAgEmi", a.xLAgEmi);
    Str(s, "IdT", a.IdT);
    Str(s, "CL", a.tarifa.CL);
    Str(s, "cTar", a.tarifa.cTar);
    Dec(s, "vTar", a.tarifa.vTar);
    Str(s, "xDime", a.natCarga.xDime);
    Str(s, "cIMP", a.natCarga.cIMP);
    nfeini::TEscritor::ConferirLimite(a.natCarga.cinfManu.Count(), kLimite3, "cInfManu");
    k = 0;
    // Here the number is part of the key and not of the section: cInfManu001, cInfManu002 and so
    // on all stand inside aereo.
    for (const TpInfManuCollectionItem& m : a.natCarga.cinfManu)
      Str(s, Nome("cInfManu", ++k), InfManuParaTexto(m.nInfManu));
  }
  if (modal == TpcteModal::mdAquaviario) {
    const TAquav& a = n.aquav;
    const std::string s = "aquav";
    Dec(s, "vPrest", a.vPrest);
    Dec(s, "vAFRMM", a.vAFRMM);
    Str(s, "nBooking", a.nBooking);
    Str(s, "nCtrl", a.nCtrl);
    Str(s, "xNavio", a.xNavio);
    Str(s, "nViag", a.nViag);
    Str(s, "direc", DirecaoParaTexto(a.direc));
    Str(s, "prtEmb", a.prtEmb);
    Str(s, "prtTrans", a.prtTrans);
    Str(s, "prtDest", a.prtDest);
    Str(s, "tpNav", TipoNavegacaoParaCodigo(a.tpNav));
    Str(s, "irin", a.irin);
    nfeini::TEscritor::ConferirLimite(a.balsa.Count(), kLimite3, "balsa");
    k = 0;
    for (const TBalsaCollectionItem& b : a.balsa) Str(Nome("balsa", ++k), "xBalsa", b.xBalsa);
    nfeini::TEscritor::ConferirLimite(a.detCont.Count(), kLimite3, "detCont");
    k = 0;
    for (const TdetContCollectionItem& d : a.detCont) {
      // The container's number k becomes the first number of its seals and invoices: seal 2 of
      // container 1 is detContLacre001002. The counter j restarts for each of the three inner
      // lists.
      Str(Nome("detCont", ++k), "nCont", d.nCont);
      int j = 0;
      for (const TLacreCollectionItem& l : d.Lacre)
        Str(Nome("detContLacre", k, ++j), "nLacre", l.nLacre);
      j = 0;
      for (const TInfNFAquavCollectionItem& nf : d.infDoc.infNF) {
        const std::string s2 = Nome("detContInfNF", k, ++j);
        Str(s2, "serie", nf.serie);
        Str(s2, "nDoc", nf.nDoc);
        Dec(s2, "unidRat", nf.unidRat);
      }
      j = 0;
      for (const TInfNFeAquavCollectionItem& nfe : d.infDoc.infNFe) {
        const std::string s2 = Nome("detContInfNFe", k, ++j);
        Str(s2, "chave", nfe.chave);
        Dec(s2, "unidRat", nfe.unidRat);
      }
    }
  }
  if (modal == TpcteModal::mdFerroviario) {
    const TFerrov& f = n.ferrov;
    const std::string s = "ferrov";
    Str(s, "tpTraf", TipoTrafegoParaTexto(f.tpTraf));
    Str(s, "fluxo", f.fluxo);
    // idTrem and chCTeFerroOrigem both go out whatever the layout version; the reader chooses
    // between them by the version it found in infCTe.
    Str(s, "idTrem", f.idTrem);
    Dec(s, "vFrete", f.vFrete);
    Str(s, "respFat", TrafegoMutuoParaTexto(f.trafMut.respFat));
    Str(s, "ferrEmi", TrafegoMutuoParaTexto(f.trafMut.ferrEmi));
    Str(s, "chCTeFerroOrigem", f.trafMut.chCTeFerroOrigem);
    nfeini::TEscritor::ConferirLimite(f.ferroEnv.Count(), kLimite3, "ferroEnv");
    k = 0;
    for (const TFerroEnvCollectionItem& e : f.ferroEnv) {
      const std::string s2 = Nome("ferroEnv", ++k);
      Str(s2, "CNPJ", e.CNPJ);
      Str(s2, "cInt", e.cInt);
      Str(s2, "IE", e.IE);
      Str(s2, "xNome", e.xNome);
      EnderecoSimples(s2, e.enderFerro);
    }
    nfeini::TEscritor::ConferirLimite(f.detVag.Count(), kLimite3, "detVag");
    k = 0;
    for (const TDetVagCollectionItem& v : f.detVag) {
      const std::string s2 = Nome("detVag", ++k);
      Int(s2, "nVag", v.nVag);
      Dec(s2, "cap", v.cap);
      Str(s2, "tpVag", v.tpVag);
      Dec(s2, "pesoR", v.pesoR);
      Dec(s2, "pesoBC", v.pesoBC);
    }
  }
  if (modal == TpcteModal::mdDutoviario) {
    // The tariff vTar travels under the key pesoRat, and the reader looks for it under that name.
    Dec("duto", "pesoRat", n.duto.vTar);
    Data("duto", "dIni", n.duto.dIni);
    Data("duto", "dFim", n.duto.dFim);
  }
  if (modal == TpcteModal::mdMultimodal) {
    const TMultimodal& m = n.multimodal;
    const std::string s = "multimodal";
    Str(s, "COTM", m.COTM);
    Str(s, "indNegociavel", IndNegociavelParaTexto(m.indNegociavel));
    Str(s, "xSeg", m.xSeg);
    Str(s, "CNPJ", m.CNPJ);
    Str(s, "nApol", m.nApol);
    Str(s, "nAver", m.nAver);
  }

  nfeini::TEscritor::ConferirLimite(n.peri.Count(), kLimite3, "peri");
  k = 0;
  for (const TPeriCollectionItem& p : n.peri) {
    const std::string s = Nome("peri", ++k);
    Str(s, "nONU", p.nONU);
    Str(s, "xNomeAE", p.xNomeAE);
    Str(s, "xClaRisco", p.xClaRisco);
    Str(s, "grEmb", p.grEmb);
    Str(s, "qTotProd", p.qTotProd);
    Str(s, "qVolTipo", p.qVolTipo);
    Str(s, "pontoFulgor", p.pontoFulgor);
    Str(s, "qTotEmb", p.qTotEmb);
    Str(s, "uniAP", UniMedParaTexto(p.uniAP));
  }
  nfeini::TEscritor::ConferirLimite(n.veicNovos.Count(), kLimite3, "veicNovos");
  k = 0;
  for (const TVeicNovosCollectionItem& v : n.veicNovos) {
    const std::string s = Nome("veicNovos", ++k);
    Str(s, "chassi", v.chassi);
    Str(s, "cCor", v.cCor);
    Str(s, "xCor", v.xCor);
    Str(s, "cMod", v.cMod);
    Dec(s, "vUnit", v.vUnit);
    Dec(s, "vFrete", v.vFrete);
  }
}

// Writes the invoice, the GTV-e documents with their components, and the instalments. The
// components are numbered by parent and position, so component 3 of the second GTV-e is
// infGTVeComp002003.
void TEscritorCTe::Cobranca() {
  const TCobr& c = C.infCTeNorm.cobr;
  Str("cobr", "nFat", c.fat.nFat);
  Dec("cobr", "vOrig", c.fat.vOrig);
  Dec("cobr", "vDesc", c.fat.vDesc);
  Dec("cobr", "vLiq", c.fat.vLiq);
  const TinfGTVeCollection& g = C.infCTeNorm.infGTVe;
  nfeini::TEscritor::ConferirLimite(g.Count(), kLimite3, "infGTVe");
  int i = 0;
  for (const TinfGTVeCollectionItem& item : g) {
    Str(Nome("infGTVe", ++i), "chCTe", item.chCTe);
    nfeini::TEscritor::ConferirLimite(item.Comp.Count(), kLimite3, "infGTVeComp");
    int j = 0;
    for (const TinfGTVeCompCollectionItem& comp : item.Comp) {
      const std::string s = Nome("infGTVeComp", i, ++j);
      Str(s, "tpComp", TpCompParaTexto(comp.tpComp));
      Dec(s, "vComp", comp.vComp);
      Str(s, "xComp", comp.xComp);
    }
  }
  nfeini::TEscritor::ConferirLimite(c.dup.Count(), kLimite3, "dup");
  i = 0;
  for (const TDupCollectionItem& d : c.dup) {
    // Skipped before counting, so the numbers stay without gaps: instalments A, blank, C give
    // dup001 = A and dup002 = C. The reader stops at an empty nDup and would otherwise lose C.
    if (Vazio(d.nDup)) continue;
    const std::string s = Nome("dup", ++i);
    Str(s, "nDup", d.nDup);
    Data(s, "dVenc", d.dVenc);
    Dec(s, "vDup", d.vDup);
  }
}

void TEscritorCTe::Referencias() {
  const TInfCteSub& sub = C.infCTeNorm.infCteSub;
  // The replaced document's key makes the group; without it none of the fields below is written,
  // and the reader would not take them either.
  if (!Vazio(sub.chCte)) {
    const std::string s = "infCteSub";
    Str(s, "chCte", sub.chCte);
    Str(s, "indAlteraToma", IndicadorParaCodigo(sub.indAlteraToma));
    Str(s, "refNFe", sub.tomaICMS.refNFe);
    const TRefNF& nf = sub.tomaICMS.refNF;
    Str(s, "CNPJ", nf.CNPJCPF);
    Str(s, "mod", nf.modelo);
    Int(s, "serie", nf.serie);
    Int(s, "subserie", nf.subserie);
    Int(s, "nro", nf.nro);
    Dec(s, "valor", nf.valor);
    Data(s, "dEmi", nf.dEmi);
    Str(s, "refCte", sub.tomaICMS.refCte);
    // The cancelling key is held in two places of the model. The direct field wins, and the reader
    // fills both with the same value.
    Str(s, "refCteAnu", Vazio(sub.refCteAnu) ? sub.tomaNaoICMS.refCteAnu : sub.refCteAnu);
  }
  // The list of the newer layout; the single key of the older ones is its first entry.
  nfeini::TEscritor::ConferirLimite(C.infCteComp10.Count(), kLimite2, "infCteComp");
  int k = 0;
  for (const TInfCteCompCollectionItem& c : C.infCteComp10)
    if (!Vazio(c.chCTe)) Str(NomeDoisDigitos("infCteComp", ++k), "chCte", c.chCTe);
  // Only when the list gave nothing. A file read with keys K1 and K2 leaves K1 in the single field
  // and both in the list; writing it again uses the list, so K1 is not repeated.
  if (k == 0 && !Vazio(C.infCteComp.chave)) Str("infCteComp01", "chCte", C.infCteComp.chave);
  if (!Vazio(C.infCteAnu.chCTe)) {
    Str("infCteAnu", "chCte", C.infCteAnu.chCTe);
    Data("infCteAnu", "dEmi", C.infCteAnu.dEmi);
  }
}

// The part that replaces taxes, cargo and transport modes in a GTV-e: the two places, the
// valuables by kind and the vehicles.
void TEscritorCTe::GTVe() {
  // Adds the phone, which EnderecoSimples leaves out because not every address type it serves is
  // written with one.
  const auto endereco = [this](const std::string& s, const TEnderEmit& e) {
    EnderecoSimples(s, e);
    Str(s, "fone", e.fone);
  };
  endereco("origem", C.origem);
  endereco("destino", C.destino);
  Dec("detGTV", "qCarga", C.detGTV.qCarga);
  nfeini::TEscritor::ConferirLimite(C.detGTV.infEspecie.Count(), kLimite3, "infEspecie");
  int k = 0;
  for (const TinfEspecieCollectionItem& e : C.detGTV.infEspecie) {
    const std::string s = Nome("infEspecie", ++k);
    Str(s, "tpEspecie", EspecieParaTexto(e.tpEspecie));
    Dec(s, "vEspecie", e.vEspecie);
    Str(s, "tpNumerario", TpNumerarioParaTexto(e.tpNumerario));
    Str(s, "xMoedaEstr", e.xMoedaEstr);
  }
  nfeini::TEscritor::ConferirLimite(C.detGTV.infVeiculo.Count(), kLimite3, "infVeiculo");
  k = 0;
  for (const TinfVeiculoCollectionItem& v : C.detGTV.infVeiculo) {
    const std::string s = Nome("infVeiculo", ++k);
    Str(s, "placa", v.placa);
    Str(s, "UF", v.UF);
    Str(s, "RNTRC", v.RNTRC);
  }
}

void TEscritorCTe::Fim() {
  // This list is named with two digits, autXML01, so its limit is kLimite2 and not kLimite3.
  nfeini::TEscritor::ConferirLimite(C.autXML.Count(), kLimite2, "autXML");
  int k = 0;
  for (const TautXMLCollectionItem& a : C.autXML)
    if (!Vazio(a.CNPJCPF)) Str(NomeDoisDigitos("autXML", ++k), "CNPJCPF", a.CNPJCPF);
  const TinfRespTec& r = C.infRespTec;
  Str("infRespTec", "CNPJ", r.CNPJ);
  Str("infRespTec", "xContato", r.xContato);
  Str("infRespTec", "email", r.email);
  Str("infRespTec", "fone", r.fone);
  // The authorisation protocol goes one way: the reader does not look for the section procCTe, so
  // a document read from an INI gets none of this data.
  const TProcCTe& p = C.procCTe;
  const std::string s = "procCTe";
  Str(s, "tpAmb", TipoAmbienteParaCodigo(p.tpAmb));
  Str(s, "verAplic", p.verAplic);
  Str(s, "chCTe", p.chCTe);
  DataHora(s, "dhRecbto", p.dhRecbto);
  Str(s, "nProt", p.nProt);
  Str(s, "digVal", p.digVal);
  Int(s, "cStat", p.cStat);
  Str(s, "xMotivo", p.xMotivo);
}

// Produces the whole text. Identification, complement, parties and closing sections are common; a
// GTV-e takes its own detail in place of the taxes, cargo and modes. Call it once for each writer,
// because the sections accumulate in the object and a second call would write into the same text.
std::string TEscritorCTe::Gerar() {
  Ide();
  Compl();
  Partes();
  if (!GTV) {
    Impostos();
    Carga();
    Seguro();
    Documentos();
    Anteriores();
    Modais();
    Cobranca();
    Referencias();
  } else {
    GTVe();
  }
  Fim();
  return W.Ini.Texto();
}

// =============================================================================================
// Reading

class TLeitorCTe {
 public:
  // References to the document and the configuration are kept, so both must live until Ler
  // returns. The configuration only supplies defaults for what the INI does not state.
  TLeitorCTe(const TIniLida& Ini, TCTe& C, const TCTeIniConfig& Config)
      : L(Ini), C(C), Config(Config) {}

  void Ler();

 private:
  // The walk of a list: false at "FIM" (the key absent) and, with `paraNoVazio`, at an empty
  // value.
  bool Segue(const TSec& s, TChaves chaves, bool paraNoVazio = false) const {
    // An empty value continues a list by default, since some entries are valid with an empty key.
    // The lists where the writer skips blank entries pass paraNoVazio as true.
    TAchado a;
    if (!L.Achar(s, chaves, a) || a.valor == "FIM") return false;
    return !(paraNoVazio && a.valor.empty());
  }
  // Satisfied by an empty value too: it asks whether the key is there, not whether it says
  // something.
  bool Existe(const TSec& s, TChaves chaves) const {
    TAchado a;
    return L.Achar(s, chaves, a);
  }
  // The test that opens most optional groups: the key must be present and hold text. Unlike Segue,
  // it gives FIM no special meaning.
  bool Informado(const TSec& s, TChaves chaves) const {
    TAchado a;
    return L.Achar(s, chaves, a) && !a.valor.empty();
  }
  TDateTime HoraDe(const TSec& s, TChaves chaves) const;
  TDecimal Dec(const TSec& s, TChaves k) const { return L.Dec(s, k); }
  // Differs from Dec in the extra arguments of the lookup. It is used for qtdRat, for pesoRat and
  // for the quantity and values of the GTV-e; a new field of that sort should follow them.
  TDecimal Real(const TSec& s, TChaves k) const { return L.Dec(s, k, {}, true); }

  void LerEndereco(const TSec& s, TEndereco& e, int cPais, const char* xPais);
  template <typename TEnder>
  void LerEnderecoSimples(const TSec& s, TEnder& e) const {
    e.xLgr = L.Str(s, {"xLgr"});
    e.nro = L.Str(s, {"nro"});
    e.xCpl = L.Str(s, {"xCpl"});
    e.xBairro = L.Str(s, {"xBairro"});
    e.cMun = L.Int(s, {"cMun"});
    e.xMun = L.Str(s, {"xMun"});
    e.CEP = L.Int(s, {"CEP"});
    e.UF = L.Str(s, {"UF"});
  }
  void LerLocal(const char* nome, TLocColeta& l);
  void Ide();
  void Compl();
  void Partes();
  template <typename TDocs>
  void Unidades(int i, TDocs& doc);
  void Documentos();
  void Impostos();
  void Normal();
  void Anteriores();
  void Modais();
  void Referencias();
  void Fim();

  nfeini::TLeitorCampos L;
  TCTe& C;
  const TCTeIniConfig& Config;
  // Set by Ide and read by Anteriores and Modais, so those have to run after it. The starting
  // value gives no protection against a wrong order: a 2.00 file would then be read as 4.00.
  TVersaoCTe FVersao = TVersaoCTe::ve400;
};

// Accepts a time in three forms. Absent, empty or 0 gives a default TDateTime; a text with a slash
// is taken as a full date and time; anything else is taken as a time alone.
TDateTime TLeitorCTe::HoraDe(const TSec& s, TChaves chaves) const {
  TAchado a;
  if (!L.Achar(s, chaves, a) || a.valor.empty() || a.valor == "0") return TDateTime();
  if (a.valor.find('/') != std::string_view::npos) return L.Data(s, chaves);
  // A bare time gets 30/12/1899 in front, the zero day of Delphi dates, so 14:30:00 is parsed as
  // 30/12/1899 14:30:00 and stands for the time alone.
  const std::optional<TDateTime> d = LerDataIni("30/12/1899 " + std::string(a.valor));
  // Erro has to leave by an exception, since the next line dereferences d.
  if (!d) L.Erro(s, a, "uma hora válida");
  return *d;
}

// The caller gives the country used when the INI names none: the parties pass 1058, while toma4
// passes 0 and an empty name.
void TLeitorCTe::LerEndereco(const TSec& s, TEndereco& e, int cPais, const char* xPais) {
  LerEnderecoSimples(s, e);
  e.cPais = L.Int(s, {"cPais"}, cPais);
  e.xPais = L.Str(s, {"xPais"}, xPais);
}

// Reads the section without asking whether it exists, so a place that the writer left out ends up
// with empty fields.
void TLeitorCTe::LerLocal(const char* nome, TLocColeta& l) {
  const TSec s = L.Secao(nome);
  l.CNPJCPF = L.Str(s, {"CNPJCPF"});
  l.xNome = L.Str(s, {"xNome"});
  l.xLgr = L.Str(s, {"xLgr"});
  l.nro = L.Str(s, {"nro"});
  l.xCpl = L.Str(s, {"xCpl"});
  l.xBairro = L.Str(s, {"xBairro"});
  l.cMun = L.Int(s, {"cMun"});
  l.xMun = L.Str(s, {"xMun"});
  l.UF = L.Str(s, {"UF"});
}

// Must run first: it settles the layout version and the model that the later steps consult, and it
// puts in place the configured defaults for emission type and environment.
void TLeitorCTe::Ide() {
  const TSec inf = L.Secao("infCTe");
  // The version comes from the INI, else from the configuration, brought to two decimal places
  // before the conversion.
  C.infCTe.versao =
      L.Dec(inf, {"versao"}, TDecimal::FromDouble(VersaoCTeParaNumero(Config.VersaoDF), 2), true)
          .ToDouble();
  bool ok = false;
  FVersao = NumeroParaVersaoCTe(ok, C.infCTe.versao);
  if (!ok) {
    // Looks the key up again only to give the message the place and text of the refused value.
    TAchado a;
    L.Achar(inf, {"versao"}, a);
    L.Erro(inf, a, "uma versão do leiaute (2.00, 3.00 ou 4.00)");
  }

  TIde& i = C.ide;
  const TSec s = L.Secao("ide");
  i.cUF = L.Int(s, {"cUF"});
  i.cCT = L.Int(s, {"cCT"});
  i.CFOP = L.Int(s, {"CFOP"});
  i.natOp = L.Str(s, {"natOp"});
  i.forPag = L.Cod(s, {"forPag"}, TpcteFormaPagamento::fpPago, TextoParaFormaPagamento);
  // An INI without mod is read as a model 57 CT-e, and Modais then takes the veic sections for the
  // ordinary road group.
  i.modelo = L.Int(s, {"mod"}, 57);
  i.serie = L.Int(s, {"serie"}, 1);
  i.nCT = L.Int(s, {"nCT"});
  i.dhEmi = L.Data(s, {"dhEmi"});
  i.tpImp = L.Cod(s, {"tpImp"}, TpcnTipoImpressao::tiRetrato, CodigoParaTipoImpressao);
  // Emission type and environment fall back to the component's settings, not to a fixed value, so
  // a short INI follows the machine it is read on.
  i.tpEmis = L.Cod(s, {"tpemis"}, Config.FormaEmissao, CodigoParaTipoEmissao);
  i.tpAmb = L.Cod(s, {"tpAmb"}, Config.Ambiente, CodigoParaTipoAmbiente);
  i.procEmi = L.Cod(s, {"procEmi"}, TpcnProcessoEmissao::peAplicativoContribuinte,
                    CodigoParaProcessoEmissao);
  i.verProc = L.Str(s, {"verProc"}, "ZUZaCTe");
  i.dhCont = L.Data(s, {"dhCont"});
  i.xJust = L.Str(s, {"xJust"});
  i.tpCTe = L.Cod(s, {"tpCTe"}, TpcteTipoCTe::tcNormal, TextoParaTipoCTe);
  i.refCTe = L.Str(s, {"refCTe"});
  i.cMunEnv = L.Int(s, {"cMunEnv"});
  i.xMunEnv = L.Str(s, {"xMunEnv"});
  i.UFEnv = L.Str(s, {"UFEnv"});
  i.modal = L.Cod(s, {"modal"}, TpcteModal::mdRodoviario, CodigoParaModal);
  i.tpServ = L.Cod(s, {"tpServ"}, TpcteTipoServico::tsNormal, TextoParaTipoServico);
  i.cMunIni = L.Int(s, {"cMunIni"});
  i.xMunIni = L.Str(s, {"xMunIni"});
  i.UFIni = L.Str(s, {"UFIni"});
  i.cMunFim = L.Int(s, {"cMunFim"});
  i.xMunFim = L.Str(s, {"xMunFim"});
  i.UFFim = L.Str(s, {"UFFim"});
  i.retira = L.Cod(s, {"retira"}, TpcteRetira::rtSim, TextoParaRetira);
  L.StrSeInformado(s, {"xDetRetira"}, i.xDetRetira);
  i.indGlobalizado = L.Cod(s, {"indGlobalizado"}, TIndicador::tiNao, CodigoParaIndicador);
  i.indIEToma = L.Cod(s, {"indIEToma"}, TpcnindIEDest::inContribuinte, CodigoParaIndIEDest);
  i.dhSaidaOrig = L.Data(s, {"dhSaidaOrig"});
  i.dhChegadaDest = L.Data(s, {"dhChegadaDest"});

  i.toma03.Toma = L.Cod(L.Secao("toma3"), {"toma"}, TpcteTomador::tmRemetente, TextoParaTomador);

  // The pattern of the list loops: number from 1, stop at the first section whose walking key does
  // not continue the list. A gap ends the list, so entries after it are not read.
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec p = L.Secao(Nome("infPercurso", n));
    if (!Segue(p, {"UFPer"}, true)) break;
    i.infPercurso.New().UFPer = L.Str(p, {"UFPer"});
  }

  const TSec t = L.Secao("toma4");
  // The writer emits toma4 also when it is unused, so the name and not the section's existence
  // decides whether the group is taken.
  if (Informado(t, {"xNome"})) {
    TToma4& t4 = i.toma4;
    t4.toma = L.Cod(t, {"toma"}, TpcteTomador::tmRemetente, TextoParaTomador);
    t4.CNPJCPF = L.Str(t, {"CNPJCPF"});
    t4.IE = L.Str(t, {"IE"});
    t4.xNome = L.Str(t, {"xNome"});
    t4.xFant = L.Str(t, {"xFant"});
    t4.fone = L.Str(t, {"fone"});
    LerEndereco(t, t4.enderToma, 0, "");
    t4.email = L.Str(t, {"email"});
  }
}

void TLeitorCTe::Compl() {
  TCompl& c = C.Compl;
  const TSec s = L.Secao("compl");
  c.xCaracAd = L.Str(s, {"xCaracAd"});
  c.xCaracSer = L.Str(s, {"xCaracSer"});
  c.xEmi = L.Str(s, {"xEmi"});
  c.fluxo.xOrig = L.Str(s, {"xOrig"});
  c.fluxo.xDest = L.Str(s, {"xDest"});
  c.fluxo.xRota = L.Str(s, {"xRota"});
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec p = L.Secao(Nome("PASS", n));
    if (!Segue(p, {"xPass"}, true)) break;
    c.fluxo.pass.New().xPass = L.Str(p, {"xPass"});
  }

  TEntrega& e = c.Entrega;
  using D = TpcteTipoDataPeriodo;
  using H = TpcteTipoHorarioIntervalo;
  e.TipoData = L.Cod(s, {"TipoData"}, D::tdSemData, TextoParaTipoDataPeriodo);
  // A lambda because the one key tpPer feeds a different group for each kind of date; it is read
  // inside the branch that owns the target. tpHor below works alike.
  const auto tpPer = [&] { return L.Cod(s, {"tpPer"}, D::tdSemData, TextoParaTipoDataPeriodo); };
  switch (e.TipoData) {
    case D::tdSemData:
      e.semData.tpPer = tpPer();
      break;
    case D::tdNaData:
    case D::tdAteData:
    case D::tdApartirData:
      e.comData.tpPer = tpPer();
      e.comData.dProg = L.Data(s, {"dProg"});
      break;
    case D::tdNoPeriodo:
      e.noPeriodo.tpPer = tpPer();
      e.noPeriodo.dIni = L.Data(s, {"dIni"});
      e.noPeriodo.dFim = L.Data(s, {"dFim"});
      break;
    default:
      break;
  }
  e.TipoHora = L.Cod(s, {"TipoHora"}, H::thSemHorario, TextoParaTipoHorarioIntervalo);
  const auto tpHor = [&] {
    return L.Cod(s, {"tpHor"}, H::thSemHorario, TextoParaTipoHorarioIntervalo);
  };
  switch (e.TipoHora) {
    case H::thSemHorario:
      e.semHora.tpHor = tpHor();
      break;
    case H::thNoHorario:
    case H::thAteHorario:
    case H::thApartirHorario:
      e.comHora.tpHor = tpHor();
      e.comHora.hProg = HoraDe(s, {"hProg"});
      break;
    case H::thNoIntervalo:
      e.noInter.tpHor = tpHor();
      e.noInter.hIni = HoraDe(s, {"hIni"});
      e.noInter.hFim = HoraDe(s, {"hFim"});
      break;
    default:
      break;
  }
  c.origCalc = L.Str(s, {"origCalc"});
  c.destCalc = L.Str(s, {"destCalc"});
  c.xObs = L.Str(s, {"xObs"});
  const auto obs = [this](const char* base, TObsContCollection& lista) {
    for (int n = 1; n <= kLimite3; ++n) {
      const TSec p = L.Secao(Nome(base, n));
      // Both spellings of the key are accepted; the writer uses xCampo and xTexto.
      if (!Segue(p, {"Campo", "xCampo"}, true)) break;
      TObsContCollectionItem& o = lista.New();
      o.xCampo = L.Str(p, {"Campo", "xCampo"});
      o.xTexto = L.Str(p, {"Texto", "xTexto"});
    }
  };
  obs("ObsCont", c.ObsCont);
  obs("ObsFisco", c.ObsFisco);
}

// Reads issuer, sender, the places of a GTV-e and the taker of a CT-e OS; dispatcher, receiver and
// recipient are read in Ler. It must follow Ide, whose cUF it replaces: the key is asked for
// again, now with the state code of the issuer's UF as the fallback. An INI with UF=SP and no cUF
// thus gets the code of SP.
void TLeitorCTe::Partes() {
  TEmit& e = C.emit;
  const TSec s = L.Secao("emit");
  e.CNPJ = L.Str(s, {"CNPJ"});
  e.IE = L.Str(s, {"IE"});
  e.IEST = L.Str(s, {"IEST"});
  e.xNome = L.Str(s, {"xNome"});
  e.xFant = L.Str(s, {"xFant"});
  e.CRT = L.Cod(s, {"CRT"}, TCRT::crtNenhum, TextoParaCRT);
  TEnderEmit& ee = e.enderEmit;
  LerEnderecoSimples(s, ee);
  ee.fone = L.Str(s, {"fone"});
  // the issuer's state stands for the state code the identification does not give
  C.ide.cUF = L.Int(L.Secao("ide"), {"cUF"}, CodigoDaSiglaUF(ee.UF));

  TRem& r = C.rem;
  const TSec rs = L.Secao("rem");
  r.CNPJCPF = L.Str(rs, {"CNPJCPF"});
  r.IE = L.Str(rs, {"IE"});
  r.xNome = L.Str(rs, {"xNome"});
  r.xFant = L.Str(rs, {"xFant"});
  r.fone = L.Str(rs, {"fone"});
  LerEndereco(rs, r.enderReme, 1058, "BRASIL");
  r.email = L.Str(rs, {"email"});
  LerLocal("locColeta", r.locColeta);

  const auto endereco = [this](const char* nome, TEnderEmit& e2) {
    const TSec s2 = L.Secao(nome);
    LerEnderecoSimples(s2, e2);
    e2.fone = L.Str(s2, {"fone"});
  };
  endereco("origem", C.origem);
  endereco("destino", C.destino);

  const TSec ts = L.Secao("toma");
  // Taken only with a document number, so an ordinary CT-e keeps its OS taker group untouched.
  if (Informado(ts, {"CNPJCPF"})) {
    TToma& t = C.toma;
    t.CNPJCPF = L.Str(ts, {"CNPJCPF"});
    t.IE = L.Str(ts, {"IE"});
    t.xNome = L.Str(ts, {"xNome"});
    t.xFant = L.Str(ts, {"xFant"});
    t.email = L.Str(ts, {"email"});
    t.fone = L.Str(ts, {"fone"});
    LerEndereco(ts, t.enderToma, 1058, "");
  }
}

// Reads the transport units, cargo units and seals under document i. It serves the three document
// types, which share the names infUnidTransp and infUnidCarga, and it builds section names exactly
// as the writer's method does.
template <typename TDocs>
void TLeitorCTe::Unidades(int i, TDocs& doc) {
  const auto cargas = [this](TinfUnidCargaCollection& lista, auto nome, auto nomeLacre) {
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(nome(k));
      // A unit with an empty idUnidCarga still counts; the list ends where the key is absent or
      // says FIM.
      if (!Segue(s, {"idUnidCarga"})) break;
      TinfUnidCargaCollectionItem& u = lista.New();
      u.tpUnidCarga = L.Cod(s, {"tpUnidCarga"}, TpcnUnidCarga::ucContainer, CodigoParaUnidCarga);
      u.idUnidCarga = L.Str(s, {"idUnidCarga"});
      u.qtdRat = Real(s, {"qtdRat"});
      for (int l = 1; l <= kLimite3; ++l) {
        const TSec sl = L.Secao(nomeLacre(k, l));
        if (!Segue(sl, {"nLacre"})) break;
        u.lacUnidCarga.New().nLacre = L.Str(sl, {"nLacre"});
      }
    }
  };
  for (int j = 1; j <= kLimite3; ++j) {
    const TSec s = L.Secao(Nome("infUnidTransp", i, j));
    if (!Segue(s, {"idUnidTransp"})) break;
    TinfUnidTranspCollectionItem& t = doc.infUnidTransp.New();
    t.tpUnidTransp = L.Cod(s, {"tpUnidTransp"}, TpcnUnidTransp::utRodoTracao, CodigoParaUnidTransp);
    t.idUnidTransp = L.Str(s, {"idUnidTransp"});
    t.qtdRat = Real(s, {"qtdRat"});
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec sl = L.Secao(Nome("lacUnidTransp", i, j, k));
      if (!Segue(sl, {"nLacre"})) break;
      t.lacUnidTransp.New().nLacre = L.Str(sl, {"nLacre"});
    }
    cargas(
        t.infUnidCarga, [&](int k) { return Nome("infUnidCarga", i, j, k); },
        [&](int k, int l) { return Nome4("lacUnidCarga", i, j, k, l); });
  }
  cargas(
      doc.infUnidCarga, [&](int k) { return Nome("infUnidCarga", i, k); },
      [&](int k, int l) { return Nome("lacUnidCarga", i, k, l); });
}

// Each list is walked by the key that its kind of document is sure to carry: mod for paper
// invoices, chave for the NF-e and nDoc for the others. The entry is created before its units are
// read, because Unidades adds to it.
void TLeitorCTe::Documentos() {
  TInfDoc& d = C.infCTeNorm.infDoc;
  for (int i = 1; i <= kLimite3; ++i) {
    const TSec s = L.Secao(Nome("infNF", i));
    if (!Segue(s, {"mod"})) break;
    TInfNFCollectionItem& nf = d.infNF.New();
    nf.nRoma = L.Str(s, {"nRoma"});
    nf.nPed = L.Str(s, {"nPed"});
    nf.modelo = L.Cod(s, {"mod"}, TpcteModeloNF::moNF011AAvulsa, CodigoParaModeloNF);
    nf.serie = L.Str(s, {"serie"});
    nf.nDoc = L.Str(s, {"nDoc"});
    nf.dEmi = L.Data(s, {"dEmi"});
    nf.vBC = Dec(s, {"vBC"});
    nf.vICMS = Dec(s, {"vICMS"});
    nf.vBCST = Dec(s, {"vBCST"});
    nf.vST = Dec(s, {"vST"});
    nf.vProd = Dec(s, {"vProd"});
    nf.vNF = Dec(s, {"vNF"});
    nf.nCFOP = L.Int(s, {"nCFOP"});
    nf.nPeso = Dec(s, {"nPeso"});
    nf.PIN = L.Str(s, {"PIN"});
    nf.dPrev = L.Data(s, {"dPrev"});
    Unidades(i, nf);
  }
  for (int i = 1; i <= kLimite3; ++i) {
    const TSec s = L.Secao(Nome("infNFe", i));
    if (!Segue(s, {"chave"})) break;
    TInfNFeCollectionItem& nfe = d.infNFe.New();
    nfe.chave = L.Str(s, {"chave"});
    nfe.PIN = L.Str(s, {"PIN"});
    nfe.dPrev = L.Data(s, {"dPrev"});
    Unidades(i, nfe);
  }
  for (int i = 1; i <= kLimite3; ++i) {
    const TSec s = L.Secao(Nome("infOutros", i));
    if (!Segue(s, {"nDoc"})) break;
    TInfOutrosCollectionItem& o = d.infOutros.New();
    o.tpDoc = L.Cod(s, {"tpDoc"}, TpcteTipoDocumento::tdDeclaracao, TextoParaTipoDocumento);
    o.descOutros = L.Str(s, {"descOutros"});
    o.nDoc = L.Str(s, {"nDoc"});
    o.dEmi = L.Data(s, {"dEmi"});
    o.vDocFisc = Dec(s, {"vDocFisc"});
    o.dPrev = L.Data(s, {"dPrev"});
    Unidades(i, o);
  }
}

void TLeitorCTe::Impostos() {
  TVPrest& v = C.vPrest;
  const TSec s = L.Secao("vPrest");
  v.vTPrest = Dec(s, {"vTPrest"});
  v.vRec = Dec(s, {"vRec"});
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec c = L.Secao(Nome("Comp", n));
    if (!Segue(c, {"xNome"})) break;
    TCompCollectionItem& item = v.Comp.New();
    item.xNome = L.Str(c, {"xNome"});
    item.vComp = Dec(c, {"vComp"});
  }

  TImp& imp = C.imp;
  const TSec is = L.Secao("Imp");
  const TSec icms = L.Secao("ICMS");
  // The section Imp is preferred and ICMS is the older place to look. Existence decides, not
  // content: an empty vTotTrib in Imp still hides the one in ICMS.
  imp.vTotTrib = Existe(is, {"vTotTrib"}) ? Dec(is, {"vTotTrib"}) : Dec(icms, {"vTotTrib"});
  imp.infAdFisco =
      Existe(is, {"infAdFisco"}) ? L.Str(is, {"infAdFisco"}) : L.Str(icms, {"infAdFisco"});

  // The section names the situation (ICMS45 by its CST): a CST that belongs to another group
  // does not move the values to that group.
  TICMS& i = imp.ICMS;
  using S = TpcnCSTIcms;
  // The default cst00 matters little, as the callers test first that CST is filled.
  const auto cst = [this](const TSec& g) { return L.Cod(g, {"CST"}, S::cst00, CodigoParaCSTIcms); };
  // The tests are independent, not alternatives. When several sections are filled, all their
  // groups are read and the last one tested leaves its mark in SituTrib: ICMS00 beside ICMS90 ends
  // as cst90.
  if (const TSec g = L.Secao("ICMS00"); Informado(g, {"CST"})) {
    i.ICMS00.CST = cst(g);
    i.ICMS00.vBC = Dec(g, {"vBC"});
    i.ICMS00.pICMS = Dec(g, {"pICMS"});
    i.ICMS00.vICMS = Dec(g, {"vICMS"});
    i.SituTrib = S::cst00;
  }
  if (const TSec g = L.Secao("ICMS20"); Informado(g, {"CST"})) {
    i.ICMS20.CST = cst(g);
    i.ICMS20.pRedBC = Dec(g, {"pRedBC"});
    i.ICMS20.vBC = Dec(g, {"vBC"});
    i.ICMS20.pICMS = Dec(g, {"pICMS"});
    i.ICMS20.vICMS = Dec(g, {"vICMS"});
    i.SituTrib = S::cst20;
  }
  if (const TSec g = L.Secao("ICMS45"); Informado(g, {"CST"})) {
    i.ICMS45.CST = cst(g);
    // The one group where the CST itself becomes the situation, since 40, 41, 45 and 51 share it.
    i.SituTrib = i.ICMS45.CST;
  }
  if (const TSec g = L.Secao("ICMS60"); Informado(g, {"CST"})) {
    i.ICMS60.CST = cst(g);
    i.ICMS60.vBCSTRet = Dec(g, {"vBCSTRet"});
    i.ICMS60.vICMSSTRet = Dec(g, {"vICMSSTRet"});
    i.ICMS60.pICMSSTRet = Dec(g, {"pICMSSTRet"});
    i.ICMS60.vCred = Dec(g, {"vCred"});
    i.SituTrib = S::cst60;
  }
  if (const TSec g = L.Secao("ICMS90"); Informado(g, {"CST"})) {
    i.ICMS90.CST = cst(g);
    i.ICMS90.pRedBC = Dec(g, {"pRedBC"});
    i.ICMS90.vBC = Dec(g, {"vBC"});
    i.ICMS90.pICMS = Dec(g, {"pICMS"});
    i.ICMS90.vICMS = Dec(g, {"vICMS"});
    i.ICMS90.vCred = Dec(g, {"vCred"});
    i.SituTrib = S::cst90;
  }
  if (const TSec g = L.Secao("ICMSOutraUF"); Informado(g, {"CST"})) {
    i.ICMSOutraUF.CST = cst(g);
    i.ICMSOutraUF.pRedBCOutraUF = Dec(g, {"pRedBCOutraUF"});
    i.ICMSOutraUF.vBCOutraUF = Dec(g, {"vBCOutraUF"});
    i.ICMSOutraUF.pICMSOutraUF = Dec(g, {"pICMSOutraUF"});
    i.ICMSOutraUF.vICMSOutraUF = Dec(g, {"vICMSOutraUF"});
    i.SituTrib = S::cstICMSOutraUF;
  }
  // Recognised by indSN = 1, so a file without a CST here is still accepted and keeps the group's
  // own starting CST.
  if (const TSec g = L.Secao("ICMSSN"); L.Int(g, {"indSN"}) == 1) {
    i.SituTrib = S::cstICMSSN;
    i.ICMSSN.indSN = 1;
    if (Informado(g, {"CST"})) i.ICMSSN.CST = cst(g);
  }

  const TSec f = L.Secao("ICMSUFFim");
  // The group is filled only if at least one of its eight values is not zero. A section of zeros,
  // as the writer emits for a document without this sharing, therefore leaves the group as it was.
  bool algum = false;
  for (std::string_view k : {"pICMSInterPart", "vBCUFFim", "pFCPUFFim", "pICMSUFFim", "pICMSInter",
                             "vFCPUFFim", "vICMSUFFim", "vICMSUFIni"})
    algum = algum || !Dec(f, {k}).IsZero();
  if (algum) {
    TICMSUFFim& u = imp.ICMSUFFim;
    u.vBCUFFim = Dec(f, {"vBCUFFim"});
    u.pFCPUFFim = Dec(f, {"pFCPUFFim"});
    u.pICMSUFFim = Dec(f, {"pICMSUFFim"});
    u.pICMSInter = Dec(f, {"pICMSInter"});
    u.pICMSInterPart = Dec(f, {"pICMSInterPart"});
    u.vFCPUFFim = Dec(f, {"vFCPUFFim"});
    u.vICMSUFFim = Dec(f, {"vICMSUFFim"});
    u.vICMSUFIni = Dec(f, {"vICMSUFIni"});
  }

  const TSec t = L.Secao("infTribFed");
  imp.infTribFed.vPIS = Dec(t, {"vPIS"});
  imp.infTribFed.vCOFINS = Dec(t, {"vCOFINS"});
  imp.infTribFed.vIR = Dec(t, {"vIR"});
  imp.infTribFed.vINSS = Dec(t, {"vINSS"});
  imp.infTribFed.vCSLL = Dec(t, {"vCSLL"});
}

// Reads the service, the referenced documents, the insurance, the cargo and the previous
// documents. Ide has to come before it, since Anteriores consults the version.
void TLeitorCTe::Normal() {
  TInfCTeNorm& n = C.infCTeNorm;
  const TSec sv = L.Secao("infServico");
  n.infServico.xDescServ = L.Str(sv, {"xDescServ"});
  n.infServico.qCarga = Dec(sv, {"qCarga"});

  for (int k = 1; k <= kLimite3; ++k) {
    const TSec s = L.Secao(Nome("infDocRef", k));
    // Either key keeps the list going, so an INI that gives a BP-e key and no nDoc is walked as
    // well.
    if (!Segue(s, {"nDoc", "chBPe"})) break;
    TinfDocRefCollectionItem& d = n.infDocRef.New();
    // the key of a BP-e, taken from its own field
    if (Informado(s, {"chBPe"})) {
      d.chBPe = L.Str(s, {"chBPe"});
      continue;
    }
    d.nDoc = L.Str(s, {"nDoc"});
    d.serie = L.Str(s, {"serie"});
    d.subserie = L.Str(s, {"subserie"});
    d.dEmi = L.Data(s, {"dEmi"});
    d.vDoc = Dec(s, {"vDoc"});
  }

  // Both insurance forms fill the same list; completo tells whether the two extra fields of the
  // infSeg form are read. Called twice, it puts the entries of seg before those of infSeg.
  const auto seguro = [this, &n](const char* base, bool completo) {
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome(base, k));
      if (!Segue(s, {"respSeg"})) break;
      TSegCollectionItem& g = n.seg.New();
      g.respSeg = L.Cod(s, {"respSeg"}, TpcteRspSeg::rsRemetente, TextoParaRspSeg);
      g.xSeg = L.Str(s, {"xSeg"});
      g.nApol = L.Str(s, {"nApol"});
      if (!completo) continue;
      g.nAver = L.Str(s, {"nAver"});
      g.vCarga = Dec(s, {"vCarga"});
    }
  };
  seguro("seg", false);

  TInfCarga& c = n.infCarga;
  const TSec sc = L.Secao("infCarga");
  c.vCarga = Dec(sc, {"vCarga"});
  c.proPred = L.Str(sc, {"proPred"});
  c.xOutCat = L.Str(sc, {"xOutCat"});
  c.vCargaAverb = Dec(sc, {"vCargaAverb"});
  for (int k = 1; k <= kLimite3; ++k) {
    const TSec s = L.Secao(Nome("infQ", k));
    if (!Segue(s, {"cUnid"})) break;
    TInfQCollectionItem& q = c.infQ.New();
    q.cUnid = L.Cod(s, {"cUnid"}, TUnidMed::uM3, CodigoParaUnidMed);
    q.tpMed = L.Str(s, {"tpMed"});
    q.qCarga = Dec(s, {"qCarga"});
  }
  Anteriores();
  seguro("infSeg", true);
}

// A paper group is taken under the stem idDocAntPap when its section exists, else idDocAnt;
// an issuer under emiDocAnt, else DocAnt.
void TLeitorCTe::Anteriores() {
  TEmiDocAntCollection& lista = C.infCTeNorm.docAnt.emiDocAnt;
  // The choice of stem is made again for each number, so emiDocAnt001 may be followed by
  // DocAnt002.
  for (int c = 1; c <= kLimite3; ++c) {
    TSec s = L.Secao(Nome("emiDocAnt", c));
    if (!s.Existe()) s = L.Secao(Nome("DocAnt", c));
    if (!Segue(s, {"xNome"})) break;
    TEmiDocAntCollectionItem& e = lista.New();
    e.CNPJCPF = L.Str(s, {"CNPJCPF"});
    e.IE = L.Str(s, {"IE"});
    e.UF = L.Str(s, {"UF"});
    e.xNome = L.Str(s, {"xNome"});

    const auto papel = [&](int y) {
      TSec p = L.Secao(Nome("idDocAntPap", c, y));
      if (!p.Existe()) p = L.Secao(Nome("idDocAnt", c, y));
      return p;
    };
    // The group is created only once its first entry is known to exist, otherwise an issuer
    // without paper documents would gain an empty group. The key list below follows the same rule.
    if (Existe(papel(1), {"nDoc"})) {
      TIdDocAntCollectionItem& id = e.idDocAnt.New();
      for (int y = 1; y <= kLimite3; ++y) {
        const TSec p = papel(y);
        // Existe is used in place of Segue: an empty nDoc continues the list, and FIM is not
        // treated as an end here.
        if (!Existe(p, {"nDoc"})) break;
        TIdDocAntPapCollectionItem& d = id.idDocAntPap.New();
        d.tpDoc =
            L.Cod(p, {"tpDoc"}, TpcteTipoDocumentoAnterior::daCTRC, TextoParaTipoDocumentoAnterior);
        d.serie = L.Str(p, {"serie"});
        d.subser = L.Str(p, {"subser"});
        d.nDoc = L.Str(p, {"nDoc"});
        d.dEmi = L.Data(p, {"dEmi"});
      }
    }
    if (Existe(L.Secao(Nome("idDocAntEle", c, 1)), {"chCTe"})) {
      TIdDocAntCollectionItem& id = e.idDocAnt.New();
      for (int y = 1; y <= kLimite3; ++y) {
        const TSec p = L.Secao(Nome("idDocAntEle", c, y));
        if (!Existe(p, {"chCTe"})) break;
        TIdDocAntEleCollectionItem& k = id.idDocAntEle.New();
        k.chCTe = L.Str(p, {"chCTe"});
        // the layout 2.00 names the key chave
        if (FVersao == TVersaoCTe::ve200) k.chave = k.chCTe;
      }
    }
  }
}

// Reads the transport modes, then dangerous goods, new vehicles, billing and the GTV-e detail. It
// goes by the keys present and not by ide.modal, so more than one mode group can be filled from
// one INI. Each group opens on a key of its own, such as CL, xNavio, tpTraf, dIni or COTM; without
// that key the rest of the section is ignored.
void TLeitorCTe::Modais() {
  TInfCTeNorm& n = C.infCTeNorm;
  // a CT-e OS's vehicle sections are its own road group's
  const TSec rs = L.Secao("Rodo");
  // The model test keeps the veic sections of a CT-e OS out of this group. RNTRC guards the lists
  // too: occ, veic, lacre and moto sections are not looked at without it.
  if (C.ide.modelo != kMod67 && Informado(rs, {"RNTRC"})) {
    TRodo& r = n.rodo;
    r.RNTRC = L.Str(rs, {"RNTRC"});
    r.dPrev = L.Data(rs, {"dPrev"});
    r.lota = L.Cod(rs, {"lota"}, TpcteLotacao::ltNao, TextoParaLotacao);
    r.CIOT = L.Str(rs, {"CIOT"});
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("occ", k));
      if (!Segue(s, {"nOcc"})) break;
      TOccCollectionItem& o = r.occ.New();
      o.serie = L.Str(s, {"serie"});
      o.nOcc = L.Int(s, {"nOcc"});
      o.dEmi = L.Data(s, {"dEmi"});
      o.emiOcc.CNPJ = L.Str(s, {"CNPJ"});
      o.emiOcc.cInt = L.Str(s, {"cInt"});
      o.emiOcc.IE = L.Str(s, {"IE"});
      o.emiOcc.UF = L.Str(s, {"UF"});
      o.emiOcc.fone = L.Str(s, {"fone"});
    }
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("valePed", k));
      if (!Segue(s, {"CNPJForn"})) break;
      TValePedCollectionItem& v = r.valePed.New();
      v.CNPJForn = L.Str(s, {"CNPJForn"});
      v.nCompra = L.Str(s, {"nCompra"});
      v.CNPJPg = L.Str(s, {"CNPJPg"});
      v.vValePed = Dec(s, {"vValePed"});
    }
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("veic", k));
      if (!Segue(s, {"RENAVAM"})) break;
      TVeicCollectionItem& v = r.veic.New();
      v.cInt = L.Str(s, {"cInt"});
      v.RENAVAM = L.Str(s, {"RENAVAM"});
      v.placa = L.Str(s, {"placa"});
      v.tara = L.Int(s, {"tara"});
      v.capKG = L.Int(s, {"capKG"});
      v.capM3 = L.Int(s, {"capM3"});
      v.tpProp = L.Cod(s, {"tpProp"}, TpcteTipoPropriedade::tpProprio, TextoParaTipoPropriedade);
      v.tpVeic = L.Cod(s, {"tpVeic"}, TpcteTipoVeiculo::tvTracao, TextoParaTipoVeiculo);
      v.tpRod = L.Cod(s, {"tpRod"}, TpcteTipoRodado::trNaoAplicavel, CodigoParaTipoRodado);
      v.tpCar = L.Cod(s, {"tpCar"}, TpcteTipoCarroceria::tcNaoAplicavel, CodigoParaTipoCarroceria);
      v.UF = L.Str(s, {"UF"});
      v.Prop.CNPJCPF = L.Str(s, {"CNPJ"});
      v.Prop.RNTRC = L.Str(s, {"RNTRC"});
      v.Prop.xNome = L.Str(s, {"xNome"});
      v.Prop.IE = L.Str(s, {"IE"});
      // The owner's state falls back to the vehicle's, which was read a few lines above; the order
      // of the two reads matters.
      v.Prop.UF = L.Str(s, {"PropUF"}, v.UF);
      v.Prop.tpProp =
          L.Cod(s, {"ProptpProp", "tpProp"}, TpcteProp::tpTACAgregado, CodigoParaTipoProprietario);
    }
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("lacre", k));
      if (!Segue(s, {"nLacre"})) break;
      r.lacRodo.New().nLacre = L.Str(s, {"nLacre"});
    }
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("moto", k));
      if (!Segue(s, {"xNome"})) break;
      TMotoCollectionItem& m = r.moto.New();
      m.xNome = L.Str(s, {"xNome"});
      m.CPF = L.Str(s, {"CPF"});
    }
  }

  // either registration number makes the group
  const TSec os = L.Secao("RodoOS");
  if (Informado(os, {"TAF"}) || Informado(os, {"NroRegEstadual"})) {
    TRodoOS& r = n.rodoOS;
    r.TAF = L.Str(os, {"TAF"});
    r.NroRegEstadual = L.Str(os, {"NroRegEstadual"});
    // The group has room for one vehicle, so a further veic section overwrites the one before and
    // the last in the sequence stays. The walk goes by placa here and by RENAVAM in the ordinary
    // road group.
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("veic", k));
      if (!Segue(s, {"placa"})) break;
      r.veic.placa = L.Str(s, {"placa"});
      r.veic.RENAVAM = L.Str(s, {"RENAVAM"});
      r.veic.UF = L.Str(s, {"UF"});
      TPropOS& p = r.veic.prop;
      p.CNPJCPF = L.Str(s, {"CNPJCPF"});
      p.TAF = L.Str(s, {"TAF"});
      p.NroRegEstadual = L.Str(s, {"NroRegEstadual"});
      p.xNome = L.Str(s, {"xNome"});
      p.IE = L.Str(s, {"IE"});
      p.UF = L.Str(s, {"propUF"});
      p.tpProp =
          L.Cod(s, {"ProptpProp", "tpProp"}, TpcteProp::tpTACAgregado, CodigoParaTipoProprietario);
    }
    // The section's mere existence creates the group, with the kind written as 1 when tpFretamento
    // is missing. That is why the writer leaves the section out for tfNenhum.
    if (const TSec f = L.Secao("infFretamento"); f.Existe()) {
      bool ok = false;
      const TtpFretamento padrao = TextoParaTpFretamento(ok, "1");
      r.infFretamento.tpFretamento = L.Cod(f, {"tpFretamento"}, padrao, TextoParaTpFretamento);
      r.infFretamento.dhViagem = L.Data(f, {"dhViagem"});
    }
  }

  const TSec as = L.Secao("aereo");
  if (Informado(as, {"CL"})) {
    TAereo& a = n.aereo;
    a.nMinu = L.Int(as, {"nMinu"});
    a.nOCA = L.Str(as, {"nOCA"});
    a.dPrevAereo = L.Data(as, {"dPrevAereo"});
    a.xLAgEmi = L.Str(as, {"xLAgEmi"});
    a.IdT = L.Str(as, {"IdT"});
    a.tarifa.CL = L.Str(as, {"CL"});
    a.tarifa.cTar = L.Str(as, {"cTar"});
    a.tarifa.vTar = Dec(as, {"vTar"});
    a.natCarga.xDime = L.Str(as, {"xDime"});
    a.natCarga.cIMP = L.Str(as, {"cIMP"});
    for (int k = 1; k <= kLimite3; ++k) {
      // The numbered name is a key inside aereo, not a section, so the loop tests for the key.
      const std::string chave = Nome("cInfManu", k);
      if (!Existe(as, {chave})) break;
      a.natCarga.cinfManu.New().nInfManu = L.Cod(as, {chave}, TpInfManu::imCEEAV, TextoParaInfManu);
    }
  }

  const TSec qs = L.Secao("aquav");
  if (Informado(qs, {"xNavio"})) {
    TAquav& a = n.aquav;
    a.vPrest = Dec(qs, {"vPrest"});
    a.vAFRMM = Dec(qs, {"vAFRMM"});
    a.nBooking = L.Str(qs, {"nBooking"}, "0");
    a.nCtrl = L.Str(qs, {"nCtrl"});
    a.xNavio = L.Str(qs, {"xNavio"});
    a.nViag = L.Str(qs, {"nViag"});
    a.direc = L.Cod(qs, {"direc"}, TpcteDirecao::drNorte, TextoParaDirecao);
    a.prtEmb = L.Str(qs, {"prtEmb"});
    a.prtTrans = L.Str(qs, {"prtTrans"});
    a.prtDest = L.Str(qs, {"prtDest"});
    a.tpNav = L.Cod(qs, {"tpNav"}, TTipoNavegacao::tnInterior, CodigoParaTipoNavegacao);
    a.irin = L.Str(qs, {"irin"});
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("balsa", k));
      if (!Segue(s, {"xBalsa"})) break;
      a.balsa.New().xBalsa = L.Str(s, {"xBalsa"});
    }
    for (int k = 1; k <= kLimite3; ++k) {
      // k identifies the container and is the first number of the three inner lists, which are
      // read before the next container starts.
      const TSec s = L.Secao(Nome("detCont", k));
      if (!Segue(s, {"nCont"})) break;
      TdetContCollectionItem& d = a.detCont.New();
      d.nCont = L.Str(s, {"nCont"});
      for (int j = 1; j <= kLimite3; ++j) {
        const TSec s2 = L.Secao(Nome("detContLacre", k, j));
        if (!Segue(s2, {"nLacre"})) break;
        d.Lacre.New().nLacre = L.Str(s2, {"nLacre"});
      }
      for (int j = 1; j <= kLimite3; ++j) {
        const TSec s2 = L.Secao(Nome("detContInfNF", k, j));
        if (!Segue(s2, {"nDoc"})) break;
        TInfNFAquavCollectionItem& nf = d.infDoc.infNF.New();
        nf.serie = L.Str(s2, {"serie"});
        nf.nDoc = L.Str(s2, {"nDoc"});
        nf.unidRat = Dec(s2, {"unidRat"});
      }
      for (int j = 1; j <= kLimite3; ++j) {
        const TSec s2 = L.Secao(Nome("detContInfNFe", k, j));
        if (!Segue(s2, {"chave"})) break;
        TInfNFeAquavCollectionItem& nfe = d.infDoc.infNFe.New();
        nfe.chave = L.Str(s2, {"chave"});
        nfe.unidRat = Dec(s2, {"unidRat"});
      }
    }
  }

  const TSec fs = L.Secao("ferrov");
  if (Informado(fs, {"tpTraf"})) {
    TFerrov& f = n.ferrov;
    f.tpTraf = L.Cod(fs, {"tpTraf"}, TpcteTipoTrafego::ttProprio, TextoParaTipoTrafego);
    f.fluxo = L.Str(fs, {"fluxo"}, "0");
    f.vFrete = Dec(fs, {"vFrete"});
    const TpcteTrafegoMutuo mutuo = TpcteTrafegoMutuo::tmOrigem;
    f.trafMut.respFat = L.Cod(fs, {"respFat"}, mutuo, TextoParaTrafegoMutuo);
    f.trafMut.ferrEmi = L.Cod(fs, {"ferrEmi"}, mutuo, TextoParaTrafegoMutuo);
    // The layout 2.00 identifies the train and lists its wagons; the others give the key of the
    // origin railway's CT-e. The flag makes that choice here and again in the wagon loop.
    const bool v200 = FVersao == TVersaoCTe::ve200;
    if (v200)
      f.idTrem = L.Str(fs, {"idTrem"}, "0");
    else
      f.trafMut.chCTeFerroOrigem = L.Str(fs, {"chCTeFerroOrigem"});
    for (int k = 1; k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("ferroEnv", k));
      if (!Segue(s, {"CNPJ"})) break;
      TFerroEnvCollectionItem& e = f.ferroEnv.New();
      e.CNPJ = L.Str(s, {"CNPJ"});
      e.cInt = L.Str(s, {"cInt"});
      e.IE = L.Str(s, {"IE"});
      e.xNome = L.Str(s, {"xNome"});
      LerEnderecoSimples(s, e.enderFerro);
    }
    // v200 stands in the loop condition, so for the other versions the body does not run once and
    // detVag sections are ignored.
    for (int k = 1; v200 && k <= kLimite3; ++k) {
      const TSec s = L.Secao(Nome("detVag", k));
      if (!Segue(s, {"nVag"})) break;
      TDetVagCollectionItem& d = f.detVag.New();
      d.nVag = L.IntEstrito(s, {"nVag"});
      d.cap = Dec(s, {"cap"});
      d.tpVag = L.Str(s, {"tpVag"});
      d.pesoR = Dec(s, {"pesoR"});
      d.pesoBC = Dec(s, {"pesoBC"});
    }
  }

  const TSec ds = L.Secao("duto");
  if (Informado(ds, {"dIni"})) {
    // the tariff has six places in the layout
    n.duto.vTar = Real(ds, {"pesoRat"});
    n.duto.dIni = L.Data(ds, {"dIni"});
    n.duto.dFim = L.Data(ds, {"dFim"});
  }

  const TSec ms = L.Secao("multimodal");
  if (Informado(ms, {"COTM"})) {
    TMultimodal& m = n.multimodal;
    m.COTM = L.Str(ms, {"COTM"});
    m.indNegociavel =
        L.Cod(ms, {"indNegociavel"}, TpcnindNegociavel::inNaoNegociavel, TextoParaIndNegociavel);
    m.xSeg = L.Str(ms, {"xSeg"});
    m.CNPJ = L.Str(ms, {"CNPJ"});
    m.nApol = L.Str(ms, {"nApol"});
    m.nAver = L.Str(ms, {"nAver"});
  }

  // From here on nothing depends on a transport mode: the sections are looked for in any document.
  for (int k = 1; k <= kLimite3; ++k) {
    const TSec s = L.Secao(Nome("peri", k));
    if (!Segue(s, {"nONU"})) break;
    TPeriCollectionItem& p = n.peri.New();
    p.nONU = L.Str(s, {"nONU"});
    p.xNomeAE = L.Str(s, {"xNomeAE"});
    p.xClaRisco = L.Str(s, {"xClaRisco"});
    p.grEmb = L.Str(s, {"grEmb"});
    p.qTotProd = L.Str(s, {"qTotProd"});
    p.qVolTipo = L.Str(s, {"qVolTipo"});
    p.pontoFulgor = L.Str(s, {"pontoFulgor"});
    p.qTotEmb = L.Str(s, {"qTotEmb"});
    p.uniAP = L.Cod(s, {"uniAP"}, TpUniMed::umKG, TextoParaUniMed);
  }
  for (int k = 1; k <= kLimite3; ++k) {
    const TSec s = L.Secao(Nome("veicNovos", k));
    if (!Segue(s, {"chassi"})) break;
    TVeicNovosCollectionItem& v = n.veicNovos.New();
    v.chassi = L.Str(s, {"chassi"});
    v.cCor = L.Str(s, {"cCor"});
    v.xCor = L.Str(s, {"xCor"});
    v.cMod = L.Str(s, {"cMod"});
    v.vUnit = Dec(s, {"vUnit"});
    v.vFrete = Dec(s, {"vFrete"});
  }

  const TSec cs = L.Secao("cobr");
  n.cobr.fat.nFat = L.Str(cs, {"nFat"});
  n.cobr.fat.vOrig = Dec(cs, {"vOrig"});
  n.cobr.fat.vDesc = Dec(cs, {"vDesc"});
  n.cobr.fat.vLiq = Dec(cs, {"vLiq"});

  for (int i = 1; i <= kLimite3; ++i) {
    const TSec s = L.Secao(Nome("infGTVe", i));
    if (!Segue(s, {"chCTe"})) break;
    TinfGTVeCollectionItem& g = n.infGTVe.New();
    g.chCTe = L.Str(s, {"chCTe"});
    for (int j = 1; j <= kLimite3; ++j) {
      const TSec s2 = L.Secao(Nome("infGTVeComp", i, j));
      // The value vComp drives this list, as each component has one; tpComp may be missing and
      // then becomes tcCustodia.
      if (!Segue(s2, {"vComp"})) break;
      TinfGTVeCompCollectionItem& c = g.Comp.New();
      c.tpComp = L.Cod(s2, {"tpComp"}, TtpComp::tcCustodia, TextoParaTpComp);
      c.vComp = Dec(s2, {"vComp"});
      c.xComp = L.Str(s2, {"xComp"});
    }
  }

  TdetGTV& g = C.detGTV;
  // The section is read without a test, so a document of another model gets the value that an
  // absent key gives.
  g.qCarga = Real(L.Secao("detGTV"), {"qCarga"});
  for (int k = 1; k <= kLimite3; ++k) {
    const TSec s = L.Secao(Nome("infEspecie", k));
    if (!Segue(s, {"vEspecie"})) break;
    TinfEspecieCollectionItem& e = g.infEspecie.New();
    e.tpEspecie = L.Cod(s, {"tpEspecie"}, TEspecie::teNumerario, TextoParaEspecie);
    e.vEspecie = Real(s, {"vEspecie"});
    e.tpNumerario = L.Cod(s, {"tpNumerario"}, TtpNumerario::tnNacional, TextoParaTpNumerario);
    e.xMoedaEstr = L.Str(s, {"xMoedaEstr"});
  }
  for (int k = 1; k <= kLimite3; ++k) {
    const TSec s = L.Secao(Nome("infVeiculo", k));
    if (!Segue(s, {"placa"})) break;
    TinfVeiculoCollectionItem& v = g.infVeiculo.New();
    v.placa = L.Str(s, {"placa"});
    v.UF = L.Str(s, {"UF"});
    v.RNTRC = L.Str(s, {"RNTRC"});
  }

  for (int k = 1; k <= kLimite3; ++k) {
    const TSec s = L.Secao(Nome("dup", k));
    // An empty number ends the instalments. The writer leaves no such hole, but a file typed by
    // hand with dup002 blank loses dup003.
    if (!Segue(s, {"nDup"}, true)) break;
    TDupCollectionItem& d = n.cobr.dup.New();
    d.nDup = L.Str(s, {"nDup"});
    d.dVenc = L.Data(s, {"dVenc"});
    d.vDup = Dec(s, {"vDup"});
  }
}

void TLeitorCTe::Referencias() {
  TInfCteSub& sub = C.infCTeNorm.infCteSub;
  // Without the key of the replaced CT-e the group stays as it was.
  if (const TSec s = L.Secao("infCteSub"); Informado(s, {"chCte"})) {
    sub.chCte = L.Str(s, {"chCte"});
    sub.indAlteraToma = L.Cod(s, {"indAlteraToma"}, TIndicador::tiNao, CodigoParaIndicador);
    sub.tomaICMS.refNFe = L.Str(s, {"refNFe"});
    TRefNF& nf = sub.tomaICMS.refNF;
    nf.CNPJCPF = L.Str(s, {"CNPJ"});
    nf.modelo = L.Str(s, {"mod"});
    nf.serie = L.Int(s, {"serie"});
    nf.subserie = L.Int(s, {"subserie"});
    nf.nro = L.Int(s, {"nro"});
    nf.valor = Dec(s, {"valor"});
    nf.dEmi = L.Data(s, {"dEmi"});
    sub.tomaICMS.refCte = L.Str(s, {"refCte"});
    sub.tomaNaoICMS.refCteAnu = L.Str(s, {"refCteAnu"});
    // Both places of the model receive the cancelling key, so code that looks at either one finds
    // it; the writer then needs to emit it once.
    sub.refCteAnu = sub.tomaNaoICMS.refCteAnu;
  }
  // infCteComp01 is both the single key of the older layouts and the list's first entry
  if (const TSec s = L.Secao("infCteComp01"); s.Existe())
    C.infCteComp.chave = L.Str(s, {"chCte", "chave"});
  // Starts at 1 again, so the key in infCteComp01 goes into the single field and into the list.
  for (int k = 1; k <= kLimite2; ++k) {
    const TSec s = L.Secao(NomeDoisDigitos("infCteComp", k));
    if (!Segue(s, {"chCte", "chave"}, true)) break;
    C.infCteComp10.New().chCTe = L.Str(s, {"chCte", "chave"});
  }
  if (const TSec s = L.Secao("infCteAnu"); Informado(s, {"chCte"})) {
    C.infCteAnu.chCTe = L.Str(s, {"chCte"});
    C.infCteAnu.dEmi = L.Data(s, {"dEmi"});
  }
}

void TLeitorCTe::Fim() {
  // two digits first, three when two give nothing
  for (int k = 1; k <= kLimite3; ++k) {
    // For k = 3 the names tried are autXML03 and then autXML003. Beyond kLimite2 two digits no
    // longer suffice, so an empty TSec stands in and the three-digit name decides.
    TSec s = k <= kLimite2 ? L.Secao(NomeDoisDigitos("autXML", k)) : TSec{};
    if (!Segue(s, {"CNPJCPF"}, true)) s = L.Secao(Nome("autXML", k));
    if (!Segue(s, {"CNPJCPF"}, true)) break;
    C.autXML.New().CNPJCPF = L.Str(s, {"CNPJCPF"});
  }
  if (const TSec s = L.Secao("infRespTec"); s.Existe()) {
    C.infRespTec.CNPJ = L.Str(s, {"CNPJ"});
    C.infRespTec.xContato = L.Str(s, {"xContato"});
    C.infRespTec.email = L.Str(s, {"email"});
    C.infRespTec.fone = L.Str(s, {"fone"});
  }
}

// Fills the document from the INI. Ide comes first, since the version and model it sets are read
// later, and Partes must follow it to correct cUF. Unlike the writer, it does not branch on the
// GTV-e: sections that a model does not use are simply absent.
void TLeitorCTe::Ler() {
  Ide();
  Compl();
  Partes();
  Documentos();
  // These three parties share the five fields and the address with its Brazilian default; what
  // only the recipient has is read after them.
  const auto parte = [this](const char* nome, auto& p, TEndereco& ender) {
    const TSec s = L.Secao(nome);
    p.CNPJCPF = L.Str(s, {"CNPJCPF"});
    p.IE = L.Str(s, {"IE"});
    p.xNome = L.Str(s, {"xNome"});
    p.fone = L.Str(s, {"fone"});
    p.email = L.Str(s, {"email"});
    LerEndereco(s, ender, 1058, "BRASIL");
  };
  parte("Exped", C.exped, C.exped.enderExped);
  parte("Receb", C.receb, C.receb.enderReceb);
  parte("Dest", C.dest, C.dest.enderDest);
  C.dest.ISUF = L.Str(L.Secao("Dest"), {"ISUF"});
  LerLocal("locEnt", C.dest.locEnt);
  Impostos();
  Normal();
  Modais();
  Referencias();
  Fim();
}

}  // namespace

// Writes the document as INI text. The access key in Id is checked first, so a document whose key
// was not yet generated is refused before any section is built.
std::string GerarCTeIni(const TCTe& CTe) {
  if (!ValidarChaveAcesso(CTe.infCTe.Id))
    throw RORIvUDuRezuzavev("CTe Inconsistente para gerar INI. Chave Inválida.");
  try {
    return TEscritorCTe(CTe).Gerar();
  } catch (const ENFeIniException& e) {
    // Callers see one exception type for INI errors, with the message unchanged.
    throw RORIvUDuRezuzavev(e.what());
  }
}

// Fills CTe from INI text or from a file. Errors leave as exceptions, so a return is always true.
// The document should be a new one: list entries are added to what it already holds, and on an
// error it stays partly filled.
bool LerCTeIni(TCTe& CTe, const std::string& TextoOuArquivo, const TCTeIniConfig& Config) {
  try {
    TIniLida Ini;
    // The argument's content decides: what looks like INI is used as the text itself, brought to
    // UTF-8, and anything else is taken as a file name.
    Ini.Carregar(PareceIni(TextoOuArquivo) ? ComoUTF8(TextoOuArquivo)
                                           : LerArquivoIni(TextoOuArquivo));
    // The reader exists for this one statement, so the references it keeps to Ini, CTe and Config
    // stay valid throughout.
    TLeitorCTe(Ini, CTe, Config).Ler();
  } catch (const EIniForma& e) {
    // A badly formed INI and a bad field value have different exception types; both become the
    // component's own.
    throw RORIvUDuRezuzavev(e.what());
  } catch (const ENFeIniException& e) {
    throw RORIvUDuRezuzavev(e.what());
  }
  return true;
}

}  // namespace cte

// =============================================================================================
// The collection's side

namespace cte {

// The qualification is needed: unqualified, the name would find this member, which takes no
// argument, and the call would not compile.
std::string Conhecimento::GerarCTeIni() const { return cte::GerarCTeIni(*FCTe); }

// Reads the INI into this item's document, with version, environment and emission type of the
// component as defaults, and then builds the XML. An error in either step leaves as an exception,
// with the document possibly half filled; LoadFromIni deals with that by dropping the item.
bool Conhecimento::LerArqIni(const std::string& AIniString) {
  const TConfiguracoesCTe& c = Configuracoes();
  TCTeIniConfig cfg;
  cfg.VersaoDF = c.Geral().VersaoDF();
  cfg.Ambiente = c.WebServices().Ambiente();
  cfg.FormaEmissao = c.Geral().FormaEmissao();
  LerCTeIni(*FCTe, AIniString, cfg);
  // Comes after the reading, so that the item's XML matches the document just filled.
  GerarXML();
  return true;
}

std::string TConhecimentos::GerarIni() const {
  // Gives the INI of the first document only; an empty collection gives an empty text and no
  // error.
  return FItens.empty() ? std::string() : FItens.front()->GerarCTeIni();
}

// Adds one document and reads the INI into it. The item has to exist first, because reading is a
// method of the item.
bool TConhecimentos::LoadFromIni(const std::string& AIniString) {
  Conhecimento& item = Add();
  try {
    item.LerArqIni(AIniString);
  } catch (...) {
    // The item just added is the last one. Removing it restores the collection to what it was
    // before the call, and the bare throw passes on the original exception.
    FItens.pop_back();
    throw;
  }
  // The new item is still in the list at this point, so the result is true; failure is told by the
  // exception alone.
  return Count() > 0;
}

}  // namespace cte
