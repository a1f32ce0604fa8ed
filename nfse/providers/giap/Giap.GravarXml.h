#pragma once
// TNFSeW_Giap: one TNFSe as Giap's "notaFiscal" (no namespace): the issuer's data and the
// note's numbers, the place of service (the issuer's address), the taker and the service with
// its one item. Line breaks of the texts become the provider's marker (two backslashes). Bad
// values become alerts; nothing raises.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_Giap : public TNFSeWClass {
 public:
  TNFSeW_Giap(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_Giap"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMax, int AOcorr, const std::string& AValor);
  No Valor(const std::string& ATag, const TDecimal& AValor);
  No EscreverPrestador();
  No EscreverLocal();
  No EscreverTomador();
  No EscreverServico();
};
