/*
 * Parses the XML stored with an imported invoice, shows its contents, and writes back the purpose
 * and exit date. carregaDados must come before a save: it takes the id from the grid's current
 * row, and btnOKClick updates the row with that id. Until they are saved, the operator's edits
 * live in the widgets alone and never enter the grid's dataset. The save goes by a direct SQL
 * update, after which the dataset is refreshed to show it. Loading raises its errors to the
 * caller, while saving shows them itself.
 */
#include "app/nfe/uresumonfeimportado.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/internal/TelaNFe.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TMensagem.h"

namespace {}  // namespace

namespace {

// Formats for display with Brazilian separators and two decimals: 1234.5 becomes "1.234,50".
// Quantities and unit prices with more decimals are shown rounded, so the text is not a source for
// calculation.
QString Valor(const TDecimal& d) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d.ToDouble(), 'f', 2);
}

// Adds a caption and its value label, and returns the label. Each logical column takes two grid
// columns, caption at coluna * 2 and value next to it. With vaos = 2 the value spans 2 * 2 - 1 = 3
// cells, covering the caption and value of the second column. The grid already belongs to a group
// box, which becomes the parent and owner of both labels.
QLabel* Campo(QGridLayout* g, int linha, int coluna, const char* titulo, const char* nome,
              int vaos = 1) {
  auto* l = new QLabel;
  l->setObjectName(nome);
  l->setMinimumWidth(160);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  g->addWidget(new QLabel(titulo), linha, coluna * 2);
  g->addWidget(l, linha, coluna * 2 + 1, 1, vaos * 2 - 1);
  return l;
}

// "dd/mm/yyyy" -> date; an empty text (only separators and blanks) is no date.
bool LeData(const std::string& texto, TDBValue& v) {
  std::string digitos;
  for (char c : texto)
    if (c != '/' && c != ' ') digitos += c;
  // Nothing typed is a valid answer and yields a null value, which the update stores as null.
  if (digitos.empty()) {
    v = TDBValue();
    return true;
  }
  // The text must match the pattern in full and be a real date: "31/02/2026" or a half-typed date
  // returns false and leaves v untouched. Capital MM is the month in Qt, where mm would be
  // minutes.
  const QDate d = QDate::fromString(QString::fromStdString(texto).trimmed(), "dd/MM/yyyy");
  if (!d.isValid()) return false;
  v = TDBValue::Date(TDateTime::EncodeDate(d.year(), d.month(), d.day()));
  return true;
}

}  // namespace

// Builds the widgets once, with no invoice data; carregaDados fills them. The layouts hand the
// widgets to the dialog, so Qt deletes them with it.
TfrmResumoNFeImportado::TfrmResumoNFeImportado(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), dm_(dm) {
  setObjectName("frmResumoNFeImportado");
  setWindowTitle("Resumo NF-e");
  auto* raiz = new QVBoxLayout(this);
  auto* cabecalho = new QLabel("Resumo NF-e [ Dados Importado ]");
  cabecalho->setStyleSheet("font-weight: bold; font-size: 14pt;");
  raiz->addWidget(cabecalho);
  lblEmpresa = new QLabel;
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);

  auto* dest = new QGroupBox(" Destinatário");
  auto* gd = new QGridLayout(dest);
  // the names take the whole width: 60 characters each
  lblRazao = Campo(gd, 0, 0, "Razão Social:", "lblRazao", 2);
  lblFantasia = Campo(gd, 1, 0, "Nome Fantasia:", "lblFantasia", 2);
  lblCNPJ = Campo(gd, 2, 0, "CNPJ:", "lblCNPJ");
  lblIE = Campo(gd, 2, 1, "Inscrição Estadual:", "lblIE");
  lblLogradouro = Campo(gd, 3, 0, "Logradouro:", "lblLogradouro");
  lblBairro = Campo(gd, 3, 1, "Bairro:", "lblBairro");
  lblMunicipio = Campo(gd, 4, 0, "Município:", "lblMunicipio");
  lblUF = Campo(gd, 4, 1, "UF:", "lblUF");
  raiz->addWidget(dest);

  auto* dados = new QGroupBox("Dados NF-e");
  auto* gn = new QGridLayout(dados);
  lblNumero = Campo(gn, 0, 0, "Número:", "lblNumero");
  lblSerie = Campo(gn, 0, 1, "Série:", "lblSerie");
  cbFinalidade = new QComboBox;
  cbFinalidade->setObjectName("cbFinalidade");
  const char* const finalidades[][2] = {{"1: NF-e Normal", "1"},
                                        {"2: NF-e Complementar", "2"},
                                        {"3: NF-e de Ajuste", "3"},
                                        {"4: Devolução / Retorno", "4"}};
  // The item data holds the code that goes to the database. Loading searches by it and saving
  // reads it, so the visible text can change without touching stored values.
  for (const auto& f : finalidades) cbFinalidade->addItem(f[0], QString(f[1]));
  gn->addWidget(new QLabel("Finalidade NF-e:"), 1, 0);
  gn->addWidget(cbFinalidade, 1, 1);
  edtDataSaida = new QLineEdit;
  edtDataSaida->setObjectName("edtDataSaida");
  // A masked field keeps its separators even when blank, which is why LeData ignores slashes and
  // spaces before deciding that there is no date.
  DefineMascara(edtDataSaida, "99/99/9999;_");
  edtDataSaida->setMaximumWidth(120);
  gn->addWidget(new QLabel("Data de Saída:"), 1, 2);
  gn->addWidget(edtDataSaida, 1, 3);
  raiz->addWidget(dados);

  gridItens = new QTableWidget(0, 5);
  gridItens->setObjectName("gridItens");
  gridItens->setHorizontalHeaderLabels(
      {"Código", "Descrição", "Qtde", "Valor Unitário", "Valor Total"});
  gridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridItens->verticalHeader()->setVisible(false);
  gridItens->horizontalHeader()->setStretchLastSection(true);
  gridItens->setMinimumSize(720, 200);
  raiz->addWidget(gridItens, 1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = new QPushButton("Gravar Informação");
  btnOK->setObjectName("btnOK");
  BitBtn1 = new QPushButton("Fechar");
  BitBtn1->setObjectName("BitBtn1");
  // A second name for the same button, not another widget.
  btnFechar = BitBtn1;
  botoes->addWidget(btnOK);
  botoes->addWidget(BitBtn1);
  raiz->addLayout(botoes);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  // Leaves without reading the fields, so what was typed goes away with the dialog.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });

  nfe_ = std::make_unique<TZUZaNFe>();
  adjustSize();
}

// Defined here because the header only declares TZUZaNFe, and unique_ptr needs the complete type
// to delete it.
TfrmResumoNFeImportado::~TfrmResumoNFeImportado() = default;

void TfrmResumoNFeImportado::showEvent(QShowEvent* e) {
  // Read at show time, so the label follows the company active then and not the one at
  // construction.
  lblEmpresa->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  QDialog::showEvent(e);
}

void TfrmResumoNFeImportado::carregaDados() {
  try {
    TClientDataSet& g = dm_.cdsGridImpNF;
    // Table and parsed invoices are emptied first, so loading again does not append to the
    // previous contents.
    gridItens->setRowCount(0);
    nfe_->NotasFiscais().Clear();
    if (!g.Active() || g.IsEmpty()) throw std::runtime_error("nenhuma NF-e selecionada.");
    // Kept for the save, which therefore still targets this invoice if the grid's cursor moves
    // meanwhile.
    id_ = g.FieldByName("IMPNF_ID").AsInteger();
    const std::string arquivo = g.FieldByName("IMPNF_ARQ_IMPORTADO").AsString();
    // Three cases count as unreadable: no stored content, a failed parse, and a parse that yields
    // no invoice. The order matters, as the count is meaningful only after loading.
    if (arquivo.empty() || !nfe_->NotasFiscais().LoadFromString(arquivo, false) ||
        nfe_->NotasFiscais().Count() == 0)
      throw std::runtime_error("Não foi possivel carregar o arquivo!");
    const TNFe& n = nfe_->NotasFiscais()[0].NFe();
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    lblNumero->setText(QString::number(n.Ide.nNF));
    lblSerie->setText(QString::number(n.Ide.serie));
    lblCNPJ->setText(q(TacUtils::MascaraCNPJ(n.Dest.CNPJCPF)));
    lblRazao->setText(q(n.Dest.xNome));
    // the file carries no trade name for the recipient
    lblFantasia->setText(q(n.Dest.xNome));
    lblLogradouro->setText(q(n.Dest.EnderDest.xLgr));
    lblBairro->setText(q(n.Dest.EnderDest.xBairro));
    lblMunicipio->setText(q(n.Dest.EnderDest.xMun));
    lblUF->setText(q(n.Dest.EnderDest.UF));
    lblIE->setText(q(n.Dest.IE));
    int linha = 0;
    for (const auto& det : n.Det) {
      gridItens->insertRow(linha);
      const QString textos[] = {q(det.Prod.cProd), q(det.Prod.xProd), Valor(det.Prod.qCom),
                                Valor(det.Prod.vUnCom), Valor(det.Prod.vProd)};
      for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(textos[c]);
        // Columns 2 to 4 are the quantity and the two amounts, aligned right so that the decimals
        // line up.
        if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridItens->setItem(linha, c, item);
      }
      ++linha;
    }
    gridItens->resizeColumnsToContents();
    // findData gives -1 for a code outside "1" to "4", or an empty one; the list then falls back
    // to its first item, the normal invoice.
    const int f = cbFinalidade->findData(q(g.FieldByName("IMPNF_FINALIDADE_NFE").AsString()));
    cbFinalidade->setCurrentIndex(f < 0 ? 0 : f);
    const TField& saida = g.FieldByName("IMPNF_DATA_SAIDA");
    if (saida.IsNull()) {
      edtDataSaida->clear();
    } else {
      int a, m, d;
      saida.AsDateTime().DecodeDate(a, m, d);
      edtDataSaida->setText(QDate(a, m, d).toString("dd/MM/yyyy"));
    }
    adjustSize();  // the names are known only now
  } catch (const std::exception& e) {
    // Every failure leaves with the same prefix. The unreadable-file error already carries that
    // sentence, so there it appears twice.
    throw std::runtime_error(std::string("Não foi possivel carregar o arquivo! ") + e.what());
  }
}

// Errors are shown here and do not reach the caller. The dialog is accepted either way, so the
// result of exec() does not tell whether the row was changed.
void TfrmResumoNFeImportado::btnOKClick() {
  try {
    TDBValue saida;
    // Checked before the update, so an invalid date also keeps the purpose from being stored.
    if (!LeData(edtDataSaida->text().toStdString(), saida))
      throw std::runtime_error("Data de Saída inválida: " + edtDataSaida->text().toStdString());
    TClientDataSet& g = dm_.cdsGridImpNF;
    // The situation is tested inside the statement, at the moment of writing. An invoice that left
    // situation '0' after the form was loaded matches no row and keeps its values.
    TSQLQuery::Exec(dm_.FDConexao,
                    "update import_nf set impnf_finalidade_nfe = ?, impnf_data_saida = ? where "
                    "impnf_id = ? and impnf_situacao = '0'",
                    {TDBValue::Text(cbFinalidade->currentData().toString().toStdString()), saida,
                     TDBValue::Integer(id_)});
    // The update bypassed the dataset, so it is read again to show the new values, and the cursor
    // is then put back on the invoice.
    if (g.Active()) {
      g.Refresh();
      g.Locate("IMPNF_ID", {TDBValue::Integer(id_)});
    }
  } catch (const std::exception& e) {
    TMensagem::Atencao(std::string("Erro ao gravar Finalidade da NF-e. ") + e.what(),
                       TMsgIcone::miErro);
  }
  accept();
}
