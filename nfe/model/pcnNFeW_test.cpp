/*
 * Drives the NF-e writer from filled models and compares the text it produces, mostly cut down to
 * one group, with literal XML and with the expected alerts. The fixture prepares a 4.00 note and a
 * writer bound to that same object, so a test changes the model and generates again. Generating
 * also writes back into the model (the ID, the drawn number, the check digit), which makes the
 * order of calls inside a test matter. Check digits and the CSRT hash are worked out apart from
 * the writer. The last tests check whole documents against the official schema files.
 */
#include "nfe/model/pcnNFeW.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/testsupport/NFeExemplo.h"

namespace {

// The namespace attribute as the writer puts it. It appears on NFe and, when there is a protocol,
// on nfeProc as well.
const char kNS[] = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// The element <tag ...>...</tag> (the first one) as written; empty when there is none.
std::string Grupo(const std::string& xml, const std::string& tag) {
  // Looks for the three spellings of an opening tag, so that the name has to end there: asking for
  // infNFe must not stop at <infNFeSupl>. The plain form is searched through the whole text first,
  // so it wins over an earlier one with attributes.
  std::size_t ini = xml.find("<" + tag + ">");
  if (ini == std::string::npos) ini = xml.find("<" + tag + " ");
  if (ini == std::string::npos) ini = xml.find("<" + tag + "/>");
  if (ini == std::string::npos) return "";
  // An element without content has no closing tag to look for. For the tag IE the comparison
  // covers 2 + 3 = 5 characters, "<IE/>".
  if (xml.compare(ini, tag.size() + 3, "<" + tag + "/>") == 0) return "<" + tag + "/>";
  const std::string fim = "</" + tag + ">";
  // Takes the first closing tag after the opening one, which is right as long as the element does
  // not contain another of the same name. Without a closing tag the result is empty, as if the
  // element were absent.
  const std::size_t f = xml.find(fim, ini);
  if (f == std::string::npos) return "";
  return xml.substr(ini, f + fim.size() - ini);
}

// Modulus 11 with weights 2 to 9 from the right, computed here on its own.
int DigitoMod11(const std::string& d) {
  // Expects digits only. For "123", from the right: 3*2 + 2*3 + 1*4 = 16, remainder 5 by 11, digit
  // 11 - 5 = 6.
  int soma = 0, peso = 2;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit; both become 0.
  return resto < 2 ? 0 : 11 - resto;
}

// Runs a shell command and returns its standard output without the final line breaks. A command
// that cannot be started gives an empty text and the exit status is not looked at, so the caller
// has to check the output itself. Quoting inside the command is also up to the caller.
std::string Executar(const std::string& comando) {
  std::string saida;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return saida;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) saida += buf;
  pclose(p);
  while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
  return saida;
}

// Holds the model and the writer bound to it. GoogleTest builds a new fixture for each test, so
// changes do not leak from one test to another, but they do pile up between the steps and loop
// turns of a single test.
class TNFeWTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Offsets written with the date-times come from the thread's settings: fix them.
    FixarFusoDosTestes();

    NFe.infNFe.SetVersao(4.0);
    PreencherIdeExemplo(NFe.Ide);

    TEmit& Emit = NFe.Emit;
    // Punctuated on purpose of the comparison: the expected XML has 12345678000195, so the
    // stripping is tested along the way. The same goes for the phone, the state registration and
    // the recipient's CPF.
    Emit.CNPJCPF = "12.345.678/0001-95";
    Emit.xNome = "EMPRESA TESTE LTDA";
    Emit.xFant = "TESTE";
    Emit.EnderEmit.xLgr = "RUA DAS FLORES";
    Emit.EnderEmit.nro = "100";
    Emit.EnderEmit.xBairro = "CENTRO";
    Emit.EnderEmit.cMun = 3550308;
    Emit.EnderEmit.xMun = "São Paulo";
    Emit.EnderEmit.UF = "SP";
    // Kept as a number, so the leading zero is lost here and must come back in the text: 1001000
    // is expected as 01001000.
    Emit.EnderEmit.CEP = 1001000;
    Emit.EnderEmit.fone = "(11) 3333-4444";
    Emit.IE = "123.456.789.110";
    Emit.CRT = TpcnCRT::crtSimplesNacional;

    TDest& Dest = NFe.Dest;
    Dest.CNPJCPF = "111.444.777-35";
    Dest.xNome = "FULANO DE TAL";
    Dest.EnderDest.xLgr = "AV BRASIL";
    Dest.EnderDest.nro = "1";
    Dest.EnderDest.xBairro = "JARDIM";
    Dest.EnderDest.cMun = 3304557;
    Dest.EnderDest.xMun = "Rio de Janeiro";
    Dest.EnderDest.UF = "RJ";
    Dest.EnderDest.CEP = 20000000;
    // With this indicator and no IE, the recipient is expected to end in <indIEDest>9</indIEDest>
    // with no IE element after it.
    Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;

    // a 4.00 note carries at least one payment
    NFe.pag.New().tPag = TpcnFormaPagamento::fpDinheiro;
  }

  // Drops the result of GerarXml, since many tests fill the model in ways that raise alerts and
  // still want the text. A test that cares about them reads ListaDeAlertas afterwards, which holds
  // the alerts of the latest call.
  std::string Gerar() {
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
  }

  // Must stay declared before the writer: members are built in order of declaration, and the
  // writer is given a reference to this object.
  TNFe NFe;
  TNFeW W{NFe};
};

// Uses objects of its own instead of the fixture, so what is read is what the constructors leave
// behind.
TEST(TNFeWOpcoes, PadroesDoEscritor) {
  TNFe NFe;
  TNFeW W(NFe);
  EXPECT_TRUE(W.Opcoes.GerarTagIPIparaNaoTributado());
  EXPECT_FALSE(W.Opcoes.GerarTXTSimultaneamente);
  EXPECT_FALSE(W.Opcoes.NormatizarMunicipios);
  EXPECT_EQ(W.Opcoes.GerarTagAssinatura, TpcnTagAssinatura::taSomenteSeAssinada);
  EXPECT_EQ(W.Opcoes.PathArquivoMunicipios, "");
  EXPECT_FALSE(W.Opcoes.ValidarInscricoes());
  EXPECT_FALSE(W.Opcoes.ValidarListaServicos());
  // This default matters for GerarFat: it is what makes the four invoice fields required in a 4.00
  // note.
  EXPECT_TRUE(W.Opcoes.CamposFatObrigatorios);
  EXPECT_EQ(W.Opcoes.ForcarGerarTagRejeicao938, TForcarGeracaoTag::fgtNunca);
  EXPECT_EQ(W.Opcoes.ForcarGerarTagRejeicao906, TForcarGeracaoTag::fgtNunca);
  EXPECT_EQ(W.Gerador.Opcoes.QuebraLinha, ";");
  EXPECT_EQ(W.IdCSRT, 0);
  EXPECT_EQ(W.CSRT, "");
  // Compares addresses, not contents: the writer works on the caller's object. The other tests
  // rely on that when they change the model after the writer was built, or read the ID and cNF
  // back from it.
  EXPECT_EQ(&W.NFe, &NFe);
}

TEST_F(TNFeWTest, ResultadoDizSeHouveAlerta) {
  EXPECT_TRUE(W.GerarXml());
  // An empty required name gives false and exactly one alert, in the form path, ID, tag,
  // description and message. Filling it again shows that the verdict belongs to the latest call.
  NFe.Emit.xNome = "";
  EXPECT_FALSE(W.GerarXml());
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            std::vector<std::string>{
                "TAG:<emit> ID:C03/xNome(Razão Social ou Nome) - Nenhum valor informado."});
  NFe.Emit.xNome = "EMPRESA";
  EXPECT_TRUE(W.GerarXml());  // each call starts from an empty alert list
}

// ---------------------------------------------------------------------------------------------
// Access key and frame

const char kChaveSemDV[] = "3520011234567800019555001000000001187654321";

// The 43 digits before the check digit are state 35, year and month 2001, the CNPJ, model 55,
// series 001, number 000000001, emission type 1 and cNF 87654321. Their weighted sum is 644,
// remainder 6 by 11, so the key ends in 5. The call must come first, because it is what fills the
// ID and cDV in the model.
TEST_F(TNFeWTest, ChaveDeAcessoConfereComOModulo11) {
  Gerar();
  const std::string chave = std::string(kChaveSemDV) + std::to_string(DigitoMod11(kChaveSemDV));
  EXPECT_EQ(W.ChaveNFe(), chave);
  EXPECT_EQ(NFe.infNFe.ID, "NFe" + chave);
  EXPECT_EQ(NFe.Ide.cDV, DigitoMod11(kChaveSemDV));
  EXPECT_EQ(NFe.Ide.cNF, 87654321);
  EXPECT_EQ(W.ObterNomeArquivo(), chave + "-nfe.xml");
  EXPECT_EQ(W.Versao(), "4.00");
  EXPECT_TRUE(W.Usar_tcDe4());
}

// A cNF of 0 asks the writer to draw one. The value is not predictable, so the test reads it from
// the key, where it takes 8 digits from position 35 with the check digit at 43, and expects the
// model and the XML to agree with it.
TEST_F(TNFeWTest, CodigoNumericoSorteadoFicaNoModelo) {
  NFe.Ide.cNF = 0;
  const std::string xml = Gerar();
  const std::string chave = W.ChaveNFe();
  // An ASSERT and not an EXPECT, because the lines below cut the key by position and make no sense
  // on a shorter text.
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(chave.back() - '0', DigitoMod11(chave.substr(0, 43)));
  EXPECT_EQ(NFe.Ide.cNF, std::stoi(chave.substr(35, 8)));
  EXPECT_EQ(NFe.Ide.cDV, chave.back() - '0');
  EXPECT_EQ(Grupo(xml, "cNF"), "<cNF>" + chave.substr(35, 8) + "</cNF>");
  EXPECT_EQ(Grupo(xml, "cDV"), "<cDV>" + chave.substr(43, 1) + "</cDV>");
  // written again, the document keeps its key
  Gerar();
  EXPECT_EQ(W.ChaveNFe(), chave);
}

TEST_F(TNFeWTest, CodigoNumericoRealmenteZero) {
  // The value -2 stands for a code that really is zero: the key and the tag show 00000000. The
  // model has to keep -2, since turning it into 0 would make the next call draw a number.
  NFe.Ide.cNF = -2;
  const std::string xml = Gerar();
  const std::string semDV = "3520011234567800019555001000000001100000000";
  EXPECT_EQ(W.ChaveNFe(), semDV + std::to_string(DigitoMod11(semDV)));
  EXPECT_EQ(Grupo(xml, "cNF"), "<cNF>00000000</cNF>");
  EXPECT_EQ(NFe.Ide.cNF, -2);  // written again it stays zero, nothing is drawn
  Gerar();
  EXPECT_EQ(W.ChaveNFe(), semDV + std::to_string(DigitoMod11(semDV)));
}

TEST_F(TNFeWTest, CampoLongoDemaisParaAChaveERecusado) {
  Gerar();
  const std::string xmlAnterior = W.Gerador.ArquivoFormatoXML;
  const std::string idAnterior = NFe.infNFe.ID;
  // Ten digits where the key has room for nine. cNF is set to 0 as well, so that a number drawn
  // before the refusal would show up in the model.
  NFe.Ide.nNF = 1000000000;
  NFe.Ide.cNF = 0;
  // refused through the result and the alerts, as every other problem of the writer
  EXPECT_FALSE(W.GerarXml());
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            std::vector<std::string>{
                "Campo nNF inválido para a chave de acesso: 1000000000 (deve ter até 9 dígitos)"});
  // nothing was cut, drawn or half written, and the previous note's text is not left behind
  EXPECT_EQ(NFe.infNFe.ID, idAnterior);
  EXPECT_EQ(NFe.Ide.cNF, 0);
  EXPECT_FALSE(xmlAnterior.empty());
  // Different from the usual problems, which leave a complete text beside the alert: with no valid
  // key the text is empty, and the ID in the model is still that of the previous run.
  EXPECT_EQ(W.Gerador.ArquivoFormatoXML, "");
}

// When the tax office issues the note, the CNPJ of the avulsa group takes the issuer's place in
// the key. It fills 14 digits from position 6, after the state and the year and month.
TEST_F(TNFeWTest, AvulsaDaOCNPJDaChave) {
  NFe.Avulsa.CNPJ = "11222333000181";
  Gerar();
  EXPECT_EQ(W.ChaveNFe().substr(6, 14), "11222333000181");
}

// With no protocol data the root is NFe itself, and infNFe carries versao before Id. The beginning
// and the end are compared apart, so the test does not depend on the groups in between.
TEST_F(TNFeWTest, MolduraSemProtocolo) {
  const std::string xml = Gerar();
  const std::string inicio =
      std::string("<NFe ") + kNS + "><infNFe versao=\"4.00\" Id=\"" + NFe.infNFe.ID + "\"><ide>";
  EXPECT_EQ(xml.substr(0, inicio.size()), inicio);
  const std::string fim = "</infNFe></NFe>";
  EXPECT_EQ(xml.substr(xml.size() - fim.size()), fim);
}

TEST_F(TNFeWTest, MolduraComProtocoloEscapaOsTextos) {
  TProcNFe& p = NFe.procNFe;
  p.tpAmb = TpcnTipoAmbiente::taHomologacao;
  p.verAplic = "SP_NFE_PL<009>";
  p.chNFe = "35200112345678000195550010000000011876543210";
  // Written as given and not replaced by the key of the note: this one ends in 0, while the key
  // computed for the fixture ends in 5.
  p.dhRecbto = TDateTime::EncodeDateTime(2020, 1, 15, 10, 31, 5);
  p.nProt = "135200000000001";
  p.digVal = "abc+/=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso da NF-e & <ok>";
  const std::string xml = Gerar();
  // A filled protocol wraps the note in nfeProc. The namespace is repeated on the inner NFe, and
  // on nfeProc versao comes before it.
  const std::string inicio = std::string("<nfeProc versao=\"4.00\" ") + kNS + "><NFe " + kNS + ">";
  EXPECT_EQ(xml.substr(0, inicio.size()), inicio);
  const std::string fim =
      "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL&lt;009&gt;</verAplic>"
      "<chNFe>35200112345678000195550010000000011876543210</chNFe>"
      "<dhRecbto>2020-01-15T10:31:05-03:00</dhRecbto><nProt>135200000000001</nProt>"
      "<digVal>abc+/=</digVal><cStat>100</cStat>"
      "<xMotivo>Autorizado o uso da NF-e &amp; &lt;ok&gt;</xMotivo></infProt></protNFe>"
      "</nfeProc>";
  EXPECT_EQ(xml.substr(xml.size() - fim.size()), fim);

  // The message pair was missing from the first text and appears once filled. The code 0 is
  // written as a value and not taken for an empty field.
  p.cMsg = 0;
  p.xMsg = "Aviso & mais";
  const std::string infProt = Grupo(Gerar(), "infProt");
  EXPECT_EQ(infProt.substr(infProt.find("</xMotivo>")),
            "</xMotivo><cMsg>0</cMsg><xMsg>Aviso &amp; mais</xMsg></infProt>");
}

TEST_F(TNFeWTest, ProtocoloAbaixoDe310SemFuso) {
  // Below 3.10 the receipt time has no offset from UTC, while the newer layouts append one such as
  // -03:00. The number and the time are enough here to bring out the protocol.
  NFe.infNFe.SetVersao(3.0);
  NFe.procNFe.nProt = "1";
  NFe.procNFe.dhRecbto = TDateTime::EncodeDateTime(2012, 5, 2, 8, 0, 0);
  EXPECT_EQ(Grupo(Gerar(), "dhRecbto"), "<dhRecbto>2012-05-02T08:00:00</dhRecbto>");
}

TEST_F(TNFeWTest, QuandoEscreverAAssinatura) {
  struct Caso {
    const char* name;
    TpcnTagAssinatura opcao;
    bool assinada;
    bool escreve;
  };
  // Covers the options with the signature present or absent where that decides. The first two rows
  // go against the state of the note on purpose: "sempre" with no signature data and "nunca" with
  // all of it.
  const Caso casos[] = {
      {"sempre", TpcnTagAssinatura::taSempre, false, true},
      {"nunca", TpcnTagAssinatura::taNunca, true, false},
      {"so assinada, sem assinatura", TpcnTagAssinatura::taSomenteSeAssinada, false, false},
      {"so assinada, assinada", TpcnTagAssinatura::taSomenteSeAssinada, true, true},
      {"so nao assinada, assinada", TpcnTagAssinatura::taSomenteParaNaoAssinada, true, false},
      {"so nao assinada, sem assinatura", TpcnTagAssinatura::taSomenteParaNaoAssinada, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    W.Opcoes.GerarTagAssinatura = c.opcao;
    // The model is shared by the turns of the loop, so the three fields are set or emptied each
    // time. A signed note here means all three filled.
    NFe.signature.DigestValue = c.assinada ? "D" : "";
    NFe.signature.SignatureValue = c.assinada ? "S" : "";
    NFe.signature.X509Certificate = c.assinada ? "X" : "";
    const std::string xml = Gerar();
    // Skips the 9 characters of </infNFe> to see what follows directly. The rfind with position 0
    // asks whether the text starts with <Signature; one appearing further on would not count.
    const std::string entre = xml.substr(xml.find("</infNFe>") + 9);
    EXPECT_EQ(entre.rfind("<Signature", 0) == 0, c.escreve);
    if (c.escreve) {
      // Generating also fills the reference in the model: a # followed by the ID of infNFe, the
      // element that is signed.
      EXPECT_EQ(NFe.signature.URI, "#" + NFe.infNFe.ID);
    }
  }
}

TEST_F(TNFeWTest, QRCodeDoSuplemento) {
  NFe.Ide.modelo = 65;
  NFe.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
  // In 4.00 the QR code text is written as it is and followed by urlChave. The 3.10 address
  // further down contains an & and goes out inside CDATA, without urlChave even though the model
  // still has it.
  const std::string url =
      "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + std::string(60, '1') +
      "|2|2|1|ABCDEF";
  NFe.infNFeSupl.qrCode = url;
  EXPECT_EQ(Grupo(Gerar(), "infNFeSupl"),
            "<infNFeSupl><qrCode>" + url +
                "</qrCode><urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</urlChave>"
                "</infNFeSupl>");
  const std::string antigo =
      "https://nfce.sefaz.x/qr?chNFe=" + std::string(80, '2') + "&nVersao=100";
  NFe.infNFeSupl.qrCode = antigo;
  NFe.infNFe.SetVersao(3.1);
  EXPECT_EQ(Grupo(Gerar(), "infNFeSupl"),
            "<infNFeSupl><qrCode><![CDATA[" + antigo + "]]></qrCode></infNFeSupl>");
  // The QR code decides on the group: without it nothing is written, although urlChave is still
  // filled.
  NFe.infNFeSupl.qrCode.clear();
  EXPECT_EQ(Grupo(Gerar(), "infNFeSupl"), "");
}

// ---------------------------------------------------------------------------------------------
// Identification

TEST_F(TNFeWTest, IdentificacaoLeiaute400) {
  // In 4.00 the exit is one date-time with offset, and there is no payment indicator in this
  // group. An operation without intermediary is still written, as indIntermed 0: zero is an answer
  // here, not a blank.
  NFe.Ide.dSaiEnt = TDateTime::EncodeDateTime(2020, 1, 16, 8, 0, 0);
  NFe.Ide.indIntermed = TindIntermed::iiOperacaoSemIntermediador;
  const std::string xml = Gerar();
  EXPECT_EQ(Grupo(xml, "ide"),
            "<ide><cUF>35</cUF><cNF>87654321</cNF><natOp>VENDA DE MERCADORIA</natOp>"
            "<mod>55</mod><serie>1</serie><nNF>1</nNF>"
            "<dhEmi>2020-01-15T10:30:00-03:00</dhEmi><dhSaiEnt>2020-01-16T08:00:00-03:00</dhSaiEnt>"
            "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp>"
            "<tpEmis>1</tpEmis><cDV>" +
                std::to_string(DigitoMod11(kChaveSemDV)) +
                "</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal>"
                "<indPres>1</indPres><indIntermed>0</indIntermed><procEmi>0</procEmi>"
                "<verProc>Tessaly 1.0</verProc></ide>");
  EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
}

TEST_F(TNFeWTest, IdentificacaoLeiaute310ComContingencia) {
  NFe.infNFe.SetVersao(3.1);
  NFe.Ide.modelo = 65;
  NFe.Ide.dSaiEnt = TDateTime::EncodeDateTime(2020, 1, 16, 8, 0, 0);  // NFC-e: not written
  NFe.Ide.indIntermed = TindIntermed::iiOperacaoComIntermediador;     // not in 3.10
  NFe.Ide.indPag = TpcnIndicadorPagamento::ipPrazo;
  // Offline emission is written as tpEmis 9. That digit is part of the key, so the check digit
  // differs from the fixture's usual one.
  NFe.Ide.tpEmis = TpcnTipoEmissao::teOffLine;
  NFe.Ide.dhCont = TDateTime::EncodeDateTime(2020, 1, 15, 9, 0, 0);
  NFe.Ide.xJust = "SEM CONEXAO COM A SEFAZ";
  NFe.Ide.NFref.New().refNFe = "35200112345678000195550010000000011876543210";
  const std::string ide = Grupo(Gerar(), "ide");
  // Read after the XML was generated, since it is that call that computes the key.
  const std::string k = W.ChaveNFe();
  EXPECT_EQ(ide,
            "<ide><cUF>35</cUF><cNF>87654321</cNF><natOp>VENDA DE MERCADORIA</natOp>"
            "<indPag>1</indPag><mod>65</mod><serie>1</serie><nNF>1</nNF>"
            "<dhEmi>2020-01-15T10:30:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
            "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>9</tpEmis><cDV>" +
                k.substr(43) +
                "</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal>"
                "<indPres>1</indPres><procEmi>0</procEmi><verProc>Tessaly 1.0</verProc>"
                "<dhCont>2020-01-15T09:00:00-03:00</dhCont>"
                "<xJust>SEM CONEXAO COM A SEFAZ</xJust>"
                "<NFref><refNFe>35200112345678000195550010000000011876543210</refNFe></NFref>"
                "</ide>");
}

TEST_F(TNFeWTest, IdentificacaoLeiaute200) {
  NFe.infNFe.SetVersao(2.0);
  NFe.Ide.dSaiEnt = TDateTime::EncodeDate(2010, 3, 2);
  // 30 December 1899 is day zero of this date type, so the value is a bare time of day. The 2.00
  // layout writes date and time of exit as two elements, the second being 14:05:09.
  NFe.Ide.hSaiEnt = TDateTime::EncodeDateTime(1899, 12, 30, 14, 5, 9);
  NFe.Ide.dEmi = TDateTime::EncodeDate(2010, 3, 1);
  // Short numbers are filled with zeros to the width of their field: ECF "5" becomes 005 and COO
  // "123" becomes 000123. In this layout the references stand between cMunFG and tpImp, while from
  // 3.10 on they close the group.
  NFe.Ide.NFref.New().RefECF.nCOO = "123";
  NFe.Ide.NFref[0].RefECF.modelo = TpcnECFModRef::ECFModRef2D;
  NFe.Ide.NFref[0].RefECF.nECF = "5";
  NFe.Ide.dhCont = TDateTime::EncodeDateTime(2010, 3, 1, 9, 0, 0);
  NFe.Ide.xJust = "FALHA NA CONEXAO";
  const std::string ide = Grupo(Gerar(), "ide");
  EXPECT_EQ(ide,
            "<ide><cUF>35</cUF><cNF>87654321</cNF><natOp>VENDA DE MERCADORIA</natOp>"
            "<indPag>0</indPag><mod>55</mod><serie>1</serie><nNF>1</nNF>"
            "<dEmi>2010-03-01</dEmi><dSaiEnt>2010-03-02</dSaiEnt><hSaiEnt>14:05:09</hSaiEnt>"
            "<tpNF>1</tpNF><cMunFG>3550308</cMunFG>"
            "<NFref><refECF><mod>2D</mod><nECF>005</nECF><nCOO>000123</nCOO></refECF></NFref>"
            "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>" +
                W.ChaveNFe().substr(43) +
                "</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</procEmi>"
                "<verProc>Tessaly 1.0</verProc><dhCont>2010-03-01T09:00:00</dhCont>"
                "<xJust>FALHA NA CONEXAO</xJust></ide>");
}

TEST_F(TNFeWTest, DocumentosReferenciados) {
  TNFrefCollectionItem& a = NFe.Ide.NFref.New();
  a.RefNF.cUF = 35;
  // Year 19, month 13: the text is written unchanged and the month raises the alert about the
  // period. The 1901 of the next reference passes.
  a.RefNF.AAMM = "1913";
  a.RefNF.CNPJ = "12345678000195";
  a.RefNF.modelo = 2;
  a.RefNF.serie = 1;
  a.RefNF.nNF = 10;
  // One entry with two kinds of reference filled: both are written inside the same NFref, the
  // producer's note before the refCTe. The models 2 and "4" come out with two digits, 02 and 04.
  TNFrefCollectionItem& b = NFe.Ide.NFref.New();
  b.RefNFP.cUF = 41;
  b.RefNFP.AAMM = "1901";
  b.RefNFP.CNPJCPF = "111.444.777-35";
  b.RefNFP.IE = "ISENTO";
  b.RefNFP.modelo = "4";
  b.RefNFP.serie = 2;
  b.RefNFP.nNF = 20;
  b.refCTe = "35200112345678000195570010000000011876543211";
  // The dashes go away and 12 digits are left, fewer than the field accepts, so the value is
  // written and the alert quotes what remained.
  NFe.Ide.NFref.New().refNFeSig = "3520-0112-3456";
  NFe.Ide.NFref.New();  // nothing filled: an empty group
  const std::string ide = Grupo(Gerar(), "ide");
  EXPECT_EQ(ide.substr(ide.find("<NFref>")),
            "<NFref><refNF><cUF>35</cUF><AAMM>1913</AAMM><CNPJ>12345678000195</CNPJ>"
            "<mod>02</mod><serie>1</serie><nNF>10</nNF></refNF></NFref>"
            "<NFref><refNFP><cUF>41</cUF><AAMM>1901</AAMM><CPF>11144477735</CPF>"
            "<IE>ISENTO</IE><mod>04</mod><serie>2</serie><nNF>20</nNF></refNFP>"
            "<refCTe>35200112345678000195570010000000011876543211</refCTe></NFref>"
            "<NFref><refNFeSig>352001123456</refNFeSig></NFref>"
            "<NFref></NFref></ide>");
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            (std::vector<std::string>{
                "TAG:<ide><NFref><refNF> ID:B16/AAMM(Ano e Mês) - Periodo inválido.",
                "TAG:<ide><NFref> ID:B20i/refCTe(Chave de acesso do CT-e referenciado) - "
                "Conteúdo inválido.",
                "TAG:<ide><NFref> ID:B13/refNFeSig(Chave de acesso das NF-e referenciadas) - "
                "Tamanho menor que o mínimo permitido [352001123456]."}));
}

TEST_F(TNFeWTest, LimiteDeDocumentosReferenciados) {
  // The two sides of the limit: 999 raise nothing and 1000 raise one alert. The entries are left
  // without content, so the count is the only thing that can be reported, and the list is cleared
  // because both turns use the same model.
  for (int n : {999, 1000}) {
    SCOPED_TRACE(n);
    NFe.Ide.NFref.Clear();
    for (int i = 0; i < n; ++i) NFe.Ide.NFref.New().RefNF.nNF = 0;
    Gerar();
    const std::vector<std::string> esperado =
        n == 999 ? std::vector<std::string>{}
                 : std::vector<std::string>{
                       "TAG:<ide> ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de "
                       "ocorrências maior que o máximo permitido - Máximo 999."};
    EXPECT_EQ(W.Gerador.ListaDeAlertas, esperado);
  }
}

// ---------------------------------------------------------------------------------------------
// Parties and places

TEST_F(TNFeWTest, Emitente) {
  // The model gives no country, yet cPais 1058 and BRASIL are expected. The city loses its accent,
  // going from São Paulo to Sao Paulo.
  EXPECT_EQ(Grupo(Gerar(), "emit"),
            "<emit><CNPJ>12345678000195</CNPJ><xNome>EMPRESA TESTE LTDA</xNome>"
            "<xFant>TESTE</xFant><enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro>"
            "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF>"
            "<CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone>"
            "</enderEmit><IE>123456789110</IE><CRT>1</CRT></emit>");
}

TEST_F(TNFeWTest, InscricaoEstadualDoEmitente) {
  struct Caso {
    const char* name;
    const char* IE;
    const char* escrito;
  };
  const Caso casos[] = {
      {"isento fica como veio", "ISENTO", "<IE>ISENTO</IE>"},
      {"pontos e traco viram digitos", "123.456.789-110", "<IE>123456789110</IE>"},
      // the schema refuses it: written, with an alert
      {"vazia da elemento vazio com alerta", "", "<IE/>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    NFe.Emit.IE = c.IE;
    const std::string emit = Grupo(Gerar(), "emit");
    // Searches only after the address, where the issuer's own registration stands. The empty case
    // comes back as <IE/>, which tells a written empty element from a missing one.
    EXPECT_EQ(Grupo(emit.substr(emit.find("</enderEmit>")), "IE"), c.escrito);
    const std::vector<std::string> alertas =
        *c.IE ? std::vector<std::string>{}
              : std::vector<std::string>{
                    "TAG:<emit> ID:C17/IE(Inscrição Estadual) - Nenhum valor informado."};
    EXPECT_EQ(W.Gerador.ListaDeAlertas, alertas);
  }
}

// What the official schema refuses is written all the same, as the writer's contract says, but
// never reported as success.
TEST_F(TNFeWTest, OQueOSchemaRecusaDaAlerta) {
  // Each row breaks a complete sample note in one way and names the single alert that must follow.
  // The small values, such as a change of -0.01, show that the limit is the sign and not an
  // amount.
  const struct {
    const char* name;
    std::function<void(TNFe&)> preparar;
    std::string alerta;
  } casos[] = {
      {"pagamento sem detPag", [](TNFe& n) { n.pag.Clear(); },
       "TAG:<pag> ID:YA01a/detPag(Grupo Detalhamento do Pagamento) - Nenhum valor informado."},
      {"vProd negativo no item", [](TNFe& n) { n.Det[0].Prod.vProd = *TDecimal::Parse("-1"); },
       "TAG:<det nItem=\"1\"><prod> ID:I11/vProd(Valor Total Bruto dos Produtos ou Serviços) - "
       "Valor "
       "negativo."},
      {"vProd negativo no total", [](TNFe& n) { n.Total.ICMSTot.vProd = *TDecimal::Parse("-1"); },
       "TAG:<total><ICMSTot> ID:W07/vProd(Valor Total Bruto dos Produtos ou Serviços) - Valor "
       "negativo."},
      {"troco negativo", [](TNFe& n) { n.pag.vTroco = *TDecimal::Parse("-0.01"); },
       "TAG:<pag> ID:YA09/vTroco(Valor do troco) - Valor negativo."},
      {"quantidade negativa", [](TNFe& n) { n.Det[0].Prod.qCom = *TDecimal::Parse("-1"); },
       "TAG:<det nItem=\"1\"><prod> ID:I10/qCom(Quantidade Comercial) - Valor negativo."},
      {"vNF negativo", [](TNFe& n) { n.Total.ICMSTot.vNF = *TDecimal::Parse("-0.01"); },
       "TAG:<total><ICMSTot> ID:W16/vNF(Valor Total do DF-e) - Valor negativo."},
      {"pagamento negativo", [](TNFe& n) { n.pag[0].vPag = *TDecimal::Parse("-10"); },
       "TAG:<pag><detPag> ID:YA03/vPag(Valor do Pagamento) - Valor negativo."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // A new note and writer per row, so the damage of one row cannot add an alert to the next. The
    // fixture's own note is not used here.
    TNFe n;
    PreencherNFeExemplo(n);
    c.preparar(n);
    TNFeW w(n);
    EXPECT_FALSE(w.GerarXml());
    // The other half of the contract: the result is false, but the text is there for the caller to
    // look at.
    EXPECT_FALSE(w.Gerador.ArquivoFormatoXML.empty());
    EXPECT_EQ(w.Gerador.ListaDeAlertas, std::vector<std::string>{c.alerta});
  }
}

TEST_F(TNFeWTest, EmitenteComPaisEstrangeiroFicaNoBrasil) {
  // The issuer's country code is written as 1058 whatever the model says, and the municipality
  // stays as given. The country name is not tied to that code and goes out as filled.
  NFe.Emit.EnderEmit.cPais = 1063;
  NFe.Emit.EnderEmit.xPais = "ARGENTINA";
  NFe.Emit.IM = "12345";
  NFe.Emit.CNAE = "4751201";
  const std::string emit = Grupo(Gerar(), "emit");
  EXPECT_EQ(Grupo(emit, "cMun"), "<cMun>3550308</cMun>");
  EXPECT_EQ(Grupo(emit, "cPais"), "<cPais>1058</cPais>");
  EXPECT_EQ(Grupo(emit, "xPais"), "<xPais>ARGENTINA</xPais>");
  EXPECT_EQ(emit.substr(emit.find("<IE>")),
            "<IE>123456789110</IE><IM>12345</IM><CNAE>4751201</CNAE><CRT>1</CRT></emit>");
}

TEST_F(TNFeWTest, Avulsa) {
  TAvulsa& a = NFe.Avulsa;
  a.CNPJ = "11222333000181";
  a.xOrgao = "SEFAZ";
  a.matr = "123";
  a.xAgente = "AGENTE";
  a.fone = "11-2222-3333";
  a.UF = "SP";
  a.nDAR = "9";
  a.dEmi = TDateTime::EncodeDate(2020, 1, 10);
  a.vDAR = TDecimal::FromString("10.5");
  a.repEmi = "REP";
  EXPECT_EQ(Grupo(Gerar(), "avulsa"),
            "<avulsa><CNPJ>11222333000181</CNPJ><xOrgao>SEFAZ</xOrgao><matr>123</matr>"
            "<xAgente>AGENTE</xAgente><fone>1122223333</fone><UF>SP</UF><nDAR>9</nDAR>"
            "<dEmi>2020-01-10</dEmi><vDAR>10.50</vDAR><repEmi>REP</repEmi></avulsa>");
  // The CNPJ alone decides on the group: when it is blank nothing is written, even with the other
  // fields still filled.
  a.CNPJ = "  ";
  EXPECT_EQ(Grupo(Gerar(), "avulsa"), "");
}

// Left open after the CEP, because what follows depends on the country of each case.
const char kEnderDestRJ[] =
    "<enderDest><xLgr>AV BRASIL</xLgr><nro>1</nro><xBairro>JARDIM</xBairro><cMun>3304557</cMun>"
    "<xMun>Rio de Janeiro</xMun><UF>RJ</UF><CEP>20000000</CEP>";

TEST_F(TNFeWTest, DestinatarioPorDocumentoEPais) {
  struct Caso {
    const char* name;
    const char* CNPJCPF;
    const char* idEstrangeiro;
    int cPais;
    const char* esperado;
  };
  const std::string ender = kEnderDestRJ;
  const std::string fim = "</enderDest><indIEDest>9</indIEDest></dest>";
  // Country 0 is treated as Brazil, but then cPais is left out; 1058 is written. A foreign
  // recipient gets idEstrangeiro even when it is empty.
  const Caso casos[] = {
      {"CPF no Brasil", "111.444.777-35", "", 1058, "<CPF>11144477735</CPF>"},
      {"CNPJ no Brasil", "11222333000181", "", 1058, "<CNPJ>11222333000181</CNPJ>"},
      {"pais nao informado e Brasil", "11144477735", "", 0, "<CPF>11144477735</CPF>"},
      {"estrangeiro sem identificacao da elemento vazio", "", "", 1063, "<idEstrangeiro/>"},
      {"estrangeiro identificado", "", "AR123456", 1063, "<idEstrangeiro>AR123456</idEstrangeiro>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    NFe.Dest.CNPJCPF = c.CNPJCPF;
    NFe.Dest.idEstrangeiro = c.idEstrangeiro;
    NFe.Dest.EnderDest.cPais = c.cPais;
    NFe.Dest.EnderDest.xPais = "";
    const std::string dest = Grupo(Gerar(), "dest");
    std::string enderEsperado;
    if (c.cPais == 1063)
      enderEsperado =
          "<enderDest><xLgr>AV BRASIL</xLgr><nro>1</nro><xBairro>JARDIM</xBairro>"
          "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><CEP>20000000</CEP>"
          "<cPais>1063</cPais>";
    else
      enderEsperado = ender + (c.cPais ? "<cPais>1058</cPais>" : "");
    EXPECT_EQ(dest, std::string("<dest>") + c.esperado + "<xNome>FULANO DE TAL</xNome>" +
                        enderEsperado + fim);
  }
}

TEST_F(TNFeWTest, DestinatarioEmHomologacaoTemONomeFixo) {
  NFe.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  // In the test environment a fixed sentence replaces the recipient's name. The search goes
  // through dest first, because the issuer's xNome comes earlier in the document.
  EXPECT_EQ(Grupo(Grupo(Gerar(), "dest"), "xNome"),
            "<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>");
}

TEST_F(TNFeWTest, DestinatarioDaNFCe) {
  NFe.Ide.modelo = 65;
  // A consumer note may have no recipient at all. A document, a foreign identification or the
  // state EX is what brings the group out, and the name and address alone do not.
  NFe.Dest.CNPJCPF = "";
  EXPECT_EQ(Grupo(Gerar(), "dest"), "");  // no document, no foreign id, not "EX"

  NFe.Dest.EnderDest.UF = "EX";
  EXPECT_NE(Grupo(Gerar(), "dest"), "");

  NFe.Dest.EnderDest.UF = "RJ";
  NFe.Dest.CNPJCPF = "11144477735";
  // Without a street the whole address is dropped, and the empty name and the blank IE are left
  // out with no alert. An NF-e of model 55 is stricter, as the next test shows.
  NFe.Dest.EnderDest.xLgr = "";
  NFe.Dest.xNome = "";
  NFe.Dest.IE = "   ";
  EXPECT_EQ(Grupo(Gerar(), "dest"), "<dest><CPF>11144477735</CPF><indIEDest>9</indIEDest></dest>");
  EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
}

TEST_F(TNFeWTest, DestinatarioNFeSemDocumentoTemCNPJZerado) {
  // For model 55 a missing document becomes a CNPJ of zeros, and an empty street gives an empty
  // element inside an address that is still written.
  NFe.Dest.CNPJCPF = "";
  NFe.Dest.EnderDest.xLgr = "";
  const std::string dest = Grupo(Gerar(), "dest");
  EXPECT_EQ(dest.substr(0, 36), "<dest><CNPJ>00000000000000</CNPJ><xN");
  EXPECT_EQ(Grupo(dest, "xLgr"), "<xLgr/>");
}

TEST_F(TNFeWTest, IndicadorEInscricaoDoDestinatario) {
  struct Caso {
    const char* name;
    double versao;
    TpcnindIEDest ind;
    const char* IE;
    const char* esperado;  // what follows </enderDest>
  };
  // The indicator exists from 3.10 on. Below that, an empty IE is an empty element in 2.00 and
  // nothing in 3.00. An exempt recipient has no IE written even if the model holds one, and a
  // non-contributor keeps it, reduced to digits.
  const Caso casos[] = {
      {"3.00 sem indicador com IE vazia", 3.0, TpcnindIEDest::inNaoContribuinte, "",
       "</enderDest></dest>"},
      {"2.00 com IE vazia da elemento vazio", 2.0, TpcnindIEDest::inContribuinte, "",
       "</enderDest><IE/></dest>"},
      {"4.00 isento nao escreve IE", 4.0, TpcnindIEDest::inIsento, "123",
       "</enderDest><indIEDest>2</indIEDest></dest>"},
      {"4.00 nao contribuinte com IE", 4.0, TpcnindIEDest::inNaoContribuinte, "12.345-6",
       "</enderDest><indIEDest>9</indIEDest><IE>123456</IE></dest>"},
      {"4.00 contribuinte ISENTO", 4.0, TpcnindIEDest::inContribuinte, "ISENTO",
       "</enderDest><indIEDest>1</indIEDest><IE>ISENTO</IE></dest>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    NFe.infNFe.SetVersao(c.versao);
    NFe.Dest.indIEDest = c.ind;
    NFe.Dest.IE = c.IE;
    NFe.Dest.EnderDest.cPais = 0;
    const std::string dest = Grupo(Gerar(), "dest");
    EXPECT_EQ(dest.substr(dest.find("</enderDest>")), c.esperado);
    // In the older layouts generating also changes the model: the indicator ends as contributor.
    // The 3.00 row starts from another value, so it would catch a writer that left it alone.
    if (c.versao < 3.1) {
      EXPECT_EQ(NFe.Dest.indIEDest, TpcnindIEDest::inContribuinte);
    }
  }
}

TEST_F(TNFeWTest, DestinatarioComplementos) {
  NFe.Dest.ISUF = "123456789";
  NFe.Dest.IM = "987";
  NFe.Dest.Email = "fulano@example.com";
  NFe.Dest.EnderDest.fone = "(21) 99999-0000";
  NFe.Dest.EnderDest.xPais = "BRASIL";
  const std::string dest = Grupo(Gerar(), "dest");
  EXPECT_EQ(dest.substr(dest.find("<CEP>")),
            "<CEP>20000000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
            "<fone>21999990000</fone></enderDest><indIEDest>9</indIEDest>"
            "<ISUF>123456789</ISUF><IM>987</IM><email>fulano@example.com</email></dest>");
}

TEST_F(TNFeWTest, RetiradaSegueOPaisDoEmitente) {
  TRetirada& r = NFe.Retirada;
  r.CNPJCPF = "11222333000181";
  r.xNome = "DEPOSITO";
  r.xLgr = "RUA B";
  r.nro = "2";
  r.xBairro = "INDUSTRIAL";
  r.cMun = 3509502;
  r.xMun = "Campinas";
  r.UF = "SP";
  // The pick-up place's own country is written but does not make it foreign: city and state stay
  // Brazilian while the issuer is in Brazil.
  r.cPais = 1063;
  r.IE = "ISENTO";
  EXPECT_EQ(Grupo(Gerar(), "retirada"),
            "<retirada><CNPJ>11222333000181</CNPJ><xNome>DEPOSITO</xNome><xLgr>RUA B</xLgr>"
            "<nro>2</nro><xBairro>INDUSTRIAL</xBairro><cMun>3509502</cMun>"
            "<xMun>Campinas</xMun><UF>SP</UF><cPais>1063</cPais><IE>ISENTO</IE></retirada>");

  NFe.Emit.EnderEmit.cPais = 1063;  // an issuer abroad takes the pick-up place with it
  const std::string ret = Grupo(Gerar(), "retirada");
  // The 52 characters are the three elements of a foreign place: 20 for cMun, 21 for xMun and 11
  // for UF.
  EXPECT_EQ(ret.substr(ret.find("<cMun>"), 52),
            "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>");
}

TEST_F(TNFeWTest, EntregaComMunicipioInvalido) {
  TEntrega& e = NFe.Entrega;
  e.CNPJCPF = "11144477735";
  e.xLgr = "RUA C";
  e.nro = "3";
  e.xBairro = "B";
  // Three bad values in a row: an unknown code, a one-letter city and a state that does not exist.
  // They are written as they are, and the alerts come in the order of the fields.
  e.cMun = 123;
  e.xMun = "X";
  e.UF = "ZZ";
  e.Email = "a@b.c";
  e.IE = "1.2";
  EXPECT_EQ(Grupo(Gerar(), "entrega"),
            "<entrega><CPF>11144477735</CPF><xLgr>RUA C</xLgr><nro>3</nro><xBairro>B</xBairro>"
            "<cMun>123</cMun><xMun>X</xMun><UF>ZZ</UF><email>a@b.c</email><IE>12</IE>"
            "</entrega>");
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            (std::vector<std::string>{
                "TAG:<entrega> ID:G07/cMun(Código do Município) - Conteúdo inválido.",
                "TAG:<entrega> ID:G08/xMun(Nome do Município) - Tamanho menor que o mínimo "
                "permitido [X].",
                "TAG:<entrega> ID:G09/UF(Sigla da UF) - Conteúdo inválido."}));
  // A blank street is enough to drop the delivery place, even with its document and city filled.
  e.xLgr = " ";
  EXPECT_EQ(Grupo(Gerar(), "entrega"), "");
}

TEST_F(TNFeWTest, AutorizadosAObterOXML) {
  for (int n : {10, 11}) {
    SCOPED_TRACE(n);
    NFe.autXML.Clear();
    for (int i = 0; i < n; ++i) NFe.autXML.New().CNPJCPF = "11222333000181";
    const std::string xml = Gerar();
    std::string esperado;
    for (int i = 0; i < n; ++i) esperado += "<autXML><CNPJ>11222333000181</CNPJ></autXML>";
    // Compares the whole run of groups at once, then makes sure no further one follows. With 11
    // entries all 11 are expected, plus the alert; its path is empty because these groups stand
    // outside the others.
    const std::size_t ini = xml.find("<autXML>");
    EXPECT_EQ(xml.substr(ini, esperado.size()), esperado);
    EXPECT_EQ(xml.find("<autXML>", ini + esperado.size()), std::string::npos);
    EXPECT_EQ(W.Gerador.ListaDeAlertas,
              n == 10 ? std::vector<std::string>{}
                      : std::vector<std::string>{
                            "TAG: ID:G50/autXML() - Número de ocorrências maior que o máximo "
                            "permitido - Máximo 10."});
  }
}

TEST_F(TNFeWTest, MunicipiosNormatizados) {
  // With the option off, a code of 0 is written as it is. With it on, city and state are used to
  // find the code, and further down the lookup works the other way, from 3509502 to Campinas and
  // SP.
  NFe.Dest.EnderDest.cMun = 0;
  NFe.Dest.EnderDest.xMun = "Campinas";
  NFe.Dest.EnderDest.UF = "SP";
  EXPECT_EQ(Grupo(Grupo(Gerar(), "enderDest"), "cMun"), "<cMun>0</cMun>");
  W.Opcoes.NormatizarMunicipios = true;
  EXPECT_EQ(Grupo(Grupo(Gerar(), "enderDest"), "cMun"), "<cMun>3509502</cMun>");

  NFe.Dest.EnderDest.cMun = 3509502;
  NFe.Dest.EnderDest.xMun = "";
  NFe.Dest.EnderDest.UF = "";
  const std::string ender = Grupo(Gerar(), "enderDest");
  // 57 characters: 20 for cMun, 21 for xMun, 11 for UF and the 5 of <CEP>, which proves that the
  // next element follows directly.
  EXPECT_EQ(ender.substr(ender.find("<cMun>"), 57),
            "<cMun>3509502</cMun><xMun>Campinas</xMun><UF>SP</UF><CEP>");

  NFe.Dest.EnderDest.cPais = 1063;  // abroad: no lookup at all
  const std::string fora = Grupo(Gerar(), "enderDest");
  EXPECT_EQ(fora.substr(fora.find("<cMun>"), 57),
            "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><CEP>");
}

// ---------------------------------------------------------------------------------------------
// Closing groups

TEST_F(TNFeWTest, InformacoesAdicionaisSoComUmaObservacao) {
  // One note by itself is enough to open infAdic, without the free texts that normally lead it.
  TobsContCollectionItem& o = NFe.InfAdic.obsCont.New();
  o.xCampo = "Pedido";
  o.xTexto = "123";
  EXPECT_EQ(Grupo(Gerar(), "infAdic"),
            "<infAdic><obsCont xCampo=\"Pedido\"><xTexto>123</xTexto></obsCont></infAdic>");
}

TEST_F(TNFeWTest, ObservacoesComCampoComBrancosEEspeciais) {
  NFe.InfAdic.infCpl = "Obrigado";
  // The two kinds of note treat the name differently: obsCont keeps the blanks around it, obsFisco
  // trims them. Both escape &, < and the quotes, which would otherwise end the attribute.
  NFe.InfAdic.obsCont.New().xCampo = " A&B ";
  NFe.InfAdic.obsCont[0].xTexto = "1";
  NFe.InfAdic.obsFisco.New().xCampo = " \"C<D\" ";
  NFe.InfAdic.obsFisco[0].xTexto = "2";
  EXPECT_EQ(Grupo(Gerar(), "infAdic"),
            "<infAdic><infCpl>Obrigado</infCpl>"
            "<obsCont xCampo=\" A&amp;B \"><xTexto>1</xTexto></obsCont>"
            "<obsFisco xCampo=\"&quot;C&lt;D&quot;\"><xTexto>2</xTexto></obsFisco></infAdic>");
  EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
}

TEST_F(TNFeWTest, ObservacoesAcimaDoLimite) {
  for (int i = 0; i < 11; ++i) {
    TobsContCollectionItem& o = NFe.InfAdic.obsCont.New();
    // The first name is too long with 21 characters and the second is empty; both are still
    // written. The alert for 11 entries is expected ahead of those two, so the count is checked
    // before the entries are written.
    o.xCampo = i == 0 ? std::string(21, 'X') : (i == 1 ? "" : "C");
    o.xTexto = "T";
  }
  const std::string infAdic = Grupo(Gerar(), "infAdic");
  std::string esperado = "<infAdic><obsCont xCampo=\"" + std::string(21, 'X') +
                         "\"><xTexto>T</xTexto></obsCont>"
                         "<obsCont xCampo=\"\"><xTexto>T</xTexto></obsCont>";
  for (int i = 2; i < 11; ++i) esperado += "<obsCont xCampo=\"C\"><xTexto>T</xTexto></obsCont>";
  EXPECT_EQ(infAdic, esperado + "</infAdic>");
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            (std::vector<std::string>{
                "TAG:<infAdic> ID:Z04/obsCont(Observações de interesse do contribuite) - "
                "Número de ocorrências maior que o máximo permitido - Máximo 10.",
                "TAG:<infAdic> ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o "
                "máximo permitido.",
                "TAG:<infAdic> ID:ZO5/xCampo(Identificação do Campo) - Nenhum valor informado."}));
}

TEST_F(TNFeWTest, ProcessosReferenciados) {
  TprocRefCollectionItem& a = NFe.InfAdic.procRef.New();
  a.nProc = "P1";
  a.indProc = TpcnIndicadorProcesso::ipSEFAZ;
  a.tpAto = TtpAto::taTermoAcordo;
  TprocRefCollectionItem& b = NFe.InfAdic.procRef.New();
  b.nProc = "P2";
  b.indProc = TpcnIndicadorProcesso::ipJusticaFederal;
  // Filled on purpose: tpAto is written for the process at SEFAZ but left out for the one in
  // federal court.
  b.tpAto = TtpAto::taRegimeEspecial;
  EXPECT_EQ(Grupo(Gerar(), "infAdic"),
            "<infAdic><procRef><nProc>P1</nProc><indProc>0</indProc><tpAto>08</tpAto></procRef>"
            "<procRef><nProc>P2</nProc><indProc>1</indProc></procRef></infAdic>");

  NFe.InfAdic.procRef.Clear();
  for (int i = 0; i < 101; ++i) NFe.InfAdic.procRef.New().nProc = "P";
  const std::string infAdic = Grupo(Gerar(), "infAdic");
  std::string esperado = "<infAdic>";
  for (int i = 0; i < 101; ++i)
    esperado += "<procRef><nProc>P</nProc><indProc>0</indProc></procRef>";
  EXPECT_EQ(infAdic, esperado + "</infAdic>");
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            std::vector<std::string>{
                "TAG:<infAdic> ID:Z10/procRef() - Número de ocorrências maior que o máximo "
                "permitido - Máximo 100."});
}

TEST_F(TNFeWTest, IntermediadorExportacaoECompra) {
  NFe.infIntermed.CNPJ = "11222333000181";
  NFe.infIntermed.idCadIntTran = "LOJA";
  NFe.exporta.UFSaidaPais = "SP";
  NFe.exporta.xLocExporta = "PORTO DE SANTOS";
  NFe.compra.xPed = "PED1";
  const std::string xml = Gerar();
  EXPECT_EQ(Grupo(xml, "infIntermed"),
            "<infIntermed><CNPJ>11222333000181</CNPJ><idCadIntTran>LOJA</idCadIntTran>"
            "</infIntermed>");
  EXPECT_EQ(Grupo(xml, "exporta"),
            "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>PORTO DE SANTOS</xLocExporta>"
            "</exporta>");
  EXPECT_EQ(Grupo(xml, "compra"), "<compra><xPed>PED1</xPed></compra>");
  // the closing groups follow the layout order
  EXPECT_LT(xml.find("<infIntermed>"), xml.find("<exporta>"));
  EXPECT_LT(xml.find("<exporta>"), xml.find("<compra>"));

  NFe.infNFe.SetVersao(3.1);
  // Starts from an empty group, so that only the old field is filled. In 3.10 that field alone
  // writes nothing, and in 3.00 it comes out under the tag UFEmbarq.
  NFe.exporta = TExporta();
  NFe.exporta.UFembarq = "SP";  // the field of the older layouts only
  const std::string v310 = Gerar();
  EXPECT_EQ(Grupo(v310, "exporta"), "");
  EXPECT_EQ(Grupo(v310, "infIntermed"), "");

  NFe.infNFe.SetVersao(3.0);
  NFe.exporta.xLocEmbarq = "SANTOS";
  EXPECT_EQ(Grupo(Gerar(), "exporta"),
            "<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>SANTOS</xLocEmbarq></exporta>");
}

TEST_F(TNFeWTest, CanaDeAcucar) {
  NFe.cana.safra = "2019/2020";
  NFe.cana.ref = "01/2020";
  for (int d = 1; d <= 2; ++d) {
    TForDiaCollectionItem& f = NFe.cana.fordia.New();
    f.dia = d;
    // Quantities of cane have ten decimals, so 1.5 becomes 1.5000000000, and amounts of money have
    // two. The totals left at zero are written too.
    f.qtde = TDecimal::FromString("1.5");
  }
  NFe.cana.qTotMes = TDecimal::FromString("3");
  NFe.cana.deduc.New().xDed = "TAXA";
  NFe.cana.deduc[0].vDed = TDecimal::FromString("2");
  NFe.cana.vFor = TDecimal::FromString("100");
  EXPECT_EQ(Grupo(Gerar(), "cana"),
            "<cana><safra>2019/2020</safra><ref>01/2020</ref>"
            "<forDia dia=\"1\"><qtde>1.5000000000</qtde></forDia>"
            "<forDia dia=\"2\"><qtde>1.5000000000</qtde></forDia>"
            "<qTotMes>3.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt>"
            "<qTotGer>0.0000000000</qTotGer><deduc><xDed>TAXA</xDed><vDed>2.00</vDed></deduc>"
            "<vFor>100.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>");

  // One entry per day of the month: 31 pass and 32 raise the alert. The quantity is filled so that
  // the count is the only possible complaint.
  for (int n : {31, 32}) {
    SCOPED_TRACE(n);
    NFe.cana.fordia.Clear();
    for (int d = 1; d <= n; ++d) NFe.cana.fordia.New().qtde = TDecimal::FromString("10");
    Gerar();
    EXPECT_EQ(W.Gerador.ListaDeAlertas,
              n == 31 ? std::vector<std::string>{}
                      : std::vector<std::string>{
                            "TAG:<cana> ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - "
                            "Número de ocorrências maior que o máximo permitido - Máximo 31."});
  }
}

TEST_F(TNFeWTest, ResponsavelTecnicoComHashDoCSRT) {
  NFe.infRespTec.CNPJ = "11.222.333/0001-81";
  NFe.infRespTec.xContato = "SUPORTE";
  NFe.infRespTec.email = "suporte@example.com";
  NFe.infRespTec.fone = "1140041234";
  // Number and hash come from the writer's IdCSRT and CSRT, not from these fields: 01 is expected
  // and not 07.
  NFe.infRespTec.idCSRT = 7;  // the model's values are not written
  NFe.infRespTec.hashCSRT = "XXXX";
  const std::string CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  W.IdCSRT = 1;
  W.CSRT = CSRT;
  const std::string xml = Gerar();
  // The hash is the Base64 of the SHA-1 of the code followed by the access key, so the key must
  // already exist. printf is used because it adds no line break, which would change the hash.
  const std::string hash = Executar("printf '%s' '" + CSRT + W.ChaveNFe() +
                                    "' | openssl dgst -sha1 -binary | openssl base64");
  // 20 bytes of SHA-1 give 28 characters in Base64. It stops the test here if openssl did not run,
  // instead of blaming the writer.
  ASSERT_EQ(hash.size(), 28u);
  EXPECT_EQ(Grupo(xml, "infRespTec"),
            "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE</xContato>"
            "<email>suporte@example.com</email><fone>1140041234</fone><idCSRT>01</idCSRT>"
            "<hashCSRT>" +
                hash + "</hashCSRT></infRespTec>");
  // The code itself must not reach the document; only its hash does.
  EXPECT_EQ(xml.find(CSRT), std::string::npos);

  // An IdCSRT of 0 drops the number and the hash together, and the contact data stay. In 3.10 the
  // group disappears altogether.
  W.IdCSRT = 0;
  EXPECT_EQ(Grupo(Gerar(), "infRespTec"),
            "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE</xContato>"
            "<email>suporte@example.com</email><fone>1140041234</fone></infRespTec>");

  NFe.infNFe.SetVersao(3.1);
  W.IdCSRT = 1;
  EXPECT_EQ(Grupo(Gerar(), "infRespTec"), "");
}

TEST_F(TNFeWTest, CSRTNuncaApareceNosAlertas) {
  NFe.infRespTec.CNPJ = "11222333000181";
  // Raises an alert near the code on purpose, as alerts quote the value they refuse. The text of
  // CSRT must not turn up in any of them.
  W.IdCSRT = 123;  // too long for its field: the alert quotes the identifier, never the code
  W.CSRT = "SEGREDO-DO-RESPONSAVEL";
  Gerar();
  for (const std::string& alerta : W.Gerador.ListaDeAlertas)
    EXPECT_EQ(alerta.find("SEGREDO-DO-RESPONSAVEL"), std::string::npos) << alerta;
}

// ---------------------------------------------------------------------------------------------
// The official schema

// One simple item with its totals, no freight and one cash payment: the least a document needs
// for the schema.
void PreencherItemSimples(TNFe& n) {
  // Adds to the lists and does not replace them, so on the fixture's note the new payment becomes
  // the second one. Quantity 1 at 10 gives vProd 10, repeated in the totals so that item and note
  // agree.
  TDetCollectionItem& d = n.Det.New();
  d.Prod.nItem = 1;
  d.Prod.cProd = "001";
  d.Prod.xProd = "PRODUTO";
  d.Prod.NCM = "61091000";
  d.Prod.CFOP = "5102";
  d.Prod.uCom = "UN";
  d.Prod.qCom = 1;
  d.Prod.vUnCom = 10;
  d.Prod.vProd = 10;
  d.Prod.uTrib = "UN";
  d.Prod.qTrib = 1;
  d.Prod.vUnTrib = 10;
  // A CSOSN goes with an issuer in the Simples Nacional, which is the CRT set by the fixture. With
  // another CRT the tax group would have to use a CST.
  d.Imposto.ICMS.CSOSN = TpcnCSOSNIcms::csosn102;
  d.Imposto.PIS.CST = TpcnCstPis::pis07;
  d.Imposto.COFINS.CST = TpcnCstCofins::cof07;
  n.Total.ICMSTot.vProd = 10;
  n.Total.ICMSTot.vNF = 10;
  n.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
  TpagCollectionItem& p = n.pag.New();
  p.tPag = TpcnFormaPagamento::fpDinheiro;
  p.vPag = 10;
}

TEST_F(TNFeWTest, DocumentoCompletoValidaNoEsquemaOficial) {
  NFe.Ide.NFref.New().refNFe = "35200112345678000195550010000000011876543210";
  NFe.Dest.Email = "fulano@example.com";
  NFe.Dest.EnderDest.fone = "21999990000";
  NFe.Retirada.CNPJCPF = "11222333000181";
  NFe.Retirada.xLgr = "RUA B";
  NFe.Retirada.nro = "2";
  NFe.Retirada.xBairro = "INDUSTRIAL";
  NFe.Retirada.cMun = 3509502;
  NFe.Retirada.xMun = "Campinas";
  NFe.Retirada.UF = "SP";
  NFe.Entrega.CNPJCPF = "11144477735";
  NFe.Entrega.xNome = "FULANO";
  NFe.Entrega.xLgr = "RUA C";
  NFe.Entrega.nro = "3";
  NFe.Entrega.xBairro = "BAIRRO";
  NFe.Entrega.cMun = 3304557;
  NFe.Entrega.xMun = "Rio de Janeiro";
  NFe.Entrega.UF = "RJ";
  NFe.autXML.New().CNPJCPF = "11222333000181";
  NFe.Ide.indIntermed = TindIntermed::iiOperacaoComIntermediador;
  NFe.infIntermed.CNPJ = "11222333000181";
  NFe.infIntermed.idCadIntTran = "LOJA";
  // Characters that XML reserves are put in texts and in attribute names, so a missing escape
  // would already fail when the document is parsed.
  NFe.InfAdic.infCpl = "Pedido 12 & entrega <rapida>";
  NFe.InfAdic.obsCont.New().xCampo = "Campo & \"aspas\"";
  NFe.InfAdic.obsCont[0].xTexto = "texto";
  NFe.InfAdic.obsFisco.New().xCampo = " Fisco ";
  NFe.InfAdic.obsFisco[0].xTexto = "texto";
  NFe.InfAdic.procRef.New().nProc = "123";
  NFe.InfAdic.procRef[0].tpAto = TtpAto::taTermoAcordo;
  NFe.exporta.UFSaidaPais = "SP";
  NFe.exporta.xLocExporta = "PORTO DE SANTOS";
  NFe.compra.xPed = "PED1";
  NFe.cana.safra = "2019/2020";
  NFe.cana.ref = "01/2020";
  NFe.cana.fordia.New().dia = 1;
  NFe.cana.fordia[0].qtde = TDecimal::FromString("1.5");
  NFe.cana.deduc.New().xDed = "TAXA";
  NFe.infRespTec.CNPJ = "11222333000181";
  NFe.infRespTec.xContato = "SUPORTE";
  NFe.infRespTec.email = "suporte@example.com";
  NFe.infRespTec.fone = "1140041234";
  W.IdCSRT = 1;
  W.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  // The schema looks at the form of the signature fields, not at whether the signature matches the
  // document. The three are filled so that the default option writes the Signature element.
  NFe.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  NFe.signature.SignatureValue = "AAAA";
  NFe.signature.X509Certificate = "AAAA";

  PreencherItemSimples(NFe);
  // An empty text means the validation had nothing to report; otherwise the comparison prints the
  // message.
  EXPECT_EQ(ValidarNoEsquemaNFe(Gerar(), "nfe_v4.00.xsd"), "");

  // Can only be filled after the first run, which computed the key. With a protocol the root
  // becomes nfeProc, hence the other schema file.
  NFe.procNFe.chNFe = W.ChaveNFe();
  NFe.procNFe.verAplic = "SP_NFE_PL_009_V4";
  NFe.procNFe.dhRecbto = TDateTime::EncodeDateTime(2020, 1, 15, 10, 31, 5);
  NFe.procNFe.nProt = "135200000000001";
  NFe.procNFe.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  NFe.procNFe.cStat = 100;
  NFe.procNFe.xMotivo = "Autorizado o uso da NF-e & <ok>";
  EXPECT_EQ(ValidarNoEsquemaNFe(Gerar(), "procNFe_v4.00.xsd"), "");
}

TEST_F(TNFeWTest, VariantesValidamNoEsquemaOficial) {
  struct Caso {
    const char* name;
    void (*preparar)(TNFe&);
  };
  const Caso casos[] = {
      {"NFC-e em homologacao com QR-Code e consumidor sem endereco",
       [](TNFe& n) {
         n.Ide.modelo = 65;
         n.Ide.tpImp = TpcnTipoImpressao::tiNFCe;
         n.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
         n.Dest.EnderDest.xLgr = "";
         n.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
         n.infNFeSupl.qrCode = "?";  // filled below, once the key is known
       }},
      {"destinatario estrangeiro",
       [](TNFe& n) {
         n.Ide.idDest = TpcnDestinoOperacao::doExterior;
         n.Dest.CNPJCPF = "";
         n.Dest.idEstrangeiro = "AR123456";
         n.Dest.EnderDest.cPais = 1063;
         n.Dest.EnderDest.xPais = "ARGENTINA";
       }},
      {"emissao avulsa pelo fisco",
       [](TNFe& n) {
         // Here the CNPJ of the avulsa group also goes into the access key, so the ID that the
         // schema checks is built from it.
         n.Ide.procEmi = TpcnProcessoEmissao::peAvulsaFisco;
         n.Avulsa.CNPJ = "11222333000181";
         n.Avulsa.xOrgao = "SEFAZ";
         n.Avulsa.matr = "123";
         n.Avulsa.xAgente = "AGENTE";
         n.Avulsa.UF = "SP";
         n.Avulsa.repEmi = "REPARTICAO";
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    // Each case works on its own copy of the fixture's note, so model 65 or the foreign recipient
    // does not carry over to the next.
    Documento.Assign(NFe);
    PreencherItemSimples(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    // Writes the Signature element whether or not the data are filled, as the signature test shows
    // for this option.
    Escritor.Opcoes.GerarTagAssinatura = TpcnTagAssinatura::taSempre;
    Documento.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    Escritor.GerarXml();
    // Two runs are needed because the address contains the access key: the first computes it, the
    // second writes the document that is validated. Cases without a QR code simply run twice, and
    // the key stays the same because cNF is already fixed.
    if (!Documento.infNFeSupl.qrCode.empty())
      Documento.infNFeSupl.qrCode =
          "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + Escritor.ChaveNFe() +
          "|2|2|1|" + std::string(40, 'A');
    Escritor.GerarXml();
    EXPECT_EQ(ValidarNoEsquemaNFe(Escritor.Gerador.ArquivoFormatoXML, "nfe_v4.00.xsd"), "");
  }
}

}  // namespace
