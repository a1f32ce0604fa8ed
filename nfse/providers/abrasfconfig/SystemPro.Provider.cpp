#include "nfse/providers/abrasfconfig/SystemPro.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

using enum TMetodo;

// The RPS travel in CDATA, the queries and the cancellation escaped.
const TLinhaOperacao kSystemPro201[] = {
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ns2:ConsultarNfseFaixa",
      .Caminho = {"return", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://ws.systempro.com.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ns2:CancelarNfse",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://ws.systempro.com.br/\""}}},
    {tmGerar,
     {.Elemento = "ns2:GerarNfse",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://ws.systempro.com.br/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ns2:EnviarLoteRpsSincrono",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://ws.systempro.com.br/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "ns2:SubstituirNfse",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://ws.systempro.com.br/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSystemPro201::Tabela() const {
  return kSystemPro201;
}

void TRAVeZAZaProviderSystemPro201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  // the batch is signed as a whole, its RPS not on their own
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  ConfigAssinar().RpsGerarNFSe = ConfigAssinar().RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

std::string TRAVeZAZaProviderSystemPro201::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

void RegistrarProvedorSystemPro() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSystemPro, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSystemPro201>);
}
