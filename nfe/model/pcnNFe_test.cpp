/*
 * Checks the in-memory document tree rooted at TNFe: the values a new object starts with, deep
 * copying through Assign, index limits and ownership in its lists, and two small text derivations.
 * Lists grow through New, which hands back a reference to the stored item so that it can be filled
 * in place. Preencher builds one document with nested lists filled, and the copy tests use it as
 * source or as destination. Each test makes its own objects, so the tests share no state and may
 * run in any order.
 */
#include "nfe/model/pcnNFe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Pins what a document reads before anything is set. Several defaults are concrete choices, such
// as tnEntrada and taProducao, so the value alone cannot tell a caller whether the field was ever
// assigned.
TEST(TNFe, NovoDocumentoTemOsPadroesDoLeiaute) {
  TNFe NFe;
  EXPECT_EQ(NFe.infNFe.GetVersao(), 2.0);
  EXPECT_EQ(NFe.infNFe.VersaoStr(), "versao=\"2.00\"");
  EXPECT_EQ(NFe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(NFe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(NFe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(NFe.Dest.EnderDest.xPais, "BRASIL");
  // These two addresses start with no country, unlike the issuer and recipient above. A Brazilian
  // default must therefore not spread to them.
  EXPECT_EQ(NFe.Retirada.cPais, 0);
  EXPECT_EQ(NFe.Retirada.xPais, "");
  EXPECT_EQ(NFe.Entrega.cPais, 0);
  EXPECT_EQ(NFe.Entrega.xPais, "");
  EXPECT_EQ(NFe.Emit.CRT, TpcnCRT::crtRegimeNormal);

  EXPECT_EQ(NFe.Ide.indPag, TpcnIndicadorPagamento::ipVista);
  EXPECT_EQ(NFe.Ide.tpNF, TpcnTipoNFe::tnEntrada);
  EXPECT_EQ(NFe.Ide.idDest, TpcnDestinoOperacao::doInterna);
  EXPECT_EQ(NFe.Ide.tpImp, TpcnTipoImpressao::tiSemGeracao);
  EXPECT_EQ(NFe.Ide.tpEmis, TpcnTipoEmissao::teNormal);
  EXPECT_EQ(NFe.Ide.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(NFe.Ide.finNFe, TpcnFinalidadeNFe::fnNormal);
  EXPECT_EQ(NFe.Ide.indFinal, TpcnConsumidorFinal::cfNao);
  EXPECT_EQ(NFe.Ide.indPres, TpcnPresencaComprador::pcNao);
  EXPECT_EQ(NFe.Ide.indIntermed, TindIntermed::iiSemOperacao);
  EXPECT_EQ(NFe.Ide.procEmi, TpcnProcessoEmissao::peAplicativoContribuinte);
  EXPECT_TRUE(NFe.Ide.dEmi.IsZero());
  EXPECT_EQ(NFe.Dest.indIEDest, TpcnindIEDest::inContribuinte);

  EXPECT_EQ(NFe.Transp.modFrete, TpcnModalidadeFrete::mfContaEmitente);
  EXPECT_TRUE(NFe.pag.vTroco.IsZero());
  EXPECT_EQ(NFe.pag.Count(), 0);
  EXPECT_EQ(NFe.Det.Count(), 0);
  EXPECT_EQ(NFe.Transp.Vol.Count(), 0);
  EXPECT_EQ(NFe.Transp.Reboque.Count(), 0);
  EXPECT_EQ(NFe.Cobr.Dup.Count(), 0);
  EXPECT_EQ(NFe.InfAdic.obsCont.Count(), 0);
  EXPECT_EQ(NFe.InfAdic.obsFisco.Count(), 0);
  EXPECT_EQ(NFe.InfAdic.procRef.Count(), 0);
  EXPECT_EQ(NFe.cana.fordia.Count(), 0);
  EXPECT_EQ(NFe.cana.deduc.Count(), 0);
  EXPECT_EQ(NFe.autXML.Count(), 0);
  EXPECT_EQ(NFe.Ide.NFref.Count(), 0);
}

TEST(TNFe, NovaReferenciaTemModeloECFVazio) {
  TNFe NFe;
  // The reference list of a new document is empty, so the default can only be seen on an item made
  // by New.
  EXPECT_EQ(NFe.Ide.NFref.New().RefECF.modelo, TpcnECFModRef::ECFModRefVazio);
}

TEST(TNFe, NovoItemTemOsPadroesDoLeiaute) {
  TNFe NFe;
  // Item refers to the element held by the list, so what is read below are the defaults of the
  // stored item and not of a temporary.
  TDetCollectionItem& Item = NFe.Det.New();
  EXPECT_EQ(Item.Prod.indEscala, TpcnIndEscala::ieNenhum);
  EXPECT_EQ(Item.Prod.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
  EXPECT_EQ(Item.Prod.DI.Count(), 0);
  EXPECT_EQ(Item.Prod.med.Count(), 0);
  EXPECT_EQ(Item.Prod.comb.origComb.Count(), 0);
  EXPECT_EQ(Item.Prod.veicProd.chassi, "");
  EXPECT_TRUE(Item.Prod.vUnCom.IsZero());

  const TICMS& ICMS = Item.Imposto.ICMS;
  EXPECT_EQ(ICMS.orig, TpcnOrigemMercadoria::oeNacional);
  // CST starts on a concrete code while CSOSN starts on its empty value: an untouched item reads
  // as cst00 with no CSOSN.
  EXPECT_EQ(ICMS.CST, TpcnCSTIcms::cst00);
  EXPECT_EQ(ICMS.CSOSN, TpcnCSOSNIcms::csosnVazio);
  EXPECT_EQ(ICMS.modBC, TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado);
  EXPECT_EQ(ICMS.modBCST, TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado);
  // Both reasons start on mdiTaxi, so that value alone does not prove that a reason was given.
  EXPECT_EQ(ICMS.motDesICMS, TpcnMotivoDesoneracaoICMS::mdiTaxi);
  EXPECT_EQ(ICMS.motDesICMSST, TpcnMotivoDesoneracaoICMS::mdiTaxi);
  EXPECT_EQ(ICMS.motRedAdRem, TmotRedAdRem::motTranspColetivo);
}

TEST(TNFe, NovoPagamentoNaoTemIndicadorNemBandeira) {
  TNFe NFe;
  TpagCollectionItem& Pag = NFe.pag.New();
  EXPECT_EQ(Pag.indPag, TpcnIndicadorPagamento::ipNenhum);
  // The unset brand is 255 because 0 already means bcVisa, as the next check shows. Plain zero
  // initialisation would turn every payment without a card into a Visa one.
  EXPECT_EQ(static_cast<int>(Pag.tBand), 255);
  Pag.tBand = TpcnBandeiraCartao::bcVisa;
  EXPECT_EQ(static_cast<int>(Pag.tBand), 0);
  // Added after the first item was changed, to show that the default belongs to each new item and
  // is not carried over from its neighbour.
  EXPECT_EQ(static_cast<int>(NFe.pag.Add().tBand), 255);
}

TEST(TInfNFe, VersaoETextoDoAtributo) {
  struct Caso {
    const char* name;
    double armazenada;
    double lida;
    const char* texto;
  };
  // Zero and negative versions both read as 2.0, and the text has two decimals, so 3.1 becomes
  // 3.10. The attribute text follows the version as read, not as stored: -1 gives 2.00.
  const Caso casos[] = {
      {"sem versao le 2.0", 0, 2.0, "versao=\"2.00\""},
      {"4 com duas casas", 4, 4.0, "versao=\"4.00\""},
      {"3.1 com o zero final", 3.1, 3.1, "versao=\"3.10\""},
      {"negativa le 2.0", -1, 2.0, "versao=\"2.00\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TInfNFe inf;
    inf.SetVersao(c.armazenada);
    // The doubles are compared exactly. This holds for 3.1 because the same literal goes in and
    // comes out; any rounding or arithmetic on the way could break it.
    EXPECT_EQ(inf.GetVersao(), c.lida);
    EXPECT_EQ(inf.VersaoStr(), c.texto);
  }
}

// The source never sets its version, so the copy must still fall back to 2.0. Carrying over either
// the raw stored value or the 2.0 that was read satisfies this.
TEST(TInfNFe, CopiaGuardaAVersaoComoLida) {
  TNFe Origem;
  Origem.infNFe.ID = "NFe123";
  TNFe Copia;
  Copia.Assign(Origem);
  EXPECT_EQ(Copia.infNFe.ID, "NFe123");
  EXPECT_EQ(Copia.infNFe.GetVersao(), 2.0);
  EXPECT_EQ(Copia.infNFe.VersaoStr(), "versao=\"2.00\"");
}

// A document with something in every list, nested lists included.
void Preencher(TNFe& NFe) {
  // Differs from the 2.0 an unset version reads as, so a copy that skips the field is noticed.
  NFe.infNFe.SetVersao(4.0);
  NFe.infNFe.ID = "NFe35200112345678000195550010000000011000000010";
  NFe.Ide.natOp = "VENDA";
  NFe.Ide.dEmi = TDateTime::EncodeDateTime(2020, 1, 15, 10, 30, 0);
  // The two references fill different fields, so finding nNF 77 at index 1 of a copy also proves
  // that the order was kept.
  NFe.Ide.NFref.New().refNFe = "35200112345678000195550010000000021000000020";
  NFe.Ide.NFref.New().RefNF.nNF = 77;
  NFe.Emit.xNome = "EMITENTE LTDA";
  NFe.Emit.EnderEmit.xLgr = "RUA A";
  NFe.Dest.xNome = "DESTINATARIO";
  NFe.autXML.New().CNPJCPF = "12345678000195";

  // The loop counts from 1 but the list from 0: Det[1] holds nItem 2 and "PRODUTO 2".
  for (int i = 1; i <= 2; ++i) {
    TDetCollectionItem& Item = NFe.Det.New();
    Item.Prod.nItem = i;
    Item.Prod.xProd = "PRODUTO " + std::to_string(i);
    // Ten decimal places, so a copy that went through a less precise type would no longer compare
    // equal.
    Item.Prod.vUnCom = TDecimal::FromString("1.2345678901");
    Item.Prod.NVE.New().NVE = "AA0001";
    TDICollectionItem& DI = Item.Prod.DI.New();
    DI.nDi = "DI" + std::to_string(i);
    // Third level of nesting, Det to DI to adi. With two entries, one can be deleted from a copy
    // and the source still told apart by its count.
    DI.adi.New().nAdicao = 1;
    DI.adi.New().nAdicao = 2;
    Item.Prod.med.New().nLote = "L1";
    Item.Prod.rastro.New().cAgreg = "AG";
    Item.Prod.arma.New().nSerie = "S1";
    Item.Prod.detExport.New().nRE = "RE";
    Item.Prod.comb.origComb.New().cUFOrig = 35;
    Item.Imposto.ICMS.vICMS = TDecimal::FromString("18.00");
    Item.Imposto.ICMS.motRedAdRem = TmotRedAdRem::motOutros;
    Item.Imposto.ICMS.qBCMonoRet = TDecimal::FromString("3.5");
  }
  NFe.Total.ICMSTot.vNF = TDecimal::FromString("100.50");
  TVolCollectionItem& Vol = NFe.Transp.Vol.New();
  Vol.qVol = 3;
  Vol.Lacres.New().nLacre = "LACRE1";
  NFe.Transp.Reboque.New().placa = "ABC1234";
  NFe.Cobr.Dup.New().nDup = "001";
  // The amounts agree with each other: the total of 100.50 plus 2.50 change makes the 103.00 paid.
  NFe.pag.vTroco = TDecimal::FromString("2.50");
  NFe.pag.New().vPag = TDecimal::FromString("103.00");
  NFe.InfAdic.obsCont.New().xCampo = "C";
  NFe.InfAdic.obsFisco.New().xCampo = "F";
  NFe.InfAdic.procRef.New().nProc = "P";
  NFe.cana.fordia.New().dia = 1;
  NFe.cana.deduc.New().xDed = "D";
  NFe.signature.DigestValue = "DIGEST";
  NFe.procNFe.nProt = "135200000000001";
  NFe.infRespTec.CNPJ = "12345678000195";
  NFe.infNFeSupl.qrCode = "QR";
}

// The source sits behind a pointer so that it can be destroyed halfway; the checks after that read
// the copy alone.
TEST(TNFe, CopiaSobreviveAOrigemLiberada) {
  auto Origem = std::make_unique<TNFe>();
  Preencher(*Origem);
  TNFe Copia;
  Copia.Assign(*Origem);
  Origem.reset();  // ASan catches any object the copy still shared

  EXPECT_EQ(Copia.infNFe.GetVersao(), 4.0);
  EXPECT_EQ(Copia.Ide.NFref.Count(), 2);
  EXPECT_EQ(Copia.Ide.NFref[1].RefNF.nNF, 77);
  // Stops the test if the count is wrong, since the lines below index Det[1].
  ASSERT_EQ(Copia.Det.Count(), 2);
  EXPECT_EQ(Copia.Det[1].Prod.xProd, "PRODUTO 2");
  EXPECT_EQ(Copia.Det[1].Prod.vUnCom, TDecimal::FromString("1.2345678901"));
  EXPECT_EQ(Copia.Det[1].Prod.DI[0].adi.Count(), 2);
  EXPECT_EQ(Copia.Det[1].Prod.DI[0].adi[1].nAdicao, 2);
  EXPECT_EQ(Copia.Det[0].Prod.comb.origComb[0].cUFOrig, 35);
  EXPECT_EQ(Copia.Det[0].Imposto.ICMS.motRedAdRem, TmotRedAdRem::motOutros);
  EXPECT_EQ(Copia.Det[0].Imposto.ICMS.qBCMonoRet, TDecimal::FromString("3.5"));
  EXPECT_EQ(Copia.Transp.Vol[0].Lacres[0].nLacre, "LACRE1");
  EXPECT_EQ(Copia.pag.vTroco, TDecimal::FromString("2.50"));
  EXPECT_EQ(Copia.pag[0].vPag, TDecimal::FromString("103.00"));
  EXPECT_EQ(Copia.cana.fordia[0].dia, 1);
  EXPECT_EQ(Copia.signature.DigestValue, "DIGEST");
  EXPECT_EQ(Copia.procNFe.nProt, "135200000000001");
  EXPECT_EQ(Copia.infRespTec.CNPJ, "12345678000195");
  EXPECT_EQ(Copia.infNFeSupl.qrCode, "QR");
}

// Changes go both ways and at several depths: most are made in the copy and checked in the source,
// while the last one grows the source and is checked in the copy.
TEST(TNFe, CopiaNaoCompartilhaListas) {
  TNFe Origem;
  Preencher(Origem);
  TNFe Copia;
  Copia.Assign(Origem);

  Copia.Det[0].Prod.DI[0].adi.Delete(0);
  Copia.Ide.NFref.Delete(0);
  Copia.pag.New();
  Copia.autXML[0].CNPJCPF = "OUTRO";
  Copia.Transp.Vol[0].Lacres.Clear();
  // The source now has three items; the copy must stay at two.
  Origem.Det.New();

  EXPECT_EQ(Origem.Det[0].Prod.DI[0].adi.Count(), 2);
  EXPECT_EQ(Origem.Ide.NFref.Count(), 2);
  EXPECT_EQ(Origem.pag.Count(), 1);
  EXPECT_EQ(Origem.autXML[0].CNPJCPF, "12345678000195");
  EXPECT_EQ(Origem.Transp.Vol[0].Lacres.Count(), 1);
  EXPECT_EQ(Copia.Det.Count(), 2);
  EXPECT_NE(&Origem.Det[0].Prod.DI[0].adi[0], &Copia.Det[0].Prod.DI[0].adi[0]);
}

// The destination starts full and the source almost empty, so an Assign that appended or merged
// would leave two payments, old items or the 2.50 change behind.
TEST(TNFe, CopiaSubstituiOQueODestinoTinha) {
  TNFe Origem;
  Origem.pag.New().xPag = "A";
  TNFe Destino;
  Preencher(Destino);
  Destino.Assign(Origem);
  EXPECT_EQ(Destino.Det.Count(), 0);
  EXPECT_EQ(Destino.pag.Count(), 1);
  EXPECT_EQ(Destino.pag[0].xPag, "A");
  EXPECT_TRUE(Destino.pag.vTroco.IsZero());
  EXPECT_EQ(Destino.Transp.Vol.Count(), 0);
  EXPECT_EQ(Destino.procNFe.nProt, "");
  // and to itself it changes nothing
  Destino.Assign(Destino);
  // A copy that emptied its destination before reading the source would leave 0 here.
  EXPECT_EQ(Destino.pag.Count(), 1);
}

// Valid indexes run from 0 to Count() - 1. With one item, 1 is the first index past the end, and
// in an empty list even 0 is out of range.
TEST(TNFeCollection, IndiceForaDaListaLevanta) {
  TNFe NFe;
  NFe.Det.New();
  EXPECT_THROW(NFe.Det.GetItem(1), EListError);
  EXPECT_THROW(NFe.Det.GetItem(-1), EListError);
  EXPECT_THROW(NFe.pag.GetItem(0), EListError);
  // SetItem only replaces: an index equal to the count does not append.
  EXPECT_THROW(NFe.Ide.NFref.SetItem(0, std::make_unique<TNFrefCollectionItem>()), EListError);
  try {
    // The throw itself is asserted above; this block checks the message, which ends with the
    // rejected index in brackets.
    NFe.Det.GetItem(1);
  } catch (const EListError& e) {
    EXPECT_EQ(std::string(e.what()), "Índice da lista fora dos limites (1)");
  }
}

// The list owns its items: SetItem takes the new one by unique_ptr, puts it in the same position
// and leaves the count and the neighbours alone.
TEST(TNFeCollection, SetItemTrocaOItemELiberaOAntigo) {
  TautXMLCollection Lista;
  Lista.New().CNPJCPF = "A";
  Lista.New().CNPJCPF = "B";
  auto Novo = std::make_unique<TautXMLCollectionItem>();
  Novo->CNPJCPF = "C";
  Lista.SetItem(0, std::move(Novo));
  EXPECT_EQ(Lista.Count(), 2);
  EXPECT_EQ(Lista.GetItem(0).CNPJCPF, "C");
  EXPECT_EQ(Lista.GetItem(1).CNPJCPF, "B");
  // Null is refused before the slot is touched, so item 1 is still "B" afterwards.
  EXPECT_THROW(Lista.SetItem(1, nullptr), std::invalid_argument);
  EXPECT_EQ(Lista.GetItem(1).CNPJCPF, "B");
}

// This list carries a field of its own, vTroco, besides its items; an Assign that copied only the
// items would lose it.
TEST(TpagCollection, CopiaLevaOTrocoEItensDistintos) {
  TpagCollection Origem;
  Origem.vTroco = TDecimal::FromString("5.00");
  Origem.New().xPag = "X";
  TpagCollection Copia;
  Copia.Assign(Origem);
  EXPECT_EQ(Copia.vTroco, TDecimal::FromString("5.00"));
  ASSERT_EQ(Copia.Count(), 1);
  EXPECT_NE(&Copia[0], &Origem[0]);
  EXPECT_EQ(Copia[0].xPag, "X");
}

TEST(TveicProd, CombDescricao) {
  struct Caso {
    const char* name;
    const char* tpComb;
    const char* texto;
  };
  // Codes 1 to 18 give a two-digit code, a dash and a name, so "6" and "06" read alike. Input
  // outside that range, or not a number, comes back unchanged.
  const Caso casos[] = {
      {"codigo simples", "6", "06 - ELETRICO/FONTE INTERNA"},
      {"codigo com zero", "06", "06 - ELETRICO/FONTE INTERNA"},
      {"primeiro", "1", "01 - ALCOOL"},
      {"ultimo", "18", "18 - GASOLINA/ELETRICO"},
      {"fora da tabela fica como veio", "19", "19"},
      {"zero fica como veio", "0", "0"},
      {"vazio fica vazio", "", ""},
      {"texto fica como veio", "X", "X"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TveicProd v;
    v.tpComb = c.tpComb;
    EXPECT_EQ(v.CombDescricao(), c.texto);
  }
}

}  // namespace
