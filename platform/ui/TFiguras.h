#pragma once
// The small pictures of the screens, painted in code (no image files to ship or lose): the
// active/inactive status of the register lists, the invoice statuses of the management grid and
// the pictures of the main window's shortcut panel. Each picture differs from its sisters in
// shape as well as colour, so it reads also without colour. Pictures are made once per kind and
// size and kept; they need a QGuiApplication.
//
// TDelegateFigura draws a grid column as pictures: the cell's stored value (its edit role)
// chooses the picture, placed a fixed number of pixels from the cell's left edge and below its
// top; a value without a picture leaves the cell empty. The cell's text is never drawn. Set on a
// whole grid, it draws only the cells its column test accepts as pictures, the others as usual.

#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>
#include <string>

enum class TFiguraAtalho {
  faProdutos,
  faDestinatario,
  faGerenciarNFe,
  faManifesto,
  faGerenciarNFSe
};

namespace TFiguras {
inline constexpr int kTamanhoSituacao = 16;  // pixels, square
// Green disc with a tick ("A", active) or red disc with a bar ("I", inactive).
QPixmap SituacaoCadastro(bool ativo);
// The register status by its stored value: "A", "I"; null for any other value.
QPixmap SituacaoCadastroValor(const std::string& valor);
// Invoice status "0" not issued, "1" authorised, "2" cancelled, "4" in processing, "5" denied,
// "9" not released; null for any other value.
QPixmap SituacaoNFe(const std::string& situacao);
// The colour of that disc (grey, green, red, orange, purple, blue), for the cells that paint the
// status in it; invalid for another value.
QColor CorSituacaoNFe(const std::string& situacao);
// The manifest situation of a received document: "S" none yet (green), "F" confirmation (blue),
// "D" unknown operation (grey), "C" awareness (red), "N" not performed (magenta), "O" CT-e
// disagreement (yellow); null for any other letter.
QPixmap SituacaoManifesto(const std::string& letra);
// A shortcut picture, `tamanho` pixels square.
QPixmap Atalho(TFiguraAtalho figura, int tamanho = 32);
}  // namespace TFiguras

class TDelegateFigura : public QStyledItemDelegate {
 public:
  using TEscolha = std::function<QPixmap(const std::string& valor)>;
  // `y` < 0 centres the picture vertically.
  TDelegateFigura(TEscolha escolha, int x, int y, QObject* parent = nullptr);
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override;
  QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& i) const override;
  // Which cells are pictures (unset: every cell).
  std::function<bool(const QModelIndex&)> Coluna;

 private:
  bool Figura(const QModelIndex& i) const { return !Coluna || Coluna(i); }
  TEscolha escolha_;
  int x_, y_;
};
