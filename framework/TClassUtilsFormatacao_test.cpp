// Text, number and money formatting of the framework's utility class.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "framework/TClassUtils.h"

namespace {

using kv::TClassUtils;
using KvTipos::TSentido;
using KvTipos::TTipoDOC;

TDecimal D(const char* s) { return TDecimal::FromString(s); }

TEST(TClassUtilsFormatacao, FillingAndCutting) {
  EXPECT_EQ(TClassUtils::acertaTamanho("ab", 4, 1), "ab  ");
  EXPECT_EQ(TClassUtils::acertaTamanho("ab", 4, 0), "  ab");
  EXPECT_EQ(TClassUtils::acertaTamanho("abcdef", 4, 1), "abcdef");
  EXPECT_EQ(TClassUtils::insChar("12", '0', 5, TSentido::ESQUERDA), "00012");
  EXPECT_EQ(TClassUtils::insChar("123456", '0', 5, TSentido::ESQUERDA), "123456");
  EXPECT_EQ(TClassUtils::insChar("ação", '*', 6, TSentido::DIREITA), "ação**");
  EXPECT_EQ(TClassUtils::insChar("123456", '0', 5, TSentido::DIREITA), "12345");

  EXPECT_EQ(TClassUtils::addSTR("Sr.", "João", true), "Sr. João");
  EXPECT_EQ(TClassUtils::addSTR("Sr.", "João Sr. da Silva", false), "João Sr. da Silva");
  EXPECT_EQ(TClassUtils::addSTR(" Sr.", "João Sr. da sr. Silva ", true), "Sr. João da Silva")
      << TClassUtils::addSTR(" Sr.", "João Sr. da sr. Silva ", true);
}

TEST(TClassUtilsFormatacao, LayoutFields) {
  struct Row {
    const char* name;
    const char* texto;
    int tamanho;
    char car;
    bool direita;
    const char* esperado;
  } rows[] = {
      {"accents become letters, filled in front", "Ação", 6, '0', false, "00ACAO"},
      {"cut at the end keeps the last characters", "abcdef", 4, '0', false, "CDEF"},
      {"cut at the right keeps the first ones", "abcdef", 4, '0', true, "ABCD"},
      {"hash is a fill character", "x", 3, '#', true, "X##"},
      {"an underscore is not", "x", 3, '_', true, "X  "},
      {"character 0 is a blank", "x", 3, '\0', false, "  X"},
      {"trimmed first", "  ab  ", 3, '-', true, "AB-"},
      {"characters outside the set become blanks", "a€b", 3, '0', true, "A B"},
      {"kept punctuation", "a/b;c", 5, '0', true, "A/B;C"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TClassUtils::FormataTexto(r.texto, r.tamanho, r.car, r.direita), r.esperado);
  }
}

TEST(TClassUtilsFormatacao, NumberFormats) {
  EXPECT_EQ(TClassUtils::formataValorB("1.234,5", 2), "1.234,50");
  EXPECT_EQ(TClassUtils::formataValorB("", 2), "0,00");
  EXPECT_EQ(TClassUtils::formataValorB("-1234567,891", 2), "-1.234.567,89");
  EXPECT_EQ(TClassUtils::formataValorB("12", 0), "12");
  try {
    TClassUtils::formataValorB("abc", 2);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'abc' não é um valor numérico válido.");
  }
  EXPECT_EQ(TClassUtils::formatavalorExcel(D("1234.5"), 2), "1234.50");
  EXPECT_EQ(TClassUtils::formatavalorExcel(D("-0.125"), 2), "-0.13");
  EXPECT_EQ(TClassUtils::formatavalorExcel(D("1234.5"), 11), "1234.5");
  EXPECT_EQ(TClassUtils::FormataValorLayout(D("12.5"), 2, 8, false), "00001250");
  EXPECT_EQ(TClassUtils::FormataValorLayout(D("12.5"), 2, 8, true), "00012,50");
  EXPECT_EQ(TClassUtils::FormataValorLayout(D("-12.5"), 2, 8, false), "000-1250");
  EXPECT_EQ(TClassUtils::FormataValorLayout(D("123456.789"), 2, 4, false), "5679");

  const std::pair<int, const char*> mascaras[] = {{1, "#,###,##0.0"},
                                                  {2, "#,###,##0.00"},
                                                  {6, "#,###,##0.000000"},
                                                  {11, "#,###,##0.00000000000"},
                                                  {0, ""},
                                                  {7, ""}};
  for (const auto& [casas, m] : mascaras) {
    SCOPED_TRACE(casas);
    EXPECT_EQ(TClassUtils::MascaraCasasDecimais(casas, false), m);
  }
  EXPECT_EQ(TClassUtils::MascaraCasasDecimais(3, true), "#.###.##0,000");
  EXPECT_EQ(TClassUtils::MascaraCasasDecimais(7, true), "");
}

TEST(TClassUtilsFormatacao, RoundingPercentagesAndNumbersFromText) {
  struct Row {
    const char* valor;
    int digito;
    const char* esperado;
  } rows[] = {
      {"1.46", -1, "1.5"},  // never 2: no 0.05 added
      {"1.45", -1, "1.5"},  // halves away from zero
      {"1.44", -1, "1.4"}, {"-1.45", -1, "-1.5"}, {"2.5", 0, "3"},  {"1234", 2, "1200"},
      {"1250", 2, "1300"}, {"0.125", -2, "0.13"}, {"7.5", 37, "0"}, {"1.23456", -37, "1.23456"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.valor) + " " + std::to_string(r.digito));
    EXPECT_EQ(TClassUtils::kvRoundTo(D(r.valor), r.digito), D(r.esperado));
  }
  EXPECT_EQ(TClassUtils::CalculaPercentual(D("1"), D("3")), D("33.33333"));
  EXPECT_EQ(TClassUtils::CalculaPercentual(D("2"), D("3")), D("66.66667"));
  EXPECT_EQ(TClassUtils::CalculaPercentual(D("1"), D("0")), D("0"));
  EXPECT_EQ(TClassUtils::TextToFloat("1.234,56"), D("1234.56"));
  EXPECT_EQ(TClassUtils::TextToFloat("abc"), D("0"));
  EXPECT_EQ(TClassUtils::TextToFloat(""), D("0"));
}

TEST(TClassUtilsFormatacao, CheckDigitsHexBase64AndDigests) {
  EXPECT_EQ(TClassUtils::Modulo11("0", 9, false), "0");
  // 1 at weight 3 (the second digit from the right)
  EXPECT_EQ(TClassUtils::Modulo11("000000010", 9, true), "3");
  EXPECT_EQ(TClassUtils::Modulo11("000000010", 9, false), "8");
  EXPECT_EQ(TClassUtils::Modulo11("5", 9, true), "10");
  EXPECT_EQ(TClassUtils::Modulo11("5", 9, false), "1");
  // weights start again from 2 after the base
  EXPECT_EQ(TClassUtils::Modulo11("1000", 3, true), "3");
  EXPECT_EQ(TClassUtils::Modulo11("6", 9, true), "1");
  EXPECT_EQ(TClassUtils::Modulo11("6", 9, false), "0") << "a remainder of 1 gives 0";
  // the CNPJ's first check digit, public modulo 11 with weights up to 9
  EXPECT_EQ(TClassUtils::Modulo11("112223330001", 9, false), "8");
  EXPECT_EQ(TClassUtils::Modulo11("1122233300018", 9, false), "1");
  try {
    TClassUtils::Modulo11("12a", 9, true);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'a' não é um valor inteiro válido.");
  }
  EXPECT_EQ(TClassUtils::geraHex(300), "2C");
  EXPECT_EQ(TClassUtils::geraHex(10), "0A");
  EXPECT_EQ(TClassUtils::EncodeBase64("Tessaly"), "VGVzc2FseQ==");
  EXPECT_EQ(TClassUtils::EncodeBase64("ç"), "5w==") << "the low byte of each character";
  EXPECT_EQ(TClassUtils::EncodeBase64(""), "");
  // openssl dgst -sha1 -binary <<< -n "abc" | base64
  EXPECT_EQ(TClassUtils::getHashSHA1("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  EXPECT_EQ(TClassUtils::getHashSHA1("ação").size(), 28u);
}

TEST(TClassUtilsFormatacao, NumberAndEMailTests) {
  EXPECT_TRUE(TClassUtils::ehNumero('7'));
  EXPECT_TRUE(TClassUtils::ehNumero(','));
  EXPECT_TRUE(TClassUtils::ehNumero('\b'));
  EXPECT_FALSE(TClassUtils::ehNumero('.'));
  EXPECT_TRUE(TClassUtils::ehNumero('.', ".-"));
  EXPECT_FALSE(TClassUtils::ehNumero(',', ""));
  EXPECT_TRUE(TClassUtils::ehNumero(std::string("0123")));
  EXPECT_TRUE(TClassUtils::ehNumero(std::string("")));
  EXPECT_FALSE(TClassUtils::ehNumero(std::string("12,3")));

  struct Row {
    const char* email;
    bool valido;
  } rows[] = {
      {"fulano@empresa.com.br", true},
      {"joao.silva@empresa.com", true},  // a "." before the "@" is fine
      {"@empresa.com", false},
      {"fulano@.com", false},
      {"fulano@empresacom", false},
      {"fulano", false},
      {"a@b.c,", false},  // a comma at the end
      {"a@b.c,d@e.f", true},
      {"a@bc.d", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.email);
    EXPECT_EQ(TClassUtils::EMailValido(r.email), r.valido);
  }
}

TEST(TClassUtilsFormatacao, DocumentsAndMasks) {
  EXPECT_TRUE(TClassUtils::Validador(TTipoDOC::tpCNPJ, "11.222.333/0001-81", ""));
  EXPECT_FALSE(TClassUtils::Validador(TTipoDOC::tpCNPJ, "11222333000182", ""));
  EXPECT_TRUE(TClassUtils::Validador(TTipoDOC::tpCPF, "529.982.247-25", ""));
  EXPECT_FALSE(TClassUtils::Validador(TTipoDOC::tpCPF, "52998224724", ""));
  EXPECT_TRUE(TClassUtils::Validador(TTipoDOC::tpSuframa, "100636209", ""));
  EXPECT_FALSE(TClassUtils::Validador(TTipoDOC::tpSuframa, "100636208", ""));
  EXPECT_TRUE(TClassUtils::Validador(TTipoDOC::tpInsEstadual, "110.042.490.114", "SP"));
  EXPECT_FALSE(TClassUtils::Validador(TTipoDOC::tpInsEstadual, "110.042.490.115", "SP"));

  EXPECT_EQ(TClassUtils::MascaraCNPJ("11222333000181", true), "11.222.333/0001-81");
  EXPECT_EQ(TClassUtils::MascaraCNPJ("52998224725", true), "529.982.247-25");
  EXPECT_EQ(TClassUtils::MascaraCNPJ("11.222.333/0001-81", false), "11222333000181");
  EXPECT_EQ(TClassUtils::MascaraCEP("01310100", true), "01310-100");
  EXPECT_EQ(TClassUtils::MascaraCEP("01.310-100", false), "01310100");
  EXPECT_EQ(TClassUtils::MascaraCFOP("5102", true), "5.102");
  EXPECT_EQ(TClassUtils::MascaraCFOP("5.102", false), "5102");
  EXPECT_EQ(TClassUtils::RemoveAcento("Ação & Ñandu ÖRèÙñ"), "Acao e Nandu OReUn");
}

TEST(TClassUtilsFormatacao, XmlValuesAndStreams) {
  EXPECT_EQ(TClassUtils::ParseXML("<cStat>", "<ret><cStat>100</cStat></ret>"), "100");
  EXPECT_EQ(TClassUtils::ParseXML("xMotivo", "<xMotivo>Autorizado</xMotivo>"), "Autorizado");
  EXPECT_EQ(TClassUtils::ParseXML("cStat", "<ret><outro>1</outro></ret>"), "")
      << "a missing tag gives nothing";
  EXPECT_EQ(TClassUtils::ParseXML("cStat", "<cStat>1"), "");
  EXPECT_EQ(TClassUtils::ParseXML("", "<a>1</a>"), "");
  auto s = TClassUtils::StrToStream("ação");
  EXPECT_EQ(s->str(), "a\xE7\xE3o");
}

TEST(TClassUtilsFormatacao, AmountInWords) {
  EXPECT_EQ(TClassUtils::Extenso(D("1234.56")),
            "Mil duzentos e trinta e quatro reais e cinquenta e seis centavos");
  EXPECT_EQ(TClassUtils::Extenso(D("1")), "Um real");
  EXPECT_EQ(TClassUtils::Extenso(D("0.01")), "Um centavo");
}

TEST(TClassUtilsFormatacao, MoneyTypedIntoAnEditBox) {
  QLineEdit edit;
  TClassUtils::LigaFormatarComoMoeda(&edit);
  edit.show();
  QTest::keyClicks(&edit, "12a345");
  EXPECT_EQ(edit.text().toStdString(), "123,45") << "letters are dropped";
  EXPECT_EQ(edit.cursorPosition(), edit.text().size());
  QTest::keyClicks(&edit, "6789");
  EXPECT_EQ(edit.text().toStdString(), "1.234.567,89");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text().toStdString(), "1.234.567,8") << "the box deletes as usual";
  // fifteen digits are the most it takes
  QLineEdit cheio;
  TClassUtils::LigaFormatarComoMoeda(&cheio);
  cheio.show();
  QTest::keyClicks(&cheio, "123456789012345");
  EXPECT_EQ(cheio.text().toStdString(), "1.234.567.890.123,45");
  QTest::keyClicks(&cheio, "9");
  EXPECT_EQ(cheio.text().toStdString(), "1.234.567.890.123,45");

  char key = 'x';
  QLineEdit outro;
  TClassUtils::FormatarComoMoeda(&outro, key);
  EXPECT_EQ(key, 0);
  key = '5';
  TClassUtils::FormatarComoMoeda(&outro, key);
  EXPECT_EQ(outro.text().toStdString(), "0,05");
  EXPECT_EQ(key, 0) << "the box shows the digit already";
  key = '\t';
  TClassUtils::FormatarComoMoeda(&outro, key);
  EXPECT_EQ(key, '\t');

  outro.setText(" 1234567 ");
  TClassUtils::FormatarComoMoeda(&outro);
  EXPECT_EQ(outro.text().toStdString(), "12.345,67");
  outro.setText("12x");
  EXPECT_THROW(TClassUtils::FormatarComoMoeda(&outro), EConvertError);
  // not an edit box: left alone
  QObject nada;
  TClassUtils::FormatarComoMoeda(&nada);
}

}  // namespace
