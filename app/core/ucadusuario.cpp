/*
 * Defines the user register and adds the password handling to TfrmCadastro. The password box is
 * tied to no column: the button handlers blank it around the shared actions, AntesDeGravar turns
 * what was typed into a hash in USU_SENHA, and DepoisDeGravar blanks it again. ObrigatorioAtivo
 * decides from the data set's state whether the box must be filled.
 */
#include "app/core/ucadusuario.h"

#include <QLineEdit>

#include "app/core/acSenha.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"

TfrmCadUsuario* frmCadUsuario = nullptr;

TDefCadastro TfrmCadUsuario::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadUsuario";
  d.Titulo = "Cadastro de Usuários";
  d.cds = &dm.cdsUsuario;
  d.CampoChave = "USU_ID";
  d.ProcedimentoChave = "GERA_ID_USUARIO";
  d.CampoSituacao = "USU_STATUS";
  d.FiguraSituacaoX = 20;
  d.SituacaoPrimeira = true;
  d.SelectBase = "select u.* from usuario u ";
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  // This text opens the WHERE clause, so the Pesquisa fragments below start directly with their
  // condition, unlike those of a register without a filter.
  d.FiltroCondicao = " where u.usu_status = ";
  d.ClausulaPrecedida = true;
  d.Pesquisa = {{"ID", " CAST(usu_id AS VARCHAR(20)) like "},
                {"Nome", " usu_nome COLLATE WIN_PTBR like "},
                {"Login", " usu_login COLLATE WIN_PTBR like "}};
  d.ModoInicial = TModoPesquisa::mpTodos;
  d.Campos = {{"edtNome", "USU_NOME", "Nome", TTipoControle::tcEdit, 40, {}},
              {"edtLogin", "USU_LOGIN", "Login", TTipoControle::tcEdit, 25, {}},
              {"edtSenha", "", "Senha", TTipoControle::tcSenha, 64, {}},
              {"edtStatus",
               "USU_STATUS",
               "Situação",
               TTipoControle::tcCombo,
               0,
               {{"Ativo", "A"}, {"Inativo", "I"}}}};
  d.Obrigatorios = {{"edtNome", "Informe o nome do usuário antes de gravar."},
                    {"edtLogin", "Informe o login do usuário antes de gravar."},
                    {"edtSenha", "Informe a senha do usuário antes de gravar."}};
  d.Unicidade = TUnicidade{
      "USU_LOGIN", "edtLogin", "O Login informado já está sendo usado por outro usuário!",
      [](TfrmCadastro& f) { return f.dm().TemUsuario(f.TextoControle("edtLogin")); }};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rUSUÁRIO: " +
           c.FieldByName("USU_NOME").AsString() +
           "\rLOGIN: " + c.FieldByName("USU_LOGIN").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o usuário. ";
  return d;
}

TfrmCadUsuario::TfrmCadUsuario(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {
  // The cast is unchecked and the handlers use the pointer without a null test, so Definicao must
  // keep an entry named edtSenha that yields a QLineEdit.
  edtSenha = static_cast<QLineEdit*>(Controle("edtSenha"));
}

// While an existing user is edited the state is not dsInsert, so a blank password box is accepted
// here and AntesDeGravar then leaves USU_SENHA as it was.
bool TfrmCadUsuario::ObrigatorioAtivo(const TObrigatorio& o) const {
  // an existing user keeps the stored password unless a new one is typed
  if (o.Controle == "edtSenha") return def_.cds->State() == TDataSetState::dsInsert;
  return true;
}

void TfrmCadUsuario::btnNovoClick() {
  edtSenha->clear();
  TfrmCadastro::btnNovoClick();
}

void TfrmCadUsuario::btnAlterarClick() {
  edtSenha->clear();
  TfrmCadastro::btnAlterarClick();
}

void TfrmCadUsuario::btnCancelarClick() {
  TfrmCadastro::btnCancelarClick();
  edtSenha->clear();
}

void TfrmCadUsuario::AntesDeGravar() {
  // Spaces around the password are dropped before hashing: "  abc " is hashed as "abc", and a box
  // with only spaces counts as blank.
  const std::string senha = Trim(edtSenha->text().toStdString());
  if (!senha.empty()) def_.cds->FieldByName("USU_SENHA").SetAsString(TacSenha::Gera(senha));
}

void TfrmCadUsuario::DepoisDeGravar() { edtSenha->clear(); }
