/*
 * Finds the description of a service sub-item, either in the built-in sorted array by binary
 * search or in a text file of the user by a scan in line order. Both reduce a code to one number,
 * item * 100 + sub-item, but only the file lookup accepts a point. The file is parsed into entries
 * once and kept in gTabelas under its full name, together with the time and size it had; a call
 * that sees either differ parses it again.
 */
#include "nfse/tables/ItemListaServico.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "nfse/tables/internal/TabelasGeradas.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

using namespace nfse_tabelas;

namespace {

bool SoDigitos(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a sub-item written as digits ("0101", "101") or with its point ("01.01", "1.01");
// nullopt for any other text.
std::optional<std::int32_t> NumeroSubitem(std::string_view s) {
  const std::size_t ponto = s.find('.');
  if (ponto == std::string_view::npos) {
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    // The length is tested after the leading zeros are gone, so "000101" passes as 101, and at
    // most four digits reach stoi, which then cannot overflow.
    if (!SoDigitos(s) || s.size() > 4) return std::nullopt;
    return std::stoi(std::string(s));
  }
  const std::string_view item = s.substr(0, ponto), subitem = s.substr(ponto + 1);
  // A second point fails here, being no digit. One digit after the point is a whole sub-item
  // number: "1.1" gives 1 * 100 + 1 = 101, the same as "1.01".
  if (!SoDigitos(item) || !SoDigitos(subitem) || item.size() > 2 || subitem.size() > 2) {
    return std::nullopt;
  }
  return std::stoi(std::string(item)) * 100 + std::stoi(std::string(subitem));
}

bool Separador(char c) {
  // Without the cast, the bytes of accented letters would be negative where char is signed and
  // would pass for blanks.
  return static_cast<unsigned char>(c) <= ' ' ||
         std::string_view("-;:|=,").find(c) != std::string_view::npos;
}

struct TEntrada {
  std::string Codigo;
  std::optional<std::int32_t> Numero;
  std::string Descricao;
};

// The entries of one line: its first token and what follows the separator.
std::optional<TEntrada> LerEntrada(std::string_view linha) {
  linha = TrimView(linha);
  std::size_t i = 0;
  while (i < linha.size() && !Separador(linha[i])) ++i;
  if (i == 0) return std::nullopt;
  std::size_t j = i;
  while (j < linha.size() && Separador(linha[j])) ++j;
  TEntrada e;
  e.Codigo = std::string(linha.substr(0, i));
  e.Numero = NumeroSubitem(e.Codigo);
  e.Descricao = std::string(linha.substr(j));
  // A line without a description is no entry, so a later line with the same code can still answer.
  if (e.Descricao.empty()) return std::nullopt;
  return e;
}

std::vector<TEntrada> LerTabela(const std::string& arquivo) {
  std::vector<TEntrada> entradas;
  for (const std::string& linha : CarregarLinhasArquivo(arquivo)) {
    if (auto e = LerEntrada(linha)) entradas.push_back(std::move(*e));
  }
  return entradas;
}

std::string Procurar(const std::vector<TEntrada>& entradas, std::string_view code) {
  const std::optional<std::int32_t> numero = NumeroSubitem(code);
  for (const TEntrada& e : entradas) {
    // The test of `numero` matters: two codes that are no sub-item both hold nullopt, which
    // compare equal, and any such line would match.
    if (e.Codigo == code || (numero && e.Numero == numero)) return e.Descricao;
  }
  return {};
}

struct TTabelaExterna {
  std::filesystem::file_time_type Modificacao;
  std::uintmax_t Tamanho = 0;
  std::vector<TEntrada> Entradas;
};

std::mutex gMutex;
std::map<std::string, TTabelaExterna> gTabelas;  // by file name; guarded by gMutex

std::string PastaDoExecutavel() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path().string() : p.parent_path().string();
}

}  // namespace

std::string ItemListaServicoDescricao(std::string_view code) {
  if (!SoDigitos(code)) return {};
  while (code.size() > 1 && code.front() == '0') code.remove_prefix(1);
  if (code.size() > 4) return {};
  const std::int32_t n = std::stoi(std::string(code));
  const TItemServico* fim = kItensServico + kQuantidadeItensServico;
  // The binary search relies on kItensServico being in ascending order of Codigo.
  const TItemServico* it = std::lower_bound(
      kItensServico, fim, n, [](const TItemServico& a, std::int32_t c) { return a.Codigo < c; });
  if (it == fim || it->Codigo != n) return {};
  return std::string(it->Descricao);
}

std::vector<std::pair<std::string, std::string>> ItensListaServico() {
  std::vector<std::pair<std::string, std::string>> r;
  r.reserve(kQuantidadeItensServico);
  char codigo[8];
  for (const TItemServico& i : kItensServico) {
    std::snprintf(codigo, sizeof codigo, "%02d.%02d", static_cast<int>(i.Codigo / 100),
                  static_cast<int>(i.Codigo % 100));
    r.emplace_back(codigo, std::string(i.Descricao));
  }
  return r;
}

std::string ItemListaServicoDescricaoExt(std::string_view code) {
  return ItemListaServicoDescricaoExt(code, PastaDoExecutavel());
}

std::string ItemListaServicoDescricaoExt(std::string_view code, const std::string& pasta) {
  if (code.empty()) return {};
  const std::string arquivo = (std::filesystem::path(pasta) / "TabServicos.txt").string();
  std::error_code ec, ecTamanho;
  if (!std::filesystem::is_regular_file(arquivo, ec)) return {};
  const auto modificacao = std::filesystem::last_write_time(arquivo, ec);
  const auto tamanho = std::filesystem::file_size(arquivo, ecTamanho);
  // Without a time and size to compare later, the table is read for this call only and not kept.
  if (ec || ecTamanho) return Procurar(LerTabela(arquivo), code);

  // Held until the return, because the search reads entries that another thread could otherwise
  // replace meanwhile.
  std::lock_guard<std::mutex> trava(gMutex);
  auto it = gTabelas.find(arquivo);
  if (it == gTabelas.end() || it->second.Modificacao != modificacao ||
      it->second.Tamanho != tamanho) {
    // Time and size were taken before the read, so a write that changes them in between makes the
    // next call read again.
    TTabelaExterna t{modificacao, tamanho, LerTabela(arquivo)};  // a failed read keeps the old
    it = gTabelas.insert_or_assign(arquivo, std::move(t)).first;
  }
  return Procurar(it->second.Entradas, code);
}
