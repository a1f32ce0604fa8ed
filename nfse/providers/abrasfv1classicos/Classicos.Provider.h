#pragma once
// ISSSalvador, ISSSJP, Lexsom, MetropolisWeb, SpeedGov and Tinus: the ABRASF 1.00 provider with
// the six classic services (asynchronous batch, batch status, batch query, query by RPS, note
// query, cancellation; Salvador has no cancellation), each speaking SOAP 1.1 in its own shape.
//
// Tinus serves the layouts 1.00 and 1.01 in its own namespace and 1.02 in the ABRASF 2 one; in
// homologation its namespace names the homologation host, and in 1.00 the document element of
// every message is "Arg". Both are part of the message before anything is signed, so the
// signatures hold; the schema sees the message with its ABRASF names.

#include <span>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv1classicos/Classicos.GravarXml.h"
#include "nfse/providers/abrasfv1classicos/Classicos.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

// Hosts of the namespaces (configuration values of the family).
namespace classicos {
inline constexpr const char* kSJP = "http://nfe.sjp.pr.gov.br";
inline constexpr const char* kSpeedGov = "http://ws.speedgov.com.br";
inline constexpr const char* kTinusProducao = "http://www.tinus.com.br";
inline constexpr const char* kTinusHomologacao = "http://www2.tinus.com.br";
inline constexpr const char* kTinusHostProducao = "www.tinus";
inline constexpr const char* kTinusHostHomologacao = "www2.tinus";
}  // namespace classicos

class TRAZeROVaZWebserviceISSSalvador
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};
class TRAZeROVaZWebserviceISSSJP : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};
class TRAZeROVaZWebserviceLexsom : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};
class TRAZeROVaZWebserviceSpeedGov : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

// MetropolisWeb nests the header and data parts in a request element inside the operation.
class TRAZeROVaZWebserviceMetropolisWeb
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceTinus : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderISSSJP : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSSJP,
                                                       TNFSeR_ISSSJP, TRAZeROVaZWebserviceISSSJP> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};
class TRAVeZAZaProviderLexsom : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Lexsom,
                                                       TNFSeR_Lexsom, TRAZeROVaZWebserviceLexsom> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};
class TRAVeZAZaProviderMetropolisWeb
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_MetropolisWeb, TNFSeR_MetropolisWeb,
                             TRAZeROVaZWebserviceMetropolisWeb> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderSpeedGov
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_SpeedGov, TNFSeR_SpeedGov,
                             TRAZeROVaZWebserviceSpeedGov> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // Its cancellation schema has "Pedido" unqualified: the element goes without the prefix.
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
};

class TRAVeZAZaProviderISSSalvador
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSSalvador, TNFSeR_ISSSalvador,
                             TRAZeROVaZWebserviceISSSalvador> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // The reception date in day/month/year.
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
};

class TRAVeZAZaProviderTinus : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Tinus,
                                                      TNFSeR_Tinus, TRAZeROVaZWebserviceTinus> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // The namespace of the environment, set before each message is built.
  virtual std::string NameSpaceDasMensagens();
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // Validates the message with its ABRASF names and the production namespace.
  void ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
};

class TRAVeZAZaProviderTinus102 : public TRAVeZAZaProviderTinus {
 public:
  using TRAVeZAZaProviderTinus::TRAVeZAZaProviderTinus;
  void DefinirConfiguracao() override;

 protected:
  std::string NameSpaceDasMensagens() override;
};

// Registers proISSSalvador, proISSSJP, proLexsom, proMetropolisWeb, proSpeedGov (every version)
// and proTinus (1.00, 1.01 and 1.02) with the provider manager.
void RegistrarProvedoresABRASFv1Classicos();
