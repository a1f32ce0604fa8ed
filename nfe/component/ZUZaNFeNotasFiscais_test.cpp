/*
 * Drives the notes collection and its notes through a real component, with fixture files from
 * testdata, a temporary folder, test certificates and a test mailbox. A typical test loads a text
 * into the component's collection, changes a note's model or XML, then signs, validates, saves or
 * mails it and compares the exact texts that result. Saved files and printed PDFs are also judged
 * by outside programs (xmllint, xmlsec1, pdftotext), so a mistake shared by writer and reader
 * still shows. Error texts are compared character for character, line ends included, so rewording
 * a message breaks tests here. The component lives as long as one test, and a loop over rows that
 * needs a fresh start clears or relinks what the previous row left.
 */
#include "nfe/component/ZUZaNFeNotasFiscais.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/testsupport/CaixaPostalTeste.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/FusoDaMaquina.h"

namespace {

using teste::Falha;
using teste_rede::LerArquivo;

// Besides being compared with, its length (38 characters) is what the tests cut from the front of
// a fixture to get the bare NFe element, so those fixtures must begin with exactly this text.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Absolute, from the source folder given at build time, while the fixtures are read relative to
// the working directory.
const std::string kSchemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/";

// xmllint's verdict on a file against the official schema; empty when it validates.
std::string ValidarComXmllint(const std::string& arquivo) {
  // The answer is a text and not a bool so that a failed EXPECT_EQ names the refused file.
  int rc =
      teste_rede::Executar({"xmllint", "--noout", "--schema", kSchemas + "nfe_v4.00.xsd", arquivo});
  return rc == 0 ? "" : "xmllint recusou " + arquivo;
}

// xmlsec1's verdict on the signature of a saved NF-e, trusting the test authority.
std::string VerificarComXmlsec1(const std::string& arquivo) {
  // xmlsec1 knows no ID attributes without a DTD. Telling it that Id on infNFe is one lets it
  // resolve a reference such as "#NFe3520..."; without the option the signed element would not be
  // found.
  int rc = teste_rede::Executar({"xmlsec1", "--verify", "--id-attr:Id", "infNFe", "--trusted-pem",
                                 teste_rede::Pki().P("ca.pem"), arquivo});
  return rc == 0 ? "" : "xmlsec1 recusou " + arquivo;
}

// googletest builds a new object for each test, so the component, its notes and its settings never
// pass from one test to the next.
class NotasFiscaisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the six X's, so the template has to be a
    // writable array and not a pointer to a literal.
    char tmpl[] = "/tmp/tessaly-notas-XXXXXX";
    dir = mkdtemp(tmpl);
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    // The certificate's company is the issuer in the nfe_v4.00.xml fixture, CNPJ 11222333000181.
    // Signing checks one against the other, so changing either alone makes the signing tests fail.
    c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
    c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
    c.Arquivos().SetPathSchemas(kSchemas);
    c.Arquivos().SetPathSalvar(dir + "/docs");
    c.WebServices().SetUF("SP");
    c.WebServices().TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    // The security code and its identifier go into the NFC-e's QR code; the NF-e rows do not need
    // them.
    c.Geral().SetIdCSC("1");
    c.Geral().SetCSC("CSCDETESTE0001");
  }
  // Runs before the members are destroyed, so the component still exists when its folder goes.
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Fixture(const std::string& n) { return LerArquivo("testdata/" + n); }

  TZUZaNFe nfe;
  std::string dir;
};

// The whole path for both models: load, sign, validate, check the signature, apply the local rules
// and save. The order matters, as validation and the signature check work on what signing left in
// the note.
TEST_F(NotasFiscaisTest, NFeAndNFCeGoThroughLoadSignValidateAndSave) {
  struct Row {
    const char* name;
    std::string arquivo;
    int modelo;
  } rows[] = {{"NF-e", "nfe_v4.00.xml", 55}, {"NFC-e", "nfce_v4.00.xml", 65}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TNotasFiscais& notas = nfe.NotasFiscais();
    // Both rows share one component. Without this the second row would find two notes, and
    // notas[0] would still be the NF-e.
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromFile("testdata/" + row.arquivo));
    ASSERT_EQ(notas.Count(), 1);
    NotaFiscal& n = notas[0];
    EXPECT_EQ(n.NomeArq(), "testdata/" + row.arquivo);
    EXPECT_EQ(n.NFe().Ide.modelo, row.modelo);
    EXPECT_EQ(n.NFe().InfAdic.infCpl, "DOCUMENTO DE TESTE & HOMOLOGACAO");
    // The note carries the testdata path it was loaded from. With the name emptied, the saves
    // below have to build it from the folder and the key.
    n.SetNomeArq("");

    n.Assinar();
    // Read after signing, because signing generates the XML again first.
    const std::string chave = n.NumID();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(n.XMLAssinado(), n.XMLOriginal());
    // rfind with position 0 tries only the start of the text, so a result of 0 means "begins
    // with". The same idiom serves for the prefixes checked further down.
    EXPECT_EQ(
        n.XMLOriginal().rfind(kDecl + "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">", 0), 0u);
    EXPECT_FALSE(n.NFe().signature.DigestValue.empty());
    EXPECT_EQ(n.NFe().signature.URI, "#NFe" + chave);
    if (row.modelo == 65) {
      // Only the start of the QR text is fixed here: the state's test address, the key and the
      // first two parameters. What follows depends on the security code.
      EXPECT_EQ(
          n.NFe().infNFeSupl.qrCode.rfind(
              "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + chave + "|2|2|", 0),
          0u)
          << n.NFe().infNFeSupl.qrCode;
      // The QR block sits beside infNFe, not inside it, and the signature covers infNFe only. That
      // is why the signed text can hold the block and VerificarAssinatura below still passes.
      EXPECT_NE(n.XMLAssinado().find("<infNFeSupl><qrCode>"), std::string::npos);
    }
    EXPECT_NO_THROW(n.Validar());
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao();
    // The local rules run over the loaded note: these fixtures carry a sequential code, a test
    // registration and (the NFC-e) an emission time long past.
    EXPECT_FALSE(n.ValidarRegrasdeNegocios());
    std::string esperado =
        "Erro(s) nas Regras de negócios da nota: 123\r\n"
        "897-Rejeição: Código numérico em formato inválido \r\n"
        "209-Rejeição: IE do emitente inválida \r\n";
    // The messages come in the order the rules run, and this one is last; the comparison is of the
    // whole text, so a reordering fails too.
    if (row.modelo == 65) esperado += "704-Rejeição: NFC-e com Data-Hora de emissão atrasada\r\n";
    EXPECT_EQ(n.ErroRegrasdeNegocios(), esperado);

    // Signing with saving on wrote the signed note into the default folder.
    std::string padrao = dir + "/docs/" + chave + "-nfe.xml";
    EXPECT_EQ(LerArquivo(padrao), n.XMLAssinado());

    // An empty name with a folder keeps the key as file name. The save also moves NomeArq to the
    // new file, replacing the one left by signing.
    ASSERT_TRUE(n.GravarXML("", dir + "/saida"));
    std::string salvo = dir + "/saida/" + chave + "-nfe.xml";
    EXPECT_EQ(n.NomeArq(), salvo);
    EXPECT_EQ(LerArquivo(salvo), n.XMLAssinado());
    // The outside tools read the file on disk, so the bytes and the declared encoding are tested
    // along with the XML in memory.
    EXPECT_EQ(ValidarComXmllint(salvo), "");
    EXPECT_EQ(VerificarComXmlsec1(salvo), "");
  }
}

TEST_F(NotasFiscaisTest, LoadingAnAuthorisedFile) {
  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromString(Fixture("nfeProc_v4.00.xml")));
  ASSERT_EQ(notas.Count(), 1);
  NotaFiscal& n = notas[0];
  std::string texto = Fixture("nfeProc_v4.00.xml");
  // What stands before the nfeProc element and the line ends after it are not kept by the loader.
  // The rest must come back unchanged behind one UTF-8 declaration, since rewriting the authorised
  // text could break its signature.
  std::string corpo = texto.substr(texto.find("<nfeProc"));
  while (!corpo.empty() && (corpo.back() == '\n' || corpo.back() == '\r')) corpo.pop_back();
  EXPECT_EQ(n.XMLOriginal(), kDecl + corpo);
  EXPECT_EQ(n.XMLAssinado(), n.XMLOriginal());
  // The key reads 35 (state), 2001 (year and month), 12345678000195 (CNPJ), 55 (model), 001
  // (series), 000000001 (number), 1 (emission type), 87654321 (code) and 0 (check digit):
  // 2+4+14+2+3+9+1+8+1 = 44 digits.
  EXPECT_EQ(n.NumID(), "35200112345678000195550010000000011876543210");
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_TRUE(n.Confirmada());
  EXPECT_TRUE(n.Processada());
  EXPECT_FALSE(n.Cancelada());
  EXPECT_EQ(n.NFe().Ide.natOp, "VENDA & REMESSA");
}

// Gives a copy of a fixture another note number, so that notes loaded together can be told apart.
// Only nNF changes; the Id of infNFe in the text keeps the old key. A fixture without number 123
// makes replace throw std::out_of_range, because find gives npos.
std::string ComNumero(std::string s, int nNF) {
  size_t p = s.find("<nNF>123</nNF>");
  // 14 is the length of "<nNF>123</nNF>": 5 + 3 + 6.
  s.replace(p, 14, "<nNF>" + std::to_string(nNF) + "</nNF>");
  return s;
}

TEST_F(NotasFiscaisTest, SeveralNotesInOneText) {
  // An XML declaration may stand only at the very start of a text, so it is cut off before notes
  // are joined one after another.
  std::string nfe1 = Fixture("nfe_v4.00.xml").substr(kDecl.size());
  std::string proc = Fixture("nfeProc_v4.00.xml");
  proc = proc.substr(proc.find("<nfeProc"));
  struct Row {
    const char* name;
    std::string texto;
    // The expected nNF of each note in the order of the text; its size is also the expected count.
    // In the second row the NFe inside the nfeProc must not be counted again, hence {9, 1} and not
    // three notes.
    std::vector<int> numeros;
  } rows[] = {
      {"two NFe one after the other",
       kDecl + ComNumero(nfe1, 7) + "\r\n  " + ComNumero(nfe1, 8),
       {7, 8}},
      {"an NFe and then an nfeProc are two notes", ComNumero(nfe1, 9) + "\n" + proc, {9, 1}},
      {"notes inside a batch message",
       "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
       "versao=\"4.00\"><idLote>1</idLote><indSinc>0</indSinc>" +
           ComNumero(nfe1, 3) + "</enviNFe>",
       {3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TNotasFiscais& notas = nfe.NotasFiscais();
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(row.texto));
    ASSERT_EQ(notas.Count(), static_cast<int>(row.numeros.size()));
    for (int i = 0; i < notas.Count(); ++i) EXPECT_EQ(notas[i].NFe().Ide.nNF, row.numeros[i]);
  }
}

// The recipient gets the note's XML as the component holds it and, when asked, the DANFE the
// linked report writes for it: the message as Python's parser reads it, the PDF as pdftotext.
TEST_F(NotasFiscaisTest, EMailWithTheXMLAndTheDANFE) {
  // Receives what the component sends, so the message can be compared as delivered.
  teste_email::TCaixaPostal caixa;
  nfe.SetMAIL(&caixa.Mail);
  TZUZaNFeDANFEFR danfe;
  danfe.SetFastFile(std::string(TESSALY_SOURCE_DIR) + "/Report/DANFeRetrato.fr3");
  danfe.SetPathPDF(dir + "/pdf");
  nfe.SetDANFE(&danfe);
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(Fixture("nfeProc_v4.00.xml")));
  NotaFiscal& n = nfe.NotasFiscais()[0];
  const std::string chave = n.NumID();
  const std::string extra = dir + "/condicoes.txt";
  // The temporary stream closes at the end of this statement, so the attachment is completely on
  // disk before the e-mail is built.
  std::ofstream(extra) << "Condições de entrega";
  const std::vector<std::string> mensagem = {"Segue a NF-e 1."}, cc = {"contador@exemplo.com.br"},
                                 anexos = {extra}, responder = {"vendas@empresa.com.br"};
  std::vector<TStatusZUZaNFe> estados;
  // Records the status at each change. The list must end in stIdle: a component left in stNFeEmail
  // after sending would look busy.
  nfe.OnStatusChange = [&](void*) { estados.push_back(nfe.Status()); };

  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 1 autorizada", &mensagem, true, &cc, &anexos,
                &responder);

  EXPECT_EQ(estados,
            (std::vector<TStatusZUZaNFe>{TStatusZUZaNFe::stNFeEmail, TStatusZUZaNFe::stIdle}));
  // The parts come in a fixed order: the message text, the note's XML, the caller's attachments
  // and then the PDF.
  EXPECT_EQ(caixa.Mensagem(),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "CC: contador@exemplo.com.br\n"
            "Reply-To: vendas@empresa.com.br\n"
            "Subject: NF-e 1 autorizada\n"
            "multipart/mixed\n"
            "  text/plain inline\n"
            "  text/xml attachment " +
                chave +
                "-nfe.xml\n"
                "  text/plain attachment condicoes.txt\n"
                "  application/pdf attachment " +
                chave + "-nfe.pdf\n");
  // The copy address has to appear in the envelope as a recipient, or it would be a header line
  // without a delivery. The reply address appears only in the headers.
  EXPECT_EQ(caixa.Envelope(),
            "<nfe@empresa.com.br>\n<cliente@exemplo.com.br>\n<contador@exemplo.com.br>\n");
  // Byte for byte the text the note holds, since re-encoding or re-indenting would spoil the
  // signature for the recipient.
  EXPECT_EQ(caixa.Anexo(chave + "-nfe.xml"), n.XMLOriginal());
  EXPECT_EQ(caixa.Anexo("condicoes.txt"), "Condições de entrega");
  EXPECT_EQ(caixa.Anexo(chave + "-nfe.pdf"), LerArquivo(dir + "/pdf/" + chave + "-nfe.pdf"));
  const std::string texto =
      teste_rede::Saida({"pdftotext", "-layout", caixa.CaminhoAnexo(chave + "-nfe.pdf"), "-"});
  // The printed key is shown in groups of four digits. The two adjacent literals are one string,
  // so the loop looks for three texts, not four.
  for (const char* t : {"DANFE", "EMPRESA TESTE LTDA",
                        "3520 0112 3456 7800 0195 5500 1000 0000 "
                        "0118 7654 3210"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  // Without the flag only the XML goes.
  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 1");
  // The second message in the mailbox. With no message lines given there is no text/plain part
  // either, and the DANFE still linked to the component adds no PDF unless the flag asks for it.
  EXPECT_EQ(caixa.Mensagem(2),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "Subject: NF-e 1\n"
            "multipart/mixed\n"
            "  text/xml attachment " +
                chave + "-nfe.xml\n");
}

// Whatever is missing is said before anything goes out.
TEST_F(NotasFiscaisTest, EMailRefusalsSendNothing) {
  teste_email::TCaixaPostal caixa;
  TZUZaNFeDANFEFR danfe;
  danfe.SetPathPDF(dir + "/pdf");
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(Fixture("nfeProc_v4.00.xml")));
  NotaFiscal& n = nfe.NotasFiscais()[0];
  // Each row leaves out one piece. The flags say whether the mail component and the DANFE are
  // linked, and modelo names the report template.
  struct Row {
    const char* name;
    bool mail, danfe;
    std::string modelo;
    std::string erro;
  } rows[] = {
      {"no mail component", false, true, "DANFeRetrato.fr3", "Componente VUDiDezu não associado"},
      {"PDF asked without a DANFE", true, false, "", "Componente DANFe não associado."},
      {"a DANFE without its template", true, true, "   ",
       "Caminho do arquivo de impressão do DANFE não assinalado."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nfe.SetMAIL(row.mail ? &caixa.Mail : nullptr);
    // The blank name is passed as it stands; with the folder in front it would no longer be blank
    // and another failure would be tested.
    danfe.SetFastFile(row.modelo == "   "
                          ? row.modelo
                          : std::string(TESSALY_SOURCE_DIR) + "/Report/" + row.modelo);
    nfe.SetDANFE(row.danfe ? &danfe : nullptr);
    // If nothing is raised this text stays and the comparison fails with a readable reason.
    std::string erro = "(nenhuma falha)";
    try {
      n.EnviarEmail("cliente@exemplo.com.br", "NF-e 1", nullptr, true);
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, row.erro);
    // The mailbox is shared by the rows, so an empty one here also shows that no earlier row sent
    // anything.
    EXPECT_EQ(caixa.Mensagem(), "");
  }
}

TEST_F(NotasFiscaisTest, BrokenTextsAddNothing) {
  std::string nfe1 = Fixture("nfe_v4.00.xml");
  TNotasFiscais& notas = nfe.NotasFiscais();
  // One good note is loaded first, so the rows show that a failed load gives false even when the
  // collection is not empty, and that the note already there stays.
  ASSERT_TRUE(notas.LoadFromString(nfe1));
  struct Row {
    const char* name;
    std::string texto;
  } rows[] = {
      {"cut off", nfe1.substr(0, nfe1.size() / 2)},
      {"no note in it", "<outro><x/></outro>"},
      {"empty", ""},
      {"a DTD with an entity", "<!DOCTYPE NFe [<!ENTITY e \"x\">]>" + nfe1.substr(kDecl.size())},
      {"a second note cut off: the first one is not kept either",
       nfe1 + nfe1.substr(kDecl.size(), 200)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(notas.LoadFromString(row.texto));
    EXPECT_EQ(notas.Count(), 1);
  }
  // A missing file is answered with false, not an exception, unlike LoadFromIniFile, which raises.
  EXPECT_FALSE(notas.LoadFromFile(dir + "/nao-existe.xml"));
}

TEST_F(NotasFiscaisTest, AnEscapedTagInAFieldIsText) {
  std::string t = Fixture("nfe_v4.00.xml");
  size_t p = t.find("DOCUMENTO DE TESTE &amp; HOMOLOGACAO");
  // 36 is the length of the escaped text being replaced, with "&amp;" counted as five characters.
  // The new text contains an escaped end tag and start tag of NFe: splitting on unescaped text
  // would cut the note inside this field.
  t.replace(p, 36, "A &lt;/NFe&gt; B &lt;NFe&gt;");
  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromString(t));
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].NFe().InfAdic.infCpl, "A </NFe> B <NFe>");
  EXPECT_EQ(notas[0].NFe().Total.ICMSTot.vNF, TDecimal::FromString("10"));
}

TEST_F(NotasFiscaisTest, AFileWithoutDeclarationIsReadAsUTF8) {
  std::string t = Fixture("nfe_v4.00.xml").substr(kDecl.size());
  size_t p = t.find("DOCUMENTO DE TESTE &amp; HOMOLOGACAO");
  // The accented letters take two bytes each in UTF-8. Read in a one-byte encoding, each would
  // come back as two wrong characters and the comparison below would fail.
  t.replace(p, 36, "Ação São João");
  std::string arq = dir + "/sem-declaracao.xml";
  teste_rede::GravarArquivo(arq, t);
  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromFile(arq));
  EXPECT_EQ(notas[0].NFe().InfAdic.infCpl, "Ação São João");
  EXPECT_EQ(notas[0].NomeArq(), arq);
}

TEST_F(NotasFiscaisTest, AnOutsideSignerTakesOverWithoutTheCertificateCheck) {
  // The text an outside signer hands back: signed elsewhere, for another company.
  std::string outra = Fixture("nfe_v4.00.xml");
  size_t p = outra.find("<CNPJ>11222333000181</CNPJ>");
  // With this issuer our own certificate refuses to sign, so Assinar can succeed below only if the
  // check is skipped for the handler's text.
  outra.replace(p, 27, "<CNPJ>12345678000195</CNPJ>");
  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromString(outra));
  const std::string assinadoFora =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe Id=\"NFe1\"/><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/>"
      "<SignatureValue>QUJD</SignatureValue></Signature></NFe>";
  // The handler receives the XML by reference. Replacing it with a signed text is how it takes
  // over; a handler that leaves it unchanged hands the signing back to the certificate.
  nfe.SetOnAntesDeAssinar([&](std::string& xml, const std::string&, const std::string&,
                              const std::string&, const std::string&,
                              const std::string&) { xml = assinadoFora; });
  EXPECT_NO_THROW(notas[0].Assinar());
  EXPECT_EQ(notas[0].XMLAssinado(), assinadoFora);
  // The model is read back from the text the handler returned, so model and XML agree about the
  // signature.
  EXPECT_EQ(notas[0].NFe().signature.SignatureValue, "QUJD");
}

TEST_F(NotasFiscaisTest, SavingANoteNeverGeneratedGeneratesItFirst) {
  TNotasFiscais& notas = nfe.NotasFiscais();
  // The three bytes in front are the UTF-8 byte order mark, which must not make the text count as
  // malformed.
  ASSERT_TRUE(notas.LoadFromString("\xEF\xBB\xBF" + Fixture("nfe_v4.00.xml")));
  NotaFiscal& n = notas[0];
  // Only the XML text is emptied and the model stays filled, so saving has something to generate
  // from.
  n.SetXMLOriginal("");
  ASSERT_TRUE(n.GravarXML());
  EXPECT_EQ(n.NomeArq(), dir + "/docs/" + n.NumID() + "-nfe.xml");
  EXPECT_EQ(LerArquivo(n.NomeArq()), n.XMLOriginal());
  std::string s;
  EXPECT_TRUE(n.GravarStream(s));
  EXPECT_EQ(s, n.XMLOriginal());
}

TEST_F(NotasFiscaisTest, XMLOriginalSetterDeclaresAndFollowsTheSignature) {
  NotaFiscal& n = nfe.NotasFiscais().Add();
  n.SetXMLOriginal("<NFe/>");
  EXPECT_EQ(n.XMLOriginal(), kDecl + "<NFe/>");
  // The lower-case encoding name counts as UTF-8 too, so the text is kept as it is and gets no
  // second declaration.
  std::string declarado = "<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe/>";
  n.SetXMLOriginal(declarado);
  EXPECT_EQ(n.XMLOriginal(), declarado);
  std::string assinado =
      kDecl + "<NFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></NFe>";
  n.SetXMLOriginal(assinado);
  EXPECT_EQ(n.XMLOriginal(), assinado);
  n.SetXMLOriginal("<NFe/>");
  n.SetXMLAssinado("");
  EXPECT_EQ(std::string(n.XMLOriginal()), kDecl + "<NFe/>");
}

TEST_F(NotasFiscaisTest, DefaultsOfANewNote) {
  // Set before Add, because a new note takes its model and emission type from the configuration
  // when it is created.
  nfe.Configuracoes().Geral().SetModeloDF(TpcnModeloDF::moNFCe);
  nfe.Configuracoes().Geral().SetFormaEmissao(TpcnTipoEmissao::teOffLine);
  NotaFiscal& n = nfe.NotasFiscais().Add();
  EXPECT_EQ(n.NFe().Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(n.NFe().infNFe.GetVersao(), 4.0);
  EXPECT_EQ(n.NFe().Ide.tpNF, TpcnTipoNFe::tnSaida);
  EXPECT_EQ(n.NFe().Ide.verProc, "ZUZaNFe");
  EXPECT_EQ(n.NFe().Ide.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(n.NFe().Ide.tpEmis, TpcnTipoEmissao::teOffLine);
  EXPECT_EQ(n.NFe().Emit.EnderEmit.nro, "SEM NUMERO");
  EXPECT_EQ(n.NFe().Dest.EnderDest.cPais, 1058);
}

TEST_F(NotasFiscaisTest, FileNames) {
  TNotasFiscais& notas = nfe.NotasFiscais();
  // This empty note stays at index 0, which is why the loaded one is notas[1].
  NotaFiscal& vazia = notas.Add();
  EXPECT_EQ(Falha([&] { vazia.CalcularNomeArquivoCompleto(); }),
            "ID Inválido. Impossível Salvar XML");
  ASSERT_TRUE(notas.LoadFromString(Fixture("nfeProc_v4.00.xml")));
  NotaFiscal& n = notas[1];
  const std::string chave = "35200112345678000195550010000000011876543210";
  EXPECT_EQ(n.CalcularNomeArquivoCompleto(), dir + "/docs/" + chave + "-nfe.xml");
  // A name that already has a folder wins over the folder argument. In the next lines " /pasta "
  // loses its spaces and gains a separator, while "/pasta/" does not get a second one.
  EXPECT_EQ(n.CalcularNomeArquivoCompleto("/outra/pasta/x.xml", "/ignorada"), "/outra/pasta/x.xml");
  EXPECT_EQ(n.CalcularNomeArquivoCompleto("x.xml", " /pasta "), "/pasta/x.xml");
  EXPECT_EQ(n.CalcularNomeArquivoCompleto("", "/pasta/"), "/pasta/" + chave + "-nfe.xml");
}

TEST_F(NotasFiscaisTest, TheCertificateMustBeTheIssuersWheneverItSigns) {
  std::string outra = Fixture("nfe_v4.00.xml");
  size_t p = outra.find("<CNPJ>11222333000181</CNPJ>");
  outra.replace(p, 27, "<CNPJ>12345678000195</CNPJ>");
  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromString(outra));
  NotaFiscal& n = notas[0];
  const std::string erro = "O CNPJ do Documento é diferente do CNPJ do Certificado Digital";
  EXPECT_EQ(Falha([&] { n.Assinar(); }), erro);
  // The refusal comes before any signature is made, so the note is left generated but unsigned.
  EXPECT_FALSE(ContemAssinaturaXml(n.XMLOriginal()));

  // A handler that leaves the text to our certificate is checked too.
  int chamadas = 0;
  // Counts its calls and leaves the XML alone. The count of 1 below proves the handler really ran
  // and that the refusal still followed.
  nfe.SetOnAntesDeAssinar([&](std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&,
                              const std::string&) { ++chamadas; });
  EXPECT_EQ(Falha([&] {
              n.SetXMLAssinado("");
              n.Assinar();
            }),
            erro);
  EXPECT_EQ(chamadas, 1);
  ASSERT_TRUE(static_cast<bool>(nfe.OnAntesDeAssinar()));
}

// An e-CPF signs only for its holder: never a company's note, as SEFAZ refuses it.
TEST_F(NotasFiscaisTest, AnECpfSignsOnlyItsHoldersNotes) {
  const teste::TCertificadosTeste& c = teste::Certificados();
  // From here on the person's certificate has to be used in place of the company's given in SetUp;
  // the expected refusals depend on it.
  nfe.Configuracoes().Certificados().SetArquivoPFX(c.CpfPfx);
  nfe.Configuracoes().Certificados().SetSenha(c.Senha);
  const std::string emit = "<CNPJ>11222333000181</CNPJ>";
  const struct {
    const char* name;
    std::string emitente, erro;
  } rows[] = {
      {"a company's note", emit, "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
      {"the holder's note", "<CPF>11144477735</CPF>", ""},
      {"another person's note", "<CPF>52998224725</CPF>",
       "O CPF do Documento é diferente do CPF do Certificado Digital"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string xml = Fixture("nfe_v4.00.xml");
    // Swaps the issuer's whole element, tag included, since a person is identified by CPF and not
    // CNPJ. An issuer of the same kind with another number gives the CPF message; a company gives
    // the CNPJ message.
    xml.replace(xml.find(emit), emit.size(), row.emitente);
    TNotasFiscais& notas = nfe.NotasFiscais();
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(xml));
    // Rows that expect a refusal end here; only the holder's own note goes on to a real signature
    // and its verification.
    if (!row.erro.empty()) {
      EXPECT_EQ(Falha([&] { notas[0].Assinar(); }), row.erro);
      continue;
    }
    notas[0].Assinar();
    EXPECT_TRUE(notas[0].VerificarAssinatura()) << notas[0].ErroValidacao();
  }
}

// The signature of an NF-e references "#NFe" and the key, the Id of its own infNFe; a
// whole-document signature or a reference to an Id of another form is refused, however sound
// the signature itself.
TEST_F(NotasFiscaisTest, TheSignatureReferencesItsOwnInfNFe) {
  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromString(Fixture("nfe_v4.00.xml")));
  NotaFiscal& n = notas[0];
  // Unsigned text, signed below directly through the component's SSL object. That allows
  // signatures the note itself would not make.
  const std::string xml = n.GerarXML();
  const std::string id = "NFe" + n.NumID();
  std::string outroId = xml;
  // The 5 covers Id=" (four characters) and the closing quote. With an id of 3 + 44 = 47
  // characters, 52 are replaced.
  outroId.replace(outroId.find("Id=\"" + id + "\""), id.size() + 5, "Id=\"NFe123\"");
  TDFeSSL& ssl = nfe.SSL();
  const std::string recusa =
      "Falha na validação da assinatura da nota: 123\r\nA Reference URI "
      "da Assinatura não aponta para o elemento \"infNFe\"";
  const struct {
    const char* name;
    std::string assinado, erro;
  } rows[] = {
      {"its own infNFe", ssl.Assinar(xml, "NFe", "infNFe"), ""},
      {"the whole document (URI \"\")", ssl.Assinar(xml, "NFe", "", "", "", "", "Nenhum"), recusa},
      {"an Id that is not NFe and the key", ssl.Assinar(outroId, "NFe", "infNFe"), recusa},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Puts the signed text straight into the note, so it is verified as it stands and not
    // generated or signed again.
    n.SetXMLAssinado(row.assinado);
    EXPECT_EQ(n.VerificarAssinatura(), row.erro.empty());
    EXPECT_EQ(n.ErroValidacao(), row.erro);
  }
}

TEST_F(NotasFiscaisTest, ATamperedSignedNoteFailsItsVerification) {
  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromString(Fixture("nfe_v4.00.xml")));
  ASSERT_TRUE(notas.LoadFromString(ComNumero(Fixture("nfe_v4.00.xml"), 124)));
  notas.Assinar();
  std::string erros;
  EXPECT_TRUE(notas.VerificarAssinatura(erros)) << erros;
  std::string adulterado = notas[1].XMLAssinado();
  size_t p = adulterado.find("<vNF>10.00</vNF>");
  ASSERT_NE(p, std::string::npos);
  // Lowers the total from 10.00 to 1.00 inside the signed element, so its digest no longer
  // matches. The 16 is the length of the old element, 5 + 5 + 6.
  adulterado.replace(p, 16, "<vNF>1.00</vNF>");
  notas[1].SetXMLAssinado(adulterado);
  EXPECT_FALSE(notas.VerificarAssinatura(erros));
  // The text starts with note 124, so the sound note 123 ahead of it adds nothing to the errors.
  EXPECT_EQ(erros.rfind("Falha na validação da assinatura da nota: 124\r\n", 0), 0u) << erros;
  EXPECT_EQ(erros.substr(erros.size() - 2), "\r\n");
  EXPECT_TRUE(notas[0].VerificarAssinatura());
  // Saving the collection writes every note under its own key.
  ASSERT_TRUE(notas.GravarXML(dir + "/lote/"));
  EXPECT_EQ(LerArquivo(dir + "/lote/" + notas[0].NumID() + "-nfe.xml"), notas[0].XMLOriginal());
  EXPECT_TRUE(std::filesystem::exists(dir + "/lote/" + notas[1].NumID() + "-nfe.xml"));
}

TEST_F(NotasFiscaisTest, ValidationFailures) {
  nfe.Configuracoes().Geral().SetExibirErroSchema(false);
  NotaFiscal& n = nfe.NotasFiscais().Add();
  // The message takes its number from the model, not from the XML, which holds no note at all
  // here.
  n.NFe().Ide.nNF = 42;
  n.SetXMLOriginal("<outro/>");
  EXPECT_EQ(Falha([&] { n.Validar(); }), "Falha na validação dos dados da nota: 42\r\n");
  // The full text is kept in ErroValidacaoCompleto even while the exception carries only the short
  // one, so a caller can still show the cause.
  EXPECT_EQ(n.ErroValidacaoCompleto(),
            "Falha na validação dos dados da nota: 42\r\n\r\nNFe não encontrada no XML");
  EXPECT_FALSE(n.VerificarAssinatura());
  EXPECT_EQ(n.ErroValidacao(),
            "Falha na validação da assinatura da nota: 42\r\nNFe não encontrada no XML");

  // Schema errors: shown in full only with ExibirErroSchema.
  std::string t = Fixture("nfe_v4.00.xml");
  NotaFiscal& m = nfe.NotasFiscais().Add();
  // The same fixture validates once the component has signed it, as the first test shows; the raw
  // text set here does not.
  m.SetXMLOriginal(t);
  // Set by hand for the message, since the text was set directly and not read with LerXML.
  m.NFe().Ide.nNF = 123;
  std::string curto = Falha([&] { m.Validar(); });
  EXPECT_EQ(curto, "Falha na validação dos dados da nota: 123\r\n");
  nfe.Configuracoes().Geral().SetExibirErroSchema(true);
  std::string longo = Falha([&] { m.Validar(); });
  EXPECT_EQ(longo, m.ErroValidacaoCompleto());
  // The full text is the short one, another line end and then the detail.
  EXPECT_EQ(longo.rfind(curto + "\r\n", 0), 0u);
  EXPECT_GT(longo.size(), curto.size() + 10);

  std::string erros;
  nfe.NotasFiscais().Clear();
  // For an empty collection the two checks differ: verifying signatures fails with a message,
  // while the business rules pass and clear the text left in erros.
  EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhuma NFe carregada");
  EXPECT_TRUE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(erros, "");
}

TEST_F(NotasFiscaisTest, TextForm) {
  TNotasFiscais& notas = nfe.NotasFiscais();
  // With no notes nothing is written, not even a file holding the header line with a count of
  // zero.
  EXPECT_FALSE(notas.GravarTXT(dir + "/vazio.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/vazio.txt"));
  ASSERT_TRUE(notas.LoadFromString(Fixture("nfe_v4.00.xml")));
  ASSERT_TRUE(notas.LoadFromString(ComNumero(Fixture("nfe_v4.00.xml"), 124)));
  ASSERT_TRUE(notas.GravarTXT(dir + "/lote.txt"));
  std::string lote = LerArquivo(dir + "/lote.txt");
  EXPECT_EQ(lote.rfind("NOTA FISCAL|2\r\n", 0), 0u) << lote.substr(0, 80);
  ASSERT_TRUE(notas[0].GravarTXT("", dir));
  std::string txt = LerArquivo(dir + "/" + notas[0].NumID() + "-nfe.txt");
  EXPECT_FALSE(txt.empty());
  EXPECT_EQ(txt.find("<?xml"), std::string::npos);
}

// Lines of a TXT form, each split at "|".
std::vector<std::vector<std::string>> LinhasTXT(const std::string& txt) {
  std::vector<std::vector<std::string>> r;
  std::istringstream in(txt);
  for (std::string linha; std::getline(in, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    std::vector<std::string> campos(1);
    for (const char ch : linha) {
      if (ch == '|')
        campos.emplace_back();
      else
        campos.back() += ch;
    }
    r.push_back(campos);
  }
  return r;
}

// The TXT form is the XML's generation: the component's time-zone and CSRT settings, whatever
// the thread's settings were, and a failed generation raised.
TEST_F(NotasFiscaisTest, TextFormIsGeneratedAsTheXML) {
  TConfiguracoesNFe& c = nfe.Configuracoes();
  c.WebServices().TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  c.WebServices().TimeZoneConf().SetTimeZoneStr("-05:00");
  c.RespTec().SetIdCSRT(1);
  c.RespTec().SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  // A foreign setting, +09:00, is put in the time-zone object shared through
  // InstanciaTimeZoneConf. If generation did not apply the component's own -05:00, the wrong
  // offset would show in the dates.
  TTimeZoneConf outra;
  outra.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  outra.SetTimeZoneStr("+09:00");
  InstanciaTimeZoneConf().Assign(outra);

  TNotasFiscais& notas = nfe.NotasFiscais();
  ASSERT_TRUE(notas.LoadFromString(Fixture("nfe_v4.00.xml")));
  NotaFiscal& n = notas[0];
  // Replaces the date that was read, together with the offset it was read with, so the component's
  // configured offset is the one written.
  n.NFe().Ide.dEmi = TDateTime::EncodeDateTime(2026, 12, 10, 10, 0, 0);
  n.NFe().infRespTec.CNPJ = "11222333000181";
  n.NFe().infRespTec.xContato = "SUPORTE";
  n.NFe().infRespTec.email = "suporte@example.com";
  n.NFe().infRespTec.fone = "1140041234";

  const std::string txt = n.GerarTXT();
  // Copied now, because GerarXML below generates XMLOriginal anew.
  const std::string xmlDoTxt = n.XMLOriginal();
  // Generating may have changed the shared setting, so it is spoilt again and both runs start from
  // the same state.
  InstanciaTimeZoneConf().Assign(outra);
  EXPECT_EQ(n.GerarXML(), xmlDoTxt);
  // the XML of the TXT run carries the CSRT hash too
  const size_t a = xmlDoTxt.find("<infRespTec>"), b = xmlDoTxt.find("</infRespTec>");
  ASSERT_LT(a, b);
  // The 13 is the length of "</infRespTec>", to include the end tag. The identifier 1 is written
  // as "01", and the hash is computed from the CSRT and this note's key.
  EXPECT_EQ(xmlDoTxt.substr(a, b + 13 - a),
            "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE</xContato>"
            "<email>suporte@example.com</email><fone>1140041234</fone><idCSRT>01</idCSRT>"
            "<hashCSRT>" +
                GerarHashCSRT(c.RespTec().CSRT(), n.NumID()) + "</hashCSRT></infRespTec>");
  int linhasB = 0;
  for (const auto& campos : LinhasTXT(txt)) {
    if (campos[0] != "B") continue;
    ++linhasB;
    ASSERT_GT(campos.size(), 7u);
    // Index 7 is the emission time: 10:00 as set above with the configured offset, not shifted
    // from another zone.
    EXPECT_EQ(campos[7], "2026-12-10T10:00:00-05:00");
  }
  EXPECT_EQ(linhasB, 1) << txt;

  n.NFe().Total.ICMSTot.vNF = *TDecimal::Parse("-1");
  EXPECT_EQ(Falha([&] { n.GerarTXT(); }),
            "Erro ao gerar o TXT da nota: 123\r\nTAG:<total><ICMSTot> ID:W16/vNF(Valor Total do "
            "DF-e) - Valor negativo.\r\n");
  // The alerts remain in the note after the exception, so a caller can read them apart from the
  // message.
  EXPECT_EQ(n.Alertas(),
            "TAG:<total><ICMSTot> ID:W16/vNF(Valor Total do DF-e) - Valor negativo.\r\n");
}

// A note made now carries the issuer's state's clock and offset by default, whatever zone the
// machine is set to (servers often run in UTC); one read keeps the offset it was read with.
TEST_F(NotasFiscaisTest, ANoteMadeNowCarriesTheIssuersClock) {
  // POSIX zone strings count westward, so "JST-9" is nine hours ahead of UTC.
  for (const char* tz : {"UTC0", "JST-9"}) {
    SCOPED_TRACE(tz);
    teste::TFusoDaMaquina fuso(tz);
    // A new component, without the time-zone mode chosen in SetUp, because the default is what is
    // being tested.
    TZUZaNFe componente;
    componente.Configuracoes().WebServices().SetUF("AM");
    TNotasFiscais& notas = componente.NotasFiscais();
    ASSERT_TRUE(notas.LoadFromString(Fixture("nfe_v4.00.xml")));
    NotaFiscal& n = notas[0];
    const std::string lido = n.GerarXML();
    const size_t a = lido.find("<dhEmi>"), b = lido.find("</dhEmi>");
    ASSERT_LT(a, b);
    EXPECT_EQ(lido.substr(a + 7, b - a - 7), "2026-12-15T10:00:00-03:00") << "read, kept";

    // The clock is read before and after the note's time is taken. The time written must fall
    // between the two, however slow the run is.
    const std::time_t antes = static_cast<std::time_t>(RelogioUnixSegundos());
    n.NFe().Ide.dEmi = DataHoraAtualNoFusoConfigurado(componente);
    const std::time_t depois = static_cast<std::time_t>(RelogioUnixSegundos());
    const std::string xml = n.GerarXML();
    const size_t c = xml.find("<dhEmi>"), d = xml.find("</dhEmi>");
    // 7 for the start tag and 25 for the value: 19 for date and time and 6 for the offset.
    ASSERT_EQ(d - c, 7u + 25u);
    const std::string dh = xml.substr(c + 7, 25);
    EXPECT_EQ(dh.substr(19), "-04:00");
    // the moment it names, read back by the system's own calendar
    std::tm t{};
    ASSERT_NE(strptime(dh.substr(0, 19).c_str(), "%Y-%m-%dT%H:%M:%S", &t), nullptr);
    // timegm takes the fields as UTC. Local time at -04:00 is four hours behind, so 4 * 3600
    // seconds are added: 10:00-04:00 is 14:00 UTC.
    const std::time_t momento = timegm(&t) + 4 * 3600;
    EXPECT_GE(momento, antes);
    EXPECT_LE(momento, depois);
  }
}

TEST_F(NotasFiscaisTest, IniForm) {
  TNotasFiscais& notas = nfe.NotasFiscais();
  EXPECT_EQ(notas.GerarIni(), "");
  ASSERT_TRUE(notas.LoadFromString(Fixture("nfe_v4.00.xml")));
  // Generated before the INI text is taken, so the note has its key and there is an XML to compare
  // with.
  const std::string xml = notas[0].GerarXML();
  const std::string ini = notas.GerarIni();
  ASSERT_FALSE(ini.empty());

  // back from the text and from a file: the same document
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromIni(ini));
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].XML(), xml);
  // Binary mode keeps the line ends exactly as GerarIni wrote them.
  std::ofstream(dir + "/nota.ini", std::ios::binary) << ini;
  ASSERT_TRUE(notas.LoadFromIniFile(dir + "/nota.ini"));
  // Loading from a file adds to the collection and does not replace the note already in it.
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas[1].XML(), xml);

  // a text is never taken for a file name, and a failed read keeps no note
  EXPECT_THROW(notas.LoadFromIni("nota.ini"), std::exception);
  EXPECT_THROW(notas.LoadFromIniFile(dir + "/nenhum.ini"), std::exception);
  EXPECT_EQ(notas.Count(), 2);

  // a note without a valid key cannot be written
  TNotasFiscais& outras = nfe.NotasFiscais();
  outras.Clear();
  outras.Add();
  // A note without a key raises, whereas the empty collection at the start of this test simply
  // gave an empty text.
  EXPECT_EQ(Falha([&] { outras.GerarIni(); }), "NFe Inconsistente para gerar INI. Chave Inválida.");
}

}  // namespace
