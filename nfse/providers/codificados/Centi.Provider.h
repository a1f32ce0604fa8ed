#pragma once
// Centi: ABRASF 2.02, one RPS per call, each message posted whole inside a JSON object with the
// issuer's web-service user and password (the JSON transport writes and escapes it). Three
// services: one note from one RPS, the query by RPS, the cancellation (with a description and
// the note's key). Its notes come in a layout of their own (Centi.LerXml.h) and its tax-situation
// codes are its own: "1" retained, "0" not, "2" substitution, both ways.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/codificados/Centi.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace centi {
// The provider's schema namespace (configuration).
inline constexpr const char* kC1 = "http://www.centi.com.br/files/nfse.xsd";
}  // namespace centi

class TNFSeW_Centi202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Centi202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Centi202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Centi202"; }

 protected:
  void DefinirRegrasEscrita() override;
};

class TRAZeROVaZWebserviceCenti202 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceRest2> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  // Its replies are bare XML; a SOAP fault in an envelope's Body (a gateway's) is still a fault.
  std::string ObterConteudoRetorno(const std::string& ARetorno,
                                   const std::vector<std::string>& AResponseTag) override;
};

class TRAVeZAZaProviderCenti202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Centi202, TNFSeR_Centi202,
                             TRAZeROVaZWebserviceCenti202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;

 protected:
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

void RegistrarProvedorCenti();
