#pragma once
// geNFe, GovBr, Horus, ISSCuritiba, ISSIntel and ISSNatal: the ABRASF 1.00 provider with its six
// classic services (asynchronous batch, batch status, batch query, query by RPS, note query,
// cancellation) behind another SOAP wrapping each:
// - geNFe: one part "inputXML", operation in "urn:NFSE";
// - GovBr: one part "tem:xmlEnvio" in the .NET default service namespace;
// - Horus: one part "xml"; namespace and SOAPAction on the city's alias ("AliasCidade");
// - ISSCuritiba: SOAP 1.2, the message bare inside the operation;
// - ISSIntel: the message bare inside the operation, namespace and SOAPAction from the services
//   table; server messages also in lower-case elements;
// - ISSNatal: header and data parts, escaped.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv1soap/geNFe.GravarXml.h"
#include "nfse/providers/abrasfv1soap/geNFe.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

// Namespaces and hosts of the family (configuration values).
namespace abrasfv1soap {
inline constexpr const char* kNameSpaceA2 = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kHorusDominio = "horusnfse.com.br";
inline constexpr const char* kCuritibaLayout = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";
inline constexpr const char* kNatalProducao = "https://wsnfsev1.natal.rn.gov.br:8444";
inline constexpr const char* kNatalHomologacao = "https://wsnfsev1homologacao.natal.rn.gov.br:8443";
// The Horus service URI of a city alias.
std::string HorusServico(const std::string& AAlias);
}  // namespace abrasfv1soap

class TRAZeROVaZWebservicegeNFe : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceGovBr : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceHorus : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceISSCuritiba
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap12> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceISSIntel : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceISSNatal : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProvidergeNFe : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_geNFe,
                                                      TNFSeR_geNFe, TRAZeROVaZWebservicegeNFe> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderGovBr : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_GovBr,
                                                      TNFSeR_GovBr, TRAZeROVaZWebserviceGovBr> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 1.00 package: the messages are in its namespace.
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderHorus : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Horus,
                                                      TNFSeR_Horus, TRAZeROVaZWebserviceHorus> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // Production needs the city's alias: without it there is no host to call.
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
};

class TRAVeZAZaProviderISSCuritiba
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSCuritiba, TNFSeR_ISSCuritiba,
                             TRAZeROVaZWebserviceISSCuritiba> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderISSIntel
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSIntel, TNFSeR_ISSIntel,
                             TRAZeROVaZWebserviceISSIntel> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // The base's collection, then the items again with lower-case element names.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
};

class TRAVeZAZaProviderISSNatal
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_ISSNatal, TNFSeR_ISSNatal,
                             TRAZeROVaZWebserviceISSNatal> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

// The Horus alias of the environment: "teste" in homologation, else the city's "AliasCidade".
std::string AliasHorus(TRAZeROVaZ& AComponente);

// Registers progeNFe, proGovBR, proHorus, proISSCuritiba, proISSIntel and proISSNatal (every
// version) with the provider manager.
void RegistrarProvedoresgeNFe();
