#include "app/received/uconsultadfe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// Qt's keyword macro would swallow the document models' "emit" groups.
#undef emit
#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/received/TConsultaDistribuicaoDFe.h"
#include "app/received/internal/TelaFerramenta.h"
#include "app/received/udmdfe.h"
#include "platform/ui/TMensagem.h"

namespace {
using tela_ferramenta::ConexaoIgual;
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::LigaBotoesJanela;
using tela_ferramenta::Protegido;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TextoEmpresaAtiva;
}  // namespace

TProgressoDFe ProgressoDFe;

TfrmConsultaDFe::TfrmConsultaDFe(TdmDFe& dmDFe, QWidget* parent) : QDialog(parent), dm_(dmDFe) {
  setObjectName("frmConsultaDFe");
  setWindowTitle("Consulta DF-e");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setStyleSheet("#frmConsultaDFe { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  TCabecalho cab = CriaCabecalho(this, "Consultando DF-e", true);
  Label46 = cab.lblTitulo;
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  lblEmpresaAtiva->setText("Empresa Ativa: [ ]");
  btnFechar = cab.btnFechar;
  btnMinimizar = cab.btnMinimizar;
  btnMaximizar = cab.btnMaximizar;
  LigaBotoesJanela(this, cab);
  raiz->addWidget(cab.Painel);
  auto* barra = new QHBoxLayout;
  barra->setContentsMargins(8, 4, 8, 4);
  btnConsultarDFe = new QPushButton("Iniciar Consulta");
  btnConsultarDFe->setObjectName("btnConsultarDFe");
  btnInterromper = new QPushButton("Interromper");
  btnInterromper->setObjectName("btnInterromper");
  barra->addWidget(btnConsultarDFe);
  barra->addWidget(btnInterromper);
  barra->addStretch(1);
  raiz->addLayout(barra);
  MemoConsulta = new QPlainTextEdit;
  MemoConsulta->setObjectName("MemoConsulta");
  MemoConsulta->setReadOnly(true);
  QFont f("Segoe UI");
  f.setPointSize(8);
  MemoConsulta->setFont(f);
  MemoConsulta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* meio = new QVBoxLayout;
  meio->setContentsMargins(8, 0, 8, 8);
  meio->addWidget(MemoConsulta, 1);
  ProgressBar = new QProgressBar;
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setValue(0);
  meio->addWidget(ProgressBar);
  raiz->addLayout(meio, 1);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(btnConsultarDFe, &QPushButton::clicked, this,
          Protegido([this] { btnConsultarDFeClick(); }));
  connect(btnInterromper, &QPushButton::clicked, this, [this] { btnInterromperClick(); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  resize(1184, 637);
}

TfrmConsultaDFe::~TfrmConsultaDFe() {
  // a run still going ends at its next step; its end step needs this thread
  if (executando_) ProgressoDFe.ConsultaInterrompida = true;
  while (executando_) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (worker_.joinable()) worker_.join();
}

void TfrmConsultaDFe::showEvent(QShowEvent* e) {
  lblEmpresaAtiva->setText(TextoEmpresaAtiva());
  QDialog::showEvent(e);
}

void TfrmConsultaDFe::btnConsultarDFeClick() {
  if (executando_) return;
  if (worker_.joinable()) worker_.join();
  ProgressoDFe.Limpar();
  MemoConsulta->clear();
  ProgressBar->setFormat("%p%");
  ProgressBar->setValue(0);
  btnConsultarDFe->setEnabled(false);
  btnInterromper->setEnabled(true);
  btnFechar->setEnabled(false);
  ProgressoDFe.ConsultaInterrompida = false;
  Timer1->start();
  ProgressoDFe.AdicionaLog("iniciando consulta df-e.");
  ProgressoDFe.AdicionaLog("");
  ProgressoDFe.AdicionaLog("configurando dados para consulta nf-e.");
  TContextoConsultaDFe ctx;
  ctx.IdEmpresa = dm_.IdEmpresa();
  ctx.CNPJEmpresa = cnpjEmpresa;
  ctx.UFEmpresa = ufEmpresa;
  ctx.NomeUsuario = usuarioLogado ? usuarioLogado->getNomeUsuario() : "";
  ctx.PastaPrograma = TacUtils::PathEXE();
  executando_ = true;
  TDBConnection& principal = dm_.Conexao();
  worker_ = IniciarConsultaDFe([&principal] { return ConexaoIgual(principal); }, ProgressoDFe, ctx,
                               this, [this] { FimConsulta(); }, Preparar);
}

void TfrmConsultaDFe::FimConsulta() {
  executando_ = false;
  btnConsultarDFe->setEnabled(true);
  btnInterromper->setEnabled(false);
  btnFechar->setEnabled(true);
  ProgressoDFe.ConsultaInterrompida = false;
  // the run's own end lines hold the completion marker already
  const std::string t = ProgressoDFe.TextoProgresso();
  if (t.find("END-PROC") == std::string::npos) {
    ProgressoDFe.AdicionaLog("");
    ProgressoDFe.AdicionaLog("");
    ProgressoDFe.AdicionaLog("PROCESSO CONCLUIDO...");
    ProgressoDFe.AdicionaLog("");
    ProgressoDFe.AdicionaLog("************* END-PROC ************");
    ProgressoDFe.AdicionaLog("");
  }
  // the run has ended: a full bar when it did its work, where it stopped when it failed
  const std::string falhas = ProgressoDFe.Falhas();
  ProgressBar->setMaximum(std::max(1, ProgressBar->maximum()));
  if (falhas.empty()) {
    ProgressBar->setValue(ProgressBar->maximum());
  } else {
    ProgressBar->setValue(std::min(ProgressoDFe.Posicao(), ProgressBar->maximum() - 1));
    ProgressBar->setFormat(QString::fromUtf8("Consulta não concluída (%p%)"));
  }
  if (AoConcluir) AoConcluir();
  if (!falhas.empty())
    TMensagem::Atencao("A consulta DF-e não foi concluída.\r" + falhas, TMsgIcone::miErro);
}

void TfrmConsultaDFe::btnInterromperClick() { ProgressoDFe.ConsultaInterrompida = true; }

void TfrmConsultaDFe::Timer1Timer() {
  try {
    const QString texto = QString::fromStdString(ProgressoDFe.TextoProgresso());
    if (texto != MemoConsulta->toPlainText()) {
      MemoConsulta->setPlainText(texto);
      MemoConsulta->moveCursor(QTextCursor::End);
      MemoConsulta->verticalScrollBar()->setValue(MemoConsulta->verticalScrollBar()->maximum());
    }
    if (executando_) {  // the end step fills the bar
      const int maximo = ProgressoDFe.Maximo();
      ProgressBar->setMaximum(maximo > 0 ? maximo : 100);
      ProgressBar->setValue(std::min(ProgressoDFe.Posicao(), ProgressBar->maximum()));
    }
    if (!executando_ && texto.contains("END-PROC")) Timer1->stop();
  } catch (const std::exception&) {
    // the next tick tries again
  }
}

void TfrmConsultaDFe::closeEvent(QCloseEvent* e) {
  if (executando_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void TfrmConsultaDFe::reject() {
  if (executando_) return;
  QDialog::reject();
}
