#include "nfse/providers/abrasf2outros/SafeWeb.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

void TNFSeW_SafeWeb200::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  NrOcorrAliquota = 1;
  GerarIDDeclaracao = false;
  GerarIDRps = true;
}

void TNFSeW_SafeWeb200::DefinirIdRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  NFSe().InfID.ID = "rps" + SomenteNumeros(r.Numero) + r.Serie;
}

namespace {

using enum TMetodo;

const TLinhaOperacao kSafeWeb200[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabecalho",
      .ParteDados = "enviarLoteRpsEnvio",
      .SoapAction = "http://tempuri.org/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabecalho",
      .ParteDados = "consultarLoteRpsEnvio",
      .SoapAction = "http://tempuri.org/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRps",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabecalho",
      .ParteDados = "consultarNfseRpsEnvio",
      .SoapAction = "http://tempuri.org/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ConsultarNfseFaixa",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabecalho",
      .ParteDados = "consultarNfseFaixaEnvio",
      .SoapAction = "http://tempuri.org/ConsultarNfseFaixa",
      .Caminho = {"ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabecalho",
      .ParteDados = "cancelarNfseEnvio",
      .SoapAction = "http://tempuri.org/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "SubstituirNfse",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabecalho",
      .ParteDados = "substituirNfseEnvio",
      .SoapAction = "http://tempuri.org/SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSafeWeb200::Tabela() const {
  return kSafeWeb200;
}

void TRAVeZAZaProviderSafeWeb200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the user goes as the Cnpj of every call's header, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario)};
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // No package of its own, and none of ABRASF 2.00 was handed over.
  ConfigSchemas().Validar = false;
  const TConfiguracoesNFSe& c = RAVeZAZa().Configuracoes();
  ConfigMsgDados().DadosCabecalho =
      std::string("<CabecalhoEnvio versao=\"2\" xmlns=\"") + abrasf2outros::kMensagemABRASF +
      "\"><versaoDados>2</versaoDados><TpAmb>" + std::to_string(c.WebServices().AmbienteCodigo()) +
      "</TpAmb><Cnpj>" + EscaparXml(c.Geral().Emitente.WSUser) + "</Cnpj><CodigoIbge>" +
      std::to_string(c.Geral().CodigoMunicipio()) + "</CodigoIbge></CabecalhoEnvio>";
}

void RegistrarProvedorSafeWeb() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSafeWeb, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSafeWeb200>);
}
