/*
 * Turns a prepared report into PDF bytes once, in the constructor, and shows, pages, zooms and
 * saves those same bytes. Buttons and keys lead to the same few actions, and whatever changes the
 * page or the zoom ends in Atualiza, which redraws the labels and enables the paging buttons from
 * the state the view holds. Printing goes back to the report itself, through its Print and the
 * set-up handler. InstalaPreviewRelatorios connects the window, the printer set-up and the
 * confirmation to the report engine, and has to run before a report can use them.
 */
#include "platform/report/preview/TfrmPreview.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/preview/TImpressoras.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {

// The limits bind the Custom zoom set by DefineZoom; the fitting modes may go beyond them. Steps
// multiply, so one step up and one down cancel out unless a limit cuts in: 3.5 goes to 4.0, not
// 4.375, and then down to 3.2.
constexpr double kZoomMinimo = 0.25, kZoomMaximo = 4.0, kPassoZoom = 1.25;

// Empty means the operator cancelled or chose nothing, which SalvaPdf takes as "do not save".
std::string PerguntaComSeletor(QWidget* pai, const std::string& proposto) {
  QFileDialog d(pai, "Salvar PDF", QString::fromStdString(proposto), "Arquivo PDF (*.pdf)");
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix("pdf");
  if (ExecutaDialogo(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return "";
  return d.selectedFiles().front().toStdString();
}

// The bar shows the buttons in the order of these calls.
QPushButton* Botao(QHBoxLayout* h, const char* texto, const char* dica) {
  auto* b = new QPushButton(QString::fromUtf8(texto));
  b->setToolTip(QString::fromUtf8(dica));
  b->setFocusPolicy(Qt::NoFocus);  // the keys stay with the page
  h->addWidget(b);
  return b;
}

}  // namespace

// Keeps a reference to the report, not a copy, so the report has to outlive the window.
TfrmPreview::TfrmPreview(TReport& report, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      report_(report) {
  setObjectName("frmPreview");
  const std::string titulo = NomeTrabalhoImpressao(report);
  setWindowTitle(QString::fromStdString("Visualização - " + titulo));
  TReportPDFExport exporta;
  exporta.Title = titulo;
  // Later changes to the report do not reach these bytes: what is shown is what SalvaPdf writes.
  pdf_ = exporta.ExportToString(report);

  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  raiz->addLayout(barra);
  btnPrimeira = Botao(barra, "|<", "Primeira página (Home)");
  btnAnterior = Botao(barra, "<", "Página anterior (Page Up)");
  lblPagina = new QLabel;
  lblPagina->setObjectName("lblPagina");
  barra->addWidget(lblPagina);
  btnProxima = Botao(barra, ">", "Próxima página (Page Down)");
  btnUltima = Botao(barra, ">|", "Última página (End)");
  barra->addSpacing(16);
  btnReduz = Botao(barra, "-", "Reduzir (Ctrl+-)");
  lblZoom = new QLabel;
  lblZoom->setObjectName("lblZoom");
  lblZoom->setMinimumWidth(48);
  lblZoom->setAlignment(Qt::AlignCenter);
  barra->addWidget(lblZoom);
  btnAmplia = Botao(barra, "+", "Ampliar (Ctrl++)");
  btnLargura = Botao(barra, "Largura", "Largura da página");
  btnInteira = Botao(barra, "Página inteira", "A página inteira na janela");
  barra->addStretch();
  btnImprimir = Botao(barra, "Imprimir", "Imprimir (Ctrl+P)");
  btnSalvar = Botao(barra, "Salvar PDF", "Salvar em PDF (Ctrl+S)");
  btnFechar = Botao(barra, "Fechar", "Fechar (Esc)");

  buffer_ = new QBuffer(this);
  // The size goes explicitly because PDF bytes may contain zeros; QByteArray makes its own copy of
  // them.
  buffer_->setData(QByteArray(pdf_.data(), static_cast<qsizetype>(pdf_.size())));
  // The document reads through this device, so it has to be open before load and live as long as
  // the document is in use.
  buffer_->open(QIODevice::ReadOnly);
  documento_ = new QPdfDocument(this);
  documento_->load(buffer_);
  // A throw here leaves the constructor, so the destructor, which needs vista, does not run; the
  // QDialog base deletes the children made so far.
  if (documento_->status() != QPdfDocument::Status::Ready)
    throw EReportError("Não foi possível mostrar o relatório: o documento não pôde ser lido.");
  vista = new QPdfView;
  vista->setObjectName("vista");
  vista->setDocument(documento_);
  vista->setPageMode(QPdfView::PageMode::SinglePage);
  vista->setZoomMode(QPdfView::ZoomMode::FitInView);
  vista->setFocusPolicy(Qt::StrongFocus);
  // Two filters, for two kinds of event: keys reach the view, while the resize that matters to
  // Zoom is the viewport's.
  vista->installEventFilter(this);
  vista->viewport()->installEventFilter(this);
  raiz->addWidget(vista, 1);

  tela::Clique(btnPrimeira, [this] { IrPara(0); });
  tela::Clique(btnAnterior, [this] { IrPara(Pagina() - 1); });
  tela::Clique(btnProxima, [this] { IrPara(Pagina() + 1); });
  tela::Clique(btnUltima, [this] { IrPara(Paginas() - 1); });
  tela::Clique(btnReduz, [this] { ReduzZoom(); });
  tela::Clique(btnAmplia, [this] { AmpliaZoom(); });
  tela::Clique(btnLargura, [this] { ZoomLarguraPagina(); });
  tela::Clique(btnInteira, [this] { ZoomPaginaInteira(); });
  tela::Clique(btnImprimir, [this] { Imprime(); });
  tela::Clique(btnSalvar, [this] { SalvaPdf(); });
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  // The view can also change page or zoom without IrPara or DefineZoom, by its own navigation;
  // these three signals keep the bar in step.
  connect(vista->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
          [this](int) { Atualiza(); });
  connect(vista, &QPdfView::zoomFactorChanged, this, [this](qreal) { Atualiza(); });
  connect(vista, &QPdfView::zoomModeChanged, this, [this](QPdfView::ZoomMode) { Atualiza(); });

  // A default that callers may replace, as the tests do to answer without a file chooser.
  PerguntaArquivo = [this](const std::string& proposto) {
    return PerguntaComSeletor(this, proposto);
  };
  // an A4 page whole and legible: most of the screen's height
  QSize tamanho(900, 1000);
  if (QScreen* s = QApplication::primaryScreen()) {
    const QRect area = s->availableGeometry();
    // Each side is cut on its own: with 1366 x 768 available, the window is 900 x 728.
    tamanho = tamanho.boundedTo(area.size() - QSize(40, 40));
  }
  resize(tamanho);
  vista->setFocus();
  Atualiza();
}

// This body runs before the base class deletes the children, so both the view and the document
// still exist here.
TfrmPreview::~TfrmPreview() {
  // the view reads the document while it goes
  vista->setDocument(nullptr);
}

int TfrmPreview::Pagina() const { return vista->pageNavigator()->currentPage(); }

int TfrmPreview::Paginas() const { return documento_->pageCount(); }

void TfrmPreview::IrPara(int pagina) {
  // With 3 pages, 7 becomes 2 and -1 becomes 0. The inner max keeps the upper bound from falling
  // below 0 in an empty document, which std::clamp does not allow.
  pagina = std::clamp(pagina, 0, std::max(0, Paginas() - 1));
  if (pagina == Pagina()) return;
  vista->pageNavigator()->jump(pagina, QPointF(), vista->pageNavigator()->currentZoom());
  Atualiza();
}

// In a fitting mode the view's zoomFactor is not the scale drawn, so it is worked out here. An A4
// page (595 x 842 points) at 96 dpi is about 793 x 1123 pixels; in a 900 x 900 viewport the width
// gives 888 / 793 = 1.12 and the height 888 / 1123 = 0.79, and the whole page takes the smaller.
double TfrmPreview::Zoom() const {
  if (vista->zoomMode() == QPdfView::ZoomMode::Custom) return vista->zoomFactor();
  // the factor the fitting modes give: the view's width or height over the page's
  const QSizeF pt = documento_->pagePointSize(std::max(0, Pagina()));
  // Without a page size there is nothing to divide by.
  if (pt.isEmpty()) return 1.0;
  // A point is 1/72 inch, so this is pixels per point.
  const double dpi = vista->logicalDpiX() / 72.0;
  const QSize area = vista->viewport()->size();
  const double largura = (area.width() - 12) / (pt.width() * dpi);
  if (vista->zoomMode() == QPdfView::ZoomMode::FitToWidth) return largura;
  return std::min(largura, (area.height() - 12) / (pt.height() * dpi));
}

void TfrmPreview::DefineZoom(double z) {
  z = std::clamp(z, kZoomMinimo, kZoomMaximo);
  // The factor takes effect only in Custom mode. Callers read Zoom() before this switch, so a step
  // starts from the fitted scale: 0.8 fitted becomes 1.0.
  vista->setZoomMode(QPdfView::ZoomMode::Custom);
  vista->setZoomFactor(z);
  Atualiza();
}

void TfrmPreview::AmpliaZoom() { DefineZoom(Zoom() * kPassoZoom); }
void TfrmPreview::ReduzZoom() { DefineZoom(Zoom() / kPassoZoom); }

void TfrmPreview::ZoomLarguraPagina() {
  vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  Atualiza();
}

void TfrmPreview::ZoomPaginaInteira() {
  vista->setZoomMode(QPdfView::ZoomMode::FitInView);
  Atualiza();
}

void TfrmPreview::Atualiza() {
  const int n = Paginas(), p = Pagina();
  lblPagina->setText(QString("Página %1 de %2").arg(p + 1).arg(n));
  lblZoom->setText(QString("%1%").arg(qRound(Zoom() * 100)));
  btnPrimeira->setEnabled(p > 0);
  btnAnterior->setEnabled(p > 0);
  // p counts from 0: on the last of 3 pages p + 1 is 3, and both forward buttons go off.
  btnProxima->setEnabled(p + 1 < n);
  btnUltima->setEnabled(p + 1 < n);
}

void TfrmPreview::Imprime() {
  // the operator's "Imprimir" always asks where and how (the report's printer and copies come
  // chosen in the dialog)
  struct TRestaura {
    TReport& r;
    bool antes;
    // Runs also when Print throws, so the report's own choice about the dialog survives a failed
    // print.
    ~TRestaura() { r.ShowPrintDialog = antes; }
  } restaura{report_, report_.ShowPrintDialog};
  report_.ShowPrintDialog = true;
  report_.Print();
}

void TfrmPreview::SalvaPdf() {
  // the report's own name, in the user's documents folder (not the program's)
  const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::string proposto = NomeTrabalhoImpressao(report_) + ".pdf";
  // An unset PerguntaArquivo counts as a cancel.
  std::string nome =
      PerguntaArquivo
          ? PerguntaArquivo(
                documentos.isEmpty()
                    ? proposto
                    : (std::filesystem::path(documentos.toStdString()) / proposto).string())
          : std::string();
  if (nome.empty()) return;
  // A replaced PerguntaArquivo may return a bare name: "salvo" becomes "salvo.pdf".
  if (std::filesystem::path(nome).extension().empty()) nome += ".pdf";
  GravarArquivoAtomico(nome, pdf_, "PDF");
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

// True means the key was taken, even if the page could not move further; false leaves it to the
// caller's normal handling.
bool TfrmPreview::Tecla(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  std::function<void()> acao;
  switch (e->key()) {
    case Qt::Key_PageDown:
      acao = [this] { IrPara(Pagina() + 1); };
      break;
    case Qt::Key_PageUp:
      acao = [this] { IrPara(Pagina() - 1); };
      break;
    case Qt::Key_Home:
      acao = [this] { IrPara(0); };
      break;
    case Qt::Key_End:
      acao = [this] { IrPara(Paginas() - 1); };
      break;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift and equals, so Ctrl with the unshifted key enlarges too.
    case Qt::Key_Equal:
      if (ctrl) acao = [this] { AmpliaZoom(); };
      break;
    case Qt::Key_Minus:
      if (ctrl) acao = [this] { ReduzZoom(); };
      break;
    case Qt::Key_P:
      if (ctrl) acao = [this] { Imprime(); };
      break;
    case Qt::Key_S:
      if (ctrl) acao = [this] { SalvaPdf(); };
      break;
    default:
      break;
  }
  if (!acao) return false;
  tela::Protegido(acao);
  return true;
}

void TfrmPreview::keyPressEvent(QKeyEvent* e) {
  // Escape is not in Tecla; QDialog closes the window on it.
  if (!Tecla(e)) QDialog::keyPressEvent(e);
}

// True stops the key from reaching the view. A resize goes on to the base class, and the viewport
// already has its new size when Atualiza reads it.
bool TfrmPreview::eventFilter(QObject* o, QEvent* e) {
  // the page's scroll area would take these keys for scrolling
  if (o == vista && e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) return true;
  // a fitting zoom changes with the window
  if (o == vista->viewport() && e->type() == QEvent::Resize) Atualiza();
  return QDialog::eventFilter(o, e);
}

void InstalaPreviewRelatorios() {
  SetReportPreviewHandler([](TReport& r) {
    // windows live in the interface's thread only
    if (QThread::currentThread() != QApplication::instance()->thread())
      throw EReportError("A visualização do relatório só pode ser aberta pela tela.");
    TfrmPreview f(r, QApplication::activeWindow());
    // f lives on the stack: the modal call returns only after the window closes, and r stays in
    // use until then.
    ExecutaSobreFundo([&] { ExecutaDialogo(f); });
  });
  SetReportPrintSetupHandler(ConfiguraImpressao);
  SetReportPrintedHandler([](const TReport&, const TReportPrintJob& j) {
    // a job of the background (an emission's automatic DANFE) is not interrupted by a box
    if (QThread::currentThread() != QApplication::instance()->thread()) return;
    TMensagem::Confirmacao(ConfirmacaoImpressao(j));
  });
}

std::string ConfirmacaoImpressao(const TReportPrintJob& j) {
  // The queue reported for the job wins over the printer asked for. With both empty and no number
  // the text is "Documento enviado à impressora padrão."
  const std::string fila = !j.Queue.empty() ? j.Queue : j.Printer;
  std::string t =
      "Documento enviado à impressora" + (fila.empty() ? " padrão" : " \"" + fila + "\"");
  if (j.Number > 0) t += " (trabalho nº " + std::to_string(j.Number) + ")";
  return t + ".";
}
