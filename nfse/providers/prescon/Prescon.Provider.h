#pragma once
// TRAVeZAZaProviderPrescon: Prescon's RPC-style SOAP 1.1 service, its invoices as JSON texts in
// string parameters, and the issued note as an XML document fetched by GET. The order of use:
// token (getToken; the caller keeps it in WSChaveAutoriz), next free number (the note query by
// range: getNextInvoice), emission of notes bearing that number (setInvoice), then the note by
// its verification code (GET) or cancellation (setCancelNfeOnly). Parameter texts are escaped
// and every prefix the request uses is declared; the code in the note address is
// percent-encoded.
//
// Server texts that are not successes become Erros with the description of the server's code
// table (ObterDescricaoErro); a reply without its response element fails in the provider's own
// words ("X202", "X209", "X213").

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/prescon/Prescon.GravarJson.h"
#include "nfse/providers/prescon/Prescon.LerXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace prescon {
// The description of a server text by its code (the text before its first "-").
std::string ObterDescricaoErro(const std::string& ATexto);
// "%XX" for every byte outside the unreserved characters of a URL.
std::string CodificarUrlPrescon(const std::string& ATexto);
}  // namespace prescon

class TRAZeROVaZWebservicePrescon : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;
  // GET of the note address with the verification code (the message): no SOAP, so no row.
  std::string ConsultarNFSePorRps(const std::string& ACab, const std::string& AMSG) override;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderPrescon
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_Prescon, TNFSeR_Prescon,
                             TRAZeROVaZWebservicePrescon> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // JSON is no XML: no declaration in front.
  std::string ConverterXmlParaUtf8(const std::string& AXml) override { return AXml; }
  // The JSON as written: no tag of it is XML.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  // Line breaks become LF: the separator of the invoices.
  std::string AjustarQuebraDeLinha(const std::string& AXml, const std::string& AQuebra) override;

 protected:
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) override;

 private:
  // <ws:operacao> with its string parameters (name, value), escaped.
  std::string Chamada(const std::string& AOperacao,
                      const std::vector<std::pair<std::string, std::string>>& AParametros);
  // The reply wrapped and read: messages of AResposta into Erros, then APasso with the
  // response's "retorno" text; AFalta when the response element is missing.
  template <class F>
  void AnalisarPrescon(TNFSeWebserviceResponse& R, const std::string& AResposta,
                       const proprio::TFalta& AFalta, F APasso);
};

// Registers proPrescon (every version) with the provider manager.
void RegistrarProvedorPrescon();
