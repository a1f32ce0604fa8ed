/*
 * Splits an amount into installments, shows them in a grid for checking and, on confirmation,
 * writes them as due dates of the invoice. The installments live in the in-memory set cdsParcelas
 * until btnOKClick copies them to cdsNFVenc and applies them to the database, so cancelling leaves
 * the invoice untouched. Both generating and confirming compare the sum, together with
 * iValorTotal_, with the invoice total. Input and database errors leave as EfrmDetalheNFe with the
 * window still open.
 */
#include "app/nfe/ugerarparcelas.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/TCalculoNFe.h"
#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uexportacao.h"
#include "app/nfe/uvencimento.h"
#include "platform/ui/TMensagem.h"

namespace {
using telanfe::Ajusta;
using telanfe::Botao;
using telanfe::Cabecalho;
using telanfe::Clique;
using telanfe::Edit;
using telanfe::Grade;
using telanfe::Par;
using telanfe::RealceFoco;
using telanfe::TModeloColunas;
}  // namespace

// The fields are defined and the data set created before the grid's model and the listener are
// attached to it. The final call to Botoes sets the initial state of btnLimpar, which otherwise
// changes only on a data event.
TfrmGerarVencimentos::TfrmGerarVencimentos(Tdm& dm, TdmNFe& dmNFe, QWidget* parent)
    : QDialog(parent), dm_(dm), dmNFe_(dmNFe) {
  setObjectName("frmGerarVencimentos");
  setWindowTitle("Gerar Vencimentos");
  TFieldDef n;
  n.Name = "PARC_NUMERO";
  n.DataType = TFieldType::ftInteger;
  cdsParcelas.AddFieldDef(n);
  TFieldDef d;
  d.Name = "PARC_DATA_VENC";
  d.DataType = TFieldType::ftDate;
  cdsParcelas.AddFieldDef(d);
  TFieldDef v;
  v.Name = "PARC_VALOR";
  v.DataType = TFieldType::ftFMTBcd;
  v.Size = 18;
  v.Scale = 5;
  cdsParcelas.AddFieldDef(v);
  cdsParcelas.CreateDataSet();

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Cabecalho(this, "Gerar Vencimentos", lblEmpresaAtiva, btnFecharTopo));
  auto* corpo = new QWidget(this);
  auto* g = new QGridLayout(corpo);
  raiz->addWidget(corpo, 1);
  edtNumeroParcelas = new QSpinBox(corpo);
  edtNumeroParcelas->setObjectName("edtNumeroParcelas");
  // Zero can be entered here; btnGerarParcelasClick refuses it with a message.
  edtNumeroParcelas->setRange(0, 9999);
  Par(g, 0, 0, "Número de Parcelas", edtNumeroParcelas);
  edtPrimeiroVencimento = new QDateEdit(corpo);
  edtPrimeiroVencimento->setObjectName("edtPrimeiroVencimento");
  edtPrimeiroVencimento->setDisplayFormat("dd/MM/yyyy");
  edtPrimeiroVencimento->setCalendarPopup(true);
  Par(g, 0, 1, "Primeiro Vencimento", edtPrimeiroVencimento);
  edtIntervalo = new QSpinBox(corpo);
  edtIntervalo->setObjectName("edtIntervalo");
  // At least one day, so each due date falls after the one before it.
  edtIntervalo->setRange(1, 999999);
  Par(g, 0, 2, "Intervalo (dias)", edtIntervalo);
  edtValor = Edit(corpo, "edtValor");
  Par(g, 0, 3, "Valor a Dividir", edtValor);
  btnGerarParcelas = Botao(corpo, "btnGerarParcelas", "Gerar Parcelas");
  g->addWidget(btnGerarParcelas, 1, 4);
  modelo_ = new TModeloColunas(
      cdsParcelas,
      {{"PARC_NUMERO", "Número"}, {"PARC_DATA_VENC", "Data Vencimento"}, {"PARC_VALOR", "Valor"}},
      this);
  gridParcelas = Grade(corpo, "gridParcelas", cdsParcelas, static_cast<TModeloColunas*>(modelo_));
  g->addWidget(gridParcelas, 2, 0, 1, 5);
  auto* botoes = new QHBoxLayout();
  btnLimpar = Botao(corpo, "btnLimpar", "Limpar Parcelas");
  botoes->addWidget(btnLimpar);
  botoes->addStretch();
  btnCancelar = Botao(corpo, "btnCancelar", "C&ancelar");
  btnOK = Botao(corpo, "btnOK", "&Confirma");
  botoes->addWidget(btnCancelar);
  botoes->addWidget(btnOK);
  g->addLayout(botoes, 3, 0, 1, 5);
  Clique(btnGerarParcelas, [this] { btnGerarParcelasClick(); });
  Clique(btnLimpar, [this] { btnLimparClick(); });
  Clique(btnOK, [this] { btnOKClick(); });
  Clique(btnCancelar, [this] { btnCancelarClick(); });
  Clique(btnFecharTopo, [this] { btnCancelarClick(); });
  ouvinte_ = cdsParcelas.AddListener([this](TDataEvent) { Botoes(); });
  RealceFoco(corpo);
  Botoes();
  Ajusta(this);
}

TfrmGerarVencimentos::~TfrmGerarVencimentos() {
  // The listener calls Botoes on this window, so it is removed before the window is taken apart.
  cdsParcelas.RemoveListener(ouvinte_);
  // the grid's model listens to the in-memory set, which goes before the window's children
  delete modelo_;
}

void TfrmGerarVencimentos::Botoes() { btnLimpar->setEnabled(!cdsParcelas.IsEmpty()); }

void TfrmGerarVencimentos::SetValor(const TDecimal& v) {
  edtValor->setText(QString::fromStdString(v.Format(2)));
}

// Every show starts again from the defaults through FormShow, and installments generated earlier
// are dropped.
void TfrmGerarVencimentos::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TfrmGerarVencimentos::FormShow() {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  // Installments and their flag are reset together, then the form proposes one installment, due
  // today, at 30-day steps. edtValor is not touched, so an amount given through SetValor before
  // showing stays.
  cdsParcelas.EmptyDataSet();
  ParcelaGerada_ = false;
  edtNumeroParcelas->setValue(1);
  const TDateTime hoje = dmNFe_.Agora();
  edtPrimeiroVencimento->setDate(QDate(hoje.Year(), hoje.Month(), hoje.Day()));
  edtIntervalo->setValue(30);
}

// Gives N equal installments in cents and puts the rounding difference on the first one, so that
// they add up to V rounded to two places. 100.00 in 3 gives 33.33 each, summing 99.99, so the
// first becomes 33.34; 200.00 in 3 gives 66.67 each, summing 200.01, so the first becomes 66.66. N
// of zero or less returns an empty list and avoids the division.
std::vector<TDecimal> TfrmGerarVencimentos::Divide(const TDecimal& V, int N) {
  std::vector<TDecimal> r;
  if (N <= 0) return r;
  const TDecimal p = V.Div(TDecimal(N), 10).Round(2);
  const TDecimal par = ArredondaPar(V, 2);
  const TDecimal soma = (p * TDecimal(N)).Round(2);
  for (int k = 0; k < N; ++k) r.push_back(p);
  if (soma != par) r[0] = p + (par - soma);
  return r;
}

void TfrmGerarVencimentos::btnGerarParcelasClick() {
  const int N = edtNumeroParcelas->value();
  if (N == 0) {
    edtNumeroParcelas->setFocus();
    throw EfrmDetalheNFe("Informe um número de parcela maior que zero!");
  }
  const auto lido = uvencimento::LeValor(edtValor->text().toStdString());
  // Text that cannot be read as an amount becomes zero and is refused by the same check as a zero
  // or negative amount.
  const TDecimal V = lido ? *lido : TDecimal();
  if (V.Sign() <= 0) {
    edtValor->setFocus();
    throw EfrmDetalheNFe("O valor total a ser dividido deve ser maior que zero");
  }
  const TDecimal total = calculodados::Valor(dmNFe_.cdsNF, "NF_VALOR_TOTAL_NF");
  // Reaching the invoice total exactly is allowed. With a total of 1000.00 and iValorTotal_ at
  // 400.00, 600.00 passes and 600.01 is refused.
  if ((V.Round(2) + iValorTotal_.Round(2)).Round(2) - total.Round(2) > TDecimal()) {
    edtValor->setFocus();
    throw EfrmDetalheNFe("A soma dos vencimento está maior que o valor total da NF.");
  }
  const std::vector<TDecimal> valores = Divide(V, N);
  QDate data = edtPrimeiroVencimento->date();
  for (int k = 0; k < N; ++k) {
    // The interval counts days, not calendar months, and adds to the previous date: from 10
    // January with 30 days, the next due dates are 9 February and, outside leap years, 11 March.
    if (k > 0) data = data.addDays(edtIntervalo->value());
    cdsParcelas.Append();
    cdsParcelas.FieldByName("PARC_NUMERO").SetAsInteger(k + 1);
    cdsParcelas.FieldByName("PARC_DATA_VENC")
        .SetAsDateTime(TDateTime::EncodeDate(data.year(), data.month(), data.day()));
    cdsParcelas.FieldByName("PARC_VALOR").SetAsDecimal(valores[static_cast<size_t>(k)]);
    cdsParcelas.Post();
  }
  ParcelaGerada_ = true;
}

void TfrmGerarVencimentos::btnLimparClick() {
  if (!TMensagem::Pergunta("Deseja limpar todas as parcelas?")) return;
  cdsParcelas.EmptyDataSet();
}

void TfrmGerarVencimentos::btnOKClick() {
  // With nothing generated since the window was shown, confirming just closes it and cdsNFVenc is
  // not touched.
  if (!ParcelaGerada_) {
    close();
    return;
  }
  TDecimal soma;
  for (cdsParcelas.First(); !cdsParcelas.Eof(); cdsParcelas.Next())
    soma += cdsParcelas.FieldByName("PARC_VALOR").AsDecimal();
  const TDecimal total = calculodados::Valor(dmNFe_.cdsNF, "NF_VALOR_TOTAL_NF");
  // Checked again over the rows actually held, since these are what gets written, and before
  // cdsNFVenc is changed.
  if ((soma.Round(2) + iValorTotal_.Round(2)).Round(2) - total.Round(2) > TDecimal())
    throw EfrmDetalheNFe("A soma dos vencimento está maior que o valor total da NF.");
  TClientDataSet& v = dmNFe_.cdsNFVenc;
  const std::string idNF = calculodados::Texto(dmNFe_.cdsNF, "NF_ID");
  // The rows are appended to the invoice's due dates, so that set has to be open first.
  if (!v.Active()) dmNFe_.CarregaVencimentoNF(idNF);
  try {
    int a = 1;
    for (cdsParcelas.First(); !cdsParcelas.Eof(); cdsParcelas.Next(), ++a) {
      char fatura[16];
      // Pads the position to three digits: 1 becomes "001" and 12 becomes "012".
      std::snprintf(fatura, sizeof fatura, "%03d", a);
      v.Append();
      v.FieldByName("NFVENC_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_VENC"));
      v.FieldByName("NFVENC_FK_NF").SetAsString(idNF);
      v.FieldByName("NFVENC_NUMERO_PARC")
          .SetAsInteger(cdsParcelas.FieldByName("PARC_NUMERO").AsInteger());
      v.FieldByName("NFVENC_NUMERO_FATURA").SetAsString(fatura);
      v.FieldByName("NFVENC_VALOR_PARCELA")
          .SetAsDecimal(cdsParcelas.FieldByName("PARC_VALOR").AsDecimal());
      v.FieldByName("NFVENC_DATA_VENCIMENTO")
          .SetAsDateTime(cdsParcelas.FieldByName("PARC_DATA_VENC").AsDateTime());
      v.Post();
    }
    // ApplyUpdates reports failures as a count. Turning it into an exception sends a refused row
    // through the same cleanup as an error raised while filling the rows.
    if (v.ApplyUpdates(0) > 0) {
      const auto& e = v.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    // The applied changes leave the change log first, so that Refresh rereads the rows with
    // nothing pending.
    v.MergeChangeLog();
    v.Refresh();
  } catch (const std::exception& e) {
    // Cancel drops a row still being filled, and CancelUpdates the rows posted but not applied;
    // otherwise they would stay in the set and go out with a later apply. The new exception skips
    // close(), so the operator keeps the installments on screen.
    if (v.State() != TDataSetState::dsBrowse && v.Active()) v.Cancel();
    if (v.Active()) v.CancelUpdates();
    throw EfrmDetalheNFe(std::string("Ocorreu um erro ao gravar vencimento. ") + e.what());
  }
  close();
}

void TfrmGerarVencimentos::btnCancelarClick() { close(); }
