#include "nfse/providers/remodelados/ISSNet.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace issnet {

std::string NameSpaceEsquema(const std::string& AArquivo) {
  return std::string(kDominio) + "/webserviceabrasf/vsd/" + AArquivo;
}

std::string NameSpaceServico() { return std::string(kDominio) + "/webservice/nfd"; }

}  // namespace issnet

using abrasf::Tag;

// --- clients ---------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSNet::Operacao(TMetodo AMetodo) const {
  auto linha = [](const std::string& op, const char* resposta) {
    TOperacaoSoap o;
    o.Elemento = op;
    o.Declaracao = " xmlns=\"" + issnet::NameSpaceServico() + "\"";
    o.Forma = TFormaCorpo::UmaParte;
    o.ParteDados = "xml";
    o.SoapAction = issnet::NameSpaceServico() + "/" + op;
    o.Caminho = {op + "Result", resposta};
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return linha("RecepcionarLoteRps", "EnviarLoteRpsResposta");
    case TMetodo::tmConsultarLote:
      return linha("ConsultarLoteRps", "ConsultarLoteRpsResposta");
    case TMetodo::tmConsultarSituacao:
      return linha("ConsultaSituacaoLoteRPS", "ConsultarSituacaoLoteRpsResposta");
    case TMetodo::tmConsultarNFSePorRps:
      return linha("ConsultarNFSePorRPS", "ConsultarNfseRpsResposta");
    case TMetodo::tmConsultarNFSe:
      return linha("ConsultarNfse", "ConsultarNfseResposta");
    case TMetodo::tmCancelarNFSe:
      return linha("CancelarNfse", "CancelarNfseResposta");
    default:
      return std::nullopt;
  }
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSNet::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::PrefixosNamespace,
          TPassoLimpeza::QuebrasDeLinha};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceISSNet204::Operacao(TMetodo AMetodo) const {
  std::optional<abrasf2x::TOpAbrasf> op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  TOperacaoSoap o;
  o.Elemento = "nfse:" + op->Op;
  o.Tratamento = TTratamento::Intacto;
  o.SoapAction = std::string(remodelados::kServicoABRASFv2) + "/" + op->Op;
  o.Caminho = {AMetodo == TMetodo::tmSubstituirNFSe ? "SubstituirNfseResult" : op->Resposta};
  o.NameSpaces = {std::string("xmlns:nfse=\"") + remodelados::kServicoABRASFv2 + "\""};
  return o;
}

// An escaped reply is unescaped one level by parsing, which keeps a "&" of a value escaped.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSNet204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::QuebrasDeLinha};
}

// --- 1.00 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderISSNet::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  using issnet::NameSpaceEsquema;
  ConfigGeral().Identificador.clear();
  TConfigMsgDados& m = ConfigMsgDados();
  m.PrefixoTS = "tc";
  m.XmlRps.xmlns = NameSpaceEsquema("tipos_complexos.xsd");
  m.LoteRps.xmlns = NameSpaceEsquema("servico_enviar_lote_rps_envio.xsd");
  m.ConsultarSituacao.xmlns = NameSpaceEsquema("servico_consultar_situacao_lote_rps_envio.xsd");
  m.ConsultarLote.xmlns = NameSpaceEsquema("servico_consultar_lote_rps_envio.xsd");
  m.ConsultarNFSeRps.xmlns = NameSpaceEsquema("servico_consultar_nfse_rps_envio.xsd");
  m.ConsultarNFSe.xmlns = NameSpaceEsquema("servico_consultar_nfse_envio.xsd");
  m.CancelarNFSe.xmlns = NameSpaceEsquema("servico_cancelar_nfse_envio.xsd");
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;

  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio.xsd";
  s.Validar = true;

  FpNameSpaceCanc = " xmlns:ts=\"" + NameSpaceEsquema("tipos_simples.xsd") + "\" xmlns:tc=\"" +
                    NameSpaceEsquema("tipos_complexos.xsd") + "\" xmlns:p1=\"" +
                    NameSpaceEsquema("servico_cancelar_nfse_envio.xsd") + "\"";
}

void TRAVeZAZaProviderISSNet::Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmCancelarNFSe) return;
  remodelados::EnvolverPrimeiro(R.ArquivoEnvio, "tc:Cnpj", "tc:CpfCnpj", R);
}

void TRAVeZAZaProviderISSNet::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                        TNFSeParamsResponse& P) {
  const std::string p2 = "tc:";
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const TInfCancelamento& c = R.InfCancelamento;
  const std::string ident = Tag(p2, "Numero", EscaparXml(c.NumeroNFSe)) +
                            Tag(p2, "Cnpj", SomenteNumeros(e.CNPJ)) +
                            MontarTagInscricaoMunicipal(e.InscMun, p2) +
                            Tag(p2, "CodigoMunicipio", EscaparXml(ConfigGeral().CodIBGE));
  R.ArquivoEnvio =
      "<p1:CancelarNfseEnvio" + FpNameSpaceCanc + "><Pedido>" +
      Tag(p2, "InfPedidoCancelamento",
          Tag(p2, "IdentificacaoNfse", ident) +
              Tag(p2, "CodigoCancelamento", EscaparXml(c.CodCancelamento)) + P.Motivo) +
      "</Pedido></p1:CancelarNfseEnvio>";
}

// --- 2.04 ------------------------------------------------------------------------------------

void TRAVeZAZaProviderISSNet204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe =
          a.RpsGerarNFSe = a.SubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "1.00";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

std::string TRAVeZAZaProviderISSNet204::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  switch (t) {
    case TnfseNaturezaOperacao::no1:
      return "1 - Exigível";
    case TnfseNaturezaOperacao::no2:
      return "2 - Não Incidência";
    case TnfseNaturezaOperacao::no4:
      return "4 - Exportação";
    case TnfseNaturezaOperacao::no5:
      return "5 - Imunidade";
    case TnfseNaturezaOperacao::no6:
      return "6 - Exigibilidade Suspensa por Decisão Judicial";
    case TnfseNaturezaOperacao::no7:
      return "7 - Exigibilidade Suspensa por Processo Administrativo";
    default:
      return TRAVeZAZaProviderABRASFv2::NaturezaOperacaoDescricao(t);
  }
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = abrasf::Envelope(
      P, Tag("", "Pedido", abrasf::IdentificacaoRps(R, P) + MontarPrestador("Prestador", "", "")));
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                                                    TNFSeParamsResponse& P) {
  R.ArquivoEnvio = "<ConsultarNfseFaixaEnvio" + P.NameSpace + ">" +
                   Tag("", "Pedido",
                       MontarPrestador("Prestador", "", "") + Tag("", "Faixa", P.Xml) +
                           Tag("", "Pagina", std::to_string(R.InfConsultaNFSe.Pagina))) +
                   "</ConsultarNfseFaixaEnvio>";
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = "<ConsultarNfseServicoPrestadoEnvio" + P.NameSpace + ">" +
                   Tag("", "Pedido",
                       MontarPrestador("Prestador", "", "") + P.Xml +
                           Tag("", "Pagina", std::to_string(R.InfConsultaNFSe.Pagina))) +
                   "</ConsultarNfseServicoPrestadoEnvio>";
}

void TRAVeZAZaProviderISSNet204::MontarMensagemConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = "<ConsultarNfseServicoTomadoEnvio" + P.NameSpace + ">" +
                   Tag("", "Pedido",
                       MontarPrestador("Consulente", "", "") + P.Xml +
                           Tag("", "Pagina", std::to_string(R.InfConsultaNFSe.Pagina))) +
                   "</ConsultarNfseServicoTomadoEnvio>";
}

void RegistrarProvedoresISSNet() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNet, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderISSNet>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNet, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderISSNet204>);
}
