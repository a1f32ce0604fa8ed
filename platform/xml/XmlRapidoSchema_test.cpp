/*
 * Checks a quick schema test against libxml2, used both as a library and through the xmllint
 * command. A schema text is written to a temporary folder, compiled once, and then asked for a
 * verdict on small documents read as a full libxml2 tree, as a light reading, or both. The verdict
 * is one-sided: true claims certainty and is confirmed with xmllint in nearly all the tests, while
 * false may also mean that libxml2 has to decide. The tables therefore hold valid documents whose
 * expected quick verdict is false. Tests that confirm an acceptance need xmllint on the command
 * path.
 */
#include <gtest/gtest.h>
#include <libxml/xmlregexp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace {

// The pattern engine against libxml2's own: what it matches, libxml2 matches too. Where libxml2
// also takes longer or shorter texts under alternatives of counted repeats, the quick test says
// no and libxml2 decides.
TEST(SchemaCompilado, PatternsMatchAsXsdSaysAndNeverWiderThanLibxml2) {
  // One pattern, one text and the verdict expected of the pair. A pattern has to cover the whole
  // text, as in XSD, so [0-9]{2} refuses 123 although two of its digits would fit.
  struct Row {
    const char* name;
    // Both are UTF-8 bytes, so \xc3\xbf is the single character U+00FF and \xc4\x80 is U+0100, the
    // first one past it. Some texts are split into two literals because a hex escape takes all the
    // hex digits that follow: in \xa7c the letter c would become part of the escape.
    std::string padrao, valor;
    // 1 is a match, 0 is no match, and -1 is no verdict. The last is expected for syntax the
    // matcher does not handle, and also for a text it cannot judge: \d in XSD covers digits
    // outside ASCII, so 12 followed by such a digit gives -1 and not 0.
    int esperado;
  } rows[] = {
      {"anchored at both ends", "[0-9]{2}", "123", 0},
      {"exact count", "[0-9]{44}", std::string(44, '7'), 1},
      {"count range, lower bound", "[0-9]{2,14}", "1", 0},
      {"open count", "[1-9]{1}[0-9]{2,}", "1000000", 1},
      {"count zero matches only the empty text", "[0-9]{0}|[0-9]{14}", "", 1},
      {"optional group", "0|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", "12.50", 1},
      {"optional group cut short", "0|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", "12.5", 0},
      {"alternative of literals", "SEM GTIN|[0-9]{8}", "SEM GTIN", 1},
      {"range written with + - /", "[A-Za-z0-9.:+-/)(]{5}", "a+,/(", 1},
      {"escaped minus and plus in a class", "[\\-,\\+]1", "+1", 1},
      {"comma is a member of the class", "[1,3-9]", ",", 1},
      {"range beyond ASCII takes the two-byte letters", "[!-\xc3\xbf]{3}", "a\xc3\xa7\xc3\xa3", 1},
      {"character past the range", "[!-\xc3\xbf]", "\xc4\x80", 0},
      {"blank outside the range of printable characters",
       "[!-\xc3\xbf]{1}[ -\xc3\xbf]*[!-\xc3\xbf]{1}", "a b", 1},
      {"leading blank refused", "[!-\xc3\xbf]{1}[ -\xc3\xbf]*[!-\xc3\xbf]{1}", " ab", 0},
      {"dot takes any character but line breaks", "a.c",
       "a\xc3\xa7"
       "c",
       1},
      {"dot refuses a line break", "a.c", "a\nc", 0},
      {"digit escape", "\\d{3}", "123", 1},
      {"digit escape and a character outside ASCII: no verdict", "\\d{3}", "12\xd9\xa3", -1},
      {"negated class", "[^0-9]+", "abc", 1},
      {"negated class refuses", "[^0-9]+", "ab1", 0},
      {"escaped metacharacters", "\\?p=\\|\\.", "?p=|.", 1},
      {"nested repeats", "((a|b){2}c){1,2}", "abcbac", 1},
      {"empty branch", "(x|)y", "y", 1},
      {"blank escape takes the four blanks", "a\\s{4}b", "a \t\n\rb", 1},
      {"blank escape refuses another character", "a\\sb",
       "a\xc2\xa0"
       "b",
       0},
      {"non-blank escape in a class with the blanks takes any text",
       "[\\s\\S!-\xc3\xbf]{1}[\\s\\S -\xc3\xbf]{0,}[\\s\\S!-\xc3\xbf]{1}|[\\s\\S!-\xc3\xbf]{1}",
       "Reforma \xe2\x80\x94 sala\n2", 1},
      {"non-blank escape refuses a blank", "\\S+", "a b", 0},
      {"a class escape ends no range", "[\\s-z]", "a", -1},
      {"category escapes are not handled", "\\p{L}+", "abc", -1},
      {"class subtraction is not handled", "[a-z-[aeiou]]", "b", -1},
      {"caret is not handled", "^a", "a", -1},
      {"unbalanced group", "(ab", "ab", -1},
  };
  // Only the expected matches are put to libxml2, since a wrong 1 would let an invalid value
  // through. A 0 or -1 is checked against the table alone, because libxml2 may accept some of
  // those texts. As a traced match, ((a|b){2}c){1,2} takes abcbac as abc and then bac.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CasarPadraoXsd(row.padrao, row.valor), row.esperado);
    if (row.esperado == 1) {
      // The compiled expression belongs to this block and has to be freed by hand. The assertion
      // below leaves the test only when the pointer is null, when there is nothing to free.
      xmlRegexpPtr r = xmlRegexpCompile(BAD_CAST row.padrao.c_str());
      ASSERT_NE(r, nullptr);
      // xmlRegexpExec returns 1 for a match, 0 for none and a negative number on error, so the
      // comparison is with 1 and not with true. EXPECT lets the run go on to the free call even
      // when the check fails.
      EXPECT_EQ(xmlRegexpExec(r, BAD_CAST row.valor.c_str()), 1);
      xmlRegFreeRegexp(r);
    }
  }
}

// A temporary folder that lives as long as the object. The process id in its name keeps test
// processes running at the same time apart. Within one process the name is the same for each
// object, so only one may be alive at a time: the first destroyed would remove the files of the
// other.
struct Arquivos {
  std::string pasta =
      (std::filesystem::temp_directory_path() / ("schema_compilado_" + std::to_string(getpid())))
          .string();
  // The folder name comes from the member initializer, which runs before this body. A folder that
  // already exists is not an error for create_directories.
  Arquivos() { std::filesystem::create_directories(pasta); }
  // The error_code overload reports a failed removal without throwing. An exception leaving a
  // destructor would end the whole test program.
  ~Arquivos() {
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
  }
  // Returns the full path, so a call can be passed straight to the compiler or to xmllint. An
  // existing file of the same name is replaced, which lets the loops reuse one name for all their
  // rows.
  std::string Gravar(const std::string& nome, const std::string& conteudo) {
    std::string p = pasta + "/" + nome;
    // The stream is a temporary, closed and flushed at the end of this statement. With a named
    // stream the text could still be in its buffer when another process opens the path. Binary
    // mode keeps the line breaks as given.
    std::ofstream(p, std::ios::binary) << conteudo;
    return p;
  }
};

// Asks the xmllint program for the reference verdict. Only exit status 0 counts as valid, so a
// document that does not parse or a schema that xmllint refuses also gives false.
bool XmllintValida(const std::string& xsd, const std::string& xml) {
  // Both output streams are discarded, so the messages of xmllint do not appear in the test log.
  // To see why a document was refused, run the same command without the redirection.
  std::string cmd = "xmllint --noout --schema " + xsd + " " + xml + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The text begins right after the opening parenthesis because an XML declaration must be the very
// first thing in a file. TCurto inherits the pattern of TCod and adds its own limit, so a value
// has to meet both: 123 passes, 1234 fits the pattern but is too long, and 1x is short enough but
// breaks the pattern. The unique rule compares the n attribute across the children of raiz, while
// Id is unique through its type.
const char* kXsd = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="urn:t" targetNamespace="urn:t"
  elementFormDefault="qualified" attributeFormDefault="unqualified">
  <xs:simpleType name="TCod"><xs:restriction base="xs:string"><xs:whiteSpace value="preserve"/>
    <xs:pattern value="[0-9]{2,4}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TCurto"><xs:restriction base="TCod"><xs:maxLength value="3"/>
    </xs:restriction></xs:simpleType>
  <xs:simpleType name="TTok"><xs:restriction base="xs:token"><xs:enumeration value="A B"/>
    <xs:enumeration value="C"/></xs:restriction></xs:simpleType>
  <xs:element name="raiz">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="cab" type="TCurto"/>
        <xs:choice>
          <xs:element name="a" type="TTok"/>
          <xs:sequence><xs:element name="b" type="xs:string"/><xs:element name="c" type="xs:string" minOccurs="0"/></xs:sequence>
        </xs:choice>
        <xs:element name="item" maxOccurs="3">
          <xs:complexType>
            <xs:simpleContent><xs:extension base="xs:base64Binary">
              <xs:attribute name="n" type="TCod" use="required"/>
              <xs:attribute name="Id" type="xs:ID"/>
            </xs:extension></xs:simpleContent>
          </xs:complexType>
        </xs:element>
        <xs:element name="fim" minOccurs="0">
          <xs:complexType><xs:attribute name="alg" type="xs:anyURI" fixed="http://x.org/a#b"/></xs:complexType>
        </xs:element>
        <xs:element name="hash" minOccurs="0"><xs:simpleType><xs:restriction base="xs:base64Binary">
          <xs:length value="2"/></xs:restriction></xs:simpleType></xs:element>
      </xs:sequence>
      <xs:attribute name="versao" use="required"><xs:simpleType><xs:restriction base="xs:string">
        <xs:enumeration value="1.00"/></xs:restriction></xs:simpleType></xs:attribute>
    </xs:complexType>
    <xs:unique name="u"><xs:selector xpath="./*"/><xs:field xpath="@n"/></xs:unique>
  </xs:element>
</xs:schema>
)";

// Documents of a small schema with each construct the compiler handles: whatever the quick test
// accepts, xmllint accepts; and the plain valid documents are accepted, so they skip libxml2.
TEST(SchemaCompilado, AcceptsOnlyWhatXmllintAccepts) {
  Arquivos arq;
  const std::string xsd = arq.Gravar("t.xsd", kXsd);
  // Receives the reason when compilation fails, and is printed by the assertion below. Without it
  // a null result would not tell which construct was refused.
  std::string motivo;
  auto s = CompilarSchema(xsd, &motivo);
  ASSERT_NE(s, nullptr) << motivo;
  // Wraps a body in the root element. The attributes are appended directly after the namespace
  // declaration, so a replacement for the default must begin with a blank and must carry versao
  // itself if the document is to have it.
  auto doc = [](const std::string& corpo, const std::string& raizAttrs = " versao=\"1.00\"") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><raiz xmlns=\"urn:t\"" + raizAttrs + ">" +
           corpo + "</raiz>";
  };
  const std::string itens = "<item n=\"10\" Id=\"i1\">QUJD</item><item n=\"11\">QUI=</item>";
  struct Row {
    const char* name;
    std::string xml;
    // False does not mean invalid. The token with extra blanks collapses to A B, which the
    // enumeration allows, yet the quick test is expected to leave it undecided.
    bool rapido;  // the quick test's verdict
  } rows[] = {
      {"valid, first branch of the choice", doc("<cab>12</cab><a>A B</a>" + itens), true},
      {"valid, second branch with its optional end",
       doc("<cab>123</cab><b>x</b><c/>" + itens + "<fim alg=\"http://x.org/a#b\"></fim>"), true},
      {"valid, comments and blanks between elements",
       doc("<!-- x --><cab>12</cab>\n <b>x</b>" + itens), true},
      {"length of the derived type exceeded", doc("<cab>1234</cab><a>C</a>" + itens), false},
      {"pattern of the base type broken", doc("<cab>1x</cab><a>C</a>" + itens), false},
      {"value outside the enumeration", doc("<cab>12</cab><a>D</a>" + itens), false},
      {"token with blanks to collapse: left to libxml2", doc("<cab>12</cab><a> A  B </a>" + itens),
       false},
      {"both branches of the choice", doc("<cab>12</cab><a>C</a><b>x</b>" + itens), false},
      {"repeated more than allowed", doc("<cab>12</cab><a>C</a>" + itens + itens), false},
      {"required element missing", doc("<cab>12</cab><a>C</a>"), false},
      {"required attribute missing", doc("<cab>12</cab><a>C</a><item>QUJD</item>"), false},
      {"attribute not declared", doc("<cab>12</cab><a>C</a><item n=\"10\" x=\"1\">QUJD</item>"),
       false},
      {"attribute of another namespace",
       doc("<cab>12</cab><a>C</a>" + itens,
           " versao=\"1.00\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:type=\"x\""),
       false},
      {"fixed value differs",
       doc("<cab>12</cab><a>C</a>" + itens + "<fim alg=\"http://x.org/a#c\"></fim>"), false},
      {"unique attribute repeated",
       doc("<cab>12</cab><a>C</a><item n=\"10\">QUJD</item><item n=\"10\">QUJD</item>"), false},
      {"ID repeated",
       doc("<cab>12</cab><a>C</a><item n=\"10\" Id=\"i\">QUJD</item><item n=\"11\" "
           "Id=\"i\">QUJD</item>"),
       false},
      {"Base64 with a wrong pad", doc("<cab>12</cab><a>C</a><item n=\"10\">QUJ=</item>"), false},
      {"binary length in octets", doc("<cab>12</cab><a>C</a>" + itens + "<hash>QUI=</hash>"), true},
      {"binary length: one octet more", doc("<cab>12</cab><a>C</a>" + itens + "<hash>QUJD</hash>"),
       false},
      {"binary length: one octet less", doc("<cab>12</cab><a>C</a>" + itens + "<hash>QQ==</hash>"),
       false},
      {"text in element-only content", doc("<cab>12</cab>x<a>C</a>" + itens), false},
      {"element inside a simple value", doc("<cab>1<b/>2</cab><a>C</a>" + itens), false},
      {"content in an empty element", doc("<cab>12</cab><a>C</a>" + itens + "<fim> </fim>"), false},
      {"root attribute outside its enumeration",
       doc("<cab>12</cab><a>C</a>" + itens, " versao=\"2.00\""), false},
      {"root of another namespace",
       "<raiz xmlns=\"urn:u\" versao=\"1.00\"><cab>12</cab><a>C</a>" + itens + "</raiz>", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The full tree is the reference reading, so each row has to be well-formed even when it
    // breaks the schema. A row that does not parse stops the test here.
    TXmlDocPtr d = LerXmlSeguro(row.xml);
    ASSERT_TRUE(d);
    const bool rapido = DocumentoCertamenteValido(*s, d.get());
    EXPECT_EQ(rapido, row.rapido);
    // the same verdict over the light reading, where it takes the text
    TXmlLeve leve;
    // The light reader may decline a text, and then only the tree is checked. When it does take
    // the text, the verdict must equal the one given on the tree.
    if (leve.Ler(row.xml)) {
      EXPECT_EQ(DocumentoCertamenteValido(*s, leve), row.rapido);
    }
    // The condition uses the verdict obtained and not the one in the table, so an unexpected
    // acceptance is also put to xmllint. The log then shows whether only the table is wrong or the
    // quick test accepted an invalid document.
    if (rapido) {
      EXPECT_TRUE(XmllintValida(xsd, arq.Gravar("d.xml", row.xml)));
    }
  }
}

// Numbers and dates, as the service-invoice schemas type them: their plain forms within the
// type's digits and bounds are certainly valid; any other form is left to libxml2, and whatever
// the quick test takes, xmllint takes too.
TEST(SchemaCompilado, NumbersAndDatesInTheirPlainForms) {
  Arquivos arq;
  // This schema has no target namespace, so the documents below use plain names. The root takes
  // exactly one child out of the choice, which lets each row test one type alone. The types cover
  // limits on digits, inclusive bounds, a pattern over a number, and built-in types with only
  // their own range.
  const std::string xsd = arq.Gravar("n.xsd", R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="TValor"><xs:restriction base="xs:decimal"><xs:totalDigits value="15"/>
    <xs:fractionDigits value="2"/><xs:minInclusive value="0"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TAliq"><xs:restriction base="xs:decimal"><xs:totalDigits value="4"/>
    <xs:fractionDigits value="2"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TPag"><xs:restriction base="xs:nonNegativeInteger">
    <xs:minInclusive value="1"/><xs:maxInclusive value="999"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TSim"><xs:restriction base="xs:byte"><xs:pattern value="1|2"/>
    </xs:restriction></xs:simpleType>
  <xs:simpleType name="TCnae"><xs:restriction base="xs:int"><xs:totalDigits value="7"/>
    </xs:restriction></xs:simpleType>
  <xs:element name="r"><xs:complexType><xs:choice>
    <xs:element name="valor" type="TValor"/><xs:element name="aliq" type="TAliq"/>
    <xs:element name="pag" type="TPag"/><xs:element name="sim" type="TSim"/>
    <xs:element name="cnae" type="TCnae"/><xs:element name="byte" type="xs:byte"/>
    <xs:element name="data" type="xs:date"/><xs:element name="momento" type="xs:dateTime"/>
  </xs:choice></xs:complexType></xs:element>
</xs:schema>
)");
  std::string motivo;
  auto s = CompilarSchema(xsd, &motivo);
  ASSERT_NE(s, nullptr) << motivo;
  // Digits are counted on the value and not on the text: 5.0000 is just 5, so it fits four digits
  // with two decimals, while 12.345 has three decimals and 123.45 has five digits. For TValor,
  // 1234567890123.45 has 13 and 2 digits, exactly the 15 allowed. The number -2147483648 is within
  // xs:int but has ten digits against seven.
  const struct {
    const char *elemento, *valor;
    // Several false rows are legal XSD forms, such as +1.00, .5 or the +14:00 zone. They record
    // that the quick test leaves them undecided, so they are not compared with xmllint.
    bool rapido;
  } rows[] = {
      {"valor", "1000.00", true},
      {"valor", "0", true},
      {"valor", "1234567890123.45", true},
      {"valor", "12345678901234.56", false},  // 16 digits
      {"valor", "10.505", false},
      {"valor", "-0.01", false},
      {"valor", "+1.00", false},  // a sign of plus: left to libxml2
      {"valor", ".5", false},
      {"valor", "1.", false},
      {"valor", " 1.00", false},
      {"valor", "1e3", false},
      {"aliq", "5.0000", true},  // trailing zeros are no digits of the value
      {"aliq", "0.55", true},
      {"aliq", "12.345", false},
      {"aliq", "123.45", false},
      {"pag", "1", true},
      {"pag", "999", true},
      {"pag", "0", false},
      {"pag", "1000", false},
      {"pag", "1.0", false},
      {"pag", "-1", false},
      {"sim", "2", true},
      {"sim", "3", false},
      {"cnae", "6201501", true},
      {"cnae", "62015010", false},
      {"cnae", "-2147483648", false},
      {"byte", "-128", true},
      {"byte", "127", true},
      {"byte", "128", false},
      {"data", "2026-12-01", true},
      {"data", "2024-02-29", true},
      {"data", "2026-02-29", false},
      {"data", "2026-12-01-03:00", true},
      {"data", "2026-12-01Z", true},
      {"data", "2026-13-01", false},
      {"data", "26-12-01", false},
      {"momento", "2026-12-01T09:30:00", true},
      {"momento", "2026-12-01T09:30:00.123-03:00", true},
      {"momento", "2026-12-01T24:00:00", false},
      {"momento", "2026-12-01T09:30:60", false},
      {"momento", "2026-12-01T09:30", false},
      {"momento", "2026-12-01 09:30:00", false},
      {"momento", "2026-12-01T09:30:00+14:00", false},
  };
  for (const auto& row : rows) {
    // The first piece is made a std::string because two C strings cannot be joined with a plus
    // sign.
    const std::string xml =
        std::string("<r><") + row.elemento + ">" + row.valor + "</" + row.elemento + "></r>";
    // The rows have no name, so the document itself identifies a failure.
    SCOPED_TRACE(xml);
    TXmlLeve leve;
    // Reading is required here, unlike in the test above: these texts are plain elements without a
    // declaration or comments, and a reader that declined them would leave the row unchecked.
    ASSERT_TRUE(leve.Ler(xml));
    const bool rapido = DocumentoCertamenteValido(*s, leve);
    EXPECT_EQ(rapido, row.rapido);
    if (rapido) {
      EXPECT_TRUE(XmllintValida(xsd, arq.Gravar("v.xml", xml)));
    }
  }
  // a length facet on a number is left to libxml2 (which refuses the schema)
  auto comTamanho = CompilarSchema(
      arq.Gravar("l.xsd",
                 "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"v\">"
                 "<xs:simpleType><xs:restriction base=\"xs:int\"><xs:maxLength value=\"2\"/>"
                 "</xs:restriction></xs:simpleType></xs:element></xs:schema>"));
  TXmlLeve v;
  ASSERT_TRUE(v.Ler("<v>1</v>"));
  // Passes in two ways: the schema is not compiled, or it is compiled and the value is not
  // accepted. The null check comes first, so the dereference is reached only with a compiled
  // schema.
  EXPECT_FALSE(comTamanho && DocumentoCertamenteValido(*comTamanho, v));
}

// Siblings of one type with the same children share the content model's verdict: a later one
// whose children differ is checked on its own, and where the test gave up is named.
TEST(SchemaCompilado, RepeatedGroupsAreEachCheckedAgainstTheirModel) {
  Arquivos arq;
  // Each g holds one x and then at most one y, and g may repeat without limit. The rows can
  // therefore place the differing group after others that were already accepted, where a verdict
  // reused by mistake would show.
  const std::string xsd = arq.Gravar(
      "g.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:g\" "
      "elementFormDefault=\"qualified\"><xs:element name=\"lista\"><xs:complexType><xs:sequence>"
      "<xs:element name=\"g\" maxOccurs=\"unbounded\"><xs:complexType><xs:sequence>"
      "<xs:element name=\"x\" type=\"xs:string\"/>"
      "<xs:element name=\"y\" type=\"xs:string\" minOccurs=\"0\"/>"
      "</xs:sequence></xs:complexType></xs:element></xs:sequence></xs:complexType></xs:element>"
      "</xs:schema>");
  std::string motivo;
  auto s = CompilarSchema(xsd, &motivo);
  ASSERT_NE(s, nullptr) << motivo;
  struct Row {
    const char* name;
    std::string grupos;
    bool rapido;
    // The path of the element where the test gave up, empty on acceptance. It is built from names
    // without positions, so a fault in the third group still reads /lista/g.
    std::string onde;
  } rows[] = {
      {"equal groups and a shorter one", "<g><x></x><y></y></g><g><x></x><y></y></g><g><x></x></g>",
       true, ""},
      {"a later group out of order",
       "<g><x></x><y></y></g><g><x></x><y></y></g><g><y></y><x></x></g>", false, "/lista/g"},
      {"a later group with a child repeated", "<g><x></x></g><g><x></x></g><g><x></x><x></x></g>",
       false, "/lista/g"},
      {"a later group with a child not declared", "<g><x></x></g><g><x></x><z></z></g>", false,
       "/lista/g"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string xml = "<lista xmlns=\"urn:g\">" + row.grupos + "</lista>";
    TXmlLeve leve;
    ASSERT_TRUE(leve.Ler(xml));
    std::string onde;
    EXPECT_EQ(DocumentoCertamenteValido(*s, leve, &onde), row.rapido);
    EXPECT_EQ(onde, row.onde);
    TXmlDocPtr d = LerXmlSeguro(xml);
    ASSERT_TRUE(d);
    EXPECT_EQ(DocumentoCertamenteValido(*s, d.get(), &onde), row.rapido);
    EXPECT_EQ(onde, row.onde);
    // Here xmllint must agree in both directions, because each refused row really breaks the
    // schema. A row that is valid but left undecided by the quick test would fail this check and
    // does not belong in this table.
    EXPECT_EQ(XmllintValida(xsd, arq.Gravar("g.xml", xml)), row.rapido);
  }
}

// Verdicts kept from one document to the next are of their schema only: a schema compiled again
// from a changed file (most likely where the one before it was freed), and two schemas taking
// turns, each give their own verdict on the same list of children.
TEST(SchemaCompilado, KeptVerdictsStayWithTheirSchema) {
  Arquivos arq;
  // The schemas differ only in how often x may occur. Element names, namespace and structure stay
  // equal, so nothing but the identity of the schema can separate their verdicts.
  auto xsd = [&](const char* nome, int maximo) {
    return arq.Gravar(nome,
                      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                      "targetNamespace=\"urn:g\" elementFormDefault=\"qualified\">"
                      "<xs:element name=\"lista\"><xs:complexType><xs:sequence>"
                      "<xs:element name=\"x\" type=\"xs:string\" maxOccurs=\"" +
                          std::to_string(maximo) +
                          "\"/></xs:sequence></xs:complexType></xs:element></xs:schema>");
  };
  // Two x elements are valid with a maximum of two and invalid with a maximum of one. The document
  // is read once and the same reading serves all the checks, so its list of children is identical
  // each time.
  const std::string xml = "<lista xmlns=\"urn:g\"><x>1</x><x>2</x></lista>";
  TXmlLeve leve;
  ASSERT_TRUE(leve.Ler(xml));
  const std::string dois = xsd("dois.xsd", 2), um = xsd("um.xsd", 1);
  // Several rounds give the allocator more chances to place a new schema where an old one was, and
  // let verdicts from earlier rounds be present when the later ones are asked for.
  for (int volta = 0; volta < 3; ++volta) {
    SCOPED_TRACE(volta);
    auto s = CompilarSchema(dois);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(DocumentoCertamenteValido(*s, leve));
    // The first schema has to be released before the second is compiled. A plain assignment would
    // keep the old one alive until the new one existed, so the two could not share an address, and
    // a verdict remembered by address alone would go unnoticed.
    s.reset();
    s = CompilarSchema(um);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(DocumentoCertamenteValido(*s, leve));
  }
  // Now both schemas are alive at once and are asked in turn. This catches a memory that holds the
  // last verdict without telling which schema it came from.
  auto a = CompilarSchema(dois), b = CompilarSchema(um);
  ASSERT_TRUE(a && b);
  for (int volta = 0; volta < 3; ++volta) {
    EXPECT_TRUE(DocumentoCertamenteValido(*a, leve));
    EXPECT_FALSE(DocumentoCertamenteValido(*b, leve));
  }
  // Confirms with xmllint that the schema with a maximum of one really refuses the document, so
  // the false verdicts above are true refusals and not just undecided cases.
  EXPECT_FALSE(XmllintValida(um, arq.Gravar("g.xml", xml)));
}

// A slot of any element whose content is skipped (the CT-e's modal): its children are counted,
// never walked; a model that mixes such a slot with declared elements is left to libxml2. Other
// wildcards (the signature's) take nothing: they are met by their zero occurrences only. Mixed
// content takes text between its children.
TEST(SchemaCompilado, WildcardsAndMixedContentAreTakenWhereCertain) {
  Arquivos arq;
  // The slot takes exactly one element of any name and skips its content. The type of misto puts
  // such a wildcard after a declared element, metodo has mixed content with a lax wildcard for
  // other namespaces, and estrito has a wildcard with the default strict processing, which needs a
  // global declaration such as that of g.
  const std::string xsd = arq.Gravar(
      "w.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:w\" "
      "elementFormDefault=\"qualified\"><xs:element name=\"r\"><xs:complexType><xs:sequence>"
      "<xs:element name=\"a\" type=\"xs:string\"/>"
      "<xs:element name=\"slot\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\"/>"
      "</xs:sequence></xs:complexType></xs:element>"
      "<xs:element name=\"misto\" minOccurs=\"0\"><xs:complexType><xs:sequence>"
      "<xs:element name=\"b\" type=\"xs:string\"/><xs:any processContents=\"skip\" "
      "minOccurs=\"0\"/></xs:sequence></xs:complexType></xs:element>"
      "<xs:element name=\"metodo\" minOccurs=\"0\"><xs:complexType mixed=\"true\"><xs:sequence>"
      "<xs:element name=\"c\" type=\"xs:string\" minOccurs=\"0\"/>"
      "<xs:any namespace=\"##other\" processContents=\"lax\" minOccurs=\"0\" "
      "maxOccurs=\"unbounded\"/></xs:sequence>"
      "<xs:attribute name=\"Algorithm\" type=\"xs:anyURI\" use=\"required\"/></xs:complexType>"
      "</xs:element>"
      "<xs:element name=\"estrito\" minOccurs=\"0\"><xs:complexType><xs:sequence><xs:any/>"
      "</xs:sequence></xs:complexType></xs:element>"
      "</xs:sequence></xs:complexType></xs:element>"
      "<xs:element name=\"g\" type=\"xs:string\"/></xs:schema>");
  std::string motivo;
  auto s = CompilarSchema(xsd, &motivo);
  ASSERT_NE(s, nullptr) << motivo;
  struct Row {
    const char* name;
    std::string corpo;
    // Three of the false rows are documents the schema admits: b alone in misto, the foreign
    // element under the lax wildcard, and g under the strict one. The others break it, for
    // instance by an empty slot or by two elements in it.
    bool rapido;
  } rows[] = {
      {"an element of the schema's namespace with content the schema does not declare",
       "<a>x</a><slot><rodo><x z=\"1\">9</x><y></y></rodo></slot>", true},
      {"an element of another namespace", "<a>x</a><slot><q xmlns=\"urn:q\"><r></r></q></slot>",
       true},
      {"a declared name in the slot, its content not checked",
       "<a>x</a><slot><a><a></a></a></slot>", true},
      {"the slot empty", "<a>x</a><slot></slot>", false},
      {"two elements in a slot of one", "<a>x</a><slot><p></p><q></q></slot>", false},
      {"text in the slot", "<a>x</a><slot>t<p></p></slot>", false},
      {"the slot missing", "<a>x</a>", false},
      {"a slot beside a declared element", "<a>x</a><slot><p></p></slot><misto><b>1</b></misto>",
       false},
      {"mixed content, empty",
       "<a>x</a><slot><p></p></slot><metodo Algorithm=\"http://x.org/a\">"
       "</metodo>",
       true},
      {"mixed content with text and its declared child",
       "<a>x</a><slot><p></p></slot><metodo Algorithm=\"http://x.org/a\">t<c>1</c>u</metodo>",
       true},
      {"mixed content with an element the lax wildcard takes",
       "<a>x</a><slot><p></p></slot><metodo Algorithm=\"http://x.org/a\"><q "
       "xmlns=\"urn:q\"></q></metodo>",
       false},
      {"a strict wildcard met by a global element",
       "<a>x</a><slot><p></p></slot><estrito><g>1</g>"
       "</estrito>",
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The default namespace applies to the whole body, so names inside the slot belong to the
    // schema's namespace unless a row declares another one.
    const std::string xml = "<r xmlns=\"urn:w\">" + row.corpo + "</r>";
    TXmlLeve leve;
    ASSERT_TRUE(leve.Ler(xml));
    EXPECT_EQ(DocumentoCertamenteValido(*s, leve), row.rapido);
    TXmlDocPtr d = LerXmlSeguro(xml);
    ASSERT_TRUE(d);
    EXPECT_EQ(DocumentoCertamenteValido(*s, d.get()), row.rapido);
    // Only acceptances are confirmed, since xmllint would accept some of the rows expected to be
    // false here.
    if (row.rapido) {
      EXPECT_TRUE(XmllintValida(xsd, arq.Gravar("w.xml", xml)));
    }
  }
}

TEST(SchemaCompilado, SchemasWithConstructsNotHandledAreNotCompiled) {
  Arquivos arq;
  struct Row {
    const char* name;
    // Goes directly between the schema tags, where the xs prefix is already bound. Each text holds
    // one construct outside what the compiler takes.
    std::string corpo;
  } rows[] = {
      {"all group",
       "<xs:element name=\"r\"><xs:complexType><xs:all><xs:element "
       "name=\"a\"/></xs:all></xs:complexType></xs:element>"},
      {"substitution group",
       "<xs:element name=\"r\" type=\"xs:string\"/><xs:element name=\"s\" substitutionGroup=\"r\" "
       "type=\"xs:string\"/>"},
      {"complex content",
       "<xs:complexType name=\"B\"/><xs:element "
       "name=\"r\"><xs:complexType><xs:complexContent><xs:extension "
       "base=\"B\"/></xs:complexContent></xs:complexType></xs:element>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string xsd =
        arq.Gravar("n.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" +
                                row.corpo + "</xs:schema>");
    // The compiler has to give up on the whole schema and return null. Leaving out the construct
    // and compiling the rest could lead it to accept documents that the full schema refuses.
    EXPECT_EQ(CompilarSchema(xsd), nullptr);
  }
  // libxml2 reads only the first file imported for a namespace: the compiler does not guess
  const std::string parte =
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "targetNamespace=\"urn:a\"><xs:element name=\"x\" type=\"xs:string\"/></xs:schema>";
  // Both parts are written before the schema that imports them, in the same folder, because their
  // relative locations are resolved from the importing file. Their text is identical, so the
  // refusal comes from importing one namespace from two files and not from a conflict between
  // declarations.
  arq.Gravar("a1.xsd", parte);
  arq.Gravar("a2.xsd", parte);
  EXPECT_EQ(CompilarSchema(arq.Gravar("dois.xsd",
                                      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                      "<xs:import namespace=\"urn:a\" schemaLocation=\"a1.xsd\"/>"
                                      "<xs:import namespace=\"urn:a\" schemaLocation=\"a2.xsd\"/>"
                                      "</xs:schema>")),
            nullptr);
  // the schemas the emission validates against
  for (const char* arquivo :
       {"NFe/nfe_v4.00.xsd", "CTe/cte_v4.00.xsd", "CTe/cteOS_v4.00.xsd", "CTe/GTVe_v4.00.xsd",
        "CTe/cteModalRodoviario_v4.00.xsd", "CTe/cteModalAereo_v4.00.xsd",
        "CTe/cteModalAquaviario_v4.00.xsd", "CTe/cteModalFerroviario_v4.00.xsd",
        "CTe/cteModalDutoviario_v4.00.xsd", "CTe/cteMultiModal_v4.00.xsd",
        "CTe/cteModalRodoviarioOS_v4.00.xsd", "NFSe/nacional_v1.01/DPS_v1.01.xsd"}) {
    SCOPED_TRACE(arquivo);
    // A fresh string for each schema, so a failure does not print the reason left by an earlier
    // one.
    std::string motivo;
    // The files are read from the source tree, whose path the build supplies through the macro.
    // Only compilation is checked here, not the verdict on any document. EXPECT keeps the loop
    // going, so one run lists all the schemas that no longer compile.
    EXPECT_NE(CompilarSchema(std::string(TESSALY_SOURCE_DIR) + "/Schemas/" + arquivo, &motivo),
              nullptr)
        << motivo;
  }
}

}  // namespace
