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
  TdmCustVerdanta integracao(modulo.FDConexao);
  dmCustVerdanta = &integracao;
  {
    tessalynfe::TfrmPrincipal f;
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
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.acao->text().toStdString());
      EXPECT_TRUE(r.acao->isEnabled());
      bool aberta = false;
      QTimer::singleShot(0, [&] {
        auto* t = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        aberta = t && r.tela(t);
        if (t) t->reject();
      });
      r.acao->trigger();
      EXPECT_TRUE(aberta);
    }
  }
  dmCustVerdanta = nullptr;
  dm = nullptr;
  LimpaContexto();
}
