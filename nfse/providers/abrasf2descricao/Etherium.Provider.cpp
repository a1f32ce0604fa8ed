/*
 * Serves one provider in two versions whose services are addressed differently. The 2.03 client
 * has complete rows with a fixed namespace, and renames an element of the synchronous batch's
 * reply so that its response path can find it. The 2.04 client has partial rows, which
 * AjustarLinha completes with the namespace configured for the current environment. Each provider
 * class then sets signatures, version, header and schema over the ABRASF 2 base, and the
 * registration at the end selects between them by version.
 */
#include "nfse/providers/abrasf2descricao/Etherium.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

// --- 2.03 ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Its own names for the synchronous batch's and the range query's answers; no services-rendered or
// services-taken query.
const TLinhaOperacao kEtherium203[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .SoapAction = "http://tempuri.org/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "RecepcionarLoteRpsSincrono",
      .SoapAction = "http://tempuri.org/RecepcionarLoteRpsSincrono",
      .Caminho = {"RecepcionarLoteRpsSincronoResult", "RecepcionarLoteRpsSincrono"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .SoapAction = "http://tempuri.org/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRps",
      .SoapAction = "http://tempuri.org/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ConsultarNfsePorFaixa",
      .SoapAction = "http://tempuri.org/ConsultarNfsePorFaixa",
      .Caminho = {"ConsultarNfsePorFaixaResult", "ConsultarNfsePorFaixa"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
    {tmGerar,
     {.Elemento = "GerarNfse",
      .SoapAction = "http://tempuri.org/GerarNfse",
      .Caminho = {"GerarNfseResult", "GerarNfseResposta"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .SoapAction = "http://tempuri.org/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "SubstituirNfse",
      .SoapAction = "http://tempuri.org/SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns=\"http://tempuri.org/\""}}},
};

}  // namespace

// The rows are complete as they stand, so this client has no AjustarLinha. The span refers to a
// table with static storage and outlives the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceEtherium203::Tabela() const {
  return kEtherium203;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEtherium203::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// Makes a synchronous batch's answer readable under either of two element names: the one its row
// expects, or the one the plain batch uses.
std::string TRAZeROVaZWebserviceEtherium203::TratarXmlRetornado(const std::string& ARetorno) {
  // The base's treatment runs first, and both the search and the renaming work on the text it
  // returns.
  const std::string t = TRAZeROVaZWebserviceTabela::TratarXmlRetornado(ARetorno);
  // The wrapper's name tells the synchronous reply from the others. The plain batch must pass
  // untouched, because its own path ends in "EnviarLoteRpsResposta" and renaming that element
  // would leave the path with nothing to reach. Its wrapper, "RecepcionarLoteRpsResult", does not
  // contain the name searched for.
  if (t.find("RecepcionarLoteRpsSincronoResult") == std::string::npos) return t;
  // The new name is the last step of Caminho in the tmRecepcionarSincrono row. A reply with
  // "EnviarLoteRpsResposta" inside the wrapper thus comes to match
  // "RecepcionarLoteRpsSincronoResult" followed by "RecepcionarLoteRpsSincrono". The two texts
  // must change together.
  return SubstituirTexto(t, "EnviarLoteRpsResposta", "RecepcionarLoteRpsSincrono");
}

void TRAVeZAZaProviderEtherium203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // Reception and cancellation dates are month/day/year; the note's emission date is read as the
  // note reader reads the same element (a query by RPS could never read it otherwise).
  FpFormatoDataRecebimento = FpFormatoDataHora = TZUZaTipoCampo::tcDatUSA;
  FpFormatoDataEmissao = TZUZaTipoCampo::tcDatHor;
  TConfigAssinar& a = ConfigAssinar();
  // The RPS inside a substitution is signed here, but the flag for the substitution itself is not
  // set; 2.04 does the reverse.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // Turned off explicitly, so these queries go unsigned whatever the base chose.
  a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = false;
  // Set before the header is built, which depends on the version. DefinirVersao would build the
  // header without a namespace, and this one carries kTempuri.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho(etherium::kTempuri);
  // The version here must agree with the one in GetSchemaPath, which gives the folder, and with
  // VersaoDados above.
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderEtherium203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

// --- 2.04 ------------------------------------------------------------------------------------

// Read each time: no local check, an empty entry gives an empty declaration.
std::string TRAZeROVaZWebserviceEtherium204::URLNameSpace() const {
  // Without an owner the result is an empty string, not a null dereference; the action then stays
  // as the table has it, for example "#GerarNfse".
  return FPDFeOwner ? abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace : "";
}

std::string TRAZeROVaZWebserviceEtherium204::NameSpace() const {
  // The prefix has to be "ws" because every Elemento of kEtherium204 is written with it; any other
  // would leave those elements with an undeclared prefix.
  return abrasf2x::Declaracao("ws", URLNameSpace(), false);
}

namespace {

using enum TMetodo;

// SoapAction holds "#<operation>": the services table's NameSpace of the environment goes before
// it and is ws's namespace (AjustarLinha).
const TLinhaOperacao kEtherium204[] = {
    {tmRecepcionar,
     {.Elemento = "ws:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ws:RecepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#RecepcionarLoteRpsSincrono",
      .Caminho = {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ws:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ws:ConsultarNfseFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseFaixa",
      .Caminho = {"ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ws:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ws:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "ws:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#GerarNfse",
      .Caminho = {"GerarNfseResult", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "ws:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceEtherium204::Tabela() const {
  return kEtherium204;
}

// Completes a row for every operation alike, which is why the method is not looked at. The table
// itself is const and keeps its short actions.
void TRAZeROVaZWebserviceEtherium204::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // With a configured namespace N, "#GerarNfse" becomes N followed by "#GerarNfse". The text is
  // put in front of whatever is there, so a row must pass here only once: a second pass would give
  // N twice.
  AOp.SoapAction = URLNameSpace() + AOp.SoapAction;
  // The rows of this table list no namespaces, so this is where "ws" gets declared. It uses the
  // same URLNameSpace as the action, which keeps the two in step.
  AOp.NameSpaces = {NameSpace()};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEtherium204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::QuebrasDeLinha};
}

void TRAVeZAZaProviderEtherium204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // Enough by itself here, since this header takes no namespace, unlike that of 2.03.
  abrasf2descricao::DefinirVersao(*this, "2.04");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderEtherium204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void RegistrarProvedoresEtherium() {
  // Both classes share one TnfseProvedor value, so the version is what tells them apart. There is
  // no entry for "any version": a further layout needs a registration of its own.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEtherium, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderEtherium203>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEtherium, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderEtherium204>);
}
