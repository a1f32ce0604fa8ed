#pragma once
// TNFSeW_GeisWeb: one TNFSe as GeisWeb's RPS "Rps" in its namespace: identification, date,
// service with its values, the provider, the taker, the generating body and the other taxes.
// Every field is written; an empty one is an alert. Dates are "dd/mm/yyyy" whatever the
// machine's settings.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace geisweb {
// The namespace of the layout (the batch message's and every RPS's default namespace).
inline constexpr const char* kNameSpace = "http://www.geisweb.com.br/xsd/envio_lote_rps.xsd";
}  // namespace geisweb

class TNFSeW_GeisWeb : public TNFSeWClass {
 public:
  TNFSeW_GeisWeb(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_GeisWeb"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMax, const std::string& AValor);
  No Valor(const std::string& ATag, const TDecimal& AValor);
  No GerarIdentificacaoRps();
  No GerarServico();
  No GerarPrestador();
  No GerarTomador();
  No GerarOrgaoGerador();
  No GerarOutrosImpostos();
};
