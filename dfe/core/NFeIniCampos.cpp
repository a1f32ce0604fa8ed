/*
 * Builds the numbered section names of the INI forms and reads typed fields from a loaded text. A
 * caller gets a TSec from Secao or SecaoOu and passes it to the typed readers, which find the
 * value through Achar and then convert it. A value that does not convert either falls back to the
 * default or raises an error naming section and key, depending on the reader.
 */
#include "dfe/core/NFeIniCampos.h"

#include <cstring>
#include <filesystem>

#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace nfeini {

namespace {

// Fills the digits from the right, so 7 in three digits gives 007. Higher digits are lost, 1234
// giving 234, which is why list sizes have to pass ConferirLimite. Expects n not negative and
// digitos at most 12.
void Anexar(std::string& r, int n, int digitos) {
  char buf[12];
  for (int k = digitos - 1; k >= 0; --k) {
    buf[k] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  r.append(buf, static_cast<std::size_t>(digitos));
}

}  // namespace

std::string Nome(std::string_view base, int n) {
  std::string r(base);
  Anexar(r, n, 3);
  return r;
}

std::string Nome(std::string_view base, int n1, int n2) {
  std::string r(base);
  Anexar(r, n1, 3);
  Anexar(r, n2, 3);
  return r;
}

std::string NomeDoisDigitos(std::string_view base, int n) {
  std::string r(base);
  Anexar(r, n, 2);
  return r;
}

// The item takes three digits and the entry two: item 2, entry 5 appends 00205.
std::string NomeOrigComb(std::string_view base, int item, int n) {
  std::string r(base);
  Anexar(r, item, 3);
  Anexar(r, n, 2);
  return r;
}

std::string Nome(std::string_view base, int n1, int n2, int n3) {
  std::string r(base);
  Anexar(r, n1, 3);
  Anexar(r, n2, 3);
  Anexar(r, n3, 3);
  return r;
}

TSec TLeitorCampos::Secao(std::string nome) const {
  TSec r;
  // The lookup must come before the move below, which empties nome.
  r.s = FIni.Secao(nome);
  r.nome = std::move(nome);
  return r;
}

TSec TLeitorCampos::SecaoOu(std::string nome, std::string alternativa) const {
  TSec r = Secao(std::move(nome));
  if (r.Existe()) return r;
  TSec b = Secao(std::move(alternativa));
  return b.Existe() ? b : r;
}

// A key that is present wins even with an empty value; later keys are then not tried. The result
// holds views, not copies, and is left untouched when nothing is found.
bool TLeitorCampos::Achar(const TSec& sec, TChaves chaves, TAchado& achado) const {
  if (!sec.Existe()) return false;
  for (std::string_view c : chaves) {
    if (const std::string_view* v = FIni.Valor(sec.s, c)) {
      achado.chave = c;
      achado.valor = *v;
      return true;
    }
  }
  return false;
}

bool TLeitorCampos::Teste(const TSec& sec, TChaves chaves) const {
  TAchado a;
  return Achar(sec, chaves, a) && !a.valor.empty() && a.valor != "FIM";
}

// A present but empty value gives empty text, not padrao.
std::string TLeitorCampos::Str(const TSec& sec, TChaves chaves, std::string_view padrao) const {
  TAchado a;
  return std::string(Achar(sec, chaves, a) ? a.valor : padrao);
}

void TLeitorCampos::StrSeInformado(const TSec& sec, TChaves chaves, std::string& campo) const {
  TAchado a;
  if (Achar(sec, chaves, a) && !a.valor.empty()) campo = a.valor;
}

int TLeitorCampos::Int(const TSec& sec, TChaves chaves, int padrao) const {
  TAchado a;
  if (!Achar(sec, chaves, a)) return padrao;
  const std::optional<int64_t> v = LerInteiroIni(a.valor);
  // The range is checked before narrowing, so 3000000000 gives padrao instead of a wrapped number.
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return padrao;
  return static_cast<int>(*v);
}

int TLeitorCampos::IntEstrito(const TSec& sec, TChaves chaves) const {
  TAchado a;
  if (!Achar(sec, chaves, a)) {
    // With no key present, the error still needs one to name, so it takes the first; chaves must
    // therefore hold at least one key.
    a.chave = *chaves.begin();
    a.valor = {};
  }
  const std::optional<int64_t> v = LerInteiroIni(a.valor);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) Erro(sec, a, "um número inteiro");
  return static_cast<int>(*v);
}

TDecimal TLeitorCampos::Dec(const TSec& sec, TChaves chaves, TDecimal padrao, bool exato) const {
  TAchado a;
  if (!Achar(sec, chaves, a)) return padrao;
  const std::optional<TDecimal> v = LerDecimalIni(a.valor);
  if (!v) return padrao;
  // By default 1.234567 is kept as 1.2346.
  return exato ? *v : v->Round(4);
}

TDateTime TLeitorCampos::Data(const TSec& sec, TChaves chaves) const {
  TAchado a;
  if (!Achar(sec, chaves, a) || a.valor.empty() || a.valor == "0") return TDateTime();
  const std::optional<TDateTime> d = LerDataIni(a.valor);
  // Erro does not return, so d holds a value below.
  if (!d) Erro(sec, a, "uma data válida");
  return *d;
}

void TLeitorCampos::ErroCodigo(const TSec& sec, const TAchado& a) const {
  throw ENFeIniException("Seção [" + sec.nome + "], chave " + std::string(a.chave) + ": código \"" +
                         std::string(a.valor) + "\" desconhecido.");
}

void TLeitorCampos::Erro(const TSec& sec, const TAchado& a, const char* oQue) const {
  throw ENFeIniException("Seção [" + sec.nome + "], chave " + std::string(a.chave) + ": \"" +
                         std::string(a.valor) + "\" não é " + oQue + ".");
}

void TEscritor::ConferirLimite(int quantidade, int limite, std::string_view lista) {
  // Number 1000 written in three digits would come out as 000, so the list is refused instead.
  if (quantidade > limite)
    throw ENFeIniException("A lista " + std::string(lista) + " tem " + std::to_string(quantidade) +
                           " entradas; o formato INI numera no máximo " + std::to_string(limite) +
                           ".");
}

}  // namespace nfeini
