/*
 * Runs the company selection on a copy of the suite database and checks the globals, the logo
 * label, the recorded messages and the terminated flag. Each case inserts its companies before
 * showing the form, because showing it is what loads the list. The fixture also points the global
 * dm at its own data module and resets the context around each test.
 */
#include "app/core/uselempresa.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace {

// Produces a real JPEG in memory. Its unusual size of 8 by 6 lets a test recognise this very
// picture on the label.
std::string Jpeg() {
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPEG");
  return bytes.toStdString();
}

class SelEmpresaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TSuiteFolder::CopySuiteDatabase(pasta_.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta_.Folder() / "t.fdb").string());
    ASSERT_TRUE(dm_.VerificaConexaoBancoDados());
    // The selection copies the id into the data module only when this global is set, and the test
    // on dm_.idEmpresa depends on it.
    dm = &dm_;
    LimpaContexto();
    TAplicacao::Reinicia();
  }
  void TearDown() override {
    // dm_ is destroyed with the fixture, so the global must not keep pointing at it.
    dm = nullptr;
    LimpaContexto();
    TAplicacao::Reinicia();
  }
  // A company in the municipality of that IBGE code (none: no municipality).
  void Empresa(int id, const std::string& razao, const std::string& situacao,
               const std::string& municipio, const TDBValue& logo = TDBValue()) {
    // Stays null when no municipality is given, which stores a company without a state.
    TDBValue mi;
    if (!municipio.empty()) {
      TSQLQuery q(dm_.FDConexao);
      q.SetSQL("select mi_id from municipios_ibge where mi_codigo = :c");
      q.Params.ParamByName("c").SetAsString(municipio);
      q.Open();
      mi = q.FieldByName("MI_ID");
    }
    // Company 1 gets the fixed CNPJ that the mask test expects; the others derive theirs from the
    // id, so id 2 gives 12345678001002. The result has the 14 digits of a CNPJ for ids up to 8999.
    TSQLQuery::Exec(
        dm_.FDConexao,
        "insert into empresa (emp_id, emp_cnpj, emp_numero_registro, emp_razao, "
        "emp_fantasia, emp_regime_tributario, emp_situacao, emp_fk_municipio, emp_logo) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {TDBValue::Integer(id),
         // one CNPJ per company, as the database demands
         TDBValue::Text(id == 1 ? "11222333000181" : "1234567800" + std::to_string(1000 + id)),
         TDBValue::Text("R" + std::to_string(id)), TDBValue::Text(razao),
         TDBValue::Text("Fantasia " + razao), TDBValue::Text("S"), TDBValue::Text(situacao), mi,
         logo});
  }

  // Declared before dm_, and so destroyed after it, because the open database file lies in this
  // folder.
  TSuiteFolder pasta_;
  Tdm dm_{"TessalyNFe"};
  TMensagensGravadas msgs_;
};

}  // namespace

TEST_F(SelEmpresaTest, SelectionFillsTheWorkingContextAndTheLogo) {
  Empresa(1, "Ativa Ltda", "A", "3550308", TDBValue::Bytes(Jpeg()));
  Empresa(2, "Inativa SA", "I", "3550308");
  QLabel logo;
  bool avisado = false;
  TfrmSelEmpresa f(dm_.cdsSelEmpresa);
  // Label and callback are set before the click, since the selection uses both before it closes
  // the form.
  f.imgLogo = &logo;
  f.OnEmpresaSelecionada = [&] { avisado = true; };
  f.show();
  ASSERT_EQ(f.gridSelEmpresa->model()->rowCount(), 1);  // the inactive one is not listed
  EXPECT_EQ(f.gridSelEmpresa->model()->headerData(1, Qt::Horizontal).toString().toStdString(),
            "Razão Social");
  // the CNPJ as the operator reads it
  EXPECT_EQ(f.gridSelEmpresa->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
            "CNPJ");
  EXPECT_EQ(f.gridSelEmpresa->model()->index(0, 0).data().toString().toStdString(),
            "11.222.333/0001-81");
  EXPECT_FALSE(f.btnCadastrarEmpresa->isVisible());
  f.btnSelecionar->click();
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_EQ(idEmpresa, "1");
  EXPECT_EQ(dm_.idEmpresa, "1");
  EXPECT_EQ(cnpjEmpresa, "11.222.333/0001-81");
  EXPECT_EQ(numeroRegistroEmpresa, "R1");
  EXPECT_EQ(regimeTributarioEmpresa, "S");
  EXPECT_EQ(ufEmpresa, "SP");
  EXPECT_EQ(tituloEmpresa, "[ Ativa Ltda ] | [ Fantasia Ativa Ltda ]");
  EXPECT_TRUE(avisado);
  // The size shows that the stored picture was decoded and not replaced by the default image.
  EXPECT_EQ(logo.pixmap().size(), QSize(8, 6));
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_FALSE(TAplicacao::Terminated());
}

TEST_F(SelEmpresaTest, BrokenLogoWarnsAndGoesOnAndCompanyWithoutStateLeavesItEmpty) {
  // Plain text in the logo column makes decoding fail, and the empty municipality leaves the state
  // without a value. Neither keeps the company from being selected.
  Empresa(1, "Sem Estado", "A", "", TDBValue::Bytes("isto não é um JPEG"));
  QLabel logo;
  TfrmSelEmpresa f(dm_.cdsSelEmpresa);
  f.imgLogo = &logo;
  f.show();
  f.btnSelecionar->click();
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Titulo, "Atenção");
  EXPECT_EQ(msgs_.Exibidas[0].Texto, "Não foi possível carregar o logotipo.");
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The label stays empty after the failure; the default image stands in only for a logo that is
  // null.
  EXPECT_TRUE(logo.pixmap().isNull());
  EXPECT_EQ(idEmpresa, "1");
  EXPECT_EQ(ufEmpresa, "");
}

TEST_F(SelEmpresaTest, EmptyListDisablesSelectingAndCancellingEndsTheProgram) {
  // The only company inserted is inactive, so the list comes up empty although the table has a
  // row.
  Empresa(2, "Inativa SA", "I", "3550308");
  TfrmSelEmpresa f(dm_.cdsSelEmpresa);
  f.show();
  // The message comes from showing the form, before any click.
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Texto,
            "Não existe nenhuma empresa cadastrada no sistema!\rAntes de continuar cadastre uma "
            "empresa!");
  EXPECT_FALSE(f.btnSelecionar->isEnabled());
  EXPECT_TRUE(f.btnCadastrarEmpresa->isVisible());
  // Cancelling leaves idEmpresa empty, which is what makes done() end the program.
  f.btnCancelar->click();
  EXPECT_TRUE(idEmpresa.empty());
  EXPECT_TRUE(TAplicacao::Terminated());
}
