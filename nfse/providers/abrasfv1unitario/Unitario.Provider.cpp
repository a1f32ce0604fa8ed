/*
 * Builds, signs and sends the requests of four municipal services derived from ABRASF 1.00, and
 * reads their replies. A provider sets its configuration on top of the inherited one, writes the
 * message into R.ArquivoEnvio and later parses the reply into the same R. Between the two, a
 * client looks up the SOAP operation for the method in a constant table and lists the clean-up
 * steps for what comes back. The emission mode in R chooses both the request builder and the reply
 * parser, so the two choices have to agree. Signing flags and element names live in the provider's
 * shared configuration, and several methods here change or depend on them.
 */
#include "nfse/providers/abrasfv1unitario/Unitario.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace unitario {
namespace {

// X002 without RPS, X003 beyond the batch size; false when either stopped the request.
bool ConferirQuantidade(TRAZeROVaZProvider& AProvider, TNFSeEmiteResponse& R) {
  // The count comes from the notes loaded in the component. With MaxRps at 50, 51 notes add X003
  // and 50 pass; the limit itself is allowed.
  const int n = AProvider.RAVeZAZa().NotasFiscais().Count();
  if (n == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (n > R.MaxRps) R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, n));
  // Looks at the whole error list, so an error already in R before this call stops the request
  // too.
  return R.Erros.Count() == 0;
}

// "<GerarNfseEnvio>" in the GerarNFSe namespace (no prefix) around every RPS of the component,
// each signed when RpsGerarNFSe asks.
void PedidoUnitario(TRAZeROVaZProvider& AProvider, TNFSeEmiteResponse& R) {
  // On refusal R.ArquivoEnvio is left as it was and the caller finds the reason in R.Erros.
  if (!ConferirQuantidade(AProvider, R)) return;
  const TConfigMsgDados& m = AProvider.ConfigMsgDados();
  std::string lista;
  for (TNotaFiscal& n : AProvider.RAVeZAZa().NotasFiscais())
    lista += AProvider.AjustarTagRps(abrasf::SemDeclaracao(
        AProvider.RpsParaEnvio(n, AProvider.ConfigAssinar().RpsGerarNFSe, m.XmlRps.DocElemento,
                               [](const std::string& xml) { return abrasf::RpsEmUmaLinha(xml); })));
  // Takes CR and LF out of the joined list as a whole, so breaks that are still there after the
  // callback on the individual RPS do not reach the message either.
  lista = SubstituirTexto(SubstituirTexto(lista, "\r", ""), "\n", "");
  // An empty namespace leaves the attribute out altogether instead of writing an empty xmlns. With
  // "urn:x" the message opens as <GerarNfseEnvio xmlns="urn:x">.
  const std::string& ns = m.GerarNFSe.xmlns;
  R.ArquivoEnvio = "<GerarNfseEnvio" + (ns.empty() ? "" : " xmlns=\"" + ns + "\"") + ">" + lista +
                   "</GerarNfseEnvio>";
}

}  // namespace
}  // namespace unitario

// The note-list reply of a single-RPS or synchronous emission: the messages (of
// ListaMensagemRetorno, else ListaMensagemRetornoLote: reported once), the reception, and
// every returned note (under ListaNfse or, as Rio answers, straight under the root) loaded into
// its RPS (or a new note) and saved. Sucesso is "no errors": a reply with an error line is
// none, even when it also lists notes.
#define NFSE_LISTA_DE_NOTAS(Provedor)                                           \
  void Provedor::AnalisarListaDeNotas(TNFSeEmiteResponse& R) {                  \
    abrasf::Analisar(R, [&](abrasf::No raiz) {                                  \
      ColetarMensagensRetorno(raiz, R);                                         \
      R.Data = abrasf::Data(raiz, "DataRecebimento", TZUZaTipoCampo::tcDatHor); \
      R.Protocolo = abrasf::Texto(raiz, "Protocolo");                           \
      abrasf::No lista = NotasDoRetornoGerar(raiz);                             \
      if (!lista) {                                                             \
        R.Erros.Adicionar("X202", nfse_erros::X202);                            \
        return;                                                                 \
      }                                                                         \
      std::string cv;                                                           \
      LerListaNfse(lista, R, cv);                                               \
    });                                                                         \
  }
// Each class gets its own member with this same body. The server's messages, the date and the
// protocol are read before the list is looked for, so a reply without notes keeps them and gains
// X202 beside them.
NFSE_LISTA_DE_NOTAS(TRAVeZAZaProviderISSRecife)
NFSE_LISTA_DE_NOTAS(TRAVeZAZaProviderISSRio)
NFSE_LISTA_DE_NOTAS(TRAVeZAZaProviderThema)
NFSE_LISTA_DE_NOTAS(TRAVeZAZaProviderPublica)
#undef NFSE_LISTA_DE_NOTAS

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// ISSRecife: each message in "inputXML" of "<operation>Request", in the service's default
// namespace.
const TLinhaOperacao kISSRecife[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRpsRequest",
      .Declaracao = " xmlns=\"http://nfse.recife.pe.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://nfse.recife.pe.gov.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmGerar,
     {.Elemento = "GerarNfseRequest",
      .Declaracao = " xmlns=\"http://nfse.recife.pe.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://nfse.recife.pe.gov.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRpsRequest",
      .Declaracao = " xmlns=\"http://nfse.recife.pe.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://nfse.recife.pe.gov.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ConsultarSituacaoLoteRpsRequest",
      .Declaracao = " xmlns=\"http://nfse.recife.pe.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://nfse.recife.pe.gov.br/ConsultarSituacaoLoteRps",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRpsRequest",
      .Declaracao = " xmlns=\"http://nfse.recife.pe.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://nfse.recife.pe.gov.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ConsultarNfseRequest",
      .Declaracao = " xmlns=\"http://nfse.recife.pe.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://nfse.recife.pe.gov.br/ConsultarNfse",
      .Caminho = {"outputXML", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfseRequest",
      .Declaracao = " xmlns=\"http://nfse.recife.pe.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://nfse.recife.pe.gov.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
};

// ISSRio: ISSRecife's operations in its own namespace.
const TLinhaOperacao kISSRio[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRpsRequest",
      .Declaracao = " xmlns=\"http://notacarioca.rio.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://notacarioca.rio.gov.br/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmGerar,
     {.Elemento = "GerarNfseRequest",
      .Declaracao = " xmlns=\"http://notacarioca.rio.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://notacarioca.rio.gov.br/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRpsRequest",
      .Declaracao = " xmlns=\"http://notacarioca.rio.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://notacarioca.rio.gov.br/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ConsultarSituacaoLoteRpsRequest",
      .Declaracao = " xmlns=\"http://notacarioca.rio.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://notacarioca.rio.gov.br/ConsultarSituacaoLoteRps",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRpsRequest",
      .Declaracao = " xmlns=\"http://notacarioca.rio.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://notacarioca.rio.gov.br/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ConsultarNfseRequest",
      .Declaracao = " xmlns=\"http://notacarioca.rio.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://notacarioca.rio.gov.br/ConsultarNfse",
      .Caminho = {"outputXML", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfseRequest",
      .Declaracao = " xmlns=\"http://notacarioca.rio.gov.br/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "http://notacarioca.rio.gov.br/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
};

// Thema: a batch of up to kThemaLimitado RPS goes to the limited operation, asynchronous or not;
// a larger one to kThemaLoteGrande (AjustarLinha).
const TLinhaOperacao kThema[] = {
    {tmRecepcionar,
     {.Elemento = "recepcionarLoteRpsLimitado",
      .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:recepcionarLoteRpsLimitado",
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "recepcionarLoteRpsLimitado",
      .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:recepcionarLoteRpsLimitado",
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "consultarLoteRps",
      .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:consultarLoteRps",
      .Caminho = {"return", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "consultarSituacaoLoteRps",
      .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:consultarSituacaoLoteRps",
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "consultarNfsePorRps",
      .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:consultarNfsePorRps",
      .Caminho = {"return", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "consultarNfse",
      .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:consultarNfse",
      .Caminho = {"return", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "cancelarNfse",
      .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "urn:cancelarNfse",
      .Caminho = {"return", "CancelarNfseResposta"}}},
};

// A complete operation and not a table row, because kThema can give only one line per method and
// the choice here depends on the batch size. Its reply path equals that of the limited operation,
// so the answer is read the same way whichever was called.
const TOperacaoSoap kThemaLoteGrande = {.Elemento = "recepcionarLoteRps",
                                        .Declaracao = " xmlns=\"http://server.nfse.thema.inf.br\"",
                                        .Forma = TFormaCorpo::UmaParte,
                                        .ParteDados = "xml",
                                        .SoapAction = "urn:recepcionarLoteRps",
                                        .Caminho = {"return", "EnviarLoteRpsResposta"}};

// Publica: the message as CDATA in "XML"; the note query is the one by number range.
const TLinhaOperacao kPublica[] = {
    {tmRecepcionar,
     {.Elemento = "ns2:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "XML",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\""}}},
    {tmGerar,
     {.Elemento = "ns2:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "XML",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\""}}},
    {tmConsultarLote,
     {.Elemento = "ns2:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "XML",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\""}}},
    {tmConsultarSituacao,
     {.Elemento = "ns2:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "XML",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns2:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "XML",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\""}}},
    {tmConsultarNFSe,
     {.Elemento = "ns2:ConsultarNfseFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "XML",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ns2:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "XML",
      .Tratamento = TTratamento::CDATA,
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\""}}},
};

}  // namespace

// The span points at a constant array with static storage, so it stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSRecife::Tabela() const { return kISSRecife; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSRecife::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

// The ABRASF namespace under ns2, Recife's as the default.
std::string TRAZeROVaZWebserviceISSRecife::GerarNFSe(const std::string& ACab,
                                                     const std::string& AMSG) {
  // The leading space and the "=" right after xmlns limit the match to a default declaration; one
  // with a prefix, such as xmlns:ns2=, is not touched. After the exchange, elements without a
  // prefix belong to Recife's namespace and the ABRASF one is reachable through ns2. This happens
  // only for GerarNFSe, just before the table-driven client builds the envelope.
  const std::string abrasf = std::string(" xmlns=\"") + kNameSpaceABRASFv1 + "\"";
  return TRAZeROVaZWebserviceTabela::GerarNFSe(
      ACab, SubstituirTexto(AMSG, abrasf,
                            std::string(" xmlns:ns2=\"") + kNameSpaceABRASFv1 + "\" xmlns=\"" +
                                unitario::kRecifeEsquema + "\""));
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSRio::Tabela() const { return kISSRio; }

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceThema::Tabela() const { return kThema; }

void TRAZeROVaZWebserviceThema::AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const {
  // The size is taken from the component's current notes and not from the message, so the notes
  // must not change between building and sending. Without an owner it counts as 0, which keeps the
  // limited operation.
  const int rps = FPDFeOwner ? FPDFeOwner->NotasFiscais().Count() : 0;
  // A batch of exactly kThemaLimitado RPS still uses the limited operation; one more switches. The
  // whole operation is replaced, so the element and the SOAPAction change together. Queries and
  // cancellation keep their table line.
  if ((AMetodo == tmRecepcionar || AMetodo == tmRecepcionarSincrono) &&
      rps > unitario::kThemaLimitado)
    AOp = kThemaLoteGrande;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceThema::PassosLimpeza() const {
  // The message comes as escaped text inside "return". Unescaping is listed first because the
  // declaration, the tags and the prefixes the other steps deal with exist as markup only after
  // it.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::PrefixosNamespace};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebservicePublica::Tabela() const { return kPublica; }

std::vector<TPassoLimpeza> TRAZeROVaZWebservicePublica::PassosLimpeza() const {
  // The same steps as Thema's, in the same order, with the line breaks taken out ahead of them.
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::PrefixosNamespace};
}

// --- ISSRecife and ISSRio --------------------------------------------------------------------

void TRAVeZAZaProviderISSRecife::DefinirConfiguracao() {
  // The inherited configuration has to come first, since the lines below replace some of its
  // values.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // The line break is written as character references, CR then LF, so it survives as text in the
  // XML where a raw break could be normalised.
  ConfigGeral().QuebradeLinha = "&#xD;&#xA;";
  TConfigAssinar& a = ConfigAssinar();
  // RpsGerarNFSe is not set here, so in single-RPS mode PedidoUnitario signs or not according to
  // the inherited value.
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  // no package of Recife is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderISSRecife::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // Only the single-RPS mode leaves the inherited path; every other mode builds its request in the
  // base class. AnalisarRetornoEmite tests the same condition.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) return unitario::PedidoUnitario(*this, R);
  TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(R);
}

void TRAVeZAZaProviderISSRecife::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // Has to mirror the test in MontarPedidoEmite: the single-RPS reply brings the notes themselves,
  // which the list parser loads, while the other modes are read by the base class.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) return AnalisarListaDeNotas(R);
  TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(R);
}

// Rio's manual signs each RPS and the batch (three signatures in its batch of two RPS), the RPS
// of a GerarNfse (one) and the cancellation.
void TRAVeZAZaProviderISSRio::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // A lone LF as a character reference, where Recife uses CR and LF.
  ConfigGeral().QuebradeLinha = "&#xA;";
  TConfigAssinar& a = ConfigAssinar();
  // RpsGerarNFSe is what PedidoUnitario reads to sign each RPS of a GerarNfse; the other flags
  // serve the batch and the cancellation.
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  // no package of Rio is shipped (ABRASF's 1.00 refuses the Id its manual's messages carry):
  // without one every request would fail before it is sent; its manual's examples are the check
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderISSRio::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // A single-RPS request is created in the namespace configured for GerarNFSe; ValidarEnvioXsd
  // moves its outer elements to Rio's namespace later.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) return unitario::PedidoUnitario(*this, R);
  TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(R);
}

void TRAVeZAZaProviderISSRio::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // Rio may put the notes straight under the root; the list parser copes with both places, so no
  // separate reading is needed here.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) return AnalisarListaDeNotas(R);
  TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(R);
}

// The rewrite leaves every signed InfRps in the ABRASF namespace it was signed in (now declared
// on itself), so its signature still verifies.
void TRAVeZAZaProviderISSRio::ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  // The inherited step runs while the message is still wholly in the ABRASF namespace; the
  // namespace change comes after it.
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(R, AMetodo);
  if (AMetodo != TMetodo::tmGerar) return;
  const std::string abrasf = std::string("xmlns=\"") + kNameSpaceABRASFv1 + "\"";
  // Exchanges every default ABRASF declaration in the message, the root's included. The xmlns of a
  // Signature has another value and does not match.
  R.ArquivoEnvio = SubstituirTexto(R.ArquivoEnvio, abrasf,
                                   std::string("xmlns=\"") + unitario::kRioEsquema + "\"");
  // Must follow the exchange above; done before it, the declaration added here would be turned
  // into Rio's as well. The result is a root in Rio's namespace and <InfRps xmlns="(ABRASF)"
  // Id="...">, whose children inherit the ABRASF one. The search text expects Id to be the first
  // attribute, directly after the element name.
  R.ArquivoEnvio = SubstituirTexto(R.ArquivoEnvio, "<InfRps Id=", "<InfRps " + abrasf + " Id=");
}

// --- Thema -----------------------------------------------------------------------------------

void TRAVeZAZaProviderThema::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // The identifying attribute is lower-case "id" for this provider; XML names are case-sensitive,
  // so "Id" would be a different attribute.
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  // The synchronous batch carries the same document element as the asynchronous one, in line with
  // kThema, where both methods name the same operation.
  ConfigMsgDados().LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
  // no package of Thema is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

// The synchronous batch: the asynchronous one's shape under LoteRpsSincrono's element. The
// single-RPS and test modes build it too; the client offers neither, so they go no further.
void TRAVeZAZaProviderThema::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono)
    return TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(R);
  // Stops before anything is built when the component has no notes or too many; the errors are
  // already in R.
  if (!unitario::ConferirQuantidade(*this, R)) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  // The prefixes are worked out for the synchronous batch message and are used again below for the
  // RPS, the provider's tags and the envelope, so that all of them match.
  const abrasf::TPrefixos p = abrasf::Prefixos(m, m.LoteRpsSincrono);
  std::string lista;
  // Each RPS is prepared, signed when the Rps flag asks, stripped of its XML declaration and only
  // then joined. A declaration is allowed only at the very start of a document, so one left inside
  // the batch would make the message malformed.
  for (TNotaFiscal& n : RAVeZAZa().NotasFiscais())
    lista += AjustarTagRps(abrasf::SemDeclaracao(
        RpsParaEnvio(n, ConfigAssinar().Rps, p.P2 + m.XmlRps.DocElemento,
                     [](const std::string& xml) { return abrasf::RpsEmUmaLinha(xml); })));
  // Gathers the prefixes, the document element, the joined RPS and the batch number that the group
  // and the envelope below draw on.
  TNFSeParamsResponse P =
      abrasf::ParametrosLote(*this, p, m.LoteRpsSincrono.DocElemento, lista, R.NumeroLote);
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // The CNPJ goes in as digits only: "11.222.333/0001-81" becomes 11222333000181. The quantity is
  // the same component count that ConferirQuantidade checked, and the loop above added one RPS for
  // each of those notes.
  R.ArquivoEnvio = abrasf::Envelope(
      P, abrasf::GrupoLoteRps(P, R.NumeroLote,
                              abrasf::Tag(P.Prefixo2, "Cnpj", SomenteNumeros(e.CNPJ)) +
                                  MontarTagInscricaoMunicipal(e.InscMun, P.Prefixo2),
                              RAVeZAZa().NotasFiscais().Count()));
}

void TRAVeZAZaProviderThema::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // The opposite of the Recife and Rio test: here every mode except the asynchronous batch expects
  // notes in the reply, and gets X202 when there are none.
  if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono)
    return TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(R);
  AnalisarListaDeNotas(R);
}

std::string TRAVeZAZaProviderThema::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  if (t == TnfseNaturezaOperacao::no63)
    return "6.3 - Tributação fora do municipio sem retenção de ISS";
  if (t == TnfseNaturezaOperacao::no64)
    return "6.4 - Tributacao fora do municipio com retenção de ISS";
  // Only the two codes above have a text of their own here; the others keep the ABRASF
  // description.
  return TRAVeZAZaProviderABRASFv1::NaturezaOperacaoDescricao(t);
}

// --- Publica ---------------------------------------------------------------------------------

namespace unitario {
namespace {
// A note number in the 15 digits Publica's service reads (a text that is no number: zeros).
std::string Numero15(const std::string& ANumero) {
  // Surrounding blanks are dropped before the check. " 123 " gives 000000000000123, while "12a",
  // an empty text and a number of 16 digits all give fifteen zeros.
  const std::string t = Trim(ANumero);
  bool ok = !t.empty() && t.size() <= 15;
  for (char c : t) ok = ok && c >= '0' && c <= '9';
  const std::string n = ok ? t : "0";
  // n has at most 15 characters here, being either a checked text or "0", so the unsigned
  // subtraction cannot wrap round.
  return std::string(15 - n.size(), '0') + n;
}
}  // namespace
}  // namespace unitario

void TRAVeZAZaProviderPublica::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.UseCertificateHTTP = false;
  // The default for cancellations; MontarPedidoCancelaNFSe lowers it for a single request that has
  // no reason and then puts it back.
  g.CancPreencherMotivo = true;
  TConfigAssinar& a = ConfigAssinar();
  // The query flags are the ones the AssinarPedidoConsulta methods below hand to
  // AssinarNoPrestador; clearing one sends that query unsigned. Rps and RpsGerarNFSe are not set
  // here and keep their inherited values.
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
  a.ConsultarNFSe = a.CancelarNFSe = a.LoteGerarNFSe = true;
  DefinirNameSpaceUnico(unitario::kPublica);
  TConfigMsgDados& m = ConfigMsgDados();
  // Must stay equal to the root element MontarPedidoConsultaNFSe writes by hand, because
  // AssinarPedidoConsultaNFSe passes this name to the signer.
  m.ConsultarNFSe.DocElemento = "ConsultarNfseFaixaEnvio";
  // For GerarNFSe the configured elements are the RPS and its inner InfRps; the outer
  // GerarNfseEnvio does not come from here, as PedidoUnitario writes it literally.
  m.GerarNFSe.InfElemento = "InfRps";
  m.GerarNFSe.DocElemento = "Rps";
  ConfigWebServices().AtribVerLote = "versao";
  // Publica's own package: one schema for every message.
  DefinirSchemaUnico("schema_nfse_v03.xsd");
  // Publica is the one provider of this family that turns validation on, so its messages have to
  // satisfy the schema's element order; AssinarNoPrestador moves the signature for that reason.
  ConfigSchemas().Validar = true;
}

void TRAVeZAZaProviderPublica::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  // Set ahead of both paths because the RPS may be signed while the request is being built. The
  // flag belongs to the provider's configuration and is not reset here, so it stays on for later
  // calls.
  ConfigAssinar().IncluirURI = true;
  if (R.ModoEnvio == TmodoEnvio::meUnitario) return unitario::PedidoUnitario(*this, R);
  TRAVeZAZaProviderABRASFv1::MontarPedidoEmite(R);
}

void TRAVeZAZaProviderPublica::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // The same test as in MontarPedidoEmite, so a request built by PedidoUnitario has its reply read
  // as a list of notes.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) return AnalisarListaDeNotas(R);
  TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(R);
}

void TRAVeZAZaProviderPublica::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  TInfConsultaNFSe& i = R.InfConsultaNFSe;
  // Both ends of the range are written back into R, so the caller also sees the padded numbers. A
  // query for one note has the same number at both ends.
  i.NumeroIniNFSe = unitario::Numero15(i.NumeroIniNFSe);
  i.NumeroFinNFSe = unitario::Numero15(i.NumeroFinNFSe);
  // Whatever kind of note query the caller asked for, it goes out as this method, the only note
  // query by number that kPublica has a line for.
  R.Metodo = TMetodo::tmConsultarNFSe;
  const std::string& ns = ConfigMsgDados().ConsultarNFSe.xmlns;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // Prestador is written with neither prefix nor attributes on purpose of the signing step:
  // AssinarNoPrestador searches for the exact text "<Prestador>" to put the id there.
  R.ArquivoEnvio = "<ConsultarNfseFaixaEnvio" +
                   (ns.empty() ? std::string() : " xmlns=\"" + EscaparXml(ns) + "\"") + ">" +
                   "<Prestador>" + abrasf::Tag("", "Cnpj", EscaparXml(e.CNPJ)) +
                   MontarTagInscricaoMunicipal(e.InscMun, "") + "</Prestador>" + "<Faixa>" +
                   abrasf::Tag("", "NumeroNfseInicial", i.NumeroIniNFSe) +
                   abrasf::Tag("", "NumeroNfseFinal", i.NumeroFinNFSe) + "</Faixa>" +
                   "</ConsultarNfseFaixaEnvio>";
}

void TRAVeZAZaProviderPublica::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The number is padded inside R before the base class builds the message, so the padded form is
  // the one it reads.
  R.InfCancelamento.NumeroNFSe = unitario::Numero15(R.InfCancelamento.NumeroNFSe);
  // MotivoCancelamento is optional in Publica's schema: without a reason none is written
  bool& motivo = ConfigGeral().CancPreencherMotivo;
  // motivo is a reference into the live configuration, so the value is kept here and restored
  // after the build; otherwise one cancellation without a reason would suppress the reason in all
  // later ones.
  const bool preencher = motivo;
  // A reason made only of blanks counts as none. The flag can only be lowered here: if the
  // configuration has it off, a given reason does not turn it on.
  motivo = preencher && !Trim(R.InfCancelamento.MotCancelamento).empty();
  TRAVeZAZaProviderABRASFv1::MontarPedidoCancelaNFSe(R);
  motivo = preencher;
  // Set after the base class has built the message, so it holds for the signing that follows.
  ConfigAssinar().IncluirURI = true;
}

// Signs the Prestador element of a query in three steps: it gives the element an id, lets the
// signer add the signature, and moves that signature to just behind Prestador. All of it works on
// the text of R.ArquivoEnvio, in place.
void TRAVeZAZaProviderPublica::AssinarNoPrestador(TNFSeWebserviceResponse& R, bool AAssinar,
                                                  const std::string& AEnvio) {
  if (!AAssinar) return;
  std::string& xml = R.ArquivoEnvio;
  // Finds the first opening tag without attributes. A Prestador with a prefix or with attributes
  // does not match and ends in X801, with nothing signed.
  const size_t p = xml.find("<Prestador>");
  if (p == std::string::npos) {
    R.Erros.Adicionar("X801", "Erro ao Assinar: Prestador não encontrado.");
    return;
  }
  // The prefix matters: an XML identifier may not begin with a digit, which the CNPJ alone would
  // do.
  const std::string id =
      "Prestador_" + SomenteNumeros(RAVeZAZa().Configuracoes().Geral().Emitente.CNPJ);
  // "<Prestador" has 10 characters, so the insertion falls right before the ">" and gives
  // <Prestador id="Prestador_11222333000181">. This must come before signing, because the
  // signature refers to the element by that id and covers it.
  xml.insert(p + 10, " id=\"" + id + "\"");
  ConfigAssinar().IncluirURI = true;
  AssinarDocumento(R, AEnvio, "Prestador");
  // After a failed signing there may be no signature to move, so the text stays as the signer left
  // it. Since xml refers to R.ArquivoEnvio, the searches below see the signed message.
  if (R.Erros.Count() > 0) return;
  // the signer closes the message with the signature; Publica's schema wants it after Prestador
  // (moving it changes nothing the signature covers)
  size_t a = xml.rfind("<Signature");
  // "<Signature" also begins SignatureMethod and SignatureValue, and searching from the end meets
  // SignatureValue first. The loop steps back until the name is followed by a space or ">", which
  // is the Signature element itself. The a > 0 test keeps a - 1 from wrapping round.
  while (a != std::string::npos && a > 0 && xml.compare(a, 11, "<Signature ") != 0 &&
         xml.compare(a, 11, "<Signature>") != 0)
    a = xml.rfind("<Signature", a - 1);
  const size_t f = xml.find("</Signature>", a == std::string::npos ? 0 : a);
  const size_t fp = xml.find("</Prestador>");
  // Leaves the message untouched when a piece is not found or when Prestador closes after the
  // signature begins. From here on fp is known to lie before a.
  if (a == std::string::npos || f == std::string::npos || fp == std::string::npos || fp > a) return;
  // "</Signature>" is 12 characters long, so the piece includes its closing tag.
  const std::string assinatura = xml.substr(a, f + 12 - a);
  // Removing the later piece first keeps fp valid, since nothing before the signature shifts.
  xml.erase(a, assinatura.size());
  // "</Prestador>" also has 12 characters, so the signature lands directly after it.
  xml.insert(fp + 12, assinatura);
}

void TRAVeZAZaProviderPublica::AssinarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  // The flag decides whether anything happens at all; with it off, the query keeps a Prestador
  // without an id. The three methods below work the same way with their own flag and element.
  AssinarNoPrestador(R, ConfigAssinar().ConsultarSituacao,
                     ConfigMsgDados().ConsultarSituacao.DocElemento);
}

void TRAVeZAZaProviderPublica::AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  AssinarNoPrestador(R, ConfigAssinar().ConsultarLote, ConfigMsgDados().ConsultarLote.DocElemento);
}

void TRAVeZAZaProviderPublica::AssinarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  AssinarNoPrestador(R, ConfigAssinar().ConsultarNFSeRps,
                     ConfigMsgDados().ConsultarNFSeRps.DocElemento);
}

void TRAVeZAZaProviderPublica::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  // The element name here is Publica's range query, as set in DefinirConfiguracao.
  AssinarNoPrestador(R, ConfigAssinar().ConsultarNFSe, ConfigMsgDados().ConsultarNFSe.DocElemento);
}

// The caller's notes stay: the returned note goes into the RPS it names, else a new note.
void TRAVeZAZaProviderPublica::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  using abrasf::Filho;
  using abrasf::No;
  abrasf::Analisar(R, [&](No raiz) {
    // The server's messages are collected before the note is looked for, so they are kept when the
    // reply has none and X203 is added.
    ColetarMensagensRetorno(raiz, R);
    No nota = Filho(Filho(raiz, "ListaNfse"), "CompNfse");
    // Two reply shapes are accepted: CompNfse inside ListaNfse, or else ComplNfse directly under
    // the root.
    if (!nota) nota = Filho(raiz, "ComplNfse");
    if (!nota) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    // Some replies may wrap the content once more in tcCompNfse; when that level is absent, the
    // reading goes on from the outer element.
    No w = Filho(nota, "tcCompNfse");
    if (!w) w = nota;
    // Read ahead of the note itself, so a cancellation is still reported when no Nfse element
    // follows.
    LerConfirmacaoCancelamento(w, R);
    No nfse = Filho(w, "Nfse");
    // A missing Nfse ends the reading without an error, whereas an Nfse without its InfNfse is
    // reported as X203.
    if (!nfse) return;
    No inf = Filho(nfse, "InfNfse");
    if (!inf) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    // The identifier, number, link and date are stored before the RPS is compared. When the reply
    // belongs to another RPS, R therefore still shows which note came back, although that note is
    // not loaded.
    if (const TZUZaXmlAttribute* a = inf->Attributes().Items("id")) R.idNota = Trim(a->Content());
    R.NumeroNota = abrasf::Texto(inf, "Numero");
    R.Link = abrasf::SemAmp(abrasf::Texto(inf, "LinkVisualizacaoNfse"));
    R.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    // the note of another RPS is not loaded
    if (!abrasf::ConferirRpsRetornado(R, R.NumeroRps,
                                      abrasf::Texto(Filho(inf, "IdentificacaoRps"), "Numero")))
      return;
    std::string cod;
    // Receives the inner Nfse as well as the outer element that encloses it, and hands back the
    // verification code through cod.
    LerNfseRetorno(nfse, nota, R, cod);
    R.CodigoVerificacao = cod;
  });
}

std::string TRAVeZAZaProviderPublica::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  // Only this code has a text of Publica's own; the rest fall through to the ABRASF description.
  if (t == TnfseNaturezaOperacao::no511)
    return "511 - ISS devido para outro município (Simples Nacional)";
  return TRAVeZAZaProviderABRASFv1::NaturezaOperacaoDescricao(t);
}

void RegistrarProvedoresABRASFv1Unitario() {
  using M = TRAZeROVaZProviderManager;
  // Ties each provider code to a factory for its class, with no particular version given. It has
  // to run before one of these providers is selected, since the manager can create only what was
  // registered.
  M::Registrar(TnfseProvedor::proISSRecife, std::nullopt,
               CriarProvider<TRAVeZAZaProviderISSRecife>);
  M::Registrar(TnfseProvedor::proISSRio, std::nullopt, CriarProvider<TRAVeZAZaProviderISSRio>);
  M::Registrar(TnfseProvedor::proThema, std::nullopt, CriarProvider<TRAVeZAZaProviderThema>);
  M::Registrar(TnfseProvedor::proPublica, std::nullopt, CriarProvider<TRAVeZAZaProviderPublica>);
}
