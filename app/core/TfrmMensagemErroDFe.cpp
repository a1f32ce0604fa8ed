/*
 * Shows the message of the list's current row and keeps it current through a listener on the
 * dataset. The constructor builds the widgets, registers the listener and fills the text once;
 * Mostra does each later refresh. The dataset is held by reference and must outlive the window,
 * whose destructor still uses it.
 */
#include "app/core/TfrmMensagemErroDFe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "platform/data/TClientDataSet.h"

TfrmMensagemErroDFe::TfrmMensagemErroDFe(TClientDataSet& dsErro, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ds_(dsErro) {
  setObjectName("frmMensagemErroDFe");
  setWindowTitle("Mensagem Erro");
  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QHBoxLayout;
  auto* textos = new QVBoxLayout;
  lblTitulo = new QLabel("Mensagem de Retorno");
  lblTitulo->setObjectName("lblTitulo");
  QFont f = lblTitulo->font();
  f.setBold(true);
  lblTitulo->setFont(f);
  lblEmpresaAtiva = new QLabel;
  lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
  textos->addWidget(lblTitulo);
  textos->addWidget(lblEmpresaAtiva);
  cab->addLayout(textos, 1);
  btnFechar = new QPushButton("X");
  btnFechar->setObjectName("btnFechar");
  btnFechar->setFlat(true);
  btnFechar->setAutoDefault(false);
  cab->addWidget(btnFechar, 0, Qt::AlignTop);
  raiz->addLayout(cab);
  memMensagem = new QTextEdit;
  memMensagem->setObjectName("memMensagem");
  memMensagem->setReadOnly(true);
  memMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  raiz->addWidget(memMensagem);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  // Registered after memMensagem exists, since the callback writes to it. The direct call that
  // follows supplies the first text, as no dataset event is needed for it.
  listener_ = ds_.AddListener([this](TDataEvent) { Mostra(); });
  Mostra();
  resize(560, 340);
}

// The callback holds this window's pointer, so it must go before the window does.
TfrmMensagemErroDFe::~TfrmMensagemErroDFe() { ds_.RemoveListener(listener_); }

// Read at each showing, so a window opened again carries the company selected by then.
void TfrmMensagemErroDFe::showEvent(QShowEvent* e) {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  QDialog::showEvent(e);
}

void TfrmMensagemErroDFe::Mostra() {
  // A closed list, a missing field or an empty list all lead to an empty text box.
  TField* f = ds_.Active() ? ds_.FindField("Mesagem") : nullptr;
  // the message as plain text: a reply of the authority never becomes markup
  memMensagem->setPlainText(f && !ds_.IsEmpty() ? QString::fromStdString(f->AsString())
                                                : QString());
}
