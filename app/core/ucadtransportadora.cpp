/*
 * Edits carriers in a register form that has its own two-tab layout, document checks and address
 * handling. Definicao describes the data, the constructor places the boxes made by TfrmCadastro
 * and wires their signals, and the button overrides add their checks before or after calling the
 * base. The state box steers the address: edtUFChange swaps municipality for city and reloads the
 * municipality list, so code that sets the state must call it afterwards. A failed check throws
 * ECadastro before the base method saves or selects. Postal-code results come back through the
 * ZUZaCEP callback.
 */
#include "app/core/ucadtransportadora.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/internal/EnderecoCadastro.h"
#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

TfrmCadTransportadora* frmCadTransportadora = nullptr;

namespace ec = endereco_cadastro;

namespace {

using TT = TTipoControle;

// Works byte by byte, which is enough for comparing with ISENTO. The cast to unsigned char matters
// because std::toupper is undefined for negative values, which accented bytes can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Hides all the fields and then shows the listed ones, so a column added to the select stays
// hidden until it is named here. A listed field that the dataset lacks is skipped.
void ColunasTransportadora(TClientDataSet& d) {
  const std::pair<const char*, const char*> colunas[] = {{"TRANS_SITUACAO", "Situação"},
                                                         {"TRANS_CNPJ_CPF", "CNPJ / CPF"},
                                                         {"TRANS_RAZAO", "Razão Social"},
                                                         {"TRANS_NOME_FANTASIA", "Nome Fantasia"},
                                                         {"TRANS_IE", "Inscrição Estadual"},
                                                         {"MI_NOME", "Município"},
                                                         {"UF_SIGLA", "UF"}};
  for (int i = 0; i < d.FieldCount(); ++i) d.Fields(i).Visible = false;
  for (const auto& [campo, titulo] : colunas)
    if (TField* f = d.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
}

}  // namespace

TDefCadastro TfrmCadTransportadora::Definicao(Tdm& dm) {
  TDefCadastro d;
  d.Nome = "frmCadTransportadora";
  d.Titulo = "Cadastro de Transportadora";
  d.cds = &dm.cdsTransportadora;
  d.CampoChave = "TRANS_ID";
  d.ProcedimentoChave = "GERA_ID_TRANSPORTADORA";
  d.CampoEmpresa = "TRANS_FK_EMPRESA";
  d.CampoSituacao = "TRANS_SITUACAO";
  d.FiguraSituacaoX = 25;
  // The outer joins keep carriers that have no municipality. The state is reached in two ways: uf
  // through the municipality and ufex through the carrier's own state key. For a carrier abroad
  // uf_id is therefore null and UF_Ex holds EX.
  d.SelectBase =
      "select t.*, m.mi_nome, uf.uf_sigla, ufex.uf_sigla as UF_Ex,uf.uf_id from transportadora t "
      "left outer join municipios_ibge m on(m.mi_id = t.trans_fk_municipio) left outer join uf "
      "on(uf.uf_id = m.mi_fk_uf) left outer join uf ufex on(ufex.uf_id = t.trans_fk_uf) where "
      "t.trans_fk_empresa = :pEmpresa";
  // The select already has a where clause with :pEmpresa, which is why the Pesquisa and
  // FiltroCondicao texts begin with and.
  d.BaseEmpresa = d.BaseTemWhere = true;
  d.FiltroTitulo = "Situação";
  d.FiltroItens = {{"Ativo", "A"}, {"Inativo", "I"}};
  d.FiltroCondicao = " and t.TRANS_SITUACAO = ";
  d.Pesquisa = {{"CNPJ/CPF", " and TRANS_CNPJ_CPF COLLATE WIN_PTBR like "},
                {"Razão Social", " and TRANS_RAZAO COLLATE WIN_PTBR like "},
                {"Nome Fantasia", " and TRANS_NOME_FANTASIA COLLATE WIN_PTBR like "}};
  d.ModoInicial = TModoPesquisa::mpTodos;
  d.MantemTexto = true;
  d.AtualizaAoMudar = true;
  d.LayoutProprio = true;
  const auto E = CampoEdit;
  // edtMunicipio and edtCidade share a title because just one of them is shown at a time. The
  // municipality box gets its column in the constructor, through LigaLookup, and the state box is
  // set by code.
  d.Campos = {{"edtSituacao",
               "TRANS_SITUACAO",
               "Situação",
               TT::tcCombo,
               0,
               {{"Ativo", "A"}, {"Inativo", "I"}}},
              E("edtCNPJ", "TRANS_CNPJ_CPF", "CNPJ / CPF", 20),
              E("edtRazaoSocial", "TRANS_RAZAO", "Razão Social", 60),
              E("edtNomeFantasia", "TRANS_NOME_FANTASIA", "Nome Fantasia", 60),
              E("edtIE", "TRANS_IE", "IE", 14),
              {"edtObs", "TRANS_OBS", "Obs.:", TT::tcMemo, 500, {}},
              E("edtCEP", "TRANS_CEP", "CEP", 0),
              E("edtLogradouro", "TRANS_LOGRADOURO", "Logradouro", 60),
              E("edtNumero", "TRANS_NUMERO", "Número", 10),
              E("edtBairro", "TRANS_BAIRRO", "Bairro", 40),
              E("edtComplemento", "TRANS_COMPLEMENTO", "Complemento", 50),
              {"edtUF", "", "UF", TT::tcLookup, 0, {}},
              {"edtMunicipio", "", "Município", TT::tcLookup, 0, {}},
              E("edtCidade", "TRANS_CIDADE", "Município", 50)};
  d.FalhaGravar = [](const std::string& c) { return "Erro ao gravar os dados. " + c; };
  d.PerguntaExcluir = [](TClientDataSet& c) {
    return "Deseja realmente excluir o registro selecionado?\rRazão Social: " +
           c.FieldByName("TRANS_RAZAO").AsString() +
           "\rNome Fantasia: " + c.FieldByName("TRANS_NOME_FANTASIA").AsString();
  };
  d.PrefixoFalhaExcluir = "Erro ao excluir a Transportadora. ";
  d.CampoRetorno = "TRANS_ID";
  d.Guardado = true;
  d.FocoNovo = "edtCNPJ";
  return d;
}

// The base has to have created the boxes from Campos first, since the body fetches them by name
// with Controle and moves them into the tabs.
TfrmCadTransportadora::TfrmCadTransportadora(Tdm& dm, QWidget* parent)
    : TfrmCadastro(dm, Definicao(dm), parent) {
  DefineMascara(static_cast<QLineEdit*>(Controle("edtCEP")), "99999-999;_");
  ctl_->LigaLookup(static_cast<QComboBox*>(Controle("edtMunicipio")), "TRANS_FK_MUNICIPIO");

  pgcDados = new QTabWidget;
  pgcDados->setObjectName("pgcDados");
  layoutDados_->insertWidget(0, pgcDados, 100);
  // An unknown name yields an empty caption instead of an error, so a misspelt box name shows up
  // as a row without a label.
  auto titulo = [this](const char* nome) {
    for (const auto& c : def_.Campos)
      if (c.Nome == nome) return QString::fromStdString(c.Titulo);
    return QString();
  };
  auto* principal = new QWidget;
  principal->setObjectName("tsTransportadora");
  auto* fp = new QFormLayout(principal);
  for (const char* n :
       {"edtSituacao", "edtCNPJ", "edtRazaoSocial", "edtNomeFantasia", "edtIE", "edtObs"})
    fp->addRow(titulo(n), Controle(n));
  pgcDados->addTab(principal, "Transportadora");

  auto* endereco = new QWidget;
  endereco->setObjectName("tsEndereco");
  auto* fe = new QFormLayout(endereco);
  btnBuscaEndereco = new QPushButton("Buscar Endereço");
  btnBuscaEndereco->setObjectName("btnBuscaEndereco");
  // In a dialog Qt may let Enter press an autoDefault button; without this, Enter in a box could
  // start a postal-code search.
  btnBuscaEndereco->setAutoDefault(false);
  auto* cep = new QHBoxLayout;
  cep->addWidget(Controle("edtCEP"), 1);
  cep->addWidget(btnBuscaEndereco);
  fe->addRow("CEP", cep);
  for (const char* n : {"edtLogradouro", "edtNumero", "edtBairro", "edtComplemento", "edtUF"})
    fe->addRow(titulo(n), Controle(n));
  // These labels are kept as members because edtUFChange has to hide a label together with its
  // box.
  lblMunicipio = new QLabel("Município");
  lblMunicipio->setObjectName("lblMunicipio");
  lblCidade = new QLabel("Município");
  lblCidade->setObjectName("lblCidade");
  fe->addRow(lblMunicipio, Controle("edtMunicipio"));
  fe->addRow(lblCidade, Controle("edtCidade"));
  pgcDados->addTab(endereco, "Endereço");

  // Handlers such as edtIEExit throw ECadastro, and Qt does not support exceptions leaving a slot,
  // so the calls run inside Protegido.
  connect(btnBuscaEndereco, &QPushButton::clicked, this,
          [this] { Protegido([this] { btnBuscaEnderecoClick(); }); });
  // activated fires when the user picks an item, not on setCurrentIndex, so btnNovoClick and
  // btnAlterarClick call edtUFChange themselves.
  connect(static_cast<QComboBox*>(Controle("edtUF")), qOverload<int>(&QComboBox::activated), this,
          [this](int) { Protegido([this] { edtUFChange(); }); });
  auto* cnpj = static_cast<QLineEdit*>(Controle("edtCNPJ"));
  connect(cnpj, &QLineEdit::editingFinished, this,
          [this] { Protegido([this] { edtCNPJExit(); }); });
  auto* ie = static_cast<QLineEdit*>(Controle("edtIE"));
  connect(ie, &QLineEdit::editingFinished, this, [this] { Protegido([this] { edtIEExit(); }); });
  ZUZaCEP.OnBuscaEfetuada = [this](const std::vector<TZUZaEndereco>& l) {
    ZUZaCEPBuscaEfetuada(l);
  };
  def_.cds->AfterOpen = ColunasTransportadora;
  // The states must be loaded before the closing edtUFChange call, which reads the box and sets
  // the first visibility of municipality and city.
  ec::CarregaUF(dm_.FDConexao, static_cast<QComboBox*>(Controle("edtUF")));
  ZUZaCEP.WebService = ec::ServicoConfigurado(dm_);
  edtUFChange();
}

TfrmCadTransportadora::~TfrmCadTransportadora() {
  // a box losing the focus while the window goes must not reach this half-destroyed form
  for (const char* n : {"edtCNPJ", "edtIE"})
    QObject::disconnect(Controle(n), nullptr, this, nullptr);
  // The dataset belongs to the data module and outlives the form; with the hook left on, a later
  // opening elsewhere would still have its columns hidden and renamed.
  def_.cds->AfterOpen = nullptr;
}

bool TfrmCadTransportadora::SomenteNumeros(const std::string& texto) {
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

// Judges single letters, not the word: TTT can be typed, and edtIEExit refuses it once the box is
// left.
bool TfrmCadTransportadora::edtIEKeyPress(const QString& tecla) {
  if (tecla.isEmpty()) return true;  // keys that type nothing (arrows, Tab)
  const QChar c = tecla.at(0);
  if (c.unicode() < 0x20) return true;  // backspace, Enter and the other control keys
  return c.isDigit() || QString("ISENTOisento").contains(c);
}

// Stops a refused key before the box receives it. Pasted text raises no such key press for its
// characters, so edtIEExit has to check the whole content again.
bool TfrmCadTransportadora::eventFilter(QObject* o, QEvent* e) {
  if (o == Controle("edtIE") && e->type() == QEvent::KeyPress &&
      !edtIEKeyPress(static_cast<QKeyEvent*>(e)->text())) {
    TMensagem::Atencao(kSoNumerosOuIsento);
    return true;  // the key is not taken
  }
  return TfrmCadastro::eventFilter(o, e);
}

void TfrmCadTransportadora::edtUFChange() {
  const bool exterior = TextoControle("edtUF") == "EX";
  Controle("edtCidade")->setVisible(exterior);
  lblCidade->setVisible(exterior);
  Controle("edtMunicipio")->setVisible(!exterior);
  lblMunicipio->setVisible(!exterior);
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  // With no state chosen the index is -1 and the municipality list is left as it was, which is why
  // btnNovoClick clears it on its own.
  if (uf->currentIndex() >= 0) {
    ec::CarregaMunicipio(dm_.FDConexao, static_cast<QComboBox*>(Controle("edtMunicipio")),
                         uf->currentText().toStdString());
    ctl_->Atualiza();
  }
}

// Rewrites the document with its punctuation in the dataset, so 11222333000181 becomes
// 11.222.333/0001-81. An empty box, or a record not being edited, is left alone.
void TfrmCadTransportadora::edtCNPJExit() {
  TClientDataSet& cds = DataSet();
  const std::string t = Trim(TextoControle("edtCNPJ"));
  if (t.empty() || !Editando(cds)) return;
  ec::PoeTexto(cds, "TRANS_CNPJ_CPF", TacUtils::MascaraCNPJ(t));
}

// An empty text passes because SomenteNumeros accepts it. " isento " is trimmed and upper-cased
// for the comparison and passes too, while "12 34" is refused for its inner blank. The box keeps
// the text as typed.
void TfrmCadTransportadora::edtIEExit() {
  const std::string t = Upper(Trim(TextoControle("edtIE")));
  if (!SomenteNumeros(t) && t != "ISENTO") {
    Foca("edtIE");
    throw ECadastro(kSoNumerosOuIsento);
  }
}

void TfrmCadTransportadora::btnNovoClick() {
  static_cast<QComboBox*>(Controle("edtUF"))->setCurrentIndex(-1);
  static_cast<QComboBox*>(Controle("edtMunicipio"))->clear();
  TfrmCadastro::btnNovoClick();
  edtUFChange();
  // The first tab has to be in front before the focus is set, since edtCNPJ lies on it.
  pgcDados->setCurrentIndex(0);
  Foca("edtCNPJ");
}

void TfrmCadTransportadora::btnAlterarClick() {
  TClientDataSet& cds = DataSet();
  if (cds.IsEmpty()) return;
  TfrmCadastro::btnAlterarClick();
  pgcDados->setCurrentIndex(0);
  // UF_ID comes from the municipality and is empty for a carrier abroad; the carrier's own
  // TRANS_FK_UF then gives the state. If neither is in the list, findData returns -1 and the box
  // shows no choice.
  std::string uf = cds.FieldByName("UF_ID").AsString();
  if (uf.empty()) uf = cds.FieldByName("TRANS_FK_UF").AsString();
  auto* cb = static_cast<QComboBox*>(Controle("edtUF"));
  cb->setCurrentIndex(cb->findData(QString::fromStdString(uf)));
  edtUFChange();
  Foca("edtCNPJ");
}

// Never returns, so callers need no return after it. It brings up the first tab because the boxes
// it is called with are there; a box on the address tab would need the other index.
void TfrmCadTransportadora::Falha(const std::string& controle, const std::string& mensagem) {
  pgcDados->setCurrentIndex(0);
  Foca(controle);
  throw ECadastro(mensagem);
}

void TfrmCadTransportadora::btnGravarClick() {
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  if (Trim(cds.FieldByName("TRANS_RAZAO").AsString()).empty())
    Falha("edtRazaoSocial", "Informe a Razão Social antes de gravar.");
  auto* uf = static_cast<QComboBox*>(Controle("edtUF"));
  if (TextoControle("edtUF") == "EX") {
    // abroad there is no municipality, whatever the box held before the state changed
    cds.FieldByName("TRANS_FK_MUNICIPIO").Clear();
    // The state's key is copied from the box by hand, and just when a city was typed;
    // btnAlterarClick reads it back later.
    if (!Trim(TextoControle("edtCidade")).empty())
      cds.FieldByName("TRANS_FK_UF").SetAsString(uf->currentData().toString().toStdString());
  }
  const std::string doc = ec::Limpa(Trim(TextoControle("edtCNPJ")));
  if (!doc.empty()) {
    // The length counts after the punctuation is gone: 529.982.247-25 leaves 11 characters and is
    // checked as a CPF, 11222333000181 has 14 and is checked as a CNPJ. Anything shorter than 14
    // goes the CPF way, and an empty document is allowed.
    if (doc.size() < 14) {
      if (!TacUtils::ValidaDocumento(doc, "", TDocumento::dcCPF))
        Falha("edtCNPJ", "O CPF informado é inválido!\rPor favor verifique!");
    } else if (!TacUtils::ValidaDocumento(doc, "", TDocumento::dcCNPJ)) {
      Falha("edtCNPJ", "O CNPJ informado é inválido!\rPor favor verifique!");
    }
  }
  const std::string ie = Trim(TextoControle("edtIE"));
  // The state decides the rule: 110042490114 passes for SP and is refused for RJ.
  if (!ie.empty() && !TacUtils::ValidaDocumento(ie, TextoControle("edtUF"), TDocumento::dcIE))
    Falha("edtIE", "A Inscrição Estadual informada é inválida para UF selecionada.");
  // The mask puts a hyphen in the box, so 87013-000 is stored as 87013000.
  cds.FieldByName("TRANS_CEP").SetAsString(ec::Digitos(TextoControle("edtCEP")));
  TfrmCadastro::btnGravarClick();
}

void TfrmCadTransportadora::btnSelecionarClick() {
  TClientDataSet& cds = DataSet();
  // While a record is being inserted or edited the click does nothing, so an unsaved carrier
  // cannot be returned.
  if (cds.IsEmpty() || cds.State() != TDataSetState::dsBrowse) return;
  if (cds.FieldByName("TRANS_SITUACAO").AsString() != "A")
    throw ECadastro("A transportadora selecionada está inativa!");
  TfrmCadastro::btnSelecionarClick();
}

// The answer does not come back here but through OnBuscaEfetuada, where ZUZaCEPBuscaEfetuada tests
// the edit state again in case the edit has ended by then.
void TfrmCadTransportadora::btnBuscaEnderecoClick() {
  if (!Editando(DataSet())) return;
  ec::BuscaEmSegundoPlano(ZUZaCEP, TextoControle("edtCEP"), btnBuscaEndereco);
}

void TfrmCadTransportadora::ZUZaCEPBuscaEfetuada(const std::vector<TZUZaEndereco>& enderecos) {
  TClientDataSet& cds = DataSet();
  if (!Editando(cds)) return;
  ec::TAlvoEndereco a;
  a.cds = &cds;
  a.Logradouro = "TRANS_LOGRADOURO";
  a.Complemento = "TRANS_COMPLEMENTO";
  a.Bairro = "TRANS_BAIRRO";
  a.UF = "TRANS_FK_UF";
  a.Municipio = "TRANS_FK_MUNICIPIO";
  a.cbUF = static_cast<QComboBox*>(Controle("edtUF"));
  a.cbMunicipio = static_cast<QComboBox*>(Controle("edtMunicipio"));
  // Setting the state box by code does not raise activated, so the shared routine is given this
  // call to reload the municipalities of the new state.
  a.UFChange = [this] { edtUFChange(); };
  ec::AplicaEnderecos(enderecos, a);
  ctl_->Atualiza();
}
