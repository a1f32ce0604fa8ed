/*
 * Checks the mail component from outside: a message is either saved with SaveToFile and read back
 * by Python's e-mail parser, or sent to a local SMTP server process that leaves the received
 * message, its envelope and a command log in the test's directory. The fixture owns that directory
 * and the server; a sending test calls Iniciar first, then Configurar, then fills in the content.
 * Table-driven tests build a new component for each row, so no content or last error passes from
 * one row to the next. The last two tests repeat a failed and a good send in a worker thread and
 * wait for it before reading results.
 */
#include "dfe/core/TVUDiDezu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/net/TConfiancaTLS.h"
#include "platform/net/testsupport/ServidorTeste.h"

using teste_rede::LerArquivo;
using teste_rede::Pki;
using teste_rede::Saida;
using teste_rede::TProcessoServidor;

namespace {

// Runs the reader script on a saved message and returns what it prints: the header fields, then
// one indented line for each MIME part. Reading with a second implementation means an encoding
// mistake in the component can't cancel itself out.
std::string Arvore(const std::string& eml) {
  return Saida({teste_rede::Python(), "testdata/ler_email.py", eml});
}

class TVUDiDezuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique suffix over the X's, so the template has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/tessaly-mail-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    // The server goes first, since it was started on this directory and writes its log and
    // messages there.
    servidor.reset();
    std::filesystem::remove_all(dir);
  }
  void Iniciar(std::vector<std::string> extra = {}) {
    std::vector<std::string> a = {
        "--cert", Pki().P("servidor.pem"), "--key", Pki().P("servidor.key"), "--dir", dir};
    // Extra options come after the defaults. StartTlsTrustsTheInstalledChain relies on this: it
    // passes a second --cert and --key and expects those to be the ones presented.
    a.insert(a.end(), extra.begin(), extra.end());
    // A second call, as in the rows of FailuresAndRetries, constructs the new server before the
    // assignment destroys the old one, so both exist for a moment. Nothing here depends on a fixed
    // port, as Configurar asks the current server for its own.
    servidor = std::make_unique<TProcessoServidor>("testdata/servidor_smtp.py", a);
  }
  void Configurar(TVUDiDezu& m) {
    m.SetHost("127.0.0.1");
    // Reads the port through `servidor`, which is null until Iniciar has run, so Configurar must
    // come after it.
    m.SetPort(std::to_string(servidor->Porta));
    m.SetUsername("usuario");
    m.SetPassword("segredo");
    // STARTTLS is the default for the tests; ImplicitTlsWorks has to switch this off and SSL on.
    m.SetSetTLS(true);
    m.SetCAFile(Pki().P("ca.pem"));
    m.TimeOut = 5000;
    m.From = "nfe@empresa.com.br";
    m.FromName = "Empresa Teste";
  }
  // A message with both bodies and two attachments, one from a file and one from memory.
  void Compor(TVUDiDezu& m) {
    // Sets content only. The sender must come from Configurar or from the test itself, which is
    // why the SaveToFile test assigns From and FromName before calling this.
    m.IsHTML = true;
    m.Subject = "NF-e nº 123 autorizada";
    m.AddAddress("cliente@exemplo.com.br");
    m.AddCC("contador@exemplo.com.br", "Escritório Contábil");
    m.AddBCC("arquivo@empresa.com.br");
    m.Body = {"<html><body><p>Segue a nota fiscal.</p></body></html>"};
    m.AltBody = {"Segue a nota fiscal."};
    std::string xml = dir + "/35201211222333000181550010000001231000001239-nfe.xml";
    teste_rede::GravarArquivo(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe>ção</NFe>");
    // With the empty description the part is labelled with the bare file name, without its
    // directory, as kArvoreEsperada shows. The 54 bytes there are 38 for the XML declaration, 11
    // for the two tags and 5 for "ção" in UTF-8, so the file must travel byte for byte.
    m.AddAttachment(xml, "", TMailAttachmentDisposition::adAttachment);
    // The explicit length carries the content past its zero byte; built from the literal alone,
    // the string would end after the 9 bytes of the first line. The 20 is the size that the saved
    // message's PDF line is checked against.
    pdf = std::string("%PDF-1.4\n\x00\x01\xff binário", 20);
    m.AddAttachment(&pdf, "danfe.pdf", TMailAttachmentDisposition::adAttachment);
  }
  // Counts occurrences in the server's command log, case-sensitively and anywhere in a line, so a
  // pattern has to be text that no other command contains. The search resumes one character after
  // each hit, and a pattern that is absent gives 0.
  int Contar(const std::string& padrao) {
    std::string log = LerArquivo(dir + "/comandos.log");
    int n = 0;
    for (size_t p = log.find(padrao); p != std::string::npos; p = log.find(padrao, p + 1)) ++n;
    return n;
  }

  std::string dir;
  // A member, so that the address given to AddAttachment in Compor stays valid for the rest of the
  // test.
  std::string pdf;
  std::unique_ptr<TProcessoServidor> servidor;
};

// Only the beginning of the tree: it stops at "sha256=" so that no digest is fixed here, and
// callers compare a prefix of this length. Indentation shows nesting: the two bodies sit inside
// multipart/alternative, while the XML is its sibling under multipart/mixed. The blind copy that
// Compor adds has no line.
const char* kArvoreEsperada =
    "From: Empresa Teste <nfe@empresa.com.br>\n"
    "To: cliente@exemplo.com.br\n"
    "CC: Escritório Contábil <contador@exemplo.com.br>\n"
    "Subject: NF-e nº 123 autorizada\n"
    "X-Mailer: Synapse - VUDiDezu\n"
    "X-Priority: 3\n"
    "multipart/mixed\n"
    "  multipart/alternative\n"
    "    text/plain disp=inline charset=utf-8 descr=Message text 'Segue a nota fiscal.\\r\\n'\n"
    "    text/html disp=inline charset=utf-8 descr=HTML text "
    "'<html><body><p>Segue a nota fiscal.</p></body></html>\\r\\n'\n"
    "  text/xml disp=attachment file=35201211222333000181550010000001231000001239-nfe.xml "
    "descr=35201211222333000181550010000001231000001239-nfe.xml 54 bytes sha256=";

TEST_F(TVUDiDezuTest, HtmlMessageWithBothBodiesIsAlternativeBesideItsAttachments) {
  TVUDiDezu m;
  m.From = "nfe@empresa.com.br";
  m.FromName = "Empresa Teste";
  Compor(m);
  m.SaveToFile(dir + "/m.eml");
  std::string arvore = Arvore(dir + "/m.eml");
  ASSERT_EQ(arvore.substr(0, strlen(kArvoreEsperada)), kArvoreEsperada) << arvore;
  // The two blanks after the line break place the PDF at the same level as the XML, beside the
  // alternative part and not inside it. The digest is matched by shape only.
  EXPECT_TRUE(std::regex_search(
      arvore, std::regex("\n  application/pdf disp=attachment file=danfe.pdf descr=danfe.pdf 20 "
                         "bytes sha256=[0-9a-f]{12}\n$")))
      << arvore;
  // SaveToFile uses the content once.
  EXPECT_EQ(m.Attachments().Count(), 0);
  EXPECT_TRUE(m.MIMEMess().Header.ToList.empty());
  EXPECT_EQ(m.From, "nfe@empresa.com.br");
}

// An HTML-only message still reads in a reader that shows no HTML, and every message carries
// its own identifier under the sender's domain (one given by the caller stays the only one).
TEST_F(TVUDiDezuTest, HtmlOnlyMessageGetsItsTextPartAndEveryMessageAnIdentifier) {
  // Composes the same message in a new component on each call, so two results may differ in their
  // identifiers although nothing in the input did.
  auto compoe = [&](const std::string& arquivo, const std::vector<std::string>& cabecalhos) {
    TVUDiDezu m;
    m.From = "nfe@empresa.com.br";
    m.IsHTML = true;
    m.DefaultCharset = TMimeChar::ISO_8859_1;
    m.AddAddress("a@b.com");
    m.Subject = "s";
    // Input for the derived text part. The style text vanishes, entities are decoded, a paragraph
    // end or <br> breaks the line, the three blanks in "de   n&uacute;mero" become one, the three
    // <br> leave a single empty line, and the two table cells are parted by a blank: "Chave:
    // 3526". The literal brackets in "[12]" must survive, and the HTML part itself must stay
    // unchanged.
    m.Body = {"<html><head><style>p { color: red }</style></head><body>",
              "<p>Prezado Cliente</p>Segue a NF-e n&ordm;<br>de   n&uacute;mero [12] &amp; o "
              "evento.<br><br><br>",
              "<table><tr><td>Chave:</td><td>3526</td></tr></table></body></html>"};
    m.MIMEMess().Header.CustomHeaders = cabecalhos;
    std::string xml = std::string("<procEventoNFe/>");
    m.AddAttachment(&xml, "3526-CancelamentoNF-e.xml", TMailAttachmentDisposition::adAttachment);
    m.SaveToFile(dir + "/" + arquivo);
    return LerArquivo(dir + "/" + arquivo);
  };
  const std::string a = compoe("a.eml", {}), b = compoe("b.eml", {});
  const std::string arvore = Arvore(dir + "/a.eml");
  // Cuts size and digest off the attachment's line before comparing; "." doesn't match a line
  // break, so the rest of the tree is untouched.
  EXPECT_EQ(std::regex_replace(arvore, std::regex(" [0-9]+ bytes sha256=.*"), ""),
            "From: nfe@empresa.com.br\nTo: a@b.com\nSubject: s\nX-Mailer: Synapse - VUDiDezu\n"
            "X-Priority: 3\nmultipart/mixed\n"
            "  multipart/alternative\n"
            "    text/plain disp=inline charset=iso-8859-1 descr=Message text "
            "'Prezado Cliente\\r\\nSegue a NF-e nº\\r\\nde número [12] & o "
            "evento.\\r\\n\\r\\nChave: 3526\\r\\n'\n"
            "    text/html disp=inline charset=iso-8859-1 descr=HTML text '<html><head><style>p { "
            "color: red }</style></head><body>\\r\\n<p>Prezado Cliente</p>Segue a NF-e "
            "n&ordm;<br>de   n&uacute;mero [12] &amp; o evento.<br><br><br>\\r\\n<table><tr><td>"
            "Chave:</td><td>3526</td></tr></table></body></html>\\r\\n'\n"
            "  text/xml disp=attachment file=3526-CancelamentoNF-e.xml "
            "descr=3526-CancelamentoNF-e.xml\n")
      << arvore;
  std::smatch ma, mb;
  // Shape of a generated identifier: 24 hex digits, a dot, a number, then the domain taken from
  // From. The CR LF on both sides makes it a whole header line.
  const std::regex id("\r\nMessage-ID: (<[0-9a-f]{24}\\.[0-9]+@empresa\\.com\\.br>)\r\n");
  ASSERT_TRUE(std::regex_search(a, ma, id)) << a;
  ASSERT_TRUE(std::regex_search(b, mb, id)) << b;
  EXPECT_NE(ma[1].str(), mb[1].str());
  const std::string c = compoe("c.eml", {"Message-ID: <nota-12@empresa.com.br>"});
  // The caller's identifier has no 24 hex digits and so can't match this pattern; a match would
  // mean that a generated one had been added beside it.
  EXPECT_EQ(std::regex_search(c, id), false);
  EXPECT_NE(c.find("\r\nMessage-ID: <nota-12@empresa.com.br>\r\n"), std::string::npos) << c;
}

// IsHTML stays false, so Body is left out even though it is filled. The single text part still
// sits under multipart/mixed.
TEST_F(TVUDiDezuTest, PlainMessageUsesOnlyAltBody) {
  TVUDiDezu m;
  m.From = "nfe@empresa.com.br";
  m.AddAddress("a@b.com");
  m.Body = {"<b>html</b>"};
  m.AltBody = {"texto simples"};
  m.Subject = "s";
  m.SaveToFile(dir + "/m.eml");
  EXPECT_EQ(Arvore(dir + "/m.eml"),
            "From: nfe@empresa.com.br\nTo: a@b.com\nSubject: s\nX-Mailer: Synapse - VUDiDezu\n"
            "X-Priority: 3\nmultipart/mixed\n"
            "  text/plain disp=inline charset=utf-8 descr=Message text 'texto simples\\r\\n'\n");
}

// The tree shows text decoded with the charset that the part declares, so label and bytes must
// agree. UTF-8 bytes sent under the iso-8859-1 label would turn the "ç" of "Atenção" into two
// characters and fail the comparison.
TEST_F(TVUDiDezuTest, BodiesAreConvertedToTheMessageCharset) {
  TVUDiDezu m;
  m.From = "nfe@empresa.com.br";
  m.DefaultCharset = TMimeChar::ISO_8859_1;
  m.AddAddress("a@b.com");
  m.AltBody = {"Atenção: nota nº 5"};
  m.Subject = "Nota fiscal eletrônica";
  m.SaveToFile(dir + "/m.eml");
  EXPECT_EQ(Arvore(dir + "/m.eml"),
            "From: nfe@empresa.com.br\nTo: a@b.com\nSubject: Nota fiscal eletrônica\n"
            "X-Mailer: Synapse - VUDiDezu\nX-Priority: 3\nmultipart/mixed\n"
            "  text/plain disp=inline charset=iso-8859-1 descr=Message text "
            "'Atenção: nota nº 5\\r\\n'\n");
}

// A quote in the sender's name or an attachment's file name is quoted or encoded, never taken
// for the end of the text: Python's parser reads one sender and one file name parameter.
TEST_F(TVUDiDezuTest, QuotesInNamesInjectNoAddressOrParameter) {
  // Prints one line for each mailbox in From, then for each attachment its file name and the names
  // of its Content-Disposition parameters. An injected mailbox would add a line; an injected
  // parameter would follow "filename" after a comma.
  const char* kLer =
      "import email, email.policy, sys\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
      "for a in m['From'].addresses: print(a.display_name + '|' + a.addr_spec)\n"
      "for p in m.iter_attachments():\n"
      "  print(p.get_filename() + '|' + ','.join(p['Content-Disposition'].params))\n";
  // In the first row an unescaped quote would close the name after "Banco", turning the rest into
  // a second mailbox, and give the file name an extra parameter x. The second row needs the
  // backslash escaped as well: if only the quote were, the text's own backslash and the added one
  // would form a pair and leave the quote free to end the string. The third takes the encoded,
  // non-ASCII path.
  const struct {
    const char* name;
    std::string remetente, arquivo;
  } rows[] = {
      {"ASCII", "Banco\" <diretor@banco.example>, \"x", "a.xml\"; x=\"y.exe"},
      {"barra invertida", "Banco \\\" x", "a\\\".xml"},
      {"nao ASCII", "Ação\" <diretor@banco.example>, \"x", "nota ção\"; x=\"y.exe"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TVUDiDezu m;
    m.From = "nfe@empresa.com.br";
    m.FromName = row.remetente;
    m.AddAddress("a@b.com");
    m.Subject = "s";
    m.AltBody = {"t"};
    const std::string dados = "x";
    m.AddAttachment(&dados, row.arquivo, TMailAttachmentDisposition::adAttachment);
    m.SaveToFile(dir + "/m.eml");
    EXPECT_EQ(Saida({teste_rede::Python(), "-c", kLer, dir + "/m.eml"}),
              row.remetente + "|nfe@empresa.com.br\n" + row.arquivo + "|filename\n");
  }
}

TEST_F(TVUDiDezuTest, AddressSplittingRules) {
  struct Row {
    const char* name;
    std::string email, nome;
    std::vector<std::string> esperado;
  } rows[] = {
      {"semicolon splits", "a@x.com; b@x.com", "", {"a@x.com", "b@x.com"}},
      {"comma splits when there is no semicolon", "a@x.com,b@x.com", "", {"a@x.com", "b@x.com"}},
      {"bar splits last", "a@x.com|b@x.com", "", {"a@x.com", "b@x.com"}},
      {"a name keeps the text whole",
       "a@x.com;b@x.com",
       "Fulano",
       {"\"Fulano\" <a@x.com;b@x.com>"}},
      {"quotes protect a delimiter",
       "\"Silva, J\" <j@x.com>;k@x.com",
       "",
       {"\"Silva, J\" <j@x.com>", "k@x.com"}},
      {"empty text is one empty recipient", "", "", {""}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TVUDiDezu m;
    m.AddAddress(row.email, row.nome);
    EXPECT_EQ(m.MIMEMess().Header.ToList, row.esperado);
  }
}

TEST_F(TVUDiDezuTest, SmallRulesOfTheComponent) {
  TVUDiDezu m;
  m.SetAttempts(0);
  EXPECT_EQ(m.Attempts(), 1);
  std::string s = "x";
  m.AddAttachment(&s);
  ASSERT_EQ(m.Attachments().Count(), 1);
  // The nine digits are hour, minute, second and milliseconds (2+2+2+3): at 14:05:09.037 the name
  // would be file_140509037.
  EXPECT_TRUE(std::regex_match(m.Attachments()[0].FileName, std::regex("file_[0-9]{9}")));
  EXPECT_EQ(m.Attachments()[0].Disposition, TMailAttachmentDisposition::adInline);

  struct Row {
    const char* name;
    std::function<void(TVUDiDezu&)> f;
    std::string msg;
  } rows[] = {
      {"missing file", [](TVUDiDezu& x) { x.AddAttachment(std::string("/nao/existe.xml")); },
       "Add Attachment: File not Exists."},
      {"no stream", [](TVUDiDezu& x) { x.AddAttachment(static_cast<const std::string*>(nullptr)); },
       "Add Attachment: Access Violation."},
      {"line break in an address",
       [](TVUDiDezu& x) { x.AddAddress("a@x.com\r\nBcc: intruso@y.com"); },
       "Quebra de linha não permitida em endereço de e-mail"},
      {"line break in a name", [](TVUDiDezu& x) { x.AddCC("a@x.com", "Nome\nBcc: y"); },
       "Quebra de linha não permitida em endereço de e-mail"},
      {"line break in the subject",
       [](TVUDiDezu& x) {
         // Subject is a public field, so assigning it checks nothing; the refusal comes when
         // SaveToFile composes the message. FromName in the next row works the same way, whereas
         // the Add methods refuse at once.
         x.Subject = "Oi\r\nBcc: intruso@y.com";
         x.SaveToFile("");
       },
       "Quebra de linha não permitida em Subject"},
      {"line break in the sender name",
       [](TVUDiDezu& x) {
         x.FromName = "Empresa\nX: y";
         x.SaveToFile("");
       },
       "Quebra de linha não permitida em FromName"},
      {"no server", [](TVUDiDezu& x) { x.Send(false); }, "SMTP Error: Server not informed"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TVUDiDezu x;
    try {
      row.f(x);
      // Reached only if the call returned normally. An exception of another type isn't caught
      // below and fails the test too.
      ADD_FAILURE() << "no error";
    } catch (const EVUDiDezuException& e) {
      EXPECT_EQ(e.what(), row.msg);
    }
  }
  // A handler that takes the error makes the operation end silently.
  TVUDiDezu y;
  std::string visto;
  // Clearing the flag turns the failure into a plain return, so the caller of AddAttachment learns
  // of it only through this handler.
  y.OnMailException = [&](const TVUDiDezu&, const std::exception& e, bool& t) {
    visto = e.what();
    t = false;
  };
  EXPECT_NO_THROW(y.AddAttachment(std::string("/nao/existe.xml")));
  EXPECT_EQ(visto, "Add Attachment: File not Exists.");
}

// The envelope sends the address and the header shows the entry: an entry they could read as
// two different mailboxes is refused, wherever it comes in, and nothing is added.
TEST_F(TVUDiDezuTest, AnAddressTheEnvelopeAndTheHeaderCouldReadApartIsRefused) {
  // In order: a stray closing bracket, a second address after the closing bracket, the same with a
  // blank and no name, brackets in an unquoted name, an opening bracket that never closes, and a
  // quoted name without its closing quote.
  const std::string entradas[] = {
      "a@b.com>",        "\"Nome\" <a@b.com>x@y.com>", "<a@b.com> x@y.com", "Nome <b> <a@b.com>",
      "a@b.com<x@y.com", "\"Nome sem fim <a@b.com>",
  };
  // The Add methods refuse an entry when it is added. From and the header's own list can be filled
  // without passing through them, so composition has to check them again.
  const struct {
    const char* name;
    std::function<void(TVUDiDezu&, const std::string&)> f;
  } caminhos[] = {
      {"AddAddress", [](TVUDiDezu& x, const std::string& e) { x.AddAddress(e); }},
      {"AddCC", [](TVUDiDezu& x, const std::string& e) { x.AddCC(e); }},
      {"AddBCC", [](TVUDiDezu& x, const std::string& e) { x.AddBCC(e); }},
      {"AddReplyTo", [](TVUDiDezu& x, const std::string& e) { x.AddReplyTo(e); }},
      {"From",
       [](TVUDiDezu& x, const std::string& e) {
         x.From = e;
         x.SaveToFile("");
       }},
      {"the header's list",
       [](TVUDiDezu& x, const std::string& e) {
         // MIMEMess() returns a modifiable reference, so this entry reaches the list without
         // AddAddress having seen it.
         x.MIMEMess().Header.ToList.push_back(e);
         x.SaveToFile("");
       }},
  };
  for (const auto& caminho : caminhos) {
    for (const std::string& e : entradas) {
      SCOPED_TRACE(std::string(caminho.name) + ": " + e);
      TVUDiDezu x;
      try {
        caminho.f(x, e);
        ADD_FAILURE() << "no error";
      } catch (const EVUDiDezuException& erro) {
        EXPECT_EQ(erro.what(), "Endereço de e-mail inválido: " + e);
      }
      // True for names that start with "Add". The other paths are left out because the header's
      // list row puts the bad entry there itself.
      if (std::string(caminho.name).rfind("Add", 0) == 0) {
        EXPECT_TRUE(x.MIMEMess().Header.ToList.empty());
        EXPECT_TRUE(x.MIMEMess().Header.CCList.empty());
        EXPECT_TRUE(x.BCC.empty());
        EXPECT_TRUE(x.ReplyTo.empty());
      }
    }
  }
}

// A bracket inside the quoted name is the name's: the envelope and the header name one mailbox,
// as Python's e-mail parser reads the header.
TEST_F(TVUDiDezuTest, ABracketInTheQuotedNameIsTheNames) {
  Iniciar();
  TVUDiDezu m;
  Configurar(m);
  m.AddAddress("\"Compras <setor>\" <compras@exemplo.com.br>");
  m.AltBody = {"oi"};
  m.Send(false);
  EXPECT_EQ(m.GetLastSmtpError(), "");
  // The envelope file holds the sender on its first line and then the recipients in the order they
  // were given to the server.
  EXPECT_EQ(LerArquivo(dir + "/msg-1.env"), "<nfe@empresa.com.br>\n<compras@exemplo.com.br>\n");
  const char* kLer =
      "import email, email.policy, sys\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
      "for a in m['To'].addresses: print(a.display_name + '|' + a.addr_spec)\n";
  EXPECT_EQ(Saida({teste_rede::Python(), "-c", kLer, dir + "/msg-1.eml"}),
            "Compras <setor>|compras@exemplo.com.br\n");
}

TEST_F(TVUDiDezuTest, SendOverStartTlsWithLoginDeliversTheMimeTree) {
  Iniciar();
  TVUDiDezu m;
  Configurar(m);
  Compor(m);
  std::vector<TMailStatus> passos;
  // Records the progress events in order. The list expected below has no pmsSendReplyTo and one
  // event for each stage of the send.
  m.OnMailProcess = [&](const TVUDiDezu&, TMailStatus s) { passos.push_back(s); };
  m.Send(false);
  EXPECT_EQ(m.GetLastSmtpError(), "");
  using S = TMailStatus;
  EXPECT_EQ(passos, (std::vector<S>{S::pmsStartProcess, S::pmsConfigHeaders, S::pmsAddingMimeParts,
                                    S::pmsLoginSMTP, S::pmsStartSends, S::pmsSendTo, S::pmsSendCC,
                                    S::pmsSendBCC, S::pmsSendData, S::pmsLogoutSMTP, S::pmsDone}));
  // The blind copy appears here as the last recipient; the header check further down makes sure
  // that the message itself doesn't name it.
  EXPECT_EQ(LerArquivo(dir + "/msg-1.env"),
            "<nfe@empresa.com.br>\n<cliente@exemplo.com.br>\n<contador@exemplo.com.br>\n"
            "<arquivo@empresa.com.br>\n");
  std::string arvore = Arvore(dir + "/msg-1.eml");
  EXPECT_EQ(arvore.substr(0, strlen(kArvoreEsperada)), kArvoreEsperada) << arvore;
  EXPECT_EQ(arvore.find("Bcc"), std::string::npos);
  // The message is sent only after STARTTLS; authentication happened inside TLS.
  std::string log = LerArquivo(dir + "/comandos.log");
  // Compares positions in the log. If STARTTLS were missing, find would return npos, the largest
  // value, and the check would fail as well.
  EXPECT_LT(log.find("STARTTLS"), log.find("AUTH ***"));
  EXPECT_EQ(m.Attachments().Count(), 0);
}

TEST_F(TVUDiDezuTest, ImplicitTlsWorks) {
  Iniciar({"--implicito"});
  TVUDiDezu m;
  Configurar(m);
  m.SetSetTLS(false);
  m.SetSetSSL(true);
  m.AddAddress("a@x.com");
  m.AltBody = {"oi"};
  m.Send(false);
  EXPECT_EQ(m.GetLastSmtpError(), "");
  EXPECT_TRUE(std::filesystem::exists(dir + "/msg-1.eml"));
}

// STARTTLS to a server of an authority under an ICP-Brasil-like chain (its leaf alone on the
// wire): refused with the system store only, in the operator's words, and delivered once the
// installed chain holds the authority.
TEST_F(TVUDiDezuTest, StartTlsTrustsTheInstalledChain) {
  Iniciar({"--cert", Pki().P("servidor-icp.pem"), "--key", Pki().P("servidor-icp.key")});
  // The order matters, as both rounds share one server and directory: the refused round must leave
  // no message, so the delivered one can then be msg-1.
  for (const std::string cadeia : {"", "icp-cadeia.pem"}) {
    SCOPED_TRACE(cadeia);
    // Static, hence shared by the whole process: it outlives the component, and the call at the
    // end of the test resets it so that later tests don't inherit this chain.
    TConfiancaTLS::DefinirCadeiaInstalada(cadeia.empty() ? "" : Pki().P(cadeia));
    TVUDiDezu m;
    Configurar(m);
    m.SetHost("localhost");
    // Drops the test authority that Configurar set; otherwise the installed chain wouldn't be what
    // decides the outcome.
    m.SetCAFile("");
    m.AddAddress("a@x.com");
    m.AltBody = {"oi"};
    std::string erro;
    try {
      m.Send(false);
    } catch (const EVUDiDezuException& e) {
      erro = e.what();
    }
    if (cadeia.empty()) {
      EXPECT_NE(erro.find("O servidor localhost apresentou um certificado emitido por \"CN=AC "
                          "Intermediaria Teste,O=ICP-Brasil-like test root,C=BR\""),
                std::string::npos)
          << erro;
      EXPECT_FALSE(std::filesystem::exists(dir + "/msg-1.eml"));
    } else {
      EXPECT_EQ(erro, "");
      EXPECT_TRUE(std::filesystem::exists(dir + "/msg-1.eml"));
    }
  }
  TConfiancaTLS::DefinirCadeiaInstalada("");
}

// Each row starts a server with its own faults, sends one message and checks the error, what was
// delivered and how often one command reached the server. Unless a row calls SetAttempts, a step
// gets the default 3 tries: two refused logins plus the accepted one make 3 AUTH commands, and 9
// drops at DATA still stop after 3.
TEST_F(TVUDiDezuTest, FailuresAndRetries) {
  struct Row {
    const char* name;
    std::vector<std::string> servidor;
    // Runs after Configurar and Compor, so it can override what they set; a null one is skipped.
    std::function<void(TVUDiDezu&)> ajuste;
    std::string erro;  // empty: delivered
    // 1 or 0 tells whether a message arrived; -1 means none did and only the start of the error is
    // compared, leaving the TLS detail open. A 1 can go with an error: when only the logout fails,
    // the mail has already been accepted, so sending again would deliver it twice.
    int mensagens;
    // Text counted in the command log, with the expected count in `vezes`. In the row where every
    // step drops once, MAIL FROM is seen 6 times: the dropped one, its retry, and once more after
    // each drop at the three recipients and at DATA, since a new connection needs the sender
    // again. QUIT adds none. A 0 shows that the send stopped before that command.
    std::string comando;
    int vezes;
  } rows[] = {
      {"login refused twice then accepted",
       {"--recusar-login", "2"},
       nullptr,
       "",
       1,
       "AUTH ***",
       3},
      {"refused recipient is tried three times",
       {"--recusar-rcpt", "cliente@exemplo.com.br"},
       nullptr,
       "SMTP Error: Unable to send MailTo.\r\n550 5.1.1 Usuario desconhecido",
       0,
       "RCPT TO:<cliente@exemplo.com.br>",
       3},
      {"refused copy names the CC list",
       {"--recusar-rcpt", "contador@exemplo.com.br"},
       nullptr,
       "SMTP Error: Unable to send CC list.\r\n550 5.1.1 Usuario desconhecido",
       0,
       "RCPT TO:<contador@exemplo.com.br>",
       3},
      {"connection dropped once at DATA, then delivered once",
       {"--derrubar-data", "1"},
       nullptr,
       "",
       1,
       "DATA",
       2},
      {"connection always dropped at DATA",
       {"--derrubar-data", "9"},
       nullptr,
       "SMTP Error: Unable to send Mail data.\r\n250 2.1.5 Ok",
       0,
       "DATA",
       3},
      {"every step dropped once: each is tried again on its own, over a new connection",
       {"--derrubar", "EHLO=1", "--derrubar", "MAIL=1", "--derrubar", "RCPT TO:<CLIENTE=1",
        "--derrubar", "RCPT TO:<CONTADOR=1", "--derrubar", "RCPT TO:<ARQUIVO=1", "--derrubar",
        "DATA=1", "--derrubar", "QUIT=1"},
       [](TVUDiDezu& m) { m.SetAttempts(2); },
       "",
       1,
       "MAIL FROM",
       6},
      {"a step dropped as often as it is tried",
       {"--derrubar", "RCPT TO:<CONTADOR=2"},
       [](TVUDiDezu& m) { m.SetAttempts(2); },
       "SMTP Error: Unable to send CC list.\r\n250 2.1.5 Ok",
       0,
       "RCPT TO:<contador@exemplo.com.br>",
       2},
      {"the server never takes leave: the mail went, the logout failed",
       {"--derrubar", "QUIT=9"},
       nullptr,
       "SMTP Error: Unable to Logout.\r\n250 2.0.0 Aceito\r\n250 Ok",
       1,
       "QUIT",
       3},
      {"wrong password",
       {},
       [](TVUDiDezu& m) { m.SetPassword("errada"); },
       "SMTP Error: Unable to Login.\r\n535 5.7.8 Autenticacao recusada\r\n"
       "67 - Login denied",
       0,
       "AUTH ***",
       3},
      {"no login over a plain connection",
       {},
       [](TVUDiDezu& m) { m.SetSetTLS(false); },
       "SMTP Error: Unable to Login.\r\n67 - Autenticação recusada: a conexão não usa SSL nem TLS",
       0,
       "EHLO",
       0},
      {"server certificate not trusted",
       {},
       [](TVUDiDezu& m) { m.SetCAFile(Pki().P("outra-ca.pem")); },
       "",
       -1,
       "AUTH ***",
       0},
      {"delivery receipt needs DSN",
       {},
       [](TVUDiDezu& m) { m.DeliveryConfirmation = true; },
       "SMTP Error: The SMTP Server does not support Delivery Status Notification",
       0,
       "MAIL FROM",
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Messages and log of the previous row must go, or the command counts and the msg-1 and msg-2
    // checks would include them.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    Iniciar(row.servidor);
    TVUDiDezu m;
    Configurar(m);
    Compor(m);
    if (row.ajuste) row.ajuste(m);
    std::vector<TMailStatus> passos;
    m.OnMailProcess = [&](const TVUDiDezu&, TMailStatus s) { passos.push_back(s); };
    std::string erro;
    try {
      m.Send(false);
    } catch (const EVUDiDezuException& e) {
      erro = e.what();
    }
    // The raised text and the stored one must be the same; on success both are empty, so a send
    // that merely recorded an error fails here.
    EXPECT_EQ(erro, m.GetLastSmtpError());
    if (erro.empty()) {
      // a step tried again reports its progress once
      using S = TMailStatus;
      EXPECT_EQ(passos,
                (std::vector<S>{S::pmsStartProcess, S::pmsConfigHeaders, S::pmsAddingMimeParts,
                                S::pmsLoginSMTP, S::pmsStartSends, S::pmsSendTo, S::pmsSendCC,
                                S::pmsSendBCC, S::pmsSendData, S::pmsLogoutSMTP, S::pmsDone}));
    }
    if (row.mensagens < 0) {
      EXPECT_EQ(erro.rfind("SMTP Error: Unable to Login.\r\n", 0), 0u) << erro;
      EXPECT_FALSE(std::filesystem::exists(dir + "/msg-1.eml"));
    } else {
      EXPECT_EQ(erro, row.erro);
      EXPECT_EQ(std::filesystem::exists(dir + "/msg-1.eml"), row.mensagens >= 1);
      // A retry, even one after a drop at DATA, must never deliver a second copy.
      EXPECT_FALSE(std::filesystem::exists(dir + "/msg-2.eml"));
    }
    EXPECT_EQ(Contar(row.comando), row.vezes);
    EXPECT_EQ(m.Attachments().Count(), 0);  // content is cleared whatever happened
  }
}

TEST_F(TVUDiDezuTest, FailedSendInWorkerThreadIsReportedNotLost) {
  Iniciar({"--recusar-rcpt", "cliente@exemplo.com.br"});
  TVUDiDezu m;
  Configurar(m);
  Compor(m);
  int chamadas = 0;
  std::string visto;
  // `Sincronizar` is unset, so this handler runs in the worker thread. ThrowIt already arrives
  // false there, because Send has returned and no caller is left to receive an exception.
  m.OnMailException = [&](const TVUDiDezu&, const std::exception& e, bool& ThrowIt) {
    ++chamadas;
    visto = e.what();
    EXPECT_FALSE(ThrowIt);
  };
  EXPECT_NO_THROW(m.Send(true));
  // The worker sends from a clone, so the content of this object isn't used up as it is by
  // Send(false).
  EXPECT_EQ(m.Attachments().Count(), 2);  // the caller keeps its content
  // The handler writes `chamadas` and `visto` from the worker; only after the send has ended may
  // this thread read them.
  ASSERT_TRUE(m.AguardarEnvio(20000));
  const std::string esperado =
      "SMTP Error: Unable to send MailTo.\r\n550 5.1.1 Usuario desconhecido";
  // The recipient is tried three times, yet the handler is called once, for the final failure.
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(visto, esperado);
  EXPECT_EQ(m.GetLastSmtpError(), esperado);
}

TEST_F(TVUDiDezuTest, WorkerThreadSendsTheMessage) {
  Iniciar();
  TVUDiDezu m;
  Configurar(m);
  Compor(m);
  bool depois = false;
  m.OnAfterMailProcess = [&](const TVUDiDezu&) { depois = true; };
  m.Send(true);
  ASSERT_TRUE(m.AguardarEnvio(20000));
  EXPECT_EQ(m.GetLastSmtpError(), "");
  // Waiting is enough to see this flag set: OnAfterMailProcess runs before the send counts as
  // ended.
  EXPECT_TRUE(depois);
  EXPECT_TRUE(std::filesystem::exists(dir + "/msg-1.eml"));
}

}  // namespace
