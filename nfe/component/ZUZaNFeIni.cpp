/*
 * Turns one note into INI text and back. Writing runs through GerarNFeIni, which checks the access
 * key and then lets one TEscritor collect the head, the items and the totals. Reading starts from
 * a string or a file; both load a TIniLida and meet in Ler, which runs the three matching readers
 * over one TLeitor in the same order. The head is handled here. Writer and reader share no table
 * of keys: section and key names stand in both, so a name changed on one side has to be changed on
 * the other.
 */
#include "nfe/component/ZUZaNFeIni.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/component/NFeIniCampos.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

using namespace nfeini;

namespace {

// Goes through a decimal of two places, so a version held as a double, such as 3.1, is written
// from 3.10 and not from its binary expansion, in the same number form as the note's amounts.
std::string Versao(double v) { return FormatarDecimalIni(TDecimal::FromDouble(v, 2)); }

// Text made of blanks alone counts as empty here, which is stricter than the plain empty() tests
// that decide on the Avulsa, Retirada and Entrega sections.
bool Vazio(const std::string& s) { return TrimView(s).empty(); }

// ---------------------------------------------------------------------------------------------
// Writing the head

void EscreverEndereco(TEscritor& W, const std::string& s, const TEndereco& e) {
  // The address gets no section of its own: its keys join those of the party named by s,
  // "Emitente" or "Destinatario". A key added here must not repeat one that those sections already
  // write, because only the first line of a key counts when the text is read.
  W.Str(s, "xLgr", e.xLgr);
  W.Str(s, "nro", e.nro);
  W.Str(s, "xCpl", e.xCpl);
  W.Str(s, "xBairro", e.xBairro);
  W.Int(s, "cMun", e.cMun);
  W.Str(s, "xMun", e.xMun);
  W.Str(s, "UF", e.UF);
  W.Int(s, "CEP", e.CEP);
  W.Int(s, "cPais", e.cPais);
  W.Str(s, "xPais", e.xPais);
  W.Str(s, "Fone", e.fone);
}

// Writes each reference as one kind, settled by the first identifying field that has text, in the
// order of the tests below. A reference holding both refNFe and refCTe is thus written as "NFe"
// and its refCTe stays out.
void EscreverNFref(TEscritor& W, const TNFrefCollection& lista) {
  // References are numbered as written, so one without data leaves no gap that would end the
  // list for the reader.
  int n = 0;
  for (const TNFrefCollectionItem& r : lista) {
    // Uses n + 1 while n counts only finished sections: with the second of three references empty,
    // the first gets number 1 and the third gets number 2.
    std::string s = Nome("NFRef", n + 1);
    if (!Vazio(r.refNFe)) {
      W.Str(s, "Tipo", "NFe");
      W.Str(s, "refNFe", r.refNFe);
    } else if (!Vazio(r.refNFeSig)) {
      W.Str(s, "Tipo", "NFe");
      W.Str(s, "refNFeSig", r.refNFeSig);
    } else if (!Vazio(r.RefNF.CNPJ)) {
      W.Str(s, "Tipo", "NF");
      W.Int(s, "cUF", r.RefNF.cUF);
      W.Str(s, "AAMM", r.RefNF.AAMM);
      W.Str(s, "CNPJ", r.RefNF.CNPJ);
      W.Int(s, "Modelo", r.RefNF.modelo);
      W.Int(s, "Serie", r.RefNF.serie);
      W.Int(s, "nNF", r.RefNF.nNF);
    } else if (!Vazio(r.RefNFP.CNPJCPF)) {
      W.Str(s, "Tipo", "NFP");
      W.Int(s, "cUF", r.RefNFP.cUF);
      W.Str(s, "AAMM", r.RefNFP.AAMM);
      W.Str(s, "CNPJ", r.RefNFP.CNPJCPF);
      W.Str(s, "IE", r.RefNFP.IE);
      W.Str(s, "Modelo", r.RefNFP.modelo);
      W.Int(s, "Serie", r.RefNFP.serie);
      W.Int(s, "nNF", r.RefNFP.nNF);
    } else if (!Vazio(r.refCTe)) {
      W.Str(s, "Tipo", "CTe");
      W.Str(s, "refCTe", r.refCTe);
    } else if (!Vazio(r.RefECF.nCOO)) {
      W.Str(s, "Tipo", "ECF");
      W.Str(s, "modelo", ECFModRefParaCodigo(r.RefECF.modelo));
      W.Str(s, "nECF", r.RefECF.nECF);
      W.Str(s, "nCOO", r.RefECF.nCOO);
    } else {
      continue;
    }
    ++n;
  }
}

// Serves both Retirada and Entrega, so it needs a type with exactly these field names. A place
// without CNPJCPF gets no section even when its address is filled in; LerLocal ignores such a
// section in the same way.
template <typename TLocal>
void EscreverLocal(TEscritor& W, const std::string& s, const TLocal& l) {
  if (l.CNPJCPF.empty()) return;
  W.Str(s, "CNPJCPF", l.CNPJCPF);
  W.Str(s, "xNome", l.xNome);
  W.Str(s, "xLgr", l.xLgr);
  W.Str(s, "nro", l.nro);
  W.Str(s, "xCpl", l.xCpl);
  W.Str(s, "xBairro", l.xBairro);
  W.Int(s, "cMun", l.cMun);
  W.Str(s, "xMun", l.xMun);
  W.Str(s, "UF", l.UF);
  W.Int(s, "CEP", l.CEP);
  W.Int(s, "cPais", l.cPais);
  W.Str(s, "xPais", l.xPais);
  W.Str(s, "Fone", l.fone);
  W.Str(s, "Email", l.Email);
  W.Str(s, "IE", l.IE);
}

// ---------------------------------------------------------------------------------------------
// Reading the head

void LerEndereco(const TLeitor& L, const TSec& s, TEndereco& e) {
  e.xLgr = L.Str(s, {"xLgr", "Logradouro"});
  // nro and xCpl are handed over as fields to fill instead of being assigned from a result, so a
  // value the model already holds can stand when the INI has no such key. The other address fields
  // are assigned in every case.
  L.StrSeInformado(s, {"nro", "Numero"}, e.nro);
  L.StrSeInformado(s, {"xCpl", "Complemento"}, e.xCpl);
  e.xBairro = L.Str(s, {"xBairro", "Bairro"});
  e.cMun = L.Int(s, {"cMun", "CidadeCod"});
  e.xMun = L.Str(s, {"xMun", "Cidade"});
  e.UF = L.Str(s, {"UF"});
  e.CEP = L.Int(s, {"CEP"});
  // An address without a country is taken as Brazilian. Code and name fall back separately, so an
  // INI that gives a foreign cPais has to give xPais too, or the name becomes "BRASIL".
  e.cPais = L.Int(s, {"cPais", "PaisCod"}, 1058);
  e.xPais = L.Str(s, {"xPais", "Pais"}, "BRASIL");
  e.fone = L.Str(s, {"Fone"});
}

// Reads references from number 1 upward and returns at the first section that shows no kind, so a
// gap in the numbering ends the list. Section names match the writer's "NFRef" because case does
// not count.
void LerNFref(const TLeitor& L, TNFrefCollection& lista) {
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec s = L.Secao(Nome("NFref", n));
    std::string tipo;
    // An explicit Tipo wins. Without it the kind is inferred from a telling key, and the order
    // matters: NF and NFP both carry CNPJ, but IE belongs to NFP, so IE is tested first. With the
    // two swapped, an NFP reference having both keys would be read as NF.
    if (L.Teste(s, {"Tipo"})) {
      // Put in capitals because the comparisons below use capitals, while the writer writes "CTe".
      tipo = Maiusculas(L.Str(s, {"Tipo"}));
    } else if (!L.Str(s, {"refNFe"}).empty() || !L.Str(s, {"refNFeSig"}).empty()) {
      tipo = "NFE";
    } else if (!L.Str(s, {"refCTe"}).empty()) {
      tipo = "CTE";
    } else if (!L.Str(s, {"nECF"}).empty()) {
      tipo = "ECF";
    } else if (!L.Str(s, {"IE"}).empty()) {
      tipo = "NFP";
    } else if (!L.Str(s, {"CNPJ"}).empty()) {
      tipo = "NF";
    } else {
      return;
    }
    TNFrefCollectionItem& r = lista.New();
    if (tipo == "NFE") {
      r.refNFe = L.Str(s, {"refNFe"});
      r.refNFeSig = L.Str(s, {"refNFeSig"});
    } else if (tipo == "NF") {
      r.RefNF.cUF = L.Int(s, {"cUF"});
      r.RefNF.AAMM = L.Str(s, {"AAMM"});
      r.RefNF.CNPJ = L.Str(s, {"CNPJ"});
      r.RefNF.modelo = L.Int(s, {"mod", "Modelo"});
      r.RefNF.serie = L.Int(s, {"Serie"});
      r.RefNF.nNF = L.Int(s, {"nNF"});
    } else if (tipo == "NFP") {
      r.RefNFP.cUF = L.Int(s, {"cUF"});
      r.RefNFP.AAMM = L.Str(s, {"AAMM"});
      r.RefNFP.CNPJCPF = L.Str(s, {"CNPJ", "CPF", "CNPJCPF"});
      r.RefNFP.IE = L.Str(s, {"IE"});
      r.RefNFP.modelo = L.Str(s, {"mod", "Modelo"});
      r.RefNFP.serie = L.Int(s, {"Serie"});
      r.RefNFP.nNF = L.Int(s, {"nNF"});
    } else if (tipo == "CTE") {
      r.refCTe = L.Str(s, {"refCTe"});
    } else if (tipo == "ECF") {
      // "modelo" is the key the writer writes
      r.RefECF.modelo =
          L.Cod(s, {"mod", "ModECF", "modelo"}, TpcnECFModRef::ECFModRefVazio, CodigoParaECFModRef);
      r.RefECF.nECF = L.Str(s, {"nECF"});
      r.RefECF.nCOO = L.Str(s, {"nCOO"});
    }
  }
}

// The document decides whether the place exists: without one the function returns before touching
// l, so defaults such as the country do not turn an absent place into a half-filled one.
template <typename TLocal>
void LerLocal(const TLeitor& L, const std::string& nome, TLocal& l) {
  const TSec s = L.Secao(nome);
  const std::string doc = L.Str(s, {"CNPJ", "CPF", "CNPJCPF"});
  if (doc.empty()) return;
  l.CNPJCPF = doc;
  l.xNome = L.Str(s, {"xNome"});
  l.xLgr = L.Str(s, {"xLgr"});
  l.nro = L.Str(s, {"nro"});
  l.xCpl = L.Str(s, {"xCpl"});
  l.xBairro = L.Str(s, {"xBairro"});
  l.cMun = L.Int(s, {"cMun"});
  l.xMun = L.Str(s, {"xMun"});
  l.UF = L.Str(s, {"UF"});
  l.CEP = L.Int(s, {"CEP"});
  l.cPais = L.Int(s, {"cPais", "PaisCod"}, 1058);
  l.xPais = L.Str(s, {"xPais", "Pais"}, "BRASIL");
  l.fone = L.Str(s, {"Fone"});
  l.Email = L.Str(s, {"Email"});
  l.IE = L.Str(s, {"IE"});
}

// Gives true whenever it returns at all, since a fault leaves one of the three readers as an
// exception. Config travels inside L, where LerCabecalho takes its defaults from.
bool Ler(TNFe& NFe, TIniLida& Ini, const TNFeIniConfig& Config) {
  TLeitor L(Ini, Config);
  LerCabecalho(L, NFe);
  LerItens(L, NFe);
  LerTotais(L, NFe);
  return true;
}

}  // namespace

namespace nfeini {

// Writes what LerCabecalho reads back, except the autXML list: that has its own writer in
// EscreverAutXML, while the reader takes it at the end of the head.
void EscreverCabecalho(TEscritor& W, const TNFe& NFe) {
  W.Str("infNFe", "ID", NFe.infNFe.ID);
  W.Str("infNFe", "Versao", Versao(NFe.infNFe.GetVersao()));

  const TIde& I = NFe.Ide;
  const std::string s = "Identificacao";
  W.Int(s, "cUF", I.cUF);
  W.Int(s, "cNF", I.cNF);
  W.Str(s, "natOp", I.natOp);
  W.Str(s, "indPag", IndicadorPagamentoParaCodigo(I.indPag));
  W.Int(s, "Modelo", I.modelo);
  W.Int(s, "Serie", I.serie);
  W.Int(s, "nNF", I.nNF);
  W.DataHora(s, "dhEmi", I.dEmi);
  W.DataHora(s, "dhSaiEnt", I.dSaiEnt);
  // the exit time of the older layouts, which the reader takes under this key
  if (!I.hSaiEnt.IsZero()) W.DataHora(s, "hSaiEnt", I.hSaiEnt);
  W.Str(s, "tpNF", TipoNFeParaCodigo(I.tpNF));
  W.Str(s, "idDest", DestinoOperacaoParaCodigo(I.idDest));
  W.Int(s, "cMunFG", I.cMunFG);
  W.Str(s, "tpAmb", TipoAmbienteParaCodigo(I.tpAmb));
  W.Str(s, "tpImp", TipoImpressaoParaCodigo(I.tpImp));
  W.Str(s, "tpemis", TipoEmissaoParaCodigo(I.tpEmis));
  W.Str(s, "finNFe", FinalidadeNFeParaTexto(I.finNFe));
  W.Str(s, "indFinal", ConsumidorFinalParaCodigo(I.indFinal));
  W.Str(s, "indPres", PresencaCompradorParaCodigo(I.indPres));
  W.Str(s, "indIntermed", IndIntermedParaTexto(I.indIntermed));
  W.Str(s, "procEmi", ProcessoEmissaoParaCodigo(I.procEmi));
  W.Str(s, "verProc", I.verProc);
  // with its time: the contingency entry is a moment, not a day
  W.DataHora(s, "dhCont", I.dhCont);
  W.Str(s, "xJust", I.xJust);

  // Counts all references, also those without data that EscreverNFref would pass over, and refuses
  // a list that is too long before its first section is written.
  TEscritor::ConferirLimite(I.NFref.Count(), kLimite3, "NFref");
  EscreverNFref(W, I.NFref);

  const TEmit& E = NFe.Emit;
  const std::string e = "Emitente";
  W.Str(e, "CNPJCPF", E.CNPJCPF);
  W.Str(e, "xNome", E.xNome);
  W.Str(e, "xFant", E.xFant);
  W.Str(e, "IE", E.IE);
  W.Str(e, "IEST", E.IEST);
  W.Str(e, "IM", E.IM);
  W.Str(e, "CNAE", E.CNAE);
  W.Str(e, "CRT", CRTParaCodigo(E.CRT));
  EscreverEndereco(W, e, E.EnderEmit);

  const TAvulsa& A = NFe.Avulsa;
  // The CNPJ alone decides on this section, and the reader applies the same test.
  if (!A.CNPJ.empty()) {
    const std::string a = "Avulsa";
    W.Str(a, "CNPJ", A.CNPJ);
    W.Str(a, "xOrgao", A.xOrgao);
    W.Str(a, "matr", A.matr);
    W.Str(a, "xAgente", A.xAgente);
    W.Str(a, "fone", A.fone);
    W.Str(a, "UF", A.UF);
    W.Str(a, "nDAR", A.nDAR);
    W.Data(a, "dEmi", A.dEmi);
    W.Dec(a, "vDAR", A.vDAR);
    W.Str(a, "repEmi", A.repEmi);
    W.Data(a, "dPag", A.dPag);
  }

  const TDest& D = NFe.Dest;
  const std::string d = "Destinatario";
  if (!D.idEstrangeiro.empty()) W.Str(d, "idEstrangeiro", D.idEstrangeiro);
  W.Str(d, "CNPJCPF", D.CNPJCPF);
  W.Str(d, "xNome", D.xNome);
  W.Str(d, "indIEDest", IndIEDestParaCodigo(D.indIEDest));
  W.Str(d, "IE", D.IE);
  W.Str(d, "ISUF", D.ISUF);
  W.Str(d, "IM", D.IM);
  W.Str(d, "Email", D.Email);
  EscreverEndereco(W, d, D.EnderDest);

  EscreverLocal(W, "Retirada", NFe.Retirada);
  EscreverLocal(W, "Entrega", NFe.Entrega);
}

void EscreverAutXML(TEscritor& W, const TNFe& NFe) {
  // The two digits of the section number set this limit, lower than that of the three-digit lists.
  // The seventh entry goes to the section ending in "07".
  TEscritor::ConferirLimite(NFe.autXML.Count(), kLimite2, "autXML");
  int n = 0;
  for (const TautXMLCollectionItem& a : NFe.autXML)
    W.Str(NomeDoisDigitos("autXML", ++n), "CNPJCPF", a.CNPJCPF);
}

void LerCabecalho(TLeitor& L, TNFe& NFe) {
  const TSec inf = L.Secao("infNFe");
  // The configured default passes through the same two-place decimal as a value from the INI, so
  // both sources give the note the same double for the same version.
  NFe.infNFe.SetVersao(
      L.Dec(inf, {"Versao"}, TDecimal::FromDouble(VersaoDFParaNumero(L.Config.VersaoDF), 2))
          .ToDouble());

  TIde& I = NFe.Ide;
  const TSec s = L.SecaoOu("Identificacao", "ide");
  I.cNF = L.Int(s, {"cNF", "Codigo"});
  I.natOp = L.Str(s, {"natOp", "NaturezaOperacao"});
  I.indPag = L.Cod(s, {"indPag", "FormaPag"}, TpcnIndicadorPagamento::ipVista,
                   CodigoParaIndicadorPagamento);
  I.modelo = L.Int(s, {"mod", "Modelo"}, 65);
  I.serie = L.Int(s, {"Serie"}, 1);
  I.nNF = L.Int(s, {"nNF", "Numero"});
  I.dEmi = L.Data(s, {"dhEmi", "dEmi", "Emissao"});
  I.dSaiEnt = L.Data(s, {"dhSaiEnt", "dSaiEnt", "Saida"});
  I.hSaiEnt = L.Data(s, {"hSaiEnt"});
  I.tpNF = L.Cod(s, {"tpNF", "Tipo"}, TpcnTipoNFe::tnSaida, CodigoParaTipoNFe);
  I.idDest = L.Cod(s, {"idDest"}, TpcnDestinoOperacao::doInterna, CodigoParaDestinoOperacao);
  I.cMunFG = L.Int(s, {"cMunFG"});
  I.tpAmb = L.Cod(s, {"tpAmb"}, L.Config.Ambiente, CodigoParaTipoAmbiente);
  I.tpImp = L.Cod(s, {"tpImp"}, TpcnTipoImpressao::tiRetrato, CodigoParaTipoImpressao);
  I.tpEmis = L.Cod(s, {"tpEmis"}, L.Config.FormaEmissao, CodigoParaTipoEmissao);
  I.finNFe =
      L.Cod(s, {"finNFe", "Finalidade"}, TpcnFinalidadeNFe::fnNormal, TextoParaFinalidadeNFe);
  I.indFinal = L.Cod(s, {"indFinal"}, TpcnConsumidorFinal::cfNao, CodigoParaConsumidorFinal);
  I.indPres = L.Cod(s, {"indPres"}, TpcnPresencaComprador::pcNao, CodigoParaPresencaComprador);
  I.indIntermed = L.Cod(s, {"indIntermed"}, TindIntermed::iiSemOperacao, TextoParaIndIntermed);
  I.procEmi = L.Cod(s, {"procEmi"}, TpcnProcessoEmissao::peAplicativoContribuinte,
                    CodigoParaProcessoEmissao);
  I.verProc = L.Str(s, {"verProc"}, "ZUZaNFe");
  I.dhCont = L.Data(s, {"dhCont"});
  I.xJust = L.Str(s, {"xJust"});

  LerNFref(L, I.NFref);

  TEmit& E = NFe.Emit;
  const TSec e = L.SecaoOu("Emitente", "emit");
  E.CNPJCPF = L.Str(e, {"CNPJ", "CNPJCPF", "CPF"});
  E.xNome = L.Str(e, {"xNome", "Razao"});
  E.xFant = L.Str(e, {"xFant", "Fantasia"});
  E.IE = L.Str(e, {"IE"});
  E.IEST = L.Str(e, {"IEST"});
  E.IM = L.Str(e, {"IM"});
  E.CNAE = L.Str(e, {"CNAE"});
  E.CRT = L.Cod(e, {"CRT"}, TpcnCRT::crtRegimeNormal, CodigoParaCRT);
  LerEndereco(L, e, E.EnderEmit);
  // Has to come after LerEndereco: without a cUF key in the emitter's section, the code is worked
  // out from the UF just read there, for example from "SP".
  I.cUF = L.Int(e, {"cUF"}, CodigoDaSiglaUF(E.EnderEmit.UF));
  // Three sources in turn: cMunFG of the identification section, then cMunFG or CidadeCod of the
  // emitter's section, then the city of the emitter's address. A zero in the first counts as
  // missing.
  if (I.cMunFG == 0) I.cMunFG = L.Int(e, {"cMunFG", "CidadeCod"}, E.EnderEmit.cMun);

  const TSec a = L.Secao("Avulsa");
  if (!L.Str(a, {"CNPJ"}).empty()) {
    TAvulsa& A = NFe.Avulsa;
    A.CNPJ = L.Str(a, {"CNPJ"});
    A.xOrgao = L.Str(a, {"xOrgao"});
    A.matr = L.Str(a, {"matr"});
    A.xAgente = L.Str(a, {"xAgente"});
    A.fone = L.Str(a, {"fone"});
    A.UF = L.Str(a, {"UF"});
    A.nDAR = L.Str(a, {"nDAR"});
    A.dEmi = L.Data(a, {"dEmi"});
    A.vDAR = L.Dec(a, {"vDAR"});
    A.repEmi = L.Str(a, {"repEmi"});
    A.dPag = L.Data(a, {"dPag"});
  }

  TDest& D = NFe.Dest;
  const TSec d = L.SecaoOu("Destinatario", "dest");
  D.idEstrangeiro = L.Str(d, {"idEstrangeiro"});
  D.CNPJCPF = L.Str(d, {"CNPJ", "CNPJCPF", "CPF"});
  D.xNome = L.Str(d, {"xNome", "NomeRazao"});
  D.indIEDest = L.Cod(d, {"indIEDest"}, TpcnindIEDest::inContribuinte, CodigoParaIndIEDest);
  D.IE = L.Str(d, {"IE"});
  D.ISUF = L.Str(d, {"ISUF"});
  D.IM = L.Str(d, {"IM"});
  D.Email = L.Str(d, {"Email"});
  LerEndereco(L, d, D.EnderDest);

  LerLocal(L, "Retirada", NFe.Retirada);
  LerLocal(L, "Entrega", NFe.Entrega);

  for (int n = 1; n <= kLimite3; ++n) {
    // The three-digit section name is tried first, then the two-digit one that the writer uses;
    // above kLimite2 only the first form can exist. Reducing the document to its digits drops its
    // punctuation, and a number that leaves no digits under either name ends the list.
    std::string doc = SomenteNumeros(L.Str(L.Secao(Nome("autXML", n)), {"CNPJ", "CPF", "CNPJCPF"}));
    if (doc.empty() && n <= kLimite2)
      doc =
          SomenteNumeros(L.Str(L.Secao(NomeDoisDigitos("autXML", n)), {"CNPJ", "CPF", "CNPJCPF"}));
    if (doc.empty()) break;
    NFe.autXML.New().CNPJCPF = doc;
  }
}

}  // namespace nfeini

std::string GerarNFeIni(const TNFe& NFe, const TNFeIniConfig& Config) {
  // Checked before the writer exists, so a note without a valid key raises before any text is
  // built. Config serves only to name the model in the message.
  if (!ValidarChaveAcesso(NFe.infNFe.ID))
    throw ENFeIniChaveInvalida(ModeloDFParaPrefixo(Config.ModeloDF) +
                               " Inconsistente para gerar INI. Chave Inválida.");
  TEscritor W;
  EscreverCabecalho(W, NFe);
  EscreverItens(W, NFe);
  EscreverTotais(W, NFe);
  return W.Ini.Texto();
}

bool LerNFeIniTexto(TNFe& NFe, const std::string& Texto, const TNFeIniConfig& Config) {
  // Comes before loading, so a text without INI shape raises while the note is still untouched.
  if (!PareceIni(Texto)) throw ENFeIniException(kIniInvalida);
  TIniLida Ini;
  Ini.Carregar(ComoUTF8(Texto));
  return Ler(NFe, Ini, Config);
}

bool LerNFeIniArquivo(TNFe& NFe, const std::string& Caminho, const TNFeIniConfig& Config) {
  TIniLida Ini;
  // The try covers loading alone. A fault of form becomes an ENFeIniException with the same
  // message, so callers meet one type for both; faults from Ler below pass through as they are.
  try {
    Ini.Carregar(LerArquivoIni(Caminho));
  } catch (const EIniForma& e) {
    throw ENFeIniException(e.what());
  }
  return Ler(NFe, Ini, Config);
}
