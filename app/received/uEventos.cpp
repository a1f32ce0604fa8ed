/*
 * Shows an already filled event dataset in a frameless dialog with one grid that does not allow
 * editing. The constructor first hides the dataset's fields, then shows two of them under their
 * own captions, and only then hangs the model and the text delegate on the grid. These settings
 * are made on the caller's own dataset, not on a copy kept here.
 */
#include "app/received/uEventos.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/received/internal/TelaFerramenta.h"
#include "platform/data/TDataSetModel.h"

namespace {
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TextoCelula;
using tela_ferramenta::TextoEmpresaAtiva;
}  // namespace

namespace {
// The moments as dd/mm/yyyy hh:mm:ss.
class TDelegateEventos : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base call fills the whole option from the model, the text included, so the replacement has
  // to come after it.
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
    QStyledItemDelegate::initStyleOption(o, i);
    o->text = TextoCelula(i);
  }
};
}  // namespace

TfrmEventos::TfrmEventos(TClientDataSet& ev, QWidget* parent) : QDialog(parent) {
  setObjectName("frmEventos");
  setWindowTitle("Eventos DF-e");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setStyleSheet("#frmEventos { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  TCabecalho cab = CriaCabecalho(this, "Eventos DF-e", false);
  Label46 = cab.lblTitulo;
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  btnFechar = cab.btnFechar;
  raiz->addWidget(cab.Painel);
  gridEventos = new QTableView;
  gridEventos->setObjectName("gridEventos");
  gridEventos->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridEventos->setSelectionMode(QAbstractItemView::SingleSelection);
  gridEventos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridEventos->setAlternatingRowColors(true);
  gridEventos->setStyleSheet("QTableView { alternate-background-color: rgb(242, 242, 242); }");
  gridEventos->verticalHeader()->hide();
  gridEventos->verticalHeader()->setDefaultSectionSize(18);
  gridEventos->horizontalHeader()->setFixedHeight(20);
  gridEventos->horizontalHeader()->setStretchLastSection(true);
  auto* corpo = new QVBoxLayout;
  corpo->setContentsMargins(10, 10, 10, 10);
  corpo->addWidget(gridEventos);
  raiz->addLayout(corpo, 1);
  // With everything hidden first, keys and other technical fields do not turn up as columns; the
  // lookups below tolerate a missing field.
  for (int i = 0; i < ev.FieldCount(); ++i) ev.Fields(i).Visible = false;
  if (TField* f = ev.FindField("DFE_DESCRICAO_EVENTO")) {
    f->Visible = true;
    f->DisplayLabel = "Evento";
  }
  if (TField* f = ev.FindField("DFEEVENT_DATA_HORA")) {
    f->Visible = true;
    f->DisplayLabel = "Data e Hora do Evento";
  }
  model_ = std::make_unique<TDataSetModel>(ev);
  gridEventos->setModel(model_.get());
  // A view does not take ownership of its delegate, so the grid is passed as the parent that
  // deletes it.
  gridEventos->setItemDelegate(new TDelegateEventos(gridEventos));
  // Only the first column gets a width; the last one stretches over the rest.
  gridEventos->setColumnWidth(0, 280);
  connect(btnFechar, &QPushButton::clicked, this, [this] { accept(); });
  resize(680, 338);
}

// The grid is a child widget and is deleted by the base class after model_ is gone, so it lets go
// of the model here.
TfrmEventos::~TfrmEventos() { gridEventos->setModel(nullptr); }

void TfrmEventos::showEvent(QShowEvent* e) {
  lblEmpresaAtiva->setText(TextoEmpresaAtiva());
  QDialog::showEvent(e);
}
