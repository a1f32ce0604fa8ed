/*
 * Describes the register of ICMS tax situations as data: Definicao fills a TDefCadastro with the
 * dataset, SQL pieces, boxes and messages, and the constructor hands it to TfrmCadastro, which
 * drives the form from it.
 */
#include "app/core/ucadstbIicms.h"

#include "app/core/udm.h"

TfrmCadStbICMS* frmCadStbICMS = nullptr;

TDefCadastro TfrmCadStbICMS::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadStbICMS";
  d.Titulo = "Cadastro Situação Tributária ICMS";
  d.Antigo = true;
  d.cds = &dm.cdsSTBICMS;
  d.CampoChave = "STBICMS_CODIGO";
  // It has no where of its own and ends in a blank, because the Pesquisa conditions start with
  // where and are meant to follow it.
  d.SelectBase = "select s.* from situacao_trib_icms s ";
  d.Pesquisa = {{"Código", "where STBICMS_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição", "where STBICMS_DESCRICAO COLLATE WIN_PTBR like "}};
  d.Campos = {{"edtCodigo", "STBICMS_CODIGO", "Código", TTipoControle::tcEdit, 3, {}},
              {"edtDescricao", "STBICMS_DESCRICAO", "Descrição", TTipoControle::tcEdit, 100, {}}};
  d.Obrigatorios = {{"edtDescricao", "Informe a descrição antes de gravar."},
                    {"edtCodigo", "Informe o código antes de gravar."}};
  d.MensagemDuplicado = "Código já cadastrado.";
  d.FalhaGravar = [](const std::string& c) { return "Erro: Verifique os dados digitados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCódigo : " +
           c.FieldByName("STBICMS_CODIGO").AsString() +
           "\rDescrição: " + c.FieldByName("STBICMS_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir a Situação Tributária ICMS. ";
  d.CampoRetorno = "";
  d.Guardado = false;
  d.FocoNovo = "edtCodigo";
  return d;
}

// Definicao runs before the base object exists, which works because it is static and reads nothing
// from this.
TfrmCadStbICMS::TfrmCadStbICMS(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {}
