/*
 * Checks the service-line arithmetic on amounts written as text and parsed by TDecimal, so no
 * binary floating point enters either side. A table of cases feeds single lines to CalculaServico,
 * a second test checks the rounding alone, and the last one adds lines into a note with
 * SomaServicos. The lines must go through CalculaServico first, because the sums rest on their
 * computed fields.
 */
#include "app/nfse/TCalculoServico.h"

#include <gtest/gtest.h>

namespace {

TDecimal D(const char* s) { return TDecimal::FromString(s); }

struct TCaso {
  const char* nome;
  const char *qtde, *unitario, *desc, *iss, *ir, *pis;
  const char *total, *descValor, *valorIss, *valorIr, *valorPis;
};

// The IR is taken on the total plus the ISS: 2000 at 2% gives 40.00, and 1.5% of 2040.00 is 30.60.
// The limit looks at the total alone, so 1000.00 pays none although it reaches 1020.00 with its
// ISS.
const TCaso kCasos[] = {
    {"desconto de 10% e ISS de 5%", "3", "100", "10", "5", "1.5", "0", "270.00", "30.00", "13.50",
     "0", "0"},
    {"IR sobre o total com o ISS", "1", "2000", "0", "2", "1.5", "0.65", "2000.00", "0", "40.00",
     "30.60", "13.00"},
    {"total de 1000,00 não tem IR", "1", "1000", "0", "2", "1.5", "0", "1000.00", "0", "20.00", "0",
     "0"},
    {"total de 1000,01 tem IR", "1", "1000.01", "0", "2", "1.5", "0", "1000.01", "0", "20.00",
     "15.30", "0"},
    {"alíquota negativa conta como 0", "2", "50", "0", "-5", "-1", "-1", "100.00", "0", "0", "0",
     "0"},
    {"quantidade negativa dá total 0", "-2", "50", "0", "5", "1", "1", "0", "0", "0", "0", "0"},
    {"valor unitário negativo dá total 0", "2", "-50", "0", "5", "1", "1", "0", "0", "0", "0", "0"},
    {"quantidade com decimais", "2.75", "10", "0", "5", "0", "0", "27.50", "0", "1.38", "0", "0"},
    {"meio centavo arredonda para cima", "1", "10.10", "0", "0.05", "0", "0", "10.10", "0", "0.01",
     "0", "0"},
};

TEST(CalculaServicoTest, LineTotalsAndTaxesFollowTheRates) {
  for (const TCaso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    TLinhaServico l;
    l.Quantidade = D(c.qtde);
    l.ValorUnitario = D(c.unitario);
    l.DescPerc = D(c.desc);
    l.AliqISS = D(c.iss);
    l.AliqIR = D(c.ir);
    l.AliqPIS = D(c.pis);
    l.IR = D("99");  // a value of an earlier computation goes
    CalculaServico(l);
    EXPECT_EQ(l.ValorTotal, D(c.total)) << l.ValorTotal.ToString();
    EXPECT_EQ(l.DescValor, D(c.descValor)) << l.DescValor.ToString();
    EXPECT_EQ(l.ISS, D(c.valorIss)) << l.ISS.ToString();
    EXPECT_EQ(l.IR, D(c.valorIr)) << l.IR.ToString();
    EXPECT_EQ(l.PIS, D(c.valorPis)) << l.PIS.ToString();
  }
}

// The negative cases tell this rounding from one away from zero: -1.005 becomes -1.00, and only
// past the half does -1.006 become -1.01.
TEST(CalculaServicoTest, RoundTo2RoundsHalvesUp) {
  const std::pair<const char*, const char*> casos[] = {
      {"1.005", "1.01"}, {"1.004", "1.00"}, {"-1.005", "-1.00"}, {"-1.006", "-1.01"}, {"2", "2"}};
  for (const auto& [v, r] : casos) EXPECT_EQ(RoundTo2(D(v)), D(r)) << v;
}

TEST(SomaServicosTest, WithholdingAndRateFollowAllLines) {
  TLinhaServico a, b;
  a.Quantidade = b.Quantidade = 1;
  a.ValorUnitario = D("100");
  a.AliqISS = D("5");
  a.IssDevido = true;
  b.ValorUnitario = D("300");
  b.AliqISS = D("2");
  CalculaServico(a);
  CalculaServico(b);
  const TTotaisNFSe t = SomaServicos({a, b});
  // Line a gives 5 of ISS and line b gives 6. Only a is withheld, so the net value is 400 - 5 - 10
  // = 385.
  EXPECT_EQ(t.Servicos, D("400"));
  EXPECT_EQ(t.ISS, D("11"));  // the ISS of both lines stays the note's ISS
  EXPECT_TRUE(t.Retido);
  EXPECT_EQ(t.IssRetido, D("5"));
  EXPECT_EQ(t.Aliquota, D("2.75"));  // 11 of 400
  EXPECT_EQ(t.Liquido(D("10")), D("385"));

  const TTotaisNFSe so = SomaServicos({b});
  EXPECT_FALSE(so.Retido);
  EXPECT_EQ(so.Aliquota, D("2"));
  EXPECT_EQ(so.Liquido(TDecimal()), D("300"));
}

}  // namespace
