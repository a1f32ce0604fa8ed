/*
 * Shows the company's invoices page by page and starts what can be done with them: emission,
 * cancellation, deletion, cloning, printing, saving files and consulting SEFAZ. The widgets fill
 * Filtro, AbrePaginaGridNFe turns it into a query on the shared dataset cdsGridNFe, and the
 * dataset's current row decides which buttons are enabled and what each action works on. Marks for
 * emission are kept by invoice id, apart from the rows, so they survive paging and sorting.
 * Consultations run on a background thread with a connection of their own and hand their results
 * back to the user-interface thread, where all widgets and datasets are used.
 */
#include "app/nfe/unfe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TKvWait.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/ucancelandonfe.h"
#include "app/nfe/uconfigurandozuza.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TDialogoArquivo.h"
#include "platform/ui/TFiguras.h"
#include "platform/ui/TLayoutUsuario.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace fs = std::filesystem;
using gerencianfe::PastaDocumentosEmpresa;

// Entry points of the other screens this one opens. An action whose entry is not set raises
// kMsgTelaIndisponivel instead of calling it.
TTelasNFe TelasNFe;
// The screen currently open. The constructor sets it, and the destructor clears it only when it
// still points to the screen being destroyed.
TfrmNFe* frmNFe = nullptr;

namespace {

// Messages of the screen.
const char* const kMsgSemPagamento =
    "Não é possível selecionar a NF-e!\r\rNão foram geradas informações de pagamentos.\r\r"
    "Para gerar essa informação, \raltere a nota e clique no botão resumo.\r\r"
    "No quadro pagamento\rinforme o tipo de pagamento para NF-e.";
// Asked when another status filter is on; with the not-issued filter already chosen,
// kMsgMarqueAsNotas is shown instead.
const char* const kMsgNadaMarcado =
    "Nenhuma nota fiscal não emitida está marcada para emitir.\rDeseja ver as notas não "
    "emitidas, para marcar as que vai emitir?";
const char* const kMsgMarqueAsNotas =
    "Nenhuma nota fiscal está marcada para emitir: marque as notas a emitir na coluna "
    "\"Selecione\" e clique em \"Emitir\" de novo.";
const char* const kMsgSemConfiguracao =
    "Antes de Emitir NF-e, é necessário obter algumas configurações, onde pode ser acessado:\r"
    "Tela Inicial -> Menu Gerenciamento -> Configuração do Sistema.";
const char* const kMsgEmProcessamentoResolvidas =
    "NF-e que estavam em processamento foram resolvidas com a Sefaz:";
const char* const kMsgTelaIndisponivel = "Esta tela ainda não está disponível nesta versão.";

// The grid's columns in order: field, caption.
const std::vector<std::pair<const char*, const char*>> kColunas = {
    {"NF_EMITIDA", "Situação"},
    {"SELECIONE", "Selecione"},
    {"NF_ID", "ID"},
    {"NF_NUMERO", "Número NF"},
    {"NF_VALOR_TOTAL_NF", "Valor Total da NF-e"},
    {"NF_NATUREZA_OPERACAO", "Natureza da Operação"},
    {"NF_DATA_LANCAMENTO", "Data de Lançamento"},
    {"NF_CHAVE_NFE", "Chave NF-e"},
    {"NF_DATA_HORA_EMISSAO", "Data /Hora da Emissão"},
    {"NF_DEST_RAZAO_SOCIAL", "Razão Social"},
    {"NF_DEST_CNPJCPF", "CNPJ"},
    {"NF_DEST_NOME_FANTASIA", "Nome Fantasia"},
};

// Search columns of cbPesquisa items 2 to 7 (item 1, the id, is compared as a number).
const char* ColunaPesquisa(int item) {
  // The names returned are fixed texts, so nothing the operator types becomes part of a column
  // name. An item outside 2 to 7 gets a null pointer, which the query takes as no text condition.
  switch (item) {
    case 2:
      return "nf.nf_numero";
    case 3:
      return "nf.nf_natureza_operacao collate win_ptbr";
    case 4:
      return "nf.nf_dest_razao_social collate win_ptbr";
    case 5:
      return "nf.nf_dest_nome_fantasia collate win_ptbr";
    case 6:
      return "nf.nf_dest_cnpjcpf collate win_ptbr";
    case 7:
      return "nf.nf_dest_municipio collate win_ptbr";
    default:
      return nullptr;
  }
}

// Turns the position in cbSituacao into the stored status: item 3, "Canceladas", gives "2" and
// item 6, "Não Liberada", gives "9". Item 0 and positions outside the table give a null pointer,
// meaning every status. The array must keep the order in which the combo is filled.
const char* SituacaoDoItem(int item) {
  static const char* s[] = {nullptr, "0", "1", "2", "4", "5", "9"};
  return item > 0 && item < 7 ? s[item] : nullptr;
}

// An empty text, a sign or a blank is not accepted, so a text that passes can go to stoll,
// provided its length is limited as well.
bool SoDigitos(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

TDateTime DeQDate(const QDate& d) { return TDateTime::EncodeDate(d.year(), d.month(), d.day()); }

// One icon per status, also used by the status filter.
QIcon IconeSituacao(const std::string& s) { return QIcon(TFiguras::SituacaoNFe(s)); }

}  // namespace

// The grid's model: the status as an icon, the mark as a check box, contingency rows coloured.
class TModeloGridNFe : public TDataSetModel {
 public:
  // Keeps references to the dataset and to the screen's set of marks, so both must outlive the
  // model.
  TModeloGridNFe(TClientDataSet& ds, const std::set<int64_t>& marcadas)
      : TDataSetModel(ds), ds_(ds), marcadas_(marcadas) {}

  // Answers the special columns and roles here and leaves the rest to the base model. An empty
  // value returned early is deliberate, because falling through would show the raw field.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    TField* f = FieldOfColumn(index.column());
    if (!f) return {};
    const std::string& nome = f->FieldName();
    if (nome == "SELECIONE") {
      // The check comes from the set of marked ids and not from the field, which the query fills
      // with a constant "N".
      if (role == Qt::CheckStateRole)
        return marcadas_.count(Valor(index.row(), "NF_ID").AsInteger()) ? Qt::Checked
                                                                        : Qt::Unchecked;
      // Without this the constant "N" would be written beside the check box.
      if (role == Qt::DisplayRole) return {};
    }
    if (nome == "NF_EMITIDA") {
      if (role == Qt::DecorationRole)
        return IconeSituacao(Valor(index.row(), "NF_EMITIDA").AsString());
      // The icon replaces the status code, so the code itself is not displayed.
      if (role == Qt::DisplayRole) return {};
    }
    if (role == Qt::DisplayRole) {
      // money and dates as the operator reads them
      const TDBValue v = Valor(index.row(), nome.c_str());
      if (nome == "NF_VALOR_TOTAL_NF")
        return v.IsNull() ? QVariant()
                          : QString::fromStdString(udmnfe::FormataValor(v.AsDecimal()));
      // The first ten characters keep the date and drop the time of day.
      if (nome == "NF_DATA_LANCAMENTO")
        return v.IsNull() ? QVariant()
                          : QString::fromStdString(
                                gerencianfe::TextoDataHora(v.AsDateTime()).substr(0, 10));
      if (nome == "NF_DATA_HORA_EMISSAO")
        return v.IsNull() ? QVariant()
                          : QString::fromStdString(gerencianfe::TextoDataHora(v.AsDateTime()));
    }
    if (role == Qt::ForegroundRole) {
      // Colour needs both values: status "1" with emission type "2" is red, and with "3" or "4"
      // green. An invoice with status "0" keeps the default colour whatever its type, since it has
      // not been issued yet.
      const std::string emitida = Valor(index.row(), "NF_EMITIDA").AsString();
      const std::string tipo = Valor(index.row(), "NF_TIPO_EMISSAO").AsString();
      // the colours of the emission screen: FS-DA and the virtual contingencies
      if (emitida != "0" && tipo == "2") return QColor(0xFB, 0x28, 0x28);
      if (emitida != "0" && (tipo == "3" || tipo == "4")) return QColor(0x0B, 0xC1, 0x7D);
    }
    return TDataSetModel::data(index, role);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // the grid is read-only; the mark is toggled by the click handler
    return TDataSetModel::flags(index) & ~Qt::ItemIsEditable;
  }
  // Marks live outside the dataset, so changing them raises no dataset event and the view has to
  // be told to repaint. With no rows the last index would be invalid, hence the test.
  void Atualiza() {
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

 private:
  // Reads by row number instead of moving the dataset, because painting must not change the
  // current invoice. A column missing from the query gives an empty value.
  TDBValue Valor(int linha, const char* campo) const {
    TField* f = ds_.FindField(campo);
    return f ? ds_.ValueAt(linha, f->Index()) : TDBValue();
  }
  TClientDataSet& ds_;
  const std::set<int64_t>& marcadas_;
};

// ---------------------------------------------------------------------------------------------
// The grid's query
// ---------------------------------------------------------------------------------------------

bool AbrePaginaGridNFe(TClientDataSet& cds, const std::string& idEmpresaAtiva,
                       const TFiltroGridNFe& f) {
  // Conditions are added as fixed text, and the values go in as named parameters collected in p,
  // which are assigned once the text is complete. SELECIONE is only a placeholder that gives the
  // check box its column.
  std::string sql =
      "select nf.nf_emitida, cast('N' as char(1)) as selecione, nf.nf_id, nf.nf_numero, "
      "nf.nf_valor_total_nf, nf.nf_natureza_operacao, nf.nf_data_lancamento, nf.nf_chave_nfe, "
      "nf.nf_data_hora_emissao, nf.nf_dest_razao_social, nf.nf_dest_cnpjcpf, "
      "nf.nf_dest_nome_fantasia, nf.nf_serie, nf.nf_tipo_emissao, case when nf.nf_tipo_operacao "
      "= 'E' then 'Entrada' else 'Saída' end as operacao, nf.nf_ambiente, nf.nf_dest_municipio, "
      "nf.nf_dest_uf, nf.nf_data_emissao from nf where nf.nf_fk_empresa = :PEMPRESA";
  std::vector<std::pair<std::string, TDBValue>> p;
  // A company id that is not a number becomes -1 instead of making stoll throw.
  p.emplace_back("PEMPRESA",
                 TDBValue::Integer(SoDigitos(idEmpresaAtiva) ? std::stoll(idEmpresaAtiva) : -1));
  if (const char* s = SituacaoDoItem(f.Situacao)) {
    sql += " and nf.nf_emitida = :PSITUACAO";
    p.emplace_back("PSITUACAO", TDBValue::Text(s));
  }
  // the id and the number find an invoice whatever its date
  if (f.Pesquisa == 0 || f.Pesquisa >= 3) {
    // Both ends of the period are included. Period 1 compares the emission date and any other
    // value the launch date.
    sql += f.Periodo == 1 ? " and nf.nf_data_emissao between :PDE and :PATE"
                          : " and nf.nf_data_lancamento between :PDE and :PATE";
    // The time of day is dropped so that the limits are whole days.
    p.emplace_back("PDE", TDBValue::Date(f.De.DateOnly()));
    p.emplace_back("PATE", TDBValue::Date(f.Ate.DateOnly()));
  }
  if (f.Pesquisa > 0 && !f.Texto.empty()) {
    if (f.Pesquisa == 1) {
      // At most nine digits are converted, so the value always fits a 32-bit integer. A longer
      // number takes the other branch and finds nothing instead of overflowing.
      if (SoDigitos(f.Texto) && f.Texto.size() < 10) {
        sql += " and nf.nf_id = :PTEXTO";
        p.emplace_back("PTEXTO", TDBValue::Integer(std::stoll(f.Texto)));
      } else {
        sql += " and 1 = 0";  // no invoice has such an id
      }
    } else if (const char* col = ColunaPesquisa(f.Pesquisa)) {
      sql += std::string(" and ") + col + " like :PTEXTO";
      // "Contém" applies to the text columns only. For "silva" it gives "%silva%", while "Começa
      // com" gives "silva%". The invoice number, item 2, is always searched from its start.
      const bool contem = f.Contem && f.Pesquisa >= 3;
      p.emplace_back("PTEXTO", TDBValue::Text((contem ? "%" : "") + f.Texto + "%"));
    }
  }
  // only the grid's own columns can order it
  std::string ordem = "nf.nf_id";
  // The requested field is compared with the known columns and the text is built from the match,
  // so a value from elsewhere cannot enter the order clause. NF_NUMERO becomes nf.nf_numero, and
  // an unknown or empty name leaves the id as the order. SELECIONE is left out because it is not a
  // column of the table.
  for (const auto& [campo, titulo] : kColunas) {
    (void)titulo;
    if (f.Ordem == campo && f.Ordem != "SELECIONE") {
      std::string c = campo;
      // The cast is needed because tolower is undefined for negative char values.
      for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      ordem = "nf." + c;
    }
  }
  const char* sentido = f.Decrescente ? " desc" : "";
  // A short period finds its few rows through the date index and sorts them; walking the id
  // index instead would read the whole history to fill one page.
  const bool periodoCurto =
      (f.Pesquisa == 0 || f.Pesquisa >= 3) &&
      (f.Ate.DateOnly().Milliseconds() - f.De.DateOnly().Milliseconds()) <= 92LL * 86400000LL;
  // Adding 0 makes the order an expression instead of the bare column, so the id index no longer
  // serves for sorting, while the resulting order is the same.
  if (periodoCurto && ordem == "nf.nf_id") ordem = "nf.nf_id + 0";
  sql += " order by " + ordem + sentido;
  // The id breaks ties. Without it, invoices with equal values could change places between two
  // queries and appear on two pages or on none. The prefix test also matches "nf.nf_id + 0", which
  // needs no second key.
  if (ordem.rfind("nf.nf_id", 0) != 0) sql += std::string(", nf.nf_id") + sentido;
  // Rows count from 1 and both limits are included, so one row more than the page is read. With
  // 100 rows a page, page 0 would ask for 1 to 101 and page 1 for 101 to 201: the extra row is the
  // first of the next page.
  sql += " rows :PINI to :PFIM";
  p.emplace_back("PINI", TDBValue::Integer(int64_t(f.Pagina) * kLinhasPaginaNFe + 1));
  p.emplace_back("PFIM", TDBValue::Integer(int64_t(f.Pagina + 1) * kLinhasPaginaNFe + 1));

  // The filter set for the previous page hides its extra row by id. Left in place, it would hide
  // that same invoice when the next page opens with it.
  if (cds.Active()) cds.SetFiltered(false);
  cds.Close();
  cds.OnFilterRecord = nullptr;
  cds.SetCommandText(sql);
  for (const auto& [n, v] : p) cds.Params.ParamByName(n) = v;
  cds.Open();
  // All the fields start hidden and the grid's own columns are then shown with their captions. The
  // others, such as NF_TIPO_EMISSAO and NF_DATA_EMISSAO, stay readable by name for the colours and
  // the actions.
  for (int i = 0; i < cds.FieldCount(); ++i) cds.Fields(i).Visible = false;
  for (const auto& [campo, titulo] : kColunas) {
    TField& fd = cds.FieldByName(campo);
    fd.Visible = true;
    fd.DisplayLabel = titulo;
  }
  return !cds.IsEmpty();
}

// ---------------------------------------------------------------------------------------------
// Screen
// ---------------------------------------------------------------------------------------------

struct TfrmNFe::TConsulta {
  // One consultation. PreparaConsulta fills the inputs on the user-interface thread and Executa
  // works from these copies alone, so the background thread touches neither the grid nor the
  // shared datasets. ConcluiConsulta reads the results.
  std::string id, emitida, chave;
  std::string caminho, empresa;
  std::function<void(TZUZaNFe&)> prepara;
  std::vector<TErroEmissao> erros;
  // mensagem is the text the consultation answered with; erro is set only when an exception ended
  // the run, and then nothing else is shown.
  std::string mensagem, erro;
  void Executa();
};

// Uses the global dmNFe when there is one and otherwise creates and publishes its own, which the
// destructor takes back. The widgets are built before the data module's callback is installed,
// because the callback writes to them at once.
TfrmNFe::TfrmNFe(Tdm& dmPrincipal, QWidget* parent) : QDialog(parent), dm(dmPrincipal) {
  setObjectName("frmNFe");
  if (!dmNFe) {
    dmNFeProprio = std::make_unique<TdmNFe>(dm);
    dmNFe = dmNFeProprio.get();
  }
  frmNFe = this;
  TelaZuza(TTelaZuza::tzGerenciamento, ZUZaNFe1);
  // the DANFE of this screen (margins of the design; each preparation moves three of them)
  PreparaDanfeNFe(Danfe);
  // the operator looks at what this screen prints first, then picks the printer
  Danfe.MostraPreview = true;
  Danfe.MostraSetup = true;
  Danfe.MargemInferior = 8.0;
  Danfe.MargemSuperior = 8.0;
  Danfe.MargemEsquerda = 6.0;
  Danfe.MargemDireita = 5.1;
  // linked to the component, then fed from NotasDanfe: linking it afterwards would give it the
  // component's own (empty) events, and a cancelled invoice's event would print blank
  ZUZaNFe1.SetDANFE(&Danfe);
  Danfe.SetZUZaNFe(&NotasDanfe);
  // The file questions are replaceable functions; an empty answer means cancelled.
  PerguntaArquivo = [this](const std::string& proposto) {
    return QFileDialog::getSaveFileName(this, "Salvar XML da NF-e",
                                        QString::fromStdString(proposto), "Arquivo XML (*.xml)")
        .toStdString();
  };
  PerguntaArquivoPDF = [this](const std::string& proposto) {
    return PerguntaSalvarArquivo(this, "Salvar DANFE em PDF", "Arquivo PDF (*.pdf)", "pdf",
                                 proposto);
  };
  MontaTela();
  // the buttons follow the grid's current row while this screen is open
  dmNFe->BotoesGridNFe = [this](const TEstadoGridNFe& e) {
    // isHidden tells whether the panel was hidden explicitly. isVisible would also be false while
    // the dialog itself is not shown yet.
    if (!pnlAguarde->isHidden()) return;  // the wait panel gives them back when it ends
    btnAlterar->setEnabled(e.btnAlterar);
    btnExcluir->setEnabled(e.btnExcluir);
    btnCancelar->setEnabled(e.btnCancelar);
    btnImprimir->setEnabled(e.btnImprimir);
    Danfe1->setEnabled(e.Danfe1);
    Etiqueta1->setEnabled(e.Etiqueta1);
    popConsultarNFe->setEnabled(e.popConsultarNFe);
    EnviarNFeemitidaFSDA1->setEnabled(e.EnviarNFeemitidaFSDA1);
    SalvarDanfe1->setEnabled(e.SalvarDanfe1);
    SalvarXML1->setEnabled(e.SalvarXML1);
    EnviarXMLporEMail1->setEnabled(e.EnviarXMLporEMail1);
    SalvarXMLCancelado1->setEnabled(e.SalvarXMLCancelado1);
    // The PDF of a cancellation needs the cancelled file, so it follows the same permission as
    // saving that file.
    SalvarCancelamentoPDF1->setEnabled(e.SalvarXMLCancelado1);
    ClonarNotaFiscal1->setEnabled(e.ClonarNotaFiscal1);
    CopiarConteudodaColuna1->setEnabled(e.CopiarConteudodaColuna1);
    const std::string emitida = TemLinha() ? Campo("NF_EMITIDA") : "";
    // New numbering is offered only for status "0" or "9" with a number already given; the handler
    // checks this again against the database.
    NovaNumeracaoNFe1->setEnabled((emitida == "0" || emitida == "9") &&
                                  !Campo("NF_NUMERO").empty());
  };
  // Sets the buttons for the current state, since the callback otherwise waits for the next change
  // of row.
  dmNFe->dsGridNFeDataChange();
  // The file name carries the user's id, so each user keeps separate column widths; with nobody
  // logged in the id is empty.
  const std::string usuario = usuarioLogado ? usuarioLogado->getIdUsuario() : "";
  ArquivoLayout = TLayoutUsuario::PastaConfTela(TacUtils::PathEXE()) + "/Gerenciamento_NFe_CFG_" +
                  usuario + ".cfgtela";
}

// The thread is stopped and joined before anything else, since its function holds this pointer. A
// result already queued for the screen is dropped by Qt together with its receiver. The rest
// undoes the constructor's links before the objects they point to disappear.
TfrmNFe::~TfrmNFe() {
  pare_ = true;
  if (thread_.joinable()) thread_.join();
  ZUZaNFe1.SetDANFE(nullptr);
  // The callback captures this screen, and a shared data module goes on living after it.
  if (dmNFe) dmNFe->BotoesGridNFe = nullptr;
  // The view lets go of the model before it is destroyed, and the model goes before the data
  // module whose dataset it refers to.
  gridPrincipal->setModel(nullptr);
  modelo_.reset();
  if (frmNFe == this) frmNFe = nullptr;
  if (dmNFeProprio) {
    // The global pointer is cleared only when it is this screen's own module, so that a module
    // installed by someone else in the meantime stays in place.
    if (dmNFe == dmNFeProprio.get()) dmNFe = nullptr;
    dmNFeProprio.reset();
  }
}

// Builds the widgets, menus and connections once. The positions of the items in the three combos
// are the values Filtro carries, so inserting or reordering items also means changing the code
// that interprets them.
void TfrmNFe::MontaTela() {
  setWindowTitle(QString::fromStdString(std::string(kNomePrograma) + "Gerenciamento NF-e"));
  auto* raiz = new QVBoxLayout(this);
  lblTitulo = new QLabel("Gerenciamento NF-e");
  lblTitulo->setObjectName("lblTitulo");
  QFont ft = lblTitulo->font();
  ft.setBold(true);
  lblTitulo->setFont(ft);
  raiz->addWidget(lblTitulo);

  // filters
  gbFiltro = new QGroupBox("Filtro");
  gbFiltro->setObjectName("gbFiltro");
  auto* lf = new QHBoxLayout(gbFiltro);
  cbSituacao = new QComboBox;
  cbSituacao->setObjectName("cbSituacao");
  // The order matches SituacaoDoItem. Status "9" is missing here because FormShow adds it only for
  // some installations.
  const char* situacoes[][2] = {
      {"", "Todas"},       {"0", "Não Emitidas"},           {"1", "Emitidas"},
      {"2", "Canceladas"}, {"4", "Em Processamento SEFAZ"}, {"5", "Denegada"}};
  for (auto& s : situacoes) cbSituacao->addItem(IconeSituacao(s[0]), s[1]);
  lf->addWidget(new QLabel("Situação:"));
  lf->addWidget(cbSituacao);
  cbPeriodo = new QComboBox;
  cbPeriodo->setObjectName("cbPeriodo");
  // Position 0 filters by launch date and position 1 by emission date.
  cbPeriodo->addItems({"Data de Lançamento", "Data de Emissão"});
  lf->addWidget(cbPeriodo);
  edtDe = new QDateEdit(HojeDaMaquina());
  edtDe->setObjectName("edtDe");
  edtDe->setCalendarPopup(true);
  edtDe->setDisplayFormat("dd/MM/yyyy");
  edtAte = new QDateEdit(HojeDaMaquina());
  edtAte->setObjectName("edtAte");
  edtAte->setCalendarPopup(true);
  edtAte->setDisplayFormat("dd/MM/yyyy");
  lf->addWidget(new QLabel("De"));
  lf->addWidget(edtDe);
  lf->addWidget(new QLabel("Até"));
  lf->addWidget(edtAte);
  btnAtualizar = new QPushButton("Atualizar");
  btnAtualizar->setObjectName("btnAtualizar");
  lf->addWidget(btnAtualizar);
  lf->addStretch();
  raiz->addWidget(gbFiltro);

  auto* lp = new QHBoxLayout;
  lp->addWidget(new QLabel("Selecionar por"));
  cbPesquisa = new QComboBox;
  cbPesquisa->setObjectName("cbPesquisa");
  // The first three items, none, id and number, are treated apart from the rest: positions from 3
  // on combine with the period and offer "Contém".
  cbPesquisa->addItems({"Nenhum", "ID", "Número NF", "Natureza Operação", "Razão Social",
                        "Nome Fantasia", "CNPJ/CPF", "Município"});
  lp->addWidget(cbPesquisa);
  edtPesquisa = new QLineEdit;
  edtPesquisa->setObjectName("edtPesquisa");
  edtPesquisa->setMinimumWidth(260);
  lp->addWidget(edtPesquisa);
  btnPesquisar = new QPushButton("Pesquisar");
  btnPesquisar->setObjectName("btnPesquisar");
  lp->addWidget(btnPesquisar);
  rbComecaCom = new QRadioButton("Começa com");
  rbComecaCom->setObjectName("rbComecaCom");
  rbComecaCom->setChecked(true);
  rbContem = new QRadioButton("Contém");
  rbContem->setObjectName("rbContem");
  lp->addWidget(rbComecaCom);
  lp->addWidget(rbContem);
  lp->addStretch();
  auto* legFS = new QLabel("NF-e Emitida Contingência FS-DA");
  legFS->setObjectName("lblLegendaFSDA");
  legFS->setStyleSheet("color: #FB2828;");
  auto* legSVC = new QLabel("NF-e Emitida Contingência");
  legSVC->setObjectName("lblLegendaContingencia");
  legSVC->setStyleSheet("color: #0BC17D;");
  lp->addWidget(legSVC);
  lp->addWidget(legFS);
  raiz->addLayout(lp);

  // grid
  gridPrincipal = new QTableView;
  gridPrincipal->setObjectName("gridPrincipal");
  gridPrincipal->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridPrincipal->setSelectionMode(QAbstractItemView::SingleSelection);
  gridPrincipal->setContextMenuPolicy(Qt::CustomContextMenu);
  gridPrincipal->verticalHeader()->setDefaultSectionSize(22);
  gridPrincipal->horizontalHeader()->setSectionsClickable(true);
  gridPrincipal->horizontalHeader()->setSectionsMovable(true);
  // The model sees the live set of marks by reference; a change there needs only Atualiza to show.
  modelo_ = std::make_unique<TModeloGridNFe>(dmNFe->cdsGridNFe, marcadas_);
  gridPrincipal->setModel(modelo_.get());
  // the status as its picture, 20 pixels from the cell's left edge
  auto* figuras = new TDelegateFigura(TFiguras::SituacaoNFe, 20, -1, gridPrincipal);
  // The picture column is found by field name, so it does not depend on the order of the query's
  // columns.
  figuras->Coluna = [this](const QModelIndex& i) {
    TField* f = modelo_->FieldOfColumn(i.column());
    return f && f->FieldName() == "NF_EMITIDA";
  };
  gridPrincipal->setItemDelegate(figuras);
  raiz->addWidget(gridPrincipal, 1);

  auto* lpag = new QHBoxLayout;
  btnPaginaAnterior = new QPushButton("< Anterior");
  btnPaginaAnterior->setObjectName("btnPaginaAnterior");
  btnProximaPagina = new QPushButton("Próxima >");
  btnProximaPagina->setObjectName("btnProximaPagina");
  lblPagina = new QLabel("Página 1");
  lblPagina->setObjectName("lblPagina");
  lpag->addWidget(btnPaginaAnterior);
  lpag->addWidget(lblPagina);
  lpag->addWidget(btnProximaPagina);
  lpag->addStretch();
  raiz->addLayout(lpag);

  // buttons
  auto* lb = new QHBoxLayout;
  // Takes the pointer by reference, so the member itself receives the new button, and adds it to
  // the row in call order.
  auto botao = [&](QPushButton*& b, const char* nome, const char* texto) {
    b = new QPushButton(texto);
    b->setObjectName(nome);
    lb->addWidget(b);
  };
  botao(btnEmitir, "btnEmitir", "Emitir NF-e");
  botao(btnCancelar, "btnCancelar", "Cancelar NF-e");
  botao(btnNovo, "btnNovo", "Novo");
  botao(btnAlterar, "btnAlterar", "Alterar");
  botao(btnExcluir, "btnExcluir", "Excluir");
  btnImprimir = new QToolButton;
  btnImprimir->setObjectName("btnImprimir");
  btnImprimir->setText("Imprimir");
  btnImprimir->setPopupMode(QToolButton::InstantPopup);
  btnImprimir->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnImprimir->setMinimumWidth(100);
  lb->addWidget(btnImprimir);
  lb->addStretch();
  botao(btnFechar, "btnFechar", "Fechar");
  raiz->addLayout(lb);

  // wait panel
  pnlAguarde = new QFrame(this);
  // The panel belongs to the dialog but to no layout, so it floats over the grid. Setaguarde
  // centres and raises it each time.
  pnlAguarde->setObjectName("pnlAguarde");
  pnlAguarde->setFrameShape(QFrame::StyledPanel);
  pnlAguarde->setStyleSheet("#pnlAguarde { background: white; }");
  auto* la = new QVBoxLayout(pnlAguarde);
  auto* lblAguarde = new QLabel("Aguarde...");
  lblAguarde->setObjectName("lblAguarde");
  lblAguarde->setAlignment(Qt::AlignCenter);
  auto* anima = new QLabel;
  anima->setObjectName("pnlAnimacao");
  anima->setMinimumSize(64, 64);
  la->addWidget(anima);
  la->addWidget(lblAguarde);
  pnlAguarde->resize(220, 130);
  pnlAguarde->hide();
  espera_ = std::make_unique<TKvWait>();
  espera_->AddParents(anima);

  // menus
  popGrid = new QMenu(this);
  popGrid->setObjectName("popGrid");
  auto acao = [&](QMenu* m, QAction*& a, const char* nome, const char* texto) {
    a = m->addAction(texto);
    a->setObjectName(nome);
  };
  acao(popGrid, popConsultarNFe, "popConsultarNFe", "Consultar NF-e");
  acao(popGrid, SalvarDanfe1, "SalvarDanfe1", "Salvar Danfe");
  acao(popGrid, SalvarCancelamentoPDF1, "SalvarCancelamentoPDF1", "Salvar Cancelamento em PDF");
  acao(popGrid, SalvarXML1, "SalvarXML1", "Salvar XML");
  acao(popGrid, SalvarXMLCancelado1, "SalvarXMLCancelado1", "Salvar XML Cancelado");
  acao(popGrid, EnviarXMLporEMail1, "EnviarXMLporEMail1", "Enviar XML por E-Mail");
  popGrid->addSeparator();
  acao(popGrid, EnviarNFeemitidaFSDA1, "EnviarNFeemitidaFSDA1", "Enviar NF-e emitida FS-DA");
  popGrid->addSeparator();
  acao(popGrid, ClonarNotaFiscal1, "ClonarNotaFiscal1", "Clonar Nota Fiscal");
  popGrid->addSeparator();
  acao(popGrid, CopiarConteudodaColuna1, "CopiarConteudodaColuna1", "Copiar Conteúdo da Coluna");
  popGrid->addSeparator();
  acao(popGrid, InformarDataEmissao1, "InformarDataEmissao1", "Informar Data de Emissão NF-e");
  acao(popGrid, NovaNumeracaoNFe1, "NovaNumeracaoNFe1", "Nova Numeração NF-e");
  popImprimir = new QMenu(this);
  popImprimir->setObjectName("popImprimir");
  acao(popImprimir, EspelhodaNota1, "EspelhodaNota1", "Espelho da Nota");
  acao(popImprimir, Danfe1, "Danfe1", "Danfe");
  acao(popImprimir, Etiqueta1, "Etiqueta1", "Danfe Simplificado");
  btnImprimir->setMenu(popImprimir);

  // wiring: every handler's exception reaches the operator in an "Atenção" box
  auto liga = [this](auto* origem, auto sinal, void (TfrmNFe::*h)()) {
    // Each member handler runs inside ComoAtencao, because an exception must not travel through
    // Qt's signal delivery.
    connect(origem, sinal, this, [this, h] { ComoAtencao([this, h] { (this->*h)(); }); });
  };
  liga(btnAtualizar, &QPushButton::clicked, &TfrmNFe::AtualizaPagina);
  liga(btnPesquisar, &QPushButton::clicked, &TfrmNFe::AtualizaPagina);
  liga(btnEmitir, &QPushButton::clicked, &TfrmNFe::btnEmitirClick);
  liga(btnCancelar, &QPushButton::clicked, &TfrmNFe::btnCancelarClick);
  liga(btnNovo, &QPushButton::clicked, &TfrmNFe::btnNovoClick);
  liga(btnAlterar, &QPushButton::clicked, &TfrmNFe::btnAlterarClick);
  liga(btnExcluir, &QPushButton::clicked, &TfrmNFe::btnExcluirClick);
  liga(btnProximaPagina, &QPushButton::clicked, &TfrmNFe::ProximaPagina);
  liga(btnPaginaAnterior, &QPushButton::clicked, &TfrmNFe::PaginaAnterior);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  // activated fires only when the operator chooses an item. Code that sets the status itself, as
  // FormShow and OfereceNaoEmitidas do, calls FiltraDados afterwards and so causes a single query.
  connect(cbSituacao, qOverload<int>(&QComboBox::activated), this,
          [this](int) { ComoAtencao([this] { AtualizaPagina(); }); });
  connect(cbPesquisa, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { cbPesquisaChange(); });
  connect(edtPesquisa, &QLineEdit::returnPressed, this,
          [this] { ComoAtencao([this] { AtualizaPagina(); }); });
  liga(popConsultarNFe, &QAction::triggered, &TfrmNFe::popConsultarNFeClick);
  liga(SalvarDanfe1, &QAction::triggered, &TfrmNFe::SalvarDanfe1Click);
  liga(SalvarCancelamentoPDF1, &QAction::triggered, &TfrmNFe::SalvarCancelamentoPDF1Click);
  liga(SalvarXML1, &QAction::triggered, &TfrmNFe::SalvarXML1Click);
  liga(SalvarXMLCancelado1, &QAction::triggered, &TfrmNFe::SalvarXMLCancelado1Click);
  liga(EnviarXMLporEMail1, &QAction::triggered, &TfrmNFe::EnviarXMLporEMail1Click);
  liga(EnviarNFeemitidaFSDA1, &QAction::triggered, &TfrmNFe::EnviarNFeemitidaFSDA1Click);
  liga(ClonarNotaFiscal1, &QAction::triggered, &TfrmNFe::ClonarNotaFiscal1Click);
  liga(CopiarConteudodaColuna1, &QAction::triggered, &TfrmNFe::CopiarConteudodaColuna1Click);
  liga(InformarDataEmissao1, &QAction::triggered, &TfrmNFe::InformarDataEmissao1Click);
  liga(NovaNumeracaoNFe1, &QAction::triggered, &TfrmNFe::NovaNumeracaoNFe1Click);
  liga(EspelhodaNota1, &QAction::triggered, &TfrmNFe::EspelhodaNota1Click);
  liga(Danfe1, &QAction::triggered, &TfrmNFe::Danfe1Click);
  liga(Etiqueta1, &QAction::triggered, &TfrmNFe::Etiqueta1Click);
  connect(gridPrincipal, &QTableView::clicked, this, [this](const QModelIndex& i) {
    ComoAtencao([this, i] { gridPrincipalCellClick(i.row(), i.column()); });
  });
  // The position arrives in the viewport's coordinates and the menu needs screen coordinates.
  connect(gridPrincipal, &QTableView::customContextMenuRequested, this,
          [this](const QPoint& p) { popGrid->popup(gridPrincipal->viewport()->mapToGlobal(p)); });
  // A field name is taken from the clicked section, since OrdenaPor works with fields and not with
  // column positions.
  connect(gridPrincipal->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (TField* f = modelo_->FieldOfColumn(c)) {
      const std::string campo = f->FieldName();
      ComoAtencao([this, campo] { OrdenaPor(campo); });
    }
  });
  // Moves the dataset to the row selected in the view, whose rows count from 0 while RecNo counts
  // from 1. The comparison stops the round trip when the dataset moved first. The selection model
  // exists only after setModel, so this connection must come later.
  connect(gridPrincipal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [](const QModelIndex& atual, const QModelIndex&) {
            if (atual.isValid() && atual.row() + 1 != dmNFe->cdsGridNFe.RecNo())
              dmNFe->cdsGridNFe.SetRecNo(atual.row() + 1);
          });

  // Puts the search fields in the state of the first item, because no change signal has been
  // raised for it.
  cbPesquisaChange();
  resize(1280, 700);
}

// Runs an action and turns its exception into a message box. EAbort is caught first and stays
// silent: it ends an action on purpose, without anything to report.
void TfrmNFe::ComoAtencao(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what());
  }
}

// FormShow runs the first time only. Showing the screen again must not reset the filters or start
// another settling.
void TfrmNFe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrado_) return;
  mostrado_ = true;
  ComoAtencao([this] { FormShow(); });
}

// The order matters: the grid is filled before the widths are measured, and the configuration is
// tested before the work that needs it. The exception for a missing configuration also skips
// rewriting files and settling with SEFAZ, while the list stays usable.
void TfrmNFe::FormShow() {
  const bool temLayout = fs::exists(ArquivoLayout);
  lblTitulo->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  // The count keeps the item from being added twice. It becomes item 6, the position
  // SituacaoDoItem maps to "9".
  if (clienteEspecifico && cbSituacao->count() == 6)
    cbSituacao->addItem(IconeSituacao("9"), "Não Liberada");
  cbSituacao->setCurrentIndex(0);
  // The list opens with the invoices of yesterday and today.
  edtDe->setDate(HojeDaMaquina().addDays(-1));
  edtAte->setDate(HojeDaMaquina());
  FiltraDados();
  // the operator's own column widths, or widths that show titles and values
  if (temLayout) {
    TLayoutUsuario::CarregaGrade(*gridPrincipal, ArquivoLayout);
  } else {
    gridPrincipal->resizeColumnsToContents();
    // A long value does not make its column wider than 320 pixels.
    for (int c = 0; c < modelo_->columnCount(); ++c)
      gridPrincipal->setColumnWidth(c, std::min(gridPrincipal->columnWidth(c), 320));
  }
  const bool temConfiguracao = dm.CarregaConfiguracao();
  btnEmitir->setEnabled(temConfiguracao);
  if (!temConfiguracao) throw std::runtime_error(kMsgSemConfiguracao);
  // an authorised invoice whose XML file could not be written (a full disk) gets it now
  MostraProblemas(RegravaXmlAusentes(dm.FDConexao, idEmpresa));
  // invoices a run left in processing (a crash, a lost reply) are settled with SEFAZ now
  CompletaEmProcessamento();
}

// Every way of closing the dialog passes here. It is refused while a consultation runs, since its
// result still has to be shown on this screen; the Escape key reaches this point even with the
// Close button disabled.
void TfrmNFe::done(int r) {
  if (consultando_) return;  // the consultation ends first
  try {
    TLayoutUsuario::SalvaGrade(*gridPrincipal, ArquivoLayout);
  } catch (const std::exception&) {
    // a layout that cannot be written is not worth keeping the operator here
  }
  QDialog::done(r);
}

// Adapts the form to the kind of search. The id and the number find an invoice without the other
// filters being offered, so the filter group is disabled for them and a search button appears
// instead. From item 3 on, the period still applies and the choice between start and any part is
// shown. Changing the kind clears the text typed for the previous one.
void TfrmNFe::cbPesquisaChange() {
  const int i = cbPesquisa->currentIndex();
  edtPesquisa->clear();
  edtPesquisa->setVisible(i != 0);
  btnPesquisar->setVisible(i == 1 || i == 2);
  rbComecaCom->setVisible(i >= 3);
  rbContem->setVisible(i >= 3);
  gbFiltro->setEnabled(!(i == 1 || i == 2));
  if (i != 0) edtPesquisa->setFocus();
}

// Copies what the widgets hold. Page and order have no widget and are kept in Filtro by the paging
// and sorting methods, so they are left alone here.
void TfrmNFe::LeFiltro() {
  Filtro.Situacao = cbSituacao->currentIndex();
  Filtro.Periodo = cbPeriodo->currentIndex();
  Filtro.De = DeQDate(edtDe->date());
  Filtro.Ate = DeQDate(edtAte->date());
  Filtro.Pesquisa = cbPesquisa->currentIndex();
  Filtro.Contem = rbContem->isChecked();
  Filtro.Texto = edtPesquisa->text().toStdString();
}

// A new search starts on the first page, because the current page number may not exist in the new
// result.
void TfrmNFe::AtualizaPagina() {
  Filtro.Pagina = 0;
  FiltraDados();
}

// Reads the page again while trying to keep the operator's invoice selected. Returns whether the
// page has rows after the extra one is hidden.
bool TfrmNFe::FiltraDados() {
  LeFiltro();
  TClientDataSet& g = dmNFe->cdsGridNFe;
  // Taken before the query replaces the rows; -1 means that there was no current invoice.
  const int64_t atual = TemLinha() ? g.FieldByName("NF_ID").AsInteger() : -1;
  AbrePaginaGridNFe(g, idEmpresa, Filtro);
  // the row after the page only tells that there is a next one
  temProxima_ = g.RecordCount() > kLinhasPaginaNFe;
  idExtra_ = -1;
  if (temProxima_) {
    g.Last();
    idExtra_ = g.FieldByName("NF_ID").AsInteger();
    // The filter captures the id by value and so does not depend on idExtra_, which the next
    // refresh resets.
    const int64_t extra = idExtra_;
    g.OnFilterRecord = [extra](TClientDataSet& d) {
      return d.FieldByName("NF_ID").AsInteger() != extra;
    };
  }
  // Turned on after RecordCount has been read, since the count must include the extra row.
  g.SetFiltered(true);
  // The invoice may have left the page or the filter; the first row is then chosen.
  if (atual < 0 || !g.Locate("NF_ID", {TDBValue::Integer(atual)})) g.First();
  btnProximaPagina->setEnabled(temProxima_);
  btnPaginaAnterior->setEnabled(Filtro.Pagina > 0);
  lblPagina->setText(QString("Página %1").arg(Filtro.Pagina + 1));
  if (!g.IsEmpty()) gridPrincipal->selectRow(g.RecNo() - 1);
  TacUtils::AlargaColunas(gridPrincipal);
  return !g.IsEmpty();
}

void TfrmNFe::ProximaPagina() {
  if (!temProxima_) return;
  ++Filtro.Pagina;
  FiltraDados();
}

void TfrmNFe::PaginaAnterior() {
  if (Filtro.Pagina == 0) return;
  --Filtro.Pagina;
  FiltraDados();
}

// Clicking the same column again reverses the order, and another column starts ascending:
// NF_NUMERO gives ascending, then descending, and a click on NF_ID after that gives ascending.
void TfrmNFe::OrdenaPor(const std::string& campo) {
  if (campo == "SELECIONE") return;
  // Worked out before Ordem changes, because it compares the new field with the old one.
  Filtro.Decrescente = Filtro.Ordem == campo ? !Filtro.Decrescente : false;
  Filtro.Ordem = campo;
  Filtro.Pagina = 0;
  FiltraDados();
}

bool TfrmNFe::TemLinha() const {
  const TClientDataSet& g = dmNFe->cdsGridNFe;
  return g.Active() && !g.IsEmpty();
}

// Gives an empty text when there is no current row, so callers can compare statuses without
// testing first.
std::string TfrmNFe::Campo(const char* nome) const {
  TClientDataSet& g = dmNFe->cdsGridNFe;
  if (!g.Active() || g.IsEmpty()) return "";
  return g.FieldByName(nome).AsString();
}

// Chooses an invoice only among the rows of the loaded page; false means that it is not there,
// even if it exists on another page.
bool TfrmNFe::Seleciona(int64_t idNF) {
  TClientDataSet& g = dmNFe->cdsGridNFe;
  if (!g.Active() || !g.Locate("NF_ID", {TDBValue::Integer(idNF)})) return false;
  gridPrincipal->selectRow(g.RecNo() - 1);
  return true;
}

std::string TfrmNFe::PastaDocumentosEmpresa() const {
  return gerencianfe::PastaDocumentosEmpresa();
}

void TfrmNFe::GravaArquivo(const std::string& arquivo, const std::string& conteudo) {
  gerencianfe::GravaArquivo(arquivo, conteudo);
}

// Loads the whole invoice into the shared cdsNF, replacing the one there before. False means that
// it no longer exists.
bool TfrmNFe::CarregandoNFe(const std::string& idNF) {
  dmNFe->CarregaNF(idNF);
  return !dmNFe->cdsNF.IsEmpty();
}

bool TfrmNFe::CarregaDadosEmpresa(const std::string& IdEmpresa) {
  return dmNFe->CarregaDadosEmpresa(IdEmpresa);
}

// The hook runs last, so what it sets overrides the configuration just applied.
void TfrmNFe::ConfigurandoZuza(TpcnTipoEmissao tEmissao, TZUZaNFe& Zuza) {
  ::ConfigurandoZuza(dm, tEmissao, Zuza);
  if (AposConfigurandoZuza) AposConfigurandoZuza(Zuza);
}

// Switching off first enables everything and then narrows it down: emission needs a loaded
// configuration, and the row's buttons come from the data module's callback. The panel must be
// hidden by then, because the callback does nothing while it is showing.
void TfrmNFe::Setaguarde(bool ligado) {
  if (ligado) {
    pnlAguarde->move((width() - pnlAguarde->width()) / 2, (height() - pnlAguarde->height()) / 2);
    pnlAguarde->raise();
    pnlAguarde->show();
  } else {
    pnlAguarde->hide();
  }
  espera_->SetEnabled(ligado);
  for (QWidget* w :
       std::initializer_list<QWidget*>{gbFiltro, gridPrincipal, btnEmitir, btnCancelar, btnNovo,
                                       btnAlterar, btnExcluir, btnImprimir, btnFechar})
    w->setEnabled(!ligado);
  if (!ligado) {
    btnEmitir->setEnabled(dm.cdsConfig.Active() && !dm.cdsConfig.IsEmpty());
    dmNFe->dsGridNFeDataChange();
  }
  // Lets the panel be painted before the caller starts work that blocks this thread.
  QApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------
// Marks and actions
// ---------------------------------------------------------------------------------------------

void TfrmNFe::gridPrincipalCellClick(int linha, int coluna) {
  // Toggles the mark of one invoice. Clicks outside the check-box column or the rows do nothing,
  // and neither does a click on an invoice whose status is not "0".
  TField* f = modelo_->FieldOfColumn(coluna);
  TClientDataSet& g = dmNFe->cdsGridNFe;
  if (!f || f->FieldName() != "SELECIONE" || linha < 0 || linha >= g.RecordCount()) return;
  g.SetRecNo(linha + 1);
  if (Campo("NF_EMITIDA") != "0") return;
  const int64_t id = g.FieldByName("NF_ID").AsInteger();
  // Removing a mark needs no check. Setting one requires payment data, because the invoice could
  // not be emitted without it.
  if (marcadas_.count(id)) {
    marcadas_.erase(id);
  } else {
    if (!dmNFe->CarregaPagamentosNF(std::to_string(id))) {
      TMensagem::Atencao(kMsgSemPagamento, TMsgIcone::miAviso);
      return;
    }
    marcadas_.insert(id);
  }
  modelo_->Atualiza();
}

// Called when there is nothing to emit. It explains the marks if the not-issued invoices are
// already listed, and otherwise offers to list them.
void TfrmNFe::OfereceNaoEmitidas() {
  // the not-issued filter already on: only the marks are missing
  if (cbSituacao->currentIndex() == 1) {
    TMensagem::Atencao(kMsgMarqueAsNotas, TMsgIcone::miInformacao);
    return;
  }
  if (!TMensagem::Pergunta(kMsgNadaMarcado)) return;
  cbSituacao->setCurrentIndex(1);
  FiltraDados();
}

// Emits the marked invoices that the database still holds as not issued. The marks may be older
// than the rows, so the query filters by status again, and if none is left the marks are dropped
// and the operator is asked again.
void TfrmNFe::btnEmitirClick() {
  // marks of invoices that are no longer "not issued" do not count
  std::vector<int64_t> ids;
  for (int64_t id : marcadas_) ids.push_back(id);
  if (ids.empty()) {
    OfereceNaoEmitidas();
    return;
  }
  std::string lista;
  // The set is ordered, so marks on 12, 3 and 7 give "3, 7, 12".
  for (int64_t id : ids) lista += (lista.empty() ? "" : ", ") + std::to_string(id);
  TClientDataSet& nf = dmNFe->cdsNF;
  // the invoices to emit, in the order of their ids; only ids of our own enter the text
  nf.Close();
  nf.SetCommandText(
      "select nf.*, opf.of_descricao as operacao, case nf.nf_dest_contribuinte_icms when 'S' "
      "then 'SIM' else 'NÃO' end as contribuinte, case nf.nf_emitida when '0' then 'NÃO "
      "EMITIDA' when '1' then 'NF-E AUTORIZADA' when '2' then 'CANCELADA' when '4' then 'EM "
      "PROCESSAMENTO' when '5' then 'DENEGADA' end as status, d.dest_indicador_ie from nf inner "
      "join destinatario d on (d.dest_id = nf.nf_dest_id) left outer join operacao_fiscal opf on "
      "(opf.of_id = nf.nf_fk_operacao_fiscal) where nf.nf_emitida in ('0', '9') and nf.nf_id in "
      "(" +
      lista + ") order by nf.nf_id");
  nf.Open();
  FiltraDados();
  if (nf.IsEmpty()) {
    marcadas_.clear();
    modelo_->Atualiza();
    OfereceNaoEmitidas();
    return;
  }
  // Raised before the marks are cleared, so they are still there for another attempt.
  if (!TelasNFe.Emitir) throw std::runtime_error(kMsgTelaIndisponivel);
  ExecutaSobreFundo([this] { TelasNFe.Emitir(*this); });
  // Cleared after the emission whatever its outcome: an invoice that failed has to be marked
  // again.
  marcadas_.clear();
  FiltraDados();
  raise();
}

// The button is disabled at once, so a second click cannot start another cancellation while the
// question is open.
void TfrmNFe::btnCancelarClick() {
  btnCancelar->setEnabled(false);
  // The destructor gives the button back on every way out, including the early returns and the
  // exceptions below.
  struct TReativa {
    QPushButton* b;
    ~TReativa() {
      // as the row now allows (a cancelled invoice cannot be cancelled again)
      b->setEnabled(true);
      if (dmNFe) dmNFe->dsGridNFeDataChange();
    }
  } reativa{btnCancelar};
  if (!TemLinha()) return;
  if (!TMensagem::Pergunta("Deseja realmente cancelar a NF-e selecionada?")) return;
  // only an authorised invoice can be cancelled: a second cancellation would be refused and
  // must never bring a cancelled invoice back
  if (Campo("NF_EMITIDA") != "1")
    throw std::runtime_error("Somente uma NF-e autorizada pode ser cancelada.");
  // Loads the invoice into cdsNF before the cancellation dialog opens.
  CarregandoNFe(Campo("NF_ID"));
  TfrmCancelandoNFe tela(*this);
  ExecutaModal(tela);
  FiltraDados();
  raise();
}

void TfrmNFe::btnNovoClick() {
  if (!TelasNFe.CadNFe) throw std::runtime_error(kMsgTelaIndisponivel);
  // "I" with an empty id opens a new invoice; btnAlterarClick passes "A" and the id of an existing
  // one.
  ExecutaSobreFundo([this] { TelasNFe.CadNFe(*this, "I", ""); });
  FiltraDados();
  raise();
}

void TfrmNFe::btnAlterarClick() {
  if (!TemLinha()) return;
  if (!TelasNFe.CadNFe) throw std::runtime_error(kMsgTelaIndisponivel);
  // Copied before the other screen opens, since the grid's current row can change while it runs.
  const std::string id = Campo("NF_ID");
  ExecutaSobreFundo([this, id] { TelasNFe.CadNFe(*this, "A", id); });
  FiltraDados();
  raise();
}

// The status is tested twice: on the grid's row, to refuse without asking, and again on the row
// read after the operator's answer.
void TfrmNFe::btnExcluirClick() {
  if (!TemLinha()) return;
  const std::string emitida = Campo("NF_EMITIDA");
  // an invoice SEFAZ knows (or may know) is a fiscal record: it is never deleted
  if (emitida == "1" || emitida == "2" || emitida == "4" || emitida == "5")
    throw std::runtime_error(
        "Não é possível excluir uma NF-e autorizada, cancelada, denegada ou em processamento.");
  if (!TMensagem::Pergunta("Deseja realmente excluir a NF-e selecionada?")) return;
  TClientDataSet& nf = dmNFe->cdsNF;
  try {
    CarregandoNFe(Campo("NF_ID"));
    // read again: the status may have changed since the page was read
    const std::string agora = nf.IsEmpty() ? "" : nf.FieldByName("NF_EMITIDA").AsString();
    // Lists what is allowed instead of what is forbidden, so an invoice that no longer exists,
    // with an empty status, is refused too.
    if (agora != "0" && agora != "9")
      throw std::runtime_error(
          "Não é possível excluir uma NF-e autorizada, cancelada, denegada ou em processamento.");
    nf.Delete();
    if (nf.ApplyUpdates(0) == 0) {
      nf.MergeChangeLog();
      // The id is read from the grid, which still stands on the deleted invoice. After FiltraDados
      // it would be another row's.
      marcadas_.erase(std::stoll(Campo("NF_ID")));
      FiltraDados();
      TMensagem::Confirmacao("Registro excluído com sucesso!");
    }
  } catch (const std::exception& e) {
    // Drops the pending deletion, so a later apply of the shared dataset does not carry it out.
    if (nf.Active()) nf.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao excluir a NF-e. ") + e.what());
  }
}

// Copies the invoice into a new, not issued one. The fields are copied by name, then the ones that
// belong to the original's emission are cleared and the new id is set. Header, reference, items
// and payments are written in one transaction, but in three blocks, so the operator learns which
// part failed; each block rolls back everything written so far.
void TfrmNFe::ClonarNotaFiscal1Click() {
  if (!TemLinha()) return;
  const std::string idOrigem = Campo("NF_ID");
  TdmNFe& n = *dmNFe;
  TDBConnection& c = dm.FDConexao;
  n.CarregaNF(idOrigem);
  if (n.cdsNF.IsEmpty()) return;
  n.CarregaClientClone();
  n.cdsClone.Append();
  for (int i = 0; i < n.cdsNF.FieldCount(); ++i) {
    TField& f = n.cdsNF.Fields(i);
    // STATUS is a text the query works out, not a stored column.
    if (f.FieldName() == "STATUS") continue;
    if (TField* d = n.cdsClone.FindField(f.FieldName())) {
      try {
        d->SetValue(f.Value());
      } catch (const std::exception&) {
        // a column the copy cannot take is left empty
      }
    }
  }
  n.cdsClone.Post();
  int64_t novo = 0;
  // the copy with its reference, items and payments is one unit: all or nothing
  c.StartTransaction();
  try {
    novo = dm.geraID("GERA_ID_NF");
    const bool temReferencia = n.CarregaNFReferenciadas(idOrigem);
    n.cdsClone.Edit();
    auto nulo = [&](const char* campo) { n.cdsClone.FieldByName(campo).Clear(); };
    n.cdsClone.FieldByName("NF_ID").SetAsInteger(novo);
    // Number, series, key, protocols, dates and files identify the original before SEFAZ. Kept in
    // the copy, they would make it look numbered or authorised.
    for (const char* campo :
         {"NF_NUMERO", "NF_SERIE", "NF_DATA_HORA_EMISSAO", "NF_DATA_HORA_SAIDA",
          "NF_JUSTIFICATIVA_CANCELAMENTO", "NF_JUSTIFICATIVA_CONTINGENCIA",
          "NF_PROTOCOLO_AUTORIZACAO", "NF_DATA_HORA_RECIBO", "NF_CHAVE_NFE",
          "NF_PROTOCOLO_CANCELAMENTO", "NF_DATA_HORA_REC_CANC", "NF_DATA_EMISSAO", "NF_DATA_SAIDA",
          "NF_XML_AUTORIZADO", "NF_XML_CANCELAMENTO"})
      nulo(campo);
    n.cdsClone.FieldByName("NF_EMITIDA").SetAsString("0");
    // The launch date is today on the issuer's clock, without the time, which puts the copy among
    // today's invoices in the period filter.
    n.cdsClone.FieldByName("NF_DATA_LANCAMENTO").SetAsDateTime(AgoraDoEmitente().DateOnly());
    n.cdsClone.FieldByName("NF_VALIDADA").SetAsString("N");
    if (regimeTributarioEmpresa == "S")
      n.cdsClone.FieldByName("NF_INFORMACOES_FISCO").SetAsString("");
    n.cdsClone.Post();
    // Any refused row ends the cloning. The exception carries no text of its own, so the message
    // is just the one added by the handler.
    if (n.cdsClone.ApplyUpdates(0) != 0) throw std::runtime_error("");
    if (temReferencia) {
      n.cdsNFREF.First();
      const std::string chave = n.cdsNFREF.FieldByName("NFREF_CHAVE_NFE").AsString();
      n.CarregaCloneReferencia();
      n.cdsClonaNfReferencia.Append();
      n.cdsClonaNfReferencia.FieldByName("NFREF_ID").SetAsInteger(dm.geraID("GERA_ID_NF_REF"));
      n.cdsClonaNfReferencia.FieldByName("NFREF_FK_NF").SetAsInteger(novo);
      n.cdsClonaNfReferencia.FieldByName("NFREF_CHAVE_NFE").SetAsString(chave);
      n.cdsClonaNfReferencia.Post();
      if (n.cdsClonaNfReferencia.ApplyUpdates(0) != 0) throw std::runtime_error("");
    }
  } catch (const std::exception& e) {
    // The test avoids rolling back a transaction that the failure has already ended.
    if (c.InTransaction()) c.Rollback();
    n.cdsClone.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao clonar os dados. ") + e.what());
  }
  // Copies each row of a child table into its clone by field name and applies them together. Key
  // and parent are set after the copy loop, since the loop also copies the original's values: an
  // item 501 of invoice 40 becomes, say, item 900 of invoice 41.
  auto copia = [&](TClientDataSet& origem, TClientDataSet& destino, const char* chave,
                   const char* fk, const char* gerador) {
    for (origem.First(); !origem.Eof(); origem.Next()) {
      destino.Append();
      for (int i = 0; i < origem.FieldCount(); ++i) {
        TField& f = origem.Fields(i);
        if (TField* d = destino.FindField(f.FieldName())) {
          // A value the target field does not accept leaves that field empty, as in the header's
          // copy.
          try {
            d->SetValue(f.Value());
          } catch (const std::exception&) {
          }
        }
      }
      destino.FieldByName(chave).SetAsInteger(dm.geraID(gerador));
      destino.FieldByName(fk).SetAsInteger(novo);
      destino.Post();
    }
    if (destino.ApplyUpdates(0) != 0) throw std::runtime_error("");
  };
  try {
    n.CarregaProdutosNF(idOrigem);
    n.CarregaCloneProduto();
    copia(n.cdsNFProd, n.cdsCloneProdutos, "NFPROD_ID", "NFPROD_FK_NF", "GERA_ID_NF_PRODUTO");
  } catch (const std::exception& e) {
    if (c.InTransaction()) c.Rollback();
    n.cdsCloneProdutos.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao gravar produtos da NF. ") + e.what());
  }
  try {
    n.CarregaPagamentosNF(idOrigem);
    n.CarregaClonePagamento();
    copia(n.cdsPagamento, n.cdsClonePagamento, "NFPAG_ID", "NFPAG_FK_NF", "GERA_ID_NF_PAGAMENTO");
    // The only commit. Until here a failure in the payments also undoes the header and the items.
    c.Commit();
  } catch (const std::exception& e) {
    if (c.InTransaction()) c.Rollback();
    n.cdsClonePagamento.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao gravar informações de pagamento da NF. ") +
                             e.what());
  }
  // The change logs are merged after the commit, so the datasets do not take rows for stored that
  // a rollback would have removed.
  n.cdsClone.MergeChangeLog();
  n.cdsCloneProdutos.MergeChangeLog();
  n.cdsClonePagamento.MergeChangeLog();
  n.cdsClonaNfReferencia.MergeChangeLog();
  FiltraDados();
  // the new invoice chosen in the grid when the filter shows it, and named in any case
  TClientDataSet& g = dmNFe->cdsGridNFe;
  // The copy may fall outside the current filter or page; the message then tells how to find it.
  const bool visivel = g.Active() && g.Locate("NF_ID", {TDBValue::Integer(novo)});
  if (visivel) gridPrincipal->selectRow(g.RecNo() - 1);
  TMensagem::Confirmacao("A NF-e ID " + idOrigem + " foi clonada: a nova NF-e é a de ID " +
                         std::to_string(novo) + ", não emitida, lançada hoje." +
                         (visivel ? std::string()
                                  : " Ela não aparece no filtro atual: filtre as não emitidas "
                                    "de hoje para vê-la."));
}

// The invoice is loaded first because the file's text is in cdsNF, not in the grid's query. The
// name proposed is the access key followed by "-NFe".
void TfrmNFe::SalvarXML1Click() {
  if (!TemLinha()) return;
  CarregandoNFe(Campo("NF_ID"));
  const std::string arquivo = PerguntaArquivo(Campo("NF_CHAVE_NFE") + "-NFe");
  if (arquivo.empty()) return;
  GravaArquivo(arquivo, dmNFe->cdsNF.FieldByName("NF_XML_AUTORIZADO").AsString());
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

// Like SalvarXML1Click, with the cancellation's file and the ending "-NFe_Canc", so the two
// proposals for one invoice do not collide.
void TfrmNFe::SalvarXMLCancelado1Click() {
  if (!TemLinha()) return;
  CarregandoNFe(Campo("NF_ID"));
  const std::string arquivo = PerguntaArquivo(Campo("NF_CHAVE_NFE") + "-NFe_Canc");
  if (arquivo.empty()) return;
  GravaArquivo(arquivo, dmNFe->cdsNF.FieldByName("NF_XML_CANCELAMENTO").AsString());
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

void TfrmNFe::EnviarXMLporEMail1Click() {
  if (!TemLinha()) return;
  // The arguments go in one text: invoice 40 with status 1 gives "40 1 - FALSE".
  if (!dm.ChamaExe("Lumeport", Campo("NF_ID") + " " + Campo("NF_EMITIDA") + " - FALSE")) {
    TMensagem::Atencao(Tdm::LumeportNaoIniciado(), TMsgIcone::miErro);
    return;
  }
  TMensagem::Confirmacao("Sucesso...\rRequisição para envio de e-mail.");
}

void TfrmNFe::EnviarNFeemitidaFSDA1Click() {
  if (!TemLinha()) return;
  CarregandoNFe(Campo("NF_ID"));
  if (!TelasNFe.EmitirFSDA) throw std::runtime_error(kMsgTelaIndisponivel);
  // Copied out of cdsNF before the other screen opens, because that dataset is shared and may be
  // loaded again meanwhile.
  const std::string xml = dmNFe->cdsNF.FieldByName("NF_XML_AUTORIZADO").AsString();
  ExecutaSobreFundo([this, xml] { TelasNFe.EmitirFSDA(*this, xml); });
  FiltraDados();
}

// Takes the text as displayed, so a total is copied already formatted. The status and mark columns
// display no text and give an empty one.
void TfrmNFe::CopiarConteudodaColuna1Click() {
  const QModelIndex i = gridPrincipal->currentIndex();
  if (!i.isValid()) return;
  QApplication::clipboard()->setText(modelo_->data(i, Qt::DisplayRole).toString());
}

void TfrmNFe::InformarDataEmissao1Click() {
  if (!TemLinha()) return;
  if (!TelasNFe.DataEmissao) throw std::runtime_error(kMsgTelaIndisponivel);
  TClientDataSet& g = dmNFe->cdsGridNFe;
  const std::string id = Campo("NF_ID");
  const TDateTime data = g.FieldByName("NF_DATA_EMISSAO").IsNull()
                             ? AgoraDoEmitente()  // the issuer's clock: the proposal
                             : g.FieldByName("NF_DATA_EMISSAO").AsDateTime();
  ExecutaSobreFundo([this, id, data] { TelasNFe.DataEmissao(*this, id, data); });
  FiltraDados();
  raise();
}

// Makes a numbered invoice that was not issued give up its number and key, so that the next
// emission numbers it again. The data come straight from the database, as the grid's row may be
// out of date.
void TfrmNFe::NovaNumeracaoNFe1Click() {
  if (!TemLinha()) return;
  const std::string id = Campo("NF_ID");
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(dm.FDConexao,
                   "select nf_emitida, nf_numero, nf_serie, nf_chave_nfe, nf_chave_conflito from "
                   "nf where nf_id = ?",
                   {TDBValue::Integer(std::stoll(id))}, campos, linhas);
  if (linhas.empty()) return;
  const TRow& l = linhas[0];
  const std::string emitida = l[0].AsString(), numero = Trim(l[1].AsString());
  // The menu item is enabled by the same rule, but the invoice may have been emitted since the
  // page was read.
  if ((emitida != "0" && emitida != "9") || numero.empty()) {
    TMensagem::Atencao("Somente uma NF-e não emitida e já numerada pode receber nova numeração.");
    return;
  }
  // Holds the key of another invoice when SEFAZ reported the number as taken. The warning then
  // names that invoice; without it, the operator is told that the number will be left unused and
  // may need voiding.
  const std::string conflito = l[4].AsString();
  std::string texto = "A NF-e ID " + id + " deixará o número " + numero + " da série " +
                      Trim(l[2].AsString()) + " e a chave " + l[3].AsString() +
                      " e receberá nova numeração na próxima emissão.";
  texto = conflito.empty() ? texto + "\rO número " + numero +
                                 " ficará sem uso: inutilize-o se nenhuma NF-e autorizada o usar."
                           : "A Sefaz informou que o número " + numero + " já é da NF-e de chave " +
                                 conflito + ".\r" + texto;
  if (!TMensagem::Pergunta(texto + "\r\rDeseja continuar?")) return;
  // False means that the invoice changed while the question was open. Nothing was renumbered then.
  if (!NovaNumeracaoNFe(dm.FDConexao, std::stoll(id))) {
    TMensagem::Atencao("A NF-e mudou de situação e não recebeu nova numeração.");
    return;
  }
  FiltraDados();
  TMensagem::Confirmacao("A NF-e receberá nova numeração na próxima emissão.");
}

// ---------------------------------------------------------------------------------------------
// Consultation
// ---------------------------------------------------------------------------------------------

bool TfrmNFe::PreparaConsulta(TConsulta& c) {
  // Gathers on the user-interface thread all that the run needs. Returning false means that there
  // is nothing to consult; a missing file and key have then already been explained to the
  // operator.
  c.id = Campo("NF_ID");
  CarregandoNFe(c.id);
  TClientDataSet& nf = dmNFe->cdsNF;
  if (nf.IsEmpty()) return false;
  c.emitida = nf.FieldByName("NF_EMITIDA").AsString();
  c.chave = Campo("NF_CHAVE_NFE");
  // Either the stored file or the key is enough; only the lack of both stops the consultation.
  if (nf.FieldByName("NF_XML_AUTORIZADO").AsString().empty() && c.chave.empty()) {
    TMensagem::Atencao("Arquivo XML da NFe não encontrado!");
    return false;
  }
  // The run opens its own connection, so it needs the path and not the connection itself. The
  // current connection's database serves when no path was set.
  c.caminho = dm.caminhoBaseDados.empty() ? dm.FDConexao.Database : dm.caminhoBaseDados;
  c.empresa = idEmpresa;
  c.prepara = AposConfigurandoZuza;
  return true;
}

void TfrmNFe::TConsulta::Executa() {
  // the emission's own settling, on a connection and a component of its own
  try {
    // May run on the background thread. No std::exception leaves this method; one escaping a
    // thread's function would end the program, so its text is kept in erro.
    TEmissaoNFe run(caminho, empresa);
    run.AposConfigurar = prepara;
    erros = run.ConsultaNFe(std::stoll(id), mensagem);
  } catch (const std::exception& e) {
    erro = e.what();
  }
}

// Does the whole consultation on the calling thread. True means that the run ended without an
// exception; problems it reported in erros do not make it false.
bool TfrmNFe::SetConsulta() {
  if (!TemLinha()) return false;
  TConsulta c;
  if (!PreparaConsulta(c)) return false;
  c.Executa();
  ConcluiConsulta(c);
  return c.erro.empty();
}

// The same consultation in the background, keeping the window alive. The shared pointer lets the
// thread and the queued result hold the data after this method returns.
void TfrmNFe::popConsultarNFeClick() {
  if (!TemLinha() || consultando_) return;
  auto c = std::make_shared<TConsulta>();
  Setaguarde(true);
  try {
    // Both failures here must give the buttons back, since no thread will be started to do it.
    if (!PreparaConsulta(*c)) {
      Setaguarde(false);
      return;
    }
  } catch (const std::exception& e) {
    Setaguarde(false);
    TMensagem::Atencao(std::string("Erro ao consultar NF-e. ") + e.what());
    return;
  }
  consultando_ = true;
  // A finished thread stays joinable until it is joined, and assigning a new one over it would end
  // the program.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread([this, c] {
    c->Executa();
    // Widgets and datasets belong to the user-interface thread, so the result is queued to it
    // instead of being handled here.
    QMetaObject::invokeMethod(
        this,
        [this, c] {
          Setaguarde(false);
          ComoAtencao([this, c] { ConcluiConsulta(*c); });
          // Cleared after the result has been shown: until then the screen refuses to close and to
          // start another consultation. ComoAtencao keeps an exception from skipping this line.
          consultando_ = false;
        },
        Qt::QueuedConnection);
  });
}

void TfrmNFe::ConcluiConsulta(TConsulta& c) {
  // Repeated here for SetConsulta, which comes without the panel's handling; switching it off
  // twice does no harm.
  Setaguarde(false);
  if (!c.erro.empty()) {
    TMensagem::Atencao("Erro ao consultar NF-e. " + c.erro);
    return;
  }
  // what the settling stored is read again
  CarregandoNFe(c.id);
  FiltraDados();
  TClientDataSet& nf = dmNFe->cdsNF;
  const std::string agora = nf.IsEmpty() ? "" : nf.FieldByName("NF_EMITIDA").AsString();
  // SEFAZ's answer and what the settling reported, in one box
  std::string texto = c.mensagem;
  for (const auto& e : c.erros)
    if (texto.find(e.Motivo) == std::string::npos) texto += (texto.empty() ? "" : "\r") + e.Motivo;
  if (texto.empty()) return;
  // The confirmation box is kept for an invoice that has just become cancelled with no problem
  // reported. Other outcomes, including one that was cancelled before, use the attention box.
  if (agora == "2" && c.emitida != "2" && c.erros.empty())
    TMensagem::Confirmacao(texto);
  else
    TMensagem::Atencao(texto);
}

// Joins the reasons into one box, one per line, and shows nothing when there are none.
void TfrmNFe::MostraProblemas(const std::vector<TErroEmissao>& erros) {
  std::string texto;
  for (const auto& e : erros) texto += (texto.empty() ? "" : "\r") + e.Motivo;
  if (!texto.empty()) TMensagem::Atencao(texto);
}

// Settles in the background the active company's invoices left with status "4". It does nothing
// when there are none or when a consultation is already running.
void TfrmNFe::CompletaEmProcessamento() {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(dm.FDConexao,
                   "select count(*) from nf where nf_fk_empresa = ? and nf_emitida = '4'",
                   {TDBValue::Integer(std::stoll(idEmpresa))}, campos, linhas);
  if (linhas.empty() || linhas[0][0].AsInteger() == 0 || consultando_) return;
  // Copied here because the thread must not read the screen's or the application's state while the
  // operator goes on working.
  const std::string caminho =
      dm.caminhoBaseDados.empty() ? dm.FDConexao.Database : dm.caminhoBaseDados;
  const std::string empresa = idEmpresa;
  auto prepara = AposConfigurandoZuza;
  consultando_ = true;
  Setaguarde(true);
  if (thread_.joinable()) thread_.join();
  // a run of its own (connection and component) in the background; the grid waits for it
  thread_ = std::thread([this, caminho, empresa, prepara] {
    std::vector<TErroEmissao> erros;
    std::vector<std::string> desfechos;
    try {
      TEmissaoNFe run(caminho, empresa);
      run.AposConfigurar = prepara;
      // pare_ is handed over so that the destructor can ask the run to stop before waiting for it;
      // desfechos collects what was settled.
      erros = run.CompletaEmProcessamento(&pare_, &desfechos);
    } catch (const std::exception& e) {
      // Id 0 because the failure belongs to the run and not to one invoice.
      erros.push_back({0, e.what()});
    }
    // The lists are captured by value, since the thread's own copies are gone by the time this
    // runs.
    QMetaObject::invokeMethod(
        this,
        [this, erros, desfechos] {
          Setaguarde(false);
          consultando_ = false;
          // Capturing by reference is enough here: ComoAtencao runs the action before it returns.
          ComoAtencao([this, &erros, &desfechos] {
            FiltraDados();
            // what was settled with SEFAZ behind the operator's back is said
            if (!desfechos.empty()) {
              // Settled invoices come first, one per line under the heading, and the problems
              // follow in a box of their own.
              std::string texto = kMsgEmProcessamentoResolvidas;
              for (const std::string& d : desfechos) texto += "\r" + d;
              TMensagem::Atencao(texto, TMsgIcone::miInformacao);
            }
            MostraProblemas(erros);
          });
        },
        Qt::QueuedConnection);
  });
}
