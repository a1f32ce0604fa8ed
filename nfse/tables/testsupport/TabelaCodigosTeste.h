#pragma once
// One code table seen through its pair of conversions, with ordinals as plain integers, so that
// every table of the NFS-e codes runs through the same checks (VerificarTabela).

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct TTabelaTeste {
  std::string Nome;
  std::vector<std::pair<std::string_view, int>> Linhas;  // every coded value: its code, ordinal
  int Primeiro = 0;                                      // what a text that is no code reads as
  int Quantidade = 0;                                    // values of the type
  std::function<std::string(int)> ParaTexto;             // empty: no value-to-code direction
  std::function<int(bool&, std::string_view)> DeTexto;   // empty: no code-to-value direction
};

template <typename E>
TTabelaTeste Tabela(std::string nome, std::vector<std::pair<std::string_view, E>> linhas, E ultimo,
                    std::type_identity_t<std::string (*)(E)> para,
                    std::type_identity_t<E (*)(bool&, std::string_view)> de,
                    std::type_identity_t<E> primeiro = E{}) {
  TTabelaTeste t;
  t.Nome = std::move(nome);
  for (auto [codigo, valor] : linhas) t.Linhas.emplace_back(codigo, static_cast<int>(valor));
  t.Primeiro = static_cast<int>(primeiro);
  t.Quantidade = static_cast<int>(ultimo) + 1;
  if (para) t.ParaTexto = [para](int v) { return para(static_cast<E>(v)); };
  if (de) t.DeTexto = [de](bool& ok, std::string_view s) { return static_cast<int>(de(ok, s)); };
  return t;
}

inline std::string TrocarCaixa(std::string_view s, bool maiusculas) {
  std::string r(s);
  for (char& c : r) {
    if (maiusculas && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!maiusculas && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

// Every row both ways and back, in either letter case; the values without a row and the ordinals
// outside the type give the empty text; blanks around a code and unknown texts read as the first
// value with `ok` false.
inline void VerificarTabela(const TTabelaTeste& t) {
  SCOPED_TRACE(t.Nome);
  std::set<int> comCodigo;
  for (const auto& [codigo, valor] : t.Linhas) {
    SCOPED_TRACE(std::string(codigo));
    comCodigo.insert(valor);
    if (t.ParaTexto) EXPECT_EQ(t.ParaTexto(valor), codigo);
    if (!t.DeTexto) continue;
    for (const std::string& s :
         {std::string(codigo), TrocarCaixa(codigo, true), TrocarCaixa(codigo, false)}) {
      bool ok = false;
      EXPECT_EQ(t.DeTexto(ok, s), valor) << s;
      EXPECT_TRUE(ok) << s;
    }
    if (t.ParaTexto) {
      bool ok = false;
      EXPECT_EQ(t.ParaTexto(t.DeTexto(ok, codigo)), codigo);
    }
    for (const std::string& s : {" " + std::string(codigo), std::string(codigo) + " "}) {
      bool ok = true;
      EXPECT_EQ(t.DeTexto(ok, s), t.Primeiro) << "[" << s << "]";
      EXPECT_FALSE(ok) << "[" << s << "]";
    }
  }
  if (t.ParaTexto) {
    for (int v = 0; v < t.Quantidade; ++v) {
      if (!comCodigo.count(v)) EXPECT_EQ(t.ParaTexto(v), "") << "value " << v;
    }
    EXPECT_EQ(t.ParaTexto(t.Quantidade), "") << "ordinal past the type";
    EXPECT_EQ(t.ParaTexto(200), "") << "ordinal 200";
  }
  if (t.DeTexto) {
    for (const char* s : {"", "não é código", "99999"}) {
      bool ok = true;
      EXPECT_EQ(t.DeTexto(ok, s), t.Primeiro) << "[" << s << "]";
      EXPECT_FALSE(ok) << "[" << s << "]";
    }
  }
}

template <typename E>
int O(E e) {
  return static_cast<int>(e);
}

inline const TTabelaTeste& TabelaPorNome(const std::vector<TTabelaTeste>& tabelas,
                                         const std::string& nome) {
  for (const TTabelaTeste& t : tabelas) {
    if (t.Nome == nome) return t;
  }
  throw std::logic_error("tabela de teste desconhecida: " + nome);
}

// A text read through a named table: the value and the flag it must give.
struct TCasoDeTexto {
  const char* Nome;
  const char* Tabela;
  std::string Texto;
  int Valor;
  bool Ok;
};
// A value written through a named table: the text it must give.
struct TCasoParaTexto {
  const char* Nome;
  const char* Tabela;
  int Valor;
  const char* Texto;
};

inline void VerificarCasos(const std::vector<TTabelaTeste>& tabelas,
                           std::span<const TCasoDeTexto> casos) {
  for (const TCasoDeTexto& c : casos) {
    SCOPED_TRACE(c.Nome);
    bool ok = !c.Ok;
    EXPECT_EQ(TabelaPorNome(tabelas, c.Tabela).DeTexto(ok, c.Texto), c.Valor);
    EXPECT_EQ(ok, c.Ok);
  }
}

inline void VerificarCasos(const std::vector<TTabelaTeste>& tabelas,
                           std::span<const TCasoParaTexto> casos) {
  for (const TCasoParaTexto& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_EQ(TabelaPorNome(tabelas, c.Tabela).ParaTexto(c.Valor), c.Texto);
  }
}
