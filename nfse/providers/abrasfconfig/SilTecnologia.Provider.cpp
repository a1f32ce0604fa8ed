/*
 * Maps the operations of layouts 1.00 and 2.03 to SOAP calls and adapts the ABRASF base providers
 * to replies wrapped in "return". Each webservice class hands out its own table, whose rows give
 * the element to send and the path to the reply. The providers set signing and schema, then step
 * in around the base: the 1.00 cancellation is unwrapped before the base analyses it, a 2.03
 * emission is searched for plain text afterwards, and the 2.03 queries skip schema validation. The
 * helpers in siltecnologia do the reply parsing and keep no state between calls.
 */
#include "nfse/providers/abrasfconfig/SilTecnologia.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// Each message in CDATA in "xml", the reply under "return"; the cancellation's reply is read
// from "return" itself.
const TLinhaOperacao kSilTecnologia[] = {
    {tmRecepcionar,
     {.Elemento = "ns2:recepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarSituacao,
     {.Elemento = "ns2:consultarSituacaoLoteRPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "ns2:consultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns2:consultarNFSePorRPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSe,
     {.Elemento = "ns2:consultarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://nfse.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ns2:cancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return"},
      .NameSpaces = {"xmlns:ns2=\"http://nfse.abrasf.org.br\""}}},
};

// Its queries of services rendered and taken answer as the plain note query.
const TLinhaOperacao kSilTecnologia203[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:recepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:consultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:consultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:consultarNfsePorFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:consultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:consultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:cancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:gerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:recepcionarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:substituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSilTecnologia::Tabela() const {
  // The span points at the static array and copies nothing, so it stays valid after the call. This
  // layout has no row for single note generation, synchronous batch or substitution.
  return kSilTecnologia;
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSilTecnologia203::Tabela() const {
  // Unlike the 1.00 table, this one has no rows for tmConsultarSituacao and tmConsultarNFSe.
  return kSilTecnologia203;
}

void TRAVeZAZaProviderSilTecnologia::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
  // ABRASF 1.00's package names the Ids "id", the base's messages "Id": not validated
  DefinirSchemaUnico("nfse.xsd");
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderSilTecnologia::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderSilTecnologia203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  // The five queries signed here are the same five that ValidarEnvioXsd lets through unvalidated,
  // so a change to one list calls for a look at the other.
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe =
          a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.IncluirURI = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  // Schema name and the folder from GetSchemaPath have to name the same version, so both change
  // together.
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderSilTecnologia203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void TRAVeZAZaProviderSilTecnologia203::ValidarEnvioXsd(TNFSeWebserviceResponse& R,
                                                        TMetodo AMetodo) {
  // Returning early leaves R untouched, so a query adds no validation error; sending, cancelling,
  // generating and substituting go on to the base check.
  switch (AMetodo) {
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado:
    case TMetodo::tmConsultarNFSeServicoTomado:
      return;
    default:
      TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(R, AMetodo);
  }
}

namespace siltecnologia {

// Walks the tree depth first with its own stack. An empty string and nullopt differ: the first
// means a "return" without content was found, the second that there was none, that it held
// elements, or that the text did not parse.
std::optional<std::string> TextoDoReturn(const std::string& ARetorno) {
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(ARetorno);
    // The root may be null; it is pushed all the same and dropped by the check in the loop.
    std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
    while (!pilha.empty()) {
      const TZUZaXmlNode* n = pilha.back();
      pilha.pop_back();
      if (!n) continue;
      // The first match ends the search whatever it holds: a "return" with child elements gives
      // nullopt even if a later one has only text.
      if (TextoIgualSemCaixa(n->LocalName(), "return"))
        return n->Childrens().Count() == 0 ? std::optional<std::string>(Trim(n->Content()))
                                           : std::nullopt;
      // Pushed last to first so they are popped in document order: children A, B, C go in as C, B,
      // A, and A is searched with its whole subtree before B.
      for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
    }
  } catch (const std::exception&) {
    // not XML: no return element to read
  }
  return std::nullopt;
}

std::string SemReturn(const std::string& ARetorno) {
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(ARetorno);
    const TZUZaXmlNode* r = d.Root();
    // Stricter than TextoDoReturn: only the root counts, its name must match in case, and exactly
    // one child is required. With two children, taking the first would lose the second, so the
    // text is returned unchanged.
    if (r && r->LocalName() == "return" && r->Childrens().Count() == 1)
      return r->Childrens()[0].OuterXml();
  } catch (const std::exception&) {
    // not XML: the analysis reports it
  }
  return ARetorno;
}

}  // namespace siltecnologia

void TRAVeZAZaProviderSilTecnologia::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The 1.00 cancellation path stops at "return", so the wrapper has to go before the base reads
  // R. The field itself is overwritten: later readers of ArquivoRetorno see the inner document.
  R.ArquivoRetorno = siltecnologia::SemReturn(R.ArquivoRetorno);
  TRAVeZAZaProviderABRASFv1::AnalisarRetornoCancelaNFSe(R);
}

// A "return" of plain text is the server's word on the emission: an error line, also when the
// base analysis found nothing to complain about (no reply document means no success).
void TRAVeZAZaProviderSilTecnologia203::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // The base runs first so that the failure set below has the last word.
  TRAVeZAZaProviderABRASFv2::AnalisarRetornoEmite(R);
  const std::optional<std::string> texto = siltecnologia::TextoDoReturn(R.ArquivoRetorno);
  // A missing and an empty text both leave the base's result as it stands.
  if (!texto || texto->empty()) return;
  // If "return" holds the text Lote recusado, the error list gains one entry with it and Sucesso
  // ends false.
  R.Erros.Adicionar("", *texto, "");
  R.Sucesso = false;
}

void RegistrarProvedoresSilTecnologia() {
  // Both layouts share one provider id; the version given here is what tells their factories
  // apart.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderSilTecnologia>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderSilTecnologia203>);
}
