/*
 * Holds what sets this municipal variant of ABRASF 2.02 apart: a constant table, a webservice
 * class that serves it and a provider class that adjusts inherited settings. Each table row ties
 * one operation to its request element, its SOAPAction and the chain of element names under which
 * the answer is found. The webservice hands the table over through the virtual Tabela, while the
 * provider's settings come from the v2 base and are then partly replaced. None of this can be
 * picked by provider code until RegistrarProvedorVirtual has been called, since no static object
 * here does the registration.
 */
#include "nfse/providers/abrasfconfig/Virtual.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

using enum TMetodo;

// Every SOAPAction the stem "...action/awsnfsebarradogarcas." and the operation in upper case.
const TLinhaOperacao kVirtual202[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.braction/awsnfsebarradogarcas.RECEPCIONARLOTERPS",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.braction/awsnfsebarradogarcas.CONSULTARLOTERPS",
      .Caminho = {"return", "outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://www.abrasf.org.braction/awsnfsebarradogarcas.CONSULTARNFSEPORRPS",
      .Caminho = {"return", "outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://www.abrasf.org.braction/awsnfsebarradogarcas.CONSULTARNFSEFAIXA",
      .Caminho = {"return", "outputXML", "ConsultarNfsePorFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction =
          "http://www.abrasf.org.braction/awsnfsebarradogarcas.CONSULTARNFSESERVICOPRESTADO",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction =
          "http://www.abrasf.org.braction/awsnfsebarradogarcas.CONSULTARNFSESERVICOTOMADO",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://www.abrasf.org.braction/awsnfsebarradogarcas.CANCELARNFSE",
      .Caminho = {"return", "outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://www.abrasf.org.braction/awsnfsebarradogarcas.GERARNFSE",
      .Caminho = {"return", "outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction =
          "http://www.abrasf.org.braction/awsnfsebarradogarcas.RECEPCIONARLOTERPSSINCRONO",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://www.abrasf.org.braction/awsnfsebarradogarcas.SUBSTITUIRNFSE",
      .Caminho = {"return", "outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

// The span only points at the table, so kVirtual202 must keep static storage; a local array would
// leave the caller with a dangling view. Its length comes from the array, so a new operation needs
// just a new row.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceVirtual202::Tabela() const {
  return kVirtual202;
}

// The base runs first so that the assignments below have the last word; called afterwards, it
// could put its own values back over them.
void TRAVeZAZaProviderVirtual202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  // The chain assigns right to left: VersaoAtrib takes "2.02" and VersaoDados copies it, which
  // keeps the two equal.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Its declaration goes with an empty Id, which ABRASF's package refuses: the golden files
  // hold its requests.
  ConfigSchemas().Validar = false;
}

// The version is written out again here instead of being read from ConfigWebServices, so a change
// of version in DefinirConfiguracao must be repeated here or the schema folder stays behind.
std::string TRAVeZAZaProviderVirtual202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

// Passes CriarProvider as a function, so registering builds no provider.
void RegistrarProvedorVirtual() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proVirtual, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderVirtual202>);
}
