// The item sections of the INI form: product, its detail groups and its taxes.
#include "nfe/component/NFeIniCampos.h"
#include "nfe/component/ZUZaNFeIni.h"
#include "platform/ZUZaUtil.h"

namespace nfeini {

namespace {

// Tells whether an amount is worth writing a group for. It is rounded to four places first, so
// 0.00001 counts as nothing and 0.0001 counts; zero and negative amounts count as nothing too.
bool Positivo(const TDecimal& v) { return v.Round(4).Sign() > 0; }

// ---------------------------------------------------------------------------------------------
// Writing

void EscreverProduto(TEscritor& W, const TDetCollectionItem& d, int N) {
  const TProd& p = d.Prod;
  const std::string s = Nome("Produto", N);
  // The section is numbered by the item's place in the list, while nItem is written as the note
  // holds it. LerProduto does not read this key and takes the section number instead.
  W.Int(s, "nItem", p.nItem);
  W.Str(s, "infAdProd", d.infAdProd);
  W.Str(s, "cProd", p.cProd);
  W.Str(s, "cEAN", p.cEAN);
  W.Str(s, "cBarra", p.cBarra);
  W.Str(s, "xProd", p.xProd);
  W.Str(s, "NCM", p.NCM);
  W.Str(s, "CEST", p.CEST);
  W.Str(s, "indEscala", IndEscalaParaTexto(p.indEscala));
  W.Str(s, "CNPJFab", p.CNPJFab);
  W.Str(s, "cBenef", p.cBenef);
  W.Str(s, "EXTIPI", p.EXTIPI);
  W.Str(s, "CFOP", p.CFOP);
  W.Str(s, "uCom", p.uCom);
  W.Dec(s, "qCom", p.qCom);
  W.Dec(s, "vUnCom", p.vUnCom);
  W.Dec(s, "vProd", p.vProd);
  W.Str(s, "cEANTrib", p.cEANTrib);
  W.Str(s, "cBarraTrib", p.cBarraTrib);
  W.Str(s, "uTrib", p.uTrib);
  W.Dec(s, "qTrib", p.qTrib);
  W.Dec(s, "vUnTrib", p.vUnTrib);
  W.Dec(s, "vFrete", p.vFrete);
  W.Dec(s, "vSeg", p.vSeg);
  W.Dec(s, "vDesc", p.vDesc);
  W.Dec(s, "vOutro", p.vOutro);
  W.Str(s, "IndTot", IndicadorTotalParaCodigo(p.IndTot));
  W.Str(s, "xPed", p.xPed);
  W.Str(s, "nItemPed", p.nItemPed);
  W.Str(s, "nFCI", p.nFCI);
  W.Str(s, "nRECOPI", p.nRECOPI);
  // These three values do not belong to TProd: two sit on the item and one on its taxes, yet they
  // travel in the product's section. pDevol and vIPIDevol may appear a second time in
  // "impostoDevol", written by EscreverGruposProduto.
  W.Dec(s, "pDevol", d.pDevol);
  W.Dec(s, "vIPIDevol", d.vIPIDevol);
  W.Dec(s, "vTotTrib", d.Imposto.vTotTrib);
}

// Writes the product's lists, one section per entry, numbered by item and entry. Each list is
// checked against its limit just before it is written. The identifying field of an entry (NVE,
// nLote, nDi) is the one that LerListasProduto looks at to find the end of the list, so writer and
// reader have to agree on it.
void EscreverListasProduto(TEscritor& W, const TProd& p, int N) {
  TEscritor::ConferirLimite(p.NVE.Count(), kLimite3, "NVE");
  for (int k = 0; k < p.NVE.Count(); ++k) {
    if (p.NVE[k].NVE.empty()) break;
    // Both numbers go into the name: the third code of item 2 is in "NVE002003".
    W.Str(Nome("NVE", N, k + 1), "NVE", p.NVE[k].NVE);
  }

  TEscritor::ConferirLimite(p.rastro.Count(), kLimite3, "rastro");
  for (int k = 0; k < p.rastro.Count(); ++k) {
    const TRastroCollectionItem& r = p.rastro[k];
    if (r.nLote.empty()) break;
    // Read back as "rastro"; the two spellings meet because section names match without regard to
    // case.
    const std::string s = Nome("Rastro", N, k + 1);
    W.Str(s, "nLote", r.nLote);
    W.Dec(s, "qLote", r.qLote);
    W.DataHora(s, "dFab", r.dFab);
    W.DataHora(s, "dVal", r.dVal);
    W.Str(s, "cAgreg", r.cAgreg);
  }

  TEscritor::ConferirLimite(p.DI.Count(), kLimite3, "DI");
  for (int k = 0; k < p.DI.Count(); ++k) {
    const TDICollectionItem& di = p.DI[k];
    if (di.nDi.empty()) break;
    const std::string s = Nome("DI", N, k + 1);
    W.Str(s, "nDi", di.nDi);
    W.Data(s, "dDi", di.dDi);
    W.Str(s, "xLocDesemb", di.xLocDesemb);
    W.Str(s, "UFDesemb", di.UFDesemb);
    W.Data(s, "dDesemb", di.dDesemb);
    W.Str(s, "cExportador", di.cExportador);
    const std::string via = TipoViaTranspParaCodigo(di.tpViaTransp);
    // When the conversion has no code for the value, the key is left out altogether instead of
    // being written without a value. The same holds for tpIntermedio below.
    if (!via.empty()) W.Str(s, "tpViaTransp", via);
    // AFRMM is a charge on sea freight, so it goes out only for maritime transport. A vAFRMM left
    // in the note with another kind of transport does not reach the INI.
    if (di.tpViaTransp == TpcnTipoViaTransp::tvMaritima) W.Dec(s, "vAFRMM", di.vAFRMM);
    const std::string intermedio = TipoIntermedioParaCodigo(di.tpIntermedio);
    if (!intermedio.empty()) W.Str(s, "tpIntermedio", intermedio);
    // CNPJ and UFTerceiro name the third party of the import. On own account there is none, so
    // both stay out even if the note has them filled.
    if (di.tpIntermedio != TpcnTipoIntermedio::tiContaPropria) {
      W.Str(s, "CNPJ", di.CNPJ);
      W.Str(s, "UFTerceiro", di.UFTerceiro);
    }
    TEscritor::ConferirLimite(di.adi.Count(), kLimite3, "adi");
    for (int a = 0; a < di.adi.Count(); ++a) {
      const TAdiCollectionItem& ad = di.adi[a];
      // Three numbers make the name: item, DI and addition. The first addition of the second DI of
      // item 5 is in "LADI005002001". The reader looks for this name and takes "adi" with the same
      // numbers as the alternative.
      const std::string sa = Nome("LADI", N, k + 1, a + 1);
      W.Int(sa, "nAdicao", ad.nAdicao);
      W.Int(sa, "nSeqAdi", ad.nSeqAdi);
      W.Str(sa, "cFabricante", ad.cFabricante);
      W.Dec(sa, "vDescDI", ad.vDescDI);
      W.Str(sa, "nDraw", ad.nDraw);
    }
  }

  // Every export detail with data, numbered as written, so none is lost behind an empty one.
  TEscritor::ConferirLimite(p.detExport.Count(), kLimite3, "detExport");
  int m = 0;
  for (const TdetExportCollectionItem& e : p.detExport) {
    if (e.nDraw.empty() && e.nRE.empty() && e.chNFe.empty()) continue;
    // m grows only for an entry that is written: with the second of three entries empty, the third
    // goes out as number 2.
    const std::string s = Nome("detExport", N, ++m);
    W.Str(s, "nDraw", e.nDraw);
    W.Str(s, "nRe", e.nRE);
    W.Str(s, "chNFe", e.chNFe);
    W.Dec(s, "qExport", e.qExport);
  }
}

// Writes the groups that only some products have. It needs the whole note and not just the item,
// because the layout version decides how medicines are written. Each group has its own test for
// being present; when one changes, the matching test in LerGruposProduto has to be looked at with
// it.
void EscreverGruposProduto(TEscritor& W, const TNFe& NFe, const TDetCollectionItem& d, int N) {
  const TProd& p = d.Prod;
  // The percentage alone decides. A vIPIDevol without a positive pDevol gets no section here, but
  // it still goes out in the product's section.
  if (Positivo(d.pDevol)) {
    const std::string s = Nome("impostoDevol", N);
    W.Dec(s, "pDevol", d.pDevol);
    W.Dec(s, "vIPIDevol", d.vIPIDevol);
  }

  const TveicProd& v = p.veicProd;
  // The chassis number stands for the whole vehicle group: if it is empty or blank, none of the
  // other vehicle fields is written.
  if (!TrimView(v.chassi).empty()) {
    const std::string s = Nome("Veiculo", N);
    W.Str(s, "tpOP", TipoOperacaoParaTexto(v.tpOP));
    W.Str(s, "Chassi", v.chassi);
    W.Str(s, "cCor", v.cCor);
    W.Str(s, "xCor", v.xCor);
    W.Str(s, "pot", v.pot);
    W.Str(s, "Cilin", v.Cilin);
    W.Str(s, "pesoL", v.pesoL);
    W.Str(s, "pesoB", v.pesoB);
    W.Str(s, "nSerie", v.nSerie);
    W.Str(s, "tpComb", v.tpComb);
    W.Str(s, "nMotor", v.nMotor);
    W.Str(s, "CMT", v.CMT);
    W.Str(s, "dist", v.dist);
    W.Int(s, "anoMod", v.anoMod);
    W.Int(s, "anoFab", v.anoFab);
    W.Str(s, "tpPint", v.tpPint);
    W.Int(s, "tpVeic", v.tpVeic);
    W.Int(s, "espVeic", v.espVeic);
    W.Str(s, "VIN", v.VIN);
    W.Str(s, "condVeic", CondicaoVeiculoParaTexto(v.condVeic));
    W.Str(s, "cMod", v.cMod);
    W.Str(s, "cCorDENATRAN", v.cCorDENATRAN);
    W.Int(s, "lota", v.lota);
    W.Int(s, "tpRest", v.tpRest);
  }

  TEscritor::ConferirLimite(p.med.Count(), kLimite3, "med");
  // From layout 4.00 on, a medicine is identified by its ANVISA code; before that, by its batch. A
  // note of version 3.10 therefore takes the batch branch below and one of 4.00 the other, and
  // only the price vPMC is common to both.
  const bool v4 = CompararVersao(NFe.infNFe.GetVersao(), 4.0) >= 0;
  int w = 0;
  for (int k = 0; k < p.med.Count(); ++k) {
    const TmedCollectionItem& m = p.med[k];
    // Looks at the identifying field of the layout in use, so in a 4.00 note a medicine with a
    // batch number but no ANVISA code is passed over. w counts only what is written, which keeps
    // the section numbers without gaps.
    if ((v4 ? m.cProdANVISA : m.nLote).empty()) continue;
    const std::string s = Nome("Medicamento", N, ++w);
    if (v4) {
      W.Str(s, "cProdANVISA", m.cProdANVISA);
      W.Str(s, "xMotivoIsencao", m.xMotivoIsencao);
    } else {
      W.Str(s, "nLote", m.nLote);
      W.Dec(s, "qLote", m.qLote);
      W.Data(s, "dFab", m.dFab);
      W.Data(s, "dVal", m.dVal);
    }
    W.Dec(s, "vPMC", m.vPMC);
  }

  TEscritor::ConferirLimite(p.arma.Count(), kLimite3, "arma");
  // The counter is shared with the medicines and has to start again. Otherwise, after two
  // medicines the first weapon would be number 3, and the reader, which begins at 1 and stops at
  // the first number not found, would read no weapon.
  w = 0;
  for (int k = 0; k < p.arma.Count(); ++k) {
    const TarmaCollectionItem& a = p.arma[k];
    if (a.nSerie.empty()) continue;
    const std::string s = Nome("Arma", N, ++w);
    W.Str(s, "tpArma", TipoArmaParaTexto(a.tpArma));
    W.Str(s, "nSerie", a.nSerie);
    W.Str(s, "nCano", a.nCano);
    W.Str(s, "descr", a.descr);
  }

  const TComb& c = p.comb;
  // The ANP product code opens the whole fuel block. The origins, CIDE, encerrante and the three
  // ICMS sections are nested in it, so none of them goes out for a product whose code is zero.
  // LerGruposProduto nests them in the same way.
  if (c.cProdANP > 0) {
    const std::string s = Nome("Combustivel", N);
    W.Int(s, "cProdANP", c.cProdANP);
    W.Dec(s, "pMixGN", c.pMixGN);
    W.Str(s, "descANP", c.descANP);
    W.Dec(s, "pGLP", c.pGLP);
    W.Dec(s, "pGNn", c.pGNn);
    W.Dec(s, "pGNi", c.pGNi);
    W.Dec(s, "vPart", c.vPart);
    W.Str(s, "CODIF", c.CODIF);
    W.Dec(s, "qTemp", c.qTemp);
    W.Str(s, "UFCons", c.UFcons);
    W.Dec(s, "pBio", c.pBio);

    // This list has the lower limit, kLimite2, because its entries are numbered in two digits. No
    // entry is passed over, so the section number is the entry's place in the list.
    TEscritor::ConferirLimite(c.origComb.Count(), kLimite2, "origComb");
    for (int k = 0; k < c.origComb.Count(); ++k) {
      const TorigCombCollectionItem& o = c.origComb[k];
      const std::string so = NomeOrigComb("origComb", N, k + 1);
      W.Str(so, "indImport", IndImportParaTexto(o.indImport));
      W.Int(so, "cUFOrig", o.cUFOrig);
      W.Dec(so, "pOrig", o.pOrig);
    }

    // CIDE, encerrante and ICMSComb have no test of their own: once there is a fuel code they are
    // handed to the writer even if their values are zero.
    const std::string sc = Nome("CIDE", N);
    W.Dec(sc, "qBCprod", c.CIDE.qBCProd);
    W.Dec(sc, "vAliqProd", c.CIDE.vAliqProd);
    W.Dec(sc, "vCIDE", c.CIDE.vCIDE);

    const std::string se = Nome("encerrante", N);
    W.Int(se, "nBico", c.encerrante.nBico);
    W.Int(se, "nBomba", c.encerrante.nBomba);
    W.Int(se, "nTanque", c.encerrante.nTanque);
    W.Dec(se, "vEncIni", c.encerrante.vEncIni);
    W.Dec(se, "vEncFin", c.encerrante.vEncFin);

    const std::string si = Nome("ICMSComb", N);
    W.Dec(si, "vBCICMS", c.ICMS.vBCICMS);
    W.Dec(si, "vICMS", c.ICMS.vICMS);
    W.Dec(si, "vBCICMSST", c.ICMS.vBCICMSST);
    W.Dec(si, "vICMSST", c.ICMS.vICMSST);

    // Here, and for ICMSCons below, the base value alone decides. A tax amount without a positive
    // base is not written.
    if (Positivo(c.ICMSInter.vBCICMSSTDest)) {
      const std::string sn = Nome("ICMSInter", N);
      W.Dec(sn, "vBCICMSSTDest", c.ICMSInter.vBCICMSSTDest);
      W.Dec(sn, "vICMSSTDest", c.ICMSInter.vICMSSTDest);
    }
    if (Positivo(c.ICMSCons.vBCICMSSTCons)) {
      const std::string sn = Nome("ICMSCons", N);
      W.Dec(sn, "vBCICMSSTCons", c.ICMSCons.vBCICMSSTCons);
      W.Dec(sn, "vICMSSTCons", c.ICMSCons.vICMSSTCons);
      W.Str(sn, "UFCons", c.ICMSCons.UFcons);
    }
  }
}

// Writes the group without choosing by tax situation: CST and CSOSN both go out, and so do the
// amounts, whether or not the situation uses them. LerICMS is its counterpart key by key, so a
// field added to one of the two is lost in the round trip until the other has it as well.
void EscreverICMS(TEscritor& W, const TICMS& i, int N) {
  const std::string s = Nome("ICMS", N);
  W.Str(s, "orig", OrigemMercadoriaParaCodigo(i.orig));
  // Takes the INI's own codes, since some variants of the group have the same two digits in the
  // layout and could not be told apart by them.
  W.Str(s, "CST", CodigoCSTIcmsIni(i.CST));
  W.Str(s, "CSOSN", CSOSNIcmsParaCodigo(i.CSOSN));
  W.Str(s, "modBC", DeterminacaoBaseIcmsParaCodigo(i.modBC));
  W.Dec(s, "pRedBC", i.pRedBC);
  W.Dec(s, "vBC", i.vBC);
  W.Dec(s, "pICMS", i.pICMS);
  W.Dec(s, "vICMS", i.vICMS);
  W.Dec(s, "vBCFCP", i.vBCFCP);
  W.Dec(s, "pFCP", i.pFCP);
  W.Dec(s, "vFCP", i.vFCP);
  W.Str(s, "modBCST", DeterminacaoBaseIcmsSTParaCodigo(i.modBCST));
  W.Dec(s, "pMVAST", i.pMVAST);
  W.Dec(s, "pRedBCST", i.pRedBCST);
  W.Dec(s, "vBCST", i.vBCST);
  W.Dec(s, "pICMSST", i.pICMSST);
  W.Dec(s, "vICMSST", i.vICMSST);
  W.Dec(s, "vBCFCPST", i.vBCFCPST);
  W.Dec(s, "pFCPST", i.pFCPST);
  W.Dec(s, "vFCPST", i.vFCPST);
  W.Str(s, "UFST", i.UFST);
  W.Dec(s, "pBCOp", i.pBCOp);
  W.Dec(s, "vBCSTRet", i.vBCSTRet);
  W.Dec(s, "pST", i.pST);
  W.Dec(s, "vICMSSTRet", i.vICMSSTRet);
  W.Dec(s, "vBCFCPSTRet", i.vBCFCPSTRet);
  W.Dec(s, "pFCPSTRet", i.pFCPSTRet);
  W.Dec(s, "vFCPSTRet", i.vFCPSTRet);
  W.Str(s, "motDesICMS", MotivoDesoneracaoICMSParaCodigo(i.motDesICMS));
  W.Dec(s, "pCredSN", i.pCredSN);
  W.Dec(s, "vCredICMSSN", i.vCredICMSSN);
  W.Dec(s, "vBCSTDest", i.vBCSTDest);
  W.Dec(s, "vICMSSTDest", i.vICMSSTDest);
  W.Dec(s, "vICMSDeson", i.vICMSDeson);
  W.Dec(s, "vICMSOp", i.vICMSOp);
  W.Dec(s, "pDif", i.pDif);
  W.Dec(s, "vICMSDif", i.vICMSDif);
  W.Dec(s, "pRedBCEfet", i.pRedBCEfet);
  W.Dec(s, "vBCEfet", i.vBCEfet);
  W.Dec(s, "pICMSEfet", i.pICMSEfet);
  W.Dec(s, "vICMSEfet", i.vICMSEfet);
  W.Dec(s, "vICMSSubstituto", i.vICMSSubstituto);
  W.Dec(s, "vICMSSTDeson", i.vICMSSTDeson);
  W.Str(s, "motDesICMSST", MotivoDesoneracaoICMSParaCodigo(i.motDesICMSST));
  W.Dec(s, "pFCPDif", i.pFCPDif);
  W.Dec(s, "vFCPDif", i.vFCPDif);
  W.Dec(s, "vFCPEfet", i.vFCPEfet);
  W.Dec(s, "adRemICMS", i.adRemICMS);
  W.Dec(s, "vICMSMono", i.vICMSMono);
  W.Dec(s, "adRemICMSReten", i.adRemICMSReten);
  W.Dec(s, "vICMSMonoReten", i.vICMSMonoReten);
  W.Dec(s, "vICMSMonoDif", i.vICMSMonoDif);
  W.Dec(s, "adRemICMSRet", i.adRemICMSRet);
  W.Dec(s, "vICMSMonoRet", i.vICMSMonoRet);
  W.Dec(s, "qBCMono", i.qBCMono);
  W.Dec(s, "qBCMonoReten", i.qBCMonoReten);
  W.Dec(s, "pRedAdRem", i.pRedAdRem);
  W.Str(s, "motRedAdRem", MotRedAdRemParaTexto(i.motRedAdRem));
  W.Dec(s, "qBCMonoRet", i.qBCMonoRet);
  W.Dec(s, "vICMSMonoOp", i.vICMSMonoOp);
}

// Shared by PIS and COFINS. Their groups have vBC, qBCProd and vAliqProd under the same names,
// read here from g, but the rate and the amount under different ones, so those two come in as
// values together with their tags. Nothing is calculated: the amounts are those the note holds.
template <typename TGrupo, typename TCst>
void EscreverContribuicao(TEscritor& W, const std::string& s, const TGrupo& g, TCst cst,
                          const std::string& codigo, std::string_view tagAliq, const TDecimal& aliq,
                          std::string_view tagValor, const TDecimal& valor) {
  (void)cst;
  W.Str(s, "CST", codigo);
  // The code picks the way of taxing. "01" and "02" go by value: a base of 200,00 at 1,65 with an
  // amount of 3,30 writes those three and no quantity. "03" goes by quantity: 10 units at 0,50
  // with an amount of 5,00 writes no vBC and no percentage.
  if (codigo == "01" || codigo == "02") {
    W.Dec(s, "vBC", g.vBC);
    W.Dec(s, tagAliq, aliq);
    W.Dec(s, tagValor, valor);
  } else if (codigo == "03") {
    W.Dec(s, "qBCProd", g.qBCProd);
    W.Dec(s, "vAliqProd", g.vAliqProd);
    W.Dec(s, tagValor, valor);
  } else {
    // the "other operations" situations carry any of the values; the rest write zeros
    W.Dec(s, "vBC", g.vBC);
    W.Dec(s, tagAliq, aliq);
    W.Dec(s, "qBCProd", g.qBCProd);
    W.Dec(s, "vAliqProd", g.vAliqProd);
    W.Dec(s, tagValor, valor);
  }
}

// Writes the item's taxes. ICMS, ICMSUFDEST, PIS and COFINS have no test and go out for each item;
// IPI, II, the two substitution groups, ISSQN and the two observations only when they hold
// something. The reader makes its own tests, mostly on whether a key is there and not on its
// amount.
void EscreverImpostos(TEscritor& W, const TDetCollectionItem& d, int N) {
  const TImposto& t = d.Imposto;
  EscreverICMS(W, t.ICMS, N);

  const TICMSUFDest& u = t.ICMSUFDest;
  const std::string su = Nome("ICMSUFDEST", N);
  // This first key is the one by which LerImpostos recognises the group, so it has to stay among
  // those written.
  W.Dec(su, "vBCUFDest", u.vBCUFDest);
  W.Dec(su, "vBCFCPUFDest", u.vBCFCPUFDest);
  W.Dec(su, "pICMSUFDest", u.pICMSUFDest);
  W.Dec(su, "pICMSInter", u.pICMSInter);
  W.Dec(su, "pICMSInterPart", u.pICMSInterPart);
  W.Dec(su, "vICMSUFDest", u.vICMSUFDest);
  W.Dec(su, "vICMSUFRemet", u.vICMSUFRemet);
  W.Dec(su, "pFCPUFDest", u.pFCPUFDest);
  W.Dec(su, "vFCPUFDest", u.vFCPUFDest);

  // Written whenever the XML carries the group: a code of enquadramento or a situation alone
  // is an IPI too.
  const TIPI& ipi = t.IPI;
  // With ipi00, no cEnq and zero amounts there is no section; ipi00 with a cEnq, or another CST
  // with zeros, gives one. The class, the producer's CNPJ and the seal fields do not bring the
  // section about by themselves, they only go along with it.
  if (Positivo(ipi.vBC) || Positivo(ipi.qUnid) || Positivo(ipi.vIPI) || Positivo(ipi.vUnid) ||
      Positivo(ipi.pIPI) || !ipi.cEnq.empty() || ipi.CST != TpcnCstIpi::ipi00) {
    const std::string s = Nome("IPI", N);
    W.Str(s, "CST", CstIpiParaCodigo(ipi.CST));
    W.Str(s, "cEnq", ipi.cEnq);
    W.Str(s, "clEnq", ipi.clEnq);
    W.Str(s, "CNPJProd", ipi.CNPJProd);
    W.Str(s, "cSelo", ipi.cSelo);
    W.Int(s, "qSelo", ipi.qSelo);
    W.Dec(s, "vBC", ipi.vBC);
    W.Dec(s, "qUnid", ipi.qUnid);
    W.Dec(s, "vUnid", ipi.vUnid);
    W.Dec(s, "pIPI", ipi.pIPI);
    W.Dec(s, "vIPI", ipi.vIPI);
  }

  const TII& ii = t.II;
  // One positive amount out of the four is enough, so an import with only customs expenses is
  // written too, with its base along with it.
  if (Positivo(ii.vBc) || Positivo(ii.vDespAdu) || Positivo(ii.vII) || Positivo(ii.vIOF)) {
    const std::string s = Nome("II", N);
    W.Dec(s, "vBc", ii.vBc);
    W.Dec(s, "vDespAdu", ii.vDespAdu);
    W.Dec(s, "vII", ii.vII);
    W.Dec(s, "vIOF", ii.vIOF);
  }

  EscreverContribuicao(W, Nome("PIS", N), t.PIS, t.PIS.CST, CstPisParaCodigo(t.PIS.CST), "pPIS",
                       t.PIS.pPIS, "vPIS", t.PIS.vPIS);

  const TPISST& ps = t.PISST;
  // A rate without a base is enough to write this group. The value base and the quantity base both
  // go out, without a choice between them as in EscreverContribuicao, since the group has no CST
  // to choose by.
  if (Positivo(ps.vBc) || Positivo(ps.pPis) || Positivo(ps.qBCProd) || Positivo(ps.vAliqProd) ||
      Positivo(ps.vPIS)) {
    const std::string s = Nome("PISST", N);
    W.Dec(s, "vBc", ps.vBc);
    W.Dec(s, "pPis", ps.pPis);
    W.Dec(s, "qBCProd", ps.qBCProd);
    W.Dec(s, "vAliqProd", ps.vAliqProd);
    W.Dec(s, "vPIS", ps.vPIS);
    W.Str(s, "indSomaPISST", IndSomaPISSTParaCodigo(ps.indSomaPISST));
  }

  EscreverContribuicao(W, Nome("COFINS", N), t.COFINS, t.COFINS.CST,
                       CstCofinsParaCodigo(t.COFINS.CST), "pCOFINS", t.COFINS.pCOFINS, "vCOFINS",
                       t.COFINS.vCOFINS);

  const TCOFINSST& cs = t.COFINSST;
  // Same rule as for PISST, on this group's own five values.
  if (Positivo(cs.vBC) || Positivo(cs.pCOFINS) || Positivo(cs.qBCProd) || Positivo(cs.vAliqProd) ||
      Positivo(cs.vCOFINS)) {
    const std::string s = Nome("COFINSST", N);
    W.Dec(s, "vBC", cs.vBC);
    W.Dec(s, "pCOFINS", cs.pCOFINS);
    W.Dec(s, "qBCProd", cs.qBCProd);
    W.Dec(s, "vAliqProd", cs.vAliqProd);
    W.Dec(s, "vCOFINS", cs.vCOFINS);
    W.Str(s, "indSomaCOFINSST", IndSomaCOFINSSTParaCodigo(cs.indSomaCOFINSST));
  }

  const TISSQN& is = t.ISSQN;
  // The base stands for the whole service tax: without a positive one, the service codes, the city
  // and the withheld amount are not written either. The reader asks for a positive base as well.
  if (Positivo(is.vBC)) {
    const std::string s = Nome("ISSQN", N);
    W.Dec(s, "vBC", is.vBC);
    W.Dec(s, "vAliq", is.vAliq);
    W.Dec(s, "vISSQN", is.vISSQN);
    W.Int(s, "cMunFG", is.cMunFG);
    W.Str(s, "cListServ", is.cListServ);
    W.Str(s, "cSitTrib", ISSQNcSitTribParaCodigo(is.cSitTrib));
    W.Dec(s, "vDeducao", is.vDeducao);
    W.Dec(s, "vOutro", is.vOutro);
    W.Dec(s, "vDescIncond", is.vDescIncond);
    W.Dec(s, "vDescCond", is.vDescCond);
    W.Dec(s, "vISSRet", is.vISSRet);
    W.Str(s, "indISS", IndISSParaCodigo(is.indISS));
    W.Str(s, "cServico", is.cServico);
    W.Int(s, "cMun", is.cMun);
    W.Int(s, "cPais", is.cPais);
    W.Str(s, "nProcesso", is.nProcesso);
    W.Str(s, "indIncentivo", IndIncentivoParaCodigo(is.indIncentivo));
  }

  // The text decides, here and for obsFisco: a field name without a text writes nothing.
  if (!d.obsCont.xTexto.empty()) {
    const std::string s = Nome("obsContItem", N);
    W.Str(s, "xCampo", d.obsCont.xCampo);
    W.Str(s, "xTexto", d.obsCont.xTexto);
  }
  if (!d.obsFisco.xTexto.empty()) {
    const std::string s = Nome("obsFiscoItem", N);
    W.Str(s, "xCampo", d.obsFisco.xCampo);
    W.Str(s, "xTexto", d.obsFisco.xTexto);
  }
}

// ---------------------------------------------------------------------------------------------
// Reading

void LerProduto(const TLeitor& L, const TSec& s, TDetCollectionItem& d, int N) {
  TProd& p = d.Prod;
  // The number comes from the section and not from the nItem key, so items are numbered 1, 2, 3 in
  // the order read, whatever the INI says.
  p.nItem = N;
  d.infAdProd = L.Str(s, {"infAdProd"});
  p.cProd = L.Str(s, {"cProd", "Codigo"});
  // The field itself is handed over, as for cEANTrib below, so that a value the model already
  // holds can stand when no code is given.
  L.StrSeInformado(s, {"cEAN", "EAN"}, p.cEAN);
  p.cBarra = L.Str(s, {"cBarra"});
  p.xProd = L.Str(s, {"xProd", "Descricao"});
  p.NCM = L.Str(s, {"NCM"});
  p.CEST = L.Str(s, {"CEST"});
  p.indEscala = L.Cod(s, {"indEscala"}, TpcnIndEscala::ieNenhum, TextoParaIndEscala);
  p.CNPJFab = L.Str(s, {"CNPJFab"});
  p.cBenef = L.Str(s, {"cBenef"});
  p.EXTIPI = L.Str(s, {"EXTIPI"});
  p.CFOP = L.Str(s, {"CFOP"});
  p.uCom = L.Str(s, {"uCom", "Unidade"});
  p.qCom = L.Dec(s, {"qCom", "Quantidade"});
  p.vUnCom = L.Dec(s, {"vUnCom", "ValorUnitario"}, {}, true);
  p.vProd = L.Dec(s, {"vProd", "ValorTotal"});
  L.StrSeInformado(s, {"cEANTrib"}, p.cEANTrib);
  p.cBarraTrib = L.Str(s, {"cBarraTrib"});
  // The taxable unit, quantity and price fall back on the commercial ones, so these lines must
  // stay below uCom, qCom and vUnCom. Each falls back by itself: with qCom 10 and no qTrib, qTrib
  // is 10; but an INI that gives qTrib 120 and no vUnTrib gets the commercial price for it.
  p.uTrib = L.Str(s, {"uTrib"}, p.uCom);
  p.qTrib = L.Dec(s, {"qTrib"}, p.qCom);
  p.vUnTrib = L.Dec(s, {"vUnTrib"}, p.vUnCom, true);
  p.vFrete = L.Dec(s, {"vFrete"});
  p.vSeg = L.Dec(s, {"vSeg"});
  p.vDesc = L.Dec(s, {"vDesc", "ValorDesconto"});
  p.vOutro = L.Dec(s, {"vOutro"});
  p.IndTot = L.Cod(s, {"indTot"}, TpcnIndicadorTotal::itSomaTotalNFe, CodigoParaIndicadorTotal);
  p.xPed = L.Str(s, {"xPed"});
  p.nItemPed = L.Str(s, {"nItemPed"});
  p.nFCI = L.Str(s, {"nFCI"});
  p.nRECOPI = L.Str(s, {"nRECOPI"});
  // A first value for the two return fields: LerGruposProduto runs later and replaces both if the
  // item has an "impostoDevol" section with pDevol.
  d.pDevol = L.Dec(s, {"pDevol"});
  d.vIPIDevol = L.Dec(s, {"vIPIDevol"});
  d.Imposto.vTotTrib = L.Dec(s, {"vTotTrib"});
}

// Reads each list from number 1 and stops at the first number without its identifying field: with
// sections 1 and 3 for an item, only the first is read. The field is looked at before New() is
// called, so the search for the end adds no blank entry.
void LerListasProduto(const TLeitor& L, TProd& p, int N) {
  for (int m = 1; m <= kLimite3; ++m) {
    const TSec s = L.Secao(Nome("NVE", N, m));
    const std::string nve = L.Str(s, {"NVE"});
    if (nve.empty()) break;
    p.NVE.New().NVE = nve;
  }

  for (int m = 1; m <= kLimite3; ++m) {
    const TSec s = L.Secao(Nome("rastro", N, m));
    const std::string lote = L.Str(s, {"nLote"});
    if (lote.empty()) break;
    TRastroCollectionItem& r = p.rastro.New();
    r.nLote = lote;
    r.qLote = L.Dec(s, {"qLote"});
    r.dFab = L.Data(s, {"dFab"});
    r.dVal = L.Data(s, {"dVal"});
    r.cAgreg = L.Str(s, {"cAgreg"});
  }

  for (int m = 1; m <= kLimite3; ++m) {
    const TSec s = L.Secao(Nome("DI", N, m));
    const std::string nDi = L.Str(s, {"NumeroDI", "nDi"});
    if (nDi.empty()) break;
    TDICollectionItem& di = p.DI.New();
    di.nDi = nDi;
    di.dDi = L.Data(s, {"dDi", "DataRegistroDI"});
    di.xLocDesemb = L.Str(s, {"xLocDesemb", "LocalDesembaraco"});
    di.UFDesemb = L.Str(s, {"UFDesemb", "UFDesembaraco"});
    di.dDesemb = L.Data(s, {"dDesemb", "DataDesembaraco"});
    di.cExportador = L.Str(s, {"cExportador", "CodigoExportador"});
    // A DI without this key is read as maritime, and one without tpIntermedio as on own account.
    // Unlike in the writer, these two codes do not decide on other fields: vAFRMM, CNPJ and
    // UFTerceiro are read whatever they say.
    di.tpViaTransp =
        L.Cod(s, {"tpViaTransp"}, TpcnTipoViaTransp::tvMaritima, CodigoParaTipoViaTransp);
    di.vAFRMM = L.Dec(s, {"vAFRMM"});
    di.tpIntermedio =
        L.Cod(s, {"tpIntermedio"}, TpcnTipoIntermedio::tiContaPropria, CodigoParaTipoIntermedio);
    di.CNPJ = L.Str(s, {"CNPJ"});
    di.UFTerceiro = L.Str(s, {"UFTerceiro"});

    for (int a = 1; a <= kLimite3; ++a) {
      // Numbered by item, DI and addition, with a second section name as alternative. The count of
      // additions starts again at 1 for each DI.
      const TSec sa = L.SecaoOu(Nome("LADI", N, m, a), Nome("adi", N, m, a));
      if (!L.Teste(sa, {"nAdicao", "NumeroAdicao"})) break;
      TAdiCollectionItem& ad = di.adi.New();
      // The test above has made sure that the key is there, so the strict form is used: a text
      // that is no whole number raises a fault naming the key. The sequence is more lenient and
      // falls back on the place in the list, 3 for the third addition.
      ad.nAdicao = L.IntEstrito(sa, {"nAdicao", "NumeroAdicao"});
      ad.nSeqAdi = L.Int(sa, {"nSeqAdi"}, a);
      ad.cFabricante = L.Str(sa, {"cFabricante", "CodigoFabricante"});
      ad.vDescDI = L.Dec(sa, {"vDescDI", "DescontoADI"});
      ad.nDraw = L.Str(sa, {"nDraw"});
    }
  }

  for (int m = 1; m <= kLimite3; ++m) {
    const TSec s = L.Secao(Nome("detExport", N, m));
    // any of the three makes an entry: a drawback line has no registration, an indirect export
    // no drawback
    if (!L.Teste(s, {"nRE"}) && !L.Teste(s, {"chNFe"}) && !L.Teste(s, {"nDraw"})) break;
    TdetExportCollectionItem& e = p.detExport.New();
    e.nDraw = L.Str(s, {"nDraw"});
    e.nRE = L.Str(s, {"nRE"});
    e.chNFe = L.Str(s, {"chNFe"});
    e.qExport = L.Dec(s, {"qExport"});
  }
}

// Reads the groups that only some products have. A group whose identifying key is missing is
// passed over whole, and the item keeps what it held. It has to run after LerProduto, whose return
// values it may replace.
void LerGruposProduto(const TLeitor& L, TDetCollectionItem& d, int N) {
  TProd& p = d.Prod;
  const TSec sd = L.Secao(Nome("impostoDevol", N));
  // This section wins over the same keys in the product's section. Both values are then taken from
  // here, so vIPIDevol has to be given here too and is not kept from the product.
  if (L.Teste(sd, {"pDevol"})) {
    d.pDevol = L.Dec(sd, {"pDevol"});
    d.vIPIDevol = L.Dec(sd, {"vIPIDevol"});
  }

  const TSec sv = L.SecaoOu(Nome("Veiculo", N), Nome("veicProd", N));
  // Without a chassis key the other vehicle keys are not looked at. The writer uses the same field
  // as its test.
  if (L.Teste(sv, {"Chassi"})) {
    TveicProd& v = p.veicProd;
    v.tpOP = L.Cod(sv, {"tpOP"}, TpcnTipoOperacao::toOutros, TextoParaTipoOperacao);
    v.chassi = L.Str(sv, {"Chassi"});
    v.cCor = L.Str(sv, {"cCor"});
    v.xCor = L.Str(sv, {"xCor"});
    v.pot = L.Str(sv, {"pot"});
    v.Cilin = L.Str(sv, {"Cilin", "CM3"});
    v.pesoL = L.Str(sv, {"pesoL"});
    v.pesoB = L.Str(sv, {"pesoB"});
    v.nSerie = L.Str(sv, {"nSerie"});
    v.tpComb = L.Str(sv, {"tpComb"});
    v.nMotor = L.Str(sv, {"nMotor"});
    v.CMT = L.Str(sv, {"CMT", "CMKG"});
    v.dist = L.Str(sv, {"dist"});
    v.anoMod = L.Int(sv, {"anoMod"});
    v.anoFab = L.Int(sv, {"anoFab"});
    v.tpPint = L.Str(sv, {"tpPint"});
    v.tpVeic = L.Int(sv, {"tpVeic"});
    v.espVeic = L.Int(sv, {"espVeic"});
    v.VIN = L.Str(sv, {"VIN"});
    v.condVeic = L.Cod(sv, {"condVeic"}, TpcnCondicaoVeiculo::cvAcabado, TextoParaCondicaoVeiculo);
    v.cMod = L.Str(sv, {"cMod"});
    v.cCorDENATRAN = L.Str(sv, {"cCorDENATRAN"});
    v.lota = L.Int(sv, {"lota"});
    v.tpRest = L.Int(sv, {"tpRest"});
  }

  for (int m = 1; m <= kLimite3; ++m) {
    const TSec s = L.SecaoOu(Nome("Medicamento", N, m), Nome("med", N, m));
    // the batch is the key of the older layouts' medicines, which carry no ANVISA code
    if (!L.Teste(s, {"cProdANVISA", "nLote"})) break;
    // Takes the fields of both layouts without asking for the note's version; the writer is the
    // one that chooses between them. Either of the two identifying keys keeps the list going.
    TmedCollectionItem& md = p.med.New();
    md.nLote = L.Str(s, {"nLote"});
    md.cProdANVISA = L.Str(s, {"cProdANVISA"});
    md.xMotivoIsencao = L.Str(s, {"xMotivoIsencao"});
    md.qLote = L.Dec(s, {"qLote"});
    md.dFab = L.Data(s, {"dFab"});
    md.dVal = L.Data(s, {"dVal"});
    md.vPMC = L.Dec(s, {"vPMC"});
  }

  for (int m = 1; m <= kLimite3; ++m) {
    const TSec s = L.Secao(Nome("Arma", N, m));
    if (!L.Teste(s, {"nSerie"})) break;
    TarmaCollectionItem& a = p.arma.New();
    a.tpArma = L.Cod(s, {"tpArma"}, TpcnTipoArma::taUsoPermitido, TextoParaTipoArma);
    a.nSerie = L.Str(s, {"nSerie"});
    a.nCano = L.Str(s, {"nCano"});
    a.descr = L.Str(s, {"descr"});
  }

  const TSec sc = L.SecaoOu(Nome("Combustivel", N), Nome("comb", N));
  // The block opens when the key is there. The origins, CIDE, encerrante and ICMS sections of the
  // same item are read only inside it, so without a fuel section they are ignored even if present.
  if (L.Teste(sc, {"cProdANP"})) {
    TComb& c = p.comb;
    c.cProdANP = L.Int(sc, {"cProdANP"});
    c.pMixGN = L.Dec(sc, {"pMixGN"});
    c.descANP = L.Str(sc, {"descANP"});
    c.pGLP = L.Dec(sc, {"pGLP"});
    c.pGNn = L.Dec(sc, {"pGNn"});
    c.pGNi = L.Dec(sc, {"pGNi"});
    c.vPart = L.Dec(sc, {"vPart"});
    c.CODIF = L.Str(sc, {"CODIF"});
    c.qTemp = L.Dec(sc, {"qTemp"});
    c.UFcons = L.Str(sc, {"UFCons"});
    c.pBio = L.Dec(sc, {"pBio"});

    for (int m = 1; m <= kLimite2; ++m) {
      const TSec so = L.Secao(NomeOrigComb("origComb", N, m));
      // The state code of the origin is the key that keeps the list going: an entry that gives
      // only indImport and pOrig ends it.
      if (!L.Teste(so, {"cUFOrig"})) break;
      TorigCombCollectionItem& o = c.origComb.New();
      o.indImport = L.Cod(so, {"indImport"}, TindImport::iiNacional, TextoParaIndImport);
      o.cUFOrig = L.Int(so, {"cUFOrig"});
      o.pOrig = L.Dec(so, {"pOrig"});
    }

    // CIDE, encerrante and ICMSComb are assigned without a test for their presence, as the fuel
    // code already vouches for the block.
    const TSec sci = L.Secao(Nome("CIDE", N));
    c.CIDE.qBCProd = L.Dec(sci, {"qBCprod"});
    c.CIDE.vAliqProd = L.Dec(sci, {"vAliqProd"});
    c.CIDE.vCIDE = L.Dec(sci, {"vCIDE"});

    const TSec se = L.Secao(Nome("encerrante", N));
    c.encerrante.nBico = L.Int(se, {"nBico"});
    c.encerrante.nBomba = L.Int(se, {"nBomba"});
    c.encerrante.nTanque = L.Int(se, {"nTanque"});
    c.encerrante.vEncIni = L.Dec(se, {"vEncIni"});
    c.encerrante.vEncFin = L.Dec(se, {"vEncFin"});

    const TSec si = L.Secao(Nome("ICMSComb", N));
    c.ICMS.vBCICMS = L.Dec(si, {"vBCICMS"});
    c.ICMS.vICMS = L.Dec(si, {"vICMS"});
    c.ICMS.vBCICMSST = L.Dec(si, {"vBCICMSST"});
    c.ICMS.vICMSST = L.Dec(si, {"vICMSST"});

    const TSec sn = L.Secao(Nome("ICMSInter", N));
    // The base is the key that counts, as in the writer, and the same goes for ICMSCons below. The
    // tax amount alone does not bring the group in.
    if (L.Teste(sn, {"vBCICMSSTDest"})) {
      c.ICMSInter.vBCICMSSTDest = L.Dec(sn, {"vBCICMSSTDest"});
      c.ICMSInter.vICMSSTDest = L.Dec(sn, {"vICMSSTDest"});
    }
    const TSec sk = L.Secao(Nome("ICMSCons", N));
    if (L.Teste(sk, {"vBCICMSSTCons"})) {
      c.ICMSCons.vBCICMSSTCons = L.Dec(sk, {"vBCICMSSTCons"});
      c.ICMSCons.vICMSSTCons = L.Dec(sk, {"vICMSSTCons"});
      c.ICMSCons.UFcons = L.Str(sk, {"UFCons"});
    }
  }
}

void LerICMS(const TLeitor& L, TICMS& i, int N) {
  const TSec s = L.Secao(Nome("ICMS", N));
  // Either code is enough, since a note uses CST or CSOSN according to the tax regime of its
  // emitter. With neither, the function returns before the first assignment, so amounts in the
  // section are ignored and the item's ICMS stays as it was.
  if (!L.Teste(s, {"CST"}) && !L.Teste(s, {"CSOSN"})) return;
  using M = TpcnMotivoDesoneracaoICMS;
  i.orig =
      L.Cod(s, {"orig", "Origem"}, TpcnOrigemMercadoria::oeNacional, CodigoParaOrigemMercadoria);
  // Each of the two codes has its own default: a section with only CSOSN gets cst00 beside it, and
  // one with only CST gets csosnVazio.
  i.CST = L.Cod(s, {"CST"}, TpcnCSTIcms::cst00, CodigoParaCSTIcms);
  i.CSOSN = L.Cod(s, {"CSOSN"}, TpcnCSOSNIcms::csosnVazio, CodigoParaCSOSNIcms);
  i.modBC = L.Cod(s, {"modBC", "Modalidade"}, TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado,
                  CodigoParaDeterminacaoBaseIcms);
  i.pRedBC = L.Dec(s, {"pRedBC", "PercentualReducao"});
  i.vBC = L.Dec(s, {"vBC", "ValorBase"});
  i.pICMS = L.Dec(s, {"pICMS", "Aliquota"});
  // The short descriptive names depend on their section: "Valor" is vICMS here, vIPI in the IPI
  // section and vPIS in the PIS section. They can serve as alternatives only because each tax has
  // its own section.
  i.vICMS = L.Dec(s, {"vICMS", "Valor"});
  i.vBCFCP = L.Dec(s, {"vBCFCP", "ValorBaseFCP"});
  i.pFCP = L.Dec(s, {"pFCP", "PercentualFCP"});
  i.vFCP = L.Dec(s, {"vFCP", "ValorFCP"});
  i.modBCST = L.Cod(s, {"modBCST", "ModalidadeST"}, TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado,
                    CodigoParaDeterminacaoBaseIcmsST);
  i.pMVAST = L.Dec(s, {"pMVAST", "PercentualMargemST"});
  i.pRedBCST = L.Dec(s, {"pRedBCST", "PercentualReducaoST"});
  i.vBCST = L.Dec(s, {"vBCST", "ValorBaseST"});
  i.pICMSST = L.Dec(s, {"pICMSST", "AliquotaST"});
  i.vICMSST = L.Dec(s, {"vICMSST", "ValorST"});
  i.vBCFCPST = L.Dec(s, {"vBCFCPST", "ValorBaseFCPST"});
  i.pFCPST = L.Dec(s, {"pFCPST", "PercentualFCPST"});
  i.vFCPST = L.Dec(s, {"vFCPST", "ValorFCPST"});
  i.UFST = L.Str(s, {"UFST"});
  i.pBCOp = L.Dec(s, {"pBCOp"});
  i.vBCSTRet = L.Dec(s, {"vBCSTRet"});
  i.pST = L.Dec(s, {"pST"});
  i.vICMSSTRet = L.Dec(s, {"vICMSSTRet"});
  i.vBCFCPSTRet = L.Dec(s, {"vBCFCPSTRet", "ValorBaseFCPSTRes"});
  i.pFCPSTRet = L.Dec(s, {"pFCPSTRet", "PercentualFCPSTRet"});
  i.vFCPSTRet = L.Dec(s, {"vFCPSTRet", "ValorFCPSTRet"});
  i.motDesICMS = L.Cod(s, {"motDesICMS"}, M::mdiTaxi, CodigoParaMotivoDesoneracaoICMS);
  i.pCredSN = L.Dec(s, {"pCredSN"});
  i.vCredICMSSN = L.Dec(s, {"vCredICMSSN"});
  i.vBCSTDest = L.Dec(s, {"vBCSTDest"});
  i.vICMSSTDest = L.Dec(s, {"vICMSSTDest"});
  i.vICMSDeson = L.Dec(s, {"vICMSDeson"});
  i.vICMSOp = L.Dec(s, {"vICMSOp"});
  i.pDif = L.Dec(s, {"pDif"});
  i.vICMSDif = L.Dec(s, {"vICMSDif"});
  i.pRedBCEfet = L.Dec(s, {"pRedBCEfet"});
  i.vBCEfet = L.Dec(s, {"vBCEfet"});
  i.pICMSEfet = L.Dec(s, {"pICMSEfet"});
  i.vICMSEfet = L.Dec(s, {"vICMSEfet"});
  i.vICMSSubstituto = L.Dec(s, {"vICMSSubstituto"});
  i.vICMSSTDeson = L.Dec(s, {"vICMSSTDeson"});
  i.motDesICMSST = L.Cod(s, {"motDesICMSST"}, M::mdiTaxi, CodigoParaMotivoDesoneracaoICMS);
  i.pFCPDif = L.Dec(s, {"pFCPDif"});
  i.vFCPDif = L.Dec(s, {"vFCPDif"});
  i.vFCPEfet = L.Dec(s, {"vFCPEfet"});
  i.adRemICMS = L.Dec(s, {"adRemICMS"});
  i.vICMSMono = L.Dec(s, {"vICMSMono"});
  i.adRemICMSReten = L.Dec(s, {"adRemICMSReten"});
  i.vICMSMonoReten = L.Dec(s, {"vICMSMonoReten"});
  i.vICMSMonoDif = L.Dec(s, {"vICMSMonoDif"});
  i.adRemICMSRet = L.Dec(s, {"adRemICMSRet"});
  i.vICMSMonoRet = L.Dec(s, {"vICMSMonoRet"});
  i.qBCMono = L.Dec(s, {"qBCMono"});
  i.qBCMonoReten = L.Dec(s, {"qBCMonoReten"});
  i.pRedAdRem = L.Dec(s, {"pRedAdRem"});
  i.motRedAdRem = L.Cod(s, {"motRedAdRem"}, TmotRedAdRem::motTranspColetivo, TextoParaMotRedAdRem);
  i.qBCMonoRet = L.Dec(s, {"qBCMonoRet"});
  i.vICMSMonoOp = L.Dec(s, {"vICMSMonoOp"});
}

// Reads the item's taxes, each from its own section and behind its own test, so a missing group
// leaves the item's fields as they were. The sections do not depend on one another; only the test
// for the two substitution groups is shared.
void LerImpostos(const TLeitor& L, TDetCollectionItem& d, int N) {
  TImposto& t = d.Imposto;
  LerICMS(L, t.ICMS, N);

  const TSec su = L.Secao(Nome("ICMSUFDest", N));
  // The section's name differs in case from the one the writer uses, which does not matter.
  // Without vBCUFDest the percentages and shares are not read.
  if (L.Teste(su, {"vBCUFDest"})) {
    TICMSUFDest& u = t.ICMSUFDest;
    u.vBCUFDest = L.Dec(su, {"vBCUFDest"});
    u.vBCFCPUFDest = L.Dec(su, {"vBCFCPUFDest"});
    u.pICMSUFDest = L.Dec(su, {"pICMSUFDest"});
    u.pICMSInter = L.Dec(su, {"pICMSInter"});
    u.pICMSInterPart = L.Dec(su, {"pICMSInterPart"});
    u.vICMSUFDest = L.Dec(su, {"vICMSUFDest"});
    u.vICMSUFRemet = L.Dec(su, {"vICMSUFRemet"});
    u.pFCPUFDest = L.Dec(su, {"pFCPUFDest"});
    u.vFCPUFDest = L.Dec(su, {"vFCPUFDest"});
  }

  const TSec si = L.Secao(Nome("IPI", N));
  // The situation code is required: an IPI section with amounts but no CST is passed over whole.
  // The writer puts CST into each IPI section it makes.
  if (L.Teste(si, {"CST"})) {
    TIPI& ipi = t.IPI;
    ipi.CST = L.Cod(si, {"CST"}, TpcnCstIpi::ipi00, CodigoParaCstIpi);
    ipi.clEnq = L.Str(si, {"clEnq", "ClasseEnquadramento"});
    ipi.CNPJProd = L.Str(si, {"CNPJProd", "CNPJProdutor"});
    ipi.cSelo = L.Str(si, {"cSelo", "CodigoSeloIPI"});
    ipi.qSelo = L.Int(si, {"qSelo", "QuantidadeSelos"});
    ipi.cEnq = L.Str(si, {"cEnq", "CodigoEnquadramento"});
    ipi.vBC = L.Dec(si, {"vBC", "ValorBase"});
    ipi.qUnid = L.Dec(si, {"qUnid", "Quantidade"});
    ipi.vUnid = L.Dec(si, {"vUnid", "ValorUnidade"});
    ipi.pIPI = L.Dec(si, {"pIPI", "Aliquota"});
    ipi.vIPI = L.Dec(si, {"vIPI", "Valor"});
  }

  const TSec sii = L.Secao(Nome("II", N));
  // This tax has no situation code, so its base is the test, under either name. A section with
  // only vII or vIOF is not read.
  if (L.Teste(sii, {"vBC", "ValorBase"})) {
    t.II.vBc = L.Dec(sii, {"vBC", "ValorBase"});
    t.II.vDespAdu = L.Dec(sii, {"vDespAdu", "ValorDespAduaneiras"});
    t.II.vII = L.Dec(sii, {"vII", "ValorII"});
    t.II.vIOF = L.Dec(sii, {"vIOF", "ValorIOF"});
  }

  const TSec sp = L.Secao(Nome("PIS", N));
  // As for IPI, the code is the test, and COFINS below follows the same rule: amounts without a
  // CST are ignored.
  if (L.Teste(sp, {"CST"})) {
    TPIS& g = t.PIS;
    g.CST = L.Cod(sp, {"CST"}, TpcnCstPis::pis01, CodigoParaCstPis);
    g.vBC = L.Dec(sp, {"vBC", "ValorBase"});
    g.pPIS = L.Dec(sp, {"pPIS", "Aliquota"});
    g.qBCProd = L.Dec(sp, {"qBCProd", "Quantidade"});
    g.vAliqProd = L.Dec(sp, {"vAliqProd", "ValorAliquota"});
    g.vPIS = L.Dec(sp, {"vPIS", "Valor"});
  }

  // The substitution groups are present when either base is: the base value and the quantity
  // are joined, so that both absent make "FIM".
  auto temST = [&L](const TSec& s) {
    // The two defaults add up to "FIM" only when both keys are missing. With vBC "100,00" and no
    // qBCProd the result is "100,00IM", so the group is present; with no vBC and qBCProd "5" it is
    // "F5", present too.
    auto junta = [&L, &s](std::string_view a, std::string_view b) {
      return L.Str(s, {a}, "F") + L.Str(s, {b}, "IM");
    };
    std::string r = junta("ValorBase", "Quantidade");
    // The layout's own names are tried only after the older ones gave nothing. The test is on text
    // and not on amount, so a base of zero still counts as present.
    if (r == "FIM") r = junta("vBC", "qBCProd");
    return r != "FIM" && !r.empty();
  };

  const TSec sps = L.Secao(Nome("PISST", N));
  // The group has no CST, so the presence of one of its bases stands in for the test used for PIS.
  // A section with only a rate or an amount is not read.
  if (temST(sps)) {
    TPISST& g = t.PISST;
    g.vBc = L.Dec(sps, {"vBC", "ValorBase"});
    g.pPis = L.Dec(sps, {"pPis", "AliquotaPerc"});
    g.qBCProd = L.Dec(sps, {"qBCProd", "Quantidade"});
    g.vAliqProd = L.Dec(sps, {"vAliqProd", "AliquotaValor"});
    g.vPIS = L.Dec(sps, {"vPIS", "ValorPISST"});
    g.indSomaPISST = L.Cod(sps, {"indSomaPISST"}, TIndSomaPISST::ispNenhum, CodigoParaIndSomaPISST);
  }

  const TSec sc = L.Secao(Nome("COFINS", N));
  if (L.Teste(sc, {"CST"})) {
    TCOFINS& g = t.COFINS;
    g.CST = L.Cod(sc, {"CST"}, TpcnCstCofins::cof01, CodigoParaCstCofins);
    g.vBC = L.Dec(sc, {"vBC", "ValorBase"});
    g.pCOFINS = L.Dec(sc, {"pCOFINS", "Aliquota"});
    g.qBCProd = L.Dec(sc, {"qBCProd", "Quantidade"});
    g.vAliqProd = L.Dec(sc, {"vAliqProd", "ValorAliquota"});
    g.vCOFINS = L.Dec(sc, {"vCOFINS", "Valor"});
  }

  const TSec scs = L.Secao(Nome("COFINSST", N));
  if (temST(scs)) {
    TCOFINSST& g = t.COFINSST;
    g.vBC = L.Dec(scs, {"vBC", "ValorBase"});
    g.pCOFINS = L.Dec(scs, {"pCOFINS", "AliquotaPerc"});
    g.qBCProd = L.Dec(scs, {"qBCProd", "Quantidade"});
    g.vAliqProd = L.Dec(scs, {"vAliqProd", "AliquotaValor"});
    g.vCOFINS = L.Dec(scs, {"vCOFINS", "ValorCOFINSST"});
    g.indSomaCOFINSST =
        L.Cod(scs, {"indSomaCOFINSST"}, TIndSomaCOFINSST::iscNenhum, CodigoParaIndSomaCOFINSST);
  }

  const TSec ss = L.Secao(Nome("ISSQN", N));
  TAchado base;
  // Three steps, each relying on the one before: the base is there under either name, it is not
  // the end word "FIM", and it is above zero. The word has to be ruled out first, because it is no
  // number to convert. A base of 0,00 leaves the item without ISSQN.
  if (L.Achar(ss, {"ValorBase", "vBC"}, base) && base.valor != "FIM" &&
      L.Dec(ss, {"ValorBase", "vBC"}).Sign() > 0) {
    TISSQN& g = t.ISSQN;
    g.vBC = L.Dec(ss, {"ValorBase", "vBC"});
    g.vAliq = L.Dec(ss, {"vAliq", "Aliquota"});
    g.vISSQN = L.Dec(ss, {"vISSQN", "ValorISSQN"});
    // Strict, unlike cMun below: once there is a base, the city of the taxable event has to be a
    // whole number, and a text that does not convert raises.
    g.cMunFG = L.IntEstrito(ss, {"cMunFG", "MunicipioFatoGerador"});
    g.cListServ = L.Str(ss, {"cListServ", "CodigoServico"});
    g.cSitTrib =
        L.Cod(ss, {"cSitTrib"}, TpcnISSQNcSitTrib::ISSQNcSitTribVazio, CodigoParaISSQNcSitTrib);
    g.vDeducao = L.Dec(ss, {"vDeducao", "ValorDeducao"});
    g.vOutro = L.Dec(ss, {"vOutro", "ValorOutro"});
    g.vDescIncond = L.Dec(ss, {"vDescIncond", "ValorDescontoIncondicional"});
    g.vDescCond = L.Dec(ss, {"vDescCond", "vDescontoCondicional"});
    g.vISSRet = L.Dec(ss, {"vISSRet", "ValorISSRetido"});
    g.indISS = L.Cod(ss, {"indISS"}, TpcnindISS::iiExigivel, CodigoParaIndISS);
    g.cServico = L.Str(ss, {"cServico"});
    g.cMun = L.Int(ss, {"cMun"});
    g.cPais = L.Int(ss, {"cPais"}, 1058);
    g.nProcesso = L.Str(ss, {"nProcesso"});
    g.indIncentivo = L.Cod(ss, {"indIncentivo"}, TpcnindIncentivo::iiSim, CodigoParaIndIncentivo);
  }

  // Read without a test, here and for obsFisco, so the four fields are assigned whether or not the
  // sections exist. The writer in turn writes an observation only when it has a text.
  const TSec so = L.Secao(Nome("obsContItem", N));
  d.obsCont.xCampo = L.Str(so, {"xCampo"});
  d.obsCont.xTexto = L.Str(so, {"xTexto"});
  const TSec sf = L.Secao(Nome("obsFiscoItem", N));
  d.obsFisco.xCampo = L.Str(sf, {"xCampo"});
  d.obsFisco.xTexto = L.Str(sf, {"xTexto"});
}

}  // namespace

void EscreverItens(TEscritor& W, const TNFe& NFe) {
  // The only check on the number of items. It comes before the first section, so a note with too
  // many items raises before any of them is written.
  TEscritor::ConferirLimite(NFe.Det.Count(), kLimite3, "det");
  for (int k = 0; k < NFe.Det.Count(); ++k) {
    const TDetCollectionItem& d = NFe.Det[k];
    // Sections count from 1 and the list from 0. The same N goes to all four writers, since it is
    // the only thing that ties the sections of one item together in the text.
    const int N = k + 1;
    EscreverProduto(W, d, N);
    EscreverListasProduto(W, d.Prod, N);
    EscreverGruposProduto(W, NFe, d, N);
    EscreverImpostos(W, d, N);
  }
}

// Reads items until the first number without a product code, so with products 1, 2 and 4 the
// fourth is not read. The calls below have an order: LerProduto creates the base values, and
// LerGruposProduto may replace two of them.
void LerItens(TLeitor& L, TNFe& NFe) {
  for (int N = 1; N <= kLimite3; ++N) {
    const TSec s = L.SecaoOu(Nome("Produto", N), Nome("det", N));
    TAchado a;
    // The code has to be found before New() is called, or the search for the end would leave a
    // blank item in the note. The word "FIM" as product code ends the list too, even if more
    // sections follow.
    if (!L.Achar(s, {"Codigo", "cProd"}, a) || a.valor == "FIM") break;
    TDetCollectionItem& d = NFe.Det.New();
    LerProduto(L, s, d, N);
    LerListasProduto(L, d.Prod, N);
    LerGruposProduto(L, d, N);
    LerImpostos(L, d, N);
  }
}

// Gives the CST text of the INI. The shared-tax variants of 10 and 90 and the transfer variants of
// 41 and 60 have the same digits as the plain situations, so a suffix keeps them apart: cstPart10
// becomes "10part", while the plain 10 takes the default branch. A new variant that shares its
// digits with another needs a case here as well.
std::string CodigoCSTIcmsIni(TpcnCSTIcms CST) {
  switch (CST) {
    case TpcnCSTIcms::cstPart10:
      return "10part";
    case TpcnCSTIcms::cstPart90:
      return "90part";
    case TpcnCSTIcms::cstRep41:
      return "41rep";
    case TpcnCSTIcms::cstRep60:
      return "60rep";
    case TpcnCSTIcms::cstICMSOutraUF:
      return "91";
    case TpcnCSTIcms::cstICMSSN:
      return "SN";
    default:
      return CSTIcmsParaCodigo(CST);
  }
}

}  // namespace nfeini
