#pragma once
// TRAVeZAZaProviderProprio: the base of the providers whose municipal systems speak a layout of
// their own rather than an ABRASF version. Emission and substitution get the full preparation of
// the RPS content (namespace rule, UTF-8 declaration, one line, signing, saving), handed to
// MontarMensagemEmite / MontarMensagemSubstituiNFSe as a TNFSeParamsResponse; the note query is
// split by its type into three further hook sets; every other service refuses until the
// concrete provider overrides it.
//
// "Refuses" sets the component idle and raises EZEVaVArException "Serviço não implementado para
// este provedor." before anything is sent. The query by verification code is no exception: it
// ends with "X001" "Serviço não implementado pelo Provedor." in the reply. Problems of the
// request ("X002", "X003", "X107") are reply errors and nothing is built.

#include <string>

#include "nfse/core/TRAZeROVaZProvider.h"

class TZUZaXmlNode;

class TRAVeZAZaProviderProprio : public TRAZeROVaZProvider {
 public:
  using TRAZeROVaZProvider::TRAZeROVaZProvider;
  // The base's defaults, then Layout loProprio.
  void DefinirConfiguracao() override;

  // Unchanged when its first 50 characters declare UTF-8; otherwise the XML declaration of
  // version 1.0 and UTF-8 put in front (the text is UTF-8 inside already).
  virtual std::string ConverterXmlParaUtf8(const std::string& AXml);
  // Blank text unchanged; otherwise every line break (CR LF, CR, LF) becomes the marker (LF
  // kept when the marker is LF; removed with an empty marker).
  virtual std::string AjustarQuebraDeLinha(const std::string& AXml, const std::string& AQuebra);

 protected:
  // Idles the component and raises "Serviço não implementado para este provedor.".
  [[noreturn]] void Recusar();

  // The namespace declaration and prefixes of message element E (C: the namespace the RPS
  // namespace is compared with).
  void DefinirNameSpace(const TDocElement& E, const std::string& C, TNFSeParamsResponse& P);

  // Server messages into the reply's Erros and Alertas; nothing here.
  virtual void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                                       const std::string& ALista, const std::string& AItem);

  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override;
  void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R, TNFSeParamsResponse& P) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void MontarMensagemGerarToken(TNFSeGerarTokenResponse& R, TNFSeParamsResponse& P) override;
  void MontarPedidoEnviarEvento(TNFSeEnviarEventoResponse& R) override;
  void MontarMensagemEnviarEvento(TNFSeEnviarEventoResponse& R, TNFSeParamsResponse& P) override;
  void MontarPedidoConsultarEvento(TNFSeConsultarEventoResponse& R) override;
  void MontarMensagemConsultarEvento(TNFSeConsultarEventoResponse& R,
                                     TNFSeParamsResponse& P) override;
  void MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& R) override;
  void MontarMensagemConsultarDFe(TNFSeConsultarDFeResponse& R, TNFSeParamsResponse& P) override;
  void MontarPedidoConsultarParam(TNFSeConsultarParamResponse& R) override;
  void MontarMensagemConsultarParam(TNFSeConsultarParamResponse& R,
                                    TNFSeParamsResponse& P) override;

  // The three forms of the note query.
  virtual void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R);
  virtual void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                                  TNFSeParamsResponse& P);
  virtual void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R);
  virtual void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R);
  virtual void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R,
                                                         TNFSeParamsResponse& P);
  virtual void AnalisarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R);
  virtual void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R);
  virtual void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R,
                                                       TNFSeParamsResponse& P);
  virtual void AnalisarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R);

  // The note's RPS made ready for a request: generated, UTF-8 declared, on one line, signed when
  // asked (document element APrefixo2 + XmlRps.DocElemento), saved. Returns the note's new text.
  std::string PrepararRps(TNotaFiscal& ANota, bool AAssinar, const std::string& APrefixo2);
};
