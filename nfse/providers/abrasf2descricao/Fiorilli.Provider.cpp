/*
 * Sends ABRASF 2 messages to Fiorilli's service and turns its answers into plain XML for the
 * reader. The table gives each operation its element, action and answer path; the message goes
 * inside that element unescaped, and MontarCorpoRequisicao slips the issuer's user and password in
 * behind it. On the way back, TratarXmlRetornado marks line breaks with the same marker the
 * provider configures for outgoing text, so both directions agree on it. The provider class
 * settles signing, schema and version once in DefinirConfiguracao and normalises the batch number
 * before each issue request is built.
 */
#include "nfse/providers/abrasf2descricao/Fiorilli.Provider.h"

#include <string_view>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

// Copies the text character by character and, after each '>', looks past the blanks: they are
// dropped only when a '<' follows. "<a> <b> x </b>" becomes "<a><b> x </b>", as the blanks beside
// "x" belong to a text. Blanks that end the input stay.
std::string fiorilli::SemBrancosEntreTags(const std::string& ATexto) {
  std::string r;
  r.reserve(ATexto.size());
  for (size_t i = 0; i < ATexto.size(); ++i) {
    r += ATexto[i];
    if (ATexto[i] != '>') continue;
    size_t j = i + 1;
    while (j < ATexto.size() && std::string_view(" \t\r\n").find(ATexto[j]) != std::string::npos)
      ++j;
    // One before the '<', because the loop's own increment then lands on it.
    if (j < ATexto.size() && ATexto[j] == '<') i = j - 1;
  }
  return r;
}

TRAZeROVaZWebserviceFiorilli200::TRAZeROVaZWebserviceFiorilli200(TRAZeROVaZ* AOwner,
                                                                 TMetodo AMetodo,
                                                                 const std::string& AURL)
    : TRAZeROVaZWebserviceTabela(AOwner, AMetodo, AURL) {
  // Set for every operation, since MontarCorpoRequisicao adds the user and password to each body.
  FPCredenciaisNoCorpo = true;
}

// Both values are escaped because they are pasted into ready XML: a raw "&" or "<" in a password
// would break the envelope. They are read from the configuration at each call, and empty ones
// still give both elements.
std::string TRAZeROVaZWebserviceFiorilli200::DadosUsuario() const {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return "<username>" + EscaparXml(e.WSUser) + "</username><password>" + EscaparXml(e.WSSenha) +
         "</password>";
}

namespace {

using enum TMetodo;

// The message goes as it is inside the operation element; MontarCorpoRequisicao adds the
// credentials.
const TLinhaOperacao kFiorilli[] = {
    {tmRecepcionar,
     {.Elemento = "ws:recepcionarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "recepcionarLoteRps",
      .Caminho = {"EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ws:recepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "recepcionarLoteRpsSincrono",
      .Caminho = {"EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmConsultarLote,
     {.Elemento = "ws:consultarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "consultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:consultarNfsePorRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "consultarNfsePorRps",
      .Caminho = {"ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ws:consultarNfsePorFaixa",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "consultarNfsePorFaixa",
      .Caminho = {"ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ws:consultarNfseServicoPrestado",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "consultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ws:consultarNfseServicoTomado",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "consultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmGerar,
     {.Elemento = "ws:gerarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "gerarNfse",
      .Caminho = {"GerarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ws:cancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "cancelarNfse",
      .Caminho = {"CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "ws:substituirNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "substituirNfse",
      .Caminho = {"SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://ws.issweb.fiorilli.com.br/\""}}},
};

}  // namespace

// The span owns nothing; it stays valid because the array has static storage.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceFiorilli200::Tabela() const {
  return kFiorilli;
}

std::string TRAZeROVaZWebserviceFiorilli200::MontarCorpoRequisicao(
    const std::string& AMensagem, const std::string& ASoapAction,
    const std::vector<std::string>& ANameSpaces, const std::string& ACabecalho) {
  std::string corpo = AMensagem;
  const size_t fim = corpo.rfind("</");
  // The last "</" opens the end tag of the outermost element, so in
  // "<ws:gerarNfse><X>1</X></ws:gerarNfse>" the credentials land after "</X>". A message without
  // an end tag gets them at its end.
  corpo.insert(fim == std::string::npos ? corpo.size() : fim, DadosUsuario());
  return TRAZeROVaZWebserviceSoap11::MontarCorpoRequisicao(corpo, ASoapAction, ANameSpaces,
                                                           ACabecalho);
}

// The order matters: line breaks are marked while the answer is still escaped, and LimparRetorno
// comes last because its final step removes the line breaks that remain.
std::string TRAZeROVaZWebserviceFiorilli200::TratarXmlRetornado(const std::string& ARetorno) {
  if (CorpoSoapVazio(ARetorno)) return "";
  // blanks between tags are no text: they go before the line feeds left in texts are marked
  std::string t =
      fiorilli::SemBrancosEntreTags(TRAZeROVaZWebserviceSoap11::TratarXmlRetornado(ARetorno));
  // Entity and line feed are marked separately, so "x&#xD;" followed by a line feed and "y" gives
  // two markers between "x" and "y".
  for (const char* cr : {"&#xd;", "&#xD;"}) t = SubstituirTexto(t, cr, fiorilli::kQuebra);
  // Trimming first keeps line feeds around the whole document from becoming markers outside the
  // root element.
  t = SubstituirTexto(Trim(t), "\n", fiorilli::kQuebra);
  return LimparRetorno(t, {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::PrefixosNamespace,
                           TPassoLimpeza::QuebrasDeLinha});
}

// The base runs first, so that the values set here are the ones that stand.
void TRAVeZAZaProviderFiorilli200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  ConfigGeral().QuebradeLinha = fiorilli::kQuebra;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // Signing is switched on for these messages only while the choice is left to the provider;
  // another setting keeps the flags as they are.
  if (a.Assinaturas == TAssinaturas::taConfigProvedor)
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
        true;
  // The batch's versao is the city's layout (its 2.01 cities write "2.01"); the 2.01 messages
  // are validated with ABRASF's 2.01 package; no 2.00 package is shipped.
  const TVersaoNFSe v = RAVeZAZa().Configuracoes().Geral().Versao();
  if (v == TVersaoNFSe::ve201) {
    abrasf2descricao::DefinirVersao(*this, "2.01");
    DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
  } else {
    ConfigSchemas().Validar = false;
  }
}

// Names the 2.01 folder whatever the layout; for layouts other than ve201 validation is already
// off.
std::string TRAVeZAZaProviderFiorilli200::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

// Rewrites the batch number in R before the base builds the request from it: " 00123 " becomes
// "123", while "", "12A" and "-5" become "0".
void TRAVeZAZaProviderFiorilli200::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  const std::string n = Trim(R.NumeroLote);
  long long valor = 0;
  // With at most 18 digits the value always fits a long long, whose maximum has 19, so std::stoll
  // cannot throw out of range; the digits-only test rules out its other exception.
  if (!n.empty() && n.size() <= 18 && SomenteNumeros(n) == n) valor = std::stoll(n);
  R.NumeroLote = std::to_string(valor);
  TRAVeZAZaProviderABRASFv2::MontarPedidoEmite(R);
}

void RegistrarProvedorFiorilli() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFiorilli, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFiorilli200>);
}
