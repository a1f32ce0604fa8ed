/*
 * Runs a modal search dialog that lists invoices and copies the chosen one into the letter row.
 * The first show loads the whole set through the loader callback, a search calls the same callback
 * with the chosen field and text, and the grid follows the data set. Confirming a selection puts
 * the letter in edit if needed, copies the fields, sets the flag that ChamaForm returns and
 * closes. The listed set, its loader and its column names come from the derived class.
 */
#include "app/nfe/upesquisanfecartacorrecao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/udmnfe.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/TMensagem.h"

namespace {
using telanfe::Botao;
using telanfe::Cabecalho;
using telanfe::Clique;
using telanfe::Combo;
using telanfe::Edit;
using telanfe::Grade;
using telanfe::Protegido;
using telanfe::RealceFoco;
using telanfe::TModeloColunas;
}  // namespace

// The two data sets are held by reference and must outlive the dialog; the column names are
// copied, since the derived constructors pass a temporary.
TfrmPesquisaNFe::TfrmPesquisaNFe(TClientDataSet& cds, TCarrega carrega,
                                 const TColunasPesquisaNFe& colunas, TClientDataSet& carta,
                                 QWidget* parent)
    : QDialog(parent), cds_(cds), carrega_(std::move(carrega)), colunas_(colunas), carta_(carta) {
  setWindowTitle("Pesquisa NF-e");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 6);
  raiz->addWidget(Cabecalho(this, "Pesquisa NF-e", lblEmpresaAtiva, btnFechar));

  auto* corpo = new QWidget(this);
  auto* v = new QVBoxLayout(corpo);
  auto* busca = new QHBoxLayout;
  edtCampoPesquisa = Combo(corpo, "edtCampoPesquisa", 200);
  edtCampoPesquisa->addItems({"Número NF-e", "Chave NF-e", "Razão Social Destinatário"});
  edtCampoPesquisa->setCurrentIndex(0);
  edtPesquisa = Edit(corpo, "edtPesquisa", 360);
  btnPesquisa = Botao(corpo, "btnPesquisa", "Pesquisar");
  busca->addWidget(edtCampoPesquisa);
  busca->addWidget(edtPesquisa, 1);
  busca->addWidget(btnPesquisa);
  v->addLayout(busca);
  const std::vector<std::pair<std::string, std::string>> grade = {
      {colunas_.Numero, "Número NF-e"},
      {colunas_.Natureza, "Natureza Operação"},
      {colunas_.Destinatario, "Razão Social"},
      {colunas_.Chave, "Chave NF-e"}};
  gridPrincipal = Grade(corpo, "gridPrincipal", cds_, new TModeloColunas(cds_, grade, this));
  v->addWidget(gridPrincipal, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnSelecionar = Botao(corpo, "btnSelecionar", "Selecionar");
  btnCancelar = Botao(corpo, "btnCancelar", "Cancelar");
  botoes->addWidget(btnSelecionar);
  botoes->addWidget(btnCancelar);
  v->addLayout(botoes);
  raiz->addWidget(corpo, 1);
  RealceFoco(corpo);
  resize(900, 480);

  Clique(btnPesquisa, [this] { btnPesquisaClick(); });
  connect(edtPesquisa, &QLineEdit::returnPressed, this,
          [this] { Protegido([this] { btnPesquisaClick(); }); });
  Clique(btnSelecionar, [this] { btnSelecionarClick(); });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  connect(gridPrincipal, &QTableView::doubleClicked, this,
          [this] { Protegido([this] { btnSelecionarClick(); }); });
  // Clicking a header sorts by that column: section c is the position in grade, so section 2 sorts
  // by the recipient's name. The list is captured by copy because it is local to the constructor.
  connect(gridPrincipal->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this, grade](int c) {
            if (c >= 0 && c < static_cast<int>(grade.size()) && cds_.Active())
              cds_.SetIndexFieldNames(grade[static_cast<size_t>(c)].first);
          });
}

// Detaches the grid before the child objects, the model among them, are destroyed.
TfrmPesquisaNFe::~TfrmPesquisaNFe() { gridPrincipal->setModel(nullptr); }

void TfrmPesquisaNFe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can be shown more than once; without the flag a later show would reload the full list
  // over a search result.
  if (mostrou_) return;
  mostrou_ = true;
  lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  Protegido([this] { carrega_(-1, ""); });
  edtPesquisa->setFocus();
}

bool TfrmPesquisaNFe::ChamaForm() {
  exec();
  return selecionou_;
}

bool TfrmPesquisaNFe::btnPesquisaClick() {
  const std::string texto = edtPesquisa->text().trimmed().toStdString();
  // An empty text sends -1 as the field and lists everything; otherwise the combo's position goes,
  // so 1 searches by key.
  return carrega_(texto.empty() ? -1 : edtCampoPesquisa->currentIndex(), texto);
}

void TfrmPesquisaNFe::btnSelecionarClick() {
  if (!cds_.Active() || cds_.IsEmpty()) return;
  const std::string numero = cds_.FieldByName(colunas_.Numero).AsString();
  if (!TMensagem::Pergunta("Confirmar a correção da NF-e de número: " + numero)) return;
  // A letter already in insert or edit is left in that state; in another state it is put in edit
  // before its fields are written.
  if (carta_.State() != TDataSetState::dsInsert && carta_.State() != TDataSetState::dsEdit)
    carta_.Edit();
  // Fields the letter lacks are skipped, while the source column must exist in the listed set.
  auto copia = [&](const char* para, const char* de) {
    if (TField* f = carta_.FindField(para)) f->SetValue(cds_.FieldByName(de).Value());
  };
  copia(colunas_.ChaveCarta, colunas_.Id);
  // the joined values the letter's list shows, so the dialog shows them before storing
  copia("NUMERO", colunas_.Numero);
  copia("NATUREZA", colunas_.Natureza);
  copia("CHAVE", colunas_.Chave);
  copia("TOTAL", colunas_.Total);
  copia("EMISSAO", colunas_.Emissao);
  copia("DESTINATARIO", colunas_.Destinatario);
  copia("NFCC_CHAVE_NFE", colunas_.Chave);
  copia("NFCC_NUMERO_NFE", colunas_.Numero);
  selecionou_ = true;
  accept();
}

// The column names are matched to TColunasPesquisaNFe by position and are all plain strings, so a
// swapped pair would still compile and copy the wrong value.
TfrmPesquisaNFeCartaCorrecao::TfrmPesquisaNFeCartaCorrecao(TdmNFe& dmNFe, TClientDataSet& carta,
                                                           QWidget* parent)
    : TfrmPesquisaNFe(
          dmNFe.cdsNF,
          [&dmNFe](int campo, const std::string& texto) {
            return dmNFe.CarregaNFAutorizadas(campo, texto);
          },
          {"NF_ID", "NF_NUMERO", "NF_NATUREZA_OPERACAO", "NF_CHAVE_NFE", "NF_VALOR_TOTAL_NF",
           "NF_DATA_EMISSAO", "NF_DEST_RAZAO_SOCIAL", "NFCC_FK_NF"},
          carta, parent) {
  setObjectName("frmPesquisaNFeCartaCorrecao");
}
