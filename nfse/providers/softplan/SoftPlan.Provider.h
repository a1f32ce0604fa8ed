#pragma once
// TRAVeZAZaProviderSoftPlan: SoftPlan's REST service with the company certificate. The token
// comes from an OAuth2 password grant (a form body, the client's id and secret as a Basic
// header) and is held per component (proprio::TTokenAcesso): only a reply with an access token
// and no error sets it, and without one nothing else is sent ("X121"). Every later call carries
// "Bearer <token>". Emission posts the signed processing document of one note, cancellation the
// signed cancellation document; each request on its own path, method and content type, under
// the base address of the services table (its reception address without the emission path).
// Replies are XML (a "message" child is the server's error) or JSON (an OAuth2 error object);
// an empty one is "X201", one that is neither "X999", none of them a success.
//
// The substitution posts the signed substitution document of the new note (it names the note
// it replaces in "nuNotaFiscal"; no cancellation document goes with it). The note query by
// number or by verification code is a GET answered with a JSON summary whose "id" (the note's
// NSU) the DF-e query then fetches as the note's XML, loaded into the component.
//
// The AEDF number (WSChaveAutoriz, "numeroAEDF"/"nuAedf") is masked in every saved file and in
// the note's stored RPS.

#include <memory>
#include <string>

#include "nfse/core/TRAZeROVaZWebservice.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/Proprio.Rest.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace softplan {
inline constexpr const char* X212 = "Não foi retornado nenhum JSON.";
inline constexpr const char* X213 = "Não foi retornado nenhum Token.";
inline constexpr const char* X125 = "Emitente.WSChaveAutoriz não informada.";
inline constexpr const char* X128 = "NSU não informado.";
// The form body of the password grant (RFC 6749, 4.3), each value form-encoded.
std::string CorpoToken(const TEmitenteConfNFSe& AEmitente);
// "Basic " + Base64 of id ":" secret (RFC 7617), the pair in Windows-1252.
std::string CabecalhoBasic(const std::string& AId, const std::string& ASegredo);
// The base address of the service: the reception address without its emission path.
std::string BaseSoftPlan(const std::string& AUrl);
}  // namespace softplan

class TRAZeROVaZWebserviceSoftPlan : public proprio::TClienteRest {
 public:
  TRAZeROVaZWebserviceSoftPlan(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                               const std::string& AMethod, const std::string& AMimeType,
                               std::string AToken)
      : TClienteRest(AOwner, AMetodo, AURL, AMethod, AMimeType), FToken(std::move(AToken)) {}
  std::string ConsultarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string GerarToken(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACab, const std::string& AMSG) override;

 protected:
  void IncluirCabecalhosHttp(THeaderList& AHeaders) override;

 private:
  std::string FToken;
};

class TRAVeZAZaProviderSoftPlan : public TRAVeZAZaProviderProprio {
 public:
  using TRAVeZAZaProviderProprio::TRAVeZAZaProviderProprio;
  void DefinirConfiguracao() override;
  // The token in force (empty until a login gave one).
  std::string Token() const { return FToken.Valor(); }

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override;
  void AnalisarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) override;
  void MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& R) override;
  void AnalisarRetornoConsultarDFe(TNFSeConsultarDFeResponse& R) override;

 private:
  void Endereco(const std::string& APath, const std::string& AMethod, const std::string& AMime);
  // The XML or JSON reply of an emission or cancellation; ACampos reads a reply without errors
  // and returns whether it holds the service's result.
  template <class F>
  void AnalisarSoftPlan(TNFSeWebserviceResponse& R, const proprio::TFalta& AFalta, F ACampos);
  // The note of a reply into the note of its RPS ("identificacao"), stored; its verification
  // code into ACodigoVerificacao (the reply's own field). Without a note of that RPS it is
  // "X203" (a reply to what this component sent), or with ANova a note of its own.
  bool CarregarNota(TNFSeWebserviceResponse& R, proprio::No ARaiz, std::string& ACodigoVerificacao,
                    bool ANova = false);
  // Whether the component is inside a substitution (its cancellation step builds nothing).
  bool EmSubstituicao();
  std::string FpPath, FpMethod, FpMimeType;
  proprio::TTokenAcesso FToken;
};

// Registers proSoftPlan (every version) with the provider manager.
void RegistrarProvedorSoftPlan();
