#include "nfse/providers/pronim/Pronim.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace pronim {

std::string ComNameSpaceNaRaiz(const std::string& AXml, const std::string& ANameSpace) {
  size_t i = AXml.find('<');
  while (i != std::string::npos && i + 1 < AXml.size() &&
         (AXml[i + 1] == '?' || AXml[i + 1] == '!'))
    i = AXml.find('<', i + 1);
  if (i == std::string::npos) return AXml;
  const size_t fim = AXml.find_first_of(" />", i + 1);
  if (fim == std::string::npos) return AXml;
  return AXml.substr(0, fim) + " xmlns=\"" + EscaparXml(ANameSpace) + "\"" + AXml.substr(fim);
}

namespace {

TOperacaoSoap Linha(const char* AInterface, const char* AOperacao, const char* AResultado,
                    const char* AResposta, TTratamento ATratamento) {
  TOperacaoSoap o;
  o.Elemento = std::string("tem:") + AOperacao;
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "tem:xmlEnvio";
  o.Tratamento = ATratamento;
  o.SoapAction = std::string(kServico) + AInterface + "/" + AOperacao;
  o.Caminho = {AResultado, AResposta};
  o.NameSpaces = {std::string("xmlns:tem=\"") + kServico + "\""};
  o.CabecalhoNoHeaderSoap = true;
  return o;
}

std::string Cabecalho(const std::string& AVersao, const std::string& AVersaoDados) {
  return "<tem:cabecalho versao=\"" + AVersao + "\"><tem:versaoDados>" + AVersaoDados +
         "</tem:versaoDados></tem:cabecalho>";
}

// The ABRASF package of that folder of the schema root.
std::string PastaAbrasf(TRAZeROVaZProvider& AProvider, const std::string& APasta) {
  std::string raiz = Trim(AProvider.RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + APasta + "/";
}

}  // namespace
}  // namespace pronim

// --- clients ---------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebservicePronim::Operacao(TMetodo AMetodo) const {
  const TTratamento e = TTratamento::Escapado;
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return pronim::Linha("INFSEGeracao", "RecepcionarLoteRps", "RecepcionarLoteRpsResult",
                           "EnviarLoteRpsResposta", e);
    case TMetodo::tmConsultarSituacao:
      return pronim::Linha("INFSEConsultas", "ConsultarSituacaoLoteRps",
                           "ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta", e);
    case TMetodo::tmConsultarLote:
      return pronim::Linha("INFSEConsultas", "ConsultarLoteRps", "ConsultarLoteRpsResult",
                           "ConsultarLoteRpsResposta", e);
    case TMetodo::tmConsultarNFSePorRps:
      return pronim::Linha("INFSEConsultas", "ConsultarNfsePorRps", "ConsultarNfsePorRpsResult",
                           "ConsultarNfseRpsResposta", e);
    case TMetodo::tmConsultarNFSe:
      return pronim::Linha("INFSEConsultas", "ConsultarNfse", "ConsultarNfseResult",
                           "ConsultarNfseResposta", e);
    case TMetodo::tmCancelarNFSe:
      return pronim::Linha("INFSEGeracao", "CancelarNfse", "CancelarNfseResult",
                           "CancelarNfseResposta", e);
    default:
      return std::nullopt;
  }
}

// The text stays UTF-8: no step turns its bytes into another code page.
std::vector<TPassoLimpeza> TRAZeROVaZWebservicePronim::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebservicePronim202::Operacao(TMetodo AMetodo) const {
  const TTratamento c = TTratamento::CDATA;
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return pronim::Linha("INFSEGeracao", "RecepcionarLoteRps", "RecepcionarLoteRpsResult",
                           "EnviarLoteRpsResposta", c);
    case TMetodo::tmRecepcionarSincrono:
      return pronim::Linha("INFSEGeracao", "EnviarLoteRpsSincrono", "EnviarLoteRpsSincronoResult",
                           "EnviarLoteRpsSincronoResposta", c);
    case TMetodo::tmGerar:
      return pronim::Linha("INFSEGeracao", "GerarNfse", "GerarNfseResponseResult",
                           "GerarNfseResposta", c);
    case TMetodo::tmConsultarLote:
      return pronim::Linha("INFSEConsultas", "ConsultarLoteRps", "ConsultarLoteRpsResult",
                           "ConsultarLoteRpsResposta", c);
    case TMetodo::tmConsultarNFSePorFaixa:
      return pronim::Linha("INFSEConsultas", "ConsultarNfsePorFaixa", "ConsultarNfseResult",
                           "ConsultarNfseFaixaResposta", c);
    case TMetodo::tmConsultarNFSePorRps:
      return pronim::Linha("INFSEConsultas", "ConsultarNfsePorRps", "ConsultarNfsePorRpsResult",
                           "ConsultarNfseRpsResposta", c);
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return pronim::Linha("INFSEConsultas", "ConsultarNfseServicoPrestado",
                           "ConsultarNfseServicoPrestadoResult",
                           "ConsultarNfseServicoPrestadoResposta", c);
    case TMetodo::tmConsultarNFSeServicoTomado:
      return pronim::Linha("INFSEConsultas", "ConsultarNfseServicoTomado",
                           "ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta",
                           c);
    case TMetodo::tmCancelarNFSe:
      return pronim::Linha("INFSEGeracao", "CancelarNfse", "CancelarNfseResult",
                           "CancelarNfseResposta", c);
    case TMetodo::tmSubstituirNFSe:
      return pronim::Linha("INFSEGeracao", "SubstituirNfse", "SubstituirNfseResult",
                           "SubstituirNfseResposta", c);
    default:
      return std::nullopt;
  }
}

std::vector<TPassoLimpeza> TRAZeROVaZWebservicePronim202::PassosLimpeza() const {
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProviderPronim::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  DefinirNameSpaceUnico("");  // built and signed without it; the namespace only validates
  ConfigMsgDados().DadosCabecalho = pronim::Cabecalho("1.00", "1.00");
}

std::string TRAVeZAZaProviderPronim::GetSchemaPath() {
  return pronim::PastaAbrasf(*this, "abrasf_v1.00");
}

void TRAVeZAZaProviderPronim::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  const std::string enviado = Response.ArquivoEnvio;
  Response.ArquivoEnvio = pronim::ComNameSpaceNaRaiz(enviado, kNameSpaceABRASFv1);
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(Response, aMetodo);
  Response.ArquivoEnvio = enviado;
}

void TRAVeZAZaProviderPronim202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "202";
  DefinirNameSpaceUnico("");  // built and signed without it; the namespace only validates
  ConfigMsgDados().DadosCabecalho = pronim::Cabecalho("202", "2.02");
  DefinirSchemaUnico("nfse_v2_02.xsd");
}

std::string TRAVeZAZaProviderPronim202::GetSchemaPath() {
  return pronim::PastaAbrasf(*this, "abrasf_v" + ConfigWebServices().VersaoDados);
}

void TRAVeZAZaProviderPronim202::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                 TMetodo aMetodo) {
  const std::string enviado = Response.ArquivoEnvio;
  Response.ArquivoEnvio = pronim::ComNameSpaceNaRaiz(enviado, kNameSpaceABRASFv2);
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  Response.ArquivoEnvio = enviado;
}

void TRAVeZAZaProviderPronim203::DefinirConfiguracao() {
  TRAVeZAZaProviderPronim202::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "203";
  ConfigMsgDados().DadosCabecalho = pronim::Cabecalho("203", "2.03");
  DefinirSchemaUnico("nfse_v2_03.xsd");
}

void RegistrarProvedoresPronim() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPronim, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderPronim>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPronim, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderPronim202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPronim, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderPronim203>);
}
