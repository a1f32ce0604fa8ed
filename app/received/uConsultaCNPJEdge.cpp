/*
 * Carries a company's registration from a web page into the recipient register in three steps. The
 * end of a page load uncovers the extract button; that click runs a script, decodes its answer
 * into the hidden mHTML and cuts the fields from there into the edits; the last click copies the
 * edits, corrections included, into the register's dataset. The edits are the state shared between
 * the steps, so a second extraction starts from what they already hold. The CNPJ must be set
 * before the dialog is first shown, because the first show event starts the search.
 */
#include "app/received/uConsultaCNPJEdge.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/TClassUtils.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucaddestinatario.h"
#include "app/core/udm.h"
#include "app/received/internal/TelaFerramenta.h"
#include "platform/ui/TCampoMascara.h"
#include "platform/web/PaginaNavegador.h"

namespace {
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::Protegido;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TEnterComoTab;
using tela_ferramenta::TextoEmpresaAtiva;
}  // namespace

namespace {

// Delphi's Pos with a start: 1-based, 0 when not found, nothing found from a start below 1.
size_t Pos(const std::string& sub, const std::string& s, size_t inicio) {
  // A failed search gives 0, and 0 as the next start gives 0 again, so searches can be chained
  // without a test in between.
  if (inicio < 1) return 0;
  const size_t p = s.find(sub, inicio - 1);
  return p == std::string::npos ? 0 : p + 1;
}

std::string Apara(const std::string& s) {
  size_t i = 0, f = s.size();
  while (i < f && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  while (f > i && static_cast<unsigned char>(s[f - 1]) <= ' ') --f;
  return s.substr(i, f - i);
}

// encodeURI turns quotes, line breaks and accented letters into percent escapes, so the answer is
// plain ASCII for HtmlDaResposta to undo.
const char* const kScriptHtml = "encodeURI(document.documentElement.outerHTML)";

}  // namespace

void TfrmConsultaCNPJEdge::CortaCampos(const std::string& html, TCampos& c) {
  // label, where its search starts (1 = the start; otherwise the end of an earlier value)
  size_t fimLogradouro = 0, fimNumero = 0, fimEmail = 0;
  // Takes the text between the first pair of bold markers after the label and returns where the
  // closing one stands, or 0 when the label or a marker is missing. The position is returned even
  // if the value is rejected, so a street of asterisks still lets the number be searched.
  auto corta = [&](const char* rotulo, size_t inicio, std::string& destino) -> size_t {
    const size_t r = Pos(rotulo, html, inicio);
    const size_t abre = Pos("<b>", html, r);
    const size_t fecha = Pos("</b>", html, abre);
    std::string valor;
    // Positions are 1-based: for "UF" directly followed by a bold "SP", abre is 3 and fecha 8, so
    // substr(5, 2) gives "SP". An empty pair has fecha equal to abre + 3 and gives no value.
    if (abre > 0 && fecha > abre + 3) valor = html.substr(abre + 2, fecha - abre - 3);
    valor = Apara(valor);
    // `limpo` only decides whether there is a value; the one stored keeps its punctuation, as in
    // "01.001-000".
    const std::string limpo = Apara(TClassUtils::RemoveCaracter(valor, "().-/, *"));
    if (!limpo.empty()) destino = valor;
    return fecha;
  };
  // A search from 1 takes the first occurrence on the page, even inside a longer word.
  corta("EMPRESARIAL", 1, c.RazaoSocial);
  corta("FANTASIA)", 1, c.Fantasia);
  fimLogradouro = corta("LOGRADOURO", 1, c.Endereco);
  // Without a street the start is 0, so number and complement both stay as they were instead of
  // being taken from another part of the page.
  fimNumero = corta("NÚMERO", fimLogradouro, c.Numero);
  corta("COMPLEMENTO", fimNumero, c.Complemento);
  corta("CEP", 1, c.CEP);
  corta("BAIRRO/DISTRITO", 1, c.Bairro);
  corta("MUNICÍPIO", 1, c.Cidade);
  corta("UF", 1, c.UF);
  fimEmail = corta("ENDEREÇO ELETRÔNICO", 1, c.Email);
  // The telephone depends in the same way on the e-mail's label and markers.
  corta("TELEFONE", fimEmail, c.Telefone);
}

std::string TfrmConsultaCNPJEdge::HtmlDaResposta(const std::string& json) {
  if (json == "null") return "";
  // the JSON string first, then the percent escapes of encodeURI (a "+" is a plus sign there)
  const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString("[" + json + "]"));
  // The brackets make the bare string an array, because QJsonDocument reads an array or object at
  // the top level. An answer that does not parse gives a document that is no array, and so an
  // empty text.
  if (!d.isArray() || !d.array().at(0).isString()) return "";
  return QUrl::fromPercentEncoding(d.array().at(0).toString().toUtf8()).toStdString();
}

std::string TfrmConsultaCNPJEdge::PastaDadosNavegador() {
  // GenericDataLocation does not depend on the application's name, so the folder stays the same
  // whichever program opens the screen.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(base).filePath("TessalyNFe/ConsultaCNPJ").toStdString();
}

// The CNPJ goes into the address as given, punctuation included.
std::string TfrmConsultaCNPJEdge::UrlConsulta(const std::string& cnpj) {
  return "https://" + TacUtils::leKey("hostReceitaCNPJ", "solucoes.receita.fazenda.gov.br") +
         "/Servicos/cnpjreva/Cnpjreva_Solicitacao.asp?cnpj=" + cnpj;
}

TfrmConsultaCNPJEdge::TfrmConsultaCNPJEdge(Tdm& dm, TfrmCadDestinatario* cadastro,
                                           std::unique_ptr<TPaginaWeb> pagina, QWidget* parent)
    : QDialog(parent), dm_(dm), cadastro_(cadastro), pagina_(std::move(pagina)) {
  setObjectName("frmConsultaCNPJEdge");
  setWindowTitle("Consultar dados na Receita Federal");
  setStyleSheet("#frmConsultaCNPJEdge { background-color: white; }");
  if (!pagina_) pagina_ = NovaPaginaNavegador(PastaDadosNavegador());
  auto* raiz = new QVBoxLayout(this);
  TCabecalho cab =
      CriaCabecalho(this, "Consultar dados na Receita Federal", false, "btnFecharTopo");
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  raiz->addWidget(cab.Painel);
  connect(cab.btnFechar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

  pnCNPJ = new QFrame;
  pnCNPJ->setObjectName("pnCNPJ");
  auto* h = new QHBoxLayout(pnCNPJ);
  h->addWidget(new QLabel("CNPJ"));
  edtCNPJ = new QLineEdit;
  edtCNPJ->setObjectName("edtCNPJ");
  DefineMascara(edtCNPJ, "99.999.999/9999-99;_");
  edtCNPJ->setAlignment(Qt::AlignRight);
  edtCNPJ->setReadOnly(true);
  edtCNPJ->setMaximumWidth(200);
  h->addWidget(edtCNPJ);
  btnBuscar = new QPushButton("C&onsultar");
  btnBuscar->setObjectName("btnBuscar");
  h->addWidget(btnBuscar);
  h->addStretch(1);
  raiz->addWidget(pnCNPJ);

  QWidget* web = pagina_->Widget();
  web->setObjectName("EdgeBrowser1");
  raiz->addWidget(web, 1);

  pnBotaoExtrairDados = new QFrame;
  pnBotaoExtrairDados->setObjectName("pnBotaoExtrairDados");
  auto* hb = new QHBoxLayout(pnBotaoExtrairDados);
  btnExtrairDados = new QPushButton("Extrair Dados");
  btnExtrairDados->setObjectName("btnExtrairDados");
  hb->addStretch(1);
  hb->addWidget(btnExtrairDados);
  hb->addStretch(1);
  raiz->addWidget(pnBotaoExtrairDados);

  pnDadosparaImport = new QFrame;
  pnDadosparaImport->setObjectName("pnDadosparaImport");
  auto* g = new QGridLayout(pnDadosparaImport);
  // One row per field: where to store the edit, its object name, label, grid row, label column and
  // the columns the edit spans after the label. "Razão Social" has its label in column 0 and its
  // edit in 1 to 5, "Fantasia" its label in 6 and its edit in 7 to 9, which makes the ten columns
  // the button row spans.
  struct TLinha {
    QLineEdit** edt;
    const char* nome;
    const char* rotulo;
    int linha, coluna, largura;
  } linhas[] = {{&edtRazaoSocial, "edtRazaoSocial", "Razão Social", 0, 0, 5},
                {&edtFantasia, "edtFantasia", "Fantasia", 0, 6, 3},
                {&edtEndereco, "edtEndereco", "Endereço:", 1, 0, 5},
                {&edtNumero, "edtNumero", "Número", 1, 6, 1},
                {&edtComplemento, "edtComplemento", "Complemento", 1, 8, 1},
                {&edtCEP, "edtCEP", "CEP", 2, 0, 1},
                {&edtBairro, "edtBairro", "Bairro", 2, 2, 1},
                {&edtCidade, "edtCidade", "Cidade", 2, 4, 1},
                {&edtUF, "edtUF", "UF", 2, 6, 1},
                {&edtEmail, "edtEmail", "Endereço Eletrônico", 3, 0, 5},
                {&edtTelefone, "edtTelefone", "Telefone", 3, 6, 3}};
  for (const TLinha& l : linhas) {
    *l.edt = new QLineEdit;
    (*l.edt)->setObjectName(l.nome);
    g->addWidget(new QLabel(QString::fromUtf8(l.rotulo)), l.linha, l.coluna);
    g->addWidget(*l.edt, l.linha, l.coluna + 1, 1, l.largura);
  }
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  btnAtualizarDados = new QPushButton("&Atualizar dados");
  btnAtualizarDados->setObjectName("btnAtualizarDados");
  btnCancelar = new QPushButton("&Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  for (QPushButton* b : {btnAtualizarDados, btnCancelar}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one.
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  g->addLayout(botoes, 4, 0, 1, 10);
  raiz->addWidget(pnDadosparaImport);
  mHTML = new QPlainTextEdit(this);
  mHTML->setObjectName("mHTML");
  mHTML->hide();
  (new TEnterComoTab(this))
      ->Instala({edtCNPJ, edtRazaoSocial, edtFantasia, edtEndereco, edtNumero, edtComplemento,
                 edtCEP, edtBairro, edtCidade, edtUF, edtEmail, edtTelefone});

  // The load's result is ignored. The button, hidden by an extraction, comes back with the next
  // load.
  pagina_->OnCarregado = [this](bool) { pnBotaoExtrairDados->show(); };
  pagina_->OnPedeFechar = [this] { reject(); };
  connect(btnBuscar, &QPushButton::clicked, this, Protegido([this] { btnBuscarClick(); }));
  connect(btnExtrairDados, &QPushButton::clicked, this,
          Protegido([this] { btnExtrairDadosClick(); }));
  connect(btnAtualizarDados, &QPushButton::clicked, this,
          Protegido([this] { btnAtualizarDadosClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
  resize(1366, 740);
  setWindowState(Qt::WindowMaximized);
}

TfrmConsultaCNPJEdge::~TfrmConsultaCNPJEdge() {
  // Both callbacks capture `this`, and pagina_ is destroyed after this body; once cleared they
  // cannot reach a dialog already being taken apart.
  pagina_->OnCarregado = nullptr;
  pagina_->OnPedeFechar = nullptr;
}

void TfrmConsultaCNPJEdge::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Qt sends a show event again when the window comes back from minimised; without this check
  // FormShow would hide the panels and navigate anew.
  if (mostrou_) return;
  mostrou_ = true;
  Protegido([this] { FormShow(); })();
}

void TfrmConsultaCNPJEdge::FormShow() {
  lblEmpresaAtiva->setText(TextoEmpresaAtiva());
  pnBotaoExtrairDados->hide();
  pnDadosparaImport->hide();
  // A CNPJ given beforehand is searched at once and its panel hidden; with a blank one the edit,
  // read-only until then, is opened for typing.
  if (!Apara(cnpj_).empty()) {
    edtCNPJ->setText(QString::fromStdString(cnpj_));
    btnBuscarClick();
    pnCNPJ->hide();
  } else {
    edtCNPJ->setReadOnly(false);
    edtCNPJ->setFocus();
  }
}

void TfrmConsultaCNPJEdge::btnBuscarClick() {
  pnDadosparaImport->hide();
  pagina_->Navega(UrlConsulta(edtCNPJ->text().toStdString()));
}

void TfrmConsultaCNPJEdge::btnExtrairDadosClick() {
  // Emptied first, so that after an answer without HTML the cutter finds no label and the edits
  // keep their text.
  mHTML->clear();
  EdgeBrowser1ExecuteScript(pagina_->ExecutaScript(kScriptHtml));
  TCampos c;
  auto texto = [](QLineEdit* e) { return e->text().toStdString(); };
  // Seeded from the edits because CortaCampos leaves a field it does not find untouched; from an
  // empty start, the write-back below would erase that field's edit.
  c = {texto(edtRazaoSocial), texto(edtFantasia), texto(edtEndereco), texto(edtNumero),
       texto(edtComplemento), texto(edtCEP),      texto(edtBairro),   texto(edtCidade),
       texto(edtUF),          texto(edtEmail),    texto(edtTelefone)};
  CortaCampos(mHTML->toPlainText().toStdString(), c);
  const std::pair<QLineEdit*, const std::string*> destinos[] = {{edtRazaoSocial, &c.RazaoSocial},
                                                                {edtFantasia, &c.Fantasia},
                                                                {edtEndereco, &c.Endereco},
                                                                {edtNumero, &c.Numero},
                                                                {edtComplemento, &c.Complemento},
                                                                {edtCEP, &c.CEP},
                                                                {edtBairro, &c.Bairro},
                                                                {edtCidade, &c.Cidade},
                                                                {edtUF, &c.UF},
                                                                {edtEmail, &c.Email},
                                                                {edtTelefone, &c.Telefone}};
  for (const auto& [e, v] : destinos) e->setText(QString::fromStdString(*v));
}

void TfrmConsultaCNPJEdge::EdgeBrowser1ExecuteScript(const std::string& json) {
  const std::string html = HtmlDaResposta(json);
  // The extract button is not hidden on this path, so the operator can try again.
  if (html.empty()) {
    pnDadosparaImport->hide();
    return;
  }
  mHTML->setPlainText(QString::fromStdString(html));
  pnBotaoExtrairDados->hide();
  pnDadosparaImport->show();
}

void TfrmConsultaCNPJEdge::Copia() {
  if (!cadastro_) throw std::runtime_error("o cadastro de destinatário não está aberto.");
  TClientDataSet& d = cadastro_->DataSet();
  // An insertion or edit already under way goes on; a browsing dataset has to enter editing before
  // its fields are set.
  if (d.State() == TDataSetState::dsBrowse) d.Edit();
  auto poe = [&](const char* campo, QLineEdit* e) {
    d.FieldByName(campo).SetAsString(e->text().toStdString());
  };
  poe("DEST_RAZAO", edtRazaoSocial);
  poe("DEST_NOME_FANTASIA", edtFantasia);
  poe("DEST_LOGRADOURO", edtEndereco);
  poe("DEST_NUMERO", edtNumero);
  poe("DEST_COMPLEMENTO", edtComplemento);
  poe("DEST_BAIRRO", edtBairro);
  // Stored without punctuation: "01.001-000" becomes "01001000".
  d.FieldByName("DEST_CEP")
      .SetAsString(TacUtils::RemoveCarecter(edtCEP->text().toStdString(), ".-"));
  poe("DEST_EMAIL", edtEmail);
  poe("DEST_TELEFONE", edtTelefone);
  auto* uf = static_cast<QComboBox*>(cadastro_->Controle("edtUF"));
  // The match is exact, accents and case included, here and for the municipality: "SAO PAULO" does
  // not find "São Paulo". Without a match this method sets neither choice nor field; with one, the
  // field receives the item's data, not its text.
  const int iUF = uf->findText(edtUF->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (iUF >= 0) {
    uf->setCurrentIndex(iUF);
    d.FieldByName("DEST_FK_UF").SetAsString(uf->itemData(iUF).toString().toStdString());
  }
  // Called whether or not the state was found, and before the municipality lookup, which searches
  // the list as this handler leaves it.
  cadastro_->edtUFChange();
  auto* mun = static_cast<QComboBox*>(cadastro_->Controle("edtMunicipio"));
  const int iMun = mun->findText(edtCidade->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (iMun >= 0) {
    mun->setCurrentIndex(iMun);
    d.FieldByName("DEST_FK_MUNICIPIO").SetAsString(mun->itemData(iMun).toString().toStdString());
  }
}

void TfrmConsultaCNPJEdge::btnAtualizarDadosClick() {
  try {
    Copia();
  } catch (const std::exception& e) {
    // Thrown again rather than shown: Protegido around the click displays the text, and accept()
    // is passed over.
    throw std::runtime_error(std::string("Erro. ") + e.what());
  }
  accept();
}

void TfrmConsultaCNPJEdge::btnCancelarClick() { reject(); }
