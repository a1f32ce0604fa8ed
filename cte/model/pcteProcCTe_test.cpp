/*
 * Exercises the builder of the processed file end to end: texts given directly, a receipt reply, a
 * situation reply and the protocol fields, together with the alerts each failure leaves. Each test
 * gets a new fixture object holding a temporary folder, the model-57 document text and a builder
 * set to version 4.00 with a compact alert format. Tests of the file routes write the document and
 * any reply into that folder, run GerarXML, and compare the output, the alerts and the fields it
 * filled with literal text. Several successful outputs are also checked against the XSD. The
 * protocol is expected character for character, so the literals here and the reply fixtures have
 * to change together.
 */
#include "cte/model/pcteProcCTe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cte/model/testsupport/CTeExemplo.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/ZUZaUtil.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace cte {
namespace {

using Alertas = std::vector<std::string>;

// The expected output is one string without line breaks, so the declaration has none after it,
// although the fixtures do.
const char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char kNS[] = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
// The 21st and 22nd digits hold the model, 57 here and 67 in the next key. RaizDaChave picks the
// document element and the envelope from them.
const char kChave57[] = "35240111222333000181570010000001231123456702";
const char kChave67[] = "35240111222333000181670010000001231123456705";
// Same model as kChave57 but document number 124 instead of 123. It serves as a well-formed key
// that belongs to another document.
const char kOutraChave[] = "35240111222333000181570010000001241123456703";

// The protCTe the authority returns for a key.
std::string Protocolo(const std::string& chave) {
  // The receipt route attaches the group just as the reader extracts it, so this text must equal
  // the matching group of retConsReciCTe.xml byte for byte, attribute and element order included.
  return "<protCTe versao=\"4.00\"><infProt Id=\"CTe135240000000002\"><tpAmb>2</tpAmb>"
         "<verAplic>SP-CTe-2024</verAplic><chCTe>" +
         chave +
         "</chCTe><dhRecbto>2024-01-15T10:31:05-03:00</dhRecbto><nProt>135240000000002</nProt>"
         "<digVal>qF0xtPXKb9HjGOyMqIbDvH4hzbY=</digVal><cStat>100</cStat>"
         "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

// The document element of a fixture: the text after its declaration line.
std::string Raiz(const std::string& texto) {
  // The fixture must have its declaration closed by "?>" and a bare line feed; the search text is
  // three characters long, hence the offset of 3 below.
  const auto i = texto.find("?>\n");
  std::string r = texto.substr(i + 3);
  while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
  // Trailing line breaks are gone because CortarRaiz stops right after the closing tag, so the
  // builder never writes them either.
  return r;
}

// GoogleTest constructs a new object for each test, so alerts, fields and files of one test do not
// reach the next.
class TProcCTeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ProtocoloDosCampos appends the offset that ObterTimeZone gives. Fixing it by hand at -03:00
    // makes the expected receipt times independent of the machine that runs the tests.
    InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
    Texto57 = LerFixtureCTe("cte_v4.00.xml");
    ASSERT_FALSE(Texto57.empty());
    Proc.Versao = "4.00";
    // Pipes separate the four parts of an alert, so an expectation reads ID, tag, description and
    // message. A builder created inside a test starts with the default format and has to be given
    // this one before its alerts are compared.
    Proc.Gerador.Opcoes.FormatoAlerta = "%ID%|%TAG%|%DESCRICAO%|%MSG%";
  }

  std::string Gravar(const std::string& nome, const std::string& texto) {
    // The name is joined directly to the folder text, so Texto() has to end with a separator.
    const std::string caminho = Pasta.Texto() + nome;
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the path is returned. Binary mode keeps line breaks as they are.
    std::ofstream(caminho, std::ios::binary) << texto;
    return caminho;
  }
  // Fills the placeholders of a reply fixture and stores it under the fixture's own name. A second
  // call with the same fixture therefore overwrites the first file, which the loops rely on. With
  // the defaults the reply has status 100, no cancellation and no fiscal message.
  std::string Resposta(const std::string& fixture, const std::string& chave,
                       const std::string& cStat = "100", const std::string& canc = "",
                       const std::string& msg = "") {
    std::string t = LerFixtureCTe(fixture);
    t = SubstituirTexto(t, "{CHAVE}", chave);
    t = SubstituirTexto(t, "{CSTAT}", cStat);
    t = SubstituirTexto(t, "{CANC}", canc);
    t = SubstituirTexto(t, "{MSG}", msg);
    return Gravar(fixture, t);
  }
  // The file this builder should have made of the model-57 fixture and a protocol.
  std::string Esperado57(const std::string& protocolo) const {
    // The order is fixed: declaration, envelope with version and namespace, document, protocol,
    // closing tag, with nothing in between.
    return std::string(kDeclaracao) + "<cteProc versao=\"4.00\" " + kNS + ">" + Raiz(Texto57) +
           protocolo + "</cteProc>";
  }

  // Declared before Proc, so it is destroyed after it, and the files exist for as long as the
  // builder does.
  teste::TPastaTemporaria Pasta{"cte_proc_"};
  std::string Texto57;
  TProcCTe Proc;
};

// One case per envelope: the model digits 57, 67 and 64 of the key must lead to cteProc, cteOSProc
// and GTVeProc.
TEST_F(TProcCTeTest, TextosDeCadaModeloSaoJuntadosNoSeuEnvelope) {
  const struct {
    const char* fixture;
    const char* envelope;
    const char* chave;
    const char* esquema;
  } casos[] = {
      {"cte_v4.00.xml", "cteProc", kChave57, "procCTe_v4.00.xsd"},
      {"cteOS_v4.00.xml", "cteOSProc", kChave67, "procCTeOS_v4.00.xsd"},
      {"GTVe_v4.00.xml", "GTVeProc", "35240111222333000181640010000001231123456704",
       "procGTVe_v4.00.xsd"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fixture);
    TProcCTe p;
    p.Versao = "4.00";
    p.XML_CTe = LerFixtureCTe(c.fixture);  // its declaration does not reach the file
    p.XML_prot = Protocolo(c.chave);
    p.PathCTe = "/nao/existe.xml";  // text mode reads no file
    // The streamed alert is evaluated only when the assertion fails, and a false result comes with
    // at least one alert, so index 0 exists whenever it is read.
    ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas[0];
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, std::string(kDeclaracao) + "<" + c.envelope +
                                               " versao=\"4.00\" " + kNS + ">" + Raiz(p.XML_CTe) +
                                               p.XML_prot + "</" + c.envelope + ">");
    // The key was not set by the test; text mode reads it from the Id attribute of XML_CTe.
    EXPECT_EQ(p.chCTe, c.chave);
    // An empty string means that the schema found nothing to complain about.
    EXPECT_EQ(ValidarNoEsquemaCTe(p.Gerador.ArquivoFormatoXML, c.esquema), "");
  }
}

TEST_F(TProcCTeTest, TextoFaltandoEhFalha) {
  // One text is enough to select text mode, so the empty paths raise no alert and only the missing
  // part is reported.
  Proc.XML_CTe = Texto57;
  EXPECT_FALSE(Proc.GerarXML());
  EXPECT_EQ(Proc.Gerador.ListaDeAlertas,
            Alertas({"XR01|PROTOCOLO/CTe|Numero do protocolo|Nenhum valor informado"}));
  EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "");

  // The opposite half. The missing document also means an empty key, yet the only alert is XR04,
  // because text mode checks the two texts and not the key.
  Proc.XML_CTe.clear();
  Proc.XML_prot = Protocolo(kChave57);
  EXPECT_FALSE(Proc.GerarXML());
  EXPECT_EQ(Proc.Gerador.ListaDeAlertas, Alertas({"XR04|CTe|CTe|Nenhum valor informado"}));
  EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "");
}

TEST_F(TProcCTeTest, RaizDeOutroModeloEhAlertaSemEnvelope) {
  // A model-67 key in a CTe, and a model-57 key in a CTeOS (whose "<CTeOS" is no "<CTe").
  const struct {
    // Held as a string because the cases are built at run time by swapping the key inside a
    // fixture.
    std::string texto;
    const char* alerta;
  } casos[] = {
      {SubstituirTexto(Texto57, kChave57, kChave67),
       "XR04|CTeOS|CTeOS|Elemento CTeOS do modelo 67 não encontrado"},
      {SubstituirTexto(LerFixtureCTe("cteOS_v4.00.xml"), kChave67, kChave57),
       "XR04|CTe|CTe|Elemento CTe do modelo 57 não encontrado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alerta);
    // A leftover is planted so that the empty output below proves GerarXML cleared it, and not
    // merely that nothing had been written. The single alert expected in the second pass shows the
    // same for the alert list.
    Proc.Gerador.ArquivoFormatoXML = "resto de antes";
    Proc.XML_CTe = c.texto;
    Proc.XML_prot = Protocolo(kChave57);
    EXPECT_FALSE(Proc.GerarXML());
    EXPECT_EQ(Proc.Gerador.ListaDeAlertas, Alertas({c.alerta}));
    EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, "");
  }
}

TEST_F(TProcCTeTest, AlertasNoFormatoPadrao) {
  // A plain builder, not Proc, so the generator's default alert format applies. With no document
  // there is no key, and with no reply path and no protocol number there is no route to a
  // protocol, which makes three alerts in that order.
  TProcCTe p;
  p.PathCTe = Pasta.Texto() + "nao_existe.xml";
  EXPECT_FALSE(p.GerarXML());
  EXPECT_EQ(p.Gerador.ListaDeAlertas,
            Alertas({"TAG: ID:XR04/CTe(CTe) - Arquivo não encontrado.",
                     "TAG: ID:XR01/ID/CTe(Numero da chave do CTe) - Nenhum valor informado.",
                     "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado."}));
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
}

// The reply holds two protCTe groups. The first is of another key and raises XR01; the match in
// the second clears the alert list, without which GerarXML would return false.
TEST_F(TProcCTeTest, ReciboComOProtocoloDaChaveNoSegundoGrupo) {
  Proc.PathCTe = Gravar("cte.xml", Texto57);
  Proc.PathRetConsReciCTe = Resposta("retConsReciCTe.xml", kChave57);
  ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas[0];
  EXPECT_EQ(Proc.nProt, "135240000000002");
  EXPECT_EQ(Proc.XML_prot, Protocolo(kChave57));
  EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, Esperado57(Proc.XML_prot));
  EXPECT_EQ(ValidarNoEsquemaCTe(Proc.Gerador.ArquivoFormatoXML, "procCTe_v4.00.xsd"), "");

  // The texts found stay: a second run joins them again without the files.
  const std::string arquivo = Proc.Gerador.ArquivoFormatoXML;
  // Both paths now point to nothing. The run succeeds only because XML_CTe and XML_prot are
  // filled, which selects text mode and leaves the paths unread.
  Proc.PathCTe = Proc.PathRetConsReciCTe = Pasta.Texto() + "sumiu.xml";
  ASSERT_TRUE(Proc.GerarXML());
  EXPECT_EQ(Proc.Gerador.ArquivoFormatoXML, arquivo);
}

// The alerts are counted as well as worded: each group without a usable protocol adds one, and a
// reply without any group adds exactly one. The raw fixture still has {CHAVE} where the key
// belongs, so neither of its two groups matches.
TEST_F(TProcCTeTest, ReciboSemOProtocoloDaChaveEhFalha) {
  const struct {
    const char* nome;
    std::string resposta;
    Alertas alertas;
  } casos[] = {
      {"nenhum grupo da chave",
       LerFixtureCTe("retConsReciCTe.xml"),
       {"XR01|PROTOCOLO/CTe|Numero do protocolo|Nenhum valor informado",
        "XR01|PROTOCOLO/CTe|Numero do protocolo|Nenhum valor informado"}},
      {"resposta sem protCTe",
       "<retConsReciCTe versao=\"3.00\"><cStat>105</cStat><xMotivo>Lote em processamento"
       "</xMotivo></retConsReciCTe>",
       {"XR01|PROTOCOLO/CTe|Numero do protocolo|Nenhum valor informado"}},
      {"protocolo sem numero",
       SubstituirTexto(SubstituirTexto(LerFixtureCTe("retConsReciCTe.xml"), "{CHAVE}", kChave57),
                       "<nProt>135240000000002</nProt>", "<nProt> </nProt>"),
       {"XR01|PROTOCOLO/CTe|Numero do protocolo|Nenhum valor informado",
        "XR01|PROTOCOLO/CTe|Numero do protocolo|Nenhum valor informado"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TProcCTe p;
    p.Gerador.Opcoes.FormatoAlerta = Proc.Gerador.Opcoes.FormatoAlerta;
    p.PathCTe = Gravar("cte.xml", Texto57);
    p.PathRetConsReciCTe = Gravar("recibo.xml", c.resposta);
    EXPECT_FALSE(p.GerarXML());
    EXPECT_EQ(p.Gerador.ListaDeAlertas, c.alertas);
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
    // A failed run still stores what it found. The protocol stays empty, so no half-built text is
    // left for a later call to join.
    EXPECT_EQ(p.XML_prot, "");
  }
}

// Exactly one alert is expected in each case, which shows that the document itself was found. In
// the last case both replies would match the key, and still neither is chosen.
TEST_F(TProcCTeTest, RetornoAusenteOuDuplo) {
  const std::string ausente = Pasta.Texto() + "nao_existe.xml";
  const struct {
    const char* nome;
    std::string recibo, situacao;
    const char* alerta;
  } casos[] = {
      {"recibo ausente", ausente, "", "XR06|PROTOCOLO|PROTOCOLO|Arquivo não encontrado"},
      {"situacao ausente", "", ausente, "XR06|SITUAÇÃO|SITUAÇÃO|Arquivo não encontrado"},
      {"os dois", Resposta("retConsReciCTe.xml", kChave57), Resposta("retConsSitCTe.xml", kChave57),
       "XR06|RECIBO/SITUAÇÃO|RECIBO/SITUAÇÃO|Informe somente um arquivo de retorno"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TProcCTe p;
    p.Gerador.Opcoes.FormatoAlerta = Proc.Gerador.Opcoes.FormatoAlerta;
    p.PathCTe = Gravar("cte.xml", Texto57);
    p.PathRetConsReciCTe = c.recibo;
    p.PathRetConsSitCTe = c.situacao;
    EXPECT_FALSE(p.GerarXML());
    EXPECT_EQ(p.Gerador.ListaDeAlertas, Alertas({c.alerta}));
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
  }
}

// The situation route does not copy the block; it rebuilds protCTe from single values. The reply's
// block may order its elements differently, as infCanc does with cStat before chCTe, but the
// result has the order of the layout.
TEST_F(TProcCTeTest, SituacaoReconstroiOProtocolo) {
  const std::string canc =
      std::string(
          "<retCancCTe versao=\"4.00\"><infCanc Id=\"ID135240000000099\"><tpAmb>2</tpAmb>"
          "<verAplic>SP-CTe-2024</verAplic><cStat>101</cStat>"
          "<xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chCTe>") +
      kChave57 +
      "</chCTe><dhRecbto>2024-01-16T09:00:00-03:00</dhRecbto><nProt>135240000000099</nProt>"
      "</infCanc></retCancCTe>";
  // Left without its closing tag so that a case can put the fiscal message between infProt and the
  // end of protCTe. The &amp; checks that a value is decoded once and escaped once: it must not
  // come out as a bare ampersand or as &amp;amp;.
  const std::string doProt =
      std::string(
          "<protCTe versao=\"4.00\"><infProt Id=\"CTe135240000000002\"><tpAmb>2</tpAmb>"
          "<verAplic>SP-CTe-2024</verAplic><chCTe>") +
      kChave57 +
      "</chCTe><dhRecbto>2024-01-15T10:31:05-03:00</dhRecbto><nProt>135240000000002</nProt>"
      "<digVal>qF0xtPXKb9HjGOyMqIbDvH4hzbY=</digVal><cStat>100</cStat>"
      "<xMotivo>Autorizado o uso do CT-e &amp; entregue</xMotivo></infProt>";
  const std::string msg =
      "<infFisco><cMsg>200</cMsg><xMsg>Mensagem &lt;do&gt; fisco</xMsg></infFisco>";
  const struct {
    const char* nome;
    const char* cStat;
    std::string canc;
    std::string msg;
    std::string protocolo;
  } casos[] = {
      {"autorizado", "100", "", "", doProt + "</protCTe>"},
      {"mensagem do fisco ao lado de infProt", "100", "", msg, doProt + msg + "</protCTe>"},
      {"cancelado, de infCanc", "101", canc, "",
       std::string("<protCTe versao=\"4.00\"><infProt Id=\"ID135240000000099\"><tpAmb>2</tpAmb>"
                   "<verAplic>SP-CTe-2024</verAplic><chCTe>") +
           kChave57 +
           "</chCTe><dhRecbto>2024-01-16T09:00:00-03:00</dhRecbto>"
           "<nProt>135240000000099</nProt><cStat>101</cStat>"
           "<xMotivo>Cancelamento homologado</xMotivo></infProt></protCTe>"},
      {"cancelado sem infCanc, de infProt", "101", "", "", doProt + "</protCTe>"},
  };
  // The cancelled case takes number, time and status 101 from infCanc and has no digVal, since
  // that element is left out when the block lacks it. Status 101 without infCanc falls back to
  // infProt, whose own status is 100.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TProcCTe p;
    p.Versao = "4.00";
    p.PathCTe = Gravar("cte.xml", Texto57);
    p.PathRetConsSitCTe = Resposta("retConsSitCTe.xml", kChave57, c.cStat, c.canc, c.msg);
    ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas[0];
    EXPECT_EQ(p.XML_prot, c.protocolo);
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, Esperado57(c.protocolo));
    EXPECT_EQ(ValidarNoEsquemaCTe(p.Gerador.ArquivoFormatoXML, "procCTe_v4.00.xsd"), "");
  }
}

TEST_F(TProcCTeTest, SituacaoDeOutraChaveNaoEhAnexada) {
  Proc.PathCTe = Gravar("cte.xml", Texto57);
  Proc.PathRetConsSitCTe = Resposta("retConsSitCTe.xml", kOutraChave);
  EXPECT_FALSE(Proc.GerarXML());
  EXPECT_EQ(Proc.Gerador.ListaDeAlertas,
            Alertas({"XR01|PROTOCOLO/CTe|Numero do protocolo|Nenhum valor informado"}));
  EXPECT_EQ(Proc.XML_prot, "");
  // GerarXML empties nProt before it takes a route, and this route sets it only after the key and
  // number checks, so a rejected reply leaves no number behind.
  EXPECT_EQ(Proc.nProt, "");
}

// With no reply path the protocol comes from the object's fields. The values hold characters that
// XML reserves, for example SP&<"'> becomes SP&amp;&lt;&quot;&#39;&gt;. The second case shows that
// an empty number and an absent message drop their elements entirely.
TEST_F(TProcCTeTest, ProtocoloDosCamposComTudoEscapado) {
  const std::string inicio =
      std::string(
          "<protCTe versao=\"4.00\"><infProt Id=\"ID135240000000002\"><tpAmb>2</tpAmb>"
          "<verAplic>SP&amp;&lt;&quot;&#39;&gt;</verAplic><chCTe>") +
      kChave57 + "</chCTe><dhRecbto>2024-01-15T10:31:05-03:00</dhRecbto>";
  const struct {
    const char* nome;
    std::string nProt;
    int cMsg;
    std::string xMsg;
    std::string protocolo;
  } casos[] = {
      {"com mensagem", "135240000000002", 7, "Aviso <do> fisco & cia",
       inicio + "<nProt>135240000000002</nProt><digVal>qF0x&amp;</digVal><cStat>100</cStat>"
                "<xMotivo>Autorizado &lt;já&gt; &amp; &quot;entregue&quot;</xMotivo></infProt>"
                "<infFisco><cMsg>7</cMsg><xMsg>Aviso &lt;do&gt; fisco &amp; cia</xMsg></infFisco>"
                "</protCTe>"},
      {"sem mensagem nem numero", "", 0, "",
       inicio + "<digVal>qF0x&amp;</digVal><cStat>100</cStat>"
                "<xMotivo>Autorizado &lt;já&gt; &amp; &quot;entregue&quot;</xMotivo></infProt>"
                "</protCTe>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TProcCTe p;
    p.Versao = "4.00";
    p.PathCTe = Gravar("cte.xml", Texto57);
    p.tpAmb = TpcnTipoAmbiente::taHomologacao;
    p.verAplic = "SP&<\"'>";
    // This value must not appear in the output, because file mode replaces chCTe with the key read
    // from the document.
    p.chCTe = "ignorada: a chave vem do documento";
    p.dhRecbto = TDateTime::EncodeDateTime(2024, 1, 15, 10, 31, 5);
    p.nProt = c.nProt;
    p.digVal = "qF0x&";
    p.cStat = 100;
    p.xMotivo = "Autorizado <já> & \"entregue\"";
    p.Id = "ID135240000000002";
    p.cMsg = c.cMsg;
    p.xMsg = c.xMsg;
    ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas[0];
    // The number given by the caller is set aside and cleared at the start of the run, then
    // restored for this route only; an empty one stays empty.
    EXPECT_EQ(p.nProt, c.nProt);
    EXPECT_EQ(p.XML_prot, c.protocolo);
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, Esperado57(c.protocolo));
  }
}

// The fields route with digits only where the schema wants them: the file is valid, and the
// receipt time carries the offset from layout 3.00 on.
TEST_F(TProcCTeTest, ProtocoloDosCamposValidoNoEsquema) {
  Proc.PathCTe = Gravar("cte.xml", Texto57);
  Proc.tpAmb = TpcnTipoAmbiente::taHomologacao;
  Proc.verAplic = "SP & <RS>";
  Proc.dhRecbto = TDateTime::EncodeDateTime(2024, 1, 15, 10, 31, 5);
  Proc.nProt = "135240000000002";
  Proc.digVal = "qF0xtPXKb9HjGOyMqIbDvH4hzbY=";
  Proc.cStat = 100;
  Proc.xMotivo = "Autorizado o uso do CT-e & <entregue>";
  Proc.cMsg = 200;
  Proc.xMsg = "\"Aviso\" & 'mensagem'";
  ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador.ListaDeAlertas[0];
  EXPECT_EQ(ValidarNoEsquemaCTe(Proc.Gerador.ArquivoFormatoXML, "procCTe_v4.00.xsd"), "");

  // Version 2.00 is below the 3.00 limit of VersaoComFuso, so the same moment is written without
  // the -03:00. PathCTe points to a readable document, so this run succeeds as well.
  TProcCTe v200;
  v200.Versao = "2.00";
  v200.PathCTe = Proc.PathCTe;
  v200.nProt = "1";
  v200.dhRecbto = Proc.dhRecbto;
  ASSERT_TRUE(v200.GerarXML());
  EXPECT_EQ(TextoEntre(v200.XML_prot, "<dhRecbto>", "</dhRecbto>"), "2024-01-15T10:31:05");
}

// Needs no folder or time zone, hence a plain TEST. A new field of TProcCTe has to be added to
// Assign by hand, and a check here is what shows that it was.
TEST(TProcCTe, AssignCopiaOsCamposENaoOGerador) {
  TProcCTe a;
  a.PathCTe = "a.xml";
  a.tpAmb = TpcnTipoAmbiente::taHomologacao;
  a.chCTe = kChave57;
  a.dhRecbto = TDateTime::EncodeDateTime(2024, 1, 15, 10, 31, 5);
  a.nProt = "135240000000002";
  a.cStat = 100;
  a.Id = "ID1";
  a.Versao = "4.00";
  a.cMsg = 3;
  a.xMsg = "m";
  a.XML_prot = "<protCTe/>";
  a.Gerador.ArquivoFormatoXML = "saida";
  TProcCTe b;
  b.Assign(a);
  EXPECT_EQ(b.PathCTe, "a.xml");
  EXPECT_EQ(b.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(b.chCTe, kChave57);
  EXPECT_EQ(b.dhRecbto.IsoDateTime(), "2024-01-15T10:31:05");
  EXPECT_EQ(b.nProt, "135240000000002");
  EXPECT_EQ(b.cStat, 100);
  EXPECT_EQ(b.Id, "ID1");
  EXPECT_EQ(b.Versao, "4.00");
  EXPECT_EQ(b.cMsg, 3);
  EXPECT_EQ(b.xMsg, "m");
  EXPECT_EQ(b.XML_prot, "<protCTe/>");
  // The source had output in its generator; the copy must still have none, since Assign leaves the
  // target's generator alone.
  EXPECT_EQ(b.Gerador.ArquivoFormatoXML, "");
}

}  // namespace
}  // namespace cte
