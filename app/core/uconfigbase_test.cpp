#include "app/core/uconfigbase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;

TEST(TfrmConfigBase, StoresTheLocationAndConnects) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    GTEST_SKIP() << "no widget application";
  TSuiteFolder folder;
  Tdm dm("TessalyNFe");
  TMensagensGravadas msgs;
  TfrmConfigBase f(dm);
  const std::string value = dm.NomeValorCaminho();

  // a server location keeps the colon even without a host; the failure is shown and stored
  f.cbServidor->setCurrentText("Remoto");
  f.edtServidor->setText("");
  f.edtArquivo->setText("/dados/TessalyNFe.fdb");
  EXPECT_EQ(f.Local(), ":/dados/TessalyNFe.fdb");
  if (const char* captura = std::getenv("TESSALY_CAPTURA")) {
    // as the manual shows it: the server's name and the database's path on it
    f.edtServidor->setText("servidor-nfe");
    f.show();
    QApplication::processEvents();
    f.grab().save(QString("%1/servidor-firebird.png").arg(captura));
    f.edtServidor->setText("");
  }
  f.edtArquivo->setText(QString::fromStdString((folder.Folder() / "nao-existe.fdb").string()));
  EXPECT_FALSE(f.Confirma());
  ASSERT_EQ(msgs.Exibidas.size(), 1u);
  EXPECT_EQ(msgs.Exibidas[0].Texto,
            "Não foi possivel fazer a conexão com o banco de dados.\rPor favor verifique o caminho "
            "informado.");
  EXPECT_EQ(TacUtils::leKey(value, "NNN"), ":" + (folder.Folder() / "nao-existe.fdb").string());

  // a local file as typed
  const fs::path db = folder.Folder() / "Base" / "TessalyNFe.fdb";
  TSuiteFolder::CopySuiteDatabase(db);
  f.cbServidor->setCurrentText("Local");
  f.edtArquivo->setText(QString::fromStdString(db.string()));
  EXPECT_TRUE(f.Confirma());
  EXPECT_EQ(TacUtils::leKey(value, "NNN"), db.string());
  EXPECT_EQ(dm.caminhoBaseDados, db.string());
  EXPECT_TRUE(dm.FDConexao.Connected());
  EXPECT_EQ(msgs.Exibidas.size(), 1u);
}
