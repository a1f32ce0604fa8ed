#include "programs/tessalynfe/TTerminoSinal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/ui/TMensagem.h"

namespace {

TEST(TerminoSinal, SigtermEndsTheProgramWhileItsConnectionsStillAnswer) {
  // as in the program: made first, then the engine comes up with its own handler of the signal
  TTerminoSinal termino;
  TBaseTeste base(TTipoBase::Embutida);
  base.Cria();
  auto conexao = base.Conecta();
  int chamadas = 0;
  termino.AoTerminar = [&] { ++chamadas; };
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  for (int i = 0; i < 250 && !termino.Pedido(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(termino.Pedido());
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(terminoPedido) << "the runs are told to stop";
  // nothing was shut down under the program: it ends on its own terms
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(*conexao, "select 1 from rdb$database", {}, campos, linhas);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0][0].AsInteger(), 1);
  terminoPedido = false;
}

TEST(TerminoSinal, TheModalScreensCloseAndTheProgramIsAskedToEnd) {
  TTerminoSinal termino;
  QDialog tela;
  QTimer::singleShot(50, [] { kill(getpid(), SIGTERM); });
  QTimer guarda;  // never left waiting
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, &tela, &QDialog::accept);
  guarda.start(5000);
  EXPECT_EQ(tela.exec(), QDialog::Rejected);
  EXPECT_TRUE(termino.Pedido());
  EXPECT_TRUE(TAplicacao::Terminated());
  TAplicacao::Reinicia();
  terminoPedido = false;
}

}  // namespace
