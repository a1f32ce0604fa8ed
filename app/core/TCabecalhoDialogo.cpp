/*
 * Builds the title bar and hands back its pieces, without connecting the button or filling in the
 * company text. The widgets have no parent yet: they get one when the dialog puts Linha into its
 * own layout.
 */
#include "app/core/TCabecalhoDialogo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCabecalhoDialogo MontarCabecalhoDialogo(const QString& ATitulo, const char* ANomeTitulo,
                                         int AAumento) {
  TCabecalhoDialogo c;
  c.Linha = new QHBoxLayout;
  auto* textos = new QVBoxLayout;
  c.Titulo = new QLabel(ATitulo);
  c.Titulo->setObjectName(ANomeTitulo);
  QFont f = c.Titulo->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + AAumento);
  c.Titulo->setFont(f);
  c.Empresa = new QLabel;
  c.Empresa->setObjectName("lblEmpresaAtiva");
  textos->addWidget(c.Titulo);
  textos->addWidget(c.Empresa);
  c.Linha->addLayout(textos, 1);
  c.Fechar = new QPushButton("X");
  c.Fechar->setObjectName("btnFecharTitulo");
  c.Fechar->setFlat(true);
  // Without this, Enter in a dialog could press the "X".
  c.Fechar->setAutoDefault(false);
  c.Linha->addWidget(c.Fechar, 0, Qt::AlignTop);
  return c;
}
