#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

#include "nfse/core/TRAZeROVaZProvider.h"

namespace abrasf2unico {

std::optional<TOperacaoSoap> LinhaModeloAbrasf(TMetodo AMetodo) {
  return LinhaAbrasf(AMetodo, [](const std::string& op, const std::string& r) {
    return abrasf2x::Linha("nfse:" + op + "Request", "", std::string(kServicoABRASF) + "/" + op,
                           {"outputXML", r}, {DeclaracaoEnvelope("nfse", kServicoABRASF)});
  });
}

std::string DeclaracaoEnvelope(const std::string& APrefixo, const std::string& ANameSpace,
                               const std::string& APadrao) {
  const std::string ns = ANameSpace.empty() && !APrefixo.empty() ? APadrao : ANameSpace;
  return (APrefixo.empty() ? std::string("xmlns") : "xmlns:" + APrefixo) + "=\"" + EscaparXml(ns) +
         "\"";
}

}  // namespace abrasf2unico
