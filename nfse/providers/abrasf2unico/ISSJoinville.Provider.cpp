#include "nfse/providers/abrasf2unico/ISSJoinville.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// SoapAction holds the message: the environment's service address goes before it, and is the
// envelope's default namespace (AjustarLinha).
const TLinhaOperacao kISSJoinville[] = {
    {tmRecepcionar,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "EnviarLoteRpsEnvio",
      .Caminho = {"EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "ConsultarLoteRpsEnvio",
      .Caminho = {"ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "ConsultarNfseRpsEnvio",
      .Caminho = {"ConsultarNfseRpsResposta"}}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "CancelarNfseEnvio",
      .Caminho = {"CancelarNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSJoinville204::Tabela() const {
  return kISSJoinville;
}

void TRAZeROVaZWebserviceISSJoinville204::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const std::string base =
      Homologacao() ? issjoinville::kServicoHomologacao : issjoinville::kServicoProducao;
  AOp.SoapAction = base + AOp.SoapAction;
  AOp.NameSpaces = {abrasf2unico::DeclaracaoEnvelope("", base)};
}

void TRAVeZAZaProviderISSJoinville204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\n";
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  const bool producao = RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 1;
  DefinirNameSpaceUnico(producao ? issjoinville::kNameSpaceProducao
                                 : issjoinville::kNameSpaceHomologacao);
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  DefinirSchemaUnico("nfse_v2-04.xsd");
}

std::string TRAVeZAZaProviderISSJoinville204::GetSchemaPath() {
  return TRAVeZAZaProviderABRASFv2::GetSchemaPath() +
         (ConfigGeral().Ambiente == TZUZaTipoAmbiente::taHomologacao ? "Homologacao/"
                                                                     : "Producao/");
}

// The ABRASF 2 batch query, the RPS number read from InfNfse/NumeroRps; a note without Nfse or
// InfNfse ends the reading with an error line.
void TRAVeZAZaProviderISSJoinville204::AnalisarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& R) {
  using abrasf::Filho;
  using abrasf::No;
  using abrasf::Texto;
  R.Situacao = "3";  // also when the reply does not load
  abrasf::Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    if (No lote = Filho(raiz, "ListaMensagemRetornoLote"))
      for (No m : lote->Childrens().FindAllAnyNs("MensagemRetornoLote"))
        abrasf::AdicionarMensagem(m, R);
    R.Situacao = Texto(raiz, "Situacao");
    No lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      R.Erros.Adicionar("X202", nfse_erros::X202);
      return;
    }
    ColetarMensagensRetorno(lista, R);
    TZUZaXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    for (No comp : comps) {
      No inf = Filho(Filho(comp, "Nfse"), "InfNfse");
      if (!inf) {
        R.Erros.Adicionar("X203", nfse_erros::X203);
        return;
      }
      R.NumeroNota = Texto(inf, "Numero");
      R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      R.NumeroRps = Texto(inf, "NumeroRps");
      CarregarNotaRetornada(R, comp, R.NumeroRps, "", "", R.NumeroNota);
      R.Situacao = "4";
    }
  });
}

void TRAVeZAZaProviderISSJoinville204::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                       TMetodo aMetodo) {
  // the request goes as it was built, also when a missing schema file raises
  struct TRestaurar {
    std::string& Texto;
    std::string Original;
    ~TRestaurar() { Texto = Original; }
  } restaurar{Response.ArquivoEnvio, Response.ArquivoEnvio};
  Response.ArquivoEnvio = SubstituirTexto(
      restaurar.Original, " xmlns=\"" + EscaparXml(ConfigMsgDados().LoteRps.xmlns) + "\"", "");
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
}

void RegistrarProvedorISSJoinville() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSJoinville, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSJoinville204>);
}
