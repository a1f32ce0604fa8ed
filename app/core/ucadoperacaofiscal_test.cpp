/*
 * Checks the fiscal operation form in two layers: its static situation rules on their own, and
 * then the whole form, driven by typed text and clicks. For the form tests the fixture copies the
 * suite database to a temporary folder, connects a data module to it and fills the global company
 * context the form works under. A test usually opens a record with btnNovo, fills it through the
 * helpers, presses btnGravar and reads the saved row back by SQL. Message boxes are recorded
 * instead of shown, so their texts are compared and the answers to questions are queued before the
 * click that asks them.
 */
#include "app/core/ucadoperacaofiscal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acCFOP.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

using F = TfrmCadOperacaoFiscal;

// These rules are static, so neither the fixture nor a form is needed. The second column of the
// first table is the importacaoExportacao argument and the remaining ones are the expected groups.
// Code 20 appears twice to isolate that argument: with it false the import group stays hidden,
// with it true only that group is added.
TEST(OperacaoFiscalRegras, GroupsEachSituationCodeShows) {
  struct Row {
    const char* cst;
    bool importacao;
    bool motivo, imp, reducao, st, aliquota;
  } rows[] = {
      {"00", false, false, false, false, false, true},
      {"10", false, false, false, false, true, true},
      {"20", false, true, false, true, false, true},
      {"20", true, true, true, true, false, true},
      {"30", false, true, false, false, true, true},
      {"40", false, true, false, false, false, false},
      {"41", false, true, false, false, false, false},
      {"51", false, false, false, false, false, false},
      {"60", false, false, false, false, false, false},
      {"70", true, true, true, true, true, true},
      {"90", true, true, false, false, false, false},
      {"", false, false, false, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("CST ") + r.cst + (r.importacao ? " import" : ""));
    auto g = F::RegraCST(r.cst, r.importacao);
    EXPECT_EQ(g.motivoDesoneracao, r.motivo);
    EXPECT_EQ(g.importacao, r.imp);
    EXPECT_EQ(g.reducaoBase, r.reducao);
    EXPECT_EQ(g.substituicao, r.st);
    EXPECT_EQ(g.aliquota, r.aliquota);
  }
  // RegraCSOSN takes no import argument and the exemption reason is expected false for each code
  // here. Code 500 is the uneven case: tax substitution shows while base reduction and rate do
  // not.
  struct RowSN {
    const char* csosn;
    bool reducao, st, aliquota;
  } sn[] = {{"101", false, false, false}, {"102", false, false, false}, {"201", true, true, true},
            {"203", true, true, true},    {"500", false, true, false},  {"900", true, true, true}};
  for (const auto& r : sn) {
    SCOPED_TRACE(std::string("CSOSN ") + r.csosn);
    auto g = F::RegraCSOSN(r.csosn);
    EXPECT_FALSE(g.motivoDesoneracao);
    EXPECT_EQ(g.reducaoBase, r.reducao);
    EXPECT_EQ(g.substituicao, r.st);
    EXPECT_EQ(g.aliquota, r.aliquota);
  }
  // The same code goes through both rules, so a row also shows that they differ: 00 and 50 open
  // the IPI groups only, 01, 05 and 49 the PIS/COFINS ones only. The single digit 5 matches
  // neither, although 05 does, so codes must keep their leading zero.
  struct RowCod {
    const char* cst;
    bool ipi, pis;
  } cods[] = {{"00", true, false}, {"50", true, false},  {"01", false, true},  {"05", false, true},
              {"49", false, true}, {"06", false, false}, {"99", false, false}, {"5", false, false}};
  for (const auto& r : cods) {
    SCOPED_TRACE(r.cst);
    EXPECT_EQ(F::RegraIPI(r.cst), r.ipi);
    EXPECT_EQ(F::RegraPISCOFINS(r.cst), r.pis);
  }
  EXPECT_TRUE(F::RegimeCST("N"));
  EXPECT_TRUE(F::RegimeCST("C"));
  EXPECT_FALSE(F::RegimeCST("S"));
}

class OperacaoFiscalTest : public ::testing::Test {
 protected:
  // The path key is written before the connection is checked, so that the data module opens the
  // copy. If the ASSERT fails, the test body is skipped but TearDown still runs.
  void SetUp() override {
    TSuiteFolder::CopySuiteDatabase(pasta_.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta_.Folder() / "t.fdb").string());
    ASSERT_TRUE(dm_.VerificaConexaoBancoDados());
    // Saved operations are expected to carry this company's id in of_fk_empresa, so the row must
    // exist and agree with idEmpresa below.
    TSQLQuery::Exec(
        dm_.FDConexao,
        "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao) values (5, "
        "'Razão', 'Fantasia', 'A')",
        {});
    // The global dm points into this fixture, so it is valid only until TearDown. Regime N makes
    // the CST, not the CSOSN, the situation in use; a test may change it before opening a record.
    dm = &dm_;
    idEmpresa = dm_.idEmpresa = "5";
    regimeTributarioEmpresa = "N";
    tituloEmpresa = "[ Razão ] | [ Fantasia ]";
  }
  // Runs before the members are destroyed, so the global pointer is cleared while dm_ still
  // exists.
  void TearDown() override {
    dm = nullptr;
    LimpaContexto();
  }
  // Returns the first column of the first row as text. The marker for no row keeps a missing
  // record distinct from an empty value; a query that must recognise null does so itself with
  // coalesce.
  std::string Valor(const std::string& sql) {
    TSQLQuery q(dm_.FDConexao);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<nenhuma linha>" : q.Rows().at(0).at(0).AsString();
  }
  // The cast is unchecked, so the name given must belong to a line edit.
  static void Digita(F& f, const char* controle, const std::string& v) {
    auto* e = static_cast<QLineEdit*>(f.Controle(controle));
    operador::Digita(e, QString::fromStdString(v), false);
  }
  // Finds the item by the code kept as its data, then picks it with the mouse by its displayed
  // text, so tests don't depend on the wording. A failed ASSERT leaves only this helper: the test
  // goes on with the failure recorded.
  static void Escolhe(F& f, const char* controle, const std::string& codigo) {
    auto* c = static_cast<QComboBox*>(f.Controle(controle));
    int i = c->findData(QString::fromStdString(codigo));
    ASSERT_GE(i, 0) << controle << " " << codigo;
    ASSERT_TRUE(operador::EscolheComMouse(c, c->itemText(i))) << controle << " " << codigo;
  }
  // Returns the first message with only an OK button that appeared during this click, or an empty
  // text. Questions are skipped, so an empty result does not mean that nothing was asked; tests
  // look for those in msgs_.Exibidas.
  std::string Clica(QPushButton* b) {
    size_t antes = msgs_.Exibidas.size();
    operador::Clica(b);
    for (size_t i = antes; i < msgs_.Exibidas.size(); ++i)
      if (msgs_.Exibidas[i].Botoes == TMsgBotoes::mbOK) return msgs_.Exibidas[i].Texto;
    return "";
  }
  // Fills just the three fields that btnGravar insists on: operation type, nature and NF-e
  // purpose.
  void Basico(F& f, const std::string& tipo) {
    Escolhe(f, "edttipoOperacao", tipo);
    Digita(f, "edtDescricao", "Venda de mercadoria");
    Escolhe(f, "edtFinalidadeNFe", "1");
  }

  // Members are destroyed in reverse order, so the data module goes before the folder that holds
  // its database.
  TSuiteFolder pasta_;
  Tdm dm_{"TessalyNFe"};
  TMensagensGravadas msgs_;
};

TEST_F(OperacaoFiscalTest, RequiredFieldsThenRadiosBecomeFlagsByDirection) {
  // The radio is a pointer to member, so one loop can drive different buttons. rbComplemento
  // appears with both directions because the type decides its caption and its flag: S gives
  // OF_NF_COMPLEMENTAR, E gives OF_NF_CIAP.
  struct Row {
    const char* name;
    const char* tipo;
    QRadioButton* F::*radio;
    const char* flag;
    const char* texto;
  } rows[] = {{"complement outbound", "S", &F::rbComplemento, "OF_NF_COMPLEMENTAR", "Complemento"},
              {"complement inbound is CIAP", "E", &F::rbComplemento, "OF_NF_CIAP", "CIAP"},
              {"final consumer", "S", &F::rbConsumidorFinal, "OF_NF_VENDA_CONSUMIDOR_FINAL",
               "Venda a Consumidor Final"},
              {"import", "E", &F::rbImportExport, "OF_NF_IMPORT_EXPORT", "Importação"},
              {"export", "S", &F::rbImportExport, "OF_NF_IMPORT_EXPORT", "Exportação"}};
  F f(dm_);
  f.show();
  EXPECT_EQ(f.windowTitle().toStdString(), "Tessaly NF-e Cadastro de Operação Fiscal");
  EXPECT_EQ(Clica(f.btnNovo), "");
  // Each save is refused for the first field still missing, so filling one field at a time reveals
  // the order of the checks: type, nature, purpose.
  EXPECT_EQ(Clica(f.btnGravar), "Informe o tipo de operação antes de gravar");
  Escolhe(f, "edttipoOperacao", "S");
  EXPECT_EQ(Clica(f.btnGravar), "Informe a natureza da operação antes de gravar");
  Digita(f, "edtDescricao", "Venda");
  EXPECT_EQ(Clica(f.btnGravar), "Informe a finalidade da NF-e antes de gravar");
  EXPECT_EQ(f.pgcDados->currentIndex(), 0);
  EXPECT_EQ(Clica(f.btnCancelar), "");

  // All nine flags are read after each save, so a radio that sets a second flag, or one left over
  // from the previous row on the same form, fails the test.
  const char* flags[] = {"OF_NF_VENDA_CONSUMIDOR_FINAL",
                         "OF_NF_ZONA_FRANCA_MANAUS",
                         "OF_NF_COMPLEMENTAR",
                         "OF_NF_CIAP",
                         "OF_NF_DEVOLUCAO",
                         "OF_NF_IMPORT_EXPORT",
                         "OF_NF_INDUSTRIALIZACAO",
                         "OF_NF_CONSERTO",
                         "OF_NF_CONSIGNACAO"};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Clica(f.btnNovo), "");
    EXPECT_EQ(Valor("select 1 from rdb$database"), "1");
    Basico(f, r.tipo);
    (f.*(r.radio))->click();
    EXPECT_EQ((f.*(r.radio))->text().toStdString(), r.texto);
    EXPECT_EQ(Clica(f.btnGravar), "");
    // After saving, the dataset still stands on the new record, which gives the id for the
    // queries.
    const std::string id = std::to_string(f.DataSet().FieldByName("OF_ID").AsInteger());
    for (const char* c : flags)
      EXPECT_EQ(Valor(std::string("select ") + c + " from operacao_fiscal where of_id = " + id),
                std::string(c) == r.flag ? "S" : "N")
          << c;
    // Nothing in this test fills these three columns, so their values come from the defaults of a
    // new record and from the company context.
    EXPECT_EQ(Valor("select of_mod_base_icms from operacao_fiscal where of_id = " + id), "V");
    EXPECT_EQ(Valor("select of_situacao from operacao_fiscal where of_id = " + id), "A");
    EXPECT_EQ(Valor("select of_fk_empresa from operacao_fiscal where of_id = " + id), "5");
    // editing shows the radio again from the flag
    EXPECT_EQ(Clica(f.btnAlterar), "");
    EXPECT_TRUE((f.*(r.radio))->isChecked());
    EXPECT_EQ(Clica(f.btnCancelar), "");
  }
}

TEST_F(OperacaoFiscalTest, ServiceOperationKeepsNoICMSAndGoodsNoServiceRates) {
  F f(dm_);
  f.show();
  EXPECT_EQ(Clica(f.btnNovo), "");
  Basico(f, "S");
  // Both passes type the same ICMS and ISS values, and only the service box differs. What is
  // missing after saving was therefore dropped by the save and not left blank by the operator.
  Escolhe(f, "edtSTBICMS", "00");
  Digita(f, "edtICMSAliquota", "18");
  Digita(f, "edtAliqISS", "5");
  auto* servico = f.findChild<QCheckBox*>("chkServico");
  servico->click();
  EXPECT_TRUE(f.pgcDados->isTabVisible(2));
  EXPECT_EQ(Clica(f.btnGravar), "");
  std::string id = std::to_string(f.DataSet().FieldByName("OF_ID").AsInteger());
  // The situation becomes null while the rate below becomes zero; coalesce makes the null visible
  // as text.
  EXPECT_EQ(
      Valor("select coalesce(of_icms_fk_stb, '<nulo>') from operacao_fiscal where of_id = " + id),
      "<nulo>");
  EXPECT_EQ(Valor("select of_icms_aliquota from operacao_fiscal where of_id = " + id), "0");
  EXPECT_EQ(Valor("select of_aliq_iss from operacao_fiscal where of_id = " + id), "5");

  EXPECT_EQ(Clica(f.btnNovo), "");
  Basico(f, "S");
  Escolhe(f, "edtSTBICMS", "00");
  Digita(f, "edtICMSAliquota", "18");
  Digita(f, "edtAliqISS", "5");
  EXPECT_EQ(Clica(f.btnGravar), "");
  id = std::to_string(f.DataSet().FieldByName("OF_ID").AsInteger());
  EXPECT_EQ(Valor("select of_icms_fk_stb from operacao_fiscal where of_id = " + id), "00");
  EXPECT_EQ(Valor("select of_icms_aliquota from operacao_fiscal where of_id = " + id), "18");
  EXPECT_EQ(Valor("select of_aliq_iss from operacao_fiscal where of_id = " + id), "0");
  EXPECT_EQ(Valor("select of_aliq_simples from operacao_fiscal where of_id = " + id), "0");
}

TEST_F(OperacaoFiscalTest, PickingASituationShowsItsGroupsAndZeroesTheHiddenOnes) {
  F f(dm_);
  f.show();
  EXPECT_EQ(Clica(f.btnNovo), "");
  Basico(f, "S");
  EXPECT_TRUE(f.Controle("edtSTBICMS")->isEnabled());
  EXPECT_FALSE(f.Controle("edtSTBCSOSN")->isEnabled());
  // isHidden is used instead of isVisible because a widget on a tab that isn't current is not
  // visible even when its group is shown.
  EXPECT_TRUE(f.gbAliquotaSimples->isHidden());
  Escolhe(f, "edtSTBICMS", "20");
  EXPECT_FALSE(f.gbReducaoBase->isHidden());
  EXPECT_FALSE(f.gbAliquota->isHidden());
  EXPECT_TRUE(f.gbSubstituicao->isHidden());
  // Values other than zero are needed here, or the zeroing after picking 60 could not be seen: 12
  // and 33.33 must both read 0. They are read from the dataset because nothing has been saved yet.
  Digita(f, "edtICMSAliquota", "12");
  Digita(f, "edtICMSReducaoBase", "33.33");
  Escolhe(f, "edtSTBICMS", "60");
  EXPECT_TRUE(f.gbAliquota->isHidden());
  EXPECT_TRUE(f.gbReducaoBase->isHidden());
  EXPECT_TRUE(f.gbSubstituicao->isHidden());
  EXPECT_EQ(f.DataSet().FieldByName("OF_ICMS_ALIQUOTA").AsString(), "0");
  EXPECT_EQ(f.DataSet().FieldByName("OF_ICMS_REDUCAO_BASE").AsString(), "0");
  Escolhe(f, "edtSTBICMS", "41");
  EXPECT_FALSE(f.lblMotivoDesoneracao->isHidden());
  EXPECT_TRUE(f.gbAliquota->isHidden());

  // IPI: the outbound list only; picking zeroes the rate and sets the taxation type
  auto* ipi = static_cast<QComboBox*>(f.Controle("edtSTBIPI"));
  EXPECT_EQ(ipi->findData("00"), -1);
  EXPECT_GE(ipi->findData("50"), 0);
  Escolhe(f, "edtSTBIPI", "50");
  EXPECT_FALSE(f.gbIPIAliquota->isHidden());
  Digita(f, "edtIPIAliquota", "10");
  // The type is moved to V first, so that the A expected after picking 53 proves a reset and not
  // an untouched default.
  Escolhe(f, "edtIPITipo", "V");
  f.TipoTributacaoChange();
  EXPECT_EQ(f.gbIPIAliquota->title().toStdString(), " Valor ");
  EXPECT_TRUE(f.lblPercIPI->isHidden());
  Escolhe(f, "edtSTBIPI", "53");
  EXPECT_TRUE(f.gbIPIAliquota->isHidden());
  EXPECT_EQ(f.DataSet().FieldByName("OF_IPI_ALIQUOTA").AsString(), "0");
  EXPECT_EQ(f.DataSet().FieldByName("OF_IPI_TIPO_TRIBUTACAO").AsString(), "A");
  // switching the direction reloads the IPI situations of that direction
  Escolhe(f, "edttipoOperacao", "E");
  f.edttipoOperacaoChange();
  EXPECT_GE(ipi->findData("00"), 0);
  EXPECT_EQ(ipi->findData("50"), -1);
  // PIS and COFINS
  Escolhe(f, "edtSTBPIS", "01");
  EXPECT_FALSE(f.gbPISAliquota->isHidden());
  Digita(f, "edtPISAliquota", "1.65");
  Escolhe(f, "edtSTBPIS", "07");
  EXPECT_TRUE(f.gbPISAliquota->isHidden());
  EXPECT_EQ(f.DataSet().FieldByName("OF_PIS_ALIQUOTA").AsString(), "0");
  Escolhe(f, "edtSTBCOFINS", "49");
  EXPECT_FALSE(f.gbCOFINSTipo->isHidden());
  EXPECT_EQ(Clica(f.btnCancelar), "");

  // simplified regime: the CSOSN decides
  regimeTributarioEmpresa = "S";
  EXPECT_EQ(Clica(f.btnNovo), "");
  EXPECT_FALSE(f.Controle("edtSTBICMS")->isEnabled());
  EXPECT_FALSE(f.gbAliquotaSimples->isHidden());
  Escolhe(f, "edtSTBCSOSN", "500");
  EXPECT_FALSE(f.gbSubstituicao->isHidden());
  EXPECT_TRUE(f.gbAliquota->isHidden());
  EXPECT_TRUE(f.gbReducaoBase->isHidden());
  Escolhe(f, "edtSTBCSOSN", "102");
  EXPECT_TRUE(f.gbSubstituicao->isHidden());
  EXPECT_EQ(Clica(f.btnCancelar), "");
}

// The ICMS tab keeps its controls where the operator sees them whatever the situation chosen
// (what a situation does not take is hidden in its place): "( + ) Frete", seen before the CST
// was chosen, is clicked where it was seen, and the operation takes the freight into its base.
TEST_F(OperacaoFiscalTest, TheIcmsTabsControlsStayWhereTheyAreWhateverTheSituation) {
  F f(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  EXPECT_EQ(Clica(f.btnNovo), "");
  Basico(f, "S");
  ASSERT_TRUE(operador::ClicaAba(f.pgcDados, "Imposto ICMS"));
  auto* frete = f.findChild<QCheckBox*>("chkBaseICMSFrete");
  ASSERT_NE(frete, nullptr);
  const QList<QCheckBox*> base = f.findChild<QGroupBox*>("gbBaseICMS")->findChildren<QCheckBox*>();
  // Guards the comparison below, since two empty lists of positions would be equal and prove
  // nothing.
  ASSERT_EQ(base.size(), 4);
  auto lugares = [&] {
    std::vector<QPoint> r;
    // Positions are taken relative to the form, so a shift of any container around the boxes shows
    // up too.
    for (QCheckBox* c : base) r.push_back(c->mapTo(&f, QPoint(0, 0)));
    return r;
  };
  const std::vector<QPoint> antes = lugares();
  // the middle of its box, where the operator clicks
  QStyleOptionButton opcao;
  opcao.initFrom(frete);
  const QPoint visto = frete->mapTo(
      &f, frete->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, frete).center());
  // The list starts and ends with 00, so the way back from the other situations is covered, and
  // the rate typed afterwards has its group shown again.
  for (const char* cst : {"00", "10", "20", "41", "51", "60", "70", "90", "00"}) {
    SCOPED_TRACE(cst);
    Escolhe(f, "edtSTBICMS", cst);
    // Lets pending layout work finish; otherwise the positions could be read before the boxes had
    // moved.
    QApplication::processEvents();
    EXPECT_EQ(lugares(), antes);
  }
  Digita(f, "edtICMSAliquota", "18");
  // the click where the box was seen
  QWidget* alvo = f.childAt(visto);
  ASSERT_NE(alvo, nullptr);
  EXPECT_TRUE(alvo == frete || frete->isAncestorOf(alvo)) << alvo->objectName().toStdString();
  QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->mapFrom(&f, visto));
  EXPECT_TRUE(frete->isChecked());
  EXPECT_EQ(Clica(f.btnGravar), "");
  const std::string id = std::to_string(f.DataSet().FieldByName("OF_ID").AsInteger());
  EXPECT_EQ(Valor("select of_base_icms_frete from operacao_fiscal where of_id = " + id), "S");
}

TEST_F(OperacaoFiscalTest, CFOPListIsCachedUntilSavedAndRefusesARepeat) {
  F f(dm_);
  f.show();
  EXPECT_EQ(Clica(f.btnNovo), "");
  Basico(f, "S");
  // Typed without the dot, yet the code is found and later stored as 5.102.
  operador::Digita(f.edtCFOP, "5102");
  EXPECT_EQ(f.edtDescricaoCFOP->text().toStdString(),
            "Venda de mercadoria adquirida ou recebida de terceiros");
  EXPECT_EQ(Clica(f.btnAdicionarCFOP), "");
  EXPECT_EQ(dm_.cdsOFCFOP.RecordCount(), 1);
  EXPECT_EQ(f.edtCFOP->text().toStdString(), ".");
  operador::Digita(f.edtCFOP, "5102");
  // The repeat is refused by message and the description is cleared; the final count of 2 (5102
  // and 6102) confirms that no second copy was kept.
  EXPECT_EQ(Clica(f.btnAdicionarCFOP), "CFOP já cadastro na Operação Fiscal.");
  EXPECT_EQ(f.edtDescricaoCFOP->text().toStdString(), "");
  operador::Digita(f.edtCFOP, "6102");
  EXPECT_EQ(Clica(f.btnAdicionarCFOP), "");
  EXPECT_EQ(Valor("select count(*) from operacao_fiscal_cfop"), "0") << "cached until Gravar";
  EXPECT_EQ(Clica(f.btnGravar), "");
  const std::string id = std::to_string(f.DataSet().FieldByName("OF_ID").AsInteger());
  EXPECT_EQ(Valor("select count(*) from operacao_fiscal_cfop where ofcfop_fk_of = " + id), "2");
  EXPECT_EQ(Valor("select min(ofcfop_fk_cfop) from operacao_fiscal_cfop"), "5.102");

  // a CFOP removed and then cancelled stays in the database
  EXPECT_EQ(Clica(f.btnAlterar), "");
  EXPECT_EQ(dm_.cdsOFCFOP.RecordCount(), 2);
  // The answer must be queued before the click, because the question is asked while the click is
  // being handled.
  msgs_.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Clica(f.btnExcluirCFOP), "");
  EXPECT_EQ(msgs_.Exibidas.back().Texto,
            "Deseja realmente excluir o CFOP ligado a Operação?\rCFOP: 5.102");
  EXPECT_EQ(dm_.cdsOFCFOP.RecordCount(), 1);
  EXPECT_EQ(Clica(f.btnCancelar), "");
  // The removal touched only the cached rows, 2 down to 1, so after btnCancelar the table still
  // holds both.
  EXPECT_EQ(Valor("select count(*) from operacao_fiscal_cfop where ofcfop_fk_of = " + id), "2");

  // the lookup object on its own
  TacCFOP c(dm_.FDConexao, "5.910");
  EXPECT_EQ(c.getDescricao(), "Remessa em bonificação, doação ou brinde");
  EXPECT_EQ(c.getTipo(), "S");
  EXPECT_EQ(c.getFatura(), "N");
  // The quotes are taken as part of the code sought, so no row matches. A failed search also
  // empties the object, which held 5.910 until then.
  EXPECT_FALSE(c.findCodigo("5.102' or '1'='1"));
  EXPECT_EQ(c.getCodigo(), "");
  TParams p;
  p.Add("pTipo").SetAsString("E");
  // find takes the condition together with its ordering and keeps the first row, here the lowest
  // inbound code.
  EXPECT_TRUE(c.find("c.cfop_tipo = :pTipo order by c.cfop_codigo", p));
  EXPECT_EQ(c.getCodigo(), "1.101");
}

TEST_F(OperacaoFiscalTest, SelectOnAnEmptyListSaysSoAndDeleteAsks) {
  F f(dm_);
  f.show();
  EXPECT_EQ(Clica(f.btnSelecionar), "Nenhuma operação fiscal disponível!");
  EXPECT_EQ(Clica(f.btnNovo), "");
  Basico(f, "S");
  EXPECT_EQ(Clica(f.btnGravar), "");
  msgs_.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(Clica(f.btnExcluir), "Registro excluído com sucesso!");
  // The index below subtracts 2 from an unsigned size, which would wrap around with fewer
  // messages. The question is the last but one, as the success message follows it.
  ASSERT_GE(msgs_.Exibidas.size(), 2u);
  EXPECT_EQ(
      msgs_.Exibidas[msgs_.Exibidas.size() - 2].Texto,
      "Deseja realmente excluir a Operação Fiscal Selecionada?\rDescrição: Venda de mercadoria");
  EXPECT_EQ(Valor("select count(*) from operacao_fiscal"), "0");
}

}  // namespace
