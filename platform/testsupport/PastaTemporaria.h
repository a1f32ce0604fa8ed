#pragma once
// A fresh folder under the system's temporary folder for one test, removed with the object.
// Header-only, for the tests of any folder.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace teste {

class TPastaTemporaria {
 public:
  // The folder is named after the prefix, the process and a counter, so that test programs
  // running side by side never share one.
  explicit TPastaTemporaria(const std::string& prefixo = "tessaly_teste_") {
    static int n = 0;
    FPasta = std::filesystem::temp_directory_path() /
             (prefixo + std::to_string(::getpid()) + "_" + std::to_string(++n));
    std::filesystem::remove_all(FPasta);
    std::filesystem::create_directories(FPasta);
  }
  ~TPastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(FPasta, ec);
  }
  TPastaTemporaria(const TPastaTemporaria&) = delete;
  TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;

  const std::filesystem::path& Pasta() const { return FPasta; }
  // The path with a closing "/", ready for the settings that take a folder.
  std::string Texto() const { return FPasta.string() + "/"; }

 private:
  std::filesystem::path FPasta;
};

}  // namespace teste
