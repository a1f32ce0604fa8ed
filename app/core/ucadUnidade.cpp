/*
 * Describes the register of units as a TDefCadastro and leaves listing, searching, editing and
 * saving to TfrmCadastro. It names no uniqueness rule, so a duplicate refused by the database is
 * reported through FalhaGravar.
 */
#include "app/core/ucadUnidade.h"

#include "app/core/udm.h"

TfrmCadUnidade* frmCadUnidade = nullptr;

TDefCadastro TfrmCadUnidade::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadUnidade";
  d.Titulo = "Cadastro de Unidades";
  d.cds = &dm.cdsUnidade;
  d.CampoChave = "UND_ID";
  d.ProcedimentoChave = "GERA_ID_UNIDADE";
  d.SelectBase = "select u.* from unidade u ";
  // Each clause brings its own "where", as no situation filter stands before it.
  d.Pesquisa = {{"Descrição", "where UND_DESCRICAO COLLATE WIN_PTBR like "},
                {"Sigla", "where UND_SIGLA COLLATE WIN_PTBR like "}};
  d.ModoInicial = TModoPesquisa::mpTodos;
  d.Campos = {{"edtSigla", "UND_SIGLA", "Sigla", TTipoControle::tcEdit, 6, {}},
              {"edtDescricao", "UND_DESCRICAO", "Descrição", TTipoControle::tcEdit, 50, {}}};
  // Checked in this order: with both empty, the description's message appears and its field takes
  // the focus.
  d.Obrigatorios = {{"edtDescricao", "Informe a descrição antes de gravar."},
                    {"edtSigla", "Informe a sigla da unidade antes de gravar."}};
  d.FalhaGravar = [](const std::string& c) { return "Erro: Verifique os dados digitados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rDescrição : " +
           c.FieldByName("UND_DESCRICAO").AsString() +
           "\rSigla: " + c.FieldByName("UND_SIGLA").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir Unidade. ";
  d.CampoRetorno = "UND_ID";
  // Choosing another search field or option reloads the list at once, without the search button.
  d.AtualizaAoMudar = true;
  d.FocoNovo = "edtSigla";
  return d;
}

TfrmCadUnidade::TfrmCadUnidade(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {}
