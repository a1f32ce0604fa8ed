#pragma once
// TNFSeW_ISSCambe: one TNFSe as ISSCambe's "declaracaoPrestacaoServico": the RPS group (only
// with a number), the provider's registration, the taker and the other data. Line breaks of
// texts as CR LF, blanks kept; the rate in percent, as the note keeps it.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace isscambe {
// The namespace of the SOAP header's login.
inline constexpr const char* kSeguranca = "http://www.cambe.pr.gov.br/nfse-ws/security";
}  // namespace isscambe

class TNFSeW_ISSCambe : public TNFSeWClass {
 public:
  TNFSeW_ISSCambe(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_ISSCambe"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(TZUZaTipoCampo ATipo, const std::string& ATag, int AMax, int AOcorr,
           const TValorCampo& AValor);
  No EscreverRPS();
  No EscreverPrestador();
  No EscreverTomador();
  No EscreverDemaisDados();
};
