/*
 * Implements a provider whose calls carry a token in the SOAP header, and the service that issues
 * that token. The token lives in the provider: AnalisarRetornoGerarToken stores it,
 * InstanciarClienteWebService copies it into a new client, and MontarCabecalhoToken writes it into
 * the header. The token request itself goes out with the issuer's access key instead, chosen by a
 * flag on the client. A token therefore has to be obtained before the calls that depend on it.
 * Replies in plain text are wrapped as XML so that they can go through the same message reading as
 * the others.
 */
#include "nfse/providers/abrasf2outros/PublicSoft.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// Each operation under a urn namespace of its own, SOAP-encoded; the batch in CDATA, the token
// request the empty operation element. The synchronous batch and the note answer with the
// batch's reply.
const TLinhaOperacao kPublicSoft203[] = {
    {tmRecepcionar,
     {.Elemento = "urn:EnviarLoteRpsEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "urn:index.EnviarLoteRpsEnvio#EnviarLoteRpsEnvio",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.EnviarLoteRpsEnvio\""}}},
    {tmConsultarLote,
     {.Elemento = "urn:ConsultarLoteRpsEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.ConsultarLoteRpsEnvio#ConsultarLoteRpsEnvio",
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.ConsultarLoteRpsEnvio\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "urn:ConsultarNfseRpsEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.ConsultarNfseRpsEnvio#ConsultarNfseRpsEnvio",
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.ConsultarNfseRpsEnvio\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "urn:ConsultarNfseServicoPrestadoEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.ConsultarNfseServicoPrestadoEnvio#ConsultarNfseServicoPrestadoEnvio",
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.ConsultarNfseServicoPrestadoEnvio\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "urn:ConsultarNfseServicoTomadoEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.ConsultarNfseServicoTomadoEnvio#ConsultarNfseServicoTomadoEnvio",
      .Caminho = {"return", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.ConsultarNfseServicoTomadoEnvio\""}}},
    {tmCancelarNFSe,
     {.Elemento = "urn:CancelarNfseEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.CancelarNfseEnvio#CancelarNfseEnvio",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.CancelarNfseEnvio\""}}},
    {tmGerar,
     {.Elemento = "urn:GerarNfseEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.GerarNfseEnvio#GerarNfseEnvio",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.GerarNfseEnvio\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "urn:EnviarLoteRpsSincronoEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.EnviarLoteRpsSincronoEnvio#EnviarLoteRpsSincronoEnvio",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.EnviarLoteRpsSincronoEnvio\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "urn:SubstituirNfseEnvio",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:index.SubstituirNfseEnvio#SubstituirNfseEnvio",
      .Caminho = {"return", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.SubstituirNfseEnvio\""}}},
    {tmGerarToken,
     {.Elemento = "urn:GerarToken",
      .Declaracao = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
      .Forma = TFormaCorpo::Nua,
      .ParteDados = "xml",
      .SoapAction = "urn:index.GerarToken#GerarToken",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                     "xmlns:urn=\"urn:index.GerarToken\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebservicePublicSoft203::Tabela() const {
  return kPublicSoft203;
}

std::string TRAZeROVaZWebservicePublicSoft203::GerarToken(const std::string& ACab,
                                                          const std::string&) {
  // Has to be set before the base call, since MontarCabecalhoToken reads it to choose between the
  // access key and the stored token.
  SetHeaderTokenPrefeitura = true;
  // the token request is the empty operation element
  return TCliente::GerarToken(ACab, "");
}

// Builds the header as three sibling elements with no common parent. Their xsi:type attributes
// rely on the xmlns:xsi declaration that the table's rows list under NameSpaces.
std::string TRAZeROVaZWebservicePublicSoft203::MontarCabecalhoToken() {
  const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
  // An environment code of 1 writes "true"; any other value writes "false".
  const bool producao = Componente().Configuracoes().WebServices().AmbienteCodigo() == 1;
  // Without the flag the value is the one copied in when the client was created; if no token had
  // been obtained by then, the token element goes out empty. Both this value and the city code are
  // escaped below, so a key such as "A&B" is written "A&amp;B" and the header stays well formed.
  const std::string token = SetHeaderTokenPrefeitura ? e.WSChaveAcesso : TokenGerado;
  return std::string("<producao xsi:type=\"xsd:boolean\">") + (producao ? "true" : "false") +
         "</producao><token xsi:type=\"xsd:string\">" + EscaparXml(token) +
         "</token><codigoCidade xsi:type=\"xsd:string\">" + EscaparXml(e.WSSenha) +
         "</codigoCidade>";
}

std::vector<TPassoLimpeza> TRAZeROVaZWebservicePublicSoft203::PassosLimpeza() const {
  // Unescaping leads, so that the declaration, spaces and prefixes of an escaped inner message are
  // visible as markup to the steps listed after it. The table's Caminho names have no prefix, in
  // line with the removal of prefixes here.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace};
}

// A reply in plain text is one server message with no code: the text itself, escaped.
std::string TRAZeROVaZWebservicePublicSoft203::TratarXmlRetornado(const std::string& ARetorno) {
  // Both characters must occur, anywhere in the text, for the reply to count as XML. "Falha: a <
  // b" has no '>' and is handled as plain text, its '<' escaped below.
  if (ARetorno.find('<') != std::string::npos && ARetorno.find('>') != std::string::npos)
    return TCliente::TratarXmlRetornado(ARetorno);
  // A blank reply gives an empty string, not a server message with no text.
  if (Trim(ARetorno).empty()) return "";
  // The outer element just gives the fragment a single root. The inner names are those of the
  // ABRASF message list, and Mensagem is also the element AnalisarRetornoGerarToken searches, so a
  // token sent as bare text is found there too.
  return "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
         EscaparXml(Trim(ARetorno)) +
         "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
}

void TRAVeZAZaProviderPublicSoft203::DefinirConfiguracao() {
  // The base configuration comes first so that the credentials, signing flags and validation
  // switch below have the last word.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  // (the password is the city's code in every header; the access key asks for the token)
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwSenha),
      Credencial(TCredencialWS::cwChaveAcesso, "", {TServicoCredencial::scToken})};
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  // No package of its own is shipped and its messages carry version 2.00, for which none was
  // handed over: they are not validated before they go.
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderPublicSoft203::InstanciarClienteWebService(
    TMetodo AMetodo) {
  // The factory returns a base-class pointer, so the cast is needed to reach TokenGerado. The
  // token is copied, not shared: a client created before a new token arrives keeps the old one. If
  // the cast fails, the client is returned unchanged.
  auto c = TFabricasPadrao::InstanciarClienteWebService(AMetodo);
  if (auto* p = dynamic_cast<TRAZeROVaZWebservicePublicSoft203*>(c.get()))
    p->TokenGerado = FTokenGerado;
  return c;
}

void TRAVeZAZaProviderPublicSoft203::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                     TMetodo aMetodo) {
  // The token request has no message to check, because MontarPedidoGerarToken empties it. This
  // exit does not depend on the Validar setting, so it still holds if validation is turned on.
  if (aMetodo == TMetodo::tmGerarToken) return;
  TFabricasPadrao::ValidarEnvioXsd(Response, aMetodo);
}

void TRAVeZAZaProviderPublicSoft203::MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) {
  // Leaves no request message behind, in keeping with GerarToken, which ignores its message
  // argument and sends an empty one.
  R.ArquivoEnvio.clear();
}

// The token is the first Mensagem of the reply when it holds "Bearer"; anything else is read as a
// message list, and a reply that gives no token is no success. Only a token replaces the one in
// force, which the reply keeps showing otherwise (and which saved copies keep masking).
void TRAVeZAZaProviderPublicSoft203::AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) {
  // A reply with no Mensagem gives an empty string, which fails the test below and goes on to the
  // error path.
  const std::string token =
      abrasf2outros::PrimeiroTexto(R.ArquivoRetorno, "Mensagem").value_or(std::string());
  // The match is case-sensitive and may fall anywhere in the text. The whole text is stored,
  // "Bearer" included, and is later sent in the header as it stands.
  if (token.find("Bearer") != std::string::npos) {
    FTokenGerado = token;
    R.Token = token;
    R.Sucesso = true;
    return;
  }
  abrasf::Analisar(R, [&](abrasf::No raiz) { ColetarMensagensRetorno(raiz, R); });
  // The generic error is added just when the reply brought no error of its own, so a failure has
  // at least one entry and the server's own messages are not mixed with it.
  if (R.Erros.Count() == 0) R.Erros.Adicionar("X999", "Token não retornado pelo provedor.");
  R.Token = FTokenGerado;
  R.Sucesso = false;
}

void RegistrarProvedorPublicSoft() {
  // Passes the creator function without calling it, so no provider is built at registration.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPublicSoft, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderPublicSoft203>);
}
