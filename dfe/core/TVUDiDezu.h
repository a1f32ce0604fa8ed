#pragma once
// TVUDiDezu: the e-mail component. It composes a MIME message (plain and HTML bodies, attachments
// from files or memory, recipients, copies, blind copies, reply-to, read and delivery receipts,
// priority, charset) and sends it over SMTP, each step (login, sender, each recipient, data,
// logout) tried up to `Attempts` times, in the caller's thread or in a worker thread: a step
// whose connection dropped is tried over a new one. Progress and errors are reported through
// events.
//
// Promises: recipients, subject and sender name never carry CR or LF into the message header
// (such a text is refused: "Quebra de linha não permitida em ..."); the envelope and the header
// name the same mailboxes (an address holding "<" or ">", or one outside the quoted name before
// "<address>", is refused: "Endereço de e-mail inválido: ..."); a quote in the sender's
// name or an attachment's file name is escaped or encoded, never taken for the end of the text
// (RFC 5322 quoted string, RFC 2047 words, RFC 2231 parameters); credentials only travel over
// TLS (implicit or STARTTLS, the server's certificate verified); a send in a worker thread that
// fails is kept (`GetLastSmtpError` of the calling component, `AguardarEnvio`) and passed to
// `OnMailException`, never dropped unseen. Content (recipients, bodies, attachments) is used
// once: a send, good or bad, and SaveToFile clear it; settings and the sender stay.
//
// A delivery receipt needs the server's DSN capability (checked, "SMTP Error: The SMTP Server does
// not support Delivery Status Notification"); the receipt itself is asked for through the
// "Return-Receipt-To" header, as the transport offers no per-recipient NOTIFY parameters.
//
// Failures raise EVUDiDezuException with the texts of the mail component ("SMTP Error: ...",
// "Add Attachment: ...") unless `OnMailException` sets ThrowIt to false.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/ZUDEdAzuvavEzez.h"
#include "platform/net/TSmtpCliente.h"

class EVUDiDezuException : public std::runtime_error {
 public:
  explicit EVUDiDezuException(const std::string& Msg) : std::runtime_error(Msg) {}
};

enum class TMailStatus {
  pmsStartProcess,
  pmsConfigHeaders,
  pmsAddingMimeParts,
  pmsLoginSMTP,
  pmsStartSends,
  pmsSendTo,
  pmsSendCC,
  pmsSendBCC,
  pmsSendReplyTo,  // never reported
  pmsSendData,
  pmsLogoutSMTP,
  pmsDone,
  pmsError
};

enum class TMailAttachmentDisposition { adAttachment, adInline };
enum class TMessPriority { MP_unknown, MP_low, MP_normal, MP_high };
// Charsets of the message and of the texts handed in. Texts inside the program are UTF-8, so
// `IDECharset` only names what attachments are labelled with; the bodies are converted from
// UTF-8 to `DefaultCharset`.
enum class TMimeChar { UTF_8, ISO_8859_1, CP1252 };

class TMailAttachment {
 public:
  std::string FileName;
  std::string Description;
  std::string Stream;  // the content, bytes
  TMailAttachmentDisposition Disposition = TMailAttachmentDisposition::adInline;
};
using TMailAttachments = ZUDEdAzuvavEzez<TMailAttachment>;

// The message header being composed (what the MIME message object of the mail component held).
struct TMessHeader {
  std::string From;
  std::vector<std::string> ToList;
  std::vector<std::string> CCList;
  std::string Subject;
  std::string Organization;
  std::vector<std::string> CustomHeaders;  // whole lines, "Name: value"
  TDateTime Date;                          // zero: the time of composition
  std::string XMailer;
  std::string ReplyTo;
  TMessPriority Priority = TMessPriority::MP_normal;
  TMimeChar CharsetCode = TMimeChar::UTF_8;
  TMimeChar TargetCharset = TMimeChar::CP1252;
  void Clear();
};

struct TMimeMess {
  TMessHeader Header;
  std::vector<std::string> Lines;  // the encoded message, one line each, no CR LF
  void Clear() {
    Header.Clear();
    Lines.clear();
  }
};

class TVUDiDezu;
struct TVUDiDezuEnvio;

using TMailProcessEvent = std::function<void(const TVUDiDezu& AMail, TMailStatus aStatus)>;
using TMailExceptionEvent =
    std::function<void(const TVUDiDezu& AMail, const std::exception& E, bool& ThrowIt)>;
using TMailNotifyEvent = std::function<void(const TVUDiDezu& AMail)>;

class TVUDiDezu {
 public:
  TVUDiDezu();
  ~TVUDiDezu();
  TVUDiDezu(const TVUDiDezu&) = delete;
  TVUDiDezu& operator=(const TVUDiDezu&) = delete;

  // --- SMTP settings (kept in the client) ---
  TSmtpCliente& SMTP() { return FSMTP; }
  std::string Host() const { return FSMTP.Config.Host; }
  void SetHost(const std::string& v) { FSMTP.Config.Host = v; }
  std::string Port() const { return FSMTP.Config.Port; }
  void SetPort(const std::string& v) { FSMTP.Config.Port = v; }
  std::string Username() const { return FSMTP.Config.Username; }
  void SetUsername(const std::string& v) { FSMTP.Config.Username = v; }
  std::string Password() const { return FSMTP.Config.Password; }
  void SetPassword(const std::string& v) { FSMTP.Config.Password = v; }
  bool SetSSL() const { return FSMTP.Config.SSL; }
  void SetSetSSL(bool v) { FSMTP.Config.SSL = v; }
  bool SetTLS() const { return FSMTP.Config.TLS; }
  void SetSetTLS(bool v) { FSMTP.Config.TLS = v; }
  // PEM file of the roots that may sign the server's certificate; empty: the system store.
  std::string CAFile() const { return FSMTP.Config.CAFile; }
  void SetCAFile(const std::string& v) { FSMTP.Config.CAFile = v; }

  // --- message settings ---
  TMessPriority Priority() const { return FMIMEMess.Header.Priority; }
  void SetPriority(TMessPriority v) { FMIMEMess.Header.Priority = v; }
  bool ReadingConfirmation = false;
  bool DeliveryConfirmation = false;
  bool IsHTML = false;
  bool UseThread = false;
  int TimeOut = 0;  // ms; 0 keeps the client's
  uint8_t Attempts() const { return FAttempts; }
  void SetAttempts(uint8_t v) { FAttempts = v < 1 ? 1 : v; }
  std::string From, FromName, Subject;
  TMimeChar DefaultCharset = TMimeChar::UTF_8;
  TMimeChar IDECharset = TMimeChar::CP1252;
  int Tag = 0;

  // --- events ---
  TMailNotifyEvent OnBeforeMailProcess;
  TMailProcessEvent OnMailProcess;
  TMailNotifyEvent OnAfterMailProcess;
  TMailExceptionEvent OnMailException;
  // How a worker thread hands an event to the program's main thread. Unset: the handler runs in
  // the worker, one mail at a time (the program-wide mail lock is held).
  static std::function<void(const std::function<void()>&)> Sincronizar;

  // --- content ---
  TMimeMess& MIMEMess() { return FMIMEMess; }
  TMailAttachments& Attachments() { return FAttachments; }
  std::vector<std::string> BCC, ReplyTo, AltBody, Body;
  const std::string& MimeStream() const { return FMimeStream; }

  void AddAddress(const std::string& aEmail, const std::string& aName = "");
  void AddReplyTo(const std::string& aEmail, const std::string& aName = "");
  void AddCC(const std::string& aEmail, const std::string& aName = "");
  void AddBCC(const std::string& aEmail);
  void AddAttachment(const std::string& aFileName, const std::string& aDescription,
                     TMailAttachmentDisposition aDisposition);
  void AddAttachment(const std::string& aFileName);
  // From memory (no stream: "Add Attachment: Access Violation."); an empty description becomes
  // "file_" + hhnnsszzz of the current time.
  void AddAttachment(const std::string* aStream, const std::string& aDescription,
                     TMailAttachmentDisposition aDisposition);
  void AddAttachment(const std::string* aStream);
  void ClearAttachments() { FAttachments.Clear(); }
  void Clear();

  void BuildMimeMess();
  void SaveToFile(const std::string& AFileName);
  bool SaveToStream(std::string& AStream) const;

  void Send(bool UseThreadNow);
  void Send() { Send(UseThread); }
  void MailProcess(TMailStatus aStatus) const;
  void Assign(const TVUDiDezu& Source);

  // Message of the last failure (also of a worker thread's send, once it ended).
  std::string GetLastSmtpError() const;
  // Waits for the last worker-thread send (ms < 0: without limit); true when it has ended.
  bool AguardarEnvio(int ms = -1) const;

 private:
  void EnviarAgora();
  void Falhar(const std::string& msg);
  void TratarErro(const std::exception& E);
  void ChecarLinha(const std::string& texto, const std::string& campo);
  void ChecarEndereco(const std::string& entrada);
  std::vector<std::string> Dividir(const std::string& aEmail) const;
  void Registrar(std::string& log, const std::string& linha) const;

  TSmtpCliente FSMTP;
  TMimeMess FMIMEMess;
  std::string FMimeStream;
  TMailAttachments FAttachments;
  uint8_t FAttempts = 3;
  mutable std::mutex FMutexErro;
  std::string FLastSmtpError;
  std::shared_ptr<TVUDiDezuEnvio> FEnvio;
  bool FSemRaise = false;  // the worker's clone never raises: its errors go to the relay
};
