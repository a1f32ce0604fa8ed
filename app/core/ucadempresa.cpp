/*
 * Builds and runs the company registration form on top of TfrmCadastro: Definicao describes
 * fields, searches and the uniqueness check, and the constructor lays the resulting controls out
 * on two tabs. Besides the company row in def_.cds, the form carries two side states, the logo
 * bytes in logo_ and the pending activity rows in dm_.cdsEmpAtividade. Opening a record resets
 * both, cancelling drops them, and saving writes them. The logo goes into the company row before
 * the base class saves it, while the activities are applied in DepoisDeGravar, after the row is
 * written. Handlers refuse input by throwing ECadastro.
 */
#include "app/core/ucadempresa.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/internal/EnderecoCadastro.h"
#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

TfrmCadEmpresa* frmCadEmpresa = nullptr;

namespace ec = endereco_cadastro;

namespace {

using TT = TTipoControle;

// The joins are outer so that a company without a municipality still appears in the list. MI_NOME
// feeds the grid and UF_ID lets btnAlterarClick preselect the state. The text ends in a space
// because search and filter clauses are appended to it.
const char* kSelectEmpresa =
    "select e.*, m.mi_codigo, m.mi_nome, uf.uf_id, uf.uf_cod_ibge, uf.uf_sigla from empresa e "
    "left outer join municipios_ibge m on(m.mi_id = e.emp_fk_municipio) left outer join uf "
    "on(uf.uf_id = m.mi_fk_uf) ";

// The list shows these columns, in this order of the select.
void ColunasEmpresa(TClientDataSet& d) {
  const std::pair<const char*, const char*> colunas[] = {{"EMP_ID", "ID"},
                                                         {"EMP_CNPJ", "CNPJ"},
                                                         {"EMP_RAZAO", "Razão Social"},
                                                         {"EMP_FANTASIA", "Nome Fantasia"},
                                                         {"EMP_IE", "Inscrição Estadual"},
                                                         {"EMP_SITUACAO", "Situação"},
                                                         {"MI_NOME", "Município"}};
  // Everything is hidden first, so a column added to the select stays out of the grid until it is
  // listed above. A listed name the dataset does not have is skipped without an error.
  for (int i = 0; i < d.FieldCount(); ++i) d.Fields(i).Visible = false;
  for (const auto& [campo, titulo] : colunas)
    if (TField* f = d.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
}

}  // namespace

// The result is handed to the base constructor, so this runs before any member of the form exists
// and may use only the dm argument. The control names given here are the keys that Controle,
// TextoControle, Foca and Exige use later; renaming one means changing those calls as well.
TDefCadastro TfrmCadEmpresa::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadEmpresa";
  d.Titulo = "Cadastro de Empresas";
  d.CaptionProjeto = "Cadastro de Empresa";
  d.cds = &dm.cdsEmpresa;
  d.CampoChave = "EMP_ID";
  d.ProcedimentoChave = "GERA_ID_EMPRESA";
  d.CampoSituacao = "EMP_SITUACAO";
  d.FiguraSituacaoX = 20;
  d.SelectBase = kSelectEmpresa;
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " where e.emp_situacao = ";
  d.ClausulaPrecedida = true;
  // The key is numeric, hence the cast that lets it be searched with like, as the text columns
  // are.
  d.Pesquisa = {{"ID", " CAST(emp_id AS VARCHAR(20)) like "},
                {"Razão Social", " emp_razao COLLATE WIN_PTBR like "},
                {"Nome Fantasia", " emp_fantasia COLLATE WIN_PTBR like "},
                {"CNPJ", " emp_cnpj COLLATE WIN_PTBR like "},
                {"IE", " emp_ie COLLATE WIN_PTBR like "}};
  d.ModoInicial = TModoPesquisa::mpTodos;
  d.LayoutProprio = true;
  const auto E = CampoEdit;
  d.Campos = {E("edtRazao", "EMP_RAZAO", "Razão Social", 50),
              E("edtNomeFantasia", "EMP_FANTASIA", "Nome Fantasia", 50),
              E("edtCNPJ", "EMP_CNPJ", "CNPJ", 0),
              E("edtIE", "EMP_IE", "Inscrição Estadual", 20),
              {"edtSituacao",
               "EMP_SITUACAO",
               "Situação",
               TT::tcCombo,
               0,
               {{"Ativo", "A"}, {"Inativo", "I"}}},
              E("edtIM", "EMP_IM", "Inscrição Municipal", 15),
              E("edtTelefone", "EMP_TELEFONE", "Telefone", 11),
              E("edtCnae", "EMP_CNAE", "CNAE Principal", 20),
              E("edtCEP", "EMP_CEP", "Cep", 0),
              E("edtLogradouro", "EMP_LOGRADOURO", "Logradouro", 100),
              E("edtNumero", "EMP_NUMERO", "Número", 10),
              E("edtComplemento", "EMP_COMPLEMENTO", "Complemento", 30),
              E("edtBairro", "EMP_BAIRRO", "Bairro", 30),
              {"edtUF", "", "UF", TT::tcLookup, 0, {}},
              {"edtMunicipio", "", "Município", TT::tcLookup, 0, {}},
              {"edtTributacao",
               "EMP_REGIME_TRIBUTARIO",
               "Tributação",
               TT::tcCombo,
               0,
               {{"Regime Normal", "N"},
                {"Simples Nacional", "S"},
                {"Simples Nacional Excesso de Sublimite de Receita Bruta", "C"}}},
              E("edtAliquotaSimples", "EMP_ALIQUOTA_SIMPLES", "Alíquota do Simples", 20)};
  // Looks for another company with the same CNPJ. The "emp_id <> ?" part leaves out the record
  // being saved, otherwise every change to an existing company would collide with itself. The
  // comparison relies on the field already holding bare digits, which btnGravarClick puts there
  // before the base class takes over: "11.222.333/0001-81" is compared as "11222333000181".
  d.Unicidade = TUnicidade{
      "EMP_CNPJ", "edtCNPJ", kCNPJDuplicado, [](TfrmCadastro& f) {
        TClientDataSet& c = f.DataSet();
        std::vector<TFieldDef> defs;
        std::vector<TRow> rows;
        TSQLQuery::Fetch(f.dm().FDConexao,
                         "select e.emp_id from empresa e where e.emp_cnpj = ? and e.emp_id <> ?",
                         {TDBValue::Text(c.FieldByName("EMP_CNPJ").AsString()),
                          TDBValue::Integer(c.FieldByName("EMP_ID").AsInteger())},
                         defs, rows);
        return !rows.empty();
      }};
  d.MensagemDuplicado = kCNPJDuplicado;
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PrefixoFalhaExcluir = "Erro ao excluir a empresa. ";
  d.FocoNovo = "edtRazao";
  return d;
}

// The controls come from the definition and already exist when this body starts; here they are
// only masked, bound and placed. Signals are connected after all widgets have been created, and
// the initial loads come last because they fill those widgets.
TfrmCadEmpresa::TfrmCadEmpresa(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {
  auto* cnpj = static_cast<QLineEdit*>(Controle("edtCNPJ"));
  DefineMascara(cnpj, "99.999.999/9999-99;_");
  DefineMascara(static_cast<QLineEdit*>(Controle("edtCEP")), "99999-999;_");
  auto* municipio = static_cast<QComboBox*>(Controle("edtMunicipio"));
  // The box shows municipality names but is bound to the foreign key, which is why its definition
  // names no field. The state box has no binding at all: the company row stores only the
  // municipality, and the state follows from it through the join.
  ctl_->LigaLookup(municipio, "EMP_FK_MUNICIPIO");

  pgcDados = new QTabWidget;
  pgcDados->setObjectName("pgcDados");
  layoutDados_->insertWidget(0, pgcDados, 100);

  // "Dados Básicos": identification on the left, address on the right, regime and logo below
  auto* basicos = new QWidget;
  basicos->setObjectName("tsDadosBasicos");
  auto* gb = new QGridLayout(basicos);
  auto* esquerda = new QFormLayout;
  auto* direita = new QFormLayout;
  // Finds the caption in the definition, so label and control cannot drift apart. A name that is
  // not in def_.Campos adds no row. The CEP row is built by hand below because it shares its line
  // with the search button.
  auto linha = [this](QFormLayout* f, const char* nome) {
    for (const auto& c : def_.Campos)
      if (c.Nome == nome) f->addRow(QString::fromStdString(c.Titulo), Controle(nome));
  };
  for (const char* n : {"edtRazao", "edtNomeFantasia", "edtCNPJ", "edtIE", "edtIM", "edtTelefone",
                        "edtCnae", "edtSituacao"})
    linha(esquerda, n);
  btnBuscaEndereco = new QPushButton("Busca Endereço");
  btnBuscaEndereco->setObjectName("btnBuscaEndereco");
  // Inside a dialog, Enter would otherwise press this button while the user is typing in a field.
  btnBuscaEndereco->setAutoDefault(false);
  auto* cep = new QHBoxLayout;
  cep->addWidget(Controle("edtCEP"), 1);
  cep->addWidget(btnBuscaEndereco);
  direita->addRow("Cep", cep);
  for (const char* n :
       {"edtLogradouro", "edtNumero", "edtComplemento", "edtBairro", "edtUF", "edtMunicipio"})
    linha(direita, n);
  gb->addLayout(esquerda, 0, 0);
  gb->addLayout(direita, 0, 1);

  auto* tributacao = new QGroupBox(" Tributação ");
  tributacao->setObjectName("gbTributacao");
  auto* ft = new QGridLayout(tributacao);
  ft->addWidget(Controle("edtTributacao"), 0, 0, 1, 3);
  lblAliquotaSimples = new QLabel("Alíquota do Simples");
  lblAliquotaSimples->setObjectName("lblAliquotaSimples");
  lblPercentualSimples = new QLabel("%");
  lblPercentualSimples->setObjectName("lblPercentualSimples");
  ft->addWidget(lblAliquotaSimples, 1, 0);
  ft->addWidget(Controle("edtAliquotaSimples"), 1, 1);
  ft->addWidget(lblPercentualSimples, 1, 2);
  ft->setRowStretch(2, 1);
  gb->addWidget(tributacao, 1, 0);

  auto* logotipo = new QGroupBox(" Logotipo ");
  logotipo->setObjectName("gbLogotipo");
  auto* fl = new QHBoxLayout(logotipo);
  imgLogo = new QLabel;
  imgLogo->setObjectName("imgLogo");
  imgLogo->setFixedSize(180, 90);
  imgLogo->setFrameShape(QFrame::StyledPanel);
  imgLogo->setAlignment(Qt::AlignCenter);
  fl->addWidget(imgLogo);
  auto* botoesLogo = new QVBoxLayout;
  btnLocalizarLogo = new QPushButton("Localizar");
  btnLocalizarLogo->setObjectName("btnLocalizarLogo");
  btnApagaLogo = new QPushButton("Apagar Logo");
  btnApagaLogo->setObjectName("btnApagaLogo");
  for (auto* b : {btnLocalizarLogo, btnApagaLogo}) {
    b->setAutoDefault(false);
    botoesLogo->addWidget(b);
  }
  botoesLogo->addStretch();
  fl->addLayout(botoesLogo);
  fl->addStretch();
  gb->addWidget(logotipo, 1, 1);
  lblAvisoNFSe = new QLabel;
  lblAvisoNFSe->setObjectName("lblAvisoNFSe");
  lblAvisoNFSe->setWordWrap(true);
  lblAvisoNFSe->setStyleSheet("color: rgb(170, 0, 0);");
  // Starts hidden; AvisaNFSe shows it only when there is text to display.
  lblAvisoNFSe->hide();
  gb->addWidget(lblAvisoNFSe, 2, 0, 1, 2);
  gb->setRowStretch(3, 1);
  pgcDados->addTab(basicos, "Dados Básicos");

  // "Atividade Empresa - Emissão NFS-e"
  auto* atividades = new QWidget;
  atividades->setObjectName("tsAtividade");
  auto* va = new QVBoxLayout(atividades);
  auto* entrada = new QGridLayout;
  edtCodAtividade = new QLineEdit;
  edtCodAtividade->setObjectName("edtCodAtividade");
  edtCodAtividade->setMaxLength(20);
  edtDescricaoAtividade = new QLineEdit;
  edtDescricaoAtividade->setObjectName("edtDescricaoAtividade");
  edtDescricaoAtividade->setMaxLength(50);
  btnIncluirAtividade = new QPushButton("Incluir");
  btnIncluirAtividade->setObjectName("btnIncluirAtividade");
  btnExcluirAtividade = new QPushButton("Excluir");
  btnExcluirAtividade->setObjectName("btnExcluirAtividade");
  entrada->addWidget(new QLabel("Código da Atividade"), 0, 0);
  entrada->addWidget(new QLabel("Descrição da Atividade"), 0, 1);
  entrada->addWidget(edtCodAtividade, 1, 0);
  entrada->addWidget(edtDescricaoAtividade, 1, 1);
  entrada->addWidget(btnIncluirAtividade, 1, 2);
  entrada->addWidget(btnExcluirAtividade, 1, 3);
  entrada->setColumnStretch(1, 1);
  va->addLayout(entrada);
  gridAtividade = new QTableView;
  gridAtividade->setObjectName("gridAtividade");
  gridAtividade->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridAtividade->setSelectionMode(QAbstractItemView::SingleSelection);
  gridAtividade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridAtividade->horizontalHeader()->setStretchLastSection(true);
  gridAtividade->verticalHeader()->hide();
  va->addWidget(gridAtividade, 1);
  pgcDados->addTab(atividades, "Atividade Empresa - Emissão NFS-e");

  // Runs each click inside Protegido, which is what allows the handlers to throw ECadastro instead
  // of dealing with messages themselves. A new button whose handler can throw should be connected
  // through here too.
  auto liga = [this](QPushButton* b, void (TfrmCadEmpresa::*f)()) {
    connect(b, &QPushButton::clicked, this, [this, f] { Protegido([this, f] { (this->*f)(); }); });
  };
  liga(btnBuscaEndereco, &TfrmCadEmpresa::btnBuscaEnderecoClick);
  liga(btnLocalizarLogo, &TfrmCadEmpresa::btnLocalizarLogoClick);
  liga(btnApagaLogo, &TfrmCadEmpresa::btnApagaLogoClick);
  liga(btnIncluirAtividade, &TfrmCadEmpresa::btnIncluirAtividadeClick);
  liga(btnExcluirAtividade, &TfrmCadEmpresa::btnExcluirAtividadeClick);
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  // The activated signal comes only from a choice made by the user, not from setCurrentIndex. Code
  // that selects a state by itself must therefore call edtUFChange afterwards, as
  // ZUZaCEPBuscaEfetuada does.
  connect(uf, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtUFChange(); }); });
  // Also fires when the list is refilled or cleared, so the warning follows the selection without
  // further calls. It is not wrapped in Protegido because AvisaNFSe catches its own exceptions.
  connect(municipio, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { AvisaNFSe(); });
  auto* regime = static_cast<QComboBox*>(Controle("edtTributacao"));
  // The regime box uses two signals on purpose. A user's choice resets the rate through
  // edtTributacaoClick; a change made by loading a record reaches only edtTributacaoChange below,
  // which adjusts visibility and leaves the stored rate alone. Connecting the reset to
  // currentIndexChanged would wipe the rate whenever a record is shown.
  connect(regime, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtTributacaoClick(); }); });
  connect(regime, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { edtTributacaoChange(); });
  ZUZaCEP.OnBuscaEfetuada = [this](const std::vector<TZUZaEndereco>& l) {
    ZUZaCEPBuscaEfetuada(l);
  };
  // The dataset belongs to the data module, not to this form, so the destructor has to take the
  // handler off again.
  def_.cds->AfterOpen = ColunasEmpresa;

  CarregaUF();
  CarregaComponenteCEP();
  edtTributacaoChange();
  resize(980, 600);
}

TfrmCadEmpresa::~TfrmCadEmpresa() {
  // The model is a member and is destroyed before the child widgets are, so the view lets go of it
  // first.
  gridAtividade->setModel(nullptr);
  def_.cds->AfterOpen = nullptr;
}

void TfrmCadEmpresa::CarregaUF() {
  ec::CarregaUF(dm_.FDConexao, static_cast<QComboBox*>(Controle("edtUF")));
}

// Refilling the list disturbs the current selection; the refresh afterwards lets the bound box
// pick the record's municipality from the new items.
void TfrmCadEmpresa::CarregaMunicipio(const std::string& sigla) {
  ec::CarregaMunicipio(dm_.FDConexao, static_cast<QComboBox*>(Controle("edtMunicipio")), sigla);
  ctl_->Atualiza();
}

// The box's item data is the municipality's id, while the callback expects mi_codigo, hence the
// query in between. With no callback set, no municipality selected or no row found, the text stays
// empty and the label is hidden.
void TfrmCadEmpresa::AvisaNFSe() {
  auto* municipio = static_cast<QComboBox*>(Controle("edtMunicipio"));
  std::string aviso;
  if (AvisoNFSeDoMunicipio && municipio->currentIndex() >= 0) {
    try {
      TSQLQuery q(dm_.FDConexao);
      q.SetSQL("select m.mi_codigo from municipios_ibge m where m.mi_id = :pId");
      q.Params.ParamByName("pId") = TDBValue::Integer(municipio->currentData().toLongLong());
      q.Open();
      if (!q.Rows().empty())
        aviso = AvisoNFSeDoMunicipio(static_cast<int>(q.Rows()[0][0].AsInteger()));
    } catch (const std::exception& e) {
      aviso = e.what();  // what could not be looked up is told as well
    }
  }
  lblAvisoNFSe->setText(QString::fromStdString(aviso));
  lblAvisoNFSe->setVisible(!aviso.empty());
}

void TfrmCadEmpresa::CarregaComponenteCEP() { ZUZaCEP.WebService = ec::ServicoConfigurado(dm_); }

// The municipality list depends on the state box, so whoever starts an edit must have selected the
// state before this runs with editando true. The activity inputs are cleared in both directions,
// so half-typed text does not carry over to another company.
void TfrmCadEmpresa::ControlDetail(bool editando) {
  TfrmCadastro::ControlDetail(editando);
  edtCodAtividade->clear();
  edtDescricaoAtividade->clear();
  pgcDados->setCurrentIndex(0);
  if (editando) edtUFChange();
}

// With no state selected the current municipality list is left as it is.
void TfrmCadEmpresa::edtUFChange() {
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  if (uf->currentIndex() >= 0) CarregaMunicipio(uf->currentText().toStdString());
}

// Compares with the caption in the definition, not with the stored "N", so changing that caption
// means changing it here. Anything else, including an empty box, shows the rate: "Simples
// Nacional" does, "Regime Normal" does not.
void TfrmCadEmpresa::edtTributacaoChange() {
  const bool simples = TextoControle("edtTributacao") != "Regime Normal";
  Controle("edtAliquotaSimples")->setVisible(simples);
  lblAliquotaSimples->setVisible(simples);
  lblPercentualSimples->setVisible(simples);
}

// Choosing the same regime again resets the rate as well, since activated fires even if the
// selection stays the same. Outside an edit only the visibility is updated.
void TfrmCadEmpresa::edtTributacaoClick() {
  TClientDataSet& cds = DataSet();
  if (Editando(cds)) cds.FieldByName("EMP_ALIQUOTA_SIMPLES").SetAsDecimal(TDecimal());
  edtTributacaoChange();
}

// Loads the activities of one company and rebuilds the grid's model around them. Pending changes
// left from the previous company are discarded, so this must not be called in the middle of an
// edit whose activities are still to be saved.
void TfrmCadEmpresa::CarregaAtividades(int64_t id) {
  TClientDataSet& a = dm_.cdsEmpAtividade;
  // The grid is detached and the old model dropped before the dataset closes, so that neither
  // refers to rows that are going away.
  gridAtividade->setModel(nullptr);
  modelAtividade_.reset();
  try {
    a.Close();
    a.CancelUpdates();
    a.SetCommandText(
        "select * from empresa_atividades ea  where ea.empativ_fk_empresa = :pEmpresa");
    a.Params.ParamByName("pEmpresa").SetAsInteger(id);
    a.Open();
  } catch (const std::exception& e) {
    throw ECadastro(std::string("Erro ao carregar dados da Atividade da Empresa. ") + e.what());
  }
  for (int i = 0; i < a.FieldCount(); ++i) a.Fields(i).Visible = false;
  if (TField* f = a.FindField("EMPATIV_COD_ATIVIDADE")) {
    f->Visible = true;
    f->DisplayLabel = "Código da Atividade";
  }
  if (TField* f = a.FindField("EMPATIV_DESCRICAO")) {
    f->Visible = true;
    f->DisplayLabel = "Descrição da Atividade";
  }
  modelAtividade_ = std::make_unique<TDataSetModel>(a);
  gridAtividade->setModel(modelAtividade_.get());
  gridAtividade->resizeColumnsToContents();
  // setModel gives the view a new selection model, so this connection has to be made again on each
  // load. It keeps the dataset on the selected row, which is the one btnExcluirAtividadeClick
  // deletes. Grid rows count from 0 and records from 1: row 2 becomes record 3. Outside browse
  // state it does nothing, so an insertion in progress is not moved away from its record.
  connect(gridAtividade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [&a](const QModelIndex& atual) {
            if (atual.isValid() && a.State() == TDataSetState::dsBrowse)
              a.SetRecNo(atual.row() + 1);
          });
}

// The base handler goes first because the activities are loaded with the EMP_ID of the new record.
// State, municipality and logo are then emptied by hand, since they could still show the previous
// company.
void TfrmCadEmpresa::btnNovoClick() {
  TfrmCadastro::btnNovoClick();
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  uf->setCurrentIndex(-1);
  static_cast<QComboBox*>(Controle("edtMunicipio"))->clear();
  CarregaAtividades(DataSet().FieldByName("EMP_ID").AsInteger());
  logo_.clear();
  MostraLogo();
  edtTributacaoChange();
  Foca("edtRazao");
}

// Here the base handler runs after the state is selected, the reverse of btnNovoClick:
// ControlDetail loads the municipalities of whatever state the box holds at that moment.
// CarregaImage comes last because it throws on an unreadable logo, and by then the form is
// otherwise ready for editing.
void TfrmCadEmpresa::btnAlterarClick() {
  TClientDataSet& cds = DataSet();
  if (cds.IsEmpty()) return;
  CarregaAtividades(cds.FieldByName("EMP_ID").AsInteger());
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  uf->setCurrentIndex(uf->findData(QString::fromStdString(cds.FieldByName("UF_ID").AsString())));
  TfrmCadastro::btnAlterarClick();  // the data tab runs the state box's change handler
  logo_.clear();
  MostraLogo();
  edtTributacaoChange();
  Foca("edtRazao");
  CarregaImage();
}

// Draws whatever logo_ holds and never changes it. The picture is fitted into the label with its
// proportions kept: 360x90 becomes 180x45 in the 180x90 box. Bytes that do not decode leave the
// label blank.
void TfrmCadEmpresa::MostraLogo() {
  imgLogo->clear();
  if (logo_.isEmpty()) return;
  QImage img;
  if (img.loadFromData(logo_, "JPEG"))
    imgLogo->setPixmap(QPixmap::fromImage(img).scaled(imgLogo->size(), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation));
}

// A null field returns without touching logo_, so the caller has to clear it first. logo_ is
// filled only once the bytes have decoded; after a failure it stays empty and GravaImagem leaves
// the stored column as it was.
void TfrmCadEmpresa::CarregaImage() {
  TField& f = DataSet().FieldByName("EMP_LOGO");
  if (f.IsNull()) return;
  const std::string bytes = f.Value().RawText();
  QImage img;
  if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                        static_cast<int>(bytes.size()), "JPEG"))
    throw ECadastro("Não foi possível carregar o logotipo.");
  logo_ = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  MostraLogo();
}

// An empty logo_ means there is nothing to write, not that the logo should be removed; removal is
// done on the field itself by btnApagaLogoClick. The bytes are stored as they were read, with no
// new JPEG compression.
void TfrmCadEmpresa::GravaImagem() {
  if (logo_.isEmpty()) return;
  DataSet().FieldByName("EMP_LOGO").SetValue(TDBValue::Bytes(logo_.toStdString()));
}

void TfrmCadEmpresa::btnLocalizarLogoClick() {
  const QString arq = QFileDialog::getOpenFileName(
      this, "Localizar", QString(),
      "All (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)");
  if (!arq.isEmpty()) CarregaLogoArquivo(arq.toStdString());
}

// A file that cannot be opened, is empty or is not a JPEG ends in the same error, and the previous
// logo is kept because logo_ is replaced only after decoding. The dataset receives the bytes on
// saving.
void TfrmCadEmpresa::CarregaLogoArquivo(const std::string& arquivo) {
  QFile f(QString::fromStdString(arquivo));
  QImage img;
  QByteArray bytes;
  if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
  if (bytes.isEmpty() || !img.loadFromData(bytes, "JPEG"))
    throw ECadastro("Não foi possível carregar o logotipo.");
  logo_ = bytes;
  MostraLogo();
}

void TfrmCadEmpresa::btnApagaLogoClick() {
  logo_.clear();
  MostraLogo();
  TClientDataSet& cds = DataSet();
  // Clearing logo_ alone would not delete a stored logo, because GravaImagem skips an empty one.
  if (Editando(cds)) cds.FieldByName("EMP_LOGO").Clear();
}

// Only starts the search; the addresses arrive later in ZUZaCEPBuscaEfetuada through
// OnBuscaEfetuada.
void TfrmCadEmpresa::btnBuscaEnderecoClick() {
  if (!Editando(DataSet())) return;
  ec::BuscaEmSegundoPlano(ZUZaCEP, TextoControle("edtCEP"), btnBuscaEndereco);
}

void TfrmCadEmpresa::ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos) {
  TClientDataSet& cds = DataSet();
  // The edit may have been saved or cancelled while the search was running, so the state is
  // checked again before any field is written.
  if (!Editando(cds)) return;
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  auto* municipio = static_cast<QComboBox*>(Controle("edtMunicipio"));
  // Each address overwrites the one before it, so with several results the last one prevails. An
  // empty list leaves the fields unchanged.
  for (const auto& e : enderecos) {
    ec::PoeTexto(cds, "EMP_LOGRADOURO", e.Logradouro);
    ec::PoeTexto(cds, "EMP_COMPLEMENTO", e.Complemento);
    ec::PoeTexto(cds, "EMP_BAIRRO", e.Bairro);
    // The state has to come first: edtUFChange loads its municipalities, and only then can the
    // name be found in the box. A municipality that is not found keeps the key already in the
    // record.
    const int iUF = ec::LocalizaUF(uf, e.UF);
    if (iUF >= 0) {
      uf->setCurrentIndex(iUF);
      edtUFChange();
    }
    const int iMun = ec::LocalizaMunicipio(municipio, e.Municipio);
    if (iMun >= 0)
      cds.FieldByName("EMP_FK_MUNICIPIO")
          .SetAsString(municipio->itemData(iMun).toString().toStdString());
  }
  ctl_->Atualiza();
}

// Adds the activity to the local dataset only; it reaches the database in DepoisDeGravar and
// disappears again if the edit is cancelled.
void TfrmCadEmpresa::btnIncluirAtividadeClick() {
  TClientDataSet& a = dm_.cdsEmpAtividade;
  const std::string codigo = Trim(edtCodAtividade->text().toStdString());
  const std::string descricao = Trim(edtDescricaoAtividade->text().toStdString());
  if (codigo.empty()) {
    edtCodAtividade->setFocus();
    throw ECadastro("Informe o código da atividade antes de incluir. ");
  }
  if (descricao.empty()) {
    edtDescricaoAtividade->setFocus();
    throw ECadastro("Informe a descrição da atividade antes de incluir.");
  }
  if (!a.Active()) throw ECadastro("Informe o código da atividade antes de incluir. ");
  // Reads the rows by index, without moving the current record. The match is exact after trimming,
  // so "01" and "1" count as different codes.
  for (int i = 0; i < a.RecordCount(); ++i)
    if (a.ValueAt(i, a.FieldByName("EMPATIV_COD_ATIVIDADE").Index()).AsString() == codigo)
      throw ECadastro("Código da atividade já informado em outro registro.");
  // The id is generated after all checks, so a refused entry does not use one up.
  const int64_t id = dm_.geraID("GERA_ID_EMPRESA_ATIVIDADE");
  a.Append();
  a.FieldByName("EMPATIV_ID").SetAsInteger(id);
  a.FieldByName("EMPATIV_FK_EMPRESA").SetAsInteger(DataSet().FieldByName("EMP_ID").AsInteger());
  a.FieldByName("EMPATIV_DESCRICAO").SetAsString(descricao);
  a.FieldByName("EMPATIV_COD_ATIVIDADE").SetAsString(codigo);
  a.Post();
  edtCodAtividade->clear();
  edtDescricaoAtividade->clear();
}

void TfrmCadEmpresa::btnExcluirAtividadeClick() {
  TClientDataSet& a = dm_.cdsEmpAtividade;
  if (!a.Active() || a.IsEmpty()) throw ECadastro("Não há dados para serem excluídos!");
  if (!TMensagem::Pergunta("Deseja realmente excluir o registro da atividade: " +
                           a.FieldByName("EMPATIV_COD_ATIVIDADE").AsString() + " ?"))
    return;
  // Like an inclusion, this stays pending until the company is saved; cancelling brings the row
  // back.
  a.Delete();
}

// With digitos set, only digits count as content. A masked box can return its punctuation even
// when nothing was typed, for example "../-" for the CNPJ, and a plain trim would accept that as
// filled in.
void TfrmCadEmpresa::Exige(const std::string& controle, const std::string& mensagem, bool digitos) {
  const std::string t = TextoControle(controle);
  if ((digitos ? ec::Digitos(t) : Trim(t)).empty()) {
    // The required fields are all on the first tab, and a control on a hidden tab cannot take the
    // focus, so the tab is switched before Foca.
    pgcDados->setCurrentIndex(0);
    Foca(controle);
    throw ECadastro(mensagem);
  }
}

// The first check that fails throws, so the user gets one message at a time, in this order, and
// nothing is saved. The base handler must stay last: it saves the row, so digits, rate and logo
// have to be in the fields by then.
void TfrmCadEmpresa::btnGravarClick() {
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  Exige("edtRazao", "Informe a razão social antes de gravar.");
  Exige("edtCNPJ", "Informe o CNPJ antes de gravar.", true);
  Exige("edtIE", "Informe a Inscrição Estadual antes de gravar.");
  Exige("edtLogradouro", "Defina o logradouro antes de gravar.");
  Exige("edtNumero", "Defina o número do logradouro antes de gravar.");
  Exige("edtBairro", "Defina o Bairro antes de gravar.");
  Exige("edtCEP", "Defina o CEP antes de gravar.", true);
  Exige("edtUF", "Defina a UF antes de gravar.");
  Exige("edtMunicipio", "Defina o Município antes de gravar.");
  Exige("edtTributacao", "Defina a Tributação da Empresa antes de gravar.");
  if (Trim(TextoControle("edtAliquotaSimples")).empty())
    cds.FieldByName("EMP_ALIQUOTA_SIMPLES").SetAsDecimal(TDecimal());
  // stored without the masks' punctuation
  const std::string cnpj = ec::Digitos(TextoControle("edtCNPJ"));
  cds.FieldByName("EMP_CNPJ").SetAsString(cnpj);
  cds.FieldByName("EMP_CEP").SetAsString(ec::Digitos(TextoControle("edtCEP")));
  if (!TacUtils::ValidaDocumento(cnpj, "", TDocumento::dcCNPJ)) {
    Foca("edtCNPJ");
    throw ECadastro("O CNPJ informado é inválido!\rPor favor verifique!");
  }
  // The state registration is checked against the selected state, which is why the UF is required
  // further up.
  if (!TacUtils::ValidaDocumento(Trim(TextoControle("edtIE")), TextoControle("edtUF"),
                                 TDocumento::dcIE)) {
    Foca("edtIE");
    throw ECadastro("A Inscrição Estadual informada é inválida para UF selecionada.");
  }
  GravaImagem();
  TfrmCadastro::btnGravarClick();
}

// Runs once the company row is written, so the activities can refer to it. With no pending changes
// there is nothing to do.
void TfrmCadEmpresa::DepoisDeGravar() {
  TClientDataSet& a = dm_.cdsEmpAtividade;
  if (!a.Active() || a.ChangeCount() == 0) return;
  // ApplyUpdates returns the number of failed rows. On failure the change log is not merged, so
  // the pending rows are still there for the next save.
  if (a.ApplyUpdates(0) > 0) {
    const auto& erros = a.LastApplyErrors();
    // the company is written; it stays open so that "Gravar" writes the activities again
    DataSet().Edit();
    throw ECadastro("Erro ao gravar os dados. " +
                    (erros.empty() ? std::string("atividades não gravadas.") : erros.front()));
  }
  // Marks the applied rows as unchanged, so that a later save does not find them in the change log
  // again.
  a.MergeChangeLog();
}

void TfrmCadEmpresa::DepoisDeCancelar() {
  if (dm_.cdsEmpAtividade.Active()) dm_.cdsEmpAtividade.CancelUpdates();
  logo_.clear();
  MostraLogo();
}

// Asks twice, first naming the company and then warning about the linked records; any answer but
// yes to either leaves everything as it was. Works only in browse state, so a record being edited
// cannot be deleted.
void TfrmCadEmpresa::btnExcluirClick() {
  TClientDataSet& cds = DataSet();
  if (cds.IsEmpty() || cds.State() != TDataSetState::dsBrowse) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir a empresa selecionado?\rRazão Social: " +
                           cds.FieldByName("EMP_RAZAO").AsString() +
                           "\rNome Fantasia: " + cds.FieldByName("EMP_FANTASIA").AsString()))
    return;
  if (TMensagem::Exibe(TMensagem::kAtencao,
                       "Todos os registro vinculados a empresa, serão excluidos.\rTem certeza que "
                       "deseja excluir a empresa?",
                       TMsgIcone::miErro, TMsgBotoes::mbSimNao) != TMsgResposta::mrSim)
    return;
  try {
    // Delete removes the row only locally and Aplica sends the removal to the database. If either
    // throws, CancelUpdates puts the row back so the list again matches what is stored.
    cds.Delete();
    Aplica("excluir");
  } catch (const std::exception& e) {
    cds.CancelUpdates();
    throw ECadastro(std::string("Erro ao excluir a empresa. ") + e.what());
  }
  TMensagem::Confirmacao("Registro excluído com sucesso!");
}
