#pragma once
// TNFSeW_SigISSWeb: one TNFSe as SigISSWeb's flat RPS: "notafiscal" without namespace, every
// field a child of it, values with a decimal comma ("1234,50") and dates as "dd/mm/yyyy". A taker
// without CPF/CNPJ is one from abroad ("exterior_dest" 1) and carries no identification fields.
// Bad values become alerts; the writer raises nothing of its own.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_SigISSWeb : public TNFSeWClass {
 public:
  TNFSeW_SigISSWeb(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_SigISSWeb"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor);
  No Valor(const std::string& ATag, const TDecimal& AValor);
};
