/*
 * Runs the service note dialog, which edits one row of nfs and its nfs_servicos lines through two
 * datasets of the data module it is given. ChamaForm calls Prepara, which opens or creates the
 * note, fills the combos and picks a grid of lines or a single-line page according to the
 * provider, and then shows the dialog. Bound controls write into the datasets, where changes wait
 * until they are applied. btnResumoNFeClick stores the note, then the single line, sums the stored
 * lines back into the note and accepts. Closing through reject drops whatever was not applied.
 */
#include "app/nfse/ucadnotaservico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "app/nfse/TCalculoServico.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/internal/TelaNFSe.h"
#include "app/nfse/uconfigurandonfse.h"
#include "app/nfse/userviconfse.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using nfse_interno::Numero;
using nfse_interno::Registros;
using nfse_interno::SoDigitos;
using nfse_interno::Texto;
using nfse_interno::TRegistro;
using nfse_interno::Valor;
using telanfse::Cabecalho;
using telanfse::Campo;
using telanfse::Clique;
using telanfse::Protegido;
using telanfse::ProvedorAceitaLista;
}  // namespace

namespace {

// Acts in browse state only, so a note that is being inserted or edited keeps its state and its
// pending values.
void EditaSeNavegando(TClientDataSet& ds) {
  if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
}

// The customer list; the typed text is bound (a quote is only a character).
const char* const kSqlDestinatarios =
    "select d.*, m.mi_codigo, m.mi_nome, uf.uf_id, uf.uf_sigla, ufex.uf_sigla as ufSiglaEx, "
    "uf.uf_cod_ibge from destinatario d left outer join municipios_ibge m on (m.mi_id = "
    "d.dest_fk_municipio) left outer join uf on (uf.uf_id = m.mi_fk_uf) left outer join uf ufex "
    "on (ufex.uf_id = d.dest_fk_uf) where d.dest_fk_empresa = ? ";

}  // namespace

// Builds the widgets, binds them to the two datasets and then connects the signals. No query runs
// here: the combos stay empty until Prepara fills them, and neither page for the lines joins the
// tabs until the provider is known.
TfrmCadNotaServico::TfrmCadNotaServico(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName("frmCadNotaServico");
  setWindowTitle("Nota Serviço");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 8);
  raiz->addWidget(Cabecalho(this, "Nota de Serviço", lblEmpresaAtiva, pnAmbiente, btnFecharTopo));

  auto* g = new QGridLayout;
  g->setContentsMargins(8, 4, 8, 4);
  g->addWidget(new QLabel("Destinatário (CNPJ/CPF | Razão | Nome Fantasia | Município)"), 0, 0);
  edtPesquisaDestinatario = new QLineEdit;
  edtPesquisaDestinatario->setObjectName("edtPesquisaDestinatario");
  edtPesquisaDestinatario->setPlaceholderText("Pesquisar destinatário");
  g->addWidget(edtPesquisaDestinatario, 0, 1);
  edtComboDestinatario = new QComboBox;
  edtComboDestinatario->setObjectName("edtComboDestinatario");
  edtComboDestinatario->setMinimumWidth(520);
  edtComboDestinatario->setMaxVisibleItems(15);
  g->addWidget(edtComboDestinatario, 0, 2, 1, 3);
  edtNomeFantasia = Campo(g, 1, 0, "edtNomeFantasia", "Nome Fantasia", true);
  edtRazaoSocial = Campo(g, 1, 1, "edtRazaoSocial", "Razão Social", true);
  edtCidade = Campo(g, 2, 0, "edtCidade", "Cidade", true);
  g->addWidget(new QLabel("Tributação"), 2, 2);
  edtTributacao = new QComboBox;
  edtTributacao->setObjectName("edtTributacao");
  g->addWidget(edtTributacao, 2, 3);
  g->addWidget(new QLabel("Competência "), 3, 0);
  // A starting value only; Prepara replaces it with the date of the note when the note has one.
  edtCompetencia = new QDateEdit(HojeDaMaquina());
  edtCompetencia->setObjectName("edtCompetencia");
  edtCompetencia->setCalendarPopup(true);
  edtCompetencia->setDisplayFormat("dd/MM/yyyy");
  g->addWidget(edtCompetencia, 3, 1);
  g->addWidget(new QLabel("Atividade"), 3, 2);
  edtAtividade = new QComboBox;
  edtAtividade->setObjectName("edtAtividade");
  g->addWidget(edtAtividade, 3, 3);
  g->addWidget(new QLabel("UF Prestação"), 4, 0);
  edtUFNFSe = new QComboBox;
  edtUFNFSe->setObjectName("edtUFNFSe");
  g->addWidget(edtUFNFSe, 4, 1);
  g->addWidget(new QLabel("Município da Prestação"), 4, 2);
  edtMuincipioNFSe = new QComboBox;
  edtMuincipioNFSe->setObjectName("edtMuincipioNFSe");
  edtMuincipioNFSe->setMinimumWidth(240);
  g->addWidget(edtMuincipioNFSe, 4, 3);
  raiz->addLayout(g);

  pgcServicos = new QTabWidget;
  pgcServicos->setObjectName("pgcServicos");
  auto* detalhe = new QWidget;
  auto* vd = new QVBoxLayout(detalhe);
  vd->addWidget(new QLabel("Descrição do Serviço Prestado"));
  memoDetalhamento = new QPlainTextEdit;
  memoDetalhamento->setObjectName("memoDetalhamento");
  vd->addWidget(memoDetalhamento);
  pgcServicos->addTab(detalhe, "Detalhamento Serviço");

  tbsListaServico = new QWidget;
  auto* vl = new QVBoxLayout(tbsListaServico);
  gridServicos = new QTableView;
  gridServicos->setObjectName("gridServicos");
  gridServicos->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridServicos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridServicos->setAlternatingRowColors(true);
  gridServicos->setStyleSheet("QTableView { alternate-background-color: rgb(242, 242, 242); }");
  vl->addWidget(gridServicos);
  auto* bl = new QHBoxLayout;
  btnIncluir = new QPushButton("Incluir");
  btnIncluir->setObjectName("btnIncluir");
  btnExcluir = new QPushButton("Excluir");
  btnExcluir->setObjectName("btnExcluir");
  btnExcluir->setEnabled(false);  // lines are not deleted here
  btnAlterar = new QPushButton("Alterar");
  btnAlterar->setObjectName("btnAlterar");
  for (QPushButton* b : {btnIncluir, btnExcluir, btnAlterar}) {
    // Push buttons in a QDialog are auto-default, so without this Enter in a text field could
    // press one of them.
    b->setAutoDefault(false);
    bl->addWidget(b);
  }
  bl->addStretch();
  vl->addLayout(bl);

  tbsServicoUnitario = new QWidget;
  auto* gu = new QGridLayout(tbsServicoUnitario);
  gu->addWidget(new QLabel("Serviço"), 0, 0);
  edtServico = new QComboBox;
  edtServico->setObjectName("edtServico");
  gu->addWidget(edtServico, 0, 1, 1, 3);
  edtValorServico = Campo(gu, 1, 0, "edtValorServico", "Valor Serviço");
  edtAliqISS = Campo(gu, 2, 0, "edtAliqISSUnico", "Aliq. ISS");
  edtValorISS = Campo(gu, 2, 1, "edtValorISSUnico", "Valor ISS", true);
  edtAliqPIS = Campo(gu, 3, 0, "edtAliqPISUnico", "Aliq. PIS");
  edtValorPIS = Campo(gu, 3, 1, "edtValorPISUnico", "Valor PIS", true);
  edtAliqCOFINS = Campo(gu, 4, 0, "edtAliqCOFINSUnico", "Aliq. Cofins");
  edtValorCOFINS = Campo(gu, 4, 1, "edtValorCOFINSUnico", "Valor COFINS", true);
  edtAliqINSS = Campo(gu, 5, 0, "edtAliqINSSUnico", "Aliq. INSS");
  edtValorINSS = Campo(gu, 5, 1, "edtValorINSSUnico", "Valor INSS", true);
  edtAliqCSLL = Campo(gu, 6, 0, "edtAliqCSLLUnico", "Aliq. CSLL");
  edtValorCSLL = Campo(gu, 6, 1, "edtValorCSLLUnico", "Valor CSLL", true);
  edtAliqIR = Campo(gu, 7, 0, "edtAliqIRUnico", "Aliq. IR");
  edtValorIR = Campo(gu, 7, 1, "edtValorIRUnico", "Valor IR", true);
  // the taker's withholding, as the line form has it: the single line is the only place for it
  chkIssDevido = new QCheckBox("ISS Devido no Destino");
  chkIssDevido->setObjectName("chkIssDevidoUnico");
  gu->addWidget(chkIssDevido, 8, 0, 1, 4);
  raiz->addWidget(pgcServicos, 1);

  auto* rodape = new QHBoxLayout;
  rodape->setContentsMargins(8, 0, 8, 0);
  lblProvedor = new QLabel;
  lblProvedor->setObjectName("lblProvedor");
  rodape->addWidget(lblProvedor);
  rodape->addStretch();
  btnResumoNFe = new QPushButton("RESUMO");
  btnResumoNFe->setObjectName("btnResumoNFe");
  btnFechar = new QPushButton("Fechar");
  btnFechar->setObjectName("btnFechar");
  for (QPushButton* b : {btnResumoNFe, btnFechar}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
    rodape->addWidget(b);
  }
  raiz->addLayout(rodape);

  TClientDataSet& nota = dm_.cdsCadNFSe;
  ctlNota_ = std::make_unique<TDBControles>(nota, this);
  ctlNota_->Liga(edtNomeFantasia, "NFS_DEST_NOME_FANTASIA");
  ctlNota_->Liga(edtRazaoSocial, "NFS_DEST_RAZAO");
  ctlNota_->Liga(edtCidade, "NFS_DEST_CIDADE");
  // The second value of each pair is the code the note stores, which is not the position in the
  // list: the seventh entry is code 8. Prepara sets that same code for some companies.
  ctlNota_->Liga(edtTributacao, "NFS_FK_TIPO_TRIBUTACAO",
                 {{"TRIBUTAÇÃO NO MUNICIPIO", "1"},
                  {"TRIBUTAÇÃO FORA DO MUNICIPIO", "2"},
                  {"ISENTO", "3"},
                  {"IMUNE", "4"},
                  {"SUSPENSO / DECISÃO JUDICIAL", "5"},
                  {"NÃO TRIBUTÁVEL", "6"},
                  {"TRIBUTÁVEL SIMPLES NACIONAL", "8"},
                  {"MICRO EMPREENDEDOR INDIVIDUAL", "9"}});
  // These combos have no fixed items. CarregaLookups and CarregaMunicipios fill them, with the row
  // id as the data of each item.
  ctlNota_->LigaLookup(edtAtividade, "NFS_FK_ATIVIDADE_EMP");
  ctlNota_->LigaLookup(edtUFNFSe, "NFS_FK_UF_PRESTACAO_SERV");
  ctlNota_->LigaLookup(edtMuincipioNFSe, "NFS_FK_MUNICIPIO_PRES_SERV");

  TClientDataSet& linha = dm_.cdsCadNFSeServico;
  ctlLinha_ = std::make_unique<TDBControles>(linha, this);
  ctlLinha_->LigaLookup(edtServico, "NFSERV_FK_SERVICO");
  // Rates and amounts are bound alike, so the amounts that CalculaServico writes into the line
  // have a control to show them.
  const std::pair<QLineEdit*, const char*> ligados[] = {{edtValorServico, "NFSERV_VALOR_UNITARIO"},
                                                        {edtAliqISS, "NFSERV_ISS_ALIQ"},
                                                        {edtAliqPIS, "NFSERV_PIS_ALIQ"},
                                                        {edtAliqCOFINS, "NFSERV_COFINS_ALIQ"},
                                                        {edtAliqINSS, "NFSERV_INSS_ALIQ"},
                                                        {edtAliqCSLL, "NFSERV_CSLL_ALIQ"},
                                                        {edtAliqIR, "NFSERV_IRRF_ALIQ"},
                                                        {edtValorISS, "NFSERV_ISS_VALOR"},
                                                        {edtValorPIS, "NFSERV_PIS_VALOR"},
                                                        {edtValorCOFINS, "NFSERV_COFINS_VALOR"},
                                                        {edtValorINSS, "NFSERV_INSS_VALOR"},
                                                        {edtValorCSLL, "NFSERV_CSLL_VALOR"},
                                                        {edtValorIR, "NFSERV_IRRF_VALOR"}};
  for (const auto& [e, campo] : ligados) ctlLinha_->Liga(e, campo);
  ctlLinha_->Liga(chkIssDevido, "NFSERV_ISS_DEVIDO");
  for (QLineEdit* e : {edtValorServico, edtAliqISS, edtAliqPIS, edtAliqCOFINS, edtAliqINSS,
                       edtAliqCSLL, edtAliqIR})
    connect(e, &QLineEdit::editingFinished, this, [this] {
      Protegido([this] {
        // editingFinished also fires when a field merely loses focus, so the line is recalculated
        // only while it is open for editing.
        if (Editando(dm_.cdsCadNFSeServico)) CalculaServico(dm_.cdsCadNFSeServico);
      });
    });

  // textEdited fires for typing and not for setText, and the list is queried again at each edit.
  connect(edtPesquisaDestinatario, &QLineEdit::textEdited, this, [this](const QString& t) {
    Protegido([this, t] { CarregaDestinatario(t.toStdString()); });
  });
  // activated fires only for a choice made by the operator. Prepara and CarregaDestinatario can
  // therefore call setCurrentIndex without copying the customer into the note again.
  connect(edtComboDestinatario, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtComboDestinatarioChange(); }); });
  connect(edtUFNFSe, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtUFNFSeChange(); }); });
  connect(edtServico, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtServicoChange(); }); });
  connect(edtCompetencia, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // dateChanged fires for setDate as well. Without carregando_, showing the stored date in
    // Prepara would write it back and mark the note as changed.
    if (carregando_ || !Editando(dm_.cdsCadNFSe)) return;
    Protegido([this, d] {
      dm_.cdsCadNFSe.FieldByName("NFS_DATA_PRESTACAO_SERV")
          .SetAsDateTime(TDateTime::EncodeDate(d.year(), d.month(), d.day()));
    });
  });
  connect(memoDetalhamento, &QPlainTextEdit::textChanged, this, [this] {
    // The same guard as for the date: setPlainText in Prepara raises textChanged too.
    if (carregando_ || !Editando(dm_.cdsCadNFSe)) return;
    QString t = memoDetalhamento->toPlainText();
    // With 1200 pasted characters the text is cut to 1000 and put back, which raises textChanged
    // again. That nested call stores the 1000 characters, so the outer one returns without
    // writing.
    if (t.size() > 1000) {  // the description holds at most 1000 characters
      t.truncate(1000);
      memoDetalhamento->setPlainText(t);
      return;
    }
    Protegido([this, t] {
      dm_.cdsCadNFSe.FieldByName("NFS_DETALHAMENTO_SERV").SetAsString(t.toStdString());
    });
  });
  Clique(btnIncluir, [this] { btnIncluirClick(); });
  Clique(btnAlterar, [this] { btnAlterarClick(); });
  Clique(btnResumoNFe, [this] { btnResumoNFeClick(); });
  Clique(btnFechar, [this] { reject(); });
  Clique(btnFecharTopo, [this] { reject(); });
  resize(1000, 700);
}

// Child widgets are destroyed after the members of this class, so the grid lets go of the model
// before the model is freed.
TfrmCadNotaServico::~TfrmCadNotaServico() {
  gridServicos->setModel(nullptr);
  modelo_.reset();
}

// Filters by company as well as by id, so the id of a note from another company gives an empty
// dataset. With a newly generated id the result is also empty, but it has the columns that Append
// needs.
void TfrmCadNotaServico::AbreNota(int64_t id) {
  TClientDataSet& ds = dm_.cdsCadNFSe;
  ds.Close();
  ds.SetCommandText("select * from nfs where nfs.nfs_fk_empresa = :pEmpresa and nfs.nfs_id = :pId");
  ds.Params.ParamByName("pEmpresa").Value = TDBValue::Integer(std::stoll(dm_.idEmpresa));
  ds.Params.ParamByName("pId").Value = TDBValue::Integer(id);
  ds.Open();
}

// Loads the lines of one note together with the code and description of each service. The outer
// join keeps a line whose service is not found, with those two columns null.
void TfrmCadNotaServico::AbreServicosNota(int64_t id) {
  TClientDataSet& ds = dm_.cdsCadNFSeServico;
  // The model refers to this dataset, so it is detached and freed before the dataset is closed and
  // its fields change.
  gridServicos->setModel(nullptr);
  modelo_.reset();
  ds.Close();
  ds.SetCommandText(
      "select s.*, serv.serv_codigo, serv.serv_descricao from nfs_servicos s left outer join "
      "servico serv on (serv.serv_id = s.nfserv_fk_servico) where s.nfserv_fk_nfs = :pNota "
      "order by s.nfserv_id");
  ds.Params.ParamByName("pNota").Value = TDBValue::Integer(id);
  // The query joins two tables, so the table and key that receive the updates are named
  // explicitly.
  ds.UpdateTableName = "NFS_SERVICOS";
  ds.KeyFields = "NFSERV_ID";
  ds.Open();
  const std::pair<const char*, const char*> colunas[] = {
      {"SERV_CODIGO", "Código"},
      {"SERV_DESCRICAO", "Descrição Serviço"},
      {"NFSERV_QTDE", "Qtde."},
      {"NFSERV_VALOR_UNITARIO", "Valor Unitário"},
      {"NFSERV_VALOR_TOTAL", "Valor Total"},
      {"NFSERV_ISS_ALIQ", "ISS - Aliq."},
      {"NFSERV_ISS_VALOR", "ISS - Valor"},
      {"NFSERV_IRRF_ALIQ", "IR - Aliq."},
      {"NFSERV_IRRF_VALOR", "IR - Valor"},
      {"NFSERV_PIS_ALIQ", "Pis - Aliq."},
      {"NFSERV_PIS_VALOR", "Pis - Valor"},
      {"NFSERV_COFINS_ALIQ", "Cofins - Alq."},
      {"NFSERV_COFINS_VALOR", "Cofins - Valor"},
      {"NFSERV_INSS_ALIQ", "INSS - Aliq."},
      {"NFSERV_INSS_VALOR", "INSS - Valor"},
      {"NFSERV_CSLL_ALIQ", "CSLL - Aliq."},
      {"NFSERV_CSLL_VALOR", "CSLL - Valor"}};
  // Hides every column first, so keys and other columns of s.* stay out of the grid unless they
  // are listed above.
  for (int i = 0; i < ds.FieldCount(); ++i) ds.Fields(i).Visible = false;
  // A listed column that the dataset does not have is skipped instead of failing.
  for (const auto& [campo, titulo] : colunas)
    if (TField* f = ds.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
  modelo_ = std::make_unique<TDataSetModel>(ds);
  gridServicos->setModel(modelo_.get());
}

// Each combo starts with a blank entry without data, which lets the operator leave the field
// unset; the other entries carry the row id. Prepara counts on that blank entry when it looks for
// a single activity.
void TfrmCadNotaServico::CarregaLookups() {
  const TDBValue empresa = TDBValue::Integer(std::stoll(dm_.idEmpresa));
  edtAtividade->clear();
  edtAtividade->addItem("", QString());
  for (const auto& a : Registros(dm_.FDConexao,
                                 "select * from empresa_atividades ea where "
                                 "ea.empativ_fk_empresa = ? order by ea.empativ_id",
                                 {empresa}))
    edtAtividade->addItem(QString::fromStdString(Texto(a, "EMPATIV_COD_ATIVIDADE") + " - " +
                                                 Texto(a, "EMPATIV_DESCRICAO")),
                          QString::fromStdString(Texto(a, "EMPATIV_ID")));
  edtUFNFSe->clear();
  edtUFNFSe->addItem("", QString());
  for (const auto& u :
       Registros(dm_.FDConexao, "select uf_id, uf_sigla from uf order by uf_sigla", {}))
    edtUFNFSe->addItem(QString::fromStdString(Texto(u, "UF_SIGLA")),
                       QString::fromStdString(Texto(u, "UF_ID")));
  edtServico->clear();
  edtServico->addItem("", QString());
  for (const auto& s : Registros(dm_.FDConexao,
                                 "select serv_id, serv_codigo, serv_descricao from servico where "
                                 "serv_fk_empresa = ? order by serv_descricao",
                                 {empresa}))
    edtServico->addItem(
        QString::fromStdString(Texto(s, "SERV_CODIGO") + " - " + Texto(s, "SERV_DESCRICAO")),
        QString::fromStdString(Texto(s, "SERV_ID")));
}

// The state is read from the note and not from the combo, so the field must already hold the
// chosen state when this runs. A note without a state leaves only the blank entry.
void TfrmCadNotaServico::CarregaMunicipios() {
  edtMuincipioNFSe->clear();
  edtMuincipioNFSe->addItem("", QString());
  const TField* uf = dm_.cdsCadNFSe.FindField("NFS_FK_UF_PRESTACAO_SERV");
  if (!uf || uf->IsNull()) return;
  for (const auto& m : Registros(dm_.FDConexao,
                                 "select mi_id, mi_nome from municipios_ibge where mi_fk_uf = ? "
                                 "order by mi_nome",
                                 {TDBValue::Integer(uf->AsInteger())}))
    edtMuincipioNFSe->addItem(QString::fromStdString(Texto(m, "MI_NOME")),
                              QString::fromStdString(Texto(m, "MI_ID")));
}

// Fills the customer combo, limited to the company. Empty text lists all its customers; other text
// may match anywhere in the document number, the two names or the municipality.
void TfrmCadNotaServico::CarregaDestinatario(const std::string& texto) {
  std::string sql = kSqlDestinatarios;
  // Values are bound by position, so the company comes first, as its ? does in the base query.
  std::vector<TDBValue> valores = {TDBValue::Integer(std::stoll(dm_.idEmpresa))};
  if (!texto.empty()) {
    sql +=
        " and ((d.dest_cnpjcpf COLLATE WIN_PTBR like ?) or (d.dest_razao COLLATE WIN_PTBR like ?) "
        "or (d.dest_nome_fantasia COLLATE WIN_PTBR like ?) or (m.mi_nome COLLATE WIN_PTBR like "
        "?)) ";
    // One value for each of the four ? added above: typing silva binds %silva% four times, five
    // values in all with the company.
    for (int i = 0; i < 4; ++i) valores.push_back(TDBValue::Text("%" + texto + "%"));
  }
  sql += " order by d.dest_cnpjcpf, d.dest_razao, d.dest_nome_fantasia, m.mi_nome";
  // Kept in the same order as the combo items, because edtComboDestinatarioChange uses the combo
  // index to find the record here. Both must be rebuilt together.
  destinatarios_ = Registros(dm_.FDConexao, sql, valores);
  const QString atual = edtComboDestinatario->currentData().toString();
  edtComboDestinatario->clear();
  for (const auto& d : destinatarios_)
    edtComboDestinatario->addItem(
        QString::fromStdString(Texto(d, "DEST_CNPJCPF") + " | " + Texto(d, "DEST_RAZAO") + " | " +
                               Texto(d, "DEST_NOME_FANTASIA") + " | " + Texto(d, "MI_NOME")),
        QString::fromStdString(Texto(d, "DEST_ID")));
  // The earlier choice is restored by id, since its position may have changed. If the filter left
  // it out, findData gives -1 and nothing is shown as selected, rather than the first item that Qt
  // selects when an empty combo is filled. The note itself is not touched.
  edtComboDestinatario->setCurrentIndex(edtComboDestinatario->findData(atual));
}

// Takes the chosen customer into the note; an index with no matching record clears the customer
// from the note instead.
void TfrmCadNotaServico::edtComboDestinatarioChange() {
  const int i = edtComboDestinatario->currentIndex();
  if (i < 0 || i >= static_cast<int>(destinatarios_.size())) {
    LimpaDadosDestinatario();
    return;
  }
  const TRegistro& d = destinatarios_[static_cast<size_t>(i)];
  // Checked before anything is copied, so a refused choice leaves the previous customer data in
  // the note.
  if (Texto(d, "DEST_SITUACAO") == "I")
    throw std::runtime_error("Destinatário com a situação inativa!");
  IncluiDadosDestinatario(d);
}

// Copies the customer into the note's own columns, so a later change to the customer record does
// not alter this note. A field added here must also be added to LimpaDadosDestinatario.
void TfrmCadNotaServico::IncluiDadosDestinatario(const TRegistro& d) {
  TClientDataSet& n = dm_.cdsCadNFSe;
  EditaSeNavegando(n);
  auto poe = [&n](const char* campo, const std::string& v) { n.FieldByName(campo).SetAsString(v); };
  n.FieldByName("NFS_DEST_ID").SetValue(Valor(d, "DEST_ID"));
  poe("NFS_DEST_RAZAO", Texto(d, "DEST_RAZAO"));
  poe("NFS_DEST_NOME_FANTASIA", Texto(d, "DEST_NOME_FANTASIA"));
  // Punctuation is dropped: 12.345.678/0001-90 is stored as 12345678000190. The postal code below
  // is treated the same way.
  poe("NFS_DEST_CNPJ", SoDigitos(Texto(d, "DEST_CNPJCPF")));
  poe("NFS_DEST_IE", Texto(d, "DEST_IE"));
  poe("NFS_DEST_RUA", Texto(d, "DEST_LOGRADOURO"));
  poe("NFS_DEST_NUMERO", Texto(d, "DEST_NUMERO"));
  poe("NFS_DEST_COMPLEMENTO", Texto(d, "DEST_COMPLEMENTO"));
  poe("NFS_DEST_BAIRRO", Texto(d, "DEST_BAIRRO"));
  poe("NFS_DEST_CEP", SoDigitos(Texto(d, "DEST_CEP")));
  // The state comes through the municipality. When that gives none, the state set directly on the
  // customer is used, under the alias ufSiglaEx, which is read here in capitals.
  const std::string uf = Texto(d, "UF_SIGLA");
  poe("NFS_DEST_UF", uf.empty() ? Texto(d, "UFSIGLAEX") : uf);
  poe("NFS_DEST_COD_UF", Texto(d, "UF_COD_IBGE"));
  // The name of the city falls back to the text typed on the customer record, but the municipality
  // and state codes have no such fallback and come out empty.
  const std::string cidade = Texto(d, "MI_NOME");
  poe("NFS_DEST_CIDADE", cidade.empty() ? Texto(d, "DEST_CIDADE") : cidade);
  poe("NFS_DEST_COD_CIDADE", Texto(d, "MI_CODIGO"));
  poe("NFS_DEST_CODIGO", Texto(d, "DEST_CODIGO"));
  // the telephone keeps its digits, then at most 11 of them
  poe("NFS_DEST_TELEFONE", SoDigitos(Texto(d, "DEST_TELEFONE")).substr(0, 11));
}

// Clears the same 16 fields that IncluiDadosDestinatario fills. They become null rather than empty
// text, and a null NFS_DEST_ID is what makes btnResumoNFeClick ask for a customer.
void TfrmCadNotaServico::LimpaDadosDestinatario() {
  TClientDataSet& n = dm_.cdsCadNFSe;
  EditaSeNavegando(n);
  for (const char* c :
       {"NFS_DEST_ID", "NFS_DEST_RAZAO", "NFS_DEST_NOME_FANTASIA", "NFS_DEST_CNPJ", "NFS_DEST_IE",
        "NFS_DEST_RUA", "NFS_DEST_NUMERO", "NFS_DEST_COMPLEMENTO", "NFS_DEST_BAIRRO",
        "NFS_DEST_CEP", "NFS_DEST_UF", "NFS_DEST_COD_UF", "NFS_DEST_CIDADE", "NFS_DEST_COD_CIDADE",
        "NFS_DEST_CODIGO", "NFS_DEST_TELEFONE"})
    n.FieldByName(c).Clear();
}

void TfrmCadNotaServico::edtUFNFSeChange() { CarregaMunicipios(); }

// The blank entry leaves the line as it is. After a successful copy the focus goes to the value,
// ready to be typed; when CopiaServico returns false the focus does not move.
void TfrmCadNotaServico::edtServicoChange() {
  const QString id = edtServico->currentData().toString();
  if (id.isEmpty()) return;
  if (!CopiaServico(dm_.FDConexao, dm_.cdsCadNFSeServico, id.toLongLong())) return;
  edtValorServico->setFocus();
}

// "I" creates a note and ignores idNota; other operations edit the note idNota. An exception
// leaves the remaining steps undone, and ChamaForm holds the message until the dialog closes.
void TfrmCadNotaServico::Prepara(const std::string& iOperacao, int64_t idNota) {
  carregando_ = true;
  // Resets the flag on every way out, exceptions included. Otherwise a failed preparation would
  // leave the date and description handlers ignoring what the operator enters.
  struct TFim {
    bool& b;
    ~TFim() { b = false; }
  } fim{carregando_};
  lblProvedor->clear();
  dm_.CarregaConfiguracao();
  empresa_ = PesquisaEmpresa(dm_, dm_.idEmpresa);
  CarregaLookups();
  // The whole list is loaded so that the customer of an existing note can be found in the combo
  // further down.
  CarregaDestinatario("");
  TClientDataSet& n = dm_.cdsCadNFSe;
  if (iOperacao == "I") {
    // The id is generated before the note is stored, so that its lines can refer to it from the
    // start.
    const int64_t id = dm_.geraID("GERA_ID_NFS");
    AbreNota(id);
    n.Append();
    n.FieldByName("NFS_ID").SetAsInteger(id);
    n.FieldByName("NFS_FK_EMPRESA").SetAsInteger(std::stoll(dm_.idEmpresa));
    // the launch and the competence the DPS states: the issuer's day, whatever zone the
    // machine runs in
    const TDateTime hoje =
        DataHoraAtualDaSiglaUF(Texto(empresa_, "UF_SIGLA"), TTimeZoneConf()).DateOnly();
    n.FieldByName("NFS_DATA_LANCAMENTO").SetAsDateTime(hoje);
    n.FieldByName("NFS_EMITIDA").SetAsString("0");
    n.FieldByName("NFS_DATA_PRESTACAO_SERV").SetAsDateTime(hoje);
    // The place of service starts as the state and municipality of the company, and the operator
    // can change both.
    n.FieldByName("NFS_FK_UF_PRESTACAO_SERV").SetValue(Valor(empresa_, "MI_FK_UF"));
    // The blank entry counts too, so 2 means the blank one plus one activity, at index 1. With
    // three activities the count is 4 and the choice is left to the operator.
    if (edtAtividade->count() == 2)  // exactly one activity
      n.FieldByName("NFS_FK_ATIVIDADE_EMP")
          .SetAsString(edtAtividade->itemData(1).toString().toStdString());
    n.FieldByName("NFS_FK_MUNICIPIO_PRES_SERV").SetValue(Valor(empresa_, "EMP_FK_MUNICIPIO"));
    // Code 8 is the entry TRIBUTÁVEL SIMPLES NACIONAL bound in the constructor. For other values
    // the field stays unset, and btnResumoNFeClick insists on a choice.
    if (Texto(empresa_, "EMP_REGIME_TRIBUTARIO") == "S")
      n.FieldByName("NFS_FK_TIPO_TRIBUTACAO").SetAsInteger(8);
    AbreServicosNota(id);
  } else {
    AbreNota(idNota);
    // Also reached when the note belongs to another company, because AbreNota filters by it.
    if (n.IsEmpty()) throw std::runtime_error("Nota de serviço não encontrada.");
    n.Edit();
    AbreServicosNota(idNota);
    const std::string dest = n.FieldByName("NFS_DEST_ID").AsString();
    edtComboDestinatario->setCurrentIndex(
        edtComboDestinatario->findData(QString::fromStdString(dest)));
    // Setting the combo from code does not run edtComboDestinatarioChange, so the status is
    // checked here; the customer may have become inactive after being chosen. A customer no longer
    // found is not refused.
    if (!dest.empty()) {
      auto d = Registros(
          dm_.FDConexao,
          "select dest_situacao from destinatario where dest_id = ? and "
          "dest_fk_empresa = ?",
          {TDBValue::Integer(std::stoll(dest)), TDBValue::Integer(std::stoll(dm_.idEmpresa))});
      if (!d.empty() && Texto(d[0], "DEST_SITUACAO") == "I")
        throw std::runtime_error("Destinatário com a situação inativa!");
    }
  }
  // Runs after both branches because it reads the state from the note, which must be open by now.
  CarregaMunicipios();
  // the provider of the company's municipality decides how lines are entered
  TRAZeROVaZ comp;
  // A configuration error is shown in the provider label and does not stop the preparation; the
  // choice of page below then uses whatever comp holds.
  try {
    ConfigurandoNFSe(dm_, comp);
    lblProvedor->setText(
        QString::fromStdString("Provedor: " + comp.Configuracoes().Geral().xProvedor()));
  } catch (const std::exception& e) {
    lblProvedor->setText(QString::fromStdString(std::string("Provedor: ") + e.what()));
  }
  // lista_ is kept because btnResumoNFeClick needs it later to know whether there is a single line
  // to store.
  lista_ = ProvedorAceitaLista(comp.Configuracoes().Geral().xProvedor(),
                               comp.Configuracoes().Geral().Versao() == TVersaoNFSe::ve100);
  if (lista_)
    pgcServicos->addTab(tbsListaServico, "Lista de Serviço");
  else
    pgcServicos->addTab(tbsServicoUnitario, "Serviço / Impostos");
  TClientDataSet& l = dm_.cdsCadNFSeServico;
  // The single-line page needs a line open for editing: the first stored one or, when there is
  // none, a new one with quantity 1 and value 0. In list mode no line is opened here.
  if (!lista_) {
    if (!l.IsEmpty()) {
      l.First();
      l.Edit();
    } else {
      l.Append();
      l.FieldByName("NFSERV_ID").SetAsInteger(dm_.geraID("GERA_ID_NFS_SERVICOS"));
      l.FieldByName("NFSERV_FK_NFS").SetAsInteger(n.FieldByName("NFS_ID").AsInteger());
      l.FieldByName("NFSERV_QTDE").SetAsDecimal(1);
      l.FieldByName("NFSERV_VALOR_UNITARIO").SetAsDecimal(0);
      l.FieldByName("NFSERV_ISS_DEVIDO").SetAsString("N");
    }
  }
  pnAmbiente->setVisible(HomologacaoNFSe(dm_));
  // The date and the description are not bound through TDBControles, so they are copied by hand,
  // under carregando_ to keep them from being written back.
  const TField& comp0 = n.FieldByName("NFS_DATA_PRESTACAO_SERV");
  if (!comp0.IsNull()) {
    int a, m, d;
    comp0.AsDateTime().DecodeDate(a, m, d);
    edtCompetencia->setDate(QDate(a, m, d));
  }
  memoDetalhamento->setPlainText(
      QString::fromStdString(n.FieldByName("NFS_DETALHAMENTO_SERV").AsString()));
  // Comes last, when the combos have their items and both datasets stand on their records.
  ctlNota_->Atualiza();
  ctlLinha_->Atualiza();
}

// Returns the result of the dialog: accepted once btnResumoNFeClick has stored everything,
// rejected when it is closed otherwise.
int TfrmCadNotaServico::ChamaForm(const std::string& iOperacao, int64_t idNota) {
  std::string erro;
  try {
    Prepara(iOperacao, idNota);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  // shown also when a preparation step failed; the failure reaches the operator after it closes
  const int r = exec();
  if (!erro.empty()) throw std::runtime_error(erro);
  return r;
}

void TfrmCadNotaServico::btnIncluirClick() {
  TClientDataSet& n = dm_.cdsCadNFSe;
  // a line refers to its note: the note is stored first
  if (Editando(n)) n.Post();
  if (n.ChangeCount() > 0) {
    // ApplyUpdates returns the number of records refused, with 0 as the number tolerated, so a
    // result above zero means the note was not stored.
    if (n.ApplyUpdates(0) > 0)
      throw std::runtime_error("Ocorreu um erro ao gravar os dados da nota! ");
    // Takes the applied values as the new starting point, so they are not sent again and Descarta
    // no longer undoes them. The note then goes back to edit for the bound controls.
    n.MergeChangeLog();
    n.Edit();
  }
  AbreLinha("I");
}

void TfrmCadNotaServico::btnAlterarClick() {
  if (!dm_.cdsCadNFSeServico.IsEmpty()) AbreLinha("A");
}

// Opens the line form on the current line dataset; tipo is "I" for a new line and "A" for changing
// the current one.
void TfrmCadNotaServico::AbreLinha(const std::string& tipo) {
  TfrmServicoNFSe f(dm_, this);
  frmServico = &f;
  // f lives on the stack, so frmServico must not outlive it. limpa is declared after f and
  // destroyed before it, which resets the pointer to null even if Prepara throws.
  struct TLimpa {
    TfrmServicoNFSe*& r;
    ~TLimpa() { r = nullptr; }
  } limpa{frmServico};
  f.Prepara(tipo);
  ExecutaModal(f);
  raise();
}

// Stores the line of the single-line page. It recalculates before posting, so the amounts match
// the rates in the dataset even if no field has finished editing since they changed.
void TfrmCadNotaServico::GravaLinhaUnica() {
  TClientDataSet& l = dm_.cdsCadNFSeServico;
  if (Editando(l)) {
    CalculaServico(l);
    l.Post();
  }
  // Nothing is sent when no change is pending. On failure only the first error is reported.
  if (l.ChangeCount() > 0 && l.ApplyUpdates(0) > 0) {
    const auto& e = l.LastApplyErrors();
    throw std::runtime_error(e.empty() ? std::string() : e.front());
  }
  l.MergeChangeLog();
}

// Checks the note, stores it with its line and totals, and closes the dialog. The checks come
// before any write and stop at the first missing item, so a refusal leaves the database as it was.
void TfrmCadNotaServico::btnResumoNFeClick() {
  TClientDataSet& n = dm_.cdsCadNFSe;
  auto nulo = [&n](const char* c) { return n.FieldByName(c).IsNull(); };
  if (nulo("NFS_DEST_ID")) throw std::runtime_error("Informe o destinatário da nota!");
  if (nulo("NFS_FK_TIPO_TRIBUTACAO"))
    throw std::runtime_error("Informe a tributação antes de gravar!");
  if (nulo("NFS_FK_MUNICIPIO_PRES_SERV"))
    throw std::runtime_error("Informe o Município da prestação!");
  if (nulo("NFS_FK_ATIVIDADE_EMP")) throw std::runtime_error("Informe a atividade da empresa!");
  // Trimmed first, so a description made only of blanks counts as missing.
  if (Trim(n.FieldByName("NFS_DETALHAMENTO_SERV").AsString()).empty())
    throw std::runtime_error("Informe a descrição do serviço prestado antes de gravar!");
  try {
    // The note goes before its line because the line refers to it, and it must exist in the
    // database first.
    if (Editando(n)) n.Post();
    if (n.ChangeCount() > 0) {
      if (n.ApplyUpdates(0) > 0) {
        const auto& e = n.LastApplyErrors();
        throw std::runtime_error(e.empty() ? std::string() : e.front());
      }
      n.MergeChangeLog();
    }
    // Has to come before the query below, which reads the lines from the database and not from the
    // dataset.
    if (!lista_) GravaLinhaUnica();
    // the note's totals are the sums of its stored lines
    const int64_t id = n.FieldByName("NFS_ID").AsInteger();
    std::vector<TLinhaServico> linhas;
    for (const auto& r :
         Registros(dm_.FDConexao, "select * from nfs_servicos where nfserv_fk_nfs = ?",
                   {TDBValue::Integer(id)})) {
      TLinhaServico l;
      l.ValorTotal = Numero(r, "NFSERV_VALOR_TOTAL");
      l.ISS = Numero(r, "NFSERV_ISS_VALOR");
      l.IR = Numero(r, "NFSERV_IRRF_VALOR");
      l.PIS = Numero(r, "NFSERV_PIS_VALOR");
      l.COFINS = Numero(r, "NFSERV_COFINS_VALOR");
      l.INSS = Numero(r, "NFSERV_INSS_VALOR");
      l.CSLL = Numero(r, "NFSERV_CSLL_VALOR");
      l.AliqISS = Numero(r, "NFSERV_ISS_ALIQ");
      linhas.push_back(l);
    }
    const TTotaisNFSe t = SomaServicos(linhas);
    // The first save left the note in browse, so it is reopened to receive the totals and then
    // applied a second time.
    n.Edit();
    // The service total goes into three fields, and no tax is subtracted from the note total:
    // lines of 100.00 and 50.00 put 150.00 in each. The pointers refer to members of t, which
    // stays alive through the loop.
    const std::pair<const char*, const TDecimal*> totais[] = {
        {"NFS_VALOR_TOTAL_SERVICOS", &t.Servicos},
        {"NFS_IRRF", &t.IR},
        {"NFS_COFINS", &t.COFINS},
        {"NFS_PIS", &t.PIS},
        {"NFS_CSLL", &t.CSLL},
        {"NFS_INSS", &t.INSS},
        {"NFS_ISS_BASE", &t.Servicos},
        {"NFS_VALOR_TOTAL_NFS", &t.Servicos},
        {"NFS_ISS_VALOR", &t.ISS}};
    for (const auto& [c, v] : totais) n.FieldByName(c).SetAsDecimal(*v);
    n.Post();
    if (n.ApplyUpdates(0) > 0) {
      const auto& e = n.LastApplyErrors();
      throw std::runtime_error(e.empty() ? std::string() : e.front());
    }
    n.MergeChangeLog();
  } catch (const std::exception& e) {
    // Puts the note back in edit so the operator can correct it and try again. The state is tested
    // because the failure may come while the note is still being edited.
    if (n.State() == TDataSetState::dsBrowse) n.Edit();
    throw std::runtime_error(std::string("Ocorreu um erro ao gravar os dados da nota! ") +
                             e.what());
  }
  accept();
}

// Cancel drops the record still being edited, and CancelUpdates drops those posted but not
// applied; both are needed for a full discard. What btnIncluirClick has already applied stays in
// the database. A dataset that is not open, as after an early failure in Prepara, is passed over.
void TfrmCadNotaServico::Descarta() {
  for (TClientDataSet* ds : {&dm_.cdsCadNFSeServico, &dm_.cdsCadNFSe}) {
    if (!ds->Active()) continue;
    if (Editando(*ds)) ds->Cancel();
    if (ds->ChangeCount() > 0) ds->CancelUpdates();
  }
}

// QDialog also calls reject for Escape and for closing the window, so the pending changes are
// dropped there as well as by the two close buttons.
void TfrmCadNotaServico::reject() {
  Descarta();
  QDialog::reject();
}
