/*
 * Prints the DACTE, event and voiding reports by copying model data into named in-memory data sets
 * that a report template reads. The constructor builds the sets once from Definicoes. A print then
 * loads the template, hands it the sets, refills them through the Preencher methods, prepares the
 * pages and applies the margins, and after that shows, prints or exports the result. CTE, Evento
 * and Inutilizacao point at objects owned elsewhere and are set just before the fill that reads
 * them. FTipoEvento carries the event type from the event fill to the band handler, which runs
 * during preparation.
 */
#include "cte/component/ZUZaCTeDACTEFR.h"

#include <filesystem>
#include <utility>

#include "cte/component/internal/DACTeFormatacao.h"
#include "cte/model/pcteConversaoCTe.h"
#include "dfe/core/DANFeFormatacao.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportPrint.h"

using namespace cte;

namespace {

using FT = TReportFieldType;
using TCampo = TReportFieldDef;
using TDefinicao = TReportDataSetDef;

// Field list of the party sets built from it, created once on first use. A text field gives its
// size and the other types give 0. PreencherParte writes by these names, so a field renamed here
// must be renamed there as well; the recipient's own list calls the taxpayer number CNPJCPF, not
// CNPJ.
const std::vector<TCampo>& CamposParte() {
  static const std::vector<TCampo> c = {
      {"CNPJ", FT::ftString, 18},    {"XNome", FT::ftString, 60}, {"XFant", FT::ftString, 60},
      {"XLgr", FT::ftString, 60},    {"Nro", FT::ftString, 60},   {"XCpl", FT::ftString, 60},
      {"XBairro", FT::ftString, 60}, {"CMun", FT::ftString, 7},   {"XMun", FT::ftString, 60},
      {"UF", FT::ftString, 2},       {"CEP", FT::ftString, 9},    {"CPais", FT::ftString, 4},
      {"XPais", FT::ftString, 60},   {"Fone", FT::ftString, 15},  {"IE", FT::ftString, 20},
      {"IM", FT::ftString, 15},      {"IEST", FT::ftString, 20},  {"CRT", FT::ftString, 1}};
  return c;
}

// One record layout serves all event types. The columns up to dhRegEvento are filled for each
// event printed. After them, corrections use grupoAlterado to nroItemAlterado, the delivery proof
// uses dhEntrega to longitude, and its cancellation uses nProtCE. The reason and correction texts
// are blobs and so give no size here.
const std::vector<TCampo>& CamposEventos() {
  static const std::vector<TCampo> c = {{"DescricaoTipoEvento", FT::ftString, 150},
                                        {"Modelo", FT::ftString, 2},
                                        {"Serie", FT::ftString, 3},
                                        {"Numero", FT::ftString, 9},
                                        {"MesAno", FT::ftString, 5},
                                        {"Barras", FT::ftString, 44},
                                        {"ChaveAcesso", FT::ftString, 60},
                                        {"cOrgao", FT::ftInteger, 0},
                                        {"tpAmb", FT::ftString, 100},
                                        {"dhEvento", FT::ftDateTime, 0},
                                        {"TipoEvento", FT::ftString, 6},
                                        {"DescEvento", FT::ftString, 100},
                                        {"nSeqEvento", FT::ftInteger, 0},
                                        {"versaoEvento", FT::ftString, 10},
                                        {"cStat", FT::ftInteger, 0},
                                        {"xMotivo", FT::ftString, 100},
                                        {"nProt", FT::ftString, 20},
                                        {"dhRegEvento", FT::ftDateTime, 0},
                                        {"xJust", FT::ftBlob, 0},
                                        {"xCondUso", FT::ftBlob, 0},
                                        {"grupoAlterado", FT::ftBlob, 0},
                                        {"campoAlterado", FT::ftBlob, 0},
                                        {"valorAlterado", FT::ftBlob, 0},
                                        {"nroItemAlterado", FT::ftInteger, 0},
                                        {"dhEntrega", FT::ftDateTime, 0},
                                        {"nDoc", FT::ftString, 20},
                                        {"xNome", FT::ftString, 60},
                                        {"latitude", FT::ftFloat, 0},
                                        {"longitude", FT::ftFloat, 0},
                                        {"nProtCE", FT::ftString, 15}};
  return c;
}

// Used twice: Definicoes takes it for the constructor, and PreencherInutilizacao defines the set
// again with it before each fill. One list keeps both definitions equal.
const std::vector<TCampo>& CamposInutilizacao() {
  static const std::vector<TCampo> c = {
      {"ID", FT::ftString, 44},       {"CNPJ", FT::ftString, 20},    {"nProt", FT::ftString, 20},
      {"Modelo", FT::ftInteger, 0},   {"Serie", FT::ftInteger, 0},   {"Ano", FT::ftInteger, 0},
      {"nCTIni", FT::ftInteger, 0},   {"nCTFin", FT::ftInteger, 0},  {"xJust", FT::ftString, 50},
      {"versao", FT::ftString, 20},   {"TpAmb", FT::ftString, 32},   {"verAplic", FT::ftString, 20},
      {"cStat", FT::ftInteger, 0},    {"xMotivo", FT::ftString, 50}, {"cUF", FT::ftString, 2},
      {"dhRecbto", FT::ftDateTime, 0}};
  return c;
}

// The contract: data sets in registration order, fields in definition order. The five parties
// share one field list ("Destinatario" has its own).
const std::vector<TDefinicao>& Definicoes() {
  // The Preencher methods look sets up by these names and use the result at once, so a name they
  // pass to DataSet must stand in this table. The order counts too: the constructor fills FOrdem
  // from it, and EntregarAoRelatorio receives the sets in that order.
  static const std::vector<TDefinicao> defs = {
      {"Identificacao",
       {{"Versao", FT::ftString, 4},
        {"Id", FT::ftString, 44},
        {"Chave", FT::ftString, 60},
        {"CUF", FT::ftString, 2},
        {"CCT", FT::ftString, 9},
        {"CFOP", FT::ftString, 4},
        {"NatOp", FT::ftString, 60},
        {"forPag", FT::ftString, 50},
        {"Mod_", FT::ftString, 2},
        {"Serie", FT::ftString, 3},
        {"NCT", FT::ftString, 11},
        {"dhEmi", FT::ftDateTime, 0},
        {"TpImp", FT::ftString, 1},
        {"TpEmis", FT::ftString, 50},
        {"CDV", FT::ftString, 1},
        {"TpAmb", FT::ftString, 1},
        {"TpCT", FT::ftString, 50},
        {"ProcEmi", FT::ftString, 1},
        {"VerProc", FT::ftString, 20},
        {"cMunEmi", FT::ftString, 7},
        {"xMunEmi", FT::ftString, 60},
        {"UFEmi", FT::ftString, 2},
        {"modal", FT::ftString, 2},
        {"tpServ", FT::ftString, 50},
        {"indGlobalizado", FT::ftString, 3},
        {"ObsGlobalizado", FT::ftString, 256},
        {"cMunIni", FT::ftString, 7},
        {"xMunIni", FT::ftString, 60},
        {"UFIni", FT::ftString, 2},
        {"cMunFim", FT::ftString, 7},
        {"xMunFim", FT::ftString, 60},
        {"UFFim", FT::ftString, 2},
        {"retira", FT::ftString, 1},
        {"xDetRetira", FT::ftString, 160},
        {"toma", FT::ftString, 50},
        {"refCTE", FT::ftString, 44},
        {"URL", FT::ftString, 1000}}},
      {"Emitente", CamposParte()},
      {"Destinatario",
       {{"CNPJCPF", FT::ftString, 18},
        {"XNome", FT::ftString, 60},
        {"XLgr", FT::ftString, 60},
        {"Nro", FT::ftString, 60},
        {"XCpl", FT::ftString, 60},
        {"XBairro", FT::ftString, 60},
        {"CMun", FT::ftString, 7},
        {"XMun", FT::ftString, 60},
        {"UF", FT::ftString, 2},
        {"CEP", FT::ftString, 9},
        {"CPais", FT::ftString, 4},
        {"XPais", FT::ftString, 60},
        {"Fone", FT::ftString, 15},
        {"IE", FT::ftString, 20},
        {"ISUF", FT::ftString, 9}}},
      {"DadosNotasFiscais",
       {{"tpDoc", FT::ftString, 5},
        {"CNPJCPF", FT::ftString, 18},
        {"Serie", FT::ftString, 3},
        {"ChaveAcesso", FT::ftString, 44},
        {"NotaFiscal", FT::ftString, 9},
        {"TextoImpressao", FT::ftString, 100}}},
      {"Parametros",
       {{"ResumoCanhoto", FT::ftString, 200},
        {"Mensagem0", FT::ftString, 60},
        {"Versao", FT::ftString, 5},
        {"Imagem", FT::ftString, 256},
        {"Sistema", FT::ftString, 150},
        {"Usuario", FT::ftString, 60},
        {"Site", FT::ftString, 60},
        {"Email", FT::ftString, 60},
        {"Desconto", FT::ftString, 60},
        {"ChaveAcesso_Descricao", FT::ftString, 90},
        {"Contingencia_ID", FT::ftString, 36},
        {"Contingencia_Descricao", FT::ftString, 60},
        {"Contingencia_Valor", FT::ftString, 60},
        {"PrintCanhoto", FT::ftString, 1},
        {"LinhasPorPagina", FT::ftInteger, 0},
        {"LogoCarregado", FT::ftBlob, 0}}},
      {"Volumes",
       {{"Produto", FT::ftString, 100},
        {"CaracteristicaCarga", FT::ftString, 100},
        {"ValorServico", FT::ftFloat, 0},
        {"DescTipo", FT::ftString, 60},
        {"UnMedida", FT::ftString, 6},
        {"QMedida", FT::ftFloat, 0},
        {"MCub", FT::ftFloat, 0},
        {"QVol", FT::ftFloat, 0}}},
      {"InformacoesAdicionais",
       {{"OBS", FT::ftString, 2000},
        {"infAdFisco", FT::ftString, 2000},
        {"ObsCont", FT::ftString, 1800},
        {"Fluxo_xOrig", FT::ftString, 15},
        {"Fluxo_xDest", FT::ftString, 15},
        {"Fluxo_xRota", FT::ftString, 15},
        {"Entrega_tpPer", FT::ftString, 50},
        {"Entrega_dProg", FT::ftString, 10},
        {"Entrega_dIni", FT::ftString, 10},
        {"Entrega_dFim", FT::ftString, 10}}},
      {"Tomador",
       {{"CNPJ", FT::ftString, 18},
        {"IE", FT::ftString, 20},
        {"XNome", FT::ftString, 60},
        {"XFant", FT::ftString, 60},
        {"Fone", FT::ftString, 15},
        {"XLgr", FT::ftString, 255},
        {"Nro", FT::ftString, 60},
        {"XCpl", FT::ftString, 60},
        {"XBairro", FT::ftString, 60},
        {"CMun", FT::ftString, 7},
        {"XMun", FT::ftString, 60},
        {"UF", FT::ftString, 2},
        {"CEP", FT::ftString, 9},
        {"CPais", FT::ftString, 4},
        {"XPais", FT::ftString, 60},
        {"Email", FT::ftString, 60}}},
      {"Expedidor", CamposParte()},
      {"Recebedor", CamposParte()},
      {"Remetente", CamposParte()},
      {"CalculoImposto",
       {{"TXTSITTRIB", FT::ftString, 60},
        {"VBC", FT::ftFloat, 0},
        {"PICMS", FT::ftFloat, 0},
        {"VICMS", FT::ftFloat, 0},
        {"pRedBC", FT::ftFloat, 0},
        {"VICMSST", FT::ftFloat, 0},
        {"VCREDITO", FT::ftFloat, 0},
        {"vIndSN", FT::ftInteger, 0}}},
      {"ComponentesPrestacao",
       {{"Nome", FT::ftString, 60},
        {"Valor", FT::ftFloat, 0},
        {"TotalServico", FT::ftFloat, 0},
        {"TotalReceber", FT::ftFloat, 0}}},
      {"Seguro",
       {{"RESPONSAVEL", FT::ftString, 60},
        {"NOMESEGURADORA", FT::ftString, 60},
        {"NUMEROAPOLICE", FT::ftString, 60},
        {"NUMEROAVERBACAO", FT::ftString, 60}}},
      {"ModalRodoviario",
       {{"RNTRC", FT::ftString, 60},
        {"DATAPREVISTA", FT::ftString, 60},
        {"LOTACAO", FT::ftString, 60},
        {"CIOT", FT::ftString, 12},
        {"LACRES", FT::ftString, 255}}},
      {"ModalAquaviario",
       {{"vPrest", FT::ftFloat, 0},
        {"vAFRMM", FT::ftFloat, 0},
        {"nBooking", FT::ftString, 10},
        {"nCtrl", FT::ftString, 10},
        {"xNavio", FT::ftString, 60},
        // Text, not an integer: a received document's voyage number prints as it came.
        {"nViag", FT::ftString, 10},
        {"direc", FT::ftString, 8},
        {"prtEmb", FT::ftString, 60},
        {"prtTrans", FT::ftString, 60},
        {"prtDest", FT::ftString, 60},
        {"tpNav", FT::ftString, 10},
        {"irin", FT::ftString, 10},
        {"xBalsa", FT::ftString, 190}}},
      {"ModalAereo",
       {{"nMinu", FT::ftInteger, 0},
        {"nOCA", FT::ftString, 11},
        {"dPrevAereo", FT::ftDateTime, 0},
        {"xLAgEmi", FT::ftString, 20},
        {"IdT", FT::ftString, 14},
        {"CL", FT::ftString, 1},
        {"cTar", FT::ftString, 4},
        {"vTar", FT::ftFloat, 0},
        {"xDime", FT::ftString, 14},
        {"cInfManu", FT::ftString, 30},
        {"cIMP", FT::ftString, 3},
        {"xOrig", FT::ftString, 15},
        {"xDest", FT::ftString, 15},
        {"xRota", FT::ftString, 15}}},
      {"MultiModal", {{"COTM", FT::ftString, 20}, {"indNegociavel", FT::ftString, 1}}},
      {"Veiculos",
       {{"tpVeic", FT::ftString, 10},
        {"placa", FT::ftString, 7},
        {"UF", FT::ftString, 2},
        {"RNTRC", FT::ftString, 8},
        {"RENAVAM", FT::ftString, 11},
        {"TAF", FT::ftString, 12},
        {"NroRegEstadual", FT::ftString, 25},
        {"CPF/CNPJ", FT::ftString, 18}}},
      {"ValePedagio",
       {{"CNPJPg", FT::ftString, 18},
        {"CNPJForn", FT::ftString, 18},
        {"nCompra", FT::ftString, 14},
        {"vValePed", FT::ftFloat, 0}}},
      {"Motorista", {{"xNome", FT::ftString, 60}, {"CPF", FT::ftString, 11}}},
      {"DocAnterior",
       {{"CNPJCPF", FT::ftString, 18},
        {"xNome", FT::ftString, 60},
        {"UF", FT::ftString, 2},
        {"IE", FT::ftString, 20},
        {"Tipo", FT::ftString, 33},
        {"Serie", FT::ftString, 3},
        {"nDoc", FT::ftString, 20},
        {"dEmi", FT::ftString, 10},
        {"Chave", FT::ftString, 44}}},
      {"AnuladoComple", {{"Chave", FT::ftString, 44}}},
      {"Eventos", CamposEventos()},
      {"ProdutosPerigosos",
       {{"nONU", FT::ftString, 4},
        {"xNomeAE", FT::ftString, 150},
        {"xClaRisco", FT::ftString, 40},
        {"grEmb", FT::ftString, 6},
        {"qTotProd", FT::ftString, 20},
        {"qVolTipo", FT::ftString, 60},
        {"pontoFulgor", FT::ftString, 6}}},
      {"VeiculosNovos",
       {{"Chassi", FT::ftString, 17},
        {"cCor", FT::ftString, 4},
        {"xCor", FT::ftString, 40},
        {"cMod", FT::ftString, 6},
        {"vUnit", FT::ftFloat, 0},
        {"vFrete", FT::ftFloat, 0}}},
      {"Inutilizacao", CamposInutilizacao()},
      {"InfServico", {{"xDescServ", FT::ftString, 30}, {"qCarga", FT::ftFloat, 0}}},
      {"InfTribFed",
       {{"vPIS", FT::ftFloat, 0},
        {"vCOFINS", FT::ftFloat, 0},
        {"vIR", FT::ftFloat, 0},
        {"vINSS", FT::ftFloat, 0},
        {"vCSLL", FT::ftFloat, 0}}},
      {"Percurso", {{"UFsPer", FT::ftString, 110}}},
  };
  return defs;
}

// Fields first, then the empty set made from them. Calling it on a set that already holds records
// starts that set over, which PreencherInutilizacao relies on.
void Definir(TReportDataSet& ds, const std::vector<TCampo>& campos) {
  ds.DefineFields(campos);
  ds.CreateDataSet();
}

// The size test comes first because size() is unsigned: for "fr3", 3 - 4 would wrap to a huge
// position and substr would throw. "dacte.fr3" passes, as the ending is put in capitals before the
// comparison.
bool TerminaEmFR3(const std::string& s) {
  return s.size() >= 4 && Maiusculas(s.substr(s.size() - 4)) == ".FR3";
}

TReportValue Num(const TDecimal& d) { return TReportValue(d); }
// Puts an integer into a text field as plain digits, without padding: series 1 becomes "1" and a 0
// becomes "0".
TReportValue Dec(int i) { return TReportValue(std::to_string(i)); }

std::string Data(const TDateTime& d) { return DANFeData(d); }

// A taker that is none of the four parties falls to the default and gives an empty text;
// PreencherIdentificacao then writes "Outros" itself when toma4 says so.
const char* TextoTomador(TpcteTomador t) {
  switch (t) {
    case TpcteTomador::tmRemetente:
      return "Remetente";
    case TpcteTomador::tmExpedidor:
      return "Expedidor";
    case TpcteTomador::tmRecebedor:
      return "Recebedor";
    case TpcteTomador::tmDestinatario:
      return "Destinatário";
    default:
      return "";
  }
}

const char* TextoTipoServico(TpcteTipoServico t) {
  switch (t) {
    case TpcteTipoServico::tsNormal:
      return "Normal";
    case TpcteTipoServico::tsSubcontratacao:
      return "Subcontratação";
    case TpcteTipoServico::tsRedespacho:
      return "Redespacho";
    case TpcteTipoServico::tsIntermediario:
      return "Intermediário";
    case TpcteTipoServico::tsMultimodal:
      return "Vinc. a Multimodal";
    case TpcteTipoServico::tsTranspPessoas:
      return "Transporte de Pessoas";
    case TpcteTipoServico::tsTranspValores:
      return "Transporte de Valores";
    case TpcteTipoServico::tsExcessoBagagem:
      return "Excesso de Bagagem";
    default:
      return "";
  }
}

const char* TextoTipoCTe(TpcteTipoCTe t) {
  switch (t) {
    case TpcteTipoCTe::tcNormal:
      return "Normal";
    case TpcteTipoCTe::tcComplemento:
      return "Complemento";
    case TpcteTipoCTe::tcAnulacao:
      return "Anulação";
    case TpcteTipoCTe::tcSubstituto:
      return "Substituto";
    default:
      return "";
  }
}

// Unlike the neighbouring tables, which give an empty text for a value they do not know, this one
// calls anything but paid and payable "Outros".
const char* TextoFormaPagamento(TpcteFormaPagamento f) {
  switch (f) {
    case TpcteFormaPagamento::fpPago:
      return "Pago";
    case TpcteFormaPagamento::fpAPagar:
      return "A Pagar";
    default:
      return "Outros";
  }
}

// The switch has no default, so a compiler with enum warnings on can point out a value added to
// the enum later; the return after it covers values outside the enum.
const char* TextoRespSeg(TpcteRspSeg r) {
  switch (r) {
    case TpcteRspSeg::rsRemetente:
      return "Remetente";
    case TpcteRspSeg::rsExpedidor:
      return "Expedidor";
    case TpcteRspSeg::rsRecebedor:
      return "Recebedor";
    case TpcteRspSeg::rsDestinatario:
      return "Destinatário";
    case TpcteRspSeg::rsEmitenteCTe:
      return "Emitente";
    case TpcteRspSeg::rsTomadorServico:
      return "Tomador";
  }
  return "";
}

const char* TextoUnidade(TUnidMed u) {
  switch (u) {
    case TUnidMed::uM3:
      return "M3";
    case TUnidMed::uKG:
      return "KG";
    case TUnidMed::uTON:
      return "TON";
    case TUnidMed::uUNIDADE:
      return "UND";
    case TUnidMed::uLITROS:
      return "LT";
    case TUnidMed::uMMBTU:
      return "MMBTU";
  }
  return "";
}

// The enum's value is the index, so the texts must stay in the order in which
// TpcteTipoDocumentoAnterior declares its values. There are 15 texts: 0 gives "CTRC", 14 gives
// "OUTROS", and 15 or more gives an empty text. A negative value turns into a huge size_t and ends
// there as well.
const char* TextoDocAnterior(TpcteTipoDocumentoAnterior t) {
  static const char* const textos[] = {"CTRC", "CTAC", "ACT",  "NF 7", "NF 27",
                                       "CAN",  "CTMC", "ATRE", "DTA",  "CAI",
                                       "CCPI", "CA",   "TIF",  "BL",   "OUTROS"};
  auto i = static_cast<size_t>(t);
  return i < std::size(textos) ? textos[i] : "";
}

// The labels are padded to 20 characters, so the masked number that PreencherDadosNotasFiscais
// puts after them starts in the same column whatever the type. Count characters and not bytes when
// adding one: "Declaração" has 10 characters but 12 bytes in UTF-8.
const char* RotuloOutros(TpcteTipoDocumento t) {
  switch (t) {
    case TpcteTipoDocumento::tdDeclaracao:
      return "Declaração          ";
    case TpcteTipoDocumento::tdDutoviario:
      return "Dutoviário          ";
    case TpcteTipoDocumento::tdCFeSAT:
      return "CF-e SAT            ";
    case TpcteTipoDocumento::tdNFCe:
      return "NFC-e               ";
    case TpcteTipoDocumento::tdOutros:
      return "Outros              ";
  }
  return "Não informado       ";
}

// Tests for production alone, so any other value prints the notice of no fiscal value.
std::string TextoAmbiente(TpcnTipoAmbiente a) {
  return a == TpcnTipoAmbiente::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
}

// Lets the taker code treat the four parties alike although their types differ. The pointers reach
// into the document and own nothing, so a value must not outlive that TCTe. All null means there
// is no such party; xFant is null also for the parties that are found.
struct TParteCTe {
  const std::string* CNPJCPF = nullptr;
  const std::string* IE = nullptr;
  const std::string* xNome = nullptr;
  const std::string* xFant = nullptr;
  const std::string* fone = nullptr;
  const TEndereco* ender = nullptr;
};

// For a value that is not one of the four parties the result is all null: PreencherTomador tests
// CNPJCPF and PreencherParametros tests xNome before use. PreencherParte asks for three fixed
// parties and so can dereference without a test.
TParteCTe Parte(const TCTe& c, TpcteTomador t) {
  switch (t) {
    case TpcteTomador::tmRemetente:
      return {&c.rem.CNPJCPF, &c.rem.IE, &c.rem.xNome, nullptr, &c.rem.fone, &c.rem.enderReme};
    case TpcteTomador::tmExpedidor:
      return {&c.exped.CNPJCPF, &c.exped.IE,   &c.exped.xNome,
              nullptr,          &c.exped.fone, &c.exped.enderExped};
    case TpcteTomador::tmRecebedor:
      return {&c.receb.CNPJCPF, &c.receb.IE,   &c.receb.xNome,
              nullptr,          &c.receb.fone, &c.receb.enderReceb};
    case TpcteTomador::tmDestinatario:
      return {&c.dest.CNPJCPF, &c.dest.IE, &c.dest.xNome, nullptr, &c.dest.fone, &c.dest.enderDest};
    default:
      return {};
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TZUZaCTeDACTEFR::TZUZaCTeDACTEFR() {
  // FSets owns the sets and FOrdem keeps plain pointers to them in definition order. The pointer
  // is stored before the move, since ds is null afterwards. Later fills empty and refill the sets
  // but do not replace them, so these pointers stay good for the life of the object.
  for (const auto& d : Definicoes()) {
    auto ds = std::make_unique<TReportDataSet>(d.Name);
    Definir(*ds, d.Fields);
    FOrdem.push_back(ds.get());
    FSets.push_back(std::move(ds));
  }
  FPDF.Subject = "Exportando DACTe para PDF";
  FPDF.ShowProgress = false;
  // The handler captures this, so the object must stay at its address while FReport can call it.
  // It reads CTE, FTipoEvento and the sets as they stand at the moment of the call.
  FReport.OnBeforePrint = [this](TReportComponent& c) { TratarAntesDeImprimir(c); };
}

TZUZaCTeDACTEFR::~TZUZaCTeDACTEFR() = default;

void TZUZaCTeDACTEFR::SetPrintSink(std::shared_ptr<IReportPrintSink> sink) {
  FReport.PrintSink = std::move(sink);
}

TReportDataSet* TZUZaCTeDACTEFR::DataSet(std::string_view name) const {
  return AcharDataSet(FOrdem, name);
}

void TZUZaCTeDACTEFR::CarregarModelo(TTipoRelatorio tipo) {
  const std::string& S = tipo == TTipoRelatorio::trDACTE    ? FastFile
                         : tipo == TTipoRelatorio::trEvento ? FastFileEvento
                                                            : FastFileInutilizacao;
  const char* qual = tipo == TTipoRelatorio::trDACTE    ? "do DACTE"
                     : tipo == TTipoRelatorio::trEvento ? "do EVENTO"
                                                        : "do INUTILIZAÇÃO";
  std::string s = Trim(S);
  // The trimmed copy serves this test and the path, so a property made of spaces counts as unset.
  if (s.empty())
    throw EZUZaCTeDACTEFR(std::string("Caminho do arquivo de impressão ") + qual +
                          " não assinalado.");
  // A voiding takes a file alone: a text without the .fr3 ending is refused here, while for the
  // other two reports the next branch hands it to LoadFromText.
  if (tipo == TTipoRelatorio::trInutilizacao) {
    if (!TerminaEmFR3(S) || !std::filesystem::is_regular_file(s))
      throw EZUZaCTeDACTEFR("Caminho do arquivo de impressão de INUTILIZAÇÃO \"" + S +
                            "\" inválido.");
    FReport.LoadFromFile(s);
  } else if (!TerminaEmFR3(S)) {
    FReport.LoadFromText(S);
  } else {
    if (!std::filesystem::is_regular_file(s))
      throw EZUZaCTeDACTEFR(std::string("Caminho do arquivo de impressão ") + qual + " \"" + S +
                            "\" inválido.");
    FReport.LoadFromFile(s);
  }
  // Comes after the load, so the sets go to the template that is now in the report.
  EntregarAoRelatorio(FReport, FOrdem);
}

void TZUZaCTeDACTEFR::AplicarMargens() { AplicarMargensNasPaginas(FReport); }

// With a document given, it alone is printed and no source is needed. With null, the source's
// documents go into one report; a source without documents leaves ok false, and then the callers
// neither show nor export.
bool TZUZaCTeDACTEFR::PrepararRelatorio(const TCTe* ACTe) {
  CarregarModelo(TTipoRelatorio::trDACTE);
  bool ok = false;
  if (ACTe) {
    CTE = ACTe;
    PreencherDadosCTe();
    ok = FReport.PrepareReport(true);
  } else {
    IZUZaCTeDACTEFonte* fonte = ZUZaCTE();
    if (!fonte) throw EZUZaCTeDACTEFR("Propriedade ZUZaCTe não assinalada.");
    for (int i = 0; i < fonte->ConhecimentosCount(); ++i) {
      CTE = &fonte->Conhecimento(i);
      PreencherDadosCTe();
      // The sets hold one document at a time, so each is prepared before the next fill replaces
      // it. The argument tells the report to start afresh: for three documents it is true, false,
      // false, and the second and third are added to the pages of the first. With true each time,
      // the last document alone would remain.
      ok = FReport.PrepareReport(i == 0);
    }
  }
  AplicarMargens();
  return ok;
}

bool TZUZaCTeDACTEFR::PrepararRelatorioEvento() {
  CarregarModelo(TTipoRelatorio::trEvento);
  IZUZaCTeDACTEFonte* fonte = ZUZaCTE();
  if (!fonte) throw EZUZaCTeDACTEFR("Propriedade ZUZaCTe não assinalada.");
  if (!fonte->EventoCTe()) throw EZUZaCTeDACTEFR("Evento não foi assinalado.");
  if (fonte->ConhecimentosCount() > 0) {
    CTE = &fonte->Conhecimento(0);
    PreencherDadosCTe();
  } else {
    // Without a document the document's sets are empty, never the last document's.
    CTE = nullptr;
    PreencherDadosCTe();
  }
  // This order is needed: the document fill above empties Eventos and resets FTipoEvento, so
  // events filled before it would be lost by the time the report is prepared.
  Evento = fonte->EventoCTe();
  PreencherEventos();
  bool ok = FReport.PrepareReport(true);
  AplicarMargens();
  return ok;
}

bool TZUZaCTeDACTEFR::PrepararRelatorioInutilizacao() {
  CarregarModelo(TTipoRelatorio::trInutilizacao);
  IZUZaCTeDACTEFonte* fonte = ZUZaCTE();
  if (!fonte) throw EZUZaCTeDACTEFR("Propriedade ZUZaCTe não assinalada.");
  if (!fonte->InutCTe()) throw EZUZaCTeDACTEFR("INUTILIZAÇÃO não foi assinalada.");
  Inutilizacao = fonte->InutCTe();
  // A voiding belongs to no document: its report shows no document's data.
  CTE = nullptr;
  // With CTE null this just empties the document sets and resets the event type; Inutilizacao is
  // the one set it leaves alone.
  PreencherDadosCTe();
  PreencherInutilizacao();
  bool ok = FReport.PrepareReport(true);
  AplicarMargens();
  return ok;
}

// Gives the prepared report itself instead of showing it. A blank template property yields null
// and not the error CarregarModelo would raise; a wrong path or a missing source still raises. The
// pointer is to the member FReport, so the next print or preparation replaces what it shows.
TReport* TZUZaCTeDACTEFR::PreparedReport() {
  if (Trim(FastFile).empty()) return nullptr;
  return PrepararRelatorio(nullptr) ? &FReport : nullptr;
}
TReport* TZUZaCTeDACTEFR::PreparedReportEvento() {
  if (Trim(FastFileEvento).empty()) return nullptr;
  return PrepararRelatorioEvento() ? &FReport : nullptr;
}
TReport* TZUZaCTeDACTEFR::PreparedReportInutilizacao() {
  if (Trim(FastFileInutilizacao).empty()) return nullptr;
  return PrepararRelatorioInutilizacao() ? &FReport : nullptr;
}

void TZUZaCTeDACTEFR::Mostrar() { MostrarOuImprimir(FReport); }

void TZUZaCTeDACTEFR::ImprimirDACTe(const TCTe* ACTe) {
  if (PrepararRelatorio(ACTe)) Mostrar();
}
// The document argument is ignored: an event report takes its batch and its document from the
// linked source, and the voiding below likewise takes its data from there.
void TZUZaCTeDACTEFR::ImprimirEVENTO(const TCTe*) {
  if (PrepararRelatorioEvento()) Mostrar();
}
void TZUZaCTeDACTEFR::ImprimirINUTILIZACAO(const TCTe*) {
  if (PrepararRelatorioInutilizacao()) Mostrar();
}

void TZUZaCTeDACTEFR::ImprimirDACTePDF(const TCTe* ACTe) {
  // Cleared before anything can raise, so after a failed export FArquivoPDF is empty and does not
  // name the previous file.
  FArquivoPDF.clear();
  if (PrepararRelatorio(ACTe)) Exportar(TTipoRelatorio::trDACTE, nullptr);
}
void TZUZaCTeDACTEFR::ImprimirDACTePDF(std::ostream& AStream, const TCTe* ACTe) {
  // Stays empty after an export to a stream, as no file is written.
  FArquivoPDF.clear();
  if (PrepararRelatorio(ACTe)) Exportar(TTipoRelatorio::trDACTE, &AStream);
}
void TZUZaCTeDACTEFR::ImprimirEVENTOPDF(const TCTe*) {
  FArquivoPDF.clear();
  if (PrepararRelatorioEvento()) Exportar(TTipoRelatorio::trEvento, nullptr);
}
void TZUZaCTeDACTEFR::ImprimirINUTILIZACAOPDF(const TCTe*) {
  FArquivoPDF.clear();
  if (PrepararRelatorioInutilizacao()) Exportar(TTipoRelatorio::trInutilizacao, nullptr);
}

// Sets the PDF properties, settles the name and writes to the stream or to a file. The name is
// worked out for a stream as well, so an id that cannot name a file is refused there too.
void TZUZaCTeDACTEFR::Exportar(TTipoRelatorio tipo, std::ostream* AStream) {
  FPDF.Author = FPDF.Creator = FPDF.Producer = Sistema;
  FPDF.Title = FPDF.Subject = FPDF.Keywords =
      tipo == TTipoRelatorio::trDACTE    ? "Conhecimento de Transporte Eletrônico"
      : tipo == TTipoRelatorio::trEvento ? "Conhecimento de Transporte Eletrônico - Evento"
                                         : "Inutilização de Numeração";
  // A document name set on the report is used as it stands, trimmed; endings such as "-cte.pdf"
  // belong to the names built from ids.
  std::string nome = Trim(NomeDocumento());
  if (nome.empty()) {
    // The document's id names the file; one that cannot name a file is refused.
    auto id = [](const std::string& texto) {
      // "CTe35240111222333000181570010000001231123456702" is reduced to its 44 digits. With no
      // digits at all the text stays empty and NomeArquivoDFe is not asked, so the file is named
      // by the ending alone.
      const std::string d = SomenteNumeros(texto);
      return d.empty() ? d : NomeArquivoDFe(d);
    };
    if (tipo == TTipoRelatorio::trDACTE) {
      nome = id(CTE ? CTE->infCTe.Id : std::string()) + "-cte.pdf";
    } else if (tipo == TTipoRelatorio::trEvento) {
      // A batch may hold several events but makes one file, named after the first.
      nome = id(Evento && !Evento->Evento.empty() ? Evento->Evento.front().InfEvento.Id
                                                  : std::string()) +
             "-procEventoCTe.pdf";
    } else {
      nome = id(Inutilizacao ? Inutilizacao->Id : std::string()) + "-procInutCTe.pdf";
    }
  }
  if (AStream) {
    FPDF.ExportToStream(FReport, *AStream);
    return;
  }
  std::string pasta = PathPDF();
  FPDF.FileName = pasta + nome;
  // Taken from the full name and not from pasta, so folders inside a given document name are
  // created as well; existing ones are left as they are.
  std::filesystem::create_directories(std::filesystem::path(FPDF.FileName).parent_path());
  // Only a whole file is named: the export writes it aside and renames it at the end.
  FPDF.Export(FReport);
  // Set last: had the export raised, the name would have stayed empty.
  FArquivoPDF = FPDF.FileName;
}

// Called by the report for a component about to be printed. It adjusts the event bands, one road
// band and the QR code from the state the fills left behind. Components are matched by name
// without regard to case, so templates have to use these names to get the behaviour.
void TZUZaCTeDACTEFR::TratarAntesDeImprimir(TReportComponent& Sender) {
  if (Sender.ObjectType() == TReportObjectType::otBand) {
    auto& banda = static_cast<TReportBand&>(Sender);
    if (TextoIgualSemCaixa(banda.Name, "ChildProcEvento")) {
      // Stays null for event types without a detail band of their own.
      const char* filho = nullptr;
      switch (FTipoEvento) {
        case TpcnTpEvento::teCCe:
          filho = "ChildCorrecao";
          break;
        case TpcnTpEvento::teCancelamento:
        case TpcnTpEvento::tePrestDesacordo:
          filho = "ChildJustificativa";
          break;
        case TpcnTpEvento::teComprEntrega:
          filho = "ChildComprovanteEntrega";
          break;
        case TpcnTpEvento::teCancComprEntrega:
          filho = "ChildCancComp";
          break;
        default:
          break;
      }
      // A template may lack the band: FindObject is asked first, and without a match the child is
      // cleared, so a name left from an earlier event is not kept.
      banda.Child = filho && FReport.FindObject(filho) ? filho : "";
    } else if (TextoIgualSemCaixa(banda.Name, "DadosCorrecao")) {
      banda.Visible = FTipoEvento == TpcnTpEvento::teCCe;
    } else if (TextoIgualSemCaixa(banda.Name, "ChildRodoviarioLotacao")) {
      // Hidden when the last road record says "Não", the text PreencherModalRodoviario writes; the
      // two must change together. With no record, as for a CT-e OS, the band stays visible, and
      // the count test also keeps RecordCount() - 1 from going below zero.
      TReportDataSet& rodo = *DataSet("ModalRodoviario");
      banda.Visible =
          !(rodo.RecordCount() > 0 &&
            rodo.Cell(rodo.RecordCount() - 1, rodo.FieldIndex("LOTACAO")) == TReportValue("Não"));
    }
    return;
  }
  // Without a document, as in a voiding, the picture is left as the template has it.
  if (CTE && Sender.ObjectType() == TReportObjectType::otPicture &&
      TextoIgualSemCaixa(Sender.Name, "ImgQrCode")) {
    auto& pic = static_cast<TReportPicture&>(Sender);
    std::string qr = Trim(CTE->infCTeSupl.qrCodCTe);
    // CacheKey holds the text the picture was drawn from, so the code is drawn again when the text
    // changes between documents and reused when it does not. The second test covers a key that
    // matches while the picture is missing. An empty text clears the picture, so one document's
    // code is not printed on the next.
    if (pic.CacheKey != qr || (!pic.Picture && !qr.empty())) {
      pic.Picture = qr.empty() ? nullptr : TReportImage::FromQRCode(qr, 1, 'M');
      pic.CacheKey = qr;
    }
  }
}

// --- the document fill ------------------------------------------------------------------------

void TZUZaCTeDACTEFR::PreencherDadosCTe() {
  // Empties what the previous document left, because not all the fills below write: the modal ones
  // return at once for another modal, and the old rows would be printed again. Inutilizacao is
  // left out since its own fill redefines it.
  for (auto* ds : FOrdem)
    if (ds->Name != "Inutilizacao") ds->CreateDataSet();
  // The event bands follow the events of this fill, and a document fill has none.
  FTipoEvento = TpcnTpEvento::teNaoMapeado;
  // The fills below dereference CTE without a test, so this return guards them all; with no
  // document the sets simply stay empty.
  if (!CTE) return;
  PreencherIdentificacao();
  PreencherTomador();
  PreencherParte("Emitente");
  PreencherParte("Remetente");
  PreencherParte("Destinatario");
  PreencherParte("Expedidor");
  PreencherParte("Recebedor");
  PreencherDadosNotasFiscais();
  PreencherParametros();
  PreencherCalculoImposto();
  PreencherVolumes();
  PreencherComponentesPrestacao();
  PreencherInformacoesAdicionais();
  PreencherSeguro();
  PreencherModalRodoviario();
  PreencherModalAereo();
  PreencherMultiModal();
  PreencherModalAquaviario();
  PreencherDocAnterior();
  PreencherAnuladoComple();
  PreencherProdutosPerigosos();
  PreencherVeiculosNovos();
  PreencherInfServico();
  PreencherInfTribFed();
  PreencherPercurso();
}

void TZUZaCTeDACTEFR::PreencherIdentificacao() {
  const TCTe& c = *CTE;
  const TIde& i = c.ide;
  TReportDataSet& ds = *DataSet("Identificacao");
  ds.Append();
  // The Id carries a text prefix before the key. Its digits alone are the key, stored plain here
  // and grouped for reading in Chave.
  ds.SetText("Id", SomenteNumeros(c.infCTe.Id));
  ds.SetText("Chave", ChaveAcessoEmGrupos(SomenteNumeros(c.infCTe.Id)));
  ds.SetField("CUF", Dec(i.cUF));
  ds.SetField("CCT", Dec(i.cCT));
  ds.SetField("CFOP", Dec(i.CFOP));
  ds.SetText("NatOp", i.natOp);
  ds.SetText("forPag", TextoFormaPagamento(i.forPag));
  ds.SetField("Mod_", Dec(i.modelo));
  ds.SetField("Serie", Dec(i.serie));
  ds.SetText("NCT", NumeroDocumentoComPontos(std::to_string(i.nCT)));
  ds.SetField("dhEmi", TReportValue(i.dhEmi));
  ds.SetText("TpImp", i.tpImp == TpcnTipoImpressao::tiRetrato ? "1" : "2");
  ds.SetText("TpEmis", i.tpEmis == TpcnTipoEmissao::teNormal ? "1" : "5");
  ds.SetField("CDV", Dec(i.cDV));
  ds.SetText("TpAmb", i.tpAmb == TpcnTipoAmbiente::taHomologacao ? "2" : "1");
  ds.SetText("TpCT", TextoTipoCTe(i.tpCTe));
  ds.SetText("ProcEmi", i.procEmi == TpcnProcessoEmissao::peAplicativoContribuinte ? "0" : "");
  ds.SetText("VerProc", i.verProc);
  // The columns ending in Emi carry the document's cMunEnv, xMunEnv and UFEnv, not the
  // municipality in the issuer's address.
  ds.SetField("cMunEmi", Dec(i.cMunEnv));
  ds.SetText("xMunEmi", i.xMunEnv);
  ds.SetText("UFEmi", i.UFEnv);
  ds.SetText("modal", ModalParaCodigo(i.modal));
  ds.SetText("tpServ", TextoTipoServico(i.tpServ));
  bool globalizado = i.indGlobalizado == TIndicador::tiSim;
  ds.SetText("indGlobalizado", globalizado ? "Sim" : "Não");
  // The note is written when the flag is on and the text is more than spaces; otherwise the field
  // stays unset.
  if (globalizado && !Trim(c.infCTeNorm.infGlobalizado.xObs).empty())
    ds.SetText("ObsGlobalizado", c.infCTeNorm.infGlobalizado.xObs);
  ds.SetField("cMunIni", Dec(i.cMunIni));
  ds.SetText("xMunIni", i.xMunIni);
  ds.SetText("UFIni", i.UFIni);
  ds.SetField("cMunFim", Dec(i.cMunFim));
  ds.SetText("xMunFim", i.xMunFim);
  ds.SetText("UFFim", i.UFFim);
  std::string toma = TextoTomador(i.toma03.Toma);
  // toma4 wins over toma03: if both are filled the text is "Outros", in line with
  // PreencherTomador, which writes toma4 over the party found first.
  if (i.toma4.toma == TpcteTomador::tmOutros) toma = "Outros";
  ds.SetText("toma", toma);
  ds.SetText("refCTE", i.refCTe);
  // The address comes from the linked source, so a document printed without one leaves URL unset.
  if (ZUZaCTE()) ds.SetText("URL", ZUZaCTE()->GetURLConsulta(i.cUF, i.tpAmb, c.infCTe.versao));
  ds.Post();
}

// A CT-e OS (model 67) carries its taker whole in toma. Other models point at one of the parties
// through toma03 or describe another taker in toma4, so the party is written first and toma4 last,
// field over field, into the same record.
void TZUZaCTeDACTEFR::PreencherTomador() {
  const TCTe& c = *CTE;
  TReportDataSet& ds = *DataSet("Tomador");
  ds.Append();

  if (c.ide.modelo == 67) {
    ds.SetText("CNPJ", DANFeCNPJouCPF(c.toma.CNPJCPF));
    ds.SetText("IE", c.toma.IE);
    ds.SetText("XNome", c.toma.xNome);
    ds.SetText("XFant", c.toma.xFant);
    ds.SetText("Fone", DANFeFone(c.toma.fone));
    ds.SetText("Email", c.toma.email);
    Endereco(ds, c.toma.enderToma, false);
  } else {
    TParteCTe p = Parte(c, c.ide.toma03.Toma);
    if (p.CNPJCPF) {
      ds.SetText("CNPJ", DANFeCNPJouCPF(*p.CNPJCPF));
      ds.SetText("IE", *p.IE);
      ds.SetText("XNome", *p.xNome);
      // TParteCTe gives no trade name for any party, so the sender's is read straight from the
      // document.
      if (c.ide.toma03.Toma == TpcteTomador::tmRemetente) ds.SetText("XFant", c.rem.xFant);
      ds.SetText("Fone", DANFeFone(*p.fone));
      Endereco(ds, *p.ender, false);
    }
    const TToma4& t4 = c.ide.toma4;
    if (t4.toma == TpcteTomador::tmOutros) {
      ds.SetText("CNPJ", DANFeCNPJouCPF(t4.CNPJCPF));
      ds.SetText("XNome", t4.xNome);
      ds.SetText("IE", t4.IE);
      ds.SetText("Fone", DANFeFone(t4.fone));
      Endereco(ds, t4.enderToma, false);
    }
  }
  ds.Post();
}

// The address fields of a party; the parties' sets print the municipality normalised, the
// taker's as given.
void TZUZaCTeDACTEFR::Endereco(TReportDataSet& ds, const TEndereco& e, bool NormalizarMunicipio) {
  // Writes to the record the caller has opened and leaves Append and Post to it. The phone and the
  // tax registration are also the caller's part.
  ds.SetText("XLgr", e.xLgr);
  ds.SetText("Nro", e.nro);
  ds.SetText("XCpl", e.xCpl);
  ds.SetText("XBairro", e.xBairro);
  ds.SetField("CMun", Dec(e.cMun));
  ds.SetText("XMun", NormalizarMunicipio ? NormalizarNomeMunicipio(e.xMun) : e.xMun);
  ds.SetText("UF", e.UF);
  ds.SetText("CEP", TextoCEP(e.CEP));
  ds.SetField("CPais", Dec(e.cPais));
  ds.SetText("XPais", e.xPais);
}

// The name picks both the data set and the branch, and one that no test below matches ends up with
// the Recebedor data. A record is added even when the document has no such party, so these sets
// hold one row per filled document.
void TZUZaCTeDACTEFR::PreencherParte(const char* nome) {
  const TCTe& c = *CTE;
  TReportDataSet& ds = *DataSet(nome);
  ds.Append();
  std::string n = nome;

  // The issuer's address has a type of its own, TEnderEmit, with the phone inside, so its fields
  // are copied here and not through Endereco.
  if (n == "Emitente") {
    const TEnderEmit& e = c.emit.enderEmit;
    ds.SetText("CNPJ", DANFeCNPJouCPF(c.emit.CNPJ));
    ds.SetText("XNome", c.emit.xNome);
    ds.SetText("XFant", c.emit.xFant);
    ds.SetText("XLgr", e.xLgr);
    ds.SetText("Nro", e.nro);
    ds.SetText("XCpl", e.xCpl);
    ds.SetText("XBairro", e.xBairro);
    ds.SetField("CMun", Dec(e.cMun));
    ds.SetText("XMun", NormalizarNomeMunicipio(e.xMun));
    ds.SetText("UF", e.UF);
    ds.SetText("CEP", TextoCEP(e.CEP));
    ds.SetText("Fone", DANFeFone(e.fone));
    ds.SetText("IE", c.emit.IE);
  } else if (n == "Destinatario") {
    ds.SetText("CNPJCPF", DANFeCNPJouCPF(c.dest.CNPJCPF));
    ds.SetText("XNome", c.dest.xNome);
    Endereco(ds, c.dest.enderDest, true);
    ds.SetText("Fone", DANFeFone(c.dest.fone));
    ds.SetText("IE", c.dest.IE);
    ds.SetText("ISUF", c.dest.ISUF);
  } else {
    TpcteTomador t = n == "Remetente"   ? TpcteTomador::tmRemetente
                     : n == "Expedidor" ? TpcteTomador::tmExpedidor
                                        : TpcteTomador::tmRecebedor;
    TParteCTe p = Parte(c, t);
    ds.SetText("CNPJ", DANFeCNPJouCPF(*p.CNPJCPF));
    ds.SetText("XNome", *p.xNome);
    if (t == TpcteTomador::tmRemetente) ds.SetText("XFant", c.rem.xFant);
    Endereco(ds, *p.ender, true);
    ds.SetText("Fone", DANFeFone(*p.fone));
    ds.SetText("IE", *p.IE);
  }
  ds.Post();
}

// Adds a row for each document carried: paper invoices, then NF-e, then the others. TextoImpressao
// is a line ready for printing, spaced out with blanks, so a change to one padding moves the
// columns of the printed list.
void TZUZaCTeDACTEFR::PreencherDadosNotasFiscais() {
  const TCTe& c = *CTE;
  TReportDataSet& ds = *DataSet("DadosNotasFiscais");
  const std::string& rem = c.rem.CNPJCPF;
  // Fewer than 12 characters is taken as a CPF, which has 11 digits; otherwise the mask is that of
  // a CNPJ, and 11222333000181 becomes 11.222.333/0001-81.
  std::string mascarado =
      FormatarMascaraEdicao(rem, rem.size() < 12 ? "###.###.###-##" : "##.###.###/####-##");
  const TInfDoc& docs = c.infCTeNorm.infDoc;
  for (int k = 0; k < docs.infNF.Count(); ++k) {
    const TInfNFCollectionItem& nf = docs.infNF.Items(k);
    ds.Append();
    ds.SetText("tpDoc", "NF");
    ds.SetText("CNPJCPF", mascarado);
    ds.SetText("Serie", nf.serie);
    ds.SetText("NotaFiscal", nf.nDoc);
    ds.SetText("TextoImpressao", "NF" + std::string(14, ' ') + mascarado + std::string(30, ' ') +
                                     nf.serie + "  /  " + NumeroComZeros(nf.nDoc, 20));
    ds.Post();
  }
  for (int k = 0; k < docs.infNFe.Count(); ++k) {
    const std::string& chave = docs.infNFe.Items(k).chave;
    // Positions in the key count from 1: 23 to 25 are the series and 26 to 34 the number. A key
    // that reads 001000000123 from position 23 gives series 001 and number 000000123.
    std::string numero = ParteDaChave(chave, 26, 9);
    ds.Append();
    ds.SetText("tpDoc", "NFe");
    ds.SetText("CNPJCPF", rem);
    ds.SetText("Serie", ParteDaChave(chave, 23, 3));
    ds.SetText("ChaveAcesso", chave);
    ds.SetText("NotaFiscal", numero);
    // Five characters of label, nine of number and six spaces put the key in column 21, right
    // after the width that RotuloOutros gives its labels.
    ds.SetText("TextoImpressao", "NF-e " + NumeroComZeros(numero, 9) + std::string(6, ' ') + chave);
    ds.Post();
  }
  for (int k = 0; k < docs.infOutros.Count(); ++k) {
    const TInfOutrosCollectionItem& o = docs.infOutros.Items(k);
    ds.Append();
    ds.SetText("tpDoc", "Outros");
    ds.SetText("CNPJCPF", rem);
    ds.SetText("TextoImpressao",
               std::string(RotuloOutros(o.tpDoc)) + mascarado + std::string(40, ' ') + o.nDoc);
    ds.Post();
  }
  // Intermediate and multimodal services may list no documents; they get one blank row, while
  // other services leave the set empty.
  if (ds.IsEmpty() && (c.ide.tpServ == TpcteTipoServico::tsIntermediario ||
                       c.ide.tpServ == TpcteTipoServico::tsMultimodal)) {
    ds.Append();
    ds.Post();
  }
}

void TZUZaCTeDACTEFR::PreencherParametros() {
  const TCTe& c = *CTE;
  const bool os = c.ide.modelo == 67;
  const std::string doc = os ? "CT-e OS" : "CT-e";
  const TProcCTe& proc = c.procCTe;
  TReportDataSet& ds = *DataSet("Parametros");
  ds.Append();
  if (ExibeResumoCanhoto) {
    // The taker's name is looked for in order: the taker of model 67, then toma4, then the party
    // toma03 points at. If none is found it stays empty and the summary is still written.
    std::string tomador;
    if (os) {
      tomador = c.toma.xNome;
    } else if (!c.ide.toma4.xNome.empty()) {
      tomador = c.ide.toma4.xNome;
    } else if (TParteCTe p = Parte(c, c.ide.toma03.Toma); p.xNome) {
      tomador = *p.xNome;
    }
    ds.SetText("ResumoCanhoto", "EMIT: " + c.emit.xNome + " - EMISSÃO: " + Data(c.ide.dhEmi) +
                                    "  - TOMADOR: " + tomador + " - VALOR A RECEBER: R$ " +
                                    DANFeMoeda(c.vPrest.vRec));
  }
  std::string mensagem;
  const bool contingencia =
      c.ide.tpEmis == TpcnTipoEmissao::teContingencia || c.ide.tpEmis == TpcnTipoEmissao::teFSDA;
  // The first test that holds decides, so the order is the rule. A cancelled document in the test
  // environment still says it has no fiscal value, and one issued in contingency prints no warning
  // although it has no protocol yet.
  if (c.ide.tpAmb == TpcnTipoAmbiente::taHomologacao)
    mensagem = doc + " sem Valor Fiscal\r\nHOMOLOGAÇÃO";
  else if (contingencia)
    mensagem.clear();
  else if (Protocolo.empty() && proc.nProt.empty())
    mensagem = doc + " sem Autorização\r\nde Uso da SEFAZ";
  else if (proc.cStat == 101 || Cancelada)
    mensagem = doc + " Cancelado";
  ds.SetText("Mensagem0", mensagem);
  ds.SetText("Versao", c.infCTe.versao == 2 ? "2.00" : "3.00");
  // Logo holds either a path or the bytes of the image. Bytes have no place in this text field, so
  // a marker stands in for them; the image itself goes to LogoCarregado at the end of the method.
  if (!Logo.empty())
    ds.SetText("Imagem", TReportImage::IsImageData(Logo) ? std::string("(imagem)") : Logo);
  ds.SetText("Sistema", Sistema.empty() ? kCreditoSistemaPadrao : Sistema);
  ds.SetText("Usuario", Usuario);
  ds.SetText("Site", Site);
  ds.SetText("Email", Email);
  ds.SetText("Desconto", ImprimeDescPorc ? "DESC %" : "V.DESC.");
  ds.SetText("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
  // Protocol number and receipt time in one text; a document not yet answered has a zero dhRecbto
  // and gets no date.
  std::string protocolo = proc.nProt + " ";
  if (!proc.dhRecbto.IsZero()) protocolo += DANFeDataHora(proc.dhRecbto);
  const TpcnTipoEmissao e = c.ide.tpEmis;
  // An answer counts more than the way the document was issued: status 100 (authorised), 101
  // (cancelled) or 110 (denied) prints the protocol block even for a contingency type. The else
  // branch is thus left to the other issue types while they have none of these answers.
  if (e == TpcnTipoEmissao::teNormal || e == TpcnTipoEmissao::teSCAN || proc.cStat == 100 ||
      proc.cStat == 101 || proc.cStat == 110) {
    ds.SetText("Contingencia_ID", "");
    ds.SetText("Contingencia_Descricao", Cancelada || proc.cStat == 101
                                             ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
                                         : proc.cStat == 110 ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                                             : "PROTOCOLO DE AUTORIZAÇÃO DE USO");
    std::string valor;
    // The protocol set on the report wins over the document's own. The warning is for a document
    // outside contingency that has no protocol; the remaining cases print the document's number
    // and time.
    if (!Protocolo.empty())
      valor = Protocolo;
    else if (!contingencia && proc.nProt.empty())
      valor = doc + " sem Autorização de Uso da SEFAZ";
    else
      valor = protocolo;
    ds.SetText("Contingencia_Valor", valor);
  } else {
    // The linked source builds this key; without a source Contingencia_ID is left empty.
    std::string chave = ZUZaCTE() ? ZUZaCTE()->GerarChaveContingencia(c) : std::string();
    ds.SetText("Contingencia_ID", chave);
    std::string descricao, valor;
    switch (e) {
      case TpcnTipoEmissao::teContingencia:
      case TpcnTipoEmissao::teFSDA:
        descricao = os ? "DADOS DO CT-E OS" : "DADOS DO CT-E";
        valor = ChaveAcessoEmGrupos(chave);
        break;
      case TpcnTipoEmissao::teDPEC:
        // Once the document has its own protocol, that is printed; until then the number shown is
        // the registration set in Protocolo.
        if (!proc.nProt.empty()) {
          descricao = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
          valor = protocolo;
        } else {
          descricao = "NÚMERO DE REGISTRO EPEC";
          valor = Protocolo;
        }
        break;
      case TpcnTipoEmissao::teSVCRS:
      case TpcnTipoEmissao::teSVCSP:
        descricao = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
        valor = protocolo;
        break;
      default:
        break;
    }
    ds.SetText("Contingencia_Descricao", descricao);
    ds.SetText("Contingencia_Valor", valor);
  }
  // The enum's number goes to the template, so the order of TPosRecibo is part of what templates
  // depend on.
  ds.SetText("PrintCanhoto", std::to_string(static_cast<int>(PosCanhoto)));
  if (!Logo.empty()) ds.SetBlob("LogoCarregado", BytesDoLogo(Logo));
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherCalculoImposto() {
  const TICMS& icms = CTE->imp.ICMS;
  TReportDataSet& ds = *DataSet("CalculoImposto");
  ds.Append();
  using C = TpcnCSTIcms;
  auto descricao = [&] { ds.SetText("TXTSITTRIB", CSTIcmsParaDescricao(icms.SituTrib)); };
  // Each tax situation keeps its values in its own group, and the row is read from that group
  // alone. The same columns thus have different sources: for cst60, VBC, PICMS and VICMS come from
  // vBCSTRet, pICMSSTRet and vICMSSTRet. Fields a case does not write stay unset, and a situation
  // not listed posts a row with nothing in it.
  switch (icms.SituTrib) {
    case C::cst00:
      descricao();
      ds.SetField("VBC", Num(icms.ICMS00.vBC));
      ds.SetField("PICMS", Num(icms.ICMS00.pICMS));
      ds.SetField("VICMS", Num(icms.ICMS00.vICMS));
      break;
    case C::cst20:
      descricao();
      ds.SetField("VBC", Num(icms.ICMS20.vBC));
      ds.SetField("PICMS", Num(icms.ICMS20.pICMS));
      ds.SetField("VICMS", Num(icms.ICMS20.vICMS));
      ds.SetField("pRedBC", Num(icms.ICMS20.pRedBC));
      break;
    // These situations print their description and no amounts, so the numeric fields stay unset
    // and not zero.
    case C::cst40:
    case C::cst41:
    case C::cst45:
    case C::cst51:
      descricao();
      break;
    case C::cst60:
      descricao();
      ds.SetField("VBC", Num(icms.ICMS60.vBCSTRet));
      ds.SetField("PICMS", Num(icms.ICMS60.pICMSSTRet));
      ds.SetField("VICMS", Num(icms.ICMS60.vICMSSTRet));
      ds.SetField("VCREDITO", Num(icms.ICMS60.vCred));
      break;
    case C::cst90:
      descricao();
      ds.SetField("VBC", Num(icms.ICMS90.vBC));
      ds.SetField("PICMS", Num(icms.ICMS90.pICMS));
      ds.SetField("VICMS", Num(icms.ICMS90.vICMS));
      ds.SetField("pRedBC", Num(icms.ICMS90.pRedBC));
      ds.SetField("VCREDITO", Num(icms.ICMS90.vCred));
      break;
    case C::cstICMSOutraUF:
      descricao();
      ds.SetField("VBC", Num(icms.ICMSOutraUF.vBCOutraUF));
      ds.SetField("PICMS", Num(icms.ICMSOutraUF.pICMSOutraUF));
      ds.SetField("VICMS", Num(icms.ICMSOutraUF.vICMSOutraUF));
      ds.SetField("pRedBC", Num(icms.ICMSOutraUF.pRedBCOutraUF));
      break;
    case C::cstICMSSN:
      descricao();
      ds.SetField("vIndSN", TReportValue(icms.ICMSSN.indSN));
      break;
    default:
      break;
  }
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherVolumes() {
  const TInfCarga& carga = CTE->infCTeNorm.infCarga;
  TReportDataSet& ds = *DataSet("Volumes");
  TDecimal mcub, qvol;
  // The totals are summed in a first pass because each row written in the second carries them.
  // With 10 M3, 5 UND and 2 M3, all three rows get MCub 12 and QVol 5; other units, such as KG,
  // enter neither total.
  for (int k = 0; k < carga.infQ.Count(); ++k) {
    const TInfQCollectionItem& q = carga.infQ.Items(k);
    if (q.cUnid == TUnidMed::uM3) mcub = mcub + q.qCarga;
    if (q.cUnid == TUnidMed::uUNIDADE) qvol = qvol + q.qCarga;
  }
  for (int k = 0; k < carga.infQ.Count(); ++k) {
    const TInfQCollectionItem& q = carga.infQ.Items(k);
    ds.Append();
    ds.SetText("Produto", carga.proPred);
    ds.SetText("CaracteristicaCarga", carga.xOutCat);
    ds.SetField("ValorServico", Num(carga.vCarga));
    ds.SetText("DescTipo", q.tpMed);
    ds.SetText("UnMedida", TextoUnidade(q.cUnid));
    ds.SetField("QMedida", Num(q.qCarga));
    ds.SetField("MCub", Num(mcub));
    ds.SetField("QVol", Num(qvol));
    ds.Post();
  }
  // Without quantities one row is still posted, with its totals written as zeros, so a band on
  // this set has a row to print.
  if (ds.IsEmpty()) {
    ds.Append();
    ds.SetField("ValorServico", Num(TDecimal()));
    ds.SetField("MCub", Num(TDecimal()));
    ds.SetField("QVol", Num(TDecimal()));
    ds.Post();
  }
}

void TZUZaCTeDACTEFR::PreencherComponentesPrestacao() {
  const TVPrest& v = CTE->vPrest;
  TReportDataSet& ds = *DataSet("ComponentesPrestacao");
  // Each row repeats the two totals of the whole service, so a template can read them from
  // whichever row is current.
  auto linha = [&](const std::string& nome, const TDecimal& valor) {
    ds.Append();
    ds.SetText("Nome", nome);
    ds.SetField("Valor", Num(valor));
    ds.SetField("TotalServico", Num(v.vTPrest));
    ds.SetField("TotalReceber", Num(v.vRec));
    ds.Post();
  };
  for (int k = 0; k < v.Comp.Count(); ++k) linha(v.Comp.Items(k).xNome, v.Comp.Items(k).vComp);
  // Without components, one row with no name and value zero still carries the totals.
  if (ds.IsEmpty()) linha("", TDecimal());
}

void TZUZaCTeDACTEFR::PreencherInformacoesAdicionais() {
  const TCTe& c = *CTE;
  const TCompl& co = c.Compl;
  TReportDataSet& ds = *DataSet("InformacoesAdicionais");
  ds.Append();
  std::string obs = co.xObs;
  // Adds a notice after the remarks, with ";" between them when there are any: "FRAGIL" becomes
  // "FRAGIL;DACTE EM ...", and empty remarks give the notice alone. It works on a copy of xObs, so
  // the document is not changed.
  auto aviso = [&](const char* texto) {
    if (!obs.empty()) obs += ";";
    obs += texto;
  };
  switch (c.ide.tpEmis) {
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teFSDA:
    case TpcnTipoEmissao::teSCAN:
      aviso("DACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS");
      break;
    case TpcnTipoEmissao::teDPEC:
      aviso(
          "DACTE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
          "BRASIL");
      break;
    default:
      break;
  }
  ds.SetText("OBS", TextoEmLinhas(obs));
  ds.SetText("infAdFisco", TextoEmLinhas(c.imp.infAdFisco));
  // Joins name and text of each remark and closes the pair with ";": Rota/Sul and Doca/4 become
  // "Rota : Sul;Doca : 4;".
  std::string cont;
  for (int k = 0; k < co.ObsCont.Count(); ++k)
    cont += co.ObsCont.Items(k).xCampo + " : " + co.ObsCont.Items(k).xTexto + ";";
  ds.SetText("ObsCont", TextoEmLinhas(cont));
  ds.SetText("Fluxo_xOrig", co.fluxo.xOrig);
  ds.SetText("Fluxo_xDest", co.fluxo.xDest);
  ds.SetText("Fluxo_xRota", co.fluxo.xRota);
  const TEntrega& en = co.Entrega;
  using D = TpcteTipoDataPeriodo;
  // The kind of date says which group is valid: a single date is read from comData, a period from
  // noPeriodo. Other kinds leave the delivery fields unset, so a date from a group that does not
  // apply is not printed.
  switch (en.TipoData) {
    case D::tdNaData:
    case D::tdAteData:
    case D::tdApartirData:
      ds.SetText("Entrega_tpPer", en.TipoData == D::tdNaData    ? "NA DATA"
                                  : en.TipoData == D::tdAteData ? "ATE A DATA"
                                                                : "A PARTIR DE");
      ds.SetText("Entrega_dProg", Data(en.comData.dProg));
      break;
    case D::tdNoPeriodo:
      ds.SetText("Entrega_tpPer", "NO PERIODO");
      ds.SetText("Entrega_dIni", Data(en.noPeriodo.dIni));
      ds.SetText("Entrega_dFim", Data(en.noPeriodo.dFim));
      break;
    default:
      break;
  }
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherSeguro() {
  const TSegCollection& seg = CTE->infCTeNorm.seg;
  TReportDataSet& ds = *DataSet("Seguro");
  for (int k = 0; k < seg.Count(); ++k) {
    const TSegCollectionItem& s = seg.Items(k);
    ds.Append();
    ds.SetText("RESPONSAVEL", TextoRespSeg(s.respSeg));
    ds.SetText("NOMESEGURADORA", s.xSeg);
    ds.SetText("NUMEROAPOLICE", s.nApol);
    ds.SetText("NUMEROAVERBACAO", s.nAver);
    ds.Post();
  }
  // Without insurance a blank row is posted, so the set is not empty.
  if (ds.IsEmpty()) {
    ds.Append();
    ds.Post();
  }
}

// Serves the road modal and fills up to four sets: ModalRodoviario, Veiculos, ValePedagio and
// Motorista. For another modal it returns, and they stay empty as PreencherDadosCTe left them.
void TZUZaCTeDACTEFR::PreencherModalRodoviario() {
  const TCTe& c = *CTE;
  if (c.ide.modal != TpcteModal::mdRodoviario) return;
  TReportDataSet& veiculos = *DataSet("Veiculos");
  if (c.ide.modelo == 67) {
    const TRodoOS& r = c.infCTeNorm.rodoOS;
    veiculos.Append();
    veiculos.SetText("placa", r.veic.placa);
    veiculos.SetText("RENAVAM", r.veic.RENAVAM);
    // If the vehicle's owner has a TAF or a state registration, state, registrations and taxpayer
    // number are all read from the owner; otherwise they come from the vehicle, the road group and
    // the issuer. The four fields switch together, so one holder's registration is not printed
    // beside another's number.
    if (!r.veic.prop.TAF.empty() || !r.veic.prop.NroRegEstadual.empty()) {
      veiculos.SetText("UF", r.veic.prop.UF);
      veiculos.SetText("TAF", r.veic.prop.TAF);
      veiculos.SetText("NroRegEstadual", r.veic.prop.NroRegEstadual);
      veiculos.SetText("CPF/CNPJ", DANFeCNPJouCPF(r.veic.prop.CNPJCPF));
    } else {
      veiculos.SetText("UF", r.veic.UF);
      veiculos.SetText("TAF", r.TAF);
      veiculos.SetText("NroRegEstadual", r.NroRegEstadual);
      veiculos.SetText("CPF/CNPJ", DANFeCNPJouCPF(c.emit.CNPJ));
    }
    veiculos.Post();
    // A CT-e OS ends here and leaves ModalRodoviario without a record, a case the band handler
    // allows for.
    return;
  }
  const TRodo& r = c.infCTeNorm.rodo;
  TReportDataSet& ds = *DataSet("ModalRodoviario");
  ds.Append();
  ds.SetText("RNTRC", r.RNTRC);
  // A default TDateTime stands for no date. The forecast in the road group comes first, then the
  // scheduled delivery date; with neither, the field stays unset.
  if (r.dPrev > TDateTime())
    ds.SetText("DATAPREVISTA", Data(r.dPrev));
  else if (c.Compl.Entrega.comData.dProg > TDateTime())
    ds.SetText("DATAPREVISTA", Data(c.Compl.Entrega.comData.dProg));
  // TratarAntesDeImprimir compares this field with the exact text "Não" to hide a band.
  ds.SetText("LOTACAO", r.lota == TpcteLotacao::ltSim ? "Sim" : "Não");
  ds.SetText("CIOT", r.CIOT);
  std::string lacres;
  // The separator goes before each seal but the first, so seals 1, 2 and 3 give "1/2/3".
  for (int k = 0; k < r.lacRodo.Count(); ++k) lacres += (k ? "/" : "") + r.lacRodo.Items(k).nLacre;
  ds.SetText("LACRES", lacres);
  ds.Post();
  for (int k = 0; k < r.veic.Count(); ++k) {
    const TVeicCollectionItem& v = r.veic.Items(k);
    veiculos.Append();
    veiculos.SetText("tpVeic", v.tpVeic == TpcteTipoVeiculo::tvTracao ? "Tração" : "Reboque");
    veiculos.SetText("placa", v.placa);
    veiculos.SetText("UF", v.UF);
    // A third party's vehicle prints its owner's RNTRC; any other prints the one of the road
    // group.
    veiculos.SetText("RNTRC",
                     v.tpProp == TpcteTipoPropriedade::tpTerceiro ? v.Prop.RNTRC : r.RNTRC);
    veiculos.Post();
  }
  TReportDataSet& vale = *DataSet("ValePedagio");
  for (int k = 0; k < r.valePed.Count(); ++k) {
    const TValePedCollectionItem& v = r.valePed.Items(k);
    vale.Append();
    vale.SetText("CNPJPg", DANFeCNPJouCPF(v.CNPJPg));
    vale.SetText("CNPJForn", DANFeCNPJouCPF(v.CNPJForn));
    vale.SetText("nCompra", v.nCompra);
    vale.SetField("vValePed", Num(v.vValePed));
    vale.Post();
  }
  TReportDataSet& moto = *DataSet("Motorista");
  for (int k = 0; k < r.moto.Count(); ++k) {
    moto.Append();
    moto.SetText("xNome", r.moto.Items(k).xNome);
    moto.SetText("CPF", r.moto.Items(k).CPF);
    moto.Post();
  }
}

void TZUZaCTeDACTEFR::PreencherModalAereo() {
  const TCTe& c = *CTE;
  if (c.ide.modal != TpcteModal::mdAereo) return;
  const TAereo& a = c.infCTeNorm.aereo;
  TReportDataSet& ds = *DataSet("ModalAereo");
  ds.Append();
  ds.SetField("nMinu", TReportValue(a.nMinu));
  ds.SetText("nOCA", a.nOCA);
  ds.SetField("dPrevAereo", TReportValue(a.dPrevAereo));
  ds.SetText("xLAgEmi", a.xLAgEmi);
  ds.SetText("IdT", a.IdT);
  ds.SetText("CL", a.tarifa.CL);
  ds.SetText("cTar", a.tarifa.cTar);
  ds.SetField("vTar", Num(a.tarifa.vTar));
  ds.SetText("xDime", a.natCarga.xDime);
  std::string manu;
  for (int k = 0; k < a.natCarga.cinfManu.Count(); ++k) {
    TpInfManu m = a.natCarga.cinfManu.Items(k).nInfManu;
    // Layouts before 3 have their own table of handling texts, so the version decides which is
    // used. Two instructions become "A, B."; with none the text stays empty and gets no full stop.
    manu += (k ? ", " : "") + (c.infCTe.versao < 3 ? InfManuV200ParaTexto(m) : InfManuParaTexto(m));
  }
  if (!manu.empty()) manu += ".";
  ds.SetText("cInfManu", manu);
  ds.SetText("cIMP", a.natCarga.cIMP);
  ds.SetText("xOrig", c.Compl.fluxo.xOrig);
  ds.SetText("xDest", c.Compl.fluxo.xDest);
  ds.SetText("xRota", c.Compl.fluxo.xRota);
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherMultiModal() {
  // As in the other modal fills, a record is added for its own modal alone.
  if (CTE->ide.modal != TpcteModal::mdMultimodal) return;
  const TMultimodal& m = CTE->infCTeNorm.multimodal;
  TReportDataSet& ds = *DataSet("MultiModal");
  ds.Append();
  ds.SetText("COTM", m.COTM);
  ds.SetText("indNegociavel", IndNegociavelParaTexto(m.indNegociavel));
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherModalAquaviario() {
  if (CTE->ide.modal != TpcteModal::mdAquaviario) return;
  const TAquav& a = CTE->infCTeNorm.aquav;
  TReportDataSet& ds = *DataSet("ModalAquaviario");
  ds.Append();
  ds.SetField("vPrest", Num(a.vPrest));
  ds.SetField("vAFRMM", Num(a.vAFRMM));
  ds.SetText("nBooking", a.nBooking);
  ds.SetText("nCtrl", a.nCtrl);
  ds.SetText("xNavio", a.xNavio);
  ds.SetText("nViag", a.nViag);
  static const char* const direcoes[] = {"NORTE", "LESTE", "SUL", "OESTE"};
  // The mask keeps the index from 0 to 3, so no value reads past the table. The texts must follow
  // the enum's order, since its value is the index.
  ds.SetText("direc", direcoes[static_cast<int>(a.direc) & 3]);
  ds.SetText("prtEmb", a.prtEmb);
  ds.SetText("prtTrans", a.prtTrans);
  ds.SetText("prtDest", a.prtDest);
  // Anything but interior navigation prints as cabotage.
  ds.SetText("tpNav", a.tpNav == TTipoNavegacao::tnInterior ? "INTERIOR" : "CABOTAGEM");
  ds.SetText("irin", a.irin);
  std::string balsas;
  for (int k = 0; k < a.balsa.Count(); ++k) balsas += (k ? "," : "") + a.balsa.Items(k).xBalsa;
  ds.SetText("xBalsa", balsas);
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherDocAnterior() {
  const TCTe& c = *CTE;
  TReportDataSet& ds = *DataSet("DocAnterior");
  const TEmiDocAntCollection& emis = c.infCTeNorm.docAnt.emiDocAnt;
  for (int e = 0; e < emis.Count(); ++e) {
    const TEmiDocAntCollectionItem& emi = emis.Items(e);
    // Opens a record and writes the issuer's data, which the rows of that issuer's documents
    // repeat. The caller adds the document's own fields and posts, so each call needs a Post after
    // it.
    auto comum = [&] {
      ds.Append();
      ds.SetText("CNPJCPF", emi.CNPJCPF);
      ds.SetText("xNome", emi.xNome);
      ds.SetText("UF", emi.UF);
      ds.SetText("IE", emi.IE);
    };
    // The nested lists flatten to one row per document: within each group the paper documents come
    // first, then the electronic ones.
    for (int g = 0; g < emi.idDocAnt.Count(); ++g) {
      const TIdDocAntCollectionItem& id = emi.idDocAnt.Items(g);
      for (int k = 0; k < id.idDocAntPap.Count(); ++k) {
        const TIdDocAntPapCollectionItem& p = id.idDocAntPap.Items(k);
        comum();
        ds.SetText("Tipo", TextoDocAnterior(p.tpDoc));
        ds.SetText("Serie", p.serie);
        ds.SetText("nDoc", p.nDoc);
        ds.SetText("dEmi", Data(p.dEmi));
        ds.Post();
      }
      for (int k = 0; k < id.idDocAntEle.Count(); ++k) {
        const TIdDocAntEleCollectionItem& el = id.idDocAntEle.Items(k);
        // Layouts before 3 hold the key in chave, the others in chCTe; series, number and month
        // below are all cut from whichever is chosen.
        const std::string& chave = c.infCTe.versao < 3 ? el.chave : el.chCTe;
        comum();
        ds.SetText("Tipo", "CT-e");
        ds.SetText("Serie", ParteDaChave(chave, 23, 3));
        ds.SetText("nDoc", ParteDaChave(chave, 26, 9));
        // An electronic document is known here by its key alone, which holds year and month in
        // positions 3 to 6: 2401 prints as "01/24", where a paper document prints the date it
        // carries.
        ds.SetText("dEmi", ParteDaChave(chave, 5, 2) + "/" + ParteDaChave(chave, 3, 2));
        ds.SetText("Chave", chave);
        ds.Post();
      }
    }
  }
}

void TZUZaCTeDACTEFR::PreencherAnuladoComple() {
  const TCTe& c = *CTE;
  TReportDataSet& ds = *DataSet("AnuladoComple");
  // A record is posted for all CT-e types; Chave is written for a complement or an annulment and
  // stays unset for the others.
  ds.Append();
  if (c.ide.tpCTe == TpcteTipoCTe::tcComplemento) {
    // Layout 4.00 lists the complemented documents; the first one is printed.
    std::string chave = c.infCteComp.chave;
    // infCteComp is asked first, so the list counts when that key is empty, and an empty list
    // leaves Chave empty.
    if (chave.empty() && c.infCteComp10.Count() > 0) chave = c.infCteComp10.Items(0).chCTe;
    ds.SetText("Chave", chave);
  } else if (c.ide.tpCTe == TpcteTipoCTe::tcAnulacao) {
    ds.SetText("Chave", c.infCteAnu.chCTe);
  }
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherProdutosPerigosos() {
  const TPeriCollection& peri = CTE->infCTeNorm.peri;
  TReportDataSet& ds = *DataSet("ProdutosPerigosos");
  // No blank row is added here, unlike for the insurance: without dangerous goods the set stays
  // empty. PreencherVeiculosNovos works the same way.
  for (int k = 0; k < peri.Count(); ++k) {
    const TPeriCollectionItem& p = peri.Items(k);
    ds.Append();
    ds.SetText("nONU", p.nONU);
    ds.SetText("xNomeAE", p.xNomeAE);
    ds.SetText("xClaRisco", p.xClaRisco);
    ds.SetText("grEmb", p.grEmb);
    ds.SetText("qTotProd", p.qTotProd);
    ds.SetText("qVolTipo", p.qVolTipo);
    ds.SetText("pontoFulgor", p.pontoFulgor);
    ds.Post();
  }
}

void TZUZaCTeDACTEFR::PreencherVeiculosNovos() {
  const TVeicNovosCollection& vn = CTE->infCTeNorm.veicNovos;
  TReportDataSet& ds = *DataSet("VeiculosNovos");
  for (int k = 0; k < vn.Count(); ++k) {
    const TVeicNovosCollectionItem& v = vn.Items(k);
    ds.Append();
    ds.SetText("Chassi", v.chassi);
    ds.SetText("cCor", v.cCor);
    ds.SetText("xCor", v.xCor);
    ds.SetText("cMod", v.cMod);
    ds.SetField("vUnit", Num(v.vUnit));
    ds.SetField("vFrete", Num(v.vFrete));
    ds.Post();
  }
}

void TZUZaCTeDACTEFR::PreencherInfServico() {
  TReportDataSet& ds = *DataSet("InfServico");
  // Posted for each document, whatever its model; where the group was not filled in, the record
  // holds the group's default values. PreencherInfTribFed does the same.
  ds.Append();
  ds.SetText("xDescServ", CTE->infCTeNorm.infServico.xDescServ);
  ds.SetField("qCarga", Num(CTE->infCTeNorm.infServico.qCarga));
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherInfTribFed() {
  const TinfTribFed& t = CTE->imp.infTribFed;
  TReportDataSet& ds = *DataSet("InfTribFed");
  ds.Append();
  ds.SetField("vPIS", Num(t.vPIS));
  ds.SetField("vCOFINS", Num(t.vCOFINS));
  ds.SetField("vIR", Num(t.vIR));
  ds.SetField("vINSS", Num(t.vINSS));
  ds.SetField("vCSLL", Num(t.vCSLL));
  ds.Post();
}

void TZUZaCTeDACTEFR::PreencherPercurso() {
  const TinfPercursoCollection& p = CTE->ide.infPercurso;
  // Without a route the set stays empty, with not even a blank row. Otherwise the states make one
  // record: SP, MG and BA print as "SP - MG - BA".
  if (p.Count() == 0) return;
  std::string ufs;
  for (int k = 0; k < p.Count(); ++k) ufs += (k ? " - " : "") + p.Items(k).UFPer;
  TReportDataSet& ds = *DataSet("Percurso");
  ds.Append();
  ds.SetText("UFsPer", ufs);
  ds.Post();
}

// --- the event and voiding fills --------------------------------------------------------------

void TZUZaCTeDACTEFR::PreencherEventos() {
  TReportDataSet& ds = *DataSet("Eventos");
  // Emptied here as well, so the method gives the same rows even when no document fill has run
  // before it.
  ds.CreateDataSet();
  if (!Evento) return;
  bool homologacao = false;
  for (const TDACTeEventoItem& item : Evento->Evento) {
    const TDACTeInfEvento& ev = item.InfEvento;
    const TDACTeDetEvento& det = ev.detEvento;
    using E = TpcnTpEvento;
    // Filters before anything is changed: an event of a type that is not printed adds no row and
    // leaves FTipoEvento as it was, so the bands keep following the printed events.
    switch (ev.tpEvento) {
      case E::teCCe:
      case E::teCancelamento:
      case E::tePrestDesacordo:
      case E::teCancPrestDesacordo:
      case E::teComprEntrega:
      case E::teCancComprEntrega:
        break;
      default:
        continue;
    }
    // Read by TratarAntesDeImprimir while the report is prepared, to choose the detail band.
    FTipoEvento = ev.tpEvento;
    // Opens a record with the data the printed events share and leaves Post to the case that adds
    // its own fields. Model, series, number and month are cut from the CT-e key:
    // 35240111222333000181570010000001231123456702 gives 57, 001, 000000123 and 01/24.
    auto comum = [&] {
      const std::string& k = ev.chCTe;
      ds.Append();
      ds.SetText("DescricaoTipoEvento", ev.DescricaoTipoEvento);
      ds.SetText("Modelo", ParteDaChave(k, 21, 2));
      ds.SetText("Serie", ParteDaChave(k, 23, 3));
      ds.SetText("Numero", ParteDaChave(k, 26, 9));
      ds.SetText("MesAno", ParteDaChave(k, 5, 2) + "/" + ParteDaChave(k, 3, 2));
      ds.SetText("Barras", k);
      ds.SetText("ChaveAcesso", ChaveAcessoEmGrupos(k));
      ds.SetField("cOrgao", TReportValue(ev.cOrgao));
      ds.SetText("tpAmb", TextoAmbiente(ev.tpAmb));
      ds.SetField("dhEvento", TReportValue(ev.dhEvento));
      ds.SetText("TipoEvento", ev.TipoEvento);
      ds.SetText("DescEvento", ev.DescEvento);
      ds.SetField("nSeqEvento", TReportValue(ev.nSeqEvento));
      ds.SetText("versaoEvento", ev.versaoEvento);
      ds.SetField("cStat", TReportValue(item.RetInfEvento.cStat));
      ds.SetText("xMotivo", item.RetInfEvento.xMotivo);
      ds.SetText("nProt", item.RetInfEvento.nProt);
      ds.SetField("dhRegEvento", TReportValue(item.RetInfEvento.dhRegEvento));
      homologacao = ev.tpAmb == TpcnTipoAmbiente::taHomologacao;
    };
    switch (ev.tpEvento) {
      case E::teCCe:
        // One record per corrected field, with the event's data repeated in each; a correction
        // event without corrections adds none.
        for (const TDACTeCorrecao& cor : det.infCorrecao) {
          comum();
          ds.SetText("xJust", det.xJust);
          ds.SetText("xCondUso", det.xCondUso);
          ds.SetText("grupoAlterado", cor.grupoAlterado);
          ds.SetText("campoAlterado", cor.campoAlterado);
          ds.SetText("valorAlterado", cor.valorAlterado);
          ds.SetField("nroItemAlterado", TReportValue(cor.nroItemAlterado));
          ds.Post();
        }
        break;
      case E::teCancelamento:
        comum();
        // The protocol of the cancelled CT-e goes on a line of its own above the reason, in the
        // same field.
        ds.SetText("xJust", "Protocolo do CTe Cancelado:" + det.nProt + "\r\n" + det.xJust);
        ds.SetText("xCondUso", det.xCondUso);
        ds.Post();
        break;
      case E::tePrestDesacordo:
      case E::teCancPrestDesacordo:
        comum();
        ds.SetText("xJust", det.xOBS);
        ds.Post();
        break;
      case E::teComprEntrega:
        comum();
        ds.SetField("dhEntrega", TReportValue(det.dhEntrega));
        ds.SetText("nDoc", det.nDoc);
        ds.SetText("xNome", det.xNome);
        ds.SetField("latitude", Num(det.latitude));
        ds.SetField("longitude", Num(det.longitude));
        ds.Post();
        break;
      // The filter above lets six types through and five have a case here, so just the cancelled
      // delivery proof arrives at the default. A type added to the filter needs its own case too,
      // or it would be filled as this one.
      default:  // teCancComprEntrega
        comum();
        ds.SetText("nProtCE", det.nProtCE);
        ds.Post();
        break;
    }
  }
  // The template gets the environment as a text, "True" or "False", not as a boolean.
  FReport.SetVariable("HOMOLOGACAO", homologacao ? "True" : "False");
}

void TZUZaCTeDACTEFR::PreencherInutilizacao() {
  TReportDataSet& ds = *DataSet("Inutilizacao");
  // Redefining the set empties it, which has to happen here because PreencherDadosCTe skips it. It
  // comes before the null test, so without a voiding the set is left empty and does not keep the
  // last one.
  Definir(ds, CamposInutilizacao());
  if (!Inutilizacao) return;
  const TDACTeInutilizacao& i = *Inutilizacao;
  ds.Append();
  ds.SetText("ID", SomenteNumeros(i.Id));
  ds.SetText("CNPJ", DANFeCNPJ(i.CNPJ));
  ds.SetText("nProt", i.nProt);
  ds.SetField("Modelo", TReportValue(i.Modelo));
  ds.SetField("Serie", TReportValue(i.Serie));
  ds.SetField("Ano", TReportValue(i.ano));
  ds.SetField("nCTIni", TReportValue(i.nCTIni));
  ds.SetField("nCTFin", TReportValue(i.nCTFin));
  ds.SetText("xJust", i.xJust);
  ds.SetText("versao", i.versao);
  ds.SetText("TpAmb", TextoAmbiente(i.tpAmb));
  ds.SetText("verAplic", i.verAplic);
  ds.SetField("cStat", TReportValue(i.cStat));
  ds.SetText("xMotivo", i.xMotivo);
  // Turns the state's numeric code into its letters: 35 gives SP, which fits the two characters of
  // the field.
  ds.SetText("cUF", CodigoParaSiglaUF(i.cUF));
  ds.SetField("dhRecbto", TReportValue(i.dhRecbto));
  ds.Post();
}
