/*
 * Builds a complete register form from a TDefCadastro: a searchable list and a data tab, both over
 * the same data set, with the buttons that lead from one to the other. FiltraDados composes and
 * opens the list's query; Novo and Alterar put the data set in insert or edit and show the data
 * tab; Gravar checks, posts and applies the row and returns to the list. The data set's state
 * decides which actions are allowed. Subclasses step in through overridden handlers and hooks, and
 * Protegido turns the exceptions of button handlers into messages.
 */
#include "app/core/ucadastro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TFiguras.h"
#include "platform/ui/TMensagem.h"

namespace {

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which accented bytes are wherever char is signed,
  // hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Recognises a duplicate by the text of the error, whatever its letter case. "violation of PRIMARY
// or UNIQUE KEY constraint" matches the first pattern, while "violation of FOREIGN KEY constraint"
// matches neither and stays a general failure.
bool Duplicado(const std::string& erro) {
  const std::string u = Upper(erro);
  return u.find("VIOLATION OF PRIMARY OR UNIQUE KEY") != std::string::npos ||
         u.find("KEY VIOLATION") != std::string::npos;
}

// The header's window buttons are as narrow as their one-character caption.
class TBotaoJanela : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QSize sizeHint() const override { return {32, QPushButton::sizeHint().height()}; }
};

QPushButton* Botao(const char* nome, const char* titulo, bool plano, bool janela = false) {
  QPushButton* b = janela ? new TBotaoJanela(QString::fromUtf8(titulo))
                          : new QPushButton(QString::fromUtf8(titulo));
  b->setObjectName(nome);
  // Buttons in a QDialog are automatic defaults, so Enter in a field could otherwise press one of
  // them.
  b->setAutoDefault(false);
  b->setFlat(plano);
  return b;
}

}  // namespace

// The base initialiser can still read def.Antigo because bases are initialised before def_ takes
// the definition over; from then on only def_ may be read. The constructor runs no query: the
// first load waits for FormShow.
TfrmCadastro::TfrmCadastro(Tdm& dm, TDefCadastro def, QWidget* parent)
    : QDialog(parent, def.Antigo ? Qt::Dialog | Qt::WindowCloseButtonHint
                                 : Qt::Dialog | Qt::FramelessWindowHint),
      dm_(dm),
      def_(std::move(def)) {
  setObjectName(QString::fromStdString(def_.Nome));
  if (!def_.CaptionProjeto.empty()) setWindowTitle(QString::fromStdString(def_.CaptionProjeto));
  auto* raiz = new QVBoxLayout(this);

  const bool novo = !def_.Antigo;
  if (novo) {
    // header bar of the newer forms
    auto* cab = new QFrame;
    cab->setObjectName("pnCabecalho");
    cab->setStyleSheet(
        "#pnCabecalho { background-color: rgb(45, 62, 80); } QLabel { color: white; }");
    auto* h = new QHBoxLayout(cab);
    auto* textos = new QVBoxLayout;
    lblTitulo = new QLabel(QString::fromStdString(def_.Titulo));
    lblTitulo->setObjectName("lblTitulo");
    QFont f = lblTitulo->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    lblTitulo->setFont(f);
    lblEmpresaAtiva = new QLabel("Empresa Ativa: [ ]");
    lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
    textos->addWidget(lblTitulo);
    textos->addWidget(lblEmpresaAtiva);
    h->addLayout(textos, 1);
    btnMinimizar = Botao("btnMinimizar", "_", true, true);
    btnMaximizar = Botao("btnMaximizar", "□", true, true);
    btnFechar = Botao("btnFechar", "X", true, true);
    for (auto* b : {btnMinimizar, btnMaximizar, btnFechar}) {
      // sized by the style sheet's box, so the narrow header buttons ask for no more than they get
      b->setStyleSheet("QPushButton { color: white; border: none; padding: 2px 10px; }");
      h->addWidget(b, 0, Qt::AlignTop);
    }
    raiz->addWidget(cab);
  }

  // toolbar
  auto* barra = new QHBoxLayout;
  btnNovo = Botao("btnNovo", "Novo", novo);
  btnAlterar = Botao("btnAlterar", "Alterar", novo);
  btnExcluir = Botao("btnExcluir", "Excluir", novo);
  btnAtualizar = Botao("btnAtualizar", "Atualizar", novo);
  btnSelecionar = Botao("btnSelecionar", "Selecionar", novo);
  btnGravar = Botao("btnGravar", "Gravar", novo);
  btnCancelar = Botao("btnCancelar", "Cancelar", novo);
  // ChamaForm shows it again when the form is opened to pick a row.
  btnSelecionar->hide();
  if (def_.Antigo) {
    for (auto* b : {btnExcluir, btnAlterar, btnNovo, btnAtualizar}) barra->addWidget(b);
    // The older style has no header bar, so its close button is made here, among the toolbar
    // buttons.
    btnFechar = Botao("btnFechar", "Fechar", false);
    barra->addWidget(btnFechar);
    barra->addWidget(btnSelecionar);
  } else {
    for (auto* b : {btnNovo, btnAlterar, btnExcluir, btnAtualizar, btnSelecionar})
      barra->addWidget(b);
  }
  barra->addStretch();
  barra->addWidget(btnGravar);
  barra->addWidget(btnCancelar);
  raiz->addLayout(barra);

  // list tab: search bar and grid
  tsLista = new QWidget;
  tsLista->setObjectName("tsLista");
  auto* vl = new QVBoxLayout(tsLista);
  vl->setContentsMargins(0, 0, 0, 0);
  // With SemPesquisa none of the controls in this block is made, so the methods that use them test
  // cbCampo or cbFiltro first.
  if (!def_.SemPesquisa) {
    auto* pesquisa = new QGroupBox(def_.Antigo ? "Pesquisa" : "");
    pesquisa->setObjectName("gbPesquisa");
    auto* hp = new QHBoxLayout(pesquisa);
    if (!def_.FiltroTitulo.empty()) {
      hp->addWidget(new QLabel(QString::fromStdString(def_.FiltroTitulo)));
      cbFiltro = new QComboBox;
      cbFiltro->setObjectName("cbFiltro");
      // Index 0 means no filter; FiltraDados adds the condition from index 1 on.
      cbFiltro->addItem("Todos", QString());
      for (const auto& [t, v] : def_.FiltroItens)
        cbFiltro->addItem(QString::fromStdString(t), QString::fromStdString(v));
      hp->addWidget(cbFiltro);
    }
    hp->addWidget(new QLabel("Campo"));
    cbCampo = new QComboBox;
    cbCampo->setObjectName("cbCampo");
    for (const auto& c : def_.Pesquisa) cbCampo->addItem(QString::fromStdString(c.Titulo));
    // "Nenhum" must stay last. With three search fields it has index 3, just outside
    // def_.Pesquisa, and both HabilitaPesquisa and FiltraDados tell "no field" by that position.
    cbCampo->addItem("Nenhum");
    cbCampo->setCurrentIndex(cbCampo->count() - 1);
    hp->addWidget(cbCampo);
    rbTodos = new QRadioButton("Todos");
    rbTodos->setObjectName("rbTodos");
    rbComecaCom = new QRadioButton("Começa com");
    rbComecaCom->setObjectName("rbComecaCom");
    rbContem = new QRadioButton("Contém");
    rbContem->setObjectName("rbContem");
    (def_.ModoInicial == TModoPesquisa::mpTodos ? rbTodos : rbComecaCom)->setChecked(true);
    for (auto* r : {rbTodos, rbComecaCom, rbContem}) hp->addWidget(r);
    edtPesquisa = new QLineEdit;
    edtPesquisa->setObjectName("edtPesquisa");
    edtPesquisa->setMinimumWidth(220);
    hp->addWidget(edtPesquisa, 1);
    btnPesquisa = Botao("btnPesquisa", "Pesquisar", false);
    hp->addWidget(btnPesquisa);
    vl->addWidget(pesquisa);
  }
  grid = new QTableView;
  grid->setObjectName("grid");
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setAlternatingRowColors(true);
  const int cinza = def_.Antigo ? 235 : 242;
  QPalette pal = grid->palette();
  pal.setColor(QPalette::AlternateBase, QColor(cinza, cinza, cinza));
  grid->setPalette(pal);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->hide();
  // setModel gives the grid its selection model, which LigaGrade needs further down, so a model is
  // set even before any data is loaded.
  model_ = std::make_unique<TDataSetModel>(*def_.cds);
  grid->setModel(model_.get());
  vl->addWidget(grid);
  raiz->addWidget(tsLista, 1);

  // data tab
  tsDados = new QWidget;
  tsDados->setObjectName("tsDados");
  layoutDados_ = new QVBoxLayout(tsDados);
  formDados_ = new QFormLayout;
  layoutDados_->addLayout(formDados_);
  layoutDados_->addStretch(1);
  ctl_ = std::make_unique<TDBControles>(*def_.cds);
  for (const auto& c : def_.Campos) {
    QWidget* w = nullptr;
    switch (c.Tipo) {
      case TTipoControle::tcEdit:
      case TTipoControle::tcSenha: {
        auto* e = new QLineEdit;
        if (c.Tamanho > 0) e->setMaxLength(c.Tamanho);
        // A password is not bound even when the definition names a column, so the stored value
        // does not appear on the screen; the typed text is read with TextoControle.
        if (c.Tipo == TTipoControle::tcSenha) {
          e->setEchoMode(QLineEdit::Password);
        } else if (!c.Campo.empty()) {
          ctl_->Liga(e, c.Campo);
        }
        w = e;
        break;
      }
      case TTipoControle::tcMemo: {
        auto* m = new QPlainTextEdit;
        m->setMinimumHeight(160);
        const std::string campo = c.Campo;
        const int tamanho = c.Tamanho;
        // A memo is bound by hand in both directions. This one copies the field to the control at
        // each event of the data set. The text is replaced only when it differs, or each key typed
        // would send the cursor back to the start, and signals are blocked so that it is not
        // written back to the field.
        auto mostra = [this, m, campo] {
          QString v = def_.cds->Active() && def_.cds->FindField(campo)
                          ? QString::fromStdString(def_.cds->FieldByName(campo).AsString())
                          : QString();
          if (m->toPlainText() != v) {
            QSignalBlocker b(m);
            m->setPlainText(v);
          }
          m->setReadOnly(!Editando(*def_.cds));
        };
        // The listener holds this form and the memo, so its id is kept for the destructor to
        // remove it.
        memoListeners_.push_back(def_.cds->AddListener([mostra](TDataEvent) { mostra(); }));
        connect(m, &QPlainTextEdit::textChanged, this, [this, m, campo, tamanho] {
          if (!Editando(*def_.cds)) return;
          QString t = m->toPlainText();
          // QPlainTextEdit has no length limit of its own. With a limit of 400, a pasted text of
          // 450 characters is cut to its first 400 and the cursor goes to the end.
          if (tamanho > 0 && t.size() > tamanho) {
            t.truncate(tamanho);
            QSignalBlocker b(m);
            m->setPlainText(t);
            m->moveCursor(QTextCursor::End);
          }
          def_.cds->FieldByName(campo).SetAsString(t.toStdString());
        });
        mostra();
        w = m;
        break;
      }
      case TTipoControle::tcCombo: {
        auto* cb = new QComboBox;
        ctl_->Liga(cb, c.Campo, c.Itens);
        w = cb;
        break;
      }
      case TTipoControle::tcLookup: {
        // Only an empty combo is made; this class neither fills it nor binds it to a field.
        auto* cb = new QComboBox;
        w = cb;
        break;
      }
      case TTipoControle::tcCheck: {
        // Itens needs two entries, or at() throws. The first gives the caption and one stored
        // value, the second gives the other stored value.
        auto* ck = new QCheckBox(QString::fromStdString(c.Itens.at(0).first));
        ctl_->Liga(ck, c.Campo, c.Itens.at(0).second, c.Itens.at(1).second);
        w = ck;
        break;
      }
    }
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // a long description (an IPI framework has 400 characters) must not widen the form past
      // the screen: the open list still shows every entry whole
      cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      cb->setMinimumContentsLength(24);
    }
    w->setObjectName(QString::fromStdString(c.Nome));
    w->installEventFilter(this);
    controles_.push_back({c.Nome, w});
    // With LayoutProprio the control has no place yet; the subclass fetches it with Controle and
    // puts it into its own layout.
    if (!def_.LayoutProprio) formDados_->addRow(QString::fromStdString(c.Titulo), w);
  }
  raiz->addWidget(tsDados, 1);
  tsDados->hide();

  if (def_.Antigo) {
    auto* sb = new QStatusBar;
    sb->setObjectName("StatusBar1");
    raiz->addWidget(sb);
  }

  // wiring
  auto liga = [this](QPushButton* b, void (TfrmCadastro::*f)()) {
    // Buttons that the style or the definition leaves out are null and are skipped, such as the
    // minimise button of an older form.
    if (b)
      connect(b, &QPushButton::clicked, this,
              [this, f] { Protegido([this, f] { (this->*f)(); }); });
  };
  // A call through a pointer to a virtual member still reaches the override, so a subclass
  // replaces a handler without connecting anything again.
  liga(btnNovo, &TfrmCadastro::btnNovoClick);
  liga(btnAlterar, &TfrmCadastro::btnAlterarClick);
  liga(btnExcluir, &TfrmCadastro::btnExcluirClick);
  liga(btnAtualizar, &TfrmCadastro::btnAtualizarClick);
  liga(btnGravar, &TfrmCadastro::btnGravarClick);
  liga(btnCancelar, &TfrmCadastro::btnCancelarClick);
  liga(btnSelecionar, &TfrmCadastro::btnSelecionarClick);
  liga(btnPesquisa, &TfrmCadastro::btnPesquisaClick);
  liga(btnFechar, &TfrmCadastro::btnFecharClick);
  liga(btnMinimizar, &TfrmCadastro::btnMinimizarClick);
  liga(btnMaximizar, &TfrmCadastro::btnMaximizarClick);
  // clicked and activated report the operator's own choices and not setChecked or setCurrentIndex,
  // so FormShow and MostraGravado can reset these controls without starting a reload.
  for (auto* r : {rbTodos, rbComecaCom, rbContem})
    if (r)
      connect(r, &QRadioButton::clicked, this, [this] { Protegido([this] { rbTodosClick(); }); });
  if (cbCampo)
    connect(cbCampo, qOverload<int>(&QComboBox::activated), this,
            [this](int) { Protegido([this] { rbTodosClick(); }); });
  if (cbFiltro)
    connect(cbFiltro, qOverload<int>(&QComboBox::activated), this,
            [this](int) { Protegido([this] { btnAtualizarClick(); }); });
  connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int c) { Protegido([this, c] { TituloClick(c); }); });
  LigaGrade();

  TBotoesCadastro b;
  b.btnNovo = btnNovo;
  b.btnAlterar = btnAlterar;
  b.btnExcluir = btnExcluir;
  b.btnGravar = btnGravar;
  b.btnCancelar = btnCancelar;
  b.btnAtualizar = btnAtualizar;
  if (def_.SelecionarSegueLinhas) b.btnSelecionar = btnSelecionar;
  // Only Alterar and Excluir are handed to the data module in this case, so ControlDetail has to
  // switch the remaining buttons itself.
  if (def_.BotoesSoLinhas)
    b = {nullptr, btnAlterar, btnExcluir, nullptr, nullptr, nullptr, nullptr, true};
  dm_.RegistraBotoes(*def_.cds, b);
  if (def_.BotoesSoLinhas) ControlDetail(false);

  resize(def_.Antigo ? 820 : 900, 560);
}

// Moves the data set along with the selected line: row 0 is record 1. It must be called after each
// setModel, because the grid then has a new selection model without this connection. A record
// being edited is not left, and a selection that already matches RecNo changes nothing.
void TfrmCadastro::LigaGrade() {
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual, const QModelIndex&) {
            if (atual.isValid() && def_.cds->State() == TDataSetState::dsBrowse &&
                def_.cds->RecNo() != atual.row() + 1)
              def_.cds->SetRecNo(atual.row() + 1);
          });
}

// Runs after each load, since the new model may show the situation field in another column.
void TfrmCadastro::ColunaSituacao() {
  if (def_.CampoSituacao.empty() || (def_.FiguraSituacaoX <= 0 && !def_.SituacaoPrimeira)) return;
  // The picture is taken off the old column first, or whatever field stands there now would be
  // drawn as a situation.
  if (colunaFigura_ >= 0) grid->setItemDelegateForColumn(colunaFigura_, nullptr);
  colunaFigura_ = -1;
  for (int c = 0; c < model_->columnCount(); ++c)
    if (TField* f = model_->FieldOfColumn(c); f && f->FieldName() == def_.CampoSituacao)
      colunaFigura_ = c;
  if (colunaFigura_ < 0) return;
  if (def_.SituacaoPrimeira) {
    QHeaderView* h = grid->horizontalHeader();
    // moveSection takes screen positions while colunaFigura_ is a model index, and the two differ
    // once a column has been moved.
    h->moveSection(h->visualIndex(colunaFigura_), 0);
  }
  if (def_.FiguraSituacaoX <= 0) return;
  if (!figuraSituacao_)
    figuraSituacao_ =
        new TDelegateFigura(TFiguras::SituacaoCadastroValor, def_.FiguraSituacaoX, 1, grid);
  grid->setItemDelegateForColumn(colunaFigura_, figuraSituacao_);
}

TfrmCadastro::~TfrmCadastro() {
  // the dialog's own destructor hides the window, which takes the focus out of an edit: its
  // "exit" handlers must not run on a form already half destroyed
  for (QObject* c : findChildren<QObject*>()) QObject::disconnect(c, nullptr, this, nullptr);
  // The data set outlives the form. Buttons or memo listeners left registered would be reached by
  // its next event after they were destroyed.
  dm_.RemoveBotoes(*def_.cds);
  for (int id : memoListeners_) def_.cds->RemoveListener(id);
}

// Gives null for an unknown name. Foca and TextoControle accept that; a caller that casts the
// result must use a name listed in Campos.
QWidget* TfrmCadastro::Controle(const std::string& nome) const {
  for (const auto& [n, w] : controles_)
    if (n == nome) return w;
  return nullptr;
}

// Reads what is on the screen and not the field, so it also serves unbound controls such as
// passwords. A check box gives an empty text, as an unknown name does.
std::string TfrmCadastro::TextoControle(const std::string& nome) const {
  QWidget* w = Controle(nome);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  return "";
}

// EAbort ends an action without a message; any other std::exception is shown. Neither is passed
// on, because an exception must not travel through Qt's event handling.
void TfrmCadastro::Protegido(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what(), TMsgIcone::miErro);
  }
}

void TfrmCadastro::Foca(const std::string& controle) {
  if (QWidget* w = Controle(controle)) w->setFocus();
}

void TfrmCadastro::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A window is shown again when it is restored after being minimised. Running FormShow then would
  // reset the filter and switch back to the list in the middle of an edit.
  if (mostrou_) return;
  mostrou_ = true;
  Protegido([this] { FormShow(); });
}

bool TfrmCadastro::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(o);
  if (w && e->type() == QEvent::FocusIn) TacUtils::foco(w, "E");
  if (w && e->type() == QEvent::FocusOut) TacUtils::foco(w, "S");
  // Enter moves on like Tab, except in a memo, where it has to start a new line. Forms with
  // SemPesquisa keep the usual meaning of the key.
  if (w && e->type() == QEvent::KeyPress && !def_.SemPesquisa &&
      !qobject_cast<QPlainTextEdit*>(w)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      focusNextChild();
      // The key ends here; passed on, it could also act on the dialog.
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void TfrmCadastro::FormShow() {
  if (!def_.Titulo.empty()) setWindowTitle(QString::fromStdString(kNomePrograma + def_.Titulo));
  if (lblEmpresaAtiva)
    lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  // The filter is reset before the load, which reads it, and the list is shown before the grid can
  // take the focus.
  if (cbFiltro) cbFiltro->setCurrentIndex(0);
  HabilitaPesquisa();
  ControlDetail(false);
  btnAtualizarClick();
  grid->setFocus();
}

// Shows the list (false) or the data tab (true). The snapshot that TemAlteracoes compares with is
// taken on the first change to editing, when btnNovoClick has already filled in key and defaults,
// so an untouched new row has nothing to lose. A second call with true keeps the first snapshot.
void TfrmCadastro::ControlDetail(bool editando) {
  if (!editando)
    retrato_.Limpa();
  else if (!retrato_.Tirado())
    retrato_.Tira(*def_.cds);
  QWidget* pesquisa = def_.SemPesquisa ? nullptr : edtPesquisa;
  TacUtils::ControlDetail(tsLista, tsDados, pesquisa, editando);
  if (def_.BotoesSoLinhas) {
    for (QWidget* b : {static_cast<QWidget*>(btnNovo), static_cast<QWidget*>(btnAtualizar),
                       static_cast<QWidget*>(btnFechar), static_cast<QWidget*>(btnSelecionar)})
      if (b) b->setEnabled(!editando);
    if (editando) {
      btnAlterar->setEnabled(false);
      btnExcluir->setEnabled(false);
    } else {
      // Refreshed from the data set instead of simply enabled, as the list may have no rows to
      // change or delete.
      Tdm::AtualizaBotoes(
          *def_.cds, {nullptr, btnAlterar, btnExcluir, nullptr, nullptr, nullptr, nullptr, true});
    }
    btnGravar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
  }
  HabilitaPesquisa();
}

void TfrmCadastro::rbTodosClick() {
  HabilitaPesquisa();
  // A reload closes the data set, so it does not happen while a row is being edited, nor before
  // the first showing.
  if (def_.AtualizaAoMudar && mostrou_ && !Editando(*def_.cds)) btnAtualizarClick();
}

void TfrmCadastro::HabilitaPesquisa() {
  if (!cbCampo) return;
  const bool usavel = !rbTodos->isChecked() && cbCampo->currentIndex() < cbCampo->count() - 1;
  // Read before the state changes below: the text is cleared only when the box goes from disabled
  // to enabled, not each time the options are looked at.
  const bool era = edtPesquisa->isEnabled();
  const bool editando = Editando(*def_.cds);
  edtPesquisa->setEnabled(usavel && !editando);
  btnPesquisa->setEnabled(usavel && !editando);
  if (usavel && !era && !def_.MantemTexto) edtPesquisa->clear();
}

// Builds the statement in pieces, passes the values as parameters and tells whether any row came
// back. In the NCM form, situation "Ativo" and "Código" starting with "30" give the base select,
// then NCM_STATUS = :pFiltro with "A", then " and " and NCM_CODIGO like :pPesquisa with "30%".
// With "Contém" the pattern is "%30%".
bool TfrmCadastro::FiltraDados() {
  TClientDataSet& cds = *def_.cds;
  std::string sql = def_.SelectBase;
  std::vector<std::pair<std::string, TDBValue>> params;
  // BaseEmpresa requires a :pEmpresa in SelectBase; with no current company -1 is sent.
  if (def_.BaseEmpresa)
    params.push_back(
        {"pEmpresa", TDBValue::Integer(idEmpresa.empty() ? -1 : std::stoll(idEmpresa))});
  bool filtro = false;
  if (cbFiltro && cbFiltro->currentIndex() > 0) {
    sql += def_.FiltroCondicao + ":pFiltro";
    params.push_back({"pFiltro", TDBValue::Text(cbFiltro->currentData().toString().toStdString())});
    filtro = true;
  }
  if (cbCampo) {
    const int campo = cbCampo->currentIndex();
    const std::string texto = edtPesquisa->text().toStdString();
    // "Nenhum" fails the test against the size of Pesquisa, and an empty text adds no clause, so
    // both list everything the filter lets through.
    if (campo >= 0 && campo < static_cast<int>(def_.Pesquisa.size()) && !texto.empty() &&
        !rbTodos->isChecked()) {
      if (def_.ClausulaPrecedida) sql += filtro ? " and " : " where ";
      // a pattern may be longer than the column it is compared with
      sql += def_.Pesquisa[static_cast<size_t>(campo)].Clausula +
             "CAST(:pPesquisa AS VARCHAR(1000) CHARACTER SET WIN1252)";
      params.push_back(
          {"pPesquisa", TDBValue::Text(rbContem->isChecked() ? "%" + texto + "%" : texto + "%")});
    }
  }
  // The order chosen by clicking a title is kept aside before Close and set again after Open, so a
  // reload does not lose it.
  const std::string indice = cds.IndexFieldNames();
  cds.Close();
  cds.SetCommandText(sql);
  for (const auto& [n, v] : params) cds.Params.ParamByName(n) = v;
  cds.Open();
  if (!indice.empty()) cds.SetIndexFieldNames(indice);
  if (TField* k = cds.FindField(def_.CampoChave); k && !def_.ProcedimentoChave.empty())
    k->DisplayLabel = "ID";
  for (const auto& c : def_.Campos)
    if (!c.Campo.empty() && !c.Titulo.empty())
      if (TField* f = cds.FindField(c.Campo)) f->DisplayLabel = c.Titulo;
  // An empty ColunasLista leaves the fields' visibility alone; otherwise only the fields named in
  // it are listed, with its titles.
  if (!def_.ColunasLista.empty()) {
    for (int i = 0; i < cds.FieldCount(); ++i) cds.Fields(i).Visible = false;
    for (const auto& [campo, titulo] : def_.ColunasLista)
      if (TField* f = cds.FindField(campo)) {
        f->Visible = true;
        f->DisplayLabel = titulo;
      }
  }
  // the columns follow the fields as the open left them (hidden ones, captions)
  model_ = std::make_unique<TDataSetModel>(cds);
  grid->setModel(model_.get());
  // Columns are placed from left to right, so a later move only shifts columns to the right of
  // those already in place.
  for (size_t destino = 0; destino < def_.ColunasLista.size(); ++destino)
    for (int c = 0; c < model_->columnCount(); ++c)
      if (TField* f = model_->FieldOfColumn(c);
          f && f->FieldName() == def_.ColunasLista[destino].first)
        grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(c),
                                              static_cast<int>(destino));
  LigaGrade();
  ColunaSituacao();
  grid->resizeColumnsToContents();
  return !cds.IsEmpty();
}

void TfrmCadastro::btnAtualizarClick() {
  // The hook runs before the query is built, so what it changes already counts in this load.
  AoAtualizar();
  FiltraDados();
  grid->setFocus();
  if (!def_.cds->IsEmpty()) grid->selectRow(def_.cds->RecNo() - 1);
}

void TfrmCadastro::btnPesquisaClick() { btnAtualizarClick(); }

void TfrmCadastro::TituloClick(int coluna) {
  // Translated through the model, because hidden fields make the column number differ from the
  // field number.
  if (TField* f = model_->FieldOfColumn(coluna)) def_.cds->SetIndexFieldNames(f->FieldName());
}

// The key is drawn when the row is appended and not when it is saved, so detail rows can refer to
// it from the start.
void TfrmCadastro::btnNovoClick() {
  TClientDataSet& cds = *def_.cds;
  cds.Append();
  try {
    if (!def_.ProcedimentoChave.empty())
      cds.FieldByName(def_.CampoChave).SetAsInteger(dm_.geraID(def_.ProcedimentoChave));
    if (!def_.CampoEmpresa.empty()) cds.FieldByName(def_.CampoEmpresa).SetAsString(idEmpresa);
    if (!def_.CampoSituacao.empty()) cds.FieldByName(def_.CampoSituacao).SetAsString("A");
    // Applied last, so an entry in Padroes can replace the company or the "A" set above.
    for (const auto& [campo, valor] : def_.Padroes) cds.FieldByName(campo).SetAsString(valor);
  } catch (...) {
    // no half-made row stays behind a hidden data tab
    cds.Cancel();
    throw;
  }
  ControlDetail(true);
  // Without FocoNovo the first field takes the focus; with no fields at all the name is empty and
  // Foca does nothing.
  Foca(def_.FocoNovo.empty() && !def_.Campos.empty() ? def_.Campos.front().Nome : def_.FocoNovo);
}

void TfrmCadastro::btnAlterarClick() {
  if (def_.cds->IsEmpty()) return;
  def_.cds->Edit();
  ControlDetail(true);
  Foca(def_.FocoNovo.empty() && !def_.Campos.empty() ? def_.Campos.front().Nome : def_.FocoNovo);
}

void TfrmCadastro::btnCancelarClick() {
  TClientDataSet& cds = *def_.cds;
  // CancelUpdates also drops a change already posted but refused by the database, which stays in
  // the log after a failed save.
  if (Editando(cds)) cds.CancelUpdates();
  DepoisDeCancelar();
  ControlDetail(false);
}

// Sends the cached changes to the database. A refused row becomes an EDatabaseError with the first
// message, and the log is left for the caller to handle: btnGravarClick resumes the edit,
// btnExcluirClick undoes the deletion. The log is emptied only after success, or the same changes
// would be sent again next time.
void TfrmCadastro::Aplica(const std::string& contexto) {
  (void)contexto;
  TClientDataSet& cds = *def_.cds;
  if (cds.ApplyUpdates(0) > 0) {
    const auto& erros = cds.LastApplyErrors();
    throw EDatabaseError(erros.empty() ? "registro não gravado." : erros.front());
  }
  cds.MergeChangeLog();
  cds.Refresh();
}

// Required fields come first, then uniqueness, the AntesDeGravar hook, the save itself and
// DepoisDeGravar. A failed check focuses its control and raises ECadastro while the row is still
// being edited, so the operator can go on from there.
void TfrmCadastro::btnGravarClick() {
  TClientDataSet& cds = *def_.cds;
  if (!Editando(cds)) return;
  for (const auto& o : def_.Obrigatorios) {
    if (!ObrigatorioAtivo(o)) continue;
    std::string t = TextoControle(o.Controle);
    // Blanks alone count as empty, unless ObrigatorioSemTrim is set.
    if (!def_.ObrigatorioSemTrim) t = Trim(t);
    if (t.empty()) {
      Foca(o.Controle);
      throw ECadastro(o.Mensagem);
    }
  }
  if (def_.Unicidade) {
    const auto& u = *def_.Unicidade;
    TField& f = cds.FieldByName(u.Campo);
    // An edited row that keeps its value is not looked up, since the search would find the row
    // itself and call it a duplicate.
    const bool mudou =
        cds.State() == TDataSetState::dsInsert || f.OldValue().AsString() != f.AsString();
    if (mudou && u.Existe(*this)) {
      Foca(u.Controle);
      throw ECadastro(u.Mensagem);
    }
  }
  AntesDeGravar();
  // State and key are read before Post, which ends the insert, and before Aplica, which reads the
  // rows again.
  const bool inserindo = cds.State() == TDataSetState::dsInsert;
  const TDBValue chave =
      def_.CampoChave.empty() ? TDBValue() : cds.FieldByName(def_.CampoChave).Value();
  try {
    cds.Post();
    Aplica("gravar");
  } catch (const std::exception& e) {
    // the row goes back to what it was before this save, still being edited, so the operator
    // can correct it and save again or cancel
    if (cds.State() == TDataSetState::dsBrowse && cds.ChangeCount() > 0) {
      // Reached when Post worked and Aplica did not. If Post itself failed, the data set is still
      // in insert or edit and needs no help.
      if (inserindo || cds.UpdateStatus() != TUpdateStatus::usUnmodified) cds.Edit();
    }
    const std::string causa = e.what();
    // A cause that is already the uniqueness message is shown as it stands, without the text
    // FalhaGravar would put before it.
    if (def_.Unicidade && causa == def_.Unicidade->Mensagem) {
      Foca(def_.Unicidade->Controle);
      throw ECadastro(causa);
    }
    // Another user can store the same value between the check above and this save.
    // MensagemDuplicado is preferred, then the uniqueness message; with neither, the general
    // failure below is used.
    if (Duplicado(causa)) {
      std::string msg = def_.MensagemDuplicado;
      if (msg.empty() && def_.Unicidade) msg = def_.Unicidade->Mensagem;
      if (!msg.empty()) {
        if (def_.Unicidade) Foca(def_.Unicidade->Controle);
        throw ECadastro(msg);
      }
    }
    throw ECadastro(def_.FalhaGravar ? def_.FalhaGravar(causa)
                                     : "Erro ao gravar os dados. " + causa);
  }
  // A subclass saves its detail rows here, once the main row is in the database and before the
  // list returns.
  DepoisDeGravar();
  ControlDetail(false);
  MostraGravado(chave);
}

void TfrmCadastro::MostraGravado(const TDBValue& chave) {
  TClientDataSet& cds = *def_.cds;
  if (chave.IsNull() || def_.CampoChave.empty() || !cds.Active()) return;
  if (!cds.Locate(def_.CampoChave, {chave})) {
    // the search in use does not list it ("Começa com" and no text, another status): all rows
    if (rbTodos) rbTodos->setChecked(true);
    if (cbFiltro) cbFiltro->setCurrentIndex(0);
    HabilitaPesquisa();
    btnAtualizarClick();
    if (!cds.Locate(def_.CampoChave, {chave})) return;
  }
  grid->selectRow(cds.RecNo() - 1);
  TacUtils::AlargaColunas(grid);  // a list first shown empty has the titles' widths
}

bool TfrmCadastro::TemAlteracoes() { return retrato_.Mudou(*def_.cds); }

// With nothing changed the form closes without a question.
bool TfrmCadastro::PodeSair() { return !TemAlteracoes() || TMensagem::ConfirmaSairSemGravar(); }

// Esc, the window's own close button and btnFechar all end here, so unsaved changes are asked
// about in one place.
void TfrmCadastro::reject() {
  if (!PodeSair()) return;
  // what was typed goes, as with "Cancelar"
  if (Editando(*def_.cds)) Protegido([this] { btnCancelarClick(); });
  QDialog::reject();
}

void TfrmCadastro::btnExcluirClick() {
  TClientDataSet& cds = *def_.cds;
  if (cds.IsEmpty() || cds.State() != TDataSetState::dsBrowse) return;
  // The text is made before the deletion, while the row's fields can still be read.
  std::string pergunta = def_.PerguntaExcluir
                             ? def_.PerguntaExcluir(cds)
                             : std::string("Deseja realmente excluir o registro selecionado?");
  if (!TMensagem::Pergunta(pergunta)) return;
  try {
    cds.Delete();
    Aplica("excluir");
  } catch (const std::exception& e) {
    // the refused row is listed again as it is in the database
    cds.CancelUpdates();
    throw ECadastro(def_.PrefixoFalhaExcluir + e.what());
  }
  TMensagem::Confirmacao("Registro excluído com sucesso!");
}

void TfrmCadastro::btnSelecionarClick() {
  TClientDataSet& cds = *def_.cds;
  // With no row to take, a form with Guardado stays open; another closes with an empty selection,
  // which its caller receives just as if nothing had been chosen.
  if (cds.IsEmpty() || cds.State() != TDataSetState::dsBrowse) {
    if (def_.Guardado) return;
    selecao_.clear();
  } else {
    selecao_ = cds.FieldByName(def_.CampoRetorno).AsString();
  }
  accept();
}

void TfrmCadastro::btnFecharClick() { reject(); }

void TfrmCadastro::btnMinimizarClick() {
  // Minimising a modal dialog alone would leave the windows behind it visible but blocked, so the
  // visible ones all go down together.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->showMinimized();
}

void TfrmCadastro::btnMaximizarClick() {
  if (isMaximized())
    showNormal();
  else
    showMaximized();
}

// Runs the form modally and returns the CampoRetorno value of the chosen row, or an empty text
// when it is closed without a choice. The selection is cleared first, so a second call on the same
// form cannot return the earlier pick.
std::string TfrmCadastro::ChamaForm(bool iPesquisa) {
  btnSelecionar->setVisible(iPesquisa && !def_.CampoRetorno.empty());
  if (def_.SelecionarSegueLinhas)
    Tdm::AtualizaBotoes(
        *def_.cds, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, btnSelecionar, false});
  selecao_.clear();
  exec();
  return selecao_;
}
