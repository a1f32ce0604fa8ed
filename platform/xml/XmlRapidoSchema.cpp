#include <libxml/parser.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ZUZaUtil.h"
#include "platform/xml/XmlRapido.h"

namespace {

constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";

const char* Txt(const xmlChar* c) { return c != nullptr ? reinterpret_cast<const char*>(c) : ""; }

// ---------------------------------------------------------------------------------------------
// Patterns: the XSD regular expressions the schemas use, as a Thompson automaton over code points.

bool DecodificarUTF8(std::string_view s, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    const size_t n = LerUTF8(s, i, cp);
    if (n == 0) return false;
    out.push_back(cp);
    i += n;
  }
  return true;
}

struct TClasse {
  std::vector<std::pair<char32_t, char32_t>> faixas;
  bool negada = false;
  bool Contem(char32_t c) const {
    bool dentro = false;
    for (const auto& [de, ate] : faixas)
      if (c >= de && c <= ate) {
        dentro = true;
        break;
      }
    return dentro != negada;
  }
};

struct TNoRe {
  enum TTipo { Classe, Seq, Alt, Rep } tipo = Seq;
  int classe = -1;
  std::vector<TNoRe> filhos;
  int min = 1, max = 1;  // Rep; max -1 = unbounded
};

class TRegex {
 public:
  static std::unique_ptr<TRegex> Compilar(std::string_view padrao) {
    auto r = std::unique_ptr<TRegex>(new TRegex);
    if (!DecodificarUTF8(padrao, r->p_)) return nullptr;
    TNoRe raiz;
    if (!r->Expressao(raiz) || r->i_ != r->p_.size()) return nullptr;
    r->estados_.push_back({2, -1, -1, -1});  // match
    r->inicio_ = r->Gerar(raiz, 0);
    if (r->inicio_ < 0 || r->estados_.size() > 4000) return nullptr;
    r->Fechos();
    r->Determinizar();
    r->p_.clear();
    return r;
  }

  // Scratch space of one thread's matching, reused from value to value.
  struct TRascunho {
    std::vector<int> atual, prox;
    std::vector<unsigned> marca;
    unsigned geracao = 0;
  };

  // 1 matches, 0 does not, -1 no verdict (\d meets a character outside ASCII).
  int Casar(const std::u32string& v, TRascunho& r) const {
    if (usaD_)
      for (char32_t c : v)
        if (c >= 0x80) return -1;
    if (!aceita_.empty()) {
      int s = 0;
      for (char32_t c : v) {
        s = transicoes_[static_cast<size_t>(s) * nFaixas_ + Faixa(c)];
        if (s < 0) return 0;
      }
      return aceita_[s] ? 1 : 0;
    }
    if (r.marca.size() < estados_.size()) r.marca.resize(estados_.size(), 0);
    r.atual.assign(fechos_[inicio_].begin(), fechos_[inicio_].end());
    for (char32_t c : v) {
      if (++r.geracao == 0) {
        std::fill(r.marca.begin(), r.marca.end(), 0);
        r.geracao = 1;
      }
      r.prox.clear();
      for (int s : r.atual) {
        const TEstado& e = estados_[s];
        if (e.tipo != 0 || !classes_[e.classe].Contem(c)) continue;
        for (int t : fechos_[e.a])
          if (r.marca[t] != r.geracao) {
            r.marca[t] = r.geracao;
            r.prox.push_back(t);
          }
      }
      r.atual.swap(r.prox);
      if (r.atual.empty()) return 0;
    }
    for (int s : r.atual)
      if (estados_[s].tipo == 2) return 1;
    return 0;
  }

  // The same over the UTF-8 text, decoded as it is read when the automaton is deterministic; -2
  // when the text is not valid UTF-8 (as far as the match reads it).
  int CasarTexto(std::string_view v, TRascunho& r, std::u32string& pontos) const {
    if (aceita_.empty()) return DecodificarUTF8(v, pontos) ? Casar(pontos, r) : -2;
    if (usaD_)
      for (char c : v)
        if (static_cast<unsigned char>(c) >= 0x80) return -1;
    int s = 0;
    for (size_t i = 0; i < v.size();) {
      const unsigned char b = static_cast<unsigned char>(v[i]);
      int faixa;
      if (b < 0x80) {
        faixa = faixaAscii_[b];
        ++i;
      } else {
        char32_t c;
        const size_t n = LerUTF8(v, i, c);
        if (n == 0) return -2;
        faixa = Faixa(c);
        i += n;
      }
      s = transicoes_[static_cast<size_t>(s) * nFaixas_ + faixa];
      if (s < 0) return 0;
    }
    return aceita_[s] ? 1 : 0;
  }

 private:
  struct TEstado {
    int tipo;  // 0 character class, 1 split, 2 match
    int classe;
    int a, b;
  };
  std::u32string p_;
  size_t i_ = 0;
  bool usaD_ = false;
  std::vector<TClasse> classes_;
  std::vector<TEstado> estados_;
  std::vector<std::vector<int>> fechos_;  // per state: the non-split states reached without input
  int inicio_ = -1;

  // The deterministic automaton, when small: the code points split into the stretches no class
  // boundary cuts, and one row of transitions per set of automaton states.
  std::vector<char32_t> cortes_;  // first code point of each stretch after the first
  uint8_t faixaAscii_[128] = {};
  int nFaixas_ = 0;
  std::vector<int> transicoes_;  // -1: no match possible
  std::vector<char> aceita_;

  int Faixa(char32_t c) const {
    if (c < 128) return faixaAscii_[c];
    return static_cast<int>(std::upper_bound(cortes_.begin(), cortes_.end(), c) - cortes_.begin());
  }

  void Determinizar() {
    std::set<char32_t> pontos;
    for (const auto& cl : classes_)
      for (const auto& [de, ate] : cl.faixas) {
        if (de > 0) pontos.insert(de);
        if (ate < 0x10FFFF) pontos.insert(ate + 1);
      }
    cortes_.assign(pontos.begin(), pontos.end());
    nFaixas_ = static_cast<int>(cortes_.size()) + 1;
    if (nFaixas_ > 64) return;
    for (char32_t c = 0; c < 128; ++c)
      faixaAscii_[c] = static_cast<uint8_t>(std::upper_bound(cortes_.begin(), cortes_.end(), c) -
                                            cortes_.begin());
    std::vector<char32_t> representante(nFaixas_);
    for (int k = 1; k < nFaixas_; ++k) representante[k] = cortes_[k - 1];
    std::map<std::vector<int>, int> ids;
    std::vector<std::vector<int>> conjuntos;
    auto id = [&](std::vector<int> c) {
      std::sort(c.begin(), c.end());
      c.erase(std::unique(c.begin(), c.end()), c.end());
      auto it = ids.find(c);
      if (it != ids.end()) return it->second;
      int n = static_cast<int>(conjuntos.size());
      ids.emplace(c, n);
      conjuntos.push_back(std::move(c));
      return n;
    };
    id(fechos_[inicio_]);
    std::vector<int> trans;
    std::vector<char> aceita;
    for (size_t i = 0; i < conjuntos.size(); ++i) {
      if (conjuntos.size() > 1000) return;
      const std::vector<int> atual = conjuntos[i];
      bool fim = false;
      for (int s : atual)
        if (estados_[s].tipo == 2) fim = true;
      aceita.push_back(fim ? 1 : 0);
      for (int k = 0; k < nFaixas_; ++k) {
        std::vector<int> prox;
        for (int s : atual) {
          const TEstado& e = estados_[s];
          if (e.tipo == 0 && classes_[e.classe].Contem(representante[k]))
            prox.insert(prox.end(), fechos_[e.a].begin(), fechos_[e.a].end());
        }
        trans.push_back(prox.empty() ? -1 : id(std::move(prox)));
      }
    }
    transicoes_ = std::move(trans);
    aceita_ = std::move(aceita);
  }

  void Fechar(int s, std::vector<char>& visto, std::vector<int>& lista) const {
    if (visto[s]) return;
    visto[s] = 1;
    if (estados_[s].tipo == 1) {
      Fechar(estados_[s].a, visto, lista);
      Fechar(estados_[s].b, visto, lista);
      return;
    }
    lista.push_back(s);
  }
  void Fechos() {
    fechos_.resize(estados_.size());
    std::vector<char> visto(estados_.size());
    for (size_t s = 0; s < estados_.size(); ++s) {
      std::fill(visto.begin(), visto.end(), 0);
      Fechar(static_cast<int>(s), visto, fechos_[s]);
    }
  }

  bool Fim() const { return i_ >= p_.size(); }

  bool Expressao(TNoRe& no) {
    TNoRe ramo;
    if (!Ramo(ramo)) return false;
    if (Fim() || p_[i_] != U'|') {
      no = std::move(ramo);
      return true;
    }
    no = TNoRe{};
    no.tipo = TNoRe::Alt;
    no.filhos.push_back(std::move(ramo));
    while (!Fim() && p_[i_] == U'|') {
      ++i_;
      TNoRe outro;
      if (!Ramo(outro)) return false;
      no.filhos.push_back(std::move(outro));
    }
    return true;
  }

  bool Ramo(TNoRe& no) {
    no = TNoRe{};
    no.tipo = TNoRe::Seq;
    while (!Fim() && p_[i_] != U'|' && p_[i_] != U')') {
      TNoRe peca;
      if (!Atomo(peca) || !Quantificador(peca)) return false;
      no.filhos.push_back(std::move(peca));
    }
    return true;
  }

  int NovaClasse(TClasse c) {
    classes_.push_back(std::move(c));
    return static_cast<int>(classes_.size()) - 1;
  }

  // \s and \S: XML's four blanks, and every character but them.
  static bool EscapeEspaco(char32_t e, std::vector<std::pair<char32_t, char32_t>>& faixas) {
    if (e == U's') {
      faixas.insert(faixas.end(), {{U'\t', U'\n'}, {U'\r', U'\r'}, {U' ', U' '}});
      return true;
    }
    if (e == U'S') {
      faixas.insert(faixas.end(),
                    {{0, 8}, {0x0B, 0x0C}, {0x0E, 0x1F}, {0x21, static_cast<char32_t>(0x10FFFF)}});
      return true;
    }
    return false;
  }

  static bool EscapeSimples(char32_t c, char32_t& saida) {
    switch (c) {
      case U'n':
        saida = U'\n';
        return true;
      case U'r':
        saida = U'\r';
        return true;
      case U't':
        saida = U'\t';
        return true;
      case U'\\':
      case U'|':
      case U'.':
      case U'-':
      case U'^':
      case U'?':
      case U'*':
      case U'+':
      case U'{':
      case U'}':
      case U'(':
      case U')':
      case U'[':
      case U']':
        saida = c;
        return true;
      default:
        return false;
    }
  }

  bool Atomo(TNoRe& no) {
    no = TNoRe{};
    char32_t c = p_[i_];
    if (c == U'(') {
      ++i_;
      if (!Expressao(no) || Fim() || p_[i_] != U')') return false;
      ++i_;
      return true;
    }
    TClasse cl;
    if (c == U'[') {
      ++i_;
      if (!ClasseExpr(cl)) return false;
    } else if (c == U'.') {
      ++i_;
      cl.faixas = {{U'\n', U'\n'}, {U'\r', U'\r'}};
      cl.negada = true;
    } else if (c == U'\\') {
      if (++i_ >= p_.size()) return false;
      char32_t e = p_[i_++], lit;
      if (e == U'd') {
        usaD_ = true;
        cl.faixas = {{U'0', U'9'}};
      } else if (EscapeEspaco(e, cl.faixas)) {
      } else if (EscapeSimples(e, lit)) {
        cl.faixas = {{lit, lit}};
      } else {
        return false;
      }
    } else if (c == U'?' || c == U'*' || c == U'+' || c == U'{' || c == U'}' || c == U']' ||
               c == U'^' || c == U'$') {
      return false;
    } else {
      ++i_;
      cl.faixas = {{c, c}};
    }
    no.tipo = TNoRe::Classe;
    no.classe = NovaClasse(std::move(cl));
    return true;
  }

  // After "[": the items up to "]". Subtraction and nested classes are not handled.
  bool ClasseExpr(TClasse& cl) {
    if (!Fim() && p_[i_] == U'^') {
      cl.negada = true;
      ++i_;
    }
    bool primeiro = true;
    while (true) {
      if (Fim()) return false;
      char32_t c = p_[i_];
      if (c == U']') {
        if (primeiro) return false;
        ++i_;
        return true;
      }
      if (c == U'[') return false;
      char32_t de;
      if (c == U'-') {
        if (!primeiro && !(i_ + 1 < p_.size() && p_[i_ + 1] == U']')) return false;
        de = U'-';
        ++i_;
      } else if (c == U'\\') {
        if (++i_ >= p_.size()) return false;
        char32_t e = p_[i_++];
        if (e == U'd') {
          usaD_ = true;
          cl.faixas.push_back({U'0', U'9'});
          primeiro = false;
          continue;
        }
        if (EscapeEspaco(e, cl.faixas)) {
          // a class escape ends no range
          if (i_ < p_.size() && p_[i_] == U'-' && i_ + 1 < p_.size() && p_[i_ + 1] != U']')
            return false;
          primeiro = false;
          continue;
        }
        if (!EscapeSimples(e, de)) return false;
      } else {
        de = c;
        ++i_;
      }
      char32_t ate = de;
      if (i_ + 1 < p_.size() && p_[i_] == U'-' && p_[i_ + 1] != U']') {
        ++i_;
        char32_t d = p_[i_];
        if (d == U'[') return false;
        if (d == U'\\') {
          if (++i_ >= p_.size()) return false;
          char32_t e = p_[i_++];
          if (!EscapeSimples(e, ate)) return false;
        } else {
          ate = d;
          ++i_;
        }
        if (ate < de) return false;
      }
      cl.faixas.push_back({de, ate});
      primeiro = false;
    }
  }

  bool Numero(int& n) {
    if (Fim() || p_[i_] < U'0' || p_[i_] > U'9') return false;
    n = 0;
    while (!Fim() && p_[i_] >= U'0' && p_[i_] <= U'9') {
      n = n * 10 + static_cast<int>(p_[i_++] - U'0');
      if (n > 1000) return false;
    }
    return true;
  }

  bool Quantificador(TNoRe& no) {
    if (Fim()) return true;
    int min, max;
    char32_t c = p_[i_];
    if (c == U'?') {
      min = 0, max = 1, ++i_;
    } else if (c == U'*') {
      min = 0, max = -1, ++i_;
    } else if (c == U'+') {
      min = 1, max = -1, ++i_;
    } else if (c == U'{') {
      ++i_;
      if (!Numero(min)) return false;
      max = min;
      if (!Fim() && p_[i_] == U',') {
        ++i_;
        max = -1;
        if (!Fim() && p_[i_] != U'}' && (!Numero(max) || max < min)) return false;
      }
      if (Fim() || p_[i_] != U'}') return false;
      ++i_;
    } else {
      return true;
    }
    TNoRe rep;
    rep.tipo = TNoRe::Rep;
    rep.min = min;
    rep.max = max;
    rep.filhos.push_back(std::move(no));
    no = std::move(rep);
    return true;
  }

  int Estado(int tipo, int classe, int a, int b) {
    estados_.push_back({tipo, classe, a, b});
    return static_cast<int>(estados_.size()) - 1;
  }

  // The automaton of `no` followed by state `prox`; its first state.
  int Gerar(const TNoRe& no, int prox) {
    if (estados_.size() > 4000) return -1;
    switch (no.tipo) {
      case TNoRe::Classe:
        return Estado(0, no.classe, prox, -1);
      case TNoRe::Seq: {
        int s = prox;
        for (auto it = no.filhos.rbegin(); it != no.filhos.rend(); ++it) {
          s = Gerar(*it, s);
          if (s < 0) return -1;
        }
        return s;
      }
      case TNoRe::Alt: {
        int s = Gerar(no.filhos.back(), prox);
        for (size_t k = no.filhos.size() - 1; s >= 0 && k-- > 0;) {
          int a = Gerar(no.filhos[k], prox);
          if (a < 0) return -1;
          s = Estado(1, -1, a, s);
        }
        return s;
      }
      case TNoRe::Rep: {
        const TNoRe& f = no.filhos.front();
        int s = prox;
        if (no.max < 0) {
          int laco = Estado(1, -1, -1, prox);
          int corpo = Gerar(f, laco);
          if (corpo < 0) return -1;
          estados_[laco].a = corpo;
          s = laco;
        } else {
          for (int k = 0; k < no.max - no.min; ++k) {
            int corpo = Gerar(f, s);
            if (corpo < 0) return -1;
            s = Estado(1, -1, corpo, prox);
          }
        }
        for (int k = 0; k < no.min; ++k) {
          s = Gerar(f, s);
          if (s < 0) return -1;
        }
        return s;
      }
    }
    return -1;
  }
};

// ---------------------------------------------------------------------------------------------
// The compiled schema.

enum class TBase { String, ID, AnyURI, Base64, Decimal, Integer, Date, DateTime };
enum class TEspacos { Preserve, Replace, Collapse };

struct TTipoSimples {
  bool conhecido = true;
  TBase base = TBase::String;
  TEspacos espacos = TEspacos::Preserve;
  size_t minLen = 0, maxLen = SIZE_MAX;
  bool temLen = false;
  std::vector<std::vector<const TRegex*>> padroes;    // every step: one of its patterns
  std::vector<std::vector<std::string>> enumeracoes;  // every step: one of its values
  // Numbers: at most so many digits in all and after the point, between inclusive bounds
  // (decimal literals; every step's).
  size_t totalDigitos = SIZE_MAX, digitosFracao = SIZE_MAX;
  std::vector<std::string> minimos, maximos;
};

struct TElemento;

struct THashTexto {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct TParticula {
  // Curinga: a wildcard (xs:any). Only one of any namespace whose content is skipped takes an
  // element here; any other is taken as matching none (what it would take, and how its element
  // would be checked, is left to libxml2), so it is met only by its zero occurrences.
  enum TTipo { Elemento, Sequencia, Escolha, Curinga } tipo = Sequencia;
  int min = 1, max = 1;  // max -1 = unbounded
  const TElemento* elemento = nullptr;
  std::vector<TParticula> filhos;
  bool plana = false;     // a sequence of elements only
  bool qualquer = false;  // Curinga: any element, content skipped
};

struct TAtributoDecl {
  std::string nome;
  const TTipoSimples* tipo = nullptr;
  bool obrigatorio = false, proibido = false, temFixo = false;
  std::string fixo;
};

struct TTipoComplexo {
  enum TConteudo { Vazio, Elementos, Simples } conteudo = Vazio;
  TParticula modelo;
  // A model whose wildcards take any element (the CT-e's modal slot): its children are matched
  // by position and never walked, as libxml2 skips them. Such a wildcard beside declared
  // elements is not handled: which particle a child meets would have to be tracked.
  bool curinga = false;
  bool conhecido = true;
  bool misto = false;  // mixed: text may stand between the children
  const TTipoSimples* simples = nullptr;
  std::vector<TAtributoDecl> atributos;
  size_t obrigatorios = 0;
  // the declaration of each child element by namespace and name; null when two differ
  std::unordered_map<std::string, const TElemento*, THashTexto, std::equal_to<>> filhos;
  // the same as a list, searched by name (a few dozen at most)
  struct TFilho {
    std::string nome, ns;
    const TElemento* decl;
  };
  std::vector<TFilho> listaFilhos;
  const TElemento* Filho(std::string_view ns, std::string_view nome) const {
    for (const auto& f : listaFilhos)
      if (f.nome.size() == nome.size() && f.nome == nome && f.ns == ns) return f.decl;
    return nullptr;
  }
  // The namespace every child shares (one string per namespace in the schema), null when they
  // differ; then FilhoPorNome finds a child by its name alone, through an open-addressed table
  // of positions in the list (+1, 0 free) under the upper half of their names' hash: a slot of
  // another name is passed over without reading its entry of the list (a cache miss each).
  const std::string* nsComum = nullptr;
  std::vector<uint32_t> tabela;
  static uint32_t Espalhar(std::string_view nome) {
    uint32_t h = 2166136261u;
    for (char c : nome) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
  }
  const TElemento* FilhoPorNome(std::string_view nome) const {
    const size_t mascara = tabela.size() - 1;
    const uint32_t h = Espalhar(nome), marca = h >> 16;
    for (size_t i = h & mascara;; i = (i + 1) & mascara) {
      const uint32_t v = tabela[i];
      if (v == 0) return nullptr;
      if (v >> 16 != marca) continue;
      const TFilho& f = listaFilhos[(v & 0xFFFF) - 1];
      if (f.nome.size() == nome.size() && std::memcmp(f.nome.data(), nome.data(), nome.size()) == 0)
        return f.decl;
    }
  }
};

struct TUnico {
  std::string atributo;
};

struct TElemento {
  std::string ns, nome;
  const TTipoSimples* simples = nullptr;
  const TTipoComplexo* complexo = nullptr;
  std::vector<TUnico> unicos;
};

std::string Chave(std::string_view ns, std::string_view nome) {
  std::string k;
  k.reserve(ns.size() + nome.size() + 1);
  k.append(ns);
  k += '\x01';
  k.append(nome);
  return k;
}

}  // namespace

class TSchemaCompilado {
 public:
  std::string tns;  // of the file compiled
  std::unordered_map<std::string, const TElemento*> globais;
  std::deque<TTipoSimples> simples;
  std::deque<TTipoComplexo> complexos;
  std::deque<TElemento> elementos;
  std::vector<std::unique_ptr<TRegex>> regexes;
  std::deque<std::string> namespaces;  // each namespace of a child declaration, once
  // one a compilation, never reused: the verdicts a thread keeps are of this schema only, even
  // where a later one is allocated where this one was
  uint64_t geracao = 0;
};

namespace {

// The integer types of XSD with their bounds (null: none).
struct TFaixaInteira {
  const char* nome;
  const char* minimo;
  const char* maximo;
};
const TFaixaInteira* FaixaInteira(std::string_view nome) {
  static const TFaixaInteira faixas[] = {
      {"integer", nullptr, nullptr},
      {"nonNegativeInteger", "0", nullptr},
      {"positiveInteger", "1", nullptr},
      {"nonPositiveInteger", nullptr, "0"},
      {"negativeInteger", nullptr, "-1"},
      {"long", "-9223372036854775808", "9223372036854775807"},
      {"int", "-2147483648", "2147483647"},
      {"short", "-32768", "32767"},
      {"byte", "-128", "127"},
      {"unsignedLong", "0", "18446744073709551615"},
      {"unsignedInt", "0", "4294967295"},
      {"unsignedShort", "0", "65535"},
      {"unsignedByte", "0", "255"},
  };
  for (const TFaixaInteira& f : faixas)
    if (nome == f.nome) return &f;
  return nullptr;
}

bool Numerica(TBase b) { return b == TBase::Decimal || b == TBase::Integer; }

// A decimal in its plainest form: an optional minus, digits, and a point with digits after it
// (no plus, no bare point: forms whose reading by libxml2 is not asked), at most `maxDigitos`
// digits in all (libxml2 keeps a bounded number of them).
bool DecimalSimples(std::string_view v, size_t maxDigitos) {
  size_t k = v.empty() || v[0] != '-' ? 0 : 1;
  const size_t ini = k;
  while (k < v.size() && v[k] >= '0' && v[k] <= '9') ++k;
  size_t digitos = k - ini;
  if (digitos == 0) return false;
  if (k < v.size()) {
    if (v[k] != '.') return false;
    const size_t f = ++k;
    while (k < v.size() && v[k] >= '0' && v[k] <= '9') ++k;
    if (k == f || k != v.size()) return false;
    digitos += k - f;
  }
  return digitos <= maxDigitos;
}

// Compares two decimals in DecimalSimples's form by value: -1, 0 or 1.
int CompararDecimais(std::string_view a, std::string_view b) {
  struct TPartes {
    bool negativo;
    std::string_view inteira, fracao;
  };
  auto partes = [](std::string_view v) {
    TPartes p{!v.empty() && v[0] == '-', {}, {}};
    if (p.negativo) v.remove_prefix(1);
    const size_t ponto = v.find('.');
    p.inteira = v.substr(0, ponto);
    p.fracao = ponto == std::string_view::npos ? std::string_view() : v.substr(ponto + 1);
    while (p.inteira.size() > 1 && p.inteira[0] == '0') p.inteira.remove_prefix(1);
    while (!p.fracao.empty() && p.fracao.back() == '0') p.fracao.remove_suffix(1);
    if (p.inteira == "0" && p.fracao.empty()) p.negativo = false;  // -0 is 0
    return p;
  };
  const TPartes x = partes(a), y = partes(b);
  if (x.negativo != y.negativo) return x.negativo ? -1 : 1;
  int c = 0;
  if (x.inteira.size() != y.inteira.size())
    c = x.inteira.size() < y.inteira.size() ? -1 : 1;
  else if (const int i = x.inteira.compare(y.inteira); i != 0)
    c = i < 0 ? -1 : 1;
  else if (const int f = x.fracao.compare(y.fracao); f != 0)
    c = f < 0 ? -1 : 1;
  return x.negativo ? -c : c;
}

// A number of a decimal or integer type, with the type's digits and bounds.
bool NumeroNoTipo(const TTipoSimples& t, std::string_view v) {
  if (!DecimalSimples(v, 18)) return false;
  const size_t ponto = v.find('.');
  if (t.base == TBase::Integer && ponto != std::string_view::npos) return false;
  // the value's digits, as libxml2 counts them: trailing zeros of the fraction and leading zeros
  // of the integer part left out (one digit kept before the point, never fewer than its count)
  std::string_view inteira = v.substr(v[0] == '-' ? 1 : 0, ponto == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : ponto - (v[0] == '-' ? 1 : 0));
  while (inteira.size() > 1 && inteira[0] == '0') inteira.remove_prefix(1);
  std::string_view fracaoTexto =
      ponto == std::string_view::npos ? std::string_view() : v.substr(ponto + 1);
  while (!fracaoTexto.empty() && fracaoTexto.back() == '0') fracaoTexto.remove_suffix(1);
  const size_t fracao = fracaoTexto.size(), digitos = inteira.size() + fracao;
  if (digitos > t.totalDigitos || fracao > t.digitosFracao) return false;
  for (const std::string& m : t.minimos)
    if (CompararDecimais(v, m) < 0) return false;
  for (const std::string& m : t.maximos)
    if (CompararDecimais(v, m) > 0) return false;
  return true;
}

// A date ("2026-12-01") or a moment ("2026-12-01T09:30:00", up to three decimals of a second) of
// a year 1000 to 9999, with an optional zone ("Z", "-03:00" up to 13:59): a real day, hours
// below 24, no leap second.
bool DataSimples(std::string_view v, bool comHora) {
  auto numero = [&](size_t p, size_t n, int& r) {
    if (p + n > v.size()) return false;
    r = 0;
    for (size_t k = p; k < p + n; ++k) {
      if (v[k] < '0' || v[k] > '9') return false;
      r = r * 10 + (v[k] - '0');
    }
    return true;
  };
  int ano, mes, dia;
  if (!numero(0, 4, ano) || ano < 1000 || v.size() < 10 || v[4] != '-' || v[7] != '-' ||
      !numero(5, 2, mes) || !numero(8, 2, dia) || mes < 1 || mes > 12 || dia < 1)
    return false;
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  if (dia > dias[mes - 1] + (mes == 2 && bissexto ? 1 : 0)) return false;
  size_t k = 10;
  if (comHora) {
    int h, m, s;
    if (v.size() < 19 || v[10] != 'T' || v[13] != ':' || v[16] != ':' || !numero(11, 2, h) ||
        !numero(14, 2, m) || !numero(17, 2, s) || h > 23 || m > 59 || s > 59)
      return false;
    k = 19;
    if (k < v.size() && v[k] == '.') {
      size_t f = ++k;
      while (k < v.size() && v[k] >= '0' && v[k] <= '9') ++k;
      if (k == f || k - f > 3) return false;
    }
  }
  if (k == v.size()) return true;
  if (v.size() == k + 1) return v[k] == 'Z';
  int h, m;
  return v.size() == k + 6 && (v[k] == '-' || v[k] == '+') && v[k + 3] == ':' &&
         numero(k + 1, 2, h) && numero(k + 4, 2, m) && h <= 13 && m <= 59;
}

struct TFalha {
  std::string motivo;
};

class TCompilador {
 public:
  explicit TCompilador(TSchemaCompilado& s) : s_(s) {}
  ~TCompilador() {
    for (xmlDocPtr d : docs_) xmlFreeDoc(d);
  }

  void Carregar(const std::string& arquivo, const std::string* nsEsperado) {
    std::error_code ec;
    std::string canon = std::filesystem::weakly_canonical(arquivo, ec).string();
    if (ec) canon = arquivo;
    if (!carregados_.insert(canon).second) return;
    xmlDocPtr d = xmlReadFile(canon.c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (d == nullptr) throw TFalha{"não foi possível ler " + canon};
    docs_.push_back(d);
    xmlNodePtr raiz = xmlDocGetRootElement(d);
    if (!EhXsd(raiz, "schema")) throw TFalha{"sem schema em " + canon};
    std::string tns = Atributo(raiz, "targetNamespace");
    if (nsEsperado != nullptr && *nsEsperado != tns) throw TFalha{"include de outro namespace"};
    TInfo info;
    info.tns = tns;
    info.qualificado = Atributo(raiz, "elementFormDefault") == "qualified";
    if (Atributo(raiz, "attributeFormDefault") == "qualified") throw TFalha{"attributeFormDefault"};
    infos_[d] = info;
    const std::string pasta = std::filesystem::path(canon).parent_path().string();
    for (xmlNodePtr c = raiz->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (EhXsd(c, "annotation")) continue;
      if (EhXsd(c, "include") || EhXsd(c, "import")) {
        std::string loc = Atributo(c, "schemaLocation");
        if (loc.empty()) throw TFalha{"import sem schemaLocation"};
        std::string caminho = (std::filesystem::path(pasta) / loc).string();
        if (EhXsd(c, "include")) {
          Carregar(caminho, &tns);
        } else {
          // libxml2 reads one file per imported namespace and skips later imports of it
          std::string ns = Atributo(c, "namespace");
          std::error_code e2;
          std::string alvo = std::filesystem::weakly_canonical(caminho, e2).string();
          auto [it, novo] = importados_.emplace(ns, e2 ? caminho : alvo);
          if (!novo && it->second != (e2 ? caminho : alvo))
            throw TFalha{"namespace importado de dois arquivos"};
          Carregar(caminho, &ns);
        }
        continue;
      }
      std::string nome = Atributo(c, "name");
      if (EhXsd(c, "element"))
        elementosXsd_[Chave(tns, nome)] = c;
      else if (EhXsd(c, "complexType"))
        complexosXsd_[Chave(tns, nome)] = c;
      else if (EhXsd(c, "simpleType"))
        simplesXsd_[Chave(tns, nome)] = c;
      else
        throw TFalha{std::string("construção não tratada: ") + Txt(c->name)};
    }
  }

  void Compilar() {
    for (const auto& [k, n] : elementosXsd_) s_.globais[k] = ElementoGlobal(k);
  }
  // The target namespace of the first file loaded.
  std::string NamespaceAlvo() const { return docs_.empty() ? "" : infos_.at(docs_.front()).tns; }

 private:
  struct TInfo {
    std::string tns;
    bool qualificado = false;
  };
  TSchemaCompilado& s_;
  std::vector<xmlDocPtr> docs_;
  std::set<std::string> carregados_;
  std::map<std::string, std::string> importados_;  // namespace, file
  std::map<xmlDocPtr, TInfo> infos_;
  std::unordered_map<std::string, xmlNodePtr> elementosXsd_, complexosXsd_, simplesXsd_;
  std::unordered_map<std::string, const TElemento*> elementosFeitos_;
  std::unordered_map<std::string, const TTipoComplexo*> complexosFeitos_;
  std::unordered_map<std::string, const TTipoSimples*> simplesFeitos_;
  std::unordered_map<std::string, const TTipoSimples*> embutidos_;
  static bool EhXsd(xmlNodePtr n, const char* nome) {
    return n != nullptr && n->type == XML_ELEMENT_NODE && n->ns != nullptr &&
           std::strcmp(Txt(n->ns->href), kXsd) == 0 && std::strcmp(Txt(n->name), nome) == 0;
  }

  static std::string Atributo(xmlNodePtr n, const char* nome) {
    xmlChar* v = xmlGetNoNsProp(n, BAD_CAST nome);
    std::string s = Txt(v);
    xmlFree(v);
    return s;
  }
  static bool TemAtributo(xmlNodePtr n, const char* nome) {
    return xmlHasNsProp(n, BAD_CAST nome, nullptr) != nullptr;
  }

  // Only the attributes named are allowed on the XSD element.
  static void SoAtributos(xmlNodePtr n, std::initializer_list<const char*> permitidos) {
    for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next) {
      bool ok = false;
      if (a->ns == nullptr)
        for (const char* p : permitidos)
          if (std::strcmp(Txt(a->name), p) == 0) ok = true;
      if (!ok) throw TFalha{std::string("atributo não tratado: ") + Txt(a->name)};
    }
  }

  // Namespace and local name of a QName written on `n`.
  static std::string ResolverQName(xmlNodePtr n, const std::string& qname) {
    size_t p = qname.find(':');
    std::string prefixo = p == std::string::npos ? "" : qname.substr(0, p);
    std::string local = p == std::string::npos ? qname : qname.substr(p + 1);
    xmlNsPtr ns = xmlSearchNs(n->doc, n, prefixo.empty() ? nullptr : BAD_CAST prefixo.c_str());
    if (ns == nullptr && !prefixo.empty()) throw TFalha{"prefixo desconhecido: " + prefixo};
    return Chave(ns != nullptr ? Txt(ns->href) : "", local);
  }

  static int Ocorrencias(xmlNodePtr n, const char* nome, int padrao) {
    if (!TemAtributo(n, nome)) return padrao;
    std::string v = Atributo(n, nome);
    if (v == "unbounded") return -1;
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos)
      throw TFalha{"ocorrência inválida"};
    return std::stoi(v);
  }

  const TTipoSimples* Embutido(const std::string& local) {
    auto it = embutidos_.find(local);
    if (it != embutidos_.end()) return it->second;
    TTipoSimples t;
    if (local == "string") {
    } else if (local == "normalizedString") {
      t.espacos = TEspacos::Replace;
    } else if (local == "token") {
      t.espacos = TEspacos::Collapse;
    } else if (local == "ID") {
      t.base = TBase::ID;
      t.espacos = TEspacos::Collapse;
    } else if (local == "anyURI") {
      t.base = TBase::AnyURI;
      t.espacos = TEspacos::Collapse;
    } else if (local == "base64Binary") {
      t.base = TBase::Base64;
      t.espacos = TEspacos::Collapse;
    } else if (local == "decimal") {
      t.base = TBase::Decimal;
      t.espacos = TEspacos::Collapse;
    } else if (const TFaixaInteira* f = FaixaInteira(local)) {
      t.base = TBase::Integer;
      t.espacos = TEspacos::Collapse;
      if (f->minimo != nullptr) t.minimos.push_back(f->minimo);
      if (f->maximo != nullptr) t.maximos.push_back(f->maximo);
    } else if (local == "date") {
      t.base = TBase::Date;
      t.espacos = TEspacos::Collapse;
    } else if (local == "dateTime") {
      t.base = TBase::DateTime;
      t.espacos = TEspacos::Collapse;
    } else {
      t.conhecido = false;
    }
    s_.simples.push_back(std::move(t));
    return embutidos_[local] = &s_.simples.back();
  }

  const TTipoSimples* SimplesPorNome(const std::string& chave) {
    if (chave.compare(0, std::strlen(kXsd) + 1, std::string(kXsd) + '\x01') == 0)
      return Embutido(chave.substr(std::strlen(kXsd) + 1));
    auto f = simplesFeitos_.find(chave);
    if (f != simplesFeitos_.end()) return f->second;
    auto it = simplesXsd_.find(chave);
    if (it == simplesXsd_.end()) return nullptr;
    const TTipoSimples* t = SimplesDoNo(it->second);
    simplesFeitos_[chave] = t;
    return t;
  }

  const TTipoSimples* SimplesDoNo(xmlNodePtr st) {
    SoAtributos(st, {"name"});
    TTipoSimples t;
    xmlNodePtr restricao = nullptr;
    for (xmlNodePtr c = st->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || EhXsd(c, "annotation")) continue;
      if (!EhXsd(c, "restriction") || restricao != nullptr) {
        t.conhecido = false;  // list, union
        s_.simples.push_back(std::move(t));
        return &s_.simples.back();
      }
      restricao = c;
    }
    if (restricao == nullptr) throw TFalha{"simpleType vazio"};
    SoAtributos(restricao, {"base"});
    const TTipoSimples* base = nullptr;
    if (TemAtributo(restricao, "base")) {
      base = SimplesPorNome(ResolverQName(restricao, Atributo(restricao, "base")));
      if (base == nullptr) throw TFalha{"base desconhecida"};
    }
    for (xmlNodePtr c = restricao->children; c != nullptr; c = c->next)
      if (EhXsd(c, "simpleType")) {
        if (base != nullptr) throw TFalha{"restriction com base e simpleType"};
        base = SimplesDoNo(c);
      }
    if (base == nullptr) throw TFalha{"restriction sem base"};
    t = *base;
    std::vector<const TRegex*> padroes;
    std::vector<std::string> enums;
    bool temEnum = false;
    for (xmlNodePtr c = restricao->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || EhXsd(c, "annotation") || EhXsd(c, "simpleType")) continue;
      std::string v = Atributo(c, "value");
      if (EhXsd(c, "pattern")) {
        auto r = TRegex::Compilar(v);
        if (!r) {
          t.conhecido = false;
        } else {
          padroes.push_back(r.get());
          s_.regexes.push_back(std::move(r));
        }
      } else if (EhXsd(c, "enumeration")) {
        temEnum = true;
        enums.push_back(v);
      } else if (EhXsd(c, "whiteSpace")) {
        if (v == "collapse")
          t.espacos = TEspacos::Collapse;
        else if (v == "replace")
          t.espacos = TEspacos::Replace;
        else if (v == "preserve")
          t.espacos = TEspacos::Preserve;
        else
          throw TFalha{"whiteSpace"};
      } else if ((EhXsd(c, "totalDigits") || EhXsd(c, "fractionDigits")) && Numerica(t.base)) {
        if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos)
          throw TFalha{"faceta de dígitos inválida"};
        size_t& limite = EhXsd(c, "totalDigits") ? t.totalDigitos : t.digitosFracao;
        limite = std::min(limite, static_cast<size_t>(std::stoul(v)));
      } else if ((EhXsd(c, "minInclusive") || EhXsd(c, "maxInclusive")) && Numerica(t.base)) {
        if (!DecimalSimples(v, SIZE_MAX))
          t.conhecido = false;
        else
          (EhXsd(c, "minInclusive") ? t.minimos : t.maximos).push_back(v);
      } else if ((EhXsd(c, "length") || EhXsd(c, "minLength") || EhXsd(c, "maxLength")) &&
                 (Numerica(t.base) || t.base == TBase::Date || t.base == TBase::DateTime)) {
        t.conhecido = false;  // no length of a number or a date
      } else if (EhXsd(c, "length") || EhXsd(c, "minLength") || EhXsd(c, "maxLength")) {
        if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos)
          throw TFalha{"faceta de tamanho inválida"};
        size_t n = std::stoul(v);
        if (!EhXsd(c, "maxLength")) t.minLen = std::max(t.minLen, n);
        if (!EhXsd(c, "minLength")) t.maxLen = std::min(t.maxLen, n);
        t.temLen = true;
      } else {
        t.conhecido = false;  // numeric and other facets
      }
    }
    if (!padroes.empty()) t.padroes.push_back(std::move(padroes));
    if (temEnum) t.enumeracoes.push_back(std::move(enums));
    s_.simples.push_back(std::move(t));
    return &s_.simples.back();
  }

  const TTipoComplexo* ComplexoPorNome(const std::string& chave) {
    auto f = complexosFeitos_.find(chave);
    if (f != complexosFeitos_.end()) return f->second;
    auto it = complexosXsd_.find(chave);
    if (it == complexosXsd_.end()) return nullptr;
    s_.complexos.emplace_back();
    TTipoComplexo* t = &s_.complexos.back();
    complexosFeitos_[chave] = t;  // before its content: a type may contain itself
    PreencherComplexo(it->second, *t);
    return t;
  }

  const TTipoComplexo* ComplexoAnonimo(xmlNodePtr ct) {
    s_.complexos.emplace_back();
    TTipoComplexo* t = &s_.complexos.back();
    PreencherComplexo(ct, *t);
    return t;
  }

  void PreencherComplexo(xmlNodePtr ct, TTipoComplexo& t) {
    SoAtributos(ct, {"name", "mixed"});
    const std::string misto = Atributo(ct, "mixed");
    t.misto = misto == "true" || misto == "1";
    if (!misto.empty() && !t.misto && misto != "false" && misto != "0") throw TFalha{"mixed"};
    bool temModelo = false;
    for (xmlNodePtr c = ct->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || EhXsd(c, "annotation")) continue;
      if (EhXsd(c, "sequence") || EhXsd(c, "choice")) {
        if (temModelo || t.conteudo != TTipoComplexo::Vazio) throw TFalha{"dois modelos"};
        t.modelo = Particula(c, t);
        t.conteudo = TTipoComplexo::Elementos;
        temModelo = true;
      } else if (EhXsd(c, "attribute")) {
        t.atributos.push_back(AtributoDecl(c));
      } else if (EhXsd(c, "simpleContent")) {
        if (temModelo || t.conteudo != TTipoComplexo::Vazio) throw TFalha{"dois modelos"};
        SoAtributos(c, {});
        xmlNodePtr ext = nullptr;
        for (xmlNodePtr e = c->children; e != nullptr; e = e->next) {
          if (e->type != XML_ELEMENT_NODE || EhXsd(e, "annotation")) continue;
          if (!EhXsd(e, "extension") || ext != nullptr) throw TFalha{"simpleContent não tratado"};
          ext = e;
        }
        if (ext == nullptr) throw TFalha{"simpleContent vazio"};
        SoAtributos(ext, {"base"});
        t.simples = SimplesPorNome(ResolverQName(ext, Atributo(ext, "base")));
        if (t.simples == nullptr) throw TFalha{"simpleContent de tipo complexo"};
        for (xmlNodePtr a = ext->children; a != nullptr; a = a->next) {
          if (a->type != XML_ELEMENT_NODE || EhXsd(a, "annotation")) continue;
          if (!EhXsd(a, "attribute")) throw TFalha{"extension não tratada"};
          t.atributos.push_back(AtributoDecl(a));
        }
        t.conteudo = TTipoComplexo::Simples;
      } else {
        throw TFalha{std::string("complexType não tratado: ") + Txt(c->name)};
      }
    }
    for (const auto& [k, decl] : t.filhos) {
      size_t sep = k.find('\x01');
      t.listaFilhos.push_back({k.substr(sep + 1), k.substr(0, sep), decl});
    }
    if (t.curinga && !t.listaFilhos.empty()) t.conhecido = false;
    // mixed content without a model: text only, not handled
    if (t.misto && t.conteudo != TTipoComplexo::Elementos) t.conhecido = false;
    Tabela(t);
    std::set<std::string> nomes;
    for (const auto& a : t.atributos) {
      if (!nomes.insert(a.nome).second) throw TFalha{"atributo repetido"};
      if (a.obrigatorio) ++t.obrigatorios;
    }
  }

  const std::string* Namespace(const std::string& ns) {
    for (const std::string& n : s_.namespaces)
      if (n == ns) return &n;
    s_.namespaces.push_back(ns);
    return &s_.namespaces.back();
  }

  void Tabela(TTipoComplexo& t) {
    if (t.listaFilhos.empty() || t.listaFilhos.size() > 1000) return;
    for (const auto& f : t.listaFilhos)
      if (f.ns != t.listaFilhos.front().ns) return;
    size_t tamanho = 4;
    while (tamanho < 2 * t.listaFilhos.size()) tamanho *= 2;
    t.tabela.assign(tamanho, 0);
    for (size_t k = 0; k < t.listaFilhos.size(); ++k) {
      const uint32_t espalhado = TTipoComplexo::Espalhar(t.listaFilhos[k].nome);
      size_t h = espalhado & (tamanho - 1);
      while (t.tabela[h] != 0) h = (h + 1) & (tamanho - 1);
      t.tabela[h] = (espalhado >> 16 << 16) | static_cast<uint32_t>(k + 1);
    }
    t.nsComum = Namespace(t.listaFilhos.front().ns);
  }

  TAtributoDecl AtributoDecl(xmlNodePtr n) {
    SoAtributos(n, {"name", "type", "use", "fixed", "default"});
    TAtributoDecl a;
    a.nome = Atributo(n, "name");
    if (a.nome.empty()) throw TFalha{"atributo sem nome"};
    std::string uso = TemAtributo(n, "use") ? Atributo(n, "use") : "optional";
    a.obrigatorio = uso == "required";
    a.proibido = uso == "prohibited";
    if (!a.obrigatorio && !a.proibido && uso != "optional") throw TFalha{"use"};
    if (TemAtributo(n, "fixed")) {
      a.temFixo = true;
      a.fixo = Atributo(n, "fixed");
    }
    if (TemAtributo(n, "type")) a.tipo = SimplesPorNome(ResolverQName(n, Atributo(n, "type")));
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || EhXsd(c, "annotation")) continue;
      if (!EhXsd(c, "simpleType") || a.tipo != nullptr) throw TFalha{"atributo não tratado"};
      a.tipo = SimplesDoNo(c);
    }
    if (a.tipo == nullptr) a.tipo = Embutido("anySimpleType");
    return a;
  }

  TParticula Particula(xmlNodePtr n, TTipoComplexo& dono) {
    TParticula p;
    p.min = Ocorrencias(n, "minOccurs", 1);
    p.max = Ocorrencias(n, "maxOccurs", 1);
    if (p.max >= 0 && p.max < p.min) throw TFalha{"maxOccurs < minOccurs"};
    if (EhXsd(n, "element")) {
      p.tipo = TParticula::Elemento;
      if (TemAtributo(n, "ref")) {
        SoAtributos(n, {"ref", "minOccurs", "maxOccurs"});
        p.elemento = ElementoGlobal(ResolverQName(n, Atributo(n, "ref")));
      } else {
        SoAtributos(n, {"name", "type", "minOccurs", "maxOccurs"});
        const TInfo& info = infos_.at(n->doc);
        p.elemento = Elemento(n, info.qualificado ? info.tns : "");
      }
      const std::string k = Chave(p.elemento->ns, p.elemento->nome);
      auto it = dono.filhos.find(k);
      if (it == dono.filhos.end())
        dono.filhos[k] = p.elemento;
      else if (it->second != nullptr && !Equivalentes(*it->second, *p.elemento))
        it->second = nullptr;
      return p;
    }
    if (EhXsd(n, "any")) {
      SoAtributos(n, {"minOccurs", "maxOccurs", "processContents", "namespace"});
      for (xmlNodePtr c = n->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && !EhXsd(c, "annotation"))
          throw TFalha{"xs:any não tratado"};
      p.tipo = TParticula::Curinga;
      p.qualquer = Atributo(n, "processContents") == "skip" &&
                   (!TemAtributo(n, "namespace") || Atributo(n, "namespace") == "##any");
      if (p.qualquer) dono.curinga = true;
      return p;
    }
    SoAtributos(n, {"minOccurs", "maxOccurs"});
    p.tipo = EhXsd(n, "sequence") ? TParticula::Sequencia : TParticula::Escolha;
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || EhXsd(c, "annotation")) continue;
      if (!EhXsd(c, "element") && !EhXsd(c, "sequence") && !EhXsd(c, "choice") && !EhXsd(c, "any"))
        throw TFalha{std::string("partícula não tratada: ") + Txt(c->name)};
      p.filhos.push_back(Particula(c, dono));
    }
    p.plana = p.tipo == TParticula::Sequencia;
    for (const auto& f : p.filhos)
      if (f.tipo != TParticula::Elemento) p.plana = false;
    return p;
  }

  // Two local declarations of one name in a content model that check the same: the same named
  // type and no identity constraints (IPI stands in both branches of the item's tax choice).
  static bool Equivalentes(const TElemento& a, const TElemento& b) {
    return a.ns == b.ns && a.nome == b.nome && a.complexo == b.complexo && a.simples == b.simples &&
           a.unicos.empty() && b.unicos.empty();
  }

  const TElemento* ElementoGlobal(const std::string& chave) {
    auto f = elementosFeitos_.find(chave);
    if (f != elementosFeitos_.end()) return f->second;
    auto it = elementosXsd_.find(chave);
    if (it == elementosXsd_.end()) throw TFalha{"elemento global desconhecido"};
    SoAtributos(it->second, {"name", "type"});
    const TElemento* e = Elemento(it->second, infos_.at(it->second->doc).tns, &chave);
    return e;
  }

  const TElemento* Elemento(xmlNodePtr n, const std::string& ns,
                            const std::string* chaveGlobal = nullptr) {
    s_.elementos.emplace_back();
    TElemento* e = &s_.elementos.back();
    if (chaveGlobal != nullptr) elementosFeitos_[*chaveGlobal] = e;
    e->ns = ns;
    e->nome = Atributo(n, "name");
    if (TemAtributo(n, "type")) {
      std::string k = ResolverQName(n, Atributo(n, "type"));
      e->complexo = ComplexoPorNome(k);
      if (e->complexo == nullptr) e->simples = SimplesPorNome(k);
      if (e->complexo == nullptr && e->simples == nullptr) throw TFalha{"tipo desconhecido"};
    }
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || EhXsd(c, "annotation")) continue;
      if (EhXsd(c, "complexType") && e->complexo == nullptr && e->simples == nullptr) {
        e->complexo = ComplexoAnonimo(c);
      } else if (EhXsd(c, "simpleType") && e->complexo == nullptr && e->simples == nullptr) {
        e->simples = SimplesDoNo(c);
      } else if (EhXsd(c, "unique")) {
        e->unicos.push_back(Unico(c));
      } else {
        throw TFalha{std::string("elemento não tratado: ") + Txt(c->name)};
      }
    }
    if (e->complexo == nullptr && e->simples == nullptr) throw TFalha{"elemento sem tipo"};
    return e;
  }

  static TUnico Unico(xmlNodePtr n) {
    SoAtributos(n, {"name"});
    std::string seletor, campo;
    int campos = 0;
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE || EhXsd(c, "annotation")) continue;
      if (EhXsd(c, "selector")) {
        seletor = Atributo(c, "xpath");
      } else if (EhXsd(c, "field")) {
        campo = Atributo(c, "xpath");
        ++campos;
      } else {
        throw TFalha{"unique não tratado"};
      }
    }
    if ((seletor != "./*" && seletor != "*") || campos != 1 || campo.size() < 2 ||
        campo[0] != '@' || campo.find_first_of(":/[*|@ ", 1) != std::string::npos)
      throw TFalha{"unique não tratado"};
    return TUnico{campo.substr(1)};
  }
};

// ---------------------------------------------------------------------------------------------
// Validation: true only when certainly valid.

bool EhEspaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool NCNameAscii(std::string_view v) {
  if (v.empty()) return false;
  auto inicial = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (!inicial(v[0])) return false;
  for (char c : v)
    if (!inicial(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return true;
}

bool TrechoUri(std::string_view s) {
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_' || c == '-' || c == '~'))
      return false;
  return true;
}

// The plain forms only: "#name", or http(s)://host/path segments with an optional fragment.
bool UriSimples(std::string_view s) {
  if (!s.empty() && s[0] == '#') return s.size() > 1 && TrechoUri(s.substr(1));
  size_t ini;
  if (s.compare(0, 7, "http://") == 0)
    ini = 7;
  else if (s.compare(0, 8, "https://") == 0)
    ini = 8;
  else
    return false;
  std::string_view resto = s.substr(ini);
  size_t frag = resto.find('#');
  if (frag != std::string_view::npos) {
    if (!TrechoUri(resto.substr(frag + 1))) return false;
    resto = resto.substr(0, frag);
  }
  size_t barra = resto.find('/');
  std::string_view host = resto.substr(0, barra);
  if (host.empty() || !TrechoUri(host)) return false;
  while (barra != std::string_view::npos) {
    resto = resto.substr(barra + 1);
    barra = resto.find('/');
    if (!TrechoUri(resto.substr(0, barra))) return false;
  }
  return true;
}

// No blank either: a value with one is left to libxml2, which would collapse it.
bool Base64Simples(std::string_view v) {
  if (v.empty() || v.size() % 4 != 0) return false;
  size_t pad = 0;
  while (pad < 2 && v[v.size() - 1 - pad] == '=') ++pad;
  // a certificate is most of a signed document's values
  if (!SoAlfabetoBase64(v.substr(0, v.size() - pad))) return false;
  if (pad == 0) return true;
  char ultimo = v[v.size() - 1 - pad];
  return std::strchr(pad == 2 ? "AQgw" : "AEIMQUYcgkosw048", ultimo) != nullptr;
}

// A set of positions in a list of children (0 .. children), as bits: a repeated element leaves
// every count open until what follows decides. Up to kPalavras * 64 - 1 children; longer lists
// are left to libxml2.
struct TPosicoes {
  static constexpr int kPalavras = 32;
  int w = 1;  // words in use
  uint64_t b[kPalavras];
  explicit TPosicoes(int palavras = 1) : w(palavras) { std::fill(b, b + w, 0); }
  TPosicoes(const TPosicoes& o) : w(o.w) { std::copy(o.b, o.b + w, b); }
  TPosicoes& operator=(const TPosicoes& o) {
    w = o.w;
    std::copy(o.b, o.b + w, b);
    return *this;
  }
  void Por(int p) { b[p >> 6] |= uint64_t{1} << (p & 63); }
  bool Tem(int p) const { return (b[p >> 6] >> (p & 63)) & 1; }
  void Unir(const TPosicoes& o) {
    for (int i = 0; i < w; ++i) b[i] |= o.b[i];
  }
  bool Vazio() const {
    for (int i = 0; i < w; ++i)
      if (b[i] != 0) return false;
    return true;
  }
};

struct TValidacao {
  // One a thread, its storage kept from document to document: a validation is cleared, not
  // built anew (its sets and lists cost more to allocate than a small document to check).
  // The content models' verdicts are kept from document to document of one schema: a
  // thread's documents are mostly of one layout, and matching their lists again was a third of
  // a document's test.
  static TValidacao& DaThread(const TSchemaCompilado& schema, const TXmlLeve* leitura,
                              std::string* ondeParar) {
    thread_local TValidacao v;
    v.ids.clear();
    v.pilha.clear();
    v.pilhaLeve.clear();
    v.declsLeve.clear();
    v.nsVisto = nullptr;
    v.nsTamanho = 0;
    v.nsComparado = nullptr;
    v.nsIgual = false;
    v.VereditosDe(schema);
    v.leve = leitura;
    v.onde = ondeParar;
    return v;
  }

  std::unordered_set<std::string> ids;
  std::u32string pontos;
  std::string texto;
  TRegex::TRascunho rascunho;
  std::vector<xmlNodePtr> pilha;  // the child elements of the elements being checked
  std::vector<int> pilhaLeve;
  std::vector<const TElemento*> declsLeve;  // the declaration of each in pilhaLeve
  const TXmlLeve* leve = nullptr;

  // A child's declaration. The namespace of a light reading's element is a view of the
  // declaration it inherits, so one comparison stands for a whole subtree.
  const char* nsVisto = nullptr;
  size_t nsTamanho = 0;
  const std::string* nsComparado = nullptr;
  bool nsIgual = false;
  const TElemento* FilhoDe(const TTipoComplexo& t, std::string_view ns, std::string_view nome) {
    if (t.nsComum == nullptr) return t.Filho(ns, nome);
    if (ns.data() != nsVisto || ns.size() != nsTamanho || t.nsComum != nsComparado) {
      nsVisto = ns.data();
      nsTamanho = ns.size();
      nsComparado = t.nsComum;
      nsIgual = ns == *t.nsComum;
    }
    return nsIgual ? t.FilhoPorNome(nome) : nullptr;
  }

  // Whether a list of children fits a content model depends only on their names, and so on
  // their declarations: the verdicts are kept by type and list (items repeat their structure).
  struct TModeloVisto {
    const TTipoComplexo* tipo;
    size_t inicio, n;  // in decls
    bool casa;
    int proximo;  // of the same hash, -1 none
  };
  // A few schemas' verdicts at once (the CT-e's modal part and the whole one take turns).
  struct TVereditos {
    static constexpr size_t kDeclsMax = 1 << 14;  // a bound on what a thread keeps
    uint64_t geracao = 0;                         // of the schema they are of
    uint64_t usado = 0;
    std::vector<const TElemento*> decls;
    std::vector<TModeloVisto> modelos;
    std::unordered_map<uint64_t, int> porHash;
  };
  TVereditos vereditos[4];
  TVereditos* guardados = vereditos;
  uint64_t usos = 0;
  void VereditosDe(const TSchemaCompilado& schema) {
    TVereditos* r = nullptr;
    for (TVereditos& v : vereditos)
      if (v.geracao == schema.geracao) r = &v;
    if (r == nullptr || r->decls.size() > TVereditos::kDeclsMax) {
      if (r == nullptr)
        r = &*std::min_element(
            std::begin(vereditos), std::end(vereditos),
            [](const TVereditos& a, const TVereditos& b) { return a.usado < b.usado; });
      r->decls.clear();
      r->modelos.clear();
      r->porHash.clear();
      r->geracao = schema.geracao;
    }
    r->usado = ++usos;
    guardados = r;
  }
  const TModeloVisto* ModeloVisto(const TTipoComplexo& t, const TElemento* const* d, size_t n,
                                  uint64_t h) const {
    auto it = guardados->porHash.find(h);
    for (int k = it == guardados->porHash.end() ? -1 : it->second; k >= 0;
         k = guardados->modelos[k].proximo) {
      const TModeloVisto& m = guardados->modelos[k];
      if (m.tipo == &t && m.n == n && std::equal(d, d + n, guardados->decls.begin() + m.inicio))
        return &m;
    }
    return nullptr;
  }
  void GuardarModelo(const TTipoComplexo& t, const TElemento* const* d, size_t n, uint64_t h,
                     bool casa) {
    auto [it, novo] = guardados->porHash.emplace(h, static_cast<int>(guardados->modelos.size()));
    guardados->modelos.push_back({&t, guardados->decls.size(), n, casa, novo ? -1 : it->second});
    if (!novo) it->second = static_cast<int>(guardados->modelos.size()) - 1;
    guardados->decls.insert(guardados->decls.end(), d, d + n);
  }
  template <class T>
  struct TFilhos {
    const T* p;
    size_t n;
    size_t size() const { return n; }
    T operator[](size_t i) const { return p[i]; }
  };

  bool Valor(const TTipoSimples& t, std::string_view v) {
    if (!t.conhecido) return false;
    // values the type would normalise are left to libxml2
    // (Base64 takes no blank at all: its own test below)
    if (t.espacos != TEspacos::Preserve && t.base != TBase::Base64) {
      for (char c : v)
        if (c == '\t' || c == '\n' || c == '\r') return false;
      if (t.espacos == TEspacos::Collapse &&
          (!v.empty() &&
           (v.front() == ' ' || v.back() == ' ' || v.find("  ") != std::string_view::npos)))
        return false;
    }
    switch (t.base) {
      case TBase::String:
        break;
      case TBase::ID:
        if (!NCNameAscii(v)) return false;
        break;
      case TBase::AnyURI:
        if (!UriSimples(v)) return false;
        break;
      case TBase::Base64:
        if (!Base64Simples(v)) return false;
        break;
      case TBase::Decimal:
      case TBase::Integer:
        if (!NumeroNoTipo(t, v)) return false;
        break;
      case TBase::Date:
        if (!DataSimples(v, false)) return false;
        break;
      case TBase::DateTime:
        if (!DataSimples(v, true)) return false;
        break;
    }
    if (t.temLen) {
      // a binary type's length counts its octets (the value is plain Base64 by now)
      size_t n;
      if (t.base == TBase::Base64) {
        n = v.size() / 4 * 3;
        for (size_t k = v.size(); k > 0 && v[k - 1] == '='; --k) --n;
      } else {
        n = TamanhoUTF8(v);
      }
      if (n < t.minLen || n > t.maxLen) return false;
    }
    for (const auto& passo : t.enumeracoes) {
      bool achou = false;
      for (const auto& e : passo)
        if (e == v) {
          achou = true;
          break;
        }
      if (!achou) return false;
    }
    // a text that is not UTF-8 matches no pattern: a match reads every character
    for (const auto& passo : t.padroes) {
      bool casou = false;
      for (const TRegex* r : passo) {
        const int c = r->CasarTexto(v, rascunho, pontos);
        if (c == -2) return false;
        if (c == 1) {
          casou = true;
          break;
        }
      }
      if (!casou) return false;
    }
    return t.base != TBase::ID || ids.emplace(v).second;
  }

  // Text of an element of simple content: text and CDATA children only.
  bool TextoSimples(xmlNodePtr e, std::string_view& v) {
    xmlNodePtr c = e->children;
    if (c == nullptr) {
      v = {};
      return true;
    }
    if (c->next == nullptr && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)) {
      v = Txt(c->content);
      return true;
    }
    texto.clear();
    for (; c != nullptr; c = c->next) {
      if (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE) return false;
      texto += Txt(c->content);
    }
    v = texto;
    return true;
  }

  bool ValorAtributo(xmlAttrPtr a, std::string_view& v) {
    xmlNodePtr c = a->children;
    if (c == nullptr) {
      v = {};
      return true;
    }
    if (c->next == nullptr && c->type == XML_TEXT_NODE) {
      v = Txt(c->content);
      return true;
    }
    texto.clear();
    for (; c != nullptr; c = c->next) {
      if (c->type != XML_TEXT_NODE) return false;
      texto += Txt(c->content);
    }
    v = texto;
    return true;
  }

  bool Nomeado(int n, const TElemento& d) const {
    const auto& e = leve->Elementos()[n];
    return e.nome == d.nome && e.ns == d.ns;
  }
  static bool Nomeado(xmlNodePtr n, const TElemento& d) {
    const char* nome = Txt(n->name);
    if (nome[0] != d.nome[0] || std::strcmp(nome, d.nome.c_str()) != 0) return false;
    return std::strcmp(n->ns != nullptr ? Txt(n->ns->href) : "", d.ns.c_str()) == 0;
  }

  // The positions after one match of the particle from any of the positions given.
  template <class T>
  TPosicoes Uma(const TParticula& p, const TFilhos<T>& f, const TPosicoes& em) {
    TPosicoes r(em.w);
    switch (p.tipo) {
      case TParticula::Elemento:
        for (int i = 0; i < em.w; ++i)
          for (uint64_t bits = em.b[i]; bits != 0; bits &= bits - 1) {
            int pos = i * 64 + __builtin_ctzll(bits);
            if (pos < static_cast<int>(f.size()) && Nomeado(f[pos], *p.elemento)) r.Por(pos + 1);
          }
        break;
      case TParticula::Sequencia:
        if (p.plana) {
          // each element as many times as it comes, up to its maximum: one of the possible ends
          // (all of them when names do not repeat), never a wrong one
          for (int i = 0; i < em.w; ++i)
            for (uint64_t bits = em.b[i]; bits != 0; bits &= bits - 1) {
              size_t pos = static_cast<size_t>(i * 64 + __builtin_ctzll(bits));
              bool ok = true;
              for (const auto& c : p.filhos) {
                int vezes = 0;
                while ((c.max < 0 || vezes < c.max) && pos < f.size() &&
                       Nomeado(f[pos], *c.elemento))
                  ++pos, ++vezes;
                if (vezes < c.min) {
                  ok = false;
                  break;
                }
              }
              if (ok) r.Por(static_cast<int>(pos));
            }
          break;
        }
        r = em;
        for (const auto& c : p.filhos) {
          r = Repetida(c, f, r);
          if (r.Vazio()) break;
        }
        break;
      case TParticula::Escolha:
        for (const auto& c : p.filhos) r.Unir(Repetida(c, f, em));
        break;
      case TParticula::Curinga:
        if (!p.qualquer) break;
        for (int i = 0; i < em.w; ++i)
          for (uint64_t bits = em.b[i]; bits != 0; bits &= bits - 1) {
            int pos = i * 64 + __builtin_ctzll(bits);
            if (pos < static_cast<int>(f.size())) r.Por(pos + 1);
          }
        break;
    }
    return r;
  }

  template <class T>
  TPosicoes Repetida(const TParticula& p, const TFilhos<T>& f, const TPosicoes& em) {
    if (p.min == 1 && p.max == 1) return Uma(p, f, em);
    TPosicoes r(em.w);
    if (p.min == 0) r = em;
    TPosicoes atual = em;
    const int limite = p.min + static_cast<int>(f.size()) + 1;
    for (int i = 1; (p.max < 0 || i <= p.max) && i <= limite; ++i) {
      atual = Uma(p, f, atual);
      if (atual.Vazio()) break;
      if (i >= p.min) r.Unir(atual);
    }
    return r;
  }

  std::string* onde = nullptr;  // the path of the element the test gave up at
  void Onde(std::string_view nome) {
    if (onde != nullptr) onde->insert(0, "/" + std::string(nome));
  }
  bool Elemento(const TElemento& d, xmlNodePtr e) {
    if (ElementoArvore(d, e)) return true;
    Onde(d.nome);
    return false;
  }
  bool ElementoLeve(const TElemento& d, int idx) {
    if (ElementoDaLeitura(d, idx)) return true;
    Onde(d.nome);
    return false;
  }

  bool ElementoArvore(const TElemento& d, xmlNodePtr e) {
    std::string_view v;
    if (d.simples != nullptr) {
      if (e->properties != nullptr) return false;
      return TextoSimples(e, v) && Valor(*d.simples, v);
    }
    const TTipoComplexo& t = *d.complexo;
    if (!t.conhecido) return false;
    size_t presentes = 0;
    for (xmlAttrPtr a = e->properties; a != nullptr; a = a->next) {
      if (a->ns != nullptr) return false;
      const TAtributoDecl* decl = nullptr;
      for (const auto& ad : t.atributos)
        if (ad.nome == Txt(a->name)) decl = &ad;
      if (decl == nullptr || decl->proibido || !ValorAtributo(a, v)) return false;
      if (decl->temFixo && v != decl->fixo) return false;
      if (!Valor(*decl->tipo, v)) return false;
      if (decl->obrigatorio) ++presentes;
    }
    if (presentes != t.obrigatorios) return false;

    switch (t.conteudo) {
      case TTipoComplexo::Vazio:
        if (e->children != nullptr) return false;
        break;
      case TTipoComplexo::Simples:
        if (!TextoSimples(e, v) || !Valor(*t.simples, v)) return false;
        break;
      case TTipoComplexo::Elementos: {
        const size_t base = pilha.size();
        for (xmlNodePtr c = e->children; c != nullptr; c = c->next) {
          switch (c->type) {
            case XML_ELEMENT_NODE:
              pilha.push_back(c);
              break;
            case XML_TEXT_NODE:
              if (t.misto) break;
              for (const char* p = Txt(c->content); *p != '\0'; ++p)
                if (!EhEspaco(*p)) return false;
              break;
            case XML_COMMENT_NODE:
            case XML_PI_NODE:
              break;
            default:
              return false;
          }
        }
        struct TRestaurar {
          std::vector<xmlNodePtr>& v;
          size_t n;
          ~TRestaurar() { v.resize(n); }
        } restaurar{pilha, base};
        const size_t n = pilha.size() - base;
        const int palavras = static_cast<int>(n) / 64 + 1;
        if (palavras > TPosicoes::kPalavras) return false;
        TPosicoes inicio(palavras);
        inicio.Por(0);
        TPosicoes fim = Repetida(t.modelo, TFilhos<xmlNodePtr>{pilha.data() + base, n}, inicio);
        if (!fim.Tem(static_cast<int>(n))) return false;
        if (t.curinga) return d.unicos.empty();
        for (size_t i = 0; i < n; ++i) {
          xmlNodePtr c = pilha[base + i];
          const TElemento* decl = t.Filho(c->ns != nullptr ? Txt(c->ns->href) : "", Txt(c->name));
          if (decl == nullptr || !Elemento(*decl, c)) return false;
        }
        for (const auto& u : d.unicos) {
          std::unordered_set<std::string_view> vistos;
          for (size_t i = 0; i < n; ++i) {
            xmlNodePtr c = pilha[base + i];
            xmlAttrPtr a = xmlHasNsProp(c, BAD_CAST u.atributo.c_str(), nullptr);
            if (a == nullptr) continue;
            if (a->children == nullptr || a->children->next != nullptr ||
                a->children->type != XML_TEXT_NODE ||
                !vistos.insert(Txt(a->children->content)).second)
              return false;
          }
        }
        return true;
      }
    }
    return d.unicos.empty();
  }

  // The same checks over the light reading of a text.
  bool ElementoDaLeitura(const TElemento& d, int idx) {
    const TXmlLeve::TElemento& e = leve->Elementos()[idx];
    const auto& atributos = leve->Atributos();
    const auto& itens = leve->Itens();
    std::string_view v;
    auto texto = [&](std::string_view& saida) {
      if (e.nFilhos != 0) return false;
      saida = e.primeiroItem >= 0 ? itens[e.primeiroItem].texto : std::string_view();
      return e.primeiroItem == e.ultimoItem;
    };
    if (d.simples != nullptr) {
      if (e.nAtributos != 0) return false;
      return texto(v) && Valor(*d.simples, v);
    }
    const TTipoComplexo& t = *d.complexo;
    if (!t.conhecido) return false;
    size_t presentes = 0;
    for (int k = 0; k < e.nAtributos; ++k) {
      const TXmlLeve::TAtributo& a = atributos[e.primeiroAtributo + k];
      const TAtributoDecl* decl = nullptr;
      for (const auto& ad : t.atributos)
        if (ad.nome == a.nome) decl = &ad;
      if (decl == nullptr || decl->proibido) return false;
      if (decl->temFixo && a.valor != decl->fixo) return false;
      if (!Valor(*decl->tipo, a.valor)) return false;
      if (decl->obrigatorio) ++presentes;
    }
    if (presentes != t.obrigatorios) return false;

    switch (t.conteudo) {
      case TTipoComplexo::Vazio:
        if (e.primeiroItem >= 0) return false;
        break;
      case TTipoComplexo::Simples:
        if (!texto(v) || !Valor(*t.simples, v)) return false;
        break;
      case TTipoComplexo::Elementos: {
        if (e.textoNaoBranco && !t.misto) return false;
        const size_t base = pilhaLeve.size();
        uint64_t h = reinterpret_cast<uintptr_t>(&t);
        bool declarados = true;
        for (int k = e.primeiroItem; k >= 0; k = itens[k].proximo)
          if (itens[k].elemento >= 0) {
            const TXmlLeve::TElemento& filho = leve->Elementos()[itens[k].elemento];
            const TElemento* decl = FilhoDe(t, filho.ns, filho.nome);
            // read when the children are checked, after the list is matched
            if (decl != nullptr) __builtin_prefetch(decl);
            pilhaLeve.push_back(itens[k].elemento);
            declsLeve.push_back(decl);
            declarados = declarados && decl != nullptr;
            h = (h ^ reinterpret_cast<uintptr_t>(decl)) * 0x100000001b3ULL;
          }
        struct TRestaurar {
          std::vector<int>& v;
          std::vector<const TElemento*>& d;
          size_t n;
          ~TRestaurar() {
            v.resize(n);
            d.resize(n);
          }
        } restaurar{pilhaLeve, declsLeve, base};
        const size_t n = pilhaLeve.size() - base;
        const int palavras = static_cast<int>(n) / 64 + 1;
        if (palavras > TPosicoes::kPalavras) return false;
        // a child without a declaration names none: its list is matched afresh
        const TModeloVisto* visto =
            declarados ? ModeloVisto(t, declsLeve.data() + base, n, h) : nullptr;
        bool casa;
        if (visto != nullptr) {
          casa = visto->casa;
        } else {
          TPosicoes inicio(palavras);
          inicio.Por(0);
          TPosicoes fim = Repetida(t.modelo, TFilhos<int>{pilhaLeve.data() + base, n}, inicio);
          casa = fim.Tem(static_cast<int>(n));
          if (declarados) GuardarModelo(t, declsLeve.data() + base, n, h, casa);
        }
        if (!casa) return false;
        if (t.curinga) return d.unicos.empty();
        for (size_t i = 0; i < n; ++i) {
          const TElemento* decl = declsLeve[base + i];
          if (decl == nullptr || !ElementoLeve(*decl, pilhaLeve[base + i])) return false;
        }
        for (const auto& u : d.unicos) {
          std::unordered_set<std::string_view> vistos;
          for (size_t i = 0; i < n; ++i) {
            const TXmlLeve::TElemento& filho = leve->Elementos()[pilhaLeve[base + i]];
            for (int k = 0; k < filho.nAtributos; ++k) {
              const TXmlLeve::TAtributo& a = atributos[filho.primeiroAtributo + k];
              if (a.nome == u.atributo && !vistos.insert(a.valor).second) return false;
            }
          }
        }
        return true;
      }
    }
    return d.unicos.empty();
  }
};

}  // namespace

std::shared_ptr<const TSchemaCompilado> CompilarSchema(const std::string& arquivo,
                                                       std::string* motivo) {
  static std::atomic<uint64_t> geracoes{0};
  auto s = std::make_shared<TSchemaCompilado>();
  s->geracao = ++geracoes;
  try {
    TCompilador c(*s);
    c.Carregar(arquivo, nullptr);
    c.Compilar();
    s->tns = c.NamespaceAlvo();
  } catch (const TFalha& f) {
    if (motivo != nullptr) *motivo = f.motivo;
    return nullptr;
  } catch (const std::exception& e) {
    if (motivo != nullptr) *motivo = e.what();
    return nullptr;
  }
  return s;
}

bool DocumentoCertamenteValido(const TSchemaCompilado& schema, xmlDocPtr doc, std::string* onde) {
  if (onde != nullptr) onde->clear();
  xmlNodePtr raiz = xmlDocGetRootElement(doc);
  if (raiz == nullptr) return false;
  // only comments and processing instructions beside the root
  for (xmlNodePtr c = doc->children; c != nullptr; c = c->next)
    if (c != raiz && c->type != XML_COMMENT_NODE && c->type != XML_PI_NODE) return false;
  const char* ns = raiz->ns != nullptr ? Txt(raiz->ns->href) : "";
  auto it = schema.globais.find(Chave(ns, Txt(raiz->name)));
  if (it == schema.globais.end()) return false;
  return TValidacao::DaThread(schema, nullptr, onde).Elemento(*it->second, raiz);
}

bool DocumentoCertamenteValido(const TSchemaCompilado& schema, const TXmlLeve& doc,
                               std::string* onde) {
  if (onde != nullptr) onde->clear();
  if (doc.Raiz() < 0) return false;
  const TXmlLeve::TElemento& raiz = doc.Elementos()[doc.Raiz()];
  auto it = schema.globais.find(Chave(raiz.ns, raiz.nome));
  if (it == schema.globais.end()) return false;
  return TValidacao::DaThread(schema, &doc, onde).ElementoLeve(*it->second, doc.Raiz());
}

const std::string& NamespaceDoSchemaCompilado(const TSchemaCompilado& schema) { return schema.tns; }

int CasarPadraoXsd(const std::string& padrao, const std::string& valor) {
  auto r = TRegex::Compilar(padrao);
  if (!r) return -1;
  std::u32string pontos;
  TRegex::TRascunho rascunho;
  const int c = r->CasarTexto(valor, rascunho, pontos);
  return c == -2 ? -1 : c;
}
