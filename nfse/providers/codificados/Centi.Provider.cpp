/*
 * Sets up the Centi provider: how its XML is written, which service operations exist, how requests
 * are configured and how answers are read. The operation table covers issuing, querying by RPS and
 * cancelling. ObterConteudoRetorno checks an answer for a SOAP fault, and the AnalisarRetorno
 * methods take the content apart. All three of those use NotasDaLista, which records the error
 * itself when no note came back. Notes found on issuing or querying are matched to the component's
 * own list, loaded and saved, while a cancellation only has its status checked.
 */
#include "nfse/providers/codificados/Centi.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/SituacaoTributaria102.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

using abrasf::Filho;
using abrasf::No;
using abrasf::Texto;

void TNFSeW_Centi202::DefinirRegrasEscrita() {
  // The base rules are set first and then adjusted; called last, they could undo the values below.
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  // The owner is tested before its parameters are read, so a writer without one falls to the
  // second format. NaoFormatarItemServico in the parameters selects filsSemFormatacao instead.
  FormatoItemListaServico =
      FpAOwner && FpAOwner->ConfigGeral().Params.TemParametro("NaoFormatarItemServico")
          ? TFormatoItemListaServico::filsSemFormatacao
          : TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  NrOcorrCodTribMun_1 = 1;
  NrOcorrIssRetido = 0;
  NrOcorrValorIss = NrOcorrDescCond = NrOcorrRespRetencao = NrOcorrExigibilidadeISS =
      NrOcorrCodigoCNAE = NrOcorrCompetencia = NrOcorrOptanteSimplesNacional =
          NrOcorrIncentCultural = -1;
}

namespace {

using enum TMetodo;

// The message goes whole, as the JSON object's "xml"; the action reaches no HTTP header.
const TLinhaOperacao kCenti202[] = {
    {tmGerar,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/IServiceNfse/GerarNfse",
      .Caminho = {"GerarNfseResposta"}}},
    {tmConsultarNFSePorRps,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/IServiceNfse/ConsultarNfseRps",
      .Caminho = {"ConsultarNfseRpsResposta"}}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/IServiceNfse/CancelarNfse",
      .Caminho = {"CancelarNfseResposta"}}},
};

}  // namespace

// The span points at a constant table with static storage, so it stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceCenti202::Tabela() const { return kCenti202; }

// Homologation has actions of its own.
void TRAZeROVaZWebserviceCenti202::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // An action ending in "GerarNfse" becomes one ending in "GerarNfseHomologacao". The suffix goes
  // on the operation passed in; the table itself is constant and keeps the plain action.
  if (Homologacao()) AOp.SoapAction += "Homologacao";
}

std::string TRAZeROVaZWebserviceCenti202::ObterConteudoRetorno(
    const std::string& ARetorno, const std::vector<std::string>& AResponseTag) {
  // The base class's result is what the caller gets, unchanged. All that follows only inspects it
  // for a fault.
  std::string r = TRAZeROVaZWebserviceTabela::ObterConteudoRetorno(ARetorno, AResponseTag);
  TZUZaXmlDocument doc;
  try {
    doc.LoadFromXml(r);
  } catch (const std::exception&) {
    return r;  // not one document: the analysis judges it
  }
  // Content without an Envelope at its root has no SOAP body to check and goes back as it is.
  if (No raiz = doc.Root(); raiz && raiz->LocalName() == "Envelope")
    if (No body = Filho(raiz, "Body")) {
      TZUZaXmlDocument corpo;
      // Body becomes the root of a document of its own, since the fault check takes a document.
      // This happens outside the try above, so an exception raised here or by the check reaches
      // the caller instead of being swallowed.
      corpo.LoadFromXml(body->OuterXml());
      VerificarFalhaSoap(corpo);
    }
  return r;
}

void TRAVeZAZaProviderCenti202::DefinirConfiguracao() {
  // The ABRASF defaults come first; every setting below replaces or adds to them, so this call has
  // to stay at the top.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  // Ties in with AnalisarRetornoEmite, which goes on to read the returned notes in this mode and
  // in the synchronous batch mode only.
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.CancPreencherCodVerificacao = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  DefinirNameSpaceUnico(centi::kC1);
  // No package of its own is shipped and ABRASF's does not describe its messages (its own
  // namespace, the cancellation's description and key): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

// Written and read with the same codes, so a note read back keeps its situation.
std::string TRAVeZAZaProviderCenti202::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  return abrasf::SituacaoTributaria102(t);
}

TnfseSituacaoTributaria TRAVeZAZaProviderCenti202::StrToSituacaoTributaria(bool& ok,
                                                                           const std::string& s) {
  return abrasf::StrToSituacaoTributaria102(ok, s, TnfseSituacaoTributaria::stNormal);
}

std::string TRAVeZAZaProviderCenti202::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  return abrasf::SituacaoTributariaDescricao102(t);
}

namespace {
// ListaNfse under the root ("X202" when missing) and its CompNfse ("X203" when none).
TZUZaXmlNodeArray NotasDaLista(No ARaiz, TNFSeWebserviceResponse& R, No& ALista) {
  // ALista is handed back apart from the notes so that the caller can still gather messages placed
  // inside the list. It is null when X202 was recorded. The nodes returned belong to the answer's
  // document and are usable only while that is alive.
  ALista = Filho(ARaiz, "ListaNfse");
  if (!ALista) {
    R.Erros.Adicionar("X202", nfse_erros::X202);
    return {};
  }
  TZUZaXmlNodeArray comps = ALista->Childrens().FindAllAnyNs("CompNfse");
  // The error is recorded here, so callers that find the array empty can just return without
  // adding one.
  if (comps.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
  return comps;
}
}  // namespace

void TRAVeZAZaProviderCenti202::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  abrasf::Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    R.Data = abrasf::Data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    R.Protocolo = Texto(raiz, "Protocolo");
    // In the other modes an answer without notes is no error, so the analysis ends with the date
    // and protocol, before NotasDaLista could record X202.
    if (R.ModoEnvio != TmodoEnvio::meLoteSincrono && R.ModoEnvio != TmodoEnvio::meUnitario) return;
    No lista = nullptr;
    const TZUZaXmlNodeArray comps = NotasDaLista(raiz, R, lista);
    // Messages can stand inside ListaNfse as well as under the root, hence the second collection.
    if (lista) ColetarMensagensRetorno(lista, R);
    for (No c : comps) {
      No inf = Filho(Filho(c, "Nfse"), "InfNfse");
      if (!inf) {
        // a note without its identification cannot be matched to an RPS
        R.Erros.Adicionar("X203", nfse_erros::X203);
        // The remaining notes are still processed; one incomplete entry costs only itself.
        continue;
      }
      // The response has room for one number and code, so with several notes those of the last one
      // remain.
      R.NumeroNota = Texto(inf, "Numero");
      R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      // The note's IdentificacaoRps holds the number as its own text, so it serves directly as the
      // search key.
      TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(Texto(inf, "IdentificacaoRps"));
      // The whole CompNfse is passed on, not just InfNfse; LerXmlNfse expects a root that is or
      // contains Nfse.
      GravarXmlNfse(CarregarXmlNfse(R, nota, c->OuterXml()));
    }
  });
}

void TRAVeZAZaProviderCenti202::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  abrasf::Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No lista = nullptr;
    const TZUZaXmlNodeArray comps = NotasDaLista(raiz, R, lista);
    if (comps.empty()) return;
    // A query by RPS concerns one note, so only the first entry is used.
    No c = comps[0];
    if (No canc = Filho(c, "NfseCancelamento")) {
      No conf = Filho(canc, "Confirmacao");
      // The confirmation is accepted under either of two names.
      if (!conf) conf = Filho(canc, "ConfirmacaoCancelamento");
      R.DataCanc = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
      // The cancelled description depends on a confirmation date having been read; a
      // NfseCancelamento group without one leaves it empty.
      R.DescSituacao = R.DataCanc > TDateTime() ? "Nota Cancelada" : "";
    }
    No inf = Filho(Filho(c, "Nfse"), "InfNfse");
    if (!inf) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    R.NumeroNota = Texto(inf, "Numero");
    R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    R.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    const std::string rps = Texto(inf, "IdentificacaoRps");
    // The note number is the first key, and the RPS number is tried only if no loaded note has it.
    TNotaFiscal* nota = notas.FindByNFSe(R.NumeroNota);
    if (!nota) nota = notas.FindByRps(rps);
    // the note's RPS beside the declaration's (which is compared on loading): the note of
    // another RPS is not loaded
    if (!abrasf::ConferirRpsRetornado(R, R.NumeroRps, rps)) return;
    GravarXmlNfse(CarregarXmlNfse(R, nota, c->OuterXml()));
  });
}

void TRAVeZAZaProviderCenti202::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                          TNFSeParamsResponse& P) {
  using abrasf::Tag;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const TInfCancelamento& c = R.InfCancelamento;
  const std::string motivo = Trim(c.MotCancelamento);
  // The reason is trimmed first, so one made only of spaces leaves the element out altogether
  // rather than sending it empty.
  P.Motivo = motivo.empty() ? "" : Tag("", "DescricaoCancelamento", EscaparXml(motivo));
  // Values are escaped one by one because the joined text is itself markup and goes into
  // IdentificacaoNfse as it is. P.CodigoVerificacao is inserted without a Tag call, so it must
  // already be a complete element or empty.
  const std::string ident =
      Tag("", "Numero", EscaparXml(c.NumeroNFSe)) +
      Tag("", "CpfCnpj", MontarTagCpfCnpj(e.CNPJ, "")) +
      MontarTagInscricaoMunicipal(e.InscMun, "") +
      Tag("", "CodigoMunicipio",
          std::to_string(RAVeZAZa().Configuracoes().Geral().CodigoMunicipio())) +
      P.CodigoVerificacao + P.Motivo + Tag("", "Id", EscaparXml(c.ChaveNFSe));
  // P.NameSpace follows the element name directly and so has to bring its own leading space.
  R.ArquivoEnvio = "<CancelarNfseEnvio" + P.NameSpace + "><Pedido><InfPedidoCancelamento>" +
                   Tag("", "IdentificacaoNfse", ident) +
                   Tag("", "CodigoCancelamento", EscaparXml(c.CodCancelamento)) +
                   "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

void TRAVeZAZaProviderCenti202::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  abrasf::Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No lista = nullptr;
    const TZUZaXmlNodeArray comps = NotasDaLista(raiz, R, lista);
    // NotasDaLista has already recorded X202 or X203, so an answer without notes does not pass as
    // a confirmed cancellation.
    if (comps.empty()) return;
    No inf = Filho(Filho(comps[0], "Nfse"), "InfNfse");
    // only a note the service shows as cancelled ("3") confirms the cancellation
    if (!inf || Texto(inf, "Status") != "3") R.Erros.Adicionar("X204", nfse_erros::X204);
  });
}

// Hands the manager a function that creates the provider, not an instance. It must run before
// proCenti is requested from the manager.
void RegistrarProvedorCenti() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proCenti, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderCenti202>);
}
