#pragma once
// File names made from values that come from outside: a note's, batch's or protocol's number, an
// access key, an event identifier, anything a server, a document or a row gave. Every such name
// passes here. A valid value is used exactly as it is, so a stored file keeps the name it always
// had; anything else is refused, never repaired, so that no value can reach another folder and
// two different values never become the same file.
//
// Refusals raise ENomeArquivoInvalido "Nome de arquivo inválido: "<value>"" (the value as an
// error line shows it); nothing is written.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

class ENomeArquivoInvalido : public std::runtime_error {
 public:
  explicit ENomeArquivoInvalido(const std::string& msg) : std::runtime_error(msg) {}
};

// The longest value that names a file (an access key has 44 digits, an event's id 52, the
// national note's key 50; a file name holds 255 bytes with its suffix).
inline constexpr std::size_t kTamanhoMaximoNomeArquivo = 120;

// True when AValor, trimmed of blanks, is 1 to kTamanhoMaximoNomeArquivo ASCII letters, digits,
// "-", "_" and ".", beginning with neither "." nor "-".
bool NomeArquivoValido(std::string_view AValor);
// AValor trimmed, when NomeArquivoValido; raises ENomeArquivoInvalido otherwise.
std::string NomeArquivoSeguro(std::string_view AValor);
// APasta (empty: the current folder) joined with ANome, a bare name that NomeArquivoSeguro
// accepts (its extension included). The joined path is checked to lie inside APasta.
std::string CaminhoNaPasta(const std::string& APasta, std::string_view ANome);
// The value as an error line shows it: in double quotes, control characters as "?", cut after 60
// characters with "...".
std::string ValorParaMensagem(std::string_view AValor);
