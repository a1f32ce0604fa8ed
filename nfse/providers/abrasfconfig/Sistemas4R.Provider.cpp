#include "nfse/providers/abrasfconfig/Sistemas4R.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

using enum TMetodo;

// The batch query alone lives in its own service, whose actions carry no "/".
const TLinhaOperacao k4RProducao[] = {
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps.Execute",
      .Declaracao = " xmlns=\"AbrasfNFSe\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "AbrasfNFSeactionACONSULTARLOTERPS.Execute",
      .Caminho = {"Resposta", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRps.Execute",
      .Declaracao = " xmlns=\"Abrasf2\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "Abrasf2action/ACONSULTARNFSEPORRPS.Execute",
      .Caminho = {"Resposta", "ConsultarNfseRpsResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse.Execute",
      .Declaracao = " xmlns=\"Abrasf2\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "Abrasf2action/ACANCELARNFSE.Execute",
      .Caminho = {"Resposta", "CancelarNfseResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "RecepcionarLoteRpsSincrono.Execute",
      .Declaracao = " xmlns=\"Abrasf2\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "Abrasf2action/ARECEPCIONARLOTERPSSINCRONO.Execute",
      .Caminho = {"Resposta", "EnviarLoteRpsSincronoResposta"}}},
};

// Homologation: the elements' names start with "h", the actions' procedures with "AH".
const TLinhaOperacao k4RHomologacao[] = {
    {tmConsultarLote,
     {.Elemento = "hConsultarLoteRps.Execute",
      .Declaracao = " xmlns=\"AbrasfNFSe\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "AbrasfNFSeactionAHCONSULTARLOTERPS.Execute",
      .Caminho = {"Resposta", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "hConsultarNfsePorRps.Execute",
      .Declaracao = " xmlns=\"Abrasf2\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "Abrasf2action/AHCONSULTARNFSEPORRPS.Execute",
      .Caminho = {"Resposta", "ConsultarNfseRpsResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "hCancelarNfse.Execute",
      .Declaracao = " xmlns=\"Abrasf2\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "Abrasf2action/AHCANCELARNFSE.Execute",
      .Caminho = {"Resposta", "CancelarNfseResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "hRecepcionarLoteRpsSincrono.Execute",
      .Declaracao = " xmlns=\"Abrasf2\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Entrada",
      .SoapAction = "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute",
      .Caminho = {"Resposta", "EnviarLoteRpsSincronoResposta"}}},
};

}  // namespace

// Each environment has its own names: a table each.
std::span<const TLinhaOperacao> TRAZeROVaZWebservice4R200::Tabela() const {
  if (Homologacao()) return k4RHomologacao;
  return k4RProducao;
}

void TRAVeZAZaProvider4R200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "<br>";
  ConfigGeral().ConsultaNFSe = false;
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  // The RPS signed is the inner Rps, the one with the Id; the document element is an Rps too,
  // without an Id, and signed by name it would be referenced as "" (the whole document), which
  // no longer verifies once the RPS sits in a batch. Unnamed, the signer takes the first element
  // under the document element that carries the Id.
  ConfigMsgDados().XmlRps.InfElemento.clear();
  ConfigMsgDados().XmlRps.DocElemento = "Rps";
  // no 2.00 package is shipped: the golden files hold its requests
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorSistemas4R() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSistemas4R, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvider4R200>);
}
