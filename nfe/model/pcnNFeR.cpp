#include "nfe/model/pcnNFeR.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "platform/ZUZaUtil.h"

// ---------------------------------------------------------------------------------------------
// The element index: the text cut once into its elements, in document order, for the texts on
// which finding an element by name gives what TLeitor's text searches give. That holds when
// every "<" opens markup, every start tag is "<name>" or "<name attr=...>", every end tag is
// "</name>" and closes the element open (or the element is "<name/>"), no element lies inside
// another of the same name (in any letter case), and no CDATA section or processing instruction
// holds a "<". Any other text is left to the text searches. It is not the light reader of
// platform/xml/XmlRapido.h, whose header says why: each takes texts the other must refuse.

struct TNFeR::TIndice {
  struct TElemento {
    uint32_t Inicio;                // the "<" of the start tag
    uint32_t Conteudo;              // just after the start tag
    uint32_t Fecho;                 // the "<" of the end tag
    uint32_t Fim;                   // just after the end tag
    uint32_t Depois;                // index of the first element after this one's descendants
    uint16_t Id;                    // the name as written
    uint16_t IdSemCaixa;            // the name in any letter case
    uint16_t Nivel;                 // depth
    bool Simples;                   // the start tag is "<name>"
    uint32_t Proximo = UINT32_MAX;  // the next element of the same Id
    uint32_t ProximoSemCaixa = UINT32_MAX;  // and of the same IdSemCaixa
  };
  struct TNome {
    std::string_view Nome;           // as first written
    uint32_t Primeiro = UINT32_MAX;  // indices of the first and last element of that name
    uint32_t Ultimo = 0;
    bool Vazio = false;  // also written as an empty element with attributes
  };

  std::string_view Texto;
  std::vector<TElemento> E;
  std::vector<TNome> Nomes, NomesSemCaixa;
  // What the reader would otherwise search the whole text for, noted in the same pass: whether
  // it holds a CDATA section or a processing instruction other than a leading declaration, where
  // the first "<det nItem=" and the first tag whose name begins with "total" are, whether that
  // name is exactly "total", and the first item tag (in text order) the item area cannot hold.
  bool OutraMarcacao = false;
  std::size_t PrimeiroItem = std::string_view::npos;
  std::size_t PrimeiroTotal = std::string_view::npos;
  bool TotalExato = false;
  enum class TItemRecusado { irNenhum, irMalEscrito, irForaDaArea } ItemRecusado{};

  bool Indexar(std::string_view texto);
  // -1 when no element has the name.
  int Id(std::string_view nome) const { return Procurar(nome, false); }
  int IdSemCaixa(std::string_view nome) const { return Procurar(nome, true); }
  // The same, remembered by the address of the name asked for: only for names in static storage
  // (the reader asks by its literals, the same few hundred again and again).
  int IdPedido(std::string_view nome, bool semCaixa) const {
    if (nome.size() > UINT16_MAX) return Procurar(nome, semCaixa);
    TPedido* c = Pedido(semCaixa ? FPedidosSemCaixa : FPedidos, nome.data(), nome.size());
    if (c->Endereco == nullptr) Lembrar(c, nome, semCaixa);
    return c->Id;
  }
  // IdSemCaixa the same way, for a field name given as a literal.
  [[gnu::always_inline]] int IdSemCaixaPedido(const char* nome) const {
    TPedido* c = Pedido(FPedidosSemCaixaLiteral, nome, 0);
    if (c->Endereco == nullptr) Lembrar(c, nome, true);
    return c->Id;
  }
  // Index of the element that starts at `inicio`, -1 when none does.
  int ElementoEm(std::size_t inicio) const;

 private:
  static constexpr std::size_t kTabela = 4096;  // slots of each name table (a power of two)
  static constexpr std::size_t kMaxNomes = kTabela / 2;
  static constexpr uint16_t kSemNome = UINT16_MAX;  // the id of an element no search finds
  std::vector<uint16_t> FTabela, FTabelaSemCaixa;   // id + 1, 0 = free
  std::vector<uint16_t> FAbertos;                   // open elements by IdSemCaixa
  std::vector<uint16_t> FSemCaixaDoId;              // IdSemCaixa of each Id
  // The Id of the start tag that last came after a given one inside a given parent, by a hash of
  // the two Ids: a guess the text confirms, so a clash or one left from an earlier read only
  // costs a lookup.
  static constexpr std::size_t kPrevisoes = 8192;
  std::vector<uint16_t> FPrevisao;
  static std::size_t Previsao(int pai, int anterior) {
    return (static_cast<std::size_t>(pai) * 0x9E37u ^ static_cast<std::size_t>(anterior)) &
           (kPrevisoes - 1);
  }
  // By Id: the name followed by ">" as two masked words, so that "name>" is told in the text by
  // two loads (Curto: it fits them, on a little-endian machine); and whether the name is one
  // NotarMarca looks at.
  struct TPalavras {
    uint64_t Palavra[2];
    uint64_t Mascara[2];
    uint32_t Tamanho;
    bool Curto;
    bool Marca;
  };
  std::vector<TPalavras> FPalavras;
  // Whether the name of w followed by ">" starts at s, which has sixteen bytes.
  static bool NomeFechadoEm(const TPalavras& w, const char* s) {
    uint64_t x0, x1;
    std::memcpy(&x0, s, 8);
    std::memcpy(&x1, s + 8, 8);
    return ((x0 & w.Mascara[0]) ^ w.Palavra[0]) + ((x1 & w.Mascara[1]) ^ w.Palavra[1]) == 0;
  }
  std::vector<uint32_t> FPilha;
  // What a name asked for by its address was in this read's text: two places per address, the
  // last one found in front. A place of an earlier read (Leitura) is free.
  struct TPedido {  // sixteen bytes: the places in use must stay few cache lines
    const char* Endereco = nullptr;
    uint32_t Leitura = 0;
    uint16_t Tamanho = 0;
    int16_t Id = -1;
  };
  static constexpr int kBitsPedidos = 11;
  mutable std::vector<TPedido> FPedidos, FPedidosSemCaixa, FPedidosSemCaixaLiteral;
  uint32_t FLeitura = 0;
  // The place of (endereco, tamanho) in front of its pair, or a free one (Endereco null) there.
  [[gnu::always_inline]] TPedido* Pedido(std::vector<TPedido>& pedidos, const char* endereco,
                                         std::size_t tamanho) const {
    const uint64_t chave = reinterpret_cast<std::uintptr_t>(endereco);
    TPedido* c = pedidos.data() + (((chave * 0x9E3779B97F4A7C15u) >> (64 - kBitsPedidos)) & ~1u);
    const auto eh = [&](const TPedido& x) {
      return x.Endereco == endereco && x.Leitura == FLeitura && x.Tamanho == tamanho;
    };
    if (eh(c[0])) return c;
    if (eh(c[1])) {
      std::swap(c[0], c[1]);
      return c;
    }
    c[1] = c[0];
    c[0] = TPedido{nullptr, FLeitura, static_cast<uint16_t>(tamanho), -1};
    return c;
  }
  // Looks the name of a free place up and keeps it there.
  void Lembrar(TPedido* c, std::string_view nome, bool semCaixa) const;

  static char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
  static std::size_t Hash(std::string_view s, bool semCaixa) {
    std::size_t h = 0;
    for (char c : s) h = h * 31 + static_cast<unsigned char>(semCaixa ? Maiuscula(c) : c);
    return h + s.size();
  }
  int Procurar(std::string_view nome, bool semCaixa) const;
  int Guardar(std::string_view nome, bool semCaixa, std::size_t hash);
  // The Id of a name met in the text (its IdSemCaixa known from then on), -1 past kMaxNomes.
  int GuardarNome(std::string_view nome, std::size_t hash);
  // Notes an item or total tag starting at `inicio` (see PrimeiroItem).
  void NotarMarca(std::string_view nome, std::size_t inicio);
};

namespace {

bool InicioDeNome(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr std::array<bool, 256> kLetrasDeNome = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                                     (c >= '0' && c <= '9') || c == '-' || c == '.';
  return t;
}();
bool LetraDeNome(char c) { return kLetrasDeNome[static_cast<unsigned char>(c)]; }
bool Espaco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether t holds nome from position de; names are short, so no library call.
bool Igual(std::string_view t, std::size_t de, std::string_view nome) {
  if (de > t.size() || t.size() - de < nome.size()) return false;
  for (std::size_t i = 0; i < nome.size(); ++i)
    if (t[de + i] != nome[i]) return false;
  return true;
}

// Whether t holds, from position de, a name met earlier in the same text (nome lies before de,
// so wherever t has eight bytes from de, nome has them too): eight bytes at a time.
bool MesmoNome(std::string_view t, std::size_t de, std::string_view nome) {
  if (de > t.size() || t.size() - de < nome.size()) return false;
  if constexpr (std::endian::native != std::endian::little) return Igual(t, de, nome);
  const char* a = t.data() + de;
  const char* b = nome.data();
  const std::size_t n = nome.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  if (i == n) return true;
  if (t.size() - de - i < 8) return Igual(t, de + i, nome.substr(i));
  uint64_t x, y;
  std::memcpy(&x, a + i, 8);
  std::memcpy(&y, b + i, 8);
  return ((x ^ y) & ((uint64_t{1} << (8 * (n - i))) - 1)) == 0;
}

bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

int TNFeR::TIndice::Procurar(std::string_view nome, bool semCaixa) const {
  const std::vector<uint16_t>& tabela = semCaixa ? FTabelaSemCaixa : FTabela;
  const std::vector<TNome>& nomes = semCaixa ? NomesSemCaixa : Nomes;
  for (std::size_t h = Hash(nome, semCaixa) & (kTabela - 1);; h = (h + 1) & (kTabela - 1)) {
    const uint16_t v = tabela[h];
    if (v == 0) return -1;
    const std::string_view n = nomes[v - 1u].Nome;
    if (semCaixa ? IgualSemCaixa(n, nome) : n == nome) return v - 1;
  }
}

int TNFeR::TIndice::Guardar(std::string_view nome, bool semCaixa, std::size_t hash) {
  std::vector<uint16_t>& tabela = semCaixa ? FTabelaSemCaixa : FTabela;
  std::vector<TNome>& nomes = semCaixa ? NomesSemCaixa : Nomes;
  std::size_t h = hash & (kTabela - 1);
  for (;; h = (h + 1) & (kTabela - 1)) {
    const uint16_t v = tabela[h];
    if (v == 0) break;
    const std::string_view n = nomes[v - 1u].Nome;
    if (semCaixa ? IgualSemCaixa(n, nome) : n == nome) return v - 1;
  }
  if (nomes.size() >= kMaxNomes) return -1;
  nomes.push_back({nome});
  tabela[h] = static_cast<uint16_t>(nomes.size());
  return static_cast<int>(nomes.size() - 1);
}

int TNFeR::TIndice::GuardarNome(std::string_view nome, std::size_t hash) {
  const int id = Guardar(nome, false, hash);
  if (id < 0) return -1;
  if (static_cast<std::size_t>(id) >= FSemCaixaDoId.size()) {
    const int semCaixa = Guardar(nome, true, Hash(nome, true));
    if (semCaixa < 0) return -1;
    FSemCaixaDoId.push_back(static_cast<uint16_t>(semCaixa));
    TPalavras w{};
    w.Tamanho = static_cast<uint32_t>(nome.size());
    w.Curto = std::endian::native == std::endian::little && nome.size() < 16;
    if (w.Curto) {
      unsigned char b[16] = {};
      std::memcpy(b, nome.data(), nome.size());
      b[nome.size()] = '>';
      std::memcpy(&w.Palavra[0], b, 8);
      std::memcpy(&w.Palavra[1], b + 8, 8);
      for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t bytes =
            std::min<std::size_t>(8, (nome.size() + 1) - std::min(nome.size() + 1, 8 * k));
        w.Mascara[k] = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
      }
    }
    w.Marca = nome == "det" || nome.starts_with("total");
    FPalavras.push_back(w);
  }
  return id;
}

void TNFeR::TIndice::Lembrar(TPedido* c, std::string_view nome, bool semCaixa) const {
  c->Endereco = nome.data();
  c->Id = static_cast<int16_t>(Procurar(nome, semCaixa));  // below kMaxNomes
}

void TNFeR::TIndice::NotarMarca(std::string_view nome, std::size_t inicio) {
  if (nome == "det") {
    TItemRecusado r = TItemRecusado::irNenhum;
    if (!Igual(Texto, inicio, "<det nItem="))
      r = TItemRecusado::irMalEscrito;
    else if (PrimeiroItem == std::string_view::npos)
      PrimeiroItem = inicio;
    if (r == TItemRecusado::irNenhum && PrimeiroTotal != std::string_view::npos)
      r = TItemRecusado::irForaDaArea;  // the area ends at the first "<total"
    if (ItemRecusado == TItemRecusado::irNenhum) ItemRecusado = r;
  } else if (PrimeiroTotal == std::string_view::npos && nome.starts_with("total")) {
    PrimeiroTotal = inicio;
    TotalExato = nome.size() == 5;
  }
}

int TNFeR::TIndice::ElementoEm(std::size_t inicio) const {
  auto it = std::lower_bound(E.begin(), E.end(), inicio,
                             [](const TElemento& e, std::size_t p) { return e.Inicio < p; });
  return it != E.end() && it->Inicio == inicio ? static_cast<int>(it - E.begin()) : -1;
}

bool TNFeR::TIndice::Indexar(std::string_view t) {
  Texto = t;
  E.clear();
  Nomes.clear();
  NomesSemCaixa.clear();
  FPilha.clear();
  FTabela.assign(kTabela, 0);
  FTabelaSemCaixa.assign(kTabela, 0);
  FAbertos.assign(kMaxNomes, 0);
  FSemCaixaDoId.clear();
  if (FPrevisao.empty()) FPrevisao.assign(kPrevisoes, kSemNome);
  FPalavras.clear();
  // The places asked for in earlier reads are left as they are, and free for this one.
  if (++FLeitura == 0 || FPedidos.empty()) {
    for (std::vector<TPedido>* v : {&FPedidos, &FPedidosSemCaixa, &FPedidosSemCaixaLiteral})
      v->assign(std::size_t{1} << kBitsPedidos, TPedido());
    FLeitura = 1;
  }
  OutraMarcacao = false;
  PrimeiroItem = PrimeiroTotal = std::string_view::npos;
  TotalExato = false;
  ItemRecusado = TItemRecusado::irNenhum;
  int anterior = -1;  // Id of the last start tag
  const std::size_t n = t.size();
  if (n >= UINT32_MAX) return false;
  const char* base = t.data();
  std::size_t p = 0;
  while (p < n) {
    // Text between tags is short in these documents: a plain loop beats a library call.
    while (p < n && base[p] != '<') ++p;
    if (p >= n) break;
    const std::size_t a = p;
    if (a + 1 >= n) return false;
    const char c = t[a + 1];
    if (c == '/') {
      if (FPilha.empty()) return false;
      TElemento& e = E[FPilha.back()];
      const TPalavras& w = FPalavras[e.Id];
      const std::size_t q = a + 2 + w.Tamanho;
      if (w.Curto && n - (a + 2) >= 16) {
        if (!NomeFechadoEm(w, base + a + 2)) return false;
      } else if (q >= n || t[q] != '>' || !MesmoNome(t, a + 2, Nomes[e.Id].Nome)) {
        return false;
      }
      e.Fecho = static_cast<uint32_t>(a);
      e.Fim = static_cast<uint32_t>(q + 1);
      e.Depois = static_cast<uint32_t>(E.size());
      --FAbertos[e.IdSemCaixa];
      FPilha.pop_back();
      p = q + 1;
      continue;
    }
    if (c == '?' || c == '!') {
      // A processing instruction or a CDATA section, passed over when it holds no "<".
      const std::string_view fimMarca = c == '?' ? "?>" : "]]>";
      if (c == '!' && t.substr(a, 9) != "<![CDATA[") return false;
      const std::size_t de = a + (c == '?' ? 2 : 9);
      const std::size_t f = t.find(fimMarca, de);
      if (f == std::string_view::npos || t.substr(de, f - de).find('<') != std::string_view::npos)
        return false;
      // the declaration, before any other markup, is the only one the text searches ignore
      if (c == '!' || t.find('<') != a) OutraMarcacao = true;
      p = f + fimMarca.size();
      continue;
    }
    if (!InicioDeNome(c)) return false;
    // The tags of a document come in the same order again and again (item after item): the name
    // that followed the previous one in the same parent last time is tried first, and only a miss
    // is hashed.
    int id = -1;
    std::size_t q = a + 1;
    const std::size_t previsao = Previsao(FPilha.empty() ? kSemNome : E[FPilha.back()].Id,
                                          anterior < 0 ? kSemNome : anterior);
    if (FPrevisao[previsao] < FPalavras.size()) {
      const int candidato = FPrevisao[previsao];
      const TPalavras& w = FPalavras[static_cast<std::size_t>(candidato)];
      if (w.Curto && n - (a + 1) >= 16 && NomeFechadoEm(w, base + a + 1)) {
        id = candidato;  // "<name>", the usual start tag
        q = a + 1 + w.Tamanho;
      } else {
        const std::string_view nc = Nomes[static_cast<std::size_t>(candidato)].Nome;
        if (MesmoNome(t, a + 1, nc) && a + 1 + nc.size() < n &&
            !LetraDeNome(t[a + 1 + nc.size()])) {
          id = candidato;
          q = a + 1 + nc.size();
        }
      }
    }
    if (id < 0) {
      std::size_t hash = 0;
      for (; q < n && LetraDeNome(t[q]); ++q) hash = hash * 31 + static_cast<unsigned char>(t[q]);
      if (q >= n) return false;
      hash += q - a - 1;
      id = GuardarNome(std::string_view(base + a + 1, q - a - 1), hash);
      if (id < 0) return false;
    }
    const std::string_view nome(base + a + 1, q - a - 1);
    if (FPalavras[static_cast<std::size_t>(id)].Marca) NotarMarca(nome, a);
    bool atributos = false;
    if (t[q] == ' ') {
      for (atributos = true;;) {
        while (q < n && Espaco(t[q])) ++q;
        if (q >= n) return false;
        if (t[q] == '>' || t[q] == '/') break;
        if (!InicioDeNome(t[q])) return false;
        while (q < n && (LetraDeNome(t[q]) || t[q] == ':')) ++q;
        if (q + 1 >= n || t[q] != '=' || (t[q + 1] != '"' && t[q + 1] != '\'')) return false;
        const std::size_t f = t.find(t[q + 1], q + 2);
        if (f == std::string_view::npos ||
            t.substr(q + 2, f - q - 2).find_first_of("<>") != std::string_view::npos)
          return false;
        q = f + 1;
        if (q >= n || (t[q] != '>' && t[q] != '/' && !Espaco(t[q]))) return false;
      }
    }
    if (FPilha.size() >= UINT16_MAX) return false;
    const uint32_t indice = static_cast<uint32_t>(E.size());
    const uint16_t nivel = static_cast<uint16_t>(FPilha.size());
    if (t[q] == '/') {
      // An empty element: neither "<name>" nor "</name>" finds it, so the fields never see it.
      // A group search would take "<name " for a start and look for an end tag far away: such a
      // name, if it is ever searched for as a group, is left to the text searches.
      if (q + 1 >= n || t[q + 1] != '>') return false;
      if (atributos) Nomes[static_cast<std::size_t>(id)].Vazio = true;
      FPrevisao[previsao] = static_cast<uint16_t>(id);
      anterior = id;
      E.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(q + 2),
                   static_cast<uint32_t>(q + 2), static_cast<uint32_t>(q + 2), indice + 1, kSemNome,
                   kSemNome, nivel, false});
      p = q + 2;
      continue;
    }
    if (t[q] != '>') return false;
    FPrevisao[previsao] = static_cast<uint16_t>(id);
    anterior = id;
    const int idSemCaixa = FSemCaixaDoId[static_cast<std::size_t>(id)];
    if (FAbertos[static_cast<std::size_t>(idSemCaixa)]++ > 0) return false;
    TNome& nn = Nomes[static_cast<std::size_t>(id)];
    TNome& ns = NomesSemCaixa[static_cast<std::size_t>(idSemCaixa)];
    if (nn.Primeiro == UINT32_MAX)
      nn.Primeiro = indice;
    else
      E[nn.Ultimo].Proximo = indice;
    if (ns.Primeiro == UINT32_MAX)
      ns.Primeiro = indice;
    else
      E[ns.Ultimo].ProximoSemCaixa = indice;
    nn.Ultimo = ns.Ultimo = indice;
    E.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(q + 1), 0, 0, 0,
                 static_cast<uint16_t>(id), static_cast<uint16_t>(idSemCaixa), nivel, !atributos});
    FPilha.push_back(indice);
    p = q + 1;
  }
  return FPilha.empty();
}

TNFeR::TNFeR(TNFe& AOwner) : NFe(AOwner) {}
TNFeR::~TNFeR() = default;

namespace {

using T = TpcnTipoCampo;
constexpr std::size_t npos = std::string::npos;

// std::string::find for a text of several characters by memmem, whose search does not stop at
// every "<" of the markup.
std::size_t Procura(std::string_view s, std::string_view sub, std::size_t de = 0) {
  if (de > s.size()) return npos;
  if (sub.empty()) return de;
  // memmem takes no null pointer, which an empty view may hold, even with a length of 0
  if (s.size() - de < sub.size()) return npos;
  const void* p = memmem(s.data() + de, s.size() - de, sub.data(), sub.size());
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data()) : npos;
}

[[noreturn]] void ErroInteiro(const std::string& texto) {
  throw ENFeRException("'" + texto + "' não é um valor inteiro válido.");
}

// A whole number as the platform converts text: an optional sign and digits (leading zeros
// allowed), within 32 bits; anything else raises.
int TextoParaInteiro(const std::string& texto) {
  std::size_t i = (!texto.empty() && (texto[0] == '-' || texto[0] == '+')) ? 1 : 0;
  if (i >= texto.size()) ErroInteiro(texto);
  long long v = 0;
  for (std::size_t k = i; k < texto.size(); ++k) {
    const char c = texto[k];
    if (c < '0' || c > '9') ErroInteiro(texto);
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) ErroInteiro(texto);
  }
  if (texto[0] == '-') v = -v;
  if (v > 2147483647LL) ErroInteiro(texto);
  return static_cast<int>(v);
}

[[noreturn]] void Recusar(const std::string& motivo) {
  throw ENFeRException(motivo + ": a NF-e não pode ser lida.");
}

// Whether the text holds markup other than elements, attributes, text and entities (besides a
// leading XML declaration free of "<"): a comment, CDATA section, processing instruction or
// DOCTYPE, which the text searches would take for tags.
bool TemOutraMarcacao(std::string_view s) {
  if (std::memchr(s.data(), '!', s.size()) != nullptr && Procura(s, "<!") != npos) return true;
  std::size_t p = Procura(s, "<?");
  if (p == npos) return false;
  const std::size_t inicio = s.find('<');
  if (p == inicio) {
    const std::size_t f = Procura(s, "?>", p + 2);
    if (f == npos || s.substr(p + 1, f - p - 1).find('<') != npos) return true;
    p = Procura(s, "<?", f + 2);
  }
  return p != npos;
}

void AcrescentarEscapado(std::string& r, std::string_view t) {
  for (const char c : t) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      default:
        r += c;
    }
  }
}

// The text as XML reads it, written with elements, attributes, text and entities only: comments
// and processing instructions go, a CDATA section becomes its text escaped, a DOCTYPE goes (its
// entities are never expanded) unless it is a bare name, and a ">" in an attribute value is
// escaped. Every "<" of the result then opens a tag. An unterminated comment runs to the end of
// the text, as it hides all that follows; an unterminated CDATA section or processing
// instruction, or a "<" in an attribute value, is refused.
std::string TextoSimples(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  std::size_t p = 0;
  while (p < s.size()) {
    const std::size_t a = s.find('<', p);
    if (a == npos) {
      r.append(s.substr(p));
      break;
    }
    r.append(s.substr(p, a - p));
    const std::string_view resto = s.substr(a);
    if (resto.starts_with("<!--")) {
      const std::size_t f = Procura(s, "-->", a + 4);
      p = f == npos ? s.size() : f + 3;
    } else if (resto.starts_with("<![CDATA[")) {
      const std::size_t f = Procura(s, "]]>", a + 9);
      if (f == npos) Recusar("Seção CDATA sem fim");
      AcrescentarEscapado(r, s.substr(a + 9, f - a - 9));
      p = f + 3;
    } else if (resto.starts_with("<?")) {
      const std::size_t f = Procura(s, "?>", a + 2);
      if (f == npos) Recusar("Instrução de processamento sem fim");
      p = f + 2;
    } else if (resto.starts_with("<!")) {
      // A DOCTYPE: its end is the first ">" outside quotes and its internal subset.
      std::size_t f = a + 2;
      int colchetes = 0;
      char aspas = 0;
      for (; f < s.size(); ++f) {
        const char c = s[f];
        if (aspas) {
          if (c == aspas) aspas = 0;
        } else if (c == '"' || c == '\'') {
          aspas = c;
        } else if (c == '[') {
          ++colchetes;
        } else if (c == ']') {
          --colchetes;
        } else if (c == '>' && colchetes <= 0) {
          break;
        }
      }
      if (f >= s.size()) Recusar("Declaração de tipo de documento sem fim");
      const std::string_view decl = s.substr(a, f + 1 - a);
      if (decl.find_first_of("[\"'", 2) == npos) r.append(decl);
      p = f + 1;
    } else {
      // A tag, to its ">" outside the attribute values.
      std::size_t f = a + 1, de = a;
      char aspas = 0;
      for (; f < s.size(); ++f) {
        const char c = s[f];
        if (aspas) {
          if (c == aspas) {
            aspas = 0;
          } else if (c == '<') {
            Recusar("Valor de atributo com \"<\"");
          } else if (c == '>') {
            r.append(s.substr(de, f - de));
            r += "&gt;";
            de = f + 1;
          }
        } else if (c == '"' || c == '\'') {
          aspas = c;
        } else if (c == '>') {
          break;
        }
      }
      r.append(s.substr(de, f == s.size() ? npos : f + 1 - de));
      p = f == s.size() ? s.size() : f + 1;
    }
  }
  return r;
}

// The item area must be where the note's items are: every item written "<det nItem=", none
// after the first "<total", which must be a tag of that name.
void VerificarAreaDosItens(std::string_view s, std::size_t primeiro, std::size_t total) {
  for (std::size_t p = 0; (p = Procura(s, "<det", p)) != npos; p += 4) {
    const char c = p + 4 < s.size() ? s[p + 4] : '>';
    if (LetraDeNome(c) || c == ':') continue;
    if (s.substr(p, 11) != "<det nItem=")
      Recusar("Item <det> escrito de forma que o leitor não lê fielmente");
    if (total != npos && (p < primeiro || p > total)) Recusar("Item <det> fora da área dos itens");
  }
  if (total != npos && total + 6 < s.size()) {
    const char c = s[total + 6];
    if (LetraDeNome(c) || c == ':')
      Recusar("Grupo <total> escrito de forma que o leitor não lê fielmente");
  }
}

// The same checks over what the element index noted.
void VerificarAreaIndexada(const TNFeR::TIndice& X) {
  using R = TNFeR::TIndice::TItemRecusado;
  if (X.ItemRecusado == R::irMalEscrito)
    Recusar("Item <det> escrito de forma que o leitor não lê fielmente");
  if (X.ItemRecusado == R::irForaDaArea) Recusar("Item <det> fora da área dos itens");
  if (X.PrimeiroTotal != npos && !X.TotalExato)
    Recusar("Grupo <total> escrito de forma que o leitor não lê fielmente");
}

// Raised inside a read over the element index when the text searches would look at a level
// this read never cut out (its text is left from before): the read starts again without it.
struct TRecomecar {};

// Whether the element index can stand for the text searches of a whole read: the item area
// (from the first "<det nItem=" to the first "<total") must be whole sibling elements, so that
// the note's text without it is the index without them, and hold no CR LF, which the items lose.
bool IndiceServe(const TNFeR::TIndice& X, std::string_view Texto, std::size_t primeiro,
                 std::size_t total) {
  if (primeiro == npos || total == npos || total < primeiro) return true;
  const int c0 = X.ElementoEm(primeiro), c1 = X.ElementoEm(total);
  if (c0 < 0 || c1 <= c0) return false;
  const uint16_t nivel = X.E[static_cast<std::size_t>(c0)].Nivel;
  std::size_t k = static_cast<std::size_t>(c0);
  while (k < static_cast<std::size_t>(c1)) {
    if (X.E[k].Nivel != nivel) return false;
    k = X.E[k].Depois;
  }
  return k == static_cast<std::size_t>(c1) && X.E[k].Nivel == nivel &&
         Texto.substr(primeiro, total - primeiro).find('\r') == npos;
}

// One read: the scanner, the note being filled and the state of the pass. With an element index
// the groups and fields are found in it, giving what the text searches of TLeitor give on the
// same text; without one, TLeitor searches the texts.
class TLeitura {
 public:
  TLeitura(TLeitor& L, TNFe& N, const TNFeR::TIndice* X,
           std::vector<std::unique_ptr<TDetCollectionItem>>& ItensLivres)
      : L(L), N(N), X(X), FItensLivres(ItensLivres) {
    std::fill(std::begin(FNiveis), std::end(FNiveis), kNenhum);
  }

  // primeiro and total: where Texto first holds "<det nItem=" and "<total".
  void Ler(const std::string& Texto, std::size_t primeiro, std::size_t total);

 private:
  using TElemento = TNFeR::TIndice::TElemento;

  // --- Groups and fields --------------------------------------------------------------------
  bool Extrair(int nivel, std::string_view Tag, int item = 1) {
    ++FGeracao;
    if (X) return ExtrairDoIndice(nivel, Tag, item);
    return !L.rExtrai(nivel, std::string(Tag), "", item).empty();
  }
  void GrupoTodo() {
    ++FGeracao;
    if (X) {
      DefinirGrupo(kTodo);
      FMaterializado = false;
      return;
    }
    L.Grupo = L.Arquivo;
  }
  std::string Atributo(const std::string& Nome, const std::string& Tag = "") {
    if (X) Materializar();
    return L.rAtributo(Nome, Tag);
  }

  // The field as TLeitor.rCampo reads it from the current group (first "<TAG>" in any letter
  // case, up to the first "</TAG>"), found through an index of the group's tags built once per
  // group, so that a group with many fields is not searched again for each of them.
  TValorCampo Campo(T Tipo, const char* Tag);
  void Indexar();

  // --- The element index ----------------------------------------------------------------------
  static constexpr int kVazio = -1;   // a group that was not found: an empty text
  static constexpr int kTodo = -2;    // the whole current text
  static constexpr int kNenhum = -3;  // a level this read has not cut a group out to
  struct TFaixa {
    uint32_t De, Ate;  // elements [De, Ate)
    bool Corta;        // the range holds the item area, which the note's text has not
  };
  enum class TBusca { Ausente, Achado, NoTexto };

  bool ExtrairDoIndice(int nivel, std::string_view Tag, int item);
  TFaixa Faixa(int g) const {
    if (g == kTodo) g = FDoc;
    const bool temCorte = FCorte1 > FCorte0;
    if (g == kTodo) return {0, static_cast<uint32_t>(X->E.size()), temCorte};
    const TElemento& x = X->E[static_cast<std::size_t>(g)];
    return {static_cast<uint32_t>(g), x.Depois,
            temCorte && static_cast<uint32_t>(g) < FCorte0 && x.Depois >= FCorte1};
  }
  int Achar(const TFaixa& f, int item, int id, bool semCaixa);
  // The element rCampo would read Tag from; NoTexto when only the group's text can tell. Most
  // fields asked for are absent from the group, which the range of their name tells at once.
  [[gnu::always_inline]] TBusca Buscar(const char* Tag, uint32_t& e) {
    const int id = X->IdSemCaixaPedido(Tag);
    if (id < 0) return TBusca::Ausente;
    const TNFeR::TIndice::TNome& nome = X->NomesSemCaixa[static_cast<std::size_t>(id)];
    if (nome.Primeiro >= FFaixa.Ate || nome.Ultimo < FFaixa.De) return TBusca::Ausente;
    return BuscarNaFaixa(id, e);
  }
  TBusca BuscarNaFaixa(int id, uint32_t& e);
  // The current group, and the range of elements its fields are searched in.
  void DefinirGrupo(int g) {
    FGrupo = g;
    FFaixa = g == kVazio ? TFaixa{0, 0, false} : Faixa(g);
  }
  [[gnu::always_inline]] std::string_view Conteudo(uint32_t e) const {
    const TElemento& x = X->E[e];
    const std::string_view c(X->Texto.data() + x.Conteudo, x.Fecho - x.Conteudo);
    // Content without blanks at its ends, the usual case, is already trimmed.
    if (!c.empty() && static_cast<unsigned char>(c.front()) > ' ' &&
        static_cast<unsigned char>(c.back()) > ' ')
      return c;
    return TrimView(c);
  }
  // The field converted by rCampo from the smallest text that gives its value.
  TValorCampo CampoDoElemento(T Tipo, const char* Tag);
  // The field read from the current group's text, for what the index cannot answer.
  TValorCampo CampoDoTexto(T Tipo, const char* Tag) {
    Materializar();
    return Campo(Tipo, Tag);
  }
  // Puts the current group's text in L.Grupo, as rExtrai would have left it.
  void Materializar();
  std::string TextoDoGrupo(int g);
  std::string Nota();

  std::string Str(const char* Tag);
  std::string Esp(const char* Tag);
  int Int(const char* Tag);
  TDecimal Dec(T Tipo, const char* Tag);
  TDecimal De2(const char* Tag) { return Dec(T::tcDe2, Tag); }
  TDecimal De3(const char* Tag) { return Dec(T::tcDe3, Tag); }
  TDecimal De4(const char* Tag) { return Dec(T::tcDe4, Tag); }
  TDecimal De10(const char* Tag) { return Dec(T::tcDe10, Tag); }
  TDateTime Dat(T Tipo, const char* Tag) {
    return (X ? CampoDoElemento(Tipo, Tag) : Campo(Tipo, Tag)).AsDateTime();
  }
  std::string CNPJCPF() {
    std::string r = Str("CNPJ");
    if (Trim(r).empty()) r = Str("CPF");
    return r;
  }
  // A coded field through its conversion; the success flag is not looked at.
  template <typename F>
  auto Cod(F Conversao, const char* Tag) {
    return Converter(Conversao, Str(Tag));
  }
  template <typename F>
  auto CodInt(F Conversao, const char* Tag) {
    return Converter(Conversao, std::to_string(Int(Tag)));
  }
  // The conversions visit every row of their tables, and the items of a note repeat the same few
  // codes (or the same absent ones): the last text each conversion was given is kept with its
  // value.
  template <typename F>
  auto Converter(F Conversao, std::string texto) {
    bool ok = false;
    using R = decltype(Conversao(ok, std::string_view()));
    if constexpr (std::is_enum_v<R> && std::is_pointer_v<F>) {
      const auto chave = reinterpret_cast<void (*)()>(Conversao);
      TCodigoLido& c = FCodigos[(reinterpret_cast<std::uintptr_t>(chave) * 0x9E3779B97F4A7C15u) >>
                                (64 - kBitsCodigos)];
      if (c.Conversao == chave && c.Texto == texto) return static_cast<R>(c.Valor);
      const R r = Conversao(ok, texto);
      c.Conversao = chave;
      c.Texto = std::move(texto);
      c.Valor = static_cast<int64_t>(r);
      return r;
    } else {
      return Conversao(ok, texto);
    }
  }

  bool V3() const { return CompararVersao(N.infNFe.GetVersao(), 3.0) >= 0; }
  bool V4() const { return CompararVersao(N.infNFe.GetVersao(), 4.0) >= 0; }

  // --- Groups of the note ---------------------------------------------------------------------
  void LerIde();
  void LerNFref();
  void LerEmit();
  void LerAvulsa();
  void LerDest();
  void LerEndereco(TEndereco& e);
  template <typename TLocal>
  void LerLocal(TLocal& l);
  void LerAutXML();
  void LerItens(const std::string& Texto);
  void LerItem(TDetCollectionItem& det);
  void LerProd(TProd& Prod);
  void LerComb(TComb& c);
  void LerImposto(TImposto& Imposto);
  void LerICMS(TICMS& ICMS);
  void LerTotal();
  void LerTransp();
  void LerCobr();
  void LerPag();
  void LerInfAdic();
  void LerCana();
  void LerFechamento();
  void LerProtNFe();

  TLeitor& L;
  TNFe& N;
  const TNFeR::TIndice* X;
  std::vector<std::unique_ptr<TDetCollectionItem>>& FItensLivres;
  // A new item at the end of the note's list, as N.Det.New() gives it.
  TDetCollectionItem& NovoItem() {
    if (FItensLivres.empty()) return N.Det.New();
    std::unique_ptr<TDetCollectionItem> item = std::move(FItensLivres.back());
    FItensLivres.pop_back();
    // Made anew where it lies: an assignment would build a whole item beside it and move it in.
    static_assert(std::is_nothrow_default_constructible_v<TDetCollectionItem>);
    std::destroy_at(item.get());
    std::construct_at(item.get());
    return N.Det.Add(std::move(item));
  }
  char FAspas = '"';

  // The state of a read over the index.
  std::string_view FTexto;
  std::size_t FPrimeiro = npos, FTotal = npos;  // the item area in the text, if any
  uint32_t FCorte0 = 0, FCorte1 = 0;            // its elements
  int FDoc = kTodo;    // the current text: the note's, or an item's (its det element)
  int FGrupo = kTodo;  // the current group
  TFaixa FFaixa{0, 0, false};
  int FNiveis[11];  // what each level holds
  bool FMaterializado = false;
  std::string FNota;
  std::vector<uint32_t> FCursor, FCursorSemCaixa;  // by Id and IdSemCaixa: see Achar

  // Index of the current group: the first start and end tag of each name.
  struct TEntrada {
    std::string_view Nome;  // as written, without "<", "/" and ">"
    std::size_t Abre = npos;
    std::size_t Fecha = npos;
  };
  std::vector<TEntrada> FIndice;
  unsigned FGeracao = 1;
  unsigned FGeracaoIndice = 0;
  unsigned FGeracaoConsulta = 0;
  std::string FMini;
  struct TCodigoLido {
    void (*Conversao)() = nullptr;
    std::string Texto;
    int64_t Valor = 0;
  };
  static constexpr int kBitsCodigos = 6;
  TCodigoLido FCodigos[std::size_t{1} << kBitsCodigos];
};

void TLeitura::Indexar() {
  FIndice.clear();
  const std::string& g = L.Grupo;
  const char* base = g.data();
  const std::size_t n = g.size();
  std::size_t p = 0;
  while (p < n) {
    const void* lt = std::memchr(base + p, '<', n - p);
    if (!lt) break;
    const std::size_t a = static_cast<std::size_t>(static_cast<const char*>(lt) - base);
    // The tag runs to the next ">", unless another "<" comes first.
    std::size_t q = a + 1;
    while (q < n && g[q] != '>' && g[q] != '<') ++q;
    if (q >= n) break;
    if (g[q] == '<') {
      p = q;
      continue;
    }
    const bool fecha = a + 1 < q && g[a + 1] == '/';
    const std::string_view nome(base + a + (fecha ? 2 : 1), q - a - (fecha ? 2 : 1));
    TEntrada* e = nullptr;
    for (TEntrada& x : FIndice)
      if (IgualSemCaixa(x.Nome, nome)) {
        e = &x;
        break;
      }
    if (!e) {
      FIndice.push_back({nome});
      e = &FIndice.back();
    }
    if (fecha) {
      if (e->Fecha == npos) e->Fecha = a;
    } else if (e->Abre == npos) {
      e->Abre = a;
    }
    p = q + 1;
  }
  FGeracaoIndice = FGeracao;
}

TValorCampo TLeitura::Campo(T Tipo, const char* Tag) {
  if (FGeracaoIndice != FGeracao) {
    // A group read for one field only is searched directly; the index pays from the second.
    if (FGeracaoConsulta != FGeracao) {
      FGeracaoConsulta = FGeracao;
      return L.rCampo(Tipo, Tag);
    }
    Indexar();
  }
  const std::string_view tag(Tag);
  std::size_t I = npos, F = npos;
  for (const TEntrada& e : FIndice)
    if (IgualSemCaixa(e.Nome, tag)) {
      I = e.Abre;
      F = e.Fecha;
      break;
    }
  // The content rCampo would take from the whole group.
  const std::string& g = L.Grupo;
  std::size_t ini = npos;
  if (I != npos && F != npos && F > I) {
    ini = I + tag.size() + 2;
  } else if (I == npos && F != npos) {
    const std::size_t ult = F == 0 ? npos : g.rfind('>', F - 1);
    ini = ult == npos ? 0 : ult + 1;
  }
  const std::string_view conteudo =
      ini == npos ? std::string_view() : std::string_view(g).substr(ini, F - ini);

  // Texts and decimals are converted here as rCampo converts them; the other types go through
  // rCampo itself, on the smallest text that gives the same value.
  switch (Tipo) {
    case T::tcStr:
      return DecodificarTextoXML(TrimView(conteudo));
    case T::tcEsp:
      return std::string(TrimView(conteudo));
    case T::tcDe2:
    case T::tcDe3:
    case T::tcDe4:
    case T::tcDe10:
      if (!L.FloatIsIntString) return LerDecimalOuZero(TrimView(conteudo));
      break;
    default:
      break;
  }
  FMini.clear();
  if (ini != npos)
    FMini.assign(g, ini - (I != npos ? tag.size() + 2 : 0),
                 F + tag.size() + 3 - (ini - (I != npos ? tag.size() + 2 : 0)));
  std::swap(L.Grupo, FMini);
  struct TDevolver {
    std::string& a;
    std::string& b;
    ~TDevolver() { std::swap(a, b); }
  } devolver{L.Grupo, FMini};
  return L.rCampo(Tipo, Tag);
}

// --- Over the element index ------------------------------------------------------------------

int TLeitura::Achar(const TFaixa& f, int item, int id, bool semCaixa) {
  const std::size_t k = static_cast<std::size_t>(id);
  const TNFeR::TIndice::TNome& nome = (semCaixa ? X->NomesSemCaixa : X->Nomes)[k];
  if (nome.Primeiro == UINT32_MAX || nome.Primeiro >= f.Ate || nome.Ultimo < f.De) return -1;
  const TElemento* e = X->E.data();
  const auto proximo = [e, semCaixa](uint32_t i) {
    return semCaixa ? e[i].ProximoSemCaixa : e[i].Proximo;
  };
  // The elements of a name are chained in document order. The walk starts from where the last
  // search of the name stopped when that lies before this range: groups are read in order, so
  // each walk is short.
  uint32_t& cursor = (semCaixa ? FCursorSemCaixa : FCursor)[k];
  uint32_t i = cursor != UINT32_MAX && cursor < f.De ? cursor : nome.Primeiro;
  while (i < f.De) {
    cursor = i;
    i = proximo(i);
  }
  for (; i < f.Ate; i = proximo(i)) {
    if (f.Corta && i >= FCorte0 && i < FCorte1) continue;
    if (--item <= 0) return static_cast<int>(i);
  }
  return -1;
}

bool TLeitura::ExtrairDoIndice(int nivel, std::string_view Tag, int item) {
  FMaterializado = false;
  DefinirGrupo(kVazio);
  if (nivel < 1 || nivel > 10) return false;
  const int pai = nivel == 1 ? kTodo : FNiveis[nivel - 1];
  if (pai == kNenhum) throw TRecomecar();
  const int id = X->IdPedido(Tag, false);
  if (id >= 0 && X->Nomes[static_cast<std::size_t>(id)].Vazio) throw TRecomecar();
  const int e = id < 0 ? -1 : Achar(Faixa(pai), std::max(item, 1), id, false);
  if (e < 0) return false;
  FNiveis[nivel] = e;
  DefinirGrupo(e);
  return true;
}

TLeitura::TBusca TLeitura::BuscarNaFaixa(int id, uint32_t& e) {
  const int i = Achar(FFaixa, 1, id, true);
  if (i < 0) return TBusca::Ausente;
  e = static_cast<uint32_t>(i);
  const TElemento& x = X->E[e];
  // A first element with attributes leaves rCampo to other tags or to other text; one that holds
  // the item area has other content in the note's text.
  if (!x.Simples || (FPrimeiro != npos && x.Inicio < FPrimeiro && x.Fim > FTotal))
    return TBusca::NoTexto;
  return TBusca::Achado;
}

TValorCampo TLeitura::CampoDoElemento(T Tipo, const char* Tag) {
  uint32_t e = 0;
  FMini.clear();
  switch (Buscar(Tag, e)) {
    case TBusca::NoTexto:
      return CampoDoTexto(Tipo, Tag);
    case TBusca::Achado: {
      const TElemento& x = X->E[e];
      FMini.assign(X->Texto.substr(x.Inicio, x.Fim - x.Inicio));
      break;
    }
    case TBusca::Ausente:
      break;  // rCampo gives the empty value of the type from an empty text
  }
  std::swap(L.Grupo, FMini);
  struct TDevolver {
    std::string& a;
    std::string& b;
    ~TDevolver() { std::swap(a, b); }
  } devolver{L.Grupo, FMini};
  return L.rCampo(Tipo, Tag);
}

std::string TLeitura::Str(const char* Tag) {
  if (!X) return Campo(T::tcStr, Tag).AsString();
  uint32_t e = 0;
  switch (Buscar(Tag, e)) {
    case TBusca::Ausente:
      return {};
    case TBusca::NoTexto:
      return CampoDoTexto(T::tcStr, Tag).AsString();
    case TBusca::Achado:
      break;
  }
  const std::string_view c = Conteudo(e);
  // Without references or markup the decoding changes nothing.
  for (char x : c)
    if (x == '&' || x == '<') return DecodificarTextoXML(c);
  return std::string(c);
}

std::string TLeitura::Esp(const char* Tag) {
  if (!X) return Campo(T::tcEsp, Tag).AsString();
  uint32_t e = 0;
  switch (Buscar(Tag, e)) {
    case TBusca::Ausente:
      return {};
    case TBusca::NoTexto:
      return CampoDoTexto(T::tcEsp, Tag).AsString();
    case TBusca::Achado:
      break;
  }
  return std::string(Conteudo(e));
}

int TLeitura::Int(const char* Tag) {
  if (!X) return Campo(T::tcInt, Tag).AsInteger();
  uint32_t e = 0;
  switch (Buscar(Tag, e)) {
    case TBusca::Ausente:
      return 0;
    case TBusca::NoTexto:
      return CampoDoTexto(T::tcInt, Tag).AsInteger();
    case TBusca::Achado:
      break;
  }
  // Up to nine digits after an optional sign cannot leave the 32 bits; anything else is judged
  // by rCampo.
  const std::string_view c = Conteudo(e);
  if (c.empty()) return 0;
  const std::size_t s = c[0] == '-' || c[0] == '+' ? 1 : 0;
  if (c.size() > s && c.size() - s <= 9) {
    int v = 0;
    std::size_t k = s;
    for (; k < c.size() && c[k] >= '0' && c[k] <= '9'; ++k) v = v * 10 + (c[k] - '0');
    if (k == c.size()) return c[0] == '-' ? -v : v;
  }
  return CampoDoElemento(T::tcInt, Tag).AsInteger();
}

TDecimal TLeitura::Dec(T Tipo, const char* Tag) {
  if (!X) return Campo(Tipo, Tag).AsDecimal();
  if (L.FloatIsIntString) return CampoDoElemento(Tipo, Tag).AsDecimal();
  uint32_t e = 0;
  switch (Buscar(Tag, e)) {
    case TBusca::Ausente:
      return TDecimal();
    case TBusca::NoTexto:
      return CampoDoTexto(Tipo, Tag).AsDecimal();
    case TBusca::Achado:
      break;
  }
  return LerDecimalCampo(Conteudo(e));
}

std::string TLeitura::Nota() {
  if (FNota.empty()) {
    if (FPrimeiro == npos) {
      FNota.assign(FTexto);
    } else {
      FNota.reserve(FTexto.size() - (FTotal - FPrimeiro));
      FNota.assign(FTexto.substr(0, FPrimeiro));
      FNota.append(FTexto.substr(FTotal));
    }
  }
  return FNota;
}

std::string TLeitura::TextoDoGrupo(int g) {
  if (g == kVazio) return {};
  if (g == kTodo) g = FDoc;
  if (g == kTodo) return Nota();
  const TElemento& x = X->E[static_cast<std::size_t>(g)];
  if (FPrimeiro != npos && x.Inicio < FPrimeiro && x.Fim > FTotal) {
    std::string t(FTexto.substr(x.Inicio, FPrimeiro - x.Inicio));
    t.append(FTexto.substr(FTotal, x.Fim - FTotal));
    return t;
  }
  return std::string(FTexto.substr(x.Inicio, x.Fim - x.Inicio));
}

void TLeitura::Materializar() {
  if (FMaterializado) return;
  FMaterializado = true;
  ++FGeracao;
  L.Grupo = TextoDoGrupo(FGrupo);
}

// ---------------------------------------------------------------------------------------------

void TLeitura::Ler(const std::string& Texto, std::size_t primeiro, std::size_t total) {
  // The note-level groups are looked up in the text without its item area, which is most of a
  // large note and holds none of them; the items are cut from that area alone.
  const bool comItens = primeiro != npos && total != npos && total > primeiro;
  std::string Nota;
  if (X) {
    FCursor.assign(X->Nomes.size(), UINT32_MAX);
    FCursorSemCaixa.assign(X->NomesSemCaixa.size(), UINT32_MAX);
    // The note's text is the index without the elements of the item area.
    FTexto = Texto;
    if (comItens) {
      FPrimeiro = primeiro;
      FTotal = total;
      FCorte0 = static_cast<uint32_t>(X->ElementoEm(primeiro));
      FCorte1 = static_cast<uint32_t>(X->ElementoEm(total));
    }
  } else {
    Nota = comItens ? Texto.substr(0, primeiro) + Texto.substr(total) : Texto;
    L.Arquivo = Nota;
  }
  GrupoTodo();
  FAspas = Procura(Texto, "versao=\"") != npos ? '"' : '\'';

  // Id and versao of infNFe were checked by the caller; taken again here into the new note.
  N.infNFe.ID = Atributo("Id=", "infNFe");
  N.infNFe.SetVersao(*LerFloat(Atributo("versao=", "infNFe")));

  if (Extrair(1, "ide")) LerIde();
  if (Extrair(1, "emit")) LerEmit();
  if (Extrair(1, "avulsa")) LerAvulsa();
  if (Extrair(1, "dest"))
    LerDest();
  else
    N.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
  if (Extrair(1, "retirada")) LerLocal(N.Retirada);
  if (Extrair(1, "entrega")) LerLocal(N.Entrega);
  LerAutXML();
  LerItens(Texto);
  if (X)
    FDoc = kTodo;
  else
    L.Arquivo = Nota;
  GrupoTodo();
  if (Extrair(1, "total")) LerTotal();
  if (Extrair(1, "transp")) LerTransp();
  if (Extrair(1, "cobr")) LerCobr();
  if (V3()) LerPag();
  if (Extrair(1, "infIntermed")) {
    N.infIntermed.CNPJ = Str("CNPJ");
    N.infIntermed.idCadIntTran = Str("idCadIntTran");
  }
  if (Extrair(1, "infAdic")) LerInfAdic();
  if (Extrair(1, "exporta")) {
    TExporta& e = N.exporta;
    e.UFembarq = Str("UFEmbarq");
    e.xLocEmbarq = Str("xLocEmbarq");
    e.UFSaidaPais = Str("UFSaidaPais");
    e.xLocExporta = Str("xLocExporta");
    e.xLocDespacho = Str("xLocDespacho");
  }
  if (Extrair(1, "compra")) {
    N.compra.xNEmp = Str("xNEmp");
    N.compra.xPed = Str("xPed");
    N.compra.xCont = Str("xCont");
  }
  if (Extrair(1, "cana")) LerCana();
  if (Extrair(1, "infRespTec")) {
    TinfRespTec& r = N.infRespTec;
    r.CNPJ = Str("CNPJ");
    r.xContato = Str("xContato");
    r.email = Str("email");
    r.fone = Str("fone");
    r.idCSRT = Int("idCSRT");
    r.hashCSRT = Str("hashCSRT");
  }
  LerFechamento();
  if (X) {
    // The levels keep the last group cut out to each, as TLeitor would have kept them.
    for (int n = 1; n <= 10; ++n)
      if (FNiveis[n] >= 0) L.GuardarNivel(n, TextoDoGrupo(FNiveis[n]));
  }
}

void TLeitura::LerIde() {
  TIde& Ide = N.Ide;
  const bool v3 = V3();
  Ide.cUF = Int("cUF");
  Ide.cNF = Int("cNF");
  // A code of zero read from the text is a real zero, never a request for a drawn one.
  if (Ide.cNF == 0) Ide.cNF = -2;
  Ide.natOp = Str("natOp");
  Ide.indPag = Cod(CodigoParaIndicadorPagamento, "indPag");
  Ide.modelo = Int("mod");
  Ide.serie = Int("serie");
  Ide.nNF = Int("nNF");
  if (!v3) {
    Ide.dEmi = Dat(T::tcDat, "dEmi");
    Ide.dSaiEnt = Dat(T::tcDat, "dSaiEnt");
    Ide.hSaiEnt = Dat(T::tcHor, "hSaiEnt");
  } else {
    Ide.dEmi = Dat(T::tcDatHor, "dhEmi");
    Ide.dSaiEnt = Dat(T::tcDatHor, "dhSaiEnt");
  }
  Ide.tpNF = Cod(CodigoParaTipoNFe, "tpNF");
  if (v3) Ide.idDest = Cod(CodigoParaDestinoOperacao, "idDest");
  Ide.cMunFG = Int("cMunFG");
  Ide.tpImp = Cod(CodigoParaTipoImpressao, "tpImp");
  Ide.tpEmis = Cod(CodigoParaTipoEmissao, "tpEmis");
  Ide.cDV = Int("cDV");
  Ide.tpAmb = LerTipoAmbiente(Str("tpAmb"), Ide.tpAmbInformado);
  Ide.finNFe = Cod(TextoParaFinalidadeNFe, "finNFe");
  if (v3) {
    Ide.indFinal = Cod(CodigoParaConsumidorFinal, "indFinal");
    Ide.indPres = Cod(CodigoParaPresencaComprador, "indPres");
  }
  if (V4()) Ide.indIntermed = Cod(TextoParaIndIntermed, "indIntermed");
  Ide.procEmi = Cod(CodigoParaProcessoEmissao, "procEmi");
  Ide.verProc = Str("verProc");
  Ide.dhCont = Dat(T::tcDatHor, "dhCont");
  Ide.xJust = Str("xJust");
  LerNFref();
}

void TLeitura::LerNFref() {
  TNFrefCollection& lista = N.Ide.NFref;
  lista.Clear();
  for (int i = 1; Extrair(2, "NFref", i); ++i) {
    TNFrefCollectionItem& ref = lista.New();
    ref.refNFe = Esp("refNFe");
    ref.refNFeSig = Esp("refNFeSig");
    if (!Trim(Esp("refNF")).empty()) {
      ref.RefNF.cUF = Int("cUF");
      ref.RefNF.AAMM = Esp("AAMM");
      ref.RefNF.CNPJ = Esp("CNPJ");
      ref.RefNF.modelo = Int("mod");
      ref.RefNF.serie = Int("serie");
      ref.RefNF.nNF = Int("nNF");
    }
    if (!Trim(Esp("refNFP")).empty()) {
      ref.RefNFP.cUF = Int("cUF");
      ref.RefNFP.AAMM = Esp("AAMM");
      ref.RefNFP.CNPJCPF = CNPJCPF();
      ref.RefNFP.IE = Esp("IE");
      ref.RefNFP.modelo = std::to_string(Int("mod"));
      ref.RefNFP.serie = Int("serie");
      ref.RefNFP.nNF = Int("nNF");
    }
    ref.refCTe = Esp("refCTe");
    ref.RefECF.modelo = Cod(CodigoParaECFModRef, "mod");
    ref.RefECF.nECF = Str("nECF");
    ref.RefECF.nCOO = Str("nCOO");
  }
}

namespace {

void PaisBrasil(TEndereco& e) {
  if (e.cPais == 0) e.cPais = 1058;
  if (e.xPais.empty()) e.xPais = "BRASIL";
}

}  // namespace

void TLeitura::LerEmit() {
  TEmit& Emit = N.Emit;
  Emit.CNPJCPF = CNPJCPF();
  Emit.xNome = Str("xNome");
  Emit.xFant = Str("xFant");
  Emit.IE = Str("IE");
  Emit.IEST = Str("IEST");
  Emit.IM = Str("IM");
  Emit.CNAE = Str("CNAE");
  Emit.CRT = Cod(CodigoParaCRT, "CRT");
  if (!Extrair(2, "enderEmit")) return;
  LerEndereco(Emit.EnderEmit);
}

void TLeitura::LerAvulsa() {
  TAvulsa& a = N.Avulsa;
  a.CNPJ = Str("CNPJ");
  a.xOrgao = Str("xOrgao");
  a.matr = Str("matr");
  a.xAgente = Str("xAgente");
  a.fone = Str("fone");
  a.UF = Str("UF");
  a.nDAR = Str("nDAR");
  a.dEmi = Dat(T::tcDat, "dEmi");
  a.vDAR = De2("vDAR");
  a.repEmi = Str("repEmi");
  a.dPag = Dat(T::tcDat, "dPag");
}

void TLeitura::LerDest() {
  TDest& Dest = N.Dest;
  const bool v3 = V3();
  Dest.CNPJCPF = CNPJCPF();
  if (v3) Dest.idEstrangeiro = Str("idEstrangeiro");
  Dest.xNome = Str("xNome");
  if (v3) Dest.indIEDest = Cod(CodigoParaIndIEDest, "indIEDest");
  Dest.IE = Str("IE");
  Dest.ISUF = Str("ISUF");
  if (v3) Dest.IM = Str("IM");
  Dest.Email = Str("email");
  if (!Extrair(2, "enderDest")) return;
  LerEndereco(Dest.EnderDest);
}

void TLeitura::LerEndereco(TEndereco& e) {
  e.xLgr = Str("xLgr");
  e.nro = Str("nro");
  e.xCpl = Str("xCpl");
  e.xBairro = Str("xBairro");
  e.cMun = Int("cMun");
  e.xMun = Str("xMun");
  e.UF = Str("UF");
  e.CEP = Int("CEP");
  e.cPais = Int("cPais");
  e.xPais = Str("xPais");
  e.fone = Str("fone");
  PaisBrasil(e);
}

template <typename TLocal>
void TLeitura::LerLocal(TLocal& l) {
  l.CNPJCPF = CNPJCPF();
  l.xNome = Str("xNome");
  l.xLgr = Str("xLgr");
  l.nro = Str("nro");
  l.xCpl = Str("xCpl");
  l.xBairro = Str("xBairro");
  l.cMun = Int("cMun");
  l.xMun = Str("xMun");
  l.UF = Str("UF");
  l.CEP = Int("CEP");
  l.cPais = Int("cPais");
  l.xPais = Str("xPais");
  l.fone = Str("fone");
  l.Email = Str("email");
  l.IE = Str("IE");
}

void TLeitura::LerAutXML() {
  N.autXML.Clear();
  for (int i = 1; Extrair(1, "autXML", i); ++i) N.autXML.New().CNPJCPF = CNPJCPF();
}

// ---------------------------------------------------------------------------------------------
// Items

void TLeitura::LerItens(const std::string& Texto) {
  N.Det.Clear();
  if (X) {
    for (uint32_t k = FCorte0; k < FCorte1; ++k) {
      const TElemento& x = X->E[k];
      const std::string_view item = FTexto.substr(x.Inicio, x.Fim - x.Inicio);
      if (!item.starts_with("<det nItem=")) continue;
      const std::size_t fim = item.find(FAspas, 12);
      const int nItem =
          TextoParaInteiro(fim == npos ? std::string() : std::string(item.substr(12, fim - 12)));
      FDoc = static_cast<int>(k);
      Extrair(1, "det");
      TDetCollectionItem& det = NovoItem();
      det.Prod.nItem = nItem;
      LerItem(det);
    }
    return;
  }
  const std::size_t primeiro = Procura(Texto, "<det nItem=");
  const std::size_t total = Procura(Texto, "<total");
  if (primeiro == npos || total == npos || total < primeiro) return;
  // CR LF pairs inside the items go; lone line feeds stay.
  std::string area;
  area.reserve(total - primeiro);
  for (std::size_t k = primeiro; k < total;) {
    std::size_t q = Texto.find("\r\n", k);
    if (q == npos || q + 1 >= total) q = total;
    area.append(Texto, k, q - k);
    k = q + 2;
  }

  std::size_t p = 0;
  while ((p = area.find("<det nItem=", p)) != npos) {
    const std::size_t f = area.find("</det>", p);
    if (f == npos) break;
    L.Arquivo.assign(area, p, f + 6 - p);
    p = f + 6;

    // The number: after nItem= and its opening quote, up to the next quote of the text.
    const std::size_t ini = 11 + 1;
    const std::size_t fim = L.Arquivo.find(FAspas, ini);
    const std::string numero = fim == npos ? std::string() : L.Arquivo.substr(ini, fim - ini);
    const int nItem = TextoParaInteiro(numero);

    // The item's group is the text just cut out, whatever way its number is written.
    Extrair(1, "det");
    TDetCollectionItem& det = NovoItem();
    det.Prod.nItem = nItem;
    LerItem(det);
  }
}

void TLeitura::LerItem(TDetCollectionItem& det) {
  det.infAdProd = Str("infAdProd");
  if (Extrair(2, "prod")) LerProd(det.Prod);
  Extrair(2, "imposto");
  LerImposto(det.Imposto);
  if (Extrair(2, "impostoDevol")) {
    det.pDevol = De2("pDevol");
    if (Extrair(3, "IPI")) det.vIPIDevol = De2("vIPIDevol");
  }
  if (Extrair(2, "obsItem")) {
    if (Extrair(3, "obsCont")) {
      det.obsCont.xCampo = Atributo("xCampo");
      det.obsCont.xTexto = Str("xTexto");
    }
    if (Extrair(3, "obsFisco")) {
      det.obsFisco.xCampo = Atributo("xCampo");
      det.obsFisco.xTexto = Str("xTexto");
    }
  }
}

void TLeitura::LerProd(TProd& Prod) {
  const bool v4 = V4();
  Prod.cProd = Str("cProd");
  Prod.cEAN = Str("cEAN");
  Prod.cBarra = Str("cBarra");
  Prod.xProd = Str("xProd");
  Prod.NCM = Str("NCM");
  Prod.CEST = Str("CEST");
  if (v4) {
    Prod.indEscala = Cod(TextoParaIndEscala, "indEscala");
    Prod.CNPJFab = Str("CNPJFab");
    Prod.cBenef = Str("cBenef");
  }
  Prod.EXTIPI = Str("EXTIPI");
  Prod.CFOP = Esp("CFOP");
  Prod.uCom = Str("uCom");
  Prod.qCom = De4("qCom");
  Prod.vUnCom = De10("vUnCom");
  Prod.vProd = De2("vProd");
  Prod.cEANTrib = Str("cEANTrib");
  Prod.cBarraTrib = Str("cBarraTrib");
  Prod.uTrib = Str("uTrib");
  Prod.qTrib = De4("qTrib");
  Prod.vUnTrib = De10("vUnTrib");
  Prod.vFrete = De2("vFrete");
  Prod.vSeg = De2("vSeg");
  Prod.vDesc = De2("vDesc");
  Prod.vOutro = De2("vOutro");
  Prod.IndTot = Converter(CodigoParaIndicadorTotal, De2("indTot").ToString());
  Prod.xPed = Str("xPed");
  Prod.nItemPed = Str("nItemPed");
  Prod.nRECOPI = Str("nRECOPI");
  Prod.nFCI = Str("nFCI");

  Prod.NVE.Clear();
  for (int i = 1; Extrair(3, "NVE", i); ++i) Prod.NVE.New().NVE = Str("NVE");

  Prod.DI.Clear();
  for (int i = 1; Extrair(3, "DI", i); ++i) {
    TDICollectionItem& DI = Prod.DI.New();
    DI.nDi = Str("nDI");
    DI.dDi = Dat(T::tcDat, "dDI");
    DI.xLocDesemb = Str("xLocDesemb");
    DI.UFDesemb = Str("UFDesemb");
    DI.dDesemb = Dat(T::tcDat, "dDesemb");
    DI.tpViaTransp = CodInt(CodigoParaTipoViaTransp, "tpViaTransp");
    DI.vAFRMM = De2("vAFRMM");
    DI.tpIntermedio = CodInt(CodigoParaTipoIntermedio, "tpIntermedio");
    DI.CNPJ = CNPJCPF();
    DI.UFTerceiro = Str("UFTerceiro");
    DI.cExportador = Str("cExportador");
    DI.adi.Clear();
    for (int j = 1; Extrair(4, "adi", j); ++j) {
      TAdiCollectionItem& adi = DI.adi.New();
      adi.nAdicao = Int("nAdicao");
      adi.nSeqAdi = Int("nSeqAdic");
      adi.cFabricante = Str("cFabricante");
      adi.vDescDI = De2("vDescDI");
      adi.nDraw = Str("nDraw");
    }
  }

  Prod.detExport.Clear();
  for (int i = 1; Extrair(3, "detExport", i); ++i) {
    TdetExportCollectionItem& e = Prod.detExport.New();
    e.nDraw = Str("nDraw");
    Extrair(4, "exportInd");
    e.nRE = Str("nRE");
    e.chNFe = Str("chNFe");
    e.qExport = De4("qExport");
  }

  Prod.rastro.Clear();
  for (int i = 1; Extrair(3, "rastro", i); ++i) {
    TRastroCollectionItem& r = Prod.rastro.New();
    r.nLote = Str("nLote");
    r.qLote = De3("qLote");
    r.dFab = Dat(T::tcDat, "dFab");
    r.dVal = Dat(T::tcDat, "dVal");
    r.cAgreg = Str("cAgreg");
  }

  if (Extrair(3, "veicProd")) {
    TveicProd& v = Prod.veicProd;
    v.tpOP = Cod(TextoParaTipoOperacao, "tpOp");
    v.chassi = Str("chassi");
    v.cCor = Str("cCor");
    v.xCor = Str("xCor");
    v.pot = Str("pot");
    v.Cilin = Str("cilin");
    v.pesoL = Str("pesoL");
    v.pesoB = Str("pesoB");
    v.nSerie = Str("nSerie");
    v.tpComb = Str("tpComb");
    v.nMotor = Str("nMotor");
    v.CMT = Str("CMT");
    v.dist = Str("dist");
    v.anoMod = Int("anoMod");
    v.anoFab = Int("anoFab");
    v.tpPint = Str("tpPint");
    v.tpVeic = Int("tpVeic");
    v.espVeic = Int("espVeic");
    v.VIN = Str("VIN");
    v.condVeic = Cod(TextoParaCondicaoVeiculo, "condVeic");
    v.cMod = Str("cMod");
    v.cCorDENATRAN = Str("cCorDENATRAN");
    v.lota = Int("lota");
    v.tpRest = Int("tpRest");
  }

  Prod.med.Clear();
  for (int i = 1; Extrair(3, "med", i); ++i) {
    TmedCollectionItem& m = Prod.med.New();
    m.cProdANVISA = Str("cProdANVISA");
    m.xMotivoIsencao = Str("xMotivoIsencao");
    m.nLote = Str("nLote");
    m.qLote = De3("qLote");
    m.dFab = Dat(T::tcDat, "dFab");
    m.dVal = Dat(T::tcDat, "dVal");
    m.vPMC = De2("vPMC");
  }

  Prod.arma.Clear();
  for (int i = 1; Extrair(3, "arma", i); ++i) {
    TarmaCollectionItem& a = Prod.arma.New();
    a.tpArma = Cod(TextoParaTipoArma, "tpArma");
    a.nSerie = Str("nSerie");
    a.nCano = Str("nCano");
    a.descr = Str("descr");
  }

  if (Extrair(3, "comb")) LerComb(Prod.comb);
}

void TLeitura::LerComb(TComb& c) {
  c.cProdANP = Int("cProdANP");
  c.pMixGN = De4("pMixGN");
  c.descANP = Str("descANP");
  c.pGLP = De4("pGLP");
  c.pGNn = De4("pGNn");
  c.pGNi = De4("pGNi");
  c.vPart = De2("vPart");
  c.CODIF = Esp("CODIF");
  c.qTemp = De4("qTemp");
  c.UFcons = Str("UFCons");
  // comb's own UFCons stands before ICMSCons: it is also the consumption state until ICMSCons
  // says otherwise.
  c.ICMSCons.UFcons = Str("UFCons");
  c.pBio = De4("pBio");

  c.origComb.Clear();
  for (int i = 1; Extrair(4, "origComb", i); ++i) {
    TorigCombCollectionItem& o = c.origComb.New();
    o.indImport = Cod(TextoParaIndImport, "indImport");
    o.cUFOrig = Int("cUFOrig");
    o.pOrig = De4("pOrig");
  }
  if (Extrair(4, "CIDE")) {
    c.CIDE.qBCProd = De4("qBCProd");
    c.CIDE.vAliqProd = De4("vAliqProd");
    c.CIDE.vCIDE = De2("vCIDE");
  }
  if (Extrair(4, "encerrante")) {
    c.encerrante.nBico = Int("nBico");
    c.encerrante.nBomba = Int("nBomba");
    c.encerrante.nTanque = Int("nTanque");
    c.encerrante.vEncIni = De3("vEncIni");
    c.encerrante.vEncFin = De3("vEncFin");
  }
  if (Extrair(4, "ICMSComb")) {
    c.ICMS.vBCICMS = De2("vBCICMS");
    c.ICMS.vICMS = De2("vICMS");
    c.ICMS.vBCICMSST = De2("vBCICMSST");
    c.ICMS.vICMSST = De2("vICMSST");
  }
  if (Extrair(4, "ICMSInter")) {
    c.ICMSInter.vBCICMSSTDest = De2("vBCICMSSTDest");
    c.ICMSInter.vICMSSTDest = De2("vICMSSTDest");
  }
  if (Extrair(4, "ICMSCons")) {
    c.ICMSCons.vBCICMSSTCons = De2("vBCICMSSTCons");
    c.ICMSCons.vICMSSTCons = De2("vICMSSTCons");
    c.ICMSCons.UFcons = Str("UFCons");
  }
}

void TLeitura::LerImposto(TImposto& Imposto) {
  Imposto.vTotTrib = De2("vTotTrib");

  if (Extrair(3, "ICMS")) LerICMS(Imposto.ICMS);

  if (Extrair(3, "ICMSUFDest")) {
    TICMSUFDest& d = Imposto.ICMSUFDest;
    d.vBCUFDest = De2("vBCUFDest");
    d.vBCFCPUFDest = De2("vBCFCPUFDest");
    d.pFCPUFDest = De2("pFCPUFDest");
    d.pICMSUFDest = De2("pICMSUFDest");
    d.pICMSInter = De2("pICMSInter");
    d.pICMSInterPart = De2("pICMSInterPart");
    d.vFCPUFDest = De2("vFCPUFDest");
    d.vICMSUFDest = De2("vICMSUFDest");
    d.vICMSUFRemet = De2("vICMSUFRemet");
  }

  if (Extrair(3, "IPI")) {
    TIPI& IPI = Imposto.IPI;
    IPI.clEnq = Str("clEnq");
    IPI.CNPJProd = Str("CNPJProd");
    IPI.cSelo = Str("cSelo");
    IPI.qSelo = Int("qSelo");
    IPI.cEnq = Str("cEnq");
    IPI.CST = N.Ide.tpNF == TpcnTipoNFe::tnEntrada ? TpcnCstIpi::ipi53 : TpcnCstIpi::ipi03;
    if (Extrair(3, "IPITrib")) {
      IPI.CST = Cod(CodigoParaCstIpi, "CST");
      IPI.vBC = De2("vBC");
      IPI.qUnid = De4("qUnid");
      IPI.vUnid = De4("vUnid");
      IPI.pIPI = De2("pIPI");
      IPI.vIPI = De2("vIPI");
    }
    if (Extrair(3, "IPINT")) IPI.CST = Cod(CodigoParaCstIpi, "CST");
  }

  if (Extrair(3, "II")) {
    TII& II = Imposto.II;
    II.vBc = De2("vBC");
    II.vDespAdu = De2("vDespAdu");
    II.vII = De2("vII");
    II.vIOF = De2("vIOF");
  }

  if (Extrair(3, "PIS")) {
    TPIS& PIS = Imposto.PIS;
    PIS.CST = Cod(CodigoParaCstPis, "CST");
    PIS.vBC = De2("vBC");
    PIS.pPIS = De2("pPIS");
    PIS.vPIS = De2("vPIS");
    PIS.qBCProd = De4("qBCProd");
    PIS.vAliqProd = De4("vAliqProd");
  }

  if (Extrair(3, "PISST")) {
    TPISST& st = Imposto.PISST;
    st.vBc = De2("vBC");
    st.pPis = De2("pPIS");
    st.qBCProd = De4("qBCProd");
    st.vAliqProd = De4("vAliqProd");
    st.vPIS = De2("vPIS");
    st.indSomaPISST = Cod(CodigoParaIndSomaPISST, "indSomaPISST");
  }

  if (Extrair(3, "COFINS")) {
    TCOFINS& c = Imposto.COFINS;
    c.CST = Cod(CodigoParaCstCofins, "CST");
    c.vBC = De2("vBC");
    c.pCOFINS = De2("pCOFINS");
    c.qBCProd = De4("qBCProd");
    c.vAliqProd = De4("vAliqProd");
    c.vCOFINS = De2("vCOFINS");
  }

  if (Extrair(3, "COFINSST")) {
    TCOFINSST& st = Imposto.COFINSST;
    st.vBC = De2("vBC");
    st.pCOFINS = De2("pCOFINS");
    st.qBCProd = De4("qBCProd");
    st.vAliqProd = De4("vAliqProd");
    st.vCOFINS = De2("vCOFINS");
    st.indSomaCOFINSST = Cod(CodigoParaIndSomaCOFINSST, "indSomaCOFINSST");
  }

  if (Extrair(3, "ISSQN")) {
    TISSQN& s = Imposto.ISSQN;
    s.vBC = De2("vBC");
    s.vAliq = De2("vAliq");
    s.vISSQN = De2("vISSQN");
    s.cMunFG = Int("cMunFG");
    s.cListServ = Str("cListServ");
    s.cSitTrib = Cod(CodigoParaISSQNcSitTrib, "cSitTrib");
    s.vDeducao = De2("vDeducao");
    s.vOutro = De2("vOutro");
    s.vDescIncond = De2("vDescIncond");
    s.vDescCond = De2("vDescCond");
    s.vISSRet = De2("vISSRet");
    s.indISS = Cod(CodigoParaIndISS, "indISS");
    s.cServico = Str("cServico");
    s.cMun = Int("cMun");
    s.cPais = Int("cPais");
    s.nProcesso = Str("nProcesso");
    s.indIncentivo = Cod(CodigoParaIndIncentivo, "indIncentivo");
  }
}

void TLeitura::LerICMS(TICMS& I) {
  // Every field of every situation is read from the ICMS group: the situation comes from the
  // codes, not from the name of the inner group.
  I.orig = Cod(CodigoParaOrigemMercadoria, "orig");
  I.CST = Cod(CodigoParaCSTIcms, "CST");
  I.CSOSN = CodInt(CodigoParaCSOSNIcms, "CSOSN");
  I.modBC = Cod(CodigoParaDeterminacaoBaseIcms, "modBC");
  I.pRedBC = De2("pRedBC");
  I.vBC = De2("vBC");
  I.pICMS = De2("pICMS");
  I.vICMSOp = De2("vICMSOp");
  I.pDif = De4("pDif");
  I.vICMSDif = De2("vICMSDif");
  I.vICMS = De2("vICMS");
  I.vBCFCP = De2("vBCFCP");
  I.pFCP = De4("pFCP");
  I.vFCP = De2("vFCP");
  I.modBCST = Cod(CodigoParaDeterminacaoBaseIcmsST, "modBCST");
  I.pMVAST = De2("pMVAST");
  I.pRedBCST = De2("pRedBCST");
  I.vBCST = De2("vBCST");
  I.pICMSST = De2("pICMSST");
  I.vICMSST = De2("vICMSST");
  I.vBCFCPST = De2("vBCFCPST");
  I.pFCPST = De4("pFCPST");
  I.vFCPST = De2("vFCPST");
  I.UFST = Str("UFST");
  I.pBCOp = De2("pBCOp");
  I.vBCSTRet = De2("vBCSTRet");
  I.vICMSSTRet = De2("vICMSSTRet");
  I.vICMSDeson = De2("vICMSDeson");
  I.vBCFCPSTRet = De2("vBCFCPSTRet");
  I.pFCPSTRet = De4("pFCPSTRet");
  I.vFCPSTRet = De2("vFCPSTRet");
  I.pST = De4("pST");
  I.motDesICMS = Cod(CodigoParaMotivoDesoneracaoICMS, "motDesICMS");
  I.pCredSN = De2("pCredSN");
  I.vCredICMSSN = De2("vCredICMSSN");
  I.vBCSTDest = De2("vBCSTDest");
  I.vICMSSTDest = De2("vICMSSTDest");
  I.pRedBCEfet = De4("pRedBCEfet");
  I.vBCEfet = De2("vBCEfet");
  I.pICMSEfet = De4("pICMSEfet");
  I.vICMSEfet = De2("vICMSEfet");
  I.vICMSSTDeson = De2("vICMSSTDeson");
  I.motDesICMSST = Cod(CodigoParaMotivoDesoneracaoICMS, "motDesICMSST");
  I.pFCPDif = De4("pFCPDif");
  I.vFCPDif = De2("vFCPDif");
  I.vFCPEfet = De2("vFCPEfet");
  I.adRemICMS = De4("adRemICMS");
  I.vICMSMono = De2("vICMSMono");
  I.adRemICMSReten = De4("adRemICMSReten");
  I.vICMSMonoReten = De2("vICMSMonoReten");
  I.vICMSMonoDif = De2("vICMSMonoDif");
  I.adRemICMSRet = De4("adRemICMSRet");
  I.vICMSMonoRet = De2("vICMSMonoRet");
  I.qBCMono = De4("qBCMono");
  I.qBCMonoReten = De4("qBCMonoReten");
  I.pRedAdRem = De4("pRedAdRem");
  I.motRedAdRem = Cod(TextoParaMotRedAdRem, "motRedAdRem");
  I.qBCMonoRet = De4("qBCMonoRet");
  I.vICMSMonoOp = De2("vICMSMonoOp");
  I.vICMSSubstituto = De2("vICMSSubstituto");

  using enum TpcnCSTIcms;
  if (Extrair(4, "ICMSPart")) {
    if (I.CST == cst10) I.CST = cstPart10;
    if (I.CST == cst90) I.CST = cstPart90;
  } else if (Extrair(4, "ICMSST")) {
    if (I.CST == cst41) I.CST = cstRep41;
    if (I.CST == cst60) I.CST = cstRep60;
  }
}

// ---------------------------------------------------------------------------------------------
// Totals, transport, billing, payments and the closing groups

void TLeitura::LerTotal() {
  if (Extrair(2, "ICMSTot")) {
    TICMSTot& t = N.Total.ICMSTot;
    t.vBC = De2("vBC");
    t.vICMS = De2("vICMS");
    t.vICMSDeson = De2("vICMSDeson");
    t.vFCPUFDest = De2("vFCPUFDest");
    t.vICMSUFDest = De2("vICMSUFDest");
    t.vICMSUFRemet = De2("vICMSUFRemet");
    t.vFCP = De2("vFCP");
    t.vBCST = De2("vBCST");
    t.vST = De2("vST");
    t.vFCPST = De2("vFCPST");
    t.vFCPSTRet = De2("vFCPSTRet");
    t.qBCMono = De2("qBCMono");
    t.vICMSMono = De2("vICMSMono");
    t.qBCMonoReten = De2("qBCMonoReten");
    t.vICMSMonoReten = De2("vICMSMonoReten");
    t.qBCMonoRet = De2("qBCMonoRet");
    t.vICMSMonoRet = De2("vICMSMonoRet");
    t.vProd = De2("vProd");
    t.vFrete = De2("vFrete");
    t.vSeg = De2("vSeg");
    t.vDesc = De2("vDesc");
    t.vII = De2("vII");
    t.vIPI = De2("vIPI");
    t.vIPIDevol = De2("vIPIDevol");
    t.vPIS = De2("vPIS");
    t.vCOFINS = De2("vCOFINS");
    t.vOutro = De2("vOutro");
    t.vNF = De2("vNF");
    t.vTotTrib = De2("vTotTrib");
  }
  if (Extrair(2, "ISSQNtot")) {
    TISSQNtot& t = N.Total.ISSQNtot;
    t.vServ = De2("vServ");
    t.vBC = De2("vBC");
    t.vISS = De2("vISS");
    t.vPIS = De2("vPIS");
    t.vCOFINS = De2("vCOFINS");
    if (V3()) {
      t.dCompet = Dat(T::tcDat, "dCompet");
      t.vDeducao = De2("vDeducao");
      t.vOutro = De2("vOutro");
      t.vDescIncond = De2("vDescIncond");
      t.vDescCond = De2("vDescCond");
      t.vISSRet = De2("vISSRet");
      t.cRegTrib = Cod(CodigoParaRegTribISSQN, "cRegTrib");
    }
  }
  if (Extrair(2, "retTrib")) {
    TretTrib& r = N.Total.retTrib;
    r.vRetPIS = De2("vRetPIS");
    r.vRetCOFINS = De2("vRetCOFINS");
    r.vRetCSLL = De2("vRetCSLL");
    r.vBCIRRF = De2("vBCIRRF");
    r.vIRRF = De2("vIRRF");
    r.vBCRetPrev = De2("vBCRetPrev");
    r.vRetPrev = De2("vRetPrev");
  }
}

void TLeitura::LerTransp() {
  TTransp& t = N.Transp;
  t.modFrete = Cod(TextoParaModalidadeFrete, "modFrete");
  t.vagao = Str("vagao");
  t.balsa = Str("balsa");
  if (Extrair(2, "transporta")) {
    TTransporta& r = t.Transporta;
    r.CNPJCPF = CNPJCPF();
    r.xNome = Str("xNome");
    r.IE = Str("IE");
    r.xEnder = Str("xEnder");
    r.xMun = Str("xMun");
    r.UF = Str("UF");
  }
  if (Extrair(2, "retTransp")) {
    TretTransp& r = t.retTransp;
    r.vServ = De2("vServ");
    r.vBCRet = De2("vBCRet");
    r.pICMSRet = De2("pICMSRet");
    r.vICMSRet = De2("vICMSRet");
    r.CFOP = Esp("CFOP");
    r.cMunFG = TextoParaInteiro(Str("cMunFG"));
  }
  if (Extrair(2, "veicTransp")) {
    t.veicTransp.placa = Str("placa");
    t.veicTransp.UF = Str("UF");
    t.veicTransp.RNTC = Str("RNTC");
  }
  t.Reboque.Clear();
  for (int i = 1; Extrair(2, "reboque", i); ++i) {
    TreboqueCollectionItem& r = t.Reboque.New();
    r.placa = Str("placa");
    r.UF = Str("UF");
    r.RNTC = Str("RNTC");
  }
  t.Vol.Clear();
  for (int i = 1; Extrair(2, "vol", i); ++i) {
    TVolCollectionItem& v = t.Vol.New();
    v.qVol = Int("qVol");
    v.esp = Str("esp");
    v.marca = Str("marca");
    v.nVol = Str("nVol");
    v.pesoL = De3("pesoL");
    v.pesoB = De3("pesoB");
    v.Lacres.Clear();
    for (int j = 1; Extrair(3, "lacres", j); ++j) v.Lacres.New().nLacre = Str("nLacre");
  }
}

void TLeitura::LerCobr() {
  // The invoice and its instalments are searched in the whole text.
  if (Extrair(1, "fat")) {
    TFat& f = N.Cobr.Fat;
    f.nFat = Str("nFat");
    f.vOrig = De2("vOrig");
    f.vDesc = De2("vDesc");
    f.vLiq = De2("vLiq");
  }
  N.Cobr.Dup.Clear();
  for (int i = 1; Extrair(1, "dup", i); ++i) {
    TDupCollectionItem& d = N.Cobr.Dup.New();
    d.nDup = Str("nDup");
    d.dVenc = Dat(T::tcDat, "dVenc");
    d.vDup = De2("vDup");
  }
}

void TLeitura::LerPag() {
  TpagCollection& lista = N.pag;
  lista.Clear();
  const bool v4 = V4();
  if (v4 && Extrair(1, "pag")) lista.vTroco = De2("vTroco");
  const char* const grupo = v4 ? "detPag" : "pag";
  for (int i = 1; Extrair(1, grupo, i); ++i) {
    TpagCollectionItem& p = lista.New();
    p.indPag = Cod(CodigoParaIndicadorPagamento, "indPag");
    p.tPag = Cod(CodigoParaFormaPagamento, "tPag");
    p.xPag = Str("xPag");
    p.vPag = De2("vPag");
    if (Extrair(2, "card")) {
      p.tpIntegra = Cod(CodigoParaTpIntegra, "tpIntegra");
      p.CNPJ = Str("CNPJ");
      p.tBand = Cod(CodigoParaBandeiraCartao, "tBand");
      p.cAut = Str("cAut");
    }
  }
}

void TLeitura::LerInfAdic() {
  TInfAdic& a = N.InfAdic;
  a.infAdFisco = Str("infAdFisco");
  a.infCpl = Str("infCpl");
  a.obsCont.Clear();
  for (int i = 1; Extrair(2, "obsCont", i); ++i) {
    TobsContCollectionItem& o = a.obsCont.New();
    o.xCampo = Atributo("xCampo");
    o.xTexto = Str("xTexto");
  }
  a.obsFisco.Clear();
  for (int i = 1; Extrair(2, "obsFisco", i); ++i) {
    TobsFiscoCollectionItem& o = a.obsFisco.New();
    o.xCampo = Atributo("xCampo");
    o.xTexto = Str("xTexto");
  }
  a.procRef.Clear();
  for (int i = 1; Extrair(2, "procRef", i); ++i) {
    TprocRefCollectionItem& p = a.procRef.New();
    p.nProc = Str("nProc");
    p.indProc = Cod(CodigoParaIndicadorProcesso, "indProc");
    p.tpAto = Cod(TextoParaTipoAto, "tpAto");
  }
}

void TLeitura::LerCana() {
  TCana& c = N.cana;
  c.safra = Str("safra");
  c.ref = Str("ref");
  c.qTotMes = De10("qTotMes");
  c.qTotAnt = De10("qTotAnt");
  c.qTotGer = De10("qTotGer");
  c.vFor = De2("vFor");
  c.vTotDed = De2("vTotDed");
  c.vLiqFor = De2("vLiqFor");
  c.fordia.Clear();
  for (int i = 1; Extrair(2, "forDia", i); ++i) {
    TForDiaCollectionItem& f = c.fordia.New();
    f.dia = TextoParaInteiro(Atributo("dia"));
    f.qtde = De10("qtde");
  }
  c.deduc.Clear();
  for (int i = 1; Extrair(2, "deduc", i); ++i) {
    TDeducCollectionItem& d = c.deduc.New();
    d.xDed = Str("xDed");
    d.vDed = De2("vDed");
  }
}

void TLeitura::LerFechamento() {
  GrupoTodo();
  TSignature& s = N.signature;
  s.URI = Atributo("Reference URI=");
  s.DigestValue = Str("DigestValue");
  s.SignatureValue = Str("SignatureValue");
  s.X509Certificate = Str("X509Certificate");

  if (Extrair(1, "infNFeSupl")) {
    std::string qr = Str("qrCode");
    for (const char* marca : {"<![CDATA[", "]]>"}) {
      const auto p = qr.find(marca);
      if (p != npos) qr.erase(p, std::strlen(marca));
    }
    N.infNFeSupl.qrCode = qr;
    N.infNFeSupl.urlChave = Str("urlChave");
  }

  LerProtNFe();
}

void TLeitura::LerProtNFe() {
  // Only a protocol of this note's own key is its protocol: one of another note, however it got
  // into the file, must never make this one look authorised.
  const std::string chave = SomenteNumeros(N.infNFe.ID);
  TProcNFe& p = N.procNFe;
  bool tomado = false;
  for (int i = 1; Extrair(1, "protNFe", i); ++i) {
    if (chave.empty() || Trim(Str("chNFe")) != chave) {
      p.protocoloDeOutraChave = true;
      continue;
    }
    if (tomado) continue;
    tomado = true;
    p.tpAmb = LerTipoAmbiente(Str("tpAmb"), p.tpAmbInformado);
    p.verAplic = Str("verAplic");
    p.chNFe = Str("chNFe");
    p.dhRecbto = Dat(T::tcDatHor, "dhRecbto");
    p.nProt = Str("nProt");
    p.digVal = Str("digVal");
    p.cStat = Int("cStat");
    p.xMotivo = Str("xMotivo");
    p.cMsg = Int("cMsg");
    p.xMsg = Str("xMsg");
    p.digValDivergente = !Trim(p.digVal).empty() && Trim(p.digVal) != Trim(N.signature.DigestValue);
  }
}

}  // namespace

bool TNFeR::LerXml() {
  // The text as plain elements: the reader's own text when it is already so, lent rather than
  // copied (the index read never changes Leitor.Arquivo). The index is built first: its one pass
  // also tells whether other markup is there, which only a text it refuses is searched for.
  if (!FIndice) FIndice = std::make_unique<TIndice>();
  bool indexado = FIndice->Indexar(Leitor.Arquivo);
  std::string simples;
  const bool marcacao = indexado ? FIndice->OutraMarcacao : TemOutraMarcacao(Leitor.Arquivo);
  if (marcacao) {
    simples = TextoSimples(Leitor.Arquivo);
    indexado = FIndice->Indexar(simples);
  }
  std::string& texto = marcacao ? simples : Leitor.Arquivo;

  // The two attributes that make the text an NF-e, checked before anything changes (in Grupo,
  // where rAtributo looks).
  std::swap(Leitor.Grupo, texto);
  const std::string Id = Leitor.rAtributo("Id=", "infNFe");
  const std::string versao = Leitor.rAtributo("versao=", "infNFe");
  std::swap(Leitor.Grupo, texto);
  const auto numero = LerFloat(versao);
  if (SomenteNumeros(Id).empty() || !numero || *numero == -1) {
    Leitor.Grupo = texto;
    if (SomenteNumeros(Id).empty()) throw ENFeRException("Não encontrei o atributo: Id");
    throw ENFeRException("Não encontrei o atributo: versao");
  }

  // A fresh note, put in place only when the whole text was read.
  auto Novo = std::make_unique<TNFe>();
  bool lido = false;
  std::size_t primeiro, total;
  if (indexado) {
    // In an indexed text every "<" followed by a letter starts a tag, so its tags are what the
    // text searches would find.
    primeiro = FIndice->PrimeiroItem;
    total = FIndice->PrimeiroTotal;
    VerificarAreaIndexada(*FIndice);
    indexado = IndiceServe(*FIndice, texto, primeiro, total);
  } else {
    primeiro = Procura(texto, "<det nItem=");
    total = Procura(texto, "<total");
    VerificarAreaDosItens(texto, primeiro, total);
  }
  if (indexado) {
    try {
      TLeitura(Leitor, *Novo, FIndice.get(), FItensLivres).Ler(texto, primeiro, total);
      lido = true;
    } catch (...) {
      // Read again by the text searches, which raise the error as it comes.
      Novo = std::make_unique<TNFe>();
    }
  }
  if (!lido) {
    // The text searches change Leitor.Arquivo as they go.
    const std::string original = Leitor.Arquivo;
    const std::string textoLido = texto;
    try {
      TLeitura(Leitor, *Novo, nullptr, FItensLivres).Ler(textoLido, primeiro, total);
    } catch (const ENFeRException&) {
      Leitor.Arquivo = original;
      throw;
    } catch (const ELeitorException& e) {
      Leitor.Arquivo = original;
      throw ENFeRException(e.what());
    } catch (const EValorCampoException& e) {
      Leitor.Arquivo = original;
      throw ENFeRException(e.what());
    } catch (const EDecimalOverflow& e) {
      Leitor.Arquivo = original;
      throw ENFeRException(e.what());
    }
    Leitor.Arquivo = original;
  }
  Leitor.Grupo.clear();
  // The items move over instead of being copied one by one: the copy would cost about as much
  // as reading them.
  TDetCollection itens(std::move(Novo->Det));
  while (!NFe.Det.Empty()) FItensLivres.push_back(NFe.Det.Extract(NFe.Det.Count() - 1));
  NFe.Assign(*Novo);
  NFe.Det = std::move(itens);
  return true;
}

void TNFe::SetXMLString(const std::string& AValue) {
  TNFeR Leitor(*this);
  Leitor.Leitor.Arquivo = TextoParaUTF8(AValue);
  Leitor.LerXml();
}
