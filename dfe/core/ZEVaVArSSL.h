#pragma once
// TDFeSSL: the one object through which a document component reaches the company's certificate
// and the security libraries: loading the certificate and reading its data, the certificate
// store, enveloped XML-DSig signing and verification, XSD validation, digests, RSA signatures and
// HMAC, and HTTPS sends with the certificate. It does no cryptography, XML or HTTP work itself but
// owns three back ends chosen by SSLCryptLib, SSLXmlSignLib and SSLHttpLib:
//   crypto      TDFeSSLCryptClass (none), TDFeOpenSSL, TDFeWinCrypt
//   XML signing TDFeSSLXmlSignClass (none), TDFeSSLXmlSignLibXml2, TDFeSSLXmlSignMsXml
//   HTTP        an IDFeSSLHttpEngine made by the factory the HTTP layer installs
//               (DefinirFabricaHttp); without one, an engine that transfers nothing (status 0).
// This unit also holds the bases of the crypto and XML-signing back ends, the certificate data
// record TDadosCertificado and the certificate list.
//
// Promises: the certificate is loaded on the first operation that needs it and kept until a
// source, the password or the crypto back end changes. The password is never held in the clear
// (it is kept under a random one-time pad) and is never logged. Every failure raises
// EZEVaVArException with the operator's Portuguese text; a facade with no back ends raises on
// every certificate, signing or validation request. Assinar never returns an unsigned text as
// signed: an AntesDeAssinar handler may sign the text itself, but a changed text without a
// signature makes Assinar fail.
// One facade serves one thread at a time; HTTP sends are serialised by its own lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArSSLTipos.h"
#include "platform/DateTime.h"
#include "platform/ZUDEdAzuvavEzez.h"
#include "platform/net/THttpCliente.h"

enum class TSSLTipoCertificado : uint8_t { tpcDesconhecido, tpcA1, tpcA3 };
enum class TSSLDgst : uint8_t {
  dgstMD2,
  dgstMD4,
  dgstMD5,
  dgstRMD160,
  dgstSHA,
  dgstSHA1,
  dgstSHA256,
  dgstSHA512
};
enum class TSSLHashOutput : uint8_t { outHexa, outBase64, outBinary };
enum class TSSLStoreLocation : uint8_t {
  slMemory,
  slLocalMachine,
  slCurrentUser,
  slActiveDirectory,
  slSmartCard
};

// The value's name as written ("dgstSHA256"); used in error texts.
std::string TSSLDgstToStr(TSSLDgst d);

// Called before every signature with a copy of the document, which it may change.
using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& ConteudoXML, const std::string& docElement,
                       const std::string& infElement, const std::string& SignatureNode,
                       const std::string& SelectionNamespaces, const std::string& IdSignature)>;

class TDFeSSL;

// ---------------------------------------------------------------------------------------------
// The data of one certificate. Writing SubjectName re-derives RazaoSocial and CNPJ; writing
// IssuerName re-derives Certificadora.
class TDadosCertificado {
 public:
  TDadosCertificado() { Clear(); }
  void Clear();

  std::string NumeroSerie;  // upper-case hexadecimal, most significant byte first
  std::string ThumbPrint;   // SHA-1 of the DER, upper-case hexadecimal
  std::string CNPJ;         // 14-digit CNPJ or 11-digit CPF
  std::string RazaoSocial;
  std::string Certificadora;
  TDateTime DataVenc;  // not-after, local time
  TSSLTipoCertificado Tipo = TSSLTipoCertificado::tpcDesconhecido;
  std::string DERBase64;  // whole certificate, no line breaks

  const std::string& SubjectName() const { return FSubjectName; }
  void SetSubjectName(const std::string& AValue);
  const std::string& IssuerName() const { return FIssuerName; }
  void SetIssuerName(const std::string& AValue);

 private:
  std::string FSubjectName, FIssuerName;
};

// Owns its items.
class TListaCertificados : public ZUDEdAzuvavEzez<TDadosCertificado> {
 public:
  TDadosCertificado& New() { return ZUDEdAzuvavEzez<TDadosCertificado>::New(); }
  int Add(std::unique_ptr<TDadosCertificado> Obj) {
    ZUDEdAzuvavEzez<TDadosCertificado>::Add(std::move(Obj));
    return Count() - 1;
  }
  TDadosCertificado& Objects(int Index) { return Items(Index); }
  void SetObjects(int Index, std::unique_ptr<TDadosCertificado> Obj) { Set(Index, std::move(Obj)); }
};

// ---------------------------------------------------------------------------------------------
// Base of the crypto back ends; an instance of it serves cryNone and refuses everything.
class TDFeSSLCryptClass {
 public:
  explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
  virtual ~TDFeSSLCryptClass();
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  // The class name that ends the refusal messages ("TDFeOpenSSL").
  virtual std::string NomeClasse() const { return "TDFeSSLCryptClass"; }

  virtual void* GetCertContextWinApi() { return nullptr; }
  virtual std::string GetCertPFXData();
  virtual void AbrirArquivoPFX();
  virtual void BaixarPFXDaURL();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  virtual void PreencherDadosCertificado() {}
  virtual void Clear();
  virtual std::string Versao() { return ""; }
  // Raw digest of the stream from position 0, or with Assina its RSA PKCS#1 v1.5 signature (most
  // significant byte first) with the loaded certificate's key.
  virtual std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina);
  // Without Assinado: the computed digest equals Hash. With Assinado: Hash is an RSA signature
  // verified with the loaded certificate's public key.
  virtual bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                           bool Assinado);
  virtual void DescarregarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);

  // Tries the sources in the order URLPFX, DadosPFX, ArquivoPFX, NumeroSerie.
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();

  bool CertificadoLido() const { return FpCertificadoLido; }
  std::string CertPFXData() { return GetCertPFXData(); }
  void* CertContextWinApi() { return GetCertContextWinApi(); }
  // Each getter loads the certificate when none is loaded.
  std::string CertNumeroSerie();
  std::string CertIssuerName();
  std::string CertCertificadora();
  TDateTime CertDataVenc();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado() { return FpDadosCertificado; }
  TListaCertificados& ListaCertificados() { return FpListaCertificados; }

 protected:
  [[noreturn]] void NaoSuportado(const std::string& Operacao) const;
  // The 32768-byte block reading every back end shares.
  static void LerBlocos(std::istream& AStream, const std::function<void(const char*, size_t)>& f);

  TDFeSSL& FpDFeSSL;
  TDadosCertificado FpDadosCertificado;
  TListaCertificados FpListaCertificados;
  bool FpCertificadoLido = false;

 private:
  void CarregarSeSemNumeroSerie();
};

// ---------------------------------------------------------------------------------------------
// Base of the XML-signing back ends; an instance of it serves xsNone and refuses everything.
class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
  TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

  virtual std::string NomeClasse() const { return "TDFeSSLXmlSignClass"; }

  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode,
                              const std::string& SelectionNamespaces,
                              const std::string& IdSignature, const std::string& IdAttr);
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                       std::string& MsgErro);
  virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                   const std::string& infElement, const std::string& SignatureNode,
                                   const std::string& SelectionNamespaces,
                                   const std::string& IdSignature, const std::string& IdAttr);

  // The empty signature template inserted just before the last closing tag of docElement.
  std::string InserirModeloAssinatura(const std::string& ConteudoXML, bool AddX509Data,
                                      const std::string& IdAttr, const std::string& IdSignature,
                                      const std::string& docElement);
  // Post-processing of a document signed by the MSXML signer: non-UTF-8 declaration removed,
  // line breaks removed, one X509Certificate left in KeyInfo.
  std::string CompletarXMLAssinado(const std::string& XML, const std::string& CertificadoBase64);
  // dgstSHA1, dgstSHA256 or dgstSHA512 from the SignatureMethod of a signature text.
  TSSLDgst LerAlgoritmoAssinatura(const std::string& XMLAssinatura);

 protected:
  TDFeSSL& FpDFeSSL;
};

// ---------------------------------------------------------------------------------------------
// What the facade needs of an HTTP engine. The HTTP layer derives its engines from it and
// installs a factory with TDFeSSL::DefinirFabricaHttp.
class IDFeSSLHttpEngine {
 public:
  virtual ~IDFeSSLHttpEngine() = default;
  virtual void Clear() = 0;
  // Stores method and URL and performs the request; judges no status.
  virtual void HTTPMethod(const std::string& AMethod, const std::string& AURL) = 0;
  // POST of ConteudoXML (GET when empty); raises the composed "Erro Interno" text on failure.
  virtual std::string Enviar(const std::string& ConteudoXML, const std::string& AURL,
                             const std::string& ASoapAction, const std::string& AMimeType,
                             const std::string& AAuthorizationHeader, bool AValidateReturnCode) = 0;
  // The facade's send with TimeOutPorThread: the engine runs the request in a worker of its own
  // (holding the facade's send lock inside it) and raises the facade's texts for a worker
  // failure or a time-out.
  virtual std::string EnviarPorThread(const std::string& ConteudoXML, const std::string& AURL,
                                      const std::string& ASoapAction, const std::string& AMimeType,
                                      const std::string& AAuthorizationHeader) = 0;
  virtual void SetDataReq(const std::string& ADados) = 0;
  virtual std::string DataResp() const = 0;  // the whole response body
  virtual int HTTPResultCode() const = 0;
  virtual int InternalErrorCode() const = 0;
};
using TDFeSSLFabricaHttp =
    std::function<std::unique_ptr<IDFeSSLHttpEngine>(TDFeSSL& ADFeSSL, TSSLHttpLib ALib)>;

// ---------------------------------------------------------------------------------------------
class TDFeSSL {
 public:
  TDFeSSL();
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  // Process-wide: how engines are made for each SSLHttpLib value. Facades made afterwards, and
  // every later change of SSLHttpLib, use it.
  static void DefinirFabricaHttp(TDFeSSLFabricaHttp AFabrica);

  void Clear();

  // --- back ends ---
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib AValue);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib AValue);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib AValue);
  TDFeSSLCryptClass& SSLCryptClass() { return *FSSLCryptClass; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() { return *FSSLXmlSignClass; }
  IDFeSSLHttpEngine& SSLHttpClass() { return *FSSLHttpClass; }

  // --- settings ---
  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType AValue) { FSSLType = AValue; }
  TSSLDgst SSLDgst() const { return FSSLDgst; }
  void SetSSLDgst(TSSLDgst AValue) { FSSLDgst = AValue; }
  TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
  void SetStoreLocation(TSSLStoreLocation AValue) { FStoreLocation = AValue; }
  const std::string& StoreName() const { return FStoreName; }
  void SetStoreName(const std::string& AValue) { FStoreName = AValue; }
  const std::string& ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const std::string& AValue) { FProxyHost = AValue; }
  const std::string& ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const std::string& AValue) { FProxyPort = AValue; }
  const std::string& ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const std::string& AValue) { FProxyUser = AValue; }
  const std::string& ProxyPass() const { return FProxyPass; }
  void SetProxyPass(const std::string& AValue) { FProxyPass = AValue; }
  int32_t TimeOut() const { return FTimeOut; }
  void SetTimeOut(int32_t AValue) { FTimeOut = AValue; }
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool AValue) { FTimeOutPorThread = AValue; }
  // The largest reply body a send takes (the documents' own bound); the transport's
  // kLimiteRespostaHttp at most. A larger reply fails the send and is not kept.
  std::size_t LimiteResposta() const { return FLimiteResposta; }
  void SetLimiteResposta(std::size_t AValue) { FLimiteResposta = AValue; }
  const std::string& NameSpaceURI() const { return FNameSpaceURI; }
  void SetNameSpaceURI(const std::string& AValue) { FNameSpaceURI = AValue; }
  bool UseCertificateHTTP() const { return FUseCertificateHTTP; }
  void SetUseCertificateHTTP(bool AValue) { FUseCertificateHTTP = AValue; }
  // The send about to go may be sent twice without harm (a query): the transport may send it
  // over the connection its previous such send left open (THttpRequisicao::Repetivel). Set by
  // the web service for its one send.
  bool EnvioRepetivel() const { return FEnvioRepetivel; }
  void SetEnvioRepetivel(bool AValue) { FEnvioRepetivel = AValue; }
  TDFeSSLAntesDeAssinar AntesDeAssinar;

  // --- certificate sources (a new non-empty value unloads the loaded certificate) ---
  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& AValue);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& AValue);
  const std::string& DadosPFX() const { return FDadosPFX; }
  void SetDadosPFX(const std::string& AValue);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  void SetNumeroSerie(const std::string& AValue);  // blanks removed, upper case
  // Deciphered on each read; a change unloads the certificate. Wipe copies after use.
  std::string Senha() const;
  void SetSenha(const std::string& AValue);

  // Folder of the trusted authority certificates (PEM or DER) a verified signature's certificate
  // must lead to; "" or a folder without certificates: no chain check.
  const std::string& PastaACs() const { return FPastaACs; }
  void SetPastaACs(const std::string& AValue) { FPastaACs = AValue; }

  // --- certificate data ---
  bool CertificadoLido() const { return FSSLCryptClass->CertificadoLido(); }
  void* CertContextWinApi();
  std::string CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
  TDateTime CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
  std::string CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
  std::string CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
  std::string CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
  std::string CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
  std::string CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
  TSSLTipoCertificado CertTipo() { return FSSLCryptClass->CertTipo(); }
  TDadosCertificado& DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
  TListaCertificados& ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }
  int HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode(); }
  int InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode(); }
  // Whether the last Enviar stopped at reading the client certificate, before any connection.
  bool CertificadoRecusadoNoEnvio() const { return FCertificadoRecusadoNoEnvio; }

  // --- signing and validation ---
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                      const std::string& infElement, const std::string& SignatureNode = "",
                      const std::string& SelectionNamespaces = "",
                      const std::string& IdSignature = "", const std::string& IdAttr = "");
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                           const std::string& infElement = "",
                           const std::string& SignatureNode = "",
                           const std::string& SelectionNamespaces = "",
                           const std::string& IdSignature = "", const std::string& IdAttr = "");
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);

  // --- HTTP ---
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL,
                     const std::string& ASoapAction, const std::string& AMimeType = "",
                     const std::string& AAuthorizationHeader = "", bool AValidateReturnCode = true);
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  std::string HTTPGet(const std::string& AURL);
  std::string HTTPPost(const std::string& ADataToSend, const std::string& AURL);
  // The lock that serialises this facade's sends (engines running a worker take it there).
  std::mutex& HttpSendCriticalSection() { return FHttpSendCriticalSection; }

  // --- digests ---
  std::string CalcHash(std::istream* AStream, TSSLDgst Digest,
                       TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
  std::string CalcHash(const std::string& BinaryString, TSSLDgst Digest,
                       TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
  std::string CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                       TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
  std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest,
                              TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa,
                              bool Assina = false);
  bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado = false);
  bool ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado = false);
  bool ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                   const std::string& Hash, bool Assinado = false);
  // RFC 2104 HMAC (block of 64 bytes, 128 for SHA-512); raw bytes.
  std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

  // --- certificate operations ---
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  std::string SelecionarCertificado();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  // Fails when the document's CNPJ is invalid or belongs to another company than the
  // certificate's, and when a CNPJ document meets a certificate whose CNPJ cannot be read.
  void ValidarCNPJCertificado(const std::string& CNPJDocumento);

 private:
  std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
  std::unique_ptr<IDFeSSLHttpEngine> FSSLHttpClass;
  std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
  TSSLCryptLib FSSLCryptLib = TSSLCryptLib::cryNone;
  TSSLHttpLib FSSLHttpLib = TSSLHttpLib::httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
  TSSLType FSSLType = TSSLType::LT_TLSv1_2;
  TSSLDgst FSSLDgst = TSSLDgst::dgstSHA1;
  TSSLStoreLocation FStoreLocation = TSSLStoreLocation::slCurrentUser;
  std::string FStoreName = "My";
  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie;
  std::string FPastaACs;
  std::string FK;      // one-time pad of the password
  std::string FSenha;  // the password under FK
  std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
  int32_t FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  std::size_t FLimiteResposta = kLimiteRespostaHttp;
  std::string FNameSpaceURI;
  bool FUseCertificateHTTP = true;
  bool FEnvioRepetivel = false;
  bool FCertificadoRecusadoNoEnvio = false;
  std::mutex FHttpSendCriticalSection;
};
