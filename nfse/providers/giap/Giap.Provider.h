#pragma once
// Giap. A batch is "<nfe>" holding the notes' "notaFiscal" documents (Giap.GravarXml), posted
// bare as application/xml with the issuer's municipal registration and authorisation key in
// the headers; the query asks by verification code and the cancellation by note number and
// reason code. Each returned "notaFiscal" gives its note's number, code and link, which the
// note sent for that RPS takes before its document is made again as its NFS-e. Every message a
// reply's "notaFiscal" carries is an error, whatever its status.

#include <optional>
#include <string>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/giap/Giap.GravarXml.h"
#include "nfse/providers/giap/Giap.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TRAZeROVaZWebserviceGiap : public proprio::TCliente<TRAZeROVaZWebserviceNoSoap> {
 public:
  TRAZeROVaZWebserviceGiap(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TCliente(AOwner, AMetodo, AURL, "POST", "application/xml") {}

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // A reply in a SOAP envelope is its Body, so that a fault there is a fault.
  std::string ObterCorpoSoap(const std::string& ARetorno) override {
    return TRAZeROVaZWebservice::ObterCorpoSoap(ARetorno);
  }
  // "Authorization": municipal registration + "-" + authorisation key; "postman-token": the key.
  void IncluirCabecalhosHttp(THeaderList& AHeaders) override;
  // A reply with an error status raises the server's own messages ("code - message; ...").
  void LevantarExcecaoHttp() override;
};

class TRAVeZAZaProviderGiap : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Giap,
                                                     TNFSeR_Giap, TRAZeROVaZWebserviceGiap> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  // "0" normal, "1" withheld; the rest has no code.
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // The "messages" (attributes code and message) of every "notaFiscal" of the root.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
};

// Registers proGiap (any version): TRAVeZAZaProviderGiap.
void RegistrarProvedorGiap();
