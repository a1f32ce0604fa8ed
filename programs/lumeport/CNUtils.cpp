/*
 * Most text, mask and check-digit calls hand their work to TacUtils after choosing its arguments,
 * while the archive and PDF calls share the file helpers of the unnamed namespace. A compressed
 * blob is written to disk by GravarArquivo, then DescompactarRemovendo has Extrair read it back,
 * check its names and write its entries through GravarArquivo again. The helpers report trouble by
 * throwing; the public methods turn that into false or into an ECNUtils with their own prefix. The
 * address list is the one piece of changeable state shared between calls, kept under g_mutex.
 */
#include "programs/lumeport/CNUtils.h"

#include <curl/curl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>

#include "app/core/acClassUtils.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"

namespace fs = std::filesystem;

namespace {

// Held just while the list is copied in or out. IsNetConected walks its own copy, so its slow
// connection attempts never block SetEnderecosConexao, and a list set meanwhile counts from the
// next call on.
std::mutex g_mutex;
// A public search site, the government's portal and the national NF-e portal: any of them
// answering means the way out works.
std::vector<std::string> g_enderecos = {"https://www.google.com", "https://www.gov.br",
                                        "https://www.nfe.fazenda.gov.br"};

std::string LerArquivo(const std::string& nome) {
  std::ifstream f(nome, std::ios::binary);
  if (!f) throw ECNUtils("Não foi possível ler o arquivo " + nome);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The whole content or nothing: written beside the file, then renamed over it.
void GravarArquivo(const fs::path& nome, const std::string& conteudo) {
  if (nome.has_parent_path()) fs::create_directories(nome.parent_path());
  // The process id keeps two programs writing the same target from sharing a temporary, and a
  // temporary in the target's own folder lets the rename stay within one file system.
  const fs::path temp = nome.string() + ".tmp" + std::to_string(getpid());
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    // Closed before the test because buffered bytes may fail only when flushed. A file that could
    // not be opened is caught here too: its stream is already in a failed state and write does
    // nothing.
    f.close();
    if (!f) {
      std::error_code ec;
      fs::remove(temp, ec);
      throw ECNUtils("Não foi possível gravar o arquivo " + nome.string());
    }
  }
  fs::rename(temp, nome);
}

// The name of an entry inside the folder, or nothing when it would leave it.
std::optional<fs::path> DentroDaPasta(std::string nome) {
  // Done before the path is split: on Linux a backslash is an ordinary character, so "..\fora.txt"
  // would count as one harmless name instead of ".." and "fora.txt".
  for (char& c : nome)
    if (c == '\\') c = '/';  // archives made on Windows
  const fs::path p(nome);
  // "C:/x" is a relative path to a POSIX fs::path, so the drive letter has to be looked for by
  // hand in the second character.
  if (nome.empty() || p.is_absolute() || p.has_root_name() || (nome.size() > 1 && nome[1] == ':'))
    return std::nullopt;
  // A ".." anywhere refuses the name, even in "a/../b.txt", which would end up inside. Normalizing
  // afterwards therefore has just "." parts and doubled slashes to tidy: "./a//b" becomes "a/b".
  for (const auto& parte : p)
    if (parte == "..") return std::nullopt;
  return p.lexically_normal();
}

// Every file of the archive into the folder; all names are checked before the first write,
// and files written before a failure are removed again.
void Extrair(const std::string& arquivoZip, const std::string& pastaSaida) {
  // All contents are unpacked in memory first, so data that is no archive throws while the output
  // folder is still untouched.
  const std::vector<TZUZaArquivoZip> arquivos = DescompactarZipArquivos(LerArquivo(arquivoZip));
  std::vector<fs::path> destinos;
  for (const TZUZaArquivoZip& a : arquivos) {
    std::optional<fs::path> p = DentroDaPasta(a.Nome);
    if (!p) throw ECNUtils("Arquivo compactado com caminho fora da pasta: " + a.Nome);
    destinos.push_back(fs::path(pastaSaida) / *p);
  }
  std::vector<fs::path> gravados;
  try {
    for (std::size_t i = 0; i < arquivos.size(); ++i) {
      GravarArquivo(destinos[i], arquivos[i].Conteudo);
      // Noted only after its write succeeded; GravarArquivo deletes its own temporary when the
      // writing fails.
      gravados.push_back(destinos[i]);
    }
  } catch (...) {
    std::error_code ec;
    for (const fs::path& g : gravados) fs::remove(g, ec);
    throw;
  }
}

bool DescompactarRemovendo(const std::string& arquivoZip, const std::string& pastaSaida,
                           bool removerSeFalhar) {
  try {
    Extrair(arquivoZip, pastaSaida);
    fs::remove(arquivoZip);
    return true;
  } catch (const std::exception&) {
    // removerSeFalhar is true when the caller wrote the archive itself. Left behind, a bad one
    // would be found and reused by the next call of the form with Decode; an archive that was
    // there before the call stays after a failure.
    std::error_code ec;
    if (removerSeFalhar) fs::remove(arquivoZip, ec);
    return false;
  }
}

// The first member named "pdf" in any case, depth first.
std::optional<QJsonValue> MembroPDF(const QJsonValue& v) {
  if (v.isObject()) {
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
      if (it.key().toUpper() == "PDF") return it.value();
    // A second pass, so that an object's own member wins over nested ones:
    // {"a":{"PDF":"x"},"pdf":"y"} gives "y" although "a" comes first.
    for (auto it = o.begin(); it != o.end(); ++it)
      if (auto r = MembroPDF(it.value())) return r;
  } else if (v.isArray()) {
    for (const QJsonValue& e : v.toArray())
      if (auto r = MembroPDF(e)) return r;
  }
  return std::nullopt;
}

}  // namespace

std::string TCNUtils::RemoveCaracter(const std::string& str, const std::string& Letra) {
  return TacUtils::RemoveCarecter(str, Letra);
}

std::string TCNUtils::MascaraCNPJ(const std::string& CNPJ, bool Format) {
  return Format ? TacUtils::MascaraCNPJ(CNPJ) : RemoveCaracter(CNPJ, ".,-/");
}

std::string TCNUtils::MascaraCEP(const std::string& CEP, bool Format) {
  return Format ? TacUtils::MascaraCEP(CEP) : RemoveCaracter(CEP, "-.,");
}

std::string TCNUtils::adjustParameter(const std::string& iParam) {
  // The order of the three replacements is free, since no mark contains a character that a later
  // one replaces: "a/b#c%d" goes through "a[&]b#c%d" and "a[&]b(&)c%d" to "a[&]b(&)c(@)d".
  return SubstituirTexto(SubstituirTexto(SubstituirTexto(iParam, "/", "[&]"), "#", "(&)"), "%",
                         "(@)");
}

std::string TCNUtils::ParameterAdjust(const std::string& iParam) {
  return SubstituirTexto(SubstituirTexto(SubstituirTexto(iParam, "[&]", "/"), "(&)", "#"), "(@)",
                         "%");
}

std::string TCNUtils::Modulo11(const std::string& Valor, int Base, bool Resto) {
  // For "111444777" and base 10 the weighted sum is 162 and its remainder 8: "8" with Resto,
  // otherwise the digit 11 - 8 = "3".
  return Resto ? std::to_string(TacUtils::RestoModulo11(Valor, Base))
               : TacUtils::CalculaModulo11(Valor, Base);
}

bool TCNUtils::ValidaCPF_CNPJ(const std::string& iValue) {
  const std::string v = Trim(RemoveCaracter(iValue, "./-*"));
  // Must come before Modulo11, which raises EConvertError on a character that is no digit; here
  // such text just answers false.
  if (!isNumeric(v)) return false;
  std::string d;
  if (v.size() == 11) {
    d = v.substr(0, 9);
    // Each digit is appended before the next is computed, because the second sum includes the
    // first digit. Base 10 over nine digits and 11 over ten let the weights rise without starting
    // again: 111444777 gets 3, then 5.
    d += Modulo11(d, 10);
    d += Modulo11(d, 11);
  } else if (v.size() == 14) {
    d = v.substr(0, 12);
    // With base 9 the weights start again at 2 after the eighth digit from the right. 112223330001
    // sums to 102, remainder 3, digit 8; with the 8 appended the sum is 120, remainder 10, digit
    // 1.
    d += Modulo11(d, 9);
    d += Modulo11(d, 9);
  } else {
    return false;
  }
  return d == v;
}

std::string TCNUtils::Criptografia(const std::string& Acao, const std::string& Texto,
                                   const std::string& Chave) {
  return TacUtils::CriptDecript(Acao, Texto, Chave);
}

std::string TCNUtils::geraMD5(const std::string& iTexto) {
  return QCryptographicHash::hash(QByteArray::fromStdString(iTexto), QCryptographicHash::Md5)
      .toHex()
      .toUpper()
      .toStdString();
}

std::string TCNUtils::GetComputerNameFunc() {
  char nome[256] = {};
  // POSIX does not promise a terminator when the name is cut, so the last byte of the zeroed
  // buffer is kept out of reach.
  if (gethostname(nome, sizeof nome - 1) != 0) return "";
  return nome;
}

std::string TCNUtils::getNomeMes(const std::string& iNumero) {
  static const char* const kMeses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                       "Maio",     "Junho",     "Julho",    "Agosto",
                                       "Setembro", "Outubro",   "Novembro", "Dezembro"};
  for (int m = 1; m <= 12; ++m) {
    const std::string n = std::to_string(m);
    // Compared as text, not parsed, so " 1" and "0" match nothing. The m < 10 test keeps "010"
    // from passing as October.
    if (iNumero == n || (m < 10 && iNumero == "0" + n)) return kMeses[m - 1];
  }
  return "";
}

std::vector<std::string> TCNUtils::EnderecosConexao() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_enderecos;
}

void TCNUtils::SetEnderecosConexao(const std::vector<std::string>& Enderecos) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_enderecos = Enderecos;
}

bool TCNUtils::IsNetConected() {
  for (const std::string& endereco : EnderecosConexao()) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    // Only the connection (and, for https, its handshake) is asked for: nothing is sent.
    curl_easy_setopt(curl.get(), CURLOPT_URL, endereco.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    // The limit holds for each address in turn: three that never answer can keep the caller
    // waiting about 15 seconds.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 5L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_perform(curl.get()) == CURLE_OK) return true;
  }
  return false;
}

bool TCNUtils::CompactaArquivo(std::string& iStream, const std::string& iArquivo,
                               const std::string& iPathTemp, bool iApagaArquivo) {
  std::error_code ec;
  if (!fs::is_regular_file(iArquivo, ec)) return false;
  try {
    std::string pasta = iPathTemp;
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    fs::create_directories(pasta.empty() ? "." : pasta);
    const std::string nome = fs::path(iArquivo).filename().string();
    const std::string zip = CompactarZip({{nome, LerArquivo(iArquivo)}});
    const std::string arquivoZip = pasta + nome + ".rar";
    // Written even when iApagaArquivo will delete it at once, so a folder that cannot be written
    // is an error either way. iStream is assigned after this, and keeps its old value when the
    // writing fails.
    GravarArquivo(arquivoZip, zip);
    iStream = zip;
    if (iApagaArquivo) fs::remove(arquivoZip);
  } catch (const std::exception& e) {
    throw ECNUtils(std::string("Erro ao compactar arquivo. \r") + e.what());
  }
  return true;
}

bool TCNUtils::DescompactaArquivo(const std::string& iCampoBlob,
                                  const std::string& iPathNomeArqCompactado,
                                  const std::string& iPathOut, bool Decode) {
  std::error_code ec;
  bool escrito = false;
  // An archive already on disk wins: iCampoBlob and Decode are then not looked at, and escrito
  // stays false so that a failure does not delete a file this call did not make.
  if (!fs::exists(iPathNomeArqCompactado, ec)) {
    try {
      GravarArquivo(iPathNomeArqCompactado, Decode ? DecodificarBase64(iCampoBlob) : iCampoBlob);
    } catch (const std::exception&) {
      return false;
    }
    escrito = true;
  }
  return DescompactarRemovendo(iPathNomeArqCompactado, iPathOut, escrito);
}

bool TCNUtils::DescompactaArquivo(const std::string& iCampoBlob,
                                  const std::string& iPathNomeArqCompactado,
                                  const std::string& iPathOut) {
  try {
    GravarArquivo(iPathNomeArqCompactado, iCampoBlob);
  } catch (const std::exception&) {
    return false;
  }
  return DescompactarRemovendo(iPathNomeArqCompactado, iPathOut, true);
}

bool TCNUtils::OpenPDF(const std::string& aFile, int /*TypeForm*/) {
  std::error_code ec;
  if (!fs::is_regular_file(aFile, ec)) return false;
  // Started apart from this program: the viewer outlives the call, as the desktop's does.
  return QProcess::startDetached("xdg-open", {QString::fromStdString(aFile)});
}

bool TCNUtils::OpenPDF(const std::string& aFile, const std::string& iStream) {
  try {
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(iStream), &erro);
    if (erro.error != QJsonParseError::NoError) throw ECNUtils("Conteúdo JSON inválido.");
    const std::optional<QJsonValue> pdf =
        MembroPDF(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    if (!pdf) throw ECNUtils("Conteúdo JSON sem o membro PDF.");
    // Checked apart because toString gives an empty text for a number or null, which would
    // otherwise be saved as an empty file.
    if (!pdf->isString()) throw ECNUtils("Conteúdo Base64 inválido");
    // Decoding finishes before the file is touched, so refused Base64 leaves no aFile behind.
    GravarArquivo(aFile, DecodificarBase64(pdf->toString().toStdString()));
  } catch (const std::exception& e) {
    throw ECNUtils(std::string("Erro. ") + e.what());
  }
  // Outside the try: once the file is saved, a viewer that does not start is a false, not an
  // ECNUtils. The 0 selects the overload that opens a file.
  return OpenPDF(aFile, 0);
}

std::string TCNUtils::TArquivoXMLToStr(TArquivoXML iValue) {
  // Without a default label, compilers that check enum switches can point out a new TArquivoXML
  // value left without a code.
  switch (iValue) {
    case TArquivoXML::taXMLAutorizado:
      return "1";
    case TArquivoXML::taXMLCancelado:
      return "2";
    case TArquivoXML::taXMLCiencia:
      return "3";
    case TArquivoXML::taXMLConfirmacao:
      return "4";
    case TArquivoXML::taXMLOperacaoNaoRealizada:
      return "5";
    case TArquivoXML::taXMLDesconhecimentoOperacao:
      return "6";
    case TArquivoXML::taXMLCartaCorrecaoNFe:
      return "7";
    case TArquivoXML::taXMLCartaCorrecaoCTe:
      return "8";
    case TArquivoXML::taXMLDesacordoCTe:
      return "9";
    case TArquivoXML::taOutros:
      break;
  }
  return "0";
}

TArquivoXML TCNUtils::TCodigoEventoToTArquivoXML(const std::string& iValue) {
  if (iValue == "210200") return TArquivoXML::taXMLConfirmacao;
  if (iValue == "210220") return TArquivoXML::taXMLDesconhecimentoOperacao;
  if (iValue == "210240") return TArquivoXML::taXMLOperacaoNaoRealizada;
  if (iValue == "610110") return TArquivoXML::taXMLDesacordoCTe;
  if (iValue == "210210") return TArquivoXML::taXMLCiencia;
  return TArquivoXML::taOutros;
}

std::string TCNUtils::FormataTexto(const std::string& Texto, int TamanhoDesejado,
                                   const std::string& CaracterAcrescentar,
                                   bool AcrescentarADireita) {
  // Only the first byte counts. A byte of 128 or more, such as the start of a UTF-8 letter, is
  // refused before isalnum can judge it by the locale, and an unaccepted filler becomes a blank.
  char pad = CaracterAcrescentar.empty() ? ' ' : CaracterAcrescentar[0];
  const bool aceito =
      pad == '#' || pad == '*' || pad == '-' ||
      (static_cast<unsigned char>(pad) < 128 && std::isalnum(static_cast<unsigned char>(pad)));
  return TacUtils::FormataTextoPreenchido(Texto, TamanhoDesejado, AcrescentarADireita,
                                          aceito ? pad : ' ');
}

bool TCNUtils::isNumeric(const std::string& Texto) {
  if (Texto.empty()) return false;
  for (char c : Texto)
    if (c < '0' || c > '9') return false;
  return true;
}
