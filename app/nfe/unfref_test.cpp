// The referenced-document dialog over the stored invoice of the test database.

#include "app/nfe/unfref.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TMensagem.h"

namespace {

std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

class Referencia : public ::testing::Test {
 protected:
  Referencia() {
    CadastrosComposicao(b);
    b.dmNFe->CarregaNF("1");
    b.dmNFe->CarregaNFReferenciadas("1");
  }
  void Nova() {
    TClientDataSet& r = b.dmNFe->cdsNFREF;
    r.Append();
    r.FieldByName("NFREF_ID").SetAsInteger(b.dm->geraID("GERA_ID_NF_REF"));
    r.FieldByName("NFREF_FK_NF").SetAsInteger(1);
  }
  TNFeBanco b;
  TMensagensGravadas msgs;
};

TEST_F(Referencia, TheKeyOptionNeedsAKeyAndTheCouponOptionNothing) {
  Nova();
  TfrmNFRef f(*b.dm, *b.dmNFe);
  EXPECT_FALSE(f.gbChave->isEnabled());
  EXPECT_FALSE(f.gbCupom->isEnabled());
  EXPECT_TRUE(f.gbDataEmissao->isEnabled());
  f.rgOpcaoSeleciona(0);
  EXPECT_TRUE(f.gbChave->isEnabled());
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "Informe a Chave da NF-e.");
  f.rgOpcaoSeleciona(1);
  EXPECT_FALSE(f.gbDataEmissao->isEnabled());
  EXPECT_EQ(Erro([&] { f.btnOKClick(); }), "");
  EXPECT_EQ(Coluna(b, "select count(*) from nf_referenciada").AsInteger(), 1);
}

TEST_F(Referencia, SwitchingTheOptionClearsWhatWasStored) {
  Nova();
  {
    TfrmNFRef f(*b.dm, *b.dmNFe);
    f.rgOpcaoSeleciona(0);
    Digita(f.edtChaveNFe, "35261212345678000195550010000000011000000015");
    Digita(f.edtDataEmissao, "10/12/2026");
    ASSERT_EQ(Erro([&] { f.btnOKClick(); }), "");
  }
  TClientDataSet& r = b.dmNFe->cdsNFREF;
  EXPECT_EQ(r.FieldByName("NFREF_DATA_EMISSAO").AsDateTime(), TDateTime::EncodeDate(2026, 12, 10));
  r.Edit();
  TfrmNFRef f(*b.dm, *b.dmNFe);
  f.rgOpcaoSeleciona(1);
  EXPECT_TRUE(r.FieldByName("NFREF_CHAVE_NFE").IsNull());
  EXPECT_TRUE(r.FieldByName("NFREF_DATA_EMISSAO").IsNull());
  // closing without confirming keeps the stored reference as it was
  f.FormClose();
  EXPECT_EQ(r.ChangeCount(), 0);
  EXPECT_EQ(Coluna(b, "select nfref_chave_nfe from nf_referenciada").AsString(),
            "35261212345678000195550010000000011000000015");
}

}  // namespace
