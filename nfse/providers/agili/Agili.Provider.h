#pragma once
// Agili. Every request is one XML message in the provider's namespace, posted bare as
// application/xml (TRAZeROVaZWebserviceNoSoap) to the service's own address: the batch
// (EnviarLoteRpsEnvio) or the single note (GerarNfseEnvio) of RPS documents (Agili.GravarXml)
// without their "Rps" wrapper, the batch query, the query by RPS, the query by a range of note
// numbers, the cancellation and the substitution. Each carries the municipality's CNPJ
// (UnidadeGestora) and the issuer with its digital key. Every value is escaped. Server
// messages (MensagemRetorno) are errors.

#include <optional>
#include <string>

#include "nfse/providers/agili/Agili.GravarXml.h"
#include "nfse/providers/agili/Agili.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace agili {
// The provider's namespace, of its messages and of the RPS document.
inline constexpr const char* kNameSpace = "http://www.agili.com.br/nfse_v_1.00.xsd";
}  // namespace agili

class TRAZeROVaZWebserviceAgili : public proprio::TCliente<TRAZeROVaZWebserviceNoSoap> {
 public:
  TRAZeROVaZWebserviceAgili(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TCliente(AOwner, AMetodo, AURL, "POST", "application/xml") {}

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // A reply in a SOAP envelope is its Body, so that a fault there is a fault.
  std::string ObterCorpoSoap(const std::string& ARetorno) override {
    return TRAZeROVaZWebservice::ObterCorpoSoap(ARetorno);
  }
};

class TRAVeZAZaProviderAgili : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Agili,
                                                      TNFSeR_Agili, TRAZeROVaZWebserviceAgili> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<DeclaracaoPrestacaoServico>" + the content of the RPS's InfDeclaracaoPrestacaoServico.
  std::string AjustarTagRps(const std::string& AXml) override;

  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) override;
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) override;
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const std::string& s) override;
  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, const std::string& s) override;

 protected:
  // The range query goes to the note query's address ("ConsultarNFSe"), its path of its own.
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  // Each "MensagemRetorno" of the list (else of the node): code, message, correction.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  std::string NameSpace(const TDocElement& E) const;
  std::string UnidadeGestora();
  std::string IdentificacaoPrestador();
  // The notes of a list: each loaded into the RPS it answers and saved; the RPS number of the
  // last. Stops at a note without declaration or RPS; skips one without identification.
  std::string LerNotas(TNFSeWebserviceResponse& R, const std::vector<proprio::No>& ANotas);
};

// Registers proAgili (any version): TRAVeZAZaProviderAgili.
void RegistrarProvedorAgili();
