// The totals pass against what SEFAZ checks: the amounts it computes, stored in the invoice's
// rows, built into the note, must pass the official schema and the local rules that reconcile
// the totals with the items.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "app/nfe/TCalculoNFe.h"
#include "app/nfe/testsupport/ColunasCalculo.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/component/ZUZaNFeRegrasNegocios.h"

namespace {

TDecimal D(const char* s) { return TDecimal::FromString(s); }

// ColunasDoItem writes back the amounts and the ICMS CST but not the CSTs of PIS and COFINS, so
// those set here must agree with the stored row and with the rows the test inserts.
TItemCalculoNFe ItemDoBanco(const char* total) {
  // the stored item of the test database: CST 00 at 18 %, PIS and COFINS 01
  TItemCalculoNFe it;
  it.NFPROD_QUANTIDADE = D("1");
  it.NFPROD_VALOR_TOTAL = D(total);
  it.NFPROD_CST_ICMS = "00";
  it.NFPROD_CST_IPI = "";
  it.NFPROD_CST_PIS = "01";
  it.NFPROD_CST_COFINS = "01";
  it.NFPROD_MOD_BASE_ICMS = "V";
  it.NFPROD_ALIQ_ICMS = D("18");
  it.NFPROD_ALIQ_PIS = D("1.65");
  it.NFPROD_ALIQ_COFINS = D("7.6");
  return it;
}

// The preprocessor turns each name in COLUNAS_ITEM into both the column name and the member read,
// so a column added to that list is stored here with no further edit. The ICMS CST is text and has
// no decimal value, so it is appended by hand.
TColunas ColunasDoItem(const TItemCalculoNFe& it) {
  TColunas c;
#define GUARDA(col) c.push_back({#col, Num(it.col.Valor().ToString())});
  COLUNAS_ITEM(GUARDA)
#undef GUARDA
  c.push_back({"NFPROD_CST_ICMS", Txt(it.NFPROD_CST_ICMS)});
  return c;
}

// monta runs after the test has set its in-state defaults, so a case may override any of them. The
// products total is summed only afterwards, from the items the case leaves.
struct TCaso {
  const char* nome;
  std::function<void(TNFCalculo&, std::vector<TItemCalculoNFe>&, TOperacaoCalculoNFe&)> monta;
};

TEST(TCalculoNFeNota, TotalsOfTheBuiltNotePassTheSumsSefazChecks) {
  // A fixed offset keeps the date and time texts of the note independent of the machine's own
  // zone.
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
  const TCaso casos[] = {
      {"FreteESeguroRateadosNaBaseDoICMS",
       [](TNFCalculo& nf, std::vector<TItemCalculoNFe>& itens, TOperacaoCalculoNFe& of) {
         // The items add up to 200, and 33.33 of 200 is a share of 0.16665. The portions of
         // freight and insurance therefore need rounding, yet must still add up to 10 and 5 in the
         // note.
         nf.NF_VALOR_FRETE = D("10");
         nf.NF_SEGURO = D("5");
         of.OF_BASE_ICMS_FRETE = "S";
         of.OF_BASE_ICMS_SEGURO = "S";
         itens = {ItemDoBanco("100"), ItemDoBanco("33.33"), ItemDoBanco("66.67")};
       }},
      {"DescontoPercentualComPisSemICMS",
       [](TNFCalculo& nf, std::vector<TItemCalculoNFe>& itens, TOperacaoCalculoNFe& of) {
         // 7.5 % gives 2.49975 on 33.33 and 0.75075 on 10.01. Neither fits two places, so the
         // header discount agrees with the items only if both are rounded consistently.
         nf.NF_DESCONTO_PERCENTUAL = D("7.5");
         nf.NF_TIPO_DESCONTO = "P";
         of.OF_BASE_ICMS_DESCONTO = "S";
         of.OF_BASE_PIS_VR_ICMS = "S";
         itens = {ItemDoBanco("33.33"), ItemDoBanco("10.01")};
       }},
      {"ReducaoDeBaseCST20",
       [](TNFCalculo& nf, std::vector<TItemCalculoNFe>& itens, TOperacaoCalculoNFe&) {
         nf.NF_DESPESAS_ADICIONAIS = D("3.33");
         itens = {ItemDoBanco("100"), ItemDoBanco("45.55")};
         for (auto& i : itens) {
           i.NFPROD_CST_ICMS = "20";
           i.NFPROD_REDUCAO_ICMS = D("33.33");
         }
       }},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A new database for each case, because the rows of invoice 1 are altered and items are
    // inserted under fixed ids.
    TNFeBanco b;
    TNFCalculo nf;
    std::vector<TItemCalculoNFe> itens;
    TOperacaoCalculoNFe of;
    of.OF_NF_IMPORT_EXPORT = "N";
    of.OF_TIPO_OPERACAO = "S";
    TContextoCalculoNFe ctx;
    ctx.ufEmpresa = "SP";
    nf.NF_DEST_UF = "SP";
    caso.monta(nf, itens, of);
    TDecimal produtos;
    for (const auto& i : itens) produtos += i.NFPROD_VALOR_TOTAL;
    // The calculation divides by this total to apportion the charges, so it must be set before
    // CalculandoTotais.
    nf.NF_VALOR_TOTAL_PRODUTOS = produtos;
    // The empty sources supply no FCP rate and no state rule.
    CalculandoTotais(nf, itens, of, ctx, {});
    // The header totals are summed from the items, so this must follow the calculation that fills
    // them.
    GravaTotalNF(nf, SomaItensNFe(itens), of, ctx);

    // the computed rows stored as the composition screen stores them
    for (std::size_t k = 0; k < itens.size(); ++k) {
      const int id = static_cast<int>(k) + 1;
      // Item 1 is already in the test database. Further items need a row with their keys and CSTs
      // before the update below can reach it.
      if (id > 1) {
        b.Inserir("NF_PRODUTO", {{"NFPROD_ID", Int(id)},
                                 {"NFPROD_FK_PRODUTO", Int(1)},
                                 {"NFPROD_FK_NF", Int(1)},
                                 {"NFPROD_FK_UNIDADE", Int(1)},
                                 {"NFPROD_CST_ORIGEM_MERCADORIA", Txt("0")},
                                 {"NFPROD_FK_CFOP", Txt("5.102")},
                                 {"NFPROD_CST_PIS", Txt("01")},
                                 {"NFPROD_CST_COFINS", Txt("01")},
                                 {"NFPROD_TIPO_TRIB_IPI", Txt("A")},
                                 {"NFPROD_TIPO_TRIB_PIS", Txt("A")},
                                 {"NFPROD_TIPO_TRIB_COFINS", Txt("A")}});
      }
      TColunas colunas = ColunasDoItem(itens[k]);
      // The quantity is 1, so the unit value equals the item total and quantity times unit value
      // reconciles.
      colunas.push_back(
          {"NFPROD_VALOR_UNITARIO", Num(itens[k].NFPROD_VALOR_TOTAL.Valor().ToString())});
      b.Alterar("NF_PRODUTO", "NFPROD_ID", id, colunas);
    }
    auto n = [](const auto& v) { return Num(v.Valor().ToString()); };
    b.Alterar("NF", "NF_ID", 1,
              {{"NF_VALOR_TOTAL_PRODUTOS", n(nf.NF_VALOR_TOTAL_PRODUTOS)},
               {"NF_VALOR_FRETE", n(nf.NF_VALOR_FRETE)},
               {"NF_SEGURO", n(nf.NF_SEGURO)},
               {"NF_DESPESAS_ADICIONAIS", n(nf.NF_DESPESAS_ADICIONAIS)},
               {"NF_ICMS_BASE", n(nf.NF_ICMS_BASE)},
               {"NF_ICMS_VALOR", n(nf.NF_ICMS_VALOR)},
               {"NF_ICMS_ST_BASE", n(nf.NF_ICMS_ST_BASE)},
               {"NF_ICMS_ST_VALOR", n(nf.NF_ICMS_ST_VALOR)},
               {"NF_IPI_VALOR", n(nf.NF_IPI_VALOR)},
               {"NF_TOTAL_PIS", n(nf.NF_TOTAL_PIS)},
               {"NF_TOTAL_COFINS", n(nf.NF_TOTAL_COFINS)},
               {"NF_DESCONTO", n(nf.NF_DESCONTO)},
               {"NF_TOTAL_FRETE", n(nf.NF_TOTAL_FRETE)},
               {"NF_TOTAL_SEGURO", n(nf.NF_TOTAL_SEGURO)},
               {"NF_TOTAL_DESP_ACESS", n(nf.NF_TOTAL_DESP_ACESS)},
               {"NF_VALOR_TOTAL_NF", n(nf.NF_VALOR_TOTAL_NF)}});
    // The payment follows the computed total, or the note would be paid by an amount other than
    // its own.
    b.Alterar("NF_PAGAMENTO", "NFPAG_ID", 1, {{"NFPAG_VALOR_PAGAMENTO", n(nf.NF_VALOR_TOTAL_NF)}});

    TNFe nota;
    // Loading must come after all the writes above, since the note is built from the stored rows
    // and not from nf and itens.
    b.dmNFe->CarregaNF("1");
    PreparaNotaComponente(nota, true);
    b.dmNFe->GerandoCabecalhoNFe(TpcnTipoEmissao::teNormal, nota, "");
    // A missing item makes the later checks meaningless, so this one ends the test instead of
    // going on.
    ASSERT_EQ(nota.Det.Count(), static_cast<int>(itens.size()));
    EXPECT_EQ(nota.Total.ICMSTot.vNF, nf.NF_VALOR_TOTAL_NF.Valor());

    EXPECT_EQ(EsquemaDaNota(nota), "");
    TParametrosRegrasNFe p;
    p.UFCodigo = 35;
    // Environment and form of emission come from the built note itself, so that the rules
    // comparing them cannot fail and only the amounts are on trial.
    p.Ambiente = nota.Ide.tpAmb;
    p.FormaEmissao = nota.Ide.tpEmis;
    // A fixed moment stands in for the clock, so the result does not depend on the day the test
    // runs.
    p.DataHoraAtual = TDateTime::EncodeDateTime(2026, 12, 10, 10, 30, 0);
    std::string erros;
    EXPECT_TRUE(ValidarRegrasNFe(nota, p, erros)) << erros;
  }
}

}  // namespace
