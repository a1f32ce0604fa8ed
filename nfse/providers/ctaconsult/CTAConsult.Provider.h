#pragma once
// TRAVeZAZaProviderCTAConsult: CTAConsult's SOAP 1.1 service with one operation, "executar",
// whose arg0 is the header ("cabecalhoNfseLote", or "cabecalhoCancelamentoNfseLote" for the
// cancellation) and arg1 the message, both escaped. No login: the issuer's token
// (WSChaveAutoriz) goes in every message, escaped, and is masked in every saved file; the note's
// stored RPS does not carry it. The emission lot ("nfseLote") is dated by one reading of the
// issuer's clock and says whether the note has an intermediary; it and the cancellation are
// validated with CTAConsult's schemas before sending. Replies: an empty one is "X201", one that
// does not parse "X999", one without protocol nor messages "X212" ("X209" for the
// cancellation); none is a success. The cancellation, the message list and the taxation codes
// are SigISSWeb's.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/ctaconsult/CTAConsult.GravarXml.h"
#include "nfse/providers/ctaconsult/CTAConsult.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/SigISSWeb.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace ctaconsult {
inline constexpr const char* kNameSpace = "http://www.ctaconsult.com/nfse";
}  // namespace ctaconsult

class TRAZeROVaZWebserviceCTAConsult : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  TRAZeROVaZWebserviceCTAConsult(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TCliente(AOwner, AMetodo, AURL, "POST", "text/xml") {}
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderCTAConsult
    : public sigissweb::TComCodigosTributacao<
          TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_CTAConsult, TNFSeR_CTAConsult,
                          TRAZeROVaZWebserviceCTAConsult>> {
 public:
  using TComCodigosTributacao::TComCodigosTributacao;
  void DefinirConfiguracao() override;
  // The content of the "nfse" element.
  std::string AjustarTagRps(const std::string& AXml) override {
    return sigissweb::ConteudoDoElemento(AXml, "nfse");
  }

 protected:
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  // The header of the environment in force ("ambiente" 2 in homologation, else 1).
  void DefinirCabecalho();
};

// Registers proCTAConsult (every version) with the provider manager.
void RegistrarProvedorCTAConsult();
