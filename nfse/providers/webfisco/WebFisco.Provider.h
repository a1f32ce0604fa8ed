#pragma once
// WebFisco: one note per call over RPC-encoded SOAP, the user and password inside every message,
// nothing signed and no client certificate. Three services: issuing (EnvNfe), the note query
// (ConsultaNfe) and the cancellation (CancelaNfe). The clones Facundo, FGMaiss and PriMax run the
// same service on their own servers: only their rows (the address their SOAP actions start
// with) and their factories are their own.
//
// A reply's result is the item of its return. okk "OK" is a success; any other okk is the
// server's error line, and a query answered so loads no note.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"
#include "nfse/providers/webfisco/WebFisco.GravarXml.h"
#include "nfse/providers/webfisco/WebFisco.LerXml.h"

class TRAZeROVaZWebserviceWebFisco : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  // A clone on its own server returns its own rows: every SOAP action starts with its address.
  std::span<const TLinhaOperacao> Tabela() const override;
  // the emission's homologation script
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  // The reply's RPC types go before its item is taken.
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderWebFisco
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_WebFisco, TNFSeR_WebFisco,
                             TRAZeROVaZWebserviceWebFisco> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The RPS as the writer made it: it is the whole message.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }

 protected:
  // A note without service items is an error line; nothing is sent.
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // Every AItem child of the node is an error line: Codigo and Descricao of its children, the
  // item's own text when it has no description.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& AGrupo, const std::string& AItem) override;

 private:
  // usuario, pass, prf and usr of a query or cancellation.
  std::string Credenciais();
};

// A clone of WebFisco: its own writer, reader and client over WebFisco's.
template <class TEscritor, class TLeitor, class TCliente>
using TCloneWebFisco = TFabricasPadrao<TRAVeZAZaProviderWebFisco, TEscritor, TLeitor, TCliente>;

// Registers proWebFisco, proFacundo, proFGMaiss and proPriMax whatever the version.
void RegistrarProvedoresWebFisco();
