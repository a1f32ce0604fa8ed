#pragma once
// The "save as" dialog of a file the system writes for the operator (a DANFE in PDF, say):
// titled for what is saved, filtered for its kind, and opened in the user's documents folder
// with the proposed name filled in. Runs through ExecutaDialogo, so tests answer it.

#include <QString>
#include <string>

class QWidget;

// The path chosen ("" when cancelled). `filtro` is Qt's ("Arquivo PDF (*.pdf)"); `sufixo` is
// added when the operator typed a name without it.
std::string PerguntaSalvarArquivo(QWidget* pai, const QString& titulo, const QString& filtro,
                                  const QString& sufixo, const std::string& nomeProposto);
// The documents folder the dialog opens in.
QString PastaDocumentos();
