/*
 * Flattens the text to one line, elides it to the contents width and paints the result, while both
 * size hints stay independent of the full length of a long text.
 */
#include "platform/ui/TRotuloResumido.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The width the label asks for at most: beyond it, the text is cut.
constexpr int kLarguraPedida = 480;

// A run of breaks becomes a single blank: "a\r\rb" gives "a b".
QString UmaLinha(QString t) { return t.replace(QRegularExpression("[\\r\\n]+"), " "); }
}  // namespace

TRotuloResumido::TRotuloResumido(QWidget* parent) : QLabel(parent) {
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
  // Ignored lets the layout size the label without regard to its hinted width.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString TRotuloResumido::Visivel() const {
  return fontMetrics().elidedText(UmaLinha(text()), Qt::ElideRight,
                                  std::max(contentsRect().width(), 0));
}

QSize TRotuloResumido::sizeHint() const {
  // A text 2000 pixels wide asks for 480 plus the margins.
  const int largura = std::min(fontMetrics().horizontalAdvance(UmaLinha(text())), kLarguraPedida);
  const QMargins m = contentsMargins();
  return {largura + m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

QSize TRotuloResumido::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {0, fontMetrics().height() + m.top() + m.bottom()};
}

void TRotuloResumido::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  p.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, Visivel());
}
