/*
 * Runs the dialog that adds or edits one product line of an invoice. Prepara loads the lookup
 * lists, puts the item row in insert or edit, applies the tax rules and decides which tabs show;
 * the bound controls then work on that row. Choosing a product or a tax code passes the row
 * through a calculation rule, which writes fields back and sets the visibility flags in vis_.
 * btnOKClick validates and stores the item and then its child rows, whereas the other ways out go
 * through PodeFechar and FormClose, which drop what was not stored.
 */
#include "app/nfe/uprodutosnfe.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uexportacao.h"
#include "app/nfe/uinfolote.h"
#include "app/nfe/unfedadosadicao.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using telanfe::Botao;
using telanfe::BotaoPequeno;
using telanfe::Cabecalho;
using telanfe::Clique;
using telanfe::ComAoLado;
using telanfe::Combo;
using telanfe::Edit;
using telanfe::Grade;
using telanfe::GrupoProduto;
using telanfe::Par;
using telanfe::PreencheLookup;
using telanfe::Protegido;
using telanfe::RealceFoco;
using telanfe::TModeloColunas;
}  // namespace
using calculodados::Reabre;
using calculodados::Texto;
using calculodados::Valor;

namespace {

// In these lists the first text is shown and the second is what the field stores. The labels
// matter too: btnOKClick and the base modality rule read the text of this combo, so a changed
// label must be changed there as well.
const TItensCombo kModalidade = {{"Margem Valor Agregado", "M"},
                                 {"Pauta (Valor)", "P"},
                                 {"Preço Tabelado Máximo (Valor)", "T"},
                                 {"Valor da Operação", "V"}};
const TItensCombo kTipoTrib = {{"Alíquota", "A"}, {"Valor Unidade", "V"}};
const TItensCombo kISSDevido = {{"ORIGEM", "O"}, {"DESTINO", "D"}};
const TItensCombo kExigibilidade = {{"1 - Exígivel", "1 - Exígivel"},
                                    {"2 - Não incidência", "2 - Não incidência"},
                                    {"3 - Isenção", "3 - Isenção"},
                                    {"4 - Exportação", "4 - Exportação"},
                                    {"6 - Exigibilidade suspensa por decisão judicial",
                                     "6 - Exigibilidade suspensa por decisão judicial"},
                                    {"7 - Exigibilidade suspensa por processo administrativo",
                                     "7 - Exigibilidade suspensa por processo administrativo"},
                                    {"8 - Imunidade", "8 - Imunidade"}};
const TItensCombo kIncentivo = {{"SIM", "S"}, {"NÃO", "N"}};

// True in the two states in which a row's fields can be written. Automatic changes test it first,
// so that a handler fired outside an edit leaves the row alone.
bool Editando(TClientDataSet& c) {
  return c.State() == TDataSetState::dsEdit || c.State() == TDataSetState::dsInsert;
}

// Turns a key held as text into a bound integer. An empty text gives -1, so a query still gets a
// value to compare with: "" becomes -1 and "25" becomes 25.
TDBValue Id(const std::string& t) {
  return t.empty() ? TDBValue::Integer(-1) : TDBValue::Integer(TDBValue::Text(t).AsInteger());
}

// Keeps the two characters the checks in btnOKClick compare; a shorter or empty text comes back as
// it is, since substr from position 0 does not throw.
std::string Dois(const std::string& c) { return c.substr(0, 2); }

QGroupBox* Grupo(QWidget* pai, const char* nome, const char* titulo) {
  auto* g = new QGroupBox(titulo, pai);
  g->setObjectName(nome);
  new QGridLayout(g);
  return g;
}

// The cast is not checked, so the widget must already own a QGridLayout, as the boxes from Grupo
// and the tab pages built in Monta do.
QGridLayout* G(QWidget* w) { return static_cast<QGridLayout*>(w->layout()); }

// Opens the detail dialog over the current child row, in edit.
template <class TDialogo>
void AlteraFilho(TClientDataSet& c, TdmNFe& dmNFe, QDialog* dono) {
  if (!c.Active() || c.IsEmpty()) return;
  c.Edit();
  TDialogo f(dmNFe);
  ExecutaModal(f);
  dono->raise();
}

// Deletes the current child row after the question; it is removed with the item's save, so that
// cancelling the item brings the row back.
void ExcluiFilho(TClientDataSet& c, const std::string& pergunta) {
  if (!c.Active() || c.IsEmpty()) return;
  if (!TMensagem::Pergunta(pergunta)) return;
  c.Delete();
}

}  // namespace

// The order matters: Monta creates the widgets, Liga binds them to the item row through ctl_, and
// the callbacks are installed after that, because they use the tabs and buttons. The data module
// is notified last, once they are in place.
TfrmProdutoNFe::TfrmProdutoNFe(Tdm& dm, TdmNFe& dmNFe, QWidget* parent)
    : QDialog(parent), dm_(dm), dmNFe_(dmNFe) {
  setObjectName("frmProdutoNFe");
  setWindowTitle("Produto NF-e");
  Monta();
  ctl_ = std::make_unique<TDBControles>(dmNFe_.cdsNFProd, this);
  Liga();
  RealceFoco(PageControl1);
  RealceFoco(gbProduto);
  // the total and the children's change and delete follow the item while this is open
  dmNFe_.AbasProdutoNFe = [this] {
    TAbasProdutoNFe a;
    a.tbsExportacao = PageControl1->isTabVisible(PageControl1->indexOf(tbsExportacao));
    a.tbsDadosAdicao = PageControl1->isTabVisible(PageControl1->indexOf(tbsDadosAdicao));
    return a;
  };
  dmNFe_.BotoesProdutoNFe = [this](const TEstadoProdutoNFe& e) {
    lblTotalProduto->setVisible(e.lblTotalProduto);
    edtValorTotal->setVisible(e.lblTotalProduto);
    btnAlterarDrawBack->setEnabled(e.btnAlterarDrawBack);
    btnExcluirDrawBack->setEnabled(e.btnExcluirDrawBack);
    btnAlterarImportacao->setEnabled(e.btnAlterarImportacao);
    btnExcluirImportacao->setEnabled(e.btnExcluirImportacao);
    btnAlterarLote->setEnabled(e.btnAlterarLote);
    btnExcluirLote->setEnabled(e.btnExcluirLote);
  };
  dmNFe_.dsProdutoNFeDataChange();
}

// Both callbacks hold this dialog's address while dmNFe_ refers to an object that lives on, so
// they are removed before the widgets go; a later data change would otherwise call into a
// destroyed dialog.
TfrmProdutoNFe::~TfrmProdutoNFe() {
  dmNFe_.BotoesProdutoNFe = nullptr;
  dmNFe_.AbasProdutoNFe = nullptr;
}

// Builds the whole window without loading data: widgets are created and placed, tabs added, and
// signals connected at the end, once the buttons and edits exist. Values come later, from Liga and
// CarregaListas. Tabs that do not apply are hidden by Prepara, not left out here, so the pointers
// to their controls are valid for any operation.
void TfrmProdutoNFe::Monta() {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Cabecalho(this, "Produto NF-e", lblEmpresaAtiva, btnFecharTopo));
  auto* corpo = new QWidget(this);
  auto* v = new QVBoxLayout(corpo);
  raiz->addWidget(corpo, 1);

  GrupoProduto(corpo, 3, gbProduto, edtProduto, btnPesqProduto, edtDescricaoProduto, edtNCM,
               edtCEST, edtCodigoBarras);
  QGridLayout* g = nullptr;
  v->addWidget(gbProduto);

  auto* gv = new QGridLayout();
  edtQuantidade = Edit(corpo, "edtQuantidade");
  Par(gv, 0, 0, "Quantidade", edtQuantidade);
  edtValorUnitario = Edit(corpo, "edtValorUnitario");
  Par(gv, 0, 1, "Valor Unitário", edtValorUnitario);
  edtPercDesconto = Edit(corpo, "edtPercDesconto");
  Par(gv, 0, 2, "% Desconto", edtPercDesconto);
  edtValorTotal = Edit(corpo, "edtValorTotal");
  edtValorTotal->setReadOnly(true);
  lblTotalProduto = Par(gv, 0, 3, "Total Produto:", edtValorTotal);
  edtUnidade = Combo(corpo, "edtUnidade");
  btnPesqUnidade = BotaoPequeno(corpo, "btnPesqUnidade", "...");
  auto* pu = ComAoLado(corpo, edtUnidade, btnPesqUnidade);
  Par(gv, 0, 4, "Unidade Comercial", pu);
  edtUnidadeTrib = Combo(corpo, "edtUnidadeTrib");
  btnPesqUnidadeTrib = BotaoPequeno(corpo, "btnPesqUnidadeTrib", "...");
  auto* pt = ComAoLado(corpo, edtUnidadeTrib, btnPesqUnidadeTrib);
  Par(gv, 0, 5, "Unidade Tributável", pt);
  edtInfoAdicionais = Edit(corpo, "edtInfoAdicionais");
  Par(gv, 1, 0, "Informações Adicionais", edtInfoAdicionais, 4);
  cbInformarValoraproximadoImpostos = new QCheckBox("Informar valor aprox. dos impostos", corpo);
  cbInformarValoraproximadoImpostos->setObjectName("cbInformarValoraproximadoImpostos");
  gv->addWidget(cbInformarValoraproximadoImpostos, 3, 4, 1, 2);
  v->addLayout(gv);

  PageControl1 = new QTabWidget(corpo);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setUsesScrollButtons(false);
  v->addWidget(PageControl1, 1);
  // Creates a page, stores it in the member passed by reference and returns its layout. g is
  // reused for the page being filled, so the lines of one tab must stay together after its call.
  auto aba = [&](QWidget*& w, const char* nome, const char* titulo) {
    w = new QWidget(PageControl1);
    w->setObjectName(nome);
    PageControl1->addTab(w, titulo);
    return new QGridLayout(w);
  };

  // ICMS
  g = aba(tbsICMS, "tbsICMS", "ICMS");
  edtCFOP = Combo(tbsICMS, "edtCFOP");
  Par(g, 0, 0, "CFOP", edtCFOP);
  edtOrigemMercadoria = Combo(tbsICMS, "edtOrigemMercadoria", 240);
  Par(g, 0, 1, "Origem da Mercadoria", edtOrigemMercadoria, 2);
  gbICMSBasicos = Grupo(tbsICMS, "gbICMSBasicos", " ICMS ");
  edtCSTICMS = Combo(gbICMSBasicos, "edtCSTICMS", 260);
  edtCSOSN = Combo(gbICMSBasicos, "edtCSOSN", 260);
  // Both code combos sit in one cell under one caption; RegimeICMS shows the one that fits the
  // company's tax regime and renames the caption, so the layout need not change.
  auto* pc = new QWidget(gbICMSBasicos);
  auto* hc = new QHBoxLayout(pc);
  hc->setContentsMargins(0, 0, 0, 0);
  hc->addWidget(edtCSTICMS);
  hc->addWidget(edtCSOSN);
  lblCST = Par(G(gbICMSBasicos), 0, 0, "CST", pc, 2);
  edtModalidadeBaseCalculoICMS = Combo(gbICMSBasicos, "edtModalidadeBaseCalculoICMS");
  Par(G(gbICMSBasicos), 0, 2, "Modalidade Base Cálculo", edtModalidadeBaseCalculoICMS);
  edtAliqSimples = Edit(gbICMSBasicos, "edtAliqSimples");
  edtAliqSimples->setReadOnly(true);
  lblAliqSimples = Par(G(gbICMSBasicos), 0, 3, "Alíquota Simples", edtAliqSimples);
  g->addWidget(gbICMSBasicos, 2, 0, 1, 4);
  gbAliquotaICMS = Grupo(tbsICMS, "gbAliquotaICMS", " Alíquota ICMS ");
  edtAliqICMS = Edit(gbAliquotaICMS, "edtAliqICMS");
  Par(G(gbAliquotaICMS), 0, 0, "% ICMS", edtAliqICMS);
  edtPercFCP = Edit(gbAliquotaICMS, "edtPercFCP");
  Par(G(gbAliquotaICMS), 0, 1, "% FCP", edtPercFCP);
  g->addWidget(gbAliquotaICMS, 3, 0);
  gbReducaoICMS = Grupo(tbsICMS, "gbReducaoICMS", " Redução Base ");
  edtReducaoICMS = Edit(gbReducaoICMS, "edtReducaoICMS");
  Par(G(gbReducaoICMS), 0, 0, "% Redução", edtReducaoICMS);
  g->addWidget(gbReducaoICMS, 3, 1);
  gbBaseCalculoICMS = Grupo(tbsICMS, "gbBaseCalculoICMS", " Base de Cálculo ");
  edtBaseICMS = Edit(gbBaseCalculoICMS, "edtBaseICMS");
  Par(G(gbBaseCalculoICMS), 0, 0, "Base ICMS", edtBaseICMS);
  g->addWidget(gbBaseCalculoICMS, 3, 2);
  gbDesoneracao = Grupo(tbsICMS, "gbDesoneracao", " Desoneração ");
  edtMotivoDesoneracaoICMS = Combo(gbDesoneracao, "edtMotivoDesoneracaoICMS", 200);
  Par(G(gbDesoneracao), 0, 0, "Motivo", edtMotivoDesoneracaoICMS);
  edtValorDesoneracao = Edit(gbDesoneracao, "edtValorDesoneracao");
  Par(G(gbDesoneracao), 0, 1, "Valor", edtValorDesoneracao);
  g->addWidget(gbDesoneracao, 3, 3);
  gbST = Grupo(tbsICMS, "gbST", " ICMS ST ");
  edtIVA = Edit(gbST, "edtIVA");
  Par(G(gbST), 0, 0, "% MVA", edtIVA);
  edtAliqInterna = Edit(gbST, "edtAliqInterna");
  Par(G(gbST), 0, 1, "% Alíquota Interna", edtAliqInterna);
  edtRedBaseST = Edit(gbST, "edtRedBaseST");
  Par(G(gbST), 0, 2, "% Redução Base ST", edtRedBaseST);
  edtValorST = Edit(gbST, "edtValorST");
  Par(G(gbST), 0, 3, "Valor Pauta ST", edtValorST);
  g->addWidget(gbST, 4, 0, 1, 2);
  gbCSTRetidos = Grupo(tbsICMS, "gbCSTRetidos", " ICMS ST Retido ");
  edtBaseSTRetido = Edit(gbCSTRetidos, "edtBaseSTRetido");
  Par(G(gbCSTRetidos), 0, 0, "Base ST Retido", edtBaseSTRetido);
  edtPercSTRetido = Edit(gbCSTRetidos, "edtPercSTRetido");
  Par(G(gbCSTRetidos), 0, 1, "% ST Retido", edtPercSTRetido);
  edtValorSTRetido = Edit(gbCSTRetidos, "edtValorSTRetido");
  Par(G(gbCSTRetidos), 0, 2, "Valor ST Retido", edtValorSTRetido);
  g->addWidget(gbCSTRetidos, 4, 2, 1, 2);

  // IPI
  g = aba(tbsIPI, "tbsIPI", "IPI");
  edtCSTIPI = Combo(tbsIPI, "edtCSTIPI", 260);
  Par(g, 0, 0, "CST IPI", edtCSTIPI);
  edtEnquadramentoLegal = Combo(tbsIPI, "edtEnquadramentoLegal", 260);
  Par(g, 0, 1, "Enquadramento Legal", edtEnquadramentoLegal);
  rgTipoTributacaoIPI = Combo(tbsIPI, "rgTipoTributacaoIPI");
  Par(g, 1, 0, "Tipo Tributação", rgTipoTributacaoIPI);
  gbIPI = Grupo(tbsIPI, "gbIPI", " Alíquota IPI ");
  edtAliqIPI = Edit(gbIPI, "edtAliqIPI");
  Par(G(gbIPI), 0, 0, "% IPI", edtAliqIPI);
  g->addWidget(gbIPI, 2, 1, 2, 1);
  g->setRowStretch(4, 1);

  // PIS/COFINS
  g = aba(tbsPISCOFINS, "tbsPISCOFINS", "PIS/COFINS");
  edtCSTPIS = Combo(tbsPISCOFINS, "edtCSTPIS", 240);
  Par(g, 0, 0, "CST PIS", edtCSTPIS);
  rgTribPIS = Combo(tbsPISCOFINS, "rgTribPIS");
  Par(g, 0, 1, "Tipo Tributação PIS", rgTribPIS);
  gbPIS = Grupo(tbsPISCOFINS, "gbPIS", " PIS ");
  edtAliqPIS = Edit(gbPIS, "edtAliqPIS");
  Par(G(gbPIS), 0, 0, "% PIS", edtAliqPIS);
  g->addWidget(gbPIS, 0, 2, 2, 1);
  gbValorBasePis = Grupo(tbsPISCOFINS, "gbValorBasePis", " Base PIS ");
  edtBasePIS = Edit(gbValorBasePis, "edtBasePIS");
  Par(G(gbValorBasePis), 0, 0, "Valor Base", edtBasePIS);
  g->addWidget(gbValorBasePis, 0, 3, 2, 1);
  edtCSTCOFINS = Combo(tbsPISCOFINS, "edtCSTCOFINS", 240);
  Par(g, 2, 0, "CST COFINS", edtCSTCOFINS);
  rgTribCofins = Combo(tbsPISCOFINS, "rgTribCofins");
  Par(g, 2, 1, "Tipo Tributação COFINS", rgTribCofins);
  gbCOFINS = Grupo(tbsPISCOFINS, "gbCOFINS", " COFINS ");
  edtAliqCOFINS = Edit(gbCOFINS, "edtAliqCOFINS");
  Par(G(gbCOFINS), 0, 0, "% COFINS", edtAliqCOFINS);
  g->addWidget(gbCOFINS, 4, 2, 2, 1);
  gbValorBaseCOFINS = Grupo(tbsPISCOFINS, "gbValorBaseCOFINS", " Base COFINS ");
  edtBaseCOFINS = Edit(gbValorBaseCOFINS, "edtBaseCOFINS");
  Par(G(gbValorBaseCOFINS), 0, 0, "Valor Base", edtBaseCOFINS);
  g->addWidget(gbValorBaseCOFINS, 4, 3, 2, 1);
  g->setRowStretch(6, 1);

  // Services
  g = aba(tbsServico, "tbsServico", "Serviço");
  edtListaServico = Combo(tbsServico, "edtListaServico", 320);
  Par(g, 0, 0, "Item da Lista de Serviço", edtListaServico, 3);
  edtUFServico = Combo(tbsServico, "edtUFServico");
  Par(g, 1, 0, "UF Serviço", edtUFServico);
  edtMunicipioServico = Combo(tbsServico, "edtMunicipioServico", 200);
  Par(g, 1, 1, "Município Ocorrência", edtMunicipioServico);
  edtISSDevido = Combo(tbsServico, "edtISSDevido");
  Par(g, 1, 2, "Local Devido ISS", edtISSDevido);
  edtExigibilidade = Combo(tbsServico, "edtExigibilidade", 240);
  Par(g, 2, 0, "Exigibilidade ISS", edtExigibilidade, 2);
  edtIncentivoFiscal = Combo(tbsServico, "edtIncentivoFiscal");
  Par(g, 2, 2, "Incentivo Fiscal", edtIncentivoFiscal);
  edtUFImposto = Combo(tbsServico, "edtUFImposto");
  Par(g, 3, 0, "UF Imposto", edtUFImposto);
  edtMunicipioImposto = Combo(tbsServico, "edtMunicipioImposto", 200);
  Par(g, 3, 1, "Município Imposto", edtMunicipioImposto);
  g = aba(tbsAliquotasServico, "tbsAliquotasServico", "Alíquotas Serviço");
  edtAliqIR = Edit(tbsAliquotasServico, "edtAliqIR");
  Par(g, 0, 0, "% IR", edtAliqIR);
  edtAliqINSS = Edit(tbsAliquotasServico, "edtAliqINSS");
  Par(g, 0, 1, "% INSS", edtAliqINSS);
  edtAliqISS = Edit(tbsAliquotasServico, "edtAliqISS");
  Par(g, 0, 2, "% ISS", edtAliqISS);
  edtAliqCSLL = Edit(tbsAliquotasServico, "edtAliqCSLL");
  Par(g, 0, 3, "% CSLL", edtAliqCSLL);
  g->setRowStretch(2, 1);

  // Import
  g = aba(tbsImportacao, "tbsImportacao", "Importação");
  edtImpImportacao = Edit(tbsImportacao, "edtImpImportacao");
  Par(g, 0, 0, "Imposto Importação", edtImpImportacao);
  edtImpDespAduaneiras = Edit(tbsImportacao, "edtImpDespAduaneiras");
  Par(g, 0, 1, "Despesas Aduaneiras", edtImpDespAduaneiras);
  edtImpIOF = Edit(tbsImportacao, "edtImpIOF");
  Par(g, 0, 2, "IOF", edtImpIOF);
  edtImpAFRMM = Edit(tbsImportacao, "edtImpAFRMM");
  Par(g, 1, 0, "AFRMM", edtImpAFRMM);
  edtImpBase = Edit(tbsImportacao, "edtImpBase");
  Par(g, 1, 1, "Base de Cálculo", edtImpBase);
  edtNumeroFCI = Edit(tbsImportacao, "edtNumeroFCI");
  Par(g, 1, 2, "Número FCI", edtNumeroFCI);
  g->setRowStretch(4, 1);

  auto subgrade =
      [&](QWidget*& aba_, const char* nomeAba, const char* titulo, QTableView*& grade,
          const char* nomeGrade, TClientDataSet& ds,
          std::vector<std::pair<std::string, std::string>> colunas,
          std::vector<std::pair<QPushButton**, std::pair<const char*, const char*>>> botoes) {
        QGridLayout* gg = aba(aba_, nomeAba, titulo);
        grade = Grade(aba_, nomeGrade, ds, new TModeloColunas(ds, std::move(colunas), this));
        // The grid spans one column more than there are buttons: three buttons take columns 0 to 2
        // and the grid covers 0 to 3. On the medicine tab that spare column holds the label of the
        // chosen lot.
        gg->addWidget(grade, 0, 0, 1, static_cast<int>(botoes.size()) + 1);
        int k = 0;
        for (auto& [b, nt] : botoes) {
          *b = Botao(aba_, nt.first, nt.second);
          gg->addWidget(*b, 1, k++);
        }
      };
  subgrade(tbsDadosAdicao, "tbsDadosAdicao", "Dados Adição", gridImportacao, "gridImportacao",
           dmNFe_.cdsNFImportacao,
           {{"NFIMP_NUMERO_ADICAO", "Número da Adição"},
            {"NFIMP_SEQ_ITEM", "Seq. do Item"},
            {"NFIMP_COD_FABRICANTE", "Código Fabricante"},
            {"NFIMP_VALOR_DESCONTO", "Valor do Desconto"},
            {"NFIMP_DRAWBACK", "Número DrawBack"}},
           {{&btnNovoImportacao, {"btnNovoImportacao", "Novo"}},
            {&btnAlterarImportacao, {"btnAlterarImportacao", "Alterar"}},
            {&btnExcluirImportacao, {"btnExcluirImportacao", "Excluir"}}});
  subgrade(tbsExportacao, "tbsExportacao", "Exportação", gridExportacao, "gridExportacao",
           dmNFe_.cdsNFExportacao,
           {{"NFEXP_NUMERO_DRAWBACK", "Número DrawBack"},
            {"NFEXP_INDIRETA_NUM_REG", "Número Registro Exportação"},
            {"NFEXP_IDIRETA_QUANTIDADE", "Quant. Efetiva Exportação"},
            {"NFEXP_INDIRETA_CHAVE_NFE", "Chave NF-e Recebida Exportação"}},
           {{&btnNovoDrawBack, {"btnNovoDrawBack", "Novo"}},
            {&btnAlterarDrawBack, {"btnAlterarDrawBack", "Alterar"}},
            {&btnExcluirDrawBack, {"btnExcluirDrawBack", "Excluir"}}});
  subgrade(tbsLote, "tbsLote", "Lote", gridLote, "gridLote", dmNFe_.cdsProdLote,
           {{"NFPRODLOTE_NUMERO_LOTE", "Número do Lote"},
            {"NFPRODLOTE_QTDE", "Quantidade"},
            {"NFPRODLOTE_DATA_FABRICACAO", "Data de Fabricação"},
            {"NFPRODLOTE_DATA_VALIDADE", "Data de Vencimento"},
            {"NFPRODLOTE_COD_AGREGADO", "Código Agregado"}},
           {{&btnIncluirLote, {"btnIncluirLote", "Incluir Lote"}},
            {&btnAlterarLote, {"btnAlterarLote", "Alterar Lote"}},
            {&btnExcluirLote, {"btnExcluirLote", "Excluir Lote"}}});
  subgrade(tbsMedicamento, "tbsMedicamento", "Medicamento", gridLoteMed, "gridLoteMed",
           dmNFe_.cdsProdLotMed,
           {{"PRODLT_MED_LOTE", "Lote"},
            {"PRODLT_MED_QTD", "Quantidade"},
            {"PRODLT_MED_DATA_FAB", "Fabricação"},
            {"PRODLT_MED_DATA_VAL", "Validade"}},
           {{&btnGravarLoteProdMed, {"btnGravarLoteProdMed", "&Selecionar Lote "}}});
  lbllote = new QLabel(tbsMedicamento);
  lbllote->setObjectName("lbllote");
  G(tbsMedicamento)->addWidget(lbllote, 1, 1);

  auto* botoes = new QHBoxLayout();
  botoes->addStretch();
  btnCancelar = Botao(corpo, "btnCancelar", "C&ancelar");
  btnOK = Botao(corpo, "btnOK", "&Continuar");
  botoes->addWidget(btnCancelar);
  botoes->addWidget(btnOK);
  v->addLayout(botoes);

  Clique(btnOK, [this] { btnOKClick(); });
  Clique(btnCancelar, [this] { btnCancelarClick(); });
  // The header's close button acts as Cancelar, so it too leaves without asking; the window frame
  // and Escape reach PodeFechar with saindo_ still false and may ask.
  Clique(btnFecharTopo, [this] { btnCancelarClick(); });
  Clique(btnPesqProduto, [this] { SpeedButton1Click(); });
  Clique(btnPesqUnidade, [this] { btnPesqUnidadeClick(); });
  Clique(btnPesqUnidadeTrib, [this] { btnPesqUnidadeClick(); });
  Clique(btnNovoDrawBack, [this] { btnNovoDrawBackClick(); });
  Clique(btnAlterarDrawBack, [this] { btnAlterarDrawBackClick(); });
  Clique(btnExcluirDrawBack, [this] { btnExcluirDrawBackClick(); });
  Clique(btnNovoImportacao, [this] { btnNovoImportacaoClick(); });
  Clique(btnAlterarImportacao, [this] { btnAlterarImportacaoClick(); });
  Clique(btnExcluirImportacao, [this] { btnExcluirImportacaoClick(); });
  Clique(btnIncluirLote, [this] { btnIncluirLoteClick(); });
  Clique(btnAlterarLote, [this] { btnAlterarLoteClick(); });
  Clique(btnExcluirLote, [this] { btnExcluirLoteClick(); });
  Clique(btnGravarLoteProdMed, [this] { btnGravarLoteProdMedClick(); });
  // editingFinished comes with Enter and again when the focus leaves, so the handler must bear
  // being called twice for one code; edtProdutoExit returns early when the code is the one already
  // in the row.
  connect(edtProduto, &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtProdutoExit(); }); });
  for (QLineEdit* e : {edtQuantidade, edtValorUnitario, edtPercDesconto})
    connect(e, &QLineEdit::editingFinished, this,
            [this] { Protegido([this] { edtQuantidadeExit(); }); });
  // activated is emitted for the operator's choice and not when code sets the index, so filling a
  // combo does not run a rule. Prepara therefore calls the handlers itself. The member pointer
  // lets one connection shape serve all of them.
  auto regra = [this](QComboBox* c, void (TfrmProdutoNFe::*h)()) {
    connect(c, QOverload<int>::of(&QComboBox::activated), this,
            [this, h](int) { Protegido([this, h] { (this->*h)(); }); });
  };
  regra(edtCSTICMS, &TfrmProdutoNFe::edtCSTICMSClick);
  regra(edtCSOSN, &TfrmProdutoNFe::edtCSOSNClick);
  regra(edtCSTIPI, &TfrmProdutoNFe::edtCSTIPIChange);
  regra(edtCSTPIS, &TfrmProdutoNFe::edtCSTPISChange);
  regra(edtCSTCOFINS, &TfrmProdutoNFe::edtCSTCOFINSChange);
  regra(edtModalidadeBaseCalculoICMS, &TfrmProdutoNFe::edtModalidadeBaseCalculoICMSChange);
  regra(edtUFServico, &TfrmProdutoNFe::edtUFServicoClick);
  regra(edtUFImposto, &TfrmProdutoNFe::edtUFImpostoClick);
}

// The municipalities of the state the combo shows, with the item's one selected; a municipality
// of another state is dropped from the row rather than stored beside the wrong state.
void TfrmProdutoNFe::MunicipiosDaUF(QComboBox* uf, QComboBox* municipio, TClientDataSet& lista,
                                    bool (TdmNFe::*carrega)(const std::string&),
                                    const char* campo) {
  const std::string sigla = uf->currentIndex() >= 0 ? uf->currentText().toStdString() : "";
  // With no state shown the method stops here, leaving the municipality list and the row as they
  // were.
  if (sigla.empty()) return;
  (dmNFe_.*carrega)(sigla);
  PreencheLookup(municipio, lista, "MI_ID", {"MI_NOME"});
  TClientDataSet& p = dmNFe_.cdsNFProd;
  const std::string atual = Texto(p, campo);
  // findData gives -1 when the item's municipality is not in the new list, and index -1 leaves the
  // combo empty. If the row held 350 and the list of the chosen state lacks it, the field is
  // cleared too; an empty field, or a row not being edited, is left alone.
  const int i = municipio->findData(QString::fromStdString(atual));
  municipio->setCurrentIndex(i);
  if (i < 0 && !atual.empty() && Editando(p)) p.FieldByName(campo).Clear();
}

void TfrmProdutoNFe::edtUFServicoClick() {
  MunicipiosDaUF(edtUFServico, edtMunicipioServico, dmNFe_.cdsMunicipioServico,
                 &TdmNFe::CarregaMunicipioServico, "NFPROD_FK_MUNICIPIO");
}

void TfrmProdutoNFe::edtUFImpostoClick() {
  MunicipiosDaUF(edtUFImposto, edtMunicipioImposto, dmNFe_.cdsMunicipioImposto,
                 &TdmNFe::CarregaMunicipioImposto, "NFPROD_FK_MUNICIPIO_IMP");
  // a service country only for a tax place abroad
  TClientDataSet& p = dmNFe_.cdsNFProd;
  // The state "EX" keeps the country code; choosing "SP", for example, clears it. With nothing
  // selected it stays, since no state is known yet.
  if (edtUFImposto->currentIndex() >= 0 && edtUFImposto->currentText() != "EX" && Editando(p))
    p.FieldByName("NFPROD_COD_BACEN_PAIS_SERV").Clear();
}

// Binds the controls whose values are typed or whose choices are fixed. Lookup combos are bound
// elsewhere, next to the loading of their lists, and the product edits are absent because
// CarregaInfoProduto fills them by hand.
void TfrmProdutoNFe::Liga() {
  TDBControles& c = *ctl_;
  c.Liga(edtQuantidade, "NFPROD_QUANTIDADE");
  c.Liga(edtValorUnitario, "NFPROD_VALOR_UNITARIO");
  c.Liga(edtPercDesconto, "NFPROD_PERC_DESCONTO");
  c.Liga(edtValorTotal, "NFPROD_VALOR_TOTAL");
  c.Liga(edtInfoAdicionais, "NFPROD_INFORMACOES_ADICIONAIS");
  c.Liga(cbInformarValoraproximadoImpostos, "NFPROD_INFO_VALOR_IMPOS");
  c.Liga(edtModalidadeBaseCalculoICMS, "NFPROD_MOD_BASE_ICMS", kModalidade);
  c.Liga(rgTipoTributacaoIPI, "NFPROD_TIPO_TRIB_IPI", kTipoTrib);
  c.Liga(rgTribPIS, "NFPROD_TIPO_TRIB_PIS", kTipoTrib);
  c.Liga(rgTribCofins, "NFPROD_TIPO_TRIB_COFINS", kTipoTrib);
  c.Liga(edtISSDevido, "NFPROD_DEDUCAO_LOCAL", kISSDevido);
  c.Liga(edtExigibilidade, "NFPROD_EXIG_ISS", kExigibilidade);
  c.Liga(edtIncentivoFiscal, "NFPROD_INCENTIVO_FISCAL", kIncentivo);
  c.Liga(edtAliqICMS, "NFPROD_ALIQ_ICMS");
  c.Liga(edtPercFCP, "NFPROD_PERC_FCP");
  c.Liga(edtReducaoICMS, "NFPROD_REDUCAO_ICMS");
  c.Liga(edtBaseICMS, "NFPROD_ICMS_BASE");
  c.Liga(edtIVA, "NFPROD_IVA");
  c.Liga(edtAliqInterna, "NFPROD_ALIQ_INTERNA");
  c.Liga(edtRedBaseST, "NFPROD_ST_REDUC_BASE");
  c.Liga(edtValorST, "NFPROD_VR_ST");
  c.Liga(edtValorDesoneracao, "NFPROD_VR_ICMS_DESONERACAO");
  c.Liga(edtAliqSimples, "NFPROD_ALIQ_SIMPLES");
  c.Liga(edtBaseSTRetido, "NFPROD_BASE_ST_RETIDO");
  c.Liga(edtPercSTRetido, "NFPROD_PERC_ST_RETIDO");
  c.Liga(edtValorSTRetido, "NFPROD_VR_ICMS_ST_RETIDO");
  c.Liga(edtAliqIPI, "NFPROD_ALIQ_IPI");
  c.Liga(edtAliqPIS, "NFPROD_ALIQ_PIS");
  c.Liga(edtAliqCOFINS, "NFPROD_ALIQ_COFINS");
  c.Liga(edtBasePIS, "NFPROD_VR_BASE_PIS");
  c.Liga(edtBaseCOFINS, "NFPROD_VR_BASE_COFINS");
  c.Liga(edtAliqIR, "NFPROD_ALIQ_IR");
  c.Liga(edtAliqINSS, "NFPROD_ALIQ_INSS");
  c.Liga(edtAliqISS, "NFPROD_ALIQ_ISS");
  c.Liga(edtAliqCSLL, "NFPROD_ALIQ_CSLL");
  c.Liga(edtImpImportacao, "NFPROD_IMP_IMPORTACAO");
  c.Liga(edtImpDespAduaneiras, "NFPROD_IMP_DESP_ADUANEIRAS");
  c.Liga(edtImpIOF, "NFPROD_IMP_IOF");
  c.Liga(edtImpAFRMM, "NFPROD_IMP_AFRMM");
  c.Liga(edtImpBase, "NFPROD_IMP_BASE_CALCULO");
  c.Liga(edtNumeroFCI, "NFPROD_NUMERO_FCI");
}

// Reopens the lookup sets on each Prepara, fills the combos and then binds them. The invoice row
// must be loaded before, because the IPI list depends on it.
void TfrmProdutoNFe::CarregaListas() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  Reabre(dm_.cdsUnidade, "select u.* from unidade u order by u.und_descricao");
  Reabre(dm_.cdsOrigemMercadoria,
         "select o.* from situacao_trib_origem o order by o.stborigem_codigo");
  Reabre(dm_.cdsSTBICMS, "select s.* from situacao_trib_icms s order by s.stbicms_codigo");
  Reabre(dm_.cdsSTBSN, "select s.* from situacao_trib_sn s order by s.sos_codigo");
  // Limited to the codes for the invoice's direction, taken from NF_TIPO_OPERACAO; the other tax
  // lists are read whole.
  Reabre(dm_.cdsSTBIPI,
         "select s.* from situacao_trib_ipi s where s.stbipi_entrada_saida = :pTipo order by "
         "s.stbipi_codigo",
         {{"pTipo", TDBValue::Text(Texto(nf, "NF_TIPO_OPERACAO"))}});
  Reabre(dm_.cdsSTBPISCOFINS,
         "select s.* from situacao_trib_pis_cofins s order by s.stbpiscofins_codigo");
  Reabre(dm_.cdsDesoneracaoICMS, "select d.* from icms_mot_desoneracao d order by d.imd_id");
  Reabre(dm_.cdsEnquadramentoIPI, "select e.* from ipi_enquadramento e order by e.ie_codigo");
  PreencheLookup(edtUnidade, dm_.cdsUnidade, "UND_ID", {"UND_DESCRICAO"});
  PreencheLookup(edtUnidadeTrib, dm_.cdsUnidade, "UND_ID", {"UND_DESCRICAO"});
  PreencheLookup(edtOrigemMercadoria, dm_.cdsOrigemMercadoria, "STBORIGEM_CODIGO",
                 {"STBORIGEM_CODIGO", "STBORIGEM_DESCRICAO"});
  PreencheLookup(edtCSTICMS, dm_.cdsSTBICMS, "STBICMS_CODIGO",
                 {"STBICMS_CODIGO", "STBICMS_DESCRICAO"});
  PreencheLookup(edtCSOSN, dm_.cdsSTBSN, "SOS_CODIGO", {"SOS_CODIGO", "SOS_DESCRICAO"});
  PreencheLookup(edtCSTIPI, dm_.cdsSTBIPI, "STBIPI_CODIGO", {"STBIPI_CODIGO", "STBIPI_DESCRICAO"});
  PreencheLookup(edtCSTPIS, dm_.cdsSTBPISCOFINS, "STBPISCOFINS_CODIGO",
                 {"STBPISCOFINS_CODIGO", "STBPISCOFINS_DESCRICAO"});
  PreencheLookup(edtCSTCOFINS, dm_.cdsSTBPISCOFINS, "STBPISCOFINS_CODIGO",
                 {"STBPISCOFINS_CODIGO", "STBPISCOFINS_DESCRICAO"});
  PreencheLookup(edtMotivoDesoneracaoICMS, dm_.cdsDesoneracaoICMS, "IMD_ID", {"IMD_DESCRICAO"},
                 " - ", "-- Nenhum --");
  PreencheLookup(edtEnquadramentoLegal, dm_.cdsEnquadramentoIPI, "IE_ID",
                 {"IE_CODIGO", "IE_DESCRICAO"});
  TDBControles& c = *ctl_;
  c.LigaLookup(edtUnidade, "NFPROD_FK_UNIDADE");
  c.LigaLookup(edtUnidadeTrib, "NFPROD_FK_UNIDADE_TRIB");
  c.LigaLookup(edtOrigemMercadoria, "NFPROD_CST_ORIGEM_MERCADORIA");
  c.LigaLookup(edtCSTICMS, "NFPROD_CST_ICMS");
  c.LigaLookup(edtCSOSN, "NFPROD_CSOSN");
  c.LigaLookup(edtCSTIPI, "NFPROD_CST_IPI");
  c.LigaLookup(edtCSTPIS, "NFPROD_CST_PIS");
  c.LigaLookup(edtCSTCOFINS, "NFPROD_CST_COFINS");
  c.LigaLookup(edtMotivoDesoneracaoICMS, "NFPROD_FK_DESONERACAO_ICMS");
  c.LigaLookup(edtEnquadramentoLegal, "NFPROD_FK_ENQUADRAMENTO_IPI");
}

// Switches the ICMS tab between the two code systems: a company for which RegimeCST is true sees
// the CST combo, any other sees CSOSN and the Simples rate. It changes visibility and not data, so
// a hidden combo's field keeps its value.
void TfrmProdutoNFe::RegimeICMS() {
  const bool cst = RegimeCST(regimeTributarioEmpresa);
  edtCSTICMS->setVisible(cst);
  edtCSOSN->setVisible(!cst);
  lblCST->setText(cst ? "CST" : "CSOSN");
  edtAliqSimples->setVisible(!cst);
  lblAliqSimples->setVisible(!cst);
}

// Loads the CFOPs of the invoice's fiscal operation and proposes one when there is no choice: if
// the list has a single row, the item is being edited and its CFOP is empty, that row is taken.
// With two or more the operator must choose.
void TfrmProdutoNFe::CarregaOPFCFOP() {
  TClientDataSet& c = dmNFe_.cdsCFOPOF;
  dmNFe_.CarregaCFOPOperacao(Texto(dmNFe_.cdsNF, "NF_FK_OPERACAO_FISCAL"));
  PreencheLookup(edtCFOP, c, "OFCFOP_FK_CFOP", {"OFCFOP_FK_CFOP"});
  ctl_->LigaLookup(edtCFOP, "NFPROD_FK_CFOP");
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (c.RecordCount() == 1 && Editando(p) && Texto(p, "NFPROD_FK_CFOP").empty()) {
    c.First();
    p.FieldByName("NFPROD_FK_CFOP").SetAsString(Texto(c, "OFCFOP_FK_CFOP"));
  }
}

// The invoice is a final consumer's when either control of the fiscal operation says so (the
// sale's or the plain one); the approximate taxes follow both.
bool TfrmProdutoNFe::ParaConsumidorFinal() {
  TClientDataSet& of = dmNFe_.cdsOF;
  return Texto(dmNFe_.cdsNF, "NF_CONSUMIDOR_FINAL") == "S" ||
         Texto(of, "OF_NF_VENDA_CONSUMIDOR_FINAL") == "S" ||
         Texto(of, "OF_NF_DEVOLUCAO_CONS_FINAL") == "S";
}

TOperacaoItemNFe TfrmProdutoNFe::Operacao() { return calculodados::LeOperacaoItem(dmNFe_.cdsOF); }

// Gathers what the rules need beyond the item itself: the tax regime, the two states, the
// company's Simples rate and functions the rules can call for further data. Being functions, they
// cost a lookup only when a rule calls them.
TContextoItemNFe TfrmProdutoNFe::Contexto() {
  TContextoItemNFe ctx;
  ctx.regimeTributarioEmpresa = regimeTributarioEmpresa;
  ctx.ufEmpresa = ufEmpresa;
  ctx.ufDestinatario = Texto(dmNFe_.cdsNF, "NF_DEST_UF");
  ctx.EMP_ALIQUOTA_SIMPLES = Valor(dm_.cdsEmpresa, "EMP_ALIQUOTA_SIMPLES");
  Tdm* d = &dm_;
  ctx.getRelacaoICMS = [d](const std::string& o, const std::string& de) {
    return d->getRelacaoICMS(o, de);
  };
  ctx.CarregaTributacaoUF = calculodados::Fontes(dm_).CarregaTributacaoUF;
  const std::string dest = Texto(dmNFe_.cdsNF, "NF_DEST_ID");
  // The recipient's key is captured by value because the lambda outlives this method, being
  // returned inside ctx; the data module is reached by pointer and must still exist when a rule
  // runs it. A recipient that is not found gives TDecimal().
  ctx.RetornaCargaMedia = [d, dest]() {
    TSQLQuery q(d->FDConexao);
    q.SetSQL("select d.dest_percent_carga_media from destinatario d where d.dest_id = :pID");
    q.Params.ParamByName("pID") = Id(dest);
    q.Open();
    return q.IsEmpty() ? TDecimal() : q.FieldByName("DEST_PERCENT_CARGA_MEDIA").AsDecimal();
  };
  return ctx;
}

// Copies the product last loaded by pesquisaProduto into the plain struct the rules take. With no
// product loaded the struct stays blank, and the ICMS handlers recognise that by the empty
// PROD_CODIGO and pass a null pointer instead.
TProdutoItemNFe TfrmProdutoNFe::Produto() {
  TClientDataSet& c = dmNFe_.cdsPesquisaProduto;
  TProdutoItemNFe p;
  if (!c.Active() || c.IsEmpty()) return p;
  p.PROD_FK_CST_IPI = Texto(c, "PROD_FK_CST_IPI");
  p.PROD_FK_CST_PIS = Texto(c, "PROD_FK_CST_PIS");
  p.PROD_FK_CST_COFINS = Texto(c, "PROD_FK_CST_COFINS");
  p.PROD_ALIQ_IPI = Valor(c, "PROD_ALIQ_IPI");
  p.PROD_ALIQ_PIS = Valor(c, "PROD_ALIQ_PIS");
  p.PROD_ALIQ_COFINS = Valor(c, "PROD_ALIQ_COFINS");
  // Set only when the column has a value, so that an empty rate is left at the struct's default
  // instead of being turned into a number.
  if (!Texto(c, "PROD_ALIQ_INTER_ICMS").empty())
    p.PROD_ALIQ_INTER_ICMS = Valor(c, "PROD_ALIQ_INTER_ICMS");
  p.PROD_FK_NCM = static_cast<int>(Valor(c, "PROD_FK_NCM").ToInt64());
  p.PROD_CODIGO = Texto(c, "PROD_CODIGO");
  p.PROD_FK_ORIGEM_MERCADORIA = Texto(c, "PROD_FK_ORIGEM_MERCADORIA");
  p.PROD_FK_UNIDADE = static_cast<int>(Valor(c, "PROD_FK_UNIDADE").ToInt64());
  return p;
}

// The shared path of the tax rules: copy the row into an item, let the rule change the copy, write
// it back, then show or hide the groups. Because a rule works on the copy, one that throws leaves
// the row untouched. If the row is not being edited the values are discarded but the visibility
// still applies.
void TfrmProdutoNFe::AplicaRegra(const std::function<void(TItemCalculoNFe&)>& regra) {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  TItemCalculoNFe it = calculodados::LeItem(p);
  regra(it);
  if (Editando(p)) calculodados::GravaItem(it, p);
  AplicaVisibilidade();
}

// Shows what vis_ says and decides nothing. The flags persist between calls, so groups a rule does
// not touch keep their last state; btnOKClick also reads some of them to decide which fields are
// required.
void TfrmProdutoNFe::AplicaVisibilidade() {
  gbDesoneracao->setVisible(vis_.desoneracao);
  gbICMSBasicos->setVisible(vis_.tbsICMSBasicos);
  gbCSTRetidos->setVisible(vis_.tbsCSTRetidos);
  gbAliquotaICMS->setVisible(vis_.gbAliquotaICMS);
  gbBaseCalculoICMS->setVisible(vis_.gbBaseCalculoICMS);
  gbReducaoICMS->setVisible(vis_.gbReducaoICMS);
  gbST->setVisible(vis_.gbST);
  gbIPI->setVisible(vis_.gbIPI);
  gbPIS->setVisible(vis_.gbPIS);
  gbCOFINS->setVisible(vis_.gbCOFINS);
}

// Runs the CST rule with the operation, product and context read beforehand. novo tells the rule
// whether the product differs from the one the item had on opening: an added item starts with
// produtoDoItem_ 0, so product 15 counts as new, while an item opened with product 15 and still
// holding it does not.
void TfrmProdutoNFe::edtCSTICMSClick() {
  const TOperacaoItemNFe of = Operacao();
  const TProdutoItemNFe prod = Produto();
  const TContextoItemNFe ctx = Contexto();
  const bool novo = Valor(dmNFe_.cdsNFProd, "NFPROD_FK_PRODUTO").ToInt64() != produtoDoItem_;
  const bool ed = Editando(dmNFe_.cdsNFProd);
  AplicaRegra([&](TItemCalculoNFe& it) {
    RegraCSTICMS(it, vis_, of, prod.PROD_CODIGO.empty() ? nullptr : &prod, ctx, novo, ed);
  });
}

void TfrmProdutoNFe::edtCSOSNClick() {
  const TProdutoItemNFe prod = Produto();
  const TContextoItemNFe ctx = Contexto();
  const bool novo = Valor(dmNFe_.cdsNFProd, "NFPROD_FK_PRODUTO").ToInt64() != produtoDoItem_;
  AplicaRegra([&](TItemCalculoNFe& it) {
    RegraCSOSN(it, vis_, prod.PROD_CODIGO.empty() ? nullptr : &prod, ctx, novo);
  });
}

void TfrmProdutoNFe::edtCSTIPIChange() {
  AplicaRegra([&](TItemCalculoNFe& it) { RegraCSTIPI(it, vis_); });
}

void TfrmProdutoNFe::edtCSTPISChange() {
  const TOperacaoItemNFe of = Operacao();
  const bool ed = Editando(dmNFe_.cdsNFProd);
  AplicaRegra([&](TItemCalculoNFe& it) { RegraCSTPIS(it, vis_, of, ed); });
}

void TfrmProdutoNFe::edtCSTCOFINSChange() {
  const TOperacaoItemNFe of = Operacao();
  const bool ed = Editando(dmNFe_.cdsNFProd);
  AplicaRegra([&](TItemCalculoNFe& it) { RegraCSTCOFINS(it, vis_, of, ed); });
}

// Unlike the code rules this one changes no field: it sets whether the base group shows and
// retitles the rate group, so it skips AplicaRegra and calls AplicaVisibilidade itself. It takes
// both the stored letter and the text on screen.
void TfrmProdutoNFe::edtModalidadeBaseCalculoICMSChange() {
  const TModalidadeBaseICMS m =
      RegraModalidadeBase(Texto(dmNFe_.cdsNFProd, "NFPROD_MOD_BASE_ICMS"),
                          edtModalidadeBaseCalculoICMS->currentText().toStdString());
  vis_.gbBaseCalculoICMS = m.gbBaseCalculoICMS;
  gbAliquotaICMS->setTitle(QString::fromStdString(" " + m.tituloAliquota + " "));
  AplicaVisibilidade();
}

// Brings fields and groups in line with the codes already in the row, which Prepara needs because
// loading a row emits no operator choice. The modality goes last, so its decision on the base
// group replaces what the code rules left in vis_.
void TfrmProdutoNFe::RegrasDosCodigos() {
  if (RegimeCST(regimeTributarioEmpresa))
    edtCSTICMSClick();
  else
    edtCSOSNClick();
  edtCSTIPIChange();
  edtCSTPISChange();
  edtCSTCOFINSChange();
  // Service operations hide the ICMS tab, so the tab visibility must be settled before this method
  // is called.
  if (!PageControl1->isTabVisible(PageControl1->indexOf(tbsICMS))) return;
  edtModalidadeBaseCalculoICMSChange();
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------

void TfrmProdutoNFe::Prepara(const std::string& modo) {
  // Mode "I" adds an item and "A" edits the current one. The order is fixed by dependencies: the
  // lists and the fiscal operation come first, then the row enters insert or edit, then the tabs
  // are decided, and the code rules run after them. The snapshot comes last, so that defaults and
  // rule results do not count as the operator's changes.
  modo_ = modo;
  TClientDataSet& nf = dmNFe_.cdsNF;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  lbllote->clear();
  cbInformarValoraproximadoImpostos->hide();
  CarregaListas();
  RegimeICMS();
  dmNFe_.CarregaDadosEmpresa(idEmpresa);
  dmNFe_.CarregaOperacaoFiscal(Texto(nf, "NF_FK_OPERACAO_FISCAL"));
  TClientDataSet& of = dmNFe_.cdsOF;
  // An open set is not reloaded, because in mode "A" the row to edit is the one its cursor is on.
  if (!p.Active()) dmNFe_.CarregaProdutosNF(Texto(nf, "NF_ID"));
  // a row some earlier form left being edited never belongs to this item: appending would post it
  if (Editando(p)) p.Cancel();
  if (modo == "I") {
    gbProduto->setEnabled(true);
    p.Append();
    // The key is generated on append, before anything is stored, because child rows created while
    // the dialog is open refer to it through NFPROD_ID.
    p.FieldByName("NFPROD_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_PRODUTO"));
    p.FieldByName("NFPROD_FK_NF").SetAsString(Texto(nf, "NF_ID"));
    const TOperacaoItemNFe o = Operacao();
    const TContextoItemNFe ctx = Contexto();
    AplicaRegra([&](TItemCalculoNFe& it) { PadroesNovoItem(it, o, ctx); });
    // Zero stands for no earlier product, so the product picked later counts as new in the tax
    // rules.
    produtoDoItem_ = 0;
    PageControl1->setTabVisible(PageControl1->indexOf(tbsMedicamento), false);
    PageControl1->setTabVisible(PageControl1->indexOf(tbsLote), false);
    PageControl1->setCurrentIndex(0);
    // The tabs stay locked until IncluiDadosProduto has a product, since the tax fields are filled
    // from it.
    PageControl1->setEnabled(false);
  } else if (modo == "A") {
    // Remembering the product and loading it come before the rules: CompletaItemEditado receives
    // it through Produto, and the ICMS handlers compare against produtoDoItem_.
    produtoDoItem_ = static_cast<int>(Valor(p, "NFPROD_FK_PRODUTO").ToInt64());
    pesquisaProduto("", Texto(p, "NFPROD_FK_PRODUTO"));
    p.Edit();
    cbInformarValoraproximadoImpostos->setVisible(Texto(p, "NFPROD_INFO_VALOR_IMPOS") != "N" &&
                                                  ParaConsumidorFinal());
    CarregaInfoProduto();
    gbProduto->setEnabled(false);
    const TOperacaoItemNFe o = Operacao();
    const TContextoItemNFe ctx = Contexto();
    const TProdutoItemNFe prod = Produto();
    AplicaRegra([&](TItemCalculoNFe& it) { CompletaItemEditado(it, o, prod, ctx); });
    const std::string lote = Texto(p, "NFPROD_FK_PROD_LOTE_MED");
    TClientDataSet& pp = dmNFe_.cdsPesquisaProduto;
    Reabre(dmNFe_.cdsProdLotMed,
           "select l.* from prod_lote_med l where l.prodlt_med_fk_prod = :pProd order by "
           "l.prodlt_med_id",
           {{"pProd", Id(Texto(p, "NFPROD_FK_PRODUTO"))}});
    // Names the lot already stored with the item. An empty lot key, or a lot no longer found among
    // the product's lots, leaves the label blank, as it was cleared at the start.
    if (!lote.empty() && dmNFe_.cdsProdLotMed.Locate("PRODLT_MED_ID", {Id(lote)}))
      lbllote->setText(QString::fromStdString("Lote Selecionado: \n" +
                                              Texto(dmNFe_.cdsProdLotMed, "PRODLT_MED_LOTE")));
    // The tab also shows for a product not marked "M" when the item already holds a lot, so that
    // the stored lot stays visible.
    PageControl1->setTabVisible(PageControl1->indexOf(tbsMedicamento),
                                Texto(pp, "PROD_TIPO_PRODUTO") == "M" || !lote.empty());
    PageControl1->setTabVisible(PageControl1->indexOf(tbsLote),
                                Texto(pp, "PROD_CONTROLA_LOTE") == "S");
    PageControl1->setCurrentIndex(0);
    PageControl1->setEnabled(true);
  }
  // Placed after the append or edit, because a lone CFOP is proposed only to a row being edited.
  CarregaOPFCFOP();
  dmNFe_.CarregaProdLote(Texto(p, "NFPROD_ID"));
  const bool servico = Texto(of, "OF_SERVICO") == "S";
  // Service and goods exclude each other: with OF_SERVICO "S" the two service tabs replace ICMS
  // and IPI, while PIS/COFINS stays in both cases.
  PageControl1->setTabVisible(PageControl1->indexOf(tbsServico), servico);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsAliquotasServico), servico);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsICMS), !servico);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsIPI), !servico);
  if (servico) {
    dmNFe_.CarregaUFServico();
    dmNFe_.CarregaUFImposto();
    dmNFe_.CarregaListaServico();
    PreencheLookup(edtUFServico, dmNFe_.cdsUFServico, "UF_ID", {"UF_SIGLA"});
    PreencheLookup(edtUFImposto, dmNFe_.cdsUFImposto, "UF_ID", {"UF_SIGLA"});
    PreencheLookup(edtListaServico, dmNFe_.cdsListaServico, "LISTSERV_ID",
                   {"LISTSERV_CODIGO", "LISTSERV_DESCRICAO"});
    ctl_->LigaLookup(edtUFServico, "NFPROD_FK_UF");
    ctl_->LigaLookup(edtListaServico, "NFPROD_FK_LIST_SERV");
    ctl_->LigaLookup(edtMunicipioServico, "NFPROD_FK_MUNICIPIO");
    ctl_->LigaLookup(edtMunicipioImposto, "NFPROD_FK_MUNICIPIO_IMP");
    // The municipality combos are filled by the two state handlers and not by the loading above,
    // because their lists depend on what the state combos show.
    edtUFServicoClick();
    // the tax state is not stored: it comes from the tax municipality of the item
    edtUFImposto->setCurrentIndex(
        edtUFImposto->findData(QString::fromStdString(Texto(p, "IDUFIMP"))));
    edtUFImpostoClick();
  }
  const bool basePis = Texto(of, "OF_INFO_BASE_PIS_COFINS") == "S";
  gbValorBasePis->setEnabled(basePis);
  gbValorBaseCOFINS->setEnabled(basePis);
  RegrasDosCodigos();
  const bool impExp = Texto(of, "OF_NF_IMPORT_EXPORT") == "S";
  const std::string tipo = Texto(of, "OF_TIPO_OPERACAO");
  // Import and export need both the flag and the direction: with the flag "S", type "S" opens the
  // export tab and "E" the two import tabs; without the flag neither opens, whatever the type.
  const bool exp = impExp && tipo == "S";
  const bool imp = impExp && tipo == "E";
  PageControl1->setTabVisible(PageControl1->indexOf(tbsExportacao), exp);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsImportacao), imp);
  PageControl1->setTabVisible(PageControl1->indexOf(tbsDadosAdicao), imp);
  if (exp) dmNFe_.CarregaExportacao(Texto(nf, "NF_ID"), Texto(p, "NFPROD_ID"));
  if (imp) dmNFe_.CarregaImportacao(Texto(nf, "NF_ID"), Texto(p, "NFPROD_ID"));
  dmNFe_.dsProdutoNFeDataChange();  // the tabs changed, not only the sets
  ctl_->Atualiza();
  adjustSize();
  retrato_.Tira(p);  // what the operator changes from here is asked about before it is dropped
}

void TfrmProdutoNFe::ChamaForm(const std::string& modo) {
  // A failure while preparing may leave the row half filled in insert or edit; FormClose cancels
  // it before the message is shown, and the dialog does not open.
  try {
    Prepara(modo);
  } catch (const std::exception& e) {
    FormClose();
    TMensagem::Atencao(e.what());
    return;
  }
  QApplication::processEvents();
  ExecutaModal(*this, false);
}

void TfrmProdutoNFe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TfrmProdutoNFe::FormShow() {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
}

// Undoes the item and its children. An open edit is cancelled first and the change log after,
// since Cancel covers just the row being edited while CancelUpdates takes back posted changes and
// deletions. After a successful save it returns at once, because btnOKClick closes through the
// same path.
void TfrmProdutoNFe::FormClose() {
  if (salvo_) return;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (p.Active()) {
    if (Editando(p)) p.Cancel();
    if (p.ChangeCount() > 0) p.CancelUpdates();
  }
  // the item's children go back to what is stored, deleted rows included
  for (TClientDataSet* c : {&dmNFe_.cdsNFExportacao, &dmNFe_.cdsNFImportacao, &dmNFe_.cdsProdLote})
    if (c->Active()) {
      if (Editando(*c)) c->Cancel();
      c->CancelUpdates();
    }
}

// Decides whether the window may go, asking only when something would be lost: the item differs
// from the snapshot, or a child set is in edit or has logged changes. The medicine lot needs no
// entry of its own, since picking one writes to the item row.
bool TfrmProdutoNFe::PodeFechar() {
  if (salvo_ || saindo_) return true;
  bool filhos = false;
  for (TClientDataSet* c : {&dmNFe_.cdsNFExportacao, &dmNFe_.cdsNFImportacao, &dmNFe_.cdsProdLote})
    filhos = filhos || (c->Active() && (Editando(*c) || c->ChangeCount() > 0));
  if ((retrato_.Mudou(dmNFe_.cdsNFProd) || filhos) && !TMensagem::ConfirmaSairSemGravar())
    return false;
  // Remembers the consent: QDialog's closeEvent calls reject on a visible dialog, which comes back
  // here and would otherwise ask a second time.
  saindo_ = true;
  return true;
}

void TfrmProdutoNFe::closeEvent(QCloseEvent* e) {
  if (!PodeFechar()) {
    e->ignore();
    return;
  }
  // FormClose runs here and again from reject, which the base closeEvent calls; the second pass
  // finds nothing left to cancel.
  Protegido([this] { FormClose(); });
  QDialog::closeEvent(e);
}

// Escape: the dialog closes without a close event, so the item is dropped here too (a row left
// in insert would be posted by the next item's append and stored with it).
void TfrmProdutoNFe::reject() {
  if (!PodeFechar()) return;
  Protegido([this] { FormClose(); });
  QDialog::reject();
}

void TfrmProdutoNFe::btnCancelarClick() {
  saindo_ = true;  // asked for by name: no question
  close();
}

// ---------------------------------------------------------------------------------------------
// Product
// ---------------------------------------------------------------------------------------------

bool TfrmProdutoNFe::pesquisaProduto(const std::string& codigo, const std::string& id) {
  // Searches among the active company's products, by code if one is given and by id otherwise. The
  // outer join keeps a product that has no NCM. Code and id are bound as parameters, not joined to
  // the text. The set is left loaded, because Produto and IncluiDadosProduto read it after this
  // returns.
  std::string sql =
      "select p.*, n.ncm_codigo from produtos p left outer join ncm n on (n.ncm_id = "
      "p.prod_fk_ncm) where p.prod_fk_empresa = :pEmpresa and ";
  std::vector<std::pair<std::string, TDBValue>> par = {{"pEmpresa", Id(idEmpresa)}};
  if (!codigo.empty()) {
    sql += "p.prod_codigo collate win_ptbr = :pCodigo";
    par.push_back({"pCodigo", TDBValue::Text(codigo)});
  } else {
    sql += "p.prod_id = :pID";
    par.push_back({"pID", Id(id)});
  }
  Reabre(dmNFe_.cdsPesquisaProduto, sql, par);
  return !dmNFe_.cdsPesquisaProduto.IsEmpty();
}

void TfrmProdutoNFe::edtProdutoExit() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!Editando(p)) return;
  const std::string codigo = edtProduto->text().trimmed().toStdString();
  if (codigo.empty()) {
    LimpaDadosProdutos();
    return;
  }
  // Leaving the edit with the same code must do nothing: IncluiDadosProduto would put the quantity
  // back to 1 and take the price from the product again.
  if (codigo == Texto(p, "PROD_CODIGO")) return;
  if (pesquisaProduto(codigo, "")) {
    IncluiDadosProduto();
    edtQuantidade->setFocus();
  } else {
    LimpaDadosProdutos();
    SpeedButton1Click();
  }
}

void TfrmProdutoNFe::SpeedButton1Click() {
  // The search window is a replaceable function; when none is set the result is empty, which is
  // treated like a search the operator gave up: the item loses its product.
  const std::string id = PesquisasNFe.Produto ? PesquisasNFe.Produto() : "";
  raise();
  if (QString::fromStdString(id).trimmed().isEmpty()) {
    LimpaDadosProdutos();
    return;
  }
  if (pesquisaProduto("", id)) {
    IncluiDadosProduto();
    edtProduto->setText(QString::fromStdString(Texto(dmNFe_.cdsPesquisaProduto, "PROD_CODIGO")));
    edtQuantidade->setFocus();
  } else {
    LimpaDadosProdutos();
  }
}

// Empties what a product brought into the row. Text and key fields go null and are skipped if the
// set lacks them, while amounts go to zero so the calculation has numbers. The edits further down
// are not bound to the row, so they are cleared one by one.
void TfrmProdutoNFe::LimpaDadosProdutos() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!Editando(p)) return;
  for (const char* c :
       {"NFPROD_FK_PRODUTO", "NFPROD_FK_UNIDADE", "NFPROD_FK_PROD_LOTE_MED", "PROD_CODIGO",
        "PROD_DESCRICAO", "NCM_CODIGO", "NFPROD_INFO_VALOR_IMPOS", "NFPROD_CST_ORIGEM_MERCADORIA",
        "NFPROD_INFORMACOES_ADICIONAIS", "NFPROD_COD_ANVISA"})
    if (TField* f = p.FindField(c)) f->Clear();
  for (const char* c :
       {"NFPROD_QUANTIDADE", "NFPROD_VALOR_UNITARIO", "NFPROD_VALOR_TOTAL", "NFPROD_VR_MAX_MED"})
    p.FieldByName(c).SetAsDecimal(TDecimal());
  for (QLineEdit* e : {edtProduto, edtDescricaoProduto, edtNCM, edtCEST, edtCodigoBarras})
    e->clear();
  lbllote->clear();
}

// These five edits are not bound by Liga, so they show a change of product only after this is
// called. It also replaces a typed code with the stored one, which is what edtProdutoExit compares
// on the next exit.
void TfrmProdutoNFe::CarregaInfoProduto() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  edtProduto->setText(QString::fromStdString(Texto(p, "PROD_CODIGO")));
  edtDescricaoProduto->setText(QString::fromStdString(Texto(p, "PROD_DESCRICAO")));
  edtNCM->setText(QString::fromStdString(Texto(p, "NCM_CODIGO")));
  edtCEST->setText(QString::fromStdString(Texto(p, "PROD_CODIGO_CEST")));
  edtCodigoBarras->setText(QString::fromStdString(Texto(p, "PROD_CEAN")));
}

// Fills the item from the product pesquisaProduto has just loaded: keys and descriptions, quantity
// 1 and the product's price, then the total, then the tax rules. The row must be in insert or
// edit, because the fields are written without a check. The rules come last as they work on a copy
// of the row and need it complete.
void TfrmProdutoNFe::IncluiDadosProduto() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  TClientDataSet& pr = dmNFe_.cdsPesquisaProduto;
  lbllote->clear();
  // Data of a previous medicine must not survive the change; these three are filled again further
  // down or by picking a lot, and only when they apply.
  for (const char* c : {"NFPROD_COD_ANVISA", "NFPROD_VR_MAX_MED", "NFPROD_FK_PROD_LOTE_MED"})
    p.FieldByName(c).Clear();
  // Copies as text. An empty source clears the target, so nothing of the previous product stays,
  // and a target the item set lacks is skipped.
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
  p.FieldByName("NFPROD_QUANTIDADE").SetAsDecimal(TDecimal(1));
  p.FieldByName("NFPROD_VALOR_UNITARIO").SetAsDecimal(Valor(pr, "PROD_VALOR_UNITARIO"));
  copia("NFPROD_FK_UNIDADE", "PROD_FK_UNIDADE");
  copia("NFPROD_FK_UNIDADE_TRIB", "PROD_FK_UNIDADE_TRIBUTAVEL");
  copia("NCM_CODIGO", "NCM_CODIGO");
  copia("NFPROD_CST_ORIGEM_MERCADORIA", "PROD_FK_ORIGEM_MERCADORIA");
  copia("NFPROD_INFORMACOES_ADICIONAIS", "PROD_INFORMACAO_FAT");
  copia("PROD_FK_NCM", "PROD_FK_NCM");
  copia("PROD_TIPO_PRODUTO", "PROD_TIPO_PRODUTO");
  copia("PROD_CONTROLA_LOTE", "PROD_CONTROLA_LOTE");
  // The maximum price is copied only along with an ANVISA code; without one both fields stay
  // cleared.
  if (!Texto(pr, "PROD_COD_ANVISA").empty()) {
    copia("NFPROD_COD_ANVISA", "PROD_COD_ANVISA");
    copia("NFPROD_VR_MAX_MED", "PROD_VR_MAX_MED");
  }
  // Outside final consumer sales the flag is forced to "N" and its box hidden. Otherwise the
  // product's own setting is taken, and an empty setting counts as "N" though the box is shown.
  if (!ParaConsumidorFinal()) {
    p.FieldByName("NFPROD_INFO_VALOR_IMPOS").SetAsString("N");
    cbInformarValoraproximadoImpostos->hide();
  } else {
    const std::string v = Texto(pr, "PROD_INFORMAR_VALOR_IMPOSTO_NF");
    p.FieldByName("NFPROD_INFO_VALOR_IMPOS").SetAsString(v.empty() ? "N" : v);
    cbInformarValoraproximadoImpostos->show();
  }
  PageControl1->setEnabled(true);
  const bool med = Texto(pr, "PROD_TIPO_PRODUTO") == "M";
  PageControl1->setTabVisible(PageControl1->indexOf(tbsMedicamento), med);
  if (med)
    Reabre(dmNFe_.cdsProdLotMed,
           "select l.* from prod_lote_med l where l.prodlt_med_fk_prod = :pProd order by "
           "l.prodlt_med_id",
           {{"pProd", Id(Texto(pr, "PROD_ID"))}});
  // With quantity 1 the gross total equals the unit price rounded to two places, and a discount
  // already in the row still applies: 25.50 with 10% gives 2.55 off and 22.95.
  CalculaProduto();
  CarregaInfoProduto();
  PageControl1->setTabVisible(PageControl1->indexOf(tbsLote),
                              Texto(pr, "PROD_CONTROLA_LOTE") == "S");
  RegimeICMS();
  // The FCI number is taken only where its tab is open, which Prepara decided from the fiscal
  // operation.
  if (PageControl1->isTabVisible(PageControl1->indexOf(tbsImportacao)))
    copia("NFPROD_NUMERO_FCI", "PROD_NUMERO_FCI");
  const TOperacaoItemNFe o = Operacao();
  const TContextoItemNFe ctx = Contexto();
  const TProdutoItemNFe prod = Produto();
  const bool novo = static_cast<int>(Valor(pr, "PROD_ID").ToInt64()) != produtoDoItem_;
  AplicaRegra([&](TItemCalculoNFe& it) { ImpostosDoProduto(it, vis_, o, prod, ctx, novo, true); });
  PageControl1->setCurrentIndex(0);
  ctl_->Atualiza();
}

void TfrmProdutoNFe::edtQuantidadeExit() { CalculaProduto(); }

// Recalculates discount and total from quantity, unit price and percentage. The gross is rounded
// first and the discount is taken from that rounded value, unrounded until the end. With 3 at
// 1.111 and 7%: 3.333 becomes 3.33, the discount 0.2331 is stored as 0.23, and the total 3.0969 as
// 3.10.
void TfrmProdutoNFe::CalculaProduto() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!Editando(p)) return;
  try {
    for (const char* c : {"NFPROD_QUANTIDADE", "NFPROD_VALOR_UNITARIO", "NFPROD_PERC_DESCONTO"})
      if (p.FieldByName(c).IsNull()) p.FieldByName(c).SetAsDecimal(TDecimal());
    const TDecimal q = Valor(p, "NFPROD_QUANTIDADE");
    const TDecimal vu = Valor(p, "NFPROD_VALOR_UNITARIO");
    const TDecimal perc = Valor(p, "NFPROD_PERC_DESCONTO");
    const TDecimal bruto = (q * vu).Round(2);
    const TDecimal desconto = perc * bruto / TDecimal(100);
    p.FieldByName("NFPROD_TOTAL_DESCONTO").SetAsDecimal(desconto.Round(2));
    p.FieldByName("NFPROD_VALOR_TOTAL").SetAsDecimal((bruto - desconto).Round(2));
  } catch (const std::exception& e) {
    throw EfrmProdutoNFe(std::string("Erro ao calcular o valor do item. ") + e.what());
  }
}

void TfrmProdutoNFe::btnPesqUnidadeClick() {
  const std::string id = PesquisasNFe.Unidade ? PesquisasNFe.Unidade() : "";
  raise();
  if (QString::fromStdString(id).trimmed().isEmpty()) return;
  // The list is read again so that a unit absent when the dialog opened can be shown, and both
  // combos are refilled because they share the set.
  Reabre(dm_.cdsUnidade, "select u.* from unidade u order by u.und_descricao");
  PreencheLookup(edtUnidade, dm_.cdsUnidade, "UND_ID", {"UND_DESCRICAO"});
  PreencheLookup(edtUnidadeTrib, dm_.cdsUnidade, "UND_ID", {"UND_DESCRICAO"});
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (Editando(p)) p.FieldByName("NFPROD_FK_UNIDADE").SetAsString(id);
  ctl_->Atualiza();
}

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

void TfrmProdutoNFe::Aplica(TClientDataSet& c, const std::string& contexto) {
  // Sends one data set's pending rows to the database. A closed set has nothing to send; an open
  // edit must be posted first, or its values would not be in the change log. A rejected row raises
  // an exception with the first error text; on success the log is emptied before the set is
  // reread.
  if (!c.Active()) return;
  if (Editando(c)) c.Post();
  if (c.ApplyUpdates(0) > 0) {
    const auto& e = c.LastApplyErrors();
    throw EDatabaseError(contexto + (e.empty() ? std::string() : e.front()));
  }
  c.MergeChangeLog();
  c.Refresh();
}

void TfrmProdutoNFe::btnOKClick() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  TClientDataSet& nf = dmNFe_.cdsNF;
  TClientDataSet& of = dmNFe_.cdsOF;
  // Shows the tab and control concerned and then throws, so the code after a failed check is not
  // reached and the dialog stays open with the row in edit. A null tab is for controls above the
  // tabs.
  auto falha = [&](QWidget* aba, QWidget* foco, const std::string& msg) {
    if (aba) PageControl1->setCurrentWidget(aba);
    if (foco) foco->setFocus();
    throw EfrmProdutoNFe(msg);
  };
  PageControl1->setCurrentIndex(0);
  if (!Editando(p)) p.Edit();
  // Recalculated before the checks, so that the total about to be stored matches the values being
  // checked and empty amounts already count as zero.
  CalculaProduto();
  if (p.FieldByName("NFPROD_FK_PRODUTO").IsNull())
    falha(nullptr, edtProduto, "Informe o item antes de continuar.");
  const TDecimal q = Valor(p, "NFPROD_QUANTIDADE");
  const TDecimal vu = Valor(p, "NFPROD_VALOR_UNITARIO");
  if (q.IsZero()) falha(nullptr, edtQuantidade, "Informe a quantidade antes de continuar.");
  if (q.Sign() < 0) falha(nullptr, edtQuantidade, "A quantidade não pode ser negativa.");
  if (vu.IsZero())
    falha(nullptr, edtValorUnitario, "Informe um valor unitário antes de continuar.");
  if (vu.Sign() < 0) falha(nullptr, edtValorUnitario, "O valor unitário não pode ser negativo.");
  if (Valor(p, "NFPROD_PERC_DESCONTO").Sign() < 0)
    falha(nullptr, edtPercDesconto, "O desconto não pode ser negativo.");
  const bool icms = PageControl1->isTabVisible(PageControl1->indexOf(tbsICMS));
  const std::string cfop = Texto(p, "NFPROD_FK_CFOP");
  if (icms && cfop.empty()) falha(tbsICMS, edtCFOP, "Selecione um CFOP para item.");
  const std::string ufDest = Texto(nf, "NF_DEST_UF");
  const char c0 = cfop.empty() ? '\0' : cfop[0];
  // Compared on the first digit: for a recipient in another state 5102 is refused, and within the
  // company's state 5102 and 1102 pass while 6102 is refused.
  if (ufDest != ufEmpresa && c0 == '5')
    falha(tbsICMS, edtCFOP, "O CFOP informado é inválido para operação interestadual.");
  if (ufDest == ufEmpresa && c0 != '5' && c0 != '1')
    falha(tbsICMS, edtCFOP, "O CFOP informado é inválido para operação estadual.");
  const bool cst = RegimeCST(regimeTributarioEmpresa);
  const bool normal = regimeTributarioEmpresa == "N";
  if (PageControl1->isTabVisible(PageControl1->indexOf(tbsServico))) {
    auto vazio = [&](const char* campo) { return Texto(p, campo).empty(); };
    if (vazio("NFPROD_FK_LIST_SERV"))
      falha(tbsServico, edtListaServico, "Informe um serviço antes de continuar.");
    if (vazio("NFPROD_FK_UF")) falha(tbsServico, edtUFServico, "Informe a UF serviço.");
    if (vazio("NFPROD_FK_MUNICIPIO"))
      falha(tbsServico, edtMunicipioServico, "Informe o municipio ocorrência do serviço.");
    if (vazio("NFPROD_DEDUCAO_LOCAL"))
      falha(tbsServico, edtISSDevido, "Informe o local devido ISS.");
    if (vazio("NFPROD_EXIG_ISS"))
      falha(tbsServico, edtExigibilidade, "Informe a exigibilidade do ISS.");
    if (vazio("NFPROD_INCENTIVO_FISCAL"))
      falha(tbsServico, edtIncentivoFiscal, "Informe o incentivo Fiscal.");
    // A service carries no ICMS here, so whatever a rule left in these fields is zeroed before
    // saving.
    for (const char* c : {"NFPROD_ICMS_BASE", "NFPROD_VALOR_ICMS", "NFPROD_ALIQ_ICMS"})
      p.FieldByName(c).SetAsDecimal(TDecimal());
  } else {
    const bool basicos = vis_.tbsICMSBasicos;
    // At most one code is asked for, and only while the basic ICMS group is shown: CSOSN when the
    // company is outside the CST regime, CST when inside. With the group hidden neither is
    // required.
    if (!cst || !basicos) {
      if (basicos && Texto(p, "NFPROD_CSOSN").empty())
        falha(tbsICMS, edtCSOSN, "Selecione CSOSN ICMS para item.");
    } else if (Texto(p, "NFPROD_CST_ICMS").empty()) {
      falha(tbsICMS, edtCSTICMS, "Selecione um CST ICMS para item.");
    }
    // The IPI code and legal framework are demanded only from a company of regime "N"; the PIS and
    // COFINS codes, checked next, do not depend on the regime.
    if (normal) {
      if (Texto(p, "NFPROD_CST_IPI").empty())
        falha(tbsIPI, edtCSTIPI, "Selecione CST IPI para Item.");
      if (Texto(p, "NFPROD_FK_ENQUADRAMENTO_IPI").empty())
        falha(tbsIPI, edtEnquadramentoLegal, "Selecione o Enquadramento IPI.");
    }
    if (Texto(p, "NFPROD_CST_PIS").empty())
      falha(tbsPISCOFINS, edtCSTPIS, "Selecione CST PIS para Item.");
    if (Texto(p, "NFPROD_CST_COFINS").empty())
      falha(tbsPISCOFINS, edtCSTCOFINS, "Selecione CST COFINS para Item.");
    const std::string cstIcms = Dois(Texto(p, "NFPROD_CST_ICMS"));
    // For these CST codes the ICMS rate is forced to zero instead of being checked. Other codes
    // need a rate, if the regime is "N" and both ICMS groups are shown. For instance, 41 with 18%
    // is saved with 0, while 00 with 0% is refused under those conditions.
    if (cstIcms == "40" || cstIcms == "41" || cstIcms == "50" || cstIcms == "51") {
      p.FieldByName("NFPROD_ALIQ_ICMS").SetAsDecimal(TDecimal());
    } else {
      // Matches the combo's label in kModalidade letter for letter; with this modality a company
      // of regime "N" may not leave the base at zero.
      if (edtModalidadeBaseCalculoICMS->currentText() == "Preço Tabelado Máximo (Valor)" &&
          normal && Valor(p, "NFPROD_ICMS_BASE").IsZero())
        falha(tbsICMS, edtBaseICMS, "Informe a base de cálculo do ICMS.");
      if (vis_.gbAliquotaICMS && normal && basicos && Valor(p, "NFPROD_ALIQ_ICMS").IsZero())
        falha(tbsICMS, edtAliqICMS, "Alíquota do ICMS inválida.");
    }
    const std::string cstIpi = Dois(Texto(p, "NFPROD_CST_IPI"));
    // The same pattern for IPI: a code in this list sets the rate to zero, so 53 is saved with 0,
    // while 50 with a zero rate is refused if the IPI group is shown. An empty code, possible
    // outside regime "N", passes.
    static const char* kSemIPI[] = {"52", "53", "54", "55", "03", "04", "05"};
    bool semIPI = false;
    for (const char* s : kSemIPI) semIPI = semIPI || cstIpi == s;
    if (semIPI)
      p.FieldByName("NFPROD_ALIQ_IPI").SetAsDecimal(TDecimal());
    else if (vis_.gbIPI && !cstIpi.empty() && Valor(p, "NFPROD_ALIQ_IPI").IsZero())
      falha(tbsIPI, edtAliqIPI, "Alíquota de IPI inválida.");
  }
  // For Manaus free zone operations a company in the CST regime may use just 10, 30 or 40; this
  // throws without moving the focus to a tab.
  if (Texto(of, "OF_NF_ZONA_FRANCA_MANAUS") == "S" && cst) {
    const std::string c = Dois(Texto(p, "NFPROD_CST_ICMS"));
    if (c != "10" && c != "30" && c != "40")
      throw EfrmProdutoNFe("CST inválido para venda com suframa.");
  }
  try {
    // The item goes first because its children refer to its key, and because the product total is
    // asked for by invoice key once this line has been applied; taken earlier, it could not
    // include the change.
    Aplica(p, "");
    const TDecimal total = dmNFe_.CarregaTotalProduto(Texto(nf, "NF_ID"));
    dmNFe_.AtualizaValorTotalProdutos(total, Texto(nf, "NF_ID"));
    Aplica(dmNFe_.cdsNFExportacao, "");
    Aplica(dmNFe_.cdsNFImportacao, "");
    Aplica(dmNFe_.cdsProdLote, "");
    // The invoice is reread only when it is neither being edited nor holding unsent changes, which
    // a refresh could discard.
    if (nf.State() == TDataSetState::dsBrowse && nf.ChangeCount() == 0) nf.Refresh();
  } catch (const std::exception& e) {
    throw EfrmProdutoNFe(std::string("Ocorreu um erro ao tentar gravar o produto. ") + e.what());
  }
  // Set before close(), or PodeFechar might ask about changes that are already stored and
  // FormClose would start cancelling.
  salvo_ = true;
  close();
}

// ---------------------------------------------------------------------------------------------
// Item children
// ---------------------------------------------------------------------------------------------

void TfrmProdutoNFe::btnNovoDrawBackClick() {
  TClientDataSet& e = dmNFe_.cdsNFExportacao;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!e.Active()) dmNFe_.CarregaExportacao(Texto(dmNFe_.cdsNF, "NF_ID"), Texto(p, "NFPROD_ID"));
  e.Append();
  // The new row gets its own generated key and the keys of item and invoice before the dialog
  // opens, which then works on this current row.
  e.FieldByName("NFEXP_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_EXPORTACAO"));
  e.FieldByName("NFEXP_FK_NFPROD").SetAsString(Texto(p, "NFPROD_ID"));
  e.FieldByName("NFEXP_FK_NF").SetAsString(Texto(p, "NFPROD_FK_NF"));
  TfrmExportacao f(dmNFe_);
  ExecutaModal(f);
  raise();
}

void TfrmProdutoNFe::btnAlterarDrawBackClick() {
  AlteraFilho<TfrmExportacao>(dmNFe_.cdsNFExportacao, dmNFe_, this);
}

void TfrmProdutoNFe::btnExcluirDrawBackClick() {
  ExcluiFilho(dmNFe_.cdsNFExportacao, "Deseja realmente excluir o registro de exportação?");
}

void TfrmProdutoNFe::btnNovoImportacaoClick() {
  TClientDataSet& i = dmNFe_.cdsNFImportacao;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!i.Active()) dmNFe_.CarregaImportacao(Texto(dmNFe_.cdsNF, "NF_ID"), Texto(p, "NFPROD_ID"));
  // Counted before the append, so that the new row is not included: with 2 rows present the new
  // one gets sequence 3.
  const int linhas = i.RecordCount();
  i.Append();
  i.FieldByName("NFIMP_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_IMPORTACAO"));
  i.FieldByName("NFIMP_FK_NF_PROD").SetAsString(Texto(p, "NFPROD_ID"));
  i.FieldByName("NFIMP_FK_NF").SetAsString(Texto(dmNFe_.cdsNF, "NF_ID"));
  i.FieldByName("NFIMP_SEQ_ITEM").SetAsString(std::to_string(linhas + 1));
  // The recipient's code is proposed as the manufacturer's; without one the field is left unset.
  const std::string fab = Texto(dmNFe_.cdsNF, "NF_DEST_CODIGO");
  if (!fab.empty()) i.FieldByName("NFIMP_COD_FABRICANTE").SetAsString(fab);
  TfrmNfeDadosAdicao f(dmNFe_);
  ExecutaModal(f);
  raise();
}

void TfrmProdutoNFe::btnAlterarImportacaoClick() {
  AlteraFilho<TfrmNfeDadosAdicao>(dmNFe_.cdsNFImportacao, dmNFe_, this);
}

void TfrmProdutoNFe::btnExcluirImportacaoClick() {
  ExcluiFilho(dmNFe_.cdsNFImportacao, "Deseja realmente excluir o registro de importação?");
}

void TfrmProdutoNFe::btnIncluirLoteClick() {
  TClientDataSet& l = dmNFe_.cdsProdLote;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!l.Active()) dmNFe_.CarregaProdLote(Texto(p, "NFPROD_ID"));
  l.Append();
  l.FieldByName("NFPRODLOTE_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_PROD_LOTE"));
  l.FieldByName("NFPRODLOTE_FK_NF_PROD").SetAsString(Texto(p, "NFPROD_ID"));
  // Starts at zero rather than null, so the lot dialog opens with a number in the field.
  l.FieldByName("NFPRODLOTE_QTDE").SetAsDecimal(TDecimal());
  TfrmInfoLote f(dmNFe_);
  ExecutaModal(f);
  raise();
}

void TfrmProdutoNFe::btnAlterarLoteClick() {
  AlteraFilho<TfrmInfoLote>(dmNFe_.cdsProdLote, dmNFe_, this);
}

void TfrmProdutoNFe::btnExcluirLoteClick() {
  ExcluiFilho(dmNFe_.cdsProdLote, "Deseja realmente excluir o lote selecionado.");
}

// Links the lot under the grid's cursor to the item by writing its key into the row; the lots
// themselves are not changed. The link is stored when btnOKClick applies the item, and dropped
// with it on cancel. With no lots listed nothing happens.
void TfrmProdutoNFe::btnGravarLoteProdMedClick() {
  TClientDataSet& m = dmNFe_.cdsProdLotMed;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!m.Active() || m.IsEmpty()) return;
  try {
    if (!Editando(p)) p.Edit();
    p.FieldByName("NFPROD_FK_PROD_LOTE_MED").SetAsString(Texto(m, "PRODLT_MED_ID"));
  } catch (const std::exception&) {
    throw EfrmProdutoNFe("Erro ao gravar o lote!");
  }
  lbllote->setText(QString::fromStdString("Lote Selecionado: \n" + Texto(m, "PRODLT_MED_LOTE")));
}
