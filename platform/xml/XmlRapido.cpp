#include "platform/xml/XmlRapido.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

#include "platform/ZUZaUtil.h"
#include "platform/xml/XmlSeguro.h"

namespace {

// libxml2's own limits without XML_PARSE_HUGE: past them it refuses, so the light reading does too
constexpr size_t kMaxTexto = 10000000;
constexpr size_t kMaxProfundidade = 200;
constexpr size_t kMaxNome = 1000;

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool InicioNome(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// What each byte is to the scanner: the common ones are passed over by a table lookup.
enum : uint8_t {
  kLetraNome = 1,   // may continue a name
  kComumTexto = 2,  // plain printable ASCII in text: not a blank, '<', '&', ']', '>'
  kComumValor =
      4,  // plain in an attribute value: printable ASCII (blank included) but '"', '<', '&', '>'
};
struct TTabela {
  uint8_t v[256] = {};
  constexpr TTabela() {
    for (int c = 0x21; c < 0x7F; ++c) {
      if (c != '<' && c != '&' && c != ']' && c != '>') v[c] |= kComumTexto;
      if (c != '<' && c != '&' && c != '"' && c != '>') v[c] |= kComumValor;
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '.' || c == '-')
        v[c] |= kLetraNome;
    }
    v[static_cast<unsigned char>(' ')] |= kComumValor;
  }
};
constexpr TTabela kTabela;
inline uint8_t Classe(char c) { return kTabela.v[static_cast<unsigned char>(c)]; }
bool LetraNome(char c) { return Classe(c) & kLetraNome; }

// Past the common bytes of a text (kComumTexto) or of a value (kComumValor) from j: sixteen at
// a time where the machine has SSE2 (a certificate's Base64 is most of a signed document).
template <uint8_t kClasse>
size_t FimDoComum(std::string_view t, size_t j) {
  const size_t n = t.size();
#if defined(__SSE2__)
  // in a signed byte compare, the bytes above ASCII are below every printable one
  const __m128i menor = _mm_set1_epi8(kClasse == kComumTexto ? 0x20 : 0x1F);
  const __m128i maior = _mm_set1_epi8(0x7F);
  const __m128i x1 = _mm_set1_epi8('<'), x2 = _mm_set1_epi8('&'), x3 = _mm_set1_epi8('>');
  const __m128i x4 = _mm_set1_epi8(kClasse == kComumTexto ? ']' : '"');
  for (; j + 16 <= n; j += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + j));
    const __m128i dentro = _mm_and_si128(_mm_cmpgt_epi8(v, menor), _mm_cmplt_epi8(v, maior));
    const __m128i fora = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, x1), _mm_cmpeq_epi8(v, x2)),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, x3), _mm_cmpeq_epi8(v, x4)));
    const unsigned comuns =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(fora, dentro)));
    if (comuns != 0xFFFF) return j + static_cast<size_t>(__builtin_ctz(~comuns));
  }
#endif
  while (j < n && (Classe(t[j]) & kClasse)) ++j;
  return j;
}
bool CaractereXml(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// One UTF-8 character at t[i] (not ASCII); its length, 0 when invalid or not an XML character.
size_t CaractereUTF8(std::string_view t, size_t i) {
  char32_t cp = 0;
  const size_t n = LerUTF8(t, i, cp);
  return n != 0 && CaractereXml(cp) ? n : 0;
}

// The reference at t[i] ('&'), appended to `s`; false when not a predefined entity or a
// character reference to an XML character.
bool Referencia(std::string_view t, size_t& i, std::string& s) {
  size_t fim = t.find(';', i);
  if (fim == std::string_view::npos || fim - i > 12) return false;
  std::string_view r = t.substr(i + 1, fim - i - 1);
  if (r == "amp") {
    s += '&';
  } else if (r == "lt") {
    s += '<';
  } else if (r == "gt") {
    s += '>';
  } else if (r == "quot") {
    s += '"';
  } else if (r == "apos") {
    s += '\'';
  } else if (r.size() >= 2 && r[0] == '#') {
    uint32_t cp = 0;
    const bool hex = r[1] == 'x';
    std::string_view d = r.substr(hex ? 2 : 1);
    if (d.empty() || d.size() > 7) return false;
    for (char c : d) {
      int v;
      if (c >= '0' && c <= '9')
        v = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
      else
        return false;
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
    }
    if (!CaractereXml(cp)) return false;
    AnexarUTF8(s, static_cast<char32_t>(cp));
  } else {
    return false;
  }
  i = fim + 1;
  return true;
}

// The canonical writer's escaping, shared by the reading's and the tree's writers.
struct TEscapes {
  bool texto[256] = {}, atributo[256] = {};
  constexpr TEscapes() {
    for (unsigned char c : {'&', '<', '>', '\r'}) texto[c] = true;
    for (unsigned char c : {'&', '<', '"', '\t', '\n', '\r'}) atributo[c] = true;
  }
};
constexpr TEscapes kEscapes;

const char* Escape(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\t':
      return "&#x9;";
    case '\n':
      return "&#xA;";
    default:
      return "&#xD;";
  }
}

// How the canonical form writes a character of text: the escapes, or the character itself.
struct TCaracteresTexto {
  char c[128] = {};
  constexpr TCaracteresTexto() {
    for (int k = 0; k < 128; ++k) c[k] = static_cast<char>(k);
  }
};
constexpr TCaracteresTexto kCaracteresTexto;
std::string_view TextoCanonico(unsigned char c) {
  return kEscapes.texto[c] ? std::string_view(Escape(static_cast<char>(c)))
                           : std::string_view(&kCaracteresTexto.c[c], 1);
}

// A piece of the text whose bounds the reader has checked already.
std::string_view Trecho(std::string_view t, size_t ini, size_t n) { return {t.data() + ini, n}; }

// inlined: the reader takes one for every tag and attribute
[[gnu::always_inline]] inline bool Nome(std::string_view t, size_t& i, std::string_view& nome) {
  size_t ini = i;
  if (i >= t.size() || !InicioNome(t[i])) return false;
  while (i < t.size() && LetraNome(t[i])) ++i;
  if (i - ini > kMaxNome) return false;
  nome = Trecho(t, ini, i - ini);
  return true;
}

// Whether libxml2's canonicaliser takes the namespace name; the few names a thread's documents
// declare are remembered (asking libxml2 parses the URI).
bool NamespaceAceito(std::string_view v) {
  thread_local std::string vistos[4];
  thread_local unsigned proximo = 0;
  for (const std::string& n : vistos)
    if (!n.empty() && n == v) return true;
  if (!NamespaceCanonizavel(std::string(v).c_str())) return false;
  vistos[proximo++ % 4] = v;
  return true;
}

// The declaration of a wide reading: version 1.0, UTF-8 or no encoding named, blanks before
// "?>"; its length, 0 when it is none of these.
size_t DeclaracaoAmpla(std::string_view t) {
  constexpr std::string_view kVersao = "<?xml version=\"1.0\"";
  if (t.substr(0, kVersao.size()) != kVersao) return 0;
  size_t i = kVersao.size();
  for (std::string_view cod : {" encoding=\"UTF-8\"", " encoding=\"utf-8\""})
    if (t.substr(i, cod.size()) == cod) {
      i += cod.size();
      break;
    }
  while (i < t.size() && Branco(t[i])) ++i;
  return t.substr(i, 2) == "?>" ? i + 2 : 0;
}

}  // namespace

bool TXmlLeve::Ler(std::string_view t, bool ampla) {
  elementos_.clear();
  atributos_.clear();
  itens_.clear();
  emendas_.clear();
  decodificados_.clear();
  barraMaior_ = false;
  emOrdem_ = true;
  texto_ = t;
  auto recusar = [this] {
    Esvaziar();
    return false;
  };
  if (t.size() >= kMaxTexto) return false;
  size_t i = 0;
  // a wide reading passes over the UTF-8 byte-order mark, as libxml2 does
  if (ampla && t.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  constexpr std::string_view kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (t.substr(i, 2) == "<?") {
    const size_t n = t.substr(i, kDecl.size()) == kDecl ? kDecl.size()
                     : ampla                            ? DeclaracaoAmpla(t.substr(i))
                                                        : 0;
    if (n == 0) return false;
    i += n;
  }
  while (i < t.size() && Branco(t[i])) ++i;
  if (i >= t.size() || t[i] != '<') return false;

  // the open elements, never deeper than libxml2's limit (checked before each start tag)
  struct {
    int v[kMaxProfundidade];
    size_t n = 0;
    bool empty() const { return n == 0; }
    size_t size() const { return n; }
    int back() const { return v[n - 1]; }
    void push_back(int x) { v[n++] = x; }
    void pop_back() { --n; }
  } abertos;
  std::string buf;
  auto anexarItem = [this](int dono, TItem item) {
    int n = static_cast<int>(itens_.size());
    itens_.push_back(item);
    TElemento& d = elementos_[dono];
    if (d.ultimoItem >= 0)
      itens_[d.ultimoItem].proximo = n;
    else
      d.primeiroItem = n;
    d.ultimoItem = n;
  };

  while (i < t.size()) {
    if (t[i] != '<') {
      // text: only inside the root
      if (abertos.empty()) return recusar();
      size_t ini = i;
      bool comRef = false, naoBranco = false;
      buf.clear();
      while (i < t.size() && t[i] != '<') {
        if (Classe(t[i]) & kComumTexto) {
          const size_t j = FimDoComum<kComumTexto>(t, i + 1);
          if (comRef) buf.append(t.substr(i, j - i));
          naoBranco = true;
          i = j;
          continue;
        }
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == '&') {
          if (!comRef) buf.assign(t.substr(ini, i - ini));
          comRef = true;
          naoBranco = true;
          const size_t ref = i, antes = buf.size();
          if (!Referencia(t, i, buf)) return recusar();
          // the canonical form writes the character again: as it stands, or as a piece of its own
          if (buf.size() - antes == 1 && static_cast<unsigned char>(buf[antes]) < 0x80) {
            const std::string_view troca = TextoCanonico(static_cast<unsigned char>(buf[antes]));
            if (t.substr(ref, i - ref) != troca) emendas_.push_back({ref, i - ref, troca});
          } else {
            elementos_[abertos.back()].noLugar = false;
          }
          continue;
        }
        size_t n = 1;
        if (c >= 0x80) {
          n = CaractereUTF8(t, i);
          if (n == 0) return recusar();
        } else if (c == '\r' || (c < 0x20 && c != '\t' && c != '\n')) {
          return recusar();  // libxml2 would change CR, and refuses other controls
        } else if (c == ']' && t.substr(i, 3) == "]]>") {
          return recusar();
        } else if (c == '>') {
          emendas_.push_back({i, 1, TextoCanonico(c)});
          if (t[i - 1] == '/') barraMaior_ = true;
        }
        if (!Branco(static_cast<char>(c))) naoBranco = true;
        if (comRef) buf.append(t.substr(i, n));
        i += n;
      }
      if (i >= t.size()) return recusar();
      std::string_view texto = Trecho(t, ini, i - ini);
      if (comRef) {
        decodificados_.push_back(buf);
        texto = decodificados_.back();
      }
      TItem item;
      item.texto = texto;
      anexarItem(abertos.back(), item);
      if (naoBranco) elementos_[abertos.back()].textoNaoBranco = true;
      continue;
    }
    if (i + 1 >= t.size()) return recusar();
    if (t[i + 1] == '/') {
      i += 2;
      // the name of the open element, then '>' at once
      if (abertos.empty()) return recusar();
      const std::string_view nome = elementos_[abertos.back()].nome;
      if (t.size() - i <= nome.size() || std::memcmp(t.data() + i, nome.data(), nome.size()) != 0 ||
          t[i + nome.size()] != '>')
        return recusar();
      i += nome.size() + 1;
      TElemento& fechado = elementos_[abertos.back()];
      fechado.fim = i;
      if (!fechado.noLugar && fechado.pai >= 0) elementos_[fechado.pai].noLugar = false;
      abertos.pop_back();
      if (abertos.empty()) {
        while (i < t.size() && Branco(t[i])) ++i;
        return i == t.size() ? true : recusar();
      }
      continue;
    }
    if (ampla && !abertos.empty() && t.compare(i, 9, "<![CDATA[") == 0) {
      // a CDATA section of a wide reading: text as it stands, written escaped by the canonical
      // form (never in place) and taken as content by the schema test, which then does not
      // decide element-only content
      const size_t ini = i + 9, fim = t.find("]]>", ini);
      if (fim == std::string_view::npos) return recusar();
      for (size_t k = ini; k < fim;) {
        const unsigned char c = static_cast<unsigned char>(t[k]);
        if (c >= 0x80) {
          const size_t n = CaractereUTF8(t, k);
          if (n == 0) return recusar();
          k += n;
        } else if (c == '\r' || (c < 0x20 && c != '\t' && c != '\n')) {
          return recusar();
        } else {
          ++k;
        }
      }
      TItem item;
      item.texto = Trecho(t, ini, fim - ini);
      if (item.texto.find("/>") != std::string_view::npos) barraMaior_ = true;
      TElemento& dono = elementos_[abertos.back()];
      dono.noLugar = false;
      dono.textoNaoBranco = true;
      anexarItem(abertos.back(), item);
      i = fim + 3;
      continue;
    }
    if (t[i + 1] == '!' || t[i + 1] == '?') return recusar();
    // start tag
    if (abertos.empty() && !elementos_.empty()) return recusar();
    if (abertos.size() >= kMaxProfundidade) return recusar();
    size_t inicio = i;
    ++i;
    // built in place: a refused text leaves the reading empty anyway
    const int idx = static_cast<int>(elementos_.size());
    TElemento& e = elementos_.emplace_back();
    if (!Nome(t, i, e.nome)) return recusar();
    e.inicio = inicio;
    e.pai = abertos.empty() ? -1 : abertos.back();
    if (e.pai >= 0) e.ns = elementos_[e.pai].ns;
    e.primeiroAtributo = static_cast<int>(atributos_.size());
    // the tag as written is the one the canonical form writes below an apex
    bool tagCanonica = true;
    bool vazia = false;  // a self-closing tag (wide readings only)
    auto fimVazia = [&] {
      if (!ampla || t.substr(i, 2) != "/>") return false;
      i += 2;
      vazia = true;
      return true;
    };
    while (true) {
      if (i >= t.size()) return recusar();
      if (t[i] == '>') {
        ++i;
        break;
      }
      if (fimVazia()) break;
      if (!Branco(t[i])) return recusar();  // self-closing tags and the like
      const size_t brancos = i;
      while (i < t.size() && Branco(t[i])) ++i;
      if (i - brancos != 1 || t[brancos] != ' ') tagCanonica = false;
      if (i < t.size() && t[i] == '>') {
        tagCanonica = false;
        ++i;
        break;
      }
      if (fimVazia()) break;
      std::string_view nome;
      if (!Nome(t, i, nome) || i + 1 >= t.size() || t[i] != '=' || t[i + 1] != '"')
        return recusar();
      i += 2;
      size_t ini = i;
      bool comRef = false;
      buf.clear();
      while (i < t.size() && t[i] != '"') {
        if (Classe(t[i]) & kComumValor) {
          const size_t j = FimDoComum<kComumValor>(t, i + 1);
          if (comRef) buf.append(t.substr(i, j - i));
          i = j;
          continue;
        }
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == '&') {
          if (!comRef) buf.assign(t.substr(ini, i - ini));
          comRef = true;
          if (!Referencia(t, i, buf)) return recusar();
          continue;
        }
        size_t n = 1;
        if (c >= 0x80) {
          n = CaractereUTF8(t, i);
          if (n == 0) return recusar();
        } else if (c < 0x20 || c == '<') {
          return recusar();  // blanks the parser would normalise, controls, '<'
        } else if (c == '>' && t[i - 1] == '/') {
          barraMaior_ = true;
        }
        if (comRef) buf.append(t.substr(i, n));
        i += n;
      }
      if (i >= t.size()) return recusar();
      std::string_view valor = Trecho(t, ini, i - ini);
      ++i;
      if (comRef) {
        decodificados_.push_back(buf);
        valor = decodificados_.back();
        tagCanonica = false;
      }
      if (nome == "xmlns") {
        tagCanonica = false;
        // libxml2 keeps references in a namespace name as written
        if (e.declaraNs || comRef) return recusar();
        // names reserved to the xml and xmlns prefixes, which libxml2 refuses as a default
        if (valor == "http://www.w3.org/XML/1998/namespace" ||
            valor == "http://www.w3.org/2000/xmlns/")
          return recusar();
        // a relative or unparsable name, which libxml2's canonicaliser refuses
        if (!NamespaceAceito(valor)) return recusar();
        e.declaraNs = true;
        e.ns = valor;
        continue;
      }
      for (int k = e.primeiroAtributo; k < static_cast<int>(atributos_.size()); ++k)
        if (atributos_[k].nome == nome) return recusar();
      if (e.nAtributos > 0 && !(atributos_.back().nome < nome)) tagCanonica = false;
      atributos_.push_back({nome, valor});
      ++e.nAtributos;
    }
    e.fimInicio = i;
    // the canonical form of an empty element is a start and an end tag, never "/>" in place
    if (vazia) {
      e.fim = i;
      e.noLugar = false;
      tagCanonica = false;
    }
    if (!tagCanonica && e.pai >= 0) elementos_[e.pai].noLugar = false;
    if (e.pai >= 0) {
      TItem item;
      item.elemento = idx;
      anexarItem(e.pai, item);
      ++elementos_[e.pai].nFilhos;
    }
    if (!vazia) {
      abertos.push_back(idx);
    } else if (abertos.empty()) {
      while (i < t.size() && Branco(t[i])) ++i;
      return i == t.size() ? true : recusar();
    }
  }
  return recusar();  // the root was not closed
}

void TXmlLeve::Esvaziar() {
  texto_ = {};
  barraMaior_ = false;
  emOrdem_ = false;
  elementos_.clear();
  atributos_.clear();
  itens_.clear();
  emendas_.clear();
  decodificados_.clear();
}

bool TXmlLeve::Inserir(int pai, size_t posicao, const TXmlLeve& parte, std::string_view novo) {
  const std::string_view antigo = texto_, inserido = parte.texto_;
  if (pai < 0 || pai >= static_cast<int>(elementos_.size()) || parte.elementos_.empty() ||
      !parte.elementos_[0].declaraNs || !parte.decodificados_.empty() || posicao > antigo.size() ||
      novo.size() != antigo.size() + inserido.size()) {
    Esvaziar();
    return false;
  }
  if (novo.data() == antigo.data() && emOrdem_) {
    MoverDepoisDe(pai, posicao, inserido.size());
  } else {
    MoverPara(posicao, inserido.size(), novo);
  }
  texto_ = novo;
  Enxertar(pai, posicao, parte);
  emOrdem_ = false;
  return true;
}

void TXmlLeve::MoverDepoisDe(int pai, size_t posicao, size_t n) {
  // The reading is in the text's order, and what is past the insertion is only the end tags
  // from `pai` up and whatever follows them: moved from the end back.
  const char* corte = texto_.data() + posicao;
  const char* fimTexto = texto_.data() + texto_.size();
  auto depois = [&](std::string_view v) {
    return !v.empty() && v.data() >= corte && v.data() < fimTexto;
  };
  auto mover = [&](std::string_view& v) {
    if (depois(v)) v = std::string_view(v.data() + n, v.size());
  };
  for (size_t k = elementos_.size(); k-- > 0 && elementos_[k].inicio >= posicao;) {
    TElemento& e = elementos_[k];
    mover(e.nome);
    mover(e.ns);
    e.inicio += n;
    e.fimInicio += n;
    e.fim += n;
  }
  for (int k = pai; k >= 0 && elementos_[k].inicio < posicao; k = elementos_[k].pai)
    elementos_[k].fim += n;
  for (size_t k = atributos_.size(); k-- > 0 && atributos_[k].nome.data() >= corte;) {
    mover(atributos_[k].nome);
    mover(atributos_[k].valor);
  }
  for (size_t k = itens_.size(); k-- > 0;) {
    std::string_view& v = itens_[k].texto;
    if (!v.empty() && v.data() >= texto_.data() && v.data() < corte) break;
    mover(v);
  }
  for (size_t k = emendas_.size(); k-- > 0 && emendas_[k].posicao >= posicao;)
    emendas_[k].posicao += n;
}

void TXmlLeve::MoverPara(size_t posicao, size_t n, std::string_view novo) {
  const std::string_view antigo = texto_;
  auto dentro = [](std::string_view v, std::string_view t) {
    return !v.empty() && v.data() >= t.data() && v.data() + v.size() <= t.data() + t.size();
  };
  // a view into the old text, moved onto the new one; views into replaced texts stay
  auto mover = [&](std::string_view& v) {
    if (!dentro(v, antigo)) return;
    size_t off = static_cast<size_t>(v.data() - antigo.data());
    if (off >= posicao) off += n;
    v = novo.substr(off, v.size());
  };
  for (auto& e : elementos_) {
    mover(e.nome);
    mover(e.ns);
    if (e.inicio >= posicao) e.inicio += n;
    if (e.fimInicio > posicao) e.fimInicio += n;
    // an element that ends where the insertion is, ends before it
    if (e.fim > posicao) e.fim += n;
  }
  for (auto& m : emendas_) {
    if (m.posicao >= posicao) m.posicao += n;
  }
  for (auto& a : atributos_) {
    mover(a.nome);
    mover(a.valor);
  }
  for (auto& it : itens_) mover(it.texto);
}

void TXmlLeve::Enxertar(int pai, size_t posicao, const TXmlLeve& parte) {
  const std::string_view inserido = parte.texto_;
  // the views into the part, onto where it stands in the new text
  const char* destino = texto_.data() + posicao;
  auto daParte = [&](std::string_view v) {
    if (v.empty() || v.data() < inserido.data() ||
        v.data() + v.size() > inserido.data() + inserido.size())
      return v;
    return std::string_view(destino + (v.data() - inserido.data()), v.size());
  };

  const int nE = static_cast<int>(elementos_.size());
  const int nA = static_cast<int>(atributos_.size());
  const int nI = static_cast<int>(itens_.size());
  // the part's emendas go where its text now stands, in the text's order
  std::vector<TEmenda> emendas;
  emendas.reserve(emendas_.size() + parte.emendas_.size());
  size_t m = 0;
  while (m < emendas_.size() && emendas_[m].posicao < posicao) emendas.push_back(emendas_[m++]);
  for (TEmenda x : parte.emendas_) {
    x.posicao += posicao;
    emendas.push_back(x);
  }
  while (m < emendas_.size()) emendas.push_back(emendas_[m++]);
  emendas_ = std::move(emendas);
  for (TElemento e : parte.elementos_) {
    e.nome = daParte(e.nome);
    e.ns = daParte(e.ns);
    e.inicio += posicao;
    e.fimInicio += posicao;
    e.fim += posicao;
    e.pai = e.pai < 0 ? pai : e.pai + nE;
    e.primeiroAtributo += nA;
    if (e.primeiroItem >= 0) e.primeiroItem += nI;
    if (e.ultimoItem >= 0) e.ultimoItem += nI;
    elementos_.push_back(e);
  }
  for (TAtributo a : parte.atributos_) atributos_.push_back({daParte(a.nome), daParte(a.valor)});
  for (TItem it : parte.itens_) {
    it.texto = daParte(it.texto);
    if (it.elemento >= 0) it.elemento += nE;
    if (it.proximo >= 0) it.proximo += nI;
    itens_.push_back(it);
  }
  TItem raiz;
  raiz.elemento = nE;
  const int n = static_cast<int>(itens_.size());
  itens_.push_back(raiz);
  TElemento& d = elementos_[pai];
  if (d.ultimoItem >= 0)
    itens_[d.ultimoItem].proximo = n;
  else
    d.primeiroItem = n;
  d.ultimoItem = n;
  ++d.nFilhos;
  // the inserted root declares its namespace: no longer the canonical form in place above it
  for (int k = pai; k >= 0; k = elementos_[k].pai) elementos_[k].noLugar = false;
}

int TXmlLeve::Buscar(std::string_view nome) const {
  for (size_t k = 0; k < elementos_.size(); ++k)
    if (elementos_[k].nome == nome) return static_cast<int>(k);
  return -1;
}

namespace {

void Escapar(std::string_view t, const bool (&especial)[256], std::string& out) {
  size_t ini = 0;
  for (size_t k = 0; k < t.size(); ++k) {
    if (!especial[static_cast<unsigned char>(t[k])]) continue;
    out.append(t.substr(ini, k - ini));
    out += Escape(t[k]);
    ini = k + 1;
  }
  out.append(t.substr(ini));
}

// Text: "&", "<", ">" and CR as references.
void TextoC14N(std::string_view t, std::string& out) { Escapar(t, kEscapes.texto, out); }
// An attribute value: "&", "<", '"', TAB, LF and CR as references.
void AtributoC14N(std::string_view t, std::string& out) { Escapar(t, kEscapes.atributo, out); }
// A namespace name as libxml2's canonicaliser writes it: as the parser kept it (references other
// than to "&" already replaced, that one as "&#38;"), unescaped, in double quotes, or in single
// quotes when it holds a double one, or with "&quot;" when it holds both.
void NamespaceC14N(std::string_view u, std::string& out) {
  if (u.find('"') == std::string_view::npos) {
    out += '"';
    out.append(u);
    out += '"';
  } else if (u.find('\'') == std::string_view::npos) {
    out += '\'';
    out.append(u);
    out += '\'';
  } else {
    out += '"';
    for (const char c : u) {
      if (c == '"')
        out += "&quot;";
      else
        out += c;
    }
    out += '"';
  }
}

}  // namespace

void TXmlLeve::InicioCanonico(const TElemento& e, bool apice, std::string& saida) const {
  saida += '<';
  saida.append(e.nome);
  // namespace nodes: the apex shows the one in scope, the others only a change of it
  if ((apice && !e.ns.empty()) || (!apice && e.declaraNs && e.ns != elementos_[e.pai].ns)) {
    saida += " xmlns=";
    NamespaceC14N(e.ns, saida);
  }
  const TAtributo* ordem[16];
  std::vector<const TAtributo*> muitos;
  const TAtributo** attrs = ordem;
  if (e.nAtributos > 16) {
    muitos.resize(e.nAtributos);
    attrs = muitos.data();
  }
  for (int k = 0; k < e.nAtributos; ++k) attrs[k] = &atributos_[e.primeiroAtributo + k];
  if (e.nAtributos > 1)
    std::sort(attrs, attrs + e.nAtributos,
              [](const TAtributo* a, const TAtributo* b) { return a->nome < b->nome; });
  for (int k = 0; k < e.nAtributos; ++k) {
    saida += ' ';
    saida.append(attrs[k]->nome);
    saida += "=\"";
    AtributoC14N(attrs[k]->valor, saida);
    saida += '"';
  }
  saida += '>';
}

void TXmlLeve::Canonico(int elemento, bool apice, std::string& saida) const {
  const TElemento& e = elementos_[elemento];
  InicioCanonico(e, apice, saida);
  for (int k = e.primeiroItem; k >= 0; k = itens_[k].proximo) {
    const TItem& it = itens_[k];
    if (it.elemento >= 0)
      Canonico(it.elemento, false, saida);
    else
      TextoC14N(it.texto, saida);
  }
  saida += "</";
  saida.append(e.nome);
  saida += '>';
}

void TXmlLeve::C14N(int elemento, std::string& saida) const {
  saida.clear();
  saida.reserve(64 * 1024);
  Canonico(elemento, true, saida);
}

bool TXmlLeve::C14NNoLugar(int elemento, std::string& inicio,
                           std::vector<std::string_view>& partes) const {
  inicio.clear();
  partes.clear();
  const TElemento& e = elementos_[elemento];
  if (!e.noLugar) return false;
  InicioCanonico(e, true, inicio);
  size_t de = e.fimInicio;
  auto m = std::lower_bound(emendas_.begin(), emendas_.end(), de,
                            [](const TEmenda& x, size_t p) { return x.posicao < p; });
  for (; m != emendas_.end() && m->posicao < e.fim; ++m) {
    partes.push_back(texto_.substr(de, m->posicao - de));
    partes.push_back(m->troca);
    de = m->posicao + m->tamanho;
  }
  partes.push_back(texto_.substr(de, e.fim - de));
  return true;
}

namespace {

// The canonical writer over a libxml2 tree (the verifier's and the fallback signer's): the same
// octets as libxml2's canonicaliser, without its per-element namespace lists, which made it the
// largest cost of signing.
struct TC14NArvore {
  xmlNodePtr excluir;
  std::string& out;
  using TNs = std::vector<std::pair<std::string, std::string>>;  // prefix, uri ("" = none)

  static const char* Txt(const xmlChar* c) {
    return c != nullptr ? reinterpret_cast<const char*>(c) : "";
  }

  static void Definir(TNs& v, const std::string& p, const std::string& u) {
    for (auto& e : v)
      if (e.first == p) {
        e.second = u;
        return;
      }
    v.emplace_back(p, u);
  }
  static const std::string* Buscar(const TNs& v, const std::string& p) {
    for (const auto& e : v)
      if (e.first == p) return &e.second;
    return nullptr;
  }

  void Nome(xmlNodePtr n) {
    if (n->ns != nullptr && n->ns->prefix != nullptr) {
      out += Txt(n->ns->prefix);
      out += ':';
    }
    out += Txt(n->name);
  }

  struct TAttr {
    const char* uri;
    const char* local;
    xmlAttrPtr attr;
  };

  bool ValorAtributo(xmlAttrPtr a) {
    xmlNodePtr c = a->children;
    if (c != nullptr && c->next == nullptr && c->type == XML_TEXT_NODE) {
      AtributoC14N(Txt(c->content), out);
      return true;
    }
    std::string v;
    for (; c != nullptr; c = c->next) {
      if (c->type != XML_TEXT_NODE) return false;
      v += Txt(c->content);
    }
    AtributoC14N(v, out);
    return true;
  }

  bool Elemento(xmlNodePtr e, const TNs& escopoPai, const TNs& renderizadosPai, bool apice) {
    // namespace nodes to render: those whose value differs from what the output already says
    const TNs* escopo = &escopoPai;
    TNs escopoProprio;
    if (e->nsDef != nullptr) {
      escopoProprio = escopoPai;
      for (xmlNsPtr ns = e->nsDef; ns != nullptr; ns = ns->next)
        Definir(escopoProprio, Txt(ns->prefix), Txt(ns->href));
      escopo = &escopoProprio;
    }
    for (xmlNsPtr ns = e->nsDef; ns != nullptr; ns = ns->next)
      if (!NamespaceCanonizavel(Txt(ns->href))) return false;
    TNs novos;
    if (apice || e->nsDef != nullptr) {
      for (const auto& [p, u] : *escopo) {
        if (p == "xml") continue;
        const std::string* r = Buscar(renderizadosPai, p);
        if (p.empty() && u.empty()) {
          if (r != nullptr && !r->empty()) novos.emplace_back(p, u);
          continue;
        }
        if (r == nullptr || *r != u) novos.emplace_back(p, u);
      }
      std::sort(novos.begin(), novos.end());
    }
    const TNs* renderizados = &renderizadosPai;
    TNs renderizadosProprios;
    if (!novos.empty()) {
      renderizadosProprios = renderizadosPai;
      for (const auto& [p, u] : novos) Definir(renderizadosProprios, p, u);
      renderizados = &renderizadosProprios;
    }

    TAttr attrsFixos[8];
    std::vector<TAttr> attrsVar;
    TAttr* attrs = attrsFixos;
    size_t nAttrs = 0;
    auto adicionar = [&](const TAttr& a) {
      if (nAttrs == 8 && attrsVar.empty()) attrsVar.assign(attrsFixos, attrsFixos + 8);
      if (nAttrs >= 8) {
        attrsVar.push_back(a);
        attrs = attrsVar.data();
      } else {
        attrsFixos[nAttrs] = a;
      }
      ++nAttrs;
    };
    for (xmlAttrPtr a = e->properties; a != nullptr; a = a->next)
      adicionar({a->ns != nullptr ? Txt(a->ns->href) : "", Txt(a->name), a});
    if (apice) {
      // xml:* attributes of the omitted ancestors are inherited by the apex
      const char* xmlNs = reinterpret_cast<const char*>(XML_XML_NAMESPACE);
      for (xmlNodePtr p = e->parent; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
        for (xmlAttrPtr a = p->properties; a != nullptr; a = a->next) {
          if (a->ns == nullptr || std::strcmp(Txt(a->ns->href), xmlNs) != 0) continue;
          bool ja = false;
          for (size_t i = 0; i < nAttrs; ++i)
            if (std::strcmp(attrs[i].uri, xmlNs) == 0 &&
                std::strcmp(attrs[i].local, Txt(a->name)) == 0)
              ja = true;
          if (!ja) adicionar({xmlNs, Txt(a->name), a});
        }
    }
    if (nAttrs > 1)
      std::sort(attrs, attrs + nAttrs, [](const TAttr& a, const TAttr& b) {
        int c = std::strcmp(a.uri, b.uri);
        return c != 0 ? c < 0 : std::strcmp(a.local, b.local) < 0;
      });

    out += '<';
    Nome(e);
    for (const auto& [p, u] : novos) {
      if (p.empty()) {
        out += " xmlns=";
      } else {
        out += " xmlns:";
        out += p;
        out += '=';
      }
      NamespaceC14N(u, out);
    }
    for (size_t i = 0; i < nAttrs; ++i) {
      const TAttr& a = attrs[i];
      out += ' ';
      if (a.attr->ns != nullptr && a.attr->ns->prefix != nullptr) {
        out += Txt(a.attr->ns->prefix);
        out += ':';
      }
      out += a.local;
      out += "=\"";
      if (!ValorAtributo(a.attr)) return false;
      out += '"';
    }
    out += '>';
    for (xmlNodePtr c = e->children; c != nullptr; c = c->next) {
      if (c == excluir) continue;
      switch (c->type) {
        case XML_ELEMENT_NODE:
          if (!Elemento(c, *escopo, *renderizados, false)) return false;
          break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
          TextoC14N(Txt(c->content), out);
          break;
        case XML_COMMENT_NODE:
          break;
        case XML_PI_NODE:
          out += "<?";
          out += Txt(c->name);
          if (c->content != nullptr && *c->content != '\0') {
            out += ' ';
            out += Txt(c->content);
          }
          out += "?>";
          break;
        default:
          return false;
      }
    }
    out += "</";
    Nome(e);
    out += '>';
    return true;
  }
};

// Whether every namespace declared in the subtree at raiz, the one at `pular` left out, is one
// libxml2's canonicaliser takes: it refuses the whole document for any of them, wherever it is.
bool NamespacesCanonizaveis(xmlNodePtr raiz, xmlNodePtr pular) {
  for (xmlNodePtr cur = raiz; cur != nullptr;) {
    const bool olhar = cur->type == XML_ELEMENT_NODE && cur != pular;
    if (olhar)
      for (xmlNsPtr ns = cur->nsDef; ns != nullptr; ns = ns->next)
        if (!NamespaceCanonizavel(TC14NArvore::Txt(ns->href))) return false;
    cur = ProximoNo(cur, raiz, olhar);
  }
  return true;
}

}  // namespace

bool C14NArvoreRapida(xmlNodePtr apice, xmlNodePtr excluir, std::string& saida) {
  // The writer checks the subtree it writes; the rest of the document is checked here.
  xmlNodePtr raiz = apice->doc != nullptr ? xmlDocGetRootElement(apice->doc) : nullptr;
  if ((raiz != nullptr && !NamespacesCanonizaveis(raiz, apice)) ||
      (excluir != nullptr && !NamespacesCanonizaveis(excluir, nullptr)))
    return false;
  TC14NArvore::TNs escopo;
  // namespaces in scope from the ancestors, nearest first
  std::vector<xmlNodePtr> cadeia;
  for (xmlNodePtr p = apice->parent; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
    cadeia.push_back(p);
  for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it)
    for (xmlNsPtr ns = (*it)->nsDef; ns != nullptr; ns = ns->next)
      TC14NArvore::Definir(escopo, TC14NArvore::Txt(ns->prefix), TC14NArvore::Txt(ns->href));
  saida.clear();
  saida.reserve(64 * 1024);
  TC14NArvore c{excluir, saida};
  return c.Elemento(apice, escopo, TC14NArvore::TNs{}, true);
}
