#pragma once
// TRAVeZAZaProviderBauhaus: Bauhaus' REST service with JSON bodies and the issuer's
// authorisation key as the "Authorization" header of every call. Emission of one note at a time,
// the note by RPS number or by note number (GET, the number percent-encoded in the query),
// cancellation; the substitution is the frame's. A reply that is no JSON object is "X999", an
// empty one "X201"; neither is a success. Server errors come in its "Message" object.

#include <memory>
#include <string>

#include "nfse/core/TRAZeROVaZWebservice.h"
#include "nfse/providers/prescon/Bauhaus.Json.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

// REST with JSON bodies, every call the message as it is: no SOAP operation, so no table.
class TRAZeROVaZWebserviceBauhaus : public TRAZeROVaZWebserviceRest {
 public:
  TRAZeROVaZWebserviceBauhaus(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL,
                              const std::string& AMethod)
      : TRAZeROVaZWebserviceRest(AOwner, AMetodo, AURL, AMethod, "application/json") {
    FPCorpoWin1252 = false;
  }
  std::string ConsultarNFSePorRps(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACab, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACab, const std::string& AMSG) override;

 protected:
  void IncluirCabecalhosHttp(THeaderList& AHeaders) override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;

 private:
  std::string Chamar(const std::string& AMSG);
};

class TRAVeZAZaProviderBauhaus : public TRAVeZAZaProviderProprio {
 public:
  using TRAVeZAZaProviderProprio::TRAVeZAZaProviderProprio;
  void DefinirConfiguracao() override;
  // JSON is no XML: no declaration in front.
  std::string ConverterXmlParaUtf8(const std::string& AXml) override { return AXml; }
  // The JSON as written: no tag of it is XML.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override;

  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  // The note of a query reply into the component.
  void LerNota(TNFSeWebserviceResponse& R);
  std::string FpPath, FpMethod;
};

// Registers proBauhaus (every version) with the provider manager.
void RegistrarProvedorBauhaus();
