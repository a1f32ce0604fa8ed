/*
 * Drives TGerador through whole documents and compares the exact text it leaves in
 * ArquivoFormatoXML, ArquivoFormatoTXT, ListaDeAlertas and TagNivel. One table of field rows feeds
 * three tests: the plain write, the comparison of the two wCampo overloads, and the round trip in
 * which TLeitor reads back what the generator wrote. The other tests cover alert lines, options,
 * the chain of open groups, document numbers, saving to disk and the TXT twin. Cases run on a
 * fresh generator, because text, alerts and open groups pile up in the object from call to call; a
 * generator is reused only where that carry-over is what is being checked.
 */
#include "dfe/xml/pcnGerador.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnLeitor.h"

namespace {

using enum TpcnTipoCampo;
using Alertas = std::vector<std::string>;

TDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return TDateTime::EncodeDateTime(y, m, d, h, n, s, ms);
}
// Takes the number as text so that a row holds exactly the decimal digits it shows; a double
// literal such as 2.675 is already a different number before it reaches the generator.
TDecimal Dec(const char* s) { return TDecimal::FromString(s); }

// The rows fill this struct by position, so a member that is moved or added shifts the meaning of
// every row of the table.
struct Linha {
  const char* name;
  TpcnTipoCampo tipo;
  // Three ints in a row: swapping two of them in a table row still compiles and only shows up as a
  // wrong expectation.
  int min, max, ocorrencias;
  // The type of the initializer decides what the value holds: "42" is text, 42 an integer,
  // Dec("42") a decimal and 0.1 a binary number. The same field type therefore appears with
  // several kinds of value, and only the text ones take part in the overload comparison.
  TValorCampo valor;
  std::string xml;    // what wCampo writes for tag "x"
  Alertas alertas;    // the alert messages raised
  // May differ from valor, since the reader sees only what was written: 1.2345 as tcDe3 comes back
  // as 1.235, and a tcDat field comes back without its time of day.
  TValorCampo volta;  // what the reader gives back; empty: not read back
};

// Every field type with its format, sizes, occurrences and alerts; the last column is the
// generator -> reader round trip of the same row.
const std::vector<Linha>& Tabela() {
  // Built on first use and shared by the tests, which only read it. Two rows fix how a decimal is
  // measured against a max of 15: 1234567890123.45 has 15 digits and 16 characters and passes,
  // because the separator is allowed for, while 123456789012345 gains ".00", reaches 18 characters
  // and alerts. The binary 2.675 is stored slightly below that number, so it is written as 2.67
  // and alerts for having more than two places.
  static const std::vector<Linha> t = {
      {"mandatory empty text alerts", tcStr, 2, 60, 1, "", "<x/>", {"Nenhum valor informado"}, {}},
      {"mandatory empty text with min 0 is silent", tcStr, 0, 60, 1, "", "<x/>", {}, {}},
      {"optional empty text is left out", tcStr, 2, 60, 0, "  ", "", {}, {}},
      {"text is trimmed", tcStr, 1, 60, 1, "  abc  ", "<x>abc</x>", {}, std::string("abc")},
      {"short text",
       tcStr,
       2,
       60,
       1,
       "a",
       "<x>a</x>",
       {"Tamanho menor que o mínimo permitido [a]"},
       std::string("a")},
      {"long text",
       tcStr,
       1,
       3,
       1,
       "abcd",
       "<x>abcd</x>",
       {"Tamanho maior que o máximo permitido [abcd]"},
       std::string("abcd")},
      {"sizes count characters, not bytes",
       tcStr,
       1,
       3,
       1,
       "ção",
       "<x>cao</x>",
       {},
       std::string("cao")},
      {"specials escaped, accents removed",
       tcStr,
       1,
       60,
       1,
       "Pão & <Cia> \"x\" 'y'",
       "<x>Pao &amp; &lt;Cia&gt; &quot;x&quot; &#39;y&#39;</x>",
       {},
       std::string("Pao & <Cia> \"x\" 'y'")},
      {"blank runs collapse", tcStr, 1, 60, 1, "a    b", "<x>a b</x>", {}, std::string("a b")},
      {"original text keeps its blanks for the size",
       tcStrOrig,
       1,
       3,
       1,
       "  a  ",
       "<x>a</x>",
       {"Tamanho maior que o máximo permitido [  a  ]"},
       {}},
      {"numeric text filled to min", tcNumStr, 5, 9, 1, "12", "<x>00012</x>", {}, {}},
      {"optional empty numeric text", tcNumStr, 5, 9, 0, "", "", {}, {}},
      {"digits field", tcEsp, 1, 9, 1, "0123", "<x>0123</x>", {}, std::string("0123")},
      {"digits field with a letter",
       tcEsp,
       1,
       9,
       1,
       "12a",
       "<x>12a</x>",
       {"Conteúdo inválido"},
       {}},
      {"optional empty digits field alerts", tcEsp, 1, 9, 0, "", "", {"Conteúdo inválido"}, {}},
      {"integer filled to min", tcInt, 3, 9, 1, 7, "<x>007</x>", {}, 7},
      {"negative integer", tcInt, 1, 9, 1, -5, "<x>-5</x>", {}, -5},
      {"integer from text", tcInt, 1, 9, 1, "42", "<x>42</x>", {}, 42},
      {"unreadable integer is written as 0 with an alert",
       tcInt,
       1,
       9,
       1,
       "abc",
       "<x>0</x>",
       {"Conteúdo inválido [abc]"},
       0},
      {"unreadable optional integer", tcInt, 1, 9, 0, "abc", "", {"Conteúdo inválido [abc]"}, {}},
      {"integer past 32 bits",
       tcInt,
       1,
       12,
       1,
       int64_t{5000000000},
       "<x>0</x>",
       {"Conteúdo inválido [5000000000]"},
       {}},
      {"64-bit integer",
       tcInt64,
       1,
       12,
       1,
       int64_t{5000000000},
       "<x>5000000000</x>",
       {},
       int64_t{5000000000}},
      {"optional zero integer", tcInt, 1, 9, 0, 0, "", {}, {}},
      {"mandatory zero integer", tcInt, 1, 9, 1, 0, "<x>0</x>", {}, 0},
      {"one decimal rounds half away",
       tcDe1,
       1,
       15,
       1,
       Dec("1.25"),
       "<x>1.3</x>",
       {"Numero máximo de casas decimais permitidas 1"},
       {}},
      {"two decimals", tcDe2, 1, 15, 1, Dec("1234.5"), "<x>1234.50</x>", {}, Dec("1234.5")},
      {"optional zero decimal", tcDe2, 1, 15, 0, TDecimal(), "", {}, {}},
      {"optional zero decimal filled to its minimum stays silent",
       tcDe4,
       9,
       15,
       0,
       Dec("0.00"),
       "",
       {},
       {}},
      {"optional zero decimal whose zeros do not fit still alerts",
       tcDe3,
       1,
       3,
       0,
       TDecimal(),
       "",
       {"Tamanho maior que o máximo permitido"},
       {}},
      {"optional empty text with a negative maximum still alerts",
       tcStr,
       0,
       -1,
       0,
       "",
       "",
       {"Tamanho maior que o máximo permitido"},
       {}},
      {"mandatory zero decimal", tcDe2, 1, 15, 1, TDecimal(), "<x>0.00</x>", {}, TDecimal()},
      {"negative decimal", tcDe2, 1, 15, 1, -3, "<x>-3.00</x>", {}, Dec("-3")},
      {"decimal too long",
       tcDe2,
       1,
       15,
       1,
       Dec("123456789012345"),
       "<x>123456789012345.00</x>",
       {"Tamanho maior que o máximo permitido [123456789012345]"},
       Dec("123456789012345")},
      {"separator counts in max",
       tcDe2,
       1,
       15,
       1,
       Dec("1234567890123.45"),
       "<x>1234567890123.45</x>",
       {},
       Dec("1234567890123.45")},
      {"decimal from text", tcDe2, 1, 15, 1, "1.5", "<x>1.50</x>", {}, Dec("1.5")},
      {"unreadable decimal",
       tcDe2,
       1,
       15,
       1,
       "abc",
       "<x>0.00</x>",
       {"Conteúdo inválido [abc]"},
       TDecimal()},
      {"binary number judged on 18 digits",
       tcDe2,
       1,
       15,
       1,
       2.675,
       "<x>2.67</x>",
       {"Numero máximo de casas decimais permitidas 2"},
       Dec("2.67")},
      {"binary 0.1 is exact enough", tcDe4, 1, 15, 1, 0.1, "<x>0.1000</x>", {}, Dec("0.1")},
      {"three decimals",
       tcDe3,
       1,
       15,
       1,
       Dec("1.2345"),
       "<x>1.235</x>",
       {"Numero máximo de casas decimais permitidas 3"},
       Dec("1.235")},
      {"five decimals", tcDe5, 1, 15, 1, Dec("0.5"), "<x>0.50000</x>", {}, Dec("0.5")},
      {"six decimals", tcDe6, 1, 15, 1, Dec("2.123456"), "<x>2.123456</x>", {}, Dec("2.123456")},
      {"seven decimals", tcDe7, 1, 15, 1, Dec("1.5"), "<x>1.5000000</x>", {}, Dec("1.5")},
      {"eight decimals",
       tcDe8,
       1,
       15,
       1,
       Dec("1.00000001"),
       "<x>1.00000001</x>",
       {},
       Dec("1.00000001")},
      {"ten decimals",
       tcDe10,
       1,
       15,
       1,
       Dec("0.0000000001"),
       "<x>0.0000000001</x>",
       {},
       Dec("0.0000000001")},
      {"date", tcDat, 10, 10, 1, D(2024, 3, 5, 8, 9, 10), "<x>2024-03-05</x>", {}, D(2024, 3, 5)},
      {"optional zero date", tcDat, 10, 10, 0, TDateTime(), "", {}, {}},
      {"mandatory zero date",
       tcDat,
       10,
       10,
       1,
       TDateTime(),
       "<x/>",
       {"Nenhum valor informado"},
       {}},
      {"date-time drops milliseconds",
       tcDatHor,
       19,
       19,
       1,
       D(2024, 3, 5, 8, 9, 10, 999),
       "<x>2024-03-05T08:09:10</x>",
       {},
       D(2024, 3, 5, 8, 9, 10)},
      {"date-time empty by its date",
       tcDatHor,
       19,
       19,
       0,
       TDateTime::FromMilliseconds(3600000),
       "",
       {},
       {}},
      {"time",
       tcHor,
       8,
       8,
       1,
       D(2024, 3, 5, 8, 9, 10),
       "<x>08:09:10</x>",
       {},
       TDateTime::FromMilliseconds((8 * 3600 + 9 * 60 + 10) * 1000LL)},
      {"midnight is no time",
       tcHor,
       8,
       8,
       1,
       D(2024, 3, 5),
       "<x/>",
       {"Nenhum valor informado"},
       {}},
      {"compact date", tcDatCFe, 8, 8, 1, D(2024, 3, 5), "<x>20240305</x>", {}, D(2024, 3, 5)},
      {"compact time",
       tcHorCFe,
       6,
       6,
       1,
       D(2024, 3, 5, 8, 9, 10),
       "<x>080910</x>",
       {},
       TDateTime::FromMilliseconds((8 * 3600 + 9 * 60 + 10) * 1000LL)},
      {"due date", tcDatVcto, 10, 10, 1, D(2024, 3, 5), "<x>05/03/2024</x>", {}, D(2024, 3, 5)},
      {"compact date-time",
       tcDatHorCFe,
       14,
       14,
       1,
       D(2024, 3, 5, 8, 9, 10),
       "<x>20240305080910</x>",
       {},
       D(2024, 3, 5, 8, 9, 10)},
      {"bank-slip date", tcDatBol, 8, 8, 1, D(2024, 3, 5), "<x>05032024</x>", {}, D(2024, 3, 5)},
      {"Boolean true", tcBoolStr, 4, 5, 1, true, "<x>true</x>", {}, {}},
      {"Boolean false is never empty", tcBoolStr, 4, 5, 0, false, "<x>false</x>", {}, {}},
      {"skipped field says nothing", tcEsp, 1, 2, -1, "abc", "", {}, {}},
  };
  return t;
}

TEST(TGerador, FieldTable) {
  for (const auto& l : Tabela()) {
    SCOPED_TRACE(l.name);
    TGerador g;
    // Cuts the alert line down to its message, so the rows need not repeat the ID, tag and
    // description that are the same for all of them.
    g.Opcoes.FormatoAlerta = "%MSG%";
    g.wCampo(l.tipo, "X01", "x", l.min, l.max, l.ocorrencias, l.valor, "Campo");
    EXPECT_EQ(g.ArquivoFormatoXML, l.xml);
    // Compares the whole list, so an extra alert, a missing one or a changed order fails the row,
    // and so does an alert on a row that expects silence.
    EXPECT_EQ(g.ListaDeAlertas, l.alertas);
  }
}

// A std::string value is read in place by its own overload: it must write and alert exactly as
// the same text given as a TValorCampo, for every field type.
TEST(TGerador, TextArgumentsWriteAsTextValues) {
  int casos = 0;
  for (const auto& l : Tabela()) {
    // Null when the value is not text; such rows have no std::string form to compare and are
    // passed over.
    const std::string* texto = l.valor.Texto();
    if (texto == nullptr) continue;
    SCOPED_TRACE(l.name);
    for (const char* prefixo : {"", "ns2:"}) {
      TGerador g;
      g.Prefixo = prefixo;
      g.Opcoes.FormatoAlerta = "%TAG% %MSG%";
      // The argument is a std::string, so the template overload is chosen. The blanks around the
      // tag check that both ways trim the name, in the element as well as in the %TAG% of the
      // alert.
      g.wCampo(l.tipo, "X01", " x ", l.min, l.max, l.ocorrencias, *texto, "Campo");
      TGerador v;
      v.Prefixo = prefixo;
      v.Opcoes.FormatoAlerta = "%TAG% %MSG%";
      // The same row as a TValorCampo, which the template rejects, so the call goes to the
      // ordinary overload.
      v.wCampo(l.tipo, "X01", " x ", l.min, l.max, l.ocorrencias, l.valor, "Campo");
      EXPECT_EQ(g.ArquivoFormatoXML, v.ArquivoFormatoXML);
      EXPECT_EQ(g.ListaDeAlertas, v.ListaDeAlertas);
    }
    ++casos;
  }
  // Without this floor the test would pass with nothing compared if Texto() returned null for
  // every row.
  EXPECT_GT(casos, 15);
}

// Texts with accents take a shorter way when removing the accents leaves them ready; whatever
// the options, every text comes out as the full preparation gives it.
TEST(TGerador, AccentedTextsComeOutAsTheirPreparation) {
  // The list mixes texts that only lose accents with ones that need more work: a run of blanks, an
  // "&" to escape, a line break, characters outside the accented Latin letters, a tab, and
  // "a\xC3", which ends in the middle of a UTF-8 sequence.
  const char* textos[] = {
      "São Paulo",    "Produto de teste número 1",
      "Ação  dupla",  "Preço & cia",
      "linha\r\nção", "¼ de ração",
      "€ 10,00 ç",    "ÁÉÍÓÚ àèìòù ãõ âêô ç Ç ñ ü",
      "日本 ç",       "a\xC3",
      "\xC3\xA7\tx",
  };
  for (const char* texto : textos) {
    // The two low bits of the counter are the two options, so 0 to 3 covers each combination; 2,
    // for example, keeps accents and collapses blanks.
    for (int opcoes = 0; opcoes < 4; ++opcoes) {
      SCOPED_TRACE(std::string(texto) + " " + std::to_string(opcoes));
      TGerador g;
      g.Opcoes.RetirarAcentos = (opcoes & 1) != 0;
      g.Opcoes.RetirarEspacos = (opcoes & 2) != 0;
      g.Opcoes.QuebraLinha = ";";
      // tcStrOrig keeps the formatting step from trimming the text before it is prepared. The
      // conversion to std::string matters too: a const char* would go through the TValorCampo
      // overload instead of the one that reads text in place.
      g.wCampo(tcStrOrig, "X01", "x", 0, 100, 1, std::string(texto));
      // The expectation is computed by PrepararTextoXML with the same options rather than typed
      // in, so the test pins the two results to each other and not to fixed text.
      EXPECT_EQ(g.ArquivoFormatoXML,
                "<x>" +
                    PrepararTextoXML(g.Opcoes.RetirarEspacos, texto, g.Opcoes.RetirarAcentos, true,
                                     g.Opcoes.QuebraLinha) +
                    "</x>");
    }
  }
}

TEST(TGerador, RoundTripThroughTheReader) {
  int lidos = 0;
  for (const auto& l : Tabela()) {
    // Rows with no expected value are those whose field is left out or whose text is not meant to
    // be read back as the same type.
    if (l.volta.IsEmpty()) continue;
    SCOPED_TRACE(l.name);
    TGerador g;
    // The field needs an enclosing group, because the reader is first asked to extract "raiz" and
    // then to read "x".
    g.wGrupo("raiz");
    g.wCampo(l.tipo, "X01", "x", l.min, l.max, l.ocorrencias, l.valor, "Campo");
    g.wGrupo("/raiz");
    TLeitor r;
    r.Arquivo = g.ArquivoFormatoXML;
    // An ASSERT rather than an EXPECT: if the group is not found the test ends here, instead of
    // reporting a misleading mismatch for the field.
    ASSERT_NE(r.rExtrai(1, "raiz"), "");
    EXPECT_EQ(r.rCampo(l.tipo, "x"), l.volta);
    ++lidos;
  }
  EXPECT_GT(lidos, 30);
}

TEST(TGerador, AlertLineNamesTheGroupChain) {
  TGerador g;
  g.wGrupo("emit", "C01");
  // The ID, the tag and the description carry stray blanks on purpose; the expected line shows
  // them trimmed, as in "ID:C03/xNome(Razão Social ou Nome)".
  g.wCampo(tcStr, " C03 ", " xNome ", 2, 60, 1, "", "Razão Social ou Nome ");
  g.wGrupo("/emit");
  g.wAlerta("Z01", "z", "d", "   ");  // a blank message is no alert
  EXPECT_EQ(g.ArquivoFormatoXML, "<emit><xNome/></emit>");
  // The default FormatoAlerta with its marks filled in. %TAGNIVEL% is the chain at the moment of
  // the call, so the field has to be written before "/emit" for "<emit>" to appear.
  EXPECT_EQ(g.ListaDeAlertas,
            Alertas{"TAG:<emit> ID:C03/xNome(Razão Social ou Nome) - Nenhum valor informado."});
  EXPECT_EQ(g.TagNivel(), "");
}

TEST(TGerador, LongValuesAreQuotedByTheirStart) {
  TGerador g;
  g.Opcoes.FormatoAlerta = "%MSG%";
  const std::string longo(2000, 'A');
  // Only the quotation in the alert is shortened, to 60 characters and "..."; the element still
  // holds all 2000, since a field that breaks its size is written whole.
  g.wCampo(tcStr, "X", "x", 1, 10, 1, longo, "", false);
  EXPECT_EQ(g.ArquivoFormatoXML, "<x>" + longo + "</x>");
  EXPECT_EQ(g.ListaDeAlertas,
            Alertas{"Tamanho maior que o máximo permitido [" + std::string(60, 'A') + "...]"});
}

TEST(TGerador, Options) {
  {
    TGerador g;
    // The element is still mandatory and empty; the option only changes its form, from <xNome/> to
    // an opening and a closing tag.
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "");
    EXPECT_EQ(g.ArquivoFormatoXML, "<xNome></xNome>");
  }
  {
    TGerador g;
    g.Opcoes.SomenteValidar = true;
    g.Opcoes.FormatoAlerta = "%MSG%";
    g.wCampo(tcStr, "C03", "xNome", 2, 60, 1, "");
    EXPECT_EQ(g.ArquivoFormatoXML, "");
    EXPECT_EQ(g.ListaDeAlertas, Alertas{"Nenhum valor informado"});
  }
  {
    TGerador g;
    g.Opcoes.SuprimirDecimais = true;
    g.Opcoes.FormatoAlerta = "%MSG%";
    // 5.0 is whole, so it is written as the single character "5" and fits a max of 1; with its
    // decimals it would be "5.00" and too long. The 5.25 below is not whole and keeps both places.
    g.wCampo(tcDe2, "A", "a", 1, 1, 1, Dec("5.0"));  // measured without the separator
    g.wCampo(tcDe2, "B", "b", 1, 15, 1, Dec("5.25"));
    EXPECT_EQ(g.ArquivoFormatoXML, "<a>5</a><b>5.25</b>");
    EXPECT_TRUE(g.ListaDeAlertas.empty());
  }
  {
    TGerador g;
    g.Opcoes.DecimalChar = ',';
    // The prefix is set before the first group and shows up in the closing tag as well, after the
    // slash: "/vals" becomes </ns2:vals>.
    g.Prefixo = "ns2:";
    g.wGrupo("vals");
    g.wCampo(tcDe2, "A", "a", 1, 15, 1, Dec("1234.5"));
    g.wGrupo("/vals");
    EXPECT_EQ(g.ArquivoFormatoXML, "<ns2:vals><ns2:a>1234,50</ns2:a></ns2:vals>");
  }
  {
    TGerador g;
    // QuebraLinha is still empty here, so the line break simply disappears and "1\r\n2" becomes
    // "12". With ";" set below, CR LF counts as one break and gives "1;2", not "1;;2".
    g.wCampo(tcStr, "A", "a", 0, 60, 1, "1\r\n2", "", true, "id=\"7\"");
    g.Opcoes.QuebraLinha = ";";
    g.wCampo(tcStr, "B", "b", 0, 60, 1, "1\r\n2\n");
    EXPECT_EQ(g.ArquivoFormatoXML, "<a id=\"7\">12</a><b>1;2</b>");  // text is trimmed first
  }
}

TEST(TGerador, IndentationAndGroupChain) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  g.wGrupo("NFe");
  g.wGrupo("det nItem=\"1\"");
  g.wGrupo("prod");
  EXPECT_EQ(g.TagNivel(), "<NFe><det nItem=\"1\"><prod>");
  g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, "A1");
  g.wGrupo("/det");  // closes the item with every group inside it
  EXPECT_EQ(g.TagNivel(), "<NFe>");
  g.wGrupo("/NFe");
  EXPECT_EQ(g.TagNivel(), "");
  // The indentation drops by one level for each closing call, however many groups that call
  // removes from the chain. "/det" takes both det and prod off the chain but goes back only from
  // nine columns to six, which leaves </NFe> at three.
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<NFe>\r\n"
            "   <det nItem=\"1\">\r\n"
            "      <prod>\r\n"
            "         <cProd>A1</cProd>\r\n"
            "      </det>\r\n"
            "   </NFe>\r\n");
}

// The chain empties again after a document, so a reused generator does not carry it over.
TEST(TGerador, GroupChainDoesNotOutliveItsGroups) {
  TGerador g;
  // The same generator makes three passes; a group left over from one pass would show at the front
  // of the chain in the next.
  for (int i = 0; i < 3; ++i) {
    g.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe1\"");
    // The trailing slash makes this an element closed on the spot, so it never joins the chain and
    // needs no closing call; the expected chain below does not show it.
    g.wGrupo("Transform Algorithm=\"x\"/");
    EXPECT_EQ(
        g.TagNivel(),
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\">");
    g.wGrupo("/infNFe");
    g.wGrupo("/NFe");
    EXPECT_EQ(g.TagNivel(), "");
  }
}

// The chain is searched group by group while no group text holds a tag sign of its own; the
// results are those of a search in its text, whatever the groups hold.
TEST(TGerador, GroupChainClosesTheFirstGroupOfTheName) {
  // Each case gives the calls in order and the chain that remains. Closing removes the first
  // match, not the innermost: x, y, x and "/x" leave <y><x>. Closing det also drops what follows
  // it, while other names drop only their own group. With a sign inside an attribute, <a t="<b>">
  // is cut at its first ">", which leaves "> behind; the second "/a" then finds nothing and
  // changes nothing.
  struct Caso {
    const char* name;
    std::vector<const char*> grupos;
    const char* cadeia;
  } casos[] = {
      {"the first of two groups of the same name closes", {"x", "y", "x", "/x"}, "<y><x>"},
      {"a middle group closes and the later ones still close",
       {"a", "b", "c", "d", "/b", "/d"},
       "<a><c>"},
      {"a group not open changes nothing", {"a", "b", "/c"}, "<a><b>"},
      {"a group opened with attributes closes by its name",
       {"a", "obsCont xCampo=\"k\"", "b", "/obsCont"},
       "<a><b>"},
      {"an item closes every group inside it", {"a", "det nItem=\"2\"", "prod", "/det"}, "<a>"},
      {"a name held inside an attribute is found there, as in the text",
       {"a t=\"<b>\"", "b", "/b"},
       "<a t=\"\"><b>"},
      {"a group with a tag sign is cut at the first \">\" of the text",
       {"a t=\"<b>\"", "/a", "/a", "x", "y", "x", "/x"},
       "\"><y><x>"},
      {"the chain is searched by groups again once it empties",
       {"a t=\"<\"", "/a", "x", "y", "x", "/x"},
       "<y><x>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TGerador g;
    for (const char* grupo : c.grupos) g.wGrupo(grupo);
    EXPECT_EQ(g.TagNivel(), c.cadeia);
  }
}

// A group that starts with an item of the list (or has one after a "|" of its own) stays out of
// the chain; the list is read again when it changes.
TEST(TGerador, GroupsOfTheIgnoredListStayOutOfTheChain) {
  // An item counts only between two bars, so "x|abc|def" holds just abc. The group must start with
  // the item and not the reverse: abcdef is ignored under abc, but ab is kept.
  struct Caso {
    const char* name;
    const char* lista;
    const char* grupo;
    const char* cadeia;
  } casos[] = {
      {"starts with an item", "|abc|", "abcdef", ""},
      {"shorter than the item", "|abc|", "ab", "<ab>"},
      {"after the last bar is no item", "x|abc|def", "def", "<def>"},
      {"before the first bar is no item", "x|abc|def", "xy", "<xy>"},
      {"empty items are skipped", "||abc||", "abc", ""},
      {"an item after a bar of the group", "|abc|", "z|abc", ""},
      {"no item after the bar of the group", "|abc|", "z|ab", "<z|ab>"},
      {"empty list", "", "abc", "<abc>"},
      {"a list without items", "abc", "abc", "<abc>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TGerador g;
    // Set before the group is opened, because the list is consulted when the group would enter the
    // chain.
    g.FIgnorarTagNivel = c.lista;
    g.wGrupo(c.grupo);
    EXPECT_EQ(g.TagNivel(), c.cadeia);
  }
  TGerador g;
  g.FIgnorarTagNivel = "|a|";
  g.wGrupo("ab");
  // Index 1 is the letter between the bars, so "|a|" becomes "|b|" with the same length in the
  // same string. A cache that noticed only a new size or address would keep the old item and
  // ignore "ab" again; the single <ab> expected below comes from the second call alone.
  g.FIgnorarTagNivel[1] = 'b';  // changed in place
  g.wGrupo("ab");
  EXPECT_EQ(g.TagNivel(), "<ab>");
}

// The number of digits picks the element: the 9 digits of 345678909 are filled to 11 and go out as
// CPF, while 13 digits go out as CNPJ, filled to 14 only when filling is asked for. An empty
// mandatory number becomes 14 zeros in CNPJ, and an empty optional one writes nothing. Numbers
// that alert are written all the same.
TEST(TGerador, CNPJOrCPF) {
  struct Caso {
    const char* name;
    std::string numero;
    // Passed on as the last two arguments of wCampoCNPJCPF, in this order; both are bool, so
    // swapping them would go unnoticed by the compiler.
    bool obrigatorio, zeros;
    std::string xml;
    Alertas alertas;
  };
  const Caso casos[] = {
      {"formatted CPF", "123.456.789-09", true, true, "<CPF>12345678909</CPF>", {}},
      {"short CPF filled",
       "345678909",
       true,
       true,
       "<CPF>00345678909</CPF>",
       {"CPF|Conteúdo inválido"}},
      {"CNPJ", "11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
      {"13 digits without filling",
       "1222333000181",
       true,
       false,
       "<CNPJ>1222333000181</CNPJ>",
       {"CNPJ|Conteúdo inválido", "CNPJ-CPF|Conteúdo inválido"}},
      {"13 digits filled",
       "1222333000181",
       true,
       true,
       "<CNPJ>01222333000181</CNPJ>",
       {"CNPJ|Conteúdo inválido"}},
      {"mandatory empty becomes zeros",
       "",
       true,
       true,
       "<CNPJ>00000000000000</CNPJ>",
       {"CNPJ|Conteúdo inválido"}},
      {"optional empty", "", false, true, "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TGerador g;
    // The tag is kept in the line because an unfilled 13-digit number raises the same message
    // twice, once for CNPJ and once for CNPJ-CPF, and only the tag tells them apart.
    g.Opcoes.FormatoAlerta = "%TAG%|%MSG%";
    g.wCampoCNPJCPF("C02", "C02a", c.numero, c.obrigatorio, c.zeros);
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
    EXPECT_EQ(g.ListaDeAlertas, c.alertas);
  }
  TGerador g;
  g.Opcoes.FormatoAlerta = "%MSG%";
  // With a cPais other than the default 1058 the number is dropped and an empty element is written
  // without an alert, even for "123", which is too short for a CPF. The third call uses the
  // default and writes the digits without their punctuation.
  g.wCampoCNPJ("E02", "11222333000181", 1600);
  g.wCampoCPF("E03", "123", 1600);
  g.wCampoCNPJ("E02", "11.222.333/0001-81");
  EXPECT_EQ(g.ArquivoFormatoXML, "<CNPJ/><CPF/><CNPJ>11222333000181</CNPJ>");
  EXPECT_TRUE(g.ListaDeAlertas.empty());
}

TEST(TGerador, SaveWritesUtf8OrLeavesNothing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "gerador_salvar_test";
  fs::create_directories(dir);
  TGerador g;
  // wTexto adds the text as given, so the tags and the accent stay; a field written through wCampo
  // would lose the accent under the default options.
  g.wTexto("<a>São</a>");
  ASSERT_TRUE(g.SalvarArquivo((dir / "a.xml").string()));
  // Binary mode keeps the CR LF as two bytes on platforms that would otherwise translate line
  // ends, so the comparison below sees the file as it is on disk.
  std::ifstream f(dir / "a.xml", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A hex escape takes in every hex digit that follows it. This literal works because "o" is not
  // one; a letter from a to f in its place would have to start a new string literal.
  EXPECT_EQ(bytes, "<a>S\xC3\xA3o</a>\r\n");

  // The folders nao and existe are never created, so the write has nowhere to go and must raise.
  const std::string impossivel = (dir / "nao" / "existe" / "b.xml").string();
  try {
    g.SalvarArquivo(impossivel);
    // Reached only when SalvarArquivo returns, which turns a missing exception into a failure
    // instead of a silent pass.
    ADD_FAILURE() << "gravou";
  } catch (const EGeradorException& e) {
    EXPECT_EQ(e.what(), "Não foi possível gravar o arquivo: " + impossivel);
  }
  // The failed save must not have created the file or the folders leading to it.
  EXPECT_FALSE(fs::exists(impossivel));
  fs::remove_all(dir);
}

TEST(TGerador, TxtTwinFillsTheRecordLayout) {
  TGerador g;
  // Each layout line is a record: its ID between angle brackets, then the text to fill, where each
  // field name ends in the two UTF-8 bytes C2 A8. Record X is never opened and must not appear in
  // the result.
  g.LayoutArquivoTXT = {"<B>   B|CUF\xC2\xA8|NATOP\xC2\xA8|", "<C02A>   C02A|CPF\xC2\xA8|",
                        "<X>   X|NADA\xC2\xA8|"};
  // The second argument selects the record, so it has to match an ID of the layout; without it the
  // fields that follow would have no line to fill. The XML and the TXT come from the same wGrupo
  // and wCampo calls.
  g.wGrupo("ide", "B");
  // The tag cUF fills the slot CUF, so letter case does not have to agree between the field and
  // the layout.
  g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
  g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "Venda");
  g.wGrupo("/ide");
  g.wGrupo("emit", "C02A");
  g.wCampo(tcStr, "C02a", "CPF", 0, 11, 1, "12345678909");
  g.wGrupo("/emit");
  // Called once the last group is closed and before the text is compared. The expected records
  // each end in CR LF, and the one laid out as C02A comes out as C02a.
  g.gtAjustarRegistros("NFe1");
  EXPECT_EQ(g.ArquivoFormatoTXT, "B|35|Venda|\r\nC02a|12345678909|\r\n");
}

}  // namespace
