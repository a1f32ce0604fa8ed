/*
 * Maintains products on top of the TfrmCadastro base: Definicao describes the query, fields and
 * required inputs, and the constructor lays out the resulting controls in tabs. The product row,
 * its per-state rates and its medicine batches sit in three client datasets that belong to the
 * data module, and edits stay in memory there. Grava writes the three in one transaction, while
 * DescartaEdicao throws pending changes away on cancel, on leaving or after a failed load. A
 * product needs its key before its rates and batches can be loaded. The list also works as a
 * picker, for one product or, through ChamaForm, for several ticked ones.
 */
#include "app/core/ucadprodutos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadNCM.h"
#include "app/core/ucadUnidade.h"
#include "app/core/ucadastro.h"
#include "app/core/ucadstbipi.h"
#include "app/core/ucadstborigemmercadoria.h"
#include "app/core/ucadstbpiscofins.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

TfrmCadProdutos* frmCadProdutos = nullptr;

namespace {

using TT = TTipoControle;

// The "..." pick buttons beside the lookups are as narrow as their caption.
class TBotaoPesquisa : public QPushButton {
 public:
  TBotaoPesquisa() : QPushButton("...") {}
  QSize sizeHint() const override { return {32, QPushButton::sizeHint().height()}; }
};

// btnGravarClick recognises a duplicate by comparing the error text with this string, so code that
// reports one has to throw this same constant or the focus will not go back to the code field.
const char* kMsgCodigoDuplicado = "Já existe um produto cadastro com o código informado.";

// The statement ends inside its WHERE clause, so further conditions are appended as " and ...".
// The left joins keep products whose NCM, unit, origin or genre is not filled in. The null
// "selecionar" column exists only to give the grid a place for the tick, which TMarcas draws.
const char* kSelect =
    "select p.*, n.ncm_codigo, n.ncm_nome, u.und_descricao, u.und_sigla, o.stborigem_codigo, "
    "o.stborigem_descricao, g.sgi_codigo, g.sgi_descricao, cast(null as char(1)) as selecionar, "
    "case p.prod_situacao when 'A' then 'Ativo' when 'I' then 'Inativo' end as situacao "
    "from produtos p left outer join ncm n on(n.ncm_id = p.prod_fk_ncm) left outer join unidade u "
    "on(u.und_id = p.prod_fk_unidade) left outer join situacao_trib_origem o on(o.stborigem_codigo "
    "= p.prod_fk_origem_mercadoria) left outer join sped_genero_item g on(g.sgi_codigo = "
    "p.prod_fk_genero) where p.prod_fk_empresa = :pEmpresa";

// The product columns come from the join for display; Grava writes only the prod_lote_med columns
// back, with its own statements.
const char* kSelectLote =
    "select l.*, p.prod_descricao, p.prod_vr_max_med, p.prod_cod_anvisa from prod_lote_med l left "
    "outer join produtos p on(p.prod_id = l.prodlt_med_fk_prod) where l.prodlt_med_fk_prod = "
    ":pIdMed order by l.prodlt_med_id";

// Tells a unique-key refusal from other database errors by its message text, since only the text
// is at hand here. Upper-casing first makes the match independent of the letter case the server
// uses.
bool Duplicado(const std::string& erro) {
  std::string u = erro;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u.find("VIOLATION OF PRIMARY OR UNIQUE KEY") != std::string::npos ||
         u.find("DUPLICATE VALUE") != std::string::npos;
}

// "1.234,5" as the operator types it (Brazilian format); a plain "1234.5" is accepted too.
std::optional<TDecimal> Quantidade(std::string t) {
  t = Trim(t);
  // Dots count as thousands separators only when a comma is present: "1.234,5" loses its dot and
  // becomes "1234.5", while "1234.5" goes to the parser unchanged.
  if (t.find(',') != std::string::npos) {
    std::string s;
    for (char c : t)
      if (c != '.') s += c == ',' ? '.' : c;
    t = s;
  }
  return TDecimal::Parse(t);
}

// "dd/mm/aaaa"; nullopt for an incomplete or impossible date.
std::optional<TDateTime> Data(const std::string& t) {
  int d = 0, m = 0, a = 0;
  // The year test catches dates that are only partly typed: "01/02/20" does scan into three
  // numbers, but year 20 is below 1000 and is refused.
  if (std::sscanf(t.c_str(), "%2d/%2d/%4d", &d, &m, &a) != 3 || a < 1000) return std::nullopt;
  // The scan accepts numbers such as 31/02/2024, so the calendar check has to come before
  // EncodeDate.
  if (!TDateTime::IsValidDate(a, m, d)) return std::nullopt;
  return TDateTime::EncodeDate(a, m, d);
}

// Inverse of Data: null gives an empty text, and day 5 of month 3 in 2024 gives "05/03/2024",
// which Data can read back.
std::string TextoData(const TDBValue& v) {
  if (v.IsNull()) return "";
  int a, m, d;
  v.AsDateTime().DecodeDate(a, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, a);
  return buf;
}

// The tick column of the list: drawn from the form's set of ticked products, never stored.
class TMarcas : public QIdentityProxyModel {
 public:
  explicit TMarcas(TfrmCadProdutos& f) : f_(f) {}
  // Stays -1 until btnAtualizarClick finds the SELECIONAR column; with -1 the proxy passes
  // everything through untouched.
  int coluna = -1;
  QVariant data(const QModelIndex& i, int role) const override {
    if (i.column() == coluna && coluna >= 0) {
      if (role == Qt::CheckStateRole)
        return static_cast<int>(Id(i.row()) && f_.Marcado(*Id(i.row())) ? Qt::Checked
                                                                        : Qt::Unchecked);
      // Blanks the text of the cell so that only the tick box is drawn.
      if (role == Qt::DisplayRole) return QVariant();
    }
    return QIdentityProxyModel::data(i, role);
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags fl = QIdentityProxyModel::flags(i);
    if (i.column() == coluna && coluna >= 0) fl |= Qt::ItemIsUserCheckable;
    return fl;
  }
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (i.column() == coluna && role == Qt::CheckStateRole) {
      f_.MarcaLinha(i.row());
      Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
      return true;
    }
    return QIdentityProxyModel::setData(i, v, role);
  }
  // Maps a grid row to its product key without moving the current record. Rows are counted from 0,
  // so with three records 0 to 2 are valid, and anything outside, or a dataset without PROD_ID,
  // gives nullopt.
  std::optional<int64_t> Id(int linha) const {
    TClientDataSet& c = f_.DataSet();
    TField* k = c.FindField("PROD_ID");
    if (!k || linha < 0 || linha >= c.RecordCount()) return std::nullopt;
    return c.ValueAt(linha, k->Index()).AsInteger();
  }

 private:
  TfrmCadProdutos& f_;
};

}  // namespace

// Compares the first four characters only, so a caller may pass the bare code or a longer text
// that starts with it: "30049099 - X" gives "3004" and true, "21069090" gives "2106" and false. An
// empty text is accepted and gives false.
bool TfrmCadProdutos::NCMMedicamento(const std::string& ncmCodigo) {
  const std::string p = ncmCodigo.substr(0, 4);
  for (const char* c : {"3001", "3002", "3003", "3004", "3005", "3006"})
    if (p == c) return true;
  return false;
}

TDefCadastro TfrmCadProdutos::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadProdutos";
  d.Titulo = "Cadastro de Produtos";
  d.cds = &dm.cdsProduto;
  d.CampoChave = "PROD_ID";
  d.ProcedimentoChave = "GERA_ID_PRODUTO";
  d.CampoEmpresa = "PROD_FK_EMPRESA";
  d.CampoSituacao = "PROD_SITUACAO";
  d.SelectBase = kSelect;
  // kSelect already has both the company condition and a WHERE, which is why the filter and search
  // conditions below start with " and".
  d.BaseEmpresa = d.BaseTemWhere = true;
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " and p.prod_situacao = ";
  d.Pesquisa = {{"ID", " and CAST(p.PROD_ID AS VARCHAR(20)) like "},
                {"Código Produto", " and p.PROD_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição Produto", " and p.PROD_DESCRICAO COLLATE WIN_PTBR like "},
                {"Código EAN (Barras)", " and p.PROD_CEAN COLLATE WIN_PTBR like "},
                {"Código NCM", " and n.NCM_CODIGO COLLATE WIN_PTBR like "}};
  d.MantemTexto = true;
  d.AtualizaAoMudar = true;
  d.LayoutProprio = true;
  auto E = [](const char* n, const char* c, int t = 0) {
    return TCampoCadastro{n, c, "", TT::tcEdit, t, {}};
  };
  auto L = [](const char* n, const char* c) {
    return TCampoCadastro{n, c, "", TT::tcLookup, 0, {}};
  };
  // Names here are the keys by which Controle, TextoControle and Foca find a control, so a renamed
  // entry must be renamed in the layout and handlers as well. Lookups carry no items because
  // CarregaListas fills them from tables. The last three entries have an empty column name and so
  // have no product column behind them.
  d.Campos = {
      E("edtCodProduto", "PROD_CODIGO", 60),
      E("edtCodBarras", "PROD_CEAN", 14),
      E("edtDescricaoProduto", "PROD_DESCRICAO", 120),
      {"edtTipoProduto",
       "PROD_TIPO_PRODUTO",
       "",
       TT::tcCombo,
       0,
       {{"Outros", "O"},
        {"Medicamentos", "M"},
        {"Veiculos Novos", "V"},
        {"Combustiveis", "C"},
        {"Operacao Papel Imune", "P"},
        {"Armamento", "A"}}},
      {"edtSituacao", "PROD_SITUACAO", "", TT::tcCombo, 0, {{"Ativo", "A"}, {"Inativo", "I"}}},
      E("edtNumeroRecopi", "PROD_NUMERO_RECOPI", 20),
      L("edtNCM", "PROD_FK_NCM"),
      E("edtCodCest", "PROD_CODIGO_CEST", 7),
      L("edtGenero", "PROD_FK_GENERO"),
      L("edtUnidade", "PROD_FK_UNIDADE"),
      L("edtUndiadeTributavel", "PROD_FK_UNIDADE_TRIBUTAVEL"),
      L("edtOrigemMercadoria", "PROD_FK_ORIGEM_MERCADORIA"),
      E("edtAliquotaInterna", "PROD_ALIQ_INTER_ICMS", 20),
      L("edtCSTIPI", "PROD_FK_CST_IPI"),
      E("edtAliquotaIPI", "PROD_ALIQ_IPI", 20),
      L("edtCSTPis", "PROD_FK_CST_PIS"),
      E("edtAliquotaPIS", "PROD_ALIQ_PIS", 20),
      L("edtCSTCofins", "PROD_FK_CST_COFINS"),
      E("edtAliquotaCOFINS", "PROD_ALIQ_COFINS", 20),
      E("edtNumeroFCI", "PROD_NUMERO_FCI", 36),
      E("edtValorUnitario", "PROD_VALOR_UNITARIO", 20),
      {"edtInformacaoFat", "PROD_INFORMACAO_FAT", "", TT::tcMemo, 500, {}},
      {"edtObsUsuario", "PROD_OBS_USUARIO", "", TT::tcMemo, 500, {}},
      E("edtCodAnvisaMed", "PROD_COD_ANVISA", 13),
      E("edtValorMaximoMed", "PROD_VR_MAX_MED", 20),
      E("edtCodigoANP", "", 60),
      E("edtCodigoAutorizacao", "", 60),
      E("edtPercentualGasNatural", "", 60)};
  // Grava checks these in order and stops at the first empty one, so the order decides which
  // message the user sees first. Each message must stay distinct, as btnGravarClick finds the
  // control to focus by comparing texts.
  d.Obrigatorios = {
      {"edtCodProduto", "Informe o Código do Produto antes de gravar."},
      {"edtDescricaoProduto", "Informe a Descrição do Produto antes de gravar."},
      {"edtTipoProduto", "Informe o Tipo de Produto antes de gravar."},
      {"edtNCM", "Informe o NCM do Produto antes de gravar."},
      {"edtOrigemMercadoria", "Informe o Código CST - Origem da Mercadoria antes de gravar."},
      {"edtUnidade", "Informe a Unidade do Produto antes de gravar."}};
  d.Unicidade = TUnicidade{
      "PROD_CODIGO", "edtCodProduto", kMsgCodigoDuplicado, [](TfrmCadastro& f) {
        return f.dm().TemProdutoCadastrado(Trim(f.DataSet().FieldByName("PROD_CODIGO").AsString()));
      }};
  d.MensagemDuplicado = kMsgCodigoDuplicado;
  d.FalhaGravar = [](const std::string& c) { return "Erro: Verifique os dados digitados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o Produto Selecionado selecionado?\rCódigo Produto: " +
           c.FieldByName("PROD_CODIGO").AsString() + "\r" +
           "Descrição: " + c.FieldByName("PROD_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o Produto. ";
  d.CampoRetorno = "PROD_ID";
  d.SelecionarSegueLinhas = true;
  d.Padroes = {{"PROD_TIPO_PRODUTO", "O"}, {"PROD_VR_MAX_MED", "0"}};
  d.FocoNovo = "edtCodProduto";
  return d;
}

// The cast is unchecked: the name must belong to a control declared as tcCombo or tcLookup in
// Definicao.
QComboBox* TfrmCadProdutos::Combo(const char* nome) const {
  return static_cast<QComboBox*>(Controle(nome));
}

// The base has to receive the definition first, because the body takes its controls from Controle
// by name. After the layout the order is: fill the lists, bind the lookups, connect the handlers
// and hook the dataset.
TfrmCadProdutos::TfrmCadProdutos(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {
  pgcDados = new QTabWidget;
  pgcDados->setObjectName("pgcDados");
  layoutDados_->insertWidget(0, pgcDados, 100);
  auto pagina = [this](QWidget*& w, const char* nome, const char* titulo) {
    w = new QWidget;
    w->setObjectName(nome);
    pgcDados->addTab(w, QString::fromUtf8(titulo));
  };
  auto botao = [](const char* nome, const char* titulo) {
    auto* b = new QPushButton(QString::fromUtf8(titulo));
    b->setObjectName(nome);
    // In a dialog, Enter can press an auto-default button; switching that off keeps Enter in an
    // input from triggering one of these.
    b->setAutoDefault(false);
    return b;
  };
  // Puts a lookup and its pick button in one row and stores the button in the member passed by
  // reference. The table of pick buttons further down reads those members, so it must come after
  // the layout.
  auto comPesquisa = [&](const char* controle, QPushButton*& b, const char* nome) {
    auto* h = new QHBoxLayout;
    h->addWidget(Controle(controle), 1);
    b = new TBotaoPesquisa;
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    h->addWidget(b);
    return h;
  };
  // The check boxes are not part of def_.Campos, so they are created and bound to their column
  // here.
  auto check = [this](const char* nome, const char* titulo, const char* campo) {
    auto* c = new QCheckBox(QString::fromUtf8(titulo));
    c->setObjectName(nome);
    ctl_->Liga(c, campo);
    return c;
  };

  // "Produto"
  pagina(tsProduto, "tsProduto", "Produto");
  auto* gp = new QGridLayout(tsProduto);
  auto* f1 = new QFormLayout;
  f1->addRow("Código do Produto", Controle("edtCodProduto"));
  f1->addRow("Código de Barras", Controle("edtCodBarras"));
  f1->addRow("Descrição", Controle("edtDescricaoProduto"));
  f1->addRow("Tipo do Produto", Controle("edtTipoProduto"));
  f1->addRow("Situação", Controle("edtSituacao"));
  gbRecopi = new QGroupBox(" Número RECOPI ");
  gbRecopi->setObjectName("gbRecopi");
  (new QVBoxLayout(gbRecopi))->addWidget(Controle("edtNumeroRecopi"));
  f1->addRow(gbRecopi);
  f1->addRow("NCM", comPesquisa("edtNCM", btnPesquisaNCM, "btnPesquisaNCM"));
  f1->addRow("Código Cest", Controle("edtCodCest"));
  f1->addRow("Gênero", Controle("edtGenero"));
  f1->addRow("Unidade", comPesquisa("edtUnidade", btnPesqUnidade, "btnPesqUnidade"));
  f1->addRow("Unidade Tributável (Exportação)",
             comPesquisa("edtUndiadeTributavel", btnPesquisaUnidadeTributavel,
                         "btnPesquisaUnidadeTributavel"));
  auto* f2 = new QFormLayout;
  f2->addRow("CST - Origem da Mercadoria",
             comPesquisa("edtOrigemMercadoria", btnPesqCSTOrigem, "btnPesqCSTOrigem"));
  f2->addRow("Alíquota ICMS %", Controle("edtAliquotaInterna"));
  f2->addRow("CST - IPI", comPesquisa("edtCSTIPI", btnPesqCSTIPI, "btnPesqCSTIPI"));
  f2->addRow("Alíquota de IPI %", Controle("edtAliquotaIPI"));
  f2->addRow("CST - PIS", comPesquisa("edtCSTPis", btnCSTPIS, "btnCSTPIS"));
  f2->addRow("Alíquota de PIS %", Controle("edtAliquotaPIS"));
  f2->addRow("CST - COFINS", comPesquisa("edtCSTCofins", btnPesqCSTCOFINS, "btnPesqCSTCOFINS"));
  f2->addRow("Alíquota de COFINS %", Controle("edtAliquotaCOFINS"));
  f2->addRow("Número FCI", Controle("edtNumeroFCI"));
  f2->addRow("Valor Unitário", Controle("edtValorUnitario"));
  f2->addRow(check("chkControlaLote", "Controla Lote", "PROD_CONTROLA_LOTE"));
  f2->addRow(check("chkInformarValorImposto",
                   "Informar o valor aproximado dos impostos na Nota Fiscal",
                   "PROD_INFORMAR_VALOR_IMPOSTO_NF"));
  gp->addLayout(f1, 0, 0);
  gp->addLayout(f2, 0, 1);
  gp->setColumnStretch(0, 1);
  gp->setColumnStretch(1, 1);
  gp->setRowStretch(1, 1);

  // "Informações Adicionais"
  pagina(tsInfoAdicionais, "tsInfoAdicionais", "Informações Adicionais");
  auto* vi = new QVBoxLayout(tsInfoAdicionais);
  vi->addWidget(new QLabel("Observação para Faturamento (Informações Adicionais)"));
  vi->addWidget(Controle("edtInformacaoFat"));
  vi->addWidget(new QLabel("Observação para Usuário"));
  vi->addWidget(Controle("edtObsUsuario"));
  for (const char* m : {"edtInformacaoFat", "edtObsUsuario"}) Controle(m)->setMinimumHeight(90);

  // "Fundo Combate a Pobreza": only the rate is typed, the states come from the database
  pagina(tsFCP, "tsFCP", "Fundo Combate a Pobreza");
  auto* vf = new QVBoxLayout(tsFCP);
  gridFCP = new QTableView;
  gridFCP->setObjectName("gridFCP");
  gridFCP->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  gridFCP->horizontalHeader()->setStretchLastSection(true);
  gridFCP->verticalHeader()->hide();
  vf->addWidget(gridFCP);

  // "Medicamento"
  pagina(tsMedicamento, "tsMedicamento", "Medicamento");
  auto* vm = new QVBoxLayout(tsMedicamento);
  auto* fm = new QFormLayout;
  fm->addRow("Código de produto ANVISA :", Controle("edtCodAnvisaMed"));
  fm->addRow("Valor máximo Consumidor :", Controle("edtValorMaximoMed"));
  vm->addLayout(fm);
  auto* gl = new QGroupBox(" Lotes ");
  auto* hl = new QHBoxLayout(gl);
  auto edit = [](const char* nome, const char* mascara) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    // A null mask means free text, as for the batch name and the quantity.
    if (mascara) DefineMascara(e, mascara);
    return e;
  };
  edtLote = edit("edtLote", nullptr);
  edtLote->setMaxLength(100);
  edtQuantidade = edit("edtQuantidade", nullptr);
  edtDataFabricacao = edit("edtDataFabricacao", "99/99/9999; ");
  edtDataVencimento = edit("edtDataVencimento", "99/99/9999; ");
  for (auto [rotulo, w] : {std::pair{"Lote:", edtLote}, std::pair{"Quantidade :", edtQuantidade},
                           std::pair{"Data de Fabricação :", edtDataFabricacao},
                           std::pair{"Data de Vencimento :", edtDataVencimento}}) {
    hl->addWidget(new QLabel(QString::fromUtf8(rotulo)));
    hl->addWidget(w);
  }
  btnGravarLote = botao("btnGravarLote", "&Gravar Lote");
  btnEditarLote = botao("btnEditarLote", "&Editar Lote ");
  hl->addWidget(btnGravarLote);
  hl->addWidget(btnEditarLote);
  vm->addWidget(gl);
  gridLote = new QTableView;
  gridLote->setObjectName("gridLote");
  gridLote->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridLote->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridLote->horizontalHeader()->setStretchLastSection(true);
  gridLote->verticalHeader()->hide();
  vm->addWidget(gridLote, 1);

  // "Detalhamento Combustível": never shown, stores nothing
  tsCombustivel = new QWidget(tsDados);
  tsCombustivel->setObjectName("tsCombustivel");
  tsCombustivel->hide();
  auto* fc = new QFormLayout(tsCombustivel);
  fc->addRow("Código ANP", Controle("edtCodigoANP"));
  fc->addRow("Código Autorização", Controle("edtCodigoAutorizacao"));
  fc->addRow("Percentual Gás Natural", Controle("edtPercentualGasNatural"));
  // The tab is hidden rather than removed, so indexOf keeps finding it and its bound controls stay
  // in place while the product is not a medicine.
  pgcDados->setTabVisible(pgcDados->indexOf(tsMedicamento), false);

  // Fills the combos before they are bound, so that the keys the fields refer to are already among
  // the items.
  CarregaListas();
  // The column of each lookup is taken from def_.Campos, which keeps the pairing of control and
  // column in one place.
  for (const char* n : {"edtNCM", "edtGenero", "edtUnidade", "edtUndiadeTributavel",
                        "edtOrigemMercadoria", "edtCSTIPI", "edtCSTPis", "edtCSTCofins"}) {
    std::string campo;
    for (const auto& c : def_.Campos)
      if (c.Nome == n) campo = c.Campo;
    ctl_->LigaLookup(Combo(n), campo);
  }

  // The activated signal fires when the user picks an item, not when code changes the index.
  // Refilling a list or showing another product therefore does not set off the medicine message in
  // edtTipoProdutoChange.
  auto ao = [this](const char* nome, std::function<void()> f) {
    connect(Combo(nome), qOverload<int>(&QComboBox::activated), this,
            [this, f](int) { Protegido(f); });
  };
  ao("edtTipoProduto", [this] { edtTipoProdutoChange(); });
  ao("edtNCM", [this] { edtTipoProdutoChange(); });
  // The handlers report problems by throwing ECadastro, and Qt does not support exceptions leaving
  // a slot, so the calls go through Protegido.
  auto clique = [this](QPushButton* b, std::function<void()> f) {
    connect(b, &QPushButton::clicked, this, [this, f] { Protegido(f); });
  };
  clique(btnGravarLote, [this] { btnGravarLoteClick(); });
  clique(btnEditarLote, [this] { btnEditarLoteClick(); });
  struct {
    QPushButton* b;
    const char* controle;
  } pesquisas[] = {{btnPesquisaNCM, "edtNCM"},
                   {btnPesqCSTOrigem, "edtOrigemMercadoria"},
                   {btnPesqCSTIPI, "edtCSTIPI"},
                   {btnCSTPIS, "edtCSTPis"},
                   {btnPesqCSTCOFINS, "edtCSTCofins"},
                   {btnPesqUnidade, "edtUnidade"},
                   {btnPesquisaUnidadeTributavel, "edtUndiadeTributavel"}};
  for (const auto& p : pesquisas) {
    // The name is copied into the lambda because the table of buttons is local and gone by the
    // time a button is clicked.
    const std::string c = p.controle;
    clique(p.b, [this, c] { Pesquisa(c, ""); });
  }
  connect(static_cast<QLineEdit*>(Controle("edtCodProduto")), &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtCodProdutoExit(); }); });
  connect(grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
    auto* m = static_cast<TMarcas*>(marcas_.get());
    if (m && i.column() == m->coluna && m->coluna >= 0) MarcaLinha(i.row());
  });

  // the list shows the status icon column, the key, code, description, EAN and NCM
  afterOpenAnterior_ = dm.cdsProduto.AfterOpen;
  // The earlier handler is kept and called first, so whatever was already attached to the shared
  // dataset still runs at each open.
  dm.cdsProduto.AfterOpen = [this](TClientDataSet& d) {
    if (afterOpenAnterior_) afterOpenAnterior_(d);
    ColunasLista();
  };
  resize(1100, 720);
}

// The datasets belong to the data module and outlive the form, so pending edits, the hook and the
// filter all have to be taken off here.
TfrmCadProdutos::~TfrmCadProdutos() {
  DescartaEdicao();
  // The installed handler captures this form; left in place, the next open of the dataset would
  // call into a destroyed object.
  dm_.cdsProduto.AfterOpen = afterOpenAnterior_;
  if (dm_.cdsProduto.Active() && dm_.cdsProduto.Filtered()) dm_.cdsProduto.SetFiltered(false);
}

// Called from the AfterOpen hook, so the captions and visibility are set anew whenever the product
// query is opened.
void TfrmCadProdutos::ColunasLista() {
  TClientDataSet& d = dm_.cdsProduto;
  // SITUACAO is the text computed by the CASE in kSelect ("Ativo", "Inativo"), not the stored
  // letter in PROD_SITUACAO, which stays hidden.
  const std::map<std::string, std::string> visiveis = {{"SITUACAO", "Situação"},
                                                       {"PROD_ID", "ID"},
                                                       {"PROD_CODIGO", "Código"},
                                                       {"PROD_DESCRICAO", "Descrição"},
                                                       {"PROD_CEAN", "Código EAN (Barras)"},
                                                       {"NCM_CODIGO", "NCM"},
                                                       {"SELECIONAR", ""}};
  for (int i = 0; i < d.FieldCount(); ++i) {
    TField& f = d.Fields(i);
    auto it = visiveis.find(f.FieldName());
    f.Visible =
        it != visiveis.end() && (f.FieldName() != "SELECIONAR" || multi_ || clienteEspecifico);
    if (it != visiveis.end()) f.DisplayLabel = it->second;
  }
}

// Expects the query to return key, code and text in that order; the key becomes the item data that
// the bound field stores. Code and text are both shown whatever the flag says, which only picks
// the separator: "UN - UNIDADE" when true, "UN UNIDADE" when false.
void TfrmCadProdutos::Preenche(QComboBox* c, const std::string& sql,
                               const std::vector<TDBValue>& valores, bool codigoNoTexto) {
  std::vector<TFieldDef> defs;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(dm_.FDConexao, sql, valores, defs, linhas);
  // Clearing and adding items changes the current index; blocking the signals keeps those steps
  // from being taken for a choice.
  QSignalBlocker b(c);
  c->clear();
  for (const auto& r : linhas) {
    QString chave = QString::fromStdString(r[0].AsString());
    QString codigo = QString::fromStdString(r[1].AsString());
    QString texto = QString::fromStdString(r[2].AsString());
    c->addItem(codigoNoTexto ? codigo + " - " + texto : codigo + " " + texto, chave);
  }
  c->setCurrentIndex(-1);
}

// Also called after a pick dialog, since rows may have been added there. Preenche leaves each
// combo without a selection, so the final Atualiza is what makes them show the values of the
// current product again.
void TfrmCadProdutos::CarregaListas() {
  Preenche(Combo("edtNCM"),
           "select n.ncm_id, n.ncm_codigo, n.ncm_nome from ncm n where n.ncm_status = ? order by "
           "n.ncm_codigo",
           {TDBValue::Text("A")}, true);
  Preenche(Combo("edtOrigemMercadoria"),
           "select o.stborigem_codigo, o.stborigem_codigo, o.stborigem_descricao from "
           "situacao_trib_origem o order by 1",
           {}, true);
  for (const char* n : {"edtCSTPis", "edtCSTCofins"})
    Preenche(Combo(n),
             "select s.stbpiscofins_codigo, s.stbpiscofins_codigo, s.stbpiscofins_descricao from "
             "situacao_trib_pis_cofins s order by 1",
             {}, true);
  Preenche(Combo("edtCSTIPI"),
           "select s.stbipi_codigo, s.stbipi_codigo, s.stbipi_descricao from situacao_trib_ipi s "
           "order by 1",
           {}, true);
  Preenche(Combo("edtGenero"),
           "select g.sgi_codigo, g.sgi_codigo, g.sgi_descricao from sped_genero_item g order by 1",
           {}, true);
  for (const char* n : {"edtUnidade", "edtUndiadeTributavel"})
    Preenche(Combo(n), "select u.und_id, u.und_sigla, u.und_descricao from unidade u order by 2",
             {}, false);
  if (ctl_) ctl_->Atualiza();
}

// Returns the whole item text, code first and then the name, or "" with nothing selected. That is
// enough for NCMMedicamento, which reads just the first four characters, but it relies on Preenche
// putting the code in front.
std::string TfrmCadProdutos::CodigoNCM() const {
  const QComboBox* c = static_cast<const QComboBox*>(Controle("edtNCM"));
  if (c->currentIndex() < 0) return "";
  return c->currentText().toStdString();
}

void TfrmCadProdutos::btnAtualizarClick() {
  // Without "Todos", an empty search text (or no field and no status) lists nothing.
  const bool todos = rbTodos->isChecked();
  const std::string texto = edtPesquisa->text().toStdString();
  // The last entry of the field combo stands for no field, and index 0 or -1 of the status combo
  // for no status.
  const bool semCampo = cbCampo->currentIndex() == cbCampo->count() - 1;
  const bool semFiltro = cbFiltro->currentIndex() <= 0;
  const bool vazio = !todos && (texto.empty() || (semCampo && semFiltro));
  const std::string base = def_.SelectBase;
  // The extra condition is meant to match no product, so the query still runs and the grid gets
  // its columns with no rows. The base method reads def_, hence the temporary change; it is undone
  // on success and on failure, or later refreshes would stay empty.
  if (vazio) def_.SelectBase = base + " and p.prod_id = -1";
  try {
    TfrmCadastro::btnAtualizarClick();
  } catch (...) {
    def_.SelectBase = base;
    throw;
  }
  def_.SelectBase = base;
  // the tick column over the list
  auto m = std::make_unique<TMarcas>(*this);
  // Wraps the model the grid holds after the base call. The column numbers below are looked up in
  // model_, so the two must agree on their columns.
  m->setSourceModel(grid->model());
  for (int c = 0; c < m->columnCount(); ++c) {
    TField* f = model_->FieldOfColumn(c);
    if (f && f->FieldName() == "SELECIONAR") m->coluna = c;
  }
  // The grid is switched to the new proxy before marcas_ lets go of the previous one, so the view
  // does not point at a deleted model in between.
  grid->setModel(m.get());
  marcas_ = std::move(m);
  // Must follow setModel, which gives the view a new selection model.
  LigaGrade();
  // the list reads: status, key, code, description, bar code, NCM (the tick column last)
  const char* ordem[] = {"SITUACAO",       "PROD_ID",   "PROD_CODIGO",
                         "PROD_DESCRICAO", "PROD_CEAN", "NCM_CODIGO"};
  // moveSection works on visual positions while the loop finds logical ones, hence visualIndex.
  // Filling positions from left to right leaves the columns already placed where they are.
  QHeaderView* h = grid->horizontalHeader();
  for (int destino = 0; destino < 6; ++destino)
    for (int c = 0; c < model_->columnCount(); ++c)
      if (TField* f = model_->FieldOfColumn(c); f && f->FieldName() == ordem[destino])
        h->moveSection(h->visualIndex(c), destino);
  grid->resizeColumnsToContents();
  // RecNo counts from 1 and grid rows from 0, so record 1 is row 0.
  if (!DataSet().IsEmpty()) grid->selectRow(DataSet().RecNo() - 1);
}

// Flips the tick of one row. Ticks are held by product key and not by row number, so they still
// belong to the right product when the list is loaded in another order.
void TfrmCadProdutos::MarcaLinha(int linha) {
  TClientDataSet& c = DataSet();
  if (c.IsEmpty() || linha < 0 || linha >= c.RecordCount()) return;
  int64_t id = c.ValueAt(linha, c.FieldByName("PROD_ID").Index()).AsInteger();
  // erase returns how many entries it removed: 1 means the product was ticked and now is not, 0
  // means it was not ticked and gets inserted.
  if (!marcados_.erase(id)) marcados_.insert(id);
  if (marcas_) {
    // The set lives outside the model, so the proxy has to announce the change for the cell to be
    // redrawn.
    QModelIndex i = marcas_->index(linha, static_cast<TMarcas*>(marcas_.get())->coluna);
    Q_EMIT marcas_->dataChanged(i, i);
  }
}

void TfrmCadProdutos::CarregaFCP(int64_t idProduto) {
  // The rows the procedure makes for a product are shown before anything is stored: it runs
  // in a transaction that is rolled back, and "Gravar" runs it again for real.
  TDBConnection& c = dm_.FDConexao;
  // The procedure is run only when the product has no rate rows yet; stored rates are shown as
  // they are.
  if (!dm_.getProdUFFCP(idProduto)) {
    c.StartTransaction();
    try {
      dm_.GeraRegistroProdFCP(idProduto);
      // Has to be read before the rollback, while the rows still exist in the transaction.
      dm_.getProdUFFCP(idProduto);
    } catch (...) {
      c.Rollback();
      throw;
    }
    // Undoes the rows in the database only; cdsProdFCP keeps its copy in memory for the user to
    // edit.
    c.Rollback();
  }
  TClientDataSet& f = dm_.cdsProdFCP;
  for (int i = 0; i < f.FieldCount(); ++i) {
    // Two columns stay visible, which is why the widths further down are set for columns 0 and 1.
    TField& x = f.Fields(i);
    x.Visible = x.FieldName() == "UF_SIGLA" || x.FieldName() == "PRODFCP_ALIQUOTA";
  }
  f.FieldByName("UF_SIGLA").DisplayLabel = "UF";
  f.FieldByName("UF_SIGLA").ReadOnly = true;
  f.FieldByName("PRODFCP_ALIQUOTA").DisplayLabel = "Alíquota %";
  modelFCP_ = std::make_unique<TDataSetModel>(f);
  gridFCP->setModel(modelFCP_.get());
  for (int c = 0; c < modelFCP_->columnCount(); ++c)
    if (modelFCP_->FieldOfColumn(c)->FieldName() == "UF_SIGLA")
      gridFCP->horizontalHeader()->moveSection(gridFCP->horizontalHeader()->visualIndex(c), 0);
  gridFCP->horizontalHeader()->setStretchLastSection(false);
  gridFCP->resizeColumnsToContents();
  gridFCP->setColumnWidth(0, std::max(gridFCP->columnWidth(0), 120));
  gridFCP->setColumnWidth(1, std::max(gridFCP->columnWidth(1), 120));
}

// Loads the batches of one product. A new product gives an empty dataset that is nevertheless
// open, and btnGravarLoteClick needs that to append to it.
void TfrmCadProdutos::CarregaLotes(int64_t idProduto) {
  TClientDataSet& l = dm_.cdsLoteMed;
  l.Close();
  l.SetCommandText(kSelectLote);
  l.Params.ParamByName("pIdMed").SetAsInteger(idProduto);
  l.Open();
  // Hides everything first, so that only the columns listed below appear, whatever else the query
  // returns.
  for (int i = 0; i < l.FieldCount(); ++i) l.Fields(i).Visible = false;
  struct {
    const char* campo;
    const char* titulo;
  } colunas[] = {{"PRODLT_MED_LOTE", "Lote"},
                 {"PRODLT_MED_QTD", "Quantidade"},
                 {"PROD_DESCRICAO", "Produto"},
                 {"PRODLT_MED_DATA_FAB", "Data de Fabricação"},
                 {"PRODLT_MED_DATA_VAL", "Data de Validade"}};
  for (const auto& c : colunas) {
    TField& f = l.FieldByName(c.campo);
    f.Visible = true;
    f.DisplayLabel = c.titulo;
  }
  for (const char* d : {"PRODLT_MED_DATA_FAB", "PRODLT_MED_DATA_VAL"})
    l.FieldByName(d).OnGetText = [](const TField& f) { return TextoData(f.Value()); };
  modelLote_ = std::make_unique<TDataSetModel>(l);
  gridLote->setModel(modelLote_.get());
  gridLote->resizeColumnsToContents();
  LimpaLote();
}

// Returns the batch inputs to adding mode. Zero in loteEditado_ means no batch is being edited, so
// the next save appends a row.
void TfrmCadProdutos::LimpaLote() {
  for (auto* e : {edtLote, edtQuantidade, edtDataFabricacao, edtDataVencimento}) e->clear();
  btnGravarLote->setText("&Gravar Lote");
  loteEditado_ = 0;
}

// The base call comes first because it starts the new row, and the rates and batches are loaded by
// that row's PROD_ID. If a load fails, the row is dropped and the list comes back, so no
// half-prepared product stays open.
void TfrmCadProdutos::btnNovoClick() {
  TfrmCadastro::btnNovoClick();
  try {
    const int64_t id = DataSet().FieldByName("PROD_ID").AsInteger();
    CarregaFCP(id);
    CarregaLotes(id);
  } catch (...) {
    DescartaEdicao();
    ControlDetail(false);
    throw;
  }
  pgcDados->setCurrentIndex(0);
  pgcDados->setTabVisible(pgcDados->indexOf(tsMedicamento), false);
  gbRecopi->setVisible(false);
  Foca("edtCodProduto");
}

// The batches are loaded before the edit begins, so a failure there needs no clean-up. The rates
// are loaded after it, which is why only that call is guarded by a discard.
void TfrmCadProdutos::btnAlterarClick() {
  if (DataSet().IsEmpty()) return;
  const int64_t id = DataSet().FieldByName("PROD_ID").AsInteger();
  CarregaLotes(id);
  TfrmCadastro::btnAlterarClick();
  try {
    CarregaFCP(id);
  } catch (...) {
    DescartaEdicao();
    ControlDetail(false);
    throw;
  }
  const std::string tipo = DataSet().FieldByName("PROD_TIPO_PRODUTO").AsString();
  // Visibility is set directly instead of through edtTipoProdutoChange, which could clear the
  // RECOPI number or show the NCM message merely because a product was opened. Type "M" with NCM
  // "3004..." shows the medicine tab; "M" with "2106..." does not.
  gbRecopi->setVisible(tipo == "P");
  pgcDados->setTabVisible(pgcDados->indexOf(tsMedicamento),
                          tipo == "M" && NCMMedicamento(CodigoNCM()));
  pgcDados->setCurrentIndex(0);
  Foca("edtCodProduto");
}

// Early duplicate check when the code field is left. An empty code is let through here, as Grava
// reports it with the other required fields.
void TfrmCadProdutos::edtCodProdutoExit() {
  TClientDataSet& d = DataSet();
  if (!Editando(d)) return;
  // Without this, a user who typed a duplicate and then went for Cancel would be stopped by the
  // message.
  if (btnCancelar->hasFocus()) return;
  const std::string codigo = Trim(TextoControle("edtCodProduto"));
  if (codigo.empty()) return;
  // An unchanged code would be found in the database as the product's own row and reported as a
  // duplicate of itself.
  if (d.State() == TDataSetState::dsEdit &&
      codigo == Trim(d.FieldByName("PROD_CODIGO").OldValue().AsString()))
    return;
  if (dm_.TemProdutoCadastrado(codigo)) {
    Foca("edtCodProduto");
    throw ECadastro(kMsgCodigoDuplicado);
  }
}

// Reads the type from the dataset and not from the combo, so the bound control must have written
// its value before this runs. It serves changes of type and of NCM alike, as the medicine tab
// depends on both.
void TfrmCadProdutos::edtTipoProdutoChange() {
  TClientDataSet& d = DataSet();
  const std::string tipo = d.FieldByName("PROD_TIPO_PRODUTO").AsString();
  // Clears the number as well as hiding it, so a value the user can no longer see is not saved
  // with a product of another type. The field is only touched while the row is being edited.
  auto limpaRecopi = [&] {
    if (Editando(d)) d.FieldByName("PROD_NUMERO_RECOPI").Clear();
    gbRecopi->setVisible(false);
  };
  const int med = pgcDados->indexOf(tsMedicamento);
  if (tipo == "M") {
    limpaRecopi();
    const bool mostra = NCMMedicamento(CodigoNCM());
    pgcDados->setTabVisible(med, mostra);
    if (!mostra)
      TMensagem::Exibe("Informações Adicionais Medicamentos",
                       "Para informar dados adicionais do medicamento, o ncm cadastrado deve-se "
                       "iniciar com.\r3001\r3002\r3003\r3004\r3005\r3006",
                       TMsgIcone::miInformacao);
  } else if (tipo == "P") {
    gbRecopi->setVisible(true);
  } else {
    limpaRecopi();
  }
}

// Adds the focus handling to Grava. It matches the error text against the required-field messages
// and the duplicate message; those controls are all on the first tab, so that tab is opened before
// the focus is set. The error is then thrown on so it is still reported.
void TfrmCadProdutos::btnGravarClick() {
  try {
    Grava();
  } catch (const ECadastro& e) {
    for (const auto& o : def_.Obrigatorios)
      if (o.Mensagem == e.what()) {
        pgcDados->setCurrentIndex(0);
        Foca(o.Controle);
      }
    if (std::string(e.what()) == kMsgCodigoDuplicado) {
      pgcDados->setCurrentIndex(0);
      Foca("edtCodProduto");
    }
    throw;
  }
}

// Validates first and touches the database afterwards. The checks throw while the row is still in
// edit, so the user can correct it and save again.
void TfrmCadProdutos::Grava() {
  TClientDataSet& d = DataSet();
  if (!Editando(d)) return;
  for (const auto& o : def_.Obrigatorios)
    if (Trim(TextoControle(o.Controle)).empty()) throw ECadastro(o.Mensagem);
  const std::string codigo = Trim(d.FieldByName("PROD_CODIGO").AsString());
  // Only a new row or a changed code is looked up, since an unchanged code would match the product
  // itself. Both sides are trimmed, so added blanks do not count as a change.
  const bool mudou = d.State() == TDataSetState::dsInsert ||
                     codigo != Trim(d.FieldByName("PROD_CODIGO").OldValue().AsString());
  if (mudou && dm_.TemProdutoCadastrado(codigo)) throw ECadastro(kMsgCodigoDuplicado);
  if (d.FieldByName("PROD_ALIQ_INTER_ICMS").IsNull())
    d.FieldByName("PROD_ALIQ_INTER_ICMS").SetAsString("0");
  const int med = pgcDados->indexOf(tsMedicamento);
  // The ANVISA code is required only while its tab is visible. The check focuses its own control
  // because that is not on the tab btnGravarClick opens.
  if (pgcDados->isTabVisible(med) && Trim(TextoControle("edtCodAnvisaMed")).empty()) {
    pgcDados->setCurrentIndex(med);
    Foca("edtCodAnvisaMed");
    throw ECadastro("Informe o Código de Medicamento da ANVISA antes de gravar.");
  }
  ctl_->GravaPadroes();

  // One transaction: the FCP rows of the procedure with the rates typed, the batches, then
  // the product row, which is applied last so that a refused product undoes everything and
  // its change stays cached for another try.
  const int64_t id = d.FieldByName("PROD_ID").AsInteger();
  // Taken before Post, which ends the insert state and would make a new product look like an
  // edited one.
  const bool inserindo = d.State() == TDataSetState::dsInsert;
  TDBConnection& c = dm_.FDConexao;
  TClientDataSet& fcp = dm_.cdsProdFCP;
  TClientDataSet& lote = dm_.cdsLoteMed;
  try {
    // Moves the row into the dataset's change cache; it reaches the database with ApplyUpdates
    // further down.
    d.Post();
    c.StartTransaction();
    try {
      // Creates the rate rows that the UPDATE below relies on, since those previewed by CarregaFCP
      // were rolled back.
      dm_.GeraRegistroProdFCP(id);
      if (fcp.Active()) {
        // Ends a rate edit still open in the grid before the loop moves the cursor.
        fcp.CheckBrowseMode();
        const int rec = fcp.RecNo();
        // A new product writes all its rates, because its rows were only just made by the
        // procedure. An edited one writes only those changed: with 27 rows and three changed
        // rates, three updates run.
        for (fcp.First(); !fcp.Eof(); fcp.Next())
          if (inserindo || fcp.UpdateStatus() != TUpdateStatus::usUnmodified)
            TSQLQuery::Exec(c,
                            "UPDATE PRODUTOS_UF_FCP SET PRODFCP_ALIQUOTA = ? WHERE "
                            "PRODFCP_FK_PRODUTO = ? AND PRODFCP_FK_UF = ?",
                            {fcp.FieldByName("PRODFCP_ALIQUOTA").Value(), TDBValue::Integer(id),
                             fcp.FieldByName("PRODFCP_FK_UF").Value()});
        // Puts the cursor back where the user had it; an empty dataset has no record to return to.
        if (rec > 0) fcp.SetRecNo(rec);
      }
      if (lote.Active()) {
        lote.CheckBrowseMode();
        for (lote.First(); !lote.Eof(); lote.Next()) {
          const TUpdateStatus s = lote.UpdateStatus();
          if (s == TUpdateStatus::usUnmodified) continue;
          // Both statements share this order of values. The batch key comes last, so it fills the
          // last column of the INSERT and the WHERE of the UPDATE; a new column must go in before
          // it, in the same place in both.
          std::vector<TDBValue> v = {lote.FieldByName("PRODLT_MED_LOTE").Value(),
                                     lote.FieldByName("PRODLT_MED_QTD").Value(),
                                     lote.FieldByName("PRODLT_MED_DATA_FAB").Value(),
                                     lote.FieldByName("PRODLT_MED_DATA_VAL").Value(),
                                     TDBValue::Integer(id),
                                     lote.FieldByName("PRODLT_MED_ID").Value()};
          TSQLQuery::Exec(c,
                          s == TUpdateStatus::usInserted
                              ? "INSERT INTO PROD_LOTE_MED (PRODLT_MED_LOTE, PRODLT_MED_QTD, "
                                "PRODLT_MED_DATA_FAB, PRODLT_MED_DATA_VAL, PRODLT_MED_FK_PROD, "
                                "PRODLT_MED_ID) VALUES (?, ?, ?, ?, ?, ?)"
                              : "UPDATE PROD_LOTE_MED SET PRODLT_MED_LOTE = ?, PRODLT_MED_QTD = ?, "
                                "PRODLT_MED_DATA_FAB = ?, PRODLT_MED_DATA_VAL = ?, "
                                "PRODLT_MED_FK_PROD = ? WHERE PRODLT_MED_ID = ?",
                          v);
        }
      }
      // ApplyUpdates reports failures through its count and not by throwing, so the count is
      // turned into an exception to reach the rollback.
      if (d.ApplyUpdates(0) > 0) {
        const auto& erros = d.LastApplyErrors();
        throw EDatabaseError(erros.empty() ? "registro não gravado." : erros.front());
      }
      c.Commit();
    } catch (...) {
      if (c.InTransaction()) c.Rollback();
      throw;
    }
  } catch (const std::exception& e) {
    // the row stays as typed, being edited, for a correction or a cancel
    if (d.State() == TDataSetState::dsBrowse && d.ChangeCount() > 0) d.Edit();
    const std::string causa = e.what();
    // The earlier lookup cannot see a product saved by someone else between the check and this
    // write. The refusal by the database then gets the same message, so btnGravarClick treats both
    // alike.
    if (Duplicado(causa)) throw ECadastro(kMsgCodigoDuplicado);
    throw ECadastro(def_.FalhaGravar(causa));
  }
  // Merged only after the commit. The rates and batches were written with plain SQL, so their
  // datasets still count them as changed, and without the merge the next save would send them
  // again.
  d.MergeChangeLog();
  if (fcp.Active()) fcp.MergeChangeLog();
  if (lote.Active()) lote.MergeChangeLog();
  try {
    d.Refresh();
    dm_.getProdUFFCP(id);
  } catch (...) {
    // stored: a refresh that fails shows the list as it was
  }
  ControlDetail(false);
  MostraGravado(TDBValue::Integer(id));
}

// Covers both a row still being edited and one already posted to the cache but not applied. The
// rates and batches are discarded along with it, since the shared datasets would otherwise carry
// the changes on after this form.
void TfrmCadProdutos::DescartaEdicao() {
  if (Editando(dm_.cdsProduto))
    dm_.cdsProduto.CancelUpdates();
  else if (dm_.cdsProduto.Active() && dm_.cdsProduto.ChangeCount() > 0)
    dm_.cdsProduto.CancelUpdates();
  if (dm_.cdsProdFCP.Active()) dm_.cdsProdFCP.CancelUpdates();
  if (dm_.cdsLoteMed.Active()) dm_.cdsLoteMed.CancelUpdates();
}

void TfrmCadProdutos::btnCancelarClick() {
  // "Novo" stored nothing: dropping the cached changes leaves no row behind
  DescartaEdicao();
  LimpaLote();
  ControlDetail(false);
}

// Esc and closing the window both arrive here in a dialog. When PodeSair refuses, nothing is
// discarded and the form stays open.
void TfrmCadProdutos::reject() {
  if (!PodeSair()) return;
  DescartaEdicao();
  TfrmCadastro::reject();
}

// Picks nothing while a row is being edited. A single inactive product is refused with a message;
// with several, the dialog just closes and ChamaForm leaves the inactive ones out.
void TfrmCadProdutos::btnSelecionarClick() {
  TClientDataSet& d = DataSet();
  if (d.IsEmpty() || d.State() != TDataSetState::dsBrowse) return;
  if (!multi_) {
    if (d.FieldByName("PROD_SITUACAO").AsString() == "I")
      throw ECadastro("O Item selecionado está inativo, por favor selecione outro item.");
    TfrmCadastro::btnSelecionarClick();
    return;
  }
  accept();
}

// Lets the user tick several products and appends them to the caller's dataset, which must be open
// and have PROD_ID, PROD_COD and PROD_DESCRICAO. With three ticked and one inactive, two rows are
// added and the result is true. Cancelling, or ticking only inactive products, gives false and
// adds nothing.
bool TfrmCadProdutos::ChamaForm(TClientDataSet& iCDS) {
  multi_ = true;
  // Ticks left from an earlier call would otherwise be returned again.
  marcados_.clear();
  btnSelecionar->setVisible(true);
  Tdm::AtualizaBotoes(DataSet(),
                      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, btnSelecionar, false});
  if (exec() != QDialog::Accepted) return false;
  TClientDataSet& d = DataSet();
  int anexados = 0;
  for (int i = 0; i < d.RecordCount(); ++i) {
    const int64_t id = d.ValueAt(i, d.FieldByName("PROD_ID").Index()).AsInteger();
    if (!marcados_.count(id)) continue;
    if (d.ValueAt(i, d.FieldByName("PROD_SITUACAO").Index()).AsString() != "A") continue;
    iCDS.Append();
    iCDS.FieldByName("PROD_ID").SetAsInteger(id);
    iCDS.FieldByName("PROD_COD").SetValue(d.ValueAt(i, d.FieldByName("PROD_CODIGO").Index()));
    iCDS.FieldByName("PROD_DESCRICAO")
        .SetValue(d.ValueAt(i, d.FieldByName("PROD_DESCRICAO").Index()));
    iCDS.Post();
    ++anexados;
  }
  return anexados > 0;
}

// Adds or changes a batch in memory only; it is stored when Grava runs. The inputs are checked and
// converted before the dataset is touched, so bad input leaves no open row behind.
void TfrmCadProdutos::btnGravarLoteClick() {
  std::string faltam;
  if (Trim(edtLote->text().toStdString()).empty()) faltam += " Lote ";
  if (Trim(edtQuantidade->text().toStdString()).empty()) faltam += " Quantidade ";
  // A masked date can come back as its bare separators, so "//" counts as not filled in, just like
  // an empty text.
  if (edtDataFabricacao->text().trimmed() == "//" || edtDataFabricacao->text().trimmed().isEmpty())
    faltam += " Data de fabricação ";
  if (edtDataVencimento->text().trimmed() == "//" || edtDataVencimento->text().trimmed().isEmpty())
    faltam += " Data de Vencimento ";
  if (!faltam.empty()) {
    TMensagem::Atencao("Os Seguintes Campos: " + faltam + " São obrigatórios!");
    return;
  }
  auto qtd = Quantidade(edtQuantidade->text().toStdString());
  auto fab = Data(edtDataFabricacao->text().toStdString());
  auto val = Data(edtDataVencimento->text().toStdString());
  if (!qtd) throw ECadastro("Erro: Verifique os dados digitados. Quantidade inválida.");
  if (!fab || !val) throw ECadastro("Erro: Verifique os dados digitados. Data inválida.");
  TClientDataSet& l = dm_.cdsLoteMed;
  TClientDataSet& d = DataSet();
  try {
    if (loteEditado_ == 0) {
      // The key is drawn now and not at saving time, so a batch that is not stored yet can already
      // be found again by btnEditarLoteClick and Locate.
      const int64_t idLote = dm_.geraID("GERA_ID_PROD_LOTE_MED_ID");
      l.Append();
      l.FieldByName("PRODLT_MED_ID").SetAsInteger(idLote);
      l.FieldByName("PRODLT_MED_FK_PROD").SetAsInteger(d.FieldByName("PROD_ID").AsInteger());
      // This column comes from the join in kSelectLote, so a row added in memory has to copy it
      // for the grid to show the product.
      l.FieldByName("PROD_DESCRICAO").SetValue(d.FieldByName("PROD_DESCRICAO").Value());
    } else {
      // The grid selection may have moved since editing began, so the batch is found again by its
      // key.
      if (!l.Locate("PRODLT_MED_ID", {TDBValue::Integer(loteEditado_)}))
        throw EDatabaseError("Lote não encontrado.");
      l.Edit();
    }
    l.FieldByName("PRODLT_MED_LOTE").SetAsString(edtLote->text().toStdString());
    l.FieldByName("PRODLT_MED_QTD").SetAsDecimal(*qtd);
    l.FieldByName("PRODLT_MED_DATA_FAB").SetValue(TDBValue::Date(*fab));
    l.FieldByName("PRODLT_MED_DATA_VAL").SetValue(TDBValue::Date(*val));
    l.Post();
  } catch (const std::exception& e) {
    // Closes the unfinished row, so an error does not leave the dataset in edit. The typed values
    // stay in the inputs, as LimpaLote is reached only on success.
    if (Editando(l)) l.Cancel();
    throw ECadastro(std::string("Erro: Verifique os dados digitados. ") + e.what());
  }
  LimpaLote();
}

// Copies the selected batch to the inputs; the row itself is not put in edit until
// btnGravarLoteClick.
void TfrmCadProdutos::btnEditarLoteClick() {
  TClientDataSet& l = dm_.cdsLoteMed;
  if (!l.Active() || l.IsEmpty()) return;
  // The batch grid shows its dataset without a reordering proxy, so row 0 is record 1.
  if (gridLote->currentIndex().isValid()) l.SetRecNo(gridLote->currentIndex().row() + 1);
  edtLote->setText(QString::fromStdString(l.FieldByName("PRODLT_MED_LOTE").AsString()));
  // Turned into the comma form that Quantidade accepts: 12.5 is shown as "12,5" and read back as
  // 12.5.
  std::string q = l.FieldByName("PRODLT_MED_QTD").AsDecimal().ToString();
  for (char& ch : q)
    if (ch == '.') ch = ',';
  edtQuantidade->setText(QString::fromStdString(q));
  edtDataFabricacao->setText(
      QString::fromStdString(TextoData(l.FieldByName("PRODLT_MED_DATA_FAB").Value())));
  edtDataVencimento->setText(
      QString::fromStdString(TextoData(l.FieldByName("PRODLT_MED_DATA_VAL").Value())));
  // From here until LimpaLote, saving changes this batch instead of adding a new one.
  loteEditado_ = l.FieldByName("PRODLT_MED_ID").AsInteger();
  btnGravarLote->setText("Salvar alteracoes");
}

// Opens the matching registration form as a picker and puts the chosen key into the product. A key
// passed in escolhido skips the dialog; the pick buttons pass an empty one. Both unit lookups
// share the final branch.
void TfrmCadProdutos::Pesquisa(const std::string& controle, const std::string& escolhido) {
  std::string chave = escolhido;
  if (chave.empty()) {
    if (controle == "edtNCM")
      chave = ChamaCadastro(frmCadNCM, dm_, true, this);
    else if (controle == "edtOrigemMercadoria")
      chave = ChamaCadastro(frmCadStbOrigemMercadoria, dm_, true, this);
    else if (controle == "edtCSTIPI")
      chave = ChamaCadastro(frmCadSTBIPI, dm_, true, this);
    else if (controle == "edtCSTPis" || controle == "edtCSTCofins")
      chave = ChamaCadastro(frmSTBPISCOFINS, dm_, true, this);
    else
      chave = ChamaCadastro(frmCadUnidade, dm_, true, this);
  }
  if (chave.empty()) return;
  // The chosen record may have just been created, so the lists are reloaded before the key is set;
  // otherwise the combo would have no item for it. This happens even when no product is being
  // edited.
  CarregaListas();
  std::string campo;
  for (const auto& c : def_.Campos)
    if (c.Nome == controle) campo = c.Campo;
  TClientDataSet& d = DataSet();
  if (!Editando(d)) return;
  d.FieldByName(campo).SetAsString(chave);
  ctl_->Atualiza();
  // Setting the field from code does not emit activated, so the medicine check has to be called
  // here.
  if (controle == "edtNCM") edtTipoProdutoChange();
}
