#include "nfse/providers/abrasfv1classicos/Classicos.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Nomes.h"
#include "platform/ZUZaUtil.h"

namespace classicos {
namespace {

TOperacaoSoap Linha(TFormaCorpo AForma, const std::string& AElemento, const std::string& AParte,
                    TTratamento ATratamento, const std::string& AAcao,
                    std::vector<std::string> ACaminho, std::vector<std::string> ANameSpaces) {
  TOperacaoSoap o;
  o.Forma = AForma;
  o.Elemento = AElemento;
  o.ParteDados = AParte;
  o.Tratamento = ATratamento;
  o.SoapAction = AAcao;
  o.Caminho = std::move(ACaminho);
  o.NameSpaces = std::move(ANameSpaces);
  return o;
}

std::string Declaracao(const std::string& APrefixo, const std::string& ANs) {
  return "xmlns:" + APrefixo + "=\"" + ANs + "\"";
}

// The document element of each message in Tinus 1.00.
struct TNomeArg {
  TMetodo Metodo;
  const char* Nome;
};
constexpr TNomeArg kNomesArg[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio"},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio"},
};

// Start and end tags of ADe renamed to APara (a name that only begins with ADe is kept).
std::string RenomearElemento(std::string AXml, const std::string& ADe, const std::string& APara) {
  for (const char* fim : {" ", ">", "/"}) {
    AXml = SubstituirTexto(AXml, "<" + ADe + fim, "<" + APara + fim);
    AXml = SubstituirTexto(AXml, "</" + ADe + fim, "</" + APara + fim);
  }
  return AXml;
}

}  // namespace
}  // namespace classicos

using abrasf::Escolher;
using classicos::Declaracao;
using classicos::Linha;

// --- clients ---------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSSalvador::Operacao(TMetodo AMetodo) const {
  const std::string tem = classicos::kServicoDotNet;
  auto linha = [&](const char* op, const char* parte, const char* acao, const char* resultado,
                   const char* resposta) {
    return Linha(TFormaCorpo::UmaParte, std::string("tem:") + op, std::string("tem:") + parte,
                 TTratamento::CDATA, tem + acao, {resultado, resposta}, {Declaracao("tem", tem)});
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return linha("EnviarLoteRPS", "loteXML", "IEnvioLoteRPS/EnviarLoteRPS", "EnviarLoteRPSResult",
                   "EnviarLoteRpsResposta");
    case TMetodo::tmConsultarLote:
      return linha("ConsultarLoteRPS", "loteXML", "IConsultaLoteRPS/ConsultarLoteRPS",
                   "ConsultarLoteRPSResult", "ConsultarLoteRpsResposta");
    case TMetodo::tmConsultarSituacao:
      return linha("ConsultarSituacaoLoteRPS", "loteXML",
                   "IConsultaSituacaoLoteRPS/ConsultarSituacaoLoteRPS",
                   "ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta");
    case TMetodo::tmConsultarNFSePorRps:
      return linha("ConsultarNfseRPS", "consultaxml", "IConsultaNfseRPS/ConsultarNfseRPS",
                   "ConsultarNfseRPSResult", "ConsultarNfseRpsResposta");
    case TMetodo::tmConsultarNFSe:
      return linha("ConsultarNfse", "consultaxml", "IConsultaNfse/ConsultarNfse",
                   "ConsultarNfseResult", "ConsultarNfseResposta");
    default:
      return std::nullopt;
  }
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSSalvador::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

// The operations are under the prefix nfse, and nfse is what the envelope declares.
std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSSJP::Operacao(TMetodo AMetodo) const {
  auto linha = [&](const char* op, const char* resposta) {
    TOperacaoSoap o = Linha(TFormaCorpo::CabecalhoEDados, std::string("nfse:nfse_") + op, "arg1",
                            TTratamento::Escapado, op, {"return", resposta},
                            {Declaracao("nfse", classicos::kSJP)});
    o.ParteCabecalho = "arg0";
    return o;
  };
  return Escolher(
      AMetodo,
      {{TMetodo::tmRecepcionar, "RecepcionarLoteRpsV3", "EnviarLoteRpsResposta"},
       {TMetodo::tmConsultarLote, "ConsultarLoteRpsV3", "ConsultarLoteRpsResposta"},
       {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsV3",
        "ConsultarSituacaoLoteRpsResposta"},
       {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRpsV3", "ConsultarNfseRpsResposta"},
       {TMetodo::tmConsultarNFSe, "ConsultarNfseV3", "ConsultarNfseResposta"},
       {TMetodo::tmCancelarNFSe, "CancelarNfseV3", "CancelarNfseResposta"}},
      linha);
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSSJP::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::PrefixosNamespace};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceLexsom::Operacao(TMetodo AMetodo) const {
  const std::string ns = classicos::kServicoDotNet;
  auto linha = [&](const std::string& op, const char* resposta) {
    TOperacaoSoap o = Linha(TFormaCorpo::UmaParte, op, "xml", TTratamento::Intacto, ns + op,
                            {op + "Result", resposta}, {});
    o.Declaracao = " xmlns=\"" + ns + "\"";
    return o;
  };
  return Escolher(
      AMetodo,
      {{TMetodo::tmRecepcionar, "RecebeLoteRPS", "EnviarLoteRpsResposta"},
       {TMetodo::tmConsultarLote, "ConsultarLoteRPS", "ConsultarLoteRpsResposta"},
       {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRPS",
        "ConsultarSituacaoLoteRpsResposta"},
       {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSEPorRPS", "ConsultarNfseRpsResposta"},
       {TMetodo::tmConsultarNFSe, "ConsultaNFSE", "ConsultarNfseResposta"},
       {TMetodo::tmCancelarNFSe, "CancelamentoNFSE", "CancelarNfseResposta"}},
      linha);
}

// A reply whose result is escaped is read as markup too.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceLexsom::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceMetropolisWeb::Operacao(TMetodo AMetodo) const {
  // "<end:Op><OpRequest><nfseCabecMsg>...</nfseCabecMsg><nfseDadosMsg>...</nfseDadosMsg>
  // </OpRequest></end:Op>", both parts escaped
  auto linha = [&](const std::string& op, const char* resposta) {
    TOperacaoSoap o = Linha(TFormaCorpo::CabecalhoEDados, "end:" + op, "nfseDadosMsg",
                            TTratamento::Escapado, "", {op + "Response", "outputXML", resposta},
                            {Declaracao("end", classicos::kMetropolisWeb)});
    o.Envoltorio = op + "Request";
    return o;
  };
  return Escolher(
      AMetodo,
      {{TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
       {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
       {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps",
        "ConsultarSituacaoLoteRpsResposta"},
       {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
       {TMetodo::tmConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta"},
       {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"}},
      linha);
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceMetropolisWeb::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSpeedGov::Operacao(TMetodo AMetodo) const {
  auto linha = [&](const std::string& op, const char* resposta) {
    TOperacaoSoap o =
        Linha(TFormaCorpo::CabecalhoEDados, "nfse:" + op, "parameters", TTratamento::Escapado, "",
              {"return", resposta}, {Declaracao("nfse", kNameSpaceABRASFv1)});
    o.ParteCabecalho = "header";
    return o;
  };
  return Escolher(
      AMetodo,
      {{TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsResposta"},
       {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
       {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps",
        "ConsultarSituacaoLoteRpsResposta"},
       {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
       {TMetodo::tmConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta"},
       {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"}},
      linha);
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSpeedGov::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::PrefixosNamespace};
}

namespace {
bool Tinus102(const TConfiguracoesNFSe* AConfiguracoes) {
  return AConfiguracoes && AConfiguracoes->Geral().Versao() == TVersaoNFSe::ve102;
}
}  // namespace

std::string TRAZeROVaZWebserviceTinus::NameSpace() const {
  std::string ns = Homologacao() ? classicos::kTinusHomologacao : classicos::kTinusProducao;
  if (Tinus102(FPConfiguracoes)) ns = kNameSpaceABRASFv2;
  return Declaracao("tin", ns);
}

std::string TRAZeROVaZWebserviceTinus::SoapAction() const {
  return std::string(Tinus102(FPConfiguracoes) ? kNameSpaceABRASFv2 : classicos::kTinusProducao) +
         "/WSNFSE.";
}

// The result element holds the ABRASF reply: the path goes on to it.
std::optional<TOperacaoSoap> TRAZeROVaZWebserviceTinus::Operacao(TMetodo AMetodo) const {
  auto linha = [&](const std::string& op, const char* resposta) {
    return Linha(TFormaCorpo::Nua, "tin:" + op, "", TTratamento::Intacto,
                 SoapAction() + op + "." + op, {op + "Result", resposta}, {NameSpace()});
  };
  return Escolher(
      AMetodo,
      {{TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
       {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
       {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps",
        "ConsultarSituacaoLoteRpsResposta"},
       {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
       {TMetodo::tmConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta"},
       {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"}},
      linha);
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceTinus::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProviderISSSalvador::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // no package of Salvador is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderISSSalvador::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  R.Erros.Adicionar("X001", nfse_erros::X001);
  RAVeZAZa().SetStatus(TStatusRAVeZAZa::stNFSeIdle);
}

void TRAVeZAZaProviderISSSalvador::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  const TZUZaTipoCampo antes = FpFormatoDataRecebimento;
  FpFormatoDataRecebimento = TZUZaTipoCampo::tcDatVcto;
  TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(R);
  FpFormatoDataRecebimento = antes;
}

void TRAVeZAZaProviderISSSJP::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  const std::string s = classicos::kSJP;
  TConfigMsgDados& m = ConfigMsgDados();
  m.PrefixoTS = "tipos";
  m.XmlRps.xmlns = s + "/tipos_v03.xsd";
  m.LoteRps.xmlns = s + "/servico_enviar_lote_rps_envio_v03.xsd";
  m.ConsultarSituacao.xmlns = s + "/servico_consultar_situacao_lote_rps_envio_v03.xsd";
  m.ConsultarLote.xmlns = s + "/servico_consultar_lote_rps_envio_v03.xsd";
  m.ConsultarNFSeRps.xmlns = s + "/servico_consultar_nfse_rps_envio_v03.xsd";
  m.ConsultarNFSe.xmlns = s + "/servico_consultar_nfse_envio_v03.xsd";
  m.CancelarNFSe.xmlns = s + "/servico_cancelar_nfse_envio_v03.xsd";
  m.DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + s +
                     "/cabecalho_v03.xsd\"><versaoDados>3</versaoDados></ns2:cabecalho>";
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
  DefinirSchemaUnico("***");
  TConfigSchemas& e = ConfigSchemas();
  e.Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
  e.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v03.xsd";
  e.ConsultarLote = "servico_consultar_lote_rps_envio_v03.xsd";
  e.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v03.xsd";
  e.ConsultarNFSe = "servico_consultar_nfse_envio_v03.xsd";
  e.CancelarNFSe = "servico_cancelar_nfse_envio_v03.xsd";
  // no package of ISSSJP is shipped: without it every request would fail before it is sent
  e.Validar = false;
}

void TRAVeZAZaProviderLexsom::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Identificador = "id";
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  // no package of Lexsom is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderMetropolisWeb::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  // no package of MetropolisWeb is shipped: without it every request would fail before it is
  // sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderSpeedGov::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  const std::string g = classicos::kSpeedGov;
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "p";
  m.PrefixoTS = "p1";
  m.XmlRps.xmlns = g + "/tipos_v1.xsd";
  m.LoteRps.xmlns = g + "/enviar_lote_rps_envio_v1.xsd";
  m.ConsultarSituacao.xmlns = g + "/consultar_situacao_lote_rps_envio_v1.xsd";
  m.ConsultarLote.xmlns = g + "/consultar_lote_rps_envio_v1.xsd";
  m.ConsultarNFSeRps.xmlns = g + "/consultar_nfse_rps_envio_v1.xsd";
  m.ConsultarNFSe.xmlns = g + "/consultar_nfse_envio_v1.xsd";
  m.CancelarNFSe.xmlns = g + "/cancelar_nfse_envio_v1.xsd";
  m.DadosCabecalho = "<p:cabecalho versao=\"1\" xmlns:p=\"" + g +
                     "/cabecalho_v1.xsd\"><versaoDados>1</versaoDados></p:cabecalho>";
  DefinirSchemaUnico("***");
  TConfigSchemas& e = ConfigSchemas();
  e.Recepcionar = "enviar_lote_rps_envio_v1.xsd";
  e.ConsultarSituacao = "consultar_situacao_lote_rps_envio_v1.xsd";
  e.ConsultarLote = "consultar_lote_rps_envio_v1.xsd";
  e.ConsultarNFSeRps = "consultar_nfse_rps_envio_v1.xsd";
  e.ConsultarNFSe = "consultar_nfse_envio_v1.xsd";
  e.CancelarNFSe = "cancelar_nfse_envio_v1.xsd";
}

void TRAVeZAZaProviderSpeedGov::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                          TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv1::MontarMensagemCancelaNFSe(R, P);
  R.ArquivoEnvio = classicos::RenomearElemento(R.ArquivoEnvio, P.Prefixo + "Pedido", "Pedido");
}

// --- Tinus -----------------------------------------------------------------------------------

void TRAVeZAZaProviderTinus::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  DefinirNameSpaceUnico(classicos::kTinusProducao);
  DefinirSchemaUnico("nfsetinus.xsd");
  // no package of Tinus is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderTinus102::DefinirConfiguracao() {
  TRAVeZAZaProviderTinus::DefinirConfiguracao();
  ConfigGeral().Identificador = "Id";
  DefinirNameSpaceUnico(kNameSpaceABRASFv2);
  DefinirSchemaUnico("nfse.xsd");
  ConfigSchemas().Validar = false;  // no package of Tinus, as for the older layouts
}

std::string TRAVeZAZaProviderTinus::NameSpaceDasMensagens() {
  return RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2
             ? classicos::kTinusHomologacao
             : classicos::kTinusProducao;
}

std::string TRAVeZAZaProviderTinus102::NameSpaceDasMensagens() { return kNameSpaceABRASFv2; }

namespace {
// The document element name of a service in Tinus 1.00: "Arg"; else its own.
void NomesDosDocumentos(TConfigMsgDados& m, bool AArg) {
  m.LoteRps.DocElemento = AArg ? "Arg" : "EnviarLoteRpsEnvio";
  m.ConsultarSituacao.DocElemento = AArg ? "Arg" : "ConsultarSituacaoLoteRpsEnvio";
  m.ConsultarLote.DocElemento = AArg ? "Arg" : "ConsultarLoteRpsEnvio";
  m.ConsultarNFSeRps.DocElemento = AArg ? "Arg" : "ConsultarNfseRpsEnvio";
  m.ConsultarNFSe.DocElemento = AArg ? "Arg" : "ConsultarNfseEnvio";
  m.CancelarNFSe.DocElemento = AArg ? "Arg" : "CancelarNfseEnvio";
}
}  // namespace

// The environment's namespace and the 1.00 names go into the message as it is built, so what
// is signed is what is sent.
#define NFSE_TINUS(Servico, TResposta, TM)                                           \
  void TRAVeZAZaProviderTinus::MontarPedido##Servico(TResposta& R) {                 \
    DefinirNameSpaceUnico(NameSpaceDasMensagens());                                  \
    const bool arg = ConfigGeral().Versao == TVersaoNFSe::ve100;                     \
    NomesDosDocumentos(ConfigMsgDados(), false);                                     \
    TRAVeZAZaProviderABRASFv1::MontarPedido##Servico(R);                             \
    NomesDosDocumentos(ConfigMsgDados(), arg);                                       \
    if (!arg) return;                                                                \
    for (const auto& n : classicos::kNomesArg)                                       \
      if (n.Metodo == TM)                                                            \
        R.ArquivoEnvio = classicos::RenomearElemento(R.ArquivoEnvio, n.Nome, "Arg"); \
  }
NFSE_TINUS(Emite, TNFSeEmiteResponse, TMetodo::tmRecepcionar)
NFSE_TINUS(ConsultaSituacao, TNFSeConsultaSituacaoResponse, TMetodo::tmConsultarSituacao)
NFSE_TINUS(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, TMetodo::tmConsultarLote)
NFSE_TINUS(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, TMetodo::tmConsultarNFSePorRps)
NFSE_TINUS(ConsultaNFSe, TNFSeConsultaNFSeResponse, TMetodo::tmConsultarNFSe)
NFSE_TINUS(CancelaNFSe, TNFSeCancelaNFSeResponse, TMetodo::tmCancelarNFSe)
#undef NFSE_TINUS

void TRAVeZAZaProviderTinus::ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  const std::string enviado = R.ArquivoEnvio;
  std::string abrasf = enviado;
  for (const auto& n : classicos::kNomesArg)
    if (n.Metodo == AMetodo) abrasf = classicos::RenomearElemento(abrasf, "Arg", n.Nome);
  if (NameSpaceDasMensagens() == classicos::kTinusHomologacao)
    abrasf =
        SubstituirTexto(abrasf, classicos::kTinusHostHomologacao, classicos::kTinusHostProducao);
  R.ArquivoEnvio = abrasf;
  DefinirNameSpaceUnico(NameSpaceDasMensagens() == kNameSpaceABRASFv2 ? kNameSpaceABRASFv2
                                                                      : classicos::kTinusProducao);
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(R, AMetodo);
  R.ArquivoEnvio = enviado;
}

void RegistrarProvedoresABRASFv1Classicos() {
  using M = TRAZeROVaZProviderManager;
  M::Registrar(TnfseProvedor::proISSSalvador, std::nullopt,
               CriarProvider<TRAVeZAZaProviderISSSalvador>);
  M::Registrar(TnfseProvedor::proISSSJP, std::nullopt, CriarProvider<TRAVeZAZaProviderISSSJP>);
  M::Registrar(TnfseProvedor::proLexsom, std::nullopt, CriarProvider<TRAVeZAZaProviderLexsom>);
  M::Registrar(TnfseProvedor::proMetropolisWeb, std::nullopt,
               CriarProvider<TRAVeZAZaProviderMetropolisWeb>);
  M::Registrar(TnfseProvedor::proSpeedGov, std::nullopt, CriarProvider<TRAVeZAZaProviderSpeedGov>);
  M::Registrar(TnfseProvedor::proTinus, TVersaoNFSe::ve100, CriarProvider<TRAVeZAZaProviderTinus>);
  M::Registrar(TnfseProvedor::proTinus, TVersaoNFSe::ve101, CriarProvider<TRAVeZAZaProviderTinus>);
  M::Registrar(TnfseProvedor::proTinus, TVersaoNFSe::ve102,
               CriarProvider<TRAVeZAZaProviderTinus102>);
}
