#include "nfse/providers/webiss/WebISS.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

// --- clients ---------------------------------------------------------------------------------

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceWebISS::Operacao(TMetodo AMetodo) const {
  auto linha = [](const char* op, const char* resposta) {
    TOperacaoSoap o;
    o.Elemento = op;
    o.Declaracao = std::string(" xmlns=\"") + webiss::kServico + "\"";
    o.ParteCabecalho = "cabec";
    o.ParteDados = "msg";
    o.SoapAction = std::string(webiss::kServico) + "INfseServices/" + op;
    o.Caminho = {std::string(op) + "Result", resposta};
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return linha("RecepcionarLoteRps", "EnviarLoteRpsResposta");
    case TMetodo::tmConsultarSituacao:
      return linha("ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta");
    case TMetodo::tmConsultarLote:
      return linha("ConsultarLoteRps", "ConsultarLoteRpsResposta");
    case TMetodo::tmConsultarNFSePorRps:
      return linha("ConsultarNfsePorRps", "ConsultarNfseRpsResposta");
    case TMetodo::tmConsultarNFSe:
      return linha("ConsultarNfse", "ConsultarNfseResposta");
    case TMetodo::tmCancelarNFSe:
      return linha("CancelarNfse", "CancelarNfseResposta");
    default:
      return std::nullopt;
  }
}

// The text stays UTF-8: no step turns its bytes into another code page.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceWebISS::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceWebISS202::Operacao(TMetodo AMetodo) const {
  auto linha = [](const char* acao, const char* resposta) {
    TOperacaoSoap o;
    o.Elemento = std::string("nfse:") + acao + "Request";
    o.SoapAction = std::string(webiss::kServicoABRASFv2) + "/" + acao;
    o.Caminho = {"outputXML", resposta};
    o.NameSpaces = {std::string("xmlns:nfse=\"") + webiss::kServicoABRASFv2 + "\""};
    return o;
  };
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return linha("RecepcionarLoteRps", "EnviarLoteRpsResposta");
    case TMetodo::tmRecepcionarSincrono:
      return linha("RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta");
    case TMetodo::tmGerar:
      return linha("GerarNfse", "GerarNfseResposta");
    case TMetodo::tmConsultarLote:
      return linha("ConsultarLoteRps", "ConsultarLoteRpsResposta");
    case TMetodo::tmConsultarNFSePorFaixa:
      return linha("ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta");
    case TMetodo::tmConsultarNFSePorRps:
      return linha("ConsultarNfsePorRps", "ConsultarNfseRpsResposta");
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return linha("ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta");
    case TMetodo::tmConsultarNFSeServicoTomado:
      return linha("ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta");
    case TMetodo::tmCancelarNFSe:
      return linha("CancelarNfse", "CancelarNfseResposta");
    case TMetodo::tmSubstituirNFSe:
      return linha("SubstituirNfse", "SubstituirNfseResposta");
    default:
      return std::nullopt;
  }
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceWebISS202::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProviderWebISS::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().NumMaxRpsGerar = 3;
  ConfigAssinar().LoteRps = ConfigAssinar().RpsGerarNFSe = true;
  DefinirNameSpaceUnico(webiss::kMensagens);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");

  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio.xsd";
  s.GerarNFSe = "servico_gerar_nfse_envio.xsd";
  s.Validar = true;
}

void TRAVeZAZaProviderWebISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v2_02.xsd");
}

std::string TRAVeZAZaProviderWebISS202::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "abrasf_v2.02/";
}

void RegistrarProvedoresWebISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proWebISS, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderWebISS>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proWebISS, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderWebISS202>);
}
