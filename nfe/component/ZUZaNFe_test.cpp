/*
 * Checks the component itself, without calling a web service: how it classifies status codes,
 * picks schema files and service addresses, builds the contingency key and the QR code address,
 * writes and mails events, and shares data with the linked DANFE report. Tests mostly build a
 * fresh component, set its configuration and compare results with literals or with values worked
 * out by outside tools such as openssl and pdftotext. Address lines given by a test count only
 * after CarregarParamsServicos. Mail goes to a test mailbox that keeps the messages for
 * inspection.
 */
#include "nfe/component/ZUZaNFe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/core/testsupport/CaixaPostalTeste.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

using teste::Falha;

// The closing slash is needed: expected file names are appended to it directly.
const std::string kSchemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/";

TEST(ZUZaNFeTest, StatusCodes) {
  TZUZaNFe nfe;
  // In these rows a processed code is a confirmed or a denied one, so 110 and 301 to 303 count as
  // processed without being confirmed. Cancelled codes are outside that group, and 204 and 0
  // belong to no group at all.
  struct Row {
    int cStat;
    bool confirmada, processado, cancelada, denegada;
  } rows[] = {
      {100, true, true, false, false},   {150, true, true, false, false},
      {110, false, true, false, true},   {301, false, true, false, true},
      {302, false, true, false, true},   {303, false, true, false, true},
      {101, false, false, true, false},  {135, false, false, true, false},
      {151, false, false, true, false},  {155, false, false, true, false},
      {204, false, false, false, false}, {0, false, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cStat);
    EXPECT_EQ(nfe.CstatConfirmada(r.cStat), r.confirmada);
    EXPECT_EQ(nfe.CstatProcessado(r.cStat), r.processado);
    EXPECT_EQ(nfe.CstatCancelada(r.cStat), r.cancelada);
    EXPECT_EQ(nfe.CstatDenegada(r.cStat), r.denegada);
  }
}

TEST(ZUZaNFeTest, AuthorisationLayoutAndSchemaOfAMessage) {
  TZUZaNFe nfe;
  using V = TpcnVersaoDF;
  using M = TpcnModeloDF;
  // State 13 is the exception for NFC-e at 3.10: the same call with state 35 is true, and so is
  // state 13 with the NF-e model. Below 3.10 the answer is false for the state tried.
  EXPECT_FALSE(nfe.EhAutorizacao(V::ve310, M::moNFCe, 13));
  EXPECT_TRUE(nfe.EhAutorizacao(V::ve310, M::moNFCe, 35));
  EXPECT_FALSE(nfe.EhAutorizacao(V::ve300, M::moNFe, 35));
  EXPECT_FALSE(nfe.EhAutorizacao(V::ve200, M::moNFe, 35));
  EXPECT_TRUE(nfe.EhAutorizacao(V::ve400, M::moNFe, 13));
  EXPECT_TRUE(nfe.EhAutorizacao(V::ve310, M::moNFe, 13));

  // The texts are unclosed fragments, so the schema must be found by its marker elements and not
  // by parsing a whole document. Order matters too: a text with both infEvento and infNFe is a
  // note. An unknown text also falls back to the note's schema, and blanks around tpEvento are
  // ignored.
  struct Row {
    const char* name;
    std::string xml;
    TSchemaNFe esperado;
  } rows[] = {
      {"note", "<NFe><infNFe Id=\"x\">", TSchemaNFe::schNfe},
      {"note and event together", "<infEvento><tpEvento>110111</tpEvento><infNFe>",
       TSchemaNFe::schNfe},
      {"voiding of old", "<infCanc>", TSchemaNFe::schcancNFe},
      {"number voiding", "<infInut>", TSchemaNFe::schInutNFe},
      {"nothing known", "<outra/>", TSchemaNFe::schNfe},
      {"cancellation", "<infEvento><tpEvento> 110111 </tpEvento>", TSchemaNFe::schEnvEventoCancNFe},
      {"awareness", "<infEvento><tpEvento>210210</tpEvento>", TSchemaNFe::schEnvConfRecebto},
      {"operation not performed", "<infEvento><tpEvento>210240</tpEvento>",
       TSchemaNFe::schEnvConfRecebto},
      {"EPEC", "<infEvento><tpEvento>110140</tpEvento>", TSchemaNFe::schEnvEPEC},
      {"correction letter", "<infEvento><tpEvento>110110</tpEvento>", TSchemaNFe::schEnvCCe},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(nfe.IdentificaSchema(r.xml), r.esperado);
  }
}

TEST(ZUZaNFeTest, SchemaFilesPerServiceAndVersion) {
  TZUZaNFe nfe;
  // The path has to be set first, since the choice of a version depends on the files found there.
  nfe.Configuracoes().Arquivos().SetPathSchemas(kSchemas);
  struct Row {
    const char* name;
    TLayOut layout;
    // The number becomes two decimals in the file name, 3.1 giving v3.10. It need not match a
    // file: 5.0 is above the newest status schema and gets v4.00.
    double versao;
    std::string arquivo;
  } rows[] = {
      {"status 4.00", TLayOut::LayNfeStatusServico, 4.0, "consStatServ_v4.00.xsd"},
      {"status 3.10", TLayOut::LayNfeStatusServico, 3.1, "consStatServ_v3.10.xsd"},
      {"authorisation 4.00", TLayOut::LayNfeAutorizacao, 4.0, "nfe_v4.00.xsd"},
      {"receipt of the older reception 4.00", TLayOut::LayNfeRetRecepcao, 4.0,
       "consReciNFe_v4.00.xsd"},
      {"consultation 4.00", TLayOut::LayNfeConsulta, 4.0, "consSitNFe_v4.00.xsd"},
      {"voiding 4.00", TLayOut::LayNfeInutilizacao, 4.0, "inutNFe_v4.00.xsd"},
      {"register 2.00", TLayOut::LayNfeCadastro, 2.0, "consCad_v2.00.xsd"},
      {"distribution 1.01", TLayOut::LayDistDFeInt, 1.01, "distDFeInt_v1.01.xsd"},
      {"status above the newest file takes the newest", TLayOut::LayNfeStatusServico, 5.0,
       "consStatServ_v4.00.xsd"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(nfe.GerarNomeArqSchema(r.layout, r.versao), kSchemas + r.arquivo);
  }
  // Event schemas are named after the event type's code, and the EPEC file has "NFe" after it.
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvCCe, 1.0),
            kSchemas + "e110110_v1.00.xsd");
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvEPEC, 1.0),
            kSchemas + "e110140NFe_v1.00.xsd");
  // Version 0 yields an empty name instead of falling back to some file.
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvCCe, 0), "");
  EXPECT_EQ(nfe.SchemaDoServico("NfeStatusServico"), "consStatServ");
  // The address table also lists plain addresses such as this one; they have no message and
  // therefore no schema.
  EXPECT_EQ(nfe.SchemaDoServico("URL-QRCode"), "");
}

TEST(ZUZaNFeTest, ContingencyKey) {
  TZUZaNFe nfe;
  // The key has 36 digits: state (2), emission type (1), recipient document (14), total in cents
  // (14), ICMS flag, ST flag, day (2) and a modulo 11 check digit. The first row reads 35, 5,
  // 11222333000181, 00000000123456, 1, 2, 15, 0.
  struct Row {
    const char* name;
    std::string ufDest;
    // The first two digits of a municipality code are the state. An outgoing note takes the
    // recipient's, 3550308 giving 35; an incoming one takes the issuer's, 4106902 giving 41.
    int cMunDest, cMunEmit;
    TpcnTipoNFe tpNF;
    TpcnTipoEmissao tpEmis;
    // Only digits of fixed width may enter the key: the CPF is trimmed and padded to
    // 00012345678909, and the foreign "ABC123" becomes zeros. For the two tax amounts just their
    // presence counts, 1 for an amount and 2 for zero.
    std::string doc, vNF, vICMS, vST;
    int dia;
    std::string chave;
  } rows[] = {
      {"outgoing FS-DA, half a cent rounds to the even cent", "SP", 3550308, 4106902,
       TpcnTipoNFe::tnSaida, TpcnTipoEmissao::teFSDA, "11222333000181", "1234.565", "10", "0", 15,
       "355112223330001810000000012345612150"},
      {"foreign recipient: 99 and fourteen zeros", "EX", 9999999, 3550308, TpcnTipoNFe::tnSaida,
       TpcnTipoEmissao::teNormal, "ABC123", "10.005", "0", "0", 5,
       "990000000000000000000000000100022050"},
      {"incoming SVC-AN: the issuer's state, CPF padded", "SP", 3550308, 4106902,
       TpcnTipoNFe::tnEntrada, TpcnTipoEmissao::teSVCAN, " 12345678909 ", "0.015", "0", "0", 3,
       "416000123456789090000000000000222031"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TNFe n;
    n.Dest.EnderDest.UF = r.ufDest;
    n.Dest.EnderDest.cMun = r.cMunDest;
    n.Emit.EnderEmit.cMun = r.cMunEmit;
    n.Ide.tpNF = r.tpNF;
    n.Ide.tpEmis = r.tpEmis;
    n.Dest.CNPJCPF = r.doc;
    // Read from text as decimals, so the half cents are exact ties: 1234.565 goes down to 1234.56
    // and 0.015 up to 0.02, both to the even cent. A binary double could not hold these values
    // exactly.
    n.Total.ICMSTot.vNF = TDecimal::FromString(r.vNF);
    n.Total.ICMSTot.vICMS = TDecimal::FromString(r.vICMS);
    n.Total.ICMSTot.vST = TDecimal::FromString(r.vST);
    // Of the date only the day enters the key, with two digits: day 5 is written 05.
    n.Ide.dEmi = TDateTime::EncodeDateTime(2026, 12, r.dia, 10, 0, 0);
    EXPECT_EQ(nfe.GerarChaveContingencia(n), r.chave);
  }
}

// SHA-1 by the openssl command line, upper case.
std::string Sha1(const std::string& s) {
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's input.
  std::string arq = std::string(TESSALY_BINARY_DIR) + "/qrcode-sha1-" + std::to_string(getpid());
  teste_rede::GravarArquivo(arq, s);
  std::string out = teste_rede::Saida({"openssl", "dgst", "-sha1", "-r", arq});
  std::filesystem::remove(arq);
  // With -r openssl prints the digest first and the file name after it; a SHA-1 digest is 40 hex
  // digits.
  std::string h = out.substr(0, 40);
  // toupper is undefined for negative values, hence the way through unsigned char.
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return h;
}

std::string Hex(const std::string& s, bool minusculas) {
  std::string r;
  // Two hex digits and the terminating zero.
  char b[3];
  // Taken as unsigned: a byte above 127 in a signed char would be widened to a negative int and
  // print as ffffff.., cut off by the small buffer.
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, minusculas ? "%02x" : "%02X", c);
    r += b;
  }
  return r;
}

// Holds one component with a small address table of its own, so the expected addresses do not
// depend on the real one. QR fixes everything but state, key and recipient, which leaves the tests
// to vary those and the configuration.
class QRCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TConfiguracoesNFe& c = nfe.Configuracoes();
    // The three states cover three forms of address: SP's version 1 already has a parameter, RJ's
    // has no question mark, and AM's ends in "?p=". What is put between address and parameters
    // differs accordingly.
    c.WebServices().Params() = {"[NFCe_SP_H]",
                                "URL-QRCode_1.00=https://qr.exemplo/v1?x=1",
                                "URL-QRCode_2.00=https://qr.exemplo/v2",
                                "URL-ConsultaNFCe_2.00=https://consulta.exemplo/v2",
                                "[NFCe_AM_H]",
                                "URL-QRCode_2.00=https://am.exemplo/qr?p=",
                                "[NFCe_RJ_H]",
                                "URL-QRCode_1.00=https://rj.exemplo/qr"};
    nfe.CarregarParamsServicos(false);
    // Version 1 writes the issue time with its UTC offset, and the tests expect -03:00, so the way
    // the zone is determined is fixed here.
    c.WebServices().TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    c.Geral().SetModeloDF(TpcnModeloDF::moNFCe);
    // Version 1 pads this to 000001, version 2 writes it as 1.
    c.Geral().SetIdCSC("1");
    // The blanks are deliberate input: the hashes below are taken over CSCTESTE123 without them.
    c.Geral().SetCSC(" CSCTESTE123 ");
  }
  std::string QR(int cUF, const std::string& chave, const std::string& dest) {
    // The digest value "abc+/=" contains characters with a meaning of their own in an address, so
    // a value passed on without hex coding would show up at once.
    return nfe.GetURLQRCode(cUF, TpcnTipoAmbiente::taHomologacao, chave, dest, dhEmi,
                            TDecimal::FromString("10"), TDecimal::FromString("1.8"), "abc+/=", 4.0);
  }
  TZUZaNFe nfe;
  TDateTime dhEmi = TDateTime::EncodeDateTime(2026, 12, 15, 10, 0, 0);
  // Digit 35 of an access key is the emission type. It is 1 in this key and in the AM one, and 9,
  // offline contingency, in kChaveOffline; version 2 chooses its parameter list by it.
  const std::string kChave = "35261211222333000181650010000001231000001230";
  const std::string kChaveAM = "13261211222333000181650010000001231000001237";
  const std::string kChaveOffline = "35261211222333000181650010000001239000001236";
};

TEST_F(QRCodeTest, Version1) {
  nfe.Configuracoes().Geral().SetVersaoQRCode(TpcnVersaoQrCode::veqr100);
  // São Paulo writes the hex texts in lower case; its address already has a "?".
  std::string H = Hex("2026-12-15T10:00:00-03:00", true), G = Hex("abc+/=", true);
  // The parameters are hashed in exactly this order. The recipient, given with blanks around it,
  // appears trimmed, and the amounts have two decimals: 10 becomes 10.00 and 1.8 becomes 1.80.
  std::string P = "chNFe=" + kChave + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=" + H +
                  "&vNF=10.00&vICMS=1.80&digVal=" + G + "&cIdToken=";
  // The hash covers the parameters up to the token id with the CSC appended directly. The CSC
  // itself never shows in the address, just the id that tells which one was used.
  EXPECT_EQ(
      QR(35, kChave, " 12345678909 "),
      "https://qr.exemplo/v1?x=1&" + P + "000001&cHashQRCode=" + Sha1(P + "000001CSCTESTE123"));
  // Rio: upper case, no recipient, "?" added.
  std::string chaveRJ = "33" + kChave.substr(2);
  H = Hex("2026-12-15T10:00:00-03:00", false);
  G = Hex("abc+/=", false);
  // With an empty recipient the whole cDest parameter is gone, not merely its value, and the hash
  // is taken over the shorter text.
  P = "chNFe=" + chaveRJ + "&nVersao=100&tpAmb=2&dhEmi=" + H + "&vNF=10.00&vICMS=1.80&digVal=" + G +
      "&cIdToken=";
  // The key differs from the SP one just in its first two digits and keeps the old check digit;
  // the address is built from it all the same.
  EXPECT_EQ(QR(33, chaveRJ, ""),
            "https://rj.exemplo/qr?" + P + "000001&cHashQRCode=" + Sha1(P + "000001CSCTESTE123"));
}

TEST_F(QRCodeTest, Version2OnlineAndOffline) {
  // An online note gives key, QR code version, environment and token id, joined by bars, then the
  // hash. The recipient passed in the call leaves no trace.
  std::string P = kChaveAM + "|2|2|";
  EXPECT_EQ(QR(13, kChaveAM, "12345678909"),
            "https://am.exemplo/qr?p=" + P + "1|" + Sha1(P + "1CSCTESTE123"));
  // The offline key adds what cannot be looked up yet: day 15 of the issue date, the total and the
  // digest in hex. The ICMS amount is left out here.
  P = kChaveOffline + "|2|2|15|10.00|" + Hex("abc+/=", true) + "|";
  // This address has no query, so "?p=" is added; AM's ends in it already and must not get a
  // second one.
  EXPECT_EQ(QR(35, kChaveOffline, ""),
            "https://qr.exemplo/v2?p=" + P + "1|" + Sha1(P + "1CSCTESTE123"));
  EXPECT_EQ(nfe.GetURLConsultaNFCe(35, TpcnTipoAmbiente::taHomologacao, 4.0),
            "https://consulta.exemplo/v2");
}

TEST_F(QRCodeTest, NoCSCNoQRCode) {
  // Without a CSC the hash cannot be formed, and the call raises instead of returning an address
  // lacking it.
  nfe.Configuracoes().Geral().SetCSC("");
  EXPECT_EQ(Falha([&] { QR(35, kChave, ""); }),
            "CSC não configurado: não é possível gerar o QR Code da NFC-e. Informe o CSC e o "
            "IdCSC fornecidos pela SEFAZ.");
}

TEST(ZUZaNFeTest, QRCodeVersionFollowsTheLayout) {
  TZUZaNFe nfe;
  using Q = TpcnVersaoQrCode;
  // Layout 4.00 lifts the lowest QR code version to 1 and leaves version 2 as it is. At 3.10 the
  // result is veqr000 even when version 2 was asked for.
  EXPECT_EQ(nfe.AjustarVersaoQRCode(Q::veqr000, TpcnVersaoDF::ve400), Q::veqr100);
  EXPECT_EQ(nfe.AjustarVersaoQRCode(Q::veqr200, TpcnVersaoDF::ve400), Q::veqr200);
  EXPECT_EQ(nfe.AjustarVersaoQRCode(Q::veqr200, TpcnVersaoDF::ve310), Q::veqr000);
}

TEST(ZUZaNFeTest, EveryStatesStatusAddressInBothEnvironments) {
  // Shared by the states whose rows name it. A change of this server's address has to be made here
  // once, not state by state.
  const std::string svrsP = "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx";
  const std::string svrsH =
      "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx";
  struct Row {
    std::string uf, producao, homologacao;
  } rows[] = {
      {"AC", svrsP, svrsH},
      {"AL", svrsP, svrsH},
      {"AM", "https://nfe.sefaz.am.gov.br/services2/services/NfeStatusServico4",
       "https://homnfe.sefaz.am.gov.br/services2/services/NfeStatusServico4"},
      {"AP", svrsP, svrsH},
      {"BA", "https://nfe.sefaz.ba.gov.br/webservices/NFeStatusServico4/NFeStatusServico4.asmx",
       "https://hnfe.sefaz.ba.gov.br/webservices/NFeStatusServico4/NFeStatusServico4.asmx"},
      {"CE", svrsP, svrsH},
      {"DF", svrsP, svrsH},
      {"ES", svrsP, svrsH},
      {"GO", "https://nfe.sefaz.go.gov.br/nfe/services/NFeStatusServico4",
       "https://homolog.sefaz.go.gov.br/nfe/services/NFeStatusServico4"},
      {"MA", "https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx",
       "https://hom.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx"},
      {"MG", "https://nfe.fazenda.mg.gov.br/nfe2/services/NFeStatusServico4",
       "https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeStatusServico4"},
      {"MS", "https://nfe.sefaz.ms.gov.br/ws/NFeStatusServico4",
       "https://hom.nfe.sefaz.ms.gov.br/ws/NFeStatusServico4"},
      {"MT", "https://nfe.sefaz.mt.gov.br/nfews/v2/services/NfeStatusServico4",
       "https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NfeStatusServico4"},
      {"PA", svrsP, svrsH},
      {"PB", svrsP, svrsH},
      {"PE", "https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeStatusServico4",
       "https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeStatusServico4"},
      {"PI", svrsP, svrsH},
      {"PR", "https://nfe.sefa.pr.gov.br/nfe/NFeStatusServico4",
       "https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeStatusServico4"},
      {"RJ", svrsP, svrsH},
      {"RN", svrsP, svrsH},
      {"RO", svrsP, svrsH},
      {"RR", svrsP, svrsH},
      {"RS", "https://nfe.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx",
       "https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
      {"SC", svrsP, svrsH},
      {"SE", svrsP, svrsH},
      {"SP", "https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx",
       "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx"},
      {"TO", svrsP, svrsH},
  };
  TZUZaNFe nfe;
  TConfiguracoesNFe& c = nfe.Configuracoes();
  c.Arquivos().SetPathSchemas(kSchemas);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.uf);
    c.WebServices().SetUF(r.uf);
    // State and environment are switched on one component, so a lookup must follow the present
    // configuration and not keep the address of the row before.
    for (auto amb : {TpcnTipoAmbiente::taProducao, TpcnTipoAmbiente::taHomologacao}) {
      c.WebServices().SetAmbiente(amb);
      // Passed in as 0 and filled by the lookup; the check below expects 4.0 back.
      double v = 0;
      std::string url, servico, acao;
      nfe.LerServicoDeParams(TLayOut::LayNfeStatusServico, v, url, servico, acao);
      EXPECT_EQ(url, amb == TpcnTipoAmbiente::taProducao ? r.producao : r.homologacao);
      EXPECT_DOUBLE_EQ(v, 4.0);
    }
  }
  // The contingency authorizers replace the state.
  c.WebServices().SetUF("SP");
  c.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  // The state stays SP. The emission form alone must redirect the lookup to the national
  // contingency server, which is why just a part of that address is checked.
  c.Geral().SetFormaEmissao(TpcnTipoEmissao::teSVCAN);
  double v = 0;
  std::string url, servico, acao;
  nfe.LerServicoDeParams(TLayOut::LayNfeStatusServico, v, url, servico, acao);
  EXPECT_NE(url.find("sefazvirtual"), std::string::npos) << url;
  // The same version as text, always with two decimals.
  EXPECT_EQ(nfe.LerVersaoDeParams(TLayOut::LayNfeStatusServico), "4.00");
}

TEST(ZUZaNFeTest, ModelNameAndStatusNotification) {
  TZUZaNFe nfe;
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFe");
  EXPECT_EQ(nfe.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/nfe");
  nfe.Configuracoes().Geral().SetModeloDF(TpcnModeloDF::moNFCe);
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");
  // Three calls, one notification: a new component is already idle, so the first call changes
  // nothing; the second does; the third repeats it.
  int avisos = 0;
  nfe.OnStatusChange = [&](void* s) {
    EXPECT_EQ(s, &nfe);
    ++avisos;
  };
  nfe.SetStatus(TStatusZUZaNFe::stIdle);
  nfe.SetStatus(TStatusZUZaNFe::stNFeEmail);
  nfe.SetStatus(TStatusZUZaNFe::stNFeEmail);
  EXPECT_EQ(avisos, 1);
}

// The stream holds the event message; a message generated once is written as it is.
TEST(TZUZaNFe, GravarStreamWritesTheEventMessage) {
  TZUZaNFe nfe;
  TInfEventoCollectionItem& item = nfe.EventoNFe().Evento.New();
  item.InfEvento.tpEvento = TpcnTpEvento::teCCe;
  item.InfEvento.chNFe = "35261211222333000181550010000001231123456780";
  item.InfEvento.CNPJ = "11222333000181";
  item.InfEvento.detEvento.xCorrecao = "Peso correto 12,750";
  nfe.EventoNFe().Versao = "1.00";
  // Filled beforehand to show that the stream's content is replaced and not appended to.
  std::string stream = "conteúdo anterior";
  EXPECT_TRUE(nfe.GravarStream(stream));
  // A copy, so that it stays as generated while the event is changed below.
  const std::string gerado = nfe.EventoNFe().Gerador.ArquivoFormatoXML;
  ASSERT_EQ(gerado.rfind("<envEvento ", 0), 0u) << gerado;
  EXPECT_EQ(stream, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + gerado);
  // The change has no effect: as long as ArquivoFormatoXML holds a message, GravarStream writes
  // that one. It has to be cleared before a changed event can be generated anew.
  item.InfEvento.detEvento.xCorrecao = "Outra correção";
  std::string de_novo;
  EXPECT_TRUE(nfe.GravarStream(de_novo));
  EXPECT_EQ(de_novo, stream);
}

// An event e-mail carries the event as registered and the event PDF of the linked DANFE; an
// event never registered goes as its message.
TEST(TZUZaNFe, EventEMailWithTheXMLAndThePDF) {
  // Declared before the component that gets a pointer to its Mail, so it is destroyed after it.
  teste_email::TCaixaPostal caixa;
  // A writable array and not a literal, because mkdtemp puts the unique name in place of the X's.
  char tmpl[] = "/tmp/tessaly-evento-pdf-XXXXXX";
  const std::filesystem::path pasta = mkdtemp(tmpl);
  TZUZaNFe nfe;
  nfe.SetMAIL(&caixa.Mail);
  TZUZaNFeDANFEFR danfe;
  danfe.SetFastFileEvento(std::string(TESSALY_SOURCE_DIR) + "/Report/EVENTOS.fr3");
  danfe.SetPathPDF(pasta.string());
  nfe.SetDANFE(&danfe);
  const std::string registrado = teste_rede::LerArquivo("testdata/procEventoNFe_cancelamento.xml");
  // Attachments are named after the event's Id without the "ID" prefix: type 110111, the 44 digits
  // of the access key and the sequence number 01.
  const std::string id = "1101113526121122233300018155001000000123112345678001";
  ASSERT_TRUE(nfe.EventoNFe().LerXMLFromString(registrado));
  const std::vector<std::string> mensagem = {"Segue o cancelamento."};
  nfe.EnviarEmailEvento("cliente@exemplo.com.br", "Cancelamento da NF-e 123", &mensagem);
  EXPECT_EQ(caixa.Mensagem(),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "Subject: Cancelamento da NF-e 123\n"
            "multipart/mixed\n"
            "  text/plain inline\n"
            "  text/xml attachment " +
                id +
                "-procEventoNFe.xml\n"
                "  application/pdf attachment " +
                id + "-procEventoNFe.pdf\n");
  // The registered XML must go out byte for byte; generating it again could break its signature.
  EXPECT_EQ(caixa.Anexo(id + "-procEventoNFe.xml"), registrado);
  // The attached PDF is the same file the report left in its PDF folder.
  EXPECT_EQ(caixa.Anexo(id + "-procEventoNFe.pdf"),
            teste_rede::LerArquivo((pasta / (id + "-procEventoNFe.pdf")).string()));
  // Reads the attachment back as text, to show that the PDF holds this event's title and protocol
  // number and is not just present.
  const std::string texto = teste_rede::Saida(
      {"pdftotext", "-layout", caixa.CaminhoAnexo(id + "-procEventoNFe.pdf"), "-"});
  for (const char* t : {"CANCELAMENTO DE NF-e", "135260000000456"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  // A correction letter prepared here and never sent: its message, named after its Id.
  nfe.EventoNFe().Evento.Clear();
  TInfEventoCollectionItem& cce = nfe.EventoNFe().Evento.New();
  cce.InfEvento.tpEvento = TpcnTpEvento::teCCe;
  cce.InfEvento.chNFe = "35261211222333000181550010000001231123456780";
  cce.InfEvento.CNPJ = "11222333000181";
  cce.InfEvento.nSeqEvento = 2;
  cce.InfEvento.detEvento.xCorrecao = "Peso correto 12,750";
  // Needed because the message of an earlier event would otherwise be taken for the new one.
  nfe.EventoNFe().Gerador.ArquivoFormatoXML.clear();
  // Without a message argument the mail has no text part, just the two attachments.
  nfe.EnviarEmailEvento("cliente@exemplo.com.br", "Carta de correção");
  // Type 110110, the key and the sequence number 2 written as 02. The file name keeps the
  // procEventoNFe ending even though this event was never registered.
  const std::string idCCe = "1101103526121122233300018155001000000123112345678002";
  EXPECT_EQ(caixa.Mensagem(2),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: cliente@exemplo.com.br\n"
            "Subject: Carta de correção\n"
            "multipart/mixed\n"
            "  text/xml attachment " +
                idCCe +
                "-procEventoNFe.xml\n"
                "  application/pdf attachment " +
                idCCe + "-procEventoNFe.pdf\n");
  std::string mensagemDoEvento;
  nfe.GravarStream(mensagemDoEvento);
  EXPECT_EQ(caixa.Anexo(idCCe + "-procEventoNFe.xml"), mensagemDoEvento);

  // Refusals send nothing.
  nfe.EventoNFe().Evento.Clear();
  EXPECT_EQ(teste::Falha([&] { nfe.EnviarEmailEvento("cliente@exemplo.com.br", "x"); }),
            "ERRO: Nenhum Evento adicionado ao Lote");
  // An event is loaded again so that the empty list no longer stops the call and the missing
  // report is reached.
  ASSERT_TRUE(nfe.EventoNFe().LerXMLFromString(registrado));
  nfe.SetDANFE(nullptr);
  EXPECT_EQ(teste::Falha([&] { nfe.EnviarEmailEvento("cliente@exemplo.com.br", "x"); }),
            "Componente DANFE não associado.");
  // Report and mail component are both missing now and the error names the mail one, so that check
  // comes first.
  nfe.SetMAIL(nullptr);
  EXPECT_EQ(teste::Falha([&] { nfe.EnviarEmailEvento("cliente@exemplo.com.br", "x"); }),
            "Componente VUDiDezu não associado");
  // The mailbox still holds just the two mails sent above.
  EXPECT_EQ(caixa.Mensagem(3), "");
  std::filesystem::remove_all(pasta);
}

TEST(TZUZaNFe, DanfeLinkIsMutualAndClearedFromEitherSide) {
  TZUZaNFe nfe;
  {
    TZUZaNFeDANFEFR d;
    nfe.SetDANFE(&d);
    // The report is linked to the component's data source, not to the component object itself.
    EXPECT_EQ(d.ZUZaNFe(), &nfe.FonteDANFe());
  }  // the report freed first
  // The report cleared the link in its destructor; otherwise the component would keep a pointer to
  // a destroyed object.
  EXPECT_EQ(nfe.DANFE(), nullptr);

  TZUZaNFeDANFEFR d;
  {
    TZUZaNFe outro;
    outro.SetDANFE(&d);
    nfe.SetDANFE(&d);  // taken over: the other component lets go
    EXPECT_EQ(outro.DANFE(), nullptr);
    EXPECT_EQ(d.ZUZaNFe(), &nfe.FonteDANFe());
  }
  // The former owner has been destroyed by now, and that must not undo a link which meanwhile
  // belongs to another component.
  EXPECT_EQ(d.ZUZaNFe(), &nfe.FonteDANFe());
  d.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
  // A new note takes its print format from the linked report, so the link has to exist before the
  // note is added.
  EXPECT_EQ(nfe.NotasFiscais().Add().NFe().Ide.tpImp, TpcnTipoImpressao::tiPaisagem);
  TZUZaNFeDANFeNotas notas;
  d.SetZUZaNFe(&notas);  // the report given other notes
  EXPECT_EQ(nfe.DANFE(), nullptr);
  {
    TZUZaNFe efemero;
    efemero.SetDANFE(&d);
  }  // the component freed first
  EXPECT_EQ(d.ZUZaNFe(), nullptr);
}

TEST(TZUZaNFe, TheDanfeSourceReadsTheComponentsEventAndVoiding) {
  TZUZaNFe nfe;
  TInfEventoCollectionItem& item = nfe.EventoNFe().Evento.New();
  item.InfEvento.tpEvento = TpcnTpEvento::teCCe;
  item.InfEvento.chNFe = "35261211222333000181550010000001231123456780";
  item.InfEvento.nSeqEvento = 2;
  item.InfEvento.detEvento.xCorrecao = "Peso correto 12,750";
  item.RetInfEvento.cStat = 135;
  item.RetInfEvento.nProt = "135260000000501";
  nfe.InutNFe().RetInutNFe.nProt = "135260000000999";
  nfe.InutNFe().RetInutNFe.nNFIni = 10;
  // The source gives the report plain copies of the fields it prints, gathered from both the event
  // sent and its reply.
  const TDANFeEventos* e = nfe.FonteDANFe().EventoNFe();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->Evento.size(), 1u);
  // Built by the source from type, key and sequence number, 2 becoming 02; the test never sets an
  // Id.
  EXPECT_EQ(e->Evento[0].Id, "ID110110" + item.InfEvento.chNFe + "02");
  EXPECT_EQ(e->Evento[0].TipoEvento, "110110");
  EXPECT_EQ(e->Evento[0].DescricaoTipoEvento, TInfEvento::DescricaoTipoEvento(TpcnTpEvento::teCCe));
  EXPECT_EQ(e->Evento[0].xCorrecao, "Peso correto 12,750");
  // The protocol number comes from the reply part, RetInfEvento, while key, type and correction
  // text come from the request part.
  EXPECT_EQ(e->Evento[0].nProt, "135260000000501");
  // Not set above; it equals the 35 with which the access key begins.
  EXPECT_EQ(e->Evento[0].cOrgao, 35);
  // For a voiding, the protocol and number range are those of the reply, RetInutNFe.
  EXPECT_EQ(nfe.FonteDANFe().InutNFe()->nProt, "135260000000999");
  EXPECT_EQ(nfe.FonteDANFe().InutNFe()->nNFIni, 10);
  // Reading the source works without a linked report; printing does not and raises.
  EXPECT_EQ(teste::Falha([&] { nfe.ImprimirEventoPDF(); }), "Componente DANFE não associado.");
}

}  // namespace
