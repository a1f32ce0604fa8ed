/*
 * Defines the PIS/COFINS register through a TDefCadastro that the constructor passes to
 * TfrmCadastro; besides code and description it asks for two coded choices, so a change to the
 * record's shape starts in Definicao.
 */
#include "app/core/ucadstbpiscofins.h"

#include "app/core/udm.h"

TfrmSTBPISCOFINS* frmSTBPISCOFINS = nullptr;

TDefCadastro TfrmSTBPISCOFINS::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmSTBPISCOFINS";
  d.Titulo = "Cadastro Situação Tributária PIS/COFINS";
  d.Antigo = true;
  d.cds = &dm.cdsSTBPISCOFINS;
  d.CampoChave = "STBPISCOFINS_CODIGO";
  d.SelectBase = "select s.* from situacao_trib_pis_cofins s ";
  d.Pesquisa = {{"Código", "where STBPISCOFINS_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição", "where STBPISCOFINS_DESCRICAO COLLATE WIN_PTBR like "}};
  // The two combos pair a caption with the code kept for it: Saída stands for S in
  // STBPISCOFINS_TIPO and NÃO for N in STBPISCOFINS_CALCULA. Changing a code here would leave
  // stored records without a matching item.
  d.Campos = {
      {"edtCodigo", "STBPISCOFINS_CODIGO", "Código", TTipoControle::tcEdit, 3, {}},
      {"edtDescricao", "STBPISCOFINS_DESCRICAO", "Descrição", TTipoControle::tcEdit, 100, {}},
      {"edtTipo",
       "STBPISCOFINS_TIPO",
       "Tipo",
       TTipoControle::tcCombo,
       0,
       {{"Entrada", "E"}, {"Saída", "S"}}},
      {"edtCalcula",
       "STBPISCOFINS_CALCULA",
       "Calcula",
       TTipoControle::tcCombo,
       0,
       {{"SIM", "S"}, {"NÃO", "N"}}}};
  // All four boxes are required; a box added to Campos has to be listed here too if it must not
  // stay empty.
  d.Obrigatorios = {{"edtDescricao", "Informe a descrição antes de gravar."},
                    {"edtCodigo", "Informe o código antes de gravar."},
                    {"edtTipo", "Informe o Tipo antes de gravar."},
                    {"edtCalcula", "Informe se a operação é calculada ou não."}};
  d.MensagemDuplicado = "Código já cadastrado.";
  d.FalhaGravar = [](const std::string& c) { return "Erro: Verifique os dados digitados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCódigo : " +
           c.FieldByName("STBPISCOFINS_CODIGO").AsString() +
           "\rDescrição: " + c.FieldByName("STBPISCOFINS_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir a Situação Tributária PIS/COFINS. ";
  d.CampoRetorno = "STBPISCOFINS_CODIGO";
  d.Guardado = true;
  d.FocoNovo = "edtCodigo";
  return d;
}

TfrmSTBPISCOFINS::TfrmSTBPISCOFINS(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {}
