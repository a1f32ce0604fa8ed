/*
 * Runs the modal form for an item of a complementary invoice, in which the operator types tax
 * bases and amounts directly. The widgets edit the current row of cdsNFProd, which Prepara appends
 * or puts in edit before taking the snapshot that later tells whether something was typed.
 * Products are looked up through a temporary TfrmProdutoNFe, whose result is left in
 * cdsPesquisaProduto and copied from there into the row. btnOKClick checks, posts and applies the
 * row; leaving in another way goes through FormClose, which cancels it. The flags salvo_ and
 * saindo_ keep those two exits apart.
 */
#include "app/nfe/uprodutosnfecomplemento.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using telanfe::Ajusta;
using telanfe::Botao;
using telanfe::BotaoPequeno;
using telanfe::Cabecalho;
using telanfe::Clique;
using telanfe::ComAoLado;
using telanfe::Combo;
using telanfe::Edit;
using telanfe::GrupoProduto;
using telanfe::Par;
using telanfe::PreencheLookup;
using telanfe::Protegido;
using telanfe::RealceFoco;
}  // namespace
using calculodados::Reabre;
using calculodados::Texto;

namespace {
// True in the two states in which fields can be written and Cancel has something to undo. A closed
// dataset gives false.
bool Editando(TClientDataSet& c) {
  return c.State() == TDataSetState::dsEdit || c.State() == TDataSetState::dsInsert;
}
}  // namespace

// Creates the widgets and binds the plain edits to their fields. The combos are bound later, in
// Prepara, because their lists have to be loaded first.
TfrmProdutoNFeComplemento::TfrmProdutoNFeComplemento(Tdm& dm, TdmNFe& dmNFe, QWidget* parent)
    : QDialog(parent), dm_(dm), dmNFe_(dmNFe) {
  setObjectName("frmProdutoNFeComplemento");
  setWindowTitle("Produto NF-e - Complemento");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Cabecalho(this, "Produtos NF-e Complementar", lblEmpresaAtiva, btnFecharTopo));
  auto* corpo = new QWidget(this);
  auto* v = new QVBoxLayout(corpo);
  raiz->addWidget(corpo, 1);

  // The pointers are passed so that the helper fills them in; the product edits exist from here
  // on.
  GrupoProduto(corpo, 2, gbProduto, edtProduto, btnPesqProduto, edtDescricaoProduto, edtNCM,
               edtCEST, edtCodigoBarras);
  v->addWidget(gbProduto);

  auto* linha = new QHBoxLayout();
  auto* gbOrigem = new QGroupBox(" Origem da Mercadoria ", corpo);
  auto* go = new QGridLayout(gbOrigem);
  edtOrigemMercadoria = Combo(gbOrigem, "edtOrigemMercadoria", 240);
  Par(go, 0, 0, "Origem", edtOrigemMercadoria);
  edtUnidade = Combo(gbOrigem, "edtUnidade");
  btnPesqUnidade = BotaoPequeno(gbOrigem, "btnPesqUnidade", "...");
  auto* pu = ComAoLado(gbOrigem, edtUnidade, btnPesqUnidade);
  Par(go, 0, 1, "Unidade", pu);
  linha->addWidget(gbOrigem);
  auto* gbObs = new QGroupBox(" Observação ", corpo);
  auto* gob = new QGridLayout(gbObs);
  edtObservacao = Edit(gbObs, "edtObservacao", 260);
  gob->addWidget(edtObservacao, 0, 0);
  linha->addWidget(gbObs, 1);
  v->addLayout(linha);

  auto* gbComp = new QGroupBox(" Complemento Impostos ", corpo);
  auto* gc = new QVBoxLayout(gbComp);
  pgcComplemento = new QTabWidget(gbComp);
  pgcComplemento->setObjectName("pgcComplemento");
  gc->addWidget(pgcComplemento);
  tbsICMS = new QWidget(pgcComplemento);
  tbsICMS->setObjectName("tbsICMS");
  auto* gi = new QGridLayout(tbsICMS);
  edtBaseICMS = Edit(tbsICMS, "edtBaseICMS");
  Par(gi, 0, 0, "Base de Cálculo", edtBaseICMS);
  edtValorICMS = Edit(tbsICMS, "edtValorICMS");
  Par(gi, 0, 1, "Valor", edtValorICMS);
  edtAliqICMS = Edit(tbsICMS, "edtAliqICMS");
  Par(gi, 0, 2, "Alíquota", edtAliqICMS);
  edtValorST = Edit(tbsICMS, "edtValorST");
  Par(gi, 0, 3, "Valor ST", edtValorST);
  edtBaseST = Edit(tbsICMS, "edtBaseST");
  Par(gi, 0, 4, "Base de Cálculo ST", edtBaseST);
  pgcComplemento->addTab(tbsICMS, "ICMS");
  tbsIPI = new QWidget(pgcComplemento);
  tbsIPI->setObjectName("tbsIPI");
  auto* gp = new QGridLayout(tbsIPI);
  edtValorIPI = Edit(tbsIPI, "edtValorIPI");
  Par(gp, 0, 0, "Valor", edtValorIPI);
  gp->setColumnStretch(1, 1);
  pgcComplemento->addTab(tbsIPI, "IPI");
  tbsPISCOFINS = new QWidget(pgcComplemento);
  tbsPISCOFINS->setObjectName("tbsPISCOFINS");
  auto* gpc = new QGridLayout(tbsPISCOFINS);
  edtValorPIS = Edit(tbsPISCOFINS, "edtValorPIS");
  Par(gpc, 0, 0, "Valor Pis", edtValorPIS);
  edtValorCOFINS = Edit(tbsPISCOFINS, "edtValorCOFINS");
  Par(gpc, 0, 1, "Valor Cofins", edtValorCOFINS);
  gpc->setColumnStretch(2, 1);
  pgcComplemento->addTab(tbsPISCOFINS, "PIS/COFINS");
  v->addWidget(gbComp);

  auto* gbImp = new QGroupBox(" Impostos ", corpo);
  auto* gim = new QGridLayout(gbImp);
  edtCFOP = Combo(gbImp, "edtCFOP");
  Par(gim, 0, 0, "CFOP", edtCFOP);
  // Both combos share one cell, and Prepara shows the one that fits the company's tax regime. The
  // label is kept in lblCST so that its caption can follow that choice.
  edtCSTICMS = Combo(gbImp, "edtCSTICMS", 240);
  edtCSOSN = Combo(gbImp, "edtCSOSN", 240);
  auto* pc = new QWidget(gbImp);
  auto* hc = new QHBoxLayout(pc);
  hc->setContentsMargins(0, 0, 0, 0);
  hc->addWidget(edtCSTICMS);
  hc->addWidget(edtCSOSN);
  lblCST = Par(gim, 0, 1, "CST ICMS", pc);
  edtMotivoDesoneracaoICMS = Combo(gbImp, "edtMotivoDesoneracaoICMS", 200);
  Par(gim, 0, 2, "Motivo Desoneração", edtMotivoDesoneracaoICMS);
  edtValorDesoneracao = Edit(gbImp, "edtValorDesoneracao");
  Par(gim, 0, 3, "Valor Desoneração", edtValorDesoneracao);
  edtCSTIPI = Combo(gbImp, "edtCSTIPI", 240);
  Par(gim, 1, 0, "CST IPI", edtCSTIPI, 2);
  edtEnquadramentoLegal = Combo(gbImp, "edtEnquadramentoLegal", 240);
  Par(gim, 1, 2, "Enquadramento Legal", edtEnquadramentoLegal, 2);
  edtCSTPIS = Combo(gbImp, "edtCSTPIS", 240);
  Par(gim, 2, 0, "CST PIS", edtCSTPIS, 2);
  edtCSTCOFINS = Combo(gbImp, "edtCSTCOFINS", 240);
  Par(gim, 2, 2, "CST COFINS", edtCSTCOFINS, 2);
  v->addWidget(gbImp);

  auto* botoes = new QHBoxLayout();
  botoes->addStretch();
  btnCancelar = Botao(corpo, "btnCancelar", "C&ancelar");
  btnOK = Botao(corpo, "btnOK", "&Continuar");
  botoes->addWidget(btnCancelar);
  botoes->addWidget(btnOK);
  v->addLayout(botoes);

  // Comes after the edits are created, since Liga needs existing widgets.
  ctl_ = std::make_unique<TDBControles>(dmNFe_.cdsNFProd, this);
  TDBControles& c = *ctl_;
  c.Liga(edtObservacao, "NFPROD_INFORMACOES_ADICIONAIS");
  c.Liga(edtBaseICMS, "NFPROD_ICMS_BASE");
  c.Liga(edtValorICMS, "NFPROD_VALOR_ICMS");
  c.Liga(edtAliqICMS, "NFPROD_ALIQ_ICMS");
  c.Liga(edtValorST, "NFPROD_VALOR_ST");
  c.Liga(edtBaseST, "NFPROD_ST_BASE");
  c.Liga(edtValorIPI, "NFPROD_VALOR_IPI");
  c.Liga(edtValorPIS, "NFPROD_VALOR_PIS");
  c.Liga(edtValorCOFINS, "NFPROD_VALOR_COFINS");
  c.Liga(edtValorDesoneracao, "NFPROD_VR_ICMS_DESONERACAO");
  Clique(btnOK, [this] { btnOKClick(); });
  Clique(btnCancelar, [this] { btnCancelarClick(); });
  // The button at the top behaves like Cancel and leaves without a question, unlike Escape or the
  // window's own close button.
  Clique(btnFecharTopo, [this] { btnCancelarClick(); });
  Clique(btnPesqProduto, [this] { btnPesqProdutoClick(); });
  // editingFinished comes with Enter as well as with loss of focus. The lookup may raise, and Qt
  // does not support exceptions leaving a slot, hence Protegido.
  connect(edtProduto, &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtProdutoExit(); }); });
  RealceFoco(corpo);
}

// Defined here, where TDBControles is a complete type, because destroying ctl_ has to delete one.
TfrmProdutoNFeComplemento::~TfrmProdutoNFeComplemento() = default;

// Needs cdsNF positioned on the invoice. "I" appends a row; another value edits the current one.
// The order matters: lists, combo bindings, operation, row, CFOP, and the snapshot last. A failure
// halfway may leave the row in insert or edit, which ChamaForm cleans up.
void TfrmProdutoNFeComplemento::Prepara(const std::string& modo) {
  TClientDataSet& nf = dmNFe_.cdsNF;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  Reabre(dm_.cdsUnidade, "select u.* from unidade u order by u.und_descricao");
  Reabre(dm_.cdsOrigemMercadoria,
         "select o.* from situacao_trib_origem o order by o.stborigem_codigo");
  Reabre(dm_.cdsSTBICMS, "select s.* from situacao_trib_icms s order by s.stbicms_codigo");
  Reabre(dm_.cdsSTBSN, "select s.* from situacao_trib_sn s order by s.sos_codigo");
  Reabre(dm_.cdsDesoneracaoICMS, "select d.* from icms_mot_desoneracao d order by d.imd_id");
  // The IPI situations are filtered by the invoice's own operation type, so the list must be
  // reopened for each invoice.
  Reabre(dm_.cdsSTBIPI,
         "select s.* from situacao_trib_ipi s where s.stbipi_entrada_saida = :pTipo order by "
         "s.stbipi_codigo",
         {{"pTipo", TDBValue::Text(Texto(nf, "NF_TIPO_OPERACAO"))}});
  Reabre(dm_.cdsEnquadramentoIPI, "select e.* from ipi_enquadramento e order by e.ie_codigo");
  // This one list feeds both the PIS and the COFINS combo.
  Reabre(dm_.cdsSTBPISCOFINS,
         "select s.* from situacao_trib_pis_cofins s order by s.stbpiscofins_codigo");
  PreencheLookup(edtUnidade, dm_.cdsUnidade, "UND_ID", {"UND_DESCRICAO"});
  PreencheLookup(edtOrigemMercadoria, dm_.cdsOrigemMercadoria, "STBORIGEM_CODIGO",
                 {"STBORIGEM_CODIGO", "STBORIGEM_DESCRICAO"});
  PreencheLookup(edtCSTICMS, dm_.cdsSTBICMS, "STBICMS_CODIGO",
                 {"STBICMS_CODIGO", "STBICMS_DESCRICAO"});
  PreencheLookup(edtCSOSN, dm_.cdsSTBSN, "SOS_CODIGO", {"SOS_CODIGO", "SOS_DESCRICAO"});
  PreencheLookup(edtMotivoDesoneracaoICMS, dm_.cdsDesoneracaoICMS, "IMD_ID", {"IMD_DESCRICAO"},
                 " - ", "-- Nenhum --");
  PreencheLookup(edtCSTIPI, dm_.cdsSTBIPI, "STBIPI_CODIGO", {"STBIPI_CODIGO", "STBIPI_DESCRICAO"});
  PreencheLookup(edtEnquadramentoLegal, dm_.cdsEnquadramentoIPI, "IE_ID",
                 {"IE_CODIGO", "IE_DESCRICAO"});
  PreencheLookup(edtCSTPIS, dm_.cdsSTBPISCOFINS, "STBPISCOFINS_CODIGO",
                 {"STBPISCOFINS_CODIGO", "STBPISCOFINS_DESCRICAO"});
  PreencheLookup(edtCSTCOFINS, dm_.cdsSTBPISCOFINS, "STBPISCOFINS_CODIGO",
                 {"STBPISCOFINS_CODIGO", "STBPISCOFINS_DESCRICAO"});
  TDBControles& c = *ctl_;
  c.LigaLookup(edtUnidade, "NFPROD_FK_UNIDADE");
  c.LigaLookup(edtOrigemMercadoria, "NFPROD_CST_ORIGEM_MERCADORIA");
  c.LigaLookup(edtCSTICMS, "NFPROD_CST_ICMS");
  c.LigaLookup(edtCSOSN, "NFPROD_CSOSN");
  c.LigaLookup(edtMotivoDesoneracaoICMS, "NFPROD_FK_DESONERACAO_ICMS");
  c.LigaLookup(edtCSTIPI, "NFPROD_CST_IPI");
  c.LigaLookup(edtEnquadramentoLegal, "NFPROD_FK_ENQUADRAMENTO_IPI");
  c.LigaLookup(edtCSTPIS, "NFPROD_CST_PIS");
  c.LigaLookup(edtCSTCOFINS, "NFPROD_CST_COFINS");
  // the builder reads the CST for "N" and "C" and the CSOSN for "S": the form asks for that one
  const bool cst = RegimeCST(regimeTributarioEmpresa);
  edtCSTICMS->setVisible(cst);
  edtCSOSN->setVisible(!cst);
  lblCST->setText(cst ? "CST ICMS" : "CSOSN");
  // Loaded before the row is appended, because the defaults below are read from cdsOF.
  dmNFe_.CarregaOperacaoFiscal(Texto(nf, "NF_FK_OPERACAO_FISCAL"));
  TClientDataSet& of = dmNFe_.cdsOF;
  // An open dataset is kept as it is: reloading it would lose the current row, which is the one to
  // be edited.
  if (!p.Active()) dmNFe_.CarregaProdutosNF(Texto(nf, "NF_ID"));
  if (modo == "I") {
    gbProduto->setEnabled(true);
    p.Append();
    p.FieldByName("NFPROD_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_PRODUTO"));
    p.FieldByName("NFPROD_FK_NF").SetAsString(Texto(nf, "NF_ID"));
    // An empty default is skipped and the field stays null. For the ICMS and IPI codes and the IPI
    // framework, btnOKClick then makes the operator choose.
    auto copia = [&](const char* destino, const char* origem) {
      const std::string v = Texto(of, origem);
      if (!v.empty()) p.FieldByName(destino).SetAsString(v);
    };
    // Just the code of the current regime is copied. With regime "C" and an operation holding CST
    // 00 and CSOSN 101, the item gets 00 and its CSOSN stays empty.
    if (cst)
      copia("NFPROD_CST_ICMS", "OF_ICMS_FK_STB");
    else
      copia("NFPROD_CSOSN", "OF_ICMS_FK_STB_SN");
    copia("NFPROD_CST_IPI", "OF_IPI_FK_STB");
    copia("NFPROD_CST_PIS", "OF_PIS_FK_STB");
    copia("NFPROD_CST_COFINS", "OF_COFINS_FK_STB");
    copia("NFPROD_FK_DESONERACAO_ICMS", "OF_ICMS_FK_DESONERACAO");
    copia("NFPROD_FK_ENQUADRAMENTO_IPI", "OF_IPI_FK_ENQUADRAMENTO");
    for (const char* t :
         {"NFPROD_TIPO_TRIB_IPI", "NFPROD_TIPO_TRIB_PIS", "NFPROD_TIPO_TRIB_COFINS"})
      p.FieldByName(t).SetAsString("A");
  } else {
    // The product of an existing item cannot be exchanged: its data is shown, but the group is
    // disabled.
    p.Edit();
    CarregaInfoProduto();
    gbProduto->setEnabled(false);
  }
  dmNFe_.CarregaCFOPOperacao(Texto(nf, "NF_FK_OPERACAO_FISCAL"));
  PreencheLookup(edtCFOP, dmNFe_.cdsCFOPOF, "OFCFOP_FK_CFOP", {"OFCFOP_FK_CFOP"});
  c.LigaLookup(edtCFOP, "NFPROD_FK_CFOP");
  // With a single CFOP linked to the operation there is nothing to choose, so it becomes the
  // default; with three linked the field stays empty. A CFOP already on an edited item is kept.
  if (dmNFe_.cdsCFOPOF.RecordCount() == 1 && Texto(p, "NFPROD_FK_CFOP").empty()) {
    dmNFe_.cdsCFOPOF.First();
    p.FieldByName("NFPROD_FK_CFOP").SetAsString(Texto(dmNFe_.cdsCFOPOF, "OFCFOP_FK_CFOP"));
  }
  c.Atualiza();
  Ajusta(this);
  // Taken after all defaults are in place, so that they do not count as typed and closing an
  // untouched new item asks nothing.
  retrato_.Tira(p);
}

// If the opening steps fail, the row may already have been appended, so FormClose cancels it
// before the message is shown and the form never opens.
void TfrmProdutoNFeComplemento::ChamaForm(const std::string& modo) {
  try {
    Prepara(modo);
  } catch (const std::exception& e) {
    FormClose();
    TMensagem::Atencao(e.what());
    return;
  }
  ExecutaModal(*this, false);
}

void TfrmProdutoNFeComplemento::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TfrmProdutoNFeComplemento::FormShow() {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
}

// Does nothing after a save. Otherwise Cancel drops the row still in edit, and CancelUpdates then
// drops what was posted but not applied, as after a failed save. This covers all pending changes
// of cdsNFProd, not just this row. A second call finds nothing left to undo, which matters because
// closing the window gets here twice.
void TfrmProdutoNFeComplemento::FormClose() {
  if (salvo_) return;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (p.Active()) {
    if (Editando(p)) p.Cancel();
    if (p.ChangeCount() > 0) p.CancelUpdates();
  }
}

// Asks just when the row differs from the snapshot. A refusal keeps the form open with the row
// untouched.
bool TfrmProdutoNFeComplemento::PodeFechar() {
  if (salvo_ || saindo_) return true;
  if (retrato_.Mudou(dmNFe_.cdsNFProd) && !TMensagem::ConfirmaSairSemGravar()) return false;
  // Remembered because one close passes here twice: closeEvent calls QDialog::closeEvent, which
  // calls reject() on a visible dialog. Without the flag the operator could be asked again.
  saindo_ = true;
  return true;
}

void TfrmProdutoNFeComplemento::closeEvent(QCloseEvent* e) {
  if (!PodeFechar()) {
    // Ignoring the event is what keeps the window open.
    e->ignore();
    return;
  }
  Protegido([this] { FormClose(); });
  QDialog::closeEvent(e);
}

// Escape arrives here directly, without a close event, so the question and the cancelling are
// needed here as well as in closeEvent.
void TfrmProdutoNFeComplemento::reject() {
  if (!PodeFechar()) return;
  Protegido([this] { FormClose(); });
  QDialog::reject();
}

void TfrmProdutoNFeComplemento::btnCancelarClick() {
  // Set before close(), so that PodeFechar lets the form go without asking.
  saindo_ = true;
  close();
}

// A blank code clears the product, a known one fills the row, and an unknown one clears it and
// opens the search.
void TfrmProdutoNFeComplemento::edtProdutoExit() {
  // The field can also lose focus while the form is closing, when the row is no longer in edit and
  // must not be written.
  if (!Editando(dmNFe_.cdsNFProd)) return;
  const std::string codigo = edtProduto->text().trimmed().toStdString();
  if (codigo.empty()) {
    LimpaDadosProdutos();
    return;
  }
  // This form is never shown; it is created for its pesquisaProduto, which works on the same data
  // modules. The lookup is by code here and by id in btnPesqProdutoClick, with the other argument
  // left empty.
  TfrmProdutoNFe busca(dm_, dmNFe_);
  if (busca.pesquisaProduto(codigo, "")) {
    IncluiDadosProduto();
  } else {
    LimpaDadosProdutos();
    btnPesqProdutoClick();
  }
}

void TfrmProdutoNFeComplemento::btnPesqProdutoClick() {
  // With no search installed the id is empty, which is treated like a search closed without a
  // choice.
  const std::string id = PesquisasNFe.Produto ? PesquisasNFe.Produto() : "";
  // Brings this form back to the front after the search window.
  raise();
  TfrmProdutoNFe busca(dm_, dmNFe_);
  // A blank id is not looked up at all. Leaving the search without a choice therefore clears the
  // product that was on the item.
  if (!QString::fromStdString(id).trimmed().isEmpty() && busca.pesquisaProduto("", id)) {
    IncluiDadosProduto();
    edtProduto->setText(QString::fromStdString(Texto(dmNFe_.cdsPesquisaProduto, "PROD_CODIGO")));
  } else {
    LimpaDadosProdutos();
  }
}

// Copies the product found in cdsPesquisaProduto into the item, which must be in edit or insert.
// The tax situations that came from the operation are not touched, apart from the origin of the
// goods, which belongs to the product.
void TfrmProdutoNFeComplemento::IncluiDadosProduto() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  TClientDataSet& pr = dmNFe_.cdsPesquisaProduto;
  // An empty source clears the target, so nothing of a previously chosen product survives. Columns
  // that the item dataset lacks are skipped.
  auto copia = [&](const char* destino, const char* origem) {
    const std::string v = Texto(pr, origem);
    if (TField* f = p.FindField(destino)) {
      if (v.empty())
        f->Clear();
      else
        f->SetAsString(v);
    }
  };
  copia("NFPROD_FK_PRODUTO", "PROD_ID");
  copia("PROD_CODIGO", "PROD_CODIGO");
  copia("PROD_DESCRICAO", "PROD_DESCRICAO");
  copia("PROD_CODIGO_CEST", "PROD_CODIGO_CEST");
  copia("PROD_CEAN", "PROD_CEAN");
  // Choosing a product resets quantity and price, even if the item had others before.
  p.FieldByName("NFPROD_QUANTIDADE").SetAsDecimal(TDecimal(1));
  p.FieldByName("NFPROD_VALOR_UNITARIO")
      .SetAsDecimal(calculodados::Valor(pr, "PROD_VALOR_UNITARIO"));
  copia("NFPROD_FK_UNIDADE", "PROD_FK_UNIDADE");
  copia("NCM_CODIGO", "NCM_CODIGO");
  copia("NFPROD_CST_ORIGEM_MERCADORIA", "PROD_FK_ORIGEM_MERCADORIA");
  copia("NFPROD_INFORMACOES_ADICIONAIS", "PROD_INFORMACAO_FAT");
  copia("PROD_FK_NCM", "PROD_FK_NCM");
  CarregaInfoProduto();
  ctl_->Atualiza();
}

// Empties the product part of the row and keeps the CFOP and the tax codes. With NFPROD_FK_PRODUTO
// null, btnOKClick refuses the item until another product is chosen.
void TfrmProdutoNFeComplemento::LimpaDadosProdutos() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!Editando(p)) return;
  for (const char* c :
       {"NFPROD_FK_PRODUTO", "NFPROD_FK_UNIDADE", "PROD_CODIGO", "PROD_DESCRICAO", "NCM_CODIGO",
        "NFPROD_INFO_VALOR_IMPOS", "NFPROD_CST_ORIGEM_MERCADORIA", "NFPROD_INFORMACOES_ADICIONAIS"})
    if (TField* f = p.FindField(c)) f->Clear();
  // The numbers go to zero rather than null.
  for (const char* c : {"NFPROD_QUANTIDADE", "NFPROD_VALOR_UNITARIO", "NFPROD_VALOR_TOTAL"})
    p.FieldByName(c).SetAsDecimal(TDecimal());
  LimpaInfoProduto();
}

// These five edits are not bound through ctl_, so clearing the row does not reach them; they are
// emptied here and filled by CarregaInfoProduto.
void TfrmProdutoNFeComplemento::LimpaInfoProduto() {
  for (QLineEdit* e : {edtProduto, edtDescricaoProduto, edtNCM, edtCEST, edtCodigoBarras})
    e->clear();
}

void TfrmProdutoNFeComplemento::CarregaInfoProduto() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  edtProduto->setText(QString::fromStdString(Texto(p, "PROD_CODIGO")));
  edtDescricaoProduto->setText(QString::fromStdString(Texto(p, "PROD_DESCRICAO")));
  edtNCM->setText(QString::fromStdString(Texto(p, "NCM_CODIGO")));
  edtCEST->setText(QString::fromStdString(Texto(p, "PROD_CODIGO_CEST")));
  edtCodigoBarras->setText(QString::fromStdString(Texto(p, "PROD_CEAN")));
}

// Each refusal puts the focus on the field concerned and raises before Post, so the row stays in
// edit and the operator can go on. The first missing value is the one reported.
void TfrmProdutoNFeComplemento::btnOKClick() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!Editando(p)) p.Edit();
  if (p.FieldByName("NFPROD_FK_PRODUTO").IsNull()) {
    edtProduto->setFocus();
    throw EfrmProdutoNFe("Informe o item antes de continuar.");
  }
  if (Texto(p, "NFPROD_FK_CFOP").empty()) {
    edtCFOP->setFocus();
    throw EfrmProdutoNFe("Selecione um CFOP para item.");
  }
  // Checks the code whose combo is visible: the operator could not fill in the other one.
  if (RegimeCST(regimeTributarioEmpresa)) {
    if (Texto(p, "NFPROD_CST_ICMS").empty()) {
      edtCSTICMS->setFocus();
      throw EfrmProdutoNFe("Selecione um CST ICMS para item.");
    }
  } else if (Texto(p, "NFPROD_CSOSN").empty()) {
    edtCSOSN->setFocus();
    throw EfrmProdutoNFe("Selecione CSOSN ICMS para item.");
  }
  if (Texto(p, "NFPROD_CST_IPI").empty()) {
    pgcComplemento->setCurrentWidget(tbsIPI);
    edtCSTIPI->setFocus();
    throw EfrmProdutoNFe("Selecione CST IPI para Item.");
  }
  if (Texto(p, "NFPROD_FK_ENQUADRAMENTO_IPI").empty()) {
    edtEnquadramentoLegal->setFocus();
    throw EfrmProdutoNFe("Selecione o enquadramento do IPI para Item.");
  }
  try {
    p.Post();
    // Zero tolerates no errors. The call reports failures by its count, so the first error text is
    // raised here to reach the handler below.
    if (p.ApplyUpdates(0) > 0) {
      const auto& e = p.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    // The stored row stops counting as a pending change, so a later CancelUpdates cannot take it
    // back.
    p.MergeChangeLog();
    p.Refresh();
  } catch (const std::exception& e) {
    // After a failed apply the row is posted but still pending; it goes back to edit so that the
    // operator can correct it and try again. If Post itself failed, the row never left edit.
    if (p.ChangeCount() > 0 && !Editando(p) && !p.IsEmpty()) p.Edit();
    throw EfrmProdutoNFe(std::string("Ocorreu um erro ao tentar gravar o produto. ") + e.what());
  }
  // Must precede close(): it lets PodeFechar pass without a question and stops FormClose from
  // cancelling. Closing ends in QDialog::reject() even for a saved item, so the dialog result does
  // not tell a save from a cancel.
  salvo_ = true;
  close();
}
