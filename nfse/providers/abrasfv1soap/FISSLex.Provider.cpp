#include "nfse/providers/abrasfv1soap/FISSLex.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceFISSLex::Operacao(TMetodo AMetodo) const {
  TOperacaoSoap o;
  o.Forma = TFormaCorpo::UmaParte;
  o.NameSpaces = {"xmlns:fiss=\"FISS-LEX\""};
  o.Tratamento = TTratamento::Intacto;
  auto linha = [&](const char* op, const char* parte, const char* acao,
                   std::vector<std::string> caminho) {
    o.Elemento = std::string("fiss:") + op + ".Execute";
    o.ParteDados = std::string("fiss:") + parte;
    o.SoapAction = std::string("FISS-LEXaction/") + acao + ".Execute";
    o.Caminho = std::move(caminho);
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      o.Tratamento = TTratamento::Escapado;
      return linha("WS_RecepcionarLoteRps", "Enviarloterpsenvio", "AWS_RECEPCIONARLOTERPS",
                   {"Enviarloterpsresposta", "EnviarLoteRpsResposta"});
    case TMetodo::tmConsultarLote:
      return linha("WS_ConsultaLoteRps", "Consultarloterpsenvio", "AWS_CONSULTALOTERPS",
                   {"Consultarloterpsresposta"});
    case TMetodo::tmConsultarSituacao:
      return linha("WS_ConsultarSituacaoLoteRps", "Consultarsituacaoloterpsenvio",
                   "AWS_CONSULTARSITUACAOLOTERPS", {"Consultarsituacaoloterpsresposta"});
    case TMetodo::tmConsultarNFSePorRps:
      return linha("WS_ConsultaNfsePorRps", "Consultarnfserpsenvio", "AWS_CONSULTANFSEPORRPS",
                   {"Consultarnfserpsresposta"});
    case TMetodo::tmConsultarNFSe:
      return linha("WS_ConsultaNfse", "Consultarnfseenvio", "AWS_CONSULTANFSE",
                   {"Consultarnfseresposta"});
    case TMetodo::tmCancelarNFSe:
      o.Tratamento = TTratamento::Escapado;
      return linha("WS_CancelarNfse", "Cancelarnfseenvio", "AWS_CANCELARNFSE",
                   {"Cancelarnfseresposta", "CancelarNfseResposta"});
    default:
      return std::nullopt;
  }
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceFISSLex::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags};
}

std::string TRAVeZAZaProviderFISSLex::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderFISSLex::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  ConfigAssinar().LoteRps = true;
}

void TRAVeZAZaProviderFISSLex::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(Response, aMetodo);
  std::string elemento;
  switch (aMetodo) {
    case TMetodo::tmConsultarSituacao:
      elemento = "ConsultarSituacaoLoteRpsEnvio";
      break;
    case TMetodo::tmConsultarLote:
      elemento = "ConsultarLoteRpsEnvio";
      break;
    case TMetodo::tmConsultarNFSePorRps:
      elemento = "ConsultarNfseRpsEnvio";
      break;
    case TMetodo::tmConsultarNFSe:
      elemento = "ConsultarNfseEnvio";
      break;
    default:
      return;
  }
  if (Response.Erros.Count() > 0) return;
  const std::string inicio = "<" + elemento + " xmlns=\"" + kNameSpaceABRASFv1 + "\">";
  const std::string fim = "</" + elemento + ">";
  const std::string& a = Response.ArquivoEnvio;
  const size_t i = a.find(inicio);
  const size_t f = i == std::string::npos ? i : a.rfind(fim);
  if (f == std::string::npos || f < i + inicio.size()) {
    Response.Erros.Adicionar("X800", "Erro de Validação: elemento " + elemento + " do namespace " +
                                         kNameSpaceABRASFv1 +
                                         " não encontrado na mensagem da consulta.");
    return;
  }
  Response.ArquivoEnvio = a.substr(i + inicio.size(), f - i - inicio.size());
}

void RegistrarProvedorFISSLex() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFISSLex, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFISSLex>);
}
