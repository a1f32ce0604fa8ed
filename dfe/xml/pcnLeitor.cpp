#include "dfe/xml/pcnLeitor.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "dfe/xml/pcnAuxiliar.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// memmem's two-way search: markup is full of "<", which slows a first-character search down.
std::size_t Achar(std::string_view s, std::string_view sub, std::size_t de = 0) {
  if (de > s.size()) return npos;
  if (sub.empty()) return de;
  // memmem takes no null pointer, which an empty view may hold, even with a length of 0
  if (s.size() - de < sub.size()) return npos;
  const void* p = memmem(s.data() + de, s.size() - de, sub.data(), sub.size());
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data()) : npos;
}

// Tags are ASCII; folding only ASCII keeps every byte position of the original text.
std::string MaiusculasASCII(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// First position from `de` of sub (upper case) in s read with a to z folded up, as a search in the
// folded copy of s would give it.
std::size_t AcharSemCaixa(std::string_view s, std::string_view sub, std::size_t de = 0) {
  if (sub.empty()) return de <= s.size() ? de : npos;
  if (de > s.size() || s.size() - de < sub.size()) return npos;
  const std::size_t ultimo = s.size() - sub.size();  // last start that fits
  const char primeiro = sub[0];
  const bool letra = primeiro >= 'A' && primeiro <= 'Z';
  for (std::size_t i = de; i <= ultimo; ++i) {
    if (!letra) {
      const void* p = std::memchr(s.data() + i, primeiro, ultimo - i + 1);
      if (!p) return npos;
      i = static_cast<std::size_t>(static_cast<const char*>(p) - s.data());
    }
    std::size_t k = 0;
    while (k < sub.size()) {
      char c = s[i + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (c != sub[k]) break;
      ++k;
    }
    if (k == sub.size()) return i;
  }
  return npos;
}

std::size_t PosSemCaixa(std::string_view s, std::string_view sub) {
  auto p = AcharSemCaixa(s, sub);
  return p == npos ? 0 : p + 1;
}

// The 1-based positions (0 when absent) of the first um and of the first outro, both starting
// with "<", in one pass: an absent field would otherwise cost two passes over the whole group.
void PosSemCaixa(std::string_view s, std::string_view um, std::string_view outro,
                 std::size_t& PosUm, std::size_t& PosOutro) {
  PosUm = PosOutro = 0;
  const auto igual = [&](std::size_t i, std::string_view sub) {
    if (s.size() - i < sub.size()) return false;
    for (std::size_t k = 1; k < sub.size(); ++k) {
      char c = s[i + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (c != sub[k]) return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < s.size() && (PosUm == 0 || PosOutro == 0); ++i) {
    const void* p = std::memchr(s.data() + i, '<', s.size() - i);
    if (!p) break;
    i = static_cast<std::size_t>(static_cast<const char*>(p) - s.data());
    if (PosUm == 0 && igual(i, um)) PosUm = i + 1;
    if (PosOutro == 0 && igual(i, outro)) PosOutro = i + 1;
  }
}

std::string_view TrimRightBlanks(std::string_view s) {
  std::size_t f = s.size();
  while (f > 0 && static_cast<unsigned char>(s[f - 1]) <= ' ') --f;
  return s.substr(0, f);
}

// 1-based position of the first prefixo followed by the first of `fins`, failing that by the
// second, and so on (0 when none): one pass where a search per ending would run through the
// whole text for each ending that is absent.
std::size_t PosTag(std::string_view s, std::string_view prefixo, std::string_view fins) {
  std::size_t achados[3] = {npos, npos, npos};
  for (std::size_t p = 0; (p = Achar(s, prefixo, p)) != npos; ++p) {
    const std::size_t q = p + prefixo.size();
    if (q >= s.size()) break;
    const std::size_t k = fins.find(s[q]);
    if (k == npos || achados[k] != npos) continue;
    if (k == 0) return p + 1;
    achados[k] = p;
  }
  for (std::size_t k = 1; k < fins.size(); ++k)
    if (achados[k] != npos) return achados[k] + 1;
  return 0;
}

[[noreturn]] void Invalido(const std::string& tag, const std::string& conteudo) {
  throw ELeitorException("Tag <" + tag + "> com conteúdo inválido. " + conteudo);
}

// Digits at 1-based positions [p, p+n) of s, as a number; -1 when any is missing or no digit.
int Numero(const std::string& s, std::size_t p, std::size_t n) {
  if (p == 0 || p - 1 + n > s.size()) return -1;
  int v = 0;
  for (std::size_t i = p - 1; i < p - 1 + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

TDateTime Data(const std::string& tag, const std::string& c, int y, int m, int d) {
  if (y < 0 || m < 0 || d < 0 || !TDateTime::IsValidDate(y, m, d)) Invalido(tag, c);
  return TDateTime::EncodeDate(y, m, d);
}

TDateTime Hora(const std::string& tag, const std::string& c, int h, int n, int s) {
  if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59) Invalido(tag, c);
  return TDateTime::FromMilliseconds(((h * 60LL + n) * 60 + s) * 1000);
}

TDateTime Juntar(const TDateTime& d, const TDateTime& h) {
  return TDateTime::FromMilliseconds(d.Milliseconds() + h.Milliseconds());
}

// An offset such as -03:00 after the seconds is kept with the value.
void LerFuso(const std::string& c, std::size_t depois, TDateTime& dt) {
  std::size_t p = depois;
  while (p < c.size() && (c[p] == '.' || (c[p] >= '0' && c[p] <= '9'))) ++p;  // fractions
  if (p < c.size() && c[p] == 'Z') {
    dt.OffsetMinutes = 0;
    return;
  }
  if (p + 6 <= c.size() && (c[p] == '+' || c[p] == '-') && c[p + 3] == ':') {
    int h = Numero(c, p + 2, 2), m = Numero(c, p + 5, 2);
    if (h >= 0 && m >= 0) dt.OffsetMinutes = (c[p] == '-' ? -1 : 1) * (h * 60 + m);
  }
}

}  // namespace

bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo) {
  try {
    Arquivo = CarregarTextoArquivoCRLF(CaminhoArquivo);
  } catch (const ETextFile& e) {
    throw ELeitorException(e.what());
  }
  return true;
}

bool TLeitor::CarregarArquivo(std::istream& Stream) {
  std::string bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
  Arquivo = TextoParaUTF8(bytes);  // Windows-1252 only for bytes that are not UTF-8
  return true;
}

std::string TLeitor::rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim,
                             int item) {
  assert(nivel >= 1 && nivel <= 10 && "TLeitor level out of range");
  Grupo.clear();
  if (nivel < 1 || nivel > 10) return "";
  const std::string T = Trim(TagInicio);
  const std::string E = Trim(TagFim).empty() ? T : Trim(TagFim);
  const std::size_t L = E.size();
  // Level 0 is always the whole text. Views into the parent level: skipping items copies nothing.
  std::string_view P = nivel == 1 ? std::string_view(Arquivo)
                                  : std::string_view(FNivel[static_cast<std::size_t>(nivel - 1)]);
  auto pos = [](std::string_view sub, std::string_view s) -> std::size_t {
    auto p = Achar(s, sub);
    return p == npos ? 0 : p + 1;
  };

  const std::string fechaE = "</" + E + ">";
  const std::string prefixoFecha = "</" + E;
  for (int i = 1; i < item; ++i) {
    std::size_t a = pos(fechaE, P);
    std::size_t de = a + L + 2;  // 0-based start after the closing tag
    P = de >= P.size() ? std::string_view() : P.substr(de);
  }
  // "</E>", or failing that "</E:".
  std::size_t a = PosTag(P, prefixoFecha, ">:");
  P = P.substr(0, std::min(P.size(), a + L + 3));

  // "<T>", or failing that "<T ", or "<T:".
  const std::size_t ini = PosTag(P, "<" + T, "> :");
  if (ini == 0) return "";

  P = P.substr(ini - 1);
  // The end tag found above is the first of its kind, so it is also the first after the start
  // tag when it comes after it (and then no "</E>" comes before it to be preferred).
  const std::size_t b = a != 0 && ini <= a ? a - ini + 1 : PosTag(P, prefixoFecha, ">:");
  const std::string_view resultado = TrimRightBlanks(P.substr(0, std::min(P.size(), b + L + 2)));
  // The level keeps its own copy: Grupo is the caller's to change.
  std::string& guardado = FNivel[static_cast<std::size_t>(nivel)];
  guardado.assign(resultado);
  Grupo.assign(resultado);
  return guardado;
}

void TLeitor::GuardarNivel(int nivel, std::string_view Texto) {
  if (nivel >= 1 && nivel <= 10) FNivel[static_cast<std::size_t>(nivel)].assign(Texto);
}

TValorCampo TLeitor::rCampo(TpcnTipoCampo Tipo, const std::string& TAG,
                            const std::string& TAGparada) {
  const std::string tag = MaiusculasASCII(Trim(TAG));
  const std::string_view grupo(Grupo);  // searched in any letter case, without a folded copy
  const std::string abre = "<" + tag + ">";
  const std::string fecha = "</" + tag + ">";

  std::size_t I;
  std::size_t F;
  const std::string parada = MaiusculasASCII(Trim(TAGparada));
  if (!parada.empty()) {
    I = PosSemCaixa(grupo, abre);
    F = PosSemCaixa(grupo, "<" + parada + ">");
    if (F == 0) F = I;
  } else {
    PosSemCaixa(grupo, abre, fecha, I, F);
  }

  std::string conteudo;
  if (F >= I) {
    std::size_t inicio0;  // 0-based start of the content
    if (I != 0) {
      inicio0 = I - 1 + abre.size();
    } else {
      auto ult = F > 0 ? grupo.rfind('>', F - 1) : npos;
      inicio0 = ult == npos ? 0 : ult + 1;
    }
    // Without a stop tag F is already the first end tag: the search from the content's start
    // finds it again unless it lies before that start.
    const bool fimConhecido = parada.empty() && (F == 0 || F - 1 >= inicio0);
    const std::size_t fim0 =
        fimConhecido ? (F == 0 ? npos : F - 1) : AcharSemCaixa(grupo, fecha, inicio0);
    if (fim0 != npos) conteudo = std::string(TrimView(grupo.substr(inicio0, fim0 - inicio0)));
  }

  const std::string& c = conteudo;
  switch (Tipo) {
    case TpcnTipoCampo::tcStr:
      return DecodificarTextoXML(c);
    case TpcnTipoCampo::tcEsp:
      return c;
    case TpcnTipoCampo::tcInt:
    case TpcnTipoCampo::tcInt64: {
      if (c.empty()) return int64_t{0};
      // The sign counts and nothing else may stand beside the digits.
      std::optional<int64_t> v = LerNumeroInteiro(c, Tipo != TpcnTipoCampo::tcInt);
      if (!v) Invalido(tag, c);
      return *v;
    }
    case TpcnTipoCampo::tcDat:
      if (c.empty()) return TDateTime();
      return Data(tag, c, Numero(c, 1, 4), Numero(c, 6, 2), Numero(c, 9, 2));
    case TpcnTipoCampo::tcDatHor: {
      if (c.empty()) return TDateTime();
      TDateTime d, h;
      int s;
      std::size_t depois;
      if (c.find('/') != npos) {
        d = Data(tag, c, Numero(c, 7, 4), Numero(c, 4, 2), Numero(c, 1, 2));
        const bool separado = c.size() >= 11 && (c[10] == 'T' || c[10] == ' ');
        const std::size_t b = separado ? 12 : 11;
        s = Numero(c, b + 6, 2);
        h = Hora(tag, c, Numero(c, b, 2), Numero(c, b + 3, 2), s < 0 ? 0 : s);
        depois = b + 7;
      } else {
        d = Data(tag, c, Numero(c, 1, 4), Numero(c, 6, 2), Numero(c, 9, 2));
        s = Numero(c, 18, 2);
        h = Hora(tag, c, Numero(c, 12, 2), Numero(c, 15, 2), s < 0 ? 0 : s);
        depois = 19;
      }
      TDateTime r = Juntar(d, h);
      if (s >= 0) LerFuso(c, depois, r);
      return r;
    }
    case TpcnTipoCampo::tcHor:
      if (c.empty()) return TDateTime();
      return Hora(tag, c, Numero(c, 1, 2), Numero(c, 4, 2), Numero(c, 7, 2));
    case TpcnTipoCampo::tcDatCFe:
      if (c.empty()) return TDateTime();
      return Data(tag, c, Numero(c, 1, 4), Numero(c, 5, 2), Numero(c, 7, 2));
    case TpcnTipoCampo::tcHorCFe:
      if (c.empty()) return TDateTime();
      return Hora(tag, c, Numero(c, 1, 2), Numero(c, 3, 2), Numero(c, 5, 2));
    case TpcnTipoCampo::tcDatVcto:
      if (c.empty()) return TDateTime();
      return Data(tag, c, Numero(c, 7, 4), Numero(c, 4, 2), Numero(c, 1, 2));
    case TpcnTipoCampo::tcDatHorCFe:
      if (c.empty()) return TDateTime();
      return Juntar(Data(tag, c, Numero(c, 1, 4), Numero(c, 5, 2), Numero(c, 7, 2)),
                    Hora(tag, c, Numero(c, 9, 2), Numero(c, 11, 2), Numero(c, 13, 2)));
    case TpcnTipoCampo::tcDatBol:
      if (c.empty()) return TDateTime();
      return Data(tag, c, Numero(c, 5, 4), Numero(c, 3, 2), Numero(c, 1, 2));
    case TpcnTipoCampo::tcDe2:
    case TpcnTipoCampo::tcDe3:
    case TpcnTipoCampo::tcDe4:
    case TpcnTipoCampo::tcDe5:
    case TpcnTipoCampo::tcDe6:
    case TpcnTipoCampo::tcDe7:
    case TpcnTipoCampo::tcDe8:
    case TpcnTipoCampo::tcDe10: {
      if (!FloatIsIntString) return LerDecimalOuZero(c);
      const int casas = CasasDecimais(Tipo);
      if (!EhNumerico(c)) return TDecimal();
      std::string digitos = PreencherEsquerda(c, casas + 1, '0');
      return LerDecimalOuZero(digitos.substr(0, digitos.size() - casas) + "." +
                              digitos.substr(digitos.size() - casas));
    }
    default:
      Invalido(tag, c);
  }
}

std::string TLeitor::rCampoCNPJCPF(const std::string& TAGparada) {
  std::string r = rCampo(TpcnTipoCampo::tcStr, "CNPJ", TAGparada).AsString();
  if (Trim(r).empty()) r = rCampo(TpcnTipoCampo::tcStr, "CPF", TAGparada).AsString();
  return r;
}

std::string TLeitor::rAtributo(const std::string& Atributo, const std::string& Tag) {
  const std::string nome = Trim(Atributo);
  if (nome.empty()) return "";
  std::string chave = nome.back() == '=' ? nome : nome + "=";
  auto p = Grupo.find(chave);
  if (p == npos && nome.back() != '=') {
    chave = nome + " ";
    p = Grupo.find(chave);
  }
  if (p == npos) return "";
  const std::string tag = Trim(Tag);
  if (!tag.empty()) {
    auto t = Grupo.find(tag);
    if (t != npos && t > p) {
      p = Grupo.find(chave, t);
      if (p == npos) return "";
    }
  }
  // Views of the rest: a copy of it would cost the whole group for every attribute.
  std::string_view resto = TrimView(std::string_view(Grupo).substr(p + chave.size()));
  auto dq = resto.find('"'), sq = resto.find('\'');
  if (dq == npos && sq == npos) return "";
  const bool simples = sq != npos && (dq == npos || sq < dq);
  const char aspa = simples ? '\'' : '"';
  resto = TrimView(resto.substr((simples ? sq : dq) + 1));
  auto fim = resto.find(aspa);
  if (fim == npos || fim == 0) return "";
  return DecodificarTextoXML(resto.substr(0, fim));
}

std::string TLeitor::ExtrairGrupo(const std::string& Texto, const std::string& Tag, int item) {
  TLeitor l;
  l.Arquivo = Texto;
  return l.rExtrai(1, Tag, "", item);
}

int TLeitor::PosLast(const std::string& SubStr, const std::string& S) {
  if (SubStr.empty()) return 0;
  auto p = S.rfind(SubStr);
  return p == npos ? 0 : static_cast<int>(p) + 1;
}

void TLeitor::GroupRestore(bool ARemoveLast) {
  if (FGroup.empty()) {
    Grupo = Arquivo;
    return;
  }
  Grupo = FGroup.back();
  if (ARemoveLast) FGroup.pop_back();
}
