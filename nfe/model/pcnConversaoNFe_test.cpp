/*
 * Checks the NF-e code tables against themselves, the official schemas and literal cases.
 * `Tabelas` wraps each enumeration's writer and reader as functions on plain integers, so the
 * CodigosNFe tests can loop over tables of different types with the same code. Those loops take
 * each code from the writer and give it back, changed or not, to the reader; the schema test looks
 * the written codes up in the XSD files through libxml2. The remaining tests cover service kinds,
 * schema names, versions and event codes one by one. The tests share no state of their own, but
 * the event reader's registration under "NFe" must have run before main().
 */
#include "nfe/model/pcnConversaoNFe.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One code table seen through its pair of functions, ordinals as plain integers.
struct TTabelaTeste {
  std::string nome;
  int ultimo;    // ordinal of the last named value
  int primeiro;  // value of the first row: what an unknown code reads as
  std::function<std::string(int)> paraTexto;
  // The flag goes by reference, so a test can preset it to the opposite of what it expects and
  // notice a reader that leaves it untouched.
  std::function<int(bool&, std::string_view)> textoPara;
  // Values whose code is shared with another row, and the value that code reads back as.
  std::map<int, int> compartilhados;
};

// E is deduced from the two function pointers, so a writer and a reader of different enumerations
// do not compile together. The casts back to E hold for integers from 0 to 255 only, the range of
// the std::uint8_t beneath these enumerations; 256 would wrap to 0.
template <typename E>
TTabelaTeste Tabela(std::string nome, std::string (*para)(E), E (*de)(bool&, std::string_view),
                    E ultimo, E primeiro, std::vector<std::pair<E, E>> compartilhados = {}) {
  // Aggregate initialisation goes by position, so the values must follow the field order of
  // TTabelaTeste. The map starts empty because its keys are still enumerators and need the cast
  // below.
  TTabelaTeste t{std::move(nome),
                 static_cast<int>(ultimo),
                 static_cast<int>(primeiro),
                 [para](int v) { return para(static_cast<E>(v)); },
                 [de](bool& ok, std::string_view s) { return static_cast<int>(de(ok, s)); },
                 {}};
  // Each pair says that the code of `a` reads back as `b`: LayNFeCCe, ordinal 7, is stored as 7 ->
  // 9, the ordinal of LayNFeEventoAN.
  for (auto [a, b] : compartilhados) t.compartilhados[static_cast<int>(a)] = static_cast<int>(b);
  return t;
}

// Each entry names the enumeration's last value and the value of its first row. The last value
// must move when an enumerator is appended, because the loops stop there and the ordinal after it
// is expected to have no code. VersaoDF and VersaoQrCode have no reader from text, so they are
// tested separately.
std::vector<TTabelaTeste> Tabelas() {
  return {
      Tabela("FinalidadeNFe", FinalidadeNFeParaTexto, TextoParaFinalidadeNFe,
             TpcnFinalidadeNFe::fnDevolucao, TpcnFinalidadeNFe::fnNormal),
      Tabela("ModeloDF", ModeloDFParaTexto, TextoParaModeloDF, TpcnModeloDF::moNFCe,
             TpcnModeloDF::moNFe),
      Tabela("TipoOperacao", TipoOperacaoParaTexto, TextoParaTipoOperacao,
             TpcnTipoOperacao::toOutros, TpcnTipoOperacao::toVendaConcessionaria),
      Tabela("CondicaoVeiculo", CondicaoVeiculoParaTexto, TextoParaCondicaoVeiculo,
             TpcnCondicaoVeiculo::cvSemiAcabado, TpcnCondicaoVeiculo::cvAcabado),
      Tabela("TipoArma", TipoArmaParaTexto, TextoParaTipoArma, TpcnTipoArma::taUsoRestrito,
             TpcnTipoArma::taUsoPermitido),
      Tabela("IndEscala", IndEscalaParaTexto, TextoParaIndEscala, TpcnIndEscala::ieNenhum,
             TpcnIndEscala::ieRelevante),
      Tabela("ModalidadeFrete", ModalidadeFreteParaTexto, TextoParaModalidadeFrete,
             TpcnModalidadeFrete::mfSemFrete, TpcnModalidadeFrete::mfContaEmitente),
      Tabela("Autorizacao", AutorizacaoParaTexto, TextoParaAutorizacao, TAutorizacao::taPermite,
             TAutorizacao::taNaoPermite),
      Tabela("IndIntermed", IndIntermedParaTexto, TextoParaIndIntermed,
             TindIntermed::iiOperacaoComIntermediador, TindIntermed::iiSemOperacao),
      Tabela("TipoAto", TipoAtoParaTexto, TextoParaTipoAto, TtpAto::taAutorizacaoEspecifica,
             TtpAto::taNenhum),
      Tabela("IndImport", IndImportParaTexto, TextoParaIndImport, TindImport::iiImportado,
             TindImport::iiNacional),
      Tabela("MotRedAdRem", MotRedAdRemParaTexto, TextoParaMotRedAdRem, TmotRedAdRem::motOutros,
             TmotRedAdRem::motTranspColetivo),
      // Three kinds share the event service; its name reads as the last of them.
      Tabela("LayOut", LayOutParaServico, ServicoParaLayOut, TLayOut::LayNFCeEPEC,
             TLayOut::LayNfeRecepcao,
             {{TLayOut::LayNFeCCe, TLayOut::LayNFeEventoAN},
              {TLayOut::LayNFeEvento, TLayOut::LayNFeEventoAN}}),
  };
}

// Works on a copy and shifts only the ASCII letters by 32, the distance between the cases ('a' 97,
// 'A' 65). Other bytes stay as they are, whatever the locale.
std::string Ascii(std::string s, bool maiusculas) {
  for (char& c : s) {
    if (maiusculas && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!maiusculas && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

}  // namespace

// Visits the ordinals from 0 to `ultimo`, which relies on enumerators without gaps. An empty code
// passes through here too: its three spellings are all "", and the reader must accept it with `ok`
// true.
TEST(CodigosNFe, CadaValorVoltaDoSeuCodigoEmQualquerCaixa) {
  for (const TTabelaTeste& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    for (int v = 0; v <= t.ultimo; ++v) {
      SCOPED_TRACE(v);
      const std::string codigo = t.paraTexto(v);
      const auto c = t.compartilhados.find(v);
      // A value outside `compartilhados` must read back as itself. LayNFeCCe (7) writes a service
      // name that is also used by later kinds, so 9 is expected instead.
      const int esperado = c == t.compartilhados.end() ? v : c->second;
      for (const std::string& s : {codigo, Ascii(codigo, true), Ascii(codigo, false)}) {
        bool ok = false;
        EXPECT_EQ(t.textoPara(ok, s), esperado) << s;
        EXPECT_TRUE(ok) << s;
      }
    }
  }
}

// Damages each valid code by one character, which proves that the reader neither trims blanks nor
// accepts a mere prefix. For an empty code the inputs become " " twice and "x", so a blank is not
// the same as "not given". No altered code may itself be a row of the table.
TEST(CodigosNFe, CodigoDesconhecidoDaOPrimeiroValorComFlagFalso) {
  for (const TTabelaTeste& t : Tabelas()) {
    SCOPED_TRACE(t.nome);
    for (int v = 0; v <= t.ultimo; ++v) {
      const std::string codigo = t.paraTexto(v);
      for (const std::string& s : {" " + codigo, codigo + " ", codigo + "x"}) {
        bool ok = true;
        EXPECT_EQ(t.textoPara(ok, s), t.primeiro) << "\"" << s << "\"";
        EXPECT_FALSE(ok) << "\"" << s << "\"";
      }
    }
    // The ordinal just past the end catches an enumerator that was added with a code while
    // `ultimo` stayed behind; 255 is the largest ordinal the type can hold. Both must give empty
    // text instead of reading beyond the table.
    EXPECT_EQ(t.paraTexto(t.ultimo + 1), "");
    EXPECT_EQ(t.paraTexto(255), "");
  }
}

namespace {

// The values that the official schema enumerates for an element, or for a named simple type.
std::set<std::string> Enumeracoes(xmlDocPtr doc, const std::string& caminho) {
  std::set<std::string> r;
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  // XPath knows no prefix until it is registered. Without this the "xs:" names could not be
  // resolved, the evaluation would fail and the set would come back empty.
  xmlXPathRegisterNs(ctx, BAD_CAST "xs", BAD_CAST "http://www.w3.org/2001/XMLSchema");
  xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST caminho.c_str(), ctx);
  // A failed evaluation gives a null result, and a search without matches may carry a null node
  // set. Both end as an empty set, which the caller has to reject.
  if (res != nullptr && res->nodesetval != nullptr) {
    for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
      // libxml2 returns an allocated copy of the attribute's text, so it is copied into the set
      // and then released with xmlFree.
      xmlChar* v = xmlNodeGetContent(res->nodesetval->nodeTab[i]);
      r.insert(reinterpret_cast<const char*>(v));
      xmlFree(v);
    }
  }
  // Frees the result and the context only. The nodes found belong to `doc`, which stays with the
  // caller.
  xmlXPathFreeObject(res);
  xmlXPathFreeContext(ctx);
  return r;
}

}  // namespace

// Checks one direction: what the writer produces must be admitted by the schema. Values that the
// schema admits and the enumeration lacks are not reported. Tables without a row here, such as
// LayOut, are not compared with a schema.
TEST(CodigosNFe, CodigosEscritosSaoAdmitidosPeloSchemaDaNFe) {
  std::map<std::string, TTabelaTeste> tabelas;
  // The pair builds its key before its value, so the name is copied before the table that holds it
  // is moved.
  for (TTabelaTeste& t : Tabelas()) tabelas.emplace(t.nome, std::move(t));
  struct {
    const char* tabela;
    const char* arquivo;
    std::string caminho;
  } const rows[] = {
      {"ModeloDF", "tiposBasico_v4.00.xsd", "//xs:simpleType[@name='TMod']"},
      {"TipoOperacao", "leiauteNFe_v4.00.xsd", "//xs:element[@name='tpOp']"},
      {"CondicaoVeiculo", "leiauteNFe_v4.00.xsd", "//xs:element[@name='condVeic']"},
      {"TipoArma", "leiauteNFe_v4.00.xsd", "//xs:element[@name='tpArma']"},
      {"IndEscala", "leiauteNFe_v4.00.xsd", "//xs:element[@name='indEscala']"},
      {"ModalidadeFrete", "leiauteNFe_v4.00.xsd", "//xs:element[@name='modFrete']"},
      {"IndIntermed", "leiauteNFe_v4.00.xsd", "//xs:element[@name='indIntermed']"},
      {"TipoAto", "leiauteNFe_v4.00.xsd", "//xs:element[@name='tpAto']"},
      {"IndImport", "leiauteNFe_v4.00.xsd", "//xs:element[@name='indImport']"},
      {"MotRedAdRem", "leiauteNFe_v4.00.xsd", "//xs:element[@name='motRedAdRem']"},
  };
  // Keeps every parsed document until the test ends, so the nine rows that use
  // leiauteNFe_v4.00.xsd parse it once. The deleter is a function pointer and has no usable
  // default, which is why xmlFreeDoc is passed explicitly on insertion.
  std::map<std::string, std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>> docs;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tabela);
    auto it = docs.find(row.arquivo);
    if (it == docs.end()) {
      const std::string arquivo = std::string(TESSALY_SOURCE_DIR "/Schemas/NFe/") + row.arquivo;
      it = docs.emplace(row.arquivo,
                        std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>(
                            xmlReadFile(arquivo.c_str(), nullptr, XML_PARSE_NONET), &xmlFreeDoc))
               .first;
      // xmlReadFile returns null for a file that is absent or cannot be parsed. The assertion ends
      // the test before the null document reaches the XPath search.
      ASSERT_TRUE(it->second) << arquivo;
    }
    // The suffix collects the enumerations at any depth below the element or type. If several
    // elements carry the same name, their values are merged into one set.
    const std::set<std::string> admitidos =
        Enumeracoes(it->second.get(), row.caminho + "//xs:enumeration/@value");
    // An empty set means the path matched nothing, for instance after a renamed element. Stopping
    // here reports that path instead of one misleading failure per code.
    ASSERT_FALSE(admitidos.empty()) << row.caminho;
    const TTabelaTeste& t = tabelas.at(row.tabela);
    for (int v = 0; v <= t.ultimo; ++v) {
      const std::string codigo = t.paraTexto(v);
      if (codigo.empty()) continue;  // not given: the tag is omitted
      EXPECT_EQ(admitidos.count(codigo), 1u) << "value " << v << " written as \"" << codigo << "\"";
    }
  }
}

// Uses literal codes, because the round trip above takes its codes from the writer and would still
// pass if both directions shared the same wrong code.
TEST(CodigosNFe, CasosDosLeitores) {
  bool ok = true;
  EXPECT_EQ(TextoParaModeloDF(ok, "57"), TpcnModeloDF::moNFe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ServicoParaLayOut(ok, "nfeautorizacao"), TLayOut::LayNfeAutorizacao);
  EXPECT_TRUE(ok);
  // The unknown service reads as LayNfeRecepcao, which is also a valid answer. Only `ok` tells the
  // two apart, so a caller has to look at it.
  EXPECT_EQ(ServicoParaLayOut(ok, "NfeConsultaGTIN"), TLayOut::LayNfeRecepcao);
  EXPECT_FALSE(ok);
  // An empty indicator is "not given", read with success.
  ok = false;
  EXPECT_EQ(TextoParaIndEscala(ok, ""), TpcnIndEscala::ieNenhum);
  EXPECT_TRUE(ok);
  // The flag is reset before each reading, so an earlier success cannot hide a failure. It matters
  // most here: iiSemOperacao is also what an unknown code gives.
  ok = false;
  EXPECT_EQ(TextoParaIndIntermed(ok, ""), TindIntermed::iiSemOperacao);
  EXPECT_TRUE(ok);
  ok = false;
  EXPECT_EQ(TextoParaTipoAto(ok, ""), TtpAto::taNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaModalidadeFrete(ok, "9"), TpcnModalidadeFrete::mfSemFrete);
  EXPECT_EQ(ModeloDFParaPrefixo(TpcnModeloDF::moNFCe), "NFCe");
  EXPECT_EQ(ModeloDFParaPrefixo(TpcnModeloDF::moNFe), "NFe");
  // Unlike the code writers, the prefix has no empty result: an ordinal outside the enumeration
  // falls back to "NFe".
  EXPECT_EQ(ModeloDFParaPrefixo(static_cast<TpcnModeloDF>(9)), "NFe");
}

TEST(LayOut, SchemaDeCadaServico) {
  EXPECT_EQ(LayOutParaSchemaNFe(TLayOut::LayNfeAutorizacao), TSchemaNFe::schNfe);
  EXPECT_EQ(LayOutParaSchemaNFe(TLayOut::LayNfeRecepcao), TSchemaNFe::schNfe);
  EXPECT_EQ(LayOutParaSchemaNFe(TLayOut::LayNfeRetAutorizacao), TSchemaNFe::schretEnviNFe);
  EXPECT_EQ(LayOutParaSchemaNFe(static_cast<TLayOut>(200)), TSchemaNFe::schErro);
  // Every service has a schema to validate its request with.
  for (int v = 0; v <= int(TLayOut::LayNFCeEPEC); ++v) {
    SCOPED_TRACE(LayOutParaServico(static_cast<TLayOut>(v)));
    EXPECT_NE(LayOutParaSchemaNFe(static_cast<TLayOut>(v)), TSchemaNFe::schErro);
  }
  // Follows the whole chain from service name to kind, to schema, to file stem: "NfeStatusServico"
  // must end as "consStatServ".
  bool ok = false;
  EXPECT_EQ(SchemaNFeParaTexto(LayOutParaSchemaNFe(ServicoParaLayOut(ok, "NfeStatusServico"))),
            "consStatServ");
}

TEST(SchemaNFe, EstemosEEventos) {
  EXPECT_EQ(SchemaNFeParaTexto(TSchemaNFe::schErro), "Erro");
  EXPECT_EQ(SchemaNFeParaTexto(TSchemaNFe::schAtorInteressadoNFe), "AtorInteressadoNFe");
  EXPECT_EQ(SchemaNFeParaTexto(static_cast<TSchemaNFe>(int(TSchemaNFe::schAtorInteressadoNFe) + 1)),
            "");
  EXPECT_EQ(SchemaEventoParaTexto(TSchemaNFe::schenvEvento), "");
  EXPECT_EQ(SchemaEventoParaTexto(TSchemaNFe::schCancSubst), "e110112");
  EXPECT_EQ(SchemaEventoParaTexto(static_cast<TSchemaNFe>(255)), "");
  // Every identifier has a file stem; an event schema's code is an NF-e event code whose schema
  // file exists.
  for (int v = 0; v <= int(TSchemaNFe::schAtorInteressadoNFe); ++v) {
    const auto s = static_cast<TSchemaNFe>(v);
    SCOPED_TRACE(SchemaNFeParaTexto(s));
    EXPECT_NE(SchemaNFeParaTexto(s), "");
    const std::string evento = SchemaEventoParaTexto(s);
    if (evento.empty()) continue;
    // Confirms the leading letter before substr(1) drops it: "e110112" becomes "110112", the form
    // the event reader takes.
    ASSERT_EQ(evento[0], 'e');
    bool ok = false;
    // The value is checked as well as the flag, because the code "-99999" reads as teNaoMapeado
    // with `ok` true.
    EXPECT_NE(TextoParaTipoEvento(ok, evento.substr(1)), TpcnTpEvento::teNaoMapeado);
    EXPECT_TRUE(ok);
    // The schema file the event code names is in the official package.
    EXPECT_TRUE(std::filesystem::exists(std::string(TESSALY_SOURCE_DIR "/Schemas/NFe/") + evento +
                                        "_v1.00.xsd"));
  }
}

// Probes both sides of each bound. With a tolerance of 1e-6, a 3.1 that is off by a rounding error
// is still ve310, while 3.09 lies 0.01 below the bound and remains ve300.
TEST(VersaoDF, NumeroParaVersao) {
  struct {
    const char* name;
    double numero;
    TpcnVersaoDF versao;
  } const rows[] = {
      {"zero", 0, TpcnVersaoDF::ve200},
      {"abaixo de 2", 1.1, TpcnVersaoDF::ve200},
      {"logo abaixo de 3", 2.99, TpcnVersaoDF::ve200},
      {"3", 3.0, TpcnVersaoDF::ve300},
      {"entre 3 e 3.1", 3.05, TpcnVersaoDF::ve300},
      {"3.09", 3.09, TpcnVersaoDF::ve300},
      {"3.1 literal", 3.1, TpcnVersaoDF::ve310},
      {"3.1 somado, um pouco acima", 3.0 + 0.1, TpcnVersaoDF::ve310},
      {"3.1 de uma conta um pouco abaixo", 0.31 * 10, TpcnVersaoDF::ve310},
      {"3.1 lido do texto", std::stod("3.10"), TpcnVersaoDF::ve310},
      {"4", 4.0, TpcnVersaoDF::ve400},
      {"acima de 4", 4.01, TpcnVersaoDF::ve400},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bool ok = false;
    EXPECT_EQ(NumeroParaVersaoDF(ok, row.numero), row.versao);
    EXPECT_TRUE(ok);
  }
  // Comparisons of order with NaN are false, so no range can claim it. The flag starts true to
  // show that the reader clears it.
  bool ok = true;
  EXPECT_EQ(NumeroParaVersaoDF(ok, std::numeric_limits<double>::quiet_NaN()), TpcnVersaoDF::ve200);
  EXPECT_FALSE(ok);
}

// Ties text, number and enumerator together for each version. A version without text would make
// std::stod throw, which also fails the test.
TEST(VersaoDF, TextoNumeroEVoltaParaCadaVersao) {
  for (int v = 0; v <= int(TpcnVersaoDF::ve400); ++v) {
    const auto versao = static_cast<TpcnVersaoDF>(v);
    const std::string texto = VersaoDFParaTexto(versao);
    SCOPED_TRACE(texto);
    // The text read as a number is the version's number, within the tolerance of versions.
    EXPECT_EQ(CompararVersao(std::stod(texto), VersaoDFParaNumero(versao)), 0);
    bool ok = false;
    EXPECT_EQ(NumeroParaVersaoDF(ok, std::stod(texto)), versao);
    EXPECT_EQ(NumeroParaVersaoDF(ok, VersaoDFParaNumero(versao)), versao);
  }
  EXPECT_EQ(VersaoDFParaNumero(static_cast<TpcnVersaoDF>(9)), 0);
  EXPECT_EQ(VersaoDFParaTexto(static_cast<TpcnVersaoDF>(9)), "");
}

// Only the sign of a nonzero result is promised, hence LT and GT rather than -1 and 1. The closest
// unequal pair, 3.09 and 3.10, differs by 10,000 times the tolerance.
TEST(VersaoDF, ComparacaoComoDecimais) {
  EXPECT_EQ(CompararVersao(std::stod("3.10"), 3.10), 0);
  EXPECT_EQ(CompararVersao(0.31 * 10, 3.10), 0);
  EXPECT_LT(CompararVersao(3.0, 3.10), 0);
  EXPECT_GT(CompararVersao(4.0, 3.10), 0);
  EXPECT_LT(CompararVersao(3.09, 3.10), 0);
}

TEST(VersaoQrCode, TextoENumero) {
  for (int v = 0; v <= int(TpcnVersaoQrCode::veqr200); ++v) {
    const auto q = static_cast<TpcnVersaoQrCode>(v);
    EXPECT_EQ(VersaoQrCodeParaTexto(q), std::to_string(VersaoQrCodeParaNumero(q)));
  }
  EXPECT_EQ(VersaoQrCodeParaNumero(TpcnVersaoQrCode::veqr000), 0);
  // The number 0 is shared by veqr000 and by an invalid ordinal; only the text, "0" against empty,
  // distinguishes them.
  EXPECT_EQ(VersaoQrCodeParaNumero(static_cast<TpcnVersaoQrCode>(7)), 0);
  EXPECT_EQ(VersaoQrCodeParaTexto(static_cast<TpcnVersaoQrCode>(7)), "");
}

TEST(TipoEventoNFe, CodigosConferemComATabelaGeral) {
  // Every event type the NF-e reads back from the shared code is a type with that code; a value
  // whose code the NF-e family reads as another must share the code with it.
  int conhecidos = 0;
  // The loop ends at this enumerator, so an event type placed after it would not be visited.
  for (int v = 0; v <= int(TpcnTpEvento::teCancInsucessoEntregaCTe); ++v) {
    const auto e = static_cast<TpcnTpEvento>(v);
    const std::string codigo = TpEventoParaCodigo(e);
    SCOPED_TRACE(codigo);
    bool ok = false;
    const TpcnTpEvento lido = TextoParaTipoEvento(ok, codigo);
    // A code that the NF-e reader does not know is no failure here, as the shared enumeration also
    // holds events of other documents. It must only come back as teNaoMapeado.
    if (!ok) {
      EXPECT_EQ(lido, TpcnTpEvento::teNaoMapeado);
      continue;
    }
    EXPECT_EQ(TpEventoParaCodigo(lido), codigo);
    // Counts a type only when its code reads back as that very type, so a shared code counts once.
    // A new row in the NF-e event table raises the total expected below.
    if (lido == e) ++conhecidos;
  }
  EXPECT_EQ(conhecidos, 29);  // the rows of the NF-e event table, each its own type
}

// Separates two results with the same value: "000000" is unknown and clears `ok`, whereas "-99999"
// is a known code for teNaoMapeado and sets it.
TEST(TipoEventoNFe, CasosDosLeitores) {
  bool ok = false;
  EXPECT_EQ(TextoParaTipoEvento(ok, "110110"), TpcnTpEvento::teCCe);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaTipoEvento(ok, "110112"), TpcnTpEvento::teCancSubst);
  EXPECT_EQ(TextoParaTipoEvento(ok, "000000"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaTipoEvento(ok, "-99999"), TpcnTpEvento::teNaoMapeado);
  EXPECT_TRUE(ok);
}

TEST(TipoEventoNFe, RegistradoNaPartidaSobNFe) {
  // Nothing in this program registers the family by hand: the unit did it before main().
  for (const char* nome : {"NFe", "nfe", "NFE"}) {
    SCOPED_TRACE(nome);
    bool ok = false;
    // Goes through the shared registry rather than the NF-e reader itself, so it fails if nothing
    // was registered. The family name must be found in any case.
    EXPECT_EQ(TextoParaTipoEventoDFe(ok, "210210", nome), TpcnTpEvento::teManifDestCiencia);
    EXPECT_TRUE(ok);
  }
  RegistrarConversorTpEventoNFe();  // a second call changes nothing
  bool ok = true;
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "610110", "NFe"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
}
