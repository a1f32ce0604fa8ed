/*
 * Describes the CFOP register as data. Definicao fills a TDefCadastro with query, filter, search
 * options, fields, messages and duplicate check, and the constructor hands it to TfrmCadastro,
 * which works from it.
 */
#include "app/core/ucadcfop.h"

#include "app/core/udm.h"

TfrmCadCFOP* frmCadCFOP = nullptr;

// Static because its result is an argument of the base constructor, when no form exists yet. The
// definition keeps a pointer to dm.cdsCFOP, so dm has to outlive the form.
TDefCadastro TfrmCadCFOP::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadCFOP";
  d.Titulo = "Cadastro de CFOP";
  d.cds = &dm.cdsCFOP;
  d.CampoChave = "CFOP_CODIGO";
  d.SelectBase = "select c.* from cfop c";
  d.FiltroTitulo = "Tipo";
  d.FiltroItens = {{"Entrada", "E"}, {"Saída", "S"}};
  // SelectBase has no where clause, so the filter brings its own, while the search fragments carry
  // neither where nor and.
  d.FiltroCondicao = " where CFOP_TIPO = ";
  d.ClausulaPrecedida = true;
  d.Pesquisa = {{"Código", " CFOP_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição", " CFOP_DESCRICAO COLLATE WIN_PTBR like "}};
  d.ModoInicial = TModoPesquisa::mpTodos;
  d.MantemTexto = true;
  d.AtualizaAoMudar = true;
  d.Campos = {{"edtCodigo", "CFOP_CODIGO", "Código", TTipoControle::tcEdit, 10, {}},
              {"edtDescricao", "CFOP_DESCRICAO", "Descrição", TTipoControle::tcEdit, 200, {}},
              {"edtTipo",
               "CFOP_TIPO",
               "Tipo",
               TTipoControle::tcCombo,
               0,
               {{"Entrada", "E"}, {"Saída", "S"}}},
              {"edtFatura",
               "CFOP_FATURA",
               "Fatura",
               TTipoControle::tcCombo,
               0,
               {{"SIM", "S"}, {"NÃO", "N"}}}};
  d.Obrigatorios = {{"edtCodigo", "Informe o código do CFOP antes de cadastrar."},
                    {"edtDescricao", "Informe a descrição do CFOP antes de cadastrar."},
                    {"edtTipo", "Informe o Tipo antes de cadastrar."}};
  d.ObrigatorioSemTrim = true;
  // The lambda receives the form as a parameter, since there is none to capture while the
  // definition is built. It passes the code exactly as typed.
  d.Unicidade = TUnicidade{
      "CFOP_CODIGO", "edtCodigo", "CFOP informado já cadastrado! Por Favor verifique.",
      [](TfrmCadastro& f) { return f.dm().TemCFOPCadastrado(f.TextoControle("edtCodigo")); }};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCFOP: " +
           c.FieldByName("CFOP_CODIGO").AsString() +
           "\rDescrição: " + c.FieldByName("CFOP_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o CFOP. ";
  d.CampoRetorno = "CFOP_CODIGO";
  d.FocoNovo = "edtCodigo";
  return d;
}

TfrmCadCFOP::TfrmCadCFOP(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {}
