/*
 * Asks for a contingency justification in a modal dialog and hands back its trimmed text, or an
 * empty text when the operator gives up. The OK button, the title's close button and a rejected
 * dialog all end in btnOKClick, so none of them gets round the length check. ChamaForm is the
 * entry point for callers and reads the member Justificativa instead of the dialog's result code.
 */
#include "app/nfe/ujustificativacontingencianfe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TCabecalhoDialogo.h"
#include "app/nfe/internal/TelaNFe.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TMensagem.h"

// Surrounding blanks do not count: 15 and 256 are accepted, 14 and 257 refused. The message gives
// the trimmed count.
std::string ValidaJustificativaContingencia(const std::string& texto) {
  const size_t n = telanfe::Caracteres(Trim(texto));
  if (n < 15 || n > 256)
    return "A justificativa de contingência deve ter de 15 a 256 caracteres (informados: " +
           std::to_string(n) + ").";
  return "";
}

TfrmJustificativaContingenciaNfe::TfrmJustificativaContingenciaNfe(QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmJustificativaContingenciaNfe");
  setWindowTitle("Justificativa de Contingência");
  auto* raiz = new QVBoxLayout(this);
  const TCabecalhoDialogo cab = MontarCabecalhoDialogo("Justificativa Contingência", "lblTitulo");
  lblTitulo = cab.Titulo;
  lblEmpresaAtiva = cab.Empresa;
  btnFecharTitulo = cab.Fechar;
  raiz->addLayout(cab.Linha);
  lblJustificativa = new QLabel("Justificativa");
  raiz->addWidget(lblJustificativa);
  edtJustificativa = new QPlainTextEdit;
  edtJustificativa->setObjectName("edtJustificativa");
  edtJustificativa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  raiz->addWidget(edtJustificativa, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = new QPushButton("OK");
  btnOK->setObjectName("btnOK");
  btnOK->setMinimumWidth(100);
  botoes->addWidget(btnOK);
  raiz->addLayout(botoes);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  // Closing runs the same checks as OK, so a typed text is not lost unnoticed.
  connect(btnFecharTitulo, &QPushButton::clicked, this, [this] { btnOKClick(); });
  resize(520, 300);
}

// The company is read when the dialog is shown, replacing the constructor's provisional title.
void TfrmJustificativaContingenciaNfe::showEvent(QShowEvent* e) {
  setWindowTitle(
      QString::fromStdString("Justificativa de Contingência - Empresa ativa: " + tituloEmpresa));
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  QDialog::showEvent(e);
}

void TfrmJustificativaContingenciaNfe::btnOKClick() {
  const std::string texto = edtJustificativa->toPlainText().toStdString();
  if (Trim(texto).empty()) {
    if (TMensagem::Pergunta("Não foi informado nenhuma justificativa, deseja cancelar?")) {
      Justificativa.clear();
      // done is called directly because reject is overridden to come back to this method and would
      // ask again.
      done(QDialog::Rejected);
    }
    return;
  }
  const std::string erro = ValidaJustificativaContingencia(texto);
  if (!erro.empty()) {
    TMensagem::Atencao(erro);
    return;
  }
  Justificativa = Trim(texto);
  done(QDialog::Accepted);
}

std::string TfrmJustificativaContingenciaNfe::ChamaForm(QWidget* parent) {
  try {
    TfrmJustificativaContingenciaNfe f(parent);
    f.exec();
    return f.Justificativa;
  } catch (const std::exception&) {
    // A dialog that fails counts as cancelled.
    return "";
  }
}
