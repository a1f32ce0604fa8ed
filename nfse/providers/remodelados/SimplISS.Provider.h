#pragma once
// SimplISS: the ABRASF 1.00 provider whose operations take the message as markup (its document
// element renamed into the service's "sis" prefix) followed by a login parameter with the
// issuer's user and password, and the 2.03 provider on the ABRASF 2.x service with escaped
// parameters and its own regime codes. The SOAP actions do not depend on the environment; only
// the address does.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/remodelados/Remodelados.Comum.h"
#include "nfse/providers/remodelados/SimplISS.GravarXml.h"
#include "nfse/providers/remodelados/SimplISS.LerXml.h"

namespace simpliss {
// The provider's domain: the messages' namespace is kDominio + "/Nfse/arquivos/nfse_3.xsd".
inline constexpr const char* kDominio = "http://www.sistema.com.br";
std::string NameSpaceMensagem();
}  // namespace simpliss

class TRAZeROVaZWebserviceSimplISS : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

  // The login parameter, from the issuer's settings: user and password as XML text.
  std::string DadosUsuario() const;

#define SIMPLISS_COM_LOGIN(Metodo)                                                \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override { \
    return TRAZeROVaZWebserviceTabela::Metodo(ACab, AMSG + DadosUsuario());       \
  }
  SIMPLISS_COM_LOGIN(Recepcionar)
  SIMPLISS_COM_LOGIN(ConsultarLote)
  SIMPLISS_COM_LOGIN(ConsultarSituacao)
  SIMPLISS_COM_LOGIN(ConsultarNFSePorRps)
  SIMPLISS_COM_LOGIN(ConsultarNFSe)
  SIMPLISS_COM_LOGIN(Cancelar)
#undef SIMPLISS_COM_LOGIN

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceSimplISS203
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderSimplISS
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_SimplISS, TNFSeR_SimplISS,
                             TRAZeROVaZWebserviceSimplISS> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // The base validation, then the message's document element renamed into "sis" (nothing of
  // it is signed): a message that does not start as the service expects is an error line.
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

class TRAVeZAZaProviderSimplISS203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SimplISS203, TNFSeR_SimplISS203,
                             TRAZeROVaZWebserviceSimplISS203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};

// Registers proSimplISS: ve100 and ve203; any other version has no provider.
void RegistrarProvedoresSimplISS();
