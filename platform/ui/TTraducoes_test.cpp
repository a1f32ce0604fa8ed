/*
 * Drives Qt's own file chooser and the program's entry box as an operator would, and reads their
 * visible texts back to check that they are Portuguese. Each test first calls CarregaTraducoesQt;
 * the translators then belong to the application object and stay for the tests that follow, so the
 * tests can run in any order. The helpers strip mnemonic marks and collect button captions, so
 * that the comparisons depend neither on shortcuts nor on the order of the buttons.
 */
#include "platform/ui/TTraducoes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "platform/ui/TMensagem.h"

namespace {

// Removes the mnemonic mark, so "&Abrir" compares equal to "Abrir".
QString Sem(QString t) { return t.remove('&'); }

std::vector<std::string> Botoes(QWidget& w) {
  std::vector<std::string> r;
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->isVisible()) r.push_back(Sem(b->text()).toStdString());
  // findChildren follows the object tree, not the screen, so sorting gives the expected lists a
  // fixed order.
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

TEST(TTraducoes, QtsOwnFileChooserSpeaksPortuguese) {
  // Without Qt's translation every text below would be English, so the test stops here instead of
  // failing line by line.
  ASSERT_TRUE(CarregaTraducoesQt()) << "pacote qt6-translations-l10n ausente";
  EXPECT_TRUE(CarregaTraducoesQt()) << "a second call keeps it";
  QFileDialog d(nullptr, "Selecione a NF-e");
  // A native dialog would not show these Qt child widgets, and the lookups by object name depend
  // on them.
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFiles);
  d.setNameFilters({"Arquivos XML (*.xml)", "Todos os Arquivos (*)"});
  d.show();
  QApplication::processEvents();
  auto rotulo = [&](const char* nome) {
    QLabel* l = d.findChild<QLabel*>(nome);
    // A missing label yields "(sem lookInLabel)", for example, so the failed comparison names it
    // rather than dereferencing null.
    return l ? Sem(l->text()).toStdString() : std::string("(sem ") + nome + ")";
  };
  EXPECT_EQ(rotulo("lookInLabel"), "Procurar em:");
  EXPECT_EQ(rotulo("fileNameLabel"), "Nome do arquivo:");
  EXPECT_EQ(rotulo("fileTypeLabel"), "Arquivos do tipo:");
  EXPECT_EQ(Botoes(d), (std::vector<std::string>{"Abrir", "Cancelar"}));
  // the operator leaves it with Escape: nothing chosen
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());
}

TEST(TTraducoes, TheInputBoxSpeaksPortuguese) {
  ASSERT_TRUE(CarregaTraducoesQt());
  std::vector<std::string> botoes;
  // InputBox blocks until the box closes, so the typing is queued beforehand and runs inside the
  // box's own event loop. The captures by reference stay valid because the call returns only after
  // that loop ends.
  QTimer::singleShot(0, [&] {
    auto* caixa = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(caixa, nullptr);
    botoes = Botoes(*caixa);
    QLineEdit* e = caixa->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    // Selecting everything first makes the typed address replace the initial "Digite aqui!"
    // instead of joining it.
    e->selectAll();
    QTest::keyClicks(e, "fiscal@exemplo.com.br");
    // Return accepts the box, which ends its loop and lets InputBox return the typed text.
    QTest::keyClick(e, Qt::Key_Return);
  });
  const std::string t = TMensagem::InputBox("E-Mail do Destinatário",
                                            "Informe o E-Mail do Destinatário", "Digite aqui!");
  EXPECT_EQ(botoes, (std::vector<std::string>{"Cancelar", "OK"}));
  EXPECT_EQ(t, "fiscal@exemplo.com.br");
}

// Every text of Qt's own file chooser in the detail view, over a folder with a subfolder and two
// files: labels, buttons, tool tips, the columns' titles and each entry's kind, the context
// menu's commands, the places; none is an English word.
TEST(TTraducoes, NoEnglishWordInTheFileChooser) {
  ASSERT_TRUE(CarregaTraducoesQt());
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  QDir(pasta.path()).mkdir("Notas");
  for (const char* nome : {"nota.xml", "lista.txt"}) {
    QFile f(pasta.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<a/>");
  }
  QFileDialog d(nullptr, "Selecione a NF-e");
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFiles);
  d.setViewMode(QFileDialog::Detail);
  d.setNameFilters({"Arquivos de NF-e (*.xml *.txt)", "Todos os Arquivos (*)"});
  d.setDirectory(pasta.path());
  d.show();
  auto* arvore = d.findChild<QTreeView*>("treeView");
  ASSERT_NE(arvore, nullptr);
  // The chooser's model reads the folder asynchronously. The wait ends when all three entries (one
  // subfolder, two files) are listed and the first one has its kind in column 2; reading earlier
  // could miss texts and pass for lack of them.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return arvore->model()->rowCount(arvore->rootIndex()) == 3 &&
           !arvore->model()->index(0, 2, arvore->rootIndex()).data().toString().isEmpty();
  }));
  QStringList textos;
  for (QWidget* w : d.findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(w)) textos << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) textos << b->text();
    textos << w->toolTip() << w->whatsThis() << w->accessibleName();
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
  }
  // Actions are not widgets, so the loop above does not reach the context menu's commands.
  for (QAction* a : d.findChildren<QAction*>()) textos << a->text() << a->toolTip();
  QAbstractItemModel* m = arvore->model();
  for (int c = 0; c < m->columnCount(arvore->rootIndex()); ++c) {
    textos << m->headerData(c, Qt::Horizontal).toString();
    // Column 0 holds the entries' names, which come from this test and not from Qt, so only its
    // title is checked.
    for (int r = 0; r < m->rowCount(arvore->rootIndex()); ++r)
      if (c > 0) textos << m->index(r, c, arvore->rootIndex()).data().toString();
  }
  if (auto* lados = d.findChild<QListView*>("sidebar"))
    for (int r = 0; r < lados->model()->rowCount(); ++r)
      textos << lados->model()->index(r, 0).data().toString();
  // Matches whole words and respects case: "Size" and "Files" are caught, while "Tipo" passes. A
  // word outside this list goes unnoticed.
  const QRegularExpression ingles(
      "\\b(Folder|Files?|Drive|Name|Size|Type|Date|Modified|Look|Open|Save|Cancel|Back|Forward|"
      "Parent|Directory|New|Show|hidden|Rename|Delete|Detail|View|List|Sidebar|Computer|"
      "Unknown|Choose|Recent|Places|document|plain|text)\\b");
  QStringList achados;
  for (QString t : textos) {
    // A mark inside a word would hide it from the pattern: "O&pen" matches only once it reads
    // "Open".
    t.remove('&');
    if (ingles.match(t).hasMatch()) achados << t;
  }
  EXPECT_TRUE(achados.isEmpty()) << achados.join(" | ").toStdString();
  // the subfolder is a "Pasta"
  bool pastaVista = false;
  // The row is found by name, so the sort order does not matter; if "Notas" is absent the flag
  // stays false and the test fails.
  for (int r = 0; r < m->rowCount(arvore->rootIndex()); ++r)
    if (m->index(r, 0, arvore->rootIndex()).data().toString() == "Notas")
      pastaVista = m->index(r, 2, arvore->rootIndex()).data().toString() == "Pasta";
  EXPECT_TRUE(pastaVista);
  d.reject();
}
