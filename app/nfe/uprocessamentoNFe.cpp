/*
 * Builds a read-only grid window and shows the data set it is given. ChamaForm calls Mostra to
 * title the columns and attach a new model, then runs the window modally; the set must stay alive
 * while the grid uses it.
 */
#include "app/nfe/uprocessamentoNFe.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TfrmFundo.h"

TfrmProcessamentoNFe::TfrmProcessamentoNFe(QWidget* parent) : QDialog(parent) {
  setObjectName("frmProcessamentoNFe");
  setWindowTitle("Processamento das NF-e");
  auto* raiz = new QVBoxLayout(this);
  lblEmpresa = new QLabel(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);
  grid = new QTableView;
  grid->setObjectName("grid");
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(grid, 1);
  auto* lb = new QHBoxLayout;
  lb->addStretch();
  BitBtn1 = new QPushButton("&Fechar");
  BitBtn1->setObjectName("BitBtn1");
  lb->addWidget(BitBtn1);
  raiz->addLayout(lb);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  resize(720, 320);
}

// Detaches before modelo_ is destroyed, which happens ahead of the child widgets.
TfrmProcessamentoNFe::~TfrmProcessamentoNFe() { grid->setModel(nullptr); }

void TfrmProcessamentoNFe::Mostra(TClientDataSet& ds) {
  const std::pair<const char*, const char*> titulos[] = {
      {"Numero", "Número NF-e"}, {"Serie", "Série NF-e"}, {"Motivo", "Mensagem"}};
  // Fields missing from the set are skipped, so it may carry only some of them.
  for (const auto& [campo, titulo] : titulos)
    if (TField* f = ds.FindField(campo)) f->DisplayLabel = titulo;
  // The grid lets go of the old model first, because the next assignment destroys it; widths
  // follow once the new columns exist.
  grid->setModel(nullptr);
  modelo_ = std::make_unique<TDataSetModel>(ds);
  grid->setModel(modelo_.get());
  grid->setColumnWidth(0, 110);
  grid->setColumnWidth(1, 90);
}

void TfrmProcessamentoNFe::ChamaForm(TClientDataSet& ds) {
  Mostra(ds);
  ExecutaModal(*this);
}
