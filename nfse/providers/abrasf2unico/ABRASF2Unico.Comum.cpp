/*
 * Builds one namespace declaration for the SOAP envelope, escaping the name so that it fits inside
 * an attribute value.
 */
#include "nfse/providers/abrasf2unico/ABRASF2Unico.Comum.h"

#include "nfse/core/TRAZeROVaZProvider.h"

namespace abrasf2unico {

std::string DeclaracaoEnvelope(const std::string& APrefixo, const std::string& ANameSpace,
                               const std::string& APadrao) {
  // The default steps in only when there is a prefix: XML namespaces 1.0 forbids an empty name for
  // a prefix, while an empty plain xmlns is legal and stays.
  const std::string ns = ANameSpace.empty() && !APrefixo.empty() ? APadrao : ANameSpace;
  return (APrefixo.empty() ? std::string("xmlns") : "xmlns:" + APrefixo) + "=\"" + EscaparXml(ns) +
         "\"";
}

}  // namespace abrasf2unico
