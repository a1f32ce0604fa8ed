/*
 * Builds and fills a modal list of occurrences for the active company. ChamaForm loads the reasons
 * through Carrega and then blocks in exec() until one of the two close buttons accepts the dialog.
 * The company shown comes from the shared working context, not from the caller.
 */
#include "app/core/unfeocorrencias.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TCabecalhoDialogo.h"

TfrmNFeOcorrencias::TfrmNFeOcorrencias(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNFeOcorrencias");
  setWindowTitle("NF-e Ocorrências");
  auto* raiz = new QVBoxLayout(this);
  const TCabecalhoDialogo cab = MontarCabecalhoDialogo("Ocorrências NF-e", "lblInfo");
  lblInfo = cab.Titulo;
  lblEmpresaAtiva = cab.Empresa;
  btnFecharTitulo = cab.Fechar;
  raiz->addLayout(cab.Linha);
  gridOcorrencias = new QTableWidget(0, 1);
  gridOcorrencias->setObjectName("gridOcorrencias");
  gridOcorrencias->setHorizontalHeaderLabels({"Ocorrência"});
  gridOcorrencias->horizontalHeader()->setStretchLastSection(true);
  // Row heights follow the wrapped text, so a long reason is shown whole instead of being cut to
  // one line.
  gridOcorrencias->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  gridOcorrencias->setWordWrap(true);
  gridOcorrencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(gridOcorrencias, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnFechar = new QPushButton("&Fechar");
  btnFechar->setObjectName("btnFechar");
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);
  stbStatus = new QStatusBar;
  stbStatus->setSizeGripEnabled(false);
  raiz->addWidget(stbStatus);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnFecharTitulo, &QPushButton::clicked, this, &QDialog::accept);
  resize(700, 420);
}

// The title is read at each showing and not in the constructor, so a dialog built before a change
// of company still names the current one.
void TfrmNFeOcorrencias::showEvent(QShowEvent* e) {
  setWindowTitle(QString::fromStdString("NF-e Ocorrências - Empresa ativa: " + tituloEmpresa));
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  QDialog::showEvent(e);
}

void TfrmNFeOcorrencias::Carrega(const std::vector<std::string>& motivos) {
  // Sets the row count to the new list, so a second load leaves no rows of a longer earlier one;
  // an empty list gives "0 ocorrências".
  gridOcorrencias->setRowCount(static_cast<int>(motivos.size()));
  for (int i = 0; i < static_cast<int>(motivos.size()); ++i) {
    // the authority's text shown as it came, never as markup
    auto* item = new QTableWidgetItem(QString::fromStdString(motivos[static_cast<size_t>(i)]));
    // The table takes ownership of the item and deletes the one it replaces.
    gridOcorrencias->setItem(i, 0, item);
  }
  gridOcorrencias->resizeRowsToContents();
  stbStatus->showMessage(QString::number(motivos.size()) +
                         (motivos.size() == 1 ? " ocorrência" : " ocorrências"));
}

void TfrmNFeOcorrencias::ChamaForm(TFormulario, const std::vector<std::string>& motivos) {
  Carrega(motivos);
  exec();
}
