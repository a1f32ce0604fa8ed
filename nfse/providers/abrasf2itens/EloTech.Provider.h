#pragma once
// EloTech: ABRASF 2.03 in its own namespace and schema (nfse_v2_03.xsd), nine services (no
// single-note send). Every message carries the requester's identification (CNPJ, municipal
// registration, web-service password, homologation flag); the message itself is the SOAP body,
// with no operation element, header or SOAPAction. The RPS lists the note's items with their
// deductions (codes M, S, E). A cancellation reply without its confirmation is no success.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2itens/EloTech.GravarXml.h"
#include "nfse/providers/abrasf2itens/EloTech.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace elotech {
// The namespace of EloTech's schema (its targetNamespace), unless the services table names one.
inline constexpr const char* kNameSpace = "http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd";
}  // namespace elotech

class TRAZeROVaZWebserviceEloTech203
    : public abrasf2x::TFalhaNoCorpo<TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11>> {
 public:
  using TFalhaNoCorpo::TFalhaNoCorpo;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderEloTech203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Elotech203, TNFSeR_EloTech203,
                             TRAZeROVaZWebserviceEloTech203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  // A code outside M, S, E gives tdMateriais with ok false.
  TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) override;
  // The requester block, every value escaped; Homologa true in homologation.
  std::string MontarIdentificacaoRequerente();

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                     TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                        TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                          TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R,
                                                 TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R,
                                               TNFSeParamsResponse& P) override;
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
  void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

void RegistrarProvedorEloTech();
