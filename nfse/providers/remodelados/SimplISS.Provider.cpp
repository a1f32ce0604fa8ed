#include "nfse/providers/remodelados/SimplISS.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace simpliss {

std::string NameSpaceServico() { return std::string(kDominio) + "/Sistema.Ws.Nfse"; }
std::string NameSpaceDados() { return std::string(kDominio) + "/Sistema.Ws.Nfse.Cn"; }
std::string NameSpaceMensagem() { return std::string(kDominio) + "/Nfse/arquivos/nfse_3.xsd"; }

namespace {

using enum TnfseRegimeEspecialTributacao;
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
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return "<sis:pParam><sis1:P1>" + EscaparXml(e.WSUser) + "</sis1:P1><sis1:P2>" +
         EscaparXml(e.WSSenha) + "</sis1:P2></sis:pParam>";
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSimplISS::Operacao(TMetodo AMetodo) const {
  auto linha = [](const std::string& op) {
    TOperacaoSoap o;
    o.Elemento = "sis:" + op;
    o.Forma = TFormaCorpo::Nua;
    o.Tratamento = TTratamento::Intacto;
    o.SoapAction = simpliss::NameSpaceServico() + "/INfseService/" + op;
    o.Caminho = {op + "Result"};
    o.NameSpaces = {"xmlns:sis=\"" + simpliss::NameSpaceServico() + "\"",
                    "xmlns:sis1=\"" + simpliss::NameSpaceDados() + "\"",
                    "xmlns:nfse=\"" + simpliss::NameSpaceMensagem() + "\""};
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return linha("RecepcionarLoteRps");
    case TMetodo::tmConsultarSituacao:
      return linha("ConsultarSituacaoLoteRps");
    case TMetodo::tmConsultarLote:
      return linha("ConsultarLoteRps");
    case TMetodo::tmConsultarNFSePorRps:
      return linha("ConsultarNfsePorRps");
    case TMetodo::tmConsultarNFSe:
      return linha("ConsultarNfse");
    case TMetodo::tmCancelarNFSe:
      return linha("CancelarNfse");
    default:
      return std::nullopt;
  }
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSimplISS::PassosLimpeza() const {
  return {TPassoLimpeza::PrefixosNamespace};
}

// The ABRASF 2.x operations but the synchronous batch; the queries by range and by RPS named
// without "Por".
std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSimplISS203::Operacao(TMetodo AMetodo) const {
  std::optional<abrasf2x::TOpAbrasf> op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op || AMetodo == TMetodo::tmRecepcionarSincrono) return std::nullopt;
  const std::string acao = SubstituirTexto(op->Op, "NfsePor", "Nfse");
  TOperacaoSoap o;
  o.Elemento = "nfse:" + acao + "Request";
  o.SoapAction = std::string(remodelados::kServicoABRASFv2) + "/INfseService/" + acao;
  o.Caminho = {"outputXML", op->Resposta};
  o.NameSpaces = {std::string("xmlns:nfse=\"") + remodelados::kServicoABRASFv2 + "\""};
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSimplISS203::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace};
}

// --- 1.00 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderSimplISS::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().DetalharServico = true;
  DefinirNameSpaceUnico(simpliss::NameSpaceMensagem());
  ConfigMsgDados().Prefixo = ConfigMsgDados().PrefixoTS = "nfse";
  DefinirSchemaUnico("nfse_3.xsd");
}

void TRAVeZAZaProviderSimplISS::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(Response, aMetodo);
  if (Response.Erros.Count() > 0) return;
  const char* doc = nullptr;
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
      return;
  }
  const std::string nome = doc;
  std::string conteudo;
  if (!remodelados::Conteudo(
          Response.ArquivoEnvio,
          "<nfse:" + nome + " xmlns:nfse=\"" + EscaparXml(simpliss::NameSpaceMensagem()) + "\">",
          "</nfse:" + nome + ">", conteudo, Response))
    return;
  Response.ArquivoEnvio = "<sis:" + nome + ">" + conteudo + "</sis:" + nome + ">";
}

// --- 2.03 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderSimplISS203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigMsgDados().GerarNSLoteRps = true;
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

REMODELADOS_CODIGOS(TRAVeZAZaProviderSimplISS203, RegimeEspecialTributacao,
                    TnfseRegimeEspecialTributacao, simpliss::kRegime)

void RegistrarProvedoresSimplISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSimplISS, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderSimplISS>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSimplISS, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderSimplISS203>);
}
