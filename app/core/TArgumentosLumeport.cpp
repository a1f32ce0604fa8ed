/*
 * Turns the argument list into a request and back: Monta writes the four positions that Le reads
 * by index, where a missing position counts as empty text. The second value is written but not
 * read back.
 */
#include "app/core/TArgumentosLumeport.h"

#include <QString>

#include "app/core/acClassUtils.h"

TArgumentosLumeport TArgumentosLumeport::Le(const std::vector<std::string>& args) {
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
  TArgumentosLumeport a;
  a.Id = arg(0);
  a.Endereco = arg(2);
  // A value such as "- -" also counts as no address.
  const bool semEndereco =
      QString::fromStdString(TacUtils::RemoveCarecter(a.Endereco, "-")).trimmed().isEmpty();
  if (arg(3) == "TRUE")
    a.Documento = TDocumento::dCartaCorrecao;
  else if (!semEndereco)
    a.Documento = TDocumento::dImportada;
  return a;
}

std::vector<std::string> TArgumentosLumeport::Monta(const std::string& id, const std::string& valor,
                                                    const std::string& endereco,
                                                    bool cartaCorrecao) {
  return {id, valor, endereco.empty() ? "-" : endereco, cartaCorrecao ? "TRUE" : "FALSE"};
}
