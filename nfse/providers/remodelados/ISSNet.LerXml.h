#pragma once
// The readers of ISSNet: the ABRASF readers over a text without namespace prefixes or line
// breaks.

#include "dfe/xml/ZUZaXmlBase.h"
#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "platform/ZUZaUtil.h"

namespace remodelados {
// The base normalisation, then the prefixes and line breaks off.
inline std::string SemPrefixosNemQuebras(const std::string& ATexto) {
  std::string t = RetirarPrefixosNamespace(ATexto);
  for (const char* de : {"\r\n", "\n", "\r", "\t"}) t = SubstituirTexto(t, de, "");
  return t;
}
}  // namespace remodelados

class TNFSeR_ISSNet : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string NormalizarEntidades(const std::string& ATexto) override {
    return remodelados::SemPrefixosNemQuebras(TNFSeR_ABRASFv1::NormalizarEntidades(ATexto));
  }
  // ISSNet's one- or two-digit item is a group of the list, kept as the group: the base would
  // read 12 as its first subitem, 12.01, another service.
  bool LerXml() override;
};

class TNFSeR_ISSNet204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NormalizarEntidades(const std::string& ATexto) override {
    return remodelados::SemPrefixosNemQuebras(TNFSeR_ABRASFv2::NormalizarEntidades(ATexto));
  }
};
