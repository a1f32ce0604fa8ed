/*
 * Carries the family's three calls over SOAP: static rows give each method its action and the path
 * to the reply's item, the client changes the issuing row in homologation, and the provider builds
 * the query and cancellation messages and judges the replies. Each reply goes through
 * proprio::Analisar with a lambda that fills the response and returns true for success. A refusal
 * becomes an error line with the server's text; a failure without such a text ends with the error
 * of the constant passed along.
 */
#include "nfse/providers/webfisco/WebFisco.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/webfisco/FGMaiss.Provider.h"
#include "nfse/providers/webfisco/Facundo.Provider.h"
#include "nfse/providers/webfisco/PriMax.Provider.h"
#include "platform/ZUZaUtil.h"

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The emission's action is production's; homologation has a script of its own (AjustarLinha).
const TLinhaOperacao kWebFisco[] = {
    {tmGerar,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "https://www.webfisco.com.br/issqn/wservice/wsnfeenvia.php/EnvNfe",
      .Caminho = {"return", "item"},
      .Rpc = true}},
    {tmConsultarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "https://www.webfisco.com.br/issqn/wservice/wsnfeconsultaxml.php/ConsultaNfe",
      .Caminho = {"return", "item"},
      .Rpc = true}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "https://www.webfisco.com.br/issqn/wservice/wsnfecancela.php/CancelaNfe",
      .Caminho = {"return", "item"},
      .Rpc = true}},
};

}  // namespace

// The rows are static, so the span stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceWebFisco::Tabela() const { return kWebFisco; }

// Matches the script and operation alone, so the host before them stays as the row gives it:
// .../wsnfeenvia.php/EnvNfe becomes .../wsnfe_teste_homologacao.php/EnvNfe. The query and the
// cancellation keep one action in both environments.
void TRAZeROVaZWebserviceWebFisco::AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const {
  if (AMetodo == tmGerar && Homologacao())
    AOp.SoapAction = SubstituirTexto(AOp.SoapAction, "wsnfeenvia.php/EnvNfe",
                                     "wsnfe_teste_homologacao.php/EnvNfe");
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceWebFisco::PassosLimpeza() const {
  return {TPassoLimpeza::TiposSoap};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderWebFisco::DefinirConfiguracao() {
  // The base goes first so that the assignments below have the last word.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.UseCertificateHTTP = false;
  g.DetalharServico = true;
  DefinirNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

// Looks through the notes before the base builds anything, so one note without items holds back
// the whole call, the complete notes with it. The first one found ends the loop and gives a single
// error line.
void TRAVeZAZaProviderWebFisco::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // the writer makes no message of a note without items: the issuer's error, nothing is sent
  for (TNotaFiscal& n : RAVeZAZa().NotasFiscais())
    if (n.NFSe().Servico.ItemServico.Count() == 0) {
      R.Erros.Adicionar(webfisco::kCodigoSemItens, webfisco::kSemItens);
      return;
    }
  TRAVeZAZaProviderProprio::MontarPedidoEmite(R);
}

void TRAVeZAZaProviderWebFisco::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = P.Xml;
}

// The group is ignored and AItem is looked for right under the node. The readers here pass "okk",
// which holds plain text, so <okk>Nota ja cancelada</okk> gives a line with an empty code and that
// text as its description.
void TRAVeZAZaProviderWebFisco::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string&,
                                                        const std::string& AItem) {
  proprio::ColetarMensagens(ANode, R, {"", AItem, "Codigo", "Descricao", ""});
}

// The comparison is exact: "ok" is a refusal and its text becomes the error line. Situacao keeps
// the server's text in both outcomes.
void TRAVeZAZaProviderWebFisco::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemSituacao, [&](proprio::No raiz) {
    R.Situacao = proprio::Texto(raiz, "okk");
    if (R.Situacao == "OK") return true;
    ColetarMensagensRetorno(raiz, R, "", "okk");
    return false;
  });
}

// The configured identities go out in both environments, unlike the issuing message, which carries
// test ones in homologation. CNPJPrefeitura keeps its punctuation.
std::string TRAVeZAZaProviderWebFisco::Credenciais() {
  const TGeralConfNFSe& g = RAVeZAZa().Configuracoes().Geral();
  return webfisco::Campo("usuario", Trim(g.Emitente.WSUser)) +
         webfisco::Campo("pass", Trim(g.Emitente.WSSenha)) +
         webfisco::Campo("prf", g.CNPJPrefeitura) + webfisco::Campo("usr", Trim(g.Emitente.CNPJ));
}

// A missing number, user or password leaves its error line and no message.
void TRAVeZAZaProviderWebFisco::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  if (!proprio::NumeroUsuarioESenha(*this, R)) return;
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = webfisco::Mensagem("ConsultaNfe",
                                      Credenciais() + webfisco::Campo("ctr", c.NumeroIniNFSe) +
                                          webfisco::Campo("tipo", TpDocumentoToStr(c.tpDocumento)));
}

void TRAVeZAZaProviderWebFisco::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    R.Situacao = proprio::Texto(raiz, "okk");
    if (R.Situacao != "OK") {
      // an error reply is no note: nothing is loaded
      ColetarMensagensRetorno(raiz, R, "", "okk");
      return false;
    }
    R.NumeroRps = proprio::Texto(raiz, "nfenumerorps");
    R.NumeroNota = proprio::Texto(raiz, "nfenumero");
    R.CodigoVerificacao = proprio::Texto(raiz, "nfeautenticacao");
    // The link arrives escaped twice: a=1&amp;amp;b=2 in the reply is a=1&amp;b=2 once parsed, and
    // a=1&b=2 after this replacement.
    R.Link = SubstituirTexto(proprio::Texto(raiz, "nfelink"), "&amp;", "&");
    if (Maiusculas(proprio::Texto(raiz, "nfestatus")) == "SIM") R.DescSituacao = "NFSe Cancelada";
    // An OK without a note number is a failure too, and nothing is loaded.
    if (R.NumeroNota.empty()) return false;
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    // The reply to an RPS still in the list fills that note instead of adding a second one: RPS 45
    // answered as note 123 leaves one note.
    TNotaFiscal* nota = R.NumeroRps.empty() ? nullptr : notas.FindByRps(R.NumeroRps);
    if (!nota) nota = notas.FindByRps(R.NumeroNota);
    TNotaFiscal& n = CarregarXmlNfse(R, nota, raiz->OuterXml());
    // Read after loading, because the note's date joins nfedata and nfehora.
    R.Data = n.NFSe().DataEmissao;
    GravarXmlNfse(n);
    return true;
  });
}

void TRAVeZAZaProviderWebFisco::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  if (!proprio::NumeroEMotivo(R)) return;
  const TInfCancelamento& c = R.InfCancelamento;
  R.ArquivoEnvio = webfisco::Mensagem("CancelaNfe",
                                      Credenciais() + webfisco::Campo("ctr", c.NumeroNFSe) +
                                          webfisco::Campo("tipo", TpDocumentoToStr(c.tpDocumento)) +
                                          webfisco::Campo("obs", c.MotCancelamento));
}

// This service has no "OK": a link in okk is the success, and any other text is the refusal.
// MsgCanc keeps okk as it came.
void TRAVeZAZaProviderWebFisco::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](proprio::No raiz) {
    TRetCancelamento& rc = R.RetCancelamento;
    const std::string okk = proprio::Texto(raiz, "okk");
    rc.MsgCanc = okk;
    rc.Link = SubstituirTexto(okk, "&amp;", "&");
    const bool link = rc.Link.rfind("https", 0) == 0 || rc.Link.rfind("http:", 0) == 0 ||
                      rc.Link.rfind("www.", 0) == 0;
    rc.Sucesso = link ? "SIM" : "NÃO";
    if (link) return true;
    // Link held the refusal's text up to here; it must not be taken for an address.
    rc.Link.clear();
    // a message instead of the link is the server's refusal
    if (!okk.empty()) ColetarMensagensRetorno(raiz, R, "", "okk");
    return false;
  });
}

// Has to run before SetProvedor can pick one of the four, and has to bear repetition, since each
// test's set-up calls it again.
void RegistrarProvedoresWebFisco() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proWebFisco, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderWebFisco>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFacundo, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFacundo>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFGMaiss, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFGMaiss>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPriMax, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderPriMax>);
}
