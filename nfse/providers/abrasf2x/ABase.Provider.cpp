#include "nfse/providers/abrasf2x/ABase.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

const TLinhaOperacao kABase[] = {
    {tmRecepcionar,
     {.Elemento = "nfs:RecepcionarLoteRps",
      .Declaracao = " xmlns:nfs=\"http://nfse.abase.com.br/NFSeWS\"",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "http://nfse.abase.com.br/NFSeWS/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "nfs:ConsultaLoteRps",
      .Declaracao = " xmlns:nfs=\"http://nfse.abase.com.br/NFSeWS\"",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "http://nfse.abase.com.br/NFSeWS/ConsultaLoteRps",
      .Caminho = {"ConsultaLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfs:ConsultaNfseRps",
      .Declaracao = " xmlns:nfs=\"http://nfse.abase.com.br/NFSeWS\"",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "http://nfse.abase.com.br/NFSeWS/ConsultaNfseRps",
      .Caminho = {"ConsultaNfseRpsResult", "ConsultarNfseRpsResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "nfs:CancelaNfse",
      .Declaracao = " xmlns:nfs=\"http://nfse.abase.com.br/NFSeWS\"",
      .ParteCabecalho = "nfs:nfseCabecMsg",
      .ParteDados = "nfs:nfseDadosMsg",
      .SoapAction = "http://nfse.abase.com.br/NFSeWS/CancelaNfse",
      .Caminho = {"CancelaNfseResult", "CancelarNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceABase201::Tabela() const { return kABase; }

void TRAVeZAZaProviderABase201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  DefinirNameSpaceUnico(abase::kEsquema);
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // No package of its own is shipped and ABRASF's does not describe its messages (its messages are
  // in its own namespace): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

// The first CompNfse (of ListaNfse, or of the root); the note's RPS from InfNfse, and no
// substitution group.
void TRAVeZAZaProviderABase201::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  using abrasf::Filho;
  using abrasf::No;
  using abrasf::Texto;
  abrasf::Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No lista = Filho(raiz, "ListaNfse");
    No comp = Filho(lista ? lista : raiz, "CompNfse");
    if (!comp) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    if (No canc = Filho(comp, "NfseCancelamento")) {
      No conf = Filho(canc, "Confirmacao");
      if (!conf) conf = Filho(canc, "ConfirmacaoCancelamento");
      if (!conf) return;
      R.DataCanc = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
      R.DescSituacao.clear();
      if (R.DataCanc > TDateTime()) R.DescSituacao = "Nota Cancelada";
    }
    No nfse = Filho(comp, "Nfse");
    if (!nfse) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    No inf = Filho(nfse, "InfNfse");
    if (!inf) return;
    R.NumeroNota = Texto(inf, "Numero");
    R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    R.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByNFSe(R.NumeroNota);
    No id = Filho(inf, "IdentificacaoRps");
    if (!nota) {
      if (!id) return;
      nota = RAVeZAZa().NotasFiscais().FindByRps(Texto(id, "Numero"));
    }
    // the note of another RPS is not loaded
    if (id && !abrasf::ConferirRpsRetornado(R, R.NumeroRps, Texto(id, "Numero"))) return;
    GravarXmlNfse(CarregarXmlNfse(R, nota, comp->OuterXml()));
  });
}

void RegistrarProvedorABase() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proABase, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderABase201>);
}
