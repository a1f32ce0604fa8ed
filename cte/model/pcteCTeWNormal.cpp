// The groups of the CT-e writer after imp: the normal content (infCTeNorm and what it holds), the
// complement and annulment groups, autXML, infRespTec and the GTV-e groups.
#include "cte/model/internal/pcteCTeWTextos.h"
#include "cte/model/pcteCTeW.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace cte {

using namespace pcteCTeW;
using T = TpcnTipoCampo;

namespace {

// A string of blanks counts as empty, so "   " does not open a group that would hold nothing.
bool Preenchido(const std::string& s) { return !Trim(s).empty(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// infCTeNorm
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarInfCTeNorm() {
  const TIde& ide = CTe.ide;
  // Complementary and annulment documents leave here with nothing written. Their content comes
  // from GerarInfCteComp and GerarInfCteAnu, which test the same field for their own types.
  if (ide.tpCTe != TpcteTipoCTe::tcNormal && ide.tpCTe != TpcteTipoCTe::tcSubstituto) return;
  // Model 67 is the CT-e OS. It takes a different set of groups below, in a different order, and
  // the order of the calls is the order of the elements in the XML.
  const bool os = Modelo() == 67;
  Gerador.wGrupo("infCTeNorm", "#252");
  // Both conditions count: model 67 in a layout before 3.00 goes through the cargo branch.
  if (os && De300()) {
    GerarInfServico();
    GerarInfDocRef();
    GerarSeg();
  } else {
    GerarInfCarga();
    // Intermediary and multimodal services carry no infDoc, even when the document lists are
    // filled.
    if (ide.tpServ != TpcteTipoServico::tsIntermediario &&
        ide.tpServ != TpcteTipoServico::tsMultimodal)
      GerarInfDoc();
    // GerarDocAnt opens its group without looking at the list, so this test is what keeps an empty
    // docAnt out of the XML.
    if (CTe.infCTeNorm.docAnt.emiDocAnt.Count() > 0) GerarDocAnt();
    // Insurance stands at this level in 2.00 for both models. From 3.00 on this method writes it
    // for the CT-e OS only, in the branch above.
    if (!De300()) GerarSeg();
  }
  // Other models get infModal whatever the modal. The CT-e OS gets it just for road transport, and
  // not when it carries valuables.
  if (!os ||
      (ide.modal == TpcteModal::mdRodoviario && ide.tpServ != TpcteTipoServico::tsTranspValores))
    GerarInfModal();
  if (!os) {
    // Before 3.00 the dangerous goods are a group of their own that follows infModal, which is why
    // the call stands here and not with the cargo.
    if (!De300()) GerarPeri();
    GerarVeicNovos();
    GerarCobr();
    GerarInfCteSub();
    // GerarInfGlobalizado opens its group unconditionally, so a blank note has to be stopped here.
    // GerarInfServVinc tests its own list and needs just the layout test.
    if (De300() && Preenchido(CTe.infCTeNorm.infGlobalizado.xObs)) GerarInfGlobalizado();
    if (De300()) GerarInfServVinc();
  } else {
    // In the CT-e OS the replaced document comes before the billing. In the other branch it comes
    // after GerarCobr, so the two sequences cannot be merged.
    GerarInfCteSub();
    // The key is reduced to its digits once, because the same result decides whether the reference
    // exists and is what gets written. A value made of punctuation alone counts as no reference.
    const std::string refCTeCanc = SomenteNumeros(CTe.infCTeNorm.refCTeCanc);
    // an empty reference is no reference: left out, not reported as a malformed key
    if (ide.tpServ == TpcteTipoServico::tsTranspValores && !refCTeCanc.empty()) {
      Gerador.wCampo(T::tcEsp, "#", "refCTeCanc", 44, 44, 0, refCTeCanc,
                     "Chave de acesso do CT-e Cancelado");
      // The check receives the key as the caller gave it and not the stripped digits that went
      // into the XML.
      ConferirChave("#", "refCTeCanc", CTe.infCTeNorm.refCTeCanc,
                    "Chave de acesso do CT-e Cancelado");
    }
    GerarCobr();
    GerarInfGTVe();
  }
  Gerador.wGrupo("/infCTeNorm");
}

void TCTeW::GerarInfServico() {
  const TinfServico& s = CTe.infCTeNorm.infServico;
  Gerador.wGrupo("infServico", "#132");
  Gerador.wCampo(T::tcStr, "#133", "xDescServ", 1, 30, 1, s.xDescServ,
                 "Descrição do Serviço prestado");
  // The quantity group is optional as a whole: zero or a negative quantity leaves out infQ with
  // its tags, not just the qCarga field.
  if (s.qCarga > TDecimal()) {
    Gerador.wGrupo("infQ", "#134");
    Gerador.wCampo(T::tcDe4, "#135", "qCarga", 1, 15, 1, s.qCarga, "Quantidade");
    Gerador.wGrupo("/infQ");
  }
  Gerador.wGrupo("/infServico");
}

void TCTeW::GerarInfDocRef() {
  const TinfDocRefCollection& lista = CTe.infCTeNorm.infDocRef;
  for (const TinfDocRefCollectionItem& d : lista) {
    Gerador.wGrupo("infDocRef", "#136");
    // A reference is either a BP-e key or a paper document. A filled key wins, and the number,
    // series, date and value of the same item are then not written.
    if (!d.chBPe.empty()) {
      Gerador.wCampo(T::tcStr, "#137", "chBPe", 44, 44, 1, d.chBPe, "Chave do BP-e");
    } else {
      // Punctuation is removed from the number, so 12.345 is written as 12345. The series and
      // subseries go out as given.
      Gerador.wCampo(T::tcEsp, "#137", "nDoc", 1, 20, 1, SomenteNumeros(d.nDoc),
                     "Número do documento");
      Gerador.wCampo(T::tcStr, "#138", "serie", 1, 3, 0, d.serie, "Série do documento");
      Gerador.wCampo(T::tcStr, "#139", "subserie", 1, 3, 0, d.subserie, "Subsérie do documento");
      Gerador.wCampo(T::tcDat, "#140", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
      Gerador.wCampo(T::tcDe2, "#141", "vDoc", 1, 15, 0, d.vDoc, "Valor do documento");
    }
    ConferirChave("#137", "chBPe", d.chBPe, "Chave do BP-e");
    Gerador.wGrupo("/infDocRef");
  }
  // The items are all written first and the count is compared with the maximum afterwards, so a
  // list that is too long is reported but not cut. The other lists here follow the same pattern.
  ConferirOcorrencias(lista.Count(), 990, "990", "#136", "infDocRef",
                      "Informações dos documentos referenciados");
}

void TCTeW::GerarInfCarga() {
  const TInfCarga& c = CTe.infCTeNorm.infCarga;
  Gerador.wGrupo("infCarga", "#253");
  Gerador.wCampo(T::tcDe2, "#254", "vCarga", 1, 15, 1, c.vCarga, "Valor Total da Carga");
  Gerador.wCampo(T::tcStr, "#255", "proPred", 1, 60, 1, c.proPred, "Produto Predominante");
  Gerador.wCampo(T::tcStr, "#256", "xOutCat", 1, 30, 0, c.xOutCat,
                 "Outras características da carga");
  // The quantities have to sit between xOutCat and vCargaAverb, so this call cannot move to the
  // end of the method.
  GerarInfQ();
  // The value for insurance endorsement is a field from 3.00 on. In 2.00 it is ignored even when
  // filled.
  if (De300())
    Gerador.wCampo(T::tcDe2, "#250", "vCargaAverb", 1, 15, 0, c.vCargaAverb,
                   "Valor da Carga para efeito de averbação");
  Gerador.wGrupo("/infCarga");
}

void TCTeW::GerarInfQ() {
  const TInfQCollection& lista = CTe.infCTeNorm.infCarga.infQ;
  for (const TInfQCollectionItem& q : lista) {
    Gerador.wGrupo("infQ", "#257");
    // The unit is an enumeration in the document and a two-character code in the XML.
    Gerador.wCampo(T::tcStr, "#258", "cUnid", 2, 2, 1, UnidMedParaCodigo(q.cUnid),
                   "Código da Unidade de Medida");
    Gerador.wCampo(T::tcStr, "#259", "tpMed", 1, 20, 1, q.tpMed, "Tipo da Medida");
    Gerador.wCampo(T::tcDe4, "#260", "qCarga", 1, 15, 1, q.qCarga, "Quantidade");
    Gerador.wGrupo("/infQ");
  }
  // the layouts ask for at least one quantity
  if (lista.Count() == 0)
    Gerador.wAlerta("#257", "infQ", "Informações de quantidades da Carga", kNenhumValor);
  ConferirOcorrencias(lista.Count(), 990, "990", "#257", "infQ",
                      "Informações de quantidades da Carga");
}

void TCTeW::GerarInfDoc() {
  const TInfDoc& d = CTe.infCTeNorm.infDoc;
  // Each comparison adds 0 or 1, so this counts the kinds of document in use and not the
  // documents. Three NF-e and one entry in infOutros give 2, which raises the alert below. Three
  // NF-e alone give 1.
  const int listas = (d.infNF.Count() > 0) + (d.infNFe.Count() > 0) + (d.infOutros.Count() > 0);
  // An empty infDoc is valid in no layout, while leaving it out is (as for a subcontracted
  // service carried on previous documents only).
  if (listas == 0) return;
  Gerador.wGrupo("infDoc", "#261");
  // The three calls need no test of their own: for an empty list each loop writes nothing. When
  // kinds are mixed they are all written, and the alert comes in addition.
  GerarInfNF();
  GerarInfNFe();
  GerarInfOutros();
  // the layouts carry one kind of document per CT-e
  if (listas > 1)
    Gerador.wAlerta("#261", "infDoc", "Informações dos documentos transportados", kInvalido);
  Gerador.wGrupo("/infDoc");
}

// The IDs of the units under one kind of document: the direct cargo units (group, tpUnidCarga,
// idUnidCarga, lacUnidCarga, nLacre, qtdRat), the transport units (group, tpUnidTransp,
// idUnidTransp, lacUnidTransp, nLacre), the cargo units inside them and their qtdRat.
struct pcteCTeW::TIDsUnidades {
  const char* Carga[6];
  const char* Transp[5];
  const char* CargaDaTransp[6];
  const char* QtdRatTransp;
};

namespace {

// Declared ahead because the three document methods use the table before the point where it is
// defined.
const TIDsUnidades* IDsUnidades(int Pai);

}  // namespace

// Serves two places: cargo units directly under a document and cargo units inside a transport
// unit. The XML is the same in both, and just the field IDs used in alerts differ. IDs must point
// to six entries in the order of TIDsUnidades::Carga, since the pointer carries no length.
void TCTeW::GerarUnidadesCarga(const TinfUnidCargaCollection& Carga, const char* const* IDs) {
  for (const TinfUnidCargaCollectionItem& u : Carga) {
    Gerador.wGrupo("infUnidCarga", IDs[0]);
    Gerador.wCampo(T::tcStr, IDs[1], "tpUnidCarga", 1, 1, 1, UnidCargaParaCodigo(u.tpUnidCarga),
                   "Tipo da Unidade de Carga");
    Gerador.wCampo(T::tcStr, IDs[2], "idUnidCarga", 1, 20, 1, u.idUnidCarga,
                   "Identificação da Unidade de Carga");
    // One lacUnidCarga group is written per seal. A unit without seals has none.
    for (const TLacreCollectionItem& l : u.lacUnidCarga) {
      Gerador.wGrupo("lacUnidCarga", IDs[3]);
      Gerador.wCampo(T::tcStr, IDs[4], "nLacre", 1, 20, 1, l.nLacre, "Número do lacre");
      Gerador.wGrupo("/lacUnidCarga");
    }
    // The apportioned quantity has its own field type in 4.00, tcDe3 in place of tcDe2.
    // GerarUnidades makes the same choice for transport units, and the two must stay alike.
    Gerador.wCampo(Em400() ? T::tcDe3 : T::tcDe2, IDs[5], "qtdRat", 1, 5, 0, u.qtdRat,
                   "Quantidade rateada");
    Gerador.wGrupo("/infUnidCarga");
  }
}

// A template so that the transport list may have a different collection type for each kind of
// document. Its items must be TinfUnidTranspCollectionItem, and the list must offer Count() and
// iteration. It is defined in this source file, so its callers have to be here too.
template <typename TListaTransp>
void TCTeW::GerarUnidades(const TinfUnidCargaCollection& Carga, const TListaTransp& Transp,
                          const TIDsUnidades& IDs) {
  // Direct cargo units come before the transport units. If both lists are filled, both are written
  // and the closing test reports the mixture.
  GerarUnidadesCarga(Carga, IDs.Carga);
  for (const TinfUnidTranspCollectionItem& u : Transp) {
    Gerador.wGrupo("infUnidTransp", IDs.Transp[0]);
    Gerador.wCampo(T::tcStr, IDs.Transp[1], "tpUnidTransp", 1, 1, 1,
                   UnidTranspParaCodigo(u.tpUnidTransp), "Tipo da Unidade de Transporte");
    Gerador.wCampo(T::tcStr, IDs.Transp[2], "idUnidTransp", 1, 20, 1, u.idUnidTransp,
                   "Identificação da Unidade de Transporte");
    for (const TLacreCollectionItem& l : u.lacUnidTransp) {
      Gerador.wGrupo("lacUnidTransp", IDs.Transp[3]);
      Gerador.wCampo(T::tcStr, IDs.Transp[4], "nLacre", 1, 20, 1, l.nLacre, "Número do lacre");
      Gerador.wGrupo("/lacUnidTransp");
    }
    // These are the units inside this transport unit, so they take the IDs of CargaDaTransp. They
    // do not count as direct cargo units in the test at the end: a transport unit holding cargo
    // units is a regular case.
    GerarUnidadesCarga(u.infUnidCarga, IDs.CargaDaTransp);
    Gerador.wCampo(Em400() ? T::tcDe3 : T::tcDe2, IDs.QtdRatTransp, "qtdRat", 1, 5, 0, u.qtdRat,
                   "Quantidade rateada");
    Gerador.wGrupo("/infUnidTransp");
  }
  // a document carries either cargo units or transport units
  if (Carga.Count() > 0 && Transp.Count() > 0)
    Gerador.wAlerta(IDs.Transp[0], "infUnidTransp", "Informações das Unidades de Transporte",
                    kInvalido);
}

void TCTeW::GerarInfNF() {
  const TInfNFCollection& lista = CTe.infCTeNorm.infDoc.infNF;
  for (const TInfNFCollectionItem& n : lista) {
    Gerador.wGrupo("infNF", "#262");
    Gerador.wCampo(T::tcStr, "#263", "nRoma", 1, 20, 0, n.nRoma, "Número do Romaneio da NF");
    Gerador.wCampo(T::tcStr, "#264", "nPed", 1, 20, 0, n.nPed, "Número do Pedido da NF");
    Gerador.wCampo(T::tcStr, "#265", "mod", 2, 2, 1, ModeloNFParaCodigo(n.modelo),
                   "Modelo da Nota Fiscal");
    Gerador.wCampo(T::tcStr, "#266", "serie", 1, 3, 1, n.serie, "Série");
    // Just the digits of the note number are written. GerarInfOutros, by contrast, passes its nDoc
    // as it stands.
    Gerador.wCampo(T::tcEsp, "#267", "nDoc", 1, 20, 1, SomenteNumeros(n.nDoc), "Número");
    Gerador.wCampo(T::tcDat, "#268", "dEmi", 10, 10, 1, n.dEmi, "Data de Emissão");
    Gerador.wCampo(T::tcDe2, "#269", "vBC", 1, 15, 1, n.vBC, "Valor da Base de Cálculo do ICMS");
    Gerador.wCampo(T::tcDe2, "#270", "vICMS", 1, 15, 1, n.vICMS, "Valor Total do ICMS");
    Gerador.wCampo(T::tcDe2, "#271", "vBCST", 1, 15, 1, n.vBCST, "Valor da BC do ICMS ST");
    Gerador.wCampo(T::tcDe2, "#272", "vST", 1, 15, 1, n.vST, "Valor Total do ICMS ST");
    Gerador.wCampo(T::tcDe2, "#273", "vProd", 1, 15, 1, n.vProd, "Valor Total dos Produtos");
    Gerador.wCampo(T::tcDe2, "#274", "vNF", 1, 15, 1, n.vNF, "Valor Total da NF");
    Gerador.wCampo(T::tcInt, "#275", "nCFOP", 4, 4, 1, n.nCFOP, "CFOP Predominante");
    Gerador.wCampo(T::tcDe3, "#276", "nPeso", 1, 15, 0, n.nPeso, "Peso total em Kg");
    Gerador.wCampo(T::tcStr, "#277", "PIN", 2, 9, 0, n.PIN, kDscPIN);
    // The Suframa check runs when the option is on and a PIN was given, so a blank PIN raises no
    // alert here. Outer spaces are trimmed for the check.
    if (Opcoes.ValidarInscricoes && Preenchido(n.PIN) && !InscricaoSuframaValida(Trim(n.PIN)))
      Gerador.wAlerta("#277", "PIN", kDscPIN, kInvalido);
    Gerador.wCampo(T::tcDat, "#278", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega");
    // Row 0 of the ID table belongs to infNF. GerarInfNFe passes 1 and GerarInfOutros 2. A wrong
    // row would leave the XML intact but give the alerts of the units the wrong IDs.
    GerarUnidades(n.infUnidCarga, n.infUnidTransp, *IDsUnidades(0));
    Gerador.wGrupo("/infNF");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#262", "infNF", "Informações da Nota Fiscal");
}

void TCTeW::GerarInfNFe() {
  const TInfNFeCollection& lista = CTe.infCTeNorm.infDoc.infNFe;
  for (const TInfNFeCollectionItem& n : lista) {
    Gerador.wGrupo("infNFe", "#297");
    // A key typed with spaces or dots is written as its digits, while the check on the next line
    // looks at the original text.
    Gerador.wCampo(T::tcEsp, "#298", "chave", 44, 44, 1, SomenteNumeros(n.chave), kDscChaveNFe);
    ConferirChave("#298", "chave", n.chave, kDscChaveNFe);
    Gerador.wCampo(T::tcStr, "#299", "PIN", 2, 9, 0, n.PIN, kDscPIN);
    if (Opcoes.ValidarInscricoes && Preenchido(n.PIN) && !InscricaoSuframaValida(Trim(n.PIN)))
      Gerador.wAlerta("#299", "PIN", kDscPIN, kInvalido);
    Gerador.wCampo(T::tcDat, "#300", "dPrev", 10, 10, 0, n.dPrev, "Data prevista de entrega");
    // The units close the group, after PIN and dPrev, as they do in infNF.
    GerarUnidades(n.infUnidCarga, n.infUnidTransp, *IDsUnidades(1));
    Gerador.wGrupo("/infNFe");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#297", "infNFe",
                      "Informações da Nota Fiscal Eletrônica");
}

void TCTeW::GerarInfOutros() {
  const TInfOutrosCollection& lista = CTe.infCTeNorm.infDoc.infOutros;
  for (const TInfOutrosCollectionItem& o : lista) {
    Gerador.wGrupo("infOutros", "#319");
    // The type code is written whatever it is. A description is passed on as optional and is not
    // tied to any particular type.
    Gerador.wCampo(T::tcStr, "#320", "tpDoc", 2, 2, 1, TipoDocumentoParaTexto(o.tpDoc),
                   "Tipo de documento originário");
    Gerador.wCampo(T::tcStr, "#321", "descOutros", 1, 100, 0, o.descOutros,
                   "Descrição do documento");
    Gerador.wCampo(T::tcStr, "#322", "nDoc", 1, 20, 0, o.nDoc, "Número");
    Gerador.wCampo(T::tcDat, "#323", "dEmi", 10, 10, 0, o.dEmi, "Data de Emissão");
    Gerador.wCampo(T::tcDe2, "#324", "vDocFisc", 1, 15, 0, o.vDocFisc, "Valor do documento");
    Gerador.wCampo(T::tcDat, "#325", "dPrev", 10, 10, 0, o.dPrev, "Data prevista de entrega");
    GerarUnidades(o.infUnidCarga, o.infUnidTransp, *IDsUnidades(2));
    Gerador.wGrupo("/infOutros");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#319", "infOutros",
                      "informações dos demais documentos");
}

namespace {

// Maps the kind of parent document to its IDs: 0 for infNF, 1 for infNFe, 2 for infOutros. For
// example, ids[1].Transp[0] is #301, the infUnidTransp of an NF-e, and ids[1].Carga[0] is #313,
// its direct infUnidCarga.
const TIDsUnidades* IDsUnidades(int Pai) {
  // Static, so the pointer handed out stays valid after the return. The initializers follow the
  // member order of TIDsUnidades, so members and columns have to be moved together.
  static const TIDsUnidades ids[3] = {
      {{"#291", "#292", "#293", "#294", "#295", "#296"},
       {"#279", "#280", "#281", "#282", "#283"},
       {"#284", "#285", "#286", "#287", "#288", "#289"},
       "#290"},
      {{"#313", "#314", "#315", "#316", "#317", "#318"},
       {"#301", "#302", "#303", "#304", "#305"},
       {"#306", "#307", "#308", "#309", "#310", "#311"},
       "#312"},
      {{"#338", "#339", "#340", "#341", "#342", "#343"},
       {"#326", "#327", "#328", "#329", "#330"},
       {"#331", "#332", "#333", "#334", "#335", "#336"},
       "#337"},
  };
  // The index is used as it comes, so Pai must be 0, 1 or 2.
  return &ids[Pai];
}

}  // namespace

void TCTeW::GerarDocAnt() {
  const TEmiDocAntCollection& emissores = CTe.infCTeNorm.docAnt.emiDocAnt;
  // Opened without a test of the list, since GerarInfCTeNorm calls this with at least one issuer.
  Gerador.wGrupo("docAnt", "#344");
  for (const TEmiDocAntCollectionItem& e : emissores) {
    Gerador.wGrupo("emiDocAnt", "#345");
    Gerador.wCampoCNPJCPF("#346", "#347", e.CNPJCPF, true, true);
    // ISENTO is a word and not a number. SomenteNumeros would strip it to nothing, so it takes a
    // branch that writes the text itself.
    if (Trim(e.IE) == "ISENTO") {
      Gerador.wCampo(T::tcStr, "#348", "IE", 0, 14, 1, e.IE, kDscIE);
      // the 4.00 layout takes the digits of a registration only
      if (Em400()) Gerador.wAlerta("#348", "IE", kDscIE, kInvalido);
    } else {
      Gerador.wCampo(T::tcStr, "#348", "IE", 2, 14, 1, SomenteNumeros(e.IE), kDscIE);
    }
    // Runs for both branches, with the state of the same issuer, because the form of a
    // registration depends on the state.
    ConferirIE("#348", e.IE, e.UF);
    Gerador.wCampo(T::tcStr, "#349", "UF", 2, 2, 1, e.UF, kDscUF);
    if (!UFValida(e.UF)) Gerador.wAlerta("#349", "UF", kDscUF, kInvalido);
    Gerador.wCampo(T::tcStr, "#350", "xNome", 2, 60, 1, e.xNome, kDscXNome);
    for (const TIdDocAntCollectionItem& id : e.idDocAnt) {
      Gerador.wGrupo("idDocAnt", "#351");
      // Paper documents are written before electronic ones inside each idDocAnt.
      for (const TIdDocAntPapCollectionItem& p : id.idDocAntPap) {
        Gerador.wGrupo("idDocAntPap", "#352");
        Gerador.wCampo(T::tcStr, "#353", "tpDoc", 2, 2, 1, TipoDocumentoAnteriorParaTexto(p.tpDoc),
                       "Tipo do Documento de Transporte Anterior");
        Gerador.wCampo(T::tcStr, "#354", "serie", 1, 3, 1, p.serie, "Série");
        Gerador.wCampo(T::tcStr, "#355", "subser", 1, 2, 0, p.subser, "Subsérie");
        Gerador.wCampo(T::tcStr, "#356", "nDoc", 1, 30, 1, p.nDoc, "Número");
        Gerador.wCampo(T::tcDat, "#357", "dEmi", 10, 10, 1, p.dEmi, "Data de emissão");
        Gerador.wGrupo("/idDocAntPap");
      }
      ConferirOcorrencias(id.idDocAntPap.Count(), 990, "990", "#352", "idDocAntPap",
                          "Documentos de transporte anterior de Papel");
      // The layouts from 3.00 on renamed the tag, and the document has a separate field for each
      // name. Tag and value must be switched together: chCTe takes el.chCTe and chave takes
      // el.chave.
      const char* tagChave = De300() ? "chCTe" : "chave";
      for (const TIdDocAntEleCollectionItem& el : id.idDocAntEle) {
        Gerador.wGrupo("idDocAntEle", "#358");
        const std::string& chave = De300() ? el.chCTe : el.chave;
        Gerador.wCampo(T::tcStr, "#359", tagChave, 44, 44, 1, SomenteNumeros(chave), kDscRefCTe);
        ConferirChave("#359", tagChave, chave, kDscRefCTe);
        Gerador.wGrupo("/idDocAntEle");
      }
      ConferirOcorrencias(id.idDocAntEle.Count(), 990, "990", "#358", "idDocAntEle",
                          "Documentos de transporte anterior eletrônicos");
      // each idDocAnt holds either paper or electronic documents, at least one
      const bool papel = id.idDocAntPap.Count() > 0, eletronico = id.idDocAntEle.Count() > 0;
      // The two flags are equal when both kinds are present or neither is. Both give the
      // invalid-content alert, none gives the no-value alert, and exactly one kind gives no alert.
      if (papel == eletronico)
        Gerador.wAlerta("#351", "idDocAnt", "Documentos de transporte anterior",
                        papel ? kInvalido : kNenhumValor);
      Gerador.wGrupo("/idDocAnt");
    }
    // The limit of 2 applies to each issuer separately, so the check stands inside the loop over
    // the issuers.
    ConferirOcorrencias(e.idDocAnt.Count(), 2, "02", "#351", "idDocAnt",
                        "Documentos de transporte anterior");
    Gerador.wGrupo("/emiDocAnt");
  }
  ConferirOcorrencias(emissores.Count(), 990, "990", "#345", "emiDocAnt",
                      "Emissor do documento anterior");
  Gerador.wGrupo("/docAnt");
}

void TCTeW::GerarSeg() {
  const TSegCollection& lista = CTe.infCTeNorm.seg;
  const bool os = Modelo() == 67;
  for (const TSegCollectionItem& s : lista) {
    Gerador.wGrupo("seg", "#360");
    // Kept in a variable because the XML and the test of the CT-e OS below need the same code.
    const std::string resp = RspSegParaTexto(s.respSeg);
    Gerador.wCampo(T::tcStr, "#361", "respSeg", 1, 1, 1, resp, "Responsável pelo seguro");
    // the CT-e OS is insured by its issuer or by its taker
    if (os && Em400() && resp != "4" && resp != "5")
      Gerador.wAlerta("#361", "respSeg", "Responsável pelo seguro", kInvalido);
    Gerador.wCampo(T::tcStr, "#362", "xSeg", 1, 30, 0, s.xSeg, "Nome da Seguradora");
    Gerador.wCampo(T::tcStr, "#363", "nApol", 1, 20, 0, s.nApol, "Número da Apólice");
    // The endorsement number and the cargo value belong to cargo insurance, so the CT-e OS leaves
    // them out even when they are filled.
    if (!os) {
      Gerador.wCampo(T::tcStr, "#364", "nAver", 1, 20, 0, s.nAver, "Número da Averbação");
      Gerador.wCampo(T::tcDe2, "#365", "vCarga", 1, 15, 0, s.vCarga,
                     "Valor da Carga para efeito de averbação");
    }
    Gerador.wGrupo("/seg");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#360", "seg", "Informações de seguro da carga");
}

void TCTeW::GerarPeri() {
  const TPeriCollection& lista = CTe.infCTeNorm.peri;
  for (const TPeriCollectionItem& p : lista) {
    // The group has two shapes. Before 3.00 it describes the product with its name, class and
    // packing. From 3.00 on it holds the packages and nests the total with its unit in infTotAP.
    // GerarInfCTeNorm calls this before 3.00 only and so gets the first shape.
    if (!De300()) {
      Gerador.wGrupo("peri", "#369");
      Gerador.wCampo(T::tcStr, "#370", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
      Gerador.wCampo(T::tcStr, "#371", "xNomeAE", 1, 150, 1, p.xNomeAE,
                     "Nome apropriado para embarque do produto");
      Gerador.wCampo(T::tcStr, "#372", "xClaRisco", 1, 40, 1, p.xClaRisco,
                     "Classe e Risco secundário");
      Gerador.wCampo(T::tcStr, "#373", "grEmb", 1, 6, 0, p.grEmb, "Grupo de Embalagem");
      Gerador.wCampo(T::tcStr, "#374", "qTotProd", 1, 20, 1, p.qTotProd,
                     "Quantidade total por produto");
      Gerador.wCampo(T::tcStr, "#375", "qVolTipo", 1, 60, 0, p.qVolTipo,
                     "Quantidade e tipo de volumes");
      Gerador.wCampo(T::tcStr, "#376", "pontoFulgor", 1, 6, 0, p.pontoFulgor, "Ponto de Fulgor");
    } else {
      Gerador.wGrupo("peri", "#12");
      Gerador.wCampo(T::tcStr, "#13", "nONU", 1, 4, 1, p.nONU, "Número ONU/UN");
      Gerador.wCampo(T::tcStr, "#14", "qTotEmb", 1, 20, 1, p.qTotEmb,
                     "Quantidade total de volumes contendo artigos perigosos");
      Gerador.wGrupo("infTotAP", "#15");
      Gerador.wCampo(T::tcStr, "#16", "qTotProd", 1, 20, 1, p.qTotProd,
                     "Quantidade total de artigos perigosos");
      Gerador.wCampo(T::tcStr, "#17", "uniAP", 1, 1, 1, UniMedParaTexto(p.uniAP),
                     "Unidade de medida");
      Gerador.wGrupo("/infTotAP");
    }
    Gerador.wGrupo("/peri");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#369", "peri", "Produtos Perigosos");
}

void TCTeW::GerarVeicNovos() {
  const TVeicNovosCollection& lista = CTe.infCTeNorm.veicNovos;
  for (const TVeicNovosCollectionItem& v : lista) {
    Gerador.wGrupo("veicNovos", "#377");
    // The chassis has a fixed length: minimum and maximum are both 17.
    Gerador.wCampo(T::tcStr, "#378", "chassi", 17, 17, 1, v.chassi, "Chassi do veículo");
    Gerador.wCampo(T::tcStr, "#379", "cCor", 1, 4, 1, v.cCor, "Cor do veículo");
    Gerador.wCampo(T::tcStr, "#380", "xCor", 1, 40, 1, v.xCor, "Descrição da cor");
    Gerador.wCampo(T::tcStr, "#381", "cMod", 1, 6, 1, v.cMod, "Código Marca Modelo");
    Gerador.wCampo(T::tcDe2, "#382", "vUnit", 1, 15, 1, v.vUnit, "Valor Unitário do Veículo");
    Gerador.wCampo(T::tcDe2, "#383", "vFrete", 1, 15, 1, v.vFrete, "Frete Unitário");
    Gerador.wGrupo("/veicNovos");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#377", "veicNovos", "Veículos Novos");
}

void TCTeW::GerarCobr() {
  const TCobr& c = CTe.infCTeNorm.cobr;
  const TFat& f = c.fat;
  // An invoice exists if it has a number or any amount above zero. A discount of 10.00 with no
  // number is enough, while zero amounts and a blank number are not.
  const bool fatura =
      Preenchido(f.nFat) || f.vOrig > TDecimal() || f.vDesc > TDecimal() || f.vLiq > TDecimal();
  // Neither invoice nor instalments means no cobr at all. With instalments alone the group is
  // written without fat.
  if (!fatura && c.dup.Count() == 0) return;
  Gerador.wGrupo("cobr", "#384");
  if (fatura) GerarFat();
  GerarDup();
  Gerador.wGrupo("/cobr");
}

void TCTeW::GerarFat() {
  const TFat& f = CTe.infCTeNorm.cobr.fat;
  Gerador.wGrupo("fat", "#385");
  Gerador.wCampo(T::tcStr, "#386", "nFat", 1, 60, 0, f.nFat, "Número da Fatura");
  Gerador.wCampo(T::tcDe2, "#387", "vOrig", 1, 15, 0, f.vOrig, "Valor Original da Fatura");
  Gerador.wCampo(T::tcDe2, "#388", "vDesc", 1, 15, 0, f.vDesc, "Valor do Desconto da Fatura");
  Gerador.wCampo(T::tcDe2, "#389", "vLiq", 1, 15, 0, f.vLiq, "Valor Líquido da Fatura");
  Gerador.wGrupo("/fat");
}

void TCTeW::GerarDup() {
  // One dup group is written per instalment, in the order of the list. An empty list adds nothing
  // to an invoice that stands alone.
  for (const TDupCollectionItem& d : CTe.infCTeNorm.cobr.dup) {
    Gerador.wGrupo("dup", "#390");
    Gerador.wCampo(T::tcStr, "#391", "nDup", 1, 60, 0, d.nDup, "Número da Duplicata");
    Gerador.wCampo(T::tcDat, "#392", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento");
    Gerador.wCampo(T::tcDe2, "#393", "vDup", 1, 15, 0, d.vDup, "Valor da duplicata");
    Gerador.wGrupo("/dup");
  }
}

void TCTeW::GerarInfCteSub() {
  // The guard is inside, so both branches of GerarInfCTeNorm can call this for a normal CT-e too
  // and get nothing written.
  if (CTe.ide.tpCTe != TpcteTipoCTe::tcSubstituto) return;
  const TInfCteSub& s = CTe.infCTeNorm.infCteSub;
  Gerador.wGrupo("infCteSub", "#394");
  Gerador.wCampo(T::tcEsp, "#395", "chCte", 44, 44, 1, SomenteNumeros(s.chCte),
                 "Chave de acesso do CT-e a ser substituído (original)");
  ConferirChave("#395", "chCte", s.chCte, "Chave de acesso do CT-e a ser substituído (original)");
  // In 4.00 the replaced key is not followed by any document of the taker. The whole choice
  // between tomaICMS and the annulment reference belongs to the earlier layouts.
  if (!Em400()) {
    const bool v200 = !De300();
    // The annulment key lives in different places: inside tomaNaoICMS for 2.00 and directly in
    // infCteSub for 3.00. Picking it once lets both layouts share the test that follows.
    const std::string& anulacao = v200 ? s.tomaNaoICMS.refCteAnu : s.refCteAnu;
    // No annulment key means that the taker pays ICMS and answers with a document of its own. If
    // both are filled, the annulment key wins and tomaICMS is not written.
    if (Trim(anulacao).empty()) {
      const TTomaICMS& t = s.tomaICMS;
      Gerador.wGrupo("tomaICMS", "#396");
      // One reference is written, in this order of preference: NF-e key, paper note, CT-e key. An
      // NF-e key therefore hides a paper note filled in the same item.
      if (Preenchido(t.refNFe)) {
        Gerador.wCampo(T::tcEsp, "#397", "refNFe", 44, 44, 1, SomenteNumeros(t.refNFe),
                       kDscChaveNFe);
        ConferirChave("#397", "refNFe", t.refNFe, kDscChaveNFe);
      } else if (Preenchido(t.refNF.CNPJCPF)) {
        const TRefNF& r = t.refNF;
        Gerador.wGrupo("refNF", "#398");
        Gerador.wCampoCNPJCPF("#399", "#400", r.CNPJCPF, true, true);
        Gerador.wCampo(T::tcStr, "#401", "mod", 2, 2, 1, r.modelo, "Modelo do Documento Fiscal");
        Gerador.wCampo(T::tcInt, "#402", "serie", 1, 3, 1, r.serie, "Serie do documento fiscal");
        Gerador.wCampo(T::tcInt, "#403", "subserie", 1, 3, 0, r.subserie,
                       "Subserie do documento fiscal");
        Gerador.wCampo(T::tcInt, "#404", "nro", 1, 6, 1, r.nro, "Número do documento fiscal");
        Gerador.wCampo(T::tcDe2, "#405", "valor", 1, 15, 1, r.valor, "Valor do documento fiscal");
        Gerador.wCampo(T::tcDat, "#406", "dEmi", 10, 10, 1, r.dEmi,
                       "Data de emissão do documento fiscal");
        Gerador.wGrupo("/refNF");
      } else {
        // The last choice has no test of its own. With nothing filled in, refCte is the field
        // handed to the writer as the expected one.
        Gerador.wCampo(T::tcEsp, "#407", "refCte", 44, 44, 1, SomenteNumeros(t.refCte),
                       "Chave de acesso do CT-e emitido pelo tomador");
        ConferirChave("#407", "refCte", t.refCte, "Chave de acesso do CT-e emitido pelo tomador");
      }
      Gerador.wGrupo("/tomaICMS");
    } else if (!v200) {
      // In 3.00 the key is written directly under infCteSub, with no group around it. In 2.00 the
      // branch below wraps it in tomaNaoICMS.
      Gerador.wCampo(T::tcEsp, "#372", "refCteAnu", 44, 44, 1, SomenteNumeros(s.refCteAnu),
                     "Chave de acesso do CT-e de Anulação");
      ConferirChave("#372", "refCteAnu", s.refCteAnu, "Chave de acesso do CT-e de Anulação");
    } else {
      Gerador.wGrupo("tomaNaoICMS", "#408");
      Gerador.wCampo(T::tcEsp, "#409", "refCteAnu", 44, 44, 1,
                     SomenteNumeros(s.tomaNaoICMS.refCteAnu),
                     "Chave de acesso do CT-e de Anulação");
      ConferirChave("#409", "refCteAnu", s.tomaNaoICMS.refCteAnu,
                    "Chave de acesso do CT-e de Anulação");
      Gerador.wGrupo("/tomaNaoICMS");
    }
  }
  // The indicator is written for yes only. A document that does not change the taker omits the tag
  // and does not write a no.
  if (De300() && s.indAlteraToma == TIndicador::tiSim)
    Gerador.wCampo(T::tcStr, "#385", "indAlteraToma", 1, 1, 0, IndicadorParaCodigo(s.indAlteraToma),
                   "Indicador de CT-e Alteração de Tomador");
  Gerador.wGrupo("/infCteSub");
}

void TCTeW::GerarInfGlobalizado() {
  Gerador.wGrupo("infGlobalizado", "#386");
  // The note needs 15 to 256 characters. The caller tests just for a non-blank text, so a shorter
  // one still opens the group and reaches this length rule.
  Gerador.wCampo(T::tcStr, "#387", "xObs", 15, 256, 1, CTe.infCTeNorm.infGlobalizado.xObs,
                 "Preencher com informações adicionais, legislação do regime especial, etc");
  Gerador.wGrupo("/infGlobalizado");
}

void TCTeW::GerarInfServVinc() {
  const TinfCTeMultimodalCollection& lista = CTe.infCTeNorm.infServVinc.infCTeMultimodal;
  // An empty list leaves before the group is opened. This takes the place of a test in
  // GerarInfCTeNorm.
  if (lista.Count() == 0) return;
  Gerador.wGrupo("infServVinc", "#388");
  for (const TinfCTeMultimodalCollectionItem& m : lista) {
    Gerador.wGrupo("infCTeMultimodal", "#389");
    // The key goes out exactly as stored, without SomenteNumeros, so it has to arrive as 44 bare
    // digits.
    Gerador.wCampo(T::tcStr, "#390", "chCTeMultimodal", 44, 44, 1, m.chCTeMultimodal,
                   "Chave de acesso do CT-e Multimodal");
    Gerador.wGrupo("/infCTeMultimodal");
  }
  ConferirOcorrencias(lista.Count(), 999, "999", "#389", "infCTeMultimodal",
                      "Informações do CT-e Multimodal");
  Gerador.wGrupo("/infServVinc");
}

void TCTeW::GerarInfGTVe() {
  // Reached for model 67 only and closing its content. An empty list writes nothing, since there
  // is no outer group around the items.
  const TinfGTVeCollection& lista = CTe.infCTeNorm.infGTVe;
  for (const TinfGTVeCollectionItem& g : lista) {
    Gerador.wGrupo("infGTVe", "#");
    Gerador.wCampo(T::tcStr, "#", "chCTe", 44, 44, 1, g.chCTe, "Chave de acesso da GTV-e");
    // The components belong to one GTV-e, so the test for an empty list stands inside the outer
    // loop and can raise one alert per GTV-e.
    for (const TinfGTVeCompCollectionItem& c : g.Comp) {
      Gerador.wGrupo("Comp", "#");
      Gerador.wCampo(T::tcStr, "#", "tpComp", 1, 1, 1, TpCompParaTexto(c.tpComp),
                     "Tipo do Componente");
      Gerador.wCampo(T::tcDe2, "#", "vComp", 1, 15, 1, c.vComp, "Valor do componente");
      Gerador.wCampo(T::tcStr, "#", "xComp", 1, 15, 0, c.xComp, "Nome do componente");
      Gerador.wGrupo("/Comp");
    }
    // each GTV-e carries at least one component
    if (g.Comp.Count() == 0)
      Gerador.wAlerta("#", "Comp", "Componentes do Valor da GTVe", kNenhumValor);
    Gerador.wGrupo("/infGTVe");
  }
  ConferirOcorrencias(lista.Count(), 999, "999", "#", "infGTVe", "Informações do GTVe");
}

// ---------------------------------------------------------------------------------------------
// Complement and annulment
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarInfCteComp() {
  // Counterpart of the test in GerarInfCTeNorm: a complementary CT-e gets this group in place of
  // infCTeNorm.
  if (CTe.ide.tpCTe != TpcteTipoCTe::tcComplemento) return;
  if (Em400()) {
    // In 4.00 the complemented documents come from the list infCteComp10, with one group per key.
    // Earlier layouts read the single infCteComp. Filling the wrong one for the layout has no
    // effect on the key written.
    const TInfCteCompCollection& lista = CTe.infCteComp10;
    for (const TInfCteCompCollectionItem& c : lista) {
      Gerador.wGrupo("infCteComp", "#382");
      Gerador.wCampo(T::tcEsp, "#383", "chCTe", 44, 44, 1, SomenteNumeros(c.chCTe), kDscChaveCTe);
      ConferirChave("#383", "chCTe", c.chCTe, kDscChaveCTe);
      Gerador.wGrupo("/infCteComp");
    }
    // a complementary CT-e names at least the document it complements
    if (lista.Count() == 0) Gerador.wAlerta("#382", "infCteComp", "", kNenhumValor);
    // Eleven keys are all written and then reported against the maximum of 10.
    ConferirOcorrencias(lista.Count(), 10, "10", "#382", "infCteComp", "");
    // Without this return the 4.00 document would also get the single group of the older layouts.
    return;
  }
  // Only the tag name changes between 2.00 and 3.00. The key comes from the same field in both.
  const char* tag = De300() ? "chCTe" : "chave";
  Gerador.wGrupo("infCteComp", "#410");
  Gerador.wCampo(T::tcEsp, "#411", tag, 44, 44, 1, SomenteNumeros(CTe.infCteComp.chave),
                 kDscChaveCTe);
  ConferirChave("#411", tag, CTe.infCteComp.chave, kDscChaveCTe);
  Gerador.wGrupo("/infCteComp");
}

void TCTeW::GerarInfCteAnu() {
  // An annulment CT-e gets this group in place of infCTeNorm.
  if (CTe.ide.tpCTe != TpcteTipoCTe::tcAnulacao) return;
  const TInfCteAnu& a = CTe.infCteAnu;
  Gerador.wGrupo("infCteAnu", "#412");
  // The tag is chCte although the field is chCTe. XML names are case-sensitive, so the two
  // spellings must not be unified.
  Gerador.wCampo(T::tcEsp, "#413", "chCte", 44, 44, 1, SomenteNumeros(a.chCTe),
                 "Chave de acesso do CT-e original a ser anulado e substituído");
  ConferirChave("#413", "chCte", a.chCTe,
                "Chave de acesso do CT-e original a ser anulado e substituído");
  Gerador.wCampo(T::tcDat, "#414", "dEmi", 10, 10, 1, a.dEmi,
                 "Data de emissão da declaração do tomador não contribuinte do ICMS");
  Gerador.wGrupo("/infCteAnu");
}

// ---------------------------------------------------------------------------------------------
// Closing groups
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarAutXML() {
  // Not const: the loop below removes entries from the document itself, and whoever reads
  // CTe.autXML after the writer sees the shorter list.
  TautXMLCollection& lista = CTe.autXML;
  // The parties are trimmed once, before the loop. An absent party gives an empty text here, so a
  // blank autXML entry matches it and is dropped as well.
  const std::string partes[] = {Trim(CTe.rem.CNPJCPF), Trim(CTe.dest.CNPJCPF),
                                Trim(CTe.exped.CNPJCPF), Trim(CTe.receb.CNPJCPF),
                                Trim(CTe.toma.CNPJCPF)};
  int i = 0;
  // An index is used, and Count() is read again on each pass, because the list shrinks while it is
  // being walked.
  while (i < lista.Count()) {
    // The comparison is between trimmed texts. Punctuation is not removed, so an entry matches a
    // party when both are written in the same form.
    const std::string documento = Trim(lista[i].CNPJCPF);
    bool parte = false;
    for (const std::string& p : partes) parte = parte || documento == p;
    // a party receives the XML anyway: the entry is dropped from the document
    if (parte) {
      // After a deletion the next entry moves into position i, so i must not advance. In a list A,
      // party, B the party goes at i = 1, and the next pass finds B at 1. Advancing would skip B.
      lista.Delete(i);
      continue;
    }
    Gerador.wGrupo("autXML", "#415");
    Gerador.wCampoCNPJCPF("#416", "#417", lista[i].CNPJCPF, true, true);
    Gerador.wGrupo("/autXML");
    ++i;
  }
  // Counted after the parties were removed: twelve entries of which three are parties leave nine,
  // within the limit of 10.
  ConferirOcorrencias(lista.Count(), 10, "10", "#415", "autXML",
                      "Autorizados para download do XML do DF-e");
}

void TCTeW::GerarInfRespTec() {
  const TinfRespTec& r = CTe.infRespTec;
  // The CNPJ decides about the whole group. A contact or e-mail without it is not written.
  if (r.CNPJ.empty()) return;
  Gerador.wGrupo("infRespTec", "#081");
  Gerador.wCampoCNPJ("#82", r.CNPJ, 1058, true);
  Gerador.wCampo(T::tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa de contato");
  Gerador.wCampo(T::tcStr, "#084", "email", 6, 60, 1, r.email, kDscEmail);
  // the layouts take the digits of the telephone only
  Gerador.wCampo(T::tcStr, "#085", "fone", 7, 12, 1, SomenteNumeros(r.fone), kDscFone);
  // The identifier and the code are needed together. If either is missing, both tags are left out
  // and the contact data still goes into the document.
  if (IdCSRT != 0 && !CSRT.empty()) {
    Gerador.wCampo(T::tcInt, "#086", "idCSRT", 3, 3, 1, IdCSRT,
                   "Identificador do código de segurança do responsável técnico");
    // The hash covers the access key of this document, so FChaveCTe must already hold the final
    // key when this method runs. A key changed later would no longer match the hash.
    Gerador.wCampo(T::tcStr, "#087", "hashCSRT", 28, 28, 1, GerarHashCSRT(CSRT, FChaveCTe),
                   "Hash do token do código de segurança do responsável técnico");
  }
  Gerador.wGrupo("/infRespTec");
}

// ---------------------------------------------------------------------------------------------
// GTV-e
// ---------------------------------------------------------------------------------------------

namespace {

// origem and destino: the same fields, IDs from the group's own.
struct TLocalGTVe {
  // The name without the slash. GerarLocalGTVe adds it for the closing tag.
  const char* Tag;
  // The number of the group itself. Its nine fields take the numbers that follow, so each place
  // uses ten in a row.
  int ID;
};

// City code, city name and state come as separate arguments because the callers have passed them
// through AjustarEndereco. They must be used in place of those in e, which are the raw values.
void GerarLocalGTVe(TGerador& Gerador, const TLocalGTVe& l, const TEnderEmit& e, int cMun,
                    const std::string& xMun, const std::string& UF) {
  // Builds the ID from an offset, padded to three digits. For origem, 117 gives #117 for the group
  // and #126 for the telephone. Then destino runs from #127 to #136, and detGTV follows at #137.
  auto id = [&l](int n) { return "#" + IntParaTextoComZeros(l.ID + n, 3); };
  Gerador.wGrupo(l.Tag, id(0));
  Gerador.wCampo(T::tcStr, id(1), "xLgr", 2, 60, 1, e.xLgr, kDscXLgr);
  Gerador.wCampo(T::tcStr, id(2), "nro", 1, 60, 1, e.nro, kDscNro);
  Gerador.wCampo(T::tcStr, id(3), "xCpl", 1, 60, 0, e.xCpl, kDscXCpl);
  Gerador.wCampo(T::tcStr, id(4), "xBairro", 2, 60, 1, e.xBairro, kDscXBairro);
  Gerador.wCampo(T::tcInt, id(5), "cMun", 7, 7, 1, cMun, kDscCMun);
  // The code is written before it is checked, so an invalid one appears in the XML as well as in
  // the alerts.
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta(id(5), "cMun", kDscCMun, kInvalido);
  Gerador.wCampo(T::tcStr, id(6), "xMun", 2, 60, 1, xMun, kDscXMun);
  Gerador.wCampo(T::tcInt, id(7), "CEP", 8, 8, 0, e.CEP, kDscCEP);
  Gerador.wCampo(T::tcStr, id(8), "UF", 2, 2, 1, UF, kDscUF);
  // a place of the GTV-e lies in Brazil
  if (!UFValida(UF) || UF == "EX") Gerador.wAlerta(id(8), "UF", kDscUF, kInvalido);
  Gerador.wCampo(T::tcStr, id(9), "fone", 7, 12, 0, SomenteNumeros(e.fone), kDscFone);
  Gerador.wGrupo(std::string("/") + l.Tag);
}

}  // namespace

void TCTeW::GerarOrigem() {
  const TEnderEmit& e = CTe.origem;
  // The street stands for the whole address. Without it the group is left out, whatever other
  // fields are filled.
  if (e.xLgr.empty()) return;
  int cMun = 0;
  std::string xMun, UF;
  // The three locals are results: the call fills them from the raw address, and they are what goes
  // into the XML.
  AjustarEndereco(e.cMun, e.xMun, e.UF, 1058, cMun, xMun, UF);
  GerarLocalGTVe(Gerador, {"origem", 117}, e, cMun, xMun, UF);
}

void TCTeW::GerarDestino() {
  const TEnderEmit& e = CTe.destino;
  if (e.xLgr.empty()) return;
  int cMun = 0;
  std::string xMun, UF;
  AjustarEndereco(e.cMun, e.xMun, e.UF, 1058, cMun, xMun, UF);
  // Its first ID is ten above that of origem, because the two groups have the same fields.
  GerarLocalGTVe(Gerador, {"destino", 127}, e, cMun, xMun, UF);
}

void TCTeW::GerarDetGTV() {
  const TdetGTV& d = CTe.detGTV;
  // Opened without any condition. An empty detGTV still writes the group with qCarga, and raises
  // alerts for the two lists.
  Gerador.wGrupo("detGTV", "#137");
  for (const TinfEspecieCollectionItem& e : d.infEspecie) {
    Gerador.wGrupo("infEspecie", "#138");
    Gerador.wCampo(T::tcStr, "#139", "tpEspecie", 1, 1, 1, EspecieParaTexto(e.tpEspecie),
                   "Tipo da Espécie");
    Gerador.wCampo(T::tcDe2, "#140", "vEspecie", 1, 15, 1, e.vEspecie,
                   "Valor Transportada em Espécie indicada");
    Gerador.wCampo(T::tcStr, "#141", "tpNumerario", 1, 1, 1, TpNumerarioParaTexto(e.tpNumerario),
                   "Numerário transportado");
    Gerador.wCampo(T::tcStr, "#142", "xMoedaEstr", 2, 60, 0, e.xMoedaEstr, "Nome da Moeda");
    Gerador.wGrupo("/infEspecie");
  }
  // At least one kind of valuables is required. The maximum is checked apart from this, by the
  // next call.
  if (d.infEspecie.Count() == 0) Gerador.wAlerta("#138", "infEspecie", "", kNenhumValor);
  ConferirOcorrencias(d.infEspecie.Count(), 999, "999", "#138", "infEspecie", "");
  // The number of volumes stands between the two lists in the layout, so the loops cannot be
  // joined or swapped.
  Gerador.wCampo(T::tcDe4, "#143", "qCarga", 1, 15, 1, d.qCarga, "Quantidade de volumes/malotes");
  for (const TinfVeiculoCollectionItem& v : d.infVeiculo) {
    Gerador.wGrupo("infVeiculo", "#144");
    Gerador.wCampo(T::tcStr, "#145", "placa", 1, 7, 1, v.placa, "Placa do veículo");
    Gerador.wCampo(T::tcStr, "#146", "UF", 2, 2, 0, v.UF, kDscUF);
    Gerador.wCampo(T::tcStr, "#147", "RNTRC", 8, 8, 0, v.RNTRC, kDscRNTRC);
    Gerador.wGrupo("/infVeiculo");
  }
  // At least one vehicle is needed too, and its absence is reported under the ID of its own group.
  if (d.infVeiculo.Count() == 0) Gerador.wAlerta("#144", "infVeiculo", "", kNenhumValor);
  ConferirOcorrencias(d.infVeiculo.Count(), 999, "999", "#144", "infVeiculo", "");
  Gerador.wGrupo("/detGTV");
}

}  // namespace cte
