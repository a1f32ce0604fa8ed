/*
 * Checks the code tables of the NFS-e enumerations in both directions, then repeats a sample of
 * conversions under a Turkish locale. Tabelas() states the expected rows a second time,
 * independently of the tables under test, and pairs them with the public functions; the first
 * three tests all work on that list. The last test compares the answers of Respostas() before and
 * after TLocalidade switches the locale, so the same calls must run in the same order both times.
 * That sample also covers the provider, municipality, country, service list and utility functions
 * of the neighbouring headers.
 */
#include "nfse/tables/ConversaoNFSe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>
#include <vector>

#include "nfse/tables/ConversaoPadraoNacional.h"
#include "nfse/tables/ItemListaServico.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "nfse/tables/PaisesISO.h"
#include "nfse/tables/TnfseProvedor.h"
#include "nfse/tables/UtilNFSe.h"
#include "nfse/tables/testsupport/TabelaCodigosTeste.h"

namespace {

// The numbers of the natures of operation, in the order of the values.
constexpr int kNumerosNatureza[] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  17,
    18,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  69,  70,  71,  72,  78,  79,  101, 102, 103, 104, 105, 106, 107, 108,
    109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 121, 200, 201, 300, 301, 400, 501,
    511, 512, 515, 521, 522, 539, 541, 549, 551, 601, 611, 612, 613, 615, 616, 621, 622,
    701, 711, 712, 901, 902, 911, 912, 921, 931, 951, 952, 971, 981, 991};

// Pairs each number of kNumerosNatureza with the value at the same position. The array must
// therefore follow the declaration order of the enumeration: position 16 holds 17 and is matched
// with no17.
std::vector<std::pair<std::string_view, TnfseNaturezaOperacao>> LinhasNatureza() {
  // Static because the returned rows hold string_views into these strings; with a local vector the
  // views would dangle once the function returns.
  static const std::vector<std::string> codigos = [] {
    std::vector<std::string> v;
    for (int n : kNumerosNatureza) v.push_back(std::to_string(n));
    return v;
  }();
  std::vector<std::pair<std::string_view, TnfseNaturezaOperacao>> linhas;
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    // The cast takes the position as the ordinal, so a number missing from the array would shift
    // each later pair by one.
    linhas.emplace_back(codigos[i], static_cast<TnfseNaturezaOperacao>(i));
  }
  return linhas;
}

// The expected tables, each under a name that the case lists below use to refer to it. A new
// conversion needs an entry here to be covered by these tests.
std::vector<TTabelaTeste> Tabelas() {
  using enum TStatusRPS;
  using enum TStatusNFSe;
  using enum TnfseCondicaoPagamento;
  using enum TVersaoNFSe;
  using enum TTipoTributacaoRPS;
  using enum TRegRec;
  using enum TFrmRec;
  using enum TOperacao;
  using enum TtpConsulta;
  using enum TTipoLancamento;
  // Each entry gives the name, the rows, the last value of the type, the function that writes and
  // the function that reads. A nullptr stands for a direction that has no function. The last value
  // is given even where it has no row: TipoTributacaoRPS ends at ttRetidonoMun, though its rows
  // stop at ttExpServicos.
  return {
      Tabela<TStatusRPS>("StatusRPS", {{"1", srNormal}, {"2", srCancelado}}, srCancelado,
                         StatusRPSToStr, StrToStatusRPS),
      Tabela<TStatusNFSe>("StatusNFSe", {{"1", snNormal}, {"2", snCancelado}, {"3", snSubstituido}},
                          snSubstituido, nullptr, StrToStatusNFSe),
      Tabela<TnfseNaturezaOperacao>("NaturezaOperacao", LinhasNatureza(),
                                    TnfseNaturezaOperacao::no991, NaturezaOperacaoToStr,
                                    StrToNaturezaOperacao),
      Tabela<TnfseCondicaoPagamento>("CondicaoPagamento",
                                     {{"A_VISTA", cpAVista},
                                      {"NA_APRESENTACAO", cpNaApresentacao},
                                      {"A_PRAZO", cpAPrazo},
                                      {"CARTAO_CREDITO", cpCartaoCredito},
                                      {"CARTAO_DEBITO", cpCartaoDebito}},
                                     cpCartaoDebito, CondicaoPagamentoToStr,
                                     StrToCondicaoPagamento),
      Tabela<TnfseCondicaoPagamento>("CondicaoPagamentoNumero",
                                     {{"1", cpAVista},
                                      {"2", cpNaApresentacao},
                                      {"3", cpAPrazo},
                                      {"5", cpCartaoCredito},
                                      {"4", cpCartaoDebito}},
                                     cpCartaoDebito, CondicaoPagamentoToNumero, nullptr),
      Tabela<TTipoEmissao>(
          "TipoEmissaoNFSe",
          {{"N", TTipoEmissao::teNormalNFSe}, {"C", TTipoEmissao::teContigenciaNFSe}},
          TTipoEmissao::teContigenciaNFSe, TipoEmissaoNFSeToStr, nullptr),
      Tabela<TEmpreitadaGlobal>(
          "EmpreitadaGlobal",
          {{"1", TEmpreitadaGlobal::EgConstrucaoCivil}, {"2", TEmpreitadaGlobal::EgOutros}},
          TEmpreitadaGlobal::EgOutros, EmpreitadaGlobalToStr, nullptr),
      Tabela<TVersaoNFSe>("VersaoNFSe",
                          {{"1.00", ve100},
                           {"1.01", ve101},
                           {"1.02", ve102},
                           {"1.03", ve103},
                           {"2.00", ve200},
                           {"2.01", ve201},
                           {"2.02", ve202},
                           {"2.03", ve203},
                           {"2.04", ve204}},
                          ve204, VersaoNFSeToStr, StrToVersaoNFSe),
      Tabela<TnfseFrete>("Frete", {{"0", TnfseFrete::tfPrestador}, {"1", TnfseFrete::tfTomador}},
                         TnfseFrete::tfTomador, FreteToStr, StrToFrete),
      Tabela<TTipoTributacaoRPS>("TipoTributacaoRPS",
                                 {{"T", ttTribnoMun},
                                  {"F", ttTribforaMun},
                                  {"A", ttTribnoMunIsento},
                                  {"B", ttTribforaMunIsento},
                                  {"M", ttTribnoMunImune},
                                  {"N", ttTribforaMunImune},
                                  {"X", ttTribnoMunSuspensa},
                                  {"V", ttTribforaMunSuspensa},
                                  {"P", ttExpServicos}},
                                 ttRetidonoMun, TipoTributacaoRPSToStr, StrToTipoTributacaoRPS),
      Tabela<TnfseCanhoto>("Canhoto",
                           {{"0", TnfseCanhoto::tcNenhum},
                            {"1", TnfseCanhoto::tcCabecalho},
                            {"2", TnfseCanhoto::tcRodape}},
                           TnfseCanhoto::tcRodape, CanhotoToStr, nullptr),
      Tabela<TRegRec>("RegRec",
                      {{"", regNenhum},
                       {"00", regMovimento},
                       {"02", regCancelado},
                       {"03", regIsento},
                       {"04", regImune},
                       {"07", regNaoIncidencia},
                       {"08", regEstimativa},
                       {"09", regSocLiberal},
                       {"11", regSimplesNacional},
                       {"12", regMEI}},
                      regMEI, RegRecToStr, nullptr),
      Tabela<TFrmRec>("FrmRec",
                      {{"", frmNenhum},
                       {"00", frmNormal},
                       {"01", frmRetidoNaFonte},
                       {"03", frmSimplesNacional},
                       {"04", frmFixoAnual},
                       {"05", frmSemRecolhimento},
                       {"06", frmDevidoOutroMunicipio},
                       {"07", frmFixoMensal}},
                      frmFixoMensal, FrmRecToStr, nullptr),
      Tabela<TOperacao>("Operacao",
                        {{"A", toSemDeducao},
                         {"B", toComDeducaoMateriais},
                         {"C", toImuneIsenta},
                         {"D", toDevolucaoSimplesRemessa},
                         {"J", toIntermediacao}},
                        toIntermediacao, OperacaoToStr, StrToOperacao),
      Tabela<TUnidade>("Unidade", {{"1", TUnidade::tuHora}, {"2", TUnidade::tuQtde}},
                       TUnidade::tuQtde, UnidadeToStr, StrToUnidade),
      Tabela<TtpConsulta>("TpConsulta",
                          {{"1", tcPorNumero},
                           {"2", tcPorFaixa},
                           {"3", tcPorPeriodo},
                           {"4", tcServicoPrestado},
                           {"5", tcServicoTomado},
                           {"6", tcPorCodigoVerificacao}},
                          tcPorCodigoVerificacao, TpConsultaToStr, StrToTpConsulta),
      Tabela<TtpPeriodo>("TpPeriodo",
                         {{"1", TtpPeriodo::tpEmissao}, {"2", TtpPeriodo::tpCompetencia}},
                         TtpPeriodo::tpCompetencia, nullptr, StrToTpPeriodo),
      Tabela<TtpRetorno>("TpRetorno", {{"XML", TtpRetorno::trXml}, {"PDF", TtpRetorno::trPDF}},
                         TtpRetorno::trPDF, nullptr, StrToTpRetorno),
      Tabela<TTipoLancamento>("TipoLancamento",
                              {{"N", tlDevidoNoMunicPrestador},
                               {"T", tlDevidoNoMunicTomador},
                               {"P", tlSimplesNacional},
                               {"R", tlIsentoImune},
                               {"C", tlCancelado}},
                              tlCancelado, TipoLancamentoToStr, StrToTipoLancamento),
      Tabela<TtpDocumento>("TpDocumento", {{"1", TtpDocumento::tdNFSe}, {"2", TtpDocumento::tdRPS}},
                           TtpDocumento::tdRPS, TpDocumentoToStr, StrToTpDocumento),
  };
}

TEST(ConversaoNFSe, EveryTableBothWaysAndBack) {
  for (const TTabelaTeste& t : Tabelas()) VerificarTabela(t);
}

// Spot cases for reading, mostly texts close to a code. In a failing case the expected value is
// that of the table's first row, such as no0 for "16", and the final false is the expected ok.
TEST(ConversaoNFSe, TextToValueCases) {
  const TCasoDeTexto casos[] = {
      {"cancelled RPS", "StatusRPS", "2", O(TStatusRPS::srCancelado), true},
      {"normal RPS", "StatusRPS", "1", O(TStatusRPS::srNormal), true},
      {"no third RPS status", "StatusRPS", "3", O(TStatusRPS::srNormal), false},
      {"empty RPS status", "StatusRPS", "", O(TStatusRPS::srNormal), false},
      {"replaced note", "StatusNFSe", "3", O(TStatusNFSe::snSubstituido), true},
      {"no fourth note situation", "StatusNFSe", "4", O(TStatusNFSe::snNormal), false},
      {"highest nature", "NaturezaOperacao", "991", O(TnfseNaturezaOperacao::no991), true},
      {"16 is a gap", "NaturezaOperacao", "16", O(TnfseNaturezaOperacao::no0), false},
      {"leading zero is not read as a number", "NaturezaOperacao", "01",
       O(TnfseNaturezaOperacao::no0), false},
      {"leading blank", "NaturezaOperacao", " 1", O(TnfseNaturezaOperacao::no0), false},
      {"trailing blank", "NaturezaOperacao", "1 ", O(TnfseNaturezaOperacao::no0), false},
      {"debit card", "CondicaoPagamento", "CARTAO_DEBITO",
       O(TnfseCondicaoPagamento::cpCartaoDebito), true},
      {"small letters", "CondicaoPagamento", "a_prazo", O(TnfseCondicaoPagamento::cpAPrazo), true},
      {"blank for underscore", "CondicaoPagamento", "A PRAZO", O(TnfseCondicaoPagamento::cpAVista),
       false},
      {"version 2.04", "VersaoNFSe", "2.04", O(TVersaoNFSe::ve204), true},
      {"version without its zero", "VersaoNFSe", "2.4", O(TVersaoNFSe::ve100), false},
      {"version 2.3", "VersaoNFSe", "2.3", O(TVersaoNFSe::ve100), false},
      {"empty version", "VersaoNFSe", "", O(TVersaoNFSe::ve100), false},
      {"PDF in small letters", "TpRetorno", "pdf", O(TtpRetorno::trPDF), true},
      {"PDF after a blank", "TpRetorno", " PDF", O(TtpRetorno::trXml), false},
      {"immune outside in small letters", "TipoTributacaoRPS", "n",
       O(TTipoTributacaoRPS::ttTribforaMunImune), true},
      {"letter of no operation", "Operacao", "E", O(TOperacao::toSemDeducao), false},
      {"empty document kind", "TpDocumento", "", O(TtpDocumento::tdNFSe), false},
      {"cancelled entry", "TipoLancamento", "c", O(TTipoLancamento::tlCancelado), true},
      {"query by verification code", "TpConsulta", "6", O(TtpConsulta::tcPorCodigoVerificacao),
       true},
  };
  VerificarCasos(Tabelas(), casos);
}

// Spot cases for writing. An empty expected text covers two situations: a value without a row,
// such as ttSimplesNacional, and a value whose row holds the empty code, such as regNenhum.
TEST(ConversaoNFSe, ValueToTextCases) {
  const TCasoParaTexto casos[] = {
      {"nature 0", "NaturezaOperacao", O(TnfseNaturezaOperacao::no0), "0"},
      {"nature after the gap", "NaturezaOperacao", O(TnfseNaturezaOperacao::no17), "17"},
      {"nature 121", "NaturezaOperacao", O(TnfseNaturezaOperacao::no121), "121"},
      {"credit card text", "CondicaoPagamento", O(TnfseCondicaoPagamento::cpCartaoCredito),
       "CARTAO_CREDITO"},
      {"credit card is 5", "CondicaoPagamentoNumero", O(TnfseCondicaoPagamento::cpCartaoCredito),
       "5"},
      {"debit card is 4", "CondicaoPagamentoNumero", O(TnfseCondicaoPagamento::cpCartaoDebito),
       "4"},
      {"Simples Nacional has no code", "TipoTributacaoRPS",
       O(TTipoTributacaoRPS::ttSimplesNacional), ""},
      {"withheld in the municipality has no code", "TipoTributacaoRPS",
       O(TTipoTributacaoRPS::ttRetidonoMun), ""},
      {"no regime writes nothing", "RegRec", O(TRegRec::regNenhum), ""},
      {"MEI regime", "RegRec", O(TRegRec::regMEI), "12"},
      {"no collection form writes nothing", "FrmRec", O(TFrmRec::frmNenhum), ""},
      {"fixed monthly", "FrmRec", O(TFrmRec::frmFixoMensal), "07"},
      {"version 2.03", "VersaoNFSe", O(TVersaoNFSe::ve203), "2.03"},
  };
  VerificarCasos(Tabelas(), casos);
}

// The C locale of this thread and the global C++ locale for one scope, from the locales the
// build compiled.
class TLocalidade {
 public:
  // Switches both locale systems, since C functions and C++ streams or facets consult different
  // ones. When newlocale fails, the constructor returns early with Local null and leaves the
  // current locales as they were, which Aplicada() then reports.
  explicit TLocalidade(const char* nome) {
    // LOCPATH tells newlocale where to look for compiled locales, so it has to be set before that
    // call. The variable belongs to the whole process, not just to this thread.
    setenv("LOCPATH", TESSALY_LOCALIDADES, 1);
    Local = newlocale(LC_ALL_MASK, nome, static_cast<locale_t>(nullptr));
    if (!Local) return;
    // uselocale affects the calling thread only and returns the locale used until now, which the
    // destructor needs to switch back.
    Anterior = uselocale(Local);
    // A named global locale also sets the C locale of the process, as setlocale would.
    std::locale::global(std::locale(nome));
  }
  // Runs on a failed ASSERT too, because ASSERT leaves the test by returning, so a failure in the
  // test body doesn't leave the Turkish locale in force for the tests after it.
  ~TLocalidade() {
    std::locale::global(std::locale::classic());
    if (Local) {
      // The thread must leave Local before it is freed; freeing a locale that is still in use is
      // undefined behaviour.
      uselocale(Anterior);
      freelocale(Local);
    }
    unsetenv("LOCPATH");
  }
  bool Aplicada() const { return Local != nullptr; }

 private:
  // Owned by this object: created in the constructor and freed in the destructor. Null means that
  // no locale was applied.
  locale_t Local = nullptr;
  locale_t Anterior = nullptr;
};

// What every family of conversions answers for texts whose letters a locale could fold
// differently (i and I above all).
std::vector<std::string> Respostas() {
  std::vector<std::string> r;
  bool ok = false;
  // Records a value as its ordinal plus a sign for ok, such as "1+" for StrToTpRetorno(ok, "pdf").
  // The argument is evaluated before the body runs, so ok already holds the result of that
  // conversion when it is read through the reference.
  const auto n = [&](auto v) {
    r.push_back(std::to_string(O(v)) + (ok ? "+" : "-"));
    // Reset so that a success is not carried over to the next entry.
    ok = false;
  };
  for (const char* nome : {"iibrasil", "IIBRASIL", "ISSNET", "issnet", "fintelISS", "FINTELISS",
                           "padraonacional", "ISSINTEL"}) {
    // This conversion takes no ok, so these entries always end in "-"; only the ordinal is
    // compared.
    n(StrToProvedor(nome));
  }
  // The provider name is also checked in the writing direction, with a name that contains the
  // letter i.
  r.push_back(ProvedorToStr(TnfseProvedor::proiiBrasil));
  n(StrToTpRetorno(ok, "xml"));
  n(StrToTpRetorno(ok, "pdf"));
  n(StrToTpEventoNFSe(ok, "E305103"));
  n(StrToCondicaoPagamento(ok, "na_apresentacao"));
  n(StrToCondicaoPagamento(ok, "CARTAO_CREDITO"));
  n(StrToTipoLancamento(ok, "t"));
  n(StrToTipoTributacaoRPS(ok, "m"));
  n(StrToVersaoNFSe(ok, "2.01"));
  // From here on the results are mostly texts, stored as returned. They need no expected values
  // here, because the test only compares two runs with each other.
  r.push_back(CodSIAFIToCodIBGE(" 33"));
  r.push_back(CodIBGEToCodSIAFI(1100015));
  r.push_back(CodIBGEToCodSIAFI(1234));
  r.push_back(CodigoPaisToSiglaISO(1058));
  r.push_back(std::to_string(SiglaISOToCodigoPais("IT")));
  r.push_back(ItemListaServicoDescricao("0101"));
  r.push_back(
      MontarNomeLongoNFSe(35, "12345678000195", 56, TDateTime::EncodeDate(2023, 9, 1), 1234567));
  // The tag names differ in case from each other and from the name asked for, and all contain an
  // I, so a comparison that folds by locale could miss them.
  r.push_back(ExtrairConteudoTag("<x:ITEM>1</x:item>", "Item", false, true));
  return r;
}

TEST(ConversaoNFSe, ATurkishLocaleChangesNothing) {
  // Taken before the switch, as the reference for the second run.
  const std::vector<std::string> antes = Respostas();
  // Stays in force until the end of the test, so the expectations below all run under it.
  TLocalidade turca("tr_TR.UTF-8");
  // Stops when the locale is not available; otherwise the comparison would run under the old
  // locale and pass without proving anything. The macro is joined to the message as a string
  // literal.
  ASSERT_TRUE(turca.Aplicada()) << "localidade tr_TR.UTF-8 não compilada em " TESSALY_LOCALIDADES;
  // The locale is in force and folds i differently, in C and in C++.
  ASSERT_NE(std::toupper('i'), 'I');
  // std::locale() is a copy of the global C++ locale, so this checks the half set by
  // std::locale::global. In Turkish the capital of i is the dotted U+0130.
  ASSERT_EQ(std::toupper(L'i', std::locale()), L'\u0130');
  EXPECT_EQ(Respostas(), antes);
  // Absolute checks beside the comparison: two runs that were wrong in the same way would still be
  // equal to each other.
  EXPECT_EQ(StrToProvedor("IIBRASIL"), TnfseProvedor::proiiBrasil);
  EXPECT_EQ(StrToProvedor("issnet"), TnfseProvedor::proISSNet);
  // The parts in order: "35", year and month "2309", the fourteen digits of the second argument,
  // "56", and 1234567 filled with zeros to fifteen digits. The day of the date does not appear.
  EXPECT_EQ(
      MontarNomeLongoNFSe(35, "12345678000195", 56, TDateTime::EncodeDate(2023, 9, 1), 1234567),
      "352309"
      "12345678000195"
      "56000000001234567");
}

}  // namespace
