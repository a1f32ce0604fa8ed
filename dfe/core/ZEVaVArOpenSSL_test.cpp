/*
 * Checks the OpenSSL back end through TDFeSSL, taking the expected values from the openssl command
 * line wherever it can give them, so the code is not measured against itself. The cases cover
 * certificate data, expiry dates, load failures, digests and signatures in both directions,
 * refused operations, public-only loading and the store context. Most loads are implicit: a test
 * sets the PFX and the first call that needs the certificate reads it.
 */
#include "dfe/core/ZEVaVArOpenSSL.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "dfe/core/ZEVaVArSSL.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"

namespace {

// The command line prints a fingerprint as "AB:CD", while ThumbPrint holds "ABCD".
std::string SemDoisPontos(std::string s) {
  std::string r;
  for (char c : s)
    if (c != ':') r += c;
  return r;
}

// notAfter as openssl prints it (ISO, UTC), moved to local time.
TDateTime VencimentoOpenSSL(const std::string& pfx, const std::string& senha) {
  std::string s = teste::CampoX509(pfx, "-enddate -dateopt iso_8601", senha);
  std::tm tm{};
  strptime(s.c_str(), "notAfter=%Y-%m-%d %H:%M:%S", &tm);
  // timegm takes the fields as UTC; mktime would take them as local time and shift the expected
  // date by the zone offset.
  std::time_t t = timegm(&tm);
  std::tm l{};
  localtime_r(&t, &l);
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  return TDateTime::EncodeDateTime(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour, l.tm_min,
                                   l.tm_sec);
}

// A new TDFeSSL per test keeps the password, PFX or loaded certificate of one test from reaching
// the next. The password is already set here, so most tests choose only the PFX.
struct CriptoOpenSSL : ::testing::Test {
  const teste::TCertificadosTeste& c = teste::Certificados();
  TDFeSSL ssl;
  void SetUp() override {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSenha(c.Senha);
  }
};

// The rows drive each source of the CNPJ field: the subject, the company's other-name entry, and
// the holder data that yields a CPF. The first two rows expect equal data from differently
// encrypted containers, so a failure in the second alone points at legacy decryption.
TEST_F(CriptoOpenSSL, CertificateDataAgreeWithTheOpenSSLCommandLine) {
  struct Row {
    const char* name;
    std::string pfx;
    std::string cnpj, razao;
  } rows[] = {
      {"current PKCS#12 (AES, PBKDF2)", c.EmpresaPfx, "11222333000181", "MERCADO EXEMPLO LTDA"},
      {"legacy PKCS#12 (RC2-40, 3DES)", c.EmpresaPfxLegado, "11222333000181",
       "MERCADO EXEMPLO LTDA"},
      {"CNPJ only in the ICP-Brasil otherName", c.SemCnpjNoNomePfx, "11444777000161",
       "COMERCIO SEM DOIS PONTOS"},
      {"e-CPF: CPF from the holder data", c.CpfPfx, "11144477735", "FULANO DE TAL"},
      {"CNPJ only in the subject, punctuated", c.PontuadoPfx, "06157250000116",
       "EMPRESA PONTUADA LTDA"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ssl.SetArquivoPFX(row.pfx);
    EXPECT_EQ("serial=" + ssl.CertNumeroSerie(), teste::CampoX509(row.pfx, "-serial", c.Senha));
    EXPECT_EQ("sha1 Fingerprint=" + ssl.DadosCertificado().ThumbPrint,
              SemDoisPontos(teste::CampoX509(row.pfx, "-fingerprint -sha1", c.Senha)));
    EXPECT_EQ(ssl.CertDataVenc(), VencimentoOpenSSL(row.pfx, c.Senha));
    EXPECT_EQ(ssl.CertCNPJ(), row.cnpj);
    EXPECT_EQ(ssl.CertRazaoSocial(), row.razao);
    EXPECT_EQ(ssl.CertCertificadora(), "AC TESSALY");
    EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA1);
    ssl.SetArquivoPFX("");
  }
}

TEST_F(CriptoOpenSSL, UtcTimeYearsFollowRfc5280) {
  ssl.SetArquivoPFX(c.ExpiradoPfx);
  // notAfter 991231235959Z: 1999, not 2099
  std::tm tm{};
  // RFC 5280 reads two-digit years 50 to 99 as 19YY and 00 to 49 as 20YY, so 99 is 1999, which
  // tm_year also stores as 99.
  tm.tm_year = 99;
  tm.tm_mon = 11;
  tm.tm_mday = 31;
  tm.tm_hour = 23;
  tm.tm_min = 59;
  tm.tm_sec = 59;
  std::time_t t = timegm(&tm);
  std::tm l{};
  localtime_r(&t, &l);
  EXPECT_EQ(ssl.CertDataVenc(), TDateTime::EncodeDateTime(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday,
                                                          l.tm_hour, l.tm_min, l.tm_sec));
  // Year and month are joined as one number: 1999 * 100 + 12 = 199912. East of UTC the last second
  // of 1999 is already January 2000 in local time, giving 200001.
  EXPECT_EQ(ssl.CertDataVenc().Year() * 100 + ssl.CertDataVenc().Month(),
            l.tm_year + 1900 == 2000 ? 200001 : 199912);
}

TEST_F(CriptoOpenSSL, WrongPasswordAndNonPfxGiveTheOneMessage) {
  // The second row keeps the right password, so only the bytes can cause its failure; both must
  // still give the same text.
  for (const auto& [name, dados, senha] :
       {std::tuple<std::string, std::string, std::string>{"wrong password",
                                                          teste::LerArquivo(c.EmpresaPfx), "x"},
        {"not a PKCS#12", "isto nao e um pfx", c.Senha}}) {
    SCOPED_TRACE(name);
    ssl.SetDadosPFX(dados);
    ssl.SetSenha(senha);
    try {
      ssl.CarregarCertificado();
      ADD_FAILURE() << "loaded";
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(std::string(e.what()),
                "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    }
    // A failed load must not leave the object claiming that a certificate was read.
    EXPECT_FALSE(ssl.CertificadoLido());
  }
}

TEST_F(CriptoOpenSSL, DigestsAndSignaturesAgreeWithOpenSSLDgst) {
  ssl.SetArquivoPFX(c.EmpresaPfx);
  const std::string dados = "Conteúdo de teste para o digest\n";
  teste::GravarArquivo(c.Pasta + "/dados.txt", dados);
  struct Row {
    TSSLDgst d;
    const char* nome;
  } rows[] = {{TSSLDgst::dgstMD5, "md5"},
              {TSSLDgst::dgstSHA1, "sha1"},
              {TSSLDgst::dgstSHA256, "sha256"},
              {TSSLDgst::dgstSHA512, "sha512"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nome);
    std::string esperado =
        teste::Executar("openssl dgst -" + std::string(row.nome) + " -r " + c.Pasta + "/dados.txt");
    // With -r the tool prints the digest, a blank and the file name. The part before the blank is
    // kept and put in capitals, as outHexa writes it.
    esperado = esperado.substr(0, esperado.find(' '));
    for (char& ch : esperado) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(ssl.CalcHash(dados, row.d, TSSLHashOutput::outHexa), esperado);
    std::string assinatura = ssl.CalcHash(dados, row.d, TSSLHashOutput::outBinary, true);
    teste::GravarArquivo(c.Pasta + "/sig.bin", assinatura);
    // The <( ) form is a bash feature that a plain sh may lack, so bash is called by name. The
    // public key comes from the separate certificate file, so "Verified OK" also shows that the
    // PFX key belongs to it.
    std::string v2 = teste::Executar("bash -c \"openssl dgst -" + std::string(row.nome) +
                                     " -verify <(openssl x509 -in " + c.EmpresaCrt +
                                     " -pubkey -noout) -signature " + c.Pasta + "/sig.bin " +
                                     c.Pasta + "/dados.txt\"");
    EXPECT_EQ(v2, "Verified OK\n");
    EXPECT_TRUE(ssl.ValidarHash(dados, row.d, assinatura, true));
  }
  std::string sha1 = ssl.CalcHash(dados, TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64);
  // SHA-1 gives 20 bytes: six groups of three and two left over, so seven groups of four
  // characters, 28 in all, the last ending in one "=".
  EXPECT_EQ(sha1.size(), 28u);
  EXPECT_EQ(sha1.back(), '=');
}

TEST_F(CriptoOpenSSL, ValidarHashComparesForEquality) {
  ssl.SetArquivoPFX(c.EmpresaPfx);
  std::string d = ssl.CalcHash(std::string("abc"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary);
  EXPECT_TRUE(ssl.ValidarHash(std::string("abc"), TSSLDgst::dgstSHA256, d));
  // The right digest sits inside this longer text, so a substring search would wrongly accept it.
  EXPECT_FALSE(ssl.ValidarHash(std::string("abc"), TSSLDgst::dgstSHA256, "xx" + d + "yy"));
  std::string sig =
      ssl.CalcHash(std::string("abc"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
  // Flipping one bit keeps the length, so the refusal has to come from the signature check itself.
  sig[10] = static_cast<char>(sig[10] ^ 1);
  EXPECT_FALSE(ssl.ValidarHash(std::string("abc"), TSSLDgst::dgstSHA256, sig, true));
}

// No PFX is set in this test. The digest row still gets its own message because CalcHash looks the
// digest up before it needs a certificate.
TEST_F(CriptoOpenSSL, RefusalsNameTheClass) {
  struct Row {
    const char* name;
    std::function<void()> f;
    std::string msg;
  } rows[] = {
      {"digest sha is gone", [&] { ssl.CalcHash(std::string("a"), TSSLDgst::dgstSHA); },
       "Erro ao carregar Digest: sha"},
      {"no store", [&] { ssl.LerCertificadosStore(); },
       "\"LerCertificadosStore\" não suportado em: TDFeOpenSSL"},
      {"no selection", [&] { ssl.SelecionarCertificado(); },
       "\"SelecionarCertificado\" não suportado em: TDFeOpenSSL"},
      {"serial number needs a store",
       [&] {
         // With no PFX configured, the serial number is the only thing left to load by, which
         // leads to the refused method.
         ssl.SetNumeroSerie("0a 02 01");
         ssl.CarregarCertificado();
       },
       "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      row.f();
      ADD_FAILURE() << "no error";
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(std::string(e.what()), row.msg);
    }
  }
}

TEST_F(CriptoOpenSSL, PublicCertificateLoadsWithoutKey) {
  ssl.SetArquivoPFX(c.EmpresaPfx);
  ssl.CarregarCertificado();
  // The text is copied out first, because the public load unloads the current certificate and
  // rebuilds this data.
  std::string der = ssl.DadosCertificado().DERBase64;
  EXPECT_TRUE(ssl.CarregarCertificadoPublico(der));
  EXPECT_EQ(ssl.DadosCertificado().CNPJ, "11222333000181");
  EXPECT_FALSE(ssl.CarregarCertificadoPublico(""));
}

TEST_F(CriptoOpenSSL, WindowsContextIsMadeFromTheSamePfx) {
  ssl.SetDadosPFX(teste::LerArquivo(c.EmpresaPfxLegado));
  // The cast undoes the void* of the interface; the context still belongs to the crypto object, so
  // the test only reads it.
  auto* ctx = static_cast<TCertContext*>(ssl.CertContextWinApi());
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ThumbprintSHA1(ctx->Certificado.get()), ssl.DadosCertificado().ThumbPrint);
  // The key must arrive with the certificate, or the context could not be used to sign.
  EXPECT_NE(ctx->Chave, nullptr);
}

}  // namespace
