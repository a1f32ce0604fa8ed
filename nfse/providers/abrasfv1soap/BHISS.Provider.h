#pragma once
// BHISS and CIGA: the ABRASF 1.00 provider on the "nfse.xsd" namespace whose services take the
// header and the message as CDATA parts "nfseCabecMsg" and "nfseDadosMsg", the operation prefix
// declared in the envelope. BHISS adds the single-note generation (a batch of up to three RPS
// sent to "GerarNfse") and asks for notes by number range; CIGA turns the HTML error pages of
// its server into server messages.

#include <span>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv1soap/BHISS.GravarXml.h"
#include "nfse/providers/abrasfv1soap/BHISS.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace abrasfv1soap {
// The server message of an HTML error page: "<a><ListaMensagemRetorno>..." with the text of
// its error division (else its title), or the text unchanged when it is no HTML page.
std::string PaginaHtmlComoMensagem(const std::string& ARetorno);
}  // namespace abrasfv1soap

class TRAZeROVaZWebserviceBHISS : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceCIGA : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  // An HTML page becomes the server message of its error division.
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
  // An HTML error page of any status reaches the cleaning instead of failing the call.
  void RealizarRequisicaoHttp(int& AHttpResultCode, int& AInternalErrorCode) override;
};

class TRAVeZAZaProviderBHISS : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_BHISS,
                                                      TNFSeR_BHISS, TRAZeROVaZWebserviceBHISS> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
};

class TRAVeZAZaProviderCIGA : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_CIGA,
                                                     TNFSeR_CIGA, TRAZeROVaZWebserviceCIGA> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
};

// Registers proBHISS and proCIGA (every version) with the provider manager.
void RegistrarProvedoresBHISS();
