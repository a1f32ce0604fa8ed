#pragma once
// TNFSeW_ISSLencois: one TNFSe as ISSLencois' "Nota" (namespace "NotaFiscal-Geracao.xsd"):
// version, the provider's registration, PASNF (the note's number and date), the taker, the
// service and its values, and RecolhimentoFora when the tax is due elsewhere.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace isslencois {
inline constexpr const char* kGeracao = "NotaFiscal-Geracao.xsd";
inline constexpr const char* kCancelamento = "NotaFiscal-Cancelamento.xsd";
// The municipality's service namespace (the apl2 prefix, the base of the SOAP actions).
inline constexpr const char* kServico = "http://www.lencoispaulista.sp.gov.br/";
}  // namespace isslencois

class TNFSeW_ISSLencois : public TNFSeWClass {
 public:
  TNFSeW_ISSLencois(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_ISSLencois"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& AId, const std::string& ATag, int AMin, int AMax, int AOcorr,
           const TValorCampo& AValor, TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcStr);
  No EscreverPASNF();
  No EscreverTomador();
  No EscreverEnderecoTomador();
  No EscreverRecolhimentoFora();
};
