#include "app/received/udfe.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

// Qt's keyword macro would swallow the document models' "emit" groups.
#undef emit
#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/received/TConsultaDistribuicaoDFe.h"
#include "app/received/internal/TelaFerramenta.h"
#include "app/received/uEventos.h"
#include "app/received/uconsultadfe.h"
#include "app/received/udmdfe.h"
#include "app/received/uenviaevento.h"
#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeDACTEFR.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/NomeArquivo.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TFiguras.h"
#include "platform/ui/TLayoutUsuario.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using tela_ferramenta::ConexaoIgual;
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::CriaData;
using tela_ferramenta::LigaBotoesJanela;
using tela_ferramenta::Protegido;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TEspera;
using tela_ferramenta::TextoCelula;
using tela_ferramenta::TextoEmpresaAtiva;
using tela_ferramenta::TTrabalhoFundo;
}  // namespace
namespace fs = std::filesystem;

namespace {

// The visible columns, in the grid's order (the list statement has them in this order).
struct TColuna {
  const char* campo;
  const char* titulo;
  int largura;
};
const TColuna kColunas[] = {{"DFE_SITUACAO_MANIFESTO", "Situação Manifesto", 110},
                            {"SELECIONE", "Selecione", 70},
                            {"DFE_ID", "ID", 84},
                            {"TIPODOC", "Tipo de DF-e", 80},
                            {"DFE_NUMERO", "Número DF-e", 130},
                            {"DFE_CHAVE", "Chave DF-e", 300},
                            {"DFE_VALOR", "Valor DF-e", 160},
                            {"TOMADOR", "Tomador Serviço CT-e", 130},
                            {"SITUACAODFE", "Situação DF-e", 130},
                            {"DFE_DATA_EMISSAO", "Data de Emissão", 120},
                            {"DFE_DATA_CONSULTA", "Data da Registro", 135},
                            {"DFE_CNPJ_EMITENTE", "CNPJ Emitente", 280},
                            {"DFE_RAZAO_EMITENTE", "Razão Emitente", 172}};
constexpr int kColSituacao = 0, kColSelecione = 1, kColTomador = 7;

struct TEvento {
  const char* letra;
  int tipo;
  const char* descricao;
};
const TEvento kEventos[] = {{"C", 4, "Ciência da Operação"},
                            {"F", 1, "Confirmação da Operação"},
                            {"D", 2, "Desconhecimento da Operação"},
                            {"N", 3, "Operação Não Realizada"},
                            {"O", 5, "Desacordo de CT-e"}};
const TEvento& Evento(const std::string& letra) {
  for (const TEvento& e : kEventos)
    if (letra == e.letra) return e;
  return kEventos[0];
}

bool Chave44(const std::string& c) {
  return c.size() == 44 && c.find_first_not_of("0123456789") == std::string::npos;
}

// The list's cells: the situation as its picture, the mark as a check box, CT-e rows in blue.
class TDelegateDFe : public QStyledItemDelegate {
 public:
  TDelegateDFe(TClientDataSet& ds, QObject* pai) : QStyledItemDelegate(pai), ds_(ds) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, i);
    o.text = TextoCelula(i);
    const TField* tipo = ds_.FindField("DFE_TIPO_DOCUMENTO");
    if (tipo && i.row() < ds_.RecordCount() &&
        ds_.ValueAt(i.row(), tipo->Index()).AsString() == "C") {
      o.palette.setColor(QPalette::Text, QColor(17, 119, 232));
      o.palette.setColor(QPalette::HighlightedText, QColor(17, 119, 232).lighter(160));
    }
    if (i.column() == kColSelecione || i.column() == kColSituacao) {
      o.text.clear();
    }
    if (i.column() == kColTomador) o.displayAlignment = Qt::AlignCenter;
    QStyle* estilo = o.widget ? o.widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    if (i.column() == kColSituacao) {
      const QPixmap f = TFiguras::SituacaoManifesto(i.data(Qt::EditRole).toString().toStdString());
      if (!f.isNull()) p->drawPixmap(opcao.rect.left() + 45, opcao.rect.top() + 2, f);
    } else if (i.column() == kColSelecione) {
      QStyleOptionButton caixa;
      caixa.rect = opcao.rect.adjusted(1, 1, -1, -1);
      const int lado = estilo->pixelMetric(QStyle::PM_IndicatorWidth);
      caixa.rect =
          QRect(caixa.rect.center().x() - lado / 2, caixa.rect.center().y() - lado / 2, lado, lado);
      const QVariant v = i.data(Qt::EditRole);
      const bool marcado = v.isValid() && v.toString().compare("true", Qt::CaseInsensitive) == 0;
      caixa.state = QStyle::State_Enabled | (marcado ? QStyle::State_On : QStyle::State_Off);
      estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, p, o.widget);
    }
  }

 private:
  TClientDataSet& ds_;
};

TContextoConsultaDFe Contexto(int64_t idEmp) {
  TContextoConsultaDFe ctx;
  ctx.IdEmpresa = idEmp;
  ctx.CNPJEmpresa = cnpjEmpresa;
  ctx.UFEmpresa = ufEmpresa;
  ctx.NomeUsuario = usuarioLogado ? usuarioLogado->getNomeUsuario() : "";
  ctx.PastaPrograma = TacUtils::PathEXE();
  return ctx;
}

// A file written whole or not at all.
void GravaArquivo(const std::string& caminho, const std::string& texto) {
  const std::string temp = caminho + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("não foi possível criar o arquivo " + caminho);
    f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    f.close();
    if (!f) {
      std::error_code ec;
      fs::remove(temp, ec);
      throw std::runtime_error("não foi possível gravar o arquivo " + caminho);
    }
  }
  std::error_code ec;
  fs::rename(temp, caminho, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw std::runtime_error("não foi possível gravar o arquivo " + caminho);
  }
}

}  // namespace

TfrmDFe::TfrmDFe(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName("frmDFe");
  setWindowTitle("DF-e - Manifesto Destinatário");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setStyleSheet("#frmDFe { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  TCabecalho cab = CriaCabecalho(this, "DF-e - Manifesto Destinatário", true);
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  btnMinimizar = cab.btnMinimizar;
  btnMaximizar = cab.btnMaximizar;
  btnFechar = cab.btnFechar;
  raiz->addWidget(cab.Painel);

  pnBotoes = new QFrame;
  pnBotoes->setObjectName("pnBotoes");
  auto* lb = new QHBoxLayout(pnBotoes);
  auto botao = [&](QPushButton*& b, const char* nome, const char* texto, const char* dica) {
    b = new QPushButton(texto);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    if (dica) b->setToolTip(dica);
    lb->addWidget(b);
  };
  botao(btnConsultarDFe, "btnConsultarDFe", "Consultar DF-e",
        "Consultar documentos fiscais na receita");
  botao(btnManifestar, "btnManifestar", "Manifestar", "Manifestar documento fiscal");
  botao(btnAtualizar, "btnAtualizar", "Atualizar", nullptr);
  botao(btnDanfeDacte, "btnDanfeDacte", "Danfe/Dacte", nullptr);
  botao(btnGravarXMLLocal, "btnGravarXMLLocal", "Salvar XML", "Salvar arquivo xml local");
  botao(btnEventos, "btnEventos", "Eventos", "Clique para visualizar eventos da DF-e selecionada");
  lb->addStretch(1);
  raiz->addWidget(pnBotoes);

  pnPesquisa = new QFrame;
  pnPesquisa->setObjectName("pnPesquisa");
  auto* lp = new QHBoxLayout(pnPesquisa);
  auto* gbSel = new QGroupBox(" Selecionar por ");
  gbSel->setObjectName("gbPesquisa");
  auto* gs = new QGridLayout(gbSel);
  cbPesquisa = new QComboBox;
  cbPesquisa->setObjectName("cbPesquisa");
  cbPesquisa->addItems(
      {"Nenhum", "ID", "Número DF-e", "Razão Emitente DF-e", "CNPJ Emitente DF-e", "Chave DF-e"});
  edtPesquisa = new QLineEdit;
  edtPesquisa->setObjectName("edtPesquisa");
  btnPesquisa = new QPushButton("Pesquisar");
  btnPesquisa->setObjectName("btnPesquisa");
  btnPesquisa->setAutoDefault(false);
  rbComeca = new QRadioButton("Começa com");
  rbComeca->setObjectName("rbComeca");
  rbComeca->setChecked(true);
  rbContem = new QRadioButton("Contém");
  rbContem->setObjectName("rbContem");
  gs->addWidget(cbPesquisa, 0, 0);
  gs->addWidget(rbComeca, 0, 1);
  gs->addWidget(rbContem, 0, 2);
  gs->addWidget(edtPesquisa, 1, 0, 1, 2);
  gs->addWidget(btnPesquisa, 1, 2);
  for (QWidget* w : std::initializer_list<QWidget*>{edtPesquisa, btnPesquisa, rbComeca, rbContem})
    w->hide();
  lp->addWidget(gbSel);

  gbFiltro = new QGroupBox(" Filtro ");
  gbFiltro->setObjectName("gbFiltro");
  auto* gf = new QGridLayout(gbFiltro);
  cbSituacao = new QComboBox;
  cbSituacao->setObjectName("cbSituacao");
  cbSituacao->setMaxVisibleItems(15);
  const std::pair<const char*, const char*> situacoes[] = {{"Todas", ""},
                                                           {"Sem Manifestação", "S"},
                                                           {"Ciência da Operação", "C"},
                                                           {"Confirmação Operação", "F"},
                                                           {"Desconhecimento Operação", "D"},
                                                           {"Operação Não Realizada", "N"},
                                                           {"Desacordo CT-e", "O"}};
  for (const auto& [texto, letra] : situacoes) {
    const QPixmap f = TFiguras::SituacaoManifesto(letra);
    if (f.isNull())
      cbSituacao->addItem(texto);
    else
      cbSituacao->addItem(QIcon(f), texto);
  }
  cbPeriodo = new QComboBox;
  cbPeriodo->setObjectName("cbPeriodo");
  cbPeriodo->addItems({"Data de Registro", "Data de Emissão"});
  edtDe = CriaData("edtDe");
  edtAte = CriaData("edtAte");
  gf->addWidget(new QLabel("Situação"), 0, 0);
  gf->addWidget(cbSituacao, 1, 0);
  gf->addWidget(new QLabel("Período"), 0, 1);
  gf->addWidget(cbPeriodo, 1, 1);
  gf->addWidget(new QLabel("De"), 0, 2);
  gf->addWidget(edtDe, 1, 2);
  gf->addWidget(new QLabel("Até"), 0, 3);
  gf->addWidget(edtAte, 1, 3);
  lp->addWidget(gbFiltro, 1);

  auto* gbTipo = new QGroupBox(" Tipo de Documento ");
  gbTipo->setObjectName("gbTipo");
  auto* gt = new QGridLayout(gbTipo);
  cbkTipoDocNfe = new QCheckBox("Documento NF-e");
  cbkTipoDocNfe->setObjectName("cbkTipoDocNfe");
  cbkTipoDocNfe->setChecked(true);
  cbkTipoDocCTe = new QCheckBox("Documento CT-e");
  cbkTipoDocCTe->setObjectName("cbkTipoDocCTe");
  cbkSomenteTomadorServico = new QCheckBox("Tomador Serviço");
  cbkSomenteTomadorServico->setObjectName("cbkSomenteTomadorServico");
  cbkSomenteTomadorServico->setEnabled(false);
  gt->addWidget(cbkTipoDocNfe, 0, 0);
  gt->addWidget(cbkTipoDocCTe, 1, 0);
  gt->addWidget(cbkSomenteTomadorServico, 1, 1);
  lp->addWidget(gbTipo);
  raiz->addWidget(pnPesquisa);

  auto* corpo = new QVBoxLayout;
  corpo->setContentsMargins(8, 0, 8, 8);
  auto* acima = new QHBoxLayout;
  cbkSelecionaTodos = new QCheckBox("Seleciona Todos");
  cbkSelecionaTodos->setObjectName("cbkSelecionaTodos");
  acima->addWidget(cbkSelecionaTodos);
  acima->addStretch(1);
  auto nav = [&](QPushButton*& b, const char* nome, const char* texto) {
    b = new QPushButton(texto);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setFixedWidth(36);
    acima->addWidget(b);
  };
  nav(btnPrimeiro, "btnPrimeiro", "|<");
  nav(btnAnterior, "btnAnterior", "<");
  nav(btnProximo, "btnProximo", ">");
  nav(btnUltimo, "btnUltimo", ">|");
  corpo->addLayout(acima);
  gridPrincipal = new QTableView;
  gridPrincipal->setObjectName("gridPrincipal");
  gridPrincipal->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridPrincipal->setSelectionMode(QAbstractItemView::SingleSelection);
  gridPrincipal->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridPrincipal->setAlternatingRowColors(true);
  gridPrincipal->setShowGrid(true);
  gridPrincipal->setStyleSheet("QTableView { alternate-background-color: rgb(242, 242, 242); }");
  gridPrincipal->verticalHeader()->hide();
  gridPrincipal->verticalHeader()->setDefaultSectionSize(22);
  gridPrincipal->horizontalHeader()->setMinimumHeight(22);
  gridPrincipal->horizontalHeader()->setSectionsMovable(true);
  gridPrincipal->horizontalHeader()->setSectionsClickable(true);
  gridPrincipal->setContextMenuPolicy(Qt::CustomContextMenu);
  corpo->addWidget(gridPrincipal, 1);
  raiz->addLayout(corpo, 1);

  PopManifestar = new QMenu(this);
  PopManifestar->setObjectName("PopManifestar");
  CinciadaOperao1 = PopManifestar->addAction("Ciência da Operação");
  CinciadaOperao1->setObjectName("CinciadaOperao1");
  ConfirmarOperao1 = PopManifestar->addAction("Confirmar Operação");
  ConfirmarOperao1->setObjectName("ConfirmarOperao1");
  DesconhecimentodaOperao1 = PopManifestar->addAction("Desconhecimento da Operação");
  DesconhecimentodaOperao1->setObjectName("DesconhecimentodaOperao1");
  DesconhecimentodaOperao2 = PopManifestar->addAction("Operação Não Realizada");
  DesconhecimentodaOperao2->setObjectName("DesconhecimentodaOperao2");
  PopManifestar->addSeparator();
  DesacordoCTe1 = PopManifestar->addAction("Desacordo CT-e");
  DesacordoCTe1->setObjectName("DesacordoCTe1");
  PopupMenuDownload = new QMenu(this);
  PopupMenuDownload->setObjectName("PopupMenuDownload");
  Fazerdownloadarquivoxml1 = PopupMenuDownload->addAction("Fazer download arquivo xml");
  Fazerdownloadarquivoxml1->setObjectName("Fazerdownloadarquivoxml1");
  Fazerdownloadarquivoxml1->setShortcut(Qt::Key_F2);
  PopupMenuDownload->addSeparator();
  ConsultarNFenoportal1 = PopupMenuDownload->addAction("Consultar NF-e no Portal");
  ConsultarNFenoportal1->setObjectName("ConsultarNFenoportal1");
  ConsultarNFenoportal1->setShortcut(Qt::Key_F5);
  for (QAction* a : {Fazerdownloadarquivoxml1, ConsultarNFenoportal1}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }

  espera_ = std::make_unique<TEspera>(gridPrincipal);
  trabalho_ = std::make_unique<TTrabalhoFundo>(this);

  NFeDanfe = std::make_unique<TZUZaNFe>();
  Danfe = std::make_unique<TZUZaNFeDANFEFR>();
  NFeDanfe->SetDANFE(Danfe.get());
  CTeDacte = std::make_unique<cte::TZUZaCTe>();
  Dacte = std::make_unique<TZUZaCTeDACTEFR>();
  for (TZEVaVArReport* r : std::initializer_list<TZEVaVArReport*>{Danfe.get(), Dacte.get()}) {
    r->MargemInferior = 8;
    r->CasasDecimais.Formato = TDetFormato::tdetInteger;
    r->CasasDecimais.MaskqCom = ",0.00";
    r->CasasDecimais.MaskvUnCom = ",0.00";
    r->ExpandeLogoMarcaConfig = TExpandeLogoMarcaConfig();
    r->Sistema = "Tessaly NF-e";
  }
  Danfe->EspessuraBorda = 1;
  Danfe->MostraSetup = true;
  Dacte->EspessuraBorda = 1;
  Dacte->MostraSetup = false;

  LigaBotoesJanela(this, cab);
  auto liga = [this](QPushButton* b, std::function<void()> f) {
    connect(b, &QPushButton::clicked, this, Protegido(std::move(f)));
  };
  liga(btnConsultarDFe, [this] { btnConsultarDFeClick(); });
  liga(btnManifestar, [this] { btnManifestarClick(); });
  liga(btnAtualizar, [this] { btnAtualizarClick(); });
  liga(btnPesquisa, [this] { btnAtualizarClick(); });
  liga(btnDanfeDacte, [this] { btnDanfeDacteClick(); });
  liga(btnGravarXMLLocal, [this] { btnGravarXMLLocalClick(); });
  liga(btnEventos, [this] { btnEventosClick(); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  connect(cbSituacao, qOverload<int>(&QComboBox::activated), this,
          Protegido([this] { btnAtualizarClick(); }));
  connect(cbPesquisa, qOverload<int>(&QComboBox::activated), this,
          Protegido([this] { cbPesquisaChange(); }));
  connect(cbkTipoDocCTe, &QCheckBox::clicked, this, [this] { cbkTipoDocCTeClick(); });
  connect(cbkSelecionaTodos, &QCheckBox::clicked, this,
          Protegido([this] { cbkSelecionaTodosClick(); }));
  connect(edtPesquisa, &QLineEdit::returnPressed, this, Protegido([this] { btnAtualizarClick(); }));
  connect(gridPrincipal, &QTableView::clicked, this, [this](const QModelIndex& i) {
    Protegido([this, i] { gridPrincipalCellClick(i.column()); })();
  });
  connect(gridPrincipal->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int c) { Protegido([this, c] { gridPrincipalTitleClick(c); })(); });
  connect(gridPrincipal, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PopupMenuDownload->popup(gridPrincipal->viewport()->mapToGlobal(p));
  });
  auto acao = [this](QAction* a, std::function<void()> f) {
    connect(a, &QAction::triggered, this, Protegido(std::move(f)));
  };
  acao(CinciadaOperao1, [this] { Manifesta("C"); });
  acao(ConfirmarOperao1, [this] { Manifesta("F"); });
  acao(DesconhecimentodaOperao1, [this] { Manifesta("D"); });
  acao(DesconhecimentodaOperao2, [this] { Manifesta("N"); });
  acao(DesacordoCTe1, [this] { Manifesta("O"); });
  acao(Fazerdownloadarquivoxml1, [this] { Fazerdownloadarquivoxml1Click(); });
  acao(ConsultarNFenoportal1, [this] { ConsultarNFenoportal1Click(); });
  auto navega = [this](QPushButton* b, void (TClientDataSet::*passo)()) {
    connect(b, &QPushButton::clicked, this, [this, passo] {
      if (ListaVazia()) return;
      (dmDFe_->cdsDF.*passo)();
      SincronizaAtual();
    });
  };
  navega(btnPrimeiro, &TClientDataSet::First);
  navega(btnAnterior, &TClientDataSet::Prior);
  navega(btnProximo, &TClientDataSet::Next);
  navega(btnUltimo, &TClientDataSet::Last);

  // FormCreate: the user's layout file
  const std::string usuario = usuarioLogado ? usuarioLogado->getIdUsuario() : "";
  std::string pasta = TLayoutUsuario::PastaConfTela(TacUtils::PathEXE());
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  ArquivoLayout = pasta + "Gerenciamento_DFe_CFG_" + usuario + ".cfgtela";
  resize(std::max(1360, minimumSizeHint().width()), std::max(720, minimumSizeHint().height()));
}

TfrmDFe::~TfrmDFe() {
  trabalho_.reset();
  Desliga();
}

QFrame* TfrmDFe::pnCarregando() const { return espera_->Painel(); }
bool TfrmDFe::Ocupado() const { return trabalho_->Ocupado(); }

bool TfrmDFe::ListaVazia() const {
  return !dmDFe_ || !dmDFe_->cdsDF.Active() || dmDFe_->cdsDF.IsEmpty();
}

std::string TfrmDFe::Campo(const char* nome) const {
  if (ListaVazia()) return "";
  return dmDFe_->cdsDF.FieldByName(nome).AsString();
}

void TfrmDFe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrado_) return;
  mostrado_ = true;
  lblEmpresaAtiva->setText(TextoEmpresaAtiva());
  if (!dmDFe_) {
    dmDFe_ = std::make_unique<TdmDFe>(dm_.FDConexao, std::atoll(idEmpresa.c_str()));
    // what the screen registers (a manifest, its day) is dated as the issuer's clock reads
    dmDFe_->Agora = [] { return AgoraDoEmitente(); };
  }
  if (dmDFe_->cdsDF.Active()) dmDFe_->cdsDF.SetFiltered(false);
  cbSituacao->setCurrentIndex(0);
  edtDe->setDate(HojeDaMaquina().addDays(-1));
  cbkTipoDocNfe->setChecked(true);
  cbkTipoDocCTe->setChecked(false);
  cbkSomenteTomadorServico->setChecked(false);
  cbkSomenteTomadorServico->setEnabled(false);
  btnAtualizarClick();
}

void TfrmDFe::closeEvent(QCloseEvent* e) {
  if (trabalho_->Ocupado()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void TfrmDFe::reject() {
  if (trabalho_->Ocupado()) return;  // a worker still reads or writes for the list
  if (model_) {
    try {
      TLayoutUsuario::SalvaGrade(*gridPrincipal, ArquivoLayout);
    } catch (const std::exception&) {
      // a layout that cannot be kept does not hold the screen open
    }
  }
  QDialog::reject();
}

void TfrmDFe::Desliga() {
  gridPrincipal->setModel(nullptr);
  model_.reset();
}

void TfrmDFe::Liga() {
  TClientDataSet& l = dmDFe_->cdsDF;
  if (!l.Active()) return;
  for (int i = 0; i < l.FieldCount(); ++i) l.Fields(i).Visible = false;
  for (const TColuna& c : kColunas)
    if (TField* f = l.FindField(c.campo)) {
      f->Visible = true;
      f->DisplayLabel = c.titulo;
    }
  if (model_) return;
  model_ = std::make_unique<TDataSetModel>(l);
  gridPrincipal->setModel(model_.get());
  gridPrincipal->setItemDelegate(new TDelegateDFe(l, gridPrincipal));
  // never narrower than its title: a clipped title says nothing
  QHeaderView* titulos = gridPrincipal->horizontalHeader();
  for (int i = 0; i < static_cast<int>(std::size(kColunas)); ++i)
    gridPrincipal->setColumnWidth(i, std::max(kColunas[i].largura, titulos->sectionSizeHint(i)));
  TLayoutUsuario::CarregaGrade(*gridPrincipal, ArquivoLayout);
  connect(
      gridPrincipal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
      [this](const QModelIndex& i) {
        if (!i.isValid() || ListaVazia()) return;
        TClientDataSet& d = dmDFe_->cdsDF;
        if (d.RecNo() != i.row() + 1) d.SetRecNo(i.row() + 1);
        // the download item only for an NF-e
        Fazerdownloadarquivoxml1->setVisible(d.FieldByName("DFE_TIPO_DOCUMENTO").AsString() == "N");
      });
}

void TfrmDFe::SincronizaAtual() {
  if (ListaVazia() || !model_) return;
  TClientDataSet& d = dmDFe_->cdsDF;
  const QModelIndex i =
      model_->index(d.RecNo() - 1, std::max(0, gridPrincipal->currentIndex().column()));
  gridPrincipal->setCurrentIndex(i);
  Fazerdownloadarquivoxml1->setVisible(d.FieldByName("DFE_TIPO_DOCUMENTO").AsString() == "N");
}

TFiltroDFe TfrmDFe::Filtro() const {
  TFiltroDFe f;
  f.FiltroAtivo = gbFiltro->isEnabled();
  f.Situacao = cbSituacao->currentIndex();
  f.NFe = cbkTipoDocNfe->isChecked();
  f.CTe = cbkTipoDocCTe->isChecked();
  f.SomenteTomador = cbkSomenteTomadorServico->isChecked();
  f.Periodo = cbPeriodo->currentIndex();
  const QDate de = edtDe->date(), ate = edtAte->date();
  f.De = TDateTime::EncodeDate(de.year(), de.month(), de.day());
  f.Ate = TDateTime::EncodeDate(ate.year(), ate.month(), ate.day());
  f.Pesquisa = cbPesquisa->currentIndex();
  f.Texto = edtPesquisa->text().toStdString();
  f.Contem = rbContem->isChecked();
  return f;
}

void TfrmDFe::FiltraDados() {
  dmDFe_->FiltraDados(Filtro());
  Liga();
  SincronizaAtual();
}

void TfrmDFe::SetAguarde(bool on) { espera_->Mostra(on); }

void TfrmDFe::BloqueiaPaineis(bool bloqueia) {
  pnBotoes->setEnabled(!bloqueia);
  pnPesquisa->setEnabled(!bloqueia);
}

void TfrmDFe::btnAtualizarClick() {
  if (!dmDFe_ || trabalho_->Ocupado()) return;
  const TFiltroDFe f = Filtro();
  const int64_t empresa = dmDFe_->IdEmpresa();
  struct TLido {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
  };
  auto lido = std::make_shared<TLido>();
  TDBConnection& principal = dm_.FDConexao;
  SetAguarde(true);
  BloqueiaPaineis(true);
  trabalho_->Inicia(
      [lido, f, empresa, &principal] {
        auto conexao = ConexaoIgual(principal);
        TdmDFe::LeLista(*conexao, empresa, f, lido->campos, lido->linhas);
      },
      [this, lido](const std::string& erro) {
        SetAguarde(false);
        BloqueiaPaineis(false);
        if (!erro.empty()) {
          TMensagem::Atencao("Erro. Não foi possível listar os documentos.\r" + erro,
                             TMsgIcone::miErro);
          return;
        }
        dmDFe_->CarregaLista(lido->campos, std::move(lido->linhas));
        Liga();
        SincronizaAtual();
      });
}

void TfrmDFe::cbPesquisaChange() {
  edtPesquisa->clear();
  const int i = cbPesquisa->currentIndex();
  edtPesquisa->setVisible(i != 0);
  btnPesquisa->setVisible(i != 0);
  rbComeca->setVisible(i >= 2);
  rbContem->setVisible(i >= 2);
  gbFiltro->setEnabled(i == 0);
  if (i != 0) edtPesquisa->setFocus();
}

void TfrmDFe::cbkTipoDocCTeClick() {
  const bool cte = cbkTipoDocCTe->isChecked();
  cbkSomenteTomadorServico->setEnabled(cte);
  if (!cte) cbkSomenteTomadorServico->setChecked(false);
}

void TfrmDFe::cbkSelecionaTodosClick() {
  if (ListaVazia()) {
    cbkSelecionaTodos->setChecked(false);
    return;
  }
  TClientDataSet& d = dmDFe_->cdsDF;
  const int64_t atual = d.FieldByName("DFE_ID").AsInteger();
  gridPrincipal->setUpdatesEnabled(false);
  // the first 20 rows in the current order: a manifest takes at most 20
  const int n = std::min(20, d.RecordCount());
  for (int i = 1; i <= n; ++i) {
    d.SetRecNo(i);
    d.Edit();
    TField& s = d.FieldByName("SELECIONE");
    s.SetValue(TDBValue::Boolean(!s.AsBoolean()));
    d.Post();
  }
  d.Locate("DFE_ID", {TDBValue::Integer(atual)});
  gridPrincipal->setUpdatesEnabled(true);
  SincronizaAtual();
}

void TfrmDFe::gridPrincipalCellClick(int coluna) {
  if (ListaVazia() || !model_) return;
  TField* f = model_->FieldOfColumn(coluna);
  if (!f || f->FieldName() != "SELECIONE") return;
  TClientDataSet& d = dmDFe_->cdsDF;
  d.Edit();
  f->SetValue(TDBValue::Boolean(!f->AsBoolean()));
  d.Post();
}

void TfrmDFe::gridPrincipalTitleClick(int coluna) {
  if (ListaVazia() || !model_ || trabalho_->Ocupado()) return;
  if (TField* f = model_->FieldOfColumn(coluna)) {
    const int64_t atual = dmDFe_->cdsDF.FieldByName("DFE_ID").AsInteger();
    dmDFe_->cdsDF.SetIndexFieldNames(f->FieldName());
    dmDFe_->cdsDF.Locate("DFE_ID", {TDBValue::Integer(atual)});
    SincronizaAtual();
  }
}

// ------------------------------------------------------------------------------ actions

void TfrmDFe::btnConsultarDFeClick() {
  TfrmConsultaDFe tela(*dmDFe_);
  tela.Preparar = PreparaRun;
  // the list shows what each run stored as soon as it ends
  tela.AoConcluir = [this] { btnAtualizarClick(); };
  if (AoAbrirConsulta) AoAbrirConsulta(tela);
  ExecutaModal(tela);
  raise();
}

void TfrmDFe::btnManifestarClick() {
  const QPoint p(btnManifestar->x() + 30, btnManifestar->y() + btnManifestar->height() + 97);
  PopManifestar->popup(mapToGlobal(p));
}

void TfrmDFe::Manifesta(const std::string& letra) {
  if (!dmDFe_ || trabalho_->Ocupado()) return;
  const int64_t atual = ListaVazia() ? -1 : dmDFe_->cdsDF.FieldByName("DFE_ID").AsInteger();
  std::exception_ptr falha;
  try {
    PreparaManifesto(letra);
  } catch (...) {
    falha = std::current_exception();
  }
  // every attempt ends with the list read again, without marks
  FiltraDados();
  if (atual >= 0 && dmDFe_->cdsDF.Locate("DFE_ID", {TDBValue::Integer(atual)})) SincronizaAtual();
  if (falha) std::rethrow_exception(falha);
}

void TfrmDFe::PreparaManifesto(const std::string& letra) {
  const TEvento& ev = Evento(letra);
  TClientDataSet& d = dmDFe_->cdsDF;
  struct TMarcada {
    int64_t id;
    std::string chave, tipo, situacao;
  };
  std::vector<TMarcada> marcadas;
  if (!ListaVazia())
    for (int i = 1; i <= d.RecordCount(); ++i) {
      d.SetRecNo(i);
      if (!d.FieldByName("SELECIONE").AsBoolean()) continue;
      marcadas.push_back({d.FieldByName("DFE_ID").AsInteger(),
                          d.FieldByName("DFE_CHAVE").AsString(),
                          d.FieldByName("DFE_TIPO_DOCUMENTO").AsString(),
                          d.FieldByName("DFE_SITUACAO_MANIFESTO").AsString()});
    }
  if (marcadas.empty()) {
    TMensagem::Atencao("Selecione ao menos uma nota para ser manifestada!.");
    return;
  }
  if (marcadas.size() > 20) {
    TMensagem::Atencao("Selecione apenas 20 notas por vez, para serem manifestadas.");
    return;
  }
  TClientDataSet& w = dmDFe_->cdsManifestar;
  w.EmptyDataSet();
  enum { kOk, kCTe, kNFe, kJa } motivo = kOk;
  for (const TMarcada& m : marcadas) {
    if (m.situacao == letra)
      motivo = kJa;
    else if (letra == "O" && m.tipo != "C")
      motivo = kNFe;
    else if (letra != "O" && m.tipo == "C")
      motivo = kCTe;
    if (motivo != kOk) break;
    w.Append();
    w.FieldByName("MFT_FK_DFE").SetAsInteger(m.id);
    w.FieldByName("MFT_CHAVE").SetAsString(m.chave);
    // the issuer's date, as the event's (the machine may run in UTC)
    w.FieldByName("MTF_DATA_EVENTO").SetAsDateTime(AgoraDoEmitente().DateOnly());
    w.FieldByName("MTF_STATUS").SetAsString("aguardando envio...");
    w.FieldByName("MTF_TIPO_EVENTO").SetAsInteger(ev.tipo);
    w.FieldByName("MTF_DESCRICAO_EVENTO").SetAsString(ev.descricao);
    w.Post();
  }
  if (motivo == kCTe) {
    TMensagem::Atencao(
        "Para os eventos de \rCiência da operação, \rConfirmação da Operação, \rOperação Não "
        "Realizada e \rDesconhecimento da Operação.\rNão é permitido selecionar CT-e. Selecione "
        "apenas NF-e!");
    return;
  }
  if (motivo == kNFe) {
    TMensagem::Atencao("Para evento de desacordo, só é permitido selecionar CT-e.");
    return;
  }
  if (motivo == kJa) {
    TMensagem::Atencao(
        std::string("Existem nota(s) selecionada(s) que já foram manifestadas, como o evento ") +
        ev.descricao + " Verifique!");
    return;
  }
  w.First();
  TfrmEnviaEvento tela(*dmDFe_);
  tela.lblTituloEvento->setText(
      QString::fromStdString(std::string("Enviando Evento: [ ") + ev.descricao + " ] "));
  tela.pnJustificatvia->setVisible(letra == "N" || letra == "O");
  tela.edtJustificativa->clear();
  TipoEventoManifestacao = letra;
  tela.Preparar = PreparaRun;
  if (AoAbrirEnvio) AoAbrirEnvio(tela);
  ExecutaModal(tela);
  raise();
}

void TfrmDFe::PreparaImpressao(bool cte) {
  std::string xml;
  if (ListaVazia() || !dmDFe_->LeXML(dmDFe_->cdsDF.FieldByName("DFE_ID").AsInteger(), xml))
    throw std::runtime_error("Nenhum xml vinculado ao registro!");
  int decimais = 2, decimaisQtd = 2;
  if (dm_.CarregaConfiguracao()) {
    TClientDataSet& c = dm_.cdsConfig;
    if (TField* f = c.FindField("CONFIG_CASAS_DECIMAIS"); f && !f->IsNull())
      decimais = static_cast<int>(f->AsInteger());
    if (TField* f = c.FindField("CONFIG_CASAS_DECIMAIS_QTD"); f && !f->IsNull())
      decimaisQtd = static_cast<int>(f->AsInteger());
  }
  TZEVaVArReport& r = cte ? static_cast<TZEVaVArReport&>(*Dacte) : *Danfe;
  r.CasasDecimais.SetvUnCom(decimais);
  r.CasasDecimais.SetqCom(decimaisQtd);
  r.MargemSuperior = 5;
  r.MargemEsquerda = 5;
  r.MargemDireita = 8;
  if (cte) {
    CTeDacte->Conhecimentos().Clear();
    if (!CTeDacte->Conhecimentos().LoadFromString(xml, false))
      throw std::runtime_error("O xml vinculado ao registro não é um CT-e.");
    Dacte->FastFile = TacUtils::PathEXE() + "Report/DACTE_Retrato.fr3";
    Dacte->TipoDACTE = TpcnTipoImpressao::tiRetrato;
  } else {
    NFeDanfe->NotasFiscais().Clear();
    if (!NFeDanfe->NotasFiscais().LoadFromString(xml, false))
      throw std::runtime_error("O xml vinculado ao registro não é uma NF-e.");
    Danfe->SetFastFile(TacUtils::PathEXE() + "Report/DANFeRetrato.fr3");
    Danfe->SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
  }
}

void TfrmDFe::btnDanfeDacteClick() {
  const bool cte = Campo("DFE_TIPO_DOCUMENTO") != "N";
  PreparaImpressao(cte);
  if (Imprime) {
    Imprime(cte);
  } else if (cte) {
    Dacte->ImprimirDACTe(&CTeDacte->Conhecimentos()[0].CTe());
  } else {
    NFeDanfe->NotasFiscais().Imprimir();
  }
}

void TfrmDFe::btnGravarXMLLocalClick() {
  if (!dmDFe_ || trabalho_->Ocupado()) return;
  struct TLinha {
    int64_t id;
    std::string chave, tipo;
  };
  auto linhas = std::make_shared<std::vector<TLinha>>();
  TClientDataSet& d = dmDFe_->cdsDF;
  if (!ListaVazia()) {
    const int rec = d.RecNo();
    for (int i = 1; i <= d.RecordCount(); ++i) {
      d.SetRecNo(i);
      if (d.FieldByName("SELECIONE").AsBoolean())
        linhas->push_back({d.FieldByName("DFE_ID").AsInteger(),
                           d.FieldByName("DFE_CHAVE").AsString(),
                           d.FieldByName("DFE_TIPO_DOCUMENTO").AsString()});
    }
    d.SetRecNo(rec);
  }
  if (linhas->empty()) {
    TMensagem::Atencao("Selecione ao menos um documento para gravar o arquivo xml.");
    return;
  }
  const std::string pasta =
      EscolhePasta ? EscolhePasta()
                   : QFileDialog::getExistingDirectory(this, "Informe uma local para gravar o xml.")
                         .toStdString();
  if (pasta.empty()) {
    TMensagem::Atencao("É necessário informar um local para gravar o arquivo xml.");
    return;
  }
  struct TResultado {
    std::vector<std::string> gravados, falhas;
  };
  auto res = std::make_shared<TResultado>();
  const int64_t empresa = dmDFe_->IdEmpresa();
  TDBConnection& principal = dm_.FDConexao;
  SetAguarde(true);
  BloqueiaPaineis(true);
  trabalho_->Inicia(
      [linhas, res, pasta, empresa, &principal] {
        auto conexao = ConexaoIgual(principal);
        TdmDFe dm(*conexao, empresa);
        for (const TLinha& l : *linhas) {
          // the file name comes from the row: only a 44-digit key makes one
          if (!Chave44(l.chave)) {
            res->falhas.push_back("ID " + std::to_string(l.id) + ": chave de acesso inválida.");
            continue;
          }
          try {
            std::string xml;
            if (!dm.LeXML(l.id, xml)) {
              res->falhas.push_back(l.chave + ": nenhum xml vinculado ao registro.");
              continue;
            }
            const std::string nome =
                NomeArquivoSeguro(l.chave) + (l.tipo == "N" ? "-NFe.XML" : "-CTe.XML");
            GravaArquivo(CaminhoNaPasta(pasta, nome), xml);
            res->gravados.push_back(nome);
          } catch (const std::exception& e) {
            res->falhas.push_back(l.chave + ": " + e.what());
          }
        }
      },
      [this, res, pasta](const std::string& erro) {
        SetAguarde(false);
        BloqueiaPaineis(false);
        std::string texto;
        if (!res->gravados.empty())
          texto =
              std::to_string(res->gravados.size()) + " arquivo(s) XML gravado(s) em " + pasta + ":";
        for (const auto& g : res->gravados) texto += "\r" + g;
        if (!erro.empty()) res->falhas.push_back(erro);
        if (res->falhas.empty()) {
          TMensagem::Confirmacao("Arquivo(s) XML gravado com sucesso!\r" + texto);
          return;
        }
        if (res->gravados.empty()) texto = "Nenhum arquivo XML foi gravado.";
        texto += "\rNão gravado(s):";
        for (const auto& f : res->falhas) texto += "\r" + f;
        TMensagem::Atencao(texto, TMsgIcone::miAviso);
      });
}

void TfrmDFe::btnEventosClick() {
  if (ListaVazia()) throw std::runtime_error("Nenhum documento fiscal selecionado.");
  if (!dmDFe_->getViewEvento(dmDFe_->cdsDF.FieldByName("DFE_ID").AsInteger()))
    throw std::runtime_error("Nenhum evento gravado para o DF-e selecionado!");
  TfrmEventos tela(dmDFe_->cdsViewEventos);
  ExecutaModal(tela);
  raise();
}

void TfrmDFe::Fazerdownloadarquivoxml1Click() {
  if (ListaVazia() || trabalho_->Ocupado()) return;
  if (Campo("DFE_TIPO_DOCUMENTO") != "N") return;
  const int64_t id = dmDFe_->cdsDF.FieldByName("DFE_ID").AsInteger();
  const std::string chave = Campo("DFE_CHAVE");
  if (!dmDFe_->getXML(id, true)) {
    TMensagem::Atencao("O arquivo xml já foi baixado anteriormente!");
    return;
  }
  auto baixou = std::make_shared<bool>(false);
  const int64_t empresa = dmDFe_->IdEmpresa();
  const TContextoConsultaDFe ctx = Contexto(empresa);
  TDBConnection& principal = dm_.FDConexao;
  auto preparar = PreparaRun;
  SetAguarde(true);
  trabalho_->Inicia(
      [baixou, id, chave, empresa, ctx, preparar, &principal] {
        auto conexao = ConexaoIgual(principal);
        TdmDFe dm(*conexao, empresa);
        TProgressoDFe progresso;
        TConsultaDistribuicaoDFe run(dm, progresso, ctx);
        if (preparar) preparar(run);
        std::string xml;
        try {
          *baixou = run.getDownloadNFe(xml, chave);
        } catch (const EAbort&) {
          // the set-up's reason is its last line
          std::string t = progresso.TextoProgresso();
          while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
          const size_t n = t.find_last_of('\n');
          throw std::runtime_error(n == std::string::npos ? t : t.substr(n + 1));
        }
        if (*baixou) dm.InsereXML(id, xml);
      },
      [this, baixou](const std::string& erro) {
        SetAguarde(false);
        if (!erro.empty()) {
          TMensagem::Atencao("Erro. " + erro, TMsgIcone::miErro);
          return;
        }
        if (*baixou)
          TMensagem::Confirmacao("Download realizado com sucesso!");
        else
          TMensagem::Atencao("Download não liberado pela sefaz, tente novamente mais tarde!");
      });
}

void TfrmDFe::ConsultarNFenoportal1Click() {
  if (ListaVazia()) return;
  std::exception_ptr falha;
  try {
    if (Campo("DFE_TIPO_DOCUMENTO") != "C") {
      const std::string chave = Campo("DFE_CHAVE");
      if (chave.empty())
        throw std::runtime_error("nenhuma chave informada no registro selecionado!");
      if (AbrePortal) ExecutaSobreFundo([&] { AbrePortal(Campo("DFE_ID"), chave); });
    }
  } catch (...) {
    falha = std::current_exception();
  }
  raise();
  btnAtualizarClick();
  if (falha) std::rethrow_exception(falha);
}
