/*
 * Runs a QFileDialog through ExecutaDialogo and hands back the chosen path as a std::string. It
 * writes no file itself, though it creates the documents folder when that is missing.
 */
#include "platform/ui/TDialogoArquivo.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "platform/ui/TDialogoModal.h"

QString PastaDocumentos() {
  QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (p.isEmpty()) p = QDir::homePath();
  // a desktop without the folder yet: the dialog would fall back to the program's folder
  QDir().mkpath(p);
  return p;
}

std::string PerguntaSalvarArquivo(QWidget* pai, const QString& titulo, const QString& filtro,
                                  const QString& sufixo, const std::string& nomeProposto) {
  QFileDialog d(pai, titulo);
  d.setObjectName("dlgSalvarArquivo");
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setNameFilter(filtro);
  d.setDefaultSuffix(sufixo);
  d.setDirectory(PastaDocumentos());
  d.selectFile(QString::fromStdString(nomeProposto));
  // Cancelling and accepting without a file both give the empty string, so a caller has one value
  // to test.
  if (ExecutaDialogo(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().front().toStdString();
}
