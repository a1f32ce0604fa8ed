#pragma once
// The machine's time zone set for one test (the TZ variable, in POSIX form so that no zone
// database is needed: "UTC0", "JST-9", "BRT3"), restored with the object. Header-only, for the
// tests of any folder.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace teste {

class TFusoDaMaquina {
 public:
  explicit TFusoDaMaquina(const std::string& tz) {
    if (const char* v = std::getenv("TZ")) FAnterior = v;
    setenv("TZ", tz.c_str(), 1);
    tzset();
  }
  ~TFusoDaMaquina() {
    if (FAnterior)
      setenv("TZ", FAnterior->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TFusoDaMaquina(const TFusoDaMaquina&) = delete;
  TFusoDaMaquina& operator=(const TFusoDaMaquina&) = delete;

 private:
  std::optional<std::string> FAnterior;
};

}  // namespace teste
