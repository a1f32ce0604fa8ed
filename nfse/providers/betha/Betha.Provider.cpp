#include "nfse/providers/betha/Betha.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace betha {

namespace {
std::string Abertura(const std::string& AElemento) {
  return "<" + AElemento + " xmlns=\"" + kNameSpace + "\">";
}
}  // namespace

std::string Conteudo(const std::string& AXml, const std::string& AElemento) {
  const std::string abre = Abertura(AElemento);
  const size_t i = AXml.find(abre);
  if (i == std::string::npos) return "";
  const size_t ini = i + abre.size();
  const size_t fim = AXml.find("</" + AElemento + ">", ini);
  return AXml.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
}

std::string ComPrefixoNs3(const std::string& AXml, const std::string& AElemento) {
  return "<ns3:" + AElemento + " xmlns:ns3=\"" + kNameSpace + "\">" + Conteudo(AXml, AElemento) +
         "</ns3:" + AElemento + ">";
}

}  // namespace betha

// --- clients ---------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceBetha::Operacao(TMetodo AMetodo) const {
  auto linha = [](const char* resposta) {
    TOperacaoSoap o;
    o.Forma = TFormaCorpo::SoMensagem;
    o.Caminho = {resposta};
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return linha("EnviarLoteRpsResposta");
    case TMetodo::tmConsultarSituacao:
      return linha("ConsultarSituacaoLoteRpsResposta");
    case TMetodo::tmConsultarLote:
      return linha("ConsultarLoteRpsResposta");
    case TMetodo::tmConsultarNFSePorRps:
      return linha("ConsultarNfseRpsResposta");
    case TMetodo::tmConsultarNFSe:
      return linha("ConsultarNfseResposta");
    case TMetodo::tmCancelarNFSe:
      return linha("CancelarNfseResposta");
    default:
      return std::nullopt;
  }
}

// An "&amp;" of a reply is read as XML reads it: the "&" it stands for.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceBetha::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::PrefixosNamespace,
          TPassoLimpeza::QuebrasDeLinha};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceBetha202::Operacao(TMetodo AMetodo) const {
  auto linha = [](const char* op, const char* acao, const char* resposta) {
    TOperacaoSoap o;
    o.Elemento = std::string("tns:") + op;
    o.SoapAction = acao;
    o.Caminho = {"return", resposta};
    o.NameSpaces = {std::string("xmlns:tns=\"") + betha::kNameSpace + "\""};
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return linha("RecepcionarLoteRps", "RecepcionarLoteRpsEnvio", "EnviarLoteRpsResposta");
    case TMetodo::tmRecepcionarSincrono:
      return linha("RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoEnvio",
                   "EnviarLoteRpsSincronoResposta");
    case TMetodo::tmGerar:
      return linha("GerarNfse", "GerarNfseEnvio", "GerarNfseResposta");
    case TMetodo::tmConsultarLote:
      return linha("ConsultarLoteRps", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta");
    case TMetodo::tmConsultarNFSePorFaixa:
      return linha("ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio", "ConsultarNfseFaixaResposta");
    case TMetodo::tmConsultarNFSePorRps:
      return linha("ConsultarNfsePorRps", "ConsultarNfseRpsEnvio", "ConsultarNfseRpsResposta");
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return linha("ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoEnvio",
                   "ConsultarNfseServicoPrestadoResposta");
    case TMetodo::tmConsultarNFSeServicoTomado:
      return linha("ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoEnvio",
                   "ConsultarNfseServicoTomadoResposta");
    case TMetodo::tmCancelarNFSe:
      return linha("CancelarNfse", "CancelarNfseEnvio", "CancelarNfseResposta");
    case TMetodo::tmSubstituirNFSe:
      return linha("SubstituirNfse", "SubstituirNfseEnvio", "SubstituirNfseResposta");
    default:
      return std::nullopt;
  }
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceBetha202::PassosLimpeza() const {
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags};
}

// --- layout 1.00 -----------------------------------------------------------------------------

void TRAVeZAZaProviderBetha::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().DetalharServico = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  DefinirNameSpaceUnico(betha::kNameSpace);
  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSeRps.DocElemento = "ConsultarNfsePorRpsEnvio";
  m.XmlRps.xmlns.clear();

  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio_v01.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v01.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio_v01.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v01.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio_v01.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio_v01.xsd";
  s.Validar = true;
}

// Each message's root takes the "ns3" prefix; a check of the base that failed still leaves the
// empty root (the template stops before signing).
void TRAVeZAZaProviderBetha::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "EnviarLoteRpsEnvio");
}

void TRAVeZAZaProviderBetha::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaSituacao(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarSituacaoLoteRpsEnvio");
}

void TRAVeZAZaProviderBetha::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaLoteRps(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarLoteRpsEnvio");
}

void TRAVeZAZaProviderBetha::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaNFSeporRps(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarNfsePorRpsEnvio");
}

void TRAVeZAZaProviderBetha::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoConsultaNFSe(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "ConsultarNfseEnvio");
}

// The root takes the "ns3" prefix before the signing, which signs "Pedido" in place: the
// signature lies inside "Pedido" and holds for the message as it is sent.
void TRAVeZAZaProviderBetha::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  TRAVeZAZaProviderABRASFv1::MontarPedidoCancelaNFSe(R);
  R.ArquivoEnvio = betha::ComPrefixoNs3(R.ArquivoEnvio, "CancelarNfseEnvio");
}

// --- layout 2.02 -----------------------------------------------------------------------------

void TRAVeZAZaProviderBetha202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  DefinirNameSpaceUnico(betha::kNameSpace);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v202.xsd");
}

std::string TRAVeZAZaProviderBetha202::AtributoIdLote(const std::string& ANumLote) {
  return " " + ConfigGeral().Identificador + "=\"lote" + EscaparXml(ANumLote) + "\"";
}

void RegistrarProvedoresBetha() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderBetha>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderBetha202>);
}
