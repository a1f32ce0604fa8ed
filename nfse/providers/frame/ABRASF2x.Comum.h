#pragma once
// What the ABRASF 2.0x wrappings share: the ten ABRASF 2 operations with their reply elements,
// the table of those operations in ABRASF's own service, a row built from its parts, the issuer's
// settings and the environment's addresses.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace abrasf2x {

// The ABRASF web-service namespace (the target namespace of its service description).
inline constexpr const char* kW = "http://www.abrasf.org.br";

// The family's client: the table over SOAP 1.1; its replies lose one level of escape and their
// XML declaration unless the provider lists other steps.
class TCliente : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
  }
};

// A client whose result is the SOAP Body's content itself (no response path): a SOAP fault there
// is still a fault.
template <class TBase>
class TFalhaNoCorpo : public TBase {
 public:
  using TBase::TBase;

 protected:
  std::string ObterConteudoRetorno(const std::string& ARetorno,
                                   const std::vector<std::string>& AResponseTag) override {
    std::string r = TBase::ObterConteudoRetorno(ARetorno, AResponseTag);
    TZUZaXmlDocument doc;
    try {
      doc.LoadFromXml(r);
    } catch (const std::exception&) {
      return r;  // not one document: the analysis judges it
    }
    this->VerificarFalhaSoap(doc);
    return r;
  }
};

// The ten ABRASF 2 operations as nfse:<operation>Request in ABRASF's web-service namespace (kW,
// declared on the envelope), SOAPAction kW/<operation>, the result under outputXML.
std::span<const TLinhaOperacao> TabelaServicoAbrasf();

// ' xmlns:<prefixo>="<ns>"' (or without the blank) for a namespace that is data.
std::string Declaracao(const std::string& APrefixo, const std::string& ANameSpace,
                       bool AEspaco = true);

// The ABRASF package of a layout version ("2.03": <schemas>/abrasf_v2.03/), for a provider whose
// messages are ABRASF's and that has no package of its own; its schema file "nfse_v2_03.xsd".
std::string PastaPacoteABRASF(TRAZeROVaZProvider& AProvider, const std::string& AVersao);
std::string EsquemaABRASF(const std::string& AVersao);

// The addresses of the environment the component runs in (web-service code 2: homologation).
const TWebserviceInfo& InfoAmbiente(TRAZeROVaZProvider& AProvider);
const TWebserviceInfo& InfoAmbiente(TRAZeROVaZ& AComponente);
// For a provider whose operations are declared with the environment's NameSpace: without one
// the request would bind a prefix to no namespace, so it is refused before anything is built
// ("Não informado o NameSpace de Homologação/Produção, ...").
void ExigirNameSpace(TRAZeROVaZProvider& AProvider);

}  // namespace abrasf2x
