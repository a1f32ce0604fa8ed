/*
 * Exercises the base writer through its public calls: single fields by type, a whole prefixed
 * document, the options, and the alerts. Results are compared as exact serialised text, so tag
 * form, attribute quoting and escaping all count. Alerts pile up in the writer's ListaDeAlertas
 * from one call to the next, so every test, and every row of the field table, starts with a fresh
 * writer.
 */
#include "dfe/xml/ZUZaXmlWriter.h"

#include <gtest/gtest.h>

namespace {

using enum TZUZaTipoCampo;

// The smallest concrete writer: it fills in the pure virtual methods and leaves the field rules to
// the base. Its alert format is the bare message, so expected alerts need no tag, ID or
// description around them.
class TRpsW : public TZUZaXmlWriter {
 public:
  bool GerarXml() override { return ListaDeAlertas.empty(); }
  std::string ObterNomeArquivo() override { return "rps.xml"; }

 protected:
  std::unique_ptr<TZUZaXmlWriterOptions> CriarOpcoes() override {
    auto o = std::make_unique<TZUZaXmlWriterOptions>();
    o->FormatoAlerta = "%MSG%";
    return o;
  }
};

TDecimal Dec(const char* s) { return TDecimal::FromString(s); }

// One call of GerarCampo and what it must leave behind, both the element and the alerts. Min and
// max are lengths in characters, while ocorrencias decides whether an empty value is an alert (1),
// silently left out (0) or skipped altogether (-1).
struct Linha {
  const char* name;
  TZUZaTipoCampo tipo;
  int min, max, ocorrencias;
  TValorCampo valor;
  std::string xml;  // "" when no element is made
  std::vector<std::string> alertas;
};

TEST(TZUZaXmlWriter, FieldTable) {
  const Linha linhas[] = {
      {"one character below min passes", tcStr, 2, 60, 1, "a", "<x>a</x>", {}},
      {"two characters below min alert",
       tcStr,
       3,
       60,
       1,
       "ab",
       "<x>ab</x>",
       {"Tamanho menor que o mínimo permitido [ab]"}},
      {"mandatory empty has start and end tags",
       tcStr,
       1,
       60,
       1,
       "",
       "<x></x>",
       {"Nenhum valor informado"}},
      {"optional empty is none", tcStr, 1, 60, 0, "", "", {}},
      {"seven decimals", tcDe7, 1, 15, 1, Dec("1.5"), "<x>1.5000000</x>", {}},
      {"optional zero decimal is none", tcDe2, 1, 15, 0, 0, "", {}},
      {"mandatory zero decimal", tcDe2, 1, 15, 1, 0, "<x>0.00</x>", {}},
      {"too many decimals",
       tcDe2,
       1,
       15,
       1,
       Dec("1.005"),
       "<x>1.01</x>",
       {"Numero máximo de casas decimais permitidas 2"}},
      {"unreadable integer", tcInt, 1, 9, 1, "12a3", "<x>0</x>", {"Conteúdo inválido [12a3]"}},
      {"Boolean", tcBool, 4, 5, 1, true, "<x>true</x>", {}},
      {"month-first date",
       tcDatUSA,
       10,
       10,
       1,
       TDateTime::EncodeDate(2023, 5, 4),
       "<x>05/04/2023</x>",
       {}},
      {"compact date-time",
       tcDatHorCFe,
       14,
       14,
       1,
       TDateTime::EncodeDateTime(2023, 5, 4, 10, 11, 12),
       "<x>20230504101112</x>",
       {}},
      {"escaped text", tcStr, 1, 60, 1, "A & B <c>", "<x>A &amp; B &lt;c&gt;</x>", {}},
      {"line breaks become ;", tcStr, 1, 60, 1, "l1\r\nl2", "<x>l1;l2</x>", {}},
      {"skipped", tcStr, 1, 1, -1, "abc", "", {}},
  };
  for (const auto& l : linhas) {
    SCOPED_TRACE(l.name);
    TRpsW w;
    auto no = w.GerarCampo(l.tipo, "X01", "x", l.min, l.max, l.ocorrencias, l.valor, "Campo");
    // A null result is mapped to the empty string, which no real element can serialise to, so one
    // comparison covers both outcomes.
    EXPECT_EQ(no ? no->OuterXml() : std::string(), l.xml);
    EXPECT_EQ(w.ListaDeAlertas, l.alertas);
  }
}

TEST(TZUZaXmlWriter, DocumentHasNoDeclarationAndNoSelfClosingTags) {
  TRpsW w;
  w.PrefixoPadrao = "ns";
  auto& raiz =
      w.Document().SetRoot(w.CriarElemento("Rps", "http://www.abrasf.org.br/nfse.xsd", "ns"));
  raiz.AppendChild(w.GerarCampo(tcStr, "1", "Numero", 1, 15, 1, "12"));
  raiz.AppendChild(w.GerarCampo(tcStr, "2", "Serie", 1, 5, 1, ""));
  // With ParseTextoXML false the content goes in as given: the CDATA markers and the accent
  // survive, where the default would escape or strip them.
  raiz.AppendChild(w.GerarCampo(tcStr, "3", "Discriminacao", 1, 2000, 1,
                                "<![CDATA[Serviço <prestado>]]>", "", false));
  // The blanks around "=" and the quotes belong to the Atributo notation, not to the value, so the
  // output holds Id="r1".
  raiz.AppendChild(w.GerarCampo(tcStr, "4", "Codigo", 1, 20, 1, "7", "", true, "Id = \"r1\""));
  EXPECT_EQ(
      w.Document().Xml(),
      "<ns:Rps xmlns:ns=\"http://www.abrasf.org.br/nfse.xsd\"><ns:Numero>12</ns:Numero>"
      "<ns:Serie></ns:Serie><ns:Discriminacao><![CDATA[Serviço <prestado>]]></ns:Discriminacao>"
      "<ns:Codigo Id=\"r1\">7</ns:Codigo></ns:Rps>\n");
  EXPECT_EQ(raiz.Childrens().FindAnyNs("Numero")->LocalName(), "Numero");
}

TEST(TZUZaXmlWriter, AccentsKeptInUtf8WhenAsked) {
  TRpsW w;
  // Opcoes makes the options on first use and keeps them, so a change made here holds for the
  // later GerarCampo.
  w.Opcoes().RetirarAcentos = false;
  auto no = w.GerarCampo(tcStr, "1", "x", 1, 60, 1, "Manutenção elétrica");
  EXPECT_EQ(no->OuterXml(), "<x>Manutenção elétrica</x>");
}

TEST(TZUZaXmlWriter, ValidatingOnlyMakesNoElement) {
  TRpsW w;
  w.Opcoes().SomenteValidar = true;
  EXPECT_EQ(w.GerarCampo(tcStr, "1", "x", 2, 60, 1, ""), nullptr);
  EXPECT_EQ(w.ListaDeAlertas, std::vector<std::string>{"Nenhum valor informado"});
}

TEST(TZUZaXmlWriter, CNPJOrCPFAndAlertLine) {
  TRpsW w;
  auto cpf = w.GerarCampoCNPJCPF("C1", "C2", "123.456.789-09");
  EXPECT_EQ(cpf->OuterXml(), "<CPF>12345678909</CPF>");
  // The last check digit is wrong on purpose (81 would be right): the element is still made, and
  // the only trace is the alert.
  auto cnpj = w.GerarCampoCNPJCPF("C1", "C2", "11222333000182");
  EXPECT_EQ(cnpj->OuterXml(), "<CNPJ>11222333000182</CNPJ>");
  EXPECT_EQ(w.ListaDeAlertas, std::vector<std::string>{"Conteúdo inválido"});
  EXPECT_EQ(w.GerarCampoCNPJCPF("C1", "C2", "", false), nullptr);

  // The format is read when an alert is raised, so changing it now affects the next alert and not
  // the one already listed.
  w.Opcoes().FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  w.GerarAlerta("A1", "Numero", " Número do RPS ", "Nenhum valor informado");
  // The description was passed with blanks at both ends and must come out trimmed.
  EXPECT_EQ(w.ListaDeAlertas.back(),
            "TAG:<Numero> ID:A1/Numero(Número do RPS) - Nenhum valor informado.");
}

}  // namespace
