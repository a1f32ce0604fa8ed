// The small utilities of the shared utility unit: the waiting animation, the framework's
// character removal, the return-message window and the grid selection painter.
#include "app/core/TKvWait.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TClassUtils.h"
#include "app/core/TfrmMensagemErroDFe.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "platform/data/TClientDataSet.h"

namespace fs = std::filesystem;

TEST(TKvWait, WritesTheAnimationOnceAndShowsOneAnimatorPerControl) {
  TSuiteFolder pasta;
  const std::string arquivo = TKvWait::Arquivo();
  // Asking for the path must not create the file; the check after the constructor then shows that
  // the constructor wrote it.
  EXPECT_FALSE(fs::exists(arquivo));
  QWidget painel1, painel2;
  painel1.resize(200, 100);
  {
    TKvWait espera;
    ASSERT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(TacUtils::PathWaitGif(), arquivo);
    QMovie filme(QString::fromStdString(arquivo));
    EXPECT_TRUE(filme.isValid());
    EXPECT_EQ(filme.frameCount(), 8);
    espera.AddParents(&painel1);
    espera.AddParents(&painel2);
    espera.SetEnabled(true);
    ASSERT_EQ(espera.Animadores().size(), 2u);
    EXPECT_EQ(espera.Animadores()[0]->objectName().toStdString(), "Loading1");
    EXPECT_EQ(espera.Animadores()[1]->objectName().toStdString(), "Loading2");
    EXPECT_EQ(espera.Animadores()[0]->parentWidget(), &painel1);
    // A child's geometry is relative to its parent, so equality with rect(), here 200 by 100 from
    // the origin, means the whole panel is covered.
    EXPECT_EQ(espera.Animadores()[0]->geometry(), painel1.rect());
    // Two controls are registered, yet this panel must hold one label: its own.
    EXPECT_EQ(painel1.findChildren<QLabel*>().size(), 1);
    espera.SetEnabled(false);
    EXPECT_TRUE(espera.Animadores().empty());
    // No event loop runs between the call and this check, so an animator merely scheduled for
    // deletion would still be found as a child.
    EXPECT_TRUE(painel1.findChildren<QLabel*>().isEmpty());
  }
  // with the file gone, enabling shows nothing and raises nothing
  fs::remove(arquivo);
  TKvWait sem;
  // The constructor just above writes the file again when it is missing, so it has to be removed a
  // second time.
  fs::remove(arquivo);
  sem.AddParents(&painel1);
  sem.SetEnabled(true);
  EXPECT_TRUE(sem.Animadores().empty());
}

TEST(TClassUtils, RemoveCaracterAsTheSuiteUtility) {
  // In UTF-8 "ã" and "ç" share their first byte. The "ação" row therefore fails if the removal
  // works on single bytes: it would damage the "ç" that must stay.
  struct Row {
    const char *texto, *caracteres, *esperado;
  } rows[] = {{"11.222.333/0001-81", "./-", "11222333000181"},
              {"ação", "ã", "aço"},
              {"", "x", ""},
              {"abc", "", "abc"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.texto);
    EXPECT_EQ(TClassUtils::RemoveCaracter(r.texto, r.caracteres), r.esperado);
    EXPECT_EQ(TClassUtils::RemoveCaracter(r.texto, r.caracteres),
              TacUtils::RemoveCarecter(r.texto, r.caracteres));
  }
}

TEST(TfrmMensagemErroDFe, ShowsTheCurrentMessageAsPlainText) {
  TClientDataSet erros;
  erros.AddFieldDef({"ID", TFieldType::ftInteger, 0, 0, "", false});
  erros.AddFieldDef({"Mesagem", TFieldType::ftString, 500, 0, "", false});
  erros.CreateDataSet();
  erros.Append();
  erros.FieldByName("ID").SetAsInteger(1);
  erros.FieldByName("Mesagem").SetAsString("Rejeição: <b>Duplicidade</b> de NF-e");
  erros.Post();
  erros.Append();
  erros.FieldByName("ID").SetAsInteger(2);
  erros.FieldByName("Mesagem").SetAsString("Segunda");
  erros.Post();
  // Has to be set before show(), because the window reads the company title in its show event.
  tituloEmpresa = "[ Razão ] | [ Fantasia ]";
  TfrmMensagemErroDFe f(erros);
  f.show();
  EXPECT_EQ(f.lblTitulo->text().toStdString(), "Mensagem de Retorno");
  EXPECT_EQ(f.lblEmpresaAtiva->text().toStdString(), "Empresa ativa: [ Razão ] | [ Fantasia ]");
  // The row posted last is still the current one, so its message is the first shown.
  EXPECT_EQ(f.memMensagem->toPlainText().toStdString(), "Segunda");
  // Only the list moves here; the window must follow through its listener. The literal "<b>" in
  // the expected text shows that the message was not taken as markup.
  erros.First();
  EXPECT_EQ(f.memMensagem->toPlainText().toStdString(), "Rejeição: <b>Duplicidade</b> de NF-e");
  EXPECT_TRUE(f.memMensagem->isReadOnly());
  // The title is process-wide and would otherwise remain set for later tests.
  LimpaContexto();
}

TEST(SelectGrid, SelectedCellsTakeTheSelectionColour) {
  // The items have empty text, so the pixel at a cell's centre is background and not part of a
  // letter.
  QStandardItemModel m(3, 2);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) m.setItem(r, c, new QStandardItem(""));
  QTableView grid;
  grid.setModel(&m);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  TacUtils::SelectGrid(&grid);
  grid.resize(300, 200);
  grid.show();
  grid.selectRow(1);
  // Grabbing the viewport, not the whole grid, keeps the image in the same coordinates as
  // visualRect.
  QImage img = grid.viewport()->grab().toImage();
  const QRect selecionada = grid.visualRect(m.index(1, 0));
  const QRect outra = grid.visualRect(m.index(2, 0));
  EXPECT_EQ(img.pixelColor(selecionada.center()).name().toStdString(), "#c6d3ef");
  EXPECT_NE(img.pixelColor(outra.center()).name().toStdString(), "#c6d3ef");
}
