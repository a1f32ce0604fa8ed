#include "nfse/providers/abrasf2unico/ABRASF2Unico.Comum.h"

#include "nfse/core/TRAZeROVaZProvider.h"

namespace abrasf2unico {

std::string DeclaracaoEnvelope(const std::string& APrefixo, const std::string& ANameSpace) {
  return (APrefixo.empty() ? std::string("xmlns") : "xmlns:" + APrefixo) + "=\"" +
         EscaparXml(ANameSpace) + "\"";
}

}  // namespace abrasf2unico
