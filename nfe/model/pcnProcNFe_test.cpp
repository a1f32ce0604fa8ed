/*
 * Runs TProcNFe::GerarXML on an invoice generated anew for each fixture test and saved in the
 * temporary directory, with authority replies made from templates in testdata. A test sets texts,
 * paths or protocol fields, calls GerarXML, then reads the file and alerts from Gerador and the
 * protocol from XML_prot and nProt. Failure cases require a false result and an empty file. The
 * time-zone configuration is shared by the whole process, so the test that changes it also puts it
 * back.
 */
#include "nfe/model/pcnProcNFe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"
#include "nfe/model/testsupport/NFeExemplo.h"
#include "platform/ZUZaUtil.h"

namespace {

// Written out again here because the builder's own constant is private to its source file; a
// change to the namespace there then fails these tests.
const char kNS[] = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The path is relative, so the tests must run from the directory that holds testdata. A file that
// cannot be opened gives empty text, not an error.
std::string Carregar(const std::string& arquivo) {
  std::ifstream f("testdata/" + arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Holds one generated invoice in three matching forms: its text, its key and the path of a saved
// copy. The replies made by Resposta carry the same key unless told otherwise.
class TProcNFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before anything is generated, so each test starts from the same time-zone setting
    // whatever an earlier one did.
    FixarFusoDosTestes();
    PreencherNFeExemplo(NFe);
    TNFeW W(NFe);
    W.GerarXml();
    // A fatal failure here keeps the test body from running. The first alert is read only when the
    // assertion fails, and then the list is not empty.
    ASSERT_TRUE(W.Gerador.ListaDeAlertas.empty()) << W.Gerador.ListaDeAlertas[0];
    XmlNFe = W.Gerador.ArquivoFormatoXML;
    Chave = W.ChaveNFe();
    PathNFe = Gravar("nfe.xml", XmlNFe);
  }
  void TearDown() override {
    // Also runs after a failed test. A path written twice is listed twice; the second removal just
    // fails, and its result is ignored.
    for (const std::string& a : Arquivos) std::remove(a.c_str());
  }

  std::string Gravar(const std::string& nome, const std::string& texto) {
    // per process: the tests of this suite run side by side and remove their files
    const std::string caminho =
        ::testing::TempDir() + "tessaly_proc_" + std::to_string(getpid()) + "_" + nome;
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the path is handed out.
    std::ofstream(caminho, std::ios::binary) << texto;
    Arquivos.push_back(caminho);
    return caminho;
  }
  // Fills the placeholders of a reply template and saves it under the template's own name, so a
  // second call with the same template overwrites the first file. An empty chave stands for the
  // fixture's own key.
  std::string Resposta(const std::string& arquivo, const std::string& cStat = "100",
                       const std::string& canc = "", const std::string& chave = "") {
    std::string t = Carregar(arquivo);
    t = SubstituirTexto(t, "{CHAVE}", chave.empty() ? Chave : chave);
    t = SubstituirTexto(t, "{CSTAT}", cStat);
    t = SubstituirTexto(t, "{CANC}", canc);
    return Gravar(arquivo, t);
  }

  TNFe NFe;
  std::string XmlNFe, Chave, PathNFe;
  std::vector<std::string> Arquivos;
};

TEST_F(TProcNFeTest, TextosDadosSaoJuntadosComoEstao) {
  TProcNFe p;
  p.Versao = "4.00";
  p.XML_NFe = std::string(kDeclaracao) + XmlNFe;  // the declaration does not reach the file
  p.XML_prot = "<protNFe versao=\"4.00\"><infProt/></protNFe>";
  // A path that does not exist raises no alert here: with either text already set, GerarXML skips
  // the loading stage altogether.
  p.PathNFe = "/nao/existe.xml";
  ASSERT_TRUE(p.GerarXML());
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, std::string(kDeclaracao) + "<nfeProc versao=\"4.00\" " +
                                             kNS + ">" + XmlNFe + p.XML_prot + "</nfeProc>");
}

// With no reply path set, the protocol is built from the fields. chNFe is not given; it is taken
// from the Id in the invoice file, and tpAmb stays at its production default, written as 1.
TEST_F(TProcNFeTest, ProtocoloDosCamposEscapado) {
  TProcNFe p;
  p.Versao = "4.00";
  p.PathNFe = PathNFe;
  p.verAplic = "SP_NFE_PL_009_V4";
  p.dhRecbto = TDateTime::EncodeDateTime(2020, 1, 15, 10, 31, 5);
  p.nProt = "135200000000001";
  p.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  p.cStat = 100;
  // The ampersand and angle brackets must come out as entities in the expected text below.
  p.xMotivo = "Autorizado o uso da NF-e & <ok>";
  ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas[0];
  EXPECT_EQ(p.chNFe, Chave);
  EXPECT_EQ(p.XML_prot,
            "<protNFe versao=\"4.00\"><infProt Id=\"ID135200000000001\"><tpAmb>1</tpAmb>"
            "<verAplic>SP_NFE_PL_009_V4</verAplic><chNFe>" +
                Chave +
                "</chNFe><dhRecbto>2020-01-15T10:31:05-03:00</dhRecbto>"
                "<nProt>135200000000001</nProt><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>"
                "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e &amp; &lt;ok&gt;</xMotivo>"
                "</infProt></protNFe>");
  EXPECT_EQ(ValidarNoEsquemaNFe(p.Gerador.ArquivoFormatoXML, "procNFe_v4.00.xsd"), "");

  // A message pair, and an Id that already carries its prefix.
  p.XML_NFe.clear();
  // The first run left both texts filled, and GerarXML rebuilds only when both are empty. Without
  // these two clears it would join the old protocol again and ignore the new fields.
  p.XML_prot.clear();
  p.nProt = "ID135200000000001";
  // Either a positive cMsg or a non-empty xMsg brings in the pair. The run above had neither, so
  // its protocol closed right after xMotivo.
  p.cMsg = 7;
  p.xMsg = "Aviso";
  ASSERT_TRUE(p.GerarXML());
  EXPECT_NE(p.XML_prot.find("<infProt Id=\"ID135200000000001\">"), std::string::npos);
  EXPECT_EQ(p.XML_prot.substr(p.XML_prot.find("<cMsg>")),
            "<cMsg>7</cMsg><xMsg>Aviso</xMsg></infProt></protNFe>");
}

TEST_F(TProcNFeTest, FusoDoRecebimento) {
  // Changes the shared configuration so that the offset follows the state, which the rows below
  // rely on.
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
  struct Caso {
    const char* name;
    std::string Versao, verAplic, dh;
  };
  // The first two letters of verAplic choose the state: AM gives -04:00. SV is no state, so the
  // one in the invoice key is used, giving -03:00. Version 2.00 is below 3.10 and gets no offset
  // at all.
  const Caso casos[] = {
      {"estado do aplicativo", "4.00", "AM_NFE", "2020-01-15T10:31:05-04:00"},
      {"autoridade virtual toma o estado da chave", "4.00", "SVRS2020",
       "2020-01-15T10:31:05-03:00"},
      {"antes de 3.10 sem fuso", "2.00", "AM_NFE", "2020-01-15T10:31:05"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TProcNFe p;
    p.Versao = c.Versao;
    p.PathNFe = PathNFe;
    p.verAplic = c.verAplic;
    p.nProt = "1";
    p.dhRecbto = TDateTime::EncodeDateTime(2020, 1, 15, 10, 31, 5);
    ASSERT_TRUE(p.GerarXML());
    EXPECT_EQ(TextoEntre(p.XML_prot, "<dhRecbto>", "</dhRecbto>"), c.dh);
  }
  // Puts the shared setting back for whatever runs next in this process; SetUp repeats the call,
  // but only for fixture tests.
  FixarFusoDosTestes();
}

// GerarXML walks the protNFe groups until one carries the invoice's own key. Groups passed on the
// way add alerts, which the match clears, so success does not depend on the position of the group.
TEST_F(TProcNFeTest, DoReciboOGrupoDaPropriaChave) {
  TProcNFe p;
  p.Versao = "4.00";
  p.PathNFe = PathNFe;
  p.PathRetConsReciNFe = Resposta("leitor_retConsReciNFe.xml");
  p.nProt = "999";  // a number known before never picks another note's group
  ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas[0];
  EXPECT_EQ(p.nProt, "135200000000001");
  EXPECT_EQ(TextoEntre(p.XML_prot, "<chNFe>", "</chNFe>"), Chave);
  EXPECT_EQ(ValidarNoEsquemaNFe(p.Gerador.ArquivoFormatoXML, "procNFe_v4.00.xsd"), "");
}

TEST_F(TProcNFeTest, ReciboSemAChaveNaoMontaNada) {
  TProcNFe p;
  p.Versao = "4.00";
  p.PathNFe = PathNFe;
  p.PathRetConsReciNFe = Resposta("leitor_retConsReciNFe.xml", "100", "",
                                  "35200199999999000191550010000000031000000035");
  p.nProt = "999";
  EXPECT_FALSE(p.GerarXML());
  const std::string alerta =
      "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.";
  // Each group with another key adds one alert, so the two equal entries mean that two groups were
  // examined and neither was taken.
  EXPECT_EQ(p.Gerador.ListaDeAlertas, (std::vector<std::string>{alerta, alerta}));
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
}

// The protocol is put together from the reply's tags and not from the object's fields: tpAmb comes
// out as 2 although p still holds production. Only Versao comes from p, and the Id is "ID"
// followed by the reply's nProt.
TEST_F(TProcNFeTest, DaSituacao) {
  TProcNFe p;
  p.Versao = "4.00";
  p.PathNFe = PathNFe;
  p.PathRetConsSitNFe = Resposta("leitor_retConsSitNFe.xml");
  ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas[0];
  EXPECT_EQ(p.XML_prot,
            "<protNFe versao=\"4.00\"><infProt Id=\"ID135200000000001\"><tpAmb>2</tpAmb>"
            "<verAplic>SP_NFE_PL_009_V4</verAplic><chNFe>" +
                Chave +
                "</chNFe><dhRecbto>2020-01-15T10:31:05-03:00</dhRecbto>"
                "<nProt>135200000000001</nProt><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>"
                "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
                "</protNFe>");
  EXPECT_EQ(ValidarNoEsquemaNFe(p.Gerador.ArquivoFormatoXML, "procNFe_v4.00.xsd"), "");
}

// Status 101 makes GerarXML read nProt and dhRecbto from infCanc and not from infProt, so the
// number ending in 077 and the date of 20 January win. Statuses 151 and 155 take the same branch.
TEST_F(TProcNFeTest, SituacaoCanceladaTomaOCancelamento) {
  TProcNFe p;
  p.Versao = "4.00";
  p.PathNFe = PathNFe;
  p.PathRetConsSitNFe =
      Resposta("leitor_retConsSitNFe.xml", "101",
               "<retCancNFe versao=\"2.00\"><infCanc Id=\"ID135200000000077\"><tpAmb>2</tpAmb>"
               "<dhRecbto>2020-01-20T09:00:00-03:00</dhRecbto><nProt>135200000000077</nProt>"
               "</infCanc></retCancNFe>");
  ASSERT_TRUE(p.GerarXML());
  EXPECT_EQ(p.nProt, "135200000000077");
  EXPECT_EQ(TextoEntre(p.XML_prot, "<dhRecbto>", "</dhRecbto>"), "2020-01-20T09:00:00-03:00");
  EXPECT_NE(p.XML_prot.find("Id=\"ID135200000000077\""), std::string::npos);
}

TEST_F(TProcNFeTest, FalhasDizemOQueFaltou) {
  const std::string semArquivo = ::testing::TempDir() + "tessaly_proc_nao_existe.xml";
  struct Caso {
    const char* name;
    // Runs inside the loop, so a row's reply files are written only when that row is reached.
    std::function<void(TProcNFe&)> preparar;
    std::vector<std::string> alertas;
  };
  // Rebuilds the generator's alert line, for example "TAG: ID:XR04/NFE(NFE) - Arquivo não
  // encontrado."
  auto alerta = [](const std::string& id, const std::string& tag, const std::string& dsc,
                   const std::string& msg) {
    return "TAG: ID:" + id + "/" + tag + "(" + dsc + ") - " + msg + ".";
  };
  const std::string semProt =
      alerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
  // The alerts are listed in the order they are raised. In the first row the missing file leaves
  // the key empty, and with nProt empty too there are no fields to build from, hence three alerts.
  const Caso casos[] = {
      {"sem arquivo da NF-e nem protocolo",
       [&](TProcNFe& p) { p.PathNFe = semArquivo; },
       {alerta("XR04", "NFE", "NFE", "Arquivo não encontrado"),
        alerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado"),
        alerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado")}},
      {"recibo inexistente",
       [&](TProcNFe& p) { p.PathRetConsReciNFe = semArquivo; },
       {alerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado")}},
      {"situacao inexistente",
       [&](TProcNFe& p) { p.PathRetConsSitNFe = semArquivo; },
       {alerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado")}},
      {"as duas respostas",
       [&](TProcNFe& p) {
         // Both files exist, so the refusal comes from having two sources and not from a missing
         // one.
         p.PathRetConsReciNFe = Resposta("leitor_retConsReciNFe.xml");
         p.PathRetConsSitNFe = Resposta("leitor_retConsSitNFe.xml");
       },
       {alerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO",
               "Informe somente um arquivo de retorno")}},
      {"situacao de outra nota",
       [&](TProcNFe& p) {
         // The reply can be read but names another key, which counts as having no protocol.
         p.PathRetConsSitNFe = Resposta("leitor_retConsSitNFe.xml", "100", "",
                                        "35200199999999000191550010000000031000000035");
       },
       {semProt}},
      {"so a NF-e dada", [&](TProcNFe& p) { p.XML_NFe = XmlNFe; }, {semProt}},
      {"NF-e sem elemento NFe",
       [&](TProcNFe& p) {
         // Both texts are set, so no file is loaded; the search for an NFe start tag in the given
         // text then finds none.
         p.XML_NFe = "<outra/>";
         p.XML_prot = "<protNFe/>";
       },
       {alerta("XR04", "NFE", "NFE", "Nenhum valor informado")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TProcNFe p;
    p.Versao = "4.00";
    p.PathNFe = PathNFe;
    // Runs after the valid defaults are set, so a row states only what it changes.
    c.preparar(p);
    EXPECT_FALSE(p.GerarXML());
    if (!c.alertas.empty()) {
      EXPECT_EQ(p.Gerador.ListaDeAlertas, c.alertas);
    }
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
  }
}

// Needs no invoice, hence no fixture. The destination keeps its own generator, so output already
// produced by the source does not show up in the copy.
TEST(TProcNFe, AssignNaoCopiaOGerador) {
  TProcNFe a, b;
  a.nProt = "1";
  a.cMsg = 3;
  a.XML_prot = "<protNFe/>";
  a.Gerador.ArquivoFormatoXML = "x";
  b.Assign(a);
  EXPECT_EQ(b.nProt, "1");
  EXPECT_EQ(b.cMsg, 3);
  EXPECT_EQ(b.XML_prot, "<protNFe/>");
  EXPECT_EQ(b.Gerador.ArquivoFormatoXML, "");
}

}  // namespace
