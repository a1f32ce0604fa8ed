/*
 * Connects two generations of one provider: ABRASF 1.00, with the message in a single escaped
 * part, and ABRASF 2.03, with prefixed request elements. RegistrarProvedoresTiplan ties each
 * layout version to its provider class, DefinirConfiguracao lays that generation's settings over
 * its ABRASF base, and the web client paired with the provider hands out its own operation table
 * through Tabela. What differs from one operation to the next on the wire sits in the constant
 * tables, so neither client has a method per operation. The two generations share no table and no
 * settings.
 */
#include "nfse/providers/abrasfconfig/Tiplan.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

// One row per operation of the 1.00 service, with Caminho giving the elements to descend through
// to reach the answer. The names in a row do not follow from one another: the query by RPS goes
// out as ConsultarNfsePorRps but answers in ConsultarNfseRpsResposta, and the batch goes out as
// RecepcionarLoteRps but answers in EnviarLoteRpsResposta. Copy them from the service's contract
// rather than deriving them.
const TLinhaOperacao kTiplan[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRpsRequest",
      .Declaracao = " xmlns=\"http://www.nfse.tiplan.com.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://www.nfse.tiplan.com.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ConsultarSituacaoLoteRpsRequest",
      .Declaracao = " xmlns=\"http://www.nfse.tiplan.com.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://www.nfse.tiplan.com.br/ConsultarSituacaoLoteRps",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRpsRequest",
      .Declaracao = " xmlns=\"http://www.nfse.tiplan.com.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://www.nfse.tiplan.com.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRpsRequest",
      .Declaracao = " xmlns=\"http://www.nfse.tiplan.com.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://www.nfse.tiplan.com.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ConsultarNfseRequest",
      .Declaracao = " xmlns=\"http://www.nfse.tiplan.com.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://www.nfse.tiplan.com.br/ConsultarNfse",
      .Caminho = {"outputXML", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfseRequest",
      .Declaracao = " xmlns=\"http://www.nfse.tiplan.com.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://www.nfse.tiplan.com.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
};

// The ABRASF service namespace, declared with a closing "/".
const TLinhaOperacao kTiplan203[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceTiplan::Tabela() const { return kTiplan; }

// This table has ten rows against the six of 1.00: it has no tmConsultarSituacao or
// tmConsultarNFSe, and adds the synchronous batch, GerarNfse, substitution and the queries by
// range, by services provided and by services taken.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceTiplan203::Tabela() const { return kTiplan203; }

void TRAVeZAZaProviderTiplan::DefinirConfiguracao() {
  // The base runs first so that the lines below have the last word on any setting both of them
  // touch.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
  // ABRASF 1.00's package names the Ids "id", the base's messages "Id": not validated
  DefinirSchemaUnico("nfse.xsd");
  ConfigSchemas().Validar = false;
}

// Must name the same layout as the schema set in DefinirConfiguracao, since the file name there is
// looked for in the package folder given here.
std::string TRAVeZAZaProviderTiplan::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderTiplan203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // Goes together with ValidarEnvioXsd below: the package's schema would refuse the second and
  // third RPS this limit allows.
  ConfigGeral().NumMaxRpsGerar = 3;
  // The doubled backslashes make this four literal characters, backslash, s, backslash, n, and not
  // a space and a line break.
  ConfigGeral().QuebradeLinha = "\\s\\n";
  // A reference, so the chained assignment below writes to the provider's own configuration and
  // not to a copy. It leaves Rps as the base set it.
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  // The header text is built once and stored, after both versions are in place; changing the
  // versions later does not rebuild it.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderTiplan203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

// Leaves R untouched for tmGerar, so a GerarNfse message goes on without a schema check even when
// it carries a single RPS. The other methods still get the base's check.
void TRAVeZAZaProviderTiplan203::ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmGerar) TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(R, AMetodo);
}

// Each version is registered on its own, so a new layout needs its own call here besides its
// provider class.
void RegistrarProvedoresTiplan() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTiplan, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderTiplan>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTiplan, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderTiplan203>);
}
