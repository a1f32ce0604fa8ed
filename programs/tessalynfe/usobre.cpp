/*
 * Builds the whole dialog in its constructor, reading the settings once, so later changes to them
 * show only in a new instance. Logo clicks arrive through the event filter and use site_, while
 * the address label's link uses its own captured copy of the same string. OK closes the dialog
 * through accept.
 */
#include "programs/tessalynfe/usobre.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"

namespace tessalynfe {

namespace {
// The developer's emblem when the installation gives no logo file.
QPixmap LogoPadrao() {
  QPixmap p(96, 96);
  // A new pixmap starts with undefined pixels, so it is cleared first; the 4-pixel margin around
  // the 88-pixel square (4 + 88 + 4 = 96) then stays transparent.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(0x1f, 0x4e, 0x79));
  g.setPen(Qt::NoPen);
  g.drawRoundedRect(QRectF(4, 4, 88, 88), 18, 18);
  g.setPen(Qt::white);
  QFont f;
  f.setBold(true);
  f.setPixelSize(40);
  g.setFont(f);
  g.drawText(QRectF(4, 4, 88, 88), Qt::AlignCenter, "TN");
  return p;
}
}  // namespace

bool TfrmSobre::eventFilter(QObject* o, QEvent* e) {
  // QLabel has no clicked signal, hence the filter. With an empty site_ the release goes on to the
  // base class; otherwise returning true consumes it.
  if (o == imgLogo && e->type() == QEvent::MouseButtonRelease && !site_.empty()) {
    TacUtils::navegaWeb(site_);
    return true;
  }
  return QDialog::eventFilter(o, e);
}

TfrmSobre::TfrmSobre(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSobre");
  setWindowTitle("Sobre Tessaly NF-e");
  auto* raiz = new QVBoxLayout(this);
  lblTitulo = new QLabel("Tessaly NF-e");
  lblTitulo->setObjectName("lblTitulo");
  QFont grande = lblTitulo->font();
  grande.setPointSizeF(grande.pointSizeF() * 1.6);
  grande.setBold(true);
  lblTitulo->setFont(grande);
  lblTitulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(lblTitulo);
  imgLogo = new QLabel;
  imgLogo->setObjectName("imgLogo");
  imgLogo->setAlignment(Qt::AlignCenter);
  imgLogo->setCursor(Qt::PointingHandCursor);
  raiz->addWidget(imgLogo);
  lblVersao = new QLabel(QString::fromStdString(std::string("Versão: ") + kVersaoPrograma));
  lblVersao->setObjectName("lblVersao");
  lblVersao->setAlignment(Qt::AlignCenter);
  raiz->addWidget(lblVersao);
  std::string site, fone, logo;
  // The reads run in order, so if one throws, the earlier values are kept and the rest stay empty.
  // The dialog still opens.
  try {
    site = TacUtils::leKey("sobreEnderecoWeb", "");
    fone = TacUtils::leKey("sobreTelefone", "");
    logo = TacUtils::leKey("sobreLogotipo", TacUtils::PathEXE() + "tessaly_nfe.png");
  } catch (const std::exception& e) {
    qWarning("Sobre: configuração não lida: %s", e.what());
  }
  QPixmap imagem(QString::fromStdString(logo));
  // A path that is empty or can't be loaded gives a null pixmap, which selects the drawn emblem.
  // Scaling keeps proportions: 320x80 becomes 160x40.
  imgLogo->setPixmap(imagem.isNull()
                         ? LogoPadrao()
                         : imagem.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  lblSite = new QLabel(QString::fromStdString(site));
  lblSite->setAlignment(Qt::AlignCenter);
  lblSite->setObjectName("lblSite");
  lblSite->setCursor(Qt::PointingHandCursor);
  // The handler ignores the link's "#" target and opens the captured address, so the HTML escaping
  // below affects only the displayed text.
  connect(lblSite, &QLabel::linkActivated, this, [site] { TacUtils::navegaWeb(site); });
  if (!site.empty())
    lblSite->setText("<a href=\"#\">" + QString::fromStdString(site).toHtmlEscaped() + "</a>");
  raiz->addWidget(lblSite);
  lblTelefone = new QLabel(QString::fromStdString(fone));
  lblTelefone->setObjectName("lblTelefone");
  lblTelefone->setAlignment(Qt::AlignCenter);
  raiz->addWidget(lblTelefone);
  btnOK = new QPushButton("OK");
  btnOK->setObjectName("btnOK");
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  raiz->addWidget(btnOK, 0, Qt::AlignCenter);
  imgLogo->installEventFilter(this);
  site_ = site;
}

}  // namespace tessalynfe
