/*
 * Describes the observation register in a TDefCadastro and hands it to TfrmCadastro, whose
 * behaviour it drives; the form adds no logic of its own.
 */
#include "app/core/ucadobservacoes.h"

#include "app/core/udm.h"

TfrmCadObservacoes* frmCadObservacoes = nullptr;

TDefCadastro TfrmCadObservacoes::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadObservacoes";
  d.Titulo = "Cadastro de Observações";
  d.cds = &dm.cdsObservacao;
  d.CampoChave = "OBS_ID";
  d.ProcedimentoChave = "GERA_ID_OBSERVACAO";
  d.CampoEmpresa = "OBS_FK_EMPRESA";
  // The query already has its where clause, so BaseTemWhere is set and the search conditions below
  // start with AND. :pEmpresa limits the list to one company.
  d.SelectBase = "select o.* from observacoes o where o.obs_fk_empresa = :pEmpresa";
  d.BaseEmpresa = true;
  d.BaseTemWhere = true;
  d.Pesquisa = {{"ID", " AND CAST(OBS_ID AS VARCHAR(20)) like "},
                {"Texto", " AND OBS_TEXTO COLLATE WIN_PTBR like "}};
  d.ModoInicial = TModoPesquisa::mpTodos;
  d.AtualizaAoMudar = true;
  d.Campos = {{"edtTexto", "OBS_TEXTO", "Texto", TTipoControle::tcMemo, 5000, {}}};
  d.Obrigatorios = {{"edtTexto", "Informe o texto antes de gravar."}};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet&) {
    return std::string("Deseja realmente excluir a observação selecionada?");
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir a observação. ";
  // btnObsClick of the fiscal operation form copies this returned text into its memo field.
  d.CampoRetorno = "OBS_TEXTO";
  d.SelecionarSegueLinhas = true;
  return d;
}

TfrmCadObservacoes::TfrmCadObservacoes(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {}
