/*
 * Builds and runs the form that maintains NF-e recipients on top of the shared register. Three
 * datasets move together: the recipient, its delivery address and its e-mails. Starting a new or
 * existing record loads them, cancelling drops what is pending in the last two, and btnGravarClick
 * validates before Grava writes recipient, delivery address and e-mails in that order. Boxes with
 * loaded lists are filled first and their binding refreshed afterwards, so that they can show the
 * stored value. The datasets belong to the data module, so the destructor puts back what the
 * constructor changed on them.
 */
#include "app/core/ucaddestinatario.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/internal/EnderecoCadastro.h"
#include "app/core/ucadastro.h"
#include "app/core/ucadlocalretirada.h"
#include "app/core/ucadtransportadora.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

TfrmCadDestinatario* frmCadDestinatario = nullptr;
// Shared by all instances and empty until someone assigns it; btnBuscarRFBClick tests it before
// the call and reports the lookup as unavailable when it is empty.
std::function<void(TfrmCadDestinatario&, const std::string&)> TfrmCadDestinatario::ConsultaCNPJ;

namespace ec = endereco_cadastro;

namespace {

using TT = TTipoControle;

// The state arrives by two routes: uf through the municipality, and ufex straight from DEST_FK_UF,
// which serves recipients abroad, who have no municipality. The outer joins keep a recipient in
// the list when one of its links is null. The joined LOCRET_ columns, CIDADERETIRADA and
// UFRETIRADA feed the text built by MostraRetirada.
const char* kSelectDestinatario =
    "select d.*, m.mi_codigo, m.mi_nome, uf.uf_id, uf.uf_sigla, uf.uf_cod_ibge, ufex.uf_sigla as "
    "UFSIGLAEX, t.trans_razao, l.locret_cep, l.locret_logradouro, l.locret_numero, "
    "l.locret_complemento, l.locret_bairro, ml.mi_nome as CIDADERETIRADA, ufl.uf_sigla as "
    "UFRETIRADA from destinatario d left outer join municipios_ibge m on(m.mi_id = "
    "d.dest_fk_municipio) left outer join uf on(uf.uf_id = m.mi_fk_uf) left outer join uf ufex "
    "on(ufex.uf_id = d.dest_fk_uf) left outer join transportadora t on(t.trans_id = "
    "d.dest_fk_transportadora) left outer join local_retirada l on(l.locret_id = "
    "d.dest_fk_end_retirada) left outer join municipios_ibge ml on(ml.mi_id = "
    "l.locret_fk_municipio) left outer join uf ufl on(ufl.uf_id = l.locret_fk_uf) where "
    "d.dest_fk_empresa = :pEmpresa";

// Hides every column and then shows the six listed ones, so a column added to the select stays out
// of the grid until it is named here. A listed name the dataset lacks is skipped. Run from
// AfterOpen, since the settings are applied to the fields of the opened dataset.
void ColunasDestinatario(TClientDataSet& d) {
  const std::pair<const char*, const char*> colunas[] = {
      {"DEST_SITUACAO", "Situação"},
      {"DEST_ID", "ID"},
      {"DEST_CNPJCPF", "CNPJ/CPF"},
      {"DEST_RAZAO", "Razão Social / Nome"},
      {"DEST_NOME_FANTASIA", "Nome Fantasia / Apelido"},
      {"DEST_IE", "Inscrição Estadual"}};
  for (int i = 0; i < d.FieldCount(); ++i) d.Fields(i).Visible = false;
  for (const auto& [campo, titulo] : colunas)
    if (TField* f = d.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
}

QPushButton* Botao(const char* nome, const char* titulo) {
  auto* b = new QPushButton(QString::fromUtf8(titulo));
  b->setObjectName(nome);
  // Inside a dialog, Qt makes push buttons auto-default, and Enter in an edit box could then press
  // one of them, for instance starting an address search.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TDefCadastro TfrmCadDestinatario::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadDestinatario";
  d.Titulo = "Cadastro Destinatário NF-e";
  d.cds = &dm.cdsDestinatario;
  d.CampoChave = "DEST_ID";
  d.ProcedimentoChave = "GERA_ID_DESTINATARIO";
  d.CampoEmpresa = "DEST_FK_EMPRESA";
  d.CampoSituacao = "DEST_SITUACAO";
  d.SelectBase = kSelectDestinatario;
  // The base query already ends in a where clause on the company, which is why the filter and
  // every search fragment below begin with and.
  d.BaseEmpresa = d.BaseTemWhere = true;
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " and d.dest_situacao = ";
  // The ID is numeric, so it is cast to text before like can compare it with a typed pattern.
  d.Pesquisa = {{"ID", " and CAST(DEST_ID AS VARCHAR(20)) like "},
                {"CNPJ/CPF", " and DEST_CNPJCPF COLLATE WIN_PTBR like "},
                {"Razão Social", " and DEST_RAZAO COLLATE WIN_PTBR like "},
                {"Nome Fantasia", " and DEST_NOME_FANTASIA COLLATE WIN_PTBR like "},
                {"IE", " and DEST_IE COLLATE WIN_PTBR like "},
                {"Municipio", " and MI_NOME COLLATE WIN_PTBR like "}};
  // The constructor places each control of Campos in the tabs itself. A field added to the list
  // below therefore also needs a row there, or it has no place in the layout.
  d.LayoutProprio = true;
  const auto E = CampoEdit;
  // An empty field name means that the control is created without naming its column here. The
  // constructor binds edtMunicipio, edtTransportadora and edtUsarEndereco later; edtUF stays
  // unbound and is set and read by hand. The CEP has length 0 because its input mask sets the
  // limit.
  d.Campos = {
      E("edtCodigo", "DEST_CODIGO", "Código", 15),
      {"edtSituacao",
       "DEST_SITUACAO",
       "Situação",
       TT::tcCombo,
       0,
       {{"Ativo", "A"}, {"Inativo", "I"}}},
      E("edtCNPJ", "DEST_CNPJCPF", "CNPJ / CPF", 20),
      E("edtTelefone", "DEST_TELEFONE", "Telefone", 14),
      {"edtIndicadorIE", "DEST_INDICADOR_IE", "Indicador Inscrição Estadual", TT::tcLookup, 0, {}},
      E("edtIE", "DEST_IE", "Inscrição Estadual", 14),
      E("edtIM", "DEST_IM", "Inscrição Municipal", 15),
      E("edtEmail", "DEST_EMAIL", "E-Mail", 60),
      E("edtRazao", "DEST_RAZAO", "Razão Social", 60),
      E("edtNomeFantasia", "DEST_NOME_FANTASIA", "Nome Fantasia", 60),
      E("edtCEP", "DEST_CEP", "CEP", 0),
      E("edtLogradouro", "DEST_LOGRADOURO", "Logradouro", 60),
      E("edtNumero", "DEST_NUMERO", "Número", 60),
      E("edtComplemento", "DEST_COMPLEMENTO", "Complemento", 60),
      E("edtBairro", "DEST_BAIRRO", "Bairro", 60),
      {"edtUF", "", "UF", TT::tcLookup, 0, {}},
      {"edtMunicipio", "", "Município", TT::tcLookup, 0, {}},
      E("edtCidade", "DEST_CIDADE", "Município", 60),
      E("edtNomePais", "DEST_NOME_PAIS", "Nome País", 60),
      E("edtCodPais", "DEST_COD_PAIS", "Código País (BACEN)", 4),
      {"edtTransportadora", "", "Transportadora", TT::tcLookup, 0, {}},
      E("edtSuframa", "DEST_SUFRAMA", "Suframa", 9),
      E("edtIdEstrangeiro", "DEST_ID_ESTRANGERIO", "ID Estrangeiro", 20),
      E("edtPercentCargaMedia", "DEST_PERCENT_CARGA_MEDIA", "Percentual Carga Média %", 20),
      {"edtTributacao", "DEST_REGIME_TRIBUTARIO", "Tributação", TT::tcLookup, 0, {}},
      {"edtObs", "DEST_OBS", "Obs.:", TT::tcMemo, 500, {}},
      {"edtUsarEndereco", "", " Usar Endereço Entrega ou Retirada ", TT::tcLookup, 0, {}}};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o Destinatário selecionado?\rRazão Social: " +
           c.FieldByName("DEST_RAZAO").AsString() +
           "\rNome Fantasia: " + c.FieldByName("DEST_NOME_FANTASIA").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o Destinatário. ";
  d.CampoRetorno = "DEST_ID";
  // New recipients start with N, no special address, which is also what btnAlterarClick fills in
  // for older rows where the column is empty.
  d.Padroes = {{"DEST_USAR_ENDERECO", "N"}};
  d.FocoNovo = "edtCNPJ";
  return d;
}

// The base constructor has already created the controls of Campos, so this one fetches them by
// name with Controle. It fills the fixed lists, lays out the tabs, binds the delivery controls,
// connects the handlers and finally loads the lists that come from the database.
TfrmCadDestinatario::TfrmCadDestinatario(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {
  // combo boxes whose first item must not be taken as a default: filled and bound here
  auto combo = [this](const char* nome, const char* campo, const TItensCombo& itens) {
    auto* c = static_cast<QComboBox*>(Controle(nome));
    // The caption is what the operator sees and the item data is the code kept in the column:
    // choosing Contribuinte ISENTO stands for 2, and edtIndicadorIEChange and btnGravarClick
    // compare against these codes.
    for (const auto& [t, v] : itens)
      c->addItem(QString::fromStdString(t), QString::fromStdString(v));
    // Adding to an empty QComboBox selects its first item, so the selection is taken off again
    // before the box is bound.
    c->setCurrentIndex(-1);
    ctl_->LigaLookup(c, campo);
  };
  combo("edtIndicadorIE", "DEST_INDICADOR_IE",
        {{"Contribuinte ICMS", "1"}, {"Contribuinte ISENTO", "2"}, {"Não Contribuinte", "9"}});
  combo("edtTributacao", "DEST_REGIME_TRIBUTARIO",
        {{"Regime Normal", "N"},
         {"Simples Nacional", "S"},
         {"Simples Nacional Excesso de Sublimite de Receita Bruta", "C"}});
  combo("edtUsarEndereco", "DEST_USAR_ENDERECO",
        {{"Nenhum", "N"}, {"Usar Endereço de Entrega", "G"}, {"Usar Local de Retirada", "T"}});
  DefineMascara(static_cast<QLineEdit*>(Controle("edtCEP")), "99999-999;_");
  // Only the binding is made here. The items come later, from edtUFChange for the municipality and
  // CarregaTransportadoras for the carrier, and both refresh the binding after filling.
  ctl_->LigaLookup(static_cast<QComboBox*>(Controle("edtMunicipio")), "DEST_FK_MUNICIPIO");
  ctl_->LigaLookup(static_cast<QComboBox*>(Controle("edtTransportadora")),
                   "DEST_FK_TRANSPORTADORA");

  pgcDados = new QTabWidget;
  pgcDados->setObjectName("pgcDados");
  layoutDados_->insertWidget(0, pgcDados, 100);
  // Takes the caption from the definition so that it is written in one place. An unknown name
  // gives an empty caption, not an error.
  auto titulo = [this](const char* nome) {
    for (const auto& c : def_.Campos)
      if (c.Nome == nome) return QString::fromStdString(c.Titulo);
    return QString();
  };
  auto linhas = [&](QFormLayout* f, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) f->addRow(titulo(n), Controle(n));
  };

  // "Destinatário": identification on the left, address on the right
  auto* principal = new QWidget;
  principal->setObjectName("tsDestinatario");
  auto* gp = new QGridLayout(principal);
  auto* esquerda = new QFormLayout;
  auto* direita = new QFormLayout;
  linhas(esquerda, {"edtCodigo", "edtSituacao"});
  btnBuscarRFB = Botao("btnBuscarRFB", "Buscar RFB");
  auto* cnpj = new QHBoxLayout;
  cnpj->addWidget(Controle("edtCNPJ"), 1);
  cnpj->addWidget(btnBuscarRFB);
  esquerda->addRow(titulo("edtCNPJ"), cnpj);
  linhas(esquerda, {"edtIndicadorIE", "edtIE", "edtIM", "edtTelefone", "edtEmail", "edtRazao",
                    "edtNomeFantasia"});
  btnBuscarEndereco = Botao("btnBuscarEndereco", "Buscar Endereço");
  auto* cep = new QHBoxLayout;
  cep->addWidget(Controle("edtCEP"), 1);
  cep->addWidget(btnBuscarEndereco);
  direita->addRow("CEP", cep);
  linhas(direita, {"edtLogradouro", "edtNumero", "edtComplemento", "edtBairro", "edtUF"});
  // These four labels are kept as members because edtUFChange hides them together with their
  // fields. Two rows are captioned Município: the list for a Brazilian state and the free text for
  // EX, of which one at a time is shown.
  lblMunicipio = new QLabel("Município");
  lblCidade = new QLabel("Município");
  lblNomePais = new QLabel("Nome País");
  lblCodPais = new QLabel("Código País (BACEN)");
  direita->addRow(lblMunicipio, Controle("edtMunicipio"));
  direita->addRow(lblCidade, Controle("edtCidade"));
  direita->addRow(lblNomePais, Controle("edtNomePais"));
  direita->addRow(lblCodPais, Controle("edtCodPais"));
  gp->addLayout(esquerda, 0, 0);
  gp->addLayout(direita, 0, 1);
  gp->setRowStretch(1, 1);
  pgcDados->addTab(principal, "Destinatário");

  // "Informações Adicionais"
  auto* adicionais = new QWidget;
  adicionais->setObjectName("tsInformacoesAdicionais");
  auto* fa = new QFormLayout(adicionais);
  btnTransportadora = Botao("btnTransportadora", "Transportadora");
  auto* transp = new QHBoxLayout;
  transp->addWidget(Controle("edtTransportadora"), 1);
  transp->addWidget(btnTransportadora);
  fa->addRow("Transportadora", transp);
  linhas(fa, {"edtSuframa", "edtIdEstrangeiro", "edtPercentCargaMedia", "edtTributacao", "edtObs"});
  pgcDados->addTab(adicionais, "Informações Adicionais");

  // "Lista de E-Mail"
  auto* emails = new QWidget;
  emails->setObjectName("tsListaEmail");
  auto* ve = new QVBoxLayout(emails);
  ve->addWidget(new QLabel("E-Mail (vários endereços separados por ponto e vírgula \";\")"));
  // The e-mail box and the two status buttons are bound to no dataset. btnIncluirEmailClick reads
  // them and creates the row itself.
  edtEmailLista = new QPlainTextEdit;
  edtEmailLista->setObjectName("edtEmailLista");
  edtEmailLista->setMaximumHeight(60);
  ve->addWidget(edtEmailLista);
  auto* he = new QHBoxLayout;
  rbEmailAtivo = new QRadioButton("Ativo");
  rbEmailAtivo->setObjectName("rbEmailAtivo");
  rbEmailInativo = new QRadioButton("Inativo");
  rbEmailInativo->setObjectName("rbEmailInativo");
  btnIncluirEmail = Botao("btnIncluirEmail", "Incluir");
  btnExcluirEmail = Botao("btnExcluirEmail", "Excluir");
  for (QWidget* w : std::initializer_list<QWidget*>{rbEmailAtivo, rbEmailInativo}) he->addWidget(w);
  he->addStretch();
  he->addWidget(btnIncluirEmail);
  he->addWidget(btnExcluirEmail);
  ve->addLayout(he);
  gridEmail = new QTableView;
  gridEmail->setObjectName("gridEmail");
  gridEmail->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridEmail->setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid is for choosing a row only; rows are added and removed with the two buttons above it.
  gridEmail->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridEmail->horizontalHeader()->setStretchLastSection(true);
  gridEmail->verticalHeader()->hide();
  ve->addWidget(gridEmail, 1);
  ve->addWidget(new QLabel("* Essa lista de E-Mail será utilizada para envio automático do XML."));
  pgcDados->addTab(emails, "Lista de E-Mail");

  // "Endereço de Entrega / Retirada"
  auto* entrega = new QWidget;
  entrega->setObjectName("tsEnderecoEntrega");
  auto* vn = new QVBoxLayout(entrega);
  auto* usar = new QFormLayout;
  usar->addRow(titulo("edtUsarEndereco"), Controle("edtUsarEndereco"));
  vn->addLayout(usar);
  auto* gEntrega = new QGroupBox(" Endereço de Entrega ");
  auto* fe = new QFormLayout(gEntrega);
  // Makes a named edit box for the delivery address, which is not part of Campos. A length of 0
  // sets no limit, as for the CEP, where the mask decides.
  auto edita = [](const char* nome, int tamanho) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    if (tamanho) e->setMaxLength(tamanho);
    return e;
  };
  edtEntregaCEP = edita("edtEntregaCEP", 0);
  DefineMascara(edtEntregaCEP, "99999-999;_");
  edtEntregaLogradouro = edita("edtEntregaLogradouro", 60);
  edtEntregaNumero = edita("edtEntregaNumero", 60);
  edtEntregaComplemento = edita("edtEntregaComplemento", 60);
  edtEntregaBairro = edita("edtEntregaBairro", 60);
  edtEntregaUF = new QComboBox;
  edtEntregaUF->setObjectName("edtEntregaUF");
  edtEntregaMunicipio = new QComboBox;
  edtEntregaMunicipio->setObjectName("edtEntregaMunicipio");
  btnBuscarEnderecoEntrega = Botao("btnBuscarEnderecoEntrega", "Buscar Endereço");
  auto* cepEntrega = new QHBoxLayout;
  cepEntrega->addWidget(edtEntregaCEP, 1);
  cepEntrega->addWidget(btnBuscarEnderecoEntrega);
  fe->addRow("CEP", cepEntrega);
  fe->addRow("Logradouro", edtEntregaLogradouro);
  fe->addRow("Número", edtEntregaNumero);
  fe->addRow("Complemento", edtEntregaComplemento);
  fe->addRow("Bairro", edtEntregaBairro);
  fe->addRow("UF", edtEntregaUF);
  fe->addRow("Município", edtEntregaMunicipio);
  vn->addWidget(gEntrega);
  auto* gRetirada = new QGroupBox(" Local de Retirada ");
  auto* hr = new QHBoxLayout(gRetirada);
  edtRetirada = new QLineEdit;
  edtRetirada->setObjectName("edtRetirada");
  // Read-only because the text is put together from several columns by MostraRetirada. The link
  // itself changes through btnPesquisarLocalRetiradaClick.
  edtRetirada->setReadOnly(true);
  btnPesquisarLocalRetirada = Botao("btnPesquisarLocalRetirada", "Pesquisar Local Retirada");
  hr->addWidget(edtRetirada, 1);
  hr->addWidget(btnPesquisarLocalRetirada);
  vn->addWidget(gRetirada);
  vn->addStretch();
  pgcDados->addTab(entrega, "Endereço de Entrega / Retirada");

  TClientDataSet& ent = dm_.cdsEndEntrega;
  // The dataset is shared through the data module, so its former key is remembered here and
  // restored by the destructor.
  keyFieldsEntrega_ = ent.KeyFields;
  ent.KeyFields = "DLOCENT_FK_DESTINATARIO";  // the table has no key of its own
  // A second binding object is needed because ctl_ serves the recipient's dataset. Code that
  // changes the delivery row refreshes ctlEntrega_, and code that changes the recipient refreshes
  // ctl_.
  ctlEntrega_ = std::make_unique<TDBControles>(ent);
  ctlEntrega_->Liga(edtEntregaCEP, "DLOCENT_CEP");
  ctlEntrega_->Liga(edtEntregaLogradouro, "DLOCENT_LOGRADOURO");
  ctlEntrega_->Liga(edtEntregaNumero, "DLOCENT_NUMERO");
  ctlEntrega_->Liga(edtEntregaComplemento, "DLOCENT_COMPLEMENTO");
  ctlEntrega_->Liga(edtEntregaBairro, "DLOCENT_BAIRRO");
  ec::CarregaUF(dm_.FDConexao, edtEntregaUF);
  ctlEntrega_->LigaLookup(edtEntregaUF, "DLOCENT_FK_UF");
  ctlEntrega_->LigaLookup(edtEntregaMunicipio, "DLOCENT_FK_MUNICIPIO");
  ec::CarregaUF(dm_.FDConexao, static_cast<QComboBox*>(Controle("edtUF")));

  // The handlers stop by throwing ECadastro, and an exception must not travel through Qt's event
  // loop, so each click runs inside Protegido. The function is captured by value because the
  // parameter is gone when the click comes.
  auto liga = [this](QPushButton* b, std::function<void()> f) {
    connect(b, &QPushButton::clicked, this, [this, f] { Protegido(f); });
  };
  liga(btnBuscarRFB, [this] { btnBuscarRFBClick(); });
  liga(btnBuscarEndereco, [this] { btnBuscarEnderecoClick(false); });
  liga(btnBuscarEnderecoEntrega, [this] { btnBuscarEnderecoClick(true); });
  liga(btnTransportadora, [this] { btnTransportadoraClick(); });
  liga(btnPesquisarLocalRetirada, [this] { btnPesquisarLocalRetiradaClick(); });
  liga(btnIncluirEmail, [this] { btnIncluirEmailClick(); });
  liga(btnExcluirEmail, [this] { btnExcluirEmailClick(); });
  // The activated signal comes only from a choice made by the user. Code that sets the index
  // itself, as btnAlterarClick does, has to call the change handler explicitly.
  connect(static_cast<QComboBox*>(Controle("edtUF")), qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtUFChange(); }); });
  connect(edtEntregaUF, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtEntregaUFChange(); }); });
  connect(static_cast<QComboBox*>(Controle("edtIndicadorIE")),
          qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtIndicadorIEChange(); }); });
  connect(static_cast<QLineEdit*>(Controle("edtCNPJ")), &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtCNPJExit(); }); });
  // A double click counts as selecting only while the Selecionar button is offered. isHidden asks
  // about the button's own state, so a hidden parent does not influence the answer.
  connect(grid, &QTableView::doubleClicked, this, [this] {
    if (!btnSelecionar->isHidden()) Protegido([this] { btnSelecionarClick(); });
  });
  // The callback holds this, and the search delivers its result later. ZUZaCEPBuscaEfetuada
  // therefore checks the state of the dataset again before it writes.
  ZUZaCEP.OnBuscaEfetuada = [this](const std::vector<TZUZaEndereco>& l) {
    ZUZaCEPBuscaEfetuada(l);
  };
  // Ties the delete button to the e-mail dataset in the data module. The registration refers to a
  // widget of this form, so the destructor has to remove it.
  TBotoesCadastro be;
  be.btnExcluir = btnExcluirEmail;
  be.SoLinhas = true;
  dm_.RegistraBotoes(dm_.cdsDestEmail, be);

  // the data module's own handler (the CNPJ's mask) runs first
  afterOpenAnterior_ = def_.cds->AfterOpen;
  def_.cds->AfterOpen = [anterior = afterOpenAnterior_](TClientDataSet& d) {
    if (anterior) anterior(d);
    ColunasDestinatario(d);
  };
  ZUZaCEP.WebService = ec::ServicoConfigurado(dm_);
  CarregaTransportadoras();
  // Puts the address rows into their starting state. With no state chosen, the Brazilian layout
  // with the municipality list is shown.
  edtUFChange();
  resize(1000, 620);
}

// Releases what ties this form to the longer-lived data module, before the members go away.
// Anything the constructor newly registers or changes there needs its counterpart here.
TfrmCadDestinatario::~TfrmCadDestinatario() {
  // An edit box can lose the focus while the widgets are being destroyed and then emit
  // editingFinished. Disconnecting first keeps edtCNPJExit from running on a half-destroyed form.
  QObject::disconnect(Controle("edtCNPJ"), nullptr, this, nullptr);
  dm_.RemoveBotoes(dm_.cdsDestEmail);
  // The grid lets go of the model before the unique_ptr that owns it destroys it.
  gridEmail->setModel(nullptr);
  ctlEntrega_.reset();
  dm_.cdsEndEntrega.KeyFields = keyFieldsEntrega_;
  def_.cds->AfterOpen = afterOpenAnterior_;
}

void TfrmCadDestinatario::AoAtualizar() { CarregaTransportadoras(); }

// Refills the box with the active carriers of the current company, sorted by name, with the ID as
// item data. A carrier that is no longer active is not among the items, even if a recipient still
// refers to it.
void TfrmCadDestinatario::CarregaTransportadoras() {
  auto* c = static_cast<QComboBox*>(Controle("edtTransportadora"));
  TSQLQuery q(dm_.FDConexao);
  q.SetSQL(
      "select t.trans_id, t.trans_razao from transportadora t where t.trans_fk_empresa = "
      ":pEmpresa and t.trans_situacao = 'A' order by t.trans_razao");
  // Without a current company, -1 is passed as its ID, so the query still has a valid number and
  // std::stoll is not called on an empty string, which would throw.
  q.Params.ParamByName("pEmpresa").SetAsInteger(idEmpresa.empty() ? -1 : std::stoll(idEmpresa));
  q.Open();
  // Clearing and filling change the current index several times. The blocker keeps those signals
  // from reaching the listeners, which could take them for a choice; the refresh at the end lets
  // the box show the record's carrier again.
  QSignalBlocker b(c);
  c->clear();
  for (const auto& r : q.Rows())
    c->addItem(QString::fromStdString(r[1].AsString()), QString::number(r[0].AsInteger()));
  c->setCurrentIndex(-1);
  ctl_->Atualiza();
}

// Switches the address between Brazil and abroad. EX shows city, country name and country code as
// free text and hides the municipality list; any other state, or none, does the opposite. Hiding
// does not clear the fields: Grava removes the municipality of a recipient abroad when saving.
void TfrmCadDestinatario::edtUFChange() {
  const bool exterior = TextoControle("edtUF") == "EX";
  for (QWidget* w : {Controle("edtCidade"), static_cast<QWidget*>(lblCidade),
                     Controle("edtNomePais"), static_cast<QWidget*>(lblNomePais),
                     Controle("edtCodPais"), static_cast<QWidget*>(lblCodPais)})
    w->setVisible(exterior);
  Controle("edtMunicipio")->setVisible(!exterior);
  lblMunicipio->setVisible(!exterior);
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  // With no state chosen, the municipality list is left as it is; btnNovoClick empties it
  // beforehand for that reason.
  if (uf->currentIndex() >= 0) {
    ec::CarregaMunicipio(dm_.FDConexao, static_cast<QComboBox*>(Controle("edtMunicipio")),
                         uf->currentText().toStdString());
    // Reloading replaces the items, so the binding is refreshed to find the stored municipality
    // among the new ones.
    ctl_->Atualiza();
  }
}

// The counterpart of edtUFChange for the delivery address. There are no free text fields here: EX
// just empties the municipality list, and the stored municipality too if the row is being edited.
void TfrmCadDestinatario::edtEntregaUFChange() {
  TClientDataSet& ent = dm_.cdsEndEntrega;
  if (edtEntregaUF->currentIndex() < 0) return;
  if (edtEntregaUF->currentText() == "EX") {
    edtEntregaMunicipio->clear();
    if (Editando(ent)) ent.FieldByName("DLOCENT_FK_MUNICIPIO").Clear();
  } else {
    ec::CarregaMunicipio(dm_.FDConexao, edtEntregaMunicipio,
                         edtEntregaUF->currentText().toStdString());
  }
  ctlEntrega_->Atualiza();
}

// Keeps the state registration in step with the indicator: 2 writes ISENTO and locks the box,
// while 1 and 9 empty it and unlock it. Because it overwrites DEST_IE, it is meant for a choice by
// the operator; btnAlterarClick sets only the lock when it opens a record.
void TfrmCadDestinatario::edtIndicadorIEChange() {
  TClientDataSet& cds = DataSet();
  auto* ie = static_cast<QLineEdit*>(Controle("edtIE"));
  // Read from the field and not from the box, so the binding must have stored the new choice
  // before this runs.
  const std::string indicador = cds.FieldByName("DEST_INDICADOR_IE").AsString();
  if (!Editando(cds)) return;
  if (indicador == "2") {
    cds.FieldByName("DEST_IE").SetAsString("ISENTO");
    ctl_->Atualiza();
    ie->setReadOnly(true);
  } else if (indicador == "1" || indicador == "9") {
    cds.FieldByName("DEST_IE").Clear();
    ctl_->Atualiza();
    ie->setReadOnly(false);
  }
}

// Formats the document when the operator leaves the box. Limpa is applied first, so a number typed
// with its punctuation is masked as well. With 11 digits it is a CPF and with 14 a CNPJ; other
// lengths are left alone.
void TfrmCadDestinatario::edtCNPJExit() {
  TClientDataSet& cds = DataSet();
  const std::string t = Trim(TextoControle("edtCNPJ"));
  if (t.empty() || !Editando(cds)) return;
  const std::string d = ec::Limpa(t);
  // only a number gets the mask; anything else stays as typed for the save to refuse
  if (ec::Digitos(d) == d && (d.size() == 11 || d.size() == 14))
    ec::PoeTexto(cds, "DEST_CNPJCPF", TacUtils::MascaraCNPJ(d));
}

// Shows the linked pickup place as one line of text. It reads the joined columns of the current
// record, not the local_retirada table, so whoever changes the link must also fill those columns
// before calling this.
void TfrmCadDestinatario::MostraRetirada() {
  TClientDataSet& cds = DataSet();
  if (!cds.Active() || cds.FieldByName("DEST_FK_END_RETIRADA").IsNull()) {
    edtRetirada->clear();
    return;
  }
  auto v = [&cds](const char* c) { return cds.FieldByName(c).AsString(); };
  edtRetirada->setText(QString::fromStdString(v("LOCRET_LOGRADOURO") + ", " + v("LOCRET_NUMERO") +
                                              " " + v("LOCRET_COMPLEMENTO") + " - " +
                                              v("LOCRET_BAIRRO") + " - " + v("CIDADERETIRADA") +
                                              "/" + v("UFRETIRADA") + " - CEP " + v("LOCRET_CEP")));
}

// Prepares an empty record in all three datasets. The base method comes before DEST_ID is read,
// because the new recipient's ID is needed for the delivery row and the e-mail query.
void TfrmCadDestinatario::btnNovoClick() {
  // edtUF has no field behind it, so the state of the previously shown recipient would remain
  // selected if it were not reset here.
  static_cast<QComboBox*>(Controle("edtUF"))->setCurrentIndex(-1);
  static_cast<QComboBox*>(Controle("edtMunicipio"))->clear();
  TfrmCadastro::btnNovoClick();
  TClientDataSet& cds = DataSet();
  const int64_t id = cds.FieldByName("DEST_ID").AsInteger();
  TClientDataSet& ent = dm_.cdsEndEntrega;
  dm_.CarregaEnderecoEntrega(id);
  // The delivery row is created at once, so that the bound controls have a record to write to. Its
  // link to the recipient is set by hand, as no control does it.
  ent.Append();
  ent.FieldByName("DLOCENT_FK_DESTINATARIO").SetAsInteger(id);
  ec::CarregaUF(dm_.FDConexao, edtEntregaUF);
  edtEntregaMunicipio->clear();
  ctlEntrega_->Atualiza();
  CarregaEmails(id);
  edtEmailLista->clear();
  static_cast<QLineEdit*>(Controle("edtIE"))->setReadOnly(false);
  edtUFChange();
  MostraRetirada();
  pgcDados->setCurrentIndex(0);
  Foca("edtCNPJ");
}

// Opens the recipient together with its delivery address and e-mails. On an empty list it does
// nothing, so the code below can count on a current record.
void TfrmCadDestinatario::btnAlterarClick() {
  TClientDataSet& cds = DataSet();
  if (cds.IsEmpty()) return;
  TfrmCadastro::btnAlterarClick();
  if (cds.FieldByName("DEST_USAR_ENDERECO").AsString().empty())
    cds.FieldByName("DEST_USAR_ENDERECO").SetAsString("N");
  const int64_t id = cds.FieldByName("DEST_ID").AsInteger();
  TClientDataSet& ent = dm_.cdsEndEntrega;
  // CarregaEnderecoEntrega tells whether there is a row to edit. Recipients without one get a new
  // row linked to them, so the delivery controls are editable either way.
  if (dm_.CarregaEnderecoEntrega(id)) {
    ent.Edit();
  } else {
    ent.Append();
    ent.FieldByName("DLOCENT_FK_DESTINATARIO").SetAsInteger(id);
  }
  pgcDados->setCurrentIndex(0);
  // The state of the municipality comes first; DEST_FK_UF is the fallback for recipients abroad,
  // whose municipality is empty. If neither gives an ID, findData returns -1 and no state is
  // selected.
  std::string uf = cds.FieldByName("UF_ID").AsString();
  if (uf.empty()) uf = cds.FieldByName("DEST_FK_UF").AsString();
  auto* cb = static_cast<QComboBox*>(Controle("edtUF"));
  cb->setCurrentIndex(cb->findData(QString::fromStdString(uf)));
  edtUFChange();
  // The order matters: the states are loaded, the binding selects the stored one, and only then
  // can edtEntregaUFChange load the municipalities that belong to it.
  ec::CarregaUF(dm_.FDConexao, edtEntregaUF);
  ctlEntrega_->Atualiza();
  edtEntregaUFChange();
  CarregaEmails(id);
  edtEmailLista->clear();
  static_cast<QLineEdit*>(Controle("edtIE"))
      ->setReadOnly(cds.FieldByName("DEST_INDICADOR_IE").AsString() == "2");
  MostraRetirada();
  Foca("edtCNPJ");
}

// Reopens the e-mails of one recipient and rebuilds the grid's model. The old model is detached
// and destroyed first, so that it does not look at the dataset while its rows are being replaced.
void TfrmCadDestinatario::CarregaEmails(int64_t id) {
  gridEmail->setModel(nullptr);
  modelEmail_.reset();
  TClientDataSet& emails = dm_.cdsDestEmail;
  dm_.getDestEmail(id);
  for (int i = 0; i < emails.FieldCount(); ++i) emails.Fields(i).Visible = false;
  if (TField* f = emails.FindField("DESTEMAIL_SITUACAO")) {
    f->Visible = true;
    f->DisplayLabel = "Status";
  }
  if (TField* f = emails.FindField("DESTEMAIL_EMAIL")) {
    f->Visible = true;
    f->DisplayLabel = "E-Mail";
  }
  modelEmail_ = std::make_unique<TDataSetModel>(emails);
  gridEmail->setModel(modelEmail_.get());
  // setModel gives the view a new selection model, so this connection has to be made again on
  // every load.
  connect(gridEmail->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [&emails](const QModelIndex& atual) {
            // Grid rows count from 0 and records from 1, so row 0 moves to record 1. The move
            // happens only while browsing, to keep a selection change from leaving a row that is
            // being inserted or edited.
            if (atual.isValid() && emails.State() == TDataSetState::dsBrowse)
              emails.SetRecNo(atual.row() + 1);
          });
}

// Delivery address and e-mails are kept in datasets of their own, whose pending changes must be
// dropped separately. Either may not have been opened yet, hence the tests.
void TfrmCadDestinatario::DepoisDeCancelar() {
  if (dm_.cdsEndEntrega.Active()) dm_.cdsEndEntrega.CancelUpdates();
  if (dm_.cdsDestEmail.Active()) dm_.cdsDestEmail.CancelUpdates();
}

// Never returns: it throws, so the checks in btnGravarClick need no return after a call. With
// pagina set it first brings up tab 0 and focuses the control, which therefore has to be on that
// tab; otherwise tab and focus stay where they are.
void TfrmCadDestinatario::Falha(const std::string& controle, const std::string& mensagem,
                                bool pagina) {
  if (pagina) {
    pgcDados->setCurrentIndex(0);
    Foca(controle);
  }
  throw ECadastro(mensagem);
}

// Runs the checks in order and stops at the first that fails, so one message appears at a time.
// Nothing is written to the database before Grava, the last step.
void TfrmCadDestinatario::btnGravarClick() {
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  const std::string doc = ec::Limpa(Trim(TextoControle("edtCNPJ")));
  if (doc.empty()) Falha("edtCNPJ", "Informe o CNPJ antes de gravar.");
  // The value before this edit, cleaned in the same way as the typed one. Changing only the
  // punctuation therefore does not count as a new document.
  const std::string docGravado = ec::Limpa(cds.FieldByName("DEST_CNPJCPF").OldValue().AsString());
  // The database is asked only for a new recipient or a changed document; otherwise a record would
  // collide with itself. Documents beginning with eleven zeros are exempt and may repeat.
  if (doc.substr(0, 11) != "00000000000" &&
      (cds.State() == TDataSetState::dsInsert || doc != docGravado) && dm_.TemCNPJDestinatario(doc))
    Falha("edtCNPJ", "O CNPJ/CPF já cadastrado.");
  const std::string uf = TextoControle("edtUF");
  const bool exterior = uf == "EX";
  if (!exterior) {
    // The cleaned length decides the rule: fewer than 14 characters are checked as a CPF, the rest
    // as a CNPJ. Recipients abroad skip both.
    if (doc.size() < 14) {
      if (!TacUtils::ValidaDocumento(doc, "", TDocumento::dcCPF))
        Falha("edtCNPJ", "O CPF informado é inválido!\rPor favor verifique!");
    } else if (!TacUtils::ValidaDocumento(doc, "", TDocumento::dcCNPJ)) {
      Falha("edtCNPJ", "O CNPJ informado é inválido!\rPor favor verifique!");
    }
  }
  const std::string codigo = Trim(TextoControle("edtCodigo"));
  const std::string codigoGravado = Trim(cds.FieldByName("DEST_CODIGO").OldValue().AsString());
  // An empty code passes, because Grava assigns a number to it. An unchanged one is not looked up,
  // for the same reason as the document.
  if (!codigo.empty() && (cds.State() == TDataSetState::dsInsert || codigo != codigoGravado) &&
      dm_.TemCodigoDestinatario(codigo))
    Falha("edtCodigo", "Código do Destinatário já foi informado em outro registro.");
  const std::string indicador = cds.FieldByName("DEST_INDICADOR_IE").AsString();
  if (indicador.empty()) Falha("", "Informe a Inscrição Estadual antes de gravar.", false);
  const std::string ie = Trim(TextoControle("edtIE"));
  // Indicator 2 is left out since its field holds the word ISENTO, not a number. For 9 the
  // registration may be empty but must be valid if given; for 1 the next check also requires it.
  if ((indicador == "1" || indicador == "9") && !ie.empty() &&
      !TacUtils::ValidaDocumento(ie, uf, TDocumento::dcIE))
    Falha("edtIE", "A Inscrição Estadual informada é inválida para UF selecionada.");
  if (indicador == "1" && ie.empty())
    Falha("edtIE", "Informe a Inscrição Estadual antes de gravar.");
  const std::pair<const char*, const char*> obrigatorios[] = {
      {"edtRazao", "Informe a Razão Social antes de gravar."},
      {"edtNomeFantasia", "Informe o Nome Fantasia antes de gravar."},
      {"edtCEP", "Defina o CEP antes de gravar."},
      {"edtLogradouro", "Defina o logradouro antes de gravar."},
      {"edtNumero", "Defina o número do logradouro antes de gravar."},
      {"edtBairro", "Defina o Bairro antes de gravar."},
      {"edtUF", "Defina a UF antes de gravar."}};
  for (const auto& [c, m] : obrigatorios) {
    const std::string t = TextoControle(c);
    // The masked CEP box returns its hyphen even when nothing was typed, so only its digits count;
    // the other fields just need something besides spaces.
    if ((std::string(c) == "edtCEP" ? ec::Digitos(t) : Trim(t)).empty()) Falha(c, m);
  }
  if (!exterior && Trim(TextoControle("edtMunicipio")).empty())
    Falha("edtMunicipio", "Defina o Município antes de gravar.");
  if (exterior) {
    if (Trim(TextoControle("edtCidade")).empty())
      Falha("edtCidade", "Defina o Município antes de gravar.");
    if (Trim(TextoControle("edtNomePais")).empty())
      Falha("edtNomePais", "Defina o Nome País antes de gravar.");
    if (Trim(TextoControle("edtCodPais")).empty())
      Falha("edtCodPais", "Defina o Código País (BACEN) antes de gravar.");
  }
  const std::string usar = cds.FieldByName("DEST_USAR_ENDERECO").AsString();
  // The delivery address is required only when G is chosen. The messages come without a change of
  // tab, because Falha can only lead to the first one and these controls are on the last.
  if (usar == "G") {
    const std::pair<QWidget*, const char*> entrega[] = {
        {edtEntregaCEP, "Informe CEP de Entrega."},
        {edtEntregaLogradouro, "Informe o logradouro de Entrega."},
        {edtEntregaNumero, "Informe o número do Endereço de Entrega."},
        {edtEntregaBairro, "Informe o Bairro de Entrega."},
        {edtEntregaUF, "Infome a UF de Entrega."},
        {edtEntregaMunicipio, "Informe o Município de Entrega."}};
    for (const auto& [w, m] : entrega) {
      std::string t;
      if (auto* e = qobject_cast<QLineEdit*>(w))
        t = w == edtEntregaCEP ? ec::Digitos(e->text().toStdString()) : e->text().toStdString();
      else
        t = static_cast<QComboBox*>(w)->currentText().toStdString();
      if (Trim(t).empty()) Falha("", m, false);
    }
  }
  if (usar == "T" && cds.FieldByName("DEST_FK_END_RETIRADA").IsNull())
    Falha("", "Informe o Local de Retirada.", false);
  Grava();
}

// Writes the recipient and then the rows that refer to it. An error while saving the recipient
// leaves the form editing with the values kept, and is thrown on as ECadastro with the database's
// message.
void TfrmCadDestinatario::Grava() {
  TClientDataSet& cds = DataSet();
  TClientDataSet& ent = dm_.cdsEndEntrega;
  TClientDataSet& emails = dm_.cdsDestEmail;
  // State and key are noted before Post, which ends the insert state. The error handling still has
  // to know that this was a new row, and the key is needed at the end to show the saved record.
  const bool inserindo = cds.State() == TDataSetState::dsInsert;
  const TDBValue chave = cds.FieldByName("DEST_ID").Value();
  try {
    auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
    if (TextoControle("edtUF") == "EX") {
      // abroad there is no municipality, whatever the box held before the state changed
      cds.FieldByName("DEST_FK_MUNICIPIO").Clear();
      // The foreign state is stored on the recipient itself, since there is no municipality to
      // derive it from.
      if (!Trim(TextoControle("edtCidade")).empty())
        cds.FieldByName("DEST_FK_UF").SetAsString(uf->currentData().toString().toStdString());
    }
    // The number is drawn only now and only for an empty code, so a record that fails validation
    // does not use one up.
    if (Trim(TextoControle("edtCodigo")).empty())
      cds.FieldByName("DEST_CODIGO").SetAsString(std::to_string(dm_.getNumeracaoCodigoCliente()));
    // Document and CEP are stored without punctuation: 12345-678 becomes 12345678. The duplicate
    // check passes the document in the same cleaned form.
    cds.FieldByName("DEST_CNPJCPF").SetAsString(ec::Limpa(Trim(TextoControle("edtCNPJ"))));
    cds.FieldByName("DEST_CEP").SetAsString(ec::Digitos(TextoControle("edtCEP")));
    if (ent.Active() && Editando(ent))
      ent.FieldByName("DLOCENT_CEP").SetAsString(ec::Digitos(edtEntregaCEP->text().toStdString()));
    cds.Post();
    // ApplyUpdates returns the number of failed rows and tolerates none here. It reports a refusal
    // by that count, so the exception is raised by hand to reach the handler below.
    if (cds.ApplyUpdates(0) > 0) {
      const auto& e = cds.LastApplyErrors();
      throw EDatabaseError(e.empty() ? "registro não gravado." : e.front());
    }
    // Merging accepts the written changes as the new base state, so they are not sent again; the
    // refresh then brings the row as the database has it, including the joined columns.
    cds.MergeChangeLog();
    cds.Refresh();
  } catch (const std::exception& e) {
    // the recipient stays as the operator left it, ready to be corrected
    if (cds.State() == TDataSetState::dsBrowse && cds.ChangeCount() > 0 &&
        (inserindo || cds.UpdateStatus() != TUpdateStatus::usUnmodified))
      cds.Edit();
    throw ECadastro(std::string("Erro ao gravar os dados. ") + e.what());
  }
  // the recipient is written: its delivery row and e-mail rows follow; what the database
  // refuses stays pending with the recipient open again
  auto aplica = [&](TClientDataSet& d) {
    if (!d.Active()) return;
    if (Editando(d)) d.Post();
    // With nothing changed there is nothing to send, as when the operator never touched the
    // e-mails.
    if (d.ChangeCount() == 0) return;
    if (d.ApplyUpdates(0) > 0) {
      const auto& e = d.LastApplyErrors();
      // The recipient is already stored at this point. Reopening it keeps the form in edit mode,
      // so that the operator can correct the refused row and save again.
      cds.Edit();
      throw ECadastro("Erro ao gravar os dados. " +
                      (e.empty() ? std::string("registro não gravado.") : e.front()));
    }
    d.MergeChangeLog();
    d.Refresh();
  };
  aplica(ent);
  aplica(emails);
  ControlDetail(false);
  MostraGravado(chave);
}

// Refuses an inactive recipient, so that a caller using this form as a picker gets only active
// ones. An empty list, or a record in editing, is left to the base method.
void TfrmCadDestinatario::btnSelecionarClick() {
  TClientDataSet& cds = DataSet();
  if (!cds.IsEmpty() && cds.State() == TDataSetState::dsBrowse &&
      cds.FieldByName("DEST_SITUACAO").AsString() == "I")
    throw ECadastro("Selecione um destinatário com a situação ativa.");
  TfrmCadastro::btnSelecionarClick();
}

void TfrmCadDestinatario::btnBuscarRFBClick() {
  const std::string t = Trim(TextoControle("edtCNPJ"));
  if (t.empty()) throw ECadastro("Informe o CNPJ antes de pesquisar. ");
  // The length includes the mask: a CNPJ such as 00.000.000/0000-00 has 18 characters and a masked
  // CPF has 14.
  if (QString::fromStdString(t).size() <= 17) return;  // a CPF: nothing to look up
  if (!ConsultaCNPJ) throw ECadastro("A consulta de CNPJ não está disponível.");
  ConsultaCNPJ(*this, t);
  // The lookup may have brought another window to the front, so this one is raised again
  // afterwards.
  raise();
  activateWindow();
}

// Starts the CEP search for either address and gives it the button that belongs to it. Nothing is
// searched unless the recipient is being edited.
void TfrmCadDestinatario::btnBuscarEnderecoClick(bool entrega) {
  if (!Editando(DataSet())) return;
  // The result carries only addresses, not who asked, so the target is remembered here for
  // ZUZaCEPBuscaEfetuada.
  buscaEntrega_ = entrega;
  ec::BuscaEmSegundoPlano(ZUZaCEP,
                          entrega ? edtEntregaCEP->text().toStdString() : TextoControle("edtCEP"),
                          entrega ? btnBuscarEnderecoEntrega : btnBuscarEndereco);
}

// Fills the address that asked for the search. It describes the target's dataset, columns and
// boxes to AplicaEnderecos, so one routine serves both. The record may have been saved or
// cancelled while the search ran in the background; the answer is then dropped.
void TfrmCadDestinatario::ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos) {
  ec::TAlvoEndereco a;
  if (buscaEntrega_) {
    TClientDataSet& ent = dm_.cdsEndEntrega;
    if (!Editando(ent)) return;
    a.cds = &ent;
    a.Logradouro = "DLOCENT_LOGRADOURO";
    a.Complemento = "DLOCENT_COMPLEMENTO";
    a.Bairro = "DLOCENT_BAIRRO";
    a.UF = "DLOCENT_FK_UF";
    a.Municipio = "DLOCENT_FK_MUNICIPIO";
    a.cbUF = edtEntregaUF;
    a.cbMunicipio = edtEntregaMunicipio;
    // Passed along because the municipality list depends on the state: it has to be reloaded for
    // the state found before a municipality can be selected in it.
    a.UFChange = [this] { edtEntregaUFChange(); };
    ec::AplicaEnderecos(enderecos, a);
    ctlEntrega_->Atualiza();
    return;
  }
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  a.cds = &cds;
  a.Logradouro = "DEST_LOGRADOURO";
  a.Complemento = "DEST_COMPLEMENTO";
  a.Bairro = "DEST_BAIRRO";
  a.UF = "DEST_FK_UF";
  a.Municipio = "DEST_FK_MUNICIPIO";
  a.cbUF = static_cast<QComboBox*>(Controle("edtUF"));
  a.cbMunicipio = static_cast<QComboBox*>(Controle("edtMunicipio"));
  a.UFChange = [this] { edtUFChange(); };
  ec::AplicaEnderecos(enderecos, a);
  ctl_->Atualiza();
}

// Opens the carrier register as a picker and stores the returned ID. An empty result clears the
// carrier.
void TfrmCadDestinatario::btnTransportadoraClick() {
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  const std::string r = ChamaCadastro(frmCadTransportadora, dm_, true, this);
  // Reloaded even without a choice, since carriers may have been added or changed in the register
  // meanwhile. It precedes the assignment so that the last refresh finds the new carrier in the
  // list.
  CarregaTransportadoras();
  if (r.empty())
    cds.FieldByName("DEST_FK_TRANSPORTADORA").Clear();
  else
    cds.FieldByName("DEST_FK_TRANSPORTADORA").SetAsString(r);
  ctl_->Atualiza();
}

// Lets the operator pick a pickup place. Besides the link, it copies the joined columns into the
// current record, since the main query is not run again before saving and MostraRetirada reads
// them. An empty result clears link and columns alike.
void TfrmCadDestinatario::btnPesquisarLocalRetiradaClick() {
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  const std::string r = ChamaCadastro(frmCadLocalRetirada, dm_, true, this);
  // The order must match the select below, whose column 0 is the ID. Index 0, LOCRET_CEP, takes
  // column 1; index 5, CIDADERETIRADA, takes column 6, the municipality's name; index 6,
  // UFRETIRADA, takes column 7.
  const char* juntos[] = {"LOCRET_CEP",         "LOCRET_LOGRADOURO", "LOCRET_NUMERO",
                          "LOCRET_COMPLEMENTO", "LOCRET_BAIRRO",     "CIDADERETIRADA",
                          "UFRETIRADA"};
  if (r.empty()) {
    cds.FieldByName("DEST_FK_END_RETIRADA").Clear();
    for (const char* c : juntos) cds.FieldByName(c).Clear();
  } else {
    TSQLQuery q(dm_.FDConexao);
    q.SetSQL(
        "select l.locret_id, l.locret_cep, l.locret_logradouro, l.locret_numero, "
        "l.locret_complemento, l.locret_bairro, m.mi_nome, uf.uf_sigla from local_retirada l "
        "left outer join municipios_ibge m on(m.mi_id = l.locret_fk_municipio) left outer join uf "
        "on(uf.uf_id = l.locret_fk_uf) where l.locret_id = :pId and l.locret_fk_empresa = "
        ":pEmpresa");
    q.Params.ParamByName("pId").SetAsInteger(std::stoll(r));
    q.Params.ParamByName("pEmpresa").SetAsInteger(idEmpresa.empty() ? -1 : std::stoll(idEmpresa));
    q.Open();
    // The query also filters by company. If it finds no row, the recipient keeps the pickup place
    // it had.
    if (!q.IsEmpty()) {
      cds.FieldByName("DEST_FK_END_RETIRADA").SetAsString(r);
      for (size_t i = 0; i < std::size(juntos); ++i)
        cds.FieldByName(juntos[i]).SetValue(q.Rows()[0][i + 1]);
    }
  }
  MostraRetirada();
}

// Adds the typed text as one row, so several addresses separated by semicolons share a row and a
// status. The row stays pending in the dataset until Grava applies it with the recipient, or
// DepoisDeCancelar discards it.
void TfrmCadDestinatario::btnIncluirEmailClick() {
  TClientDataSet& emails = dm_.cdsDestEmail;
  const std::string email = Trim(edtEmailLista->toPlainText().toStdString());
  if (email.empty()) {
    edtEmailLista->setFocus();
    throw ECadastro("Informe e-mail antes de incluir.");
  }
  if (!rbEmailAtivo->isChecked() && !rbEmailInativo->isChecked())
    throw ECadastro("Selecione um status antes de incluir.");
  try {
    // Thrown inside the try so that it gets the same message prefix as a database error.
    if (!emails.Active()) throw EDatabaseError("lista de e-mail não aberta.");
    const int64_t id = dm_.geraID("GERA_ID_DEST_EMAIL");
    emails.Append();
    emails.FieldByName("DESTEMAIL_ID").SetAsInteger(id);
    emails.FieldByName("DESTEMAIL_FK_DEST")
        .SetAsInteger(DataSet().FieldByName("DEST_ID").AsInteger());
    // Cut to 200 through QString, which counts characters and not bytes, so an accented letter in
    // UTF-8 is not split in the middle.
    ec::PoeTexto(emails, "DESTEMAIL_EMAIL", QString::fromStdString(email).left(200).toStdString());
    emails.FieldByName("DESTEMAIL_SITUACAO").SetAsString(rbEmailAtivo->isChecked() ? "A" : "I");
    emails.Post();
  } catch (const std::exception& e) {
    // If something fails after Append, the half-filled row is taken back, so it does not remain in
    // the grid or get posted by the next save.
    if (Editando(emails)) emails.Cancel();
    throw ECadastro(std::string("Erro ao Incluir E-Mail. ") + e.what());
  }
  edtEmailLista->clear();
}

// Removes the selected row, which CarregaEmails keeps as the dataset's current one. Like an added
// e-mail, the removal reaches the database when Grava applies the changes.
void TfrmCadDestinatario::btnExcluirEmailClick() {
  TClientDataSet& emails = dm_.cdsDestEmail;
  if (!emails.Active() || emails.IsEmpty()) return;
  try {
    emails.Delete();
  } catch (const std::exception& e) {
    throw ECadastro(std::string("Erro ao excluir e-mail. ") + e.what());
  }
}
