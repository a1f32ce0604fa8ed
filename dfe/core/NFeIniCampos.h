#pragma once
// The field readers and writers the INI forms of the NF-e and of the CT-e are written with: a
// reader that tries a field's keys in order of priority and converts the value in one of the
// forms' value kinds, and a writer that formats them. Faults of content raise ENFeIniException.
//
// The reader ends a list at the first entry that lacks its key field, so the writer leaves such
// entries out and numbers the others as written: one empty entry never hides those after it.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dfe/core/NFeIniTexto.h"

// A content fault of an INI form (a code, a date or a number that does not convert, a list too
// long for its numbers), naming section, key and value.
class ENFeIniException : public std::runtime_error {
 public:
  explicit ENFeIniException(const std::string& Msg) : std::runtime_error(Msg) {}
};

namespace nfeini {

using TChaves = std::initializer_list<std::string_view>;

// Loading the INI text, shared by the note's and the CT-e's forms.
inline constexpr char kIniInvalida[] = "String INI informada não é válida.";
// (ComoUTF8, PareceIni and LerArquivoIni, in NFeIniTexto.h, load the text.)

// The number limits of the section names: three digits, two where the form says so.
inline constexpr int kLimite3 = 999;
inline constexpr int kLimite2 = 99;

// name + each number in three digits; the two-digit forms of autXML and origComb.
std::string Nome(std::string_view base, int n);
std::string Nome(std::string_view base, int n1, int n2);
std::string Nome(std::string_view base, int n1, int n2, int n3);
std::string NomeDoisDigitos(std::string_view base, int n);
std::string NomeOrigComb(std::string_view base, int item, int n);

struct TSec {
  std::uint32_t s = TIniLida::kNenhuma;
  std::string nome;
  bool Existe() const { return s != TIniLida::kNenhuma; }
};

struct TAchado {
  std::string_view chave;
  std::string_view valor;
};

class TLeitorCampos {
 public:
  explicit TLeitorCampos(const TIniLida& Ini) : FIni(Ini) {}

  TSec Secao(std::string nome) const;
  // The first of the two sections that exists (the first name when neither does).
  TSec SecaoOu(std::string nome, std::string alternativa) const;

  // The first of the keys that is present; false when none is.
  bool Achar(const TSec& sec, TChaves chaves, TAchado& achado) const;
  // The presence test of the form: the first present key's value is neither empty nor "FIM".
  bool Teste(const TSec& sec, TChaves chaves) const;

  std::string Str(const TSec& sec, TChaves chaves, std::string_view padrao = {}) const;
  // Leaves the field as it is when the keys are absent or the value is empty.
  void StrSeInformado(const TSec& sec, TChaves chaves, std::string& campo) const;
  int Int(const TSec& sec, TChaves chaves, int padrao = 0) const;
  // Raises when absent, empty or not a whole number.
  int IntEstrito(const TSec& sec, TChaves chaves) const;
  // Brought to four places unless `exato` (the few fields the model keeps with more).
  TDecimal Dec(const TSec& sec, TChaves chaves, TDecimal padrao = {}, bool exato = false) const;
  // "0", empty or absent: no date; anything else must be a date.
  TDateTime Data(const TSec& sec, TChaves chaves) const;

  // A code: absent gives `padrao`; an empty value what the conversion makes of the empty code
  // when it knows one, else `padrao`; a text the conversion does not know raises.
  template <typename E>
  E Cod(const TSec& sec, TChaves chaves, E padrao, E (*conv)(bool&, std::string_view)) const {
    TAchado a;
    if (!Achar(sec, chaves, a)) return padrao;
    bool ok = false;
    const E v = conv(ok, a.valor);
    if (ok) return v;
    if (a.valor.empty()) return padrao;
    ErroCodigo(sec, a);
  }

  [[noreturn]] void ErroCodigo(const TSec& sec, const TAchado& a) const;
  [[noreturn]] void Erro(const TSec& sec, const TAchado& a, const char* oQue) const;

 private:
  const TIniLida& FIni;
};

class TEscritor {
 public:
  void Str(const std::string& sec, std::string_view chave, std::string_view valor) {
    Ini.Escrever(sec, chave, valor);
  }
  void Int(const std::string& sec, std::string_view chave, long long valor) {
    Ini.Escrever(sec, chave, std::to_string(valor));
  }
  void Dec(const std::string& sec, std::string_view chave, const TDecimal& valor) {
    Ini.Escrever(sec, chave, FormatarDecimalIni(valor));
  }
  void Data(const std::string& sec, std::string_view chave, const TDateTime& valor) {
    Ini.Escrever(sec, chave, FormatarDataIni(valor));
  }
  void DataHora(const std::string& sec, std::string_view chave, const TDateTime& valor) {
    Ini.Escrever(sec, chave, FormatarDataHoraIni(valor));
  }
  // Refuses a list that its section numbers cannot reach.
  static void ConferirLimite(int quantidade, int limite, std::string_view lista);

  TIniEscrita Ini;
};

}  // namespace nfeini
