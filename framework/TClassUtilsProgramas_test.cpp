// Outside programs, add-on libraries and web pages of the framework's utility class.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/core/TArgumentosLumeport.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "framework/TClassUtils.h"
#include "platform/data/TClientDataSet.h"

namespace fs = std::filesystem;

namespace {

using kv::TClassUtils;
using KvTipos::TTipoMensagem;

// Fixture that plays the program's folder: libraries and scripts put into pasta_ are the ones
// TClassUtils finds, so the tests depend on PathEXE() answering that folder.
class TProgramas : public ::testing::Test {
 protected:
  TSuiteFolder pasta_;
  std::string Exe() const { return pasta_.Folder().string() + "/"; }
  // A program that writes each argument it gets on a line of `saida`, then ends with `codigo`.
  void Gravador(const std::string& nome, const std::string& saida, int codigo = 0) {
    const fs::path p = pasta_.Folder() / nome;
    // The stream is a temporary closed at the end of this statement, so the script is complete on
    // disk before it is run. The output file is created even when there are no arguments, which
    // makes its existence proof of a run.
    std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << saida << "'\n"
                     << "exit " << codigo << "\n";
    // Without the execute permission neither QProcess nor the access check would accept the
    // script.
    fs::permissions(p, fs::perms::owner_all);
  }
  // A missing file gives an empty list, the same as an empty one.
  static std::vector<std::string> Linhas(const std::string& arquivo) {
    std::vector<std::string> l;
    std::ifstream f(arquivo);
    for (std::string s; std::getline(f, s);) l.push_back(s);
    return l;
  }
};

TEST_F(TProgramas, AddOnCallsAnswerForMissingLibrariesAndRoutines) {
  EXPECT_EQ(TClassUtils::carregaDll("kvNada.so", "/base.fdb", "1", "2", "", false),
            "Dll não encontrada [ kvNada.so ]");
  EXPECT_EQ(TClassUtils::carregaDllXE(" kvNada.so ", "/base.fdb", "1", "2", "", false),
            "Dll não encontrada [  kvNada.so  ]")
      << "the name as passed";
  // The slash alone gets it refused, whether or not such a library exists on the machine.
  EXPECT_EQ(TClassUtils::carregaDll("/usr/lib/x86_64-linux-gnu/libz.so.1", "", "", "", "", false),
            "Dll não encontrada [ /usr/lib/x86_64-linux-gnu/libz.so.1 ]")
      << "only file names of the program folder";
  EXPECT_EQ(TClassUtils::Mensagem(TTipoMensagem::tmErro, "a", "b", "c"), -1)
      << "no message library beside the program";
  EXPECT_EQ(TClassUtils::carregaDll(nullptr, "kvNada.so", "", "", "", "", true), "");

  // From here a library does load, but it lacks the "dll" export, so the answer changes from the
  // library message to the routine message.
  fs::copy_file(MSG_TESTE, Exe() + "kvMsg.so");
  EXPECT_EQ(TClassUtils::carregaDll("kvMsg.so", "", "", "", "", false),
            "Função não encontrada na Dll [ kvMsg.so ]");
  // The copy must bear the name in kBibliotecaMensagem; otherwise this would still be -1. The
  // value is the test library's own answer, passed through unchanged.
  EXPECT_EQ(TClassUtils::Mensagem(TTipoMensagem::tmAviso, "linha", "", ""), 205);
}

TEST_F(TProgramas, AddOnRoutinesAndTheirFallbacks) {
  fs::copy_file(ADDON_TESTE, Exe() + "kvAddOnTeste.so");
  const std::string n = "kvAddOnTeste.so";
  // The test add-on echoes what it got, so the text shows the order of the arguments, with the
  // flag true sent as 1 and the path last.
  EXPECT_EQ(TClassUtils::carregaDll(n, "/dados/base.fdb", "7", "3", "aux", true),
            "dll 7 3 aux 1 /dados/base.fdb");
  EXPECT_EQ(TClassUtils::carregaDll(n, "/dados/base.fdb", "7", "3", "falha-dll", false),
            "DllXE /dados/base.fdb 7 3 falha-dll 0")
      << "a failing dll routine falls back to DllXE";
  EXPECT_EQ(TClassUtils::carregaDllXE(n, "/dados/base.fdb", "7", "3", "x", true),
            "DllXE /dados/base.fdb 7 3 x 1");
  EXPECT_EQ(TClassUtils::carregaDll(n, "", "", "", "longo", false), std::string(255, 'x'))
      << "answers are cut to 255 characters";
  // This auxiliary text makes both routines fail. The reason reported is that of DllXE, the second
  // one tried, and the exact match also shows that no buffer zeros follow it.
  try {
    TClassUtils::carregaDll(n, "", "", "", "falha", false);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "falhou DllXE");
  }
  TClientDataSet dados;
  EXPECT_EQ(TClassUtils::carregaDllXE(n, "", "", "", "", &dados), "DllXEClient com dados");
  // The data set form turns the same failure into an empty text and throws nothing.
  EXPECT_EQ(TClassUtils::carregaDllXE(n, "", "", "", "falha", &dados), "");
}

TEST_F(TProgramas, TheEMailSenderGetsTheArgumentsLumeportReads) {
  // Has to come before Gravador puts a sender in the folder.
  EXPECT_FALSE(TClassUtils::ExecutaEnviaEMail("/dados/base.fdb", 'N', 12, 3))
      << "no sender beside the program";
  const std::string saida = Exe() + "args.txt";
  Gravador(TClassUtils::kEnviaEMail, saida);
  struct Row {
    const char* name;
    char tipo;
    int id;
    TArgumentosLumeport::TDocumento documento;
  } rows[] = {
      {"an invoice", 'N', 12, TArgumentosLumeport::TDocumento::dNFe},
      {"a correction letter", 'C', 7, TArgumentosLumeport::TDocumento::dCartaCorrecao},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The file of the previous round would otherwise make the existence check pass without a run.
    fs::remove(saida);
    // The path with shell characters is not among the arguments sent, and no shell would read it
    // if it were.
    EXPECT_TRUE(TClassUtils::ExecutaEnviaEMail("/dados/base; rm -rf x", r.tipo, r.id, 3));
    ASSERT_TRUE(fs::exists(saida)) << "it waits for the sender's end";
    const auto args = Linhas(saida);
    // Compares what the sender received with what was built; reading it back through Le then
    // checks that both ends agree on the layout.
    EXPECT_EQ(args, TClassUtils::ArgumentosEnviaEMail(r.tipo, r.id, 3));
    // as Lumeport reads them
    const auto lidos = TArgumentosLumeport::Le(args);
    EXPECT_EQ(lidos.Id, std::to_string(r.id));
    EXPECT_EQ(lidos.Documento, r.documento);
  }
}

TEST_F(TProgramas, TheDanfePrinterAndBatchFiles) {
  const std::string saida = Exe() + "danfe.txt";
  Gravador(TClassUtils::kImprimeDanfe, saida);
  // "S" makes the call wait for the printer, so its output can be read on the next line.
  EXPECT_TRUE(TClassUtils::ImprimeDanfe("/dados/base.fdb", "3", "3524 chave", "S", "N", Exe()));
  EXPECT_EQ(Linhas(saida),
            (std::vector<std::string>{"/dados/base.fdb", "3", "3524 chave", "S", "N"}))
      << "each value one argument, a blank kept inside it";
  // The folder does not exist. The waiting start and the detached one on the next line must both
  // report it.
  EXPECT_FALSE(TClassUtils::ImprimeDanfe("", "", "", "S", "", Exe() + "nada/"));
  EXPECT_FALSE(TClassUtils::ImprimeDanfe("", "", "", "N", "", Exe() + "nada/"));

  const std::string bat = Exe() + "tarefa.sh";
  // Ends with code 3 on purpose: ExecutaArquivoBAT answers true for a script that ran, whatever it
  // returned.
  Gravador("tarefa.sh", Exe() + "bat.txt", 3);
  EXPECT_TRUE(TClassUtils::ExecutaArquivoBAT(bat));
  EXPECT_TRUE(fs::exists(Exe() + "bat.txt"));
  // The failure also asks for an error message; with no message library in the folder, that call
  // answers -1 and shows nothing.
  EXPECT_FALSE(TClassUtils::ExecutaArquivoBAT(Exe() + "nada.sh"));
}

TEST_F(TProgramas, WebPagesOnlyOverHttp) {
  // the desktop's opener hands the address to a handler: a text browser's setSource here
  QTextBrowser abridor;
  QDesktopServices::setUrlHandler("http", &abridor, "setSource");
  QDesktopServices::setUrlHandler("https", &abridor, "setSource");
  // File addresses get a handler too, so one that slipped through would change abridor's source
  // and fail the last check.
  QDesktopServices::setUrlHandler("file", &abridor, "setSource");
  // The surrounding blanks are trimmed first; strict parsing would otherwise refuse the address.
  EXPECT_TRUE(TClassUtils::navegaWeb(" https://www.nfe.fazenda.gov.br/portal "));
  EXPECT_EQ(abridor.source().toString().toStdString(), "https://www.nfe.fazenda.gov.br/portal");
  EXPECT_FALSE(TClassUtils::navegaWeb("file:///etc/passwd"));
  EXPECT_FALSE(TClassUtils::navegaWeb("javascript:alert(1)"));
  EXPECT_FALSE(TClassUtils::navegaWeb("/etc/passwd"));
  EXPECT_FALSE(TClassUtils::navegaWeb("http://"));
  EXPECT_EQ(abridor.source().toString().toStdString(), "https://www.nfe.fazenda.gov.br/portal")
      << "nothing else reached the opener";
  // The handlers point at abridor, a local object, so they are removed before it goes out of
  // scope.
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("file");

  QTextBrowser b;
  TClassUtils::LoadWebBrowser(&b, "<?xml version=\"1.0\"?><nfe><x>1</x></nfe>");
  // The tags are still there, so the XML was set as plain text; read as HTML they would be gone.
  EXPECT_EQ(b.toPlainText().toStdString(), "<?xml version=\"1.0\"?><nfe><x>1</x></nfe>");
  TClassUtils::LoadWebBrowser(&b, "<html><body><p>Olá</p></body></html>");
  EXPECT_EQ(b.toPlainText().toStdString(), "Olá");
  // A null browser is ignored; the check is that the call returns.
  TClassUtils::LoadWebBrowser(nullptr, "x");
}

}  // namespace
