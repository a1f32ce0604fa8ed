/*
 * Describes the municipality register to the generic TfrmCadastro and supplies the list of states
 * for its lookup box. The constructor fills that list before binding the box to MI_FK_UF, and
 * every refresh of the register fills it again.
 */
#include "app/core/ucadmunicipio.h"

#include <QComboBox>

#include "app/core/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDBControles.h"

TfrmCadMunicipio* frmCadMunicipio = nullptr;

TDefCadastro TfrmCadMunicipio::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadMunicipio";
  d.Titulo = "Cadastro de Município";
  d.cds = &dm.cdsMunicipio;
  d.CampoChave = "MI_ID";
  d.ProcedimentoChave = "GERA_ID_MUNICIPIO";
  d.SelectBase =
      "select m.*, uf_id, uf_Sigla from municipios_ibge m left outer join uf on(uf.uf_id = "
      "m.mi_fk_uf) ";
  // The base select has no where, so each search brings its own; the numeric key is cast to text
  // for like.
  d.Pesquisa = {{"ID", " WHERE CAST(MI_ID AS VARCHAR(20)) like "},
                {"Nome", " WHERE MI_NOME COLLATE WIN_PTBR like "},
                {"Código IBGE", " WHERE MI_CODIGO COLLATE WIN_PTBR like "},
                {"Sigla UF", " WHERE UF_SIGLA COLLATE WIN_PTBR like "}};
  d.Campos = {{"edtNome", "MI_NOME", "Nome", TTipoControle::tcEdit, 60, {}},
              {"edtCodIBGE", "MI_CODIGO", "Código IBGE", TTipoControle::tcEdit, 7, {}},
              {"edtUF", "MI_FK_UF", "UF", TTipoControle::tcLookup, 0, {}}};
  d.Obrigatorios = {{"edtNome", "Informe o nome do município antes de gravar."},
                    {"edtUF", "Informe a UF antes de gravar."},
                    {"edtCodIBGE", "Informe o código do ibge antes de gravar."}};
  // The check passes the typed IBGE code together with the id of the chosen state, which CarregaUF
  // keeps as the item's data.
  d.Unicidade =
      TUnicidade{"MI_CODIGO", "edtNome", "Município já cadastro com o Código do IBGE informado.",
                 [](TfrmCadastro& f) {
                   auto* uf = static_cast<QComboBox*>(f.Controle("edtUF"));
                   return f.dm().TemMunicipioCadastrado(f.TextoControle("edtCodIBGE"),
                                                        uf->currentData().toLongLong());
                 }};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCidade: " +
           c.FieldByName("MI_NOME").AsString() +
           "\rSigla UF: " + c.FieldByName("UF_SIGLA").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o municipio. ";
  return d;
}

TfrmCadMunicipio::TfrmCadMunicipio(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {
  CarregaUF();
  ctl_->LigaLookup(static_cast<QComboBox*>(Controle("edtUF")), "MI_FK_UF");
}

void TfrmCadMunicipio::CarregaUF() {
  // its own query: the state register's data set stays as that register left it
  TSQLQuery q(dm_.FDConexao);
  q.SetSQL("select uf.uf_id, uf.uf_sigla from uf order by uf.uf_sigla ");
  q.Open();
  auto* cb = static_cast<QComboBox*>(Controle("edtUF"));
  // Keeps the clearing and refilling from being signalled as choices of a state.
  QSignalBlocker b(cb);
  cb->clear();
  for (const auto& r : q.Rows())
    cb->addItem(QString::fromStdString(r[1].AsString()), QString::number(r[0].AsInteger()));
  // Qt selects the first item added to an empty box; without this, the first state would appear
  // chosen in a row that has none.
  cb->setCurrentIndex(-1);
  if (ctl_) ctl_->Atualiza();
}

// A refresh also picks up states added since the form was opened.
void TfrmCadMunicipio::AoAtualizar() { CarregaUF(); }
