/*
 * Drives the XML object model through its public methods and compares the serialized text, the
 * wrappers and the error messages with fixed expectations. The tests share no fixture: a test
 * builds or loads its own documents, edits them through the node, attribute and namespace
 * wrappers, and reads the result back with OuterXml or Xml. Failures pass through Erro, which
 * turns an exception into a string that can be compared like any other value. Two tests also use
 * libxml2 as a judge: one runs the xmllint program on the same bytes, the other compares Xml with
 * XmlPelaLibXml2. Some tests write to the system's temporary directory.
 */
#include "dfe/xml/ZUZaXmlDocument.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "dfe/xml/testsupport/XmlTextoDiferencial.h"

namespace {

// Runs f and returns the message of the EZUZaXmlException it raised. If f returns normally the
// result is the fixed text at the end, so expecting that text asserts that nothing was raised. An
// exception of an unrelated type is not caught here and fails the calling test.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZUZaXmlException& e) {
    return e.what();
  }
  return "(nada lançado)";
}

TEST(ZUZaXmlDocument, CreateGivesRootWithItsNamespaceDeclaration) {
  TZUZaXmlDocument vazio;
  EXPECT_EQ(vazio.Root(), nullptr);

  TZUZaXmlDocument padrao("NFSe", "http://www.abrasf.org.br/nfse.xsd");
  // Xml adds the XML declaration and a final newline, while OuterXml, used further down, gives the
  // element alone. With the default SaveOptions an element without content is written as a single
  // empty tag.
  EXPECT_EQ(padrao.Xml(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<NFSe xmlns=\"http://www.abrasf.org.br/nfse.xsd\"/>\n");

  // A prefix given to the constructor only declares the namespace under that prefix. The root is
  // still written without it: NFSe, not ns2:NFSe.
  TZUZaXmlDocument prefixado("NFSe", "http://www.abrasf.org.br/nfse.xsd", "ns2");
  EXPECT_EQ(prefixado.Root()->Name(), "NFSe");
  ASSERT_EQ(prefixado.Root()->Namespaces().Count(), 1);
  EXPECT_EQ(prefixado.Root()->Namespaces()[0].Prefixo(), "ns2");
  EXPECT_EQ(prefixado.Root()->OuterXml(),
            "<NFSe xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\"/>");
}

TEST(ZUZaXmlDocument, FailedLoadKeepsThePreviousDocument) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml("<a><b>1</b></a>");
  // The end tag of a is taken as closing the open b, which leaves a itself open when the text
  // ends. The message expected is the one for that last error, not for the mismatched tags.
  EXPECT_EQ(Erro([&] { doc.LoadFromXml("<a><b>1</a>"); }),
            "Erro ao ler o XML: Premature end of data in tag a line 1 (linha 1)");
  ASSERT_NE(doc.Root(), nullptr);
  EXPECT_EQ(doc.Root()->OuterXml(), "<a><b>1</b></a>");
}

TEST(ZUZaXmlDocument, NamesPrefixesAndSearches) {
  TZUZaXmlDocument doc("Rps");
  // No namespace is passed, so the colon stays part of the element's stored name and Name returns
  // "ns2:Numero" whole. The parsed document at the end of this test behaves differently.
  TZUZaXmlNode& numero = doc.Root()->AddChild("ns2:Numero");
  doc.Root()->AddChild("Serie");
  doc.Root()->AddChild("Serie");
  EXPECT_EQ(numero.Name(), "ns2:Numero");
  EXPECT_EQ(numero.LocalName(), "Numero");
  // Find compares the whole name, so the prefixed element is missed; FindAnyNs compares only what
  // follows the colon and returns the same wrapper that AddChild gave.
  EXPECT_EQ(doc.Root()->Childrens().Find("Numero"), nullptr);
  EXPECT_EQ(doc.Root()->Childrens().FindAnyNs("Numero"), &numero);
  EXPECT_EQ(doc.Root()->Childrens().FindAll("Serie").size(), 2u);
  EXPECT_TRUE(doc.Root()->Childrens().FindAll("serie").empty());

  // A parsed prefix is kept apart by libxml2: the name comes without it.
  doc.LoadFromXml("<p:a xmlns:p=\"urn:x\"><p:b>1</p:b></p:a>");
  EXPECT_EQ(doc.Root()->Name(), "a");
  EXPECT_NE(doc.Root()->Childrens().Find("b"), nullptr);
  EXPECT_EQ(Erro([&] { doc.Root()->SetName(""); }), "O nome do nó não pode ser vazio.");
}

TEST(ZUZaXmlDocument, ContentReadsAllTextAndWritesTextOrCData) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml("<a>x<b>y</b>z</a>");
  // The text pieces are joined in document order, descendants included: x, then y from inside b,
  // then z.
  EXPECT_EQ(doc.Root()->Content(), "xyz");

  TZUZaXmlDocument novo("a");
  TZUZaXmlNode& n = *novo.Root();
  // A caller must pass text that is already escaped. The entity is decoded on the way in, so
  // Content gives a bare ampersand, and it is escaped again when written.
  n.SetContent("R&amp;D");
  EXPECT_EQ(n.Content(), "R&D");
  EXPECT_EQ(n.OuterXml(), "<a>R&amp;D</a>");

  // A CDATA section joins the other content, replacing only the section set before.
  n.SetContent("<![CDATA[<qr>1</qr>]]>");
  EXPECT_EQ(n.OuterXml(), "<a>R&amp;D<![CDATA[<qr>1</qr>]]></a>");
  n.SetContent("<![CDATA[2]]>");
  EXPECT_EQ(n.OuterXml(), "<a>R&amp;D<![CDATA[2]]></a>");

  // Only the markers around the value make a CDATA section, not the word inside it.
  n.SetContent("texto sobre CDATA e &lt;tags&gt;");
  EXPECT_EQ(n.OuterXml(), "<a>texto sobre CDATA e &lt;tags&gt;</a>");
}

TEST(ZUZaXmlDocument, SettingContentDropsTheWrappedChildren) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml("<a><b/><c/></a>");
  // Replacing the content frees the XML of b and c, so their wrappers must leave the list at the
  // same time; otherwise Childrens would hold wrappers over freed nodes. The child added next goes
  // after the new text.
  doc.Root()->SetContent("t");
  EXPECT_EQ(doc.Root()->Childrens().Count(), 0);
  doc.Root()->AddChild("d");
  EXPECT_EQ(doc.Root()->OuterXml(), "<a>t<d/></a>");
}

TEST(ZUZaXmlDocument, AttributesOneEntryPerName) {
  TZUZaXmlDocument doc("a");
  TZUZaXmlNode& r = *doc.Root();
  r.SetAttribute("Id", "1");
  r.SetAttribute("versao", "2.00");
  // Setting an existing name changes its value in place: the count stays at 2 and Id is still
  // written first. Unlike the content of an element, an attribute value is given raw, and the
  // ampersand and quotes are escaped only on output.
  r.SetAttribute("Id", "R&D \"x\"");
  ASSERT_EQ(r.Attributes().Count(), 2);
  EXPECT_EQ(r.Attributes().Items("Id")->Content(), "R&D \"x\"");
  EXPECT_EQ(r.Attributes().Items("nada"), nullptr);
  EXPECT_EQ(r.OuterXml(), "<a Id=\"R&amp;D &quot;x&quot;\" versao=\"2.00\"/>");

  r.Attributes().Items("versao")->SetName("Versao");
  r.Attributes()[0].SetContent("9");
  EXPECT_EQ(r.OuterXml(), "<a Id=\"9\" Versao=\"2.00\"/>");
  // The removed wrapper is destroyed, so no reference to it may be used afterwards. The later
  // entries move down, which is why index 0 means Versao in the last check.
  r.Attributes().Remove(r.Attributes()[0]);
  EXPECT_EQ(r.OuterXml(), "<a Versao=\"2.00\"/>");
  EXPECT_EQ(Erro([&] { r.Attributes()[0].SetName(""); }), "O nome do atributo não pode ser vazio.");
}

TEST(ZUZaXmlDocument, ListsRemoveInOrderAndRefuseForeignItems) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml("<a><b/><c/><d/></a>");
  auto& filhos = doc.Root()->Childrens();
  // The argument refers to the very item that is freed. The remaining items keep their order and
  // shift down by one, so c is now at index 0.
  filhos.Remove(filhos[0]);
  ASSERT_EQ(filhos.Count(), 2);
  EXPECT_EQ(filhos[0].Name(), "c");
  EXPECT_EQ(filhos[1].Name(), "d");
  EXPECT_EQ(doc.Root()->OuterXml(), "<a><c/><d/></a>");

  TZUZaXmlDocument outro("x");
  EXPECT_EQ(Erro([&] { filhos.Remove(*outro.Root()); }), "Item não se encontra na lista.");
  // Two items are left, so index 5 is out of range. The list reports this with EListError, not
  // with the type that Erro catches, hence the direct check.
  EXPECT_THROW(filhos[5], EListError);
}

TEST(ZUZaXmlDocument, GetNextChildWrapsAround) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml("<a><b/><c/></a>");
  TZUZaXmlNode* n = nullptr;
  ASSERT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n->Name(), "b");
  ASSERT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n->Name(), "c");
  // The position is kept in the node, not in the caller's variable. This call finds no third
  // child, returns false and rewinds, so the next call gives b again. A loop left before the false
  // result would make the next one continue from the middle.
  EXPECT_FALSE(doc.Root()->GetNextChild(n));
  ASSERT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n->Name(), "b");
}

// Every path that frees XML runs here under the sanitizers.
TEST(ZUZaXmlDocument, OwnershipOfAddRemoveReplaceAndFree) {
  TZUZaXmlDocument doc("raiz");
  auto solto = doc.CreateElement("solto");  // never attached: freed by its owner
  auto filho = doc.CreateElement("filho", "urn:f", "f");
  // The subtree is built while filho is still detached, and it follows its parent when that is
  // appended.
  filho->AddChild("neto").SetContent("1");
  // Ownership passes to the parent and filho becomes null, so the returned reference is the way to
  // keep using the node.
  TZUZaXmlNode& f = doc.Root()->AppendChild(std::move(filho));
  EXPECT_EQ(&f.Document(), &doc);

  // A node made by another document moves over with its tree.
  {
    // This document is destroyed at the end of the block while the adopted element stays in doc.
    // The check after the block shows that the moved tree no longer depends on the document that
    // made it.
    TZUZaXmlDocument outro("o");
    auto de_fora = outro.CreateElement("estrangeiro");
    de_fora->AddChild("x");
    TZUZaXmlNode& e = doc.Root()->AppendChild(std::move(de_fora));
    EXPECT_EQ(&e.Document(), &doc);
  }
  EXPECT_EQ(doc.Root()->OuterXml(),
            "<raiz><filho "
            "xmlns:f=\"urn:f\"><neto>1</neto></filho><estrangeiro><x/></estrangeiro></raiz>");

  // Removing a declaration that an element uses leaves the element without namespace.
  TZUZaXmlNode& ns = doc.Root()->AddChild("n");
  ns.Namespaces().Add("urn:n", "p");
  ns.AddChild("m");
  ns.Namespaces().Remove(ns.Namespaces()[0]);
  EXPECT_EQ(ns.OuterXml(), "<n><m/></n>");

  doc.Root()->ImportXml("<i>1</i><j/>");
  // Three children existed before (filho, estrangeiro and n), and ImportXml appended both
  // top-level elements of the text, i and j, which makes 5.
  EXPECT_EQ(doc.Root()->Childrens().Count(), 5);
  // Index 1 is estrangeiro, so this frees XML that was created by another document and later
  // adopted.
  doc.Root()->Childrens().Remove(doc.Root()->Childrens()[1]);

  doc.SetRoot(doc.CreateElement("nova"));  // the old tree goes
  EXPECT_EQ(doc.Root()->OuterXml(), "<nova/>");
  doc.LoadFromXml("<c><d/></c>");
  doc.Clear();
  EXPECT_EQ(doc.Root(), nullptr);
}

TEST(ZUZaXmlDocument, ElementOutlivingItsDocument) {
  // Declared outside the block so that it outlives doc. The document's destructor has to detach
  // its unattached elements, or they would keep a pointer to a document that is gone.
  std::unique_ptr<TZUZaXmlNode> orfao;
  {
    TZUZaXmlDocument doc("a");
    orfao = doc.CreateElement("x", "urn:x");
    orfao->AddChild("y").SetContent("1");
  }
  EXPECT_EQ(Erro([&] { orfao->Document(); }), "XmlDocument não pode ser nulo.");
  TZUZaXmlDocument outro("b");
  // An orphan can still be adopted: appending gives it a new document, and its namespace
  // declaration and child come along intact.
  TZUZaXmlNode& x = outro.Root()->AppendChild(std::move(orfao));
  EXPECT_EQ(&x.Document(), &outro);
  EXPECT_EQ(outro.Root()->OuterXml(), "<b><x xmlns=\"urn:x\"><y>1</y></x></b>");

  std::unique_ptr<TZUZaXmlNode> solto;
  {
    TZUZaXmlDocument doc;
    solto = doc.CreateElement("z");
  }
  solto.reset();  // freed after its document, cleanly
}

TEST(ZUZaXmlDocument, NamespaceDeclarationsEditInPlace) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml("<a xmlns=\"urn:1\" xmlns:x=\"urn:2\"><x:b/></a>");
  auto& lista = doc.Root()->Namespaces();
  ASSERT_EQ(lista.Count(), 2);
  // Elements refer to the declaration instead of keeping a copy of its prefix, so renaming x to y
  // here also turns the child x:b into y:b. Index 0 is the default namespace and index 1 the
  // prefixed one, in the order they were declared.
  lista[1].SetPrefixo("y");
  lista[0].SetContent("urn:9");
  EXPECT_EQ(doc.Root()->OuterXml(), "<a xmlns=\"urn:9\" xmlns:y=\"urn:2\"><y:b/></a>");
  // A namespace made only of blanks is refused just like an empty one.
  EXPECT_EQ(Erro([&] { doc.Root()->SetNamespace(" "); }),
            "Erro Namespace não pode ser vazio ou nulo");
  // The prefix y is already declared on this element by the rename above, and an element cannot
  // declare the same prefix twice.
  EXPECT_EQ(Erro([&] { doc.Root()->SetNamespace("urn:3", "y"); }), "Erro ao adicionar namespace");
}

TEST(ZUZaXmlDocument, AccentedUtf8RoundTrips) {
  // Mixes characters of two bytes (ç, ã) and of three bytes (the dash, the euro sign, the curly
  // quotes) in UTF-8. They must be written as they are, not as numeric references.
  const std::string texto = "Serviço de manutenção — São Paulo € “ok”";
  TZUZaXmlDocument doc("a");
  doc.Root()->SetContent(texto);
  doc.Root()->SetAttribute("x", "ção");
  const std::string xml = doc.Xml();
  EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"ção\">" + texto + "</a>\n");

  auto caminho = std::filesystem::temp_directory_path() / "zuza_xml_utf8_test.xml";
  doc.SaveToFile(caminho.string());
  TZUZaXmlDocument lido;
  lido.LoadFromFile(caminho.string());
  EXPECT_EQ(lido.Root()->Content(), texto);
  EXPECT_EQ(lido.Root()->Attributes().Items("x")->Content(), "ção");

  // Bytes that are not UTF-8 are read by their declaration.
  {
    // The inner block closes the stream, so the bytes are on disk before the file is loaded.
    std::ofstream f(caminho, std::ios::binary);
    // The byte E3 is ã in ISO-8859-1, but followed by a plain letter o it is not valid UTF-8, so
    // the reader falls back to the declared encoding. The escape ends before the o because that is
    // not a hexadecimal digit.
    f << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xE3o</a>";
  }
  lido.LoadFromFile(caminho.string());
  EXPECT_EQ(lido.Root()->Content(), "São");
  std::filesystem::remove(caminho);

  // Text given as a string is UTF-8 whatever its declaration claims.
  lido.LoadFromXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>São</a>");
  EXPECT_EQ(lido.Root()->Content(), "São");
  std::istringstream in("<a>é</a>");
  lido.LoadFromStream(in);
  EXPECT_EQ(lido.Root()->Content(), "é");
}

TEST(ZUZaXmlDocument, SavingAndLoadingFailuresAreReported) {
  TZUZaXmlDocument doc("a");
  std::ostringstream out;
  doc.SaveToStream(out);
  EXPECT_EQ(out.str(), doc.Xml());
  // The parent directory is never created, so saving and loading both fail on the same path, and
  // the check after the save shows that saving does not create it either.
  const std::string impossivel =
      (std::filesystem::temp_directory_path() / "nao_existe_zuza" / "x.xml").string();
  EXPECT_EQ(Erro([&] { doc.SaveToFile(impossivel); }),
            "Não foi possível gravar o arquivo: " + impossivel);
  EXPECT_FALSE(std::filesystem::exists(impossivel));
  EXPECT_EQ(Erro([&] { doc.LoadFromFile(impossivel); }),
            "Arquivo não encontrado ou sem permissão de leitura: " + impossivel);
  EXPECT_EQ(doc.Root()->Name(), "a");
}

TEST(ZUZaXmlDocument, TypedContent) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml("<a><i> -5 </i><x>12a3</x><d>1.234,5</d><t>2023-05-04T10:11:12</t><z>0</z></a>");
  auto& c = doc.Root()->Childrens();
  // Blanks around the number are ignored, while the letter inside 12a3 makes the whole text
  // invalid instead of giving 12.
  EXPECT_EQ(c[0].AsInteger(), -5);
  EXPECT_EQ(Erro([&] { c[1].AsInteger(); }), "\"12a3\" não é um número inteiro válido");
  // When both signs occur, the dot groups thousands and the comma is the decimal separator:
  // 1.234,5 reads as 1234.5.
  EXPECT_DOUBLE_EQ(c[2].AsDouble(), 1234.5);
  // The default format is written with slashes and a blank, yet dashes and a T are accepted: the
  // format fixes the order of the parts, not their separators. AsDate on the same text drops the
  // time.
  EXPECT_EQ(c[3].AsDateTime(), TDateTime::EncodeDateTime(2023, 5, 4, 10, 11, 12));
  EXPECT_EQ(c[3].AsDate(), TDateTime::EncodeDate(2023, 5, 4));
  EXPECT_TRUE(c[4].AsDateTime().IsZero());
}

struct Hostil {
  const char* name;
  std::string xml;
  std::string erro;  // empty: any parse error of libxml2, checked by its prefix
};

TEST(ZUZaXmlDocument, HostileDocumentsAreRefusedQuickly) {
  // The nesting is about 300,000 bytes, far under the size limit, so it is the depth limit that
  // must stop it, after 256 levels.
  std::string aninhado;
  for (int i = 0; i < 100000; ++i) aninhado += "<a>";
  // In the "billion laughs" case each entity from l1 to l9 repeats the one before it ten times, so
  // l9 would stand for 10^9 copies of "ha", about 2 GB. Refusing the DOCTYPE means that no
  // expansion starts. The undeclared entity has no DOCTYPE and so reaches the parser's own check.
  const Hostil casos[] = {
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
       "Erro ao ler o XML: declaração DOCTYPE não é permitida"},
      {"external DTD", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/x.dtd\"><a/>",
       "Erro ao ler o XML: declaração DOCTYPE não é permitida"},
      {"billion laughs",
       "<!DOCTYPE l [<!ENTITY l0 \"ha\"><!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
       "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">"
       "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">"
       "<!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">"
       "<!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">"
       "<!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">"
       "<!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">"
       "<!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">"
       "<!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">]><l>&l9;</l>",
       "Erro ao ler o XML: declaração DOCTYPE não é permitida"},
      {"undeclared entity", "<a>&l9;</a>", "Erro ao ler o XML: Entity 'l9' not defined (linha 1)"},
      {"unclosed tags", "<a><b><c>",
       "Erro ao ler o XML: Premature end of data in tag c line 1 (linha 1)"},
      {"deep nesting", aninhado,
       "Erro ao ler o XML: Excessive depth in document: 256 use XML_PARSE_HUGE option (linha 1)"},
      {"not xml", "isto não é XML",
       "Erro ao ler o XML: Start tag expected, '<' not found (linha 1)"},
      {"empty", "", "Erro ao ler o XML: Document is empty (linha 1)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // Starts with a root of its own so that the checks below can tell that the refused text did
    // not replace it.
    TZUZaXmlDocument doc("anterior");
    auto t0 = std::chrono::steady_clock::now();
    // The message is compared in full, so the cases that reach the parser also fix libxml2's own
    // wording.
    EXPECT_EQ(Erro([&] { doc.LoadFromXml(c.xml); }), c.erro);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_EQ(doc.Root()->Name(), "anterior");
    // ImportXml takes a fragment with any number of top-level elements, so text without a tag is
    // not necessarily an error there. The two cases without a "<", the plain sentence and the
    // empty text, are therefore left out.
    if (c.xml.find('<') != std::string::npos) {
      EXPECT_THROW(doc.Root()->ImportXml(c.xml), EZUZaXmlException);
    }
  }
}

// xmllint's verdict on the bytes: true when libxml2 takes them as a document.
bool Libxml2Aceita(const std::string& bytes) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's file.
  const fs::path arq =
      fs::temp_directory_path() / ("tessaly_xmllint_" + std::to_string(::getpid()) + ".xml");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // xmllint opens it.
  std::ofstream(arq, std::ios::binary) << bytes;
  // Only the exit status matters, so the output is suppressed. If xmllint cannot be run the status
  // is not zero and the answer is false, which makes the rows that expect acceptance fail.
  const int rc = std::system(("xmllint --noout --nonet " + arq.string() + " 2>/dev/null").c_str());
  fs::remove(arq);
  return rc == 0;
}

TEST(ZUZaXmlDocument, RefusesTheEncodingsAndBytesLibxml2Refuses) {
  // Rows with a NUL give the string an explicit length, because a plain literal would be cut at
  // the NUL: 4 bytes, the NUL and 4 more make 9. Positions in the messages count from 1, so that
  // NUL is at 5.
  struct Caso {
    const char* name;
    std::string xml, erro;  // erro empty: accepted
    bool libxml2Aceita = false;
  } casos[] = {
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-DESCONHECIDA\"?><a>1</a>",
       "Erro ao ler o XML: codificação não suportada: \"X-DESCONHECIDA\""},
      {"unknown encoding in single quotes", "<?xml version='1.0' encoding = 'EBCDIC-XX'?><a/>",
       "Erro ao ler o XML: codificação não suportada: \"EBCDIC-XX\""},
      {"NUL in a text", std::string("<a>1\0</a>", 9),
       "Erro ao ler o XML: caractere nulo na posição 5"},
      // libxml2 ends the document at a NUL after its root; a NUL is refused wherever it stands.
      {"NUL after the root", std::string("<a/>\0", 5),
       "Erro ao ler o XML: caractere nulo na posição 5", true},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>1</a>", "", true},
      {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>1</a>", "", true},
      {"windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>1</a>", "",
       true},
      {"no declaration", "<a>1</a>", "", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TZUZaXmlDocument doc;
    EXPECT_EQ(Erro([&] { doc.LoadFromXml(c.xml); }), c.erro.empty() ? "(nada lançado)" : c.erro);
    EXPECT_EQ(Libxml2Aceita(c.xml), c.libxml2Aceita);
    // The byte check alone must give the same verdict and message as a full load, since readers
    // that do not parse with libxml2 rely on it by itself.
    EXPECT_EQ(Erro([&] { ConferirBytesXml(c.xml); }), c.erro.empty() ? "(nada lançado)" : c.erro);
  }
}

TEST(ZUZaXmlDocument, DatesOfTheDomLayer) {
  struct Caso {
    const char* name;
    std::string texto, formato;
    TDateTime esperado;
  };
  // An offset after the time is ignored, not applied: 10:11:12-03:00 stays 10:11:12. Missing
  // seconds count as zero. The day-first and month-first rows write the same 4 May in opposite
  // orders, so only the format tells them apart. A year 0000 gives the zero date even though month
  // 00 is not a month.
  const Caso casos[] = {
      {"iso date", "2023-05-04", "YYYY/MM/DD", TDateTime::EncodeDate(2023, 5, 4)},
      {"iso with time and offset", "2023-05-04T10:11:12-03:00", "YYYY/MM/DD",
       TDateTime::EncodeDateTime(2023, 5, 4, 10, 11, 12)},
      {"dots", "2023.05.04 10:11", "YYYY/MM/DD", TDateTime::EncodeDateTime(2023, 5, 4, 10, 11, 0)},
      {"eight digits", "20230504", "YYYY/MM/DD", TDateTime::EncodeDate(2023, 5, 4)},
      {"fourteen digits", "20230504101112", "YYYY/MM/DD",
       TDateTime::EncodeDateTime(2023, 5, 4, 10, 11, 12)},
      {"day first", "04/05/2023", "DD/MM/YYYY", TDateTime::EncodeDate(2023, 5, 4)},
      {"month first", "05/04/2023", "MM/DD/YYYY", TDateTime::EncodeDate(2023, 5, 4)},
      {"year zero is no date", "0000-00-00", "YYYY/MM/DD", TDateTime()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LerDataHoraXml(c.texto, c.formato), c.esperado);
  }
  EXPECT_EQ(Erro([] { LerDataHoraXml("2023-13-01"); }), "\"2023-13-01\" não é uma data válida");
  EXPECT_EQ(Erro([] { LerDataHoraXml("amanhã"); }), "\"amanhã\" não é uma data válida");
}

// A writer's document (no declaration, no empty-element tags) is written by the object model
// itself; libxml2's writer is the referee, byte for byte.
TEST(ZUZaXmlDocument, AWritersDocumentIsWrittenAsLibxml2WritesIt) {
  // The fixed seed makes every run draw the same sequence. A draw depends on those before it, so
  // the failing k shown in the trace is reproduced by running the loop from the start.
  std::mt19937 aleatorio(20261228);
  for (int k = 0; k < 400; ++k) {
    SCOPED_TRACE(k);
    const auto e = xml_texto::Aleatorio(aleatorio, 3);
    // A drawn tree that the object model refuses raises here and is passed over, with no
    // comparison for that draw.
    try {
      const auto [proprio, libxml2] = xml_texto::PeloModeloDosDoisModos(e);
      EXPECT_EQ(proprio, libxml2);
    } catch (const EZUZaXmlException&) {
    }
  }
  // read ones: what a writer imports, and what only libxml2 writes (comments, instructions,
  // references, a declared encoding, formatting)
  const std::string lidos[] = {
      "<a xmlns=\"urn:a\" xmlns:p=\"urn:p\"><p:b p:c=\"1\" d=\"&lt;&amp;&quot;&#9;&#10;&#13;\">"
      "x&gt;y&#13;z</p:b><c xmlns=\"urn:c\"><d/></c></a>",
      "<a xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"urn:a a.xsd\">São Paulo ç<b>ã</b></a>",
      "<a><![CDATA[<x>]]]]><![CDATA[>y]]><![CDATA[]]><b/></a>",
      "<a>x<!-- c -->y</a>",
      "<a><?pi z?></a>",
      "<a b=\"ç\"/>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE7</a>",
      "<a xmlns=\"urn:&quot;q\"/>",
      "<a>\n  <b>1</b>\n</a>",
  };
  for (const std::string& lido : lidos) {
    SCOPED_TRACE(lido);
    // The first set is the writer's document, the second adds formatting to it, and the third is
    // the default of a new document. The options act only on saving, so they can be set after the
    // load.
    for (const TSaveOptions opcoes : {XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY,
                                      XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY | XML_SAVE_FORMAT,
                                      XML_SAVE_FORMAT | XML_SAVE_AS_XML}) {
      TZUZaXmlDocument d;
      d.LoadFromXml(lido);
      d.SaveOptions = opcoes;
      EXPECT_EQ(d.Xml(), d.XmlPelaLibXml2());
    }
  }
  // a child imported into a built one, and a text set after the children
  TZUZaXmlDocument d("r", "urn:r");
  d.SaveOptions = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;
  d.Root()->AddChild("a").ImportXml("<x xmlns:q=\"urn:q\"><q:y q:z=\"1\">t</q:y></x>");
  // The value starts and ends with the CDATA markers, so its inner text is "a]]>b". That contains
  // the end marker, which a single section cannot hold, so both writers must split it in the same
  // way.
  d.Root()->AddChild("b").SetContent("<![CDATA[a]]>b]]>");
  EXPECT_EQ(d.Xml(), d.XmlPelaLibXml2());
  // Equality alone would also hold if both writers lost the imported prefix, so the text itself is
  // checked for q on the element and on its attribute.
  EXPECT_NE(d.Xml().find("<q:y q:z=\"1\">t</q:y>"), std::string::npos) << d.Xml();
}

}  // namespace
