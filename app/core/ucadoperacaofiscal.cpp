/*
 * Maintains fiscal operations with their tax settings and the list of CFOP codes tied to each.
 * Definicao describes the fields to the base form, and the constructor spreads the resulting
 * controls over tabs. The tax situation codes in the dataset pass through the Regra functions,
 * whose answers the edtSTB...Change methods turn into visible groups and, after an operator's
 * click, into zeroed fields. The five radio buttons are not bound to fields: btnAlterarClick reads
 * their flags and AntesDeGravar writes them back. CFOP rows live in dm_.cdsOFCFOP as cached
 * changes until DepoisDeGravar applies them or btnCancelarClick drops them.
 */
#include "app/core/ucadoperacaofiscal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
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
#include "app/core/acCFOP.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadcfop.h"
#include "app/core/ucadobservacoes.h"
#include "app/core/udm.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

TfrmCadOperacaoFiscal* frmCadOperacaoFiscal = nullptr;

namespace {

using TT = TTipoControle;

// Exact, case-sensitive comparison with the listed codes. An empty value matches none of the lists
// used here, so an operation without a tax situation yields false.
bool Em(const std::string& v, std::initializer_list<const char*> lista) {
  for (const char* c : lista)
    if (v == c) return true;
  return false;
}

// The rules look at the first two characters of a code, so a longer one such as "101" is judged as
// "10". A shorter or empty code comes back as it is, since substr from position 0 does not throw.
std::string Dois(const std::string& codigo) { return codigo.substr(0, 2); }

// Shared by the IPI, PIS and COFINS type combos. The stored letters matter elsewhere:
// TipoTributacaoChange tests for "V", and the edtSTB...Change methods write "A" back after a
// click.
const TItensCombo kTipoTrib = {{"Alíquota", "A"}, {"Valor por Unidade", "V"}};

// The outer join keeps a CFOP row in the grid even when the cfop table has no matching code.
// CarregaCFOP supplies :pOF. The two joined columns exist for display, so btnAdicionarCFOPClick
// fills them by hand for rows not yet stored.
const char* kOFCFOP =
    "select o.*, c.cfop_codigo, c.cfop_descricao from operacao_fiscal_cfop o left outer join cfop "
    "c "
    "on(c.cfop_codigo = o.ofcfop_fk_cfop) where o.ofcfop_fk_of = :pOF";

}  // namespace

// Decides from the ICMS code which groups of fields apply. "70" turns on the exemption reason,
// base reduction, substitution and rate; "40" gives the exemption reason alone; "00" gives the
// rate alone. The import group needs both a reduced base ("20" or "70") and the import/export
// button ticked, so the answer depends on more than the code. A code in none of the lists leaves
// these groups off.
TfrmCadOperacaoFiscal::TGruposICMS TfrmCadOperacaoFiscal::RegraCST(const std::string& cst,
                                                                   bool importacaoExportacao) {
  const std::string c = Dois(cst);
  TGruposICMS g;
  g.motivoDesoneracao = Em(c, {"20", "30", "40", "41", "50", "70", "90"});
  g.reducaoBase = Em(c, {"20", "70"});
  g.importacao = g.reducaoBase && importacaoExportacao;
  g.substituicao = Em(c, {"10", "30", "70"});
  g.aliquota = Em(c, {"00", "10", "20", "30", "70"});
  return g;
}

// Counterpart of RegraCST for the three-digit codes. "201" turns on reduction, rate and
// substitution together, "500" substitution alone, and "101" none of them. The exemption reason
// and import group are not decided here, because edtSTBCSOSNChange hides both without asking.
TfrmCadOperacaoFiscal::TGruposICMS TfrmCadOperacaoFiscal::RegraCSOSN(const std::string& csosn) {
  const std::string c = csosn.substr(0, 3);
  TGruposICMS g;
  g.reducaoBase = g.aliquota = Em(c, {"201", "202", "203", "900"});
  g.substituicao = Em(c, {"201", "202", "203", "500", "900"});
  return g;
}

// "50" and "00" are the two codes that open the IPI type and rate groups; with another code, or
// none, edtSTBIPIChange hides them.
bool TfrmCadOperacaoFiscal::RegraIPI(const std::string& cst) { return Em(Dois(cst), {"50", "00"}); }

// One rule serves both taxes, as both combos are filled from the same table. "01" shows the type
// and rate groups, "04" hides them.
bool TfrmCadOperacaoFiscal::RegraPISCOFINS(const std::string& cst) {
  return Em(Dois(cst), {"01", "02", "03", "05", "09", "49"});
}

// Static because the constructor needs the definition before the base class part exists. The
// control names given here are the keys for Controle, Combo and Foca further down, so renaming one
// means changing it in those places as well.
TDefCadastro TfrmCadOperacaoFiscal::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadOperacaoFiscal";
  d.Titulo = "Cadastro de Operação Fiscal";
  d.cds = &dm.cdsOperacaoFiscal;
  d.CampoChave = "OF_ID";
  d.ProcedimentoChave = "GERA_ID_OPERACAO_FSC";
  d.CampoEmpresa = "OF_FK_EMPRESA";
  d.CampoSituacao = "OF_SITUACAO";
  // The else branch also covers a null type: a row that is not 'E' is listed as "Saída". The other
  // methods follow the same convention, treating "E" as entry and the rest as exit.
  d.SelectBase =
      "select o.*, case o.of_tipo_operacao when 'E' then 'Entrada' else 'Saída' end as operacao "
      "from operacao_fiscal o where o.of_fk_empresa = :pEmpresa";
  // SelectBase already carries a where clause, which is why the filter and search conditions below
  // begin with "and".
  d.BaseEmpresa = d.BaseTemWhere = true;
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " and o.of_situacao = ";
  d.Pesquisa = {{"ID", " and CAST(OF_ID AS VARCHAR(20)) like "},
                {"Descrição", " and OF_DESCRICAO COLLATE WIN_PTBR like "}};
  d.ColunasLista = {{"OF_SITUACAO", "Situação"},
                    {"OF_ID", "ID"},
                    {"OF_DESCRICAO", "Natureza da Operação"},
                    {"OPERACAO", "Operação"}};
  d.FiguraSituacaoX = 20;
  // The constructor places the controls itself, so the helpers below leave the field labels empty
  // and the titles are given there.
  d.LayoutProprio = true;
  // Builders for the three frequent kinds of field: edit, combo with fixed items and lookup. The
  // fifth member is the size, 20 for an edit unless stated. Lookups get no items here because
  // CarregaListas reads theirs from the database.
  auto E = [](const char* n, const char* c, int t = 20) {
    return TCampoCadastro{n, c, "", TT::tcEdit, t, {}};
  };
  auto C = [](const char* n, const char* c, TItensCombo i) {
    return TCampoCadastro{n, c, "", TT::tcCombo, 0, i};
  };
  auto L = [](const char* n, const char* c) {
    return TCampoCadastro{n, c, "", TT::tcLookup, 0, {}};
  };
  d.Campos = {E("edtDescricao", "OF_DESCRICAO", 50),
              C("edttipoOperacao", "OF_TIPO_OPERACAO", {{"Entrada", "E"}, {"Saída", "S"}}),
              C("edtFinalidadeNFe", "OF_FINALIDADE_NFE",
                {{"1: NF-e Normal", "1"},
                 {"2: NF-e Complementar", "2"},
                 {"3: NF-e de Ajuste", "3"},
                 {"4: Devolução", "4"}}),
              C("edtSituacao", "OF_SITUACAO", {{"Ativo", "A"}, {"Inativo", "I"}}),
              L("edtSTBICMS", "OF_ICMS_FK_STB"),
              L("edtSTBCSOSN", "OF_ICMS_FK_STB_SN"),
              L("edtMotivoDesoneracaoICMS", "OF_ICMS_FK_DESONERACAO"),
              C("edtModBaseICMS", "OF_MOD_BASE_ICMS",
                {{"Margem Valor Agregado", "M"},
                 {"Pauta (Valor)", "P"},
                 {"Preço Tabelado Máximo (Valor)", "T"},
                 {"Valor da Operação", "V"}}),
              E("edtICMSAliquota", "OF_ICMS_ALIQUOTA"),
              E("edtICMSReducaoBase", "OF_ICMS_REDUCAO_BASE"),
              C("edtICMSTipoST", "OF_ICMS_TIPO_ST", {{"Percentual", "P"}, {"Pauta", "T"}}),
              E("edtICMSPercRedBaseST", "OF_ICMS_PERC_RED_BASE_ST"),
              E("edtAliqSimples", "OF_ALIQ_SIMPLES"),
              L("edtUFImportacao", "OF_FK_UF_TIPO_RED_IMPORTACAO"),
              E("edtAliqIR", "OF_ALIQ_IR"),
              E("edtVrMinimoIR", "OF_VR_MINIMO_CALC_IR", 10),
              E("edtAliqISS", "OF_ALIQ_ISS"),
              E("edtAliqINSS", "OF_ALIQ_INSS"),
              E("edtAliqCSLL", "OF_ALIQ_CSLL"),
              L("edtSTBIPI", "OF_IPI_FK_STB"),
              L("edtEnquadramentoIPI", "OF_IPI_FK_ENQUADRAMENTO"),
              C("edtIPITipo", "OF_IPI_TIPO_TRIBUTACAO", kTipoTrib),
              E("edtIPIAliquota", "OF_IPI_ALIQUOTA"),
              L("edtSTBPIS", "OF_PIS_FK_STB"),
              C("edtPISTipo", "OF_PIS_TIPO_TRIBUTACAO", kTipoTrib),
              E("edtPISAliquota", "OF_PIS_ALIQUOTA"),
              L("edtSTBCOFINS", "OF_COFINS_FK_STB"),
              C("edtCOFINSTipo", "OF_COFINS_TIPO_TRIBUTACAO", kTipoTrib),
              E("edtCOFINSAliquota", "OF_COFINS_ALIQUOTA"),
              {"edtInfoFisco", "OF_INFORMACAO_FISCO", "", TT::tcMemo, 500, {}},
              {"edtInfoContribuinte", "OF_INFORMACAO_CONTRIBUINTE", "", TT::tcMemo, 500, {}}};
  // The message texts also act as keys: btnGravarClick compares them with the error raised to find
  // the control to focus. Keep them distinct from one another. The three controls sit on the first
  // tab, which that method brings to the front.
  d.Obrigatorios = {{"edttipoOperacao", "Informe o tipo de operação antes de gravar"},
                    {"edtDescricao", "Informe a natureza da operação antes de gravar"},
                    {"edtFinalidadeNFe", "Informe a finalidade da NF-e antes de gravar"}};
  d.FalhaGravar = [](const std::string& c) {
    return "Erro ao gravar informações no banco de dados. " + c;
  };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir a Operação Fiscal Selecionada?\rDescrição: " +
           c.FieldByName("OF_DESCRICAO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir a operação fiscal. ";
  d.CampoRetorno = "OF_ID";
  d.Padroes = {{"OF_MOD_BASE_ICMS", "V"}};
  d.FocoNovo = "edtDescricao";
  return d;
}

// The cast is unchecked, so nome must be a field declared as combo or lookup in Definicao; an
// edit's name would yield a pointer of the wrong type.
QComboBox* TfrmCadOperacaoFiscal::Combo(const char* nome) const {
  return static_cast<QComboBox*>(Controle(nome));
}

// The base constructor runs first and provides the controls, layoutDados_ and ctl_ used below. The
// order afterwards matters: controls are placed, the lists are loaded, the lookups are bound, and
// then the signals are connected.
TfrmCadOperacaoFiscal::TfrmCadOperacaoFiscal(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {
  pgcDados = new QTabWidget;
  pgcDados->setObjectName("pgcDados");
  layoutDados_->insertWidget(0, pgcDados, 100);
  // Tabs are numbered in the order of these calls, and other methods address them by number: 0 is
  // "Operação Fiscal", 2 is "Impostos Serviços", which is shown for services alone. Inserting a
  // tab before them means adjusting setCurrentIndex and setTabVisible.
  auto pagina = [this](const char* titulo) {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    pgcDados->addTab(w, QString::fromUtf8(titulo));
    return f;
  };
  auto grupo = [](const char* titulo, const char* nome) {
    auto* g = new QGroupBox(QString::fromUtf8(titulo));
    g->setObjectName(nome);
    // Parenting the layout to the group installs it. The lambda linha casts g->layout() to
    // QFormLayout without a check, so it may be used just with groups made here.
    new QFormLayout(g);
    return g;
  };
  auto linha = [](QGroupBox* g, const char* rotulo, QWidget* w) {
    static_cast<QFormLayout*>(g->layout())->addRow(QString::fromUtf8(rotulo), w);
  };
  // The check boxes are bound to their fields, so loading and saving them needs no further code,
  // unlike the radio buttons made by the next lambda.
  auto check = [this](const char* nome, const char* titulo, const char* campo) {
    auto* c = new QCheckBox(QString::fromUtf8(titulo));
    c->setObjectName(nome);
    ctl_->Liga(c, campo);
    return c;
  };
  auto radio = [this](const char* nome, const char* titulo) {
    auto* r = new QRadioButton(QString::fromUtf8(titulo));
    r->setObjectName(nome);
    // Sibling radio buttons exclude one another in Qt by default, and then the ticked one could
    // not be unticked. With this off, a second click unticks it and the handler below does the
    // excluding.
    r->setAutoExclusive(false);
    // clicked comes from the operator, while setChecked on the other buttons does not emit it, so
    // the loop cannot call itself again. The buttons are read through this at click time, when the
    // five members are already assigned.
    connect(r, &QRadioButton::clicked, this, [this, r](bool on) {
      // mutually exclusive, and all five may be unticked
      if (on)
        for (auto* o :
             {rbConsumidorFinal, rbZonaFranca, rbComplemento, rbDevolucao, rbImportExport})
          if (o != r) o->setChecked(false);
      RadioClick();
    });
    return r;
  };

  // "Operação Fiscal"
  auto* p1 = pagina("Operação Fiscal");
  p1->addRow("Natureza da Operação", Controle("edtDescricao"));
  p1->addRow("Tipo de Operação", Controle("edttipoOperacao"));
  p1->addRow("Finalidade NF-e", Controle("edtFinalidadeNFe"));
  p1->addRow("Situação", Controle("edtSituacao"));
  p1->addRow(check("chkServico", " Serviço", "OF_SERVICO"));
  auto* gb1 = new QGroupBox(" Configuração I  ");
  auto* h1 = new QHBoxLayout(gb1);
  // Two controls make an invoice a final consumer's; their names say which one also applies the
  // sale's tax rules.
  rbConsumidorFinal = radio("rbConsumidorFinal", "Venda a Consumidor Final");
  rbConsumidorFinal->setToolTip(
      "Venda a quem não revende: o IPI entra na base do ICMS, a partilha interestadual é "
      "calculada e a NF-e sai como de consumidor final.");
  rbZonaFranca = radio("rbZonaFranca", "Zona Franca Manaus");
  rbComplemento = radio("rbComplemento", "Complemento");
  rbDevolucao = radio("rbDevolucao", "Devolução");
  rbImportExport = radio("rbImportExport", "Exportação");
  btnDesmarcarTodos = new QPushButton("Desmarcar Todos");
  btnDesmarcarTodos->setObjectName("btnDesmarcarTodos");
  btnDesmarcarTodos->setAutoDefault(false);
  for (QWidget* w : std::initializer_list<QWidget*>{rbConsumidorFinal, rbZonaFranca, rbComplemento,
                                                    rbDevolucao, rbImportExport, btnDesmarcarTodos})
    h1->addWidget(w);
  p1->addRow(gb1);
  gbConfiguracaoII = grupo(" Configuração II ", "gbConfiguracaoII");
  QCheckBox* consFinal =
      check("chkDevolucaoConsFinal", "NF-e de Consumidor Final (devolução e outras)",
            "OF_NF_DEVOLUCAO_CONS_FINAL");
  consFinal->setToolTip(
      "Marca a NF-e como de consumidor final sem as regras de venda: devoluções e outras "
      "operações com consumidor final.");
  linha(gbConfiguracaoII, "", consFinal);
  p1->addRow(gbConfiguracaoII);

  // "Imposto ICMS"
  auto* p2 = pagina("Imposto ICMS");
  p2->addRow("Situação Tributária - CST", Controle("edtSTBICMS"));
  p2->addRow("Situação Tributária - CSOSN", Controle("edtSTBCSOSN"));
  // a row of the form whose controls a situation hides stays, empty (the form would close it)
  auto fixa = [](QWidget* w) {
    auto* c = new QWidget;
    auto* l = new QHBoxLayout(c);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(w);
    return c;
  };
  lblMotivoDesoneracao = new QLabel("Motivo da Desoneração");
  p2->addRow(fixa(lblMotivoDesoneracao), fixa(Controle("edtMotivoDesoneracaoICMS")));
  lblModBaseICMS = new QLabel("Modalidade de Determinação Base de Cálculo");
  p2->addRow(fixa(lblModBaseICMS), fixa(Controle("edtModBaseICMS")));
  auto* gIcms = new QHBoxLayout;
  gbAliquota = grupo(" Alíquota ", "gbAliquota");
  lblPercICMS = new QLabel("%");
  auto* hA = new QHBoxLayout;
  hA->addWidget(Controle("edtICMSAliquota"));
  hA->addWidget(lblPercICMS);
  static_cast<QFormLayout*>(gbAliquota->layout())->addRow(hA);
  gbReducaoBase = grupo(" Redução Base de Cálculo % ", "gbReducaoBase");
  linha(gbReducaoBase, "", Controle("edtICMSReducaoBase"));
  gbSubstituicao = grupo(" Substituição Tributária ", "gbSubstituicao");
  linha(gbSubstituicao, "Tipo", Controle("edtICMSTipoST"));
  linha(gbSubstituicao, "Redução Base ST %", Controle("edtICMSPercRedBaseST"));
  for (auto* g : {gbAliquota, gbReducaoBase, gbSubstituicao}) gIcms->addWidget(g);
  p2->addRow(gIcms);
  auto* gbBase = grupo(" Base de Cálculo ", "gbBaseICMS");
  auto* hb = new QHBoxLayout;
  hb->addWidget(check("chkBaseICMSFrete", "( + ) Frete", "OF_BASE_ICMS_FRETE"));
  hb->addWidget(check("chkBaseICMSSeguro", "( + ) Seguro", "OF_BASE_ICMS_SEGURO"));
  hb->addWidget(check("chkBaseICMSDesp", "( + ) Desp. Acessórias", "OF_BASE_ICMS_DESP_ACESS"));
  hb->addWidget(check("chkBaseICMSDesconto", "( - ) Desconto", "OF_BASE_ICMS_DESCONTO"));
  static_cast<QFormLayout*>(gbBase->layout())->addRow(hb);
  p2->addRow(gbBase);
  auto* gInf = new QHBoxLayout;
  gbAliquotaSimples = grupo(" Alíquota Simples ", "gbAliquotaSimples");
  linha(gbAliquotaSimples, "", Controle("edtAliqSimples"));
  gbImportacao = grupo(" Importação ", "gbImportacao");
  linha(gbImportacao, "Informe  a UF para regra para cálculo redução .",
        Controle("edtUFImportacao"));
  gInf->addWidget(gbAliquotaSimples);
  gInf->addWidget(gbImportacao);
  p2->addRow(gInf);

  // "Impostos Serviços"
  auto* p3 = pagina("Impostos Serviços");
  p3->addRow("Alíquota IR", Controle("edtAliqIR"));
  p3->addRow("Valor Mínimo para Calculo IR", Controle("edtVrMinimoIR"));
  p3->addRow("Alíquota ISS", Controle("edtAliqISS"));
  p3->addRow("Alíquota INSS", Controle("edtAliqINSS"));
  p3->addRow("Alíquota CSLL", Controle("edtAliqCSLL"));

  // "Imposto IPI", "Imposto PIS", "Imposto COFINS"
  auto imposto = [&](const char* titulo, const char* stb, const char* tipo, const char* aliq,
                     QGroupBox*& gbTipo, QGroupBox*& gbAliq, QLabel*& perc, const char* nomeTipo,
                     const char* nomeAliq) {
    // gbTipo, gbAliq and perc are references to members of the form, filled in here for the tax
    // being built. The edtSTB...Change methods and TipoTributacaoChange work on those members
    // later, so a call has to pass the set of its own tax.
    auto* p = pagina(titulo);
    p->addRow("Situação Tributária", Controle(stb));
    gbTipo = grupo(" Tipo de Tributação ", nomeTipo);
    linha(gbTipo, "", Controle(tipo));
    gbAliq = grupo(" Alíquota ", nomeAliq);
    perc = new QLabel("%");
    auto* h = new QHBoxLayout;
    h->addWidget(Controle(aliq));
    h->addWidget(perc);
    static_cast<QFormLayout*>(gbAliq->layout())->addRow(h);
    auto* hh = new QHBoxLayout;
    hh->addWidget(gbTipo);
    hh->addWidget(gbAliq);
    p->addRow(hh);
    return p;
  };
  auto* p4 = imposto("Imposto IPI", "edtSTBIPI", "edtIPITipo", "edtIPIAliquota", gbIPITipo,
                     gbIPIAliquota, lblPercIPI, "gbIPITipo", "gbIPIAliquota");
  // Row 1 lies directly below the tax situation, which imposto added as row 0, and above the type
  // and rate groups.
  p4->insertRow(1, "Enquadramento Legal", Controle("edtEnquadramentoIPI"));
  auto* gbBaseIPI = grupo(" Base de Cálculo ", "gbBaseIPI");
  auto* hi = new QHBoxLayout;
  hi->addWidget(check("chkBaseIPIFrete", "( + ) Frete", "OF_BASE_IPI_FRETE"));
  hi->addWidget(check("chkBaseIPISeguro", "( + ) Seguro", "OF_BASE_IPI_SEGURO"));
  hi->addWidget(check("chkBaseIPIDesp", "( + ) Desp. Acessórias", "OF_BASE_IPI_DESP_ACESS"));
  hi->addWidget(check("chkBaseIPIDesconto", "( - ) Desconto", "OF_BASE_IPI_DESCONTO"));
  static_cast<QFormLayout*>(gbBaseIPI->layout())->addRow(hi);
  p4->addRow(gbBaseIPI);
  auto* p5 = imposto("Imposto PIS", "edtSTBPIS", "edtPISTipo", "edtPISAliquota", gbPISTipo,
                     gbPISAliquota, lblPercPIS, "gbPISTipo", "gbPISAliquota");
  p5->addRow(check("chkInfoBasePISCOFINS", "Informar Valor da Base de Cálculo PIS e COFINS.",
                   "OF_INFO_BASE_PIS_COFINS"));
  p5->addRow(check("chkBasePISICMS", "Descontar valor ICMS da base do PIS", "OF_BASE_PIS_VR_ICMS"));
  auto* p6 =
      imposto("Imposto COFINS", "edtSTBCOFINS", "edtCOFINSTipo", "edtCOFINSAliquota", gbCOFINSTipo,
              gbCOFINSAliquota, lblPercCOFINS, "gbCOFINSTipo", "gbCOFINSAliquota");
  p6->addRow(check("chkBaseCOFINSICMS", "Descontar valor ICMS da base do COFINS",
                   "OF_BASE_COFINS_VR_ICMS"));
  // what a tax situation hides keeps its place: nothing below or beside it moves, so a click
  // lands on the control the operator saw there (the base's "( + ) Frete" under the rates)
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblMotivoDesoneracao, Controle("edtMotivoDesoneracaoICMS"), lblModBaseICMS,
           Controle("edtModBaseICMS"), gbAliquota, lblPercICMS, gbReducaoBase, gbSubstituicao,
           gbAliquotaSimples, gbImportacao, gbIPITipo, gbIPIAliquota, lblPercIPI, gbPISTipo,
           gbPISAliquota, lblPercPIS, gbCOFINSTipo, gbCOFINSAliquota, lblPercCOFINS}) {
    // sizePolicy returns a copy, so the changed policy has to be set again to take effect.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
  }

  // "CFOP"
  auto* p7w = new QWidget;
  auto* p7 = new QVBoxLayout(p7w);
  auto* hc = new QHBoxLayout;
  edtCFOP = new QLineEdit;
  edtCFOP->setObjectName("edtCFOP");
  // The mask's dot stays in the text when no digit is typed, so an untouched field reads "." and
  // not empty. edtCFOPExit tests for both.
  DefineMascara(edtCFOP, "9.999;_");
  edtCFOP->setMaximumWidth(90);
  edtDescricaoCFOP = new QLineEdit;
  edtDescricaoCFOP->setObjectName("edtDescricaoCFOP");
  edtDescricaoCFOP->setReadOnly(true);
  btnPesquisaCFOP = new QPushButton("...");
  btnPesquisaCFOP->setObjectName("btnPesquisaCFOP");
  btnAdicionarCFOP = new QPushButton("Adicionar");
  btnAdicionarCFOP->setObjectName("btnAdicionarCFOP");
  btnExcluirCFOP = new QPushButton("Excluir");
  btnExcluirCFOP->setObjectName("btnExcluirCFOP");
  hc->addWidget(new QLabel("CFOP"));
  hc->addWidget(edtCFOP);
  hc->addWidget(btnPesquisaCFOP);
  hc->addWidget(edtDescricaoCFOP, 1);
  hc->addWidget(btnAdicionarCFOP);
  hc->addWidget(btnExcluirCFOP);
  p7->addLayout(hc);
  gridCFOP = new QTableView;
  gridCFOP->setObjectName("gridCFOP");
  gridCFOP->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridCFOP->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridCFOP->horizontalHeader()->setStretchLastSection(true);
  TacUtils::SelectGrid(gridCFOP);
  p7->addWidget(gridCFOP);
  pgcDados->addTab(p7w, "CFOP");

  // "Observações"
  auto* p8 = pagina("Observações");
  auto memo = [&](const char* titulo, const char* nome, QPushButton*& b, const char* nomeBotao) {
    auto* g = new QGroupBox(QString::fromUtf8(titulo));
    auto* vg = new QVBoxLayout(g);
    vg->addWidget(Controle(nome));
    b = new QPushButton("Observações...");
    b->setObjectName(nomeBotao);
    b->setAutoDefault(false);
    vg->addWidget(b, 0, Qt::AlignRight);
    p8->addRow(g);
  };
  memo(" Informações ao Fisco ", "edtInfoFisco", btnObsFisco, "btnObsFisco");
  memo(" Informações do Contribuinte ", "edtInfoContribuinte", btnObsContribuinte,
       "btnObsContribuinte");
  for (const char* m : {"edtInfoFisco", "edtInfoContribuinte"}) Controle(m)->setMinimumHeight(90);

  // lookups and their rules
  CarregaListas();
  // Binds the lookups to their fields after CarregaListas has filled them. The field name is taken
  // from def_.Campos, which keeps the pairing of control and field in one place; a name added to
  // this list must therefore exist in Definicao too.
  for (const char* n : {"edtSTBICMS", "edtSTBCSOSN", "edtMotivoDesoneracaoICMS", "edtUFImportacao",
                        "edtSTBIPI", "edtEnquadramentoIPI", "edtSTBPIS", "edtSTBCOFINS"}) {
    std::string campo;
    for (const auto& c : def_.Campos)
      if (c.Nome == n) campo = c.Campo;
    ctl_->LigaLookup(Combo(n), campo);
  }
  // activated signals a choice by the operator, not an index set by code, so refilling a list
  // cannot trigger the zeroing of rates. The handlers read the dataset and not the combo: they
  // rely on the binding having stored the new choice by the time they run.
  auto ao = [this](const char* nome, std::function<void()> f) {
    connect(Combo(nome), qOverload<int>(&QComboBox::activated), this,
            [this, f](int) { Protegido(f); });
  };
  ao("edttipoOperacao", [this] { edttipoOperacaoChange(); });
  ao("edtSTBICMS", [this] { edtSTBICMSChange(true); });
  ao("edtSTBCSOSN", [this] { edtSTBCSOSNChange(true); });
  ao("edtSTBIPI", [this] { edtSTBIPIChange(true); });
  ao("edtSTBPIS", [this] { edtSTBPISChange(true); });
  ao("edtSTBCOFINS", [this] { edtSTBCOFINSChange(true); });
  ao("edtModBaseICMS", [this] { ModBaseChange(); });
  for (const char* t : {"edtIPITipo", "edtPISTipo", "edtCOFINSTipo"})
    ao(t, [this] { TipoTributacaoChange(); });
  auto clique = [this](QPushButton* b, std::function<void()> f) {
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, f] { Protegido(f); });
  };
  clique(btnDesmarcarTodos, [this] { btnDesmarcarTodosClick(); });
  clique(btnPesquisaCFOP, [this] { btnPesquisaCFOPClick(); });
  clique(btnAdicionarCFOP, [this] { btnAdicionarCFOPClick(); });
  clique(btnExcluirCFOP, [this] { btnExcluirCFOPClick(); });
  clique(btnObsFisco, [this] { btnObsClick(true); });
  clique(btnObsContribuinte, [this] { btnObsClick(false); });
  // clicked does not fire when the box is changed by code, so btnNovoClick and btnAlterarClick set
  // the visibility of the service tab themselves.
  connect(findChild<QCheckBox*>("chkServico"), &QCheckBox::clicked, this,
          [this] { chkServicoClick(); });
  // editingFinished comes with Enter as well as with loss of focus, so tabbing out of the field is
  // enough to start the search.
  connect(edtCFOP, &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtCFOPExit(); }); });

  modelCFOP_ = std::make_unique<TDataSetModel>(dm_.cdsOFCFOP);
  gridCFOP->setModel(modelCFOP_.get());
  // The data module receives a pointer to a button owned by this form. The destructor has to take
  // the registration back, or the module would keep a pointer to a deleted button.
  TBotoesCadastro b;
  b.btnExcluir = btnExcluirCFOP;
  dm_.RegistraBotoes(dm_.cdsOFCFOP, b);
  resize(980, 700);
}

// dm_ is a reference to an object this form does not own, so the entry made by RegistraBotoes is
// removed explicitly. The out-of-line destructor also lets the unique_ptr members be deleted where
// their types are complete.
TfrmCadOperacaoFiscal::~TfrmCadOperacaoFiscal() { dm_.RemoveBotoes(dm_.cdsOFCFOP); }

// ActivationChange arrives when the window loses activation as well as when it gains it;
// isActiveWindow lets just the gain through. The reload makes entries added in another window
// appear in the lists.
void TfrmCadOperacaoFiscal::changeEvent(QEvent* e) {
  TfrmCadastro::changeEvent(e);
  // every activation (also after a picker) reloads the lookup lists
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    Protegido([this] { CarregaListas(); });
}

// Fills a combo from a query whose first column is the code and second the description. The code
// goes into the item data; with codigoNoTexto a row of "00" and "X" reads "00 - X". The query runs
// before the list is cleared, so an SQL error leaves the old items. Signals are blocked during the
// change, and no item stays selected: the caller has to refresh the bindings to show the stored
// value again.
void TfrmCadOperacaoFiscal::Preenche(QComboBox* c, const std::string& sql, bool codigoNoTexto) {
  TSQLQuery q(dm_.FDConexao);
  q.SetSQL(sql);
  q.Open();
  QSignalBlocker b(c);
  c->clear();
  for (const auto& r : q.Rows()) {
    QString codigo = QString::fromStdString(r[0].AsString());
    QString texto = QString::fromStdString(r[1].AsString());
    c->addItem(codigoNoTexto ? codigo + " - " + texto : texto, codigo);
  }
  c->setCurrentIndex(-1);
}

// Reloads the eight lookup lists, then lets the bindings reselect what the current row holds,
// since Preenche leaves the combos without a selection. It runs from the constructor, from
// btnNovoClick and on window activation, so it must cope with a dataset that is not open.
void TfrmCadOperacaoFiscal::CarregaListas() {
  Preenche(Combo("edtSTBICMS"),
           "select s.stbicms_codigo, s.stbicms_descricao from situacao_trib_icms s order by 1",
           true);
  Preenche(Combo("edtMotivoDesoneracaoICMS"),
           "select d.imd_id, d.imd_descricao from icms_mot_desoneracao d order by d.imd_id", true);
  // The value kept is ie_id, but the operator knows ie_codigo. The query therefore builds the text
  // itself and the id is left out of it.
  Preenche(Combo("edtEnquadramentoIPI"),
           "select i.ie_id, i.ie_codigo || ' - ' || i.ie_descricao from ipi_enquadramento i order "
           "by i.ie_codigo",
           false);
  Preenche(Combo("edtSTBPIS"),
           "select s.stbpiscofins_codigo, s.stbpiscofins_descricao from situacao_trib_pis_cofins s "
           "order by 1",
           true);
  Preenche(Combo("edtSTBCOFINS"),
           "select s.stbpiscofins_codigo, s.stbpiscofins_descricao from situacao_trib_pis_cofins s "
           "order by 1",
           true);
  Preenche(Combo("edtSTBCSOSN"),
           "select s.sos_codigo, s.sos_descricao from situacao_trib_sn s order by s.sos_codigo",
           true);
  Preenche(Combo("edtUFImportacao"), "select uf.uf_id, uf.uf_sigla from uf order by uf.uf_sigla",
           false);
  Combo("edtUFImportacao")->setPlaceholderText("Selecione UF");
  // The IPI codes differ for entry and exit. With the dataset closed there is no type to read, and
  // the exit list is loaded. The query text receives one of the two literals "E" or "S", not the
  // field's content.
  const std::string dir =
      DataSet().Active() ? DataSet().FieldByName("OF_TIPO_OPERACAO").AsString() : "S";
  {
    TSQLQuery q(dm_.FDConexao);
    Preenche(
        Combo("edtSTBIPI"),
        std::string("select s.stbipi_codigo, s.stbipi_descricao from situacao_trib_ipi s where "
                    "s.stbipi_entrada_saida = '") +
            (dir == "E" ? "E" : "S") + "' order by s.stbipi_codigo",
        true);
  }
  if (ctl_) ctl_->Atualiza();
}

// The company's tax regime decides which situation combo can be used: CST or CSOSN, one enabled
// and the other disabled. The Simples rate shows for regime "S" alone. Stored values are left
// untouched, so a code in the disabled combo remains in the row.
void TfrmCadOperacaoFiscal::Regime() {
  const bool cst = RegimeCST(regimeTributarioEmpresa);
  Controle("edtSTBICMS")->setEnabled(cst);
  Controle("edtSTBCSOSN")->setEnabled(!cst);
  gbAliquotaSimples->setVisible(regimeTributarioEmpresa == "S");
}

// Opens the CFOP rows of one operation. The set is closed before its command and parameter change.
// For the id of a new operation no rows are stored yet, which gives an open, empty set that
// btnAdicionarCFOPClick can append to.
void TfrmCadOperacaoFiscal::CarregaCFOP(int64_t idOperacao) {
  TClientDataSet& c = dm_.cdsOFCFOP;
  c.Close();
  c.SetCommandText(kOFCFOP);
  c.Params.ParamByName("pOF").SetAsInteger(idOperacao);
  c.Open();
  // Key columns are hidden from the grid. FindField gives null for a missing column, which is then
  // skipped, whereas FieldByName is used in the other methods for columns that must exist.
  for (const char* n : {"OFCFOP_ID", "OFCFOP_FK_OF", "OFCFOP_FK_CFOP"})
    if (TField* f = c.FindField(n)) f->Visible = false;
  if (TField* f = c.FindField("CFOP_CODIGO")) f->DisplayLabel = "Código";
  if (TField* f = c.FindField("CFOP_DESCRICAO")) f->DisplayLabel = "Descrição";
  // setModel does not take ownership, so modelCFOP_ keeps the model alive for the grid. It is
  // rebuilt after the fields have been recreated and given their labels and visibility.
  modelCFOP_ = std::make_unique<TDataSetModel>(c);
  gridCFOP->setModel(modelCFOP_.get());
}

// The base method comes first because it starts the new row, whose OF_ID the CFOP list needs. The
// rules are then applied with clique false: groups are shown or hidden to suit the empty codes,
// without writing zeros over the new row's values.
void TfrmCadOperacaoFiscal::btnNovoClick() {
  TfrmCadastro::btnNovoClick();
  pgcDados->setCurrentIndex(0);
  Regime();
  CarregaCFOP(DataSet().FieldByName("OF_ID").AsInteger());
  edtCFOP->clear();
  edtDescricaoCFOP->clear();
  btnDesmarcarTodosClick();
  pgcDados->setTabVisible(2, false);
  CarregaListas();
  edtSTBICMSChange(false);
  edtSTBCSOSNChange(false);
  edtSTBIPIChange(false);
  edtSTBPISChange(false);
  edtSTBCOFINSChange(false);
}

// Starts editing the current row and brings what is not bound to the dataset into line with it:
// radio buttons, CFOP list, group visibility and titles. An empty list ends it before the base
// method runs.
void TfrmCadOperacaoFiscal::btnAlterarClick() {
  if (DataSet().IsEmpty()) return;
  TfrmCadastro::btnAlterarClick();
  TClientDataSet& d = DataSet();
  pgcDados->setCurrentIndex(0);
  edtCFOP->clear();
  edtDescricaoCFOP->clear();
  CarregaCFOP(d.FieldByName("OF_ID").AsInteger());
  Regime();
  edttipoOperacaoChange();
  // The flags are stored as "S" or "N"; null or another value counts as not set.
  auto sim = [&d](const char* c) { return d.FieldByName(c).AsString() == "S"; };
  rbConsumidorFinal->setChecked(sim("OF_NF_VENDA_CONSUMIDOR_FINAL"));
  rbZonaFranca->setChecked(sim("OF_NF_ZONA_FRANCA_MANAUS"));
  // One button stands for two columns, CIAP on an entry and complementary on an exit. Either flag
  // ticks it, and AntesDeGravar picks the column from the operation type.
  rbComplemento->setChecked(sim("OF_NF_COMPLEMENTAR") || sim("OF_NF_CIAP"));
  rbDevolucao->setChecked(sim("OF_NF_DEVOLUCAO"));
  rbImportExport->setChecked(sim("OF_NF_IMPORT_EXPORT"));
  // setChecked does not emit clicked, so the effect of the buttons is applied by hand. The ticks
  // must also precede edtSTBICMSChange, because RegraCST takes rbImportExport into account: code
  // "20" shows the import group just when it is ticked.
  RadioClick();
  // Both methods set the visibility of the same groups, so the one for the company's regime runs
  // alone; the second would overwrite the first.
  if (RegimeCST(regimeTributarioEmpresa))
    edtSTBICMSChange(false);
  else
    edtSTBCSOSNChange(false);
  edtSTBIPIChange(false);
  edtSTBPISChange(false);
  edtSTBCOFINSChange(false);
  ModBaseChange();
  TipoTributacaoChange();
  pgcDados->setTabVisible(2, sim("OF_SERVICO"));
}

void TfrmCadOperacaoFiscal::btnCancelarClick() {
  TfrmCadastro::btnCancelarClick();
  // the CFOP rows added or removed meanwhile go with the operation's changes
  if (dm_.cdsOFCFOP.Active()) dm_.cdsOFCFOP.CancelUpdates();
  // A CFOP found but not added belongs to the cancelled work and must not be available to the next
  // operation.
  cfop_.reset();
}

// Adds the tab change to the base's check of mandatory fields: the control named by the message
// may be on a hidden page and could not take the focus there. The error is thrown on unchanged, so
// the caller still reports it. Other ECadastro errors match no message and pass straight through.
void TfrmCadOperacaoFiscal::btnGravarClick() {
  try {
    TfrmCadastro::btnGravarClick();
  } catch (const ECadastro& e) {
    for (const auto& o : def_.Obrigatorios)
      if (o.Mensagem == e.what()) {
        pgcDados->setCurrentIndex(0);
        Foca(o.Controle);
      }
    throw;
  }
}

// Settles the row's values before it is saved. A service loses its CST, exemption reason and ICMS
// figures; another operation gets zero for the ISS, CSLL, INSS and IR rates. Whatever was typed in
// the group that does not apply is thus discarded at this point, not when "Serviço" is ticked.
void TfrmCadOperacaoFiscal::AntesDeGravar() {
  TClientDataSet& d = DataSet();
  auto zero = [&d](const char* c) { d.FieldByName(c).SetAsString("0"); };
  auto zeroSeVazio = [&d](const char* c) {
    if (d.FieldByName(c).IsNull()) d.FieldByName(c).SetAsString("0");
  };
  if (d.FieldByName("OF_SERVICO").AsString() == "S") {
    d.FieldByName("OF_ICMS_FK_STB").Clear();
    d.FieldByName("OF_ICMS_FK_DESONERACAO").Clear();
    for (const char* c : {"OF_ICMS_ALIQUOTA", "OF_ICMS_REDUCAO_BASE", "OF_ICMS_VALOR_ST",
                          "OF_ICMS_PERC_RED_BASE_ST"})
      zero(c);
  } else {
    for (const char* c : {"OF_ALIQ_ISS", "OF_ALIQ_CSLL", "OF_ALIQ_INSS", "OF_ALIQ_IR"}) zero(c);
  }
  zeroSeVazio("OF_ALIQ_SIMPLES");
  // The nine flags go to "N" first, so changing from one button to another leaves no old "S"
  // behind. Three of them, for industrialisation, repair and consignment, have no button here and
  // therefore stay "N" after a save.
  for (const char* c :
       {"OF_NF_VENDA_CONSUMIDOR_FINAL", "OF_NF_ZONA_FRANCA_MANAUS", "OF_NF_INDUSTRIALIZACAO",
        "OF_NF_CONSERTO", "OF_NF_CONSIGNACAO", "OF_NF_COMPLEMENTAR", "OF_NF_CIAP",
        "OF_NF_DEVOLUCAO", "OF_NF_IMPORT_EXPORT"})
    d.FieldByName(c).SetAsString("N");
  // Null rates become 0, while a rate already entered is kept, unlike with zero above.
  for (const char* c :
       {"OF_ICMS_ALIQUOTA", "OF_IPI_ALIQUOTA", "OF_PIS_ALIQUOTA", "OF_COFINS_ALIQUOTA"})
    zeroSeVazio(c);
  // The type chooses the column of the shared button: ticked on an entry it sets OF_NF_CIAP to "S"
  // and leaves OF_NF_COMPLEMENTAR at "N"; on an exit it is the reverse.
  const bool entrada = d.FieldByName("OF_TIPO_OPERACAO").AsString() == "E";
  if (rbConsumidorFinal->isChecked())
    d.FieldByName("OF_NF_VENDA_CONSUMIDOR_FINAL").SetAsString("S");
  if (rbZonaFranca->isChecked()) d.FieldByName("OF_NF_ZONA_FRANCA_MANAUS").SetAsString("S");
  if (rbComplemento->isChecked())
    d.FieldByName(entrada ? "OF_NF_CIAP" : "OF_NF_COMPLEMENTAR").SetAsString("S");
  if (rbDevolucao->isChecked()) d.FieldByName("OF_NF_DEVOLUCAO").SetAsString("S");
  if (rbImportExport->isChecked()) d.FieldByName("OF_NF_IMPORT_EXPORT").SetAsString("S");
}

// Sends the cached CFOP rows to the database. They refer to the operation through OFCFOP_FK_OF, so
// the operation has to be stored first. ApplyUpdates(0) tolerates no error, and a result above
// zero is raised with the first message, or with the prefix alone if the list is empty.
void TfrmCadOperacaoFiscal::DepoisDeGravar() {
  TClientDataSet& c = dm_.cdsOFCFOP;
  if (!c.Active()) return;
  if (c.ApplyUpdates(0) > 0) {
    const auto& erros = c.LastApplyErrors();
    throw ECadastro("Erro ao gravar informações no banco de dados. " +
                    (erros.empty() ? std::string() : erros.front()));
  }
  // The changes are merged before the reload, so Refresh meets no pending rows and the next save
  // does not send the same ones again.
  c.MergeChangeLog();
  c.Refresh();
}

void TfrmCadOperacaoFiscal::btnSelecionarClick() {
  if (DataSet().IsEmpty()) throw ECadastro("Nenhuma operação fiscal disponível!");
  TfrmCadastro::btnSelecionarClick();
}

// Adapts the form to entry or exit: two buttons get the name that fits the direction, and the IPI
// list is replaced by the codes of that direction. The ticks are kept, so a ticked "Complemento"
// becomes a ticked "CIAP".
void TfrmCadOperacaoFiscal::edttipoOperacaoChange() {
  const bool entrada = DataSet().FieldByName("OF_TIPO_OPERACAO").AsString() == "E";
  rbComplemento->setText(entrada ? "CIAP" : "Complemento");
  rbImportExport->setText(entrada ? "Importação" : "Exportação");
  Preenche(Combo("edtSTBIPI"),
           std::string("select s.stbipi_codigo, s.stbipi_descricao from situacao_trib_ipi s where "
                       "s.stbipi_entrada_saida = '") +
               (entrada ? "E" : "S") + "' order by s.stbipi_codigo",
           true);
  // Preenche has just left the IPI combo without a selection; this shows the stored value again.
  ctl_->Atualiza();
  for (auto* r : {rbConsumidorFinal, rbZonaFranca, rbDevolucao}) r->setEnabled(true);
}

// Writes a zero just while the row is being edited or inserted. In browse state the call does
// nothing, as a field may not be assigned there.
void TfrmCadOperacaoFiscal::Zera(const char* campo) {
  TClientDataSet& d = DataSet();
  if (d.State() == TDataSetState::dsEdit || d.State() == TDataSetState::dsInsert)
    d.FieldByName(campo).SetAsString("0");
}

// Shows the groups that RegraCST allows for the stored code. clique separates the two uses: false
// when a row is loaded, which changes visibility alone, and true when the operator picks a code,
// which also empties the fields now hidden. Picking "40" shows the exemption reason, zeroes rate,
// substitution reduction and base reduction, and clears the import state. Without the distinction,
// opening a row would already alter it.
void TfrmCadOperacaoFiscal::edtSTBICMSChange(bool clique) {
  TGruposICMS g =
      RegraCST(DataSet().FieldByName("OF_ICMS_FK_STB").AsString(), rbImportExport->isChecked());
  lblMotivoDesoneracao->setVisible(g.motivoDesoneracao);
  Controle("edtMotivoDesoneracaoICMS")->setVisible(g.motivoDesoneracao);
  gbImportacao->setVisible(g.importacao);
  gbReducaoBase->setVisible(g.reducaoBase);
  gbSubstituicao->setVisible(g.substituicao);
  gbAliquota->setVisible(g.aliquota);
  Controle("edtModBaseICMS")->setVisible(g.aliquota);
  lblModBaseICMS->setVisible(g.aliquota);  // no title left without its field
  if (!clique) return;
  if (!g.aliquota) Zera("OF_ICMS_ALIQUOTA");
  if (!g.substituicao) Zera("OF_ICMS_PERC_RED_BASE_ST");
  if (!g.reducaoBase) Zera("OF_ICMS_REDUCAO_BASE");
  if (!g.importacao && DataSet().State() != TDataSetState::dsBrowse)
    DataSet().FieldByName("OF_FK_UF_TIPO_RED_IMPORTACAO").Clear();
}

// Same scheme as edtSTBICMSChange for the CSOSN code, with the exemption reason and import group
// hidden for every code. Picking "500" leaves just the substitution group, zeroes rate and base
// reduction, and clears the import state.
void TfrmCadOperacaoFiscal::edtSTBCSOSNChange(bool clique) {
  TGruposICMS g = RegraCSOSN(DataSet().FieldByName("OF_ICMS_FK_STB_SN").AsString());
  lblMotivoDesoneracao->setVisible(false);
  Controle("edtMotivoDesoneracaoICMS")->setVisible(false);
  gbReducaoBase->setVisible(g.reducaoBase);
  gbAliquota->setVisible(g.aliquota);
  gbSubstituicao->setVisible(g.substituicao);
  gbImportacao->setVisible(false);
  if (!clique) return;
  if (!g.aliquota) Zera("OF_ICMS_ALIQUOTA");
  if (!g.substituicao) Zera("OF_ICMS_PERC_RED_BASE_ST");
  if (!g.reducaoBase) Zera("OF_ICMS_REDUCAO_BASE");
  if (DataSet().State() != TDataSetState::dsBrowse)
    DataSet().FieldByName("OF_FK_UF_TIPO_RED_IMPORTACAO").Clear();
}

// After a click the IPI rate goes to zero even when its group stays visible, so it has to be
// entered again for the new code. PIS and COFINS behave differently and keep the rate while it
// still applies.
void TfrmCadOperacaoFiscal::edtSTBIPIChange(bool clique) {
  const bool mostra = RegraIPI(DataSet().FieldByName("OF_IPI_FK_STB").AsString());
  gbIPITipo->setVisible(mostra);
  gbIPIAliquota->setVisible(mostra);
  if (clique && DataSet().State() != TDataSetState::dsBrowse) {
    Zera("OF_IPI_ALIQUOTA");
    DataSet().FieldByName("OF_IPI_TIPO_TRIBUTACAO").SetAsString("A");
    // The type was just set back to "A" by code, which fires no activated signal, so titles and
    // percent signs are refreshed here.
    TipoTributacaoChange();
  }
}

// The type returns to "A" on a click, but the rate is zeroed just when the group disappears: going
// from "01" to "02" keeps it, going from "01" to "04" sets it to 0.
void TfrmCadOperacaoFiscal::edtSTBPISChange(bool clique) {
  const bool mostra = RegraPISCOFINS(DataSet().FieldByName("OF_PIS_FK_STB").AsString());
  gbPISTipo->setVisible(mostra);
  gbPISAliquota->setVisible(mostra);
  if (clique && DataSet().State() != TDataSetState::dsBrowse) {
    DataSet().FieldByName("OF_PIS_TIPO_TRIBUTACAO").SetAsString("A");
    if (!mostra) Zera("OF_PIS_ALIQUOTA");
    TipoTributacaoChange();
  }
}

// Mirrors edtSTBPISChange on the COFINS fields; a change to the behaviour of one usually belongs
// in the other too.
void TfrmCadOperacaoFiscal::edtSTBCOFINSChange(bool clique) {
  const bool mostra = RegraPISCOFINS(DataSet().FieldByName("OF_COFINS_FK_STB").AsString());
  gbCOFINSTipo->setVisible(mostra);
  gbCOFINSAliquota->setVisible(mostra);
  if (clique && DataSet().State() != TDataSetState::dsBrowse) {
    DataSet().FieldByName("OF_COFINS_TIPO_TRIBUTACAO").SetAsString("A");
    if (!mostra) Zera("OF_COFINS_ALIQUOTA");
    TipoTributacaoChange();
  }
}

void TfrmCadOperacaoFiscal::ModBaseChange() {
  const std::string m = DataSet().FieldByName("OF_MOD_BASE_ICMS").AsString();
  lblPercICMS->setVisible(m == "P" || m == "T" || m == "V");
  gbAliquota->setTitle(m == "P" ? "Valor" : "Alíquota");
}

// Sets the rate group's title and percent sign for the three taxes from their stored type. "V"
// reads as an amount per unit and drops the sign; "A", null or another value reads as a rate.
// Refreshing the three together is harmless because nothing is written, so one handler serves the
// three combos.
void TfrmCadOperacaoFiscal::TipoTributacaoChange() {
  struct {
    const char* campo;
    QGroupBox* g;
    QLabel* perc;
  } t[] = {{"OF_IPI_TIPO_TRIBUTACAO", gbIPIAliquota, lblPercIPI},
           {"OF_PIS_TIPO_TRIBUTACAO", gbPISAliquota, lblPercPIS},
           {"OF_COFINS_TIPO_TRIBUTACAO", gbCOFINSAliquota, lblPercCOFINS}};
  for (const auto& x : t) {
    const bool valor = DataSet().FieldByName(x.campo).AsString() == "V";
    x.g->setTitle(valor ? " Valor " : " Alíquota ");
    x.perc->setVisible(!valor);
  }
}

// Return and complement show the "Configuração II" group, final consumer and free zone hide it.
// The hiding test comes second and wins if a stored row carries flags of both kinds. With none of
// the four ticked, the group stays as it was.
void TfrmCadOperacaoFiscal::RadioClick() {
  if (rbDevolucao->isChecked() || rbComplemento->isChecked()) gbConfiguracaoII->setVisible(true);
  if (rbConsumidorFinal->isChecked() || rbZonaFranca->isChecked())
    gbConfiguracaoII->setVisible(false);
}

// Unticks the buttons without touching the dataset; the flags turn to "N" in AntesDeGravar. No
// clicked signal results, so RadioClick does not run and the "Configuração II" group keeps its
// visibility.
void TfrmCadOperacaoFiscal::btnDesmarcarTodosClick() {
  for (auto* r : {rbConsumidorFinal, rbZonaFranca, rbComplemento, rbDevolucao, rbImportExport})
    r->setChecked(false);
}

void TfrmCadOperacaoFiscal::chkServicoClick() {
  pgcDados->setTabVisible(2, findChild<QCheckBox*>("chkServico")->isChecked());
}

// Looks a code up and leaves the outcome in cfop_: set when found, with the two edits filled from
// it, null when not found, with the edits cleared. The callers depend on this, as edtCFOPExit
// opens the picker on null and btnAdicionarCFOPClick adds nothing.
void TfrmCadOperacaoFiscal::BuscaCFOP(const std::string& codigo) {
  if (!cfop_) cfop_ = std::make_unique<TacCFOP>(dm_.FDConexao);
  if (cfop_->findCodigo(codigo)) {
    edtCFOP->setText(QString::fromStdString(cfop_->getCodigo()));
    edtDescricaoCFOP->setText(QString::fromStdString(cfop_->getDescricao()));
  } else {
    cfop_.reset();
    edtCFOP->clear();
    edtDescricaoCFOP->clear();
  }
}

// Leaving the field empty is not an error and ends quietly. A code that is typed but unknown leads
// straight to the picker.
void TfrmCadOperacaoFiscal::edtCFOPExit() {
  QString t = edtCFOP->text().trimmed();
  if (t.isEmpty() || t == ".") return;
  BuscaCFOP(t.toStdString());
  if (!cfop_) btnPesquisaCFOPClick();
}

void TfrmCadOperacaoFiscal::btnPesquisaCFOPClick() {
  edtCFOP->clear();
  edtDescricaoCFOP->clear();
  std::string codigo = ChamaCadastro(frmCadCFOP, dm_, true, this);
  if (!codigo.empty()) BuscaCFOP(codigo);
}

// Adds the CFOP found by BuscaCFOP as a cached row. The search for a duplicate goes through the
// open set, so it also sees rows added since the last save. In both outcomes the edits and cfop_
// are cleared, which makes a second click on the button do nothing until another code is found.
void TfrmCadOperacaoFiscal::btnAdicionarCFOPClick() {
  if (!cfop_ || cfop_->getCodigo().empty()) return;
  TClientDataSet& c = dm_.cdsOFCFOP;
  const std::string codigo = cfop_->getCodigo();
  if (c.Locate("OFCFOP_FK_CFOP", {TDBValue::Text(codigo)})) {
    edtCFOP->clear();
    edtDescricaoCFOP->clear();
    cfop_.reset();
    throw ECadastro("CFOP já cadastro na Operação Fiscal.");
  }
  c.Append();
  // If the key generator or the Post fails, the appended row is cancelled so that the set does not
  // stay in insert state; the original error then goes on.
  try {
    c.FieldByName("OFCFOP_ID").SetAsInteger(dm_.geraID("GERA_ID_OF_CFOP"));
    c.FieldByName("OFCFOP_FK_OF").SetAsInteger(DataSet().FieldByName("OF_ID").AsInteger());
    c.FieldByName("OFCFOP_FK_CFOP").SetAsString(codigo);
    // These two come from the join in kOFCFOP when the set is loaded. Without them a new row would
    // appear blank in the grid until the save reloads it.
    c.FieldByName("CFOP_CODIGO").SetAsString(codigo);
    c.FieldByName("CFOP_DESCRICAO").SetAsString(cfop_->getDescricao());
    c.Post();
  } catch (...) {
    c.Cancel();
    throw;
  }
  edtCFOP->clear();
  edtDescricaoCFOP->clear();
  cfop_.reset();
}

// Takes the row out of the cached set after a confirmation. The database follows when the
// operation is saved, and btnCancelarClick brings the row back.
void TfrmCadOperacaoFiscal::btnExcluirCFOPClick() {
  TClientDataSet& c = dm_.cdsOFCFOP;
  if (!c.Active() || c.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir o CFOP ligado a Operação?\rCFOP: " +
                           c.FieldByName("CFOP_CODIGO").AsString()))
    return;
  try {
    c.Delete();
  } catch (const std::exception& e) {
    throw ECadastro(std::string("Erro ao excluir. ") + e.what());
  }
}

// Puts the text of a chosen observation into one of the two memos, replacing what was there. An
// empty answer from the picker changes nothing. The row may still be in browse state, so it is put
// into edit before the field is assigned.
void TfrmCadOperacaoFiscal::btnObsClick(bool fisco) {
  std::string texto = ChamaCadastro(frmCadObservacoes, dm_, true, this);
  if (texto.empty()) return;
  TClientDataSet& d = DataSet();
  if (d.State() == TDataSetState::dsBrowse) d.Edit();
  d.FieldByName(fisco ? "OF_INFORMACAO_FISCO" : "OF_INFORMACAO_CONTRIBUINTE").SetAsString(texto);
}
