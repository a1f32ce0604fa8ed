/*
 * Turns the three SigISS calls (emission, query by number, cancellation) into SOAP requests and
 * judges their replies, for layouts 1.00 and 1.03. The provider builds the inner message in
 * R.ArquivoEnvio and the client wraps it, taking its operations from one table shared by both
 * layouts. On the way back, error lines are collected first and the note's fields are read after,
 * so a message is kept even when no note comes. An analysis callback that returns false without an
 * error line gets the operation's own failure code. RegistrarProvedoresSigISS must run before a
 * configuration can select either class.
 */
#include "nfse/providers/sigiss/SigISS.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

// --- client ------------------------------------------------------------------------------------

std::string TRAZeROVaZWebserviceSigISS::ObterSoapAction() const {
  // Without an owner or a provider there is no configuration to ask, so the 1.00 namespace is the
  // answer. Otherwise the environment in use picks the base, and an empty one falls back to the
  // namespace of the configured version.
  auto p = this->FPDFeOwner ? this->FPDFeOwner->Provider() : nullptr;
  if (!p) return sigiss::kNameSpace;
  const TConfigWebServices& w = p->ConfigWebServices();
  const std::string acao = Homologacao() ? w.Homologacao.SoapAction : w.Producao.SoapAction;
  if (!acao.empty()) return acao;
  return p->ConfigGeral().Versao == TVersaoNFSe::ve103 ? sigiss::kNameSpace103 : sigiss::kNameSpace;
}

namespace {

using enum TMetodo;

// Over the layout's namespace; the environment's SOAP action base replaces it (AjustarLinha).
const TLinhaOperacao kSigISS[] = {
    {tmGerar,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "urn:sigiss_ws#GerarNota",
      .NameSpaces = {"xmlns:urn=\"urn:sigiss_ws\""},
      .Rpc = true}},
    {tmConsultarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "urn:sigiss_ws#ConsultarNotaPrestador",
      .NameSpaces = {"xmlns:urn=\"urn:sigiss_ws\""},
      .Rpc = true}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .SoapAction = "urn:sigiss_ws#CancelarNota",
      .NameSpaces = {"xmlns:urn=\"urn:sigiss_ws\""},
      .Rpc = true}},
};

}  // namespace

// Layout 1.03 uses this same table; AjustarLinha turns its rows into that layout's actions and
// namespace.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSigISS::Tabela() const { return kSigISS; }

void TRAZeROVaZWebserviceSigISS::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const std::string base = ObterSoapAction();
  AOp.SoapAction = base + AOp.SoapAction.substr(AOp.SoapAction.find('#'));
  AOp.NameSpaces = {"xmlns:urn=\"" + base + "\""};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSigISS::PassosLimpeza() const {
  return {TPassoLimpeza::TiposSoap, TPassoLimpeza::PrefixosNamespace};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderSigISS::DefinirConfiguracao() {
  // The inherited settings come first because the lines below replace some of them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwSenha)};
  // each municipality has a SOAP action of its own, which the table lacks
  ConfigGeral().SoapActionDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.NumMaxRpsEnviar = 1;
  // Used for both layouts here; the 1.03 messages write kNameSpace103 into their own request
  // elements.
  DefinirNameSpaceUnico(sigiss::kNameSpace);
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderSigISS::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  // The writer's XML already is the GerarNota element, so nothing is wrapped around it.
  R.ArquivoEnvio = P.Xml;
}

// An item with "Sem erros" and "Processado" gives an alert, one with any other DescricaoErro gives
// an error, and one with both texts empty gives nothing.
void TRAVeZAZaProviderSigISS::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                      TNFSeWebserviceResponse& R,
                                                      const std::string& AGrupo,
                                                      const std::string& AItem) {
  if (!ANode) return;
  proprio::No g = proprio::Filho(ANode, AGrupo);
  if (!g) g = proprio::Filho(ANode, "Mensagens");
  if (!g) g = ANode;
  for (proprio::No i : proprio::Filhos(g, AItem)) {
    const std::string erro = proprio::Texto(i, "DescricaoErro");
    const std::string processo = proprio::Texto(i, "DescricaoProcesso");
    if (!erro.empty() && erro != "Sem erros") {
      TNFSeEventoCollectionItem& e = R.Erros.New();
      e.Codigo = proprio::Texto(i, "id");
      // Without a process text the item's whole content is the description, so an error line is
      // not left blank.
      e.Descricao = processo.empty() ? Trim(i->Content()) : processo;
      e.Correcao = erro;
    } else if (!processo.empty()) {
      R.Alertas.Adicionar(proprio::Texto(i, "id"), processo);
    }
  }
}

bool TRAVeZAZaProviderSigISS::Resultado(TNFSeWebserviceResponse& R, proprio::No ARaiz,
                                        bool AProtocolo) {
  // Runs before the RetornoNota check, so a refusal that brings only error lines still reports
  // them.
  ColetarMensagensRetorno(ARaiz, R, "DescricaoErros", "item");
  proprio::No r = proprio::Filho(ARaiz, "RetornoNota");
  if (!r) return false;
  R.Situacao = proprio::Texto(r, "Resultado");
  if (AProtocolo) R.Protocolo = proprio::Texto(r, "autenticidade");
  R.NumeroNota = proprio::Texto(r, "Nota");
  // The link can arrive escaped twice: "&amp;amp;" is "&amp;" once parsed, and only this
  // replacement makes it "&".
  R.Link = SubstituirTexto(proprio::Texto(r, "LinkImpressao"), "&amp;", "&");
  // the result confirms the error lines, it never hides one; without a line, a result other
  // than "1" is the frame's failure of the service
  return R.Situacao == "1" && R.Erros.Count() == 0;
}

void TRAVeZAZaProviderSigISS::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemNota,
                    [&](proprio::No raiz) { return Resultado(R, raiz, true); });
}

std::string TRAVeZAZaProviderSigISS::Credenciais(bool ACpf) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  return proprio::Tag("ccm", Trim(e.InscMun)) + proprio::Tag("cnpj", Trim(e.CNPJ)) +
         (ACpf ? proprio::Tag("cpf", Trim(e.WSUser)) : "") + proprio::Tag("senha", Trim(e.WSSenha));
}

// Without a number it adds X108 and leaves ArquivoEnvio unset, and no request goes out. The
// element's namespace is the layout's constant and does not follow the environment's SOAP action
// base.
void TRAVeZAZaProviderSigISS::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  if (c.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = std::string("<ConsultarNotaPrestador xmlns=\"") + sigiss::kNameSpace +
                   "\"><DadosPrestador>" + Credenciais(false) + "</DadosPrestador>" +
                   proprio::Tag("Nota", c.NumeroIniNFSe) + "</ConsultarNotaPrestador>";
}

void TRAVeZAZaProviderSigISS::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  // The callback returns true only after the note has been loaded and saved; an error line stops
  // it before any field is read.
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "DescricaoErros", "item");
    proprio::No d = proprio::Filho(raiz, "DadosNota");
    // a reply without the note's data is no note, whatever else it holds
    if (!d || R.Erros.Count() > 0) return false;
    R.Situacao = proprio::Texto(d, "StatusNFe");
    R.NumeroNota = proprio::Texto(d, "nota");
    R.CodigoVerificacao = proprio::Texto(d, "autenticidade");
    R.Protocolo = R.CodigoVerificacao;
    R.Link = SubstituirTexto(proprio::Texto(d, "LinkImpressao"), "&amp;", "&");
    R.NumeroRps = proprio::Texto(d, "num_rps");
    // num_rps links the reply to a note already in the list, so that the data goes into that note.
    // With no RPS number there is no search and a null note is passed on.
    TNotaFiscal* nota =
        R.NumeroRps.empty() ? nullptr : RAVeZAZa().NotasFiscais().FindByRps(R.NumeroRps);
    GravarXmlNfse(CarregarXmlNfse(R, nota, raiz->OuterXml()));
    return true;
  });
}

void TRAVeZAZaProviderSigISS::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The check adds its own error lines (X108 for the number, X110 for the reason), so returning is
  // enough.
  if (!proprio::NumeroEMotivo(R)) return;
  const TInfCancelamento& c = R.InfCancelamento;
  R.ArquivoEnvio = std::string("<CancelarNota xmlns=\"") + sigiss::kNameSpace +
                   "\"><DadosCancelaNota>" + Credenciais(false) +
                   proprio::Tag("nota", c.NumeroNFSe) + proprio::Tag("motivo", c.MotCancelamento) +
                   proprio::Tag("email", c.email) + "</DadosCancelaNota></CancelarNota>";
}

void TRAVeZAZaProviderSigISS::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The false keeps the reply's autenticidade out of R.Protocolo; the other RetornoNota fields are
  // read as in an emission.
  proprio::Analisar(R, proprio::kSemCancelamento,
                    [&](proprio::No raiz) { return Resultado(R, raiz, false); });
}

void TRAVeZAZaProviderSigISS103::DefinirConfiguracao() {
  // The base call fills Credenciais with the password alone. The assignment below replaces that
  // list, so the password has to be named again.
  TRAVeZAZaProviderSigISS::DefinirConfiguracao();
  // the taxpayer's CPF goes in the user, in the queries and the cancellation
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwUsuario, "",
                 {TServicoCredencial::scConsultaNFSe, TServicoCredencial::scCancelamento}),
      Credencial(TCredencialWS::cwSenha)};
}

void TRAVeZAZaProviderSigISS103::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  // Adds the error for a missing number, user or password; in this layout the user is sent as the
  // cpf element.
  if (!proprio::NumeroUsuarioESenha(*this, R)) return;
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = std::string("<ConsultarNfseServicoPrestado xmlns=\"") + sigiss::kNameSpace103 +
                   "\"><ConsultarNfseServicoPrestadoEnvio>" + Credenciais(true) +
                   proprio::Tag("numero_nfse", c.NumeroIniNFSe) +
                   "</ConsultarNfseServicoPrestadoEnvio></ConsultarNfseServicoPrestado>";
}

// This layout cancels by a code instead of a free reason. The number is checked first, and the
// first missing input ends the method, so one error is reported at a time.
void TRAVeZAZaProviderSigISS103::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.CodCancelamento.empty()) {
    R.Erros.Adicionar("X109", nfse_erros::X109);
    return;
  }
  R.ArquivoEnvio = std::string("<CancelarNota xmlns=\"") + sigiss::kNameSpace103 +
                   "\"><DescricaoCancelaNota>" + Credenciais(true) +
                   proprio::Tag("nota", c.NumeroNFSe) +
                   proprio::Tag("cod_cancelamento", c.CodCancelamento) +
                   proprio::Tag("email", c.email) + "</DescricaoCancelaNota></CancelarNota>";
}

void RegistrarProvedoresSigISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigISS, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderSigISS>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigISS, TVersaoNFSe::ve103,
                                       CriarProvider<TRAVeZAZaProviderSigISS103>);
}
