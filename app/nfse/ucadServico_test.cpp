// The service register on the embedded database and on the run's server, driven as the operator
// does: create, edit and delete, the three save checks, a search text with a quote, and the
// refusal of an inactive service when choosing.
#include "app/nfse/ucadServico.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTableView>

#include "app/nfse/testsupport/NFSeBanco.h"
#include "app/nfse/testsupport/Operador.h"

namespace {

using teste_nfse_telas::Clica;
using teste_nfse_telas::Digita;
using teste_nfse_telas::Escolhe;
using teste_nfse_telas::TNFSeBanco;

// SetUp builds a new TNFSeBanco from the test parameter for each test, and the forms work on its
// data module, banco->dm.
class CadServicoTest : public TTesteBase {
 protected:
  void SetUp() override {
    TTesteBase::SetUp();
    // A skip raised in the base SetUp only leaves that function, so it is checked here before a
    // database is prepared for a test that will not run.
    if (IsSkipped()) return;
    banco = std::make_unique<TNFSeBanco>(GetParam());
  }
  // Gives null when the named control is not a QLineEdit.
  QLineEdit* Edit(TfrmCadServico& f, const char* nome) {
    return qobject_cast<QLineEdit*>(f.Controle(nome));
  }
  std::unique_ptr<TNFSeBanco> banco;
  TMensagensGravadas msgs;
};

TEST_P(CadServicoTest, CreateEditDeleteAndSearchWithAQuote) {
  TfrmCadServico f(*banco->dm);
  f.show();
  EXPECT_EQ(Clica(msgs, f.btnNovo), "");
  Digita(Edit(f, "edtCodigo"), "CONS");
  Digita(Edit(f, "edtDescricao"), "CONSULTORIA D'ÁGUA");
  Digita(Edit(f, "edtAliqISS"), "2,5");
  // The refused save leaves the typed values in place, so the test fills in just the missing code
  // and saves again.
  EXPECT_EQ(Clica(msgs, f.btnGravar), "Informe o Código da Tributação do Município.");
  Digita(Edit(f, "edtCodTributacao"), "17.01");
  // the transparency choice is a check box that starts unchecked
  auto* imposto = qobject_cast<QCheckBox*>(f.Controle("chkInformaImposto"));
  ASSERT_NE(imposto, nullptr);
  EXPECT_EQ(imposto->text().toStdString(), "Informar valor dos imposto na nota.");
  EXPECT_FALSE(imposto->isChecked());
  // Clicks 8 pixels from the left edge, on the box itself; the centre of a wide check box can lie
  // beyond its label, where a click does not toggle it.
  QTest::mouseClick(imposto, Qt::LeftButton, {}, QPoint(8, imposto->height() / 2));
  EXPECT_EQ(Clica(msgs, f.btnGravar), "");
  // Joining with || gives null if one part is null, so the INSS rate left blank is turned into -1
  // to keep the other columns readable.
  EXPECT_EQ(banco->Valor("select serv_situacao || '|' || serv_valor_unitario || '|' || "
                         "serv_iss_aliquota || '|' || coalesce(serv_aliq_inss, -1) || '|' || "
                         "serv_fk_empresa || '|' || serv_informa_vr_imposto from servico where "
                         "serv_codigo = 'CONS'"),
            "A|0.00|2.5000|-1.0000|1|S");

  // the quote is a character of the text, not of the statement
  f.rbContem->click();
  Escolhe(f.cbCampo, "Descrição");
  Digita(f.edtPesquisa, "D'ÁGUA");
  EXPECT_EQ(Clica(msgs, f.btnPesquisa), "");
  // The next check reads the current record, so the test stops here unless the search found
  // exactly one.
  ASSERT_EQ(f.DataSet().RecordCount(), 1);
  EXPECT_EQ(f.DataSet().FieldByName("SERV_CODIGO").AsString(), "CONS");

  EXPECT_EQ(Clica(msgs, f.btnAlterar), "");
  Digita(Edit(f, "edtDescricao"), "");
  EXPECT_EQ(Clica(msgs, f.btnGravar), "Informe Descrição antes de gravar.");
  Digita(Edit(f, "edtDescricao"), "CONSULTORIA FISCAL");
  // The stored S comes back as a checked box; the space key then clears it and the save writes N.
  EXPECT_TRUE(imposto->isChecked());
  imposto->setFocus();
  QTest::keyClick(imposto, Qt::Key_Space);
  EXPECT_EQ(Clica(msgs, f.btnGravar), "");
  EXPECT_EQ(banco->Valor("select serv_descricao || '|' || serv_informa_vr_imposto from servico "
                         "where serv_codigo = 'CONS'"),
            "CONSULTORIA FISCAL|N");

  // The answer is queued before the click because the confirmation is asked while the click is
  // still running.
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Clica(msgs, f.btnExcluir), "");
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Registro excluído com sucesso!");
  EXPECT_EQ(banco->Valor("select count(*) from servico where serv_codigo = 'CONS'"), "0");

  EXPECT_EQ(Clica(msgs, f.btnNovo), "");
  // On a wholly empty record the identifier is the first field refused.
  EXPECT_EQ(Clica(msgs, f.btnGravar), "Informe um Identificador antes de gravar.");
  f.btnCancelar->click();
}

TEST_P(CadServicoTest, AnInactiveServiceCannotBeChosen) {
  TfrmCadServico f(*banco->dm);
  f.btnSelecionar->setVisible(true);
  f.show();
  f.rbComecaCom->click();
  Escolhe(f.cbCampo, "Identificador");
  Digita(f.edtPesquisa, "OLD");
  EXPECT_EQ(Clica(msgs, f.btnPesquisa), "");
  ASSERT_EQ(f.DataSet().RecordCount(), 1);
  // The search does find the inactive service; it is the choice that is refused, and Selecao stays
  // empty.
  EXPECT_EQ(Clica(msgs, f.btnSelecionar), TfrmCadServico::kInativo);
  EXPECT_TRUE(f.Selecao().empty());

  Digita(f.edtPesquisa, "DEV");
  EXPECT_EQ(Clica(msgs, f.btnPesquisa), "");
  EXPECT_EQ(Clica(msgs, f.btnSelecionar), "");
  // The selection is the id of the service as text, not its code DEV.
  EXPECT_EQ(f.Selecao(), "1");
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(CadServicoTest);

}  // namespace
