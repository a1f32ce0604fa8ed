// The writer's items: one det per item with its product group and the specific product groups
// (NVE, import declarations, export, batches, vehicle, medicines, arms, fuel), the order of the
// item's taxes and the item's additional information. Count limits raise alerts after their loop
// and never cut a list.
#include <string>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/ZUZaUtil.h"
#include "platform/ZUZaValidador.h"

namespace {

using T = TpcnTipoCampo;

const char kInvalido[] = "Conteúdo inválido";
const char kNegativo[] = "Valor negativo";
const char kMaximo[] = "Número de ocorrências maior que o máximo permitido - Máximo ";
// Serves the det count and most of the list count alerts below as their description, whichever
// list has overflowed; the tag passed beside it tells which one.
const char kDscNumeroItem[] = "Numero do item";
const char kSemGTIN[] = "SEM GTIN";
const char kProdutoHomologacao[] =
    "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// These descriptions are named because more than one call uses them: the field and its alert, or
// the same datum written under different tags or groups. Changing one changes every message that
// shares it.
const char kDscCEAN[] = "Código de Barra do Item";
const char kDscCEANTrib[] = "Código de Barra do Item Tributação";
const char kDscNCM[] = "Código NCM";
const char kDscCEST[] = "Código Identificador da Substitução Tributária";
const char kDscNVE[] = "Nomenclatura de Valor Aduaneiro e Estatística";
const char kDscNDraw[] = "Número do Drawback";
const char kDscUF[] = "Sigla da UF";
const char kDscNLote[] = "Número do Lote do medicamento";
const char kDscQLote[] = "Quantidade de produto no Lote do medicamento";
const char kDscDFab[] = "Data de fabricação";
const char kDscDVal[] = "Data de validade";
const char kDscCilin[] = "Cilindradas";
const char kDscCMT[] = "Capacidade Máxima de Tração";
const char kDscUFCons[] = "Sigla da UF de consumo";
const char kDscANVISA[] = "Código de Produto da ANVISA";

// Builds the text for the count alerts: Maximo(8) gives the kMaximo sentence followed by 8, so the
// limit in the message comes from the argument the caller passes.
std::string Maximo(int Limite) { return kMaximo + std::to_string(Limite); }

}  // namespace

// Rejects one case: a text of exactly six characters that is not ISENTO. So "123456" fails, while
// "ISENTO" and a 13-character code pass. Other lengths also return true here; the size range 6 to
// 13 is given to wCampo by GerarDetProdMed.
bool TNFeW::CodigoANVISAValido(const std::string& Codigo) {
  return TamanhoUTF8(Codigo) != 6 || Codigo == "ISENTO";
}

// Writes the items in list order. The product group comes first, then the taxes, then the
// returned-goods tax and the item's notes, and this call order is the element order inside det.
void TNFeW::GerarDet() {
  const TDetCollection& Det = NFe.Det;
  for (int i = 0; i < Det.Count(); ++i) {
    const TDetCollectionItem& det = Det[i];
    // The number in the attribute is the one stored in the product, not the loop position, so
    // items must already be numbered when they reach this point.
    Gerador.wGrupo("det nItem=\"" + std::to_string(det.Prod.nItem) + "\"", "H01");
    GerarDetProd(i);
    GerarDetImposto(i);
    // The returned-goods group depends on its percentage: with pDevol at zero or below it is left
    // out, whatever its other values hold.
    if (det.pDevol.Sign() > 0) GerarImpostoDevol(i);
    // The calls above open groups with IDs of their own, so the level is set back to the one det
    // was opened with before the item's remaining fields are written.
    Gerador.IDNivel = "H01";
    Gerador.wCampo(T::tcStr, "V01", "infAdProd", 1, 500, 0, det.infAdProd,
                   "Informações adicionais do Produto");
    GerarObsItem(i);
    Gerador.wGrupo("/det");
  }
  // 990 items pass without notice; 991 are all written and give a single alert.
  if (Det.Count() > 990) Gerador.wAlerta("H02", "nItem", kDscNumeroItem, Maximo(990));
}

// Splits the item between service and goods. A service gets ISSQN and goods get ICMS and II; the
// PIS and COFINS groups are attempted for both. The order of the calls is the order of the groups
// in imposto.
void TNFeW::GerarDetImposto(int i) {
  const TImposto& Imposto = NFe.Det[i].Imposto;
  Gerador.wGrupo("imposto", "M01");
  Gerador.wCampo(T::tcDe2, "M02", "vTotTrib", 1, 15, 0, Imposto.vTotTrib,
                 "Valor Aproximado Total de Tributos");
  // Two things mark a service: a filled ISSQN situation or, in versions above 3.00, a filled
  // service list code. The comparison is strict: at exactly 3.00 a cListServ alone leaves the item
  // as goods, while at 3.10 it makes it a service.
  const bool servico =
      Imposto.ISSQN.cSitTrib != TpcnISSQNcSitTrib::ISSQNcSitTribVazio ||
      (CompararVersao(NFe.infNFe.GetVersao(), 3.00) > 0 && !Imposto.ISSQN.cListServ.empty());
  if (servico) {
    // IPI can stand beside ISSQN from 3.00 on. Below that, a service item goes out without IPI
    // even if the model holds values for it.
    if (VersaoMaiorIgual(3.00)) GerarIPI(i);
    GerarISSQN(i);
  } else {
    GerarICMS(i);
    // For goods the IPI call sits between ICMS and II; in the service branch it comes before
    // ISSQN. Moving it out of the two branches would change the order of the groups.
    GerarIPI(i);
    GerarII(i);
  }
  GerarPIS(i);
  GerarPISST(i);
  GerarCOFINS(i);
  GerarCOFINSST(i);
  // The interstate share percentage decides this group. Amounts in ICMSUFDest with pICMSInterPart
  // at zero are not written.
  if (Imposto.ICMSUFDest.pICMSInterPart.Sign() > 0) GerarICMSUFDest(i);
  Gerador.wGrupo("/imposto");
}

// Writes prod in layout order and calls the specific groups at their places between the plain
// fields. The reference to the product is not const because the barcodes may be filled in here, so
// generating the XML can alter the model.
void TNFeW::GerarDetProd(int i) {
  TProd& Prod = NFe.Det[i].Prod;
  // Version 2.00 makes NCM required, widens the unit prices and adds indTot; 4.00 adds the barcode
  // default, the CEST companions, cBenef and the rastro groups.
  const bool v200 = VersaoMaiorIgual(2.00);
  const bool v400 = VersaoMaiorIgual(4.00);

  // Both barcodes are filled in before anything is written, so the model holds what the XML says.
  if (v400 && Trim(Prod.cEAN).empty()) Prod.cEAN = kSemGTIN;
  if (v400 && Trim(Prod.cEANTrib).empty()) Prod.cEANTrib = kSemGTIN;

  // Judged on the text as written: a blank barcode is written empty and is no GTIN to check.
  auto conferirGTIN = [this](const char* ID, const char* TAG, const std::string& Codigo,
                             const char* Descricao) {
    // Trimming affects the check alone. The field itself has already been given the untrimmed text
    // from the model.
    const std::string GTIN = Trim(Codigo);
    if (GTIN.empty() || GTIN == kSemGTIN) return;
    // The alert call does not test the outcome: whatever ValidarGTIN returns is passed on as the
    // message.
    Gerador.wAlerta(ID, TAG, Descricao, ValidarGTIN(GTIN));
  };

  Gerador.wGrupo("prod", "I01");
  Gerador.wCampo(T::tcStr, "I02", "cProd", 1, 60, 1, Prod.cProd, "Código do produto ou serviço");
  Gerador.wCampo(T::tcStr, "I03", "cEAN", 0, 14, 1, Prod.cEAN, kDscCEAN);
  conferirGTIN("I03", "cEAN", Prod.cEAN, kDscCEAN);
  Gerador.wCampo(T::tcStr, "I03a", "cBarra", 3, 30, 0, Prod.cBarra,
                 "Código de Barras próprio ou de terceiros");
  // All three conditions must hold: first item, test environment and model 65. Item 2 of the same
  // document keeps its own description. The fixed text replaces xProd in the XML alone, and
  // Prod.xProd stays as it was.
  const bool homologacaoNFCe =
      Prod.nItem == 1 && NFe.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao && NFe.Ide.modelo == 65;
  Gerador.wCampo(T::tcStr, "I04", "xProd", 1, 120, 1,
                 homologacaoNFCe ? std::string(kProdutoHomologacao) : Prod.xProd,
                 "Descrição do Produto ou Serviço");
  Gerador.wCampo(T::tcStr, "I05", "NCM", 2, 8, v200 ? 1 : 0, Prod.NCM, kDscNCM);
  // Counts digits and ignores punctuation, so 2 or 8 digits pass and 4 digits raise the alert. A
  // blank NCM counts as 0 digits and raises it too, including below 2.00, where the field is
  // optional.
  const std::size_t digitosNCM = SomenteNumeros(Prod.NCM).size();
  if (digitosNCM != 2 && digitosNCM != 8) Gerador.wAlerta("I05", "NCM", kDscNCM, kInvalido);
  // NVE belongs directly after NCM and before CEST, which is why the call sits here and not with
  // the other specific groups further down.
  GerarDetProdNVE(i);

  // Reduced to digits once, so that the test for an empty code and the value written agree:
  // "28.038.00" becomes 2803800, the seven characters the field asks for.
  const std::string CEST = SomenteNumeros(Prod.CEST);
  // Below 4.00 CEST stands alone as an optional field. From 4.00 on it governs indEscala and
  // CNPJFab: without a CEST neither of them is written, even if filled in the model.
  if (!v400) {
    Gerador.wCampo(T::tcStr, "I05w", "CEST", 7, 7, 0, CEST, kDscCEST);
  } else if (!CEST.empty()) {
    Gerador.wCampo(T::tcStr, "I05c", "CEST", 7, 7, 1, CEST, kDscCEST);
    Gerador.wCampo(T::tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaParaTexto(Prod.indEscala),
                   "Indicador de Escala de Produção");
    Gerador.wCampo(T::tcStr, "I05e", "CNPJFab", 14, 14, 0, Prod.CNPJFab,
                   "CNPJ do Fabricante da Mercadoria");
  }
  if (v400)
    Gerador.wCampo(T::tcStr, "I05f", "cBenef", 8, 10, 0, Prod.cBenef,
                   "Código de Benefício Fiscal na UF aplicado ao item");
  Gerador.wCampo(T::tcStr, "I06", "EXTIPI", 2, 3, 0, Prod.EXTIPI, "EX_TIPI");
  // A CFOP held with its dot is accepted: "5.102" is written as 5102, which meets the fixed size
  // of 4.
  Gerador.wCampo(T::tcEsp, "I08", "CFOP", 4, 4, 1, SomenteNumeros(Prod.CFOP), "CFOP");
  Gerador.wCampo(T::tcStr, "I09", "uCom", 1, 6, 1, Prod.uCom, "Unidade Comercial");
  Gerador.wCampo(T::tcDe4, "I10", "qCom", 0, 15, 1, Prod.qCom, "Quantidade Comercial");
  // A negative quantity is still written; the alert is added to it. The same holds for vProd
  // below.
  if (Prod.qCom.Sign() < 0) Gerador.wAlerta("I10", "qCom", "Quantidade Comercial", kNegativo);
  // The unit price carries ten decimals from 2.00 on and four before. vUnTrib further down follows
  // the same rule, so the two must change together.
  Gerador.wCampo(v200 ? T::tcDe10 : T::tcDe4, "I10a", "vUnCom", 0, 21, 1, Prod.vUnCom,
                 "Valor Unitário de Comercialização");
  Gerador.wCampo(T::tcDe2, "I11", "vProd", 0, 15, 1, Prod.vProd,
                 "Valor Total Bruto dos Produtos ou Serviços");
  if (Prod.vProd.Sign() < 0)
    Gerador.wAlerta("I11", "vProd", "Valor Total Bruto dos Produtos ou Serviços", kNegativo);
  Gerador.wCampo(T::tcStr, "I12", "cEANTrib", 0, 14, 1, Prod.cEANTrib, kDscCEANTrib);
  conferirGTIN("I12", "cEANTrib", Prod.cEANTrib, kDscCEANTrib);
  Gerador.wCampo(T::tcStr, "I12a", "cBarraTrib", 3, 30, 0, Prod.cBarraTrib,
                 "Código de Barras próprio ou de terceiros (Tributação)");
  Gerador.wCampo(T::tcStr, "I13", "uTrib", 1, 6, 1, Prod.uTrib, "Unidade Tributável");
  Gerador.wCampo(T::tcDe4, "I14", "qTrib", 0, 15, 1, Prod.qTrib, "Quantidade Tributável");
  Gerador.wCampo(v200 ? T::tcDe10 : T::tcDe4, "I14a", "vUnTrib", 0, 21, 1, Prod.vUnTrib,
                 "Valor unitário de Tributação");
  Gerador.wCampo(T::tcDe2, "I15", "vFrete", 0, 15, 0, Prod.vFrete, "Valor Total do Frete");
  Gerador.wCampo(T::tcDe2, "I16", "vSeg", 0, 15, 0, Prod.vSeg, "Valor Total do Seguro");
  Gerador.wCampo(T::tcDe2, "I17", "vDesc", 0, 15, 0, Prod.vDesc, "Valor do desconto");
  Gerador.wCampo(T::tcDe2, "I17a", "vOutro", 0, 15, 0, Prod.vOutro, "Outras Despesas Acessórias");
  if (v200)
    Gerador.wCampo(T::tcStr, "I17b", "indTot", 1, 1, 1, IndicadorTotalParaCodigo(Prod.IndTot),
                   "Indicador de soma no total da NFe");
  // Import declarations and export data come after indTot and before the purchase order fields.
  // Each call writes nothing when its list is empty.
  GerarDetProdDI(i);
  GerarDetProdDetExport(i);
  Gerador.wCampo(T::tcStr, "I30", "xPed", 1, 15, 0, Prod.xPed, "Pedido");
  Gerador.wCampo(T::tcStr, "I31", "nItemPed", 1, 6, 0, SomenteNumeros(Prod.nItemPed),
                 "Item do Pedido de Compra da DI – adição");
  Gerador.wCampo(T::tcStr, "I70", "nFCI", 36, 36, 0, Prod.nFCI, "Número de Controle da FCI");
  // Batches have their own group from 4.00 on. Below that, GerarDetProdMed writes the batch data
  // inside med, so the two methods must keep the same version boundary.
  if (v400) GerarDetProdRastro(i);
  // Each of these four decides for itself whether it has something to write: the vehicle by its
  // chassis, the fuel by its ANP code, the medicines and arms by their lists. Nothing here stops
  // an item from having more than one of them.
  GerarDetProdVeicProd(i);
  GerarDetProdMed(i);
  GerarDetProdArma(i);
  GerarDetProdComb(i);
  Gerador.wCampo(T::tcStr, "L109", "nRECOPI", 20, 20, 0, Prod.nRECOPI, "Número do RECOPI");
  // The field is optional, so a blank number is not checked; the checker runs on filled ones.
  if (!Trim(Prod.nRECOPI).empty() && !ConferirNumeroRECOPI(Prod.nRECOPI))
    Gerador.wAlerta("L109", "nRECOPI", "Número do RECOPI", kInvalido);
  Gerador.wGrupo("/prod");
}

// NVE has no group around it: the tag is simply repeated once per entry, and each entry is checked
// separately, so two bad codes give two alerts.
void TNFeW::GerarDetProdNVE(int i) {
  const TNVECollection& lista = NFe.Det[i].Prod.NVE;
  for (const TNVECollectionItem& item : lista) {
    Gerador.wCampo(T::tcStr, "I05a", "NVE", 6, 6, 0, item.NVE, kDscNVE);
    if (!ConferirCodigoNVE(item.NVE)) Gerador.wAlerta("I05a", "NVE", kDscNVE, kInvalido);
  }
  if (lista.Count() > 8) Gerador.wAlerta("I05a", "NVE", kDscNumeroItem, Maximo(8));
}

void TNFeW::GerarDetProdDI(int i) {
  const TDICollection& lista = NFe.Det[i].Prod.DI;
  const bool v300 = VersaoMaiorIgual(3.00);
  // An index is used instead of a range loop because GerarDetProdDIadi finds its declaration again
  // through the pair i, j.
  for (int j = 0; j < lista.Count(); ++j) {
    const TDICollectionItem& DI = lista[j];
    Gerador.wGrupo("DI", "I18");
    Gerador.wCampo(T::tcStr, "I19", "nDI", 1, 15, 1, DI.nDi,
                   "Numero do Documento de Importação DI/DSI/DA");
    Gerador.wCampo(T::tcDat, "I20", "dDI", 10, 10, 1, DI.dDi, "Data de registro da DI/DSI/DA");
    Gerador.wCampo(T::tcStr, "I21", "xLocDesemb", 1, 60, 1, DI.xLocDesemb, "Local de Desembaraço");
    const char* dscUFDesemb = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
    Gerador.wCampo(T::tcStr, "I22", "UFDesemb", 2, 2, 1, DI.UFDesemb, dscUFDesemb);
    if (!UFValida(DI.UFDesemb)) Gerador.wAlerta("I22", "UFDesemb", dscUFDesemb, kInvalido);
    Gerador.wCampo(T::tcDat, "I23", "dDesemb", 10, 10, 1, DI.dDesemb,
                   "Data do Desembaraço Aduaneiro");
    // These fields exist from 3.00 on and sit between the clearance date and the exporter code, so
    // they cannot be moved behind cExportador.
    if (v300) {
      Gerador.wCampo(T::tcStr, "I23a", "tpViaTransp", 1, 2, 1,
                     TipoViaTranspParaCodigo(DI.tpViaTransp), "Via de Transporte Internacional");
      // The freight surcharge is required when the transport is by sea and optional for other
      // routes, so the occurrence argument is worked out from tpViaTransp.
      Gerador.wCampo(T::tcDe2, "I23b", "vAFRMM", 0, 15,
                     DI.tpViaTransp == TpcnTipoViaTransp::tvMaritima ? 1 : 0, DI.vAFRMM,
                     "Valor da AFRMM");
      Gerador.wCampo(T::tcStr, "I23c", "tpIntermedio", 1, 1, 1,
                     TipoIntermedioParaCodigo(DI.tpIntermedio), "Forma de Importação");
      Gerador.wCampo(T::tcStr, "I23d", "CNPJ", 14, 14, 0, DI.CNPJ, "CNPJ(MF)");
      Gerador.wCampo(T::tcStr, "I23e", "UFTerceiro", 2, 2, 0, DI.UFTerceiro, kDscUF);
      // Unlike UFDesemb, which is required and checked unconditionally, this state is optional and
      // is checked when filled.
      if (!DI.UFTerceiro.empty() && !UFValida(DI.UFTerceiro))
        Gerador.wAlerta("I23e", "UFTerceiro", kDscUF, kInvalido);
    }
    Gerador.wCampo(T::tcStr, "I24", "cExportador", 1, 60, 1, DI.cExportador,
                   "Código do exportador");
    // The additions are nested in their declaration, so they must be written before DI is closed.
    GerarDetProdDIadi(i, j);
    Gerador.wGrupo("/DI");
  }
  if (lista.Count() > 100) Gerador.wAlerta("I18", "DI", kDscNumeroItem, Maximo(100));
}

// Both indexes must be valid, i in the item list and j in that item's declarations. The limit of
// 999 applies to one declaration, not to the sum over the item.
void TNFeW::GerarDetProdDIadi(int i, int j) {
  const TAdiCollection& lista = NFe.Det[i].Prod.DI[j].adi;
  for (const TAdiCollectionItem& adi : lista) {
    Gerador.wGrupo("adi", "I25");
    Gerador.wCampo(T::tcInt, "I26", "nAdicao", 1, 3, 0, adi.nAdicao, "Numero da Adição");
    Gerador.wCampo(T::tcInt, "I27", "nSeqAdic", 1, 5, 1, adi.nSeqAdi,
                   "Numero seqüencial do item dentro da adição");
    Gerador.wCampo(T::tcStr, "I28", "cFabricante", 1, 60, 1, adi.cFabricante, "Fabricante");
    Gerador.wCampo(T::tcDe2, "I29", "vDescDI", 0, 15, 0, adi.vDescDI,
                   "Valor do desconto do item da DI – adição");
    Gerador.wCampo(T::tcStr, "I29a", "nDraw", 1, 20, 0, adi.nDraw, kDscNDraw);
    if (!Trim(adi.nDraw).empty() && !ConferirNumeroDrawback(adi.nDraw))
      Gerador.wAlerta("I29a", "nDraw", kDscNDraw, kInvalido);
    Gerador.wGrupo("/adi");
  }
  if (lista.Count() > 999) Gerador.wAlerta("I25", "adi", kDscNumeroItem, Maximo(999));
}

void TNFeW::GerarDetProdDetExport(int i) {
  const TdetExportCollection& lista = NFe.Det[i].Prod.detExport;
  for (const TdetExportCollectionItem& e : lista) {
    Gerador.wGrupo("detExport", "I50");
    Gerador.wCampo(T::tcStr, "I51", "nDraw", 1, 20, 0, e.nDraw, kDscNDraw);
    if (!Trim(e.nDraw).empty() && !ConferirNumeroDrawback(e.nDraw))
      Gerador.wAlerta("I51", "nDraw", kDscNDraw, kInvalido);
    // Either the export registration or the access key opens the group, and then all its fields
    // are written and both numbers are checked. With nRE alone filled, chNFe still goes through
    // its field and its validation.
    if (!e.nRE.empty() || !e.chNFe.empty()) {
      const char* dscRE = "Número do Registro de Exportação";
      const char* dscChave = "Chave de acesso das NF-e referenciadas";
      Gerador.wGrupo("exportInd", "I52");
      Gerador.wCampo(T::tcStr, "I53", "nRE", 0, 12, 1, e.nRE, dscRE);
      if (!ConferirNumeroRE(e.nRE)) Gerador.wAlerta("I53", "nRE", dscRE, kInvalido);
      // The key is written as digits alone, while the validation on the next line receives the
      // text as the model holds it.
      Gerador.wCampo(T::tcEsp, "I54", "chNFe", 44, 44, 1, SomenteNumeros(e.chNFe), dscChave);
      if (!ValidarChaveAcesso(e.chNFe)) Gerador.wAlerta("I54", "chNFe", dscChave, kInvalido);
      Gerador.wCampo(T::tcDe4, "I55", "qExport", 0, 15, 1, e.qExport, "Qtde Exportada");
      Gerador.wGrupo("/exportInd");
    }
    Gerador.wGrupo("/detExport");
  }
  if (lista.Count() > 500) Gerador.wAlerta("I50", "detExport", kDscNumeroItem, Maximo(500));
}

// Makes no version test of its own; GerarDetProd calls it from 4.00 on. Quantities carry three
// decimals, as they do in the older batch fields of med.
void TNFeW::GerarDetProdRastro(int i) {
  const TRastroCollection& lista = NFe.Det[i].Prod.rastro;
  for (const TRastroCollectionItem& r : lista) {
    Gerador.wGrupo("rastro", "I80");
    Gerador.wCampo(T::tcStr, "I81", "nLote", 1, 20, 1, r.nLote, kDscNLote);
    Gerador.wCampo(T::tcDe3, "I82", "qLote", 0, 11, 1, r.qLote, kDscQLote);
    Gerador.wCampo(T::tcDat, "I83", "dFab", 10, 10, 1, r.dFab, kDscDFab);
    Gerador.wCampo(T::tcDat, "I84", "dVal", 10, 10, 1, r.dVal, kDscDVal);
    Gerador.wCampo(T::tcStr, "I85", "cAgreg", 1, 20, 0, r.cAgreg, "Código de Agregação");
    Gerador.wGrupo("/rastro");
  }
  if (lista.Count() > 500) Gerador.wAlerta("I80", "rastro", kDscNumeroItem, Maximo(500));
}

void TNFeW::GerarDetProdVeicProd(int i) {
  const TveicProd& v = NFe.Det[i].Prod.veicProd;
  // The chassis is the switch for the whole group: if it is blank, nothing of the vehicle is
  // written, however many other fields are filled.
  if (Trim(v.chassi).empty()) return;
  const bool v200 = VersaoMaiorIgual(2.00);
  Gerador.wGrupo("veicProd", "J01");
  Gerador.wCampo(T::tcStr, "J02", "tpOp", 1, 1, 1, TipoOperacaoParaTexto(v.tpOP),
                 "Tipo da operação");
  Gerador.wCampo(T::tcStr, "J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
  Gerador.wCampo(T::tcStr, "J04", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo");
  Gerador.wCampo(T::tcStr, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
  Gerador.wCampo(T::tcStr, "J06", "pot", 1, 4, 1, v.pot, "Potência Motor");
  // One model field serves two layouts: Cilin goes out as cilin with 1 to 4 characters from 2.00
  // on, and as CM3 with exactly 4 before. CMT below follows the same pattern with CMKG and a fixed
  // size of 9.
  if (v200)
    Gerador.wCampo(T::tcStr, "J07", "cilin", 1, 4, 1, v.Cilin, kDscCilin);
  else
    Gerador.wCampo(T::tcStr, "J07", "CM3", 4, 4, 1, v.Cilin, kDscCilin);
  Gerador.wCampo(T::tcStr, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)");
  Gerador.wCampo(T::tcStr, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)");
  Gerador.wCampo(T::tcStr, "J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série");
  Gerador.wCampo(T::tcStr, "J11", "tpComb", 1, 2, 1, v.tpComb, "Tipo de combustível");
  Gerador.wCampo(T::tcStr, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor");
  if (v200)
    Gerador.wCampo(T::tcStr, "J13", "CMT", 1, 9, 1, v.CMT, kDscCMT);
  else
    Gerador.wCampo(T::tcStr, "J13", "CMKG", 9, 9, 1, v.CMT, kDscCMT);
  Gerador.wCampo(T::tcStr, "J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos");
  Gerador.wCampo(T::tcInt, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
  Gerador.wCampo(T::tcInt, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
  Gerador.wCampo(T::tcStr, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura");
  Gerador.wCampo(T::tcInt, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
  Gerador.wCampo(T::tcInt, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
  Gerador.wCampo(T::tcStr, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
  Gerador.wCampo(T::tcStr, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoParaTexto(v.condVeic),
                 "Condições do Veículo");
  Gerador.wCampo(T::tcStr, "J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo");
  // Colour code, capacity and restriction were not part of the layout below 2.00, so older
  // versions end the group at cMod.
  if (v200) {
    Gerador.wCampo(T::tcStr, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN,
                   "Código da Cor DENATRAN");
    Gerador.wCampo(T::tcInt, "J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação");
    Gerador.wCampo(T::tcInt, "J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
  }
  Gerador.wGrupo("/veicProd");
}

void TNFeW::GerarDetProdMed(int i) {
  const TmedCollection& lista = NFe.Det[i].Prod.med;
  const bool v400 = VersaoMaiorIgual(4.00);
  for (const TmedCollectionItem& m : lista) {
    Gerador.wGrupo("med", "K01");
    // From 4.00 on a medicine is identified by its ANVISA code and its batch goes to rastro;
    // before that the batch is written here. vPMC is common to both layouts.
    if (v400) {
      Gerador.wCampo(T::tcStr, "K01a", "cProdANVISA", 6, 13, 1, m.cProdANVISA, kDscANVISA);
      if (!CodigoANVISAValido(m.cProdANVISA))
        Gerador.wAlerta("K01a", "cProdANVISA", kDscANVISA, "Valor inválido.");
      Gerador.wCampo(T::tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, m.xMotivoIsencao, kDscANVISA);
    } else {
      Gerador.wCampo(T::tcStr, "K02", "nLote", 1, 20, 1, m.nLote, kDscNLote);
      Gerador.wCampo(T::tcDe3, "K03", "qLote", 0, 11, 1, m.qLote, kDscQLote);
      Gerador.wCampo(T::tcDat, "K04", "dFab", 10, 10, 1, m.dFab, kDscDFab);
      Gerador.wCampo(T::tcDat, "K05", "dVal", 10, 10, 1, m.dVal, kDscDVal);
    }
    Gerador.wCampo(T::tcDe2, "K06", "vPMC", 0, 15, 1, m.vPMC, "Preço Máximo ao Consumidor");
    Gerador.wGrupo("/med");
  }
  // The limit follows the layout: 4.00 allows one med per item, older versions 500. Two entries at
  // 4.00 are both written and the alert names a maximum of 1.
  const int limite = v400 ? 1 : 500;
  if (lista.Count() > limite) Gerador.wAlerta("K01", "med", kDscNumeroItem, Maximo(limite));
}

void TNFeW::GerarDetProdArma(int i) {
  const TarmaCollection& lista = NFe.Det[i].Prod.arma;
  for (const TarmaCollectionItem& a : lista) {
    Gerador.wGrupo("arma", "L01");
    Gerador.wCampo(T::tcStr, "L02", "tpArma", 1, 1, 1, TipoArmaParaTexto(a.tpArma),
                   "Indicador do tipo de arma de fogo");
    Gerador.wCampo(T::tcStr, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
    Gerador.wCampo(T::tcStr, "L04", "nCano", 1, 15, 1, a.nCano, "Numero de série do cano");
    Gerador.wCampo(T::tcStr, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
    Gerador.wGrupo("/arma");
  }
  if (lista.Count() > 500) Gerador.wAlerta("L01", "arma", kDscNumeroItem, Maximo(500));
}

// The ANP code decides whether there is a comb group at all. The rest of the group then depends on
// the version and, below 2.00, on whether the old ICMS amounts are filled.
void TNFeW::GerarDetProdComb(int i) {
  const TComb& c = NFe.Det[i].Prod.comb;
  if (c.cProdANP <= 0) return;
  const TDecimal zero;
  Gerador.wGrupo("comb", "L01");
  Gerador.wCampo(T::tcInt, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
  if (VersaoMenor(4.00)) {
    Gerador.wCampo(T::tcDe4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN, "Percentual de Gás Natural");
  } else {
    Gerador.wCampo(T::tcStr, "LA03", "descANP", 2, 95, 1, c.descANP,
                   "Descrição do produto conforme ANP");
    // Just this product code receives the GLP percentages and the starting value; for other codes
    // they are skipped even when the model holds them.
    if (c.cProdANP == 210203001) {
      // 100 with four decimals would not fit the size: it goes with two.
      auto percentualGLP = [&](const char* ID, const char* TAG, const TDecimal& v,
                               const char* Descricao) {
        // The size limit is 7: 99.9999 takes exactly seven characters, 100.0000 would take eight,
        // and 100.00 takes six.
        const bool cem = v == TDecimal(100);
        Gerador.wCampo(cem ? T::tcDe2 : T::tcDe4, ID, TAG, 1, 7, cem ? 0 : 1, v, Descricao);
      };
      percentualGLP("LA03a", "pGLP", c.pGLP,
                    "Percentual do GLP derivado do petróleo no produto GLP");
      percentualGLP("LA03b", "pGNn", c.pGNn,
                    "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
      percentualGLP("LA03c", "pGNi", c.pGNi,
                    "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
      Gerador.wCampo(T::tcDe2, "LA03d", "vPart", 1, 15, 1, c.vPart, "Valor de partida");
    }
  }
  if (!Trim(c.CODIF).empty())
    Gerador.wCampo(T::tcEsp, "L103", "CODIF", 0, 21, 1, c.CODIF,
                   "Código de autorização / registro do CODIF");
  // Tests for zero, not for a positive value, so a negative quantity is written as well.
  if (!c.qTemp.IsZero())
    Gerador.wCampo(T::tcDe4, "L104", "qTemp", 1, 16, 1, c.qTemp,
                   "Quantidade de combustível faturada à temperatura ambiente.");
  // True when none of the eight amounts of the three old ICMS groups is above zero; a single
  // positive one makes it false.
  const bool semICMSAntigo = c.ICMS.vBCICMS <= zero && c.ICMS.vICMS <= zero &&
                             c.ICMS.vBCICMSST <= zero && c.ICMS.vICMSST <= zero &&
                             c.ICMSInter.vBCICMSSTDest <= zero && c.ICMSInter.vICMSSTDest <= zero &&
                             c.ICMSCons.vBCICMSSTCons <= zero && c.ICMSCons.vICMSSTCons <= zero;
  // From 2.00 on this branch is taken whatever the amounts are. Below 2.00 a vICMS of 10.00 is
  // enough to send the item to the old groups, where the consumption state is written inside
  // ICMSCons instead of directly in comb.
  if (VersaoMaiorIgual(2.00) || semICMSAntigo) {
    Gerador.wCampo(T::tcStr, "L120", "UFCons", 2, 2, 1, c.UFcons, kDscUFCons);
    if (!UFValida(c.UFcons)) Gerador.wAlerta("L120", "UFcons", kDscUFCons, kInvalido);
    // CIDE is called in both branches because its place differs: after UFCons here, first in the
    // old layout.
    GerarDetProdCombCIDE(i);
    // The pump nozzle number tells whether there are meter readings; at zero the group is skipped,
    // and GerarDetProdCombEncerrante does not test it again.
    if (c.encerrante.nBico > 0) GerarDetProdCombEncerrante(i);
    Gerador.wCampo(T::tcDe4, "LA17", "pBio", 1, 7, 0, c.pBio,
                   "Percentual do índice de mistura do Biodiesel");
    if (c.origComb.Count() > 0) GerarDetProdCombOrigComb(i);
  } else {
    GerarDetProdCombCIDE(i);
    GerarDetProdCombICMS(i);
    GerarDetProdCombICMSInter(i);
    GerarDetProdCombICMSCons(i);
  }
  Gerador.wGrupo("/comb");
}

// One positive value is enough to write the group, and then all three fields go out. The group is
// left out when none of the three is above zero.
void TNFeW::GerarDetProdCombCIDE(int i) {
  const TCIDE& c = NFe.Det[i].Prod.comb.CIDE;
  const TDecimal zero;
  if (c.qBCProd <= zero && c.vAliqProd <= zero && c.vCIDE <= zero) return;
  Gerador.wGrupo("CIDE", "L105");
  Gerador.wCampo(T::tcDe4, "L106", "qBCProd", 1, 16, 1, c.qBCProd, "BC da CIDE");
  Gerador.wCampo(T::tcDe4, "L107", "vAliqProd", 1, 15, 1, c.vAliqProd,
                 "Valor da alíquota (em reais)");
  Gerador.wCampo(T::tcDe2, "L108", "vCIDE", 1, 15, 1, c.vCIDE, "Valor da CIDE");
  Gerador.wGrupo("/CIDE");
}

void TNFeW::GerarDetProdCombEncerrante(int i) {
  const Tencerrante& e = NFe.Det[i].Prod.comb.encerrante;
  Gerador.wGrupo("encerrante", "LA11");
  Gerador.wCampo(T::tcInt, "LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico");
  Gerador.wCampo(T::tcInt, "LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba");
  Gerador.wCampo(T::tcInt, "LA14", "nTanque", 1, 3, 1, e.nTanque,
                 "Número de identificação do tanque");
  Gerador.wCampo(T::tcDe3, "LA15", "vEncIni", 1, 15, 1, e.vEncIni,
                 "Valor do Encerrante no início do abastecimento");
  Gerador.wCampo(T::tcDe3, "LA16", "vEncFin", 1, 15, 1, e.vEncFin,
                 "Valor do Encerrante no final do abastecimento");
  Gerador.wGrupo("/encerrante");
}

// Writes one group per origin. The percentages are written as given and are not added up or
// compared with 100 here.
void TNFeW::GerarDetProdCombOrigComb(int i) {
  const TorigCombCollection& lista = NFe.Det[i].Prod.comb.origComb;
  for (const TorigCombCollectionItem& o : lista) {
    Gerador.wGrupo("origComb", "LA18");
    Gerador.wCampo(T::tcStr, "LA19", "indImport", 1, 1, 1, IndImportParaTexto(o.indImport),
                   "indicador de importação");
    Gerador.wCampo(T::tcInt, "LA20", "cUFOrig", 2, 2, 1, o.cUFOrig,
                   "Código do UF (Unidade da Federação)");
    Gerador.wCampo(T::tcDe4, "LA21", "pOrig", 1, 7, 1, o.pOrig, "Percentual originário para a UF");
    Gerador.wGrupo("/origComb");
  }
  if (lista.Count() > 30) Gerador.wAlerta("LA18", "origComb", kDscNumeroItem, Maximo(30));
}

// Has no test for empty amounts, unlike the two methods after it. If just vICMSSTCons is positive,
// the old branch is taken and this group is written with its zeros.
void TNFeW::GerarDetProdCombICMS(int i) {
  const TICMSComb& c = NFe.Det[i].Prod.comb.ICMS;
  Gerador.wGrupo("ICMSComb", "L109");
  Gerador.wCampo(T::tcDe2, "L110", "vBCICMS", 1, 15, 1, c.vBCICMS, "BC do ICMS");
  Gerador.wCampo(T::tcDe2, "L111", "vICMS", 1, 15, 1, c.vICMS, "Valor do ICMS");
  Gerador.wCampo(T::tcDe2, "L112", "vBCICMSST", 1, 15, 1, c.vBCICMSST, "BC do ICMS ST retido");
  Gerador.wCampo(T::tcDe2, "L113", "vICMSST", 1, 15, 1, c.vICMSST,
                 "Valor do ICMS Substituição Tributaria");
  Gerador.wGrupo("/ICMSComb");
}

// Skipped when neither amount is positive; one positive amount writes both fields.
void TNFeW::GerarDetProdCombICMSInter(int i) {
  const TICMSInter& c = NFe.Det[i].Prod.comb.ICMSInter;
  const TDecimal zero;
  if (c.vBCICMSSTDest <= zero && c.vICMSSTDest <= zero) return;
  Gerador.wGrupo("ICMSInter", "L114");
  Gerador.wCampo(T::tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, c.vBCICMSSTDest,
                 "BC do ICMS ST da UF de destino");
  Gerador.wCampo(T::tcDe2, "L116", "vICMSSTDest", 1, 15, 1, c.vICMSSTDest,
                 "Valor do ICMS Substituição Tributaria da UF de Destino");
  Gerador.wGrupo("/ICMSInter");
}

void TNFeW::GerarDetProdCombICMSCons(int i) {
  const TICMSCons& c = NFe.Det[i].Prod.comb.ICMSCons;
  const TDecimal zero;
  // A filled state is enough to open this group even with both amounts at zero. It is the UFcons
  // of the ICMSCons data, a separate field from the one in comb that the newer branch writes.
  if (c.vBCICMSSTCons <= zero && c.vICMSSTCons <= zero && Trim(c.UFcons).empty()) return;
  Gerador.wGrupo("ICMSCons", "L117");
  Gerador.wCampo(T::tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, c.vBCICMSSTCons,
                 "Valor do ICMS ST da UF de consumo");
  Gerador.wCampo(T::tcDe2, "L119", "vICMSSTCons", 1, 15, 1, c.vICMSSTCons,
                 "Valor do ICMS Substituição Tributaria da UF de Consumo");
  Gerador.wCampo(T::tcStr, "L120", "UFCons", 2, 2, 1, c.UFcons, kDscUFCons);
  if (!UFValida(c.UFcons)) Gerador.wAlerta("L120", "UFcons", kDscUFCons, kInvalido);
  Gerador.wGrupo("/ICMSCons");
}
