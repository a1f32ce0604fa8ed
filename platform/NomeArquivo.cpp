#include "platform/NomeArquivo.h"

#include <filesystem>

#include "platform/ZUZaUtil.h"

namespace {

bool CaractereSeguro(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

bool NomeSeguro(std::string_view n, std::size_t maximo) {
  // Not "." or "..", no hidden file, no name a command would read as an option.
  if (n.empty() || n.size() > maximo || n[0] == '.' || n[0] == '-') return false;
  for (char c : n)
    if (!CaractereSeguro(c)) return false;
  return true;
}

[[noreturn]] void Recusar(std::string_view AValor) {
  throw ENomeArquivoInvalido("Nome de arquivo inválido: " + ValorParaMensagem(AValor));
}

}  // namespace

bool NomeArquivoValido(std::string_view AValor) {
  return NomeSeguro(TrimView(AValor), kTamanhoMaximoNomeArquivo);
}

std::string NomeArquivoSeguro(std::string_view AValor) {
  if (!NomeArquivoValido(AValor)) Recusar(AValor);
  return std::string(TrimView(AValor));
}

std::string CaminhoNaPasta(const std::string& APasta, std::string_view ANome) {
  namespace fs = std::filesystem;
  // A file name holds 255 bytes: the stem's bound and the longest suffix of the system.
  if (!NomeSeguro(ANome, 255)) Recusar(ANome);
  std::string pasta = APasta;
  if (pasta.empty()) return std::string(ANome);
  if (pasta.back() != '/') pasta += '/';
  std::string caminho = pasta + std::string(ANome);
  // What the name cannot do by its characters, the joined path must not do either.
  fs::path base = fs::path(pasta).lexically_normal();
  if (!base.has_filename()) base = base.parent_path();
  fs::path arquivo = (base / std::string(ANome)).lexically_normal();
  if (arquivo.parent_path() != base || arquivo.filename() != fs::path(std::string(ANome)))
    Recusar(ANome);
  return caminho;
}

std::string ValorParaMensagem(std::string_view AValor) {
  std::string r = "\"";
  std::size_t n = 0;
  for (std::size_t i = 0; i < AValor.size(); ++n) {
    if (n == 60) {
      r += "...";
      break;
    }
    auto c = static_cast<unsigned char>(AValor[i]);
    char32_t cp = 0;
    std::size_t len = c < 0x80 ? 1 : LerUTF8(AValor, i, cp);
    if (len == 0 || c < 0x20 || c == 0x7F) {
      r += '?';
      i += len == 0 ? 1 : len;
      continue;
    }
    r.append(AValor.substr(i, len));
    i += len;
  }
  return r + "\"";
}
