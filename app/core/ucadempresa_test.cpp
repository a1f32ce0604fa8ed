// The company register on the suite's database: the save's checks in their order, the CNPJ that
// belongs to one company, the postal-code fill, the tax regime, the logo, the activities (whose
// failed write is shown and kept) and the two delete questions.
#include "app/core/ucadempresa.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <chrono>
#include <future>
#include <thread>

#include "app/core/testsupport/RegistroTeste.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

// The tests work on dm_, msgs_, cep_ and pasta_, which come from TRegistroTeste; this class adds
// only one valid company and a way to open the form.
class CadEmpresaTest : public TRegistroTeste {
 protected:
  // A complete new company, as the operator types it.
  void PreencheValida(TfrmCadEmpresa& f) {
    // Types the pairs in list order, so the state is chosen before the municipality, whose list is
    // loaded for one state.
    for (const auto& [c, v] : Valida()) Preenche(f, c, v);
  }
  // The first ten pairs stand in the order of the save's checks, and the order test pairs them
  // with its messages by index. A new required field has to go in at the same position in both
  // lists. edtNomeFantasia comes last because no check asks for it.
  static std::vector<std::pair<std::string, std::string>> Valida() {
    return {{"edtRazao", "Nova Indústria Ltda"},
            {"edtCNPJ", "12345678000195"},
            {"edtIE", "110.042.490.114"},
            {"edtLogradouro", "Rua Direita"},
            {"edtNumero", "100"},
            {"edtBairro", "Centro"},
            {"edtCEP", "01001000"},
            {"edtUF", "SP"},
            {"edtMunicipio", "São Paulo"},
            {"edtTributacao", "Regime Normal"},
            {"edtNomeFantasia", "Nova"}};
  }
  // The window is made active because QApplication::focusWidget() reports a widget only inside the
  // active window, and several tests compare it with the control a refused save should focus.
  std::unique_ptr<TfrmCadEmpresa> Abre() {
    auto f = std::make_unique<TfrmCadEmpresa>(dm_);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
  }
};

}  // namespace

TEST_F(CadEmpresaTest, OpensWithItsCaptionsAndListsEveryCompany) {
  Exec(
      "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_fantasia, emp_situacao) values (6, "
      "'12345678000195', 'Inativa SA', 'Inativa', 'I')");
  // Opened after the insert, so the first listing already holds both companies. A row added while
  // the form is open needs btnAtualizar, as in the logo test.
  auto f = Abre();
  EXPECT_EQ(f->windowTitle().toStdString(), "Tessaly NF-e Cadastro de Empresas");
  EXPECT_EQ(f->lblEmpresaAtiva->text().toStdString(), "Empresa ativa: [ Razão ] | [ Fantasia ]");
  EXPECT_EQ(f->DataSet().RecordCount(), 2);
  EXPECT_TRUE(f->rbTodos->isChecked());
  // Choosing the filter narrows the list at once, from two rows to one, with no further click.
  ASSERT_TRUE(operador::EscolheComMouse(f->cbFiltro, "Inativo"));
  ASSERT_EQ(f->DataSet().RecordCount(), 1);
  EXPECT_EQ(f->DataSet().FieldByName("EMP_RAZAO").AsString(), "Inativa SA");
}

// Each round saves with one more field filled. In round 0 nothing is typed and the company name is
// asked for; in round 1 only the name is there and the CNPJ is asked for. A check that moves up or
// down breaks the round where it is expected.
TEST_F(CadEmpresaTest, SaveChecksInOrderAndStoresTheDigits) {
  auto f = Abre();
  const std::vector<std::string> mensagens = {"Informe a razão social antes de gravar.",
                                              "Informe o CNPJ antes de gravar.",
                                              "Informe a Inscrição Estadual antes de gravar.",
                                              "Defina o logradouro antes de gravar.",
                                              "Defina o número do logradouro antes de gravar.",
                                              "Defina o Bairro antes de gravar.",
                                              "Defina o CEP antes de gravar.",
                                              "Defina a UF antes de gravar.",
                                              "Defina o Município antes de gravar.",
                                              "Defina a Tributação da Empresa antes de gravar."};
  // Clica hands back the message the click produced, and an empty text when it went through.
  EXPECT_EQ(Clica(f->btnNovo), "");
  // The key is in the row as soon as the insert starts, not only after the save; the closing query
  // looks for the same 11.
  EXPECT_EQ(f->DataSet().FieldByName("EMP_ID").AsString(), "11");
  EXPECT_EQ(f->DataSet().FieldByName("EMP_SITUACAO").AsString(), "A");
  const auto valida = Valida();
  for (size_t i = 0; i < mensagens.size(); ++i) {
    SCOPED_TRACE(mensagens[i]);
    EXPECT_EQ(Clica(f->btnGravar), mensagens[i]);
    EXPECT_EQ(QApplication::focusWidget(), f->Controle(valida[i].first));
    Preenche(*f, valida[i].first, valida[i].second);
  }
  // edtNomeFantasia, the eleventh pair, is never typed here, so this save also shows that the
  // trade name is optional.
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_TRUE(f->tsLista->isVisible());
  // In SQL a null operand makes the whole concatenation null, so this one comparison also proves
  // that none of the five columns is null. The rate was never typed and is still stored as 0.0000.
  EXPECT_EQ(
      Valor("select emp_cnpj || '|' || emp_cep || '|' || emp_aliquota_simples || '|' || "
            "emp_regime_tributario || '|' || emp_fk_municipio from empresa where emp_id = 11"),
      "12345678000195|01001000|0.0000|N|" + Municipio("São Paulo", "SP"));
}

TEST_F(CadEmpresaTest, DocumentsAreValidatedAndTheCNPJBelongsToOneCompany) {
  // Each row changes a valid company only by what muda says, so the refusal can come from nothing
  // else. An empty mensagem means the save must succeed, and foco is then not looked at.
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> muda;
    std::string foco;
    std::string mensagem;  // "" : saved
  } rows[] = {
      {"wrong check digit",
       {{"edtCNPJ", "12345678000196"}},
       "edtCNPJ",
       "O CNPJ informado é inválido!\rPor favor verifique!"},
      {"CNPJ typed in part",
       {{"edtCNPJ", "1234567"}},
       "edtCNPJ",
       "O CNPJ informado é inválido!\rPor favor verifique!"},
      {"IE of São Paulo for a company of Rio de Janeiro",
       {{"edtUF", "RJ"}, {"edtMunicipio", "Niterói"}},
       "edtIE",
       "A Inscrição Estadual informada é inválida para UF selecionada."},
      {"IE with a wrong digit",
       {{"edtIE", "110.042.490.115"}},
       "edtIE",
       "A Inscrição Estadual informada é inválida para UF selecionada."},
      {"CNPJ of another company",
       {{"edtCNPJ", "11.222.333/0001-81"}},
       "edtCNPJ",
       TfrmCadEmpresa::kCNPJDuplicado},
      {"exempt", {{"edtIE", "ISENTO"}}, "", ""},
  };
  // The row that saves has to stay last. It stores 12345678000195, which most of the other rows
  // type as well, and a row after it would be stopped by the duplicate check instead of its own.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto f = Abre();
    EXPECT_EQ(Clica(f->btnNovo), "");
    PreencheValida(*f);
    // Applied over the valid values and in order: RJ has to be chosen before Niterói can be found
    // in the municipality box.
    for (const auto& [c, v] : row.muda) Preenche(*f, c, v);
    EXPECT_EQ(Clica(f->btnGravar), row.mensagem);
    if (!row.mensagem.empty()) {
      EXPECT_EQ(QApplication::focusWidget(), f->Controle(row.foco));
      // A refused save leaves the new row open for correction, so the test cancels it before the
      // next form is opened.
      EXPECT_EQ(f->DataSet().State(), TDataSetState::dsInsert);
      Clica(f->btnCancelar);
    }
  }
  // The company that was there from the start and the exempt one; the five refused rows stored
  // nothing.
  EXPECT_EQ(Valor("select count(*) from empresa"), "2");
  // the database keeps the rule too
  EXPECT_THROW(Exec("insert into empresa (emp_id, emp_cnpj, emp_razao, emp_situacao) values (99, "
                    "'11222333000181', 'Outra', 'A')"),
               std::exception);
}

// The duplicate check must leave out the row being edited, or no company could be saved twice.
// CNPJ, state and municipality are left as loaded, so the save also runs on values nobody typed.
TEST_F(CadEmpresaTest, EditingKeepsItsOwnCNPJAndFindsItsStateAndMunicipality) {
  auto f = Abre();
  ASSERT_TRUE(f->DataSet().Locate("EMP_ID", {TDBValue::Integer(5)}));
  // RecNo counts from 1 and grid rows from 0, so record 1 is row 0.
  ClicaLinha(f->grid, f->DataSet().RecNo() - 1);
  Clica(f->btnAlterar);
  EXPECT_EQ(f->TextoControle("edtUF"), "SP");
  EXPECT_EQ(f->TextoControle("edtMunicipio"), "São Paulo");
  for (const auto& [c, v] : Valida())
    if (c != "edtCNPJ" && c != "edtUF" && c != "edtMunicipio") Preenche(*f, c, v);
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_EQ(Valor("select emp_razao from empresa where emp_id = 5"), "Nova Indústria Ltda");
}

TEST_F(CadEmpresaTest, PostalCodeFillsTheAddressAndMatchesTheMunicipalityWithoutAccents) {
  // The service answers in capitals while the register holds "Maringá", so the match has to ignore
  // case.
  cep_.Enderecos["87013000"] = {
      {"87013000", "Avenida", "Avenida Brasil", "até 1000", "Zona 01", "MARINGÁ", "PR", ""}};
  cep_.Enderecos["13525000"] = {{"13525000", "", "", "", "", "Cidade Que Não Existe", "SP", ""}};
  // The update serves a settings row that exists and the insert one that does not; either way
  // company 5 ends with the value 1.
  Exec("update configuracao_sistema set config_webservice_cep = 1 where config_fk_empresa = 5");
  Exec(
      "insert into configuracao_sistema (config_fk_empresa, config_webservice_cep) select 5, 1 "
      "from rdb$database where not exists (select 1 from configuracao_sistema where "
      "config_fk_empresa = 5)");
  auto f = Abre();
  EXPECT_EQ(Clica(f->btnNovo), "");
  Preenche(*f, "edtCEP", "87013-000");
  // The checks below read the result straight away, so this Clica has to return after the answer
  // was applied. The next test uses operador::Clica to look at the form in between.
  EXPECT_EQ(Clica(f->btnBuscaEndereco), "");
  ASSERT_EQ(cep_.Buscas.size(), 1u);
  EXPECT_EQ(cep_.Buscas[0].first, TZUZaCEPWebService::wsViaCep);
  // The operator typed 87013-000; the service is asked with the digits only.
  EXPECT_EQ(cep_.Buscas[0].second, "87013000");
  TClientDataSet& c = f->DataSet();
  EXPECT_EQ(c.FieldByName("EMP_LOGRADOURO").AsString(), "Avenida Brasil");
  EXPECT_EQ(c.FieldByName("EMP_COMPLEMENTO").AsString(), "até 1000");
  EXPECT_EQ(c.FieldByName("EMP_BAIRRO").AsString(), "Zona 01");
  EXPECT_EQ(f->TextoControle("edtUF"), "PR");
  EXPECT_EQ(f->TextoControle("edtMunicipio"), "Maringá");
  // The box text alone could be right while the row kept another key, so the stored municipality
  // id is compared too.
  EXPECT_EQ(c.FieldByName("EMP_FK_MUNICIPIO").AsString(), Municipio("Maringá", "PR"));
  EXPECT_EQ(f->TextoControle("edtLogradouro"), "Avenida Brasil");

  // no exact match: the state changes, the municipality box shows none
  Preenche(*f, "edtCEP", "13525000");
  // This answer brings only a state and an unknown city. The state moves from PR to SP, and
  // Maringá must not stay behind in the municipality box.
  EXPECT_EQ(Clica(f->btnBuscaEndereco), "");
  EXPECT_EQ(f->TextoControle("edtUF"), "SP");
  EXPECT_EQ(f->TextoControle("edtMunicipio"), "");
  // an unknown CEP changes nothing; a failing service neither, and says why
  Preenche(*f, "edtLogradouro", "Rua Mantida");
  // Not among cep_.Enderecos, so the service finds nothing, and the form says nothing about it.
  Preenche(*f, "edtCEP", "99999999");
  EXPECT_EQ(Clica(f->btnBuscaEndereco), "");
  cep_.Falha = "Não foi possível consultar o CEP: sem conexão.";
  EXPECT_EQ(Clica(f->btnBuscaEndereco), "Não foi possível consultar o CEP: sem conexão.");

  // Checked once for both lookups: neither the empty answer nor the failure may overwrite the
  // typed street.
  EXPECT_EQ(c.FieldByName("EMP_LOGRADOURO").AsString(), "Rua Mantida");
}

// The lookup runs in the background: the click returns at once, the form stays usable with its
// button disabled, and the address arrives when the service answers.
TEST_F(CadEmpresaTest, ThePostalCodeLookupLeavesTheFormUsableWhileItRuns) {
  cep_.Enderecos["87013000"] = {
      {"87013000", "Avenida", "Avenida Brasil", "", "Zona 01", "MARINGÁ", "PR", ""}};
  std::promise<void> libera;
  // A std::function needs a copyable callable and std::future can only be moved, so the lambda
  // holds a copy of a shared_future.
  std::shared_future<void> liberada = libera.get_future().share();
  cep_.AntesDeResponder = [liberada] { liberada.wait(); };
  auto f = Abre();
  EXPECT_EQ(Clica(f->btnNovo), "");
  Preenche(*f, "edtCEP", "87013-000");
  // This click does not wait for the answer. Waiting here would hang the test, since the service
  // is held until set_value below.
  operador::Clica(f->btnBuscaEndereco);
  EXPECT_EQ(TZUZaCEP::BuscasEmAndamento(), 1);
  EXPECT_FALSE(f->btnBuscaEndereco->isEnabled());
  // the operator goes on typing meanwhile
  Preenche(*f, "edtNumero", "120");
  // Gives an answer that came too early the chance to be delivered; the street still being empty
  // shows that none was.
  QCoreApplication::processEvents();
  EXPECT_EQ(f->TextoControle("edtLogradouro"), "");
  libera.set_value();
  EsperaCEP();
  EXPECT_EQ(f->TextoControle("edtLogradouro"), "Avenida Brasil");
  EXPECT_EQ(f->TextoControle("edtNumero"), "120");
  // The button has to come back when the search ends, and the second search below clicks it again.
  EXPECT_TRUE(f->btnBuscaEndereco->isEnabled());
  // a form closed while its search runs drops the answer
  std::promise<void> libera2;
  // A promise can be fulfilled only once, so the second search needs its own.
  std::shared_future<void> liberada2 = libera2.get_future().share();
  cep_.AntesDeResponder = [liberada2] { liberada2.wait(); };
  operador::Clica(f->btnBuscaEndereco);
  EXPECT_EQ(TZUZaCEP::BuscasEmAndamento(), 1);
  // The release comes from another thread because destroying the form may block this one until the
  // search ends; a set_value placed after reset() might then never be reached.
  std::thread solta([&libera2] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    libera2.set_value();
  });
  f.reset();
  // The thread uses libera2 by reference and must end before it goes out of scope; destroying a
  // thread that was not joined would also terminate the program.
  solta.join();
  // There is no EsperaCEP here: destroying the form has to be enough to end its search.
  EXPECT_EQ(TZUZaCEP::BuscasEmAndamento(), 0);
}

TEST_F(CadEmpresaTest, SimplesRegimeShowsTheRateAndChoosingARegimeZeroesIt) {
  auto f = Abre();
  EXPECT_EQ(Clica(f->btnNovo), "");
  QWidget* aliquota = f->Controle("edtAliquotaSimples");
  Preenche(*f, "edtTributacao", "Regime Normal");
  EXPECT_FALSE(aliquota->isVisible());
  Preenche(*f, "edtTributacao", "Simples Nacional");
  EXPECT_TRUE(aliquota->isVisible());
  EXPECT_TRUE(f->lblAliquotaSimples->isVisible());
  // Choosing a regime sets the rate to zero even when the regime is Simples, so the rate has to be
  // typed after the regime.
  EXPECT_EQ(f->DataSet().FieldByName("EMP_ALIQUOTA_SIMPLES").AsDecimal(), TDecimal());
  Preenche(*f, "edtAliquotaSimples", "4.5");
  Preenche(*f, "edtTributacao", "Regime Normal");
  EXPECT_FALSE(aliquota->isVisible());
  // The 4.5 typed above must not survive in the hidden field, or it would be saved with a company
  // of the normal regime.
  EXPECT_EQ(f->DataSet().FieldByName("EMP_ALIQUOTA_SIMPLES").AsDecimal(), TDecimal());
}

TEST_F(CadEmpresaTest, LogoIsStoredClearedAndNeverCarriedToAnotherCompany) {
  const std::string jpg = (pasta_.Folder() / "logo.jpg").string();
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(QString::fromStdString(jpg), "JPEG"));
  auto f = Abre();
  ASSERT_TRUE(f->DataSet().Locate("EMP_ID", {TDBValue::Integer(5)}));
  ClicaLinha(f->grid, f->DataSet().RecNo() - 1);
  Clica(f->btnAlterar);
  EXPECT_FALSE(f->TemLogo());
  // Takes the file directly, without the dialog that lets the operator choose it.
  f->CarregaLogoArquivo(jpg);
  EXPECT_TRUE(f->TemLogo());
  // The save checks the whole company, so an edit that only adds a logo still needs the other
  // required fields filled.
  Preenche(*f, "edtIE", "ISENTO");
  Preenche(*f, "edtLogradouro", "Rua A");
  Preenche(*f, "edtNumero", "1");
  Preenche(*f, "edtBairro", "Centro");
  Preenche(*f, "edtCEP", "01001000");
  Preenche(*f, "edtTributacao", "Simples Nacional");
  EXPECT_EQ(Clica(f->btnGravar), "");
  // octet_length of a null is null, so the count leaves out both a missing and an empty picture.
  EXPECT_EQ(Valor("select count(*) from empresa where emp_id = 5 and octet_length(emp_logo) > 0"),
            "1");
  // a text that is no picture is refused
  EXPECT_THROW(f->CarregaLogoArquivo((pasta_.Folder() / "t.fdb").string()), ECadastro);

  Exec(
      "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_situacao) values (7, "
      "'12345678000195', 'Sem Logo', 'A')");
  // The form was already open when company 7 was inserted, so its list must be read again before
  // Locate can find it.
  Clica(f->btnAtualizar);
  ASSERT_TRUE(f->DataSet().Locate("EMP_ID", {TDBValue::Integer(5)}));
  ClicaLinha(f->grid, f->DataSet().RecNo() - 1);
  Clica(f->btnAlterar);
  EXPECT_TRUE(f->TemLogo());
  Clica(f->btnCancelar);
  ASSERT_TRUE(f->DataSet().Locate("EMP_ID", {TDBValue::Integer(7)}));
  ClicaLinha(f->grid, f->DataSet().RecNo() - 1);
  Clica(f->btnAlterar);
  // Company 5 was opened just before with its logo. Were the box not emptied, saving company 7
  // would give it that picture.
  EXPECT_FALSE(f->TemLogo());
  Clica(f->btnCancelar);

  ASSERT_TRUE(f->DataSet().Locate("EMP_ID", {TDBValue::Integer(5)}));
  ClicaLinha(f->grid, f->DataSet().RecNo() - 1);
  Clica(f->btnAlterar);
  Clica(f->btnApagaLogo);
  EXPECT_EQ(Clica(f->btnGravar), "");
  // Clearing stores null, not an empty picture.
  EXPECT_EQ(Valor("select count(*) from empresa where emp_id = 5 and emp_logo is null"), "1");
}

TEST_F(CadEmpresaTest, ActivitiesAreCheckedCachedAndAFailedWriteIsShownAndKept) {
  auto f = Abre();
  ASSERT_TRUE(f->DataSet().Locate("EMP_ID", {TDBValue::Integer(5)}));
  ClicaLinha(f->grid, f->DataSet().RecNo() - 1);
  Clica(f->btnAlterar);
  for (const auto& [c, v] : Valida())
    if (c != "edtCNPJ") Preenche(*f, c, v);
  // These clicks follow the order of the checks: nothing to delete, no code, no description, then
  // a repeated code.
  EXPECT_EQ(Clica(f->btnExcluirAtividade), "Não há dados para serem excluídos!");
  EXPECT_EQ(Clica(f->btnIncluirAtividade), "Informe o código da atividade antes de incluir. ");
  Digita(f->edtCodAtividade, "0107");
  EXPECT_EQ(Clica(f->btnIncluirAtividade), "Informe a descrição da atividade antes de incluir.");
  Digita(f->edtDescricaoAtividade, " Análise de sistemas ");
  EXPECT_EQ(Clica(f->btnIncluirAtividade), "");
  // A successful inclusion empties the code box, so the code is typed again to provoke the
  // duplicate.
  EXPECT_TRUE(f->edtCodAtividade->text().isEmpty());
  Digita(f->edtCodAtividade, "0107");
  Digita(f->edtDescricaoAtividade, "Outra");
  EXPECT_EQ(Clica(f->btnIncluirAtividade), "Código da atividade já informado em outro registro.");
  // The refused duplicate left "Outra" in the description box, and that is why typing a code is
  // enough here.
  Digita(f->edtCodAtividade, "RUIM");
  EXPECT_EQ(Clica(f->btnIncluirAtividade), "");
  EXPECT_EQ(dm_.cdsEmpAtividade.RecordCount(), 2);
  EXPECT_EQ(Valor("select count(*) from empresa_atividades"), "0");  // cached only

  // the database refuses one activity: the operator is told, nothing says it was saved
  Exec(
      "alter table empresa_atividades add constraint ck_teste check (empativ_cod_atividade <> "
      "'RUIM')");
  const std::string erro = Clica(f->btnGravar);
  // rfind with position 0 can match only at the start, so this tests the prefix; the database's
  // own text follows it.
  EXPECT_EQ(erro.rfind("Erro ao gravar os dados. ", 0), 0u) << erro;
  // Firebird stores unquoted names in capitals, so ck_teste is reported as CK_TESTE.
  EXPECT_NE(erro.find("CK_TESTE"), std::string::npos) << erro;
  EXPECT_TRUE(f->tsDados->isVisible());
  EXPECT_EQ(f->DataSet().State(), TDataSetState::dsEdit);
  // Both activities stay pending although the database objects only to RUIM: 0107 is not written
  // on its own, as the empty table below confirms.
  EXPECT_EQ(dm_.cdsEmpAtividade.ChangeCount(), 2);
  EXPECT_EQ(Valor("select count(*) from empresa_atividades"), "0");

  // the operator removes the bad one and saves again
  ASSERT_TRUE(dm_.cdsEmpAtividade.Locate("EMPATIV_COD_ATIVIDADE", {TDBValue::Text("RUIM")}));
  ClicaLinha(f->gridAtividade, dm_.cdsEmpAtividade.RecNo() - 1);
  // The answer is queued before the click because the question is asked while the click is being
  // handled.
  msgs_.Respostas = {TMsgResposta::mrSim};
  EXPECT_EQ(Clica(f->btnExcluirAtividade), "");
  EXPECT_EQ(msgs_.Exibidas.back().Texto,
            "Deseja realmente excluir o registro da atividade: RUIM ?");
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_TRUE(f->tsLista->isVisible());
  // RUIM never reached the table, so removing it only drops the cached row and the second save
  // writes 0107 alone. The spaces typed around the description are gone.
  EXPECT_EQ(Valor("select empativ_cod_atividade || '|' || empativ_descricao || '|' || "
                  "empativ_fk_empresa from empresa_atividades"),
            "0107|Análise de sistemas|5");
}

TEST_F(CadEmpresaTest, DeletingNeedsTwoYesAnswers) {
  Exec(
      "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_fantasia, emp_situacao) values (7, "
      "'12345678000195', 'Apagar Ltda', 'Apagar', 'A')");
  auto f = Abre();
  struct Row {
    const char* name;
    std::deque<TMsgResposta> respostas;
    size_t perguntas;
    const char* restam;
  } rows[] = {
      {"no at the first", {TMsgResposta::mrNao}, 1, "2"},
      {"no at the second", {TMsgResposta::mrSim, TMsgResposta::mrNao}, 2, "2"},
      {"yes twice", {TMsgResposta::mrSim, TMsgResposta::mrSim}, 2, "1"},
  };
  // All rows use the same company 7, so the one that really deletes it has to come last.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(f->DataSet().Locate("EMP_ID", {TDBValue::Integer(7)}));
    ClicaLinha(f->grid, f->DataSet().RecNo() - 1);
    // Starts each round with an empty list, so that indexes 0 and 1 are this round's questions.
    msgs_.Exibidas.clear();
    msgs_.Respostas = row.respostas;
    Clica(f->btnExcluir);
    // At least, not exactly: a completed deletion shows its success message after the two
    // questions.
    ASSERT_GE(msgs_.Exibidas.size(), row.perguntas);
    EXPECT_EQ(msgs_.Exibidas[0].Texto,
              "Deseja realmente excluir a empresa selecionado?\rRazão Social: Apagar Ltda\rNome "
              "Fantasia: Apagar");
    if (row.perguntas == 2) {
      EXPECT_EQ(msgs_.Exibidas[1].Texto,
                "Todos os registro vinculados a empresa, serão excluidos.\rTem certeza que deseja "
                "excluir a empresa?");
      EXPECT_EQ(msgs_.Exibidas[1].Icone, TMsgIcone::miErro);
    }
    EXPECT_EQ(Valor("select count(*) from empresa"), row.restam);
  }
  EXPECT_EQ(msgs_.Exibidas.back().Texto, "Registro excluído com sucesso!");
  EXPECT_EQ(msgs_.Exibidas.back().Titulo, "Confirmação");
}
