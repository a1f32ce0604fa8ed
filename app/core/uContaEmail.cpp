/*
 * Reads one company's row of CONFIGURACAO_CONTA_EMAIL into text fields and turns them into the
 * settings of an SMTP session. The fields must be filled, by Carrega or by the caller, before
 * Completa or ConfigSMTP is asked. ConfigSMTP works on the raw column texts: it trims host and
 * port, picks the TLS mode from the encryption column and the port, and calls SenhaDecifrada only
 * for an account that authenticates.
 */
#include "app/core/uContaEmail.h"

#include <QString>

#include "app/core/acClassUtils.h"
#include "app/core/uCertificadosConfiaveis.h"
#include "platform/data/TSQLQuery.h"

namespace {

std::string Trim(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

std::string Minusculo(const std::string& s) {
  return QString::fromStdString(s).toLower().toStdString();
}

// Blanks around the number are accepted, so " 12 " gives 12; an empty text, letters or a number
// beyond 64 bits raise EConvertError before the query is opened.
int64_t Id(const std::string& texto) {
  bool ok = false;
  const qlonglong v = QString::fromStdString(texto).trimmed().toLongLong(&ok);
  if (!ok) throw EConvertError("'" + texto + "' não é um valor inteiro válido.");
  return v;
}

}  // namespace

bool TContaEmail::Carrega(TDBConnection& conexao, const std::string& idEmpresa) {
  TSQLQuery q(conexao);
  q.SetSQL("SELECT * FROM CONFIGURACAO_CONTA_EMAIL WHERE CONFIGEMAIL_FK_CONFIG = :pConfig");
  q.Params.ParamByName("pConfig").SetAsInteger(Id(idEmpresa));
  q.Open();
  // With no row the fields keep what they held before the call.
  if (q.IsEmpty()) return false;
  auto v = [&](const char* nome) { return q.FieldByName(nome).AsString(); };
  CONFIGEMAIL_FK_CONFIG = v("CONFIGEMAIL_FK_CONFIG");
  CONFIGEMAIL_NOME_USUARIO = v("CONFIGEMAIL_NOME_USUARIO");
  CONFIGEMAIL_CONTA_EMAIL = v("CONFIGEMAIL_CONTA_EMAIL");
  CONFIGEMAIL_SENHA = v("CONFIGEMAIL_SENHA");
  CONFIGEMAIL_POP3 = v("CONFIGEMAIL_POP3");
  CONFIGEMAIL_POP3_PORTA = v("CONFIGEMAIL_POP3_PORTA");
  CONFIGEMAIL_SMTP = v("CONFIGEMAIL_SMTP");
  CONFIGEMAIL_SMTP_PORTA = v("CONFIGEMAIL_SMTP_PORTA");
  CONFIGEMAIL_SERV_REQUER_AUTENT = v("CONFIGEMAIL_SERV_REQUER_AUTENT");
  CONFIGEMAIL_SERV_REQUER_CRIPT = v("CONFIGEMAIL_SERV_REQUER_CRIPT");
  return true;
}

bool TContaEmail::Completa() const {
  return !CONFIGEMAIL_SMTP.empty() && !CONFIGEMAIL_SMTP_PORTA.empty() &&
         !CONFIGEMAIL_NOME_USUARIO.empty() && !CONFIGEMAIL_CONTA_EMAIL.empty() &&
         !CONFIGEMAIL_SENHA.empty();
}

std::string TContaEmail::SenhaDecifrada() const {
  // the configuration form enciphers the password with the installation's key
  const std::string chave = TacUtils::leKey("chaveSenhaCertificado", "");
  // A missing key raises the same EConvertError as a failed deciphering, so both end in the one
  // message the operator can act on.
  try {
    if (chave.empty()) throw EConvertError("");
    return TacUtils::CriptDecript("D", CONFIGEMAIL_SENHA, chave);
  } catch (const EConvertError&) {
    throw EacUtils(
        "Não foi possível ler a senha da conta de e-mail: grave-a novamente na "
        "configuração do sistema.");
  }
}

TSmtpConfig TContaEmail::ConfigSMTP(bool usuarioMinusculo) const {
  TSmtpConfig c;
  c.Host = Trim(CONFIGEMAIL_SMTP);
  c.Port = Trim(CONFIGEMAIL_SMTP_PORTA);
  // Only a capital "S" authenticates. Otherwise the stored password is not even deciphered, so an
  // unreadable one does not stop the sending.
  if (CONFIGEMAIL_SERV_REQUER_AUTENT == "S") {
    c.Username = usuarioMinusculo ? Minusculo(CONFIGEMAIL_NOME_USUARIO) : CONFIGEMAIL_NOME_USUARIO;
    c.Password = SenhaDecifrada();
  }
  const std::string cript =
      QString::fromStdString(CONFIGEMAIL_SERV_REQUER_CRIPT).toUpper().toStdString();
  // "t" on 465 gives implicit TLS; "T" on 587 and "S" on 465 both take the other branch.
  if (cript == "T" && c.Port == "465") {
    c.SSL = true;
  } else {
    c.TLS = true;  // every other mode upgrades with STARTTLS, which must succeed
  }
  if (cript == "S") c.TimeOut = 30000;
  if (cript == "T") c.TimeOut = 60000;
  // an empty port keeps the client's (465 with implicit TLS, else 25)
  // the installation's one trust setting, the same the SEFAZ connections take
  c.CAFile = TCertificadosConfiaveis::Arquivo();
  return c;
}
