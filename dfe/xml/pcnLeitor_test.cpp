/*
 * Checks how TLeitor cuts groups out of XML text and turns tag contents into typed values. Tests
 * of groups load Arquivo and let rExtrai cut a numbered level, which leaves the cut in Grupo;
 * tests of single fields set Grupo directly. rCampo and rAtributo then read from Grupo, so the
 * order of the calls decides what they see. Tables of named rows cover the conversions and the
 * error messages, and the other tests cover the group stack, file loading and searches past the
 * last item.
 */
#include "dfe/xml/pcnLeitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using enum TpcnTipoCampo;

// Takes no UTC offset, so a row whose text ends in -03:00 expects the clock time as written,
// 10:11:12. The offset itself is checked in OffsetIsKeptWithTheValue.
TDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return TDateTime::EncodeDateTime(y, m, d, h, n, s);
}

// Hands back the message so that a test can compare its exact text. A call that does not raise
// gives a marker that matches no expected message; an exception of another type passes through and
// fails the test.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const ELeitorException& e) {
    return e.what();
  }
  return "(nada lançado)";
}

const std::string kNFe =
    "<?xml version=\"1.0\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
    "<infNFe versao=\"4.00\" Id=\"NFe35\">"
    "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
    "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>"
    "<det nItem=\"3\"><prod><cProd>C</cProd></prod></det>"
    "<pag><detPag><tPag>01</tPag></detPag></pag>"
    "</infNFe></NFe>";

TEST(TLeitor, CutsTheItemthGroup) {
  TLeitor r;
  r.Arquivo = kNFe;
  // Has to succeed first, because the level 2 calls below search in what this level 1 call cut.
  ASSERT_NE(r.rExtrai(1, "infNFe"), "");
  EXPECT_EQ(r.rExtrai(2, "det", "", 2), "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>");
  // Carries no item number: Grupo still holds the second det from the call above, so the answer is
  // B and not A.
  EXPECT_EQ(r.rCampo(tcStr, "cProd"), TValorCampo("B"));
  EXPECT_EQ(r.rExtrai(2, "det", "", 4), "");
  // A miss empties Grupo as well, so a later rCampo cannot pick up values left from item 2.
  EXPECT_EQ(r.Grupo, "");
  // detPag is no det: the name must end in ">", a blank or ":".
  r.Arquivo = "<pag><detPag>1</detPag></pag>";
  EXPECT_EQ(r.rExtrai(1, "det"), "");
  r.Arquivo = "<a><ns:b>1</ns:b></a>";
  EXPECT_EQ(r.rExtrai(1, "ns"), "<ns:b>1</ns:");
}

TEST(TLeitor, GuardarNivelServeAoNivelSeguinte) {
  TLeitor r;
  r.Arquivo = kNFe;
  // Fills level 2 without a search. Level 3 then looks there, which is why Z comes back although
  // Arquivo holds A, B and C.
  r.GuardarNivel(2, "<det nItem=\"9\"><prod><cProd>Z</cProd></prod></det>");
  EXPECT_EQ(r.rExtrai(3, "prod"), "<prod><cProd>Z</cProd></prod>");
  EXPECT_EQ(r.rCampo(tcStr, "cProd"), TValorCampo("Z"));
}

TEST(TLeitor, FieldTable) {
  struct Caso {
    const char* name;
    std::string grupo;
    TpcnTipoCampo tipo;
    std::string tag, parada;
    TValorCampo esperado;
  };
  // Some rows carry a rule. 1.234,56 and 1,234.56 both give 1234.56, the separator further right
  // being the decimal one. tcEsp drops the outer blanks but leaves the entity undecoded. A stop
  // tag hides a field that stands behind it, and a stop tag that does not occur hides nothing.
  const Caso casos[] = {
      {"tag in any case, entities decoded", "<EMIT><XNOME>A &amp; B</XNOME></EMIT>", tcStr, "xNome",
       "", std::string("A & B")},
      {"element with an attribute", "<g><vX a=\"1\">10.00</vX></g>", tcDe2, "vX", "", TDecimal(10)},
      {"absent text", "<g/>", tcStr, "x", "", std::string()},
      {"digits kept as they are", "<g><c> 0&amp;1 </c></g>", tcEsp, "c", "",
       std::string("0&amp;1")},
      {"negative integer keeps its sign", "<g><n>-5</n></g>", tcInt, "n", "", int64_t{-5}},
      {"empty integer", "<g><n></n></g>", tcInt, "n", "", int64_t{0}},
      {"64-bit integer", "<g><n>5000000000</n></g>", tcInt64, "n", "", int64_t{5000000000}},
      {"decimal with both separators", "<g><v>1.234,56</v></g>", tcDe2, "v", "",
       TDecimal::FromString("1234.56")},
      {"decimal the other way", "<g><v>1,234.56</v></g>", tcDe4, "v", "",
       TDecimal::FromString("1234.56")},
      {"absent decimal", "<g/>", tcDe2, "v", "", TDecimal()},
      {"date", "<g><d>2023-05-04</d></g>", tcDat, "d", "", D(2023, 5, 4)},
      {"empty date", "<g><d/></g>", tcDat, "d", "", TDateTime()},
      {"date-time with offset", "<g><d>2023-05-04T10:11:12-03:00</d></g>", tcDatHor, "d", "",
       D(2023, 5, 4, 10, 11, 12)},
      {"date-time with blank", "<g><d>2023-05-04 10:11:12</d></g>", tcDatHor, "d", "",
       D(2023, 5, 4, 10, 11, 12)},
      {"date-time day first", "<g><d>04/05/2023 10:11:12</d></g>", tcDatHor, "d", "",
       D(2023, 5, 4, 10, 11, 12)},
      {"date-time without seconds", "<g><d>2023-05-04T10:11</d></g>", tcDatHor, "d", "",
       D(2023, 5, 4, 10, 11, 0)},
      {"time", "<g><h>10:11:12</h></g>", tcHor, "h", "",
       TDateTime::FromMilliseconds((10 * 3600 + 11 * 60 + 12) * 1000LL)},
      {"due date", "<g><d>04/05/2023</d></g>", tcDatVcto, "d", "", D(2023, 5, 4)},
      {"compact date-time", "<g><d>20230504101112</d></g>", tcDatHorCFe, "d", "",
       D(2023, 5, 4, 10, 11, 12)},
      {"bank-slip date", "<g><d>04052023</d></g>", tcDatBol, "d", "", D(2023, 5, 4)},
      {"field before the stop tag", "<g><x>1</x><stop/><stop><x>2</x></g>", tcInt, "x", "stop",
       int64_t{1}},
      {"field behind the stop tag", "<g><stop><x>2</x></g>", tcStr, "x", "stop", std::string()},
      {"stop tag that does not occur", "<g><x>3</x></g>", tcInt, "x", "nada", int64_t{3}},
      {"CDATA unwrapped", "<g><q><![CDATA[a<b]]></q></g>", tcStr, "q", "", std::string("a<b")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // A new reader for each row, so no group or option carries over from the row before.
    TLeitor r;
    r.Grupo = c.grupo;
    EXPECT_EQ(r.rCampo(c.tipo, c.tag, c.parada), c.esperado);
  }
}

TEST(TLeitor, OffsetIsKeptWithTheValue) {
  TLeitor r;
  r.Grupo = "<d>2023-05-04T10:11:12-03:00</d><u>2023-05-04T10:11:12.5Z</u>";
  // The offset is held in minutes: -03:00 is -3 * 60 = -180, and Z is 0. The fraction in 12.5 does
  // not make the text invalid.
  EXPECT_EQ(r.rCampo(tcDatHor, "d").AsDateTime().OffsetMinutes, -180);
  EXPECT_EQ(r.rCampo(tcDatHor, "u").AsDateTime().OffsetMinutes, 0);
}

TEST(TLeitor, BadContentRaises) {
  struct Caso {
    const char* name;
    std::string grupo;
    TpcnTipoCampo tipo;
    std::string erro;
  };
  // The message names the tag in upper case, though it is asked for as n, and ends with the
  // rejected content. 5000000000 is above 2147483647, the limit of 32 bits, while FieldTable reads
  // the same digits with tcInt64. The last two rows are refused for their field type, not for
  // their content.
  const Caso casos[] = {
      {"stray letter in an integer", "<n>12a3</n>", tcInt, "Tag <N> com conteúdo inválido. 12a3"},
      {"separator in an integer", "<n>1.5</n>", tcInt, "Tag <N> com conteúdo inválido. 1.5"},
      {"integer past 32 bits", "<n>5000000000</n>", tcInt,
       "Tag <N> com conteúdo inválido. 5000000000"},
      {"month 13", "<n>2023-13-01</n>", tcDat, "Tag <N> com conteúdo inválido. 2023-13-01"},
      {"letters in a date-time", "<n>2023-05-04Txx:11:12</n>", tcDatHor,
       "Tag <N> com conteúdo inválido. 2023-05-04Txx:11:12"},
      {"short date", "<n>2023-05</n>", tcDat, "Tag <N> com conteúdo inválido. 2023-05"},
      {"Boolean is not read", "<n>true</n>", tcBoolStr, "Tag <N> com conteúdo inválido. true"},
      {"one decimal is not read", "<n>1.5</n>", tcDe1, "Tag <N> com conteúdo inválido. 1.5"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TLeitor r;
    r.Grupo = c.grupo;
    EXPECT_EQ(Erro([&] { r.rCampo(c.tipo, "n"); }), c.erro);
  }
}

TEST(TLeitor, DecimalsHeldAsDigits) {
  TLeitor r;
  // With this option the text has no separator and the field type places it: tcDe2 turns 123456
  // into 1234.56 and 5 into 0.05, tcDe4 turns 0012345 into 1.2345.
  r.FloatIsIntString = true;
  r.Grupo = "<a>123456</a><b>5</b><c>0012345</c>";
  EXPECT_EQ(r.rCampo(tcDe2, "a"), TValorCampo(TDecimal::FromString("1234.56")));
  EXPECT_EQ(r.rCampo(tcDe2, "b"), TValorCampo(TDecimal::FromString("0.05")));
  EXPECT_EQ(r.rCampo(tcDe4, "c"), TValorCampo(TDecimal::FromString("1.2345")));
}

TEST(TLeitor, Attributes) {
  TLeitor r;
  r.Grupo = "<NFe><ide Id=\"errado\"/><infNFe versao=\"  4.00 \" Id='NFe35&amp;1'></infNFe></NFe>";
  // The second argument limits the search to the infNFe element, which skips the Id of ide. The
  // name may end in "=", and the value may stand in single quotes.
  EXPECT_EQ(r.rAtributo("Id=", "infNFe"), "NFe35&1");
  // Without an element name the first Id in the group wins, here the one of ide.
  EXPECT_EQ(r.rAtributo("Id"), "errado");
  EXPECT_EQ(r.rAtributo("versao"), "4.00");  // decoding trims the value
  EXPECT_EQ(r.rAtributo("nada"), "");
  EXPECT_EQ(r.rAtributo(" "), "");
  r.Grupo = "<a x=\"sem fim></a>";
  // A value whose closing quote is missing counts as absent instead of running on to the end of
  // the text.
  EXPECT_EQ(r.rAtributo("x"), "");
}

TEST(TLeitor, CNPJOrCPFAndGroups) {
  TLeitor r;
  r.Arquivo = "<d><CPF>12345678909</CPF></d>";
  r.Grupo = r.Arquivo;
  EXPECT_EQ(r.rCampoCNPJCPF(), "12345678909");
  r.Grupo = "<d><CNPJ>11222333000181</CNPJ><CPF>1</CPF></d>";
  // When both tags are present the CNPJ is taken; the CPF serves where there is no CNPJ.
  EXPECT_EQ(r.rCampoCNPJCPF(), "11222333000181");

  r.GroupRestore();  // empty stack: back to the whole text
  EXPECT_EQ(r.Grupo, r.Arquivo);
  r.Grupo = "g1";
  r.GroupStore();
  r.Grupo = "g2";
  // With false the stored group is put back but stays on the stack, so the next call can restore
  // g1 again.
  r.GroupRestore(false);
  EXPECT_EQ(r.Grupo, "g1");
  r.Grupo = "x";
  // With true the entry is also removed, which leaves the stack empty for the last GroupRestore
  // and brings back Arquivo.
  r.GroupRestore(true);
  EXPECT_EQ(r.Grupo, "g1");
  r.GroupRestore(true);
  EXPECT_EQ(r.Grupo, r.Arquivo);

  // Positions count from 1: the last "ab" in "xabyab" begins at the fifth character. 0 means not
  // found.
  EXPECT_EQ(TLeitor::PosLast("ab", "xabyab"), 5);
  EXPECT_EQ(TLeitor::PosLast("z", "xabyab"), 0);
}

TEST(TLeitor, LoadsFilesAsUtf8Lines) {
  namespace fs = std::filesystem;
  const fs::path p = fs::temp_directory_path() / "leitor_carregar_test.xml";
  {
    // Binary mode writes the bytes unchanged, and the inner block closes the stream, so the text
    // is on disk before the reader opens it.
    std::ofstream f(p, std::ios::binary);
    f << "\xEF\xBB\xBF<a>S\xC3\xA3o</a>\n<b>1</b>";
  }
  TLeitor r;
  ASSERT_TRUE(r.CarregarArquivo(p.string()));
  // The byte order mark is dropped and each line ends in CR LF, even the last one, which had no
  // line end in the file.
  EXPECT_EQ(r.Arquivo, "<a>São</a>\r\n<b>1</b>\r\n");
  {
    std::ofstream f(p, std::ios::binary);
    f << "<a>S\xE3o</a>";  // Windows-1252, not UTF-8
  }
  r.CarregarArquivo(p.string());
  // The byte E3 followed by a plain "o" is not valid UTF-8, so the content is taken as
  // Windows-1252 and converted.
  EXPECT_EQ(r.Arquivo, "<a>São</a>\r\n");
  fs::remove(p);
  EXPECT_THROW(r.CarregarArquivo(p.string()), ELeitorException);

  std::istringstream in("<x>S\xC3\xA3o</x>");
  r.CarregarArquivo(in);
  // Loading from a stream adds no line end, unlike loading from a file.
  EXPECT_EQ(r.Arquivo, "<x>São</x>");
  std::istringstream ansi("<x>S\xE3o</x>");
  r.CarregarArquivo(ansi);
  EXPECT_EQ(r.Arquivo, "<x>São</x>");
}

// Asking for an item past the last one runs the search off the end of the text: it finds nothing,
// and never hands the search a null text (undefined behaviour the sanitizer aborts on).
TEST(TLeitor, ItemAlemDoUltimoNaoAchaNada) {
  TLeitor L;
  L.Arquivo = "<pag><detPag><vPag>1</vPag></detPag></pag>";
  EXPECT_EQ(L.rExtrai(1, "detPag", "", 1), "<detPag><vPag>1</vPag></detPag>");
  for (int item : {2, 3, 5}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(L.rExtrai(1, "detPag", "", item), "");
  }
  // An empty text must give the same quiet miss as a search that has run past the last item.
  L.Arquivo.clear();
  EXPECT_EQ(L.rExtrai(1, "detPag", "", 2), "");
}

}  // namespace

// ExtrairGrupo is static and works on the text it is given, without levels or Grupo. Items count
// from 1. The third element has no attribute, so both forms of opening tag are covered, and a
// number past the end or an unknown name gives an empty string.
TEST(TLeitor, ExtrairGrupoTakesTheItemthElementWithItsTags) {
  const std::string texto =
      "<env><infEvento Id=\"a\"><x>1</x></infEvento><infEvento "
      "Id=\"b\"><x>2</x></infEvento><infEvento>"
      "<x>3</x></infEvento></env>";
  EXPECT_EQ(TLeitor::ExtrairGrupo(texto, "infEvento", 1),
            "<infEvento Id=\"a\"><x>1</x></infEvento>");
  EXPECT_EQ(TLeitor::ExtrairGrupo(texto, "infEvento", 3), "<infEvento><x>3</x></infEvento>");
  EXPECT_EQ(TLeitor::ExtrairGrupo(texto, "infEvento", 4), "");
  EXPECT_EQ(TLeitor::ExtrairGrupo(texto, "Signature", 1), "");
}
