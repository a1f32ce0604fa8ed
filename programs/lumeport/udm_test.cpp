/*
 * Runs the e-mail program against a copied suite database and a local SMTP server process, then
 * checks what that server stored on disk. A test starts the server, fills the tables, adjusts rows
 * where the case needs it, and runs the program either in this process with a stubbed PDF writer
 * or as the built executable. The server must be up before the rows are written, because the
 * account row takes the port it listens on. Delivered messages are numbered from 1 in order of
 * arrival, and the count goes on across several runs within one test. Results are read from three
 * places: the exit status, the error lines and the stored message and envelope files.
 */
#include "programs/lumeport/udm.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <regex>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/uCertificadosConfiaveis.h"
#include "app/core/uContaEmail.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "programs/lumeport/uprincipal.h"

namespace fs = std::filesystem;
using teste_rede::LerArquivo;
using teste_rede::Pki;

namespace {

const std::string kTestdata = std::string(TESSALY_SOURCE_DIR) + "/dfe/core/testdata/";
// The 44-digit access key carries the issuer's CNPJ (11222333000181) and the invoice number
// (000000123), which agree with the company and invoice rows in `Dados`. Attachment names are
// built from it.
const std::string kChave = "35201211222333000181550010000001231000001239";
const std::string kChaveImp = "35201211222333000181550010000004561000004564";
// "ID", the event type 110110, the key in `kChave` and the two-digit sequence 01. The event PDF is
// named after this Id without its first two letters, so the key here must stay equal to `kChave`.
const std::string kIdEvento = "ID1101103520121122233300018155001000000123100000123901";

// Members are destroyed in reverse order of declaration, so the server object and the connection
// go before `folder_`, which holds the database and the mailbox they use.
class LumeportTest : public ::testing::Test {
 protected:
  // The database path is written to the configuration because the program opens its own connection
  // from there; `db_` is a second connection to the same file, used by the tests to prepare rows.
  void SetUp() override {
    base_ = folder_.Folder() / "Base" / "TessalyNFe.fdb";
    TSuiteFolder::CopySuiteDatabase(base_);
    TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, base_.string());
    // `Dados` encrypts the account password with this same text, so the two literals must change
    // together.
    TacUtils::escreveKey("chaveSenhaCertificado", "chave-da-instalacao");
    // The server's certificate comes from the test PKI. Without its CA among the trusted ones, the
    // verified TLS session would fail and no message would arrive.
    TacUtils::escreveKey(TCertificadosConfiaveis::kChave, Pki().P("ca.pem"));
    caixa_ = (folder_.Folder() / "caixa").string();
    fs::create_directories(caixa_);
    TacUtils::conecta(db_, base_.string());
  }
  // Every message the server received reads whole in Python's parser: an identifier, a plain
  // text part and a name for each attachment (ler_email.py reports what is missing).
  void TearDown() override {
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception. Tests that send nothing also pass through here with no iteration.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(caixa_, ec)) {
      // The mailbox also holds the `.env` envelope files, which are not messages and would not
      // parse as such.
      if (e.path().extension() != ".eml") continue;
      SCOPED_TRACE(e.path().filename().string());
      const std::string arvore =
          teste_rede::Saida({teste_rede::Python(), kTestdata + "ler_email.py", e.path().string()});
      EXPECT_EQ(arvore.find("DEFECTS"), std::string::npos) << arvore;
      // The negative lookahead matches an attachment line whose next field is not `file=`, which
      // is an attachment without a name.
      EXPECT_EQ(std::regex_search(arvore, std::regex("disp=attachment (?!file=)")), false)
          << arvore;
    }
  }
  // Fills `servidor_`, whose `Porta` is what `Dados` stores by default. `extra` goes after the
  // fixed arguments and lets a test change the server's behaviour, such as refusing logins.
  void Servidor(std::vector<std::string> extra = {}) {
    std::vector<std::string> a = {
        "--cert", Pki().P("servidor.pem"), "--key", Pki().P("servidor.key"), "--dir", caixa_};
    a.insert(a.end(), extra.begin(), extra.end());
    servidor_ = std::make_unique<teste_rede::TProcessoServidor>(kTestdata + "servidor_smtp.py", a);
  }
  void Exec(const std::string& sql, const std::vector<TDBValue>& v = {}) {
    TSQLQuery::Exec(db_, sql, v);
  }
  // One company with its configuration, account, a registered recipient with two extra
  // addresses (one inactive), an invoice, an imported invoice and a correction letter.
  void Dados(const std::string& danfe = "S", int porta = 0, const std::string& senha = "segredo") {
    // The legal name holds `<`, `>` and `&` on purpose: it must appear untouched in the From
    // header and escaped in the HTML body. Id 7 is the company the later rows refer to.
    Exec(
        "INSERT INTO EMPRESA (EMP_ID, EMP_RAZAO, EMP_FANTASIA, EMP_CNPJ) VALUES (7, ?, 'Fantasia', "
        "'11222333000181')",
        {TDBValue::Text("Empresa <Teste> & Cia")});
    // The two decimal settings differ (4 for the unit price, 3 for the quantity), so a swap
    // between them would show in the PDF request. The accountant's address has capitals, and the
    // envelopes are expected in lower case.
    Exec(
        "INSERT INTO CONFIGURACAO_SISTEMA (CONFIG_FK_EMPRESA, CONFIG_TIPO_DANFE, "
        "CONFIG_ENVIO_AUTOMATICO_XML, CONFIG_ENVIO_DANFE, CONFIG_CASAS_DECIMAIS, "
        "CONFIG_CASAS_DECIMAIS_QTD, CONFIG_EMAIL_CONTABILIDADE) VALUES (7, 'R', 'S', ?, 4, 3, "
        "'Contador@Escritorio.com.br')",
        {TDBValue::Text(danfe)});
    // With `porta` at 0 the running server's port is used, so `Servidor` must have been called
    // first; any other value leaves `servidor_` untouched. The password is stored encrypted, as
    // the program expects to read it.
    Exec(
        "INSERT INTO CONFIGURACAO_CONTA_EMAIL (CONFIGEMAIL_FK_CONFIG, CONFIGEMAIL_NOME_USUARIO, "
        "CONFIGEMAIL_CONTA_EMAIL, CONFIGEMAIL_SENHA, CONFIGEMAIL_SMTP, CONFIGEMAIL_SMTP_PORTA, "
        "CONFIGEMAIL_SERV_REQUER_AUTENT, CONFIGEMAIL_SERV_REQUER_CRIPT) VALUES (7, 'Usuario', "
        "'NFe@Empresa.com.br', ?, '127.0.0.1', ?, 'S', 't')",
        {TDBValue::Text(TacUtils::CriptDecript("E", senha, "chave-da-instalacao")),
         TDBValue::Integer(porta ? porta : servidor_->Porta)});
    // The document is stored as bare digits, while the invoice row below has 99.888.777/0001-66.
    // Sending to this recipient depends on the two matching once punctuation is ignored.
    Exec(
        "INSERT INTO DESTINATARIO (DEST_ID, DEST_CNPJCPF, DEST_EMAIL) VALUES (3, '99888777000166', "
        "'cliente@exemplo.com.br')");
    Exec(
        "INSERT INTO DESTINATARIO_EMAIL (DESTEMAIL_ID, DESTEMAIL_FK_DEST, DESTEMAIL_EMAIL, "
        "DESTEMAIL_SITUACAO) VALUES (1, 3, 'compras@exemplo.com.br', 'A')");
    // Situation 'I' marks the inactive address: it must receive nothing, while the 'A' row above
    // produces the third message.
    Exec(
        "INSERT INTO DESTINATARIO_EMAIL (DESTEMAIL_ID, DESTEMAIL_FK_DEST, DESTEMAIL_EMAIL, "
        "DESTEMAIL_SITUACAO) VALUES (2, 3, 'antigo@exemplo.com.br', 'I')");
    // Both the authorised and the cancellation XML are stored in the row, so a test can switch
    // `NF_EMITIDA` from '1' to '2' and see which of the two is attached.
    Exec(
        "INSERT INTO NF (NF_ID, NF_EMITIDA, NF_XML_AUTORIZADO, NF_XML_CANCELAMENTO, "
        "NF_DEST_CNPJCPF, "
        "NF_FK_EMPRESA, NF_NUMERO, NF_SERIE, NF_DEST_RAZAO_SOCIAL, NF_CHAVE_NFE, "
        "NF_PROTOCOLO_AUTORIZACAO, NF_DEST_ID) VALUES (15, '1', ?, ?, '99.888.777/0001-66', 7, "
        "'123', '1', ?, ?, '135200000000001', 3)",
        {TDBValue::Text(XmlAutorizado()),
         TDBValue::Text("<procEventoNFe>cancelada</procEventoNFe>"),
         TDBValue::Text("Cliente <b>Ltda</b>"), TDBValue::Text(kChave)});
    // This row has no recipient address, so apart from the accountant an imported invoice can go
    // only to an address given on the command line.
    Exec(
        "INSERT INTO IMPORT_NF (IMPNF_ID, IMPNF_NUMERO, IMPNF_SERIE, IMPNF_DEST_RAZAO, "
        "IMPNF_SITUACAO, IMPNF_CHAVE_NFE, IMPNF_PROTOCOLO_AUTORIZACAO, IMPNF_FK_EMPRESA, "
        "IMPNF_XML_AUTORIZADO) VALUES (16, '456', '1', 'Importado SA', '1', ?, '135200000000002', "
        "7, "
        "'<nfeProc>importada</nfeProc>')",
        {TDBValue::Text(kChaveImp)});
    // The letter points to invoice 15 and holds no invoice number of its own; the subject is
    // expected to show that invoice's number, 123.
    Exec(
        "INSERT INTO NF_CARTA_CORRECAO (NFCC_ID, NFCC_FK_NF, NFCC_SITUACAO, NFCC_CHAVE_NFE, "
        "NFCC_PROTOCOLO, NFCC_FK_EMPRESA, NFCC_XML) VALUES (17, 15, 'P', ?, '135200000000003', 7, "
        "?)",
        {TDBValue::Text(kChave), TDBValue::Text(XmlEvento())});
  }
  // The accented letters matter: `ç` and `ã` take two bytes each in UTF-8, so re-encoding the
  // attachment as ISO-8859-1 would make it two bytes shorter than `size()` and fail the length
  // check.
  static std::string XmlAutorizado() {
    return "<?xml version=\"1.0\"?><nfeProc><NFe>autorizada ção</NFe></nfeProc>";
  }
  static std::string XmlEvento() {
    return "<procEventoNFe><evento><infEvento Id=\"" + kIdEvento +
           "\"><tpEvento>110110</tpEvento>"
           "</infEvento></evento></procEventoNFe>";
  }
  // Runs the program's main object in this process and returns its exit status. `erros_` and
  // `pedidos_` are not cleared, so a second call in the same test adds to what the first one left.
  int Roda(const std::vector<std::string>& args) {
    lumeport::TfrmPrincipal run;
    run.OnErro = [this](const std::string& l) { erros_.push_back(l); };
    // Replaces the DANFE component, so the test needs no report templates and can inspect the
    // request. The stub still has to create the file, because the message attaches it afterwards.
    run.dm.GeraPDF = [this](const lumeport::TPedidoPDF& p) {
      pedidos_.push_back(p);
      teste_rede::GravarArquivo(p.Arquivo, "%PDF-1.4 teste");
    };
    return run.Executa(args);
  }
  // Returns the text description of message `n` made by the Python parser. `n` counts messages
  // since the server started, not since the last run.
  std::string Arvore(int n) {
    return teste_rede::Saida({teste_rede::Python(), kTestdata + "ler_email.py",
                              caixa_ + "/msg-" + std::to_string(n) + ".eml"});
  }
  // The tree with text contents and binary digests cut off, plus the text bodies apart.
  static std::string Estrutura(const std::string& arvore) {
    std::string out;
    std::istringstream in(arvore);
    for (std::string l; std::getline(in, l);) {
      // `rfind(x, 0) == 0` tests for a prefix. These two headers are left out of the comparison.
      if (l.rfind("X-Mailer", 0) == 0 || l.rfind("X-Priority", 0) == 0) continue;
      // Cuts each line at the part that varies: `text/xml disp=attachment file=aNF-e.xml 75 bytes
      // sha256=...` becomes `text/xml disp=attachment file=aNF-e.xml`. Lengths and contents are
      // therefore checked on the uncut tree.
      l = std::regex_replace(l, std::regex(" descr=.*$| [0-9]+ bytes sha256=.*$"), "");
      out += l + "\n";
    }
    return out;
  }
  // The file holds the sender and then the recipients, one per line. Comparing the whole text also
  // proves that no further recipient was added to the session.
  std::string Envelope(int n) { return LerArquivo(caixa_ + "/msg-" + std::to_string(n) + ".env"); }

  TSuiteFolder folder_;
  fs::path base_;
  std::string caixa_;
  TDBConnection db_;
  // Null until `Servidor` runs; resetting it stops the server.
  std::unique_ptr<teste_rede::TProcessoServidor> servidor_;
  std::vector<std::string> erros_;
  std::vector<lumeport::TPedidoPDF> pedidos_;
};

// The "-" argument stands for no given address, so the stored ones are used, in a fixed order:
// accountant, recipient, then the recipient's extra addresses. The last argument chooses between
// invoice (FALSE) and correction letter (TRUE).
TEST_F(LumeportTest, AuthorisedInvoiceGoesToTheAccountantTheRecipientAndItsActiveAddresses) {
  Servidor();
  Dados();
  EXPECT_EQ(Roda({"15", "1", "-", "FALSE"}), lumeport::csEnviado);
  // The streamed `front()` is evaluated only when the check fails, and then the list has an
  // element.
  EXPECT_TRUE(erros_.empty()) << erros_.front();
  EXPECT_EQ(Envelope(1), "<nfe@empresa.com.br>\n<contador@escritorio.com.br>\n");
  EXPECT_EQ(Envelope(2), "<nfe@empresa.com.br>\n<cliente@exemplo.com.br>\n");
  EXPECT_EQ(Envelope(3), "<nfe@empresa.com.br>\n<compras@exemplo.com.br>\n");
  // A fourth message would mean that the inactive address was also used.
  EXPECT_FALSE(fs::exists(caixa_ + "/msg-4.eml"));
  const std::string estrutura =
      "From: \"Empresa <Teste> & Cia\" <nfe@empresa.com.br>\n"
      "To: contador@escritorio.com.br\n"
      "Subject: Segue arquivo XML/DANFE da Nota Fiscal Eletrônica n.º 123\n"
      "multipart/mixed\n"
      "  multipart/alternative\n"
      "    text/plain disp=inline charset=iso-8859-1\n"
      "    text/html disp=inline charset=iso-8859-1\n"
      "  text/xml disp=attachment file=" +
      kChave +
      "NF-e.xml\n"
      "  application/pdf disp=attachment file=" +
      kChave + "NFe.pdf\n";
  const std::string arvore = Arvore(1);
  EXPECT_EQ(Estrutura(arvore), estrutura) << arvore;
  // database values are escaped in the HTML body
  EXPECT_NE(arvore.find("Razão Social   : Cliente &lt;b&gt;Ltda&lt;/b&gt;\\r\\n<br>"),
            std::string::npos)
      << arvore;
  // The same name stands unescaped in the From header above; escaping belongs to the HTML body
  // only.
  EXPECT_NE(arvore.find("Sistema de Nota Fiscal Eletrônica da Empresa &lt;Teste&gt; &amp; Cia"),
            std::string::npos);
  // The document is printed with the punctuation of the invoice row, not as the bare digits of the
  // recipient row.
  EXPECT_NE(arvore.find("CNPJ                :  99.888.777/0001-66"), std::string::npos);
  // The parser prints line breaks as the visible characters `\r\n`, which is why the backslashes
  // are doubled here.
  EXPECT_NE(
      arvore.find(
          "Prezado Cliente\\r\\n<br>\\r\\nVocê está recebendo em anexo o arquivo XML e a DANFE "
          "referente a Nota Fiscal Eletrônica de número [123] emitida para:\\r\\n"),
      std::string::npos)
      << arvore;
  // the XML attachment is the stored one, unchanged
  EXPECT_NE(arvore.find(kChave + "NF-e.xml " + std::to_string(XmlAutorizado().size()) + " bytes"),
            std::string::npos);
  // One request for three messages: the PDF is made once and attached to all of them. `ASSERT`
  // stops the test here, since the lines below index the first element.
  ASSERT_EQ(pedidos_.size(), 1u);
  // The configuration's DANFE type 'R' selects the portrait template.
  EXPECT_EQ(pedidos_[0].Modelo, TacUtils::PathEXE() + "Report/DANFeRetrato_Basic.fr3");
  EXPECT_EQ(pedidos_[0].CasasDecimaisVUnCom, 4);
  EXPECT_EQ(pedidos_[0].CasasDecimaisQCom, 3);
  EXPECT_EQ(pedidos_[0].XMLNFe, XmlAutorizado());
  // the attachments of the run do not stay behind
  EXPECT_FALSE(fs::exists(lumeport::Tdm::PastaTemp() + kChave + "NF-e.xml"));
  EXPECT_FALSE(fs::exists(lumeport::Tdm::PastaTemp() + kChave + "NFe.pdf"));
}

TEST_F(LumeportTest, CancelledInvoiceGoesWithTheCancellationXmlAndTheRecipientsSubject) {
  Servidor();
  Dados();  // the DANFE is sent with authorised invoices: a cancellation carries its XML only
  Exec("UPDATE NF SET NF_EMITIDA = '2' WHERE NF_ID = 15");
  EXPECT_EQ(Roda({"15", "1", "-", "FALSE"}), lumeport::csEnviado);
  // No PDF is requested although the configuration has DANFE sending switched on.
  EXPECT_TRUE(pedidos_.empty());
  const std::string a1 = Arvore(1), a2 = Arvore(2);
  EXPECT_EQ(Estrutura(a1),
            "From: \"Empresa <Teste> & Cia\" <nfe@empresa.com.br>\n"
            "To: contador@escritorio.com.br\n"
            "Subject: Segue arquivo XML de Cancelamento da Nota Fiscal Eletrônica n.º 123\n"
            "multipart/mixed\n"
            "  multipart/alternative\n"
            "    text/plain disp=inline charset=iso-8859-1\n"
            "    text/html disp=inline charset=iso-8859-1\n"
            "  text/xml disp=attachment file=" +
                kChave + "-CancelamentoNF-e.xml\n");
  EXPECT_NE(
      a2.find("Subject: Segue arquivo XML de Cancelamento da Nota Fiscal Eletrônica n.º 123\n"),
      std::string::npos)
      << a2;
  // The length tells the two stored documents apart: the cancellation text has 40 bytes, so
  // attaching the authorised XML under this name would fail.
  EXPECT_NE(a1.find(kChave + "-CancelamentoNF-e.xml " +
                    std::to_string(std::string("<procEventoNFe>cancelada</procEventoNFe>").size()) +
                    " bytes"),
            std::string::npos)
      << a1;
}

TEST_F(LumeportTest, CorrectionLetterCarriesItsXmlAndEventPdf) {
  Servidor();
  Dados();
  // Every accented character in this text exists in ISO-8859-1, the charset of the body, so it can
  // be expected back exactly.
  Exec("UPDATE NF_CARTA_CORRECAO SET NFCC_CORRECAO = ? WHERE NFCC_ID = 17",
       {TDBValue::Text("Endereço de entrega: Avenida São João, nº 120")});
  EXPECT_EQ(Roda({"17", "1", "-", "TRUE"}), lumeport::csEnviado);
  EXPECT_EQ(Envelope(1), "<nfe@empresa.com.br>\n<contador@escritorio.com.br>\n");
  EXPECT_EQ(Envelope(2), "<nfe@empresa.com.br>\n<cliente@exemplo.com.br>\n");
  EXPECT_EQ(Envelope(3), "<nfe@empresa.com.br>\n<compras@exemplo.com.br>\n");
  const std::string arvore = Arvore(1);
  // The two attachments are named from different sources: the XML from the invoice key, the PDF
  // from the event's own Id with "ID" removed.
  EXPECT_EQ(Estrutura(arvore),
            "From: \"Empresa <Teste> & Cia\" <nfe@empresa.com.br>\n"
            "To: contador@escritorio.com.br\n"
            "Subject: Carta de Correção Eletrônica. Referente a NF-e de Número 123\n"
            "multipart/mixed\n"
            "  multipart/alternative\n"
            "    text/plain disp=inline charset=iso-8859-1\n"
            "    text/html disp=inline charset=iso-8859-1\n"
            "  text/xml disp=attachment file=" +
                kChave +
                "CC-e.xml\n"
                "  application/pdf disp=attachment file=" +
                kIdEvento.substr(2) + "-procEventoNFe.pdf\n")
      << arvore;
  // the correction as written, accents kept
  EXPECT_NE(arvore.find("Correção: Endereço de entrega: Avenida São João, nº 120"),
            std::string::npos)
      << arvore;
  ASSERT_EQ(pedidos_.size(), 1u);
  EXPECT_EQ(pedidos_[0].Tipo, lumeport::TPedidoPDF::TTipo::tpEvento);
  EXPECT_EQ(pedidos_[0].XMLEvento, XmlEvento());
  EXPECT_EQ(pedidos_[0].Modelo, TacUtils::PathEXE() + "Report/EVENTOS.fr3");
  // started with an address: only that address
  EXPECT_EQ(Roda({"17", "1", "Outro@Exemplo.com.br", "TRUE"}), lumeport::csEnviado);
  // The server has gone on counting, so the second run's message is number 4. The address typed
  // with capitals is delivered in lower case.
  EXPECT_EQ(Envelope(4), "<nfe@empresa.com.br>\n<outro@exemplo.com.br>\n");
  // A given address also replaces the accountant here, unlike the imported invoice, which goes to
  // both.
  EXPECT_FALSE(fs::exists(caixa_ + "/msg-5.eml"));
}

TEST_F(LumeportTest, ImportedInvoiceGoesAsPlainTextToTheAccountantAndTheGivenAddress) {
  Servidor();
  Dados();
  // Three arguments are enough for an imported invoice: the TRUE/FALSE one is absent.
  EXPECT_EQ(Roda({"16", "1", "dest-a@exemplo.com.br"}), lumeport::csEnviado);
  EXPECT_EQ(Envelope(1), "<nfe@empresa.com.br>\n<contador@escritorio.com.br>\n");
  EXPECT_EQ(Envelope(2), "<nfe@empresa.com.br>\n<dest-a@exemplo.com.br>\n");
  const std::string arvore = Arvore(2);
  // There is no `multipart/alternative` level: the body is a single plain text part, next to the
  // same two kinds of attachment as an invoice.
  EXPECT_EQ(Estrutura(arvore),
            "From: \"Empresa <Teste> & Cia\" <nfe@empresa.com.br>\n"
            "To: dest-a@exemplo.com.br\n"
            "Subject: Segue arquivo XML/DANFE da Nota Fiscal Eletrônica n.º 456\n"
            "multipart/mixed\n"
            "  text/plain disp=inline charset=iso-8859-1\n"
            "  text/xml disp=attachment file=" +
                kChaveImp +
                "NF-e.xml\n"
                "  application/pdf disp=attachment file=" +
                kChaveImp + "NFe.pdf\n")
      << arvore;
  // the plain text keeps its accents
  EXPECT_NE(arvore.find("Sistema de Nota Fiscal Eletrônica da Fantasia"), std::string::npos)
      << arvore;
  EXPECT_NE(arvore.find("Razão Social   : Importado SA"), std::string::npos) << arvore;
  EXPECT_NE(arvore.find("Nota Fiscal Eletrônica de número [456]"), std::string::npos) << arvore;
  // Guards against accents being dropped by the conversion: the unaccented spelling must not occur
  // anywhere in the message.
  EXPECT_EQ(arvore.find("Eletronica"), std::string::npos) << arvore;
}

TEST_F(LumeportTest, RecipientMismatchOrIncompleteAccountSendsNothing) {
  Servidor();
  Dados();
  Exec("UPDATE DESTINATARIO SET DEST_CNPJCPF = '11111111000111'");
  // A recipient whose document differs from the invoice's stops the whole run: not even the
  // accountant gets a message, and it counts as nothing to send, not as an error.
  EXPECT_EQ(Roda({"15", "1", "-", "FALSE"}), lumeport::csNadaAEnviar);
  // The document is put back first, so the second run can stop only because of the account's
  // missing password.
  Exec("UPDATE DESTINATARIO SET DEST_CNPJCPF = '99888777000166'");
  Exec("UPDATE CONFIGURACAO_CONTA_EMAIL SET CONFIGEMAIL_SENHA = NULL");
  EXPECT_EQ(Roda({"15", "1", "-", "FALSE"}), lumeport::csNadaAEnviar);
  EXPECT_TRUE(erros_.empty());
  EXPECT_FALSE(fs::exists(caixa_ + "/msg-1.eml"));
}

// The PDFs the program writes itself, with the DANFE component and the suite's templates: an
// authorised invoice's DANFE and a correction letter's event report, read back with pdftotext
// from the delivered messages.
const std::string kChaveReal = "35200112345678000195550010000000011876543210";

// A complete event with its registration reply, as the report component needs. The reply's
// protocol ends in 777 while the table row's ends in 003, so finding 777 in the PDF proves that it
// was read from the XML.
std::string CartaCorrecaoReal() {
  const std::string id = "ID110110" + kChaveReal + "01";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento "
         "versao=\"1.00\"><infEvento Id=\"" +
         id + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" +
         kChaveReal +
         "</chNFe><dhEvento>2020-01-20T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>Carta de Correcao</descEvento><xCorrecao>ONDE SE LE PESO 12,500 LEIA-SE "
         "PESO 12,750</xCorrecao><xCondUso>A Carta de Correcao e disciplinada pelo paragrafo "
         "1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970</xCondUso></detEvento>"
         "</infEvento></evento><retEvento versao=\"1.00\"><infEvento Id=\"ID135200000000777\">"
         "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
         "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
         kChaveReal +
         "</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
         "<dhRegEvento>2020-01-20T10:00:05-03:00</dhRegEvento><nProt>135200000000777</nProt>"
         "</infEvento></retEvento></procEventoNFe>";
}

TEST_F(LumeportTest, DanfeAndEventPdfsComeFromTheReportComponent) {
  Servidor();
  Dados();
  // the templates beside the program, as the installation puts them
  fs::copy(std::string(TESSALY_SOURCE_DIR) + "/Report", fs::path(TacUtils::PathEXE()) / "Report",
           fs::copy_options::recursive);
  const std::string proc =
      LerArquivo(std::string(TESSALY_SOURCE_DIR) + "/nfe/component/testdata/nfeProc_v4.00.xml");
  // The row's key names the attachments and the XML supplies what is printed, so both are replaced
  // together. The document number of the recipient stays as `Dados` stored it.
  Exec("UPDATE NF SET NF_XML_AUTORIZADO = ?, NF_CHAVE_NFE = ? WHERE NF_ID = 15",
       {TDBValue::Text(proc), TDBValue::Text(kChaveReal)});
  Exec("UPDATE NF_CARTA_CORRECAO SET NFCC_XML = ?, NFCC_CHAVE_NFE = ? WHERE NFCC_ID = 17",
       {TDBValue::Text(CartaCorrecaoReal()), TDBValue::Text(kChaveReal)});
  // Unlike `Roda`, this leaves `GeraPDF` alone, so the real report component and the copied
  // templates are used.
  auto roda = [&](const std::vector<std::string>& args) {
    lumeport::TfrmPrincipal run;  // the program's own PDF writer
    run.OnErro = [this](const std::string& l) { erros_.push_back(l); };
    return run.Executa(args);
  };
  // The attachment `nome` of message n, as a file, and its text.
  const std::string script = (folder_.Folder() / "anexo.py").string();
  teste_rede::GravarArquivo(script,
                            "import email, sys\n"
                            "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                            "for p in m.walk():\n"
                            "    if p.get_filename() == sys.argv[2]:\n"
                            "        open(sys.argv[3], 'wb').write(p.get_payload(decode=True))\n");
  // Extracts the attachment `nome` from message `n`, checks that it begins with the PDF signature,
  // and returns its text; `-layout` keeps the printed arrangement and `-` sends the text to
  // standard output.
  auto texto = [&](int n, const std::string& nome) {
    const std::string pdf = (folder_.Folder() / nome).string();
    EXPECT_EQ(teste_rede::Executar({teste_rede::Python(), script,
                                    caixa_ + "/msg-" + std::to_string(n) + ".eml", nome, pdf}),
              0);
    EXPECT_EQ(LerArquivo(pdf).rfind("%PDF", 0), 0u) << nome;
    return teste_rede::Saida({"pdftotext", "-layout", pdf, "-"});
  };
  // The access key is printed in blocks of four, so 44 digits give eleven groups starting "3520
  // 0112 3456". A search for the unbroken key would not match.
  std::string grupos;
  for (size_t p = 0; p < kChaveReal.size(); p += 4)
    grupos += (p ? " " : "") + kChaveReal.substr(p, 4);

  EXPECT_EQ(roda({"15", "1", "-", "FALSE"}), lumeport::csEnviado);
  EXPECT_TRUE(erros_.empty()) << erros_.front();
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string t = texto(n, kChaveReal + "NFe.pdf");
    EXPECT_NE(t.find("DANFE"), std::string::npos) << t;
    EXPECT_NE(t.find(grupos), std::string::npos) << t;
    EXPECT_NE(t.find("135200000000001"), std::string::npos) << t;  // the protocol
  }

  EXPECT_EQ(roda({"17", "1", "-", "TRUE"}), lumeport::csEnviado);
  EXPECT_TRUE(erros_.empty()) << erros_.front();
  const std::string nome = "110110" + kChaveReal + "01-procEventoNFe.pdf";
  // Numbers 4 to 6, because the invoice run above already produced three messages on the same
  // server.
  for (int n = 4; n <= 6; ++n) {
    SCOPED_TRACE(n);
    const std::string t = texto(n, nome);
    // The XML has "Carta de Correcao" without accents, so this title cannot be a copy of its
    // description field.
    EXPECT_NE(t.find("CARTA DE CORREÇÃO"), std::string::npos) << t;
    EXPECT_NE(t.find("LEIA-SE"), std::string::npos) << t;
    EXPECT_NE(t.find("135200000000777"), std::string::npos) << t;
    EXPECT_NE(t.find(grupos), std::string::npos) << t;
  }
  EXPECT_FALSE(fs::exists(lumeport::Tdm::PastaTemp() + nome));
}

// The receipt routines are the main program's, switched to keep SEFAZ's reasons as received.
TEST(LumeportComponente, KeepsReceiptReasonsAsReceivedAndPrintsThroughItsDanfe) {
  // Needs neither database nor server: constructing the object is enough to set up the component
  // and its report.
  lumeport::Tdm dm;
  EXPECT_TRUE(dm.ZUZaNFe1->Configuracoes().Geral().MotivoComoRecebido());
  // The component refers to the very report object that `Danfe` owns, so replacing `Danfe` alone
  // would leave it with the old pointer.
  EXPECT_EQ(dm.ZUZaNFe1->DANFE(), dm.Danfe.get());
  EXPECT_FALSE(dm.Danfe->MostraPreview);
  // A new component has the option off, which shows that the value seen above is set by `Tdm` and
  // is not the default.
  EXPECT_FALSE(TZUZaNFe().Configuracoes().Geral().MotivoComoRecebido());
}

// The program itself, started as the main program starts it, while this test holds the same
// embedded database open: its exit status and its error line per outcome.
// The automatic e-mail and the operator's "Enviar XML por E-Mail" of one invoice, at once: each
// run sends every message with its XML (the stub note prints no DANFE), and leaves no
// attachment behind.
TEST_F(LumeportTest, RunsAtOnceForOneInvoiceEachSendItsAttachments) {
  Servidor();
  Dados();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Points the child processes at the configuration inside the fixture's folder instead of the
  // user's own.
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((folder_.Folder() / "config").string()));
  constexpr int kExecucoes = 4;  // each sends three messages
  std::vector<std::unique_ptr<QProcess>> runs;
  for (int i = 0; i < kExecucoes; ++i) {
    runs.push_back(std::make_unique<QProcess>());
    runs.back()->setProcessEnvironment(env);
    runs.back()->start(LUMEPORT_EXE, {"15", "1", "-", "FALSE"});
  }
  // Other tests may be running the program at the same time: look only at these runs' folders.
  std::vector<std::string> pids;
  // The ids are collected before waiting, because `processId()` returns 0 once a process has
  // ended.
  for (auto& p : runs) pids.push_back(std::to_string(p->processId()));
  for (auto& p : runs) {
    EXPECT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), lumeport::csEnviado) << p->readAllStandardError().toStdString();
  }
  // Messages of the four runs interleave, so the recipient of a given number is unknown; what must
  // hold for all twelve is the XML with its full length.
  for (int n = 1; n <= 3 * kExecucoes; ++n) {
    SCOPED_TRACE(n);
    const std::string arvore = Arvore(n);
    EXPECT_NE(arvore.find(kChave + "NF-e.xml " + std::to_string(XmlAutorizado().size()) + " bytes"),
              std::string::npos)
        << arvore;
  }
  EXPECT_FALSE(fs::exists(caixa_ + "/msg-" + std::to_string(3 * kExecucoes + 1) + ".eml"));
  // `Tdm::PastaTemp()` would name this test's own process id, so the children's folders are worked
  // out from the executable's location.
  const fs::path temp = fs::path(LUMEPORT_EXE).parent_path() / "Temp";
  // An empty folder may remain after a run; only files that begin with the invoice key count as
  // left behind.
  for (const std::string& pid : pids)
    if (fs::exists(temp / pid))
      for (const auto& e : fs::recursive_directory_iterator(temp / pid))
        EXPECT_FALSE(e.path().filename().string().rfind(kChave, 0) == 0) << e.path();
}

TEST_F(LumeportTest, ProgramExitCodesAndErrorLines) {
  Servidor({"--recusar-login", "100"});
  // With DANFE sending off no PDF is produced, so the cases depend on records and server answers
  // alone.
  Dados("N");
  struct Caso {
    const char* name;
    QStringList args;
    int codigo;
    std::string linha;  // the standard error starts so
  };
  // The first three cases end on the id or the missing record, before any session. The last
  // reaches the server, and its line names the accountant, the first address tried, with the
  // capitals stored in the configuration.
  const std::vector<Caso> casos = {
      {"bad id",
       {"x15", "1", "-", "FALSE"},
       lumeport::csIdInvalido,
       "Erro. Identificador do registro inválido: \"x15\"."},
      {"missing invoice",
       {"99", "1", "-", "FALSE"},
       lumeport::csRegistroAusente,
       "Erro. Nota fiscal 99 não encontrada."},
      {"missing correction letter",
       {"99", "1", "-", "TRUE"},
       lumeport::csRegistroAusente,
       "Erro. Carta de correção 99 não encontrada."},
      {"refused login",
       {"15", "1", "-", "FALSE"},
       lumeport::csLoginRecusado,
       "Erro. Não foi possível enviar o e-mail para Contador@Escritorio.com.br: 535"},
  };
  auto roda = [&](const QStringList& args, int& codigo) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((folder_.Folder() / "config").string()));
    p.setProcessEnvironment(env);
    p.start(LUMEPORT_EXE, args);
    // The process id has to be read while the program is running, since after it ends the call
    // gives 0 and the path would name the wrong folder.
    const fs::path pasta =
        fs::path(LUMEPORT_EXE).parent_path() / "Temp" / std::to_string(p.processId());
    EXPECT_TRUE(p.waitForFinished(120000));
    codigo = p.exitCode();
    // a send that failed leaves no attachment behind either
    if (fs::exists(pasta))
      for (const auto& e : fs::recursive_directory_iterator(pasta)) ADD_FAILURE() << e.path();
    return p.readAllStandardError().toStdString();
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    int codigo = -1;
    const std::string err = roda(c.args, codigo);
    EXPECT_EQ(codigo, c.codigo) << err;
    // Only the beginning is compared: a run that fails for several addresses writes further lines,
    // and the server's reply continues after the code.
    EXPECT_EQ(err.rfind(c.linha, 0), 0u) << err;
    // The password stored by `Dados` must not show up in the error output, whatever the outcome.
    EXPECT_EQ(err.find("segredo"), std::string::npos);
  }
  // an unreachable server: nothing listens on the account's port any more
  const int porta = servidor_->Porta;
  // The port was copied just before, because `servidor_` is null from here on.
  servidor_.reset();
  Exec("UPDATE CONFIGURACAO_CONTA_EMAIL SET CONFIGEMAIL_SMTP_PORTA = ?",
       {TDBValue::Integer(porta)});
  int codigo = -1;
  const std::string err = roda({"15", "1", "-", "FALSE"}, codigo);
  // A refused connection has its own status, distinct from the refused login above, so the caller
  // can tell the two apart.
  EXPECT_EQ(codigo, lumeport::csServidorInacessivel) << err;
  EXPECT_EQ(
      err.rfind("Erro. Não foi possível enviar o e-mail para Contador@Escritorio.com.br: ", 0), 0u)
      << err;
}

}  // namespace
