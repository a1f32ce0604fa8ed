/*
 * Checks the tax rules against a small in-memory world, where lambdas stand in for the context's
 * lookups and the competing sources mostly carry different rates, so that a result tells where it
 * came from. The item tests build a TMundo, change the few values they are about, run one or more
 * rules and compare the item's columns and the visibility flags. Several of them call a rule
 * repeatedly on the same records, so there the order of the calls is part of the case.
 */
#include "app/nfe/TRegrasImpostoItem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Text keeps values such as 1.65, which a binary double cannot hold exactly, out of floating point
// on the way in.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// The lookups capture this, so a TMundo has to be used where it was built: in a copy they would
// still read the original's members. They read interestadual and ncm when called, which lets a
// test change either one after construction.
struct TMundo {
  TOperacaoItemNFe of;
  TProdutoItemNFe produto;
  TContextoItemNFe ctx;
  std::map<std::string, TDecimal> interestadual;  // "SP-RJ" -> rate
  std::optional<TTributacaoUFCalculo> ncm;

  TMundo() {
    // By default the sale crosses a state border and no pair is registered, so the cascade ends at
    // the operation's 17 until a test adds a pair.
    ctx.ufEmpresa = "SP";
    ctx.ufDestinatario = "RJ";
    of.OF_ICMS_ALIQUOTA = D("17");
    of.OF_ICMS_FK_STB = "00";
    of.OF_ICMS_FK_STB_SN = "102";
    of.OF_IPI_FK_STB = "50";
    of.OF_PIS_FK_STB = "01";
    of.OF_COFINS_FK_STB = "01";
    of.OF_IPI_ALIQUOTA = D("5");
    of.OF_PIS_ALIQUOTA = D("1.65");
    of.OF_COFINS_ALIQUOTA = D("7.6");
    of.OF_ICMS_REDUCAO_BASE = D("3");
    of.OF_MOD_BASE_ICMS = "V";
    ctx.getRelacaoICMS = [this](const std::string& a, const std::string& b) {
      auto i = interestadual.find(a + "-" + b);
      return i == interestadual.end() ? TDecimal() : i->second;
    };
    // Ignores both arguments, so the tests built on it show when the NCM rule is applied, not
    // which key or state is asked for.
    ctx.CarregaTributacaoUF = [this](int, const std::string&) { return ncm; };
    ctx.RetornaCargaMedia = [] { return D("4"); };
  }
};

TEST(TRegrasImpostoItem, NewItemRateComesFromTheInterstateTableOrTheOperation) {
  TMundo m;
  TItemCalculoNFe it;
  PadroesNovoItem(it, m.of, m.ctx);
  EXPECT_EQ(it.NFPROD_ALIQ_ICMS.Valor(), D("17"));  // pair missing
  EXPECT_EQ(it.NFPROD_CST_ICMS, "00");
  EXPECT_EQ(it.NFPROD_CST_IPI, "50");
  EXPECT_EQ(it.NFPROD_REDUCAO_ICMS.Valor(), D("3"));
  EXPECT_EQ(it.NFPROD_CARGA_MEDIA.Valor(), D("4"));
  // Zero because the context's default regime is "N"; a Simples rate is given only under the
  // CSOSN.
  EXPECT_EQ(it.NFPROD_ALIQ_SIMPLES.Valor(), D("0"));

  m.interestadual["SP-RJ"] = D("12");
  // A fresh item, so the 12 cannot be mixed up with anything the first call wrote.
  TItemCalculoNFe registrado;
  PadroesNovoItem(registrado, m.of, m.ctx);
  EXPECT_EQ(registrado.NFPROD_ALIQ_ICMS.Valor(), D("12"));

  // abroad: the operation's rate whatever the table says
  m.ctx.ufDestinatario = "EX";
  // Registered on purpose: without this pair 17 would come out even if the table were consulted.
  m.interestadual["SP-EX"] = D("4");
  TItemCalculoNFe exterior;
  PadroesNovoItem(exterior, m.of, m.ctx);
  EXPECT_EQ(exterior.NFPROD_ALIQ_ICMS.Valor(), D("17"));

  // Simples Nacional: the CSOSN and the Simples rate, the ICMS rate left as it is
  TMundo s;
  s.ctx.regimeTributarioEmpresa = "S";
  s.ctx.EMP_ALIQUOTA_SIMPLES = D("2.75");
  TItemCalculoNFe sn;
  // No source in this test supplies 1, so finding it afterwards shows that the column was not
  // written.
  sn.NFPROD_ALIQ_ICMS = D("1");
  PadroesNovoItem(sn, s.of, s.ctx);
  EXPECT_EQ(sn.NFPROD_CSOSN, "102");
  EXPECT_EQ(sn.NFPROD_CST_ICMS, "");
  EXPECT_EQ(sn.NFPROD_ALIQ_ICMS.Valor(), D("1"));
  EXPECT_EQ(sn.NFPROD_ALIQ_SIMPLES.Valor(), D("2.75"));
}

TEST(TRegrasImpostoItem, ProductRateInsideTheStateWinsOnlyThere) {
  TMundo m;
  m.interestadual["SP-RJ"] = D("12");
  // With 18 registered for the pair, the 25 expected inside the state shows the product's rate
  // beating the table and not just the operation's 17.
  m.interestadual["SP-SP"] = D("18");
  m.produto.PROD_ALIQ_INTER_ICMS = D("25");
  TItemCalculoNFe fora;
  CascataAliquotaICMS(fora, m.of, &m.produto, m.ctx);
  EXPECT_EQ(fora.NFPROD_ALIQ_ICMS.Valor(), D("12"));
  m.ctx.ufDestinatario = "SP";
  TItemCalculoNFe dentro;
  CascataAliquotaICMS(dentro, m.of, &m.produto, m.ctx);
  EXPECT_EQ(dentro.NFPROD_ALIQ_ICMS.Valor(), D("25"));
}

TEST(TRegrasImpostoItem, CstICMSShowsTheGroupsOfItsCode) {
  struct {
    const char* cst;
    bool basicos, reducao, st, aliquota, desoneracao;
  } casos[] = {
      {"00", true, false, false, true, false}, {"10", true, false, true, true, false},
      {"20", true, true, false, true, true},   {"30", true, false, true, true, true},
      {"40", true, false, false, false, true}, {"51", true, false, false, false, false},
      {"70", true, true, true, true, true},    {"90", true, false, false, false, true},
      {"60", false, true, true, true, false},  // the groups of the hidden page keep their state
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cst);
    TMundo m;
    TItemCalculoNFe it;
    it.NFPROD_CST_ICMS = c.cst;
    // Needs to be new for each case. The three group values expected for "60" are the struct's
    // defaults; a record carried over from "90" would have all three false.
    TVisibilidadeImpostos vis;
    // Without a product and outside edit, neither the NCM rule nor the value steps run, which
    // leaves the flags as the subject.
    RegraCSTICMS(it, vis, m.of, nullptr, m.ctx, false, false);
    EXPECT_EQ(vis.tbsICMSBasicos, c.basicos);
    EXPECT_EQ(vis.tbsCSTRetidos, !c.basicos);
    EXPECT_EQ(vis.gbReducaoICMS, c.reducao);
    EXPECT_EQ(vis.gbST, c.st);
    EXPECT_EQ(vis.gbAliquotaICMS, c.aliquota);
    EXPECT_EQ(vis.desoneracao, c.desoneracao);
  }
}

TEST(TRegrasImpostoItem, Cst60ClearsTheICMSAndSTValues) {
  TMundo m;
  TItemCalculoNFe it;
  it.NFPROD_CST_ICMS = "60";
  // Starting the seven columns at 9 makes any one that ZeraST skipped stand out.
  for (N5* c :
       {&it.NFPROD_IVA, &it.NFPROD_ALIQ_INTERNA, &it.NFPROD_ALIQ_ICMS, &it.NFPROD_REDUCAO_ICMS,
        &it.NFPROD_VR_ST, &it.NFPROD_ST_REDUC_BASE, &it.NFPROD_CARGA_MEDIA})
    *c = D("9");
  TVisibilidadeImpostos vis;
  RegraCSTICMS(it, vis, m.of, nullptr, m.ctx, true, true);
  for (N5* c :
       {&it.NFPROD_IVA, &it.NFPROD_ALIQ_INTERNA, &it.NFPROD_ALIQ_ICMS, &it.NFPROD_REDUCAO_ICMS,
        &it.NFPROD_VR_ST, &it.NFPROD_ST_REDUC_BASE, &it.NFPROD_CARGA_MEDIA})
    EXPECT_EQ(c->Valor(), D("0"));
}

TEST(TRegrasImpostoItem, CstICMSKeepsATypedRateAndRunsTheCascadeOnZero) {
  TMundo m;
  m.interestadual["SP-RJ"] = D("12");
  TItemCalculoNFe it;
  it.NFPROD_CST_ICMS = "20";
  it.NFPROD_ALIQ_ICMS = D("7");
  TVisibilidadeImpostos vis;
  // Two calls on one item: the first finds 7 and must leave it, the second finds 0 and must look
  // the rate up, giving the pair's 12 and not the operation's 17.
  RegraCSTICMS(it, vis, m.of, nullptr, m.ctx, false, true);
  EXPECT_EQ(it.NFPROD_ALIQ_ICMS.Valor(), D("7"));
  it.NFPROD_ALIQ_ICMS = D("0");
  RegraCSTICMS(it, vis, m.of, nullptr, m.ctx, false, true);
  EXPECT_EQ(it.NFPROD_ALIQ_ICMS.Valor(), D("12"));

  // hidden reduction takes the operation's; hidden ST clears the ST base reduction
  TItemCalculoNFe c00;
  c00.NFPROD_CST_ICMS = "00";
  c00.NFPROD_REDUCAO_ICMS = D("50");
  c00.NFPROD_ST_REDUC_BASE = D("8");
  // Here vis still holds the groups of code "20". The rule sets again each flag it reads, so the
  // reuse has no effect on the result.
  RegraCSTICMS(c00, vis, m.of, nullptr, m.ctx, false, true);
  EXPECT_EQ(c00.NFPROD_REDUCAO_ICMS.Valor(), D("3"));
  EXPECT_EQ(c00.NFPROD_ST_REDUC_BASE.Valor(), D("0"));
  EXPECT_EQ(c00.NFPROD_CARGA_MEDIA.Valor(), D("4"));

  // outside edit nothing changes
  TItemCalculoNFe lido;
  lido.NFPROD_CST_ICMS = "00";
  lido.NFPROD_REDUCAO_ICMS = D("50");
  // The same code and reduction as just above, where edit turned 50 into the operation's 3; only
  // emEdicao differs.
  RegraCSTICMS(lido, vis, m.of, nullptr, m.ctx, false, false);
  EXPECT_EQ(lido.NFPROD_REDUCAO_ICMS.Valor(), D("50"));
}

TEST(TRegrasImpostoItem, NcmRuleOfTheStateReplacesMarginOnlyForANewProduct) {
  TMundo m;
  // Any key but 0 will do, since the lookup ignores it; 0 would end the rule before the lookup.
  m.produto.PROD_FK_NCM = 7;
  m.ncm = TTributacaoUFCalculo{"P", D("35"), D("19")};
  TItemCalculoNFe it;
  // Code "10" shows the ST group, which the NCM rule requires.
  it.NFPROD_CST_ICMS = "10";
  it.NFPROD_IVA = D("40");
  it.NFPROD_ALIQ_INTERNA = D("18");
  TVisibilidadeImpostos vis;
  RegraCSTICMS(it, vis, m.of, &m.produto, m.ctx, false, true);  // same product
  EXPECT_EQ(it.NFPROD_IVA.Valor(), D("40"));
  EXPECT_EQ(it.NFPROD_ALIQ_INTERNA.Valor(), D("18"));
  RegraCSTICMS(it, vis, m.of, &m.produto, m.ctx, true, true);  // another product
  EXPECT_EQ(it.NFPROD_IVA.Valor(), D("35"));
  EXPECT_EQ(it.NFPROD_ALIQ_INTERNA.Valor(), D("19"));
  // The item holds 35 and 19 at this point, so the zeros expected next prove that a missing rule
  // overwrites the old values.
  m.ncm.reset();
  RegraCSTICMS(it, vis, m.of, &m.produto, m.ctx, true, true);
  EXPECT_EQ(it.NFPROD_IVA.Valor(), D("0"));
  EXPECT_EQ(it.NFPROD_ALIQ_INTERNA.Valor(), D("0"));
}

TEST(TRegrasImpostoItem, CsosnGroups) {
  TMundo m;
  m.ctx.regimeTributarioEmpresa = "S";
  TItemCalculoNFe it;
  it.NFPROD_CSOSN = "101";
  it.NFPROD_ALIQ_ICMS = D("5");
  it.NFPROD_IVA = D("30");
  TVisibilidadeImpostos vis;
  RegraCSOSN(it, vis, nullptr, m.ctx, false);
  EXPECT_TRUE(vis.tbsICMSBasicos);
  EXPECT_FALSE(vis.gbAliquotaICMS);
  EXPECT_FALSE(vis.gbReducaoICMS);
  EXPECT_FALSE(vis.gbST);
  EXPECT_EQ(it.NFPROD_ALIQ_ICMS.Valor(), D("5"));  // hidden, kept
  EXPECT_EQ(it.NFPROD_IVA.Valor(), D("30"));

  // The call for "101" left these flags false, so true can only come from this one.
  it.NFPROD_CSOSN = "900";
  RegraCSOSN(it, vis, nullptr, m.ctx, false);
  EXPECT_TRUE(vis.gbAliquotaICMS && vis.gbReducaoICMS && vis.gbST);

  // The rate of 5 and the margin of 30 set at the start are still there, so the zeros below are
  // the work of code "500".
  it.NFPROD_CSOSN = "500";
  RegraCSOSN(it, vis, nullptr, m.ctx, false);
  EXPECT_FALSE(vis.tbsICMSBasicos);
  EXPECT_TRUE(vis.tbsCSTRetidos);
  EXPECT_EQ(it.NFPROD_ALIQ_ICMS.Valor(), D("0"));
  EXPECT_EQ(it.NFPROD_IVA.Valor(), D("0"));
}

TEST(TRegrasImpostoItem, IpiPisCofinsGroupsByCode) {
  TMundo m;
  struct {
    const char* cst;
    // One expectation serves PIS and COFINS because they share a code list. "05" and "09" are in
    // that list and in the IPI one, "00" and "50" only in the IPI one, "99" in neither.
    bool ipi, pisCofins;
  } casos[] = {{"00", true, false}, {"01", false, true},  {"05", true, true}, {"49", false, true},
               {"50", true, false}, {"99", false, false}, {"09", true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cst);
    TItemCalculoNFe it;
    it.NFPROD_CST_IPI = it.NFPROD_CST_PIS = it.NFPROD_CST_COFINS = c.cst;
    it.NFPROD_ALIQ_PIS = D("1");
    TVisibilidadeImpostos vis;
    RegraCSTIPI(it, vis);
    RegraCSTPIS(it, vis, m.of, true);
    RegraCSTCOFINS(it, vis, m.of, true);
    EXPECT_EQ(vis.gbIPI, c.ipi);
    EXPECT_EQ(vis.gbPIS, c.pisCofins);
    EXPECT_EQ(vis.gbCOFINS, c.pisCofins);
    // The rate must follow the flag: kept at 1 while the group shows, zero once it hides, because
    // the rule runs in edit.
    EXPECT_EQ(it.NFPROD_ALIQ_PIS.Valor(), c.pisCofins ? D("1") : D("0"));
  }
  // an import entry hides PIS and COFINS and clears their rates
  m.of.OF_TIPO_OPERACAO = "E";
  m.of.OF_NF_IMPORT_EXPORT = "S";
  TItemCalculoNFe imp;
  // The cases above show the group for "01", so hiding it here is due to the operation alone.
  imp.NFPROD_CST_PIS = "01";
  imp.NFPROD_ALIQ_PIS = D("2.1");
  TVisibilidadeImpostos vis;
  RegraCSTPIS(imp, vis, m.of, true);
  EXPECT_FALSE(vis.gbPIS);
  EXPECT_EQ(imp.NFPROD_ALIQ_PIS.Valor(), D("0"));
}

TEST(TRegrasImpostoItem, EditedItemFillsOnlyEmptyColumns) {
  TMundo m;
  m.produto.PROD_ALIQ_IPI = D("8");
  m.produto.PROD_FK_ORIGEM_MERCADORIA = "1";
  m.produto.PROD_FK_UNIDADE = 3;
  TItemCalculoNFe it;
  // A code with a zero rate: the stored code must hold back the rate as well, so 0 is expected and
  // not the operation's 1.65.
  it.NFPROD_CST_PIS = "07";
  // The opposite case, a rate without a code: the code is filled with "01" while the 2 stays
  // against the operation's 7.6.
  it.NFPROD_ALIQ_COFINS = D("2");
  CompletaItemEditado(it, m.of, m.produto, m.ctx);
  EXPECT_EQ(it.NFPROD_CST_ORIGEM_MERCADORIA, "1");
  EXPECT_EQ(it.NFPROD_FK_UNIDADE, 3);
  EXPECT_EQ(it.NFPROD_CST_ICMS, "00");
  // No pair is registered, and the product has no rate of its own for the state, which leaves the
  // operation's.
  EXPECT_EQ(it.NFPROD_ALIQ_ICMS.Valor(), D("17"));
  EXPECT_EQ(it.NFPROD_CST_IPI, "50");
  EXPECT_EQ(it.NFPROD_ALIQ_IPI.Valor(), D("8"));  // the product's before the operation's
  EXPECT_EQ(it.NFPROD_CST_PIS, "07");             // kept
  EXPECT_EQ(it.NFPROD_ALIQ_PIS.Valor(), D("0"));
  EXPECT_EQ(it.NFPROD_CST_COFINS, "01");
  EXPECT_EQ(it.NFPROD_ALIQ_COFINS.Valor(), D("2"));  // a rate already there stays
  EXPECT_EQ(it.NFPROD_MOD_BASE_ICMS, "V");
}

TEST(TRegrasImpostoItem, ProductTaxesReplaceTheCodesAndRatesItNames) {
  TMundo m;
  m.interestadual["SP-RJ"] = D("12");
  // Code "99" hides the IPI group, which starts out shown in vis. The 5 expected below therefore
  // also proves that the flag is refreshed before the product's rate of 10 is considered.
  m.produto.PROD_FK_CST_IPI = "99";
  m.produto.PROD_ALIQ_IPI = D("10");
  m.produto.PROD_FK_CST_PIS = "01";
  m.produto.PROD_ALIQ_PIS = D("0.65");
  TItemCalculoNFe it;
  it.NFPROD_CST_ICMS = "00";
  it.NFPROD_ALIQ_IPI = D("5");
  TVisibilidadeImpostos vis;
  ImpostosDoProduto(it, vis, m.of, m.produto, m.ctx, true, true);
  EXPECT_EQ(it.NFPROD_CST_IPI, "99");
  EXPECT_FALSE(vis.gbIPI);
  EXPECT_EQ(it.NFPROD_ALIQ_IPI.Valor(), D("5"));  // group hidden: the product's rate not taken
  // The item started without a rate, and the code "00" shows the rate group, so the cascade's
  // table rate goes in.
  EXPECT_EQ(it.NFPROD_ALIQ_ICMS.Valor(), D("12"));
  EXPECT_EQ(it.NFPROD_CST_PIS, "01");
  EXPECT_EQ(it.NFPROD_ALIQ_PIS.Valor(), D("0.65"));
}

TEST(TRegrasImpostoItem, ModalityAndValueKindCaptions) {
  EXPECT_TRUE(RegraModalidadeBase("T", "Preço Tabelado Máximo (Valor)").gbBaseCalculoICMS);
  EXPECT_TRUE(RegraModalidadeBase("M", "Margem Valor Agregado").gbBaseCalculoICMS);
  // Value and text act separately: "P" keeps the base group hidden, and the text changes the
  // caption and drops the percent label.
  auto pauta = RegraModalidadeBase("P", "Pauta (Valor)");
  EXPECT_FALSE(pauta.gbBaseCalculoICMS);
  EXPECT_EQ(pauta.tituloAliquota, "Valor ICMS");
  EXPECT_FALSE(pauta.rotuloPercentual);
  // This text also contains "Valor", but the match is on the whole text, so the default caption
  // stays.
  EXPECT_EQ(RegraModalidadeBase("V", "Valor da Operação").tituloAliquota, "Alíquota ICMS");
  // The blanks are compared too; only the COFINS rate caption has none.
  EXPECT_EQ(TipoValorIPI(0).titulo, " Alíquota IPI ");
  EXPECT_EQ(TipoValorPIS(1).titulo, " Valor PIS ");
  EXPECT_FALSE(TipoValorCOFINS(1).rotuloPercentual);
  EXPECT_EQ(TipoValorCOFINS(0).titulo, "Alíquota COFINS");
}

}  // namespace
