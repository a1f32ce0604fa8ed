/*
 * Opens the PDF manual from the program's folder, preferring the desktop's viewer and falling back
 * on a window of its own. AbreManual checks the file, asks VisualizadorPdf whether a viewer is
 * configured, and builds TfrmManual only when none is or xdg-open cannot be started. Failures
 * reach the caller as std::runtime_error.
 */
#include "programs/tessalynfe/umanual.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/core/acClassUtils.h"
#include "platform/ui/TDialogoModal.h"

namespace fs = std::filesystem;

namespace tessalynfe {

namespace {

// The application the desktop opens PDF files with ("org.gnome.Evince.desktop"); empty when it
// names none or xdg-utils is missing.
QString VisualizadorPdf() {
  const QString mime = QStandardPaths::findExecutable("xdg-mime");
  if (mime.isEmpty() || QStandardPaths::findExecutable("xdg-open").isEmpty()) return {};
  QProcess p;
  p.start(mime, {"query", "default", "application/pdf"});
  // Blocks the caller for up to five seconds. A timeout, a failed start, a crash or a nonzero exit
  // all count as no viewer, and the process is ended before its QProcess is destroyed.
  if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(1000);
    return {};
  }
  // Trimming makes an answer of just a newline empty, which means no viewer.
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TfrmManual::TfrmManual(const std::string& pdf, QWidget* parent) : QDialog(parent) {
  setObjectName("frmManual");
  setWindowTitle("Manual do Sistema");
  documento_ = new QPdfDocument(this);
  if (documento_->load(QString::fromStdString(pdf)) != QPdfDocument::Error::None ||
      documento_->pageCount() == 0)
    throw std::runtime_error("Não foi possível ler o manual do sistema (\"" + pdf + "\").");
  vista = new QPdfView(this);
  vista->setObjectName("vista");
  vista->setDocument(documento_);
  vista->setPageMode(QPdfView::PageMode::MultiPage);
  vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  btnFechar = new QPushButton("Fechar", this);
  btnFechar->setObjectName("btnFechar");
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(vista, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);
  // a page's width readable, the height of the screen's working area
  const QScreen* tela =
      parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
  // With a working area of 1366 x 768 this gives 900 x 691; a screen narrower than 900 is filled
  // across.
  resize(std::min(area.width(), 900), area.height() * 9 / 10);
  vista->setFocus();
}

int TfrmManual::Paginas() const { return documento_->pageCount(); }

void AbreManual(QWidget* parent) {
  const std::string arq = TacUtils::PathEXE() + kArquivoManual;
  // Checked first because a detached xdg-open only reports that it started, not that it found the
  // file.
  if (!fs::exists(arq))
    throw std::runtime_error(std::string("O manual do sistema (\"") + kArquivoManual +
                             "\") não foi encontrado na pasta do programa (" + TacUtils::PathEXE() +
                             ").");
  if (!VisualizadorPdf().isEmpty() &&
      QProcess::startDetached(QStandardPaths::findExecutable("xdg-open"),
                              {QString::fromStdString(arq)}))
    return;
  // An unreadable file throws here, before any window is shown.
  TfrmManual janela(arq, parent);
  ExecutaDialogo(janela);
}

}  // namespace tessalynfe
