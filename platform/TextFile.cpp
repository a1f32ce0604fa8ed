/*
 * Loads text files in layers: raw bytes, then UTF-8 text, then lines, each loader calling the one
 * before it. So the file errors arise in the byte loader, and decoding and splitting work as well
 * on text already in memory.
 */
#include "platform/TextFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/ZUZaUtil.h"

namespace {

std::string DecodificarUTF16(std::string_view b, bool bigEndian) {
  const std::string substituto = CodigoParaUTF8(0xFFFD);
  std::string out;
  out.reserve(b.size());
  auto unidade = [&](std::size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(b[i]), c = static_cast<unsigned char>(b[i + 1]);
    return bigEndian ? char32_t(a << 8 | c) : char32_t(c << 8 | a);
  };
  std::size_t i = 0;
  for (; i + 1 < b.size(); i += 2) {
    char32_t u = unidade(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
      char32_t v = unidade(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        // The bytes 3D D8 00 DE, little-endian, are the units D83D and DE00: 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        out += CodigoParaUTF8(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner uses up only its own two bytes, so the unit after it is
    // still decoded.
    out += (u >= 0xD800 && u <= 0xDFFF) ? substituto : CodigoParaUTF8(u);
  }
  if (i < b.size()) out += substituto;
  return out;
}

}  // namespace

std::string DecodificarBytesTexto(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextoParaUTF8(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return DecodificarUTF16(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return DecodificarUTF16(bytes.substr(2), true);
  return TextoParaUTF8(bytes);
}

std::vector<std::string> DividirLinhas(std::string_view text) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    linhas.emplace_back(text.substr(inicio, i - inicio));
    // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    inicio = i + 1;
  }
  if (inicio < text.size()) linhas.emplace_back(text.substr(inicio));
  return linhas;
}

std::string CarregarBytesArquivo(const std::string& caminho) {
  std::error_code ec;
  // An error while looking the path up also gives false here, and so the same message.
  if (!std::filesystem::exists(caminho, ec)) throw ETextFile("Arquivo não encontrado: " + caminho);
  // On Linux a stream can open a directory and fail only when read, so it is refused beforehand.
  if (std::filesystem::is_directory(caminho, ec))
    throw ETextFile("Não foi possível ler o arquivo: " + caminho);
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw ETextFile("Não foi possível ler o arquivo: " + caminho);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) throw ETextFile("Não foi possível ler o arquivo: " + caminho);
  return bytes;
}

std::string CarregarTextoArquivo(const std::string& caminho) {
  return DecodificarBytesTexto(CarregarBytesArquivo(caminho));
}

std::vector<std::string> CarregarLinhasArquivo(const std::string& caminho) {
  return DividirLinhas(CarregarTextoArquivo(caminho));
}

std::string CarregarTextoArquivoCRLF(const std::string& caminho) {
  std::string texto;
  for (const auto& linha : CarregarLinhasArquivo(caminho)) texto += linha + "\r\n";
  return texto;
}
