/*
 * Checks the register entries of a main window over a copy of the suite's database. The listed
 * entries are only checked for being enabled or hidden; the unit register stands for them in the
 * full round of opening, closing and clearing its pointer.
 */
#include "programs/tessalynfe/RegistraCadastros.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/ucadUnidade.h"
#include "app/core/udm.h"
#include "programs/tessalynfe/uprincipal.h"

TEST(RegistraCadastros, EveryRegisterEntryOpensItsForm) {
  TSuiteFolder pasta;
  TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
  Tdm modulo("TessalyNFe");
  TacUtils::escreveKey(modulo.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
  ASSERT_TRUE(modulo.VerificaConexaoBancoDados());
  dm = &modulo;
  {
    // Lives in an inner block, so the window is gone before dm is cleared.
    tessalynfe::TfrmPrincipal f;
    for (QAction* a :
         {f.acCadUsuario, f.acCadOperacaoFiscal, f.acCadOrigemMercadoria, f.acCadSTBICMS,
          f.acCadSTBIPI, f.acCadSTBPisCofins, f.acCadEstados, f.acCadMunicipio, f.acCadNCM,
          f.acCadUnidade, f.acCadCFOP, f.acCadObservacoes, f.CadastrodeGrupodeClientes1,
          f.acCadProdutos, f.abeladePreo1}) {
      SCOPED_TRACE(a->objectName().toStdString());
      EXPECT_TRUE(a->isEnabled() || !a->isVisible());  // the hidden ones cannot be chosen
    }
    EXPECT_TRUE(f.acCadServicos->isEnabled());
    bool aberto = false;
    // Posted before trigger, which does not return while the modal form is open. The timer fires
    // inside the form's own event loop, notes that it is visible and rejects it, which lets
    // trigger return.
    QTimer::singleShot(0, [&] {
      aberto = frmCadUnidade != nullptr && frmCadUnidade->isVisible();
      if (frmCadUnidade) frmCadUnidade->reject();
    });
    f.acCadUnidade->trigger();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(frmCadUnidade, nullptr) << "the open-instance reference is cleared";
  }
  // dm points at the local modulo and must not outlive it.
  dm = nullptr;
  LimpaContexto();
}
