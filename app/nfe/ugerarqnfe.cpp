/*
 * Builds the screen that lists a company's imported invoices and starts the work done on them.
 * FiltraDados turns the filter widgets into one SELECT, reopens the shared set dm_.cdsGridImpNF
 * and gives the grid a fresh model. The set's current record is the link between grid and actions:
 * SincronizaLinha makes it follow the selected row, a listener calls AtualizaEstados whenever the
 * set reports an event, and the actions read their invoice from it. Transmission works on the
 * marked rows instead, whose ids CarregaImpNF loads into a second set, dm_.cdsImpNF. Import,
 * cancellation and deletion finish by running FiltraDados again.
 */
#include "app/nfe/ugerarqnfe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/ucannfeimportado.h"
#include "app/nfe/uconfigurandozuza.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uimportandonfe.h"
#include "app/nfe/utransmitirnfe.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "platform/DateTime.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TDialogoArquivo.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {

TDateTime DeQDate(const QDate& d) { return TDateTime::EncodeDate(d.year(), d.month(), d.day()); }

// Grid columns in order, with their titles.
const std::pair<const char*, const char*> kColunas[] = {
    {"IMPNF_SITUACAO", "Situação"},
    {"SELECIONE", "Selecione"},
    {"FINALIDADE", "Finalidade NF-e"},
    {"IMPNF_ID", "ID"},
    {"IMPNF_NUMERO", "Número NF-e"},
    {"IMPNF_SERIE", "Série"},
    {"IMPNF_CHAVE_NFE", "Chave NF-e"},
    {"IMPNF_DEST_RAZAO", "Razão do Destinatário"},
    {"IMPNF_DATA_SAIDA", "Data de Saída"},
    {"IMPNF_NATUREZA_OPERACAO", "Natureza da Operação"},
    {"IMPNF_DEST_FANTASIA", "Nome Fantasia"},
    {"IMPNF_VALOR_TOTAL_NF", "Valor Total da NF-e"},
    {"IMPNF_PROTOCOLO_AUTORIZACAO", "Protocolo de Autorização"},
    {"IMPNF_DATA_HORA_EMISSAO", "Data /Hora da Emissão"},
    {"IMPNF_DEST_CNPJ", "CNPJ Destinatário"},
    {"IMPNF_DEST_EMAIL", "E-Mail Destinatário"},
};

// Status codes by position in cbSituacao, so the two lists must keep the same order. The codes are
// not consecutive: item 4 ("Em Processamento SEFAZ") gives "4", but item 5 ("Denegada") gives "6".
// FiltraDados binds entries 1 to 5 only, so "Todas" adds no condition.
const char* const kSituacoes[] = {"", "0", "1", "2", "4", "6"};

// The status column shows an image and the mark column a check box, never their text.
class TDesenhoGrid : public QStyledItemDelegate {
 public:
  // The model is held as a reference to the caller's pointer, not as a copy, because FiltraDados
  // replaces the model on each run while this delegate stays. The pointer must therefore outlive
  // the delegate, and it may be null.
  TDesenhoGrid(TDataSetModel* const& modelo, TClientDataSet& ds, QObject* pai)
      : QStyledItemDelegate(pai), modelo_(modelo), ds_(ds) {}
  // Columns other than these two, and any column while there is no model, get the standard
  // painting.
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
    TField* f = modelo_ ? modelo_->FieldOfColumn(i.column()) : nullptr;
    if (!f || (f->FieldName() != "SELECIONE" && f->FieldName() != "IMPNF_SITUACAO")) {
      QStyledItemDelegate::paint(p, opt, i);
      return;
    }
    // The style first draws the cell with its text emptied, which keeps the background and the
    // selection colour; the box or icon then goes on top.
    QStyleOptionViewItem o = opt;
    initStyleOption(&o, i);
    o.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, p);
    // The value is taken by row and field index, not from the current record, since rows other
    // than the current one are painted too. A row past the end of the set counts as null.
    const TDBValue v = i.row() < ds_.RecordCount() ? ds_.ValueAt(i.row(), f->Index()) : TDBValue();
    if (f->FieldName() == "SELECIONE") {
      QStyleOptionButton b;
      b.rect = opt.rect.adjusted(1, 1, -1, -1);
      b.state = QStyle::State_Enabled |
                (!v.IsNull() && v.AsBoolean() ? QStyle::State_On : QStyle::State_Off);
      QApplication::style()->drawControl(QStyle::CE_CheckBox, &b, p);
      return;
    }
    // Null and codes without an icon of their own, "6" among them, end in the critical icon.
    const std::string s = v.IsNull() ? "" : v.AsString();
    const QStyle::StandardPixmap img = s == "0"   ? QStyle::SP_FileIcon
                                       : s == "1" ? QStyle::SP_DialogApplyButton
                                       : s == "2" ? QStyle::SP_DialogCancelButton
                                       : s == "4" ? QStyle::SP_BrowserReload
                                                  : QStyle::SP_MessageBoxCritical;
    const QRect r(opt.rect.left() + 20, opt.rect.top() + 2, 16, 16);
    QApplication::style()->standardIcon(img).paint(p, r);
  }

 private:
  TDataSetModel* const& modelo_;
  TClientDataSet& ds_;
};

}  // namespace

// Creates the widgets first, then the model and the listener, then the signal connections, and
// lastly sets the initial visibility and button states. No query runs here; the first one comes
// with showEvent.
TfrmGerArqNFe::TfrmGerArqNFe(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      dm_(dm) {
  setObjectName("frmGerArqNFe");
  setWindowTitle("Importar XML da NF-e");
  auto* raiz = new QVBoxLayout(this);
  auto* cabecalho = new QLabel("NF-e importadas de arquivos XML ou TXT");
  cabecalho->setStyleSheet("font-weight: bold; font-size: 14pt;");
  raiz->addWidget(cabecalho);
  lblEmpresa = new QLabel;
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);

  auto* filtros = new QHBoxLayout;
  gbFiltro = new QGroupBox("Filtro");
  auto* gf = new QHBoxLayout(gbFiltro);
  cbSituacao = new QComboBox;
  cbSituacao->setObjectName("cbSituacao");
  cbSituacao->addItems(
      {"Todas", "Não Emitidas", "Emitidas", "Canceladas", "Em Processamento SEFAZ", "Denegada"});
  rbDataLancamento = new QRadioButton("Data de Lançamento");
  rbDataEmissao = new QRadioButton("Data de Emissão");
  rbDataLancamento->setChecked(true);
  dtpDe = new QDateEdit(HojeDaMaquina().addDays(-1));
  dtpAte = new QDateEdit(HojeDaMaquina());
  for (QDateEdit* d : {dtpDe, dtpAte}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("dd/MM/yyyy");
  }
  gf->addWidget(new QLabel("Situação"));
  gf->addWidget(cbSituacao);
  gf->addWidget(rbDataLancamento);
  gf->addWidget(rbDataEmissao);
  gf->addWidget(new QLabel("De"));
  gf->addWidget(dtpDe);
  gf->addWidget(new QLabel("Até"));
  gf->addWidget(dtpAte);
  filtros->addWidget(gbFiltro);

  auto* gbPesquisa = new QGroupBox("Pesquisa");
  auto* gp = new QHBoxLayout(gbPesquisa);
  cbPesquisa = new QComboBox;
  cbPesquisa->setObjectName("cbPesquisa");
  cbPesquisa->addItems({"Nenhum", "ID", "Número NF", "Natureza Operação", "Chave NF-e"});
  edtPesquisa = new QLineEdit;
  edtPesquisa->setObjectName("edtPesquisa");
  edtPesquisa->setMinimumWidth(220);
  btnPesquisa = new QPushButton("Pesquisar");
  btnPesquisa->setObjectName("btnPesquisa");
  rbComecaCom = new QRadioButton("Começa com");
  rbContem = new QRadioButton("Contém");
  rbComecaCom->setChecked(true);
  btnAtualizar = new QPushButton("Atualizar");
  btnAtualizar->setObjectName("btnAtualizar");
  gp->addWidget(cbPesquisa);
  gp->addWidget(edtPesquisa);
  gp->addWidget(btnPesquisa);
  gp->addWidget(rbComecaCom);
  gp->addWidget(rbContem);
  filtros->addWidget(gbPesquisa);
  filtros->addWidget(btnAtualizar);
  raiz->addLayout(filtros);

  cbkSelecionaTodos = new QCheckBox("Seleciona Todos");
  cbkSelecionaTodos->setObjectName("cbkSelecionaTodos");
  raiz->addWidget(cbkSelecionaTodos);

  gridPrincipal = new QTableView;
  gridPrincipal->setObjectName("gridPrincipal");
  gridPrincipal->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridPrincipal->setSelectionMode(QAbstractItemView::SingleSelection);
  gridPrincipal->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridPrincipal->setAlternatingRowColors(true);
  gridPrincipal->setContextMenuPolicy(Qt::CustomContextMenu);
  gridPrincipal->setMinimumSize(1100, 360);
  // modeloAtual_ is still null at this point, and the delegate sees the model once it is assigned
  // below. The view does not take ownership of a delegate, so the grid is also passed as its
  // parent.
  gridPrincipal->setItemDelegate(new TDesenhoGrid(modeloAtual_, dm_.cdsGridImpNF, gridPrincipal));
  raiz->addWidget(gridPrincipal);

  auto* botoes = new QHBoxLayout;
  btnEmitir = new QPushButton("Emitir NF-e");
  btnImportar = new QPushButton("Importar");
  btnCancelar = new QPushButton("Cancelar NF-e");
  btnExcluir = new QPushButton("Excluir");
  btnImprimirDanfe = new QPushButton("Imprimir Danfe");
  btnFechar = new QPushButton("Fechar");
  btnEmitir->setObjectName("btnEmitir");
  btnImportar->setObjectName("btnImportar");
  btnCancelar->setObjectName("btnCancelar");
  btnExcluir->setObjectName("btnExcluir");
  btnImprimirDanfe->setObjectName("btnImprimirDanfe");
  btnFechar->setObjectName("btnFechar");
  for (QPushButton* b : {btnEmitir, btnImportar, btnCancelar, btnExcluir, btnImprimirDanfe})
    botoes->addWidget(b);
  botoes->addStretch();
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);

  popMenu = new QMenu(this);
  AlteraraFinalidadedaNFe1 = popMenu->addAction("Resumo NF-e");
  ReferenciarNotas1 = popMenu->addAction("Referenciar Notas");
  popMenu->addSeparator();
  SalvarDanfe1 = popMenu->addAction("Salvar Danfe");
  SalvarCancelamentoPDF1 = popMenu->addAction("Salvar Cancelamento em PDF");
  SalvarXML1 = popMenu->addAction("Salvar XML");
  SalvarXMLCancelado1 = popMenu->addAction("Salvar XML Cancelado");
  EnivarXMLporEMail1 = popMenu->addAction("Enviar XML por E-Mail");
  popMenu->addSeparator();
  popConsultarNFe = popMenu->addAction("Consultar NF-e");
  popEnviarNFeemitidaFDSa = popMenu->addAction("Enviar NF-e emitida FD-SA");

  TClientDataSet& cds = dm_.cdsGridImpNF;
  modelo_ = std::make_unique<TDataSetModel>(cds);
  modeloAtual_ = modelo_.get();
  // Registered after the buttons and menu items exist, because AtualizaEstados dereferences them.
  // The returned id is kept for the destructor.
  ouvinte_ = cds.AddListener([this](TDataEvent) { AtualizaEstados(); });

  // This signal also fires when code changes the index, so showEvent and btnCancelarClick block it
  // while they set the combo; otherwise the query would run an extra time.
  connect(cbSituacao, &QComboBox::currentIndexChanged, this, [this] { FiltraDados(); });
  connect(btnAtualizar, &QPushButton::clicked, this, [this] { FiltraDados(); });
  connect(btnPesquisa, &QPushButton::clicked, this, [this] { FiltraDados(); });
  connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { FiltraDados(); });
  connect(cbPesquisa, &QComboBox::currentIndexChanged, this, [this] { cbPesquisaChange(); });
  // Uses clicked, which setChecked does not emit, so code can clear the box without touching any
  // mark.
  connect(cbkSelecionaTodos, &QCheckBox::clicked, this, [this] { cbkSelecionaTodosClick(); });
  // The set is moved to the clicked row before the mark is toggled, because MarcaLinhaAtual works
  // on the current record. modelo_ is read through this at click time, so the connection stays
  // valid after the model is replaced.
  connect(gridPrincipal, &QTableView::clicked, this, [this](const QModelIndex& i) {
    SincronizaLinha();
    TField* f = modelo_->FieldOfColumn(i.column());
    if (f && f->FieldName() == "SELECIONE") MarcaLinhaAtual();
  });
  connect(gridPrincipal, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popMenu->popup(gridPrincipal->viewport()->mapToGlobal(p)); });
  // Qt does not support exceptions leaving a slot, so the error is turned into a message here.
  // btnEmitirClick uses one to report that nothing is marked.
  connect(btnEmitir, &QPushButton::clicked, this, [this] {
    try {
      btnEmitirClick();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what());
    }
  });
  connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
  connect(btnExcluir, &QPushButton::clicked, this, [this] {
    try {
      btnExcluirClick();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    }
  });
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  // Connects a button or menu action to a member function and shows what it throws as an error
  // message. The lambda ignores the signal's checked argument, so the same helper serves both
  // widget types. acao is copied because the connection outlives this call.
  auto liga = [this](auto* origem, auto sinal, void (TfrmGerArqNFe::*acao)()) {
    connect(origem, sinal, this, [this, acao] {
      try {
        (this->*acao)();
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    });
  };
  liga(btnCancelar, &QPushButton::clicked, &TfrmGerArqNFe::btnCancelarClick);
  liga(btnImprimirDanfe, &QPushButton::clicked, &TfrmGerArqNFe::btnImprimirDanfeClick);
  liga(AlteraraFinalidadedaNFe1, &QAction::triggered,
       &TfrmGerArqNFe::AlteraraFinalidadedaNFe1Click);
  liga(ReferenciarNotas1, &QAction::triggered, &TfrmGerArqNFe::ReferenciarNotas1Click);
  liga(SalvarDanfe1, &QAction::triggered, &TfrmGerArqNFe::SalvarDanfe1Click);
  liga(SalvarCancelamentoPDF1, &QAction::triggered, &TfrmGerArqNFe::SalvarCancelamentoPDF1Click);
  liga(SalvarXML1, &QAction::triggered, &TfrmGerArqNFe::SalvarXML1Click);
  liga(SalvarXMLCancelado1, &QAction::triggered, &TfrmGerArqNFe::SalvarXMLCancelado1Click);
  liga(EnivarXMLporEMail1, &QAction::triggered, &TfrmGerArqNFe::EnivarXMLporEMail1Click);
  liga(popConsultarNFe, &QAction::triggered, &TfrmGerArqNFe::popConsultarNFeClick);
  liga(popEnviarNFeemitidaFDSa, &QAction::triggered, &TfrmGerArqNFe::popEnviarNFeemitidaFDSaClick);
  // A cancelled dialog gives an empty string, which callers must take as "do not save".
  PerguntaArquivo = [this](const std::string& proposto) {
    return QFileDialog::getSaveFileName(this, "Salvar XML da NF-e",
                                        QString::fromStdString(proposto), "Arquivo XML (*.xml)")
        .toStdString();
  };
  PerguntaArquivoPDF = [this](const std::string& proposto) {
    return PerguntaSalvarArquivo(this, "Salvar DANFE em PDF", "Arquivo PDF (*.pdf)", "pdf",
                                 proposto);
  };

  // The combo's initial index was set before its signal was connected, so the matching visibility
  // has to be applied by hand once.
  cbPesquisaChange();
  AtualizaEstados();
  adjustSize();
}

// The set belongs to dm_ and can outlive this dialog, so the listener, which captures this, has to
// be removed. The grid is detached because modelo_ is destroyed with the members, before the
// QDialog base deletes its child widgets.
TfrmGerArqNFe::~TfrmGerArqNFe() {
  dm_.cdsGridImpNF.RemoveListener(ouvinte_);
  gridPrincipal->setModel(nullptr);
}

// Resets the status filter and the start date and reloads the list when the dialog is shown, so it
// opens on current data.
void TfrmGerArqNFe::showEvent(QShowEvent* e) {
  setWindowTitle(QString::fromStdString(std::string(kNomePrograma) + "Importar XML da NF-e"));
  lblEmpresa->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  Cancelando = false;
  QDialog::showEvent(e);
  {
    // Blocked so that going back to "Todas" does not start a query before the start date is set;
    // FiltraDados runs once below.
    const QSignalBlocker b(cbSituacao);
    cbSituacao->setCurrentIndex(0);
  }
  dtpDe->setDate(HojeDaMaquina().addDays(-1));
  // An event handler must not let an exception out into Qt's event loop, so a failed query becomes
  // a message and the dialog still opens.
  try {
    FiltraDados();
  } catch (const std::exception& ex) {
    TMensagem::Atencao(ex.what(), TMsgIcone::miErro);
  }
}

// Adapts the search widgets to the chosen field. The comparisons use the visible item texts, here
// and in FiltraDados, so renaming an item in the constructor means changing both.
void TfrmGerArqNFe::cbPesquisaChange() {
  const QString campo = cbPesquisa->currentText();
  edtPesquisa->clear();
  edtPesquisa->setVisible(campo != "Nenhum");
  btnPesquisa->setVisible(campo == "Número NF" || campo == "ID");
  const bool casamento = campo == "Natureza Operação" || campo == "Chave NF-e";
  rbComecaCom->setVisible(casamento);
  rbContem->setVisible(casamento);
  // Fields without the choice search by prefix, so a "Contém" left over from an earlier field is
  // undone.
  if (!casamento) rbComecaCom->setChecked(true);
  // isVisibleTo is needed because this also runs in the constructor, when isVisible would be false
  // for every child of a dialog not yet shown.
  gbFiltro->setEnabled(!btnPesquisa->isVisibleTo(this));
  if (campo != "Nenhum") edtPesquisa->setFocus();
}

// The text and its parameters are built in two passes, and the set is reopened between them. Each
// optional condition is guarded by the same test in both passes: a parameter may be bound only if
// its name went into the text.
bool TfrmGerArqNFe::FiltraDados() {
  std::string sql =
      "SELECT IMP.IMPNF_SITUACAO, FALSE AS SELECIONE, CASE IMP.IMPNF_FINALIDADE_NFE "
      "WHEN '1' THEN 'NF-E NORMAL' WHEN '2' THEN 'NF-E COMPLEMENTAR' WHEN '3' THEN "
      "'NF-E AJUSTE' WHEN '4' THEN 'NF-E DEVOLUÇÃO/RETORNO' END AS FINALIDADE, IMP.IMPNF_ID, "
      "IMP.IMPNF_NUMERO, IMP.IMPNF_SERIE, IMP.IMPNF_CHAVE_NFE, IMP.IMPNF_DEST_RAZAO, "
      "IMP.IMPNF_DATA_SAIDA, IMP.IMPNF_NATUREZA_OPERACAO, IMP.IMPNF_DEST_FANTASIA, "
      "IMP.IMPNF_VALOR_TOTAL_NF, IMP.IMPNF_PROTOCOLO_AUTORIZACAO, IMP.IMPNF_DATA_HORA_EMISSAO, "
      "IMP.IMPNF_DEST_CNPJ, IMP.IMPNF_DEST_EMAIL, IMP.IMPNF_FK_EMPRESA, IMP.IMPNF_AMBIENTE, "
      "IMP.IMPNF_TIPO_EMISSAO, IMP.IMPNF_FINALIDADE_NFE, IMP.IMPNF_DATA_LANCAMENTO, "
      "IMP.IMPNF_DATA_EMISSAO, IMP.IMPNF_HORA_SAIDA, IMP.IMPNF_PROTOCOLO_CANCELAMENTO, "
      "IMP.IMPNF_DATA_HORA_CANCELAMENTO, IMP.IMPNF_JUST_CANCELAMENTO, "
      "IMP.IMPNF_JUST_CONTINGENCIA, IMP.IMPNF_ARQ_IMPORTADO, IMP.IMPNF_XML_AUTORIZADO, "
      "IMP.IMPNF_XML_CANCELADO FROM IMPORT_NF IMP WHERE IMP.IMPNF_FK_EMPRESA = :pEmpresa";
  const int situacao = cbSituacao->currentIndex();
  if (situacao >= 1 && situacao <= 5) sql += " AND IMP.IMPNF_SITUACAO = :pSituacao";
  const QString campo = cbPesquisa->currentText();
  // Searches by ID, number or key ignore the period, so an old invoice is found whatever the dates
  // say.
  const bool periodo = campo == "Nenhum" || campo == "Natureza Operação";
  const std::string coluna =
      rbDataEmissao->isChecked() ? "IMP.IMPNF_DATA_EMISSAO" : "IMP.IMPNF_DATA_LANCAMENTO";
  // BETWEEN includes both end dates; a start after the end finds nothing.
  if (periodo) sql += " AND " + coluna + " BETWEEN :pDe AND :pAte";
  const std::string texto = edtPesquisa->text().toStdString();
  // A chosen field with no text adds no condition. With "ID" and an empty box neither text nor
  // period limits the list, only the company and the status.
  const bool pesquisa = campo != "Nenhum" && !texto.empty();
  if (pesquisa) {
    // The id is cast to text so that LIKE can match its leading digits: "12" finds 12, 120 and
    // 1203.
    if (campo == "ID")
      sql += " AND CAST(IMP.IMPNF_ID AS VARCHAR(20)) LIKE :pTexto ESCAPE '\\'";
    else if (campo == "Número NF")
      sql += " AND IMP.IMPNF_NUMERO LIKE :pTexto ESCAPE '\\'";
    else if (campo == "Natureza Operação")
      sql += " AND IMP.IMPNF_NATUREZA_OPERACAO COLLATE WIN_PTBR LIKE :pTexto ESCAPE '\\'";
    else
      sql += " AND IMP.IMPNF_CHAVE_NFE LIKE :pTexto ESCAPE '\\'";
  }
  sql += " ORDER BY IMP.IMPNF_ID";

  TClientDataSet& cds = dm_.cdsGridImpNF;
  // The grid lets go of the old model before the set under it is closed and its fields are
  // rebuilt; the old model itself lives until the new one is assigned.
  gridPrincipal->setModel(nullptr);
  if (cds.Active()) cds.SetFiltered(false);
  cds.Close();
  cds.SetCommandText(sql);
  // With no company selected, -1 is bound in place of an id, since std::stoll throws on an empty
  // string.
  cds.Params.ParamByName("pEmpresa").SetAsInteger(idEmpresa.empty() ? -1 : std::stoll(idEmpresa));
  if (situacao >= 1 && situacao <= 5)
    cds.Params.ParamByName("pSituacao").SetAsString(kSituacoes[situacao]);
  if (periodo) {
    cds.Params.ParamByName("pDe").SetAsDate(DeQDate(dtpDe->date()));
    cds.Params.ParamByName("pAte").SetAsDate(DeQDate(dtpAte->date()));
  }
  if (pesquisa) {
    // the operator's wildcards are taken as plain characters
    std::string seguro;
    // Each wildcard gets the backslash named in the ESCAPE clause. Typing 5% with "Contém" chosen
    // gives %5\%%, which finds a literal "5%" anywhere; with "Começa com" it gives 5\%%.
    for (char c : texto) {
      if (c == '%' || c == '_' || c == '\\') seguro += '\\';
      seguro += c;
    }
    // The radio button counts only while it is shown, so ID and number searches match from the
    // start.
    const bool contem = rbContem->isVisibleTo(this) && rbContem->isChecked();
    cds.Params.ParamByName("pTexto").SetAsString((contem ? "%" : "") + seguro + "%");
  }
  cds.Open();
  // All fields start hidden and read-only, and the titled ones are then shown. This has to happen
  // before the model is created, because the model takes its columns from the visible fields.
  for (int i = 0; i < cds.FieldCount(); ++i) {
    TField& f = cds.Fields(i);
    f.Visible = false;
    f.ReadOnly = true;
  }
  for (const auto& [nome, titulo] : kColunas)
    if (TField* f = cds.FindField(nome)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
  // The mark is the one field the operator changes, so it alone becomes writable again. SELECIONE
  // and FINALIDADE are computed by the SELECT and are not columns of IMPORT_NF, so InUpdate keeps
  // both out of the update.
  if (TField* f = cds.FindField("SELECIONE")) {
    f->ReadOnly = false;
    f->InUpdate = false;
  }
  if (TField* f = cds.FindField("FINALIDADE")) f->InUpdate = false;
  // a new model takes the visible columns, in the order of the selection above
  modelo_ = std::make_unique<TDataSetModel>(cds);
  // Must directly follow the replacement: the delegate reads this pointer, and the model it
  // pointed to has just been destroyed.
  modeloAtual_ = modelo_.get();
  gridPrincipal->setModel(modelo_.get());
  gridPrincipal->resizeColumnsToContents();
  // setModel gives the view a new selection model, so this connection has to be made again after
  // each query.
  connect(gridPrincipal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { SincronizaLinha(); });
  if (!cds.IsEmpty()) gridPrincipal->selectRow(0);
  cbkSelecionaTodos->setChecked(false);
  AtualizaEstados();
  return !cds.IsEmpty();
}

// Moves the set to the grid's current row. Grid rows count from 0 and RecNo from 1, so row 4 is
// record 5. Nothing is done when they already agree, which avoids needless data events, or when
// the row lies outside the set.
void TfrmGerArqNFe::SincronizaLinha() {
  const QModelIndex i = gridPrincipal->currentIndex();
  TClientDataSet& cds = dm_.cdsGridImpNF;
  if (i.isValid() && cds.Active() && i.row() + 1 != cds.RecNo() && i.row() < cds.RecordCount())
    cds.SetRecNo(i.row() + 1);
}

// A null mark counts as unmarked, so the first toggle sets it. Rows with a status other than "0"
// are left alone, which lets cbkSelecionaTodosClick call this on each row without testing it.
void TfrmGerArqNFe::MarcaLinhaAtual() {
  TClientDataSet& cds = dm_.cdsGridImpNF;
  if (!cds.Active() || cds.IsEmpty() || cds.FieldByName("IMPNF_SITUACAO").AsString() != "0") return;
  TField& f = cds.FieldByName("SELECIONE");
  const bool marcada = !f.IsNull() && f.AsBoolean();
  cds.Edit();
  f.SetValue(TDBValue::Boolean(!marcada));
  cds.Post();
  cds.MergeChangeLog();  // a mark is never written
}

void TfrmGerArqNFe::cbkSelecionaTodosClick() {
  TClientDataSet& cds = dm_.cdsGridImpNF;
  if (!cds.Active() || cds.IsEmpty()) {
    // The click has already ticked the box, so it is cleared again when there is nothing to mark.
    cbkSelecionaTodos->setChecked(false);
    return;
  }
  if (Cancelando) return;
  // The loop leaves the set at its end, so the current invoice is remembered by id and located
  // again afterwards. The dialog is disabled meanwhile, so that no click moves the record halfway
  // through.
  const TDBValue id = cds.FieldByName("IMPNF_ID").Value();
  setEnabled(false);
  for (cds.First(); !cds.Eof(); cds.Next()) MarcaLinhaAtual();
  cds.Locate("IMPNF_ID", {id});
  setEnabled(true);
  const int linha = cds.RecNo() - 1;
  gridPrincipal->selectRow(linha);
}

// Gives each id its own parameter: two ids produce "IMP.IMPNF_ID = :pId0 OR IMP.IMPNF_ID = :pId1".
// An empty list asks for id -1, which opens the set with its fields but no invoice. The result is
// true on every normal return; failure comes as an exception.
bool TfrmGerArqNFe::CarregaImpNF(const std::vector<int64_t>& ids) {
  TClientDataSet& cds = dm_.cdsImpNF;
  try {
    std::string sql =
        "SELECT IMP.*, CASE IMP.IMPNF_SITUACAO WHEN '0' THEN 'NÃO EMITIDA' WHEN '1' THEN "
        "'EMITIDA' WHEN '2' THEN 'CANCELADA' WHEN '4' THEN 'EM PROCESSAMENTO' WHEN '6' THEN "
        "'DENEGADA' END AS STATUS FROM IMPORT_NF IMP WHERE ";
    if (ids.empty()) sql += "IMP.IMPNF_ID = -1";
    for (size_t i = 0; i < ids.size(); ++i)
      sql += (i ? " OR " : "") + std::string("IMP.IMPNF_ID = :pId") + std::to_string(i);
    sql += " ORDER BY IMPNF_ID";
    cds.Close();
    cds.SetCommandText(sql);
    for (size_t i = 0; i < ids.size(); ++i)
      cds.Params.ParamByName("pId" + std::to_string(i)).SetAsInteger(ids[i]);
    cds.Open();
    if (TField* f = cds.FindField("STATUS")) f->InUpdate = false;
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Erro. ") + e.what());
  }
  return true;
}

// Collects the marked ids through a temporary filter on the grid's set, then loads these invoices
// into the working set and opens the transmission screen on them.
void TfrmGerArqNFe::btnEmitirClick() {
  TClientDataSet& cds = dm_.cdsGridImpNF;
  std::vector<int64_t> ids;
  if (cds.Active()) {
    setEnabled(false);
    cds.OnFilterRecord = [](TClientDataSet& d) {
      const TDBValue v = d.FieldByName("SELECIONE").Value();
      return !v.IsNull() && v.AsBoolean();
    };
    cds.SetFiltered(true);
    for (cds.First(); !cds.Eof(); cds.Next())
      ids.push_back(cds.FieldByName("IMPNF_ID").AsInteger());
    // The filter and its function are removed before going on, because the grid shows this same
    // set and would otherwise keep only the marked rows.
    cds.SetFiltered(false);
    cds.OnFilterRecord = nullptr;
    setEnabled(true);
  }
  // Raised for the button's handler to show. An inactive set ends here too, as it yields no ids.
  if (ids.empty()) {
    if (cds.Active()) cds.Refresh();
    throw std::runtime_error("Selecione ao menos um NF-e para transmitir.");
  }
  CarregaImpNF(ids);
  {
    // the run works on the invoices' ids in the working set's order, on its own connection
    std::vector<int64_t> lote;
    TClientDataSet& imp = dm_.cdsImpNF;
    for (imp.First(); !imp.Eof(); imp.Next())
      lote.push_back(imp.FieldByName("IMPNF_ID").AsInteger());
    // lote is declared before the form in the same block, so it is destroyed after it.
    TfrmTransmitirNFe form(dm_, lote, this);
    AbreTransmissao(form);
  }
}

// Opens the working set empty before the import dialog is created. Import and final refresh have
// separate try blocks, so the list is reloaded even when the import fails.
void TfrmGerArqNFe::btnImportarClick() {
  try {
    CarregaImpNF({});
    TfrmImportandoNFe form(dm_, this);
    // the imported invoices show behind the dialog as soon as they are stored, the newest chosen
    form.AoImportar = [this] {
      // This runs as a callback from inside the import dialog, so a failed refresh is reported
      // here and does not reach the import.
      try {
        // The list is ordered by IMPNF_ID, so the last row holds the highest id.
        if (FiltraDados()) gridPrincipal->selectRow(dm_.cdsGridImpNF.RecordCount() - 1);
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    };
    if (OnImportar)
      OnImportar(form);
    else
      ExecutaModal(form);
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what(), TMsgIcone::miErro);
  }
  raise();
  try {
    FiltraDados();
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what(), TMsgIcone::miErro);
  }
}

// The leading :: selects the free function, which this member's name would otherwise hide. The
// hook runs last, so whatever it sets on the component prevails.
void TfrmGerArqNFe::ConfigurandoZuza(TpcnTipoEmissao tEmissao, TZUZaNFe& Zuza) {
  ::ConfigurandoZuza(dm_, tEmissao, Zuza);
  if (AposConfigurandoZuza) AposConfigurandoZuza(Zuza);
}

// Works on the current record. Status filter and invoice id are saved first, because the list is
// reloaded once the cancellation screen has closed.
void TfrmGerArqNFe::btnCancelarClick() {
  TClientDataSet& cds = dm_.cdsGridImpNF;
  if (!TemLinha()) return;
  if (!TMensagem::Pergunta("Deseja realmente cancelar a NF-e Selecionada?")) return;
  // the button may be stale: a cancelled invoice is never sent again
  if (Campo("IMPNF_SITUACAO") != "1")
    throw std::runtime_error("Somente uma NF-e autorizada pode ser cancelada.");
  const int situacao = cbSituacao->currentIndex();
  const TDBValue id = cds.FieldByName("IMPNF_ID").Value();
  Cancelando = true;
  // The destructor clears the flag on every way out, including an exception from the screen or
  // from the reload.
  struct TFim {
    bool& f;
    ~TFim() { f = false; }
  } fim{Cancelando};
  cbkSelecionaTodos->setChecked(false);
  {
    // The inner block destroys the screen before the list is reloaded.
    TfrmCancNFeImportado tela(*this);
    ExecutaTela(tela);
  }
  {
    // Restoring the index must not trigger a query of its own, since FiltraDados follows.
    const QSignalBlocker b(cbSituacao);
    cbSituacao->setCurrentIndex(situacao);
  }
  FiltraDados();
  // The invoice may have left the list: under "Emitidas" (code "1") a cancelled one now has "2"
  // and no longer matches. Locate then fails and the first row, chosen by FiltraDados, stays
  // selected.
  if (cds.Locate("IMPNF_ID", {id})) gridPrincipal->selectRow(cds.RecNo() - 1);
}

// Deletes the current invoice in two steps, first from the set and then through ApplyUpdates, and
// afterwards removes its references. An error is raised again with a prefix for the button's
// handler to show.
void TfrmGerArqNFe::btnExcluirClick() {
  TClientDataSet& cds = dm_.cdsGridImpNF;
  if (!cds.Active() || cds.IsEmpty()) return;
  const std::string situacao = cds.FieldByName("IMPNF_SITUACAO").AsString();
  // the button may be stale: the rule is checked again on the row itself
  if (!Tdm::EstadoGridImpNF(false, situacao, cds.FieldByName("IMPNF_TIPO_EMISSAO").AsString(),
                            cds.FieldByName("IMPNF_AMBIENTE").AsString())
           .btnExcluir)
    throw std::runtime_error(
        "Esta NF-e não pode ser excluída: somente NF-e não emitida ou transmitida em "
        "homologação.");
  if (!TMensagem::Pergunta("Deseja realmente excluir a NF-e selecionado?")) return;
  try {
    // Read before Delete, after which the current record is no longer this invoice.
    const TDBValue id = cds.FieldByName("IMPNF_ID").Value();
    cds.Delete();
    // Zero errors are tolerated, and any other result is turned into an exception carrying the
    // first message, if there is one.
    if (cds.ApplyUpdates(0) != 0)
      throw std::runtime_error(cds.LastApplyErrors().empty() ? "" : cds.LastApplyErrors().front());
    cds.MergeChangeLog();
    // its referenced documents go with it (no constraint ties them)
    TSQLQuery::Exec(*cds.Connection(), "DELETE FROM IMPORT_NF_REF WHERE IMPNFREF_FK_IMPORTNF = ?",
                    {id});
  } catch (const std::exception& e) {
    // A change still pending means the deletion was not accepted; cancelling it brings the row
    // back into the grid.
    if (cds.ChangeCount() > 0) cds.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao excluir a NF-e. ") + e.what());
  }
  FiltraDados();
  TMensagem::Confirmacao("Registro excluído com sucesso!");
}

// Also runs from the set's listener, so it can be called while the set is closed, empty or being
// reopened. It must only read and must cope with missing fields.
void TfrmGerArqNFe::AtualizaEstados() {
  TClientDataSet& cds = dm_.cdsGridImpNF;
  const bool vazio = !cds.Active() || cds.IsEmpty();
  // Gives an empty string when there is no row or no such field, so the rule function receives
  // text in each case.
  auto campo = [&](const char* n) {
    TField* f = vazio ? nullptr : cds.FindField(n);
    return f ? f->AsString() : std::string();
  };
  const TEstadoGridImpNF e = Tdm::EstadoGridImpNF(
      vazio, campo("IMPNF_SITUACAO"), campo("IMPNF_TIPO_EMISSAO"), campo("IMPNF_AMBIENTE"));
  btnExcluir->setEnabled(e.btnExcluir);
  btnCancelar->setEnabled(e.btnCancelar);
  btnImprimirDanfe->setEnabled(e.btnImprimirDanfe);
  popConsultarNFe->setEnabled(e.popConsultarNFe);
  popEnviarNFeemitidaFDSa->setEnabled(e.popEnviarNFeemitidaFDSa);
  SalvarDanfe1->setEnabled(e.SalvarDanfe1);
  SalvarXML1->setEnabled(e.SalvarXML1);
  EnivarXMLporEMail1->setEnabled(e.EnivarXMLporEMail1);
  ReferenciarNotas1->setEnabled(e.ReferenciarNotas1);
  AlteraraFinalidadedaNFe1->setEnabled(e.AlteraraFinalidadedaNFe1);
  SalvarXMLCancelado1->setEnabled(e.SalvarXMLCancelado1);
  // Shares the flag of the cancelled XML, so the two cancellation items are enabled together.
  SalvarCancelamentoPDF1->setEnabled(e.SalvarXMLCancelado1);
  // These do not depend on the current row: transmission uses the marks and checks for itself that
  // there is one, and import needs no invoice.
  btnEmitir->setEnabled(true);
  btnImportar->setEnabled(true);
}
