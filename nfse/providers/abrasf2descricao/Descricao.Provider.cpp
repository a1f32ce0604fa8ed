#include "nfse/providers/abrasf2descricao/Descricao.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

// --- clients ---------------------------------------------------------------------------------

std::string TRAZeROVaZWebserviceFuturize202::Resposta(TMetodo AMetodo,
                                                      const std::string& APadrao) const {
  return AMetodo == TMetodo::tmRecepcionarSincrono ? "EnviarLoteRpsResposta" : APadrao;
}

// The answer may come in CDATA or escaped: either becomes markup, one level.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceFuturize202::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::QuebrasDeLinha};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGestaoISS202::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

std::string TRAZeROVaZWebserviceGiss204::Resposta(TMetodo AMetodo,
                                                  const std::string& APadrao) const {
  return AMetodo == TMetodo::tmConsultarNFSePorFaixa ? "ConsultarNfsePorFaixaResposta" : APadrao;
}

// An escaped answer in "outputXML" becomes markup, so the response path reaches it (without it
// the path would stop at "return" and the analysis find nothing).
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGiss204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

std::string TRAZeROVaZWebserviceGovDigital200::Resposta(TMetodo AMetodo,
                                                        const std::string& APadrao) const {
  return AMetodo == TMetodo::tmConsultarNFSePorFaixa ? "ConsultarNfsePorFaixaResposta" : APadrao;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGovDigital200::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace, TPassoLimpeza::SemDeclaracaoXml};
}

// --- providers (all but Futurize present the client certificate, as the base does) -----------

void TRAVeZAZaProviderFuturize202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // no client certificate on the connection
  ConfigGeral().UseCertificateHTTP = false;
  ConfigMsgDados().LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
  abrasf2descricao::DefinirVersao(*this, "2.02");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderFuturize202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void TRAVeZAZaProviderGestaoISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  abrasf2descricao::DefinirVersao(*this, "2.02");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderGestaoISS202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void TRAVeZAZaProviderGiss204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = true;
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  abrasf2descricao::DefinirVersao(*this, "2.04");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderGiss204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void TRAVeZAZaProviderGovDigital200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // No 2.00 package is shipped: its messages are not validated before they go.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedoresDescricaoABRASF2() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFuturize, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFuturize202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGestaoISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGestaoISS202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGiss, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGiss204>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGovDigital, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGovDigital200>);
}
