/*
 * Keeps one process-wide table from a (provider, version) pair to the factory that builds that
 * provider, and picks from it by a component's settings. The public methods reach the table
 * through one accessor and lock its mutex for their work on it. GetProvider tries the exact
 * version, then the -1 row, copies the factory it found and calls the copy after the lock has
 * ended.
 */
#include "nfse/core/TRAZeROVaZProviderManager.h"

#include <map>
#include <mutex>
#include <utility>

#include "nfse/core/TRAZeROVaZ.h"

namespace {

// -1: every version.
using TChave = std::pair<TnfseProvedor, int>;

struct TRegistro {
  std::mutex mtx;
  std::map<TChave, TFabricaProviderNFSe> fabricas;
};

TRegistro& Registro() {
  // Built on first use, which C++ makes thread-safe, so a registration at start-up finds the table
  // ready.
  static TRegistro r;
  return r;
}

int Versao(std::optional<TVersaoNFSe> v) { return v ? static_cast<int>(*v) : -1; }

}  // namespace

void TRAZeROVaZProviderManager::Registrar(TnfseProvedor AProvedor,
                                          std::optional<TVersaoNFSe> AVersao,
                                          TFabricaProviderNFSe AFabrica) {
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> l(r.mtx);
  r.fabricas[{AProvedor, Versao(AVersao)}] = std::move(AFabrica);
}

void TRAZeROVaZProviderManager::Remover(TnfseProvedor AProvedor) {
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> l(r.mtx);
  for (auto it = r.fabricas.begin(); it != r.fabricas.end();) {
    // erase returns the next valid iterator; advancing the erased one would be undefined
    // behaviour.
    if (it->first.first == AProvedor)
      it = r.fabricas.erase(it);
    else
      ++it;
  }
}

bool TRAZeROVaZProviderManager::Registrado(TnfseProvedor AProvedor,
                                           std::optional<TVersaoNFSe> AVersao) {
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> l(r.mtx);
  // Tests the exact row, without GetProvider's fallback: with just an every-version row, asking
  // for one version gives false.
  return r.fabricas.count({AProvedor, Versao(AVersao)}) > 0;
}

std::vector<std::pair<TnfseProvedor, std::optional<TVersaoNFSe>>>
TRAZeROVaZProviderManager::Registrados() {
  TRegistro& r = Registro();
  std::lock_guard<std::mutex> l(r.mtx);
  std::vector<std::pair<TnfseProvedor, std::optional<TVersaoNFSe>>> v;
  // The map sorts by provider, then version, so a provider's -1 row comes before its numbered
  // ones.
  for (const auto& [chave, fabrica] : r.fabricas)
    v.emplace_back(chave.first, chave.second < 0 ? std::nullopt
                                                 : std::optional<TVersaoNFSe>(
                                                       static_cast<TVersaoNFSe>(chave.second)));
  return v;
}

std::shared_ptr<IRAZeROVaZProvider> TRAZeROVaZProviderManager::GetProvider(TRAZeROVaZ& RAVeZAZa) {
  const TGeralConfNFSe& g = RAVeZAZa.Configuracoes().Geral();
  if (g.Provedor() == TnfseProvedor::proNenhum) return nullptr;
  // A copy, so that a Remover or Registrar on another thread cannot destroy the function while it
  // runs.
  TFabricaProviderNFSe fabrica;
  {
    TRegistro& r = Registro();
    std::lock_guard<std::mutex> l(r.mtx);
    auto it = r.fabricas.find({g.Provedor(), static_cast<int>(g.Versao())});
    if (it == r.fabricas.end()) it = r.fabricas.find({g.Provedor(), -1});
    if (it == r.fabricas.end()) return nullptr;
    fabrica = it->second;
  }
  // Made outside the lock: a provider's construction reads the table and may take long.
  return fabrica(RAVeZAZa);
}
