#pragma once
// TNFSeW_eGoverneISS: one TNFSe as eGoverneISS' "eis:NotaFiscal": the fields with the prefix
// "eis1", the taker's with "eis2" (the three namespaces declared on the root, so the RPS the
// note keeps reads back), the access key inside. A taker document of 11 digits, formatted or
// not, is a CPF.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace egoverneiss {
// The three data-contract namespaces.
inline constexpr const char* kMensagem =
    "http://schemas.datacontract.org/2004/07/Eissnfe.Negocio.WebServices.Mensagem";
inline constexpr const char* kPrestador =
    "http://schemas.datacontract.org/2004/07/Eissnfe.Dominio.DataTransferObject.Prestador";
inline constexpr const char* kContribuinte =
    "http://schemas.datacontract.org/2004/07/Eissnfe.Dominio.DataTransferObject.Contribuinte";
// The content of the RPS's root element, as written (its own tags dropped).
std::string ConteudoDaRaiz(const std::string& AXml);
}  // namespace egoverneiss

class TNFSeW_eGoverneISS : public TNFSeWClass {
 public:
  TNFSeW_eGoverneISS(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_eGoverneISS"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override { TNFSeWClass::DefinirRegrasEscrita(); }

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor);
  No Valor(const std::string& ATag, int AOcorr, const TDecimal& AValor);
  No EscreverTomador();
};
