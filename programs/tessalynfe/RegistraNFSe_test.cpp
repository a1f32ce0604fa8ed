/*
 * Checks the service-invoice parts of the main window over a connected copy of the suite's
 * database: the service register opened from the menu, and the company register's warning about a
 * municipality without a provider. The fixture keeps dm valid for the length of each test, and the
 * dialogs are driven by steps prepared before the menu action is triggered.
 */
#include "programs/tessalynfe/RegistraNFSe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/ucadempresa.h"
#include "app/core/udm.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfse/ucadServico.h"
#include "nfse/core/TConfiguracoesNFSe.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"
#include "programs/tessalynfe/uprincipal.h"

namespace {

// The suite's database connected as the program's main module.
class RegistraNFSe : public ::testing::Test {
 protected:
  // The database path is written before connecting, because the module reads it from there. A
  // failed connection leaves SetUp at the ASSERT, with dm not yet set.
  void SetUp() override {
    TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
    TacUtils::escreveKey(modulo.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
    ASSERT_TRUE(modulo.VerificaConexaoBancoDados());
    dm = &modulo;
  }
  // Runs while the fixture's members still exist, so dm is cleared before modulo is destroyed.
  void TearDown() override {
    dm = nullptr;
    LimpaContexto();
  }
  // Declared before modulo and therefore destroyed after it: the folder outlasts the module
  // connected to the file inside it.
  TSuiteFolder pasta;
  Tdm modulo{"TessalyNFe"};
};

}  // namespace

TEST_F(RegistraNFSe, TheServiceRegisterOpensFromTheMenu) {
  {
    tessalynfe::TfrmPrincipal f;
    EXPECT_TRUE(f.acCadServicos->isEnabled());
    EXPECT_FALSE(f.acNFSe->isEnabled());  // waits for a selected company
    bool aberto = false;
    // Runs inside the register's modal loop; without the reject, trigger below would never return.
    QTimer::singleShot(0, [&] {
      aberto = frmCadServico != nullptr && frmCadServico->isVisible();
      if (frmCadServico) frmCadServico->reject();
    });
    f.acCadServicos->trigger();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(frmCadServico, nullptr) << "the open-instance reference is cleared";
  }
}

// The company register tells, as the operator chooses the municipality, when the services table
// gives it no provider and what to do about it; a municipality with a provider tells nothing.
TEST_F(RegistraNFSe, TheCompanyRegisterTellsOfAMunicipalityWithoutAProvider) {
  // Two sections keyed by municipality code: 4205407 with an empty Provedor, which must bring the
  // warning, and 2927408 with a provider, which must not. The temporary stream closes at the end
  // of this statement, so the file is complete before the window and its registrations exist.
  std::ofstream(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                std::ios::binary)
      << "[4205407]\nNome=Florianópolis\nUF=SC\nProvedor=\nVersao=2.04\n"
         "[2927408]\nNome=Salvador\nUF=BA\nProvedor=PadraoNacional\nVersao=1.00\n";
  TMensagensGravadas msgs;
  // Kept outside the block, as the step below fills them while the register is open and they are
  // compared after it has closed.
  std::string aviso;
  bool semAvisoEmSalvador = false;
  {
    tessalynfe::TfrmPrincipal f;  // registers what the program carries
    TRoteiro r;
    r.Quando<TfrmCadEmpresa>("cadastro de empresa", [&](TfrmCadEmpresa& c) {
      operador::Clica(c.btnNovo);
      auto* uf = static_cast<QComboBox*>(c.Controle("edtUF"));
      auto* municipio = static_cast<QComboBox*>(c.Controle("edtMunicipio"));
      // A new record with no municipality chosen yet shows no warning.
      EXPECT_FALSE(c.lblAvisoNFSe->isVisible());
      EXPECT_TRUE(operador::EscolheComMouse(uf, "SC"));
      // the name's first letters typed on the closed box, as an operator picks from a long list
      municipio->setFocus();
      operador::Teclas(municipio, "Florian");
      EXPECT_EQ(municipio->currentText().toStdString(), "Florianópolis");
      EXPECT_TRUE(c.lblAvisoNFSe->isVisible());
      aviso = c.lblAvisoNFSe->text().toStdString();
      EXPECT_TRUE(operador::EscolheComMouse(uf, "BA"));
      municipio->setFocus();
      operador::Teclas(municipio, "Salvador");
      EXPECT_EQ(municipio->currentText().toStdString(), "Salvador");
      // The label was visible for Florianópolis just before, so this also proves that a choice
      // with a provider hides it again.
      semAvisoEmSalvador = !c.lblAvisoNFSe->isVisible();
      operador::Clica(c.btnCancelar);
      operador::Clica(c.btnFechar);
    });
    // Has to start before trigger, which returns only when the step has closed the register.
    r.Inicia();
    f.acCadempresa->trigger();
    EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
  }
  EXPECT_EQ(aviso,
            "Não é possível emitir NFS-e para o município da empresa.\r"
            "CodIBGE/Município: [4205407/Florianópolis] não está associado a nenhum Provedor.\r\r"
            "O que fazer: se o município emite pelo Padrão Nacional (Emissor Nacional), marque "
            "\"Emitir NFS-e pelo Padrão Nacional\" na Configuração do Sistema, aba NFS-e; se ele "
            "tem um provedor próprio, coloque ao lado do programa uma tabela de serviços "
            "(DEZiDOVuDAdudirad.ini) que traga esse provedor.");
  EXPECT_TRUE(semAvisoEmSalvador);
  // The warning belongs to the label alone; no message box may have interrupted the operator.
  EXPECT_TRUE(msgs.Exibidas.empty());
}
