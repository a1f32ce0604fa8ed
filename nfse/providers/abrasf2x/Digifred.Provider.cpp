/*
 * Supplies the Digifred service with ten operations whose addresses of action and namespace are
 * the same in every environment. The client returns the table as it stands, and the provider lays
 * its signing choices over the ABRASF 2 defaults. Messages go out without schema validation,
 * because the writer puts a time in the issue and competence dates.
 */
#include "nfse/providers/abrasf2x/Digifred.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

// SoapAction is already complete here, so this client needs no AjustarLinha as DeISS does. The
// last step of Caminho cannot be derived from the operation name: RecepcionarLoteRps is answered
// by EnviarLoteRpsResposta, and ConsultarNfsePorRps by ConsultarNfseRpsResposta. A new row
// therefore needs its reply name written out, along with the ns2 declaration its Elemento depends
// on.
const TLinhaOperacao kDigifred[] = {
    {tmRecepcionar,
     {.Elemento = "ns2:RecepcionarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ns2:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "ns2:ConsultarLoteRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns2:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ns2:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ns2:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ns2:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "ns2:GerarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ns2:CancelarNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "ns2:SubstituirNfseRequest",
      .SoapAction = "http://www.abrasf.org.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://www.abrasf.org.br\""}}},
};

}  // namespace

// The span points into the static array above, so it stays valid after the call and nothing is
// copied.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDigifred200::Tabela() const {
  return kDigifred;
}

void TRAVeZAZaProviderDigifred200::DefinirConfiguracao() {
  // The base goes first, or its defaults would overwrite the choices below. Version and header are
  // not touched here and stay as the base leaves them.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // Has the query by range fill in the final note number.
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // For a substitution the RPS inside is signed, while the flag for the substitution request
  // itself is left to the base; DeISS sets both.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // No package of its own is shipped and ABRASF's does not describe its messages (it writes dates
  // with times): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorDigifred() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDigifred, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderDigifred200>);
}
