#pragma once
// Text files of the layouts (XML, TXT, INI) loaded as UTF-8 text. A byte-order mark decides the
// encoding (UTF-8, UTF-16 LE or BE) and is dropped; without one the bytes are UTF-8, and only
// bytes that are not valid UTF-8 are read as Windows-1252, the code page of the older files.
// Lines end at CR LF, LF or CR. A missing or unreadable file raises ETextFile with the operator's
// text and the path; nothing is returned half-read.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ETextFile : public std::runtime_error {
 public:
  explicit ETextFile(const std::string& msg) : std::runtime_error(msg) {}
};

// Bytes of a text file to UTF-8 by the rules above. Malformed UTF-16 (a lone surrogate or an odd
// last byte) gives U+FFFD in its place.
std::string DecodificarBytesTexto(std::string_view bytes);
// The lines of a text; the terminator of the last line is optional and adds no empty line.
std::vector<std::string> DividirLinhas(std::string_view text);

// The whole file as raw bytes, as UTF-8 text, or as lines.
std::string CarregarBytesArquivo(const std::string& caminho);
std::string CarregarTextoArquivo(const std::string& caminho);
std::vector<std::string> CarregarLinhasArquivo(const std::string& caminho);
// The file's lines, each one (the last too) ended by CR LF, as the document readers take a file.
std::string CarregarTextoArquivoCRLF(const std::string& caminho);
