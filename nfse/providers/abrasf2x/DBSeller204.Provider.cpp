#include "nfse/providers/abrasf2x/DBSeller204.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

// The namespace of e is the environment's (AjustarLinha declares it on the envelope). The path
// goes down to the reply element where it stands under "return" (else "return" itself).
const TLinhaOperacao kDBSeller204[] = {
    {tmRecepcionar,
     {.Elemento = "e:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "e:RecepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "e:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "e:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "e:ConsultarNfsePorFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "e:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "e:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "e:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "e:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "e:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDBSeller204::Tabela() const {
  return kDBSeller204;
}

// The table's namespace of the environment; without one, the service's own host as the 1.00
// layout names it (an empty prefixed declaration is no XML).
void TRAZeROVaZWebserviceDBSeller204::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  std::string ns = abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace;
  if (ns.empty())
    ns = BaseURL() + "/webservice/index/" + (Homologacao() ? "homologacao" : "producao");
  AOp.NameSpaces = {abrasf2x::Declaracao("e", ns, false)};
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
