/*
 * Describes the customer-group register as a TDefCadastro record and hands it to TfrmCadastro,
 * which runs the screen from it. Only the refresh is overridden, to reword its failure.
 */
#include "app/core/ugrupoclientes.h"

#include "app/core/udm.h"

TfrmGrupoCliente* frmGrupoCliente = nullptr;

TDefCadastro TfrmGrupoCliente::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmGrupoCliente";
  d.CaptionProjeto = "Grupo de Clientes";
  d.Antigo = true;
  d.cds = &dm.cdsGrupoCliente;
  d.CampoChave = "GRPCLI_ID";
  d.ProcedimentoChave = "GERA_ID_GRUPO_CLIENTES";
  d.CampoEmpresa = "GRPCLI_FK_EMPRESA";
  d.SelectBase = "SELECT G.* FROM GRUPO_CLIENTES G WHERE G.GRPCLI_FK_EMPRESA = :pEmpresa";
  d.BaseEmpresa = true;
  d.SemPesquisa = true;
  d.Campos = {{"edtDescricao", "GRPCLI_DESCRICAO", "Descrição", TTipoControle::tcEdit, 100, {}}};
  // The control name repeats the one given in Campos, so a rename has to be made in both.
  d.Obrigatorios = {{"edtDescricao", "O Campo descrição é obrigatório!"}};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. \r" + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o grupo selecionado?\rDescrição: " +
           c.FieldByName("GRPCLI_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o Grupo. ";
  d.CampoRetorno = "GRPCLI_ID";
  d.Guardado = true;
  d.BotoesSoLinhas = true;
  return d;
}

// Definicao is static, so it can be called here before the base class exists.
TfrmGrupoCliente::TfrmGrupoCliente(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {}

void TfrmGrupoCliente::btnAtualizarClick() {
  try {
    TfrmCadastro::btnAtualizarClick();
  } catch (const std::exception& e) {
    // The cause follows the \r, on a line of its own.
    throw ECadastro(std::string("Erro ao carregar dados.\r") + e.what());
  }
}
