/*
 * Connects SigCorp to the common ABRASF 2 client through two operation tables, one per version.
 * RegistrarProvedorSigCorp gives the manager a factory for each version; the provider it makes
 * sets formats, signatures and schema in DefinirConfiguracao, and its web service client supplies
 * the table of operations and the cleaning steps for replies. The 2.03 rows are complete as
 * written. The 2.04 rows lack their namespace, which AjustarLinha takes from the city's settings,
 * so that provider refuses to create a client while the namespace is blank. Only 2.03 parses the
 * cancellation reply in its own way.
 */
#include "nfse/providers/abrasf2outros/SigCorp.Provider.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

// Shared by both versions. The unescape is listed first because the XML declaration of an escaped
// reply is still spelled with entities until then, and a step looking for the declaration itself
// would not find it.
const std::vector<TPassoLimpeza> kLimpeza = {
    TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::QuebrasDeLinha};

using enum TMetodo;

// Its cancellation is CancelaNota; the synchronous batch answers with the batch's reply.
const TLinhaOperacao kSigCorp203[] = {
    {tmRecepcionar,
     {.Elemento = "tem:RecepcionarLoteRps",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarLote,
     {.Elemento = "tem:ConsultarLoteRps",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tem:ConsultarNfsePorRps",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "tem:ConsultarNfsePorFaixa",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/ConsultarNfsePorFaixa",
      .Caminho = {"ConsultarNfsePorFaixaResult", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "tem:ConsultarNfseServicoPrestado",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/ConsultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "tem:ConsultarNfseServicoTomado",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/ConsultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tem:CancelaNota",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/CancelaNota",
      .Caminho = {"CancelaNotaResult", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmGerar,
     {.Elemento = "tem:GerarNfse",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/GerarNfse",
      .Caminho = {"GerarNfseResult", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "tem:RecepcionarLoteRpsSincrono",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/RecepcionarLoteRpsSincrono",
      .Caminho = {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "tem:SubstituirNfse",
      .ParteCabecalho = "tem:nfseCabecMsg",
      .ParteDados = "tem:nfseDadosMsg",
      .SoapAction = "http://tempuri.org/SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
};

}  // namespace

// The span points at the constant array above, which lives as long as the program, so the caller
// may keep it and has nothing to free.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSigCorp203::Tabela() const {
  return kSigCorp203;
}

// Returned by value: a caller that changes its list does not touch the one 2.04 also uses.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSigCorp203::PassosLimpeza() const {
  return kLimpeza;
}

namespace {

// The SOAPAction is the environment's namespace + "#" + the operation, that namespace declared
// as ws (AjustarLinha).
const TLinhaOperacao kSigCorp204[] = {
    {tmRecepcionar,
     {.Elemento = "ws:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ws:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ws:ConsultarNfseFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#ConsultarNfseFaixa",
      .Caminho = {"ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ws:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#ConsultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ws:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#ConsultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
    {tmGerar,
     {.Elemento = "ws:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#GerarNfse",
      .Caminho = {"GerarNfseResult", "GerarNfseResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ws:RecepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#RecepcionarLoteRpsSincrono",
      .Caminho = {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "ws:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "#SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"}}},
};

}  // namespace

// These rows are not ready to send: SoapAction starts at "#" and NameSpaces is empty until
// AjustarLinha has run on a copy of the row.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSigCorp204::Tabela() const {
  return kSigCorp204;
}

// Completes one row for the current environment, the same way for every method. With the namespace
// "urn:cidade", the row's "#GerarNfse" becomes "urn:cidade#GerarNfse". The prefix is added in
// front of whatever is there, so AOp must be a fresh copy of the table row: a second pass over the
// same object would put the namespace in twice.
void TRAZeROVaZWebserviceSigCorp204::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const std::string ns = abrasf2x::InfoAmbiente(Componente()).NameSpace;
  AOp.SoapAction = ns + AOp.SoapAction;
  // Replaces the list instead of adding to it. The prefix must stay "ws", since each Elemento of
  // kSigCorp204 is written with it and would otherwise have an undeclared prefix.
  AOp.NameSpaces = {abrasf2x::Declaracao("ws", ns, false)};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSigCorp204::PassosLimpeza() const {
  return kLimpeza;
}

// The base configuration runs first and the lines after it state only what differs; called last,
// it could put its own values back over them.
void TRAVeZAZaProviderSigCorp203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  // The batch signature is not set here, so LoteRps keeps what the base gave it, unlike in 2.04,
  // which turns it on.
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  // The reception date has a fixed format, while the next two follow the city.
  FpFormatoDataRecebimento = TZUZaTipoCampo::tcDatUSA;
  // The city's parameters choose between day first and month first, with one pair of keys for the
  // issue date and another for the cancellation date, so a city may use different orders for the
  // two. The choice is made when this method runs: a later change to Params has no effect on these
  // fields until it runs again.
  FpFormatoDataEmissao = sigcorp::TipoDataSigCorp(g.Params, "NFSeDDMMAAAA", "NFSeMMDDAAAA");
  FpFormatoDataHora = sigcorp::TipoDataSigCorp(g.Params, "CancDDMMAAAA", "CancMMDDAAAA");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
  // Built after the version fields are set, because the header carries the version.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
}

// The version here must match the one given to EsquemaABRASF in DefinirConfiguracao, or the folder
// and the schema would belong to different versions.
std::string TRAVeZAZaProviderSigCorp203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

// RetCancelamento / NfseCancelamento / Cancelamento / Confirmacao, each required, after the
// server's messages; the date in the city's order.
void TRAVeZAZaProviderSigCorp203::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  using abrasf::Filho;
  using abrasf::No;
  using abrasf::Texto;
  // Each return below leaves only this lambda, not the method, so Analisar still gets control back
  // with whatever R holds by then.
  abrasf::Analisar(R, [&](No raiz) {
    // Collected before the structure is tested, so a refusal that brings only messages keeps them:
    // the errors then list the server's lines first and X209 after them.
    ColetarMensagensRetorno(raiz, R);
    No ret = Filho(raiz, "RetCancelamento");
    if (!ret) {
      R.Erros.Adicionar("X209", nfse_erros::X209);
      return;
    }
    No nc = Filho(ret, "NfseCancelamento");
    if (!nc) {
      R.Erros.Adicionar("X210", nfse_erros::X210);
      return;
    }
    // Two levels are taken in one step and share one error, X204, whether Cancelamento or its
    // Confirmacao is the one absent. This relies on Filho accepting a null node.
    No conf = Filho(Filho(nc, "Cancelamento"), "Confirmacao");
    if (!conf) {
      R.Erros.Adicionar("X204", nfse_erros::X204);
      return;
    }
    // Read before the optional request below, so a confirmation without Pedido still gives its
    // date. FpFormatoDataHora is the order chosen from the city's parameters; with the wrong one,
    // 03/04 would swap day and month.
    R.RetCancelamento.DataHora = abrasf::Data(conf, "DataHoraCancelamento", FpFormatoDataHora);
    No inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
    // The echoed request is optional: without it the method ends with no error added and the
    // request fields unfilled.
    if (!inf) return;
    TPedidoCancelamento& pc = R.RetCancelamento.Pedido;
    // The attribute's name depends on the signing setup: the configured Identificador when URIs
    // are included, "ID" otherwise. XML names are case sensitive, so "Id" and "ID" are different
    // attributes.
    const std::string id = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    // Without the attribute, InfID.ID keeps the value it had.
    if (const TZUZaXmlAttribute* a = inf->Attributes().Items(id)) pc.InfID.ID = a->Content();
    pc.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    // Not tested for null, so the four reads below rely on Texto accepting an absent node.
    No idn = Filho(inf, "IdentificacaoNfse");
    pc.IdentificacaoNfse.Numero = Texto(idn, "Numero");
    pc.IdentificacaoNfse.Cnpj = Texto(idn, "Cnpj");
    pc.IdentificacaoNfse.InscricaoMunicipal = Texto(idn, "InscricaoMunicipal");
    pc.IdentificacaoNfse.CodigoMunicipio = Texto(idn, "CodigoMunicipio");
  });
}

// Follows the same order as 2.03, base first, but leaves the date formats and UseCertificateHTTP
// as the base set them.
void TRAVeZAZaProviderSigCorp204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // Signs the batch and the substitution as well, which 2.03 does not ask for here.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // rebuilt with the version, though this service takes no header
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

// Keep this version equal to the one in DefinirConfiguracao above.
std::string TRAVeZAZaProviderSigCorp204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

// The service namespace is the city's, per environment: without it no request is built.
std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderSigCorp204::InstanciarClienteWebService(
    TMetodo AMetodo) {
  // Trimmed, so a value made only of spaces counts as missing. Without this stop, an empty
  // namespace would let AjustarLinha produce the bare action "#GerarNfse" and an empty declaration
  // for "ws". The message calls environment code 2 "Homologação" and any other code "Produção",
  // and names both keys to fill in.
  if (Trim(abrasf2x::InfoAmbiente(*this).NameSpace).empty())
    throw EZEVaVArException(
        std::string("Não informado o NameSpace de ") +
        (RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2 ? "Homologação"
                                                                        : "Produção") +
        " do município (HomNameSpace / ProNameSpace), favor entrar em contato com a Prefeitura "
        "ou Provedor.");
  // Past the check, the standard factory creates the client type named in this class's template
  // arguments.
  return TFabricasPadrao::InstanciarClienteWebService(AMetodo);
}

// Must run before a component selects SigCorp, since the manager learns of these classes here.
void RegistrarProvedorSigCorp() {
  // The entry is keyed by provider and version together; a further version would need its own line
  // and its own class.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigCorp, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderSigCorp203>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigCorp, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderSigCorp204>);
}
