/*
 * Builds the widgets the NFS-e screens have in common and decides which providers take several
 * service items. The builders set object names and layout but connect no signals, so the calling
 * screen wires the behaviour through the pointers it gets back.
 */
#include "app/nfse/internal/TelaNFSe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <set>

#include "app/core/ContextoTrabalho.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/TMensagem.h"

namespace telanfse {

QString TituloEmpresa() { return QString::fromStdString("Empresa ativa: " + tituloEmpresa); }

// The three reference parameters are outputs, overwritten here. The widgets belong to the bar and
// the bar to `pai`, so the caller must not use them after that parent is gone. The company label
// takes the title as it is now; a later change needs its text set again.
QWidget* Cabecalho(QWidget* pai, const std::string& titulo, QLabel*& lblEmpresaAtiva,
                   QLabel*& pnAmbiente, QPushButton*& btnFechar) {
  auto* w = new QWidget(pai);
  w->setObjectName("pnlTopo");
  w->setAutoFillBackground(true);
  w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The first selector matches the object name set above, so renaming the bar loses its
  // background.
  w->setStyleSheet("#pnlTopo { background-color: #2B3A55; } QLabel { color: white; }");
  auto* h = new QHBoxLayout(w);
  auto* t = new QLabel(QString::fromStdString(titulo), w);
  t->setObjectName("lblTitulo");
  QFont f = t->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  t->setFont(f);
  h->addWidget(t);
  h->addStretch();
  pnAmbiente = new QLabel("HOMOLOGAÇÃO", w);
  pnAmbiente->setObjectName("pnAmbiente");
  pnAmbiente->setStyleSheet(
      "QLabel { background: #c0392b; color: white; font-weight: bold; padding: 4px 12px; }");
  pnAmbiente->setVisible(false);
  h->addWidget(pnAmbiente);
  lblEmpresaAtiva = new QLabel(TituloEmpresa(), w);
  lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
  h->addWidget(lblEmpresaAtiva);
  btnFechar = new QPushButton("X", w);
  btnFechar->setObjectName("btnFecharTopo");
  btnFechar->setFlat(true);
  // Inside a dialog, an auto-default button could be pressed by Enter and close the screen.
  btnFechar->setAutoDefault(false);
  btnFechar->setFixedWidth(32);
  h->addWidget(btnFechar);
  return w;
}

QLineEdit* Campo(QGridLayout* g, int linha, int coluna, const char* nome, const char* rotulo,
                 bool leitura) {
  // Both widgets start without a parent; the grid's widget takes ownership of them.
  auto* l = new QLabel(QString::fromUtf8(rotulo));
  auto* e = new QLineEdit;
  e->setObjectName(nome);
  e->setReadOnly(leitura);
  if (leitura) e->setEnabled(false);
  e->setMinimumWidth(110);
  // Each pair takes two grid columns: `coluna` 1 puts the label in 2 and the edit in 3.
  g->addWidget(l, linha, coluna * 2);
  g->addWidget(e, linha, coluna * 2 + 1);
  return e;
}

// Names match exactly, case included, and an unlisted one gives false. "EL" counts only when
// `versao100` is true.
bool ProvedorAceitaLista(const std::string& xProvedor, bool versao100) {
  static const std::set<std::string> lista = {
      "Agili",   "AssessorPublico", "Bauhaus",   "CTA",     "CTAConsult", "EloTech", "Equiplano",
      "Facundo", "FGMaiss",         "fintelISS", "Governa", "Infisc",     "IPM",     "ISSDSF",
      "RLZ",     "Simple",          "SimplISS",  "SmarAPD", "SoftPlan",   "WebFisco"};
  return lista.count(xProvedor) > 0 || (xProvedor == "EL" && versao100);
}

}  // namespace telanfse
