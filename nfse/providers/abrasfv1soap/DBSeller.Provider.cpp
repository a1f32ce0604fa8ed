/*
 * Turns the ABRASF 1.00 provider into one for DBSeller and Contass by supplying an operation
 * table, reply clean-up, settings and error reading. The webservice class looks up each
 * operation's row in the table, and AjustarLinha then completes that row with a namespace known
 * only at run time. Replies are cleaned by PassosLimpeza, and their messages are gathered by
 * ColetarMensagensRetorno. The registration function makes both providers available to the
 * manager.
 */
#include "nfse/providers/abrasfv1soap/DBSeller.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// The message alone as CDATA in "xml", no SOAPAction; every path goes down to the reply element
// (the batch's protocol is read there, as the queries' answers). The envelope's "e" namespace
// is the service host's (AjustarLinha).
const TLinhaOperacao kDBSeller[] = {
    {tmRecepcionar,
     {.Elemento = "e:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "e:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "e:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "e:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "e:ConsultarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "e:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "CancelarNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDBSeller::Tabela() const { return kDBSeller; }

// The prefix declared here must stay "e", since the table's element names ("e:ConsultarNfse") use
// it and their rows declare no namespace. The method is ignored: one namespace serves all
// operations of an environment.
void TRAZeROVaZWebserviceDBSeller::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // the service's host as the client's base address gives it (a path after the host leaves
  // its "/", so the value holds "//": the servers expect it so)
  AOp.NameSpaces = {"xmlns:e=\"" + BaseURL() + "/webservice/index/" +
                    (Homologacao() ? "homologacao" : "producao") + "\""};
}

// Unescaping is listed first because the XML declaration and the prefixes of an escaped reply are
// plain text until it is undone.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceDBSeller::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::PrefixosNamespace};
}

std::string TRAVeZAZaProviderDBSeller::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

// The inherited settings come first so that they can't replace the ones made here.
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
  // The ABRASF list wins when both are present: a reply with E10 in the list and a server error
  // beside it reports E10 alone. With neither, the base still runs.
  if (abrasf::Filho(ANode, ALista) || !erro) {
    TRAVeZAZaProviderABRASFv1::ColetarMensagensRetorno(ANode, R, ALista, AItem);
    return;
  }
  const std::string msg = abrasf::Texto(erro, "MensagemErro");
  // The message text decides: an error element without it adds nothing, even if it has a code.
  if (!msg.empty()) R.Erros.Adicionar(abrasf::Texto(erro, "CodigoErro"), msg, "");
}

void RegistrarProvedoresDBSeller() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDBSeller, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderDBSeller>);
  // No version means any layout is accepted: Contass at 2.04 gets this provider, while the
  // DBSeller entry above answers for 1.00 alone.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proContass, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderContass>);
}
