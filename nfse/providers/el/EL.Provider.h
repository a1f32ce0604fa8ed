#pragma once
// EL, in two layouts. Version 1.00 is EL's own dialect (TRAVeZAZaProviderEL, on the frame of
// nfse/providers/proprio): every emission runs in a login session (open with the issuer's
// password, the batch of at most 5 RPS carrying the session's identifier, close), and the batch
// status, batch query, query by RPS, note query and cancellation are plain requests. Every
// request is the whole SOAP body, with an empty SOAPAction. Version 2.04 is ABRASF 2.04
// (TRAVeZAZaProviderEL204) with EL's SOAP wrapping: the operation, its Request element, header
// and message in CDATA. Nothing of either is signed.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/el/EL.GravarXml.h"
#include "nfse/providers/el/EL.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/Proprio.Sessao.h"

namespace el {
// The namespaces of EL's own layout (configuration values of the provider).
inline constexpr const char* kEsquema = "http://www.el.com.br/nfse/xsd/el-nfse.xsd";
inline constexpr const char* kServico = "http://www.el.com.br/el-issonline/";
// The batch identifier of LoteRps: the batch number, zeros in front up to 13 characters.
std::string IdLote(const std::string& ANumeroLote);
}  // namespace el

class TRAZeROVaZWebserviceEL : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderEL : public TFabricasPadrao<TRAVeZAZaProviderProprioSessao, TNFSeW_EL,
                                                   TNFSeR_EL, TRAZeROVaZWebserviceEL> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<Rps>" + the content of the RPS's Rps element + "</Rps>".
  std::string AjustarTagRps(const std::string& AXml) override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

  void MontarPedidoAbrirSessao(TNFSeAbreSessaoResponse& R) override;
  void AnalisarRetornoAbrirSessao(TNFSeAbreSessaoResponse& R) override;
  void MontarPedidoFecharSessao(TNFSeFechaSessaoResponse& R) override;
  void AnalisarRetornoFecharSessao(TNFSeFechaSessaoResponse& R) override;

  // The items "mensagens" of the group "return": the description only.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // The notes of a query reply (AParte: their element inside "return", else "return" itself)
  // into R and the component; false when none came back.
  bool LerNotas(TNFSeWebserviceResponse& R, proprio::No ARetorno, const std::string& AParte,
                const std::string& ARpsPedido);
};

class TRAZeROVaZWebserviceEL204 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderEL204 : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_EL204,
                                                      TNFSeR_EL204, TRAZeROVaZWebserviceEL204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // ABRASF's 2.04 package, which its messages are checked against.
  std::string GetSchemaPath() override;
};

// Registers proEL: TRAVeZAZaProviderEL for version 1.00, TRAVeZAZaProviderEL204 for 2.04.
void RegistrarProvedoresEL();
