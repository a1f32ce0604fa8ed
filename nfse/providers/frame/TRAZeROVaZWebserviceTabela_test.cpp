#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

#include <gtest/gtest.h>

#include "dfe/xml/ZUZaXmlDocument.h"

namespace {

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
  o.Forma = TFormaCorpo::Nua;
  o.Tratamento = TTratamento::Intacto;
  EXPECT_EQ(MontarCorpoOperacao(o, "<c/>", "<m/>"), "<ws:Op xmlns:ws=\"urn:x\"><m/></ws:Op>");
  o.Forma = TFormaCorpo::SoMensagem;
  EXPECT_EQ(MontarCorpoOperacao(o, "<c/>", "<m/>"), "<m/>");
}

// RPC-encoded: the encoding style on the operation element, the parts typed as text.
TEST(TabelaOperacoes, RpcEncodedBody) {
  TOperacaoSoap o;
  o.Elemento = "geis:Op";
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "Op";
  o.Rpc = true;
  EXPECT_EQ(MontarCorpoOperacao(o, "", "<m>&amp;</m>"),
            "<geis:Op soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
            "<Op xsi:type=\"xsd:string\">&lt;m&gt;&amp;amp;&lt;/m&gt;</Op></geis:Op>");
  o.Forma = TFormaCorpo::SoMensagem;
  EXPECT_EQ(MontarCorpoOperacao(o, "", "<m/>"), "<m/>");
}

// The type annotations go whatever their prefixes; elements, texts and other attributes stay;
// an "&amp;" stays one escape (a link reads back as it was sent).
TEST(TabelaOperacoes, RemoverTiposSoap) {
  const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  const std::string enc = " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"";
  struct {
    const char* Nome;
    std::string Entrada, Saida;
  } casos[] = {
      {"tipos simples",
       "<R" + xsi + "><a xsi:type=\"xsd:int\">1</a><b xsi:type=\"xsd:string\">x</b></R>",
       "<R" + xsi + "><a>1</a><b>x</b></R>"},
      {"tipos do servico e lista codificada",
       "<R" + xsi + enc +
           "><DescricaoErros xsi:type=\"SOAP-ENC:Array\" "
           "SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\"><item "
           "xsi:type=\"tns:tcEstruturaDescricaoErros\"><id>1</id></item></DescricaoErros></R>",
       "<R" + xsi + enc + "><DescricaoErros><item><id>1</id></item></DescricaoErros></R>"},
      {"corpo sem o envelope que declarava os prefixos",
       "<ns1:R><item xsi:type=\"tns:T\"><id xsi:type=\"xsd:int\">1</id></item><L "
       "xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:T[1]\"/></ns1:R>",
       "<ns1:R><item><id>1</id></item><L/></ns1:R>"},
      {"outro prefixo",
       "<R xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a i:type=\"x\" "
       "id=\"7\">1</a></R>",
       "<R xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><a id=\"7\">1</a></R>"},
      {"estilo de codificacao",
       "<R xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
       "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><a>1</a></R>",
       "<R xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><a>1</a></R>"},
      {"escape mantido", "<R" + xsi + "><L xsi:type=\"xsd:string\">a?b=1&amp;c=2 &#233;</L></R>",
       "<R" + xsi + "><L>a?b=1&amp;c=2 \xc3\xa9</L></R>"},
      {"texto com xsi:type", "<R><d> xsi:type=\"xsd:string\"</d></R>",
       "<R><d> xsi:type=\"xsd:string\"</d></R>"},
      {"nao e XML", "<R xsi:type=\"x\">sem fim", "<R xsi:type=\"x\">sem fim"},
      {"vazio", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(RemoverTiposSoap(c.Entrada), c.Saida);
    EXPECT_EQ(LimparRetorno(c.Entrada, {TPassoLimpeza::TiposSoap}), c.Saida);
  }
}

// One level: the escaped document becomes markup, an escape inside it stays an escape.
TEST(TabelaOperacoes, UnescapesExactlyOneLevel) {
  const std::string r = DesfazerEscapeUmNivel(
      "<R><return>&lt;?xml version=\"1.0\"?&gt;&lt;D&gt;&lt;M&gt;A &amp;amp; &amp;lt;B&amp;gt;"
      "&lt;/M&gt;&lt;/D&gt;</return><n>1 &lt; 2</n></R>");
  EXPECT_EQ(r, "<R><return><D><M>A &amp; &lt;B&gt;</M></D></return><n>1 &lt; 2</n></R>");
  EXPECT_EQ(DesfazerEscapeUmNivel("<R><return><![CDATA[<D>x</D>]]></return></R>"),
            "<R><return><D>x</D></return></R>");
  EXPECT_EQ(DesfazerEscapeUmNivel("&lt;D&gt;x&lt;/D&gt;"), "<D>x</D>");
  EXPECT_EQ(DesfazerEscapeUmNivel("texto"), "texto");
  EXPECT_EQ(DesfazerEscapeUmNivel("<R><v>&lt;não é xml&gt;</v></R>"),
            "<R><v>&lt;não é xml&gt;</v></R>");
  // elements side by side (an error list beside the result) are markup too; a text with
  // markup inside it stays text, so that no word of it is lost
  EXPECT_EQ(DesfazerEscapeUmNivel("<R><v>&lt;E&gt;1&lt;/E&gt; &lt;N&gt;2&lt;/N&gt;</v></R>"),
            "<R><v><E>1</E><N>2</N></v></R>");
  EXPECT_EQ(
      DesfazerEscapeUmNivel("<R><v>&lt;b&gt;Tom&lt;/b&gt; e &lt;i&gt;Filhos&lt;/i&gt;</v></R>"),
      "<R><v>&lt;b&gt;Tom&lt;/b&gt; e &lt;i&gt;Filhos&lt;/i&gt;</v></R>");
  // a document saved with a byte-order mark and escaped whole; the HTML names its text carries
  // ("&amp;ccedil;" once unescaped) become characters, its own "&amp;amp;" stays one escape
  EXPECT_EQ(
      DesfazerEscapeUmNivel("<R><return>\xEF\xBB\xBF&lt;?xml version=\"1.0\"?&gt;&lt;D&gt;"
                            "Informa&amp;ccedil;&amp;atilde;o&amp;nbsp;A &amp;amp; B&lt;/D&gt;"
                            "</return></R>"),
      "<R><return><D>Informação\xC2\xA0"
      "A &amp; B</D></return></R>");
  EXPECT_EQ(DesfazerEscapeUmNivel("\xEF\xBB\xBF&lt;D&gt;x&lt;/D&gt;"), "<D>x</D>");
}

TEST(TabelaOperacoes, EmptyResults) {
  EXPECT_TRUE(ResultadoVazio(""));
  EXPECT_TRUE(ResultadoVazio("<return/>"));
  EXPECT_TRUE(ResultadoVazio("<return>  </return>"));
  EXPECT_FALSE(ResultadoVazio("<return>x</return>"));
  EXPECT_FALSE(ResultadoVazio("<r><a/></r>"));
  EXPECT_FALSE(ResultadoVazio("texto"));
  const std::string e = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">";
  EXPECT_TRUE(CorpoSoapVazio(e + "<s:Header/><s:Body> </s:Body></s:Envelope>"));
  EXPECT_FALSE(CorpoSoapVazio(e + "<s:Body><r/></s:Body></s:Envelope>"));
  EXPECT_FALSE(CorpoSoapVazio("<Body/>"));
}

}  // namespace
