/*
 * Works on text byte by byte, splits paths, converts Base64 and writes whole files. Case and blank
 * handling covers ASCII only and ignores the locale, so the bytes of UTF-8 letters pass through
 * unchanged. GravarArquivoInteiro first tries an unnamed file that is linked into place, then
 * falls back to a temporary name renamed over the target. Both routes take their temporary names
 * from NomeTemporario, whose counter and stored process id are the only state kept between calls.
 */
#include "dfe/core/internal/ZEVaVArTexto.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/ZUZaUtil.h"

namespace zevavar_interno {

namespace {
// Accented letters are left alone, so comparisons built on this treat "É" and "é" as different.
char Baixa(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char Alta(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool EhBranco(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
}  // namespace

// Narrows the half-open range [b, e) from both ends; a text of blanks alone ends with b == e and
// gives an empty string.
std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && EhBranco(s[b])) ++b;
  while (e > b && EhBranco(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string Maiusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Alta(c);
  return r;
}

std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Baixa(c);
  return r;
}

bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Baixa(a[i]) != Baixa(b[i])) return false;
  return true;
}

// An empty prefix matches any text.
bool ComecaComSemCaixa(std::string_view texto, std::string_view prefixo) {
  return texto.size() >= prefixo.size() && IgualSemCaixa(texto.substr(0, prefixo.size()), prefixo);
}

std::string SomenteNumeros(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

std::string ApenasLetrasEDigitos(std::string_view s) {
  std::string r;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    // bytes of multi-byte UTF-8 letters are kept; none of them is a path separator
    if ((c >= '0' && c <= '9') || (Baixa(c) >= 'a' && Baixa(c) <= 'z') || u >= 0x80) r += c;
  }
  return r;
}

std::string SubstituirTodos(std::string s, std::string_view de, std::string_view para) {
  // An empty search text is found at every position, so the loop below would not end.
  if (de.empty()) return s;
  std::size_t p = 0;
  while ((p = s.find(de, p)) != std::string::npos) {
    s.replace(p, de.size(), para);
    // Skips what was just inserted, so replacing "a" by "aa" ends, and "aaa" with "aa" replaced by
    // "a" gives "aa", not "a".
    p += para.size();
  }
  return s;
}

// Accepts LF and CRLF endings. "a\r\n\nb\n" gives "a", "" and "b": inner empty lines stay, but the
// last line break adds no extra line.
std::vector<std::string> DividirLinhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::size_t ini = 0;
  while (ini < texto.size()) {
    std::size_t nl = texto.find('\n', ini);
    std::string l = texto.substr(ini, nl == std::string::npos ? std::string::npos : nl - ini);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linhas.push_back(l);
    if (nl == std::string::npos) break;
    ini = nl + 1;
  }
  return linhas;
}

// Ends each line with LF, the last one too, so splitting and joining a CRLF text changes its line
// endings.
std::string JuntarLinhas(const std::vector<std::string>& linhas) {
  std::string r;
  for (const auto& l : linhas) r += l + "\n";
  return r;
}

std::string FormatarVersao(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Both separators become a dot, so "1.234,56" turns into "1.234.56" and is refused: thousands
// separators are not supported. v may change even when the result is false, as "12x" stores 12
// before the end check fails.
bool LerNumero(std::string_view s, double& v) {
  std::string t = Trim(s);
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  // from_chars accepts a leading minus but not a plus.
  if (*b == '+') ++b;
  // The fixed format leaves an exponent unread, so "1e3" stops at the "e" and fails the test that
  // the whole text was used. Parsing does not depend on the locale.
  auto [p, ec] = std::from_chars(b, e, v, std::chars_format::fixed);
  return ec == std::errc() && p == e;
}

std::string PastaAplicacao() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  // readlink adds no terminating zero, so the length comes from n.
  std::string p(buf, static_cast<std::size_t>(n));
  std::size_t barra = p.rfind('/');
  return barra == std::string::npos ? "./" : p.substr(0, barra + 1);
}

std::string ComDelimitador(const std::string& pasta) {
  if (pasta.empty() || pasta.back() == '/') return pasta;
  return pasta + "/";
}

// Together with ExtrairNomeArquivo this splits at the last slash without losing a character:
// "/a/b.xml" gives "/a/" and "b.xml", while "b.xml" gives "" and "b.xml".
std::string ExtrairPasta(const std::string& nomeArquivo) {
  std::size_t barra = nomeArquivo.rfind('/');
  return barra == std::string::npos ? std::string() : nomeArquivo.substr(0, barra + 1);
}

std::string ExtrairNomeArquivo(const std::string& nomeArquivo) {
  std::size_t barra = nomeArquivo.rfind('/');
  return barra == std::string::npos ? nomeArquivo : nomeArquivo.substr(barra + 1);
}

bool LerArquivo(const std::string& nome, std::string& conteudo) {
  std::ifstream in(nome, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // An empty file sets the fail bit of ss, which is not tested, so it still yields an empty text
  // and true.
  ss << in.rdbuf();
  conteudo = ss.str();
  return true;
}

std::string CodificarBase64(std::string_view bytes) {
  if (bytes.empty()) return "";
  // The extra byte holds the terminating zero that EVP_EncodeBlock writes; resize then drops it.
  // For 33 bytes the buffer is 45 and the result 44.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool DecodificarBase64(std::string_view texto, std::string& bytes) {
  std::string limpo;
  for (char c : texto)
    if (!EhBranco(c)) limpo += c;
  // Cleared before the checks, so a failed decode leaves bytes empty.
  bytes.clear();
  if (limpo.empty()) return true;
  if (limpo.size() % 4 != 0) return false;
  std::string out(limpo.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(limpo.data()),
                          static_cast<int>(limpo.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts padding as decoded zero bytes. "TQ==" returns 3, and the two padding
  // signs cut it to the one byte "M".
  std::size_t pad = 0;
  if (limpo.back() == '=') ++pad;
  if (limpo.size() >= 2 && limpo[limpo.size() - 2] == '=') ++pad;
  out.resize(static_cast<std::size_t>(n) - pad);
  bytes = out;
  return true;
}

std::string CifraXOR(std::string_view texto, std::string_view chave) {
  std::string r(texto);
  if (texto.empty() || chave.empty()) return r;
  for (std::size_t i = 0; i < r.size(); ++i) {
    char k = chave[i % chave.size()];
    // A byte equal to its key byte is kept, since XOR would make it zero. Text without zero bytes
    // is restored by a second call with the same key: 'A' under 'b' becomes '#', and '#' becomes
    // 'A' again.
    if (r[i] != k) r[i] = static_cast<char>(r[i] ^ k);
  }
  return r;
}

std::string ParaUTF8(std::string_view bytes) { return ::TextoParaUTF8(bytes); }

bool DeclaraUTF8(std::string_view xml) {
  std::string ini = Minusculas(xml.substr(0, 50));
  // The search for "utf-8" starts at "encoding", so one that stands earlier does not count.
  std::size_t p = ini.find("encoding");
  return p != std::string::npos && ini.find("utf-8", p) != std::string::npos;
}

namespace {

// Through a temporary name beside the target, renamed over it once whole.
void GravarPorNomeTemporario(const std::string& nome, const std::string& conteudo) {
  // The temporary file lies in the target's folder because rename replaces a file atomically only
  // within one file system.
  std::string tmp = NomeTemporario(nome);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Não foi possível criar o arquivo: " + nome);
    out << conteudo;
    // closed here so that a write the disk refuses at the close is seen too
    out.close();
    if (!out) {
      std::remove(tmp.c_str());
      throw std::runtime_error("Não foi possível gravar o arquivo: " + nome);
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, nome, ec);
  if (ec) {
    std::remove(tmp.c_str());
    throw std::runtime_error("Não foi possível gravar o arquivo: " + nome + " (" + ec.message() +
                             ")");
  }
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. An interrupted
// call is repeated, and a result of zero counts as failure instead of looping forever.
bool EscreverTudo(int fd, const std::string& conteudo) {
  const char* p = conteudo.data();
  std::size_t falta = conteudo.size();
  while (falta > 0) {
    const ssize_t n = ::write(fd, p, falta);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    falta -= static_cast<std::size_t>(n);
  }
  return true;
}

// Gravado and Existe both mean that the content is in place under its final name; the second says
// an older file was replaced. Only Indisponivel leaves work for the caller.
enum class TSemNome { Gravado, Existe, Indisponivel };

// The file written without a name in its folder (O_TMPFILE) and named once whole: no reader
// sees part of it, and the folder gets one entry instead of a temporary one renamed (the
// cost of writing many small files). Indisponivel where the system cannot (another file
// system, no /proc), Existe where the name is taken (the caller replaces it).
TSemNome GravarSemNome(const std::string& nome, const std::string& conteudo) {
  const std::string pasta = std::filesystem::path(nome).parent_path().string();
  const int fd =
      ::open(pasta.empty() ? "." : pasta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return TSemNome::Indisponivel;
  if (!EscreverTudo(fd, conteudo)) {
    ::close(fd);  // unnamed, it goes with its descriptor
    throw std::runtime_error("Não foi possível gravar o arquivo: " + nome);
  }
  char proprio[40];
  std::snprintf(proprio, sizeof proprio, "/proc/self/fd/%d", fd);
  TSemNome r = TSemNome::Gravado;
  // linkat does not overwrite, hence the EEXIST branch. AT_SYMLINK_FOLLOW is needed because the
  // /proc entry is a symbolic link to the open file, and the file itself must get the name.
  if (::linkat(AT_FDCWD, proprio, AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    if (errno != EEXIST) {
      ::close(fd);
      return TSemNome::Indisponivel;
    }
    // named beside the target, then renamed over it as any replaced file
    const std::string tmp = NomeTemporario(nome);
    if (::linkat(AT_FDCWD, proprio, AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      ::close(fd);
      return TSemNome::Indisponivel;
    }
    if (::rename(tmp.c_str(), nome.c_str()) != 0) {
      // The message is taken first because unlink and close may change errno.
      const std::string erro = std::strerror(errno);
      ::unlink(tmp.c_str());
      ::close(fd);
      throw std::runtime_error("Não foi possível gravar o arquivo: " + nome + " (" + erro + ")");
    }
    r = TSemNome::Existe;
  }
  if (::close(fd) != 0) {
    ::unlink(nome.c_str());
    throw std::runtime_error("Não foi possível gravar o arquivo: " + nome);
  }
  return r;
}

}  // namespace

std::string NomeTemporario(const std::string& nome) {
  // The process id separates programs and the atomic counter separates threads and calls, giving
  // names such as "nota.xml.tmp4210_1".
  static std::atomic<unsigned> seq{0};
  static const std::string processo = std::to_string(::getpid());
  return nome + ".tmp" + processo + "_" + std::to_string(++seq);
}

void GravarArquivoInteiro(const std::string& nome, const std::string& conteudo, bool criarPasta) {
  // Indisponivel does not tell a missing folder from a system without unnamed files, so the folder
  // is checked only after this first try and the write is then repeated.
  TSemNome r = GravarSemNome(nome, conteudo);
  if (r == TSemNome::Indisponivel && criarPasta) {
    // a folder made only when the file finds none: no look at the folder before each file
    const std::filesystem::path pasta = std::filesystem::path(nome).parent_path();
    if (!pasta.empty() && !std::filesystem::is_directory(pasta)) {
      std::filesystem::create_directories(pasta);
      r = GravarSemNome(nome, conteudo);
    }
  }
  // Last resort, and also where a folder still missing without criarPasta turns into an exception.
  if (r == TSemNome::Indisponivel) GravarPorNomeTemporario(nome, conteudo);
}

}  // namespace zevavar_interno
