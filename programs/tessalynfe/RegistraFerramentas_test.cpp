/*
 * Opens each tool entry of the main window in turn and checks that the modal dialog that appears
 * is of the expected class. A table pairs the actions with their type checks, and a polling
 * function started before each trigger finds the dialog, judges it and closes it.
 */
#include "programs/tessalynfe/RegistraFerramentas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "app/core/udmCustVerdanta.h"
#include "app/received/uconfigintegracao.h"
#include "app/received/udfe.h"
#include "app/received/uimportador.h"
#include "app/received/ulogintegracao.h"
#include "app/received/urelacaoicms.h"
#include "programs/tessalynfe/uprincipal.h"

TEST(RegistraFerramentas, EachToolEntryOpensItsScreen) {
  TSuiteFolder pasta;
  TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
  Tdm modulo("TessalyNFe");
  TacUtils::escreveKey(modulo.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
  ASSERT_TRUE(modulo.VerificaConexaoBancoDados());
  dm = &modulo;
  // Built on modulo's connection and declared after it, so it is destroyed first.
  TdmCustVerdanta integracao(modulo.FDConexao);
  dmCustVerdanta = &integracao;
  {
    tessalynfe::TfrmPrincipal f;
    // the received documents wait for a company; its selection enables them
    EXPECT_FALSE(f.acDFeManifesto->isEnabled());
    // No company is selected in this test, so the entry is switched on by hand to pass the enabled
    // check in the loop.
    f.acDFeManifesto->setVisible(true);
    f.acDFeManifesto->setEnabled(true);
    struct Row {
      QAction* acao;
      std::function<bool(QWidget*)> tela;
    } rows[] = {
        {f.RelaoICMSUFOrigemxUFDestino1,
         [](QWidget* w) { return dynamic_cast<TfrmRelacaoICMS*>(w) != nullptr; }},
        {f.acImportaDados, [](QWidget* w) { return dynamic_cast<TfrmImportador*>(w) != nullptr; }},
        {f.ConfiguraesdoProcessodeIntegrao1,
         [](QWidget* w) { return dynamic_cast<TfrmConfigIntegracao*>(w) != nullptr; }},
        {f.LogdaIntegrao1,
         [](QWidget* w) { return dynamic_cast<TfrmLogIntegracao*>(w) != nullptr; }},
        {f.acDFeManifesto, [](QWidget* w) { return dynamic_cast<TfrmDFe*>(w) != nullptr; }},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.acao->text().toStdString());
      EXPECT_TRUE(r.acao->isEnabled());
      bool aberta = false;
      // the screen is looked for until it is the modal window and has finished its first read
      std::function<void(int)> procura = [&](int vezes) {
        auto* t = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* dfe = dynamic_cast<TfrmDFe*>(t);
        // Looks again every 20 ms while no dialog is modal or the received documents are still
        // busy. Starting from 500 tries, it gives up after some 10 seconds (500 x 20 ms).
        if ((!t || (dfe && dfe->Ocupado())) && vezes > 0) {
          // vezes is copied because this call has ended when the timer fires; procura and the rest
          // can be references, as the loop body is still waiting in trigger.
          QTimer::singleShot(20, [&, vezes] { procura(vezes - 1); });
          return;
        }
        // When the tries run out without a dialog, t is null: aberta stays false and there is
        // nothing to close.
        aberta = t && r.tela(t);
        if (t) t->reject();
      };
      QTimer::singleShot(0, [&] { procura(500); });
      r.acao->trigger();
      EXPECT_TRUE(aberta);
    }
  }
  // Both pointers refer to locals of this test and are reset before those are destroyed.
  dmCustVerdanta = nullptr;
  dm = nullptr;
  LimpaContexto();
}
