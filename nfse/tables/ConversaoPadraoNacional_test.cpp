/*
 * Checks the converters between text and enum values of the national NFS-e tables against codes
 * written out here. Tabelas() describes each table by its name, its rows of code and value, a last
 * value and its converters. The first test hands every description whole to VerificarTabela; the
 * other two pick single texts or values by table name and hand them, with a fresh Tabelas(), to
 * VerificarCasos. EmOrdem writes the rows of tables whose codes simply count upwards and keeps
 * their text alive until the program ends.
 */
#include "nfse/tables/ConversaoPadraoNacional.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "nfse/tables/testsupport/TabelaCodigosTeste.h"

namespace {

// The tables whose codes are the ordinals in order, from `primeiro` ("0" or "1"), written with
// `largura` digits.
template <typename E>
std::vector<std::pair<std::string_view, E>> EmOrdem(E ultimo, int primeiro, int largura) {
  // A row holds only a view, so its text must outlive the call, hence static. push_back on a deque
  // leaves the existing elements where they are; a growing vector would move the strings and could
  // leave earlier views dangling. Each enum type has a deque of its own, and a repeated call adds
  // its rows again without disturbing views already handed out.
  static std::deque<std::string> guardados;  // the views below point into these
  std::vector<std::pair<std::string_view, E>> linhas;
  // Covers every ordinal from 0 to `ultimo` inclusive, so the enum may have no gap in that range.
  // A table whose codes jump, such as CMotivo from 05 to 99, cannot be written this way.
  for (int v = 0; v <= O(ultimo); ++v) {
    // `primeiro` shifts the code against the ordinal: Trodagem counts from 1, so ordinal 0 is "1"
    // and ordinal 1 is "2". TcategVeic counts from 0 in two digits, so ordinal 3 is "03" and
    // ordinal 10 stays "10"; padding never shortens a code.
    std::string s = std::to_string(v + primeiro);
    while (static_cast<int>(s.size()) < largura) s = "0" + s;
    guardados.push_back(s);
    // The view must come from the stored string, not from `s`, which is destroyed at the end of
    // this turn.
    linhas.emplace_back(guardados.back(), static_cast<E>(v));
  }
  return linhas;
}

// The expected side of all three tests, built anew on each call. After the rows come the last
// value, the converter to text and the converter from text, in that order. The last value need not
// have a row: IndTotTrib names indSim although only indNao has a code, and both event tables name
// teNenhum, which has none. An enum that gains a value needs its rows or its last value here
// changed too.
std::vector<TTabelaTeste> Tabelas() {
  using enum TcMotivo;
  using enum TtpDedRed;
  // Rows are spelled out where codes do not count evenly: the jump to 99 in CMotivo and TpDedRed,
  // the single code of IndTotTrib, the event codes and the plain names. nullptr leaves a direction
  // out: Rodagem, TpEventoNFSeDescricao and ParamMunic go only to text, AmbGer, TpEmis and ProcEmi
  // only from text. The event descriptions have accents in some rows and not in others
  // ("Substituicao", "Análise"), and that spelling is the expected one.
  return {
      Tabela<TtpEmit>("TpEmit", EmOrdem(TtpEmit::teIntermediario, 1, 1), TtpEmit::teIntermediario,
                      TpEmitToStr, StrToTpEmit),
      Tabela<TOptanteSN>("OptanteSN", EmOrdem(TOptanteSN::osnOptanteMEEPP, 1, 1),
                         TOptanteSN::osnOptanteMEEPP, OptanteSNToStr, StrToOptanteSN),
      Tabela<TRegimeApuracaoSN>("RegimeApuracaoSN",
                                EmOrdem(TRegimeApuracaoSN::raFederaisMunicipalforaSN, 1, 1),
                                TRegimeApuracaoSN::raFederaisMunicipalforaSN, RegimeApuracaoSNToStr,
                                StrToRegimeApuracaoSN),
      Tabela<TcMotivo>("CMotivo",
                       {{"01", cmDesenquadramento},
                        {"02", cmEnquadramento},
                        {"03", cmInclusao},
                        {"04", cmExclusao},
                        {"05", cmRejeicao},
                        {"99", cmOutros}},
                       cmOutros, CMotivoToStr, StrToCMotivo),
      Tabela<TmdPrestacao>(
          "MdPrestacao", EmOrdem(TmdPrestacao::mpMovimentoTempPessoasFisicas, 0, 1),
          TmdPrestacao::mpMovimentoTempPessoasFisicas, MdPrestacaoToStr, StrToMdPrestacao),
      Tabela<TvincPrest>("VincPrest", EmOrdem(TvincPrest::vpOutro, 0, 1), TvincPrest::vpOutro,
                         VincPrestToStr, StrToVincPrest),
      Tabela<TmecAFComexP>("MecAFComexP", EmOrdem(TmecAFComexP::mapsPROEXFinanc, 0, 2),
                           TmecAFComexP::mapsPROEXFinanc, MecAFComexPToStr, StrToMecAFComexP),
      Tabela<TmecAFComexT>("MecAFComexT", EmOrdem(TmecAFComexT::matsZPE, 0, 2),
                           TmecAFComexT::matsZPE, MecAFComexTToStr, StrToMecAFComexT),
      Tabela<TMovTempBens>("MovTempBens", EmOrdem(TMovTempBens::mtVincDeclExport, 0, 1),
                           TMovTempBens::mtVincDeclExport, MovTempBensToStr, StrToMovTempBens),
      Tabela<Tcateg>("Categ", EmOrdem(Tcateg::cPermissao, 1, 1), Tcateg::cPermissao, CategToStr,
                     StrToCateg),
      Tabela<Tobjeto>("Objeto", EmOrdem(Tobjeto::oCondutos, 1, 1), Tobjeto::oCondutos, ObjetoToStr,
                      StrToObjeto),
      Tabela<TcategVeic>("CategVeic", EmOrdem(TcategVeic::cvVeiculoIsento, 0, 2),
                         TcategVeic::cvVeiculoIsento, CategVeicToStr, StrToCategVeic),
      Tabela<Trodagem>("Rodagem", EmOrdem(Trodagem::trDupla, 1, 1), Trodagem::trDupla, RodagemToStr,
                       nullptr),
      Tabela<TtpDedRed>("TpDedRed",
                        {{"1", drAlimentacao},
                         {"2", drMateriais},
                         {"3", drProducaoExt},
                         {"4", drReembolso},
                         {"5", drRepasseConsorciado},
                         {"6", drRepassePlanoSaude},
                         {"7", drServicos},
                         {"8", drSubEmpreitada},
                         {"99", drOutrasDeducoes}},
                        drOutrasDeducoes, TpDedRedToStr, StrToTpDedRed),
      Tabela<TtribISSQN>("TribISSQN", EmOrdem(TtribISSQN::tiImunidade, 1, 1),
                         TtribISSQN::tiImunidade, TribISSQNToStr, StrToTribISSQN),
      Tabela<TtpImunidade>("TpImunidade", EmOrdem(TtpImunidade::timFonogramas, 0, 1),
                           TtpImunidade::timFonogramas, TpImunidadeToStr, StrToTpImunidade),
      Tabela<TtpRetISSQN>("TpRetISSQN", EmOrdem(TtpRetISSQN::trRetidoPeloIntermediario, 1, 1),
                          TtpRetISSQN::trRetidoPeloIntermediario, TpRetISSQNToStr, StrToTpRetISSQN),
      Tabela<TtpBM>("TpBM", EmOrdem(TtpBM::tbIsencao, 1, 1), TtpBM::tbIsencao, TpBMToStr,
                    StrToTpBM),
      Tabela<TtpSusp>("TpSusp", EmOrdem(TtpSusp::tsProcessoAdm, 1, 1), TtpSusp::tsProcessoAdm,
                      TpSuspToStr, StrToTpSusp),
      Tabela<TCST>("CST", EmOrdem(TCST::cst09, 0, 2), TCST::cst09, CSTToStr, StrToCST),
      Tabela<TtpRetPisCofins>("TpRetPisCofins", EmOrdem(TtpRetPisCofins::trpcNaoRetido, 1, 1),
                              TtpRetPisCofins::trpcNaoRetido, TpRetPisCofinsToStr,
                              StrToTpRetPisCofins),
      Tabela<TindTotTrib>("IndTotTrib", {{"0", TindTotTrib::indNao}}, TindTotTrib::indSim,
                          IndTotTribToStr, StrToIndTotTrib),
      Tabela<TambGer>("AmbGer", EmOrdem(TambGer::agSistemaNacional, 1, 1),
                      TambGer::agSistemaNacional, nullptr, StrToAmbGer),
      Tabela<TtpEmis>("TpEmis", EmOrdem(TtpEmis::teProprio, 1, 1), TtpEmis::teProprio, nullptr,
                      StrToTpEmis),
      Tabela<TprocEmi>("ProcEmi", EmOrdem(TprocEmi::peAppFisco, 1, 1), TprocEmi::peAppFisco,
                       nullptr, StrToProcEmi),
      Tabela<TtpEvento>("TpEventoNFSe",
                        {{"e101101", TtpEvento::teCancelamento},
                         {"e105102", TtpEvento::teCancelamentoSubstituicao},
                         {"e101103", TtpEvento::teAnaliseParaCancelamento},
                         {"e105104", TtpEvento::teCancelamentoDeferido},
                         {"e105105", TtpEvento::teCancelamentoIndeferido},
                         {"e202201", TtpEvento::teConfirmacaoPrestador},
                         {"e203202", TtpEvento::teConfirmacaoTomador},
                         {"e204203", TtpEvento::teConfirmacaoIntermediario},
                         {"e205204", TtpEvento::teConfirmacaoTacita},
                         {"e202205", TtpEvento::teRejeicaoPrestador},
                         {"e203206", TtpEvento::teRejeicaoTomador},
                         {"e204207", TtpEvento::teRejeicaoIntermediario},
                         {"e205208", TtpEvento::teAnulacaoRejeicao},
                         {"e305101", TtpEvento::teCancelamentoPorOficio},
                         {"e305102", TtpEvento::teBloqueioPorOficio},
                         {"e305103", TtpEvento::teDesbloqueioPorOficio}},
                        TtpEvento::teNenhum, TpEventoNFSeToStr, StrToTpEventoNFSe,
                        TtpEvento::teNenhum),
      Tabela<TtpEvento>(
          "TpEventoNFSeDescricao",
          {{"Cancelamento de NFS-e", TtpEvento::teCancelamento},
           {"Cancelamento de NFS-e por Substituicao", TtpEvento::teCancelamentoSubstituicao},
           {"Solicitacao de Analise Fiscal para Cancelamento de NFS-e",
            TtpEvento::teAnaliseParaCancelamento},
           {"Cancelamento de NFS-e Deferido por Análise Fiscal", TtpEvento::teCancelamentoDeferido},
           {"Cancelamento de NFS-e Indeferido por Análise Fiscal",
            TtpEvento::teCancelamentoIndeferido},
           {"Confirmação do Prestador", TtpEvento::teConfirmacaoPrestador},
           {"Confirmação do Tomador", TtpEvento::teConfirmacaoTomador},
           {"Confirmação do Intermediário", TtpEvento::teConfirmacaoIntermediario},
           {"Confirmação Tácita", TtpEvento::teConfirmacaoTacita},
           {"Rejeição do Prestador", TtpEvento::teRejeicaoPrestador},
           {"Rejeição do Tomador", TtpEvento::teRejeicaoTomador},
           {"Rejeição do Intermediário", TtpEvento::teRejeicaoIntermediario},
           {"Anulação da Rejeição", TtpEvento::teAnulacaoRejeicao},
           {"Cancelamento de NFS-e por Ofício", TtpEvento::teCancelamentoPorOficio},
           {"Bloqueio de NFS-e por Ofício", TtpEvento::teBloqueioPorOficio},
           {"Desbloqueio de NFS-e por Ofício", TtpEvento::teDesbloqueioPorOficio}},
          TtpEvento::teNenhum, TpEventoNFSeDescricao, nullptr),
      Tabela<TParamMunic>("ParamMunic",
                          {{"Aliquota", TParamMunic::pmAliquota},
                           {"HistoricoAliquota", TParamMunic::pmHistoricoAliquota},
                           {"Convenio", TParamMunic::pmConvenio},
                           {"RegimesEspeciais", TParamMunic::pmRegimesEspeciais},
                           {"Retencoes", TParamMunic::pmRetencoes},
                           {"Beneficios", TParamMunic::pmBeneficios}},
                          TParamMunic::pmBeneficios, ParamMunicToStr, nullptr),
  };
}

// Goes through whole tables, so an entry added to Tabelas() is covered without a change here. The
// two tests below add the edges that no row expresses.
TEST(ConversaoPadraoNacional, EveryTableBothWaysAndBack) {
  for (const TTabelaTeste& t : Tabelas()) VerificarTabela(t);
}

// Each case gives a table, a text, the expected value and whether the text counts as a code. The
// flag is needed because a refused text still yields a value: TpImunidade gives timImunidade for
// "0", which is a code, and for "9", which is none. The width belongs to the code, so "1" is not
// CST 01. A blank in front is refused, yet an event code may begin with a capital.
TEST(ConversaoPadraoNacional, TextToValueCases) {
  // The value that goes with a refusal depends on the table: cmDesenquadramento for CMotivo,
  // matsDesconhecido for MecAFComexT, teNenhum for TpEventoNFSe. Ignoring the flag would turn
  // reason "06" into a real one.
  const TCasoDeTexto casos[] = {
      {"other reason", "CMotivo", "99", O(TcMotivo::cmOutros), true},
      {"no reason 06", "CMotivo", "06", O(TcMotivo::cmDesenquadramento), false},
      {"reason without its zero", "CMotivo", "6", O(TcMotivo::cmDesenquadramento), false},
      {"CST 01 needs its zero", "CST", "1", O(TCST::cst00), false},
      {"CST 09", "CST", "09", O(TCST::cst09), true},
      {"other deductions", "TpDedRed", "99", O(TtpDedRed::drOutrasDeducoes), true},
      {"no deduction 9", "TpDedRed", "9", O(TtpDedRed::drAlimentacao), false},
      {"last mechanism", "MecAFComexT", "26", O(TmecAFComexT::matsZPE), true},
      {"no mechanism 27", "MecAFComexT", "27", O(TmecAFComexT::matsDesconhecido), false},
      {"empty issuer kind", "TpEmit", "", O(TtpEmit::tePrestador), false},
      {"issuer kind after a blank", "TpEmit", " 1", O(TtpEmit::tePrestador), false},
      {"indicator 1 is no code", "IndTotTrib", "1", O(TindTotTrib::indNao), false},
      {"immunity 0 is a code", "TpImunidade", "0", O(TtpImunidade::timImunidade), true},
      {"immunity 9 only falls back", "TpImunidade", "9", O(TtpImunidade::timImunidade), false},
      {"ISSQN codes start at 1", "TribISSQN", "0", O(TtribISSQN::tiOperacaoTributavel), false},
      {"event code in capitals", "TpEventoNFSe", "E305103", O(TtpEvento::teDesbloqueioPorOficio),
       true},
      // A cancellation must never be read from a code that names none.
      {"event digits without the letter", "TpEventoNFSe", "101101", O(TtpEvento::teNenhum), false},
      {"empty event type", "TpEventoNFSe", "", O(TtpEvento::teNenhum), false},
      {"event code after a blank", "TpEventoNFSe", " e101101", O(TtpEvento::teNenhum), false},
  };
  VerificarCasos(Tabelas(), casos);
}

// indSim and teNenhum are enum values without a code, so they must give the empty text and not the
// code of a neighbour. The event codes do not rise with the rows: e105102 stands before e101103,
// so a lookup may not assume sorted codes. Double wheels and the exempt vehicle are the last
// values of their tables, where a wrong starting number or width would show.
TEST(ConversaoPadraoNacional, ValueToTextCases) {
  const TCasoParaTexto casos[] = {
      {"indicator yes has no code", "IndTotTrib", O(TindTotTrib::indSim), ""},
      {"no event type has no code", "TpEventoNFSe", O(TtpEvento::teNenhum), ""},
      {"no event type has no description", "TpEventoNFSeDescricao", O(TtpEvento::teNenhum), ""},
      {"substitution, not in code order", "TpEventoNFSe", O(TtpEvento::teCancelamentoSubstituicao),
       "e105102"},
      {"special regimes", "ParamMunic", O(TParamMunic::pmRegimesEspeciais), "RegimesEspeciais"},
      {"rate history", "ParamMunic", O(TParamMunic::pmHistoricoAliquota), "HistoricoAliquota"},
      {"double wheels", "Rodagem", O(Trodagem::trDupla), "2"},
      {"exempt vehicle", "CategVeic", O(TcategVeic::cvVeiculoIsento), "10"},
  };
  VerificarCasos(Tabelas(), casos);
}

}  // namespace
