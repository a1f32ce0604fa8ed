/*
 * Converts between the enumerations of the electronic fiscal documents and the short text codes
 * the layouts use for them. Nearly every public function is a thin call into a table built at
 * compile time: one direction takes a value and gives its text, the other takes a text and reports
 * through ok whether it was recognised. Where a value carries more than one text, a table of rows
 * is the source, and parallel arrays are cut from it so that index i means the same row in each.
 * Event types and schemas are looked up by ordinal instead, so their tables must follow the order
 * of the enumerators. The one piece of mutable state is the registry of event converters, guarded
 * by a shared mutex; a document family has to be registered there before its event codes can be
 * read.
 */
#include "dfe/xml/pcnConversao.h"

#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <vector>

#include "platform/ZUZaUtil.h"

namespace {

// Works on the byte value alone, with no locale: 'b' (98) becomes 'B' (66). Bytes of 0x80 and
// above fall outside a to z whether char is signed or not, so the pieces of a UTF-8 sequence pass
// through unchanged.
char MaiusculaAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Folds a copy, so the caller's text stays as it was and the result outlives the view. The
// converter registry uses it as the normal form of its keys, both when storing and when searching.
std::string MaiusculasAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MaiusculaAscii(c);
  return r;
}

// Allocates nothing, unlike folding both texts first. Accented letters match only when their bytes
// are identical, which suits the schema names, as they are plain ASCII.
bool IguaisIgnorandoCaixaAscii(std::string_view a, std::string_view b) {
  // This test also keeps the loop in range: b is indexed with positions checked against the size
  // of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (MaiusculaAscii(a[i]) != MaiusculaAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

// The platform's comparison ignores the case of the letters of the layouts' code page. Codes are
// nearly always ASCII, where that comes down to folding a to z; the platform folds over UTF-8
// into new texts, so it is left for the texts that are not ASCII.
bool CodigosIguais(std::string_view a, std::string_view b) {
  // Only the common length is walked here. For "2b" and "2B", n is 2, both bytes agree after
  // folding and the equal sizes give true; what lies beyond n is judged after the loop.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = a[i], y = b[i];
    // OR-ing the two bytes tests both for the high bit at once. The platform's comparison receives
    // the whole of both texts, not the remainder, so its rules decide alone from the first
    // non-ASCII byte on.
    if (static_cast<unsigned char>(x | y) >= 0x80) return TextoIgualSemCaixa(a, b);
    // ASCII before and here: the folded texts differ at this very byte.
    if (MaiusculaAscii(x) != MaiusculaAscii(y)) return false;
  }
  // Getting here means the first n bytes are ASCII and equal once folded, so with equal sizes
  // nothing is left to compare. Two empty texts are equal by this same path.
  if (a.size() == b.size()) return true;
  // One text is longer, so the remainder has at least one byte. "10" against "10part" leaves
  // "part", which is ASCII and makes the texts different. Size alone must not settle it while the
  // remainder holds a non-ASCII byte, because the platform's rule then applies.
  const std::string_view resto = a.size() > n ? a.substr(n) : b.substr(n);
  for (const char c : resto)
    if (static_cast<unsigned char>(c) >= 0x80) return TextoIgualSemCaixa(a, b);
  return false;
}

// ---------------------------------------------------------------------------------------------
// State acronyms

namespace {
// A state's acronym with its numeric code. The views point at string literals, so rows can be
// copied freely without any question of lifetime.
struct TUF {
  std::string_view sigla;
  int codigo;
};
// Each acronym and each code occurs once, which is what lets the same table serve both directions
// with a plain scan. Rows are not sorted by code, so a binary search over codigo would fail.
constexpr TUF kUFs[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
};
}  // namespace

// The match is exact, case included: "SP" gives 35, while "sp", "" or an acronym outside the table
// gives -1. There is no ok flag here, so a caller has to test for -1 before using the number as a
// code.
int SiglaUFParaCodigo(std::string_view sigla) {
  for (const TUF& uf : kUFs) {
    if (uf.sigla == sigla) return uf.codigo;
  }
  return -1;
}

// The inverse of SiglaUFParaCodigo: 35 gives "SP". A number that is not in the table, -1 included,
// gives an empty string, so feeding it a failed lookup yields no acronym rather than an error.
std::string CodigoParaSiglaUF(int codigo) {
  for (const TUF& uf : kUFs) {
    if (uf.codigo == codigo) return std::string(uf.sigla);
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// General document codes

namespace {

// A short local name for the value that stands for "not informed" in an enumeration. The tables
// below pair it with the empty code, so an empty text is an entry of its own and not an unknown
// code.
template <typename E>
constexpr E NaoInformado() {
  return ValorNaoInformado<E>();
}

// The pattern of the simple tables: a lambda called on the spot, so that the enumerators brought
// in by "using enum" stay inside it and do not spill into the namespace, where many tables share
// prefixes such as ti and ii. Being constexpr, the table exists before any dynamic initialisation
// runs, so conversions work even from the constructors of global objects.
constexpr auto kTipoAmbiente = [] {
  using enum TpcnTipoAmbiente;
  return TabelaCodigos<TpcnTipoAmbiente>({{"1", taProducao}, {"2", taHomologacao}});
}();

constexpr auto kTipoEmissao = [] {
  using enum TpcnTipoEmissao;
  return TabelaCodigos<TpcnTipoEmissao>({{"1", teNormal},
                                         {"2", teContingencia},
                                         {"3", teSCAN},
                                         {"4", teDPEC},
                                         {"5", teFSDA},
                                         {"6", teSVCAN},
                                         {"7", teSVCRS},
                                         {"8", teSVCSP},
                                         {"9", teOffLine}});
}();

// Codes start at "0" here but at "1" in the two tables above. The pairing is spelled out row by
// row, so no table depends on an offset between a code and its enumerator.
constexpr auto kTipoImpressao = [] {
  using enum TpcnTipoImpressao;
  return TabelaCodigos<TpcnTipoImpressao>({{"0", tiSemGeracao},
                                           {"1", tiRetrato},
                                           {"2", tiPaisagem},
                                           {"3", tiSimplificado},
                                           {"4", tiNFCe},
                                           {"5", tiMsgEletronica}});
}();

constexpr auto kProcessoEmissao = [] {
  using enum TpcnProcessoEmissao;
  return TabelaCodigos<TpcnProcessoEmissao>({{"0", peAplicativoContribuinte},
                                             {"1", peAvulsaFisco},
                                             {"2", peAvulsaContribuinte},
                                             {"3", peContribuinteAplicativoFisco}});
}();

// The empty code has an enumerator of its own, ipNenhum, so a document without the indicator can
// be told apart from one that says "2", ipOutras.
constexpr auto kIndicadorPagamento = [] {
  using enum TpcnIndicadorPagamento;
  return TabelaCodigos<TpcnIndicadorPagamento>(
      {{"0", ipVista}, {"1", ipPrazo}, {"2", ipOutras}, {"", ipNenhum}});
}();

constexpr auto kTipoNFe = [] {
  using enum TpcnTipoNFe;
  return TabelaCodigos<TpcnTipoNFe>({{"0", tnEntrada}, {"1", tnSaida}});
}();

constexpr auto kDestinoOperacao = [] {
  using enum TpcnDestinoOperacao;
  return TabelaCodigos<TpcnDestinoOperacao>(
      {{"1", doInterna}, {"2", doInterestadual}, {"3", doExterior}});
}();

constexpr auto kConsumidorFinal = [] {
  using enum TpcnConsumidorFinal;
  return TabelaCodigos<TpcnConsumidorFinal>({{"0", cfNao}, {"1", cfConsumidorFinal}});
}();

// The codes jump from "5" to "9", so the number in the text is not a position in the list. A new
// value must be added with its literal code.
constexpr auto kPresencaComprador = [] {
  using enum TpcnPresencaComprador;
  return TabelaCodigos<TpcnPresencaComprador>({{"0", pcNao},
                                               {"1", pcPresencial},
                                               {"2", pcInternet},
                                               {"3", pcTeleatendimento},
                                               {"4", pcEntregaDomicilio},
                                               {"5", pcPresencialForaEstabelecimento},
                                               {"9", pcOutros}});
}();

// As with the buyer's presence, the last code is "9" and not the next number: "1", "2" and "9" are
// the three entries.
constexpr auto kIndIEDest = [] {
  using enum TpcnindIEDest;
  return TabelaCodigos<TpcnindIEDest>(
      {{"1", inContribuinte}, {"2", inIsento}, {"9", inNaoContribuinte}});
}();

// These codes mix a digit and a letter, and the empty text stands for ECFModRefVazio. They are
// handled as text throughout, never as numbers.
constexpr auto kECFModRef = [] {
  using enum TpcnECFModRef;
  return TabelaCodigos<TpcnECFModRef>(
      {{"", ECFModRefVazio}, {"2B", ECFModRef2B}, {"2C", ECFModRef2C}, {"2D", ECFModRef2D}});
}();

}  // namespace

// From here on, each pair of functions forwards to one table: Codigo for value to text, Valor for
// text to value. The tables stay private to this file, so a changed code is changed in one row and
// both directions follow.
std::string TipoAmbienteParaCodigo(TpcnTipoAmbiente t) { return kTipoAmbiente.Codigo(t); }
// The result means something only together with ok, so callers must check the flag before they use
// the value.
TpcnTipoAmbiente CodigoParaTipoAmbiente(bool& ok, std::string_view s) {
  return kTipoAmbiente.Valor(ok, s);
}
std::string TipoEmissaoParaCodigo(TpcnTipoEmissao t) { return kTipoEmissao.Codigo(t); }
TpcnTipoEmissao CodigoParaTipoEmissao(bool& ok, std::string_view s) {
  return kTipoEmissao.Valor(ok, s);
}
std::string TipoImpressaoParaCodigo(TpcnTipoImpressao t) { return kTipoImpressao.Codigo(t); }
TpcnTipoImpressao CodigoParaTipoImpressao(bool& ok, std::string_view s) {
  return kTipoImpressao.Valor(ok, s);
}
std::string ProcessoEmissaoParaCodigo(TpcnProcessoEmissao t) { return kProcessoEmissao.Codigo(t); }
TpcnProcessoEmissao CodigoParaProcessoEmissao(bool& ok, std::string_view s) {
  return kProcessoEmissao.Valor(ok, s);
}
std::string IndicadorPagamentoParaCodigo(TpcnIndicadorPagamento t) {
  return kIndicadorPagamento.Codigo(t);
}
TpcnIndicadorPagamento CodigoParaIndicadorPagamento(bool& ok, std::string_view s) {
  return kIndicadorPagamento.Valor(ok, s);
}
std::string TipoNFeParaCodigo(TpcnTipoNFe t) { return kTipoNFe.Codigo(t); }
TpcnTipoNFe CodigoParaTipoNFe(bool& ok, std::string_view s) { return kTipoNFe.Valor(ok, s); }
std::string DestinoOperacaoParaCodigo(TpcnDestinoOperacao t) { return kDestinoOperacao.Codigo(t); }
TpcnDestinoOperacao CodigoParaDestinoOperacao(bool& ok, std::string_view s) {
  return kDestinoOperacao.Valor(ok, s);
}
std::string ConsumidorFinalParaCodigo(TpcnConsumidorFinal t) { return kConsumidorFinal.Codigo(t); }
TpcnConsumidorFinal CodigoParaConsumidorFinal(bool& ok, std::string_view s) {
  return kConsumidorFinal.Valor(ok, s);
}
std::string PresencaCompradorParaCodigo(TpcnPresencaComprador t) {
  return kPresencaComprador.Codigo(t);
}
TpcnPresencaComprador CodigoParaPresencaComprador(bool& ok, std::string_view s) {
  return kPresencaComprador.Valor(ok, s);
}
std::string IndIEDestParaCodigo(TpcnindIEDest t) { return kIndIEDest.Codigo(t); }
TpcnindIEDest CodigoParaIndIEDest(bool& ok, std::string_view s) { return kIndIEDest.Valor(ok, s); }
std::string ECFModRefParaCodigo(TpcnECFModRef t) { return kECFModRef.Codigo(t); }
TpcnECFModRef CodigoParaECFModRef(bool& ok, std::string_view s) { return kECFModRef.Valor(ok, s); }

// ---------------------------------------------------------------------------------------------
// Tax situation codes

namespace {

// "9" is an ordinary entry here, reserved for future use, and is distinct from the empty code,
// which reads as oeVazio.
constexpr auto kOrigemMercadoria = [] {
  using enum TpcnOrigemMercadoria;
  return TabelaCodigos<TpcnOrigemMercadoria>({{"0", oeNacional},
                                              {"1", oeEstrangeiraImportacaoDireta},
                                              {"2", oeEstrangeiraAdquiridaBrasil},
                                              {"3", oeNacionalConteudoImportacaoSuperior40},
                                              {"4", oeNacionalProcessosBasicos},
                                              {"5", oeNacionalConteudoImportacaoInferiorIgual40},
                                              {"6", oeEstrangeiraImportacaoDiretaSemSimilar},
                                              {"7", oeEstrangeiraAdquiridaBrasilSemSimilar},
                                              {"8", oeNacionalConteudoImportacaoSuperior70},
                                              {"9", oeReservadoParaUsoFuturo},
                                              {"", oeVazio}});
}();

// The ICMS situation: the code written, the code read, the group suffix and the description, in
// one row per value so the directions cannot drift apart.
struct TLinhaCSTIcms {
  // Not unique: "90" stands in three rows, for cst90, cstICMSOutraUF and cstPart90, and "10", "41"
  // and "60" stand in two each. This column can therefore serve only the direction from value to
  // text.
  std::string_view escrito;
  // Unique in every row, because a text must lead to one value. Where the written code repeats, a
  // longer or different text tells the rows apart, such as "10part", "41rep" or "91". A new row
  // must keep this column free of duplicates.
  std::string_view lido;
  // The key for the written code, the group suffix and the description, so each enumerator may
  // stand in one row only.
  TpcnCSTIcms valor;
  // Several situations can share a group: 40, 41 and 50 all have "06", and both partilha rows have
  // "10a". It is empty for the rows that have no suffix: cstVazio, cst45, cstICMSOutraUF and
  // cstICMSSN.
  std::string_view idGrupo;
  std::string_view descricao;
};

// A round trip does not bring back every value. cstPart10 is written as "10", and "10" is read as
// cst10; only "10part" is read as cstPart10. Code that reads a document has to add the suffix
// itself when it knows, from elsewhere in the document, that the group is a partilha or a repasse.
constexpr TLinhaCSTIcms kCSTIcms[] = {
    {"", "", TpcnCSTIcms::cstVazio, "", "VAZIO"},
    {"00", "00", TpcnCSTIcms::cst00, "02", "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
    {"10", "10", TpcnCSTIcms::cst10, "03",
     "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {"20", "20", TpcnCSTIcms::cst20, "04", "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
    {"30", "30", TpcnCSTIcms::cst30, "05",
     "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {"40", "40", TpcnCSTIcms::cst40, "06", "40 - ICMS ISENÇÃO"},
    {"41", "41", TpcnCSTIcms::cst41, "06", "41 - ICMS NÃO TRIBUTADO"},
    {"45", "45", TpcnCSTIcms::cst45, "", "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
    {"50", "50", TpcnCSTIcms::cst50, "06", "50 - ICMS SUSPENSÃO"},
    {"51", "51", TpcnCSTIcms::cst51, "07", "51 - ICMS DIFERIDO"},
    {"60", "60", TpcnCSTIcms::cst60, "08", "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
    {"70", "70", TpcnCSTIcms::cst70, "09",
     "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {"80", "80", TpcnCSTIcms::cst80, "10",
     "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
    {"81", "81", TpcnCSTIcms::cst81, "11", "81 - ICMS DEVIDO À OUTRA UF"},
    {"90", "90", TpcnCSTIcms::cst90, "12", "90 - ICMS OUTROS"},
    {"90", "91", TpcnCSTIcms::cstICMSOutraUF, "",
     "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
    {"SN", "SN", TpcnCSTIcms::cstICMSSN, "", "90 - SIMPLES NACIONAL"},
    {"10", "10part", TpcnCSTIcms::cstPart10, "10a",
     "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
    {"90", "90part", TpcnCSTIcms::cstPart90, "10a", "90 - OUTROS - PARTILHA"},
    {"41", "41rep", TpcnCSTIcms::cstRep41, "10b", "41 - NÃO TRIBUTADO - REPASSE"},
    {"60", "60rep", TpcnCSTIcms::cstRep60, "10b",
     "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
    {"02", "02", TpcnCSTIcms::cst02, "13", "02 - Tributação monofásica própria sobre combustíveis"},
    {"15", "15", TpcnCSTIcms::cst15, "14",
     "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre "
     "combustíveis"},
    {"53", "53", TpcnCSTIcms::cst53, "15",
     "53 - Tributação monofásica sobre combustíveis com recolhimento diferido"},
    {"61", "61", TpcnCSTIcms::cst61, "16",
     "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
};
// Taken from the table itself, so a new row resizes all the column arrays below without any other
// edit.
constexpr std::size_t kNumCSTIcms = std::size(kCSTIcms);

// Cuts one text column out of the rows. The member pointer is a template argument, so each column
// is a separate compile-time instance. Entry i comes from row i, and that shared index is what
// ties a text to its value in the searches.
template <std::string_view TLinhaCSTIcms::*Campo>
constexpr std::array<std::string_view, kNumCSTIcms> ColunaCSTIcms() {
  std::array<std::string_view, kNumCSTIcms> r{};
  for (std::size_t i = 0; i < kNumCSTIcms; ++i) r[i] = kCSTIcms[i].*Campo;
  return r;
}
constexpr auto kCSTIcmsEscritos = ColunaCSTIcms<&TLinhaCSTIcms::escrito>();
constexpr auto kCSTIcmsLidos = ColunaCSTIcms<&TLinhaCSTIcms::lido>();
constexpr auto kCSTIcmsIdGrupo = ColunaCSTIcms<&TLinhaCSTIcms::idGrupo>();
constexpr auto kCSTIcmsDescricao = ColunaCSTIcms<&TLinhaCSTIcms::descricao>();
// The value column needs its own loop because ColunaCSTIcms accepts only string_view members. It
// must run over the rows in the same order, or each code would be paired with another row's value.
constexpr auto kCSTIcmsValores = [] {
  std::array<TpcnCSTIcms, kNumCSTIcms> r{};
  for (std::size_t i = 0; i < kNumCSTIcms; ++i) r[i] = kCSTIcms[i].valor;
  return r;
}();

// One row per CSOSN value. Unlike the CST rows, a single code serves both reading and writing,
// because no code repeats.
struct TLinhaCSOSN {
  std::string_view codigo;
  TpcnCSOSNIcms valor;
  // The code that names the group the value is placed in, which several values share: 102, 103,
  // 300 and 400 all go into "102", and 202 and 203 into "202".
  std::string_view codigoGrupo;
  // The suffix that goes with codigoGrupo; rows with the same group code must carry the same
  // suffix, as "102" does with "10d". Both are empty for csosnVazio.
  std::string_view idGrupo;
};

constexpr TLinhaCSOSN kCSOSN[] = {
    {"", TpcnCSOSNIcms::csosnVazio, "", ""},        {"101", TpcnCSOSNIcms::csosn101, "101", "10c"},
    {"102", TpcnCSOSNIcms::csosn102, "102", "10d"}, {"103", TpcnCSOSNIcms::csosn103, "102", "10d"},
    {"201", TpcnCSOSNIcms::csosn201, "201", "10e"}, {"202", TpcnCSOSNIcms::csosn202, "202", "10f"},
    {"203", TpcnCSOSNIcms::csosn203, "202", "10f"}, {"300", TpcnCSOSNIcms::csosn300, "102", "10d"},
    {"400", TpcnCSOSNIcms::csosn400, "102", "10d"}, {"500", TpcnCSOSNIcms::csosn500, "500", "10g"},
    {"900", TpcnCSOSNIcms::csosn900, "900", "10h"},
};
constexpr std::size_t kNumCSOSN = std::size(kCSOSN);
// The columns for the generic searches in both directions. The group columns are not extracted,
// since they are read straight from the row through LinhaCSOSN.
constexpr auto kCSOSNCodigos = [] {
  std::array<std::string_view, kNumCSOSN> r{};
  for (std::size_t i = 0; i < kNumCSOSN; ++i) r[i] = kCSOSN[i].codigo;
  return r;
}();
constexpr auto kCSOSNValores = [] {
  std::array<TpcnCSOSNIcms, kNumCSOSN> r{};
  for (std::size_t i = 0; i < kNumCSOSN; ++i) r[i] = kCSOSN[i].valor;
  return r;
}();

// The pointer refers to a constexpr array with static lifetime, so it stays valid for the whole
// run. It is null for a value that has no row, such as an integer cast to the enumeration, and
// callers must test it.
const TLinhaCSOSN* LinhaCSOSN(TpcnCSOSNIcms t) {
  for (const TLinhaCSOSN& l : kCSOSN) {
    if (l.valor == t) return &l;
  }
  return nullptr;
}

constexpr auto kDeterminacaoBaseIcms = [] {
  using enum TpcnDeterminacaoBaseIcms;
  return TabelaCodigos<TpcnDeterminacaoBaseIcms>({{"0", dbiMargemValorAgregado},
                                                  {"1", dbiPauta},
                                                  {"2", dbiPrecoTabelado},
                                                  {"3", dbiValorOperacao},
                                                  {"", dbiNenhum}});
}();

// The numbering differs from the table above, so the two must not be swapped: "0" is
// dbiMargemValorAgregado there and dbisPrecoTabelado here, where the value-added margin is "4".
// The empty code maps to the not-informed value.
constexpr auto kDeterminacaoBaseIcmsST = [] {
  using enum TpcnDeterminacaoBaseIcmsST;
  return TabelaCodigos<TpcnDeterminacaoBaseIcmsST>(
      {{"0", dbisPrecoTabelado},
       {"1", dbisListaNegativa},
       {"2", dbisListaPositiva},
       {"3", dbisListaNeutra},
       {"4", dbisMargemValorAgregado},
       {"5", dbisPauta},
       {"6", dbisValordaOperacao},
       {"", NaoInformado<TpcnDeterminacaoBaseIcmsST>()}});
}();

// The codes run from "1" to "12" and then jump to "16" and "90", without zero padding. Both facts
// rule out deriving the code from the enumerator's position.
constexpr auto kMotivoDesoneracaoICMS = [] {
  using enum TpcnMotivoDesoneracaoICMS;
  return TabelaCodigos<TpcnMotivoDesoneracaoICMS>(
      {{"1", mdiTaxi},
       {"2", mdiDeficienteFisico},
       {"3", mdiProdutorAgropecuario},
       {"4", mdiFrotistaLocadora},
       {"5", mdiDiplomaticoConsular},
       {"6", mdiAmazoniaLivreComercio},
       {"7", mdiSuframa},
       {"8", mdiVendaOrgaosPublicos},
       {"9", mdiOutros},
       {"10", mdiDeficienteCondutor},
       {"11", mdiDeficienteNaoCondutor},
       {"12", mdiOrgaoFomento},
       {"16", mdiOlimpiadaRio2016},
       {"90", mdiSolicitadoFisco},
       {"", NaoInformado<TpcnMotivoDesoneracaoICMS>()}});
}();

// Rows are not in numeric order: "99" comes before "01". Nothing may treat this table as sorted.
constexpr auto kCstIpi = [] {
  using enum TpcnCstIpi;
  return TabelaCodigos<TpcnCstIpi>({{"00", ipi00},
                                    {"49", ipi49},
                                    {"50", ipi50},
                                    {"99", ipi99},
                                    {"01", ipi01},
                                    {"02", ipi02},
                                    {"03", ipi03},
                                    {"04", ipi04},
                                    {"05", ipi05},
                                    {"51", ipi51},
                                    {"52", ipi52},
                                    {"53", ipi53},
                                    {"54", ipi54},
                                    {"55", ipi55}});
}();

// PIS and COFINS share their 33 codes and their order.
constexpr std::array<std::string_view, 33> kCstPisCofinsCodigos = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
    "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
    "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};

// Builds the value column by casting each index, so it holds only while the enumeration declares
// its values in the order of kCstPisCofinsCodigos, from zero and without gaps. For example "49" is
// at index 9, so the enumerator with ordinal 9 must be the one for 49.
template <typename E>
constexpr std::array<E, 33> ValoresEmOrdem() {
  std::array<E, 33> r{};
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<E>(i);
  return r;
}
constexpr auto kCstPisValores = ValoresEmOrdem<TpcnCstPis>();
constexpr auto kCstCofinsValores = ValoresEmOrdem<TpcnCstCofins>();
// Checks that code "99", at index 32, meets the last enumerator. This catches a value added to or
// removed from the enumeration without the same change in the codes. Two enumerators swapped in
// the middle would still compile, so their order has to be kept by hand.
static_assert(kCstPisValores.back() == TpcnCstPis::pis99);
static_assert(kCstCofinsValores.back() == TpcnCstCofins::cof99);

// Three states: the empty text means nothing was stated, which is not the same as "0", an explicit
// statement that the amount is not part of the total.
constexpr auto kIndSomaPISST = [] {
  using enum TIndSomaPISST;
  return TabelaCodigos<TIndSomaPISST>(
      {{"", ispNenhum}, {"0", ispPISSTNaoCompoe}, {"1", ispPISSTCompoe}});
}();

constexpr auto kIndSomaCOFINSST = [] {
  using enum TIndSomaCOFINSST;
  return TabelaCodigos<TIndSomaCOFINSST>(
      {{"", iscNenhum}, {"0", iscCOFINSSTNaoCompoe}, {"1", iscCOFINSSTCompoe}});
}();

// Two texts lead to crtRegimeNormal: the empty one and "3". A missing code is therefore read as
// the normal regime, and after reading it can no longer be told whether the document gave the code
// or left it out.
constexpr auto kCRT = [] {
  using enum TpcnCRT;
  return TabelaCodigos<TpcnCRT>({{"", crtRegimeNormal},
                                 {"1", crtSimplesNacional},
                                 {"2", crtSimplesExcessoReceita},
                                 {"3", crtRegimeNormal}});
}();

constexpr auto kIndicadorTotal = [] {
  using enum TpcnIndicadorTotal;
  return TabelaCodigos<TpcnIndicadorTotal>({{"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}});
}();

// Letters instead of digits, with the empty text as a valid entry of its own, ISSQNcSitTribVazio.
constexpr auto kISSQNcSitTrib = [] {
  using enum TpcnISSQNcSitTrib;
  return TabelaCodigos<TpcnISSQNcSitTrib>({{"", ISSQNcSitTribVazio},
                                           {"N", ISSQNcSitTribNORMAL},
                                           {"R", ISSQNcSitTribRETIDA},
                                           {"S", ISSQNcSitTribSUBSTITUTA},
                                           {"I", ISSQNcSitTribISENTA}});
}();

// Here "none" is an explicit "0" and the empty text has no row, the opposite of the ISSQN
// situation above.
constexpr auto kRegTribISSQN = [] {
  using enum TpcnRegTribISSQN;
  return TabelaCodigos<TpcnRegTribISSQN>({{"0", RTISSNenhum},
                                          {"1", RTISSMicroempresaMunicipal},
                                          {"2", RTISSEstimativa},
                                          {"3", RTISSSociedadeProfissionais},
                                          {"4", RTISSCooperativa},
                                          {"5", RTISSMEI},
                                          {"6", RTISSMEEPP}});
}();

constexpr auto kIndISS = [] {
  using enum TpcnindISS;
  return TabelaCodigos<TpcnindISS>({{"1", iiExigivel},
                                    {"2", iiNaoIncidencia},
                                    {"3", iiIsencao},
                                    {"4", iiExportacao},
                                    {"5", iiImunidade},
                                    {"6", iiExigSuspDecisaoJudicial},
                                    {"7", iiExigSuspProcessoAdm}});
}();

// Yes is "1" and no is "2", unlike the 1 and 0 of kIndicador. The two tables must not be used for
// one another.
constexpr auto kIndIncentivo = [] {
  using enum TpcnindIncentivo;
  return TabelaCodigos<TpcnindIncentivo>({{"1", iiSim}, {"2", iiNao}});
}();

constexpr auto kIndicadorProcesso = [] {
  using enum TpcnIndicadorProcesso;
  return TabelaCodigos<TpcnIndicadorProcesso>({{"0", ipSEFAZ},
                                               {"1", ipJusticaFederal},
                                               {"2", ipJusticaEstadual},
                                               {"3", ipSecexRFB},
                                               {"9", ipOutros}});
}();

// The same table type, with the display text in the place of the code, so Codigo returns the
// description. It must cover the same values as kIndicadorProcesso: an enumerator added there
// needs a row here as well.
constexpr auto kIndicadorProcessoDescricao = [] {
  using enum TpcnIndicadorProcesso;
  return TabelaCodigos<TpcnIndicadorProcesso>({{"SEFAZ", ipSEFAZ},
                                               {"JUSTIÇA FEDERAL", ipJusticaFederal},
                                               {"JUSTIÇA ESTADUAL", ipJusticaEstadual},
                                               {"SECEX / RFB", ipSecexRFB},
                                               {"OUTROS", ipOutros}});
}();

}  // namespace

std::string OrigemMercadoriaParaCodigo(TpcnOrigemMercadoria t) {
  return kOrigemMercadoria.Codigo(t);
}
TpcnOrigemMercadoria CodigoParaOrigemMercadoria(bool& ok, std::string_view s) {
  return kOrigemMercadoria.Valor(ok, s);
}

// Searches the written column, so special values come out as the plain two-digit code: cstRep60
// gives "60" and cstICMSOutraUF gives "90".
std::string CSTIcmsParaCodigo(TpcnCSTIcms t) {
  return BuscarCodigoPorValor(t, kCSTIcmsEscritos, kCSTIcmsValores);
}
// Searches the read column, where each text is unique. "90" gives cst90, while "90part" and "91"
// reach the two other values that are written as "90".
TpcnCSTIcms CodigoParaCSTIcms(bool& ok, std::string_view s) {
  return BuscarValorPorCodigo(ok, s, kCSTIcmsLidos, kCSTIcmsValores);
}
// An empty result is normal for some valid situations, such as cst45, so it must not be taken as a
// sign of an unknown value.
std::string CSTIcmsParaIdGrupo(TpcnCSTIcms t) {
  return BuscarCodigoPorValor(t, kCSTIcmsIdGrupo, kCSTIcmsValores);
}
std::string CSTIcmsParaDescricao(TpcnCSTIcms t) {
  return BuscarCodigoPorValor(t, kCSTIcmsDescricao, kCSTIcmsValores);
}

// Gives the value's own code, so csosn103 is written as "103" even though its group is "102".
std::string CSOSNIcmsParaCodigo(TpcnCSOSNIcms t) {
  return BuscarCodigoPorValor(t, kCSOSNCodigos, kCSOSNValores);
}
TpcnCSOSNIcms CodigoParaCSOSNIcms(bool& ok, std::string_view s) {
  return BuscarValorPorCodigo(ok, s, kCSOSNCodigos, kCSOSNValores);
}
// Gives the code of the shared group and not of the value: csosn300 gives "102". An unknown value
// and csosnVazio both give an empty string.
std::string CSOSNParaCodigoGrupo(TpcnCSOSNIcms t) {
  const TLinhaCSOSN* l = LinhaCSOSN(t);
  return l ? std::string(l->codigoGrupo) : std::string();
}
// The companion of CSOSNParaCodigoGrupo, read from the same row, so the two results always belong
// together: csosn203 gives "202" there and "10f" here.
std::string CSOSNParaIdGrupo(TpcnCSOSNIcms t) {
  const TLinhaCSOSN* l = LinhaCSOSN(t);
  return l ? std::string(l->idGrupo) : std::string();
}

std::string DeterminacaoBaseIcmsParaCodigo(TpcnDeterminacaoBaseIcms t) {
  return kDeterminacaoBaseIcms.Codigo(t);
}
TpcnDeterminacaoBaseIcms CodigoParaDeterminacaoBaseIcms(bool& ok, std::string_view s) {
  return kDeterminacaoBaseIcms.Valor(ok, s);
}
std::string DeterminacaoBaseIcmsSTParaCodigo(TpcnDeterminacaoBaseIcmsST t) {
  return kDeterminacaoBaseIcmsST.Codigo(t);
}
TpcnDeterminacaoBaseIcmsST CodigoParaDeterminacaoBaseIcmsST(bool& ok, std::string_view s) {
  return kDeterminacaoBaseIcmsST.Valor(ok, s);
}
std::string MotivoDesoneracaoICMSParaCodigo(TpcnMotivoDesoneracaoICMS t) {
  return kMotivoDesoneracaoICMS.Codigo(t);
}
TpcnMotivoDesoneracaoICMS CodigoParaMotivoDesoneracaoICMS(bool& ok, std::string_view s) {
  return kMotivoDesoneracaoICMS.Valor(ok, s);
}
std::string CstIpiParaCodigo(TpcnCstIpi t) { return kCstIpi.Codigo(t); }
TpcnCstIpi CodigoParaCstIpi(bool& ok, std::string_view s) { return kCstIpi.Valor(ok, s); }
// PIS and COFINS search the same code array and differ only in the value array. A code added to
// the shared list therefore affects both taxes and needs an enumerator in both enumerations.
std::string CstPisParaCodigo(TpcnCstPis t) {
  return BuscarCodigoPorValor(t, kCstPisCofinsCodigos, kCstPisValores);
}
TpcnCstPis CodigoParaCstPis(bool& ok, std::string_view s) {
  return BuscarValorPorCodigo(ok, s, kCstPisCofinsCodigos, kCstPisValores);
}
std::string CstCofinsParaCodigo(TpcnCstCofins t) {
  return BuscarCodigoPorValor(t, kCstPisCofinsCodigos, kCstCofinsValores);
}
TpcnCstCofins CodigoParaCstCofins(bool& ok, std::string_view s) {
  return BuscarValorPorCodigo(ok, s, kCstPisCofinsCodigos, kCstCofinsValores);
}
std::string IndSomaPISSTParaCodigo(TIndSomaPISST t) { return kIndSomaPISST.Codigo(t); }
TIndSomaPISST CodigoParaIndSomaPISST(bool& ok, std::string_view s) {
  return kIndSomaPISST.Valor(ok, s);
}
std::string IndSomaCOFINSSTParaCodigo(TIndSomaCOFINSST t) { return kIndSomaCOFINSST.Codigo(t); }
TIndSomaCOFINSST CodigoParaIndSomaCOFINSST(bool& ok, std::string_view s) {
  return kIndSomaCOFINSST.Valor(ok, s);
}
std::string CRTParaCodigo(TpcnCRT t) { return kCRT.Codigo(t); }
TpcnCRT CodigoParaCRT(bool& ok, std::string_view s) { return kCRT.Valor(ok, s); }
std::string IndicadorTotalParaCodigo(TpcnIndicadorTotal t) { return kIndicadorTotal.Codigo(t); }
TpcnIndicadorTotal CodigoParaIndicadorTotal(bool& ok, std::string_view s) {
  return kIndicadorTotal.Valor(ok, s);
}
std::string ISSQNcSitTribParaCodigo(TpcnISSQNcSitTrib t) { return kISSQNcSitTrib.Codigo(t); }
TpcnISSQNcSitTrib CodigoParaISSQNcSitTrib(bool& ok, std::string_view s) {
  return kISSQNcSitTrib.Valor(ok, s);
}
std::string RegTribISSQNParaCodigo(TpcnRegTribISSQN t) { return kRegTribISSQN.Codigo(t); }
TpcnRegTribISSQN CodigoParaRegTribISSQN(bool& ok, std::string_view s) {
  return kRegTribISSQN.Valor(ok, s);
}
std::string IndISSParaCodigo(TpcnindISS t) { return kIndISS.Codigo(t); }
TpcnindISS CodigoParaIndISS(bool& ok, std::string_view s) { return kIndISS.Valor(ok, s); }
std::string IndIncentivoParaCodigo(TpcnindIncentivo t) { return kIndIncentivo.Codigo(t); }
TpcnindIncentivo CodigoParaIndIncentivo(bool& ok, std::string_view s) {
  return kIndIncentivo.Valor(ok, s);
}
std::string IndicadorProcessoParaCodigo(TpcnIndicadorProcesso t) {
  return kIndicadorProcesso.Codigo(t);
}
TpcnIndicadorProcesso CodigoParaIndicadorProcesso(bool& ok, std::string_view s) {
  return kIndicadorProcesso.Valor(ok, s);
}
// Text for display, with no function here that reads it back. Use IndicadorProcessoParaCodigo for
// what goes into a document.
std::string IndicadorProcessoParaDescricao(TpcnIndicadorProcesso t) {
  return kIndicadorProcessoDescricao.Codigo(t);
}

// ---------------------------------------------------------------------------------------------
// Payment, card, import and CSC codes

namespace {

// Two-digit, zero-padded texts with gaps, such as "05" followed by "10". The padding is part of
// the code: "1" is a different text from "01".
constexpr auto kFormaPagamento = [] {
  using enum TpcnFormaPagamento;
  return TabelaCodigos<TpcnFormaPagamento>({{"01", fpDinheiro},
                                            {"02", fpCheque},
                                            {"03", fpCartaoCredito},
                                            {"04", fpCartaoDebito},
                                            {"05", fpCreditoLoja},
                                            {"10", fpValeAlimentacao},
                                            {"11", fpValeRefeicao},
                                            {"12", fpValePresente},
                                            {"13", fpValeCombustivel},
                                            {"14", fpDuplicataMercantil},
                                            {"15", fpBoletoBancario},
                                            {"16", fpDepositoBancario},
                                            {"17", fpPagamentoInstantaneo},
                                            {"18", fpTransfBancario},
                                            {"19", fpProgramaFidelidade},
                                            {"90", fpSemPagamento},
                                            {"98", fpRegimeEspecial},
                                            {"99", fpOutro}});
}();

// Holds the same eighteen values as kFormaPagamento, but nothing ties the two tables together at
// compile time. A new payment form needs a row in each.
constexpr auto kFormaPagamentoDescricao = [] {
  using enum TpcnFormaPagamento;
  return TabelaCodigos<TpcnFormaPagamento>({{"Dinheiro", fpDinheiro},
                                            {"Cheque", fpCheque},
                                            {"Cartão de Crédito", fpCartaoCredito},
                                            {"Cartão de Débito", fpCartaoDebito},
                                            {"Crédito Loja", fpCreditoLoja},
                                            {"Vale Alimentação", fpValeAlimentacao},
                                            {"Vale Refeição", fpValeRefeicao},
                                            {"Vale Presente", fpValePresente},
                                            {"Vale Combustível", fpValeCombustivel},
                                            {"Duplicata Mercantil", fpDuplicataMercantil},
                                            {"Boleto Bancário", fpBoletoBancario},
                                            {"Deposito Bancário", fpDepositoBancario},
                                            {"Pagamento Instantâneo (PIX)", fpPagamentoInstantaneo},
                                            {"Transferência Bancária", fpTransfBancario},
                                            {"Programa Fidelidade", fpProgramaFidelidade},
                                            {"Sem Pagamento", fpSemPagamento},
                                            {"Regime Especial NFF", fpRegimeEspecial},
                                            {"Outro", fpOutro}});
}();

// Code and report name of each brand.
struct TLinhaBandeira {
  // As in the table of payment forms, two digits with a leading zero. It is empty in the last row,
  // the one for a brand that was not informed.
  std::string_view codigo;
  TpcnBandeiraCartao valor;
  std::string_view descricao;
};

// The final row pairs the empty code with the not-informed value, so a payment without a card
// brand converts in both directions. It is kept apart from "99", which says that there is a brand
// but not one of those listed.
constexpr TLinhaBandeira kBandeiras[] = {
    {"01", TpcnBandeiraCartao::bcVisa, "Visa"},
    {"02", TpcnBandeiraCartao::bcMasterCard, "MasterCard"},
    {"03", TpcnBandeiraCartao::bcAmericanExpress, "AmericanExpress"},
    {"04", TpcnBandeiraCartao::bcSorocred, "Sorocred"},
    {"05", TpcnBandeiraCartao::bcDinersClub, "Diners Club"},
    {"06", TpcnBandeiraCartao::bcElo, "Elo"},
    {"07", TpcnBandeiraCartao::bcHipercard, "Hipercard"},
    {"08", TpcnBandeiraCartao::bcAura, "Aura"},
    {"09", TpcnBandeiraCartao::bcCabal, "Cabal"},
    {"10", TpcnBandeiraCartao::bcAlelo, "Alelo"},
    {"11", TpcnBandeiraCartao::bcBanesCard, "BanesCard"},
    {"12", TpcnBandeiraCartao::bcCalCard, "CalCard"},
    {"13", TpcnBandeiraCartao::bcCredz, "Credz"},
    {"14", TpcnBandeiraCartao::bcDiscover, "Discover"},
    {"15", TpcnBandeiraCartao::bcGoodCard, "GoodCard"},
    {"16", TpcnBandeiraCartao::bcGreenCard, "GreenCard"},
    {"17", TpcnBandeiraCartao::bcHiper, "Hiper"},
    {"18", TpcnBandeiraCartao::bcJcB, "JcB"},
    {"19", TpcnBandeiraCartao::bcMais, "Mais"},
    {"20", TpcnBandeiraCartao::bcMaxVan, "MaxVan"},
    {"21", TpcnBandeiraCartao::bcPolicard, "Policard"},
    {"22", TpcnBandeiraCartao::bcRedeCompras, "RedeCompras"},
    {"23", TpcnBandeiraCartao::bcSodexo, "Sodexo"},
    {"24", TpcnBandeiraCartao::bcValeCard, "ValeCard"},
    {"25", TpcnBandeiraCartao::bcVerocheque, "Verocheque"},
    {"26", TpcnBandeiraCartao::bcVR, "VR"},
    {"27", TpcnBandeiraCartao::bcTicket, "Ticket"},
    {"99", TpcnBandeiraCartao::bcOutros, "Outros"},
    {"", ValorNaoInformado<TpcnBandeiraCartao>(), ""},
};
constexpr std::size_t kNumBandeiras = std::size(kBandeiras);
// The codes and values go through the generic searches, which need parallel arrays. The
// description is left out because BandeiraCartaoParaDescricao walks the rows directly.
constexpr auto kBandeiraCodigos = [] {
  std::array<std::string_view, kNumBandeiras> r{};
  for (std::size_t i = 0; i < kNumBandeiras; ++i) r[i] = kBandeiras[i].codigo;
  return r;
}();
constexpr auto kBandeiraValores = [] {
  std::array<TpcnBandeiraCartao, kNumBandeiras> r{};
  for (std::size_t i = 0; i < kNumBandeiras; ++i) r[i] = kBandeiras[i].valor;
  return r;
}();

// The empty text is a row of its own, so leaving the field out is a valid state and not a reading
// failure.
constexpr auto kTpIntegra = [] {
  using enum TtpIntegra;
  return TabelaCodigos<TtpIntegra>(
      {{"", tiNaoInformado}, {"1", tiPagIntegrado}, {"2", tiPagNaoIntegrado}});
}();

constexpr auto kTipoIntermedio = [] {
  using enum TpcnTipoIntermedio;
  return TabelaCodigos<TpcnTipoIntermedio>(
      {{"1", tiContaPropria}, {"2", tiContaOrdem}, {"3", tiEncomenda}});
}();

// These codes have no leading zero, so their length varies from "1" to "13". Padding them as the
// payment codes are would make "1" into a text that is not in the table.
constexpr auto kTipoViaTransp = [] {
  using enum TpcnTipoViaTransp;
  return TabelaCodigos<TpcnTipoViaTransp>({{"1", tvMaritima},
                                           {"2", tvFluvial},
                                           {"3", tvLacustre},
                                           {"4", tvAerea},
                                           {"5", tvPostal},
                                           {"6", tvFerroviaria},
                                           {"7", tvRodoviaria},
                                           {"8", tvConduto},
                                           {"9", tvMeiosProprios},
                                           {"10", tvEntradaSaidaFicta},
                                           {"11", tvCourier},
                                           {"12", tvEmMaos},
                                           {"13", tvPorReboque}});
}();

constexpr auto kIndOperacao = [] {
  using enum TpcnIndOperacao;
  return TabelaCodigos<TpcnIndOperacao>(
      {{"1", ioConsultaCSC}, {"2", ioNovoCSC}, {"3", ioRevogaCSC}});
}();

}  // namespace

std::string FormaPagamentoParaCodigo(TpcnFormaPagamento t) { return kFormaPagamento.Codigo(t); }
TpcnFormaPagamento CodigoParaFormaPagamento(bool& ok, std::string_view s) {
  return kFormaPagamento.Valor(ok, s);
}
// The free text xPag counts only for fpOutro and only when it is not empty. With fpOutro,
// "Permuta" gives "Permuta" and an empty xPag gives "Outro"; with fpDinheiro the same "Permuta" is
// ignored and the result is "Dinheiro".
std::string FormaPagamentoParaDescricao(TpcnFormaPagamento t, std::string_view xPag) {
  if (t == TpcnFormaPagamento::fpOutro && !xPag.empty()) return std::string(xPag);
  return kFormaPagamentoDescricao.Codigo(t);
}

std::string BandeiraCartaoParaCodigo(TpcnBandeiraCartao t) {
  return BuscarCodigoPorValor(t, kBandeiraCodigos, kBandeiraValores);
}
TpcnBandeiraCartao CodigoParaBandeiraCartao(bool& ok, std::string_view s) {
  return BuscarValorPorCodigo(ok, s, kBandeiraCodigos, kBandeiraValores);
}
// Gives an empty string both for the not-informed brand, whose row has an empty description, and
// for a value with no row. Callers that need to tell the two apart have to look at the value
// itself.
std::string BandeiraCartaoParaDescricao(TpcnBandeiraCartao t) {
  for (const TLinhaBandeira& l : kBandeiras) {
    if (l.valor == t) return std::string(l.descricao);
  }
  return {};
}

std::string TpIntegraParaCodigo(TtpIntegra t) { return kTpIntegra.Codigo(t); }
TtpIntegra CodigoParaTpIntegra(bool& ok, std::string_view s) { return kTpIntegra.Valor(ok, s); }
std::string TipoIntermedioParaCodigo(TpcnTipoIntermedio t) { return kTipoIntermedio.Codigo(t); }
TpcnTipoIntermedio CodigoParaTipoIntermedio(bool& ok, std::string_view s) {
  return kTipoIntermedio.Valor(ok, s);
}
std::string TipoViaTranspParaCodigo(TpcnTipoViaTransp t) { return kTipoViaTransp.Codigo(t); }
TpcnTipoViaTransp CodigoParaTipoViaTransp(bool& ok, std::string_view s) {
  return kTipoViaTransp.Valor(ok, s);
}
std::string IndOperacaoParaCodigo(TpcnIndOperacao t) { return kIndOperacao.Codigo(t); }
TpcnIndOperacao CodigoParaIndOperacao(bool& ok, std::string_view s) {
  return kIndOperacao.Valor(ok, s);
}

// ---------------------------------------------------------------------------------------------
// Event types

namespace {

struct TLinhaTpEvento {
  // Codes repeat across document families: "110112" belongs both to Encerramento and to
  // CancelamentoPorSubstituicao. A code alone does not settle the value, which is why reading goes
  // through a converter chosen by family and there is no reverse search of this table.
  std::string_view codigo;
  // Empty in several rows, such as those of "110180" and "110118". An empty name therefore does
  // not mean that the value is unknown.
  std::string_view nome;
};

// One row per value, at the value's ordinal.
constexpr TLinhaTpEvento kTpEventos[] = {
    {"-99999", "NaoMapeado"},
    {"110110", "CCe"},
    {"110111", "Cancelamento"},
    {"210200", "ManifDestConfirmacao"},
    {"210210", "ManifDestCiencia"},
    {"210220", "ManifDestDesconhecimento"},
    {"210240", "ManifDestOperNaoRealizada"},
    {"110112", "Encerramento"},
    {"110113", "EPEC"},
    {"110114", "InclusaoCondutor"},
    {"110160", "MultiModal"},
    {"310620", "RegistroPassagem"},
    {"510620", "RegistroPassagemBRId"},
    {"110140", "EPECNFe"},
    {"610600", "RegistroCTe"},
    {"610501", "RegistroPassagemNFeCancelado"},
    {"610550", "RegistroPassagemNFeRFID"},
    {"610601", "CTeCancelado"},
    {"610611", "MDFeCancelado"},
    {"990900", "VistoriaSuframa"},
    {"111500", "PedProrrog1"},
    {"111501", "PedProrrog2"},
    {"111502", "CanPedProrrog1"},
    {"111503", "CanPedProrrog2"},
    {"411500", "EventoFiscoPP1"},
    {"411501", "EventoFiscoPP2"},
    {"411502", "EventoFiscoCPP1"},
    {"411503", "EventoFiscoCPP2"},
    {"610500", "RegistroPassagemNFe"},
    {"990910", "ConfInternalizacao"},
    {"000000", "CTeAutorizado"},
    {"610610", "MDFeAutorizado"},
    {"610110", "PrestDesacordo"},
    {"110170", "GTV"},
    {"310610", "MDFeAutorizado2"},
    {"110115", "NaoEmbarque"},
    {"310611", "MDFeCancelado2"},
    {"610614", "MDFeAutorizadoComCTe"},
    {"610510", "RegPasNfeProMDFe"},
    {"610514", "RegPasNfeProMDFeCte"},
    {"610554", "RegPasAutMDFeComCte"},
    {"610615", "CancelamentoMDFeAutComCTe"},
    {"790700", "AverbacaoExportacao"},
    {"240130", "AutCteComplementar"},
    {"240131", "CancCteComplementar"},
    {"240140", "CTeSubstituicao"},
    {"240150", "CTeAnulacao"},
    {"240160", "LiberacaoEPEC"},
    {"240170", "LiberacaoPrazoCanc"},
    {"440130", "AutorizadoRedespacho"},
    {"440140", "AutorizadoRedespIntermed"},
    {"440150", "AutorizadoSubcontratacao"},
    {"440160", "AutorizadoServMultimodal"},
    {"110112", "CancelamentoPorSubstituicao"},
    {"110116", "AlteracaoPoltrona"},
    {"110180", ""},
    {"110181", ""},
    {"110115", ""},
    {"240140", ""},
    {"240150", ""},
    {"240170", ""},
    {"110116", ""},
    {"110117", "ExcessoBagagem"},
    {"310112", "EncerramentoFisco"},
    {"110130", "ComprEntregaNFe"},
    {"110131", "CancComprEntregaNFe"},
    {"110150", "AtorInteressadoNFe"},
    {"610130", "ComprEntregaCTe"},
    {"610131", "CancComprEntregaCTe"},
    {"110117", ""},
    {"110118", ""},
    {"610111", "CancPrestDesacordo"},
    {"110190", "InsucessoEntregaCTe"},
    {"110191", "CancInsucessoEntregaCTe"},
};
// Fails the build when a row or an enumerator is added without the other, or when the last
// enumerator changes. It compares only the count: a row put in the wrong place shifts codes
// without an error, so new rows must go exactly where the enumerator stands.
static_assert(std::size(kTpEventos) ==
              static_cast<std::size_t>(TpcnTpEvento::teCancInsucessoEntregaCTe) + 1);

// Direct indexing instead of a search, so repeated codes do no harm: ordinal 2 is the third row,
// "110111", whatever the other rows hold.
const TLinhaTpEvento* LinhaTpEvento(TpcnTpEvento t) {
  // Converting to an unsigned type lets one comparison cover both ends, since a negative value
  // turns into a huge index and fails the bound check below.
  const auto i = static_cast<std::size_t>(t);
  return i < std::size(kTpEventos) ? &kTpEventos[i] : nullptr;
}

// The registry: written while the program starts, read by any thread afterwards.
struct TRegistroConversores {
  // Guards entradas. Lookups take it shared and can run side by side; a registration takes it
  // exclusively. Both functions that touch the vector must hold it.
  std::shared_mutex trava;
  // The names are stored in ASCII capitals, and no two entries have the same name;
  // RegistrarConversorTpEvento keeps both rules. A push_back may move the elements, so no pointer
  // or reference to an entry may be kept once the lock is released.
  std::vector<TStrToTpEventoDFe> entradas;
};

// The registry is built on the first call, and the language makes that construction happen once
// even with several threads. A unit that registers its converter from a global initialiser thus
// finds it ready, whatever order the units are initialised in.
TRegistroConversores& ConversoresTpEventoDFe() {
  static TRegistroConversores registro;
  return registro;
}

}  // namespace

// Gives the text for the document. An out-of-range value gives an empty string, which differs from
// the "-99999" of the first row.
std::string TpEventoParaCodigo(TpcnTpEvento t) {
  const TLinhaTpEvento* l = LinhaTpEvento(t);
  return l ? std::string(l->codigo) : std::string();
}

std::string TpEventoParaNome(TpcnTpEvento t) {
  const TLinhaTpEvento* l = LinhaTpEvento(t);
  return l ? std::string(l->nome) : std::string();
}

// A null converter is ignored without an entry, so every stored converter can be called. Names
// differing only in ASCII case count as one family: after "CTe", a registration for "cte" changes
// nothing.
void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe) {
  if (conversor == nullptr) return;
  // Folded before the lock is taken, so the allocation does not lengthen the time other threads
  // wait.
  std::string nome = MaiusculasAscii(nomeDFe);
  TRegistroConversores& r = ConversoresTpEventoDFe();
  // The search for a duplicate and the insertion happen under the same exclusive lock. If it were
  // released between them, two threads could both find the name missing and both add it.
  std::unique_lock trava(r.trava);
  for (const TStrToTpEventoDFe& e : r.entradas) {
    if (e.NomeDFe == nome) return;  // the first registration of a name stays
  }
  r.entradas.push_back({conversor, std::move(nome)});
}

// Picks the converter by family name and lets it interpret the text, since the same code can mean
// different events in different families. The name must match a registered one apart from ASCII
// case.
TpcnTpEvento TextoParaTipoEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe) {
  // Must be the same folding that the registration applies, because the comparison below is exact.
  const std::string nome = MaiusculasAscii(nomeDFe);
  // Stays null when no entry matches, and the test after the block relies on that.
  TStrToTpEvento conversor = nullptr;
  {
    TRegistroConversores& r = ConversoresTpEventoDFe();
    // The lock lasts only for the inner block. The converter is copied out and called after the
    // release, so a slow one does not hold up a registration, and one that comes back to this
    // registry does not meet a lock its own thread already holds.
    std::shared_lock trava(r.trava);
    for (const TStrToTpEventoDFe& e : r.entradas) {
      if (e.NomeDFe == nome) {
        conversor = e.StrToTpEventoMethod;
        break;
      }
    }
  }
  if (conversor == nullptr) {
    // An unregistered family maps nothing; say so rather than leave a stale flag behind.
    ok = false;
    return TpcnTpEvento::teNaoMapeado;
  }
  // On this path ok is not set here; the flag and the value both come from the converter.
  return conversor(ok, s);
}

// ---------------------------------------------------------------------------------------------
// Document schemas

namespace {
// The position is the meaning: each name must stand at the ordinal of its TSchemaDFe enumerator,
// because both functions below turn an index into a value or a value into an index.
constexpr std::string_view kSchemasDFe[] = {
    "schresNFe",         "schresEvento", "schprocNFe",       "schprocEventoNFe", "schresCTe",
    "schprocCTe",        "schprocCTeOS", "schprocEventoCTe", "schresMDFe",       "schprocMDFe",
    "schprocEventoMDFe", "schresBPe",    "schprocBPe",       "schprocEventoBPe", "schprocGTVe",
};
// Guards the number of names against the last enumerator. The order between them is not checked
// and must be kept when a schema is added.
static_assert(std::size(kSchemasDFe) == static_cast<std::size_t>(TSchemaDFe::schprocGTVe) + 1);
}  // namespace

// Accepts a bare name, a name with the prefix or a name followed by an underscore and more text.
// "procNFe_v4.00" is cut to "procNFe", becomes "schprocNFe" and matches index 2. Unlike the code
// conversions, which use an ok flag, failure here is an exception, so callers reading outside
// input need a handler.
TSchemaDFe TextoParaSchemaDFe(std::string_view s) {
  // Without an underscore, find returns npos and substr then takes the whole text, so no separate
  // case is needed.
  std::string nome(s.substr(0, s.find('_')));
  // The comparison is valid for texts shorter than three characters too, the empty one included:
  // compare uses what there is, finds a difference, and the prefix is added. An empty text thus
  // becomes "sch", which matches no name and ends in the exception.
  if (nome.compare(0, 3, "sch") != 0) nome.insert(0, "sch");
  // A name this long cannot equal any entry, so it goes straight to the exception.
  if (nome.size() < 256) {
    for (std::size_t i = 0; i < std::size(kSchemasDFe); ++i) {
      // The index doubles as the enumerator. Case is ignored at this point, so "PROCNFE", which
      // has become "schPROCNFE", is still found.
      if (IguaisIgnorandoCaixaAscii(kSchemasDFe[i], nome)) return static_cast<TSchemaDFe>(i);
    }
  }
  // The message quotes the name after cutting and prefixing, not the text as it was passed in:
  // "abc_1" is reported as "schabc". Keep that in mind when tracing a message back to its input.
  throw std::runtime_error("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

// Returns the name with its "sch" prefix, which TextoParaSchemaDFe accepts back unchanged. An
// out-of-range value gives an empty string, not an exception.
std::string SchemaDFeParaTexto(TSchemaDFe t) {
  const auto i = static_cast<std::size_t>(t);
  return i < std::size(kSchemasDFe) ? std::string(kSchemasDFe[i]) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Author and situation codes

namespace {

// There is no "4", and "9" follows "6", so the codes cannot be counted off from the enumerators.
constexpr auto kTipoAutor = [] {
  using enum TpcnTipoAutor;
  return TabelaCodigos<TpcnTipoAutor>({{"1", taEmpresaEmitente},
                                       {"2", taEmpresaDestinataria},
                                       {"3", taEmpresa},
                                       {"5", taFisco},
                                       {"6", taRFB},
                                       {"9", taOutros}});
}();

constexpr auto kSituacaoDFe = [] {
  using enum TSituacaoDFe;
  return TabelaCodigos<TSituacaoDFe>(
      {{"1", snAutorizado}, {"2", snDenegado}, {"3", snCancelado}, {"4", snEncerrado}});
}();

}  // namespace

std::string TipoAutorParaCodigo(TpcnTipoAutor t) { return kTipoAutor.Codigo(t); }
TpcnTipoAutor CodigoParaTipoAutor(bool& ok, std::string_view s) { return kTipoAutor.Valor(ok, s); }
// Only the reading direction is offered for this table; nothing here writes the situation back as
// a code.
TSituacaoDFe CodigoParaSituacaoDFe(bool& ok, std::string_view s) {
  return kSituacaoDFe.Valor(ok, s);
}

// ---------------------------------------------------------------------------------------------
// Transport-document codes

namespace {

// "Not applicable" has an explicit code, "00", and the empty text has no row. An absent field must
// be handled by the caller before converting.
constexpr auto kTipoRodado = [] {
  using enum TpcteTipoRodado;
  return TabelaCodigos<TpcteTipoRodado>({{"00", trNaoAplicavel},
                                         {"01", trTruck},
                                         {"02", trToco},
                                         {"03", trCavaloMecanico},
                                         {"04", trVAN},
                                         {"05", trUtilitario},
                                         {"06", trOutros}});
}();

constexpr auto kTipoCarroceria = [] {
  using enum TpcteTipoCarroceria;
  return TabelaCodigos<TpcteTipoCarroceria>({{"00", tcNaoAplicavel},
                                             {"01", tcAberta},
                                             {"02", tcFechada},
                                             {"03", tcGraneleira},
                                             {"04", tcPortaContainer},
                                             {"05", tcSider}});
}();

// Two codes with a gap between them, "01" and "04", both zero-padded.
constexpr auto kModeloNF = [] {
  using enum TpcteModeloNF;
  return TabelaCodigos<TpcteModeloNF>({{"01", moNF011AAvulsa}, {"04", moNFProdutor}});
}();

constexpr auto kModal = [] {
  using enum TpcteModal;
  return TabelaCodigos<TpcteModal>({{"01", mdRodoviario},
                                    {"02", mdAereo},
                                    {"03", mdAquaviario},
                                    {"04", mdFerroviario},
                                    {"05", mdDutoviario},
                                    {"06", mdMultimodal}});
}();

// Single digits starting at "0", unlike the padded two-digit codes of the tables around it.
constexpr auto kTipoProprietario = [] {
  using enum TpcteProp;
  return TabelaCodigos<TpcteProp>(
      {{"0", tpTACAgregado}, {"1", tpTACIndependente}, {"2", tpOutros}});
}();

// The first unit is "00", so this code is a real unit, cubic metres, and not a mark for "not
// informed".
constexpr auto kUnidMed = [] {
  using enum TUnidMed;
  return TabelaCodigos<TUnidMed>(
      {{"00", uM3}, {"01", uKG}, {"02", uTON}, {"03", uUNIDADE}, {"04", uLITROS}, {"05", uMMBTU}});
}();

constexpr auto kTipoNavegacao = [] {
  using enum TTipoNavegacao;
  return TabelaCodigos<TTipoNavegacao>({{"0", tnInterior}, {"1", tnCabotagem}});
}();

constexpr auto kUnidTransp = [] {
  using enum TpcnUnidTransp;
  return TabelaCodigos<TpcnUnidTransp>({{"1", utRodoTracao},
                                        {"2", utRodoReboque},
                                        {"3", utNavio},
                                        {"4", utBalsa},
                                        {"5", utAeronave},
                                        {"6", utVagao},
                                        {"7", utOutros}});
}();

constexpr auto kUnidCarga = [] {
  using enum TpcnUnidCarga;
  return TabelaCodigos<TpcnUnidCarga>(
      {{"1", ucContainer}, {"2", ucULD}, {"3", ucPallet}, {"4", ucOutros}});
}();

// Yes is "1" and no is "0". The empty text has no row, so a missing flag is not the same as no,
// and the caller decides what absence means.
constexpr auto kIndicador = [] {
  using enum TIndicador;
  return TabelaCodigos<TIndicador>({{"1", tiSim}, {"0", tiNao}});
}();

}  // namespace

std::string TipoRodadoParaCodigo(TpcteTipoRodado t) { return kTipoRodado.Codigo(t); }
TpcteTipoRodado CodigoParaTipoRodado(bool& ok, std::string_view s) {
  return kTipoRodado.Valor(ok, s);
}
std::string TipoCarroceriaParaCodigo(TpcteTipoCarroceria t) { return kTipoCarroceria.Codigo(t); }
TpcteTipoCarroceria CodigoParaTipoCarroceria(bool& ok, std::string_view s) {
  return kTipoCarroceria.Valor(ok, s);
}
std::string ModeloNFParaCodigo(TpcteModeloNF t) { return kModeloNF.Codigo(t); }
TpcteModeloNF CodigoParaModeloNF(bool& ok, std::string_view s) { return kModeloNF.Valor(ok, s); }
std::string ModalParaCodigo(TpcteModal t) { return kModal.Codigo(t); }
TpcteModal CodigoParaModal(bool& ok, std::string_view s) { return kModal.Valor(ok, s); }
std::string TipoProprietarioParaCodigo(TpcteProp t) { return kTipoProprietario.Codigo(t); }
TpcteProp CodigoParaTipoProprietario(bool& ok, std::string_view s) {
  return kTipoProprietario.Valor(ok, s);
}
std::string UnidMedParaCodigo(TUnidMed t) { return kUnidMed.Codigo(t); }
TUnidMed CodigoParaUnidMed(bool& ok, std::string_view s) { return kUnidMed.Valor(ok, s); }
std::string TipoNavegacaoParaCodigo(TTipoNavegacao t) { return kTipoNavegacao.Codigo(t); }
TTipoNavegacao CodigoParaTipoNavegacao(bool& ok, std::string_view s) {
  return kTipoNavegacao.Valor(ok, s);
}
std::string UnidTranspParaCodigo(TpcnUnidTransp t) { return kUnidTransp.Codigo(t); }
TpcnUnidTransp CodigoParaUnidTransp(bool& ok, std::string_view s) {
  return kUnidTransp.Valor(ok, s);
}
std::string UnidCargaParaCodigo(TpcnUnidCarga t) { return kUnidCarga.Codigo(t); }
TpcnUnidCarga CodigoParaUnidCarga(bool& ok, std::string_view s) { return kUnidCarga.Valor(ok, s); }
// Writes an explicit "0" for tiNao. A field that should be left out when the answer is no has to
// be skipped by the caller.
std::string IndicadorParaCodigo(TIndicador t) { return kIndicador.Codigo(t); }
TIndicador CodigoParaIndicador(bool& ok, std::string_view s) { return kIndicador.Valor(ok, s); }
