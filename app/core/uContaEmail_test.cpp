/*
 * Checks how a stored e-mail account becomes SMTP settings. The fixture gives each test a
 * configuration folder of its own holding a known key, and the tests fill the account's fields by
 * hand, without a database. They cover the choice between implicit TLS and STARTTLS, the error for
 * a password that cannot be deciphered, and the columns a complete account needs.
 */
#include "app/core/uContaEmail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "app/core/acClassUtils.h"

namespace {

class TContaEmailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = QDir::tempPath().toStdString() + "/tessaly-conta-" + std::to_string(getpid());
    TacUtils::SetPastaConfiguracao(dir_);
    // SenhaDecifrada reads this key back, so what the tests encipher with "chave" comes out as it
    // was typed.
    TacUtils::escreveKey("chaveSenhaCertificado", "chave");
  }
  void TearDown() override {
    // The folder is set through a static call and would outlive the fixture, so it is reset before
    // the folder is removed.
    TacUtils::SetPastaConfiguracao("");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(TContaEmailTest, EncryptionModesAlwaysMeanTls) {
  struct Caso {
    const char* name;
    std::string autent, cript, porta;
    bool ssl, tls;
    int timeout;
    std::string usuario;
  };
  const std::vector<Caso> casos = {
      {"T on 465 opens TLS at once", "S", "T", "465", true, false, 60000, "Nfe@X.com"},
      {"T on 587 upgrades with STARTTLS", "S", "T", "587", false, true, 60000, "Nfe@X.com"},
      {"t in lower case is T", "S", "t", "465", true, false, 60000, "Nfe@X.com"},
      {"S is STARTTLS, never SSL 3.0", "S", "S", "465", false, true, 30000, "Nfe@X.com"},
      {"no mode still upgrades with STARTTLS", "S", "N", "25", false, true, 0, "Nfe@X.com"},
      {"s in lower case does not authenticate", "s", "T", "587", false, true, 60000, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TContaEmail conta;
    conta.CONFIGEMAIL_SMTP = " smtp.x.com ";
    conta.CONFIGEMAIL_SMTP_PORTA = c.porta;
    conta.CONFIGEMAIL_NOME_USUARIO = "Nfe@X.com";
    conta.CONFIGEMAIL_SENHA = TacUtils::CriptDecript("E", "s3gr3do", "chave");
    conta.CONFIGEMAIL_SERV_REQUER_AUTENT = c.autent;
    conta.CONFIGEMAIL_SERV_REQUER_CRIPT = c.cript;
    const TSmtpConfig s = conta.ConfigSMTP(false);
    EXPECT_EQ(s.Host, "smtp.x.com");
    EXPECT_EQ(s.Port, c.porta);
    EXPECT_EQ(s.SSL, c.ssl);
    EXPECT_EQ(s.TLS, c.tls);
    EXPECT_EQ(s.TimeOut, c.timeout);
    EXPECT_EQ(s.Username, c.usuario);
    // Without authentication the password stays empty too, although the account holds one.
    EXPECT_EQ(s.Password, c.usuario.empty() ? "" : "s3gr3do");
    if (!c.usuario.empty()) {
      EXPECT_EQ(conta.ConfigSMTP(true).Username, "nfe@x.com");
    }
  }
}

TEST_F(TContaEmailTest, APasswordThatCannotBeDecipheredIsAClearError) {
  TContaEmail conta;
  conta.CONFIGEMAIL_SERV_REQUER_AUTENT = "S";
  conta.CONFIGEMAIL_SENHA = "senha digitada";  // not enciphered
  try {
    conta.ConfigSMTP(true);
    FAIL();
  } catch (const EacUtils& e) {
    EXPECT_STREQ(e.what(),
                 "Não foi possível ler a senha da conta de e-mail: grave-a novamente na "
                 "configuração do sistema.");
  }
}

TEST_F(TContaEmailTest, CompleteNeedsTheFiveColumns) {
  TContaEmail c;
  c.CONFIGEMAIL_SMTP = "s";
  c.CONFIGEMAIL_SMTP_PORTA = "587";
  c.CONFIGEMAIL_NOME_USUARIO = "u";
  c.CONFIGEMAIL_CONTA_EMAIL = "a@b";
  EXPECT_FALSE(c.Completa());
  // Completa only asks whether the password is there, not whether it can be deciphered, so plain
  // text is enough here.
  c.CONFIGEMAIL_SENHA = "x";
  EXPECT_TRUE(c.Completa());
}

}  // namespace
