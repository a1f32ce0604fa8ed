#pragma once
// The enumerations that only the transport documents use (CT-e model 57, CT-e OS 67, GTV-e 64,
// layouts 2.00 to 4.00), with the codes under which their XML, INI form and services know them;
// the service kinds with their keys in the service-address table and their request schemas; the
// schema stems; the version and model texts; and the CT-e reader of event codes.
//
// Value to code (...ParaTexto) gives the empty text for a value without a row. Code to value
// (TextoPara...) compares without regard to letter case and without trimming, the last matching
// row decides, and with no match `ok` comes back false and the result is the table's first
// value. Nothing here raises. The shared mechanism is TTabelaCodigos of dfe/xml/pcnConversao.h.
//
// The event-code converter is not registered by static initialisation: whoever reads CT-e events
// through the shared registry (the CT-e component, a program's start) calls
// RegistrarConversorTpEventoCTe() first; calling it again changes nothing.
//
// Everything of the CT-e model lives in namespace `cte`, apart from the NF-e namesakes.

#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/xml/pcnConversao.h"

namespace cte {

// ---------------------------------------------------------------------------------------------
// Versions, models, services and schemas

enum class TVersaoCTe : std::uint8_t { ve200, ve300, ve400 };
std::string VersaoCTeParaTexto(TVersaoCTe t);
TVersaoCTe TextoParaVersaoCTe(bool& ok, std::string_view s);
// 2, 3 or 4 exactly (no tolerance); any other number gives ve200 with `ok` false.
TVersaoCTe NumeroParaVersaoCTe(bool& ok, double d);
// 2.0, 3.0 or 4.0; 0 for an ordinal outside the enumeration.
double VersaoCTeParaNumero(TVersaoCTe t);
// The versaoModal attribute of infModal: the layout's text for one of the six modals, empty
// otherwise.
std::string VersaoModalParaTexto(TVersaoCTe t, TpcteModal m);

enum class TModeloCTe : std::uint8_t { moCTe, moCTeOS, moGTVe };
std::string ModeloCTeParaTexto(TModeloCTe t);
TModeloCTe TextoParaModeloCTe(bool& ok, std::string_view s);
// "CTeOS", "GTVe", else "CTe": what goes before service and section names.
std::string ModeloCTeParaPrefixo(TModeloCTe t);

// Kinds of CT-e web-service call.
enum class TLayOutCTe : std::uint8_t {
  LayCTeRecepcao,
  LayCTeRetRecepcao,
  LayCTeCancelamento,
  LayCTeInutilizacao,
  LayCTeConsulta,
  LayCTeStatusServico,
  LayCTeCadastro,
  LayCTeEvento,
  LayCTeEventoAN,
  LayCTeDistDFeInt,
  LayCTeRecepcaoOS,
  LayCTeRecepcaoSinc,
  LayCTeRecepcaoGTVe
};

// Schemas of the CT-e messages, events and modals; the file stem is the name without "sch".
enum class TSchemaCTe : std::uint8_t {
  schErro,
  schCTe,
  schCTeOS,
  schGTVe,
  schcancCTe,
  schInutCTe,
  schEventoCTe,
  schconsReciCTe,
  schconsSitCTe,
  schconsStatServCTe,
  schconsCad,
  schcteModalAereo,
  schcteModalAquaviario,
  schcteModalDutoviario,
  schcteModalFerroviario,
  schcteModalRodoviario,
  schcteMultiModal,
  schevEPECCTe,
  schevCancCTe,
  schevRegMultimodal,
  schevCCeCTe,
  schdistDFeInt,
  schcteModalRodoviarioOS,
  schevPrestDesacordo,
  schevGTV,
  schevCECTe,
  schevCancCECTe,
  schevCancPrestDesacordo,
  schevIECTe,
  schevCancIECTe
};

// The key of the service in the service-address table ("CTeRecepcao").
std::string LayOutCTeParaServico(TLayOutCTe t);
TLayOutCTe ServicoParaLayOutCTe(bool& ok, std::string_view s);
// The schema of the service's request; schErro for a value outside the table.
TSchemaCTe LayOutCTeParaSchemaCTe(TLayOutCTe t);
// The schema file stem ("consStatServCTe", "Erro"); empty for an ordinal outside the enumeration.
std::string SchemaCTeParaTexto(TSchemaCTe t);

// What the CT-e component is busy with (no codes).
enum class TStatusZUZaCTe : std::uint8_t {
  stCTeIdle,
  stCTeStatusServico,
  stCTeRecepcao,
  stCTeRetRecepcao,
  stCTeConsulta,
  stCTeCancelamento,
  stCTeInutilizacao,
  stCTeRecibo,
  stCTeCadastro,
  stCTeEmail,
  stCTeCCe,
  stCTeEvento,
  stCTeDistDFeInt,
  stCTeEnvioWebService
};

// ---------------------------------------------------------------------------------------------
// Document fields

// ide/forPag (layout 2.00).
enum class TpcteFormaPagamento : std::uint8_t { fpPago, fpAPagar, fpOutros };
std::string FormaPagamentoParaTexto(TpcteFormaPagamento t);
TpcteFormaPagamento TextoParaFormaPagamento(bool& ok, std::string_view s);

// ide/tpCTe.
enum class TpcteTipoCTe : std::uint8_t {
  tcNormal,
  tcComplemento,
  tcAnulacao,
  tcSubstituto,
  tcGTVe
};
std::string TipoCTeParaTexto(TpcteTipoCTe t);
TpcteTipoCTe TextoParaTipoCTe(bool& ok, std::string_view s);

// ide/tpServ; there is no code "5".
enum class TpcteTipoServico : std::uint8_t {
  tsNormal,
  tsSubcontratacao,
  tsRedespacho,
  tsIntermediario,
  tsMultimodal,
  tsTranspPessoas,
  tsTranspValores,
  tsExcessoBagagem,
  tsGTV
};
std::string TipoServicoParaTexto(TpcteTipoServico t);
TpcteTipoServico TextoParaTipoServico(bool& ok, std::string_view s);

// ide/retira.
enum class TpcteRetira : std::uint8_t { rtSim, rtNao };
std::string RetiraParaTexto(TpcteRetira t);
TpcteRetira TextoParaRetira(bool& ok, std::string_view s);

// toma of the taker groups (toma03, toma3, toma, toma4, tomaTerceiro).
enum class TpcteTomador : std::uint8_t {
  tmRemetente,
  tmExpedidor,
  tmRecebedor,
  tmDestinatario,
  tmOutros
};
std::string TomadorParaTexto(TpcteTomador t);
TpcteTomador TextoParaTomador(bool& ok, std::string_view s);

// rodo/lota.
enum class TpcteLotacao : std::uint8_t { ltNao, ltSim };
std::string LotacaoParaTexto(TpcteLotacao t);
TpcteLotacao TextoParaLotacao(bool& ok, std::string_view s);

// aquav/direc.
enum class TpcteDirecao : std::uint8_t { drNorte, drLeste, drSul, drOeste };
std::string DirecaoParaTexto(TpcteDirecao t);
TpcteDirecao TextoParaDirecao(bool& ok, std::string_view s);

// ferrov/tpTraf.
enum class TpcteTipoTrafego : std::uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
std::string TipoTrafegoParaTexto(TpcteTipoTrafego t);
TpcteTipoTrafego TextoParaTipoTrafego(bool& ok, std::string_view s);

// compl/Entrega tpPer; tdNaoInformado ("N") means no delivery group.
enum class TpcteTipoDataPeriodo : std::uint8_t {
  tdSemData,
  tdNaData,
  tdAteData,
  tdApartirData,
  tdNoPeriodo,
  tdNaoInformado
};
std::string TipoDataPeriodoParaTexto(TpcteTipoDataPeriodo t);
TpcteTipoDataPeriodo TextoParaTipoDataPeriodo(bool& ok, std::string_view s);

// compl/Entrega tpHor; thNaoInformado ("N") means no delivery group.
enum class TpcteTipoHorarioIntervalo : std::uint8_t {
  thSemHorario,
  thNoHorario,
  thAteHorario,
  thApartirHorario,
  thNoIntervalo,
  thNaoInformado
};
std::string TipoHorarioIntervaloParaTexto(TpcteTipoHorarioIntervalo t);
TpcteTipoHorarioIntervalo TextoParaTipoHorarioIntervalo(bool& ok, std::string_view s);

// infDoc/infOutros/tpDoc.
enum class TpcteTipoDocumento : std::uint8_t {
  tdDeclaracao,
  tdDutoviario,
  tdCFeSAT,
  tdNFCe,
  tdOutros
};
std::string TipoDocumentoParaTexto(TpcteTipoDocumento t);
TpcteTipoDocumento TextoParaTipoDocumento(bool& ok, std::string_view s);

// docAnt/idDocAntPap/tpDoc.
enum class TpcteTipoDocumentoAnterior : std::uint8_t {
  daCTRC,
  daCTAC,
  daACT,
  daNF7,
  daNF27,
  daCAN,
  daCTMC,
  daATRE,
  daDTA,
  daCAI,
  daCCPI,
  daCA,
  daTIF,
  daBL,
  daOutros
};
std::string TipoDocumentoAnteriorParaTexto(TpcteTipoDocumentoAnterior t);
TpcteTipoDocumentoAnterior TextoParaTipoDocumentoAnterior(bool& ok, std::string_view s);

// rodo/veic/tpProp.
enum class TpcteTipoPropriedade : std::uint8_t { tpProprio, tpTerceiro };
std::string TipoPropriedadeParaTexto(TpcteTipoPropriedade t);
TpcteTipoPropriedade TextoParaTipoPropriedade(bool& ok, std::string_view s);

// ferrov/trafMut respFat and ferrEmi.
enum class TpcteTrafegoMutuo : std::uint8_t { tmOrigem, tmDestino };
std::string TrafegoMutuoParaTexto(TpcteTrafegoMutuo t);
TpcteTrafegoMutuo TextoParaTrafegoMutuo(bool& ok, std::string_view s);

// multimodal/indNegociavel.
enum class TpcnindNegociavel : std::uint8_t { inNaoNegociavel, inNegociavel };
std::string IndNegociavelParaTexto(TpcnindNegociavel t);
TpcnindNegociavel TextoParaIndNegociavel(bool& ok, std::string_view s);

// rodo/veic/tpVeic.
enum class TpcteTipoVeiculo : std::uint8_t { tvTracao, tvReboque };
std::string TipoVeiculoParaTexto(TpcteTipoVeiculo t);
TpcteTipoVeiculo TextoParaTipoVeiculo(bool& ok, std::string_view s);

// seg/respSeg.
enum class TpcteRspSeg : std::uint8_t {
  rsRemetente,
  rsExpedidor,
  rsRecebedor,
  rsDestinatario,
  rsEmitenteCTe,
  rsTomadorServico
};
std::string RspSegParaTexto(TpcteRspSeg t);
TpcteRspSeg TextoParaRspSeg(bool& ok, std::string_view s);

// GTV-e detGTV/infEspecie/tpEspecie (also the GTV event).
enum class TEspecie : std::uint8_t { teNumerario, teCheque, teMoeda, teOutros };
std::string EspecieParaTexto(TEspecie t);
TEspecie TextoParaEspecie(bool& ok, std::string_view s);

// aereo/natCarga/cInfManu: two-digit codes in layouts 3.00 and 4.00, one-digit codes in 2.00,
// where imPI965 to imPI970 have none.
enum class TpInfManu : std::uint8_t {
  imCEEAV,
  imAPCDEA,
  imSAC,
  imAPDENR,
  imAPQI,
  imGSR,
  imNR,
  imAPCC,
  imAAGA,
  imPI965,
  imPI966,
  imPI967,
  imPI968,
  imPI969,
  imPI970,
  imOUTRO
};
std::string InfManuParaTexto(TpInfManu t);
TpInfManu TextoParaInfManu(bool& ok, std::string_view s);
std::string InfManuV200ParaTexto(TpInfManu t);
TpInfManu TextoParaInfManuV200(bool& ok, std::string_view s);

// peri/infTotAP/uniAP.
enum class TpUniMed : std::uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
std::string UniMedParaTexto(TpUniMed t);
TpUniMed TextoParaUniMed(bool& ok, std::string_view s);

// rodoOS/infFretamento/tpFretamento; tfNenhum (empty code) means no group. The third value is
// spelled with tp, as the layouts' tables have it.
enum class TtpFretamento : std::uint8_t { tfNenhum, tfEventual, tpContinuo };
std::string TpFretamentoParaTexto(TtpFretamento t);
TtpFretamento TextoParaTpFretamento(bool& ok, std::string_view s);

// infGTVe/Comp/tpComp.
enum class TtpComp : std::uint8_t {
  tcCustodia,
  tcEmbarque,
  tcTempodeespera,
  tcMalote,
  tcAdValorem,
  tcOutros
};
std::string TpCompParaTexto(TtpComp t);
TtpComp TextoParaTpComp(bool& ok, std::string_view s);

// infEspecie/tpNumerario.
enum class TtpNumerario : std::uint8_t { tnNacional, tnEstrangeiro };
std::string TpNumerarioParaTexto(TtpNumerario t);
TtpNumerario TextoParaTpNumerario(bool& ok, std::string_view s);

// emit/CRT; crtNenhum (empty code) when not given.
enum class TCRT : std::uint8_t {
  crtNenhum,
  crtSimplesNacional,
  crtSimplesExcessoReceita,
  crtRegimeNormal,
  crtSimplesNacionalMEI
};
std::string CRTParaTexto(TCRT t);
TCRT TextoParaCRT(bool& ok, std::string_view s);

// tpMotivo of the failed-delivery event.
enum class TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
std::string TpMotivoParaTexto(TtpMotivo t);
TtpMotivo TextoParaTpMotivo(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------------------------
// Event codes

// The CT-e family's event-code converter (the shape of TStrToTpEvento): teNaoMapeado with `ok`
// false for a code it does not know; "-99999" is teNaoMapeado with `ok` true.
TpcnTpEvento TextoParaTipoEventoCTe(bool& ok, std::string_view s);

// Registers TextoParaTipoEventoCTe under "CTe" in the shared registry; the first registration
// under that name (in any letter case) stays. Safe from any thread.
void RegistrarConversorTpEventoCTe();

}  // namespace cte
