#pragma once
// TDFeWebService: the base of every SOAP call a document component makes to the tax authority
// (one object per kind of request). It fixes the order of a call — prepare, build the message,
// wrap it in the SOAP 1.2 envelope, save the request files, send, interpret, log, save the
// response files — and turns every failure into the component's error handling (GerarException:
// logged as "ERRO: ..." and raised as EZEVaVArException). Subclasses fill in the steps; a
// mandatory step left out raises "<step> não implementado para: <class>".
//
// Promises: nothing is sent with a certificate that has expired (whatever its source) while
// VerificarValidade is on; a signed envelope is sent byte for byte as built; a retry asked by
// OnTransmitError is repeated at most MaxRetentativas times, IntervaloRetentativas ms apart, and
// then the last error is raised. Executar returns false only when the component's log handler
// treated the error.

#include <functional>
#include <string>

#include "dfe/core/ZEVaVAr.h"
#include "dfe/xml/pcnGerador.h"

class TDFeWebService {
 public:
  explicit TDFeWebService(TZEVaVAr* AOwner);
  virtual ~TDFeWebService() = default;
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  // The class name the error texts end with; each subclass names itself.
  virtual std::string NomeClasse() const { return "TDFeWebService"; }
  virtual void Clear();
  virtual bool Executar();

  const std::string& SoapVersion() const { return FPSoapVersion; }
  const std::string& SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
  const std::string& HeaderElement() const { return FPHeaderElement; }
  const std::string& BodyElement() const { return FPBodyElement; }
  const std::string& Servico() const { return FPServico; }
  const std::string& SoapAction() const { return FPSoapAction; }
  const std::string& MimeType() const { return FPMimeType; }
  const std::string& AuthorizationHeader() const { return FPAuthorizationHeader; }
  const std::string& URL() const { return FPURL; }
  const std::string& VersaoServico() const { return FPVersaoServico; }
  const std::string& CabMsg() const { return FPCabMsg; }
  const std::string& DadosMsg() const { return FPDadosMsg; }
  const std::string& EnvelopeSoap() const { return FPEnvelopeSoap; }
  const std::string& RetornoWS() const { return FPRetornoWS; }
  const std::string& RetWS() const { return FPRetWS; }
  const std::string& Msg() const { return FPMsg; }
  const std::string& ArqEnv() const { return FPArqEnv; }
  const std::string& ArqResp() const { return FPArqResp; }
  bool ValidateReturnCode() const { return FPValidateReturnCode; }

  // Bounds of the resends an OnTransmitError handler may ask for.
  int MaxRetentativas = 3;
  int IntervaloRetentativas = 1000;  // ms

  // Shows a log line to the operator (Visualizar); unset: nothing is shown.
  static std::function<void(const std::string&)> ExibirMensagem;

  bool UsaIntegrador() const;
  void AplicarOpcoesGerador(TGeradorOpcoes& AOpcoes);

 protected:
  virtual void RegistrarLog(const std::string& AMsg, bool Exibir);
  [[noreturn]] virtual void LevantarErro(const std::string& AMsg);
  [[noreturn]] virtual void LevantarErro(const std::string& AMsg, const std::exception& E);
  virtual void PrepararServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void DefinirParametrosIntegrador();
  virtual void MontarEnvelopeSoap();
  virtual void GravarRequisicao();
  virtual void TransmitirEnvelope();
  virtual bool TratarResposta();
  virtual void GravarRetorno();
  virtual void EncerrarServico() {}
  virtual void ExigirRetorno();
  // A message above 500 Kbytes (512000 characters) is refused before it leaves, as the
  // authorities refuse it.
  void ExigirTamanhoDadosMsg();
  virtual std::string NameSpaceWsdl();
  virtual void AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                               const std::string& infElement, const std::string& MsgErro = "",
                               const std::string& SignatureNode = "",
                               const std::string& SelectionNamespaces = "",
                               const std::string& IdSignature = "");
  virtual std::string TextoLog() { return ""; }
  virtual std::string TextoErro(const std::exception& /*E*/) { return ""; }
  virtual std::string MontarCabecalhoSoap();
  virtual std::string GerarVersaoDadosSoap();
  virtual std::string MontarElementoUF();
  virtual std::string CarimboArquivo();
  // CarimboArquivo when it names a file (NomeArquivoSeguro); else, with a log line, the time.
  std::string CarimboGravacao();

  std::string FPSoapVersion;
  std::string FPSoapEnvelopeAtributtes;
  std::string FPHeaderElement;
  std::string FPBodyElement;
  std::string FPCabMsg;
  std::string FPDadosMsg;
  std::string FPEnvelopeSoap;
  std::string FPRetornoWS;
  std::string FPRetWS;
  std::string FPMsg;
  std::string FPURL;
  std::string FPVersaoServico;
  TConfiguracoes* FPConfiguracoes = nullptr;
  TZEVaVAr* FPDFeOwner = nullptr;
  std::string FPArqEnv;
  std::string FPArqResp;
  std::string FPServico;
  std::string FPSoapAction;
  std::string FPMimeType;
  std::string FPAuthorizationHeader;
  bool FPValidateReturnCode = true;
  // The service's request may be sent twice without harm (a query the authority answers the
  // same way again): it may go over a connection kept from the previous one.
  bool FPRepetivel = false;
};

// The content of the first element, in document order, whose local name is `nome` (any
// namespace or prefix): the reply message a SOAP envelope carries. The reply is read by the XML
// parser (no DTD, no entities), so a name inside a comment, CDATA section or attribute value is
// never taken for the element, and a nested element of the same name does not end it. An element
// holding elements gives its content as the bytes of the reply, unchanged (as the parser writes
// it, in UTF-8, when the reply is in an encoding other than UTF-8 or a single-byte code page);
// one holding only characters (a reply escaped or in CDATA) gives those characters. "" for a
// text that is not well-formed XML, or without such an element.
std::string ConteudoElemento(const std::string& xml, const std::string& nome);
