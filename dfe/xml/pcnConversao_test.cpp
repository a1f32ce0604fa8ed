/*
 * Checks the conversions between enumerated fiscal values and the text codes used in XML, in both
 * directions and against outside references. Tabelas() wraps each pair of conversion functions
 * behind plain integers, and the CodigosTabelas tests loop over that list, so a new table gets the
 * common checks by gaining one row there. The written codes are also compared with the NF-e layout
 * schema, and the state acronyms with a CSV file, both read from the source tree at run time.
 * Later tests cover the generic lookups, descriptions, event types and schema names. The event
 * converters live in a registry shared by the whole process, so the tests that register one use
 * names of their own.
 */
#include "dfe/xml/pcnConversao.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// One code table seen through its pair of functions, with ordinals as plain integers so that
// every table runs through the same checks.
struct TTabelaTeste {
  // Serves as the trace label and as the lookup key in the schema and reader tests. It must be
  // unique, because those tests emplace into a map, which would silently drop a second table of
  // the same name.
  std::string nome;
  // Ordinals are taken to run without gaps from 0 to this value. When an enumeration grows at its
  // end, this bound has to move too: OrdinalForaDaEnumeracaoNaoTemCodigo fails if ultimo + 1
  // already has a code.
  int ultimo;    // ordinal of the last named value
  bool com255;   // ordinal 255 stands for "not given"
  int primeiro;  // value of the first row: what an unknown code reads as
  // Takes a raw int, so a test can also pass ordinals that the enumeration does not name.
  std::function<std::string(int)> paraCodigo;
  // The flag reports whether a row matched. When it comes back false, the returned ordinal is
  // expected to be primeiro, which may also be a legitimate value, so the result alone does not
  // reveal a failed read.
  std::function<int(bool&, std::string_view)> codigoPara;
  // Values whose code is shared with another row, and the value that code reads back as.
  std::map<int, int> compartilhados;
};

// E is deduced from both function pointers, so pairing the writer of one enumeration with the
// reader of another does not compile. The lambdas capture the pointers by value and stay valid
// after this function returns.
template <typename E>
TTabelaTeste Tabela(std::string nome, std::string (*para)(E), E (*de)(bool&, std::string_view),
                    E ultimo, E primeiro, bool com255 = false,
                    std::vector<std::pair<E, E>> compartilhados = {}) {
  // Aggregate initialization follows the order in which TTabelaTeste declares its fields, so
  // moving a field means moving its value here. The closing empty braces leave compartilhados to
  // be filled by the loop below.
  TTabelaTeste t{std::move(nome),
                 static_cast<int>(ultimo),
                 com255,
                 static_cast<int>(primeiro),
                 [para](int v) { return para(static_cast<E>(v)); },
                 [de](bool& ok, std::string_view s) { return static_cast<int>(de(ok, s)); },
                 {}};
  // The first of each pair is the value being written, the second the one its code reads back as.
  // For {cstPart10, cst10}, cstPart10 is written as "10" and reading "10" gives cst10.
  for (auto [de_, para_] : compartilhados) {
    t.compartilhados[static_cast<int>(de_)] = static_cast<int>(para_);
  }
  return t;
}

// Builds a fresh list on each call, which is why callers may move the elements out of it.
std::vector<TTabelaTeste> Tabelas() {
  using C = TpcnCSTIcms;
  // The last two values in a row are the final ordinal and the fallback for unknown codes. The
  // fallback is the first row of the lookup table, not necessarily ordinal 0: for IndicadorTotal
  // it is itNaoSomaTotalNFe, which is also the last ordinal. Three tables pass true for com255:
  // DeterminacaoBaseIcmsST, MotivoDesoneracaoICMS and BandeiraCartao.
  return {
      Tabela("TipoAmbiente", TipoAmbienteParaCodigo, CodigoParaTipoAmbiente,
             TpcnTipoAmbiente::taHomologacao, TpcnTipoAmbiente::taProducao),
      Tabela("TipoEmissao", TipoEmissaoParaCodigo, CodigoParaTipoEmissao,
             TpcnTipoEmissao::teOffLine, TpcnTipoEmissao::teNormal),
      Tabela("TipoImpressao", TipoImpressaoParaCodigo, CodigoParaTipoImpressao,
             TpcnTipoImpressao::tiMsgEletronica, TpcnTipoImpressao::tiSemGeracao),
      Tabela("ProcessoEmissao", ProcessoEmissaoParaCodigo, CodigoParaProcessoEmissao,
             TpcnProcessoEmissao::peContribuinteAplicativoFisco,
             TpcnProcessoEmissao::peAplicativoContribuinte),
      Tabela("IndicadorPagamento", IndicadorPagamentoParaCodigo, CodigoParaIndicadorPagamento,
             TpcnIndicadorPagamento::ipNenhum, TpcnIndicadorPagamento::ipVista),
      Tabela("TipoNFe", TipoNFeParaCodigo, CodigoParaTipoNFe, TpcnTipoNFe::tnSaida,
             TpcnTipoNFe::tnEntrada),
      Tabela("DestinoOperacao", DestinoOperacaoParaCodigo, CodigoParaDestinoOperacao,
             TpcnDestinoOperacao::doExterior, TpcnDestinoOperacao::doInterna),
      Tabela("ConsumidorFinal", ConsumidorFinalParaCodigo, CodigoParaConsumidorFinal,
             TpcnConsumidorFinal::cfConsumidorFinal, TpcnConsumidorFinal::cfNao),
      Tabela("PresencaComprador", PresencaCompradorParaCodigo, CodigoParaPresencaComprador,
             TpcnPresencaComprador::pcOutros, TpcnPresencaComprador::pcNao),
      Tabela("IndIEDest", IndIEDestParaCodigo, CodigoParaIndIEDest,
             TpcnindIEDest::inNaoContribuinte, TpcnindIEDest::inContribuinte),
      Tabela("ECFModRef", ECFModRefParaCodigo, CodigoParaECFModRef, TpcnECFModRef::ECFModRef2D,
             TpcnECFModRef::ECFModRefVazio),
      Tabela("OrigemMercadoria", OrigemMercadoriaParaCodigo, CodigoParaOrigemMercadoria,
             TpcnOrigemMercadoria::oeVazio, TpcnOrigemMercadoria::oeNacional),
      // The partition, ST-transfer and other-state values are written as the plain situation.
      Tabela("CSTIcms", CSTIcmsParaCodigo, CodigoParaCSTIcms, C::cst61, C::cstVazio, false,
             {{C::cstICMSOutraUF, C::cst90},
              {C::cstPart10, C::cst10},
              {C::cstPart90, C::cst90},
              {C::cstRep41, C::cst41},
              {C::cstRep60, C::cst60}}),
      Tabela("CSOSNIcms", CSOSNIcmsParaCodigo, CodigoParaCSOSNIcms, TpcnCSOSNIcms::csosn900,
             TpcnCSOSNIcms::csosnVazio),
      Tabela("DeterminacaoBaseIcms", DeterminacaoBaseIcmsParaCodigo, CodigoParaDeterminacaoBaseIcms,
             TpcnDeterminacaoBaseIcms::dbiNenhum, TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado),
      Tabela("DeterminacaoBaseIcmsST", DeterminacaoBaseIcmsSTParaCodigo,
             CodigoParaDeterminacaoBaseIcmsST, TpcnDeterminacaoBaseIcmsST::dbisValordaOperacao,
             TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado, true),
      Tabela("MotivoDesoneracaoICMS", MotivoDesoneracaoICMSParaCodigo,
             CodigoParaMotivoDesoneracaoICMS, TpcnMotivoDesoneracaoICMS::mdiSolicitadoFisco,
             TpcnMotivoDesoneracaoICMS::mdiTaxi, true),
      Tabela("CstIpi", CstIpiParaCodigo, CodigoParaCstIpi, TpcnCstIpi::ipi55, TpcnCstIpi::ipi00),
      Tabela("CstPis", CstPisParaCodigo, CodigoParaCstPis, TpcnCstPis::pis99, TpcnCstPis::pis01),
      Tabela("CstCofins", CstCofinsParaCodigo, CodigoParaCstCofins, TpcnCstCofins::cof99,
             TpcnCstCofins::cof01),
      Tabela("IndSomaPISST", IndSomaPISSTParaCodigo, CodigoParaIndSomaPISST,
             TIndSomaPISST::ispPISSTCompoe, TIndSomaPISST::ispNenhum),
      Tabela("IndSomaCOFINSST", IndSomaCOFINSSTParaCodigo, CodigoParaIndSomaCOFINSST,
             TIndSomaCOFINSST::iscCOFINSSTCompoe, TIndSomaCOFINSST::iscNenhum),
      Tabela("CRT", CRTParaCodigo, CodigoParaCRT, TpcnCRT::crtRegimeNormal,
             TpcnCRT::crtRegimeNormal),
      Tabela("IndicadorTotal", IndicadorTotalParaCodigo, CodigoParaIndicadorTotal,
             TpcnIndicadorTotal::itNaoSomaTotalNFe, TpcnIndicadorTotal::itNaoSomaTotalNFe),
      Tabela("ISSQNcSitTrib", ISSQNcSitTribParaCodigo, CodigoParaISSQNcSitTrib,
             TpcnISSQNcSitTrib::ISSQNcSitTribISENTA, TpcnISSQNcSitTrib::ISSQNcSitTribVazio),
      Tabela("RegTribISSQN", RegTribISSQNParaCodigo, CodigoParaRegTribISSQN,
             TpcnRegTribISSQN::RTISSNenhum, TpcnRegTribISSQN::RTISSNenhum),
      Tabela("IndISS", IndISSParaCodigo, CodigoParaIndISS, TpcnindISS::iiExigSuspProcessoAdm,
             TpcnindISS::iiExigivel),
      Tabela("IndIncentivo", IndIncentivoParaCodigo, CodigoParaIndIncentivo,
             TpcnindIncentivo::iiNao, TpcnindIncentivo::iiSim),
      Tabela("IndicadorProcesso", IndicadorProcessoParaCodigo, CodigoParaIndicadorProcesso,
             TpcnIndicadorProcesso::ipOutros, TpcnIndicadorProcesso::ipSEFAZ),
      Tabela("FormaPagamento", FormaPagamentoParaCodigo, CodigoParaFormaPagamento,
             TpcnFormaPagamento::fpOutro, TpcnFormaPagamento::fpDinheiro),
      Tabela("BandeiraCartao", BandeiraCartaoParaCodigo, CodigoParaBandeiraCartao,
             TpcnBandeiraCartao::bcOutros, TpcnBandeiraCartao::bcVisa, true),
      Tabela("TpIntegra", TpIntegraParaCodigo, CodigoParaTpIntegra, TtpIntegra::tiPagNaoIntegrado,
             TtpIntegra::tiNaoInformado),
      Tabela("TipoIntermedio", TipoIntermedioParaCodigo, CodigoParaTipoIntermedio,
             TpcnTipoIntermedio::tiEncomenda, TpcnTipoIntermedio::tiContaPropria),
      Tabela("TipoViaTransp", TipoViaTranspParaCodigo, CodigoParaTipoViaTransp,
             TpcnTipoViaTransp::tvPorReboque, TpcnTipoViaTransp::tvMaritima),
      Tabela("IndOperacao", IndOperacaoParaCodigo, CodigoParaIndOperacao,
             TpcnIndOperacao::ioRevogaCSC, TpcnIndOperacao::ioConsultaCSC),
      Tabela("TipoAutor", TipoAutorParaCodigo, CodigoParaTipoAutor, TpcnTipoAutor::taOutros,
             TpcnTipoAutor::taEmpresaEmitente),
      Tabela("TipoRodado", TipoRodadoParaCodigo, CodigoParaTipoRodado, TpcteTipoRodado::trOutros,
             TpcteTipoRodado::trNaoAplicavel),
      Tabela("TipoCarroceria", TipoCarroceriaParaCodigo, CodigoParaTipoCarroceria,
             TpcteTipoCarroceria::tcSider, TpcteTipoCarroceria::tcNaoAplicavel),
      Tabela("ModeloNF", ModeloNFParaCodigo, CodigoParaModeloNF, TpcteModeloNF::moNFProdutor,
             TpcteModeloNF::moNF011AAvulsa),
      Tabela("Modal", ModalParaCodigo, CodigoParaModal, TpcteModal::mdMultimodal,
             TpcteModal::mdRodoviario),
      Tabela("TipoProprietario", TipoProprietarioParaCodigo, CodigoParaTipoProprietario,
             TpcteProp::tpOutros, TpcteProp::tpTACAgregado),
      Tabela("UnidMed", UnidMedParaCodigo, CodigoParaUnidMed, TUnidMed::uMMBTU, TUnidMed::uM3),
      Tabela("TipoNavegacao", TipoNavegacaoParaCodigo, CodigoParaTipoNavegacao,
             TTipoNavegacao::tnCabotagem, TTipoNavegacao::tnInterior),
      Tabela("UnidTransp", UnidTranspParaCodigo, CodigoParaUnidTransp, TpcnUnidTransp::utOutros,
             TpcnUnidTransp::utRodoTracao),
      Tabela("UnidCarga", UnidCargaParaCodigo, CodigoParaUnidCarga, TpcnUnidCarga::ucOutros,
             TpcnUnidCarga::ucContainer),
      Tabela("Indicador", IndicadorParaCodigo, CodigoParaIndicador, TIndicador::tiNao,
             TIndicador::tiSim),
  };
}

// Lists the values a table must be able to write. With ultimo 3 and com255 set, the result is 0,
// 1, 2, 3 and then the "not given" ordinal, which has to be appended apart because it lies outside
// the contiguous run.
std::vector<int> Ordinais(const TTabelaTeste& t) {
  std::vector<int> r;
  for (int v = 0; v <= t.ultimo; ++v) r.push_back(v);
  if (t.com255) r.push_back(kOrdinalNaoInformado);
  return r;
}

// Changes the case of the 26 ASCII letters and nothing else, whatever the locale. The bytes of a
// multi-byte UTF-8 character fall outside both ranges, so accented text passes through intact.
std::string Ascii(std::string s, bool maiusculas) {
  for (char& c : s) {
    // Upper and lower case ASCII letters are 32 apart: 'a' is 97 and 'A' is 65.
    if (maiusculas && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!maiusculas && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

}  // namespace

// Runs value to code to value. A code shared by two values cannot return to both, so for the keys
// of compartilhados the listed partner is expected instead of the starting value.
TEST(CodigosTabelas, CadaValorVoltaDoSeuCodigo) {
  for (const TTabelaTeste& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    for (int v : Ordinais(t)) {
      SCOPED_TRACE(v);
      const std::string codigo = t.paraCodigo(v);
      // Starts false so that the check below proves the converter set it.
      bool ok = false;
      const int lido = t.codigoPara(ok, codigo);
      EXPECT_TRUE(ok) << "code \"" << codigo << "\" has no row";
      const auto c = t.compartilhados.find(v);
      EXPECT_EQ(lido, c == t.compartilhados.end() ? v : c->second);
    }
  }
}

// Codes must read the same in lower and upper case, since the readers accept "2b" for ECFModRef2B
// and "sn" for cstICMSSN.
TEST(CodigosTabelas, CaixaDasLetrasNaoConta) {
  for (const TTabelaTeste& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    for (int v : Ordinais(t)) {
      const std::string codigo = t.paraCodigo(v);
      bool ok = false;
      // The expected value is what the unchanged code reads as, not v itself. That way a shared
      // code needs no special case: cstPart10 writes "10", and both spellings are compared with
      // cst10.
      const int esperado = t.codigoPara(ok, codigo);
      for (bool maiusculas : {false, true}) {
        bool ok2 = false;
        EXPECT_EQ(t.codigoPara(ok2, Ascii(codigo, maiusculas)), esperado) << codigo;
        EXPECT_TRUE(ok2) << codigo;
      }
    }
  }
}

TEST(CodigosTabelas, CodigoComBrancoNaoEAparado) {
  // A padded code is another code: it must fall back to the first row with ok false, never
  // quietly become the value it resembles.
  for (const TTabelaTeste& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    for (int v : Ordinais(t)) {
      const std::string codigo = t.paraCodigo(v);
      // For a value written as an empty code, these variants are a lone space or tab, and they
      // must be rejected as well: blank text is not the same as no text.
      for (const std::string& s : {" " + codigo, codigo + " ", codigo + "\t"}) {
        // Starts true, so a converter that left the flag untouched on failure would be caught.
        bool ok = true;
        EXPECT_EQ(t.codigoPara(ok, s), t.primeiro) << "\"" << s << "\"";
        EXPECT_FALSE(ok) << "\"" << s << "\"";
      }
    }
  }
}

// A cast integer can hold an ordinal that no enumerator names, and writing it must give an empty
// string. The first probe sits right after the last named value, where an off-by-one bound would
// show; the others sit far beyond it.
TEST(CodigosTabelas, OrdinalForaDaEnumeracaoNaoTemCodigo) {
  for (const TTabelaTeste& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    EXPECT_EQ(t.paraCodigo(t.ultimo + 1), "");
    EXPECT_EQ(t.paraCodigo(254), "");
    // Where com255 is set, 255 is a real value with a code of its own, already covered by
    // Ordinais.
    if (!t.com255) {
      EXPECT_EQ(t.paraCodigo(255), "");
    }
  }
}

TEST(CodigosTabelas, CodigosDistintosSalvoOsCompartilhados) {
  // Two named values under one code (outside the listed shared ones) would make one unreadable.
  for (const TTabelaTeste& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    std::map<std::string, int> vistos;
    for (int v : Ordinais(t)) {
      // Only the value on the left of a shared pair is skipped. Its partner stays in the check, so
      // cst10 must still be the sole remaining owner of "10".
      if (t.compartilhados.count(v)) continue;
      // The key is upper-cased because reading ignores case, so "2b" and "2B" would count as one
      // code. A refused emplace leaves the earlier entry in place, which lets the message name
      // both values that collide.
      const auto [it, novo] = vistos.emplace(Ascii(t.paraCodigo(v), true), v);
      EXPECT_TRUE(novo) << "code \"" << it->first << "\" of " << v << " and " << it->second;
    }
  }
}

namespace {

// The values that the official schema enumerates for an element (within a group, when given).
std::set<std::string> EnumeracoesDoSchema(xmlDocPtr doc, const std::string& elemento,
                                          const std::string& grupo) {
  // Collects into a set because the element can be declared in several places, with the same
  // values repeated. Only enumerations nested inside the element declaration are found; an element
  // that takes its type by name from elsewhere yields an empty set.
  std::set<std::string> r;
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  // XPath resolves the xs prefix through this context, not through the prefixes declared in the
  // document. Without the registration the expression could not be evaluated and the result would
  // be empty.
  xmlXPathRegisterNs(ctx, BAD_CAST "xs", BAD_CAST "http://www.w3.org/2001/XMLSchema");
  // For element CST in group PIS the path is
  // //xs:element[@name='PIS']//xs:element[@name='CST']//xs:enumeration/@value. With no group the
  // first step drops out and the element is searched for in the whole document.
  const std::string caminho = (grupo.empty() ? "" : "//xs:element[@name='" + grupo + "']") +
                              "//xs:element[@name='" + elemento + "']//xs:enumeration/@value";
  xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST caminho.c_str(), ctx);
  // The result is null when the evaluation fails, and the node set can be null when nothing
  // matches. Both cases end as an empty set.
  if (res != nullptr && res->nodesetval != nullptr) {
    for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
      // libxml2 hands back an allocated copy of the attribute text. The insert copies it into a
      // std::string, so it can be released right afterwards.
      xmlChar* v = xmlNodeGetContent(res->nodesetval->nodeTab[i]);
      r.insert(reinterpret_cast<const char*>(v));
      xmlFree(v);
    }
  }
  // Frees the result and the context but not the nodes, which belong to the document and so to the
  // caller. A null result is accepted here.
  xmlXPathFreeObject(res);
  xmlXPathFreeContext(ctx);
  return r;
}

}  // namespace

// The check goes one way: a code that a table writes must be admitted by the layout. A value that
// the schema enumerates and the table lacks is not reported.
TEST(CodigosTabelas, CodigosEscritosSaoAdmitidosPeloSchemaDaNFe) {
  const std::string leiaute = TESSALY_SOURCE_DIR "/Schemas/NFe/leiauteNFe_v4.00.xsd";
  // The smart pointer releases the document even when an ASSERT leaves the test early.
  // XML_PARSE_NONET forbids network access while parsing. Only this one file is loaded, since
  // xmlReadFile does not follow schema includes.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadFile(leiaute.c_str(), nullptr, XML_PARSE_NONET), &xmlFreeDoc);
  ASSERT_TRUE(doc) << leiaute;
  std::map<std::string, TTabelaTeste> tabelas;
  // emplace receives both arguments by reference, and the pair builds its key first, so the name
  // is copied before the rest of t is moved away.
  for (TTabelaTeste& t : Tabelas()) tabelas.emplace(t.nome, std::move(t));
  // Tables with no row here, such as TipoAmbiente, CstIpi or FormaPagamento, are not compared with
  // the schema. To cover one of them, add a row whose tabela repeats its name in Tabelas().
  struct {
    const char* tabela;
    const char* elemento;
    // Narrows the search when one element name serves several tables: CST appears below with ICMS,
    // PIS and COFINS, and without a group the three lists would merge and let a code of one tax
    // pass for another.
    const char* grupo;
    // Values the NF-e 4.00 layout does not carry, with why they still have a code.
    std::set<int> foraDoLeiaute;
  } const rows[] = {
      {"TipoEmissao", "tpEmis", "", {int(TpcnTipoEmissao::teSVCSP)}},  // withdrawn before 4.00
      {"TipoImpressao", "tpImp", "", {}},
      {"TipoNFe", "tpNF", "", {}},
      {"DestinoOperacao", "idDest", "", {}},
      {"ConsumidorFinal", "indFinal", "", {}},
      {"PresencaComprador", "indPres", "", {}},
      {"IndIEDest", "indIEDest", "", {}},
      {"ECFModRef", "mod", "refECF", {}},
      // "2" (other) was a code of the header's indPag, which layout 4.00 dropped.
      {"IndicadorPagamento", "indPag", "", {int(TpcnIndicadorPagamento::ipOutras)}},
      // The transport document's situations and its simplified-regime marker.
      {"CSTIcms",
       "CST",
       "ICMS",
       {int(TpcnCSTIcms::cst45), int(TpcnCSTIcms::cst80), int(TpcnCSTIcms::cst81),
        int(TpcnCSTIcms::cstICMSSN)}},
      {"CSOSNIcms", "CSOSN", "", {}},
      {"DeterminacaoBaseIcms", "modBC", "", {}},
      {"DeterminacaoBaseIcmsST", "modBCST", "", {}},
      // "2" gave way to "10" and "11".
      {"MotivoDesoneracaoICMS",
       "motDesICMS",
       "",
       {int(TpcnMotivoDesoneracaoICMS::mdiDeficienteFisico)}},
      {"CstPis", "CST", "PIS", {}},
      {"CstCofins", "CST", "COFINS", {}},
      {"IndSomaPISST", "indSomaPISST", "", {}},
      {"IndSomaCOFINSST", "indSomaCOFINSST", "", {}},
      {"CRT", "CRT", "", {}},
      {"IndicadorTotal", "indTot", "", {}},
      {"RegTribISSQN", "cRegTrib", "", {int(TpcnRegTribISSQN::RTISSNenhum)}},  // left out
      {"IndISS", "indISS", "", {}},
      {"IndIncentivo", "indIncentivo", "", {}},
      {"IndicadorProcesso", "indProc", "", {}},
      {"TpIntegra", "tpIntegra", "", {}},
      {"TipoIntermedio", "tpIntermedio", "", {}},
      {"TipoViaTransp", "tpViaTransp", "", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tabela);
    const std::set<std::string> admitidos = EnumeracoesDoSchema(doc.get(), row.elemento, row.grupo);
    // Guards against a check that proves nothing, for instance after a misspelled element name. An
    // ASSERT leaves the whole test, so the rows after a failing one are not examined.
    ASSERT_FALSE(admitidos.empty()) << row.elemento << " has no enumeration in " << leiaute;
    // at() throws if the name has no match in Tabelas(), which fails the test instead of skipping
    // the row.
    const TTabelaTeste& t = tabelas.at(row.tabela);
    // Visits the named values only; unlike Ordinais, it leaves out ordinal 255.
    for (int v = 0; v <= t.ultimo; ++v) {
      const std::string codigo = t.paraCodigo(v);
      if (codigo.empty() || row.foraDoLeiaute.count(v)) continue;  // empty: the tag is omitted
      EXPECT_EQ(admitidos.count(codigo), 1u) << "value " << v << " written as \"" << codigo << "\"";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The generic lookups

TEST(BuscarValorPorCodigo, UltimaLinhaQueCasaDecide) {
  // The search ignores case, so "a" matches rows 0 and 2 and the later one gives 30, not 10. In
  // the other direction 20 sits in rows 1 and 3, and the later one gives "c". With "d" nothing
  // matches, so the first value, 10, is returned with ok false.
  constexpr std::array<std::string_view, 4> codigos = {"a", "b", "A", "c"};
  constexpr std::array<int, 4> valores = {10, 20, 30, 20};
  bool ok = false;
  EXPECT_EQ(BuscarValorPorCodigo(ok, "a", codigos, valores), 30);
  EXPECT_TRUE(ok);
  EXPECT_EQ(BuscarCodigoPorValor(20, codigos, valores), "c");
  EXPECT_EQ(BuscarCodigoPorValor(99, codigos, valores), "");
  ok = true;
  EXPECT_EQ(BuscarValorPorCodigo(ok, "d", codigos, valores), 10);
  EXPECT_FALSE(ok);
}

TEST(BuscarValorPorCodigo, ValorIgualAoMarcadorAntigoEAchado) {
  // A row whose value is -1 is found like any other, not mistaken for "nothing matched".
  constexpr std::array<std::string_view, 2> codigos = {"x", "y"};
  constexpr std::array<int, 2> valores = {5, -1};
  bool ok = false;
  // The flag, not the returned number, tells a match from a miss, so any value can safely appear
  // in a table.
  EXPECT_EQ(BuscarValorPorCodigo(ok, "Y", codigos, valores), -1);
  EXPECT_TRUE(ok);
}

TEST(BuscarValorPorCodigo, TabelaVaziaNaoLeForaDosLimites) {
  bool ok = true;
  // An empty table has no first row to fall back on, so the result is a zero value with ok false.
  // The type is spelled out because empty braces give the compiler nothing to deduce it from.
  EXPECT_EQ(BuscarValorPorCodigo<int>(ok, "1", {}, {}), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(BuscarCodigoPorValor<int>(1, {}, {}), "");
}

// googletest runs suites whose names end in DeathTest ahead of the others, so the process is split
// before ThreadS tests further down start any threads; renaming the suite would lose that order.
TEST(BuscarValorPorCodigoDeathTest, ListasDeTamanhosDiferentesSaoUmErroDoPrograma) {
  const std::vector<std::string_view> codigos = {"1", "2", "3"};
  const std::vector<int> valores = {1, 2};
  bool ok = false;
  // "3" matches at index 2, while valores ends at index 1. Debug builds must abort with this
  // message; where NDEBUG is defined the macro merely executes the call.
  EXPECT_DEBUG_DEATH(BuscarValorPorCodigo<int>(ok, "3", codigos, valores), "differ in length");
}

// In UTF-8, "Ç" is C3 87 and "ç" is C3 A7, so folding adds 0x20 to the second byte. "×" (C3 97)
// and "÷" (C3 B7) are also 0x20 apart without being a case pair, hence their row. The lone C3 byte
// checks a lead byte with nothing after it.
TEST(CodigosIguais, IgnoraCaixaDeLetrasAcentuadasSemAparar) {
  struct {
    const char* name;
    std::string_view a, b;
    bool iguais;
  } const rows[] = {
      {"ascii", "10PART", "10part", true},
      {"cedilha", "JUSTIÇA", "justiça", true},
      {"til e agudo", "ÃÉÕ", "ãéõ", true},
      {"letra acentuada nao e a sem acento", "ç", "c", false},
      {"sinal de vezes nao vira divisao", "×", "÷", false},
      {"prefixo", "10", "100", false},
      {"branco no fim", "1 ", "1", false},
      {"vazios", "", "", true},
      {"byte solto", "\xC3", "\xC3", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CodigosIguais(row.a, row.b), row.iguais);
    // Repeats the comparison with the arguments swapped, because equality must not depend on which
    // side holds the upper-case text.
    EXPECT_EQ(CodigosIguais(row.b, row.a), row.iguais);
  }
}

// ---------------------------------------------------------------------------------------------
// Particular rows the readers and writers rely on

TEST(CodigosTabelas, CasosDosLeitores) {
  std::map<std::string, TTabelaTeste> tabelas;
  for (TTabelaTeste& t : Tabelas()) tabelas.emplace(t.nome, std::move(t));
  // Codes are matched as text, not as numbers, so "01" does not stand for "1". In the rows with ok
  // false, valor is the first row of that table, the same fallback that primeiro describes.
  struct {
    const char* name;
    const char* tabela;
    std::string_view codigo;
    // A plain int lets rows of different enumerations, and the "not given" ordinal, share one
    // array.
    int valor;
    bool ok;
  } const rows[] = {
      {"ambiente desconhecido nao vira producao calado", "TipoAmbiente", "3",
       int(TpcnTipoAmbiente::taProducao), false},
      {"ambiente ausente", "TipoAmbiente", "", int(TpcnTipoAmbiente::taProducao), false},
      {"indicador de pagamento vazio e nenhum", "IndicadorPagamento", "",
       int(TpcnIndicadorPagamento::ipNenhum), true},
      {"ECF em minusculas", "ECFModRef", "2b", int(TpcnECFModRef::ECFModRef2B), true},
      {"ECF vazio", "ECFModRef", "", int(TpcnECFModRef::ECFModRefVazio), true},
      {"presenca 6", "PresencaComprador", "6", int(TpcnPresencaComprador::pcNao), false},
      {"emissao com zero a esquerda", "TipoEmissao", "01", int(TpcnTipoEmissao::teNormal), false},
      {"CST 91 e outra UF", "CSTIcms", "91", int(TpcnCSTIcms::cstICMSOutraUF), true},
      {"CST 10PART em maiusculas", "CSTIcms", "10PART", int(TpcnCSTIcms::cstPart10), true},
      {"CST 99 nao existe", "CSTIcms", "99", int(TpcnCSTIcms::cstVazio), false},
      {"CST vazio", "CSTIcms", "", int(TpcnCSTIcms::cstVazio), true},
      {"CST SN em minusculas", "CSTIcms", "sn", int(TpcnCSTIcms::cstICMSSN), true},
      {"base ST vazia nao informada", "DeterminacaoBaseIcmsST", "", kOrdinalNaoInformado, true},
      {"base ST 7", "DeterminacaoBaseIcmsST", "7",
       int(TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado), false},
      {"desoneracao 13", "MotivoDesoneracaoICMS", "13", int(TpcnMotivoDesoneracaoICMS::mdiTaxi),
       false},
      {"CRT vazio e regime normal", "CRT", "", int(TpcnCRT::crtRegimeNormal), true},
      {"indicador de total 1 e ordinal 0", "IndicadorTotal", "1",
       int(TpcnIndicadorTotal::itSomaTotalNFe), true},
      {"regime ISSQN 7 desconhecido", "RegTribISSQN", "7", int(TpcnRegTribISSQN::RTISSNenhum),
       false},
      {"forma de pagamento 06", "FormaPagamento", "06", int(TpcnFormaPagamento::fpDinheiro), false},
      {"bandeira vazia e nao informada", "BandeiraCartao", "", kOrdinalNaoInformado, true},
      {"bandeira 28", "BandeiraCartao", "28", int(TpcnBandeiraCartao::bcVisa), false},
      {"via de transporte 01", "TipoViaTransp", "01", int(TpcnTipoViaTransp::tvMaritima), false},
      {"autor 4", "TipoAutor", "4", int(TpcnTipoAutor::taEmpresaEmitente), false},
      {"modal de um digito", "Modal", "1", int(TpcteModal::mdRodoviario), false},
      {"modelo NF 02", "ModeloNF", "02", int(TpcteModeloNF::moNF011AAvulsa), false},
      {"indicador 0", "Indicador", "0", int(TIndicador::tiNao), true},
      {"indicador S", "Indicador", "S", int(TIndicador::tiSim), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts as the opposite of the expected flag, so the converter has to write it on success as
    // well as on failure.
    bool ok = !row.ok;
    EXPECT_EQ(tabelas.at(row.tabela).codigoPara(ok, row.codigo), row.valor);
    EXPECT_EQ(ok, row.ok);
  }
}

TEST(CodigosTabelas, SituacaoDFe) {
  bool ok = true;
  // An unknown code yields snAutorizado, an ordinary status. A caller that ignores ok would
  // therefore take a bad code for an authorized document.
  EXPECT_EQ(CodigoParaSituacaoDFe(ok, "0"), TSituacaoDFe::snAutorizado);  // not silently
  EXPECT_FALSE(ok);
  EXPECT_EQ(CodigoParaSituacaoDFe(ok, "4"), TSituacaoDFe::snEncerrado);
  EXPECT_TRUE(ok);
}

TEST(CodigosTabelas, SituacaoDFeLeCadaCodigoDeUmDigito) {
  // No value-to-code direction exists; every situation must still be reachable from its digit.
  std::set<int> lidos;
  // Tries the ten digits and keeps those that convert with ok true. The fallback value returned
  // for the others is left out, or snAutorizado would be counted without a code of its own.
  for (char c = '0'; c <= '9'; ++c) {
    bool ok = false;
    const int v = int(CodigoParaSituacaoDFe(ok, std::string(1, c)));
    if (ok) {
      // insert reports false when two digits lead to the same situation.
      EXPECT_TRUE(lidos.insert(v).second) << c;
    }
  }
  // The values run from 0 to snEncerrado, so that many distinct results plus one means none is
  // unreachable. Adding a situation after snEncerrado requires a new bound here.
  EXPECT_EQ(lidos.size(), size_t(TSituacaoDFe::snEncerrado) + 1);
}

TEST(CSTIcms, GruposEDescricoes) {
  // Some situations have no group identifier and give an empty string, as does an ordinal outside
  // the enumeration. Identifiers are text rather than numbers, as "10b" shows.
  EXPECT_EQ(CSTIcmsParaIdGrupo(TpcnCSTIcms::cst45), "");
  EXPECT_EQ(CSTIcmsParaIdGrupo(TpcnCSTIcms::cstICMSSN), "");
  EXPECT_EQ(CSTIcmsParaIdGrupo(TpcnCSTIcms::cst41), "06");
  EXPECT_EQ(CSTIcmsParaIdGrupo(TpcnCSTIcms::cstRep60), "10b");
  EXPECT_EQ(CSTIcmsParaIdGrupo(static_cast<TpcnCSTIcms>(200)), "");
  EXPECT_EQ(CSTIcmsParaDescricao(TpcnCSTIcms::cst80),
            "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST");
  // Every description opens with the code the value is written as (the report shows both).
  for (int v = 0; v <= int(TpcnCSTIcms::cst61); ++v) {
    const auto t = static_cast<TpcnCSTIcms>(v);
    const std::string codigo = CSTIcmsParaCodigo(t);
    // cstICMSSN is left out of the prefix rule, and a value without a code has no prefix to
    // compare.
    if (codigo.empty() || t == TpcnCSTIcms::cstICMSSN) continue;
    SCOPED_TRACE(v);
    // Five characters are a two-digit code plus " - ", as in "80 - ". The cut falls within plain
    // ASCII, so it cannot split an accented letter.
    EXPECT_EQ(CSTIcmsParaDescricao(t).substr(0, 5), codigo + " - ");
  }
  EXPECT_EQ(CSTIcmsParaDescricao(static_cast<TpcnCSTIcms>(200)), "");
}

TEST(CSOSN, GrupoDeCadaSituacao) {
  // The group code is itself a CSOSN whose group is that same code.
  for (int v = 1; v <= int(TpcnCSOSNIcms::csosn900); ++v) {
    SCOPED_TRACE(v);
    // csosn300 shows the chain: its group code is "102", which reads back as a CSOSN of its own,
    // and the group of that one is again "102". The member and the group's own CSOSN must also
    // agree on the identifier.
    const std::string grupo = CSOSNParaCodigoGrupo(static_cast<TpcnCSOSNIcms>(v));
    bool ok = false;
    const TpcnCSOSNIcms dono = CodigoParaCSOSNIcms(ok, grupo);
    // Must hold before going on, since a failed read would leave dono as the fallback value and
    // the comparisons below would describe the wrong situation.
    ASSERT_TRUE(ok) << grupo;
    EXPECT_EQ(CSOSNParaCodigoGrupo(dono), grupo);
    EXPECT_EQ(CSOSNParaIdGrupo(dono), CSOSNParaIdGrupo(static_cast<TpcnCSOSNIcms>(v)));
  }
  EXPECT_EQ(CSOSNParaCodigoGrupo(TpcnCSOSNIcms::csosn300), "102");
  EXPECT_EQ(CSOSNParaCodigoGrupo(TpcnCSOSNIcms::csosn203), "202");
  EXPECT_EQ(CSOSNParaCodigoGrupo(TpcnCSOSNIcms::csosnVazio), "");
  EXPECT_EQ(CSOSNParaIdGrupo(static_cast<TpcnCSOSNIcms>(99)), "");
}

TEST(Pagamento, Descricoes) {
  // The second argument is free text that counts only for fpOutro: "Vale" is ignored here,
  // "Permuta" replaces the description below, and an empty text falls back to "Outro".
  EXPECT_EQ(FormaPagamentoParaDescricao(TpcnFormaPagamento::fpRegimeEspecial, "Vale"),
            "Regime Especial NFF");
  EXPECT_EQ(FormaPagamentoParaDescricao(TpcnFormaPagamento::fpOutro, "Permuta"), "Permuta");
  EXPECT_EQ(FormaPagamentoParaDescricao(TpcnFormaPagamento::fpOutro, ""), "Outro");
  EXPECT_EQ(FormaPagamentoParaDescricao(TpcnFormaPagamento::fpDepositoBancario),
            "Deposito Bancário");
  EXPECT_EQ(BandeiraCartaoParaDescricao(TpcnBandeiraCartao::bcDinersClub), "Diners Club");
  EXPECT_EQ(BandeiraCartaoParaDescricao(ValorNaoInformado<TpcnBandeiraCartao>()), "");
  // The two loops catch a named value added without a description. The "not given" card brand is
  // outside their range, because its empty text is the expected answer.
  for (int v = 0; v <= int(TpcnFormaPagamento::fpOutro); ++v) {
    EXPECT_NE(FormaPagamentoParaDescricao(static_cast<TpcnFormaPagamento>(v)), "") << v;
  }
  for (int v = 0; v <= int(TpcnBandeiraCartao::bcOutros); ++v) {
    EXPECT_NE(BandeiraCartaoParaDescricao(static_cast<TpcnBandeiraCartao>(v)), "") << v;
  }
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipSecexRFB), "SECEX / RFB");
}

// ---------------------------------------------------------------------------------------------
// State acronyms, against the IBGE list

TEST(SiglaUF, ConfereComATabelaDoIBGE) {
  std::ifstream f(TESSALY_SOURCE_DIR "/data/ibge/uf.csv");
  ASSERT_TRUE(f) << "ibge/uf.csv";
  std::string linha;
  std::getline(f, linha);  // header
  int estados = 0;
  // Only the first two comma-separated fields of a line are used: the numeric code, then the
  // acronym. A line beginning 35,SP requires "SP" to give 35 and 35 to give "SP". A code that is
  // not a number makes std::stoi throw, which fails the test.
  while (std::getline(f, linha)) {
    std::istringstream campos(linha);
    std::string codigo, sigla;
    std::getline(campos, codigo, ',');
    std::getline(campos, sigla, ',');
    SCOPED_TRACE(sigla);
    EXPECT_EQ(SiglaUFParaCodigo(sigla), std::stoi(codigo));
    EXPECT_EQ(CodigoParaSiglaUF(std::stoi(codigo)), sigla);
    ++estados;
  }
  // 26 states plus the Federal District. Without this count, a file holding nothing but its header
  // would pass.
  EXPECT_EQ(estados, 27);
}

TEST(SiglaUF, ForaDaTabela) {
  // Unlike the code tables, acronyms are matched with their case, and blanks are not trimmed. A
  // miss is reported by the result itself, -1 or an empty string, as there is no flag.
  EXPECT_EQ(SiglaUFParaCodigo("sp"), -1);
  EXPECT_EQ(SiglaUFParaCodigo(" SP"), -1);
  EXPECT_EQ(SiglaUFParaCodigo("EX"), -1);
  EXPECT_EQ(SiglaUFParaCodigo(""), -1);
  EXPECT_EQ(CodigoParaSiglaUF(90), "");
  EXPECT_EQ(CodigoParaSiglaUF(-1), "");
}

// ---------------------------------------------------------------------------------------------
// Event types

TEST(TpEvento, CodigosCompartilhadosSaoSoOsConhecidos) {
  using E = TpcnTpEvento;
  // Since these events share a code, the code alone does not identify one, which is why
  // TextoParaTipoEventoDFe also takes a document family. Comparing whole sets makes the test fail
  // both when a new clash appears and when a listed one goes away.
  const std::set<std::set<E>> esperados = {
      {E::teEncerramento, E::teCancSubst},
      {E::teNaoEmbarque, E::teInclusaoDFe},
      {E::teAlteracaoPoltrona, E::tePagamentoOperacao},
      {E::teExcessoBagagem, E::teConfirmaServMDFe},
      {E::teCTeSubstituicao, E::teAutorizadoSubstituicao},
      {E::teCTeAnulacao, E::teAutorizadoAjuste},
      {E::teLiberacaoPrazoCanc, E::teLiberacaoPrazoCancelado},
  };
  std::map<std::string, std::set<E>> porCodigo;
  for (int v = 0; v <= int(E::teCancInsucessoEntregaCTe); ++v) {
    const std::string codigo = TpEventoParaCodigo(static_cast<E>(v));
    SCOPED_TRACE(v);
    // Holds for teNaoMapeado too: "-99999" is a minus sign and five digits, six characters in all.
    // Its sign is why the digits-only check below excludes it.
    ASSERT_EQ(codigo.size(), 6u) << codigo;
    if (v != int(E::teNaoMapeado)) {
      EXPECT_EQ(codigo.find_first_not_of("0123456789"), std::string::npos) << codigo;
    }
    porCodigo[codigo].insert(static_cast<E>(v));
  }
  std::set<std::set<E>> compartilhados;
  for (const auto& [codigo, valores] : porCodigo) {
    if (valores.size() > 1) compartilhados.insert(valores);
  }
  EXPECT_EQ(compartilhados, esperados);
  EXPECT_EQ(TpEventoParaCodigo(E::teNaoMapeado), "-99999");
  EXPECT_EQ(TpEventoParaCodigo(E::teCTeAutorizado), "000000");
}

TEST(TpEvento, NomesDasPastas) {
  using E = TpcnTpEvento;
  // Events with no folder name. The check below works in both directions: a listed event that
  // gains a name fails just like an unlisted one that has none.
  const std::set<E> semNome = {
      E::teComprEntrega,           E::teCancComprEntrega, E::teInclusaoDFe,
      E::teAutorizadoSubstituicao, E::teAutorizadoAjuste, E::teLiberacaoPrazoCancelado,
      E::tePagamentoOperacao,      E::teConfirmaServMDFe, E::teAlteracaoPagtoServMDFe};
  std::set<std::string> nomes;
  for (int v = 0; v <= int(E::teCancInsucessoEntregaCTe); ++v) {
    const std::string nome = TpEventoParaNome(static_cast<E>(v));
    SCOPED_TRACE(v);
    EXPECT_EQ(nome.empty(), semNome.count(static_cast<E>(v)) == 1) << nome;
    if (!nome.empty()) {
      // Names must differ even where codes do not: teEncerramento and teCancSubst share a code,
      // yet each needs its own folder.
      EXPECT_TRUE(nomes.insert(nome).second) << "two folders named " << nome;
    }
  }
  EXPECT_EQ(TpEventoParaNome(E::teCancSubst), "CancelamentoPorSubstituicao");
  EXPECT_EQ(TpEventoParaNome(E::teautorizadoRedespIntermed), "AutorizadoRedespIntermed");
}

TEST(TpEvento, OrdinalForaDaEnumeracao) {
  // One past the last enumerator. If an event is appended and given a code, this fails, a reminder
  // that the loops above also end at teCancInsucessoEntregaCTe.
  const auto fora = static_cast<TpcnTpEvento>(int(TpcnTpEvento::teCancInsucessoEntregaCTe) + 1);
  EXPECT_EQ(TpEventoParaCodigo(fora), "");
  EXPECT_EQ(TpEventoParaNome(fora), "");
  EXPECT_EQ(TpEventoParaCodigo(static_cast<TpcnTpEvento>(255)), "");
}

namespace {
// Accepts "1" and nothing else, so its answers differ from those of ConversorTesteB for any input.
TpcnTpEvento ConversorTesteA(bool& ok, std::string_view s) {
  ok = s == "1";
  return ok ? TpcnTpEvento::teCCe : TpcnTpEvento::teNaoMapeado;
}
// Accepts any text and returns teGTV, which reveals at once that this converter, and not
// ConversorTesteA, was called.
TpcnTpEvento ConversorTesteB(bool& ok, std::string_view) {
  ok = true;
  return TpcnTpEvento::teGTV;
}
}  // namespace

TEST(ConversoresTpEvento, PrimeiroRegistroDoNomeFica) {
  // The first converter registered under a name stays, and names are compared without regard to
  // case, so the next two calls must change nothing. Had either taken over, "1" would read as
  // teGTV.
  RegistrarConversorTpEvento(&ConversorTesteA, "TesteA");
  RegistrarConversorTpEvento(&ConversorTesteB, "TesteA");
  RegistrarConversorTpEvento(&ConversorTesteB, "testea");
  RegistrarConversorTpEvento(nullptr, "TesteNulo");
  bool ok = false;
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "1", "TESTEA"), TpcnTpEvento::teCCe);
  EXPECT_TRUE(ok);
  // ConversorTesteB would accept "2", so ok coming back false confirms that ConversorTesteA still
  // answers.
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "2", "testeA"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
  ok = true;
  // Registering a null pointer must leave the name behaving as one without a converter, not lead
  // to a call through null.
  EXPECT_EQ(CodigoParaTpEventoPorDFe(ok, "1", "TesteNulo"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
}

TEST(ConversoresTpEvento, FamiliaSemConversorNaoDeixaFlagAntigo) {
  bool ok = true;  // left over from an earlier successful conversion
  // Relies on nothing in the test program having registered a converter for "MDFe"; registering
  // one would change the result.
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "110110", "MDFe"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
}

TEST(ConversoresTpEvento, LeiturasDeVariasThreadsDuranteUmRegistro) {
  // Registered before any thread starts, so the readers may expect to find it on their first
  // lookup.
  RegistrarConversorTpEvento(&ConversorTesteA, "TesteThreads");
  std::atomic<int> erros{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&erros] {
      for (int n = 0; n < 2000; ++n) {
        bool ok = false;
        // Failures are counted atomically and asserted once after the join. The names being added
        // meanwhile all begin with "TesteThreads", so matching on a prefix would also show up
        // here, as teGTV.
        if (TextoParaTipoEventoDFe(ok, "1", "testethreads") != TpcnTpEvento::teCCe || !ok) {
          ++erros;
        }
      }
    });
  }
  threads.emplace_back([] {
    for (int n = 0; n < 200; ++n) {
      // n % 20 yields the names TesteThreads0 to TesteThreads19. The first 20 calls add entries
      // while the readers are searching, and the remaining 180 repeat existing names.
      RegistrarConversorTpEvento(&ConversorTesteB, "TesteThreads" + std::to_string(n % 20));
    }
  });
  // The readers hold a reference to erros, so they must finish before it is read or goes out of
  // scope. Destroying a thread that was not joined would also end the program.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(erros.load(), 0);
  bool ok = false;
  // TesteThreads7 is among the 20 names added, so its converter must be found once the writer is
  // done.
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "x", "TESTETHREADS7"), TpcnTpEvento::teGTV);
}

// ---------------------------------------------------------------------------------------------
// Document schemas

TEST(SchemaDFe, CadaNomeDeArquivoVoltaAoSeuValor) {
  for (int v = 0; v <= int(TSchemaDFe::schprocGTVe); ++v) {
    const std::string nome = SchemaDFeParaTexto(static_cast<TSchemaDFe>(v));
    SCOPED_TRACE(nome);
    // Has to hold before the next line, where substr(3) throws on a name shorter than three
    // characters.
    ASSERT_EQ(nome.substr(0, 3), "sch");
    // For "schresNFe" the input becomes "resNFe_v1.01.xsd": the reader drops everything from the
    // version suffix on and puts "sch" in front. The line below passes the name with its prefix,
    // which must not be added twice.
    EXPECT_EQ(TextoParaSchemaDFe(nome.substr(3) + "_v1.01.xsd"), static_cast<TSchemaDFe>(v));
    EXPECT_EQ(TextoParaSchemaDFe(nome), static_cast<TSchemaDFe>(v));
  }
  EXPECT_EQ(SchemaDFeParaTexto(static_cast<TSchemaDFe>(int(TSchemaDFe::schprocGTVe) + 1)), "");
}

TEST(SchemaDFe, CaixaENomesDesconhecidos) {
  EXPECT_EQ(TextoParaSchemaDFe("RESNFE_v1.01.xsd"), TSchemaDFe::schresNFe);
  EXPECT_EQ(TextoParaSchemaDFe("resNFe"), TSchemaDFe::schresNFe);
  // The messages quote the name as it was looked up, not as it was given. "resXYZ_v1.00.xsd"
  // becomes "schresXYZ", and an empty input leaves just "sch". The prefix test is case-sensitive,
  // so "SCHresNFe" gets a second prefix, although the lookup itself ignores case.
  struct {
    const char* name;
    std::string entrada;
    std::string mensagem;
  } const rows[] = {
      {"esquema desconhecido", "resXYZ_v1.00.xsd",
       "\"schresXYZ\" não é um valor TSchemaDFe válido."},
      {"prefixo em maiusculas nao e aparado", "SCHresNFe_v1.01.xsd",
       "\"schSCHresNFe\" não é um valor TSchemaDFe válido."},
      {"atributo vazio", "", "\"sch\" não é um valor TSchemaDFe válido."},
      {"nome longo demais", std::string(300, 'a'),
       "\"sch" + std::string(300, 'a') + "\" não é um valor TSchemaDFe válido."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      TextoParaSchemaDFe(row.entrada);
      // Reached only when the call returns normally; without it, an input accepted by mistake
      // would pass unnoticed.
      ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
      // Compares the text, not the pointer, because the other operand is a std::string. The
      // 300-letter row therefore requires the complete name in the message, with nothing cut off.
      EXPECT_EQ(e.what(), row.mensagem);
    }
  }
}
