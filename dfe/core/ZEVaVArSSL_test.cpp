/*
 * Exercises TDFeSSL, the facade that loads a certificate, hashes, signs XML and checks signatures,
 * against test certificates and outside tools such as openssl and xmlsec1. The tests set back
 * ends, certificate source and password first; the certificate is then loaded on demand by the
 * first call that needs it, so many errors show up only at that call. The download tests put a
 * fake HTTP engine behind the facade through a process-wide factory and steer it through static
 * fields, which their fixture has to reset and undo. The last test signs a set of documents once,
 * tampers with the text and expects the same verdicts from two signing back ends.
 */
#include "dfe/core/ZEVaVArSSL.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/internal/ZEVaVArSSLUtil.h"
#include "dfe/core/testsupport/AssinaturaTeste.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/NFeTeste.h"
#include "platform/crypto/OpenSSLUtil.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"

namespace {

using teste::EsperarErro;

// GoogleTest builds a new fixture for each test, so each one starts with a facade that has no back
// end and no certificate. Carregar only configures: nothing is read from the disk until a call
// needs the certificate. It can be called again in the same test to change certificates, since the
// test files share one password.
struct FachadaSSL : ::testing::Test {
  const teste::TCertificadosTeste& c = teste::Certificados();
  TDFeSSL ssl;
  void Carregar(const std::string& pfx) {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetArquivoPFX(pfx);
    ssl.SetSenha(c.Senha);
  }
};

// The steps build on each other, each setter being checked for what it clears of the earlier ones.
// File and URL are the one pair that stands together; DadosPFX clears both, NumeroSerie clears
// DadosPFX, and a new file clears NumeroSerie.
TEST_F(FachadaSSL, SourcesReplaceEachOtherAsSet) {
  ssl.SetArquivoPFX("/tmp/cache.pfx");
  ssl.SetURLPFX("https://127.0.0.1/cert.pfx");
  EXPECT_EQ(ssl.ArquivoPFX(), "/tmp/cache.pfx") << "the file is the download's cache";
  ssl.SetDadosPFX("bytes");
  EXPECT_EQ(ssl.ArquivoPFX(), "");
  EXPECT_EQ(ssl.URLPFX(), "");
  // The serial number is stored without spaces and in capitals, so a number pasted from a
  // certificate viewer compares equal to the stored form.
  ssl.SetNumeroSerie("1a 2b 3c");
  EXPECT_EQ(ssl.NumeroSerie(), "1A2B3C");
  EXPECT_EQ(ssl.DadosPFX(), "");
  ssl.SetArquivoPFX("/tmp/x.pfx");
  EXPECT_EQ(ssl.NumeroSerie(), "");
}

// The certificate has to be loaded before the first SetSenha below, or CertificadoLido would be
// false whatever the setter does. The getter must still return the password exactly as it was
// given.
TEST_F(FachadaSSL, PasswordIsNotKeptAsTypedAndOnlyAChangeUnloads) {
  Carregar(c.EmpresaPfx);
  ssl.CarregarCertificado();
  ssl.SetSenha(c.Senha);
  EXPECT_TRUE(ssl.CertificadoLido()) << "same password: still loaded";
  EXPECT_EQ(ssl.Senha(), c.Senha);
  ssl.SetSenha("outra");
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.Senha(), "outra");
}

// The expected values come from the openssl command line, an implementation apart from the facade.
// HMAC hashes a key longer than the digest's block and pads a shorter one with zeros. The 65-byte
// key is therefore hashed first for SHA-1 and SHA-256, with blocks of 64 bytes, but padded for
// SHA-512, with 128. The 128-byte key fills the SHA-512 block exactly and is used as it is.
TEST_F(FachadaSSL, CalcHmacFollowsRfc4231) {
  ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  struct Row {
    const char* name;
    std::string chave, dados;
  } rows[] = {
      {"case 1: 20-byte key", std::string(20, '\x0b'), "Hi There"},
      {"case 2: short key", "Jefe", "what do ya want for nothing?"},
      {"case 6: key longer than the SHA-256 block, shorter than SHA-512's",
       std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"},
      {"a 65-byte key", std::string(65, '\x01'), "dados"},
      {"a 128-byte key", std::string(128, '\x02'), "dados"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The message goes through a file and the key through hexkey, so keys of unprintable bytes
    // such as 0x0b reach the tool unchanged by the shell.
    teste::GravarArquivo(c.Pasta + "/hmac.txt", row.dados);
    for (auto [d, nome] :
         {std::pair{TSSLDgst::dgstSHA256, "sha256"}, std::pair{TSSLDgst::dgstSHA512, "sha512"},
          std::pair{TSSLDgst::dgstSHA1, "sha1"}}) {
      SCOPED_TRACE(nome);
      std::string esperado = teste::Executar(std::string("openssl dgst -") + nome +
                                             " -mac HMAC -macopt hexkey:" + ParaHexa(row.chave) +
                                             " -r " + c.Pasta + "/hmac.txt");
      // With -r the tool prints the digest, a space and the file name, so the text up to the first
      // space is the digest.
      esperado = esperado.substr(0, esperado.find(' '));
      std::string h = ParaHexa(ssl.CalcHMAC(row.dados, row.chave, d));
      // The tool writes lower-case hexadecimal and ParaHexa upper case, so one side has to be
      // converted before comparing.
      for (char& ch : esperado)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(h, esperado);
    }
  }
  // A literal value for the second row's input keeps one check that does not depend on the
  // installed tool.
  EXPECT_EQ(ParaHexa(ssl.CalcHMAC("what do ya want for nothing?", "Jefe", TSSLDgst::dgstSHA256)),
            "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
}

// Without a third argument CalcHash returns hexadecimal in capitals; outBase64 encodes the same
// digest bytes instead.
TEST_F(FachadaSSL, HashOutputsAndInputChecks) {
  ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  EXPECT_EQ(ssl.CalcHash(std::string("abc"), TSSLDgst::dgstSHA1),
            "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(ssl.CalcHash(std::string("abc"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64),
            "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  // A list is hashed as if each line ended in CR LF, the last one included: {"a", "b"} gives the
  // hash of "a\r\nb\r\n". Joining the lines only between them would give another hash.
  EXPECT_EQ(ssl.CalcHash(std::vector<std::string>{"a", "b"}, TSSLDgst::dgstSHA1),
            ssl.CalcHash(std::string("a\r\nb\r\n"), TSSLDgst::dgstSHA1));
  // A null stream and a stream with nothing to read are told apart by their messages. ValidarHash
  // likewise refuses an empty expected hash instead of reporting a mismatch.
  std::istringstream vazio;
  EsperarErro([&] { ssl.CalcHash(static_cast<std::istream*>(nullptr), TSSLDgst::dgstSHA1); },
              "Stream inválido");
  EsperarErro([&] { ssl.CalcHash(&vazio, TSSLDgst::dgstSHA1); }, "Stream vazio");
  EsperarErro([&] { ssl.ValidarHash(std::string("abc"), TSSLDgst::dgstSHA1, ""); }, "Hash vazio");
}

// The first calls run with no back end chosen, so they reach the base classes, whose services
// raise with the class name in the text. The order matters: a back end set earlier would answer in
// their place.
TEST_F(FachadaSSL, BackEndsOfNoneAndTheRefusedOnesRaise) {
  std::string msg;
  EsperarErro([&] { ssl.CalcHash(std::string("a"), TSSLDgst::dgstSHA1); },
              "\"CalcHash\" não suportado em: TDFeSSLCryptClass");
  EsperarErro([&] { ssl.Assinar(teste::NFeTeste(), "NFe", "infNFe"); },
              "TDFeSSLXmlSignClass.Assinar, não implementado");
  EsperarErro([&] { ssl.VerificarAssinatura("<a/>", msg); },
              "\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass");
  EsperarErro([&] { ssl.CertCNPJ(); },
              "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  // The setter itself raises for a back end left out of the build, so the mistake shows at
  // configuration time. Comparing rfind(text, 0) with 0 tests only that the message begins with
  // the text; what follows is left open.
  try {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryCapicom);
    ADD_FAILURE();
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Suporte a libCapicom foi desativado por compilação", 0),
              0u);
  }
  // The refused choice must not stick: the getter still gives the value from before the call.
  EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryNone);
  try {
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec);
    ADD_FAILURE();
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind("Suporte a \"xsXmlSec\" foi desativado por compilação", 0), 0u);
  }
  EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsNone);
  ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  // Setting a path does not look at the disk; the missing file is reported by the load.
  ssl.SetArquivoPFX("/nao/existe.pfx");
  EsperarErro([&] { ssl.CarregarCertificado(); }, "Arquivo: /nao/existe.pfx não encontrado");
  EXPECT_EQ(ssl.HTTPResultCode(), 0);
  // Sending needs the certificate too, so the same file error comes out of Enviar, with no HTTP
  // back end chosen in this test.
  EsperarErro([&] { ssl.Enviar("<a/>", "https://127.0.0.1/", "", "", "", true); },
              "Arquivo: /nao/existe.pfx não encontrado");
}

// Only the first eight digits, the company's base, have to match: 11222333000262 is accepted for a
// certificate of 11222333000181, while 11444777000161 is not. The document number is validated
// before it is compared, so 11222333000182 fails on its check digit although its base is the same.
// Numbers may come punctuated. An empty msg means that no exception is expected.
TEST_F(FachadaSSL, ValidarCNPJCertificado) {
  struct Row {
    const char* name;
    std::string pfx, cnpjDocumento, msg;
  } rows[] = {
      {"same company", c.EmpresaPfx, "11.222.333/0001-81", ""},
      {"another branch of the same company", c.EmpresaPfx, "11222333000262", ""},
      {"another company", c.EmpresaPfx, "11444777000161",
       "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
      {"invalid document CNPJ", c.EmpresaPfx, "11222333000182",
       "Erro CNPJ Documento: Dígito verificador do CNPJ inválido"},
      {"a CPF document is not compared", c.EmpresaPfx, "111.444.777-35", ""},
      {"a CPF certificate signs without comparison", c.CpfPfx, "11444777000161", ""},
      {"a certificate whose CNPJ cannot be read", c.AutoridadePfx, "11444777000161",
       "Não foi possível ler o CNPJ do Certificado Digital"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The same facade serves all rows, so each row also relies on the new file taking the place of
    // the certificate loaded by the row before.
    Carregar(row.pfx);
    if (row.msg.empty())
      EXPECT_NO_THROW(ssl.ValidarCNPJCertificado(row.cnpjDocumento));
    else
      EsperarErro([&] { ssl.ValidarCNPJCertificado(row.cnpjDocumento); }, row.msg);
  }
}

// CR and LF are removed one by one, in pairs, reversed or alone, and nothing is put in their
// place: "x\n\ry" becomes "xy". The long row places a break after 5000 characters, with text still
// to be copied behind it.
TEST(ZEVaVArSSLUtil, BreaksAreTakenOutWhereverTheyStand) {
  const std::pair<std::string, std::string> casos[] = {
      {"", ""},
      {"<a>x</a>", "<a>x</a>"},
      {"<a>x</a>\n", "<a>x</a>"},
      {"\r\n<a>\r\nx\n\ry</a>\r", "<a>xy</a>"},
      {"\n\n\r\r", ""},
      {"a\rb\rc\nd\ne", "abcde"},
      {std::string(5000, 'x') + "\n" + std::string(3, 'y'), std::string(5000, 'x') + "yyy"},
  };
  for (const auto& [texto, esperado] : casos)
    EXPECT_EQ(zevavar_ssl::SemQuebras(texto), esperado) << texto;
}

// These helpers take bare digits: the punctuated number that ValidarCNPJCertificado accepts is
// refused here for its length. Repeated digits need a rule of their own because they satisfy the
// arithmetic. For 11111111111 the first weighted sum is 54, which leaves 10 on division by 11 and
// gives the check digit 1; the second sum is 65, which gives 1 again.
TEST(ZEVaVArSSLUtil, CnpjAndCpfReasons) {
  struct Row {
    const char* name;
    std::string doc, motivo;
    bool cnpj;
  } rows[] = {
      {"valid CNPJ", "11222333000181", "", true},
      {"CNPJ second check digit", "11222333000182", "Dígito verificador do CNPJ inválido", true},
      {"CNPJ first check digit", "11222333000171", "Dígito verificador do CNPJ inválido", true},
      {"CNPJ all equal", "00000000000000", "CNPJ inválido", true},
      {"CNPJ with punctuation", "11.222.333/0001-81", "CNPJ deve ter 14 dígitos", true},
      {"CNPJ short", "1122233300018", "CNPJ deve ter 14 dígitos", true},
      {"valid CPF", "52998224725", "", false},
      {"CPF second check digit", "52998224724", "Dígito verificador do CPF inválido", false},
      {"CPF first check digit", "52998224715", "Dígito verificador do CPF inválido", false},
      {"CPF all equal", "11111111111", "CPF inválido", false},
      {"CPF with punctuation", "529.982.247-25", "CPF deve ter 11 dígitos", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.cnpj) {
      EXPECT_EQ(zevavar_ssl::MotivoCNPJInvalido(row.doc), row.motivo);
      // The yes-or-no function must agree with the reason function: a number is valid exactly when
      // its reason is empty.
      EXPECT_EQ(zevavar_ssl::CNPJValido(row.doc), row.motivo.empty());
    } else {
      EXPECT_EQ(zevavar_ssl::MotivoCPFInvalido(row.doc), row.motivo);
      EXPECT_EQ(zevavar_ssl::CPFValido(row.doc), row.motivo.empty());
    }
  }
}

// The handler gets the text by reference and may leave it alone or replace it with a signed one; a
// change that leaves it unsigned is an error, so such a text is not returned as if signed.
// Comparing with normal works because the same text signed with the same key gives the same
// signature each time.
TEST_F(FachadaSSL, AntesDeAssinarNeverMakesAnUnsignedTextSigned) {
  Carregar(c.EmpresaPfx);
  const std::string nfe = teste::NFeTeste();
  const std::string normal = ssl.Assinar(nfe, "NFe", "infNFe");
  ssl.AntesDeAssinar = [](std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&) {};
  EXPECT_EQ(ssl.Assinar(nfe, "NFe", "infNFe"), normal) << "unchanged: signed as usual";
  ssl.AntesDeAssinar = [](std::string& x, const std::string&, const std::string&,
                          const std::string&, const std::string&, const std::string&) { x += " "; };
  EsperarErro([&] { ssl.Assinar(nfe, "NFe", "infNFe"); },
              "O evento AntesDeAssinar alterou o XML sem assiná-lo");
  // The lambda captures normal by reference, which holds because both live in this test body. Its
  // text already carries a signature, so the facade returns it without signing again.
  ssl.AntesDeAssinar = [&](std::string& x, const std::string&, const std::string&,
                           const std::string&, const std::string&,
                           const std::string&) { x = normal; };
  EXPECT_EQ(ssl.Assinar(nfe, "NFe", "infNFe"), normal) << "the handler signed it itself";
}

// The declaration here is written with a lower-case utf-8, so rewriting it in a standard form
// would show. The five extra characters compared are "<NFe ", which proves that nothing slips in
// between the declaration and the root.
TEST_F(FachadaSSL, InputDeclarationIsKeptExactly) {
  Carregar(c.EmpresaPfx);
  std::string nfe = teste::NFeTeste(1, false);
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  std::string r = ssl.Assinar(decl + nfe, "NFe", "infNFe");
  EXPECT_EQ(r.substr(0, decl.size() + 5), decl + "<NFe ");
}

// The name is the CN up to the colon, and the number is read from the digits after it. A number
// with wrong check digits is dropped while the name stays. The CNPJ field also receives a CPF when
// eleven digits follow the colon. Reading stops at fourteen digits, so 11222333000181999 yields
// 11222333000181.
TEST_F(FachadaSSL, NamesDeriveCompanyCnpjAndAuthority) {
  struct Row {
    const char* name;
    std::string subject, razao, cnpj;
  } rows[] = {
      {"CN with colon and valid CNPJ", "C=BR, O=ICP-Brasil, CN=MERCADO EXEMPLO:11222333000181",
       "MERCADO EXEMPLO", "11222333000181"},
      {"wrong check digits", "C=BR, O=ICP-Brasil, CN=MERCADO EXEMPLO:11222333000182",
       "MERCADO EXEMPLO", ""},
      {"CN without colon", "CN=MERCADO EXEMPLO, O=ICP-Brasil", "MERCADO EXEMPLO", ""},
      {"CPF after the colon", "CN=FULANO:11144477735", "FULANO", "11144477735"},
      {"punctuated CNPJ", "C=BR, CN=EMPRESA PONTUADA:06.157.250/0001-16, OU=PJ", "EMPRESA PONTUADA",
       "06157250000116"},
      {"punctuated CPF", "CN=FULANO: 111.444.777-35, OU=PF", "FULANO", "11144477735"},
      {"digits past the fourteenth are not read", "CN=MERCADO:11222333000181999", "MERCADO",
       "11222333000181"},
      {"no CN", "O=ICP-Brasil, C=BR", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TDadosCertificado d;
    d.SetSubjectName(row.subject);
    EXPECT_EQ(d.RazaoSocial, row.razao);
    EXPECT_EQ(d.CNPJ, row.cnpj);
  }
  // In the issuer's CN, "RFB" and what follows it are cut: "AC EXEMPLO RFB G5" gives "AC EXEMPLO".
  // A generation mark without "RFB", as in "AC EXEMPLO G2", stays. The second call must replace
  // the first result.
  TDadosCertificado d;
  d.SetIssuerName("CN=AC EXEMPLO RFB G5, OU=Secretaria, O=ICP-Brasil");
  EXPECT_EQ(d.Certificadora, "AC EXEMPLO");
  d.SetIssuerName("CN=AC EXEMPLO G2, O=ICP-Brasil");
  EXPECT_EQ(d.Certificadora, "AC EXEMPLO G2");
}

// No signing back end is set, so this reference gives the base class, whose text helpers work
// without a certificate even though its Assinar raises.
TEST_F(FachadaSSL, SigningServicesOfTheBase) {
  TDFeSSLXmlSignClass& base = ssl.SSLXmlSignClass();
  std::string dois = "<lote><NFe Id=\"NFe1\"><a>1</a></NFe><NFe><a>2</a></NFe></lote>";
  // The template goes in before the last closing tag of the element, so in a batch of two it lands
  // in the second NFe. The reference takes the first Id found, "NFe1", which here belongs to the
  // other NFe. The text before the insertion point is unchanged, which is why its position can be
  // compared with one in the input.
  std::string r = base.InserirModeloAssinatura(dois, false, "", "", "NFe");
  EXPECT_EQ(r.find("<Signature"), dois.rfind("</NFe>"));
  EXPECT_NE(r.find("<Reference URI=\"#NFe1\">"), std::string::npos);
  EsperarErro([&] { base.InserirModeloAssinatura("<a></a>", false, "", "", "NFe"); },
              "Não encontrei final do elemento: </NFe>");

  std::string duas =
      "<?xml version=\"1.0\"?>\r\n<NFe><Signature><SignatureValue>AB CD</SignatureValue><KeyInfo>"
      "<X509Data><X509Certificate>CADEIA</X509Certificate><X509Certificate>FOLHA"
      "</X509Certificate></X509Data></KeyInfo></Signature></NFe>";
  // The result loses the XML declaration and the blanks inside SignatureValue, and keeps a single
  // X509Certificate. With an empty second argument the last certificate of the list stays, here
  // FOLHA; otherwise the one given replaces them all.
  EXPECT_EQ(base.CompletarXMLAssinado(duas, ""),
            "<NFe><Signature><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data>"
            "<X509Certificate>FOLHA</X509Certificate></X509Data></KeyInfo></Signature></NFe>");
  EXPECT_EQ(base.CompletarXMLAssinado(duas, "MEU"),
            "<NFe><Signature><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data>"
            "<X509Certificate>MEU</X509Certificate></X509Data></KeyInfo></Signature></NFe>");

  // The algorithm is recognised by the part of the URI after "#": "rsa-sha256" is mapped to its
  // digest, and the unknown "rsa-md5" is quoted in the error. Text without a SignatureMethod gets
  // a different message.
  EXPECT_EQ(
      base.LerAlgoritmoAssinatura(
          "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />"),
      TSSLDgst::dgstSHA256);
  EsperarErro(
      [&] {
        base.LerAlgoritmoAssinatura(
            "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-md5\" />");
      },
      "Digest Algorithm, \"rsa-md5\" não suportado");
  EsperarErro([&] { base.LerAlgoritmoAssinatura("<Signature/>"); },
              "Não foi possivel recuperar o \"Digest Algorithm\" do XML");
}

// An engine that answers every GET with a fixed status and body, counting the requests.
struct TDownloadFalso : IDFeSSLHttpEngine {
  // The facade creates engines through the factory, so a test never holds the instance; static
  // members let it prepare the answer beforehand and read the count afterwards. They outlive each
  // test, so whatever a test depends on has to be set again.
  static inline int status = 200;
  static inline std::string corpo;
  static inline int pedidos = 0;
  // Starts as true so that a false reading can only come from a request made while the facade had
  // switched its certificate off.
  static inline bool comCertificado = true;
  TDFeSSL& ssl;
  explicit TDownloadFalso(TDFeSSL& s) : ssl(s) {}
  void Clear() override {}
  // The flag is sampled during the request because the facade restores its setting afterwards; a
  // check from the test alone would see only the restored value.
  void HTTPMethod(const std::string&, const std::string&) override {
    ++pedidos;
    comCertificado = ssl.UseCertificateHTTP();
  }
  std::string Enviar(const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&, bool) override {
    return {};
  }
  std::string EnviarPorThread(const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&) override {
    return {};
  }
  void SetDataReq(const std::string&) override {}
  std::string DataResp() const override { return corpo; }
  int HTTPResultCode() const override { return status; }
  int InternalErrorCode() const override { return 0; }
};

// Adds a cache path and the fake engine to the base fixture. Status and request count are reset
// here, while each test sets corpo itself before its first load.
struct DownloadPFX : FachadaSSL {
  std::string cache;
  void SetUp() override {
    // The factory belongs to the class, not to this ssl object, so it also serves the other
    // facades the tests create. That is also why TearDown must put the real one back: a later test
    // in the same process would otherwise get the fake engine.
    TDFeSSL::DefinirFabricaHttp(
        [](TDFeSSL& s, TSSLHttpLib) { return std::make_unique<TDownloadFalso>(s); });
    TDownloadFalso::status = 200;
    TDownloadFalso::pedidos = 0;
    cache = c.Pasta + "/cache/sub/certificado.pfx";
    // Neither the cache file nor its folder exists at the start, so a first load has to create
    // cache/sub as well.
    teste::Executar("rm -rf " + c.Pasta + "/cache");
  }
  void TearDown() override { InstalarFabricaHttpDFe(); }
  // The file is set before the URL, the order in which both are kept and the file becomes the
  // download's cache.
  void Preparar() {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    ssl.SetArquivoPFX(cache);
    ssl.SetURLPFX("https://127.0.0.1/certificado.pfx");
    ssl.SetSenha(c.Senha);
  }
  // Moves the access and modification times back by whole days of 86400 seconds, so a test can age
  // the cache without waiting. The array holds the access time first and the modification time
  // second.
  void DataDoArquivo(const std::string& arq, int diasAtras) {
    struct timeval t[2];
    gettimeofday(&t[0], nullptr);
    t[0].tv_sec -= diasAtras * 86400L;
    t[1] = t[0];
    utimes(arq.c_str(), t);
  }
};

TEST_F(DownloadPFX, FirstLoadDownloadsAndKeepsTheCache) {
  TDownloadFalso::corpo = teste::LerArquivo(c.EmpresaPfx);
  Preparar();
  // Nothing has been loaded yet; asking for the CNPJ sets off the download, the writing of the
  // cache and the reading of the certificate.
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_EQ(TDownloadFalso::pedidos, 1);
  EXPECT_FALSE(TDownloadFalso::comCertificado) << "the download presents no certificate";
  EXPECT_TRUE(ssl.UseCertificateHTTP()) << "and the setting comes back";
  EXPECT_EQ(teste::LerArquivo(cache), TDownloadFalso::corpo);
  // a certificate far from expiry is taken from the cache
  TDFeSSL outro;
  // A second facade is needed because the first already holds the certificate in memory and would
  // not look at the file again.
  outro.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  outro.SetArquivoPFX(cache);
  outro.SetURLPFX("https://127.0.0.1/certificado.pfx");
  outro.SetSenha(c.Senha);
  // The file is made 30 days old, so age alone must not cause a download; the count stays at 1
  // because the certificate itself is far from expiry.
  DataDoArquivo(cache, 30);
  EXPECT_EQ(outro.CertCNPJ(), "11222333000181");
  EXPECT_EQ(TDownloadFalso::pedidos, 1);
}

// Two conditions must both hold for a refresh: the cached certificate is expired or near it, and
// the file was not written today. The second one limits a certificate that stays expired to one
// request a day.
TEST_F(DownloadPFX, ExpiringCacheIsRefreshedOnceADay) {
  teste::Executar("mkdir -p " + c.Pasta + "/cache/sub && cp " + c.ExpiradoPfx + " " + cache);
  TDownloadFalso::corpo = teste::LerArquivo(c.EmpresaPfx);
  Preparar();
  // The year 1999 shows that the expired certificate from the cache is still handed out when no
  // download is due.
  EXPECT_EQ(ssl.CertDataVenc().Year(), 1999) << "written today: no download";
  EXPECT_EQ(TDownloadFalso::pedidos, 0);

  DataDoArquivo(cache, 1);
  // A new facade again, since ssl keeps the expired certificate loaded. No HTTP back end is chosen
  // on this one, yet the download still goes through the factory.
  TDFeSSL novo;
  novo.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  novo.SetArquivoPFX(cache);
  novo.SetURLPFX("https://127.0.0.1/certificado.pfx");
  novo.SetSenha(c.Senha);
  EXPECT_GT(novo.CertDataVenc().Year(), 2026) << "written yesterday: downloaded again";
  EXPECT_EQ(TDownloadFalso::pedidos, 1);
  EXPECT_EQ(teste::LerArquivo(cache), TDownloadFalso::corpo);
}

// A 404 is reported with its number and the address. Status 202 counts as success, so there the
// body is judged, and an empty body and one that is no certificate share a message. Each row uses
// a new facade, so no state of a failed load carries over.
TEST_F(DownloadPFX, DownloadFailures) {
  struct Row {
    const char* name;
    int status;
    std::string corpo, msg;
  } rows[] = {
      {"status outside 200-202", 404, "x",
       "Http erro 404, baixando Certificado de https://127.0.0.1/certificado.pfx"},
      {"empty body", 200, "", "Certificado obtido de https://127.0.0.1/certificado.pfx é inválido"},
      {"not a certificate", 202, "lixo",
       "Certificado obtido de https://127.0.0.1/certificado.pfx é inválido"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TDownloadFalso::status = row.status;
    TDownloadFalso::corpo = row.corpo;
    TDFeSSL s;
    s.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    s.SetArquivoPFX(cache);
    s.SetURLPFX("https://127.0.0.1/certificado.pfx");
    s.SetSenha(c.Senha);
    EsperarErro([&] { s.CarregarCertificado(); }, row.msg);
  }
}

// The cache is written like every other file: whole or not at all, and a failure is reported.
TEST_F(DownloadPFX, CacheIsWrittenWholeAndAFailureReported) {
  TDownloadFalso::corpo = teste::LerArquivo(c.EmpresaPfx);
  Preparar();
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_EQ(teste::LerArquivo(cache), TDownloadFalso::corpo);
  // The folder was created by this load, so a single entry means that only the cache itself is
  // left there.
  int arquivos = 0;
  for (const auto& e : std::filesystem::directory_iterator(c.Pasta + "/cache/sub")) {
    (void)e;
    ++arquivos;
  }
  EXPECT_EQ(arquivos, 1) << "no temporary file is left beside the cache";

  // a folder that cannot be made: a file stands where it should be
  teste::Executar("rm -rf " + c.Pasta + "/cache && mkdir -p " + c.Pasta + "/cache && touch " +
                  c.Pasta + "/cache/sub");
  TDFeSSL s;
  s.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  s.SetArquivoPFX(cache);
  s.SetURLPFX("https://127.0.0.1/certificado.pfx");
  s.SetSenha(c.Senha);
  // The message ends with the system's reason in parentheses. Putting a plain file where the
  // folder belongs makes the write fail for any user, root included, which removing permissions
  // would not do.
  EsperarErro([&] { s.CarregarCertificado(); },
              "Não foi possível gravar o arquivo: " + cache + " (Not a directory)");
}

// The cache holds an expired certificate of one company and is a day old, so a download is due.
// What arrives belongs to another company and must be refused, although it is a readable
// certificate. The count of 1 shows that the refusal does not lead to another request.
TEST_F(DownloadPFX, AnotherCompanysCertificateIsRefused) {
  teste::Executar("mkdir -p " + c.Pasta + "/cache/sub && cp " + c.ExpiradoPfx + " " + cache);
  DataDoArquivo(cache, 1);
  TDownloadFalso::corpo = teste::LerArquivo(c.OutraEmpresaPfx);
  Preparar();
  EsperarErro(
      [&] { ssl.CarregarCertificado(); },
      "CNPJ do Certificado obtido de https://127.0.0.1/certificado.pfx é diferente do CNPJ atual");
  EXPECT_EQ(TDownloadFalso::pedidos, 1);
}

// Both signing back ends give the same verdict, and the same text, on every signature they can
// read: a tampered or wrapped document, a certificate of another company or of no trusted
// authority. What the signature object itself refuses comes after its prefix in the MSXML back
// end, as the verifiers' contracts say.
TEST_F(FachadaSSL, BothBackEndsGiveTheSameVerdicts) {
  // All documents are signed here, before the loop, with the libxml2 back end that Carregar
  // selects. Both verifiers then see identical text, so a difference in verdict can only come from
  // the verifier.
  Carregar(c.EmpresaPfx);
  const std::string nfe = teste::NFeTeste(2);
  const std::string assinado = ssl.Assinar(nfe, "NFe", "infNFe");
  // The request names 11444777000161 but is signed with the certificate of 11222333000181, so it
  // must be refused. The reply below carries the same mismatch and must pass.
  const std::string inutilizacao = ssl.Assinar(
      "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut "
      "Id=\"ID1\"><CNPJ>11444777000161</CNPJ></infInut></inutNFe>",
      "inutNFe", "infInut");
  // a reply is signed by the authority, though it names the issuer
  const std::string resposta = ssl.Assinar(
      "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut "
      "Id=\"ID1\"><CNPJ>11444777000161</CNPJ></infInut></retInutNFe>",
      "retInutNFe", "infInut");
  Carregar(c.OutraEmpresaPfx);
  const std::string deOutra = ssl.Assinar(nfe, "NFe", "infNFe");
  // a whole-document signature (no element carries the Id attribute asked for), which xmlsec1
  // takes for a sound one
  const std::string inteiro = ssl.Assinar(nfe, "NFe", "", "", "", "", "Nenhum");
  // Stops the test if the signature did not come out as a whole-document one, since the checks
  // that follow would then prove nothing about that case.
  ASSERT_EQ(teste::Contar(inteiro, "<Reference URI=\"\">"), 1u);
  teste::GravarArquivo(c.Pasta + "/inteiro.xml", inteiro);
  EXPECT_NO_THROW(teste::Executar("xmlsec1 --verify --trusted-pem " + c.CaCrt + " " + c.Pasta +
                                  "/inteiro.xml"));
  // an e-CPF: for a company, and for its holder as the issuer (a rural producer)
  const std::string emitCNPJ = "<emit><CNPJ>11222333000181</CNPJ>";
  // The issuer's CNPJ is swapped for the CPF of the e-CPF's holder before signing. The signature
  // is therefore sound, and only the comparison of issuer and certificate decides the verdict.
  const std::string deCPF = teste::Substituir(nfe, emitCNPJ, "<emit><CPF>11144477735</CPF>");
  Carregar(c.CpfPfx);
  const std::string cpfParaEmpresa = ssl.Assinar(nfe, "NFe", "infNFe");
  const std::string cpfDoTitular = ssl.Assinar(deCPF, "NFe", "infNFe");
  const std::string cpfDeOutro = ssl.Assinar(
      teste::Substituir(nfe, emitCNPJ, "<emit><CPF>52998224725</CPF>"), "NFe", "infNFe");
  Carregar(c.EmpresaPfx);
  const std::string empresaParaCPF = ssl.Assinar(deCPF, "NFe", "infNFe");
  // a certificate whose subject alone carries the CNPJ, punctuated
  Carregar(c.PontuadoPfx);
  const std::string pontuado = ssl.Assinar(
      teste::Substituir(nfe, emitCNPJ, "<emit><CNPJ>06157250000116</CNPJ>"), "NFe", "infNFe");

  const std::string id = "NFe" + teste::ChaveNFeTeste();
  const size_t ini = assinado.find("<infNFe");
  // The 9 and the 12 further down are the lengths of "</infNFe>" and "</Signature>", so both cuts
  // include the closing tag and can be pasted back into a document whole.
  const std::string inf = assinado.substr(ini, assinado.find("</infNFe>") + 9 - ini);
  // The forged element differs from the signed one only in its total, 2.00 instead of 20.00, and
  // keeps its Id unless a row replaces it.
  const std::string forjado = teste::Substituir(inf, "<vNF>20.00</vNF>", "<vNF>2.00</vNF>");
  const size_t sig = assinado.find("<Signature ");
  const std::string assinatura = assinado.substr(sig, assinado.find("</Signature>") + 12 - sig);
  using teste::Substituir;

  const std::string pastas = c.Pasta + "/acs-";
  // Three folders of authorities: an empty one, for which no chain is checked; one with the
  // authority that issued the test certificates; and one with an unrelated self-signed authority.
  // The last must give a chain error, so its .pem file has to be read just as the .crt is; if it
  // were ignored, the folder would count as empty and the row would pass.
  const std::string vazia = pastas + "vazia", confiavel = pastas + "confiavel",
                    estranha = pastas + "estranha";
  teste::Executar("rm -rf " + pastas + "* && mkdir -p " + vazia + " " + confiavel + " " + estranha);
  teste::Executar("cp " + c.CaCrt + " " + confiavel + "/ac.crt");
  teste::Executar(
      "openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj '/CN=OUTRA AC' -keyout " +
      estranha + "/ac.key -out " + estranha + "/ac.pem 2>/dev/null");
  teste::Executar("rm " + estranha + "/ac.key");

  const std::string kObjeto = "Erro ao verificar assinatura do arquivo: ";
  const std::string kNaoAponta =
      "A Reference URI da Assinatura não aponta para o elemento \"infNFe\"";
  // Each row changes the signed text by replacement, so the signature stays the original one
  // unless the row is about the signature itself. In the first wrapping row, for example, the true
  // element still exists with its Id and a matching digest, but inside a wrapper, while the forged
  // one sits where a reader would look. An empty msg means the signature must be accepted.
  const struct {
    const char* name;
    std::string xml, pasta, msg;
    bool doObjeto;  // refused by the signature object: the MSXML back end prefixes its text
  } rows[] = {
      {"issuer's certificate, no folder", assinado, "", "", false},
      {"issuer's certificate, empty folder: no chain check", assinado, vazia, "", false},
      {"issuer's certificate, chain to a trusted authority", assinado, confiavel, "", false},
      {"issuer's certificate, chain to no trusted authority", assinado, estranha,
       "Certificado da Assinatura não leva a uma Autoridade Certificadora confiável: unable to get "
       "local issuer certificate",
       false},
      {"another company's certificate", deOutra, "",
       "CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital", false},
      {"another company's whole-document signature (URI \"\")", inteiro, "", kNaoAponta, false},
      {"an e-CPF for a company", cpfParaEmpresa, "",
       "CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital", false},
      {"an e-CPF for its holder", cpfDoTitular, "", "", false},
      {"an e-CPF for another holder", cpfDeOutro, "",
       "CPF do Emitente difere do CPF do Certificado Digital", false},
      {"a company's certificate for a CPF issuer", empresaParaCPF, "",
       "CPF do Emitente difere do CPF do Certificado Digital", false},
      {"a CNPJ punctuated in the certificate's subject", pontuado, "", "", false},
      {"a voiding request of another company", inutilizacao, "",
       "CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital", false},
      {"a reply naming another company", resposta, "", "", false},
      {"content of the signed element altered",
       Substituir(assinado, "<vNF>20.00</vNF>", "<vNF>2.00</vNF>"), "",
       "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado", true},
      {"signature value altered (digest intact)",
       Substituir(assinado, "<SignatureValue>", "<SignatureValue>AAAA"), "",
       "Assinatura inválida: SignatureValue não confere", true},
      {"a copy of the signed element after the signature, under another Id",
       Substituir(assinado, "</Signature>", "</Signature>" + Substituir(forjado, id, "NFe1")), "",
       "Elemento \"infNFe\" repetido no documento", true},
      {"a copy of the signed element after the signature, without Id",
       Substituir(assinado, "</Signature>",
                  "</Signature>" + Substituir(forjado, " Id=\"" + id + "\"", "")),
       "", "Elemento \"infNFe\" repetido no documento", true},
      {"a second Signature group", Substituir(assinado, "</NFe>", assinatura + "</NFe>"), "",
       "Documento com mais de uma Assinatura", true},
      {"wrapping: signed element moved into a wrapper, a forged one in its place",
       Substituir(Substituir(assinado, inf, Substituir(forjado, id, "NFe1")), "</Signature>",
                  "</Signature><wrapper>" + inf + "</wrapper>"),
       "", kNaoAponta, false},
      {"wrapping: forged element before the signed one, same Id",
       Substituir(assinado, inf, forjado + inf), "", "Id " + id + " repetido no documento", true},
      {"wrapping: another infNFe before the signed one",
       Substituir(assinado, inf, Substituir(forjado, id, "NFe1") + inf), "", kNaoAponta, false},
      {"wrapping: reference to another element than infNFe",
       Substituir(Substituir(assinado, "<ide>", "<ide Id=\"ide1\">"), "URI=\"#" + id + "\"",
                  "URI=\"#ide1\""),
       "", kNaoAponta, false},
      {"reference to the root, where the signature stands",
       Substituir(Substituir(assinado, "<NFe ", "<NFe Id=\"raiz\" "), "URI=\"#" + id + "\"",
                  "URI=\"#raiz\""),
       "", kNaoAponta, false},
  };
  for (const TSSLXmlSignLib lib : {TSSLXmlSignLib::xsLibXml2, TSSLXmlSignLib::xsMsXml}) {
    const bool msxml = lib == TSSLXmlSignLib::xsMsXml;
    // Only the verifier changes between the two passes. The certificate loaded last stays in place
    // and plays no part in the expected verdicts, which follow the certificate inside each
    // document.
    ssl.SetSSLXmlSignLib(lib);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(msxml ? "MSXML: " : "libxml2: ") + row.name);
      ssl.SetPastaACs(row.pasta);
      // The voiding rows sign infInut instead of infNFe; the name passed must match, as the
      // verifier checks that the reference points to that element.
      const std::string infElement =
          row.xml.find("<infInut") != std::string::npos ? "infInut" : "infNFe";
      // Filled beforehand so that an accepted signature has to clear the message, not merely leave
      // it untouched.
      std::string msg = "x";
      EXPECT_EQ(ssl.VerificarAssinatura(row.xml, msg, infElement), row.msg.empty());
      EXPECT_EQ(msg, (msxml && row.doObjeto ? kObjeto : "") + row.msg);
    }
  }
}

}  // namespace
