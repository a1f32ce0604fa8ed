#pragma once
// Citta: ABRASF 2.03, ten services; the message itself is the SOAP body. After validation its
// root becomes the operation element of the ABRASF service namespace (declared on the envelope)
// and its descendants lose the ABRASF default namespace. Its tax-situation codes are its own
// (1 withheld, 0 normal, 2 substitution) both ways, so a note reads back as written.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/Citta.GravarXml.h"
#include "nfse/providers/abrasf2x/Citta.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceCitta203 : public abrasf2x::TFalhaNoCorpo<abrasf2x::TCliente> {
 public:
  using TFalhaNoCorpo::TFalhaNoCorpo;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderCitta203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Citta203, TNFSeR_Citta203,
                             TRAZeROVaZWebserviceCitta203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;

 protected:
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

void RegistrarProvedorCitta();
