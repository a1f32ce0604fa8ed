#include "nfse/providers/abrasf2outros/Siam.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

using enum TMetodo;

const TLinhaOperacao kSiam200[] = {
    {tmConsultarLote,
     {.Elemento = "tem:ConsultarLoteRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:param",
      .SoapAction = "http://tempuri.org/INfse/ConsultarLoteRpsEnvio",
      .Caminho = {"return", "outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tem:CancelarNfseEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:param",
      .SoapAction = "http://tempuri.org/INfse/CancelarNfseEnvio",
      .Caminho = {"return", "outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "tem:EnviarLoteRpsSincronoEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:param",
      .SoapAction = "http://tempuri.org/INfse/EnviarLoteRpsSincronoEnvio",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSiam200::Tabela() const { return kSiam200; }

void TRAVeZAZaProviderSiam200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  DefinirNameSpaceUnico(siam::kEsquema);
  // No package of its own: its messages are in its namespace.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorSiam() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSiam, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSiam200>);
}
