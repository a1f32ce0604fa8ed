#include "programs/tessalynfe/usobre.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"

TfrmSobre::TfrmSobre(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSobre");
  setWindowTitle("Sobre Tessaly NF-e");
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(kNomePrograma));
  lblVersao = new QLabel(QString::fromStdString(std::string("Versão: ") + kVersaoPrograma));
  lblVersao->setObjectName("lblVersao");
  raiz->addWidget(lblVersao);
  std::string site, fone;
  try {
    site = TacUtils::leKey("sobreEnderecoWeb", "");
    fone = TacUtils::leKey("sobreTelefone", "");
  } catch (...) {
  }
  lblSite = new QLabel(QString::fromStdString(site));
  lblSite->setObjectName("lblSite");
  lblSite->setCursor(Qt::PointingHandCursor);
  connect(lblSite, &QLabel::linkActivated, this, [site] { TacUtils::navegaWeb(site); });
  if (!site.empty())
    lblSite->setText("<a href=\"#\">" + QString::fromStdString(site).toHtmlEscaped() + "</a>");
  raiz->addWidget(lblSite);
  lblTelefone = new QLabel(QString::fromStdString(fone));
  lblTelefone->setObjectName("lblTelefone");
  raiz->addWidget(lblTelefone);
  btnOK = new QPushButton("OK");
  btnOK->setObjectName("btnOK");
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  raiz->addWidget(btnOK);
}
