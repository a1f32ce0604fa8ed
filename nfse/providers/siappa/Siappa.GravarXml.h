#pragma once
// TNFSeW_Siappa: one TNFSe as Siappa's record "Sdt_ws_001_in_gera_nfse_token": the taxpayer's
// login (registration sequence, CNPJ, password, token), the taker, the service and the
// execution option ("T" in homologation, "D" in production). The request carries the
// credentials; the copy the note keeps has them masked (the frame's RpsParaEnvio).

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace siappa {
// "T" in homologation, "D" in production: the server's environment, the URL being the same.
std::string OpcaoExecucao(bool AHomologacao);
}  // namespace siappa

class TNFSeW_Siappa : public TNFSeWClass {
 public:
  TNFSeW_Siappa(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_Siappa"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor);
  No Valor(const std::string& ATag, int AMax, int AOcorr, const TDecimal& AValor);
};
