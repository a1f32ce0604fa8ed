/*
 * Runs the invoice dialog in two stages over one row of dmNFe_.cdsNF. ChamaForm prepares a new or
 * selected invoice and shows the header; btnOKClick checks it, copies the defaults of the fiscal
 * operation, stores the row and reveals the detail tabs. Items, references and authorisations then
 * live in their own data sets, which hang on the stored invoice. btnResumoNFeClick stores the
 * header, recalculates items and totals in that order and opens the summary. "Fechar", the
 * window's close button and Escape all lead to btnFecharClick, which saves first; fechando_ marks
 * a close already decided.
 */
#include "app/nfe/ucadnfe.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadUnidade.h"
#include "app/core/ucaddestinatario.h"
#include "app/core/ucadobservacoes.h"
#include "app/core/ucadoperacaofiscal.h"
#include "app/core/ucadprodutos.h"
#include "app/core/udm.h"
#include "app/nfe/internal/CalculoDados.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unfref.h"
#include "app/nfe/uprodutosnfe.h"
#include "app/nfe/uprodutosnfecomplemento.h"
#include "app/nfe/uresumonfe.h"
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
using telanfe::LigaData;
using telanfe::Par;
using telanfe::PreencheLookup;
using telanfe::Protegido;
using telanfe::RealceFoco;
using telanfe::TModeloColunas;
}  // namespace
using calculodados::Texto;
using calculodados::Valor;

// The dialog now open. The constructor sets it and the destructor clears it, unless another dialog
// has taken its place meanwhile.
TfrmCadNFe* frmCadNFe = nullptr;

// The lookups are replaceable functions, and the handlers in this dialog accept an unset one as
// "nothing chosen". Each default tests dm when it is called, not when this table is built at
// program start, and returns an empty text without it.
TPesquisasNFe PesquisasNFe = [] {
  TPesquisasNFe p;
  p.OperacaoFiscal = [] {
    std::string r;
    if (dm) ExecutaSobreFundo([&] { r = ChamaCadastro(frmCadOperacaoFiscal, *dm, true); });
    return r;
  };
  p.Observacao = [] {
    std::string r;
    if (dm) ExecutaSobreFundo([&] { r = ChamaCadastro(frmCadObservacoes, *dm, true); });
    return r;
  };
  p.Unidade = [] {
    std::string r;
    if (dm) ExecutaSobreFundo([&] { r = ChamaCadastro(frmCadUnidade, *dm, true); });
    return r;
  };
  p.Destinatario = [] {
    std::string r;
    if (dm) ExecutaSobreFundo([&] { r = ChamaCadastro(frmCadDestinatario, *dm, true); });
    return r;
  };
  p.Produto = [] {
    std::string r;
    // Static, so that the pointer keeps its value from one call to the next; the other lookups use
    // a form pointer from outside this function.
    static TfrmCadProdutos* aberto = nullptr;
    if (dm) ExecutaSobreFundo([&] { r = ChamaCadastro(aberto, *dm, true); });
    return r;
  };
  return p;
}();

namespace {

// In these lists the first text is shown and the second is the code stored in the column. Enche
// fills the combo and LigaCampos binds it with the same list, so both must go on using one
// constant.
const TItensCombo kFinalidade = {{"1: NF-e Normal", "1"},
                                 {"2: NF-e Complementar", "2"},
                                 {"3: NF-e de Ajuste", "3"},
                                 {"4: Devolução", "4"}};
const TItensCombo kModelo = {{"Modelo 55 - NF-e", "55"}, {"Modelo 65 - NFC-e", "65"}};
// The position in this list is not the code: "9" stands at index 6. GravaDefault saves positions,
// so inserting or reordering entries shifts the choices operators have saved.
const TItensCombo kPresenca = {{"0 - Não aplica (para nota complementar ou ajuste)", "0"},
                               {"1 - Operação Presencial", "1"},
                               {"2 - Operação Não Presencial, pela internet", "2"},
                               {"3 - Operação Não Presencial, teleatendimento", "3"},
                               {"4 - NFC-e em operação com entrega a domicilio", "4"},
                               {"5 - Operação Presencial, fora do estabelecimento", "5"},
                               {"9 - Operação Não presencial, outros", "9"}};
const TItensCombo kIntermediador = {
    {"0 - Operação sem intermediador (em site ou plataforma própria)", "0"},
    {"1 - Operação em site ou plataforma de terceiros (intermediadores/marketplace)", "1"}};
const TItensCombo kMeioTransporte = {
    {"Rodoviário", "R"}, {"Aéreo", "A"}, {"Marítimo", "M"}, {"Ferroviário", "F"}};
const TItensCombo kFreteConta = {{"Sem Frete", "S"},
                                 {"Emitente", "E"},
                                 {"Destinatário", "D"},
                                 {"Terceiros", "T"},
                                 {"Transporte Próprio por Conta Remetente", "R"},
                                 {"Transporte Próprio por Conta Destinatário", "O"}};
const TItensCombo kUsarEndereco = {{"Entrega", "G"}, {"Retirada", "T"}, {"Nenhum", "N"}};
// Serves both the discount type and the way a service deduction is given. The word "Percentual" is
// also compared as text by the handlers that show the "%" labels.
const TItensCombo kTipoDesconto = {{"Percentual", "P"}, {"Valor", "V"}};
const TItensCombo kDeducaoTipo = {{"Materiais", "M"}, {"Subempreiteira", "S"}};
const TItensCombo kRegimeEspecial = {
    {"MicroEmpresa Municipal", "0"},
    {"Estimativa", "1"},
    {"Sociedade de Profissionais", "2"},
    {"Cooperativa", "3"},
    {"Microempresario individual (MEI)", "4"},
    {"Microempresario (ME) e Empresa de Pequeno Porte (EPP)", "5"}};
const TItensCombo kFormaImportacao = {{"Importação por conta própria", "P"},
                                      {"Importação por conta e ordem", "O"},
                                      {"Importação por encomenda", "E"}};
const TItensCombo kViaTransporte = {{"Marítima", "1"},       {"Fluvial", "2"},
                                    {"Lacustre", "3"},       {"Aerea", "4"},
                                    {"Postal", "5"},         {"Ferroviária", "6"},
                                    {"Rodoviária", "7"},     {"Conduto Rede Transmissão", "8"},
                                    {"Meios Próprios", "9"}, {"Entrada / Saída ficta", "10"},
                                    {"Courier", "11"},       {"Handcarry", "12"}};

// Puts the code in the item's data, which is where Codigo and Seleciona look for it.
void Enche(QComboBox* c, const TItensCombo& itens) {
  for (const auto& [t, v] : itens) c->addItem(QString::fromStdString(t), QString::fromStdString(v));
}

// Fields may be written in these two states only, so most writers here test this or call EditaNF
// first.
bool Editando(TClientDataSet& c) {
  return c.State() == TDataSetState::dsEdit || c.State() == TDataSetState::dsInsert;
}

// A current row, also a new one not yet posted (the set counts it only after the post).
bool TemLinha(TClientDataSet& c) { return c.Active() && (Editando(c) || !c.IsEmpty()); }

// Gives an empty text when nothing is selected.
std::string Codigo(QComboBox* c) { return c->currentData().toString().toStdString(); }

// An unknown code is found at -1, which leaves the combo without a selection. Selecting by code
// does not emit activated, so the change handlers must be called separately where their effect is
// wanted.
void Seleciona(QComboBox* c, const std::string& codigo) {
  c->setCurrentIndex(c->findData(QString::fromStdString(codigo)));
}

// The two presence tests divide the codes of kPresenca between them: 0, 1 and 5 have no
// intermediary, while 2, 3, 4 and 9 may have one. An empty code belongs to neither.
bool PresencaSemIntermediador(const std::string& p) { return p == "0" || p == "1" || p == "5"; }
bool PresencaComIntermediador(const std::string& p) {
  return p == "2" || p == "3" || p == "4" || p == "9";
}

// Works byte by byte, which is enough for the two-letter state codes passed to it.
std::string Maiusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Names the point, the slash and the hyphen for removal, so 11.222.333/0001-81 becomes
// 11222333000181. Other marks are not in the list.
std::string SoDigitos(const std::string& s) { return TacUtils::RemoveCarecter(s, "./-"); }

// The operator's composition defaults: "conf_tela/cadnfe" + user id + ".ini" beside the
// settings, section "CADNFE".
QString ArquivoDefaults() {
  // Without a logged-in user the file of user "0" is used. User 7 gets conf_tela/cadnfe7.ini.
  const std::string usuario = usuarioLogado ? usuarioLogado->getIdUsuario() : std::string("0");
  const std::filesystem::path p =
      std::filesystem::path(TacUtils::ArquivoConfiguracao()).parent_path() / "conf_tela" /
      ("cadnfe" + usuario + ".ini");
  return QString::fromStdString(p.string());
}

}  // namespace

// The widgets are created first, then bound, then the data listener is added, because the binding
// and AtualizaMemos both use the widget pointers.
TfrmCadNFe::TfrmCadNFe(Tdm& dm, TdmNFe& dmNFe, QWidget* parent)
    : QDialog(parent), dm_(dm), dmNFe_(dmNFe) {
  setObjectName("frmCadNFe");
  setWindowTitle("Cadastro NF-e");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Cabecalho(this, "Dados NF-e", lblEmpresaAtiva, btnFecharTopo));
  lblHomologacao = new QLabel("HOMOLOGAÇÃO", this);
  lblHomologacao->setObjectName("lblHomologacao");
  lblHomologacao->setAlignment(Qt::AlignCenter);
  lblHomologacao->setStyleSheet("background-color: red; color: white; font-weight: bold;");
  lblHomologacao->hide();
  raiz->addWidget(lblHomologacao);
  auto* corpo = new QWidget(this);
  raiz->addWidget(corpo);
  MontaCabecalho(corpo);
  MontaDetalhe();
  raiz->addWidget(pnlDetalhe, 1);
  ctl_ = std::make_unique<TDBControles>(dmNFe_.cdsNF, this);
  // stage 2 shows the stored row: freight, volumes and the other header tabs edit it when typed
  ctl_->AutoEdit = true;
  LigaCampos();
  // Keeps the controls that are not bound, such as the memos and the exit time, in step with the
  // row. A mere change of state brings no new values and is passed over.
  nfListener_ = dmNFe_.cdsNF.AddListener([this](TDataEvent e) {
    if (e != TDataEvent::deStateChange) AtualizaMemos();
  });
  RealceFoco(pnlDetalhe);
  // Closes the dialog shortly after the summary finished the invoice, once btnResumoNFeClick has
  // returned. Setting fechando_ first keeps closeEvent from saving again.
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    fechando_ = true;
    close();
  });
  frmCadNFe = this;
  // change and delete follow the item, reference and authorisation lists while this is open
  dmNFe_.BotoesCadNFe = [this](const TEstadoCadNFe& e) {
    btnAlterar->setEnabled(e.btnAlterar);
    btnExcluir->setEnabled(e.btnExcluir);
    btnAlteraNFRef->setEnabled(e.btnAlteraNFRef);
    btnExcluirNFRef->setEnabled(e.btnExcluirNFRef);
    btnExcluiAutorizacao->setEnabled(e.btnExcluiAutorizacao);
  };
  // Asks for the button states once now, since the callback was not yet set when the lists last
  // changed.
  dmNFe_.dsCadNFeDataChange();
}

TfrmCadNFe::~TfrmCadNFe() {
  // The callback and the listener both hold this dialog's address, while the data module goes on
  // living. Left in place, the next change of data would call into a destroyed object.
  dmNFe_.BotoesCadNFe = nullptr;
  dmNFe_.cdsNF.RemoveListener(nfListener_);
  // Another dialog may have registered itself since; its pointer must stay.
  if (frmCadNFe == this) frmCadNFe = nullptr;
}

// Builds the part seen in both stages. The buttons at its foot belong to stage 1 and are hidden
// once the detail is open.
void TfrmCadNFe::MontaCabecalho(QWidget* corpo) {
  auto* g = new QGridLayout(corpo);
  edtOperacao = Combo(corpo, "edtOperacao", 260);
  btnPesqOF = BotaoPequeno(corpo, "btnPesqOF", "...");
  auto* opf = ComAoLado(corpo, edtOperacao, btnPesqOF);
  Par(g, 0, 0, "Operação Fiscal / Natureza da Operação", opf, 2);
  edtTipoOperacao = Edit(corpo, "edtTipoOperacao");
  edtTipoOperacao->setReadOnly(true);
  Par(g, 0, 2, "Tipo Operação", edtTipoOperacao);
  edtDataSaida = Edit(corpo, "edtDataSaida");
  Par(g, 0, 3, "Data Saída", edtDataSaida);
  edtHoraSaida = Edit(corpo, "edtHoraSaida");
  Par(g, 0, 4, "Hora Saída", edtHoraSaida);
  edtFinalidade = Combo(corpo, "edtFinalidade");
  Enche(edtFinalidade, kFinalidade);
  Par(g, 1, 0, "Finalidade NF-e", edtFinalidade);
  edtModelo = Combo(corpo, "edtModelo");
  Enche(edtModelo, kModelo);
  Par(g, 1, 1, "Modelo Documento Fiscal", edtModelo);
  edtPresencaComprador = Combo(corpo, "edtPresencaComprador");
  Enche(edtPresencaComprador, kPresenca);
  edtPresencaComprador->setContextMenuPolicy(Qt::CustomContextMenu);
  Par(g, 1, 2, "Indicador de Presença", edtPresencaComprador, 3);
  edtIntermediador = Combo(corpo, "edtIntermediador");
  Enche(edtIntermediador, kIntermediador);
  edtIntermediador->setContextMenuPolicy(Qt::CustomContextMenu);
  lblIntermediador = Par(g, 2, 0, "Intermediador", edtIntermediador, 2);
  edtCNPJIntermediador = Edit(corpo, "edtCNPJIntermediador");
  lblCNPJIntermediador = Par(g, 2, 2, "CNPJ do Intermediador", edtCNPJIntermediador);
  edtNomeIntermediador = Edit(corpo, "edtNomeIntermediador");
  lblNomeIntermediador =
      Par(g, 2, 3, "Nome/ Identificação do Intermediador", edtNomeIntermediador, 2);

  auto* gbDest = new QGroupBox(" Destinatário ", corpo);
  gbDest->setObjectName("gbDestinatario");
  auto* gd = new QGridLayout(gbDest);
  edtComboDestinatario = Combo(gbDest, "edtComboDestinatario", 420);
  edtComboDestinatario->setMaxVisibleItems(15);
  edtComboDestinatario->setPlaceholderText("---");
  // The typed search on this combo works through eventFilter, which needs the dialog to see the
  // combo's events first.
  edtComboDestinatario->installEventFilter(this);
  btnPesqDestinatario1 = BotaoPequeno(gbDest, "btnPesqDestinatario1", "...");
  auto* pd = ComAoLado(gbDest, edtComboDestinatario, btnPesqDestinatario1);
  Par(gd, 0, 0, "CNPJ/CPF  |  Razão  | Nome Fantasia  |  Município", pd, 4);
  // The recipient's fields show the copy kept in the invoice row. They change by choosing a
  // recipient, not by typing.
  auto ro = [&](const char* nome) {
    QLineEdit* e = Edit(gbDest, nome);
    e->setReadOnly(true);
    return e;
  };
  edtRazao = ro("edtRazao");
  Par(gd, 1, 0, "Razão Social", edtRazao, 2);
  edtFantasia = ro("edtFantasia");
  Par(gd, 1, 2, "Nome Fantasia", edtFantasia, 2);
  edtIE = ro("edtIE");
  Par(gd, 2, 0, "IE", edtIE);
  edtContribuinte = ro("edtContribuinte");
  Par(gd, 2, 1, "Contribuinte ICMS", edtContribuinte);
  edtLogradouro = ro("edtLogradouro");
  Par(gd, 2, 2, "Logradouro", edtLogradouro);
  edtNumero = ro("edtNumero");
  Par(gd, 2, 3, "Número", edtNumero);
  edtComplemento = ro("edtComplemento");
  Par(gd, 3, 0, "Complemento", edtComplemento);
  edtBairro = ro("edtBairro");
  Par(gd, 3, 1, "Bairro", edtBairro);
  edtCEP = ro("edtCEP");
  Par(gd, 3, 2, "CEP", edtCEP);
  edtCidade = ro("edtCidade");
  edtUF = ro("edtUF");
  edtUF->setMaximumWidth(48);
  Par(gd, 3, 3, "Cidade / UF", ComAoLado(gbDest, edtCidade, edtUF));
  g->addWidget(gbDest, 6, 0, 1, 5);

  auto* botoes = new QHBoxLayout();
  botoes->addStretch();
  btnCancelar = Botao(corpo, "btnCancelar", "C&ancelar");
  btnOK = Botao(corpo, "btnOK", "&Continuar");
  botoes->addWidget(btnCancelar);
  botoes->addWidget(btnOK);
  g->addLayout(botoes, 7, 0, 1, 5);

  Clique(btnOK, [this] { btnOKClick(); });
  Clique(btnCancelar, [this] { btnCancelarClick(); });
  Clique(btnFecharTopo, [this] { btnFecharClick(); });
  Clique(btnPesqOF, [this] { btnPesqOFClick(); });
  Clique(btnPesqDestinatario1, [this] { btnPesqDestinatario1Click(); });
  // activated fires for a choice by the operator, not for a selection made in code. Reloading a
  // list therefore does not run these handlers, and FormActivate calls the ones it needs.
  connect(edtOperacao, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtOperacaoClick(); }); });
  connect(edtPresencaComprador, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtPresencaCompradorChange(); }); });
  connect(edtIntermediador, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtIntermediadorChange(); }); });
  connect(edtComboDestinatario, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtComboDestinatarioChange(); }); });
  connect(edtCNPJIntermediador, &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtCNPJIntermediadorExit(); }); });
  // The handler f is captured by value because the menu opens long after this function has
  // returned.
  auto menu = [this](QComboBox* c, std::function<void()> f) {
    connect(c, &QWidget::customContextMenuRequested, this, [this, c, f](const QPoint& p) {
      QMenu m(this);
      m.addAction("Fixar", [f] { Protegido(f); });
      m.exec(c->mapToGlobal(p));
    });
  };
  menu(edtPresencaComprador, [this] { Fixar1Click(); });
  menu(edtIntermediador, [this] { FixaValor1Click(); });
}

// Builds the second stage and leaves it hidden. Which tabs appear depends on the fiscal operation
// and is decided in btnOKClick.
void TfrmCadNFe::MontaDetalhe() {
  pnlDetalhe = new QWidget(this);
  pnlDetalhe->setObjectName("pnlDetalhe");
  auto* v = new QVBoxLayout(pnlDetalhe);
  pgcDetalhe = new QTabWidget(pnlDetalhe);
  pgcDetalhe->setObjectName("pgcDetalhe");
  pgcDetalhe->setUsesScrollButtons(false);
  v->addWidget(pgcDetalhe, 1);
  // Creates a page, stores it in the member passed by reference and returns its grid, so g is
  // simply reassigned from tab to tab.
  auto aba = [&](QWidget*& w, const char* nome, const char* titulo) {
    w = new QWidget(pgcDetalhe);
    w->setObjectName(nome);
    pgcDetalhe->addTab(w, titulo);
    return new QGridLayout(w);
  };

  // Produtos
  QGridLayout* g = aba(tbsProdutos, "tbsProdutos", "Produtos");
  // Both ICMS code columns are listed; btnOKClick later hides the one that does not fit the
  // company's tax regime.
  modProdutos_ = new TModeloColunas(dmNFe_.cdsNFProd,
                                    {{"PROD_CODIGO", "Código Produto"},
                                     {"PROD_DESCRICAO", "Descrição"},
                                     {"NFPROD_QUANTIDADE", "Quantidade"},
                                     {"NFPROD_VALOR_UNITARIO", "Valor Unitário"},
                                     {"NFPROD_VALOR_TOTAL", "Valor Total"},
                                     {"UND_SIGLA", "Unidade"},
                                     {"NCM_CODIGO", "NCM"},
                                     {"PROD_CODIGO_CEST", "Código Cest"},
                                     {"NFPROD_ALIQ_ICMS", "Alíquota ICMS"},
                                     {"NFPROD_ALIQ_IPI", "Alíquota IPI"},
                                     {"NFPROD_ALIQ_COFINS", "Alíquota COFINS"},
                                     {"NFPROD_ALIQ_PIS", "Alíquota PIS"},
                                     {"NFPROD_ALIQ_ISS", "Alíquota ISS"},
                                     {"NFPROD_CST_ICMS", "CST ICMS"},
                                     {"NFPROD_CSOSN", "CSOSN"},
                                     {"NFPROD_CST_IPI", "CST IPI"},
                                     {"NFPROD_CST_PIS", "CST PIS"},
                                     {"NFPROD_CST_COFINS", "CST COFINS"}},
                                    this);
  gridProdutos = Grade(tbsProdutos, "gridProdutos", dmNFe_.cdsNFProd, modProdutos_);
  g->addWidget(gridProdutos, 0, 0, 1, 5);
  lblTotalProdutos = new QLabel("Total dos Produtos:", tbsProdutos);
  lblTotalProdutos->setObjectName("lblTotalProdutos");
  lblValorTotalProdutos = new QLabel("0,00", tbsProdutos);
  lblValorTotalProdutos->setObjectName("lblValorTotalProdutos");
  btnIncluir = Botao(tbsProdutos, "btnIncluir", "Incluir");
  btnAlterar = Botao(tbsProdutos, "btnAlterar", "Alterar");
  btnExcluir = Botao(tbsProdutos, "btnExcluir", "Excluir");
  g->addWidget(btnIncluir, 1, 0);
  g->addWidget(btnAlterar, 1, 1);
  g->addWidget(btnExcluir, 1, 2);
  g->addWidget(lblTotalProdutos, 1, 3, Qt::AlignRight);
  g->addWidget(lblValorTotalProdutos, 1, 4);

  // Frete
  g = aba(tbsFrete, "tbsFrete", "Frete");
  edtTransportadora = Combo(tbsFrete, "edtTransportadora", 300);
  Par(g, 0, 0, "Transportadora", edtTransportadora, 3);
  edtMeioTransporte = Combo(tbsFrete, "edtMeioTransporte");
  Enche(edtMeioTransporte, kMeioTransporte);
  Par(g, 0, 3, "Tipo de Transporte", edtMeioTransporte);
  edtValorFrete = Edit(tbsFrete, "edtValorFrete");
  Par(g, 0, 4, "Valor do Frete", edtValorFrete);
  edtFreteConta = Combo(tbsFrete, "edtFreteConta");
  Enche(edtFreteConta, kFreteConta);
  Par(g, 1, 0, "Frete por conta", edtFreteConta, 2);
  edtUsarEndereco = Combo(tbsFrete, "edtUsarEndereco");
  Enche(edtUsarEndereco, kUsarEndereco);
  Par(g, 1, 2, "Usar endereço", edtUsarEndereco);
  edtPlaca = Edit(tbsFrete, "edtPlaca");
  Par(g, 1, 3, "Placa do Veículo", edtPlaca);
  edtUFVeiculo = Combo(tbsFrete, "edtUFVeiculo");
  Par(g, 1, 4, "UF do Veículo", edtUFVeiculo);
  auto* gbVol = new QGroupBox(" Volumes Transportados ", tbsFrete);
  auto* gv = new QGridLayout(gbVol);
  edtVolQtde = Edit(gbVol, "edtVolQtde");
  Par(gv, 0, 0, "Quantidade", edtVolQtde);
  edtVolEspecie = Edit(gbVol, "edtVolEspecie");
  Par(gv, 0, 1, "Espécie", edtVolEspecie);
  edtVolMarca = Edit(gbVol, "edtVolMarca");
  Par(gv, 0, 2, "Marca", edtVolMarca);
  edtVolNumero = Edit(gbVol, "edtVolNumero");
  Par(gv, 0, 3, "Número", edtVolNumero);
  edtPesoB = Edit(gbVol, "edtPesoB");
  Par(gv, 0, 4, "Peso Bruto", edtPesoB);
  edtPesoL = Edit(gbVol, "edtPesoL");
  Par(gv, 0, 5, "Peso Líquido", edtPesoL);
  g->addWidget(gbVol, 4, 0, 1, 5);
  g->setRowStretch(5, 1);

  // Outras Informações
  g = aba(tbsOutras, "tbsOutras", "Outras Informações");
  edtSeguro = Edit(tbsOutras, "edtSeguro");
  Par(g, 0, 0, "Seguro", edtSeguro);
  edtDespesas = Edit(tbsOutras, "edtDespesas");
  Par(g, 0, 1, "Despesas Adicionais", edtDespesas);
  edtTipoDesconto = Combo(tbsOutras, "edtTipoDesconto");
  Enche(edtTipoDesconto, kTipoDesconto);
  Par(g, 0, 2, "Desconto", edtTipoDesconto);
  edtvalorDesconto = Edit(tbsOutras, "edtvalorDesconto");
  lblPercDesconto = new QLabel("%", tbsOutras);
  auto* pvd = ComAoLado(tbsOutras, edtvalorDesconto, lblPercDesconto);
  Par(g, 0, 3, "Valor do Desconto", pvd);
  g->setRowStretch(2, 1);
  // Runs on a choice by the operator. btnOKClick calls the same handler when an existing invoice
  // is confirmed.
  connect(edtTipoDesconto, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtTipoDescontoClick(); }); });
  connect(edtvalorDesconto, &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtvalorDescontoExit(); }); });

  // Impostos Federais
  g = aba(tbsImpostos, "tbsImpostos", "Impostos Federais");
  edtValorPis = Edit(tbsImpostos, "edtValorPis");
  Par(g, 0, 0, "Valor Pis", edtValorPis);
  edtValorCofins = Edit(tbsImpostos, "edtValorCofins");
  Par(g, 0, 1, "Valor Cofins", edtValorCofins);
  edtCSLL = Edit(tbsImpostos, "edtCSLL");
  Par(g, 0, 2, "Valor CSLL", edtCSLL);
  edtINSS = Edit(tbsImpostos, "edtINSS");
  Par(g, 0, 3, "Valor INSS", edtINSS);
  g->setRowStretch(2, 1);

  // Observações
  g = aba(tbsObservacoes, "tbsObservacoes", "Observações");
  memInfoContribuinte = new QPlainTextEdit(tbsObservacoes);
  memInfoContribuinte->setObjectName("memInfoContribuinte");
  memInfoFisco = new QPlainTextEdit(tbsObservacoes);
  memInfoFisco->setObjectName("memInfoFisco");
  btnPesqInfoContribuinte = Botao(tbsObservacoes, "btnPesqInfoContribuinte", "...");
  btnPesqInfoFisco = Botao(tbsObservacoes, "btnPesqInfoFisco", "...");
  g->addWidget(new QLabel("Informações do Contribuinte", tbsObservacoes), 0, 0);
  g->addWidget(btnPesqInfoContribuinte, 0, 1);
  g->addWidget(memInfoContribuinte, 1, 0, 1, 2);
  g->addWidget(new QLabel("Informações ao Fisco", tbsObservacoes), 0, 2);
  g->addWidget(btnPesqInfoFisco, 0, 3);
  g->addWidget(memInfoFisco, 1, 2, 1, 2);
  // Plain text edits are not bound by ctl_, so this writes the text into the named column, and
  // AtualizaMemos brings it back from the row.
  auto memo = [this](QPlainTextEdit* m, const char* campo) {
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, campo] {
      TClientDataSet& nf = dmNFe_.cdsNF;
      if (!nf.Active() || !Editando(nf)) return;
      const std::string t = m->toPlainText().toStdString();
      // Writing an unchanged text would raise another data event and send AtualizaMemos round for
      // nothing.
      if (Texto(nf, campo) != t) nf.FieldByName(campo).SetAsString(t);
    });
  };
  memo(memInfoContribuinte, "NF_INFORMACOES_CONTRIBUINTE");
  memo(memInfoFisco, "NF_INFORMACOES_FISCO");
  Clique(btnPesqInfoContribuinte, [this] { btnPesqInfoContribuinteClick(); });
  Clique(btnPesqInfoFisco, [this] { btnPesqInfoFiscoClick(); });

  // Serviços
  g = aba(tbsServicos, "tbsServicos", "Serviços");
  edtDeducaoPor = Combo(tbsServicos, "edtDeducaoPor");
  Enche(edtDeducaoPor, kTipoDesconto);
  Par(g, 0, 0, "Dedução por", edtDeducaoPor);
  edtValorDeducao = Edit(tbsServicos, "edtValorDeducao");
  lblPercDeducao = new QLabel("%", tbsServicos);
  auto* pde = ComAoLado(tbsServicos, edtValorDeducao, lblPercDeducao);
  Par(g, 0, 1, "Valor Dedução", pde);
  edtDeducaoTipo = Combo(tbsServicos, "edtDeducaoTipo");
  Enche(edtDeducaoTipo, kDeducaoTipo);
  Par(g, 0, 2, "Tipo Dedução", edtDeducaoTipo);
  edtRegimeEspecial = Combo(tbsServicos, "edtRegimeEspecial");
  Enche(edtRegimeEspecial, kRegimeEspecial);
  Par(g, 1, 0, "Regime Especial de Tributação", edtRegimeEspecial, 2);
  edtDataPrestacao = Edit(tbsServicos, "edtDataPrestacao");
  Par(g, 1, 2, "Data Prestação Serviço", edtDataPrestacao);
  g->setRowStretch(4, 1);
  // Uses currentIndexChanged rather than activated, so the "%" label also follows when the bound
  // row changes the selection.
  connect(edtDeducaoPor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int) { edtDeducaoPorChange(); });

  // Exportação
  g = aba(tbsExportacao, "tbsExportacao", "Exportação");
  edtUFEmbarque = Combo(tbsExportacao, "edtUFEmbarque");
  Par(g, 0, 0, "UF Embarque", edtUFEmbarque);
  edtLocalEmbarque = Edit(tbsExportacao, "edtLocalEmbarque", 200);
  Par(g, 0, 1, "Local Embarque", edtLocalEmbarque);
  edtLocalDespacho = Edit(tbsExportacao, "edtLocalDespacho", 200);
  Par(g, 0, 2, "Local Despacho", edtLocalDespacho);
  g->setRowStretch(2, 1);

  // Importação
  g = aba(tbsImportacao, "tbsImportacao", "Importação");
  edtDINumero = Edit(tbsImportacao, "edtDINumero");
  Par(g, 0, 0, "Número da DI", edtDINumero);
  edtDIDataRegistro = Edit(tbsImportacao, "edtDIDataRegistro");
  Par(g, 0, 1, "Data de Registro", edtDIDataRegistro);
  edtDILocal = Edit(tbsImportacao, "edtDILocal");
  Par(g, 0, 2, "Local do Desembaraço", edtDILocal);
  edtDIUF = Combo(tbsImportacao, "edtDIUF");
  Par(g, 0, 3, "UF Desembaraço", edtDIUF);
  edtDIData = Edit(tbsImportacao, "edtDIData");
  Par(g, 0, 4, "Data do Desembaraço", edtDIData);
  edtDIForma = Combo(tbsImportacao, "edtDIForma");
  Enche(edtDIForma, kFormaImportacao);
  Par(g, 1, 0, "Forma de Importação", edtDIForma, 2);
  edtDICNPJAdquirente = Edit(tbsImportacao, "edtDICNPJAdquirente");
  Par(g, 1, 2, "CNPJ do Adquirente", edtDICNPJAdquirente);
  edtDIUFAdquirente = Combo(tbsImportacao, "edtDIUFAdquirente");
  Par(g, 1, 3, "UF Adquirente", edtDIUFAdquirente);
  edtDIViaTransporte = Combo(tbsImportacao, "edtDIViaTransporte");
  Enche(edtDIViaTransporte, kViaTransporte);
  Par(g, 1, 4, "Via de Transporte", edtDIViaTransporte);
  auto* gbCfg = new QGroupBox(" Configuração Importação ", tbsImportacao);
  auto* hcfg = new QHBoxLayout(gbCfg);
  chkICMSPisCofins = new QCheckBox("Calcula ICMS Sobre Pis e Cofins.", gbCfg);
  chkICMSDespesas = new QCheckBox("Calcula ICMS Sobre Despesas Acessórias", gbCfg);
  chkIPIDespesas = new QCheckBox("Calcula IPI Sobre Despesas Acessórias", gbCfg);
  chkICMSPisCofins->setObjectName("chkICMSPisCofins");
  chkICMSDespesas->setObjectName("chkICMSDespesas");
  chkIPIDespesas->setObjectName("chkIPIDespesas");
  hcfg->addWidget(chkICMSPisCofins);
  hcfg->addWidget(chkICMSDespesas);
  hcfg->addWidget(chkIPIDespesas);
  g->addWidget(gbCfg, 4, 0, 1, 5);
  g->setRowStretch(5, 1);

  // Notas Fiscais Referenciadas
  g = aba(tbsReferenciadas, "tbsReferenciadas", "Notas Fiscais Referenciadas");
  // Shows both kinds of reference in one list: those known by an NF-e key and those known by the
  // numbers of a fiscal coupon.
  modNFRef_ = new TModeloColunas(dmNFe_.cdsNFREF,
                                 {{"NFREF_CHAVE_NFE", "Chave NF-e"},
                                  {"NFREF_DATA_EMISSAO", "Data de Emissão"},
                                  {"NFREF_ORDEM_SEQ_ECF", "Cupom Fiscal - N.º Ordem ECF"},
                                  {"NREF_ORDEM_OPERACAO_COO", "Cupom Fiscal - Contador Operação"}},
                                 this);
  gridNFRef = Grade(tbsReferenciadas, "gridNFRef", dmNFe_.cdsNFREF, modNFRef_);
  g->addWidget(gridNFRef, 0, 0, 1, 4);
  btnIncluirNFRef = Botao(tbsReferenciadas, "btnIncluirNFRef", "Incluir");
  btnAlteraNFRef = Botao(tbsReferenciadas, "btnAlteraNFRef", "Alterar");
  btnExcluirNFRef = Botao(tbsReferenciadas, "btnExcluirNFRef", "Excluir");
  g->addWidget(btnIncluirNFRef, 1, 0);
  g->addWidget(btnAlteraNFRef, 1, 1);
  g->addWidget(btnExcluirNFRef, 1, 2);

  // Autorização
  g = aba(tbsAutorizacao, "tbsAutorizacao", "Autorização");
  modAutorizacao_ =
      new TModeloColunas(dmNFe_.cdsAutorizacao, {{"NFXMLAUTO_CNPJ", "CNPJ/CPF"}}, this);
  gridAutorizacao =
      Grade(tbsAutorizacao, "gridAutorizacao", dmNFe_.cdsAutorizacao, modAutorizacao_);
  g->addWidget(gridAutorizacao, 0, 0, 1, 3);
  BitBtn2 = Botao(tbsAutorizacao, "BitBtn2", "Incluir");
  btnExcluiAutorizacao = Botao(tbsAutorizacao, "btnExcluiAutorizacao", "Excluir");
  g->addWidget(BitBtn2, 1, 0);
  g->addWidget(btnExcluiAutorizacao, 1, 1);

  auto* rodape = new QHBoxLayout();
  rodape->addStretch();
  btnResumoNFe = Botao(pnlDetalhe, "btnResumoNFe", "RESUMO NF-E");
  btnFechar = Botao(pnlDetalhe, "btnFechar", "Fechar");
  rodape->addWidget(btnResumoNFe);
  rodape->addWidget(btnFechar);
  v->addLayout(rodape);

  Clique(btnIncluir, [this] { btnIncluirClick(); });
  Clique(btnAlterar, [this] { btnAlterarClick(); });
  Clique(btnExcluir, [this] { btnExcluirClick(); });
  Clique(btnIncluirNFRef, [this] { btnIncluirNFREfClick(); });
  Clique(btnAlteraNFRef, [this] { btnAlteraNFRefClick(); });
  Clique(btnExcluirNFRef, [this] { btnExcluirNFRefClick(); });
  Clique(BitBtn2, [this] { BitBtn2Click(); });
  Clique(btnExcluiAutorizacao, [this] { btnExcluiAutorizacaoClick(); });
  Clique(btnResumoNFe, [this] { btnResumoNFeClick(); });
  Clique(btnFechar, [this] { btnFecharClick(); });
  // Hidden means stage 1: Estagio2 reads the stage from this panel alone.
  pnlDetalhe->hide();
}

// Presence, intermediary, operation type, exit time and the memos are missing here on purpose of
// their handling: their handlers and AtualizaMemos move those values, so a change to them must be
// made there.
void TfrmCadNFe::LigaCampos() {
  TDBControles& c = *ctl_;
  // A lookup stores the id held by the chosen item; its items come from the Carrega methods, which
  // must have filled the combo for the value to show.
  c.LigaLookup(edtOperacao, "NF_FK_OPERACAO_FISCAL");
  c.Liga(edtDataSaida, "NF_DATA_SAIDA");
  c.Liga(edtFinalidade, "NF_FINALIDADE_NFE", kFinalidade);
  c.Liga(edtModelo, "NF_MODELO_DOC_FISCAL", kModelo);
  c.Liga(edtCNPJIntermediador, "NF_INTERMEDIADOR_CNPJ");
  c.Liga(edtNomeIntermediador, "NF_INTERMEDIADOR_NOME");
  c.Liga(edtRazao, "NF_DEST_RAZAO_SOCIAL");
  c.Liga(edtFantasia, "NF_DEST_NOME_FANTASIA");
  c.Liga(edtIE, "NF_DEST_IE");
  c.Liga(edtContribuinte, "CONTRIBUINTE");
  c.Liga(edtLogradouro, "NF_DEST_LOGRADOURO");
  c.Liga(edtNumero, "NF_DEST_NUMERO");
  c.Liga(edtComplemento, "NF_DEST_COMPLEMENTO");
  c.Liga(edtBairro, "NF_DEST_BAIRRO");
  c.Liga(edtCEP, "NF_DEST_CEP");
  c.Liga(edtCidade, "NF_DEST_MUNICIPIO");
  c.Liga(edtUF, "NF_DEST_UF");
  c.LigaLookup(edtTransportadora, "NF_FK_TRANSPORTADORA");
  c.Liga(edtMeioTransporte, "NF_MEIO_TRANSPORTE", kMeioTransporte);
  c.Liga(edtValorFrete, "NF_VALOR_FRETE");
  c.Liga(edtFreteConta, "NF_FRETE_CONTA", kFreteConta);
  c.Liga(edtUsarEndereco, "NF_USAR_ENDERECO", kUsarEndereco);
  c.Liga(edtVolQtde, "NF_VOL_TRANSP_QTDE");
  c.Liga(edtVolEspecie, "NF_VOL_TRANSP_ESPECIE");
  c.Liga(edtVolMarca, "NF_VOL_TRANSP_MARCA");
  c.Liga(edtVolNumero, "NF_VOL_TRANSP_NUMERO");
  c.Liga(edtPesoB, "NF_VOL_TRANSP_PESO_B");
  c.Liga(edtPesoL, "NF_VOL_TRANSP_PESO_L");
  c.Liga(edtPlaca, "NF_VOL_TRANSP_PLACA_VEICULO");
  c.LigaLookup(edtUFVeiculo, "NF_VOL_TRANSP_FK_UF");
  c.Liga(edtSeguro, "NF_SEGURO");
  c.Liga(edtDespesas, "NF_DESPESAS_ADICIONAIS");
  c.Liga(edtTipoDesconto, "NF_TIPO_DESCONTO", kTipoDesconto);
  c.Liga(edtvalorDesconto, "NF_DESCONTO_PERCENTUAL");
  c.Liga(edtValorPis, "NF_VALOR_PIS");
  c.Liga(edtValorCofins, "NF_VALOR_COFINS");
  c.Liga(edtDeducaoPor, "NF_DEDUCAO_POR", kTipoDesconto);
  c.Liga(edtValorDeducao, "NF_VALOR_DEDUCAO");
  c.Liga(edtDeducaoTipo, "NF_DEDUCAO_TIPO", kDeducaoTipo);
  c.Liga(edtRegimeEspecial, "NF_REGIME_ESPECIAL_TRIB", kRegimeEspecial);
  c.Liga(edtDataPrestacao, "NF_DATA_PRESTACAO_SERV");
  c.LigaLookup(edtUFEmbarque, "NF_FK_UF_EXPORTACAO");
  c.Liga(edtLocalEmbarque, "NF_LOCAL_EMBARQUE_EXP");
  c.Liga(edtLocalDespacho, "NF_LOCAL_DESPACHO_EXP");
  c.Liga(edtDINumero, "NF_DI_NUMERO");
  c.Liga(edtDIDataRegistro, "NF_DI_DATA_REGISTRO");
  c.Liga(edtDILocal, "NF_DI_DESEMBARACO_LOCAL");
  c.LigaLookup(edtDIUF, "NF_DI_DESEMBARACO_FK_UF");
  c.Liga(edtDIData, "NF_DI_DESEMBARACO_DATA");
  c.Liga(edtDIForma, "NF_DI_FORMA_IMPORTACAO", kFormaImportacao);
  c.Liga(edtDICNPJAdquirente, "NF_DI_CNPJ_ADQUIRENTE");
  c.LigaLookup(edtDIUFAdquirente, "NF_DI_FK_UF_ADQUIRENTE");
  c.Liga(edtDIViaTransporte, "NF_DI_TIPO_TRANSPORTE", kViaTransporte);
  c.Liga(chkICMSPisCofins, "NF_IMP_CALC_ICMS_PIS_COF");
  c.Liga(chkICMSDespesas, "NF_IMP_CALC_ICMS_DES_ACESS");
  c.Liga(chkIPIDespesas, "NF_IMP_CALC_IPI_DES_ACESS");
  TClientDataSet& nf = dmNFe_.cdsNF;
  LigaData(edtDataSaida, nf, "NF_DATA_SAIDA", "Data Saída");
  // the exit time: the date of the exit (or of today) at the time typed
  connect(edtHoraSaida, &QLineEdit::editingFinished, this, [this] {
    Protegido([this] {
      TClientDataSet& n = dmNFe_.cdsNF;
      // Leaving the field without an open row, or with an empty text, changes nothing.
      if (!n.Active() || !Editando(n)) return;
      const QString digitado = edtHoraSaida->text().trimmed();
      if (digitado.isEmpty()) return;
      // Two colons select the form with seconds: "14:30:15" is read as HH:mm:ss and "14:30" as
      // HH:mm, with zero seconds.
      const QTime t = QTime::fromString(digitado, digitado.count(':') == 2 ? "HH:mm:ss" : "HH:mm");
      if (!t.isValid()) {
        AtualizaMemos();
        throw EfrmCadNFe("\"Hora Saída\": a hora " + digitado.toStdString() +
                         " não existe. Informe hora e minutos (hh:mm ou hh:mm:ss).");
      }
      // The typed time needs a day. With an exit date of 15/12/2026, "14:30" is stored as
      // 15/12/2026 14:30:00; without a date, today is used.
      TDateTime dia = dmNFe_.Agora();
      if (!n.FieldByName("NF_DATA_SAIDA").IsNull())
        dia = n.FieldByName("NF_DATA_SAIDA").AsDateTime();
      n.FieldByName("NF_DATA_HORA_SAIDA")
          .SetAsDateTime(TDateTime::EncodeDateTime(dia.Year(), dia.Month(), dia.Day(), t.hour(),
                                                   t.minute(), t.second()));
    });
  });
  LigaData(edtDataPrestacao, nf, "NF_DATA_PRESTACAO_SERV", "Data Prestação Serviço");
  LigaData(edtDIDataRegistro, nf, "NF_DI_DATA_REGISTRO", "Data de Registro");
  LigaData(edtDIData, nf, "NF_DI_DESEMBARACO_DATA", "Data do Desembaraço");
}

// Brings the unbound controls in line with the row. It runs on data events, so it must not itself
// cause writes to the row.
void TfrmCadNFe::AtualizaMemos() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  auto mostra = [&](QPlainTextEdit* m, const char* campo) {
    const QString t = nf.Active() ? QString::fromStdString(Texto(nf, campo)) : QString();
    // Replacing an equal text would throw the cursor back to the start while the operator is
    // typing.
    if (m->toPlainText() != t) {
      // Without the blocker, textChanged would write the text just read back into the row.
      const QSignalBlocker b(m);
      m->setPlainText(t);
    }
  };
  mostra(memInfoContribuinte, "NF_INFORMACOES_CONTRIBUINTE");
  mostra(memInfoFisco, "NF_INFORMACOES_FISCO");
  const std::string tipo = TemLinha(nf) ? Texto(nf, "NF_TIPO_OPERACAO") : "";
  // "E" is shown as entry and any other filled value as exit; without a value the field is empty.
  edtTipoOperacao->setText(tipo == "E" ? "Entrada" : tipo.empty() ? "" : "Saída");
  // While the operator is in the field, the half-typed time is left alone.
  if (!edtHoraSaida->hasFocus()) {
    QString hora;
    if (TemLinha(nf) && !nf.FieldByName("NF_DATA_HORA_SAIDA").IsNull()) {
      int h = 0, m = 0, sg = 0, ms = 0;
      nf.FieldByName("NF_DATA_HORA_SAIDA").AsDateTime().DecodeTime(h, m, sg, ms);
      hora = QString::asprintf("%02d:%02d:%02d", h, m, sg);
    }
    edtHoraSaida->setText(hora);
  }
  // Without a row the label keeps the last total shown.
  if (TemLinha(nf))
    lblValorTotalProdutos->setText(
        QString::fromStdString(udmnfe::FormataValor(Valor(nf, "NF_VALOR_TOTAL_PRODUTOS"))));
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------

void TfrmCadNFe::Prepara(const std::string& modo) {
  // Mode "I" starts a new invoice; another value opens the one selected in the grid. Failures are
  // raised, and ChamaForm turns them into a message and does not open the dialog.
  modo_ = modo;
  dm_.CarregaConfiguracao();
  TClientDataSet& nf = dmNFe_.cdsNF;
  RecarregaListas();
  if (modo == "I") {
    // The id is drawn before the row exists and the set is opened on it, which finds nothing.
    // After the row is stored, a Refresh rereads exactly this invoice.
    const int64_t id = dm_.geraID("GERA_ID_NF");
    dmNFe_.CarregaNF(std::to_string(id));
    nf.Append();
    const TDateTime agora = dmNFe_.Agora();
    nf.FieldByName("NF_ID").SetAsInteger(id);
    nf.FieldByName("NF_DATA_LANCAMENTO").SetAsDateTime(agora);
    nf.FieldByName("NF_FK_EMPRESA").SetAsString(idEmpresa);
    // Starting values of a new invoice: status "0", model 55, freight by the issuer, presence "1"
    // and recipient regime "N". A missing one would stop btnOKClick or leave the column empty.
    nf.FieldByName("NF_EMITIDA").SetAsString("0");
    nf.FieldByName("NF_MODELO_DOC_FISCAL").SetAsString("55");
    nf.FieldByName("NF_FRETE_CONTA").SetAsString("E");
    nf.FieldByName("NF_DATA_HORA_SAIDA").SetAsDateTime(agora);
    nf.FieldByName("NF_INDICADOR_PRESENCA_COMP").SetAsString("1");
    nf.FieldByName("NF_DEST_REGIME_TRIBUTARIO").SetAsString("N");
    // The presence combo is not bound to the row, so its selection has to be set beside the
    // column.
    Seleciona(edtPresencaComprador, "1");
    edtPresencaComprador->view()->setMinimumWidth(500);
  } else {
    TClientDataSet& g = dmNFe_.cdsGridNFe;
    if (!g.Active() || g.IsEmpty()) throw EfrmCadNFe("Nenhuma NF-e selecionada.");
    // The grid supplies only the id; the invoice itself is read again from the database.
    const std::string id = g.FieldByName("NF_ID").AsString();
    dmNFe_.CarregaNF(id);
    if (nf.IsEmpty()) throw EfrmCadNFe("NF-e não encontrada.");
    // Raises for an inactive recipient, so such an invoice does not open. It runs before Edit, and
    // no half-open row is left behind.
    CarregaDestinatario("", Texto(nf, "NF_DEST_ID"));
    nf.Edit();
    Seleciona(edtPresencaComprador, Texto(nf, "NF_INDICADOR_PRESENCA_COMP"));
    // The call above narrowed the data set to one recipient, but the combo still holds the list
    // loaded by RecarregaListas, where the id is looked up. A recipient missing from the list
    // leaves it unselected.
    const int i = edtComboDestinatario->findData(QString::fromStdString(Texto(nf, "NF_DEST_ID")));
    const QSignalBlocker b(edtComboDestinatario);
    edtComboDestinatario->setCurrentIndex(i);
  }
  // The intermediary fields start hidden for a new invoice. For an existing one they appear with
  // presence 2, 3, 4 or 9, and FormActivate then refines this by the stored intermediary.
  const bool com = modo != "I" && PresencaComIntermediador(Presenca());
  for (QWidget* w :
       {static_cast<QWidget*>(edtIntermediador), static_cast<QWidget*>(lblIntermediador),
        static_cast<QWidget*>(edtCNPJIntermediador), static_cast<QWidget*>(edtNomeIntermediador),
        static_cast<QWidget*>(lblCNPJIntermediador), static_cast<QWidget*>(lblNomeIntermediador)}) {
    w->setVisible(com);
    w->setEnabled(com);
  }
  // Warns that invoices go to the test environment, where they have no fiscal value; it follows
  // the setting read at the top of this method.
  lblHomologacao->setVisible(Texto(dm_.cdsConfig, "CONFIG_AMBIENTE") == "H");
}

void TfrmCadNFe::ChamaForm(const std::string& modo) {
  try {
    Prepara(modo);
  } catch (const std::exception& e) {
    // nothing may be typed into an invoice that cannot be opened
    TClientDataSet& nf = dmNFe_.cdsNF;
    if (nf.Active() && Editando(nf)) nf.Cancel();
    TMensagem::Atencao(e.what());
    return;
  }
  ExecutaModal(*this, false);
}

void TfrmCadNFe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Runs as part of a Qt event, so exceptions are kept inside Protegido.
  Protegido([this] {
    FormShow();
    FormActivate();
  });
}

void TfrmCadNFe::FormShow() {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  // A dialog already in stage 2 keeps its detail when it is shown again.
  if (!Estagio2()) MostraEstagio1();
}

void TfrmCadNFe::MostraEstagio1() {
  pnlDetalhe->hide();
  btnOK->show();
  btnCancelar->show();
  adjustSize();
}

void TfrmCadNFe::MostraCabecalho() { MostraEstagio1(); }

// isHidden tells whether the panel itself was hidden. isVisible would also be false while the
// dialog is not on screen yet.
bool TfrmCadNFe::Estagio2() const { return !pnlDetalhe->isHidden(); }

void TfrmCadNFe::RecarregaListas() {
  CarregaDadosOperacaoFiscal();
  CarregaTransportadora();
  CarregaUF();
  CarregaDestinatario(pesquisa_);
}

// The order is needed. With presence "2" and a stored intermediary "1", the presence handler
// selects "0" and hides CNPJ and name; the stored "1" is then selected again, and the last handler
// shows both fields.
void TfrmCadNFe::FormActivate() {
  RecarregaListas();
  edtPresencaCompradorChange();
  TClientDataSet& nf = dmNFe_.cdsNF;
  if (TemLinha(nf)) {
    const std::string inter = Texto(nf, "NF_INTERMEDIADOR");
    if (inter == "0" || inter == "1") Seleciona(edtIntermediador, inter);
  }
  edtIntermediadorChange();
  // The lists were refilled above, so the bound combos must find their stored values again.
  ctl_->Atualiza();
  AtualizaMemos();
}

void TfrmCadNFe::CarregaDadosOperacaoFiscal() {
  TClientDataSet& c = dm_.cdsOperacaoFiscal;
  c.Close();
  // Lists the company's active operations. The computed column "operacao" is what edtOperacaoClick
  // copies into the invoice.
  c.SetCommandText(
      "select o.*, case o.of_tipo_operacao when 'E' then 'Entrada' else 'Saída' end as operacao "
      "from operacao_fiscal o where o.of_fk_empresa = :pEmpresa and o.of_situacao = 'A' order by "
      "o.of_descricao");
  // The company id is kept as text and is turned into a number for the parameter.
  c.Params.ParamByName("pEmpresa") = TDBValue::Integer(TDBValue::Text(idEmpresa).AsInteger());
  c.Open();
  PreencheLookup(edtOperacao, c, "OF_ID", {"OF_DESCRICAO"});
  ctl_->Atualiza();
}

void TfrmCadNFe::CarregaTransportadora() {
  TClientDataSet& c = dm_.cdsTransportadora;
  c.Close();
  // Outer joins keep carriers without a municipality; the state linked to the carrier itself comes
  // as uf_ex.
  c.SetCommandText(
      "select t.*, mi.mi_nome, uf.uf_sigla, ufx.uf_sigla as uf_ex, ufx.uf_id as id_uf_ex from "
      "transportadora t left outer join municipios_ibge mi on (mi.mi_id = t.trans_fk_municipio) "
      "left outer join uf on (uf.uf_id = mi.mi_fk_uf) left outer join uf ufx on (ufx.uf_id = "
      "t.trans_fk_uf) where t.trans_fk_empresa = :pEmpresa and t.trans_situacao = 'A' order by "
      "t.trans_razao");
  c.Params.ParamByName("pEmpresa") = TDBValue::Integer(TDBValue::Text(idEmpresa).AsInteger());
  c.Open();
  PreencheLookup(edtTransportadora, c, "TRANS_ID", {"TRANS_RAZAO", "TRANS_NOME_FANTASIA"}, " | ",
                 " ");
}

void TfrmCadNFe::CarregaUF() {
  dm_.getUF();
  // One read of the states serves the four combos, which are independent of one another.
  for (QComboBox* c : {edtUFVeiculo, edtUFEmbarque, edtDIUF, edtDIUFAdquirente})
    PreencheLookup(c, dm_.cdsUF, "UF_ID", {"UF_SIGLA"}, " - ", " ");
}

namespace {
// Outer joins keep recipients without municipality, carrier or pickup place. The text ends inside
// the where clause so that callers can append further "and" conditions.
const char* kSelectDestinatario =
    "select d.*, mi.mi_codigo, mi.mi_nome, uf.uf_id, uf.uf_sigla, uf.uf_cod_ibge, ufx.uf_sigla as "
    "ufsiglaex, t.trans_razao, lr.locret_cep, lr.locret_logradouro, lr.locret_numero, "
    "lr.locret_complemento, lr.locret_bairro, mr.mi_nome as cidaderetirada, ur.uf_sigla as "
    "ufretirada from destinatario d left outer join municipios_ibge mi on (mi.mi_id = "
    "d.dest_fk_municipio) left outer join uf on (uf.uf_id = mi.mi_fk_uf) left outer join uf ufx "
    "on (ufx.uf_id = d.dest_fk_uf) left outer join transportadora t on (t.trans_id = "
    "d.dest_fk_transportadora) left outer join local_retirada lr on (lr.locret_id = "
    "d.dest_fk_end_retirada) left outer join municipios_ibge mr on (mr.mi_id = "
    "lr.locret_fk_municipio) left outer join uf ur on (ur.uf_id = mr.mi_fk_uf) where "
    "d.dest_fk_empresa = :pEmpresa";
}

// This form of the method fills the combo, with an optional search text; the form with two
// arguments looks up a single recipient and leaves the combo as it is.
void TfrmCadNFe::CarregaDestinatario(const std::string& textoPesquisa) {
  TClientDataSet& c = dm_.cdsDestinatario;
  std::string sql = kSelectDestinatario;
  // The text is looked for anywhere in document, name, trade name or city: "silva" is sent as
  // "%silva%". The value is bound, so quotes in it do no harm to the statement.
  if (!textoPesquisa.empty())
    sql +=
        " and (d.dest_cnpjcpf collate win_ptbr like :pTexto or d.dest_razao collate win_ptbr like "
        ":pTexto or d.dest_nome_fantasia collate win_ptbr like :pTexto or mi.mi_nome collate "
        "win_ptbr like :pTexto)";
  sql += " order by d.dest_cnpjcpf, d.dest_razao, d.dest_nome_fantasia, mi.mi_nome";
  c.Close();
  c.SetCommandText(sql);
  c.Params.ParamByName("pEmpresa") = TDBValue::Integer(TDBValue::Text(idEmpresa).AsInteger());
  if (!textoPesquisa.empty())
    c.Params.ParamByName("pTexto") = TDBValue::Text("%" + textoPesquisa + "%");
  c.Open();
  // While this is set, edtComboDestinatarioChange returns at once, so refilling the list is not
  // taken for a choice.
  carregandoDest_ = true;
  PreencheLookup(edtComboDestinatario, c, "DEST_ID",
                 {"DEST_CNPJCPF", "DEST_RAZAO", "DEST_NOME_FANTASIA", "MI_NOME"}, " | ");
  TClientDataSet& nf = dmNFe_.cdsNF;
  // Shows the recipient of the row again after the refill. If the filter left that recipient out,
  // the combo stays without a selection.
  if (TemLinha(nf) && edtComboDestinatario->currentIndex() < 0) {
    const QSignalBlocker b(edtComboDestinatario);
    edtComboDestinatario->setCurrentIndex(
        edtComboDestinatario->findData(QString::fromStdString(Texto(nf, "NF_DEST_ID"))));
  }
  carregandoDest_ = false;
}

// Narrows the data set to the recipient given by document, by id or by both, ready for
// IncluiDadosDestinatario. With both arguments empty no condition is added and the company's whole
// list is loaded.
bool TfrmCadNFe::CarregaDestinatario(const std::string& cnpjCpf, const std::string& id) {
  TClientDataSet& c = dm_.cdsDestinatario;
  std::string sql = kSelectDestinatario;
  if (!cnpjCpf.empty()) sql += " and d.dest_cnpjcpf collate win_ptbr = :pCNPJ";
  if (!id.empty()) sql += " and d.dest_id = :pID";
  c.Close();
  c.SetCommandText(sql);
  c.Params.ParamByName("pEmpresa") = TDBValue::Integer(TDBValue::Text(idEmpresa).AsInteger());
  if (!cnpjCpf.empty()) c.Params.ParamByName("pCNPJ") = TDBValue::Text(cnpjCpf);
  if (!id.empty()) c.Params.ParamByName("pID") = TDBValue::Integer(TDBValue::Text(id).AsInteger());
  c.Open();
  if (c.IsEmpty()) return false;
  // An inactive recipient is an error with its own message, while a missing one returns false.
  if (Texto(c, "DEST_SITUACAO") == "I") throw EfrmCadNFe("Destinatário com a situação inativa!");
  return true;
}

bool TfrmCadNFe::CarregaDadosEmpresa(const std::string& idEmp) {
  return dmNFe_.CarregaDadosEmpresa(idEmp);
}

bool TfrmCadNFe::SuframaOK(const std::string& uf) {
  const std::string u = Maiusculas(uf);
  // The states accepted for an operation marked for the Manaus free zone; btnOKClick refuses a
  // recipient from elsewhere.
  return u == "AC" || u == "AM" || u == "AP" || u == "RO" || u == "RR";
}

void TfrmCadNFe::EditaNF() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  // A new row is already in insert state and must stay so, hence the test before Edit.
  if (!Editando(nf)) nf.Edit();
}

// Copies the current row of cdsDestinatario into the invoice, so the caller must have positioned
// that set. The invoice keeps its own copy: later changes to the recipient reach it only when this
// runs again.
void TfrmCadNFe::IncluiDadosDestinatario() {
  TClientDataSet& d = dm_.cdsDestinatario;
  TClientDataSet& nf = dmNFe_.cdsNF;
  EditaNF();
  // An empty value is stored as null, not as an empty text.
  auto poe = [&](const char* campo, const std::string& v) {
    if (v.empty())
      nf.FieldByName(campo).Clear();
    else
      nf.FieldByName(campo).SetAsString(v);
  };
  poe("NF_DEST_ID", Texto(d, "DEST_ID"));
  poe("NF_DEST_RAZAO_SOCIAL", Texto(d, "DEST_RAZAO"));
  poe("NF_DEST_NOME_FANTASIA", Texto(d, "DEST_NOME_FANTASIA"));
  // The invoice keeps the document without punctuation, whatever way the register writes it.
  poe("NF_DEST_CNPJCPF", SoDigitos(Texto(d, "DEST_CNPJCPF")));
  poe("NF_DEST_IE", Texto(d, "DEST_IE"));
  poe("NF_DEST_DOC_ESTRANGEIRO", Texto(d, "DEST_ID_ESTRANGERIO"));
  poe("NF_DEST_LOGRADOURO", Texto(d, "DEST_LOGRADOURO"));
  poe("NF_DEST_NUMERO", Texto(d, "DEST_NUMERO"));
  poe("NF_DEST_COMPLEMENTO", Texto(d, "DEST_COMPLEMENTO"));
  poe("NF_DEST_BAIRRO", Texto(d, "DEST_BAIRRO"));
  poe("NF_DEST_CEP", Texto(d, "DEST_CEP"));
  const std::string uf = Texto(d, "UF_SIGLA");
  // The state comes from the municipality when there is one, else from the state linked to the
  // recipient. The city name below falls back in the same way.
  poe("NF_DEST_UF", uf.empty() ? Texto(d, "UFSIGLAEX") : uf);
  poe("NF_DEST_COD_IBGE_UF", Texto(d, "UF_COD_IBGE"));
  const std::string mun = Texto(d, "MI_NOME");
  poe("NF_DEST_MUNICIPIO", mun.empty() ? Texto(d, "DEST_CIDADE") : mun);
  poe("NF_DEST_COD_IBGE_MUNICIPIO", Texto(d, "MI_CODIGO"));
  poe("NF_DEST_COD_PAIS", Texto(d, "DEST_COD_PAIS"));
  poe("NF_DEST_NOME_PAIS", Texto(d, "DEST_NOME_PAIS"));
  // Only indicator "1" makes the recipient an ICMS contributor; the other values, and an empty
  // one, count as "N".
  const bool contribuinte = Texto(d, "DEST_INDICADOR_IE") == "1";
  poe("NF_DEST_CONTRIBUINTE_ICMS", contribuinte ? "S" : "N");
  poe("CONTRIBUINTE", contribuinte ? "SIM" : "NÃO");
  poe("NF_DEST_SUFRAMA", Texto(d, "DEST_SUFRAMA"));
  poe("NF_DEST_REGIME_TRIBUTARIO", Texto(d, "DEST_REGIME_TRIBUTARIO"));
  poe("NF_DEST_CODIGO", Texto(d, "DEST_CODIGO"));
  // The phone is cut to 11 characters after the marks are removed: 11-98765-4321 becomes
  // 11987654321.
  poe("NF_DEST_TELEFONE", SoDigitos(Texto(d, "DEST_TELEFONE")).substr(0, 11));
  poe("NF_USAR_ENDERECO", Texto(d, "DEST_USAR_ENDERECO"));
  // This column may be missing from the invoice set, so it is looked up without raising an error.
  if (TField* f = nf.FindField("DEST_INDICADOR_IE")) f->SetAsString(Texto(d, "DEST_INDICADOR_IE"));
  // Reads the postal code back from the invoice and stores it with its mask; an empty one stays
  // null.
  const std::string cep = Texto(nf, "NF_DEST_CEP");
  if (!cep.empty()) nf.FieldByName("NF_DEST_CEP").SetAsString(TacUtils::MascaraCEP(cep));
}

void TfrmCadNFe::LimpaDadosDestinatario() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  EditaNF();
  // Undoes what IncluiDadosDestinatario filled. Columns the set does not have are passed over.
  for (const char* c : {"NF_DEST_ID",          "NF_DEST_RAZAO_SOCIAL", "NF_DEST_NOME_FANTASIA",
                        "NF_DEST_CNPJCPF",     "NF_DEST_IE",           "NF_DEST_DOC_ESTRANGEIRO",
                        "NF_DEST_LOGRADOURO",  "NF_DEST_NUMERO",       "NF_DEST_COMPLEMENTO",
                        "NF_DEST_BAIRRO",      "NF_DEST_CEP",          "NF_DEST_UF",
                        "NF_DEST_COD_IBGE_UF", "NF_DEST_MUNICIPIO",    "NF_DEST_COD_IBGE_MUNICIPIO",
                        "NF_DEST_COD_PAIS",    "NF_DEST_NOME_PAIS",    "NF_DEST_CONTRIBUINTE_ICMS",
                        "CONTRIBUINTE",        "NF_DEST_SUFRAMA",      "NF_DEST_CODIGO",
                        "NF_DEST_TELEFONE",    "NF_USAR_ENDERECO"})
    if (TField* f = nf.FindField(c)) f->Clear();
  // The regime is not emptied: it returns to "N", the value a new invoice starts with.
  nf.FieldByName("NF_DEST_REGIME_TRIBUTARIO").SetAsString("N");
}

// ---------------------------------------------------------------------------------------------
// Header rules
// ---------------------------------------------------------------------------------------------

std::string TfrmCadNFe::Presenca() const { return Codigo(edtPresencaComprador); }

// Serves the operator's choice and also FormActivate, so it must be able to run repeatedly on the
// same value.
void TfrmCadNFe::edtPresencaCompradorChange() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  // Writing only a real difference keeps a mere activation from putting the row into edit.
  if (TemLinha(nf) && edtPresencaComprador->currentIndex() >= 0 &&
      Texto(nf, "NF_INDICADOR_PRESENCA_COMP") != Presenca()) {
    EditaNF();
    nf.FieldByName("NF_INDICADOR_PRESENCA_COMP").SetAsString(Presenca());
  }
  edtIntermediador->setEnabled(true);
  const std::string p = Presenca();
  // Presence without an intermediary selects "0", locks the combo, empties CNPJ and name in both
  // the controls and the open row, and hides the group, so nothing hidden is sent along.
  if (PresencaSemIntermediador(p)) {
    Seleciona(edtIntermediador, "0");
    edtIntermediador->setEnabled(false);
    edtCNPJIntermediador->clear();
    edtNomeIntermediador->clear();
    if (nf.Active() && Editando(nf)) {
      nf.FieldByName("NF_INTERMEDIADOR_CNPJ").Clear();
      nf.FieldByName("NF_INTERMEDIADOR_NOME").Clear();
    }
    for (QWidget* w :
         {static_cast<QWidget*>(edtIntermediador), static_cast<QWidget*>(lblIntermediador),
          static_cast<QWidget*>(edtCNPJIntermediador), static_cast<QWidget*>(edtNomeIntermediador),
          static_cast<QWidget*>(lblCNPJIntermediador), static_cast<QWidget*>(lblNomeIntermediador)})
      w->hide();
  } else if (PresencaComIntermediador(p)) {
    edtIntermediador->show();
    lblIntermediador->show();
    // Starts from "no intermediary", with CNPJ and name hidden until "1" is selected. A caller
    // that has a stored choice must select it after this method.
    Seleciona(edtIntermediador, "0");
    for (QWidget* w :
         {static_cast<QWidget*>(edtCNPJIntermediador), static_cast<QWidget*>(edtNomeIntermediador),
          static_cast<QWidget*>(lblCNPJIntermediador), static_cast<QWidget*>(lblNomeIntermediador)})
      w->hide();
  }
  edtPresencaComprador->view()->setMinimumWidth(400);
}

// CNPJ and name belong to choice "1" alone.
void TfrmCadNFe::edtIntermediadorChange() {
  edtIntermediador->view()->setMinimumWidth(400);
  const bool um = Codigo(edtIntermediador) == "1";
  for (QWidget* w :
       {static_cast<QWidget*>(edtCNPJIntermediador), static_cast<QWidget*>(edtNomeIntermediador),
        static_cast<QWidget*>(lblCNPJIntermediador), static_cast<QWidget*>(lblNomeIntermediador)}) {
    // isVisibleTo asks whether the combo would show within this dialog, so the answer is also
    // right before the dialog is on screen.
    w->setVisible(um && edtIntermediador->isVisibleTo(this));
    w->setEnabled(um);
  }
}

// Formats the CNPJ when the field is left; this is formatting, not a check of its digits.
void TfrmCadNFe::edtCNPJIntermediadorExit() {
  const std::string t = edtCNPJIntermediador->text().trimmed().toStdString();
  if (t.empty()) return;
  const std::string m = TacUtils::MascaraCNPJ(t);
  edtCNPJIntermediador->setText(QString::fromStdString(m));
  TClientDataSet& nf = dmNFe_.cdsNF;
  // setText does not count as typing, so the formatted value is written into the row here as well.
  if (nf.Active() && Editando(nf)) nf.FieldByName("NF_INTERMEDIADOR_CNPJ").SetAsString(m);
}

void TfrmCadNFe::edtOperacaoClick() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  if (!nf.Active() || !Editando(nf)) return;
  TClientDataSet& o = dm_.cdsOperacaoFiscal;
  const std::string id = Codigo(edtOperacao);
  // The data set is moved to the chosen operation, from which the values below are read. An id
  // that is not found leaves the invoice as it was.
  if (id.empty() || !o.Locate("OF_ID", {TDBValue::Integer(TDBValue::Text(id).AsInteger())})) return;
  nf.FieldByName("NF_FK_OPERACAO_FISCAL").SetAsString(id);
  nf.FieldByName("NF_NATUREZA_OPERACAO").SetAsString(Texto(o, "OF_DESCRICAO"));
  nf.FieldByName("NF_TIPO_OPERACAO").SetAsString(Texto(o, "OF_TIPO_OPERACAO"));
  const std::string fin = Texto(o, "OF_FINALIDADE_NFE");
  // An operation without a purpose clears the column, and btnOKClick then asks the operator for
  // one.
  if (fin.empty())
    nf.FieldByName("NF_FINALIDADE_NFE").Clear();
  else
    nf.FieldByName("NF_FINALIDADE_NFE").SetAsString(fin);
  nf.FieldByName("OPERACAO").SetAsString(Texto(o, "OPERACAO"));
  // Shows the new operation type, which is not a bound field.
  AtualizaMemos();
}

void TfrmCadNFe::btnPesqOFClick() {
  const std::string id = PesquisasNFe.OperacaoFiscal ? PesquisasNFe.OperacaoFiscal() : "";
  raise();
  // The lookup screen may have added or changed operations, so the list is read again before the
  // result is selected.
  CarregaDadosOperacaoFiscal();
  if (id.empty()) {
    edtOperacao->setCurrentIndex(-1);
    return;
  }
  // edtOperacaoClick does nothing unless the row is open, and selecting by code does not call it,
  // hence these three steps.
  EditaNF();
  Seleciona(edtOperacao, id);
  edtOperacaoClick();
}

void TfrmCadNFe::edtComboDestinatarioChange() {
  if (carregandoDest_) return;
  // The id is taken before the reload, which rebuilds the combo and loses the selection.
  const std::string id = Codigo(edtComboDestinatario);
  // The set may still be filtered by a typed search; the full list comes back once a recipient is
  // chosen.
  CarregaDestinatario("");
  const int i = edtComboDestinatario->findData(QString::fromStdString(id));
  {
    const QSignalBlocker b(edtComboDestinatario);
    edtComboDestinatario->setCurrentIndex(i);
  }
  // A choice without a usable id, or one no longer in the list, empties the recipient's data in
  // the invoice instead of leaving the previous ones.
  if (!id.empty() && TDBValue::Text(id).AsInteger() > 0 &&
      dm_.cdsDestinatario.Locate("DEST_ID", {TDBValue::Integer(TDBValue::Text(id).AsInteger())}))
    IncluiDadosDestinatario();
  else
    LimpaDadosDestinatario();
}

// Entering the field starts a new search with the full list.
void TfrmCadNFe::edtComboDestinatarioEnter() {
  pesquisa_.clear();
  CarregaDestinatario("");
}

void TfrmCadNFe::edtComboDestinatarioCloseUp() { pesquisa_.clear(); }

// Collects the typed characters in pesquisa_ and reloads the list after each of them.
void TfrmCadNFe::edtComboDestinatarioKeyPress(int tecla, const std::string& texto) {
  if (tecla == Qt::Key_Backspace) {
    if (!pesquisa_.empty()) {
      // one character, which may be several bytes of UTF-8
      size_t n = pesquisa_.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(pesquisa_[n]) & 0xC0) == 0x80) --n;
      // Cuts from the first byte of the last character: after "çã", one backspace leaves "ç",
      // although "ã" takes two bytes.
      pesquisa_.erase(n);
    }
  } else if (tecla == Qt::Key_Escape) {
    // Escape here clears the search and does not close the dialog, because eventFilter consumes
    // the key.
    pesquisa_.clear();
  } else if (!texto.empty() && static_cast<unsigned char>(texto[0]) >= 32) {
    // Once the list is empty, further characters are not added, since a longer text could not
    // match more; a backspace widens the search again.
    if (dm_.cdsDestinatario.Active() && !dm_.cdsDestinatario.IsEmpty()) pesquisa_ += texto;
  } else {
    return;
  }
  CarregaDestinatario(pesquisa_);
}

// Turns focus and key events of the recipient combo into the search above; events of other objects
// go on untouched.
bool TfrmCadNFe::eventFilter(QObject* o, QEvent* e) {
  if (o == edtComboDestinatario) {
    // the focus coming back from the combo's own list is no entering: reloading the list then
    // would drop the entry just clicked
    if (e->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
      Protegido([this] { edtComboDestinatarioEnter(); });
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Printable characters up to code 255, accented letters included, belong to the search.
      // Arrows, Enter and Tab carry no such text and reach the combo as usual.
      if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape ||
          (!k->text().isEmpty() && k->text()[0].unicode() >= 32 && k->text()[0].unicode() <= 255)) {
        const std::string t = k->text().toStdString();
        Protegido([this, k, t] { edtComboDestinatarioKeyPress(k->key(), t); });
        // Consumes the key, so the combo's own selection by typing does not compete with the
        // search.
        return true;
      }
    }
  }
  return QDialog::eventFilter(o, e);
}

void TfrmCadNFe::btnPesqDestinatario1Click() {
  // A new recipient affects checks made in btnOKClick, so the dialog returns to stage 1 and the
  // header has to be confirmed again.
  if (Estagio2()) MostraEstagio1();
  const std::string id = PesquisasNFe.Destinatario ? PesquisasNFe.Destinatario() : "";
  raise();
  if (id.empty()) return;
  // The single recipient is loaded and copied first; only then is the full list put back, because
  // the reload moves the data set away from that recipient.
  if (CarregaDestinatario("", id)) {
    IncluiDadosDestinatario();
    CarregaDestinatario("");
    const QSignalBlocker b(edtComboDestinatario);
    Seleciona(edtComboDestinatario, id);
  } else {
    LimpaDadosDestinatario();
  }
}

void TfrmCadNFe::btnPesqInfoContribuinteClick() {
  const std::string t = PesquisasNFe.Observacao ? PesquisasNFe.Observacao() : "";
  raise();
  if (t.empty()) return;
  // The chosen text replaces the present one. The memo shows it through the data listener.
  EditaNF();
  dmNFe_.cdsNF.FieldByName("NF_INFORMACOES_CONTRIBUINTE").SetAsString(t);
}

void TfrmCadNFe::btnPesqInfoFiscoClick() {
  const std::string t = PesquisasNFe.Observacao ? PesquisasNFe.Observacao() : "";
  raise();
  if (t.empty()) return;
  // Works like the contributor's text, on the column meant for the tax authority.
  EditaNF();
  dmNFe_.cdsNF.FieldByName("NF_INFORMACOES_FISCO").SetAsString(t);
}

void TfrmCadNFe::edtTipoDescontoClick() {
  // Takes the shown word or, without one, the stored code. That is why both "P" and "Percentual"
  // are accepted below.
  std::string t = edtTipoDesconto->currentText().toStdString();
  if (t.empty()) t = Texto(dmNFe_.cdsNF, "NF_TIPO_DESCONTO");
  edtvalorDesconto->setVisible(!t.empty());
  lblPercDesconto->setVisible(t == "P" || t == "Percentual");
}

void TfrmCadNFe::edtvalorDescontoExit() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  // An emptied discount means zero, and is stored as zero rather than null.
  if (edtvalorDesconto->text().trimmed().isEmpty() && nf.Active() && Editando(nf))
    nf.FieldByName("NF_DESCONTO_PERCENTUAL").SetAsDecimal(TDecimal());
}

void TfrmCadNFe::edtDeducaoPorChange() {
  lblPercDeducao->setVisible(edtDeducaoPor->currentText() == "Percentual");
}

// Saves the position in the combo, not the code; presence "9" is saved as 6.
void TfrmCadNFe::GravaDefault(const std::string& chave, int indice) {
  QSettings s(ArquivoDefaults(), QSettings::IniFormat);
  s.setValue(QString::fromStdString("CADNFE/" + chave), QString::number(indice));
}

int TfrmCadNFe::LeDefault(const std::string& chave) {
  QSettings s(ArquivoDefaults(), QSettings::IniFormat);
  bool ok = false;
  // A missing entry and one that is not a number both give -1, the index of "nothing selected".
  const int v = s.value(QString::fromStdString("CADNFE/" + chave), "-1").toString().toInt(&ok);
  return ok ? v : -1;
}

void TfrmCadNFe::Fixar1Click() { GravaDefault("PRESENCA", edtPresencaComprador->currentIndex()); }

void TfrmCadNFe::FixaValor1Click() {
  GravaDefault("INTERMEDIADOR", edtIntermediador->currentIndex());
}

// ---------------------------------------------------------------------------------------------
// "&Continuar"
// ---------------------------------------------------------------------------------------------

std::string TfrmCadNFe::NFID() { return Texto(dmNFe_.cdsNF, "NF_ID"); }

// Moves from the header to the detail. The required fields are checked before the defaults are
// copied and the row is stored, and a failed check raises its message and leaves the dialog in
// stage 1.
void TfrmCadNFe::btnOKClick() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  TClientDataSet& of = dm_.cdsOperacaoFiscal;
  if (Texto(nf, "NF_FK_OPERACAO_FISCAL").empty()) {
    edtOperacao->setFocus();
    throw EfrmCadNFe("Informe a Operação Fiscal que deseja usar!");
  }
  if (Texto(nf, "NF_MODELO_DOC_FISCAL").empty()) {
    edtModelo->setFocus();
    throw EfrmCadNFe("Informe o Modelo do Documento Fiscal!");
  }
  if (Texto(nf, "NF_FINALIDADE_NFE").empty()) {
    edtFinalidade->setFocus();
    throw EfrmCadNFe("Informe a Finalidade da NF-e!");
  }
  // The combo is not bound, so a row without a presence takes the one selected on screen.
  if (Texto(nf, "NF_INDICADOR_PRESENCA_COMP").empty()) {
    EditaNF();
    nf.FieldByName("NF_INDICADOR_PRESENCA_COMP").SetAsString(Presenca());
  }
  const std::string dest = Codigo(edtComboDestinatario);
  // Both sides are tested: an entry must be selected in the combo and the recipient's data must
  // have reached the invoice.
  if (dest.empty() || TDBValue::Text(dest).AsInteger() <= 0 || Texto(nf, "NF_DEST_ID").empty()) {
    edtComboDestinatario->setFocus();
    throw EfrmCadNFe("Informe o Destinatário!");
  }
  if (!of.Locate("OF_ID", {TDBValue::Integer(nf.FieldByName("NF_FK_OPERACAO_FISCAL").AsInteger())}))
    throw EfrmCadNFe("Informe a Operação Fiscal que deseja usar!");
  // The free zone rules need the state and the Suframa code copied from the recipient; both are
  // read from the invoice, not from the register.
  if (Texto(of, "OF_NF_ZONA_FRANCA_MANAUS") == "S") {
    if (!SuframaOK(Texto(nf, "NF_DEST_UF")))
      throw EfrmCadNFe("Destinatário da NF, não percente a um estado que permite Suframa.");
    if (Texto(nf, "NF_DEST_SUFRAMA").empty())
      throw EfrmCadNFe("Código suframa do destinatário está inválida.");
  }
  const std::string presenca = Texto(nf, "NF_INDICADOR_PRESENCA_COMP");
  const TDateTime hoje = dmNFe_.Agora();
  // The intermediary is demanded from 1 September 2021 on: on 31 August it is not yet asked for,
  // unless validaIntermediadorSempre is set. It concerns presence 2, 3, 4 and 9.
  if ((validaIntermediadorSempre || !(hoje < TDateTime::EncodeDate(2021, 9, 1))) &&
      PresencaComIntermediador(presenca)) {
    if (edtIntermediador->currentIndex() < 0)
      throw EfrmCadNFe("A indicação do Intermediador é obrigatório.");
    // CNPJ and name are needed only when a third-party platform is selected; here they are tested
    // for being filled.
    if (Codigo(edtIntermediador) == "1") {
      if (edtCNPJIntermediador->text().trimmed().isEmpty())
        throw EfrmCadNFe("O CNPJ do Intermediador é obrigatório.");
      if (edtNomeIntermediador->text().trimmed().isEmpty())
        throw EfrmCadNFe("O Nome/ Identificação do Intermediador é obrigatório.");
    }
  }
  // Later steps may move this combo, so its position is remembered and put back once the detail is
  // open.
  const int intermediador = edtIntermediador->currentIndex();

  CarregaUF();
  EditaNF();
  // An existing invoice takes the recipient's data afresh from the register, which raises an error
  // if the recipient has become inactive. A new one takes its note texts from the operation
  // instead.
  if (modo_ == "A") {
    if (CarregaDestinatario("", Texto(nf, "NF_DEST_ID"))) IncluiDadosDestinatario();
    edtTipoDescontoClick();
  } else {
    nf.FieldByName("NF_INFORMACOES_CONTRIBUINTE")
        .SetAsString(Texto(of, "OF_INFORMACAO_CONTRIBUINTE"));
    nf.FieldByName("NF_INFORMACOES_FISCO").SetAsString(Texto(of, "OF_INFORMACAO_FISCO"));
  }
  // The import/export mark alone does not tell the direction: with operation type "S" it opens the
  // export tab, with "E" the import tab.
  const bool impExp = Texto(of, "OF_NF_IMPORT_EXPORT") == "S";
  const std::string tipo = Texto(of, "OF_TIPO_OPERACAO");
  const bool exportacao = impExp && tipo == "S";
  pgcDetalhe->setTabVisible(pgcDetalhe->indexOf(tbsExportacao), exportacao);
  // Removes export data left from an operation chosen earlier, which the hidden tab would no
  // longer show.
  if (!exportacao)
    for (const char* c : {"NF_LOCAL_EMBARQUE_EXP", "NF_LOCAL_DESPACHO_EXP", "NF_FK_UF_EXPORTACAO"})
      nf.FieldByName(c).Clear();
  const bool importacao = impExp && tipo == "E";
  pgcDetalhe->setTabVisible(pgcDetalhe->indexOf(tbsImportacao), importacao);
  if (modo_ == "I") {
    // The calculation switches come from the operation when a new invoice is an import. In other
    // cases, or when the operation leaves one blank, the value is "N".
    auto flag = [&](const char* campo, const char* origem) {
      const std::string v = importacao ? Texto(of, origem) : "N";
      nf.FieldByName(campo).SetAsString(v.empty() ? "N" : v);
    };
    flag("NF_IMP_CALC_ICMS_PIS_COF", "OF_IMP_CALC_ICMS_PIS_COF");
    flag("NF_IMP_CALC_IPI_DES_ACESS", "OF_IMP_CALC_IPI_DESP_ACESS");
    flag("NF_IMP_CALC_ICMS_DES_ACESS", "OF_IMP_CALC_ICMS_DESP_ACESS");
  }
  // Both lists are opened for this invoice's id, which a new invoice has had since Prepara.
  dmNFe_.CarregaNFReferenciadas(NFID());
  dmNFe_.getNFAutorizacao(NFID());
  dm_.CarregaConfiguracao();
  TClientDataSet& aut = dmNFe_.cdsAutorizacao;
  const std::string contabil = Texto(dm_.cdsConfig, "CONFIG_CNPJ_CONTABIL");
  // When the settings ask for it, the accountant's CNPJ is added to those allowed to download the
  // XML, unless the list already holds it.
  if (aut.Active() && Texto(dm_.cdsConfig, "CONFIG_AUTORIZA_BAIXA_XML") == "S" &&
      !QString::fromStdString(contabil).trimmed().isEmpty()) {
    bool tem = false;
    for (aut.First(); !aut.Eof(); aut.Next())
      if (Texto(aut, "NFXMLAUTO_CNPJ") == contabil) tem = true;
    if (!tem) {
      aut.Append();
      aut.FieldByName("NFXMLAUTO").SetAsInteger(dm_.geraID("GERA_ID_NF_XML_AUTORIZADO"));
      aut.FieldByName("NFXMLAUTO_FK_NF").SetAsString(NFID());
      aut.FieldByName("NFXMLAUTO_CNPJ")
          .SetAsString(QString::fromStdString(contabil).trimmed().toStdString());
      // Posted in memory only. It is applied after the invoice below, because the row points at an
      // invoice that may not be stored yet.
      aut.Post();
    }
  }
  // A service operation brings its own tab and changes the caption of the total.
  const bool servico = Texto(of, "OF_SERVICO") == "S";
  pgcDetalhe->setTabVisible(pgcDetalhe->indexOf(tbsServicos), servico);
  lblTotalProdutos->setText(servico ? "Total dos Serviços:" : "Total dos Produtos:");
  // Starts at "N" and becomes "S" when the operation is a sale to a final consumer or a return
  // from one.
  nf.FieldByName("NF_CONSUMIDOR_FINAL").SetAsString("N");
  nf.FieldByName("NF_TIPO_OPERACAO").SetAsString(tipo);
  if (Texto(of, "OF_NF_VENDA_CONSUMIDOR_FINAL") == "S" ||
      Texto(of, "OF_NF_DEVOLUCAO_CONS_FINAL") == "S")
    nf.FieldByName("NF_CONSUMIDOR_FINAL").SetAsString("S");
  if (PresencaSemIntermediador(presenca)) Seleciona(edtIntermediador, "0");
  // The intermediary combo is not bound, so its code is written here, after a presence without
  // intermediary has forced "0".
  nf.FieldByName("NF_INTERMEDIADOR").SetAsString(Codigo(edtIntermediador));
  ctl_->GravaPadroes();

  try {
    nf.Post();
    // No refused row is tolerated. A refusal raises before the panel is shown, so stage 1 stays
    // open with the database's message.
    if (nf.ApplyUpdates(0) > 0) {
      const auto& e = nf.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    nf.MergeChangeLog();
    // The items are read after the invoice is stored, and the grid of the first tab shows them.
    dmNFe_.CarregaProdutosNF(NFID());
    if (aut.Active()) {
      if (aut.ApplyUpdates(0) == 0) {
        aut.MergeChangeLog();
        aut.Refresh();
      }
    }
    // Regime "N" shows the CST column; another regime shows CSOSN, the code used by companies
    // under Simples Nacional.
    const bool cst = regimeTributarioEmpresa == "N";
    modProdutos_->MostraColuna("NFPROD_CST_ICMS", cst, gridProdutos);
    modProdutos_->MostraColuna("NFPROD_CSOSN", !cst, gridProdutos);
    // The dialog changes stage here. From now on the bound controls reopen the row when something
    // is typed, through AutoEdit.
    btnOK->hide();
    btnCancelar->hide();
    pnlDetalhe->show();
    nf.Refresh();
    adjustSize();
  } catch (const std::exception& e) {
    throw EfrmCadNFe(std::string("Erro ao gravar dados no banco! ") + e.what());
  }
  pgcDetalhe->setCurrentIndex(0);
  edtIntermediador->setCurrentIndex(intermediador);
  AtualizaMemos();
}

// Reports failure by returning false with the cause instead of raising, because each caller reacts
// differently: AbreItem stops, while btnFecharClick asks the operator.
bool TfrmCadNFe::GravaNF(std::string& causa) {
  TClientDataSet& nf = dmNFe_.cdsNF;
  try {
    if (Editando(nf)) nf.Post();
    if (nf.ApplyUpdates(0) > 0) {
      const auto& e = nf.LastApplyErrors();
      causa = e.empty() ? std::string() : e.front();
      return false;
    }
    // The accepted changes are merged before the reread, so the log is empty when Refresh replaces
    // the rows.
    nf.MergeChangeLog();
    nf.Refresh();
    return true;
  } catch (const std::exception& e) {
    causa = e.what();
    return false;
  }
}

void TfrmCadNFe::btnCancelarClick() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  if (nf.Active() && Editando(nf)) {
    // Cancel drops the open edit and CancelUpdates drops changes posted but not yet applied. A new
    // invoice that was never stored simply disappears.
    nf.Cancel();
    nf.CancelUpdates();
  }
  // Marks the close as decided, so closeEvent does not send it to btnFecharClick, which would
  // save.
  fechando_ = true;
  close();
}

void TfrmCadNFe::btnFecharClick() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  if (nf.Active()) {
    std::string causa;
    // Saving comes first. If it fails, the operator chooses between losing the changes and staying
    // in the dialog; staying leaves the row as it is for correction.
    if (!GravaNF(causa)) {
      TMensagem::Atencao("Ocorreu um erro ao gravar informações. " + causa);
      if (!TMensagem::Pergunta(
              "As informações não gravadas serão perdidas.\rDeseja realmente fechar a NF-e?"))
        return;
      if (Editando(nf)) nf.Cancel();
      nf.CancelUpdates();
    }
  }
  // Reached after a successful save, after the operator gave up the changes, or when no invoice is
  // open.
  fechando_ = true;
  close();
}

void TfrmCadNFe::closeEvent(QCloseEvent* e) {
  if (!fechando_) {
    // the window's own close button saves like "Fechar"
    e->ignore();
    Protegido([this] { btnFecharClick(); });
    return;
  }
  // The list behind the dialog is reread so that it shows the invoice as it was left; a failure
  // there does not stop the close.
  TClientDataSet& g = dmNFe_.cdsGridNFe;
  Protegido([&g] {
    if (g.Active()) g.Refresh();
  });
  QDialog::closeEvent(e);  // which rejects the dialog
  // Reset after the base call, because that call goes through reject(), which reads the flag; the
  // next showing then starts clean of it.
  fechando_ = false;
}

// Escape closes a dialog without a close event: it saves like "Fechar" too.
void TfrmCadNFe::reject() {
  // True when the call comes from QDialog::closeEvent, after the close was decided; saving again
  // here would go round in a circle.
  if (fechando_) {
    QDialog::reject();
    return;
  }
  Protegido([this] { btnFecharClick(); });
}

// ---------------------------------------------------------------------------------------------
// Items, referenced documents, authorisations
// ---------------------------------------------------------------------------------------------

void TfrmCadNFe::AbreItem(const std::string& modo) {
  std::string causa;
  // The header is stored before an item screen opens, so pending header changes are not lost and
  // the item has a stored invoice to belong to.
  if (!GravaNF(causa)) throw EfrmCadNFe("Erro ao gravar dados no banco! " + causa);
  TClientDataSet& of = dm_.cdsOperacaoFiscal;
  // The operation list may have moved or been reloaded meanwhile; the flags read below must be
  // those of this invoice's operation.
  of.Locate("OF_ID",
            {TDBValue::Integer(dmNFe_.cdsNF.FieldByName("NF_FK_OPERACAO_FISCAL").AsInteger())});
  // Complementary invoices and CIAP operations use the item screen made for them; the others use
  // the ordinary one.
  if (Texto(of, "OF_NF_COMPLEMENTAR") != "S" && Texto(of, "OF_NF_CIAP") != "S") {
    TfrmProdutoNFe f(dm_, dmNFe_);
    ExecutaSobreFundo([&] { f.ChamaForm(modo); });
  } else {
    TfrmProdutoNFeComplemento f(dm_, dmNFe_);
    ExecutaSobreFundo([&] { f.ChamaForm(modo); });
  }
  raise();
  // The item screens work on the same data module, so lists, intermediary fields and totals are
  // brought up to date on return.
  FormActivate();
}

void TfrmCadNFe::btnIncluirClick() { AbreItem("I"); }

void TfrmCadNFe::btnAlterarClick() {
  // Without an item there is nothing to change; the header is not stored either in that case.
  if (!dmNFe_.cdsNFProd.Active() || dmNFe_.cdsNFProd.IsEmpty()) return;
  AbreItem("A");
}

void TfrmCadNFe::btnExcluirClick() {
  TClientDataSet& p = dmNFe_.cdsNFProd;
  if (!p.Active() || p.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir o produto da NF-e selecionado?")) return;
  try {
    // Deletes in memory; ApplyUpdates carries it to the database. If that fails, CancelUpdates
    // below brings the item back into the list.
    p.Delete();
    if (p.ApplyUpdates(0) > 0) {
      const auto& e = p.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    p.MergeChangeLog();
    p.Refresh();
    // The total is worked out anew after the deletion and recorded for the invoice, so the header
    // does not keep the removed item's value.
    const TDecimal total = dmNFe_.CarregaTotalProduto(NFID());
    dmNFe_.AtualizaValorTotalProdutos(total, NFID());
    TClientDataSet& nf = dmNFe_.cdsNF;
    std::string causa;
    // Pending header changes are stored before the reread. If they are refused they stay in the
    // log, ChangeCount is not zero, and the Refresh that would replace them is skipped.
    if (Editando(nf)) GravaNF(causa);
    if (nf.ChangeCount() == 0) nf.Refresh();
    TMensagem::Confirmacao("Registro excluído com sucesso!");
  } catch (const std::exception& e) {
    p.CancelUpdates();
    throw EfrmCadNFe(std::string("Erro ao excluir produto da NF-e. ") + e.what());
  }
  AtualizaMemos();
}

void TfrmCadNFe::btnIncluirNFREfClick() {
  TClientDataSet& r = dmNFe_.cdsNFREF;
  // The list may still be closed; it has to be open for this invoice before a row can be appended.
  if (!r.Active()) dmNFe_.CarregaNFReferenciadas(NFID());
  r.Append();
  // The row gets its id and its link to the invoice before the screen opens, so the screen deals
  // with the reference data alone.
  r.FieldByName("NFREF_ID").SetAsInteger(dm_.geraID("GERA_ID_NF_REF"));
  r.FieldByName("NFREF_FK_NF").SetAsString(NFID());
  TfrmNFRef f(dm_, dmNFe_);
  ExecutaModal(f);
  raise();
}

void TfrmCadNFe::btnAlteraNFRefClick() {
  TClientDataSet& r = dmNFe_.cdsNFREF;
  if (!r.Active() || r.IsEmpty()) return;
  r.Edit();
  TfrmNFRef f(dm_, dmNFe_);
  // A reference without a model opens on option 0 and one with a model on option 1, so the screen
  // starts on the kind of document the row holds.
  f.rgOpcaoSeleciona(Texto(r, "NFREF_MODELO").empty() ? 0 : 1, false);
  ExecutaModal(f);
  raise();
}

void TfrmCadNFe::btnExcluirNFRefClick() {
  TClientDataSet& r = dmNFe_.cdsNFREF;
  if (!r.Active() || r.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir a NF-e Referenciada?")) return;
  try {
    // The same pattern as for items, but without totals: a reference adds no value to the invoice.
    r.Delete();
    if (r.ApplyUpdates(0) > 0) {
      const auto& e = r.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    r.MergeChangeLog();
    r.Refresh();
    TMensagem::Confirmacao("Registro excluído com sucesso!");
  } catch (const std::exception& e) {
    // Puts the deleted reference back into the list when the database refused the deletion.
    r.CancelUpdates();
    throw EfrmCadNFe(std::string("Erro ao excluir NF Ref . ") + e.what());
  }
}

void TfrmCadNFe::BitBtn2Click() {
  // A control character cannot be confused with something typed, so this default tells a dismissed
  // box from an empty answer. Dismissing ends quietly, while an empty answer is refused as not
  // numeric.
  const std::string semResposta = "\x01";
  const std::string r = TMensagem::InputBox(
      "Informe o CNPJ ou CPF.",
      "Digite CNPJ ou CPF para autorizar download do xml.\rInforme apenas os números", semResposta);
  if (r == semResposta) return;
  const std::string doc = QString::fromStdString(r).trimmed().toStdString();
  // An empty text is not a number either; otherwise one character outside 0 to 9 is enough to
  // refuse it, punctuation included.
  bool numero = !doc.empty();
  for (char c : doc)
    if (c < '0' || c > '9') numero = false;
  if (!numero) throw EfrmCadNFe("Digite apenas números...");
  // Eleven digits are checked as a CPF and texts of more than thirteen as a CNPJ.
  if (doc.size() == 11 && !TacUtils::ValidaDocumento(doc, "", TDocumento::dcCPF))
    throw EfrmCadNFe("O CPF digitado é inválido. Tente novamente.");
  if (doc.size() > 13 && !TacUtils::ValidaDocumento(doc, "", TDocumento::dcCNPJ))
    throw EfrmCadNFe("O CNPJ digitado é inválido. Tente novamente.");
  TClientDataSet& a = dmNFe_.cdsAutorizacao;
  if (!a.Active()) dmNFe_.getNFAutorizacao(NFID());
  // Stored values are trimmed before the comparison, so padding does not hide a document already
  // in the list.
  for (a.First(); !a.Eof(); a.Next())
    if (QString::fromStdString(Texto(a, "NFXMLAUTO_CNPJ")).trimmed().toStdString() == doc)
      throw EfrmCadNFe("CNPJ ou CPF já informado.");
  try {
    a.Append();
    a.FieldByName("NFXMLAUTO").SetAsInteger(dm_.geraID("GERA_ID_NF_XML_AUTORIZADO"));
    a.FieldByName("NFXMLAUTO_FK_NF").SetAsString(NFID());
    a.FieldByName("NFXMLAUTO_CNPJ").SetAsString(doc);
    a.Post();
    if (a.ApplyUpdates(0) > 0) {
      const auto& e = a.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    a.MergeChangeLog();
    a.Refresh();
  } catch (const std::exception& e) {
    // An error may come before or after Post: Cancel drops the row while it is still open,
    // CancelUpdates once it is in the change log.
    if (Editando(a)) a.Cancel();
    a.CancelUpdates();
    throw EfrmCadNFe(std::string("Erro ao gravar dados. \r") + e.what());
  }
}

void TfrmCadNFe::btnExcluiAutorizacaoClick() {
  TClientDataSet& a = dmNFe_.cdsAutorizacao;
  if (!a.Active() || a.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir o CNPJ/CPF informado?")) return;
  try {
    // Deleted in memory and then applied; a refusal restores the row through CancelUpdates and is
    // reported with its cause.
    a.Delete();
    if (a.ApplyUpdates(0) > 0) {
      const auto& e = a.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    a.MergeChangeLog();
    a.Refresh();
  } catch (const std::exception& e) {
    a.CancelUpdates();
    throw EfrmCadNFe(std::string("Erro ao gravar dados. \r") + e.what());
  }
}

// ---------------------------------------------------------------------------------------------
// "RESUMO NF-E" and the totals pass
// ---------------------------------------------------------------------------------------------

namespace {
// Gathers the company data the calculation needs from globals and from the company's data set, so
// the company must be loaded first; both callers do so.
TContextoCalculoNFe Contexto(Tdm& dm) {
  TContextoCalculoNFe ctx;
  ctx.regimeTributarioEmpresa = regimeTributarioEmpresa;
  ctx.ufEmpresa = ufEmpresa;
  ctx.EMP_ALIQUOTA_SIMPLES = Valor(dm.cdsEmpresa, "EMP_ALIQUOTA_SIMPLES");
  return ctx;
}
}  // namespace

// Reads the items into memory, calculates them together and writes them back. The changes are
// posted here but not applied, which btnResumoNFeClick does afterwards.
void TfrmCadNFe::CalculandoTotais() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  // The calculation uses the operation and the company as the database holds them now, not as the
  // lists had them when the dialog opened.
  dmNFe_.CarregaOperacaoFiscal(Texto(nf, "NF_FK_OPERACAO_FISCAL"));
  CarregaDadosEmpresa(idEmpresa);
  const TOperacaoCalculoNFe of = calculodados::LeOperacao(dmNFe_.cdsOF, dm_);
  const TNFCalculo calc = calculodados::LeNF(nf);
  std::vector<TItemCalculoNFe> itens;
  for (p.First(); !p.Eof(); p.Next()) itens.push_back(calculodados::LeItem(p));
  ::CalculandoTotais(calc, itens, of, Contexto(dm_), calculodados::Fontes(dm_));
  // Result k belongs to the k-th row of the first pass, so the set must be walked in the same
  // order both times. The test on the size keeps the index inside the vector.
  size_t k = 0;
  for (p.First(); !p.Eof() && k < itens.size(); p.Next(), ++k) {
    p.Edit();
    calculodados::GravaItem(itens[k], p);
    p.Post();
  }
}

// Adds up the items and writes the invoice totals. It expects the recalculated items to be applied
// already, because it reads them again from the database.
void TfrmCadNFe::GravaTotalNF(const std::string& pIDNF) {
  TClientDataSet& nf = dmNFe_.cdsNF;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  try {
    dmNFe_.CarregaProdutosNF(pIDNF);
    std::vector<TItemCalculoNFe> itens;
    for (p.First(); !p.Eof(); p.Next()) itens.push_back(calculodados::LeItem(p));
    dmNFe_.CarregaOperacaoFiscal(Texto(nf, "NF_FK_OPERACAO_FISCAL"));
    CarregaDadosEmpresa(idEmpresa);
    const TOperacaoCalculoNFe of = calculodados::LeOperacao(dmNFe_.cdsOF, dm_);
    TNFCalculo calc = calculodados::LeNF(nf);
    ::GravaTotalNF(calc, SomaItensNFe(itens), of, Contexto(dm_));
    // The row was posted and refreshed before this point, so it has to be reopened to take the
    // totals.
    EditaNF();
    calculodados::GravaTotais(calc, nf);
    nf.Post();
    // A refusal raises, so the caller does not go on to open the summary with totals that are not
    // stored.
    if (nf.ApplyUpdates(0) > 0) {
      const auto& e = nf.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    nf.MergeChangeLog();
    nf.Refresh();
  } catch (const std::exception& e) {
    throw EfrmCadNFe(std::string("Erro ao gravar totais da NF: ") + e.what());
  }
}

void TfrmCadNFe::btnResumoNFeClick() {
  TClientDataSet& nf = dmNFe_.cdsNF;
  TClientDataSet& p = dmNFe_.cdsNFProd;
  try {
    // Without an intermediary the column becomes null here, although btnOKClick had stored the
    // code "0".
    if (PresencaSemIntermediador(Presenca())) {
      Seleciona(edtIntermediador, "0");
      EditaNF();
      nf.FieldByName("NF_INTERMEDIADOR").Clear();
    }
    if (Editando(nf)) nf.Post();
    // a refused row is reported: the summary must never show totals that were not stored
    if (nf.ApplyUpdates(0) > 0) {
      const auto& e = nf.LastApplyErrors();
      throw EDatabaseError(e.empty() ? std::string() : e.front());
    }
    nf.MergeChangeLog();
    nf.Refresh();
    // The item values come first, since the invoice totals are summed from them.
    CalculandoTotais();
    if (p.ApplyUpdates(0) > 0) {
      // The message is copied before CancelUpdates, because the error list belongs to the data set
      // and may not outlast that call.
      const std::string causa = p.LastApplyErrors().empty() ? "" : p.LastApplyErrors().front();
      p.CancelUpdates();
      throw EDatabaseError(causa);
    }
    p.MergeChangeLog();
    p.Refresh();
    GravaTotalNF(NFID());
    // Cleared before the summary opens; it is read after the summary closes, to learn whether the
    // invoice was finished there.
    ResumoFinalizado = false;
    dmNFe_.CarregaOperacaoFiscal(Texto(nf, "NF_FK_OPERACAO_FISCAL"));
    TfrmResumoNFe f(dm_, dmNFe_);
    f.lblProdutos->setText(Texto(dmNFe_.cdsOF, "OF_SERVICO") == "S" ? "Serviços - Valor Total"
                                                                    : "Produtos - Valor Total");
    // The percentage is shown beside the discount only when the discount was given as one.
    const bool perc = Texto(nf, "NF_TIPO_DESCONTO") == "P";
    f.edtDescontoPercentual->setVisible(perc);
    f.lblDescontoPercentual->setVisible(perc);
    ExecutaModal(f);
    raise();
    // Leaves the closing to the timer, so this handler and the summary on its stack end first.
    if (ResumoFinalizado) Timer1->start();
  } catch (const EfrmCadNFe& e) {
    // A failure in the totals arrives with its own text and gets this one in front: "Erro ao
    // gravar NF: Erro ao gravar totais da NF: ..." and then the cause.
    throw EfrmCadNFe(std::string("Erro ao gravar NF: ") + e.what());
  } catch (const std::exception& e) {
    throw EfrmCadNFe(std::string("Erro ao gravar NF: ") + e.what());
  }
}
