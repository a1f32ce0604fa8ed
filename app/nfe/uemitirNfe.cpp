/*
 * Shows a dialog that lists the given invoices, transmits them on a worker thread and reports the
 * outcome. Either send button locks the controls and calls Inicia, which copies what the run needs
 * and starts the thread. The worker never touches a widget: progress, waiting time and the final
 * error list are posted to the GUI thread, where Completa joins the worker, reloads the grid and
 * unlocks closing. The flags executando_, concluida_ and reenvio_ decide which actions are
 * accepted, and a dialog performs at most one run.
 */
#include "app/nfe/uemitirNfe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TCabecalhoDialogo.h"
#include "app/core/udm.h"
#include "app/core/unfeocorrencias.h"
#include "app/nfe/ujustificativacontingencianfe.h"
#include "platform/data/TFormatoExibicao.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TFiguras.h"
#include "platform/ui/TMensagem.h"

namespace {

// The imported meanings are tested first because they override the common ones: "1" reads EMITIDA
// for an imported invoice and NF-E AUTORIZADA otherwise. A code without a text is returned as it
// is, for instance "6" on an invoice that was not imported.
std::string TextoSituacao(const std::string& s, bool importada) {
  if (importada && s == "1") return "EMITIDA";
  if (importada && s == "6") return "DENEGADA";
  if (s == "0") return "NÃO EMITIDA";
  if (s == "1") return "NF-E AUTORIZADA";
  if (s == "2") return "CANCELADA";
  if (s == "4") return "EM PROCESSAMENTO";
  if (s == "5") return "DENEGADA";
  if (s == "9") return "NÃO LIBERADA";
  return s;
}

// The invoices' problems for the final message, the first ones of them: the operator reads why
// at once, the double-click shows them all.
std::string Motivos(const std::vector<TErroEmissao>& erros) {
  constexpr size_t kMostrados = 8;
  std::string r;
  size_t n = 0;
  for (const auto& e : erros) {
    if (e.idNF == 0) continue;  // shown on their own
    // The counter goes on past the limit, so the line after the loop knows that something was left
    // out: ten errors give eight reasons and then "...".
    if (n++ < kMostrados) r += "\r" + e.Motivo;
  }
  if (n > kMostrados) r += "\r...";
  // The extra break leaves a blank line between the message and the reasons; with no reasons the
  // text stays empty and the message is unchanged.
  return r.empty() ? r : "\r" + r;
}

}  // namespace

TfrmEmitirNFe::TfrmEmitirNFe(Tdm& dm, std::vector<int64_t> idsNF, QWidget* parent)
    : TfrmEmitirNFe(dm, std::move(idsNF), false, parent) {}

// Builds the widgets in code and fills the grid at once, so the database connection in dm must
// already be usable. Widgets created without a parent get one when their layout is attached to the
// dialog, which then destroys them.
TfrmEmitirNFe::TfrmEmitirNFe(Tdm& dm, std::vector<int64_t> ids, bool importadas, QWidget* parent)
    : QDialog(parent), dm_(dm), ids_(std::move(ids)), importadas_(importadas) {
  setObjectName("frmEmitirNFe");
  setWindowTitle("Emitir NF-e");
  auto* raiz = new QVBoxLayout(this);
  const TCabecalhoDialogo cab = MontarCabecalhoDialogo("Emitir NF-e", "lblTitulo", 4);
  lblTitulo = cab.Titulo;
  lblEmpresaAtiva = cab.Empresa;
  btnFecharTitulo = cab.Fechar;
  pnHomologacao = new QLabel("HOMOLOGAÇÃO");
  pnHomologacao->setObjectName("pnHomologacao");
  pnHomologacao->setStyleSheet(
      "QLabel { background: #c0392b; color: white; font-weight: bold; padding: 4px 12px; }");
  pnHomologacao->setVisible(false);
  // Inserting at count - 1 puts the badge before the last item of the header row instead of after
  // it.
  cab.Linha->insertWidget(cab.Linha->count() - 1, pnHomologacao, 0, Qt::AlignTop);
  raiz->addLayout(cab.Linha);

  auto* tipo = new QHBoxLayout;
  lblTipoEmissao = new QLabel("Tipo de Emissão");
  cbTipoEmissao = new QComboBox;
  cbTipoEmissao->setObjectName("cbTipoEmissao");
  // The order of these items matters: btnEmitirClick casts the selected index straight to
  // tpNFeEmissao, so the list and the enum must change together.
  cbTipoEmissao->addItems(
      {"Normal", "Contingência - FS-DA", "Contingência - SVC-AN", "Contingência - SVC-RS"});
  cbTipoEmissao->setCurrentIndex(0);
  cbTipoEmissao->setMinimumWidth(220);
  tipo->addWidget(lblTipoEmissao);
  tipo->addWidget(cbTipoEmissao);
  tipo->addStretch();
  raiz->addLayout(tipo);

  gridEmissaoNFe = new QTableWidget(0, 9);
  gridEmissaoNFe->setObjectName("gridEmissaoNFe");
  // The titles follow the order in which CarregaGrid writes the cells. The ID stays in column 1 in
  // both layouts, because the double-click reads it from there.
  if (importadas_)
    gridEmissaoNFe->setHorizontalHeaderLabels(
        {"Situação", "ID", "Número", "Chave NF-e", "Data de Lançamento", "Valor Total NF",
         "Natureza da Operação", "Razão Social", "Nome Fantasia"});
  else
    gridEmissaoNFe->setHorizontalHeaderLabels(
        {"Situação", "ID", "Número", "Data de Lançamento", "Valor Total NF", "Razão Social",
         "Natureza da Operação", "Nome Fantasia", "CNPJ / CPF"});
  gridEmissaoNFe->setToolTip("Clique 2x para verificar o erro.");
  gridEmissaoNFe->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridEmissaoNFe->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridEmissaoNFe->setSelectionMode(QAbstractItemView::SingleSelection);
  gridEmissaoNFe->verticalHeader()->setVisible(false);
  gridEmissaoNFe->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(gridEmissaoNFe, 1);

  pnCarregando2 = new QWidget;
  pnCarregando2->setObjectName("pnCarregando2");
  auto* espera = new QVBoxLayout(pnCarregando2);
  espera->setContentsMargins(0, 0, 0, 0);
  lblInfo2 = new QLabel("Aguarde... transmitindo NF-e para Sefaz");
  lblInfo2->setObjectName("lblInfo2");
  Gauge1 = new QProgressBar;
  Gauge1->setObjectName("Gauge1");
  Gauge1->setFormat("%v / %m");
  espera->addWidget(lblInfo2);
  espera->addWidget(Gauge1);
  pnCarregando2->setVisible(false);
  raiz->addWidget(pnCarregando2);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnEmitir = new QPushButton("Emitir NF-e");
  btnEmitir->setObjectName("btnEmitir");
  btnEmitir->setMinimumWidth(120);
  btnFechar = new QPushButton("Fechar");
  btnFechar->setObjectName("btnFechar");
  btnFechar->setMinimumWidth(100);
  btnEnviarNFe = new QPushButton("Enviar NF-e FS-DA");
  btnEnviarNFe->setObjectName("btnEnviarNFe");
  btnEnviarNFe->setVisible(false);
  botoes->addWidget(btnEmitir);
  botoes->addWidget(btnEnviarNFe);
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);

  connect(btnEmitir, &QPushButton::clicked, this, [this] { btnEmitirClick(); });
  connect(btnEnviarNFe, &QPushButton::clicked, this, [this] { btnEnviarNFeClick(); });
  // Both close buttons go through reject, so its check for a running transmission covers them too.
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnFecharTitulo, &QPushButton::clicked, this, [this] { reject(); });
  connect(gridEmissaoNFe, &QTableWidget::cellDoubleClicked, this,
          [this](int linha, int) { gridEmissaoNFeDblClick(linha); });
  CarregaGrid();
  resize(1000, 520);
}

// Destroying a std::thread that is still joinable ends the program, hence the join. It blocks
// until the run is over, and it happens while the members the worker uses still exist.
TfrmEmitirNFe::~TfrmEmitirNFe() {
  if (worker_.joinable()) worker_.join();
}

// Company and environment are read on each show, not in the constructor. If the configuration
// cannot be loaded, the badge is hidden and the dialog opens anyway.
void TfrmEmitirNFe::showEvent(QShowEvent* e) {
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  try {
    dm_.CarregaConfiguracao();
    pnHomologacao->setVisible(!dm_.cdsConfig.IsEmpty() &&
                              dm_.cdsConfig.FieldByName("CONFIG_AMBIENTE").AsString() == "H");
  } catch (const std::exception&) {
    pnHomologacao->setVisible(false);
  }
  QDialog::showEvent(e);
}

// Qt also sends Esc and the window's own close button through here, so none of them can close the
// dialog during a run.
void TfrmEmitirNFe::reject() {
  if (executando_) return;  // the run must end first
  QDialog::reject();
}

// Reads each invoice again by id, which is how the new status appears after a run. An id whose
// query fails or finds no row is skipped without a message.
void TfrmEmitirNFe::CarregaGrid() {
  gridEmissaoNFe->setRowCount(0);
  int linha = 0;
  for (int64_t id : ids_) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    try {
      // Both queries return status, id, number, date and value in positions 0 to 4, which the code
      // below relies on. From position 5 on they differ: the imported one has the key there, the
      // other the recipient's name.
      TSQLQuery::Fetch(dm_.FDConexao,
                       importadas_
                           ? "select impnf_situacao, impnf_id, impnf_numero, "
                             "impnf_data_lancamento, impnf_valor_total_nf, impnf_chave_nfe, "
                             "impnf_natureza_operacao, impnf_dest_razao, impnf_dest_fantasia "
                             "from import_nf where impnf_id = ?"
                           : "select nf_emitida, nf_id, nf_numero, nf_data_lancamento, "
                             "nf_valor_total_nf, nf_dest_razao_social, nf_natureza_operacao, "
                             "nf_dest_nome_fantasia, nf_dest_cnpjcpf from nf where nf_id = ?",
                       {TDBValue::Integer(id)}, campos, linhas);
    } catch (const std::exception&) {
      continue;
    }
    if (linhas.empty()) continue;
    const TRow& r = linhas[0];
    gridEmissaoNFe->insertRow(linha);
    const std::string s = r[0].AsString();
    auto* st = new QTableWidgetItem(QString::fromStdString(TextoSituacao(s, importadas_)));
    // the colours of the management grid's status discs: grey not issued, green authorised,
    // red cancelled, orange in processing, purple denied
    const QColor fundo = TFiguras::CorSituacaoNFe(importadas_ && s == "6" ? "5" : s);
    // Status "9" keeps the normal cell colours, as does a status without a valid colour. Imported
    // "6" borrows the colour of "5", since both mean denied.
    if (fundo.isValid() && s != "9") {
      st->setBackground(fundo);
      st->setForeground(Qt::white);
    }
    gridEmissaoNFe->setItem(linha, 0, st);
    // Null dates and values become empty cells; the formatting functions are called only with a
    // real value.
    const std::string data = r[3].IsNull() ? "" : FormataDataBR(r[3].AsDateTime());
    const std::string valor = r[4].IsNull() ? "" : FormataValorBR(r[4].AsDecimal());
    std::vector<std::string> textos = {r[1].AsString(), r[2].AsString(), data,
                                       valor,           r[5].AsString(), r[6].AsString(),
                                       r[7].AsString(), r[8].AsString()};
    if (importadas_)  // the key comes after the number
      textos = {r[1].AsString(), r[2].AsString(), r[5].AsString(), data,
                valor,           r[6].AsString(), r[7].AsString(), r[8].AsString()};
    // The eight texts fill columns 1 to 8, as column 0 already holds the coloured status.
    for (int c = 0; c < 8; ++c)
      gridEmissaoNFe->setItem(linha, c + 1,
                              new QTableWidgetItem(QString::fromStdString(textos[c])));
    // Advances only for a row really inserted, so skipped ids leave no gaps: with ids 10, 11 and
    // 12 and no record for 11, invoice 12 is in row 1. A row number is therefore no index into
    // ids_.
    ++linha;
  }
  gridEmissaoNFe->resizeColumnsToContents();
}

void TfrmEmitirNFe::Setaguarde(bool ligado) {
  pnCarregando2->setVisible(ligado);
  // Paints immediately instead of waiting for the event loop, so the change is visible before the
  // caller goes on.
  repaint();
}

// Locks the controls first and asks for the justification afterwards. If the run starts, the
// buttons stay locked until Completa; if the justification is empty, this method has to unlock
// them itself.
void TfrmEmitirNFe::btnEmitirClick() {
  if (executando_ || concluida_ || reenvio_) return;
  Setaguarde(true);
  btnEmitir->setEnabled(false);
  btnFechar->setEnabled(false);
  btnFecharTitulo->setEnabled(false);
  const auto tipo = static_cast<tpNFeEmissao>(cbTipoEmissao->currentIndex());
  std::string justificativa;
  if (tipo != tpNFeEmissao::tpnfeNormal) {
    justificativa = TfrmJustificativaContingenciaNfe::ChamaForm(this);
    // An empty text ends the attempt before any thread exists, and the operator may choose another
    // type and try again. The type list needs no unlocking, since only Inicia disables it on this
    // path.
    if (justificativa.empty()) {
      TMensagem::Atencao("Para o tipo de emissão selecionado é necessário uma justificativa.");
      Setaguarde(false);
      btnEmitir->setEnabled(true);
      btnFechar->setEnabled(true);
      btnFecharTitulo->setEnabled(true);
      return;
    }
  }
  Inicia(false, tipo, justificativa);
}

// Switches the dialog to resending: the type is fixed at normal and the other button takes over.
// The flag also makes btnEmitirClick do nothing and selects the closing message in Completa.
void TfrmEmitirNFe::PreparaEmissaoFSDA() {
  reenvio_ = true;
  cbTipoEmissao->setCurrentIndex(0);
  cbTipoEmissao->setEnabled(false);
  btnEmitir->setVisible(false);
  btnEnviarNFe->setVisible(true);
}

int TfrmEmitirNFe::ChamaFormEmissaoFSDA() {
  PreparaEmissaoFSDA();
  return exec();
}

void TfrmEmitirNFe::btnEnviarNFeClick() {
  // Resending works on exactly one invoice. With none or several the click has no effect, which
  // also guarantees that ids.at(0) in the worker finds an element.
  if (executando_ || concluida_ || ids_.size() != 1) return;
  Setaguarde(true);
  btnEnviarNFe->setEnabled(false);
  btnFechar->setEnabled(false);
  btnFecharTitulo->setEnabled(false);
  Inicia(true, tpNFeEmissao::tpnfeNormal, "");
}

// Expects the caller to have locked the buttons and excluded a second run. Assigning to worker_
// while it still held a joinable thread would end the program.
void TfrmEmitirNFe::Inicia(bool reenvio, tpNFeEmissao tipo, const std::string& justificativa) {
  Gauge1->setMaximum(static_cast<int>(ids_.size()));
  Gauge1->setValue(0);
  // detached from its data while the run goes on
  gridEmissaoNFe->setEnabled(false);
  cbTipoEmissao->setEnabled(false);
  // Set before the thread starts, so there is no moment in which reject would let the dialog close
  // under a running worker.
  executando_ = true;
  // The data module's own path and company take precedence; the connection's database and the
  // global company are used only when those are empty.
  const std::string caminho =
      dm_.caminhoBaseDados.empty() ? dm_.FDConexao.Database : dm_.caminhoBaseDados;
  const std::string empresa = dm_.idEmpresa.empty() ? idEmpresa : dm_.idEmpresa;
  // Ids, hook and mode are copied to locals and captured by value, so the thread does not read
  // these members while the GUI owns them.
  const std::vector<int64_t> ids = ids_;
  auto prepara = PreparaEmissao;
  const bool importadas = importadas_;
  worker_ = std::thread([this, caminho, empresa, ids, tipo, justificativa, prepara, reenvio,
                         importadas] {
    std::vector<TErroEmissao> erros;
    try {
      // The emission object is created inside the thread and lives only there; it receives the
      // database path and the company, not dm_ or its connection.
      TEmissaoNFe run(caminho, empresa);
      // These callbacks may run on the worker, so they only queue a call. Qt executes it later on
      // the dialog's thread, where changing widgets is allowed.
      run.OnProgresso = [this](int atual, int total, int64_t id) {
        QMetaObject::invokeMethod(
            this, [this, atual, total, id] { Progresso(atual, total, id); }, Qt::QueuedConnection);
      };
      run.OnAguardando = [this](int segundos) {
        QMetaObject::invokeMethod(
            this, [this, segundos] { Aguardando(segundos); }, Qt::QueuedConnection);
      };
      // The optional hook runs on the worker, after the callbacks are set and before anything is
      // transmitted.
      if (prepara) prepara(run);
      if (importadas)
        erros = reenvio ? run.ReenviaFSDAImportada(ids.at(0))
                        : run.TransmiteImportadas(ids, tipo, justificativa);
      else
        erros = reenvio ? run.ReenviaFSDA(ids.at(0)) : run.Executa(ids, tipo, justificativa);
    } catch (const std::exception& e) {
      // Id 0 marks a failure of the run as a whole, which Completa shows in its own message and
      // Motivos leaves out. An exception that escaped the thread function would end the program.
      erros.push_back({0, e.what()});
    } catch (...) {
      erros.push_back({0, "Erro inesperado na emissão."});
    }
    // The last action of the thread, reached after success and failure alike. Being queued after
    // the progress calls, it is also delivered after them.
    QMetaObject::invokeMethod(
        this, [this, erros]() mutable { Completa(std::move(erros)); }, Qt::QueuedConnection);
  });
}

void TfrmEmitirNFe::Progresso(int atual, int total, int64_t idNF) {
  // The text is kept in progresso_ so that Aguardando can put it back once a wait is over.
  progresso_ = QString::fromStdString(
      (importadas_ ? "Transmitindo NF-e ID: " : "aguarde. Enviando NF-e ID: ") +
      std::to_string(idNF));
  lblInfo2->setText(progresso_);
  Gauge1->setMaximum(total);
  Gauge1->setValue(atual);
}

void TfrmEmitirNFe::Aguardando(int segundos) {
  // Positive values show the remaining seconds; zero or less restores the last progress text.
  lblInfo2->setText(segundos > 0
                        ? QString("Aguardando o processamento da SEFAZ… %1 s").arg(segundos)
                        : progresso_);
}

void TfrmEmitirNFe::Completa(std::vector<TErroEmissao> erros) {
  // The worker has nothing left to do after posting this call, so the join is short. It also
  // leaves worker_ unjoinable, and the destructor then has nothing to wait for.
  if (worker_.joinable()) worker_.join();
  erros_ = std::move(erros);
  executando_ = false;
  // Blocks both send buttons for good, while clearing executando_ allows closing and the
  // double-click on the grid.
  concluida_ = true;
  Setaguarde(false);
  CarregaGrid();
  gridEmissaoNFe->setEnabled(true);
  btnFechar->setEnabled(true);
  btnFecharTitulo->setEnabled(true);
  // a screen runs once
  btnEmitir->setEnabled(false);
  btnEnviarNFe->setEnabled(false);
  // General failures come first, one message each, because they belong to no row and a
  // double-click could not show them.
  for (const auto& e : erros_)
    if (e.idNF == 0) TMensagem::Atencao(e.Motivo, TMsgIcone::miErro);
  // Both modes report success alike. On errors, a resend only points to the double-click, while a
  // normal run also lists the first reasons.
  if (reenvio_) {
    if (erros_.empty())
      TMensagem::Exibe(TMensagem::kConfirmacao, "Processo concluído.\rNF-e enviada com sucesso.",
                       TMsgIcone::miInformacao);
    else
      TMensagem::Exibe(TMensagem::kConfirmacao,
                       "Processo concluído. \rAlgumas NF-e podem não ter sido emitidas.\r"
                       "Verifique os erros clicando 2x sobre o registro.",
                       TMsgIcone::miAviso);
  } else if (erros_.empty())
    TMensagem::Exibe(TMensagem::kConfirmacao, "Processo concluído.\rNF-e enviada com sucesso.",
                     TMsgIcone::miInformacao);
  else
    TMensagem::Exibe(TMensagem::kConfirmacao,
                     "Processo concluído. \rAlgumas NF-e não foram emitidas.\r"
                     "Verifique os erros clicando 2x sobre o registro." +
                         Motivos(erros_),
                     TMsgIcone::miAviso);
  // Called after the final message whether or not there were errors, so the receiver must not take
  // it as a sign of success.
  if (OnConcluido) OnConcluido();
}

// Returns the reasons in the order they were reported; an invoice may have several, and one
// without errors gives an empty list.
std::vector<std::string> TfrmEmitirNFe::FiltraErros(int64_t idNF) const {
  std::vector<std::string> r;
  for (const auto& e : erros_)
    if (e.idNF == idNF) r.push_back(e.Motivo);
  return r;
}

void TfrmEmitirNFe::gridEmissaoNFeDblClick(int linha) {
  if (executando_ || linha < 0 || linha >= gridEmissaoNFe->rowCount()) return;
  // The invoice is identified by the text in the ID column, because row numbers shift when
  // CarregaGrid skips an id.
  QTableWidgetItem* item = gridEmissaoNFe->item(linha, 1);
  if (!item) return;
  const auto motivos = FiltraErros(item->text().toLongLong());
  // An invoice without errors opens no window. Before a run this holds for each row, as erros_ is
  // filled only in Completa.
  if (motivos.empty()) return;
  TfrmNFeOcorrencias f(this);
  f.lblInfo->setText("Ocorrências NF-e");
  f.ChamaForm(TFormulario::tEmiteNFe, motivos);
  // Brings this dialog back to the front after the list of occurrences has been shown.
  raise();
}
