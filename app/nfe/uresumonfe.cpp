/*
 * Shows the totals of the current NF-e record and lets the operator maintain its instalments and
 * payments before finishing or going back. The constructor builds the window and a list of edit
 * and field pairs, which FormShow later fills from cdsNF after reloading both lists. Including and
 * changing follow one path: work out what the other rows already cover, put the dataset in insert
 * or edit state, then hand over to a modal dialog. Deleting is applied here directly. Leaving goes
 * through btnGravarClick or btnVoltarClick, which record the answer in ResumoFinalizado and set
 * saindo_ before closing.
 */
#include "app/nfe/uresumonfe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uexportacao.h"
#include "app/nfe/ugerarparcelas.h"
#include "app/nfe/uinfopagamento.h"
#include "app/nfe/uvencimento.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using telanfe::Ajusta;
using telanfe::Botao;
using telanfe::BotaoPequeno;
using telanfe::Cabecalho;
using telanfe::Clique;
using telanfe::Edit;
using telanfe::Grade;
using telanfe::Par;
using telanfe::Protegido;
using telanfe::TextoGrade;
using telanfe::TModeloColunas;
}  // namespace
using calculodados::Texto;
using calculodados::Valor;

// Lives outside the dialog, so the answer can still be read once the window is destroyed.
// btnGravarClick sets it to true and btnVoltarClick to false; opening the window does not reset
// it, so until one of them runs it holds the previous answer.
bool ResumoFinalizado = false;

namespace {
// campo serves twice: it is the cdsNF field to read and, after "edt", the object name of the edit.
struct TLinhaTotal {
  const char* titulo;
  const char* campo;
};
// The order here is the order on screen: nine entries down, then the next column. The 26 entries
// fill two columns and eight places of the third, with the note total placed below those. A 28th
// entry would open a fourth column (27 / 9 = 3).
const TLinhaTotal kTotais[] = {{"Produtos - Valor Total", "NF_VALOR_TOTAL_PRODUTOS"},
                               {"ICMS - Base", "NF_ICMS_BASE"},
                               {"ICMS - Valor", "NF_ICMS_VALOR"},
                               {"ICMS Substituição - Base", "NF_ICMS_ST_BASE"},
                               {"ICMS Substituição - Valor", "NF_ICMS_ST_VALOR"},
                               {"IPI - Base", "NF_IPI_BASE"},
                               {"IPI - Valor", "NF_IPI_VALOR"},
                               {"IPI UND - Quantidade", "NF_IPI_QTDE_TOTAL"},
                               {"IPI UND - Valor", "NF_IPI_TOTAL_VALOR_UND"},
                               {"PIS", "NF_TOTAL_PIS"},
                               {"COFINS", "NF_TOTAL_COFINS"},
                               {"PIS - UND", "NF_VALOR_PIS"},
                               {"COFINS - UND", "NF_VALOR_COFINS"},
                               {"ICMS Desoneração", "NF_ICMS_TOTAL_DESONERADO"},
                               {"Desconto Percentual", "NF_DESCONTO_PERCENTUAL"},
                               {"Desconto Valor", "NF_DESCONTO"},
                               {"Valor Simples", "NF_SIMPLES_VALOR_TOTAL"},
                               {"AFRMM - Valor", "NF_VALOR_ARFMM"},
                               {"Frete", "NF_TOTAL_FRETE"},
                               {"Seguro", "NF_TOTAL_SEGURO"},
                               {"Desp. Adicionais", "NF_TOTAL_DESP_ACESS"},
                               {"Base IR", "NF_BASE_IR"},
                               {"Valor IR", "NF_VALOR_IR"},
                               {"Valor ISS", "NF_VALOR_ISS"},
                               {"FCP - Valor", "NF_TOTAL_FCP"},
                               {"FCP ST - Valor", "NF_TOTAL_FCPST"}};

// Sends the pending changes with no error tolerated and turns a refusal into an exception carrying
// the first message. The log is merged only after success, so on failure the changes are still
// pending and the caller has to drop them with CancelUpdates.
void Aplica(TClientDataSet& c) {
  if (c.ApplyUpdates(0) > 0) {
    const auto& e = c.LastApplyErrors();
    throw EDatabaseError(e.empty() ? std::string() : e.front());
  }
  c.MergeChangeLog();
  c.Refresh();
}
}  // namespace

TfrmResumoNFe::TfrmResumoNFe(Tdm& dm, TdmNFe& dmNFe, QWidget* parent)
    : QDialog(parent), dm_(dm), dmNFe_(dmNFe) {
  setObjectName("frmResumoNFe");
  setWindowTitle("Resumo da NF-e");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Cabecalho(this, "Resumo da NF-e", lblEmpresaAtiva, btnFecharTopo));
  // The cast is unchecked: it relies on the header being the first item of raiz and on its layout
  // being a QHBoxLayout.
  auto* topo = static_cast<QHBoxLayout*>(raiz->itemAt(0)->widget()->layout());
  btnMinimizar = BotaoPequeno(this, "btnMinimizar", "_");
  btnMaximizar = BotaoPequeno(this, "btnMaximizar", "□");
  // Inserting at count() - 1 keeps the header's last item last. With three items the first button
  // goes to index 2, the count becomes 4 and the second goes to index 3, so minimise stands before
  // maximise.
  topo->insertWidget(topo->count() - 1, btnMinimizar);
  topo->insertWidget(topo->count() - 1, btnMaximizar);

  auto* corpo = new QWidget(this);
  auto* h = new QHBoxLayout(corpo);
  raiz->addWidget(corpo, 1);
  ctl_ = std::make_unique<TDBControles>(dmNFe_.cdsNF, this);
  auto* gbTotais = new QGroupBox(" Totais ", corpo);
  gbTotais->setObjectName("gbTotais");
  auto* gt = new QGridLayout(gbTotais);
  int k = 0;
  for (const TLinhaTotal& t : kTotais) {
    QLineEdit* e = Edit(gbTotais, (std::string("edt") + t.campo).c_str(), 90);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    // Row is k % 9 and column k / 9: entry 14, the discount percentage, lands in row 5 of column
    // 1.
    QLabel* l = Par(gt, k % 9, k / 9, t.titulo, e);
    totais_.push_back({e, t.campo});
    if (k == 0) {
      lblProdutos = l;
      edtProdutos = e;
    }
    // Found by field name and not by position, so reordering kTotais does not break it;
    // lblProdutos and edtProdutos, in contrast, take whatever entry comes first.
    if (std::string(t.campo) == "NF_DESCONTO_PERCENTUAL") {
      lblDescontoPercentual = l;
      edtDescontoPercentual = e;
    }
    ++k;
  }
  auto* gbTotal = new QGroupBox(" Total NF ", gbTotais);
  gbTotal->setObjectName("gbTotalNF");
  auto* htot = new QHBoxLayout(gbTotal);
  edtTotalNF = Edit(gbTotal, "edtTotalNF", 120);
  edtTotalNF->setReadOnly(true);
  edtTotalNF->setAlignment(Qt::AlignRight);
  QFont f = edtTotalNF->font();
  f.setBold(true);
  edtTotalNF->setFont(f);
  htot->addWidget(edtTotalNF);
  // Joins the same list as the other totals, so FormShow fills it without a special case.
  totais_.push_back({edtTotalNF, "NF_VALOR_TOTAL_NF"});
  gt->addWidget(gbTotal, 16, 2, 2, 1);
  h->addWidget(gbTotais, 3);

  auto* direita = new QVBoxLayout();
  auto* gbVenc = new QGroupBox(" Vencimentos ", corpo);
  auto* gv = new QGridLayout(gbVenc);
  gridVencimentos = Grade(gbVenc, "gridVencimentos", dmNFe_.cdsNFVenc,
                          new TModeloColunas(dmNFe_.cdsNFVenc,
                                             {{"NFVENC_NUMERO_PARC", "Número"},
                                              {"NFVENC_NUMERO_FATURA", "Fatura"},
                                              {"NFVENC_VALOR_PARCELA", "Valor da Parcela"},
                                              {"NFVENC_DATA_VENCIMENTO", "Data de Vencimento"}},
                                             this));
  gv->addWidget(gridVencimentos, 0, 0, 1, 4);
  btnIncluir = Botao(gbVenc, "btnIncluir", "Incluir");
  btnAlterar = Botao(gbVenc, "btnAlterar", "Alterar");
  btnExcluir = Botao(gbVenc, "btnExcluir", "Excluir");
  btnGerarParcelas = Botao(gbVenc, "btnGerarParcelas", "Gerar Parcelas");
  gv->addWidget(btnIncluir, 1, 0);
  gv->addWidget(btnAlterar, 1, 1);
  gv->addWidget(btnExcluir, 1, 2);
  gv->addWidget(btnGerarParcelas, 1, 3);
  direita->addWidget(gbVenc);
  auto* gbPag = new QGroupBox(" Pagamentos ", corpo);
  auto* gp = new QGridLayout(gbPag);
  gridPagamentos =
      Grade(gbPag, "gridPagamentos", dmNFe_.cdsPagamento,
            new TModeloColunas(
                dmNFe_.cdsPagamento,
                {{"FORMAPAGTO", "Forma de Pagamento"}, {"NFPAG_VALOR_PAGAMENTO", "Valor"}}, this));
  gp->addWidget(gridPagamentos, 0, 0, 1, 3);
  btnIncluirPagamento = Botao(gbPag, "btnIncluirPagamento", "Incluir");
  btnAlterarPagamento = Botao(gbPag, "btnAlterarPagamento", "Alterar");
  btnExcluirPagamento = Botao(gbPag, "btnExcluirPagamento", "Excluir");
  gp->addWidget(btnIncluirPagamento, 1, 0);
  gp->addWidget(btnAlterarPagamento, 1, 1);
  gp->addWidget(btnExcluirPagamento, 1, 2);
  direita->addWidget(gbPag);
  auto* botoes = new QHBoxLayout();
  botoes->addStretch();
  btnVoltar = Botao(corpo, "btnVoltar", "&Voltar");
  btnGravar = Botao(corpo, "btnGravar", "&Gravar");
  botoes->addWidget(btnVoltar);
  botoes->addWidget(btnGravar);
  direita->addLayout(botoes);
  h->addLayout(direita, 2);

  Clique(btnIncluir, [this] { btnIncluirClick(); });
  Clique(btnAlterar, [this] { btnAlterarClick(); });
  Clique(btnExcluir, [this] { btnExcluirClick(); });
  Clique(btnGerarParcelas, [this] { btnGerarParcelasClick(); });
  Clique(btnIncluirPagamento, [this] { btnIncluirPagamentoClick(); });
  Clique(btnAlterarPagamento, [this] { btnAlterarPagamentoClick(); });
  Clique(btnExcluirPagamento, [this] { btnExcluirPagamentoClick(); });
  Clique(btnGravar, [this] { btnGravarClick(); });
  // The header's close button finishes the note; only btnVoltar leaves with ResumoFinalizado
  // false.
  Clique(btnFecharTopo, [this] { btnGravarClick(); });
  Clique(btnVoltar, [this] { btnVoltarClick(); });
  Clique(btnMaximizar, [this] { btnMaximizarClick(); });
  Clique(btnMinimizar, [this] { btnMinimizarClick(); });
  Ajusta(this);
  // change and delete follow the instalment and payment lists while this is open
  dmNFe_.BotoesResumoNFe = [this](const TEstadoResumoNFe& e) {
    btnAlterar->setEnabled(e.btnAlterar);
    btnExcluir->setEnabled(e.btnExcluir);
    btnAlterarPagamento->setEnabled(e.btnAlterarPagamento);
    btnExcluirPagamento->setEnabled(e.btnExcluirPagamento);
  };
  // Asks for the first button state by hand. It has to come after the handler is assigned, and the
  // handler needs the four buttons to exist already.
  dmNFe_.dsResumoNFeDataChange();
}

// The handler captures this, so it must be cleared before the window goes; a later list change
// would otherwise reach destroyed buttons.
TfrmResumoNFe::~TfrmResumoNFe() { dmNFe_.BotoesResumoNFe = nullptr; }

std::string TfrmResumoNFe::NFID() { return Texto(dmNFe_.cdsNF, "NF_ID"); }

// Qt also sends a show event when a minimised window is restored, so FormShow can run more than
// once for one window and must stay repeatable.
void TfrmResumoNFe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Protegido([this] { FormShow(); });
}

// The totals are copied as text at this moment, so a later change in cdsNF appears only at the
// next show. A field missing from the dataset leaves its edit empty.
void TfrmResumoNFe::FormShow() {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  dmNFe_.CarregaVencimentoNF(NFID());
  dmNFe_.CarregaPagamentosNF(NFID());
  TClientDataSet& nf = dmNFe_.cdsNF;
  for (const auto& [e, campo] : totais_) {
    TField* f = nf.FindField(campo);
    e->setText(f ? QString::fromStdString(TextoGrade(*f, f->Value())) : QString());
  }
}

// Proposes a new instalment for whatever the note still lacks: with a total of 1000 and
// instalments of 600, the row opens with 400. The sum is taken before Append, so the new row is
// not part of it.
void TfrmResumoNFe::btnIncluirClick() {
  if (!dmNFe_.cdsNFVenc.Active()) dmNFe_.CarregaVencimentoNF(NFID());
  const TDecimal s = dmNFe_.PegaTotalVencimento(NFID());
  const TDecimal total = Valor(dmNFe_.cdsNF, "NF_VALOR_TOTAL_NF");
  // Equality is refused too, so a note whose total is zero takes no instalment even when the list
  // is empty.
  if (s >= total) throw EfrmDetalheNFe("A soma das parcelas já atingiu valor total NF.");
  TClientDataSet& v = dmNFe_.cdsNFVenc;
  TfrmVencimento f(dmNFe_);
  f.SetiValorTotal(s);
  // Counting rows gives the next number only while the instalments run 1 to n without gaps, which
  // ReordenaParcelas restores after a deletion.
  const int numero = v.RecordCount() + 1;
  char fatura[16];
  // Pads to at least three digits: 3 gives "003", while 1000 stays "1000".
  std::snprintf(fatura, sizeof fatura, "%03d", numero);
  v.Append();
  v.FieldByName("NFVENC_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_VENC"));
  v.FieldByName("NFVENC_FK_NF").SetAsString(NFID());
  v.FieldByName("NFVENC_NUMERO_PARC").SetAsInteger(numero);
  v.FieldByName("NFVENC_NUMERO_FATURA").SetAsString(fatura);
  v.FieldByName("NFVENC_VALOR_PARCELA").SetAsDecimal(total - s);
  // The row is still in insert state here; nothing after this call posts or cancels it, so that is
  // left to the dialog.
  ExecutaModal(f);
  raise();
}

void TfrmResumoNFe::btnAlterarClick() {
  TClientDataSet& v = dmNFe_.cdsNFVenc;
  if (!v.Active() || v.IsEmpty()) return;
  TfrmVencimento f(dmNFe_);
  // The dialog gets the sum of the other instalments: with 1000 in all and 300 in this row it
  // receives 700. The row's value is read before editing starts.
  f.SetiValorTotal(dmNFe_.PegaTotalVencimento(NFID()) - Valor(v, "NFVENC_VALOR_PARCELA"));
  v.Edit();
  ExecutaModal(f);
  raise();
}

void TfrmResumoNFe::btnExcluirClick() {
  TClientDataSet& v = dmNFe_.cdsNFVenc;
  if (!v.Active() || v.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir o vencimento selecionado?")) return;
  try {
    v.Delete();
    Aplica(v);
    // The deletion must be applied before this call: ReordenaParcelas may cancel pending updates,
    // which would bring a still unsaved deletion back.
    ReordenaParcelas();
    TMensagem::Confirmacao("Registro excluído com sucesso!");
  } catch (const std::exception& e) {
    v.CancelUpdates();
    throw EfrmDetalheNFe(std::string("Erro ao excluir vencimento . ") + e.what());
  }
}

// Renumbers the instalments from 1 in dataset order, writing just the rows that differ. After
// deleting 2 from 1, 2, 3, row 1 is untouched and row 3 becomes 2; its NFVENC_NUMERO_FATURA is not
// rewritten.
void TfrmResumoNFe::ReordenaParcelas() {
  TClientDataSet& v = dmNFe_.cdsNFVenc;
  int k = 1;
  for (v.First(); !v.Eof(); v.Next(), ++k) {
    if (v.FieldByName("NFVENC_NUMERO_PARC").AsInteger() != k) {
      v.Edit();
      v.FieldByName("NFVENC_NUMERO_PARC").SetAsInteger(k);
      v.Post();
    }
  }
  // A refusal is dropped without an exception: the deletion made before stands and the old numbers
  // come back.
  if (v.ApplyUpdates(0) > 0) {
    v.CancelUpdates();
    return;
  }
  v.MergeChangeLog();
  v.Refresh();
}

// Appends no row itself, unlike btnIncluirClick: the dialog receives the amount already covered
// and the remainder rounded to two decimals.
void TfrmResumoNFe::btnGerarParcelasClick() {
  if (!dmNFe_.cdsNFVenc.Active()) dmNFe_.CarregaVencimentoNF(NFID());
  const TDecimal s = dmNFe_.PegaTotalVencimento(NFID());
  const TDecimal total = Valor(dmNFe_.cdsNF, "NF_VALOR_TOTAL_NF");
  if (s >= total) throw EfrmDetalheNFe("A soma das parcelas já atingiu valor total NF.");
  TfrmGerarVencimentos f(dm_, dmNFe_);
  f.SetiValorTotal(s);
  f.SetValor((total - s).Round(2));
  ExecutaModal(f);
  raise();
}

void TfrmResumoNFe::btnIncluirPagamentoClick() {
  TClientDataSet& p = dmNFe_.cdsPagamento;
  if (!p.Active()) dmNFe_.CarregaPagamentosNF(NFID());
  const TDecimal pago = dmNFe_.PegaTotalPagamento(NFID());
  const TDecimal total = Valor(dmNFe_.cdsNF, "NF_VALOR_TOTAL_NF");
  // The limit applies only when the products total is above zero. A note with zero products and a
  // zero total skips it and opens a payment of 0, where an instalment would be refused.
  if (Valor(dmNFe_.cdsNF, "NF_VALOR_TOTAL_PRODUTOS").Sign() > 0 && pago >= total)
    throw EfrmDetalheNFe("A soma dos pagamentos já atingiu valor total NF.");
  TfrmInfoPagamento f(dmNFe_);
  f.SetiVrPagamento(pago);
  p.Append();
  p.FieldByName("NFPAG_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_PAGAMENTO"));
  p.FieldByName("NFPAG_FK_NF").SetAsString(NFID());
  p.FieldByName("NFPAG_VALOR_PAGAMENTO").SetAsDecimal(total - pago);
  ExecutaModal(f);
  raise();
}

void TfrmResumoNFe::btnAlterarPagamentoClick() {
  TClientDataSet& p = dmNFe_.cdsPagamento;
  if (!p.Active() || p.IsEmpty()) return;
  TfrmInfoPagamento f(dmNFe_);
  // As with instalments, the current payment is taken out of the sum, so it does not count against
  // itself.
  f.SetiVrPagamento(dmNFe_.PegaTotalPagamento(NFID()) - Valor(p, "NFPAG_VALOR_PAGAMENTO"));
  p.Edit();
  ExecutaModal(f);
  raise();
}

void TfrmResumoNFe::btnExcluirPagamentoClick() {
  TClientDataSet& p = dmNFe_.cdsPagamento;
  if (!p.Active() || p.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir o pagamento selecionado?")) return;
  try {
    p.Delete();
    // Throws on refusal, which leads to the CancelUpdates below and puts the deleted payment back
    // in the list. Unlike instalments, nothing is renumbered afterwards.
    Aplica(p);
    TMensagem::Confirmacao("Registro excluído com sucesso!");
  } catch (const std::exception& e) {
    p.CancelUpdates();
    throw EfrmDetalheNFe(std::string("Erro ao excluir o pagamento . ") + e.what());
  }
}

// Saves no data itself; it records the decision and closes. A list never opened counts as having
// no payments, and answering no leaves both flags as they were and the window open.
void TfrmResumoNFe::btnGravarClick() {
  TClientDataSet& p = dmNFe_.cdsPagamento;
  if ((!p.Active() || p.IsEmpty()) &&
      !TMensagem::Pergunta("Não houve a informação de pagamento da NF-e.\rEssa informação é "
                           "obrigatória para emissão da Nota.\rDeseja realmente finalizar a NF-e "
                           "sem informar os pagamentos?"))
    return;
  ResumoFinalizado = true;
  // Has to precede close(): closeEvent and reject let the window go only when this is set.
  saindo_ = true;
  close();
}

// Leaves without asking about missing payments.
void TfrmResumoNFe::btnVoltarClick() {
  ResumoFinalizado = false;
  saindo_ = true;
  close();
}

void TfrmResumoNFe::closeEvent(QCloseEvent* e) {
  if (!saindo_) {
    // the window's close button finishes like "&Gravar"
    e->ignore();
    Protegido([this] { btnGravarClick(); });
    return;
  }
  QDialog::closeEvent(e);
}

// Escape closes a dialog without a close event: it finishes like "&Gravar" too.
void TfrmResumoNFe::reject() {
  // QDialog::closeEvent calls reject() for a visible dialog, so this branch also serves a normal
  // close. Both ways out therefore end with the dialog result Rejected, and ResumoFinalizado is
  // what tells them apart.
  if (saindo_) {
    QDialog::reject();
    return;
  }
  Protegido([this] { btnGravarClick(); });
}

// The height set after maximising takes the window out of the maximised state on most desktops:
// the toggle follows its own flag and gives back the size the operator had.
void TfrmResumoNFe::btnMaximizarClick() {
  if (maximizada_) {
    maximizada_ = false;
    showNormal();
    setGeometry(geometriaNormal_);
    return;
  }
  // Must be read before showMaximized, or the maximised size would be the one given back.
  geometriaNormal_ = geometry();
  maximizada_ = true;
  showMaximized();
  // The height is the screen's available height less 30, so 1040 gives 1010; the width stays as it
  // is. With no screen the size is left alone.
  if (QScreen* s = screen()) resize(width(), s->availableGeometry().height() - 30);
}

void TfrmResumoNFe::btnMinimizarClick() {
  // Acts on the application's active window, which is this one while it has the focus; when none
  // is active nothing happens.
  if (QWidget* w = QApplication::activeWindow()) w->showMinimized();
}
