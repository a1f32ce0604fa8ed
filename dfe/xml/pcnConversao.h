#pragma once
// The enumerations shared by every fiscal document, with the text codes of the national layouts,
// and the one mechanism that turns them into codes and back.
//
// Every code table is an ordered list of rows (code, value). Code to value compares without
// regard to letter case and without trimming (" 1", "1 " and "01" are not "1"); every row is
// visited and the last matching row decides; with no match the flag `ok` comes back false and the
// result is the first row's value (the lenient reading the document readers rely on; callers that
// must not guess check `ok`). Value to code gives the code of the last row carrying the value and
// the empty text for a value without a row (so an ordinal outside the enumeration reads as
// "no code", never as a neighbour's code). Nothing here raises, except `TextoParaSchemaDFe`.
//
// In three tables (base mode of ICMS-ST, exemption reason, card brand) the ordinal 255 stands for
// "not given": the empty code reads as it and it writes back as the empty text.
//
// The event-type converter registry is filled while the program starts (each document family
// registers itself) and may then be read from any number of threads.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Generic lookups

// Equality of two codes ignoring the case of letters (ASCII and the accented letters of
// Windows-1252, written in UTF-8); nothing is trimmed.
bool CodigosIguais(std::string_view a, std::string_view b);

// Code to value over parallel lists of equal length. Lists of different lengths are a bug: only
// their common part is visited. An empty list gives a value-initialised T with `ok` false.
template <typename T>
T BuscarValorPorCodigo(bool& ok, std::string_view codigo, std::span<const std::string_view> codigos,
                       std::span<const T> valores) {
  assert(codigos.size() == valores.size() && "code and value lists differ in length");
  const std::size_t n = std::min(codigos.size(), valores.size());
  ok = false;
  std::size_t achado = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (CodigosIguais(codigos[i], codigo)) {
      achado = i;  // no early exit: the last matching row decides
      ok = true;
    }
  }
  if (ok) return valores[achado];
  return n > 0 ? valores[0] : T{};
}

template <typename T, std::size_t N>
T BuscarValorPorCodigo(bool& ok, std::string_view codigo,
                       const std::array<std::string_view, N>& codigos,
                       const std::array<T, N>& valores) {
  return BuscarValorPorCodigo<T>(ok, codigo, std::span<const std::string_view>(codigos),
                                 std::span<const T>(valores));
}

// Value to code over parallel lists; the last row carrying the value decides; empty text when no
// row carries it.
template <typename T>
std::string BuscarCodigoPorValor(const T& valor, std::span<const std::string_view> codigos,
                                 std::span<const T> valores) {
  assert(codigos.size() == valores.size() && "code and value lists differ in length");
  const std::size_t n = std::min(codigos.size(), valores.size());
  std::string_view resultado;
  for (std::size_t i = 0; i < n; ++i) {
    if (valores[i] == valor) resultado = codigos[i];
  }
  return std::string(resultado);
}

template <typename T, std::size_t N>
std::string BuscarCodigoPorValor(const T& valor, const std::array<std::string_view, N>& codigos,
                                 const std::array<T, N>& valores) {
  return BuscarCodigoPorValor<T>(valor, std::span<const std::string_view>(codigos),
                                 std::span<const T>(valores));
}

// An ordered code table written row by row, so that codes and values cannot fall out of step.
//   constexpr auto kTab = TabelaCodigos<TEnum>({{"1", TEnum::a}, {"2", TEnum::b}});
template <typename T, std::size_t N>
struct TTabelaCodigos {
  std::array<std::string_view, N> Codigos{};
  std::array<T, N> Valores{};

  std::string Codigo(const T& valor) const { return BuscarCodigoPorValor(valor, Codigos, Valores); }
  T Valor(bool& ok, std::string_view codigo) const {
    return BuscarValorPorCodigo(ok, codigo, Codigos, Valores);
  }
};

template <typename T, std::size_t N>
constexpr TTabelaCodigos<T, N> TabelaCodigos(const std::pair<std::string_view, T> (&linhas)[N]) {
  TTabelaCodigos<T, N> t;
  for (std::size_t i = 0; i < N; ++i) {
    t.Codigos[i] = linhas[i].first;
    t.Valores[i] = linhas[i].second;
  }
  return t;
}

// The ordinal that three tables use for "not given".
inline constexpr std::uint8_t kOrdinalNaoInformado = 255;
template <typename E>
constexpr E ValorNaoInformado() {
  return static_cast<E>(kOrdinalNaoInformado);
}

// ---------------------------------------------------------------------------------------------
// State acronyms (the 27 states)

// Exact, case-sensitive; -1 for an acronym that is no state's.
int SiglaUFParaCodigo(std::string_view sigla);
// Empty text for a code that is no state's.
std::string CodigoParaSiglaUF(int codigo);

// ---------------------------------------------------------------------------------------------
// General document codes

enum class TpcnTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
std::string TipoAmbienteParaCodigo(TpcnTipoAmbiente t);
TpcnTipoAmbiente CodigoParaTipoAmbiente(bool& ok, std::string_view s);

enum class TpcnTipoEmissao : std::uint8_t {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine
};
std::string TipoEmissaoParaCodigo(TpcnTipoEmissao t);
TpcnTipoEmissao CodigoParaTipoEmissao(bool& ok, std::string_view s);

enum class TpcnTipoImpressao : std::uint8_t {
  tiSemGeracao,
  tiRetrato,
  tiPaisagem,
  tiSimplificado,
  tiNFCe,
  tiMsgEletronica
};
std::string TipoImpressaoParaCodigo(TpcnTipoImpressao t);
TpcnTipoImpressao CodigoParaTipoImpressao(bool& ok, std::string_view s);

enum class TpcnProcessoEmissao : std::uint8_t {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco
};
std::string ProcessoEmissaoParaCodigo(TpcnProcessoEmissao t);
TpcnProcessoEmissao CodigoParaProcessoEmissao(bool& ok, std::string_view s);

enum class TpcnIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
std::string IndicadorPagamentoParaCodigo(TpcnIndicadorPagamento t);
TpcnIndicadorPagamento CodigoParaIndicadorPagamento(bool& ok, std::string_view s);

enum class TpcnTipoNFe : std::uint8_t { tnEntrada, tnSaida };
std::string TipoNFeParaCodigo(TpcnTipoNFe t);
TpcnTipoNFe CodigoParaTipoNFe(bool& ok, std::string_view s);

enum class TpcnDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };
std::string DestinoOperacaoParaCodigo(TpcnDestinoOperacao t);
TpcnDestinoOperacao CodigoParaDestinoOperacao(bool& ok, std::string_view s);

enum class TpcnConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };
std::string ConsumidorFinalParaCodigo(TpcnConsumidorFinal t);
TpcnConsumidorFinal CodigoParaConsumidorFinal(bool& ok, std::string_view s);

enum class TpcnPresencaComprador : std::uint8_t {
  pcNao,
  pcPresencial,
  pcInternet,
  pcTeleatendimento,
  pcEntregaDomicilio,
  pcPresencialForaEstabelecimento,
  pcOutros
};
std::string PresencaCompradorParaCodigo(TpcnPresencaComprador t);
TpcnPresencaComprador CodigoParaPresencaComprador(bool& ok, std::string_view s);

// Also the taker's indIEToma of the transport document.
enum class TpcnindIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };
std::string IndIEDestParaCodigo(TpcnindIEDest t);
TpcnindIEDest CodigoParaIndIEDest(bool& ok, std::string_view s);

enum class TpcnECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
std::string ECFModRefParaCodigo(TpcnECFModRef t);
TpcnECFModRef CodigoParaECFModRef(bool& ok, std::string_view s);

// Declared here, converted nowhere in this layer.
enum class TpcnFormatoGravacao : std::uint8_t { fgXML, fgTXT };
enum class TpcnTagAssinatura : std::uint8_t {
  taSempre,
  taNunca,
  taSomenteSeAssinada,
  taSomenteParaNaoAssinada
};
enum class TForcarGeracaoTag : std::uint8_t {
  fgtNunca,
  fgtSomenteProducao,
  fgtSomenteHomologacao,
  fgtSempre
};
enum class TDetFormato : std::uint8_t { tdetInteger, tdetMascara };
enum class TpcnPercentualTributos : std::uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum class TPosRecibo : std::uint8_t { prCabecalho, prRodape, prEsquerda };
enum class TPosReciboLayout : std::uint8_t { prlPadrao, prlBarra };
enum class TpcnImprimeDescAcrescItem : std::uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum class TpcnTamanhoPapel : std::uint8_t { tpA4, tpA4_2vias, tpA5 };
enum class TImprimirUnidQtdeValor : std::uint8_t {
  iuComercial,
  iuTributavel,
  iuComercialETributavel
};
enum class TpcnindISSRet : std::uint8_t { iirSim, iirNao };

// ---------------------------------------------------------------------------------------------
// Tax situation codes

enum class TpcnOrigemMercadoria : std::uint8_t {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70,
  oeReservadoParaUsoFuturo,
  oeVazio
};
std::string OrigemMercadoriaParaCodigo(TpcnOrigemMercadoria t);
TpcnOrigemMercadoria CodigoParaOrigemMercadoria(bool& ok, std::string_view s);

// The partition (cstPart10, cstPart90), ST-transfer (cstRep41, cstRep60) and other-state
// (cstICMSOutraUF) values are written as their plain two-digit situation but read only from the
// pseudo-codes "10part", "90part", "41rep", "60rep" and "91".
enum class TpcnCSTIcms : std::uint8_t {
  cstVazio,
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  cstICMSOutraUF,
  cstICMSSN,
  cstPart10,
  cstPart90,
  cstRep41,
  cstRep60,
  cst02,
  cst15,
  cst53,
  cst61
};
std::string CSTIcmsParaCodigo(TpcnCSTIcms t);
TpcnCSTIcms CodigoParaCSTIcms(bool& ok, std::string_view s);
// Suffix of the ICMS group's identifier (written after "N"); empty where the group has none.
std::string CSTIcmsParaIdGrupo(TpcnCSTIcms t);
std::string CSTIcmsParaDescricao(TpcnCSTIcms t);

enum class TpcnCSOSNIcms : std::uint8_t {
  csosnVazio,
  csosn101,
  csosn102,
  csosn103,
  csosn201,
  csosn202,
  csosn203,
  csosn300,
  csosn400,
  csosn500,
  csosn900
};
std::string CSOSNIcmsParaCodigo(TpcnCSOSNIcms t);
TpcnCSOSNIcms CodigoParaCSOSNIcms(bool& ok, std::string_view s);
// The CSOSN whose group carries the value ("ICMSSN" + code), and that group's identifier suffix.
std::string CSOSNParaCodigoGrupo(TpcnCSOSNIcms t);
std::string CSOSNParaIdGrupo(TpcnCSOSNIcms t);

enum class TpcnDeterminacaoBaseIcms : std::uint8_t {
  dbiMargemValorAgregado,
  dbiPauta,
  dbiPrecoTabelado,
  dbiValorOperacao,
  dbiNenhum
};
std::string DeterminacaoBaseIcmsParaCodigo(TpcnDeterminacaoBaseIcms t);
TpcnDeterminacaoBaseIcms CodigoParaDeterminacaoBaseIcms(bool& ok, std::string_view s);

// Ordinal 255: not given.
enum class TpcnDeterminacaoBaseIcmsST : std::uint8_t {
  dbisPrecoTabelado,
  dbisListaNegativa,
  dbisListaPositiva,
  dbisListaNeutra,
  dbisMargemValorAgregado,
  dbisPauta,
  dbisValordaOperacao
};
std::string DeterminacaoBaseIcmsSTParaCodigo(TpcnDeterminacaoBaseIcmsST t);
TpcnDeterminacaoBaseIcmsST CodigoParaDeterminacaoBaseIcmsST(bool& ok, std::string_view s);

// Ordinal 255: not given.
enum class TpcnMotivoDesoneracaoICMS : std::uint8_t {
  mdiTaxi,
  mdiDeficienteFisico,
  mdiProdutorAgropecuario,
  mdiFrotistaLocadora,
  mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio,
  mdiSuframa,
  mdiVendaOrgaosPublicos,
  mdiOutros,
  mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor,
  mdiOrgaoFomento,
  mdiOlimpiadaRio2016,
  mdiSolicitadoFisco
};
std::string MotivoDesoneracaoICMSParaCodigo(TpcnMotivoDesoneracaoICMS t);
TpcnMotivoDesoneracaoICMS CodigoParaMotivoDesoneracaoICMS(bool& ok, std::string_view s);

enum class TpcnCstIpi : std::uint8_t {
  ipi00,
  ipi49,
  ipi50,
  ipi99,
  ipi01,
  ipi02,
  ipi03,
  ipi04,
  ipi05,
  ipi51,
  ipi52,
  ipi53,
  ipi54,
  ipi55
};
std::string CstIpiParaCodigo(TpcnCstIpi t);
TpcnCstIpi CodigoParaCstIpi(bool& ok, std::string_view s);

enum class TpcnCstPis : std::uint8_t {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99
};
std::string CstPisParaCodigo(TpcnCstPis t);
TpcnCstPis CodigoParaCstPis(bool& ok, std::string_view s);

enum class TpcnCstCofins : std::uint8_t {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99
};
std::string CstCofinsParaCodigo(TpcnCstCofins t);
TpcnCstCofins CodigoParaCstCofins(bool& ok, std::string_view s);

enum class TIndSomaPISST : std::uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
std::string IndSomaPISSTParaCodigo(TIndSomaPISST t);
TIndSomaPISST CodigoParaIndSomaPISST(bool& ok, std::string_view s);

enum class TIndSomaCOFINSST : std::uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
std::string IndSomaCOFINSSTParaCodigo(TIndSomaCOFINSST t);
TIndSomaCOFINSST CodigoParaIndSomaCOFINSST(bool& ok, std::string_view s);

// crtRegimeNormal is written "3"; the empty code reads as it too.
enum class TpcnCRT : std::uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
std::string CRTParaCodigo(TpcnCRT t);
TpcnCRT CodigoParaCRT(bool& ok, std::string_view s);

// Declared in the reverse order of the codes: itSomaTotalNFe is ordinal 0 and code "1".
enum class TpcnIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
std::string IndicadorTotalParaCodigo(TpcnIndicadorTotal t);
TpcnIndicadorTotal CodigoParaIndicadorTotal(bool& ok, std::string_view s);

enum class TpcnISSQNcSitTrib : std::uint8_t {
  ISSQNcSitTribVazio,
  ISSQNcSitTribNORMAL,
  ISSQNcSitTribRETIDA,
  ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
std::string ISSQNcSitTribParaCodigo(TpcnISSQNcSitTrib t);
TpcnISSQNcSitTrib CodigoParaISSQNcSitTrib(bool& ok, std::string_view s);

// RTISSNenhum is declared last but is the first row (the fallback).
enum class TpcnRegTribISSQN : std::uint8_t {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum
};
std::string RegTribISSQNParaCodigo(TpcnRegTribISSQN t);
TpcnRegTribISSQN CodigoParaRegTribISSQN(bool& ok, std::string_view s);

enum class TpcnindISS : std::uint8_t {
  iiExigivel,
  iiNaoIncidencia,
  iiIsencao,
  iiExportacao,
  iiImunidade,
  iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
std::string IndISSParaCodigo(TpcnindISS t);
TpcnindISS CodigoParaIndISS(bool& ok, std::string_view s);

enum class TpcnindIncentivo : std::uint8_t { iiSim, iiNao };
std::string IndIncentivoParaCodigo(TpcnindIncentivo t);
TpcnindIncentivo CodigoParaIndIncentivo(bool& ok, std::string_view s);

enum class TpcnIndicadorProcesso : std::uint8_t {
  ipSEFAZ,
  ipJusticaFederal,
  ipJusticaEstadual,
  ipSecexRFB,
  ipOutros
};
std::string IndicadorProcessoParaCodigo(TpcnIndicadorProcesso t);
TpcnIndicadorProcesso CodigoParaIndicadorProcesso(bool& ok, std::string_view s);
std::string IndicadorProcessoParaDescricao(TpcnIndicadorProcesso t);

// ---------------------------------------------------------------------------------------------
// Payment, card, import and CSC codes

enum class TpcnFormaPagamento : std::uint8_t {
  fpDinheiro,
  fpCheque,
  fpCartaoCredito,
  fpCartaoDebito,
  fpCreditoLoja,
  fpValeAlimentacao,
  fpValeRefeicao,
  fpValePresente,
  fpValeCombustivel,
  fpDuplicataMercantil,
  fpBoletoBancario,
  fpDepositoBancario,
  fpPagamentoInstantaneo,
  fpTransfBancario,
  fpProgramaFidelidade,
  fpSemPagamento,
  fpRegimeEspecial,
  fpOutro
};
std::string FormaPagamentoParaCodigo(TpcnFormaPagamento t);
TpcnFormaPagamento CodigoParaFormaPagamento(bool& ok, std::string_view s);
// For fpOutro the payment's own description (xPag) when it is not empty; otherwise the table's.
std::string FormaPagamentoParaDescricao(TpcnFormaPagamento t, std::string_view xPag = {});

// Ordinal 255: no brand.
enum class TpcnBandeiraCartao : std::uint8_t {
  bcVisa,
  bcMasterCard,
  bcAmericanExpress,
  bcSorocred,
  bcDinersClub,
  bcElo,
  bcHipercard,
  bcAura,
  bcCabal,
  bcAlelo,
  bcBanesCard,
  bcCalCard,
  bcCredz,
  bcDiscover,
  bcGoodCard,
  bcGreenCard,
  bcHiper,
  bcJcB,
  bcMais,
  bcMaxVan,
  bcPolicard,
  bcRedeCompras,
  bcSodexo,
  bcValeCard,
  bcVerocheque,
  bcVR,
  bcTicket,
  bcOutros
};
std::string BandeiraCartaoParaCodigo(TpcnBandeiraCartao t);
TpcnBandeiraCartao CodigoParaBandeiraCartao(bool& ok, std::string_view s);
std::string BandeiraCartaoParaDescricao(TpcnBandeiraCartao t);

enum class TtpIntegra : std::uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
std::string TpIntegraParaCodigo(TtpIntegra t);
TtpIntegra CodigoParaTpIntegra(bool& ok, std::string_view s);

enum class TpcnTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
std::string TipoIntermedioParaCodigo(TpcnTipoIntermedio t);
TpcnTipoIntermedio CodigoParaTipoIntermedio(bool& ok, std::string_view s);

enum class TpcnTipoViaTransp : std::uint8_t {
  tvMaritima,
  tvFluvial,
  tvLacustre,
  tvAerea,
  tvPostal,
  tvFerroviaria,
  tvRodoviaria,
  tvConduto,
  tvMeiosProprios,
  tvEntradaSaidaFicta,
  tvCourier,
  tvEmMaos,
  tvPorReboque
};
std::string TipoViaTranspParaCodigo(TpcnTipoViaTransp t);
TpcnTipoViaTransp CodigoParaTipoViaTransp(bool& ok, std::string_view s);

enum class TpcnIndOperacao : std::uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
std::string IndOperacaoParaCodigo(TpcnIndOperacao t);
TpcnIndOperacao CodigoParaIndOperacao(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------------------------
// Event types, event-code converters and document schemas

// The event types of every document family. Several families use one code for different events,
// so code to value goes through the family's converter (TextoParaTipoEventoDFe).
enum class TpcnTpEvento : std::uint8_t {
  teNaoMapeado,
  teCCe,
  teCancelamento,
  teManifDestConfirmacao,
  teManifDestCiencia,
  teManifDestDesconhecimento,
  teManifDestOperNaoRealizada,
  teEncerramento,
  teEPEC,
  teInclusaoCondutor,
  teMultiModal,
  teRegistroPassagem,
  teRegistroPassagemBRId,
  teEPECNFe,
  teRegistroCTe,
  teRegistroPassagemNFeCancelado,
  teRegistroPassagemNFeRFID,
  teCTeCancelado,
  teMDFeCancelado,
  teVistoriaSuframa,
  tePedProrrog1,
  tePedProrrog2,
  teCanPedProrrog1,
  teCanPedProrrog2,
  teEventoFiscoPP1,
  teEventoFiscoPP2,
  teEventoFiscoCPP1,
  teEventoFiscoCPP2,
  teRegistroPassagemNFe,
  teConfInternalizacao,
  teCTeAutorizado,
  teMDFeAutorizado,
  tePrestDesacordo,
  teGTV,
  teMDFeAutorizado2,
  teNaoEmbarque,
  teMDFeCancelado2,
  teMDFeAutorizadoComCTe,
  teRegPasNfeProMDFe,
  teRegPasNfeProMDFeCte,
  teRegPasAutMDFeComCte,
  teCancelamentoMDFeAutComCTe,
  teAverbacaoExportacao,
  teAutCteComplementar,
  teCancCteComplementar,
  teCTeSubstituicao,
  teCTeAnulacao,
  teLiberacaoEPEC,
  teLiberacaoPrazoCanc,
  teAutorizadoRedespacho,
  teautorizadoRedespIntermed,
  teAutorizadoSubcontratacao,
  teautorizadoServMultimodal,
  teCancSubst,
  teAlteracaoPoltrona,
  teComprEntrega,
  teCancComprEntrega,
  teInclusaoDFe,
  teAutorizadoSubstituicao,
  teAutorizadoAjuste,
  teLiberacaoPrazoCancelado,
  tePagamentoOperacao,
  teExcessoBagagem,
  teEncerramentoFisco,
  teComprEntregaNFe,
  teCancComprEntregaNFe,
  teAtorInteressadoNFe,
  teComprEntregaCTe,
  teCancComprEntregaCTe,
  teConfirmaServMDFe,
  teAlteracaoPagtoServMDFe,
  teCancPrestDesacordo,
  teInsucessoEntregaCTe,
  teCancInsucessoEntregaCTe
};

// The six-digit code ("-99999" for teNaoMapeado); empty text for an ordinal outside the
// enumeration.
std::string TpEventoParaCodigo(TpcnTpEvento t);
// The short name, used as a folder name; empty text for the values without one (and for an
// ordinal outside the enumeration).
std::string TpEventoParaNome(TpcnTpEvento t);

// A document family's converter from an event code to the shared event type.
using TStrToTpEvento = TpcnTpEvento (*)(bool& ok, std::string_view s);

struct TStrToTpEventoDFe {
  TStrToTpEvento StrToTpEventoMethod = nullptr;
  std::string NomeDFe;  // upper case
};

// Adds the converter under the upper-cased name unless the name is registered already (the first
// registration stays). A null converter is ignored. Safe to call from any thread.
void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe);
// Converts through the converter registered under the name (case-insensitive). With no converter
// under that name: teNaoMapeado with `ok` false.
TpcnTpEvento TextoParaTipoEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe);
// The same conversion under the name the transport-document layer knows it by.
inline TpcnTpEvento CodigoParaTpEventoPorDFe(bool& ok, std::string_view s,
                                             std::string_view nomeDFe) {
  return TextoParaTipoEventoDFe(ok, s, nomeDFe);
}

enum class TSchemaDFe : std::uint8_t {
  schresNFe,
  schresEvento,
  schprocNFe,
  schprocEventoNFe,
  schresCTe,
  schprocCTe,
  schprocCTeOS,
  schprocEventoCTe,
  schresMDFe,
  schprocMDFe,
  schprocEventoMDFe,
  schresBPe,
  schprocBPe,
  schprocEventoBPe,
  schprocGTVe
};
// The schema of a docZip's schema attribute ("resNFe_v1.01.xsd"): the part before the first "_",
// prefixed with "sch" unless it starts so, matched with the value names ignoring case. Raises
// std::runtime_error "\"schresXYZ\" não é um valor TSchemaDFe válido." when none matches.
TSchemaDFe TextoParaSchemaDFe(std::string_view s);
// The value's name ("schresNFe"); empty text for an ordinal outside the enumeration.
std::string SchemaDFeParaTexto(TSchemaDFe t);

enum class TpcnTipoAutor : std::uint8_t {
  taEmpresaEmitente,
  taEmpresaDestinataria,
  taEmpresa,
  taFisco,
  taRFB,
  taOutros
};
std::string TipoAutorParaCodigo(TpcnTipoAutor t);
TpcnTipoAutor CodigoParaTipoAutor(bool& ok, std::string_view s);

// Code to value only: the situation is read from distributed summaries and never written.
enum class TSituacaoDFe : std::uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };
TSituacaoDFe CodigoParaSituacaoDFe(bool& ok, std::string_view s);

// ---------------------------------------------------------------------------------------------
// Transport-document codes

enum class TpcteTipoRodado : std::uint8_t {
  trNaoAplicavel,
  trTruck,
  trToco,
  trCavaloMecanico,
  trVAN,
  trUtilitario,
  trOutros
};
std::string TipoRodadoParaCodigo(TpcteTipoRodado t);
TpcteTipoRodado CodigoParaTipoRodado(bool& ok, std::string_view s);

enum class TpcteTipoCarroceria : std::uint8_t {
  tcNaoAplicavel,
  tcAberta,
  tcFechada,
  tcGraneleira,
  tcPortaContainer,
  tcSider
};
std::string TipoCarroceriaParaCodigo(TpcteTipoCarroceria t);
TpcteTipoCarroceria CodigoParaTipoCarroceria(bool& ok, std::string_view s);

enum class TpcteModeloNF : std::uint8_t { moNF011AAvulsa, moNFProdutor };
std::string ModeloNFParaCodigo(TpcteModeloNF t);
TpcteModeloNF CodigoParaModeloNF(bool& ok, std::string_view s);

enum class TpcteModal : std::uint8_t {
  mdRodoviario,
  mdAereo,
  mdAquaviario,
  mdFerroviario,
  mdDutoviario,
  mdMultimodal
};
std::string ModalParaCodigo(TpcteModal t);
TpcteModal CodigoParaModal(bool& ok, std::string_view s);

enum class TpcteProp : std::uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
std::string TipoProprietarioParaCodigo(TpcteProp t);
TpcteProp CodigoParaTipoProprietario(bool& ok, std::string_view s);

enum class TUnidMed : std::uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
std::string UnidMedParaCodigo(TUnidMed t);
TUnidMed CodigoParaUnidMed(bool& ok, std::string_view s);

enum class TTipoNavegacao : std::uint8_t { tnInterior, tnCabotagem };
std::string TipoNavegacaoParaCodigo(TTipoNavegacao t);
TTipoNavegacao CodigoParaTipoNavegacao(bool& ok, std::string_view s);

enum class TpcnUnidTransp : std::uint8_t {
  utRodoTracao,
  utRodoReboque,
  utNavio,
  utBalsa,
  utAeronave,
  utVagao,
  utOutros
};
std::string UnidTranspParaCodigo(TpcnUnidTransp t);
TpcnUnidTransp CodigoParaUnidTransp(bool& ok, std::string_view s);

enum class TpcnUnidCarga : std::uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
std::string UnidCargaParaCodigo(TpcnUnidCarga t);
TpcnUnidCarga CodigoParaUnidCarga(bool& ok, std::string_view s);

// tiSim is ordinal 0 and code "1".
enum class TIndicador : std::uint8_t { tiSim, tiNao };
std::string IndicadorParaCodigo(TIndicador t);
TIndicador CodigoParaIndicador(bool& ok, std::string_view s);
