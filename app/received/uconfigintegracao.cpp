/*
 * Edits the one settings row through a client dataset that belongs to the data module and outlives
 * the dialog. The first show loads the row or appends a new one and leaves the dataset in edit or
 * insert state. OK checks both folders, copies the controls into that row and applies it to the
 * database, while leaving by reject undoes what is pending. The show and OK steps signal failure
 * by throwing and therefore run inside Protegido.
 */
#include "app/received/uconfigintegracao.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/core/udm.h"
#include "app/core/udmCustVerdanta.h"
#include "app/received/internal/TelaFerramenta.h"

namespace fs = std::filesystem;
namespace {
using tela_ferramenta::Protegido;
}  // namespace

namespace {

// A blank path is refused before the disk is asked. The error_code form makes is_directory answer
// false where it would otherwise throw, so a path that cannot be read counts as missing; so does a
// path that names a plain file.
bool ExistePasta(const QString& p) {
  std::error_code ec;
  return !p.trimmed().isEmpty() && fs::is_directory(fs::path(p.toStdString()), ec);
}

}  // namespace

// The first text is the combo item, the second the code stored in CONFINTEG_TEMPO_LEITURA. Codes
// are compared as text, so "05" needs its zero: a stored "5" would select nothing.
const std::vector<std::pair<const char*, const char*>>& TfrmConfigIntegracao::Intervalos() {
  static const std::vector<std::pair<const char*, const char*>> l = {
      {"1 MINUTO", "01"}, {"5 MINUTOS", "05"}, {"10 MINUTOS", "10"}, {"30 MINUTOS", "30"},
      {"1 HORA", "60"},   {"2 HORAS", "12"},   {"3 HORAS", "18"}};
  return l;
}

// Only builds the controls; the data arrives with the first show. Both modules are kept by
// reference and must outlive the dialog.
TfrmConfigIntegracao::TfrmConfigIntegracao(Tdm& dm, TdmCustVerdanta& dados, QWidget* parent)
    : QDialog(parent), dm_(dm), dados_(dados) {
  setObjectName("frmConfigIntegracao");
  setWindowTitle("Configuração do processo de integração");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
  setStyleSheet("#frmConfigIntegracao { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  auto* titulo = new QLabel("Configuração do processo de integração");
  titulo->setObjectName("lblTitulo");
  titulo->setFixedHeight(38);
  titulo->setStyleSheet(
      "background-color: rgb(45, 62, 80); color: white; font: italic bold 16px Arial; "
      "padding-left: 8px;");
  raiz->addWidget(titulo);

  PageControl1 = new QTabWidget;
  PageControl1->setObjectName("PageControl1");
  auto* TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  PageControl1->addTab(TabSheet1, "Configuração");
  auto* v = new QVBoxLayout(TabSheet1);
  // Builds one folder group and hands the new edit and button back through the reference
  // parameters, which are the class members.
  auto pasta = [&](const char* grupo, const char* nomeGrupo, const char* nome, const char* nomeBtn,
                   QLineEdit*& edt, QToolButton*& btn) {
    auto* g = new QGroupBox(QString::fromUtf8(grupo));
    g->setObjectName(nomeGrupo);
    auto* h = new QHBoxLayout(g);
    edt = new QLineEdit;
    edt->setObjectName(nome);
    btn = new QToolButton;
    btn->setObjectName(nomeBtn);
    btn->setText("...");
    h->addWidget(edt, 1);
    h->addWidget(btn);
    v->addWidget(g);
    // The click handler runs long after this lambda has returned, so it captures a copy of the
    // pointer and not the reference parameter.
    QLineEdit* alvo = edt;
    connect(btn, &QToolButton::clicked, this, [this, alvo] {
      // A cancelled folder dialog returns an empty string, and the edit then keeps its text.
      const QString p = QFileDialog::getExistingDirectory(this, "Selecione a pasta", alvo->text());
      if (!p.isEmpty()) alvo->setText(p);
    });
  };
  pasta(" Local da pasta para leitura do arquivo xml ", "JvGroupBox1", "edtLocalLeituraArquivoXML",
        "btnPastaLeitura", edtLocalLeituraArquivoXML, btnPastaLeitura);
  pasta(" Local da pasta para gravar os arquivos xml processados ", "JvGroupBox2",
        "edtLocalArquivosProcessados", "btnPastaProcessados", edtLocalArquivosProcessados,
        btnPastaProcessados);
  auto* g3 = new QGroupBox(" Tempo de leitura dos arquivos XML ");
  g3->setObjectName("JvGroupBox3");
  auto* h3 = new QHBoxLayout(g3);
  edtTempoLeitura = new QComboBox;
  edtTempoLeitura->setObjectName("edtTempoLeitura");
  for (const auto& [item, codigo] : Intervalos()) edtTempoLeitura->addItem(item, codigo);
  // Adding the first item to an empty combo selects it; this clears the choice until FormShow sets
  // the stored one.
  edtTempoLeitura->setCurrentIndex(-1);
  h3->addWidget(edtTempoLeitura);
  h3->addStretch(1);
  v->addWidget(g3);
  v->addStretch(1);
  raiz->addWidget(PageControl1, 1);

  auto* botoes = new QHBoxLayout;
  botoes->setContentsMargins(8, 0, 8, 0);
  botoes->addStretch(1);
  btnOK = new QPushButton("OK");
  btnOK->setObjectName("btnOK");
  btnFechar = new QPushButton("Fechar");
  btnFechar->setObjectName("btnFechar");
  for (QPushButton* b : {btnOK, btnFechar}) {
    b->setCursor(Qt::PointingHandCursor);
    // Buttons in a dialog are auto-default, so Enter in an edit would otherwise press one of them.
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  raiz->addLayout(botoes);
  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  raiz->addWidget(StatusBar1);

  connect(btnOK, &QPushButton::clicked, this, Protegido([this] { btnOKClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
  for (QWidget* w : std::initializer_list<QWidget*>{edtLocalLeituraArquivoXML,
                                                    edtLocalArquivosProcessados, edtTempoLeitura})
    w->installEventFilter(this);
  // 932 by 386 is the lower bound; a layout that needs a width of 950 gets 950.
  resize(std::max(932, minimumSizeHint().width()), std::max(386, minimumSizeHint().height()));
}

TfrmConfigIntegracao::~TfrmConfigIntegracao() = default;

// Show events can come again, for instance after minimizing. A second FormShow would overwrite
// what was typed and put the dataset into edit or insert again, so the flag is set before the load
// and a failed load is not repeated either.
void TfrmConfigIntegracao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrou_) return;
  mostrou_ = true;
  Protegido([this] { FormShow(); })();
}

void TfrmConfigIntegracao::FormShow() {
  TClientDataSet& c = dados_.cdsConfigIntegracao;
  if (dados_.getConfigIntegracao()) {
    c.Edit();
    edtLocalLeituraArquivoXML->setText(
        QString::fromStdString(c.FieldByName("CONFINTEG_LOCAL_PASTA_GERADAS").AsString()));
    edtLocalArquivosProcessados->setText(
        QString::fromStdString(c.FieldByName("CONFINTEG_LOCAL_PASTA_PROC").AsString()));
  } else {
    // A new row gets its key and a default interval at once; the code "10" then selects "10
    // MINUTOS" through the same lookup as a loaded row.
    c.Append();
    c.FieldByName("CONFINTEG_ID").SetAsInteger(dm_.geraID("GERA_ID_CONF_INTEGRACAO"));
    c.FieldByName("CONFINTEG_TEMPO_LEITURA").SetAsString("10");
    edtLocalLeituraArquivoXML->clear();
    edtLocalArquivosProcessados->clear();
  }
  const QString codigo =
      QString::fromStdString(c.FieldByName("CONFINTEG_TEMPO_LEITURA").AsString());
  // An unknown code gives index -1 and an empty combo. btnOKClick skips the interval in that case,
  // so the stored code survives a save.
  edtTempoLeitura->setCurrentIndex(edtTempoLeitura->findData(codigo));
  edtLocalLeituraArquivoXML->setFocus();
}

// Both folders are checked before the dataset is touched, so a refusal leaves the pending row as
// it was. The focus moves first because the throw ends the handler.
void TfrmConfigIntegracao::btnOKClick() {
  if (!ExistePasta(edtLocalLeituraArquivoXML->text())) {
    edtLocalLeituraArquivoXML->setFocus();
    throw std::runtime_error(kSemLeitura);
  }
  if (!ExistePasta(edtLocalArquivosProcessados->text())) {
    edtLocalArquivosProcessados->setFocus();
    throw std::runtime_error(kSemProcessados);
  }
  TClientDataSet& c = dados_.cdsConfigIntegracao;
  try {
    // FormShow leaves the row open, but a save that was refused after posting leaves it in browse
    // state; the next OK has to open it again.
    if (c.State() == TDataSetState::dsBrowse) c.Edit();
    c.FieldByName("CONFINTEG_LOCAL_PASTA_GERADAS")
        .SetAsString(edtLocalLeituraArquivoXML->text().toStdString());
    c.FieldByName("CONFINTEG_LOCAL_PASTA_PROC")
        .SetAsString(edtLocalArquivosProcessados->text().toStdString());
    if (edtTempoLeitura->currentIndex() >= 0)
      c.FieldByName("CONFINTEG_TEMPO_LEITURA")
          .SetAsString(edtTempoLeitura->currentData().toString().toStdString());
    // Posts the open row into the change log, which is what ApplyUpdates sends.
    c.CheckBrowseMode();
    // a row the database refuses is said, not left unsaved in silence
    if (c.ApplyUpdates(0) != 0)
      throw std::runtime_error(c.LastApplyErrors().empty() ? "registro recusado"
                                                           : c.LastApplyErrors().front());
    // Runs only when no error was counted: merging makes the applied change the dataset's base
    // state, so a later CancelUpdates cannot take it back.
    c.MergeChangeLog();
    c.Refresh();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(kErroGravar) + "\n" + e.what());
  }
  accept();
}

void TfrmConfigIntegracao::btnFecharClick() { reject(); }

// Esc and closing the window end here as well as "Fechar". The dataset may be inactive if loading
// failed, hence the check.
void TfrmConfigIntegracao::reject() {
  // what was typed is dropped: the module's set lives on
  TClientDataSet& c = dados_.cdsConfigIntegracao;
  if (c.Active()) {
    // Two levels are undone: Cancel drops a row still being edited, CancelUpdates one that was
    // posted but not accepted by the database.
    if (c.State() != TDataSetState::dsBrowse) c.Cancel();
    c.CancelUpdates();
  }
  QDialog::reject();
}
