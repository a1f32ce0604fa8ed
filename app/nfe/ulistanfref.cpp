/*
 * Lists the referenced documents of one imported invoice and lets the operator add, change or
 * delete them, working directly on the shared dataset cdsImpNFRef. Adding and changing put the
 * dataset in insert or edit state and then go through Edita, which runs the dialog and clears what
 * it left pending. A listener on the dataset keeps the buttons in step with the rows.
 */
#include "app/nfe/ulistanfref.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/uImporNFRefEdicao.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using telanfe::Botao;
using telanfe::Clique;
using telanfe::Grade;
using telanfe::TModeloColunas;
}  // namespace

TfrmListaNFRef::TfrmListaNFRef(Tdm& dm, int64_t idImpNF, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), dm_(dm), id_(idImpNF) {
  setObjectName("frmListaNFRef");
  setWindowTitle("Lista NF Referenciadas");
  auto* raiz = new QVBoxLayout(this);
  auto* cabecalho = new QLabel("Notas Fiscais Referenciadas");
  cabecalho->setStyleSheet("font-weight: bold; font-size: 14pt;");
  raiz->addWidget(cabecalho);
  lblEmpresa = new QLabel;
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);
  TClientDataSet& ds = dm_.cdsImpNFRef;
  gridListNFRef = Grade(this, "gridListNFRef", ds,
                        new TModeloColunas(ds, {{"IMPNFREF_CHAVE_ACESSO", "Chave de Acesso"},
                                                {"IMPNFREF_DATA_EMISSAO", "Data de Emissão"}}));
  gridListNFRef->setMinimumSize(560, 220);
  raiz->addWidget(gridListNFRef, 1);
  auto* botoes = new QHBoxLayout;
  btnIncluirNFREf = Botao(this, "btnIncluirNFREf", "Novo");
  btnAlteraNFRef = Botao(this, "btnAlteraNFRef", "Alterar");
  btnExcluirNFRef = Botao(this, "btnExcluirNFRef", "Excluir");
  btnFechar = Botao(this, "btnFechar", "Fechar");
  botoes->addWidget(btnIncluirNFREf);
  botoes->addWidget(btnAlteraNFRef);
  botoes->addWidget(btnExcluirNFRef);
  botoes->addStretch();
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);
  Clique(btnIncluirNFREf, [this] { btnIncluirNFREfClick(); });
  Clique(btnAlteraNFRef, [this] { btnAlteraNFRefClick(); });
  Clique(btnExcluirNFRef, [this] { btnExcluirNFRefClick(); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  // The listener captures this screen, so the destructor must remove it before the dataset can
  // raise another event. It reports later changes only, hence the direct call that follows.
  ouvinte_ = ds.AddListener([this](TDataEvent) { AtualizaBotoes(); });
  AtualizaBotoes();
  adjustSize();
}

TfrmListaNFRef::~TfrmListaNFRef() { dm_.cdsImpNFRef.RemoveListener(ouvinte_); }

void TfrmListaNFRef::showEvent(QShowEvent* e) {
  lblEmpresa->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  QDialog::showEvent(e);
}

void TfrmListaNFRef::AtualizaBotoes() {
  const TClientDataSet& ds = dm_.cdsImpNFRef;
  const bool linhas = ds.Active() && !ds.IsEmpty();
  btnAlteraNFRef->setEnabled(linhas);
  btnExcluirNFRef->setEnabled(linhas);
  btnIncluirNFREf->setEnabled(true);
}

// Expects the dataset already in insert or edit state.
void TfrmListaNFRef::Edita() {
  TfrmImporNFRefEdicao f(dm_, this);
  if (OnEditar)
    OnEditar(f);
  else
    ExecutaModal(f);
  // whatever the dialog left pending is dropped, never carried by a later apply
  TClientDataSet& ds = dm_.cdsImpNFRef;
  // The open record is cancelled first, then the changes posted but not applied. The other order
  // would leave the record still being edited.
  if (ds.State() != TDataSetState::dsBrowse) ds.Cancel();
  if (ds.ChangeCount() > 0) ds.CancelUpdates();
  AtualizaBotoes();
}

void TfrmListaNFRef::btnIncluirNFREfClick() {
  TClientDataSet& ds = dm_.cdsImpNFRef;
  if (!ds.Active()) ds.Open();
  // The id is drawn before Append, so a failing generator leaves no half-made row behind.
  const int64_t id = dm_.geraID("GERA_ID_IMPORTNFREF");
  ds.Append();
  ds.FieldByName("IMPNFREF_ID").SetAsInteger(id);
  // Ties the new row to the imported invoice this screen was opened for.
  ds.FieldByName("IMPNFREF_FK_IMPORTNF").SetAsInteger(id_);
  Edita();
}

void TfrmListaNFRef::btnAlteraNFRefClick() {
  TClientDataSet& ds = dm_.cdsImpNFRef;
  if (!ds.Active() || ds.IsEmpty()) return;
  ds.Edit();
  Edita();
}

void TfrmListaNFRef::btnExcluirNFRefClick() {
  TClientDataSet& ds = dm_.cdsImpNFRef;
  if (!ds.Active() || ds.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir a NF-e Referenciada?")) return;
  try {
    ds.Delete();
    // Zero errors are tolerated; the first one reported becomes the cause in the message.
    if (ds.ApplyUpdates(0) != 0)
      throw EDatabaseError(ds.LastApplyErrors().empty() ? "" : ds.LastApplyErrors().front());
    // The change log is merged once the database has accepted the deletion, so Refresh starts with
    // nothing pending.
    ds.MergeChangeLog();
    ds.Refresh();
  } catch (const std::exception& e) {
    // Brings the row back into the list when the database refused to delete it.
    if (ds.ChangeCount() > 0) ds.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao excluir NF Ref . ") + e.what());
  }
  TMensagem::Confirmacao("Registro excluído com sucesso!");
}
