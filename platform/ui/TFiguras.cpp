/*
 * Paints the status discs and shortcut pictures with QPainter and keeps each result in one map
 * under a text key. The status functions look a code up in a table of colour and mark, then have
 * the disc drawn if the map lacks it. Shortcuts are drawn in a 32-unit square and scaled to the
 * size asked for. The delegate at the end gets its pictures from a function given to it, so it
 * depends on no particular status table.
 */
#include "platform/ui/TFiguras.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <map>
#include <mutex>

namespace {

// Pictures are drawn once; the kept ones are shared copies (QPixmap is implicitly shared).
QPixmap Guardada(const std::string& chave, const std::function<QPixmap()>& desenha) {
  // One map serves all the kinds, so the keys carry a prefix ("cad-", "nfe-", "man-", "atalho-").
  // Without it, code "1" of one table could return the picture of another.
  static std::map<std::string, QPixmap> guardadas;
  static std::mutex m;
  // The lock stays held while desenha runs. The mutex is not recursive, so a drawing function must
  // not call Guardada itself, directly or through a picture function.
  std::lock_guard<std::mutex> lk(m);
  auto it = guardadas.find(chave);
  if (it != guardadas.end()) return it->second;
  return guardadas[chave] = desenha();
}

QPixmap Tela(int tamanho) {
  QPixmap p(tamanho, tamanho);
  // A new QPixmap has undefined contents; the fill makes what is not painted show the background
  // behind it.
  p.fill(Qt::transparent);
  return p;
}

enum class TMarca { mVisto, mBarra, mX, mRelogio, mPausa, mAnel, mNenhuma, mPonto };

// A disc of 16 pixels with a white mark on it (the ring is a hollow disc with no mark).
QPixmap Disco(const QColor& cor, TMarca marca) {
  QPixmap p = Tela(TFiguras::kTamanhoSituacao);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  if (marca == TMarca::mAnel) {
    g.setPen(QPen(cor, 2.5));
    g.setBrush(Qt::NoBrush);
    // The pen is centred on the outline: 2.5 wide on a circle from 2.25 to 13.75, it paints from 1
    // to 15 and leaves the square a one-pixel margin.
    g.drawEllipse(QRectF(2.25, 2.25, 11.5, 11.5));
    return p;
  }
  g.setPen(QPen(cor.darker(130), 1));
  g.setBrush(cor);
  // The half-pixel inset leaves room for half of the one-pixel border, so the disc fills the
  // square from 0 to 16 exactly.
  g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  QPen branco(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  g.setPen(branco);
  g.setBrush(Qt::NoBrush);
  switch (marca) {
    case TMarca::mVisto:
      g.drawPolyline(QPolygonF({QPointF(4.2, 8.3), QPointF(6.8, 10.9), QPointF(11.8, 5.2)}));
      break;
    case TMarca::mBarra:
      g.drawLine(QPointF(4.3, 8), QPointF(11.7, 8));
      break;
    case TMarca::mX:
      g.drawLine(QPointF(5, 5), QPointF(11, 11));
      g.drawLine(QPointF(11, 5), QPointF(5, 11));
      break;
    case TMarca::mRelogio:
      // Thinner than the common white pen, as the two hands meet at the centre (8, 8).
      g.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(QPointF(8, 8), QPointF(8, 3.8));
      g.drawLine(QPointF(8, 8), QPointF(11.2, 9.6));
      break;
    case TMarca::mPausa:
      g.drawLine(QPointF(6, 4.8), QPointF(6, 11.2));
      g.drawLine(QPointF(10, 4.8), QPointF(10, 11.2));
      break;
    case TMarca::mPonto:
      g.setPen(Qt::NoPen);
      g.setBrush(Qt::white);
      g.drawEllipse(QRectF(5.5, 5.5, 5, 5));
      break;
    // The ring has returned above, so in practice just mNenhuma arrives here and keeps its plain
    // disc.
    case TMarca::mAnel:
    case TMarca::mNenhuma:
      break;
  }
  return p;
}

// A sheet of paper with a folded corner and text lines, in a 32-pixel design square.
void Folha(QPainter& g) {
  // The outline cuts the top right corner from (20, 3) to (26, 9); the darker triangle drawn later
  // over that cut is the fold.
  QPainterPath folha;
  folha.moveTo(7, 3);
  folha.lineTo(20, 3);
  folha.lineTo(26, 9);
  folha.lineTo(26, 29);
  folha.lineTo(7, 29);
  folha.closeSubpath();
  g.setPen(QPen(QColor(90, 100, 115), 1.2));
  g.setBrush(QColor(250, 250, 252));
  g.drawPath(folha);
  g.setBrush(QColor(215, 220, 228));
  g.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
  g.setPen(QPen(QColor(150, 160, 175), 1.4));
  for (double y : {12.0, 15.5, 19.0}) g.drawLine(QPointF(10, y), QPointF(23, y));
}

void Produtos(QPainter& g) {
  // a closed carton seen from above and in front
  const QColor frente(205, 140, 70), topo(232, 180, 110), lado(170, 110, 50);
  g.setPen(QPen(QColor(110, 70, 30), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(topo);
  // The three faces share their corner points, (18, 14) being common to all of them. Moving a
  // shared corner means changing it in each face, or a gap opens.
  g.drawPolygon(QPolygonF({QPointF(4, 11), QPointF(14, 5), QPointF(28, 8), QPointF(18, 14)}));
  g.setBrush(frente);
  g.drawPolygon(QPolygonF({QPointF(4, 11), QPointF(18, 14), QPointF(18, 29), QPointF(4, 25)}));
  g.setBrush(lado);
  g.drawPolygon(QPolygonF({QPointF(18, 14), QPointF(28, 8), QPointF(28, 23), QPointF(18, 29)}));
  // the tape across the lid
  g.setPen(QPen(QColor(245, 230, 200), 2.2, Qt::SolidLine, Qt::FlatCap));
  g.drawLine(QPointF(9, 8), QPointF(23, 11.2));
}

void Destinatario(QPainter& g) {
  // a person: head and shoulders
  const QColor cor(40, 110, 190);
  g.setPen(QPen(cor.darker(130), 1.2));
  g.setBrush(cor);
  g.drawEllipse(QRectF(10.5, 3.5, 11, 11));
  QPainterPath ombros;
  ombros.moveTo(4, 29);
  ombros.cubicTo(4, 19, 10, 16.5, 16, 16.5);
  ombros.cubicTo(22, 16.5, 28, 19, 28, 29);
  ombros.closeSubpath();
  g.drawPath(ombros);
}

// The badge is a circle of radius 7 centred on (24, 24). It must be painted after the sheet, whose
// lower right corner it covers, and before the white mark that goes on it.
void Selo(QPainter& g, const QColor& cor) {
  g.setPen(QPen(cor.darker(130), 1));
  g.setBrush(cor);
  g.drawEllipse(QRectF(17, 17, 14, 14));
}

void GerenciarNFe(QPainter& g) {
  // an invoice with a tick: issued documents
  Folha(g);
  Selo(g, QColor(30, 150, 70));
  g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.drawPolyline(QPolygonF({QPointF(20.5, 24.2), QPointF(23, 26.7), QPointF(27.6, 21.5)}));
}

void Manifesto(QPainter& g) {
  // an invoice with an arrow coming in: documents issued to the company
  Folha(g);
  Selo(g, QColor(40, 110, 190));
  g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.drawLine(QPointF(24, 20.5), QPointF(24, 27.5));
  g.drawPolyline(QPolygonF({QPointF(20.8, 24.6), QPointF(24, 27.8), QPointF(27.2, 24.6)}));
}

void GerenciarNFSe(QPainter& g) {
  // an invoice with a gear: service invoices
  Folha(g);
  Selo(g, QColor(200, 120, 20));
  g.setPen(QPen(Qt::white, 1.6));
  g.setBrush(Qt::NoBrush);
  const QPointF c(24, 24);
  g.drawEllipse(c, 2.2, 2.2);
  // Six teeth, 60 degrees apart, run from radius 3.2 to 4.6 around the hub of radius 2.2. The
  // first, at angle 0, goes from (27.2, 24) to (28.6, 24).
  for (int i = 0; i < 6; ++i) {
    const double a = i * 3.14159265358979 / 3;
    g.drawLine(c + QPointF(3.2 * std::cos(a), 3.2 * std::sin(a)),
               c + QPointF(4.6 * std::cos(a), 4.6 * std::sin(a)));
  }
}

}  // namespace

namespace TFiguras {

QPixmap SituacaoCadastro(bool ativo) {
  return Guardada(ativo ? "cad-A" : "cad-I", [ativo] {
    return ativo ? Disco(QColor(40, 160, 70), TMarca::mVisto)
                 : Disco(QColor(205, 45, 45), TMarca::mBarra);
  });
}

// Has the signature of TDelegateFigura::TEscolha, so it can be given to a delegate directly.
QPixmap SituacaoCadastroValor(const std::string& valor) {
  if (valor == "A") return SituacaoCadastro(true);
  if (valor == "I") return SituacaoCadastro(false);
  return {};
}

namespace {
struct TDefSituacao {
  const char* codigo;
  QColor cor;
  TMarca marca;
};
const TDefSituacao* DefSituacao(const std::string& s) {
  // Static, so the pointer returned into the table stays valid after the call. The picture and
  // CorSituacaoNFe both read this table and therefore agree on the colour.
  static const TDefSituacao defs[] = {
      {"0", QColor(140, 140, 140), TMarca::mAnel}, {"1", QColor(40, 160, 70), TMarca::mVisto},
      {"2", QColor(205, 45, 45), TMarca::mX},      {"4", QColor(225, 150, 20), TMarca::mRelogio},
      {"5", QColor(110, 40, 140), TMarca::mBarra}, {"9", QColor(40, 100, 200), TMarca::mPausa}};
  for (const TDefSituacao& d : defs)
    if (s == d.codigo) return &d;
  return nullptr;
}
}  // namespace

QPixmap SituacaoNFe(const std::string& s) {
  const TDefSituacao* d = DefSituacao(s);
  if (!d) return {};
  // An unknown code has returned before this point, so it neither draws nor adds a key to the map.
  return Guardada(std::string("nfe-") + d->codigo, [d] { return Disco(d->cor, d->marca); });
}

QColor CorSituacaoNFe(const std::string& s) {
  const TDefSituacao* d = DefSituacao(s);
  return d ? d->cor : QColor();
}

QPixmap SituacaoManifesto(const std::string& letra) {
  // Being static, the table also outlives the lambda below, which holds a reference to its entry
  // and runs inside Guardada.
  static const struct {
    const char* letra;
    QColor cor;
    TMarca marca;
  } defs[] = {
      {"S", QColor(36, 212, 23), TMarca::mNenhuma}, {"F", QColor(22, 64, 201), TMarca::mVisto},
      {"D", QColor(168, 168, 168), TMarca::mX},     {"C", QColor(212, 13, 13), TMarca::mPonto},
      {"N", QColor(255, 31, 158), TMarca::mBarra},  {"O", QColor(230, 255, 5), TMarca::mPausa}};
  for (const auto& d : defs)
    if (letra == d.letra)
      return Guardada(std::string("man-") + d.letra, [&d] { return Disco(d.cor, d.marca); });
  return {};
}

QPixmap Atalho(TFiguraAtalho figura, int tamanho) {
  // The size is part of the key: faProdutos at 32 and at 48 pixels is kept as "atalho-0-32" and
  // "atalho-0-48", each drawn at its own size and not stretched from the other.
  const std::string chave =
      "atalho-" + std::to_string(static_cast<int>(figura)) + "-" + std::to_string(tamanho);
  return Guardada(chave, [figura, tamanho] {
    QPixmap p = Tela(tamanho);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit design onto the pixmap. At 48 pixels the factor is 1.5, so the foot of the
    // sheet at 29 lands on 43.5. Dividing by 32.0 avoids integer division, which would give 1.
    g.scale(tamanho / 32.0, tamanho / 32.0);
    switch (figura) {
      case TFiguraAtalho::faProdutos:
        Produtos(g);
        break;
      case TFiguraAtalho::faDestinatario:
        Destinatario(g);
        break;
      case TFiguraAtalho::faGerenciarNFe:
        GerenciarNFe(g);
        break;
      case TFiguraAtalho::faManifesto:
        Manifesto(g);
        break;
      case TFiguraAtalho::faGerenciarNFSe:
        GerenciarNFSe(g);
        break;
    }
    return p;
  });
}

}  // namespace TFiguras

TDelegateFigura::TDelegateFigura(TEscolha escolha, int x, int y, QObject* parent)
    : QStyledItemDelegate(parent), escolha_(std::move(escolha)), x_(x), y_(y) {}

// A cell refused by the column test goes to the base delegate whole. For the others the style
// paints the background first and the picture goes over it.
void TDelegateFigura::paint(QPainter* p, const QStyleOptionViewItem& opcao,
                            const QModelIndex& i) const {
  if (!Figura(i)) {
    QStyledItemDelegate::paint(p, opcao, i);
    return;
  }
  // the cell as the style draws it (selection, alternate rows), without its text
  QStyleOptionViewItem o = opcao;
  // Fills the option from the model, text and icon included, so the clearing must come after it.
  initStyleOption(&o, i);
  o.text.clear();
  o.icon = QIcon();
  o.features &= ~QStyleOptionViewItem::HasDecoration;
  // The option may carry no widget, as when a cell is painted straight onto an image; the
  // application's style then stands in.
  QStyle* estilo = o.widget ? o.widget->style() : QApplication::style();
  estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
  const QPixmap figura = escolha_(i.data(Qt::EditRole).toString().toStdString());
  if (figura.isNull()) return;
  // Pixmap height is in device pixels while the cell is in logical ones: 32 device pixels at a
  // ratio of 2 count as 16.
  const int alto = static_cast<int>(figura.height() / figura.devicePixelRatio());
  // With a negative y_, a 16-pixel picture in a 20-pixel row starts 2 pixels below the top.
  const int y =
      y_ >= 0 ? opcao.rect.top() + y_ : opcao.rect.top() + (opcao.rect.height() - alto) / 2;
  p->save();
  // Keeps the picture from spilling into the next cell when the column is narrower than offset
  // plus picture. The save and restore around it give the view its painter back without this clip.
  p->setClipRect(opcao.rect);
  p->drawPixmap(opcao.rect.left() + x_, y, figura);
  p->restore();
}

QSize TDelegateFigura::sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& i) const {
  QSize s = QStyledItemDelegate::sizeHint(opcao, i);
  if (!Figura(i)) return s;
  // With x_ at 20 the cell asks for at least 20 + 16 + 4 = 40 pixels of width, and for at least 18
  // of height. A larger size from the base delegate is kept.
  const int minimo = x_ + TFiguras::kTamanhoSituacao + 4;
  return {std::max(s.width(), minimo), std::max(s.height(), TFiguras::kTamanhoSituacao + 2)};
}
