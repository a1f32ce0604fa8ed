#pragma once
// eGoverneISS: a data-contract service (EmitirEmLote, Emitir, ConsultarLote, Cancelar), each
// request one "request" element of "eis"/"eis1"/"eis2" children, the issuer authenticated by
// its access key (Emitente.WSChaveAcesso). The batch code the emission reply gives is kept for
// the next batch query, which uses it once.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/egoverneiss/eGoverneISS.GravarXml.h"
#include "nfse/providers/egoverneiss/eGoverneISS.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TRAZeROVaZWebserviceeGoverneISS : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProvidereGoverneISS
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_eGoverneISS, TNFSeR_eGoverneISS,
                             TRAZeROVaZWebserviceeGoverneISS> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<eis:NotaFiscal>" + the content of the RPS's root + "</eis:NotaFiscal>".
  std::string AjustarTagRps(const std::string& AXml) override;
  // The batch code kept for the next batch query.
  const std::string& CodigoLote() const { return FCodigoLote; }

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // Every AItem child of the node: Erro other than "false" is an error (MensagemErro, else
  // Mensagem, else a fixed text); else a Mensagem is an alert.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // The notes of a reply (AItem elements anywhere under AResultado) into the response, its
  // summaries and the component; whether there was one.
  bool LerNotas(TNFSeWebserviceResponse& R, const TZUZaXmlNode* AResultado,
                const std::string& AItem);
  std::string ChaveAcesso();
  std::string FCodigoLote;
};

// Registers proeGoverneISS: TRAVeZAZaProvidereGoverneISS whatever the version.
void RegistrarProvedoreGoverneISS();
