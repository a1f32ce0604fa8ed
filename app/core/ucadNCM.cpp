/*
 * Runs the register of NCM codes on top of TfrmCadastro: Definicao describes list, fields and
 * messages, and the class adds a second tab with the taxation rows per state. Those rows live in
 * dm_.cdsTribUF, which CarregaIVA opens for the NCM being inserted or edited. CampoExit completes
 * and checks the code, on leaving a field and again before a save. The base save calls
 * DepoisDeGravar once the NCM is stored, and only then are the state rows sent.
 */
#include "app/core/ucadNCM.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadncmtribuf.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

TfrmCadNCM* frmCadNCM = nullptr;

namespace {

// The left join keeps a row whose state is not found in uf. A tribuf_tipo_st other than 'P' or 'T'
// gives a null "tipo".
const char* kTribUF =
    "select t.*, uf.uf_sigla, uf.uf_percent_fcp, case t.tribuf_tipo_st when 'P' then 'Percentual' "
    "when 'T' "
    "then 'Pauta' end as tipo from tributacao_uf t left outer join uf on(uf.uf_id = "
    "t.tribuf_fk_uf) "
    "where t.tribuf_fk_ncm = :pNCM";

// "3004.90.99" gives "30049099", and ".." gives an empty text, so a code made of dots alone counts
// as not filled in.
std::string SemPontos(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
  return s;
}

}  // namespace

// Static because the constructor needs the result for its base class, before this object exists.
// The definition keeps the address of a data set inside dm, so dm must outlive the form.
TDefCadastro TfrmCadNCM::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadNCM";
  d.Titulo = "Cadastro de NCM";
  d.cds = &dm.cdsNCM;
  d.CampoChave = "NCM_ID";
  d.ProcedimentoChave = "GERA_ID_NCM";
  d.CampoSituacao = "NCM_STATUS";
  d.SelectBase = "select n.* from ncm n ";
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " where NCM_STATUS = ";
  // FiltraDados then writes " where " or " and " itself, depending on the situation filter, so the
  // clauses below carry no keyword.
  d.ClausulaPrecedida = true;
  d.Pesquisa = {{"ID", " CAST(NCM_ID AS VARCHAR(20)) like "},
                {"Código", " NCM_CODIGO COLLATE WIN_PTBR like "},
                {"Descrição", " NCM_NOME COLLATE WIN_PTBR like "}};
  d.MantemTexto = true;
  d.LayoutProprio = true;
  d.Campos = {{"edtCodigo", "NCM_CODIGO", "Código", TTipoControle::tcEdit, 10, {}},
              {"edtDescricao", "NCM_NOME", "Descrição", TTipoControle::tcEdit, 60, {}},
              {"edtSituacao",
               "NCM_STATUS",
               "Situação",
               TTipoControle::tcCombo,
               0,
               {{"Ativo", "A"}, {"Inativo", "I"}}},
              {"edtAliqNac", "NCM_ALIQ_NAC", "Alíquota Nacional", TTipoControle::tcEdit, 20, {}},
              {"edtAliqImp", "NCM_ALIQ_IMP", "Alíquota Importação", TTipoControle::tcEdit, 20, {}}};
  // The code is required as well, but btnGravarClick checks it: ".." would pass a plain test for
  // empty text.
  d.Obrigatorios = {{"edtDescricao", "Informe a descrição do NCM antes de gravar."}};
  // Asked only for a new row or a changed code. A duplicate that the database refuses later ends
  // in the same message.
  d.Unicidade =
      TUnicidade{"NCM_CODIGO", "edtCodigo", "NCM já cadastrado com o código informado.",
                 [](TfrmCadastro& f) { return f.dm().TemNCM(Trim(f.TextoControle("edtCodigo"))); }};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCódigo NCM: " +
           c.FieldByName("NCM_CODIGO").AsString() +
           "\rDescrição: " + c.FieldByName("NCM_NOME").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o NCM. ";
  d.CampoRetorno = "NCM_ID";
  d.SelecionarSegueLinhas = true;
  d.FocoNovo = "edtCodigo";
  return d;
}

TfrmCadNCM::TfrmCadNCM(Tdm& dm, QWidget* parent) : TfrmCadastro(dm, Definicao(dm), parent) {
  pgcDados = new QTabWidget;
  pgcDados->setObjectName("pgcDados");
  // With LayoutProprio the base has created the controls without placing them, so they get their
  // place in these tabs.
  layoutDados_->insertWidget(0, pgcDados, 100);
  auto* p1 = new QWidget;
  auto* f1 = new QFormLayout(p1);
  for (const auto& c : def_.Campos) f1->addRow(QString::fromStdString(c.Titulo), Controle(c.Nome));
  auto* codigo = static_cast<QLineEdit*>(Controle("edtCodigo"));
  // The dots count towards the ten characters. Shorter texts are valid while typing, so the full
  // length is left to CampoExit.
  codigo->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]{0,10}"), codigo));
  codigo->setPlaceholderText("9999.99.99");
  pgcDados->addTab(p1, "NCM");
  auto* p2 = new QWidget;
  auto* v2 = new QVBoxLayout(p2);
  auto* h = new QHBoxLayout;
  auto botao = [this, h](const char* nome, const char* titulo, void (TfrmCadNCM::*fn)()) {
    auto* b = new QPushButton(QString::fromUtf8(titulo));
    b->setObjectName(nome);
    b->setAutoDefault(false);
    h->addWidget(b);
    connect(b, &QPushButton::clicked, this,
            [this, fn] { Protegido([this, fn] { (this->*fn)(); }); });
    return b;
  };
  btnAdicionarIVA = botao("btnAdicionarIVA", "Adicionar", &TfrmCadNCM::btnAdicionarIVAClick);
  btnAlterarIVA = botao("btnAlterarIVA", "Alterar", &TfrmCadNCM::btnAlterarIVAClick);
  btnExcluirIVA = botao("btnExcluirIVA", "Excluir", &TfrmCadNCM::btnExcluirIVAClick);
  h->addStretch();
  v2->addLayout(h);
  gridIVA = new QTableView;
  gridIVA->setObjectName("gridIVA");
  gridIVA->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridIVA->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridIVA->horizontalHeader()->setStretchLastSection(true);
  TacUtils::SelectGrid(gridIVA);
  v2->addWidget(gridIVA);
  pgcDados->addTab(p2, "Tributação UF ( IVA )");
  TBotoesCadastro b;
  b.btnNovo = btnAdicionarIVA;
  b.btnAlterar = btnAlterarIVA;
  b.btnExcluir = btnExcluirIVA;
  // This lets the data module switch the three buttons by the state of cdsTribUF, so the
  // destructor must withdraw them.
  dm_.RegistraBotoes(dm_.cdsTribUF, b);
  connect(gridIVA, &QTableView::clicked, this, [this](const QModelIndex& i) {
    // The grid counts rows from 0 and the data set from 1: a click on the third line has row 2 and
    // goes to record 3. A record being edited is not left this way.
    if (dm_.cdsTribUF.State() == TDataSetState::dsBrowse) dm_.cdsTribUF.SetRecNo(i.row() + 1);
  });
  resize(900, 560);
}

// The buttons still exist at this point; Qt deletes child widgets later, in the base destructors.
TfrmCadNCM::~TfrmCadNCM() { dm_.RemoveBotoes(dm_.cdsTribUF); }

// Leaving any control of the base's data tab runs the check, not just leaving the code. With the
// tab hidden, as after a cancel, nothing is checked.
bool TfrmCadNCM::eventFilter(QObject* o, QEvent* e) {
  const bool r = TfrmCadastro::eventFilter(o, e);
  if (e->type() == QEvent::FocusOut && tsDados->isVisible()) Protegido([this] { CampoExit(); });
  return r;
}

// "30049099" is stored as "3004.90.99". "3004.90" has six digits and seven characters, so the code
// gets the focus back and ECadastro is raised. An empty code passes here and is refused by
// btnGravarClick.
void TfrmCadNCM::CampoExit() {
  TClientDataSet& d = DataSet();
  if (!d.Active()) return;
  std::string codigo = d.FieldByName("NCM_CODIGO").AsString();
  // the eight digits typed without their dots are the same code: stored with them
  const std::string digitos = Trim(SemPontos(codigo));
  if (digitos.size() == 8 && Editando(d) &&
      digitos.find_first_not_of("0123456789") == std::string::npos) {
    const std::string comPontos =
        digitos.substr(0, 4) + "." + digitos.substr(4, 2) + "." + digitos.substr(6, 2);
    // Written only when it differs, so passing through a field with a dotted code does not touch
    // the row.
    if (codigo != comPontos) d.FieldByName("NCM_CODIGO").SetAsString(comPontos);
    codigo = comPontos;
  }
  if (!digitos.empty() && Trim(codigo).size() != 10) {
    Foca("edtCodigo");
    throw ECadastro("Código do NCM inválido. Informe um NCM com 8 dígitos válido.");
  }
}

void TfrmCadNCM::CarregaIVA(int64_t idNCM) {
  TClientDataSet& t = dm_.cdsTribUF;
  t.Close();
  t.SetCommandText(kTribUF);
  t.Params.ParamByName("pNCM").SetAsInteger(idNCM);
  t.Open();
  // All columns are hidden first, so a column added to the query stays out of the grid until it is
  // named below.
  for (int i = 0; i < t.FieldCount(); ++i) t.Fields(i).Visible = false;
  struct {
    const char* campo;
    const char* titulo;
  } colunas[] = {{"UF_SIGLA", "UF"},
                 {"TIPO", "Tipo ST"},
                 {"TRIBUF_IVA", "IVA"},
                 {"TRIBUF_ALIQUOTA_INTERNA", "Alíquota Interna"}};
  for (const auto& c : colunas) {
    TField& f = t.FieldByName(c.campo);
    f.Visible = true;
    f.DisplayLabel = c.titulo;
  }
  modelIVA_ = std::make_unique<TDataSetModel>(t);
  gridIVA->setModel(modelIVA_.get());
  TacUtils::ColunasInteiras(gridIVA);
}

void TfrmCadNCM::btnNovoClick() {
  TfrmCadastro::btnNovoClick();
  // The base has already appended the row and drawn its NCM_ID, which the state rows refer to.
  CarregaIVA(DataSet().FieldByName("NCM_ID").AsInteger());
  pgcDados->setCurrentIndex(0);
  Foca("edtCodigo");
}

void TfrmCadNCM::btnAlterarClick() {
  // The base also returns on an empty list, but the lines after it would still run and load rows
  // for no NCM.
  if (DataSet().IsEmpty()) return;
  TfrmCadastro::btnAlterarClick();
  CarregaIVA(DataSet().FieldByName("NCM_ID").AsInteger());
  pgcDados->setCurrentIndex(0);
  Foca("edtCodigo");
}

void TfrmCadNCM::btnCancelarClick() {
  TfrmCadastro::btnCancelarClick();
  // the per-state rows changed meanwhile go with the NCM's changes
  if (dm_.cdsTribUF.Active()) dm_.cdsTribUF.CancelUpdates();
}

// The NCM tab is brought forward before each focus change, because a control on a hidden tab
// cannot take the focus.
void TfrmCadNCM::btnGravarClick() {
  TClientDataSet& d = DataSet();
  if (d.State() != TDataSetState::dsEdit && d.State() != TDataSetState::dsInsert) return;
  if (Trim(TextoControle("edtDescricao")).empty()) {
    pgcDados->setCurrentIndex(0);
    Foca("edtDescricao");
    throw ECadastro("Informe a descrição do NCM antes de gravar.");
  }
  if (Trim(SemPontos(d.FieldByName("NCM_CODIGO").AsString())).empty()) {
    pgcDados->setCurrentIndex(0);
    Foca("edtCodigo");
    throw ECadastro("Informe o código do NCM antes de gravar.");
  }
  pgcDados->setCurrentIndex(0);
  CampoExit();  // a short code never reaches the database, however the save was reached
  TfrmCadastro::btnGravarClick();
}

// The base calls this after the NCM row was applied, so the key that the state rows refer to is
// already in the database.
void TfrmCadNCM::DepoisDeGravar() {
  TClientDataSet& t = dm_.cdsTribUF;
  if (!t.Active()) return;
  if (t.ApplyUpdates(0) > 0) {
    const auto& erros = t.LastApplyErrors();
    const std::string causa = erros.empty() ? std::string() : erros.front();
    // The constraint is recognised by its name inside the database's error text; any other cause
    // is shown with that text.
    if (causa.find("UQ_TRIBUTACAO_UF_NCM_UF") != std::string::npos)
      throw ECadastro("UF já informada!");
    throw ECadastro("Erro ao gravar os dados. " + causa);
  }
  t.MergeChangeLog();
  t.Refresh();
}

// `modo` is "I" to insert a row and "E" to edit the current one.
void TfrmCadNCM::AbreIVA(const std::string& modo) {
  const std::string id = std::to_string(DataSet().FieldByName("NCM_ID").AsInteger());
  ExecutaSobreFundo([&] {
    TfrmNCMTribUF f(dm_, this);
    f.ChamaForm(modo, id);
  });
  raise();
  activateWindow();
}

void TfrmCadNCM::btnAdicionarIVAClick() {
  if (dm_.cdsTribUF.State() != TDataSetState::dsBrowse) return;
  AbreIVA("I");
}

void TfrmCadNCM::btnAlterarIVAClick() {
  if (dm_.cdsTribUF.State() != TDataSetState::dsBrowse || dm_.cdsTribUF.IsEmpty()) return;
  AbreIVA("E");
}

void TfrmCadNCM::btnExcluirIVAClick() {
  TClientDataSet& t = dm_.cdsTribUF;
  if (!t.Active() || t.IsEmpty() || t.State() != TDataSetState::dsBrowse) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir a tributação da UF selecionada?\rUF: " +
                           t.FieldByName("UF_SIGLA").AsString()))
    return;
  try {
    // Only the cached copy loses the row. The deletion reaches the database with the NCM's save,
    // and a cancel brings the row back.
    t.Delete();
  } catch (const std::exception& e) {
    throw ECadastro(std::string("Erro ao excluir o Tributação da UF. ") + e.what());
  }
  TMensagem::Confirmacao("Registro excluído com sucesso!");
}
