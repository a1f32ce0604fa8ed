/*
 * Runs the update scripts from a small log window and turns the outcome into the program's exit
 * status. Inicia lets the run start once, whichever of the activation and the program's timer
 * comes first, and posts Executa to the event loop. The data module made in the constructor sends
 * its log lines back through Loga.
 */
#include "programs/script/uprincipal.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>

namespace script {

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Executor Script Banco de Dados");
  resize(631, 325);
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setStyleSheet("background-color: #D3D3D3;");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  edtScript = new QPlainTextEdit(this);
  edtScript->setObjectName("edtScript");
  edtScript->setReadOnly(true);
  edtScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edtScript->setStyleSheet("color: red; font-weight: bold; background-color: white;");
  layout->addWidget(edtScript);
  dm_ = std::make_unique<script::Tdm>([this](const std::string& l) { Loga(l); });
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::Loga(const std::string& linha) {
  edtScript->appendPlainText(QString::fromStdString(linha));
  std::cout << linha << std::endl;  // also for whoever started the program from a terminal
  // Executa holds the event loop during the run, so the memo repaints here; an activation
  // delivered meanwhile is dropped by Inicia, since executou_ is already set.
  QCoreApplication::processEvents();
}

int TfrmPrincipal::Executa() {
  // Set here as well, so that a direct call keeps a later activation from starting a second run.
  executou_ = true;
  // Stays -1 without a connection, which gives Resultado 1 just as a failed file does.
  int falhas = -1;
  if (dm_->VerificaConexaoBancoDados()) falhas = dm_->ExecutaScripts();
  Resultado = falhas == 0 ? 0 : 1;
  QTimer::singleShot(EsperaFinalMs, qApp, [] { QCoreApplication::quit(); });
  return falhas;
}

void TfrmPrincipal::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Inicia();
}

void TfrmPrincipal::Inicia() {
  if (executou_) return;
  executou_ = true;
  // after the event: the window is painted before the work starts
  QTimer::singleShot(0, this, [this] { Executa(); });
}

}  // namespace script
