/*
 * Supplies what sets WebISS apart from the shared ABRASF bases: two operation tables, the reply
 * cleaning steps, the settings of each layout and their registration. Registration ties a version
 * to a provider class, whose webservice class hands its table to the table-driven base. A table
 * row then decides how one request is wrapped and where its answer is found. The settings decide
 * which messages are signed, which header goes with them and which schema they are checked
 * against.
 */
#include "nfse/providers/webiss/WebISS.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Each row is keyed by its method. Caminho names the elements that lead to the answer, outermost
// first, and the second name does not always follow the operation: ConsultarNfsePorRps answers
// with ConsultarNfseRpsResposta. A range query has no row here, and calling it on 1.00 ends in
// error X001 with no request sent.
const TLinhaOperacao kWebISS[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabec",
      .ParteDados = "msg",
      .SoapAction = "http://tempuri.org/INfseServices/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ConsultarSituacaoLoteRps",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabec",
      .ParteDados = "msg",
      .SoapAction = "http://tempuri.org/INfseServices/ConsultarSituacaoLoteRps",
      .Caminho = {"ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabec",
      .ParteDados = "msg",
      .SoapAction = "http://tempuri.org/INfseServices/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRps",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabec",
      .ParteDados = "msg",
      .SoapAction = "http://tempuri.org/INfseServices/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ConsultarNfse",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabec",
      .ParteDados = "msg",
      .SoapAction = "http://tempuri.org/INfseServices/ConsultarNfse",
      .Caminho = {"ConsultarNfseResult", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .ParteCabecalho = "cabec",
      .ParteDados = "msg",
      .SoapAction = "http://tempuri.org/INfseServices/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
};

// The envelope declares "nfse", the ABRASF 2.x service namespace.
const char* const kNfse = "xmlns:nfse=\"http://nfse.abrasf.org.br\"";

// Elemento carries the nfse: prefix, so each row must also list kNfse, or the prefix would be
// undeclared and the envelope malformed. The element ends in Request but the action does not:
// nfse:GerarNfseRequest goes with .../GerarNfse. Some answer names are shortened, such as
// ConsultarNfseFaixaResposta for ConsultarNfsePorFaixa. The status query, tmConsultarSituacao, has
// a row only in the 1.00 table.
const TLinhaOperacao kWebISS202[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {kNfse}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {kNfse}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {kNfse}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {kNfse}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {kNfse}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {kNfse}}},
};

}  // namespace

// The span copies nothing. It stays valid because the table has static storage; a table local to
// this method would leave it dangling.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceWebISS::Tabela() const { return kWebISS; }

// The text stays UTF-8: no step turns its bytes into another code page.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceWebISS::PassosLimpeza() const {
  // Unescaping is listed first because the answer comes as escaped text, such as &lt;Numero&gt;.
  // Until that is undone there are no tags for the later steps to work on.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceWebISS202::Tabela() const { return kWebISS202; }

// The list equals that of 1.00 but is separate, so a change to one layout's cleaning does not
// reach the other.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceWebISS202::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProviderWebISS::DefinirConfiguracao() {
  // The base runs first so that the assignments below replace its defaults; called last, it could
  // undo them.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().NumMaxRpsGerar = 3;
  ConfigAssinar().LoteRps = ConfigAssinar().RpsGerarNFSe = true;
  DefinirNameSpaceUnico(webiss::kMensagens);
  // The header carries the message namespace, which is not passed in here, so keep this after
  // DefinirNameSpaceUnico.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");

  // This sets one value for all services, so it must precede the file names below or it would
  // overwrite them.
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio.xsd";
  s.GerarNFSe = "servico_gerar_nfse_envio.xsd";
  s.Validar = true;
}

void TRAVeZAZaProviderWebISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // A 2.02 batch is signed twice, on each RPS declaration and on the LoteRps around them.
  // Cancellation is signed too, while the queries carry no signature.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  // Set before the header is built, since the header repeats the version in its versao attribute
  // and in versaoDados.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // One schema file covers requests, queries and cancellation alike, unlike the file per service
  // of 1.00.
  DefinirSchemaUnico("nfse_v2_02.xsd");
}

std::string TRAVeZAZaProviderWebISS202::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  // "Schemas/NFSe" and "Schemas/NFSe/" both give "Schemas/NFSe/abrasf_v2.02/". An empty root gets
  // no slash, so the result stays the relative "abrasf_v2.02/" instead of pointing at the
  // filesystem root.
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "abrasf_v2.02/";
}

// Call this before selecting a WebISS provider. The test fixture calls it before each test, so
// repeating it must remain possible.
void RegistrarProvedoresWebISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proWebISS, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderWebISS>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proWebISS, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderWebISS202>);
}
