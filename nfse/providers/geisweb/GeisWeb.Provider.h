#pragma once
// GeisWeb: its own layout, every RPS signed with the issuer's certificate, synchronous batches,
// the batch query, the note query (by number, by range or by period) and the cancellation.
// Every request is the escaped string of an RPC-encoded SOAP operation ("geis:" prefix) whose
// namespace and action carry the environment's path: "producao/" + the municipality's alias
// (services table parameter "AliasCidade"), or "homologacao/modelo". The replies come escaped
// and are unescaped one level; their Msg lines are always errors, and a reply with errors loads
// no note.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/geisweb/GeisWeb.GravarXml.h"
#include "nfse/providers/geisweb/GeisWeb.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace geisweb {
// The service's base address (namespace and SOAP action start with "urn:" and it).
inline constexpr const char* kBase = "https://www.geisweb.net.br/";
}  // namespace geisweb

class TRAZeROVaZWebserviceGeisWeb : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;
  // The services table's alias of the municipality.
  std::string ObterAliasCidade() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // production: the municipality's alias in place of the homologation's model
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderGeisWeb
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_GeisWeb, TNFSeR_GeisWeb,
                             TRAZeROVaZWebserviceGeisWeb> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<Rps xmlns=...>" + the content of the signed RPS's Rps element + "</Rps>".
  std::string AjustarTagRps(const std::string& AXml) override;
  // "1", "2", "4", "6" for Simples Nacional, MEI, immune and others; nothing for the rest.
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // Every Msg child of the node: code Erro, description Status, into Erros.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& AGrupo, const std::string& AItem) override;

 private:
  // "<CnpjCpf>" + the issuer's digits + "</CnpjCpf>".
  std::string CnpjCpf();
  // The note of the element loaded (the component's note of its RPS, else a new one) and saved.
  TNotaFiscal& CarregarNota(TNFSeWebserviceResponse& R, proprio::No ANota,
                            const std::string& ANumeroRps);
  // The notes (Nfse elements) of a query or cancellation reply; false without one.
  bool CarregarNotas(TNFSeWebserviceResponse& R, proprio::No ARaiz);
};

// Registers proGeisWeb: TRAVeZAZaProviderGeisWeb whatever the version.
void RegistrarProvedorGeisWeb();
