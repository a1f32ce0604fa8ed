#pragma once
// The enumerations of the national NFS-e standard with the codes of its DPS and NFS-e elements,
// its event types (code and description) and the kinds of municipal parameter it answers for.
//
// Same rules as nfse/tables/ConversaoNFSe.h: one code table each, text compared whole without
// regard to ASCII letter case, a text that is no code gives the first row's value with `ok` false,
// a value without a code gives the empty text. Codes are texts: "1" is not "01". The one exception
// is the event type: a text that is no event code gives teNenhum (never a cancellation).

#include <cstdint>
#include <string>
#include <string_view>

enum class TtpEmit : std::uint8_t { tePrestador, teTomador, teIntermediario };
std::string TpEmitToStr(TtpEmit t);
TtpEmit StrToTpEmit(bool& ok, std::string_view s);

enum class TOptanteSN : std::uint8_t { osnNaoOptante, osnOptanteMEI, osnOptanteMEEPP };
std::string OptanteSNToStr(TOptanteSN t);
TOptanteSN StrToOptanteSN(bool& ok, std::string_view s);

enum class TRegimeApuracaoSN : std::uint8_t {
  raFederaisMunicipalpeloSN,
  raFederaisSN,
  raFederaisMunicipalforaSN
};
std::string RegimeApuracaoSNToStr(TRegimeApuracaoSN t);
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, std::string_view s);

enum class TcMotivo : std::uint8_t {
  cmDesenquadramento,
  cmEnquadramento,
  cmInclusao,
  cmExclusao,
  cmRejeicao,
  cmOutros
};
std::string CMotivoToStr(TcMotivo t);
TcMotivo StrToCMotivo(bool& ok, std::string_view s);

enum class TmdPrestacao : std::uint8_t {
  mpDesconhecido,
  mpTransfronteirico,
  mpConsumoBrasil,
  mpPresencaComercialExterior,
  mpMovimentoTempPessoasFisicas
};
std::string MdPrestacaoToStr(TmdPrestacao t);
TmdPrestacao StrToMdPrestacao(bool& ok, std::string_view s);

enum class TvincPrest : std::uint8_t {
  vpSemVinculo,
  vpControlada,
  vpControladora,
  vpColigada,
  vpMatriz,
  vpFilial,
  vpOutro
};
std::string VincPrestToStr(TvincPrest t);
TvincPrest StrToVincPrest(bool& ok, std::string_view s);

enum class TmecAFComexP : std::uint8_t {
  mapsDesconhecido,
  mapsNenhum,
  mapsACC,
  mapsACE,
  mapsBNDESPos,
  mapsBNDESPre,
  mapsFGE,
  mapsPROEXEqual,
  mapsPROEXFinanc
};
std::string MecAFComexPToStr(TmecAFComexP t);
TmecAFComexP StrToMecAFComexP(bool& ok, std::string_view s);

enum class TmecAFComexT : std::uint8_t {
  matsDesconhecido,
  matsNenhum,
  matsAdmPublica,
  matsAlugueis,
  matsArredondamento,
  matsComissao,
  matsDespesas,
  matsEventosFIFASubsidiaria,
  matsEventosFIFA,
  matsFretes,
  matsMaterialAeronautico,
  matsPromocaoBens,
  matsPromocaoTuristicos,
  matsPromocaoBrasilExt,
  matsPromocaoServicoExt,
  matsRECINE,
  matsRECOPA,
  matsPatentes,
  matsREICOMP,
  matsREIDI,
  matsREPENEC,
  matsREPES,
  matsRETAERO,
  matsRETID,
  matsRoyalties,
  matsServicosAvaliacao,
  matsZPE
};
std::string MecAFComexTToStr(TmecAFComexT t);
TmecAFComexT StrToMecAFComexT(bool& ok, std::string_view s);

enum class TMovTempBens : std::uint8_t {
  mtDesconhecido,
  mtNao,
  mtVincDeclImport,
  mtVincDeclExport
};
std::string MovTempBensToStr(TMovTempBens t);
TMovTempBens StrToMovTempBens(bool& ok, std::string_view s);

enum class Tcateg : std::uint8_t {
  cLocacao,
  cSubLocacao,
  cArrendamento,
  cDireitoPassagem,
  cPermissao
};
std::string CategToStr(Tcateg t);
Tcateg StrToCateg(bool& ok, std::string_view s);

enum class Tobjeto : std::uint8_t { oFerrovia, oRodovia, oPostes, oCabos, oDutos, oCondutos };
std::string ObjetoToStr(Tobjeto t);
Tobjeto StrToObjeto(bool& ok, std::string_view s);

enum class TcategVeic : std::uint8_t {
  cvDesconhecido,
  cvAutomovel,
  cvCaminhao,
  cvAutomovelComSemiReboque,
  cvCaminhaoComSemiReboque,
  cvAutomovelComReboque,
  cvCaminhaoComReboque,
  cvCaminhaoTratorComSemiReboque,
  cvMotocicleta,
  cvVeiculoEspecial,
  cvVeiculoIsento
};
std::string CategVeicToStr(TcategVeic t);
TcategVeic StrToCategVeic(bool& ok, std::string_view s);

// Value to code only.
enum class Trodagem : std::uint8_t { trSimples, trDupla };
std::string RodagemToStr(Trodagem t);

enum class TtpDedRed : std::uint8_t {
  drAlimentacao,
  drMateriais,
  drProducaoExt,
  drReembolso,
  drRepasseConsorciado,
  drRepassePlanoSaude,
  drServicos,
  drSubEmpreitada,
  drOutrasDeducoes
};
std::string TpDedRedToStr(TtpDedRed t);
TtpDedRed StrToTpDedRed(bool& ok, std::string_view s);

enum class TtribISSQN : std::uint8_t {
  tiOperacaoTributavel,
  tiExportacao,
  tiNaoIncidencia,
  tiImunidade
};
std::string TribISSQNToStr(TtribISSQN t);
TtribISSQN StrToTribISSQN(bool& ok, std::string_view s);

enum class TtpImunidade : std::uint8_t {
  timImunidade,
  timPatrimonio,
  timTemplos,
  timPatrimonioPartidos,
  timLivros,
  timFonogramas
};
std::string TpImunidadeToStr(TtpImunidade t);
TtpImunidade StrToTpImunidade(bool& ok, std::string_view s);

enum class TtpRetISSQN : std::uint8_t {
  trNaoRetido,
  trRetidoPeloTomador,
  trRetidoPeloIntermediario
};
std::string TpRetISSQNToStr(TtpRetISSQN t);
TtpRetISSQN StrToTpRetISSQN(bool& ok, std::string_view s);

enum class TtpBM : std::uint8_t { tbAliquota, tbReducaoBC, tbIsencao };
std::string TpBMToStr(TtpBM t);
TtpBM StrToTpBM(bool& ok, std::string_view s);

enum class TtpSusp : std::uint8_t { tsDecisaoJudicial, tsProcessoAdm };
std::string TpSuspToStr(TtpSusp t);
TtpSusp StrToTpSusp(bool& ok, std::string_view s);

enum class TCST : std::uint8_t {
  cst00,
  cst01,
  cst02,
  cst03,
  cst04,
  cst05,
  cst06,
  cst07,
  cst08,
  cst09
};
std::string CSTToStr(TCST t);
TCST StrToCST(bool& ok, std::string_view s);

enum class TtpRetPisCofins : std::uint8_t { trpcRetido, trpcNaoRetido };
std::string TpRetPisCofinsToStr(TtpRetPisCofins t);
TtpRetPisCofins StrToTpRetPisCofins(bool& ok, std::string_view s);

// Only indNao has a code ("0"): with indSim the writer puts pTotTribSN in place of indTotTrib.
enum class TindTotTrib : std::uint8_t { indNao, indSim };
std::string IndTotTribToStr(TindTotTrib t);
TindTotTrib StrToIndTotTrib(bool& ok, std::string_view s);

// Code to value only: fields of the returned note's infNFSe, which the writer never writes.
enum class TambGer : std::uint8_t { agPrefeitura, agSistemaNacional };
TambGer StrToAmbGer(bool& ok, std::string_view s);

enum class TtpEmis : std::uint8_t { tePadraoNacional, teProprio };
TtpEmis StrToTpEmis(bool& ok, std::string_view s);

enum class TprocEmi : std::uint8_t { peWebService, peWebFisco, peAppFisco };
TprocEmi StrToProcEmi(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------------------------
// Event types and municipal parameters

// teNenhum stands for no particular event type: it has neither code nor description.
enum class TtpEvento : std::uint8_t {
  teCancelamento,
  teCancelamentoSubstituicao,
  teAnaliseParaCancelamento,
  teCancelamentoDeferido,
  teCancelamentoIndeferido,
  teConfirmacaoPrestador,
  teConfirmacaoTomador,
  teConfirmacaoIntermediario,
  teConfirmacaoTacita,
  teRejeicaoPrestador,
  teRejeicaoTomador,
  teRejeicaoIntermediario,
  teAnulacaoRejeicao,
  teCancelamentoPorOficio,
  teBloqueioPorOficio,
  teDesbloqueioPorOficio,
  teNenhum
};
// "e101101" ...; the empty text for teNenhum.
std::string TpEventoNFSeToStr(TtpEvento t);
// The value whose code equals the text ignoring letter case, with `ok` true; any other text, the
// empty one and the six digits without the "e" included, gives teNenhum with `ok` false.
TtpEvento StrToTpEventoNFSe(bool& ok, std::string_view s);
// The text of the event's xDesc; the empty text for teNenhum.
std::string TpEventoNFSeDescricao(TtpEvento t);

enum class TParamMunic : std::uint8_t {
  pmAliquota,
  pmHistoricoAliquota,
  pmConvenio,
  pmRegimesEspeciais,
  pmRetencoes,
  pmBeneficios
};
// "Aliquota", "HistoricoAliquota", ...; the name of the saved copies of a parameter query.
std::string ParamMunicToStr(TParamMunic t);
