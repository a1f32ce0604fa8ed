/*
 * Talks to the Governa web service: one table describes its SOAP operations, and the provider
 * builds the request documents and judges the replies. Each request goes from a Montar method,
 * which puts the text in ArquivoEnvio or records an error, to the client, and the answer comes
 * back to the matching Analisar method. Those parsers first collect the service's messages through
 * ColetarMensagensRetorno and then read the result records. DefinirConfiguracao has to run before
 * a request is built, because it loads the file version that Cabecalho writes.
 */
#include "nfse/providers/governa/Governa.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace governa {
namespace {

using proprio::Filho;
using proprio::No;
using proprio::Texto;

// The note of a query by RPS as the reader reads it: the reply carries no note document, only
// its number, code and RPS.
std::string NotaDaConsulta(No ARegistro) {
  // The root is neither tcRps nor tcInfRps, so TNFSeR_Governa::LerXml takes its issued-note branch
  // and finds these three tags under Nfse.
  return "<NFSe><Nfse>" + proprio::Tag("NumNot", Texto(ARegistro, "tsNumNot")) +
         proprio::Tag("CodVer", Texto(ARegistro, "tsCodVer")) +
         proprio::Tag("NumRps", Texto(ARegistro, "tsNumRps")) + "</Nfse></NFSe>";
}

}  // namespace
}  // namespace governa

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Caminho is the way down through the reply: first the operation's result element, then the root
// of the document inside it, which the Analisar methods receive.
const TLinhaOperacao kGoverna[] = {
    {tmRecepcionar,
     {.Elemento = "tem:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:pArquivoXML",
      .SoapAction = "http://tempuri.org/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "tcRetornoLoteRps"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tem:RecepcionarConsultaRPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:pArquivoXML",
      .SoapAction = "http://tempuri.org/RecepcionarConsultaRPS",
      .Caminho = {"RecepcionarConsultaRPSResult", "tcRetornoConsultaRPS"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tem:RecepcionarLoteNotasCanceladas",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:pArquivoXML",
      .SoapAction = "http://tempuri.org/RecepcionarLoteNotasCanceladas",
      .Caminho = {"RecepcionarLoteNotasCanceladasResult", "tcRetornoLoteCancelamento"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
};

}  // namespace

// The span points into an array that lives as long as the program, so it stays valid after the
// return.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceGoverna::Tabela() const { return kGoverna; }

// Until the escape is undone, the second step of a Caminho, such as tcRetornoLoteRps, is plain
// text and not an element to descend to.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGoverna::PassosLimpeza() const {
  // the result document comes escaped inside the result element
  return {TPassoLimpeza::DesfazerEscape};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderGoverna::DefinirConfiguracao() {
  // The base goes first so that the settings below replace its own.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso)};
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  // Copied at configuration time: a later change to Params reaches the requests only after this
  // method runs again.
  FpVersaoArquivo = g.Params.ValorParametro("VersaoArquivo");
  DefinirNameSpaceUnico(governa::kServico);
  ConfigSchemas().Validar = false;
}

// Parses the written RPS and wraps the inside of tcRps again in a bare tag, which leaves behind
// the namespace the writer declared on the root.
std::string TRAVeZAZaProviderGoverna::AjustarTagRps(const std::string& AXml) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  return "<tcRps>" + proprio::Interno(proprio::Procurar(doc.Root(), "tcRps")) + "</tcRps>";
}

std::string TRAVeZAZaProviderGoverna::Cabecalho() {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // Every request starts with these three tags in this order, the registration reduced to its
  // digits.
  return proprio::Tag("tsCodCadBic", SomenteNumeros(e.InscMun)) +
         proprio::Tag("tsVrsArq", FpVersaoArquivo) + proprio::Tag("tsChvAcs", e.WSChaveAcesso);
}

void TRAVeZAZaProviderGoverna::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = "<tcLoteRps>" + Cabecalho() + P.Xml + "</tcLoteRps>";
}

void TRAVeZAZaProviderGoverna::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                       TNFSeWebserviceResponse& R,
                                                       const std::string& ALista,
                                                       const std::string& AItem) {
  if (!ANode) return;
  governa::No grupo = ALista.empty() ? nullptr : governa::Filho(ANode, ALista);
  if (!grupo) grupo = ANode;
  for (governa::No item : proprio::Filhos(grupo, AItem)) {
    const std::string flag = governa::Texto(item, "tsFlgEtt");
    // Anything but "V" counts as an error, a missing flag included.
    if (flag == "V") continue;
    std::string descricao = governa::Texto(item, "tsDesOco");
    // The whole text includes the flag: flag "E" followed by "Lote & falha" gives "ELote & falha".
    if (descricao.empty()) descricao = Trim(item->Content());
    R.Erros.Adicionar(flag, descricao);
  }
}

// The lambda's false means the reply had no usable result. With no error recorded by then, as for
// an empty reply, the outcome is X201; an empty tcRetRps records X203 itself.
void TRAVeZAZaProviderGoverna::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](governa::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "tcValidaLoteRps");
    governa::No ret = governa::Filho(raiz, "tcRetRps");
    if (!ret) return false;
    const std::vector<governa::No> registros = proprio::Filhos(ret, "tcInfRetRps");
    if (registros.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    for (governa::No x : registros) {
      const std::string flag = governa::Texto(x, "tsFlgRet");
      const std::string ocorrencia = governa::Texto(x, "tsDesOco");
      // a record refused is an error of its own, whatever the messages said
      if (flag != "V")
        R.Erros.Adicionar(flag, ocorrencia.empty() ? Trim(x->Content()) : ocorrencia);
      TNFSeResumoCollectionItem& s = R.Resumos.New();
      // Resumos keeps every record, while the fields of R end up with the values of the last one.
      s.NumeroRps = R.NumeroRps = governa::Texto(x, "tsNumRps");
      s.NumeroNota = R.NumeroNota = governa::Texto(x, "tsNumNot");
      s.CodigoVerificacao = R.CodigoVerificacao = governa::Texto(x, "tsCodVer");
      s.Situacao = R.Situacao = flag;
      s.DescSituacao = R.DescSituacao = ocorrencia;
    }
    // True although a record may have been refused: the entry in Erros is what makes the operation
    // fail.
    return true;
  });
}

void TRAVeZAZaProviderGoverna::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  // The checks stop at the first missing input and leave ArquivoEnvio untouched, so an empty
  // number and code give X102 alone.
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  if (R.CodigoVerificacao.empty()) {
    R.Erros.Adicionar("X117", nfse_erros::X117);
    return;
  }
  R.ArquivoEnvio = "<tcConsultaRPS>" + Cabecalho() + "<tcInfConsultaRPS>" +
                   proprio::Tag("tsNumRPS", R.NumeroRps) +
                   proprio::Tag("tsCodVer", R.CodigoVerificacao) +
                   "</tcInfConsultaRPS></tcConsultaRPS>";
}

void TRAVeZAZaProviderGoverna::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  // Saved before the parser overwrites R.NumeroRps with the reply's number; the comparison below
  // needs both.
  const std::string pedido = R.NumeroRps;
  proprio::Analisar(R, proprio::kSemNota, [&](governa::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "tcValidaConsultaRPS");
    governa::No x = governa::Filho(governa::Filho(raiz, "tcRetConsultaRPS"), "tcInfRetConsultaRPS");
    if (!x) return false;
    R.NumeroRps = governa::Texto(x, "tsNumRps");
    R.NumeroNota = governa::Texto(x, "tsNumNot");
    R.CodigoVerificacao = governa::Texto(x, "tsCodVer");
    R.Situacao = governa::Texto(x, "tsFlgRet");
    R.DescSituacao = governa::Texto(x, "tsDesOco");
    // A reply without a note number counts as no note found.
    if (R.NumeroNota.empty()) return false;
    // the note goes into the RPS it answers (a new note when the component has none)
    // the note of another RPS is not loaded
    if (!abrasf::ConferirRpsRetornado(R, pedido, R.NumeroRps)) return true;
    TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(R.NumeroRps);
    GravarXmlNfse(CarregarXmlNfse(R, nota, governa::NotaDaConsulta(x)));
    return true;
  });
}

void TRAVeZAZaProviderGoverna::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.CodVerificacao.empty()) {
    R.Erros.Adicionar("X117", nfse_erros::X117);
    return;
  }
  // Checked last, so the codes come out as X108, X117, X110 in the order number, code, reason.
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  R.ArquivoEnvio = "<tcLoteCancelamento>" + Cabecalho() + "<tcNotCan><tcInfNotCan>" +
                   proprio::Tag("tsNumNot", c.NumeroNFSe) +
                   proprio::Tag("tsCodVer", c.CodVerificacao) +
                   proprio::Tag("tsDesMotCan", c.MotCancelamento) +
                   "</tcInfNotCan></tcNotCan></tcLoteCancelamento>";
}

void TRAVeZAZaProviderGoverna::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](governa::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "tcValidaLoteCancelamento");
    governa::No ret = governa::Filho(raiz, "tcRetNotCan");
    if (!ret) return false;
    const std::vector<governa::No> registros = proprio::Filhos(ret, "tcInfRetNotCan");
    if (registros.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    bool cancelada = false;
    for (governa::No x : registros) {
      const std::string flag = governa::Texto(x, "tsFlgRet");
      TNFSeResumoCollectionItem& s = R.Resumos.New();
      s.NumeroNota = R.NumeroNota = governa::Texto(x, "tsNumNot");
      s.CodigoVerificacao = R.CodigoVerificacao = governa::Texto(x, "tsCodVer");
      s.Situacao = R.Situacao = flag;
      s.DescSituacao = R.DescSituacao = governa::Texto(x, "tsDesOco");
      // One record flagged "V" is enough. Unlike in the emission, a refused record adds no error
      // here; it leaves the result false, which the tests see as X209.
      cancelada = cancelada || flag == "V";
    }
    R.RetCancelamento.Situacao = R.Situacao;
    // a record refused is no cancellation
    return cancelada;
  });
}

void RegistrarProvedorGoverna() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGoverna, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGoverna>);
}
