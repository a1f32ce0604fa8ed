/*
 * Serves named byte blocks from two places: a mutex-guarded map filled at run time and a constant
 * table linked into the program. A lookup tries the map first, so a registered entry hides a
 * built-in one of the same name.
 */
#include "dfe/core/ZEVaVArRecursos.h"

#include <cstddef>
#include <map>
#include <mutex>

#include "dfe/core/internal/ZEVaVArTexto.h"

struct TRecursoEmbutidoGerado {
  const char* Nome;
  const unsigned char* Dados;
  std::size_t Tamanho;
};
// Written at build time from the resource files (see CMakeLists.txt).
extern const TRecursoEmbutidoGerado kRecursosDFeCore[];

namespace {

std::mutex& Trava() {
  static std::mutex m;
  return m;
}

// Created on first use, so registering from another file's static initializer works. Callers must
// hold Trava().
std::map<std::string, std::string_view>& Registrados() {
  static std::map<std::string, std::string_view> r;
  return r;
}

}  // namespace

void RegistrarRecurso(const std::string& Nome, std::string_view Dados) {
  std::lock_guard<std::mutex> g(Trava());
  Registrados()[zevavar_interno::Maiusculas(Nome)] = Dados;
}

std::string LerRecursoEmbutido(const std::string& Nome) {
  {
    std::lock_guard<std::mutex> g(Trava());
    auto it = Registrados().find(zevavar_interno::Maiusculas(Nome));
    if (it != Registrados().end()) return std::string(it->second);
  }
  // The table ends at a null Nome and is constant, so it is scanned without the lock.
  for (const TRecursoEmbutidoGerado* r = kRecursosDFeCore; r->Nome; ++r)
    if (zevavar_interno::IgualSemCaixa(r->Nome, Nome))
      return std::string(reinterpret_cast<const char*>(r->Dados), r->Tamanho);
  return "";
}
