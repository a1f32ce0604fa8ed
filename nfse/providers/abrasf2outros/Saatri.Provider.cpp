#include "nfse/providers/abrasf2outros/Saatri.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

void TNFSeW_Saatri201::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  NrOcorrValorIss = NrOcorrAliquota = 1;
  NrOcorrNIFTomador = 0;
  GerarIDRps = true;
}

void TNFSeW_Saatri201::DefinirIdRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  NFSe().InfID.ID = "rps" + SomenteNumeros(r.Numero) + r.Serie + FpAOwner->TipoRPSToStr(r.Tipo);
}

void TNFSeW_Saatri201::DefinirIdDeclaracao() {
  NFSe().InfID.ID = "Declaracao_" + SomenteNumeros(NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
}

namespace {

using enum TMetodo;

const TLinhaOperacao kSaatri201[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfsePorFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/Infse/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSaatri201::Tabela() const { return kSaatri201; }

std::string TRAZeROVaZWebserviceSaatri201::MontarCabecalhoSeguranca() {
  const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
  return std::string("<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"") + saatri::kWsse +
         "\" xmlns:wsu=\"" + saatri::kWsu +
         "\"><wsse:UsernameToken wsu:Id=\"UsernameToken-18\"><wsse:Username>" +
         EscaparXml(e.WSUser) + "</wsse:Username><wsse:Password Type=\"" + saatri::kPasswordText +
         "\">" + EscaparXml(e.WSSenha) + "</wsse:Password></wsse:UsernameToken></wsse:Security>";
}

void TRAVeZAZaProviderSaatri201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

void RegistrarProvedorSaatri() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSaatri, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSaatri201>);
}
