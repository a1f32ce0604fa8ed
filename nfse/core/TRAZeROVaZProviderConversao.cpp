// The ABRASF code converters of the provider base; a provider whose system uses other codes
// overrides the converters it needs.

#include <utility>
#include <vector>

#include "nfse/core/TRAZeROVaZProvider.h"
#include "platform/ZUZaUtil.h"

namespace {

// Translates between a note's enumerations and the short codes that requests and replies carry,
// and supplies labels for display. Nearly every method is one lookup in a table of rows: Codigo
// goes from value to code, Valor from text to value, and Texto from value to label. Where writing
// and reading share a table, editing a row changes both directions. Row order is part of the
// behaviour, because the first row is the fallback of a failed read and the last match wins. The
// methods touch no provider state, and the tables are private to this file, so an override needs
// its own.
template <class E>
using TTabela = std::vector<std::pair<E, const char*>>;

// The code of the last row of that value; empty when none.
template <class E>
std::string Codigo(const TTabela<E>& t, E v) {
  // Starts empty, so a value without a row gives an empty string instead of an error. The caller
  // cannot tell that from a row whose code is itself empty, such as retNenhum.
  std::string r;
  // The scan does not stop at a match; that is what lets a later row override an earlier one for
  // the same value.
  for (const auto& [valor, codigo] : t)
    if (valor == v) r = codigo;
  return r;
}

// The value of the last row whose code equals s (case-blind), ok true; else the first row's
// value, ok false.
template <class E>
E Valor(const TTabela<E>& t, bool& ok, const std::string& s) {
  // Cleared before the scan, so ok is set on every path, whatever the caller had in it.
  ok = false;
  // Needs at least one row, since front() of an empty vector is undefined. A failed read still
  // returns an ordinary enumeration value, so only ok tells it from a match: "0" looked up in
  // kSimNaoLeitura gives snSim with ok false.
  E r = t.front().first;
  for (const auto& [valor, codigo] : t)
    if (TextoIgualSemCaixa(codigo, s)) {
      // Overwritten by each further match, so of two rows with the same code the lower one
      // decides.
      r = valor;
      ok = true;
    }
  return r;
}

using enum TnfseSimNao;
using enum TnfseRegimeEspecialTributacao;
using enum TnfseSituacaoTributaria;
using enum TnfseResponsavelRetencao;
using enum TTipoPessoa;
using enum TnfseExigibilidadeISS;
using enum TTipoRPS;
using enum TSituacaoTrib;
using enum TTributacao;
using enum TTipoDeducao;

// Used for writing only. This table and the ones below are vectors built during program start-up,
// so the converters must not be called from a static initialiser of another source file, where the
// tables may not exist yet.
const TTabela<TnfseSimNao> kSimNao = {{snSim, "1"}, {snNao, "2"}};
// Used for reading only: the extra row accepts an empty text as snNao with ok true. It cannot be
// merged into kSimNao, because Codigo would then find snNao twice, take the last row and write an
// empty string instead of "2".
const TTabela<TnfseSimNao> kSimNaoLeitura = {{snSim, "1"}, {snNao, "2"}, {snNao, ""}};
// The first row does two jobs: an empty text reads as retNenhum with ok true, and an unknown code
// such as "15" falls back to retNenhum with ok false. Moving it down would change the fallback.
const TTabela<TnfseRegimeEspecialTributacao> kRegime = {{retNenhum, ""},
                                                        {retMicroempresaMunicipal, "1"},
                                                        {retEstimativa, "2"},
                                                        {retSociedadeProfissionais, "3"},
                                                        {retCooperativa, "4"},
                                                        {retMicroempresarioIndividual, "5"},
                                                        {retMicroempresarioEmpresaPP, "6"},
                                                        {retLucroReal, "7"},
                                                        {retLucroPresumido, "8"},
                                                        {retSimplesNacional, "9"},
                                                        {retImune, "10"},
                                                        {retEmpresaIndividualRELI, "11"},
                                                        {retEmpresaPP, "12"},
                                                        {retMicroEmpresario, "13"},
                                                        {retOutros, "14"}};
// An empty text is a valid code here and reads as stNenhum. An unknown one, say "4", returns
// stRetencao from the first row with ok false, so a caller that ignores ok would take it for a
// retention.
const TTabela<TnfseSituacaoTributaria> kSituacaoTributaria = {
    {stRetencao, "1"}, {stNormal, "2"}, {stSubstituicao, "3"}, {stNenhum, ""}};
// rtPrestador and rtNenhum share the empty code, so a round trip loses one of them: rtPrestador is
// written as an empty string, which reads back as rtNenhum with ok true because that row comes
// last. Swapping the two rows would reverse the result.
const TTabela<TnfseResponsavelRetencao> kResponsavel = {
    {rtTomador, "1"}, {rtPrestador, ""}, {rtIntermediario, "2"}, {rtNenhum, ""}};
// No row has an empty code, so an empty text is a failed read: tpPFNaoIdentificada with ok false.
const TTabela<TTipoPessoa> kTipoPessoa = {{tpPFNaoIdentificada, "1"},
                                          {tpPF, "2"},
                                          {tpPJdoMunicipio, "3"},
                                          {tpPJforaMunicipio, "4"},
                                          {tpPJforaPais, "5"}};
const TTabela<TnfseExigibilidadeISS> kExigibilidade = {{exiExigivel, "1"},
                                                       {exiNaoIncidencia, "2"},
                                                       {exiIsencao, "3"},
                                                       {exiExportacao, "4"},
                                                       {exiImunidade, "5"},
                                                       {exiSuspensaDecisaoJudicial, "6"},
                                                       {exiSuspensaProcessoAdministrativo, "7"},
                                                       {exiISSFixo, "8"}};
// trNone has a code of its own, "0", so it survives a round trip, while an empty text fails and
// gives trRPS. Keep trNone off the first row, or it becomes the fallback.
const TTabela<TTipoRPS> kTipoRPS = {
    {trRPS, "1"}, {trNFConjugada, "2"}, {trCupom, "3"}, {trNone, "0"}};
// Written in lower case but read in either case: "TT" gives tsTibutadaNoTomador, which is written
// back as "tt".
const TTabela<TSituacaoTrib> kSituacaoTrib = {{tsTributadaNoPrestador, "tp"},
                                              {tsTibutadaNoTomador, "tt"},
                                              {tsIsenta, "is"},
                                              {tsImune, "im"},
                                              {tsNaoTributada, "nt"}};
// The letters are all different, so only the choice of first row affects a result: an unknown
// letter returns ttIsentaISS with ok false.
const TTabela<TTributacao> kTributacao = {
    {ttIsentaISS, "C"},         {ttNaoIncidencianoMunic, "E"}, {ttImune, "F"},
    {ttExigibilidadeSusp, "K"}, {ttNaoTributavel, "N"},        {ttTributavel, "T"},
    {ttTributavelFixo, "G"},    {ttTributavelSN, "H"},         {ttMEI, "M"}};
// tdNenhum is both the value of "1" and the fallback, so "1" and an unknown "8" return the same
// value and differ only in ok.
const TTabela<TTipoDeducao> kTipoDeducao = {
    {tdNenhum, "1"},        {tdMateriais, "2"},  {tdPercentual, "3"},   {tdValor, "4"},
    {tdPercMateriais, "5"}, {tdVeiculacao, "6"}, {tdIntermediacao, "7"}};

// The same lookup as Codigo, named for tables whose second column is a label; a value without a
// row again gives an empty string.
template <class E>
std::string Texto(const TTabela<E>& t, E v) {
  return Codigo(t, v);
}

}  // namespace

std::string TRAZeROVaZProvider::SimNaoToStr(TnfseSimNao t) { return Codigo(kSimNao, t); }
TnfseSimNao TRAZeROVaZProvider::StrToSimNao(bool& ok, const std::string& s) {
  return Valor(kSimNaoLeitura, ok, s);
}
// Not a table lookup: any value other than snSim is labelled "Não".
std::string TRAZeROVaZProvider::SimNaoDescricao(TnfseSimNao t) {
  return t == snSim ? "Sim" : "Não";
}

std::string TRAZeROVaZProvider::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return Codigo(kRegime, t);
}
// Codes are compared as text, not as numbers: "7" gives retLucroReal, but "07" matches no row and
// gives retNenhum with ok false.
TnfseRegimeEspecialTributacao TRAZeROVaZProvider::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return Valor(kRegime, ok, s);
}
// retNenhum has no row, so its label is empty. The numbers in the labels are typed by hand to
// agree with kRegime, so a new regime needs a row in both tables.
std::string TRAZeROVaZProvider::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  // Built on the first call and kept for later ones; the language makes that first initialisation
  // thread-safe. The other label tables work the same way.
  static const TTabela<TnfseRegimeEspecialTributacao> d = {
      {retMicroempresaMunicipal, "1 - Microempresa municipal"},
      {retEstimativa, "2 - Estimativa"},
      {retSociedadeProfissionais, "3 - Sociedade de profissionais"},
      {retCooperativa, "4 - Cooperativa"},
      {retMicroempresarioIndividual, "5 - Microempresário Individual (MEI)"},
      {retMicroempresarioEmpresaPP, "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
      {retLucroReal, "7 - Lucro Real"},
      {retLucroPresumido, "8 - Lucro Presumido"},
      {retSimplesNacional, "9 - Simples Nacional"},
      {retImune, "10 - Imune"},
      {retEmpresaIndividualRELI, "11 - Empresa Individual de Resp. Limitada (EIRELI)"},
      {retEmpresaPP, "12 - Empresa de Pequeno Porte (EPP)"},
      {retMicroEmpresario, "13 - Microempresário"},
      {retOutros, "14 - Outros/Sem Vinculo"}};
  return Texto(d, t);
}

std::string TRAZeROVaZProvider::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  return Codigo(kSituacaoTributaria, t);
}
TnfseSituacaoTributaria TRAZeROVaZProvider::StrToSituacaoTributaria(bool& ok,
                                                                    const std::string& s) {
  return Valor(kSituacaoTributaria, ok, s);
}
// stNenhum has no label and gives an empty string, as its code does.
std::string TRAZeROVaZProvider::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  static const TTabela<TnfseSituacaoTributaria> d = {
      {stRetencao, "1 - Sim"}, {stNormal, "2 - Não"}, {stSubstituicao, "3 - Substituição"}};
  return Texto(d, t);
}

std::string TRAZeROVaZProvider::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return Codigo(kResponsavel, t);
}
TnfseResponsavelRetencao TRAZeROVaZProvider::StrToResponsavelRetencao(bool& ok,
                                                                      const std::string& s) {
  return Valor(kResponsavel, ok, s);
}
// The leading number belongs to the label and is not always the code written: rtPrestador shows "3
// - Prestador" here, while ResponsavelRetencaoToStr gives an empty string for it. Do not derive a
// code from this text.
std::string TRAZeROVaZProvider::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) {
  static const TTabela<TnfseResponsavelRetencao> d = {{rtTomador, "1 - Tomador"},
                                                      {rtPrestador, "3 - Prestador"},
                                                      {rtIntermediario, "2 - Intermediário"}};
  return Texto(d, t);
}

// Only a label is provided for this enumeration here, with no code table beside it. Its using enum
// sits inside the method, which keeps short names such as no1 out of the rest of the file.
std::string TRAZeROVaZProvider::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  using enum TnfseNaturezaOperacao;
  // The number shown cannot be worked out from the enumerator's name: no51 shows "5.1", but no52
  // shows "9" and no59 shows "7". Look it up here instead of computing it. A value missing from
  // the table gets an empty label.
  static const TTabela<TnfseNaturezaOperacao> d = {
      {no1, "1 - Tributação no município"},
      {no2, "2 - Tributação fora do município"},
      {no3, "3 - Isenção"},
      {no4, "4 - Imune"},
      {no5, "5 - Exigibilidade susp. por decisão judicial"},
      {no6, "6 - Exigibilidade susp. por proced. adm."},
      {no51, "5.1 - Tributacao No Municipio com retenção de ISS"},
      {no52, "9 - Tributacao No Municipio Sem Retenção de ISS"},
      {no58, "5.8 - Não tributável"},
      {no59, "7 - Simples Nacional (Dentro Estado)"},
      {no61, "6.1 - Tributacao No Municipio Com Retenção de ISS"},
      {no62, "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
      {no63, "6.3 - Tributação fora do municipio com retenção de ISS"},
      {no64, "6.4 - Tributacao fora do municipio sem retenção de ISS"},
      {no68, "6.8 - Não tributável"},
      {no69, "8 - Simples Nacional (Fora Estado)"},
      {no78, "7.8 - Não tributável"},
      {no79, "7.9 - Imposto recolhido pelo regime único de arrecadação"},
      {no101, "101 - ISS devido no município"},
      {no103, "103 - ISENTO"},
      {no106, "106 - ISS FIXO"},
      {no107, "107 - ISS devido para o Municipio (Simples Nacional)"},
      {no108, "108 - ISS devido para outro Muinicipio (Simples Nacional)"},
      {no110, "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)"},
      {no111, "111 - ISS RECOLHIDO NO PROJETO"},
      {no112, "112 - ISS NÃO TRIBUTÁVEL"},
      {no113, "113 - Nota Eletronica Avulsa"},
      {no114, "104 - ISS devido para origem prestado outro Município"},
      {no115, "115 - ISS devido para municipio, prestado em outro municipio"},
      {no121, "121 - ISS Fixo (Sociedade de Profissionais)"},
      {no201, "201 - ISS retido pelo tomador ou intermediário do serviço"},
      {no301, "301 - Operação imune, isenta ou não tributada"},
      {no501, "501 - ISS devido no município (Simples Nacional)"},
      {no511, "511 - Prestação de serviço no município - iss mensal sem retenção na fonte"},
      {no512, "512 - Prestação de serviço no município - iss mensal com retenção na fonte"},
      {no515, "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte"},
      {no521, "521 - Construção civil - no município - iss mensal sem retenção na fonte"},
      {no522, "522 - Construção civil - no município - iss mensal com retenção na fonte"},
      {no539, "539 - Prestacao de serviço - recolhimento antecipado"},
      {no541, "541 - MEI (Simples Nacional)"},
      {no549, "549 - Prestacao de serviço - isento ou imune - nao tributavel"},
      {no601, "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)"},
      {no611, "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte"},
      {no612, "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte"},
      {no613,
       "613 - Prestação de serviço em outro município - iss mensal devido no local da "
       "prestaçâo"},
      {no615,
       "615 - Prestação de serviço em outro município - devido em outro município - "
       "semretenção na fonte"},
      {no621, "621 - Construção civil - outro município - iss mensal sem retenção na fonte"},
      {no622, "622 - Construção civil - em outro município - iss mensal com retenção na fonte"},
      {no701, "701 - Operação imune, isenta ou não tributada (Simples Nacional)"},
      {no711, "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte"},
      {no712, "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte"},
      {no901, "901 - ISS retido ou sujeito à substituição tributária devido no município"},
      {no902, "902 - ISS retido ou sujeito à substituição tributária devido para outro município"},
      {no911, "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção"},
      {no912, "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção"},
      {no921, "921 - ISS a ser recolhido pelo prestador do serviço"},
      {no931, "931 - Serviço imune, isento ou não tributado"},
      {no951,
       "951 - ISS retido ou sujeito à substituição tributária no município (prestador "
       "optante pelo Simples Nacional)"},
      {no952,
       "952 - ISS retido ou sujeito à substituição tributária, devido para outro "
       "município (prestador optante pelo Simples"},
      {no971,
       "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo "
       "Simples Nacional)"},
      {no981,
       "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples "
       "Nacional)"},
      {no991, "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"}};
  return Texto(d, t);
}

std::string TRAZeROVaZProvider::TipoPessoaToStr(TTipoPessoa t) { return Codigo(kTipoPessoa, t); }
TTipoPessoa TRAZeROVaZProvider::StrToTipoPessoa(bool& ok, const std::string& s) {
  return Valor(kTipoPessoa, ok, s);
}

std::string TRAZeROVaZProvider::ExigibilidadeISSToStr(TnfseExigibilidadeISS t) {
  return Codigo(kExigibilidade, t);
}
// An empty or unknown text returns exiExigivel with ok false, so check ok before using the value.
TnfseExigibilidadeISS TRAZeROVaZProvider::StrToExigibilidadeISS(bool& ok, const std::string& s) {
  return Valor(kExigibilidade, ok, s);
}
// Each label repeats the number of its row in kExigibilidade; a change to one table has to be made
// in the other too.
std::string TRAZeROVaZProvider::ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) {
  static const TTabela<TnfseExigibilidadeISS> d = {
      {exiExigivel, "1 - Exigível"},
      {exiNaoIncidencia, "2 - Não Incidência"},
      {exiIsencao, "3 - Isenção"},
      {exiExportacao, "4 - Exportação"},
      {exiImunidade, "5 - Imunidade"},
      {exiSuspensaDecisaoJudicial, "6 - Suspensa Decisao Judicial"},
      {exiSuspensaProcessoAdministrativo, "7 - Suspensa Processo Administrativo"},
      {exiISSFixo, "8 - ISS Fixo"}};
  return Texto(d, t);
}

std::string TRAZeROVaZProvider::TipoRPSToStr(TTipoRPS t) { return Codigo(kTipoRPS, t); }
TTipoRPS TRAZeROVaZProvider::StrToTipoRPS(bool& ok, const std::string& s) {
  return Valor(kTipoRPS, ok, s);
}

std::string TRAZeROVaZProvider::SituacaoTribToStr(TSituacaoTrib t) {
  return Codigo(kSituacaoTrib, t);
}
TSituacaoTrib TRAZeROVaZProvider::StrToSituacaoTrib(bool& ok, const std::string& s) {
  return Valor(kSituacaoTrib, ok, s);
}

std::string TRAZeROVaZProvider::TributacaoToStr(TTributacao t) { return Codigo(kTributacao, t); }
TTributacao TRAZeROVaZProvider::StrToTributacao(bool& ok, const std::string& s) {
  return Valor(kTributacao, ok, s);
}
// The letter that opens each label is the code from kTributacao, repeated by hand, so the two
// tables must be edited together.
std::string TRAZeROVaZProvider::TributacaoDescricao(TTributacao t) {
  static const TTabela<TTributacao> d = {
      {ttIsentaISS, "C - Isenta de ISS"},
      {ttNaoIncidencianoMunic, "E - Não Incidência no Município"},
      {ttImune, "F - Imune"},
      {ttExigibilidadeSusp, "K - Exigibilidade Susp.Dec.J/Proc.A"},
      {ttNaoTributavel, "N - Não Tributável"},
      {ttTributavel, "T - Tributável"},
      {ttTributavelFixo, "G - Tributável Fixo"},
      {ttTributavelSN, "H - Tributável S.N."},
      {ttMEI, "M - Micro Empreendedor Individual(MEI)"}};
  return Texto(d, t);
}

std::string TRAZeROVaZProvider::TipoDeducaoToStr(TTipoDeducao t) { return Codigo(kTipoDeducao, t); }
TTipoDeducao TRAZeROVaZProvider::StrToTipoDeducao(bool& ok, const std::string& s) {
  return Valor(kTipoDeducao, ok, s);
}
