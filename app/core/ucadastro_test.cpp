// The register family driven through its eleven simple registers, one row per register, on a
// real database made by the suite's scripts.
#include "app/core/ucadastro.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/acSenha.h"
#include "app/core/testsupport/RegistroTeste.h"
#include "app/core/ucadUnidade.h"
#include "app/core/ucadcfop.h"
#include "app/core/ucadmunicipio.h"
#include "app/core/ucadobservacoes.h"
#include "app/core/ucadstbIicms.h"
#include "app/core/ucadstbipi.h"
#include "app/core/ucadstborigemmercadoria.h"
#include "app/core/ucadstbpiscofins.h"
#include "app/core/ucaduf.h"
#include "app/core/ucadusuario.h"
#include "app/core/udm.h"
#include "app/core/ugrupoclientes.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

using TCria = std::function<std::unique_ptr<TfrmCadastro>(Tdm&)>;
// Returns the factory itself, so table rows call Cria<T>() and each use of the result makes a
// fresh form on the data module it is given.
template <class T>
TCria Cria() {
  return [](Tdm& dm) { return std::make_unique<T>(dm); };
}

// One search and its outcome. The texts are matched against seeded rows, so a change to the seed
// scripts can change `linhas`.
struct TPesquisa {
  std::string campo;  // item of the field chooser
  TModoPesquisa modo;
  std::string texto;
  int linhas;  // rows expected
};

// Everything the shared test needs to know about one register. An empty string or list switches
// the matching step off: no unique control, no searches, no picker.
struct TRegistro {
  const char* name;
  TCria cria;
  std::string titulo;
  // Run before and after each write. The per-company registers filter on company 5 here, as their
  // lists must.
  std::string contagem;  // counts the register's rows (of the active company)
  // A valid row: control and value, the required ones first in the order they are checked.
  std::vector<std::pair<std::string, std::string>> valores;
  // May be shorter than `valores`; the controls beyond its length are optional. The states have
  // four values and three messages, so the percentage is filled in without being demanded.
  std::vector<std::string> obrigatorios;  // messages, one per leading control of `valores`
  // Uniqueness: the control, a value another row holds, the message.
  std::string unicoControle, unicoValor, unicoMensagem;
  std::vector<TPesquisa> pesquisas;
  std::string retorno;  // column "Selecionar" returns; empty: not a picker
  bool guardado = false;
  // Delete question of the row saved from `valores`.
  std::string pergunta;
  // Field and value that find the saved row in the list.
  std::string campoLinha, valorLinha;
};

// Ends a modal run the test did not end (so a fault fails the test instead of hanging it).
void Vigia(QDialog* d) {
  // The dialog is the timer's context object, so destroying it within the five seconds drops the
  // check.
  QTimer::singleShot(5000, d, [d] {
    ADD_FAILURE() << "modal run not ended";
    d->reject();
  });
}

// Adds to the base fixture the rows the searches and the uniqueness checks count on, and a helper
// that searches the way an operator does.
class CadastroTest : public TBaseRegistroTeste {
 protected:
  // Companies 5 and 6 both get rows, so a list or a count that forgot the company filter would
  // show too many.
  void Cadastros() override {
    Exec(
        "insert into empresa (emp_id, emp_razao, emp_fantasia, emp_situacao) values (5, 'Razão', "
        "'Fantasia', 'A')");
    Exec(
        "insert into observacoes (obs_id, obs_fk_empresa, obs_texto) values (1, 5, 'Frete por "
        "conta "
        "do destinatário')");
    Exec(
        "insert into observacoes (obs_id, obs_fk_empresa, obs_texto) values (2, 5, 'Produto "
        "isento')");
    // Contains "Frete" like row 1, so the search for "frete" gives 2 instead of the expected 1 if
    // the company filter is lost.
    Exec(
        "insert into observacoes (obs_id, obs_fk_empresa, obs_texto) values (3, 6, 'Frete de "
        "outra empresa')");
    Exec(
        "insert into grupo_clientes (grpcli_id, grpcli_fk_empresa, grpcli_descricao) values (1, "
        "5, 'Atacado')");
    Exec(
        "insert into grupo_clientes (grpcli_id, grpcli_fk_empresa, grpcli_descricao) values (2, "
        "6, 'Varejo de outra empresa')");
    // The login the uniqueness check collides with, and the single row the search for "MAR" must
    // find in spite of the case.
    Exec(
        "insert into usuario (usu_id, usu_nome, usu_login, usu_senha, usu_status) values (1, "
        "'Maria', 'maria', 'x', 'A')");
    // New rows take their ids from these sequences; starting at 10 keeps them clear of the ids 1
    // to 3 inserted by hand.
    Exec("alter sequence gen_usuario restart with 10");
    Exec("alter sequence gen_observacao restart with 10");
    Exec("alter sequence gen_grupo_clientes restart with 10");
  }
  // The field chosen with the mouse, the match mode clicked, the text typed, "Pesquisar".
  static void Pesquisa(TfrmCadastro& f, const TPesquisa& p) {
    // An assertion in this helper leaves only the helper, so the caller goes on to its own checks
    // after a failure here.
    ASSERT_TRUE(operador::EscolheComMouse(f.cbCampo, QString::fromStdString(p.campo)));
    ASSERT_EQ(f.cbCampo->currentText().toStdString(), p.campo);
    operador::Clica(p.modo == TModoPesquisa::mpContem  ? f.rbContem
                    : p.modo == TModoPesquisa::mpTodos ? f.rbTodos
                                                       : f.rbComecaCom);
    // The search box is disabled in this mode, so there is nothing to type.
    if (p.modo == TModoPesquisa::mpTodos) return;  // the list is refreshed by the click
    operador::Digita(f.edtPesquisa, QString::fromStdString(p.texto), false);
    operador::Clica(f.btnPesquisa);
  }
};

// The table behind the shared test. Several searches fix a matching rule: "sao" finds "São Paulo",
// so accents and case are ignored; "S_" finds the three states whose code starts with S, so the
// underscore works as a wildcard; "D'Oeste" carries a quote that must reach the database as data.
std::vector<TRegistro> Registros() {
  using M = TModoPesquisa;
  // Start of the delete question in nine registers; the groups and the observations spell out
  // their own. The \r separates the lines of the message.
  const std::string p = "Deseja realmente excluir o registro selecionado?\r";
  return {
      {"estados",
       Cria<TfrmCadUF>(),
       "Tessaly NF-e Cadastro de Estado",
       "select count(*) from uf",
       {{"edtNome", "Estado Novo"},
        {"edtSigla", "EN"},
        {"edtCodIBGE", "99"},
        {"edtPercentFCP", "2.5"}},
       {"Informe o nome do estado antes de gravar.", "Informe a sigla do estado antes de gravar.",
        "Informe o código do ibge antes de gravar."},
       "",
       "",
       "",
       {{"Nome", M::mpContem, "Rio", 4},
        {"Sigla", M::mpComecaCom, "S_", 3},
        {"Nome", M::mpComecaCom, "sao", 1},
        {"Código IBGE", M::mpComecaCom, "3", 4}},
       "",
       false,
       p + "Estado: Estado Novo\rSigla: EN",
       "UF_SIGLA",
       "EN"},
      {"municipios",
       Cria<TfrmCadMunicipio>(),
       "Tessaly NF-e Cadastro de Município",
       "select count(*) from municipios_ibge",
       {{"edtNome", "Vila Nova"}, {"edtUF", "SP"}, {"edtCodIBGE", "3599999"}},
       {"Informe o nome do município antes de gravar.", "Informe a UF antes de gravar.",
        "Informe o código do ibge antes de gravar."},
       "edtCodIBGE",
       "3550308",
       "Município já cadastro com o Código do IBGE informado.",
       {{"Nome", M::mpComecaCom, "sao paulo", 4},
        {"Nome", M::mpContem, "D'Oeste", 25},
        {"Sigla UF", M::mpComecaCom, "AC", 22}},
       "",
       false,
       p + "Cidade: Vila Nova\rSigla UF: SP",
       "MI_CODIGO",
       "3599999"},
      {"origem",
       Cria<TfrmCadStbOrigemMercadoria>(),
       "Tessaly NF-e Cadastro Situação Tributária Origem Mercadoria",
       "select count(*) from situacao_trib_origem",
       {{"edtDescricao", "Origem de teste"}, {"edtCodigo", "9"}},
       {"Informe a descrição antes de gravar.", "Informe o código antes de gravar."},
       "edtCodigo",
       "0",
       "Código já cadastrado.",
       {{"Descrição", M::mpContem, "camex", 2}},
       "STBORIGEM_CODIGO",
       false,
       p + "Código : 9\rDescrição: Origem de teste",
       "STBORIGEM_CODIGO",
       "9"},
      {"icms",
       Cria<TfrmCadStbICMS>(),
       "Tessaly NF-e Cadastro Situação Tributária ICMS",
       "select count(*) from situacao_trib_icms",
       {{"edtDescricao", "Situação de teste"}, {"edtCodigo", "99"}},
       {"Informe a descrição antes de gravar.", "Informe o código antes de gravar."},
       "edtCodigo",
       "00",
       "Código já cadastrado.",
       {{"Descrição", M::mpContem, "substituicao", 4}},
       "",
       false,
       p + "Código : 99\rDescrição: Situação de teste",
       "STBICMS_CODIGO",
       "99"},
      {"ipi",
       Cria<TfrmCadSTBIPI>(),
       "Tessaly NF-e Cadastro Situação Tributária IPI",
       "select count(*) from situacao_trib_ipi",
       {{"edtDescricao", "IPI de teste"}, {"edtCodigo", "98"}},
       {"Informe a descrição antes de gravar.", "Informe o código antes de gravar."},
       "edtCodigo",
       "50",
       "Código já cadastrado.",
       {{"Código", M::mpComecaCom, "5", 6}},
       "STBIPI_CODIGO",
       true,
       p + "Código : 98\rDescrição: IPI de teste",
       "STBIPI_CODIGO",
       "98"},
      {"pis_cofins",
       Cria<TfrmSTBPISCOFINS>(),
       "Tessaly NF-e Cadastro Situação Tributária PIS/COFINS",
       "select count(*) from situacao_trib_pis_cofins",
       {{"edtDescricao", "PIS de teste"},
        {"edtCodigo", "97"},
        {"edtTipo", "Saída"},
        {"edtCalcula", "SIM"}},
       {"Informe a descrição antes de gravar.", "Informe o código antes de gravar.",
        "Informe o Tipo antes de gravar.", "Informe se a operação é calculada ou não."},
       "edtCodigo",
       "01",
       "Código já cadastrado.",
       {{"Código", M::mpComecaCom, "7", 6}},
       "STBPISCOFINS_CODIGO",
       true,
       p + "Código : 97\rDescrição: PIS de teste",
       "STBPISCOFINS_CODIGO",
       "97"},
      {"unidades",
       Cria<TfrmCadUnidade>(),
       "Tessaly NF-e Cadastro de Unidades",
       "select count(*) from unidade",
       {{"edtDescricao", "Bobina"}, {"edtSigla", "BOB"}},
       {"Informe a descrição antes de gravar.", "Informe a sigla da unidade antes de gravar."},
       "",
       "",
       "",
       {{"Sigla", M::mpComecaCom, "m", 4}, {"Descrição", M::mpContem, "METRO", 3}},
       "UND_ID",
       false,
       p + "Descrição : Bobina\rSigla: BOB",
       "UND_SIGLA",
       "BOB"},
      {"grupos",
       Cria<TfrmGrupoCliente>(),
       "Grupo de Clientes",
       "select count(*) from grupo_clientes where grpcli_fk_empresa = 5",
       {{"edtDescricao", "Revenda"}},
       {"O Campo descrição é obrigatório!"},
       "",
       "",
       "",
       {},
       "GRPCLI_ID",
       true,
       "Deseja realmente excluir o grupo selecionado?\rDescrição: Revenda",
       "GRPCLI_DESCRICAO",
       "Revenda"},
      {"cfop",
       Cria<TfrmCadCFOP>(),
       "Tessaly NF-e Cadastro de CFOP",
       "select count(*) from cfop",
       {{"edtCodigo", "5.999"},
        {"edtDescricao", "Saída de teste"},
        {"edtTipo", "Saída"},
        {"edtFatura", "NÃO"}},
       {"Informe o código do CFOP antes de cadastrar.",
        "Informe a descrição do CFOP antes de cadastrar.", "Informe o Tipo antes de cadastrar."},
       "edtCodigo",
       "5.102",
       "CFOP informado já cadastrado! Por Favor verifique.",
       // the national table the scripts seed (data/fiscal/cfop.csv)
       {{"Descrição", M::mpContem, "bonificacao", 4}, {"Código", M::mpComecaCom, "6.", 149}},
       "CFOP_CODIGO",
       false,
       p + "CFOP: 5.999\rDescrição: Saída de teste",
       "CFOP_CODIGO",
       "5.999"},
      {"observacoes",
       Cria<TfrmCadObservacoes>(),
       "Tessaly NF-e Cadastro de Observações",
       "select count(*) from observacoes where obs_fk_empresa = 5",
       {{"edtTexto", "Mercadoria com garantia de 90 dias"}},
       {"Informe o texto antes de gravar."},
       "",
       "",
       "",
       {{"Texto", M::mpContem, "frete", 1}, {"ID", M::mpComecaCom, "2", 1}},
       "OBS_TEXTO",
       false,
       "Deseja realmente excluir a observação selecionada?",
       "OBS_TEXTO",
       "Mercadoria com garantia de 90 dias"},
      {"usuarios",
       Cria<TfrmCadUsuario>(),
       "Tessaly NF-e Cadastro de Usuários",
       "select count(*) from usuario",
       {{"edtNome", "João"}, {"edtLogin", "joao"}, {"edtSenha", "s3nh@"}},
       {"Informe o nome do usuário antes de gravar.", "Informe o login do usuário antes de gravar.",
        "Informe a senha do usuário antes de gravar."},
       "edtLogin",
       "maria",
       "O Login informado já está sendo usado por outro usuário!",
       {{"Login", M::mpComecaCom, "MAR", 1}, {"Nome", M::mpContem, "x", 0}},
       "",
       false,
       p + "USUÁRIO: João\rLOGIN: joao",
       "USU_LOGIN",
       "joao"},
  };
}

// The steps build on each other: the row saved from `valores` is the one later edited, picked and
// deleted. The count goes from total to total + 1 and back, so a register that passes leaves the
// database as it found it for the next.
TEST_F(CadastroTest, EveryRegisterChecksSavesSearchesPicksAndDeletes) {
  for (const auto& r : Registros()) {
    SCOPED_TRACE(r.name);
    // Read from the database and not written in the table, so the list size needs no update when
    // the seed scripts grow.
    const int total = std::stoi(Valor(r.contagem));
    auto f = r.cria(dm_);
    f->show();
    TClientDataSet& cds = f->DataSet();
    EXPECT_EQ(f->windowTitle().toStdString(), r.titulo);
    // Null in the registers that do not belong to a company.
    if (f->lblEmpresaAtiva) {
      EXPECT_EQ(f->lblEmpresaAtiva->text().toStdString(),
                "Empresa ativa: [ Razão ] | [ Fantasia ]");
    }
    EXPECT_EQ(cds.RecordCount(), total);  // per company: only the active company's rows
    EXPECT_TRUE(f->tsLista->isVisible());
    EXPECT_FALSE(f->tsDados->isVisible());
    EXPECT_TRUE(f->btnNovo->isEnabled());
    EXPECT_FALSE(f->btnGravar->isEnabled());

    // searches: the typed text is a bound pattern, never part of the statement
    for (const auto& p : r.pesquisas) {
      SCOPED_TRACE(p.campo + " " + p.texto);
      // Each search starts from the state the previous one left, so the field and the mode are
      // chosen again every time.
      Pesquisa(*f, p);
      EXPECT_EQ(cds.RecordCount(), p.linhas);
      // Containment and not equality, because the bound pattern may hold more than the typed text.
      EXPECT_NE(cds.Params.ParamByName("pPesquisa").Value.AsString().find(p.texto),
                std::string::npos);
      // A text pasted into the statement would need quotes around it, so a statement without any
      // quote shows that the value went through the parameter.
      EXPECT_EQ(cds.CommandText().find("'"), std::string::npos);
    }
    // Null when the register has no search, as with the groups, whose list of searches is empty.
    if (f->cbCampo) {
      operador::Clica(f->rbTodos);
      EXPECT_FALSE(f->edtPesquisa->isEnabled());
      operador::Clica(f->btnAtualizar);
      EXPECT_EQ(cds.RecordCount(), total);
    }

    // required fields in order, each with its message and the focus in its control
    EXPECT_EQ(Clica(f->btnNovo), "");
    EXPECT_TRUE(f->tsDados->isVisible());
    EXPECT_FALSE(f->tsLista->isVisible());
    if (f->edtPesquisa) {
      EXPECT_FALSE(f->edtPesquisa->isEnabled());
    }
    EXPECT_TRUE(f->btnGravar->isEnabled());
    // The groups are exempt: for them the condition is false whatever the button shows. The
    // conversion to std::string makes this a comparison of text and not of pointers.
    EXPECT_FALSE(r.name != std::string("grupos") && f->btnNovo->isEnabled());
    // At step i the controls before i are already filled, so the check must stop at control i. For
    // the states, an empty form asks for the name, then with the name filled for the code letters,
    // then for the IBGE code.
    for (size_t i = 0; i < r.obrigatorios.size(); ++i) {
      SCOPED_TRACE(r.valores[i].first);
      // Clica returns the text of the message the click brought up, or an empty string when there
      // was none.
      EXPECT_EQ(Clica(f->btnGravar), r.obrigatorios[i]);
      QWidget* w = f->Controle(r.valores[i].first);
      // A box holding only spaces must bring the same message again. Combo boxes and the whole
      // cfop register skip this step.
      if (r.name != std::string("cfop") && !qobject_cast<QComboBox*>(w)) {
        Preenche(*f, r.valores[i].first, "   ");
        EXPECT_EQ(Clica(f->btnGravar), r.obrigatorios[i]) << "blanks are not a value";
      }
      Preenche(*f, r.valores[i].first, r.valores[i].second);
    }
    // The optional controls, such as the percentage of the states or edtFatura of the cfop, are
    // filled only after every demanded one has been asked for.
    for (size_t i = r.obrigatorios.size(); i < r.valores.size(); ++i)
      Preenche(*f, r.valores[i].first, r.valores[i].second);
    EXPECT_EQ(Clica(f->btnGravar), "");
    EXPECT_EQ(std::stoi(Valor(r.contagem)), total + 1);
    EXPECT_FALSE(f->tsDados->isVisible());
    EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    // No pending change may remain: together with the count read by SQL it shows that the row
    // reached the database and is not merely held in the data set.
    EXPECT_EQ(cds.ChangeCount(), 0);

    // uniqueness: the register's message, nothing written, the row still being edited
    if (!r.unicoControle.empty()) {
      EXPECT_EQ(Clica(f->btnNovo), "");
      // The whole valid row is typed again and only then is the unique control overwritten, so no
      // required-field message can come first and hide the refusal.
      for (const auto& [c, v] : r.valores) Preenche(*f, c, v);
      Preenche(*f, r.unicoControle, r.unicoValor);
      EXPECT_EQ(Clica(f->btnGravar), r.unicoMensagem);
      EXPECT_EQ(std::stoi(Valor(r.contagem)), total + 1);
      EXPECT_TRUE(f->tsDados->isVisible());
      EXPECT_NE(cds.State(), TDataSetState::dsBrowse) << "still being edited, to correct";
      EXPECT_TRUE(f->btnGravar->isEnabled());
      // The refused row is still in edit state; without this the next step would start on an open
      // insert.
      Clica(f->btnCancelar);
      EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    }

    // cancel drops an edit
    ASSERT_TRUE(cds.Locate(r.campoLinha, {TDBValue::Text(r.valorLinha)}));
    // RecNo counts from 1 and grid rows from 0, so record 1 is row 0. The click selects in the
    // grid the row that Locate found.
    ClicaLinha(f->grid, cds.RecNo() - 1);
    Clica(f->btnAlterar);
    Preenche(*f, r.valores[0].first, r.name == std::string("municipios") ? "Outro" : "Outro valor");
    Clica(f->btnCancelar);
    EXPECT_FALSE(f->tsDados->isVisible());
    // The typed value must be gone from the pending changes too, or a later save would write it.
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(std::stoi(Valor(r.contagem)), total + 1);

    // picker: the chosen row's value, and nothing when closed without choosing
    if (!r.retorno.empty()) {
      ASSERT_TRUE(cds.Locate(r.campoLinha, {TDBValue::Text(r.valorLinha)}));
      // Value and row number are taken before the modal run, while the data set still stands on
      // the located row.
      const std::string esperado = cds.FieldByName(r.retorno).AsString();
      const int linha = cds.RecNo() - 1;
      // ChamaForm does not return until the dialog ends, so the clicks are queued first and run
      // inside its event loop. The captured references stay valid because the run ends within this
      // block.
      QTimer::singleShot(0, f.get(), [&] {
        ClicaLinha(f->grid, linha);
        operador::Clica(f->btnSelecionar);
      });
      Vigia(f.get());
      EXPECT_EQ(f->ChamaForm(true), esperado);
      EXPECT_TRUE(f->btnSelecionar->isVisible() || !f->isVisible());
      // A second modal run, left by the close button: the same row is available, but nothing was
      // chosen, so the result must be empty.
      QTimer::singleShot(0, f.get(), [&] { operador::Clica(f->btnFechar); });
      EXPECT_EQ(f->ChamaForm(true), "");
      // The modal runs end with the form closed; the delete step needs it on screen again for its
      // clicks.
      f->show();
    }

    // delete: the question with the row's values, then the confirmation
    ASSERT_TRUE(cds.Locate(r.campoLinha, {TDBValue::Text(r.valorLinha)}));
    ClicaLinha(f->grid, cds.RecNo() - 1);
    // Answers are queued before the click because the question is answered during it. With "no"
    // the count must stay at total + 1.
    msgs_.Respostas.push_back(TMsgResposta::mrNao);
    Clica(f->btnExcluir);
    EXPECT_EQ(std::stoi(Valor(r.contagem)), total + 1);
    msgs_.Respostas.push_back(TMsgResposta::mrSim);
    // Index of the first message the deletion will add. Exactly two are expected, the question and
    // the confirmation, and the assertion stops the test before either is read if they are not
    // there.
    size_t antes = msgs_.Exibidas.size();
    Clica(f->btnExcluir);
    ASSERT_EQ(msgs_.Exibidas.size(), antes + 2);
    EXPECT_EQ(msgs_.Exibidas[antes].Texto, r.pergunta);
    EXPECT_EQ(msgs_.Exibidas[antes].Titulo, "Atenção");
    EXPECT_EQ(msgs_.Exibidas[antes + 1].Texto, "Registro excluído com sucesso!");
    EXPECT_EQ(msgs_.Exibidas[antes + 1].Titulo, "Confirmação");
    EXPECT_EQ(std::stoi(Valor(r.contagem)), total);
    f->close();
  }
}

// Pressing "Selecionar" with no row returns an empty value in both forms; the difference is
// whether the dialog stays open afterwards.
TEST_F(CadastroTest, SelectOnAnEmptyListStaysOpenOnlyWhenGuarded) {
  struct Row {
    const char* name;
    TCria cria;
    bool ficaAberto;
  } rows[] = {{"ipi guarded", Cria<TfrmCadSTBIPI>(), true},
              {"units", Cria<TfrmCadUnidade>(), false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto f = r.cria(dm_);
    f->show();
    // A text that no description starts with empties the list. The helper does not read the final
    // 0; the emptiness is asserted on the next line.
    Pesquisa(*f, {"Descrição", TModoPesquisa::mpComecaCom, "nada assim", 0});
    ASSERT_TRUE(f->DataSet().IsEmpty());
    // Set by the queued click during the modal run and read after ChamaForm has returned.
    bool aberto = true;
    QTimer::singleShot(0, f.get(), [&] {
      operador::Clica(f->btnSelecionar);
      aberto = f->isVisible();
      // The guarded form is still in its modal run here and would never return without being
      // closed; Escape ends it without a choice.
      if (aberto) operador::Tecla(Qt::Key_Escape, f.get());
    });
    EXPECT_EQ(f->ChamaForm(true), "");
    EXPECT_EQ(aberto, r.ficaAberto);
  }
}

// Follows one user through four saves: created, renamed with the password box left blank, given a
// new password, and refused another user's login.
TEST_F(CadastroTest, UserPasswordIsNeverShownAndIsStoredAsTheLoginHash) {
  TfrmCadUsuario f(dm_);
  f.show();
  EXPECT_EQ(Clica(f.btnNovo), "");
  Preenche(f, "edtNome", "João");
  Preenche(f, "edtLogin", "joao");
  // Typed with a space on each side, while the check below passes with the bare word: the outer
  // spaces are dropped before hashing.
  Preenche(f, "edtSenha", " segredo ");
  EXPECT_EQ(f.edtSenha->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_EQ(f.edtSenha->text().toStdString(), "");
  const std::string hash = Valor("select usu_senha from usuario where usu_login = 'joao'");
  // Starts as true so that the false expected below can only have been set by Confere.
  bool regravar = true;
  EXPECT_TRUE(TacSenha::EhHash(hash));
  EXPECT_TRUE(TacSenha::Confere("segredo", hash, "10", regravar));
  EXPECT_FALSE(regravar);
  // No status was typed; a new user is active by default.
  EXPECT_EQ(Valor("select usu_status from usuario where usu_login = 'joao'"), "A");
  // the stored hash is never listed
  EXPECT_FALSE(f.DataSet().FieldByName("USU_SENHA").Visible);

  // editing shows a blank box and keeps the password when none is typed
  ASSERT_TRUE(f.DataSet().Locate("USU_LOGIN", {TDBValue::Text("joao")}));
  ClicaLinha(f.grid, f.DataSet().RecNo() - 1);
  Clica(f.btnAlterar);
  EXPECT_EQ(f.edtSenha->text().toStdString(), "");
  Preenche(f, "edtNome", "João Silva");
  EXPECT_EQ(Clica(f.btnGravar), "");
  // The stored text itself is compared, so a blank box must leave the column exactly as it was.
  // This save also shows that an unchanged login does not collide with its own row.
  EXPECT_EQ(Valor("select usu_senha from usuario where usu_login = 'joao'"), hash);
  EXPECT_EQ(Valor("select usu_nome from usuario where usu_login = 'joao'"), "João Silva");

  // a typed password replaces it
  ASSERT_TRUE(f.DataSet().Locate("USU_LOGIN", {TDBValue::Text("joao")}));
  ClicaLinha(f.grid, f.DataSet().RecNo() - 1);
  Clica(f.btnAlterar);
  Preenche(f, "edtSenha", "outra-senha-bem-mais-longa-que-onze");
  EXPECT_EQ(Clica(f.btnGravar), "");
  const std::string novo = Valor("select usu_senha from usuario where usu_login = 'joao'");
  EXPECT_TRUE(TacSenha::Confere("outra-senha-bem-mais-longa-que-onze", novo, "10", regravar));

  // keeping one's own login passes; taking another's is refused
  ASSERT_TRUE(f.DataSet().Locate("USU_LOGIN", {TDBValue::Text("joao")}));
  ClicaLinha(f.grid, f.DataSet().RecNo() - 1);
  Clica(f.btnAlterar);
  // "maria" belongs to the seeded user, so this edit must be refused although the user being
  // edited already exists.
  Preenche(f, "edtLogin", "maria");
  EXPECT_EQ(Clica(f.btnGravar), "O Login informado já está sendo usado por outro usuário!");
  Clica(f.btnCancelar);
}

// The code is unique within a state, not on its own, which is why the insert below may repeat São
// Paulo's code 3550308 under RJ.
TEST_F(CadastroTest, DatabaseRefusalOfADuplicateGivesTheRegisterMessageAndKeepsTheRow) {
  // a row whose code stays the same skips the early check; moving it to a state where the code
  // exists is refused by the database with the register's message
  Exec(
      "insert into municipios_ibge (mi_id, mi_nome, mi_codigo, mi_fk_uf) values (90001, 'Cópia', "
      "'3550308', (select uf_id from uf where uf_sigla = 'RJ'))");
  TfrmCadMunicipio f(dm_);
  f.show();
  // Found by id because two rows now share the code.
  ASSERT_TRUE(f.DataSet().Locate("MI_ID", {TDBValue::Integer(90001)}));
  ClicaLinha(f.grid, f.DataSet().RecNo() - 1);
  Clica(f.btnAlterar);
  // Only the state changes, which makes the pair SP and 3550308 occur twice.
  Preenche(f, "edtUF", "SP");
  EXPECT_EQ(Clica(f.btnGravar), "Município já cadastro com o Código do IBGE informado.");
  EXPECT_EQ(f.DataSet().State(), TDataSetState::dsEdit) << "still being edited, to correct";
  EXPECT_TRUE(f.tsDados->isVisible());
  EXPECT_TRUE(f.btnGravar->isEnabled());
  // The correction is typed into the same open edit, so the refusal must have kept both the row
  // and the state chosen before it.
  Preenche(f, "edtCodIBGE", "3599997");
  EXPECT_EQ(Clica(f.btnGravar), "");
  EXPECT_EQ(Valor("select mi_nome from municipios_ibge where mi_codigo = '3599997'"), "Cópia");
  // Only the original São Paulo row still has this code; the copy has moved to 3599997.
  EXPECT_EQ(Valor("select count(*) from municipios_ibge where mi_codigo = '3550308'"), "1");
  // the same code in another state is accepted
  EXPECT_EQ(Clica(f.btnNovo), "");
  // 3599997 is now held under SP, so adding it under RJ must pass the early check as well as the
  // database.
  Preenche(f, "edtNome", "Vila Nova");
  Preenche(f, "edtUF", "RJ");
  Preenche(f, "edtCodIBGE", "3599997");
  EXPECT_EQ(Clica(f.btnGravar), "");
}

TEST_F(CadastroTest, TitleClickOrdersTheListAndTheOrderStays) {
  TfrmCadUF f(dm_);
  f.show();
  // The column is found by its title; -1 survives when no title matches, and the assertion then
  // stops the test before the click.
  int coluna = -1;
  for (int c = 0; c < f.grid->model()->columnCount(); ++c)
    if (f.grid->model()->headerData(c, Qt::Horizontal).toString() == "Nome") coluna = c;
  ASSERT_GE(coluna, 0);
  QHeaderView* h = f.grid->horizontalHeader();
  // Section positions are relative to the header's viewport, so the click goes there. The middle
  // of the section keeps clear of its edges, where a drag would resize the column.
  QTest::mouseClick(
      h->viewport(), Qt::LeftButton, Qt::NoModifier,
      QPoint(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2));
  f.DataSet().First();
  EXPECT_EQ(f.DataSet().FieldByName("UF_NOME").AsString(), "Acre");
  // Refreshing must not lose the chosen order. Acre was first before it, and Tocantins must be
  // last after it.
  operador::Clica(f.btnAtualizar);
  f.DataSet().Last();
  EXPECT_EQ(f.DataSet().FieldByName("UF_NOME").AsString(), "Tocantins");
}

// Works on the data module alone, with bare buttons in place of a form.
TEST_F(CadastroTest, ButtonsFollowTheDataSetOnlyWhileTheFormIsOpen) {
  TBotoesCadastro b;
  QPushButton novo, alterar, gravar, selecionar;
  b.btnNovo = &novo;
  b.btnAlterar = &alterar;
  b.btnGravar = &gravar;
  b.btnSelecionar = &selecionar;
  TClientDataSet& cds = dm_.cdsUnidade;
  cds.Open();
  // Registering sets the buttons at once from the current state; the checks below need no further
  // change of the data set.
  dm_.RegistraBotoes(cds, b);
  EXPECT_TRUE(novo.isEnabled());
  EXPECT_TRUE(alterar.isEnabled());
  EXPECT_FALSE(gravar.isEnabled());
  EXPECT_FALSE(selecionar.isEnabled()) << "hidden: disabled";
  // Entering edit state turns the buttons round: only saving remains possible until the edit ends.
  cds.Edit();
  EXPECT_FALSE(novo.isEnabled());
  EXPECT_FALSE(alterar.isEnabled());
  EXPECT_TRUE(gravar.isEnabled());
  cds.Cancel();
  // The registered pointers lead to buttons local to this test, so the registration must end
  // before they are destroyed.
  dm_.RemoveBotoes(cds);
  cds.Edit();
  EXPECT_TRUE(novo.isEnabled()) << "no longer registered";
  // Ends the edit, leaving the module's data set out of edit state at the end of the test.
  cds.Cancel();
}

// Both functions are static and get the state of the grid as arguments, so neither a form nor a
// database is needed.
TEST(EstadoGrids, ImportedInvoiceGridAndServiceInvoiceGrid) {
  struct Row {
    const char* name;
    bool vazio;
    const char *s, *t, *a;
    TEstadoGridImpNF e;
  };
  // Turns a row of zeros and ones into the expected structure, by position in the pointer list.
  // The list must have eleven values, as each pointer takes one. In "not issued" the ones at
  // positions 1, 9 and 10 switch on btnExcluir, ReferenciarNotas1 and AlteraraFinalidadedaNFe1.
  auto E = [](std::initializer_list<bool> v) {
    auto it = v.begin();
    TEstadoGridImpNF e;
    for (bool* p :
         {&e.btnExcluir, &e.btnCancelar, &e.btnImprimirDanfe, &e.popConsultarNFe,
          &e.popEnviarNFeemitidaFDSa, &e.SalvarDanfe1, &e.SalvarXML1, &e.EnivarXMLporEMail1,
          &e.ReferenciarNotas1, &e.AlteraraFinalidadedaNFe1, &e.SalvarXMLCancelado1})
      *p = *it++;
    return e;
  };
  // The two authorised rows differ in just two flags: popConsultarNFe is on in the first, and
  // popEnviarNFeemitidaFDSa takes its place in the second. On an empty grid everything is off.
  const Row rows[] = {
      {"empty grid", true, "0", "1", "H", E({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"not issued", false, "0", "1", "P", E({1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0})},
      {"authorised", false, "1", "1", "P", E({0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0})},
      {"authorised in FS-DA", false, "1", "2", "P", E({0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0})},
      {"cancelled in homologation", false, "2", "1", "H", E({1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1})},
      {"in processing", false, "4", "1", "P", E({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TEstadoGridImpNF g = Tdm::EstadoGridImpNF(r.vazio, r.s, r.t, r.a);
    // Compared field by field so that a failure names the button or menu item concerned.
    EXPECT_EQ(g.btnExcluir, r.e.btnExcluir);
    EXPECT_EQ(g.btnCancelar, r.e.btnCancelar);
    EXPECT_EQ(g.btnImprimirDanfe, r.e.btnImprimirDanfe);
    EXPECT_EQ(g.popConsultarNFe, r.e.popConsultarNFe);
    EXPECT_EQ(g.popEnviarNFeemitidaFDSa, r.e.popEnviarNFeemitidaFDSa);
    EXPECT_EQ(g.SalvarDanfe1, r.e.SalvarDanfe1);
    EXPECT_EQ(g.SalvarXML1, r.e.SalvarXML1);
    EXPECT_EQ(g.EnivarXMLporEMail1, r.e.EnivarXMLporEMail1);
    EXPECT_EQ(g.ReferenciarNotas1, r.e.ReferenciarNotas1);
    EXPECT_EQ(g.AlteraraFinalidadedaNFe1, r.e.AlteraraFinalidadedaNFe1);
    EXPECT_EQ(g.SalvarXMLCancelado1, r.e.SalvarXMLCancelado1);
  }
  EXPECT_TRUE(Tdm::EstadoGridNFSe(false, "0").btnEmitir);
  EXPECT_FALSE(Tdm::EstadoGridNFSe(false, "1").btnAlterar);
  // With state "0" but no rows the button is still off, so the empty grid takes precedence over
  // the state.
  EXPECT_FALSE(Tdm::EstadoGridNFSe(true, "0").btnExcluir);
}

}  // namespace
