#include "platform/web/PaginaNavegador.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "platform/net/TConfiancaTLS.h"

namespace {

using TFabrica = TPaginaWeb* (*)(const char* pastaDados);
using TConfia = void (*)(const char* arquivo);
TConfia confia = nullptr;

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
  confia = reinterpret_cast<TConfia>(dlsym(lib, "tessaly_confia_certificados"));
  if (!fabrica) throw EPaginaWeb(std::string("Navegador não disponível: ") + TESSALY_NAVEGADOR);
  return fabrica;
}

}  // namespace

std::unique_ptr<TPaginaWeb> NovaPaginaNavegador(const std::string& pastaDados) {
  const TFabrica fabrica = Fabrica();
  // the pages trust what every other connection of the program trusts
  if (confia) confia(TConfiancaTLS::Adicional().c_str());
  return std::unique_ptr<TPaginaWeb>(fabrica(pastaDados.c_str()));
}

bool NavegadorCarregado() {
  void* lib = dlopen(TESSALY_NAVEGADOR, RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return false;
  dlclose(lib);  // only the reference RTLD_NOLOAD took
  return true;
}
