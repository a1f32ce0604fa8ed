/*
 * Supplies the Desenvolve service with its six operations and settings. The table rows are
 * complete in themselves, so the client only hands them over and adjusts nothing per environment.
 * DefinirConfiguracao starts from the ABRASF 2 defaults, widens signing to queries and turns
 * schema validation off.
 */
#include "nfse/providers/abrasf2x/Desenvolve.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

// No row sets a SoapAction or a header part. Every Elemento uses the prefix tns, so each row must
// repeat its declaration. Queries by range and by services, and substitution, have no row.
const TLinhaOperacao kDesenvolve[] = {
    {tmRecepcionar,
     {.Elemento = "tns:enviarLoteRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tns=\"http://ws.integracao.nfsd.desenvolvecidade.com.br/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "tns:enviarLoteRpsSincronoEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:tns=\"http://ws.integracao.nfsd.desenvolvecidade.com.br/\""}}},
    {tmConsultarLote,
     {.Elemento = "tns:consultarLoteRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tns=\"http://ws.integracao.nfsd.desenvolvecidade.com.br/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tns:consultarNfseRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:tns=\"http://ws.integracao.nfsd.desenvolvecidade.com.br/\""}}},
    {tmGerar,
     {.Elemento = "tns:gerarNfseEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:tns=\"http://ws.integracao.nfsd.desenvolvecidade.com.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tns:cancelarNfseEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:tns=\"http://ws.integracao.nfsd.desenvolvecidade.com.br/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDesenvolve203::Tabela() const {
  return kDesenvolve;
}

void TRAVeZAZaProviderDesenvolve203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  // This fits the table, which has no row for a query by range or by services.
  ConfigGeral().ConsultaNFSe = false;
  TConfigAssinar& a = ConfigAssinar();
  // The batch query and the query by RPS are signed too, which the ABRASF schemas do not foresee;
  // this is why validation is off below.
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  // No package of its own is shipped and ABRASF's does not describe its messages (it signs its
  // queries): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorDesenvolve() {
  // std::nullopt ties the provider to no single layout version, unlike RLZ, which registers its
  // 2.03 layout by name.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDesenvolve, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderDesenvolve203>);
}
