#pragma once
// ISSJoinville: ABRASF 2.04, asynchronous batch, batch query, query by RPS and cancellation. The
// message alone is the SOAP Body (no operation element, no header); the message namespace is the
// environment's, fixed when the provider is configured; the service base (SOAPAction and the
// envelope's default namespace) is read at each call; the schemas lie in one folder per
// environment, and its package declares no namespace: a message is validated without its own.
// Its returned notes carry the RPS number directly under InfNfse (NumeroRps).

#include <span>
#include <string>

#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"

namespace issjoinville {
// The message namespaces and service bases of production and homologation (configuration).
inline constexpr const char* kNameSpaceProducao = "http://nfemws.joinville.sc.gov.br";
inline constexpr const char* kNameSpaceHomologacao = "http://nfemwshomologacao.joinville.sc.gov.br";
inline constexpr const char* kServicoProducao = "https://nfemws.joinville.sc.gov.br/";
inline constexpr const char* kServicoHomologacao = "https://nfemwshomologacao.joinville.sc.gov.br/";
}  // namespace issjoinville

class TRAZeROVaZWebserviceISSJoinville204
    : public abrasf2unico::TCliente<TPassoLimpeza::PrefixosNamespace> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
};

class TRAVeZAZaProviderISSJoinville204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSJoinville204,
                             TNFSeR_ISSJoinville204, TRAZeROVaZWebserviceISSJoinville204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

void RegistrarProvedorISSJoinville();
