/*
 * Turns a whole document object into text with one "path=value" line for each scalar, so that two
 * objects can be compared as strings and a difference names its field. DespejarCTe starts an
 * overload set with an empty path; a group's overload appends a dot and the member name and calls
 * the set again, until a scalar overload hands the finished path to the shared output object. The
 * compiler picks the overload from the member's static type. Lists add a count line and an index
 * to the path. Nothing is skipped for being empty or unselected, and the order of lines is the
 * order of the calls, so a member without a call here does not show up in the dump.
 */
#include "cte/model/testsupport/CTeDespejo.h"

#include <charconv>
#include <type_traits>

namespace cte {
namespace {

// Collects the dump. One object is passed by reference through the whole recursion, so lines are
// appended in the order in which the members are visited.
struct TSaida {
  std::string Texto;
  // The root's own path is empty, so every path starts with the dot of its first member. Line
  // breaks inside a value are written as \n and \r, so that a value is one line.
  void Linha(const std::string& p, const std::string& v) {
    // Drops the leading dot, for example ".ide.cCT" becomes "ide.cCT=". The path must hold at
    // least one character, because substr(1) on an empty string throws; the root meets this by
    // never writing a line of its own.
    Texto += p.substr(1) + "=";
    // The last branch makes a one-character string so that the conditional yields a std::string; a
    // bare char would not share a type with the two literals.
    for (char c : v) Texto += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    Texto += "\n";
  }
};

// End of the recursion for text. An empty string still gives a line, with nothing after the equals
// sign.
void D(TSaida& s, const std::string& p, const std::string& v) { s.Linha(p, v); }
// A bool member would also arrive here, by promotion, and print as 0 or 1. A wider integer type
// would be ambiguous between int and double and would need its own overload.
void D(TSaida& s, const std::string& p, int v) { s.Linha(p, std::to_string(v)); }
// to_chars gives the shortest text that reads back as the same double and ignores the locale, so
// the dump is the same on every machine. The shortest form may be an exponent: 0.1 prints as 0.1,
// but 1000000 prints as 1e+06.
void D(TSaida& s, const std::string& p, double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminator, so the string is built from the range up to r.ptr. The shortest
  // form of a double fits easily in 64 characters.
  s.Linha(p, std::string(buf, r.ptr));
}
void D(TSaida& s, const std::string& p, const TDecimal& v) { s.Linha(p, v.ToString()); }
// An unset date prints as an empty value instead of some base date, for example
// "procCTe.dhRecbto=" against "procCTe.dhRecbto=2024-01-15T10:31:05".
void D(TSaida& s, const std::string& p, const TDateTime& v) {
  s.Linha(p, v.IsZero() ? std::string() : v.IsoDateTime());
}
// Limited to enumerations by enable_if, so it does not compete for the other types. Scoped
// enumerations do not convert to int by themselves and would otherwise match no overload.
template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void D(TSaida& s, const std::string& p, E v) {
  // The number of the enumerator is written, not its name or its XML code. Inserting or reordering
  // enumerators therefore changes the dump even when the document is the same.
  s.Linha(p, std::to_string(static_cast<int>(v)));
}
// The group overloads are declared before any is defined, so the definitions below may call one
// another in any order. A new group type needs a declaration here and a definition below.
void D(TSaida& s, const std::string& p, const TProcCTe& v);
void D(TSaida& s, const std::string& p, const TSignature& v);

// Groups come by const reference: dumping changes nothing in the document and copies no group.
void D(TSaida& s, const std::string& p, const TInfCTe& v);
void D(TSaida& s, const std::string& p, const TEndereco& v);
void D(TSaida& s, const std::string& p, const TToma03& v);
void D(TSaida& s, const std::string& p, const TToma4& v);
void D(TSaida& s, const std::string& p, const TinfPercursoCollectionItem& v);
void D(TSaida& s, const std::string& p, const TIde& v);
void D(TSaida& s, const std::string& p, const TPassCollectionItem& v);
void D(TSaida& s, const std::string& p, const TFluxo& v);
void D(TSaida& s, const std::string& p, const TSemData& v);
void D(TSaida& s, const std::string& p, const TComData& v);
void D(TSaida& s, const std::string& p, const TNoPeriodo& v);
void D(TSaida& s, const std::string& p, const TSemHora& v);
void D(TSaida& s, const std::string& p, const TComHora& v);
void D(TSaida& s, const std::string& p, const TNoInter& v);
void D(TSaida& s, const std::string& p, const TEntrega& v);
void D(TSaida& s, const std::string& p, const TObsContCollectionItem& v);
void D(TSaida& s, const std::string& p, const TCompl& v);
void D(TSaida& s, const std::string& p, const TEnderEmit& v);
void D(TSaida& s, const std::string& p, const TEmit& v);
void D(TSaida& s, const std::string& p, const TToma& v);
void D(TSaida& s, const std::string& p, const TLocColeta& v);
void D(TSaida& s, const std::string& p, const TLocEnt& v);
void D(TSaida& s, const std::string& p, const TRem& v);
void D(TSaida& s, const std::string& p, const TExped& v);
void D(TSaida& s, const std::string& p, const TReceb& v);
void D(TSaida& s, const std::string& p, const TDest& v);
void D(TSaida& s, const std::string& p, const TCompCollectionItem& v);
void D(TSaida& s, const std::string& p, const TVPrest& v);
void D(TSaida& s, const std::string& p, const TCST00& v);
void D(TSaida& s, const std::string& p, const TCST20& v);
void D(TSaida& s, const std::string& p, const TCST45& v);
void D(TSaida& s, const std::string& p, const TCST60& v);
void D(TSaida& s, const std::string& p, const TCST90& v);
void D(TSaida& s, const std::string& p, const TICMSOutraUF& v);
void D(TSaida& s, const std::string& p, const TICMSSN& v);
void D(TSaida& s, const std::string& p, const TICMS& v);
void D(TSaida& s, const std::string& p, const TICMSUFFim& v);
void D(TSaida& s, const std::string& p, const TinfTribFed& v);
void D(TSaida& s, const std::string& p, const TImp& v);
void D(TSaida& s, const std::string& p, const TInfQCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfCarga& v);
void D(TSaida& s, const std::string& p, const TLacreCollectionItem& v);
void D(TSaida& s, const std::string& p, const TinfUnidCargaCollectionItem& v);
void D(TSaida& s, const std::string& p, const TinfUnidTranspCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfNFCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfNFeCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfOutrosCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfDoc& v);
void D(TSaida& s, const std::string& p, const TIdDocAntPapCollectionItem& v);
void D(TSaida& s, const std::string& p, const TIdDocAntEleCollectionItem& v);
void D(TSaida& s, const std::string& p, const TIdDocAntCollectionItem& v);
void D(TSaida& s, const std::string& p, const TEmiDocAntCollectionItem& v);
void D(TSaida& s, const std::string& p, const TDocAnt& v);
void D(TSaida& s, const std::string& p, const TSegCollectionItem& v);
void D(TSaida& s, const std::string& p, const TEmiOCC& v);
void D(TSaida& s, const std::string& p, const TOccCollectionItem& v);
void D(TSaida& s, const std::string& p, const TValePedCollectionItem& v);
void D(TSaida& s, const std::string& p, const TProp& v);
void D(TSaida& s, const std::string& p, const TVeicCollectionItem& v);
void D(TSaida& s, const std::string& p, const TMotoCollectionItem& v);
void D(TSaida& s, const std::string& p, const TRodo& v);
void D(TSaida& s, const std::string& p, const TPropOS& v);
void D(TSaida& s, const std::string& p, const TVeicOS& v);
void D(TSaida& s, const std::string& p, const TinfFretamento& v);
void D(TSaida& s, const std::string& p, const TRodoOS& v);
void D(TSaida& s, const std::string& p, const TTarifa& v);
void D(TSaida& s, const std::string& p, const TpInfManuCollectionItem& v);
void D(TSaida& s, const std::string& p, const TNatCarga& v);
void D(TSaida& s, const std::string& p, const TAereo& v);
void D(TSaida& s, const std::string& p, const TBalsaCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfNFAquavCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfNFeAquavCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfDocAquav& v);
void D(TSaida& s, const std::string& p, const TdetContCollectionItem& v);
void D(TSaida& s, const std::string& p, const TAquav& v);
void D(TSaida& s, const std::string& p, const TTrafMut& v);
void D(TSaida& s, const std::string& p, const TEnderFerro& v);
void D(TSaida& s, const std::string& p, const TFerroEnvCollectionItem& v);
void D(TSaida& s, const std::string& p, const TDetVagCollectionItem& v);
void D(TSaida& s, const std::string& p, const TFerrov& v);
void D(TSaida& s, const std::string& p, const TDuto& v);
void D(TSaida& s, const std::string& p, const TMultimodal& v);
void D(TSaida& s, const std::string& p, const TPeriCollectionItem& v);
void D(TSaida& s, const std::string& p, const TVeicNovosCollectionItem& v);
void D(TSaida& s, const std::string& p, const TFat& v);
void D(TSaida& s, const std::string& p, const TDupCollectionItem& v);
void D(TSaida& s, const std::string& p, const TCobr& v);
void D(TSaida& s, const std::string& p, const TRefNF& v);
void D(TSaida& s, const std::string& p, const TTomaICMS& v);
void D(TSaida& s, const std::string& p, const TTomaNaoICMS& v);
void D(TSaida& s, const std::string& p, const TInfCteSub& v);
void D(TSaida& s, const std::string& p, const TinfGlobalizado& v);
void D(TSaida& s, const std::string& p, const TinfCTeMultimodalCollectionItem& v);
void D(TSaida& s, const std::string& p, const TinfServVinc& v);
void D(TSaida& s, const std::string& p, const TinfServico& v);
void D(TSaida& s, const std::string& p, const TinfDocRefCollectionItem& v);
void D(TSaida& s, const std::string& p, const TinfGTVeCompCollectionItem& v);
void D(TSaida& s, const std::string& p, const TinfGTVeCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfCTeNorm& v);
void D(TSaida& s, const std::string& p, const TInfCteComp& v);
void D(TSaida& s, const std::string& p, const TInfCteCompCollectionItem& v);
void D(TSaida& s, const std::string& p, const TInfCteAnu& v);
void D(TSaida& s, const std::string& p, const TautXMLCollectionItem& v);
void D(TSaida& s, const std::string& p, const TinfRespTec& v);
void D(TSaida& s, const std::string& p, const TinfCTeSupl& v);
void D(TSaida& s, const std::string& p, const TinfEspecieCollectionItem& v);
void D(TSaida& s, const std::string& p, const TinfVeiculoCollectionItem& v);
void D(TSaida& s, const std::string& p, const TdetGTV& v);
void D(TSaida& s, const std::string& p, const TCTe& v);

// Works for lists of any element type that has an overload, so lists inside list elements are
// handled by the same code. A list of two gives, for example, "Compl.fluxo.pass#=2" and then the
// paths "Compl.fluxo.pass[0].xPass" and "Compl.fluxo.pass[1].xPass".
template <typename T>
void D(TSaida& s, const std::string& p, const ZUDEdAzuvavEzez<T>& l) {
  // The count comes first and is written for an empty list too. "#=0" is then the only trace of
  // that list, and a difference in length shows before the elements are compared.
  s.Linha(p + "#", std::to_string(l.Count()));
  for (int i = 0; i < l.Count(); ++i) D(s, p + "[" + std::to_string(i) + "]", l.Items(i));
}

// Writes the same fields that TProcCTe::Assign copies and, like it, leaves out the generator, so
// alerts and produced output never enter the dump. The paths are part of it: two objects loaded
// from different folders differ in these lines.
void D(TSaida& s, const std::string& p, const TProcCTe& v) {
  D(s, p + ".PathCTe", v.PathCTe);
  D(s, p + ".PathRetConsReciCTe", v.PathRetConsReciCTe);
  D(s, p + ".PathRetConsSitCTe", v.PathRetConsSitCTe);
  D(s, p + ".tpAmb", v.tpAmb);
  D(s, p + ".verAplic", v.verAplic);
  D(s, p + ".chCTe", v.chCTe);
  D(s, p + ".dhRecbto", v.dhRecbto);
  D(s, p + ".nProt", v.nProt);
  D(s, p + ".digVal", v.digVal);
  D(s, p + ".cStat", v.cStat);
  D(s, p + ".xMotivo", v.xMotivo);
  D(s, p + ".Id", v.Id);
  D(s, p + ".Versao", v.Versao);
  D(s, p + ".cMsg", v.cMsg);
  D(s, p + ".xMsg", v.xMsg);
  // The two XML texts can be long and hold line breaks; Linha writes the breaks as escapes, so
  // each text stays on one line.
  D(s, p + ".XML_CTe", v.XML_CTe);
  D(s, p + ".XML_prot", v.XML_prot);
}

// Only the stored strings are written; nothing about the signature is computed or checked here.
void D(TSaida& s, const std::string& p, const TSignature& v) {
  D(s, p + ".URI", v.URI);
  D(s, p + ".DigestValue", v.DigestValue);
  D(s, p + ".SignatureValue", v.SignatureValue);
  D(s, p + ".X509Certificate", v.X509Certificate);
}

void D(TSaida& s, const std::string& p, const TInfCTe& v) {
  // This is the first line of every dump, because TCTe visits infCTe before its other members.
  D(s, p + ".Id", v.Id);
  D(s, p + ".versao", v.versao);
}

// The general address. Compared with TEnderEmit it has cPais and xPais but no fone, and
// TEnderFerro has none of the three. They are separate overloads, so a field added to one type has
// to be added here by type, not once for all.
void D(TSaida& s, const std::string& p, const TEndereco& v) {
  D(s, p + ".xLgr", v.xLgr);
  D(s, p + ".nro", v.nro);
  D(s, p + ".xCpl", v.xCpl);
  D(s, p + ".xBairro", v.xBairro);
  D(s, p + ".cMun", v.cMun);
  D(s, p + ".xMun", v.xMun);
  D(s, p + ".CEP", v.CEP);
  D(s, p + ".UF", v.UF);
  D(s, p + ".cPais", v.cPais);
  D(s, p + ".xPais", v.xPais);
}

// The path keeps the member's spelling, capital included: this one ends in ".Toma", while the
// overload for TToma4 ends in ".toma". Anything that searches the dump must use the exact case.
void D(TSaida& s, const std::string& p, const TToma03& v) { D(s, p + ".Toma", v.Toma); }

// Writes its own toma and then the same seven names, in the same order, as the overload for TToma.
// The two share no code, so a change to one does not reach the other.
void D(TSaida& s, const std::string& p, const TToma4& v) {
  D(s, p + ".toma", v.toma);
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".IE", v.IE);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".xFant", v.xFant);
  D(s, p + ".fone", v.fone);
  D(s, p + ".enderToma", v.enderToma);
  D(s, p + ".email", v.email);
}

// One field per element, but still written as a group, so the path is "ide.infPercurso[0].UFPer"
// and not the bare index.
void D(TSaida& s, const std::string& p, const TinfPercursoCollectionItem& v) {
  D(s, p + ".UFPer", v.UFPer);
}

// The members are visited in a fixed order with nested groups and a list among the scalars. Moving
// a call moves its lines in the dump, which breaks a comparison with a text saved earlier.
void D(TSaida& s, const std::string& p, const TIde& v) {
  D(s, p + ".cUF", v.cUF);
  D(s, p + ".cCT", v.cCT);
  D(s, p + ".CFOP", v.CFOP);
  D(s, p + ".natOp", v.natOp);
  D(s, p + ".forPag", v.forPag);
  D(s, p + ".modelo", v.modelo);
  D(s, p + ".serie", v.serie);
  D(s, p + ".nCT", v.nCT);
  D(s, p + ".dhEmi", v.dhEmi);
  D(s, p + ".tpImp", v.tpImp);
  D(s, p + ".tpEmis", v.tpEmis);
  D(s, p + ".cDV", v.cDV);
  D(s, p + ".tpAmb", v.tpAmb);
  D(s, p + ".tpCTe", v.tpCTe);
  D(s, p + ".procEmi", v.procEmi);
  D(s, p + ".verProc", v.verProc);
  D(s, p + ".indGlobalizado", v.indGlobalizado);
  D(s, p + ".refCTe", v.refCTe);
  D(s, p + ".cMunEnv", v.cMunEnv);
  D(s, p + ".xMunEnv", v.xMunEnv);
  D(s, p + ".UFEnv", v.UFEnv);
  D(s, p + ".modal", v.modal);
  D(s, p + ".tpServ", v.tpServ);
  D(s, p + ".cMunIni", v.cMunIni);
  D(s, p + ".xMunIni", v.xMunIni);
  D(s, p + ".UFIni", v.UFIni);
  D(s, p + ".cMunFim", v.cMunFim);
  D(s, p + ".xMunFim", v.xMunFim);
  D(s, p + ".UFFim", v.UFFim);
  D(s, p + ".retira", v.retira);
  D(s, p + ".xDetRetira", v.xDetRetira);
  D(s, p + ".indIEToma", v.indIEToma);
  D(s, p + ".dhSaidaOrig", v.dhSaidaOrig);
  D(s, p + ".dhChegadaDest", v.dhChegadaDest);
  // Both groups are written without asking which one the document uses. The unused one shows its
  // current values, so a value left in the wrong group becomes visible.
  D(s, p + ".toma03", v.toma03);
  D(s, p + ".toma4", v.toma4);
  D(s, p + ".infPercurso", v.infPercurso);
  D(s, p + ".dhCont", v.dhCont);
  D(s, p + ".xJust", v.xJust);
}

void D(TSaida& s, const std::string& p, const TPassCollectionItem& v) {
  D(s, p + ".xPass", v.xPass);
}

// The list sits between two scalars, so its count and elements appear between xOrig and xDest.
// TFerrov also has a member named fluxo; the overload follows from the member's type and never
// from its name.
void D(TSaida& s, const std::string& p, const TFluxo& v) {
  D(s, p + ".xOrig", v.xOrig);
  D(s, p + ".pass", v.pass);
  D(s, p + ".xDest", v.xDest);
  D(s, p + ".xRota", v.xRota);
}

// This group and the next two each write a tpPer of their own. The group name in the path tells
// them apart, as in "Entrega.semData.tpPer" and "Entrega.comData.tpPer".
void D(TSaida& s, const std::string& p, const TSemData& v) { D(s, p + ".tpPer", v.tpPer); }

void D(TSaida& s, const std::string& p, const TComData& v) {
  D(s, p + ".tpPer", v.tpPer);
  D(s, p + ".dProg", v.dProg);
}

// Both ends of the range are written as they stand; their order is not checked.
void D(TSaida& s, const std::string& p, const TNoPeriodo& v) {
  D(s, p + ".tpPer", v.tpPer);
  D(s, p + ".dIni", v.dIni);
  D(s, p + ".dFim", v.dFim);
}

// The time groups mirror the date groups, with tpHor in place of tpPer: this one has no time, the
// next has one, and the last has two ends.
void D(TSaida& s, const std::string& p, const TSemHora& v) { D(s, p + ".tpHor", v.tpHor); }

void D(TSaida& s, const std::string& p, const TComHora& v) {
  D(s, p + ".tpHor", v.tpHor);
  D(s, p + ".hProg", v.hProg);
}

void D(TSaida& s, const std::string& p, const TNoInter& v) {
  D(s, p + ".tpHor", v.tpHor);
  D(s, p + ".hIni", v.hIni);
  D(s, p + ".hFim", v.hFim);
}

// TipoData and TipoHora are written first, then all six groups without any test on those two. A
// reader of the dump has to look at the two values to know which groups count.
void D(TSaida& s, const std::string& p, const TEntrega& v) {
  D(s, p + ".TipoData", v.TipoData);
  D(s, p + ".TipoHora", v.TipoHora);
  D(s, p + ".semData", v.semData);
  D(s, p + ".comData", v.comData);
  D(s, p + ".noPeriodo", v.noPeriodo);
  D(s, p + ".semHora", v.semHora);
  D(s, p + ".comHora", v.comHora);
  D(s, p + ".noInter", v.noInter);
}

// Two lines per list element. The elements keep their position in the list, so the same notes in
// another order give a different dump.
void D(TSaida& s, const std::string& p, const TObsContCollectionItem& v) {
  D(s, p + ".xCampo", v.xCampo);
  D(s, p + ".xTexto", v.xTexto);
}

// Paths from here start with "Compl", with a capital, since that is how TCTe names the member. The
// two observation lists stand at the end, each with its own count line.
void D(TSaida& s, const std::string& p, const TCompl& v) {
  D(s, p + ".xCaracAd", v.xCaracAd);
  D(s, p + ".xCaracSer", v.xCaracSer);
  D(s, p + ".xEmi", v.xEmi);
  D(s, p + ".fluxo", v.fluxo);
  D(s, p + ".Entrega", v.Entrega);
  D(s, p + ".origCalc", v.origCalc);
  D(s, p + ".destCalc", v.destCalc);
  D(s, p + ".xObs", v.xObs);
  D(s, p + ".ObsCont", v.ObsCont);
  D(s, p + ".ObsFisco", v.ObsFisco);
}

// Has fone inside the address, whereas TRem, TExped, TReceb and TDest write fone beside their
// address.
void D(TSaida& s, const std::string& p, const TEnderEmit& v) {
  D(s, p + ".xLgr", v.xLgr);
  D(s, p + ".nro", v.nro);
  D(s, p + ".xCpl", v.xCpl);
  D(s, p + ".xBairro", v.xBairro);
  D(s, p + ".cMun", v.cMun);
  D(s, p + ".xMun", v.xMun);
  D(s, p + ".CEP", v.CEP);
  D(s, p + ".UF", v.UF);
  D(s, p + ".fone", v.fone);
}

// CRT comes after the nested address, so the lines of enderEmit lie between xFant and CRT.
void D(TSaida& s, const std::string& p, const TEmit& v) {
  D(s, p + ".CNPJ", v.CNPJ);
  D(s, p + ".IE", v.IE);
  D(s, p + ".IEST", v.IEST);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".xFant", v.xFant);
  D(s, p + ".enderEmit", v.enderEmit);
  D(s, p + ".CRT", v.CRT);
}

// Serves the root member toma. The groups toma03 and toma4 under ide have overloads of their own,
// so up to three similar sets of lines occur in one dump, told apart by their path.
void D(TSaida& s, const std::string& p, const TToma& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".IE", v.IE);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".xFant", v.xFant);
  D(s, p + ".fone", v.fone);
  D(s, p + ".enderToma", v.enderToma);
  D(s, p + ".email", v.email);
}

// The address fields belong directly to this group, so there is no address level in the path:
// "rem.locColeta.xLgr", but "rem.enderReme.xLgr".
void D(TSaida& s, const std::string& p, const TLocColeta& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".xLgr", v.xLgr);
  D(s, p + ".nro", v.nro);
  D(s, p + ".xCpl", v.xCpl);
  D(s, p + ".xBairro", v.xBairro);
  D(s, p + ".cMun", v.cMun);
  D(s, p + ".xMun", v.xMun);
  D(s, p + ".UF", v.UF);
}

// TLocEnt is written through its base type with the same path, so the lines look exactly like
// those of TLocColeta. The cast is essential: without it the call would pick this very overload
// and recurse without end. A field declared in TLocEnt itself would need its own call here.
void D(TSaida& s, const std::string& p, const TLocEnt& v) {
  D(s, p, static_cast<const TLocColeta&>(v));
}

// Ends with locColeta, the counterpart of locEnt at the end of TDest; of the four parties rem,
// exped, receb and dest, only those two carry such a place.
void D(TSaida& s, const std::string& p, const TRem& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".IE", v.IE);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".xFant", v.xFant);
  D(s, p + ".fone", v.fone);
  D(s, p + ".enderReme", v.enderReme);
  D(s, p + ".email", v.email);
  D(s, p + ".locColeta", v.locColeta);
}

// Differs from the overload for TReceb only in the name of the address member, enderExped against
// enderReceb. Neither has xFant, which TRem writes.
void D(TSaida& s, const std::string& p, const TExped& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".IE", v.IE);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".fone", v.fone);
  D(s, p + ".enderExped", v.enderExped);
  D(s, p + ".email", v.email);
}

void D(TSaida& s, const std::string& p, const TReceb& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".IE", v.IE);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".fone", v.fone);
  D(s, p + ".enderReceb", v.enderReceb);
  D(s, p + ".email", v.email);
}

// ISUF is found in this party only and stands between fone and the address.
void D(TSaida& s, const std::string& p, const TDest& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".IE", v.IE);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".fone", v.fone);
  D(s, p + ".ISUF", v.ISUF);
  D(s, p + ".enderDest", v.enderDest);
  D(s, p + ".email", v.email);
  D(s, p + ".locEnt", v.locEnt);
}

void D(TSaida& s, const std::string& p, const TCompCollectionItem& v) {
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".vComp", v.vComp);
}

// The two totals come before the list of components. The sum of the components is not compared
// with them; the dump shows what is stored. TAquav has a member vPrest as well, which appears
// under its own path below infCTeNorm.
void D(TSaida& s, const std::string& p, const TVPrest& v) {
  D(s, p + ".vTPrest", v.vTPrest);
  D(s, p + ".vRec", v.vRec);
  D(s, p + ".Comp", v.Comp);
}

// The tax groups repeat names such as CST, vBC and pICMS. Only the level above separates them, for
// example "imp.ICMS.ICMS00.vBC" and "imp.ICMS.ICMS20.vBC".
void D(TSaida& s, const std::string& p, const TCST00& v) {
  D(s, p + ".CST", v.CST);
  D(s, p + ".vBC", v.vBC);
  D(s, p + ".pICMS", v.pICMS);
  D(s, p + ".vICMS", v.vICMS);
}

// The fields of TCST00 plus pRedBC, which is placed right after CST.
void D(TSaida& s, const std::string& p, const TCST20& v) {
  D(s, p + ".CST", v.CST);
  D(s, p + ".pRedBC", v.pRedBC);
  D(s, p + ".vBC", v.vBC);
  D(s, p + ".pICMS", v.pICMS);
  D(s, p + ".vICMS", v.vICMS);
}

// No base, rate or amount exists in this group, so one line is all it gives.
void D(TSaida& s, const std::string& p, const TCST45& v) { D(s, p + ".CST", v.CST); }

// Here the amount vICMSSTRet precedes the rate pICMSSTRet, while the neighbouring groups write the
// rate first. The order of the calls is what the dump shows.
void D(TSaida& s, const std::string& p, const TCST60& v) {
  D(s, p + ".CST", v.CST);
  D(s, p + ".vBCSTRet", v.vBCSTRet);
  D(s, p + ".vICMSSTRet", v.vICMSSTRet);
  D(s, p + ".pICMSSTRet", v.pICMSSTRet);
  D(s, p + ".vCred", v.vCred);
}

// The same fields as TCST20 with vCred at the end.
void D(TSaida& s, const std::string& p, const TCST90& v) {
  D(s, p + ".CST", v.CST);
  D(s, p + ".pRedBC", v.pRedBC);
  D(s, p + ".vBC", v.vBC);
  D(s, p + ".pICMS", v.pICMS);
  D(s, p + ".vICMS", v.vICMS);
  D(s, p + ".vCred", v.vCred);
}

// Every field but CST carries the suffix OutraUF, so these lines can be found by the last part of
// the path alone.
void D(TSaida& s, const std::string& p, const TICMSOutraUF& v) {
  D(s, p + ".CST", v.CST);
  D(s, p + ".pRedBCOutraUF", v.pRedBCOutraUF);
  D(s, p + ".vBCOutraUF", v.vBCOutraUF);
  D(s, p + ".pICMSOutraUF", v.pICMSOutraUF);
  D(s, p + ".vICMSOutraUF", v.vICMSOutraUF);
}

void D(TSaida& s, const std::string& p, const TICMSSN& v) {
  D(s, p + ".CST", v.CST);
  D(s, p + ".indSN", v.indSN);
}

// SituTrib comes first and the seven groups follow whatever its value. Exactly one line per field
// appears even for groups that are not in use, so two dumps keep the same tax lines for any
// situation.
void D(TSaida& s, const std::string& p, const TICMS& v) {
  D(s, p + ".SituTrib", v.SituTrib);
  D(s, p + ".ICMS00", v.ICMS00);
  D(s, p + ".ICMS20", v.ICMS20);
  D(s, p + ".ICMS45", v.ICMS45);
  D(s, p + ".ICMS60", v.ICMS60);
  D(s, p + ".ICMS90", v.ICMS90);
  D(s, p + ".ICMSOutraUF", v.ICMSOutraUF);
  D(s, p + ".ICMSSN", v.ICMSSN);
}

// A flat group: percentages and amounts are listed as stored, and no amount is derived from its
// percentage.
void D(TSaida& s, const std::string& p, const TICMSUFFim& v) {
  D(s, p + ".vBCUFFim", v.vBCUFFim);
  D(s, p + ".pFCPUFFim", v.pFCPUFFim);
  D(s, p + ".pICMSUFFim", v.pICMSUFFim);
  D(s, p + ".pICMSInter", v.pICMSInter);
  D(s, p + ".pICMSInterPart", v.pICMSInterPart);
  D(s, p + ".vFCPUFFim", v.vFCPUFFim);
  D(s, p + ".vICMSUFFim", v.vICMSUFFim);
  D(s, p + ".vICMSUFIni", v.vICMSUFIni);
}

void D(TSaida& s, const std::string& p, const TinfTribFed& v) {
  D(s, p + ".vPIS", v.vPIS);
  D(s, p + ".vCOFINS", v.vCOFINS);
  D(s, p + ".vIR", v.vIR);
  D(s, p + ".vINSS", v.vINSS);
  D(s, p + ".vCSLL", v.vCSLL);
}

// ICMS and ICMSUFFim are sibling groups, not nested ones, so their lines start with "imp.ICMS."
// and "imp.ICMSUFFim." A search for "imp.ICMS" without the final dot finds both.
void D(TSaida& s, const std::string& p, const TImp& v) {
  D(s, p + ".ICMS", v.ICMS);
  D(s, p + ".vTotTrib", v.vTotTrib);
  D(s, p + ".infAdFisco", v.infAdFisco);
  D(s, p + ".ICMSUFFim", v.ICMSUFFim);
  D(s, p + ".infTribFed", v.infTribFed);
}

void D(TSaida& s, const std::string& p, const TInfQCollectionItem& v) {
  D(s, p + ".cUnid", v.cUnid);
  D(s, p + ".tpMed", v.tpMed);
  D(s, p + ".qCarga", v.qCarga);
}

// The quantities are a list because one load can be measured in several units; vCargaAverb follows
// after the last element of it.
void D(TSaida& s, const std::string& p, const TInfCarga& v) {
  D(s, p + ".vCarga", v.vCarga);
  D(s, p + ".proPred", v.proPred);
  D(s, p + ".xOutCat", v.xOutCat);
  D(s, p + ".infQ", v.infQ);
  D(s, p + ".vCargaAverb", v.vCargaAverb);
}

// A seal is a group with one field, so that lists of seals at different levels, as in lacUnidCarga
// and lacUnidTransp, are written in the same way.
void D(TSaida& s, const std::string& p, const TLacreCollectionItem& v) {
  D(s, p + ".nLacre", v.nLacre);
}

// The innermost unit: it holds a list of seals but no further units, so the recursion through
// units ends here.
void D(TSaida& s, const std::string& p, const TinfUnidCargaCollectionItem& v) {
  D(s, p + ".tpUnidCarga", v.tpUnidCarga);
  D(s, p + ".idUnidCarga", v.idUnidCarga);
  D(s, p + ".lacUnidCarga", v.lacUnidCarga);
  D(s, p + ".qtdRat", v.qtdRat);
}

// Holds both its own seals and a list of cargo units, each with seals again. Indexes add up along
// the path, for example "infUnidTransp[0].infUnidCarga[1].lacUnidCarga[0].nLacre". Also, qtdRat
// appears at both levels, once for the transport unit and once for each cargo unit.
void D(TSaida& s, const std::string& p, const TinfUnidTranspCollectionItem& v) {
  D(s, p + ".tpUnidTransp", v.tpUnidTransp);
  D(s, p + ".idUnidTransp", v.idUnidTransp);
  D(s, p + ".lacUnidTransp", v.lacUnidTransp);
  D(s, p + ".infUnidCarga", v.infUnidCarga);
  D(s, p + ".qtdRat", v.qtdRat);
}

// Cargo units can appear twice below one document: inside a transport unit and directly under the
// document. The two final calls keep these apart, since the first adds "infUnidTransp[i]" to the
// path.
void D(TSaida& s, const std::string& p, const TInfNFCollectionItem& v) {
  D(s, p + ".nRoma", v.nRoma);
  D(s, p + ".nPed", v.nPed);
  D(s, p + ".modelo", v.modelo);
  D(s, p + ".serie", v.serie);
  D(s, p + ".nDoc", v.nDoc);
  D(s, p + ".dEmi", v.dEmi);
  D(s, p + ".vBC", v.vBC);
  D(s, p + ".vICMS", v.vICMS);
  D(s, p + ".vBCST", v.vBCST);
  D(s, p + ".vST", v.vST);
  D(s, p + ".vProd", v.vProd);
  D(s, p + ".vNF", v.vNF);
  D(s, p + ".nCFOP", v.nCFOP);
  D(s, p + ".nPeso", v.nPeso);
  D(s, p + ".PIN", v.PIN);
  D(s, p + ".dPrev", v.dPrev);
  D(s, p + ".infUnidTransp", v.infUnidTransp);
  D(s, p + ".infUnidCarga", v.infUnidCarga);
}

// Identified by its key alone, so the number, series and amounts of TInfNFCollectionItem have no
// lines here. The last three calls are the same as in that overload.
void D(TSaida& s, const std::string& p, const TInfNFeCollectionItem& v) {
  D(s, p + ".chave", v.chave);
  D(s, p + ".PIN", v.PIN);
  D(s, p + ".dPrev", v.dPrev);
  D(s, p + ".infUnidTransp", v.infUnidTransp);
  D(s, p + ".infUnidCarga", v.infUnidCarga);
}

// Has descOutros next to tpDoc and a single amount, vDocFisc, but ends with the same date and unit
// lists as the other two kinds of document.
void D(TSaida& s, const std::string& p, const TInfOutrosCollectionItem& v) {
  D(s, p + ".tpDoc", v.tpDoc);
  D(s, p + ".descOutros", v.descOutros);
  D(s, p + ".nDoc", v.nDoc);
  D(s, p + ".dEmi", v.dEmi);
  D(s, p + ".vDocFisc", v.vDocFisc);
  D(s, p + ".dPrev", v.dPrev);
  D(s, p + ".infUnidTransp", v.infUnidTransp);
  D(s, p + ".infUnidCarga", v.infUnidCarga);
}

// All three lists are written, so a document that uses one kind still shows "#=0" for the other
// two.
void D(TSaida& s, const std::string& p, const TInfDoc& v) {
  D(s, p + ".infNF", v.infNF);
  D(s, p + ".infNFe", v.infNFe);
  D(s, p + ".infOutros", v.infOutros);
}

// The field here is subser, whereas TRefNF and TinfDocRefCollectionItem call theirs subserie. The
// dump keeps each spelling.
void D(TSaida& s, const std::string& p, const TIdDocAntPapCollectionItem& v) {
  D(s, p + ".tpDoc", v.tpDoc);
  D(s, p + ".serie", v.serie);
  D(s, p + ".subser", v.subser);
  D(s, p + ".nDoc", v.nDoc);
  D(s, p + ".dEmi", v.dEmi);
}

// Both key fields are written side by side, whichever of them is filled.
void D(TSaida& s, const std::string& p, const TIdDocAntEleCollectionItem& v) {
  D(s, p + ".chave", v.chave);
  D(s, p + ".chCTe", v.chCTe);
}

void D(TSaida& s, const std::string& p, const TIdDocAntCollectionItem& v) {
  D(s, p + ".idDocAntPap", v.idDocAntPap);
  D(s, p + ".idDocAntEle", v.idDocAntEle);
}

// Start of three nested list levels: issuer, group of documents, document. A full path is, for
// example, "infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chCTe".
void D(TSaida& s, const std::string& p, const TEmiDocAntCollectionItem& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".IE", v.IE);
  D(s, p + ".UF", v.UF);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".idDocAnt", v.idDocAnt);
}

void D(TSaida& s, const std::string& p, const TDocAnt& v) { D(s, p + ".emiDocAnt", v.emiDocAnt); }

void D(TSaida& s, const std::string& p, const TSegCollectionItem& v) {
  D(s, p + ".respSeg", v.respSeg);
  D(s, p + ".xSeg", v.xSeg);
  D(s, p + ".nApol", v.nApol);
  D(s, p + ".nAver", v.nAver);
  D(s, p + ".vCarga", v.vCarga);
}

void D(TSaida& s, const std::string& p, const TEmiOCC& v) {
  D(s, p + ".CNPJ", v.CNPJ);
  D(s, p + ".cInt", v.cInt);
  D(s, p + ".IE", v.IE);
  D(s, p + ".UF", v.UF);
  D(s, p + ".fone", v.fone);
}

// The issuer is a nested group inside each element, so its fields come last, under "emiOcc".
void D(TSaida& s, const std::string& p, const TOccCollectionItem& v) {
  D(s, p + ".serie", v.serie);
  D(s, p + ".nOcc", v.nOcc);
  D(s, p + ".dEmi", v.dEmi);
  D(s, p + ".emiOcc", v.emiOcc);
}

void D(TSaida& s, const std::string& p, const TValePedCollectionItem& v) {
  D(s, p + ".CNPJForn", v.CNPJForn);
  D(s, p + ".nCompra", v.nCompra);
  D(s, p + ".CNPJPg", v.CNPJPg);
  D(s, p + ".vValePed", v.vValePed);
}

// The owner of a vehicle in the rodo group. TPropOS is its counterpart for rodoOS, with TAF and
// NroRegEstadual where this one has RNTRC.
void D(TSaida& s, const std::string& p, const TProp& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".RNTRC", v.RNTRC);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".IE", v.IE);
  D(s, p + ".UF", v.UF);
  D(s, p + ".tpProp", v.tpProp);
}

// tpProp is written for the vehicle and again inside Prop; the longer path belongs to the owner.
// The member is Prop with a capital here and prop in TVeicOS.
void D(TSaida& s, const std::string& p, const TVeicCollectionItem& v) {
  D(s, p + ".cInt", v.cInt);
  D(s, p + ".RENAVAM", v.RENAVAM);
  D(s, p + ".placa", v.placa);
  D(s, p + ".tara", v.tara);
  D(s, p + ".capKG", v.capKG);
  D(s, p + ".capM3", v.capM3);
  D(s, p + ".tpProp", v.tpProp);
  D(s, p + ".tpVeic", v.tpVeic);
  D(s, p + ".tpRod", v.tpRod);
  D(s, p + ".tpCar", v.tpCar);
  D(s, p + ".UF", v.UF);
  D(s, p + ".Prop", v.Prop);
}

void D(TSaida& s, const std::string& p, const TMotoCollectionItem& v) {
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".CPF", v.CPF);
}

// Vehicles are list elements here, which puts an index in the path, "rodo.veic[0].placa". In
// TRodoOS the vehicle is a single group and the path is "rodoOS.veic.placa".
void D(TSaida& s, const std::string& p, const TRodo& v) {
  D(s, p + ".RNTRC", v.RNTRC);
  D(s, p + ".dPrev", v.dPrev);
  D(s, p + ".lota", v.lota);
  D(s, p + ".CIOT", v.CIOT);
  D(s, p + ".occ", v.occ);
  D(s, p + ".valePed", v.valePed);
  D(s, p + ".veic", v.veic);
  D(s, p + ".lacRodo", v.lacRodo);
  D(s, p + ".moto", v.moto);
}

void D(TSaida& s, const std::string& p, const TPropOS& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".TAF", v.TAF);
  D(s, p + ".NroRegEstadual", v.NroRegEstadual);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".IE", v.IE);
  D(s, p + ".UF", v.UF);
  D(s, p + ".tpProp", v.tpProp);
}

// A reduced vehicle without weights and capacities. UF comes after the owner group, and the owner
// has a UF of its own, so two such lines close to each other are normal.
void D(TSaida& s, const std::string& p, const TVeicOS& v) {
  D(s, p + ".placa", v.placa);
  D(s, p + ".RENAVAM", v.RENAVAM);
  D(s, p + ".prop", v.prop);
  D(s, p + ".UF", v.UF);
}

void D(TSaida& s, const std::string& p, const TinfFretamento& v) {
  D(s, p + ".tpFretamento", v.tpFretamento);
  D(s, p + ".dhViagem", v.dhViagem);
}

void D(TSaida& s, const std::string& p, const TRodoOS& v) {
  D(s, p + ".TAF", v.TAF);
  D(s, p + ".NroRegEstadual", v.NroRegEstadual);
  D(s, p + ".veic", v.veic);
  D(s, p + ".infFretamento", v.infFretamento);
}

void D(TSaida& s, const std::string& p, const TTarifa& v) {
  D(s, p + ".CL", v.CL);
  D(s, p + ".cTar", v.cTar);
  D(s, p + ".vTar", v.vTar);
}

void D(TSaida& s, const std::string& p, const TpInfManuCollectionItem& v) {
  D(s, p + ".nInfManu", v.nInfManu);
}

// The middle member is a list of one-field elements, so its lines end in "cinfManu[0].nInfManu".
void D(TSaida& s, const std::string& p, const TNatCarga& v) {
  D(s, p + ".xDime", v.xDime);
  D(s, p + ".cinfManu", v.cinfManu);
  D(s, p + ".cIMP", v.cIMP);
}

// Scalars first, then the two nested groups tarifa and natCarga. Each is written even when the
// document is not an air transport.
void D(TSaida& s, const std::string& p, const TAereo& v) {
  D(s, p + ".nMinu", v.nMinu);
  D(s, p + ".nOCA", v.nOCA);
  D(s, p + ".dPrevAereo", v.dPrevAereo);
  D(s, p + ".xLAgEmi", v.xLAgEmi);
  D(s, p + ".IdT", v.IdT);
  D(s, p + ".tarifa", v.tarifa);
  D(s, p + ".natCarga", v.natCarga);
}

void D(TSaida& s, const std::string& p, const TBalsaCollectionItem& v) {
  D(s, p + ".xBalsa", v.xBalsa);
}

// The documents carried in a container have their own element types with unidRat, unrelated to
// those of TInfDoc although the lists are also called infNF and infNFe.
void D(TSaida& s, const std::string& p, const TInfNFAquavCollectionItem& v) {
  D(s, p + ".serie", v.serie);
  D(s, p + ".nDoc", v.nDoc);
  D(s, p + ".unidRat", v.unidRat);
}

void D(TSaida& s, const std::string& p, const TInfNFeAquavCollectionItem& v) {
  D(s, p + ".chave", v.chave);
  D(s, p + ".unidRat", v.unidRat);
}

// Same member names as in TInfDoc but without infOutros. The element type decides which overload
// the list template calls, so the shared names cause no mix-up.
void D(TSaida& s, const std::string& p, const TInfDocAquav& v) {
  D(s, p + ".infNF", v.infNF);
  D(s, p + ".infNFe", v.infNFe);
}

// A container brings its seals and its documents, each as its own level under "detCont[i]".
void D(TSaida& s, const std::string& p, const TdetContCollectionItem& v) {
  D(s, p + ".nCont", v.nCont);
  D(s, p + ".Lacre", v.Lacre);
  D(s, p + ".infDoc", v.infDoc);
}

// The list balsa stands between scalars and detCont closes the group, so one container list can
// push later members of infCTeNorm far down in the dump.
void D(TSaida& s, const std::string& p, const TAquav& v) {
  D(s, p + ".vPrest", v.vPrest);
  D(s, p + ".vAFRMM", v.vAFRMM);
  D(s, p + ".nBooking", v.nBooking);
  D(s, p + ".nCtrl", v.nCtrl);
  D(s, p + ".xNavio", v.xNavio);
  D(s, p + ".balsa", v.balsa);
  D(s, p + ".nViag", v.nViag);
  D(s, p + ".direc", v.direc);
  D(s, p + ".prtEmb", v.prtEmb);
  D(s, p + ".prtTrans", v.prtTrans);
  D(s, p + ".prtDest", v.prtDest);
  D(s, p + ".tpNav", v.tpNav);
  D(s, p + ".irin", v.irin);
  D(s, p + ".detCont", v.detCont);
}

void D(TSaida& s, const std::string& p, const TTrafMut& v) {
  D(s, p + ".respFat", v.respFat);
  D(s, p + ".ferrEmi", v.ferrEmi);
  D(s, p + ".chCTeFerroOrigem", v.chCTeFerroOrigem);
}

void D(TSaida& s, const std::string& p, const TEnderFerro& v) {
  D(s, p + ".xLgr", v.xLgr);
  D(s, p + ".nro", v.nro);
  D(s, p + ".xCpl", v.xCpl);
  D(s, p + ".xBairro", v.xBairro);
  D(s, p + ".cMun", v.cMun);
  D(s, p + ".xMun", v.xMun);
  D(s, p + ".CEP", v.CEP);
  D(s, p + ".UF", v.UF);
}

// Each railway has a complete address group of its own type; see the overload just above for the
// fields it lacks.
void D(TSaida& s, const std::string& p, const TFerroEnvCollectionItem& v) {
  D(s, p + ".CNPJ", v.CNPJ);
  D(s, p + ".cInt", v.cInt);
  D(s, p + ".IE", v.IE);
  D(s, p + ".xNome", v.xNome);
  D(s, p + ".enderFerro", v.enderFerro);
}

// Wagon weights are written per wagon and not added up.
void D(TSaida& s, const std::string& p, const TDetVagCollectionItem& v) {
  D(s, p + ".nVag", v.nVag);
  D(s, p + ".cap", v.cap);
  D(s, p + ".tpVag", v.tpVag);
  D(s, p + ".pesoR", v.pesoR);
  D(s, p + ".pesoBC", v.pesoBC);
}

// trafMut is written whatever tpTraf says, as with the other optional groups, and the two lists
// come last.
void D(TSaida& s, const std::string& p, const TFerrov& v) {
  D(s, p + ".tpTraf", v.tpTraf);
  D(s, p + ".trafMut", v.trafMut);
  D(s, p + ".fluxo", v.fluxo);
  D(s, p + ".idTrem", v.idTrem);
  D(s, p + ".vFrete", v.vFrete);
  D(s, p + ".ferroEnv", v.ferroEnv);
  D(s, p + ".detVag", v.detVag);
}

void D(TSaida& s, const std::string& p, const TDuto& v) {
  D(s, p + ".vTar", v.vTar);
  D(s, p + ".dIni", v.dIni);
  D(s, p + ".dFim", v.dFim);
}

// Insurance data are plain fields here (xSeg, nApol, nAver), while TSegCollectionItem holds fields
// of the same names as list elements under "seg".
void D(TSaida& s, const std::string& p, const TMultimodal& v) {
  D(s, p + ".COTM", v.COTM);
  D(s, p + ".indNegociavel", v.indNegociavel);
  D(s, p + ".xSeg", v.xSeg);
  D(s, p + ".CNPJ", v.CNPJ);
  D(s, p + ".nApol", v.nApol);
  D(s, p + ".nAver", v.nAver);
}

// Quantities are written exactly as the object stores them; whether a member prints as text or as
// a number depends only on its declared type.
void D(TSaida& s, const std::string& p, const TPeriCollectionItem& v) {
  D(s, p + ".nONU", v.nONU);
  D(s, p + ".xNomeAE", v.xNomeAE);
  D(s, p + ".xClaRisco", v.xClaRisco);
  D(s, p + ".grEmb", v.grEmb);
  D(s, p + ".qTotProd", v.qTotProd);
  D(s, p + ".qVolTipo", v.qVolTipo);
  D(s, p + ".pontoFulgor", v.pontoFulgor);
  D(s, p + ".qTotEmb", v.qTotEmb);
  D(s, p + ".uniAP", v.uniAP);
}

void D(TSaida& s, const std::string& p, const TVeicNovosCollectionItem& v) {
  D(s, p + ".chassi", v.chassi);
  D(s, p + ".cCor", v.cCor);
  D(s, p + ".xCor", v.xCor);
  D(s, p + ".cMod", v.cMod);
  D(s, p + ".vUnit", v.vUnit);
  D(s, p + ".vFrete", v.vFrete);
}

// The original, discount and net values are shown as stored. The dump does not check that the net
// value follows from the other two.
void D(TSaida& s, const std::string& p, const TFat& v) {
  D(s, p + ".nFat", v.nFat);
  D(s, p + ".vOrig", v.vOrig);
  D(s, p + ".vDesc", v.vDesc);
  D(s, p + ".vLiq", v.vLiq);
}

void D(TSaida& s, const std::string& p, const TDupCollectionItem& v) {
  D(s, p + ".nDup", v.nDup);
  D(s, p + ".dVenc", v.dVenc);
  D(s, p + ".vDup", v.vDup);
}

// One invoice group followed by a list of instalments, giving paths such as "cobr.fat.nFat" and
// "cobr.dup[0].dVenc".
void D(TSaida& s, const std::string& p, const TCobr& v) {
  D(s, p + ".fat", v.fat);
  D(s, p + ".dup", v.dup);
}

void D(TSaida& s, const std::string& p, const TRefNF& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
  D(s, p + ".modelo", v.modelo);
  D(s, p + ".serie", v.serie);
  D(s, p + ".subserie", v.subserie);
  D(s, p + ".nro", v.nro);
  D(s, p + ".valor", v.valor);
  D(s, p + ".dEmi", v.dEmi);
}

// Three ways to refer to a document, two keys and one nested group, all written at once. The
// spelling refCte, with a small t and e, differs from refCTe under ide.
void D(TSaida& s, const std::string& p, const TTomaICMS& v) {
  D(s, p + ".refNFe", v.refNFe);
  D(s, p + ".refNF", v.refNF);
  D(s, p + ".refCte", v.refCte);
}

void D(TSaida& s, const std::string& p, const TTomaNaoICMS& v) {
  D(s, p + ".refCteAnu", v.refCteAnu);
}

// refCteAnu occurs twice below this group: directly, and again inside tomaNaoICMS. The paths
// "infCteSub.refCteAnu" and "infCteSub.tomaNaoICMS.refCteAnu" keep the two apart.
void D(TSaida& s, const std::string& p, const TInfCteSub& v) {
  D(s, p + ".chCte", v.chCte);
  D(s, p + ".refCteAnu", v.refCteAnu);
  D(s, p + ".tomaICMS", v.tomaICMS);
  D(s, p + ".tomaNaoICMS", v.tomaNaoICMS);
  D(s, p + ".indAlteraToma", v.indAlteraToma);
}

void D(TSaida& s, const std::string& p, const TinfGlobalizado& v) { D(s, p + ".xObs", v.xObs); }

void D(TSaida& s, const std::string& p, const TinfCTeMultimodalCollectionItem& v) {
  D(s, p + ".chCTeMultimodal", v.chCTeMultimodal);
}

// A group that only wraps a list; with no elements its whole output is the one count line.
void D(TSaida& s, const std::string& p, const TinfServVinc& v) {
  D(s, p + ".infCTeMultimodal", v.infCTeMultimodal);
}

void D(TSaida& s, const std::string& p, const TinfServico& v) {
  D(s, p + ".xDescServ", v.xDescServ);
  D(s, p + ".qCarga", v.qCarga);
}

// Describes a document either by number and series or by chBPe. Both sets of lines are always
// written.
void D(TSaida& s, const std::string& p, const TinfDocRefCollectionItem& v) {
  D(s, p + ".nDoc", v.nDoc);
  D(s, p + ".serie", v.serie);
  D(s, p + ".subserie", v.subserie);
  D(s, p + ".dEmi", v.dEmi);
  D(s, p + ".vDoc", v.vDoc);
  D(s, p + ".chBPe", v.chBPe);
}

void D(TSaida& s, const std::string& p, const TinfGTVeCompCollectionItem& v) {
  D(s, p + ".tpComp", v.tpComp);
  D(s, p + ".vComp", v.vComp);
  D(s, p + ".xComp", v.xComp);
}

// The list is called Comp as in TVPrest, but its elements are of another type, with tpComp and
// xComp in addition to vComp.
void D(TSaida& s, const std::string& p, const TinfGTVeCollectionItem& v) {
  D(s, p + ".chCTe", v.chCTe);
  D(s, p + ".Comp", v.Comp);
}

// Writes the groups of all transport modes, from rodo to multimodal, whichever mode the document
// has. That makes the dump long but keeps its shape stable: between two documents only values and
// list lengths change, not the set of groups.
void D(TSaida& s, const std::string& p, const TInfCTeNorm& v) {
  D(s, p + ".infCarga", v.infCarga);
  D(s, p + ".infDoc", v.infDoc);
  D(s, p + ".docAnt", v.docAnt);
  D(s, p + ".seg", v.seg);
  D(s, p + ".rodo", v.rodo);
  D(s, p + ".rodoOS", v.rodoOS);
  D(s, p + ".aereo", v.aereo);
  D(s, p + ".aquav", v.aquav);
  D(s, p + ".ferrov", v.ferrov);
  D(s, p + ".duto", v.duto);
  D(s, p + ".multimodal", v.multimodal);
  D(s, p + ".peri", v.peri);
  D(s, p + ".veicNovos", v.veicNovos);
  D(s, p + ".cobr", v.cobr);
  D(s, p + ".infCteSub", v.infCteSub);
  D(s, p + ".infGlobalizado", v.infGlobalizado);
  D(s, p + ".infServVinc", v.infServVinc);
  D(s, p + ".infDocRef", v.infDocRef);
  D(s, p + ".infServico", v.infServico);
  D(s, p + ".refCTeCanc", v.refCTeCanc);
  D(s, p + ".infGTVe", v.infGTVe);
}

void D(TSaida& s, const std::string& p, const TInfCteComp& v) { D(s, p + ".chave", v.chave); }

// An element of a list, with its key named chCTe. The single group TInfCteComp above names its key
// chave, so the two forms of the same reference differ in the path as well as in the index.
void D(TSaida& s, const std::string& p, const TInfCteCompCollectionItem& v) {
  D(s, p + ".chCTe", v.chCTe);
}

void D(TSaida& s, const std::string& p, const TInfCteAnu& v) {
  D(s, p + ".chCTe", v.chCTe);
  D(s, p + ".dEmi", v.dEmi);
}

void D(TSaida& s, const std::string& p, const TautXMLCollectionItem& v) {
  D(s, p + ".CNPJCPF", v.CNPJCPF);
}

// The fields are written in clear and unshortened, including hashCSRT, so a dump holds the contact
// data of the document too.
void D(TSaida& s, const std::string& p, const TinfRespTec& v) {
  D(s, p + ".CNPJ", v.CNPJ);
  D(s, p + ".xContato", v.xContato);
  D(s, p + ".email", v.email);
  D(s, p + ".fone", v.fone);
  D(s, p + ".idCSRT", v.idCSRT);
  D(s, p + ".hashCSRT", v.hashCSRT);
}

void D(TSaida& s, const std::string& p, const TinfCTeSupl& v) { D(s, p + ".qrCodCTe", v.qrCodCTe); }

// Two type fields and a value per element; xMoedaEstr is written even when it is empty.
void D(TSaida& s, const std::string& p, const TinfEspecieCollectionItem& v) {
  D(s, p + ".tpEspecie", v.tpEspecie);
  D(s, p + ".vEspecie", v.vEspecie);
  D(s, p + ".tpNumerario", v.tpNumerario);
  D(s, p + ".xMoedaEstr", v.xMoedaEstr);
}

void D(TSaida& s, const std::string& p, const TinfVeiculoCollectionItem& v) {
  D(s, p + ".placa", v.placa);
  D(s, p + ".UF", v.UF);
  D(s, p + ".RNTRC", v.RNTRC);
}

// The quantity stands between the two lists, so its line follows the last infEspecie element and
// comes before the count of infVeiculo.
void D(TSaida& s, const std::string& p, const TdetGTV& v) {
  D(s, p + ".infEspecie", v.infEspecie);
  D(s, p + ".qCarga", v.qCarga);
  D(s, p + ".infVeiculo", v.infVeiculo);
}

// The top of the recursion. Called with an empty path, it gives its members paths like ".ide",
// whose dot Linha removes later. It has no line of its own, and a member added to TCTe stays out
// of the dump until it gets a call here.
void D(TSaida& s, const std::string& p, const TCTe& v) {
  D(s, p + ".infCTe", v.infCTe);
  D(s, p + ".ide", v.ide);
  D(s, p + ".Compl", v.Compl);
  D(s, p + ".emit", v.emit);
  D(s, p + ".toma", v.toma);
  D(s, p + ".rem", v.rem);
  D(s, p + ".exped", v.exped);
  D(s, p + ".receb", v.receb);
  D(s, p + ".dest", v.dest);
  D(s, p + ".vPrest", v.vPrest);
  D(s, p + ".imp", v.imp);
  D(s, p + ".infCTeNorm", v.infCTeNorm);
  // Two separate members: infCteComp is written as a group and infCteComp10 under its own name
  // right after it, so both forms are visible together.
  D(s, p + ".infCteComp", v.infCteComp);
  D(s, p + ".infCteComp10", v.infCteComp10);
  D(s, p + ".infCteAnu", v.infCteAnu);
  D(s, p + ".autXML", v.autXML);
  D(s, p + ".infRespTec", v.infRespTec);
  D(s, p + ".infCTeSupl", v.infCTeSupl);
  D(s, p + ".origem", v.origem);
  D(s, p + ".destino", v.destino);
  D(s, p + ".detGTV", v.detGTV);
  // Leads into the overload for TProcCTe, so the attached protocol, its reply paths and its two
  // XML texts belong to the dump of the document.
  D(s, p + ".procCTe", v.procCTe);
  D(s, p + ".signature", v.signature);
}

}  // namespace
}  // namespace cte

// Defined outside namespace cte, so the caller uses it unqualified. The names in the unnamed
// namespace can still be reached through cte:: because they are in the same source file.
std::string DespejarCTe(const cte::TCTe& CTe) {
  cte::TSaida s;
  // The path must be empty here: Linha cuts the first character of every path, which has to be the
  // dot added by the overload for TCTe.
  cte::D(s, "", CTe);
  return s.Texto;
}
