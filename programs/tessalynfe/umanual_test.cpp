// The operator's manual: the PDF the build makes beside the program, with every chapter and the
// screens the tests photographed, and F1 of the main window, which opens it in the system's
// viewer or, where the desktop names none, in the program's own window.
#include "programs/tessalynfe/umanual.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPdfView>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/SaidaComando.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "programs/tessalynfe/uprincipal.h"

namespace fs = std::filesystem;
using tessalynfe::kArquivoManual;
using tessalynfe::TfrmManual;
using tessalynfe::TfrmPrincipal;

namespace {

std::string Le(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// every run of blanks as one space: a title the page wraps reads the same
std::string Compacto(const std::string& t) {
  return std::regex_replace(t, std::regex(R"(\s+)"), " ");
}

// The chapters' titles and the figures they name, from the Markdown of docs/manual/.
struct TCapitulos {
  std::vector<std::string> Titulos;
  std::vector<std::string> Figuras;
};
TCapitulos Capitulos() {
  TCapitulos c;
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(MANUAL_CAPITULOS))
    if (e.path().extension() == ".md") arquivos.push_back(e.path());
  std::sort(arquivos.begin(), arquivos.end());
  static const std::regex figura(R"(!\[[^\]]*\]\(figuras/([^)]+)\))");
  for (const fs::path& a : arquivos) {
    std::stringstream ss(Le(a));
    std::string linha;
    while (std::getline(ss, linha)) {
      if (linha.rfind("# ", 0) == 0) c.Titulos.push_back(linha.substr(2));
      for (auto it = std::sregex_iterator(linha.begin(), linha.end(), figura);
           it != std::sregex_iterator(); ++it)
        c.Figuras.push_back((*it)[1]);
    }
  }
  return c;
}

// A folder of stand-in programs on PATH for the test's length: xdg-mime answering the
// desktop's PDF viewer (none when empty), xdg-open writing the file it was given.
class TDesktopFalso {
 public:
  TDesktopFalso(bool comXdgOpen, const std::string& visualizador) {
    antes_ = qgetenv("PATH");
    if (comXdgOpen) {
      Script("xdg-mime", visualizador.empty() ? "exit 0\n" : "echo '" + visualizador + "'\n");
      Script("xdg-open", "printf '%s' \"$1\" > '" + Aberto().string() + "'\n");
    }
    // only the stand-ins (their shell is named by its path, echo and printf are its own): the
    // machine's xdg-utils would open its viewer
    qputenv("PATH", QByteArray::fromStdString(pasta_.Pasta().string()));
  }
  ~TDesktopFalso() { qputenv("PATH", antes_); }
  fs::path Aberto() const { return pasta_.Pasta() / "aberto.txt"; }
  // what xdg-open was given, once it wrote it
  std::string Espera() const {
    for (int i = 0; i < 250 && !fs::exists(Aberto()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Le(Aberto());
  }

 private:
  void Script(const std::string& nome, const std::string& corpo) {
    const fs::path p = pasta_.Pasta() / nome;
    std::ofstream(p) << "#!/bin/sh\n" << corpo;
    fs::permissions(p, fs::perms::owner_all);
  }
  teste::TPastaTemporaria pasta_;
  QByteArray antes_;
};

class ManualTest : public ::testing::Test {
 protected:
  void SetUp() override { LimpaContexto(); }
  void TearDown() override { LimpaContexto(); }
  // the built manual in the program's folder of the test
  std::string Instala() {
    const std::string destino = TacUtils::PathEXE() + kArquivoManual;
    fs::copy_file(MANUAL_PDF, destino);
    return destino;
  }
  // F1 pressed on the main window, shown and active
  void PressionaF1(TfrmPrincipal& f) {
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F1);
    QApplication::processEvents();
  }

  TSuiteFolder pasta_;
  TMensagensGravadas msgs_;
};

}  // namespace

TEST(Manual, TheBuildPutsItBesideTheProgramWithEveryChapterAndTheScreens) {
  const fs::path pdf = MANUAL_PDF;
  ASSERT_TRUE(fs::exists(pdf)) << pdf << ": o build faz o manual (alvo \"manual\")";
  EXPECT_EQ(pdf.parent_path(), fs::path(TESSALYNFE_EXE).parent_path());
  EXPECT_EQ(pdf.filename().string(), kArquivoManual);
  const std::string texto =
      Compacto(teste::SaidaDoComando("pdftotext -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null"));
  const TCapitulos capitulos = Capitulos();
  // what the operator meets on the road, each a chapter of its own
  const std::vector<std::string> exigidos = {"Primeira execução e login",
                                             "Empresa e certificado digital",
                                             "Cadastros",
                                             "Compor e emitir uma NF-e",
                                             "DANFE: visualização e impressão",
                                             "Cancelamento e carta de correção",
                                             "NFS-e",
                                             "Documentos recebidos",
                                             "E-mail",
                                             "Servidor Firebird para vários computadores",
                                             "Nota em dúvida"};
  for (const std::string& t : exigidos)
    EXPECT_NE(std::find(capitulos.Titulos.begin(), capitulos.Titulos.end(), t),
              capitulos.Titulos.end())
        << t;
  for (const std::string& t : capitulos.Titulos)
    EXPECT_NE(texto.find(Compacto(t)), std::string::npos) << t;
  // inside them: the certificate on a file and on a token, the shared trust, the printing
  // confirmed, the message of a sending without network, F1
  for (const char* t : {"Certificado A1 (arquivo)", "Certificado A3 (token ou cartão)",
                        "Certificados confiáveis adicionais", "(trabalho nº 12)",
                        "Não foi possível enviar a NF-e: o endereço do serviço não pôde ser "
                        "resolvido (sem rede?)",
                        "F1", "17/12/2026"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  // every screen the chapters show was photographed by the tests and is in the PDF
  ASSERT_GE(capitulos.Figuras.size(), 25u);
  std::set<std::string> distintas(capitulos.Figuras.begin(), capitulos.Figuras.end());
  EXPECT_EQ(distintas.size(), capitulos.Figuras.size());
  for (const std::string& f : capitulos.Figuras)
    EXPECT_TRUE(fs::exists(fs::path(MANUAL_FIGURAS) / f)) << f;
  EXPECT_EQ(texto.find("não foi gerada"), std::string::npos);
  std::stringstream imagens(
      teste::SaidaDoComando("pdfimages -list '" + pdf.string() + "' 2>/dev/null"));
  std::string linha;
  size_t n = 0;
  while (std::getline(imagens, linha)) ++n;
  EXPECT_EQ(n - 2, capitulos.Figuras.size());  // its two heading lines off
}

TEST_F(ManualTest, F1OpensTheManualInTheDesktopsPdfViewer) {
  const std::string manual = Instala();
  TDesktopFalso desktop(true, "org.gnome.Evince.desktop");
  TRespostasDialogos dialogos;
  TfrmPrincipal f;
  f.IniciaAoMostrar = false;
  EXPECT_EQ(f.acManual->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(f.acManual->text().toStdString(), "Manual do Sistema");
  PressionaF1(f);
  EXPECT_EQ(desktop.Espera(), manual);
  EXPECT_TRUE(dialogos.Exibidos.empty());  // not the program's own window
  EXPECT_TRUE(msgs_.Exibidas.empty());
}

TEST_F(ManualTest, F1WithoutAViewerShowsTheManualInTheProgram) {
  Instala();
  const std::string info = teste::SaidaDoComando("pdfinfo '" + std::string(MANUAL_PDF) + "'");
  std::smatch pags;
  ASSERT_TRUE(std::regex_search(info, pags, std::regex(R"(Pages:\s+(\d+))")));
  for (bool comXdg : {true, false}) {
    SCOPED_TRACE(comXdg ? "o desktop não indica visualizador" : "sem xdg-utils");
    TDesktopFalso desktop(comXdg, "");
    TRespostasDialogos dialogos;
    int paginas = 0;
    dialogos.AoExibir = [&](QDialog& d) {
      auto* m = dynamic_cast<TfrmManual*>(&d);
      ASSERT_NE(m, nullptr);
      paginas = m->Paginas();
      EXPECT_TRUE(m->vista->isVisible());
    };
    dialogos.Respostas = {"Fechar"};
    TfrmPrincipal f;
    f.IniciaAoMostrar = false;
    PressionaF1(f);
    EXPECT_EQ(dialogos.Exibidos, std::vector<std::string>{"Manual do Sistema"});
    EXPECT_TRUE(dialogos.Falhas.empty());
    EXPECT_EQ(paginas, std::stoi(pags.str(1)));
    EXPECT_FALSE(fs::exists(desktop.Aberto()));
    EXPECT_TRUE(msgs_.Exibidas.empty());
  }
}

// A manual missing from the program's folder, or a file there that is no PDF: said in words,
// nothing opened.
TEST_F(ManualTest, F1WithoutAReadableManualSaysSo) {
  const std::string arq = TacUtils::PathEXE() + kArquivoManual;
  struct TCaso {
    const char* conteudo;  // null: no file
    std::string mensagem;
  } casos[] = {{nullptr,
                "O manual do sistema (\"Manual Tessaly NFe.pdf\") não foi encontrado na pasta "
                "do programa (" +
                    TacUtils::PathEXE() + ")."},
               {"não é um PDF", "Não foi possível ler o manual do sistema (\"" + arq + "\")."}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    if (c.conteudo) std::ofstream(arq) << c.conteudo;
    // the desktop's viewer would open a file that is there: the program's own reads it
    TDesktopFalso desktop(!c.conteudo, c.conteudo ? "" : "org.gnome.Evince.desktop");
    TRespostasDialogos dialogos;
    msgs_.Exibidas.clear();
    TfrmPrincipal f;
    f.IniciaAoMostrar = false;
    PressionaF1(f);
    ASSERT_EQ(msgs_.Exibidas.size(), 1u);
    EXPECT_EQ(msgs_.Exibidas[0].Texto, c.mensagem);
    EXPECT_TRUE(dialogos.Exibidos.empty());
    EXPECT_FALSE(fs::exists(desktop.Aberto()));
  }
}
