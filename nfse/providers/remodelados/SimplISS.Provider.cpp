/*
 * Connects two generations of one service to the common ABRASF code: each has a provider that
 * configures the messages and a client whose table maps a method to its SOAP element, action and
 * answer path. In 1.00 the message passes validation under its "nfse" root, gets a "sis" root and
 * is then joined by the login before the table's row wraps it. In 2.03 the base builds the
 * messages, and what differs is the configuration, the regime codes and the cleaning of the
 * answer. The namespace strings and prefixes are shared between the configuration, the renaming
 * and the envelope, so they have to change together.
 */
#include "nfse/providers/remodelados/SimplISS.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace simpliss {

// Used both to configure the messages and to recognise their root in ValidarEnvioXsd. The
// envelope's kNfseMensagem spells out the same URI by itself and must be kept equal to it.
std::string NameSpaceMensagem() { return std::string(kDominio) + "/Nfse/arquivos/nfse_3.xsd"; }

namespace {

using enum TnfseRegimeEspecialTributacao;
// Serves the 2.03 provider alone; 1.00 keeps the codes of its base. Each row joins the enum value,
// the code in the XML and the text shown to the user, so retFixo is written as 8 and described as
// "8 - Fixo".
const remodelados::TTabelaCodigos<TnfseRegimeEspecialTributacao> kRegime = {
    {retNenhum, "", ""},
    {retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {retTribFaturamentoVariavel, "7", "7 - Tributação por Faturamento (Variável)"},
    {retFixo, "8", "8 - Fixo"},
    {retIsencao, "9", "9 - Isenção"},
    {retImune, "10", "10 - Imune"},
    {retExigibSuspensaJudicial, "11", "11 - Exigibilidade suspensa por decisão judicial"},
    {retExigibSuspensaAdm, "12", "12 - Exigibilidade suspensa por procedimento administrativo"},
};

}  // namespace
}  // namespace simpliss

// --- clients ---------------------------------------------------------------------------------

std::string TRAZeROVaZWebserviceSimplISS::DadosUsuario() const {
  // The prefixes in this fragment are not declared in it: "sis" and "sis1" come from the envelope,
  // through the NameSpaces of each kSimplISS row. Escaping keeps an ampersand or a less-than sign
  // in the password from breaking the envelope, which takes this text as raw markup.
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return "<sis:pParam><sis1:P1>" + EscaparXml(e.WSUser) + "</sis1:P1><sis1:P2>" +
         EscaparXml(e.WSSenha) + "</sis1:P2></sis:pParam>";
}

namespace {

using enum TMetodo;

// 1.00: the envelope declares the service ("sis"), the login's data ("sis1") and the
// messages' ("nfse") namespaces; the message goes as markup, the login after it.
const char* const kSis = "xmlns:sis=\"http://www.sistema.com.br/Sistema.Ws.Nfse\"";
// Needed by the P1 and P2 elements of DadosUsuario.
const char* const kSis1 = "xmlns:sis1=\"http://www.sistema.com.br/Sistema.Ws.Nfse.Cn\"";
// ValidarEnvioXsd drops the message's own declaration of "nfse" along with its old root, so the
// children that still carry the prefix are bound by this one.
const char* const kNfseMensagem =
    "xmlns:nfse=\"http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd\"";

// The body is bare and left intact because it holds two sibling elements, the message and the
// login, as ready markup. The six rows match the six login wrappers of the client and the six
// cases of ValidarEnvioXsd; a new operation needs all three, or it would go without its login or
// with the wrong root.
const TLinhaOperacao kSimplISS[] = {
    {tmRecepcionar,
     {.Elemento = "sis:RecepcionarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult"},
      .NameSpaces = {kSis, kSis1, kNfseMensagem}}},
    {tmConsultarSituacao,
     {.Elemento = "sis:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction =
          "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/ConsultarSituacaoLoteRps",
      .Caminho = {"ConsultarSituacaoLoteRpsResult"},
      .NameSpaces = {kSis, kSis1, kNfseMensagem}}},
    {tmConsultarLote,
     {.Elemento = "sis:ConsultarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult"},
      .NameSpaces = {kSis, kSis1, kNfseMensagem}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "sis:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult"},
      .NameSpaces = {kSis, kSis1, kNfseMensagem}}},
    {tmConsultarNFSe,
     {.Elemento = "sis:ConsultarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/ConsultarNfse",
      .Caminho = {"ConsultarNfseResult"},
      .NameSpaces = {kSis, kSis1, kNfseMensagem}}},
    {tmCancelarNFSe,
     {.Elemento = "sis:CancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/CancelarNfse",
      .Caminho = {"CancelarNfseResult"},
      .NameSpaces = {kSis, kSis1, kNfseMensagem}}},
};

// 2.03: the ABRASF 2.x operations but the synchronous batch; the queries by range and by RPS
// named without "Por".
const char* const kNfseServico = "xmlns:nfse=\"http://nfse.abrasf.org.br\"";

// The body element ends in "Request" while the SOAP action does not: GerarNfseRequest goes with
// the action GerarNfse. The answer is reached in two steps, outputXML and then the root of the
// response document, where 1.00 has one.
const TLinhaOperacao kSimplISS203[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfseRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/ConsultarNfseRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfseFaixaRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/ConsultarNfseFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {kNfseServico}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/INfseService/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {kNfseServico}}},
};

}  // namespace

// The span refers to a static table, so it stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSimplISS::Tabela() const { return kSimplISS; }

// There is no unescaping here, unlike 2.03; only the namespace prefixes are taken off, which lets
// names be matched without them.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSimplISS::PassosLimpeza() const {
  return {TPassoLimpeza::PrefixosNamespace};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSimplISS203::Tabela() const {
  return kSimplISS203;
}

// Unescaping comes first: until then the inner document is plain text, and its declaration, the
// blanks between its tags and its prefixes cannot be found as markup.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSimplISS203::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace};
}

// --- 1.00 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderSimplISS::DefinirConfiguracao() {
  // The base fills the whole configuration first; the lines below replace parts of it and would be
  // lost if they ran before.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  // The name of the Id attribute, in lower case for this service.
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().DetalharServico = true;
  DefinirNameSpaceUnico(simpliss::NameSpaceMensagem());
  // ValidarEnvioXsd looks for a root with exactly this prefix and the namespace set above. With
  // another value here, the messages it renames would end as errors.
  ConfigMsgDados().Prefixo = ConfigMsgDados().PrefixoTS = "nfse";
  DefinirSchemaUnico("nfse_3.xsd");
}

// The order matters: the schema knows the root in the "nfse" namespace, so validation has to see
// the message before the renaming. A batch enters with the root nfse:EnviarLoteRpsEnvio and leaves
// as sis:EnviarLoteRpsEnvio with the same content. It works once per message, since a second pass
// would no longer find the "nfse" root.
void TRAVeZAZaProviderSimplISS::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(Response, aMetodo);
  // With an error already in the response, the message keeps its original root.
  if (Response.Erros.Count() > 0) return;
  const char* doc = nullptr;
  // These are the roots of the messages, not the names of the operations: tmRecepcionar sends
  // EnviarLoteRpsEnvio inside RecepcionarLoteRps, and the query by RPS sends ConsultarNfseRpsEnvio
  // inside ConsultarNfsePorRps.
  switch (aMetodo) {
    case TMetodo::tmRecepcionar:
      doc = "EnviarLoteRpsEnvio";
      break;
    case TMetodo::tmConsultarSituacao:
      doc = "ConsultarSituacaoLoteRpsEnvio";
      break;
    case TMetodo::tmConsultarLote:
      doc = "ConsultarLoteRpsEnvio";
      break;
    case TMetodo::tmConsultarNFSePorRps:
      doc = "ConsultarNfseRpsEnvio";
      break;
    case TMetodo::tmConsultarNFSe:
      doc = "ConsultarNfseEnvio";
      break;
    case TMetodo::tmCancelarNFSe:
      doc = "CancelarNfseEnvio";
      break;
    default:
      // A method without a row in kSimplISS keeps its message as the base left it.
      return;
  }
  const std::string nome = doc;
  std::string conteudo;
  // The start tag is given whole, with its namespace attribute, so the root must carry that
  // declaration and nothing else. On a mismatch the response receives the error and ArquivoEnvio
  // is left unchanged.
  if (!remodelados::Conteudo(
          Response.ArquivoEnvio,
          "<nfse:" + nome + " xmlns:nfse=\"" + EscaparXml(simpliss::NameSpaceMensagem()) + "\">",
          "</nfse:" + nome + ">", conteudo, Response))
    return;
  // The new root declares no namespace of its own; the envelope binds "sis".
  Response.ArquivoEnvio = "<sis:" + nome + ">" + conteudo + "</sis:" + nome + ">";
}

// --- 2.03 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderSimplISS203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // Agrees with kSimplISS203, which has a row for the asynchronous batch and none for the
  // synchronous one.
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  // Signs the single RPS, the batch and the RPS of the unit emission; the other signature flags
  // stay as the base set them.
  a.Rps = a.LoteRps = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigMsgDados().GerarNSLoteRps = true;
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

// Supplies the three regime conversions declared in the class from one table, so that writing,
// reading and describing a code cannot disagree.
REMODELADOS_CODIGOS(TRAVeZAZaProviderSimplISS203, RegimeEspecialTributacao,
                    TnfseRegimeEspecialTributacao, simpliss::kRegime)

void RegistrarProvedoresSimplISS() {
  // Each version is registered under its own key, so a further one needs its own call here.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSimplISS, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderSimplISS>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSimplISS, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderSimplISS203>);
}
