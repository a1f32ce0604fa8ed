/*
 * Translates between the enumerations of the national NFS-e standard and the texts that stand for
 * them in its documents. Each enumeration has a constant table of text and value rows; where both
 * directions exist they share that table, so writing and reading agree by construction. The ToStr
 * functions look a row up by value, the StrTo functions by text, reporting through `ok` whether a
 * row matched. The first row of a table read from text doubles as the result for unmatched text,
 * so row order is part of the behaviour. Event types add a second table for descriptions and their
 * own result for unmatched text.
 */
#include "nfse/tables/ConversaoPadraoNacional.h"

#include "dfe/xml/pcnConversao.h"

namespace {

// The lambda is called on the spot, so the table is a compile-time constant that needs no start-up
// initialisation, and `using enum` keeps the short enumerator names inside the lambda's scope. The
// tables below follow the same pattern. Here "2" reads as teTomador, while "9" gives tePrestador
// with `ok` false.
constexpr auto kTpEmit = [] {
  using enum TtpEmit;
  return TabelaCodigos<TtpEmit>({{"1", tePrestador}, {"2", teTomador}, {"3", teIntermediario}});
}();

// Codes run one ahead of the enumerator positions: osnNaoOptante is 0 in the enumeration but "1"
// in the document. A cast to a number therefore cannot replace the lookup.
constexpr auto kOptanteSN = [] {
  using enum TOptanteSN;
  return TabelaCodigos<TOptanteSN>(
      {{"1", osnNaoOptante}, {"2", osnOptanteMEI}, {"3", osnOptanteMEEPP}});
}();

// Unmatched text falls back to raFederaisMunicipalpeloSN, which is also a real answer for "1";
// only `ok` tells the two cases apart.
constexpr auto kRegimeApuracaoSN = [] {
  using enum TRegimeApuracaoSN;
  return TabelaCodigos<TRegimeApuracaoSN>(
      {{"1", raFederaisMunicipalpeloSN}, {"2", raFederaisSN}, {"3", raFederaisMunicipalforaSN}});
}();

// Two-digit codes with a gap: cmOutros sits at position 5 but is written "99". Text without the
// leading zero does not match, so "1" gives cmDesenquadramento with `ok` false.
constexpr auto kCMotivo = [] {
  using enum TcMotivo;
  return TabelaCodigos<TcMotivo>({{"01", cmDesenquadramento},
                                  {"02", cmEnquadramento},
                                  {"03", cmInclusao},
                                  {"04", cmExclusao},
                                  {"05", cmRejeicao},
                                  {"99", cmOutros}});
}();

// Codes start at "0" here. Both "0" and an unmatched text give mpDesconhecido, the first with `ok`
// true and the second with `ok` false.
constexpr auto kMdPrestacao = [] {
  using enum TmdPrestacao;
  return TabelaCodigos<TmdPrestacao>({{"0", mpDesconhecido},
                                      {"1", mpTransfronteirico},
                                      {"2", mpConsumoBrasil},
                                      {"3", mpPresencaComercialExterior},
                                      {"4", mpMovimentoTempPessoasFisicas}});
}();

// An unmatched text yields vpSemVinculo, a definite statement that there is no link, so a caller
// that ignores `ok` would take bad input for that answer.
constexpr auto kVincPrest = [] {
  using enum TvincPrest;
  return TabelaCodigos<TvincPrest>({{"0", vpSemVinculo},
                                    {"1", vpControlada},
                                    {"2", vpControladora},
                                    {"3", vpColigada},
                                    {"4", vpMatriz},
                                    {"5", vpFilial},
                                    {"6", vpOutro}});
}();

// The leading zero belongs to the code: mapsACC is "02", and "2" matches no row. "00" is a genuine
// code for mapsDesconhecido, not a missing value.
constexpr auto kMecAFComexP = [] {
  using enum TmecAFComexP;
  return TabelaCodigos<TmecAFComexP>({{"00", mapsDesconhecido},
                                      {"01", mapsNenhum},
                                      {"02", mapsACC},
                                      {"03", mapsACE},
                                      {"04", mapsBNDESPos},
                                      {"05", mapsBNDESPre},
                                      {"06", mapsFGE},
                                      {"07", mapsPROEXEqual},
                                      {"08", mapsPROEXFinanc}});
}();

// Covers 27 values, "00" to "26", in the order of the enumeration. The two FIFA rows are easy to
// swap: the subsidiary is "07" and the event itself is "08".
constexpr auto kMecAFComexT = [] {
  using enum TmecAFComexT;
  return TabelaCodigos<TmecAFComexT>({{"00", matsDesconhecido},
                                      {"01", matsNenhum},
                                      {"02", matsAdmPublica},
                                      {"03", matsAlugueis},
                                      {"04", matsArredondamento},
                                      {"05", matsComissao},
                                      {"06", matsDespesas},
                                      {"07", matsEventosFIFASubsidiaria},
                                      {"08", matsEventosFIFA},
                                      {"09", matsFretes},
                                      {"10", matsMaterialAeronautico},
                                      {"11", matsPromocaoBens},
                                      {"12", matsPromocaoTuristicos},
                                      {"13", matsPromocaoBrasilExt},
                                      {"14", matsPromocaoServicoExt},
                                      {"15", matsRECINE},
                                      {"16", matsRECOPA},
                                      {"17", matsPatentes},
                                      {"18", matsREICOMP},
                                      {"19", matsREIDI},
                                      {"20", matsREPENEC},
                                      {"21", matsREPES},
                                      {"22", matsRETAERO},
                                      {"23", matsRETID},
                                      {"24", matsRoyalties},
                                      {"25", matsServicosAvaliacao},
                                      {"26", matsZPE}});
}();

// The "no" answer is "1", not "0": "0" means mtDesconhecido. Reading these digits as a boolean
// would turn mtNao into a yes.
constexpr auto kMovTempBens = [] {
  using enum TMovTempBens;
  return TabelaCodigos<TMovTempBens>(
      {{"0", mtDesconhecido}, {"1", mtNao}, {"2", mtVincDeclImport}, {"3", mtVincDeclExport}});
}();

// There is no row for an unknown category, so text outside "1" to "5" comes back as cLocacao, an
// ordinary category, with `ok` false.
constexpr auto kCateg = [] {
  using enum Tcateg;
  return TabelaCodigos<Tcateg>({{"1", cLocacao},
                                {"2", cSubLocacao},
                                {"3", cArrendamento},
                                {"4", cDireitoPassagem},
                                {"5", cPermissao}});
}();

// oCabos is "4" and oCondutos is "6". As with the category, the first row, oFerrovia, is an
// ordinary value that also serves as the result for unmatched text.
constexpr auto kObjeto = [] {
  using enum Tobjeto;
  return TabelaCodigos<Tobjeto>({{"1", oFerrovia},
                                 {"2", oRodovia},
                                 {"3", oPostes},
                                 {"4", oCabos},
                                 {"5", oDutos},
                                 {"6", oCondutos}});
}();

// Unlike the axle table below, these codes have two digits: cvMotocicleta is "08", cvVeiculoIsento
// "10". An "8" read from a document would give cvDesconhecido with `ok` false.
constexpr auto kCategVeic = [] {
  using enum TcategVeic;
  return TabelaCodigos<TcategVeic>({{"00", cvDesconhecido},
                                    {"01", cvAutomovel},
                                    {"02", cvCaminhao},
                                    {"03", cvAutomovelComSemiReboque},
                                    {"04", cvCaminhaoComSemiReboque},
                                    {"05", cvAutomovelComReboque},
                                    {"06", cvCaminhaoComReboque},
                                    {"07", cvCaminhaoTratorComSemiReboque},
                                    {"08", cvMotocicleta},
                                    {"09", cvVeiculoEspecial},
                                    {"10", cvVeiculoIsento}});
}();

// Used for writing only, so the order of these two rows has no fallback role.
constexpr auto kRodagem = [] {
  using enum Trodagem;
  return TabelaCodigos<Trodagem>({{"1", trSimples}, {"2", trDupla}});
}();

// Code widths are mixed: "1" to "8" have no leading zero, and the last row jumps to "99". So "08"
// and "9" match nothing and give drAlimentacao with `ok` false.
constexpr auto kTpDedRed = [] {
  using enum TtpDedRed;
  return TabelaCodigos<TtpDedRed>({{"1", drAlimentacao},
                                   {"2", drMateriais},
                                   {"3", drProducaoExt},
                                   {"4", drReembolso},
                                   {"5", drRepasseConsorciado},
                                   {"6", drRepassePlanoSaude},
                                   {"7", drServicos},
                                   {"8", drSubEmpreitada},
                                   {"99", drOutrasDeducoes}});
}();

// Unmatched text gives tiOperacaoTributavel, the taxable case; check `ok` before letting the value
// affect a tax treatment.
constexpr auto kTribISSQN = [] {
  using enum TtribISSQN;
  return TabelaCodigos<TtribISSQN>({{"1", tiOperacaoTributavel},
                                    {"2", tiExportacao},
                                    {"3", tiNaoIncidencia},
                                    {"4", tiImunidade}});
}();

// Starts at "0", so the code equals the enumerator's position: timLivros is position 4 and "4".
// The neighbouring ISSQN tables start at "1".
constexpr auto kTpImunidade = [] {
  using enum TtpImunidade;
  return TabelaCodigos<TtpImunidade>({{"0", timImunidade},
                                      {"1", timPatrimonio},
                                      {"2", timTemplos},
                                      {"3", timPatrimonioPartidos},
                                      {"4", timLivros},
                                      {"5", timFonogramas}});
}();

// Here "1" means not withheld, the reverse of the PIS/COFINS table below, where "1" means
// withheld. The two must not be exchanged or merged.
constexpr auto kTpRetISSQN = [] {
  using enum TtpRetISSQN;
  return TabelaCodigos<TtpRetISSQN>(
      {{"1", trNaoRetido}, {"2", trRetidoPeloTomador}, {"3", trRetidoPeloIntermediario}});
}();

// tbReducaoBC is written "2". Unmatched text gives tbAliquota with `ok` false.
constexpr auto kTpBM = [] {
  using enum TtpBM;
  return TabelaCodigos<TtpBM>({{"1", tbAliquota}, {"2", tbReducaoBC}, {"3", tbIsencao}});
}();

constexpr auto kTpSusp = [] {
  using enum TtpSusp;
  return TabelaCodigos<TtpSusp>({{"1", tsDecisaoJudicial}, {"2", tsProcessoAdm}});
}();

// The digits in each enumerator name are its code, both characters included: cst01 is "01", and a
// bare "1" gives cst00 with `ok` false.
constexpr auto kCST = [] {
  using enum TCST;
  return TabelaCodigos<TCST>({{"00", cst00},
                              {"01", cst01},
                              {"02", cst02},
                              {"03", cst03},
                              {"04", cst04},
                              {"05", cst05},
                              {"06", cst06},
                              {"07", cst07},
                              {"08", cst08},
                              {"09", cst09}});
}();

// Withheld comes first, so unmatched text reads as trpcRetido with `ok` false.
constexpr auto kTpRetPisCofins = [] {
  using enum TtpRetPisCofins;
  return TabelaCodigos<TtpRetPisCofins>({{"1", trpcRetido}, {"2", trpcNaoRetido}});
}();

// With a single row, reading returns indNao whatever the text: "0" sets `ok` true and "1" sets it
// false. Writing indSim finds no row and gives the empty text.
constexpr auto kIndTotTrib = [] {
  using enum TindTotTrib;
  return TabelaCodigos<TindTotTrib>({{"0", indNao}});
}();

// Only the reading direction uses this table, with agPrefeitura as the result for unmatched text.
constexpr auto kAmbGer = [] {
  using enum TambGer;
  return TabelaCodigos<TambGer>({{"1", agPrefeitura}, {"2", agSistemaNacional}});
}();

// Differs by one letter from the table for TtpEmit, whose enumerators also begin with "te". This
// one tells tePadraoNacional from teProprio; the other names a party.
constexpr auto kTpEmis = [] {
  using enum TtpEmis;
  return TabelaCodigos<TtpEmis>({{"1", tePadraoNacional}, {"2", teProprio}});
}();

constexpr auto kProcEmi = [] {
  using enum TprocEmi;
  return TabelaCodigos<TprocEmi>({{"1", peWebService}, {"2", peWebFisco}, {"3", peAppFisco}});
}();

// The leading "e" is part of the code, and "E101101" matches too because letter case is ignored.
// Rows follow the enumeration, not the numbers: "e105102" stands before "e101103". teNenhum has no
// row, which is what makes its text empty.
constexpr auto kTpEvento = [] {
  using enum TtpEvento;
  return TabelaCodigos<TtpEvento>({{"e101101", teCancelamento},
                                   {"e105102", teCancelamentoSubstituicao},
                                   {"e101103", teAnaliseParaCancelamento},
                                   {"e105104", teCancelamentoDeferido},
                                   {"e105105", teCancelamentoIndeferido},
                                   {"e202201", teConfirmacaoPrestador},
                                   {"e203202", teConfirmacaoTomador},
                                   {"e204203", teConfirmacaoIntermediario},
                                   {"e205204", teConfirmacaoTacita},
                                   {"e202205", teRejeicaoPrestador},
                                   {"e203206", teRejeicaoTomador},
                                   {"e204207", teRejeicaoIntermediario},
                                   {"e205208", teAnulacaoRejeicao},
                                   {"e305101", teCancelamentoPorOficio},
                                   {"e305102", teBloqueioPorOficio},
                                   {"e305103", teDesbloqueioPorOficio}});
}();

// A second text table over the same values, searched by value like a code table.
constexpr auto kTpEventoDescricao = [] {
  using enum TtpEvento;
  // Only searched by value in this file. A new event type needs a row here as well as in the code
  // table, or its description comes out empty.
  return TabelaCodigos<TtpEvento>(
      {{"Cancelamento de NFS-e", teCancelamento},
       {"Cancelamento de NFS-e por Substituicao", teCancelamentoSubstituicao},
       {"Solicitacao de Analise Fiscal para Cancelamento de NFS-e", teAnaliseParaCancelamento},
       {"Cancelamento de NFS-e Deferido por Análise Fiscal", teCancelamentoDeferido},
       {"Cancelamento de NFS-e Indeferido por Análise Fiscal", teCancelamentoIndeferido},
       {"Confirmação do Prestador", teConfirmacaoPrestador},
       {"Confirmação do Tomador", teConfirmacaoTomador},
       {"Confirmação do Intermediário", teConfirmacaoIntermediario},
       {"Confirmação Tácita", teConfirmacaoTacita},
       {"Rejeição do Prestador", teRejeicaoPrestador},
       {"Rejeição do Tomador", teRejeicaoTomador},
       {"Rejeição do Intermediário", teRejeicaoIntermediario},
       {"Anulação da Rejeição", teAnulacaoRejeicao},
       {"Cancelamento de NFS-e por Ofício", teCancelamentoPorOficio},
       {"Bloqueio de NFS-e por Ofício", teBloqueioPorOficio},
       {"Desbloqueio de NFS-e por Ofício", teDesbloqueioPorOficio}});
}();

// Used for writing only. These texts name saved copies of a query, so changing a spelling changes
// the names under which later copies are kept.
constexpr auto kParamMunic = [] {
  using enum TParamMunic;
  return TabelaCodigos<TParamMunic>({{"Aliquota", pmAliquota},
                                     {"HistoricoAliquota", pmHistoricoAliquota},
                                     {"Convenio", pmConvenio},
                                     {"RegimesEspeciais", pmRegimesEspeciais},
                                     {"Retencoes", pmRetencoes},
                                     {"Beneficios", pmBeneficios}});
}();

}  // namespace

std::string TpEmitToStr(TtpEmit t) { return kTpEmit.Codigo(t); }
// `ok` is an output: the lookup sets it, and the returned value is meaningful only when it is
// true. The other reading functions pass their arguments through in the same way, except the one
// for event types.
TtpEmit StrToTpEmit(bool& ok, std::string_view s) { return kTpEmit.Valor(ok, s); }

std::string OptanteSNToStr(TOptanteSN t) { return kOptanteSN.Codigo(t); }
TOptanteSN StrToOptanteSN(bool& ok, std::string_view s) { return kOptanteSN.Valor(ok, s); }

std::string RegimeApuracaoSNToStr(TRegimeApuracaoSN t) { return kRegimeApuracaoSN.Codigo(t); }
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, std::string_view s) {
  return kRegimeApuracaoSN.Valor(ok, s);
}

std::string CMotivoToStr(TcMotivo t) { return kCMotivo.Codigo(t); }
TcMotivo StrToCMotivo(bool& ok, std::string_view s) { return kCMotivo.Valor(ok, s); }

std::string MdPrestacaoToStr(TmdPrestacao t) { return kMdPrestacao.Codigo(t); }
TmdPrestacao StrToMdPrestacao(bool& ok, std::string_view s) { return kMdPrestacao.Valor(ok, s); }

std::string VincPrestToStr(TvincPrest t) { return kVincPrest.Codigo(t); }
TvincPrest StrToVincPrest(bool& ok, std::string_view s) { return kVincPrest.Valor(ok, s); }

std::string MecAFComexPToStr(TmecAFComexP t) { return kMecAFComexP.Codigo(t); }
TmecAFComexP StrToMecAFComexP(bool& ok, std::string_view s) { return kMecAFComexP.Valor(ok, s); }

std::string MecAFComexTToStr(TmecAFComexT t) { return kMecAFComexT.Codigo(t); }
TmecAFComexT StrToMecAFComexT(bool& ok, std::string_view s) { return kMecAFComexT.Valor(ok, s); }

std::string MovTempBensToStr(TMovTempBens t) { return kMovTempBens.Codigo(t); }
TMovTempBens StrToMovTempBens(bool& ok, std::string_view s) { return kMovTempBens.Valor(ok, s); }

std::string CategToStr(Tcateg t) { return kCateg.Codigo(t); }
Tcateg StrToCateg(bool& ok, std::string_view s) { return kCateg.Valor(ok, s); }

std::string ObjetoToStr(Tobjeto t) { return kObjeto.Codigo(t); }
Tobjeto StrToObjeto(bool& ok, std::string_view s) { return kObjeto.Valor(ok, s); }

std::string CategVeicToStr(TcategVeic t) { return kCategVeic.Codigo(t); }
TcategVeic StrToCategVeic(bool& ok, std::string_view s) { return kCategVeic.Valor(ok, s); }

std::string RodagemToStr(Trodagem t) { return kRodagem.Codigo(t); }

std::string TpDedRedToStr(TtpDedRed t) { return kTpDedRed.Codigo(t); }
TtpDedRed StrToTpDedRed(bool& ok, std::string_view s) { return kTpDedRed.Valor(ok, s); }

std::string TribISSQNToStr(TtribISSQN t) { return kTribISSQN.Codigo(t); }
TtribISSQN StrToTribISSQN(bool& ok, std::string_view s) { return kTribISSQN.Valor(ok, s); }

std::string TpImunidadeToStr(TtpImunidade t) { return kTpImunidade.Codigo(t); }
TtpImunidade StrToTpImunidade(bool& ok, std::string_view s) { return kTpImunidade.Valor(ok, s); }

std::string TpRetISSQNToStr(TtpRetISSQN t) { return kTpRetISSQN.Codigo(t); }
TtpRetISSQN StrToTpRetISSQN(bool& ok, std::string_view s) { return kTpRetISSQN.Valor(ok, s); }

std::string TpBMToStr(TtpBM t) { return kTpBM.Codigo(t); }
TtpBM StrToTpBM(bool& ok, std::string_view s) { return kTpBM.Valor(ok, s); }

std::string TpSuspToStr(TtpSusp t) { return kTpSusp.Codigo(t); }
TtpSusp StrToTpSusp(bool& ok, std::string_view s) { return kTpSusp.Valor(ok, s); }

std::string CSTToStr(TCST t) { return kCST.Codigo(t); }
TCST StrToCST(bool& ok, std::string_view s) { return kCST.Valor(ok, s); }

std::string TpRetPisCofinsToStr(TtpRetPisCofins t) { return kTpRetPisCofins.Codigo(t); }
TtpRetPisCofins StrToTpRetPisCofins(bool& ok, std::string_view s) {
  return kTpRetPisCofins.Valor(ok, s);
}

// Does not survive a round trip for indSim: it is written as the empty text, which reads back as
// indNao with `ok` false.
std::string IndTotTribToStr(TindTotTrib t) { return kIndTotTrib.Codigo(t); }
TindTotTrib StrToIndTotTrib(bool& ok, std::string_view s) { return kIndTotTrib.Valor(ok, s); }

TambGer StrToAmbGer(bool& ok, std::string_view s) { return kAmbGer.Valor(ok, s); }
TtpEmis StrToTpEmis(bool& ok, std::string_view s) { return kTpEmis.Valor(ok, s); }
TprocEmi StrToProcEmi(bool& ok, std::string_view s) { return kProcEmi.Valor(ok, s); }

std::string TpEventoNFSeToStr(TtpEvento t) { return kTpEvento.Codigo(t); }
TtpEvento StrToTpEventoNFSe(bool& ok, std::string_view s) {
  // The lookup has to finish before `ok` is tested, hence the local. For "101101" it returns
  // teCancelamento with `ok` false, and the return below replaces that with teNenhum. The text
  // "e305102" passes through as teBloqueioPorOficio.
  const TtpEvento t = kTpEvento.Valor(ok, s);
  // The table's first row is a cancellation: an unknown type must never read as one.
  return ok ? t : TtpEvento::teNenhum;
}
std::string TpEventoNFSeDescricao(TtpEvento t) { return kTpEventoDescricao.Codigo(t); }

std::string ParamMunicToStr(TParamMunic t) { return kParamMunic.Codigo(t); }
