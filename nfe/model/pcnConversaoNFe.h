#pragma once
// The enumerations that only the NF-e uses, with the codes under which the NF-e layout and the
// tax authority's services know them; the service kinds with their service names and request
// schemas; the schema identifiers with their file stems and event codes; and the NF-e reader of
// event codes, registered under "NFe" in the shared event-type registry when the program starts.
//
// Value to code (…ParaTexto) gives the empty text for a value without a row. Code to value
// (TextoPara…) compares without regard to case, the last matching row decides, and with no match
// `ok` comes back false and the result is the table's first value. Nothing here raises.

#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/xml/pcnConversao.h"

enum class TpcnFinalidadeNFe : std::uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
std::string FinalidadeNFeParaTexto(TpcnFinalidadeNFe t);
TpcnFinalidadeNFe TextoParaFinalidadeNFe(bool& ok, std::string_view s);

enum class TpcnModeloDF : std::uint8_t { moNFe, moNFCe };
std::string ModeloDFParaTexto(TpcnModeloDF t);
TpcnModeloDF TextoParaModeloDF(bool& ok, std::string_view s);
// The document kind under which the service addresses are listed: "NFCe" for moNFCe, else "NFe".
std::string ModeloDFParaPrefixo(TpcnModeloDF t);

enum class TpcnVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };
std::string VersaoDFParaTexto(TpcnVersaoDF t);
// 2.0, 3.0, 3.1 or 4.0; 0 for an ordinal outside the enumeration.
double VersaoDFParaNumero(TpcnVersaoDF t);
// Ranges: below 3 ve200, from 3 ve300, from 3.1 ve310, from 4 ve400; each bound is compared
// with kToleranciaVersao, so the number read from "3.10" is ve310. `ok` is true for every
// number; a NaN gives ve200 with `ok` false.
TpcnVersaoDF NumeroParaVersaoDF(bool& ok, double d);

// Layout versions held as binary numbers compare as the decimals they name.
inline constexpr double kToleranciaVersao = 1e-6;
// <0, 0 or >0 as version a is below, equal to or above version b.
int CompararVersao(double a, double b);

enum class TpcnVersaoQrCode : std::uint8_t { veqr000, veqr100, veqr200 };
std::string VersaoQrCodeParaTexto(TpcnVersaoQrCode t);
// 0, 1 or 2; 0 for an ordinal outside the enumeration.
int VersaoQrCodeParaNumero(TpcnVersaoQrCode t);

enum class TpcnTipoOperacao : std::uint8_t {
  toVendaConcessionaria,
  toFaturamentoDireto,
  toVendaDireta,
  toOutros
};
std::string TipoOperacaoParaTexto(TpcnTipoOperacao t);
TpcnTipoOperacao TextoParaTipoOperacao(bool& ok, std::string_view s);

enum class TpcnCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
std::string CondicaoVeiculoParaTexto(TpcnCondicaoVeiculo t);
TpcnCondicaoVeiculo TextoParaCondicaoVeiculo(bool& ok, std::string_view s);

enum class TpcnTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };
std::string TipoArmaParaTexto(TpcnTipoArma t);
TpcnTipoArma TextoParaTipoArma(bool& ok, std::string_view s);

enum class TpcnIndEscala : std::uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
std::string IndEscalaParaTexto(TpcnIndEscala t);
TpcnIndEscala TextoParaIndEscala(bool& ok, std::string_view s);

enum class TpcnModalidadeFrete : std::uint8_t {
  mfContaEmitente,
  mfContaDestinatario,
  mfContaTerceiros,
  mfProprioRemetente,
  mfProprioDestinatario,
  mfSemFrete
};
std::string ModalidadeFreteParaTexto(TpcnModalidadeFrete t);
TpcnModalidadeFrete TextoParaModalidadeFrete(bool& ok, std::string_view s);

enum class TAutorizacao : std::uint8_t { taNaoPermite, taPermite };
std::string AutorizacaoParaTexto(TAutorizacao t);
TAutorizacao TextoParaAutorizacao(bool& ok, std::string_view s);

enum class TindIntermed : std::uint8_t {
  iiSemOperacao,
  iiOperacaoSemIntermediador,
  iiOperacaoComIntermediador
};
std::string IndIntermedParaTexto(TindIntermed t);
TindIntermed TextoParaIndIntermed(bool& ok, std::string_view s);

enum class TtpAto : std::uint8_t {
  taNenhum,
  taTermoAcordo,
  taRegimeEspecial,
  taAutorizacaoEspecifica
};
std::string TipoAtoParaTexto(TtpAto t);
TtpAto TextoParaTipoAto(bool& ok, std::string_view s);

enum class TindImport : std::uint8_t { iiNacional, iiImportado };
std::string IndImportParaTexto(TindImport t);
TindImport TextoParaIndImport(bool& ok, std::string_view s);

enum class TmotRedAdRem : std::uint8_t { motTranspColetivo, motOutros };
std::string MotRedAdRemParaTexto(TmotRedAdRem t);
TmotRedAdRem TextoParaMotRedAdRem(bool& ok, std::string_view s);

// How the DANFE shows the payment forms (no codes).
enum class TpcnInformacoesDePagamento : std::uint8_t { eipNunca, eipAdicionais, eipQuadro };

// What the NF-e component is busy with (no codes).
enum class TStatusZUZaNFe : std::uint8_t {
  stIdle,
  stNFeStatusServico,
  stNFeRecepcao,
  stNFeRetRecepcao,
  stNFeConsulta,
  stNFeCancelamento,
  stNFeInutilizacao,
  stNFeRecibo,
  stNFeCadastro,
  stNFeEmail,
  stNFeCCe,
  stNFeEvento,
  stConsNFeDest,
  stDownloadNFe,
  stAdmCSCNFCe,
  stDistDFeInt,
  stEnvioWebService
};

// Schema identifiers; the file stem is the name without its leading "sch".
enum class TSchemaNFe : std::uint8_t {
  schErro,
  schNfe,
  schcancNFe,
  schInutNFe,
  schEnvCCe,
  schEnvEventoCancNFe,
  schEnvConfRecebto,
  schEnvEPEC,
  schconsReciNFe,
  schconsSitNFe,
  schconsStatServ,
  schconsCad,
  schenvEvento,
  schconsNFeDest,
  schdownloadNFe,
  schretEnviNFe,
  schadmCscNFCe,
  schdistDFeInt,
  scheventoEPEC,
  schCancSubst,
  schPedProrrog1,
  schPedProrrog2,
  schCanPedProrrog1,
  schCanPedProrrog2,
  schManifDestConfirmacao,
  schManifDestCiencia,
  schManifDestDesconhecimento,
  schManifDestOperNaoRealizada,
  schCompEntrega,
  schCancCompEntrega,
  schAtorInteressadoNFe
};
// File stem ("consStatServ"); empty text for an ordinal outside the enumeration.
std::string SchemaNFeParaTexto(TSchemaNFe t);
// Event code of an event schema ("e110110"); empty text for every other schema.
std::string SchemaEventoParaTexto(TSchemaNFe t);

// Kinds of NF-e web-service call.
enum class TLayOut : std::uint8_t {
  LayNfeRecepcao,
  LayNfeRetRecepcao,
  LayNfeCancelamento,
  LayNfeInutilizacao,
  LayNfeConsulta,
  LayNfeStatusServico,
  LayNfeCadastro,
  LayNFeCCe,
  LayNFeEvento,
  LayNFeEventoAN,
  LayNFeConsNFeDest,
  LayNFeDownloadNFe,
  LayNfeAutorizacao,
  LayNfeRetAutorizacao,
  LayAdministrarCSCNFCe,
  LayDistDFeInt,
  LayNFCeEPEC
};
// The name under which the service address table lists the service.
std::string LayOutParaServico(TLayOut t);
// "RecepcaoEvento", shared by three kinds, reads as LayNFeEventoAN (the last row).
TLayOut ServicoParaLayOut(bool& ok, std::string_view s);
// The schema that validates the service's request; schErro for a value outside the table.
TSchemaNFe LayOutParaSchemaNFe(TLayOut t);

// The NF-e family's event-code converter: teNaoMapeado with `ok` false for a code it does not
// know.
TpcnTpEvento TextoParaTipoEvento(bool& ok, std::string_view s);

// Registers TextoParaTipoEvento under "NFe". The unit does this by itself when the program
// starts; calling it again changes nothing.
void RegistrarConversorTpEventoNFe();
