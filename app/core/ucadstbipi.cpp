/*
 * Supplies the shared register form with what is particular to IPI tax situations: Definicao
 * builds the description by value, and the constructor passes it on to TfrmCadastro without adding
 * behaviour.
 */
#include "app/core/ucadstbipi.h"

#include "app/core/udm.h"

TfrmCadSTBIPI* frmCadSTBIPI = nullptr;

TDefCadastro TfrmCadSTBIPI::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadSTBIPI";
  d.Titulo = "Cadastro Situação Tributária IPI";
  d.Antigo = true;
  // The address points into the data module, so dm has to outlive the form that works from this
  // description.
  d.cds = &dm.cdsSTBIPI;
  d.CampoChave = "STBIPI_CODIGO";
  d.SelectBase = "select s.* from situacao_trib_ipi s ";
  d.Pesquisa = {{"Código", "where STBIPI_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição", "where STBIPI_DESCRICAO COLLATE WIN_PTBR like "}};
  d.Campos = {{"edtCodigo", "STBIPI_CODIGO", "Código", TTipoControle::tcEdit, 3, {}},
              {"edtDescricao", "STBIPI_DESCRICAO", "Descrição", TTipoControle::tcEdit, 100, {}}};
  d.Obrigatorios = {{"edtDescricao", "Informe a descrição antes de gravar."},
                    {"edtCodigo", "Informe o código antes de gravar."}};
  d.MensagemDuplicado = "Código já cadastrado.";
  d.FalhaGravar = [](const std::string& c) { return "Erro: Verifique os dados digitados. " + c; };
  // The question quotes the record the dataset stands on, so the cursor must be on the row to
  // delete; \r starts a new line in the message.
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCódigo : " +
           c.FieldByName("STBIPI_CODIGO").AsString() +
           "\rDescrição: " + c.FieldByName("STBIPI_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir a Situação Tributária IPI. ";
  d.CampoRetorno = "STBIPI_CODIGO";
  d.Guardado = true;
  d.FocoNovo = "edtCodigo";
  return d;
}

TfrmCadSTBIPI::TfrmCadSTBIPI(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {}
