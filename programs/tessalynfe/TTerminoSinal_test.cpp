#include "programs/tessalynfe/TTerminoSinal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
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

// The program itself, started as the operator starts it, over a database on the embedded file or
// on the server, waiting at its login window with its connection open.
class TerminoDoPrograma : public TTesteBase {
 protected:
  void SetUp() override {
    TTesteBase::SetUp();
    if (IsSkipped()) return;
    const std::filesystem::path modelo = pasta_.Folder() / "modelo.fdb";
    TSuiteFolder::CopySuiteDatabase(modelo);
    base_ = std::make_unique<TBaseTeste>(GetParam());
    base_->CopiaDe(modelo.string());
    TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, base_->Local());
    if (GetParam() == TTipoBase::Servidor) {
      TacUtils::escreveKey(TacUtils::kUsuarioBanco, base_->Usuario());
      TacUtils::GravaSenhaBanco(base_->Senha());
    }
    TacUtils::escreveKey("senhaInicialAdmin", "inicial-1");
    // beside its templates; the settings are this folder's (under "config", the program's
    // default place when XDG_CONFIG_HOME names it)
    programa_ = (pasta_.Folder() / "TessalyNFe").string();
    std::error_code ec;  // the same file when the folders share a disk, else a copy
    std::filesystem::create_hard_link(TESSALYNFE_EXE, programa_, ec);
    if (ec) std::filesystem::copy_file(TESSALYNFE_EXE, programa_);
    std::filesystem::create_directory_symlink(std::string(TESSALY_SOURCE_DIR) + "/Report",
                                              pasta_.Folder() / "Report");
  }
  // Starts it and waits for its login window; false (with its output) when it does not come.
  bool Inicia(QProcess& p, std::string& saida) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((pasta_.Folder() / "config").string()));
    env.insert("TESSALY_TEMPO_LOGIN", "1");  // it says when the login window is painted
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(programa_), {});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
      p.waitForReadyRead(200);
      saida += p.readAll().toStdString();
      if (saida.find("login pintado") != std::string::npos) return true;
      if (p.state() == QProcess::NotRunning) return false;
    }
    return false;
  }
  TSuiteFolder pasta_;
  std::unique_ptr<TBaseTeste> base_;
  std::string programa_;
};

TEST_P(TerminoDoPrograma, SigtermEndsItWithinSecondsAlsoWhileItsDatabaseCloses) {
  // one signal: the program ends, closing its connection; two in a row: the second comes while
  // the end (and the connection's close) is under way, and ends it then and there
  for (const int sinais : {1, 2}) {
    SCOPED_TRACE(sinais);
    QProcess p;
    std::string saida;
    ASSERT_TRUE(Inicia(p, saida)) << saida;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < sinais; ++i) ASSERT_EQ(kill(static_cast<pid_t>(p.processId()), SIGTERM), 0);
    const bool terminou = p.waitForFinished(30000);
    const qint64 ms = t.elapsed();
    saida += p.readAll().toStdString();
    if (!terminou) {
      p.kill();
      p.waitForFinished();
    }
    ASSERT_TRUE(terminou) << saida;
    EXPECT_LT(ms, 5000) << saida;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << saida;
    EXPECT_EQ(p.exitCode(), 0) << saida;
    EXPECT_NE(saida.find("Encerrando: o programa recebeu o pedido de término."), std::string::npos)
        << saida;
  }
  // nothing of it is left holding the database
  auto c = base_->Conecta();
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(*c,
                   "select count(*) from mon$attachments where mon$attachment_id <> "
                   "current_connection and mon$system_flag = 0",
                   {}, campos, linhas);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0][0].AsInteger(), 0);
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(TerminoDoPrograma);

}  // namespace
