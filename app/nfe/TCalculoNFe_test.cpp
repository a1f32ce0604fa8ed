/*
 * Checks the tax calculation on small invoices held in memory against amounts worked out by hand.
 * A scene gathers the invoice header, items, operation, context and rate tables; a case alters a
 * base scene, runs the calculation and looks up the results by column name. The calculation writes
 * into the scene itself, which lets the table test run it again on its own output and demand the
 * same figures. For header totals the order is calculation first, then SomaItensNFe over the
 * items, then GravaTotalNF. The remaining tests cover error messages, rounding, the Simples credit
 * text and the final total.
 */
#include "app/nfe/TCalculoNFe.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/nfe/testsupport/ColunasCalculo.h"

namespace {

TDecimal D(const char* s) { return TDecimal::FromString(s); }

// Copies the decimal columns of an item into a map keyed by column name. The copy stays as it was
// when the item is calculated again, and two copies can be compared as a whole.
std::map<std::string, TDecimal> Colunas(const TItemCalculoNFe& it) {
  std::map<std::string, TDecimal> m;
#define PEGA(c) m[#c] = it.c.Valor();
  COLUNAS_ITEM(PEGA)
#undef PEGA
  return m;
}

// Holds everything one calculation reads or changes. Copying a scene gives independent invoices,
// because the sources are not stored but built anew by Fontes on each run.
struct TCena {
  TNFCalculo nf;
  std::vector<TItemCalculoNFe> itens;
  TOperacaoCalculoNFe of;
  TContextoCalculoNFe ctx;
  std::map<std::string, TDecimal> fcpUF;       // the state's FCP percentage
  std::map<std::string, TDecimal> fcpProduto;  // the product's FCP rate per state
  std::optional<TTributacaoUFCalculo> tribUF;  // the NCM rule for the recipient's state

  // The lambdas capture this scene by pointer, so the result must not outlive it; Calcular uses it
  // within a single call. A state without an entry yields a zero decimal, which stands for no
  // rate.
  TFontesAliquotasNFe Fontes() const {
    TFontesAliquotasNFe f;
    f.getPFCP = [this](const std::string& uf) {
      auto i = fcpUF.find(uf);
      return i == fcpUF.end() ? TDecimal() : i->second;
    };
    f.getAliqProdFCP = [this](int, const std::string& uf) {
      auto i = fcpProduto.find(uf);
      return i == fcpProduto.end() ? TDecimal() : i->second;
    };
    // Product and state are ignored: the one rule in tribUF answers for every item, and an empty
    // optional means that there is no rule.
    f.CarregaTributacaoUF = [this](int, const std::string&) { return tribUF; };
    return f;
  }
  // Sums the items into the products total and then runs the calculation. A total set by a case is
  // overwritten here, so cases steer it through their items.
  void Calcular() {
    TDecimal total;
    for (const auto& i : itens) total += i.NFPROD_VALOR_TOTAL;
    nf.NF_VALOR_TOTAL_PRODUTOS = total;
    CalculandoTotais(nf, itens, of, ctx, Fontes());
  }
};

// The IPI, PIS and COFINS rates are left unset, so a case shows only the taxes it asks for. Base
// mode "V" derives the ICMS base from the item's value; cases that type their own base switch to
// "T".
TItemCalculoNFe Item(const char* total, const char* quantidade = "1") {
  TItemCalculoNFe it;
  it.NFPROD_VALOR_TOTAL = D(total);
  it.NFPROD_QUANTIDADE = D(quantidade);
  it.NFPROD_CST_ICMS = "00";
  it.NFPROD_CST_IPI = "99";
  it.NFPROD_CST_PIS = "99";
  it.NFPROD_CST_COFINS = "99";
  it.NFPROD_MOD_BASE_ICMS = "V";
  return it;
}

// A scene in the base form: company in SP, regime normal, recipient in RJ, plain sale.
TCena Cena() {
  TCena c;
  c.ctx.ufEmpresa = "SP";
  c.nf.NF_DEST_UF = "RJ";
  c.of.OF_NF_IMPORT_EXPORT = "N";
  c.of.OF_TIPO_OPERACAO = "S";
  return c;
}

// The item index counts from 0, unlike the error messages, which count from 1. The value is parsed
// and compared as a decimal, not as text.
struct TEsperado {
  int item;
  const char* coluna;
  const char* valor;
};

struct TCaso {
  const char* nome;
  std::function<void(TCena&)> monta;
  std::vector<TEsperado> esperado;
  // The figure differs from the worked example of the rules: the mended rule is asserted.
  const char* emenda = "";
};

// Adds 100 of import tax, which enters the ICMS base before the gross-up.
TItemCalculoNFe ItemImportacao(TItemCalculoNFe it) {
  it.NFPROD_IMP_IMPORTACAO = D("100");
  return it;
}

// The table is built on the first call and shared afterwards. Cases do not affect each other,
// since monta changes only the scene handed to it.
const std::vector<TCaso>& Casos() {
  static const std::vector<TCaso> casos = {
      // ---- apportioning ----
      {"FreteDeCemEmTresItensOUltimoLevaADiferenca",
       [](TCena& c) {
         // The expected shares fit a ratio held to three places: 10 / 30 = 0.333, times 100 =
         // 33.30 for the first two items. The last takes what is left, 100 - 66.60 = 33.40, so no
         // cent is lost.
         c.nf.NF_VALOR_FRETE = D("100");
         c.nf.NF_SEGURO = D("100");
         c.nf.NF_DESCONTO_PERCENTUAL = D("100");
         // With type "V" the field named as a percentage holds an amount, here 100 in money.
         c.nf.NF_TIPO_DESCONTO = "V";
         c.itens = {Item("10"), Item("10"), Item("10")};
         for (auto& i : c.itens) i.NFPROD_CST_ICMS = "41";
       },
       {{0, "NFPROD_VALOR_FRETE", "33.30"},
        {1, "NFPROD_VALOR_FRETE", "33.30"},
        {2, "NFPROD_VALOR_FRETE", "33.40"},
        {0, "NFPROD_VALOR_SEGURO", "33.30"},
        {2, "NFPROD_VALOR_SEGURO", "33.40"},
        {0, "NFPROD_NF_VALOR_DESCONTO", "33.30"},
        {1, "NFPROD_NF_VALOR_DESCONTO", "33.30"},
        {2, "NFPROD_NF_VALOR_DESCONTO", "33.40"}}},
      {"FreteDeDezEmUmEDoisNaoPrecisaDeAcerto",
       [](TCena& c) {
         // 1 / 3 held to 0.333 gives 3.33, and 0.667 gives 6.67. These already add up to 10, so
         // the last item's share and the remainder coincide.
         c.nf.NF_VALOR_FRETE = D("10");
         c.itens = {Item("1"), Item("2")};
       },
       {{0, "NFPROD_VALOR_FRETE", "3.33"}, {1, "NFPROD_VALOR_FRETE", "6.67"}}},
      {"DescontoPercentualFicaNaEscalaDaColuna",
       [](TCena& c) {
         c.nf.NF_DESCONTO_PERCENTUAL = D("7.5");
         c.nf.NF_TIPO_DESCONTO = "P";
         c.itens = {Item("33.33")};
       },
       // 2.49975 held to the two places of the column
       {{0, "NFPROD_NF_VALOR_DESCONTO", "2.50"}}},
      {"DescontoEmValorDivididoEntreItensIguais",
       [](TCena& c) {
         // An amount of 5 split over two equal items. Read as a percentage it would give 1.00 each
         // instead of 2.50.
         c.nf.NF_DESCONTO_PERCENTUAL = D("5");
         c.nf.NF_TIPO_DESCONTO = "V";
         c.itens = {Item("20"), Item("20")};
       },
       {{0, "NFPROD_NF_VALOR_DESCONTO", "2.50"}, {1, "NFPROD_NF_VALOR_DESCONTO", "2.50"}}},
      {"OperacaoComplementarDaTudoAoPrimeiroItemENaoCalculaImposto",
       [](TCena& c) {
         c.of.OF_NF_COMPLEMENTAR = "S";
         c.nf.NF_VALOR_FRETE = D("30");
         c.nf.NF_SEGURO = D("20");
         c.nf.NF_DESPESAS_ADICIONAIS = D("10");
         c.itens = {Item("100"), Item("50")};
         // The rate is set so that the expected ICMS of 0 proves that the tax is skipped, not
         // merely that there was nothing to charge.
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
         // The first item takes all 30 of freight, and the 7 typed here must stay although it
         // belongs to no share.
         c.itens[1].NFPROD_VALOR_FRETE = D("7");
       },
       {{0, "NFPROD_VALOR_FRETE", "30"},
        {0, "NFPROD_VALOR_SEGURO", "20"},
        {0, "NFPROD_VALOR_DESP_ACESS", "10"},
        {0, "NFPROD_VALOR_ICMS", "0"},
        {1, "NFPROD_VALOR_FRETE", "7"}}},
      {"NotaComplementarNaoZeraOQueFoiDigitadoNoItem",
       [](TCena& c) {
         // The header carries no insurance, so apportioning would have nothing to give this item.
         // With this purpose the typed 4 has to survive.
         c.nf.NF_FINALIDADE_NFE = "2";
         c.itens = {Item("100")};
         c.itens[0].NFPROD_CST_ICMS = "41";
         c.itens[0].NFPROD_VALOR_SEGURO = D("4");
         c.itens[0].NFPROD_VALOR_IR = D("3");
       },
       {{0, "NFPROD_VALOR_SEGURO", "4"}}},
      // ---- IPI ----
      {"IPIPorAliquotaComFreteNaBase",
       [](TCena& c) {
         // Freight joins the IPI base: 100 + 10 = 110, and 5 % of that is 5.50.
         c.of.OF_BASE_IPI_FRETE = "S";
         c.nf.NF_VALOR_FRETE = D("10");
         c.itens = {Item("100")};
         c.itens[0].NFPROD_CST_IPI = "50";
         c.itens[0].NFPROD_ALIQ_IPI = D("5");
       },
       {{0, "NFPROD_IPI_BASE", "110"}, {0, "NFPROD_VALOR_IPI", "5.50"}}},
      {"IPIPorUnidade",
       [](TCena& c) {
         c.itens = {Item("100", "4")};
         c.itens[0].NFPROD_CST_IPI = "50";
         // With type "V" the rate is money per unit: 4 x 1.25 = 5. The result goes to the per-unit
         // column, and NFPROD_VALOR_IPI is expected to stay 0.
         c.itens[0].NFPROD_TIPO_TRIB_IPI = "V";
         c.itens[0].NFPROD_ALIQ_IPI = D("1.25");
       },
       {{0, "NFPROD_IPI_TOTAL_UND_TRIB", "5"}, {0, "NFPROD_VALOR_IPI", "0"}}},
      // ---- Simples Nacional ----
      {"CSOSN101CreditoDoSimples",
       [](TCena& c) {
         c.ctx.regimeTributarioEmpresa = "S";
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CSOSN = "101";
         // The credit is 2.5 % of 1000 = 25. The ICMS rate and base typed below must be cleared,
         // because this CSOSN grants a credit without charging the tax.
         c.itens[0].NFPROD_ALIQ_SIMPLES = D("2.5");
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
         c.itens[0].NFPROD_ICMS_BASE = D("1000");
       },
       {{0, "NFPROD_VALOR_SIMPLES", "25"},
        {0, "NFPROD_ICMS_BASE", "0"},
        {0, "NFPROD_ALIQ_ICMS", "0"}}},
      {"CSOSN500MantemORetido",
       [](TCena& c) {
         c.ctx.regimeTributarioEmpresa = "S";
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CSOSN = "500";
         // The item's own ICMS is cleared, while the amounts retained earlier, set below, pass
         // through unchanged.
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
         c.itens[0].NFPROD_VALOR_ICMS = D("180");
         c.itens[0].NFPROD_BASE_ST_RETIDO = D("900");
         c.itens[0].NFPROD_VR_ICMS_ST_RETIDO = D("40");
       },
       {{0, "NFPROD_VALOR_ICMS", "0"},
        {0, "NFPROD_ALIQ_ICMS", "0"},
        {0, "NFPROD_BASE_ST_RETIDO", "900"},
        {0, "NFPROD_VR_ICMS_ST_RETIDO", "40"}}},
      {"CSOSN201MargemComFCP",
       [](TCena& c) {
         c.ctx.regimeTributarioEmpresa = "S";
         // Own ICMS is 12 % of 1000 = 120. The margin lifts the ST base to 1400, and 18 % of it is
         // 252, less 120 = 132. FCP is 2 % of the own base: 20.
         c.fcpUF["RJ"] = D("2");
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CSOSN = "201";
         c.itens[0].NFPROD_MOD_BASE_ICMS = "V";
         c.itens[0].NFPROD_ALIQ_ICMS = D("12");
         c.itens[0].NFPROD_IVA = D("40");
         c.itens[0].NFPROD_ALIQ_INTERNA = D("18");
       },
       {{0, "NFPROD_ICMS_BASE", "1000"},
        {0, "NFPROD_VALOR_ICMS", "120"},
        {0, "NFPROD_ST_BASE", "1400"},
        {0, "NFPROD_VALOR_ST", "132"},
        {0, "NFPROD_VALOR_FCP", "20"}}},
      {"CSOSN900BaseDigitadaReduzidaUmaVezSo",
       [](TCena& c) {
         c.ctx.regimeTributarioEmpresa = "S";
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CSOSN = "900";
         c.itens[0].NFPROD_MOD_BASE_ICMS = "T";
         // The typed base replaces the item's 1000: 800 less 10 % = 720, and 18 % of 720 is
         // 129.60. The second pass of the table test would show 648 if the reduction were applied
         // again.
         c.itens[0].NFPROD_ICMS_BASE = D("800");
         c.itens[0].NFPROD_REDUCAO_ICMS = D("10");
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
       },
       {{0, "NFPROD_ICMS_BASE", "720"}, {0, "NFPROD_VALOR_ICMS", "129.60"}}},
      // ---- regime normal ----
      {"CST00ComFCPDoEstadoDeDestino",
       [](TCena& c) {
         // The rate is found under the recipient's state, RJ in the base scene, not under the
         // company's.
         c.fcpUF["RJ"] = D("2");
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
       },
       {{0, "NFPROD_ICMS_BASE", "1000"},
        {0, "NFPROD_VALOR_ICMS", "180"},
        {0, "NFPROD_PERC_FCP", "2"},
        {0, "NFPROD_VALOR_FCP", "20"}}},
      {"CST00ComTaxaDeFCPDoProdutoPreferida",
       [](TCena& c) {
         c.fcpUF["RJ"] = D("2");
         // Both sources have a rate for RJ; the product's 1 % must win over the state's 2 %,
         // giving 10 and not 20.
         c.fcpProduto["RJ"] = D("1");
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
       },
       {{0, "NFPROD_PERC_FCP", "1"}, {0, "NFPROD_VALOR_FCP", "10"}}},
      {"CST20ReducaoDeBase",
       [](TCena& c) {
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CST_ICMS = "20";
         // 1000 less 10 % = 900, and 18 % of 900 = 162.
         c.itens[0].NFPROD_REDUCAO_ICMS = D("10");
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
       },
       {{0, "NFPROD_ICMS_BASE", "900"}, {0, "NFPROD_VALOR_ICMS", "162"}}},
      {"CST20BaseDigitadaReduzidaUmaVezSo",
       [](TCena& c) {
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CST_ICMS = "20";
         c.itens[0].NFPROD_MOD_BASE_ICMS = "T";
         // The typed 500 is reduced to 450, and 18 % of it is 81. A repeated reduction would leave
         // 405 on the second pass.
         c.itens[0].NFPROD_ICMS_BASE = D("500");
         c.itens[0].NFPROD_REDUCAO_ICMS = D("10");
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
       },
       {{0, "NFPROD_ICMS_BASE", "450"}, {0, "NFPROD_VALOR_ICMS", "81"}}},
      {"CST10OutroEstadoSemConsumidorFinalMargem",
       [](TCena& c) {
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "10";
         i.NFPROD_CST_IPI = "50";
         // IPI enters the ST base but not the own base: (1000 + 100) x 1.4 = 1540. ST is 18 % of
         // 1540 = 277.20, less the own 120 = 157.20.
         i.NFPROD_ALIQ_IPI = D("10");
         i.NFPROD_ALIQ_ICMS = D("12");
         i.NFPROD_IVA = D("40");
         i.NFPROD_ALIQ_INTERNA = D("18");
       },
       {{0, "NFPROD_VALOR_IPI", "100"},
        {0, "NFPROD_VALOR_ICMS", "120"},
        {0, "NFPROD_ST_BASE", "1540"},
        {0, "NFPROD_VALOR_ST", "157.20"}}},
      {"CST10FCPSTNoMesmoEstadoDescontaOProprio",
       [](TCena& c) {
         // Recipient and company are now in the same state, which is what lets the own FCP be
         // taken off the FCP-ST. ST itself is 270 - 180 = 90.
         c.nf.NF_DEST_UF = "SP";
         c.fcpProduto["SP"] = D("2");
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "10";
         i.NFPROD_ALIQ_ICMS = D("18");
         i.NFPROD_IVA = D("50");
         i.NFPROD_ALIQ_INTERNA = D("18");
       },
       // ST base 1500; FCP-ST 30.00 less the own 20.00
       {{0, "NFPROD_ST_BASE", "1500"},
        {0, "NFPROD_VALOR_ST", "90"},
        {0, "NFPROD_FCP_BASE_ST", "1500"},
        {0, "NFPROD_VALOR_FCP_ST", "10"},
        {0, "NFPROD_VALOR_FCP", "0"}}},
      {"CST10CargaMediaParaMTComDestinatarioDoSimples",
       [](TCena& c) {
         c.nf.NF_DEST_UF = "MT";
         // The figures fit the 5 % load raised by half to 7.5 %: ST is 75, and the base is (120 +
         // 75) / 0.075 = 2600. No internal rate is set, so this path must work without dividing by
         // it.
         c.nf.NF_DEST_REGIME_TRIBUTARIO = "S";
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "10";
         i.NFPROD_CARGA_MEDIA = D("5");
         i.NFPROD_ALIQ_ICMS = D("12");
       },
       {{0, "NFPROD_VALOR_ICMS", "120"},
        {0, "NFPROD_VALOR_ST", "75"},
        {0, "NFPROD_ST_BASE", "2600"}}},
      {"CST10CargaMediaParaMTDestinatarioNormal",
       [](TCena& c) {
         c.nf.NF_DEST_UF = "MT";
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "10";
         i.NFPROD_CARGA_MEDIA = D("5");
         i.NFPROD_ALIQ_ICMS = D("12");
         // For a recipient outside the Simples the internal rate is the divisor, so it may not be
         // zero; the error test below covers that.
         i.NFPROD_ALIQ_INTERNA = D("17");
       },
       // (120 + 50) / 0.17 = 1000.00; ST 5 % of 1000
       {{0, "NFPROD_ST_BASE", "1000"}, {0, "NFPROD_VALOR_ST", "50"}}},
      {"CST10ConsumidorFinalOutroEstadoDiferencialDeAliquota",
       [](TCena& c) {
         // For a final consumer in another state ST is the gap between the two rates: 18 - 12 = 6
         // points of 1000 = 60. The margin typed below is not used and is cleared, and RJ's FCP
         // rate must not produce any FCP.
         c.of.OF_NF_VENDA_CONSUMIDOR_FINAL = "S";
         c.fcpUF["RJ"] = D("2");
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "10";
         i.NFPROD_ALIQ_ICMS = D("18");
         i.NFPROD_ALIQ_INTERNA = D("12");
         i.NFPROD_IVA = D("30");
       },
       {{0, "NFPROD_ST_BASE", "1000"},
        {0, "NFPROD_VALOR_ST", "60"},
        {0, "NFPROD_IVA", "0"},
        {0, "NFPROD_VALOR_ICMS", "180"},
        {0, "NFPROD_VALOR_FCP", "0"},
        {0, "NFPROD_VALOR_FCP_ST", "0"}}},
      {"CST30SemRegraDaUFMargem",
       [](TCena& c) {
         // With no state rule in the scene the margin path applies. The FCP-ST is 2 % of the ST
         // base, 1400, with no own FCP taken off: 28.
         c.fcpUF["RJ"] = D("2");
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "30";
         i.NFPROD_ALIQ_ICMS = D("12");
         i.NFPROD_IVA = D("40");
         i.NFPROD_ALIQ_INTERNA = D("18");
       },
       // ST base 1400, ST 252 - 120; the ICMS itself is not charged
       {{0, "NFPROD_ST_BASE", "1400"},
        {0, "NFPROD_VALOR_ST", "132"},
        {0, "NFPROD_ICMS_BASE", "0"},
        {0, "NFPROD_VALOR_ICMS", "0"},
        {0, "NFPROD_VALOR_FCP_ST", "28"}}},
      {"CST30PautaDaUF",
       [](TCena& c) {
         // Under the state's "T" rule NFPROD_IVA is no longer a percentage but a price per unit,
         // to be multiplied by the quantity.
         c.tribUF = TTributacaoUFCalculo{"T", D("0"), D("0")};
         c.itens = {Item("1000", "10")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "30";
         i.NFPROD_ALIQ_ICMS = D("12");
         i.NFPROD_IVA = D("150");
         i.NFPROD_ALIQ_INTERNA = D("18");
       },
       // 10 x 150 = 1500; ST 270 - 120
       {{0, "NFPROD_ST_BASE", "1500"}, {0, "NFPROD_VALOR_ST", "150"}}},
      {"CST40ZeraICMSSTEFCPNaNotaNormal",
       [](TCena& c) {
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "40";
         // Amounts left over from earlier input, retained ST included, must be cleared so that an
         // untaxed item does not carry them into the note.
         i.NFPROD_ICMS_BASE = D("1000");
         i.NFPROD_VALOR_ICMS = D("180");
         i.NFPROD_BASE_ST_RETIDO = D("5");
       },
       {{0, "NFPROD_ICMS_BASE", "0"},
        {0, "NFPROD_VALOR_ICMS", "0"},
        {0, "NFPROD_BASE_ST_RETIDO", "0"}}},
      {"CST60MantemORetido",
       [](TCena& c) {
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "60";
         // The own base is cleared as for CST 40, but here the retained amounts have to stay.
         i.NFPROD_ICMS_BASE = D("1000");
         i.NFPROD_BASE_ST_RETIDO = D("700");
         i.NFPROD_VR_ICMS_ST_RETIDO = D("30");
       },
       {{0, "NFPROD_ICMS_BASE", "0"},
        {0, "NFPROD_BASE_ST_RETIDO", "700"},
        {0, "NFPROD_VR_ICMS_ST_RETIDO", "30"}}},
      {"CST70ReducaoComST",
       [](TCena& c) {
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "70";
         i.NFPROD_REDUCAO_ICMS = D("10");
         i.NFPROD_ALIQ_ICMS = D("12");
         i.NFPROD_IVA = D("40");
         i.NFPROD_ALIQ_INTERNA = D("18");
       },
       // base 900, ICMS 108; ST base on the unreduced 1000: 1400, ST 252 - 108
       {{0, "NFPROD_ICMS_BASE", "900"},
        {0, "NFPROD_VALOR_ICMS", "108"},
        {0, "NFPROD_ST_BASE", "1400"},
        {0, "NFPROD_VALOR_ST", "144"}}},
      {"CST70ComCargaMediaNaoMudaNada",
       [](TCena& c) {
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "70";
         i.NFPROD_CARGA_MEDIA = D("3");
         // 11 and 13 are marks that no calculation on 1000 would give, so finding them again
         // proves that the columns were left alone.
         i.NFPROD_ICMS_BASE = D("11");
         i.NFPROD_VALOR_ST = D("7");
         i.NFPROD_ST_BASE = D("13");
         i.NFPROD_ALIQ_ICMS = D("12");
       },
       {{0, "NFPROD_ICMS_BASE", "11"}, {0, "NFPROD_ST_BASE", "13"}}},
      {"SuframaCST10ZeraICMSEDaODescontoDoICMS",
       [](TCena& c) {
         // The ICMS of 120 is not charged but granted as a discount. It still counts as the own
         // tax when ST is worked out, which is why ST is 78 and not 198.
         c.of.OF_NF_ZONA_FRANCA_MANAUS = "S";
         c.nf.NF_DEST_UF = "AM";
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "10";
         i.NFPROD_ALIQ_ICMS = D("12");
         i.NFPROD_IVA = D("10");
         i.NFPROD_ALIQ_INTERNA = D("18");
       },
       // ST base 1100, ST 198 - 120
       {{0, "NFPROD_ICMS_BASE", "0"},
        {0, "NFPROD_VALOR_ICMS", "0"},
        {0, "NFPROD_NF_VALOR_DESCONTO", "120"},
        {0, "NFPROD_ST_BASE", "1100"},
        {0, "NFPROD_VALOR_ST", "78"}}},
      {"SuframaCST00DescontoDeSeteMaisPisCofins",
       [](TCena& c) {
         // The discount is 7 % of 1000 plus PIS and COFINS: 70 + 16.50 + 76 = 162.50. The last
         // two, 92.50, return as other charges. The recipient stays in RJ, so it is this flag and
         // not the state that selects the rule.
         c.of.OF_NF_ZONA_FRANCA_MANAUS = "S";
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CST_PIS = "01";
         c.itens[0].NFPROD_ALIQ_PIS = D("1.65");
         c.itens[0].NFPROD_CST_COFINS = "01";
         c.itens[0].NFPROD_ALIQ_COFINS = D("7.6");
       },
       // the PIS and COFINS of a SUFRAMA sale move to the other charges
       {{0, "NFPROD_NF_VALOR_DESCONTO", "162.50"},
        {0, "NFPROD_VALOR_PIS", "0"},
        {0, "NFPROD_VALOR_DESP_ACESS", "92.50"}}},
      // ---- imports ----
      {"ImportacaoCST00DivideOBasePeloFator",
       [](TCena& c) {
         c.of.OF_NF_IMPORT_EXPORT = "S";
         c.of.OF_TIPO_OPERACAO = "E";
         // The base becomes 1000 + 100 import tax = 1100. Dividing by 1 - 0.18 makes the tax part
         // of its own base, and 18 % of 1341.46 is 241.46.
         c.itens = {ItemImportacao(Item("1000"))};
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
       },
       // 1100 / 0.82
       {{0, "NFPROD_ICMS_BASE", "1341.46"}, {0, "NFPROD_VALOR_ICMS", "241.46"}}},
      {"ImportacaoCST30DivideComoAsOutrasRegras",
       [](TCena& c) {
         c.of.OF_NF_IMPORT_EXPORT = "S";
         c.of.OF_TIPO_OPERACAO = "E";
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CST_ICMS = "30";
         c.itens[0].NFPROD_ALIQ_ICMS = D("18");
         c.itens[0].NFPROD_IMP_DESP_ADUANEIRAS = D("100");
         c.of.OF_BASE_ICMS_FRETE = "S";
       },
       // (1000 + 100 customs) / 0.82 = 1341.46, seen in the ST base (no margin)
       {{0, "NFPROD_ST_BASE", "1341.46"}},
       "the gross-up of CST 30 multiplied: 1100 x 0.82 = 902.00"},
      {"ImportacaoCST10ContaADespesaAduaneiraUmaVez",
       [](TCena& c) {
         c.of.OF_NF_IMPORT_EXPORT = "S";
         c.of.OF_TIPO_OPERACAO = "E";
         // The note has no freight, so this flag is on only to show that it does not bring the
         // customs expenses in a second time.
         c.of.OF_BASE_ICMS_FRETE = "S";
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "10";
         i.NFPROD_ALIQ_ICMS = D("18");
         i.NFPROD_IMP_IMPORTACAO = D("50");
         i.NFPROD_IMP_DESP_ADUANEIRAS = D("100");
       },
       // (1000 + 50 + 100) / 0.82 = 1402.44
       {{0, "NFPROD_ICMS_BASE", "1402.44"}},
       "customs expenses were added twice with the freight flag: 1502.44"},
      {"ImportacaoCST20ReducaoDeSCPeloFator",
       [](TCena& c) {
         c.of.OF_NF_IMPORT_EXPORT = "S";
         c.of.OF_TIPO_OPERACAO = "E";
         // For SC the base is grossed up by the full rate first and reduced afterwards, hence 1125
         // against the 1097.56 of the next case with the same item.
         c.of.OF_UF_TIPO_RED_IMPORTACAO = "SC";
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "20";
         i.NFPROD_ALIQ_ICMS = D("20");
         i.NFPROD_REDUCAO_ICMS = D("10");
       },
       // 1000 / 0.80 = 1250, reduced by 10 %
       {{0, "NFPROD_ICMS_BASE", "1125"}, {0, "NFPROD_VALOR_ICMS", "225"}}},
      {"ImportacaoCST20ReducaoNoFatorForaDeSC",
       [](TCena& c) {
         c.of.OF_NF_IMPORT_EXPORT = "S";
         c.of.OF_TIPO_OPERACAO = "E";
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_CST_ICMS = "20";
         i.NFPROD_ALIQ_ICMS = D("20");
         // Outside SC the reduction counts twice by rule: once inside the factor, which becomes
         // 0.82 instead of 0.80, and once on the resulting base.
         i.NFPROD_REDUCAO_ICMS = D("10");
       },
       // 1000 / ((100 - 0.2 x 90) / 100) = 1219.51; less 10 %: 1097.56
       {{0, "NFPROD_ICMS_BASE", "1097.56"}, {0, "NFPROD_VALOR_ICMS", "219.51"}}},
      // ---- PIS and COFINS ----
      {"PisCofinsSobreOTotalMenosICMS",
       [](TCena& c) {
         // The flag acts on PIS alone: (1000 - 180) x 1.65 % = 13.53, while COFINS stays on the
         // full 1000 and gives 76.
         c.of.OF_BASE_PIS_VR_ICMS = "S";
         c.itens = {Item("1000")};
         auto& i = c.itens[0];
         i.NFPROD_ALIQ_ICMS = D("18");
         i.NFPROD_CST_PIS = "01";
         i.NFPROD_ALIQ_PIS = D("1.65");
         i.NFPROD_CST_COFINS = "01";
         i.NFPROD_ALIQ_COFINS = D("7.6");
       },
       {{0, "NFPROD_VALOR_PIS", "13.53"}, {0, "NFPROD_VALOR_COFINS", "76"}}},
      {"PisCSTNaoTributadaZeraAliquota",
       [](TCena& c) {
         c.itens = {Item("1000")};
         c.itens[0].NFPROD_CST_PIS = "07";
         c.itens[0].NFPROD_ALIQ_PIS = D("1.65");
         // The typed base is cleared together with the rate, so nothing of a taxed PIS remains on
         // the item.
         c.itens[0].NFPROD_VR_BASE_PIS = D("9");
       },
       {{0, "NFPROD_ALIQ_PIS", "0"}, {0, "NFPROD_VALOR_PIS", "0"}, {0, "NFPROD_VR_BASE_PIS", "0"}}},
      // ---- services ----
      {"ServicoComDeducaoEmValorDescontoEISS",
       [](TCena& c) {
         c.of.OF_SERVICO = "S";
         c.nf.NF_VALOR_DEDUCAO = D("100");
         c.nf.NF_DEDUCAO_POR = "V";
         c.itens = {Item("1000")};
         // The discount lowers the tax but not the stored base: the base is 1000 - 100 = 900, and
         // ISS is 5 % of 900 - 50, which is 42.50.
         c.itens[0].NFPROD_NF_VALOR_DESCONTO = D("50");
         c.itens[0].NFPROD_ALIQ_ISS = D("5");
         c.nf.NF_FINALIDADE_NFE = "2";  // keeps the typed item discount
       },
       {{0, "NFPROD_BASE_ISS", "900"}, {0, "NFPROD_VALOR_ISS", "42.50"}}},
      {"ServicoDeducaoEmValorRateadaEntreItens",
       [](TCena& c) {
         c.of.OF_SERVICO = "S";
         // Equal items take 50 each, so each base is 450 and its ISS 22.50.
         c.nf.NF_VALOR_DEDUCAO = D("100");
         c.itens = {Item("500"), Item("500")};
         for (auto& i : c.itens) i.NFPROD_ALIQ_ISS = D("5");
       },
       {{0, "NFPROD_BASE_ISS", "450"},
        {1, "NFPROD_BASE_ISS", "450"},
        {1, "NFPROD_VALOR_ISS", "22.50"}},
       "the whole deduction came off every item: 400.00 each"},
      {"ServicoPisCofinsArredondaPar",
       [](TCena& c) {
         c.of.OF_SERVICO = "S";
         c.itens = {Item("0.50")};
         auto& i = c.itens[0];
         i.NFPROD_CST_PIS = "01";
         i.NFPROD_ALIQ_PIS = D("1");
         i.NFPROD_CST_COFINS = "01";
         i.NFPROD_ALIQ_COFINS = D("3");
         // IR is not rounded to cents: 1.5 % of 0.50 is kept as 0.0075.
         i.NFPROD_ALIQ_IR = D("1.5");
       },
       // 0.005 -> 0.00 and 0.015 -> 0.02 (halves to even)
       {{0, "NFPROD_VALOR_PIS", "0"},
        {0, "NFPROD_VALOR_COFINS", "0.02"},
        {0, "NFPROD_VR_BASE_PIS", "0.50"},
        {0, "NFPROD_VALOR_IR", "0.0075"}}},
  };
  return casos;
}

TEST(TCalculoNFe, EachCaseGivesTheHandWorkedAmountsAndASecondPassChangesNothing) {
  for (const TCaso& caso : Casos()) {
    SCOPED_TRACE(caso.nome);
    if (*caso.emenda) SCOPED_TRACE(std::string("mended: ") + caso.emenda);
    // Each case starts from a new base scene, so no amount carries over from the one before.
    TCena c = Cena();
    caso.monta(c);
    c.Calcular();
    for (const TEsperado& e : caso.esperado) {
      SCOPED_TRACE(std::string(e.coluna) + " of item " + std::to_string(e.item));
      // Both lookups use at(), so a wrong item index or a misspelt column throws and fails the
      // test instead of comparing against a default.
      EXPECT_EQ(Colunas(c.itens.at(e.item)).at(e.coluna), D(e.valor));
    }
    // The snapshot is taken before the second run because Calcular overwrites the items in place.
    // All the listed columns are compared, not just the asserted ones, so a rule that feeds on its
    // own result shows up here.
    std::vector<std::map<std::string, TDecimal>> primeira;
    for (const auto& i : c.itens) primeira.push_back(Colunas(i));
    c.Calcular();
    for (std::size_t k = 0; k < c.itens.size(); ++k) EXPECT_EQ(Colunas(c.itens[k]), primeira[k]);
  }
}

TEST(TCalculoNFe, ApportioningChecksAndReportsTheItemThatFailed) {
  struct {
    const char* nome;
    std::function<void(TCena&)> monta;
    const char* mensagem;
  } casos[] = {
      {"ProdutosSemValor",
       [](TCena& c) {
         // There is freight to share but the products total is zero, so the ratio has no divisor.
         // The message names the item being worked on when that is found.
         c.nf.NF_VALOR_FRETE = D("10");
         c.itens = {Item("0")};
       },
       "Item 1: O valor total dos produtos da nota é zero: não há como ratear o valor."},
      {"ImportacaoComAliquotaDeCem",
       [](TCena& c) {
         c.of.OF_NF_IMPORT_EXPORT = "S";
         c.of.OF_TIPO_OPERACAO = "E";
         c.itens = {Item("10"), Item("10")};
         // The rate is set on the second item so that the message must say 2; the first passes
         // with a factor of 1. At 100 % the factor is 0 and the base cannot be divided by it.
         c.itens[1].NFPROD_ALIQ_ICMS = D("100");
       },
       "Item 2: Divisão por zero ao calcular o fator de importação (alíquota de ICMS de 100%)."},
      {"CargaMediaSemAliquotaInterna",
       [](TCena& c) {
         c.nf.NF_DEST_UF = "MT";
         c.itens = {Item("10")};
         c.itens[0].NFPROD_CST_ICMS = "10";
         // A medium load for MT without an internal rate leaves zero as the divisor of the ST
         // base.
         c.itens[0].NFPROD_CARGA_MEDIA = D("5");
       },
       "Item 1: Divisão por zero ao calcular a carga média (alíquota interna zero)."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TCena c = Cena();
    caso.monta(c);
    // Ending without an exception is reported as a failure, and an exception of another type
    // passes this catch and fails the test too. The text is compared exactly, accents included.
    try {
      c.Calcular();
      ADD_FAILURE() << "no error";
    } catch (const ECalculoNFe& e) {
      EXPECT_EQ(std::string(e.what()), caso.mensagem);
    }
  }
}

TEST(TCalculoNFe, RoundingRulesOnTies) {
  // kvRoundTo halves away from zero on the exact value: 2.3449 is below the half.
  EXPECT_EQ(RateiaProdutos(D("2.3449"), 0, D("1"), D("1"), 1, 2), D("2.34"));
  // Ties go to the even digit: 2.345 falls to 2.34 while 2.355 rises to 2.36, and the sign makes
  // no difference. 2.3451 lies above the half and rises as usual.
  struct {
    const char* v;
    const char* par;
  } empates[] = {{"2.345", "2.34"},  {"2.355", "2.36"}, {"-2.345", "-2.34"},
                 {"2.3451", "2.35"}, {"0.005", "0"},    {"1.994", "1.99"}};
  for (const auto& e : empates) {
    SCOPED_TRACE(e.v);
    EXPECT_EQ(ArredondaPar(D(e.v), 2), D(e.par));
  }
  EXPECT_EQ(FatorImportacao(D("18")), D("0.82"));
  // The three parts are rounded one by one and then added: 2.33 + 0.55 + 2.53 = 5.41. Rounding the
  // sum once, 16.25 % of 33.33 = 5.416125, would give 5.42.
  EXPECT_EQ(DescontoSuframa(D("33.33"), D("1.65"), D("7.6")), D("2.33") + D("0.55") + D("2.53"));
}

// The credit is set on the item directly and Calcular is not run, so these tests see GravaTotalNF
// alone. Company and operation carry different rates, 3 and 2.5, to show which one reaches the
// text: the operation's.
TCena CenaSimples(const char* totalSimples) {
  TCena c = Cena();
  c.ctx.regimeTributarioEmpresa = "S";
  c.ctx.EMP_ALIQUOTA_SIMPLES = D("3");
  c.of.OF_ALIQ_SIMPLES = D("2.5");
  c.itens = {Item("500")};
  c.itens[0].NFPROD_VALOR_SIMPLES = D(totalSimples);
  return c;
}

// The amount is printed with five places and the rate with two. The spaces at both ends belong to
// the text and count in the comparison.
const char* kCredito125 =
    " PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ 12,50000; CORRESPONDENTE À "
    "ALÍQUOTA DE 2,50%, NOS TERMOS DO ART. 23 DA LC 123/2006. ";

TEST(TCalculoNFe, SimplesCreditTextIsWrittenOnceAndFollowsTheAmount) {
  TCena c = CenaSimples("12.5");
  GravaTotalNF(c.nf, SomaItensNFe(c.itens), c.of, c.ctx);
  EXPECT_EQ(c.nf.NF_SIMPLES_VALOR_TOTAL.Valor(), D("12.5"));
  EXPECT_EQ(c.nf.NF_INFORMACOES_FISCO, kCredito125);

  // A second call on the same header must recognise the text already there and not add it again.
  GravaTotalNF(c.nf, SomaItensNFe(c.itens), c.of, c.ctx);
  EXPECT_EQ(c.nf.NF_INFORMACOES_FISCO, kCredito125);

  // When the credit changes, the new text takes the place of the old one; keeping both would state
  // two amounts on one invoice.
  c.itens[0].NFPROD_VALOR_SIMPLES = D("20");
  GravaTotalNF(c.nf, SomaItensNFe(c.itens), c.of, c.ctx);
  EXPECT_EQ(c.nf.NF_INFORMACOES_FISCO,
            " PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ 20,00000; CORRESPONDENTE "
            "À ALÍQUOTA DE 2,50%, NOS TERMOS DO ART. 23 DA LC 123/2006. ");

  // a text of the operator's before it: the credit text goes first
  TCena d = CenaSimples("12.5");
  // The operator's words must survive, moved behind the credit text and a line break.
  d.nf.NF_INFORMACOES_FISCO = "PEDIDO 12";
  GravaTotalNF(d.nf, SomaItensNFe(d.itens), d.of, d.ctx);
  EXPECT_EQ(d.nf.NF_INFORMACOES_FISCO, std::string(kCredito125) + "\r\nPEDIDO 12");

  // regime normal: no Simples amount and no text
  TCena n = CenaSimples("12.5");
  // The item still carries a credit of 12.5, so it is the company's regime that suppresses both
  // the total and the text.
  n.ctx.regimeTributarioEmpresa = "N";
  GravaTotalNF(n.nf, SomaItensNFe(n.itens), n.of, n.ctx);
  EXPECT_EQ(n.nf.NF_SIMPLES_VALOR_TOTAL.Valor(), D("0"));
  EXPECT_EQ(n.nf.NF_INFORMACOES_FISCO, "");
}

TEST(TCalculoNFe, NumberTextsOfTheCreditText) {
  EXPECT_EQ(FormataNumeroBR(D("1234567.891"), 5, 10), "1.234.567,89100");
  // The third argument limits the significant digits. With 10 of them 123456789.123456 becomes
  // 123456789.1, and the places are then filled with zeros; the value above has just 10 digits and
  // keeps them all.
  EXPECT_EQ(FormataNumeroBR(D("123456789.123456"), 5, 10), "123.456.789,10000");
  EXPECT_EQ(FormataNumeroBR(D("0.5"), 2), "0,50");
  EXPECT_EQ(FormataNumeroBR(D("-1000"), 2), "-1.000,00");
}

TEST(TCalculoNFe, InvoiceTotalsFromTheItems) {
  TCena c = Cena();
  c.nf.NF_VALOR_FRETE = D("100");
  // A value other than "0" is needed here, or the reset that GravaTotalNF makes could not be seen.
  c.nf.NF_EMITIDA = "9";
  c.of.OF_VR_MINIMO_CALC_IR = D("10");
  // 1000 of 1500 is held to 0.667, so freight of 100 splits into 66.70 and the remaining 33.30.
  c.itens = {Item("1000"), Item("500")};
  for (auto& i : c.itens) {
    i.NFPROD_ALIQ_ICMS = D("18");
    i.NFPROD_CST_ICMS = "10";
    i.NFPROD_CST_IPI = "50";
    i.NFPROD_ALIQ_IPI = D("10");
    i.NFPROD_IVA = D("40");
    i.NFPROD_ALIQ_INTERNA = D("18");
  }
  c.of.OF_BASE_ICMS_FRETE = "S";
  c.Calcular();
  TSomasItensNFe somas = SomaItensNFe(c.itens);
  // The items have no IR rate, so the sums are set by hand. This has to happen after SomaItensNFe,
  // which builds them, and before GravaTotalNF, which reads them.
  somas.TOTALIR = D("20");  // the IR threshold is strict
  somas.TOTALBASEIR = D("1500");
  GravaTotalNF(c.nf, somas, c.of, c.ctx);
  // freight 66.70 / 33.30; ICMS bases 1066.70 / 533.30
  EXPECT_EQ(c.nf.NF_TOTAL_FRETE.Valor(), D("100"));
  EXPECT_EQ(c.nf.NF_ICMS_BASE.Valor(), D("1600"));
  // The tax is rounded per item: 192.006 becomes 192.01 and 95.994 becomes 95.99, together 288.00.
  EXPECT_EQ(c.nf.NF_ICMS_VALOR.Valor(), D("288"));
  // Freight is flagged for the ICMS base only, so IPI is 10 % of the bare products: 100 + 50.
  EXPECT_EQ(c.nf.NF_IPI_VALOR.Valor(), D("150"));
  // ST bases: K2(1066.70 + 100) x 1.4 = 1633.38; K2(533.30 + 50) x 1.4 = 816.62
  EXPECT_EQ(c.nf.NF_ICMS_ST_BASE.Valor(), D("2450"));
  // ST: 294.01 - 192.01 = 102.00; 146.99 - 95.99 = 51.00
  EXPECT_EQ(c.nf.NF_ICMS_ST_VALOR.Valor(), D("153"));
  EXPECT_EQ(c.nf.NF_VALOR_IR.Valor(), D("20"));
  // 1500 + 100 freight + 150 IPI + 153 ST
  EXPECT_EQ(c.nf.NF_VALOR_TOTAL_NF.Valor(), D("1903"));
  EXPECT_EQ(c.nf.NF_EMITIDA, "0");

  TCena limite = c;
  // The minimum now equals the IR of 20. An amount that only reaches the minimum is not withheld,
  // and its base is dropped with it.
  limite.of.OF_VR_MINIMO_CALC_IR = D("20");
  GravaTotalNF(limite.nf, somas, limite.of, limite.ctx);
  EXPECT_EQ(limite.nf.NF_VALOR_IR.Valor(), D("0"));
  EXPECT_EQ(limite.nf.NF_BASE_IR.Valor(), D("0"));
}

TEST(TCalculoNFe, ImportTotalAddsICMSAndPisCofins) {
  TNFCalculo nf;
  TOperacaoCalculoNFe of;
  of.OF_NF_IMPORT_EXPORT = "S";
  of.OF_TIPO_OPERACAO = "E";
  nf.NF_VALOR_TOTAL_PRODUTOS = D("1000");
  nf.NF_ICMS_VALOR = D("241.46");
  nf.NF_TOTAL_PIS = D("21");
  nf.NF_TOTAL_COFINS = D("96.5");
  nf.NF_TOTAL_IMPOSTO_IMPORT = D("100");
  nf.NF_TOTAL_FCPST = D("5");  // not part of an import's total
  // 1000 + 241.46 ICMS + 21 PIS + 96.50 COFINS + 100 import tax = 1458.96.
  EXPECT_EQ(TotalizaNF(nf, of), D("1458.96"));
  // The import flag alone is not enough: once the operation is no longer an entry, ICMS, PIS and
  // COFINS drop out and FCP-ST counts, so 1000 + 100 + 5 = 1105.
  of.OF_TIPO_OPERACAO = "S";
  EXPECT_EQ(TotalizaNF(nf, of), D("1105"));
}

}  // namespace
