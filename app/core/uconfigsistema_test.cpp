/*
 * Drives the configuration form against a copied database, mostly through simulated mouse clicks
 * and typing, and judges it by the columns that SQL reads back. The fixture gives a test its
 * folder, its database with company 5 and a recorder of message boxes; Prepara then puts the
 * configuration row in edit or insert mode, which has to happen before the form is built. A modal
 * picker blocks the click that opens it, so its answer is armed on a timer beforehand. The
 * certificate store folder, the extra authority file and the NFS-e page hooks are process-wide, so
 * the tests that change them put them back.
 */
#include "app/core/uconfigsistema.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/uCertificadosConfiaveis.h"
#include "app/core/udm.h"
#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/crypto/testsupport/TokenTeste.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;

namespace {

class ConfigSistemaTest : public ::testing::Test {
 protected:
  // The order matters: the database copy must exist and its path must be in the settings before
  // the connection is checked. A failed connection ends SetUp by its ASSERT, and the test body
  // does not run.
  void SetUp() override {
    TSuiteFolder::CopySuiteDatabase(pasta_.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta_.Folder() / "t.fdb").string());
    ASSERT_TRUE(dm_.VerificaConexaoBancoDados());
    // Company 5 is the key the rest of the tests write out by hand, as in "config_fk_empresa = 5"
    // and the "5" the e-mail tester receives; change it here and those literals must change too.
    TSQLQuery::Exec(dm_.FDConexao,
                    "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao) values "
                    "(5, 'Razão', 'Fantasia', 'A')",
                    {});
    // The form's surroundings also read globals, so these are set as after a login. The title is
    // what `lblEmpresaAtiva` repeats behind "Empresa ativa: ".
    dm = &dm_;
    idEmpresa = dm_.idEmpresa = "5";
    tituloEmpresa = "[ Razão ] | [ Fantasia ]";
    // These three exist because the form refuses a folder that is not on disk. The name
    // "nao-existe" is deliberately not created, as the refusal rows depend on its absence.
    fs::create_directories(pasta_.Folder() / "copias");
    fs::create_directories(pasta_.Folder() / "xml");
    fs::create_directories(pasta_.Folder() / "danfe");
  }
  void TearDown() override {
    // The global points at the fixture's own `dm_`, which is destroyed after TearDown; cleared
    // here, it does not dangle into the next test.
    dm = nullptr;
    LimpaContexto();
  }
  // What the main menu does before opening the form.
  void Prepara() {
    // The first call of a test finds no configuration for the company and appends a row; after a
    // successful save the same call finds that row and edits it. Tests that need the edit path
    // from the start insert the row by SQL first.
    if (dm_.CarregaConfiguracao()) {
      dm_.cdsConfig.Edit();
    } else {
      dm_.cdsConfig.Append();
      // The new row gets its key here, not from the form, which has no field for the company.
      dm_.cdsConfig.FieldByName("CONFIG_FK_EMPRESA").SetAsString(idEmpresa);
    }
  }
  // Gives the first column of the first row. A query without rows gives the marker "<nenhuma
  // linha>", so a missing row cannot pass for an empty value.
  std::string Coluna(const std::string& sql) {
    TSQLQuery q(dm_.FDConexao);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<nenhuma linha>" : q.Rows().at(0).at(0).AsString();
  }
  // The operator's hands on a field of any page: the page's tab is clicked first.
  static void Digita(QLineEdit* e, const std::string& t) {
    // A fatal ASSERT leaves only the function it stands in: if the tab cannot be shown, this
    // helper returns without typing and the test goes on with the failure recorded.
    ASSERT_TRUE(operador::MostraAba(e));
    operador::Digita(e, QString::fromStdString(t));
  }
  static void Escolhe(QComboBox* c, const std::string& titulo) {
    ASSERT_TRUE(operador::MostraAba(c));
    ASSERT_TRUE(operador::EscolheComMouse(c, QString::fromStdString(titulo))) << titulo;
    // Reads the choice back, so a later wrong column points at the save and not at a click that
    // missed its entry.
    ASSERT_EQ(c->currentText().toStdString(), titulo);
  }
  static void Marca(QCheckBox* b, bool marcada) {
    ASSERT_TRUE(operador::MostraAba(b));
    // A click toggles the box, so it is clicked only when its state differs from the one wanted.
    // Marking a box that is already marked therefore leaves it marked.
    if (b->isChecked() != marcada) operador::Clica(b);
    ASSERT_EQ(b->isChecked(), marcada) << b->objectName().toStdString();
  }
  static void Numero(QSpinBox* e, int valor) {
    ASSERT_TRUE(operador::MostraAba(e));
    operador::Digita(e, QString::number(valor));
    // A spin box can limit or correct what is typed; comparing the value catches a number outside
    // its range here instead of in the database.
    ASSERT_EQ(e->value(), valor) << e->objectName().toStdString();
  }
  // Going through the button turns an EfrmConfigSistema into a recorded box. Tests that call
  // btnGravarClick() or btnTestarEmailClick() themselves get the exception instead and have to
  // catch it.
  static void Clica(QAbstractButton* b) {
    ASSERT_TRUE(operador::MostraAba(b));
    operador::Clica(b);
  }
  std::string Pasta(const char* nome) { return (pasta_.Folder() / nome).string(); }

  // Keep this order: members are destroyed in reverse, so `dm_`, which has its database file in
  // this folder, goes before the folder object does.
  TSuiteFolder pasta_;
  Tdm dm_{"TessalyNFe"};
  TMensagensGravadas msgs_;
};

}  // namespace

// A full round trip: fill in the pages, save by click, compare the columns, then reopen the form
// and save it untouched to show that neither stored password is lost.
TEST_F(ConfigSistemaTest, SavesEveryPageAndShowsItAgain) {
  const std::string pfx = Pasta("empresa.pfx");
  // Copied under a fixed name, because the name of the file itself is stored and later compared
  // with "empresa.pfx".
  fs::copy_file(teste::Certificados().EmpresaPfx, pfx);
  const std::string senhaPfx = teste::Certificados().Senha;
  Prepara();
  {
    TfrmConfigSistema f(dm_);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    EXPECT_EQ(f.lblEmpresaAtiva->text().toStdString(), "Empresa ativa: [ Razão ] | [ Fantasia ]");
    EXPECT_EQ(f.cbUFWebService->findText("EX"), -1);
    EXPECT_EQ(f.cbSSLType->count(), 2);  // nothing below TLS 1.2
    // "Gerenciamento NF-e"
    Digita(f.edtCertificadoDigital, "0A1B2C");
    Digita(f.edtFonteLeiTransp, "IBPT");
    Marca(f.chkEnvioAutomaticoXML, true);
    Marca(f.chkEnvioDanfe, true);
    Escolhe(f.cbTipoDanfe, "Paisagem");
    Numero(f.spnCasasDecimais, 4);
    Numero(f.spnCasasDecimaisQtd, 3);
    Digita(f.edtUltimoNumeroNFe, "120");
    Digita(f.edtSerieNFe, "001");  // leaving the box writes it as a number
    EXPECT_EQ(f.edtSerieNFe->text().toStdString(), "1");
    Escolhe(f.cbAmbiente, "Homologação");
    Escolhe(f.cbUFWebService, "SP");
    Escolhe(f.cbSSLType, "LT_TLSv1_2");
    Escolhe(f.cbSSLLib, "libOpenSSL");
    // a path typed in "Arquivo" is read as if chosen in the dialog
    Digita(f.edtNomeArq, pfx);
    // The full path was typed, but only the file name stays in the box and reaches
    // `config_nome_arq`. The save further down still has to open this PFX, so the typed path has
    // been used by then.
    EXPECT_EQ(f.edtNomeArq->text().toStdString(), "empresa.pfx");
    // This must be the PFX's real password: saving opens the file with it and refuses otherwise.
    Digita(f.edtSenhaCertificado, senhaPfx);
    // "Importação Arquivos"
    Escolhe(f.cbNumNFImport, "Seguir o último número de nota emitida");
    Marca(f.chkRemoveArquivo, true);
    Digita(f.edtCopiaArqDig, Pasta("copias"));
    // "Cópia do XML/ Danfe"
    Digita(f.edtLocalXML, Pasta("xml"));
    Clica(f.btnIncluirXML);
    Digita(f.edtLocalDanfe, Pasta("danfe"));
    Clica(f.btnIncluirDanfe);
    // "Configuração SMTP"
    Digita(f.edtSMTP, "smtp.exemplo.com.br");
    Digita(f.edtSMTPPorta, "587");
    Digita(f.edtPOP3, "pop.exemplo.com.br");
    Digita(f.edtContaEmail, "nfe@exemplo.com.br");
    Digita(f.edtNomeUsuario, "nfe");
    Escolhe(f.cbRequerCript, "TLS");
    Escolhe(f.cbRequerAutent, "SIM");
    Digita(f.edtSenhaEmail, "senha-email");
    // "Geral"
    Marca(f.chkCopiaSeguranca, true);
    Digita(f.edtLocalCopiaSeg, Pasta("copias"));
    Escolhe(f.cbWebServiceCEP, "ViaCEP");
    Digita(f.edtCNPJContabil, "11222333000181");
    // "Manifesto" and "NFS-e"
    Digita(f.edtNSUNFe, "4500");
    // The leading zeros are there on purpose: the column is expected to hold "77", the number and
    // not the text typed.
    Digita(f.edtNSUCTe, "0077");
    Escolhe(f.cbAmbienteManifesto, "Produção");
    Marca(f.chkAutoCiencia, true);
    Digita(f.edtNumRPS, "33");
    Escolhe(f.cbAmbienteNFSe, "Homologação");
    ASSERT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "NFS-e"));
    EXPECT_FALSE(f.chkNFSePadraoNacional->isChecked());
    operador::Clica(f.chkNFSePadraoNacional);
    Clica(f.btnGravar);
    // Accepted means the form closed itself after saving; a refused save leaves the result at its
    // initial value.
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  // the save is confirmed, and nothing else is said
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Titulo, "Confirmação");
  EXPECT_EQ(msgs_.Exibidas[0].Texto, "Configuração gravada com sucesso!");

  const std::string sel = "select %s from configuracao_sistema where config_fk_empresa = 5";
  // Pairs a column with its stored code, which is often not the text chosen on screen: "Paisagem"
  // is kept as "P", "Homologação" as "H", "LT_TLSv1_2" as "5" and "ViaCEP" as "1".
  struct Row {
    const char* coluna;
    const char* esperado;
  } rows[] = {
      // the serial number of the PFX saved, over the one typed
      {"config_certificado_digital", "0A0201"},
      {"config_fonte_info_lei_trasp", "IBPT"},
      {"config_envio_automatico_xml", "S"},
      {"config_envio_danfe", "S"},
      {"config_tipo_danfe", "P"},
      {"config_casas_decimais", "4"},
      {"config_casas_decimais_qtd", "3"},
      {"config_ultimo_numero_nfe", "120"},
      {"config_serie_nfe", "1"},
      {"config_ambiente", "H"},
      {"config_ssltype", "5"},
      {"config_ssllib", "0"},
      {"config_nome_arq", "empresa.pfx"},
      {"config_usa_cert_bd", "S"},
      {"config_num_nf_import", "S"},
      {"config_remove_arquivo", "S"},
      {"config_copia_seguranca", "S"},
      {"config_webservice_cep", "1"},
      {"config_cnpj_contabil", "11222333000181"},
      {"config_nsu_nfe", "4500"},
      {"config_nsu_cte", "77"},
      {"config_ambiente_manifesto", "P"},
      {"config_auto_ciencia", "S"},
      {"config_num_rps", "33"},
      {"config_ambiente_nfse", "H"},
      {"config_nfse_padrao_nacional", "S"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.coluna);
    std::string q = sel;
    // Swaps the two characters "%s" for the column name, giving for instance "select
    // config_serie_nfe from configuracao_sistema where config_fk_empresa = 5".
    q.replace(q.find("%s"), 2, row.coluna);
    EXPECT_EQ(Coluna(q), row.esperado);
  }
  // The row holds the key of the state and not its letters, so the join is needed to compare it
  // with the "SP" chosen in the combo.
  EXPECT_EQ(Coluna("select u.uf_sigla from configuracao_sistema c join uf u on u.uf_id = "
                   "c.config_fk_uf_web_service"),
            "SP");
  // No company filter is needed here: the table starts empty, as the refusal tests confirm with a
  // count of 0, so the row just saved is the only one.
  EXPECT_EQ(Coluna("select config_local_copia_seg from configuracao_sistema"), Pasta("copias"));
  EXPECT_EQ(Coluna("select config_copia_arq_dig from configuracao_sistema"), Pasta("copias"));
  EXPECT_EQ(Coluna("select ccxml_local from configuracao_copia_xml where ccxml_fk_config = 5"),
            Pasta("xml"));
  EXPECT_EQ(
      Coluna("select ccdanfe_local from configuracao_copia_danfe where ccdanfe_fk_config = 5"),
      Pasta("danfe"));
  EXPECT_EQ(
      Coluna(
          "select configemail_smtp from configuracao_conta_email where configemail_fk_config = 5"),
      "smtp.exemplo.com.br");
  EXPECT_EQ(Coluna("select configemail_serv_requer_cript from configuracao_conta_email"), "T");
  EXPECT_EQ(Coluna("select configemail_smtp_porta from configuracao_conta_email"), "587");
  // passwords are not kept in the clear, and decipher with the installation key
  const std::string chave = TfrmConfigSistema::ChaveSenhaCertificado();
  // Two checks belong together: the column differs from the typed text, and deciphering it gives
  // that text back. The first alone would also pass if the password were lost.
  std::string senhaEmail = Coluna("select configemail_senha from configuracao_conta_email");
  EXPECT_NE(senhaEmail, "senha-email");
  EXPECT_EQ(TacUtils::CriptDecript("D", senhaEmail, chave), "senha-email");
  EXPECT_EQ(TacUtils::CriptDecript("D",
                                   Coluna("select config_senha_certificado from "
                                          "configuracao_sistema"),
                                   chave),
            senhaPfx);

  // opened again: every page shows what was saved; an untouched password field keeps the
  // stored password
  Prepara();
  {
    // Prepara now finds the saved row, so this second form works in edit mode.
    TfrmConfigSistema f(dm_);
    f.show();
    EXPECT_EQ(f.edtCertificadoDigital->text().toStdString(), "0A0201");
    EXPECT_EQ(f.cbTipoDanfe->currentText().toStdString(), "Paisagem");
    EXPECT_EQ(f.spnCasasDecimais->value(), 4);
    EXPECT_EQ(f.cbUFWebService->currentText().toStdString(), "SP");
    EXPECT_TRUE(f.chkRemoveArquivo->isChecked());
    EXPECT_EQ(f.edtCopiaArqDig->text().toStdString(), Pasta("copias"));
    EXPECT_EQ(f.gridCopiaXML->model()->rowCount(), 1);
    EXPECT_EQ(f.edtSMTP->text().toStdString(), "smtp.exemplo.com.br");
    EXPECT_EQ(f.cbRequerCript->currentText().toStdString(), "TLS");
    EXPECT_TRUE(f.edtSenhaEmail->text().isEmpty());
    EXPECT_TRUE(f.chkCopiaSeguranca->isChecked());
    EXPECT_EQ(f.edtLocalCopiaSeg->text().toStdString(), Pasta("copias"));
    EXPECT_EQ(f.cbAmbienteManifesto->currentText().toStdString(), "Produção");
    EXPECT_EQ(f.edtNumRPS->text().toStdString(), "33");
    EXPECT_TRUE(f.chkNFSePadraoNacional->isChecked());
    EXPECT_TRUE(f.edtSenhaCertificado->text().isEmpty());
    // Called directly, so a refusal would escape as an exception and fail the test. Both password
    // boxes are empty at this point, which must mean "keep the stored one" and not "store an empty
    // one".
    f.btnGravarClick();
  }
  EXPECT_EQ(TacUtils::CriptDecript(
                "D", Coluna("select config_senha_certificado from configuracao_sistema"), chave),
            senhaPfx);
  EXPECT_EQ(TacUtils::CriptDecript(
                "D", Coluna("select configemail_senha from configuracao_conta_email"), chave),
            "senha-email");
}

// Each refusal is the one box the click shows, an error that asks nothing.
TEST_F(ConfigSistemaTest, RefusalsKeepTheFormOpenAndSaveNothing) {
  Prepara();
  TfrmConfigSistema f(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  // The rows share one form and build on each other, so their order matters: the second relies on
  // the backup box ticked by the first, and the e-mail row relies on no SMTP server having been
  // typed so far.
  struct Row {
    const char* name;
    std::function<void()> prepara;
    QAbstractButton* botao;
    const char* mensagem;
  } rows[] = {
      {"backup without a folder",
       [&] {
         Marca(f.chkCopiaSeguranca, true);
         Digita(f.edtLocalCopiaSeg, "");
       },
       f.btnGravar, "Erro ao gravar configuração. Informe o local da cópia de segurança."},
      {"backup folder that does not exist",
       [&] { Digita(f.edtLocalCopiaSeg, Pasta("nao-existe")); }, f.btnGravar,
       "Erro ao gravar configuração. Diretório informado do local de segurança não existe."},
      {"imported-files folder missing",
       [&] {
         // The row before left a backup folder that does not exist. With the box still ticked that
         // refusal would apply here as well, so it is unticked to reach the check of the
         // imported-files folder.
         Marca(f.chkCopiaSeguranca, false);
         Marca(f.chkRemoveArquivo, true);
         Digita(f.edtCopiaArqDig, "");
       },
       f.btnGravar,
       "Erro ao gravar configuração. Informe o local onde será copiado oa arquivo txt/xml após "
       "importação pelo sistema."},
      {"copy folder that does not exist", [&] { Digita(f.edtLocalXML, Pasta("nao-existe")); },
       f.btnIncluirXML, "Diretório informado não existe."},
      {"excluding from an empty list", [] {}, f.btnExcluirDanfe, "Não há dados a serem excluídos."},
      {"e-mail test without SMTP", [] {}, f.btnTestarEmail,
       "Informe o SMTP antes de realizar o teste."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.prepara();
    // Cleared between the preparation and the click, so the count of one box covers the click
    // alone.
    msgs_.Exibidas.clear();
    Clica(row.botao);
    ASSERT_EQ(msgs_.Exibidas.size(), 1u) << "one box, no question";
    EXPECT_EQ(msgs_.Exibidas[0].Texto, row.mensagem);
    EXPECT_EQ(msgs_.Exibidas[0].Icone, TMsgIcone::miErro);
    EXPECT_EQ(msgs_.Exibidas[0].Botoes, TMsgBotoes::mbOK);
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.isVisible());
  }
  msgs_.Exibidas.clear();
  // The row was appended in memory by Prepara; a count of 0 shows that none of the refused saves
  // let it reach the table.
  EXPECT_EQ(Coluna("select count(*) from configuracao_sistema"), "0");
}

namespace {
// Every column of the first row, null written as "<nulo>".
std::map<std::string, std::string> Linha(TDBConnection& c, const std::string& sql) {
  TSQLQuery q(c);
  q.SetSQL(sql);
  q.Open();
  std::map<std::string, std::string> r;
  // An empty map for a missing row cannot equal the expected one, so the comparison fails instead
  // of passing on nothing.
  if (q.IsEmpty()) return r;
  for (size_t i = 0; i < q.Fields().size(); ++i) {
    const TDBValue& v = q.Rows().at(0).at(i);
    // Null is kept apart from empty text because the form stores both: an untouched new row has ""
    // in CONFIG_SENHA_CERTIFICADO but null in CONFIG_NOME_ARQ.
    r[q.Fields()[i].Name] = v.IsNull() ? "<nulo>" : v.AsString();
  }
  return r;
}
}  // namespace

// Pins the defaults: what the combos, boxes and spin boxes show on a new row has to be what is
// stored, even though the operator changed nothing.
TEST_F(ConfigSistemaTest, NewRowSavedUntouchedStoresWhatTheFormShows) {
  Prepara();
  {
    TfrmConfigSistema f(dm_);
    f.show();
    f.btnGravarClick();
    ASSERT_EQ(msgs_.Exibidas.size(), 1u);
    EXPECT_EQ(msgs_.Exibidas[0].Texto, "Configuração gravada com sucesso!");
  }
  // Compared with the whole row of a "select *", so a column added to the table needs an entry
  // here, even when it stays null. Text left blank is null, while the choices hold their codes,
  // such as "R" for "Retrato".
  const std::map<std::string, std::string> config = {
      {"CONFIG_WEBSERVICE_CEP", "0"},
      {"CONFIG_AMBIENTE_NFSE", "H"},
      {"CONFIG_NUM_RPS", "<nulo>"},
      {"CONFIG_SERIE_NFSE", "<nulo>"},
      {"CONFIG_ULTIMO_NUMERO_NFSE", "<nulo>"},
      {"CONFIG_FK_EMPRESA", "5"},
      {"CONFIG_COPIA_SEGURANCA", "N"},
      {"CONFIG_LOCAL_COPIA_SEG", "<nulo>"},
      {"CONFIG_NFSE_PADRAO_NACIONAL", "N"},
      {"CONFIG_FK_UF_WEB_SERVICE", "<nulo>"},
      {"CONFIG_ULTIMO_NUMERO_NFE", "<nulo>"},
      {"CONFIG_SERIE_NFE", "<nulo>"},
      {"CONFIG_AMBIENTE", "H"},
      {"CONFIG_CERTIFICADO_DIGITAL", "<nulo>"},
      {"CONFIG_TIPO_DANFE", "R"},
      {"CONFIG_IMP_DT_SAIDA_NFE", "N"},
      {"CONFIG_FONTE_INFO_LEI_TRASP", "<nulo>"},
      {"CONFIG_ENVIO_AUTOMATICO_XML", "N"},
      {"CONFIG_ENVIO_AUTOMATICO_XML_C", "N"},
      {"CONFIG_ENVIO_DANFE", "N"},
      {"CONFIG_ENVIO_CC_XML", "N"},
      {"CONFIG_CASAS_DECIMAIS", "2"},
      {"CONFIG_CASAS_DECIMAIS_QTD", "2"},
      {"CONFIG_EMAIL_CONTABILIDADE", "<nulo>"},
      {"CONFIG_CNPJ_CONTABIL", "<nulo>"},
      {"CONFIG_AUTORIZA_BAIXA_XML", "N"},
      {"CONFIG_USA_CAPICOM", "N"},
      {"CONFIG_NUM_NF_IMPORT", "M"},
      {"CONFIG_REMOVE_ARQUIVO", "N"},
      {"CONFIG_COPIA_ARQ_DIG", "<nulo>"},
      {"CONFIG_NOME_ARQ", "<nulo>"},
      {"CONFIG_CERTIFICADO", "<nulo>"},
      {"CONFIG_SENHA_CERTIFICADO", ""},
      {"CONFIG_USA_CERT_BD", "N"},
      {"CONFIG_DATAVENC_CERTIFICADO", "<nulo>"},
      {"CONFIG_SSLLIB", "0"},
      {"CONFIG_SSLTYPE", "5"},
      {"CONFIG_NSU_NFE", "<nulo>"},
      {"CONFIG_NSU_CTE", "<nulo>"},
      {"CONFIG_AMBIENTE_MANIFESTO", "H"},
      {"CONFIG_AUTO_CIENCIA", "N"},
      {"CONFIG_FONTE_INFO_LEI_TRANSP_S", "<nulo>"},
      {"CONFIG_CERTIFICADO_A3", "N"},
      {"CONFIG_PIN_CERTIFICADO_A3", ""},
      {"CONFIG_NFSE_WS_USUARIO", "<nulo>"},
      {"CONFIG_NFSE_WS_SENHA", "<nulo>"},
      {"CONFIG_NFSE_WS_FRASE_SECRETA", "<nulo>"},
      {"CONFIG_NFSE_WS_CHAVE_ACESSO", "<nulo>"},
      {"CONFIG_NFSE_WS_CHAVE_AUTORIZ", "<nulo>"},
      {"CONFIG_NFSE_URL_PRODUCAO", "<nulo>"},
      {"CONFIG_NFSE_URL_HOMOLOGACAO", "<nulo>"},
      {"CONFIG_NFSE_SOAPACTION_PRODUCAO", "<nulo>"},
      {"CONFIG_NFSE_SOAPACTION_HOMOLOG", "<nulo>"},
      {"CONFIG_NFSE_NAMESPACE_PRODUCAO", "<nulo>"},
      {"CONFIG_NFSE_NAMESPACE_HOMOLOG", "<nulo>"},
  };
  EXPECT_EQ(Linha(dm_.FDConexao, "select * from configuracao_sistema where config_fk_empresa = 5"),
            config);
  // An account row is created even though no e-mail field was touched. Its password is null here,
  // unlike the certificate password, which is an empty text.
  const std::map<std::string, std::string> email = {
      {"CONFIGEMAIL_FK_CONFIG", "5"},          {"CONFIGEMAIL_NOME_USUARIO", "<nulo>"},
      {"CONFIGEMAIL_CONTA_EMAIL", "<nulo>"},   {"CONFIGEMAIL_SENHA", "<nulo>"},
      {"CONFIGEMAIL_POP3", "<nulo>"},          {"CONFIGEMAIL_POP3_PORTA", "<nulo>"},
      {"CONFIGEMAIL_SMTP", "<nulo>"},          {"CONFIGEMAIL_SMTP_PORTA", "<nulo>"},
      {"CONFIGEMAIL_SERV_REQUER_AUTENT", "S"}, {"CONFIGEMAIL_SERV_REQUER_CRIPT", "N"},
  };
  EXPECT_EQ(Linha(dm_.FDConexao,
                  "select * from configuracao_conta_email where configemail_fk_config = 5"),
            email);

  // reopened, the stored row shows the same, and saving it again changes nothing
  Prepara();
  TfrmConfigSistema g(dm_);
  g.show();
  EXPECT_EQ(g.cbAmbiente->currentText().toStdString(), "Homologação");
  EXPECT_EQ(g.cbTipoDanfe->currentText().toStdString(), "Retrato");
  EXPECT_EQ(g.cbSSLLib->currentText().toStdString(), "libOpenSSL");
  EXPECT_EQ(g.cbSSLType->currentText().toStdString(), "LT_TLSv1_2");
  EXPECT_EQ(g.cbNumNFImport->currentText().toStdString(),
            "Manter o número e a série da nota do arquivo");
  EXPECT_EQ(g.cbWebServiceCEP->currentText().toStdString(), "República Virtual");
  EXPECT_EQ(g.cbAmbienteManifesto->currentText().toStdString(), "Homologação");
  EXPECT_EQ(g.cbAmbienteNFSe->currentText().toStdString(), "Homologação");
  EXPECT_EQ(g.cbRequerAutent->currentText().toStdString(), "SIM");
  EXPECT_EQ(g.cbRequerCript->currentText().toStdString(), "NÃO");
  EXPECT_EQ(g.spnCasasDecimais->value(), 2);
  EXPECT_EQ(g.spnCasasDecimaisQtd->value(), 2);
  EXPECT_FALSE(g.chkEnvioAutomaticoXML->isChecked());
  // Saving an unchanged row must be idempotent: the same expected map is used again below, so a
  // default applied twice or a null turned into "" would show.
  g.btnGravarClick();
  EXPECT_EQ(Linha(dm_.FDConexao, "select * from configuracao_sistema where config_fk_empresa = 5"),
            config);
}

namespace {

// The folder store of the current user with a company PFX, a PEM holding its key and a bare
// certificate of another company.
std::string MontaStore(const std::string& pasta) {
  // Builds a store with three kinds of entry: a protected PFX, a PEM with certificate and key, and
  // a certificate without a key. It returns the password that opens the PFX, which the caller has
  // to type in the form before listing.
  const auto& c = teste::Certificados();
  // Certificates are looked for in the "My" subfolder of the store folder, which is why the files
  // go one level below the path handed to DefinirPasta.
  const std::string my = pasta + "/My";
  fs::create_directories(my);
  fs::copy_file(c.EmpresaPfx, my + "/empresa.pfx", fs::copy_options::overwrite_existing);
  const std::string d = c.PastaCertificados + "/";
  // One PEM file holds both parts, the certificate first and its key after it.
  teste::GravarArquivo(my + "/semcnpj.pem",
                       teste::LerArquivo(d + "semcnpj.crt") + teste::LerArquivo(d + "semcnpj.key"));
  fs::copy_file(d + "outra.crt", my + "/outra.crt", fs::copy_options::overwrite_existing);
  // Sets the folder for the whole process, so the calling test ends with DefinirPasta("") to go
  // back to the default.
  TCertStore::DefinirPasta(pasta);
  return c.Senha;
}

// Answers the next certificate picker with `passo` once it runs (a click's own event handling
// may run the timer before the picker opens: it looks again then, a bounded number of times).
void NoSeletor(std::function<void(TfrmSelecionaCertificado&)> passo, bool& viu, int vezes = 400) {
  // Must be called before the click, which does not return while the picker is open. The first
  // look is immediate, then up to 400 more follow 5 ms apart, about 2 seconds in all. `viu` is
  // held by reference and has to outlive the timer; `passo` is copied.
  QTimer::singleShot(vezes == 400 ? 0 : 5, [passo, &viu, vezes] {
    auto* d = dynamic_cast<TfrmSelecionaCertificado*>(QApplication::activeModalWidget());
    if (!d) {
      // When the attempts run out, `viu` stays false, and the caller's check of it reports that
      // the picker did not open.
      if (vezes > 0) NoSeletor(passo, viu, vezes - 1);
      return;
    }
    viu = true;
    passo(*d);
    // Closes a picker that the step left open, for example when an ASSERT ended the step early.
    // Without this the click that opened it would not return and the test would hang.
    if (d->isVisible()) d->reject();
  });
}

}  // namespace

TEST_F(ConfigSistemaTest, SelecionarListsTheStoreAndStoresTheChosenSerial) {
  const std::string senha = MontaStore(Pasta("store"));
  Prepara();
  TfrmConfigSistema f(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  // Typed before the picker opens, because listing the store uses this password for its protected
  // files.
  Digita(f.edtSenhaCertificado, senha);
  std::vector<std::vector<std::string>> linhas;
  bool viu = false;
  NoSeletor(
      [&](TfrmSelecionaCertificado& d) {
        QTableWidget* g = d.gridCertificados;
        // The texts are copied out now, since the grid belongs to a dialog that is gone once the
        // click returns.
        for (int r = 0; r < g->rowCount(); ++r) {
          std::vector<std::string> l;
          for (int c = 0; c < g->columnCount(); ++c)
            l.push_back(g->item(r, c)->text().toStdString());
          linhas.push_back(l);
        }
        // The row is found by its serial number in column 3, not by position, as the order in
        // which the store lists its files is not relied on.
        for (int r = 0; r < g->rowCount(); ++r)
          if (g->item(r, 3)->text() == "0A0201") g->selectRow(r);
        // Pictures are taken only when this variable names a folder; the checks do not depend on
        // it.
        if (const char* captura = std::getenv("TESSALY_CAPTURA"))
          d.grab().save(QString("%1/selecionar-certificado.png").arg(captura));
        d.btnOK->click();
      },
      viu);
  f.btnSelecionarCertificado->click();
  ASSERT_TRUE(viu);
  // Sorted by serial number to give a fixed order: "0A0201", then "3344", then "7F1E". The rows of
  // the table below and the index used for each subject follow it.
  std::sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a[3] < b[3]; });
  ASSERT_EQ(linhas.size(), 3u);
  struct Row {
    const char* serie;
    const char* cnpj;
  } rows[] = {{"0A0201", "11222333000181"}, {"3344", "11444777000161"}, {"7F1E", "11444777000161"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].serie);
    EXPECT_EQ(linhas[i][3], rows[i].serie);
    EXPECT_EQ(linhas[i][1], rows[i].cnpj);
    EXPECT_EQ(linhas[i][4], "AC TESSALY RFB G5");
    // Ten characters is the length of a date with the year at position 6, which the comparison of
    // the years below relies on.
    EXPECT_EQ(linhas[i][2].size(), 10u) << linhas[i][2];
  }
  EXPECT_EQ(linhas[0][0], "MERCADO EXEMPLO LTDA:11222333000181");
  EXPECT_EQ(linhas[1][0], "OUTRA EMPRESA SA:11444777000161");
  // the expiry as the certificate holds it ("notAfter=Dec 15 10:00:00 2028 GMT")
  const std::string fim = teste::CampoX509(teste::Certificados().EmpresaCrt, "-enddate");
  // Both sides reduce to the year. In "notAfter=Dec 15 10:00:00 2028 GMT" the last eight
  // characters are "2028 GMT", whose first four are "2028"; the grid's date gives its year from
  // position 6 on.
  EXPECT_EQ(linhas[0][2].substr(6), fim.substr(fim.size() - 8, 4)) << fim;
  EXPECT_EQ(f.edtCertificadoDigital->text().toStdString(), "0A0201");

  // cancelling leaves the field as it was
  viu = false;
  // Another row is selected before cancelling, which shows that a selection alone does not write
  // to the field; only "OK" does.
  NoSeletor(
      [](TfrmSelecionaCertificado& d) {
        d.gridCertificados->selectRow(1);
        d.btnCancelar->click();
      },
      viu);
  f.btnSelecionarCertificado->click();
  EXPECT_TRUE(viu);
  EXPECT_EQ(f.edtCertificadoDigital->text().toStdString(), "0A0201");

  f.btnGravarClick();
  const std::string serie = Coluna("select config_certificado_digital from configuracao_sistema");
  EXPECT_EQ(serie, "0A0201");
  // the component finds the stored serial in the same store
  TDFeSSL ssl;
  // This choice makes the component look the serial number up in the folder store, so the value
  // saved by the form is tried by the code that later uses it.
  ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  ssl.SetSenha(senha);
  ssl.SetNumeroSerie(serie);
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  TCertStore::DefinirPasta("");
}

// An A3 certificate: the operator ticks the box, picks the certificate from the token's list
// and types the PIN, which is kept enciphered and opens the token's key.
TEST_F(ConfigSistemaTest, CertificadoA3PicksFromTheTokenAndKeepsThePinEnciphered) {
  const teste::TCertificadosTeste& c = teste::Certificados();
  teste_token::Token(c.EmpresaKey, c.EmpresaCrt);
  // The token is reached through the PKCS#11 module named in this setting, so it is written before
  // the form lists any certificate.
  TacUtils::escreveKey("moduloPKCS11", teste_token::kModuloSoftHSM);
  Prepara();
  TfrmConfigSistema f(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  // Ticked first, because it makes "Selecionar" list the token instead of the store folder; the
  // PIN typed next opens that token.
  operador::Clica(f.chkCertificadoA3);
  operador::Digita(f.edtPinCertificadoA3, teste_token::kPin);
  if (const char* captura = std::getenv("TESSALY_CAPTURA"))
    f.grab().save(QString("%1/configuracao-a3.png").arg(captura));
  int linhas = -1;
  bool viu = false;
  NoSeletor(
      [&](TfrmSelecionaCertificado& d) {
        linhas = d.gridCertificados->rowCount();
        // No row is selected by this step: the single row is already the current one, so "OK"
        // takes it, as the serial number checked below shows.
        d.btnOK->click();
      },
      viu);
  operador::Clica(f.btnSelecionarCertificado);
  ASSERT_TRUE(viu);
  EXPECT_EQ(linhas, 1);
  EXPECT_EQ(f.edtCertificadoDigital->text().toStdString(), "0A0201");
  f.btnGravarClick();
  EXPECT_EQ(Coluna("select config_certificado_a3 from configuracao_sistema"), "S");
  const std::string pin = Coluna("select config_pin_certificado_a3 from configuracao_sistema");
  EXPECT_NE(pin, teste_token::kPin);
  // Deciphering with the installation key gives the PIN back, so it is protected in the same way
  // as the certificate password.
  EXPECT_EQ(TacUtils::CriptDecript("D", pin, TfrmConfigSistema::ChaveSenhaCertificado()),
            teste_token::kPin);

  TDFeSSL ssl;
  ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  ssl.SetStoreLocation(TSSLStoreLocation::slSmartCard);
  ssl.SetNumeroSerie(Coluna("select config_certificado_digital from configuracao_sistema"));
  ssl.SetSenha(teste_token::kPin);
  EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA3);
}

TEST_F(ConfigSistemaTest, TestarEmailStartsTheTesterOrSaysWhyNot) {
  // With the row already in the table, Prepara edits instead of appending, and the later change
  // made behind the form's back has a row to hit.
  TSQLQuery::Exec(dm_.FDConexao, "insert into configuracao_sistema (config_fk_empresa) values (5)",
                  {});
  Prepara();
  auto f = std::make_unique<TfrmConfigSistema>(dm_);
  f->show();
  Digita(f->edtSMTP, "smtp.exemplo.com.br");
  Digita(f->edtPOP3, "pop.exemplo.com.br");
  Digita(f->edtNomeUsuario, "nfe");
  Digita(f->edtContaEmail, "nfe@exemplo.com.br");
  Digita(f->edtSenhaEmail, "segredo");
  // Turns the outcome into text: "" when the handler returns normally, otherwise the message of
  // the exception. Other exception types pass through and fail the test.
  auto Mensagem = [&] {
    try {
      f->btnTestarEmailClick();
      return std::string();
    } catch (const EfrmConfigSistema& e) {
      return std::string(e.what());
    }
  };
  // no tester in the program folder: the account is saved and the operator told
  EXPECT_EQ(Mensagem(),
            "Não foi possível iniciar o programa de teste de e-mail (Pirelmo): ele não foi "
            "encontrado na pasta \"" +
                TacUtils::PathEXE() + "\".");
  // The account is stored although the tester could not be started: saving comes first, because
  // the tester is given only the company id and the window's place.
  EXPECT_EQ(Coluna("select configemail_smtp from configuracao_conta_email"), "smtp.exemplo.com.br");
  EXPECT_NE(f->result(), QDialog::Accepted);

  // a tester that records its arguments: the company id, as given, and this window's place
  const std::string saida = Pasta("argumentos.txt");
  const std::string programa = (pasta_.Folder() / "Pirelmo").string();
  // The script writes to a ".tmp" file and renames it when done, so the awaited file appears
  // complete and is not read half-written. It prints the number of arguments first, then one
  // argument per line.
  teste::GravarArquivo(programa, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + saida +
                                     ".tmp'\nmv '" + saida + ".tmp' '" + saida + "'\n");
  fs::permissions(programa, fs::perms::owner_all);
  EXPECT_EQ(Mensagem(), "");
  // The handler does not wait for the tester, so the output is awaited for up to 100 times 50 ms,
  // 5 seconds.
  for (int i = 0; i < 100 && !fs::exists(saida); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const QRect janela = f->frameGeometry();
  // The leading 2 is the argument count: the company id and one "--janela=" with x, y, width and
  // height of the frame, so the window's place travels as a single argument.
  EXPECT_EQ(teste::LerArquivo(saida), "2\n5\n--janela=" + std::to_string(janela.x()) + "," +
                                          std::to_string(janela.y()) + "," +
                                          std::to_string(janela.width()) + "," +
                                          std::to_string(janela.height()) + "\n");

  // the configuration cannot be saved (another station changed the row): said, not started
  fs::remove(saida);
  // Changes the row outside the form's dataset, so the values the form loaded no longer match the
  // table and its update has to fail.
  TSQLQuery::Exec(dm_.FDConexao,
                  "update configuracao_sistema set config_serie_nfe = '9' where config_fk_empresa "
                  "= 5",
                  {});
  // An unsaved edit is needed here: it gives the save something to write and so lets it run into
  // the changed row.
  Digita(f->edtUltimoNumeroNFe, "77");
  const std::string m = Mensagem();
  // Compares only the beginning of the message, since the cause behind it comes from the failed
  // update and is not fixed here.
  EXPECT_EQ(m.rfind("Erro ao gravar configuração. ", 0), 0u) << m;
  // Gives a tester started by mistake time to write its file; checking at once could pass too
  // early.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(saida));
}

namespace {
// A tester that records the company it was started for, in the program folder.
std::string TesterGravador(const fs::path& pasta) {
  // Unlike the script in the test above, this one leaves out the argument count, so its first line
  // is the company id. The returned path exists only once the script has finished.
  const std::string saida = (pasta / "argumentos.txt").string();
  const std::string programa = (pasta / "Pirelmo").string();
  teste::GravarArquivo(programa, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + saida + ".tmp'\nmv '" +
                                     saida + ".tmp' '" + saida + "'\n");
  fs::permissions(programa, fs::perms::owner_all);
  return saida;
}
}  // namespace

namespace {

// The e-mail account typed on its page as the operator does, TLS on the submission port.
void PreencheContaEmail(TfrmConfigSistema& f, const QString& usuario) {
  // The tab is clicked once, as all the fields below are on this page. If that fails, the helper
  // returns with nothing typed.
  ASSERT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "Configuração SMTP"));
  operador::Digita(f.edtPOP3, "pop.exemplo.com.br");
  operador::Digita(f.edtSMTP, "smtp.exemplo.com.br");
  operador::Digita(f.edtSMTPPorta, "587");
  operador::Digita(f.edtContaEmail, "nfe@exemplo.com.br");
  operador::Digita(f.edtNomeUsuario, usuario);
  ASSERT_TRUE(operador::EscolheComMouse(f.cbRequerCript, "TLS"));
  operador::Digita(f.edtSenhaEmail, "segredo-email");
}

}  // namespace

// With TESSALY_CAPTURA set to a folder: the certificate page (with the authority trusted besides
// the system's) and the e-mail page filled in as an operator does, pictures for the manual.
TEST_F(ConfigSistemaTest, Capturas) {
  const char* pasta = std::getenv("TESSALY_CAPTURA");
  // Skipped, not passed, in ordinary runs. The form is filled in but not saved, so the made-up
  // file names and passwords are not checked by it.
  if (!pasta) GTEST_SKIP() << "TESSALY_CAPTURA não definida";
  Prepara();
  TfrmConfigSistema f(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  Digita(f.edtNomeArq, "empresa.pfx");
  operador::Digita(f.edtSenhaCertificado, "senha-do-certificado");
  Digita(f.edtCertificadosConfiaveis, "/home/empresa/autoridade-da-empresa.pem");
  QApplication::processEvents();
  f.grab().save(QString("%1/configuracao-certificado.png").arg(pasta));
  PreencheContaEmail(f, "nfe@exemplo.com.br");
  QApplication::processEvents();
  f.grab().save(QString("%1/configuracao-email.png").arg(pasta));
}

TEST_F(ConfigSistemaTest, TestarEmailKeepsWhatWasTypedAndGravarStoresIt) {
  const std::string saida = TesterGravador(pasta_.Folder());
  const std::string pfx = Pasta("empresa.pfx");
  fs::copy_file(teste::Certificados().EmpresaPfx, pfx);
  Prepara();
  TfrmConfigSistema f(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  {
    // the PFX chosen in the file dialog: its name typed, then Enter
    TRespostasDialogos dialogos;
    // Answers the file dialog from inside its own event loop, because the click that opens it
    // returns only after it closes.
    dialogos.AoExibir = [&](QDialog& d) {
      auto* arquivo = qobject_cast<QFileDialog*>(&d);
      ASSERT_NE(arquivo, nullptr);
      EXPECT_EQ(arquivo->selectedNameFilter().toStdString(),
                "Certificado Digital (*.pfx *.PFX *.p12 *.P12)");
      QLineEdit* nome = arquivo->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(nome, nullptr);
      nome->setFocus();
      QTest::keyClicks(nome, QString::fromStdString(pfx));
      // Typing a path may open the completer's list, which would take the Return key for itself.
      // Escape closes the list first, so Return confirms the dialog.
      if (QCompleter* c = nome->completer(); c && c->popup()->isVisible())
        QTest::keyClick(c->popup(), Qt::Key_Escape);
      QTest::keyClick(nome, Qt::Key_Return);
    };
    operador::Clica(f.btnSelecionarArquivo);
  }
  EXPECT_EQ(f.edtNomeArq->text().toStdString(), "empresa.pfx");
  operador::Digita(f.edtSenhaCertificado, QString::fromStdString(teste::Certificados().Senha));
  PreencheContaEmail(f, "nfe");
  operador::Clica(f.btnTestarEmail);
  EXPECT_TRUE(msgs_.Exibidas.empty()) << msgs_.Exibidas.front().Texto;
  for (int i = 0; i < 100 && !fs::exists(saida); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Only the beginning is compared: the company id on the first line and the start of the window
  // argument, whose numbers vary with the screen.
  EXPECT_EQ(teste::LerArquivo(saida).rfind("5\n--janela=", 0), 0u);
  // both fields as typed: the test saved the account, not the certificate password
  EXPECT_EQ(f.edtSenhaCertificado->text().toStdString(), teste::Certificados().Senha);
  EXPECT_EQ(f.edtSenhaEmail->text().toStdString(), "segredo-email");
  EXPECT_TRUE(f.isVisible());

  ASSERT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "Gerenciamento NF-e"));
  operador::Clica(f.btnGravar);
  // Exactly one box in the whole test: starting the tester showed none, and this save shows its
  // confirmation.
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Texto, "Configuração gravada com sucesso!");
  const std::string chave = TfrmConfigSistema::ChaveSenhaCertificado();
  EXPECT_EQ(TacUtils::CriptDecript(
                "D", Coluna("select config_senha_certificado from configuracao_sistema"), chave),
            teste::Certificados().Senha);
  EXPECT_EQ(TacUtils::CriptDecript(
                "D", Coluna("select configemail_senha from configuracao_conta_email"), chave),
            "segredo-email");
  // the serial number comes from the PFX
  EXPECT_EQ(Coluna("select config_certificado_digital from configuracao_sistema"), "0A0201");
  EXPECT_EQ(Coluna("select config_usa_cert_bd from configuracao_sistema"), "S");
}

TEST_F(ConfigSistemaTest, APfxIsSavedOnlyWithAPasswordThatOpensIt) {
  const std::string pfx = Pasta("empresa.pfx");
  fs::copy_file(teste::Certificados().EmpresaPfx, pfx);
  const std::string chave = TfrmConfigSistema::ChaveSenhaCertificado();
  const std::string recusa =
      "Erro ao gravar configuração. A senha do certificado digital não abre o arquivo "
      "\"empresa.pfx\": confira a senha e digite-a novamente.";
  const std::string ilegivel =
      std::string("Erro ao gravar configuração. ") + TfrmConfigSistema::kSenhaIlegivel;
  // Crosses the password already stored with the one typed. A typed password wins even over an
  // unreadable stored one; with nothing typed, the stored one is used, and an unreadable one gets
  // its own message instead of the one for a wrong password.
  struct Row {
    const char* name;
    // A null pointer means that no row is inserted, so the form opens on an appended row; a text
    // means that it edits an existing one.
    const char* guardada;  // the stored password column before the form opens
    std::string digitada;
    std::string mensagem;  // "" when saved
  } rows[] = {
      {"wrong password typed", nullptr, "errada", recusa},
      {"no password at all", nullptr, "", recusa},
      {"stored password that cannot be deciphered", "ZZ-nao-cifrada", "", ilegivel},
      {"stored empty password of an earlier version", "11", "", recusa},
      {"right password over an unreadable stored one", "ZZ-nao-cifrada",
       teste::Certificados().Senha, ""},
      {"a file name typed that names no file", nullptr, teste::Certificados().Senha,
       "Erro ao gravar configuração. Selecione o arquivo do certificado digital: "
       "\"empresa.pfx\" não foi encontrado."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    msgs_.Exibidas.clear();
    // Each case starts from an empty table, so a password saved by one case cannot open the PFX in
    // the next.
    TSQLQuery::Exec(dm_.FDConexao, "delete from configuracao_sistema", {});
    if (row.guardada)
      TSQLQuery::Exec(dm_.FDConexao,
                      "insert into configuracao_sistema (config_fk_empresa, "
                      "config_senha_certificado) values (5, ?)",
                      {TDBValue::Text(row.guardada)});
    Prepara();
    TfrmConfigSistema f(dm_);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    // the path typed in "Arquivo" (the last row: the name only)
    const bool semArquivo = row.mensagem.find("não foi encontrado") != std::string::npos;
    // All cases but one type the full path. The last types the bare name, which leads to no file,
    // and is recognised by its expected message; both ways leave "empresa.pfx" in the box.
    operador::Digita(f.edtNomeArq, QString::fromStdString(semArquivo ? "empresa.pfx" : pfx));
    EXPECT_EQ(f.edtNomeArq->text().toStdString(), "empresa.pfx");
    if (!row.digitada.empty())
      operador::Digita(f.edtSenhaCertificado, QString::fromStdString(row.digitada));
    operador::Clica(f.btnGravar);
    ASSERT_EQ(msgs_.Exibidas.size(), 1u);
    if (row.mensagem.empty()) {
      EXPECT_EQ(msgs_.Exibidas[0].Texto, "Configuração gravada com sucesso!");
      EXPECT_EQ(TfrmConfigSistema::DecifraSenhaCertificado(
                    Coluna("select config_senha_certificado from configuracao_sistema")),
                teste::Certificados().Senha);
      continue;
    }
    EXPECT_EQ(msgs_.Exibidas[0].Texto, row.mensagem);
    EXPECT_TRUE(f.isVisible());
    // Tells two untouched states apart: an inserted row whose file name is still null reads "-",
    // and a row that was not there before still gives "<nenhuma linha>".
    EXPECT_EQ(Coluna("select coalesce(config_nome_arq, '-') from configuracao_sistema"),
              row.guardada ? "-" : "<nenhuma linha>");
    // what was typed stays for the operator to mend
    EXPECT_EQ(f.edtSenhaCertificado->text().toStdString(), row.digitada);
    // The refused save leaves the dataset in edit or insert mode, so the pending row is dropped
    // before the next case loads its own.
    dm_.cdsConfig.Cancel();
  }
  (void)chave;
}

TEST_F(ConfigSistemaTest, StoredCertificatePasswordDeciphersOrSaysWhatToDo) {
  const std::string chave = TfrmConfigSistema::ChaveSenhaCertificado();
  EXPECT_EQ(TfrmConfigSistema::DecifraSenhaCertificado(""), "");
  // An empty password that was enciphered deciphers to "" and is not an error, just like a column
  // with nothing in it.
  EXPECT_EQ(TfrmConfigSistema::DecifraSenhaCertificado(TacUtils::CriptDecript("E", "", chave)), "");
  EXPECT_EQ(TfrmConfigSistema::DecifraSenhaCertificado(TacUtils::CriptDecript("E", "pfx", chave)),
            "pfx");
  // Text that was not enciphered with the key must raise the message that asks for the password
  // again, instead of giving back garbage that would later fail as a wrong password.
  for (const char* ruim : {"1", "ZZZZ", "não cifrada"}) {
    SCOPED_TRACE(ruim);
    try {
      TfrmConfigSistema::DecifraSenhaCertificado(ruim);
      ADD_FAILURE() << "deciphered";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), TfrmConfigSistema::kSenhaIlegivel);
    }
  }
}

TEST_F(ConfigSistemaTest, SelecionarListsTheChosenPfxAndSaysSoWhenThereIsNone) {
  // a folder with no store: the picker says where it looked
  const std::string vazia = Pasta("vazia");
  fs::create_directories(vazia);
  // The store starts at one folder so that the form has something to show, and then another is
  // typed. The picker's message names the typed one, so the field takes effect before anything is
  // saved.
  TCertStore::DefinirPasta(Pasta("outra"));
  Prepara();
  TfrmConfigSistema f(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  EXPECT_EQ(f.edtPastaCertificados->text().toStdString(), Pasta("outra"));
  operador::Digita(f.edtPastaCertificados, QString::fromStdString(vazia));
  std::string aviso;
  bool okAtivo = true;
  bool viu = false;
  NoSeletor(
      [&](TfrmSelecionaCertificado& d) {
        EXPECT_EQ(d.gridCertificados->rowCount(), 0);
        EXPECT_TRUE(d.lblNenhum->isVisible());
        aviso = d.lblNenhum->text().toStdString();
        okAtivo = d.btnOK->isEnabled();
        d.btnCancelar->click();
      },
      viu);
  operador::Clica(f.btnSelecionarCertificado);
  ASSERT_TRUE(viu);
  EXPECT_EQ(aviso, "Nenhum certificado encontrado na pasta \"" + vazia + "/My\".");
  EXPECT_FALSE(okAtivo);

  // the chosen PFX, once its password is typed, is listed with its holder
  const std::string pfx = Pasta("outra.pfx");
  fs::copy_file(teste::Certificados().OutraEmpresaPfx, pfx);
  // Called with the path directly, as the button would after its file dialog. No password has been
  // typed yet, so the PFX cannot be opened and the picker still lists nothing.
  f.SelecionaArquivoCertificado(pfx);
  std::vector<std::string> linha;
  viu = false;
  NoSeletor(
      [&](TfrmSelecionaCertificado& d) {
        EXPECT_EQ(d.lblNenhum->text().toStdString(),
                  "Nenhum certificado encontrado na pasta \"" + vazia +
                      "/My\" nem no arquivo \"outra.pfx\" (confira a senha do certificado).");
        EXPECT_TRUE(d.lblNenhum->isVisible());
        d.btnCancelar->click();
      },
      viu);
  operador::Clica(f.btnSelecionarCertificado);
  EXPECT_TRUE(viu);
  operador::Digita(f.edtSenhaCertificado, QString::fromStdString(teste::Certificados().Senha));
  viu = false;
  NoSeletor(
      [&](TfrmSelecionaCertificado& d) {
        // A failed ASSERT leaves only this step; NoSeletor then closes the picker, and the size
        // check on `linha` fails the test.
        ASSERT_EQ(d.gridCertificados->rowCount(), 1);
        EXPECT_FALSE(d.lblNenhum->isVisible());
        for (int c = 0; c < d.gridCertificados->columnCount(); ++c)
          linha.push_back(d.gridCertificados->item(0, c)->text().toStdString());
        operador::Clica(d.btnOK);
      },
      viu);
  operador::Clica(f.btnSelecionarCertificado);
  ASSERT_TRUE(viu);
  ASSERT_EQ(linha.size(), 5u);
  EXPECT_EQ(linha[0], "OUTRA EMPRESA SA:11444777000161");
  EXPECT_EQ(linha[1], "11444777000161");
  EXPECT_EQ(linha[3], f.edtCertificadoDigital->text().toStdString());

  // "Gravar" keeps the folder as the installation's setting
  operador::Clica(f.btnGravar);
  ASSERT_FALSE(msgs_.Exibidas.empty());
  EXPECT_EQ(msgs_.Exibidas.back().Texto, "Configuração gravada com sucesso!");
  EXPECT_EQ(TacUtils::leKey(TfrmConfigSistema::kPastaCertificados, ""), vazia);
  // Saving applies the folder to the running program too, not just to the settings, so no restart
  // is needed.
  EXPECT_EQ(TCertStore::Pasta(), vazia);
  TCertStore::DefinirPasta("");
}

TEST_F(ConfigSistemaTest, ExtraTrustedCertificatesAreCheckedStoredAndTrustedAtOnce) {
  const std::string boa = std::string(TESSALY_SOURCE_DIR) + "/data/icp-brasil/icp-brasil.pem";
  const std::string ruim = Pasta("ruim.pem");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the form reads the file.
  std::ofstream(ruim) << "isto não é um certificado\n";
  // Starts from no extra authority in the process, so the values checked below can only come from
  // this test.
  TDFeSSLHttpClass::DefinirArquivoCA("");
  Prepara();
  {
    TfrmConfigSistema f(dm_);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    ASSERT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "Gerenciamento NF-e"));
    EXPECT_TRUE(f.edtCertificadosConfiaveis->isVisible());
    EXPECT_TRUE(f.edtCertificadosConfiaveis->text().isEmpty());
    // a file that is not PEM is refused before anything is saved
    operador::Digita(f.edtCertificadosConfiaveis, QString::fromStdString(ruim));
    try {
      f.btnGravarClick();
      ADD_FAILURE() << "no refusal";
    } catch (const EfrmConfigSistema& e) {
      EXPECT_EQ(std::string(e.what()),
                "Erro ao gravar configuração. Certificados confiáveis adicionais: o arquivo \"" +
                    ruim + "\" não contém certificado em formato PEM.");
    }
    // The bad file stops the save before the row, the setting or the running engine is touched;
    // the three checks cover one of these each.
    EXPECT_EQ(Coluna("select count(*) from configuracao_sistema"), "0");
    EXPECT_EQ(TCertificadosConfiaveis::Arquivo(), "");
    EXPECT_EQ(TDFeSSLHttpClass::ArquivoCA(), "");
    // a good one is stored and trusted by every engine at once
    operador::Digita(f.edtCertificadosConfiaveis, QString::fromStdString(boa));
    f.btnGravarClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  EXPECT_EQ(TCertificadosConfiaveis::Arquivo(), boa);
  EXPECT_EQ(TDFeSSLHttpClass::ArquivoCA(), boa);
  // the next start of a program applies it too
  TDFeSSLHttpClass::DefinirArquivoCA("");
  { Tdm outro("TessalyNFe"); }
  EXPECT_EQ(TDFeSSLHttpClass::ArquivoCA(), boa);
  // shown again, and emptied by the operator: trusted no more
  Prepara();
  {
    TfrmConfigSistema f(dm_);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    EXPECT_EQ(f.edtCertificadosConfiaveis->text().toStdString(), boa);
    // An emptied field is a decision and not "unchanged", unlike the password fields: it removes
    // the setting and the trust in that file.
    operador::Digita(f.edtCertificadosConfiaveis, "");
    f.btnGravarClick();
  }
  EXPECT_EQ(TCertificadosConfiaveis::Arquivo(), "");
  EXPECT_EQ(TDFeSSLHttpClass::ArquivoCA(), "");
}

namespace {

// The program's NFS-e part, as a test gives it: the page the ticked choice asks for, and the
// addresses it refuses.
struct TPaginaFalsa {
  TPaginaFalsa() {
    // The hook is static and captures this object, so the object has to be declared before the
    // form that uses it and has to outlive it.
    TfrmConfigSistema::PaginaNFSe = [this](Tdm&, bool nacional) {
      pedidos.push_back(nacional);
      TPaginaNFSe p;
      // For the national standard no label and no flag is set, which asks for nothing: the page
      // then hides the five fields and the addresses.
      if (nacional) {
        p.Provedor = "Provedor do município (Cidade/SP): PadraoNacional, versão 1.00.";
        return p;
      }
      p.Provedor = "Provedor do município (Cidade/SP): Conam, versão 2.00.";
      p.Rotulos[0] = "Usuário do WebService";
      // The second place is the password column, yet the label says something else. This shows
      // that the caption comes from the provider, while the field stays masked and is enciphered.
      p.Rotulos[1] = "Código do contribuinte";
      p.Endereco = true;
      return p;
    };
    TfrmConfigSistema::EnderecoNFSeRecusado = [](const std::string& url) {
      return url.rfind("https://", 0) == 0 ? std::string() : std::string("use https.");
    };
  }
  ~TPaginaFalsa() {
    // Cleared because the hooks are static: the first one would otherwise keep a pointer to this
    // destroyed object.
    TfrmConfigSistema::PaginaNFSe = nullptr;
    TfrmConfigSistema::EnderecoNFSeRecusado = nullptr;
  }
  std::vector<bool> pedidos;
};

}  // namespace

TEST_F(ConfigSistemaTest, TheNfsePageAsksWhatTheProviderNeedsAndKeepsSecretsEnciphered) {
  TPaginaFalsa pagina;
  // Holds quotes, markup signs and "&" so that a step which escapes or cuts such characters
  // between the box and the column would change it and be noticed.
  const std::string senha = "S3nh@&<1>\"x'";
  Prepara();
  {
    TfrmConfigSistema f(dm_);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    ASSERT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "NFS-e"));
    EXPECT_EQ(f.lblProvedorNFSe->text().toStdString(),
              "Provedor do município (Cidade/SP): Conam, versão 2.00.");
    // the provider's fields, with its labels, and no other
    auto rotulo = [&](QWidget* w) {
      // The label is looked up through the form layout that holds the field, so it is the caption
      // really shown beside it; a field without a label gives "".
      auto* l = qobject_cast<QLabel*>(
          static_cast<QFormLayout*>(f.edtWSNFSe[0]->parentWidget()->layout())->labelForField(w));
      return l ? l->text().toStdString() : std::string();
    };
    EXPECT_TRUE(f.edtWSNFSe[0]->isVisible());
    EXPECT_TRUE(f.edtWSNFSe[1]->isVisible());
    for (size_t i = 2; i < f.edtWSNFSe.size(); ++i) EXPECT_FALSE(f.edtWSNFSe[i]->isVisible()) << i;
    EXPECT_EQ(rotulo(f.edtWSNFSe[0]), "Usuário do WebService");
    EXPECT_EQ(rotulo(f.edtWSNFSe[1]), "Código do contribuinte");
    EXPECT_EQ(f.edtWSNFSe[1]->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(f.edtURLProducaoNFSe->isVisible());
    EXPECT_TRUE(f.edtURLHomologacaoNFSe->isVisible());
    EXPECT_FALSE(f.edtSoapActionProducaoNFSe->isVisible());
    EXPECT_FALSE(f.edtNameSpaceProducaoNFSe->isVisible());

    operador::Digita(f.edtWSNFSe[0], "usuario.conam");
    operador::Digita(f.edtWSNFSe[1], QString::fromStdString(senha));
    // an address the component would refuse is refused on saving, and nothing is stored
    operador::Digita(f.edtURLHomologacaoNFSe, "http://homologa.exemplo/ws");
    operador::Clica(f.btnGravar);
    ASSERT_FALSE(msgs_.Exibidas.empty());
    EXPECT_EQ(msgs_.Exibidas.back().Texto,
              "Erro ao gravar configuração. O endereço do WebService da NFS-e de homologação "
              "\"http://homologa.exemplo/ws\" não pode ser usado: use https.");
    // The address is refused after the other fields were filled in, and still no part of the row
    // is stored.
    EXPECT_EQ(Coluna("select count(*) from configuracao_sistema"), "0");
    // The same form is corrected and saved again, so the refusal must have left the user and the
    // password typed above in place.
    operador::Digita(f.edtURLHomologacaoNFSe, "https://homologa.exemplo/ws");
    operador::Clica(f.btnGravar);
    EXPECT_EQ(msgs_.Exibidas.back().Texto, "Configuração gravada com sucesso!");
  }
  EXPECT_EQ(Coluna("select config_nfse_ws_usuario from configuracao_sistema"), "usuario.conam");
  EXPECT_EQ(Coluna("select config_nfse_url_homologacao from configuracao_sistema"),
            "https://homologa.exemplo/ws");
  const std::string cifrada = Coluna("select config_nfse_ws_senha from configuracao_sistema");
  EXPECT_EQ(cifrada.find(senha), std::string::npos);
  EXPECT_EQ(TfrmConfigSistema::DecifraSenhaCertificado(cifrada), senha);
  // nor the settings file holds it
  EXPECT_EQ(teste::LerArquivo(TacUtils::ArquivoConfiguracao()).find(senha), std::string::npos);

  // the stored secret is never shown, and stays unless a new one is typed
  Prepara();
  {
    TfrmConfigSistema g(dm_);
    ASSERT_TRUE(operador::ExibeAtiva(&g));
    EXPECT_EQ(g.edtWSNFSe[0]->text().toStdString(), "usuario.conam");
    EXPECT_TRUE(g.edtWSNFSe[1]->text().isEmpty());
    EXPECT_EQ(g.edtWSNFSe[1]->placeholderText().toStdString(),
              "(senha gravada: digite para trocar)");
    // The hint appears only where a secret is stored: the secret phrase was not asked for and has
    // none.
    EXPECT_TRUE(g.edtWSNFSe[2]->placeholderText().isEmpty());
    operador::Clica(g.btnGravar);
  }
  // Compared with the enciphered text itself: saving with an empty box leaves the column exactly
  // as it was.
  EXPECT_EQ(Coluna("select config_nfse_ws_senha from configuracao_sistema"), cifrada);

  // the national standard ticked: its page at once
  Prepara();
  TfrmConfigSistema h(dm_);
  ASSERT_TRUE(operador::ExibeAtiva(&h));
  ASSERT_TRUE(operador::ClicaAba(h.pgcConfiguracao, "NFS-e"));
  operador::Clica(h.chkNFSePadraoNacional);
  ASSERT_FALSE(pagina.pedidos.empty());
  // Looks at the last request only, since the page is also asked for when the form opens. The tick
  // alone, without a save, has to ask again with `true`.
  EXPECT_TRUE(pagina.pedidos.back());
  EXPECT_EQ(h.lblProvedorNFSe->text().toStdString(),
            "Provedor do município (Cidade/SP): PadraoNacional, versão 1.00.");
  for (QLineEdit* e : h.edtWSNFSe) EXPECT_FALSE(e->isVisible());
  EXPECT_FALSE(h.edtURLHomologacaoNFSe->isVisible());
}
