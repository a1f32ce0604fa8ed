#pragma once
// TSmtpCliente: an SMTP session over libcurl for the e-mail component, in steps: `Login` (connect,
// TLS, EHLO, authentication), `Enviar` (MAIL FROM, RCPT TO for each address, DATA with the
// message as given, already a complete MIME text with CR LF line ends), `Quit` (QUIT, answered
// by the server) and `Logout` (the handles go, with a QUIT nobody waits for). A step whose
// connection was lost opens a new one (and logs in again) when it is tried again.
//
// Security: credentials only travel over TLS (implicit TLS, or STARTTLS that must succeed); a
// login with a user name over a plain connection is refused before connecting. The server's
// certificate and name are always verified (the authorities TConfiancaTLS trusts, plus `CAFile`),
// never below TLS 1.2; one that does not verify is described for the operator.
//
// Failures never raise: each step returns false and leaves the server's last reply, the
// library's error code and its text, and the last command sent (which tells the caller which
// step of the transaction was refused).

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/TConfiancaTLS.h"

struct TSmtpConfig {
  std::string Host;
  std::string Port;  // empty: 465 with SSL, else 25
  std::string Username, Password;
  bool SSL = false;    // implicit TLS from the first byte
  bool TLS = false;    // STARTTLS, which must then succeed
  int TimeOut = 0;     // ms for connecting and for each wait; 0: 60000
  std::string CAFile;  // authorities trusted besides the system store and the installed chain
};

class TSmtpCliente {
 public:
  TSmtpCliente();
  ~TSmtpCliente();
  TSmtpCliente(const TSmtpCliente&) = delete;
  TSmtpCliente& operator=(const TSmtpCliente&) = delete;

  TSmtpConfig Config;
  // Each protocol command as it is sent, without CR LF ("MAIL FROM:<a@b>", "RCPT TO:<c@d>",
  // "DATA"); authentication commands are never passed on.
  std::function<void(const std::string&)> OnComando;

  bool Login();
  bool Enviar(const std::string& from, const std::vector<std::string>& rcpts,
              const std::string& data);
  // QUIT on the session (logging in first when there is none, as after a dropped connection),
  // then Logout. True when the server took leave (221); its reply is the last one.
  bool Quit();
  void Logout();

  const std::string& UltimaResposta() const { return ultimaResposta_; }
  const std::string& UltimoComando() const { return ultimoComando_; }
  int RcptEnviados() const { return rcptEnviados_; }  // RCPT TO commands of the last Enviar
  int CodigoErro() const { return codigoErro_; }
  const std::string& DescricaoErro() const { return descricaoErro_; }
  // Why the connection could not be made or secured, in the operator's words ("" when it was
  // made): refused, the server's certificate not trusted, or not the server's name.
  enum class TFalhaConexao { Nenhuma, Recusada, NaoConfiavel, NomeServidor, TLS };
  TFalhaConexao FalhaConexao() const { return falhaConexao_; }
  std::string CausaConexao() const;
  // EHLO keywords of the last greeting, upper case ("DSN", "STARTTLS", "AUTH PLAIN LOGIN").
  const std::vector<std::string>& Capacidades() const { return capacidades_; }
  bool TemCapacidade(const std::string& nome) const;

  // Called by the debug hook of the transfer.
  void Trafego(int tipo, const char* data, size_t size);
  // Called when the library sets up a TLS context: the trusted authorities go in.
  bool PrepararTLS(void* sslctx);

 private:
  bool Rodar(void* handle);
  void ConfigurarBase(void* handle);
  std::string Url() const;

  void* multi_ = nullptr;
  void* easy_ = nullptr;
  std::atomic<bool> abortar_{false};
  std::string ultimaResposta_, ultimoComando_, descricaoErro_;
  int codigoErro_ = 0;
  TFalhaConexao falhaConexao_ = TFalhaConexao::Nenhuma;
  int rcptEnviados_ = 0;
  std::vector<std::string> capacidades_;
  bool novoEhlo_ = false;
  bool emQuit_ = false;
  bool saindo_ = false;  // in Quit: the reply to QUIT counts
  int ehloLinhas_ = 0;
  std::string entrada_;
  TDiagnosticoTLS tls_;
};
