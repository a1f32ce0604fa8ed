#pragma once
// The title bar of the small NF-e dialogs: the title in bold over the active company, and a flat
// "X" at the right (the dialog decides what it does). Widgets placed before the "X" go in with
// Linha->insertWidget(Linha->count() - 1, ...).

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

struct TCabecalhoDialogo {
  QHBoxLayout* Linha;
  QLabel* Titulo;
  QLabel* Empresa;      // "lblEmpresaAtiva"
  QPushButton* Fechar;  // "btnFecharTitulo"
};

// The bar, its title named ANomeTitulo and AAumento points larger than the dialog's font.
TCabecalhoDialogo MontarCabecalhoDialogo(const QString& ATitulo, const char* ANomeTitulo,
                                         int AAumento = 3);
