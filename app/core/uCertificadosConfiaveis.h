#pragma once
// TCertificadosConfiaveis: the operator's "Certificados confiáveis adicionais", a PEM file of
// certificate authorities trusted besides the system store and the ICP-Brasil chain installed
// with the program (an authority created after this release). An installation setting: every
// program applies it when its data module is made, and the configuration screen checks, stores
// and applies it at once.

#include <string>

class TCertificadosConfiaveis {
 public:
  static constexpr const char* kChave = "certificadosConfiaveis";

  // The stored file, "" when none (or when the settings cannot be read).
  static std::string Arquivo();
  // Raises std::runtime_error, in the operator's words, when `AArquivo` (not empty) is not a
  // readable PEM file of certificates; stores nothing then.
  static void Conferir(const std::string& AArquivo);
  // Stores the file ("" removes it) and makes every HTTPS engine of the process trust it (only
  // what changed: the same file saved again leaves the engines as they are).
  static void Gravar(const std::string& AArquivo);
  // The stored file to every HTTPS engine of the process (nothing when none is stored, so that
  // a trust given otherwise stands).
  static void Aplicar();
};
