#pragma once
// The INI text of a note as the INI forms (of the NF-e and of the NFS-e) read and write it: a
// read-only view that indexes the text once (sections and keys without regard to ASCII case, the
// first block of a repeated section and the first of a repeated key win) and a writer that keeps
// sections in the order first written. Values in one fixed pt-BR form: decimal comma, dates
// "dd/mm/yyyy" and times "hh:nn:ss", so a file reads the same on every machine.
//
// Values are escaped with "\xHH" (the Windows-1252 code of the character) where the line format
// would otherwise lose them: line breaks, blanks at either end, and a backslash that would read as
// the start of an escape. Reading decodes every "\xHH".
//
// Shared with the INI form of a CT-e (cte/component), which has the same text conventions.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Decimal.h"

namespace nfeini {

// Case-insensitive (ASCII) hash and equality of names.
struct THashNome {
  std::size_t operator()(std::string_view s) const noexcept;
};
struct TIgualNome {
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};
bool NomesIguais(std::string_view a, std::string_view b) noexcept;

// Faults of the INI source: text that is no INI text, a file name that cannot be one or names no
// file, a file that cannot be read.
class EIniForma : public std::runtime_error {
 public:
  explicit EIniForma(const std::string& msg) : std::runtime_error(msg) {}
};

// Whether the text is INI text rather than a file name: it holds "[", "]" and "=".
bool PareceIni(std::string_view t);
// The text as UTF-8: kept when it is UTF-8 already, else read as Windows-1252.
std::string ComoUTF8(const std::string& t);
// The text of an INI file (UTF-8). EIniForma "String INI informada não é válida." for an empty
// name, one longer than 254 characters or holding both "<" and ">"; "Arquivo: <name> não
// encontrado." when there is no such file; the reader's message when it cannot be read.
std::string LerArquivoIni(const std::string& Caminho);

// "\xHH" decoded (HH as a Windows-1252 code, giving its UTF-8 character); other text unchanged.
std::string DecodificarEscapes(std::string_view texto);
// The reverse for one value, as described above.
std::string CodificarValor(std::string_view valor);

// ---------------------------------------------------------------------------------------------
// Reading

class TIniLida {
 public:
  static constexpr std::uint32_t kNenhuma = 0xFFFFFFFFu;

  // Takes the text (UTF-8; escapes decoded here) and indexes it.
  void Carregar(std::string texto);
  // The section's number, kNenhuma when absent.
  std::uint32_t Secao(std::string_view nome) const;
  std::string_view NomeSecao(std::uint32_t secao) const { return FSecoes[secao].Nome; }
  // The value of the section's first key of that name; nullptr when absent.
  const std::string_view* Valor(std::uint32_t secao, std::string_view chave) const;

 private:
  struct TSecao {
    std::string_view Nome;
    std::uint64_t Hash;
    std::uint32_t Inicio = 0, Fim = 0;  // its lines in FEntradas
  };
  struct TEntrada {
    std::uint32_t Secao;
    bool Repetida;  // a later line of a key already given in the section
    std::string_view Chave;
    std::string_view Valor;
    std::uint64_t Hash;
  };
  void Indexar();
  void Tabelar();

  std::string FTexto;
  std::deque<std::string> FArmazem;
  std::vector<TSecao> FSecoes;
  std::vector<TEntrada> FEntradas;
  // Open addressing over the sections (index + 1; 0 is a free slot).
  std::vector<std::uint32_t> FTabSecoes;
  // Keys are read nearly in the order written: each search starts after the last line found.
  mutable std::uint32_t FCursor = 0;
};

// ---------------------------------------------------------------------------------------------
// Writing

class TIniEscrita {
 public:
  // Sets (or replaces) a key; the section comes into being with its first key.
  void Escrever(std::string_view secao, std::string_view chave, std::string_view valor);
  bool TemSecao(std::string_view secao) const;
  // "[name]" and "key=value" lines, each ended by CR LF, no empty line.
  std::string Texto() const;

 private:
  struct TSecao {
    std::string Nome;
    std::vector<std::pair<std::string, std::string>> Chaves;
  };
  std::vector<TSecao> FSecoes;
  std::unordered_map<std::string, std::size_t, THashNome, TIgualNome> FIndice;
};

// ---------------------------------------------------------------------------------------------
// Value forms

// Shortest exact text with a decimal comma ("1234,5", "-0,25", "10").
std::string FormatarDecimalIni(const TDecimal& v);
// "dd/mm/yyyy" and "dd/mm/yyyy hh:nn:ss"; the zero date as "30/12/1899".
std::string FormatarDataIni(const TDateTime& d);
std::string FormatarDataHoraIni(const TDateTime& d);

// Decimal: blanks trimmed, "." and "," both separators and only the last one counts; nullopt for
// text that is no number.
std::optional<TDecimal> LerDecimalIni(std::string_view texto);
// Integer: decimal digits with a sign, or hexadecimal after "0x"; nullopt otherwise.
std::optional<int64_t> LerInteiroIni(std::string_view texto);
// Date or date and time: day, month, year (two or four digits) separated by "/", "." or "-",
// then optionally hours and minutes (and seconds) separated by ":". nullopt when the text is
// not such a date.
std::optional<TDateTime> LerDataIni(std::string_view texto);

}  // namespace nfeini
