/*
 * Drives the NCM form against a test database as an operator would, by typing, clicking and
 * answering dialogs. The fixture stores one NCM with id 1 and offers Dialogo, which opens the
 * modal state dialog and plays steps inside it. The first test goes through the checks of code and
 * description. The second follows one state row from the cache to the database, through an edit
 * and a cancelled deletion. The steps of each test build on the ones before, so their order
 * matters.
 */
#include "app/core/ucadNCM.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/core/testsupport/RegistroTeste.h"
#include "app/core/ucadncmtribuf.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

class NCMTest : public TBaseRegistroTeste {
 protected:
  void Cadastros() override {
    Exec(
        "insert into ncm (ncm_id, ncm_codigo, ncm_nome, ncm_status) values (1, '3004.90.99', "
        "'Medicamentos', 'A')");
    // New ids start at 10, clear of the row inserted above.
    Exec("alter sequence gen_ncm restart with 10");
  }
  // Runs the per-state dialog of `abre` and answers it with `passo`.
  void Dialogo(const std::function<void(TfrmNCMTribUF&)>& passo, QPushButton* abre) {
    bool viu = false;
    // click() does not return while the modal dialog runs, so the steps are queued first and run
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      ASSERT_NE(frmNCMTribUF, nullptr);
      viu = true;
      passo(*frmNCMTribUF);
      // A dialog left open by the steps, as after a refused OK, would keep click() from ever
      // returning.
      if (frmNCMTribUF && frmNCMTribUF->isVisible()) frmNCMTribUF->btnCancelarClick();
    });
    // A disabled button ignores click(), so it is enabled by hand; checks of its real state must
    // come before this call.
    abre->setEnabled(true);
    abre->click();
    // A dialog that never opened would leave the steps unrun and the test passing without this.
    EXPECT_TRUE(viu);
  }
  static void UF(TfrmNCMTribUF& d, const char* sigla) {
    // Checked apart from the choice, so a state that is not offered is named in the failure.
    ASSERT_GE(d.cbUF->findText(sigla), 0) << sigla;
    ASSERT_TRUE(operador::EscolheComMouse(d.cbUF, sigla)) << sigla;
  }
  static void Tipo(TfrmNCMTribUF& d, const char* tipo) {
    ASSERT_TRUE(operador::EscolheComMouse(d.cbTipoST, tipo)) << tipo;
  }
};

TEST_F(NCMTest, CodeLengthDescriptionAndUniqueness) {
  TfrmCadNCM f(dm_);
  f.show();
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e Cadastro de NCM");
  auto* codigo = static_cast<QLineEdit*>(f.Controle("edtCodigo"));
  auto* descricao = static_cast<QLineEdit*>(f.Controle("edtDescricao"));
  f.btnNovoClick();
  EXPECT_EQ(Clica(f.btnGravar), "Informe a descrição do NCM antes de gravar.");
  Digita(descricao, "Outros medicamentos");
  EXPECT_EQ(Clica(f.btnGravar), "Informe o código do NCM antes de gravar.");
  // The validator accepts two dots, but nothing is left of them once the dots are removed, so the
  // code counts as missing.
  Digita(codigo, "..");
  EXPECT_EQ(Clica(f.btnGravar), "Informe o código do NCM antes de gravar.");
  // only digits and dots can be typed
  int pos = 0;
  QString letras = "30a4";
  EXPECT_NE(codigo->validator()->validate(letras, pos), QValidator::Acceptable);

  struct Row {
    const char* name;
    const char* codigo;
    std::string mensagem;
  } rows[] = {
      {"short code", "3004.90", "Código do NCM inválido. Informe um NCM com 8 dígitos válido."},
      {"code of another NCM", "3004.90.99", "NCM já cadastrado com o código informado."},
      {"ten characters", "3004.90.11", ""}};
  // The three codes go into the same new row: a refused save leaves it in insert state, ready for
  // the next one.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Digita(codigo, r.codigo);
    std::string saida;
    try {
      f.CampoExit();
    } catch (const std::exception& e) {
      saida = e.what();
    }
    // CampoExit judges only the length, so another NCM's code passes here and is refused by the
    // save.
    EXPECT_EQ(saida, std::string(r.name) == "short code" ? r.mensagem : "");
    EXPECT_EQ(Clica(f.btnGravar), r.mensagem);
  }
  EXPECT_EQ(Valor("select ncm_nome from ncm where ncm_codigo = '3004.90.11'"),
            "Outros medicamentos");
  // The situation was never chosen: the base fills "A" into a new row.
  EXPECT_EQ(Valor("select ncm_status from ncm where ncm_codigo = '3004.90.11'"), "A");
  // editing keeps its own code
  ASSERT_TRUE(f.DataSet().Locate("NCM_CODIGO", {TDBValue::Text("3004.90.11")}));
  f.btnAlterarClick();
  Digita(descricao, "Outros");
  // The code equals its old value, so the uniqueness check is skipped and the row is not taken for
  // a duplicate of itself.
  EXPECT_EQ(Clica(f.btnGravar), "");
  // the database refuses a second code also when the early check is passed by
  EXPECT_THROW(
      TSQLQuery::Exec(
          dm_.FDConexao,
          "insert into ncm (ncm_id, ncm_codigo, ncm_nome) values (99, '3004.90.11', 'x')", {}),
      EDatabaseError);
}

TEST_F(NCMTest, PerStateRowsAreCachedOfferFreeStatesAndRefuseARepeat) {
  TfrmCadNCM f(dm_);
  f.show();
  ASSERT_TRUE(f.DataSet().Locate("NCM_ID", {TDBValue::Integer(1)}));
  f.btnAlterarClick();
  EXPECT_TRUE(f.btnAdicionarIVA->isEnabled());
  EXPECT_FALSE(f.btnAlterarIVA->isEnabled());

  Dialogo(
      [&](TfrmNCMTribUF& d) {
        EXPECT_EQ(d.lblEmpresaAtiva->text().toStdString(),
                  "Empresa ativa: [ Razão ] | [ Fantasia ]");
        EXPECT_EQ(Clica(d.btnOK), "Informe a UF antes de gravar.");
        UF(d, "SP");
        EXPECT_EQ(Clica(d.btnOK), "Informe o Tipo ST antes de gravar.");
        Tipo(d, "Pauta");
        EXPECT_TRUE(d.lblPercIVA->isHidden());
        Tipo(d, "Percentual");
        EXPECT_FALSE(d.lblPercIVA->isHidden());
        Digita(d.edtIVA, "40.5");
        Digita(d.edtAliquotaInterna, "18");
        EXPECT_EQ(Clica(d.btnOK), "");
      },
      f.btnAdicionarIVA);
  EXPECT_EQ(dm_.cdsTribUF.RecordCount(), 1);
  EXPECT_EQ(dm_.cdsTribUF.FieldByName("TIPO").AsString(), "Percentual");
  EXPECT_TRUE(f.btnAlterarIVA->isEnabled());
  // a state added earlier and not yet saved is refused
  Dialogo(
      [&](TfrmNCMTribUF& d) {
        UF(d, "SP");
        Tipo(d, "Pauta");
        EXPECT_EQ(Clica(d.btnOK), "UF já informada!");
      },
      f.btnAdicionarIVA);
  EXPECT_EQ(dm_.cdsTribUF.RecordCount(), 1);
  // Nothing has been sent yet; the row lives only in the cache until the NCM is saved.
  EXPECT_EQ(Valor("select count(*) from tributacao_uf"), "0");
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_EQ(
      Valor("select tribuf_iva || ' ' || tribuf_aliquota_interna || ' ' || tribuf_tipo_st from "
            "tributacao_uf where tribuf_fk_ncm = 1"),
      "40.5000 18.0000 P");
  EXPECT_TRUE(dm_.CarregaTributacaoUF(1, "SP"));
  EXPECT_FALSE(dm_.CarregaTributacaoUF(1, "RJ"));

  // a stored state is not offered again; editing a row and keeping its state is accepted
  ASSERT_TRUE(f.DataSet().Locate("NCM_ID", {TDBValue::Integer(1)}));
  f.btnAlterarClick();
  Dialogo([&](TfrmNCMTribUF& d) { EXPECT_EQ(d.cbUF->findText("SP"), -1); }, f.btnAdicionarIVA);
  Dialogo(
      [&](TfrmNCMTribUF& d) {
        EXPECT_EQ(d.cbUF->currentText().toStdString(), "SP");
        Digita(d.edtIVA, "35");
        EXPECT_EQ(Clica(d.btnOK), "");
      },
      f.btnAlterarIVA);
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_EQ(Valor("select tribuf_iva from tributacao_uf where tribuf_fk_ncm = 1"), "35");

  // deleting a row and then cancelling the NCM keeps it in the database
  ASSERT_TRUE(f.DataSet().Locate("NCM_ID", {TDBValue::Integer(1)}));
  f.btnAlterarClick();
  // The answer is queued beforehand, because the question is asked and answered within the next
  // call.
  msgs_.Respostas.push_back(TMsgResposta::mrSim);
  f.btnExcluirIVAClick();
  // The question is the last message but one, as the confirmation comes after it.
  EXPECT_EQ(msgs_.Exibidas[msgs_.Exibidas.size() - 2].Texto,
            "Deseja realmente excluir a tributação da UF selecionada?\rUF: SP");
  EXPECT_EQ(msgs_.Exibidas.back().Texto, "Registro excluído com sucesso!");
  EXPECT_EQ(dm_.cdsTribUF.RecordCount(), 0);
  f.btnCancelarClick();
  EXPECT_EQ(Valor("select count(*) from tributacao_uf where tribuf_fk_ncm = 1"), "1");
}

}  // namespace
