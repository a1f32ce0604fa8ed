#pragma once
// TRAZeROVaZProviderManager: turns the component's (Geral.Provedor, Geral.Versao) into a new
// provider object. It knows no provider itself: each provider library registers the factories of
// its classes with Registrar, by provider and version or for every version, in a registration
// function the program calls at start-up (no static-initialisation order is relied on).
//
// A factory registered for one version wins over one registered for every version of the same
// provider; a provider with neither gives no provider (an empty pointer), as does proNenhum.
// Registering the same pair again replaces its factory. Thread-safe.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nfse/core/IRAZeROVaZProvider.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/TnfseProvedor.h"

class TRAZeROVaZ;

using TFabricaProviderNFSe = std::function<std::shared_ptr<IRAZeROVaZProvider>(TRAZeROVaZ&)>;

class TRAZeROVaZProviderManager {
 public:
  // AVersao empty: the factory serves every version of the provider.
  static void Registrar(TnfseProvedor AProvedor, std::optional<TVersaoNFSe> AVersao,
                        TFabricaProviderNFSe AFabrica);
  // Forgets the factories of a provider (all its versions).
  static void Remover(TnfseProvedor AProvedor);
  static bool Registrado(TnfseProvedor AProvedor, std::optional<TVersaoNFSe> AVersao);
  // Every (provider, version) that has a factory, in provider order; no version: every version.
  static std::vector<std::pair<TnfseProvedor, std::optional<TVersaoNFSe>>> Registrados();

  // A new provider for the component's settings, or none. Errors of the provider's construction
  // (its configuration) reach the caller.
  static std::shared_ptr<IRAZeROVaZProvider> GetProvider(TRAZeROVaZ& RAVeZAZa);
};
