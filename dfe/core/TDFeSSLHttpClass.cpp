/*
 * Sends requests for the facade, either on the caller's thread or through a worker with a
 * deadline. Enviar fills the request buffers, HTTPMethod sets method and URL, and the virtual
 * Execute does the transfer; the base Execute just resets the reply state through the virtual
 * PrepararConexao, so a derived class calls it first and then transfers. EnviarPorThread hands the
 * same parameters to a TDFeSendThread, whose own engine runs Enviar under the facade's send lock.
 * Caller and worker share the response, error text and flags under FMutex. A static initialiser at
 * the end installs the factory that picks the engine class.
 */
#include "dfe/core/TDFeSSLHttpClass.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "dfe/core/TDFeHttpIndy.h"
#include "dfe/core/TDFeHttpOpenSSL.h"
#include "dfe/core/TDFeHttpWinHttp.h"
#include "dfe/core/ZEVaVArWinCrypt.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/CertStore.h"
#include "platform/net/TConfiancaTLS.h"

// ------------------------------------------------------------------ THeaderList

namespace {
std::string NomeDaLinha(const std::string& l) {
  size_t p = l.find(':');
  return Trim(p == std::string::npos ? l : l.substr(0, p));
}
}  // namespace

// The name is compared without regard to case and the replaced line keeps its place: after
// "Accept: a" and "Host: h", adding "ACCEPT: b" gives "ACCEPT: b", "Host: h". A line without a
// colon counts as a name in full.
void THeaderList::AddLinha(const std::string& Linha) {
  std::string nome = NomeDaLinha(Linha);
  for (auto& l : Linhas) {
    if (TextoIgualSemCaixa(NomeDaLinha(l), nome)) {
      l = Linha;
      return;
    }
  }
  Linhas.push_back(Linha);
}

void THeaderList::Add(const std::string& Nome, const std::string& Valor) {
  AddLinha(Nome + ": " + Valor);
}

std::string THeaderList::Values(const std::string& Nome) const {
  for (const auto& l : Linhas) {
    if (TextoIgualSemCaixa(NomeDaLinha(l), Nome)) {
      size_t p = l.find(':');
      // A line with no colon yields "", which a caller cannot tell from an absent header.
      return p == std::string::npos ? "" : Trim(l.substr(p + 1));
    }
  }
  return "";
}

std::string THeaderList::Text() const {
  std::string r;
  for (size_t i = 0; i < Linhas.size(); ++i) r += (i ? "\r\n" : "") + Linhas[i];
  return r;
}

// ------------------------------------------------------------------ TDFeSSLHttpClass

namespace {

// A SOAP fault in the reply body: an element named Fault under any prefix. A plain scan, as
// replies may be megabytes long.
bool EhSoapFault(const std::string& corpo) {
  auto nomeOk = [](char c) {
    return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  };
  // In "<soap:Fault>" the word is at 6, '>' follows and ':' precedes; i walks back from 5 to 1,
  // and '<' at 0 confirms an opening tag. In "</soap:Fault>" the walk stops at '/', so a closing
  // tag does not match, and "<FaultCode>" fails on the character after the word.
  for (size_t p = corpo.find("Fault"); p != std::string::npos; p = corpo.find("Fault", p + 5)) {
    size_t fim = p + 5;
    if (fim >= corpo.size()) break;
    char depois = corpo[fim];
    if (!(depois == '>' || depois == '/' || isspace(static_cast<unsigned char>(depois)))) continue;
    if (p == 0) continue;
    if (corpo[p - 1] == '<') return true;
    if (corpo[p - 1] != ':') continue;
    size_t i = p - 1;
    while (i > 0 && nomeOk(corpo[i - 1])) --i;
    if (i > 0 && i < p - 1 && corpo[i - 1] == '<') return true;
  }
  return false;
}

}  // namespace

// one trust for every connection of the process: SEFAZ's, the e-mail's, the CEP's
void TDFeSSLHttpClass::DefinirArquivoCA(const std::string& AArquivo) {
  TConfiancaTLS::DefinirAdicional(AArquivo);
}

std::string TDFeSSLHttpClass::ArquivoCA() { return TConfiancaTLS::Adicional(); }

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL* ADFeSSL) : FpDFeSSL(ADFeSSL) { Clear(); }

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::CriarNovo() const {
  return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL);
}

// The built certificate is cached with the source it came from, PFX bytes or context pointer, and
// rebuilt when that source differs. Null means that no certificate is presented; a certificate
// without its private key raises instead.
std::shared_ptr<const TCertificadoCliente> TDFeSSLHttpClass::CertificadoCliente(bool PreferirPFX) {
  if (!FpDFeSSL || !FpDFeSSL->UseCertificateHTTP()) return nullptr;
  if (PreferirPFX) {
    std::string pfx;
    try {
      pfx = FpDFeSSL->SSLCryptClass().CertPFXData();
    } catch (const EZEVaVArExceptionNoPrivateKey&) {
      // a key that never leaves its token: the context below presents it
    }
    if (!pfx.empty()) {
      if (!FCertificado || pfx != FPfxEmUso) {
        std::string senha = FpDFeSSL->Senha();
        try {
          FCertificado = TCertificadoCliente::DePKCS12(pfx, senha);
        } catch (const ENetError& e) {
          std::fill(senha.begin(), senha.end(), '\0');
          throw EZEVaVArException(e.what());
        }
        std::fill(senha.begin(), senha.end(), '\0');
        FPfxEmUso = pfx;
        // Forgets the other source. If the old pointer stayed, a later call through that same
        // context would return the certificate built from the PFX.
        FContextoEmUso = nullptr;
      }
      return FCertificado;
    }
  }
  auto* ctx = static_cast<TCertContext*>(FpDFeSSL->CertContextWinApi());
  if (!ctx || !ctx->Certificado) return nullptr;
  if (!ctx->Chave) {
    throw EZEVaVArException(
        "Falha ao obter a Chave Privada do Certificado para comunicação segura");
  }
  if (!FCertificado || ctx != FContextoEmUso) {
    std::vector<x509_st*> cadeia;
    for (const auto& c : ctx->Cadeia) cadeia.push_back(c.get());
    FCertificado = TCertificadoCliente::DeObjetos(ctx->Certificado.get(), ctx->Chave.get(), cadeia);
    FContextoEmUso = ctx;
    FPfxEmUso.clear();
  }
  return FCertificado;
}

// Resets the reply side and nothing else: Enviar has already filled the body and request headers
// when this runs, so clearing them here would send an empty request.
void TDFeSSLHttpClass::PrepararConexao() {
  FDataResp.clear();
  FHeaderResp.Clear();
  FHTTPResultCode = 0;
  FInternalErrorCode = 0;
}

void TDFeSSLHttpClass::Execute() { PrepararConexao(); }

void TDFeSSLHttpClass::Clear() {
  FDataResp.clear();
  FDataReq.clear();
  FHeaderReq.Clear();
  FHeaderResp.Clear();
  FHTTPResultCode = 0;
  FInternalErrorCode = 0;
  URL.clear();
  Method.clear();
  SoapAction.clear();
  MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  Method = AMethod;
  URL = AURL;
  Execute();
}

// The request is rebuilt from the arguments on each call, so headers or a body set earlier do not
// carry over. An exception from the engine is not passed on: its text is dropped, and the message
// is composed from the two codes and GetLastErrorDesc, which the engine must therefore have set
// before throwing.
std::string TDFeSSLHttpClass::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader,
                                     bool AValidateReturnCode) {
  FDataReq.clear();
  std::string metodo = "GET";
  if (!ConteudoXML.empty()) {
    metodo = "POST";
    FDataReq = ConteudoXML;
  }
  FHeaderReq.Clear();
  if (!AAuthorizationHeader.empty()) FHeaderReq.Add("Authorization", AAuthorizationHeader);
  SoapAction = ASoapAction;
  MimeType = AMimeType;
  std::string resultado;
  bool falhou = false;
  try {
    HTTPMethod(metodo, AURL);
    resultado = FDataResp;
    bool statusOk = FHTTPResultCode >= 200 && FHTTPResultCode <= 202;
    // A SOAP fault is a failure even when a server sends it with a success status.
    if (AValidateReturnCode && (!statusOk || EhSoapFault(resultado))) falhou = true;
  } catch (const std::exception&) {
    falhou = true;
  }
  if (falhou) {
    char buf[64];
    snprintf(buf, sizeof buf, "Erro Interno: %d\r\nErro HTTP: %d\r\n", FInternalErrorCode,
             FHTTPResultCode);
    throw EZEVaVArException(std::string(buf) + "URL: " + AURL + "\r\n" + GetLastErrorDesc() +
                            "\r\n" + resultado);
  }
  return resultado;
}

std::string TDFeSSLHttpClass::EnviarPorThread(const std::string& ConteudoXML,
                                              const std::string& AURL,
                                              const std::string& ASoapAction,
                                              const std::string& AMimeType,
                                              const std::string& AAuthorizationHeader) {
  // The deadline keeps its milliseconds: a time-out of 1500 ms waits 1.5 s.
  int32_t ms = FpDFeSSL ? FpDFeSSL->TimeOut() : 0;
  // Zero or a negative time-out makes the deadline the present moment.
  auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
  std::string resposta, mensagem;
  {
    TDFeSendThread t(FpDFeSSL, *this, ConteudoXML, AURL, ASoapAction, AMimeType,
                     AAuthorizationHeader);
    bool noPrazo = t.AguardarAte(prazo);
    if (!noPrazo) t.Abort();
    t.Esperar();  // the worker has left here, whatever happened
    // Read after the join because these accessors take no lock and the worker writes the codes
    // during the transfer.
    FHTTPResultCode = t.HTTPResultCode();
    FInternalErrorCode = t.InternalErrorCode();
    // The worker's request has the same deadline: when it gives up first (a busy machine wakes
    // this thread late), that is this deadline's time-out too.
    if (FInternalErrorCode == 12002) noPrazo = false;
    // Past the deadline it is a time-out, even when an answer arrived while aborting.
    if (noPrazo) {
      resposta = t.Response();
      mensagem = t.ExceptMessage();
    }
  }
  // Checked before the empty reply, since a failed send leaves the response empty too and would
  // otherwise be reported as a time-out. When the deadline passed, both strings are still empty
  // and the time-out is raised. An empty body received in time ends there as well.
  if (!mensagem.empty()) throw EZEVaVArException("Erro na thread de envio: " + mensagem);
  if (resposta.empty())
    throw EZEVaVArException("Timeout - Não foi possível obter a resposta do servidor");
  return resposta;
}

// ------------------------------------------------------------------ TDFeSendThread

TDFeSendThread::TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AModelo,
                               const std::string& AConteudoXML, const std::string& AURL,
                               const std::string& ASoapAction, const std::string& AMimeType,
                               const std::string& AAuthorizationHeader)
    : FSendLock(ADFeSSL ? &ADFeSSL->HttpSendCriticalSection() : nullptr) {
  // The lock pointer above is null without a facade, so this check must come before the worker
  // dereferences it. Refusing an empty body also means that no GET goes through the thread path.
  if (!ADFeSSL || AConteudoXML.empty() || AURL.empty()) {
    throw EZEVaVArException("TDFeSendThread, parâmetros inválidos");
  }
  FEngine = AModelo.CriarNovo();
  FConteudoXML = AConteudoXML;
  FURL = AURL;
  FSoapAction = ASoapAction;
  FMimeType = AMimeType;
  FAuthorizationHeader = AAuthorizationHeader;
  FHttpDone = false;
  // Started last, because the worker reads the fields set above without a lock.
  FThread = std::thread([this] { Executar(); });
}

TDFeSendThread::~TDFeSendThread() {
  Abort();
  // Destroying a std::thread that is still joinable ends the process, so the join must happen here
  // even if the caller never waited. After an earlier Esperar it does nothing.
  Esperar();
}

void TDFeSendThread::Esperar() {
  if (FThread.joinable()) FThread.join();
}

void TDFeSendThread::Executar() {
  std::string resposta, erro;
  bool enviou = false;
  // The facade's sends are serialised; a worker aborted while it waits for its turn gives up.
  std::unique_lock<std::mutex> vez(*FSendLock, std::defer_lock);
  for (;;) {
    // Polls instead of blocking: a plain lock would keep an aborted worker here until another send
    // finished. Leaving by the abort means the lock is not owned, and the send below is skipped.
    if (vez.try_lock()) break;
    {
      std::lock_guard<std::mutex> lk(FMutex);
      if (FAbortado) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (vez.owns_lock()) {
    enviou = true;
    try {
      resposta =
          FEngine->Enviar(FConteudoXML, FURL, FSoapAction, FMimeType, FAuthorizationHeader, true);
    } catch (const std::exception& e) {
      erro = e.what();
    }
    vez.unlock();
  }
  {
    // The results and FTerminado change under one lock, so a waiter that sees the flag also sees
    // the complete response and message.
    std::lock_guard<std::mutex> lk(FMutex);
    FResponse = resposta;
    FExceptMessage = erro;
    FHttpDone = enviou;
    FTerminado = true;
  }
  FCond.notify_all();
}

bool TDFeSendThread::AguardarAte(std::chrono::steady_clock::time_point Prazo) {
  std::unique_lock<std::mutex> lk(FMutex);
  // The predicate covers a worker that finished before the wait began and wake-ups without cause;
  // at the deadline its current value is returned.
  return FCond.wait_until(lk, Prazo, [&] { return FTerminado; });
}

bool TDFeSendThread::Done() const {
  std::lock_guard<std::mutex> lk(FMutex);
  // An abort counts as done although the worker may still be running; Esperar is what shows that
  // it has left.
  return FTerminado || FAbortado || !FResponse.empty() || !FExceptMessage.empty();
}

std::string TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> lk(FMutex);
  return FResponse;
}

std::string TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> lk(FMutex);
  return FExceptMessage;
}

void TDFeSendThread::Abort() {
  std::lock_guard<std::mutex> lk(FMutex);
  // Acts once at most, and not after the worker has finished. The worker does not hold FMutex
  // during Enviar, so this lock can be taken in the middle of a transfer.
  if (FTerminado || FAbortado) return;
  FAbortado = true;
  // The only call made into a transfer in progress: our transport wakes and ends it.
  if (FEngine) FEngine->Abortar();
}

// ------------------------------------------------------------------ factory

void InstalarFabricaHttpDFe() {
  TDFeSSL::DefinirFabricaHttp(
      [](TDFeSSL& ssl, TSSLHttpLib lib) -> std::unique_ptr<IDFeSSLHttpEngine> {
        switch (lib) {
          case TSSLHttpLib::httpWinINet:
          case TSSLHttpLib::httpWinHttp:
            return std::make_unique<TDFeHttpWinHttp>(&ssl, lib);
          case TSSLHttpLib::httpOpenSSL:
            return std::make_unique<TDFeHttpOpenSSL>(&ssl);
          case TSSLHttpLib::httpIndy:
            return std::make_unique<TDFeHttpIndy>(&ssl);
          case TSSLHttpLib::httpNone:
            return std::make_unique<TDFeSSLHttpClass>(&ssl);
        }
        // Reached only with a value outside the cases above.
        return nullptr;
      });
}

namespace {
// Installed as soon as this unit is part of the program.
const bool kFabricaInstalada = (InstalarFabricaHttpDFe(), true);
}  // namespace
