#pragma once
// Ginfes and ISSFortaleza: the ABRASF 1.00 provider on the "v03" messages of the Ginfes system
// (asynchronous batch, batch status, batch query, query by RPS, note query, cancellation; the
// other services fail with "X001" before any call). Both speak SOAP 1.1 with an empty
// SOAPAction; Ginfes names its parts "arg0" and "arg1", ISSFortaleza "Cabecalho" and the
// message's own name. Ginfes cancels with the v03 message (the ABRASF request: the note's
// identification and the cancellation code, signed on InfPedidoCancelamento) through
// CancelarNfseV3, as its v03 layout asks; a city on layout 2.00, and ISSFortaleza, with the v02
// message (the issuer and the note number only) through CancelarNfse.

#include <optional>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/ginfes/Ginfes.GravarXml.h"
#include "nfse/providers/ginfes/Ginfes.LerXml.h"

// Hosts of the namespaces (configuration values of the family).
namespace ginfes {
inline constexpr const char* kEsquemas = "http://www.ginfes.com.br";
inline constexpr const char* kOperacoesProducao = "http://producao.ginfes.com.br";
inline constexpr const char* kOperacoesHomologacao = "http://homologacao.ginfes.com.br";
inline constexpr const char* kFortalezaProducao = "http://producao.iss.fortaleza.ce.gov.br";
inline constexpr const char* kFortalezaHomologacao = "http://homologacao.iss.fortaleza.ce.gov.br";
// The configuration both providers share, after the ABRASF 1.00 base's.
void ConfigurarV03(TRAZeROVaZProvider& AProvider);
// Whether a Ginfes city cancels with the v03 message (every layout but 2.00).
bool CancelamentoV03(TVersaoNFSe AVersao);
}  // namespace ginfes

class TRAZeROVaZWebserviceGinfes : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceISSFortaleza
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderGinfes : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Ginfes,
                                                       TNFSeR_Ginfes, TRAZeROVaZWebserviceGinfes> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

class TRAVeZAZaProviderISSFortaleza
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSFortaleza, TNFSeR_ISSFortaleza,
                             TRAZeROVaZWebserviceISSFortaleza> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The Ginfes package: the same messages.
  std::string GetSchemaPath() override;

 protected:
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

// Registers proGinfes and proISSFortaleza (every version) with the provider manager.
void RegistrarProvedoresGinfes();
