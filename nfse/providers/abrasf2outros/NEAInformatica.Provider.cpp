#include "nfse/providers/abrasf2outros/NEAInformatica.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

using enum TMetodo;

// The part is named after the message (the batches' as their messages are).
const TLinhaOperacao kNEAInformatica200[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "EnviarLoteRpsEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "RecepcionarLoteRpsResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultarLoteRpsEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "ConsultarLoteRpsResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultarNfsePorRpsEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "ConsultarNfsePorRpsResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultarNfsePorFaixaEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "ConsultarNfsePorFaixaResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultarNfseServicoPrestadoEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultarNfseServicoTomadoEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "CancelarNfseEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "CancelarNfseResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "GerarNfseEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "GerarNfseResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "EnviarLoteRpsSincronoEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "RecepcionarLoteRpsSincronoResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "SubstituirNfseEnvio",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"outputXML", "SubstituirNfseResponse"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceNEAInformatica200::Tabela() const {
  return kNEAInformatica200;
}

void TRAVeZAZaProviderNEAInformatica200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "|";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // No package of its own, and none of ABRASF 2.00 was handed over.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorNEAInformatica() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proNEAInformatica, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderNEAInformatica200>);
}
