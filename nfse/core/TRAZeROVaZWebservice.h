#pragma once
// TRAZeROVaZWebservice: the base of every NFS-e web-service client, and its seven transports
// (SOAP 1.1, SOAP 1.2, bare POST, REST, REST with a JSON wrapper, two multipart uploads). A
// provider makes one client per call for one service (TMetodo), calls one public operation with
// the SOAP header text and the message, reads the result and the envelopes, and frees it.
//
// Executar is the one road of every call: build the request (the transport's part), save the
// request files, check the certificate, send (with the owner's OnTransmit / OnTransmitError
// hooks), save the reply, locate the result element and save it. Every failure raises
// EZEVaVArException (the provider turns it into the reply error "X999"):
// - a public operation the provider does not serve: "Serviço não implementado para este
//   provedor.";
// - an expired certificate (nothing is sent): "Data de Validade do Certificado já expirou: ...";
// - credentials (password, secret phrase, token, authorisation header) over plain http:
//   "Credenciais não são enviadas sem criptografia (https): <URL>" (nothing is saved or sent);
// - a transport failure, an empty reply, an HTTP status outside 2xx (with the SOAP fault's code
//   and message when the reply holds one): "Erro Interno: ..." / "Erro HTTP: ..." / "URL: ...";
// - a SOAP fault in the result: "<code> - <message>".
// An OnTransmit handler finds the request as it would go (address, method, MIME type, headers,
// body) in the component's HTTP client. A failure that OnTransmitError marks as treated is still
// a failure; it asks for a resend at
// most MaxRetentativas times, IntervaloRetentativas ms apart (waited through the component's
// Aguardar).
//
// The component's secrets (TRAZeROVaZ::MascararSegredos: passwords, phrase, keys, tokens, in
// every form) never reach a saved file, the log or Envio: they are replaced by "********"
// there; only the HTTP body carries them. Every file is written through the component's
// GravarCopia, named from Prefixo (a batch number or protocol) only when that names a file
// (NomeArquivoSeguro); another prefix is refused with a log line and the files are named by the
// time, as without one. The reply of a token or session call (tmGerarToken, tmAbrirSessao) is a
// credential not known before it is read: it is not saved.
// Replies are kept as the bytes received and decoded by the XML parser.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/tables/ConversaoNFSe.h"

class TRAZeROVaZ;
class TConfiguracoesNFSe;

class TRAZeROVaZWebservice {
 public:
  TRAZeROVaZWebservice(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                       const std::string& AMethod = "POST");
  virtual ~TRAZeROVaZWebservice() = default;
  TRAZeROVaZWebservice(const TRAZeROVaZWebservice&) = delete;
  TRAZeROVaZWebservice& operator=(const TRAZeROVaZWebservice&) = delete;

  // The services; each raises "Serviço não implementado para este provedor." unless a provider
  // client serves it (setting FPMsgOrig, wrapping the message and calling Executar).
  virtual std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho,
                                                   const std::string& AMSG);
  virtual std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho,
                                                 const std::string& AMSG);
  virtual std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string GerarToken(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string AbrirSessao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string FecharSessao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string TesteEnvio(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG);

  const std::string& URL() const { return FPURL; }
  // Scheme, "//", host and one "/" (or the text up to its first "/").
  std::string BaseURL() const;
  const std::string& MimeType() const { return FPMimeType; }
  // The request as it went out, credentials masked.
  const std::string& Envio() const { return FPEnvio; }
  // The reply body as received.
  const std::string& Retorno() const { return FPRetorno; }
  const std::string& Method() const { return FPMethod; }
  const std::string& HtmlRetorno() const { return FHtmlRetorno; }
  TMetodo Metodo() const { return FMetodo; }

  std::string Prefixo;  // names the saved files; empty: a time stamp
  std::string Path;     // folder of the saved files; empty: the configured save folder

  // Bounds of the resends an OnTransmitError handler may ask for.
  int MaxRetentativas = 3;
  unsigned IntervaloRetentativas = 1000;  // ms

  static constexpr const char* kMascara = "********";  // TRAZeROVaZ::kMascaraSegredo

 protected:
  virtual void RegistrarLog(const std::string& AMsg, bool Exibir = false);
  [[noreturn]] virtual void LevantarErro(const std::string& AMsg);
  [[noreturn]] virtual void LevantarErro(const std::string& AMsg, const std::exception& E);
  virtual std::string ObterCorpoSoap(const std::string& ARetorno);
  virtual std::string CarimboArquivo();
  virtual void GravarArquivosEnvio(const std::string& AEnvelope, const std::string& AMensagem);
  virtual void GravarEnvelopeRetorno(const std::string& ARetorno);
  virtual void GravarArquivoRetorno(const std::string& AResultado);
  virtual void IncluirCabecalhosHttp(THeaderList& AHeaders);
  // The transport's body. It binds HttpClient to the owner's engine and clears that engine
  // before adding its own headers. The base sends the message as it is.
  virtual std::string MontarCorpoRequisicao(const std::string& AMensagem,
                                            const std::string& ASoapAction,
                                            const std::vector<std::string>& ANameSpaces,
                                            const std::string& ACabecalho);
  virtual std::string ObterConteudoRetorno(const std::string& ARetorno,
                                           const std::vector<std::string>& AResponseTag);
  virtual std::string TratarXmlRetornado(const std::string& ARetorno);
  virtual void VerificarFalhaSoap(TZUZaXmlDocument& ADocument);
  virtual void ChecarVencimentoCertificado();
  virtual void EnviarComRepeticao(const std::string& ASoapAction);
  virtual void RealizarRequisicaoHttp(int& AHttpResultCode, int& AInternalErrorCode);
  virtual void AjustarClienteHttp();
  virtual void LevantarExcecaoHttp();

  std::string Executar(const std::string& SoapAction, const std::string& Message,
                       const std::string& SoapHeader, const std::vector<std::string>& responseTag,
                       const std::vector<std::string>& namespaces);
  std::string Executar(const std::string& SoapAction, const std::string& Message,
                       const std::vector<std::string>& responseTag,
                       const std::vector<std::string>& namespaces);

  // Binds HttpClient to the owner's engine and clears it.
  void PrepararClienteHttp();
  // Saves a text that is not XML (JSON, plain) in Windows-1252, through the component's
  // GravarCopia (masked); false when the log handler treated a failure.
  bool GravarArquivoTexto(const std::string& NomeArquivo, const std::string& Conteudo,
                          const std::string& Pasta);
  // One copy of the call: ANome + ".xml" (its declaration dropped unless it declares UTF-8) or
  // ANome + ".json", in Path.
  void GravarCopia(const std::string& ANome, const std::string& ATexto, bool AXml);
  // The text with every known credential replaced by the mask.
  std::string MascararSegredos(const std::string& ATexto) const;
  // The issuer's user and password, required and trimmed (transports that carry them).
  std::string UsuarioObrigatorio();
  std::string SenhaObrigatoria();

  TDFeSSLHttpClass* HttpClient = nullptr;
  std::string FPFaultNode = "Fault";
  std::string FPFaultCodeNode = "faultcode";
  std::string FPFaultMsgNode = "faultstring";
  TConfiguracoesNFSe* FPConfiguracoes = nullptr;
  TRAZeROVaZ* FPDFeOwner = nullptr;
  std::string FPURL;
  std::string FPMimeType;
  std::string FPEnvio;                // the request text, credentials masked
  std::string FPCorpo;                // the bytes that go out
  bool FPCredenciaisNoCorpo = false;  // the transport puts user and password in the body
  bool FPCorpoWin1252 = false;        // the body goes out in Windows-1252, not UTF-8
  std::string FPRetorno;
  bool FUseOuterXml = true;
  std::string FPArqEnv;
  std::string FPArqResp;
  std::string FPMsgOrig;
  std::string FPMethod;

 private:
  TMetodo FMetodo;
  std::string FHtmlRetorno;
  bool FPrefixoRecusado = false;
};

// A batch number, protocol or RPS number as the stem of a saved file: without blanks, brackets,
// commas, hyphens, dots and slashes, so it names a file in the save folder and nothing else.
std::string PrefixoArquivoNFSe(const std::string& ATexto);

// True for "http(s)://" followed by a host.
bool UrlAbsoluta(const std::string& AURL);

// The reply's "<codigo_html>" element with its markup unescaped, for display; empty when none.
std::string ExtrairHtmlRetorno(const std::string& ARetorno);

// A reply text as the XML parser is to read it: a text that begins with markup (after blanks
// and a byte-order mark) through DecodificarEntidadesHtml (the HTML names some municipalities
// write, "&ccedil;", "&nbsp;", become characters; XML's own entities stay, so nothing is
// unescaped or escaped twice); any other text (JSON, plain or fixed-width text, a document
// escaped as a whole) as it is.
std::string PrepararXmlRetorno(const std::string& ATexto);

// A reply refused as the note readers refuse it, before anything reads it: an XML reply holding
// a NUL byte or declared in an encoding libxml2 does not know (ConferirBytesXml's words), a JSON
// reply holding a NUL byte ("Erro ao ler o retorno: caractere nulo na posição N"). Anything else
// (a PDF, an empty reply) passes.
void ConferirTextoRetorno(const std::string& ARetorno);

// --------------------------------------------------------------------------------------------
// The seven transports

class TRAZeROVaZWebserviceSoap11 : public TRAZeROVaZWebservice {
 public:
  TRAZeROVaZWebserviceSoap11(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                             const std::string& AMethod = "POST",
                             const std::string& AMimeType = "text/xml; charset=utf-8");

 protected:
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;
};

class TRAZeROVaZWebserviceSoap12 : public TRAZeROVaZWebservice {
 public:
  TRAZeROVaZWebserviceSoap12(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                             const std::string& AMethod = "POST",
                             const std::string& AMimeType = "application/soap+xml; charset=utf-8");

 protected:
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;

 private:
  std::string FMimeTypeBase;  // the action is added to it once per build
};

class TRAZeROVaZWebserviceNoSoap : public TRAZeROVaZWebservice {
 public:
  TRAZeROVaZWebserviceNoSoap(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                             const std::string& AMethod = "POST",
                             const std::string& AMimeType = "text/xml; charset=utf-8");

 protected:
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;
  std::string ObterCorpoSoap(const std::string& ARetorno) override { return ARetorno; }
};

class TRAZeROVaZWebserviceRest : public TRAZeROVaZWebserviceNoSoap {
 public:
  TRAZeROVaZWebserviceRest(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                           const std::string& AMethod = "POST",
                           const std::string& AMimeType = "application/xml")
      : TRAZeROVaZWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, AMimeType) {
    FPCorpoWin1252 = true;
  }

 protected:
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;
};

// {"xml": message, "usuario": user, "senha": password}, written by a JSON writer (every
// character escaped as JSON requires, non-ASCII as \u escapes).
class TRAZeROVaZWebserviceRest2 : public TRAZeROVaZWebserviceNoSoap {
 public:
  TRAZeROVaZWebserviceRest2(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                            const std::string& AMethod = "POST",
                            const std::string& AMimeType = "application/json");

 protected:
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;
};

// A form of user, password and the message as a file. A field holding CR or LF is refused
// ("Campo do formulário com quebra de linha: <name>").
class TRAZeROVaZWebserviceMulti1 : public TRAZeROVaZWebserviceNoSoap {
 public:
  TRAZeROVaZWebserviceMulti1(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                             const std::string& AMethod = "POST",
                             const std::string& AMimeType = "");
  const std::string& Boundary() const { return FPBound; }

 protected:
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;

 private:
  std::string FPBound;
};

// The number the multipart boundaries are made of: a test fixes it so that a form is the same
// bytes on every run; an empty function draws it at random again.
void DefinirSorteioFronteira(std::function<std::uint32_t()> ASorteio);

// A form of one file, the message.
class TRAZeROVaZWebserviceMulti2 : public TRAZeROVaZWebserviceNoSoap {
 public:
  TRAZeROVaZWebserviceMulti2(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                             const std::string& AMethod = "POST",
                             const std::string& AMimeType = "");
  const std::string& Boundary() const { return FPBound; }

 protected:
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;

 private:
  std::string FPBound;
};
