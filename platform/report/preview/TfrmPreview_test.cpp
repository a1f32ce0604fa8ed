/*
 * Drives the preview and the print path as an operator would, against a three-page report. A
 * callback runs while each dialog is open and does the clicking and checking; the test then reads
 * the messages, the saved PDF and the jobs that arrived. The printing test talks to a CUPS
 * scheduler of its own and is skipped where there is none. The last test needs neither window nor
 * scheduler: it checks the wording of refusals and the argument list for lp.
 */
#include "platform/report/preview/TfrmPreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPdfView>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/report/Report.h"
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/preview/TImpressoras.h"
#include "platform/report/preview/testsupport/DialogoImpressao.h"
#include "platform/report/preview/testsupport/ServidorCups.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/SaidaComando.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

namespace {

// Three pages: a title and 40 numbered lines a page.
constexpr const char* kModelo = R"(<report name="Linhas">
  <page name="P" width="210" height="297" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10">
    <band type="ReportTitle" name="Titulo" height="10">
      <text name="T" left="0" top="0" width="190" height="8" size="14" bold="true">LISTA DE CONFERÊNCIA</text>
    </band>
    <band type="MasterData" name="Linhas" dataset="Linhas" height="6.5">
      <rect name="Faixa" left="0" top="0" width="190" height="6" fill="#000000"/>
      <text name="L" left="2" top="0" width="180" height="6" color="#ffffff">Linha [Linhas."N"]</text>
    </band>
    <band type="PageFooter" name="Rodape" height="6">
      <text name="Pg" left="0" top="0" width="190" height="6" align="right">Página [Page] de [TotalPages]</text>
    </band>
  </page>
</report>)";

// The dataset is declared before the report, so it is destroyed after the report that was given
// it.
struct TRelatorio {
  TReportDataSet linhas{"Linhas"};
  TReport r;
  TRelatorio() {
    linhas.AddField("N", TReportFieldType::ftInteger);
    linhas.CreateDataSet();
    // The page has 297 - 20 = 277 mm between margins; title and footer leave 261 mm, which holds
    // 40 rows of 6.5 mm. So 100 rows need three pages, and the tests count on that number.
    for (int i = 1; i <= 100; ++i) {
      linhas.Append();
      linhas.SetField("N", i);
      linhas.Post();
    }
    r.LoadFromText(kModelo);
    r.AddDataSet(linhas);
    r.FileName = "Conferencia";
    r.PrepareReport();
  }
};

std::string Texto(const std::string& pdf) {
  // The final dash sends the text to standard output; the quotes keep a path with spaces in one
  // piece.
  return teste::SaidaDoComando("pdftotext -layout '" + pdf + "' -");
}

// Share of dark pixels in the middle band of the view (where the page's black stripes are).
double Escuro(QWidget* w) {
  // Samples every second pixel of the middle half in each direction: a 400 x 400 widget gives 100
  // x 100 samples, so a share above 0.05 means more than 500 dark ones. An empty image gives 0,
  // not a division by zero.
  const QImage img = w->grab().toImage();
  int escuros = 0, total = 0;
  for (int y = img.height() / 4; y < img.height() * 3 / 4; y += 2)
    for (int x = img.width() / 4; x < img.width() * 3 / 4; x += 2) {
      ++total;
      if (qGray(img.pixel(x, y)) < 60) ++escuros;
    }
  return total ? double(escuros) / total : 0;
}

class TfrmPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override { InstalaPreviewRelatorios(); }
  void TearDown() override {
    // The handlers are global to the process; left in place, they would open windows in tests that
    // do not expect them.
    SetReportPreviewHandler(nullptr);
    SetReportPrintSetupHandler(nullptr);
  }
  teste::TPastaTemporaria pasta;
  TMensagensGravadas msgs;
  TRespostasDialogos dialogos;
};

// The operator pages and zooms with keys and buttons, and "Salvar PDF" writes what is shown.
TEST_F(TfrmPreviewTest, PagesZoomsAndSaves) {
  TRelatorio rel;
  ASSERT_EQ(rel.r.PreparedPageCount(), 3);
  // No extension on purpose: the file is read back below as "salvo.pdf", which proves that
  // SalvaPdf adds it.
  const std::string destino = (pasta.Pasta() / "salvo").string();
  // An ASSERT that fails inside the callback leaves only the callback, so this flag tells the test
  // body whether the preview was really reached.
  bool visto = false;
  // Runs inside ShowPreparedReport while the window is open; f must not be used after it.
  dialogos.AoExibir = [&](QDialog& d) {
    auto* f = dynamic_cast<TfrmPreview*>(&d);
    ASSERT_NE(f, nullptr);
    visto = true;
    ASSERT_TRUE(operador::ExibeAtiva(f));
    // every control fits the window
    for (QPushButton* b : f->findChildren<QPushButton*>())
      EXPECT_TRUE(f->rect().contains(b->geometry())) << b->text().toStdString();
    EXPECT_EQ(f->lblPagina->text().toStdString(), "Página 1 de 3");
    // the whole page fits the window: the zoom shown is the one drawn
    EXPECT_EQ(f->lblZoom->text().toStdString(), std::to_string(qRound(f->Zoom() * 100)) + "%");
    // the view draws its pages in a thread of its own
    EXPECT_TRUE(QTest::qWaitFor([&] { return Escuro(f->vista->viewport()) > 0.05; }, 5000))
        << "the first page is not drawn";
    // Optional screenshot, written only when the variable names a folder.
    if (const char* c = std::getenv("TESSALY_CAPTURAS"))
      f->grab().save(QString::fromStdString(std::string(c) + "/previa.png"));

    // The key goes to the view, not the window, so this also covers the event filter that takes it
    // before the view scrolls.
    operador::Tecla(Qt::Key_PageDown, f->vista);
    EXPECT_EQ(f->Pagina(), 1);
    EXPECT_EQ(f->lblPagina->text().toStdString(), "Página 2 de 3");
    operador::Clica(f->btnUltima);
    EXPECT_EQ(f->Pagina(), 2);
    EXPECT_FALSE(f->btnProxima->isEnabled());
    operador::Tecla(Qt::Key_PageDown, f->vista);  // past the last page: stays
    EXPECT_EQ(f->Pagina(), 2);
    operador::Tecla(Qt::Key_Home, f->vista);
    EXPECT_EQ(f->Pagina(), 0);
    operador::Clica(f->btnProxima);
    EXPECT_EQ(f->Pagina(), 1);
    operador::Tecla(Qt::Key_PageUp, f->vista);
    EXPECT_EQ(f->Pagina(), 0);

    // Taken while the whole page is fitted, so the next step shows that enlarging starts from the
    // fitted scale.
    const double inicial = f->Zoom();
    QTest::keyClick(f->vista, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(f->Zoom(), inicial * 1.25, 1e-6);
    operador::Clica(f->btnAmplia);
    EXPECT_NEAR(f->Zoom(), inicial * 1.25 * 1.25, 1e-6);
    // Two steps down undo the two up, by key and by button: 0.8, 1.0, 1.25, 1.0, 0.8. This holds
    // only while no step meets a zoom limit.
    QTest::keyClick(f->vista, Qt::Key_Minus, Qt::ControlModifier);
    operador::Clica(f->btnReduz);
    EXPECT_NEAR(f->Zoom(), inicial, 1e-6);
    EXPECT_EQ(f->lblZoom->text().toStdString(), std::to_string(qRound(inicial * 100)) + "%");
    operador::Clica(f->btnLargura);
    EXPECT_EQ(f->vista->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    // Waits again because the page is redrawn at the new scale after the click returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Escuro(f->vista->viewport()) > 0.05; }, 5000));
    operador::Clica(f->btnInteira);
    EXPECT_EQ(f->vista->zoomMode(), QPdfView::ZoomMode::FitInView);

    // proposed in the user's documents folder (here the test's own), not the program's
    const std::filesystem::path config = pasta.Pasta() / "config";
    std::filesystem::create_directories(config);
    // Qt looks up the documents folder in this file, under XDG_CONFIG_HOME, on Linux.
    std::ofstream(config / "user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"" << (pasta.Pasta() / "Documentos").string() << "\"\n";
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    std::string proposto;
    // Replaces the file chooser, so that no further dialog opens, and keeps the proposed name for
    // the check below.
    f->PerguntaArquivo = [&](const std::string& p) {
      proposto = p;
      return destino;
    };
    operador::Clica(f->btnSalvar);
    // The variable is needed only while SalvaPdf asks for the folder, which happens within the
    // click above.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(proposto, (pasta.Pasta() / "Documentos" / "Conferencia.pdf").string());
  };
  dialogos.Respostas = {"Fechar"};
  rel.r.ShowPreparedReport();
  ASSERT_TRUE(visto);
  EXPECT_TRUE(dialogos.Falhas.empty());
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Arquivo salvo com sucesso!");
  const std::string texto = Texto(destino + ".pdf");
  EXPECT_NE(texto.find("LISTA DE CONFERÊNCIA"), std::string::npos) << texto;
  // The window was on page 1 when it saved; the last row and the last footer show that the file
  // holds the whole document.
  EXPECT_NE(texto.find("Linha 100"), std::string::npos);
  EXPECT_NE(texto.find("Página 3 de 3"), std::string::npos);
}

// Printing through the system's print service: no printer, an unknown one, the preview's
// "Imprimir" (always through the printer dialog, the printer and copies asked chosen there), the
// pages the operator picks, the job confirmed with its printer and number, a refused job said in
// words, and a dialog cancelled.
TEST_F(TfrmPreviewTest, PrintingGoesToTheChosenCupsQueueWithItsCopiesAndPages) {
  teste::TServidorCups cups(pasta.Pasta() / "cups");
  if (!cups.Pronto()) GTEST_SKIP() << "no CUPS scheduler (cupsd) here";
  // The real lp sink, so the jobs counted below went through the print service.
  SetReportPrintSink(std::make_shared<TReportLpPrintSink>());
  struct TRestaura {
    // Runs on every way out, including the early return of a failed ASSERT, so other tests start
    // from default print settings.
    ~TRestaura() { SetReportPrintSettings(TReportPrintSettings()); }
  } restaura;
  TRelatorio rel;

  // Gives the message of a failed print as text; "sem erro" covers both a print that went and one
  // that was cancelled.
  auto erro = [&] {
    try {
      rel.r.Print();
    } catch (const EReportError& e) {
      return std::string(e.what());
    }
    return std::string("sem erro");
  };
  // The scheduler has no queue yet, so ConfiguraImpressao stops at its empty list before any job
  // exists.
  EXPECT_EQ(erro(), kSemImpressora);
  EXPECT_TRUE(cups.Trabalhos().empty());

  ASSERT_TRUE(cups.CriaFila("Fiscal"));
  // This one is the default queue, which the second dialog below is expected to preselect.
  ASSERT_TRUE(cups.CriaFila("Expedicao", true));
  rel.r.PrinterName = "Almoxarifado";
  // A named printer is looked up before the dialog is considered, so this fails with or without
  // it.
  EXPECT_EQ(erro(), "A impressora \"Almoxarifado\" não está instalada neste computador.");

  // "Imprimir" of the preview opens the printer dialog with the printer and copies asked
  rel.r.PrinterName = "Fiscal";
  rel.r.Copies = 2;
  teste::TRespostaImpressao resposta{"Fiscal", "2"};
  // Both dialogs come through this callback. The click on "Imprimir" opens the printer dialog
  // inside the preview, so the callback is entered again before the first call ends.
  dialogos.AoExibir = [&](QDialog& d) {
    if (auto* f = dynamic_cast<TfrmPreview*>(&d))
      operador::Clica(f->btnImprimir);
    else
      resposta(d);
  };
  // One entry for each dialog: the empty one for the printer dialog, which opens inside the
  // preview and ends first, then "Fechar" for the preview.
  dialogos.Respostas = {"", "Fechar"};
  rel.r.ShowPreparedReport();
  EXPECT_EQ(resposta.preescolhida, "Fiscal");
  EXPECT_EQ(resposta.copiasMostradas, "2");
  auto jobs = cups.Trabalhos();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Impressora, "Fiscal");
  EXPECT_EQ(jobs[0].Copias, 2);
  EXPECT_EQ(jobs[0].Titulo, "Conferencia");
  EXPECT_EQ(jobs[0].Paginas, "");
  // Row 57 is beyond the first page, so the queue got more than the page on view.
  EXPECT_NE(Texto(jobs[0].Documento).find("Linha 57"), std::string::npos);
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Documento enviado à impressora \"Fiscal\" (trabalho nº " +
                                            std::to_string(jobs[0].Id) + ").");
  EXPECT_EQ(msgs.Exibidas.back().Titulo, "Confirmação");

  // the dialog: the default printer comes chosen; the operator takes the other one, types the
  // copies and pages 2 to 3, which the print service gets with the job
  rel.r.ShowPrintDialog = true;
  // An empty name makes ConfiguraImpressao fall back to the default printer for the preselection.
  rel.r.PrinterName.clear();
  rel.r.Copies = 1;
  resposta = teste::TRespostaImpressao("Fiscal", "3", {2, 3});
  dialogos.AoExibir = [&](QDialog& d) { resposta(d); };
  dialogos.Respostas = {""};
  EXPECT_TRUE(rel.r.Print());
  EXPECT_EQ(resposta.preescolhida, "Expedicao");
  jobs = cups.Trabalhos();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].Impressora, "Fiscal");
  EXPECT_EQ(jobs[1].Copias, 3);
  EXPECT_EQ(jobs[1].Paginas, "2-3");
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Documento enviado à impressora \"Fiscal\" (trabalho nº " +
                                            std::to_string(jobs[1].Id) + ").");

  // a queue that refuses jobs: said in words, nothing confirmed
  ASSERT_TRUE(cups.RecusaTrabalhos("Fiscal"));
  // Compared after the refusal, to show that no confirmation was added.
  const size_t antes = msgs.Exibidas.size();
  // The callback holds resposta by reference, so assigning to it is enough to change the next
  // answer.
  resposta = teste::TRespostaImpressao("Fiscal", "1");
  dialogos.Respostas = {""};
  EXPECT_EQ(erro(),
            "A impressão na impressora \"Fiscal\" foi recusada: a impressora não está aceitando "
            "trabalhos (foi pausada ou passou a recusá-los no serviço de impressão).");
  EXPECT_EQ(msgs.Exibidas.size(), antes);
  EXPECT_EQ(cups.Trabalhos().size(), 2u);

  // cancelled: nothing goes
  dialogos.AoExibir = nullptr;
  // With no callback, nobody accepts the dialog; ConfiguraImpressao returns false and Print does
  // too.
  dialogos.Respostas = {""};
  EXPECT_FALSE(rel.r.Print());
  EXPECT_EQ(cups.Trabalhos().size(), 2u);
  // front() is evaluated only when the check fails, that is, when there is a first failure to
  // show.
  EXPECT_TRUE(dialogos.Falhas.empty()) << dialogos.Falhas.front();
}

// What lp says of a refused job, in the operator's words.
TEST(ImpressaoLp, RefusalsAreSaidInWordsAndOptionsGoAsCupsWords) {
  // The last row is a message outside the known ones: it is quoted in the reason instead of being
  // lost.
  struct {
    const char* lp;
    const char* motivo;
  } casos[] = {
      {"lp: Destination \"Fiscal\" is not accepting jobs.",
       "a impressora não está aceitando trabalhos (foi pausada ou passou a recusá-los no serviço "
       "de impressão)"},
      {"lp: The printer or class does not exist.",
       "a impressora não existe no serviço de impressão deste computador"},
      {"lp: Error - no default destination available.",
       "nenhuma impressora padrão está definida neste computador"},
      {"lp: Error - Scheduler is not running.",
       "o serviço de impressão (CUPS) não está em funcionamento neste computador"},
      {"lp: algo novo", "o serviço de impressão recusou o trabalho (lp: algo novo)"},
  };
  for (const auto& c : casos) EXPECT_EQ(TReportLpPrintSink::MotivoRecusa(c.lp), c.motivo) << c.lp;
  TReportPrintJob j;
  j.Printer = "Fiscal";
  j.Copies = 2;
  j.Title = "Conferencia";
  j.Pages = "2-3";
  // The first two go through. "x=a b", with a space in its value, and "semvalor", with no equals
  // sign, are left out of the expected list.
  j.Options = {"page-set=odd", "outputorder=reverse", "x=a b", "semvalor"};
  // The "--" ends the options, so a file name that begins with a dash is still read as a file.
  const std::vector<std::string> esperado = {"lp",
                                             "-d",
                                             "Fiscal",
                                             "-n",
                                             "2",
                                             "-t",
                                             "Conferencia",
                                             "-P",
                                             "2-3",
                                             "-o",
                                             "page-set=odd",
                                             "-o",
                                             "outputorder=reverse",
                                             "--",
                                             "f.pdf"};
  EXPECT_EQ(TReportLpPrintSink().Arguments(j, "f.pdf"), esperado);
}

}  // namespace
