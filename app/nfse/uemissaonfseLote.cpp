/*
 * Runs one batch of service invoices from a modal dialog: the grid is filled from the database for
 * the ids handed in, a worker thread sends them, and the grid is filled again with the outcome.
 * The worker code leaves the widgets alone; progress and completion are posted as queued calls
 * that run on the interface thread. executando_ blocks closing and double-clicks during the run,
 * and concluida_ afterwards blocks a second one. The errors the run returns are kept in erros_,
 * which feeds the closing messages and the list opened from a row.
 */
#include "app/nfse/uemissaonfseLote.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/core/unfeocorrencias.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/internal/TelaNFSe.h"
#include "app/nfse/uconfigurandonfse.h"
#include "dfe/core/DANFeFormatacao.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using nfse_interno::Numero;
using nfse_interno::Registros;
using nfse_interno::Texto;
using nfse_interno::TRegistro;
using telanfse::Cabecalho;
using telanfse::Clique;
using telanfse::Protegido;
using telanfse::TituloEmpresa;
}  // namespace

TfrmEmissaoNFSeLote::TfrmEmissaoNFSeLote(Tdm& dm, std::vector<int64_t> ids, QWidget* parent)
    : QDialog(parent), dm_(dm), ids_(std::move(ids)) {
  setObjectName("frmEmissaoNFSeLote");
  setWindowTitle("Emissão NFS-e");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 8);
  raiz->addWidget(Cabecalho(this, "Transmitindo Nota de Serviço Eletrônica", lblEmpresaAtiva,
                            pnAmbiente, btnFechar));
  gridEmissaoNFSe = new QTableWidget(0, 5);
  gridEmissaoNFSe->setObjectName("gridEmissaoNFSe");
  gridEmissaoNFSe->setHorizontalHeaderLabels(
      {"Situação", "Número NFS-e", "Número RPS", "Valor Total NFS-e", "Destinatário NFS-e"});
  gridEmissaoNFSe->setToolTip("Clique 2x para verificar o erro.");
  gridEmissaoNFSe->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridEmissaoNFSe->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridEmissaoNFSe->setSelectionMode(QAbstractItemView::SingleSelection);
  gridEmissaoNFSe->setAlternatingRowColors(true);
  gridEmissaoNFSe->setStyleSheet(
      "QTableWidget { alternate-background-color: rgb(242, 242, 242); }");
  gridEmissaoNFSe->verticalHeader()->setVisible(false);
  gridEmissaoNFSe->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(gridEmissaoNFSe, 1);
  lblInfo = new QLabel;
  lblInfo->setObjectName("lblInfo");
  Gauge1 = new QProgressBar;
  Gauge1->setObjectName("Gauge1");
  Gauge1->setFormat("%v / %m");
  // The bar starts at 0 of the number of ids; Progresso later replaces this maximum with the total
  // the run reports.
  Gauge1->setMaximum(static_cast<int>(ids_.size()));
  Gauge1->setValue(0);
  auto* prog = new QVBoxLayout;
  prog->setContentsMargins(8, 0, 8, 0);
  prog->addWidget(lblInfo);
  prog->addWidget(Gauge1);
  raiz->addLayout(prog);
  auto* botoes = new QHBoxLayout;
  botoes->setContentsMargins(8, 0, 8, 0);
  botoes->addStretch();
  btnEmitir = new QPushButton("Emitir NFS-e");
  btnEmitir->setObjectName("btnEmitir");
  btnCancelar = new QPushButton("Fechar");
  btnCancelar->setObjectName("btnCancelar");
  // Buttons in a QDialog are auto-default, so Enter pressed elsewhere in the window could trigger
  // one of them; this turns that off.
  for (QPushButton* b : {btnEmitir, btnCancelar}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
    botoes->addWidget(b);
  }
  raiz->addLayout(botoes);
  Clique(btnEmitir, [this] { btnEmitirClick(); });
  Clique(btnCancelar, [this] { reject(); });
  Clique(btnFechar, [this] { reject(); });
  connect(gridEmissaoNFSe, &QTableWidget::cellDoubleClicked, this,
          [this](int l, int) { Protegido([this, l] { gridEmissaoNFSeDblClick(l); }); });
  // Must come before CarregaGrid, which reads semProvedor_ to decide the text and colour of the
  // notes not yet issued.
  semProvedor_ = AvisoSemProvedorNFSe(dm_);
  CarregaGrid();
  resize(960, 520);
}

TfrmEmissaoNFSeLote::~TfrmEmissaoNFSeLote() {
  // Destroying a std::thread that is still joinable ends the program, so the destructor waits for
  // the run. Queued calls not yet delivered are dropped by Qt together with this object.
  if (worker_.joinable()) worker_.join();
}

void TfrmEmissaoNFSeLote::showEvent(QShowEvent* e) {
  lblEmpresaAtiva->setText(TituloEmpresa());
  pnAmbiente->setVisible(HomologacaoNFSe(dm_));
  QDialog::showEvent(e);
}

void TfrmEmissaoNFSeLote::reject() {
  // Escape, the window's own close button, btnCancelar and btnFechar all arrive here, so one test
  // holds the dialog open.
  if (executando_) return;  // the run must end first
  QDialog::reject();
}

void TfrmEmissaoNFSeLote::CarregaGrid() {
  gridEmissaoNFSe->setRowCount(0);
  int linha = 0;
  // An id whose query fails or finds no row is left out, and linha advances only for rows
  // inserted. A grid row is therefore not an index into ids_: with ids 5, 6, 7 and 6 missing, row
  // 1 shows note 7.
  for (const int64_t id : ids_) {
    std::vector<TRegistro> r;
    try {
      r = Registros(dm_.FDConexao,
                    "select nfs_id, nfs_emitida, nfs_numero, nfs_rps, nfs_valor_total_nfs, "
                    "nfs_dest_razao from nfs where nfs_id = ?",
                    {TDBValue::Integer(id)});
    } catch (const std::exception&) {
      continue;
    }
    if (r.empty()) continue;
    std::string s = Texto(r[0], "NFS_EMITIDA");
    // s is the state to display, not the stored one. A stored "0" with an error in this run
    // becomes "2" here and reads "ERRO" in red.
    if (s == "0" && comErro_.count(id)) s = "2";  // failed in this run, still not issued
    const char* texto = s == "0"   ? "AGUARDANDO ENVIO"
                        : s == "1" ? "NFS-E AUTORIZADA"
                        : s == "4" ? "EM DÚVIDA"
                                   : "ERRO";
    // Tests the stored value again because s may be "2" for a failed send; only a stored "2" is a
    // cancelled note. Both end up red.
    if (Texto(r[0], "NFS_EMITIDA") == "2") texto = "CANCELADA";
    // a note that cannot be sent says so in its row
    const bool semProvedor = Texto(r[0], "NFS_EMITIDA") == "0" && !semProvedor_.empty();
    if (semProvedor) texto = "NÃO PODE SER ENVIADA: MUNICÍPIO SEM PROVEDOR";
    gridEmissaoNFSe->insertRow(linha);
    auto* st = new QTableWidgetItem(QString::fromUtf8(texto));
    st->setTextAlignment(Qt::AlignCenter);
    // The note's id travels with the status cell; the double-click reads it from there.
    st->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(id));
    if (semProvedor) st->setToolTip(QString::fromStdString(semProvedor_));
    // Without a provider a note with "0" skips the green branch and falls to the last one, so its
    // refusal is shown in red.
    if (s == "0" && !semProvedor) {
      st->setBackground(QColor(128, 232, 113));
      st->setForeground(QColor(0, 108, 0));
    } else if (s == "1") {
      st->setBackground(QColor(73, 160, 248));
      st->setForeground(Qt::white);
    } else if (s == "4") {
      st->setBackground(QColor(230, 140, 30));
      st->setForeground(Qt::white);
    } else {
      st->setBackground(QColor(251, 74, 74));
      st->setForeground(Qt::white);
    }
    gridEmissaoNFSe->setItem(linha, 0, st);
    const TDecimal total = Numero(r[0], "NFS_VALOR_TOTAL_NFS");
    const std::string textos[] = {Texto(r[0], "NFS_NUMERO"), Texto(r[0], "NFS_RPS"),
                                  DANFeMoeda(total), Texto(r[0], "NFS_DEST_RAZAO")};
    for (int c = 0; c < 4; ++c)
      gridEmissaoNFSe->setItem(linha, c + 1,
                               new QTableWidgetItem(QString::fromStdString(textos[c])));
    ++linha;
  }
  gridEmissaoNFSe->resizeColumnsToContents();
}

void TfrmEmissaoNFSeLote::btnEmitirClick() {
  if (executando_ || concluida_) return;
  {
    // a missing certificate is told before anything is disabled
    TRAZeROVaZ prova;
    // If this throws, the method is left with executando_ still false and the buttons still
    // enabled, so the operator can correct the configuration and try again in the same dialog.
    ConfigurandoNFSe(dm_, prova);
  }
  btnEmitir->setEnabled(false);
  btnCancelar->setEnabled(false);
  btnFechar->setEnabled(false);
  gridEmissaoNFSe->setEnabled(false);
  lblInfo->setText("Aguarde... transmitindo NFS-e");
  executando_ = true;
  // Path, company, ids and hook are copied into locals and captured by value, so the worker does
  // not read dm_ or the dialog's members for them.
  const std::string caminho =
      dm_.caminhoBaseDados.empty() ? dm_.FDConexao.Database : dm_.caminhoBaseDados;
  const std::string empresa = dm_.idEmpresa.empty() ? idEmpresa : dm_.idEmpresa;
  const std::vector<int64_t> ids = ids_;
  auto prepara = PreparaEmissao;
  worker_ = std::thread([this, caminho, empresa, ids, prepara] {
    std::vector<TErroNFSe> erros;
    try {
      TEmissaoNFSe run(caminho, empresa);
      run.OnProgresso = [this](int atual, int total, int64_t id) {
        // Posts to the thread that owns the dialog. The three numbers are captured by value
        // because the callback's parameters are gone when the posted call runs.
        QMetaObject::invokeMethod(
            this, [this, atual, total, id] { Progresso(atual, total, id); }, Qt::QueuedConnection);
      };
      if (prepara) prepara(run);
      erros = run.Executa(ids);
    } catch (const std::exception& e) {
      // Id 0 marks a failure of the run as a whole, not of one note. The exception has to be
      // caught here, since one that leaves a thread's function ends the program.
      erros.push_back({0, e.what()});
    } catch (...) {
      erros.push_back({0, "Erro inesperado na emissão."});
    }
    QMetaObject::invokeMethod(
        this, [this, erros]() mutable { Completa(std::move(erros)); }, Qt::QueuedConnection);
  });
}

void TfrmEmissaoNFSeLote::Progresso(int atual, int total, int64_t id) {
  lblInfo->setText(QString::fromStdString("Aguarde... enviando NFS-e ID: " + std::to_string(id)));
  Gauge1->setMaximum(total);
  Gauge1->setValue(atual);
}

void TfrmEmissaoNFSeLote::Completa(std::vector<TErroNFSe> erros) {
  // Posting this call is the last thing the worker does, so the join has next to nothing to wait
  // for.
  if (worker_.joinable()) worker_.join();
  erros_ = std::move(erros);
  // Has to be filled before CarregaGrid, which looks ids up in comErro_ to show "ERRO".
  for (const auto& e : erros_)
    if (e.idNFS != 0) comErro_.insert(e.idNFS);
  executando_ = false;
  concluida_ = true;
  Gauge1->setValue(Gauge1->maximum());
  lblInfo->setText("Processo concluído.");
  CarregaGrid();
  // one batch per opening of the screen; everything else is usable again
  gridEmissaoNFSe->setEnabled(true);
  btnCancelar->setEnabled(true);
  btnFechar->setEnabled(true);
  // Failures of the run are shown one by one. After them comes the success message if there were
  // no errors at all, or the warning if some note failed; with run failures only, neither follows.
  for (const auto& e : erros_)
    if (e.idNFS == 0) TMensagem::Atencao(e.Motivo, TMsgIcone::miErro);
  if (comErro_.empty() && erros_.empty())
    TMensagem::Exibe(TMensagem::kConfirmacao, "Processo concluído.\rNFS-e enviada com sucesso.",
                     TMsgIcone::miInformacao);
  else if (!comErro_.empty())
    TMensagem::Exibe(TMensagem::kConfirmacao,
                     "Processo concluído. \rAlgumas NFS-e não foram emitidas.\r"
                     "Verifique os erros clicando 2x sobre o registro.",
                     TMsgIcone::miAviso);
  // Called last, when the flags, the grid and the buttons already show the finished state.
  if (OnConcluido) OnConcluido();
}

std::vector<std::string> TfrmEmissaoNFSeLote::FiltraErros(int64_t idNFS) const {
  std::vector<std::string> r;
  for (const auto& e : erros_)
    if (e.idNFS == idNFS) r.push_back(e.Motivo);
  return r;
}

void TfrmEmissaoNFSeLote::gridEmissaoNFSeDblClick(int linha) {
  // The method is public and can be called with any row, hence the bounds test besides the one for
  // a run in progress.
  if (executando_ || linha < 0 || linha >= gridEmissaoNFSe->rowCount()) return;
  QTableWidgetItem* item = gridEmissaoNFSe->item(linha, 0);
  if (!item) return;
  const auto motivos = FiltraErros(item->data(Qt::UserRole).toLongLong());
  // A note without an error in this run opens nothing.
  if (motivos.empty()) return;
  TfrmNFeOcorrencias f(this);
  f.lblInfo->setText("Ocorrências NFS-e");
  f.Carrega(motivos);
  ExecutaModal(f);
  raise();
}
