#include "nfse/providers/abrasfv1soap/DBSeller.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceDBSeller::Operacao(TMetodo AMetodo) const {
  std::string op, resposta;
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      // down to the reply element, as the queries: its protocol is read there
      op = "RecepcionarLoteRps", resposta = "EnviarLoteRpsResposta";
      break;
    case TMetodo::tmConsultarLote:
      op = "ConsultarLoteRps", resposta = "ConsultarLoteRpsResposta";
      break;
    case TMetodo::tmConsultarSituacao:
      op = "ConsultarSituacaoLoteRps", resposta = "ConsultarSituacaoLoteRpsResposta";
      break;
    case TMetodo::tmConsultarNFSePorRps:
      op = "ConsultarNfsePorRps", resposta = "ConsultarNfseRpsResposta";
      break;
    case TMetodo::tmConsultarNFSe:
      op = "ConsultarNfse", resposta = "ConsultarNfseResposta";
      break;
    case TMetodo::tmCancelarNFSe:
      op = "CancelarNfse", resposta = "CancelarNfseResposta";
      break;
    default:
      return std::nullopt;
  }
  TOperacaoSoap o;
  o.Elemento = "e:" + op;
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "xml";
  o.Tratamento = TTratamento::CDATA;
  o.Caminho = {"return"};
  if (!resposta.empty()) o.Caminho.push_back(resposta);
  // the service's host as the client's base address gives it (a path after the host leaves
  // its "/", so the value holds "//": the servers expect it so)
  o.NameSpaces = {"xmlns:e=\"" + BaseURL() + "/webservice/index/" +
                  (Homologacao() ? "homologacao" : "producao") + "\""};
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceDBSeller::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::PrefixosNamespace};
}

std::string TRAVeZAZaProviderDBSeller::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderDBSeller::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "";
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
}

void TRAVeZAZaProviderDBSeller::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string& ALista,
                                                        const std::string& AItem) {
  abrasf::No erro = abrasf::Filho(ANode, "ErroWebServiceResposta");
  if (abrasf::Filho(ANode, ALista) || !erro) {
    TRAVeZAZaProviderABRASFv1::ColetarMensagensRetorno(ANode, R, ALista, AItem);
    return;
  }
  const std::string msg = abrasf::Texto(erro, "MensagemErro");
  if (!msg.empty()) R.Erros.Adicionar(abrasf::Texto(erro, "CodigoErro"), msg, "");
}

void RegistrarProvedoresDBSeller() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDBSeller, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderDBSeller>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proContass, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderContass>);
}
