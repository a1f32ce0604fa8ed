// The sections after the items in the INI form: totals, transport, billing, payments,
// additional data, export, purchase, cane supply, technical responsible and the protocol.
#include "nfe/component/NFeIniCampos.h"
#include "nfe/component/ZUZaNFeIni.h"

namespace nfeini {

namespace {

// The change of a note without payments: the payment sections cannot carry it, so it goes into
// the unnumbered section of the payment group, which the reader takes first.
constexpr char kSecaoTroco[] = "pag";

// Copies three groups of totals into three sections. The section name is what keeps equal keys
// apart: vBC, vPIS, vCOFINS and vOutro occur in both Total and ISSQNtot, so a value written under
// the wrong section variable would land on another group's figure.
void EscreverTotal(TEscritor& W, const TNFe& NFe) {
  const TICMSTot& t = NFe.Total.ICMSTot;
  const std::string s = "Total";
  W.Dec(s, "vBC", t.vBC);
  W.Dec(s, "vICMS", t.vICMS);
  W.Dec(s, "vICMSDeson", t.vICMSDeson);
  W.Dec(s, "vFCP", t.vFCP);
  W.Dec(s, "vICMSUFDest", t.vICMSUFDest);
  W.Dec(s, "vICMSUFRemet", t.vICMSUFRemet);
  W.Dec(s, "vFCPUFDest", t.vFCPUFDest);
  W.Dec(s, "vBCST", t.vBCST);
  W.Dec(s, "vST", t.vST);
  W.Dec(s, "vFCPST", t.vFCPST);
  W.Dec(s, "vFCPSTRet", t.vFCPSTRet);
  W.Dec(s, "qBCMono", t.qBCMono);
  W.Dec(s, "vICMSMono", t.vICMSMono);
  W.Dec(s, "qBCMonoReten", t.qBCMonoReten);
  W.Dec(s, "vICMSMonoReten", t.vICMSMonoReten);
  W.Dec(s, "qBCMonoRet", t.qBCMonoRet);
  W.Dec(s, "vICMSMonoRet", t.vICMSMonoRet);
  W.Dec(s, "vProd", t.vProd);
  W.Dec(s, "vFrete", t.vFrete);
  W.Dec(s, "vSeg", t.vSeg);
  W.Dec(s, "vDesc", t.vDesc);
  W.Dec(s, "vII", t.vII);
  W.Dec(s, "vIPI", t.vIPI);
  W.Dec(s, "vIPIDevol", t.vIPIDevol);
  W.Dec(s, "vPIS", t.vPIS);
  W.Dec(s, "vCOFINS", t.vCOFINS);
  W.Dec(s, "vOutro", t.vOutro);
  W.Dec(s, "vNF", t.vNF);
  W.Dec(s, "vTotTrib", t.vTotTrib);

  const TISSQNtot& i = NFe.Total.ISSQNtot;
  const std::string si = "ISSQNtot";
  W.Dec(si, "vServ", i.vServ);
  W.Dec(si, "vBC", i.vBC);
  W.Dec(si, "vISS", i.vISS);
  W.Dec(si, "vPIS", i.vPIS);
  W.Dec(si, "vCOFINS", i.vCOFINS);
  W.DataHora(si, "dCompet", i.dCompet);
  W.Dec(si, "vDeducao", i.vDeducao);
  W.Dec(si, "vOutro", i.vOutro);
  W.Dec(si, "vDescIncond", i.vDescIncond);
  W.Dec(si, "vDescCond", i.vDescCond);
  W.Dec(si, "vISSRet", i.vISSRet);
  // The enum goes out as its code text. LerTotais turns it back with CodigoParaRegTribISSQN, so
  // the two converters have to change together.
  W.Str(si, "cRegTrib", RegTribISSQNParaCodigo(i.cRegTrib));

  const TretTrib& r = NFe.Total.retTrib;
  const std::string sr = "retTrib";
  W.Dec(sr, "vRetPIS", r.vRetPIS);
  W.Dec(sr, "vRetCOFINS", r.vRetCOFINS);
  W.Dec(sr, "vRetCSLL", r.vRetCSLL);
  W.Dec(sr, "vBCIRRF", r.vBCIRRF);
  W.Dec(sr, "vIRRF", r.vIRRF);
  W.Dec(sr, "vBCRetPrev", r.vBCRetPrev);
  W.Dec(sr, "vRetPrev", r.vRetPrev);
}

// Flattens carrier, retained freight tax, vehicle, wagon and ferry into the one section
// Transportador, then gives trailers, volumes and seals numbered sections of their own. Keys
// inside the flat section must stay distinct across all the source structures.
void EscreverTransporte(TEscritor& W, const TNFe& NFe) {
  const TTransp& t = NFe.Transp;
  const std::string s = "Transportador";
  W.Str(s, "modFrete", ModalidadeFreteParaTexto(t.modFrete));
  W.Str(s, "CNPJCPF", t.Transporta.CNPJCPF);
  W.Str(s, "xNome", t.Transporta.xNome);
  W.Str(s, "IE", t.Transporta.IE);
  W.Str(s, "xEnder", t.Transporta.xEnder);
  W.Str(s, "xMun", t.Transporta.xMun);
  W.Str(s, "UF", t.Transporta.UF);
  // From here to cMunFG the values come from retTransp, although they share the carrier's section.
  // LerTotais splits them again by key name alone.
  W.Dec(s, "vServ", t.retTransp.vServ);
  W.Dec(s, "vBCRet", t.retTransp.vBCRet);
  W.Dec(s, "pICMSRet", t.retTransp.pICMSRet);
  W.Dec(s, "vICMSRet", t.retTransp.vICMSRet);
  W.Str(s, "CFOP", t.retTransp.CFOP);
  W.Int(s, "cMunFG", t.retTransp.cMunFG);
  W.Str(s, "Placa", t.veicTransp.placa);
  // The vehicle's state is written as UFPlaca because UF in this same section already holds the
  // carrier's state. Trailers have a section each, so there the plain key UF is enough.
  W.Str(s, "UFPlaca", t.veicTransp.UF);
  W.Str(s, "RNTC", t.veicTransp.RNTC);
  W.Str(s, "vagao", t.vagao);
  W.Str(s, "balsa", t.balsa);

  EscreverAutXML(W, NFe);

  // The check takes the full count, including trailers without a plate that the loop skips. It
  // uses kLimite3, the same bound at which the reading loops stop, so a longer list could not be
  // read back whole.
  TEscritor::ConferirLimite(t.Reboque.Count(), kLimite3, "Reboque");
  int w = 0;
  for (int k = 0; k < t.Reboque.Count(); ++k) {
    if (t.Reboque[k].placa.empty()) continue;
    // The number comes from w and not from k, so skipped entries leave no gap. With plates "AAA",
    // "" and "BBB" the sections are numbered 1 and 2. Numbering by k would give 1 and 3, and the
    // reader, which stops at the first number without a plate, would lose "BBB".
    const std::string sr = Nome("Reboque", ++w);
    W.Str(sr, "placa", t.Reboque[k].placa);
    W.Str(sr, "UF", t.Reboque[k].UF);
    W.Str(sr, "RNTC", t.Reboque[k].RNTC);
  }

  TEscritor::ConferirLimite(t.Vol.Count(), kLimite3, "Volume");
  for (int k = 0; k < t.Vol.Count(); ++k) {
    const TVolCollectionItem& v = t.Vol[k];
    // Volumes are numbered by position, since none are skipped here. The same k + 1 is the first
    // number in the names of the seal sections below, which is how a seal stays tied to its
    // volume.
    const std::string sv = Nome("Volume", k + 1);
    W.Int(sv, "qVol", v.qVol);
    W.Str(sv, "esp", v.esp);
    W.Str(sv, "marca", v.marca);
    W.Str(sv, "nVol", v.nVol);
    W.Dec(sv, "pesoL", v.pesoL);
    W.Dec(sv, "pesoB", v.pesoB);
    TEscritor::ConferirLimite(v.Lacres.Count(), kLimite3, "Lacre");
    // The seal counter restarts for each volume and rises only for seals that have a number. If
    // the second volume holds "" and "A1", the one section written is Lacre with the numbers 2 and
    // 1.
    int l = 0;
    for (int m = 0; m < v.Lacres.Count(); ++m)
      if (!v.Lacres[m].nLacre.empty())
        W.Str(Nome("Lacre", k + 1, ++l), "nLacre", v.Lacres[m].nLacre);
  }
}

// Writes the invoice, its instalments and the payments. The change belongs to the payment list as
// a whole and not to one payment, so it is placed once, after the loop, when the last payment
// section is known.
void EscreverCobranca(TEscritor& W, const TNFe& NFe) {
  const TFat& f = NFe.Cobr.Fat;
  W.Str("Fatura", "nFat", f.nFat);
  W.Dec("Fatura", "vOrig", f.vOrig);
  W.Dec("Fatura", "vDesc", f.vDesc);
  W.Dec("Fatura", "vLiq", f.vLiq);

  TEscritor::ConferirLimite(NFe.Cobr.Dup.Count(), kLimite3, "Duplicata");
  int w = 0;
  for (int k = 0; k < NFe.Cobr.Dup.Count(); ++k) {
    const TDupCollectionItem& d = NFe.Cobr.Dup[k];
    // An instalment without a number is left out, because nDup is the key the reader tests to
    // decide whether a numbered section exists. As w rises only after this test, the written
    // numbers stay consecutive.
    if (d.nDup.empty()) continue;
    const std::string s = Nome("Duplicata", ++w);
    W.Str(s, "nDup", d.nDup);
    W.Data(s, "dVenc", d.dVenc);
    W.Dec(s, "vDup", d.vDup);
  }

  TEscritor::ConferirLimite(NFe.pag.Count(), kLimite3, "pag");
  // Name of the payment section written last. It stays empty when the list has no payments, and
  // that is the condition tested after the loop.
  std::string ultima;
  for (int k = 0; k < NFe.pag.Count(); ++k) {
    const TpagCollectionItem& p = NFe.pag[k];
    ultima = Nome("pag", k + 1);
    W.Str(ultima, "tPag", FormaPagamentoParaCodigo(p.tPag));
    W.Str(ultima, "xPag", p.xPag);
    W.Dec(ultima, "vPag", p.vPag);
    W.Str(ultima, "indPag", IndicadorPagamentoParaCodigo(p.indPag));
    W.Str(ultima, "tpIntegra", TpIntegraParaCodigo(p.tpIntegra));
    W.Str(ultima, "CNPJ", p.CNPJ);
    W.Str(ultima, "tBand", BandeiraCartaoParaCodigo(p.tBand));
    W.Str(ultima, "cAut", p.cAut);
  }
  // With two payments the change goes into the section numbered 2, next to that payment's own
  // keys. Without payments it goes into the unnumbered section, and then only if it is not zero,
  // so a note with neither gets no payment section from here.
  if (!ultima.empty()) {
    W.Dec(ultima, "vTroco", NFe.pag.vTroco);
  } else if (!NFe.pag.vTroco.IsZero()) {
    W.Dec(kSecaoTroco, "vTroco", NFe.pag.vTroco);
  }
}

// Writes the remaining groups in turn. One counter, w, serves several lists, so it has to be set
// back to 0 before each of them.
void EscreverAdicionais(TEscritor& W, const TNFe& NFe) {
  W.Str("infIntermed", "CNPJ", NFe.infIntermed.CNPJ);
  W.Str("infIntermed", "idCadIntTran", NFe.infIntermed.idCadIntTran);

  const TInfAdic& a = NFe.InfAdic;
  W.Str("DadosAdicionais", "infAdFisco", a.infAdFisco);
  W.Str("DadosAdicionais", "infCpl", a.infCpl);

  TEscritor::ConferirLimite(a.obsCont.Count(), kLimite3, "obsCont");
  int w = 0;
  for (int k = 0; k < a.obsCont.Count(); ++k) {
    if (a.obsCont[k].xCampo.empty()) continue;
    // The free observations go into numbered InfAdic sections, while the two long texts above go
    // into DadosAdicionais. The reader accepts the numbered name as an alternative to obsCont.
    const std::string s = Nome("InfAdic", ++w);
    W.Str(s, "xCampo", a.obsCont[k].xCampo);
    W.Str(s, "xTexto", a.obsCont[k].xTexto);
  }
  TEscritor::ConferirLimite(a.obsFisco.Count(), kLimite3, "obsFisco");
  // Without this reset the numbering would carry on from the previous list: after two observations
  // the first section here would get 3, and a reader that counts from 1 would stop at once.
  w = 0;
  for (int k = 0; k < a.obsFisco.Count(); ++k) {
    if (a.obsFisco[k].xCampo.empty()) continue;
    const std::string s = Nome("ObsFisco", ++w);
    W.Str(s, "xCampo", a.obsFisco[k].xCampo);
    W.Str(s, "xTexto", a.obsFisco[k].xTexto);
  }
  TEscritor::ConferirLimite(a.procRef.Count(), kLimite3, "procRef");
  w = 0;
  for (int k = 0; k < a.procRef.Count(); ++k) {
    if (a.procRef[k].nProc.empty()) continue;
    const std::string s = Nome("procRef", ++w);
    W.Str(s, "nProc", a.procRef[k].nProc);
    W.Str(s, "indProc", IndicadorProcessoParaCodigo(a.procRef[k].indProc));
    // The kind of act is converted with a ParaTexto function and indProc with a ParaCodigo one.
    // The reader uses the matching inverse for each, so they cannot be swapped.
    W.Str(s, "tpAto", TipoAtoParaTexto(a.procRef[k].tpAto));
  }

  const TExporta& e = NFe.exporta;
  // One of the two states is enough to write the group, and the reader tests the same two keys. A
  // note that has only place names filled in gets no Exporta section.
  if (!e.UFembarq.empty() || !e.UFSaidaPais.empty()) {
    W.Str("Exporta", "UFembarq", e.UFembarq);
    W.Str("Exporta", "xLocEmbarq", e.xLocEmbarq);
    W.Str("Exporta", "UFSaidaPais", e.UFSaidaPais);
    W.Str("Exporta", "xLocExporta", e.xLocExporta);
    W.Str("Exporta", "xLocDespacho", e.xLocDespacho);
  }

  // written whenever the reader would read it: an order without a commitment note is a purchase
  const TCompra& c = NFe.compra;
  if (!c.xNEmp.empty() || !c.xPed.empty() || !c.xCont.empty()) {
    W.Str("Compra", "xNEmp", c.xNEmp);
    W.Str("Compra", "xPed", c.xPed);
    W.Str("Compra", "xCont", c.xCont);
  }

  const TCana& k = NFe.cana;
  W.Str("cana", "safra", k.safra);
  W.Str("cana", "ref", k.ref);
  W.Dec("cana", "qTotMes", k.qTotMes);
  W.Dec("cana", "qTotAnt", k.qTotAnt);
  W.Dec("cana", "qTotGer", k.qTotGer);
  W.Dec("cana", "vFor", k.vFor);
  W.Dec("cana", "vTotDed", k.vTotDed);
  W.Dec("cana", "vLiqFor", k.vLiqFor);
  TEscritor::ConferirLimite(k.fordia.Count(), kLimite3, "forDia");
  for (int n = 0; n < k.fordia.Count(); ++n) {
    // Days are numbered by position and none are skipped, unlike the deductions below, which drop
    // entries without a description and count with w.
    const std::string s = Nome("forDia", n + 1);
    W.Int(s, "dia", k.fordia[n].dia);
    W.Dec(s, "qtde", k.fordia[n].qtde);
  }
  TEscritor::ConferirLimite(k.deduc.Count(), kLimite3, "deduc");
  w = 0;
  for (int n = 0; n < k.deduc.Count(); ++n) {
    if (k.deduc[n].xDed.empty()) continue;
    const std::string s = Nome("deduc", ++w);
    W.Str(s, "xDed", k.deduc[n].xDed);
    W.Dec(s, "vDed", k.deduc[n].vDed);
  }

  const TinfRespTec& r = NFe.infRespTec;
  W.Str("infRespTec", "CNPJ", r.CNPJ);
  W.Str("infRespTec", "xContato", r.xContato);
  W.Str("infRespTec", "email", r.email);
  W.Str("infRespTec", "fone", r.fone);

  // The protocol goes out with the other sections, but LerTotais has no step that reads it back
  // into procNFe.
  const TProcNFe& p = NFe.procNFe;
  W.Str("procNFe", "tpAmb", TipoAmbienteParaCodigo(p.tpAmb));
  W.Str("procNFe", "verAplic", p.verAplic);
  W.Str("procNFe", "chNFe", p.chNFe);
  W.DataHora("procNFe", "dhRecbto", p.dhRecbto);
  W.Str("procNFe", "nProt", p.nProt);
  W.Str("procNFe", "digVal", p.digVal);
  W.Int("procNFe", "cStat", p.cStat);
  W.Str("procNFe", "xMotivo", p.xMotivo);
}

}  // namespace

// Runs the four writers in a fixed order, which is the order in which their values reach W. The
// note is taken as const, so writing does not change it.
void EscreverTotais(TEscritor& W, const TNFe& NFe) {
  EscreverTotal(W, NFe);
  EscreverTransporte(W, NFe);
  EscreverCobranca(W, NFe);
  EscreverAdicionais(W, NFe);
}

// Fills the note from the same groups. Where a key list has two names, either one is accepted for
// that field. Single fields are mostly assigned without a test, whereas list entries are appended
// with New and nothing is cleared first, so a note that already holds entries keeps them in front.
void LerTotais(TLeitor& L, TNFe& NFe) {
  TICMSTot& t = NFe.Total.ICMSTot;
  const TSec s = L.Secao("Total");
  t.vBC = L.Dec(s, {"vBC", "BaseICMS"});
  t.vICMS = L.Dec(s, {"vICMS", "ValorICMS"});
  t.vICMSDeson = L.Dec(s, {"vICMSDeson"});
  t.vFCP = L.Dec(s, {"vFCP", "ValorFCP"});
  t.vICMSUFDest = L.Dec(s, {"vICMSUFDest"});
  t.vICMSUFRemet = L.Dec(s, {"vICMSUFRemet"});
  t.vFCPUFDest = L.Dec(s, {"vFCPUFDest"});
  t.vBCST = L.Dec(s, {"vBCST", "BaseICMSSubstituicao"});
  t.vST = L.Dec(s, {"vST", "ValorICMSSubstituicao"});
  t.vFCPST = L.Dec(s, {"vFCPST", "ValorFCPST"});
  t.vFCPSTRet = L.Dec(s, {"vFCPSTRet", "ValorFCPSTRet"});
  t.qBCMono = L.Dec(s, {"qBCMono"});
  t.vICMSMono = L.Dec(s, {"vICMSMono"});
  t.qBCMonoReten = L.Dec(s, {"qBCMonoReten"});
  t.vICMSMonoReten = L.Dec(s, {"vICMSMonoReten"});
  t.qBCMonoRet = L.Dec(s, {"qBCMonoRet"});
  t.vICMSMonoRet = L.Dec(s, {"vICMSMonoRet"});
  t.vProd = L.Dec(s, {"vProd", "ValorProduto"});
  t.vFrete = L.Dec(s, {"vFrete", "ValorFrete"});
  t.vSeg = L.Dec(s, {"vSeg", "ValorSeguro"});
  t.vDesc = L.Dec(s, {"vDesc", "ValorDesconto"});
  t.vII = L.Dec(s, {"vII", "ValorII"});
  t.vIPI = L.Dec(s, {"vIPI", "ValorIPI"});
  t.vIPIDevol = L.Dec(s, {"vIPIDevol", "ValorIPIDevol"});
  t.vPIS = L.Dec(s, {"vPIS", "ValorPIS"});
  t.vCOFINS = L.Dec(s, {"vCOFINS", "ValorCOFINS"});
  t.vOutro = L.Dec(s, {"vOutro", "ValorOutrasDespesas"});
  t.vNF = L.Dec(s, {"vNF", "ValorNota"});
  t.vTotTrib = L.Dec(s, {"vTotTrib"});

  TISSQNtot& i = NFe.Total.ISSQNtot;
  const TSec si = L.Secao("ISSQNtot");
  i.vServ = L.Dec(si, {"vServ", "ValorServicos"});
  i.vBC = L.Dec(si, {"vBC", "ValorBaseISS"});
  i.vISS = L.Dec(si, {"vISS", "ValorISSQN"});
  i.vPIS = L.Dec(si, {"vPIS", "ValorPISISS"});
  i.vCOFINS = L.Dec(si, {"vCOFINS", "ValorCONFINSISS"});
  i.dCompet = L.Data(si, {"dCompet"});
  i.vDeducao = L.Dec(si, {"vDeducao"});
  i.vOutro = L.Dec(si, {"vOutro"});
  i.vDescIncond = L.Dec(si, {"vDescIncond"});
  i.vDescCond = L.Dec(si, {"vDescCond"});
  i.vISSRet = L.Dec(si, {"vISSRet"});
  i.cRegTrib =
      L.Cod(si, {"cRegTrib"}, TpcnRegTribISSQN::RTISSMicroempresaMunicipal, CodigoParaRegTribISSQN);

  TretTrib& r = NFe.Total.retTrib;
  const TSec sr = L.Secao("retTrib");
  r.vRetPIS = L.Dec(sr, {"vRetPIS"});
  r.vRetCOFINS = L.Dec(sr, {"vRetCOFINS"});
  r.vRetCSLL = L.Dec(sr, {"vRetCSLL"});
  r.vBCIRRF = L.Dec(sr, {"vBCIRRF"});
  r.vIRRF = L.Dec(sr, {"vIRRF"});
  r.vBCRetPrev = L.Dec(sr, {"vBCRetPrev"});
  r.vRetPrev = L.Dec(sr, {"vRetPrev"});

  TTransp& tr = NFe.Transp;
  // This section can have either of two names. The keys read from it are spread over Transporta,
  // retTransp and veicTransp, undoing the flattening done by EscreverTransporte.
  const TSec st = L.SecaoOu("Transportador", "transp");
  tr.modFrete = L.Cod(st, {"modFrete", "FretePorConta"}, TpcnModalidadeFrete::mfContaEmitente,
                      TextoParaModalidadeFrete);
  tr.Transporta.CNPJCPF = L.Str(st, {"CNPJCPF"});
  tr.Transporta.xNome = L.Str(st, {"xNome", "NomeRazao"});
  tr.Transporta.IE = L.Str(st, {"IE"});
  tr.Transporta.xEnder = L.Str(st, {"xEnder", "Endereco"});
  tr.Transporta.xMun = L.Str(st, {"xMun", "Cidade"});
  tr.Transporta.UF = L.Str(st, {"UF"});
  tr.retTransp.vServ = L.Dec(st, {"vServ", "ValorServico"});
  tr.retTransp.vBCRet = L.Dec(st, {"vBCRet", "ValorBase"});
  tr.retTransp.pICMSRet = L.Dec(st, {"pICMSRet", "Aliquota"});
  tr.retTransp.vICMSRet = L.Dec(st, {"vICMSRet", "Valor"});
  tr.retTransp.CFOP = L.Str(st, {"CFOP"});
  tr.retTransp.cMunFG = L.Int(st, {"cMunFG", "CidadeCod"});
  tr.veicTransp.placa = L.Str(st, {"Placa"});
  tr.veicTransp.UF = L.Str(st, {"UFPlaca"});
  tr.veicTransp.RNTC = L.Str(st, {"RNTC"});
  tr.vagao = L.Str(st, {"vagao"});
  tr.balsa = L.Str(st, {"balsa"});

  for (int n = 1; n <= kLimite3; ++n) {
    const TSec s2 = L.Secao(Nome("Reboque", n));
    // The first number without a plate ends the list, so a section numbered 3 is not reached when
    // 2 is absent. The test comes before New, which keeps an empty trailer from being appended.
    if (!L.Teste(s2, {"placa"})) break;
    TreboqueCollectionItem& b = tr.Reboque.New();
    b.placa = L.Str(s2, {"placa"});
    b.UF = L.Str(s2, {"UF"});
    b.RNTC = L.Str(s2, {"RNTC"});
  }

  for (int n = 1; n <= kLimite3; ++n) {
    const TSec sv = L.SecaoOu(Nome("Volume", n), Nome("vol", n));
    // A volume has no single mandatory key, so it counts as present when one of its six fields has
    // text. The text is tested and not the parsed number: a quantity given as "0" still makes the
    // volume exist.
    bool existe = false;
    for (TChaves c : {TChaves{"qVol", "Quantidade"}, TChaves{"esp", "Especie"}, TChaves{"Marca"},
                      TChaves{"nVol", "Numeracao"}, TChaves{"pesoL", "PesoLiquido"},
                      TChaves{"pesoB", "PesoBruto"}}) {
      if (!L.Str(sv, c).empty()) {
        existe = true;
        break;
      }
    }
    if (!existe) break;
    TVolCollectionItem& v = tr.Vol.New();
    v.qVol = L.Int(sv, {"qVol", "Quantidade"});
    v.esp = L.Str(sv, {"esp", "Especie"});
    v.marca = L.Str(sv, {"Marca"});
    v.nVol = L.Str(sv, {"nVol", "Numeracao"});
    v.pesoL = L.Dec(sv, {"pesoL", "PesoLiquido"});
    v.pesoB = L.Dec(sv, {"pesoB", "PesoBruto"});
    for (int m = 1; m <= kLimite3; ++m) {
      // Both numbers are needed: n is the volume being read and m the seal within it. Seals are
      // therefore read inside the volume loop, while v still refers to the entry just added.
      const TSec sl = L.SecaoOu(Nome("lacres", n, m), Nome("Lacre", n, m));
      if (!L.Teste(sl, {"nLacre"})) break;
      v.Lacres.New().nLacre = L.Str(sl, {"nLacre"});
    }
  }

  TFat& f = NFe.Cobr.Fat;
  const TSec sf = L.SecaoOu("Fatura", "fat");
  f.nFat = L.Str(sf, {"nFat", "Numero"});
  f.vOrig = L.Dec(sf, {"vOrig", "ValorOriginal"});
  f.vDesc = L.Dec(sf, {"vDesc", "ValorDesconto"});
  f.vLiq = L.Dec(sf, {"vLiq", "ValorLiquido"});

  for (int n = 1; n <= kLimite3; ++n) {
    const TSec sd = L.SecaoOu(Nome("Duplicata", n), Nome("dup", n));
    if (!L.Teste(sd, {"nDup", "Numero"})) break;
    TDupCollectionItem& d = NFe.Cobr.Dup.New();
    d.nDup = L.Str(sd, {"nDup", "Numero"});
    d.dVenc = L.Data(sd, {"dVenc", "DataVencimento"});
    d.vDup = L.Dec(sd, {"vDup", "Valor"});
  }

  // The unnumbered section is read before the numbered payments, so a positive change found in one
  // of those replaces it. With 5.00 here and 2.00 in payment 1 the result is 2.00; with no
  // payments it stays 5.00.
  const TDecimal troco = L.Dec(L.Secao(kSecaoTroco), {"vTroco"});
  if (troco.Sign() > 0) NFe.pag.vTroco = troco;
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec sp = L.Secao(Nome("pag", n));
    if (!L.Teste(sp, {"tPag"})) break;
    TpagCollectionItem& p = NFe.pag.New();
    p.tPag = L.Cod(sp, {"tPag"}, TpcnFormaPagamento::fpDinheiro, CodigoParaFormaPagamento);
    p.xPag = L.Str(sp, {"xPag"});
    p.vPag = L.Dec(sp, {"vPag"});
    p.indPag =
        L.Cod(sp, {"indPag"}, TpcnIndicadorPagamento::ipNenhum, CodigoParaIndicadorPagamento);
    p.tpIntegra = L.Cod(sp, {"tpIntegra"}, TtpIntegra::tiNaoInformado, CodigoParaTpIntegra);
    p.CNPJ = L.Str(sp, {"CNPJ"});
    p.tBand = L.Cod(sp, {"tBand"}, TpcnBandeiraCartao::bcOutros, CodigoParaBandeiraCartao);
    p.cAut = L.Str(sp, {"cAut"});
    const TDecimal v = L.Dec(sp, {"vTroco"});
    // Only a positive value is taken, so payments without change do not reset an amount found
    // earlier. If several payments carry one, the last positive value stays.
    if (v.Sign() > 0) NFe.pag.vTroco = v;
  }

  const TSec sn = L.Secao("infIntermed");
  NFe.infIntermed.CNPJ = L.Str(sn, {"CNPJ"});
  NFe.infIntermed.idCadIntTran = L.Str(sn, {"idCadIntTran"});

  TInfAdic& a = NFe.InfAdic;
  const TSec sa = L.SecaoOu("DadosAdicionais", "infAdic");
  a.infAdFisco = L.Str(sa, {"infAdFisco", "Fisco"});
  a.infCpl = L.Str(sa, {"infCpl", "Complemento"});
  for (int n = 1; n <= kLimite3; ++n) {
    // The numbered InfAdic section is an observation, while the unnumbered infAdic accepted above
    // holds the two long texts. Only the number tells these names apart.
    const TSec so = L.SecaoOu(Nome("obsCont", n), Nome("InfAdic", n));
    if (!L.Teste(so, {"xCampo", "Campo"})) break;
    TobsContCollectionItem& o = a.obsCont.New();
    o.xCampo = L.Str(so, {"xCampo", "Campo"});
    o.xTexto = L.Str(so, {"xTexto", "Texto"});
  }
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec so = L.Secao(Nome("obsFisco", n));
    if (!L.Teste(so, {"xCampo", "Campo"})) break;
    TobsFiscoCollectionItem& o = a.obsFisco.New();
    o.xCampo = L.Str(so, {"xCampo", "Campo"});
    o.xTexto = L.Str(so, {"xTexto", "Texto"});
  }
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec sp = L.Secao(Nome("procRef", n));
    if (!L.Teste(sp, {"nProc"})) break;
    TprocRefCollectionItem& p = a.procRef.New();
    p.nProc = L.Str(sp, {"nProc"});
    p.indProc = L.Cod(sp, {"indProc"}, TpcnIndicadorProcesso::ipSEFAZ, CodigoParaIndicadorProcesso);
    p.tpAto = L.Cod(sp, {"tpAto"}, TtpAto::taNenhum, TextoParaTipoAto);
  }

  const TSec se = L.Secao("exporta");
  // When neither state is given, exporta is left untouched instead of being assigned empty texts.
  if (L.Teste(se, {"UFembarq", "UFSaidaPais"})) {
    TExporta& e = NFe.exporta;
    e.UFembarq = L.Str(se, {"UFembarq"});
    e.xLocEmbarq = L.Str(se, {"xLocEmbarq"});
    e.UFSaidaPais = L.Str(se, {"UFSaidaPais"});
    e.xLocExporta = L.Str(se, {"xLocExporta"});
    e.xLocDespacho = L.Str(se, {"xLocDespacho"});
  }

  const TSec sc = L.Secao("compra");
  // One filled key out of the three is enough, and all three are then copied. If none is filled,
  // compra keeps what it held before.
  if (!L.Str(sc, {"xNEmp"}).empty() || !L.Str(sc, {"xPed"}).empty() ||
      !L.Str(sc, {"xCont"}).empty()) {
    NFe.compra.xNEmp = L.Str(sc, {"xNEmp"});
    NFe.compra.xPed = L.Str(sc, {"xPed"});
    NFe.compra.xCont = L.Str(sc, {"xCont"});
  }

  TCana& k = NFe.cana;
  const TSec sk = L.Secao("cana");
  k.safra = L.Str(sk, {"safra"});
  k.ref = L.Str(sk, {"ref"});
  k.qTotMes = L.Dec(sk, {"qTotMes"}, {}, true);
  k.qTotAnt = L.Dec(sk, {"qTotAnt"}, {}, true);
  k.qTotGer = L.Dec(sk, {"qTotGer"}, {}, true);
  k.vFor = L.Dec(sk, {"vFor"});
  k.vTotDed = L.Dec(sk, {"vTotDed"});
  k.vLiqFor = L.Dec(sk, {"vLiqFor"});
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec sd = L.Secao(Nome("forDia", n));
    // The day marks the entry as present. A section that has a quantity but no day ends the list,
    // and the days numbered after it are not read.
    if (!L.Teste(sd, {"dia"})) break;
    TForDiaCollectionItem& d = k.fordia.New();
    d.dia = L.IntEstrito(sd, {"dia"});
    d.qtde = L.Dec(sd, {"qtde"});
  }
  for (int n = 1; n <= kLimite3; ++n) {
    const TSec sd = L.Secao(Nome("deduc", n));
    if (!L.Teste(sd, {"xDed"})) break;
    TDeducCollectionItem& d = k.deduc.New();
    d.xDed = L.Str(sd, {"xDed"});
    d.vDed = L.Dec(sd, {"vDed"});
  }

  const TSec sr2 = L.Secao("infRespTec");
  // Here the section itself is tested and not a key. If it exists, all four fields are assigned
  // even when some are blank; if it does not, infRespTec keeps its earlier contents.
  if (sr2.Existe()) {
    TinfRespTec& t2 = NFe.infRespTec;
    t2.CNPJ = L.Str(sr2, {"CNPJ"});
    t2.xContato = L.Str(sr2, {"xContato"});
    t2.email = L.Str(sr2, {"email"});
    t2.fone = L.Str(sr2, {"fone"});
  }
}

}  // namespace nfeini
