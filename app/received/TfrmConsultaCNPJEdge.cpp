/*
 * Builds the dialog's widgets in code and keeps the CNPJ twice: as given in cnpj_, and behind a
 * prefix in the label.
 */
#include "app/received/TfrmConsultaCNPJEdge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConsultaCNPJEdge::TfrmConsultaCNPJEdge(QWidget* parent) : QDialog(parent) {
  setObjectName("frmConsultaCNPJEdge");
  setWindowTitle("Consultar dados na Receita Federal");
  auto* v = new QVBoxLayout(this);
  lblCNPJ = new QLabel("CNPJ: ");
  lblCNPJ->setObjectName("lblCNPJ");
  lblAviso = new QLabel(QString::fromUtf8(kIndisponivel));
  lblAviso->setObjectName("lblAviso");
  lblAviso->setWordWrap(true);
  v->addWidget(lblCNPJ);
  v->addWidget(lblAviso, 1);
  auto* h = new QHBoxLayout;
  h->addStretch();
  btnCancelar = new QPushButton("&Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  h->addWidget(btnCancelar);
  // Until this call btnCancelar has no parent, because h belonged to no widget. Joining the
  // dialog's layout makes the dialog its parent, which then deletes it.
  v->addLayout(h);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 180);
}

void TfrmConsultaCNPJEdge::SetCNPJConsultar(const std::string& cnpj) {
  cnpj_ = cnpj;
  lblCNPJ->setText(QString::fromStdString("CNPJ: " + cnpj));
}
