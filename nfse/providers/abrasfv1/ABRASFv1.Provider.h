#pragma once
// TRAVeZAZaProviderABRASFv1: the provider base of every municipal web service of the ABRASF
// layout 1.00. It serves the asynchronous RPS batch, the batch-status query, the batch query,
// the query by RPS, the note query and the cancellation; the provider base signs, validates and
// sends. A municipal provider derives from it and supplies the writer, reader and client
// factories.
//
// Errors are reply data (X codes and server messages; "L000" messages are alerts), and every
// analysis ends with Sucesso = no errors. Returned notes are matched to the caller's notes by
// RPS number, series and type (else by NFS-e number), never replace another note, and the
// caller's unsent RPS stay in the list. Substitution, token, events, DF-e and parameters raise
// EZEVaVArException "Serviço não implementado para este provedor.".

#include <string>

#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/frame/ABRASF.Comum.h"

class TRAVeZAZaProviderABRASFv1 : public TRAZeROVaZProvider {
 public:
  using TRAZeROVaZProvider::TRAZeROVaZProvider;
  void DefinirConfiguracao() override;

 protected:
  // <Prestador> of the messages (issuer CNPJ digits, written even when empty, and registration).
  std::string Prestador(const std::string& AP1, const std::string& AP2);
  // The batch-status and batch queries: Prestador and Protocolo in the envelope.
  std::string MensagemPorProtocolo(const std::string& AProtocolo, const TNFSeParamsResponse& P);
  virtual void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                                       const std::string& ALista = "ListaMensagemRetorno",
                                       const std::string& AItem = "MensagemRetorno");
  bool LerNfseRetorno(const TZUZaXmlNode* ANfse, const TZUZaXmlNode* ANota,
                      TNFSeWebserviceResponse& R, std::string& ACodigoVerificacao);
  void LerConfirmacaoCancelamento(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R);
  // Every CompNfse (ComplNfse, tcCompNfse) of the list read; false when none could be.
  void LerListaNfse(const TZUZaXmlNode* ALista, TNFSeWebserviceResponse& R,
                    std::string& ACodigoVerificacao);
  // The notes of a GerarNfse reply (the single-RPS emission the 1.00 municipalities add): those
  // of ListaNfse, or the CompNfse straight under the reply's root, as Rio's manual answers; null
  // when the reply has neither.
  static const TZUZaXmlNode* NotasDoRetornoGerar(const TZUZaXmlNode* ARaiz);

  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse& R,
                                      TNFSeParamsResponse& P) override;
  void AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                     TNFSeParamsResponse& P) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                        TNFSeParamsResponse& P) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarMensagemConsultaNFSe(TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void MontarPedidoEnviarEvento(TNFSeEnviarEventoResponse& R) override;
  void MontarPedidoConsultarEvento(TNFSeConsultarEventoResponse& R) override;
  void MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& R) override;
  void MontarPedidoConsultarParam(TNFSeConsultarParamResponse& R) override;

  TZUZaTipoCampo FpFormatoDataRecebimento = TZUZaTipoCampo::tcDatHor;
  TZUZaTipoCampo FpFormatoDataEmissao = TZUZaTipoCampo::tcDatHor;
  TZUZaTipoCampo FpFormatoDataHora = TZUZaTipoCampo::tcDatHor;
};

// The ABRASF 1.00 schema namespace.
inline constexpr const char* kNameSpaceABRASFv1 =
    "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
