#include "platform/ui/TEstilo.h"

#include <QProxyStyle>
#include <QStyleFactory>

namespace {

class TEstiloPrograma : public QProxyStyle {
 public:
  TEstiloPrograma() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  int styleHint(StyleHint hint, const QStyleOption* opcao, const QWidget* w,
                QStyleHintReturn* retorno) const override {
    // the list drops down below the box; over it, it hid the box and the fields above
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, opcao, w, retorno);
  }
};

}  // namespace

QStyle* CriaEstiloPrograma() { return new TEstiloPrograma; }
