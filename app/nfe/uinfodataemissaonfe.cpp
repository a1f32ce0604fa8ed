/*
 * Lets the operator change the issue date of one invoice that has not been issued yet. ChamaForm
 * keeps the invoice id, shows the starting date and waits in exec() until the dialog closes.
 * btnConfirmaClick asks for confirmation, checks the invoice's status and writes the date, and it
 * sets alterada_ and closes the dialog only after exactly one row changed.
 */
#include "app/nfe/uinfodataemissaonfe.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TCabecalhoDialogo.h"
#include "app/core/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

// dm is kept as a reference and must outlive the dialog. The widgets and inner layouts are created
// without a parent and pass to the dialog through raiz, so none is deleted by hand.
TfrmInfoDataEmissaoNFe::TfrmInfoDataEmissaoNFe(Tdm& dm, QWidget* parent)
    : QDialog(parent), dm_(dm) {
  setObjectName("frmInfoDataEmissaoNFe");
  setWindowTitle("Informa Data Emissão NF-e");
  auto* raiz = new QVBoxLayout(this);
  const TCabecalhoDialogo cab =
      MontarCabecalhoDialogo("Informa Data de Emissão da NF-e", "lblTitulo");
  lblTitulo = cab.Titulo;
  lblEmpresaAtiva = cab.Empresa;
  btnFecharTitulo = cab.Fechar;
  raiz->addLayout(cab.Linha);
  auto* linha = new QHBoxLayout;
  lblDataEmissao = new QLabel("Data de Emissão");
  edtDataEmissao = new QDateEdit;
  edtDataEmissao->setObjectName("edtDataEmissao");
  edtDataEmissao->setCalendarPopup(true);
  edtDataEmissao->setDisplayFormat("dd/MM/yyyy");
  edtDataEmissao->setMinimumWidth(130);
  linha->addWidget(lblDataEmissao);
  linha->addWidget(edtDataEmissao);
  linha->addStretch();
  raiz->addLayout(linha);
  raiz->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnConfirma = new QPushButton("&Confirma");
  btnConfirma->setObjectName("btnConfirma");
  btnCancelar = new QPushButton("C&ancelar");
  btnCancelar->setObjectName("btnCancelar");
  botoes->addWidget(btnConfirma);
  botoes->addWidget(btnCancelar);
  raiz->addLayout(botoes);
  connect(btnConfirma, &QPushButton::clicked, this, [this] { btnConfirmaClick(); });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Both ways of cancelling end in reject, which leaves alterada_ as it was.
  connect(btnFecharTitulo, &QPushButton::clicked, this, &QDialog::reject);
  resize(440, 190);
}

// tituloEmpresa is read here and not in the constructor, so the caller can set it at any time
// before the dialog is shown.
void TfrmInfoDataEmissaoNFe::showEvent(QShowEvent* e) {
  setWindowTitle(
      QString::fromStdString("Informa Data Emissão NF-e - Empresa ativa: " + tituloEmpresa));
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  QDialog::showEvent(e);
}

void TfrmInfoDataEmissaoNFe::ChamaForm(const TDateTime& iData, const std::string& idNota) {
  idNota_ = idNota;
  int a, m, d;
  iData.DecodeDate(a, m, d);
  edtDataEmissao->setDate(QDate(a, m, d));
  exec();
}

void TfrmInfoDataEmissaoNFe::btnConfirmaClick() {
  const QDate q = edtDataEmissao->date();
  if (!TMensagem::Pergunta("A data da emissão informada está correta? \rData Emissão: " +
                           q.toString("dd/MM/yyyy").toStdString()))
    return;
  int64_t id = 0;
  try {
    // stoll throws on an empty, non-numeric or too large id. The handler returns with the dialog
    // still open and the database untouched.
    id = std::stoll(idNota_);
  } catch (const std::exception&) {
    return;
  }
  const TDateTime data = TDateTime::EncodeDate(q.year(), q.month(), q.day());
  try {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm_.FDConexao, "select nf_emitida from nf where nf_id = ?",
                     {TDBValue::Integer(id)}, campos, linhas);
    if (linhas.empty()) return;  // the invoice is gone: nothing to change
    const std::string s = linhas[0][0].AsString();
    // Null is expected to read as empty. A status of "0" or "9" goes on to the update, while "1",
    // for example, stops at the message.
    if (!(s.empty() || s == "0" || s == "9")) {
      TMensagem::Atencao(
          "A data de emissão só pode ser alterada em NF-e não emitida.\r"
          "Esta NF-e já foi enviada à Sefaz: a data faz parte da sua chave e do seu XML.");
      return;
    }
    // the status is checked again in the statement: a run may have taken the invoice meanwhile
    const int n =
        TSQLQuery::Exec(dm_.FDConexao,
                        "update nf set nf_data_hora_emissao = ?, nf_data_emissao = ? "
                        "where nf_id = ? and (nf_emitida is null or nf_emitida in "
                        "('0', '9'))",
                        {TDBValue::DateTime(data), TDBValue::Date(data), TDBValue::Integer(id)});
    // Zero rows means that the status changed or the invoice went away after the select. The
    // dialog stays open and reports no success.
    if (n != 1) return;
  } catch (const std::exception& e) {
    // A database error also leaves the dialog open with the date still in the field.
    TMensagem::Atencao(std::string("Erro ao gravar os dados. ") + e.what(), TMsgIcone::miErro);
    return;
  }
  alterada_ = true;
  TMensagem::Confirmacao("Data de emissão alterada com sucesso!");
  accept();
}
