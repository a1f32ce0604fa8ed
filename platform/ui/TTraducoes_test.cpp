#include "platform/ui/TTraducoes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/TMensagem.h"

namespace {

QString Sem(QString t) { return t.remove('&'); }

std::vector<std::string> Botoes(QWidget& w) {
  std::vector<std::string> r;
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->isVisible()) r.push_back(Sem(b->text()).toStdString());
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

TEST(TTraducoes, QtsOwnFileChooserSpeaksPortuguese) {
  ASSERT_TRUE(CarregaTraducoesQt()) << "pacote qt6-translations-l10n ausente";
  EXPECT_TRUE(CarregaTraducoesQt()) << "a second call keeps it";
  QFileDialog d(nullptr, "Selecione a NF-e");
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFiles);
  d.setNameFilters({"Arquivos XML (*.xml)", "Todos os Arquivos (*)"});
  d.show();
  QApplication::processEvents();
  auto rotulo = [&](const char* nome) {
    QLabel* l = d.findChild<QLabel*>(nome);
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
  QTimer::singleShot(0, [&] {
    auto* caixa = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(caixa, nullptr);
    botoes = Botoes(*caixa);
    QLineEdit* e = caixa->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, "fiscal@exemplo.com.br");
    QTest::keyClick(e, Qt::Key_Return);
  });
  const std::string t = TMensagem::InputBox("E-Mail do Destinatário",
                                            "Informe o E-Mail do Destinatário", "Digite aqui!");
  EXPECT_EQ(botoes, (std::vector<std::string>{"Cancelar", "OK"}));
  EXPECT_EQ(t, "fiscal@exemplo.com.br");
}
