/*
 * Checks the free functions of ZEVaVArUtil with GoogleTest, mostly through tables of rows whose
 * name goes into SCOPED_TRACE, so a failure tells which row broke. The expected values are
 * literals wherever possible; the CSRT hash is instead compared with the openssl command line, so
 * that test needs openssl and a shell on the machine. The export and drawback numbers are built
 * around the current year, because the checks accept a window of years that moves with the clock.
 * Error cases compare the whole message, so rewording an exception breaks them. The tests share no
 * state and can run in any order.
 */
#include "dfe/core/ZEVaVArUtil.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "dfe/core/ZEVaVAr.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnRetDistDFeInt.h"
#include "platform/testsupport/FusoDaMaquina.h"

namespace {

// Two digits only, as the year travels inside the export and drawback numbers: 2026 gives 26.
int AnoAtual() { return TDateTime::Now().Year() % 100; }
// The double remainder keeps the result in 0..99 even for a negative n, which a caller gets by
// subtracting years early in a century: -2 becomes 98, not "-2".
std::string DoisDigitos(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", ((n % 100) + 100) % 100);
  return b;
}

// ---------------------------------------------------------------------------------------------
// Access key. Expected keys were computed outside the program (modulus 11, weights 2 to 9).

TEST(ZEVaVArUtilChave, KeysAgainstIndependentVectors) {
  // A dv of -1 asks for the layout with an 8-digit code; 0 to 9 puts that digit before a 7-digit
  // code. The last row thus ends in 5, 1234567 and check digit 8, while the first ends in 12345670
  // and check digit 3. Both layouts total 44 digits.
  struct Row {
    const char* name;
    int uf;
    TDateTime data;
    const char* doc;
    int modelo, serie, numero, tpEmis, codigo, dv;
    const char* chave;
  } rows[] = {
      {"NF-e of SP, CNPJ with punctuation", 35, TDateTime::EncodeDate(2024, 3, 10),
       "12.345.678/0001-95", 55, 1, 123, 1, 12345670, -1,
       "35240312345678000195550010000001231123456703"},
      {"NFC-e with the widest fields", 29, TDateTime::EncodeDate(2019, 12, 31), "12345678", 65, 999,
       999999999, 9, 1, -1, "29191200000012345678659999999999999000000015"},
      {"year 2000, CPF padded", 53, TDateTime::EncodeDate(2000, 1, 1), "123.456.789-09", 55, 0, 1,
       1, 87654321, -1, "53000100012345678909550000000000011876543213"},
      {"digit before a 7-digit code", 35, TDateTime::EncodeDate(2024, 3, 1), "12345678000195", 55,
       1, 123, 1, 1234567, 5, "35240312345678000195550010000001231512345678"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The code is passed by reference and may be replaced, so each row works on its own copy; the
    // comparison with r.codigo below proves that a code given by the caller comes back untouched.
    int codigo = r.codigo;
    std::string chave = MontarChaveAcessoDFe(r.uf, r.data, r.doc, r.modelo, r.serie, r.numero,
                                             r.tpEmis, codigo, r.dv);
    EXPECT_EQ(chave, r.chave);
    EXPECT_EQ(codigo, r.codigo);
    // The check digit covers the first 43 digits and sits at index 43. This ties Modulo11 to the
    // key builder, on top of the literal keys.
    EXPECT_EQ(Modulo11(chave.substr(0, 43)), chave[43] - '0');
  }
}

// Runs both layouts with both values that ask for a draw, 0 and -1. The code is random, so the
// test checks the properties of the key instead of a fixed text.
TEST(ZEVaVArUtilChave, DrawnCodeIsReturnedAndFitsTheKey) {
  for (int dv : {-1, 3}) {
    SCOPED_TRACE(dv);
    for (int inicial : {0, -1}) {
      int codigo = inicial;
      std::string chave = MontarChaveAcessoDFe(35, TDateTime::EncodeDate(2024, 3, 1),
                                               "12345678000195", 55, 1, 123, 1, codigo, dv);
      // An assertion that stops the test, because the substr and index accesses below rely on the
      // full length.
      ASSERT_EQ(chave.size(), 44u);
      // Both starting values are zero or less, so a positive one shows that the drawn code was
      // written back to the caller.
      EXPECT_GT(codigo, 0);
      const int tam = dv == -1 ? 8 : 7;
      // The code ends right before the check digit: 8 digits start at index 35 and 7 digits at
      // index 36, index 35 then holding the extra digit. Leading zeros vanish in stoi, so a small
      // code still compares equal.
      EXPECT_EQ(std::stoi(chave.substr(43 - tam, tam)), codigo);
      EXPECT_TRUE(CodigoNumericoPermitido(codigo, 123, tam));
      int dig = 0;
      ASSERT_TRUE(CalcularDigitoChaveAcesso(dig, chave.substr(0, 43)));
      EXPECT_EQ(dig, chave[43] - '0');
    }
  }
}

TEST(ZEVaVArUtilChave, FieldsTooLongAreRefused) {
  const TDateTime d = TDateTime::EncodeDate(2024, 3, 1);
  // Each row breaks one field and leaves the others valid, so the message must name that field,
  // its value and its width. The width of cNF depends on dv: 12345678 is refused with dv 4, where
  // only 7 digits fit, though it would fit in 8. The code -5 is refused as well, since of the
  // negative values only -1 asks for a draw.
  struct Row {
    const char* name;
    int uf, modelo, serie, numero, tpEmis, codigo, dv;
    const char* doc;
    const char* mensagem;
  } rows[] = {
      {"series of 4 digits", 35, 55, 1000, 1, 1, 1, -1, "12345678000195",
       "Campo serie inválido para a chave de acesso: 1000 (deve ter até 3 dígitos)"},
      {"number of 10 digits", 35, 55, 1, 1000000000, 1, 1, -1, "12345678000195",
       "Campo nNF inválido para a chave de acesso: 1000000000 (deve ter até 9 dígitos)"},
      {"code of 8 digits where 7 fit", 35, 55, 1, 1, 1, 12345678, 4, "12345678000195",
       "Campo cNF inválido para a chave de acesso: 12345678 (deve ter até 7 dígitos)"},
      {"code of 9 digits", 35, 55, 1, 1, 1, 123456789, -1, "12345678000195",
       "Campo cNF inválido para a chave de acesso: 123456789 (deve ter até 8 dígitos)"},
      {"negative code", 35, 55, 1, 1, 1, -5, -1, "12345678000195",
       "Campo cNF inválido para a chave de acesso: -5 (deve ter até 8 dígitos)"},
      {"document of 15 digits", 35, 55, 1, 1, 1, 1, -1, "123456780001950",
       "Campo CNPJ/CPF inválido para a chave de acesso: 123456780001950 (deve ter até 14 dígitos)"},
      {"state of 3 digits", 135, 55, 1, 1, 1, 1, -1, "12345678000195",
       "Campo cUF inválido para a chave de acesso: 135 (deve ter até 2 dígitos)"},
      {"emission type of 2 digits", 35, 55, 1, 1, 10, 1, -1, "12345678000195",
       "Campo tpEmis inválido para a chave de acesso: 10 (deve ter até 1 dígitos)"},
      {"model of 3 digits", 35, 155, 1, 1, 1, 1, -1, "12345678000195",
       "Campo mod inválido para a chave de acesso: 155 (deve ter até 2 dígitos)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    int codigo = r.codigo;
    try {
      MontarChaveAcessoDFe(r.uf, d, r.doc, r.modelo, r.serie, r.numero, r.tpEmis, codigo, r.dv);
      // Without this a call that returns normally would pass the row unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(std::string(e.what()), r.mensagem);
    }
  }
}

// One digit keeps the range small enough to see every value: 0 to 8 without the document number 5
// leaves 8 values. With 2000 draws, missing one of them by chance is practically impossible, so
// the exact count does not make the test unstable.
TEST(ZEVaVArUtilChave, DrawNeverGivesTheNumberNorAForbiddenCode) {
  std::set<int> vistos;
  for (int i = 0; i < 2000; ++i) {
    int c = SortearCodigoNumerico(5, 1);  // one digit: 0..8, never 5
    EXPECT_NE(c, 5);
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 9);
    vistos.insert(c);
  }
  EXPECT_EQ(vistos.size(), 8u);  // every allowed value shows up: the draw is not stuck
  for (int i = 0; i < 200; ++i) {
    int c = SortearCodigoNumerico(12345678, 8);
    EXPECT_TRUE(CodigoNumericoPermitido(c, 12345678, 8));
    // The upper bound is exclusive: the number made of eight nines is itself never drawn.
    EXPECT_LT(c, 99999999);
  }
}

TEST(ZEVaVArUtilChave, Modulo11Weights) {
  EXPECT_EQ(Modulo11("0"), 0);
  // From the right, 1x2 + 6x8 + 2x9 = 68; 68 mod 11 is 2, and 11 - 2 gives 9. All eight weights
  // from 2 to 9 are used once, so the weights do not restart here.
  EXPECT_EQ(Modulo11("26000001"), 9);
  EXPECT_EQ(Modulo11("1a"), Modulo11("10"));  // a non-digit counts as 0
}

// ---------------------------------------------------------------------------------------------
// Formatting

TEST(ZEVaVArUtilFormato, GroupsAndDots) {
  EXPECT_EQ(ChaveAcessoEmGrupos("35240312345678000195550010000001231123456703"),
            "3524 0312 3456 7800 0195 5500 1000 0001 2311 2345 6703");
  // The letters are dropped and the digits are not cut at 44: the 45th forms a last group of its
  // own, with no blank after it.
  EXPECT_EQ(ChaveAcessoEmGrupos("NFe352403123456780001955500100000012311234567031"),
            "3524 0312 3456 7800 0195 5500 1000 0001 2311 2345 6703 1");
  EXPECT_EQ(ChaveAcessoEmGrupos(""), "");
  EXPECT_EQ(NumeroDocumentoComPontos("123"), "000.000.123");
  EXPECT_EQ(NumeroDocumentoComPontos(" 123456789 "), "123.456.789");
  // Short numbers are filled with zeros on the left up to nine digits, but a longer one keeps its
  // first nine, so the final 0 is lost here.
  EXPECT_EQ(NumeroDocumentoComPontos("1234567890"), "123.456.789");
  EXPECT_EQ(NumeroNFSeComPonto("202400000000123"), "2024.00000000123");
  // Filled with zeros to 15 digits before the dot goes in after the fourth, so a number without
  // its year shows 0000 in that place.
  EXPECT_EQ(NumeroNFSeComPonto("123"), "0000.00000000123");
}

// ---------------------------------------------------------------------------------------------
// Checks

TEST(ZEVaVArUtilConferir, ExportRegistration) {
  const std::string ano = DoisDigitos(AnoAtual());
  // A number is 12 digits: two of the year, seven in the middle and a sequence of three. The
  // accepted years run from last year to next year. Empty text and twelve zeros pass as special
  // cases, although a sequence of 000 is refused in any other number.
  struct Row {
    const char* name;
    std::string numero;
    bool ok;
  } rows[] = {
      {"empty", "", true},
      {"twelve zeros", "000000000000", true},
      {"this year", ano + "1234567001", true},
      {"last year", DoisDigitos(AnoAtual() - 1) + "1234567999", true},
      {"next year", DoisDigitos(AnoAtual() + 1) + "1234567001", true},
      {"two years ago", DoisDigitos(AnoAtual() - 2) + "1234567001", false},
      {"sequence 000", ano + "1234567000", false},
      {"eleven digits", ano + "123456700", false},
      {"letters", ano + "12345670a1", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ConferirNumeroRE(r.numero), r.ok);
  }
}

TEST(ZEVaVArUtilConferir, Drawback) {
  // check digits computed outside the program; the year part is replaced by nearby years
  auto com = [](int ano, const std::string& resto7) {
    // Two digits of the year and six of resto7 make the eight digits that the check digit covers,
    // nine in all.
    std::string oito = DoisDigitos(ano) + resto7.substr(0, 6);
    return oito + std::to_string(Modulo11(oito));
  };
  const int a = AnoAtual();
  // The numbers built by com take their check digit from Modulo11 itself, so an error there would
  // go unseen in the table. These two fixed values guard against it: 25123456 sums to 135,
  // remainder 3, digit 8.
  EXPECT_EQ(Modulo11("25123456"), 8);  // 251234568
  EXPECT_EQ(Modulo11("28000010"), 3);  // 280000103
  // The accepted years reach two back and two ahead. Length is judged after punctuation is
  // removed: 9 digits are taken as they are, 11 lose their first two, and 10 are refused. The
  // wrong check digit is the right one plus 1, modulo 10, so it differs whatever the year.
  struct Row {
    const char* name;
    std::string numero;
    bool ok;
  } rows[] = {
      {"this year", com(a, "000001"), true},
      {"two years back", com(a - 2, "123456"), true},
      {"two years ahead", com(a + 2, "999999"), true},
      {"three years back", com(a - 3, "123456"), false},
      {"wrong check digit",
       com(a, "000001").substr(0, 8) + std::to_string((com(a, "000001")[8] - '0' + 1) % 10), false},
      {"11 digits keep their last 9", "20" + com(a, "000001"), true},
      {"punctuation ignored", com(a, "000001").substr(0, 4) + "." + com(a, "000001").substr(4),
       true},
      {"10 digits", "1" + com(a, "000001"), false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ConferirNumeroDrawback(r.numero), r.ok);
  }
}

TEST(ZEVaVArUtilConferir, RecopiAndNve) {
  // 94580730215736819327: digits 19 and 20 computed outside the program (weights 1..18, 1..19)
  EXPECT_TRUE(ConferirNumeroRECOPI("94580730215736819327"));
  EXPECT_TRUE(ConferirNumeroRECOPI("9458.0730.2157.3681.9327"));
  // Only the 20th digit is changed here, and only the 19th in the next line, so each of the two
  // check digits is proved to be verified. The line after that has 19 digits and fails on length.
  EXPECT_FALSE(ConferirNumeroRECOPI("94580730215736819328"));
  EXPECT_FALSE(ConferirNumeroRECOPI("94580730215736819337"));
  EXPECT_FALSE(ConferirNumeroRECOPI("9458073021573681932"));
  // Two letters followed by four digits, exactly six characters; the refusals below cover a third
  // letter, an extra digit, empty text and a digit in second place.
  EXPECT_TRUE(ConferirCodigoNVE("AA0001"));
  EXPECT_FALSE(ConferirCodigoNVE("AAA001"));
  EXPECT_FALSE(ConferirCodigoNVE("AA00011"));
  EXPECT_FALSE(ConferirCodigoNVE(""));
  EXPECT_FALSE(ConferirCodigoNVE("A10001"));
}

// ---------------------------------------------------------------------------------------------
// Signature helpers

bool BemFormado(const std::string& xml) {
  // Without a recovery option libxml2 returns null for text that is not well formed, which is the
  // whole test. The options keep the parser off the network and silent, and xmlFreeDoc accepts
  // null.
  xmlDocPtr d = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "x.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  bool ok = d != nullptr;
  xmlFreeDoc(d);
  return ok;
}

TEST(ZEVaVArUtilAssinatura, Template) {
  // Compared character by character, so the order of elements and attributes and the blanks before
  // "/>" are all part of the contract.
  const std::string esperado =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"sig1\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />"
      "<Reference URI=\"#NFe123\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"
      "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
      "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>";
  // The URI is given without "#", which the template adds, and the Id comes with its own leading
  // blank.
  std::string t = MontarModeloAssinatura("NFe123", true, " Id=\"sig1\"", TSSLDgst::dgstSHA256);
  EXPECT_EQ(t, esperado);
  EXPECT_TRUE(BemFormado(t));

  // An empty URI stays empty, without "#", which in XML-DSig means the whole document. Without the
  // certificate, KeyInfo is still written, but empty.
  std::string sha1 = MontarModeloAssinatura("", false, "", TSSLDgst::dgstSHA1);
  EXPECT_NE(sha1.find("<Reference URI=\"\">"), std::string::npos);
  EXPECT_NE(sha1.find("<KeyInfo></KeyInfo>"), std::string::npos);
  EXPECT_NE(sha1.find("xmldsig#rsa-sha1"), std::string::npos);
  EXPECT_NE(sha1.find("xmldsig#sha1"), std::string::npos);
  EXPECT_TRUE(BemFormado(sha1));
  std::string sha512 = MontarModeloAssinatura("a", false, "", TSSLDgst::dgstSHA512);
  // The two algorithms come from different namespaces for SHA-512, xmldsig-more for the signature
  // and xmlenc for the digest, while SHA-1 takes both from xmldsig.
  EXPECT_NE(sha512.find("xmldsig-more#rsa-sha512"), std::string::npos);
  EXPECT_NE(sha512.find("xmlenc#sha512"), std::string::npos);

  // The tag name is found whatever its case, but a name that merely begins alike, such as Sig,
  // does not count.
  EXPECT_TRUE(ContemAssinaturaXml("<NFe><SIGNATURE xmlns=\"x\"/></NFe>"));
  EXPECT_FALSE(ContemAssinaturaXml("<NFe><Sig/></NFe>"));
}

TEST(ZEVaVArUtilAssinatura, LocalizarId) {
  const std::string xml =
      "<NFe><infNFe versao=\"4.00\" Id=\"NFe3524\"><x Id=\"outro\"/></infNFe></NFe>";
  EXPECT_EQ(LocalizarIdDoElemento(xml, "infNFe"), "NFe3524");
  EXPECT_EQ(LocalizarIdDoElemento(xml, "x"), "outro");
  // With an empty element name the search is not tied to one element: the root NFe has no versao,
  // and the value comes from infNFe.
  EXPECT_EQ(LocalizarIdDoElemento(xml, "", "versao"), "4.00");
  EXPECT_EQ(LocalizarIdDoElemento(xml, "ausente"), "");
  EXPECT_EQ(LocalizarIdDoElemento("<a b=\"1\"/>", "a"), "");
  // A missing attribute gives an empty text, as above, but one that is present without its quotes
  // raises, with a message telling which quote is missing.
  struct Row {
    const char* name;
    const char* xml;
    const char* mensagem;
  } rows[] = {{"no opening quote", "<a Id=1>", "Não encontrei inicio do URI: aspas inicial"},
              {"no closing quote", "<a Id=\"1>", "Não encontrei inicio do URI: aspas final"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    try {
      LocalizarIdDoElemento(r.xml, "a");
      ADD_FAILURE();
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(std::string(e.what()), r.mensagem);
    }
  }
}

// The openssl command line is the referee of the hash.
std::string HashPeloOpenSSL(const std::string& bytes) {
  // The process id in the name keeps test processes running at the same time apart. The inner
  // block that follows closes the stream, so all bytes are on disk before openssl reads them.
  auto arq = std::filesystem::temp_directory_path() / ("csrt_" + std::to_string(::getpid()));
  { std::ofstream(arq, std::ios::binary) << bytes; }
  // The -A option writes the Base64 on one line without a line break, so the output can be
  // compared directly with the hash.
  std::string cmd = "openssl dgst -sha1 -binary '" + arq.string() + "' | openssl base64 -A";
  // pclose runs on every way out. If popen fails, the loop is skipped and the empty result makes
  // the comparison fail instead of passing.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 256> buf{};
  while (p && fgets(buf.data(), buf.size(), p.get())) out += buf.data();
  std::filesystem::remove(arq);
  return out;
}

TEST(ZEVaVArUtilAssinatura, HashCSRTAgainstOpenSSL) {
  const std::string chave = "35240312345678000195550010000001231123456703";
  struct Row {
    const char* name;
    std::string csrt;
    std::string bytes;  // what is digested (Windows-1252)
  } rows[] = {
      {"plain code", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
       "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO" + chave},
      {"accented code digested in Windows-1252", "ção", "\xE7\xE3o" + chave},
      {"empty code", "", chave},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string h = GerarHashCSRT(r.csrt, chave);
    EXPECT_EQ(h, HashPeloOpenSSL(r.bytes));
    // SHA-1 gives 20 bytes, which Base64 writes as 28 characters, padding included.
    EXPECT_EQ(h.size(), 28u);
  }
}

// ---------------------------------------------------------------------------------------------
// IBGE

TEST(ZEVaVArUtilIBGE, LookupsOverTheCompiledList) {
  EXPECT_EQ(PrepararCadastroIBGE().Count(), 5571);
  struct Row {
    const char* name;
    int codigo;
    const char* uf;
    const char* municipio;
  } rows[] = {
      {"capital", 3550308, "SP", "São Paulo"},
      {"Federal District", 5300108, "DF", "Brasília"},
      {"check-digit exception", 2201919, "PI", "Bom Princípio do Piauí"},
      {"unknown code with valid state", 3599999, "", ""},
      {"invalid state prefix", 9912345, "", ""},
      {"abroad", 9999999, "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Filled with junk on purpose: a code that finds no city must empty both results, not leave
    // the old values.
    std::string uf = "XX", mun = "lixo";
    // Asks for exceptions, which shows that an unknown code is not an error. For 3599999 the state
    // stays empty too, though the prefix 35 is valid.
    BuscarMunicipioPorCodigoIBGE(r.codigo, uf, mun, "", true);
    EXPECT_EQ(uf, r.uf);
    EXPECT_EQ(mun, r.municipio);
  }
  EXPECT_EQ(BuscarCodigoMunicipioIBGE("SAO PAULO", "SP"), 3550308);
  EXPECT_EQ(BuscarCodigoMunicipioIBGE("são paulo", ""), 3550308);
  // The same name exists in two states, so the state filter alone decides which code comes back.
  EXPECT_EQ(BuscarCodigoMunicipioIBGE("Campo Grande", "MS"), 5002704);
  EXPECT_EQ(BuscarCodigoMunicipioIBGE("Campo Grande", "RN"), 2401305);
  EXPECT_EQ(BuscarCodigoMunicipioIBGE("Florianopo", "SC"), 4205407);  // beginning of the name
  EXPECT_EQ(BuscarCodigoMunicipioIBGE("Atlantida Perdida", "SC"), 0);
  // An empty name finds nothing, even though it could count as the beginning of any name.
  EXPECT_EQ(BuscarCodigoMunicipioIBGE("", "SC"), 0);
}

// ---------------------------------------------------------------------------------------------
// XML groups and time

TEST(ZEVaVArUtilXML, ExtrairGrupoComNameSpace) {
  const std::string ns = "http://www.portalfiscal.inf.br/nfe";
  // The prefix is removed from the inner tags as well as from the group, and a group found in
  // another case comes out with the name as it was asked for. In the prefixed row the Id attribute
  // is not in the expected text. The XML declaration is in front only when the source has one.
  struct Row {
    const char* name;
    std::string xml;
    std::string grupo;
    std::string esperado;
  } rows[] = {
      {"group with its own namespace kept as is",
       "<?xml version=\"1.0\"?><env><evento xmlns=\"http://outro\" "
       "versao=\"1.00\"><a/></evento></env>",
       "evento",
       "<?xml version=\"1.0\"?><evento xmlns=\"http://outro\" versao=\"1.00\"><a/></evento>"},
      {"prefixed group without namespace gets the given one",
       "<s:Body><nfe:infEvento Id=\"x\"><nfe:tpAmb>2</nfe:tpAmb></nfe:infEvento></s:Body>",
       "infEvento", "<infEvento xmlns=\"" + ns + "\"><tpAmb>2</tpAmb></infEvento>"},
      {"other case", "<R><INFEVENTO><b>1</b></INFEVENTO></R>", "infEvento",
       "<infEvento xmlns=\"" + ns + "\"><b>1</b></infEvento>"},
      {"absent element", "<R><b/></R>", "infEvento", ""},
      {"a longer name is not the element", "<R><infEventoX>1</infEventoX></R>", "infEvento", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ExtrairGrupoComNameSpace(r.xml, r.grupo, ns), r.esperado);
  }
}

TEST(ZEVaVArUtilXML, MontarProcInutilizacao) {
  const std::string ret = "<retInutNFe versao=\"4.00\"><infInut/></retInutNFe>";
  // The declaration is dropped only when it is the very first thing in the request and is closed;
  // a single blank before it is enough to keep it in the body.
  struct Row {
    const char* name;
    std::string pedido;
    std::string corpo;
  } rows[] = {
      {"the request's declaration is dropped",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><inutNFe versao=\"4.00\"/>",
       "<inutNFe versao=\"4.00\"/>"},
      {"a request without one goes as it is", "<inutNFe versao=\"4.00\"/>",
       "<inutNFe versao=\"4.00\"/>"},
      {"a declaration further in is not the request's", " <?xml version=\"1.0\"?><inutNFe/>",
       " <?xml version=\"1.0\"?><inutNFe/>"},
      {"an unclosed declaration stays", "<?xml version=\"1.0\"", "<?xml version=\"1.0\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(MontarProcInutilizacao("ProcInutNFe", "4.00", "http://ns", r.pedido, ret),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" "
              "xmlns=\"http://ns\">" +
                  r.corpo + ret + "</ProcInutNFe>");
  }
}

TEST(ZEVaVArUtilTextos, FoldersEndWithASlash) {
  EXPECT_EQ(PastaComBarra("/tmp/eventos"), "/tmp/eventos/");
  EXPECT_EQ(PastaComBarra("/tmp/eventos/"), "/tmp/eventos/");
  // A slash here would turn "no folder" into the root folder.
  EXPECT_EQ(PastaComBarra(""), "");
}

TEST(ZEVaVArUtilTextos, VersionsWithTwoDecimals) {
  // The value 1.005 gives "1.00" because the nearest double lies slightly below it, so rounding to
  // two decimals goes down.
  for (const auto& [v, texto] : {std::pair{4.0, "4.00"}, std::pair{3.1, "3.10"},
                                 std::pair{1.005, "1.00"}, std::pair{0.0, "0.00"}}) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(Versao00(v), texto);
  }
}

TEST(ZEVaVArUtilTextos, LogAndErrorOfTheDistributionQuery) {
  TRetDistDFeInt r("CTe");
  r.versao = "1.00";
  r.tpAmb = TpcnTipoAmbiente::taHomologacao;
  r.verAplic = "AN_1.2.3";
  r.cStat = 138;
  r.xMotivo = "Documento localizado";
  r.dhResp = TDateTime::EncodeDateTime(2026, 3, 5, 9, 7, 1, 0);
  r.ultNSU = "000000000000012";
  r.maxNSU = "000000000000020";
  // Each line ends in a blank before CR LF, the last one included, and the environment is printed
  // as its code, 2, not as a name.
  EXPECT_EQ(TextoLogDistribuicaoDFe(r),
            "Versão Layout: 1.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: AN_1.2.3 \r\n"
            "Status Código: 138 \r\nStatus Descrição: Documento localizado \r\n"
            "Resposta: 05/03/2026 09:07:01 \r\nÚltimo NSU: 000000000000012 \r\n"
            "Máximo NSU: 000000000000020 \r\n");
  EXPECT_EQ(TextoErroDistribuicaoDFe(),
            "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// Now in the component's zone: the issuer's state's by default, whatever the machine's zone.
TEST(ZEVaVArUtilTempo, ConfiguredZone) {
  // POSIX zone names carry the sign reversed, so "JST-9" is nine hours ahead of UTC, 540 minutes.
  // Two different machine zones show which modes depend on the machine and which do not.
  for (const auto& [tz, maquina] : {std::pair{"UTC0", 0}, std::pair{"JST-9", 540}}) {
    SCOPED_TRACE(tz);
    teste::TFusoDaMaquina fuso(tz);
    TZEVaVAr dfe;
    dfe.Configuracoes().WebServices().SetUF("AM");
    // Held by reference, so the mode set in the loop reaches the component that is queried.
    TTimeZoneConf& conf = dfe.Configuracoes().WebServices().TimeZoneConf();
    // The first row reads the mode while it is still the default, before the loop changes it;
    // moving this table below a SetModoDeteccao call would lose that case. For the state AM the
    // default means UTC-4, or -240 minutes.
    const struct {
      TTimeZoneModoDeteccao modo;
      int minutos;
    } casos[] = {{conf.ModoDeteccao(), -240},  // the default
                 {TTimeZoneModoDeteccao::tzSistema, maquina},
                 {TTimeZoneModoDeteccao::tzManual, 330}};
    for (const auto& c : casos) {
      conf.SetModoDeteccao(c.modo);
      if (c.modo == TTimeZoneModoDeteccao::tzManual) conf.SetTimeZoneStr("+05:30");
      const TDateTime agora = DataHoraAtualNoFusoConfigurado(dfe);
      // Stops the test when there is no offset, since the next line dereferences it.
      ASSERT_TRUE(agora.OffsetMinutes.has_value());
      EXPECT_EQ(*agora.OffsetMinutes, c.minutos);
      // Now() gives the machine's wall clock, so the difference between the two offsets is added.
      // With the machine at 540 and AM at -240 this is -780 minutes, 13 hours back.
      const long long esperado = TDateTime::Now().Milliseconds() + (c.minutos - maquina) * 60000LL;
      // The two clock readings happen one after the other, so they may differ a little; two
      // seconds is far below any error in the zone.
      EXPECT_LE(std::llabs(agora.Milliseconds() - esperado), 2000);
    }
  }
}

}  // namespace
