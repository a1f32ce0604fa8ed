/*
 * Imports a pipe-separated text file into three staging data sets of Tdm, one database write per
 * record. btnProcessarDadosClick checks the path and hands it to Importa, which cuts each line
 * with TImportarTexto and picks Cliente, Produto or Transportadora by the line's first letter;
 * these fill an appended row through Poe and send it with Grava. An exception on the way stops the
 * loop and comes back as the text of one message box. Events are processed between records, so
 * importando_ stays set for the whole run to keep out a second import and the closing of the
 * window.
 */
#include "app/received/uimportador.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/received/internal/TelaFerramenta.h"
#include "platform/TextFile.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;
namespace {
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::Protegido;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TEspera;
using tela_ferramenta::TextoEmpresaAtiva;
}  // namespace

namespace {

// Strips the mask of a document number: "11.222.333/0001-81" becomes "11222333000181". Product
// codes pass through it too, so "P-01.A" is stored as "P01A".
std::string Limpo(const std::string& s) { return TacUtils::RemoveCarecter(s, "./-"); }

// Goes through QString so that accented letters in the UTF-8 text change too: "são paulo" gives
// "SÃO PAULO", which a byte-wise toupper would not.
std::string Maiusculas(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

// Puts a text into a column of the row being appended; longer than the column: refused, so
// nothing is cut without the operator knowing.
void Poe(TClientDataSet& cds, const char* coluna, const std::string& valor, size_t campo) {
  TField& f = cds.FieldByName(coluna);
  // Counts UTF-16 units, not UTF-8 bytes: "Lápis" is 5 here although it takes 6 bytes. A column
  // whose Size() is 0 has no limit to check.
  const qsizetype n = QString::fromStdString(valor).size();
  if (f.Size() > 0 && n > f.Size())
    throw std::runtime_error("o campo " + std::to_string(campo) + " tem " + std::to_string(n) +
                             " caracteres e a coluna " + coluna + " aceita " +
                             std::to_string(f.Size()) + ".");
  f.SetAsString(valor);
}

// Writes the row appended: posted and applied at once; a refusal is raised with its reason.
void Grava(TClientDataSet& cds) {
  cds.CheckBrowseMode();
  if (cds.ApplyUpdates(0) != 0) {
    const std::string motivo =
        cds.LastApplyErrors().empty() ? "registro recusado" : cds.LastApplyErrors().front();
    // The refused row must leave the change log, or it would be sent again with the next
    // ApplyUpdates. The reason was copied first, before the data set is touched.
    cds.CancelUpdates();
    throw std::runtime_error("registro recusado pelo banco de dados: " + motivo);
  }
  cds.MergeChangeLog();
  cds.Refresh();
}

}  // namespace

void TImportarTexto::Clear() {
  LinhaEntrada.clear();
  Delimitador = '|';
}

// Eats LinhaEntrada from the front, so the caller sets it again before each call. "E|1|" gives
// "E", then "1", and the empty rest becomes the third field. The push after the loop means
// Registro has at least one element, even for an empty line; Importa relies on that when it reads
// Registro[0].
void TImportarTexto::Execute() {
  Registro.clear();
  size_t p;
  while ((p = LinhaEntrada.find('|')) != std::string::npos) {
    Registro.push_back(LinhaEntrada.substr(0, p));
    LinhaEntrada.erase(0, p + 1);
  }
  Registro.push_back(LinhaEntrada);
}

TDecimal TfrmImportador::ValorUnitario(const std::string& campo) {
  if (campo.empty()) return TDecimal();
  std::string t;
  bool virgula = false, digito = false;
  for (char c : campo) {
    // Points are dropped wherever they stand, without checking groups of three. That is why
    // "12.3456" and "123456" both reach the parser as 123456.
    if (c == '.') continue;
    if (c >= '0' && c <= '9') {
      digito = true;
      t += c;
    } else if (c == ',' && !virgula) {
      virgula = true;
      t += '.';
    } else {
      // A sign, a blank, a letter or a second comma refuses the whole text; resetting digito makes
      // the test below fail even when digits came before.
      t.clear();
      digito = false;
      break;
    }
  }
  const auto v = digito ? TDecimal::Parse(t) : std::nullopt;
  if (!v) throw std::runtime_error("'" + campo + "' não é um valor numérico válido.");
  // FromUnscaled(1, 4) is 0.0001. "1234,5678" is parsed as 1234.5678 and becomes 0.12345678; the
  // rounding limits the product to the scale TDecimal can hold.
  return (*v * TDecimal::FromUnscaled(1, 4)).Round(TDecimal::kMaxScale);
}

TfrmImportador::TfrmImportador(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dm_(dm) {
  setObjectName("frmImportador");
  setWindowTitle("Importar Dados");
  setStyleSheet("#frmImportador { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  TCabecalho cab =
      CriaCabecalho(this, "Importador de Dados Zavovaz Urededuv", false, "btnFecharTopo");
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  btnFecharTopo = cab.btnFechar;
  raiz->addWidget(cab.Painel);
  auto* grupo = new QGroupBox(" Selecione um Arquivo ");
  grupo->setObjectName("gbArquivo");
  auto* g = new QVBoxLayout(grupo);
  auto* linha = new QHBoxLayout;
  edtArquivo = new QLineEdit;
  edtArquivo->setObjectName("edtArquivo");
  btnLocalizar = new QToolButton;
  btnLocalizar->setObjectName("btnLocalizar");
  btnLocalizar->setText("...");
  linha->addWidget(edtArquivo, 1);
  linha->addWidget(btnLocalizar);
  g->addLayout(linha);
  btnProcessarDados = new QPushButton("Importar");
  btnProcessarDados->setObjectName("btnProcessarDados");
  // Keeps Enter in the file field from pressing the button, which a QDialog otherwise does with
  // its auto-default buttons.
  btnProcessarDados->setAutoDefault(false);
  g->addWidget(btnProcessarDados, 0, Qt::AlignLeft);
  raiz->addWidget(grupo);
  raiz->addStretch(1);
  auto* baixo = new QHBoxLayout;
  baixo->addStretch(1);
  btnFechar = new QPushButton("&Fechar");
  btnFechar->setObjectName("btnFechar");
  btnFechar->setAutoDefault(false);
  baixo->addWidget(btnFechar);
  raiz->addLayout(baixo);
  espera_ = std::make_unique<TEspera>(grupo);

  connect(btnLocalizar, &QToolButton::clicked, this, [this] {
    const QString a =
        QFileDialog::getOpenFileName(this, "Localizar", edtArquivo->text(), "Arquivo txt (*.txt)");
    // Cancelling the file dialog returns an empty name, and the path already typed stays.
    if (!a.isEmpty()) edtArquivo->setText(a);
  });
  // btnProcessarDadosClick raises on an invalid path, and an exception must not leave a Qt slot;
  // Protegido takes it.
  connect(btnProcessarDados, &QPushButton::clicked, this,
          Protegido([this] { btnProcessarDadosClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
  connect(btnFecharTopo, &QPushButton::clicked, this, [this] { btnFecharClick(); });
  resize(std::max(824, minimumSizeHint().width()), std::max(270, minimumSizeHint().height()));
}

// Defined here because the header only forward-declares TEspera, and unique_ptr needs the complete
// type to delete it.
TfrmImportador::~TfrmImportador() = default;

void TfrmImportador::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Qt sends a show event each time the window reappears; FormShow runs for the first one only.
  if (mostrou_) return;
  mostrou_ = true;
  FormShow();
}

void TfrmImportador::FormShow() { lblEmpresaAtiva->setText(TextoEmpresaAtiva()); }

void TfrmImportador::CarregaClientIntegDestinatario() {
  dm_.cdsIntegDestinatario.Close();
  dm_.cdsIntegDestinatario.Open();
}
void TfrmImportador::CarregaClientIntegProduto() {
  dm_.cdsIntegProd.Close();
  dm_.cdsIntegProd.Open();
}
void TfrmImportador::CarregaClientIntegTransportadora() {
  dm_.cdsIntegTransp.Close();
  dm_.cdsIntegTransp.Open();
}

// The index in colunas is the field's number in the line. Fields 0 and 1 have no column and are
// skipped; fields after 17 are ignored, and a shorter line leaves the remaining columns null.
void TfrmImportador::Cliente(const std::vector<std::string>& r) {
  TClientDataSet& c = dm_.cdsIntegDestinatario;
  c.Append();
  Poe(c, "ITGPDEST_CNPJ_EMPRESA", Limpo(cnpjEmpresa), 0);
  static const char* const colunas[] = {nullptr,
                                        nullptr,
                                        "ITGPDEST_CNPJ_CPF",
                                        "ITGPDEST_RAZAO",
                                        "ITGPDEST_IE",
                                        "ITGPDEST_COD_SUFRAMA",
                                        "ITGPDEST_LOGRADOURO",
                                        "ITGPDEST_NUMERO",
                                        "ITGPDEST_COMPLEMENTO",
                                        "ITGPDEST_BAIRRO",
                                        "ITGPDEST_COD_IBGE_CIDADE",
                                        "ITGDEST_NOME_CIDADE",
                                        "ITGPDEST_SIGLA_UF",
                                        "ITGPDEST_CEP",
                                        "ITGDEST_COD_PAIS",
                                        "ITGDEST_NOME_PAIS",
                                        "ITGPDEST_TELEFONE",
                                        "ITGPDEST_EMAIL"};
  const size_t fim = std::min(r.size(), std::size(colunas));
  for (size_t i = 2; i < fim; ++i) {
    const std::string& v = r[i];
    switch (i) {
      case 2: {
        const std::string doc = Limpo(v);
        Poe(c, colunas[i], doc.empty() ? "00000000000000" : doc, i);
        break;
      }
      case 3:
        Poe(c, "ITGPDEST_RAZAO", v, i);
        Poe(c, "ITGPDEST_NOME_FANTASIA", v, i);
        break;
      case 4: {
        Poe(c, colunas[i], v, i);
        // Reads back what case 2 wrote, so the document must be handled before field 4. Fewer than
        // 14 characters, such as an 11-digit CPF, gives "2". A missing document was stored as
        // fourteen zeros and so gives "1", unless the field is exactly "ISENTO".
        const std::string doc = c.FieldByName("ITGPDEST_CNPJ_CPF").AsString();
        Poe(c, "ITGPDEST_INDICADOR_IE", v == "ISENTO" || doc.size() < 14 ? "2" : "1", i);
        break;
      }
      case 11:
        // the city's name only for a place abroad
        if (r[10] == "9999999") Poe(c, colunas[i], v, i);
        break;
      default:
        Poe(c, colunas[i], v, i);
    }
  }
  Grava(c);
}

void TfrmImportador::Produto(const std::vector<std::string>& r) {
  TClientDataSet& c = dm_.cdsIntegProd;
  c.Append();
  Poe(c, "ITGPROD_CNPJ_EMPRESA", Limpo(cnpjEmpresa), 0);
  for (size_t i = 1; i < r.size() && i <= 13; ++i) {
    const std::string& v = r[i];
    switch (i) {
      case 1:
        Poe(c, "ITGPROD_CODIGO", Limpo(v), i);
        break;
      case 2:
        Poe(c, "ITGPROD_DESCRICAO", v, i);
        break;
      case 3:
        Poe(c, "ITGPROD_CEAN", v, i);
        break;
      case 4:
        Poe(c, "ITGPROD_CODIGO_NCM", v, i);
        break;
      case 7:
        Poe(c, "ITGPROD_UNIDADE", Maiusculas(v), i);
        break;
      case 8:
        c.FieldByName("ITGPROD_VALOR_UNITARIO").SetAsDecimal(ValorUnitario(v));
        break;
      case 13:
        Poe(c, "ITGPROD_CODIGO_CEST", v, i);
        break;
      default:
        break;
    }
  }
  // An empty field 8 has already been stored as 0 and passes. The column is null only when the
  // line ends before field 8, as "I|P1|Produto|||||UN" does with its last index at 7.
  if (c.FieldByName("ITGPROD_VALOR_UNITARIO").IsNull())
    throw std::runtime_error("o valor unitário (campo 8) não foi informado.");
  Grava(c);
}

void TfrmImportador::Transportadora(const std::vector<std::string>& r) {
  TClientDataSet& c = dm_.cdsIntegTransp;
  c.Append();
  c.FieldByName("ITGTRANSP_ID").SetAsInteger(dm_.geraID("gera_id_integ_transp"));
  Poe(c, "ITGTRANSP_CNPJ_EMPRESA", Limpo(cnpjEmpresa), 0);
  static const char* const colunas[] = {nullptr,
                                        nullptr,
                                        "ITGTRANSP_CNPJ_CPF",
                                        "ITGTRANSP_RAZAO",
                                        "ITGTRANSP_IE",
                                        "ITGTRANSP_ENDERECO",
                                        "ITGTRANSP_MUNICIPIO",
                                        "ITGTRANSP_SIGLA_UF"};
  const size_t fim = std::min(r.size(), std::size(colunas));
  for (size_t i = 2; i < fim; ++i) {
    // The document loses its mask, name and IE go in as they are, and address, municipality and
    // state (fields 5 to 7) are put in capitals.
    if (i == 2)
      Poe(c, colunas[i], Limpo(r[i]), i);
    else if (i >= 5)
      Poe(c, colunas[i], Maiusculas(r[i]), i);
    else
      Poe(c, colunas[i], r[i], i);
  }
  Grava(c);
}

void TfrmImportador::Importa(const std::string& arquivo) {
  gravados_ = 0;
  // The whole file is read before the data sets are reopened, so a file that fails to load leaves
  // them as they were.
  const std::vector<std::string> linhas = CarregarLinhasArquivo(arquivo);
  TImportarTexto t;
  t.Clear();
  CarregaClientIntegDestinatario();
  CarregaClientIntegProduto();
  CarregaClientIntegTransportadora();
  for (size_t n = 0; n < linhas.size(); ++n) {
    t.LinhaEntrada = linhas[n];
    t.Execute();
    // Only the first character counts, so "E05" is a customer. A line that is empty or begins with
    // a bar gives '\0' and is passed over, like any other letter.
    const char tipo = t.Registro[0].empty() ? '\0' : t.Registro[0][0];
    if (tipo != 'E' && tipo != 'I' && tipo != 'X') continue;
    try {
      if (tipo == 'E')
        Cliente(t.Registro);
      else if (tipo == 'I')
        Produto(t.Registro);
      else
        Transportadora(t.Registro);
      ++gravados_;
    } catch (const std::exception& e) {
      // All three are reset without tracking which one failed. A row still being filled is
      // cancelled first, then whatever is left in the change log, so nothing half-done remains for
      // a later import.
      for (TClientDataSet* c :
           {&dm_.cdsIntegDestinatario, &dm_.cdsIntegProd, &dm_.cdsIntegTransp}) {
        if (c->Active() && c->State() != TDataSetState::dsBrowse) c->Cancel();
        if (c->Active()) c->CancelUpdates();
      }
      // Lines are counted from 1 and include the ones passed over, so the number matches what a
      // text editor shows.
      throw std::runtime_error("Erro ao importar dados. Linha " + std::to_string(n + 1) + ": " +
                               e.what());
    }
    // Lets the window repaint, but also delivers clicks and key presses in the middle of the loop;
    // the importando_ checks exist for this. Lines passed over skip it.
    QApplication::processEvents();
  }
}

void TfrmImportador::btnProcessarDadosClick() {
  if (importando_) return;
  const std::string arquivo = edtArquivo->text().toStdString();
  std::error_code ec;
  if (arquivo.empty() || !fs::is_regular_file(arquivo, ec))
    throw std::runtime_error(kArquivoInvalido);
  importando_ = true;
  btnProcessarDados->setEnabled(false);
  espera_->Mostra(true);
  // The message is kept until the wait display, the button and importando_ are restored, so the
  // box opens over a screen that is ready again.
  std::string erro;
  try {
    Importa(arquivo);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  espera_->Mostra(false);
  btnProcessarDados->setEnabled(true);
  importando_ = false;
  if (erro.empty())
    TMensagem::Exibe(TMensagem::kConfirmacao, kSucesso, TMsgIcone::miInformacao);
  else
    TMensagem::Exibe(TMensagem::kAtencao, "Erro ao importar dados.\r" + erro, TMsgIcone::miAviso);
}

void TfrmImportador::btnFecharClick() { reject(); }

void TfrmImportador::closeEvent(QCloseEvent* e) {
  if (importando_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Esc and both close buttons arrive here, while the window system's close request arrives at
// closeEvent; each needs its own check.
void TfrmImportador::reject() {
  if (importando_) return;  // the import still writes through the screen's data sets
  QDialog::reject();
}
