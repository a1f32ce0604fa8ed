#pragma once
// TLayoutUsuario: the per-user layout and default files beside the program: the INI file
// "usr.ini" (small per-user choices, such as the login hint) and the folder "conf_tela" with
// one file per screen layout (grid column widths and order). Reading a missing file gives the
// defaults; writing replaces the file as a whole, so a failed write leaves the old one. A file
// that cannot be written raises EIniFileError.

#include <string>

class QTableView;

class TLayoutUsuario {
 public:
  // `pastaPrograma` is the program's folder (with or without a final "/").
  static std::string ArquivoUsrIni(const std::string& pastaPrograma);
  // The "conf_tela" folder, created when missing.
  static std::string PastaConfTela(const std::string& pastaPrograma);

  static bool LeBool(const std::string& arquivo, const std::string& secao, const std::string& chave,
                     bool padrao);
  static void EscreveBool(const std::string& arquivo, const std::string& secao,
                          const std::string& chave, bool valor);

  // Grid layouts: the visual order and width of each column, keyed by the column's header.
  static void SalvaGrade(const QTableView& grade, const std::string& arquivo);
  // Columns the file does not know keep their place; a missing file changes nothing.
  static void CarregaGrade(QTableView& grade, const std::string& arquivo);
};
