#pragma once
// Compressed payloads of the web services: the DF-e distribution's documents (gzip) and the
// national NFS-e service's documents (gzip both ways). Decompactar recognises gzip, zlib and zip
// data by their first bytes; a zip gives its first file. The output is capped so that a hostile
// payload cannot exhaust memory: a larger result, unknown data or a corrupt stream raises
// EZUZaCompressao with the operator's text, and no partial result is returned.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EZUZaCompressao : public std::runtime_error {
 public:
  explicit EZUZaCompressao(const std::string& msg) : std::runtime_error(msg) {}
};

enum class TZUZaFormatoCompressao { fcDesconhecido, fcGZip, fcZLib, fcZip };

inline constexpr std::size_t kLimiteDescompactacaoPadrao = 64u * 1024u * 1024u;

TZUZaFormatoCompressao FormatoCompressao(std::string_view dados);
std::string Descompactar(std::string_view dados, std::size_t limite = kLimiteDescompactacaoPadrao);
// A single gzip member with the given zlib level (0-9, -1 for the library's default).
std::string CompactarGZip(std::string_view dados, int nivel = -1);

// A file inside a zip archive: its name there (folders separated by "/") and its bytes.
struct TZUZaArquivoZip {
  std::string Nome;
  std::string Conteudo;
  bool operator==(const TZUZaArquivoZip&) const = default;
};

// A zip archive (deflate) holding the files in the given order.
std::string CompactarZip(const std::vector<TZUZaArquivoZip>& arquivos);
// Every file of a zip archive, folders skipped, in the archive's order; their sizes together are
// capped by `limite`. Raises EZUZaCompressao as Descompactar does, also for an archive that
// holds no file.
std::vector<TZUZaArquivoZip> DescompactarZipArquivos(
    std::string_view dados, std::size_t limite = kLimiteDescompactacaoPadrao);
