#include "app/nfe/uinutilizacao.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/uconfigurandozuza.h"
#include "app/nfe/udmnfe.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TMensagem.h"

namespace {

int Inteiro(const std::string& s) {
  try {
    return std::stoi(Trim(s));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

TfrmInutilizacao::TfrmInutilizacao(Tdm& d, QWidget* parent) : QDialog(parent), dm(d) {
  setObjectName("frmInutilizacao");
  setWindowTitle("Inutilização faixa númerica NF-e");
  TelaZuza(TTelaZuza::tzEmissao, ZUZaNFe1);
  ZUZaNFe1.Configuracoes().WebServices().SetTimeOut(30000);
  ZUZaNFe1.Configuracoes().Arquivos().SetSalvar(true);
  ZUZaNFe1.OnStatusChange = [](void*) { QApplication::processEvents(); };
  PerguntaArquivo = [this](const std::string& proposto) {
    return QFileDialog::getSaveFileName(this, "Salvar XML da NF-e",
                                        QString::fromStdString(proposto), "Arquivo XML (*.xml)")
        .toStdString();
  };
  if (!dmNFe) {
    proprio_ = std::make_unique<TdmNFe>(dm);
    dmNFe = proprio_.get();
  }
  nfe = dmNFe;

  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QLabel("Inutilização Numeração NF-e");
  cab->setObjectName("lblTitulo");
  QFont f = cab->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  cab->setFont(f);
  raiz->addWidget(cab);
  lblEmpresa = new QLabel("Empresa Ativa: [ ]");
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);
  auto* barra = new QHBoxLayout;
  btnNovo = new QPushButton("Nova");
  btnNovo->setObjectName("btnNovo");
  btnAtualizar = new QPushButton("Atualizar");
  btnAtualizar->setObjectName("btnAtualizar");
  barra->addWidget(btnNovo);
  barra->addWidget(btnAtualizar);
  barra->addStretch();
  raiz->addLayout(barra);

  pgcInutilizacao = new QTabWidget;
  pgcInutilizacao->setObjectName("pgcInutilizacao");
  tsLista = new QWidget;
  tsLista->setObjectName("tsLista");
  auto* ll = new QVBoxLayout(tsLista);
  gridInutilizacao = new QTableView;
  gridInutilizacao->setObjectName("gridInutilizacao");
  gridInutilizacao->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridInutilizacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridInutilizacao->setContextMenuPolicy(Qt::CustomContextMenu);
  gridInutilizacao->horizontalHeader()->setStretchLastSection(true);
  ll->addWidget(gridInutilizacao, 1);
  auto* nav = new QHBoxLayout;
  auto navega = [&](QPushButton*& b, const char* nome, const char* texto) {
    b = new QPushButton(texto);
    b->setObjectName(nome);
    nav->addWidget(b);
  };
  navega(btnPrimeiro, "btnPrimeiro", "|<");
  navega(btnAnterior, "btnAnterior", "<");
  navega(btnProximo, "btnProximo", ">");
  navega(btnUltimo, "btnUltimo", ">|");
  nav->addStretch();
  ll->addLayout(nav);
  pgcInutilizacao->addTab(tsLista, "Lista de Inutilizações");

  tsDados = new QWidget;
  tsDados->setObjectName("tsDados");
  auto* ld = new QVBoxLayout(tsDados);
  auto* gFaixa = new QGroupBox(" FAIXA DE NUMERAÇÃO QUE SERÁ INUTILIZADA ");
  gFaixa->setObjectName("gbFaixa");
  auto* lf = new QFormLayout(gFaixa);
  auto* digitos = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this);
  auto edit = [&](QLineEdit*& e, const char* nome, const char* titulo, int tamanho) {
    e = new QLineEdit;
    e->setObjectName(nome);
    e->setValidator(digitos);
    e->setMaxLength(tamanho);
    lf->addRow(titulo, e);
  };
  edit(edtNumeracaoInicial, "edtNumeracaoInicial", "Numeração Inicial", 9);
  edit(edtNumeracaoFinal, "edtNumeracaoFinal", "Numeração Final", 9);
  edit(edtSerie, "edtSerie", "Série", 3);
  edtAno = new QSpinBox;
  edtAno->setObjectName("edtAno");
  edtAno->setRange(2006, QDate::currentDate().year());
  edtAno->setValue(QDate::currentDate().year());
  lf->addRow("Ano", edtAno);
  ld->addWidget(gFaixa);
  auto* gJust = new QGroupBox(" JUSTIFICATIVA DA INUTILIZAÇÃO ");
  gJust->setObjectName("gbJustificativa");
  auto* lj = new QVBoxLayout(gJust);
  memJustificativa = new QPlainTextEdit;
  memJustificativa->setObjectName("memJustificativa");
  lj->addWidget(memJustificativa);
  ld->addWidget(gJust, 1);
  pnlCarregando = new QFrame;
  pnlCarregando->setObjectName("pnlCarregando");
  auto* lc = new QVBoxLayout(pnlCarregando);
  lblCarregando = new QLabel("Inutilizando NF-e ...");
  lblCarregando->setObjectName("lblCarregando");
  lc->addWidget(lblCarregando);
  lc->addWidget(new QLabel("Aguarde..."));
  auto* pb = new QProgressBar;
  pb->setRange(0, 0);
  lc->addWidget(pb);
  pnlCarregando->hide();
  ld->addWidget(pnlCarregando);
  auto* lb = new QHBoxLayout;
  lb->addStretch();
  btnCancelar = new QPushButton("&Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  btnGravar = new QPushButton("&Inutilizar");
  btnGravar->setObjectName("btnGravar");
  lb->addWidget(btnCancelar);
  lb->addWidget(btnGravar);
  ld->addLayout(lb);
  pgcInutilizacao->addTab(tsDados, "Inutilizar Faixa Numérica");
  raiz->addWidget(pgcInutilizacao, 1);

  popLista = new QMenu(this);
  SalvarXMLdeInutilizao1 = popLista->addAction("Salvar XML de Inutilização");
  SalvarXMLdeInutilizao1->setObjectName("SalvarXMLdeInutilizao1");

  modelo_ = std::make_unique<TDataSetModel>(nfe->cdsNFInutilizacao);
  gridInutilizacao->setModel(modelo_.get());

  auto atencao = [](std::function<void()> f) {
    return [f] {
      try {
        f();
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what());
      }
    };
  };
  connect(btnNovo, &QPushButton::clicked, this, atencao([this] { btnNovoClick(); }));
  connect(btnAtualizar, &QPushButton::clicked, this, atencao([this] { FiltraDados(); }));
  connect(btnCancelar, &QPushButton::clicked, this, atencao([this] { btnCancelarClick(); }));
  connect(btnGravar, &QPushButton::clicked, this, atencao([this] { btnGravarClick(); }));
  connect(SalvarXMLdeInutilizao1, &QAction::triggered, this,
          atencao([this] { SalvarXMLdeInutilizao1Click(); }));
  connect(gridInutilizacao, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
    SalvarXMLdeInutilizao1->setEnabled(nfe->cdsNFInutilizacao.Active() &&
                                       !nfe->cdsNFInutilizacao.IsEmpty());
    popLista->popup(gridInutilizacao->viewport()->mapToGlobal(p));
  });
  TClientDataSet& l = nfe->cdsNFInutilizacao;
  auto move = [this, &l](std::function<void()> f) {
    return [this, &l, f] {
      if (!l.Active()) return;
      f();
      if (!l.IsEmpty()) gridInutilizacao->selectRow(l.RecNo() - 1);
    };
  };
  connect(btnPrimeiro, &QPushButton::clicked, this, move([&l] { l.First(); }));
  connect(btnAnterior, &QPushButton::clicked, this, move([&l] { l.Prior(); }));
  connect(btnProximo, &QPushButton::clicked, this, move([&l] { l.Next(); }));
  connect(btnUltimo, &QPushButton::clicked, this, move([&l] { l.Last(); }));
  connect(gridInutilizacao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [&l](const QModelIndex& a, const QModelIndex&) {
            if (a.isValid() && a.row() + 1 != l.RecNo()) l.SetRecNo(a.row() + 1);
          });
  resize(820, 560);
}

TfrmInutilizacao::~TfrmInutilizacao() {
  gridInutilizacao->setModel(nullptr);
  modelo_.reset();
  if (proprio_) {
    if (dmNFe == proprio_.get()) dmNFe = nullptr;
    proprio_.reset();
  }
}

void TfrmInutilizacao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrado_) return;
  mostrado_ = true;
  lblEmpresa->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  Lista(true);
  try {
    FiltraDados();
  } catch (const std::exception& ex) {
    TMensagem::Atencao(ex.what());
  }
}

void TfrmInutilizacao::Lista(bool lista) {
  // the other page stays visible but cannot be chosen
  pgcInutilizacao->setTabEnabled(0, lista);
  pgcInutilizacao->setTabEnabled(1, !lista);
  pgcInutilizacao->setCurrentIndex(lista ? 0 : 1);
  btnNovo->setEnabled(lista);
  btnAtualizar->setEnabled(lista);
}

bool TfrmInutilizacao::FiltraDados() {
  const bool linhas = nfe->CarregaInutilizacao();
  TClientDataSet& l = nfe->cdsNFInutilizacao;
  for (int i = 0; i < l.FieldCount(); ++i) l.Fields(i).Visible = false;
  const std::pair<const char*, const char*> colunas[] = {
      {"NFINUT_NUMERO_INICIAL", "Numeração Inicial"},
      {"NFINUT_NUMERO_FINAL", "Numeração Final"},
      {"NFINUT_SERIE", "Série"},
      {"NFINUT_PROTOCOLO_RECEBIMENTO", "Protocolo de Recebimento"},
      {"NFINUT_DATA_HORA_RECIBO", "Data e Hora do Recibo"}};
  for (const auto& [campo, titulo] : colunas) {
    TField& f = l.FieldByName(campo);
    f.Visible = true;
    f.DisplayLabel = titulo;
  }
  l.SetFiltered(false);  // the grid takes the columns again
  for (int c = 0; c < 4; ++c) gridInutilizacao->setColumnWidth(c, 130);
  TacUtils::AlargaColunas(gridInutilizacao);  // "Protocolo de Recebimento" is wider
  return linhas;
}

void TfrmInutilizacao::btnNovoClick() {
  edtNumeracaoInicial->clear();
  edtNumeracaoFinal->clear();
  edtSerie->clear();
  memJustificativa->clear();
  edtAno->setValue(QDate::currentDate().year());
  pnlCarregando->hide();
  Lista(false);
  edtNumeracaoInicial->setFocus();
}

void TfrmInutilizacao::btnCancelarClick() {
  edtNumeracaoInicial->clear();
  edtNumeracaoFinal->clear();
  edtSerie->clear();
  Lista(true);
}

void TfrmInutilizacao::PainelCarregando(bool mostrar, const std::string& Texto) {
  lblCarregando->setText(QString::fromStdString(Texto));
  pnlCarregando->setVisible(mostrar);
  QApplication::processEvents();
}

void TfrmInutilizacao::ConfigurandoZuza(TpcnTipoEmissao tEmissao, TZUZaNFe& Zuza) {
  // the shared set-up, with this screen's own time-out
  ::ConfigurandoZuza(dm, tEmissao, Zuza);
  Zuza.Configuracoes().WebServices().SetTimeOut(30000);
  if (AposConfigurandoZuza) AposConfigurandoZuza(Zuza);
}

void TfrmInutilizacao::btnGravarClick() {
  ConfigurandoZuza(TpcnTipoEmissao::teNormal, ZUZaNFe1);
  const std::string ini = Trim(edtNumeracaoInicial->text().toStdString());
  const std::string fim = Trim(edtNumeracaoFinal->text().toStdString());
  const std::string serie = Trim(edtSerie->text().toStdString());
  const std::string just = memJustificativa->toPlainText().toStdString();
  auto recusa = [](QWidget* w, const std::string& texto) {
    w->setFocus();
    throw std::runtime_error("Erro. " + texto);
  };
  if (ini.empty()) recusa(edtNumeracaoInicial, "Informe a numerção inicial.");
  if (fim.empty()) recusa(edtNumeracaoFinal, "Informe a numerção final.");
  if (Trim(just).empty()) recusa(memJustificativa, "Informe a justificativa.");
  if (serie.empty()) recusa(edtSerie, "Informe a série.");
  if (Inteiro(ini) > Inteiro(fim))
    recusa(edtNumeracaoInicial, "A numeração final deve ser maior que a numeração inicial.");

  PainelCarregando(true, "Verificando comunicação com SEFAZ...");
  try {
    ZUZaNFe1.WebServices().StatusServico().Executar();
  } catch (const std::exception& e) {
    PainelCarregando(false, "");
    throw std::runtime_error(std::string("Sem comunicação. ") + e.what());
  }
  TNFeInutilizacao& inut = ZUZaNFe1.WebServices().Inutilizacao();
  bool sucesso = false;
  try {
    inut.Clear();
    PainelCarregando(true, "Inutilizando Numeração...");
    inut.Modelo = 55;
    inut.Serie = Inteiro(serie);
    inut.CNPJ = gerencianfe::SoDigitosCNPJ(cnpjEmpresa);
    inut.Ano = edtAno->value();
    inut.NumeroInicial = Inteiro(ini);
    inut.NumeroFinal = Inteiro(fim);
    inut.SetJustificativa(just);
    sucesso = inut.Executar();
  } catch (const std::exception& e) {
    PainelCarregando(false, "");
    throw std::runtime_error(std::string("Erro ao inutilizar. ") + e.what());
  }
  PainelCarregando(false, "");
  TMensagem::Exibe(TMensagem::kAtencao, inut.xMotivo, TMsgIcone::miInformacao);
  std::string falhaGravacao;
  if (sucesso) {
    TClientDataSet& l = nfe->cdsNFInutilizacao;
    try {
      if (l.State() != TDataSetState::dsEdit && l.State() != TDataSetState::dsInsert) FiltraDados();
      l.Append();
      l.FieldByName("NFINUT_ID").SetAsInteger(dm.geraID("GERA_ID_NF_INUTILIZACAO"));
      l.FieldByName("NFINUT_NUMERO_INICIAL").SetAsString(ini);
      l.FieldByName("NFINUT_NUMERO_FINAL").SetAsString(fim);
      l.FieldByName("NFINUT_SERIE").SetAsString(serie);
      l.FieldByName("NFINUT_FK_EMPRESA").SetAsString(idEmpresa);
      l.FieldByName("NFINUT_PROTOCOLO_RECEBIMENTO").SetAsString(inut.Protocolo);
      l.FieldByName("NFINUT_DATA_HORA_RECIBO")
          .SetAsString(gerencianfe::TextoDataHora(inut.dhRecbto));
      l.FieldByName("NFINUT_XML").SetAsString(inut.XML_ProcInutNFe);
      l.Post();
      if (l.ApplyUpdates(0) != 0) throw std::runtime_error("");
      l.MergeChangeLog();
    } catch (const std::exception& e) {
      if (l.Active()) l.CancelUpdates();
      falhaGravacao = std::string("Erro ao gravar a inutilização. ") + e.what() +
                      "\rA faixa foi inutilizada na SEFAZ (protocolo " + inut.Protocolo + ").";
    }
    if (falhaGravacao.empty()) {
      dm.CarregaConfigCopiaXML(std::stoll(idEmpresa));
      try {
        for (dm.cdsConfigCopiaXML.First(); !dm.cdsConfigCopiaXML.Eof(); dm.cdsConfigCopiaXML.Next())
          gerencianfe::GravaArquivo(dm.cdsConfigCopiaXML.FieldByName("CCXML_LOCAL").AsString() +
                                        "/" + inut.ID + "-InutilizacaoNF-e.xml",
                                    inut.XML_ProcInutNFe);
      } catch (const std::exception& e) {
        falhaGravacao = e.what();
      }
    }
  }
  edtNumeracaoInicial->clear();
  edtNumeracaoFinal->clear();
  edtSerie->clear();
  memJustificativa->clear();
  Lista(true);
  if (!falhaGravacao.empty()) throw std::runtime_error(falhaGravacao);
}

void TfrmInutilizacao::SalvarXMLdeInutilizao1Click() {
  TClientDataSet& l = nfe->cdsNFInutilizacao;
  if (!l.Active() || l.IsEmpty()) return;
  const std::string arquivo =
      PerguntaArquivo(l.FieldByName("NFINUT_NUMERO_INICIAL").AsString() + "_" +
                      l.FieldByName("NFINUT_NUMERO_FINAL").AsString() + "_" +
                      l.FieldByName("NFINUT_SERIE").AsString() + "-Inutilizacao");
  if (arquivo.empty()) return;
  gerencianfe::GravaArquivo(arquivo, l.FieldByName("NFINUT_XML").AsString());
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}
