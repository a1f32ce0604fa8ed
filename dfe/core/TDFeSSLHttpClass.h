#pragma once
// TDFeSSLHttpClass: the HTTP(S) engine behind the facade TDFeSSL, and the base of every engine
// (TDFeHttpWinHttp, TDFeHttpOpenSSL, TDFeHttpIndy); an instance of the base itself serves
// httpNone and transfers nothing. It holds the request and response buffers and builds every
// SOAP send (`Enviar`): POST of the body (GET without one), status judged when asked, any failure
// turned into one EZEVaVArException with the lines "Erro Interno: %d", "Erro HTTP: %d",
// "URL: %s", the engine's error text and what was read of the reply.
//
// TDFeSendThread runs one `Enviar` in a worker with an engine of its own, for the facade's
// TimeOutPorThread: the caller waits to the millisecond deadline, then aborts the transfer (which
// our transport ends at once) and waits for the worker to leave; no thread is ever killed and no
// worker outlives the send.
//
// The facade makes its engines through the factory `InstalarFabricaHttpDFe` installs (done once
// when this unit is linked, and again harmlessly by every call).

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "platform/net/THttpCliente.h"

// Header lines "Name: value"; adding a name already present replaces its line.
class THeaderList {
 public:
  void Add(const std::string& Nome, const std::string& Valor);
  void AddLinha(const std::string& Linha);            // a whole "Name: value" line, same rule
  std::string Values(const std::string& Nome) const;  // "" when absent
  void Clear() { Linhas.clear(); }
  int Count() const { return static_cast<int>(Linhas.size()); }
  std::string Text() const;  // lines joined by CR LF
  std::vector<std::string> Linhas;
};

class TDFeSSLHttpClass : public IDFeSSLHttpEngine {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL* ADFeSSL);
  ~TDFeSSLHttpClass() override = default;

  // A fresh engine of the same class reading the same facade (the send thread's own engine).
  virtual std::unique_ptr<TDFeSSLHttpClass> CriarNovo() const;
  virtual std::string NomeClasse() const { return "TDFeSSLHttpClass"; }

  // --- the engine slots ---
  virtual void PrepararConexao();
  virtual std::string GetLastErrorDesc() const { return ""; }
  virtual void Execute();
  // Makes a transfer in progress end quickly; may be called from another thread.
  virtual void Abortar() {}

  // --- IDFeSSLHttpEngine ---
  void Clear() override;
  void HTTPMethod(const std::string& AMethod, const std::string& AURL) override;
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL,
                     const std::string& ASoapAction, const std::string& AMimeType = "",
                     const std::string& AAuthorizationHeader = "",
                     bool AValidateReturnCode = true) override;
  std::string EnviarPorThread(const std::string& ConteudoXML, const std::string& AURL,
                              const std::string& ASoapAction, const std::string& AMimeType,
                              const std::string& AAuthorizationHeader) override;
  void SetDataReq(const std::string& ADados) override { FDataReq = ADados; }
  std::string DataResp() const override { return FDataResp; }
  int HTTPResultCode() const override { return FHTTPResultCode; }
  int InternalErrorCode() const override { return FInternalErrorCode; }

  const std::string& DataReq() const { return FDataReq; }
  THeaderList& HeaderReq() { return FHeaderReq; }
  const THeaderList& HeaderResp() const { return FHeaderResp; }
  std::string LastErrorDesc() const { return GetLastErrorDesc(); }
  std::string URL, Method, MimeType, SoapAction;
  TDFeSSL* DFeSSL() const { return FpDFeSSL; }

  // PEM file of the authorities trusted besides the system store and the installed ICP-Brasil
  // chain (the operator's "Certificados confiáveis adicionais"), for every TLS client of the
  // process, the e-mail's too (TConfiancaTLS::DefinirAdicional); empty (the default): none.
  static void DefinirArquivoCA(const std::string& AArquivo);
  static std::string ArquivoCA();

 protected:
  // The facade's certificate as the transport presents it, or none when UseCertificateHTTP is
  // off. From the PFX bytes and password when the crypto back end offers them (PreferirPFX),
  // else from its certificate context.
  std::shared_ptr<const TCertificadoCliente> CertificadoCliente(bool PreferirPFX);
  // The internal code of a client certificate the libcurl engines could not use (libcurl's
  // "problem with the local client certificate"): raised before any connection.
  static constexpr int32_t kCertificadoClienteInutil = 58;

  TDFeSSL* FpDFeSSL;
  std::string FDataResp, FDataReq;
  THeaderList FHeaderReq, FHeaderResp;
  int32_t FHTTPResultCode = 0;
  int32_t FInternalErrorCode = 0;

 private:
  std::string FPfxEmUso;
  void* FContextoEmUso = nullptr;
  std::shared_ptr<const TCertificadoCliente> FCertificado;
};

// One Enviar in a worker thread (its own engine, the facade's send lock taken inside).
class TDFeSendThread {
 public:
  // Raises "TDFeSendThread, parâmetros inválidos" without a facade, a body or a URL.
  TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AModelo, const std::string& AConteudoXML,
                 const std::string& AURL, const std::string& ASoapAction,
                 const std::string& AMimeType, const std::string& AAuthorizationHeader = "");
  // Aborts a transfer still running and waits for the worker to leave.
  ~TDFeSendThread();
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  // Waits until the worker is done or the deadline passes; true when done.
  bool AguardarAte(std::chrono::steady_clock::time_point Prazo);
  // Waits for the worker to leave (after Abort, promptly).
  void Esperar();
  int HTTPResultCode() const { return FEngine ? FEngine->HTTPResultCode() : 0; }
  int InternalErrorCode() const { return FEngine ? FEngine->InternalErrorCode() : 0; }
  bool Done() const;
  std::string Response() const;
  std::string ExceptMessage() const;
  // The transfer in progress fails quickly; the worker then ends (the destructor waits for it).
  void Abort();

 private:
  void Executar();

  std::unique_ptr<TDFeSSLHttpClass> FEngine;
  std::mutex* FSendLock;
  std::string FConteudoXML, FURL, FSoapAction, FMimeType, FAuthorizationHeader;
  mutable std::mutex FMutex;
  std::condition_variable FCond;
  std::string FResponse, FExceptMessage;
  bool FHttpDone = false;
  bool FTerminado = false;
  bool FAbortado = false;
  std::thread FThread;
};

// Installs the factory through which every facade makes the engine of its SSLHttpLib.
void InstalarFabricaHttpDFe();
