#include "nfse/providers/abrasf2x/Citta.Provider.h"

#include <utility>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/SituacaoTributaria102.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

const TLinhaOperacao kCitta[] = {
    {tmRecepcionar,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRps",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/ConsultarLoteRps",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorRps",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorFaixa",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoPrestado",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoTomado",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/GerarNfse",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/CancelarNfse",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "http://www.abrasf.org.br/SubstituirNfse",
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceCitta203::Tabela() const { return kCitta; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceCitta203::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

void TRAVeZAZaProviderCitta203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigWebServices().AtribVerLote = "versao";
  // No package of its own is shipped and ABRASF's does not describe its messages (its tax codes are
  // its own): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

// Citta signs nothing, so the message is renamed after validation without breaking a signature.
void TRAVeZAZaProviderCitta203::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  if (Response.Erros.Count() > 0) return;
  std::string& t = Response.ArquivoEnvio;
  t = SubstituirTexto(t, std::string(" xmlns=\"") + kNameSpaceABRASFv2 + "\"", "");
  using TTroca = std::pair<const char*, const char*>;
  const std::vector<TTroca> rps = {{"<Rps><InfDecla", "<rps><InfDecla"},
                                   {"Servico></Rps>", "Servico></rps>"}};
  std::vector<TTroca> trocas;
  switch (aMetodo) {
    case TMetodo::tmRecepcionar:
      trocas = {{"EnviarLoteRpsEnvio", "nfse:RecepcionarLoteRpsEnvio"}};
      trocas.insert(trocas.end(), rps.begin(), rps.end());
      break;
    case TMetodo::tmRecepcionarSincrono:
      trocas = {{"EnviarLoteRpsSincronoEnvio", "nfse:RecepcionarLoteRpsSincronoEnvio"}};
      trocas.insert(trocas.end(), rps.begin(), rps.end());
      break;
    case TMetodo::tmGerar:
      trocas = {{"GerarNfseEnvio", "nfse:GerarNfseEnvio"}};
      break;
    case TMetodo::tmConsultarLote:
      trocas = {{"ConsultarLoteRpsEnvio", "nfse:ConsultarLoteRpsEnvio"}};
      break;
    case TMetodo::tmConsultarNFSePorRps:
      trocas = {{"ConsultarNfseRpsEnvio", "nfse:ConsultarNfseRpsEnvio"}};
      break;
    case TMetodo::tmConsultarNFSePorFaixa:
      trocas = {{"ConsultarNfseFaixaEnvio", "nfse:ConsultarNfsePorFaixaEnvio"}};
      break;
    case TMetodo::tmConsultarNFSeServicoPrestado:
      trocas = {{"ConsultarNfseServicoPrestadoEnvio", "nfse:ConsultarNfseServicoPrestadoEnvio"}};
      break;
    case TMetodo::tmConsultarNFSeServicoTomado:
      trocas = {{"ConsultarNfseServicoTomadoEnvio", "nfse:ConsultarNfseServicoTomadoEnvio"}};
      break;
    case TMetodo::tmCancelarNFSe:
      trocas = {{"CancelarNfseEnvio", "nfse:CancelarNfseEnvio"}};
      break;
    case TMetodo::tmSubstituirNFSe:
      trocas = {{"SubstituirNfseEnvio", "nfse:SubstituirNfseEnvio"}};
      break;
    default:
      break;
  }
  for (const auto& [de, para] : trocas) t = SubstituirTexto(t, de, para);
}

// Written with the same codes as read: a note written with stNormal reads back as stNormal.
std::string TRAVeZAZaProviderCitta203::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  return abrasf::SituacaoTributaria102(t);
}

TnfseSituacaoTributaria TRAVeZAZaProviderCitta203::StrToSituacaoTributaria(bool& ok,
                                                                           const std::string& s) {
  return abrasf::StrToSituacaoTributaria102(ok, s, TnfseSituacaoTributaria::stRetencao);
}

std::string TRAVeZAZaProviderCitta203::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  return abrasf::SituacaoTributariaDescricao102(t);
}

void RegistrarProvedorCitta() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proCitta, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderCitta203>);
}
