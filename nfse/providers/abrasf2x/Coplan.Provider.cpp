#include "nfse/providers/abrasf2x/Coplan.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace coplan {
namespace {

struct TOpCoplan {
  const char* Externa;  // the operation's name after "nfse_web_service."
  const char* Interna;  // the inner element, "...request"; the reply "...response"
};

std::optional<TOpCoplan> OpCoplan(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return TOpCoplan{"RECEPCIONARLOTERPS", "Recepcionarloterps"};
    case TMetodo::tmRecepcionarSincrono:
      return TOpCoplan{"RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincrono"};
    case TMetodo::tmGerar:
      return TOpCoplan{"GERARNFSE", "Gerarnfse"};
    case TMetodo::tmConsultarLote:
      return TOpCoplan{"CONSULTARLOTERPS", "Consultarloterps"};
    case TMetodo::tmConsultarNFSePorFaixa:
      return TOpCoplan{"CONSULTARNFSEFAIXA", "Consultarnfseporfaixa"};
    case TMetodo::tmConsultarNFSePorRps:
      return TOpCoplan{"CONSULTARNFSEPORRPS", "Consultarnfseporrps"};
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return TOpCoplan{"CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestado"};
    case TMetodo::tmConsultarNFSeServicoTomado:
      return TOpCoplan{"CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomado"};
    case TMetodo::tmCancelarNFSe:
      return TOpCoplan{"CANCELARNFSE", "Cancelarnfse"};
    case TMetodo::tmSubstituirNFSe:
      return TOpCoplan{"SUBSTITUIRNFSE", "Substituirnfse"};
    default:
      return std::nullopt;
  }
}

}  // namespace
}  // namespace coplan

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceCoplan201::Operacao(TMetodo AMetodo) const {
  const auto c = coplan::OpCoplan(AMetodo);
  if (!c) return std::nullopt;
  const std::string externa = c->Externa, interna = c->Interna;
  TOperacaoSoap o = abrasf2x::Linha(
      "trib:nfse_web_service." + externa, "", "Tributarioaction/ANFSE_WEB_SERVICE." + externa,
      {interna + "response", "outputXML", abrasf2x::OperacaoAbrasf(AMetodo)->Resposta},
      {abrasf2x::Declaracao("trib", "Tributario", false),
       abrasf2x::Declaracao(
           "trib1", Homologacao() ? "TributarioGx16New" : "Tributario_PRODUCAO_FULL", false)});
  o.Envoltorio = "trib:" + interna + "request";
  o.ParteCabecalho = "trib1:nfseCabecMsg";
  o.ParteDados = "trib1:nfseDadosMsg";
  o.Tratamento = TTratamento::CDATA;
  return o;
}

// The reply's CDATA becomes markup, one level, as the parser reads it.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceCoplan201::PassosLimpeza() const {
  return {TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::QuebrasDeLinha};
}

void TRAVeZAZaProviderCoplan201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

std::string TRAVeZAZaProviderCoplan201::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.01");
}

void RegistrarProvedorCoplan() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proCoplan, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderCoplan201>);
}
