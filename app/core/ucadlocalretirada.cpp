/*
 * Describes the register to the generic TfrmCadastro through Definicao and adds what the
 * description leaves out: its own layout, state and municipality boxes that depend on each other,
 * and the address search. Starting a new or existing row reloads the states first and then the
 * municipalities of the selected one. The search runs in the background, and its answer enters the
 * row through ZUZaCEPBuscaEfetuada only while the row is still being edited. Saving checks the
 * postal code and the required fields, reduces the code to digits and leaves the writing to the
 * base class.
 */
#include "app/core/ucadlocalretirada.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/internal/EnderecoCadastro.h"
#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TDBControles.h"

TfrmCadLocalRetirada* frmCadLocalRetirada = nullptr;

namespace ec = endereco_cadastro;

namespace {

using TT = TTipoControle;

// Runs after every open of the data set: hides all fields, then shows and titles the listed ones.
// A field the query did not bring is skipped.
void ColunasLocal(TClientDataSet& d) {
  const std::pair<const char*, const char*> colunas[] = {
      {"LOCRET_CEP", "CEP"},       {"LOCRET_LOGRADOURO", "Logradouro"},
      {"LOCRET_NUMERO", "Número"}, {"LOCRET_BAIRRO", "Bairro"},
      {"MI_NOME", "Município"},    {"UF_SIGLA", "UF"}};
  for (int i = 0; i < d.FieldCount(); ++i) d.Fields(i).Visible = false;
  for (const auto& [campo, titulo] : colunas)
    if (TField* f = d.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
}

}  // namespace

// Static because its result is an argument of the base constructor, when no form object exists
// yet.
TDefCadastro TfrmCadLocalRetirada::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadLocalRetirada";
  d.Titulo = "Cadastro de Locais de Retirada";
  d.cds = &dm.cdsLocalRetirada;
  d.CampoChave = "LOCRET_ID";
  d.ProcedimentoChave = "GERA_ID_LOCAL_RETIRADA";
  d.CampoEmpresa = "LOCRET_FK_EMPRESA";
  d.SelectBase =
      "select l.*, m.mi_codigo,m.mi_nome,uf.uf_sigla,uf.uf_cod_ibge from local_retirada l left "
      "outer join municipios_ibge m on(m.mi_id = l.locret_fk_municipio) left outer join uf "
      "on(uf.uf_id = l.locret_fk_uf) where l.locret_fk_empresa = :pEmpresa";
  // The base select already ends in a where, so the search fragments below begin with AND.
  d.BaseEmpresa = d.BaseTemWhere = true;
  d.Pesquisa = {{"CEP", " AND LOCRET_CEP COLLATE WIN_PTBR like "},
                {"Logradouro", " AND LOCRET_LOGRADOURO COLLATE WIN_PTBR like "},
                {"Município", " AND mi_nome COLLATE WIN_PTBR like "}};
  d.AtualizaAoMudar = true;
  d.LayoutProprio = true;
  const auto E = CampoEdit;
  // The state and municipality entries name no field here; the constructor ties them to their key
  // columns with LigaLookup.
  d.Campos = {E("edtCEP", "LOCRET_CEP", "CEP", 0),
              E("edtEntregaLogradouro", "LOCRET_LOGRADOURO", "Logradouro", 60),
              E("edtEntregaNumero", "LOCRET_NUMERO", "Número", 60),
              E("edtEntregaBairro", "LOCRET_BAIRRO", "Bairro", 60),
              E("edtEntregaComplemento", "LOCRET_COMPLEMENTO", "Complemento", 60),
              {"edtEntregaUF", "", "UF", TT::tcLookup, 0, {}},
              {"edtEntregaMunicipio", "", "Municipio", TT::tcLookup, 0, {}}};
  // The postal code is missing from this list because btnGravarClick checks it first, by its
  // digits.
  d.Obrigatorios = {{"edtEntregaLogradouro", "Informe o Logradouro antes de gravar."},
                    {"edtEntregaNumero", "Informe o Número antes de gravar."},
                    {"edtEntregaBairro", "Informe o Bairro antes de gravar."},
                    {"edtEntregaUF", "Informe a UF antes de gravar."},
                    {"edtEntregaMunicipio", "Informe o Município antes de gravar."}};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rCEP: " +
           c.FieldByName("LOCRET_CEP").AsString() +
           "\rLogradouro: " + c.FieldByName("LOCRET_LOGRADOURO").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir o Local de Retirada. ";
  d.CampoRetorno = "LOCRET_ID";
  d.SelecionarSegueLinhas = true;
  d.FocoNovo = "edtCEP";
  return d;
}

TfrmCadLocalRetirada::TfrmCadLocalRetirada(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {
  DefineMascara(static_cast<QLineEdit*>(Controle("edtCEP")), "99999-999;_");
  auto* f = new QFormLayout;
  ntnBuscaCEp = new QPushButton("Buscar Endereço");
  ntnBuscaCEp->setObjectName("ntnBuscaCEp");
  // In a Qt dialog Enter presses an auto-default button, which would start a search while the
  // operator is typing.
  ntnBuscaCEp->setAutoDefault(false);
  auto* cep = new QHBoxLayout;
  cep->addWidget(Controle("edtCEP"), 1);
  cep->addWidget(ntnBuscaCEp);
  f->addRow("CEP", cep);
  for (const auto& c : def_.Campos)
    if (c.Nome != "edtCEP") f->addRow(QString::fromStdString(c.Titulo), Controle(c.Nome));
  layoutDados_->insertLayout(0, f);

  CarregaUF();
  ctl_->LigaLookup(static_cast<QComboBox*>(Controle("edtEntregaUF")), "LOCRET_FK_UF");
  ctl_->LigaLookup(static_cast<QComboBox*>(Controle("edtEntregaMunicipio")), "LOCRET_FK_MUNICIPIO");
  connect(ntnBuscaCEp, &QPushButton::clicked, this,
          [this] { Protegido([this] { ntnBuscaCEpClick(); }); });
  // activated fires only for a choice made by the operator, so refilling the box from code does
  // not reload the municipalities.
  connect(static_cast<QComboBox*>(Controle("edtEntregaUF")), qOverload<int>(&QComboBox::activated),
          this, [this](int) { Protegido([this] { edtEntregaUFChange(); }); });
  ZUZaCEP.OnBuscaEfetuada = [this](const std::vector<TZUZaEndereco>& l) {
    ZUZaCEPBuscaEfetuada(l);
  };
  def_.cds->AfterOpen = ColunasLocal;
  // Read once here, so a changed setting reaches the next form that is created, not this one.
  ZUZaCEP.WebService = ec::ServicoConfigurado(dm_);
  resize(760, 480);
}

// The data set belongs to the data module and outlives the form, so the column hook is taken off
// it again.
TfrmCadLocalRetirada::~TfrmCadLocalRetirada() { def_.cds->AfterOpen = nullptr; }

void TfrmCadLocalRetirada::CarregaUF() {
  ec::CarregaUF(dm_.FDConexao, static_cast<QComboBox*>(Controle("edtEntregaUF")));
  // Refilling drops the selection; the bound controls are refreshed to show the row's state again,
  // which edtEntregaUFChange then reads.
  if (ctl_) ctl_->Atualiza();
}

// Lists the municipalities of the state shown, for instance SP, or none when no state is selected,
// so that none from an earlier state remains.
void TfrmCadLocalRetirada::edtEntregaUFChange() {
  auto* uf = static_cast<QComboBox*>(Controle("edtEntregaUF"));
  auto* municipio = static_cast<QComboBox*>(Controle("edtEntregaMunicipio"));
  if (uf->currentIndex() >= 0)
    ec::CarregaMunicipio(dm_.FDConexao, municipio, uf->currentText().toStdString());
  else
    municipio->clear();
  ctl_->Atualiza();
}

void TfrmCadLocalRetirada::btnNovoClick() {
  TfrmCadastro::btnNovoClick();
  // Has to follow the base call, which opens the new row this value is written to.
  DataSet().FieldByName("LOCRET_CNPJ_CPF").SetAsString(ec::Limpa(cnpjEmpresa));
  CarregaUF();
  edtEntregaUFChange();
  Foca("edtCEP");
}

void TfrmCadLocalRetirada::btnAlterarClick() {
  if (DataSet().IsEmpty()) return;
  TfrmCadastro::btnAlterarClick();
  CarregaUF();
  edtEntregaUFChange();
  Foca("edtCEP");
}

// Stops at the first failed check, with the focus on its control and the message thrown. Outside
// an edit it does nothing.
void TfrmCadLocalRetirada::btnGravarClick() {
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  // Counting digits keeps the mask's punctuation from passing as input.
  const std::string cep = ec::Digitos(TextoControle("edtCEP"));
  if (cep.empty()) {
    Foca("edtCEP");
    throw ECadastro("Informe o CEP antes de gravar.");
  }
  for (const auto& o : def_.Obrigatorios)
    if (Trim(TextoControle(o.Controle)).empty()) {
      Foca(o.Controle);
      throw ECadastro(o.Mensagem);
    }
  // 01001-000 is stored as 01001000; set before the base call, which saves the row.
  cds.FieldByName("LOCRET_CEP").SetAsString(cep);
  TfrmCadastro::btnGravarClick();
}

void TfrmCadLocalRetirada::ntnBuscaCEpClick() {
  if (!Editando(DataSet())) return;
  ec::BuscaEmSegundoPlano(ZUZaCEP, TextoControle("edtCEP"), ntnBuscaCEp);
}

void TfrmCadLocalRetirada::ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos) {
  TClientDataSet& cds = DataSet();
  // The operator may have saved or cancelled while the search ran; the answer is then dropped.
  if (!Editando(cds)) return;
  ec::TAlvoEndereco a;
  a.cds = &cds;
  a.Logradouro = "LOCRET_LOGRADOURO";
  a.Complemento = "LOCRET_COMPLEMENTO";
  a.Bairro = "LOCRET_BAIRRO";
  a.UF = "LOCRET_FK_UF";
  a.Municipio = "LOCRET_FK_MUNICIPIO";
  a.cbUF = static_cast<QComboBox*>(Controle("edtEntregaUF"));
  a.cbMunicipio = static_cast<QComboBox*>(Controle("edtEntregaMunicipio"));
  // Lets the municipality list follow the state the answer brings.
  a.UFChange = [this] { edtEntregaUFChange(); };
  ec::AplicaEnderecos(enderecos, a);
  ctl_->Atualiza();
}
