#include "nfse/providers/remodelados/Tecnos.LerXml.h"

#include <regex>

bool TNFSeR_Tecnos201::LerXml() {
  // the wrappers carry no attributes: their tags alone go, what they hold stays where it was
  static const std::regex kEnvoltorio(
      "</?([A-Za-z0-9_.-]+:)?(tcDeclaracaoPrestacaoServico|tcDadosServico)\\s*>");
  Arquivo = std::regex_replace(Arquivo, kEnvoltorio, "");
  return TNFSeR_ABRASFv2::LerXml();
}
