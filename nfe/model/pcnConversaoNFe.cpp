/*
 * Translates the NF-e enumerations to and from their text codes through tables built at compile
 * time. Where a type has functions for both directions, they share one table, so a new row serves
 * both. Service kinds are searched by value or name, while schemas are found by their position in
 * the table. Versions can also be turned into numbers and are compared with a tolerance. The event
 * converter is registered for the NFe family during static initialisation, so that the shared
 * registry can reach it.
 */
#include "nfe/model/pcnConversaoNFe.h"

#include <cmath>

namespace {

// The lambda runs at compile time and confines using enum to its own body, so the short enumerator
// names of one table cannot clash with those of another. The tables below follow the same pattern.
constexpr auto kFinalidadeNFe = [] {
  using enum TpcnFinalidadeNFe;
  return TabelaCodigos<TpcnFinalidadeNFe>(
      {{"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste}, {"4", fnDevolucao}});
}();

constexpr auto kModeloDF = [] {
  using enum TpcnModeloDF;
  return TabelaCodigos<TpcnModeloDF>({{"55", moNFe}, {"65", moNFCe}});
}();

// Used here only towards text; the way back to a version starts from a number, in
// NumeroParaVersaoDF.
constexpr auto kVersaoDF = [] {
  using enum TpcnVersaoDF;
  return TabelaCodigos<TpcnVersaoDF>(
      {{"2.00", ve200}, {"3.00", ve300}, {"3.10", ve310}, {"4.00", ve400}});
}();

constexpr auto kVersaoQrCode = [] {
  using enum TpcnVersaoQrCode;
  return TabelaCodigos<TpcnVersaoQrCode>({{"0", veqr000}, {"1", veqr100}, {"2", veqr200}});
}();

constexpr auto kTipoOperacao = [] {
  using enum TpcnTipoOperacao;
  return TabelaCodigos<TpcnTipoOperacao>({{"1", toVendaConcessionaria},
                                          {"2", toFaturamentoDireto},
                                          {"3", toVendaDireta},
                                          {"0", toOutros}});
}();

constexpr auto kCondicaoVeiculo = [] {
  using enum TpcnCondicaoVeiculo;
  return TabelaCodigos<TpcnCondicaoVeiculo>(
      {{"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado}});
}();

constexpr auto kTipoArma = [] {
  using enum TpcnTipoArma;
  return TabelaCodigos<TpcnTipoArma>({{"0", taUsoPermitido}, {"1", taUsoRestrito}});
}();

constexpr auto kIndEscala = [] {
  using enum TpcnIndEscala;
  return TabelaCodigos<TpcnIndEscala>({{"S", ieRelevante}, {"N", ieNaoRelevante}, {"", ieNenhum}});
}();

// Codes 5 to 8 have no row, so a text with one of them matches nothing here.
constexpr auto kModalidadeFrete = [] {
  using enum TpcnModalidadeFrete;
  return TabelaCodigos<TpcnModalidadeFrete>({{"0", mfContaEmitente},
                                             {"1", mfContaDestinatario},
                                             {"2", mfContaTerceiros},
                                             {"3", mfProprioRemetente},
                                             {"4", mfProprioDestinatario},
                                             {"9", mfSemFrete}});
}();

constexpr auto kAutorizacao = [] {
  using enum TAutorizacao;
  return TabelaCodigos<TAutorizacao>({{"0", taNaoPermite}, {"1", taPermite}});
}();

constexpr auto kIndIntermed = [] {
  using enum TindIntermed;
  return TabelaCodigos<TindIntermed>(
      {{"", iiSemOperacao}, {"0", iiOperacaoSemIntermediador}, {"1", iiOperacaoComIntermediador}});
}();

constexpr auto kTipoAto = [] {
  using enum TtpAto;
  return TabelaCodigos<TtpAto>({{"", taNenhum},
                                {"08", taTermoAcordo},
                                {"10", taRegimeEspecial},
                                {"12", taAutorizacaoEspecifica}});
}();

constexpr auto kIndImport = [] {
  using enum TindImport;
  return TabelaCodigos<TindImport>({{"0", iiNacional}, {"1", iiImportado}});
}();

constexpr auto kMotRedAdRem = [] {
  using enum TmotRedAdRem;
  return TabelaCodigos<TmotRedAdRem>({{"1", motTranspColetivo}, {"9", motOutros}});
}();

// Each service kind with its service name and the schema of its request.
struct TLinhaLayOut {
  // Must be unique in the table, since LayOutParaSchemaNFe stops at the first match.
  TLayOut valor;
  // May repeat: RecepcaoEvento stands in three rows.
  std::string_view servico;
  TSchemaNFe schema;
};

// Neither the service name nor the schema identifies a row. RecepcaoEvento belongs to LayNFeCCe,
// LayNFeEvento and LayNFeEventoAN, and schNfe to both LayNfeRecepcao and LayNfeAutorizacao. Only
// valor can serve as the key.
constexpr TLinhaLayOut kLayOuts[] = {
    {TLayOut::LayNfeRecepcao, "NfeRecepcao", TSchemaNFe::schNfe},
    {TLayOut::LayNfeRetRecepcao, "NfeRetRecepcao", TSchemaNFe::schconsReciNFe},
    {TLayOut::LayNfeCancelamento, "NfeCancelamento", TSchemaNFe::schcancNFe},
    {TLayOut::LayNfeInutilizacao, "NfeInutilizacao", TSchemaNFe::schInutNFe},
    {TLayOut::LayNfeConsulta, "NfeConsultaProtocolo", TSchemaNFe::schconsSitNFe},
    {TLayOut::LayNfeStatusServico, "NfeStatusServico", TSchemaNFe::schconsStatServ},
    {TLayOut::LayNfeCadastro, "NfeConsultaCadastro", TSchemaNFe::schconsCad},
    {TLayOut::LayNFeCCe, "RecepcaoEvento", TSchemaNFe::schenvEvento},
    {TLayOut::LayNFeEvento, "RecepcaoEvento", TSchemaNFe::schenvEvento},
    {TLayOut::LayNFeEventoAN, "RecepcaoEvento", TSchemaNFe::schenvEvento},
    {TLayOut::LayNFeConsNFeDest, "NfeConsultaDest", TSchemaNFe::schconsNFeDest},
    {TLayOut::LayNFeDownloadNFe, "NfeDownloadNF", TSchemaNFe::schdownloadNFe},
    {TLayOut::LayNfeAutorizacao, "NfeAutorizacao", TSchemaNFe::schNfe},
    {TLayOut::LayNfeRetAutorizacao, "NfeRetAutorizacao", TSchemaNFe::schretEnviNFe},
    {TLayOut::LayAdministrarCSCNFCe, "AdministrarCSCNFCe", TSchemaNFe::schadmCscNFCe},
    {TLayOut::LayDistDFeInt, "NFeDistribuicaoDFe", TSchemaNFe::schdistDFeInt},
    {TLayOut::LayNFCeEPEC, "EventoEPEC", TSchemaNFe::scheventoEPEC},
};
constexpr std::size_t kNumLayOuts = std::size(kLayOuts);
// The search functions take codes and values as two arrays, so the columns of kLayOuts are split
// here. Because both are derived from that table, a row added there reaches them without further
// edits.
constexpr auto kLayOutServicos = [] {
  std::array<std::string_view, kNumLayOuts> r{};
  for (std::size_t i = 0; i < kNumLayOuts; ++i) r[i] = kLayOuts[i].servico;
  return r;
}();
// Shares its indexes with kLayOutServicos: entry 0 is LayNfeRecepcao here and NfeRecepcao there.
constexpr auto kLayOutValores = [] {
  std::array<TLayOut, kNumLayOuts> r{};
  for (std::size_t i = 0; i < kNumLayOuts; ++i) r[i] = kLayOuts[i].valor;
  return r;
}();

// Each schema identifier at its ordinal: the file stem and, for event schemas, the event code.
struct TLinhaSchemaNFe {
  std::string_view estemo;
  // The event type with a leading e, such as e110111 for the type 110111 in kTipoEventoNFe.
  std::string_view evento;
};

// Rows are found by position, so their order must be that of TSchemaNFe. An enumerator inserted in
// the middle needs its row at the same place, or every later schema gets its neighbour's name.
constexpr TLinhaSchemaNFe kSchemasNFe[] = {
    {"Erro", ""},
    {"Nfe", ""},
    {"cancNFe", "e110111"},
    {"InutNFe", ""},
    {"EnvCCe", "e110110"},
    {"EnvEventoCancNFe", ""},
    {"EnvConfRecebto", ""},
    {"EnvEPEC", "e110140"},
    {"consReciNFe", ""},
    {"consSitNFe", ""},
    {"consStatServ", ""},
    {"consCad", ""},
    {"envEvento", ""},
    {"consNFeDest", ""},
    {"downloadNFe", ""},
    {"retEnviNFe", ""},
    {"admCscNFCe", ""},
    {"distDFeInt", ""},
    {"eventoEPEC", ""},
    {"CancSubst", "e110112"},
    {"PedProrrog1", "e111500"},
    {"PedProrrog2", "e111501"},
    {"CanPedProrrog1", "e111502"},
    {"CanPedProrrog2", "e111503"},
    {"ManifDestConfirmacao", "e210200"},
    {"ManifDestCiencia", "e210210"},
    {"ManifDestDesconhecimento", "e210220"},
    {"ManifDestOperNaoRealizada", "e210240"},
    {"CompEntrega", "e110130"},
    {"CancCompEntrega", "e110131"},
    {"AtorInteressadoNFe", "e110150"},
};
// The 31 rows require the last enumerator to have ordinal 30. This catches a missing or surplus
// row but not two rows swapped, and an enumerator appended after schAtorInteressadoNFe has to take
// its place here.
static_assert(std::size(kSchemasNFe) ==
              static_cast<std::size_t>(TSchemaNFe::schAtorInteressadoNFe) + 1);

// Gives null for a value outside the table. A negative one is covered too, because the cast to an
// unsigned type makes it very large. The pointer refers to static data and stays valid for the
// whole run.
const TLinhaSchemaNFe* LinhaSchemaNFe(TSchemaNFe t) {
  const auto i = static_cast<std::size_t>(t);
  return i < std::size(kSchemasNFe) ? &kSchemasNFe[i] : nullptr;
}

// Rows are not sorted by code (110180 follows 990910), so a binary search over them would not
// work. teNaoMapeado has a row of its own, so the text -99999 matches like any other code.
constexpr auto kTipoEventoNFe = [] {
  using enum TpcnTpEvento;
  return TabelaCodigos<TpcnTpEvento>({{"-99999", teNaoMapeado},
                                      {"110110", teCCe},
                                      {"110111", teCancelamento},
                                      {"110112", teCancSubst},
                                      {"110140", teEPECNFe},
                                      {"111500", tePedProrrog1},
                                      {"111501", tePedProrrog2},
                                      {"111502", teCanPedProrrog1},
                                      {"111503", teCanPedProrrog2},
                                      {"210200", teManifDestConfirmacao},
                                      {"210210", teManifDestCiencia},
                                      {"210220", teManifDestDesconhecimento},
                                      {"210240", teManifDestOperNaoRealizada},
                                      {"610600", teRegistroCTe},
                                      {"610614", teMDFeAutorizadoComCTe},
                                      {"790700", teAverbacaoExportacao},
                                      {"990900", teVistoriaSuframa},
                                      {"990910", teConfInternalizacao},
                                      {"110180", teComprEntrega},
                                      {"610554", teRegPasAutMDFeComCte},
                                      {"610510", teRegPasNfeProMDFe},
                                      {"610615", teCancelamentoMDFeAutComCTe},
                                      {"610610", teMDFeAutorizado},
                                      {"110130", teComprEntregaNFe},
                                      {"110131", teCancComprEntregaNFe},
                                      {"110150", teAtorInteressadoNFe},
                                      {"610130", teComprEntregaCTe},
                                      {"610131", teCancComprEntregaCTe},
                                      {"610601", teCTeCancelado}});
}();

// The family registers itself before main(); a program that reaches the registry only through
// the distribution reader can still call RegistrarConversorTpEventoNFe() itself.
[[maybe_unused]] const bool kConversorRegistrado = (RegistrarConversorTpEventoNFe(), true);

}  // namespace

// The functions from here on are thin wrappers: Codigo goes from value to code, Valor from code to
// value. Valor returns a value even when the text is unknown, so callers must test ok before using
// it.
std::string FinalidadeNFeParaTexto(TpcnFinalidadeNFe t) { return kFinalidadeNFe.Codigo(t); }
TpcnFinalidadeNFe TextoParaFinalidadeNFe(bool& ok, std::string_view s) {
  return kFinalidadeNFe.Valor(ok, s);
}

std::string ModeloDFParaTexto(TpcnModeloDF t) { return kModeloDF.Codigo(t); }
TpcnModeloDF TextoParaModeloDF(bool& ok, std::string_view s) { return kModeloDF.Valor(ok, s); }
// Whatever is not moNFCe gives NFe, so a further model would get that prefix without notice.
std::string ModeloDFParaPrefixo(TpcnModeloDF t) {
  return t == TpcnModeloDF::moNFCe ? "NFCe" : "NFe";
}

std::string VersaoDFParaTexto(TpcnVersaoDF t) { return kVersaoDF.Codigo(t); }

// The four versions of kVersaoDF each have a case; the 0 at the end is reached only by a value
// outside them.
double VersaoDFParaNumero(TpcnVersaoDF t) {
  switch (t) {
    case TpcnVersaoDF::ve200:
      return 2.0;
    case TpcnVersaoDF::ve300:
      return 3.0;
    case TpcnVersaoDF::ve310:
      return 3.1;
    case TpcnVersaoDF::ve400:
      return 4.0;
  }
  return 0;
}

// Values such as 3.1 have no exact double form, so a difference within kToleranciaVersao counts as
// equal. That makes equality non-transitive: two numbers may both equal a third and still differ,
// so this is no ordering for a sort. If either number is NaN, both tests fail and the result is 1.
int CompararVersao(double a, double b) {
  if (std::fabs(a - b) <= kToleranciaVersao) return 0;
  return a < b ? -1 : 1;
}

// Picks the highest version not above d: 3.5 gives ve310, 5.0 gives ve400, and whatever lies below
// 3.0, even 1.0, gives ve200. A true ok therefore does not mean that d is an existing version.
TpcnVersaoDF NumeroParaVersaoDF(bool& ok, double d) {
  // NaN has to be caught first: CompararVersao answers 1 for it, so it would pass the three tests
  // below and come out as ve400.
  ok = !std::isnan(d);
  if (!ok || CompararVersao(d, 3.0) < 0) return TpcnVersaoDF::ve200;
  if (CompararVersao(d, 3.1) < 0) return TpcnVersaoDF::ve300;
  if (CompararVersao(d, 4.0) < 0) return TpcnVersaoDF::ve310;
  return TpcnVersaoDF::ve400;
}

std::string VersaoQrCodeParaTexto(TpcnVersaoQrCode t) { return kVersaoQrCode.Codigo(t); }
int VersaoQrCodeParaNumero(TpcnVersaoQrCode t) {
  switch (t) {
    case TpcnVersaoQrCode::veqr000:
      return 0;
    case TpcnVersaoQrCode::veqr100:
      return 1;
    case TpcnVersaoQrCode::veqr200:
      return 2;
  }
  // The same result as for veqr000, so callers cannot tell an invalid value from that version.
  return 0;
}

std::string TipoOperacaoParaTexto(TpcnTipoOperacao t) { return kTipoOperacao.Codigo(t); }
TpcnTipoOperacao TextoParaTipoOperacao(bool& ok, std::string_view s) {
  return kTipoOperacao.Valor(ok, s);
}
std::string CondicaoVeiculoParaTexto(TpcnCondicaoVeiculo t) { return kCondicaoVeiculo.Codigo(t); }
TpcnCondicaoVeiculo TextoParaCondicaoVeiculo(bool& ok, std::string_view s) {
  return kCondicaoVeiculo.Valor(ok, s);
}
std::string TipoArmaParaTexto(TpcnTipoArma t) { return kTipoArma.Codigo(t); }
TpcnTipoArma TextoParaTipoArma(bool& ok, std::string_view s) { return kTipoArma.Valor(ok, s); }
std::string IndEscalaParaTexto(TpcnIndEscala t) { return kIndEscala.Codigo(t); }
TpcnIndEscala TextoParaIndEscala(bool& ok, std::string_view s) { return kIndEscala.Valor(ok, s); }
std::string ModalidadeFreteParaTexto(TpcnModalidadeFrete t) { return kModalidadeFrete.Codigo(t); }
TpcnModalidadeFrete TextoParaModalidadeFrete(bool& ok, std::string_view s) {
  return kModalidadeFrete.Valor(ok, s);
}
std::string AutorizacaoParaTexto(TAutorizacao t) { return kAutorizacao.Codigo(t); }
TAutorizacao TextoParaAutorizacao(bool& ok, std::string_view s) {
  return kAutorizacao.Valor(ok, s);
}
std::string IndIntermedParaTexto(TindIntermed t) { return kIndIntermed.Codigo(t); }
TindIntermed TextoParaIndIntermed(bool& ok, std::string_view s) {
  return kIndIntermed.Valor(ok, s);
}
std::string TipoAtoParaTexto(TtpAto t) { return kTipoAto.Codigo(t); }
TtpAto TextoParaTipoAto(bool& ok, std::string_view s) { return kTipoAto.Valor(ok, s); }
std::string IndImportParaTexto(TindImport t) { return kIndImport.Codigo(t); }
TindImport TextoParaIndImport(bool& ok, std::string_view s) { return kIndImport.Valor(ok, s); }
std::string MotRedAdRemParaTexto(TmotRedAdRem t) { return kMotRedAdRem.Codigo(t); }
TmotRedAdRem TextoParaMotRedAdRem(bool& ok, std::string_view s) {
  return kMotRedAdRem.Valor(ok, s);
}

// A value beyond the table gives an empty text, not the stem Erro of the first row.
std::string SchemaNFeParaTexto(TSchemaNFe t) {
  const TLinhaSchemaNFe* l = LinhaSchemaNFe(t);
  return l ? std::string(l->estemo) : std::string();
}
// The result keeps its leading e: the CancSubst row gives e110112, not the bare event type.
std::string SchemaEventoParaTexto(TSchemaNFe t) {
  const TLinhaSchemaNFe* l = LinhaSchemaNFe(t);
  return l ? std::string(l->evento) : std::string();
}

std::string LayOutParaServico(TLayOut t) {
  return BuscarCodigoPorValor(t, kLayOutServicos, kLayOutValores);
}
// Does not undo LayOutParaServico for every kind: RecepcaoEvento can lead back to only one of its
// three kinds, so a caller that needs a particular one must keep it and not recover it from the
// name.
TLayOut ServicoParaLayOut(bool& ok, std::string_view s) {
  return BuscarValorPorCodigo(ok, s, kLayOutServicos, kLayOutValores);
}
// Searches by value and not by position, so the rows of kLayOuts may stand in any order. A kind
// without a row gives schErro, which callers have to check for.
TSchemaNFe LayOutParaSchemaNFe(TLayOut t) {
  for (const TLinhaLayOut& l : kLayOuts) {
    if (l.valor == t) return l.schema;
  }
  return TSchemaNFe::schErro;
}

// Its address is handed to the registry below, so its signature must stay the one that
// RegistrarConversorTpEvento accepts.
TpcnTpEvento TextoParaTipoEvento(bool& ok, std::string_view s) {
  return kTipoEventoNFe.Valor(ok, s);
}

// Runs during static initialisation through kConversorRegistrado. The event table is constexpr and
// so ready before any dynamic initialiser, which lets the converter be used as soon as it is
// registered.
void RegistrarConversorTpEventoNFe() { RegistrarConversorTpEvento(&TextoParaTipoEvento, "NFe"); }
