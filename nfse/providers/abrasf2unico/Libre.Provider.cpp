#include "nfse/providers/abrasf2unico/Libre.Provider.h"

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace libre {
namespace {

// The first element of that local name, in any namespace and whatever its case.
const TZUZaXmlNode* Procurar(const TZUZaXmlNode& ANo, const std::string& ANome) {
  if (TextoIgualSemCaixa(ANo.LocalName(), ANome)) return &ANo;
  for (int i = 0; i < ANo.Childrens().Count(); ++i)
    if (const TZUZaXmlNode* n = Procurar(ANo.Childrens()[i], ANome)) return n;
  return nullptr;
}

std::string TextoDe(const TZUZaXmlNode* ANo, const std::string& ANome) {
  const TZUZaXmlNode* n = ANo ? Procurar(*ANo, ANome) : nullptr;
  return n ? Trim(n->Content()) : std::string();
}

}  // namespace

// Read as markup: the list may come as <ListaMensagemRetorno/>, or not at all, and a CodigoErro
// beside no message of the list must not pass for a success.
std::string ErroComoMensagem(const std::string& ARetorno) {
  if (ARetorno.find("CodigoErro") == std::string::npos) return ARetorno;
  TZUZaXmlDocument d;
  try {
    d.LoadFromXml(ARetorno);
  } catch (const std::exception&) {
    return ARetorno;  // the analysis reports what does not load
  }
  const TZUZaXmlNode* r = Procurar(*d.Root(), "EnviarLoteRpsResposta");
  if (!r || !Procurar(*r, "CodigoErro")) return ARetorno;
  const TZUZaXmlNode* lista = Procurar(*r, "ListaMensagemRetorno");
  if (lista && Procurar(*lista, "MensagemRetorno")) return ARetorno;
  return "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>" +
         EscaparXml(TextoDe(r, "CodigoErro")) + "</Codigo><Mensagem>" +
         EscaparXml(TextoDe(r, "MensagemErro")) +
         "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>"
         "</EnviarLoteRpsResposta>";
}

}  // namespace libre

namespace {

using enum TMetodo;

// The namespace of nfse is the environment's (AjustarLinha declares it on the envelope).
const TLinhaOperacao kLibre[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "ConsultarNfseServicoTomadoResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Caminho = {"return", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceLibre204::Tabela() const { return kLibre; }

void TRAZeROVaZWebserviceLibre204::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  AOp.NameSpaces = {abrasf2unico::DeclaracaoEnvelope(
      "nfse", abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace, libre::kNameSpace)};
}

std::string TRAZeROVaZWebserviceLibre204::TratarXmlRetornado(const std::string& ARetorno) {
  return SubstituirTexto(TCliente::TratarXmlRetornado(ARetorno), "ErroWebServiceResposta",
                         "EnviarLoteRpsResposta");
}

void TRAVeZAZaProviderLibre204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.Identificador.clear();
  ConfigWebServices().AtribVerLote.clear();
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  DefinirNameSpaceUnico(libre::kNameSpace);
  // No package of its own is shipped and ABRASF's does not describe its messages: they are not
  // validated before they go.
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderLibre204::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  R.ArquivoRetorno = libre::ErroComoMensagem(R.ArquivoRetorno);
  TRAVeZAZaProviderABRASFv2::AnalisarRetornoEmite(R);
}

void RegistrarProvedorLibre() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proLibre, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderLibre204>);
}
