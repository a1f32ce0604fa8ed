#pragma once
// TCertificadosConfiaveis: the operator's "Certificados confiáveis adicionais", a PEM file of
// certificate authorities trusted besides the system store and the ICP-Brasil chain installed
// with the program (an authority created after this release). One installation setting for
// every outside connection of every program: SEFAZ, NFS-e, e-mail, CEP and the outside pages.
// Every program applies it when its data module is made, the e-mail programs read it for their
// SMTP session, and the configuration screen checks, stores and applies it at once.
//
// Earlier installations kept the e-mail's authorities in a setting of their own
// (`kChaveEmailAntiga`): the first reading takes it into this one and removes it. When both name
// different files, the two are joined into one file beside the settings file, so that nothing
// trusted before stops being trusted.

#include <string>

class TCertificadosConfiaveis {
 public:
  static constexpr const char* kChave = "certificadosConfiaveis";
  static constexpr const char* kChaveEmailAntiga = "arquivoCAEmail";
  // The joined file of an installation that had both settings (beside the settings file).
  static constexpr const char* kArquivoUnido = "certificados-confiaveis.pem";

  // The stored file, "" when none (or when the settings cannot be read).
  static std::string Arquivo();
  // Raises std::runtime_error, in the operator's words, when `AArquivo` (not empty) is not a
  // readable PEM file of certificates; stores nothing then.
  static void Conferir(const std::string& AArquivo);
  // Stores the file ("" removes it) and makes every TLS client of the process trust it (only
  // what changed: the same file saved again leaves the clients as they are).
  static void Gravar(const std::string& AArquivo);
  // The stored file to every TLS client of the process (nothing when none is stored, so that a
  // trust given otherwise stands).
  static void Aplicar();
};
