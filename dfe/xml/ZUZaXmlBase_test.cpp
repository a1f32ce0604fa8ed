/*
 * Exercises the text helpers, then the conversion of node content by field type, then its
 * refusals. The conversion tests load or build a TZUZaXmlDocument and hand its nodes to
 * ConteudoNodePorTipo, so the parser and the node lists are exercised along with the conversion.
 */
#include "dfe/xml/ZUZaXmlBase.h"

#include <gtest/gtest.h>

namespace {

using enum TZUZaTipoCampo;

TEST(ZUZaXmlBase, TextFunctions) {
  EXPECT_EQ(LimparEspacosEntreTags("<a>  \r\n  <b>1</b> \r\n</a>\r\n"), "<a>\n<b>1</b>\n</a>\n");
  EXPECT_EQ(RetirarPrefixosNamespace("<ns2:Numero xmlns:ns2=\"u\">1</ns2:Numero><tc:X/>"),
            "<Numero xmlns:ns2=\"u\">1</Numero><X/>");
  EXPECT_EQ(RetirarPrefixos("<p:a></p:a>", {"p:"}), "<a></a>");
  EXPECT_EQ(EscaparMenorMaior("<a>"), "&lt;a&gt;");
  EXPECT_EQ(DesfazerEscapeMenorMaiorAspas("&lt;a x=&quot;1&quot;&gt;"), "<a x=\"1\">");
  EXPECT_EQ(EnvolverEmCDATA("x"), "<![CDATA[x]]>");
  EXPECT_EQ(RetirarCDATA("<![CDATA[x]]><![CDATA[y]]>"), "xy");
  // CR LF pairs, the escaped carriage returns, the tab and the doubly escaped "&amp;lt;" vanish,
  // while both spellings of the br tag become ";".
  EXPECT_EQ(LimparQuebrasDeLinha("a\r\nb<br>c<br >d&#xD;&#13;\te&amp;lt;"), "ab;c;de");
  EXPECT_EQ(TextoBooleanoNormalizado("TRUE"), "True");
  EXPECT_EQ(TextoBooleanoNormalizado("sim"), "False");
  EXPECT_EQ(ZUZaTipoAmbienteParaCodigo(TZUZaTipoAmbiente::taHomologacao), "2");
  EXPECT_EQ(PrepararConteudoXml(true, "  a  &  b ", true, true, ";"), "a &amp; b");
  EXPECT_EQ(ConteudoAtributo(nullptr), "");
}

TEST(ZUZaXmlBase, ContentByType) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(
      "<r><i> -5 </i><b>TRUE</b><d>2023-05-04</d><v>04/05/2023</v><u>05/04/2023</u>"
      "<h>10:11</h><hc>101112</hc><de>1.234,56</de><s> a &amp; b "
      "</s><dh>2023-05-04T10:11:12-03:00</dh></r>");
  auto& c = doc.Root()->Childrens();
  // Find gives null for a name that is not there, so the "nada" cases below pass a null node to
  // the conversion.
  auto V = [&](const char* nome, TZUZaTipoCampo t) { return ConteudoNodePorTipo(c.Find(nome), t); };
  EXPECT_EQ(V("i", tcInt), TValorCampo(-5));
  EXPECT_EQ(V("b", tcBool), TValorCampo(true));
  EXPECT_EQ(V("d", tcDat), TValorCampo(TDateTime::EncodeDate(2023, 5, 4)));
  // v and u spell the same day in opposite orders: 04/05 is read day first here, and 05/04 month
  // first in the next check.
  EXPECT_EQ(V("v", tcDatVcto), TValorCampo(TDateTime::EncodeDate(2023, 5, 4)));
  EXPECT_EQ(V("u", tcDatUSA), TValorCampo(TDateTime::EncodeDate(2023, 5, 4)));
  // The offset -03:00 is expected to be dropped: the local time 10:11:12 comes back unshifted.
  EXPECT_EQ(V("dh", tcDatHor), TValorCampo(TDateTime::EncodeDateTime(2023, 5, 4, 10, 11, 12)));
  EXPECT_EQ(V("h", tcHor),
            TValorCampo(TDateTime::FromMilliseconds((10 * 3600 + 11 * 60) * 1000LL)));
  EXPECT_EQ(V("hc", tcHorCFe),
            TValorCampo(TDateTime::FromMilliseconds((10 * 3600 + 11 * 60 + 12) * 1000LL)));
  EXPECT_EQ(V("de", tcDe2), TValorCampo(TDecimal::FromString("1234.56")));
  EXPECT_EQ(V("s", tcStr), TValorCampo("a & b"));
  EXPECT_EQ(V("s", tcStrOrig), TValorCampo(" a & b "));
  // An absent node gives the empty value of its type.
  EXPECT_EQ(V("nada", tcInt), TValorCampo(int64_t{0}));
  EXPECT_EQ(V("nada", tcDat), TValorCampo(TDateTime()));
  EXPECT_EQ(V("nada", tcBool), TValorCampo(false));

  // With this flag the digits carry implied decimals: tcDe2 takes the last two, so 123456 means
  // 1234.56.
  c.Find("de")->FloatIsIntString = true;
  c.Find("de")->SetContent("123456");
  EXPECT_EQ(V("de", tcDe2), TValorCampo(TDecimal::FromString("1234.56")));
}

TEST(ZUZaXmlBase, BadContentRaises) {
  struct Caso {
    const char* name;
    std::string conteudo;
    TZUZaTipoCampo tipo;
    std::string erro;
  };
  const Caso casos[] = {
      {"stray letters in an integer", " 12a3 ", tcInt, "Tag <n> com conteúdo inválido. 12a3"},
      {"separator in an integer", "1.5", tcInt64, "Tag <n> com conteúdo inválido. 1.5"},
      {"month 13", "2023-13-04", tcDat, "Tag <n> com conteúdo inválido. 2023-13-04"},
      {"not a time", "ab:cd", tcHor, "Tag <n> com conteúdo inválido. ab:cd"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TZUZaXmlDocument doc("n");
    doc.Root()->SetContent(c.conteudo);
    try {
      ConteudoNodePorTipo(doc.Root(), c.tipo);
      // Reached when no exception came, which makes silent acceptance a failure too.
      ADD_FAILURE() << "aceito";
    } catch (const EZUZaXmlException& e) {
      // The whole message is compared, and it quotes the content trimmed: " 12a3 " shows up as
      // 12a3.
      EXPECT_EQ(e.what(), c.erro);
    }
  }
}

}  // namespace
