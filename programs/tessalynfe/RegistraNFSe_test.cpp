#include "programs/tessalynfe/RegistraNFSe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "app/nfse/ucadServico.h"
#include "programs/tessalynfe/uprincipal.h"

TEST(RegistraNFSe, TheServiceRegisterOpensFromTheMenu) {
  TSuiteFolder pasta;
  TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
  Tdm modulo("TessalyNFe");
  TacUtils::escreveKey(modulo.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
  ASSERT_TRUE(modulo.VerificaConexaoBancoDados());
  dm = &modulo;
  {
    tessalynfe::TfrmPrincipal f;
    EXPECT_TRUE(f.acCadServicos->isEnabled());
    EXPECT_FALSE(f.acNFSe->isEnabled());  // waits for a selected company
    bool aberto = false;
    QTimer::singleShot(0, [&] {
      aberto = frmCadServico != nullptr && frmCadServico->isVisible();
      if (frmCadServico) frmCadServico->reject();
    });
    f.acCadServicos->trigger();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(frmCadServico, nullptr) << "the open-instance reference is cleared";
  }
  dm = nullptr;
  LimpaContexto();
}
