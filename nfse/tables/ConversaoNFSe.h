#pragma once
// The enumerations of the NFS-e document model and of the municipal layouts, with the text codes
// that the providers' XML, the signed RPS strings, the services table and the INI texts carry.
//
// Every conversion is one code table of dfe/xml (TTabelaCodigos): text to value compares the whole
// text without regard to letter case (a fixed ASCII folding: no locale changes a result) and
// without trimming; a text that is no code gives the first row's value with `ok` false, so a
// caller that decides a document's content or state from a code checks `ok` and raises an alert.
// Value to text gives the empty text for a value without a code (an ordinal outside the type
// included). Nothing here raises or keeps state; any thread may call it.

#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------------------------
// Status, nature of the operation and payment condition

enum class TStatusRPS : std::uint8_t { srNormal, srCancelado };
std::string StatusRPSToStr(TStatusRPS t);
TStatusRPS StrToStatusRPS(bool& ok, std::string_view s);

// Code to value only: the situation of a note is read from replies.
enum class TStatusNFSe : std::uint8_t { snNormal, snCancelado, snSubstituido };
TStatusNFSe StrToStatusNFSe(bool& ok, std::string_view s);

// The code is the number of the value's name ("0", "17", "991").
enum class TnfseNaturezaOperacao : std::uint8_t {
  no0,
  no1,
  no2,
  no3,
  no4,
  no5,
  no6,
  no7,
  no8,
  no9,
  no10,
  no11,
  no12,
  no13,
  no14,
  no15,
  no17,
  no18,
  no50,
  no51,
  no52,
  no53,
  no54,
  no55,
  no56,
  no57,
  no58,
  no59,
  no60,
  no61,
  no62,
  no63,
  no64,
  no65,
  no66,
  no67,
  no68,
  no69,
  no70,
  no71,
  no72,
  no78,
  no79,
  no101,
  no102,
  no103,
  no104,
  no105,
  no106,
  no107,
  no108,
  no109,
  no110,
  no111,
  no112,
  no113,
  no114,
  no115,
  no116,
  no117,
  no118,
  no121,
  no200,
  no201,
  no300,
  no301,
  no400,
  no501,
  no511,
  no512,
  no515,
  no521,
  no522,
  no539,
  no541,
  no549,
  no551,
  no601,
  no611,
  no612,
  no613,
  no615,
  no616,
  no621,
  no622,
  no701,
  no711,
  no712,
  no901,
  no902,
  no911,
  no912,
  no921,
  no931,
  no951,
  no952,
  no971,
  no981,
  no991
};
std::string NaturezaOperacaoToStr(TnfseNaturezaOperacao t);
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, std::string_view s);

// Text codes "A_VISTA" ... and numeric codes; the debit card is "4" and the credit card "5".
enum class TnfseCondicaoPagamento : std::uint8_t {
  cpAVista,
  cpNaApresentacao,
  cpAPrazo,
  cpCartaoCredito,
  cpCartaoDebito
};
std::string CondicaoPagamentoToStr(TnfseCondicaoPagamento t);
TnfseCondicaoPagamento StrToCondicaoPagamento(bool& ok, std::string_view s);
std::string CondicaoPagamentoToNumero(TnfseCondicaoPagamento t);

// ---------------------------------------------------------------------------------------------
// Codes of the municipal layouts

enum class TTipoEmissao : std::uint8_t { teNormalNFSe, teContigenciaNFSe };
std::string TipoEmissaoNFSeToStr(TTipoEmissao t);

enum class TEmpreitadaGlobal : std::uint8_t { EgConstrucaoCivil, EgOutros };
std::string EmpreitadaGlobalToStr(TEmpreitadaGlobal t);

// The layout version of a provider ("1.00" ... "2.04").
enum class TVersaoNFSe : std::uint8_t {
  ve100,
  ve101,
  ve102,
  ve103,
  ve200,
  ve201,
  ve202,
  ve203,
  ve204
};
std::string VersaoNFSeToStr(TVersaoNFSe t);
TVersaoNFSe StrToVersaoNFSe(bool& ok, std::string_view s);

enum class TnfseFrete : std::uint8_t { tfPrestador, tfTomador };
std::string FreteToStr(TnfseFrete t);
TnfseFrete StrToFrete(bool& ok, std::string_view s);

// ttSimplesNacional and ttRetidonoMun have no code: they write as the empty text and no text
// reads as them.
enum class TTipoTributacaoRPS : std::uint8_t {
  ttTribnoMun,
  ttTribforaMun,
  ttTribnoMunIsento,
  ttTribforaMunIsento,
  ttTribnoMunImune,
  ttTribforaMunImune,
  ttTribnoMunSuspensa,
  ttTribforaMunSuspensa,
  ttExpServicos,
  ttSimplesNacional,
  ttRetidonoMun
};
std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t);
TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s);

enum class TnfseCanhoto : std::uint8_t { tcNenhum, tcCabecalho, tcRodape };
std::string CanhotoToStr(TnfseCanhoto t);

// regNenhum and frmNenhum write as the empty text.
enum class TRegRec : std::uint8_t {
  regNenhum,
  regMovimento,
  regCancelado,
  regIsento,
  regImune,
  regNaoIncidencia,
  regEstimativa,
  regSocLiberal,
  regSimplesNacional,
  regMEI
};
std::string RegRecToStr(TRegRec t);

enum class TFrmRec : std::uint8_t {
  frmNenhum,
  frmNormal,
  frmRetidoNaFonte,
  frmSimplesNacional,
  frmFixoAnual,
  frmSemRecolhimento,
  frmDevidoOutroMunicipio,
  frmFixoMensal
};
std::string FrmRecToStr(TFrmRec t);

enum class TOperacao : std::uint8_t {
  toSemDeducao,
  toComDeducaoMateriais,
  toImuneIsenta,
  toDevolucaoSimplesRemessa,
  toIntermediacao
};
std::string OperacaoToStr(TOperacao t);
TOperacao StrToOperacao(bool& ok, std::string_view s);

enum class TUnidade : std::uint8_t { tuHora, tuQtde };
std::string UnidadeToStr(TUnidade t);
TUnidade StrToUnidade(bool& ok, std::string_view s);

enum class TtpConsulta : std::uint8_t {
  tcPorNumero,
  tcPorFaixa,
  tcPorPeriodo,
  tcServicoPrestado,
  tcServicoTomado,
  tcPorCodigoVerificacao
};
std::string TpConsultaToStr(TtpConsulta t);
TtpConsulta StrToTpConsulta(bool& ok, std::string_view s);

enum class TtpPeriodo : std::uint8_t { tpEmissao, tpCompetencia };
TtpPeriodo StrToTpPeriodo(bool& ok, std::string_view s);

enum class TtpRetorno : std::uint8_t { trXml, trPDF };
TtpRetorno StrToTpRetorno(bool& ok, std::string_view s);

enum class TTipoLancamento : std::uint8_t {
  tlDevidoNoMunicPrestador,
  tlDevidoNoMunicTomador,
  tlSimplesNacional,
  tlIsentoImune,
  tlCancelado
};
std::string TipoLancamentoToStr(TTipoLancamento t);
TTipoLancamento StrToTipoLancamento(bool& ok, std::string_view s);

enum class TtpDocumento : std::uint8_t { tdNFSe, tdRPS };
std::string TpDocumentoToStr(TtpDocumento t);
TtpDocumento StrToTpDocumento(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------------------------
// Enumerations of the NFS-e component and its providers, declared here with the others; their
// codes, where they have any, belong to the providers (nfse/core).

enum class TnfseSimNao : std::uint8_t { snSim, snNao };
enum class TTipoRPS : std::uint8_t { trRPS, trNFConjugada, trCupom, trNone };
enum class TLayout : std::uint8_t { loABRASF, loProprio };
enum class TLayoutNFSe : std::uint8_t { lnfsProvedor, lnfsPadraoNacionalv1 };
enum class TAssinaturas : std::uint8_t { taConfigProvedor, taAssinar, taNaoAssinar };
enum class TmodoEnvio : std::uint8_t {
  meAutomatico,
  meLoteAssincrono,
  meLoteSincrono,
  meUnitario,
  meTeste
};
// The document kind a reader reports.
enum class TtpXML : std::uint8_t { txmlRPS, txmlNFSe, txmlEspelho };
// The web-service operation of a call.
enum class TMetodo : std::uint8_t {
  tmRecepcionar,
  tmConsultarSituacao,
  tmConsultarLote,
  tmConsultarNFSePorRps,
  tmConsultarNFSe,
  tmConsultarNFSePorFaixa,
  tmConsultarNFSeServicoPrestado,
  tmConsultarNFSeServicoTomado,
  tmCancelarNFSe,
  tmGerar,
  tmGerarLote,
  tmRecepcionarSincrono,
  tmSubstituirNFSe,
  tmAbrirSessao,
  tmFecharSessao,
  tmTeste,
  tmTodos,
  tmGerarToken,
  tmEnviarEvento,
  tmConsultarEvento,
  tmConsultarDFe,
  tmConsultarParam
};
// The status of the NFS-e component.
enum class TStatusRAVeZAZa : std::uint8_t {
  stNFSeIdle,
  stNFSeRecepcao,
  stNFSeConsultaSituacao,
  stNFSeConsulta,
  stNFSeCancelamento,
  stNFSeSubstituicao,
  stNFSeImprimir,
  stNFSeEmail,
  stNFSeAbrirSessao,
  stNFSeFecharSessao,
  stNFSeAguardaProcesso,
  stNFSeEnvioWebService,
  stNFSeGerarToken,
  stNFSeConsultarEvento,
  stNFSeConsultarDFe,
  stNFSeConsultarParam
};
