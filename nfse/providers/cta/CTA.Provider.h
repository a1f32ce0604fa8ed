#pragma once
// CTA. RPS batches (CTA.GravarXml) go in a "RpsNfse" document and cancellations in a
// "CancelaNfse" document, each uploaded as the one file of a multipart form
// (TRAZeROVaZWebserviceMulti2) and each carrying a security key made anew for the request: the
// issuer's CNPJ, its access key and the local time as yyyy-mm-ddThh:nn:ss, the same time
// written as the document's DataEmissao. The service answers in XML, or in plain text for a
// refusal, which becomes one message line. Emission and cancellation only.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/cta/CTA.GravarXml.h"
#include "nfse/providers/cta/CTA.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TDFeSSL;

namespace cta {
// The text the key is made of: CNPJ, access key and time stamp, as held.
std::string TextoChave(const std::string& ACnpj, const std::string& AChaveAcesso,
                       const std::string& ACarimbo);
// The emission key: Base64 of the SHA-256 of the text (in Windows-1252) written as 64
// lower-case hexadecimal digits (88 characters).
std::string ChaveEmissao(TDFeSSL& ASSL, const std::string& ATexto);
// The cancellation key: Base64 of the SHA-1 of the text (28 characters).
std::string ChaveCancelamento(TDFeSSL& ASSL, const std::string& ATexto);
// A reply as the analyses read it: XML on one line without declaration, or a plain-text
// refusal as "<a><mensagem>...<Mensagem>text</Mensagem>...</a>" (the text escaped).
std::string TratarRetorno(const std::string& ARetorno);
}  // namespace cta

class TRAZeROVaZWebserviceCTA200 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceMulti2> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAVeZAZaProviderCTA200 : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_CTA200,
                                                       TNFSeR_CTA200, TRAZeROVaZWebserviceCTA200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<Rps>" + the content of the RPS's Rps element + "</Rps>".
  std::string AjustarTagRps(const std::string& AXml) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // The items "mensagem" (else "ListadeErros") of the list "a" (else "Rps", else the node): the
  // text of each, without code.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;

 private:
  // "2" in production, "1" in homologation.
  std::string Producao();
  // The time stamp of a request: now on the issuer's clock, to the second.
  std::string Carimbo();
  // One returned note (rps and nf groups) into R, a Resumos entry and the component's note.
  void LerNota(TNFSeWebserviceResponse& R, const TZUZaXmlNode* E);
};

// Registers proCTA (any version): TRAVeZAZaProviderCTA200.
void RegistrarProvedorCTA();
