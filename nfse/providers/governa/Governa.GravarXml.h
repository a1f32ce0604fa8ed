#pragma once
// TNFSeW_Governa: one TNFSe as Governa's RPS "tcRps" > "tcInfRps": the taker, the activity and
// rate, the regime block (the competence as the layout version writes it), the values with ","
// as decimal separator, and one tcItemRps per service item. Every field is always written, so
// an empty one is an alert, never an exception.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace governa {
// The namespace of the provider's services and of its RPS (also the base of the SOAP actions).
inline constexpr const char* kServico = "http://tempuri.org/";
}  // namespace governa

class TNFSeW_Governa : public TNFSeWClass {
 public:
  TNFSeW_Governa(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_Governa"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMin, int AMax, const std::string& AValor,
           const std::string& ADescricao = "");
  No Valor(const std::string& ATag, int AMax, const TDecimal& AValor);
  void EscreverRegime(TZUZaXmlNode& AInf);
  No EscreverItens();
};
