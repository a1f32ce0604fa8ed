/*
 * Tests of the DPS writer, run through the component's provider as an application would use it.
 * The fixture's Gerar writes a note, has libxml2 parse and write the text again and demands the
 * same bytes; Elemento then cuts one element out of the result. Tests start from a note filled by
 * PreencherNota, change a field or two and compare the whole element, so an extra or missing child
 * also fails. The last tests search the full text, the parsed values or the alerts instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/providers/padraonacional/PadraoNacional.GravarXml.h"
#include "nfse/providers/padraonacional/testsupport/ComponenteNacional.h"
#include "nfse/providers/padraonacional/testsupport/PadraoNacionalTeste.h"

namespace {

using teste_nacional::D;
using teste_nacional::PreencherNota;

class DPSNacional : public ::testing::Test {
 protected:
  void SetUp() override {
    teste_nacional::ConfigurarNacional(comp, "https://127.0.0.1:1/nacional");
    teste_nacional::FusoFixo(comp);
  }
  // The note's DPS and the writer's alerts. The DPS is made as text: libxml2, the referee,
  // must write its own reading of it byte for byte as it is.
  std::string Gerar(TNFSe& n, std::string* alertas = nullptr) {
    // The alerts go to a local first, so a test that does not care for them can leave the pointer
    // null. The note is taken by non-const reference because writing it also changes it: its
    // InfID.ID holds the new identifier afterwards. The checks are EXPECT, so the text is returned
    // even when one fails.
    std::string xml, a;
    EXPECT_TRUE(comp.Provider()->GerarXml(n, xml, a));
    if (alertas) *alertas = a;
    TZUZaXmlDocument lido;
    // These options must match the writer's form or the byte comparison fails: no XML declaration,
    // and an empty element as a start and an end tag. Elemento parses with the default options,
    // which is why expected fragments show the short form, such as <cNBS/>.
    lido.SaveOptions = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;
    lido.LoadFromXml(xml);
    EXPECT_EQ(xml, lido.Xml());
    return xml;
  }
  // The outer XML of the first element of that local name, or "".
  static std::string Elemento(const std::string& xml, const std::string& nome) {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(xml);
    // The search goes level by level: children join the end of the queue and the front is taken.
    // Of several elements with one name the least nested wins, and on the same level the first in
    // the document.
    std::vector<TZUZaXmlNode*> fila{doc.Root()};
    while (!fila.empty()) {
      TZUZaXmlNode* n = fila.front();
      fila.erase(fila.begin());
      // Returned as text by value, since the nodes die with doc at the end of the method.
      if (n->LocalName() == nome) return n->OuterXml();
      for (int i = 0; i < n->Childrens().Count(); ++i) fila.push_back(&n->Childrens()[i]);
    }
    // An empty result means the element is absent. A present but empty element gives its tag, so
    // expecting "" and expecting "<totTrib/>" are different checks.
    return "";
  }
  // googletest builds a new fixture object for each test, so a switch to layout 1.01 in one test
  // does not reach the next.
  TRAZeROVaZ comp;
};

TEST_F(DPSNacional, FixtureNotesValidateAgainstBothSchemaVersions) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("nota " + std::to_string(k));
    // A new note in each round, so nothing PreencherNota set for the last one stays behind.
    TNFSe n;
    PreencherNota(k, n);
    std::string xml = Gerar(n);
    EXPECT_EQ(teste_nacional::ValidarNoEsquema(xml, "nacional_v1.00/DPS_v1.00.xsd"), "");
    EXPECT_EQ(n.InfID.ID.size(), 45u);
    // GerarXml must leave in the note the same identifier the static method computes from its
    // fields; the two may not drift apart.
    EXPECT_EQ(n.InfID.ID, TNFSeW_PadraoNacional::IdentificadorDPS(n));
  }
  // The second round uses the same component, which shows that the layout can change between two
  // notes.
  comp.SetProvedor(TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve101);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("nota 1.01 " + std::to_string(k));
    TNFSe n;
    PreencherNota(k, n);
    std::string xml = Gerar(n);
    // Position 0 means nothing comes before the root, neither a declaration nor white space, and
    // that xmlns stands before versao.
    EXPECT_EQ(xml.find("<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\">"), 0u)
        << xml;
    EXPECT_EQ(teste_nacional::ValidarNoEsquema(xml, "nacional_v1.01/DPS_v1.01.xsd"), "");
  }
}

// Guards what the schema does not: the exact bytes, up to the line break after the root. The Id
// splits into DPS, 3550308, type 2 for a CNPJ, 11222333000181, series 00001 and number
// 000000000000125. Any change in the writer's output shows here first.
TEST_F(DPSNacional, OneNoteAsExactText) {
  TNFSe n;
  PreencherNota(2, n);
  std::string alertas;
  EXPECT_EQ(Gerar(n, &alertas),
            "<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\">"
            "<infDPS Id=\"DPS355030821122233300018100001000000000000125\"><tpAmb>2</tpAmb>"
            "<dhEmi>2026-12-01T10:20:30-03:00</dhEmi><verAplic>Tessaly 1.0</verAplic>"
            "<serie>1</serie><nDPS>125</nDPS><dCompet>2026-12-01</dCompet><tpEmit>1</tpEmit>"
            "<cLocEmi>3550308</cLocEmi><prest><CNPJ>11222333000181</CNPJ><IM>12345</IM>"
            "<xNome>Prestadora de Servicos Ltda</xNome><end><endNac><cMun>3550308</cMun>"
            "<CEP>01310100</CEP></endNac><xLgr>Avenida Paulista</xLgr><nro>1000</nro>"
            "<xBairro>Bela Vista</xBairro></end><regTrib><opSimpNac>1</opSimpNac>"
            "<regEspTrib>0</regEspTrib></regTrib></prest><serv><locPrest>"
            "<cLocPrestacao>3550308</cLocPrestacao></locPrest><cServ><cTribNac>010101</cTribNac>"
            "<xDescServ>Desenvolvimento de sistemas</xDescServ><cNBS>115022000</cNBS></cServ>"
            "</serv><valores>"
            "<vServPrest><vServ>50.00</vServ></vServPrest><trib><tribMun><tribISSQN>1</tribISSQN>"
            "<tpRetISSQN>1</tpRetISSQN></tribMun><totTrib><indTotTrib>0</indTotTrib></totTrib>"
            "</trib></valores></infDPS></DPS>\n");
  EXPECT_EQ(alertas, "");
}

// The layout takes a number of 1 to 15 digits.
TEST_F(DPSNacional, NumberOfOneToFifteenDigits) {
  struct Caso {
    const char* numero;
    bool alerta;
  };
  // The last number has 16 digits. It raises an alert but is still written whole in nDPS, so the
  // user sees the value that was refused; only the identifier cuts it to 15.
  for (const Caso& c : {Caso{"31", false}, Caso{"46", false}, Caso{"1000", false},
                        Caso{"123456789012345", false}, Caso{"1234567890123456", true}}) {
    SCOPED_TRACE(c.numero);
    TNFSe n;
    PreencherNota(2, n);
    n.IdentificacaoRps.Numero = c.numero;
    std::string alertas;
    EXPECT_EQ(Elemento(Gerar(n, &alertas), "nDPS"), std::string("<nDPS>") + c.numero + "</nDPS>");
    EXPECT_EQ(alertas.find("nDPS") != std::string::npos, c.alerta) << alertas;
  }
}

// A DPS of a client still on the habits of 1.00 has no NBS code, which 1.01 requires: written
// back, an empty cNBS and its alert, not a document that merely fails at the national service.
TEST_F(DPSNacional, A101DpsWithoutNbsGetsAnAlert) {
  comp.SetProvedor(TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve101);
  // Opened in binary so that no line end is translated before the reader gets the text.
  std::ifstream f(std::string(TESSALY_SOURCE_DIR) +
                      "/nfse/providers/padraonacional/testdata/dps_v1.01_sem_cNBS.xml",
                  std::ios::binary);
  std::ostringstream original;
  original << f.rdbuf();
  TNFSe n;
  TtpXML tipo = TtpXML::txmlRPS;
  std::string tratado, alertas;
  comp.Provider()->LerXML(original.str(), n, tipo, tratado, alertas);
  // Gerar assigns the alerts, replacing those of the reading, so the comparison below sees the
  // writer's alone.
  std::string xml = Gerar(n, &alertas);
  EXPECT_EQ(Elemento(xml, "cServ"),
            "<cServ><cTribNac>070201</cTribNac><xDescServ>Reforma de sala comercial</xDescServ>"
            "<cNBS/></cServ>");
  EXPECT_EQ(alertas, "TAG:<cNBS> ID:#1/cNBS(Código NBS) - Nenhum valor informado.");
  // in 1.00 the code may be left out
  comp.SetProvedor(TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve100);
  // The same note object is written again; only the layout changed. The empty result says the tag
  // is gone altogether, not written empty.
  EXPECT_EQ(Elemento(Gerar(n, &alertas), "cNBS"), "");
  EXPECT_EQ(alertas, "");
}

// Pins each part of the identifier: 3 letters, 7 digits of municipality, 1 of type, 14 of
// document, 5 of series and 15 of number make 45. Short parts get zeros on the left, so CPF
// 52998224725 becomes 00052998224725 and series A1 becomes 000A1. Long parts lose their end, so
// series 123456 becomes 12345.
TEST_F(DPSNacional, IdentifierCases) {
  struct Caso {
    const char* nome;
    std::string doc, municipio, serie, numero, esperado;
  };
  const Caso casos[] = {
      {"CNPJ", "11.222.333/0001-81", "3550308", "1", "123",
       "DPS3550308211222333000181000010000000000001"
       "23"},
      {"CPF of 11 digits is type 1", "529.982.247-25", "3550308", "1", "7",
       "DPS3550308100052998224725000010000000000000"
       "07"},
      {"three digits are no CPF for the type", "123", "3550308", "1", "7",
       "DPS3550308200000000000123000010000000000000"
       "07"},
      {"series with a letter", "11222333000181", "3550308", "A1", "9",
       "DPS355030821122233300018100"
       "0A1000000000000009"},
      {"longer parts cut", "11222333000181", "35503081", "123456", "1234567890123456",
       "DPS3550308211222333000181123451234567890123"
       "45"},
      {"no provider municipality: the one the DPS read named", "11222333000181", "", "1", "31",
       "DPS420540721122233300018100001000000000000031"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = c.doc;
    n.Prestador.Endereco.CodigoMunicipio = c.municipio;
    n.IdentificacaoRps.Serie = c.serie;
    n.IdentificacaoRps.Numero = c.numero;
    // Set in every case, so those with a municipality in the address also prove that the address
    // wins over this value.
    n.cLocEmi = "4205407";
    EXPECT_EQ(TNFSeW_PadraoNacional::IdentificadorDPS(n), c.esperado);
    EXPECT_EQ(TNFSeW_PadraoNacional::IdentificadorDPS(n).size(), 45u);
  }
}

TEST_F(DPSNacional, GroupRules) {
  struct Caso {
    const char* nome;
    // Receives an empty note and must fill it itself, as the cases start from different fixture
    // notes.
    std::function<void(TNFSe&)> ajustar;
    std::string elemento, esperado;
  };
  const Caso casos[] = {
      {"the taker issues: cLocEmi is the taker's city",
       [](TNFSe& n) {
         PreencherNota(0, n);
         n.tpEmit = TtpEmit::teTomador;
       },
       "cLocEmi", "<cLocEmi>4205407</cLocEmi>"},
      {"a provider address without CEP has neither endNac nor endExt",
       [](TNFSe& n) {
         PreencherNota(2, n);
         n.Prestador.Endereco.CEP.clear();
       },
       "end",
       "<end><xLgr>Avenida Paulista</xLgr><nro>1000</nro><xBairro>Bela Vista</xBairro></end>"},
      {"a foreign taker has endExt with the country's letters",
       [](TNFSe& n) { PreencherNota(1, n); }, "endExt",
       "<endExt><cPais>DE</cPais><cEndPost>10115</cEndPost><xCidade>Berlin</xCidade>"
       "<xEstProvReg>Berlin</xEstProvReg></endExt>"},
      {"deductions by rate: only the rate",
       [](TNFSe& n) {
         PreencherNota(2, n);
         // Both the rate and the value are set on purpose: the rate wins and vDR is not written.
         n.Servico.Valores.AliquotaDeducoes = D("3");
         n.Servico.Valores.ValorDeducoes = D("1.5");
       },
       "vDedRed", "<vDedRed><pDR>3.00</pDR></vDedRed>"},
      {"deductions by value without a rate are not lost",
       [](TNFSe& n) {
         PreencherNota(2, n);
         n.Servico.Valores.ValorDeducoes = D("1.5");
       },
       "vDedRed", "<vDedRed><vDR>1.50</vDR></vDedRed>"},
      {"with indSim and no Simples percentage totTrib stays empty",
       [](TNFSe& n) {
         PreencherNota(2, n);
         // No percentage is set here, so neither indTotTrib nor pTotTribSN has anything to write,
         // yet the group itself remains.
         n.Servico.Valores.totTrib.indTotTrib = TindTotTrib::indSim;
       },
       "totTrib", "<totTrib/>"},
      {"a benefit without reduction value writes pRedBCBM",
       [](TNFSe& n) {
         PreencherNota(2, n);
         // Only the benefit's number is given. With vRedBCBM at zero the writer falls back to the
         // percentage, even though that is zero too.
         n.Servico.Valores.tribMun.nBM = "12345678901234";
       },
       "BM", "<BM><tpBM>1</tpBM><nBM>12345678901234</nBM><pRedBCBM>0.00</pRedBCBM></BM>"},
      {"an event with an id writes no address",
       [](TNFSe& n) {
         PreencherNota(2, n);
         n.Servico.Evento.desc = "Feira";
         n.Servico.Evento.dtIni = TDateTime::EncodeDate(2026, 12, 2);
         n.Servico.Evento.dtFim = TDateTime::EncodeDate(2026, 12, 3);
         n.Servico.Evento.id = "EV1";
       },
       "atvEvento",
       "<atvEvento><desc>Feira</desc><dtIni>2026-12-02</dtIni><dtFim>2026-12-03</dtFim>"
       "<id>EV1</id></atvEvento>"},
      {"foreign trade of zero value is left out",
       [](TNFSe& n) {
         PreencherNota(2, n);
         // A filled field alone does not bring the group out, as vServMoeda is still zero.
         n.Servico.comExt.nDI = "123";
       },
       "comExt", ""},
      {"no taker name, no toma",
       [](TNFSe& n) {
         PreencherNota(0, n);
         n.Tomador.RazaoSocial.clear();
       },
       "toma", ""},
      {"a road toll without axles is left out",
       [](TNFSe& n) {
         PreencherNota(1, n);
         n.Servico.ExplRod.nEixos = 0;
       },
       "explRod", ""},
      {"a zero competence gives an empty element",
       [](TNFSe& n) {
         PreencherNota(2, n);
         // A default TDateTime stands for no date, so the tag must come out without a made-up day
         // in it.
         n.Competencia = TDateTime();
       },
       "dCompet", "<dCompet/>"},
      {"the substituted note",
       [](TNFSe& n) {
         PreencherNota(2, n);
         n.subst.chSubstda = "35503082211222333000181000000000000012326120000001";
         n.subst.cMotivo = TcMotivo::cmOutros;
         n.subst.xMotivo = "Erro no valor do servico";
       },
       "subst",
       "<subst><chSubstda>35503082211222333000181000000000000012326120000001</chSubstda>"
       "<cMotivo>99</cMotivo><xMotivo>Erro no valor do servico</xMotivo></subst>"},
      {"Brazil as the country of the service writes no cPaisPrestacao",
       [](TNFSe& n) {
         PreencherNota(2, n);
         // 1058 is Brazil in the country table the note uses, which is numeric, unlike the letters
         // written to the XML.
         n.Servico.CodigoPais = 1058;
       },
       "locPrest", "<locPrest><cLocPrestacao>3550308</cLocPrestacao></locPrest>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    c.ajustar(n);
    EXPECT_EQ(Elemento(Gerar(n), c.elemento), c.esperado);
  }
}

// What a taker's name, a description and an address may hold reaches the DPS as written.
TEST_F(DPSNacional, MarkupCharactersAndAccentsAsWritten) {
  comp.SetProvedor(TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve101);
  TNFSe n;
  PreencherNota(0, n);
  // The value mixes the characters XML must escape with accents and "]]>", which may not stand raw
  // in text. Read back, the markup is intact and only the accents are gone.
  n.Tomador.RazaoSocial = "Peças & Serviços <Ltda> \"ME\" D'Avila ]]>";
  // The &amp; and &#13; here are plain text typed by a user, so their & must be escaped again and
  // come back unchanged. The CR LF pair turns into one semicolon.
  n.Servico.Discriminacao = "Linha 1\r\nLinha 2 &amp; &#13; > fim";
  n.Tomador.Endereco.Endereco = "Rua  São   João";
  std::string xml = Gerar(n);
  TZUZaXmlDocument doc;
  doc.LoadFromXml(xml);
  std::vector<std::string> nomes;
  std::vector<TZUZaXmlNode*> fila{doc.Root()};
  while (!fila.empty()) {
    TZUZaXmlNode* e = fila.back();
    fila.pop_back();
    if (e->LocalName() == "xNome" || e->LocalName() == "xDescServ" || e->LocalName() == "xLgr")
      nomes.push_back(e->LocalName() + "=" + e->Content());
    for (int i = 0; i < e->Childrens().Count(); ++i) fila.push_back(&e->Childrens()[i]);
  }
  // The walk takes nodes from the end of the list, so names are not found in document order;
  // sorting makes the comparison independent of it.
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{
                       "xDescServ=Linha 1;Linha 2 &amp; &#13; > fim",
                       "xLgr=Avenida Paulista",
                       "xLgr=Rua Sao Joao",
                       "xNome=Pecas & Servicos <Ltda> \"ME\" D'Avila ]]>",
                       "xNome=Prestadora de Servicos Ltda",
                   }));
}

TEST_F(DPSNacional, ThousandAndOneDeductionDocumentsAllWrittenWithOneAlert) {
  TNFSe n;
  PreencherNota(2, n);
  n.Servico.Valores.AliquotaDeducoes = D("1");
  // One document more than the 1000 the layout allows. All must be written and the excess reported
  // once, not once per document.
  for (int i = 0; i < 1001; ++i) n.Servico.Valores.DocDeducao.New().nDoc = std::to_string(i);
  std::string alertas;
  std::string xml = Gerar(n, &alertas);
  TZUZaXmlDocument doc;
  doc.LoadFromXml(xml);
  size_t quantos = 0;
  for (size_t p = xml.find("<docDedRed>"); p != std::string::npos;
       p = xml.find("<docDedRed>", p + 1))
    ++quantos;
  EXPECT_EQ(quantos, 1001u);
  const std::string msg = "Número de ocorrências maior que o máximo permitido - Máximo 1000";
  size_t primeiro = alertas.find(msg);
  // Must be ASSERT: with npos, primeiro + 1 would wrap to 0 and the next check would pass although
  // no alert exists.
  ASSERT_NE(primeiro, std::string::npos) << alertas;
  EXPECT_EQ(alertas.find(msg, primeiro + 1), std::string::npos);
}

}  // namespace
