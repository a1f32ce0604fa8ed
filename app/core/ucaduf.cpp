/*
 * Describes the state register as data and leaves its behaviour to TfrmCadastro. Definicao fills
 * one TDefCadastro with the data set, key, searches, boxes, required fields and messages, and the
 * constructor passes it to the base class. It is static because it runs before the base object
 * exists. The definition holds the address of dm.cdsUF, so the data module has to outlive the
 * form.
 */
#include "app/core/ucaduf.h"

#include "app/core/udm.h"

TfrmCadUF* frmCadUF = nullptr;

TDefCadastro TfrmCadUF::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadUF";
  d.Titulo = "Cadastro de Estado";
  d.cds = &dm.cdsUF;
  d.CampoChave = "UF_ID";
  d.ProcedimentoChave = "GERA_ID_UF";
  d.SelectBase = "select uf.* from uf ";
  // Each fragment brings its own WHERE because SelectBase ends without one; the number columns are
  // cast to text so that "like" can compare them.
  d.Pesquisa = {{"ID", " WHERE CAST(UF_ID AS VARCHAR(20)) like "},
                {"Sigla", " WHERE UF_SIGLA COLLATE WIN_PTBR like "},
                {"Nome", " WHERE UF_NOME COLLATE WIN_PTBR like "},
                {"Código IBGE", " WHERE CAST(UF_COD_IBGE AS VARCHAR(20)) like "}};
  d.Campos = {
      {"edtNome", "UF_NOME", "Nome", TTipoControle::tcEdit, 20, {}},
      {"edtSigla", "UF_SIGLA", "Sigla", TTipoControle::tcEdit, 2, {}},
      {"edtCodIBGE", "UF_COD_IBGE", "Código do IBGE", TTipoControle::tcEdit, 9, {}},
      {"edtICMSAliquota", "UF_ICMS_ALIQUOTA", "ICMS Interestadual", TTipoControle::tcEdit, 20, {}},
      {"edtICMSReducao", "UF_ICMS_REDUCAO", "ICMS Redução", TTipoControle::tcEdit, 20, {}},
      {"edtPercentFCP", "UF_PERCENT_FCP", "Percentual FCP", TTipoControle::tcEdit, 20, {}},
      {"edtIESubstituicao", "UF_IE_SUBSTIUICAO", "IE Substituição", TTipoControle::tcEdit, 20, {}}};
  d.Obrigatorios = {{"edtNome", "Informe o nome do estado antes de gravar."},
                    {"edtSigla", "Informe a sigla do estado antes de gravar."},
                    {"edtCodIBGE", "Informe o código do ibge antes de gravar."}};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rEstado: " +
           c.FieldByName("UF_NOME").AsString() + "\rSigla: " + c.FieldByName("UF_SIGLA").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o estado. ";
  return d;
}

TfrmCadUF::TfrmCadUF(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {
  // The tip is optional: if no box has this name, the form still opens without it.
  if (QWidget* w = Controle("edtPercentFCP")) w->setToolTip("Percentual Fundo Combate a Pobreza");
}
