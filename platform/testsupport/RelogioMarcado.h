#pragma once
// The suite's clock (DefinirRelogio) set to an ISO instant for one test ("2026-12-19T00:30:00Z"),
// given back with the object at the machine's time plus what ran meanwhile. Header-only, for the
// tests of any folder.

#include <cstdint>
#include <string>

#include "platform/DateTime.h"

namespace teste {

class TRelogioMarcado {
 public:
  explicit TRelogioMarcado(const std::string& instante)
      : FMaquina(RelogioUnixMs()), FMarcado(InstanteIsoUnixMs(instante).value()) {
    DefinirRelogio(FMarcado);
  }
  ~TRelogioMarcado() { DefinirRelogio(FMaquina + (RelogioUnixMs() - FMarcado)); }
  TRelogioMarcado(const TRelogioMarcado&) = delete;
  TRelogioMarcado& operator=(const TRelogioMarcado&) = delete;

 private:
  int64_t FMaquina, FMarcado;
};

}  // namespace teste
