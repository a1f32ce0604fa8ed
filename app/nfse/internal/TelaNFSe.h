#pragma once
// What the NFS-e screens share: the handler guard that shows a failure in an "Atenção" box, the
// title bar with the active company and the red "HOMOLOGAÇÃO" banner, labelled edits, and the
// providers whose notes take a list of service items.

#include <QString>
#include <functional>
#include <string>

#include "platform/ui/TMensagem.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace telanfse {

// the handler guard of every screen
using tela::Clique;
using tela::Protegido;

// The title bar: caption, "Empresa ativa: " + the company title, the banner (hidden) and a close
// button.
QWidget* Cabecalho(QWidget* pai, const std::string& titulo, QLabel*& lblEmpresaAtiva,
                   QLabel*& pnAmbiente, QPushButton*& btnFechar);
QString TituloEmpresa();

// A line edit with its label in row `linha`, column pair `coluna` of the grid.
QLineEdit* Campo(QGridLayout* g, int linha, int coluna, const char* nome, const char* rotulo,
                 bool leitura = false);

// Providers whose notes carry a list of service items (the editor then offers several lines).
bool ProvedorAceitaLista(const std::string& xProvedor, bool versao100);

}  // namespace telanfse
