/*
 * Checks the TXT layout descriptions by splitting the text of a version into lines and picking
 * records out by identifier. `Linhas` feeds `LinhaDoRegistro`, while `Modelo` and `Registro` take
 * a line apart. The tests compare line counts, unique identifiers, exact templates and the
 * differences between versions.
 */
#include "nfe/model/pcnLayoutTXT.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/TextFile.h"

namespace {

std::vector<std::string> Linhas(const std::string& versao) {
  std::vector<std::string> r;
  // Every record ends in a line break, so splitting can leave an empty piece after the last one.
  // Dropping empty pieces makes the size equal to the number of records.
  for (auto& l : DividirLinhas(MontarLayoutTXT(versao)))
    if (!l.empty()) r.push_back(l);
  return r;
}

// The record template of a line: what follows the key and its blanks.
std::string Modelo(const std::string& linha) {
  // Cuts after the first '>', so "<B01> B|CUF¨" gives "B|CUF¨". Something other than blanks must
  // follow the key; otherwise the second substr throws std::out_of_range.
  std::string m = linha.substr(linha.find('>') + 1);
  return m.substr(m.find_first_not_of(' '));
}

// A template without '|' is returned whole, since find gives npos: "Q" stays "Q", and "NOTA
// FISCAL|1" gives "NOTA FISCAL".
std::string Registro(const std::string& linha) {
  const std::string m = Modelo(linha);
  return m.substr(0, m.find('|'));
}

// Returns the first match, or empty text when the version lacks the record. The first match is
// enough because identifiers are checked to be unique within a version.
std::string LinhaDoRegistro(const std::string& versao, const std::string& id) {
  for (auto& l : Linhas(versao))
    if (Registro(l) == id) return l;
  return "";
}

TEST(MontarLayoutTXT, LinhasDeCadaVersao) {
  struct Caso {
    const char* versao;
    std::size_t linhas;
  } casos[] = {{"4.00", 130}, {"3.10", 118}, {"2.00", 105}, {"1.10", 87}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    const auto l = Linhas(c.versao);
    EXPECT_EQ(l.size(), c.linhas);
    // The size check above does not stop the test, so at() is used: on an empty layout it throws
    // instead of reading out of bounds.
    EXPECT_EQ(Modelo(l.at(0)), "NOTA FISCAL|1");
    EXPECT_EQ(Modelo(l.at(1)), std::string("A|") + c.versao + "|^ID^");
    std::set<std::string> ids;
    for (const auto& linha : l) {
      EXPECT_EQ(linha.front(), '<') << linha;
      // insert reports false for an identifier already seen. A repeated one would make the lookup
      // of a record by its identifier ambiguous.
      EXPECT_TRUE(ids.insert(Registro(linha)).second) << "repetido: " << linha;
    }
  }
}

// The version is compared as text, not as a number: "4.0" is refused although it equals "4.00" in
// value.
TEST(MontarLayoutTXT, VersaoDesconhecidaDaDescricaoVazia) {
  for (const char* v : {"4.0", "4.01", "", "3.1", " 4.00", "4.00 "}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(MontarLayoutTXT(v), "");
  }
}

TEST(MontarLayoutTXT, LinhasEmMaiusculasComTremaECircunflexoIntactos) {
  EXPECT_EQ(LinhaDoRegistro("4.00", "B"),
            "<B01> B|CUF¨|CNF¨|NATOP¨|MOD¨|SERIE¨|NNF¨|DHEMI¨|DHSAIENT¨|TPNF¨|IDDEST¨|CMUNFG¨"
            "|TPIMP¨|TPEMIS¨|CDV¨|TPAMB¨|FINNFE¨|INDFINAL¨|INDPRES¨|INDINTERMED¨|PROCEMI¨"
            "|VERPROC¨|DHCONT¨|XJUST¨");
  EXPECT_EQ(LinhaDoRegistro("4.00", "N10H"),
            "<N10H> N10H|ORIG¨|CSOSN¨|MODBC¨|VBC¨|PREDBC¨|PICMS¨|VICMS¨|MODBCST¨|PMVAST¨"
            "|PREDBCST¨|VBCST¨|PICMSST¨|VICMSST¨|VBCFCPST¨|PFCPST¨|VFCPST¨|PCREDSN¨|VCREDICMSSN¨");
  // The level key of a record may change between versions, here <B> against <B01>, while its
  // identifier stays.
  EXPECT_EQ(LinhaDoRegistro("4.00", "NOTA FISCAL"), "<B> NOTA FISCAL|1");
  EXPECT_EQ(LinhaDoRegistro("2.00", "NOTA FISCAL"), "<B01> NOTA FISCAL|1");
}

TEST(MontarLayoutTXT, AberturasDeGrupoSemCampos) {
  // Version 4.00 keeps the '|' after N and the older ones do not. `Registro` cuts at the bar, so
  // both are found as "N". A record that is absent would make `Modelo` throw.
  EXPECT_EQ(Modelo(LinhaDoRegistro("4.00", "N")), "N|");
  for (const char* v : {"3.10", "2.00", "1.10"}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Modelo(LinhaDoRegistro(v, "N")), "N");
  }
  for (const char* id : {"Q", "S", "W", "Y", "YA"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Modelo(LinhaDoRegistro("4.00", id)), id);
  }
}

// Compares whole lines, so the key, the field names and their order all count. The same identifier
// can carry different fields: YA has none in 4.00 but six in 3.10.
TEST(MontarLayoutTXT, DiferencasEntreVersoes) {
  struct Caso {
    const char* nome;
    const char* versao;
    const char* registro;
    const char* linha;  // empty: the version has no such record
  } casos[] = {
      {"compra e cana de 4.00", "4.00", "ZB", "<ZB> ZB|XNEMP¨|XPED¨|XCONT¨"},
      {"cana de 3.10", "3.10", "ZC",
       "<ZC> ZC|SAFRA¨|REF¨|QTOTMES¨|QTOTANT¨|QTOTGER¨|VFOR¨|VTOTDED¨|VLIQFOR¨"},
      {"compra de 2.00 com a chave antiga", "2.00", "ZB", "<ZB01> ZB|XNEMP¨|XPED¨|XCONT¨"},
      {"pagamento de 3.10", "3.10", "YA", "<YA> YA|TPAG¨|VPAG¨|CARD¨|CNPJ¨|TBAND¨|CAUT¨"},
      {"sem pagamento em 2.00", "2.00", "YA", ""},
      {"arma de 2.00", "2.00", "L", "<L00> L|TPARMA¨|NSERIE¨|NCANO¨|DESCR¨"},
      {"combustivel de 1.10", "1.10", "L01", "<L01> L01|CPRODANP¨|CODIF¨|QTEMP¨"},
      {"retirada de 1.10 com CNPJ", "1.10", "F",
       "<F01> F|CNPJ¨|XLGR¨|NRO¨|XCPL¨|XBAIRRO¨|CMUN¨|XMUN¨|UF¨"},
      {"sem fisco em 1.10", "1.10", "Z07", ""},
      {"IPI de 3.10 com classe", "3.10", "O", "<O01> O|CLENQ¨|CNPJPROD¨|CSELO¨|QSELO¨|CENQ¨"},
      {"ICMS ST retido de 1.10", "1.10", "N08", "<N08> N08|ORIG¨|CST¨|VBCST¨|VICMSST¨"},
      {"referencia de 2.00", "2.00", "B13", "<B12A> B13|REFNFE¨"},
      {"sem referencia nova em 2.00", "2.00", "BA02", ""},
      {"responsavel tecnico de 4.00", "4.00", "ZD07", "<ZD07> ZD07|IDCSRT¨|HASHCSRT¨"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(LinhaDoRegistro(c.versao, c.registro), c.linha);
  }
}

}  // namespace
