#include "nfse/providers/abrasf2x/Coplan.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// The parts' namespace (trib1) is the environment's: AjustarLinha declares it.
const TLinhaOperacao kCoplan[] = {
    {tmRecepcionar,
     {.Elemento = "trib:nfse_web_service.RECEPCIONARLOTERPS",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Recepcionarloterpsrequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPS",
      .Caminho = {"Recepcionarloterpsresponse", "outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "trib:nfse_web_service.RECEPCIONARLOTERPSSINCRONO",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Recepcionarloterpssincronorequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
      .Caminho = {"Recepcionarloterpssincronoresponse", "outputXML",
                  "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmConsultarLote,
     {.Elemento = "trib:nfse_web_service.CONSULTARLOTERPS",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Consultarloterpsrequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARLOTERPS",
      .Caminho = {"Consultarloterpsresponse", "outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "trib:nfse_web_service.CONSULTARNFSEPORRPS",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Consultarnfseporrpsrequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSEPORRPS",
      .Caminho = {"Consultarnfseporrpsresponse", "outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "trib:nfse_web_service.CONSULTARNFSEFAIXA",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Consultarnfseporfaixarequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSEFAIXA",
      .Caminho = {"Consultarnfseporfaixaresponse", "outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "trib:nfse_web_service.CONSULTARNFSESERVICOPRESTADO",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Consultarnfseservicoprestadorequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSESERVICOPRESTADO",
      .Caminho = {"Consultarnfseservicoprestadoresponse", "outputXML",
                  "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "trib:nfse_web_service.CONSULTARNFSESERVICOTOMADO",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Consultarnfseservicotomadorequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSESERVICOTOMADO",
      .Caminho = {"Consultarnfseservicotomadoresponse", "outputXML",
                  "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmGerar,
     {.Elemento = "trib:nfse_web_service.GERARNFSE",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Gerarnfserequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.GERARNFSE",
      .Caminho = {"Gerarnfseresponse", "outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmCancelarNFSe,
     {.Elemento = "trib:nfse_web_service.CANCELARNFSE",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Cancelarnfserequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.CANCELARNFSE",
      .Caminho = {"Cancelarnfseresponse", "outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "trib:nfse_web_service.SUBSTITUIRNFSE",
      .ParteCabecalho = "trib1:nfseCabecMsg",
      .ParteDados = "trib1:nfseDadosMsg",
      .Envoltorio = "trib:Substituirnfserequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "Tributarioaction/ANFSE_WEB_SERVICE.SUBSTITUIRNFSE",
      .Caminho = {"Substituirnfseresponse", "outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:trib=\"Tributario\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceCoplan201::Tabela() const { return kCoplan; }

void TRAZeROVaZWebserviceCoplan201::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  AOp.NameSpaces.push_back(abrasf2x::Declaracao(
      "trib1", Homologacao() ? "TributarioGx16New" : "Tributario_PRODUCAO_FULL", false));
}

// The reply's CDATA becomes markup, one level, as the parser reads it.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceCoplan201::PassosLimpeza() const {
  return {TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::QuebrasDeLinha};
}

void TRAVeZAZaProviderCoplan201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

std::string TRAVeZAZaProviderCoplan201::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

void RegistrarProvedorCoplan() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proCoplan, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderCoplan201>);
}
