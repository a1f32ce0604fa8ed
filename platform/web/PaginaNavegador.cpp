#include "platform/web/PaginaNavegador.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

namespace {

using TFabrica = TPaginaWeb* (*)(const char* pastaDados);

std::string PastaDoPrograma() {
  std::error_code erro;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", erro);
  return erro ? std::string() : exe.parent_path().string();
}

TFabrica Fabrica() {
  static std::mutex trava;
  static TFabrica fabrica = nullptr;
  std::lock_guard<std::mutex> t(trava);
  if (fabrica) return fabrica;
  // beside the program (an installed copy), else by name (the run path the build gave it)
  void* lib = nullptr;
  const std::string pasta = PastaDoPrograma();
  if (!pasta.empty()) {
    const std::string ao_lado = pasta + "/" + TESSALY_NAVEGADOR;
    if (access(ao_lado.c_str(), R_OK) == 0) lib = dlopen(ao_lado.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!lib) lib = dlopen(TESSALY_NAVEGADOR, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    throw EPaginaWeb(std::string("Navegador não disponível: ") + (e ? e : TESSALY_NAVEGADOR));
  }
  // the library stays loaded: its pages and the engine's threads outlive any one screen
  fabrica = reinterpret_cast<TFabrica>(dlsym(lib, "tessaly_nova_pagina_web"));
  if (!fabrica) throw EPaginaWeb(std::string("Navegador não disponível: ") + TESSALY_NAVEGADOR);
  return fabrica;
}

}  // namespace

std::unique_ptr<TPaginaWeb> NovaPaginaNavegador(const std::string& pastaDados) {
  return std::unique_ptr<TPaginaWeb>(Fabrica()(pastaDados.c_str()));
}

bool NavegadorCarregado() {
  void* lib = dlopen(TESSALY_NAVEGADOR, RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return false;
  dlclose(lib);  // only the reference RTLD_NOLOAD took
  return true;
}
