#pragma once
// TNFSeW_SmarAPD: one TNFSe as SmarAPD's RPS "nfd": identification, the taker, the remarks,
// the instalments (tbfatura), the service lines (tbservico, always there), the carrier, the
// federal taxes and the deductions. Every decimal is written with a comma. The RPS number and
// series go in numerort/codigoseriert only while the note has no number of its own.
// Writing sets NFSe.InfID.ID to the digits of the RPS number followed by its series. Bad values
// become alerts.

#include <memory>
#include <string>
#include <vector>

#include "nfse/core/TNFSeWClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace smarapd {
// The provider's service namespace: the nfd's default namespace and the one of its SOAP
// operations (prefix "sil").
inline constexpr const char* kServico = "http://webservice.smarapd.com.br/";
// The competence as fatorgerador: "MMYYYY".
std::string FatorGerador(const TDateTime& ACompetencia);
// The note number as numeronfd: the number when it is a whole number above 0, else "0".
std::string NumeroNfd(const std::string& ANumero);
}  // namespace smarapd

class TNFSeW_SmarAPD : public TNFSeWClass {
 public:
  TNFSeW_SmarAPD(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_SmarAPD"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& AId, const std::string& ATag, int AMax, int AOcorr,
           const std::string& AValor);
  No EscreverTbFatura();
  std::vector<No> EscreverFaturas();
  No EscreverTbServico();
  std::vector<No> EscreverServicos();
  // "i" for an exempt operation; else "true" only when the ISS is withheld by the taker.
  std::string ImpostoRetido();
};

// The ABRASF 2.03 and 2.04 RPS of SmarAPD: rates in two decimals, the foreign address, NIF and
// the total of taxes when filled, no country of the service; 2.04 names the taker
// TomadorServico, without its country code, and writes the complementary information when
// filled; 2.03 writes the rate always.
namespace smarapd {
inline void RegrasComuns2x(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.NrOcorrNIFTomador = w.NrOcorrValTotTrib = 0;
  w.NrOcorrCodigoPaisServico = -1;
  w.GerarEnderecoExterior = true;
}
inline void Regras203(TNFSeW_ABRASFv2& w) {
  RegrasComuns2x(w);
  w.NrOcorrAliquota = 1;
}
inline void Regras204(TNFSeW_ABRASFv2& w) {
  RegrasComuns2x(w);
  w.NrOcorrCodigoPaisTomador = -1;
  w.NrOcorrInformacoesComplemetares = 0;
  w.TagTomador = "TomadorServico";
}
}  // namespace smarapd

class TNFSeW_SmarAPD203 final
    : public TEscritorRegras<TNFSeW_SmarAPD203, TNFSeW_ABRASFv2, smarapd::Regras203> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_SmarAPD204 final
    : public TEscritorRegras<TNFSeW_SmarAPD204, TNFSeW_ABRASFv2, smarapd::Regras204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};
