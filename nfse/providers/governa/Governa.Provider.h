#pragma once
// Governa: its own dialect over three SOAP operations (batch reception, the query by RPS and
// the cancellation), each taking the request escaped in "pArquivoXML". Every request names the
// issuer by its municipal registration, the file version of the services table ("VersaoArquivo")
// and its access key; no certificate, nothing signed. A server message or a result record
// flagged other than "V" is an error whose code is the flag.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/governa/Governa.GravarXml.h"
#include "nfse/providers/governa/Governa.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TRAZeROVaZWebserviceGoverna : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderGoverna
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Governa, TNFSeR_Governa,
                             TRAZeROVaZWebserviceGoverna> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<tcRps>" + the content of the RPS's tcRps element + "</tcRps>": no namespace of its own.
  std::string AjustarTagRps(const std::string& AXml) override;
  const std::string& VersaoArquivo() const { return FpVersaoArquivo; }

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // Every AItem child of the group (ALista, else the node): its flag tsFlgEtt other than "V" is
  // an error with the flag as code and tsDesOco (else the item's text) as description.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // tsCodCadBic, tsVrsArq, tsChvAcs.
  std::string Cabecalho();
  std::string FpVersaoArquivo;
};

// Registers proGoverna: TRAVeZAZaProviderGoverna whatever the version.
void RegistrarProvedorGoverna();
