#pragma once
// The test's own memory, as the kernel counts it: how far the resident set rose above where it
// stood when the measure began. The peak (VmHWM) is reset at the start through clear_refs, so
// one measure is not hidden by an earlier, larger one. Header-only, for the tests of any folder.

#include <fstream>
#include <string>

namespace teste {

class TPicoMemoria {
 public:
  TPicoMemoria() {
    std::ofstream("/proc/self/clear_refs") << "5";
    FInicio = Ler("VmRSS:");
  }
  // Megabytes the peak rose above the start.
  double AcimaDoInicioMB() const { return (Ler("VmHWM:") - FInicio) / 1024.0; }

 private:
  static long Ler(const std::string& campo) {
    std::ifstream f("/proc/self/status");
    std::string nome;
    long kb = 0;
    while (f >> nome) {
      if (nome == campo) {
        f >> kb;
        return kb;
      }
      std::string resto;
      std::getline(f, resto);
    }
    return 0;
  }
  long FInicio = 0;
};

}  // namespace teste
