/*
 * Checks that the CT-e conversions give the agreed codes and report unknown input in the agreed
 * way. Most of it is table-driven: Tabela() wraps a pair of typed functions into a TTabela that
 * works on plain integers, Tabelas() lists the expected rows, and one test walks them in both
 * directions. The other tests cover what does not fit that shape, such as version numbers, modal
 * versions, service schemas, schema file names and event codes. The schema file test reads the
 * Schemas/CTe folder of the source tree, and the registry test makes registrations that it does
 * not take back.
 */
#include "cte/model/pcteConversaoCTe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cte {
namespace {

// One code table seen through its pair of functions, ordinals as plain integers, with the rows
// the layouts give (ordinal, code). A value without a row has no code.
struct TTabela {
  // Goes into the failure trace: the checks compare bare integers and texts, so without it a
  // failure would not tell which table broke.
  std::string nome;
  // Doubles as the first ordinal past the end, which the test feeds in as out-of-range input. That
  // works because the enumerations count from zero without gaps.
  int valores;  // number of values of the enumeration
  // Keyed by ordinal. A missing key is itself an expectation: in the 2.00 table ordinals 9 to 14
  // (imPI965 to imPI970) are absent, so their text must come out empty.
  std::map<int, std::string> linhas;
  // std::function hides the enumeration type, which lets tables of different enumerations share
  // one vector.
  std::function<std::string(int)> paraTexto;
  // Returns the ordinal of the value read; the bool reports whether the code was known.
  std::function<int(bool&, std::string_view)> textoPara;
};

// E is deduced from the two function pointers and `ultimo`; the braced rows take no part in
// deduction. `ultimo` must be the last enumerator, since the number of values is worked out from
// it: ve400 has ordinal 2, so TVersaoCTe gets 3 values.
template <typename E>
TTabela Tabela(std::string nome, std::string (*para)(E), E (*de)(bool&, std::string_view), E ultimo,
               std::vector<std::pair<E, std::string>> linhas) {
  // The lambdas capture the function pointers by value, so they stay valid after this function
  // returns. They only cast between int and E and leave range handling to the function under test.
  TTabela t{std::move(nome),
            static_cast<int>(ultimo) + 1,
            {},
            [para](int v) { return para(static_cast<E>(v)); },
            [de](bool& ok, std::string_view s) { return static_cast<int>(de(ok, s)); }};
  // The order of the rows does not matter here, but a repeated ordinal would silently keep its
  // last code.
  for (auto& [v, c] : linhas) t.linhas[static_cast<int>(v)] = c;
  return t;
}

// The expectations are written out by hand, so they do not depend on the tables under test. A new
// enumerator needs its row here and, if it becomes the last one, a new `ultimo` too; otherwise its
// code turns up at the ordinal that must read as empty, and the test fails.
std::vector<TTabela> Tabelas() {
  using enum TVersaoCTe;
  using enum TModeloCTe;
  using enum TLayOutCTe;
  using enum TpcteFormaPagamento;
  using enum TpcteTipoCTe;
  using enum TpcteTipoServico;
  using enum TpcteRetira;
  using enum TpcteTomador;
  using enum TpcteLotacao;
  using enum TpcteDirecao;
  using enum TpcteTipoTrafego;
  using enum TpcteTipoDataPeriodo;
  using enum TpcteTipoHorarioIntervalo;
  using enum TpcteTipoDocumento;
  using enum TpcteTipoDocumentoAnterior;
  using enum TpcteTipoPropriedade;
  using enum TpcteTrafegoMutuo;
  using enum TpcnindNegociavel;
  using enum TpcteTipoVeiculo;
  using enum TpcteRspSeg;
  using enum TEspecie;
  using enum TpInfManu;
  using enum TpUniMed;
  using enum TtpFretamento;
  using enum TtpComp;
  using enum TtpNumerario;
  using enum TCRT;
  using enum TtpMotivo;
  // Codes cannot be derived from ordinals: tsTranspPessoas is ordinal 5 with code "6", and moGTVe
  // comes last with "64" after "67". Two tables have an empty code as a real row, for tfNenhum and
  // crtNenhum.
  return {
      Tabela("VersaoCTe", VersaoCTeParaTexto, TextoParaVersaoCTe, ve400,
             {{ve200, "2.00"}, {ve300, "3.00"}, {ve400, "4.00"}}),
      Tabela("ModeloCTe", ModeloCTeParaTexto, TextoParaModeloCTe, moGTVe,
             {{moCTe, "57"}, {moCTeOS, "67"}, {moGTVe, "64"}}),
      Tabela("LayOutCTe", LayOutCTeParaServico, ServicoParaLayOutCTe, LayCTeRecepcaoGTVe,
             {{LayCTeRecepcao, "CTeRecepcao"},
              {LayCTeRetRecepcao, "CTeRetRecepcao"},
              {LayCTeCancelamento, "CTeCancelamento"},
              {LayCTeInutilizacao, "CTeInutilizacao"},
              {LayCTeConsulta, "CTeConsultaProtocolo"},
              {LayCTeStatusServico, "CTeStatusServico"},
              {LayCTeCadastro, "CTeConsultaCadastro"},
              {LayCTeEvento, "RecepcaoEvento"},
              {LayCTeEventoAN, "RecepcaoEventoAN"},
              {LayCTeDistDFeInt, "CTeDistribuicaoDFe"},
              {LayCTeRecepcaoOS, "CTeRecepcaoOS"},
              {LayCTeRecepcaoSinc, "CTeRecepcaoSinc"},
              {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe"}}),
      Tabela("FormaPagamento", FormaPagamentoParaTexto, TextoParaFormaPagamento, fpOutros,
             {{fpPago, "0"}, {fpAPagar, "1"}, {fpOutros, "2"}}),
      Tabela("TipoCTe", TipoCTeParaTexto, TextoParaTipoCTe, tcGTVe,
             {{tcNormal, "0"},
              {tcComplemento, "1"},
              {tcAnulacao, "2"},
              {tcSubstituto, "3"},
              {tcGTVe, "4"}}),
      Tabela("TipoServico", TipoServicoParaTexto, TextoParaTipoServico, tsGTV,
             {{tsNormal, "0"},
              {tsSubcontratacao, "1"},
              {tsRedespacho, "2"},
              {tsIntermediario, "3"},
              {tsMultimodal, "4"},
              {tsTranspPessoas, "6"},
              {tsTranspValores, "7"},
              {tsExcessoBagagem, "8"},
              {tsGTV, "9"}}),
      Tabela("Retira", RetiraParaTexto, TextoParaRetira, rtNao, {{rtSim, "0"}, {rtNao, "1"}}),
      Tabela("Tomador", TomadorParaTexto, TextoParaTomador, tmOutros,
             {{tmRemetente, "0"},
              {tmExpedidor, "1"},
              {tmRecebedor, "2"},
              {tmDestinatario, "3"},
              {tmOutros, "4"}}),
      Tabela("Lotacao", LotacaoParaTexto, TextoParaLotacao, ltSim, {{ltNao, "0"}, {ltSim, "1"}}),
      Tabela("Direcao", DirecaoParaTexto, TextoParaDirecao, drOeste,
             {{drNorte, "N"}, {drLeste, "L"}, {drSul, "S"}, {drOeste, "O"}}),
      Tabela("TipoTrafego", TipoTrafegoParaTexto, TextoParaTipoTrafego, ttRodoviario,
             {{ttProprio, "0"}, {ttMutuo, "1"}, {ttRodoferroviario, "2"}, {ttRodoviario, "3"}}),
      Tabela("TipoDataPeriodo", TipoDataPeriodoParaTexto, TextoParaTipoDataPeriodo, tdNaoInformado,
             {{tdSemData, "0"},
              {tdNaData, "1"},
              {tdAteData, "2"},
              {tdApartirData, "3"},
              {tdNoPeriodo, "4"},
              {tdNaoInformado, "N"}}),
      Tabela("TipoHorarioIntervalo", TipoHorarioIntervaloParaTexto, TextoParaTipoHorarioIntervalo,
             thNaoInformado,
             {{thSemHorario, "0"},
              {thNoHorario, "1"},
              {thAteHorario, "2"},
              {thApartirHorario, "3"},
              {thNoIntervalo, "4"},
              {thNaoInformado, "N"}}),
      Tabela("TipoDocumento", TipoDocumentoParaTexto, TextoParaTipoDocumento, tdOutros,
             {{tdDeclaracao, "00"},
              {tdDutoviario, "10"},
              {tdCFeSAT, "59"},
              {tdNFCe, "65"},
              {tdOutros, "99"}}),
      Tabela("TipoDocumentoAnterior", TipoDocumentoAnteriorParaTexto,
             TextoParaTipoDocumentoAnterior, daOutros,
             {{daCTRC, "00"},
              {daCTAC, "01"},
              {daACT, "02"},
              {daNF7, "03"},
              {daNF27, "04"},
              {daCAN, "05"},
              {daCTMC, "06"},
              {daATRE, "07"},
              {daDTA, "08"},
              {daCAI, "09"},
              {daCCPI, "10"},
              {daCA, "11"},
              {daTIF, "12"},
              {daBL, "13"},
              {daOutros, "99"}}),
      Tabela("TipoPropriedade", TipoPropriedadeParaTexto, TextoParaTipoPropriedade, tpTerceiro,
             {{tpProprio, "P"}, {tpTerceiro, "T"}}),
      Tabela("TrafegoMutuo", TrafegoMutuoParaTexto, TextoParaTrafegoMutuo, tmDestino,
             {{tmOrigem, "1"}, {tmDestino, "2"}}),
      Tabela("IndNegociavel", IndNegociavelParaTexto, TextoParaIndNegociavel, inNegociavel,
             {{inNaoNegociavel, "0"}, {inNegociavel, "1"}}),
      Tabela("TipoVeiculo", TipoVeiculoParaTexto, TextoParaTipoVeiculo, tvReboque,
             {{tvTracao, "0"}, {tvReboque, "1"}}),
      Tabela("RspSeg", RspSegParaTexto, TextoParaRspSeg, rsTomadorServico,
             {{rsRemetente, "0"},
              {rsExpedidor, "1"},
              {rsRecebedor, "2"},
              {rsDestinatario, "3"},
              {rsEmitenteCTe, "4"},
              {rsTomadorServico, "5"}}),
      Tabela("Especie", EspecieParaTexto, TextoParaEspecie, TEspecie::teOutros,
             {{teNumerario, "1"}, {teCheque, "2"}, {teMoeda, "3"}, {TEspecie::teOutros, "4"}}),
      Tabela("InfManu", InfManuParaTexto, TextoParaInfManu, imOUTRO,
             {{imCEEAV, "01"},
              {imAPCDEA, "02"},
              {imSAC, "03"},
              {imAPDENR, "04"},
              {imAPQI, "05"},
              {imGSR, "06"},
              {imNR, "07"},
              {imAPCC, "08"},
              {imAAGA, "09"},
              {imPI965, "10"},
              {imPI966, "11"},
              {imPI967, "12"},
              {imPI968, "13"},
              {imPI969, "14"},
              {imPI970, "15"},
              {imOUTRO, "99"}}),
      // The one-digit table of layout 2.00: the PI codes have none.
      Tabela("InfManuV200", InfManuV200ParaTexto, TextoParaInfManuV200, imOUTRO,
             {{imCEEAV, "1"},
              {imAPCDEA, "2"},
              {imSAC, "3"},
              {imAPDENR, "4"},
              {imAPQI, "5"},
              {imGSR, "6"},
              {imNR, "7"},
              {imAPCC, "8"},
              {imAAGA, "9"},
              {imOUTRO, "99"}}),
      Tabela("UniMed", UniMedParaTexto, TextoParaUniMed, umUnidades,
             {{umKG, "1"}, {umKGG, "2"}, {umLitros, "3"}, {umTI, "4"}, {umUnidades, "5"}}),
      Tabela("TpFretamento", TpFretamentoParaTexto, TextoParaTpFretamento, tpContinuo,
             {{tfNenhum, ""}, {tfEventual, "1"}, {tpContinuo, "2"}}),
      Tabela("TpComp", TpCompParaTexto, TextoParaTpComp, TtpComp::tcOutros,
             {{tcCustodia, "1"},
              {tcEmbarque, "2"},
              {tcTempodeespera, "3"},
              {tcMalote, "4"},
              {tcAdValorem, "5"},
              {TtpComp::tcOutros, "6"}}),
      Tabela("TpNumerario", TpNumerarioParaTexto, TextoParaTpNumerario, tnEstrangeiro,
             {{tnNacional, "1"}, {tnEstrangeiro, "2"}}),
      Tabela("CRT", CRTParaTexto, TextoParaCRT, crtSimplesNacionalMEI,
             {{crtNenhum, ""},
              {crtSimplesNacional, "1"},
              {crtSimplesExcessoReceita, "2"},
              {crtRegimeNormal, "3"},
              {crtSimplesNacionalMEI, "4"}}),
      Tabela("TpMotivo", TpMotivoParaTexto, TextoParaTpMotivo, tmOutro,
             {{tmNaoEncontrado, "1"}, {tmRecusa, "2"}, {tmInexistente, "3"}, {tmOutro, "4"}}),
  };
}

// Swaps upper and lower case letter by letter, so "CTeRecepcao" becomes "ctErECEPCAO". Digits and
// punctuation stay as they are, so a code such as "2.00" comes back unchanged.
std::string CaixaTrocada(const std::string& s) {
  std::string r = s;
  for (char& c : r) {
    // The character functions are undefined for negative values other than EOF, which a plain char
    // may hold; hence the detour through unsigned char.
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
  }
  return r;
}

TEST(ConversaoCTe, CadaCodigoNosDoisSentidos) {
  for (const TTabela& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    // Goes over the ordinals, not the rows, so that values without a code are checked too.
    for (int v = 0; v < t.valores; ++v) {
      SCOPED_TRACE(v);
      const auto l = t.linhas.find(v);
      EXPECT_EQ(t.paraTexto(v), l == t.linhas.end() ? "" : l->second);
    }
    // The cast to the enumeration is well defined for this ordinal because the underlying type is
    // fixed as uint8_t.
    EXPECT_EQ(t.paraTexto(t.valores), "") << "an ordinal outside the enumeration has no code";
    for (const auto& [v, codigo] : t.linhas) {
      SCOPED_TRACE(codigo);
      // Starts as the opposite of the expected outcome, here and before the later calls, so a
      // function that never writes `ok` is caught.
      bool ok = false;
      EXPECT_EQ(t.textoPara(ok, codigo), v);
      EXPECT_TRUE(ok);
      // Letter case does not count; blanks do.
      ok = false;
      EXPECT_EQ(t.textoPara(ok, CaixaTrocada(codigo)), v);
      EXPECT_TRUE(ok);
      // For an empty code, adding a blank would only look up a lone blank, so those rows skip this
      // part.
      if (!codigo.empty()) {
        ok = true;
        // Zero is the ordinal of the table's first value. For a row that is itself ordinal 0 the
        // result looks like a success, and only `ok` tells the two apart.
        EXPECT_EQ(t.textoPara(ok, " " + codigo), 0);
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(t.textoPara(ok, codigo + " "), 0);
        EXPECT_FALSE(ok);
      }
    }
    bool ok = true;
    EXPECT_EQ(t.textoPara(ok, "#"), 0) << "an unknown code reads as the first value";
    EXPECT_FALSE(ok);
  }
}

TEST(ConversaoCTe, CasosDasTabelas) {
  bool ok = false;
  EXPECT_EQ(TextoParaVersaoCTe(ok, "3.00"), TVersaoCTe::ve300);
  EXPECT_TRUE(ok);
  // Codes are compared as text, not as numbers, so "3.0" does not match "3.00" and falls back to
  // the first value.
  EXPECT_EQ(TextoParaVersaoCTe(ok, "3.0"), TVersaoCTe::ve200);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaDirecao(ok, "n"), TpcteDirecao::drNorte);
  EXPECT_TRUE(ok);
  // The fallback happens to be drNorte, the same value that "n" gives above, so the check of `ok`
  // carries the meaning here.
  EXPECT_EQ(TextoParaDirecao(ok, " N"), TpcteDirecao::drNorte);
  EXPECT_FALSE(ok);
  // The empty text is a row of this table, so it counts as recognised instead of taking the
  // failure path.
  EXPECT_EQ(TextoParaTpFretamento(ok, ""), TtpFretamento::tfNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaCRT(ok, ""), TCRT::crtNenhum);
  EXPECT_TRUE(ok);
  // The gap between "4" and "6" must not be bridged to a neighbouring value.
  EXPECT_EQ(TextoParaTipoServico(ok, "5"), TpcteTipoServico::tsNormal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaModeloCTe(ok, "65"), TModeloCTe::moCTe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaInfManuV200(ok, "10"), TpInfManu::imCEEAV) << "10 is a code of 3.00 only";
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaInfManu(ok, "1"), TpInfManu::imCEEAV) << "1 is a code of 2.00 only";
  EXPECT_FALSE(ok);
}

TEST(ConversaoCTe, VersaoComoNumero) {
  // The last three rows are the failures: a number between versions, zero, and 4.0000001, which
  // would pass if the comparison allowed any rounding.
  const struct {
    double numero;
    TVersaoCTe versao;
    bool ok;
  } casos[] = {{2, TVersaoCTe::ve200, true},  {3, TVersaoCTe::ve300, true},
               {4, TVersaoCTe::ve400, true},  {3.5, TVersaoCTe::ve200, false},
               {0, TVersaoCTe::ve200, false}, {4.0000001, TVersaoCTe::ve200, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    // Preset to the wrong answer, so the check below proves that the call set it.
    bool ok = !c.ok;
    EXPECT_EQ(NumeroParaVersaoCTe(ok, c.numero), c.versao);
    EXPECT_EQ(ok, c.ok);
  }
  // Exact comparison is sound here because a double holds these small whole numbers without
  // rounding.
  EXPECT_EQ(VersaoCTeParaNumero(TVersaoCTe::ve200), 2.0);
  EXPECT_EQ(VersaoCTeParaNumero(TVersaoCTe::ve300), 3.0);
  EXPECT_EQ(VersaoCTeParaNumero(TVersaoCTe::ve400), 4.0);
  // Ordinal 3 is one past ve400.
  EXPECT_EQ(VersaoCTeParaNumero(static_cast<TVersaoCTe>(3)), 0.0);
}

TEST(ConversaoCTe, VersaoDoModal) {
  // Relies on mdMultimodal being the last modal; one added after it would not be reached by this
  // loop.
  for (int m = 0; m <= static_cast<int>(TpcteModal::mdMultimodal); ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(VersaoModalParaTexto(TVersaoCTe::ve300, static_cast<TpcteModal>(m)), "3.00");
    EXPECT_EQ(VersaoModalParaTexto(TVersaoCTe::ve400, static_cast<TpcteModal>(m)), "4.00");
  }
  EXPECT_EQ(VersaoModalParaTexto(TVersaoCTe::ve200, TpcteModal::mdAereo), "2.00");
  // The six modals take ordinals 0 to 5, so 6 is the first one outside, and a valid version does
  // not rescue it.
  EXPECT_EQ(VersaoModalParaTexto(TVersaoCTe::ve400, static_cast<TpcteModal>(6)), "");
}

TEST(ConversaoCTe, PrefixoDoModelo) {
  EXPECT_EQ(ModeloCTeParaPrefixo(TModeloCTe::moCTe), "CTe");
  EXPECT_EQ(ModeloCTeParaPrefixo(TModeloCTe::moCTeOS), "CTeOS");
  EXPECT_EQ(ModeloCTeParaPrefixo(TModeloCTe::moGTVe), "GTVe");
  // Unlike the code tables, the prefix has a default: an unknown model gives "CTe", not an empty
  // text.
  EXPECT_EQ(ModeloCTeParaPrefixo(static_cast<TModeloCTe>(9)), "CTe");
}

TEST(ConversaoCTe, SchemaDeCadaServico) {
  using enum TLayOutCTe;
  using S = TSchemaCTe;
  // Schemas are shared, so a schema does not lead back to one service: both event services use
  // schEventoCTe, and LayCTeRecepcao and LayCTeRecepcaoSinc both use schCTe. Ordinal 13 is one
  // past LayCTeRecepcaoGTVe.
  const std::pair<TLayOutCTe, TSchemaCTe> casos[] = {
      {LayCTeRecepcao, S::schCTe},         {LayCTeRetRecepcao, S::schconsReciCTe},
      {LayCTeCancelamento, S::schcancCTe}, {LayCTeInutilizacao, S::schInutCTe},
      {LayCTeConsulta, S::schconsSitCTe},  {LayCTeStatusServico, S::schconsStatServCTe},
      {LayCTeCadastro, S::schconsCad},     {LayCTeEvento, S::schEventoCTe},
      {LayCTeEventoAN, S::schEventoCTe},   {LayCTeDistDFeInt, S::schdistDFeInt},
      {LayCTeRecepcaoOS, S::schCTeOS},     {LayCTeRecepcaoSinc, S::schCTe},
      {LayCTeRecepcaoGTVe, S::schGTVe},    {static_cast<TLayOutCTe>(13), S::schErro},
  };
  for (const auto& [l, s] : casos) {
    SCOPED_TRACE(static_cast<int>(l));
    EXPECT_EQ(LayOutCTeParaSchemaCTe(l), s);
  }
}

// The stems with a file in the 4.00 package are checked against the files below; these are the
// others.
TEST(ConversaoCTe, TextoDosSchemasSemArquivo) {
  using S = TSchemaCTe;
  // Must name the same schemas as `semArquivo` in the next test; one excluded there and absent
  // here would have its stem checked nowhere.
  const std::pair<S, const char*> casos[] = {{S::schErro, "Erro"},
                                             {S::schcancCTe, "cancCTe"},
                                             {S::schconsReciCTe, "consReciCTe"},
                                             {S::schconsCad, "consCad"},
                                             {S::schdistDFeInt, "distDFeInt"}};
  for (const auto& [s, nome] : casos) EXPECT_EQ(SchemaCTeParaTexto(s), nome);
  // Takes the ordinal after schevCancIECTe, so a schema with a stem appended to the enumeration
  // fails here until the tests are extended.
  EXPECT_EQ(SchemaCTeParaTexto(static_cast<S>(static_cast<int>(S::schevCancIECTe) + 1)), "");
}

// The stems name the files of the official 4.00 package (the file system may differ in the case
// of letters, as the component's schema search does not count it).
TEST(ConversaoCTe, SchemasDe400ExistemNoPacote) {
  // TESSALY_SOURCE_DIR has to be defined by the build. If the folder does not exist, the directory
  // iterator throws and the test fails.
  const std::filesystem::path pasta = std::filesystem::path(TESSALY_SOURCE_DIR) / "Schemas/CTe";
  std::map<std::string, int> usos;  // each file serves one schema
  for (const auto& e : std::filesystem::directory_iterator(pasta)) {
    std::string n = e.path().filename().string();
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Keys are in lower case, and zero means present but not yet claimed by a schema.
    usos[n] = 0;
  }
  // Kept out: the error value, and the services that the synchronous 4.00 layout no longer has
  // or whose schema belongs to the shared packages.
  using S = TSchemaCTe;
  const S semArquivo[] = {S::schErro, S::schcancCTe, S::schconsReciCTe, S::schconsCad,
                          S::schdistDFeInt};
  for (int i = 0; i <= static_cast<int>(S::schevCancIECTe); ++i) {
    const auto s = static_cast<S>(i);
    if (std::find(std::begin(semArquivo), std::end(semArquivo), s) != std::end(semArquivo))
      continue;
    // For example, schCTe gives the stem "CTe", then "CTe_v4.00.xsd", and is looked up as
    // "cte_v4.00.xsd".
    std::string n = SchemaCTeParaTexto(s) + "_v4.00.xsd";
    SCOPED_TRACE(n);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Has to come before the count: operator[] on the map would insert a missing name and so hide
    // the absent file. Being an ASSERT, it also ends the test at the first missing file.
    ASSERT_TRUE(usos.count(n));
    // A second schema that led to the same file would raise the count to 2 and fail.
    EXPECT_EQ(++usos[n], 1);
  }
}

TEST(ConversaoCTe, CodigosDeEvento) {
  using enum TpcnTpEvento;
  // The "-99999" row expects the same value as an unknown code does, but with `ok` true, so
  // callers cannot judge by the value alone.
  const std::pair<const char*, TpcnTpEvento> linhas[] = {
      {"-99999", teNaoMapeado},          {"110110", teCCe},
      {"110111", teCancelamento},        {"110113", teEPEC},
      {"110160", teMultiModal},          {"110170", teGTV},
      {"110180", teComprEntrega},        {"110181", teCancComprEntrega},
      {"610110", tePrestDesacordo},      {"310610", teMDFeAutorizado2},
      {"310611", teMDFeCancelado2},      {"610111", teCancPrestDesacordo},
      {"110190", teInsucessoEntregaCTe}, {"110191", teCancInsucessoEntregaCTe},
  };
  for (const auto& [codigo, tipo] : linhas) {
    SCOPED_TRACE(codigo);
    bool ok = false;
    EXPECT_EQ(TextoParaTipoEventoCTe(ok, codigo), tipo);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  // An NF-e code is no CT-e event.
  EXPECT_EQ(TextoParaTipoEventoCTe(ok, "210200"), teNaoMapeado);
  EXPECT_FALSE(ok);
  ok = true;
  // The code itself is in the table above; the leading blank alone makes it unknown.
  EXPECT_EQ(TextoParaTipoEventoCTe(ok, " 610110"), teNaoMapeado);
  EXPECT_FALSE(ok);
}

// Accepts any code as teCCe, so its answer differs from the real converter's in both lookups of
// the next test.
TpcnTpEvento ConversorFalso(bool& ok, std::string_view) {
  ok = true;
  return TpcnTpEvento::teCCe;
}

TEST(ConversaoCTe, RegistroDoConversorDeEventos) {
  RegistrarConversorTpEventoCTe();
  RegistrarConversorTpEventoCTe();  // a second call changes nothing
  // The real converter must already be registered at this point. As the first registration stays,
  // these two attempts under other letter cases have to be ignored.
  RegistrarConversorTpEvento(&ConversorFalso, "cte");
  RegistrarConversorTpEvento(&ConversorFalso, "CTE");
  bool ok = false;
  // Had the false converter taken over, this would give teCCe.
  EXPECT_EQ(CodigoParaTpEventoPorDFe(ok, "610110", "CTe"), TpcnTpEvento::tePrestDesacordo);
  EXPECT_TRUE(ok);
  ok = true;
  // Looks up under "cte", the very spelling used for the false converter, which would have set
  // `ok` to true.
  EXPECT_EQ(CodigoParaTpEventoPorDFe(ok, "999999", "cte"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace cte
