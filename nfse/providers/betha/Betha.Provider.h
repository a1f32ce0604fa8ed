#pragma once
// Betha. Layout 1.00: the messages are the SOAP body itself (no operation element, empty
// SOAPAction), their root prefixed "ns3" over unqualified children; the cancellation is signed
// inside "Pedido" before that root is put around it. Layout 2.02: the messages go escaped in
// "nfseCabecMsg" and "nfseDadosMsg" of a "tns" operation, over HTTPS without the client
// certificate; batch Id "lote" and the number, declaration Id "rps" and the RPS number.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/betha/Betha.GravarXml.h"
#include "nfse/providers/betha/Betha.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace betha {
// The provider's service namespace: messages of both layouts, "ns3" and "tns".
inline constexpr const char* kNameSpace = "http://www.betha.com.br/e-nota-contribuinte-ws";
// AXml's root AElemento, unprefixed with the Betha default namespace, as "ns3:" AElemento
// declaring "xmlns:ns3" over the same content (empty when that root is missing).
std::string ComPrefixoNs3(const std::string& AXml, const std::string& AElemento);
// The content of that root (empty when it is missing).
std::string Conteudo(const std::string& AXml, const std::string& AElemento);
}  // namespace betha

class TRAZeROVaZWebserviceBetha : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceBetha202 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderBetha : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Betha,
                                                      TNFSeR_Betha, TRAZeROVaZWebserviceBetha> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  // Each RPS of the batch signed in the context of the prefixed root.
  void AssinarRpsNoLote(TNFSeEmiteResponse& R);
};

class TRAVeZAZaProviderBetha202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Betha202, TNFSeR_Betha202,
                             TRAZeROVaZWebserviceBetha202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string AtributoIdLote(const std::string& ANumLote) override;
};

// Registers proBetha: ve100 and ve202; any other version has no provider.
void RegistrarProvedoresBetha();
