#pragma once
// iiBrasil: ABRASF 2.04, one RPS per call (GerarNfse) by default, ten services over the ABRASF
// service namespace. The generation, query by RPS, cancellation and substitution requests end
// with an integrity element: the SHA-512 of the request's visible characters and the issuer's
// access key (TRAZeROVaZ::GerarIntegridade). The replies of the generation and of the query by
// RPS carry the note's numbers in InformacoesNfse, its link in Base64; a reply without that
// element is no success. No package of its own was handed over: requests are not validated.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2itens/iiBrasil.GravarXml.h"
#include "nfse/providers/abrasf2itens/iiBrasil.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace iibrasil {
// The content of the element ANome of AXml (its first start tag, ignoring case, to its end tag);
// when the tags are not found, once more under the prefix the text gives the name; else empty.
std::string ConteudoDoElemento(const std::string& AXml, const std::string& ANome);
// The link of a reply: its Base64 text decoded (as Windows-1252 or UTF-8 text); a text that is
// no Base64 is kept as it came.
std::string DecodificarLink(const std::string& ATexto);
}  // namespace iibrasil

class TRAZeROVaZWebserviceiiBrasil204
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProvideriiBrasil204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_iiBrasil204, TNFSeR_iiBrasil204,
                             TRAZeROVaZWebserviceiiBrasil204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // Adds the integrity element, then validates.
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;

 private:
  // The numbers and link of InformacoesNfse; X202 without it; Sucesso = no errors.
  void LerInformacoesNfse(TNFSeWebserviceResponse& R, std::string& ACodigoVerificacao);
};

void RegistrarProvedoriiBrasil();
