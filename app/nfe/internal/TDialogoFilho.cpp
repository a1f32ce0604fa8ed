/*
 * Builds the common frame of the child-row dialogs and decides when they may close and what
 * happens to the row. A derived dialog puts its controls into grade_, calls Termina and ends with
 * Confirma. Showing the dialog takes a snapshot of the row, and PodeFechar compares against it.
 * The flag saindo_ is shared by all ways out, so the operator is asked at most once.
 */
#include "app/nfe/internal/TDialogoFilho.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/internal/TelaNFe.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

namespace {
using telanfe::Ajusta;
using telanfe::Botao;
using telanfe::Cabecalho;
using telanfe::Clique;
using telanfe::Protegido;
using telanfe::RealceFoco;
}  // namespace

// The data set is kept by reference and must outlive the dialog.
TDialogoFilho::TDialogoFilho(TClientDataSet& ds, const std::string& nome, const std::string& titulo,
                             const std::string& textoConfirma, QWidget* parent)
    : QDialog(parent), ds_(ds) {
  setObjectName(QString::fromStdString(nome));
  setWindowTitle(QString::fromStdString(titulo));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Cabecalho(this, titulo, lblEmpresaAtiva, btnFecharTopo));
  corpo_ = new QWidget(this);
  grade_ = new QGridLayout(corpo_);
  raiz->addWidget(corpo_, 1);
  auto* botoes = new QHBoxLayout();
  botoes->setContentsMargins(9, 0, 9, 9);
  botoes->addStretch();
  btnCancelar = Botao(this, "btnCancelar", "C&ancelar");
  btnOK = Botao(this, "btnOK", textoConfirma);
  botoes->addWidget(btnCancelar);
  botoes->addWidget(btnOK);
  raiz->addLayout(botoes);
  ctl_ = std::make_unique<TDBControles>(ds_, this);
  Clique(btnOK, [this] { btnOKClick(); });
  Clique(btnCancelar, [this] { btnCancelarClick(); });
  Clique(btnFecharTopo, [this] { btnCancelarClick(); });
}

// Defined here because the header only declares TDBControles, and unique_ptr needs the full type
// to delete it.
TDialogoFilho::~TDialogoFilho() = default;

void TDialogoFilho::Termina() {
  RealceFoco(corpo_);
  ctl_->Atualiza();
  Ajusta(this);
}

bool TDialogoFilho::Editando() const {
  return ds_.State() == TDataSetState::dsEdit || ds_.State() == TDataSetState::dsInsert;
}

// The flag is set before close(), because closeEvent asks PodeFechar at once.
void TDialogoFilho::btnCancelarClick() {
  saindo_ = true;  // asked for by name: no question
  close();
}

bool TDialogoFilho::PodeFechar() {
  if (saindo_) return true;
  if (retrato_.Mudou(ds_) && !TMensagem::ConfirmaSairSemGravar()) return false;
  saindo_ = true;
  return true;
}

// QDialog::closeEvent calls reject() on a visible dialog, so FormClose can run twice; the second
// run finds no edit left to cancel.
void TDialogoFilho::reject() {
  if (!PodeFechar()) return;
  Protegido([this] { FormClose(); });
  QDialog::reject();
}

void TDialogoFilho::FormShow() {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
}

// The open edit is cancelled first; pending changes are dropped only for a dialog that applies its
// own row.
void TDialogoFilho::FormClose() {
  if (ds_.Active() && Editando()) ds_.Cancel();
  if (AplicaSozinho && ds_.Active() && ds_.ChangeCount() > 0) ds_.CancelUpdates();
}

void TDialogoFilho::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
  // Changes count from this moment, so values the caller filled in beforehand do not trigger the
  // question.
  if (ds_.Active()) retrato_.Tira(ds_);
}

void TDialogoFilho::closeEvent(QCloseEvent* e) {
  if (!PodeFechar()) {
    e->ignore();
    return;
  }
  Protegido([this] { FormClose(); });
  QDialog::closeEvent(e);
}

// If Post throws, the flag is still false and the dialog stays open with the row in edit.
void TDialogoFilho::Confirma() {
  if (Editando()) ds_.Post();
  saindo_ = true;
  close();
}
