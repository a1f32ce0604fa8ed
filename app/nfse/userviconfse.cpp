/*
 * Builds the dialog that edits one row of dm_.cdsCadNFSeServico and writes it to the database. The
 * constructor creates the widgets, ties them to fields through ctl_ and registers a listener that
 * refreshes the total; ChamaForm then prepares the row and runs the dialog modally. The checks and
 * the computation work on the dataset, not on the widgets, so the row must be in insert or edit
 * state while the operator types. "Continuar" computes, posts and applies the row, while the other
 * ways out go through btnCancelarClick, which rolls it back.
 */
#include "app/nfse/userviconfse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/udm.h"
#include "app/nfse/TCalculoServico.h"
#include "app/nfse/internal/TelaNFSe.h"
#include "app/nfse/uconfigurandonfse.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

namespace {
using telanfse::Cabecalho;
using telanfse::Campo;
using telanfse::Clique;
using telanfse::Protegido;
}  // namespace

TfrmServicoNFSe::TfrmServicoNFSe(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName("frmServicoNFSe");
  setWindowTitle("Serviço - NFSe");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 8);
  // Cabecalho has to set lblEmpresaAtiva, pnAmbiente and btnFechar: nothing else here assigns
  // them, and btnFechar is connected below.
  raiz->addWidget(Cabecalho(this, "Serviço NFS-e", lblEmpresaAtiva, pnAmbiente, btnFechar));

  auto* gServico = new QGroupBox(" Serviço ");
  gServico->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* hs = new QHBoxLayout(gServico);
  edtServico = new QComboBox;
  edtServico->setObjectName("edtServico");
  edtServico->setMinimumWidth(420);
  hs->addWidget(edtServico, 1);
  raiz->addWidget(gServico);

  auto* valores = new QGridLayout;
  edtQuantidade = Campo(valores, 0, 0, "edtQuantidade", "Quantidade");
  edtvalorUnitario = Campo(valores, 0, 1, "edtvalorUnitario", "Valor Unitário");
  edtDesconto = Campo(valores, 0, 2, "edtDesconto", "Perc. Desconto %");
  raiz->addLayout(valores);

  auto* gImpostos = new QGroupBox(" Impostos ");
  auto* gi = new QGridLayout(gImpostos);
  edtAliqISS = Campo(gi, 0, 0, "edtAliqISS", "Aliq. ISS");
  edtValorISS = Campo(gi, 0, 1, "edtValorISS", "Valor ISS", true);
  edtAliqPIS = Campo(gi, 1, 0, "edtAliqPIS", "Aliq. PIS");
  edtValorPIS = Campo(gi, 1, 1, "edtValorPIS", "Valor PIS", true);
  edtAliqCOFINS = Campo(gi, 2, 0, "edtAliqCOFINS", "Aliq. Cofins");
  edtValorCOFINS = Campo(gi, 2, 1, "edtValorCOFINS", "Valor COFINS", true);
  edtAliqINSS = Campo(gi, 3, 0, "edtAliqINSS", "Aliq. INSS");
  edtValorINSS = Campo(gi, 3, 1, "edtValorINSS", "Valor INSS", true);
  edtAliqCSLL = Campo(gi, 4, 0, "edtAliqCSLL", "Aliq. CSLL");
  edtValorCSLL = Campo(gi, 4, 1, "edtValorCSLL", "Valor CSLL", true);
  edtAliqIR = Campo(gi, 5, 0, "edtAliqIR", "Aliq. IR");
  edtValorIR = Campo(gi, 5, 1, "edtValorIR", "Valor IR", true);
  chkIssDevido = new QCheckBox("ISS Devido no Destino");
  chkIssDevido->setObjectName("chkIssDevido");
  gi->addWidget(chkIssDevido, 6, 0, 1, 4);
  raiz->addWidget(gImpostos);
  raiz->addStretch();

  auto* rodape = new QHBoxLayout;
  rodape->setContentsMargins(8, 0, 8, 0);
  lblTotal = new QLabel;
  lblTotal->setObjectName("lblTotal");
  QFont f = lblTotal->font();
  f.setBold(true);
  lblTotal->setFont(f);
  lblTotal->setMinimumWidth(260);
  rodape->addWidget(lblTotal);
  rodape->addStretch();
  btnOK = new QPushButton("&Continuar");
  btnOK->setObjectName("btnOK");
  // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one. With this
  // off on both buttons, Enter in a box neither saves nor cancels through them.
  btnOK->setAutoDefault(false);
  btnCancelar = new QPushButton("C&ancelar");
  btnCancelar->setObjectName("btnCancelar");
  btnCancelar->setAutoDefault(false);
  rodape->addWidget(btnOK);
  rodape->addWidget(btnCancelar);
  raiz->addLayout(rodape);

  TClientDataSet& ds = dm_.cdsCadNFSeServico;
  ctl_ = std::make_unique<TDBControles>(ds, this);
  ctl_->LigaLookup(edtServico, "NFSERV_FK_SERVICO");
  // Nine boxes the operator fills and six tax values. The IR boxes go to the NFSERV_IRRF fields.
  const std::pair<QLineEdit*, const char*> ligados[] = {
      {edtQuantidade, "NFSERV_QTDE"},      {edtvalorUnitario, "NFSERV_VALOR_UNITARIO"},
      {edtDesconto, "NFSERV_DESC_PERC"},   {edtAliqISS, "NFSERV_ISS_ALIQ"},
      {edtAliqPIS, "NFSERV_PIS_ALIQ"},     {edtAliqCOFINS, "NFSERV_COFINS_ALIQ"},
      {edtAliqINSS, "NFSERV_INSS_ALIQ"},   {edtAliqCSLL, "NFSERV_CSLL_ALIQ"},
      {edtAliqIR, "NFSERV_IRRF_ALIQ"},     {edtValorISS, "NFSERV_ISS_VALOR"},
      {edtValorPIS, "NFSERV_PIS_VALOR"},   {edtValorCOFINS, "NFSERV_COFINS_VALOR"},
      {edtValorINSS, "NFSERV_INSS_VALOR"}, {edtValorCSLL, "NFSERV_CSLL_VALOR"},
      {edtValorIR, "NFSERV_IRRF_VALOR"}};
  for (const auto& [e, campo] : ligados) ctl_->Liga(e, campo);
  ctl_->Liga(chkIssDevido, "NFSERV_ISS_DEVIDO");
  // The six tax value boxes are left out: they hold results, so leaving one does not compute the
  // line again.
  for (QLineEdit* e : {edtQuantidade, edtvalorUnitario, edtDesconto, edtAliqISS, edtAliqPIS,
                       edtAliqCOFINS, edtAliqINSS, edtAliqCSLL, edtAliqIR})
    connect(e, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { edtQuantidadeExit(); }); });
  // activated comes from the operator's choice only. Filling the list in Prepara does not emit it,
  // so opening the form copies no service over the row.
  connect(edtServico, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtServicoChange(); }); });
  Clique(btnOK, [this] { btnOKClick(); });
  Clique(btnCancelar, [this] { btnCancelarClick(); });
  Clique(btnFechar, [this] { btnCancelarClick(); });
  ouvinte_ = ds.AddListener([this](TDataEvent) { MostraTotal(); });
  resize(820, 560);
}

// The dataset belongs to dm_ and can outlive the dialog; a listener left behind would call
// MostraTotal on a destroyed object.
TfrmServicoNFSe::~TfrmServicoNFSe() { dm_.cdsCadNFSeServico.RemoveListener(ouvinte_); }

void TfrmServicoNFSe::MostraTotal() {
  TClientDataSet& ds = dm_.cdsCadNFSeServico;
  std::string t;
  const bool linha = ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit;
  // A row being inserted or edited counts as a line even when IsEmpty would say otherwise. With no
  // row the label has no amount; with a row whose total is null it shows "0,00".
  if (ds.Active() && (linha || !ds.IsEmpty())) {
    TField& f = ds.FieldByName("NFSERV_VALOR_TOTAL");
    t = f.IsNull() ? "0,00" : NumeroMostrado(f.AsDecimal().Round(2));
  }
  lblTotal->setText(QString::fromStdString("Total Serviço: " + t));
}

void TfrmServicoNFSe::Prepara(const std::string& iTipo) {
  pnAmbiente->setVisible(HomologacaoNFSe(dm_));
  // the company's services by description (CarregaServicosPesquisa)
  edtServico->clear();
  // The blank entry carries a null text, which toLongLong turns into 0, so edtServicoChange
  // ignores it.
  edtServico->addItem("", QString());
  for (const auto& s : nfse_interno::Registros(
           dm_.FDConexao,
           "select serv_id, serv_codigo, serv_descricao, serv_situacao from servico where "
           "serv_fk_empresa = ? order by serv_descricao",
           {TDBValue::Integer(std::stoll(dm_.idEmpresa))}))
    edtServico->addItem(QString::fromStdString(nfse_interno::Texto(s, "SERV_CODIGO") + " - " +
                                               nfse_interno::Texto(s, "SERV_DESCRICAO")),
                        QString::number(nfse_interno::Valor(s, "SERV_ID").AsInteger()));
  TClientDataSet& ds = dm_.cdsCadNFSeServico;
  if (iTipo == "I") {
    ds.Append();
    // The id comes from the generator at once, and the line is linked to the note that is current
    // in cdsCadNFSe, so that note must already have its NFS_ID.
    ds.FieldByName("NFSERV_ID").SetAsInteger(dm_.geraID("GERA_ID_NFS_SERVICOS"));
    ds.FieldByName("NFSERV_FK_NFS").SetAsInteger(dm_.cdsCadNFSe.FieldByName("NFS_ID").AsInteger());
    ds.FieldByName("NFSERV_QTDE").SetAsDecimal(1);
    // btnOKClick refuses a unit value of zero, so a new line cannot be saved until a service or
    // the operator supplies one.
    ds.FieldByName("NFSERV_VALOR_UNITARIO").SetAsDecimal(0);
    ds.FieldByName("NFSERV_ISS_DEVIDO").SetAsString("N");
  } else if (iTipo == "A" && !ds.IsEmpty()) {
    // With "A" on an empty dataset no row enters edit state, and edtQuantidadeExit then does
    // nothing.
    ds.Edit();
  }
  // Refreshed last, when both the service list and the row are in place.
  ctl_->Atualiza();
  MostraTotal();
}

int TfrmServicoNFSe::ChamaForm(const std::string& iTipo) {
  Prepara(iTipo);
  return exec();
}

void TfrmServicoNFSe::edtServicoChange() {
  const QVariant v = edtServico->currentData();
  if (!v.isValid() || v.toLongLong() <= 0) return;
  if (!CopiaServico(dm_.FDConexao, dm_.cdsCadNFSeServico, v.toLongLong())) return;
  ctl_->Atualiza();
  // Nothing is computed here; btnOKClick computes the line again before posting, whichever boxes
  // were left.
  edtQuantidade->setFocus();
}

void TfrmServicoNFSe::edtQuantidadeExit() {
  TClientDataSet& ds = dm_.cdsCadNFSeServico;
  if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) return;
  CalculaServico(ds);
}

void TfrmServicoNFSe::btnOKClick() {
  TClientDataSet& ds = dm_.cdsCadNFSeServico;
  auto zero = [&ds](const char* c) {
    TField& f = ds.FieldByName(c);
    return f.IsNull() || f.AsDecimal().IsZero();
  };
  // The checks stop at the first failure. Focus moves before the throw, because nothing after it
  // runs.
  if (ds.FieldByName("NFSERV_FK_SERVICO").IsNull()) {
    edtServico->setFocus();
    throw std::runtime_error("Informe o serviço antes de continuar.");
  }
  if (zero("NFSERV_QTDE")) {
    edtQuantidade->setFocus();
    throw std::runtime_error("Informe a quantidade antes de continuar.");
  }
  if (zero("NFSERV_VALOR_UNITARIO")) {
    edtvalorUnitario->setFocus();
    throw std::runtime_error("Informe um valor unitário antes de continuar.");
  }
  try {
    CalculaServico(ds);
    ds.Post();
    // Zero means that no failed row is tolerated. The first error becomes the message, or an empty
    // text if none was recorded.
    if (ds.ApplyUpdates(0) > 0) {
      const auto& e = ds.LastApplyErrors();
      throw std::runtime_error(e.empty() ? std::string() : e.front());
    }
    // Makes the written row the baseline, so it no longer counts as a pending change that
    // CancelUpdates would undo.
    ds.MergeChangeLog();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Ocorreu um erro ao tentar gravar o serviço. ") +
                             e.what());
  }
  accept();
}

void TfrmServicoNFSe::btnCancelarClick() {
  TClientDataSet& ds = dm_.cdsCadNFSeServico;
  if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert) ds.Cancel();
  // Covers a line that was posted but whose ApplyUpdates failed: it is out of edit state, yet
  // still pending in the dataset.
  if (ds.ChangeCount() > 0) ds.CancelUpdates();
  // Calls the base class directly: this class's reject() comes back here and would recurse without
  // end.
  QDialog::reject();
}

// QDialog sends Escape and the window's close button to reject(), so both also roll the row back.
void TfrmServicoNFSe::reject() { btnCancelarClick(); }
