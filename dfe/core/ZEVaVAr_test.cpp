/*
 * Runs the document component through a small concrete subclass, covering file writing, error
 * reporting, mail, schema choice, service address lookup and the SSL facade. Tests that need files
 * work in a temporary folder, point the component's settings at it, and compare the bytes or paths
 * that come out. Several lookups take the version by reference and write back the one they settled
 * on, so the tests start from a new variable or set it again before a call whose result depends on
 * it. Error texts are compared literally, accents and CR LF included, so rewording a message in
 * the component means changing it here too.
 */
#include "dfe/core/ZEVaVAr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/core/PastasDoLote.h"
#include "dfe/core/TVUDiDezu.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace fs = std::filesystem;

namespace {

// Opens in binary so that line ends and accents are compared byte for byte. A file that cannot be
// opened reads as an empty string, so a write that went to the wrong folder shows up as a text
// mismatch and not as an exception.
std::string LerTudo(const fs::path& nome) {
  std::ifstream in(nome, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

using teste::TPastaTemporaria;

// Fills in what the component leaves to its document types. SchemaDoServico gives the same Schema
// for whatever service is asked. Until a test fills Schema, the address lookups return the version
// of the key they found; once it is filled, the files in the schema folder can lower that version.
class TDFeTeste : public TZEVaVAr {
 public:
  std::string Schema;
  std::string GetNomeModeloDFe() const override { return "NFe"; }
  std::string SchemaDoServico(const std::string&) const override { return Schema; }
};

// ---------------------------------------------------------------------------------------------
// Gravar, FazerLog, GerarException

TEST(TZEVaVArGravar, EncodingAndFolders) {
  TPastaTemporaria tmp;
  // What Gravar puts before a text that does not declare UTF-8 itself. The root element follows at
  // once, with no line break in between, and the expected texts depend on that.
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Row {
    const char* name;
    std::string nome;  // relative to the temporary folder when it has a folder
    std::string aPath;
    std::string conteudo;
    // False means that conteudo holds single-byte ANSI text: in the row for e.xml the bytes E7 and
    // E3 are "ç" and "ã", and they must reach the file as two bytes each.
    bool utf8;
    fs::path esperado;  // relative to the temporary folder
    // The whole expected file, so a second declaration or a leftover marker makes the row fail.
    std::string texto;
  } rows[] = {
      {"name without folder and no aPath goes under PathSalvar, created", "a.xml", "", "<a>1</a>",
       true, "salvar/a.xml", decl + "<a>1</a>"},
      {"aPath is used when the name has no folder", "b.xml", tmp.Texto() + "outra/pasta", "<b/>",
       true, "outra/pasta/b.xml", decl + "<b/>"},
      {"the name's own folder wins over aPath", tmp.Texto() + "propria/c.xml", tmp.Texto() + "x",
       "<c/>", true, "propria/c.xml", decl + "<c/>"},
      {"text declaring UTF-8 is written unchanged", "d.xml", "",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><d>ç</d>", true, "salvar/d.xml",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><d>ç</d>"},
      {"ANSI text is converted and gets the UTF-8 declaration instead of its own", "e.xml", "",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e>a\xE7\xE3o</e>", false, "salvar/e.xml",
       decl + "<e>ação</e>"},
      {"the marker <-><-> is removed", "f.xml", "", "<f><-><->x</f>", true, "salvar/f.xml",
       decl + "<f>x</f>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new component for each row, so that no setting or state of one case reaches the next.
    TDFeTeste dfe;
    // The test does not create this folder itself; the first row passes only if Gravar makes it.
    dfe.Configuracoes().Arquivos().SetPathSalvar(tmp.Texto() + "salvar");
    ASSERT_TRUE(dfe.Gravar(r.nome, r.conteudo, r.aPath, r.utf8));
    EXPECT_EQ(LerTudo(tmp.Pasta() / r.esperado), r.texto);
  }
}

// The second text is shorter than the first on purpose: if the file were overwritten in place
// without being cut, the tail of "texto longo" would remain after "<b/>".
TEST(TZEVaVArGravar, ReplacesAnExistingFileWhole) {
  TPastaTemporaria tmp;
  TDFeTeste dfe;
  ASSERT_TRUE(dfe.Gravar(tmp.Texto() + "x.xml", "<a>texto longo</a>"));
  ASSERT_TRUE(dfe.Gravar(tmp.Texto() + "x.xml", "<b/>"));
  EXPECT_EQ(LerTudo(tmp.Pasta() / "x.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>");
  // One entry in the folder means that the replacement left no auxiliary file beside x.xml.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Pasta()), fs::directory_iterator()), 1);
}

TEST(TZEVaVArGravar, AFolderGoneDuringABatchIsMadeAgainByItsFile) {
  // within a batch a document's folder is looked at once; one removed since is made by the file
  TPastaTemporaria tmp;
  TDFeTeste dfe;
  // Stays alive to the end of the test, so all the calls below happen within the same batch.
  TPastasDoLote lote;
  // GetPath creates the folder as well as composing its name, which the next assertion confirms
  // before the folder is removed.
  const std::string pasta = dfe.Configuracoes().Arquivos().GetPath(tmp.Texto() + "lote", "");
  ASSERT_TRUE(fs::is_directory(pasta));
  fs::remove_all(pasta);
  // Only the returned text is checked here, since within the batch the call need not look at the
  // disk again. It is the write below that has to bring the folder back.
  EXPECT_EQ(dfe.Configuracoes().Arquivos().GetPath(tmp.Texto() + "lote", ""), pasta);
  ASSERT_TRUE(dfe.Gravar(pasta + "x.xml", "<a/>"));
  // GravarArquivo stores the content as given: the file holds just "bytes", without the XML
  // declaration that Gravar adds to its neighbour.
  ASSERT_TRUE(dfe.GravarArquivo(pasta + "y.bin", "bytes"));
  EXPECT_EQ(LerTudo(fs::path(pasta) / "x.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
  EXPECT_EQ(LerTudo(fs::path(pasta) / "y.bin"), "bytes");
  // nothing but the two files: no name of a write in between is left
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 2);
}

TEST(TZEVaVArGravar, ErrorsAreLoggedAndRaised) {
  TPastaTemporaria tmp;
  // A plain file where the second row needs a folder: "arquivo/sub" cannot be created below it, so
  // the failure comes from the file system and not from a check of the name.
  std::ofstream(tmp.Pasta() / "arquivo") << "x";
  struct Row {
    const char* name;
    std::string nome;
    // Only the start is compared, because after the fixed first line the second row carries a
    // reason whose wording is left open.
    std::string mensagemInicio;
  } rows[] = {
      {"no file name", tmp.Texto(), "Erro ao salvar.\r\nNome de arquivo não informado"},
      {"folder cannot be made under a file", tmp.Texto() + "arquivo/sub/x.xml",
       "Erro ao salvar.\r\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TDFeTeste dfe;
    std::vector<std::string> log;
    // The handler leaves its bool argument alone, so the error counts as not treated and Gravar
    // raises it.
    dfe.OnGerarLog = [&](const std::string& linha, bool&) { log.push_back(linha); };
    try {
      dfe.Gravar(r.nome, "<a/>");
      // Reached only when Gravar returns normally; without this line a missing exception would let
      // the row pass.
      ADD_FAILURE() << "no error";
    } catch (const EZEVaVArException& e) {
      std::string msg = e.what();
      EXPECT_EQ(msg.substr(0, r.mensagemInicio.size()), r.mensagemInicio);
      EXPECT_FALSE(e.Tratado());
      ASSERT_EQ(log.size(), 1u);
      // The handler receives the same text as the exception, with "ERRO: " in front, and the size
      // check above proves that it was called once and not again on the way out.
      EXPECT_EQ(log[0], "ERRO: " + msg);
    }
  }
}

// Setting the handler's bool to true changes how Gravar fails: it returns false where it would
// otherwise throw. GerarException called directly still throws, and the exception then reports
// Tratado() as true.
TEST(TZEVaVArGravar, TreatedErrorStillFails) {
  TDFeTeste dfe;
  int chamadas = 0;
  dfe.OnGerarLog = [&](const std::string&, bool& tratado) {
    ++chamadas;
    tratado = true;
  };
  EXPECT_FALSE(dfe.Gravar("", "<a/>"));
  // Counted before the direct GerarException call below, which goes through the same handler.
  EXPECT_EQ(chamadas, 1);
  // Outside Gravar the operation ends all the same, with the mark that the error was dealt with.
  try {
    dfe.GerarException("Falha qualquer");
    ADD_FAILURE() << "no error";
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()), "Falha qualquer");
    EXPECT_TRUE(e.Tratado());
  }
}

TEST(TZEVaVArLog, FazerLogAndGerarExceptionWithCause) {
  TDFeTeste dfe;
  // Starts as true so that the check after the call proves FazerLog writes false when no handler
  // is set, and does not merely leave the variable as it was.
  bool tratado = true;
  dfe.FazerLog("linha", tratado);  // no handler: nothing, and not treated
  EXPECT_FALSE(tratado);
  std::vector<std::string> log;
  dfe.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  dfe.FazerLog("", tratado);  // empty lines are not logged
  EXPECT_TRUE(log.empty());
  try {
    // The message and the text of the cause are joined by CR LF into one string, and that string
    // serves both the exception and the single log entry.
    dfe.GerarException("Erro ao salvar.", std::runtime_error("disco cheio"));
    ADD_FAILURE();
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao salvar.\r\ndisco cheio");
  }
  EXPECT_EQ(log, std::vector<std::string>({"ERRO: Erro ao salvar.\r\ndisco cheio"}));
}

// With no component linked, EnviarEmail fails with the component's own exception type and never
// gets as far as composing a message.
TEST(TZEVaVArEmail, WithoutMailComponent) {
  TDFeTeste dfe;
  try {
    dfe.EnviarEmail("a@b.c", "assunto");
    ADD_FAILURE();
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()), "Componente VUDiDezu não associado");
  }
}

TEST(TZEVaVArEmail, ComposesOnTheLinkedComponentAndPassesItsErrorsOn) {
  TPastaTemporaria tmp;
  std::ofstream(tmp.Pasta() / "danfe.pdf") << "%PDF";
  // Declared before dfe, which receives its address through SetMAIL; locals are destroyed in
  // reverse order, so the mail object outlives the component that points to it.
  TVUDiDezu mail;  // no server: the send fails after the message is composed
  struct TVisto {
    std::vector<std::string> para, cc, bcc, replyTo, body, altBody;
    std::string assunto;
    std::vector<std::pair<std::string, std::string>> anexos;  // name, content
  } visto;
  // Copies the composed message at the last moment before sending. The send then fails, so the
  // checks further down read these copies and do not depend on what the mail object still holds
  // afterwards.
  mail.OnBeforeMailProcess = [&](const TVUDiDezu&) {
    visto.para = mail.MIMEMess().Header.ToList;
    visto.cc = mail.MIMEMess().Header.CCList;
    visto.bcc = mail.BCC;
    visto.replyTo = mail.ReplyTo;
    visto.body = mail.Body;
    visto.altBody = mail.AltBody;
    visto.assunto = mail.Subject;
    for (int i = 0; i < mail.Attachments().Count(); ++i)
      visto.anexos.emplace_back(mail.Attachments()[i].Description, mail.Attachments()[i].Stream);
  };
  TDFeTeste dfe;
  dfe.SetMAIL(&mail);
  const std::vector<std::string> mensagem = {"<p>Segue a <b>NF-e</b>.</p>", "Obrigado"};
  const std::vector<std::string> cc = {"contador@exemplo.com.br"}, bcc = {"arquivo@exemplo.com.br"},
                                 replyTo = {"resposta@exemplo.com.br"};
  const std::vector<std::string> anexos = {(tmp.Pasta() / "danfe.pdf").string()};
  const std::string xml = "<NFe/>";
  try {
    // The lists and the XML are passed as pointers and may be left out, as the call with only
    // address and subject in the test above shows.
    dfe.EnviarEmail("cliente@exemplo.com.br", "NF-e 123", &mensagem, &cc, &anexos, &xml, "nota.xml",
                    &replyTo, &bcc);
    ADD_FAILURE() << "no error";
  } catch (const EVUDiDezuException& e) {
    // The mail component's error arrives with its own type and text. If it were wrapped in
    // EZEVaVArException, this catch would not match and the test would fail.
    EXPECT_EQ(std::string(e.what()), "SMTP Error: Server not informed");
  }
  EXPECT_EQ(visto.assunto, "NF-e 123");
  EXPECT_EQ(visto.body, mensagem);
  // The plain text version is the body with its tags removed, line by line: "<p>Segue a
  // <b>NF-e</b>.</p>" becomes "Segue a NF-e." and "Obrigado" stays as it is.
  EXPECT_EQ(visto.altBody, std::vector<std::string>({"Segue a NF-e.", "Obrigado"}));
  ASSERT_EQ(visto.para.size(), 1u);
  // A search and not an equality, so the header entry may hold more than the bare address.
  EXPECT_NE(visto.para[0].find("cliente@exemplo.com.br"), std::string::npos);
  ASSERT_EQ(visto.cc.size(), 1u);
  EXPECT_NE(visto.cc[0].find("contador@exemplo.com.br"), std::string::npos);
  ASSERT_EQ(visto.replyTo.size(), 1u);
  EXPECT_NE(visto.replyTo[0].find("resposta@exemplo.com.br"), std::string::npos);
  EXPECT_EQ(visto.bcc, bcc);
  ASSERT_EQ(visto.anexos.size(), 2u);
  // The XML text comes first in the list, under the name given in the call, and the files from
  // disk follow it.
  EXPECT_EQ(visto.anexos[0], std::make_pair(std::string("nota.xml"), xml));
  EXPECT_EQ(visto.anexos[1].second, "%PDF");
}

// ---------------------------------------------------------------------------------------------
// Versions and schemas

TEST(TZEVaVArVersao, TextsAndNumbers) {
  TDFeTeste dfe;
  // Zero and negative versions stand for no version and give an empty text; other values get two
  // decimals and a point, so 3.1 reads "3.10".
  EXPECT_EQ(dfe.VersaoParaTexto(0), "");
  EXPECT_EQ(dfe.VersaoParaTexto(-1), "");
  EXPECT_EQ(dfe.VersaoParaTexto(4), "4.00");
  EXPECT_EQ(dfe.VersaoParaTexto(3.1), "3.10");
  // A comma is accepted as the decimal separator, and text that is not a number gives 0 instead of
  // an error.
  EXPECT_DOUBLE_EQ(dfe.TextoParaVersao("4,00"), 4.0);
  EXPECT_DOUBLE_EQ(dfe.TextoParaVersao("3.10"), 3.1);
  EXPECT_DOUBLE_EQ(dfe.TextoParaVersao("x"), 0);
  // The version is what follows "_v", with or without the ".xsd" ending; a name without that mark
  // has none.
  EXPECT_EQ(dfe.VersaoDoNomeSchema("nfe_v4.00.xsd"), "4.00");
  EXPECT_EQ(dfe.VersaoDoNomeSchema("envEvento_v1.00"), "1.00");
  EXPECT_EQ(dfe.VersaoDoNomeSchema("consCad.xsd"), "");
}

TEST(TZEVaVArSchema, ChoiceByVersion) {
  TPastaTemporaria tmp;
  // Three versions of one schema, a schema with no version in its name, and a text file that must
  // not be taken for a schema.
  for (const char* n : {"envEvento_v1.00.xsd", "envEvento_v3.10.xsd", "envEvento_v4.00.xsd",
                        "consCad.xsd", "leiame.txt"})
    std::ofstream(tmp.Pasta() / n) << "<x/>";
  TDFeTeste dfe;
  dfe.Configuracoes().Arquivos().SetPathSchemas(tmp.Texto());
  struct Row {
    const char* name;
    const char* schema;
    double versao;
    const char* arquivo;  // empty: none
    // What the version variable holds after the call. With 3.50 asked and files for 1.00, 3.10 and
    // 4.00, it becomes 3.10; with 0.50 nothing fits and it becomes 0; with an empty schema name it
    // is left at 4.00.
    double versaoFinal;
  } rows[] = {
      {"exact version", "envEvento", 4.00, "envEvento_v4.00.xsd", 4.00},
      {"highest version not above the request", "envEvento", 3.50, "envEvento_v3.10.xsd", 3.10},
      {"lowest version", "envEvento", 1.00, "envEvento_v1.00.xsd", 1.00},
      {"below every version", "envEvento", 0.50, "", 0},
      {"version 0 looks only for the bare name", "consCad", 0, "consCad.xsd", 0},
      {"version 0 of a versioned schema", "envEvento", 0, "", 0},
      {"empty schema name", "", 4.00, "", 4.00},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A copy, because CaminhoArquivoSchema overwrites its second argument with the version it
    // settled on.
    double v = r.versao;
    std::string caminho = dfe.CaminhoArquivoSchema(r.schema, v);
    EXPECT_EQ(caminho, std::string(r.arquivo).empty() ? "" : tmp.Texto() + r.arquivo);
    EXPECT_DOUBLE_EQ(v, r.versaoFinal);
  }
}

TEST(TZEVaVArSchema, FolderChangeAndEmptyFolder) {
  TPastaTemporaria a, b, vazia;
  std::ofstream(a.Pasta() / "nfe_v4.00.xsd") << "<x/>";
  std::ofstream(b.Pasta() / "nfe_v3.10.xsd") << "<x/>";
  TDFeTeste dfe;
  dfe.Configuracoes().Arquivos().SetPathSchemas(a.Texto());
  double v = 4.00;
  EXPECT_EQ(dfe.CaminhoArquivoSchema("nfe", v), a.Texto() + "nfe_v4.00.xsd");
  // The same component is pointed at another folder after a successful search. A list of files
  // kept from the first folder would still offer nfe_v4.00.xsd, which the second one does not
  // have.
  dfe.Configuracoes().Arquivos().SetPathSchemas(b.Texto());
  v = 4.00;
  EXPECT_EQ(dfe.CaminhoArquivoSchema("nfe", v), b.Texto() + "nfe_v3.10.xsd");
  EXPECT_DOUBLE_EQ(v, 3.10);
  dfe.Configuracoes().Arquivos().SetPathSchemas(vazia.Texto());
  try {
    // A folder with no schema at all is an error, unlike a folder that merely lacks a fitting
    // version, which gives an empty path.
    dfe.CaminhoArquivoSchema("nfe", v);
    ADD_FAILURE();
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + vazia.Texto());
  }
}

// ---------------------------------------------------------------------------------------------
// Service address lookup over a small table

class TZEVaVArServicos : public ::testing::Test {
 protected:
  // Runs before each test of the fixture on a new fixture object, so changes a test makes to dfe,
  // such as its Schema, do not leak into another. The path is built from the source folder, so the
  // tests do not depend on the working directory.
  void SetUp() override {
    dfe.Configuracoes().Arquivos().SetIniServicos(std::string(TESSALY_SOURCE_DIR) +
                                                  "/dfe/core/testdata/servicos_teste.ini");
  }
  TDFeTeste dfe;
};

TEST_F(TZEVaVArServicos, ResolvesWithRedirectsVersionsAndBareKeys) {
  struct Row {
    const char* name;
    const char* modelo;
    const char* uf;
    const char* servico;
    double versao;
    const char* url;
    // The version of the key that answered, not the one asked: 3.50 falls between the 3.10 and
    // 4.00 keys and returns 3.10. When only the key without a version serves, as for 1.00, the
    // version asked is kept.
    double versaoFinal;
  } rows[] = {
      {"state redirected to SVRS, exact version", "NFe", "AC", "NfeStatusServico", 4.00,
       "https://svrs.exemplo/status4", 4.00},
      {"version above every key gets the highest below it", "NFe", "AC", "NfeStatusServico", 4.10,
       "https://svrs.exemplo/status4", 4.00},
      {"version between keys gets the lower one", "NFe", "AC", "NfeStatusServico", 3.50,
       "https://svrs.exemplo/status310", 3.10},
      {"2.50 takes 2.00", "NFe", "AC", "NfeInutilizacao", 2.50, "https://svrs.exemplo/inut200",
       2.00},
      {"below every versioned key the bare key serves", "NFe", "AC", "NfeInutilizacao", 1.00,
       "https://svrs.exemplo/inut", 1.00},
      {"service name in other case", "NFe", "AC", "NFESTATUSSERVICO", 4.00,
       "https://svrs.exemplo/status4", 4.00},
      {"NFC-e page found in the state's own section from the bare key", "NFCe", "AC", "URL-QRCode",
       2.00, "http://ac.exemplo/qrcode", 2.00},
      {"NFC-e page with its versioned variant", "NFCe", "AC", "URL-ConsultaNFCe", 2.00,
       "http://ac.exemplo/consulta2", 2.00},
      {"NFC-e service after the redirect", "NFCe", "AC", "NfeStatusServico", 4.00,
       "https://svrs.exemplo/nfce/status4", 4.00},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    double v = r.versao;
    std::string url, servico, soap;
    // One call fills three outputs besides the version: the address, the service namespace and the
    // SOAP action. The loop checks only the address and version; the other two are checked once
    // below.
    dfe.LerServicoDeParams(r.modelo, r.uf, TpcnTipoAmbiente::taProducao, r.servico, v, url, servico,
                           soap);
    EXPECT_EQ(url, r.url);
    EXPECT_DOUBLE_EQ(v, r.versaoFinal);
  }
  double v = 4.00;
  std::string url, servico, soap;
  dfe.LerServicoDeParams("NFe", "AC", TpcnTipoAmbiente::taProducao, "NfeStatusServico", v, url,
                         servico, soap);
  EXPECT_EQ(servico, "http://ns.exemplo/status4");
  EXPECT_EQ(soap, "http://ns.exemplo/status4/acao");
  // Versions compare as numbers, so 3.10 is 3.1 and lies below 3.9. This method and LerURLDeParams
  // return one part of the result each and must settle on the same key.
  EXPECT_DOUBLE_EQ(
      dfe.LerVersaoDeParams("NFe", "AC", TpcnTipoAmbiente::taProducao, "NfeStatusServico", 3.9),
      3.10);
  EXPECT_EQ(dfe.LerURLDeParams("NFe", "AC", TpcnTipoAmbiente::taProducao, "NfeStatusServico", 3.9),
            "https://svrs.exemplo/status310");
}

TEST_F(TZEVaVArServicos, Failures) {
  struct Row {
    const char* name;
    const char* modelo;
    const char* uf;
    // Picks the ending of the section name: NFe with AC gives "NFe_AC_P" for production and
    // "NFe_AC_H" for homologation, as the messages in the rows show.
    TpcnTipoAmbiente amb;
    const char* mensagem;
  } rows[] = {
      {"empty model", "", "AC", TpcnTipoAmbiente::taProducao, "ModeloDFe não pode ser vazio"},
      {"empty state", "NFe", "", TpcnTipoAmbiente::taProducao, "UF não pode ser vazia"},
      {"sections that name each other", "NFe", "AA", TpcnTipoAmbiente::taProducao,
       "Redirecionamento circular detectado: Sessão \"NFe_AA_P\" no arquivo \"VUDeDodeduro\""},
      {"redirect to a missing section", "NFe", "CC", TpcnTipoAmbiente::taProducao,
       "Sessão \"NFe_NADA_P\", não encontrada no arquivo \"VUDeDodeduro\""},
      {"first section missing (homologation of AC)", "NFe", "AC", TpcnTipoAmbiente::taHomologacao,
       "Sessão \"NFe_AC_H\", não encontrada no arquivo \"VUDeDodeduro\""},
      {"no address and no redirect", "NFe", "DD", TpcnTipoAmbiente::taProducao,
       "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_DD_P\" no arquivo "
       "\"VUDeDodeduro\""},
      {"a file replaces the whole built-in table", "NFe", "SP", TpcnTipoAmbiente::taProducao,
       "Sessão \"NFe_SP_P\", não encontrada no arquivo \"VUDeDodeduro\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    double v = 4.00;
    std::string url;
    try {
      // The namespace and action outputs are left out here; they are optional. The failure must
      // come as an exception, also for the two sections that redirect to each other, where
      // following the redirects without a check would never end.
      dfe.LerServicoDeParams(r.modelo, r.uf, r.amb, "NfeStatusServico", v, url);
      ADD_FAILURE() << "no error, url " << url;
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(std::string(e.what()), r.mensagem);
    }
  }
}

TEST_F(TZEVaVArServicos, SchemaVersionDecidesTheVersionReturned) {
  TPastaTemporaria tmp;
  // The only schema is older than the service: the address is found at 4.00, but the version
  // returned drops to 3.10. The address itself stays that of the 4.00 key.
  std::ofstream(tmp.Pasta() / "consStatServ_v3.10.xsd") << "<x/>";
  dfe.Schema = "consStatServ";
  dfe.Configuracoes().Arquivos().SetPathSchemas(tmp.Texto());
  double v = 4.00;
  std::string url;
  dfe.LerServicoDeParams("NFe", "AC", TpcnTipoAmbiente::taProducao, "NfeStatusServico", v, url);
  EXPECT_EQ(url, "https://svrs.exemplo/status4");
  EXPECT_DOUBLE_EQ(v, 3.10);
}

// A service found only at a lower version keeps that version, though a schema of the version
// asked exists: the request is of the service the address serves. A schema below it still
// decides.
TEST_F(TZEVaVArServicos, SchemaVersionNeverAboveTheVersionFound) {
  TPastaTemporaria tmp;
  std::ofstream(tmp.Pasta() / "consStatServ_v2.50.xsd") << "<x/>";
  dfe.Schema = "consStatServ";
  dfe.Configuracoes().Arquivos().SetPathSchemas(tmp.Texto());
  // The table's highest key for this service not above 2.50 is 2.00, while the schema folder does
  // hold 2.50.
  double v = 2.50;
  std::string url;
  dfe.LerServicoDeParams("NFe", "AC", TpcnTipoAmbiente::taProducao, "NfeInutilizacao", v, url);
  EXPECT_EQ(url, "https://svrs.exemplo/inut200");
  EXPECT_DOUBLE_EQ(v, 2.00);

  TPastaTemporaria outra;
  std::ofstream(outra.Pasta() / "consStatServ_v2.50.xsd") << "<x/>";
  std::ofstream(outra.Pasta() / "consStatServ_v1.10.xsd") << "<x/>";
  dfe.Configuracoes().Arquivos().SetPathSchemas(outra.Texto());
  // Set again because the previous call left 2.00 here; starting from that value, the 2.50 schema
  // would be out of reach from the outset and the case would prove nothing.
  v = 2.50;
  dfe.LerServicoDeParams("NFe", "AC", TpcnTipoAmbiente::taProducao, "NfeInutilizacao", v, url);
  // The key found is 2.00, so the 2.50 schema is too high and the highest one left is 1.10.
  EXPECT_DOUBLE_EQ(v, 1.10);
}

TEST_F(TZEVaVArServicos, SectionLookupOnItsOwn) {
  double v = 4.00;
  EXPECT_EQ(dfe.LerServicoChaveDeParams("NFe_SVRS_P", "NfeStatusServico", v),
            "https://svrs.exemplo/status4");
  v = 4.00;
  // Asked directly for one section, a missing one gives an empty text and leaves the version
  // alone, where LerServicoDeParams raises an error.
  EXPECT_EQ(dfe.LerServicoChaveDeParams("Nenhuma", "NfeStatusServico", v), "");
  EXPECT_DOUBLE_EQ(v, 4.00);
  std::string s;
  v = 4.00;
  dfe.LerDeParams("WSDL_T", "NfeStatusServico", v, s);
  EXPECT_EQ(s, "http://ns.exemplo/status4");
  EXPECT_TRUE(dfe.IniParamsCarregado());
}

TEST(TZEVaVArServicosTexto, ParamsTextOfTheSettingsIsUsedWhenFilled) {
  // A plain component without the fixture's ini file, so the address can only come from the lines
  // set in Params, which are written like the lines of an ini file.
  TDFeTeste dfe;
  dfe.Configuracoes().WebServices().Params() = {"[NFe_SP_H]", "NfeStatusServico_4.00=https://x/4"};
  EXPECT_EQ(
      dfe.LerURLDeParams("NFe", "SP", TpcnTipoAmbiente::taHomologacao, "NfeStatusServico", 4.00),
      "https://x/4");
}

// The facade takes the settings as they are when they are made.
TEST(TZEVaVArSSL, FacadeFedFromTheSettings) {
  TDFeTeste dfe;
  TConfiguracoes& c = dfe.Configuracoes();
  // The facade is asked for once before the settings change, so the later checks show that new
  // settings reach it even after an earlier use.
  EXPECT_EQ(dfe.SSL().TimeOut(), 5000);
  c.WebServices().SetTimeOut(12000);
  c.WebServices().SetProxyHost("proxy.local");
  c.WebServices().SetSSLType(TSSLType::LT_TLSv1_3);
  // Spaces and lower case are deliberate: the serial number comes back as "1A2B3C".
  c.Certificados().SetNumeroSerie(" 1a 2b 3c ");
  c.Certificados().SetSenha("segredo");
  c.Geral().SetSSLLib(TSSLLib::libOpenSSL);
  EXPECT_EQ(dfe.SSL().TimeOut(), 12000);
  EXPECT_EQ(dfe.SSL().ProxyHost(), "proxy.local");
  EXPECT_EQ(dfe.SSL().SSLType(), TSSLType::LT_TLSv1_3);
  EXPECT_EQ(dfe.SSL().NumeroSerie(), "1A2B3C");
  EXPECT_EQ(dfe.SSL().Senha(), "segredo");
  // Choosing libOpenSSL as the general library also decides the separate choices for cryptography
  // and for signing XML, neither of which is set here.
  EXPECT_EQ(dfe.SSL().SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
  EXPECT_EQ(dfe.SSL().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
}

}  // namespace
