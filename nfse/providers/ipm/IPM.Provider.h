#pragma once
// IPM. Versions 1.00 and 1.01 speak IPM's own document (IPM.GravarXml, IPM.LerXml), one RPS per
// emission, uploaded as a multipart form: 1.00 with the login and password as form fields
// (TRAZeROVaZWebserviceMulti1), 1.01 with HTTP Basic authorisation and the file alone
// (TRAZeROVaZWebserviceMulti2). The reply is IPM's XML or, for a refusal, a JSON object
// "retorno" with a code and a message, which becomes one message line.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/ipm/IPM.GravarXml.h"
#include "nfse/providers/ipm/IPM.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace ipm {
// The reply as the analyses read it: an XML reply with its declaration and the HTML block
// ("<codigo_html>...") gone; a JSON "retorno" as "<a><mensagem><codigo>00<code> - <msg>
// </codigo>...</a>" (the texts escaped); empty for JSON without "retorno". A text that is
// neither raises.
std::string TratarRetorno(const std::string& ARetorno);
// "Basic " + Base64 of user ":" password in Windows-1252.
std::string AutorizacaoBasica(const std::string& AUsuario, const std::string& ASenha);
// That header for the issuer's user and password.
void IncluirBasica(THeaderList& AHeaders, const TConfiguracoesNFSe& AConfiguracoes);
}  // namespace ipm

// Upload of one file with the login fields (1.00).
class TRAZeROVaZWebserviceIPM : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceMulti1> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

// Upload of the file alone, with Basic authorisation (1.01); no query by RPS.
class TRAZeROVaZWebserviceIPM101 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceMulti2> {
 public:
  TRAZeROVaZWebserviceIPM101(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TRAZeROVaZWebserviceTabela(AOwner, AMetodo, AURL) {
    FPCredenciaisNoCorpo = true;  // the Basic header carries the password: never without TLS
  }

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
  void IncluirCabecalhosHttp(THeaderList& AHeaders) override;
};

class TRAVeZAZaProviderIPM : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_IPM,
                                                    TNFSeR_IPM, TRAZeROVaZWebserviceIPM> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The RPS document stays whole: its root "nfse" is the request.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  std::string SimNaoToStr(TnfseSimNao t) override { return ipm::SimNaoToStr(t); }
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override {
    return ipm::StrToSimNao(ok, s);
  }

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // The items "mensagem" (of a list AGrupo when given): "NNNNN - text"; 00001 is success.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& AGrupo, const std::string& AItem) override;
  // 1.01 names the note query's series serie_nfse and sends it in the cancellation.
  virtual bool Versao101() const { return false; }

 private:
  // The note data of element E into R, a Resumos entry and the note of the component (by RPS,
  // else, unless ASoRps, by number); ACodigo receives the authenticity code.
  void LerNota(TNFSeWebserviceResponse& R, const TZUZaXmlNode* E, std::string* ACodigo,
               bool ASoRps);
  // The analysis shared by the emission and the cancellation: every child nfse of the root.
  bool LerNotasFilhas(TNFSeWebserviceResponse& R, const TZUZaXmlNode* ARaiz, std::string* ACodigo);
  // Emission and cancellation: the note the reply is, or its children nfse; AFalta without
  // either.
  void AnalisarNotas(TNFSeWebserviceResponse& R, const proprio::TFalta& AFalta,
                     std::string& ACodigo);
};

class TRAVeZAZaProviderIPM101 : public TFabricasPadrao<TRAVeZAZaProviderIPM, TNFSeW_IPM101,
                                                       TNFSeR_IPM101, TRAZeROVaZWebserviceIPM101> {
 public:
  using TFabricasPadrao::TFabricasPadrao;

 protected:
  bool Versao101() const override { return true; }
};

namespace ipm {
// The namespace of the "net" prefix of the 2.04 envelopes and of its SOAP actions.
inline constexpr const char* kNameSpace204 = "http://ws.ipm.com.br/nfse";
// "<net:E>" + the content of the message's document element E + "</net:E>": the element's own
// attributes and namespace go; a GerarNfseEnvio goes whole inside its "net:" element.
std::string EnvolverNet(const std::string& AMensagem);
// IPM's refusal "<retorno><msg>..." as one ABRASF message, the reply otherwise as it is.
std::string MensagemRetorno204(const std::string& AResultado);
}  // namespace ipm

// ABRASF 2.04 in SOAP 1.1 with Basic authorisation, each message re-wrapped as a "net:" element.
class TRAZeROVaZWebserviceIPM204 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  TRAZeROVaZWebserviceIPM204(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TRAZeROVaZWebserviceTabela(AOwner, AMetodo, AURL, "POST", "text/xml") {
    FPCredenciaisNoCorpo = true;  // the Basic header carries the password: never without TLS
  }

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // the services table's namespace of the environment, when it gives one
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  // the ABRASF reply comes escaped inside "return"
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape};
  }
  std::string MontarCorpoRequisicao(const std::string& AMensagem, const std::string& ASoapAction,
                                    const std::vector<std::string>& ANameSpaces,
                                    const std::string& ACabecalho) override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
  void IncluirCabecalhosHttp(THeaderList& AHeaders) override;
};

class TRAVeZAZaProviderIPM204 : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_IPM204,
                                                       TNFSeR_IPM204, TRAZeROVaZWebserviceIPM204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // ABRASF's 2.04 package, which its messages are checked against.
  std::string GetSchemaPath() override;

 protected:
  // A returned CompNfse may hold its Nfse inside an "item".
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R) override;

 private:
  // The notes of a list reply, each into the component's note of its number (the list emptied
  // first).
  void LerListaPorNumero(TNFSeConsultaNFSeResponse& R);
};

// Registers proIPM: TRAVeZAZaProviderIPM for 1.00, TRAVeZAZaProviderIPM101 for 1.01,
// TRAVeZAZaProviderIPM204 for 2.04.
void RegistrarProvedoresIPM();
