/*
 * Fills named report data sets from an electronic invoice, its events or a voiding of invoice
 * numbers, runs a report template over them and sends the pages to screen, printer or PDF.
 * TZUZaNFeDANFEFR forwards its print calls to DIVUdUZuVUDiror, which holds the data sets, the
 * report and the PDF exporter and reads its options back through FOwner. A run loads the template,
 * sets the NFe, Evento or Inutilizacao pointer, refills the data sets, prepares the pages and
 * applies the margins. The fill methods, the before-print hook and the PDF naming all read those
 * pointers, so the objects behind them must live until the output is done.
 */
#include "nfe/component/ZUZaNFeDANFEFR.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/core/DANFeFormatacao.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfe/model/pcnNFeDescricoes.h"
#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportPrint.h"

namespace {

using FT = TReportFieldType;
using TCampo = TReportFieldDef;
using TDefinicao = TReportDataSetDef;

// The contract: data sets in registration order, fields in definition order.
const std::vector<TDefinicao>& Definicoes() {
  // Built once, on the first call, and then shared. Four entries have an empty field list on
  // purpose: LocalRetirada and LocalEntrega take theirs from CamposLocal in the constructor, while
  // Eventos and Inutilizacao get theirs from their loaders. A field renamed here must also be
  // renamed in the SetText and SetField calls below, which find fields by name.
  static const std::vector<TDefinicao> defs = {
      {"Identificacao",
       {{"Id", FT::ftString, 44},
        {"Versao", FT::ftFloat, 0},
        {"Chave", FT::ftString, 60},
        {"cUF", FT::ftString, 2},
        {"cNF", FT::ftString, 9},
        {"NatOp", FT::ftString, 60},
        {"IndPag", FT::ftString, 1},
        {"Mod_", FT::ftString, 2},
        {"Serie", FT::ftString, 3},
        {"NNF", FT::ftString, 11},
        {"DEmi", FT::ftString, 19},
        {"DSaiEnt", FT::ftString, 10},
        {"TpNF", FT::ftString, 1},
        {"CMunFG", FT::ftString, 7},
        {"TpImp", FT::ftString, 1},
        {"TpEmis", FT::ftString, 1},
        {"CDV", FT::ftString, 1},
        {"TpAmb", FT::ftString, 1},
        {"FinNFe", FT::ftString, 1},
        {"ProcEmi", FT::ftString, 1},
        {"VerProc", FT::ftString, 6},
        {"HoraSaida", FT::ftString, 10},
        {"MensagemFiscal", FT::ftString, 200},
        {"URL", FT::ftString, 1000},
        {"xPed", FT::ftString, 20}}},
      {"Emitente", {{"CNPJ", FT::ftString, 18},      {"XNome", FT::ftString, 60},
                    {"XFant", FT::ftString, 60},     {"XLgr", FT::ftString, 60},
                    {"Nro", FT::ftString, 60},       {"XCpl", FT::ftString, 60},
                    {"XBairro", FT::ftString, 60},   {"CMun", FT::ftString, 7},
                    {"XMun", FT::ftString, 60},      {"UF", FT::ftString, 2},
                    {"CEP", FT::ftString, 9},        {"CPais", FT::ftString, 4},
                    {"XPais", FT::ftString, 60},     {"Fone", FT::ftString, 17},
                    {"IE", FT::ftString, 15},        {"IM", FT::ftString, 15},
                    {"IEST", FT::ftString, 15},      {"CRT", FT::ftString, 1},
                    {"DESCR_CST", FT::ftString, 30}, {"DADOS_ENDERECO", FT::ftString, 1000}}},
      {"Destinatario",
       {{"CNPJCPF", FT::ftString, 20},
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
        {"Fone", FT::ftString, 17},
        {"IE", FT::ftString, 18},
        {"Consumidor", FT::ftString, 400}}},
      {"DadosProdutos",
       {{"CProd", FT::ftString, 60},
        {"cEAN", FT::ftString, 60},
        {"XProd", FT::ftString, 120},
        {"infAdProd", FT::ftString, 1000},
        {"NCM", FT::ftString, 9},
        {"EXTIPI", FT::ftString, 8},
        {"genero", FT::ftString, 8},
        {"CFOP", FT::ftString, 4},
        {"UCom", FT::ftString, 6},
        {"QCom", FT::ftFloat, 0},
        {"VUnCom", FT::ftFloat, 0},
        {"VProd", FT::ftString, 18},
        {"cEANTrib", FT::ftString, 60},
        {"UTrib", FT::ftString, 6},
        {"QTrib", FT::ftFloat, 0},
        {"vUnTrib", FT::ftFloat, 0},
        {"vFrete", FT::ftString, 18},
        {"vOutro", FT::ftString, 18},
        {"vSeg", FT::ftString, 18},
        {"vDesc", FT::ftString, 18},
        {"ORIGEM", FT::ftString, 1},
        {"CST", FT::ftString, 3},
        {"vBC", FT::ftString, 18},
        {"pICMS", FT::ftString, 18},
        {"vICMS", FT::ftString, 18},
        {"vIPI", FT::ftString, 18},
        {"vIPIDevol", FT::ftString, 18},
        {"pIPI", FT::ftString, 18},
        {"VTotTrib", FT::ftString, 18},
        {"ChaveNFe", FT::ftString, 50},
        {"vISSQN", FT::ftString, 18},
        {"vBcISSQN", FT::ftString, 18},
        {"vBcST", FT::ftString, 18},
        {"pMVAST", FT::ftString, 18},
        {"pICMSST", FT::ftString, 18},
        {"vICMSST", FT::ftString, 18},
        {"DescricaoProduto", FT::ftString, 10000},
        {"Unidade", FT::ftString, 14},
        {"Quantidade", FT::ftString, 50},
        {"ValorUnitario", FT::ftString, 50},
        {"ValorLiquido", FT::ftString, 18},
        {"ValorAcrescimos", FT::ftString, 18},
        {"ValorDescontos", FT::ftString, 18},
        {"xPed", FT::ftString, 15},
        {"nItemPed", FT::ftInteger, 0}}},
      {"CalculoImposto", {{"VBC", FT::ftFloat, 0},         {"VICMS", FT::ftFloat, 0},
                          {"VBCST", FT::ftFloat, 0},       {"VST", FT::ftFloat, 0},
                          {"VProd", FT::ftFloat, 0},       {"VFrete", FT::ftFloat, 0},
                          {"VSeg", FT::ftFloat, 0},        {"VDesc", FT::ftFloat, 0},
                          {"vICMSDeson", FT::ftFloat, 0},  {"VII", FT::ftFloat, 0},
                          {"VIPI", FT::ftFloat, 0},        {"VPIS", FT::ftFloat, 0},
                          {"VCOFINS", FT::ftFloat, 0},     {"VOutro", FT::ftFloat, 0},
                          {"VNF", FT::ftFloat, 0},         {"VTotTrib", FT::ftFloat, 0},
                          {"VTribPerc", FT::ftFloat, 0},   {"VTribFonte", FT::ftString, 100},
                          {"vTotPago", FT::ftFloat, 0},    {"vTroco", FT::ftFloat, 0},
                          {"ValorApagar", FT::ftFloat, 0}, {"VFCP", FT::ftFloat, 0},
                          {"VFCPST", FT::ftFloat, 0},      {"VFCPSTRet", FT::ftFloat, 0},
                          {"VIPIDevol", FT::ftFloat, 0}}},
      {"Transportador",
       {{"ModFrete", FT::ftString, 20},
        {"CNPJCPF", FT::ftString, 18},
        {"XNome", FT::ftString, 60},
        {"IE", FT::ftString, 15},
        {"XEnder", FT::ftString, 60},
        {"XMun", FT::ftString, 60},
        {"UF", FT::ftString, 2}}},
      {"Veiculo",
       {{"PLACA", FT::ftString, 8}, {"UF", FT::ftString, 2}, {"RNTC", FT::ftString, 20}}},
      {"Volumes",
       {{"QVol", FT::ftFloat, 0},
        {"Esp", FT::ftString, 60},
        {"Marca", FT::ftString, 60},
        {"NVol", FT::ftString, 60},
        {"PesoL", FT::ftFloat, 0},
        {"PesoB", FT::ftFloat, 0}}},
      {"Eventos", {}},
      {"ISSQN",
       {{"vSERV", FT::ftFloat, 0},
        {"vBC", FT::ftFloat, 0},
        {"vISS", FT::ftFloat, 0},
        {"vDescIncond", FT::ftFloat, 0},
        {"vISSRet", FT::ftFloat, 0}}},
      {"Fatura",
       {{"iForma", FT::ftInteger, 0},
        {"Pagamento", FT::ftString, 20},
        {"nFat", FT::ftString, 60},
        {"vOrig", FT::ftFloat, 0},
        {"vDesc", FT::ftFloat, 0},
        {"vLiq", FT::ftFloat, 0}}},
      {"LocalRetirada", {}},
      {"LocalEntrega", {}},
      {"InformacoesAdicionais",
       {{"OBS", FT::ftString, 6900},
        {"LinhasOBS", FT::ftInteger, 0},
        {"MensagemSEFAZ", FT::ftString, 200}}},
      {"Pagamento",
       {{"tPag", FT::ftString, 50},
        {"vPag", FT::ftFloat, 0},
        {"vTroco", FT::ftFloat, 0},
        {"CNPJ", FT::ftString, 50},
        {"tBand", FT::ftString, 50},
        {"cAut", FT::ftString, 20}}},
      {"Parametros",
       {{"poscanhoto", FT::ftString, 1},
        {"ResumoCanhoto", FT::ftString, 200},
        {"Mensagem0", FT::ftString, kTamanhoMensagem0},
        {"Imagem", FT::ftString, 256},
        {"Sistema", FT::ftString, 300},
        {"Usuario", FT::ftString, 60},
        {"Site", FT::ftString, 60},
        {"Email", FT::ftString, 60},
        {"Desconto", FT::ftString, 60},
        {"TotalLiquido", FT::ftString, 60},
        {"ChaveAcesso_Descricao", FT::ftString, 90},
        {"Contingencia_ID", FT::ftString, 36},
        {"Contingencia_Descricao", FT::ftString, 60},
        {"Contingencia_Valor", FT::ftString, 60},
        {"LinhasPorPagina", FT::ftInteger, 0},
        {"LogoExpandido", FT::ftString, 1},
        {"DESCR_CST", FT::ftString, 30},
        {"ConsultaAutenticidade", FT::ftString, 300},
        {"sDisplayFormat", FT::ftString, 25},
        {"iFormato", FT::ftInteger, 0},
        {"Casas_qCom", FT::ftInteger, 0},
        {"Casas_vUnCom", FT::ftInteger, 0},
        {"Mask_qCom", FT::ftString, 30},
        {"Mask_vUnCom", FT::ftString, 30},
        {"LogoCarregado", FT::ftBlob, 0},
        {"QrCodeCarregado", FT::ftGraphic, 1000},
        {"QrCodeLateral", FT::ftString, 1},
        {"ImprimeEm1Linha", FT::ftString, 1},
        {"ImprimeEmDuasLinhas", FT::ftString, 1},
        {"DescricaoViaEstabelec", FT::ftString, 30},
        {"QtdeItens", FT::ftInteger, 0},
        {"ExpandirDadosAdicionaisAuto", FT::ftString, 1},
        {"ImprimeDescAcrescItem", FT::ftInteger, 0},
        {"nProt", FT::ftString, 30},
        {"dhRecbto", FT::ftDateTime, 0},
        {"poscanhotolayout", FT::ftString, 1},
        {"ExibeICMSDesoneradoComoDesconto", FT::ftBoolean, 0}}},
      {"Duplicatas",
       {{"NDup", FT::ftString, 60},
        {"DVenc", FT::ftString, 10},
        {"VDup", FT::ftFloat, 0},
        {"ChaveNFe", FT::ftString, 50}}},
      {"Inutilizacao", {}},
  };
  return defs;
}

// One field list for two data sets, LocalRetirada and LocalEntrega, which lets PreencherLocal fill
// either of them with the same code.
const std::vector<TCampo>& CamposLocal() {
  static const std::vector<TCampo> c = {
      {"CNPJ", FT::ftString, 18}, {"XLgr", FT::ftString, 60},    {"Nro", FT::ftString, 60},
      {"XCpl", FT::ftString, 60}, {"XBairro", FT::ftString, 60}, {"CMun", FT::ftString, 7},
      {"XMun", FT::ftString, 60}, {"UF", FT::ftString, 2},       {"XNome", FT::ftString, 60},
      {"CEP", FT::ftString, 9},   {"CPais", FT::ftString, 4},    {"XPais", FT::ftString, 60},
      {"Fone", FT::ftString, 17}, {"IE", FT::ftString, 15}};
  return c;
}

// Applied by CarregaDadosEventos on each load, not by the constructor. The three free texts xJust,
// xCondUso and xCorrecao are blobs, so this table sets no length for them.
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
                                        {"xCorrecao", FT::ftBlob, 0}};
  return c;
}

// Applied by CarregaDadosInutilizacao. Modelo and Serie are integers here but text in Eventos,
// where they are cut out of the access key, so the two sets can't share one expression that
// depends on the type.
const std::vector<TCampo>& CamposInutilizacao() {
  static const std::vector<TCampo> c = {{"ID", FT::ftString, 44},
                                        {"CNPJ", FT::ftString, 20},
                                        {"nProt", FT::ftString, 20},
                                        {"Modelo", FT::ftInteger, 0},
                                        {"Serie", FT::ftInteger, 0},
                                        {"Ano", FT::ftInteger, 0},
                                        {"nNFIni", FT::ftInteger, 0},
                                        {"nNFFin", FT::ftInteger, 0},
                                        {"xJust", FT::ftString, kTamanhoXJustInutilizacao},
                                        {"versao", FT::ftString, 20},
                                        {"TpAmb", FT::ftString, 32},
                                        {"verAplic", FT::ftString, 20},
                                        {"cStat", FT::ftInteger, 0},
                                        {"xMotivo", FT::ftString, 50},
                                        {"cUF", FT::ftString, 2},
                                        {"dhRecbto", FT::ftDateTime, 0}};
  return c;
}

// Every loader starts from an empty set.
void Recriar(TReportDataSet& ds) {
  // The data sets outlive a run, and a batch loads several notes one after the other, so rows left
  // from the previous note would print again. The fields defined in the constructor are reused;
  // callers don't define them again.
  ds.Close();
  ds.CreateDataSet();
}

TReportValue Num(const TDecimal& d) { return TReportValue(d); }
TReportValue Int(int i) { return TReportValue(i); }

// Tested against the status in the note's protocol to choose the Mensagem0 warning. A status such
// as 100 is in neither this list nor the one in EhDenegacao, and the choice then falls to the
// later branches.
bool EhCancelamento(int cStat) {
  return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155;
}
bool EhDenegacao(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

// The size test must come first, because the subtraction is unsigned and would wrap when the text
// is shorter than the suffix. For "a.FR3" and ".fr3" the comparison starts at 5 - 4 = 1 and
// matches.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
  std::string u = Maiusculas(s);
  std::string x = Maiusculas(suffix);
  return u.size() >= x.size() && u.compare(u.size() - x.size(), x.size(), x) == 0;
}

// Default text that PreencherParametros puts in ConsultaAutenticidade. It is blanked again for the
// two emission types that print a contingency key.
const char* kConsultaAutenticidade =
    "Consulta de autenticidade no portal nacional da NF-e\rwww.nfe.fazenda.gov.br/portal ou no "
    "site da Sefaz "
    "autorizadora";

// Whatever is not taProducao is labelled as homologation, so an unexpected value prints as having
// no fiscal value and not as a production document.
std::string TextoAmbiente(TpcnTipoAmbiente a) {
  return a == TpcnTipoAmbiente::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
}

// Unlike a bare substr, this gives an empty text when the start lies past the end instead of
// throwing. An event with a short or empty key therefore prints blank parts and doesn't stop the
// report.
std::string Sub(const std::string& s, size_t from, size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

DIVUdUZuVUDiror::DIVUdUZuVUDiror(TZUZaNFeDANFEFR* AOwner) : FOwner(AOwner) {
  // FOwner is used unchecked by the other methods, so a null owner is refused at once. The owner
  // is itself still under construction when it passes its address, so this constructor may store
  // the pointer but must not call anything on it.
  if (!AOwner) throw EZEVaVArException("AOwner deve ser do tipo TZEVaVArDANFeReport");
  for (const auto& d : Definicoes()) {
    auto ds = std::make_unique<TReportDataSet>(d.Name);
    std::string nome = d.Name;
    // Their entries in Definicoes are empty, so the shared address fields are used in place of
    // d.Fields.
    if (nome == "LocalRetirada" || nome == "LocalEntrega")
      ds->DefineFields(CamposLocal());
    else
      ds->DefineFields(d.Fields);
    // These two have no fields yet. Their loaders define the fields first and then create the set.
    if (nome != "Eventos" && nome != "Inutilizacao") ds->CreateDataSet();
    // FOrdem keeps plain pointers in registration order and FSets owns the objects. The pointer is
    // taken before the move and stays good, since moving a unique_ptr does not move the object it
    // holds.
    FOrdem.push_back(ds.get());
    FSets.push_back(std::move(ds));
  }
  FPDF.Subject = "Exportando DANFE para PDF";
  FPDF.ShowProgress = false;
  // The hook captures this, and the report is a member of the same object, so the two end
  // together. It works on whatever note NFe points to at the moment an object is printed.
  FReport.OnBeforePrint = [this](TReportComponent& c) { AjustarObjetoAntesImprimir(c); };
}

DIVUdUZuVUDiror::~DIVUdUZuVUDiror() = default;

// The callers in this class dereference the result straight away, so the name passed in has to be
// one of those listed in Definicoes.
TReportDataSet* DIVUdUZuVUDiror::DataSet(std::string_view name) {
  return AcharDataSet(FOrdem, name);
}

// The list is cleared first because this runs again for each template load, and the same sets
// would otherwise be registered twice.
void DIVUdUZuVUDiror::SetDataSetsToFrxReport() {
  FReport.ClearDataSets();
  for (auto* ds : FOrdem) FReport.AddDataSet(*ds);
}

// First step of the three PrepareReport methods. It registers the data sets, loads the template
// for the document type and copies the print options from the owner, so a change of template or
// option takes effect on the next run.
void DIVUdUZuVUDiror::CarregarModelo(TTipoRelatorio tipo) {
  SetDataSetsToFrxReport();
  const std::string& S = tipo == TTipoRelatorio::trDANFE    ? FastFile
                         : tipo == TTipoRelatorio::trEvento ? FastFileEvento
                                                            : FastFileInutilizacao;
  const char* qual = tipo == TTipoRelatorio::trDANFE    ? "do DANFE"
                     : tipo == TTipoRelatorio::trEvento ? "do EVENTO"
                                                        : "de INUTILIZAÇÃO";
  // A template setting of blanks counts as not assigned and gives the message that names the
  // document type.
  std::string s = Trim(S);
  if (s.empty())
    throw EZUZaNFeDANFEFR(std::string("Caminho do arquivo de impressão ") + qual +
                          " não assinalado.");
  // The setting may hold either a path or the template itself. "danfe.FR3" is taken as a path; a
  // text with neither ending is handed over as template content, and that includes a path with
  // some other extension.
  if (!EndsWithNoCase(s, ".fr3") && !EndsWithNoCase(s, ".xml")) {
    FReport.LoadFromText(S);
  } else {
    // False for a missing path as well as for a folder, so both end in the message that quotes the
    // path.
    if (!std::filesystem::is_regular_file(s))
      throw EZUZaNFeDANFEFR(std::string("Caminho do arquivo de impressão ") + qual + " \"" + s +
                            "\" inválido.");
    FReport.LoadFromFile(s);
  }
  TZUZaNFeDANFEFR& o = *FOwner;
  FReport.Copies = o.NumCopias();
  FReport.ShowPrintDialog = o.MostraSetup;
  // ThreadSafe turns the progress display off for the DANFE; the event and voiding reports follow
  // MostraStatus alone.
  FReport.ShowProgress = o.MostraStatus && !(tipo == TTipoRelatorio::trDANFE && ThreadSafe);
  // A blank document name, like an empty printer name on the next line, leaves the report's own
  // value untouched.
  if (!Trim(o.NomeDocumento()).empty()) FReport.FileName = o.NomeDocumento();
  if (!o.Impressora.empty()) FReport.PrinterName = o.Impressora;
}

// Empties the sets that belong to a note, Parametros included, so a caller that needs parameters
// must fill them afterwards. Eventos and Inutilizacao are spared: when an event is printed without
// a note, its rows are already loaded at this point.
void DIVUdUZuVUDiror::EsvaziarDadosNFe() {
  for (auto* ds : FOrdem)
    if (ds->Name != "Eventos" && ds->Name != "Inutilizacao") Recriar(*ds);
}

void DIVUdUZuVUDiror::AplicarMargens() { FOwner->AplicarMargensNasPaginas(FReport); }

// With a note given, prepares that note alone; without one, prepares the notes of the owner's
// source as one report. Returns whether there is something to show, and callers print or export on
// true.
bool DIVUdUZuVUDiror::PrepareReport(const TNFe* ANFE) {
  CarregarModelo(TTipoRelatorio::trDANFE);
  bool ok = false;
  if (ANFE) {
    // The pointer is kept after this method returns, because the before-print hook and Exportar
    // still read through it. The note must stay alive and in place until printing or exporting is
    // over.
    NFe = ANFE;
    CarregaDadosNFe();
    ok = FReport.PrepareReport(true);
    if (ok) AplicarMargens();
    return ok;
  }
  IZUZaNFeDANFeFonte* fonte = FOwner->ZUZaNFe();
  if (!fonte) throw EZUZaNFeDANFEFR("Propriedade ZUZaNFe não assinalada.");
  // Old pages are dropped before the loop, so a source with no notes leaves none of them behind.
  // In that case the loop doesn't run, ok stays false and nothing is shown.
  FReport.ClearPreparedPages();
  for (int i = 0; i < fonte->NotasCount(); ++i) {
    NFe = &fonte->Nota(i);
    CarregaDadosNFe();
    // The first note passes true and the following ones false, so three notes run as true, false,
    // false and their pages add up to one report. NFe is left on the last note, and a batch PDF
    // without a document name is named after it.
    ok = FReport.PrepareReport(i == 0);
  }
  if (ok) AplicarMargens();
  return ok;
}

// The event comes from the owner's source, which must therefore be assigned even when a note is
// passed in. ANFE supplies just the note's data printed beside the event.
bool DIVUdUZuVUDiror::PrepareReportEvento(const TNFe* ANFE) {
  CarregarModelo(TTipoRelatorio::trEvento);
  IZUZaNFeDANFeFonte* fonte = FOwner->ZUZaNFe();
  if (!fonte) throw EZUZaNFeDANFEFR("Propriedade ZUZaNFe não assinalada.");
  if (!fonte->EventoNFe()) throw EZUZaNFeDANFEFR("Evento não foi assinalado.");
  Evento = fonte->EventoNFe();
  CarregaDadosEventos();
  // The note passed in wins, then the first note of the source, then none. An event can be printed
  // without its note being loaded.
  NFe = ANFE ? ANFE : (fonte->NotasCount() > 0 ? &fonte->Nota(0) : nullptr);
  if (NFe) {
    // The inner quotes belong to the value: the report receives 'S' as a text literal and not as a
    // name to look up.
    FReport.SetVariable("PossuiNFe", "'S'");
    CarregaDadosNFe();
  } else {
    // No note: the note's data sets are empty, never the last note's.
    EsvaziarDadosNFe();
  }
  bool ok = FReport.PrepareReport(true);
  AplicarMargens();
  return ok;
}

// Prepares the voiding taken from the owner's source. With NFe null, PreencherParametros skips its
// part about the note and the before-print hook returns at once.
bool DIVUdUZuVUDiror::PrepareReportInutilizacao() {
  CarregarModelo(TTipoRelatorio::trInutilizacao);
  IZUZaNFeDANFeFonte* fonte = FOwner->ZUZaNFe();
  if (!fonte) throw EZUZaNFeDANFEFR("Propriedade ZUZaNFe não assinalada.");
  if (!fonte->InutNFe()) throw EZUZaNFeDANFEFR("INUTILIZAÇÃO não foi assinalada.");
  Inutilizacao = fonte->InutNFe();
  // A voiding belongs to no note.
  NFe = nullptr;
  // Must run before CarregaDadosInutilizacao. That method fills Parametros, which this call would
  // otherwise wipe.
  EsvaziarDadosNFe();
  CarregaDadosInutilizacao();
  bool ok = FReport.PrepareReport(true);
  AplicarMargens();
  return ok;
}

// Gives null when no template is assigned, where CarregarModelo would throw, and also when the
// preparation fails. The pointer refers to the member FReport: the caller does not own it, and the
// next run changes its content.
TReport* DIVUdUZuVUDiror::GetPreparedReport() {
  if (Trim(FastFile).empty()) return nullptr;
  return PrepareReport(nullptr) ? &FReport : nullptr;
}
// Passes no note, so the event report uses the first note of the source, if there is one.
TReport* DIVUdUZuVUDiror::GetPreparedReportEvento() {
  if (Trim(FastFileEvento).empty()) return nullptr;
  return PrepareReportEvento(nullptr) ? &FReport : nullptr;
}
TReport* DIVUdUZuVUDiror::GetPreparedReportInutilizacao() {
  if (Trim(FastFileInutilizacao).empty()) return nullptr;
  return PrepareReportInutilizacao() ? &FReport : nullptr;
}

void DIVUdUZuVUDiror::Mostrar() { FOwner->MostrarOuImprimir(FReport); }

void DIVUdUZuVUDiror::ImprimirDANFE(const TNFe* ANFE) {
  if (PrepareReport(ANFE)) Mostrar();
}
// Follows the same path as the full DANFE, so a shorter layout has to come from the template in
// FastFile.
void DIVUdUZuVUDiror::ImprimirDANFEResumido(const TNFe* ANFE) { ImprimirDANFE(ANFE); }
void DIVUdUZuVUDiror::ImprimirEVENTO(const TNFe*) {
  if (PrepareReportEvento(nullptr)) Mostrar();
}
void DIVUdUZuVUDiror::ImprimirINUTILIZACAO(const TNFe*) {
  if (PrepareReportInutilizacao()) Mostrar();
}

void DIVUdUZuVUDiror::ImprimirDANFEPDF(const TNFe* ANFE, std::ostream* AStream) {
  if (!PrepareReport(ANFE)) {
    // The component copies this name into FArquivoPDF after the call. Clearing it keeps a run that
    // failed from reporting the file of an earlier one.
    FPDF.FileName.clear();
    return;
  }
  Exportar(TTipoRelatorio::trDANFE, AStream);
}
void DIVUdUZuVUDiror::ImprimirEVENTOPDF(const TNFe* ANFE, std::ostream* AStream) {
  if (!PrepareReportEvento(ANFE)) {
    FPDF.FileName.clear();
    return;
  }
  Exportar(TTipoRelatorio::trEvento, AStream);
}
// The note argument has no name because a voiding is tied to no note; the data come from the
// source.
void DIVUdUZuVUDiror::ImprimirINUTILIZACAOPDF(const TNFe*, std::ostream* AStream) {
  if (!PrepareReportInutilizacao()) {
    FPDF.FileName.clear();
    return;
  }
  Exportar(TTipoRelatorio::trInutilizacao, AStream);
}

// Sets the document properties, works out the file name and writes the PDF. The report must
// already be prepared, and the pointer for this document type still set, because the default name
// is taken from it.
void DIVUdUZuVUDiror::Exportar(TTipoRelatorio tipo, std::ostream* AStream) {
  TZUZaNFeDANFEFR& o = *FOwner;
  FPDF.Author = FPDF.Creator = FPDF.Producer = o.Sistema;
  FPDF.Title = FPDF.Subject = FPDF.Keywords =
      tipo == TTipoRelatorio::trDANFE    ? "Nota Fiscal Eletrônica"
      : tipo == TTipoRelatorio::trEvento ? "Eventos Nota Fiscal Eletrônica"
                                         : "Inutilização de Numeração";
  FPDF.EmbeddedFonts = IncorporarFontesPdf;
  FPDF.Background = IncorporarBackgroundPdf;
  FPDF.PrintOptimized = OtimizaImpressaoPdf;
  // A name given by the owner is used as it is after trimming; no suffix or extension is added to
  // it here.
  std::string nome = Trim(o.NomeDocumento());
  if (nome.empty()) {
    // The document's id names the file; one that cannot name a file is refused.
    auto id = [](const std::string& texto) {
      // Just the digits of the id are kept, so "NFe3524" becomes "3524" and the file
      // "3524-nfe.pdf". An id without digits skips NomeArquivoDFe and leaves the bare suffix.
      const std::string d = SomenteNumeros(texto);
      return d.empty() ? d : NomeArquivoDFe(d);
    };
    if (tipo == TTipoRelatorio::trDANFE) {
      nome = id(NFe ? NFe->infNFe.ID : std::string()) + "-nfe.pdf";
    } else if (tipo == TTipoRelatorio::trEvento) {
      // The first event of the batch names the file. The list is checked for being empty first,
      // since front() on an empty list is undefined.
      nome = id(Evento && !Evento->Evento.empty() ? Evento->Evento.front().Id : std::string()) +
             "-procEventoNFe.pdf";
    } else {
      nome = id(Inutilizacao ? Inutilizacao->Id : std::string()) + "-procInutNFe.pdf";
    }
  }
  std::string pasta = Trim(o.PathPDF());
  // A separator is added when missing, so "pdf" becomes "pdf/". An empty folder is left empty,
  // because adding the slash would turn it into the root.
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  FPDF.FileName = pasta + nome;
  // The name is worked out for the stream case too, but this branch leaves before the folder is
  // created.
  if (AStream) {
    FPDF.ExportToStream(FReport, *AStream);
    return;
  }
  std::filesystem::create_directories(std::filesystem::path(FPDF.FileName).parent_path());
  FPDF.Export(FReport);
}

// Called before an object is printed; shows, hides or fills it according to its name. There is one
// set of rules for model 55 in simplified layout and one for model 65, and other notes are left
// alone. The names are those used in the templates, so renaming an object there silently switches
// its rule off.
void DIVUdUZuVUDiror::AjustarObjetoAntesImprimir(TReportComponent& Sender) {
  if (!NFe) return;
  // Called for every object: the common DANFE leaves at once.
  bool simplificado = NFe->Ide.modelo == 55 && NFe->Ide.tpImp == TpcnTipoImpressao::tiSimplificado;
  if (!simplificado && NFe->Ide.modelo != 65) return;
  TReportDataSet& par = *DataSet("Parametros");
  // Tells whether PreencherParametros stored a logo. Imagem then holds either the Logo text or the
  // "(imagem)" mark, and stays unset when there is no logo.
  auto imagem = [&] {
    par.First();
    const TReportValue& v = par.FieldValue("Imagem");
    return !v.IsNull() && !v.AsString().empty();
  };
  if (NFe->Ide.modelo == 55 && NFe->Ide.tpImp == TpcnTipoImpressao::tiSimplificado) {
    if (TextoIgualSemCaixa(Sender.Name, "PageHeader1") ||
        TextoIgualSemCaixa(Sender.Name, "ImgLogo")) {
      // The rule applies to templates that have a PageHeader1. In others, even ImgLogo keeps the
      // visibility it was designed with.
      if (FReport.FindObject("PageHeader1")) Sender.Visible = imagem();
    }
    return;
  }
  if (NFe->Ide.modelo != 65) return;
  // Without a logo the title band is hidden as a whole. ImgLogo follows the same test if the
  // template has that band; otherwise it falls through, and none of the rules below match it.
  if (TextoIgualSemCaixa(Sender.Name, "ReportTitle1") ||
      (TextoIgualSemCaixa(Sender.Name, "ImgLogo") && FReport.FindObject("ReportTitle1"))) {
    Sender.Visible = imagem();
    return;
  }
  // rfind from position 0 tests for a prefix, so ImgQRCode and ImgQRCode2 both match. The type
  // check is what makes the static_cast below valid, since some other kind of object could carry
  // such a name.
  if (Maiusculas(Sender.Name).rfind("IMGQRCODE", 0) == 0 &&
      Sender.ObjectType() == TReportObjectType::otPicture) {
    std::string qr = Trim(NFe->infNFeSupl.qrCode);
    // The QR text stored in the note comes first; the source is asked to build one when the note
    // has none.
    if (qr.empty() && FOwner->ZUZaNFe()) qr = FOwner->ZUZaNFe()->GetURLQRCode(*NFe);
    auto& pic = static_cast<TReportPicture&>(Sender);
    // Drawing the code is repeated just when the text differs from the one the picture was made
    // for, because the hook can run many times for one object. In a batch, the next note has
    // another text and so gets its own picture. An empty text removes the picture, so the last
    // note's code can't show up again.
    if (pic.CacheKey != qr || !pic.Picture) {
      pic.Picture = qr.empty() ? nullptr : TReportImage::FromQRCode(qr, 1, 'M');
      pic.CacheKey = qr;
    }
    return;
  }
  if (TextoIgualSemCaixa(Sender.Name, "Memo25")) {
    par.First();
    Sender.Visible = !par.FieldValue("Contingencia_Valor").AsString().empty();
  } else if (TextoIgualSemCaixa(Sender.Name, "ValorTributos")) {
    TReportDataSet& ci = *DataSet("CalculoImposto");
    ci.First();
    const TReportValue& v = ci.FieldValue("VTotTrib");
    // Shown for a total above zero. A field left unset is not a number and hides the object as
    // well.
    Sender.Visible = v.IsNumber() && v.Number().Sign() > 0;
  } else if (TextoIgualSemCaixa(Sender.Name, "ChildContingenciaCabecalho") ||
             TextoIgualSemCaixa(Sender.Name, "ChildContingenciaIdentificacao")) {
    // The two contingency bands appear for each emission type other than the normal one.
    Sender.Visible = NFe->Ide.tpEmis != TpcnTipoEmissao::teNormal;
  }
}

// --- loading ---------------------------------------------------------------------------------

void DIVUdUZuVUDiror::CarregaDadosNFe() {
  // The order matters in two places: PreencherDestinatario reads the model back from
  // Identificacao, and PreencherDadosProdutos expects Parametros to be open. Keep these two
  // loaders ahead of the rest.
  PreencherParametros();
  PreencherIdentificacao();
  PreencherEmitente();
  PreencherDestinatario();
  PreencherDadosProdutos();
  PreencherCalculoImposto();
  PreencherTransportador();
  PreencherVeiculo();
  PreencherVolumes();
  PreencherDuplicatas();
  PreencherISSQN();
  PreencherLocalRetirada();
  PreencherLocalEntrega();
  PreencherFatura();
  PreencherPagamento();
  PreencherInformacoesAdicionais();
}

void DIVUdUZuVUDiror::CarregaDadosEventos() {
  // Writes one row per event. Fields and set are created anew on each load, which also removes the
  // events of the run before, and a null Evento leaves the set with fields but no rows.
  TReportDataSet& ds = *DataSet("Eventos");
  ds.DefineFields(CamposEventos());
  ds.CreateDataSet();
  if (!Evento) return;
  // The mark that stands for a line break in the correction text. The source decides which one it
  // is, and "|" is used without a source.
  std::string quebra = FOwner->ZUZaNFe() ? FOwner->ZUZaNFe()->QuebradeLinha() : std::string("|");
  for (const auto& e : Evento->Evento) {
    ds.Append();
    ds.SetText("DescricaoTipoEvento", e.DescricaoTipoEvento);
    // The access key is cut by zero-based position: year at 2, month at 4, model at 20, series at
    // 22 and number at 25. A key that starts with 352405 gives MesAno "05/24", month first.
    ds.SetText("Modelo", Sub(e.chNFe, 20, 2));
    ds.SetText("Serie", Sub(e.chNFe, 22, 3));
    ds.SetText("Numero", Sub(e.chNFe, 25, 9));
    ds.SetText("MesAno", Sub(e.chNFe, 4, 2) + "/" + Sub(e.chNFe, 2, 2));
    ds.SetText("Barras", e.chNFe);
    ds.SetText("ChaveAcesso", ChaveAcessoEmGrupos(e.chNFe));
    ds.SetField("cOrgao", Int(e.cOrgao));
    ds.SetText("tpAmb", TextoAmbiente(e.tpAmb));
    ds.SetField("dhEvento", TReportValue(e.dhEvento));
    ds.SetText("TipoEvento", e.TipoEvento);
    ds.SetText("DescEvento", e.DescEvento);
    ds.SetField("nSeqEvento", Int(e.nSeqEvento));
    ds.SetText("versaoEvento", e.versaoEvento);
    ds.SetField("cStat", Int(e.cStat));
    ds.SetText("xMotivo", e.xMotivo);
    ds.SetText("nProt", e.nProt);
    ds.SetField("dhRegEvento", TReportValue(e.dhRegEvento));
    // A correction letter carries its conditions of use and the corrected text, other events a
    // justification. The fields of the other kind are left unset.
    if (e.tpEvento == TpcnTpEvento::teCCe) {
      std::string cond = SubstituirTodos(e.xCondUso, "com: I", "com:\r I");
      cond = SubstituirTodos(cond, ";", ";\r");
      ds.SetText("xCondUso", cond);
      ds.SetText("xCorrecao", SubstituirTodos(e.xCorrecao, quebra, "\r"));
    } else {
      ds.SetText("xJust", e.xJust);
    }
    ds.Post();
  }
}

void DIVUdUZuVUDiror::CarregaDadosInutilizacao() {
  // This path doesn't go through CarregaDadosNFe, so the parameters are filled here.
  PreencherParametros();
  TReportDataSet& ds = *DataSet("Inutilizacao");
  ds.DefineFields(CamposInutilizacao());
  ds.CreateDataSet();
  // The row is added before the pointer is checked, so the set has one record even without a
  // voiding.
  ds.Append();
  if (Inutilizacao) {
    const TDANFeInutilizacao& i = *Inutilizacao;
    ds.SetText("ID", SomenteNumeros(i.Id));
    ds.SetText("CNPJ", DANFeCNPJ(i.CNPJ));
    ds.SetText("nProt", i.nProt);
    ds.SetField("Modelo", Int(i.Modelo));
    ds.SetField("Serie", Int(i.Serie));
    ds.SetField("Ano", Int(i.Ano));
    ds.SetField("nNFIni", Int(i.nNFIni));
    ds.SetField("nNFFin", Int(i.nNFFin));
    ds.SetText("xJust", i.xJust);
    ds.SetText("versao", i.versao);
    ds.SetText("verAplic", i.verAplic);
    ds.SetField("cStat", Int(i.cStat));
    ds.SetText("xMotivo", i.xMotivo);
    ds.SetField("dhRecbto", TReportValue(i.dhRecbto));
    ds.SetText("cUF", CodigoParaSiglaUF(i.cUF));
    ds.SetText("TpAmb", TextoAmbiente(i.tpAmb));
  }
  ds.Post();
}

// Fills the single row of Parametros: defaults first, then the warnings, protocol and contingency
// data of the note, then the owner's print options. The middle part is skipped for a null NFe or a
// note without an ID, so a voiding gets the owner's settings alone.
void DIVUdUZuVUDiror::PreencherParametros() {
  TZUZaNFeDANFEFR& o = *FOwner;
  TReportDataSet& ds = *DataSet("Parametros");
  Recriar(ds);
  ds.Append();
  ds.SetText("poscanhoto", "");
  ds.SetText("poscanhotolayout", "");
  // Given a blank value up front, since the branches that write this field and Contingencia_ID are
  // not reached in all cases.
  ds.SetText("ResumoCanhoto", "");
  ds.SetText("Contingencia_ID", "");
  ds.SetText("ConsultaAutenticidade", kConsultaAutenticidade);
  ds.SetField("ExibeICMSDesoneradoComoDesconto", TReportValue(o.ExibeICMSDesoneradoComoDesconto));
  ds.SetText("poscanhoto", std::to_string(static_cast<int>(o.PosCanhoto)));
  ds.SetText("poscanhotolayout", std::to_string(static_cast<int>(o.PosCanhotoLayout)));
  std::string msg0;
  if (NFe && !NFe->infNFe.ID.empty()) {
    const TNFe& n = *NFe;
    const TProcNFe& prot = n.procNFe;
    if (o.ExibeResumoCanhoto) {
      // A text set by the owner replaces the built one, which joins issue date, recipient and
      // total value.
      std::string r = !o.TextoResumoCanhoto.empty()
                          ? o.TextoResumoCanhoto
                          : "Emissão: " + DANFeData(n.Ide.dEmi) + "  Dest/Reme: " + n.Dest.xNome +
                                "  Valor Total: " + DANFeMoeda(n.Total.ICMSTot.vNF);
      ds.SetText("ResumoCanhoto", r);
    }
    TpcnTipoEmissao te = n.Ide.tpEmis;
    bool normalOuOffline = te == TpcnTipoEmissao::teNormal || te == TpcnTipoEmissao::teOffLine;
    // Tested before the status of the note, so a homologation note carries the notice of no fiscal
    // value whatever its protocol says. Emission types other than normal and offline add a second
    // line about the contingency.
    if (n.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao) {
      if (normalOuOffline)
        msg0 = "NFe sem Valor Fiscal - HOMOLOGAÇÃO";
      else if (EhCancelamento(prot.cStat))
        msg0 = "NFe sem Valor Fiscal - HOMOLOGAÇÃO \n\rNFe em Contingência - CANCELADA";
      else
        msg0 = "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe em Contingência";
    } else if (te == TpcnTipoEmissao::teNormal || te == TpcnTipoEmissao::teSCAN ||
               te == TpcnTipoEmissao::teDPEC || te == TpcnTipoEmissao::teOffLine) {
      // The first match wins. The owner's Cancelada flag comes before the note's own status, and a
      // missing authorisation is reported after cancellation and denial have been ruled out.
      // Production types outside the condition above, such as teFSDA, get no notice here.
      if (o.Cancelada)
        msg0 = "NFe Cancelada";
      else if (!prot.nProt.empty() && EhCancelamento(prot.cStat))
        msg0 = "NFe Cancelada";
      else if (EhDenegacao(prot.cStat))
        msg0 = "NFe denegada pelo Fisco";
      else if (o.Protocolo.empty() && prot.nProt.empty())
        msg0 = "NFe sem Autorização de Uso da SEFAZ";
      else if (n.Ide.tpImp == TpcnTipoImpressao::tiSimplificado)
        msg0 = "EMISSÃO NORMAL";
    }
    // Joins protocol number and receipt time. A zero time is left off, so no meaningless date is
    // printed.
    auto protocoloComData = [&] {
      return prot.nProt + " " +
             (prot.dhRecbto.IsZero() ? std::string() : DANFeDataHora(prot.dhRecbto));
    };
    // Chooses the content of the Contingencia fields: a contingency key, a registration number, or
    // a protocol with its description.
    switch (te) {
      case TpcnTipoEmissao::teContingencia:
      case TpcnTipoEmissao::teFSDA: {
        // The contingency key is generated by the source, so for these types the source is needed
        // even when the note itself was handed in by the caller.
        if (!o.ZUZaNFe()) throw EZUZaNFeDANFEFR("Propriedade ZUZaNFe não assinalada.");
        std::string chave = o.ZUZaNFe()->GerarChaveContingencia(n);
        ds.SetText("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        ds.SetText("Contingencia_ID", chave);
        ds.SetText("Contingencia_Descricao", "DADOS DA NF-E");
        ds.SetText("Contingencia_Valor", ChaveAcessoEmGrupos(chave));
        // Withdraws the default portal text written at the top of this method.
        ds.SetText("ConsultaAutenticidade", "");
        break;
      }
      case TpcnTipoEmissao::teDPEC:
        // The protocol in the note is preferred. Without one the field is labelled as a DPEC
        // registration, and its value comes from the owner's Protocolo, if that is set.
        if (!prot.nProt.empty()) {
          ds.SetText("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
          ds.SetText("Contingencia_Valor", protocoloComData());
        } else {
          ds.SetText("Contingencia_Descricao", "NÚMERO DE REGISTRO DPEC");
          if (!o.Protocolo.empty()) ds.SetText("Contingencia_Valor", o.Protocolo);
        }
        break;
      case TpcnTipoEmissao::teOffLine:
        ds.SetText("Contingencia_Valor", protocoloComData());
        ds.SetText("nProt", prot.nProt);
        ds.SetField("dhRecbto", TReportValue(prot.dhRecbto));
        break;
      default: {
        ds.SetText("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        ds.SetText("Contingencia_ID", "");
        // The owner's Cancelada flag counts as a cancellation even when the protocol of the note
        // doesn't show one.
        std::string desc =
            (o.Cancelada || prot.cStat == 101 || prot.cStat == 151 || prot.cStat == 155)
                ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
            : EhDenegacao(prot.cStat) ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                      : "PROTOCOLO DE AUTORIZAÇÃO DE USO";
        ds.SetText("Contingencia_Descricao", desc);
        // Three cases: no protocol at all prints the warning, the note's own protocol is used when
        // the owner gave none, and an owner's Protocolo overrides the one in the note.
        if (o.Protocolo.empty() && prot.nProt.empty()) {
          ds.SetText("Contingencia_Valor", "NFe sem Autorização de Uso da SEFAZ");
        } else if (o.Protocolo.empty()) {
          ds.SetText("Contingencia_Valor", protocoloComData());
          ds.SetText("nProt", prot.nProt);
          ds.SetField("dhRecbto", TReportValue(prot.dhRecbto));
        } else {
          ds.SetText("Contingencia_Valor", o.Protocolo);
          // Expects "number - date and time" and splits at the first hyphen, so "123 - " followed
          // by a date and time puts 123 in nProt and the parsed rest in dhRecbto. Without a hyphen
          // the whole text is the number and the time stays zero.
          size_t h = o.Protocolo.find('-');
          if (h != std::string::npos) {
            ds.SetText("nProt", Trim(o.Protocolo.substr(0, h)));
            ds.SetField("dhRecbto", TReportValue(LerDataHoraBR(Trim(o.Protocolo.substr(h + 1)))));
          } else {
            ds.SetText("nProt", Trim(o.Protocolo));
            ds.SetField("dhRecbto", TReportValue(TDateTime()));
          }
        }
        break;
      }
    }
    ds.SetField("QtdeItens", Int(n.Det.Count()));
  }
  // The owner's watermark text goes on a line of its own below the notice. Without a notice it
  // stands alone, with no blank line above it.
  if (!msg0.empty()) msg0 += "\n\r";
  msg0 += o.MarcaDaguaMSG;
  // The message prints whole; one its field cannot hold is refused rather than cut.
  if (static_cast<int>(UTF8ParaWin1252(msg0).size()) > kTamanhoMensagem0)
    throw EZUZaNFeDANFEFR(
        "Mensagem da marca d'água (MarcaDaguaMSG) longa demais: o aviso do DANFE comporta até " +
        std::to_string(kTamanhoMensagem0) + " caracteres.");
  ds.SetText("Mensagem0", msg0);
  ds.SetText("LogoExpandido", o.ExpandeLogoMarca ? "1" : "0");
  ds.SetText("Sistema", o.Sistema.empty() ? std::string(kCreditoSistemaPadrao) : o.Sistema);
  ds.SetText("Usuario", o.Usuario.empty() ? std::string() : " - " + o.Usuario);
  ds.SetText("Site", o.Site);
  ds.SetText("Email", o.Email);
  ds.SetText("Desconto", o.ImprimeDescPorPercentual ? "%" : "VALOR");
  ds.SetText("TotalLiquido", o.ImprimeTotalLiquido ? "LÍQUIDO" : "TOTAL");
  ds.SetField("LinhasPorPagina", Int(0));
  ds.SetText("ExpandirDadosAdicionaisAuto", o.ExpandirDadosAdicionaisAuto ? "S" : "N");
  ds.SetText("sDisplayFormat", ",0.%.*d");
  ds.SetField("iFormato", Int(static_cast<int>(o.CasasDecimais.Formato)));
  ds.SetText("Mask_qCom", o.CasasDecimais.MaskqCom);
  ds.SetText("Mask_vUnCom", o.CasasDecimais.MaskvUnCom);
  ds.SetField("Casas_qCom", Int(o.CasasDecimais.qCom()));
  ds.SetField("Casas_vUnCom", Int(o.CasasDecimais.vUnCom()));
  ds.SetField("ImprimeDescAcrescItem", Int(static_cast<int>(o.ImprimeDescAcrescItem)));
  // Logo may hold image bytes or a text. Bytes don't belong in a text field, so a mark stands in
  // for them; it must not be empty, because the before-print hook takes an empty Imagem as no
  // logo. The picture itself goes into LogoCarregado.
  if (!o.Logo.empty()) {
    ds.SetText("Imagem", TReportImage::IsImageData(o.Logo) ? std::string("(imagem)") : o.Logo);
    ds.SetBlob("LogoCarregado", BytesDoLogo(o.Logo));
  }
  ds.Post();
}

// Writes one row with the note's heading data. PreencherDestinatario reads Mod_ back from it, so
// the model must stay in that field as plain digits.
void DIVUdUZuVUDiror::PreencherIdentificacao() {
  TReportDataSet& ds = *DataSet("Identificacao");
  Recriar(ds);
  if (!NFe) return;
  const TNFe& n = *NFe;
  ds.Append();
  // Id keeps the bare digits of the key, while Chave holds the same key in groups for reading.
  ds.SetText("Id", SomenteNumeros(n.infNFe.ID));
  ds.SetField("Versao", Num(TDecimal::FromDouble(n.infNFe.GetVersao(), 2)));
  ds.SetText("Chave", ChaveAcessoEmGrupos(n.infNFe.ID));
  ds.SetText("cUF", std::to_string(n.Ide.cUF));
  ds.SetText("cNF", std::to_string(n.Ide.cNF));
  ds.SetText("NatOp", n.Ide.natOp);
  // ipNenhum stands for no indicator and prints as blank, without asking for a code.
  ds.SetText("IndPag", n.Ide.indPag == TpcnIndicadorPagamento::ipNenhum
                           ? std::string()
                           : IndicadorPagamentoParaCodigo(n.Ide.indPag));
  ds.SetText("Mod_", std::to_string(n.Ide.modelo));
  ds.SetText("Serie", std::to_string(n.Ide.serie));
  ds.SetText("NNF", NumeroDocumentoComPontos(std::to_string(n.Ide.nNF)));
  // Model 65 prints the time of issue along with the date; other models print the date alone.
  ds.SetText("DEmi", n.Ide.modelo == 65 ? DANFeDataHora(n.Ide.dEmi) : DANFeData(n.Ide.dEmi));
  ds.SetText("DSaiEnt", n.Ide.dSaiEnt.IsZero() ? std::string() : DANFeData(n.Ide.dSaiEnt));
  ds.SetText("TpNF", TipoNFeParaCodigo(n.Ide.tpNF));
  ds.SetText("CMunFG", std::to_string(n.Ide.cMunFG));
  ds.SetText("TpImp", TipoImpressaoParaCodigo(n.Ide.tpImp));
  ds.SetText("TpEmis", TipoEmissaoParaCodigo(n.Ide.tpEmis));
  ds.SetText("CDV", std::to_string(n.Ide.cDV));
  ds.SetText("TpAmb", TipoAmbienteParaCodigo(n.Ide.tpAmb));
  ds.SetText("FinNFe", FinalidadeNFeParaTexto(n.Ide.finNFe));
  ds.SetText("ProcEmi", ProcessoEmissaoParaCodigo(n.Ide.procEmi));
  ds.SetText("VerProc", n.Ide.verProc);
  // Layout 2.0 has the exit time in a field of its own, while other versions take it from the exit
  // date. The version is a double, so it is compared with a small tolerance and not for equality.
  bool v2 = std::abs(n.infNFe.GetVersao() - 2.0) < 1e-6;
  TDateTime hs = v2 ? n.Ide.hSaiEnt : n.Ide.dSaiEnt;
  // A zero time is read as "not informed" and prints as blank, which also covers an exit at
  // exactly midnight.
  ds.SetText("HoraSaida",
             hs.TimeOnly().IsZero() ? std::string() : FormatarDataHoraMascara(hs, "hh:nn:ss"));
  if (n.Ide.modelo == 65) {
    // Both messages can apply to one note. When just the second does, its leading line breaks are
    // removed by the Trim further down.
    std::string m;
    if (n.Ide.tpEmis != TpcnTipoEmissao::teNormal && n.procNFe.nProt.empty())
      m = "EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização";
    if (n.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao)
      m += "\r\n\r\nEMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    // The address stored in the note comes first. Otherwise the source builds it from state,
    // environment and version, and without a source it stays empty.
    std::string url = n.infNFeSupl.urlChave;
    if (url.empty() && FOwner->ZUZaNFe())
      url = FOwner->ZUZaNFe()->GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.GetVersao());
    ds.SetText("URL", url);
    ds.SetText("MensagemFiscal", Trim(m));
  } else {
    ds.SetText("MensagemFiscal", "");
    ds.SetText("URL", "");
    ds.SetText("xPed", n.compra.xPed);
  }
  ds.Post();
}

void DIVUdUZuVUDiror::PreencherEmitente() {
  TZUZaNFeDANFEFR& o = *FOwner;
  TReportDataSet& ds = *DataSet("Emitente");
  Recriar(ds);
  if (!NFe) return;
  const TEmit& e = NFe->Emit;
  const TenderEmit& a = e.EnderEmit;
  ds.Append();
  // These values are used twice, in their own fields and in the address block below, so they are
  // formatted once and the two places can't differ.
  std::string cnpj = DANFeCNPJouCPF(e.CNPJCPF), mun = RemoverAcentosMaiusculas(a.xMun),
              cep = DANFeCEP(a.CEP), fone = DANFeFone(a.fone);
  ds.SetText("CNPJ", cnpj);
  ds.SetText("XNome", o.ManterNomeImpresso(e.xNome, e.xFant));
  ds.SetText("XFant", e.xFant);
  ds.SetText("XLgr", a.xLgr);
  ds.SetText("Nro", a.nro);
  ds.SetText("XCpl", a.xCpl);
  ds.SetText("XBairro", a.xBairro);
  ds.SetText("CMun", std::to_string(a.cMun));
  ds.SetText("XMun", mun);
  ds.SetText("UF", a.UF);
  ds.SetText("CEP", cep);
  ds.SetText("CPais", std::to_string(a.cPais));
  ds.SetText("XPais", a.xPais);
  ds.SetText("Fone", fone);
  ds.SetText("IE", e.IE);
  ds.SetText("IM", e.IM);
  ds.SetText("IEST", e.IEST);
  ds.SetText("CRT", CRTParaCodigo(e.CRT));
  // Heading for the tax code column: issuers under Simples Nacional use CSOSN codes, the others
  // CST.
  ds.SetText("DESCR_CST", e.CRT == TpcnCRT::crtSimplesNacional ? "CSOSN / CST" : "CST");
  // Builds the address as one text, for example "Rua A, 10, Sala 2 - Centro - CAMPINAS - SP - CEP:
  // ..." with the phone on the next line. Complement, site and e-mail are left out when blank, so
  // no stray comma or empty line appears.
  std::string end = Trim(a.xLgr) + ", " + Trim(a.nro);
  if (!Trim(a.xCpl).empty()) end += ", " + Trim(a.xCpl);
  end += " - " + Trim(a.xBairro) + " - " + Trim(mun) + " - " + Trim(a.UF) + " - CEP: " + cep +
         "\r Fone: " + fone;
  if (!Trim(o.Site).empty()) end += "\r" + Trim(o.Site);
  if (!Trim(o.Email).empty()) end += "\r" + Trim(o.Email);
  ds.SetText("DADOS_ENDERECO", end);
  ds.Post();
}

// Must run after PreencherIdentificacao, because the consumer text depends on the model stored
// there.
void DIVUdUZuVUDiror::PreencherDestinatario() {
  TReportDataSet& ds = *DataSet("Destinatario");
  Recriar(ds);
  if (!NFe) return;
  const TDest& d = NFe->Dest;
  const TenderDest& a = d.EnderDest;
  ds.Append();
  // A foreign document number takes the place of CNPJ or CPF and is kept as written, since it
  // follows neither format.
  std::string doc = !d.idEstrangeiro.empty() ? d.idEstrangeiro : DANFeCNPJouCPF(d.CNPJCPF);
  std::string mun = RemoverAcentosMaiusculas(a.xMun);
  ds.SetText("CNPJCPF", doc);
  ds.SetText("IE", d.IE);
  ds.SetText("XNome", d.xNome);
  ds.SetText("XLgr", a.xLgr);
  ds.SetText("Nro", a.nro);
  ds.SetText("XCpl", a.xCpl);
  ds.SetText("XBairro", a.xBairro);
  ds.SetText("UF", a.UF);
  ds.SetText("XPais", a.xPais);
  ds.SetText("CMun", std::to_string(a.cMun));
  ds.SetText("CPais", std::to_string(a.cPais));
  ds.SetText("XMun", mun);
  ds.SetText("CEP", DANFeCEP(a.CEP));
  ds.SetText("Fone", DANFeFone(a.fone));
  std::string cons;
  TReportDataSet& id = *DataSet("Identificacao");
  id.First();
  // Consumidor is built for model 65 and stays empty for the others. It starts with the
  // identification: a foreign document, no identification at all, or a CPF when the number has 11
  // digits and a CNPJ otherwise.
  if (id.FieldValue("Mod_").AsString() == "65") {
    if (!d.idEstrangeiro.empty())
      cons = "ESTRANGEIRO: " + Trim(doc) + " " + Trim(d.xNome);
    else if (Trim(doc).empty())
      cons = "CONSUMIDOR NÃO IDENTIFICADO";
    else
      cons = std::string(SomenteNumeros(d.CNPJCPF).size() == 11 ? "CONSUMIDOR CPF: "
                                                                : "CONSUMIDOR CNPJ: ") +
             Trim(doc) + " " + Trim(d.xNome);
    // Address lines are added one by one when their main part is filled, so a consumer with just a
    // CPF gets a single line.
    if (!Trim(a.xLgr).empty()) cons += "\r" + Trim(a.xLgr) + ", " + Trim(a.nro);
    if (!Trim(a.xCpl).empty()) cons += "\r" + Trim(a.xCpl);
    if (!Trim(mun).empty()) cons += "\r" + Trim(a.xBairro) + " - " + Trim(mun) + "/" + Trim(a.UF);
  }
  ds.SetText("Consumidor", cons);
  ds.Post();
}

namespace {
// Retirada and Entrega go through this one body. The template accepts whichever type has these
// member names, so a member renamed in either of them stops the build here.
template <typename TLocal>
void PreencherLocal(TReportDataSet& ds, const TLocal& l) {
  Recriar(ds);
  // A missing street is taken as "no separate address": the set stays open but has no rows, so
  // there is no blank address to print.
  if (l.xLgr.empty()) return;
  ds.Append();
  ds.SetText("CNPJ", DANFeCNPJouCPF(l.CNPJCPF));
  ds.SetText("XLgr", l.xLgr);
  ds.SetText("Nro", l.nro);
  ds.SetText("XCpl", l.xCpl);
  ds.SetText("XBairro", l.xBairro);
  ds.SetText("CMun", std::to_string(l.cMun));
  ds.SetText("XMun", RemoverAcentosMaiusculas(l.xMun));
  ds.SetText("UF", l.UF);
  ds.SetText("XNome", l.xNome);
  ds.SetText("CEP", DANFeCEP(l.CEP));
  ds.SetText("XPais", l.xPais);
  ds.SetText("Fone", DANFeFone(l.fone));
  ds.SetText("IE", l.IE);
  ds.Post();
}
}  // namespace

// Recriar returns nothing, so this return just empties the set and leaves. Without a note there is
// no address to pass on.
void DIVUdUZuVUDiror::PreencherLocalRetirada() {
  if (!NFe) return Recriar(*DataSet("LocalRetirada"));
  PreencherLocal(*DataSet("LocalRetirada"), NFe->Retirada);
}
void DIVUdUZuVUDiror::PreencherLocalEntrega() {
  if (!NFe) return Recriar(*DataSet("LocalEntrega"));
  PreencherLocal(*DataSet("LocalEntrega"), NFe->Entrega);
}

void DIVUdUZuVUDiror::PreencherTransportador() {
  TReportDataSet& ds = *DataSet("Transportador");
  Recriar(ds);
  if (!NFe) return;
  const TTransp& t = NFe->Transp;
  bool ok = true;
  // ModFrete receives the description and not the code. The wording is looked up per layout
  // version, so the version number is converted first.
  TpcnVersaoDF v = NumeroParaVersaoDF(ok, NFe->infNFe.GetVersao());
  ds.Append();
  ds.SetText("ModFrete", ModalidadeFreteDescricao(t.modFrete, v));
  ds.SetText("CNPJCPF", DANFeCNPJouCPF(t.Transporta.CNPJCPF));
  ds.SetText("XNome", t.Transporta.xNome);
  ds.SetText("IE", t.Transporta.IE);
  ds.SetText("XEnder", t.Transporta.xEnder);
  ds.SetText("XMun", RemoverAcentosMaiusculas(t.Transporta.xMun));
  ds.SetText("UF", t.Transporta.UF);
  ds.Post();
}

// One row is written whether or not the note names a vehicle; without one, the fields carry
// whatever blanks the note holds.
void DIVUdUZuVUDiror::PreencherVeiculo() {
  TReportDataSet& ds = *DataSet("Veiculo");
  Recriar(ds);
  if (!NFe) return;
  ds.Append();
  ds.SetText("PLACA", NFe->Transp.veicTransp.placa);
  ds.SetText("UF", NFe->Transp.veicTransp.UF);
  ds.SetText("RNTC", NFe->Transp.veicTransp.RNTC);
  ds.Post();
}

// One row per volume group. A note without volumes leaves the set empty, unlike Transportador and
// Veiculo, which have one row per note.
void DIVUdUZuVUDiror::PreencherVolumes() {
  TReportDataSet& ds = *DataSet("Volumes");
  Recriar(ds);
  if (!NFe) return;
  for (const auto& v : NFe->Transp.Vol) {
    ds.Append();
    // The quantity is wrapped in a decimal to suit the float field, as the weights are below.
    ds.SetField("QVol", Num(TDecimal(v.qVol)));
    ds.SetText("Esp", v.esp);
    ds.SetText("Marca", v.marca);
    ds.SetText("NVol", v.nVol);
    ds.SetField("PesoL", Num(v.pesoL));
    ds.SetField("PesoB", Num(v.pesoB));
    ds.Post();
  }
}

void DIVUdUZuVUDiror::PreencherInformacoesAdicionais() {
  TZUZaNFeDANFEFR& o = *FOwner;
  TReportDataSet& ds = *DataSet("InformacoesAdicionais");
  Recriar(ds);
  if (!NFe) return;
  const TNFe& n = *NFe;
  // The parts in their order; one that does not end its own line gets a ";" before the next, so
  // that two texts never run into one another ("...DA MANHADANFE EM CONTINGÊNCIA").
  std::string t;
  for (const std::string& parte :
       {o.ManterDocreferenciados(n), o.ManterPagamentos(n), o.ManterSuframa(n),
        o.ManterInfAdFisco(n), o.ManterObsFisco(n), o.ManterProcreferenciado(n),
        o.ManterInfContr(n), o.ManterInfCompl(n), o.ManterContingencia(n)}) {
    if (parte.empty()) continue;
    // The check uses a trimmed copy, so a part ending in "; " counts as ended and gets no second
    // semicolon. The spaces in t itself are kept.
    std::string fim = TrimRight(t);
    if (!fim.empty() && fim.back() != ';' && fim.back() != '\n') t += ";";
    t += parte;
  }
  ds.Append();
  if (!Trim(t).empty()) {
    // split at ";" outside double quotes
    std::string obs, part;
    // Semicolons between double quotes don't split. The text a;"b;c";d gives three lines: a, then
    // "b;c" with its quotes, then d. After an unclosed quote the rest stays on one line.
    bool quoted = false;
    for (char c : t) {
      if (c == '"') quoted = !quoted;
      if (c == ';' && !quoted) {
        obs += part + "\r\n";
        part.clear();
      } else {
        part += c;
      }
    }
    // Writes the last piece when the text doesn't end in a semicolon. A closing semicolon
    // therefore adds no blank line at the end, while two in a row in the middle do leave one.
    if (!part.empty()) obs += part + "\r\n";
    ds.SetText("OBS", obs);
    // A flag and not a count: 1 when there is text, 0 when there is none, however many lines OBS
    // has.
    ds.SetField("LinhasOBS", Int(1));
  } else {
    ds.SetText("OBS", "");
    ds.SetField("LinhasOBS", Int(0));
  }
  ds.SetText("MensagemSEFAZ", n.procNFe.xMsg);
  ds.Post();
}

// Writes one row per item, in the order of the note. Most texts go through the owner's Manter and
// Formatar methods, so the print options act here and the template receives finished strings.
void DIVUdUZuVUDiror::PreencherDadosProdutos() {
  TZUZaNFeDANFEFR& o = *FOwner;
  TReportDataSet& ds = *DataSet("DadosProdutos");
  TReportDataSet& par = *DataSet("Parametros");
  // Covers a call made without CarregaDadosNFe, where the parameters might not have been loaded
  // yet.
  if (!par.Active()) PreencherParametros();
  par.First();
  Recriar(ds);
  if (!NFe) return;
  const TNFe& n = *NFe;
  for (int i = 0; i < n.Det.Count(); ++i) {
    const TDetCollectionItem& d = n.Det[i];
    const TProd& p = d.Prod;
    const TICMS& icms = d.Imposto.ICMS;
    ds.Append();
    // The note's ID is repeated on each item row, and Duplicatas does the same, so a row can be
    // matched to its note.
    ds.SetText("ChaveNFe", n.infNFe.ID);
    ds.SetText("CProd", o.ManterCodigo(p.cEAN, p.cProd));
    ds.SetText("cEAN", p.cEAN);
    // A semicolon in the product name is used as a line break.
    ds.SetText("XProd", SubstituirTodos(p.xProd, ";", "\r"));
    ds.SetText("VProd", o.ManterVprod(p.vProd, p.vDesc));
    ds.SetText("VTotTrib", o.ManterdvTotTrib(d.Imposto.vTotTrib));
    ds.SetText("infAdProd", o.ManterinfAdProd(n, i));
    ds.SetText("DescricaoProduto", o.ManterXProd(n, i));
    ds.SetText("NCM", p.NCM);
    ds.SetText("EXTIPI", p.EXTIPI);
    ds.SetText("CFOP", p.CFOP);
    ds.SetText("genero", "");
    ds.SetText("UCom", p.uCom);
    ds.SetText("UTrib", p.uTrib);
    ds.SetField("QCom", Num(p.qCom));
    ds.SetField("VUnCom", Num(p.vUnCom));
    ds.SetField("QTrib", Num(p.qTrib));
    ds.SetField("vUnTrib", Num(p.vUnTrib));
    ds.SetText("cEANTrib", p.cEANTrib);
    ds.SetText("vFrete", DANFeMoeda(p.vFrete));
    ds.SetText("vSeg", DANFeMoeda(p.vSeg));
    ds.SetText("vOutro", DANFeMoeda(p.vOutro));
    // Both units are printed just when they differ. With equal units the choice falls to the last
    // branch, which prints the commercial values alone and so avoids showing the same figure
    // twice.
    bool comTrib =
        o.ImprimeValor == TImprimirUnidQtdeValor::iuComercialETributavel && p.uCom != p.uTrib;
    if (o.ImprimeValor == TImprimirUnidQtdeValor::iuTributavel) {
      ds.SetText("Unidade", p.uTrib);
      ds.SetText("Quantidade", o.FormatarQuantidade(p.qTrib, true));
      ds.SetText("ValorUnitario", o.FormatarValorUnitario(p.vUnTrib));
    } else if (comTrib) {
      ds.SetText("Unidade", o.ManterUnidades(p.uCom, p.uTrib));
      ds.SetText("Quantidade", o.ManterQuantidades(p.qCom, p.qTrib));
      ds.SetText("ValorUnitario", o.ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
    } else {
      ds.SetText("Unidade", p.uCom);
      ds.SetText("Quantidade", o.FormatarQuantidade(p.qCom, true));
      ds.SetText("ValorUnitario", o.FormatarValorUnitario(p.vUnCom));
    }
    ds.SetText("vDesc", DANFeMoeda(o.ManterVDesc(p.vDesc, p.vUnCom, p.qCom)));
    ds.SetText("ORIGEM", OrigemMercadoriaParaCodigo(icms.orig));
    ds.SetText("CST", o.ManterCst(n.Emit.CRT, icms.CSOSN, icms.CST));
    ds.SetText("vBC", DANFeMoeda(icms.vBC));
    ds.SetText("pICMS", DANFeMoeda(icms.pICMS));
    ds.SetText("vICMS", DANFeMoeda(icms.vICMS));
    ds.SetText("vBcST", DANFeMoeda(icms.vBCST));
    ds.SetText("pMVAST", DANFeMoeda(icms.pMVAST));
    ds.SetText("pICMSST", DANFeMoeda(icms.pICMSST));
    ds.SetText("vICMSST", DANFeMoeda(icms.vICMSST));
    ds.SetText("vIPI", DANFeMoeda(d.Imposto.IPI.vIPI));
    ds.SetText("pIPI", DANFeMoeda(d.Imposto.IPI.pIPI));
    ds.SetText("vIPIDevol", DANFeMoeda(d.vIPIDevol));
    ds.SetText("vISSQN", DANFeMoeda(d.Imposto.ISSQN.vISSQN));
    ds.SetText("vBcISSQN", DANFeMoeda(d.Imposto.ISSQN.vBC));
    // Net value of the item. With vProd 100, vDesc 10, vOutro 1, vFrete 5 and vSeg 2, liq is 98.
    // If relieved ICMS of 8 is shown as a discount, desc goes from 10 to 18 and liq from 98 to 90,
    // so the two columns move together.
    TDecimal desc = p.vDesc, liq = p.vProd - p.vDesc + p.vOutro + p.vFrete + p.vSeg;
    if (o.ExibeICMSDesoneradoComoDesconto) {
      desc = desc + icms.vICMSDeson;
      liq = liq - icms.vICMSDeson;
    }
    ds.SetText("ValorDescontos", DANFeMoeda(desc));
    ds.SetText("ValorLiquido", DANFeMoeda(liq));
    // The same three surcharges that were added to liq: 1 + 5 + 2 = 8 in the example above.
    ds.SetText("ValorAcrescimos", DANFeMoeda(p.vOutro + p.vFrete + p.vSeg));
    ds.SetText("xPed", p.xPed);
    ds.SetField("nItemPed", Int(p.nItem));
    ds.Post();
  }
}

// Writes the totals of the note as one row. Unlike the item fields, which are mostly formatted
// text, these stay numbers, except for VTribFonte, and the template formats them.
void DIVUdUZuVUDiror::PreencherCalculoImposto() {
  TZUZaNFeDANFEFR& o = *FOwner;
  TReportDataSet& ds = *DataSet("CalculoImposto");
  Recriar(ds);
  if (!NFe) return;
  const TNFe& n = *NFe;
  const TICMSTot& t = n.Total.ICMSTot;
  ds.Append();
  ds.SetField("VBC", Num(t.vBC));
  ds.SetField("VICMS", Num(t.vICMS));
  ds.SetField("VBCST", Num(t.vBCST));
  ds.SetField("VST", Num(t.vST));
  ds.SetField("VProd", Num(t.vProd));
  ds.SetField("VFrete", Num(t.vFrete));
  ds.SetField("VSeg", Num(t.vSeg));
  ds.SetField("VDesc", Num(t.vDesc));
  ds.SetField("vICMSDeson", Num(t.vICMSDeson));
  ds.SetField("VII", Num(t.vII));
  ds.SetField("VIPI", Num(t.vIPI));
  ds.SetField("VPIS", Num(t.vPIS));
  ds.SetField("VCOFINS", Num(t.vCOFINS));
  ds.SetField("VOutro", Num(t.vOutro));
  ds.SetField("VNF", Num(t.vNF));
  // Otherwise the field is left unset and not zero. Model 65 gets it whatever the option says, and
  // the before-print hook reads it to show or hide ValorTributos.
  if (o.ImprimeTributos == TpcnTributos::trbNormal || n.Ide.modelo == 65)
    ds.SetField("VTotTrib", Num(t.vTotTrib));
  ds.SetField("ValorApagar", Num(t.vNF));
  ds.SetField("VFCP", Num(t.vFCP));
  ds.SetField("VFCPST", Num(t.vFCPST));
  ds.SetField("VFCPSTRet", Num(t.vFCPSTRet));
  ds.SetField("VIPIDevol", Num(t.vIPIDevol));
  ds.SetField("VTribPerc", Num(o.ManterVTribPerc(t.vTotTrib, t.vProd, t.vNF)));
  // The brackets and label are added here, so an empty source prints nothing instead of an empty
  // pair of brackets.
  ds.SetText("VTribFonte",
             o.FonteTributos.empty() ? std::string() : "(Fonte: " + o.FonteTributos + ")");
  ds.SetField("vTroco", Num(n.pag.vTroco));
  // The amount handed over is the note's value plus the change: 90 and 10 give 100.
  ds.SetField("vTotPago", Num(t.vNF + n.pag.vTroco));
  ds.Post();
}

// One row is written even when the note has no services, in which case it carries the totals as
// they stand in the note.
void DIVUdUZuVUDiror::PreencherISSQN() {
  TReportDataSet& ds = *DataSet("ISSQN");
  Recriar(ds);
  if (!NFe) return;
  const TISSQNtot& t = NFe->Total.ISSQNtot;
  ds.Append();
  ds.SetField("vSERV", Num(t.vServ));
  ds.SetField("vBC", Num(t.vBC));
  ds.SetField("vISS", Num(t.vISS));
  ds.SetField("vDescIncond", Num(t.vDescIncond));
  ds.SetField("vISSRet", Num(t.vISSRet));
  ds.Post();
}

void DIVUdUZuVUDiror::PreencherDuplicatas() {
  TReportDataSet& ds = *DataSet("Duplicatas");
  Recriar(ds);
  if (!NFe) return;
  const TNFe& n = *NFe;
  // No instalments are listed when three things hold together: the invoice box is shown, payment
  // is at sight and the layout is 3.10 or older. PreencherFatura covers that case with its
  // "PAGAMENTO À VISTA" text.
  if (FOwner->ExibeCampoFatura && n.Ide.indPag == TpcnIndicadorPagamento::ipVista &&
      CompararVersao(n.infNFe.GetVersao(), 3.10) <= 0)
    return;
  for (const auto& d : n.Cobr.Dup) {
    ds.Append();
    ds.SetText("ChaveNFe", n.infNFe.ID);
    ds.SetText("NDup", d.nDup);
    ds.SetText("DVenc", DANFeData(d.dVenc));
    ds.SetField("VDup", Num(d.vDup));
    ds.Post();
  }
}

// Writes at most one row. The set stays empty without a note, when the option is off, or when the
// check for an invoice number cancels the row.
void DIVUdUZuVUDiror::PreencherFatura() {
  TReportDataSet& ds = *DataSet("Fatura");
  Recriar(ds);
  if (!NFe || !FOwner->ExibeCampoFatura) return;
  const TNFe& n = *NFe;
  bool v4 = CompararVersao(n.infNFe.GetVersao(), 4.00) >= 0;
  ds.Append();
  ds.SetField("iForma", Int(static_cast<int>(n.Ide.indPag)));
  // Below layout 4.00 the wording comes from the payment indicator; from 4.00 on it is a fixed
  // heading.
  if (!v4) {
    switch (n.Ide.indPag) {
      case TpcnIndicadorPagamento::ipVista:
        ds.SetText("Pagamento", "PAGAMENTO À VISTA");
        break;
      case TpcnIndicadorPagamento::ipPrazo:
        ds.SetText("Pagamento", "PAGAMENTO A PRAZO");
        break;
      case TpcnIndicadorPagamento::ipOutras:
        ds.SetText("Pagamento", "OUTROS");
        break;
      default:
        break;
    }
  } else {
    ds.SetText("Pagamento", "DADOS DA FATURA");
  }
  const TFat& f = n.Cobr.Fat;
  if (!f.nFat.empty()) {
    ds.SetText("nFat", f.nFat);
    ds.SetField("vOrig", Num(f.vOrig));
    ds.SetField("vDesc", Num(f.vDesc));
    ds.SetField("vLiq", Num(f.vLiq));
  } else if (v4 || n.Ide.indPag == TpcnIndicadorPagamento::ipOutras) {
    // The row opened by Append must be closed by Post or Cancel before leaving. Cancel discards it
    // and the set stays empty.
    ds.Cancel();
    return;
  }
  ds.Post();
}

// Fills the payment box, one row per payment, when the owner asks for the box layout. With another
// setting the set is left empty.
void DIVUdUZuVUDiror::PreencherPagamento() {
  TReportDataSet& ds = *DataSet("Pagamento");
  Recriar(ds);
  if (!NFe || FOwner->ExibeCampoDePagamento != TpcnInformacoesDePagamento::eipQuadro) return;
  for (const auto& p : NFe->pag) {
    ds.Append();
    ds.SetText("tPag", FormaPagamentoParaDescricao(p.tPag, p.xPag));
    ds.SetField("vPag", Num(p.vPag));
    ds.SetText("CNPJ", DANFeCNPJ(p.CNPJ));
    ds.SetText("tBand", BandeiraCartaoParaDescricao(p.tBand));
    ds.SetText("cAut", p.cAut);
    ds.Post();
  }
  // Change is added as one more row under its own label. The amount is positive, so a sum over
  // vPag would add it to the payments.
  if (NFe->pag.vTroco.Sign() > 0) {
    ds.Append();
    ds.SetText("tPag", "Troco R$");
    ds.SetField("vPag", Num(NFe->pag.vTroco));
    ds.Post();
  }
}

// --- component ---------------------------------------------------------------------------------

TZUZaNFeDANFEFR::TZUZaNFeDANFEFR() : FdmDanfe(std::make_unique<DIVUdUZuVUDiror>(this)) {}
TZUZaNFeDANFEFR::~TZUZaNFeDANFEFR() = default;

void TZUZaNFeDANFEFR::ImprimirDANFE(const TNFe* ANFe) { FdmDanfe->ImprimirDANFE(ANFe); }
void TZUZaNFeDANFEFR::ImprimirDANFEResumido(const TNFe* ANFe) {
  FdmDanfe->ImprimirDANFEResumido(ANFe);
}
void TZUZaNFeDANFEFR::ImprimirDANFEPDF(const TNFe* ANFe) {
  FdmDanfe->ImprimirDANFEPDF(ANFe, nullptr);
  // Takes over the name that Exportar worked out. It is empty when the preparation returned false,
  // so callers can tell that no file was written.
  FArquivoPDF = FdmDanfe->frxPDFExport().FileName;
}
// The address of the stream is what makes Exportar write to it and not to a file. FArquivoPDF
// keeps its former value, as there is no new file to report.
void TZUZaNFeDANFEFR::ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe) {
  FdmDanfe->ImprimirDANFEPDF(ANFe, &AStream);
}
void TZUZaNFeDANFEFR::ImprimirEVENTO(const TNFe* ANFe) { FdmDanfe->ImprimirEVENTO(ANFe); }
void TZUZaNFeDANFEFR::ImprimirEVENTOPDF(const TNFe* ANFe) {
  FdmDanfe->ImprimirEVENTOPDF(ANFe, nullptr);
  // As with the DANFE, the name is empty when the event could not be prepared.
  FArquivoPDF = FdmDanfe->frxPDFExport().FileName;
}
void TZUZaNFeDANFEFR::ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe) {
  FdmDanfe->ImprimirEVENTOPDF(ANFe, &AStream);
}
// The note is passed along but has no effect on the result, since the voiding is read from the
// owner's source.
void TZUZaNFeDANFEFR::ImprimirINUTILIZACAO(const TNFe* ANFe) {
  FdmDanfe->ImprimirINUTILIZACAO(ANFe);
}
void TZUZaNFeDANFEFR::ImprimirINUTILIZACAOPDF(const TNFe* ANFe) {
  FdmDanfe->ImprimirINUTILIZACAOPDF(ANFe, nullptr);
  FArquivoPDF = FdmDanfe->frxPDFExport().FileName;
}
// The stream must stay open until this returns; nothing here keeps hold of it afterwards.
void TZUZaNFeDANFEFR::ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe) {
  FdmDanfe->ImprimirINUTILIZACAOPDF(ANFe, &AStream);
}
