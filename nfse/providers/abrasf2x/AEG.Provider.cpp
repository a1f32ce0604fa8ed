/*
 * Connects the AEG web service to the ABRASF 2.02 flow: a table maps methods to SOAP operations,
 * and the provider sets the configuration, reshapes the outgoing message and collects the server's
 * messages. A request is validated by the base class first; only then does ValidarEnvioXsd wrap
 * the same content in a new root with the issuer's keys and the method's name, helped by
 * RaizDoMetodo and ConteudoDe. The version 2.02 stands in the configuration, the schema file, the
 * schema folder and the rebuilt message, and these have to agree.
 */
#include "nfse/providers/abrasf2x/AEG.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace aeg {

namespace {

// The document element of a method's message; empty for the others.
std::string RaizDoMetodo(TMetodo AMetodo) {
  // The name returned becomes both the new root and the VersaoMetodo text. It is not the SOAP
  // operation's name: the query by RPS gives ConsultarNfseRpsEnvio here, while its operation in
  // kAEG is ConsultarNfsePorRps.
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return "EnviarLoteRpsEnvio";
    case TMetodo::tmRecepcionarSincrono:
      return "EnviarLoteRpsSincronoEnvio";
    case TMetodo::tmGerar:
      return "GerarNfseEnvio";
    case TMetodo::tmConsultarLote:
      return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps:
      return "ConsultarNfseRpsEnvio";
    case TMetodo::tmConsultarNFSePorFaixa:
      return "ConsultarNfsePorFaixaEnvio";
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return "ConsultarNfseServicoPrestadoEnvio";
    case TMetodo::tmConsultarNFSeServicoTomado:
      return "ConsultarNfseServicoTomadoEnvio";
    case TMetodo::tmCancelarNFSe:
      return "CancelarNfseEnvio";
    case TMetodo::tmSubstituirNFSe:
      return "SubstituirNfseEnvio";
    default:
      // An empty name makes ValidarEnvioXsd leave the validated message as it is.
      return "";
  }
}

// The text inside the first element of that local name (any prefix, any case), or, when there is
// none, inside the document element (the range query is built as ConsultarNfseFaixaEnvio).
std::string ConteudoDe(const std::string& ATexto, const std::string& ANome) {
  // A skipped tag moves the search on by one character, so nested elements are tried too, in
  // document order.
  for (size_t i = ATexto.find('<'); i != std::string::npos; i = ATexto.find('<', i + 1)) {
    // Closing tags, declarations and comments open no element. The length is tested first, so a
    // '<' that ends the text is not read past.
    if (i + 1 >= ATexto.size() || ATexto[i + 1] == '/' || ATexto[i + 1] == '?' ||
        ATexto[i + 1] == '!')
      continue;
    // The name runs up to the first blank, slash or '>'. For ns2:GerarNfseEnvio followed by an
    // attribute, f is at the blank, qualificado keeps the prefix and local is GerarNfseEnvio.
    size_t f = ATexto.find_first_of(" \t\r\n/>", i + 1);
    if (f == std::string::npos) return "";
    const std::string qualificado = ATexto.substr(i + 1, f - i - 1);
    const size_t dois = qualificado.find(':');
    const std::string local =
        dois == std::string::npos ? qualificado : qualificado.substr(dois + 1);
    // An empty ANome passes this test at once, so the first element found is taken whatever its
    // name.
    if (!ANome.empty() && !TextoIgualSemCaixa(local, ANome)) continue;
    // The search starts at f itself because the '>' may be the character that ended the name. A
    // self-closed element has no content.
    const size_t fim = ATexto.find('>', f);
    if (fim == std::string::npos || ATexto[fim - 1] == '/') return "";
    // The closing tag is sought with the prefix and case of the opening one, and the content
    // excludes both tags.
    const size_t fecha = ATexto.find("</" + qualificado + ">", fim);
    return fecha == std::string::npos ? "" : ATexto.substr(fim + 1, fecha - fim - 1);
  }
  // The second call has an empty name, so it cannot recurse again. A range query asked for as
  // ConsultarNfsePorFaixaEnvio but built as ConsultarNfseFaixaEnvio finds no match above and gets
  // its content here.
  return ANome.empty() ? "" : ConteudoDe(ATexto, "");
}

}  // namespace
}  // namespace aeg

namespace {

using enum TMetodo;

// The urn prefix in Elemento is bound by the Declaracao of the same row, so the two change
// together. SoapAction is that namespace, a '#' and the operation's name without the prefix.
const TLinhaOperacao kAEG[] = {
    {tmRecepcionar,
     {.Elemento = "urn:RecepcionarLoteRps",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#RecepcionarLoteRps",
      .Caminho = {"return", "DocumentElement"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "urn:RecepcionarLoteRpsSincrono",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#RecepcionarLoteRpsSincrono",
      .Caminho = {"return", "DocumentElement"}}},
    {tmConsultarLote,
     {.Elemento = "urn:ConsultarLoteRps",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#ConsultarLoteRps",
      .Caminho = {"return", "DocumentElement"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "urn:ConsultarNfsePorRps",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#ConsultarNfsePorRps",
      .Caminho = {"return", "DocumentElement"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "urn:ConsultarNfsePorFaixa",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#ConsultarNfsePorFaixa",
      .Caminho = {"return", "DocumentElement"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "urn:ConsultarNfseServicoPrestado",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#ConsultarNfseServicoPrestado",
      .Caminho = {"return", "DocumentElement"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "urn:ConsultarNfseServicoTomado",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#ConsultarNfseServicoTomado",
      .Caminho = {"return", "DocumentElement"}}},
    {tmGerar,
     {.Elemento = "urn:GerarNfse",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#GerarNfse",
      .Caminho = {"return", "DocumentElement"}}},
    {tmCancelarNFSe,
     {.Elemento = "urn:CancelarNfse",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#CancelarNfse",
      .Caminho = {"return", "DocumentElement"}}},
    {tmSubstituirNFSe,
     {.Elemento = "urn:SubstituirNfse",
      .Declaracao = " xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"",
      .Forma = TFormaCorpo::UmaParte,
      .SoapAction = "urn:uWSPortalInteg-IWSPortalInteg#SubstituirNfse",
      .Caminho = {"return", "DocumentElement"}}},
};

}  // namespace

// The span refers to an array of static storage, so it outlives the client, and its length follows
// the rows of the table.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceAEG202::Tabela() const { return kAEG; }

// A "return" that holds an escaped reply is read one level; one of markup is left as it is.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceAEG202::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

void TRAVeZAZaProviderAEG202::DefinirConfiguracao() {
  // The base configuration comes first, since the settings below replace values in the same
  // objects.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso),
                               Credencial(TCredencialWS::cwChaveAutorizacao)};
  ConfigGeral().UseCertificateHTTP = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().GerarNSLoteRps = true;
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

// The folder has to match the version of the schema file chosen in DefinirConfiguracao.
std::string TRAVeZAZaProviderAEG202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

// AEG signs nothing, so the root is rebuilt after validation without breaking a signature.
void TRAVeZAZaProviderAEG202::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  // The base validates the message as it was built; MetodoInfo is added only afterwards, so the
  // schema check does not see it.
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  // With errors present the message stays as the base left it, without the issuer's keys.
  if (Response.Erros.Count() > 0) return;
  const std::string raiz = aeg::RaizDoMetodo(aMetodo);
  if (raiz.empty()) return;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // The keys are joined into the XML as text, so a '&' or '<' in one of them has to be escaped or
  // the message would be malformed.
  const std::string seguranca = "<Seguranca><ChaveAcesso>" + EscaparXml(e.WSChaveAcesso) +
                                "</ChaveAcesso><ChaveAutorizacao>" + EscaparXml(e.WSChaveAutoriz) +
                                "</ChaveAutorizacao></Seguranca>";
  // The right side is worked out in full before the assignment, so ConteudoDe still reads the old
  // message. For tmGerar the result is a GerarNfseEnvio root holding the old content, then
  // MetodoInfo with Seguranca and Versao, where VersaoMetodo is GerarNfseEnvio. The old root's tag
  // and its attributes are dropped.
  Response.ArquivoEnvio = "<" + raiz + " xmlns=\"" + kNameSpaceABRASFv2 + "\">" +
                          aeg::ConteudoDe(Response.ArquivoEnvio, raiz) + "<MetodoInfo>" +
                          seguranca + "<Versao><VersaoNumero>2.02</VersaoNumero><VersaoMetodo>" +
                          raiz + "</VersaoMetodo></Versao></MetodoInfo></" + raiz + ">";
}

// Every Resultado child is a server message, whatever list the analysis names.
void TRAVeZAZaProviderAEG202::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                      TNFSeWebserviceResponse& R,
                                                      const std::string& /*ALista*/,
                                                      const std::string& /*AItem*/) {
  // Without a node there is nothing to read, and R.Erros is left unchanged.
  if (!ANode) return;
  for (const TZUZaXmlNode* r : ANode->Childrens().FindAllAnyNs("Resultado"))
    R.Erros.Adicionar(abrasf::Texto(r, "ResultadoCodigo"), abrasf::Texto(r, "ResultadoErro"), "");
}

// Registered with no version, unlike a provider that registers a factory for each version it
// serves.
void RegistrarProvedorAEG() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAEG, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAEG202>);
}
