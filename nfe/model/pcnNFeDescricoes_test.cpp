/*
 * Checks the DANFE description functions against literal expected texts, through one table of
 * cases run by a single test. Each row holds a label, a deferred call and the text wanted; the
 * loop at the end makes the call and compares. The rows share no state, so their order is free and
 * a new case needs only a new row.
 */
#include "nfe/model/pcnNFeDescricoes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Caso {
  const char* name;
  // Holding the call as a callable with no arguments lets functions with different parameter
  // types, and the two-argument freight one, share one table. Nothing runs while the table is
  // built.
  std::function<std::string()> chamada;
  // Compared byte for byte, so accents, spaces and the encoding of this source must match what the
  // function returns.
  const char* texto;
};

TEST(NFeDescricoes, TabelasDoDANFE) {
  // Several tables are probed on both sides of their last code: colour 16 gives "16-FANTASIA",
  // while 17 gives "17NÃO DEFINIDA". Restrictions 5 and 7 lie in a gap below 9. Colours "7" and
  // "07" must give the same text, and an empty colour leaves the suffix alone.
  const Caso casos[] = {
      {"restricao 0", [] { return RestricaoVeiculoDescricao(0); }, "0-NÃO HÁ"},
      {"restricao 9", [] { return RestricaoVeiculoDescricao(9); }, "9-OUTRAS"},
      {"restricao fora da tabela", [] { return RestricaoVeiculoDescricao(5); }, "5NÃO DEFINIDO"},
      {"restricao 7", [] { return RestricaoVeiculoDescricao(7); }, "7NÃO DEFINIDO"},
      {"cor sem zero", [] { return CorDenatranDescricao("7"); }, "07-GRENÁ"},
      {"cor com zero", [] { return CorDenatranDescricao("07"); }, "07-GRENÁ"},
      {"cor 16", [] { return CorDenatranDescricao("16"); }, "16-FANTASIA"},
      {"cor vazia", [] { return CorDenatranDescricao(""); }, "NÃO DEFINIDA"},
      {"cor texto", [] { return CorDenatranDescricao("XX"); }, "XXNÃO DEFINIDA"},
      {"cor 17", [] { return CorDenatranDescricao("17"); }, "17NÃO DEFINIDA"},
      {"condicao acabado", [] { return CondicaoVeiculoDescricao(TpcnCondicaoVeiculo::cvAcabado); },
       "1-ACABADO"},
      {"condicao semi", [] { return CondicaoVeiculoDescricao(TpcnCondicaoVeiculo::cvSemiAcabado); },
       "3-SEMI-ACABADO"},
      {"VIN R", [] { return VINDescricao("R"); }, "R-REMARCADO"},
      {"VIN N", [] { return VINDescricao("N"); }, "N-NORMAL"},
      {"VIN minusculo", [] { return VINDescricao("r"); }, "NÃO DEFINIDA"},
      {"especie 5", [] { return EspecieVeiculoDescricao(5); }, "05-TRAÇÃO"},
      {"especie 7", [] { return EspecieVeiculoDescricao(7); }, "07-COLEÇÃO"},
      {"especie 0", [] { return EspecieVeiculoDescricao(0); }, "0NÃO DEFINIDA"},
      {"tipo 1", [] { return TipoVeiculoDescricao(1); }, "01-BICICLETA"},
      {"tipo 16", [] { return TipoVeiculoDescricao(16); }, "16-CARRO DE MÃO"},
      {"tipo 26", [] { return TipoVeiculoDescricao(26); }, "26-MOTOR-CASA"},
      {"tipo 27", [] { return TipoVeiculoDescricao(27); }, "27NÃO DEFINIDO"},
      {"combustivel 1", [] { return CombustivelVeiculoDescricao("1"); }, "01-ÁLCOOL"},
      {"combustivel 10 com espacos", [] { return CombustivelVeiculoDescricao("10"); },
       "10-DIESEL / GNC"},
      {"combustivel 18", [] { return CombustivelVeiculoDescricao("18"); }, "18-GASOLINA/ELÉTRICO"},
      {"combustivel 19", [] { return CombustivelVeiculoDescricao("19"); }, "19NÃO DEFINIDO"},
      {"combustivel texto", [] { return CombustivelVeiculoDescricao("A"); }, "ANÃO DEFINIDO"},
      {"operacao concessionaria",
       [] { return TipoOperacaoDescricao(TpcnTipoOperacao::toVendaConcessionaria); },
       "1-VENDA CONCESSIONÁRIA"},
      {"operacao faturamento",
       [] { return TipoOperacaoDescricao(TpcnTipoOperacao::toFaturamentoDireto); },
       "2-FAT. DIRETO CONS. FINAL"},
      {"operacao outros", [] { return TipoOperacaoDescricao(TpcnTipoOperacao::toOutros); },
       "0-OUTROS"},
      {"arma permitida", [] { return TipoArmaDescricao(TpcnTipoArma::taUsoPermitido); },
       "0-USO PERMITIDO"},
      {"arma restrita", [] { return TipoArmaDescricao(TpcnTipoArma::taUsoRestrito); },
       "1-USO RESTRITO"},
      {"frete emitente 3.10",
       [] {
         return ModalidadeFreteDescricao(TpcnModalidadeFrete::mfContaEmitente, TpcnVersaoDF::ve310);
       },
       "0 - EMITENTE"},
      {"frete remetente 4.00",
       [] {
         // Same enumerator as the row before, so only the layout version can turn "EMITENTE" into
         // "REMETENTE".
         return ModalidadeFreteDescricao(TpcnModalidadeFrete::mfContaEmitente, TpcnVersaoDF::ve400);
       },
       "0 - REMETENTE"},
      {"frete destinatario 3.10",
       [] {
         return ModalidadeFreteDescricao(TpcnModalidadeFrete::mfContaDestinatario,
                                         TpcnVersaoDF::ve310);
       },
       "1 - DEST/REM"},
      {"frete destinatario 4.00",
       [] {
         return ModalidadeFreteDescricao(TpcnModalidadeFrete::mfContaDestinatario,
                                         TpcnVersaoDF::ve400);
       },
       "1 - DESTINATARIO"},
      {"sem frete",
       [] {
         // Code 9 is checked under a layout older than 4.00 only.
         return ModalidadeFreteDescricao(TpcnModalidadeFrete::mfSemFrete, TpcnVersaoDF::ve200);
       },
       "9 - SEM FRETE"},
  };
  for (const Caso& c : casos) {
    // Adds the row's label to a failure message, since all rows fail at the same source line.
    SCOPED_TRACE(c.name);
    // EXPECT rather than ASSERT, so a mismatch is recorded and the remaining rows still run. The
    // std::string on the left makes this compare contents, not pointers.
    EXPECT_EQ(c.chamada(), c.texto);
  }
}

}  // namespace
