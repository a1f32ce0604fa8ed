/*
 * Builds the pieces the invoice forms are put together from and ties grids, combo boxes and date
 * edits to client data sets. Widgets are created under the parent they receive, so Qt's ownership
 * frees them, while data sets are held by reference and must outlive the models, grids and edits
 * that use them. A data set event resets the column model, and the reset makes the grid measure
 * its columns again; in the other direction, a click on the grid moves the data set's current
 * record. Row r of a grid therefore stands for record r + 1 throughout.
 */
#include "app/nfe/internal/TelaNFe.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cstdio>

#include "app/core/acClassUtils.h"
#include "app/nfe/udmnfe.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

namespace telanfe {

// The label holds only its prefix and the button has no handler yet; both come back through the
// reference parameters for the caller to complete.
QWidget* Cabecalho(QWidget* pai, const std::string& titulo, QLabel*& lblEmpresaAtiva,
                   QPushButton*& btnFechar) {
  auto* w = new QWidget(pai);
  w->setObjectName("pnlTopo");
  w->setAutoFillBackground(true);
  // The object name in the selector keeps the dark background on the bar itself, while the QLabel
  // rule reaches every label inside it.
  w->setStyleSheet("#pnlTopo { background-color: #2B3A55; } QLabel { color: white; }");
  auto* h = new QHBoxLayout(w);
  auto* t = new QLabel(QString::fromStdString(titulo), w);
  t->setObjectName("lblTitulo");
  QFont f = t->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  t->setFont(f);
  h->addWidget(t);
  h->addStretch();
  lblEmpresaAtiva = new QLabel("Empresa ativa: ", w);
  lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
  h->addWidget(lblEmpresaAtiva);
  btnFechar = BotaoPequeno(w, "btnFecharTopo", "X");
  h->addWidget(btnFechar);
  return w;
}

QLineEdit* Edit(QWidget* pai, const char* nome, int largura) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(nome);
  if (largura > 0) e->setMinimumWidth(largura);
  return e;
}

QComboBox* Combo(QWidget* pai, const char* nome, int largura) {
  auto* c = new QComboBox(pai);
  c->setObjectName(nome);
  // The width follows the eight characters set below instead of the longest item, so a lookup with
  // long names does not stretch the form.
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(8);
  if (largura > 0) c->setMinimumWidth(largura);
  return c;
}

QPushButton* Botao(QWidget* pai, const char* nome, const std::string& texto) {
  auto* b = new QPushButton(QString::fromStdString(texto), pai);
  b->setObjectName(nome);
  // Inside a QDialog a push button is auto-default unless told otherwise, and Enter typed in an
  // edit could then press it.
  b->setAutoDefault(false);
  return b;
}

namespace {
class TBotaoPequeno : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // as wide as its short text needs, not the width of a captioned button
  QSize sizeHint() const override {
    const QSize h = QPushButton::sizeHint();
    // A text 8 pixels wide asks for 24 and gets the floor of 32; one of 30 pixels gets 46.
    return {std::max(32, fontMetrics().horizontalAdvance(text()) + 16), h.height()};
  }
  // Without this the style's larger minimum for captioned buttons could still win in a layout.
  QSize minimumSizeHint() const override { return sizeHint(); }
};
}  // namespace

QPushButton* BotaoPequeno(QWidget* pai, const char* nome, const std::string& texto) {
  auto* b = new TBotaoPequeno(QString::fromStdString(texto), pai);
  b->setObjectName(nome);
  b->setAutoDefault(false);
  // The width is fixed for the text given here; a longer text set later would not widen the
  // button.
  b->setFixedWidth(b->sizeHint().width());
  return b;
}

// Only the field takes the stretch. The zero margins keep it aligned with the plain fields in the
// neighbouring cells.
QWidget* ComAoLado(QWidget* pai, QWidget* campo, QWidget* aoLado) {
  auto* w = new QWidget(pai);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(campo, 1);
  h->addWidget(aoLado);
  return w;
}

void GrupoProduto(QWidget* pai, int vaosDescricao, QGroupBox*& gbProduto, QLineEdit*& edtProduto,
                  QPushButton*& btnPesqProduto, QLineEdit*& edtDescricaoProduto, QLineEdit*& edtNCM,
                  QLineEdit*& edtCEST, QLineEdit*& edtCodigoBarras) {
  gbProduto = new QGroupBox(" Dados Produto ", pai);
  gbProduto->setObjectName("gbProduto");
  auto* g = new QGridLayout(gbProduto);
  edtProduto = Edit(gbProduto, "edtProduto");
  btnPesqProduto = BotaoPequeno(gbProduto, "btnPesqProduto", "...");
  Par(g, 0, 0, "Código", ComAoLado(gbProduto, edtProduto, btnPesqProduto));
  edtDescricaoProduto = Edit(gbProduto, "edtDescricaoProduto", 300);
  Par(g, 0, 1, "Descrição", edtDescricaoProduto, vaosDescricao);
  // The description starts in column 1, so with vaosDescricao = 2 it fills columns 1 and 2 and
  // NCM, CEST and EAN go to 3, 4 and 5.
  int c = 1 + vaosDescricao;
  edtNCM = Edit(gbProduto, "edtNCM");
  Par(g, 0, c++, "NCM", edtNCM);
  edtCEST = Edit(gbProduto, "edtCEST");
  Par(g, 0, c++, "CEST", edtCEST);
  edtCodigoBarras = Edit(gbProduto, "edtCodigoBarras");
  Par(g, 0, c, "EAN", edtCodigoBarras);
  // Only the code stays editable.
  for (QLineEdit* e : {edtDescricaoProduto, edtNCM, edtCEST, edtCodigoBarras}) e->setReadOnly(true);
}

// A logical row takes two grid rows, caption over control: linha 1 uses rows 2 and 3. The grid
// must already be set on a widget, since the caption takes its parent from there.
QLabel* Par(QGridLayout* g, int linha, int coluna, const std::string& titulo, QWidget* w,
            int vaos) {
  auto* l = new QLabel(QString::fromStdString(titulo), g->parentWidget());
  l->setBuddy(w);
  g->addWidget(l, linha * 2, coluna, 1, vaos);
  g->addWidget(w, linha * 2 + 1, coluna, 1, vaos);
  return l;
}

namespace {
// One filter object serves all the fields under a root; it watches focus changes and consumes
// nothing.
class TFiltroFoco : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    // The cast relies on RealceFoco installing the filter on widgets only.
    if (e->type() == QEvent::FocusIn) TacUtils::foco(static_cast<QWidget*>(o), "E");
    if (e->type() == QEvent::FocusOut) TacUtils::foco(static_cast<QWidget*>(o), "S");
    // False lets the event go on to the field, which still needs it for its cursor and for
    // editingFinished.
    return false;
  }
};
}  // namespace

// Covers the fields that exist at the time of the call, at any depth, so it belongs after the form
// is built.
void RealceFoco(QWidget* raiz) {
  auto* filtro = new TFiltroFoco(raiz);
  for (QLineEdit* e : raiz->findChildren<QLineEdit*>()) e->installEventFilter(filtro);
  for (QComboBox* c : raiz->findChildren<QComboBox*>()) c->installEventFilter(filtro);
}

void PreencheLookup(QComboBox* c, TClientDataSet& ds, const std::string& chave,
                    const std::vector<std::string>& mostrados, const std::string& separador,
                    const std::string& vazio) {
  // The choice is remembered by key, not by position, because the reload may reorder the items.
  const QVariant atual = c->currentData();
  // Keeps clear, addItem and setCurrentIndex from announcing selection changes the operator did
  // not make; signals return when the function ends.
  const QSignalBlocker bloqueio(c);
  c->clear();
  if (!vazio.empty()) c->addItem(QString::fromStdString(vazio), QVariant());
  if (ds.Active()) {
    const int rec = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next()) {
      std::string texto;
      for (const auto& m : mostrados) {
        TField* f = ds.FindField(m);
        // The separator goes in only once there is text before it: "5" and "Caixa" give "5 -
        // Caixa", and an empty first value gives just "Caixa". An unknown field counts as empty
        // text.
        texto += (texto.empty() ? "" : separador) + (f ? f->AsString() : std::string());
      }
      c->addItem(QString::fromStdString(texto),
                 QString::fromStdString(ds.FieldByName(chave).AsString()));
    }
    // The loop walked the set's own cursor, so the record that was current is put back.
    if (rec > 0) ds.SetRecNo(rec);
  }
  // With no earlier key, or one no longer in the set, nothing is selected, not even the `vazio`
  // item.
  c->setCurrentIndex(atual.isValid() ? c->findData(atual) : -1);
}

std::string TextoGrade(const TField& f, const TDBValue& v) {
  if (v.IsNull()) return "";
  switch (f.DataType()) {
    case TFieldType::ftFMTBcd:
      // A column with more places still shows as an ordinary amount when the value needs no more
      // than two: 1.5000 takes the short form, while 1.2345 falls through and shows as "1,2345".
      if (f.Scale() <= 2 || v.AsDecimal().Normalized().Scale() <= 2)
        return udmnfe::FormataValor(v.AsDecimal());
      {
        std::string t = v.AsDecimal().Normalized().ToString();
        for (char& c : t)
          if (c == '.') c = ',';
        return t;
      }
    case TFieldType::ftDate:
      return DataBR(v.AsDateTime());
    default:
      return v.AsString();
  }
}

TModeloColunas::TModeloColunas(TClientDataSet& ds,
                               std::vector<std::pair<std::string, std::string>> colunas,
                               QObject* pai)
    : QAbstractTableModel(pai), ds_(ds), colunas_(std::move(colunas)) {
  ouvinte_ = ds_.AddListener([this](TDataEvent e) {
    // Moving the cursor or changing state alters no row, and a reset there would drop the grid's
    // selection on each click.
    if (e == TDataEvent::deScroll || e == TDataEvent::deStateChange) return;
    beginResetModel();
    endResetModel();
  });
}

// The listener captures this model, so it must be gone before the model is; the data set has to be
// still alive here.
TModeloColunas::~TModeloColunas() { ds_.RemoveListener(ouvinte_); }

int TModeloColunas::rowCount(const QModelIndex& p) const {
  // A valid parent would mean children of a cell, which a table does not have.
  return p.isValid() || !ds_.Active() ? 0 : ds_.RecordCount();
}

int TModeloColunas::columnCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TModeloColunas::data(const QModelIndex& i, int role) const {
  if (role != Qt::DisplayRole || !i.isValid() || i.row() >= ds_.RecordCount()) return {};
  auto& ds = const_cast<TClientDataSet&>(ds_);
  TField* f = ds.FindField(colunas_[static_cast<size_t>(i.column())].first);
  if (!f) return {};
  const TDBValue& v = ds_.ValueAt(i.row(), f->Index());
  auto t = textos_.find(f->FieldName());
  // A function from TextoColuna replaces the default format entirely and receives nulls too. It is
  // found by the field's own name, so it must be registered under that exact spelling.
  return QString::fromStdString(t != textos_.end() ? t->second(v) : TextoGrade(*f, v));
}

QVariant TModeloColunas::headerData(int s, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Numbered from 1, matching the record numbers Grade passes to SetRecNo.
  if (o == Qt::Vertical) return s + 1;
  return QString::fromStdString(colunas_[static_cast<size_t>(s)].second);
}

void TModeloColunas::TextoColuna(const std::string& campo,
                                 std::function<std::string(const TDBValue&)> texto) {
  textos_[campo] = std::move(texto);
}

void TModeloColunas::MostraColuna(const std::string& campo, bool visivel, QTableView* grade) {
  // The column is hidden in the view only; the model keeps it, so the other column indexes do not
  // shift.
  for (size_t k = 0; k < colunas_.size(); ++k)
    if (colunas_[k].first == campo) grade->setColumnHidden(static_cast<int>(k), !visivel);
}

// `ds` must be the set behind `modelo`, since a clicked row is turned straight into a record
// number of `ds`.
QTableView* Grade(QWidget* pai, const char* nome, TClientDataSet& ds, TModeloColunas* modelo) {
  auto* g = new QTableView(pai);
  g->setObjectName(nome);
  g->setModel(modelo);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setMinimumHeight(120);
  TacUtils::SelectGrid(g);
  g->verticalHeader()->setMinimumWidth(24);
  // columns as wide as their titles and values; a grid of a few columns is wide enough for them
  // all, so the last one, which fills what is left, is not cut ("Data de Vencimento" read "ata
  // de Vencimento"); a wider one scrolls. Once the window is on the screen the grid no longer
  // widens it: rows loaded then scroll, and the window keeps the size the operator sees.
  auto ajusta = [g] {
    g->resizeColumnsToContents();
    QHeaderView* linhas = g->verticalHeader();
    int largura =
        std::max(linhas->sizeHint().width(), linhas->minimumWidth()) + 2 * g->frameWidth() + 8;
    for (int c = 0; c < g->horizontalHeader()->count(); ++c)
      if (!g->isColumnHidden(c)) largura += g->columnWidth(c);
    constexpr int kLarguraSemRolagem = 640;
    // With 34 pixels of header, frame and slack, three columns of 100 make 334 and become the
    // minimum; seven make 734, over the limit, and scroll. The minimum only grows.
    if (largura <= kLarguraSemRolagem && !g->window()->isVisible())
      g->setMinimumWidth(std::max(g->minimumWidth(), largura));
  };
  QObject::connect(modelo, &QAbstractItemModel::modelReset, g, ajusta);
  ajusta();
  QObject::connect(g, &QTableView::clicked, g, [&ds](const QModelIndex& i) {
    // During an insert or edit a click leaves the current record alone.
    if (ds.Active() && ds.State() == TDataSetState::dsBrowse && i.row() < ds.RecordCount())
      ds.SetRecNo(i.row() + 1);
  });
  return g;
}

void LigaData(QLineEdit* e, TClientDataSet& ds, const std::string& campo,
              const std::string& titulo) {
  // as every date box of the screens: the operator types the digits, the mask the bars
  DefineMascara(e, "00/00/0000;_");
  QObject::connect(e, &QLineEdit::editingFinished, e, [e, &ds, campo, titulo] {
    if (!ds.Active()) return;
    bool vazia = false;
    // A readable or blank date needs nothing here; storing it is the bound control's work.
    if (DataDigitada(e->text().toStdString(), &vazia) || vazia) return;
    // a date that cannot be read reaches no field: said, and the stored one shown again
    const std::string digitado = e->displayText().toStdString();
    TField* f = ds.FindField(campo);
    // Restored before the box opens: the box takes the focus, which can fire editingFinished
    // again, and the text then has to pass.
    e->setText(f && !f->IsNull() ? QString::fromStdString(DataBR(f->AsDateTime())) : QString());
    TMensagem::Atencao((titulo.empty() ? std::string("Data") : "\"" + titulo + "\"") + ": a data " +
                       digitado +
                       " não existe ou está incompleta. Informe dia, mês e ano (dd/mm/aaaa).");
  });
}

size_t Caracteres(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string DataBR(const TDateTime& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", d.Day(), d.Month(), d.Year());
  return b;
}

void Ajusta(QDialog* d) {
  d->adjustSize();
  // adjustSize stops a window at two thirds of the screen; this gives the layout its full size.
  d->resize(d->sizeHint().expandedTo(d->minimumSizeHint()));
}

}  // namespace telanfe
