/*
 * Gathers the helpers used across the program: settings files, the database connection, a text
 * cipher, text and number formatting, check digits, program folders and small widget adjustments.
 * Settings calls go through Abre, which opens the file anew for each one, so no settings object is
 * shared between threads. The two folder overrides are globals behind one mutex. Text is handled
 * as QString inside and as UTF-8 std::string outside, so widths count UTF-16 units, not bytes.
 */
#include "app/core/acClassUtils.h"

#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/ZUZaValidador.h"
#include "platform/data/TDBConnection.h"

namespace {

// Guards the two folder texts below, which may be set on one thread while another reads them.
std::mutex g_mutex;
std::string g_pastaConfiguracao;  // empty: the user's configuration folder
std::string g_pathExe;

std::unique_ptr<QSettings> Abre(const std::string& subChave) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // An empty sub-key means the program's main settings; any other value names an .ini file of its
  // own in the same folder.
  QString app = QString::fromStdString(subChave.empty() ? TacUtils::kAplicacao : subChave);
  if (!g_pastaConfiguracao.empty()) {
    QString file = QString::fromStdString(g_pastaConfiguracao) + "/" + TacUtils::kOrganizacao +
                   "/" + app + ".ini";
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
  }
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     TacUtils::kOrganizacao, app);
}

std::string StatusText(const QSettings& s) {
  switch (s.status()) {
    case QSettings::AccessError:
      return "Acesso negado ao arquivo de configuração " + s.fileName().toStdString() + ".";
    case QSettings::FormatError:
      return "Arquivo de configuração inválido: " + s.fileName().toStdString() + ".";
    default:
      return "";
  }
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Copy(s, from1, count) as the cipher counts: 1-based, short at the end.
QString Copy(const QString& s, int from1, int count) {
  // A start outside the text gives an empty string and a count past the end is cut: from "12345",
  // start 4 and count 3 give "45".
  if (from1 < 1 || from1 > s.size()) return QString();
  return s.mid(from1 - 1, count);
}

}  // namespace

void TacUtils::SetPastaConfiguracao(const std::string& pasta) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pastaConfiguracao = pasta;
}

std::string TacUtils::ArquivoConfiguracao(const std::string& subChave) {
  return S(Abre(subChave)->fileName());
}

std::string TacUtils::leKey(const std::string& nome, const std::string& padrao,
                            const std::string& subChave) {
  auto s = Abre(subChave);
  if (s->status() != QSettings::NoError) throw EacUtils(StatusText(*s));
  QFileInfo fi(s->fileName());
  // Raises an error so that a file which exists but cannot be read is not mistaken for one lacking
  // the key, which would quietly return the default.
  if (fi.exists() && !fi.isReadable())
    throw EacUtils("Acesso negado ao arquivo de configuração " + S(s->fileName()) + ".");
  QVariant v = s->value(Q(nome));
  // Only a missing key gives `padrao`; a key stored with an empty value gives "".
  return v.isValid() ? S(v.toString()) : padrao;
}

void TacUtils::escreveKey(const std::string& nome, const std::string& valor,
                          const std::string& subChave) {
  auto s = Abre(subChave);
  const std::string file = S(s->fileName());
  std::error_code ec;
  // The error code is ignored here because a folder that could not be made shows up as a failed
  // sync below.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // every start writes the same few values: an unchanged one costs no rewrite of the file
  if (s->contains(Q(nome)) && s->value(Q(nome)).toString() == Q(valor)) {
    ::chmod(file.c_str(), 0600);
    return;
  }
  s->setValue(Q(nome), Q(valor));
  // Forces the write now, so the status tested next tells whether it succeeded and the file exists
  // for chmod.
  s->sync();
  if (s->status() != QSettings::NoError) throw EacUtils(StatusText(*s));
  // the file may hold the database password: its owner only
  ::chmod(file.c_str(), 0600);
}

void TacUtils::apagaKey(const std::string& nome, const std::string& subChave) {
  auto s = Abre(subChave);
  // A key that is not there leaves the file untouched.
  if (!s->contains(Q(nome))) return;
  s->remove(Q(nome));
  s->sync();
  if (s->status() != QSettings::NoError) throw EacUtils(StatusText(*s));
}

// Returns true or throws; it never returns false. The connection is closed first so that the new
// credentials and path apply to a fresh opening.
bool TacUtils::conecta(TDBConnection& conexao, const std::string& caminho) {
  try {
    conexao.Close();
    conexao.User_Name = UsuarioBanco();
    conexao.Password = SenhaBanco();
    conexao.Database = caminho;
    conexao.CharacterSet = "UTF8";  // the engine converts to the WIN1252 columns
    conexao.Open();
    return true;
  } catch (const std::exception& e) {
    throw EacUtils(std::string("Não foi possível a conexão com o banco de dados, \r"
                               "por favor entre em contato com o suporte técnico. ") +
                   e.what());
  }
}

// Each character is added to the previous cipher value modulo 255, then XORed with the next key
// character; a random first byte starts the chain. With start 16, key "K" (75) and text "A" (65):
// 16 + 65 = 81, and 81 xor 75 = 26, so the result is "101A". "D" runs this backwards: 26 xor 75 =
// 81, and 81 - 16 = 65.
std::string TacUtils::CriptDecript(const std::string& acao, const std::string& fonte,
                                   const std::string& chave) {
  if (acao != "E" && acao != "D") return "";
  const QString k = Q(chave);
  if (k.isEmpty()) throw EConvertError("A chave de criptografia não pode ser vazia.");
  const QString src = Q(fonte);
  const int n = static_cast<int>(k.size());
  auto hexValue = [&](const QString& pair) {
    bool ok = false;
    // A pair cut to one character counts as invalid, like one with a non-hexadecimal character.
    int v = pair.size() == 2 ? pair.toInt(&ok, 16) : 0;
    if (!ok) throw EConvertError("'" + S(pair) + "' não é um valor hexadecimal válido.");
    return v;
  };
  if (acao == "E") {
    // Drawn anew each time, so the same text and key usually give different results; it is written
    // first because deciphering needs it.
    int offset = static_cast<int>(QRandomGenerator::global()->bounded(256));
    QString out = QString("%1").arg(offset, 2, 16, QChar('0')).toUpper();
    int p = 0;
    for (QChar c : src) {
      // Walks the key from 1 to n and starts over, so a short key repeats along the text.
      p = p < n ? p + 1 : 1;
      int v = ((offset + c.unicode()) % 255) ^ k[p - 1].unicode();
      out += QString("%1").arg(v, 2, 16, QChar('0')).toUpper();
      // The value just written becomes the next offset, so the pairs have to be deciphered in
      // order.
      offset = v;
    }
    return S(out);
  }
  // "D"
  if (src.size() < 2) throw EConvertError("'" + fonte + "' não é um texto cifrado válido.");
  int offset = hexValue(src.mid(0, 2));
  // the offset alone is what an empty text enciphers to
  if (src.size() == 2) return "";
  int q = 3;
  int p = 0;
  QString out;
  do {
    int v = hexValue(src.mid(q - 1, 2));
    p = p < n ? p + 1 : 1;
    int t = v ^ k[p - 1].unicode();
    // Undoes the modulo: with offset 200, "A" (65) was stored as 265 % 255 = 10, and 10 + 255 -
    // 200 gives 65 again. When t equals the offset the result is 255.
    int code = t > offset ? t - offset : t + 255 - offset;
    out += QChar(static_cast<char16_t>(code));
    offset = v;
    q += 2;
  } while (q < src.size());
  return S(out);
}

std::string TacUtils::RemoveCarecter(const std::string& texto, const std::string& caracteres) {
  QString t = Q(texto);
  // `caracteres` is a set, not a phrase: every occurrence of each of its characters goes.
  for (QChar c : Q(caracteres)) t.remove(c);
  return S(t);
}

std::string TacUtils::RemoveAcento(const std::string& texto) {
  // The two tables pair up by position, so an entry added to one needs its partner at the same
  // place in the other. "&" becomes "e".
  static const QString de = QString::fromUtf8("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ&");
  static const QString para = QString::fromUtf8("aaeouaoaeioucuAAEOUAOAEIOUCUe");
  QString t = Q(texto);
  for (QChar& c : t) {
    auto i = de.indexOf(c);
    if (i >= 0) c = para[i];
  }
  return S(t);
}

std::string TacUtils::FormataTexto(const std::string& texto, int tamanho, bool direita,
                                   const std::string& caracter) {
  QString padStr = Q(caracter);
  QChar pad = padStr.isEmpty() ? QChar(' ') : padStr[0];
  // Only an ASCII letter or digit is taken as padding here and anything else turns into a blank;
  // FormataTextoPreenchido accepts other characters.
  if (!(pad.unicode() < 128 && std::isalnum(static_cast<unsigned char>(pad.unicode())))) pad = ' ';
  return FormataTextoPreenchido(texto, tamanho, direita, static_cast<char>(pad.unicode()));
}

// Produces a field of exactly `tamanho` characters. "abc" at width 5 with "0" gives "ABC00" when
// `direita` is true and "00ABC" when false; at width 2 it gives "AB" and "BC", so the cut falls on
// the side that would be padded.
std::string TacUtils::FormataTextoPreenchido(const std::string& texto, int tamanho, bool direita,
                                             char preenchimento) {
  const QChar pad = QChar::fromLatin1(preenchimento);
  // Upper case comes before the accent table is used, since that table holds capitals only.
  QString t = Q(texto).trimmed().toUpper();
  static const QString permitidos = QString::fromUtf8(" `~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");
  static const QString comAcento = QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ");
  static const QString semAcento = QString::fromUtf8("AAAAACEEEEIIIINOOOOOUUUU");
  for (QChar& c : t) {
    const ushort u = c.unicode();
    if (u < 128 && (std::isalnum(static_cast<unsigned char>(u)) || permitidos.contains(c)))
      continue;
    auto i = comAcento.indexOf(c);
    // A character outside both lists becomes one blank instead of vanishing, so the positions of
    // the rest do not shift.
    c = i >= 0 ? semAcento[i] : QChar(' ');
  }
  int n = std::max(tamanho, 0);
  int p = std::max(n - static_cast<int>(t.size()), 0);
  QString r = direita ? t.left(n) + QString(p, pad) : QString(p, pad) + t.right(n);
  return S(r.toUpper());
}

std::string TacUtils::MascaraCNPJ(const std::string& texto) {
  QString s = Q(RemoveCarecter(texto, ".,-/"));
  // More than 12 characters take the CNPJ form, fewer the CPF form: "12345678000195" gives
  // "12.345.678/0001-95" and "12345678909" gives "123.456.789-09". Short input still gets all its
  // separators.
  if (s.size() > 12)
    return S(Copy(s, 1, 2) + "." + Copy(s, 3, 3) + "." + Copy(s, 6, 3) + "/" + Copy(s, 9, 4) + "-" +
             Copy(s, 13, 2));
  return S(Copy(s, 1, 3) + "." + Copy(s, 4, 3) + "." + Copy(s, 7, 3) + "-" + Copy(s, 10, 2));
}

std::string TacUtils::MascaraCEP(const std::string& texto) {
  QString s = Q(RemoveCarecter(texto, "-.,"));
  return S(Copy(s, 1, 5) + "-" + Copy(s, 6, 3));
}

std::string TacUtils::MascaraCasasDecimais(int casas) {
  // Outside 1 to 5 places there is no mask; 2 gives "#,###,##0.00".
  if (casas < 1 || casas > 5) return "";
  return "#,###,##0." + std::string(static_cast<size_t>(casas), '0');
}

std::string TacUtils::CalculaModulo11(const std::string& digitos, int pesoMaximo) {
  const int r = RestoModulo11(digitos, pesoMaximo);
  // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both yield "0".
  return std::to_string(r > 1 ? 11 - r : 0);
}

// Weights run from the last digit leftwards, from 2 up to `pesoMaximo` and then from 2 again. For
// "123" with a maximum of 9: 3*2 + 2*3 + 1*4 = 16, remainder 5, and CalculaModulo11 turns that
// into "6".
int TacUtils::RestoModulo11(const std::string& digitos, int pesoMaximo) {
  int peso = 2;
  long soma = 0;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    if (!std::isdigit(static_cast<unsigned char>(*it)))
      throw EConvertError("'" + std::string(1, *it) + "' não é um valor inteiro válido.");
    soma += (*it - '0') * peso;
    peso = peso < pesoMaximo ? peso + 1 : 2;
  }
  return static_cast<int>(soma % 11);
}

bool TacUtils::ValidaDocumento(const std::string& numero, const std::string& uf, TDocumento tipo) {
  std::string n = RemoveCarecter(numero, "./-");
  // An empty number passes, so a caller that requires the document must check for that itself.
  if (n.empty()) return true;
  switch (tipo) {
    case TDocumento::dcCNPJ:
      // The validators answer with the text of the problem, so an empty answer means valid.
      return ValidarCNPJ(n).empty();
    case TDocumento::dcCPF:
      return ValidarCPF(n).empty();
    case TDocumento::dcIE:
      return ValidarIE(n, uf).empty();
  }
  return false;
}

// The exponent is a power of ten: -2 keeps two decimal places, 0 gives a whole number and 2 gives
// a multiple of 100.
TDecimal TacUtils::kvRoundTo(int expoente, const TDecimal& valor) {
  if (expoente <= 0) {
    if (-expoente >= TDecimal::kMaxScale) return valor;
    return valor.Round(-expoente);
  }
  if (expoente > 30) return TDecimal();
  TDecimal p = 1;
  for (int i = 0; i < expoente; ++i) p = p * TDecimal(10);
  // Dividing to scale 0 drops the lower digits and the product restores the magnitude.
  return valor.Div(p, 0) * p;
}

std::string TacUtils::acertaTamanho(const std::string& texto, int tamanho, bool direita) {
  QString t = Q(texto);
  int n = std::clamp(tamanho, 0, 255);
  // Only ever lengthens: a text already at or over the width comes back uncut, and the width
  // itself is capped at 255.
  if (t.size() >= n) return texto;
  QString pad(n - static_cast<int>(t.size()), ' ');
  return S(direita ? t + pad : pad + t);
}

std::string TacUtils::geraHex(unsigned char b) {
  return S(QString("%1").arg(static_cast<int>(b), 2, 16, QChar('0')).toUpper());
}

// Backspace passes too, so a key filter built on this still allows erasing.
bool TacUtils::eNumero(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '\b'; }

void TacUtils::SetPathEXE(const std::string& pasta) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pathExe = pasta;
}

std::string TacUtils::PathEXE() {
  std::string dir;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    dir = g_pathExe;
  }
  if (dir.empty()) {
    std::error_code ec;
    // Without a folder set by SetPathEXE, the link to the running program, a Linux facility, gives
    // its folder.
    dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
  }
  // The closing slash is guaranteed because callers such as PathTemp append names directly.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string TacUtils::PathTemp() {
  std::string p = PathEXE() + "temp/";
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p;
}

std::string TacUtils::PathWaitGif() {
  std::string p = PathTemp() + "KvWait.gif";
  return std::filesystem::exists(p) ? p : "";
}

bool TacUtils::estaConectadoInternet(bool mostraMensagem) {
  bool up = false;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    // The loopback interface says nothing about a network, so it is left out.
    if (e.path().filename() == "lo") continue;
    std::ifstream f(e.path() / "operstate");
    std::string state;
    f >> state;
    // One interface in state "up" is enough. This tells of the local link only, not whether the
    // Internet answers.
    if (state == "up") up = true;
  }
  // A message box needs a QApplication; a program running without one gets just the return value.
  if (!up && mostraMensagem && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QMessageBox::information(nullptr, QString::fromUtf8("Atenção."),
                             QString::fromUtf8("Este computador não está conectado à Internet.\n"
                                               "Por favor conecte-o e tente novamente."));
  return up;
}

void TacUtils::navegaWeb(const std::string& endereco) {
  // the address is one argument of the desktop's opener, never a shell text
  QProcess::startDetached("xdg-open", {Q(endereco)});
}

// Switches a form between its list and its data page, with searching disabled while editing; a
// null widget is skipped.
void TacUtils::ControlDetail(QWidget* abaLista, QWidget* abaDados, QWidget* pesquisa,
                             bool editando) {
  if (abaDados) abaDados->setVisible(editando);
  if (abaLista) abaLista->setVisible(!editando);
  if (pesquisa) pesquisa->setEnabled(!editando);
}

void TacUtils::foco(QWidget* controle, const std::string& acao) {
  // Other kinds of widget, and null, keep their style, as does an `acao` other than "E" or "S".
  if (!controle || !(qobject_cast<QLineEdit*>(controle) || qobject_cast<QComboBox*>(controle)))
    return;
  if (acao == "E")
    controle->setStyleSheet("background-color: #FFFBF0; color: red; font-weight: bold;");
  else if (acao == "S")
    controle->setStyleSheet("background-color: white; color: black; font-weight: normal;");
}

namespace {
// Paints a selected cell's background in the suite's selection colour and leaves the text to
// the grid's own drawing.
class TSelectGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Works on a copy because the option is const.
    QStyleOptionViewItem o(option);
    if (o.state & QStyle::State_Selected) {
      const QColor cor(TacUtils::CorSelecaoGrid());
      p->fillRect(o.rect, cor);
      // With the flag cleared, the base class does not paint its own highlight over the colour
      // just filled in.
      o.state &= ~QStyle::State_Selected;
      o.backgroundBrush = QBrush(cor);
    }
    QStyledItemDelegate::paint(p, o, index);
  }
};
}  // namespace

void TacUtils::SelectGrid(QTableView* grid) {
  // The grid is made the delegate's parent because setItemDelegate does not take ownership; it is
  // deleted along with the grid.
  if (grid) grid->setItemDelegate(new TSelectGridDelegate(grid));
}

void TacUtils::AlargaColunas(QTableView* grid, int maximo) {
  if (!grid || !grid->model()) return;
  QHeaderView* h = grid->horizontalHeader();
  const QAbstractItemView* vista = grid;  // the table's own override is protected
  for (int c = 0; c < grid->model()->columnCount(); ++c) {
    if (grid->isColumnHidden(c)) continue;
    const int precisa =
        std::min(maximo, std::max(h->sectionSizeHint(c), vista->sizeHintForColumn(c)));
    // Columns are only widened: with a limit of 300, one needing 500 gets 300, while one already
    // 350 wide stays as it is.
    if (grid->columnWidth(c) < precisa) grid->setColumnWidth(c, precisa);
  }
}

void TacUtils::ColunasInteiras(QTableView* grid) {
  if (!grid || !grid->model()) return;
  AlargaColunas(grid);
  // Repeats the widening after each reset of the model. With the grid as context the connection
  // ends when the grid is destroyed, so the captured pointer is not used afterwards. It is tied to
  // the present model; a grid given another one needs a new call.
  QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid,
                   [grid] { AlargaColunas(grid); });
}
