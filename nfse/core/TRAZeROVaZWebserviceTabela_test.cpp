/*
 * Checks the text helpers that put a message into a SOAP operation's body and take a result back
 * out. The way in is judged by reading the text back through the XML parser and by comparing whole
 * bodies for four shapes; the way out by undoing one level of escaping. The last test covers
 * address and empty-result checks. The helpers are called directly, with no server or component.
 */
#include "nfse/core/TRAZeROVaZWebserviceTabela.h"

#include <gtest/gtest.h>

#include "dfe/xml/ZUZaXmlDocument.h"

namespace {

// The XML parser is the judge here, so an escaping mistake shows as changed text or as a failed
// load.
std::string TextoLido(const std::string& xml) {
  TZUZaXmlDocument d;
  d.LoadFromXml(xml);
  return d.Root()->Content();
}

// What goes in escaped or in CDATA reads back as it was: "&" first, "]]>" split.
TEST(TabelaOperacoes, ContentsReadBackUnchanged) {
  for (const std::string t : {"A & B", "<x>&amp;</x>", "a ]]> b ]]]]> c", "&lt;", "ç"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(TextoLido("<p>" + EscaparConteudo(t) + "</p>"), t);
    EXPECT_EQ(TextoLido("<p>" + EnvolverEmCDATASeguro(t) + "</p>"), t);
    EXPECT_EQ(TextoLido("<p>" + TratarConteudo(TTratamento::Intacto, "x") + "</p>"), "x");
  }
}

TEST(TabelaOperacoes, BodyShapes) {
  // One object is changed step by step, so the later expectations inherit Elemento and Declaracao.
  // The part names and the escaping of this first body are the struct's defaults.
  TOperacaoSoap o;
  o.Elemento = "ws:Op";
  o.Declaracao = " xmlns:ws=\"urn:x\"";
  EXPECT_EQ(MontarCorpoOperacao(o, "<c/>", "<m>&amp;</m>"),
            "<ws:Op xmlns:ws=\"urn:x\"><nfseCabecMsg>&lt;c/&gt;</nfseCabecMsg>"
            "<nfseDadosMsg>&lt;m&gt;&amp;amp;&lt;/m&gt;</nfseDadosMsg></ws:Op>");
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "xml";
  o.Tratamento = TTratamento::CDATA;
  EXPECT_EQ(MontarCorpoOperacao(o, "<c/>", "<m/>"),
            "<ws:Op xmlns:ws=\"urn:x\"><xml><![CDATA[<m/>]]></xml></ws:Op>");
  // The message now sits directly in the operation element, and the header text is left out.
  o.Forma = TFormaCorpo::Nua;
  o.Tratamento = TTratamento::Intacto;
  EXPECT_EQ(MontarCorpoOperacao(o, "<c/>", "<m/>"), "<ws:Op xmlns:ws=\"urn:x\"><m/></ws:Op>");
  o.Forma = TFormaCorpo::SoMensagem;
  EXPECT_EQ(MontarCorpoOperacao(o, "<c/>", "<m/>"), "<m/>");
}

// One level: the escaped document becomes markup, an escape inside it stays an escape.
TEST(TabelaOperacoes, UnescapesExactlyOneLevel) {
  // Traced: "&amp;lt;B&amp;gt;" becomes "&lt;B&gt;", still text. The inner XML declaration is
  // dropped, since it can't stand inside another document.
  const std::string r = DesfazerEscapeUmNivel(
      "<R><return>&lt;?xml version=\"1.0\"?&gt;&lt;D&gt;&lt;M&gt;A &amp;amp; &amp;lt;B&amp;gt;"
      "&lt;/M&gt;&lt;/D&gt;</return><n>1 &lt; 2</n></R>");
  EXPECT_EQ(r, "<R><return><D><M>A &amp; &lt;B&gt;</M></D></return><n>1 &lt; 2</n></R>");
  EXPECT_EQ(DesfazerEscapeUmNivel("<R><return><![CDATA[<D>x</D>]]></return></R>"),
            "<R><return><D>x</D></return></R>");
  EXPECT_EQ(DesfazerEscapeUmNivel("&lt;D&gt;x&lt;/D&gt;"), "<D>x</D>");
  EXPECT_EQ(DesfazerEscapeUmNivel("texto"), "texto");
  // Unescaping this would not give well-formed XML, so the text stays escaped.
  EXPECT_EQ(DesfazerEscapeUmNivel("<R><v>&lt;não é xml&gt;</v></R>"),
            "<R><v>&lt;não é xml&gt;</v></R>");
}

TEST(TabelaOperacoes, AddressesAndEmptyResults) {
  EXPECT_TRUE(UrlAbsoluta("https://h/x"));
  EXPECT_TRUE(UrlAbsoluta("http://127.0.0.1:8080"));
  for (const char* u : {"", "/x", "https://", "https:///x", "ftp://h", "h/x"})
    EXPECT_FALSE(UrlAbsoluta(u)) << u;
  EXPECT_TRUE(ResultadoVazio(""));
  EXPECT_TRUE(ResultadoVazio("<return/>"));
  EXPECT_TRUE(ResultadoVazio("<return>  </return>"));
  EXPECT_FALSE(ResultadoVazio("<return>x</return>"));
  // A child element counts as content even when it is empty itself.
  EXPECT_FALSE(ResultadoVazio("<r><a/></r>"));
  EXPECT_FALSE(ResultadoVazio("texto"));
  const std::string e = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">";
  EXPECT_TRUE(CorpoSoapVazio(e + "<s:Header/><s:Body> </s:Body></s:Envelope>"));
  EXPECT_FALSE(CorpoSoapVazio(e + "<s:Body><r/></s:Body></s:Envelope>"));
  EXPECT_FALSE(CorpoSoapVazio("<Body/>"));
}

}  // namespace
