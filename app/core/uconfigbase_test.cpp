/*
 * Drives the dialog through simulated mouse and keyboard, first with a server location that cannot
 * connect and then with a copy of the suite's database. Both attempts use the same dialog, data
 * module and message recorder, so the second one also shows that a failure leaves the dialog
 * usable.
 */
#include "app/core/uconfigbase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

TEST(TfrmConfigBase, StoresTheLocationAndConnects) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    GTEST_SKIP() << "no widget application";
  TSuiteFolder folder;
  Tdm dm("TessalyNFe");
  TMensagensGravadas msgs;
  TfrmConfigBase f(dm);
  const std::string value = dm.NomeValorCaminho();
  ASSERT_TRUE(operador::ExibeAtiva(&f));

  // a server location keeps the colon even without a host; the failure is shown and stored
  ASSERT_TRUE(operador::EscolheComMouse(f.cbServidor, "Remoto"));
  EXPECT_TRUE(f.edtServidor->isVisible());
  EXPECT_TRUE(f.edtServidor->text().isEmpty());
  operador::Digita(f.edtArquivo, "/dados/TessalyNFe.fdb");
  EXPECT_EQ(f.Local(), ":/dados/TessalyNFe.fdb");
  // Runs only when the variable names a folder for the picture. The server box is emptied again
  // afterwards, since the stored value checked below has to begin with the bare colon.
  if (const char* captura = std::getenv("TESSALY_CAPTURA")) {
    // as the manual shows it: the server's name and the database's path on it
    operador::Digita(f.edtServidor, "servidor-nfe");
    QApplication::processEvents();
    f.grab().save(QString("%1/servidor-firebird.png").arg(captura));
    operador::Digita(f.edtServidor, "");
  }
  operador::Digita(f.edtArquivo,
                   QString::fromStdString((folder.Folder() / "nao-existe.fdb").string()));
  operador::Clica(f.btnOK);
  EXPECT_TRUE(f.isVisible()) << "a failed connection keeps the dialog open";
  EXPECT_NE(f.result(), QDialog::Accepted);
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Não foi possivel fazer a conexão com o banco de dados.\rPor favor verifique o caminho "
            "informado.");
  // Read from the settings and not from the dialog: this proves that the location was stored
  // although the connection failed.
  EXPECT_EQ(TacUtils::leKey(value, "NNN"), ":" + (folder.Folder() / "nao-existe.fdb").string());

  // a local file as typed
  const fs::path db = folder.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(db);
  ASSERT_TRUE(operador::EscolheComMouse(f.cbServidor, "Local"));
  EXPECT_FALSE(f.edtServidor->isVisible());
  operador::Digita(f.edtArquivo, QString::fromStdString(db.string()));
  operador::Clica(f.btnOK);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(TacUtils::leKey(value, "NNN"), db.string());
  EXPECT_EQ(dm.caminhoBaseDados, db.string());
  EXPECT_TRUE(dm.FDConexao.Connected());
  // Still the one message of the failed attempt, so the successful one showed none.
  EXPECT_EQ(msgs.Exibidas.size(), 1u);
}
