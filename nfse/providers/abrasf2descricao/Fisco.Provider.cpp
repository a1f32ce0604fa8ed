/*
 * Describes Fisco's ABRASF 2.03 service as data: one table row per operation, plus the few
 * settings in which its provider differs from the ABRASF 2 base. Each request carries the message
 * as CDATA in one part of the operation element. Each answer is looked up in two steps, first the
 * operation's "Result" element and then the ABRASF response inside it, after the steps of
 * PassosLimpeza have made that inner XML readable. Version, schema and schema folder are all fixed
 * at 2.03 and have to change together.
 */
#include "nfse/providers/abrasf2descricao/Fisco.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// The synchronous batch answers with the asynchronous batch's element.
const TLinhaOperacao kFisco[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:recepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction =
          "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/recepcionarLoteRps",
      .Caminho = {"recepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:recepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/"
                    "recepcionarLoteRpsSincrono",
      .Caminho = {"recepcionarLoteRpsSincronoResult", "EnviarLoteRpsResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:consultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction =
          "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/consultarLoteRps",
      .Caminho = {"consultarLoteRpsResult", "ConsultarLoteRpsResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:consultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction =
          "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/consultarNfsePorRps",
      .Caminho = {"consultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:consultarNfsePorFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction =
          "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/consultarNfsePorFaixa",
      .Caminho = {"consultarNfsePorFaixaResult", "ConsultarNfseFaixaResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:consultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/"
                    "consultarNfseServicoPrestado",
      .Caminho = {"consultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:consultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/"
                    "consultarNfseServicoTomado",
      .Caminho = {"consultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmGerar,
     {.Elemento = "nfse:gerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/gerarNfse",
      .Caminho = {"gerarNfseResult", "GerarNfseResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:cancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/cancelarNfse",
      .Caminho = {"cancelarNfseResult", "CancelarNfseResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:substituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "nfse:xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx/substituirNfse",
      .Caminho = {"substituirNfseResult", "SubstituirNfseResposta"},
      .NameSpaces =
          {"xmlns:nfse=\"https://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx\""}}},
};

}  // namespace

// Hands out a view of the static table without copying it. A new operation needs its own row
// there, with the element, the action's last segment and the "Result" name all built on the same
// operation name.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceFisco203::Tabela() const { return kFisco; }

// Lists the clean-up for an answer whose inner document comes as escaped text within the "Result"
// element.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceFisco203::PassosLimpeza() const {
  // Unescaping stands first because an escaped "&lt;?xml ...?&gt;" shows as a declaration only
  // afterwards. The declaration then has to go: XML allows one only at the very start of a
  // document, and here it would sit inside the envelope.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// Starts from the ABRASF 2 defaults and then overrides them, so the base call has to stay first.
// The layout version chosen in the configuration is not consulted here, unlike in Fiorilli's
// provider.
void TRAVeZAZaProviderFisco203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  // One assignment feeds both fields, which keeps the version of the data and the version written
  // as an attribute identical.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  // Gives the name of the version attribute for the batch; its value is the "2.03" set above.
  ConfigWebServices().AtribVerLote = "versao";
  // One schema serves all the messages, taken from the same ABRASF package that GetSchemaPath
  // points to. Raising the version in only one of the two places would pair a schema with the
  // wrong folder.
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

// Always the 2.03 package folder, to match the schema named in DefinirConfiguracao.
std::string TRAVeZAZaProviderFisco203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

// With std::nullopt in place of a version, a single registration covers them all, so any
// configured layout gets this provider and is sent as 2.03. Registration has to happen before the
// manager is asked for proFisco.
void RegistrarProvedorFisco() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFisco, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFisco203>);
}
