#include "nfse/providers/abrasf2x/Asten.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

// The operation's namespace ends with a slash; its SOAPAction has one slash only.
const TLinhaOperacao kAsten[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincrono",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"return", "outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRps",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"return", "outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixa",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"return", "outputXML", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestado",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomado",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfse",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/GerarNfse",
      .Caminho = {"return", "outputXML", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/CancelarNfse",
      .Caminho = {"return", "outputXML", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfse",
      .Declaracao = " xmlns:nfse=\"http://www.abrasf.org.br/\"",
      .Envoltorio = "parameters",
      .SoapAction = "http://www.abrasf.org.br/SubstituirNfse",
      .Caminho = {"return", "outputXML", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceAsten202::Tabela() const { return kAsten; }

void TRAVeZAZaProviderAsten202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwChaveAutorizacao, "", {TServicoCredencial::scEmissao})};
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // No package of its own is shipped and ABRASF's does not describe its messages (its batch carries
  // a Token): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

// The batch of the base with the Token after the provider's identification.
void TRAVeZAZaProviderAsten202::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  if (R.ModoEnvio != TmodoEnvio::meLoteAssincrono && R.ModoEnvio != TmodoEnvio::meLoteSincrono) {
    R.ArquivoEnvio = abrasf::Envelope(P, P.Xml);
    return;
  }
  const std::string& p2 = P.Prefixo2;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  std::string ident = ConfigMsgDados().GerarPrestadorLoteRps
                          ? MontarPrestador("Prestador", p2, p2)
                          : MontarIdentificacao(e.CNPJ, e.InscMun, p2);
  ident += abrasf::Tag(p2, "Token", EscaparXml(e.WSChaveAutoriz));
  R.ArquivoEnvio = abrasf::Envelope(
      P, abrasf::GrupoLoteRps(P, R.NumeroLote, ident, RAVeZAZa().NotasFiscais().Count()));
}

void RegistrarProvedorAsten() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAsten, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAsten202>);
}
