// The framework's message dialogs, answered as an operator does, and its message operation.
#include "framework/uKvAlphaFormDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "app/core/testsupport/SuiteDatabase.h"
#include "framework/TClassUtils.h"
#include "framework/uKvFormDialog.h"
#include "platform/ui/TDialogoModal.h"

namespace fs = std::filesystem;

namespace {

using kv::TClassUtils;
using KvTipos::TTipoMensagem;

// Each test gets a fresh program folder and a fresh set of scripted answers, so pictures written
// or dialogs recorded by one test do not reach the next.
class TDialogos : public ::testing::Test {
 protected:
  TSuiteFolder pasta_;
  TRespostasDialogos respostas_;
};

// Runs the whole path from TClassUtils::Mensagem through the overlay to the dialog, once per row.
// Não, Ok and closing the window all give 0; only Sim gives 1.
TEST_F(TDialogos, AnswersSimNaoAndOk) {
  struct Row {
    const char* name;
    TTipoMensagem tipo;
    const char* resposta;
    int resultado;
    const char* titulo;
    std::vector<const char*> botoes;  // the visible ones
  } rows[] = {
      {"question answered Sim", TTipoMensagem::tmPergunta, "Sim", 1, "Atenção!", {"Sim", "Não"}},
      {"question answered Não", TTipoMensagem::tmPergunta, "Não", 0, "Atenção!", {"Sim", "Não"}},
      {"question closed by the window",
       TTipoMensagem::tmPergunta,
       "",
       0,
       "Atenção!",
       {"Sim", "Não"}},
      {"error answered Ok", TTipoMensagem::tmErro, "Ok", 0, "Erro!", {"Ok"}},
      {"notice answered Ok", TTipoMensagem::tmAviso, "Ok", 0, "Aviso!", {"Ok"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    respostas_.Respostas = {r.resposta};
    // The list of dialogs shown grows over the rows, so it is emptied for the exact comparison
    // below.
    respostas_.Exibidos.clear();
    std::string titulo;
    std::vector<std::string> botoes;
    respostas_.AoExibir = [&](QDialog& d) {
      // The hook also sees the overlay, which is not a TKvFormDialog and is passed over.
      auto* f = dynamic_cast<TKvFormDialog*>(&d);
      if (!f) return;
      titulo = f->pnTitulo->text().toStdString();
      // for a person to look at: TESSALY_CAPTURAS=<folder>
      if (const char* pasta = std::getenv("TESSALY_CAPTURAS"))
        f->grab().save(QString(pasta) + "/KvFormDialog_" +
                       QString::number(static_cast<int>(r.tipo)) + ".png");
      // Visibility is read while the dialog is up, because a closed dialog's buttons all count as
      // hidden. The shortcut mark is removed, so "&Sim" compares as "Sim".
      for (auto* b : {f->btnOK, f->btnSim, f->btnNao})
        if (b->isVisible()) botoes.push_back(b->text().remove('&').toStdString());
    };
    EXPECT_EQ(TClassUtils::Mensagem(nullptr, r.tipo, "Gravar?", "", "", true), r.resultado);
    EXPECT_EQ(titulo, r.titulo);
    EXPECT_EQ(botoes, std::vector<std::string>(r.botoes.begin(), r.botoes.end()));
    EXPECT_EQ(respostas_.Exibidos, (std::vector<std::string>{"Tessaly System", "Tessaly System"}))
        << "the overlay, then the dialog with its caption";
    EXPECT_TRUE(respostas_.Falhas.empty());
    // Both must be back to their idle state after each row, or the next message would open
    // nothing.
    EXPECT_FALSE(TKvAlphaFormDialog::Exibindo());
    EXPECT_EQ(TKvAlphaFormDialog::FormDialog(), nullptr);
  }
}

// Covers the text with one and with three messages, then the focus and the copy action in a dialog
// that is showing.
TEST_F(TDialogos, TheMessageTextAndTheDefaultButton) {
  TKvFormDialog d;
  d.Mensagem01 = "Só a primeira";
  EXPECT_EQ(d.Texto(), " \r\nSó a primeira\r\n \r\n") << "a blank line, the message, a blank line";
  d.Mensagem02 = "segunda";
  d.Mensagem03 = "terceira";
  // Each further message brings a blank line before it; an empty one, as in the first case, adds
  // nothing.
  EXPECT_EQ(d.Texto(), " \r\nSó a primeira\r\n\r\nsegunda\r\n\r\nterceira\r\n \r\n");

  std::string foco;
  respostas_.AoExibir = [&](QDialog& dlg) {
    if (auto* f = dynamic_cast<TKvFormDialog*>(&dlg)) {
      foco = f->focusWidget() ? f->focusWidget()->objectName().toStdString() : "";
      // The label has "\n" where Texto() has "\r\n", and the clipboard check below expects the
      // label's form.
      EXPECT_EQ(f->lblMensagem->text().toStdString(), " \nUm\n \n");
      f->Copiar1->trigger();
    }
  };
  respostas_.Respostas = {"Não"};
  TClassUtils::Mensagem(nullptr, TTipoMensagem::tmPergunta, "Um", "", "", false);
  EXPECT_EQ(foco, "btnNao") << "without FocoBotaoSim the Não button has the focus";
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), " \nUm\n \n");
}

TEST_F(TDialogos, TheOverlayCoversItsParentAndTakesItsCaption) {
  QWidget pai;
  pai.setWindowTitle("Cadastro de Clientes");
  pai.setGeometry(100, 50, 800, 600);
  QRect cobre;
  respostas_.AoExibir = [&](QDialog& d) {
    // Only the message dialog has an overlay as its parent; for the overlay itself the parent is
    // pai, the cast gives null and cobre stays untouched.
    if (auto* o = dynamic_cast<TKvAlphaFormDialog*>(d.parentWidget())) cobre = o->geometry();
  };
  respostas_.Respostas = {"Sim"};
  EXPECT_EQ(TClassUtils::Mensagem(&pai, TTipoMensagem::tmPergunta, "Excluir?", "", "", true), 1);
  EXPECT_EQ(respostas_.Exibidos,
            (std::vector<std::string>{"Cadastro de Clientes", "Cadastro de Clientes"}));
  // The overlay leaves out 7 pixels on the left and right and 6 at the bottom: 100 + 7 = 107, 800
  // - 14 = 786 and 600 - 6 = 594, with the top unchanged at 50.
  EXPECT_EQ(cobre, QRect(107, 50, 786, 594));
}

TEST_F(TDialogos, ASecondActivationWhileOneShowsOpensNothing) {
  TKvAlphaFormDialog overlay;
  overlay.TipoMensagem = TTipoMensagem::tmAviso;
  overlay.Mensagem01 = "Aviso";
  int exibidos = 0;
  respostas_.AoExibir = [&](QDialog& d) {
    if (!dynamic_cast<TKvFormDialog*>(&d)) return;
    ++exibidos;
    EXPECT_TRUE(TKvAlphaFormDialog::Exibindo());
    EXPECT_EQ(TKvAlphaFormDialog::FormDialog(), &d);
    // Calls the handler again from inside the first call, while the flag is set. It must return at
    // once; otherwise a second dialog would open and exibidos would pass 1.
    overlay.FormActivate();  // the activation its closing causes
  };
  respostas_.Respostas = {"Ok"};
  ExecutaDialogo(overlay);
  EXPECT_EQ(exibidos, 1);
  // The two are the overlay and its one message dialog.
  EXPECT_EQ(respostas_.Exibidos.size(), 2u);
  EXPECT_FALSE(TKvAlphaFormDialog::Exibindo());
}

// Constructing a dialog is enough to write all three pictures; it need not be shown.
TEST_F(TDialogos, AMissingPictureIsWrittenAgain) {
  const std::string erro = TKvFormDialog::ArquivoFigura(TTipoMensagem::tmErro);
  { TKvFormDialog d; }
  ASSERT_TRUE(fs::exists(erro));
  EXPECT_EQ(erro, TClassUtils::PathTemp() + "Erro.png");
  EXPECT_TRUE(fs::exists(TClassUtils::PathTemp() + "Pergunta.png"));
  EXPECT_TRUE(fs::exists(TClassUtils::PathTemp() + "Aviso.png"));
  // Checks that the file loads as a picture, not merely that it exists.
  EXPECT_FALSE(QImage(QString::fromStdString(erro)).isNull());
  // With the file gone, the next construction must write it anew, since existence is tested each
  // time and not remembered.
  fs::remove(erro);
  { TKvFormDialog d; }
  EXPECT_TRUE(fs::exists(erro));
}

}  // namespace
