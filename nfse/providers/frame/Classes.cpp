/*
 * Asks the Itanium C++ ABI for the readable class name and falls back to the raw type_info name.
 */
#include "nfse/providers/frame/Classes.h"

#include <cxxabi.h>

#include <cstdlib>

namespace frame {

std::string NomeDaClasse(const std::type_info& ATipo) {
  int estado = 0;
  char* nome = abi::__cxa_demangle(ATipo.name(), nullptr, nullptr, &estado);
  std::string r = estado == 0 && nome ? nome : ATipo.name();
  std::free(nome);
  return r;
}

}  // namespace frame
