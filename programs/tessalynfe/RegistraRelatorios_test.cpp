/*
 * Checks that the listing entry of the main window is enabled and opens the listing screen, over a
 * copy of the suite's database.
 */
#include "programs/tessalynfe/RegistraRelatorios.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "app/received/ulistagemNotas.h"
#include "programs/tessalynfe/uprincipal.h"

TEST(RegistraRelatorios, TheListingEntryOpensTheListingScreen) {
  TSuiteFolder pasta;
  TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
  Tdm modulo("TessalyNFe");
  TacUtils::escreveKey(modulo.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
  ASSERT_TRUE(modulo.VerificaConexaoBancoDados());
  dm = &modulo;
  {
    tessalynfe::TfrmPrincipal f;
    EXPECT_TRUE(f.acListagem->isEnabled());
    bool aberta = false;
    QTimer::singleShot(0, [&] {
      // The cast gives null for no modal window and for one of another class, so aberta is true
      // only for the listing. Its own close button then ends the modal loop that trigger waits in.
      auto* t = dynamic_cast<TfrmListagemNotas*>(QApplication::activeModalWidget());
      aberta = t != nullptr;
      if (t) t->btnFechar->click();
    });
    f.acListagem->trigger();
    EXPECT_TRUE(aberta);
  }
  dm = nullptr;
  LimpaContexto();
}
