#pragma once
// ISSGoiania: an ABRASF 2.00 dialect of its own with two services, the emission of one note and
// the query by RPS. The signature of the note request is moved into its Rps, right after the
// declaration it covers (it covers the whole request, so it verifies there too); the replies
// are read the way Goiânia writes them.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "nfse/providers/abrasf2descricao/ISSGoiania.GravarXml.h"
#include "nfse/providers/abrasf2descricao/ISSGoiania.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace issgoiania {
// The message namespace (G1) and the service namespace (G2, with its trailing slash).
inline constexpr const char* kMensagens = "http://nfse.goiania.go.gov.br/xsd/nfse_gyn_v02.xsd";
inline constexpr const char* kServico = "http://nfse.goiania.go.gov.br/ws/";
// Code and text of a returned note that lacks the groups its RPS is found by.
inline constexpr const char* kX215 =
    "NFSe do retorno sem a identificação do RPS (Nfse/InfNfse/DeclaracaoPrestacaoServico/"
    "IdentificacaoRps).";
// The signature moved right after the declaration, as the last child of Rps.
std::string AssinaturaNoRps(const std::string& AXml);
}  // namespace issgoiania

class TRAZeROVaZWebserviceISSGoiania200
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderISSGoiania200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ISSGoiania200, TNFSeR_ISSGoiania200,
                             TRAZeROVaZWebserviceISSGoiania200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // Its package is of layout 2.00 whatever version the services table names.
  std::string GetSchemaPath() override;

 protected:
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
};

// Registers proISSGoiania, every version.
void RegistrarProvedorISSGoiania();
