#include "nfse/providers/abrasf2x/DBSeller204.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceDBSeller204::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  // down to the reply element where it stands under "return" (else "return" itself)
  std::vector<std::string> caminho = {"return", op->Resposta};
  // The table's namespace of the environment; without one, the service's own host as the 1.00
  // layout names it (an empty prefixed declaration is no XML).
  std::string ns = abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace;
  if (ns.empty())
    ns = BaseURL() + "/webservice/index/" + (Homologacao() ? "homologacao" : "producao");
  TOperacaoSoap o = abrasf2x::Linha("e:" + op->Op, "", "", std::move(caminho),
                                    {abrasf2x::Declaracao("e", ns, false)});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "xml";
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceDBSeller204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::PrefixosNamespace};
}

void TRAVeZAZaProviderDBSeller204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().Identificador = "";
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigWebServices& w = ConfigWebServices();
  w.VersaoDados = w.VersaoAtrib = "2.04";
  w.AtribVerLote = "";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigAssinar().LoteRps = true;
  // Its batches (no versao) and its query of services rendered (a ConsultarNfseEnvio inside)
  // are its own: ABRASF's 2.04 package would refuse them, so nothing is validated before it goes.
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderDBSeller204::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                           TNFSeWebserviceResponse& R,
                                                           const std::string& ALista,
                                                           const std::string& AItem) {
  abrasf::No erro = abrasf::Filho(ANode, "ErroWebServiceResposta");
  if (abrasf::Filho(ANode, ALista) || !erro) {
    TRAVeZAZaProviderABRASFv2::ColetarMensagensRetorno(ANode, R, ALista, AItem);
    return;
  }
  const std::string msg = abrasf::Texto(erro, "MensagemErro");
  if (!msg.empty()) R.Erros.Adicionar(abrasf::Texto(erro, "CodigoErro"), msg, "");
}

void TRAVeZAZaProviderDBSeller204::MontarMensagemConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  R.ArquivoEnvio = "<" + p1 + "ConsultarNfseServicoPrestadoEnvio" + P.NameSpace + ">" +
                   "<ConsultarNfseEnvio>" + MontarPrestador("Prestador", p1, P.Prefixo2) + P.Xml +
                   "</ConsultarNfseEnvio>" + "</" + p1 + "ConsultarNfseServicoPrestadoEnvio>";
}

void RegistrarProvedorDBSeller204() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDBSeller, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderDBSeller204>);
}
