/*
 * Imports NF-e files, TXT or XML, into the imported-invoice table and reports what went in and
 * what was refused. The file list, chosen or typed, goes to btnImportarClick, which reads the
 * configuration and the active company into members and then handles the files in turn. A file is
 * screened by size and markup and parsed into the notes of zuza_; each note is then checked and
 * stored on its own. A refusal is collected and the run goes on, while a failed write stops it.
 * The refusals are shown together at the end.
 */
#include "app/nfe/uimportandonfe.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/uconfigurandozuza.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/model/pcnNFeRTXT.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/DateTime.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;

namespace {

std::string NomeArquivo(const std::string& caminho) {
  return fs::path(caminho).filename().string();
}

// The document's Id upper-cased with every "NFE" removed, as the transmission expects it.
std::string ChaveDoId(const std::string& id) {
  std::string s = id;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The search starts again from the front after each removal, so an "NFE" formed by joining the
  // two sides goes as well: "NNFEFE" ends up empty.
  for (size_t p; (p = s.find("NFE")) != std::string::npos;) s.erase(p, 3);
  return s;
}

// Why the file's XML cannot be an invoice of the layout, before any parser sees it: a DTD
// (which could define entities or fetch files) or an XInclude; empty when neither is there.
std::string MarcacaoProibida(const std::string& bytes) {
  // A plain search over the raw bytes, which runs on TXT files too, since the kind of file is not
  // known yet.
  if (bytes.find("<!DOCTYPE") != std::string::npos || bytes.find("<!ENTITY") != std::string::npos)
    return "o XML traz uma DTD (<!DOCTYPE>), que o leiaute da NF-e não admite.";
  if (bytes.find("http://www.w3.org/2001/XInclude") != std::string::npos ||
      bytes.find("<xi:include") != std::string::npos)
    return "o XML traz um xi:include, que o leiaute da NF-e não admite.";
  return {};
}

// The breaches of the layout's sizes and occurrences, as the XML writer reports them ("TAG:<emit>
// ID:C03/xNome(...) - Tamanho maior que o máximo permitido [...]"), at most three; empty when the
// document fits. The writer works on a copy: the document stays as it was read.
std::string ForaDoLeiaute(const TNFe& nfe) {
  TNFe copia;
  copia.Assign(nfe);
  TNFeW w(copia);
  w.Gerador.Opcoes.SomenteValidar = true;
  w.GerarXml();
  std::string r;
  int n = 0;
  for (const std::string& a : w.Gerador.ListaDeAlertas) {
    // Alerts of other kinds do not refuse the document. n counts the kept ones, so the fourth ends
    // the loop before it is added.
    if (a.find("maior que o máximo permitido") == std::string::npos) continue;
    if (n++ == 3) break;
    r += (r.empty() ? "" : "; ") + a;
  }
  return r;
}

// Lets a formatted number compare equal to a bare one: "11.222.333/0001-81" gives
// "11222333000181". Text without digits gives an empty string.
std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

// The name of the document that carries a control character (NUL, a line break, ...), which
// no NF-e text may hold; empty when every name is clean.
std::string NomeComControle(const TNFe& nfe) {
  auto sujo = [](const std::string& t) {
    return std::any_of(t.begin(), t.end(), [](char c) {
      // The UTF-8 bytes of accented letters are 0x80 and up. Without the cast a signed char would
      // make them negative, hence below 0x20, and a name such as "São" would be refused.
      const auto u = static_cast<unsigned char>(c);
      return u < 0x20 || u == 0x7F;
    });
  };
  if (sujo(nfe.Emit.xNome)) return "o nome do emitente";
  if (sujo(nfe.Emit.xFant)) return "o nome fantasia do emitente";
  if (sujo(nfe.Dest.xNome)) return "o nome do destinatário";
  for (int i = 0; i < nfe.Det.Count(); ++i)
    if (sujo(nfe.Det[i].Prod.xProd)) return "a descrição do item " + std::to_string(i + 1);
  return "";
}

}  // namespace

TfrmImportandoNFe::TfrmImportandoNFe(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), dm_(dm) {
  setObjectName("frmImportandoNFe");
  setWindowTitle("Importando NF-e");
  auto* raiz = new QVBoxLayout(this);
  auto* cabecalho = new QLabel("Importando NF-e");
  cabecalho->setStyleSheet("font-weight: bold; font-size: 14pt;");
  raiz->addWidget(cabecalho);
  lblEmpresa = new QLabel;
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);

  auto* grupo = new QGroupBox(" Selecione o Arquivo");
  auto* linha = new QHBoxLayout(grupo);
  edtArquivo = new QLineEdit;
  edtArquivo->setObjectName("edtArquivo");
  // a path can be typed or pasted as well as chosen with "..."
  edtArquivo->setPlaceholderText("Digite o caminho do arquivo ou clique em \"...\"");
  edtArquivo->setMinimumWidth(420);
  btnSelecionar = new QPushButton("...");
  btnSelecionar->setObjectName("btnSelecionar");
  linha->addWidget(edtArquivo);
  linha->addWidget(btnSelecionar);
  raiz->addWidget(grupo);

  auto* contadores = new QHBoxLayout;
  lblTitTotalNF = new QLabel("Total de Notas Importadas:");
  lbltotalNF = new QLabel("0");
  lbltotalNF->setObjectName("lbltotalNF");
  lblTitTotalNaoImportadas = new QLabel("Total de Notas Não Importadas:");
  lbltotalNFNaoImportadas = new QLabel("0");
  lbltotalNFNaoImportadas->setObjectName("lbltotalNFNaoImportadas");
  contadores->addWidget(lblTitTotalNF);
  contadores->addWidget(lbltotalNF);
  contadores->addSpacing(24);
  contadores->addWidget(lblTitTotalNaoImportadas);
  contadores->addWidget(lbltotalNFNaoImportadas);
  contadores->addStretch();
  raiz->addLayout(contadores);

  pnCarregando = new QWidget;
  pnCarregando->setObjectName("pnCarregando");
  auto* carregando = new QHBoxLayout(pnCarregando);
  carregando->addWidget(new QLabel("Importando NF-e"));
  pbCarregando = new QProgressBar;
  pbCarregando->setRange(0, 0);  // marquee
  carregando->addWidget(pbCarregando);
  pnCarregando->setVisible(false);
  raiz->addWidget(pnCarregando);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnImportar = new QPushButton("Importar");
  btnImportar->setObjectName("btnImportar");
  btnFechar = new QPushButton("Fechar");
  btnFechar->setObjectName("btnFechar");
  botoes->addWidget(btnImportar);
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);

  connect(btnSelecionar, &QPushButton::clicked, this, [this] { SelecionaArquivos(); });
  // textEdited fires for the operator's typing and not for setText, so the text SelecionaArquivos
  // writes does not pass through ArquivosDigitados and the chosen list stays as it was set.
  connect(edtArquivo, &QLineEdit::textEdited, this,
          [this](const QString& t) { ArquivosDigitados(t); });
  connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  connect(this, &QDialog::finished, this, [this] { iControlLabel(false); });

  zuza_ = std::make_unique<TZUZaNFe>();
  TelaZuza(TTelaZuza::tzGerenciamento, *zuza_);
  iControlLabel(false);
  adjustSize();
}

TfrmImportandoNFe::~TfrmImportandoNFe() = default;

void TfrmImportandoNFe::showEvent(QShowEvent* e) {
  iControlLabel(false);
  lblEmpresa->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  QDialog::showEvent(e);
}

void TfrmImportandoNFe::iControlLabel(bool mostra) {
  for (QLabel* l : {lblTitTotalNF, lbltotalNF, lblTitTotalNaoImportadas, lbltotalNFNaoImportadas})
    l->setVisible(mostra);
}

void TfrmImportandoNFe::SelecionaArquivos() {
  QFileDialog d(this, "Selecione a NF-e");
  d.setObjectName("dlgArquivo");
  d.setFileMode(QFileDialog::ExistingFiles);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setDefaultSuffix("TXT");
  // opens on both kinds, so neither the TXT nor the XML files are hidden at first
  d.setNameFilters({"Arquivos de NF-e (*.TXT *.txt *.XML *.xml)", "Arquivos TXT (*.TXT *.txt)",
                    "Arquivos XML (*.XML *.xml)", "Todos os Arquivos (*)"});
  if (ExecutaDialogo(d) != QDialog::Accepted) return;
  const QStringList escolhidos = d.selectedFiles();
  if (escolhidos.isEmpty()) return;
  Arquivos.clear();
  QStringList nomes;
  for (const QString& f : escolhidos) {
    Arquivos.push_back(f.toStdString());
    nomes << QString("\"%1\"").arg(f);
  }
  edtArquivo->setText(nomes.join(' '));
}

// The names as the chooser writes them ("a" "b"), or one path typed bare.
void TfrmImportandoNFe::ArquivosDigitados(const QString& texto) {
  Arquivos.clear();
  if (texto.contains('"')) {
    // Splitting at the quotes puts the names at the odd positions: "a" "b" gives an empty text, a,
    // a blank, b and an empty text, so positions 1 and 3 are taken. Text outside the quotes is
    // dropped, and blank names are skipped.
    const QStringList partes = texto.split('"');
    for (int i = 1; i < partes.size(); i += 2)
      if (!partes[i].trimmed().isEmpty()) Arquivos.push_back(partes[i].toStdString());
  } else if (!texto.trimmed().isEmpty()) {
    Arquivos.push_back(texto.trimmed().toStdString());
  }
}

void TfrmImportandoNFe::AtualizaContadores() {
  lbltotalNF->setText(QString::number(importadas_));
  lbltotalNFNaoImportadas->setText(QString::number(naoImportadas_));
}

// Counts one refusal and keeps its reason for the closing message. The unit is whatever was
// refused: a whole file when it cannot be read, a single note when a check on it fails.
void TfrmImportandoNFe::Recusa(const std::string& arquivo, const std::string& motivo) {
  ++naoImportadas_;
  recusas_.push_back(NomeArquivo(arquivo) + ": " + motivo);
}

void TfrmImportandoNFe::btnImportarClick() {
  importadas_ = naoImportadas_ = 0;
  recusas_.clear();
  interrompida_ = false;
  AtualizaContadores();
  iControlLabel(false);
  if (Arquivos.empty()) {
    TMensagem::Atencao(kSemArquivo);
    edtArquivo->setFocus();
    return;
  }
  try {
    dm_.CarregaConfiguracao();
    ConfigurandoZuza(dm_, TpcnTipoEmissao::teNormal, *zuza_);
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    return;
  }
  TClientDataSet& cfg = dm_.cdsConfig;
  auto campo = [&](const char* nome) {
    // With no configuration row each setting reads as empty text, which leaves numbering and
    // copying off and the environment at "H".
    return cfg.IsEmpty() ? std::string() : cfg.FieldByName(nome).AsString();
  };
  numeraImportadas_ = campo("CONFIG_NUM_NF_IMPORT") == "S";
  cnpjAtivo_.clear();
  try {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    // Without an active company the query asks for id -1 instead of passing empty text to
    // std::stoll, which would throw.
    TSQLQuery::Fetch(dm_.FDConexao, "select emp_cnpj from empresa where emp_id = ?",
                     {TDBValue::Integer(idEmpresa.empty() ? -1 : std::stoll(idEmpresa))}, campos,
                     linhas);
    if (!linhas.empty()) cnpjAtivo_ = SoDigitos(linhas[0][0].AsString());
  } catch (const std::exception& e) {
    TMensagem::Atencao(e.what(), TMsgIcone::miErro);
    return;
  }
  // Despite the field's name, "S" here turns on the copy at the end of ImportaArquivo; the source
  // file stays where it is.
  copiaArquivo_ = campo("CONFIG_REMOVE_ARQUIVO") == "S";
  pastaCopia_ = campo("CONFIG_COPIA_ARQ_DIG");
  ambiente_ = campo("CONFIG_AMBIENTE") == "P" ? "P" : "H";

  TMensagem::Atencao(
      "A data de emissão da NF-e, será redefinida no momento da transmissão do arquivo para "
      "SEFAZ.",
      TMsgIcone::miInformacao);

  for (const std::string& arquivo : Arquivos) {
    pnCarregando->setVisible(true);
    ImportaArquivo(arquivo);
    pnCarregando->setVisible(false);
    AtualizaContadores();
    iControlLabel(true);
    if (interrompida_) break;
  }
  zuza_->NotasFiscais().Clear();
  // Called before the list of refusals is shown, so the caller can refresh its own list while this
  // dialog is still open.
  if (importadas_ > 0 && AoImportar) AoImportar();
  if (!recusas_.empty()) {
    std::string texto = "Arquivos ou notas não importados:";
    for (const std::string& r : recusas_) texto += "\r" + r;
    TMensagem::Atencao(texto);
  }
}

// Tries the file as TXT and, failing that, as XML, then takes each note through the checks and on
// to GravaNota. A file that fails the screening, or a TXT outside the layout, leaves early; a
// refused note is skipped and the next one is tried.
void TfrmImportandoNFe::ImportaArquivo(const std::string& arquivo) {
  std::error_code ec;
  if (!fs::is_regular_file(arquivo, ec)) {
    recusas_.push_back(NomeArquivo(arquivo) + ": arquivo não encontrado.");
    return;
  }
  // The size is asked of the file system before any reading, so an oversized file is not loaded
  // into memory; a size that cannot be obtained is refused in the same way.
  const std::uintmax_t tamanho = fs::file_size(arquivo, ec);
  if (ec || tamanho > MaxBytesArquivo) {
    Recusa(arquivo, "arquivo maior que o limite de 500 KB de uma NF-e; não foi lido.");
    return;
  }
  {
    // The enclosing block closes the stream before the readers below open the same file.
    std::ifstream in(arquivo, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (const std::string motivo = MarcacaoProibida(bytes.str()); !motivo.empty()) {
      Recusa(arquivo, motivo);
      return;
    }
  }

  TNotasFiscais& notas = zuza_->NotasFiscais();
  notas.Clear();
  bool lido = false;
  std::string erroTxt;
  std::string idTxt;  // the key of the A record of a TXT file
  try {
    NotaFiscal& n = notas.Add();
    // Reads straight into the note just added, so a failed read may leave it half filled; the XML
    // attempt clears the list before loading.
    TNFeRTXT txt(n.NFe());
    if (txt.CarregarArquivo(arquivo)) {
      // the header's note count and the records' order, refused in words
      txt.ConferirArquivo();
      lido = txt.LerTxt();
    }
    if (lido) {
      // the XML would not be made from it: told as the layout's breach, not as a failed write
      if (const std::string fora = ForaDoLeiaute(n.NFe()); !fora.empty()) {
        Recusa(arquivo, "NF-e " + std::to_string(n.NFe().Ide.nNF) + " fora do leiaute: " + fora);
        notas.Clear();
        return;
      }
      // Taken before GravarStream, which puts the key made from the note's fields in its place.
      // ConferirChave compares the two further down; read later, the key would be compared with
      // itself.
      idTxt = n.NFe().infNFe.ID;
      std::string xml;
      n.GravarStream(xml);  // the XML generated from the TXT, with the key of its fields
    }
  } catch (const std::exception& e) {
    erroTxt = e.what();
    lido = false;
  }
  if (!lido) {
    notas.Clear();
    bool carregou = false;
    try {
      carregou = notas.LoadFromFile(arquivo, false);
    } catch (const std::exception& e) {
      // The reason from the TXT attempt, when there is one, came first and is kept; the XML
      // reader's is used when the TXT attempt gave none.
      if (erroTxt.empty()) erroTxt = e.what();
    }
    if (!carregou || notas.Count() == 0) {
      Recusa(arquivo, erroTxt.empty() ? "não é uma NF-e em TXT nem em XML legível." : erroTxt);
      // Drops whatever a failed load left behind, so the loop below finds nothing to store.
      notas.Clear();
    }
  }

  for (int i = 0; i < notas.Count() && !interrompida_; ++i) {
    const TNFe& nfe = notas[i].NFe();
    const std::string numero = std::to_string(nfe.Ide.nNF);
    const std::string serie = std::to_string(nfe.Ide.serie);
    // only the active company's own invoices: the transmission signs them with its certificate
    const std::string emitente = SoDigitos(nfe.Emit.CNPJCPF);
    if (emitente != cnpjAtivo_) {
      Recusa(arquivo, "NF-e " + numero + " de outro emitente (CNPJ/CPF " + emitente +
                          "): a empresa ativa é o CNPJ " + cnpjAtivo_ + ".");
      continue;
    }
    if (const std::string fora = ForaDoLeiaute(nfe); !fora.empty()) {
      Recusa(arquivo, "NF-e " + numero + " fora do leiaute: " + fora);
      continue;
    }
    if (const std::string nome = NomeComControle(nfe); !nome.empty()) {
      Recusa(arquivo, "NF-e " + numero + ": " + nome +
                          " contém caracteres de controle (NUL, quebras de linha ou outros).");
      continue;
    }
    // With numbering on, the key, number and duplicate checks are left out, and GravaNota leaves
    // the number, series and key columns unset.
    if (!numeraImportadas_) {
      // the A record's key is the one of the note's fields, never replaced without a word (an
      // import that numbers the notes gives them keys of their own)
      if (lido) {
        if (const std::string motivo = TNFeRTXT::ConferirChave(idTxt, nfe.infNFe.ID);
            !motivo.empty()) {
          Recusa(arquivo, "NF-e " + numero + ": " + motivo);
          continue;
        }
      }
      const std::string chave = ChaveDoId(nfe.infNFe.ID);
      if (!gerencianfe::ChaveAcessoValida(chave)) {
        Recusa(arquivo, "NF-e " + numero + " com chave de acesso inválida (\"" +
                            nfe.infNFe.ID.substr(0, 60) + "\").");
        continue;
      }
      // Characters 25 to 33, counted from 0, are the invoice number in the 44-digit key, after
      // state (2), year and month (4), CNPJ (14), model (2) and series (3). In
      // 35261211222333000181550010000001231000001238 they are 000000123, that is 123. The validity
      // check has to come first, since substr and stoll throw on a key that is too short or has no
      // digits there.
      if (std::stoll(chave.substr(25, 9)) != nfe.Ide.nNF) {
        Recusa(arquivo, "NF-e " + numero + " com chave de acesso de outro número (" +
                            std::to_string(std::stoll(chave.substr(25, 9))) + ").");
        continue;
      }
      if (dm_.TemNFImportada(numero, serie, std::stoll(idEmpresa.empty() ? "0" : idEmpresa))) {
        Recusa(arquivo, "NF-e " + numero + " série " + serie + " já importada.");
        continue;
      }
    }
    // A failed check moves on to the next note, but a failed write ends this loop and, through the
    // same flag, the remaining files.
    if (!GravaNota(arquivo, i)) interrompida_ = true;
  }

  if (copiaArquivo_) {
    const fs::path destino = fs::path(pastaCopia_) / fs::path(arquivo).filename();
    // The error_code form reports failure without throwing, so a failed copy becomes a line in the
    // closing message and does not raise the count of refused notes. A file of the same name in
    // the folder is replaced.
    fs::copy_file(arquivo, destino, fs::copy_options::overwrite_existing, ec);
    if (ec)
      recusas_.push_back(NomeArquivo(arquivo) + ": cópia para \"" + pastaCopia_ +
                         "\" não foi feita (" + ec.message() + ").");
  }
}

// Appends one row and applies it at once, before the next note is looked at. Returns true with the
// note counted, or false with the refusal recorded, which makes ImportaArquivo stop.
bool TfrmImportandoNFe::GravaNota(const std::string& arquivo, int indice) {
  NotaFiscal& nota = zuza_->NotasFiscais()[indice];
  const TNFe& nfe = nota.NFe();
  TClientDataSet& cds = dm_.cdsImpNF;
  try {
    std::string xml;
    nota.GravarStream(xml);
    if (!cds.Active()) cds.Open();
    const int64_t id = dm_.geraID("GERA_ID_IMP_NF");
    cds.Append();
    auto f = [&](const char* nome) -> TField& { return cds.FieldByName(nome); };
    f("IMPNF_ID").SetAsInteger(id);
    if (!numeraImportadas_) {
      f("IMPNF_NUMERO").SetAsString(std::to_string(nfe.Ide.nNF));
      f("IMPNF_SERIE").SetAsString(std::to_string(nfe.Ide.serie));
      f("IMPNF_CHAVE_NFE").SetAsString(ChaveDoId(nfe.infNFe.ID));
    }
    f("IMPNF_VALOR_TOTAL_NF").SetAsDecimal(nfe.Total.ICMSTot.vNF);
    f("IMPNF_FK_EMPRESA").SetAsString(idEmpresa);
    // machine clock: the register's date
    f("IMPNF_DATA_LANCAMENTO").SetValue(TDBValue::Date(TDateTime::Now()));
    f("IMPNF_NATUREZA_OPERACAO").SetAsString(nfe.Ide.natOp.substr(0, 60));
    f("IMPNF_SITUACAO").SetAsString("0");
    // required by the table: the transmission sets them again from the configuration
    f("IMPNF_AMBIENTE").SetAsString(ambiente_);
    f("IMPNF_TIPO_EMISSAO").SetAsString("1");
    f("IMPNF_DEST_RAZAO").SetAsString(nfe.Dest.xNome.substr(0, 60));
    // The NF-e layout gives the recipient no trade name, so the company name fills both columns.
    f("IMPNF_DEST_FANTASIA").SetAsString(nfe.Dest.xNome.substr(0, 60));
    f("IMPNF_DEST_CNPJ").SetAsString(nfe.Dest.CNPJCPF);
    f("IMPNF_DEST_EMAIL").SetAsString(nfe.Dest.Email.substr(0, 250));
    f("IMPNF_FINALIDADE_NFE").SetAsString(FinalidadeNFeParaTexto(nfe.Ide.finNFe));
    f("IMPNF_ARQ_IMPORTADO").SetValue(TDBValue::Bytes(xml));
    cds.Post();
    // ApplyUpdates returns the number of errors; throwing here sends that case through the same
    // clean-up as any other failure.
    if (cds.ApplyUpdates(0) != 0) {
      std::string erro = cds.LastApplyErrors().empty() ? "" : cds.LastApplyErrors().front();
      throw std::runtime_error(erro);
    }
    // Takes the stored row out of the change log, so the next note's ApplyUpdates does not send it
    // again.
    cds.MergeChangeLog();
    ++importadas_;
    return true;
  } catch (const std::exception& e) {
    // the row stays out of the change log, so a later apply cannot store half of it
    if (cds.Active()) {
      // Two stages can have failed: a row still being filled is cancelled, and one already posted
      // but not applied is undone by CancelUpdates.
      if (cds.State() != TDataSetState::dsBrowse) cds.Cancel();
      if (cds.ChangeCount() > 0) cds.CancelUpdates();
    }
    Recusa(arquivo, "erro ao gravar a NF-e " + std::to_string(nfe.Ide.nNF) + ": " + e.what() +
                        " A importação foi interrompida.");
    return false;
  }
}
