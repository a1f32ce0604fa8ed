/*
 * Edits the ICMS rates between states as a matrix and writes back the cells that changed. A load
 * reads states and pairs into ufs_ and pares_ in the background, then the interface thread builds
 * the working table temp_ from them and shows it through a model. A save compares temp_ with
 * pares_, collects the differences in mudancas_ and writes them in the background, with pares_
 * serving as the record of what the database held. These members are used by both threads without
 * a lock, which works because one run goes at a time and the grid is detached meanwhile.
 */
#include "app/received/urelacaoicms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/udm.h"
#include "app/received/internal/TelaFerramenta.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace {
using tela_ferramenta::ConexaoIgual;
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::LigaBotoesJanela;
using tela_ferramenta::Protegido;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TEspera;
using tela_ferramenta::TextoEmpresaAtiva;
using tela_ferramenta::TTrabalhoFundo;
}  // namespace

namespace {

// The style sheet of the grid's vertical header repeats this colour, so change both together.
const QColor kFixa(254, 237, 237);

// A rate as the operator reads it: two places at least, more only when stored.
QString TextoAliquota(const QString& valor) {
  // Text that isn't a number, such as that of an empty cell, is shown unchanged.
  const auto v = TDecimal::Parse(valor.toStdString());
  if (!v) return valor;
  const TDecimal n = v->Normalized();
  // A stored 12.0000 reads "12.00" and 7.1250 reads "7.125".
  return QString::fromStdString(n.Format(std::max(2, n.Scale())));
}

// The first column in the fixed colour, the current cell of the others red while the grid has
// the focus.
class TDelegadoICMS : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Fills the background first and lets the base class draw the text over it. The selected state
  // is cleared on the copied option, otherwise the style would paint its highlight over the fill.
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QStyleOptionViewItem op(o);
    const auto* grid = qobject_cast<const QTableView*>(parent());
    if (i.column() == 0) {
      p->fillRect(o.rect, kFixa);
      op.palette.setColor(QPalette::Text, Qt::black);
      op.palette.setColor(QPalette::HighlightedText, Qt::black);
      op.state &= ~QStyle::State_Selected;
    } else if (grid && grid->hasFocus() && grid->currentIndex() == i) {
      p->fillRect(o.rect, QColor(255, 0, 0));
      op.palette.setColor(QPalette::Text, Qt::white);
      op.palette.setColor(QPalette::HighlightedText, Qt::white);
      op.state &= ~QStyle::State_Selected;
    }
    QStyledItemDelegate::paint(p, op, i);
  }
};

// The model of the working table, reading a comma as the decimal point.
class TModeloICMS : public TDataSetModel {
 public:
  using TDataSetModel::TDataSetModel;
  // the state of origin heads its row: it stays in sight when the matrix scrolls sideways
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    // The heading is the text of column 0, which is why Liga can hide that column without losing
    // the state of origin.
    if (o == Qt::Vertical && role == Qt::DisplayRole)
      return TDataSetModel::data(index(section, 0), Qt::DisplayRole);
    return TDataSetModel::headerData(section, o, role);
  }
  QVariant data(const QModelIndex& i, int role) const override {
    // Only the displayed text is formatted; the editor still receives the value as the table holds
    // it.
    if (role != Qt::DisplayRole || i.column() == 0) return TDataSetModel::data(i, role);
    return TextoAliquota(TDataSetModel::data(i, Qt::EditRole).toString());
  }
  // A typed "7,5" goes to the table as "7.5".
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (role != Qt::EditRole) return TDataSetModel::setData(i, v, role);
    QString t = v.toString().trimmed();
    t.replace(',', '.');
    return TDataSetModel::setData(i, t, role);
  }
};

}  // namespace

TfrmRelacaoICMS::TfrmRelacaoICMS(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dm_(dm) {
  setObjectName("frmRelacaoICMS");
  setWindowTitle("ICMS - UF Origem x UF Destino");
  setStyleSheet("#frmRelacaoICMS { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  TCabecalho cab = CriaCabecalho(this, "ICMS - Relação UF Origem x UF Destino", true, "btnSair");
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  lblEmpresaAtiva->setText("Empresa Ativa: [ ]");
  btnMinimizar = cab.btnMinimizar;
  btnMaximizar = cab.btnMaximizar;
  btnSair = cab.btnFechar;
  raiz->addWidget(cab.Painel);

  auto* barra = new QHBoxLayout;
  btnGravar = new QPushButton("Grava Dados");
  btnGravar->setObjectName("btnGravar");
  btnAtualizar = new QPushButton("Atualizar");
  btnAtualizar->setObjectName("btnAtualizar");
  for (QPushButton* b : {btnGravar, btnAtualizar}) {
    // Push buttons in a dialog are auto-default, so Enter could otherwise press one of them while
    // the operator is working in the grid.
    b->setAutoDefault(false);
    barra->addWidget(b);
  }
  barra->addStretch(1);
  raiz->addLayout(barra);

  const QString azul = "background-color: rgb(73, 160, 248); color: white; font-weight: bold;";
  auto* destino = new QLabel("DESTINO");
  destino->setObjectName("lblDestino");
  destino->setAlignment(Qt::AlignCenter);
  destino->setStyleSheet(azul);
  raiz->addWidget(destino);
  auto* meio = new QHBoxLayout;
  auto* origem = new QLabel("O\nR\nI\nG\nE\nM");
  origem->setObjectName("lblOrigem");
  origem->setAlignment(Qt::AlignCenter);
  origem->setStyleSheet(azul);
  origem->setFixedWidth(18);
  meio->addWidget(origem);
  gridRelacao = new QTableView;
  gridRelacao->setObjectName("gridRelacao");
  // The grid is passed as parent for two reasons: setItemDelegate takes no ownership, and paint
  // finds the grid's focus and current cell through parent().
  gridRelacao->setItemDelegate(new TDelegadoICMS(gridRelacao));
  gridRelacao->verticalHeader()->setDefaultSectionSize(16);
  gridRelacao->verticalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: rgb(254, 237, 237); color: black; font-weight: "
      "bold; padding: 0 4px; }");
  gridRelacao->horizontalHeader()->setFixedHeight(18);
  gridRelacao->setShowGrid(true);
  gridRelacao->setTabKeyNavigation(true);
  gridRelacao->setSelectionMode(QAbstractItemView::SingleSelection);
  gridRelacao->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
  QFont fc("Segoe UI", 8);
  fc.setBold(true);
  gridRelacao->setFont(fc);
  QFont ft("Tahoma", 9);
  ft.setBold(true);
  gridRelacao->horizontalHeader()->setFont(ft);
  meio->addWidget(gridRelacao, 1);
  raiz->addLayout(meio, 1);
  espera_ = std::make_unique<TEspera>(gridRelacao);
  trabalho_ = std::make_unique<TTrabalhoFundo>(this);

  connect(btnAtualizar, &QPushButton::clicked, this, Protegido([this] { btnAtualizarClick(); }));
  connect(btnGravar, &QPushButton::clicked, this, Protegido([this] { btnGravarClick(); }));
  connect(btnSair, &QPushButton::clicked, this, [this] { reject(); });
  // The window is frameless and has no system title bar, so the buttons of the drawn header take
  // over its work.
  LigaBotoesJanela(this, cab);
  resize(1280, 709);
}

// The run is ended first because it uses pares_ and mudancas_; the model goes next, while the
// table it reads still exists.
TfrmRelacaoICMS::~TfrmRelacaoICMS() {
  trabalho_.reset();
  Desliga();
}

// A show event can come more than once, and the flag limits the company text to the first. No
// rates are read here.
void TfrmRelacaoICMS::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrou_) return;
  mostrou_ = true;
  lblEmpresaAtiva->setText(TextoEmpresaAtiva());
}

bool TfrmRelacaoICMS::Ocupado() const { return trabalho_->Ocupado(); }

void TfrmRelacaoICMS::SetAguarde(bool on) {
  aguarde_ = on;
  espera_->Mostra(on);
}

// Leaves temp_ alone, so values typed before a failed save or load are still there when Liga
// builds a new model over it.
void TfrmRelacaoICMS::Desliga() {
  gridRelacao->setModel(nullptr);
  model_.reset();
}

// Without a table, as after a failed first load, the grid stays empty and "Grava Dados" stays
// disabled from Inicia.
void TfrmRelacaoICMS::Liga() {
  if (!temp_) return;
  model_ = std::make_unique<TModeloICMS>(*temp_);
  gridRelacao->setModel(model_.get());
  gridRelacao->hideColumn(0);  // shown as the row's heading
  gridRelacao->resizeColumnsToContents();
  // Starts at 1 because column 0 is hidden. A column fitted to 30 pixels is widened to 44, one of
  // 60 keeps its width.
  for (int c = 1; c < temp_->FieldCount(); ++c)
    gridRelacao->setColumnWidth(c, std::max(44, gridRelacao->columnWidth(c)));
  // Each attach makes a new model, so these connections are made anew; the old ones ended with the
  // old model.
  connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { AtualizaBotoes(); });
  connect(model_.get(), &QAbstractItemModel::rowsRemoved, this, [this] { AtualizaBotoes(); });
  AtualizaBotoes();
}

void TfrmRelacaoICMS::AtualizaBotoes() {
  try {
    btnGravar->setEnabled(temp_ && temp_->RecordCount() > 0);
  } catch (const std::exception&) {
    // deciding is best effort, as a paint is
  }
}

// Both queries fill local containers that replace the members only at the end, so a failure
// halfway leaves the previous states and pairs intact.
void TfrmRelacaoICMS::setColunasClient(TDBConnection& c) {
  std::vector<std::string> ufs;
  std::map<std::pair<std::string, std::string>, TPar> pares;
  TSQLQuery q(c);
  q.SetSQL("select uf.uf_sigla from uf where uf.uf_sigla <> :pEX order by uf.uf_sigla");
  q.Params.ParamByName("pEX").SetAsString("EX");
  q.Open();
  for (const auto& r : q.Rows()) ufs.push_back(r[0].AsString());
  TSQLQuery p(c);
  p.SetSQL(
      "select r.uficms_id, r.uficms_aliquota, o.uf_sigla, d.uf_sigla from uf_relacao_icms r "
      "inner join uf o on(o.uf_id = r.uficms_fk_uf_origem) inner join uf d on(d.uf_id = "
      "r.uficms_fk_uf_destino) order by o.uf_sigla, d.uf_sigla");
  p.Open();
  // Pairs with "EX" are not filtered out here. They stay in pares_ but have no cell in the matrix,
  // so a save never touches them.
  for (const auto& r : p.Rows()) {
    TPar& par = pares[{r[2].AsString(), r[3].AsString()}];
    par.id = r[0].AsInteger();
    // A null rate is kept apart from zero, because the save has to look for exactly what was read.
    par.nula = r[1].IsNull();
    if (!par.nula) par.aliquota = r[1].AsDecimal();
  }
  ufs_ = std::move(ufs);
  pares_ = std::move(pares);
}

// Expects mudancas_ to hold only keys found in pares_, as btnGravarClick gathers them; at() would
// throw on another key.
void TfrmRelacaoICMS::GravaDados(TDBConnection& c) {
  c.StartTransaction();
  try {
    std::string conflitos;
    for (const auto& [par, valor] : mudancas_) {
      const TPar& lido = pares_.at(par);
      // found only while it still holds the rate read with the matrix
      const int n =
          TSQLQuery::Exec(c,
                          "update uf_relacao_icms set uficms_aliquota = ? where uficms_id = ? and "
                          "uficms_aliquota is not distinct from ?",
                          {TDBValue::Decimal(valor), TDBValue::Integer(lido.id),
                           lido.nula ? TDBValue() : TDBValue::Decimal(lido.aliquota)});
      // The loop goes on after a conflict so that the message can name all the pairs, as in "SP x
      // MG, SP x RJ". A pair deleted meanwhile counts as one too.
      if (n != 1) conflitos += (conflitos.empty() ? "" : ", ") + par.first + " x " + par.second;
    }
    if (!conflitos.empty())
      throw std::runtime_error(
          "A alíquota foi alterada por outro usuário desde a leitura (" + conflitos +
          "). Nada foi gravado: clique em Atualizar e informe os valores novamente.");
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
  // Only after the commit do the written rates become the ones to compare with. After saving 12 as
  // 7, a later change to 9 must look for 7; with the old 12 it would be reported as a conflict.
  for (const auto& [par, valor] : mudancas_) {
    TPar& p = pares_.at(par);
    p.aliquota = valor;
    p.nula = false;
  }
}

// Shared course of load and save. The caller has already checked that nothing is running and
// detached the grid.
void TfrmRelacaoICMS::Inicia(bool gravar) {
  SetAguarde(true);
  btnGravar->setEnabled(false);
  btnAtualizar->setEnabled(false);
  TDBConnection& principal = dm_.FDConexao;
  trabalho_->Inicia(
      [this, gravar, &principal] {
        // This connection lives as long as the background function, so neither the load nor the
        // save may keep a reference to it.
        auto propria = ConexaoIgual(principal);
        if (gravar)
          GravaDados(*propria);
        else
          setColunasClient(*propria);
      },
      [this, gravar](const std::string& erro) {
        // A save needs no rebuild, as temp_ already holds the typed values; a failed load keeps
        // the former table.
        if (!gravar && erro.empty()) {
          // the working table of what was read
          auto t = std::make_unique<TClientDataSet>();
          TFieldDef d;
          d.Name = "UF";
          d.DataType = TFieldType::ftString;
          d.Size = 5;
          t->AddFieldDef(d);
          // Each state becomes a column named by its abbreviation, the name btnGravarClick later
          // uses as the destination of a pair. Three states give four columns and three rows.
          for (const std::string& uf : ufs_) {
            d.Name = uf;
            d.DataType = TFieldType::ftFMTBcd;
            d.Size = 18;
            d.Scale = 4;
            t->AddFieldDef(d);
          }
          t->CreateDataSet();
          for (const std::string& origem : ufs_) {
            t->Append();
            t->FieldByName("UF").SetAsString(origem);
            for (const std::string& destino : ufs_) {
              auto it = pares_.find({origem, destino});
              // A pair that isn't stored and one stored without a rate both leave the cell empty;
              // only pares_ tells them apart.
              if (it != pares_.end() && !it->second.nula)
                t->FieldByName(destino).SetAsDecimal(it->second.aliquota);
            }
            t->Post();
          }
          t->First();
          // The old table can be freed here because Desliga has already removed the model that
          // read it.
          temp_ = std::move(t);
        }
        if (gravar && erro.empty()) mudancas_.clear();
        SetAguarde(false);
        btnAtualizar->setEnabled(true);
        // "Grava Dados" is enabled again through this call, and only if the table has rows.
        Liga();
        if (!erro.empty()) TMensagem::Atencao("Erro. " + erro, TMsgIcone::miErro);
      });
}

// A successful load replaces the table, so typed values that were not saved are gone.
void TfrmRelacaoICMS::btnAtualizarClick() {
  if (trabalho_->Ocupado()) return;
  Desliga();
  Inicia(false);
}

void TfrmRelacaoICMS::btnGravarClick() {
  if (trabalho_->Ocupado()) return;
  if (!temp_) return;  // nothing read, nothing to write
  TClientDataSet& t = *temp_;
  // Settles a row still being edited, so that its last value takes part in the comparison.
  t.CheckBrowseMode();
  // the changes of stored pairs; an emptied one stops the save before anything is written
  std::vector<std::pair<std::pair<std::string, std::string>, TDecimal>> mudancas;
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string origem = t.FieldByName("UF").AsString();
    for (int i = 1; i < t.FieldCount(); ++i) {
      const TField& f = t.Fields(i);
      auto it = pares_.find({origem, f.FieldName()});
      if (it == pares_.end()) continue;  // a pair that is not stored is never created
      // This also stops on a pair that was read without a rate and is still empty: it needs one
      // before any save goes through. The grid is still attached and mudancas_ unchanged at this
      // point, so the operator can simply fill in the cell.
      if (f.IsNull()) {
        t.First();
        throw std::runtime_error("Erro. Informe a alíquota de " + origem + " x " + f.FieldName() +
                                 ": a célula está vazia. Nada foi gravado.");
      }
      const TDecimal v = f.AsDecimal();
      // Where 12 was read, a cell with 7 is collected and one with 12 is skipped. For a pair read
      // as null any rate counts as a change, zero included.
      if (it->second.nula || !(v == it->second.aliquota)) mudancas.push_back({it->first, v});
    }
  }
  t.First();
  // Handed over before the run starts, since GravaDados reads the list on the background thread.
  // With no changes the run still takes place and commits an empty transaction.
  mudancas_ = std::move(mudancas);
  Desliga();
  Inicia(true);
}

void TfrmRelacaoICMS::closeEvent(QCloseEvent* e) {
  if (trabalho_->Ocupado()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Esc and the header's close button come straight here, so the test in closeEvent alone would not
// hold them back.
void TfrmRelacaoICMS::reject() {
  if (trabalho_->Ocupado()) return;  // the run still uses the working table
  QDialog::reject();
}
