#pragma once
// Siappa: flat records whose element names carry the service's number (000 the token, 001 the
// emission, 002 the cancellation, 003 the note query), each inside its operation element in the
// namespace "issqnwebev3v2", the message as it is. Every request carries the taxpayer's login
// (registration sequence, CNPJ, password and, but for the token request, the token of
// Emitente.WSChaveAutoriz) and the execution option "T" (homologation) or "D" (production):
// both environments share the URLs. Nothing is signed.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"
#include "nfse/providers/siappa/Siappa.GravarXml.h"
#include "nfse/providers/siappa/Siappa.LerXml.h"

namespace siappa {
// "DD/MM/YYYY HH:NN:SS" or "DD/MM/YYYY HH:NN" (the token's expiry); zero when empty or no date.
TDateTime DataHora(const std::string& ATexto);
}  // namespace siappa

class TRAZeROVaZWebserviceSiappa : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderSiappa : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Siappa,
                                                       TNFSeR_Siappa, TRAZeROVaZWebserviceSiappa> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The RPS records go into the batch as they are.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  // Blank text unchanged; every line break as "&#10;", also one the writer escaped.
  std::string AjustarQuebraDeLinha(const std::string& AXml, const std::string& AQuebra) override;
  // "T" in homologation, "D" in production.
  std::string DadosOpcExecucao();

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) override;
  // Every AItem child of the node whose status (<prefix>_out_status_retorno, else
  // <prefix>_out_token, else "N") is "N" is an error: <prefix>_out_codigo_retorno and
  // <prefix>_out_msg_retorno. ALista is the field prefix.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // The login fields of a record of service ANumero ("002", "003"): registration sequence,
  // CNPJ, password, token.
  std::string Login(const std::string& ANumero);
  // "X119" or "X120" when the user or the password is missing.
  bool LoginInformado(TNFSeWebserviceResponse& R);
};

// Registers proSiappa: TRAVeZAZaProviderSiappa whatever the version.
void RegistrarProvedorSiappa();
