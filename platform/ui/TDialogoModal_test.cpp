/*
 * Checks the queued answers against two small dialogs: one ends with a different code for each
 * button, the other opens the first from a queued call and builds its own result from that answer.
 */
#include "platform/ui/TDialogoModal.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A dialog with Sim (result 1) and Não (result 2).
class TPergunta : public QDialog {
 public:
  explicit TPergunta(const QString& titulo) {
    setWindowTitle(titulo);
    auto* l = new QVBoxLayout(this);
    auto* sim = new QPushButton("&Sim", this);
    auto* nao = new QPushButton("&Não", this);
    l->addWidget(sim);
    l->addWidget(nao);
    connect(sim, &QPushButton::clicked, this, [this] { done(1); });
    connect(nao, &QPushButton::clicked, this, [this] { done(2); });
  }
};

// Opens a question from the work it posts on showing, takes its answer and closes itself.
class TAbreOutro : public QDialog {
 public:
  int Resposta = -1;

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    // Queued, so the inner dialog opens while the executor processes events, after show() has
    // returned, and not within showEvent itself.
    QMetaObject::invokeMethod(
        this,
        [this] {
          TPergunta p("interna");
          Resposta = ExecutaDialogo(p);
          // The added 10 tells the outer result from the inner one.
          done(Resposta + 10);
        },
        Qt::QueuedConnection);
  }
};

TEST(TRespostasDialogos, PressesTheNamedButtonsAndClosesOtherwise) {
  TRespostasDialogos respostas;
  // The first two answers give 1 and 2. The empty one closes the window and "Talvez" matches no
  // button, so both leave 0, but just the last is recorded as a failure.
  respostas.Respostas = {"Sim", "Não", "", "Talvez"};
  std::vector<int> resultados;
  for (int i = 0; i < 4; ++i) {
    TPergunta p("pergunta " + QString::number(i));
    resultados.push_back(ExecutaDialogo(p));
    EXPECT_FALSE(p.isVisible());
  }
  EXPECT_EQ(resultados, (std::vector<int>{1, 2, 0, 0}));
  EXPECT_EQ(respostas.Exibidos,
            (std::vector<std::string>{"pergunta 0", "pergunta 1", "pergunta 2", "pergunta 3"}));
  EXPECT_EQ(respostas.Falhas,
            (std::vector<std::string>{"sem o botão \"Talvez\" em \"pergunta 3\""}));
}

TEST(TRespostasDialogos, ADialogOpenedFromAnotherIsAnsweredInTurn) {
  TRespostasDialogos respostas;
  // One answer is enough for two dialogs, since the outer one closes itself: 2 from "Não", plus
  // 10, gives 12.
  respostas.Respostas = {"Não"};
  TAbreOutro externo;
  externo.setWindowTitle("externa");
  EXPECT_EQ(ExecutaDialogo(externo), 12);
  EXPECT_EQ(externo.Resposta, 2);
  EXPECT_EQ(respostas.Exibidos, (std::vector<std::string>{"externa", "interna"}));
  EXPECT_TRUE(respostas.Falhas.empty());
}

}  // namespace
