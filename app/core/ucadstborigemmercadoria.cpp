/*
 * Sets up the register of goods origins by filling a TDefCadastro, dataset and SQL included, and
 * giving it to the TfrmCadastro constructor, where the behaviour lives.
 */
#include "app/core/ucadstborigemmercadoria.h"

#include "app/core/udm.h"

TfrmCadStbOrigemMercadoria* frmCadStbOrigemMercadoria = nullptr;

TDefCadastro TfrmCadStbOrigemMercadoria::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadStbOrigemMercadoria";
  d.Titulo = "Cadastro Situação Tributária Origem Mercadoria";
  d.Antigo = true;
  d.cds = &dm.cdsOrigemMercadoria;
  d.CampoChave = "STBORIGEM_CODIGO";
  d.SelectBase = "select s.* from situacao_trib_origem s ";
  // The conditions end in like, so the search pattern has to be appended to them; the collation
  // governs how the column is compared.
  d.Pesquisa = {{"Código", "where STBORIGEM_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição", "where STBORIGEM_DESCRICAO COLLATE WIN_PTBR like "}};
  d.Campos = {{"edtCodigo", "STBORIGEM_CODIGO", "Código", TTipoControle::tcEdit, 3, {}},
              {"edtDescricao", "STBORIGEM_DESCRICAO", "Descrição", TTipoControle::tcEdit, 100, {}}};
  d.Obrigatorios = {{"edtDescricao", "Informe a descrição antes de gravar."},
                    {"edtCodigo", "Informe o código antes de gravar."}};
  d.MensagemDuplicado = "Código já cadastrado.";
  // The cause handed in is left out, so the operator reads the same text whatever made the save
  // fail.
  d.FalhaGravar = [](const std::string&) {
    return std::string("Erro: Verifique os dados digitados.");
  };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCódigo : " +
           c.FieldByName("STBORIGEM_CODIGO").AsString() +
           "\rDescrição: " + c.FieldByName("STBORIGEM_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir a Origem da Mercadoria. ";
  d.CampoRetorno = "STBORIGEM_CODIGO";
  d.SelecionarSegueLinhas = true;
  d.AtualizaAoMudar = true;
  d.FocoNovo = "edtCodigo";
  return d;
}

TfrmCadStbOrigemMercadoria::TfrmCadStbOrigemMercadoria(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {}
