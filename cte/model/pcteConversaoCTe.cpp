/*
 * Converts the enums of the CTe model to the codes used in its documents and back, and maps each
 * service to its address key and request schema. Most conversions are a pair of thin functions
 * over one constant table, so both directions always read the same rows. Versions as numbers,
 * model prefixes and schema names are handled by separate code. The tables are built at compile
 * time and never change, so the conversions need no setup. The event type parser is also offered
 * to a shared registry, which takes an explicit call to RegistrarConversorTpEventoCTe.
 */
#include "cte/model/pcteConversaoCTe.h"

#include <array>
#include <cstddef>

namespace cte {

namespace {

// The tables here follow one pattern: a lambda called on the spot builds the value, and constexpr
// fixes it at compile time. The using enum stays inside the lambda, so the short enumerator names
// do not spread through the namespace, where prefixes such as tm serve three different enums.
constexpr auto kVersaoCTe = [] {
  using enum TVersaoCTe;
  return TabelaCodigos<TVersaoCTe>({{"2.00", ve200}, {"3.00", ve300}, {"4.00", ve400}});
}();

// The rows are not in numeric order, 64 coming after 67. The code of a model has to be read from
// its row and not worked out from a position.
constexpr auto kModeloCTe = [] {
  using enum TModeloCTe;
  return TabelaCodigos<TModeloCTe>({{"57", moCTe}, {"67", moCTeOS}, {"64", moGTVe}});
}();

// One row per service: its key in the address table and the schema of its request.
struct TLinhaLayOutCTe {
  // Often differs from the enumerator name, so it cannot be derived from it: LayCTeConsulta has
  // the key CTeConsultaProtocolo and LayCTeEvento has RecepcaoEvento.
  std::string_view servico;
  TLayOutCTe valor;
  // Not unique: CTeRecepcao and CTeRecepcaoSinc share schCTe, and the two event services share
  // schEventoCTe. A schema therefore does not identify a service, and the lookup runs only from
  // service to schema.
  TSchemaCTe schema;
};

// The row count is written here and again in the return type, and both must change when a service
// is added. Too many rows do not compile, but too few do: the remaining entries would be filled
// with an empty key and zero enum values.
constexpr std::array<TLinhaLayOutCTe, 13> kLayOuts = [] {
  using enum TLayOutCTe;
  using S = TSchemaCTe;
  return std::array<TLinhaLayOutCTe, 13>{{
      {"CTeRecepcao", LayCTeRecepcao, S::schCTe},
      {"CTeRetRecepcao", LayCTeRetRecepcao, S::schconsReciCTe},
      {"CTeCancelamento", LayCTeCancelamento, S::schcancCTe},
      {"CTeInutilizacao", LayCTeInutilizacao, S::schInutCTe},
      {"CTeConsultaProtocolo", LayCTeConsulta, S::schconsSitCTe},
      {"CTeStatusServico", LayCTeStatusServico, S::schconsStatServCTe},
      {"CTeConsultaCadastro", LayCTeCadastro, S::schconsCad},
      {"RecepcaoEvento", LayCTeEvento, S::schEventoCTe},
      {"RecepcaoEventoAN", LayCTeEventoAN, S::schEventoCTe},
      {"CTeDistribuicaoDFe", LayCTeDistDFeInt, S::schdistDFeInt},
      {"CTeRecepcaoOS", LayCTeRecepcaoOS, S::schCTeOS},
      {"CTeRecepcaoSinc", LayCTeRecepcaoSinc, S::schCTe},
      {"CTeRecepcaoGTVe", LayCTeRecepcaoGTVe, S::schGTVe},
  }};
}();

// Copies the key and value columns of kLayOuts into a table of the common kind, so services get
// the same two-way lookup as the other enums while each key is written in one place only. A new
// row in kLayOuts appears here without further work.
constexpr auto kLayOutServicos = [] {
  TTabelaCodigos<TLayOutCTe, kLayOuts.size()> t;
  for (std::size_t i = 0; i < kLayOuts.size(); ++i) {
    // Codigos and Valores are parallel arrays: index i must mean the same row in both. Row 0, for
    // instance, pairs CTeRecepcao with LayCTeRecepcao.
    t.Codigos[i] = kLayOuts[i].servico;
    t.Valores[i] = kLayOuts[i].valor;
  }
  return t;
}();

// Indexed by the ordinal of TSchemaCTe: the value names without "sch".
constexpr std::array<std::string_view, 30> kSchemas = {
    "Erro",
    "CTe",
    "CTeOS",
    "GTVe",
    "cancCTe",
    "InutCTe",
    "EventoCTe",
    "consReciCTe",
    "consSitCTe",
    "consStatServCTe",
    "consCad",
    "cteModalAereo",
    "cteModalAquaviario",
    "cteModalDutoviario",
    "cteModalFerroviario",
    "cteModalRodoviario",
    "cteMultiModal",
    "evEPECCTe",
    "evCancCTe",
    "evRegMultimodal",
    "evCCeCTe",
    "distDFeInt",
    "cteModalRodoviarioOS",
    "evPrestDesacordo",
    "evGTV",
    "evCECTe",
    "evCancCECTe",
    "evCancPrestDesacordo",
    "evIECTe",
    "evCancIECTe",
};
// Ties the table to the enum by count: the last enumerator must have ordinal 29 for the 30 names.
// It does not check the order, so two swapped names would still compile. A schema added after
// schevCancIECTe needs a new name at the end, a larger array size and its enumerator in this
// check.
static_assert(kSchemas.size() == static_cast<std::size_t>(TSchemaCTe::schevCancIECTe) + 1,
              "one stem per schema");

constexpr auto kFormaPagamento = [] {
  using enum TpcteFormaPagamento;
  return TabelaCodigos<TpcteFormaPagamento>({{"0", fpPago}, {"1", fpAPagar}, {"2", fpOutros}});
}();

constexpr auto kTipoCTe = [] {
  using enum TpcteTipoCTe;
  return TabelaCodigos<TpcteTipoCTe>({{"0", tcNormal},
                                      {"1", tcComplemento},
                                      {"2", tcAnulacao},
                                      {"3", tcSubstituto},
                                      {"4", tcGTVe}});
}();

// Code 5 is not used, so codes and row positions part ways after tsMultimodal: tsTranspPessoas is
// the sixth row but has code 6, not 5. Casting between the digit and a position would go wrong
// from there on.
constexpr auto kTipoServico = [] {
  using enum TpcteTipoServico;
  return TabelaCodigos<TpcteTipoServico>({{"0", tsNormal},
                                          {"1", tsSubcontratacao},
                                          {"2", tsRedespacho},
                                          {"3", tsIntermediario},
                                          {"4", tsMultimodal},
                                          {"6", tsTranspPessoas},
                                          {"7", tsTranspValores},
                                          {"8", tsExcessoBagagem},
                                          {"9", tsGTV}});
}();

// Yes is 0 and no is 1 here, the reverse of kLotacao, where ltNao is 0 and ltSim is 1. The two
// tables cannot stand in for each other or for a plain boolean.
constexpr auto kRetira = [] {
  using enum TpcteRetira;
  return TabelaCodigos<TpcteRetira>({{"0", rtSim}, {"1", rtNao}});
}();

constexpr auto kTomador = [] {
  using enum TpcteTomador;
  return TabelaCodigos<TpcteTomador>({{"0", tmRemetente},
                                      {"1", tmExpedidor},
                                      {"2", tmRecebedor},
                                      {"3", tmDestinatario},
                                      {"4", tmOutros}});
}();

constexpr auto kLotacao = [] {
  using enum TpcteLotacao;
  return TabelaCodigos<TpcteLotacao>({{"0", ltNao}, {"1", ltSim}});
}();

// The letters are the Portuguese initials: L is leste (east) and O is oeste (west).
constexpr auto kDirecao = [] {
  using enum TpcteDirecao;
  return TabelaCodigos<TpcteDirecao>(
      {{"N", drNorte}, {"L", drLeste}, {"S", drSul}, {"O", drOeste}});
}();

constexpr auto kTipoTrafego = [] {
  using enum TpcteTipoTrafego;
  return TabelaCodigos<TpcteTipoTrafego>(
      {{"0", ttProprio}, {"1", ttMutuo}, {"2", ttRodoferroviario}, {"3", ttRodoviario}});
}();

// Code 0 and code N are different answers. tdSemData is a real choice, that of no date, and is
// what a new document holds; tdNaoInformado marks the selector itself as not informed.
constexpr auto kTipoDataPeriodo = [] {
  using enum TpcteTipoDataPeriodo;
  return TabelaCodigos<TpcteTipoDataPeriodo>({{"0", tdSemData},
                                              {"1", tdNaData},
                                              {"2", tdAteData},
                                              {"3", tdApartirData},
                                              {"4", tdNoPeriodo},
                                              {"N", tdNaoInformado}});
}();

// Mirrors kTipoDataPeriodo code by code, with hours in place of dates, down to the N for not
// informed. The enums are distinct types, so each selector still needs its own pair of functions.
constexpr auto kTipoHorarioIntervalo = [] {
  using enum TpcteTipoHorarioIntervalo;
  return TabelaCodigos<TpcteTipoHorarioIntervalo>({{"0", thSemHorario},
                                                   {"1", thNoHorario},
                                                   {"2", thAteHorario},
                                                   {"3", thApartirHorario},
                                                   {"4", thNoIntervalo},
                                                   {"N", thNaoInformado}});
}();

// These codes have two characters and wide gaps. The zeros in "00" are part of the code, which is
// text and not a number.
constexpr auto kTipoDocumento = [] {
  using enum TpcteTipoDocumento;
  return TabelaCodigos<TpcteTipoDocumento>({{"00", tdDeclaracao},
                                            {"10", tdDutoviario},
                                            {"59", tdCFeSAT},
                                            {"65", tdNFCe},
                                            {"99", tdOutros}});
}();

// Overlaps with kTipoDocumento in its codes but not in their meaning: "10" is daCCPI here and
// tdDutoviario there. Text from one field must not be parsed with the function of the other. The
// run from 00 to 13 is unbroken, then 99 stands for the rest.
constexpr auto kTipoDocumentoAnterior = [] {
  using enum TpcteTipoDocumentoAnterior;
  return TabelaCodigos<TpcteTipoDocumentoAnterior>({{"00", daCTRC},
                                                    {"01", daCTAC},
                                                    {"02", daACT},
                                                    {"03", daNF7},
                                                    {"04", daNF27},
                                                    {"05", daCAN},
                                                    {"06", daCTMC},
                                                    {"07", daATRE},
                                                    {"08", daDTA},
                                                    {"09", daCAI},
                                                    {"10", daCCPI},
                                                    {"11", daCA},
                                                    {"12", daTIF},
                                                    {"13", daBL},
                                                    {"99", daOutros}});
}();

constexpr auto kTipoPropriedade = [] {
  using enum TpcteTipoPropriedade;
  return TabelaCodigos<TpcteTipoPropriedade>({{"P", tpProprio}, {"T", tpTerceiro}});
}();

// Counts from 1, unlike kTipoTrafego, whose first code is 0.
constexpr auto kTrafegoMutuo = [] {
  using enum TpcteTrafegoMutuo;
  return TabelaCodigos<TpcteTrafegoMutuo>({{"1", tmOrigem}, {"2", tmDestino}});
}();

constexpr auto kIndNegociavel = [] {
  using enum TpcnindNegociavel;
  return TabelaCodigos<TpcnindNegociavel>({{"0", inNaoNegociavel}, {"1", inNegociavel}});
}();

constexpr auto kTipoVeiculo = [] {
  using enum TpcteTipoVeiculo;
  return TabelaCodigos<TpcteTipoVeiculo>({{"0", tvTracao}, {"1", tvReboque}});
}();

// Codes 0 to 3 name the same parties as in kTomador, but the tables part at 4, which is
// rsEmitenteCTe here and tmOutros there. Code 5 exists only here.
constexpr auto kRspSeg = [] {
  using enum TpcteRspSeg;
  return TabelaCodigos<TpcteRspSeg>({{"0", rsRemetente},
                                     {"1", rsExpedidor},
                                     {"2", rsRecebedor},
                                     {"3", rsDestinatario},
                                     {"4", rsEmitenteCTe},
                                     {"5", rsTomadorServico}});
}();

constexpr auto kEspecie = [] {
  using enum TEspecie;
  return TabelaCodigos<TEspecie>(
      {{"1", teNumerario}, {"2", teCheque}, {"3", teMoeda}, {"4", teOutros}});
}();

// Codes below ten carry a leading zero, which is what separates this table from kInfManuV200.
constexpr auto kInfManu = [] {
  using enum TpInfManu;
  return TabelaCodigos<TpInfManu>({{"01", imCEEAV},
                                   {"02", imAPCDEA},
                                   {"03", imSAC},
                                   {"04", imAPDENR},
                                   {"05", imAPQI},
                                   {"06", imGSR},
                                   {"07", imNR},
                                   {"08", imAPCC},
                                   {"09", imAAGA},
                                   {"10", imPI965},
                                   {"11", imPI966},
                                   {"12", imPI967},
                                   {"13", imPI968},
                                   {"14", imPI969},
                                   {"15", imPI970},
                                   {"99", imOUTRO}});
}();

// The same enum with unpadded codes: imCEEAV is "1" here and "01" in kInfManu, while imOUTRO is
// "99" in both. The values imPI965 to imPI970 have no row, so they cannot be expressed with this
// table.
constexpr auto kInfManuV200 = [] {
  using enum TpInfManu;
  return TabelaCodigos<TpInfManu>({{"1", imCEEAV},
                                   {"2", imAPCDEA},
                                   {"3", imSAC},
                                   {"4", imAPDENR},
                                   {"5", imAPQI},
                                   {"6", imGSR},
                                   {"7", imNR},
                                   {"8", imAPCC},
                                   {"9", imAAGA},
                                   {"99", imOUTRO}});
}();

constexpr auto kUniMed = [] {
  using enum TpUniMed;
  return TabelaCodigos<TpUniMed>(
      {{"1", umKG}, {"2", umKGG}, {"3", umLitros}, {"4", umTI}, {"5", umUnidades}});
}();

// tfNenhum has a row of its own, so the value of a new document passes through the table like any
// other.
constexpr auto kTpFretamento = [] {
  using enum TtpFretamento;
  return TabelaCodigos<TtpFretamento>({{"", tfNenhum}, {"1", tfEventual}, {"2", tpContinuo}});
}();

constexpr auto kTpComp = [] {
  using enum TtpComp;
  return TabelaCodigos<TtpComp>({{"1", tcCustodia},
                                 {"2", tcEmbarque},
                                 {"3", tcTempodeespera},
                                 {"4", tcMalote},
                                 {"5", tcAdValorem},
                                 {"6", tcOutros}});
}();

constexpr auto kTpNumerario = [] {
  using enum TtpNumerario;
  return TabelaCodigos<TtpNumerario>({{"1", tnNacional}, {"2", tnEstrangeiro}});
}();

// crtNenhum, the value a new document starts with, is listed beside the four real regimes.
constexpr auto kCRT = [] {
  using enum TCRT;
  return TabelaCodigos<TCRT>({{"", crtNenhum},
                              {"1", crtSimplesNacional},
                              {"2", crtSimplesExcessoReceita},
                              {"3", crtRegimeNormal},
                              {"4", crtSimplesNacionalMEI}});
}();

constexpr auto kTpMotivo = [] {
  using enum TtpMotivo;
  return TabelaCodigos<TtpMotivo>(
      {{"1", tmNaoEncontrado}, {"2", tmRecusa}, {"3", tmInexistente}, {"4", tmOutro}});
}();

// Used in one direction only, from text to enum. The rows are not sorted by code, as 610110 stands
// before 310610, so a search must not rely on their order. teNaoMapeado has a code of its own, a
// negative number that matches only when the text holds exactly that.
constexpr auto kTipoEventoCTe = [] {
  using enum TpcnTpEvento;
  return TabelaCodigos<TpcnTpEvento>({{"-99999", teNaoMapeado},
                                      {"110110", teCCe},
                                      {"110111", teCancelamento},
                                      {"110113", teEPEC},
                                      {"110160", teMultiModal},
                                      {"110170", teGTV},
                                      {"110180", teComprEntrega},
                                      {"110181", teCancComprEntrega},
                                      {"610110", tePrestDesacordo},
                                      {"310610", teMDFeAutorizado2},
                                      {"310611", teMDFeCancelado2},
                                      {"610111", teCancPrestDesacordo},
                                      {"110190", teInsucessoEntregaCTe},
                                      {"110191", teCancInsucessoEntregaCTe}});
}();

}  // namespace

// The one-line pairs from here on work alike: Codigo goes from enum to text and Valor from text to
// enum. The caller's ok is passed straight on to Valor, so the outcome reported is that of the
// table lookup.
std::string VersaoCTeParaTexto(TVersaoCTe t) { return kVersaoCTe.Codigo(t); }
TVersaoCTe TextoParaVersaoCTe(bool& ok, std::string_view s) { return kVersaoCTe.Valor(ok, s); }

// Overwrites ok in every case, so its earlier value does not matter. 3.0 gives ve300 with ok true;
// 3.1 gives ok false, although TInfCTe can write it as text. NaN equals nothing and is also
// refused. Comparing with == is exact here because 2, 3 and 4 have exact double representations.
TVersaoCTe NumeroParaVersaoCTe(bool& ok, double d) {
  ok = true;
  // The documents hold the version as the number its text names: exact values only.
  if (d == 2.0) return TVersaoCTe::ve200;
  if (d == 3.0) return TVersaoCTe::ve300;
  if (d == 4.0) return TVersaoCTe::ve400;
  ok = false;
  // ve200 is also the answer for a valid 2.0, so only ok tells a refused number from version 2.00.
  return TVersaoCTe::ve200;
}

// The inverse of NumeroParaVersaoCTe for the three known versions. The switch has no default,
// which lets compilers warn when a new enumerator is not handled.
double VersaoCTeParaNumero(TVersaoCTe t) {
  switch (t) {
    case TVersaoCTe::ve200:
      return 2.0;
    case TVersaoCTe::ve300:
      return 3.0;
    case TVersaoCTe::ve400:
      return 4.0;
  }
  // Reached only when t holds none of the three enumerators. NumeroParaVersaoCTe refuses 0, so
  // such a value does not turn into a real version on the way back.
  return 0;
}

std::string VersaoModalParaTexto(TVersaoCTe t, TpcteModal m) {
  // The modal group carries the version of the document itself. The modal only decides whether
  // there is a text at all: with ve300, a modal that has a code gives "3.00", and one without a
  // code gives an empty string.
  return ModalParaCodigo(m).empty() ? std::string() : VersaoCTeParaTexto(t);
}

std::string ModeloCTeParaTexto(TModeloCTe t) { return kModeloCTe.Codigo(t); }
TModeloCTe TextoParaModeloCTe(bool& ok, std::string_view s) { return kModeloCTe.Valor(ok, s); }
std::string ModeloCTeParaPrefixo(TModeloCTe t) {
  switch (t) {
    case TModeloCTe::moCTeOS:
      return "CTeOS";
    case TModeloCTe::moGTVe:
      return "GTVe";
    // Covers moCTe and also any value outside the enum. A model added later would get the prefix
    // CTe without warning unless it receives a case of its own.
    default:
      return "CTe";
  }
}

// Reads the table derived from kLayOuts, so LayCTeCadastro gives CTeConsultaCadastro, and the key
// found here always belongs to the same row as the schema below.
std::string LayOutCTeParaServico(TLayOutCTe t) { return kLayOutServicos.Codigo(t); }
TLayOutCTe ServicoParaLayOutCTe(bool& ok, std::string_view s) {
  return kLayOutServicos.Valor(ok, s);
}
// Searches by value instead of indexing, so the rows of kLayOuts may stand in any order, whatever
// the ordinals of the enum. If a layout were listed twice, the first row would win.
// LayCTeEventoAN, for example, gives schEventoCTe.
TSchemaCTe LayOutCTeParaSchemaCTe(TLayOutCTe t) {
  for (const TLinhaLayOutCTe& l : kLayOuts) {
    if (l.valor == t) return l.schema;
  }
  // A layout without a row is reported only by this value. SchemaCTeParaTexto turns it into the
  // ordinary text "Erro", so a caller has to compare with schErro before using the name.
  return TSchemaCTe::schErro;
}
std::string SchemaCTeParaTexto(TSchemaCTe t) {
  // The cast to an unsigned type turns a negative value into a very large one, so the single upper
  // bound below guards both ends of the array. Ordinal 2 gives CTeOS; 30 or more gives an empty
  // string.
  const auto i = static_cast<std::size_t>(t);
  return i < kSchemas.size() ? std::string(kSchemas[i]) : std::string();
}

std::string FormaPagamentoParaTexto(TpcteFormaPagamento t) { return kFormaPagamento.Codigo(t); }
TpcteFormaPagamento TextoParaFormaPagamento(bool& ok, std::string_view s) {
  return kFormaPagamento.Valor(ok, s);
}
std::string TipoCTeParaTexto(TpcteTipoCTe t) { return kTipoCTe.Codigo(t); }
TpcteTipoCTe TextoParaTipoCTe(bool& ok, std::string_view s) { return kTipoCTe.Valor(ok, s); }
std::string TipoServicoParaTexto(TpcteTipoServico t) { return kTipoServico.Codigo(t); }
TpcteTipoServico TextoParaTipoServico(bool& ok, std::string_view s) {
  return kTipoServico.Valor(ok, s);
}
// Returns "0" for rtSim and "1" for rtNao, so the digit must not be read as a truth value.
std::string RetiraParaTexto(TpcteRetira t) { return kRetira.Codigo(t); }
TpcteRetira TextoParaRetira(bool& ok, std::string_view s) { return kRetira.Valor(ok, s); }
std::string TomadorParaTexto(TpcteTomador t) { return kTomador.Codigo(t); }
TpcteTomador TextoParaTomador(bool& ok, std::string_view s) { return kTomador.Valor(ok, s); }
std::string LotacaoParaTexto(TpcteLotacao t) { return kLotacao.Codigo(t); }
TpcteLotacao TextoParaLotacao(bool& ok, std::string_view s) { return kLotacao.Valor(ok, s); }
std::string DirecaoParaTexto(TpcteDirecao t) { return kDirecao.Codigo(t); }
TpcteDirecao TextoParaDirecao(bool& ok, std::string_view s) { return kDirecao.Valor(ok, s); }
std::string TipoTrafegoParaTexto(TpcteTipoTrafego t) { return kTipoTrafego.Codigo(t); }
TpcteTipoTrafego TextoParaTipoTrafego(bool& ok, std::string_view s) {
  return kTipoTrafego.Valor(ok, s);
}
std::string TipoDataPeriodoParaTexto(TpcteTipoDataPeriodo t) { return kTipoDataPeriodo.Codigo(t); }
TpcteTipoDataPeriodo TextoParaTipoDataPeriodo(bool& ok, std::string_view s) {
  return kTipoDataPeriodo.Valor(ok, s);
}
std::string TipoHorarioIntervaloParaTexto(TpcteTipoHorarioIntervalo t) {
  return kTipoHorarioIntervalo.Codigo(t);
}
TpcteTipoHorarioIntervalo TextoParaTipoHorarioIntervalo(bool& ok, std::string_view s) {
  return kTipoHorarioIntervalo.Valor(ok, s);
}
std::string TipoDocumentoParaTexto(TpcteTipoDocumento t) { return kTipoDocumento.Codigo(t); }
TpcteTipoDocumento TextoParaTipoDocumento(bool& ok, std::string_view s) {
  return kTipoDocumento.Valor(ok, s);
}
// Goes with kTipoDocumentoAnterior and not with the table of the similarly named function above.
// The different enum types keep the two apart when writing, but when parsing both accept plain
// text, and nothing except the choice of function separates them.
std::string TipoDocumentoAnteriorParaTexto(TpcteTipoDocumentoAnterior t) {
  return kTipoDocumentoAnterior.Codigo(t);
}
TpcteTipoDocumentoAnterior TextoParaTipoDocumentoAnterior(bool& ok, std::string_view s) {
  return kTipoDocumentoAnterior.Valor(ok, s);
}
std::string TipoPropriedadeParaTexto(TpcteTipoPropriedade t) { return kTipoPropriedade.Codigo(t); }
TpcteTipoPropriedade TextoParaTipoPropriedade(bool& ok, std::string_view s) {
  return kTipoPropriedade.Valor(ok, s);
}
std::string TrafegoMutuoParaTexto(TpcteTrafegoMutuo t) { return kTrafegoMutuo.Codigo(t); }
TpcteTrafegoMutuo TextoParaTrafegoMutuo(bool& ok, std::string_view s) {
  return kTrafegoMutuo.Valor(ok, s);
}
std::string IndNegociavelParaTexto(TpcnindNegociavel t) { return kIndNegociavel.Codigo(t); }
TpcnindNegociavel TextoParaIndNegociavel(bool& ok, std::string_view s) {
  return kIndNegociavel.Valor(ok, s);
}
std::string TipoVeiculoParaTexto(TpcteTipoVeiculo t) { return kTipoVeiculo.Codigo(t); }
TpcteTipoVeiculo TextoParaTipoVeiculo(bool& ok, std::string_view s) {
  return kTipoVeiculo.Valor(ok, s);
}
std::string RspSegParaTexto(TpcteRspSeg t) { return kRspSeg.Codigo(t); }
TpcteRspSeg TextoParaRspSeg(bool& ok, std::string_view s) { return kRspSeg.Valor(ok, s); }
std::string EspecieParaTexto(TEspecie t) { return kEspecie.Codigo(t); }
TEspecie TextoParaEspecie(bool& ok, std::string_view s) { return kEspecie.Valor(ok, s); }
std::string InfManuParaTexto(TpInfManu t) { return kInfManu.Codigo(t); }
TpInfManu TextoParaInfManu(bool& ok, std::string_view s) { return kInfManu.Valor(ok, s); }
// The caller chooses between this pair and the one above; neither looks at the document version.
// Reading and writing must use the same pair, as "01" and "1" belong to different tables.
std::string InfManuV200ParaTexto(TpInfManu t) { return kInfManuV200.Codigo(t); }
TpInfManu TextoParaInfManuV200(bool& ok, std::string_view s) { return kInfManuV200.Valor(ok, s); }
std::string UniMedParaTexto(TpUniMed t) { return kUniMed.Codigo(t); }
TpUniMed TextoParaUniMed(bool& ok, std::string_view s) { return kUniMed.Valor(ok, s); }
std::string TpFretamentoParaTexto(TtpFretamento t) { return kTpFretamento.Codigo(t); }
TtpFretamento TextoParaTpFretamento(bool& ok, std::string_view s) {
  return kTpFretamento.Valor(ok, s);
}
std::string TpCompParaTexto(TtpComp t) { return kTpComp.Codigo(t); }
TtpComp TextoParaTpComp(bool& ok, std::string_view s) { return kTpComp.Valor(ok, s); }
std::string TpNumerarioParaTexto(TtpNumerario t) { return kTpNumerario.Codigo(t); }
TtpNumerario TextoParaTpNumerario(bool& ok, std::string_view s) {
  return kTpNumerario.Valor(ok, s);
}
std::string CRTParaTexto(TCRT t) { return kCRT.Codigo(t); }
TCRT TextoParaCRT(bool& ok, std::string_view s) { return kCRT.Valor(ok, s); }
std::string TpMotivoParaTexto(TtpMotivo t) { return kTpMotivo.Codigo(t); }
TtpMotivo TextoParaTpMotivo(bool& ok, std::string_view s) { return kTpMotivo.Valor(ok, s); }

// A plain function with this exact signature, because its address is registered below. Changing
// the parameters or the result means changing the registry's function type as well.
TpcnTpEvento TextoParaTipoEventoCTe(bool& ok, std::string_view s) {
  return kTipoEventoCTe.Valor(ok, s);
}

// Hands over the parser under the name "CTe", so that shared event code can reach it without
// depending on this model. Nothing in this unit makes the call; the program has to make it.
void RegistrarConversorTpEventoCTe() { RegistrarConversorTpEvento(&TextoParaTipoEventoCTe, "CTe"); }

}  // namespace cte
