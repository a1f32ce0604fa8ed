#pragma once
// The command line of the suite's e-mail sender Lumeport: how the programs that start it write
// it and how Lumeport reads it, in one place. Four values, each an argument of its own: the
// record id; a value Lumeport does not use; an e-mail address or "-"; "TRUE" for a correction
// letter (otherwise "FALSE", or nothing). A fourth value "TRUE" (exactly) selects the correction
// letter; otherwise a third value not made only of "-" (and blanks) selects the imported
// invoice, sent to that address; otherwise the invoice.

#include <string>
#include <vector>

struct TArgumentosLumeport {
  enum class TDocumento { dNFe, dImportada, dCartaCorrecao };

  std::string Id;        // as given (Lumeport checks that it is a number)
  std::string Endereco;  // the third value as given
  TDocumento Documento = TDocumento::dNFe;

  static TArgumentosLumeport Le(const std::vector<std::string>& args);
  static std::vector<std::string> Monta(const std::string& id, const std::string& valor,
                                        const std::string& endereco, bool cartaCorrecao);
};
