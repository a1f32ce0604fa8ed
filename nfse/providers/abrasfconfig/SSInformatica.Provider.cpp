/*
 * Authenticates the requests of an ABRASF 2.03 provider with a WS-Security UsernameToken and
 * configures that provider. While a request body is built, DadosUsuario takes user, CNPJ and state
 * time from the configuration, draws a nonce number and passes them to CabecalhoSeguranca. That
 * function encodes nonce and password before calling IdToken, because the hash covers the encoded
 * texts. The resulting header replaces the one the caller passed to MontarCorpoRequisicao.
 */
#include "nfse/providers/abrasfconfig/SSInformatica.Provider.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace ssinformatica {

std::string IdToken(const std::string& ANonce, const std::string& ACriado,
                    const std::string& ASenha) {
  // The three texts are joined without separators, so their order alone fixes the hash; nonce and
  // password arrive already in Base64.
  const std::string dados = UTF8ParaWin1252(ANonce + ACriado + ASenha);
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(dados.data(), dados.size(), d, &n, EVP_sha1(), nullptr) != 1)
    throw EZEVaVArException("Erro ao calcular o SHA-1 do UsernameToken.");
  // The raw digest bytes are encoded, not their hex form: SHA-1 gives n = 20, so the result has 28
  // characters.
  return CodificarBase64(std::string(reinterpret_cast<const char*>(d), n));
}

std::string CabecalhoSeguranca(const std::string& AUsuario, unsigned ANumero,
                               const std::string& ACriado, const std::string& ACnpj) {
  // The number is encoded as decimal text: 12345 becomes MTIzNDU=.
  const std::string nonce = CodificarBase64(std::to_string(ANumero));
  const std::string senha = CodificarBase64(UTF8ParaWin1252(ACnpj));
  return std::string("<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"") + kWsse +
         "\" xmlns:wsu=\"" + kWsu + "\"><wsse:UsernameToken wsu:Id=\"UsernameToken-" +
         IdToken(nonce, ACriado, senha) + "\"><wsse:Username>" + EscaparXml(AUsuario) +
         "</wsse:Username><wsse:Password Type=\"" + kPasswordText + "\">" + senha +
         "</wsse:Password><wsse:Nonce EncodingType=\"" + kBase64Binary + "\">" + nonce +
         "</wsse:Nonce><wsu:Created>" + EscaparXml(ACriado) +
         "</wsu:Created></wsse:UsernameToken></wsse:Security>";
}

unsigned NumeroAleatorio() {
  // rejection keeps the numbers uniform
  constexpr unsigned kFaixa = 99999999u;
  // The largest multiple of kFaixa that fits: 4294967295 % 99999999 is 94967337, which leaves
  // 4199999958, or 42 full ranges. Below it each remainder comes from exactly 42 values; a draw at
  // or above it is discarded and repeated.
  constexpr unsigned kLimite = 0xFFFFFFFFu - (0xFFFFFFFFu % kFaixa);
  for (;;) {
    unsigned char b[4];
    if (RAND_bytes(b, sizeof b) != 1)
      throw EZEVaVArException("Erro ao gerar o Nonce do UsernameToken.");
    // Each byte is widened to unsigned first, since a promoted int shifted left by 24 could reach
    // its sign bit.
    const unsigned v =
        (unsigned{b[0]} << 24) | (unsigned{b[1]} << 16) | (unsigned{b[2]} << 8) | unsigned{b[3]};
    if (v < kLimite) return v % kFaixa;
  }
}

}  // namespace ssinformatica

// Created is the wall clock of the web services' state with that state's offset.
std::string TRAZeROVaZWebserviceSSInformatica203::DadosUsuario() const {
  std::string criado, usuario, cnpj;
  // Without a configuration the three texts stay empty and a header is still built.
  if (FPConfiguracoes) {
    const TWebServicesConf& w = FPConfiguracoes->WebServices();
    // One instant serves both the time and its offset, so the two agree even around a daylight
    // saving change.
    const TDateTime agora = DataHoraAtualDaSiglaUF(w.UF(), w.TimeZoneConf());
    criado = DataHoraParaISO(agora) + ObterTimeZone(w.UF(), agora, w.TimeZoneConf());
    usuario = FPConfiguracoes->Geral().Emitente.WSUser;
    cnpj = FPConfiguracoes->Geral().Emitente.CNPJ;
  }
  return ssinformatica::CabecalhoSeguranca(usuario, ssinformatica::NumeroAleatorio(), criado, cnpj);
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSSInformatica203::Tabela() const {
  return configurados::LinhasModeloAbrasf();
}

// The single note answers inside an nfseDadosMsg of its own.
void TRAZeROVaZWebserviceSSInformatica203::AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const {
  if (AMetodo == TMetodo::tmGerar) AOp.Caminho = {"outputXML", "nfseDadosMsg", "GerarNfseResposta"};
}

// The security header travels in the envelope's Header; the body keeps the ABRASF header.
std::string TRAZeROVaZWebserviceSSInformatica203::MontarCorpoRequisicao(
    const std::string& AMensagem, const std::string& ASoapAction,
    const std::vector<std::string>& ANameSpaces, const std::string&) {
  return TCliente::MontarCorpoRequisicao(AMensagem, ASoapAction, ANameSpaces, DadosUsuario());
}

void TRAVeZAZaProviderSSInformatica203::DefinirConfiguracao() {
  // The base runs first so that the values below replace its defaults.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario)};
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = true;
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe =
      a.CancelarNFSe = a.RpsGerarNFSe = a.LoteGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
          false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderSSInformatica203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void RegistrarProvedorSSInformatica() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSSInformatica, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSSInformatica203>);
}
