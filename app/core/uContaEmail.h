#pragma once
// TContaEmail: a company's e-mail account (table CONFIGURACAO_CONTA_EMAIL) as the two e-mail
// programs use it: loaded by company id, checked for completeness, its password deciphered the
// way the configuration form stores it, and turned into the SMTP client's settings.
//
// Security: the password is kept enciphered and only deciphered into the SMTP settings; nothing
// here logs it. Mail goes over TLS 1.2 or later only: implicit TLS on port 465 with mode "T",
// STARTTLS in every other case (the client refuses a plain session, so there is never an
// authentication without TLS). The server's certificate is verified against the system's roots,
// the installed ICP-Brasil chain and the installation's "Certificados confiáveis adicionais"
// (TCertificadosConfiaveis), as every other connection is.
//
// Failures: `Carrega` raises EDatabaseError (or EConvertError for an id that is not a number);
// `ConfigSMTP` raises EacUtils when the stored password cannot be deciphered.

#include <string>

#include "platform/net/TSmtpCliente.h"

class TDBConnection;

class TContaEmail {
 public:
  std::string CONFIGEMAIL_FK_CONFIG;
  std::string CONFIGEMAIL_NOME_USUARIO;
  std::string CONFIGEMAIL_CONTA_EMAIL;
  std::string CONFIGEMAIL_SENHA;  // enciphered, as stored
  std::string CONFIGEMAIL_POP3;
  std::string CONFIGEMAIL_POP3_PORTA;
  std::string CONFIGEMAIL_SMTP;
  std::string CONFIGEMAIL_SMTP_PORTA;
  std::string CONFIGEMAIL_SERV_REQUER_AUTENT;
  std::string CONFIGEMAIL_SERV_REQUER_CRIPT;

  // Loads the company's row; false when there is none.
  bool Carrega(TDBConnection& conexao, const std::string& idEmpresa);
  // The five columns without which nothing can be sent, all non-empty.
  bool Completa() const;
  // The SMTP settings. `usuarioMinusculo`: the login lower-cased (the sender program) or as
  // stored (the tester).
  TSmtpConfig ConfigSMTP(bool usuarioMinusculo) const;
  // The deciphered password (for ConfigSMTP; never logged).
  std::string SenhaDecifrada() const;
};
