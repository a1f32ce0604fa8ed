// The embedded database engine finds its ICU library by trying every version name from 4.0 up
// to the installed one (some 470 names) through the library search path. Each miss maps and
// unmaps the loader's cache, which made most of a second of system time at every process's
// first attachment. ICU names without a folder are opened in the folder of the ICU the process
// already uses (Qt's), where a miss is one failed open and the installed version loads as
// before. The engine's lookups reach this dlopen because every program linking the data layer
// exports it (CMakeLists.txt); without a loaded ICU nothing changes.
#include "platform/data/internal/BuscaICU.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

namespace {

int AchaIcu(dl_phdr_info* info, size_t, void* pasta) {
  const char* nome = info->dlpi_name;
  const char* barra = nome ? std::strrchr(nome, '/') : nullptr;
  if (barra && std::strncmp(barra + 1, "libicuuc.so.", 12) == 0) {
    static_cast<std::string*>(pasta)->assign(nome, barra + 1);
    return 1;
  }
  return 0;
}

}  // namespace

void BuscaIcuLigada() {}

extern "C" void* dlopen(const char* arquivo, int modo) {
  using TDlopen = void* (*)(const char*, int);
  static const TDlopen original = reinterpret_cast<TDlopen>(dlsym(RTLD_NEXT, "dlopen"));
  if (arquivo && std::strncmp(arquivo, "libicu", 6) == 0 && !std::strchr(arquivo, '/')) {
    static const std::string pasta = [] {
      std::string p;
      dl_iterate_phdr(AchaIcu, &p);
      return p;
    }();
    if (!pasta.empty()) return original((pasta + arquivo).c_str(), modo);
  }
  return original(arquivo, modo);
}
