/*
 * Checks the stateless fiscal-text helpers against fixed inputs and literal answers, with related
 * functions grouped in one test. The larger groups run through tables of rows, where SCOPED_TRACE
 * adds the row's name to a failure message because the rows share one expectation inside a loop.
 * Two checks compare functions with one another instead of with literals: the round trip of
 * escaping and decoding, and the decimal reader against the general one. The tests share no state,
 * so they can run alone or in any order.
 */
#include "dfe/xml/pcnAuxiliar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ZUZaUtil.h"

namespace {

// The two lookups are not inverses: 90 and 91 both give "DF", but "DF" gives back 53.
TEST(pcnAuxiliar, States) {
  EXPECT_EQ(SiglaDoCodigoUF(35), "SP");
  EXPECT_EQ(SiglaDoCodigoUF(17), "TO") << "last state of the table";
  EXPECT_EQ(SiglaDoCodigoUF(91), "DF");
  EXPECT_EQ(SiglaDoCodigoUF(90), "DF");
  EXPECT_EQ(SiglaDoCodigoUF(99), "");
  EXPECT_EQ(SiglaDoCodigoUF(0), "");
  EXPECT_EQ(SiglaDoCodigoUF(-35), "");
  EXPECT_EQ(CodigoDaSiglaUF("DF"), 53);
  EXPECT_EQ(CodigoDaSiglaUF("AC"), 12) << "first state of the table";
  // "EX" passes UFValida below and still has no code, so a 0 from this lookup does not prove that
  // the acronym is invalid.
  EXPECT_EQ(CodigoDaSiglaUF("EX"), 0);
  EXPECT_EQ(CodigoDaSiglaUF("sp"), 0);
  EXPECT_EQ(CodigoDaSiglaUF("S"), 0);
  EXPECT_EQ(CodigoDaSiglaUF(""), 0);
  EXPECT_TRUE(CodigoUFValido(90));
  EXPECT_TRUE(CodigoUFValido(43));
  EXPECT_FALSE(CodigoUFValido(1));
  EXPECT_TRUE(UFValida("EX"));
  EXPECT_TRUE(UFValida("SE"));
  EXPECT_FALSE(UFValida("se"));
  // The whole text must match; beginning with a valid acronym is not enough.
  EXPECT_FALSE(UFValida("ES."));
  EXPECT_FALSE(UFValida(""));
}

TEST(pcnAuxiliar, PrepararTextoXML) {
  struct Row {
    const char* name;
    bool retirarEspacos;
    std::string texto;
    bool retirarAcentos;
    bool quebras;
    // Takes effect only with quebras true: the "no replacement asked" row passes ";" and still
    // gets its CRLF back.
    std::string quebraLinha;
    std::string esperado;
  };
  // Literals with a hex escape before "b" are split in two because b is itself a hex digit and
  // would be read as part of the escape. Two rows pin edge cases of line breaks: a break at the
  // very end still leaves its ";", while a text of nothing but blanks and breaks gives an empty
  // result, not ";".
  const Row rows[] = {
      {"specials escaped", false, "a<b & \"c\" 'd'>", false, true, ";",
       "a&lt;b &amp; &quot;c&quot; &#39;d&#39;&gt;"},
      {"existing entity escaped again", false, "&lt;", false, true, ";", "&amp;lt;"},
      {"two blanks become one", true, "a  b     c", false, true, ";", "a b c"},
      {"blanks kept without the option", false, "a  b", false, true, ";", "a  b"},
      {"crlf lines keep a replacement after each", false, "linha 1\r\nlinha 2\r\n", false, true,
       ";", "linha 1;linha 2;"},
      {"lone cr is a line break", false, "a\rb", false, true, "|", "a|b"},
      {"lf as replacement keeps lf", false, "a\r\nb", false, true, "\n", "a\nb"},
      {"no replacement asked", false, "a\r\nb", false, false, ";", "a\r\nb"},
      {"accents removed", false, "Ação Fiscal Nº 1", true, true, ";", "Acao Fiscal No 1"},
      {"accents kept", false, "Ação", false, true, ";", "Ação"},
      {"outside windows-1252 becomes question mark", false,
       "a\xE2\x88\x9A"
       "b",
       false, true, ";", "a?b"},
      {"tab becomes blank with accent removal, ends trimmed", false, "\tx\t", true, true, ";", "x"},
      {"ends trimmed", false, "  x  ", false, true, ";", "x"},
      {"blank text stays empty", false, " \r\n ", false, true, ";", ""},
      {"plain text as it is", true, "Servicos 01.07 - CFOP 5102", true, true, ";",
       "Servicos 01.07 - CFOP 5102"},
      {"one blank at the end", true, "abc ", true, true, ";", "abc"},
      {"a control character inside", false,
       "a\x01"
       "b",
       true, true, ";", "a b"},
      {"a tab inside kept without accent removal", false, "a\tb", false, true, ";", "a\tb"},
      {"DEL inside", false,
       "a\x7F"
       "b",
       true, true, ";", "a b"},
      {"an apostrophe last", false, "D'", false, true, ";", "D&#39;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PrepararTextoXML(row.retirarEspacos, row.texto, row.retirarAcentos, row.quebras,
                               row.quebraLinha),
              row.esperado);
  }
}

TEST(pcnAuxiliar, DecodificarTextoXML) {
  struct Row {
    const char* name;
    std::string texto;
    std::string esperado;
  };
  // Decoding makes a single pass, so "&amp;lt;" stops at "&lt;"; a second pass would turn text
  // that was escaped twice into markup. A reference with a bad digit or without its semicolon is
  // copied through unchanged.
  const Row rows[] = {
      {"ampersand and trimming", "  R&amp;D  ", "R&D"},
      {"each entity decoded once", "&amp;lt;", "&lt;"},
      {"all five entities", "&lt;&gt;&quot;&#39;&apos;&amp;", "<>\"''&"},
      {"two-digit hex reference is the unicode character", "caf&#xE9;", "café"},
      {"longer hex reference", "&#x20AC; 5", "€ 5"},
      {"decimal reference", "&#233;&#45;", "é-"},
      {"malformed reference stays", "&#xG1; &#12", "&#xG1; &#12"},
      {"cdata unwrapped, its content literal", "<![CDATA[a &amp; <b>]]>", "a &amp; <b>"},
      {"only the first cdata section unwrapped", "x<![CDATA[1]]><![CDATA[2]]>", "x1<![CDATA[2]]>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DecodificarTextoXML(row.texto), row.esperado);
  }
  // The round trip holds because this text has no line break, no outer blanks and only
  // Windows-1252 characters. A line break would come back as ";" and an outer blank would be lost.
  const std::string texto = "Peças & <acessórios> \"novos\" 'já'";
  EXPECT_EQ(DecodificarTextoXML(PrepararTextoXML(false, texto, false)), texto);
}

TEST(pcnAuxiliar, AccessKeyCheckDigit) {
  // No digit can be -1, so the value found after the first call must have been written by it.
  int digito = -1;
  // Weights 2 to 9, repeated from the right, give a sum of 347; 347 mod 11 is 6, and 11 - 6 = 5.
  EXPECT_TRUE(CalcularDigitoChaveAcesso(digito, "3519121122233300018155001000000001100000001"));
  EXPECT_EQ(digito, 5);
  EXPECT_TRUE(
      CalcularDigitoChaveAcesso(digito, "3519 1211 2223 3300 0181 5500 1000 0000 0110 0000 001"));
  EXPECT_EQ(digito, 5) << "blanks ignored";
  EXPECT_FALSE(CalcularDigitoChaveAcesso(digito, "351912112223330001815500100000000110000000"));
  EXPECT_EQ(digito, 0) << "42 digits give no digit";
  // A false answer does not imply a zero digit: with more than 43 digits the output still holds
  // the digit of the first 43, so callers must look at the returned value.
  EXPECT_FALSE(CalcularDigitoChaveAcesso(digito, "35191211222333000181550010000000011000000015"));
  EXPECT_EQ(digito, 5) << "44 digits: digit of the first 43, but false";
}

TEST(pcnAuxiliar, ValidarChaveAcesso) {
  struct Row {
    const char* name;
    const char* chave;
    bool valida;
  };
  // The rows for month 13, state 99 and the bad CNPJ carry a recomputed last digit (9, 2 and 7),
  // so the check digit passes and only the named rule can refuse them. Keep that when adding rows,
  // or the check digit will hide the rule under test.
  const Row rows[] = {
      {"issuer with CNPJ", "35191211222333000181550010000000011000000015", true},
      {"with the NFe prefix of the Id", "NFe35191211222333000181550010000000011000000015", true},
      {"issuer with CPF by series 920", "35191200052998224725559200000000011000000012", true},
      {"CPF by emission type 3 and digit 30", "35191200052998224725550010000200013000000010", true},
      {"wrong check digit", "35191211222333000181550010000000011000000016", false},
      {"month 13", "35191311222333000181550010000000011000000019", false},
      {"state 99", "99191211222333000181550010000000011000000012", false},
      {"issuer CNPJ with wrong digits", "35191211222333000182550010000000011000000017", false},
      {"43 digits", "3519121122233300018155001000000001100000001", false},
      {"empty", "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValidarChaveAcesso(row.chave), row.valida);
  }
}

TEST(pcnAuxiliar, AccessKeyReaders) {
  // The key splits as 35, 1912, 11222333000181, 55, 001, 000000001, 1, 00000001, 5: state,
  // year-month, issuer, model, series, number, emission type, numeric code, check digit.
  const std::string nfe = "35191211222333000181550010000000011000000015";
  // This reader counts raw characters, so it needs the bare key: with "NFe" in front, characters
  // 21-22 would be "18" instead of "55".
  EXPECT_EQ(ModeloDaChave(nfe), "55");
  EXPECT_EQ(ModeloDaChave("123"), "");
  EXPECT_EQ(CodigoUFDaChave(nfe), 35);
  EXPECT_EQ(SerieDaChave(nfe), 1);
  EXPECT_EQ(CodigoNumericoDaChave("NFe" + nfe), 1) << "non-digits dropped first";
  EXPECT_EQ(TipoEmissaoDaChave(nfe), 1);
  EXPECT_EQ(DigitoDaChave(nfe), 5);
  EXPECT_EQ(CNPJCPFDaChave(nfe), "11222333000181");

  // Model 59 divides the part after the model differently: 900001234, then 000123, then a
  // six-digit code 654321 and the check digit. It has no emission type, hence the 0.
  const std::string sat = "35191211222333000181599000012340001236543215";
  EXPECT_EQ(SerieDaChave(sat), 900001234) << "model 59 has a 9-digit series";
  EXPECT_EQ(TipoEmissaoDaChave(sat), 0);
  EXPECT_EQ(CodigoNumericoDaChave(sat), 654321);
  EXPECT_EQ(CodigoNumericoDaChave("35191211222333000181660010000000011076543210"), 7654321);

  // The issuer part is always 14 digits wide, so a CPF sits there behind three zeros
  // (00052998224725) and is read from position 10. Series 920 selects it here; in the next key it
  // is emission type 3 together with the 2 at position 30, inside the document number.
  EXPECT_EQ(CNPJCPFDaChave("35191200052998224725559200000000011000000012"), "52998224725");
  EXPECT_EQ(CNPJCPFDaChave("35191200052998224725550010000200013000000010"), "52998224725");
  EXPECT_EQ(CNPJCPFDaChave("35191200052998224725570010000000013000000010"), "52998224725")
      << "CT-e in emission type 3";
  EXPECT_EQ(CNPJCPFDaChave("35191200052998224725589250000000011000000015"), "52998224725")
      << "model 58 with series 925";

  // A key too short to reach the part asked for gives 0, the same answer as a part that holds
  // zeros.
  EXPECT_EQ(CodigoUFDaChave(""), 0);
  EXPECT_EQ(SerieDaChave("3519"), 0);
  EXPECT_EQ(CodigoNumericoDaChave("35191211222333"), 0);
  EXPECT_EQ(DigitoDaChave(""), 0);
}

TEST(pcnAuxiliar, YearMonthCountryServiceMunicipalitySuframa) {
  EXPECT_TRUE(ValidarAAMM("1912"));
  EXPECT_TRUE(ValidarAAMM("0001"));
  EXPECT_FALSE(ValidarAAMM("1913"));
  EXPECT_FALSE(ValidarAAMM("1900"));
  EXPECT_FALSE(ValidarAAMM("19121"));
  EXPECT_FALSE(ValidarAAMM("19a2"));

  // The check digit weighs the first three of four digits by 4, 3 and 2. For 1023 the sum is 8 and
  // 11 - 8 = 3, which matches; for 0105 the sum is 3, which asks for 8 and not 5. For 3000 the sum
  // 12 leaves 1, where only a last digit of 0 is accepted.
  EXPECT_EQ(ValidarCodigoPais(1058), 1);
  EXPECT_EQ(ValidarCodigoPais(132), 1) << "listed as 0132";
  EXPECT_EQ(ValidarCodigoPais(105), -1) << "tested as 0105";
  EXPECT_EQ(ValidarCodigoPais(1023), 0) << "not listed, check digit holds";
  EXPECT_EQ(ValidarCodigoPais(3000), 0) << "remainder 1 with last digit 0";
  EXPECT_EQ(ValidarCodigoPais(3001), -1) << "remainder 1 with another last digit";

  EXPECT_TRUE(CodigoListaServicoValido(101));
  EXPECT_TRUE(CodigoListaServicoValido(4001));
  // 714 lies between accepted codes, so a range check could not replace the list.
  EXPECT_FALSE(CodigoListaServicoValido(714));
  EXPECT_FALSE(CodigoListaServicoValido(1707));
  EXPECT_FALSE(CodigoListaServicoValido(109));

  // Digits are weighted 1 and 2 in turn, and the digits of each product are added: 3+1+5+0+3+0 =
  // 12, so the last digit is 8.
  EXPECT_TRUE(CodigoMunicipioValido(3550308));
  EXPECT_TRUE(CodigoMunicipioValido(9999999));
  // The usual rule would ask for a last digit of 1 here (the sum is 19). The exception covers the
  // full seven digits, so 2201910 gains nothing from it.
  EXPECT_TRUE(CodigoMunicipioValido(2201919)) << "listed exception";
  EXPECT_FALSE(CodigoMunicipioValido(2201910)) << "same first six digits as an exception";
  EXPECT_FALSE(CodigoMunicipioValido(3550307));
  EXPECT_FALSE(CodigoMunicipioValido(3500005)) << "four zeros in digits 3-6";
  EXPECT_FALSE(CodigoMunicipioValido(9950300)) << "no such state";
  EXPECT_FALSE(CodigoMunicipioValido(355030));

  EXPECT_TRUE(InscricaoSuframaValida("10.0100.104"));
  EXPECT_TRUE(InscricaoSuframaValida("200123459"));
  EXPECT_FALSE(InscricaoSuframaValida("200123458"));
  EXPECT_FALSE(InscricaoSuframaValida("20012345"));

  EXPECT_TRUE(ModeloNFReferenciadaValido(1, 3.10));
  EXPECT_FALSE(ModeloNFReferenciadaValido(2, 3.10));
  EXPECT_TRUE(ModeloNFReferenciadaValido(2, 4.00));
  EXPECT_FALSE(ModeloNFReferenciadaValido(4, 4.00));
}

TEST(pcnAuxiliar, ValidatorAnswers) {
  EXPECT_TRUE(CPFValido("52998224725"));
  EXPECT_FALSE(CPFValido("52998224724"));
  EXPECT_TRUE(CNPJValido("11222333000181"));
  EXPECT_TRUE(CNPJCPFValido("11.222.333/0001-81")) << "more than 11 digits: CNPJ";
  // The choice counts digits, not characters: this text is 14 characters long but has 11 digits,
  // so it goes to the CPF check.
  EXPECT_TRUE(CNPJCPFValido("529.982.247-25")) << "11 digits: CPF";
  EXPECT_FALSE(CNPJCPFValido("11222333000182"));
  EXPECT_TRUE(InscricaoEstadualValida("110.042.490.114", "SP"));
  EXPECT_TRUE(InscricaoEstadualValida("ISENTO", "RJ"));
  // The same number is valid for SP above; the rule depends on the state.
  EXPECT_FALSE(InscricaoEstadualValida("110042490114", "MG"));
  EXPECT_TRUE(GTINValido("7894900011517"));
  EXPECT_FALSE(GTINValido("7894900011518"));
  EXPECT_TRUE(PrefixoGTINValido("7894900011517"));
  // The check digit of this GTIN is right, so it is the prefix alone that is refused.
  EXPECT_FALSE(PrefixoGTINValido("2001234567893"));
}

TEST(pcnAuxiliar, CodigoNumericoPermitido) {
  EXPECT_FALSE(CodigoNumericoPermitido(12345678, 1, 8));
  EXPECT_FALSE(CodigoNumericoPermitido(12345678, 999, 8)) << "whatever the number";
  // An integer loses its leading zeros, so the forbidden codes must be compared by value and not
  // as typed text.
  EXPECT_FALSE(CodigoNumericoPermitido(1234567, 5, 8)) << "01234567 compared as an integer";
  EXPECT_FALSE(CodigoNumericoPermitido(0, 5, 8));
  EXPECT_FALSE(CodigoNumericoPermitido(4242, 4242, 8)) << "equal to the document number";
  EXPECT_TRUE(CodigoNumericoPermitido(48151623, 1, 8));
  EXPECT_FALSE(CodigoNumericoPermitido(123456, 1, 7)) << "0123456 of the 7-digit table";
  EXPECT_TRUE(CodigoNumericoPermitido(12345678, 1, 7)) << "another length, another table";
}

TEST(pcnAuxiliar, TextFunctions) {
  EXPECT_EQ(PosicaoTextoAPartirDe("b", "abcabc", 1), 2);
  EXPECT_EQ(PosicaoTextoAPartirDe("b", "abcabc", 3), 5);
  EXPECT_EQ(PosicaoTextoAPartirDe("b", "abcabc", 6), 0);
  // A start beyond the end gives 0, and a start of 0 searches from the first character.
  EXPECT_EQ(PosicaoTextoAPartirDe("b", "abcabc", 99), 0);
  EXPECT_EQ(PosicaoTextoAPartirDe("", "abc", 1), 0);
  EXPECT_EQ(PosicaoTextoAPartirDe("a", "abc", 0), 1);

  EXPECT_TRUE(TextoIniciaComItemDaLista("obsCont xCampo=\"a\"", "|obsCont|obsFisco|"));
  EXPECT_TRUE(TextoIniciaComItemDaLista("obsFisco", "|obsCont|obsFisco|"));
  EXPECT_FALSE(TextoIniciaComItemDaLista("xobsCont", "|obsCont|obsFisco|"));
  // An empty item must be skipped, because an empty prefix would match any text.
  EXPECT_FALSE(TextoIniciaComItemDaLista("det", "||"));
  EXPECT_FALSE(TextoIniciaComItemDaLista("det", ""));

  EXPECT_TRUE(TextoNumerico("0012"));
  EXPECT_FALSE(TextoNumerico(""));
  EXPECT_FALSE(TextoNumerico("1.2"));

  // Digits are cut from the left when the number is too wide, so the result keeps its width but
  // not its value.
  EXPECT_EQ(IntParaTextoComZeros(12345, 3), "345");
  EXPECT_EQ(IntParaTextoComZeros(7, 2), "07");
  EXPECT_EQ(IntParaTextoComZeros(0, 15), "000000000000000");

  // The type is spelled out because the two literals would otherwise deduce an array type, which a
  // function cannot return.
  EXPECT_EQ(IIfVariant<std::string>(true, "a", "b"), "a");
  EXPECT_EQ(IIfVariant(false, 1, 2), 2);
}

TEST(pcnAuxiliar, LerDecimalCampoComoOLeitorGeral) {
  // Same mantissa and places as the general reader, whichever way the text goes.
  const struct {
    const char* name;
    const char* texto;
  } casos[] = {
      {"inteiro", "37"},
      {"casas", "12.3456789000"},
      {"sinal menos", "-4.44"},
      {"sinal mais", "+5"},
      {"menos zero", "-0.00"},
      {"zeros a esquerda", "007.50"},
      {"sem parte inteira", ".5"},
      {"ponto sem casas", "5."},
      {"virgula", "1,5"},
      {"dois pontos", "1.2.3"},
      {"dezoito digitos", "123456789012.345678"},
      {"dezenove digitos", "1234567890123.456789"},
      {"onze casas arredondam", "0.12345678905"},
      {"brancos em volta", " 7 "},
      {"vazio", ""},
      {"so sinal", "-"},
      {"letras", "12a"},
      {"expoente", "1e3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // The expected value comes from the general reader, not from a literal, so a change there must
    // be matched by the field reader. Scale is compared as well as mantissa, since 7.5 and 7.50
    // are equal in value but differ in places.
    const TDecimal esperado = LerDecimalOuZero(c.texto);
    const TDecimal lido = LerDecimalCampo(c.texto);
    EXPECT_TRUE(lido.Mantissa() == esperado.Mantissa());
    EXPECT_EQ(lido.Scale(), esperado.Scale());
  }
}

}  // namespace
