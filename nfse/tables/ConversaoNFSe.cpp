/*
 * Converts between enumeration values and the text codes of the layouts by lookup in constant
 * tables. Each table is built at compile time by a lambda called on the spot, which keeps the
 * names brought in by using enum out of the surrounding namespace. The public functions hold no
 * logic of their own: those that write call Codigo and those that read call Valor on the table of
 * their type. A changed row therefore reaches both directions at once where both exist. The tables
 * are constants, so no call depends on an earlier one.
 */
#include "nfse/tables/ConversaoNFSe.h"

#include "dfe/xml/pcnConversao.h"

namespace {

// The first row has a second role as the answer to unknown text: "3" gives srNormal with ok false,
// the same value that a good "1" gives with ok true. Reordering rows changes that answer.
constexpr auto kStatusRPS = [] {
  using enum TStatusRPS;
  return TabelaCodigos<TStatusRPS>({{"1", srNormal}, {"2", srCancelado}});
}();

// The codes "1" and "2" also occur in kStatusRPS, but "3" is known only here, so the two tables
// are not interchangeable.
constexpr auto kStatusNFSe = [] {
  using enum TStatusNFSe;
  return TabelaCodigos<TStatusNFSe>({{"1", snNormal}, {"2", snCancelado}, {"3", snSubstituido}});
}();

constexpr auto kNaturezaOperacao = [] {
  using enum TnfseNaturezaOperacao;
  // The code can't be computed from the value, because the numbers have gaps: no15 has ordinal 15,
  // but no17 has ordinal 16 and no50 has 18. Nor could the number be the value itself, since the
  // type is a std::uint8_t and codes run up to 991. A new nature needs both an enumerator and a
  // row here.
  return TabelaCodigos<TnfseNaturezaOperacao>({
      {"0", no0},     {"1", no1},     {"2", no2},     {"3", no3},     {"4", no4},
      {"5", no5},     {"6", no6},     {"7", no7},     {"8", no8},     {"9", no9},
      {"10", no10},   {"11", no11},   {"12", no12},   {"13", no13},   {"14", no14},
      {"15", no15},   {"17", no17},   {"18", no18},   {"50", no50},   {"51", no51},
      {"52", no52},   {"53", no53},   {"54", no54},   {"55", no55},   {"56", no56},
      {"57", no57},   {"58", no58},   {"59", no59},   {"60", no60},   {"61", no61},
      {"62", no62},   {"63", no63},   {"64", no64},   {"65", no65},   {"66", no66},
      {"67", no67},   {"68", no68},   {"69", no69},   {"70", no70},   {"71", no71},
      {"72", no72},   {"78", no78},   {"79", no79},   {"101", no101}, {"102", no102},
      {"103", no103}, {"104", no104}, {"105", no105}, {"106", no106}, {"107", no107},
      {"108", no108}, {"109", no109}, {"110", no110}, {"111", no111}, {"112", no112},
      {"113", no113}, {"114", no114}, {"115", no115}, {"116", no116}, {"117", no117},
      {"118", no118}, {"121", no121}, {"200", no200}, {"201", no201}, {"300", no300},
      {"301", no301}, {"400", no400}, {"501", no501}, {"511", no511}, {"512", no512},
      {"515", no515}, {"521", no521}, {"522", no522}, {"539", no539}, {"541", no541},
      {"549", no549}, {"551", no551}, {"601", no601}, {"611", no611}, {"612", no612},
      {"613", no613}, {"615", no615}, {"616", no616}, {"621", no621}, {"622", no622},
      {"701", no701}, {"711", no711}, {"712", no712}, {"901", no901}, {"902", no902},
      {"911", no911}, {"912", no912}, {"921", no921}, {"931", no931}, {"951", no951},
      {"952", no952}, {"971", no971}, {"981", no981}, {"991", no991},
  });
}();

constexpr auto kCondicaoPagamento = [] {
  using enum TnfseCondicaoPagamento;
  // The underscore is part of the code: "A PRAZO" with a blank matches no row and reads as
  // cpAVista with ok false.
  return TabelaCodigos<TnfseCondicaoPagamento>({{"A_VISTA", cpAVista},
                                                {"NA_APRESENTACAO", cpNaApresentacao},
                                                {"A_PRAZO", cpAPrazo},
                                                {"CARTAO_CREDITO", cpCartaoCredito},
                                                {"CARTAO_DEBITO", cpCartaoDebito}});
}();

// A second code set for the same type, used only for writing by CondicaoPagamentoToNumero. A new
// payment condition needs a row in both tables, or one of them writes it as empty text.
constexpr auto kCondicaoPagamentoNumero = [] {
  using enum TnfseCondicaoPagamento;
  // The rows follow the order of the values, not of the codes, which is why "5" stands before "4".
  return TabelaCodigos<TnfseCondicaoPagamento>({{"1", cpAVista},
                                                {"2", cpNaApresentacao},
                                                {"3", cpAPrazo},
                                                {"5", cpCartaoCredito},
                                                {"4", cpCartaoDebito}});
}();

// The letter "N" is also a code in kTipoTributacaoRPS and kTipoLancamento, with another meaning in
// each.
constexpr auto kTipoEmissao = [] {
  using enum TTipoEmissao;
  return TabelaCodigos<TTipoEmissao>({{"N", teNormalNFSe}, {"C", teContigenciaNFSe}});
}();

constexpr auto kEmpreitadaGlobal = [] {
  using enum TEmpreitadaGlobal;
  return TabelaCodigos<TEmpreitadaGlobal>({{"1", EgConstrucaoCivil}, {"2", EgOutros}});
}();

constexpr auto kVersaoNFSe = [] {
  using enum TVersaoNFSe;
  // Versions are matched as text, not as numbers: "2.4" and "2.3" are no codes and read as ve100
  // with ok false, while "2.04" reads as ve204.
  return TabelaCodigos<TVersaoNFSe>({{"1.00", ve100},
                                     {"1.01", ve101},
                                     {"1.02", ve102},
                                     {"1.03", ve103},
                                     {"2.00", ve200},
                                     {"2.01", ve201},
                                     {"2.02", ve202},
                                     {"2.03", ve203},
                                     {"2.04", ve204}});
}();

constexpr auto kFrete = [] {
  using enum TnfseFrete;
  // Codes start at "0" here, not at "1" as in most of the other digit tables, so "1" is the second
  // value, tfTomador.
  return TabelaCodigos<TnfseFrete>({{"0", tfPrestador}, {"1", tfTomador}});
}();

constexpr auto kTipoTributacaoRPS = [] {
  using enum TTipoTributacaoRPS;
  // The letters follow no order that could be derived from the values. The last two values of the
  // type are left out of the rows, so their ordinals, 9 and 10, find no code when written.
  return TabelaCodigos<TTipoTributacaoRPS>({{"T", ttTribnoMun},
                                            {"F", ttTribforaMun},
                                            {"A", ttTribnoMunIsento},
                                            {"B", ttTribforaMunIsento},
                                            {"M", ttTribnoMunImune},
                                            {"N", ttTribforaMunImune},
                                            {"X", ttTribnoMunSuspensa},
                                            {"V", ttTribforaMunSuspensa},
                                            {"P", ttExpServicos}});
}();

constexpr auto kCanhoto = [] {
  using enum TnfseCanhoto;
  // tcNenhum has the real code "0" and is written as such, unlike regNenhum and frmNenhum below,
  // which leave the text empty.
  return TabelaCodigos<TnfseCanhoto>({{"0", tcNenhum}, {"1", tcCabecalho}, {"2", tcRodape}});
}();

constexpr auto kRegRec = [] {
  using enum TRegRec;
  // Codes are two-character texts, so the leading zero counts: regIsento writes "03", not "3". The
  // empty code of regNenhum differs from "00", which belongs to regMovimento.
  return TabelaCodigos<TRegRec>({{"", regNenhum},
                                 {"00", regMovimento},
                                 {"02", regCancelado},
                                 {"03", regIsento},
                                 {"04", regImune},
                                 {"07", regNaoIncidencia},
                                 {"08", regEstimativa},
                                 {"09", regSocLiberal},
                                 {"11", regSimplesNacional},
                                 {"12", regMEI}});
}();

constexpr auto kFrmRec = [] {
  using enum TFrmRec;
  // The same digits mean other things than in kRegRec: "03" is frmSimplesNacional here and
  // regIsento there, and "04" is frmFixoAnual here and regImune there.
  return TabelaCodigos<TFrmRec>({{"", frmNenhum},
                                 {"00", frmNormal},
                                 {"01", frmRetidoNaFonte},
                                 {"03", frmSimplesNacional},
                                 {"04", frmFixoAnual},
                                 {"05", frmSemRecolhimento},
                                 {"06", frmDevidoOutroMunicipio},
                                 {"07", frmFixoMensal}});
}();

constexpr auto kOperacao = [] {
  using enum TOperacao;
  // The letters jump from "D" to "J", so a letter between them, such as "E", reads as toSemDeducao
  // with ok false.
  return TabelaCodigos<TOperacao>({{"A", toSemDeducao},
                                   {"B", toComDeducaoMateriais},
                                   {"C", toImuneIsenta},
                                   {"D", toDevolucaoSimplesRemessa},
                                   {"J", toIntermediacao}});
}();

constexpr auto kUnidade = [] {
  using enum TUnidade;
  return TabelaCodigos<TUnidade>({{"1", tuHora}, {"2", tuQtde}});
}();

constexpr auto kTpConsulta = [] {
  using enum TtpConsulta;
  // The codes are the ordinals plus one: tcPorNumero has ordinal 0 and code "1". A value inserted
  // in the middle of the type would break that relation but not the lookup, which goes by row.
  return TabelaCodigos<TtpConsulta>({{"1", tcPorNumero},
                                     {"2", tcPorFaixa},
                                     {"3", tcPorPeriodo},
                                     {"4", tcServicoPrestado},
                                     {"5", tcServicoTomado},
                                     {"6", tcPorCodigoVerificacao}});
}();

constexpr auto kTpPeriodo = [] {
  using enum TtpPeriodo;
  return TabelaCodigos<TtpPeriodo>({{"1", tpEmissao}, {"2", tpCompetencia}});
}();

constexpr auto kTpRetorno = [] {
  using enum TtpRetorno;
  // Letter case is ignored but blanks are not: "pdf" reads as trPDF, while " PDF" falls back to
  // trXml with ok false.
  return TabelaCodigos<TtpRetorno>({{"XML", trXml}, {"PDF", trPDF}});
}();

constexpr auto kTipoLancamento = [] {
  using enum TTipoLancamento;
  // "N", "T" and "P" are also codes of kTipoTributacaoRPS with other meanings: "P" is
  // tlSimplesNacional here and ttExpServicos there.
  return TabelaCodigos<TTipoLancamento>({{"N", tlDevidoNoMunicPrestador},
                                         {"T", tlDevidoNoMunicTomador},
                                         {"P", tlSimplesNacional},
                                         {"R", tlIsentoImune},
                                         {"C", tlCancelado}});
}();

constexpr auto kTpDocumento = [] {
  using enum TtpDocumento;
  return TabelaCodigos<TtpDocumento>({{"1", tdNFSe}, {"2", tdRPS}});
}();

}  // namespace

std::string StatusRPSToStr(TStatusRPS t) { return kStatusRPS.Codigo(t); }
TStatusRPS StrToStatusRPS(bool& ok, std::string_view s) { return kStatusRPS.Valor(ok, s); }

TStatusNFSe StrToStatusNFSe(bool& ok, std::string_view s) { return kStatusNFSe.Valor(ok, s); }

std::string NaturezaOperacaoToStr(TnfseNaturezaOperacao t) { return kNaturezaOperacao.Codigo(t); }
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, std::string_view s) {
  return kNaturezaOperacao.Valor(ok, s);
}

std::string CondicaoPagamentoToStr(TnfseCondicaoPagamento t) {
  return kCondicaoPagamento.Codigo(t);
}
// Reads the text codes only; a numeric code such as "4" gives cpAVista with ok false.
TnfseCondicaoPagamento StrToCondicaoPagamento(bool& ok, std::string_view s) {
  return kCondicaoPagamento.Valor(ok, s);
}
std::string CondicaoPagamentoToNumero(TnfseCondicaoPagamento t) {
  return kCondicaoPagamentoNumero.Codigo(t);
}

std::string TipoEmissaoNFSeToStr(TTipoEmissao t) { return kTipoEmissao.Codigo(t); }
std::string EmpreitadaGlobalToStr(TEmpreitadaGlobal t) { return kEmpreitadaGlobal.Codigo(t); }

std::string VersaoNFSeToStr(TVersaoNFSe t) { return kVersaoNFSe.Codigo(t); }
TVersaoNFSe StrToVersaoNFSe(bool& ok, std::string_view s) { return kVersaoNFSe.Valor(ok, s); }

std::string FreteToStr(TnfseFrete t) { return kFrete.Codigo(t); }
// Empty text and "0" both give tfPrestador, and only ok tells them apart.
TnfseFrete StrToFrete(bool& ok, std::string_view s) { return kFrete.Valor(ok, s); }

std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) { return kTipoTributacaoRPS.Codigo(t); }
TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  return kTipoTributacaoRPS.Valor(ok, s);
}

std::string CanhotoToStr(TnfseCanhoto t) { return kCanhoto.Codigo(t); }
std::string RegRecToStr(TRegRec t) { return kRegRec.Codigo(t); }
std::string FrmRecToStr(TFrmRec t) { return kFrmRec.Codigo(t); }

std::string OperacaoToStr(TOperacao t) { return kOperacao.Codigo(t); }
TOperacao StrToOperacao(bool& ok, std::string_view s) { return kOperacao.Valor(ok, s); }

std::string UnidadeToStr(TUnidade t) { return kUnidade.Codigo(t); }
TUnidade StrToUnidade(bool& ok, std::string_view s) { return kUnidade.Valor(ok, s); }

std::string TpConsultaToStr(TtpConsulta t) { return kTpConsulta.Codigo(t); }
TtpConsulta StrToTpConsulta(bool& ok, std::string_view s) { return kTpConsulta.Valor(ok, s); }

// Without a check of ok, an unknown period would pass for tpEmissao, the first row.
TtpPeriodo StrToTpPeriodo(bool& ok, std::string_view s) { return kTpPeriodo.Valor(ok, s); }
TtpRetorno StrToTpRetorno(bool& ok, std::string_view s) { return kTpRetorno.Valor(ok, s); }

std::string TipoLancamentoToStr(TTipoLancamento t) { return kTipoLancamento.Codigo(t); }
TTipoLancamento StrToTipoLancamento(bool& ok, std::string_view s) {
  return kTipoLancamento.Valor(ok, s);
}

std::string TpDocumentoToStr(TtpDocumento t) { return kTpDocumento.Codigo(t); }
// Empty text gives tdNFSe with ok false, so an absent kind looks like a note unless ok is checked.
TtpDocumento StrToTpDocumento(bool& ok, std::string_view s) { return kTpDocumento.Valor(ok, s); }
