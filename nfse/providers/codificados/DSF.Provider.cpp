#include "nfse/providers/codificados/DSF.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace dsf {

std::string Cabecalho() {
  return std::string("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"") + kA2s +
         "\"><versaoDados>3</versaoDados></ns2:cabecalho>";
}

std::string AlterarNameSpace(const std::string& ATexto) {
  return SubstituirTexto(ATexto, kA2, kA2s);
}

std::string SemNameSpacePadrao(const std::string& ATexto) {
  const std::string d = std::string(" xmlns=\"") + kA2 + "\"";
  const size_t p = ATexto.find(d);
  if (p == std::string::npos) return ATexto;
  return ATexto.substr(0, p) + ATexto.substr(p + d.size());
}

}  // namespace dsf

namespace {

using enum TMetodo;

// 1.x: header and message as CDATA arguments of the "V3" operations; the envelope declares
// "nfse" as the ABRASF 2 message namespace.
const TLinhaOperacao kDSF[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsV3",
      .Forma = TFormaCorpo::CabecalhoEDados,
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarSituacao,
     {.Elemento = "nfse:ConsultarSituacaoLoteRpsV3",
      .Forma = TFormaCorpo::CabecalhoEDados,
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsV3",
      .Forma = TFormaCorpo::CabecalhoEDados,
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsV3",
      .Forma = TFormaCorpo::CabecalhoEDados,
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSe,
     {.Elemento = "nfse:ConsultarNfseV3",
      .Forma = TFormaCorpo::CabecalhoEDados,
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseV3",
      .Forma = TFormaCorpo::CabecalhoEDados,
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
};

// 2.00 and 2.03: the message bare inside the operation; "nfse" is the ABRASF web-service
// namespace.
const TLinhaOperacao kDSF200[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfseFaixa",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDSF::Tabela() const { return kDSF; }

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDSF200::Tabela() const { return kDSF200; }

void TRAVeZAZaProviderDSF::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  // The messages are written in the namespace the server reads, so what is signed is what goes.
  DefinirNameSpaceUnico(dsf::kA2s);
  ConfigMsgDados().DadosCabecalho = dsf::Cabecalho();
  ConfigWebServices().AtribVerLote = "versao";
  // No package was handed over for DSF's messages (ABRASF's own describe another namespace).
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderDSF200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "&#xD;&#xA;";
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = true;
  // No package was handed over for DSF's messages (ABRASF's own describe another namespace).
  ConfigSchemas().Validar = false;
}

// The batch loses the declaration before it is signed: a signature over the declared batch would
// not verify over the one that is sent.
void TRAVeZAZaProviderDSF200::AssinarPedidoEmite(TNFSeEmiteResponse& R) {
  R.ArquivoEnvio = dsf::SemNameSpacePadrao(R.ArquivoEnvio);
  TRAVeZAZaProviderABRASFv2::AssinarPedidoEmite(R);
}

void TRAVeZAZaProviderDSF200::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  // the emissions lost it before signing (only the first goes, once)
  if (aMetodo == TMetodo::tmRecepcionar || aMetodo == TMetodo::tmRecepcionarSincrono ||
      aMetodo == TMetodo::tmGerar || aMetodo == TMetodo::tmTeste)
    return;
  Response.ArquivoEnvio = dsf::SemNameSpacePadrao(Response.ArquivoEnvio);
}

void TRAVeZAZaProviderDSF203::DefinirConfiguracao() {
  TRAVeZAZaProviderDSF200::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = false;
  a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  DefinirNameSpaceUnico("");
}

void RegistrarProvedoresDSF() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDSF, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderDSF>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDSF, TVersaoNFSe::ve200,
                                       CriarProvider<TRAVeZAZaProviderDSF200>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDSF, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderDSF203>);
}
