/*
 * Exercises the certificate-store back end through the facade TDFeSSL, and calls
 * PFXDataToCertContextWinApi, ExportCertStoreToPFXData and GetProviderInfo directly where the
 * facade would hide the detail. One fixture fills a folder that plays the system store, the other
 * prepares a SoftHSM token. The store folder, the selection callback and the PKCS#11 module are
 * set process-wide, outside a facade, so the fixtures set or restore them around each test. Within
 * a test the order of steps matters: serial number, store name and password stay in the facade
 * until changed, and later expectations build on them.
 */
#include "dfe/core/ZEVaVArWinCrypt.h"

#include <gtest/gtest.h>

#include <functional>

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/testsupport/AssinaturaTeste.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/NFeTeste.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/TokenPKCS11.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/crypto/testsupport/TokenTeste.h"

namespace {

using teste::EsperarErro;

// A current-user store "My" holding a PFX, an e-CPF PFX, a PEM with its key and a certificate
// without key.
struct StoreWinCrypt : ::testing::Test {
  const teste::TCertificadosTeste& c = teste::Certificados();
  TDFeSSL ssl;
  std::string pasta;
  void SetUp() override {
    pasta = c.Pasta + "/store";
    std::string my = pasta + "/My";
    // The folder is emptied first because the path is the same for each test; a file left by an
    // earlier run would change the listing.
    teste::Executar("rm -rf " + pasta + " && mkdir -p " + my);
    teste::Executar("cp " + c.EmpresaPfx + " " + my + "/empresa.pfx");
    teste::Executar("cp " + c.CpfPfx + " " + my + "/ecpf.p12");
    std::string d = c.PastaCertificados + "/";
    // Certificate and key go into one PEM file, which is how this store entry comes to have a
    // private key without a PFX.
    teste::GravarArquivo(my + "/semcnpj.pem", teste::LerArquivo(d + "semcnpj.crt") +
                                                  teste::LerArquivo(d + "semcnpj.key"));
    // Only the certificate is copied, so serial 3344 can be found and listed but has no key to
    // sign or export with.
    teste::Executar("cp " + d + "outra.crt " + my + "/outra.crt");
    TCertStore::DefinirPasta(pasta);
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    ssl.SetSenha(c.Senha);
  }
  // The callback set by a test captures that test's locals by reference, so it must not outlive
  // the test; clearing it here also happens when an assertion fails.
  void TearDown() override { TCertStore::DefinirSelecao(nullptr); }
};

TEST_F(StoreWinCrypt, FindsBySerialNumberWithTheSameDataAsTheOpenSSLBackEnd) {
  TDFeSSL openssl;
  openssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  openssl.SetArquivoPFX(c.EmpresaPfx);
  openssl.SetSenha(c.Senha);
  // Lower case and blanks are accepted: "0a 02 01" is looked up and reported as "0A0201". No
  // explicit load follows, as reading a Cert field loads the certificate on demand.
  ssl.SetNumeroSerie("0a 02 01");
  EXPECT_EQ(ssl.CertNumeroSerie(), "0A0201");
  openssl.CarregarCertificado();
  EXPECT_EQ(ssl.DadosCertificado().ThumbPrint, openssl.DadosCertificado().ThumbPrint);
  EXPECT_EQ(ssl.CertCNPJ(), openssl.CertCNPJ());
  EXPECT_EQ(ssl.CertRazaoSocial(), openssl.CertRazaoSocial());
  EXPECT_EQ(ssl.CertCertificadora(), openssl.CertCertificadora());
  EXPECT_EQ(ssl.CertDataVenc(), openssl.CertDataVenc());
  EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA1);
  EXPECT_EQ(ssl.SSLCryptClass().Versao(), "crypt32.dll 1.0.0.0");

  // The signature is made from the store's key and checked by both back ends, which shows that
  // they hold the same key pair and agree on the signature's byte format.
  std::string sig =
      ssl.CalcHash(std::string("dados"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
  EXPECT_TRUE(openssl.ValidarHash(std::string("dados"), TSSLDgst::dgstSHA256, sig, true));
  EXPECT_TRUE(ssl.ValidarHash(std::string("dados"), TSSLDgst::dgstSHA256, sig, true));
  std::string d = ssl.CalcHash(std::string("dados"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary);
  // A SHA-1 digest has 20 bytes; with "x" in front it has 21. The mismatch must come back as
  // false, not as an exception.
  EXPECT_FALSE(ssl.ValidarHash(std::string("dados"), TSSLDgst::dgstSHA1, "x" + d));
}

// The first significant byte, C0, has its top bit set, so DER puts a 00 before it to keep the
// integer positive. The lookup expects that byte: "00C0FFEE", not "C0FFEE".
TEST_F(StoreWinCrypt, SerialNumbersKeepTheSignByteAsTheStoreKeepsThem) {
  ssl.SetNumeroSerie("00C0FFEE");
  EXPECT_EQ(ssl.CertCNPJ(), "11144477735");
  EXPECT_EQ(ssl.CertRazaoSocial(), "FULANO DE TAL");
}

TEST_F(StoreWinCrypt, ErrorsOfTheStore) {
  ssl.SetNumeroSerie("FFFF");
  EsperarErro([&] { ssl.CarregarCertificado(); }, "Certificado Série: \"FFFF\", não encontrado!");
  ssl.SetStoreName("Nada");
  // Serial FFFF is still set, yet the error names the store: opening it comes before the search.
  EsperarErro([&] { ssl.CarregarCertificado(); },
              "TDFeWinCrypt. Erro ao abrir StoreName: Nada Location: 2");
  // The store name is put back because the key check below needs a store that opens.
  ssl.SetStoreName("My");
  // The facade still holds the serial that cannot be found, so this message also shows that an
  // unsupported digest is refused before a certificate is needed.
  EsperarErro([&] { ssl.CalcHash(std::string("a"), TSSLDgst::dgstRMD160); },
              "Digest dgstRMD160 não suportado em TDFeWinCrypt");
  // a certificate without key: unknown kind, cannot sign
  ssl.SetNumeroSerie("3344");
  EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcDesconhecido);
  EsperarErro(
      [&] { ssl.CalcHash(std::string("a"), TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa, true); },
      "Falha em obter Provedor de Criptografia do Certificado. Erro: 8009200B , erro: $8009200B");
}

TEST_F(StoreWinCrypt, ListsAndSelectsThroughTheCallback) {
  ssl.LerCertificadosStore();
  std::vector<std::string> series;
  for (const auto& d : ssl.ListaCertificados()) series.push_back(d.NumeroSerie);
  // Sorted so that the comparison does not depend on the order in which the folder is read. The
  // order is that of text: "00C0FFEE" precedes "0A0201" because '0' is less than 'A'.
  std::sort(series.begin(), series.end());
  EXPECT_EQ(series, (std::vector<std::string>{"00C0FFEE", "0A0201", "3344", "7F1E"}));

  EXPECT_EQ(ssl.SelecionarCertificado(), "") << "no callback: nothing chosen";
  EXPECT_FALSE(ssl.CertificadoLido());
  std::string titulo;
  TCertStore::DefinirSelecao([&](const std::vector<TCertContextPtr>& certs, const std::string& t,
                                 const std::string&) -> TCertContextPtr {
    titulo = t;
    for (const auto& x : certs)
      if (x->NumeroSerie() == "7F1E") return x;
    return nullptr;
  });
  // Choosing does more than return the serial: the certificate becomes the loaded one and its
  // serial the facade's, as the next expectations check.
  EXPECT_EQ(ssl.SelecionarCertificado(), "7F1E");
  EXPECT_EQ(titulo, "Selecione um Certificado");
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.NumeroSerie(), "7F1E");
  EXPECT_EQ(ssl.CertCNPJ(), "11444777000161") << "PEM with key, CNPJ from the otherName";
}

TEST_F(StoreWinCrypt, KeysLeaveOnlyUnderAPassword) {
  ssl.SetNumeroSerie("0A0201");
  std::string pfx = ssl.SSLCryptClass().CertPFXData();
  std::string arq = c.Pasta + "/exportado.pfx";
  teste::GravarArquivo(arq, pfx);
  // The facade's password is also the one that protects the exported bytes, so openssl opens the
  // file with it and fails with an empty one.
  EXPECT_NO_THROW(
      teste::Executar("openssl pkcs12 -in " + arq + " -noout -passin pass:'" + c.Senha + "'"));
  EXPECT_THROW(teste::Executar("openssl pkcs12 -in " + arq + " -noout -passin pass:"),
               std::runtime_error);

  // The password is cleared before the certificate is changed, so the export fails for want of a
  // password while the key itself is readable.
  ssl.SetSenha("");
  ssl.SetNumeroSerie("7F1E");  // a PEM key opens without password
  EsperarErro(
      [&] { ssl.SSLCryptClass().CertPFXData(); },
      "ExportCertStoreToPFXData: Senha não informada, a Chave Privada não é exportada sem senha");

  // The pointer arrives as void* and is a TCertContext* owned by the back end: it must not be
  // deleted, and the flag changed below belongs to the loaded certificate itself.
  auto* ctx = static_cast<TCertContext*>(ssl.CertContextWinApi());
  ctx->ChaveExportavel = false;
  try {
    // A password is given here, so the refusal can come only from the key's flag and not from the
    // empty-password check.
    ExportCertStoreToPFXData(*ctx, "x");
    ADD_FAILURE();
  } catch (const EZEVaVArExceptionNoPrivateKey& e) {
    EXPECT_EQ(std::string(e.what()), "Certificado não permite Exportar Chave Privada.");
  }
}

TEST_F(StoreWinCrypt, PfxImportChecksWhatTheStoreChecks) {
  std::unique_ptr<TCertStore> store;
  TCertContextPtr ctx;
  EsperarErro([&] { PFXDataToCertContextWinApi("nada", c.Senha, store, ctx); },
              "PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
  EsperarErro(
      [&] {
        PFXDataToCertContextWinApi(teste::LerArquivo(c.EmpresaPfxLegado), "errada", store, ctx);
      },
      "PFXDataToCertContextWinApi: Senha informada está errada");
  // The same store and context variables are used again after two failed imports, so a failure
  // must leave them fit for a new call.
  PFXDataToCertContextWinApi(teste::LerArquivo(c.EmpresaPfxLegado), c.Senha, store, ctx);
  // An assertion that stops the test, because the context is dereferenced just below.
  ASSERT_TRUE(ctx);
  int tipo;
  std::string container, provedor;
  GetProviderInfo(*ctx, tipo, container, provedor);
  EXPECT_EQ(tipo, 24);
  EXPECT_FALSE(container.empty());
}

// The smart-card store over a SoftHSM token holding the company's key and certificate.
struct TokenWinCrypt : ::testing::Test {
  const teste::TCertificadosTeste& c = teste::Certificados();
  TDFeSSL ssl;
  void SetUp() override {
    teste_token::Token(c.EmpresaKey, c.EmpresaCrt);
    pkcs11::DefinirModulo(teste_token::kModuloSoftHSM);
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetStoreLocation(TSSLStoreLocation::slSmartCard);
  }
  // Some tests point the process at another module; restoring it here keeps that from reaching the
  // next test even when one stops early.
  void TearDown() override { pkcs11::DefinirModulo(teste_token::kModuloSoftHSM); }
};

// No password is set: the certificates on a token are readable without a login, and the PIN is
// needed for the key alone.
TEST_F(TokenWinCrypt, ListsTheTokensCertificatesWithoutThePin) {
  ssl.LerCertificadosStore();
  ASSERT_EQ(ssl.ListaCertificados().Count(), 1);
  EXPECT_EQ(ssl.ListaCertificados()[0].NumeroSerie, "0A0201");
  EXPECT_EQ(ssl.ListaCertificados()[0].CNPJ, "11222333000181");
}

TEST_F(TokenWinCrypt, ThePinOpensTheKeyTheTokenSignsAndTheKeyStaysThere) {
  ssl.SetNumeroSerie("0a 02 01");
  ssl.SetSenha(teste_token::kPin);
  EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA3);
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_EQ(ssl.Senha(), teste_token::kPin) << "a PIN that opened the card is kept";

  TDFeSSL pfx;  // the same key as a file, to check the token's signature against
  pfx.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  pfx.SetArquivoPFX(c.EmpresaPfx);
  pfx.SetSenha(c.Senha);
  std::string sig =
      ssl.CalcHash(std::string("dados"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
  // Both sides use the same RSA key, so equal bytes are expected, a stronger check than verifying
  // the signature.
  EXPECT_EQ(sig, pfx.CalcHash(std::string("dados"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary,
                              true))
      << "PKCS#1 v1.5 is deterministic";

  const std::string arquivo = c.Pasta + "/nfe-token.xml";
  // The signed element's digest is computed in software; the canonical SignedInfo is what goes
  // through CalcHash with the key, and so to the token.
  teste::GravarArquivo(arquivo, ssl.Assinar(teste::NFeTeste(2), "NFe", "infNFe"));
  EXPECT_NO_THROW(teste::VerificarNFeComXmlsec1(arquivo));

  // The facade's password is set to the PIN at this point, so the refusal is about the token key
  // and not about a missing password.
  EXPECT_THROW(ssl.SSLCryptClass().CertPFXData(), EZEVaVArExceptionNoPrivateKey);
  // unloading ends the login: the key is reached again only through the PIN
  ssl.SetSenha("");
  EsperarErro(
      [&] { ssl.CalcHash(std::string("a"), TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa, true); },
      "Chave privada do Certificado A3 não disponível: informe o PIN e verifique se o "
      "token ou cartão está conectado");
}

// The NF-e and the distribution components hold the same card: the login lasts while either does.
TEST_F(TokenWinCrypt, TwoComponentsShareTheLoginUntilTheLastUnloads) {
  TDFeSSL outro;
  for (TDFeSSL* f : {&ssl, &outro}) {
    f->SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    f->SetStoreLocation(TSSLStoreLocation::slSmartCard);
    f->SetNumeroSerie("0A0201");
    f->SetSenha(teste_token::kPin);
    f->CarregarCertificado();
  }
  // This gives up one of two shares in the login, so the other facade must still sign without
  // presenting the PIN again.
  outro.DescarregarCertificado();
  // A PKCS#1 signature is as long as the modulus: 256 bytes for a 2048-bit key.
  EXPECT_EQ(
      ssl.CalcHash(std::string("a"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true).size(),
      256u);
  ssl.DescarregarCertificado();
  // The PIN is taken out of the facade as well, since a kept one could open the token again and
  // hide whether the login had ended.
  ssl.SetSenha("");
  EXPECT_THROW(ssl.CalcHash(std::string("a"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true),
               EZEVaVArException)
      << "the last one out ends the login";
}

TEST_F(TokenWinCrypt, AWrongPinIsReportedAndNotPresentedAgain) {
  ssl.SetNumeroSerie("0A0201");
  ssl.SetSenha("9999");
  EsperarErro([&] { ssl.CarregarCertificado(); },
              "O cartão não pode ser acessado porque o PIN errado foi apresentado.");
  // A refused PIN is wiped from the facade, so a later automatic load cannot spend another of the
  // card's attempts.
  EXPECT_EQ(ssl.Senha(), "");
  EXPECT_FALSE(ssl.CertificadoLido());
  // the configuration gives the same PIN at the next set-up: refused without reaching the card
  TDFeSSL outro;
  outro.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  outro.SetStoreLocation(TSSLStoreLocation::slSmartCard);
  outro.SetNumeroSerie("0A0201");
  outro.SetSenha("9999");
  setenv("TESSALY_P11_ALVO", teste_token::kModuloSoftHSM, 1);
  pkcs11::DefinirModulo(P11_BLOQUEADO);  // a card reached would answer "blocked"
  // A different facade gets the wrong-PIN text, not the blocked one, so the refusal is remembered
  // outside the facade that met it.
  EsperarErro([&] { outro.CarregarCertificado(); },
              "O cartão não pode ser acessado porque o PIN errado foi apresentado.");
  pkcs11::DefinirModulo(teste_token::kModuloSoftHSM);
  // The refusal is tied to the PIN that failed: another value is still presented, and the right
  // one signs.
  ssl.SetSenha(teste_token::kPin);
  EXPECT_EQ(
      ssl.CalcHash(std::string("a"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true).size(),
      256u);
}

TEST_F(TokenWinCrypt, ABlockedCardAMissingModuleAndAnEmptyReader) {
  setenv("TESSALY_P11_ALVO", teste_token::kModuloSoftHSM, 1);
  pkcs11::DefinirModulo(P11_BLOQUEADO);
  ssl.SetNumeroSerie("0A0201");
  ssl.SetSenha(teste_token::kPin);
  EsperarErro([&] { ssl.CarregarCertificado(); },
              "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de "
              "PIN foi atingido");
  // Even the right PIN is dropped when the card is blocked, which is why it is set again before
  // the next case.
  EXPECT_EQ(ssl.Senha(), "");

  pkcs11::DefinirModulo(c.Pasta + "/nenhum.so");
  ssl.SetSenha(teste_token::kPin);
  EsperarErro(
      [&] { ssl.CarregarCertificado(); },
      "Módulo PKCS#11 de token ou cartão não encontrado ou inválido: " + c.Pasta + "/nenhum.so");

  // OpenSC's module with no reader: no token
  pkcs11::DefinirModulo(pkcs11::kModuloPadrao);
  // Listing needs no PIN, so the error can come only from finding no token; the module itself
  // loads, unlike in the case above.
  EsperarErro([&] { ssl.LerCertificadosStore(); },
              std::string("Nenhum token ou cartão inteligente encontrado. Módulo PKCS#11: ") +
                  pkcs11::kModuloPadrao);
}

}  // namespace
