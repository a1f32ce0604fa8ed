#include "dfe/xml/pcnGerador.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace {

const std::string kCRLF = "\r\n";
const std::string kTrema = "\xC2\xA8";  // "¨", the end of a TXT placeholder

// Alerts quote long values only by their start: a certificate does not belong in an alert line.
constexpr std::size_t kMaxValorNoAlerta = 60;

}  // namespace

std::string ValorParaAlerta(const std::string& v) {
  if (TamanhoUTF8(v) <= kMaxValorNoAlerta) return v;
  std::size_t i = 0, n = 0;
  while (i < v.size() && n < kMaxValorNoAlerta) {
    unsigned char c = static_cast<unsigned char>(v[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++n;
  }
  return v.substr(0, std::min(i, v.size())) + "...";
}

namespace {

std::string Zeros(const std::string& s, int min) { return PreencherEsquerda(s, min, '0'); }

// A piece of an element into the element's buffer. Tags and numbers are short: fixed-size moves
// (two overlapping ones) cost less than a call to copy a few bytes.
inline char* CopiarParte(char* d, std::string_view p) {
  const std::size_t n = p.size();
  const char* o = p.data();
  if (n >= 8) {
    if (n > 16) {
      std::memcpy(d, o, n);
    } else {
      std::memcpy(d, o, 8);
      std::memcpy(d + n - 8, o + n - 8, 8);
    }
  } else if (n >= 4) {
    std::memcpy(d, o, 4);
    std::memcpy(d + n - 4, o + n - 4, 4);
  } else if (n > 0) {
    d[0] = o[0];
    d[n / 2] = o[n / 2];
    d[n - 1] = o[n - 1];
  }
  return d + n;
}

// What an element is composed in before it goes to the XML; larger ones are composed apart.
constexpr std::size_t kTamanhoElemento = 512;

std::string Fmt(const char* f, int a, int b, int c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

// A strict 32/64-bit integer of a text (sign and digits, surrounding blanks allowed).
bool LerInteiro(const std::string& texto, bool bits64, int64_t& out) {
  std::string t = Trim(texto);
  if (t.empty()) return false;
  std::size_t p = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (p == t.size() || t.size() - p > 19) return false;
  for (std::size_t k = p; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  if (!bits64 &&
      (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()))
    return false;
  out = v;
  return true;
}

// The exact decimal a value stands for; nullopt when it cannot be read as a number.
std::optional<TDecimal> DecimalDoValor(const TValorCampo& valor) {
  switch (valor.Kind()) {
    case TValorCampo::Tipo::vcVazio:
      return TDecimal();
    case TValorCampo::Tipo::vcTexto:
      if (Trim(valor.AsString()).empty()) return TDecimal();
      return LerDecimal(valor.AsString());
    case TValorCampo::Tipo::vcDataHora:
    case TValorCampo::Tipo::vcBooleano:
      return std::nullopt;
    default:
      return valor.AsDecimal();
  }
}

std::vector<std::string> DividirLinhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::string atual;
  bool aberta = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    if (c == '\r' || c == '\n') {
      linhas.push_back(atual);
      atual.clear();
      aberta = false;
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else {
      atual += c;
      aberta = true;
    }
  }
  if (aberta) linhas.push_back(atual);
  return linhas;
}

std::string JuntarLinhas(const std::vector<std::string>& linhas) {
  std::string r;
  for (const auto& l : linhas) r += l + kCRLF;
  return r;
}

void SubstituirPrimeira(std::string& s, const std::string& de, const std::string& para) {
  auto p = s.find(de);
  if (p != std::string::npos) s.replace(p, de.size(), para);
}

void SubstituirTodas(std::string& s, std::string_view de, std::string_view para) {
  s = SubstituirTexto(s, de, para);
}

}  // namespace

int CasasDecimais(TpcnTipoCampo Tipo) {
  switch (Tipo) {
    case TpcnTipoCampo::tcDe1:
      return 1;
    case TpcnTipoCampo::tcDe2:
      return 2;
    case TpcnTipoCampo::tcDe3:
      return 3;
    case TpcnTipoCampo::tcDe4:
      return 4;
    case TpcnTipoCampo::tcDe5:
      return 5;
    case TpcnTipoCampo::tcDe6:
      return 6;
    case TpcnTipoCampo::tcDe7:
      return 7;
    case TpcnTipoCampo::tcDe8:
      return 8;
    case TpcnTipoCampo::tcDe10:
      return 10;
    default:
      return 0;
  }
}

void TGerador::LerLista(const std::string& Lista, TListaDeTags& Cache) {
  Cache.Texto = Lista;
  Cache.Itens.clear();
  Cache.Iniciais.reset();
  // the items lie between one "|" and the next; what comes before the first or after the last
  // is no item
  std::size_t i = Lista.find('|');
  for (std::size_t j = i == std::string::npos ? Lista.size() : i + 1; j < Lista.size(); ++j) {
    if (Lista[j] != '|') continue;
    if (j > i + 1) {
      Cache.Itens.emplace_back(i + 1, j - i - 1);
      Cache.Iniciais.set(static_cast<unsigned char>(Lista[i + 1]));
    }
    i = j;
  }
  Cache.Lida = true;
}

bool TGerador::NaLista(std::string_view G, const std::string& Lista, TListaDeTags& Cache) {
  if (!Cache.Lida || Cache.Texto != Lista) LerLista(Lista, Cache);
  if (G.empty() || Cache.Itens.empty()) return false;
  bool barra = false;
  for (char c : G)
    if (c == '|') {
      barra = true;
      break;
    }
  // a text with a "|" of its own may match an item after it: the general search
  if (barra) return TextoIniciaComItemDaLista(G, Lista);
  if (!Cache.Iniciais.test(static_cast<unsigned char>(G[0]))) return false;
  const std::string_view texto = Cache.Texto;
  for (const auto& [inicio, tamanho] : Cache.Itens)
    if (G.starts_with(texto.substr(inicio, tamanho))) return true;
  return false;
}

void TGerador::AbrirLinha() {
  if (Opcoes.IdentarXML && FNivelIdentacao > 0)
    ArquivoFormatoXML.append(static_cast<std::size_t>(Opcoes.TamanhoIdentacao * FNivelIdentacao),
                             ' ');
}

void TGerador::FecharLinha() {
  if (Opcoes.IdentarXML) ArquivoFormatoXML += kCRLF;
}

void TGerador::Escrever(std::initializer_list<std::string_view> partes) {
  std::size_t total = 0;
  for (std::string_view p : partes) total += p.size();
  // Composed before anything is added: a part may be a view of the XML itself.
  std::string elemento;
  elemento.reserve(total);
  for (std::string_view p : partes) elemento += p;
  AbrirLinha();
  ArquivoFormatoXML += elemento;
  FecharLinha();
}

void TGerador::EscreverElemento(std::string_view tag, std::string_view atributo,
                                std::string_view conteudo) {
  const std::size_t total =
      2 * tag.size() + (atributo.empty() ? 0 : atributo.size() + 1) + conteudo.size() + 5;
  if (total > kTamanhoElemento) {
    if (atributo.empty())
      Escrever({"<", tag, ">", conteudo, "</", tag, ">"});
    else
      Escrever({"<", tag, " ", atributo, ">", conteudo, "</", tag, ">"});
    return;
  }
  char buf[kTamanhoElemento];
  char* d = buf;
  *d++ = '<';
  d = CopiarParte(d, tag);
  if (!atributo.empty()) {
    *d++ = ' ';
    d = CopiarParte(d, atributo);
  }
  *d++ = '>';
  d = CopiarParte(d, conteudo);
  *d++ = '<';
  *d++ = '/';
  d = CopiarParte(d, tag);
  *d++ = '>';
  AbrirLinha();
  ArquivoFormatoXML.append(buf, static_cast<std::size_t>(d - buf));
  FecharLinha();
}

std::string_view TGerador::NomeDaTag(std::string_view TAG) {
  if (Prefixo.empty()) return TrimView(TAG);
  FTag.assign(Prefixo);
  FTag += TrimView(TAG);
  return FTag;
}

namespace {

bool TemSinalDeTag(std::string_view t) {
  for (char c : t)
    if (c == '<' || c == '>') return true;
  return false;
}

}  // namespace

void TGerador::AbrirNaCadeia(std::string_view elemento) {
  if (FCadeiaPorGrupos) {
    if (TemSinalDeTag(elemento.substr(1, elemento.size() - 2))) {
      FCadeiaPorGrupos = false;
      FInicios.clear();
    } else {
      FInicios.push_back(FTagNivel.size());
    }
  }
  FTagNivel += elemento;
}

std::size_t TGerador::AcharNaCadeia(std::string_view chave, bool inicio, std::size_t& k) const {
  if (!FCadeiaPorGrupos) return FTagNivel.find(chave);
  // every "<" of the chain starts a group and its only ">" ends it: the text is found where a
  // whole group is `chave` (or, for `inicio`, starts with it)
  for (k = 0; k < FInicios.size(); ++k) {
    const std::size_t de = FInicios[k];
    const std::size_t ate = k + 1 < FInicios.size() ? FInicios[k + 1] : FTagNivel.size();
    if (inicio ? ate - de < chave.size() : ate - de != chave.size()) continue;
    if (std::memcmp(FTagNivel.data() + de, chave.data(), chave.size()) == 0) return de;
  }
  return std::string::npos;
}

void TGerador::FecharNaCadeia(std::string_view G) {
  std::size_t k = 0;
  if (G.compare(1, 3, "det") == 0) {
    auto p = AcharNaCadeia("<det", true, k);
    if (p == std::string::npos) {
      FTagNivel.clear();
      FInicios.clear();
    } else {
      FTagNivel.resize(p);
      if (FCadeiaPorGrupos) FInicios.resize(k);
    }
  } else {
    const std::string_view nome = G.substr(1);
    if (FCadeiaPorGrupos && TemSinalDeTag(nome)) {
      // a name that could match across groups: the chain is searched as text from now on
      FCadeiaPorGrupos = false;
      FInicios.clear();
    }
    // "<nome>", on the stack unless the name is long
    char curta[kTamanhoElemento];
    char* chave = curta;
    if (nome.size() + 2 > sizeof curta) {
      FChave.resize(nome.size() + 2);
      chave = FChave.data();
    }
    chave[0] = '<';
    CopiarParte(chave + 1, nome);
    chave[nome.size() + 1] = '>';
    const std::string_view vista(chave, nome.size() + 2);
    auto p = AcharNaCadeia(vista, false, k);
    std::size_t n = 0;
    if (p == std::string::npos) {
      chave[nome.size() + 1] = ' ';  // opened with attributes: "<nome ...>"
      p = AcharNaCadeia(vista, true, k);
      if (p != std::string::npos) {
        auto f = FTagNivel.find('>', p);
        n = f == std::string::npos ? FTagNivel.size() - p : f - p + 1;
      }
    } else {
      n = nome.size() + 2;
    }
    if (p != std::string::npos) {
      if (p + n >= FTagNivel.size())
        FTagNivel.resize(p);  // the last group, nearly always
      else
        FTagNivel.erase(p, n);
      if (FCadeiaPorGrupos) {
        // the whole group k goes
        FInicios.erase(FInicios.begin() + static_cast<std::ptrdiff_t>(k));
        for (std::size_t j = k; j < FInicios.size(); ++j) FInicios[j] -= n;
      }
    }
  }
  if (FTagNivel.empty()) {
    FInicios.clear();
    FCadeiaPorGrupos = true;
  }
}

void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar) {
  // Without a prefix the group is written as given, with no copy.
  std::string_view G = TAG;
  if (!Prefixo.empty()) {
    FGrupo.clear();
    if (!TAG.empty() && TAG[0] == '/') {
      FGrupo += '/';
      FGrupo += Prefixo;
      FGrupo += TAG.substr(1);
    } else {
      FGrupo += Prefixo;
      FGrupo += TAG;
    }
    G = FGrupo;
  }
  const bool fecha = !G.empty() && G[0] == '/';

  if (!LayoutArquivoTXT.empty()) gtNivel(std::string(ID));
  if (!LayoutArquivoTXT.empty()) {
    auto igual = G.find("=\"");
    if (igual == std::string_view::npos) igual = G.find("= \"");
    if (igual != std::string_view::npos) {
      auto q1 = G.find('"');
      auto q2 = G.find('"', q1 + 1);
      auto b = G.find(' ');
      if (q2 != std::string_view::npos && b != std::string_view::npos) {
        auto e = G.find('=', b);
        gtCampo(std::string(G.substr(b + 1, e - b - 1)),
                std::string(G.substr(q1 + 1, q2 - q1 - 1)));
      }
    }
  }

  // The group as written, which is also its link in the chain of open groups.
  char buf[kTamanhoElemento];
  std::string longo;
  std::string_view elemento;
  if (G.size() + 2 <= kTamanhoElemento) {
    buf[0] = '<';
    char* d = CopiarParte(buf + 1, G);
    *d++ = '>';
    elemento = std::string_view(buf, static_cast<std::size_t>(d - buf));
  } else {
    longo.reserve(G.size() + 2);
    longo += '<';
    longo += G;
    longo += '>';
    elemento = longo;
  }

  // A self-closing group is over at once, and a group opened with attributes is closed by its
  // bare name: neither may stay in the chain, which would otherwise grow with every document.
  const bool autoFechado = !G.empty() && G.back() == '/';
  if (!autoFechado && !NaLista(G, FIgnorarTagNivel, FCacheIgnorarTagNivel)) {
    if (!fecha)
      AbrirNaCadeia(elemento);
    else
      FecharNaCadeia(G);
  }

  if (Identar && fecha) --FNivelIdentacao;
  if (!FIgnorarTagIdentacao.empty() && NaLista(G, FIgnorarTagIdentacao, FCacheIgnorarTagIdentacao))
    --FNivelIdentacao;

  AbrirLinha();
  ArquivoFormatoXML.append(elemento);
  FecharLinha();

  if (Identar && !fecha) ++FNivelIdentacao;
}

namespace {

// Integers and decimals are written at the end of the field's own buffer, so that a minimum size
// fills zeros on the left in place, as for any text. `ascii`: one character per byte.
inline void CompletarNumero(TCampoPronto& f, std::string_view numero, int min, bool ascii,
                            std::string& texto) {
  f.Conteudo = numero;
  if (min <= 0) return;
  const std::size_t n = ascii ? numero.size() : TamanhoUTF8(numero);
  const std::size_t m = static_cast<std::size_t>(min);
  if (n >= m) return;
  const std::size_t zeros = m - n;
  const std::size_t livre = static_cast<std::size_t>(numero.data() - f.Numero);
  if (zeros <= livre) {
    char* p = f.Numero + (livre - zeros);
    std::memset(p, '0', zeros);
    f.Conteudo = std::string_view(p, numero.size() + zeros);
  } else {
    texto.assign(zeros, '0');
    texto.append(numero);
    f.Conteudo = texto;
  }
}

// An integer as std::to_string writes it, at the end of the buffer.
std::string_view InteiroNoFim(char (&buf)[TDecimal::kFormatBufferSize], int64_t n) {
  char* const fim = buf + sizeof buf;
  char* p = fim;
  uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n < 0) *--p = '-';
  return std::string_view(p, static_cast<std::size_t>(fim - p));
}

// Whether a decimal has places beyond `casas` that are not zero (Trunc would change it).
bool MaisCasasQue(const TDecimal& v, int casas) {
  if (v.Scale() <= casas) return false;
  static constexpr int64_t kPotencias[] = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};
  const __int128 m = v.Mantissa();
  if (m >= INT64_MIN && m <= INT64_MAX)
    return static_cast<int64_t>(m) % kPotencias[v.Scale() - casas] != 0;
  return v.Trunc(casas) != v;
}

// The text types: the text itself, trimmed as a view; only a zero fill makes a copy.
template <typename FAlertar>
void FormatarTexto(TpcnTipoCampo Tipo, std::string_view bruto, int min, FAlertar&& Alertar,
                   TCampoPronto& f, std::string& texto) {
  switch (Tipo) {
    case TpcnTipoCampo::tcStrOrig:
      f.Conteudo = bruto;
      f.Vazio = f.Conteudo.empty();
      break;
    case TpcnTipoCampo::tcNumStr: {
      f.Conteudo = TrimView(bruto);
      f.Vazio = f.Conteudo.empty();
      const std::size_t n = min > 0 ? TamanhoUTF8(f.Conteudo) : 0;
      if (min > 0 && n < static_cast<std::size_t>(min)) {
        std::string r(static_cast<std::size_t>(min) - n, '0');
        r += f.Conteudo;  // may be a view of `texto`
        texto = std::move(r);
        f.Conteudo = texto;
      }
      break;
    }
    case TpcnTipoCampo::tcEsp:
      f.Conteudo = TrimView(bruto);
      f.Vazio = f.Conteudo.empty();
      if (!EhNumerico(f.Conteudo)) Alertar("Conteúdo inválido");
      break;
    default:  // tcStr
      f.Conteudo = TrimView(bruto);
      f.Vazio = f.Conteudo.empty();
      break;
  }
}

bool EhTipoTexto(TpcnTipoCampo Tipo) {
  return Tipo == TpcnTipoCampo::tcStr || Tipo == TpcnTipoCampo::tcStrOrig ||
         Tipo == TpcnTipoCampo::tcNumStr || Tipo == TpcnTipoCampo::tcEsp;
}

// One value formatted by its field type into `f`, the alert sink a template parameter so that
// the generator's own calls build no std::function. `texto` holds what has no other place.
template <typename FAlertar>
void FormatarEm(TpcnTipoCampo Tipo, const TValorCampo& valor, int min, int max, int ocorrencias,
                char DecimalChar, bool SuprimirDecimais, FAlertar&& Alertar, TCampoPronto& f,
                std::string& texto) {
  std::string conteudo;  // dates only
  bool vazio = false;

  auto data = [&](const char* formato, bool ordemAno) {
    TDateTime d = valor.AsDateTime();
    int y, m, dd;
    d.DecodeDate(y, m, dd);
    vazio = d.DateOnly().IsZero();
    conteudo = ordemAno ? Fmt(formato, y, m, dd) : Fmt(formato, dd, m, y);
  };
  auto hora = [&](const char* formato) {
    TDateTime d = valor.AsDateTime();
    int h, n, s, ms;
    d.DecodeTime(h, n, s, ms);
    vazio = h == 0 && n == 0 && s == 0;
    conteudo = Fmt(formato, h, n, s);
  };
  auto textoDaData = [&] {
    texto = std::move(conteudo);
    f.Conteudo = texto;
    f.Vazio = vazio;
  };

  if (EhTipoTexto(Tipo)) {
    if (const std::string* t = valor.Texto()) {
      FormatarTexto(Tipo, *t, min, Alertar, f, texto);
    } else {
      texto = valor.AsString();
      FormatarTexto(Tipo, texto, min, Alertar, f, texto);
    }
    f.Min = min;
    f.Max = max;
    return;
  }

  switch (Tipo) {
    case TpcnTipoCampo::tcInt:
    case TpcnTipoCampo::tcInt64: {
      int64_t n = 0;
      const bool bits64 = Tipo == TpcnTipoCampo::tcInt64;
      bool lido = true;
      if (valor.Kind() == TValorCampo::Tipo::vcInteiro) {
        // the integer itself, without going through its text
        const int64_t v = valor.AsInt64();
        lido = bits64 || (v >= std::numeric_limits<int32_t>::min() &&
                          v <= std::numeric_limits<int32_t>::max());
        if (lido) n = v;
      } else if (!valor.IsEmpty()) {
        lido = LerInteiro(valor.AsString(), bits64, n);
      }
      // An unreadable number is written as 0, but never silently.
      if (!lido) Alertar("Conteúdo inválido [" + ValorParaAlerta(valor.AsString()) + "]");
      CompletarNumero(f, InteiroNoFim(f.Numero, n), min, true, texto);
      f.Pronto = true;
      f.Vazio = n == 0 && ocorrencias == 0;
      break;
    }
    case TpcnTipoCampo::tcDe1:
    case TpcnTipoCampo::tcDe2:
    case TpcnTipoCampo::tcDe3:
    case TpcnTipoCampo::tcDe4:
    case TpcnTipoCampo::tcDe5:
    case TpcnTipoCampo::tcDe6:
    case TpcnTipoCampo::tcDe7:
    case TpcnTipoCampo::tcDe8:
    case TpcnTipoCampo::tcDe10: {
      const int casas = CasasDecimais(Tipo);
      // a decimal is read in place; other kinds are taken as the decimal they stand for
      const TDecimal* d = valor.Decimal();
      TDecimal lido;
      if (d == nullptr) {
        const std::optional<TDecimal> o = DecimalDoValor(valor);
        if (!o) Alertar("Conteúdo inválido [" + ValorParaAlerta(valor.AsString()) + "]");
        if (o) lido = *o;
        d = &lido;
      }
      const TDecimal& v = *d;
      if (MaisCasasQue(v, casas))
        Alertar("Numero máximo de casas decimais permitidas " + std::to_string(casas));
      // A binary number rounds on its 18 significant digits (2.675 is 2.67499999999999982).
      const TDecimal arredondado =
          valor.Kind() == TValorCampo::Tipo::vcReal
              ? LerDecimalOuZero(FormatarFloat(valor.AsDouble(), casas, '.'))
          : v.Scale() <= casas ? v
                               : v.Round(casas);
      if (!SuprimirDecimais) {
        ++min;
        ++max;
      }
      const int digitos = SuprimirDecimais && arredondado.Trunc(0) == arredondado ? 0 : casas;
      CompletarNumero(f, arredondado.FormatTo(f.Numero, digitos, DecimalChar), min,
                      static_cast<unsigned char>(DecimalChar) < 0x80, texto);
      // digits, sign and separator: nothing to escape unless the separator itself is special
      f.Pronto = TextoXMLSimples(std::string_view(&DecimalChar, 1));
      f.Vazio = v.IsZero() && ocorrencias == 0;
      break;
    }
    case TpcnTipoCampo::tcDat:
      data("%04d-%02d-%02d", true);
      textoDaData();
      break;
    case TpcnTipoCampo::tcDatCFe:
      data("%04d%02d%02d", true);
      textoDaData();
      break;
    case TpcnTipoCampo::tcDatVcto:
      data("%02d/%02d/%04d", false);
      textoDaData();
      break;
    case TpcnTipoCampo::tcDatBol:
      data("%02d%02d%04d", false);
      textoDaData();
      break;
    case TpcnTipoCampo::tcDatHor:
    case TpcnTipoCampo::tcDatHorCFe: {
      const bool cfe = Tipo == TpcnTipoCampo::tcDatHorCFe;
      data(cfe ? "%04d%02d%02d" : "%04d-%02d-%02d", true);
      const bool semData = vazio;  // the time does not count
      const std::string dia = conteudo;
      hora(cfe ? "%02d%02d%02d" : "%02d:%02d:%02d");
      conteudo = dia + (cfe ? "" : "T") + conteudo;
      vazio = semData;
      textoDaData();
      break;
    }
    case TpcnTipoCampo::tcHor:
      hora("%02d:%02d:%02d");
      textoDaData();
      break;
    case TpcnTipoCampo::tcHorCFe:
      hora("%02d%02d%02d");
      textoDaData();
      break;
    case TpcnTipoCampo::tcBoolStr:
      f.Conteudo = valor.AsBoolean() ? "true" : "false";
      f.Vazio = false;
      break;
    default:  // the text types, above
      break;
  }
  f.Min = min;
  f.Max = max;
}

const char kNenhumValor[] = "Nenhum valor informado";

// Whether an optional decimal at zero would only be left out: its zeros fit its sizes, so it
// raises no alert either. Many optional amounts are zero in every item.
bool ZeroSemEfeito(TpcnTipoCampo Tipo, const TValorCampo& valor, int min, int max, char DecimalChar,
                   bool SuprimirDecimais) {
  const int casas = CasasDecimais(Tipo);
  const TDecimal* d = valor.Decimal();
  if (casas == 0 || d == nullptr || !d->IsZero() || static_cast<unsigned char>(DecimalChar) >= 0x80)
    return false;
  if (!SuprimirDecimais) {
    ++min;
    ++max;
  }
  const int zeros = SuprimirDecimais ? 1 : casas + 2;  // "0" or "0.00..."
  return (min > zeros ? min : zeros) <= max;
}

}  // namespace

TCampoFormatado FormatarCampo(TpcnTipoCampo Tipo, const TValorCampo& valor, int min, int max,
                              int ocorrencias, char DecimalChar, bool SuprimirDecimais,
                              const std::function<void(const std::string&)>& Alertar) {
  TCampoPronto f;
  std::string texto;
  FormatarEm(Tipo, valor, min, max, ocorrencias, DecimalChar, SuprimirDecimais, Alertar, f, texto);
  return TCampoFormatado{std::string(f.Conteudo), f.Vazio, f.Min, f.Max};
}

void TGerador::wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min,
                      int max, int ocorrencias, const TValorCampo& valor,
                      std::string_view Descricao, bool ParseTextoXML, std::string_view Atributo) {
  if (ocorrencias < 0) return;
  if (ocorrencias == 0 && LayoutArquivoTXT.empty() &&
      ZeroSemEfeito(Tipo, valor, min, max, Opcoes.DecimalChar, Opcoes.SuprimirDecimais))
    return;
  const std::string_view tag = Prefixo.empty() ? TrimView(TAG) : NomeDaTag(TAG);
  // The ID is only quoted by alerts, so it is trimmed only for them.
  auto alertar = [&](const std::string& alerta) { wAlerta(Trim(ID), tag, Descricao, alerta); };
  TCampoPronto f;
  FormatarEm(Tipo, valor, min, max, ocorrencias, Opcoes.DecimalChar, Opcoes.SuprimirDecimais,
             alertar, f, FTexto);
  EscreverCampo(ID, tag, f, ocorrencias, &valor, nullptr, Descricao, ParseTextoXML, Atributo);
}

void TGerador::wCampoTexto(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min,
                           int max, int ocorrencias, const std::string& valor,
                           std::string_view Descricao, bool ParseTextoXML,
                           std::string_view Atributo) {
  if (!EhTipoTexto(Tipo)) {
    wCampo(Tipo, ID, TAG, min, max, ocorrencias, TValorCampo(valor), Descricao, ParseTextoXML,
           Atributo);
    return;
  }
  if (ocorrencias < 0) return;
  // An optional empty text is left out, and its size cannot alert.
  if (ocorrencias == 0 && max >= 0 && LayoutArquivoTXT.empty() &&
      ((Tipo == TpcnTipoCampo::tcStr && TrimView(valor).empty()) ||
       (Tipo == TpcnTipoCampo::tcStrOrig && valor.empty())))
    return;
  const std::string_view tag = Prefixo.empty() ? TrimView(TAG) : NomeDaTag(TAG);
  auto alertar = [&](const std::string& alerta) { wAlerta(Trim(ID), tag, Descricao, alerta); };
  TCampoPronto f;
  FormatarTexto(Tipo, valor, min, alertar, f, FTexto);
  f.Min = min;
  f.Max = max;
  EscreverCampo(ID, tag, f, ocorrencias, nullptr, &valor, Descricao, ParseTextoXML, Atributo);
}

void TGerador::EscreverCampo(std::string_view ID, std::string_view tag, const TCampoPronto& f,
                             int ocorrencias, const TValorCampo* valor, const std::string* texto,
                             std::string_view Descricao, bool ParseTextoXML,
                             std::string_view Atributo) {
  const std::string_view conteudo = f.Conteudo;
  const bool vazio = f.Vazio;

  // Sizes are measured on the formatted text, in characters: a text with nothing to escape is
  // plain ASCII, one character per byte.
  const bool pronto = f.Pronto || TextoXMLSimples(conteudo);
  const int tamanho = static_cast<int>(pronto ? conteudo.size() : TamanhoUTF8(conteudo));
  const char* alerta = nullptr;
  if (ocorrencias == 1 && vazio && f.Min > 0) alerta = kNenhumValor;
  if (tamanho < f.Min && alerta == nullptr && tamanho > 0)
    alerta = "Tamanho menor que o mínimo permitido";
  if (tamanho > f.Max) alerta = "Tamanho maior que o máximo permitido";
  if (alerta != nullptr) {
    std::string linha = alerta;
    if (alerta != kNenhumValor && !vazio)
      linha += " [" + ValorParaAlerta(valor != nullptr ? valor->AsString() : *texto) + "]";
    wAlerta(Trim(ID), tag, Descricao, linha);
  }

  if (Opcoes.SomenteValidar) return;

  if (!LayoutArquivoTXT.empty())
    gtCampo(std::string(tag), vazio ? std::string() : std::string(conteudo));

  const std::string_view atributo = TrimView(Atributo);
  const std::string_view espaco = atributo.empty() ? std::string_view() : " ";
  if (ocorrencias == 1 && vazio) {
    if (Opcoes.TagVaziaNoFormatoResumido)
      Escrever({"<", tag, espaco, atributo, "/>"});
    else
      Escrever({"<", tag, espaco, atributo, "></", tag, ">"});
  } else if (ocorrencias == 1 || !vazio) {
    if (ParseTextoXML && !pronto) {
      // Names and descriptions often only have accents. Without them such a text is ready as it
      // is, and then the whole preparation would only have removed them: nothing to escape, no
      // blanks to collapse or trim, no line breaks, nothing beyond ASCII.
      if (Opcoes.RetirarAcentos && TextoXMLSimples(conteudo, true)) {
        const std::string semAcentos = RemoverAcentos(conteudo);
        if (TextoXMLSimples(semAcentos)) {
          EscreverElemento(tag, atributo, semAcentos);
          return;
        }
      }
      EscreverElemento(tag, atributo,
                       PrepararTextoXML(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos,
                                        true, Opcoes.QuebraLinha));
    } else {
      EscreverElemento(tag, atributo, conteudo);
    }
  }
}

void TGerador::wCampoCNPJCPF(const std::string& ID1, const std::string& ID2,
                             const std::string& CNPJCPF, bool obrigatorio, bool PreencheZeros) {
  std::string v = SomenteNumeros(Trim(CNPJCPF));
  std::size_t L = v.size();
  const int ocorr = obrigatorio ? 1 : 0;
  if (L >= 1 && L <= 11) {
    if (PreencheZeros && L != 11) {
      v = Zeros(v, 11);
      L = 11;
    }
    wCampo(TpcnTipoCampo::tcStr, ID2, "CPF", 0, 11, ocorr, v);
    if (!CPFValido(v)) wAlerta(ID2, "CPF", "CPF", "Conteúdo inválido");
  } else {
    if (PreencheZeros && L != 14 && (obrigatorio || L > 0)) {
      v = L < 14 ? Zeros(v, 14) : v.substr(0, 14);
      L = 14;
    }
    wCampo(TpcnTipoCampo::tcStr, ID1, "CNPJ", 0, 14, ocorr, v);
    if (L > 0 && !CNPJValido(v)) wAlerta(ID1, "CNPJ", "CNPJ", "Conteúdo inválido");
  }
  if (L != 0 && L != 11 && L != 14)
    wAlerta(ID1 + "-" + ID2, "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
}

void TGerador::wCampoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais,
                          bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(TpcnTipoCampo::tcStr, ID, "CNPJ", 0, 0, 1, "");
    return;
  }
  const std::string v = SomenteNumeros(CNPJ);
  wCampo(TpcnTipoCampo::tcEsp, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, v, "CNPJ(MF)");
  if (!CNPJValido(v)) wAlerta(ID, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
}

void TGerador::wCampoCPF(const std::string& ID, const std::string& CPF, int cPais,
                         bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(TpcnTipoCampo::tcStr, ID, "CPF", 0, 0, 1, "");
    return;
  }
  const std::string v = SomenteNumeros(CPF);
  wCampo(TpcnTipoCampo::tcEsp, ID, "CPF", 11, 11, obrigatorio ? 1 : 0, v, "CPF");
  if (!CPFValido(v)) wAlerta(ID, "CPF", "CPF", "Conteúdo inválido");
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta) {
  if (Trim(Alerta).empty()) return;
  std::string linha = Opcoes.FormatoAlerta;
  SubstituirTodas(linha, "%TAGNIVEL%", FTagNivel);
  SubstituirTodas(linha, "%TAG%", TAG);
  SubstituirTodas(linha, "%ID%", ID);
  SubstituirTodas(linha, "%MSG%", Alerta);
  SubstituirTodas(linha, "%DESCRICAO%", Trim(Descricao));
  ListaDeAlertas.push_back(linha);
}

void TGerador::wTexto(const std::string& Texto) { ArquivoFormatoXML += Texto; }

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo,
                             TpcnFormatoGravacao FormatoGravacao) {
  namespace fs = std::filesystem;
  const std::string& texto =
      FormatoGravacao == TpcnFormatoGravacao::fgTXT ? ArquivoFormatoTXT : ArquivoFormatoXML;
  const fs::path destino(CaminhoArquivo);
  const fs::path temporario = destino.string() + ".tmp";
  {
    std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
    if (f) {
      f << texto << kCRLF;
      f.close();
    }
    if (!f) {
      std::error_code ec;
      fs::remove(temporario, ec);
      throw EGeradorException("Não foi possível gravar o arquivo: " + CaminhoArquivo);
    }
  }
  std::error_code ec;
  fs::rename(temporario, destino, ec);
  if (ec) {
    fs::remove(temporario, ec);
    throw EGeradorException("Não foi possível gravar o arquivo: " + CaminhoArquivo);
  }
  return true;
}

void TGerador::gtNivel(const std::string& ID) {
  if (LayoutArquivoTXT.empty()) return;
  IDNivel = Maiusculas(ID);
  if (ID.empty()) return;
  const std::string marca = "<" + IDNivel + ">";
  for (const auto& linha : LayoutArquivoTXT)
    if (Maiusculas(linha).find(marca) != std::string::npos) ArquivoFormatoTXT += linha + "\r";
}

void TGerador::gtCampo(const std::string& Tag, const std::string& ConteudoProcessado) {
  if (LayoutArquivoTXT.empty()) return;
  const std::string marca = "<" + IDNivel + ">";
  const std::string procura = "|" + Maiusculas(Tag) + kTrema;
  const std::string troca = "|" + Maiusculas(Trim(Tag)) + kTrema;
  auto linhas = DividirLinhas(ArquivoFormatoTXT);
  for (auto& linha : linhas)
    if (linha.find(marca) != std::string::npos &&
        Maiusculas(linha).find(procura) != std::string::npos)
      SubstituirPrimeira(linha, troca, "|" + ConteudoProcessado);
  ArquivoFormatoTXT = JuntarLinhas(linhas);
}

void TGerador::gtAjustarRegistros(const std::string& ID) {
  if (LayoutArquivoTXT.empty()) return;
  auto linhas = DividirLinhas(ArquivoFormatoTXT);

  std::vector<std::string> marcadores;  // every "|NAME¨" of the layout, repeats included
  for (const auto& l : LayoutArquivoTXT) {
    std::size_t p = 0;
    while ((p = l.find('|', p)) != std::string::npos) {
      auto t = l.find(kTrema, p + 1);
      auto prox = l.find('|', p + 1);
      if (t == std::string::npos) break;
      if (prox != std::string::npos && prox < t) {
        p = prox;
        continue;
      }
      marcadores.push_back(l.substr(p, t + kTrema.size() - p));
      p = t + kTrema.size();
    }
  }

  std::vector<std::string> resultado;
  for (auto linha : linhas) {
    bool intocada = false;
    for (const auto& l : LayoutArquivoTXT)
      if (l.find(kTrema) != std::string::npos && l == linha) {
        intocada = true;
        break;
      }
    if (intocada) continue;
    auto p = linha.find("^ID^");
    if (p != std::string::npos && p >= 1) linha.replace(p, 4, ID);
    for (const auto& m : marcadores) SubstituirPrimeira(linha, m, "|");
    auto fim = linha.find('>');
    if (fim != std::string::npos) {
      linha = Trim(linha.substr(fim + 1));
      const std::string R = linha.substr(0, linha.find('|'));
      if (R.size() > 2 && R != "NOTA FISCAL") {
        char& c = linha[R.size() - 1];
        if (c < '0' || c > '9') c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      }
    }
    resultado.push_back(linha);
  }
  ArquivoFormatoTXT = JuntarLinhas(resultado);
}
